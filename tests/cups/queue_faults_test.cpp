// A page handed to a CUPS queue whose scheduler restarts or stops answering part way, or
// whose job is cancelled or stopped right after it took the document: the page is reported
// as printed when the queue has it, as not printed when it has not (and no job of it is
// left behind), and as open, with the queue's job number, when the queue could not be
// asked. No request waits longer than its time limit, and the windows go on handling their
// events meanwhile. Each test has a scheduler of its own (the shared one serves the tests
// running at the same time), most behind a relay that acts at an exact moment of a request.
#include "platform/cups_queue.h"
#include "platform/graphics.h"
#include "platform/printer.h"
#include "print/label_page.h"
#include "print/print_settings.h"
#include "tests/cups/qt_dialogs_to_a_queue.h"
#include "tests/platform/qstring_print.h"
#include "tests/support/cups_queue.h"
#include "tests/support/modal_script.h"
#include "tests/support/sample_label.h"

#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <thread>

using testing_support::ModalScript;
using testing_support::cups::OwnScheduler;
using testing_support::cups::TestQueue;
using namespace std::chrono_literals;

namespace {

// What became of one page, as the program reported it.
struct Printed {
    bool opened = false;  // the page could be begun (the queue answered)
    bool ok = false;
    bool unknown = false;
    int job = 0;
    QString error;
    double seconds = 0;   // from opening the page to its outcome
    int timeouts = 0;     // requests that ran out of time meanwhile
    int ticks = 0;        // a 20 ms timer of the window thread, meanwhile
};

// A page with `text` on the queue `queue`, opened and sent on this (the window) thread.
Printed printPage(const QString& queue, const QString& text, const QStringList& queueOptions = {})
{
    plat::PrinterSetup setup;
    setup.printerName = queue;
    setup.job.queueOptions = queueOptions;
    Printed p;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++p.ticks; });
    tick.start(20);
    QElapsedTimer clock;
    clock.start();
    const int timeoutsBefore = plat::cups::timedOutRequests();
    auto page = plat::openPrinterPage(setup, &p.error);
    p.opened = page != nullptr;
    if (page) {
        page->drawString(text, 50, 50);
        p.ok = page->finish();
        p.unknown = page->outcomeUnknown();
        p.job = page->jobId();
        p.error = page->error();
    }
    p.seconds = clock.elapsed() / 1000.0;
    p.timeouts = plat::cups::timedOutRequests() - timeoutsBefore;
    return p;
}

bool captured(const TestQueue& queue, int job)
{
    const auto jobs = queue.capturedJobs();
    return std::any_of(jobs.begin(), jobs.end(), [&](const auto& j) { return j.id == job; });
}

class QueueFaults : public QtDialogsToAQueue {
protected:
    void SetUp() override
    {
        QtDialogsToAQueue::SetUp();
        limit = plat::cups::requestTimeLimit();
    }
    void TearDown() override
    {
        plat::cups::setRequestTimeLimit(limit);
        QtDialogsToAQueue::TearDown();
    }
    std::chrono::milliseconds limit{};
};

// Where a restart or a freeze lands, through the relay.
struct Moment {
    const char* what;
    const char* operation;  // none: at once
    bool atAnswer;  // when the scheduler's answer comes back (then lost), else as the request begins

    void arm(OwnScheduler& own, std::function<void()> act) const
    {
        if (!operation)
            act();
        else if (atAnswer)
            own.onAnswer(operation, std::move(act));
        else
            own.onRequest(operation, std::move(act));
    }
};

}  // namespace

TEST_F(QueueFaults, ARestartWhileAPageIsHandedOverEndsItAsWhatBecameOfIt)
{
    const struct {
        Moment moment;
        bool printed;
    } cases[] = {
        // Before any job: the question is asked again once the scheduler is back.
        {{"restarted as the queue's state was asked", "Get-Printer-Attributes", false}, true},
        // The job was created; its document never arrived: the job is cancelled.
        {{"restarted as the document was coming", "Send-Document", false}, false},
        // The scheduler had the whole document and keeps the job: it prints.
        {{"restarted before it answered the document", "Send-Document", true}, true},
        {{"restarted as the job's state was asked", "Get-Job-Attributes", false}, true},
        {{"restarted before it answered the job's state", "Get-Job-Attributes", true}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment.what);
        OwnScheduler own(OwnScheduler::WithRelay);
        ASSERT_TRUE(own.isReady()) << own.error();
        TestQueue queue;
        ASSERT_TRUE(queue.isReady()) << queue.error();
        c.moment.arm(own, [&] { EXPECT_TRUE(own.restart()); });

        const Printed p = printPage(queue.name(), QStringLiteral("restarted"));
        ASSERT_TRUE(own.acted());
        EXPECT_FALSE(p.unknown) << p.error.toStdString();
        EXPECT_EQ(p.ok, c.printed) << p.error.toStdString();
        EXPECT_GT(p.job, 0);
        EXPECT_TRUE(queue.waitUntilIdle()) << queue.describe();
        EXPECT_EQ(captured(queue, p.job), c.printed) << queue.describe();
        // No job of the page is left waiting for a document that never comes.
        EXPECT_TRUE(queue.jobs(CUPS_WHICHJOBS_ACTIVE).empty()) << queue.describe();
        if (!c.printed) {
            EXPECT_TRUE(p.error.startsWith(
                QStringLiteral("Cannot print: the printer \"%1\" did not take the document (")
                    .arg(queue.name())))
                << p.error.toStdString();
        }

        // The page after it prints on a connection of its own.
        const Printed next = printPage(queue.name(), QStringLiteral("next"));
        EXPECT_TRUE(next.ok) << next.error.toStdString();
        EXPECT_EQ(queue.waitForJobs(c.printed ? 2 : 1).size(), c.printed ? 2u : 1u)
            << queue.describe();
        EXPECT_TRUE(captured(queue, next.job)) << queue.describe();
    }
}

// Through the scheduler's own socket: while it restarts nothing listens there, and the
// program tries again for a while before it decides.
TEST_F(QueueFaults, ARestartingSchedulerIsWaitedForBeforeThePageIsDecided)
{
    OwnScheduler own;
    ASSERT_TRUE(own.isReady()) << own.error();
    TestQueue queue;
    ASSERT_TRUE(queue.isReady()) << queue.error();
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt + 1));
        const int created = own.requests("Create-Job");
        std::thread restart([&] {
            if (own.waitForRequests("Create-Job", created + 1)) {
                EXPECT_TRUE(own.restart());
            }
        });
        const Printed p = printPage(queue.name(), QStringLiteral("restarted"));
        restart.join();
        EXPECT_FALSE(p.unknown) << p.error.toStdString();
        EXPECT_TRUE(queue.waitUntilIdle()) << queue.describe();
        EXPECT_EQ(captured(queue, p.job), p.ok) << p.error.toStdString() << queue.describe();
        EXPECT_TRUE(queue.jobs(CUPS_WHICHJOBS_ACTIVE).empty()) << queue.describe();
    }
}

TEST_F(QueueFaults, AFrozenSchedulerEndsThePageWithinTwiceTheTimeLimit)
{
    // libcups itself waits up to a second for a "100 Continue" that does not come, within
    // twice the limit.
    plat::cups::setRequestTimeLimit(3s);
    const struct {
        Moment moment;   // no operation: frozen before the page
        bool jobMade;    // the outcome is open, with the job's number
    } cases[] = {
        {{"frozen before the page", nullptr, false}, false},
        {{"frozen as the document was coming", "Send-Document", false}, true},
        {{"frozen as the job's state was asked", "Get-Job-Attributes", false}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment.what);
        OwnScheduler own(OwnScheduler::WithRelay);
        ASSERT_TRUE(own.isReady()) << own.error();
        TestQueue queue;
        ASSERT_TRUE(queue.isReady()) << queue.error();
        c.moment.arm(own, [&] { EXPECT_TRUE(own.freeze()); });

        const Printed p = printPage(queue.name(), QStringLiteral("frozen"));
        ASSERT_TRUE(own.thaw());
        EXPECT_LT(p.seconds, 6.0);
        EXPECT_GE(p.seconds, 3.0);
        EXPECT_GE(p.timeouts, 1);
        // The window thread handled its events all the while.
        EXPECT_GE(p.ticks, int(p.seconds * 1000 / 20 / 2)) << p.seconds << " s";
        EXPECT_FALSE(p.ok);
        if (!c.jobMade) {
            EXPECT_FALSE(p.opened);
            EXPECT_EQ(p.error, QStringLiteral("Cannot print: the printer \"%1\" did not answer "
                                              "within 3 s.")
                                   .arg(queue.name()));
            continue;
        }
        const auto jobs = queue.jobs();
        ASSERT_EQ(jobs.size(), 1u) << queue.describe();
        EXPECT_TRUE(p.unknown);
        EXPECT_EQ(p.job, jobs[0].id);
        EXPECT_EQ(p.error,
                  QStringLiteral("Cannot tell whether the printer \"%1\" printed the page: it took "
                                 "the page as job %2 and then stopped answering. Check the "
                                 "printer's queue for job %2 before printing the page again.")
                      .arg(queue.name())
                      .arg(p.job));
    }
}

// A job the queue holds (job-hold-until) counts as printed; one that is cancelled, or whose
// queue is stopped, by the time the program asks after its document was taken does not.
TEST_F(QueueFaults, AJobCancelledOrStoppedRightAfterItsDocumentIsNotPrinted)
{
    const struct {
        const char* what;
        std::function<void(TestQueue&)> act;  // as the job's state is asked
        const char* error;                    // after "the printer "NAME" "; none: printed
    } cases[] = {
        {"held", {}, nullptr},
        {"cancelled",
         [](TestQueue& q) {
             EXPECT_EQ(cupsCancelJob2(CUPS_HTTP_DEFAULT, q.name().toUtf8().constData(),
                                      CUPS_JOBID_ALL, 0),
                       IPP_STATUS_OK);
         },
         "cancelled the job"},
        {"stopped", [](TestQueue& q) { EXPECT_TRUE(q.stop()); }, "is stopped (paused)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OwnScheduler own(OwnScheduler::WithRelay);
        ASSERT_TRUE(own.isReady()) << own.error();
        TestQueue queue;
        ASSERT_TRUE(queue.isReady()) << queue.error();
        if (c.act)
            own.onRequest("Get-Job-Attributes", [&] { c.act(queue); });

        const Printed p = printPage(queue.name(), QStringLiteral("held"),
                                    {QStringLiteral("job-hold-until"), QStringLiteral("indefinite")});
        const auto jobs = queue.jobs();
        ASSERT_EQ(jobs.size(), 1u) << queue.describe();
        EXPECT_EQ(p.job, jobs[0].id);
        EXPECT_FALSE(p.unknown);
        if (!c.error) {
            EXPECT_TRUE(p.ok) << p.error.toStdString();
            EXPECT_EQ(jobs[0].state, IPP_JSTATE_HELD);
            continue;
        }
        EXPECT_FALSE(p.ok);
        EXPECT_EQ(p.error,
                  QStringLiteral("Cannot print: the printer \"%1\" %2.").arg(queue.name(), c.error));
        EXPECT_EQ(jobs[0].state, IPP_JSTATE_CANCELED) << queue.describe();
    }
}

// Print Label and Text Only tell the user when the printer took the page and then stopped
// answering: its job number there, and to look at the printer's queue before printing again.
// The window thread handles its events while it waits.
TEST_F(QueueFaults, ThePrintCommandsSayWhenThePrinterMayHavePrintedThePage)
{
    plat::cups::setRequestTimeLimit(2s);
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"Print Label", [] { print::printLabelCommand(testing_support::sampleLabel()); }},
        {"Text Only",
         [] {
             print::printTextOnlyCommand(testing_support::sampleLabel(),
                                         QDateTime(QDate(2024, 6, 1), QTime(9, 30)));
         }},
    };
    for (const auto& [name, run] : commands) {
        SCOPED_TRACE(name);
        OwnScheduler own(OwnScheduler::WithRelay);
        ASSERT_TRUE(own.isReady()) << own.error();
        TestQueue queue;
        ASSERT_TRUE(queue.isReady()) << queue.error();
        Module1::gPrintSettings = plat::PrinterSetup().setupString();
        own.onRequest("Send-Document", [&] { EXPECT_TRUE(own.freeze()); });
        std::vector<QString> messages;
        int ticks = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] { ticks += own.acted() && messages.empty(); });
        tick.start(20);
        {
            ModalScript script;
            script.printToPrinter(queue.name());
            script.readMessage(&messages);
            run();
        }
        ASSERT_TRUE(own.thaw());
        // From the freeze to the message, 3 s and more.
        EXPECT_GE(ticks, 3000 / 20 / 2);
        const auto jobs = queue.jobs();
        ASSERT_EQ(jobs.size(), 1u) << queue.describe();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0],
                  QStringLiteral("Cannot tell whether the printer \"%1\" printed the page: it took "
                                 "the page as job %2 and then stopped answering. Check the "
                                 "printer's queue for job %2 before printing the page again.")
                      .arg(queue.name())
                      .arg(jobs[0].id));
    }
}

#pragma once
// Print queues on the tests' private CUPS scheduler, and the jobs they receive.
//
// ctest starts the scheduler (tests/cups/cups_scheduler.sh) before the tests registered with
// ox_cups_test() and stops it after them; those tests get CUPS_SERVER=<its socket> in their
// environment before they start, so libcups and Qt's print support talk to it and to nothing
// else. Every test makes queues of its own (tests run in parallel on one scheduler). A
// queue's device is the capture backend: each job it prints is written to the queue's
// capture folder, the document byte for byte and the options cupsd gave the backend.
//
//   class LabelQueueTest : public testing_support::cups::PrivateCupsTest {};
//
//   TEST_F(LabelQueueTest, TwoCopies)
//   {
//       testing_support::cups::TestQueue queue;   // a fresh queue, named after the test
//       ASSERT_TRUE(queue.isReady()) << queue.error();
//       ... print to queue.name() ...
//       const auto jobs = queue.waitForJobs(1);
//       ASSERT_EQ(jobs.size(), 1u) << queue.describe();
//       EXPECT_EQ(jobs[0].copies, 2);
//       EXPECT_EQ(testing_support::readPdfInfo(jobs[0].documentPath).pages.size(), 1u);
//   }
//
// To run such a test program by hand: bash tests/cups/cups_scheduler.sh start DIR, then
// CUPS_SERVER=DIR/cups.sock ./the_tests, then cups_scheduler.sh stop DIR.
#include <QByteArray>
#include <QString>
#include <chrono>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <vector>

namespace testing_support::cups {

using namespace std::chrono_literals;

// The private scheduler named by CUPS_SERVER.
struct Scheduler {
    QString dir;         // its folder (configuration, spool, logs, captures)
    QString socket;      // CUPS_SERVER
    QString captureDir;  // the capture backend writes queue Q's jobs to captureDir/Q
    // The last lines of its error log, for failure messages.
    QString errorLogTail(int lines = 20) const;
};

// The scheduler for this test, or std::nullopt with the reason in *why: not started (run
// the test through ctest), marked unavailable by its start script (cupsd cannot run for
// this user), or CUPS_SERVER naming something that is not a private test scheduler (which
// the helpers refuse to touch).
std::optional<Scheduler> privateScheduler(QString* why);

// A test fixture that skips the test, with the reason, when there is no private scheduler.
// Otherwise it keeps the machine's CUPS client settings out of the test process: LPDEST and
// PRINTER are unset, CUPS_SERVERROOT (client.conf, lpoptions) is the scheduler's own.
class PrivateCupsTest : public ::testing::Test {
protected:
    void SetUp() override;
    Scheduler scheduler;
};

// The outcome of one request to the scheduler.
struct IppResult {
    ipp_status_t status = IPP_STATUS_OK;
    QString message;  // cupsLastErrorString()
    bool ok() const { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }
    explicit operator bool() const { return ok(); }
};

// A job as the capture backend received it.
struct CapturedJob {
    int id = 0;
    QString user;
    QString title;
    int copies = 0;                          // the backend's 4th argument
    QString options;                         // its 5th argument, as given
    std::map<QString, QString> optionMap;    // the same, parsed (cupsParseOptions)
    QString contentType;                     // CONTENT_TYPE in the backend
    QString printer;                         // the queue
    QString documentPath;                    // the document, byte for byte

    // An option's value, or an empty string.
    QString option(const QString& name) const;
    bool hasOption(const QString& name) const { return optionMap.count(name) != 0; }
    QByteArray document() const;
};

// A job as the scheduler lists it.
struct QueuedJob {
    int id = 0;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    QString title;
};

struct QueueOptions {
    // Where the name comes from: the running test's name when empty. A counter and the
    // process id make it unique on the scheduler.
    QString nameHint;
    // The PPD; the test label printer's (4 x 6 in, Letter, A4, custom sizes) when empty.
    QString ppdPath;
};

// A queue of its own for one test on the private scheduler, enabled and accepting jobs;
// deleted when the object goes (unless removed before). Not copyable.
class TestQueue {
public:
    explicit TestQueue(QueueOptions options = {});
    ~TestQueue();
    TestQueue(const TestQueue&) = delete;
    TestQueue& operator=(const TestQueue&) = delete;

    bool isReady() const { return m_ready; }
    // Why the queue could not be made (empty when it is ready).
    const std::string& error() const { return m_error; }
    const QString& name() const { return m_name; }
    QString captureDir() const;

    // Makes it the scheduler's default destination (CUPS-Set-Default). The scheduler is
    // shared by the tests running at the same time, so this holds a lock that other queues
    // wanting to be the default wait for, until this queue is gone.
    IppResult makeDefault();
    // cupsdisable / cupsenable: a stopped queue accepts jobs and holds them.
    IppResult stop();
    IppResult start();
    // cupsreject / cupsaccept: a rejecting queue refuses new jobs.
    IppResult reject();
    IppResult accept();
    // lpadmin -x: the queue and its jobs are gone.
    IppResult remove();

    // The jobs captured so far, in job id order.
    std::vector<CapturedJob> capturedJobs() const;
    // Waits (polling) until at least `count` jobs have been captured or the time is up;
    // returns all captured jobs in job id order, which may be fewer or more than `count`.
    std::vector<CapturedJob> waitForJobs(size_t count,
                                         std::chrono::milliseconds timeout = 10s) const;
    // Waits until the queue has no pending, held or processing job; false on time-out.
    bool waitUntilIdle(std::chrono::milliseconds timeout = 10s) const;
    // The jobs the scheduler lists for this queue, in job id order.
    std::vector<QueuedJob> jobs(int whichJobs = CUPS_WHICHJOBS_ALL) const;
    // The queue's state, its jobs, its capture folder and the scheduler's last log lines:
    // for failure messages.
    std::string describe() const;

private:
    IppResult request(ipp_op_t operation);

    Scheduler m_scheduler;
    QString m_name;
    bool m_ready = false;
    bool m_removed = false;
    std::string m_error;
    int m_defaultLock = -1;
};

// A printable name for an IPP status ("server-error-not-accepting-jobs").
std::string statusName(ipp_status_t status);

}  // namespace testing_support::cups

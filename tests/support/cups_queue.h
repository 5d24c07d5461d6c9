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
#include <functional>
#include <memory>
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

// A scheduler of the test's own, for a test that freezes or restarts it (the shared one
// serves the tests running at the same time): started in a temporary folder by
// cups_scheduler.sh, and the scheduler of this process (CUPS_SERVER, and cupsSetServer on
// this thread) until it goes, when it is stopped and the shared one is back. Queues made
// while it runs are on it.
//
// With a relay, the process reaches it through a socket of the test's own that passes every
// byte on and can act at an exact moment of a request: when its body is about to reach the
// scheduler, or when the scheduler's answer to it comes back.
//
//   OwnScheduler own(OwnScheduler::WithRelay);
//   ASSERT_TRUE(own.isReady()) << own.error();
//   TestQueue queue;
//   own.onRequest("Send-Document", [&] { own.freeze(); });
//   ... print to queue.name() ...
class OwnScheduler {
public:
    enum Connection { Direct, WithRelay };
    explicit OwnScheduler(Connection connection = Direct);
    ~OwnScheduler();
    OwnScheduler(const OwnScheduler&) = delete;
    OwnScheduler& operator=(const OwnScheduler&) = delete;

    bool isReady() const { return m_ready; }
    const std::string& error() const { return m_error; }
    const Scheduler& scheduler() const { return m_scheduler; }

    // SIGSTOP and SIGCONT: a frozen scheduler takes connections and answers nothing.
    bool freeze();
    bool thaw();
    // SIGTERM, then started again on the same folder: queues and jobs stay. Returns once it
    // answers again.
    bool restart();
    // How many requests of the IPP operation `operation` ("Create-Job") its access log holds.
    int requests(const char* operation) const;
    // Waits until the access log holds `count` requests of `operation`; false on time-out.
    // It watches the log for changes, so it returns within a fraction of a millisecond.
    bool waitForRequests(const char* operation, int count,
                         std::chrono::milliseconds timeout = 10s) const;

    // With the relay: runs `act` once, on the relay's thread, when the next request of
    // `operation` has come to the relay and its body has not yet been passed on.
    void onRequest(const char* operation, std::function<void()> act);
    // With the relay: runs `act` once when the scheduler's answer to the next request of
    // `operation` comes to the relay; the answer is then dropped and the connection closed,
    // as when the scheduler went away before it answered.
    void onAnswer(const char* operation, std::function<void()> act);
    // Whether the moment asked for with onRequest() or onAnswer() has come.
    bool acted() const;

    class Relay;

private:
    bool script(const char* command);
    bool signal(int sig);

    Scheduler m_scheduler;
    QByteArray m_previousServer;
    QByteArray m_previousServerRoot;
    bool m_ready = false;
    bool m_switched = false;  // this process talks to it
    bool m_frozen = false;
    std::string m_error;
    QString m_tempDir;
    std::unique_ptr<Relay> m_relay;
};

// A printable name for an IPP status ("server-error-not-accepting-jobs").
std::string statusName(ipp_status_t status);

}  // namespace testing_support::cups

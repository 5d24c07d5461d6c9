#pragma once
// Print queues reached through libcups: whether a queue can take a job, and handing it a
// finished PDF document as a job whose acceptance is checked.
//
// Every request goes on a connection of its own making (a new one for each call) and has a
// time limit; on the thread of the windows, the requests run on a thread of their own while
// the windows keep handling their events, the user's input included.
#include <QByteArray>
#include <QPageSize>
#include <QStringList>
#include <QSizeF>
#include <QString>
#include <chrono>

namespace plat {

struct JobOptions;

namespace cups {

// What the scheduler says of a queue.
struct QueueState {
    bool found = false;
    QString name;          // the queue's name (the default queue's when asked for none)
    bool stopped = false;
    bool acceptingJobs = true;
    QString reason;        // the scheduler's message or state reasons, may be empty
    QString problem;       // when the queue cannot be reached or found: why
};

// The state of the queue `printerName` ("name" or "name/instance"); an empty name asks
// for the default queue.
QueueState queueState(const QString& printerName);

// Why a job could not go to the queue of `state`, or empty when it can: the text goes
// after "the printer \"name\" " in a message.
QString whyNotPrintable(const QueueState& state);

// The message for a page that was not printed on the queue `queue` (empty when no queue
// could be named) because of `why`: "Cannot print: the printer "queue" why."
QString cannotPrint(const QString& queue, const QString& why);

// What became of a document handed to a queue.
struct Submission {
    enum class Outcome {
        Printed,     // the queue holds the job with its document, or completed it
        NotPrinted,  // no job, or a job that was cancelled (by the queue or by us)
        Unknown,     // the job was created, and what became of it could not be asked
    };
    Outcome outcome = Outcome::NotPrinted;
    int job = 0;    // the queue's number of the job, when one was created
    QString error;  // unless printed: the message for the user, naming the queue
};

// Hands `pdf` to the queue `printerName` as one job titled `title`, on paper of `paper`,
// with `options`. Nothing is sent to a queue that has neither that paper (either way
// round) nor takes a custom size of it. The job counts as printed only when the queue took
// its document and it was not cancelled, aborted or left in a stopped queue; a job left
// without its document or in a stopped queue is cancelled. When the connection is lost or
// a request runs out of time after the job was created, the queue is asked again on a new
// connection what became of the job.
Submission submitPdf(const QString& printerName, const QByteArray& pdf, const QString& title,
                     const QPageSize& paper, const JobOptions& options);

// How many requests to the print system have run out of their time limit in this process
// so far. A batch run stops once one of its labels met such a request.
int timedOutRequests();

// The time limit of one request: how long it may wait for the print system without any
// progress (20 s). After a request ran out of time, the requests that follow it in the
// same call get a quarter of it. For tests.
void setRequestTimeLimit(std::chrono::milliseconds limit);
std::chrono::milliseconds requestTimeLimit();

}  // namespace cups
}  // namespace plat

#pragma once
// Print queues reached through libcups: whether a queue can take a job, and handing it a
// finished PDF document as a job whose acceptance is checked.
#include <QByteArray>
#include <QPageSize>
#include <QStringList>
#include <QSizeF>
#include <QString>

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

// Hands `pdf` to the queue `printerName` as one job titled `title`, on paper of `paper`,
// with `options`. The job counts as printed only when the queue accepted it whole and it
// was not cancelled, aborted or left in a stopped queue; such a job is cancelled. The
// job's id, or 0 with the reason in `error`.
int submitPdf(const QString& printerName, const QByteArray& pdf, const QString& title,
              const QPageSize& paper, const JobOptions& options, QString* error);

// How many requests to the print system have run out of their time limit in this process
// so far. A batch run stops once one of its labels met such a request.
int timedOutRequests();

}  // namespace cups
}  // namespace plat

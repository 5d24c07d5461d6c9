#include "platform/cups_queue.h"

#include "platform/printer.h"

#include <cups/cups.h>

#include <atomic>
#include <memory>
#include <vector>

namespace plat::cups {

namespace {

std::atomic<int> g_timedOutRequests{0};

struct IppDelete {
    void operator()(ipp_t* p) const { ippDelete(p); }
};
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

// "name/instance" names an instance of the queue "name"; jobs go to the queue.
QByteArray queueOf(const QString& printerName)
{
    return printerName.section(QLatin1Char('/'), 0, 0).toUtf8();
}

QByteArray uriOf(const char* kind, const QByteArray& name)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/%s/%s", kind, name.constData());
    return QByteArray(uri);
}

QString lastError() { return QString::fromUtf8(cupsLastErrorString()); }

// The name of the default queue, or empty when there is none.
QByteArray defaultQueue()
{
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest)
        return {};
    QByteArray name(dest->name);
    cupsFreeDests(1, dest);
    return name;
}

QString text(ipp_attribute_t* a)
{
    return a ? QString::fromUtf8(ippGetString(a, 0, nullptr)) : QString();
}

// The state of job `job`, or 0 when it cannot be asked.
int jobState(int job)
{
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = QByteArray("ipp://localhost/jobs/") + QByteArray::number(job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "job-state");
    Ipp response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
    if (!response || cupsLastError() > IPP_STATUS_OK_CONFLICTING)
        return 0;
    ipp_attribute_t* a = ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM);
    return a ? ippGetInteger(a, 0) : 0;
}

// The paper's media name for the queue: one of its own sizes when it has that size,
// else a custom size in points.
QByteArray mediaFor(const QByteArray& queue, const QPageSize& paper)
{
    const QSizeF mm = paper.size(QPageSize::Millimeter);
    const QSizeF pt = paper.size(QPageSize::Point);
    QByteArray media = "Custom." + QByteArray::number(pt.width(), 'g', 8) + "x"
                       + QByteArray::number(pt.height(), 'g', 8);
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), nullptr);
    if (!dest)
        return media;
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        cups_size_t size;
        if (cupsGetDestMediaBySize(CUPS_HTTP_DEFAULT, dest, info, int(mm.width() * 100 + 0.5),
                                   int(mm.height() * 100 + 0.5), CUPS_MEDIA_FLAGS_DEFAULT, &size))
            media = QByteArray(size.media);
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return media;
}

}  // namespace

QueueState queueState(const QString& printerName)
{
    QueueState state;
    QByteArray queue = queueOf(printerName);
    if (queue.isEmpty()) {
        queue = defaultQueue();
        if (queue.isEmpty()) {
            state.problem = QStringLiteral("no printer is set up on this computer");
            return state;
        }
    }
    state.name = QString::fromUtf8(queue);

    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    const QByteArray uri = uriOf("printers", queue);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    static const char* const wanted[] = {"printer-state", "printer-state-message",
                                         "printer-state-reasons", "printer-is-accepting-jobs"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(wanted)), nullptr, wanted);
    Ipp response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
    const ipp_status_t status = cupsLastError();
    if (!response || status > IPP_STATUS_OK_CONFLICTING) {
        state.problem = status == IPP_STATUS_ERROR_NOT_FOUND
                            ? QStringLiteral("cannot be found")
                            : QStringLiteral("cannot be reached (%1)").arg(lastError());
        return state;
    }
    state.found = true;
    if (ipp_attribute_t* a = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM))
        state.stopped = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
    if (ipp_attribute_t* a =
            ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        state.acceptingJobs = ippGetBoolean(a, 0);
    // The administrator's message ("Out of labels"), else the state's reasons ("paused").
    // A message that only repeats a reason is left out, so that the reason reads the same
    // whenever it is asked for: the scheduler sets the message "Paused" a moment after the
    // reason "paused".
    QStringList reasons;
    ipp_attribute_t* r = ippFindAttribute(response.get(), "printer-state-reasons", IPP_TAG_KEYWORD);
    for (int i = 0; r && i < ippGetCount(r); ++i) {
        const QString reason = QString::fromUtf8(ippGetString(r, i, nullptr));
        if (reason != QLatin1String("none"))
            reasons << reason;
    }
    const QString message =
        text(ippFindAttribute(response.get(), "printer-state-message", IPP_TAG_TEXT)).trimmed();
    state.reason = !message.isEmpty() && !reasons.contains(message, Qt::CaseInsensitive)
                       ? message
                       : reasons.join(QStringLiteral(", "));
    return state;
}

QString whyNotPrintable(const QueueState& state)
{
    const QString because =
        state.reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(state.reason);
    if (!state.found)
        return state.problem;
    if (state.stopped)
        return QStringLiteral("is stopped") + because;
    if (!state.acceptingJobs)
        return QStringLiteral("does not accept jobs") + because;
    return {};
}

int submitPdf(const QString& printerName, const QByteArray& pdf, const QString& title,
              const QPageSize& paper, const JobOptions& options, QString* error)
{
    const QueueState state = queueState(printerName);
    const auto fail = [&](const QString& why) {
        if (error)
            *error = state.name.isEmpty()
                         ? QStringLiteral("Cannot print: %1.").arg(why)
                         : QStringLiteral("Cannot print: the printer \"%1\" %2.").arg(state.name, why);
        return 0;
    };
    if (const QString why = whyNotPrintable(state); !why.isEmpty())
        return fail(why);
    const QByteArray queue = state.name.toUtf8();

    // The options Qt's own CUPS printing sends, then those of the dialog's properties.
    std::vector<std::pair<QByteArray, QByteArray>> named;
    named.emplace_back("media", mediaFor(queue, paper));
    if (options.copies > 1) {
        named.emplace_back("copies", QByteArray::number(options.copies));
        if (options.collate)
            named.emplace_back("collate", "true");
    }
    named.emplace_back("sides", options.sides == JobOptions::Sides::LongEdge ? "two-sided-long-edge"
                                : options.sides == JobOptions::Sides::ShortEdge
                                    ? "two-sided-short-edge"
                                    : "one-sided");
    for (qsizetype i = 0; i + 1 < options.queueOptions.size(); i += 2)
        named.emplace_back(options.queueOptions[i].toUtf8(), options.queueOptions[i + 1].toUtf8());
    cups_option_t* cupsOptions = nullptr;
    int count = 0;
    for (const auto& [name, value] : named)
        count = cupsAddOption(name.constData(), value.constData(), count, &cupsOptions);
    const QByteArray jobTitle = title.toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.constData(), jobTitle.constData(),
                                  count, cupsOptions);
    cupsFreeOptions(count, cupsOptions);
    if (job == 0) {
        const QString why = cupsLastError() == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS
                                ? QStringLiteral("does not accept jobs (%1)").arg(lastError())
                                : QStringLiteral("did not take the job (%1)").arg(lastError());
        return fail(why);
    }

    // The document; a job that did not receive it whole is cancelled.
    QString why;
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue.constData(), job, jobTitle.constData(),
                          CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE) {
        why = QStringLiteral("did not take the document (%1)").arg(lastError());
    } else {
        const bool written = cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData(),
                                                  size_t(pdf.size()))
                             == HTTP_STATUS_CONTINUE;
        const ipp_status_t finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData());
        if (!written || finished > IPP_STATUS_OK_CONFLICTING)
            why = QStringLiteral("did not take the document (%1)").arg(lastError());
    }
    if (why.isEmpty()) {
        // A queue stopped meanwhile keeps the job without printing it; an aborted or
        // cancelled job printed nothing.
        const int jstate = jobState(job);
        if (jstate == IPP_JSTATE_CANCELED || jstate == IPP_JSTATE_ABORTED) {
            why = QStringLiteral("cancelled the job");
        } else if (jstate != IPP_JSTATE_COMPLETED) {
            const QueueState now = queueState(state.name);
            why = whyNotPrintable(now);
        }
    }
    if (!why.isEmpty()) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.constData(), job, 0);
        return fail(why);
    }
    return job;
}

int timedOutRequests() { return g_timedOutRequests.load(); }

}  // namespace plat::cups

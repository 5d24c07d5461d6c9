#include "platform/cups_queue.h"

#include "platform/printer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <cups/cups.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace plat::cups {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

std::atomic<int> g_timedOutRequests{0};
std::atomic<milliseconds::rep> g_timeLimitMs{20000};

// How often a connection that waits looks at its time limit, in seconds.
constexpr double kWaitTick = 0.1;
// A document goes out in pieces of this size; each piece may take the whole time limit.
constexpr qsizetype kPieceSize = 16 * 1024;
// How long to wait between attempts to connect again to a scheduler that went away.
constexpr auto kReconnectPause = 100ms;

struct IppDelete {
    void operator()(ipp_t* p) const { ippDelete(p); }
};
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

// "name/instance" names an instance of the queue "name"; jobs go to the queue.
QByteArray queueOf(const QString& printerName)
{
    return printerName.section(QLatin1Char('/'), 0, 0).toUtf8();
}

QByteArray printerUri(const QByteArray& queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/printers/%s", queue.constData());
    return QByteArray(uri);
}

// libcups' text of the last error, without a full stop of its own.
QString lastError()
{
    QString text = QString::fromUtf8(cupsLastErrorString()).trimmed();
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString text(ipp_attribute_t* a)
{
    return a ? QString::fromUtf8(ippGetString(a, 0, nullptr)) : QString();
}

QString seconds(milliseconds limit)
{
    return QStringLiteral("%1 s").arg(QString::number(limit.count() / 1000.0, 'g', 3));
}

// Which print system the calling thread talks to, and as whom. libcups keeps these per
// thread; a thread of ours takes the caller's.
struct Client {
    QByteArray server = cupsServer();
    int port = ippPort();
    http_encryption_t encryption = cupsEncryption();
    QByteArray user = cupsUser();

    void adopt() const
    {
        cupsSetServer(server.constData());
        ippSetPort(port);
        cupsSetEncryption(encryption);
        cupsSetUser(user.constData());
    }
};

// The requests of one call on the print system, each with a time limit. They go on a
// connection of their own; one that broke or ran out of time is closed, and the next request
// opens another, waiting a little for a scheduler that is starting again. After such a
// fault the requests get a quarter of the time limit, and are sent for three quarters of it
// at most, and not at all after one of them ran out of time: a call ends within about twice
// the limit.
class Session {
public:
    explicit Session(Client client) : client_(std::move(client))
    {
        watch_.limit = requestTimeLimit();
    }
    ~Session() { close(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The connection, or null when none could be opened (problem() says why).
    http_t* connection()
    {
        if (http_)
            return http_;
        if (!mayAsk())
            return nullptr;
        const auto started = Clock::now();
        for (;;) {
            http_ = httpConnect2(client_.server.constData(), client_.port, nullptr, AF_UNSPEC,
                                 client_.encryption, 1, int(watch_.limit.count()), nullptr);
            if (http_)
                break;
            const auto next = Clock::now() + kReconnectPause;
            const bool outOfTime = next - started >= watch_.limit || next >= followUpsUntil_;
            if (faults_ == 0 || outOfTime) {
                fault(outOfTime);
                return nullptr;
            }
            std::this_thread::sleep_for(kReconnectPause);
        }
        httpSetTimeout(http_, kWaitTick, &Session::keepWaiting, &watch_);
        return http_;
    }

    // Starts the time limit afresh: each request, and each piece of a document, may take
    // the whole limit.
    void progress()
    {
        watch_.since = Clock::now();
        watch_.timedOut = false;
    }

    // Sends `request` (freed here) on the connection: the response, or null when none came
    // (the connection is then closed and problem() says why).
    Ipp ask(ipp_t* request, const QByteArray& resource = "/")
    {
        http_t* http = connection();
        if (!http) {
            ippDelete(request);
            return nullptr;
        }
        progress();
        Ipp response(cupsDoRequest(http, request, resource.constData()));
        if (!response)
            lost();
        return response;
    }

    // After a call that gave nothing: whether the connection failed on the way (it is then
    // closed); false when the scheduler answered, if only that it has nothing.
    bool failed()
    {
        if (!http_)
            return true;
        if (!watch_.timedOut && httpError(http_) == 0)
            return false;
        lost();
        return true;
    }

    // The connection failed during a request: it is closed.
    void lost() { fault(watch_.timedOut); }

    bool faulted() const { return faults_ > 0; }
    // Whether requests may still be sent.
    bool mayAsk() const { return !givenUp_ && (faults_ == 0 || Clock::now() < followUpsUntil_); }
    // After a question that only reads and got no answer: whether to ask it again, once, on
    // a new connection. So it is when the first connection broke (a scheduler restarting),
    // not when it ran out of time.
    bool mayAskAgain()
    {
        if (faults_ != 1 || lastTimedOut_ || askedAgain_)
            return false;
        askedAgain_ = true;
        return true;
    }
    // Whether the last fault was a request that ran out of time.
    bool timedOut() const { return lastTimedOut_; }
    // The system's reason for the last fault.
    const QString& reason() const { return lastError_; }
    // Why the last request failed, to go after "the printer \"name\" ".
    QString problem() const
    {
        return lastTimedOut_ ? QStringLiteral("did not answer within %1").arg(seconds(lastLimit_))
                             : QStringLiteral("cannot be reached (%1)").arg(lastError_);
    }

private:
    struct Watch {
        Clock::time_point since = Clock::now();
        milliseconds limit{};
        bool timedOut = false;
    };

    // libcups' call while a connection waits: 0 gives up.
    static int keepWaiting(http_t*, void* data)
    {
        auto* watch = static_cast<Watch*>(data);
        if (Clock::now() - watch->since < watch->limit)
            return 1;
        watch->timedOut = true;
        return 0;
    }

    // A request that failed, or a connection that could not be opened: the connection is
    // closed.
    void fault(bool outOfTime)
    {
        if (faults_ == 0)
            followUpsUntil_ = Clock::now() + requestTimeLimit() * 3 / 4;
        else if (outOfTime)
            givenUp_ = true;  // it does not answer
        ++faults_;
        lastTimedOut_ = outOfTime;
        lastLimit_ = watch_.limit;
        // A connection that broke knows why; libcups' last error may be an earlier one.
        const int error = http_ ? httpError(http_) : 0;
        lastError_ = error != 0 ? qt_error_string(error) : lastError();
        if (outOfTime)
            ++g_timedOutRequests;
        watch_.limit = requestTimeLimit() / 4;
        close();
    }

    void close()
    {
        if (http_)
            httpClose(http_);
        http_ = nullptr;
    }

    Client client_;
    http_t* http_ = nullptr;
    Watch watch_;
    int faults_ = 0;
    Clock::time_point followUpsUntil_;
    bool givenUp_ = false;
    bool askedAgain_ = false;
    bool lastTimedOut_ = false;
    milliseconds lastLimit_{};
    QString lastError_;
};

// Runs `work` with a session of its own. On the thread of the windows it runs on a thread of
// its own while the windows go on handling their events until it is done; on any other
// thread it runs there and then. The user's input is handled too, not held back until the
// hand-over ends: the print commands keep themselves disabled while they print, so a click
// on one meanwhile is gone rather than starting another print afterwards.
template <typename Work>
auto withSession(Work&& work) -> decltype(work(std::declval<Session&>()))
{
    const Client client;
    const auto run = [&] {
        Session session(client);
        return work(session);
    };
    auto* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return run();
    std::optional<decltype(run())> result;
    std::exception_ptr failure;
    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        client.adopt();
        try {
            result.emplace(run());
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    if (!thread->isRunning() && !thread->isFinished())
        return run();  // no thread could be started
    loop.exec();
    thread->wait();  // also when the loop did not run: the application is quitting
    if (failure)
        std::rethrow_exception(failure);
    return std::move(*result);
}

// The name of the default queue, empty when there is none; none when the print system did
// not answer.
std::optional<QByteArray> defaultQueue(Session& s)
{
    http_t* http = s.connection();
    if (!http)
        return std::nullopt;
    s.progress();
    cups_dest_t* dest = cupsGetNamedDest(http, nullptr, nullptr);
    if (!dest)
        return s.failed() ? std::nullopt : std::optional<QByteArray>(QByteArray());
    QByteArray name(dest->name);
    cupsFreeDests(1, dest);
    return name;
}

// The state of the queue `queue` as the scheduler tells it; none when it did not answer
// (the session says why).
std::optional<QueueState> askQueue(Session& s, const QByteArray& queue)
{
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printerUri(queue).constData());
    static const char* const wanted[] = {"printer-state", "printer-state-message",
                                         "printer-state-reasons", "printer-is-accepting-jobs"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(wanted)), nullptr, wanted);
    const Ipp response = s.ask(request);
    if (!response)
        return std::nullopt;
    QueueState state;
    state.name = QString::fromUtf8(queue);
    const ipp_status_t status = ippGetStatusCode(response.get());
    if (status > IPP_STATUS_OK_CONFLICTING) {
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

// The state of the queue named `printerName`, or the default queue's.
QueueState stateOf(Session& s, const QString& printerName)
{
    QByteArray queue = queueOf(printerName);
    if (queue.isEmpty()) {
        std::optional<QByteArray> name = defaultQueue(s);
        if (!name && s.mayAskAgain())
            name = defaultQueue(s);
        if (!name || name->isEmpty()) {
            // With no scheduler to ask there are no printers.
            QueueState none;
            none.problem = name || !s.timedOut()
                               ? QStringLiteral("no printer is set up on this computer")
                               : QStringLiteral("the print system ") + s.problem();
            return none;
        }
        queue = *name;
    }
    std::optional<QueueState> state = askQueue(s, queue);
    if (!state && s.mayAskAgain())
        state = askQueue(s, queue);
    if (state)
        return *state;
    QueueState unanswered;
    unanswered.name = QString::fromUtf8(queue);
    unanswered.problem = s.problem();
    return unanswered;
}

// What the media of a job is to be.
struct Media {
    bool answered = true;  // false: the print system did not answer (the session says why)
    QByteArray name;       // empty: the queue has no such paper
};

// The media to ask the queue for `paper`: one of its own sizes when it has that paper
// (either way round), else a custom size of it when the queue takes one. A queue that
// tells nothing of its sizes is asked for the custom size.
Media mediaFor(Session& s, const QByteArray& queue, const QPageSize& paper)
{
    const QSizeF mm = paper.size(QPageSize::Millimeter);
    const QSizeF pt = paper.size(QPageSize::Point);
    const std::pair<int, int> ways[] = {
        {int(mm.width() * 100 + 0.5), int(mm.height() * 100 + 0.5)},
        {int(mm.height() * 100 + 0.5), int(mm.width() * 100 + 0.5)}};
    const auto custom = [&](bool across) {
        const QSizeF size = across ? pt.transposed() : pt;
        return "Custom." + QByteArray::number(size.width(), 'g', 8) + "x"
               + QByteArray::number(size.height(), 'g', 8);
    };

    http_t* http = s.connection();
    if (!http)
        return {false, {}};
    s.progress();
    cups_dest_t* dest = cupsGetNamedDest(http, queue.constData(), nullptr);
    if (!dest)
        return s.failed() ? Media{false, {}} : Media{true, custom(false)};
    s.progress();
    cups_dinfo_t* info = cupsCopyDestInfo(http, dest);
    Media media{true, {}};
    if (!info) {
        media = s.failed() ? Media{false, {}} : Media{true, custom(false)};
    } else {
        // libcups gives the queue's closest size, however far from the paper (even when asked
        // for an exact one): only the paper's own size, within half a millimetre, will do.
        cups_size_t size;
        for (const auto& [width, length] : ways) {
            if (cupsGetDestMediaBySize(http, dest, info, width, length, CUPS_MEDIA_FLAGS_DEFAULT,
                                       &size)
                && std::abs(size.width - width) <= 50 && std::abs(size.length - length) <= 50) {
                media.name = QByteArray(size.media);
                break;
            }
        }
        // A custom size is asked for by a size name of its own: a queue's own sizes may be
        // named "custom_..." although it takes no other size.
        for (int way = 0; media.name.isEmpty() && way < 2; ++way) {
            char name[IPP_MAX_NAME];
            pwgFormatSizeName(name, sizeof name, "custom", nullptr, ways[way].first,
                              ways[way].second, nullptr);
            if (cupsCheckDestSupported(http, dest, info, CUPS_MEDIA, name))
                media.name = custom(way == 1);
        }
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return media;
}

// The options of a job: those Qt's own CUPS printing sends, then those of the dialog's
// properties.
std::vector<std::pair<QByteArray, QByteArray>> jobOptions(const QByteArray& media,
                                                          const JobOptions& options)
{
    std::vector<std::pair<QByteArray, QByteArray>> named;
    named.emplace_back("media", media);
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
    return named;
}

// Creates the job: its number, or 0 with why not in `why`.
int createJob(Session& s, const QByteArray& queue, const QByteArray& title,
              const std::vector<std::pair<QByteArray, QByteArray>>& options, QString* why)
{
    ipp_t* request = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printerUri(queue).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.constData());
    cups_option_t* cupsOptions = nullptr;
    int count = 0;
    for (const auto& [name, value] : options)
        count = cupsAddOption(name.constData(), value.constData(), count, &cupsOptions);
    cupsEncodeOptions2(request, count, cupsOptions, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, count, cupsOptions, IPP_TAG_JOB);
    cupsFreeOptions(count, cupsOptions);

    const Ipp response = s.ask(request, "/printers/" + queue);
    if (!response) {
        *why = s.problem();
        return 0;
    }
    const ipp_status_t status = ippGetStatusCode(response.get());
    ipp_attribute_t* id = ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER);
    if (status > IPP_STATUS_OK_CONFLICTING || !id || ippGetInteger(id, 0) <= 0) {
        *why = status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS
                   ? QStringLiteral("does not accept jobs (%1)").arg(lastError())
                   : QStringLiteral("did not take the job (%1)").arg(lastError());
        return 0;
    }
    return ippGetInteger(id, 0);
}

// Sends `pdf` as the job's one document: empty when the queue took it, else why not. A
// connection that failed on the way is closed.
QString sendDocument(Session& s, const QByteArray& queue, int job, const QByteArray& title,
                     const QByteArray& pdf)
{
    http_t* http = s.connection();
    if (!http)
        return s.problem();
    // Why the document did not go. A connection that broke is closed.
    const auto notTaken = [&](bool broken) {
        QString reason = lastError();
        if (broken) {
            s.lost();
            if (s.timedOut())
                return s.problem();
            reason = s.reason();
        }
        return QStringLiteral("did not take the document (%1)").arg(reason);
    };
    s.progress();
    if (cupsStartDocument(http, queue.constData(), job, title.constData(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE)
        return notTaken(true);
    for (qsizetype at = 0; at < pdf.size(); at += kPieceSize) {
        s.progress();
        if (cupsWriteRequestData(http, pdf.constData() + at,
                                 size_t(std::min(kPieceSize, pdf.size() - at)))
            != HTTP_STATUS_CONTINUE)
            return notTaken(true);
    }
    s.progress();
    const Ipp response(cupsGetResponse(http, ("/printers/" + queue).constData()));
    if (!response)
        return notTaken(true);
    if (ippGetStatusCode(response.get()) > IPP_STATUS_OK_CONFLICTING)
        return notTaken(false);
    return {};
}

// What the queue says of a job.
struct JobInfo {
    bool answered = false;
    bool found = false;
    int state = 0;
    int documents = -1;  // -1: not said
};

ipp_t* jobRequest(ipp_op_t operation, int job)
{
    ipp_t* request = ippNewRequest(operation);
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    return request;
}

JobInfo askJob(Session& s, int job)
{
    ipp_t* request = jobRequest(IPP_OP_GET_JOB_ATTRIBUTES, job);
    static const char* const wanted[] = {"job-state", "number-of-documents"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(wanted)), nullptr, wanted);
    const Ipp response = s.ask(request);
    if (!response)
        return {};
    const ipp_status_t status = ippGetStatusCode(response.get());
    if (status == IPP_STATUS_ERROR_NOT_FOUND)
        return {true, false};
    ipp_attribute_t* state = ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM);
    if (status > IPP_STATUS_OK_CONFLICTING || !state)
        return {};
    ipp_attribute_t* documents =
        ippFindAttribute(response.get(), "number-of-documents", IPP_TAG_INTEGER);
    return {true, true, ippGetInteger(state, 0), documents ? ippGetInteger(documents, 0) : -1};
}

// Whether the queue says it cancelled the job.
bool cancelJob(Session& s, int job)
{
    const Ipp response = s.ask(jobRequest(IPP_OP_CANCEL_JOB, job));
    return response && ippGetStatusCode(response.get()) <= IPP_STATUS_OK_CONFLICTING;
}

// What became of job `job` of `queue` after its document was sent (`sendError` empty) or
// could not be: printed when the queue completed it, or holds it with its document and
// prints; otherwise not printed, and a job left without its document or in a queue that
// does not print is cancelled. Open when the queue could not be asked.
Submission settle(Session& s, const QString& queue, int job, const QString& sendError)
{
    using Outcome = Submission::Outcome;
    const auto notPrinted = [&](const QString& why) {
        return Submission{Outcome::NotPrinted, job, cannotPrint(queue, why)};
    };
    // A round that could not ask the queue is tried again, on a new connection when the
    // last one failed, for as long as the session may ask.
    for (int round = 0; round < 5 && s.mayAsk(); ++round) {
        const JobInfo info = askJob(s, job);
        if (!info.answered)
            continue;
        if (!info.found)
            return notPrinted(sendError.isEmpty() ? QStringLiteral("lost the job") : sendError);
        if (info.state == IPP_JSTATE_COMPLETED)
            return {Outcome::Printed, job, {}};
        if (info.state == IPP_JSTATE_CANCELED || info.state == IPP_JSTATE_ABORTED)
            return notPrinted(QStringLiteral("cancelled the job"));
        QString why;
        if (info.documents == 0) {
            // A job without its document never prints.
            why = sendError.isEmpty() ? QStringLiteral("did not take the document") : sendError;
        } else {
            // A queue stopped meanwhile keeps the job without printing it.
            const std::optional<QueueState> now = askQueue(s, queue.toUtf8());
            if (!now)
                continue;
            why = whyNotPrintable(*now);
            if (why.isEmpty())
                return {Outcome::Printed, job, {}};
        }
        if (cancelJob(s, job))
            return notPrinted(why);
    }
    const QString then = !s.faulted()   ? QStringLiteral("did not say what became of it")
                         : s.timedOut() ? QStringLiteral("stopped answering")
                                        : QStringLiteral("could not be reached");
    return {Outcome::Unknown, job,
            QStringLiteral("Cannot tell whether the printer \"%1\" printed the page: it took the "
                           "page as job %2 and then %3. Check the printer's queue for job %2 "
                           "before printing the page again.")
                .arg(queue)
                .arg(job)
                .arg(then)};
}

Submission submit(Session& s, const QString& printerName, const QByteArray& pdf,
                  const QString& title, const QPageSize& paper, const JobOptions& options)
{
    const QueueState state = stateOf(s, printerName);
    const auto notPrinted = [&](const QString& why) {
        return Submission{Submission::Outcome::NotPrinted, 0, cannotPrint(state.name, why)};
    };
    if (const QString why = whyNotPrintable(state); !why.isEmpty())
        return notPrinted(why);
    const QByteArray queue = state.name.toUtf8();

    Media media = mediaFor(s, queue, paper);
    if (!media.answered && s.mayAskAgain())
        media = mediaFor(s, queue, paper);
    if (!media.answered)
        return notPrinted(s.problem());
    if (media.name.isEmpty()) {
        const QSizeF in = paper.size(QPageSize::Inch);
        return notPrinted(QStringLiteral("has no paper of the page's size (%1 x %2 in)")
                              .arg(QString::number(in.width(), 'g', 4),
                                   QString::number(in.height(), 'g', 4)));
    }

    const QByteArray jobTitle = title.toUtf8();
    QString why;
    const int job = createJob(s, queue, jobTitle, jobOptions(media.name, options), &why);
    if (job == 0)
        return notPrinted(why);
    return settle(s, state.name, job, sendDocument(s, queue, job, jobTitle, pdf));
}

}  // namespace

QueueState queueState(const QString& printerName)
{
    return withSession([&](Session& s) { return stateOf(s, printerName); });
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

QString cannotPrint(const QString& queue, const QString& why)
{
    return queue.isEmpty() ? QStringLiteral("Cannot print: %1.").arg(why)
                           : QStringLiteral("Cannot print: the printer \"%1\" %2.").arg(queue, why);
}

Submission submitPdf(const QString& printerName, const QByteArray& pdf, const QString& title,
                     const QPageSize& paper, const JobOptions& options)
{
    return withSession(
        [&](Session& s) { return submit(s, printerName, pdf, title, paper, options); });
}

int timedOutRequests() { return g_timedOutRequests.load(); }

void setRequestTimeLimit(milliseconds limit) { g_timeLimitMs = limit.count(); }

milliseconds requestTimeLimit() { return milliseconds(g_timeLimitMs.load()); }

}  // namespace plat::cups

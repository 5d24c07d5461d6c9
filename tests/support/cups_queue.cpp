#include "tests/support/cups_queue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <atomic>
#include <cups/cups.h>
#include <fcntl.h>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

namespace testing_support::cups {

namespace {

// The first line of the private scheduler's cupsd.conf (written by cups_scheduler.sh).
constexpr char kMarker[] = "# Private scheduler for the tests";

QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// printer-uri for a queue on the scheduler CUPS_SERVER names.
std::string printerUri(const QString& name)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/printers/%s", name.toUtf8().constData());
    return uri;
}

ipp_t* newPrinterRequest(ipp_op_t operation, const QString& name)
{
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printerUri(name).c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    return request;
}

IppResult lastResult()
{
    return {cupsLastError(), QString::fromUtf8(cupsLastErrorString())};
}

// Queue names: letters, digits, '_' and '-' only; CUPS allows up to 127 bytes.
QString queueName(const QString& hint)
{
    static std::atomic<int> counter{0};
    QString base = hint;
    if (base.isEmpty()) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        base = info ? QString::fromUtf8(info->test_suite_name()) + QLatin1Char('_') +
                          QString::fromUtf8(info->name())
                    : QStringLiteral("queue");
    }
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    return QStringLiteral("ox_%1_%2_%3")
        .arg(base.left(90))
        .arg(::getpid())
        .arg(++counter);
}

// Asks `done` every 10 ms until it says yes (true) or the time is up (false).
template <typename Done>
bool pollUntil(Done done, std::chrono::milliseconds timeout)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (done())
            return true;
        if (timer.elapsed() >= timeout.count())
            return false;
        QThread::msleep(10);
    }
}

}  // namespace

QString Scheduler::errorLogTail(int lines) const
{
    const QStringList all =
        readText(dir + QStringLiteral("/log/error_log")).split(QLatin1Char('\n'));
    return all.mid(std::max<qsizetype>(0, all.size() - lines - 1)).join(QLatin1Char('\n'));
}

std::optional<Scheduler> privateScheduler(QString* why)
{
    const QString socket = qEnvironmentVariable("CUPS_SERVER");
    if (socket.isEmpty()) {
        *why = QStringLiteral("CUPS_SERVER is not set: run this test through ctest, which "
                              "starts a private CUPS scheduler for it");
        return std::nullopt;
    }
    const QFileInfo info(socket);
    if (!info.isAbsolute()) {
        *why = QStringLiteral("CUPS_SERVER=%1 is not the socket of a private test scheduler")
                   .arg(socket);
        return std::nullopt;
    }
    Scheduler s;
    s.socket = socket;
    s.dir = info.absolutePath();
    s.captureDir = s.dir + QStringLiteral("/capture");
    const QString unavailable = readText(s.dir + QStringLiteral("/unavailable")).trimmed();
    if (!unavailable.isEmpty()) {
        *why = QStringLiteral("no private CUPS scheduler: ") + unavailable;
        return std::nullopt;
    }
    if (!readText(s.dir + QStringLiteral("/conf/cupsd.conf")).startsWith(QLatin1String(kMarker))) {
        *why = QStringLiteral("CUPS_SERVER=%1 is not a private test scheduler: its queues are "
                              "left alone")
                   .arg(socket);
        return std::nullopt;
    }
    return s;
}

void PrivateCupsTest::SetUp()
{
    QString why;
    const auto found = privateScheduler(&why);
    if (!found)
        GTEST_SKIP() << why.toStdString();
    scheduler = *found;
    // No default printer from the environment (it wins over the scheduler's default), and
    // no client.conf or lpoptions of the machine's.
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    qputenv("CUPS_SERVERROOT", (scheduler.dir + QStringLiteral("/conf")).toLocal8Bit());
}

QString CapturedJob::option(const QString& name) const
{
    const auto it = optionMap.find(name);
    return it == optionMap.end() ? QString() : it->second;
}

QByteArray CapturedJob::document() const
{
    QFile f(documentPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TestQueue::TestQueue(QueueOptions options)
{
    QString why;
    const auto found = privateScheduler(&why);
    if (!found) {
        m_error = why.toStdString();
        return;
    }
    m_scheduler = *found;
    m_name = queueName(options.nameHint);
    const QString ppd = options.ppdPath.isEmpty() ? QStringLiteral(OX_CUPS_LABEL_PPD)
                                                  : options.ppdPath;
    if (!QFileInfo::exists(ppd)) {
        m_error = "no PPD at " + ppd.toStdString();
        return;
    }

    // lpadmin -p NAME -E -v capture:/NAME -P PPD, in one request.
    ipp_t* request = newPrinterRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER, m_name);
    const QByteArray device = "capture:/" + m_name.toUtf8();
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr,
                 device.constData());
    ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
    ippAddInteger(request, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
    ippDelete(cupsDoFileRequest(CUPS_HTTP_DEFAULT, request, "/admin/",
                                ppd.toLocal8Bit().constData()));
    const IppResult result = lastResult();
    if (!result) {
        m_error = "cannot add the queue " + m_name.toStdString() + ": " +
                  result.message.toStdString() + "\n" +
                  m_scheduler.errorLogTail().toStdString();
        return;
    }
    m_ready = true;
}

TestQueue::~TestQueue()
{
    if (m_ready && !m_removed)
        remove();
    if (m_defaultLock >= 0)
        ::close(m_defaultLock);  // releases the lock
}

QString TestQueue::captureDir() const
{
    return m_scheduler.captureDir + QLatin1Char('/') + m_name;
}

IppResult TestQueue::request(ipp_op_t operation)
{
    if (!m_ready)
        return {IPP_STATUS_ERROR_INTERNAL, QString::fromStdString(m_error)};
    ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, newPrinterRequest(operation, m_name), "/admin/"));
    return lastResult();
}

IppResult TestQueue::makeDefault()
{
    if (m_ready && m_defaultLock < 0) {
        const QByteArray lock = (m_scheduler.dir + QStringLiteral("/default.lock")).toLocal8Bit();
        m_defaultLock = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_defaultLock < 0 || ::flock(m_defaultLock, LOCK_EX) != 0)
            return {IPP_STATUS_ERROR_INTERNAL, QStringLiteral("cannot lock ") + lock};
    }
    return request(IPP_OP_CUPS_SET_DEFAULT);
}

IppResult TestQueue::stop() { return request(IPP_OP_PAUSE_PRINTER); }
IppResult TestQueue::start() { return request(IPP_OP_RESUME_PRINTER); }
IppResult TestQueue::reject() { return request(IPP_OP_CUPS_REJECT_JOBS); }
IppResult TestQueue::accept() { return request(IPP_OP_CUPS_ACCEPT_JOBS); }

IppResult TestQueue::remove()
{
    const IppResult result = request(IPP_OP_CUPS_DELETE_PRINTER);
    if (result)
        m_removed = true;
    return result;
}

std::vector<CapturedJob> TestQueue::capturedJobs() const
{
    std::vector<CapturedJob> out;
    const QDir dir(captureDir());
    for (const QFileInfo& file :
         dir.entryInfoList({QStringLiteral("*.job")}, QDir::Files, QDir::Name)) {
        std::map<QString, QString> fields;
        for (const QString& line : readText(file.filePath()).split(QLatin1Char('\n'))) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq > 0)
                fields[line.left(eq)] = line.mid(eq + 1);
        }
        CapturedJob job;
        job.id = fields[QStringLiteral("job-id")].toInt();
        job.copies = fields[QStringLiteral("copies")].toInt();
        const std::pair<const char*, QString CapturedJob::*> texts[] = {
            {"user", &CapturedJob::user},
            {"title", &CapturedJob::title},
            {"options", &CapturedJob::options},
            {"content-type", &CapturedJob::contentType},
            {"printer", &CapturedJob::printer},
        };
        for (const auto& [key, member] : texts)
            job.*member = fields[QString::fromLatin1(key)];
        cups_option_t* options = nullptr;
        const int count = cupsParseOptions(job.options.toUtf8().constData(), 0, &options);
        for (int i = 0; i < count; ++i)
            job.optionMap[QString::fromUtf8(options[i].name)] =
                QString::fromUtf8(options[i].value);
        cupsFreeOptions(count, options);
        job.documentPath = dir.filePath(file.completeBaseName() + QStringLiteral(".doc"));
        out.push_back(std::move(job));
    }
    std::sort(out.begin(), out.end(),
              [](const CapturedJob& a, const CapturedJob& b) { return a.id < b.id; });
    return out;
}

std::vector<CapturedJob> TestQueue::waitForJobs(size_t count,
                                                std::chrono::milliseconds timeout) const
{
    std::vector<CapturedJob> jobs;
    pollUntil([&] { return (jobs = capturedJobs()).size() >= count; }, timeout);
    return jobs;
}

bool TestQueue::waitUntilIdle(std::chrono::milliseconds timeout) const
{
    return pollUntil([&] { return jobs(CUPS_WHICHJOBS_ACTIVE).empty(); }, timeout);
}

std::vector<QueuedJob> TestQueue::jobs(int whichJobs) const
{
    std::vector<QueuedJob> out;
    if (!m_ready)
        return out;
    cups_job_t* list = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, m_name.toUtf8().constData(), 0,
                                   whichJobs);
    for (int i = 0; i < count; ++i)
        out.push_back({list[i].id, list[i].state, QString::fromUtf8(list[i].title)});
    cupsFreeJobs(count, list);
    std::sort(out.begin(), out.end(),
              [](const QueuedJob& a, const QueuedJob& b) { return a.id < b.id; });
    return out;
}

std::string TestQueue::describe() const
{
    std::ostringstream s;
    s << "queue " << m_name.toStdString();
    if (!m_ready) {
        s << " (not made: " << m_error << ")";
        return s.str();
    }
    ipp_t* request = newPrinterRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, m_name);
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (!response) {
        s << ": " << cupsLastErrorString();
    } else {
        if (ipp_attribute_t* a = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
            s << ", state " << ippEnumString("printer-state", ippGetInteger(a, 0));
        if (ipp_attribute_t* a =
                ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
            s << (ippGetBoolean(a, 0) ? ", accepting" : ", rejecting");
        if (ipp_attribute_t* a = ippFindAttribute(response, "printer-state-reasons",
                                                  IPP_TAG_KEYWORD)) {
            s << ", reasons";
            for (int i = 0; i < ippGetCount(a); ++i)
                s << ' ' << ippGetString(a, i, nullptr);
        }
        if (ipp_attribute_t* a =
                ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
            s << ", message \"" << ippGetString(a, 0, nullptr) << '"';
        ippDelete(response);
    }
    s << "\njobs:";
    for (const QueuedJob& j : jobs())
        s << ' ' << j.id << '(' << ippEnumString("job-state", j.state) << ')';
    s << "\ncaptured:";
    for (const CapturedJob& j : capturedJobs())
        s << ' ' << j.id;
    s << "\nscheduler log:\n" << m_scheduler.errorLogTail().toStdString();
    return s.str();
}

std::string statusName(ipp_status_t status)
{
    return ippErrorString(status);
}

}  // namespace testing_support::cups

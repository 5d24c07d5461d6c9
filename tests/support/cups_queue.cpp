#include "tests/support/cups_queue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cups/cups.h>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sstream>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>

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

// Between the process and its own scheduler: passes every byte on, reading the HTTP framing
// of the requests (a Content-Length body, or chunks) for the IPP operation of each, so that
// an action can run at an exact moment of a request.
class OwnScheduler::Relay {
public:
    Relay(const QByteArray& listenPath, QByteArray schedulerPath)
        : m_schedulerPath(std::move(schedulerPath))
    {
        m_listen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", listenPath.constData());
        if (m_listen < 0 || ::pipe2(m_wake, O_CLOEXEC) != 0
            || ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
            || ::listen(m_listen, 16) != 0)
            return;
        m_thread = std::thread([this] { run(); });
    }

    ~Relay()
    {
        if (m_thread.joinable()) {
            m_stop = true;
            (void)!::write(m_wake[1], "x", 1);
            m_thread.join();
        }
        for (int fd : {m_listen, m_wake[0], m_wake[1]})
            if (fd >= 0)
                ::close(fd);
    }

    bool isRunning() const { return m_thread.joinable(); }

    void arm(const char* operation, bool atAnswer, std::function<void()> act)
    {
        std::lock_guard lock(m_mutex);
        m_operation = ippOpValue(operation);
        m_atAnswer = atAnswer;
        m_act = std::move(act);
        m_acted = false;
    }

    bool acted() const
    {
        std::lock_guard lock(m_mutex);
        return m_acted;
    }

private:
    // The requests going one way through a connection, read as they pass.
    struct Requests {
        enum State { Headers, Body, ChunkSize, ChunkData, ChunkEnd, LastChunkEnd } state = Headers;
        QByteArray line;         // the header or chunk-size line being read
        bool chunked = false;
        qint64 length = 0;       // Content-Length
        qint64 left = 0;         // bytes left of the body or chunk
        QByteArray ippHeader;    // the first bytes of the body

        // Reads `data`; calls `began(operation)` when a request's IPP operation is known.
        template <typename Began>
        void read(const char* data, qsizetype size, Began began)
        {
            for (qsizetype i = 0; i < size; ++i) {
                const char c = data[i];
                switch (state) {
                case Headers:
                case ChunkSize:
                case ChunkEnd:
                case LastChunkEnd:
                    line += c;
                    if (line.endsWith("\r\n"))
                        endOfLine();
                    break;
                case Body:
                case ChunkData:
                    body(c, began);
                    if (--left == 0)
                        state = state == Body ? Headers : ChunkEnd;
                    break;
                }
            }
        }

        template <typename Began>
        void body(char c, Began began)
        {
            if (ippHeader.size() < 4) {
                ippHeader += c;
                if (ippHeader.size() == 4)
                    began(ipp_op_t((uchar(ippHeader[2]) << 8) | uchar(ippHeader[3])));
            }
        }

        void endOfLine()
        {
            const QByteArray text = line.chopped(2).trimmed();
            line.clear();
            switch (state) {
            case Headers:
                if (!text.isEmpty()) {
                    const QByteArray lower = text.toLower();
                    if (lower.startsWith("content-length:"))
                        length = lower.mid(15).trimmed().toLongLong();
                    else if (lower.startsWith("transfer-encoding:") && lower.contains("chunked"))
                        chunked = true;
                    break;
                }
                // The end of the headers: a body follows, or the next request.
                ippHeader.clear();
                if (chunked)
                    state = ChunkSize;
                else if (length > 0)
                    state = Body, left = length;
                chunked = false;
                length = 0;
                break;
            case ChunkSize:
                left = text.split(';').first().toLongLong(nullptr, 16);
                state = left > 0 ? ChunkData : LastChunkEnd;
                break;
            case ChunkEnd:
                state = ChunkSize;
                break;
            case LastChunkEnd:
                state = Headers;
                break;
            default:
                break;
            }
        }
    };

    struct Pair {
        int client = -1;
        int server = -1;
        Requests requests;
        bool awaitingAnswer = false;  // the armed request went through; its answer is due
    };

    static bool sendAll(int fd, const char* data, qsizetype size)
    {
        while (size > 0) {
            const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            data += n;
            size -= n;
        }
        return true;
    }

    // The armed action, taken once.
    std::function<void()> take()
    {
        std::lock_guard lock(m_mutex);
        m_acted = true;
        return std::exchange(m_act, nullptr);
    }

    void run()
    {
        // This thread's requests of its own (an action stopping a queue) go to the scheduler.
        cupsSetServer(m_schedulerPath.constData());
        std::vector<std::unique_ptr<Pair>> pairs;
        char buffer[64 * 1024];
        while (!m_stop) {
            std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
            for (const auto& p : pairs) {
                fds.push_back({p->client, POLLIN, 0});
                fds.push_back({p->server, POLLIN, 0});
            }
            if (::poll(fds.data(), fds.size(), -1) < 0)
                continue;
            const size_t polled = pairs.size();
            if (fds[1].revents & POLLIN)
                accept(pairs);
            for (size_t i = 0; i < polled; ++i) {
                Pair& p = *pairs[i];
                bool closed = false;
                for (const bool fromClient : {true, false}) {
                    const pollfd& f = fds[2 + 2 * i + (fromClient ? 0 : 1)];
                    if (closed || !(f.revents & (POLLIN | POLLHUP | POLLERR)))
                        continue;
                    const ssize_t n = ::recv(f.fd, buffer, sizeof buffer, 0);
                    closed = n <= 0 || !(fromClient ? fromTheClient(p, buffer, n)
                                                    : fromTheScheduler(p, buffer, n));
                }
                if (closed) {
                    ::close(p.client);
                    ::close(p.server);
                    p.client = p.server = -1;
                }
            }
            std::erase_if(pairs, [](const auto& p) { return p->client < 0; });
        }
        for (const auto& p : pairs) {
            ::close(p->client);
            ::close(p->server);
        }
    }

    void accept(std::vector<std::unique_ptr<Pair>>& pairs)
    {
        const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", m_schedulerPath.constData());
        if (server < 0 || ::connect(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(client);
            if (server >= 0)
                ::close(server);
            return;
        }
        auto pair = std::make_unique<Pair>();
        pair->client = client;
        pair->server = server;
        pairs.push_back(std::move(pair));
    }

    bool fromTheClient(Pair& p, const char* data, qsizetype size)
    {
        p.requests.read(data, size, [&](ipp_op_t operation) {
            std::function<void()> act;
            {
                std::lock_guard lock(m_mutex);
                if (!m_act || operation != m_operation)
                    return;
                if (m_atAnswer) {
                    p.awaitingAnswer = true;
                    return;
                }
            }
            if ((act = take()))
                act();
        });
        return sendAll(p.server, data, size);
    }

    bool fromTheScheduler(Pair& p, const char* data, qsizetype size)
    {
        if (p.awaitingAnswer) {
            // The answer, not the "100 Continue" that lets the body come.
            const QByteArray text(data, size);
            for (qsizetype at = text.indexOf("HTTP/1."); at >= 0; at = text.indexOf("HTTP/1.", at + 1)) {
                if (text.mid(at + 9, 3) != "100") {
                    if (const auto act = take())
                        act();
                    return false;  // dropped, and the connection closed
                }
            }
        }
        return sendAll(p.client, data, size);
    }

    QByteArray m_schedulerPath;
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    ipp_op_t m_operation = IPP_OP_CUPS_NONE;
    bool m_atAnswer = false;
    std::function<void()> m_act;
    bool m_acted = false;
};

OwnScheduler::OwnScheduler(Connection connection)
{
    QString why;
    if (!privateScheduler(&why)) {
        m_error = why.toStdString();
        return;
    }
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/ox-cupsd-XXXXXX"));
    if (!dir.isValid()) {
        m_error = "cannot make a temporary folder";
        return;
    }
    dir.setAutoRemove(false);
    m_tempDir = dir.path();
    // The scheduler's children run as lp and go through the folder.
    QFile::setPermissions(m_tempDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                         QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                         QFileDevice::ExeOther);
    QString socket = m_tempDir + QStringLiteral("/cups.sock");
    if (!script("start"))
        return;
    if (connection == WithRelay) {
        const QString relay = m_tempDir + QStringLiteral("/relay.sock");
        m_relay = std::make_unique<Relay>(relay.toLocal8Bit(), socket.toLocal8Bit());
        if (!m_relay->isRunning()) {
            m_error = "cannot start the relay on " + relay.toStdString();
            return;
        }
        socket = relay;
    }
    m_previousServer = qgetenv("CUPS_SERVER");
    m_previousServerRoot = qgetenv("CUPS_SERVERROOT");
    qputenv("CUPS_SERVER", socket.toLocal8Bit());
    qputenv("CUPS_SERVERROOT", (m_tempDir + QStringLiteral("/conf")).toLocal8Bit());
    cupsSetServer(socket.toLocal8Bit().constData());
    m_switched = true;
    const auto found = privateScheduler(&why);
    if (!found) {
        m_error = why.toStdString();
        return;
    }
    m_scheduler = *found;
    m_ready = true;
}

void OwnScheduler::onRequest(const char* operation, std::function<void()> act)
{
    ASSERT_TRUE(m_relay) << "onRequest() needs the relay";
    m_relay->arm(operation, false, std::move(act));
}

void OwnScheduler::onAnswer(const char* operation, std::function<void()> act)
{
    ASSERT_TRUE(m_relay) << "onAnswer() needs the relay";
    m_relay->arm(operation, true, std::move(act));
}

bool OwnScheduler::acted() const { return m_relay && m_relay->acted(); }

OwnScheduler::~OwnScheduler()
{
    if (m_frozen)
        thaw();
    m_relay.reset();
    if (!m_tempDir.isEmpty()) {
        script("stop");
        if (m_switched) {
            qputenv("CUPS_SERVER", m_previousServer);
            qputenv("CUPS_SERVERROOT", m_previousServerRoot);
            cupsSetServer(m_previousServer.isEmpty() ? nullptr : m_previousServer.constData());
        }
        QDir(m_tempDir).removeRecursively();
    }
}

bool OwnScheduler::script(const char* command)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"),
            {QStringLiteral(OX_CUPS_SCHEDULER_SCRIPT), QString::fromLatin1(command), m_tempDir});
    if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return true;
    m_error = std::string("cups_scheduler.sh ") + command + " failed: " +
              p.readAll().toStdString();
    ADD_FAILURE() << m_error;
    return false;
}

bool OwnScheduler::signal(int sig)
{
    bool ok = false;
    const pid_t pid = readText(m_tempDir + QStringLiteral("/cupsd.pid")).trimmed().toInt(&ok);
    return ok && pid > 0 && ::kill(pid, sig) == 0;
}

bool OwnScheduler::freeze()
{
    m_frozen = signal(SIGSTOP);
    return m_frozen;
}

bool OwnScheduler::thaw()
{
    const bool ok = signal(SIGCONT);
    if (ok)
        m_frozen = false;
    return ok;
}

bool OwnScheduler::restart()
{
    // Stopped at once from here (a script takes milliseconds to start), then started again.
    bool ok = false;
    const pid_t pid = readText(m_tempDir + QStringLiteral("/cupsd.pid")).trimmed().toInt(&ok);
    if (!ok || ::kill(pid, SIGTERM) != 0)
        return false;
    if (m_frozen && !thaw())
        return false;
    return script("restart");
}

int OwnScheduler::requests(const char* operation) const
{
    const QString log = readText(m_tempDir + QStringLiteral("/log/access_log"));
    return int(log.count(QLatin1Char(' ') + QLatin1String(operation) + QLatin1Char(' ')));
}

bool OwnScheduler::waitForRequests(const char* operation, int count,
                                   std::chrono::milliseconds timeout) const
{
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch >= 0)
        ::inotify_add_watch(watch, QFile::encodeName(m_tempDir + QStringLiteral("/log")).constData(),
                            IN_MODIFY | IN_CREATE);
    QElapsedTimer timer;
    timer.start();
    bool reached = false;
    while (!(reached = requests(operation) >= count) && timer.elapsed() < timeout.count()) {
        pollfd changed{watch, POLLIN, 0};
        if (watch < 0 || ::poll(&changed, 1, 10) < 0)
            QThread::msleep(1);
        char events[4096];
        while (watch >= 0 && ::read(watch, events, sizeof events) > 0) {
        }
    }
    if (watch >= 0)
        ::close(watch);
    return reached;
}

std::string statusName(ipp_status_t status)
{
    return ippErrorString(status);
}

}  // namespace testing_support::cups

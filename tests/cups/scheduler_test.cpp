// The private CUPS scheduler and its capture queues, driven with libcups alone: what a client
// sends is what the capture backend writes, job by job, with the job's options; stopped,
// rejecting and removed queues answer as a real scheduler does.
#include "tests/cups/label_pdf.h"
#include "tests/support/cups_queue.h"
#include "tests/support/pdf_raster.h"

#include <QTemporaryDir>
#include <QThread>
#include <cups/cups.h>

using Raster = testing_support::RasterMode;
using testing_support::cups::statusName;
using testing_support::cups::TestQueue;
using Options = std::vector<std::pair<const char*, const char*>>;
using Texts = std::vector<QString>;

namespace {

struct Submitted {
    int id = 0;  // 0 when refused
    ipp_status_t status = IPP_STATUS_OK;
    std::string message;
};

// One job streamed as the application would: Create-Job, Send-Document.
Submitted submit(const QString& queue, const QByteArray& document, const char* title,
                 const Options& options = {})
{
    const QByteArray name = queue.toUtf8();
    cups_option_t* opts = nullptr;
    int count = 0;
    for (const auto& [key, value] : options)
        count = cupsAddOption(key, value, count, &opts);
    Submitted s;
    s.id = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), title, count, opts);
    cupsFreeOptions(count, opts);
    if (s.id > 0) {
        if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), s.id, title,
                              CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE ||
            cupsWriteRequestData(CUPS_HTTP_DEFAULT, document.constData(),
                                 size_t(document.size())) != HTTP_STATUS_CONTINUE ||
            cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) > IPP_STATUS_OK_CONFLICTING)
            s.id = 0;
    }
    s.status = cupsLastError();
    s.message = cupsLastErrorString();
    return s;
}

// One job from a file, as Qt's print support sends it (cupsPrintFile).
Submitted printFile(const QString& queue, const QString& path, const char* title,
                    const Options& options = {})
{
    cups_option_t* opts = nullptr;
    int count = 0;
    for (const auto& [key, value] : options)
        count = cupsAddOption(key, value, count, &opts);
    Submitted s;
    s.id = cupsPrintFile(queue.toUtf8().constData(), path.toLocal8Bit().constData(), title,
                         count, opts);
    cupsFreeOptions(count, opts);
    s.status = cupsLastError();
    s.message = cupsLastErrorString();
    return s;
}

class CupsQueue : public testing_support::cups::PrivateCupsTest {
protected:
    void SetUp() override
    {
        PrivateCupsTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(dir.isValid());
    }
    // A label PDF of the given text in the test's folder: its path and bytes.
    std::pair<QString, QByteArray> label(const QByteArray& text)
    {
        const QString path = dir.filePath(QString::fromUtf8(text) + QStringLiteral(".pdf"));
        return {path, cups_test::writeLabelPdf(path, text)};
    }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(CupsQueue, PrintedFileArrivesByteForByteWithItsCopiesAndTitle)
{
    TestQueue queue;
    ASSERT_TRUE(queue.isReady()) << queue.error();
    const auto [path, bytes] = label("OX-4711");
    ASSERT_FALSE(bytes.isEmpty());

    const Submitted three = printFile(queue.name(), path, "three copies",
                                      {{"copies", "3"}, {"media", "w288h432"}});
    ASSERT_GT(three.id, 0) << three.message;
    const Submitted one = printFile(queue.name(), path, "one copy");
    ASSERT_GT(one.id, 0) << one.message;

    const auto jobs = queue.waitForJobs(2);
    ASSERT_EQ(jobs.size(), 2u) << queue.describe();
    EXPECT_EQ(jobs[0].id, three.id);
    EXPECT_EQ(jobs[1].id, one.id);
    EXPECT_EQ(jobs[0].copies, 3);
    EXPECT_EQ(jobs[1].copies, 1);
    EXPECT_EQ(jobs[0].title, QStringLiteral("three copies"));
    EXPECT_EQ(jobs[1].title, QStringLiteral("one copy"));
    EXPECT_EQ(jobs[0].option(QStringLiteral("media")), QStringLiteral("w288h432"));
    EXPECT_EQ(jobs[0].option(QStringLiteral("PageSize")), QStringLiteral("w288h432"));
    for (const auto& job : jobs) {
        EXPECT_EQ(job.printer, queue.name());
        EXPECT_EQ(job.contentType, QStringLiteral("application/pdf"));
        EXPECT_EQ(job.document(), bytes) << "job " << job.id;
    }

    // What a 203 dpi label printer and a 300 dpi scan make of the document it received.
    QString infoError;
    const auto info = testing_support::pdfInfo(jobs[0].documentPath, &infoError);
    ASSERT_EQ(info.pages, 1) << infoError.toStdString();
    EXPECT_EQ(info.pageSizes[0], QSizeF(432, 288));
    EXPECT_EQ(info.rotations[0], 0);
    for (const auto& [dpi, raster] : {std::pair{203, Raster::Mono}, std::pair{300, Raster::Gray}}) {
        QString error;
        EXPECT_EQ(testing_support::pdfPageBarcodes(jobs[0].documentPath, 1, dpi,
                                                      raster, &error),
                  Texts{QStringLiteral("OX-4711")})
            << error.toStdString();
    }
}

TEST_F(CupsQueue, StreamedJobsArriveOneFilePerJobInTheOrderSent)
{
    TestQueue queue;
    ASSERT_TRUE(queue.isReady()) << queue.error();
    std::vector<std::pair<int, QByteArray>> sent;
    for (int i = 1; i <= 5; ++i) {
        const QByteArray text = "ROW-" + QByteArray::number(i);
        const QByteArray bytes = label(text).second;
        ASSERT_FALSE(bytes.isEmpty());
        const Submitted s = submit(queue.name(), bytes, text.constData());
        ASSERT_GT(s.id, 0) << s.message;
        sent.emplace_back(s.id, bytes);
    }
    ASSERT_TRUE(queue.waitUntilIdle()) << queue.describe();
    const auto jobs = queue.capturedJobs();
    ASSERT_EQ(jobs.size(), sent.size()) << queue.describe();
    for (size_t i = 0; i < jobs.size(); ++i) {
        EXPECT_EQ(jobs[i].id, sent[i].first);
        EXPECT_EQ(jobs[i].title, QStringLiteral("ROW-%1").arg(i + 1));
        EXPECT_EQ(jobs[i].copies, 1);
        EXPECT_EQ(jobs[i].document(), sent[i].second) << "job " << jobs[i].id;
        EXPECT_EQ(testing_support::pdfPageBarcodes(jobs[i].documentPath, 1, 203, Raster::Mono),
                  Texts{QStringLiteral("ROW-%1").arg(i + 1)});
    }
}

// The sizes the label printer's PPD offers, and a custom one, reach the backend as the
// PageSize it is to print on.
TEST_F(CupsQueue, MediaAskedForReachesTheBackendAsItsPageSize)
{
    const struct {
        const char* media;
        const char* pageSize;
    } cases[] = {
        {"w288h432", "w288h432"},
        {"Letter", "Letter"},
        {"A4", "A4"},
        {"Custom.432x288", "Custom.432x288"},
        {"na_index-4x6_4x6in", "w288h432"},
    };
    TestQueue queue;
    ASSERT_TRUE(queue.isReady()) << queue.error();
    const QByteArray bytes = label("MEDIA").second;
    for (const auto& c : cases) {
        const Submitted s = submit(queue.name(), bytes, c.media, {{"media", c.media}});
        ASSERT_GT(s.id, 0) << c.media << ": " << s.message;
    }
    const auto jobs = queue.waitForJobs(std::size(cases));
    ASSERT_EQ(jobs.size(), std::size(cases)) << queue.describe();
    for (size_t i = 0; i < jobs.size(); ++i) {
        SCOPED_TRACE(cases[i].media);
        EXPECT_EQ(jobs[i].option(QStringLiteral("PageSize")),
                  QString::fromLatin1(cases[i].pageSize))
            << jobs[i].options.toStdString();
        EXPECT_EQ(jobs[i].document(), bytes);
    }
}

// A queue that rejects jobs, or is gone, refuses them at Create-Job and at Print-Job, and
// says so in what cupsGetNamedDest finds; a queue that accepts again prints the next job.
TEST_F(CupsQueue, RejectingAndRemovedQueuesRefuseJobs)
{
    const auto [path, bytes] = label("REFUSED");
    ASSERT_FALSE(bytes.isEmpty());
    const struct {
        const char* what;
        testing_support::cups::IppResult (TestQueue::*refuse)();
        ipp_status_t status;  // of cupsCreateJob and cupsPrintFile
        bool listed;          // cupsGetNamedDest still finds it
    } cases[] = {
        {"rejecting", &TestQueue::reject, IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS, true},
        // libcups looks a queue up before it sends a job; one that is gone fails there
        // with internal-error ("No such file or directory"), not with not-found.
        {"removed", &TestQueue::remove, IPP_STATUS_ERROR_INTERNAL, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestQueue queue;
        ASSERT_TRUE(queue.isReady()) << queue.error();
        const auto done = (queue.*c.refuse)();
        ASSERT_TRUE(done) << done.message.toStdString();

        const Submitted created = submit(queue.name(), bytes, "refused");
        EXPECT_EQ(created.id, 0);
        EXPECT_EQ(statusName(created.status), statusName(c.status)) << created.message;
        const Submitted printed = printFile(queue.name(), path, "refused");
        EXPECT_EQ(printed.id, 0);
        EXPECT_EQ(statusName(printed.status), statusName(c.status)) << printed.message;
        EXPECT_TRUE(queue.jobs().empty()) << queue.describe();
        EXPECT_TRUE(queue.capturedJobs().empty()) << queue.describe();

        cups_dest_t* dest =
            cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.name().toUtf8().constData(), nullptr);
        EXPECT_EQ(dest != nullptr, c.listed);
        if (dest) {
            EXPECT_STREQ(cupsGetOption("printer-is-accepting-jobs", dest->num_options,
                                       dest->options),
                         "false");
            cupsFreeDests(1, dest);
        } else {
            EXPECT_EQ(statusName(cupsLastError()), statusName(IPP_STATUS_ERROR_NOT_FOUND));
        }
    }

    TestQueue queue;
    ASSERT_TRUE(queue.isReady()) << queue.error();
    ASSERT_TRUE(queue.reject());
    ASSERT_TRUE(queue.accept());
    const Submitted s = submit(queue.name(), bytes, "accepted again");
    ASSERT_GT(s.id, 0) << s.message;
    const auto jobs = queue.waitForJobs(1);
    ASSERT_EQ(jobs.size(), 1u) << queue.describe();
    EXPECT_EQ(jobs[0].document(), bytes);
}

TEST_F(CupsQueue, StoppedQueueAcceptsAndHoldsTheJobUntilStarted)
{
    TestQueue queue;
    ASSERT_TRUE(queue.isReady()) << queue.error();
    ASSERT_TRUE(queue.stop());
    const QByteArray bytes = label("HELD").second;
    const Submitted s = submit(queue.name(), bytes, "held");
    ASSERT_GT(s.id, 0) << s.message;

    // An enabled queue prints within a few milliseconds; this one keeps the job pending.
    QThread::msleep(300);
    const auto held = queue.jobs();
    ASSERT_EQ(held.size(), 1u) << queue.describe();
    EXPECT_EQ(held[0].id, s.id);
    EXPECT_EQ(held[0].state, IPP_JSTATE_PENDING) << queue.describe();
    EXPECT_TRUE(queue.capturedJobs().empty()) << queue.describe();
    // What a client sees of the queue: stopped (printer-state 5), still accepting.
    cups_dest_t* dest =
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.name().toUtf8().constData(), nullptr);
    ASSERT_NE(dest, nullptr) << cupsLastErrorString();
    EXPECT_STREQ(cupsGetOption("printer-state", dest->num_options, dest->options), "5");
    EXPECT_STREQ(cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options),
                 "true");
    cupsFreeDests(1, dest);

    ASSERT_TRUE(queue.start());
    const auto jobs = queue.waitForJobs(1);
    ASSERT_EQ(jobs.size(), 1u) << queue.describe();
    EXPECT_EQ(jobs[0].id, s.id);
    EXPECT_EQ(jobs[0].document(), bytes);
}

TEST_F(CupsQueue, DefaultQueueTakesJobsSentToTheDefault)
{
    testing_support::cups::QueueOptions otherOptions;
    otherOptions.nameHint = QStringLiteral("other");
    TestQueue other(otherOptions);
    TestQueue queue;
    ASSERT_TRUE(other.isReady()) << other.error();
    ASSERT_TRUE(queue.isReady()) << queue.error();
    const auto done = queue.makeDefault();
    ASSERT_TRUE(done) << done.message.toStdString();

    const char* name = cupsGetDefault2(CUPS_HTTP_DEFAULT);
    ASSERT_NE(name, nullptr) << cupsLastErrorString();
    EXPECT_EQ(QString::fromUtf8(name), queue.name());
    const QByteArray bytes = label("DEFAULT").second;
    const Submitted s = submit(QString::fromUtf8(name), bytes, "to the default");
    ASSERT_GT(s.id, 0) << s.message;
    EXPECT_EQ(queue.waitForJobs(1).size(), 1u) << queue.describe();
    EXPECT_TRUE(other.capturedJobs().empty());
}

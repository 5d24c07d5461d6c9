// Qt's own CUPS print path (a QPrinter on a CUPS queue, native format) reaches the private
// scheduler: what Qt 6 hands to CUPS for a 4 x 6 in label printed across, and what it
// reports for a queue that does not print.
#include "tests/cups/label_pdf.h"
#include "tests/support/cups_queue.h"
#include "tests/support/pdf_raster.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QThread>

using Raster = testing_support::RasterMode;
using testing_support::cups::TestQueue;
using Texts = std::vector<QString>;

namespace {

class QtCupsPrint : public testing_support::cups::PrivateCupsTest {
protected:
    // Prints the label "text" with a QPrinter on `queue`; what QPainter::end() said.
    static bool printLabel(QPrinter& printer, const QString& queue, const QByteArray& text,
                           const QPageLayout& layout = cups_test::labelLayout())
    {
        printer.setPrinterName(queue);
        EXPECT_TRUE(printer.isValid());
        EXPECT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
        EXPECT_TRUE(printer.setPageLayout(layout));
        printer.setDocName(QString::fromUtf8(text));
        QPainter painter;
        if (!painter.begin(&printer))
            return false;
        // The 432 x 288 point label, scaled to fit the page.
        const QSizeF page = printer.pageLayout().fullRect(QPageLayout::Point).size();
        const double toPoints = printer.resolution() / 72.0;
        const double fit = std::min(page.width() / 432, page.height() / 288);
        painter.scale(toPoints * fit, toPoints * fit);
        EXPECT_TRUE(cups_test::drawLabel(painter, text));
        return painter.end();
    }
};

}  // namespace

// Qt sends its PDF as it drew it: one page of the layout's size, landscape pages laid
// across (no /Rotate). The media it asks for is the page upright: a size the PPD lists by
// its PPD name, another as Custom.WxH (in points); a landscape page adds "nolandscape".
// The copies go as the job's copies, not repeated in the document.
TEST_F(QtCupsPrint, QPrinterOnTheQueueSendsItsPdfWithMediaAndCopies)
{
    const struct {
        QSizeF upright;  // the page size, points
        QPageLayout::Orientation orientation;
        const char* media;     // what Qt asks for
        const char* pageSize;  // what the backend is told to print on
        const char* landscape; // the "landscape" option ("false" for nolandscape)
        QSizeF pdfPage;
    } cases[] = {
        {{288, 432}, QPageLayout::Landscape, "w288h432", "w288h432", "false", {432, 288}},
        {{288, 432}, QPageLayout::Portrait, "w288h432", "w288h432", "", {288, 432}},
        {{216, 360}, QPageLayout::Landscape, "Custom.216x360", "Custom.216x360", "false",
         {360, 216}},
        // 300 points are 105.83 mm: cupsd rounds the size through hundredths of a
        // millimetre and tells the backend a point less.
        {{300, 500}, QPageLayout::Portrait, "Custom.300x500", "Custom.299x499", "",
         {300, 500}},
        {{612, 792}, QPageLayout::Landscape, "Letter", "Letter", "false", {792, 612}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.media + std::string(c.orientation == QPageLayout::Landscape
                                               ? " landscape"
                                               : " portrait"));
        TestQueue queue;
        ASSERT_TRUE(queue.isReady()) << queue.error();
        EXPECT_TRUE(QPrinterInfo::availablePrinterNames().contains(queue.name()));

        QPrinter printer(QPrinter::HighResolution);
        printer.setCopyCount(2);
        ASSERT_TRUE(printLabel(printer, queue.name(), "QT-0042",
                               QPageLayout(QPageSize(c.upright, QPageSize::Point),
                                           c.orientation, QMarginsF())));

        const auto jobs = queue.waitForJobs(1);
        ASSERT_EQ(jobs.size(), 1u) << queue.describe();
        const auto& job = jobs[0];
        const std::string options = job.options.toStdString();
        EXPECT_EQ(job.title, QStringLiteral("QT-0042"));
        EXPECT_EQ(job.copies, 2);
        EXPECT_EQ(job.contentType, QStringLiteral("application/pdf"));
        EXPECT_EQ(job.option(QStringLiteral("media")), QLatin1String(c.media)) << options;
        EXPECT_EQ(job.option(QStringLiteral("PageSize")), QLatin1String(c.pageSize))
            << options;
        EXPECT_EQ(job.option(QStringLiteral("landscape")), QLatin1String(c.landscape))
            << options;
        EXPECT_EQ(job.option(QStringLiteral("sides")), QStringLiteral("one-sided")) << options;
        EXPECT_TRUE(job.document().startsWith("%PDF-"));

        QString infoError;
        const auto info = testing_support::pdfInfo(job.documentPath, &infoError);
        ASSERT_EQ(info.pages, 1) << infoError.toStdString();
        EXPECT_EQ(info.pageSizes[0], c.pdfPage);
        EXPECT_EQ(info.rotations[0], 0);
        for (const auto& [dpi, raster] : {std::pair{203, Raster::Mono}, std::pair{300, Raster::Gray}}) {
            QString error;
            EXPECT_EQ(testing_support::pdfPageBarcodes(job.documentPath, 1, dpi,
                                                      raster, &error),
                      Texts{QStringLiteral("QT-0042")})
                << error.toStdString();
        }
    }
}

// Qt 6.4 does not look at what CUPS answers: a queue that rejects the job, or is removed
// after the printer was chosen, prints nothing, yet QPainter::end() reports success.
TEST_F(QtCupsPrint, QtReportsSuccessForAJobCupsRefused)
{
    const struct {
        const char* what;
        testing_support::cups::IppResult (TestQueue::*refuse)();
    } cases[] = {
        {"rejecting", &TestQueue::reject},
        {"removed", &TestQueue::remove},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestQueue queue;
        ASSERT_TRUE(queue.isReady()) << queue.error();
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(queue.name());
        ASSERT_TRUE(printer.isValid());
        ASSERT_TRUE((queue.*c.refuse)());

        EXPECT_TRUE(printLabel(printer, queue.name(), "REFUSED"));
        EXPECT_TRUE(queue.jobs().empty()) << queue.describe();
        EXPECT_TRUE(queue.capturedJobs().empty()) << queue.describe();
    }
}

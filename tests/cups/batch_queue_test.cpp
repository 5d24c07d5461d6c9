// "Print Batch" to a CUPS print queue through Qt's own page setup and print dialogs: one job
// per label in row order, each on the page set up with the copies chosen, every barcode
// readable; a queue that stops or refuses leaves its rows named once in the run's message and
// prints no label twice.
#include "batch/batch_print.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "print/print_settings.h"
#include "tests/batch/batch_window_on_rows.h"
#include "tests/platform/qstring_print.h"
#include "tests/support/cups_queue.h"
#include "tests/support/modal_script.h"
#include "tests/support/pdf_raster.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <set>

using batch::BatchPrint;
using testing_support::ModalScript;
using testing_support::cups::TestQueue;
using Texts = std::vector<QString>;

namespace {

constexpr int kRows = 20;

// Row i (from 0): SKU 399EGC12ii, quantity i + 1.
QByteArray rows()
{
    QByteArray csv;
    for (int i = 0; i < kRows; ++i)
        csv += QStringLiteral("399EGC%1,1002%2,%3,0,V1001,PO555%2,USA,1/5/2016,0,TARNEL 1008,Item %2\n")
                   .arg(1200 + i)
                   .arg(i, 2, 10, QLatin1Char('0'))
                   .arg(i + 1)
                   .toUtf8();
    return csv;
}
// The barcodes of row i's label, sorted: the U.S. stock number and the quantity code.
Texts barcodesOfRow(int i)
{
    return {QStringLiteral("0399EGC%1").arg(1200 + i),
            QStringLiteral("Q%1C").arg(i + 1, 4, 10, QLatin1Char('0'))};
}

class BatchToAQueue : public testing_support::cups::PrivateCupsTest {
protected:
    void SetUp() override
    {
        PrivateCupsTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(dir.isValid());
        batchWindow.open(dir.path(), rows());
        w = batchWindow.window;
    }
    static void reset() { testing_support::BatchWindowOnRows::resetPrintSettings(); }

    QTemporaryDir dir;
    testing_support::BatchWindowOnRows batchWindow;
    BatchPrint* w = nullptr;
};

}  // namespace

TEST_F(BatchToAQueue, OneJobPerLabelInRowOrderOnThePageSetUpWithTheCopiesChosen)
{
    // Custom pages bigger than the label, which is drawn from the page's top-left corner.
    const testing_support::PageSetupChoice cases[] = {
        testing_support::unchangedPageSetup(), testing_support::customPageSetup(504, 324)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        TestQueue queue;
        ASSERT_TRUE(queue.isReady()) << queue.error();
        ASSERT_TRUE(queue.makeDefault()) << queue.describe();
        {
            ModalScript script;  // fails the test on any message box
            c.answer(script);
            script.printToPrinter(queue.name(), 2);
            w->PrintBatch->click();
        }
        const auto jobs = queue.waitForJobs(kRows);
        ASSERT_EQ(jobs.size(), size_t(kRows)) << queue.describe();
        for (int i = 0; i < kRows; ++i) {
            SCOPED_TRACE("row " + std::to_string(i + 1));
            const auto& job = jobs[size_t(i)];
            EXPECT_EQ(job.copies, 2);
            // The paper asked for is the page's: the queue's own 4 x 6 in, or the custom size.
            EXPECT_EQ(job.option(QStringLiteral("PageSize")),
                      c.page == QSizeF(432, 288)
                          ? QStringLiteral("w288h432")
                          : QStringLiteral("Custom.%1x%2").arg(c.page.height()).arg(c.page.width()))
                << job.options.toStdString();
            QString error;
            const auto info = testing_support::pdfInfo(job.documentPath, &error);
            ASSERT_EQ(info.pages, 1) << error.toStdString();
            EXPECT_NEAR(info.pageSizes[0].width(), c.page.width(), 0.5);
            EXPECT_NEAR(info.pageSizes[0].height(), c.page.height(), 0.5);
            // Jobs in id order carry the rows in row order; both panels scan as a 203 dpi
            // black-and-white label printer prints them.
            const QImage page = testing_support::rasterisePdfPage(
                job.documentPath, 1, 203, testing_support::RasterMode::Mono, &error);
            ASSERT_FALSE(page.isNull()) << error.toStdString();
            const auto reads = testing_support::decodePanels(page, 203);
            EXPECT_EQ(reads.left, barcodesOfRow(i));
            EXPECT_EQ(reads.right, barcodesOfRow(i));
        }
    }
}

TEST_F(BatchToAQueue, RowsAQueueDidNotPrintAreNamedOnceAndNoLabelPrintsTwice)
{
    struct Case {
        const char* what;
        std::function<void(TestQueue&)> before, whileOpen;
        int stopAfterJobs;  // the queue is stopped once it has taken this many jobs; 0: never
        const char* reason;
    };
    const Case cases[] = {
        {"stopped", [](TestQueue& q) { ASSERT_TRUE(q.stop()); }, {}, 0, "is stopped"},
        {"rejecting jobs", [](TestQueue& q) { ASSERT_TRUE(q.reject()); }, {}, 0,
         "does not accept jobs"},
        {"removed while the print dialog is open", {},
         [](TestQueue& q) { ASSERT_TRUE(q.remove()); }, 0, "cannot be found"},
        {"stopped part way through the run", {}, {}, 5, "is stopped"},
    };
    Module1::gPrintSettings = plat::PrinterSetup().setupString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestQueue queue;
        ASSERT_TRUE(queue.isReady()) << queue.error();
        if (c.before)
            c.before(queue);
        // Stops the queue from the window's event loop, which runs between the labels and
        // while a label is handed over.
        QTimer watch;
        if (c.stopAfterJobs > 0) {
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (queue.jobs().size() >= size_t(c.stopAfterJobs)) {
                    watch.stop();
                    EXPECT_TRUE(queue.stop());
                }
            });
            watch.start(1);
        }
        std::vector<QString> messages;
        {
            ModalScript script;
            script.then(ModalScript::Kind::Print, [&](QDialog* d) {
                auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers"));
                ASSERT_TRUE(printers);
                printers->setCurrentIndex(printers->findText(queue.name()));
                if (c.whileOpen)
                    c.whileOpen(queue);
                d->accept();
            });
            script.readMessage(&messages);
            w->PrintBatch->click();
        }
        watch.stop();
        // A job the queue took before it stopped waits there and prints once it runs again:
        // it counts as printed.
        if (c.stopAfterJobs > 0) {
            EXPECT_TRUE(queue.start());
            EXPECT_TRUE(queue.waitUntilIdle()) << queue.describe();
        }
        const auto printed = queue.capturedJobs();
        EXPECT_TRUE(queue.jobs(CUPS_WHICHJOBS_ACTIVE).empty()) << queue.describe();
        if (c.stopAfterJobs > 0) {
            // The last job counted may have been stopped while it was handed over: it is
            // then cancelled and its row named.
            EXPECT_GE(printed.size(), size_t(c.stopAfterJobs - 1));
            EXPECT_LT(printed.size(), size_t(kRows));
        } else {
            EXPECT_TRUE(printed.empty()) << queue.describe();
        }
        // The labels printed are the first rows, each once.
        std::set<Texts> seen;
        for (size_t i = 0; i < printed.size(); ++i) {
            const QImage page = testing_support::rasterisePdfPage(
                printed[i].documentPath, 1, 203, testing_support::RasterMode::Mono);
            const Texts reads = testing_support::decodePanels(page, 203).left;
            EXPECT_EQ(reads, barcodesOfRow(int(i)));
            EXPECT_TRUE(seen.insert(reads).second) << "printed twice: row " << i + 1;
        }
        // One message: how many were printed and where, how many were not, the queue named
        // once with its reason.
        ASSERT_EQ(messages.size(), 1u);
        const QString& m = messages[0];
        const int notPrinted = kRows - int(printed.size());
        const QString where =
            printed.empty() ? QStringLiteral("No label was printed.")
                            : QStringLiteral("%1 labels were printed on the printer \"%2\".")
                                  .arg(printed.size())
                                  .arg(queue.name());
        EXPECT_TRUE(m.startsWith(
            where + QStringLiteral("\n\n%1 labels were not printed:").arg(notPrinted)))
            << m.toStdString();
        EXPECT_EQ(m.count(QStringLiteral("\"%1\"").arg(queue.name())), printed.empty() ? 1 : 2)
            << m.toStdString();
        EXPECT_TRUE(m.contains(QLatin1String(c.reason))) << m.toStdString();
        // The first row not printed is the one after the last label printed.
        EXPECT_TRUE(m.contains(QRegularExpression(
            QStringLiteral("\\nRows? %1\\b").arg(printed.size() + 1))))
            << m.toStdString();
    }
}

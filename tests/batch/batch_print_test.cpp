// "Print Batch": dialogs, jobs, where the labels go, the page, and the rows not printed.
#include "batch/batch_label_page.h"
#include "batch/batch_print.h"
#include "batch/batch_printing.h"
#include "batch/label_workers.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "print/print_settings.h"
#include "platform/printer.h"
#include "tests/platform/qstring_print.h"
#include "tests/support/image_page.h"
#include "tests/support/pdf_raster.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/zbar_decode.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>
#include <QRegularExpression>
#include <QTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <thread>
#include <utility>

using batch::BatchPrint;
using testing_support::PrintedPages;

namespace {

const char* kRowA = "399EGC1255,100234,40,0,V1001,PO55501,USA,1/5/2016,0,TARNEL 1008,Blue widget\n";
const char* kRowB = "1234AB12,100235,7,3,V1002,PO55502,Mexico,2/29/16,5,PELLARY 1009,Red widget\n";
const char* kRowC = "77XY3,100236,40.7,0,V1003,PO55503,Canada,12/31/2020,6,VESSMOOR 1020,Green\n";
const char* kBadRow = "399EGC1255,100234,0,0,V1,PO1,USA,1/5/2016,0,TARNEL 1008,Widget\n";

std::set<QString> decodedTexts(const QImage& image)
{
    const auto texts = testing_support::decodeCode128Texts(image);
    return {texts.begin(), texts.end()};
}

// The barcodes read on a page, each panel on its own: a label counts only when both
// panels carry both barcodes.
std::set<QString> decoded(const QImage& page)
{
    const int half = page.width() * 214 / 432;
    const std::set<QString> left = decodedTexts(page.copy(0, 0, half, page.height()));
    const std::set<QString> right = decodedTexts(page.copy(half, 0, page.width() - half, page.height()));
    if (left != right)
        return {QStringLiteral("panels differ")};
    return left;
}

// The page as a black-and-white printer prints it: every dot black or white.
QImage blackAndWhite(const QImage& page)
{
    QImage bw = page.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < bw.height(); ++y) {
        uchar* line = bw.scanLine(y);
        for (int x = 0; x < bw.width(); ++x)
            line[x] = line[x] < 128 ? 0 : 255;
    }
    return bw;
}

// Labels of varied stock numbers (11 and 8 characters, a blank padded in) and quantities.
struct VariedRow {
    const char* sku;
    const char* qty;
    const char* usStockNum;
    const char* wq;
};
const VariedRow kVaried[] = {
    {"399EGC1255", "40", "0399EGC1255", "Q0040C"},  {"123XYZ4567", "8901", "0123XYZ4567", "Q8901C"},
    {"9876ABC5432", "1", "9876ABC5432", "Q0001C"},  {"1111DEF2222", "500", "1111DEF2222", "Q0500C"},
    {"5555UVW", "1234", "5555UVW5UVW", "Q1234C"},   {"7QRS8080", "777", "0007QRS8080", "Q0777C"},
    {"4242LMN1357", "999", "4242LMN1357", "Q0999C"}, {"HJK9999", "10", "0000HJK9999", "Q0010C"},
    {"12ab3", "9999", "0012AB 0003", "Q9999C"},     {"4321", "60", "00004321", "Q0060C"},
};

QByteArray variedRows()
{
    QByteArray rows;
    for (const VariedRow& r : kVaried)
        rows += QByteArray(r.sku) + ",1," + r.qty + ",0,V,P,M,1/5/2016,0,TARNEL 1008,d\n";
    return rows;
}

std::set<QString> expectedBarcodes(const VariedRow& r)
{
    return {QString::fromLatin1(r.usStockNum), QString::fromLatin1(r.wq)};
}

class BatchPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::setClock([] { return QDateTime(QDate(2024, 6, 1), QTime(12, 0)); });
        Module1::gPrintSettings.clear();
        Module1::g_PageSetup.reset();
        Module1::FirstPrint = false;
        dialogs.pageFactory = testing_support::imagePages(pages, 200);
        w = BatchPrint::open({});
    }
    void TearDown() override
    {
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        plat::setClock({});
        Module1::gPrintSettings.clear();
        Module1::g_PageSetup.reset();
    }

    // Imports the rows and calculates them.
    void load(const QByteArray& rows, bool calculate = true)
    {
        const QString path = dir.filePath(QStringLiteral("rows.csv"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(rows);
        f.close();
        w->CheckBox1->setChecked(false);
        dialogs.chooseFile(path);
        w->ReadCSV1->click();
        if (calculate)
            w->CalculateBatch->click();
        dialogs.shown.clear();
    }

    void printBatch()
    {
        w->PrintBatch->setEnabled(true);
        w->PrintBatch->click();
    }

    QTemporaryDir dir;
    testing_support::ScriptedDialogs dialogs;
    PrintedPages pages;
    BatchPrint* w = nullptr;
};

}  // namespace

TEST_F(BatchPrintTest, ThreeRowsOnePageSetupOnePrintDialogThreeJobs)
{
    load(QByteArray(kRowA) + kRowB + kRowC);
    dialogs.confirm();  // page setup
    dialogs.confirm();  // print dialog of row 0
    printBatch();
    EXPECT_EQ(dialogs.kinds(), (std::vector<QString>{"pageSetup", "printDialog", "openPrinter",
                                                     "openPrinter"}));
    EXPECT_FALSE(Module1::gPrintSettings.isEmpty());
    ASSERT_EQ(pages.images.size(), 3u);
    if (qEnvironmentVariableIsSet("OX_SAVE_SHOTS"))
        pages.images[0].save(QStringLiteral("/tmp/batch_label.png"));
    // Each page carries its own row's barcodes, both read by a scanner.
    EXPECT_EQ(decoded(pages.images[0]), (std::set<QString>{"0399EGC1255", "Q0040C"}));
    EXPECT_EQ(decoded(pages.images[1]), (std::set<QString>{"1234AB 0012", "Q0007C"}));
    EXPECT_EQ(decoded(pages.images[2]), (std::set<QString>{"0077XY 0003", "Q0040C"}));
    EXPECT_FALSE(Module1::FirstPrint);
    // The batch touches no cell.
    EXPECT_EQ(w->list().cell(2, 11), QStringLiteral("OK"));

    // A second run asks for no page setup, and again for the print dialog at row 0.
    dialogs.shown.clear();
    dialogs.confirm();
    printBatch();
    EXPECT_EQ(dialogs.kinds(), (std::vector<QString>{"printDialog", "openPrinter", "openPrinter"}));
    EXPECT_EQ(pages.images.size(), 6u);
}

// A thermal label printer at 203 dpi: the squeezed barcodes still scan once rounded to
// its dots, on both panels.
TEST_F(BatchPrintTest, BarcodesScanOnABlackAndWhite203DpiPrinter)
{
    dialogs.pageFactory = testing_support::imagePages(pages, 203);
    load(variedRows());
    dialogs.confirm();
    dialogs.confirm();
    printBatch();
    ASSERT_EQ(pages.images.size(), std::size(kVaried));
    for (std::size_t i = 0; i < std::size(kVaried); ++i)
        EXPECT_EQ(decoded(blackAndWhite(pages.images[i])), expectedBarcodes(kVaried[i]))
            << kVaried[i].sku;
}

// The same labels through the real print path, one PDF file a label, read back as poppler
// prints them on a 203 dpi black-and-white printer and on a 300 dpi grey one: every
// barcode on both panels scans as its row's values.
TEST_F(BatchPrintTest, BarcodesPrintedToPdfFilesScanAt203DpiBlackAndWhiteAnd300DpiGrey)
{
    using testing_support::RasterMode;
    if (!testing_support::popplerAvailable())
        GTEST_SKIP() << "pdfinfo and pdftoppm (poppler-utils) are not installed";
    load(variedRows());
    dialogs.pageFactory = [&](plat::PrinterSetup& s) {
        s.outputFileName = dir.filePath(QStringLiteral("labels.pdf"));
        QString error;
        auto page = plat::openPrinterPage(s, &error);
        EXPECT_TRUE(page) << error.toStdString();
        return page;
    };
    dialogs.confirm();
    dialogs.confirm();
    printBatch();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("10 labels were printed")))
        << dialogs.messages()[0].toStdString();
    std::vector<QString> files{dir.filePath(QStringLiteral("labels.pdf"))};
    for (int n = 2; n <= int(std::size(kVaried)); ++n)
        files.push_back(dir.filePath(QStringLiteral("labels-%1.pdf").arg(n)));
    // The barcodes went into the files as filled rectangles, not as images to resample.
    for (const QString& name : files) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_FALSE(f.readAll().contains("/Subtype /Image")) << name.toStdString();
    }

    const struct {
        int dpi;
        RasterMode mode;
    } printers[] = {{203, RasterMode::Mono}, {300, RasterMode::Gray}};
    for (const auto& printer : printers) {
        int read = 0;
        for (std::size_t i = 0; i < files.size(); ++i) {
            SCOPED_TRACE(files[i].toStdString() + " at " + std::to_string(printer.dpi) + " dpi");
            QString error;
            const testing_support::PdfInfo info = testing_support::pdfInfo(files[i], &error);
            ASSERT_EQ(info.pages, 1) << error.toStdString();
            ASSERT_EQ(info.pageSizes[0], QSizeF(432, 288));
            const QImage page =
                testing_support::rasterisePdfPage(files[i], 1, printer.dpi, printer.mode, &error);
            ASSERT_FALSE(page.isNull()) << error.toStdString();
            const std::set<QString> want = expectedBarcodes(kVaried[i]);
            const testing_support::PanelReads reads = testing_support::decodePanels(page, printer.dpi);
            for (const auto* panel : {&reads.left, &reads.right}) {
                EXPECT_EQ(std::set<QString>(panel->begin(), panel->end()), want);
                read += int(std::count_if(panel->begin(), panel->end(),
                                          [&](const QString& t) { return want.count(t) > 0; }));
            }
        }
        EXPECT_EQ(read, int(4 * files.size())) << "barcodes read at " << printer.dpi << " dpi";
    }
}

// Rows before the first label printed, skipped or unprintable, leave the print dialog to
// that label; the later labels go straight to its printer.
TEST_F(BatchPrintTest, TheDialogComesWithTheFirstLabelPrinted)
{
    const struct {
        const char* what;
        QByteArray rows;
        std::function<void(batch::BatchListModel&)> afterCalculate;
        bool rowsNamed;  // the rows that could not be printed are named in a message
    } cases[] = {
        {"rows skipped", QByteArray(kBadRow) + kBadRow + kRowA + kBadRow + kRowB, nullptr, false},
        {"a barcode that cannot be encoded",
         QByteArray("399\u20acGC1255,1,40,0,V,P,M,1/5/2016,0,TARNEL 1008,x\n") + kRowA + kRowB,
         nullptr, true},
        {"a row edited after Calculate", QByteArray(kRowC) + kRowA + kRowB,
         [](batch::BatchListModel& m) { m.setCell(0, 2, QStringLiteral("0")); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pages = {};
        dialogs.pageFactory = testing_support::imagePages(pages, 200);
        Module1::gPrintSettings = plat::PrinterSetup().setupString();
        load(c.rows);
        if (c.afterCalculate)
            c.afterCalculate(w->list());
        dialogs.confirm();
        printBatch();
        std::vector<QString> kinds{"printDialog", "openPrinter"};
        if (c.rowsNamed)
            kinds.push_back("messageDialog");
        EXPECT_EQ(dialogs.kinds(), kinds);
        ASSERT_EQ(pages.images.size(), 2u);
        EXPECT_EQ(decoded(pages.images[0]), (std::set<QString>{"0399EGC1255", "Q0040C"}));
        EXPECT_EQ(decoded(pages.images[1]), (std::set<QString>{"1234AB 0012", "Q0007C"}));
        EXPECT_FALSE(Module1::FirstPrint);
        EXPECT_TRUE(dialogs.answers.empty());
    }
}

TEST_F(BatchPrintTest, RowsNotYetCalculatedPrintNothingAndSaySo)
{
    // Rows not yet calculated (empty status) print nothing, and an empty date does no harm;
    // the user is told that nothing was printed rather than left to think it was.
    Module1::gPrintSettings = plat::PrinterSetup().setupString();
    load(QByteArray("399EGC1255,1,40,0,V,P,M,,0,TARNEL 1008\n") + kRowA, false);
    printBatch();
    EXPECT_EQ(dialogs.kinds(), std::vector<QString>{"messageDialog"});
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("No label was printed")));
    EXPECT_EQ(pages.opened, 0);
}

// Cancel in the run's print dialog ends the run: no label of it is printed, neither through
// the dialog nor straight to the printer, and nothing is said, as for a cancel anywhere
// else. The page setup confirmed before stays. Rows skipped before the first label that
// reaches its page leave the dialog to that label.
TEST_F(BatchPrintTest, CancelInThePrintDialogEndsTheRun)
{
    const struct {
        const char* what;
        QByteArray rows;
        std::size_t labels;
    } cases[] = {
        {"at the first row", QByteArray(kRowA) + kRowB + kRowC, 3},
        {"after a row skipped and one whose barcode cannot be encoded",
         QByteArray(kBadRow) + "399\u20acGC1255,1,40,0,V,P,M,1/5/2016,0,TARNEL 1008,x\n" + kRowA
             + kRowB,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Module1::gPrintSettings.clear();
        load(c.rows);
        dialogs.confirm();  // page setup
        dialogs.cancel();   // print dialog
        printBatch();
        EXPECT_EQ(dialogs.kinds(), (std::vector<QString>{"pageSetup", "printDialog"}));
        EXPECT_EQ(pages.opened, 0);
        EXPECT_FALSE(Module1::gPrintSettings.isEmpty());
        EXPECT_FALSE(Module1::FirstPrint);
        for (QPushButton* b : {w->ReadCSV1, w->ClearData1, w->CalculateBatch, w->PrintBatch,
                               w->DoneBatch})
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

        // The next run asks for the print dialog only, and prints every label.
        dialogs.shown.clear();
        dialogs.confirm();
        printBatch();
        const std::vector<QString> kinds = dialogs.kinds();
        ASSERT_GE(kinds.size(), 2u);
        EXPECT_EQ(std::vector<QString>(kinds.begin(), kinds.begin() + 2),
                  (std::vector<QString>{"printDialog", "openPrinter"}));
        EXPECT_EQ(pages.images.size(), c.labels);
        pages = {};
    }
}

TEST_F(BatchPrintTest, NothingToPrintOrPageSetupCancelled)
{
    printBatch();
    EXPECT_EQ(dialogs.messages(), std::vector<QString>{QStringLiteral("No labels in list to print!")});
    EXPECT_EQ(dialogs.kinds(), std::vector<QString>{QStringLiteral("msgBox")});

    load(QByteArray(kRowA));
    dialogs.cancel();
    printBatch();
    EXPECT_EQ(dialogs.kinds(), std::vector<QString>{QStringLiteral("pageSetup")});
    EXPECT_EQ(pages.opened, 0);
    EXPECT_TRUE(Module1::gPrintSettings.isEmpty());
    EXPECT_FALSE(Module1::FirstPrint);
}

TEST_F(BatchPrintTest, RowsThatCannotBePrintedCorrectlyAreNamedNotPrinted)
{
    // Row 1 is edited after the calculation; row 2's stock number has a character that
    // Code 128 cannot carry; row 3 meets a printer that cannot be opened.
    load(QByteArray(kRowA) + kRowB + "399\u20acGC1255,1,40,0,V,P,M,1/5/2016,0,TARNEL 1008,x\n" + kRowC);
    ASSERT_EQ(w->list().cell(2, 11), QStringLiteral("OK"));
    w->list().setCell(1, 2, QStringLiteral("10000"));
    auto images = testing_support::imagePages(pages, 200);
    int opened = 0;
    dialogs.pageFactory = [&](plat::PrinterSetup& s) -> std::unique_ptr<plat::PageGraphics> {
        return ++opened == 2 ? nullptr : images(s);
    };
    dialogs.confirm();
    dialogs.confirm();
    printBatch();
    ASSERT_EQ(pages.images.size(), 1u);
    EXPECT_EQ(decoded(pages.images[0]), (std::set<QString>{"0399EGC1255", "Q0040C"}));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const QString message = dialogs.messages().back();
    const QStringList parts = message.split(QStringLiteral("\n\n"));
    ASSERT_EQ(parts.size(), 2) << message.toStdString();
    EXPECT_EQ(parts[0], QStringLiteral("1 label was printed on the default printer."));
    const QStringList lines = parts[1].split(u'\n');
    ASSERT_EQ(lines.size(), 4) << message.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("3 labels were not printed:"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Row 2 (US SKU \"1234AB12\"): its cells no longer pass"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("Err-WS Qty")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Row 3 ("))) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("barcode"))) << lines[2].toStdString();
    EXPECT_EQ(lines[3], QStringLiteral("Row 4 (US SKU \"77XY3\"): the printer could not be opened."));
    for (const QString& line : lines.mid(1))
        EXPECT_TRUE(line.endsWith(u'.') && !line.endsWith(QStringLiteral(".."))) << line.toStdString();
}

TEST_F(BatchPrintTest, StoredPageSetupStringIsUsedWhenNoBatchPageSetupWasConfirmed)
{
    plat::PrinterSetup chosen;
    chosen.printerName = QStringLiteral("Dock printer 3");
    Module1::gPrintSettings = chosen.setupString();
    load(QByteArray(kRowA) + kRowB);
    dialogs.confirm();
    printBatch();
    EXPECT_EQ(dialogs.kinds(), (std::vector<QString>{"printDialog", "openPrinter"}));
    ASSERT_EQ(pages.setupStrings.size(), 2u);
    EXPECT_EQ(pages.setupStrings[0], chosen.setupString());
    EXPECT_EQ(pages.setupStrings[1], chosen.setupString());
}

TEST_F(BatchPrintTest, LaterLabelsFollowTheFirstLabelsPrinterOrFile)
{
    // One after another, so that every label's page comes through the dialogs stand-in.
    w->setFileRunMode(BatchPrint::FileRunMode::Serial);
    load(QByteArray(kRowA) + kRowB + kRowC);
    std::vector<QString> targets;
    auto images = testing_support::imagePages(pages, 72);
    dialogs.pageFactory = [&](plat::PrinterSetup& s) {
        if (targets.empty()) {  // the print dialog: the user picks a file
            s.outputFileName = dir.filePath(QStringLiteral("labels.pdf"));
            s.printerName = QStringLiteral("Chosen printer");
        }
        targets.push_back(s.printerName + QLatin1Char('|') + s.outputFileName);
        return images(s);
    };
    dialogs.confirm();
    dialogs.confirm();
    printBatch();
    const QString p = QStringLiteral("Chosen printer|") + dir.path() + QLatin1Char('/');
    EXPECT_EQ(targets, (std::vector<QString>{p + "labels.pdf", p + "labels-2.pdf", p + "labels-3.pdf"}));

    // The next run starts again from the page setup: the choice of the dialog was the run's.
    targets.clear();
    load(QByteArray(kBadRow) + kRowA);
    targets.push_back(QStringLiteral("-"));
    dialogs.confirm();
    printBatch();
    EXPECT_EQ(targets, (std::vector<QString>{"-", "|"}));
    EXPECT_EQ(dialogs.kinds(), std::vector<QString>{"printDialog"});
}

TEST_F(BatchPrintTest, RealPdfFilesOneJobEach)
{
    load(QByteArray(kRowA) + kRowB + kRowC);
    dialogs.pageFactory = [](plat::PrinterSetup& s) -> std::unique_ptr<plat::PageGraphics> {
        QString error;
        return plat::openPrinterPage(s, &error);
    };
    dialogs.onPageSetupConfirmed = [this](plat::PrinterSetup& s) {
        s.outputFileName = dir.filePath(QStringLiteral("batch.pdf"));
    };
    dialogs.confirm();
    dialogs.confirm();
    printBatch();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0],
              QStringLiteral("3 labels were printed to PDF files, one file each, in the folder "
                             "\"%1\": from \"batch.pdf\" to \"batch-3.pdf\".")
                  .arg(QFileInfo(dir.path()).absoluteFilePath()));
    EXPECT_EQ(dialogs.shown.back().icon, 0);
    for (const char* name : {"batch.pdf", "batch-2.pdf", "batch-3.pdf"}) {
        QFile f(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        EXPECT_TRUE(f.read(5) == "%PDF-") << name;
    }
}

TEST_F(BatchPrintTest, LabelPageLayout)
{
    load(QByteArray(kRowC));
    dialogs.confirm();
    dialogs.confirm();
    printBatch();
    ASSERT_EQ(pages.images.size(), 1u);
    const auto& ops = pages.ops;
    ASSERT_FALSE(ops.empty());
    // The frame first, then seven thin rules and the thick one.
    EXPECT_EQ(ops[0].kind, plat::DrawOp::Rect);
    EXPECT_EQ(ops[0].rect, QRect(0, 0, 432, 288));
    int lines = 0;
    for (const auto& op : ops)
        lines += op.kind == plat::DrawOp::Line;
    EXPECT_EQ(lines, 8);
    // Texts: Helvetica; the quantity as typed, last 4 of "000" + "40.7", in size 22.
    int qtyTexts = 0;
    for (const auto& op : ops) {
        if (op.kind != plat::DrawOp::Text)
            continue;
        EXPECT_EQ(op.font, QStringLiteral("Helvetica"));
        if (op.text == QStringLiteral("40.7")) {
            ++qtyTexts;
            EXPECT_EQ(op.size, 22.0f);
            EXPECT_TRUE(op.rect.topLeft() == QPoint(150, 72) || op.rect.topLeft() == QPoint(224, 72));
        }
        if (op.text == QStringLiteral("0077XY 0003")) {
            EXPECT_TRUE(op.bold);
        }
    }
    EXPECT_EQ(qtyTexts, 2);
    // Four barcodes: each at its x, squeezed to 60 per cent, centred, on the page and
    // clear of the texts beside it.
    std::vector<plat::DrawOp> pictures;
    std::copy_if(ops.begin(), ops.end(), std::back_inserter(pictures),
                 [](const plat::DrawOp& op) { return op.kind == plat::DrawOp::Picture; });
    ASSERT_EQ(pictures.size(), 4u);
    const int xs[] = {76, 355, 4, 284};
    const int ends[] = {150, 432, 76, 355};
    for (int i = 0; i < 4; ++i) {
        const QRect r = pictures[i].rect;
        EXPECT_EQ(r.x(), xs[i]);
        EXPECT_LT(r.x() + r.width(), ends[i]) << i;
        EXPECT_EQ(r.width(), pictures[i].pictureSize.width());
        EXPECT_EQ(r.height(), int(pictures[i].pictureSize.height() * 0.6));
        EXPECT_EQ(r.y(), (288 - r.height()) / 2);
        EXPECT_EQ(pictures[i].source, QRect(QPoint(0, 0), pictures[i].pictureSize));
    }
}

TEST(BatchLabelPage, TurnedBarcodePlacing)
{
    // 201 high is drawn 120 high at y 84; 205 high 123 high at y 82.
    for (auto [h, drawn, y] : {std::tuple{201, 120, 84}, std::tuple{205, 123, 82}}) {
        QImage turned(54, h, QImage::Format_RGB32);
        turned.fill(Qt::white);
        QImage page(432, 288, QImage::Format_RGB32);
        QPainter painter(&page);
        std::vector<plat::DrawOp> ops;
        plat::Graphics g(painter, 432, 288);
        g.setRecorder(&ops);
        batch::drawTurnedBarcode(g, turned, 76, 355);
        ASSERT_EQ(ops.size(), 2u);
        EXPECT_EQ(ops[0].rect, QRect(76, y, 54, drawn));
        EXPECT_EQ(ops[1].rect, QRect(355, y, 54, drawn));
    }
}

TEST(BatchLabelPage, NumberedFileNames)
{
    using T = batch::BatchRunTarget;
    EXPECT_EQ(T::numberedFileName(QStringLiteral("/a/labels.pdf"), 2), QStringLiteral("/a/labels-2.pdf"));
    EXPECT_EQ(T::numberedFileName(QStringLiteral("/a/b.c/labels"), 3), QStringLiteral("/a/b.c/labels-3"));
    EXPECT_EQ(T::numberedFileName(QStringLiteral("/a/x.tar.pdf"), 10), QStringLiteral("/a/x.tar-10.pdf"));
    EXPECT_EQ(T::numberedFileName(QStringLiteral("labels.pdf"), 2), QStringLiteral("labels-2.pdf"));
}

TEST_F(BatchPrintTest, TextsAsTheBatchPageLaysThemOut)
{
    load(QByteArray(kRowC));
    dialogs.confirm();
    dialogs.confirm();
    printBatch();
    ASSERT_EQ(pages.images.size(), 1u);
    struct Expected {
        const char* text;
        float size;
        bool bold, condense;
        int lx, ly, rx, ry;
    };
    const Expected expected[] = {
        {"SAP Material Number", 8, false, false, 20, 10, 236, 10},
        {"Material Number", 8, false, false, 20, 256, 236, 256},
        {"Whsle Qty", 6, false, false, 150, 54, 224, 54},
        {"Partial Qty", 6, false, false, 150, 82, 224, 82},
        {"Destination", 6, false, false, 150, 107, 224, 107},
        {"Date Code", 6, false, false, 150, 132, 224, 132},
        {"Vendor ID", 6, false, false, 150, 157, 224, 157},
        {"PO Number", 6, false, false, 150, 182, 224, 182},
        {"Made In", 6, false, false, 150, 207, 224, 207},
        {"0", 12, false, true, 150, 97, 224, 97},
        {"1020", 12, false, true, 150, 122, 224, 122},
        {"OB0366", 12, false, true, 150, 147, 224, 147},
        {"V1003", 12, false, true, 150, 172, 224, 172},
        {"Canada", 12, false, true, 150, 222, 224, 222},
        {"PO55503", 11, false, true, 150, 197, 224, 197},
        {"Green", 9, false, true, 20, 41, 236, 41},
        {"40.7", 22, false, true, 150, 72, 224, 72},
        {"100236", 22, true, true, 20, 30, 236, 30},
        {"0077XY 0003", 22, true, true, 20, 280, 236, 280},
    };
    std::vector<plat::DrawOp> texts;
    std::copy_if(pages.ops.begin(), pages.ops.end(), std::back_inserter(texts),
                 [](const plat::DrawOp& op) { return op.kind == plat::DrawOp::Text; });
    ASSERT_EQ(texts.size(), 2 * std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(e.text);
        for (int side = 0; side < 2; ++side) {
            const plat::DrawOp& op = texts[2 * i + side];
            EXPECT_EQ(op.text, QString::fromLatin1(e.text));
            EXPECT_EQ(op.size, e.size);
            EXPECT_EQ(op.bold, e.bold);
            EXPECT_EQ(op.condense, e.condense);
            EXPECT_EQ(op.rect.topLeft(), side == 0 ? QPoint(e.lx, e.ly) : QPoint(e.rx, e.ry));
        }
    }
}

// Copies, collation, sides and the queue's options chosen in the print dialog go with
// every label of the run, not only the first; the next run starts from the page setup.
TEST_F(BatchPrintTest, TheDialogsJobOptionsGoWithEveryLabel)
{
    plat::JobOptions chosen;
    chosen.copies = 3;
    chosen.collate = true;
    chosen.sides = plat::JobOptions::Sides::LongEdge;
    chosen.grayscale = false;
    chosen.queueOptions = QStringList{QStringLiteral("media-type"), QStringLiteral("labels")};
    std::vector<plat::JobOptions> jobs;
    auto images = testing_support::imagePages(pages, 72);
    bool dialog = true;
    dialogs.pageFactory = [&](plat::PrinterSetup& s) {
        if (std::exchange(dialog, false))
            s.job = chosen;
        jobs.push_back(s.job);
        return images(s);
    };
    load(QByteArray(kRowA) + kRowB + kBadRow + kRowC);
    dialogs.confirm();
    dialogs.confirm();
    printBatch();
    EXPECT_EQ(dialogs.kinds(), (std::vector<QString>{"pageSetup", "printDialog", "openPrinter",
                                                     "openPrinter"}));
    ASSERT_EQ(jobs.size(), 3u);
    for (const plat::JobOptions& j : jobs)
        EXPECT_EQ(j, chosen);

    jobs.clear();
    dialog = false;
    dialogs.confirm();
    printBatch();
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(jobs[0], plat::JobOptions());
}

// A printer that cannot be opened, or whose queue refuses the jobs, is named once, with
// the rows it kept from printing; every line ends with one full stop.
TEST_F(BatchPrintTest, APrinterThatCannotBeOpenedIsNamedOnce)
{
    load(QByteArray(kRowA) + kRowB + "399\u20acGC1255,1,40,0,V,P,M,1/5/2016,0,TARNEL 1008,x\n"
         + kBadRow + kRowC);
    auto images = testing_support::imagePages(pages, 72);
    bool first = true;
    dialogs.pageFactory = [&](plat::PrinterSetup& s) -> std::unique_ptr<plat::PageGraphics> {
        return std::exchange(first, false) ? images(s) : nullptr;
    };
    dialogs.pageError = QStringLiteral("Cannot print: the printer \"Dock 3\" is stopped.");
    dialogs.confirm();
    dialogs.confirm();
    printBatch();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const QStringList parts = dialogs.messages()[0].split(QStringLiteral("\n\n"));
    ASSERT_EQ(parts.size(), 2) << dialogs.messages()[0].toStdString();
    EXPECT_EQ(parts[0], QStringLiteral("1 label was printed on the default printer."));
    const QStringList lines = parts[1].split(u'\n');
    ASSERT_EQ(lines.size(), 3) << dialogs.messages()[0].toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("3 labels were not printed:"));
    EXPECT_EQ(lines[1], QStringLiteral("Rows 2 and 5 (US SKU \"1234AB12\", \"77XY3\"): Cannot print: "
                                       "the printer \"Dock 3\" is stopped."));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Row 3 (US SKU \"399\u20acGC1255\"): its barcode")))
        << lines[2].toStdString();
    EXPECT_TRUE(lines[2].endsWith(u'.') && !lines[2].endsWith(QStringLiteral("..")));
}

TEST(BatchNotPrintedMessage, ReasonsOnceWithTheirRows)
{
    using batch::NotPrintedRow;
    const QString stopped = QStringLiteral("Cannot print: the printer \"P\" is stopped.");
    // Many rows of one printer: its reason once, the first 20 rows named, the rest counted.
    std::vector<NotPrintedRow> rows;
    for (int i = 0; i < 25; ++i)
        rows.push_back({i, QStringLiteral("S%1").arg(i), stopped, true});
    QStringList lines = batch::notPrintedMessage(rows).split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Rows 1, 2, 3,"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral(", 20 and 5 more (US SKU \"S0\", \"S1\"")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("\"S19\"): ") + stopped)) << lines[1].toStdString();

    // The same words from rows of their own are not merged; a reason without a full stop
    // gets one; lines beyond 20 are counted.
    rows.clear();
    for (int i = 0; i < 22; ++i)
        rows.push_back({i, QStringLiteral("S"), QStringLiteral("its barcode could not be made"), false});
    lines = batch::notPrintedMessage(rows).split(u'\n');
    ASSERT_EQ(lines.size(), 22);
    EXPECT_EQ(lines[1], QStringLiteral("Row 1 (US SKU \"S\"): its barcode could not be made."));
    EXPECT_EQ(lines[21], QStringLiteral("... and 2 more rows."));
}

// The message that closes a run: how many labels were printed and where, then the rows
// not printed (a reason that differs only in each row's own file given once, with the
// files), the rows that may have printed, and the rows not tried.
TEST(BatchClosingMessage, WhatWasPrintedWhereAndWhatWasNot)
{
    using batch::NotPrintedRow;
    using batch::RunReport;
    const QString out = QStringLiteral("/out/");
    const auto files = [&](std::initializer_list<int> numbers) {
        std::vector<QString> names;
        for (int n : numbers)
            names.push_back(n == 1 ? out + "l.pdf" : out + QStringLiteral("l-%1.pdf").arg(n));
        return names;
    };
    const auto toFiles = [&](std::initializer_list<int> numbers) {
        RunReport r;
        r.toFiles = true;
        r.files = files(numbers);
        r.printed = int(r.files.size());
        r.firstFile = out + "l.pdf";
        return r;
    };
    const auto toPrinter = [](const char* printer, int printed) {
        RunReport r;
        r.printer = QString::fromUtf8(printer);
        r.printed = printed;
        return r;
    };
    const auto unwritten = [&](int row, const char* why) {
        const QString file = out + QStringLiteral("l-%1.pdf").arg(row);
        return NotPrintedRow{row - 1, QStringLiteral("S%1").arg(row),
                             QStringLiteral("The page could not be printed on the file \"%1\": the "
                                            "file could not be written whole (%2).")
                                 .arg(file, QString::fromUtf8(why)),
                             true, file};
    };
    const QString stopped = QStringLiteral("Cannot print: the printer \"Dock 3\" is stopped.");

    struct Case {
        const char* what;
        RunReport report;
        QString message;
    };
    std::vector<Case> cases{
        {"to a printer, every label printed", toPrinter("Dock 3", 3), QString()},
        {"to files with numbers in a row", toFiles({1, 2, 3}),
         "3 labels were printed to PDF files, one file each, in the folder \"/out\": from "
         "\"l.pdf\" to \"l-3.pdf\"."},
        {"to files with numbers left out", toFiles({1, 2, 4, 8}),
         "4 labels were printed to PDF files, one file each, in the folder \"/out\": \"l.pdf\", "
         "\"l-2.pdf\", \"l-4.pdf\" and \"l-8.pdf\"."},
        {"to files, runs of numbers", toFiles({1, 2, 3, 4, 5, 7, 8, 9, 10}),
         "9 labels were printed to PDF files, one file each, in the folder \"/out\": \"l.pdf\" to "
         "\"l-5.pdf\" and \"l-7.pdf\" to \"l-10.pdf\"."},
        {"to files, more than ten runs", toFiles({1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25}),
         "13 labels were printed to PDF files, one file each, in the folder \"/out\": \"l.pdf\", "
         "\"l-3.pdf\", \"l-5.pdf\", \"l-7.pdf\", \"l-9.pdf\", \"l-11.pdf\", \"l-13.pdf\", "
         "\"l-15.pdf\", \"l-17.pdf\", \"l-19.pdf\" and 3 more."},
    };
    {
        RunReport r = toPrinter("Dock 3", 2);
        r.notPrinted = {{2, "S3", stopped, true, {}}};
        cases.push_back({"to a printer, a label not printed", r,
                         "2 labels were printed on the printer \"Dock 3\".\n\n"
                         "1 label was not printed:\nRow 3 (US SKU \"S3\"): " + stopped});
    }
    {
        RunReport r = toPrinter("", 0);
        r.notPrinted = {{0, "S1", "its barcode could not be made", false, {}}};
        cases.push_back({"to the default printer, no label printed", r,
                         "No label was printed.\n\n1 label was not printed:\n"
                         "Row 1 (US SKU \"S1\"): its barcode could not be made."});
    }
    {
        // A full disk from the second label on; the last file would have been too large.
        RunReport r = toFiles({1});
        r.notPrinted = {unwritten(2, "No space left on device"), unwritten(3, "No space left on device"),
                        unwritten(4, "No space left on device"), unwritten(5, "File too large")};
        cases.push_back(
            {"to files, the same reason apart from each row's file", r,
             "1 label was printed to the PDF file \"l.pdf\" in the folder \"/out\".\n\n"
             "4 labels were not printed:\n"
             "Rows 2, 3 and 4 (US SKU \"S2\", \"S3\", \"S4\"; files \"l-2.pdf\", \"l-3.pdf\" and "
             "\"l-4.pdf\" in the folder \"/out\"): The page could not be printed on its file: the "
             "file could not be written whole (No space left on device).\n"
             "Row 5 (US SKU \"S5\"): The page could not be printed on the file \"/out/l-5.pdf\": "
             "the file could not be written whole (File too large)."});
    }
    {
        // The folder removed part way through.
        RunReport r = toFiles({1});
        for (int row : {2, 3}) {
            const QString file = out + QStringLiteral("l-%1.pdf").arg(row);
            r.notPrinted.push_back({row - 1, QStringLiteral("S%1").arg(row),
                                    QStringLiteral("Cannot print: the file \"%1\" could not be opened.").arg(file),
                                    true, file});
        }
        cases.push_back({"to files, a reason that names the file first", r,
                         "1 label was printed to the PDF file \"l.pdf\" in the folder \"/out\".\n\n"
                         "2 labels were not printed:\n"
                         "Rows 2 and 3 (US SKU \"S2\", \"S3\"; files \"l-2.pdf\" and \"l-3.pdf\" in "
                         "the folder \"/out\"): Cannot print: its file could not be opened."});
    }
    {
        RunReport r = toPrinter("Dock 3", 1);
        r.unknown = {{1, "S2", 41}, {3, "S4", 43}};
        cases.push_back({"rows that may have printed", r,
                         "1 label was printed on the printer \"Dock 3\".\n\n"
                         "2 labels may or may not have been printed: the printer \"Dock 3\" took "
                         "their jobs, but could not be asked afterwards what became of them. Check "
                         "the printer's queue before printing them again:\n"
                         "Row 2 (US SKU \"S2\"): job 41.\nRow 4 (US SKU \"S4\"): job 43."});
    }
    {
        RunReport r = toPrinter("Dock 3", 2);
        r.unknown = {{2, "S3", 7}};
        r.stoppedAt = 2;
        r.notTried = {3, 5, 6};
        cases.push_back({"rows not tried after the printer stopped answering", r,
                         "2 labels were printed on the printer \"Dock 3\".\n\n"
                         "1 label may or may not have been printed: the printer \"Dock 3\" took its "
                         "job, but could not be asked afterwards what became of it. Check the "
                         "printer's queue before printing it again:\n"
                         "Row 3 (US SKU \"S3\"): job 7.\n\n"
                         "The printer \"Dock 3\" did not answer in time, so the run stopped at row "
                         "3: the 3 labels of rows 4 to 7 were not printed."});
        r.printer.clear();
        r.unknown.clear();
        r.notPrinted = {{2, "S3", "Cannot print: the default printer cannot be reached.", true, {}}};
        r.notTried = {9};
        cases.push_back({"one row not tried", r,
                         "2 labels were printed on the default printer.\n\n"
                         "1 label was not printed:\n"
                         "Row 3 (US SKU \"S3\"): Cannot print: the default printer cannot be "
                         "reached.\n\n"
                         "The default printer did not answer in time, so the run stopped at row "
                         "3: the label of row 10 was not printed."});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(batch::closingMessage(c.report), c.message);
    }
}

// Files already there under the numbered names are kept, their numbers skipped; only the
// print dialog's own file is replaced. One message says where the labels went and names
// the rows not printed. The same in both ways of printing a run to files.
TEST_F(BatchPrintTest, NumberedFilesNeverReplaceFilesAlreadyThere)
{
    using Mode = BatchPrint::FileRunMode;
    for (const Mode mode : {Mode::Serial, Mode::Parallel}) {
        SCOPED_TRACE(mode == Mode::Serial ? "serial" : "parallel");
        QTemporaryDir out;
        const auto earlier = [&](const char* name) {
            QFile f(out.filePath(QLatin1String(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("an earlier file");
        };
        for (const char* name : {"labels.pdf", "labels-2.pdf", "labels-4.pdf"})
            earlier(name);
        Module1::gPrintSettings = plat::PrinterSetup().setupString();
        w->setFileRunMode(mode);
        load(QByteArray(kRowA) + kRowB + kRowC + kRowA);
        w->list().setCell(1, 2, QStringLiteral("0"));  // row 2 no longer passes
        dialogs.pageFactory = [&](plat::PrinterSetup& s) {
            if (s.outputFileName.isEmpty())  // the print dialog: replacing the file is agreed
                s.outputFileName = out.filePath(QStringLiteral("labels.pdf"));
            QString error;
            return plat::openPrinterPage(s, &error);
        };
        dialogs.confirm();
        printBatch();

        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  (QStringList{"labels-2.pdf", "labels-4.pdf", "labels-5.pdf", "labels-6.pdf",
                               "labels.pdf"}));
        for (const char* name : {"labels-2.pdf", "labels-4.pdf"}) {
            QFile f(out.filePath(QLatin1String(name)));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("an earlier file")) << name;
        }
        for (const char* name : {"labels.pdf", "labels-5.pdf", "labels-6.pdf"}) {
            QFile f(out.filePath(QLatin1String(name)));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(plat::isWholePdf(f.readAll())) << name;
        }
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages()[0],
                  QStringLiteral(
                      "3 labels were printed to PDF files, one file each, in the folder \"%1\": "
                      "\"labels.pdf\", \"labels-5.pdf\" and \"labels-6.pdf\".\n"
                      "Files of 2 of the numbered names were already there: they were kept, and "
                      "their numbers skipped.\n\n"
                      "1 label was not printed:\n"
                      "Row 2 (US SKU \"1234AB12\"): its cells no longer pass \"Calculate\" (Err-WS Qty).")
                      .arg(QFileInfo(out.path()).absoluteFilePath()));
        EXPECT_EQ(dialogs.shown.back().icon, 1);
    }

    // A numbered file made after its name was chosen is kept too.
    plat::PrinterSetup setup;
    setup.outputFileName = dir.filePath(QStringLiteral("run.pdf"));
    batch::BatchRunTarget run(setup);
    const plat::PrinterSetup job = run.nextJob();
    EXPECT_EQ(job.outputFileName, dir.filePath(QStringLiteral("run-2.pdf")));
    EXPECT_FALSE(job.replaceFile);
}

// The later labels of a run to PDF files print on worker threads: the files are those of a
// run that prints them one after another, byte for byte but for the creation date, and so
// is the message; a row that fails on a worker is named like any other.
TEST_F(BatchPrintTest, AParallelRunMakesTheFilesOfASerialRun)
{
    // Qt's hash seed orders the font objects of a PDF file: fixed, so that the files depend
    // on nothing but the run.
    QHashSeed::setDeterministicGlobalSeed();
    QByteArray rows = variedRows() + kBadRow + "399\u20acGC1255,1,40,0,V,P,M,1/5/2016,0,TARNEL 1008,x\n";
    rows += variedRows();
    Module1::gPrintSettings = plat::PrinterSetup().setupString();
    using Mode = BatchPrint::FileRunMode;
    struct Run {
        QTemporaryDir out;
        QStringList files;
        QString message;
    } runs[2];
    for (int i = 0; i < 2; ++i) {
        Run& run = runs[i];
        w->setFileRunMode(i == 0 ? Mode::Serial : Mode::Parallel);
        load(rows);
        dialogs.pageFactory = [&](plat::PrinterSetup& s) {
            if (s.outputFileName.isEmpty())  // the print dialog
                s.outputFileName = run.out.filePath(QStringLiteral("labels.pdf"));
            QString error;
            return plat::openPrinterPage(s, &error);
        };
        dialogs.confirm();
        printBatch();
        run.files = QDir(run.out.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        ASSERT_EQ(dialogs.messages().size(), 1u);
        run.message = dialogs.messages()[0];
        run.message.replace(QFileInfo(run.out.path()).absoluteFilePath(), QStringLiteral("<dir>"));
    }
    EXPECT_EQ(runs[0].files.size(), 2 * std::size(kVaried));
    EXPECT_EQ(runs[1].files, runs[0].files);
    EXPECT_EQ(runs[1].message, runs[0].message);
    EXPECT_TRUE(runs[0].message.contains(QStringLiteral("\nRow 12 (US SKU \"399\u20acGC1255\"): its barcode")))
        << runs[0].message.toStdString();
    const QRegularExpression creationDate(QStringLiteral("/CreationDate \\([^)]*\\)"));
    for (const QString& name : runs[0].files) {
        QByteArray bytes[2];
        for (int i = 0; i < 2; ++i) {
            QFile f(runs[i].out.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            bytes[i] = f.readAll();
            ASSERT_TRUE(bytes[i].contains("/CreationDate")) << name.toStdString();
            bytes[i] = QString::fromLatin1(bytes[i]).replace(creationDate, QString()).toLatin1();
        }
        EXPECT_TRUE(bytes[0] == bytes[1]) << name.toStdString() << " differs";
    }
}

// A long run leaves the window's thread free to handle its events (paint, timers) while
// the labels print, to files on workers and to a printer one after another.
TEST_F(BatchPrintTest, TheWindowHandlesItsEventsDuringALongRun)
{
    QByteArray rows;
    for (int i = 0; i < 12; ++i)
        rows += variedRows();
    const int labels = 12 * int(std::size(kVaried));
    Module1::gPrintSettings = plat::PrinterSetup().setupString();
    for (const bool toFiles : {true, false}) {
        SCOPED_TRACE(toFiles ? "to files" : "to a printer");
        QTemporaryDir out;
        pages = {};
        auto images = testing_support::imagePages(pages, 200);
        int done = -1;  // labels printed when the timer fired
        const auto printedSoFar = [&] {
            return toFiles ? int(QDir(out.path()).entryList({QStringLiteral("*.pdf")}).size())
                           : int(pages.images.size());
        };
        bool timerStarted = false;
        dialogs.pageFactory = [&](plat::PrinterSetup& s) -> std::unique_ptr<plat::PageGraphics> {
            // With the first label: a timer due at once, which fires once the run lets it.
            if (!std::exchange(timerStarted, true))
                QTimer::singleShot(0, [&] { done = printedSoFar(); });
            if (!toFiles)
                return images(s);
            s.outputFileName = out.filePath(QStringLiteral("labels.pdf"));
            QString error;
            return plat::openPrinterPage(s, &error);
        };
        load(rows);
        dialogs.confirm();
        printBatch();
        EXPECT_EQ(printedSoFar(), labels);
        EXPECT_GE(done, 1);
        EXPECT_LT(done, labels);
    }
}

// One run at a time: a press of "Print Batch" that arrives while a run prints, a click from
// the program or the events of a mouse click or a key press, starts no second run, neither
// then nor once the run has ended.
TEST_F(BatchPrintTest, APressOfPrintBatchDuringARunStartsNoSecondRun)
{
    const auto post = [](QPushButton* b, QEvent* press, QEvent* release) {
        QCoreApplication::postEvent(b, press);
        QCoreApplication::postEvent(b, release);
    };
    const struct {
        const char* what;
        std::function<void(QPushButton*)> press;
    } presses[] = {
        {"a click", [](QPushButton* b) { b->click(); }},
        {"a mouse click's events",
         [&](QPushButton* b) {
             const QPointF at = QRectF(b->rect()).center(), global = b->mapToGlobal(at);
             post(b,
                  new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                  Qt::LeftButton, Qt::NoModifier),
                  new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                  Qt::NoButton, Qt::NoModifier));
         }},
        {"a space key's events",
         [&](QPushButton* b) {
             post(b, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")),
                  new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
         }},
    };
    Module1::gPrintSettings = plat::PrinterSetup().setupString();
    load(QByteArray(kRowA) + kRowB + kRowC + kRowA + kRowB);
    for (const auto& p : presses) {
        SCOPED_TRACE(p.what);
        pages = {};
        auto images = testing_support::imagePages(pages, 72);
        dialogs.pageFactory = [&](plat::PrinterSetup& s) {
            // With the first label: a press due at once, which arrives once the run lets it.
            if (pages.opened == 0)
                QTimer::singleShot(0, w, [&] { p.press(w->PrintBatch); });
            // Each label takes long enough for the window to handle its events between them.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            return images(s);
        };
        dialogs.shown.clear();
        dialogs.confirm();
        printBatch();
        // Events still waiting when the run ended are handled too.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(dialogs.kinds(), (std::vector<QString>{"printDialog", "openPrinter", "openPrinter",
                                                         "openPrinter", "openPrinter"}));
        EXPECT_EQ(pages.images.size(), 5u);
        EXPECT_TRUE(w->PrintBatch->isEnabled());
    }
}

// A page the queue took but could not be asked about afterwards is neither printed nor
// not printed: its row is named apart, with the queue's job number, and the run goes on.
TEST_F(BatchPrintTest, ALabelWhoseOutcomeIsOpenIsNamedWithItsJob)
{
    Module1::gPrintSettings = plat::PrinterSetup().setupString();
    load(QByteArray(kRowA) + kRowB + kRowC);
    auto images = testing_support::imagePages(pages, 72);
    int opened = 0;
    dialogs.pageFactory = [&](plat::PrinterSetup& s) -> std::unique_ptr<plat::PageGraphics> {
        s.printerName = QStringLiteral("Dock 3");  // as the print dialog chooses it
        if (++opened != 2)
            return images(s);
        return std::make_unique<testing_support::FailingPage>(
            432, 288, QStringLiteral("The printer \"Dock 3\" did not say whether it printed job 41."), 41);
    };
    dialogs.confirm();
    printBatch();
    EXPECT_EQ(pages.images.size(), 2u);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0],
              QStringLiteral("2 labels were printed on the printer \"Dock 3\".\n\n"
                             "1 label may or may not have been printed: the printer \"Dock 3\" "
                             "took its job, but could not be asked afterwards what became of it. "
                             "Check the printer's queue before printing it again:\n"
                             "Row 2 (US SKU \"1234AB12\"): job 41."));
    EXPECT_EQ(dialogs.shown.back().icon, 1);
}

TEST(LabelWorkers, EveryJobsOutcomeInTheOrderHandedOutThrowingJobsIncluded)
{
    constexpr int kJobs = 200;
    std::vector<int> handedOut;
    int waits = 0;
    const std::vector<batch::JobOutcome> outcomes = batch::runOnWorkers(
        4,
        [&]() -> batch::WorkerJob {
            const int n = int(handedOut.size());
            if (n == kJobs)
                return {};
            handedOut.push_back(n);
            return [n]() -> batch::JobOutcome {
                if (n % 7 == 3)
                    throw std::runtime_error("job " + std::to_string(n));
                if (n % 7 == 5)
                    throw n;
                std::this_thread::sleep_for(std::chrono::microseconds(200 * (n % 3)));
                return n % 2 ? batch::JobOutcome::done()
                             : batch::JobOutcome::failed(QString::number(n));
            };
        },
        [&] { ++waits; });
    ASSERT_EQ(outcomes.size(), std::size_t(kJobs));
    for (int n = 0; n < kJobs; ++n) {
        SCOPED_TRACE(n);
        const batch::JobOutcome& o = outcomes[std::size_t(n)];
        if (n % 7 == 3)
            EXPECT_EQ(o.reason, QStringLiteral("an error stopped it (job %1)").arg(n));
        else if (n % 7 == 5)
            EXPECT_EQ(o.reason, QStringLiteral("an error stopped it"));
        else if (n % 2)
            EXPECT_TRUE(o.printed());
        else
            EXPECT_EQ(o.reason, QString::number(n));
        EXPECT_EQ(o.printed(), n % 7 != 3 && n % 7 != 5 && n % 2 == 1);
    }
    EXPECT_GT(waits, 0);
}

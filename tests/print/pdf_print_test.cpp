// One label through the real printer path to a PDF file, read back as a scanner would; and
// printers or files that cannot be opened.
#include "platform/dialogs.h"
#include "platform/graphics.h"
#include "platform/picture.h"
#include "platform/printer.h"
#include "print/label_page.h"
#include "tests/print/print_test_util.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/tools.h"
#include "tests/support/zbar_decode.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::decodeCode128Texts;
using testing_support::ScriptedDialogs;
using Texts = std::vector<QString>;

namespace {

// Runs a tool; its standard output, or a failure that says why.
QString run(const QString& program, const QStringList& args)
{
    QByteArray out;
    QString error;
    if (!testing_support::runTool(program, args, &out, &error, 60)) {
        ADD_FAILURE() << error.toStdString();
        return {};
    }
    return QString::fromUtf8(out);
}

class PdfPrint : public print_test::FreshRun {
protected:
    void SetUp() override
    {
        FreshRun::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    QTemporaryDir dir;
};

// The tests that read the printed file back with poppler's tools; without them they are
// skipped (which fails them when CI is set).
class PdfReadBack : public PdfPrint {
protected:
    void SetUp() override
    {
        PdfPrint::SetUp();
        const QString missing = testing_support::missingTools(
            {QStringLiteral("pdfinfo"), QStringLiteral("pdftoppm"), QStringLiteral("pdftotext")});
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
    }
};

}  // namespace

TEST_F(PdfReadBack, LabelPrintedToAPdfFileScansOnBothPanels)
{
    const QString pdf = dir.filePath(QStringLiteral("label.pdf"));
    ScriptedDialogs dialogs;
    // The print dialog's choice "Print to File (PDF)", then the real printer page.
    dialogs.pageFactory = [&](plat::PrinterSetup& setup) {
        setup.outputFileName = pdf;
        QString error;
        auto page = plat::openPrinterPage(setup, &error);
        EXPECT_TRUE(page) << error.toStdString();
        return page;
    };
    dialogs.confirm();
    dialogs.confirm();
    print::printLabelCommand(print_test::sampleLabel());
    EXPECT_TRUE(dialogs.messages().empty());
    ASSERT_TRUE(QFile::exists(pdf));

    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages: +1\n"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("432 x 288 pts"))) << info.toStdString();

    const QString prefix = dir.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
         QStringLiteral("-singlefile"), pdf, prefix});
    QImage page(prefix + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.size(), QSize(1800, 1200));
    const Texts both = {QStringLiteral("0399EGC1255"), QStringLiteral("Q0040C")};
    auto sorted = [](Texts t) {
        std::sort(t.begin(), t.end());
        return t;
    };
    EXPECT_EQ(sorted(decodeCode128Texts(print_test::leftPanel(page))), both);
    EXPECT_EQ(sorted(decodeCode128Texts(print_test::rightPanel(page))), both);
    // Each barcode on its own: four reads.
    const std::pair<QRect, QString> barcodes[] = {
        {QRect(72, 50, 65, 195), both[0]}, {QRect(357, 50, 65, 195), both[0]},
        {QRect(1, 78, 65, 134), both[1]},  {QRect(287, 78, 65, 134), both[1]}};
    for (const auto& [area, text] : barcodes)
        EXPECT_EQ(decodeCode128Texts(print_test::crop(page, area)), Texts{text});

    // The barcodes went into the file as filled rectangles: no image, nothing compressed
    // lossily.
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains("/DCTDecode"));
    EXPECT_FALSE(bytes.contains("/Subtype /Image"));

    // The texts are there too (poppler reads them back from the page).
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("SAP Material Number"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("0399EGC1255"))) << text.toStdString();
}

TEST_F(PdfReadBack, InkPictureCoversOnlyWhereItHasInk)
{
    // A picture half black ink, half ground, drawn over a grey field and scaled 2 x. A clear
    // ground lets the field show through; a white one (a barcode bitmap) covers it, as it
    // does on an image. Either way the ink goes into the file as filled rectangles; a grey
    // ground is a picture like any other, kept as it is.
    struct Case {
        const char* name;
        QImage::Format format;
        QColor ground;
        int groundGrey;  // what the page shows where the picture has no ink
        bool rects;
    };
    const Case cases[] = {
        {"clear", QImage::Format_ARGB32_Premultiplied, Qt::transparent, 128, true},
        {"white", QImage::Format_RGB32, Qt::white, 255, true},
        {"white, alpha channel", QImage::Format_ARGB32, Qt::white, 255, true},
        {"grey", QImage::Format_RGB32, QColor(200, 200, 200), 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage picture(50, 50, c.format);
        picture.fill(c.ground);
        {
            plat::picture::PictureGraphics g(picture);
            g.fillRect(0, 0, 25, 50);
        }
        plat::PrinterSetup setup;
        setup.outputFileName = dir.filePath(QStringLiteral("ink.pdf"));
        {
            QString error;
            auto page = plat::openPrinterPage(setup, &error);
            ASSERT_TRUE(page) << error.toStdString();
            page->setForeColor(QColor(128, 128, 128));
            page->fillRect(0, 0, 200, 200);
            page->setForeColor(Qt::black);
            page->drawPicture(picture, 50, 50, 100, 100, 0, 0, 50, 50);
        }
        QFile file(setup.outputFileName);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().contains("/Subtype /Image"), !c.rects);
        const QString prefix = dir.filePath(QStringLiteral("ink"));
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                         setup.outputFileName, prefix});
        const QImage page(prefix + QStringLiteral(".png"));
        ASSERT_FALSE(page.isNull());
        EXPECT_EQ(qGray(page.pixel(20, 20)), 128);   // the field
        EXPECT_EQ(qGray(page.pixel(70, 100)), 0);    // ink
        if (c.rects) {  // a crisp edge at 100
            EXPECT_EQ(qGray(page.pixel(98, 100)), 0);
            EXPECT_EQ(qGray(page.pixel(101, 100)), c.groundGrey);
        }
        EXPECT_EQ(qGray(page.pixel(148, 148)), c.groundGrey);  // the ground
        EXPECT_EQ(qGray(page.pixel(151, 151)), 128);  // the field beyond the picture
    }
}

TEST_F(PdfPrint, ColouredPictureGoesIntoTheFileLossless)
{
    ScriptedDialogs dialogs;
    plat::PrinterSetup setup;
    setup.outputFileName = dir.filePath(QStringLiteral("colour.pdf"));
    QImage picture(64, 64, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            picture.setPixel(x, y, qRgba(x * 4, y * 4, 128, 255));
    {
        QString error;
        auto page = plat::openPrinterPage(setup, &error);
        ASSERT_TRUE(page) << error.toStdString();
        page->drawPicture(picture, 10, 10, 100, 100, 0, 0, 64, 64);
    }
    QFile file(setup.outputFileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains("/DCTDecode"));
    EXPECT_TRUE(bytes.contains("/Subtype /Image"));
}

TEST_F(PdfPrint, FileThatCannotBeWrittenIsReportedAndNothingPrinted)
{
    ScriptedDialogs dialogs;  // records the message the printing layer shows
    plat::QtDialogs qt;
    plat::PrinterSetup setup;
    setup.outputFileName = dir.filePath(QStringLiteral("no such folder/label.pdf"));
    EXPECT_FALSE(qt.openPrinter(setup));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("no such folder/label.pdf")))
        << dialogs.messages()[0].toStdString();
    EXPECT_FALSE(QFile::exists(setup.outputFileName));
}

TEST_F(PdfPrint, PrinterThatDoesNotExistIsReported)
{
    ScriptedDialogs dialogs;
    plat::QtDialogs qt;
    plat::PrinterSetup setup;
    setup.printerName = QStringLiteral("No Such Printer 7f3a");
    EXPECT_FALSE(qt.openPrinter(setup));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("No Such Printer 7f3a")));
}

TEST_F(PdfPrint, ReasonHandedBackInsteadOfABoxWhenTheCallerReportsIt)
{
    // A batch names every row that could not be printed in one message at its end: a
    // printer that cannot be opened must not also show a box for each row.
    ScriptedDialogs dialogs;
    plat::QtDialogs qt;
    plat::PrinterSetup setup;
    setup.printerName = QStringLiteral("No Such Printer 7f3a");
    QString error;
    EXPECT_FALSE(qt.openPrinter(setup, &error));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(error.contains(QStringLiteral("No Such Printer 7f3a"))) << error.toStdString();
}

TEST_F(PdfPrint, PageIsSentWhenReleasedAndDiscardedPageLeavesNoFile)
{
    ScriptedDialogs dialogs;
    plat::QtDialogs qt;
    plat::PrinterSetup setup;
    setup.outputFileName = dir.filePath(QStringLiteral("released.pdf"));
    {
        auto page = qt.openPrinter(setup);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->width(), 432);
        EXPECT_EQ(page->height(), 288);
        page->drawString(QStringLiteral("released"), 50, 50);
    }
    EXPECT_TRUE(QFile::exists(setup.outputFileName));
    EXPECT_TRUE(dialogs.messages().empty());

    setup.outputFileName = dir.filePath(QStringLiteral("discarded.pdf"));
    {
        auto page = qt.openPrinter(setup);
        ASSERT_TRUE(page);
        page->drawString(QStringLiteral("half a page"), 50, 50);
        page->discard();
    }
    EXPECT_FALSE(QFile::exists(setup.outputFileName));
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(PdfPrint, OnlyAWholeDocumentCountsAsWritten)
{
    plat::PrinterSetup setup;
    setup.outputFileName = dir.filePath(QStringLiteral("whole.pdf"));
    {
        QString error;
        auto page = plat::openPrinterPage(setup, &error);
        ASSERT_TRUE(page) << error.toStdString();
        page->drawString(QStringLiteral("0399EGC1255"), 50, 50);
        ASSERT_TRUE(page->finish()) << page->error().toStdString();
    }
    QFile file(setup.outputFileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    ASSERT_TRUE(plat::isWholePdf(whole));

    const qsizetype xref = whole.lastIndexOf("\nxref") + 1;
    const struct {
        const char* what;
        QByteArray bytes;
    } cut[] = {
        {"empty", QByteArray()},
        {"cut in the middle", whole.left(whole.size() / 2)},
        {"without its end-of-file mark", whole.left(whole.lastIndexOf("%%EOF"))},
        {"cut before its last byte of the mark", whole.left(whole.lastIndexOf("%%EOF") + 4)},
        {"cut in its cross-reference table", whole.left(xref + 20)},
        {"another document's trailer pointing elsewhere",
         QByteArray(whole).replace(xref, 4, "XXXX")},
        {"no header", whole.mid(1)},
    };
    for (const auto& c : cut)
        EXPECT_FALSE(plat::isWholePdf(c.bytes)) << c.what;
    EXPECT_TRUE(plat::isWholePdf(whole + "\r\n")) << "a line end after the mark is allowed";
}

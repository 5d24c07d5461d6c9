// "Page Setup...", "Print Label" and "Text Only" through Qt's own page setup and print
// dialogs, answered while they are open, printing to PDF files that are read back.
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "print/label_page.h"
#include "print/print_settings.h"
#include "tests/print/print_test_util.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/modal_script.h"
#include "tests/support/pdf_raster.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using testing_support::ModalScript;
using testing_support::pdfInfo;

namespace {

const QPageLayout kDefaultLayout = plat::PrinterSetup().pageLayout;

QPageLayout layoutOf(QPageSize::PageSizeId id, QPageLayout::Orientation o)
{
    return QPageLayout(QPageSize(id), o, QMarginsF(), QPageLayout::Point);
}

// The page size stored by the last confirmed page setup, in points as the page stands.
QSizeF storedPage()
{
    plat::PrinterSetup s;
    EXPECT_TRUE(s.setSetupString(Module1::gPrintSettings)) << Module1::gPrintSettings.toStdString();
    return s.pageLayout.fullRectPoints().size();
}

void expectPageSize(const QString& pdf, QSizeF points)
{
    const auto info = pdfInfo(pdf);
    ASSERT_EQ(info.pages, 1) << pdf.toStdString();
    EXPECT_NEAR(info.pageSizes.at(0).width(), points.width(), 0.5) << pdf.toStdString();
    EXPECT_NEAR(info.pageSizes.at(0).height(), points.height(), 0.5) << pdf.toStdString();
}

// Both barcodes on both panels of a label page, as a 203 dpi black-and-white printer prints
// them.
void expectBarcodesScan(const QString& pdf)
{
    QString error;
    const QImage page = testing_support::rasterisePdfPage(pdf, 1, 203,
                                                          testing_support::RasterMode::Mono, &error);
    ASSERT_FALSE(page.isNull()) << error.toStdString();
    const auto reads = testing_support::decodePanels(page, 203);
    const std::vector<QString> both{QStringLiteral("0399EGC1255"), QStringLiteral("Q0040C")};
    EXPECT_EQ(reads.left, both) << pdf.toStdString();
    EXPECT_EQ(reads.right, both) << pdf.toStdString();
}

class RealDialogs : public print_test::FreshRun {
protected:
    void SetUp() override
    {
        FreshRun::SetUp();
        plat::setDialogs(nullptr);  // Qt's own dialogs
        ASSERT_TRUE(dir.isValid());
    }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(RealDialogs, PageSetupOpensOnTheLabelPageAndKeepsItWhenConfirmedUnchanged)
{
    QString shownName;
    QSizeF shownSize;
    {
        ModalScript script;
        script.then(ModalScript::Kind::PageSetup, [&](QDialog* d) {
            shownName = ModalScript::panelPaperName(d);
            shownSize = ModalScript::panelPaperPoints(d);
            d->accept();
        });
        EXPECT_TRUE(print::SetupPageSetup_Action());
    }
    // Not Letter: the 4 x 6 inch paper, shown as the page stands (landscape).
    EXPECT_NE(shownName, QStringLiteral("Letter / ANSI A"));
    EXPECT_NEAR(shownSize.width(), 432, 0.5);
    EXPECT_NEAR(shownSize.height(), 288, 0.5);
    EXPECT_EQ(storedPage(), QSizeF(432, 288));
    plat::PrinterSetup stored;
    ASSERT_TRUE(stored.setSetupString(Module1::gPrintSettings));
    EXPECT_EQ(stored.pageLayout.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(stored.pageLayout.pageSize().name(), kDefaultLayout.pageSize().name());
}

TEST_F(RealDialogs, ThePageConfirmedInPageSetupIsThePagePrinted)
{
    const testing_support::PageSetupChoice cases[] = {
        testing_support::unchangedPageSetup(),
        testing_support::customPageSetup(432, 288),
        testing_support::customPageSetup(300, 200),
        {"A6 landscape",
         [](ModalScript& s) { s.choosePageSetup(layoutOf(QPageSize::A6, QPageLayout::Landscape)); },
         QPageSize(QPageSize::A6).sizePoints().transposed()},
    };
    for (const auto& c : cases) {
        for (const testing_support::PrintCommand& command : testing_support::kPrintCommands) {
            SCOPED_TRACE(c.what + ", " + command.name);
            reset();
            const QString first = file("first.pdf"), second = file("second.pdf");
            QFile::remove(first);
            QFile::remove(second);
            {
                // The first print of a run asks for the page setup, then the print dialog.
                ModalScript script;
                c.answer(script);
                script.printToFile(first);
                command.run();
            }
            expectPageSize(first, c.page);
            {
                // The next restores the stored page setup: the print dialog only.
                ModalScript script;
                script.printToFile(second);
                command.run();
            }
            expectPageSize(second, c.page);
            // The label is drawn from the page's corner: it is whole on a page as big as it.
            if (command.barcodes && c.page.width() >= 432 && c.page.height() >= 288) {
                expectBarcodesScan(first);
                expectBarcodesScan(second);
            }
        }
    }
}

TEST_F(RealDialogs, PrintDialogPropertiesKeepThePageUnlessTheUserChangesIt)
{
    // Opened and confirmed as they are: the label page.
    {
        ModalScript script;
        script.confirmPageSetup();
        script.printToFileThroughProperties(file("unchanged.pdf"), [](QDialog* d) { d->accept(); });
        print::printLabelCommand(print_test::sampleLabel());
    }
    expectPageSize(file("unchanged.pdf"), {432, 288});

    // Opened and cancelled: the label page.
    {
        ModalScript script;
        script.printToFileThroughProperties(file("cancelled.pdf"), [](QDialog* d) {
            ModalScript::setPanel(d, layoutOf(QPageSize::A5, QPageLayout::Portrait));
            d->reject();
        });
        print::printLabelCommand(print_test::sampleLabel());
    }
    expectPageSize(file("cancelled.pdf"), {432, 288});

    // A5 chosen there: that job is A5; the page setup stays, so the next job is the label.
    {
        ModalScript script;
        script.printToFileThroughProperties(file("a5.pdf"), [](QDialog* d) {
            ModalScript::setPanel(d, layoutOf(QPageSize::A5, QPageLayout::Portrait));
            d->accept();
        });
        print::printLabelCommand(print_test::sampleLabel());
    }
    expectPageSize(file("a5.pdf"), QPageSize(QPageSize::A5).sizePoints());
    {
        ModalScript script;
        script.printToFile(file("after.pdf"));
        print::printTextOnlyCommand(print_test::sampleLabel(), QDateTime::currentDateTime());
    }
    expectPageSize(file("after.pdf"), {432, 288});
}

TEST_F(RealDialogs, FileCutShortIsReportedAndTheEarlierFileKept)
{
    Module1::gPrintSettings = plat::PrinterSetup().setupString();
    for (const testing_support::PrintCommand& command : testing_support::kPrintCommands) {
        SCOPED_TRACE(command.name);
        const QString pdf = file("label.pdf");
        {
            QFile earlier(pdf);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("the earlier file");
        }
        std::vector<QString> messages;
        {
            ModalScript script;
            script.printToFile(pdf);
            script.readMessage(&messages);
            // A disk that takes only 4,000 bytes more.
            testing_support::withFileSizeLimit(4000, command.run);
        }
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].contains(pdf)) << messages[0].toStdString();
        QFile kept(pdf);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("the earlier file"));
        // Nothing else is left in the folder.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{QStringLiteral("label.pdf")});
    }
}

// "Print Batch" through Qt's own page setup and print dialogs, answered while they are open,
// printing to PDF files that are read back.
#include "batch/batch_print.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "print/print_settings.h"
#include "tests/batch/batch_window_on_rows.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/modal_script.h"
#include "tests/support/pdf_raster.h"
#include "tests/support/sample_label.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using batch::BatchPrint;
using testing_support::ModalScript;
using testing_support::pdfInfo;

namespace {

const QByteArray kRows =
    "399EGC1255,100234,40,0,V1001,PO55501,USA,1/5/2016,0,TARNEL 1008,Blue widget\n"
    "1234AB12,100235,7,3,V1002,PO55502,Mexico,2/29/16,5,PELLARY 1009,Red widget\n"
    "77XY3,100236,40.7,0,V1003,PO55503,Canada,12/31/2020,6,VESSMOOR 1020,Green\n";

class BatchRealDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        batchWindow.open(dir.path(), kRows);
        w = batchWindow.window;
    }
    static void reset() { testing_support::BatchWindowOnRows::resetPrintSettings(); }
    // The PDF files in the folder, by name.
    QStringList pdfs() const
    {
        return QDir(dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    }

    QTemporaryDir dir;
    testing_support::BatchWindowOnRows batchWindow;
    BatchPrint* w = nullptr;
};

}  // namespace

TEST_F(BatchRealDialogs, EveryLabelIsOnThePageConfirmedInPageSetup)
{
    const testing_support::PageSetupChoice cases[] = {
        testing_support::unchangedPageSetup(), testing_support::customPageSetup(300, 200)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        for (const QString& name : pdfs())
            QFile::remove(dir.filePath(name));
        std::vector<QString> messages;
        {
            ModalScript script;
            c.answer(script);
            script.printToFile(dir.filePath(QStringLiteral("labels.pdf")));
            script.readMessage(&messages);
            w->PrintBatch->click();
        }
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].startsWith(QStringLiteral("3 labels were printed to PDF files")))
            << messages[0].toStdString();
        const QStringList files = pdfs();
        ASSERT_EQ(files.size(), 3) << files.join(QLatin1Char(' ')).toStdString();
        for (const QString& name : files) {
            const auto info = pdfInfo(dir.filePath(name));
            ASSERT_EQ(info.pages, 1) << name.toStdString();
            EXPECT_NEAR(info.pageSizes.at(0).width(), c.page.width(), 0.5) << name.toStdString();
            EXPECT_NEAR(info.pageSizes.at(0).height(), c.page.height(), 0.5) << name.toStdString();
        }
    }
}

TEST_F(BatchRealDialogs, FilesCutShortAreReportedAndEarlierFilesKept)
{
    Module1::gPrintSettings = plat::PrinterSetup().setupString();
    const QString first = dir.filePath(QStringLiteral("labels.pdf"));
    for (const QString& path : {first, dir.filePath(QStringLiteral("labels-2.pdf"))}) {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier file");
    }
    std::vector<QString> messages;
    {
        ModalScript script;
        script.printToFile(first);
        script.readMessage(&messages);
        // A disk that takes only 4,000 bytes more.
        testing_support::withFileSizeLimit(4000, [&] { w->PrintBatch->click(); });
    }
    // The first row's file had an earlier file, which is kept; the reason of the numbered
    // files, which had none, once with both rows and each row's file.
    ASSERT_EQ(messages.size(), 1u);
    const QString folder = QFileInfo(dir.path()).absoluteFilePath();
    EXPECT_EQ(messages[0],
              QStringLiteral(
                  "No label was printed.\n\n3 labels were not printed:\nRow 1 (US SKU "
                  "\"399EGC1255\"): The page could not be printed on the file \"%1/labels.pdf\": "
                  "the file could not be written whole (File too large); the earlier file of "
                  "that name is kept.\nRows 2 and 3 (US SKU \"1234AB12\", \"77XY3\"; files "
                  "\"labels-3.pdf\" and \"labels-4.pdf\" in the folder \"%1\"): The page could "
                  "not be printed on its file: the file could not be written whole (File too "
                  "large).")
                  .arg(folder));
    for (const QString& name : {QStringLiteral("labels.pdf"), QStringLiteral("labels-2.pdf")}) {
        QFile kept(dir.filePath(name));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("an earlier file")) << name.toStdString();
    }
    // No file half-written, nothing left over.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
              (QStringList{QStringLiteral("labels-2.pdf"), QStringLiteral("labels.pdf"),
                           QStringLiteral("rows.csv")}));
}

// Every print, "Print Batch" included, prints on the page setup confirmed last in the run,
// wherever it was confirmed: "Page Setup...", the first "Print Label", or the page setup
// of a batch run.
TEST_F(BatchRealDialogs, EveryPrintIsOnThePageSetUpLast)
{
    using testing_support::PageSetupChoice;
    const PageSetupChoice unchanged = testing_support::unchangedPageSetup();
    const PageSetupChoice a6{
        "A6",
        [](ModalScript& s) {
            s.choosePageSetup(QPageLayout(QPageSize(QPageSize::A6), QPageLayout::Portrait,
                                          QMarginsF(), QPageLayout::Point));
        },
        QPageSize(QPageSize::A6).sizePoints()};
    const PageSetupChoice portrait{
        "the label page standing up",
        [](ModalScript& s) {
            s.choosePageSetup(QPageLayout(QPageSize(QSizeF(288, 432), QPageSize::Point, QString(),
                                                    QPageSize::ExactMatch),
                                          QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
        },
        {288, 432}};

    enum Command { PageSetup, PrintLabel, PrintBatch };
    struct Step {
        Command command;
        // The answer to the page setup dialog, when the command shows it; for a print, the
        // page it is expected on.
        std::optional<PageSetupChoice> dialog;
        QSizeF page;
    };
    const struct {
        const char* what;
        std::vector<Step> steps;
    } runs[] = {
        {"Print Batch, Page Setup..., Print Batch",
         {{PrintBatch, unchanged, unchanged.page}, {PageSetup, a6, {}}, {PrintBatch, {}, a6.page}}},
        {"Print Batch, Page Setup..., Print Batch, Print Label",
         {{PrintBatch, unchanged, unchanged.page},
          {PageSetup, portrait, {}},
          {PrintBatch, {}, portrait.page},
          {PrintLabel, {}, portrait.page}}},
        {"Print Label, Print Batch, Page Setup..., Print Batch",
         {{PrintLabel, a6, a6.page},
          {PrintBatch, {}, a6.page},
          {PageSetup, unchanged, {}},
          {PrintBatch, {}, unchanged.page}}},
        {"Page Setup..., Print Batch, Print Label",
         {{PageSetup, portrait, {}}, {PrintBatch, {}, portrait.page}, {PrintLabel, {}, portrait.page}}},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.what);
        reset();
        for (std::size_t i = 0; i < run.steps.size(); ++i) {
            const Step& step = run.steps[i];
            SCOPED_TRACE("step " + std::to_string(i + 1));
            for (const QString& name : pdfs())
                QFile::remove(dir.filePath(name));
            std::vector<QString> messages;
            {
                ModalScript script;
                if (step.dialog)
                    step.dialog->answer(script);
                if (step.command != PageSetup)
                    script.printToFile(dir.filePath(QStringLiteral("labels.pdf")));
                if (step.command == PrintBatch)
                    script.readMessage(&messages);
                switch (step.command) {
                case PageSetup: print::SetupPageSetup_Action(); break;
                case PrintLabel: print::printLabelCommand(testing_support::sampleLabel()); break;
                case PrintBatch: w->PrintBatch->click(); break;
                }
                EXPECT_TRUE(script.done());
            }
            if (step.command == PageSetup)
                continue;
            const QStringList files = pdfs();
            EXPECT_EQ(files.size(), step.command == PrintBatch ? 3 : 1);
            for (const QString& name : files) {
                const auto info = pdfInfo(dir.filePath(name));
                ASSERT_EQ(info.pages, 1) << name.toStdString();
                EXPECT_NEAR(info.pageSizes.at(0).width(), step.page.width(), 0.5) << name.toStdString();
                EXPECT_NEAR(info.pageSizes.at(0).height(), step.page.height(), 0.5) << name.toStdString();
            }
        }
    }
}

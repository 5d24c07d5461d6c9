// No file handle is kept by the CSV import, the vendor data file or the print paths, on
// their good paths and on their failures. Each operation runs once first (Qt opens some
// handles of its own on first use: fonts, the printing system), then several times more;
// the process must hold no more handles after the repeats than before them.
#include "tests/support/sample_label.h"
#include "entry/vendor_file.h"
#include "platform/printer.h"
#include "print/label_page.h"
#include "tests/hardening/hardening_support.h"
#include "tests/support/image_page.h"

#include <QDateTime>
#include <QThreadPool>

using hardening::openFileHandles;

namespace {

const QByteArray kRows =
    "399EGC1255,100234,40,0,V1,PO1,USA,1/5/2016,0,TARNEL 1008,Widget\n"
    "1234AB12,100235,7,3,V2,PO2,Mexico,2/29/16,5,PELLARY 1009,Red widget\n"
    "77XY3,100236,40.7,0,V3,PO3,Canada,12/31/2020,6,VESSMOOR 1020,Green\n";

using testing_support::sampleLabel;

// The handles held once Qt's worker threads have ended: drawing a page may hand parts of
// an image to the global thread pool, whose threads hold a handle each while they wait
// for more work.
QStringList settledHandles()
{
    QThreadPool::globalInstance()->waitForDone();
    return openFileHandles();
}

// Runs `op` once, then `times` more; the handles held after the repeats that were not
// held before them.
QStringList handlesLeftBy(const std::function<void()>& op, int times = 5)
{
    op();
    QStringList before = settledHandles();
    for (int i = 0; i < times; ++i)
        op();
    QStringList left;
    for (const QString& h : settledHandles())
        if (!before.removeOne(h))
            left << h;
    return left;
}

class Resources : public hardening::BatchWindowTest {};

}  // namespace

TEST_F(Resources, TheCsvImportKeepsNoFileOpen)
{
    hardening::writeBytes(path(QStringLiteral("rows.csv")), kRows);
    QDir().mkpath(path(QStringLiteral("folder.csv")));
    const struct {
        const char* what;
        QString file;
    } cases[] = {
        {"a good file", path(QStringLiteral("rows.csv"))},
        {"a missing file", path(QStringLiteral("missing.csv"))},
        {"a folder", path(QStringLiteral("folder.csv"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(handlesLeftBy([&] {
                      importFile(c.file);
                      w->CalculateBatch->click();
                  }),
                  QStringList());
    }
    // A file removed between the dialog and the reading.
    dialogs.afterFileChosen = [](const QString& p) { QFile::remove(p); };
    EXPECT_EQ(handlesLeftBy([&] { importBytes(kRows, false, QStringLiteral("gone.csv")); }),
              QStringList());
}

TEST_F(Resources, TheVendorFileKeepsNoFileOpen)
{
    QTemporaryDir home;
    const QString documents = home.filePath(QStringLiteral("Documents"));
    plat::setDocumentsFolder(documents);
    EXPECT_EQ(handlesLeftBy([] {
                  ASSERT_TRUE(entry::saveVendorFile({QStringLiteral("732515"), QStringLiteral("USA")}));
                  ASSERT_TRUE(entry::loadVendorFile());
              }),
              QStringList());
    // Failures: the file's name taken by a folder (neither written nor read).
    QFile::remove(QDir(documents).filePath(QStringLiteral("Viv512Vendor.txt")));
    QDir().mkpath(QDir(documents).filePath(QStringLiteral("Viv512Vendor.txt")));
    EXPECT_EQ(handlesLeftBy([] {
                  ASSERT_FALSE(entry::saveVendorFile({QStringLiteral("1"), QStringLiteral("2")}));
                  ASSERT_FALSE(entry::loadVendorFile());
              }),
              QStringList());
    plat::setDocumentsFolder(QString());
}

TEST_F(Resources, ThePrintPathsKeepNoFileOpen)
{
    importBytes(kRows);
    w->CalculateBatch->click();
    ASSERT_TRUE(w->PrintBatch->isEnabled());

    // Batch labels drawn into images.
    testing_support::PrintedPages pages;
    dialogs.pageFactory = testing_support::imagePages(pages, 100);
    EXPECT_EQ(handlesLeftBy([&] {
                  dialogs.confirm();
                  dialogs.confirm();
                  w->PrintBatch->click();
              }),
              QStringList());
    EXPECT_EQ(pages.images.size(), 18u);

    // Batch labels through the real printing code into PDF files (numbered after the first).
    int run = 0;
    dialogs.pageFactory = [&](plat::PrinterSetup& setup) {
        if (setup.outputFileName.isEmpty())
            setup.outputFileName = path(QStringLiteral("run%1.pdf").arg(run));
        QString error;
        auto page = plat::openPrinterPage(setup, &error);
        EXPECT_TRUE(page) << error.toStdString();
        return page;
    };
    EXPECT_EQ(handlesLeftBy([&] {
                  ++run;
                  Module1::g_PageSetup.reset();
                  Module1::gPrintSettings.clear();
                  dialogs.confirm();
                  dialogs.confirm();
                  w->PrintBatch->click();
              }),
              QStringList());
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("run6-3.pdf"))));

    // A PDF file that cannot be made (its folder is a file): no page, nothing kept open.
    hardening::writeBytes(path(QStringLiteral("not-a-folder")), "x");
    dialogs.pageFactory = [&](plat::PrinterSetup& setup) {
        setup.outputFileName = path(QStringLiteral("not-a-folder/label.pdf"));
        QString error;
        return plat::openPrinterPage(setup, &error);
    };
    EXPECT_EQ(handlesLeftBy([&] {
                  Module1::g_PageSetup.reset();
                  dialogs.confirm();
                  dialogs.confirm();
                  w->PrintBatch->click();
              }),
              QStringList());

    // The main window's label page and text-only page into PDF files.
    dialogs.pageFactory = [&](plat::PrinterSetup& setup) {
        setup.outputFileName = path(QStringLiteral("label.pdf"));
        QString error;
        return plat::openPrinterPage(setup, &error);
    };
    EXPECT_EQ(handlesLeftBy([&] {
                  Module1::gPrintSettings.clear();
                  dialogs.confirm();
                  dialogs.confirm();
                  print::printLabelCommand(sampleLabel());
                  dialogs.confirm();
                  print::printTextOnlyCommand(sampleLabel(), QDateTime::currentDateTime());
              }),
              QStringList());
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("label.pdf"))));
}

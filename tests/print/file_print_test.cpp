// Printing to PDF files: any name the folder takes, a file system without a rename that
// refuses to replace, the data on the disk before the file is put in its place, why a file
// could not be written, and the copies chosen in the print dialog. The program runs with
// the file system shim preloaded (tests/support/file_system_shim.h), which stages what the
// machine's own disk does not do.
#include "batch/batch_print.h"
#include "platform/graphics.h"
#include "platform/printer.h"
#include "print/label_page.h"
#include "print/print_settings.h"
#include "tests/batch/batch_window_on_rows.h"
#include "tests/print/print_test_util.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/file_system_shim.h"
#include "tests/support/modal_script.h"
#include "tests/support/pdf_raster.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

using testing_support::FileSystemShim;
using testing_support::ModalScript;
using testing_support::RasterMode;

namespace {

const QString kEarlier = QStringLiteral("; the earlier file of that name is kept");

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// The files in `folder`, hidden ones included, by name.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

bool isWholePdfFile(const QString& path) { return plat::isWholePdf(contentOf(path)); }

// Prints a page with one text on it to the file of `setup`: whether it printed, and why
// not in `error`.
bool printPage(const plat::PrinterSetup& setup, QString* error)
{
    auto page = plat::openPrinterPage(setup, error);
    if (!page)
        return false;
    page->drawString(QStringLiteral("0399EGC1255"), 50, 50);
    const bool printed = page->finish();
    *error = page->error();
    return printed;
}

QString notPrinted(const QString& file, const QString& reason)
{
    return QStringLiteral("The page could not be printed on the file \"%1\": %2.").arg(file, reason);
}

// Every page of `pdf` is the first page again.
void expectCopiesAlike(const QString& pdf, int copies)
{
    const auto info = testing_support::pdfInfo(pdf);
    ASSERT_EQ(info.pages, copies) << pdf.toStdString();
    QString error;
    const QImage first = testing_support::rasterisePdfPage(pdf, 1, 100, RasterMode::Gray, &error);
    ASSERT_FALSE(first.isNull()) << error.toStdString();
    for (int page = 2; page <= copies; ++page) {
        EXPECT_NEAR(info.pageSizes.at(page - 1).width(), info.pageSizes.at(0).width(), 0.5);
        const QImage copy = testing_support::rasterisePdfPage(pdf, page, 100, RasterMode::Gray, &error);
        EXPECT_TRUE(copy == first) << pdf.toStdString() << ": page " << page << " differs from page 1";
    }
}

class FilePrint : public print_test::FreshRun {
protected:
    void SetUp() override
    {
        FreshRun::SetUp();
        plat::setDialogs(nullptr);  // Qt's own dialogs
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("out")));
        out = dir.filePath(QStringLiteral("out"));
    }
    QString outFile(const QString& name) const { return out + QLatin1Char('/') + name; }
    // Empties the folder of the printed files.
    void clearOut() const
    {
        QDir(out).removeRecursively();
        QDir(dir.path()).mkdir(QStringLiteral("out"));
    }

    QTemporaryDir dir;
    QString out;
};

// The batch window on rows read from rows.csv, with the print settings of a run that
// already confirmed the page setup: "Print Batch" asks for the print dialog only.
class FileBatch : public FilePrint {
protected:
    void open(const QByteArray& rows)
    {
        batchWindow.open(dir.path(), rows);
        Module1::gPrintSettings = plat::PrinterSetup().setupString();
    }
    // "Print Batch" with the print dialog answered by printing `copies` to `file`, the
    // button pressed inside `around` when one is given: the message at the end of the run.
    QString printBatch(const QString& file, int copies = 1,
                       const std::function<void(std::function<void()>)>& around = {})
    {
        std::vector<QString> messages;
        {
            ModalScript script;
            script.printToFile(file, copies);
            script.readMessage(&messages);
            const auto press = [this] { batchWindow.window->PrintBatch->click(); };
            if (around)
                around(press);
            else
                press();
        }
        EXPECT_EQ(messages.size(), 1u);
        return messages.empty() ? QString() : messages.front();
    }

    testing_support::BatchWindowOnRows batchWindow;
};

const QByteArray kRowA = "399EGC1255,100234,40,0,V1001,PO55501,USA,1/5/2016,0,TARNEL 1008,Blue widget\n";
const QByteArray kRowB = "1234AB12,100235,7,3,V1002,PO55502,Mexico,2/29/16,5,PELLARY 1009,Red widget\n";
const QByteArray kRowC = "77XY3,100236,40.7,0,V1003,PO55503,Canada,12/31/2020,6,VESSMOOR 1020,Green\n";

}  // namespace

TEST_F(FilePrint, AnyNameTheFolderTakesPrints)
{
    // Names up to the 255 bytes a folder takes, counted in bytes (an "é" is two), whether a
    // file of the name may be replaced or not (the first letter tells the two apart).
    const struct {
        int bytes;
        QString rest;
    } names[] = {
        {233, QString(228, QLatin1Char('a')) + QStringLiteral(".pdf")},
        {237, QString(232, QLatin1Char('b')) + QStringLiteral(".pdf")},
        {250, QString(245, QLatin1Char('c')) + QStringLiteral(".pdf")},
        {255, QString(250, QLatin1Char('d')) + QStringLiteral(".pdf")},
        {255, QString(125, QChar(0xe9)) + QStringLiteral(".pdf")},
    };
    int printed = 0;
    for (const auto& n : names) {
        for (const bool replace : {true, false}) {
            const QString name = (replace ? QStringLiteral("r") : QStringLiteral("n")) + n.rest;
            SCOPED_TRACE(name.toStdString());
            ASSERT_EQ(name.toUtf8().size(), n.bytes);
            plat::PrinterSetup setup;
            setup.outputFileName = outFile(name);
            setup.replaceFile = replace;
            QString error;
            EXPECT_TRUE(printPage(setup, &error)) << error.toStdString();
            EXPECT_TRUE(isWholePdfFile(setup.outputFileName));
            ++printed;
        }
    }
    // Nothing but the files printed is left in the folder.
    EXPECT_EQ(filesIn(out).size(), printed) << filesIn(out).join(QLatin1Char('\n')).toStdString();

    // A name longer than the folder takes is refused with the system's reason.
    plat::PrinterSetup setup;
    setup.outputFileName = outFile(QString(252, QLatin1Char('e')) + QStringLiteral(".pdf"));
    QString error;
    EXPECT_FALSE(printPage(setup, &error));
    EXPECT_EQ(error, notPrinted(setup.outputFileName,
                                QStringLiteral("the file could not be put in its place (File name too long)")));
    EXPECT_EQ(filesIn(out).size(), printed);
}

TEST_F(FilePrint, AFileThatCannotBeOpenedSaysWhy)
{
    writeFile(dir.filePath(QStringLiteral("a file")), "not a folder");
    const struct {
        const char* folder;
        const char* reason;
    } cases[] = {
        {"no such folder", "No such file or directory"},
        {"a file", "Not a directory"},
    };
    for (const auto& c : cases) {
        plat::PrinterSetup setup;
        setup.outputFileName = dir.filePath(QString::fromLatin1(c.folder) + QStringLiteral("/label.pdf"));
        QString error;
        EXPECT_FALSE(plat::openPrinterPage(setup, &error));
        EXPECT_EQ(error, QStringLiteral("Cannot print: the file \"%1\" could not be opened (%2).")
                             .arg(setup.outputFileName, QString::fromLatin1(c.reason)));
    }
}

TEST_F(FilePrint, WhyAFileCouldNotBeWritten)
{
    struct Case {
        const char* what;
        std::function<void(FileSystemShim&)> stage;
        QString reason;
        bool replace = true;
        rlim_t sizeLimit = 0;
        std::function<void()> afterOpen = {};
    };
    const QString notWhole = QStringLiteral("the file could not be written whole (%1)");
    const QString notPlaced = QStringLiteral("the file could not be put in its place (%1)");
    const Case cases[] = {
        {"a file size limit", {}, notWhole.arg(QStringLiteral("File too large")), true, 4000},
        {"a disk with room for part of the file", [](FileSystemShim& s) { s.diskRoom(3000); },
         notWhole.arg(QStringLiteral("No space left on device"))},
        {"a full disk", [](FileSystemShim& s) { s.diskRoom(0); },
         notWhole.arg(QStringLiteral("No space left on device"))},
        {"a sync that fails", [](FileSystemShim& s) { s.fail("fsync", EIO); },
         QStringLiteral("the file could not be written to the disk (Input/output error)")},
        {"a close that fails", [](FileSystemShim& s) { s.fail("close", EIO); },
         notWhole.arg(QStringLiteral("Input/output error"))},
        {"a write that loses data and says it did not", [](FileSystemShim& s) { s.loseTail(100); },
         QStringLiteral("the file read back is not the document written")},
        {"a rename that fails", [](FileSystemShim& s) { s.fail("rename", EIO); },
         notPlaced.arg(QStringLiteral("Input/output error"))},
        {"a rename that fails on a file system without a rename that refuses to replace",
         [](FileSystemShim& s) {
             s.withoutNoReplaceRename();
             s.fail("rename", EIO);
         },
         notPlaced.arg(QStringLiteral("Input/output error")), false},
        {"the folder removed after the page was opened", {},
         notPlaced.arg(QStringLiteral("No such file or directory")), true, 0,
         [this] { QDir(out).removeRecursively(); }},
    };
    for (const Case& c : cases) {
        // An earlier file of the name, where one can be there: it is kept and said to be.
        for (const bool earlier : {false, true}) {
            if (earlier && (!c.replace || c.afterOpen))
                continue;
            SCOPED_TRACE(std::string(c.what) + (earlier ? ", an earlier file" : ""));
            clearOut();
            plat::PrinterSetup setup;
            setup.outputFileName = outFile(QStringLiteral("label.pdf"));
            setup.replaceFile = c.replace;
            if (earlier)
                writeFile(setup.outputFileName, "the earlier file");
            bool printed = true;
            QString error;
            {
                FileSystemShim shim(out);
                if (c.stage)
                    c.stage(shim);
                auto page = plat::openPrinterPage(setup, &error);
                ASSERT_TRUE(page) << error.toStdString();
                page->drawString(QStringLiteral("0399EGC1255"), 50, 50);
                if (c.afterOpen)
                    c.afterOpen();
                if (c.sizeLimit)
                    testing_support::withFileSizeLimit(c.sizeLimit, [&] { printed = page->finish(); });
                else
                    printed = page->finish();
                error = page->error();
            }
            EXPECT_FALSE(printed);
            EXPECT_EQ(error, notPrinted(setup.outputFileName, c.reason + (earlier ? kEarlier : QString())));
            // Nothing is left but the earlier file, as it was: no part of the page, no empty
            // file under the name.
            EXPECT_EQ(filesIn(out), earlier ? QStringList{QStringLiteral("label.pdf")} : QStringList{});
            if (earlier) {
                EXPECT_EQ(contentOf(setup.outputFileName), QByteArray("the earlier file"));
            }
        }
    }
}

TEST_F(FilePrint, TheDataIsOnTheDiskBeforeTheFileIsPutInPlace)
{
    // The file's own sync, then the name taken, then the folder's sync that makes the new
    // name last.
    const struct {
        const char* what;
        bool replace;
        bool noReplaceRename;
        QStringList placing;  // the calls that take the name
    } cases[] = {
        {"replacing", true, true, {QStringLiteral("rename")}},
        {"never replacing", false, true, {QStringLiteral("renameat2")}},
        {"never replacing, on a file system without a rename that refuses to replace", false, false,
         {QStringLiteral("renameat2"), QStringLiteral("link"), QStringLiteral("rename")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearOut();
        plat::PrinterSetup setup;
        setup.outputFileName = outFile(QStringLiteral("label.pdf"));
        setup.replaceFile = c.replace;
        QStringList events;
        {
            FileSystemShim shim(out);
            if (!c.noReplaceRename)
                shim.withoutNoReplaceRename();
            QString error;
            EXPECT_TRUE(printPage(setup, &error)) << error.toStdString();
            events = shim.events();
        }
        ASSERT_EQ(events.size(), c.placing.size() + 2) << events.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(events.front().startsWith(QStringLiteral("fsync ") + out + QLatin1Char('/')))
            << events.front().toStdString();
        EXPECT_NE(events.front(), QStringLiteral("fsync ") + setup.outputFileName);
        for (qsizetype i = 0; i < c.placing.size(); ++i)
            EXPECT_EQ(events[i + 1], c.placing[i] + QLatin1Char(' ') + setup.outputFileName);
        EXPECT_EQ(events.back(), QStringLiteral("fsync-folder ") + out);
        EXPECT_EQ(filesIn(out), QStringList{QStringLiteral("label.pdf")});
        EXPECT_TRUE(isWholePdfFile(setup.outputFileName));
    }
}

TEST_F(FileBatch, EveryRowPrintsOnAFileSystemWithoutARenameThatRefusesToReplace)
{
    // An exFAT stick: no rename that refuses to replace, no hard links. A numbered name
    // already taken is passed over and its file kept.
    open(kRowA + kRowB + kRowC + kRowA);
    writeFile(outFile(QStringLiteral("labels-3.pdf")), "an earlier file");
    QString message;
    {
        FileSystemShim shim(out);
        shim.withoutNoReplaceRename();
        message = printBatch(outFile(QStringLiteral("labels.pdf")));
    }
    EXPECT_TRUE(message.startsWith(QStringLiteral("4 labels were printed to PDF files")))
        << message.toStdString();
    EXPECT_EQ(filesIn(out), (QStringList{QStringLiteral("labels-2.pdf"), QStringLiteral("labels-3.pdf"),
                                         QStringLiteral("labels-4.pdf"), QStringLiteral("labels-5.pdf"),
                                         QStringLiteral("labels.pdf")}));
    for (const char* name : {"labels.pdf", "labels-2.pdf", "labels-4.pdf", "labels-5.pdf"})
        EXPECT_EQ(testing_support::pdfInfo(outFile(QString::fromLatin1(name))).pages, 1) << name;
    EXPECT_EQ(contentOf(outFile(QStringLiteral("labels-3.pdf"))), QByteArray("an earlier file"));

    // "Print Label" there, replacing the file the print dialog names.
    const QString label = outFile(QStringLiteral("labels-3.pdf"));
    {
        FileSystemShim shim(out);
        shim.withoutNoReplaceRename();
        ModalScript script;
        script.printToFile(label);
        print::printLabelCommand(print_test::sampleLabel());
    }
    EXPECT_EQ(testing_support::pdfInfo(label).pages, 1);
    EXPECT_EQ(filesIn(out).size(), 5);
}

TEST_F(FileBatch, AFileMadeUnderANumberedNameJustBeforeItIsTakenIsKept)
{
    const struct {
        const char* what;
        bool noReplaceRename;
    } cases[] = {{"this machine's file system", true},
                 {"a file system without a rename that refuses to replace", false}};
    open(kRowA + kRowB + kRowC);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearOut();
        const QString taken = outFile(QStringLiteral("labels-2.pdf"));
        QString message;
        {
            FileSystemShim shim(out);
            if (!c.noReplaceRename)
                shim.withoutNoReplaceRename();
            shim.plant(taken, "made by someone else");
            message = printBatch(outFile(QStringLiteral("labels.pdf")));
        }
        EXPECT_TRUE(message.startsWith(QStringLiteral("2 labels were printed to PDF files")))
            << message.toStdString();
        EXPECT_TRUE(message.endsWith(
            QStringLiteral("\nRow 2 (US SKU \"1234AB12\"): ")
            + notPrinted(taken, QStringLiteral("a file of that name is already there, and is kept"))))
            << message.toStdString();
        EXPECT_EQ(contentOf(taken), QByteArray("made by someone else"));
        EXPECT_EQ(filesIn(out), (QStringList{QStringLiteral("labels-2.pdf"), QStringLiteral("labels-3.pdf"),
                                             QStringLiteral("labels.pdf")}));
    }
}

TEST_F(FileBatch, RowsNotWrittenSayWhyAndSpeakOfAnEarlierFileOnlyWhereThereWasOne)
{
    open(kRowA + kRowB + kRowC);
    // The size of the first label's file, printed alone.
    printBatch(outFile(QStringLiteral("labels.pdf")));
    const qint64 firstSize = QFileInfo(outFile(QStringLiteral("labels.pdf"))).size();
    ASSERT_GT(firstSize, 4000);

    const QString notWhole = QStringLiteral("the file could not be written whole (%1)");
    const struct {
        const char* what;
        bool firstPrints;
        QString reason;
        std::function<void(std::function<void()>)> around;
    } cases[] = {
        {"a file size limit", false, notWhole.arg(QStringLiteral("File too large")),
         [](std::function<void()> press) { testing_support::withFileSizeLimit(4000, press); }},
        {"a disk that fills up after the first label", true,
         notWhole.arg(QStringLiteral("No space left on device")),
         [&](std::function<void()> press) {
             FileSystemShim shim(out);
             shim.diskRoom(firstSize + 3000);
             press();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearOut();
        // Only the first file is there from before.
        writeFile(outFile(QStringLiteral("labels.pdf")), "an earlier file");
        const QString message = printBatch(outFile(QStringLiteral("labels.pdf")), 1, c.around);
        const QStringList lines = message.split(QLatin1Char('\n'));
        // The numbered files had no earlier file: their reason once, with both rows.
        const QString rows23 =
            QStringLiteral("Rows 2 and 3 (US SKU \"1234AB12\", \"77XY3\"; files \"labels-2.pdf\" "
                           "and \"labels-3.pdf\" in the folder \"%1\"): The page could not be "
                           "printed on its file: %2.")
                .arg(QFileInfo(out).absoluteFilePath(), c.reason);
        EXPECT_TRUE(lines.contains(rows23)) << message.toStdString();
        if (c.firstPrints) {
            EXPECT_TRUE(isWholePdfFile(outFile(QStringLiteral("labels.pdf"))));
            EXPECT_EQ(filesIn(out), QStringList{QStringLiteral("labels.pdf")});
        } else {
            EXPECT_TRUE(lines.contains(QStringLiteral("Row 1 (US SKU \"399EGC1255\"): ")
                                       + notPrinted(outFile(QStringLiteral("labels.pdf")), c.reason + kEarlier)))
                << message.toStdString();
            EXPECT_EQ(contentOf(outFile(QStringLiteral("labels.pdf"))), QByteArray("an earlier file"));
            EXPECT_EQ(filesIn(out), QStringList{QStringLiteral("labels.pdf")});
        }
    }
}

TEST_F(FilePrint, CopiesChosenInThePrintDialogAreEachAPageOfTheFile)
{
    Module1::gPrintSettings = plat::PrinterSetup().setupString();
    for (const testing_support::PrintCommand& command : testing_support::kPrintCommands) {
        SCOPED_TRACE(command.name);
        const QString pdf = outFile(QStringLiteral("copies.pdf"));
        {
            ModalScript script;
            script.printToFile(pdf, 3);
            command.run();
        }
        expectCopiesAlike(pdf, 3);
        if (command.barcodes) {
            QString error;
            const QImage last = testing_support::rasterisePdfPage(pdf, 3, 203, RasterMode::Mono, &error);
            ASSERT_FALSE(last.isNull()) << error.toStdString();
            const auto reads = testing_support::decodePanels(last, 203);
            const std::vector<QString> both{QStringLiteral("0399EGC1255"), QStringLiteral("Q0040C")};
            EXPECT_EQ(reads.left, both);
            EXPECT_EQ(reads.right, both);
        }
    }
}

TEST_F(FileBatch, CopiesChosenInThePrintDialogAreInEveryFileOfTheRun)
{
    open(kRowA + kRowB + kRowC);
    const QString message = printBatch(outFile(QStringLiteral("labels.pdf")), 3);
    EXPECT_TRUE(message.startsWith(QStringLiteral("3 labels were printed to PDF files"))) << message.toStdString();
    for (const char* name : {"labels.pdf", "labels-2.pdf", "labels-3.pdf"}) {
        SCOPED_TRACE(name);
        expectCopiesAlike(outFile(QString::fromLatin1(name)), 3);
    }
}

// The vendor data file: its text, reading hand-edited files, saving whole or not at all,
// and loading when the main window opens.
#include "entry/vendor_file.h"
#include "print/print_settings.h"
#include "tests/entry/window_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/image_page.h"

namespace entry_tests {
namespace {

using entry::VendorData;

TEST(VendorFileText, HoldsTheValuesExactlyAsTheyStand)
{
    EXPECT_EQ(entry::vendorFileText({"", ""}), QByteArray("VendorID:,\nMade_In:,\n"));
    EXPECT_EQ(entry::vendorFileText({" 73 25 ", "US,MO"}),
              QByteArray("VendorID:, 73 25 \nMade_In:,US,MO\n"));
    EXPECT_EQ(entry::vendorFileText({"\xC3\xA9t\xC3\xA9", "M\xC3\xA9xico"}),
              QByteArray("VendorID:,\xC3\xA9t\xC3\xA9\nMade_In:,M\xC3\xA9xico\n"));
}

// The bytes of `text` in UTF-16, little-endian, after its byte order mark (Windows
// Notepad's "Unicode").
QByteArray utf16WithBom(const QString& text)
{
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
}

TEST(VendorFileParse, ReadsWrittenAndHandEditedFiles)
{
    const struct {
        const char* what;
        QByteArray bytes;
        VendorData expected;
    } cases[] = {
        {"as written", "VendorID:,732515\nMade_In:,US MO\n", {"732515", "US MO"}},
        {"empty values", "VendorID:,\nMade_In:,\n", {"", ""}},
        {"blanks trimmed", "VendorID:,  73 25 \nMade_In:,\tUS MO  \n", {"73 25", "US MO"}},
        {"up to a second comma", "VendorID:,7,3\nMade_In:,US,MO\n", {"7", "US"}},
        {"no line ending at the end", "VendorID:,1\nMade_In:,CA", {"1", "CA"}},
        {"one line", "VendorID:,1\n", {"1", ""}},
        {"three lines: the last wins", "VendorID:,1\nMade_In:,CA\nMade_In:,MX\n", {"1", "MX"}},
        {"labels are not examined", "x:,1\ny:,CA\n", {"1", "CA"}},
        {"empty file", "", {"", ""}},
        {"CRLF line endings", "VendorID:,732515\r\nMade_In:,US MO\r\n", {"732515", "US MO"}},
        {"CR line endings", "VendorID:,732515\rMade_In:,US MO\r", {"732515", "US MO"}},
        {"CR line endings, none at the end", "VendorID:,732515\rMade_In:,US MO", {"732515", "US MO"}},
        {"mixed line endings", "VendorID:,1\r\nMade_In:,CA\rMade_In:,MX\n", {"1", "MX"}},
        {"LF then CR: an empty line between", "VendorID:,1\n\rMade_In:,CA", {"1", "CA"}},
        {"an empty last line ended by CR", "VendorID:,1\rMade_In:,CA\r\r", {"1", ""}},
        {"byte order mark", "\xEF\xBB\xBFVendorID:,732515\nMade_In:,US MO\n", {"732515", "US MO"}},
        {"a line without a comma", "732515\nMade_In:,US MO\n", {"", "US MO"}},
        {"a last line without a comma", "VendorID:,7\nMade_In US\n", {"7", ""}},
        {"UTF-8 text", "VendorID:,\xC3\xA9\nMade_In:,M\xC3\xA9xico\n", {"\xC3\xA9", "M\xC3\xA9xico"}},
        // Decoded as the CSV import decodes: a byte that is not UTF-8 is its Latin-1 letter.
        {"Latin-1, as an editor in a Latin-1 locale writes it",
         "VendorID:,7325\xE9\r\nMade_In:,M\xE9xico\r\n", {"7325\xC3\xA9", "M\xC3\xA9xico"}},
        {"UTF-8 with one Latin-1 byte", "VendorID:,\xC3\xA9\xE9\nMade_In:,M\xC3\xA9xico\n",
         {"\xC3\xA9\xC3\xA9", "M\xC3\xA9xico"}},
        {"byte order mark, then Latin-1", "\xEF\xBB\xBFVendorID:,1\nMade_In:,M\xE9xico",
         {"1", "M\xC3\xA9xico"}},
        {"UTF-16 with its byte order mark",
         utf16WithBom(QStringLiteral("VendorID:,732515\r\nMade_In:,M\u00e9xico \u4e2d\r\n")),
         {"732515", "M\xC3\xA9xico \xE4\xB8\xAD"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const VendorData got = entry::parseVendorFile(c.bytes);
        EXPECT_EQ(got.vendorId, c.expected.vendorId);
        EXPECT_EQ(got.madeIn, c.expected.madeIn);
    }
}

using VendorFileTest = WindowTest;

TEST_F(VendorFileTest, SaveThenLoadRoundTrips)
{
    ASSERT_TRUE(entry::saveVendorFile({" V 1 ", "US,MO"}));
    EXPECT_EQ(readVendorFile(), QByteArray("VendorID:, V 1 \nMade_In:,US,MO\n"));
    // Read back trimmed, and only up to the comma.
    const auto loaded = entry::loadVendorFile();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, (VendorData{"V 1", "US"}));

    // Saving again replaces the file as a whole.
    ASSERT_TRUE(entry::saveVendorFile({"", ""}));
    EXPECT_EQ(readVendorFile(), QByteArray("VendorID:,\nMade_In:,\n"));
    EXPECT_EQ(*entry::loadVendorFile(), (VendorData{"", ""}));
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(documents).entryList(QDir::Files | QDir::Hidden),
              QStringList({"Viv512Vendor.txt"}));
}

TEST_F(VendorFileTest, AMissingDocumentsFolderIsCreated)
{
    const QString fresh = home.filePath(QStringLiteral("new/Documents"));
    plat::setDocumentsFolder(fresh);
    ASSERT_TRUE(entry::saveVendorFile({"1", "CA"}));
    QFile f(QDir(fresh).filePath(QStringLiteral("Viv512Vendor.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("VendorID:,1\nMade_In:,CA\n"));
}

TEST_F(VendorFileTest, SavingFailsWhereNoFolderCanBeMade)
{
    // A file stands where the Documents folder would have to be made.
    QFile blocker(home.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    plat::setDocumentsFolder(home.filePath(QStringLiteral("blocker/Documents")));
    EXPECT_FALSE(entry::saveVendorFile({"1", "CA"}));
    // The same when the file's own name is taken by a folder.
    plat::setDocumentsFolder(documents);
    QDir().mkpath(QDir(documents).filePath(QStringLiteral("Viv512Vendor.txt")));
    EXPECT_FALSE(entry::saveVendorFile({"1", "CA"}));
}

TEST_F(VendorFileTest, AFailedSaveLeavesTheEarlierFile)
{
    writeVendorFile("VendorID:,OLD\nMade_In:,OLD\n");
    // Writes beyond 16 bytes fail (as on a full disk); the process must not be stopped for it.
    bool saved_ok = true;
    testing_support::withFileSizeLimit(16, [&] {
        saved_ok = entry::saveVendorFile({"A-LONG-VENDOR-ID-0123456789", "CA"});
    });

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(readVendorFile(), QByteArray("VendorID:,OLD\nMade_In:,OLD\n"));
    EXPECT_EQ(QDir(documents).entryList(QDir::Files | QDir::Hidden),
              QStringList({"Viv512Vendor.txt"}));
}

TEST_F(VendorFileTest, OpenLoadsTheRememberedValues)
{
    writeVendorFile("\xEF\xBB\xBFVendorID:, 732515 \r\nMade_In:,US MO\r\n");
    MainWindow& w = open();
    EXPECT_EQ(w.VendorID->text(), QStringLiteral("732515"));
    EXPECT_EQ(w.Made_In->text(), QStringLiteral("US MO"));
    EXPECT_EQ(w.pVendorID, QStringLiteral("732515"));
    EXPECT_EQ(w.pMadeIn, QStringLiteral("US MO"));
    EXPECT_FALSE(w.Calculate->isEnabled());
    // Start Over puts them back.
    w.TestData->click();
    retype(w.VendorID, QStringLiteral("X"));
    w.StartOver->click();
    EXPECT_EQ(w.VendorID->text(), QStringLiteral("732515"));
    EXPECT_EQ(w.Made_In->text(), QStringLiteral("US MO"));
    EXPECT_TRUE(dialogs.shown.empty());
}

// A country of origin typed in a Latin-1 editor reaches the window and both panels of the
// printed label as typed.
TEST_F(VendorFileTest, ALatin1FileFillsInAndPrintsAsTyped)
{
    writeVendorFile("VendorID:,7325\xE9\r\nMade_In:,M\xE9xico\r\n");
    MainWindow& w = open();
    EXPECT_EQ(w.VendorID->text(), QStringLiteral("7325\u00e9"));
    EXPECT_EQ(w.Made_In->text(), QStringLiteral("M\u00e9xico"));

    Module1::gPrintSettings.clear();
    testing_support::PrintedPages printed;
    dialogs.pageFactory = testing_support::imagePages(printed, 72);
    w.TestData->click();
    w.Calculate->click();
    ASSERT_EQ(w.ErrMess->text(), QStringLiteral("Status: OK!"));
    dialogs.confirm();  // page setup
    dialogs.confirm();  // print
    w.PrintLabels->click();
    Module1::gPrintSettings.clear();
    ASSERT_EQ(printed.images.size(), 1u);
    std::vector<QString> texts;
    for (const auto& op : printed.ops)
        if (op.kind == plat::DrawOp::Text)
            texts.push_back(op.text);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), QStringLiteral("M\u00e9xico")), 2);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), QStringLiteral("7325\u00e9")), 2);
}

TEST_F(VendorFileTest, OpenWithoutAReadableFileLeavesTheFieldsEmpty)
{
    {
        writeVendorFile("");
        MainWindow& w = open();
        EXPECT_EQ(w.VendorID->text(), QString());
        EXPECT_EQ(w.pVendorID, QString());
        EXPECT_EQ(w.pMadeIn, QString());
    }
    {
        QFile::remove(vendorFile());
        QDir().mkpath(vendorFile());  // a folder of that name cannot be read as the file
        MainWindow& w = open();
        EXPECT_EQ(w.VendorID->text(), QString());
        EXPECT_EQ(w.Made_In->text(), QString());
    }
    {
        plat::setDocumentsFolder(home.filePath(QStringLiteral("missing")));
        MainWindow& w = open();
        EXPECT_EQ(w.VendorID->text(), QString());
        EXPECT_TRUE(dialogs.shown.empty());
    }
}

}  // namespace
}  // namespace entry_tests

// The catalogue of bad CSV input, met through the batch window as a user meets it: "Read
// CSV", "Calculate" and "Print Batch". Each case states what the user sees: a clear message
// or a clear row status, nothing lost, no crash, no hang, and never a label printed from a
// row that does not pass the batch rules.
#include "batch/batch_list_view.h"
#include "batch/calc_for_batch.h"
#include "tests/hardening/hardening_support.h"
#include "tests/support/image_page.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <sys/stat.h>

using hardening::BatchWindowTest;

namespace {

// The cells of a good row; `fields` replaces some of them, by column.
const QStringList kGood{"399EGC1255", "100234", "40",          "0",     "V1",    "PO1",
                        "USA",        "1/5/2016", "0",         "TARNEL 1008", "Widget"};

QByteArray line(const QList<std::pair<int, QString>>& fields = {})
{
    QStringList cells = kGood;
    for (const auto& [column, text] : fields)
        cells[column] = text;
    return cells.join(u',').toUtf8() + '\n';
}

const QString kNotOpened = QStringLiteral("The file could not be opened.");

class CsvCatalogue : public BatchWindowTest {
protected:
    // "Print Batch" pressed with every dialog confirmed, pages drawn into images.
    void printBatch()
    {
        dialogs.pageFactory = testing_support::imagePages(pages, 100);
        dialogs.confirm();  // page setup
        dialogs.confirm();  // print dialog of the first printed row
        w->PrintBatch->setEnabled(true);
        w->PrintBatch->click();
    }
    testing_support::PrintedPages pages;
};

}  // namespace

TEST_F(CsvCatalogue, AnEmptyFileGivesAnEmptyListAndCalculateSaysSo)
{
    importBytes(line() + line());
    ASSERT_EQ(w->list().listCount(), 2);
    importBytes(QByteArray(), false, QStringLiteral("empty.csv"));
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(w->Label1->text(), QStringLiteral("File: empty.csv"));
    EXPECT_EQ(w->list().listCount(), 0);
    EXPECT_EQ(w->NumLabels->text(), QStringLiteral("# of Labels: 0"));
    EXPECT_TRUE(w->CalculateBatch->isEnabled());
    w->CalculateBatch->click();
    EXPECT_EQ(dialogs.messages(), std::vector<QString>{"No labels in list to print!"});
    EXPECT_FALSE(w->PrintBatch->isEnabled());
}

TEST_F(CsvCatalogue, ABinaryFileGivesRowsThatAllFailAndPrintNothing)
{
    const QByteArray bytes = hardening::binaryBytes(64 * 1024);
    importBytes(bytes, false, QStringLiteral("picture.csv"));
    const int rows = w->list().listCount();
    ASSERT_GT(rows, 0);
    EXPECT_EQ(w->NumLabels->text(), QStringLiteral("# of Labels: %1").arg(rows));

    // Nothing of the file is lost: its characters (less the line endings and the blanks
    // trimmed around fields) are all in the list or in the fields past the twelfth.
    qsizetype characters = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < batch::kColumnCount; ++c)
            characters += w->list().cell(r, c).size();
    EXPECT_GT(characters, bytes.size() / 2);

    w->CalculateBatch->click();
    for (int r = 0; r < rows; ++r) {
        EXPECT_NE(w->list().cell(r, batch::kStatusColumn), QStringLiteral("OK")) << r;
        EXPECT_EQ(w->list().rowTag(r), batch::RowTag::Red) << r;
    }
    EXPECT_FALSE(w->PrintBatch->isEnabled());
    printBatch();
    EXPECT_EQ(pages.opened, 0);
}

// Files that are not UTF-8, wholly or in part: valid UTF-8 stays UTF-8, and each byte that
// is not part of a valid sequence is read as one character, its Latin-1 one, so that
// nothing is lost and the row calculates as any other.
TEST_F(CsvCatalogue, TextThatIsNotUtf8IsReadWholeAndCalculatesAsUsual)
{
    const struct {
        const char* what;
        QByteArray bytes;
        bool header;
        QString madeIn, description;
    } cases[] = {
        {"Latin-1 from a spreadsheet: heading, CRLF",
         "US SKU,SAP,Qty,Partial,Vendor,PO,Made In,Date,Loc,Rec,Description\r\n"
         "399EGC1255,100234,40,0,V1,PO1,M\xe9xico,1/5/2016,0,TARNEL 1008,Caf\xe9 cr\xe8me\r\n",
         true, QStringLiteral("M\u00e9xico"), QStringLiteral("Caf\u00e9 cr\u00e8me")},
        {"Windows-1252 punctuation: each byte kept as one (control) character",
         "399EGC1255,100234,40,0,V1,PO1,USA,1/5/2016,0,TARNEL 1008,Men\x92s \x93" "best\x94 \x96 10\x80\r\n",
         false, QStringLiteral("USA"), QStringLiteral("Men\u0092s \u0093best\u0094 \u0096 10\u0080")},
        {"the last line ends in a Latin-1 letter, no line ending",
         "399EGC1255,100234,40,0,V1,PO1,USA,1/5/2016,0,TARNEL 1008,Caf\xe9", false,
         QStringLiteral("USA"), QStringLiteral("Caf\u00e9")},
        {"the file ends inside a UTF-8 sequence",
         "399EGC1255,100234,40,0,V1,PO1,USA,1/5/2016,0,TARNEL 1008,Caf\xc3", false,
         QStringLiteral("USA"), QStringLiteral("Caf\u00c3")},
        {"UTF-8 with a stray byte: only that byte read as one character",
         "399EGC1255,100234,40,0,V1,PO1,M\xc3\xa9xico,1/5/2016,0,TARNEL 1008,A\xff" "B\n", false,
         QStringLiteral("M\u00e9xico"), QStringLiteral("A\u00ffB")},
        {"valid UTF-8 stays UTF-8",
         "399EGC1255,100234,40,0,V1,PO1,M\xc3\xa9xico,1/5/2016,0,TARNEL 1008,\xe2\x80\x9cok\xe2\x80\x9d\n",
         false, QStringLiteral("M\u00e9xico"), QStringLiteral("\u201cok\u201d")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.shown.clear();
        importBytes(c.bytes, c.header);
        ASSERT_EQ(w->list().listCount(), 1);
        EXPECT_EQ(w->list().cell(0, 6), c.madeIn);
        EXPECT_EQ(w->list().cell(0, 10), c.description);
        EXPECT_EQ(w->list().cell(0, 0), QStringLiteral("399EGC1255"));
        w->CalculateBatch->click();
        EXPECT_EQ(statuses(), QStringList{"OK"});
        EXPECT_TRUE(dialogs.messages().empty());
    }
}

// Rows with 0, 1, 11, 12, 13 and 100 fields. The twelfth field is the status, shown until
// "Calculate" replaces it; fields past the twelfth have no column, and a line that had text
// there is named in a message, so that nothing is dropped without a word.
TEST_F(CsvCatalogue, RowsWithTooFewOrTooManyFields)
{
    QByteArray hundred = line().trimmed() + ",Status";
    for (int f = 13; f <= 100; ++f)
        hundred += ",f" + QByteArray::number(f);
    const QString dropped =
        QStringLiteral("Line 1 has more than 12 fields; the fields after the twelfth were not imported.");
    const struct {
        const char* what;
        QByteArray bytes;
        int rows;
        QString statusRead, statusCalculated;
        std::vector<QString> messages;
    } cases[] = {
        {"0 fields: a blank row, removed and counted", "\n", 0, {}, {},
         {"1 blank rows were deleted from import."}},
        {"1 field", "399EGC1255\n", 1, "", "Err-WS Qty", {}},
        {"11 fields", line(), 1, "", "OK", {}},
        {"12 fields: the twelfth is the status", line().trimmed() + ",Err-Dest\n", 1, "Err-Dest",
         "OK", {}},
        {"13 fields", line().trimmed() + ",Note,Extra\n", 1, "Note", "OK", {dropped}},
        {"13 and more fields, the extra ones empty", line().trimmed() + ",, , ,\r\n", 1, "", "OK",
         {}},
        {"100 fields", hundred + '\n', 1, "Status", "OK", {dropped}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.shown.clear();
        importBytes(c.bytes);
        ASSERT_EQ(w->list().listCount(), c.rows);
        EXPECT_EQ(dialogs.messages(), c.messages);
        if (c.rows == 0)
            continue;
        EXPECT_EQ(w->list().cell(0, 0), QStringLiteral("399EGC1255"));
        EXPECT_EQ(statuses(), QStringList{c.statusRead});
        EXPECT_EQ(w->list().rowTag(0), batch::RowTag::Unset);
        w->CalculateBatch->click();
        EXPECT_EQ(statuses(), QStringList{c.statusCalculated});
    }

    // Several such lines: counted, and named by their lines in the file.
    dialogs.shown.clear();
    importBytes("heading\n" + line() + line().trimmed() + ",S,x\n" + line() + hundred + '\n', true);
    EXPECT_EQ(w->list().listCount(), 4);
    EXPECT_EQ(dialogs.messages(),
              std::vector<QString>{"2 lines have more than 12 fields (lines 3 and 5); the "
                                   "fields after the twelfth were not imported."});
}

// "Date" cells without three pieces, or with pieces that are not numbers.
TEST_F(CsvCatalogue, DateCellsThatAreNoDate)
{
    const struct {
        const char* date;
        const char* status;
    } cases[] = {
        {"/", "Err-DateYr"},    {"//", "Err-DateYr"},      {"1/5", "Err-DateYr"},
        {"a/b/c", "Err-DateYr"}, {"", "Err-DateYr"},        {"2016", "Err-DateYr"},
        {"1/5/", "Err-DateYr"},  {"/5/2016", "Err-DateMon"}, {"1//2016", "Err-DateDay"},
        {"1/5/2016/x", "OK"},    {"2016-01-05", "Err-DateYr"}, {"1/5/2016 0:00", "Err-DateYr"},
    };
    QByteArray file;
    QStringList expected;
    for (const auto& c : cases) {
        file += line({{7, QString::fromUtf8(c.date)}});
        expected << QString::fromUtf8(c.status);
    }
    importBytes(file);
    ASSERT_EQ(w->list().listCount(), int(std::size(cases)));
    w->CalculateBatch->click();
    EXPECT_EQ(statuses(), expected);
    for (int r = 0; r < w->list().listCount(); ++r)
        EXPECT_EQ(w->list().rowTag(r), expected[r] == "OK" ? batch::RowTag::Empty : batch::RowTag::Red)
            << w->list().cell(r, 7).toStdString();
    EXPECT_FALSE(w->PrintBatch->isEnabled());
}

// A "Whsle Qty" or "Prod Loc" cell that is not a plain decimal number fails its check: the
// quantity is never read from the digits at the start of a text ("40 cases", "4O"), and a
// missing or wordy production location is never taken for the first location of the list.
TEST_F(CsvCatalogue, QuantitiesAndLocationsThatAreNotNumbers)
{
    const struct {
        int column;
        const char* cell;
        const char* status;
    } cases[] = {
        {2, "abc", "Err-WS Qty"},   {2, "", "Err-WS Qty"},       {2, "40 cases", "Err-WS Qty"},
        {2, "4O", "Err-WS Qty"},    {2, "$40", "Err-WS Qty"},    {2, "1e3", "Err-WS Qty"},
        {2, "+40", "OK"},           {2, "0x10", "Err-WS Qty"},   {2, "-", "Err-WS Qty"},
        {2, "\"40\"", "Err-WS Qty"}, {2, "40.7", "OK"},          {2, "9999", "OK"},
        {2, "007", "OK"},
        {8, "", "Err-Dest"},        {8, "abc", "Err-Dest"},      {8, "Plant 3", "Err-Dest"},
        {8, "3rd", "Err-Dest"},     {8, "VD", "Err-Dest"},       {8, "-1", "Err-Dest"},
        {8, "7", "Err-Dest"},       {8, "6.9", "OK"},            {8, "0", "OK"},
        {8, "3", "OK"},             {2, "-3", "Err-WS Qty"},     {2, "4.0.0", "Err-WS Qty"},
    };
    QByteArray file;
    QStringList expected;
    for (const auto& c : cases) {
        file += line({{c.column, QString::fromUtf8(c.cell)}});
        expected << QString::fromUtf8(c.status);
    }
    // The checks keep their order: a bad SKU or quantity is named before a bad location.
    file += line({{0, "A"}, {2, "abc"}, {8, "abc"}});
    expected << "Err-US SKU";
    file += line({{2, "abc"}, {7, "13/5/2016"}, {8, "abc"}});
    expected << "Err-WS Qty";
    importBytes(file);
    w->CalculateBatch->click();
    EXPECT_EQ(statuses(), expected);

    // An edited cell with blanks around its number counts as that number.
    w->list().setCell(0, 2, QStringLiteral(" 12 "));
    w->list().setCell(13, 8, QStringLiteral(" 2 "));
    w->CalculateBatch->click();
    EXPECT_EQ(w->list().cell(0, batch::kStatusColumn), QStringLiteral("OK"));
    EXPECT_EQ(w->list().cell(13, batch::kStatusColumn), QStringLiteral("OK"));
}

// A status read from the file (a twelfth field "OK"), or one calculated before the cells
// were edited, never lets a row print that fails the batch rules now: "Print Batch" works
// every row out anew and names those it did not print.
TEST_F(CsvCatalogue, NoLabelIsPrintedFromARowThatFailsTheRules)
{
    const QByteArray ok = ",OK\n";
    QByteArray file;
    file += line({{7, "a/b/c"}}).trimmed() + ok;
    file += line({{7, "1/5"}}).trimmed() + ok;
    file += line({{2, "40 cases"}}).trimmed() + ok;
    file += line({{8, ""}}).trimmed() + ok;
    file += line().trimmed() + ok;  // the one good row
    importBytes(file);
    ASSERT_EQ(statuses(), QStringList({"OK", "OK", "OK", "OK", "OK"}));
    printBatch();
    ASSERT_EQ(pages.images.size(), 1u);
    const std::vector<QString> messages = dialogs.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].startsWith("1 label was printed on the default printer.\n\n"
                                       "4 labels were not printed:"))
        << messages[0].toStdString();
    for (const char* row : {"Row 1 ", "Row 2 ", "Row 3 ", "Row 4 "})
        EXPECT_TRUE(messages[0].contains(QLatin1String(row))) << row;
    EXPECT_FALSE(messages[0].contains(QStringLiteral("Row 5 ")));
}

// The file chosen in the dialog is gone, or is no longer a file, when the program reads
// it: the message, the new name in the label, and the earlier list kept whole. A file that
// never ends or waits for a writer (a device, a named pipe) is refused the same way
// instead of hanging the window.
TEST_F(CsvCatalogue, AFileThatVanishesOrIsNoFile)
{
    importBytes(line() + line() + line());
    ASSERT_EQ(w->list().listCount(), 3);
    w->CalculateBatch->click();
    const QStringList before = statuses();

    const struct {
        const char* what;
        std::function<void(const QString&)> change;
        QString chosen;
    } cases[] = {
        {"removed after the dialog", [](const QString& p) { QFile::remove(p); }, {}},
        {"replaced by a folder",
         [](const QString& p) {
             QFile::remove(p);
             QDir().mkpath(p);
         },
         {}},
        {"replaced by a named pipe",
         [](const QString& p) {
             QFile::remove(p);
             ASSERT_EQ(mkfifo(QFile::encodeName(p).constData(), 0600), 0);
         },
         {}},
        {"a device that never ends", {}, QStringLiteral("/dev/zero")},
        {"a dangling link",
         [](const QString& p) {
             QFile::remove(p);
             QFile::link(p + QStringLiteral(".gone"), p);
         },
         {}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.shown.clear();
        const QString name = QStringLiteral("vanish%1.csv").arg(++n);
        QString file = c.chosen;
        if (file.isEmpty()) {
            file = path(name);
            hardening::writeBytes(file, line());
        }
        dialogs.afterFileChosen = c.change;
        importFile(file);
        dialogs.afterFileChosen = {};
        EXPECT_EQ(dialogs.messages(), std::vector<QString>{kNotOpened});
        EXPECT_EQ(w->Label1->text(), QStringLiteral("File: ") + QFileInfo(file).fileName());
        EXPECT_EQ(w->list().listCount(), 3);
        EXPECT_EQ(statuses(), before);
        EXPECT_EQ(w->NumLabels->text(), QStringLiteral("# of Labels: 3"));
    }
}

// A long cell (a line of junk) is shown by its first thousand characters, so that
// repainting the list stays quick, and is kept whole: clicking it opens its editor, and it
// comes back from the editor whole, not cut at the editor's default length of 32,767.
TEST_F(CsvCatalogue, ALongCellIsShownShortAndKeptWhole)
{
    const QString longText(40000, u'x');
    importBytes(line({{10, longText}}));
    const QModelIndex cell = w->list().index(0, 10);
    EXPECT_EQ(w->list().data(cell, Qt::DisplayRole).toString(),
              QString(1000, u'x') + QChar(0x2026));
    EXPECT_EQ(w->list().data(cell, Qt::EditRole).toString(), longText);
    // A character made of two UTF-16 units is never cut in half.
    w->list().setCell(0, 9, QString(999, u'y') + QStringLiteral("\U0001F600zz"));
    EXPECT_EQ(w->list().data(w->list().index(0, 9), Qt::DisplayRole).toString(),
              QString(999, u'y') + QChar(0x2026));
    w->list().setCell(0, 9, QStringLiteral("TARNEL 1008"));

    w->Listbox2->scrollTo(cell);
    const QRect r = w->Listbox2->visualRect(cell);
    QTest::mouseClick(w->Listbox2->viewport(), Qt::LeftButton, {}, r.center());
    auto* editor = qobject_cast<QLineEdit*>(w->Listbox2->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text().size(), longText.size());
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->list().cell(0, 10), longText);
    EXPECT_EQ(statuses(), QStringList{"OK"});
}

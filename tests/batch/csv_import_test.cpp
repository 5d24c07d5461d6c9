// CSV parsing: lines, fields, trimming, blank rows, encodings.
#include "batch/csv_import.h"
#include "platform/text_decoding.h"

#include "tests/platform/qstring_print.h"

#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

#include <string>

using batch::BatchRow;
using batch::CsvImport;

namespace {

QByteArray fixture(const char* name)
{
    QFile f(QStringLiteral(OX_FIXTURES "/batch/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << name;
    return f.readAll();
}

// The cells of a row as one text, "|" between them, for compact comparisons.
std::string cells(const BatchRow& row)
{
    QStringList out;
    for (int c = 0; c < batch::kColumnCount; ++c)
        out << row.cell(c);
    return out.join(u'|').toStdString();
}

std::vector<std::string> allCells(const CsvImport& imp)
{
    std::vector<std::string> out;
    for (const auto& r : imp.rows)
        out.push_back(cells(r));
    return out;
}

}  // namespace

TEST(CsvImport, HeaderLineDroppedOrImported)
{
    const QByteArray bytes = fixture("three_rows.csv");
    const CsvImport withHeader = batch::parseCsvFile(bytes, true);
    ASSERT_EQ(withHeader.rows.size(), 3u);
    EXPECT_EQ(cells(withHeader.rows[0]),
              "399EGC1255|100234|40|0|V1001|PO55501|USA|1/5/2016|0|TARNEL 1008|Blue widget|");
    EXPECT_EQ(cells(withHeader.rows[2]),
              "77XY3|100236|9999|3|V1002|PO55503|Canada|12/31/2020|6|VESSMOOR 1020|Green widget|");
    EXPECT_EQ(withHeader.blankRowsRemoved, 0);

    const CsvImport noHeader = batch::parseCsvFile(bytes, false);
    ASSERT_EQ(noHeader.rows.size(), 4u);
    EXPECT_EQ(cells(noHeader.rows[0]), "US SKU|SAP Mat #|Whsle Qty|Partial Qty|Vendor ID|PO #|"
                                       "Made In|Date|Prod Loc|Rec Loc|Description|");
    for (const auto& r : noHeader.rows)
        EXPECT_EQ(r.tag, batch::RowTag::Unset);
}

TEST(CsvImport, BlankRowsRemovedAndCountedWhateverTheirLaterCells)
{
    const CsvImport imp = batch::parseCsvFile(fixture("blank_rows.csv"), true);
    EXPECT_EQ(allCells(imp), (std::vector<std::string>{"399EGC1255|100234|40|0||||||||",
                                                       "1234AB12|100235|7|0||||||||"}));
    EXPECT_EQ(imp.blankRowsRemoved, 4);
    EXPECT_EQ(batch::blankRowsMessage(1), QStringLiteral("1 blank rows were deleted from import."));
    EXPECT_EQ(batch::blankRowsMessage(4), QStringLiteral("4 blank rows were deleted from import."));
}

TEST(CsvImport, QuotesKeptFieldsTrimmedShortAndLongLines)
{
    const CsvImport imp = batch::parseCsvFile(fixture("quotes_trim_long.csv"), false);
    // A comma inside quotation marks still splits; the marks stay. Blanks and tabs around a
    // field go, blanks inside stay. Fields past the twelfth are dropped; the twelfth is the
    // status. A line of six fields leaves cells 6 to 11 empty.
    EXPECT_EQ(allCells(imp), (std::vector<std::string>{
                                 "399EGC1255|100234|40|0||||||||",
                                 "\"12|34\"|x y  z|\"40\"|0|a|b|c|d|e|f|g",
                                 "SHORT|1|2|3|4|5||||||",
                             }));
}

TEST(CsvImport, LineEndingsAndByteOrderMark)
{
    const CsvImport crlf = batch::parseCsvFile(fixture("bom_crlf.csv"), false);
    ASSERT_EQ(crlf.rows.size(), 2u);
    EXPECT_EQ(crlf.rows[0].cell(0), QStringLiteral("399EGC1255"));  // no BOM in the cell
    EXPECT_EQ(crlf.rows[0].cell(10), QStringLiteral("First"));     // no CR in the last cell
    EXPECT_EQ(crlf.rows[1].cell(10), QStringLiteral("Second"));

    const CsvImport cr = batch::parseCsvFile(fixture("cr_only.csv"), false);
    EXPECT_EQ(allCells(cr), (std::vector<std::string>{"A1|B1|1|||||||||", "A2|B2|2|||||||||",
                                                      "A3|B3|3|||||||||"}));

    // Every ending, with and without one after the last line: never an extra row.
    struct Case { const char* text; std::size_t rows; qsizetype blanks; };
    const Case cases[] = {
        {"a,b", 1, 0},          {"a,b\n", 1, 0},       {"a,b\r\n", 1, 0},
        {"a,b\r", 1, 0},        {"a\nb\r\nc\rd", 4, 0}, {"a\n\n", 1, 1},
        {"a\r\n\r\nb\r\n", 2, 1}, {"", 0, 0},           {"\n", 0, 1},
        {"\r\n", 0, 1},
    };
    for (const Case& c : cases) {
        const CsvImport imp = batch::parseCsv(QString::fromLatin1(c.text), false);
        EXPECT_EQ(imp.rows.size(), c.rows) << c.text;
        EXPECT_EQ(imp.blankRowsRemoved, c.blanks) << c.text;
    }
}

TEST(CsvImport, EmptyFileAndHeaderOnly)
{
    for (const char* name : {"empty.csv", "header_only.csv"}) {
        const CsvImport imp = batch::parseCsvFile(fixture(name), true);
        EXPECT_TRUE(imp.rows.empty()) << name;
        EXPECT_EQ(imp.blankRowsRemoved, 0) << name;
    }
    EXPECT_EQ(batch::parseCsvFile(fixture("header_only.csv"), false).rows.size(), 1u);
}

// Valid UTF-8 stays UTF-8; only a byte that is not part of a valid sequence is read as one
// character, its Latin-1 one, so that nothing of the file is lost either way.
TEST(CsvImport, EachByteThatIsNotUtf8IsReadAsOneCharacter)
{
    const CsvImport imp = batch::parseCsvFile(fixture("latin1.csv"), false);
    ASSERT_EQ(imp.rows.size(), 2u);
    EXPECT_EQ(imp.rows[0].cell(1), QStringLiteral("Caf\u00e9"));
    EXPECT_EQ(imp.rows[0].cell(6), QStringLiteral("M\u00e9xico"));
    EXPECT_EQ(imp.rows[1].cell(1), QStringLiteral("\u00ff\u00fe\u0080"));

    const struct {
        const char* what;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"UTF-8", "Caf\xc3\xa9,\xe2\x82\xac,\xf0\x9f\x98\x80",
         QStringLiteral("Caf\u00e9,\u20ac,\U0001F600")},
        {"UTF-8 with one stray byte", "M\xc3\xa9xico\nCaf\xc3\xa9,A\xff" "B",
         QStringLiteral("M\u00e9xico\nCaf\u00e9,A\u00ffB")},
        {"Latin-1", "Caf\xe9 cr\xe8me", QStringLiteral("Caf\u00e9 cr\u00e8me")},
        {"Latin-1 beside UTF-8", "caf\xc3\xa9 \xe9", QStringLiteral("caf\u00e9 \u00e9")},
        {"the byte order mark dropped", "\xef\xbb\xbf" "a\xe9,\xc3\xa9",
         QStringLiteral("a\u00e9,\u00e9")},
        {"the replacement character itself", "a\xef\xbf\xbd\xff", QStringLiteral("a\ufffd\u00ff")},
        {"cut short at the end", "ab\xe2\x82", QStringLiteral("ab\u00e2\u0082")},
        {"cut short before a letter", "\xe2\x82x\xe2\x82\xac", QStringLiteral("\u00e2\u0082x\u20ac")},
        {"a lead byte alone", "\xc3", QStringLiteral("\u00c3")},
        {"four bytes cut short", "\xf0\x9f\x98", QStringLiteral("\u00f0\u009f\u0098")},
        {"an encoded surrogate", "\xed\xa0\x80,x", QStringLiteral("\u00ed\u00a0\u0080,x")},
        {"an overlong form", "\xc0\xaf\xe0\x80\xaf", QStringLiteral("\u00c0\u00af\u00e0\u0080\u00af")},
        {"past U+10FFFF", "\xf4\x90\x80\x80", QStringLiteral("\u00f4\u0090\u0080\u0080")},
        {"a continuation byte alone", "a\x80" "b", QStringLiteral("a\u0080b")},
        {"control characters and NUL", QByteArray("\x00,\x01\n\xff", 5),
         QString::fromUtf16(u"\0,\x01\n\u00ff", 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(plat::decodeTextFile(c.bytes), c.text);
    }
    // The rows of the last case: NUL and U+0001 are no blanks.
    const CsvImport control = batch::parseCsvFile(cases[std::size(cases) - 1].bytes, false);
    EXPECT_EQ(allCells(control), (std::vector<std::string>{std::string("\0|\x01||||||||||", 13),
                                                           "\xc3\xbf|||||||||||"}));

    // UTF-16 with its byte order mark is read as such.
    const QString utf16 = QStringLiteral("A,B\nC,D\n");
    QByteArray le("\xFF\xFE", 2);
    le.append(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2);
    EXPECT_EQ(plat::decodeTextFile(le), utf16);

    // A surrogate without its other half (a character cut in two) is the replacement
    // character, which can be written out and read back; a whole pair stays.
    const struct {
        std::u16string units;
        std::u16string read;
    } halves[] = {
        {{u'M', 0xD83D, u'x'}, {u'M', 0xFFFD, u'x'}},      // a high surrogate alone
        {{u'M', 0xDE00, u'x'}, {u'M', 0xFFFD, u'x'}},      // a low surrogate alone
        {{u'x', 0xD83D}, {u'x', 0xFFFD}},                  // at the end
        {{0xDE00, 0xD83D}, {0xFFFD, 0xFFFD}},              // the wrong way round
        {{u'a', 0xD83D, 0xDE00, u'b'}, {u'a', 0xD83D, 0xDE00, u'b'}},
    };
    for (const auto& h : halves) {
        QByteArray file("\xFF\xFE", 2);
        file.append(reinterpret_cast<const char*>(h.units.data()), qsizetype(h.units.size() * 2));
        const QString read = plat::decodeTextFile(file);
        EXPECT_EQ(read, QString::fromStdU16String(h.read));
        EXPECT_EQ(plat::decodeTextFile(read.toUtf8()), read);
    }
}

// Lines whose fields past the twelfth held text are named in the message, the first ten of
// them by their line in the file (a header line counted), the rest counted.
TEST(CsvImport, LinesWithFieldsPastTheTwelfthAreNamed)
{
    const QString twelve = QStringLiteral("a,b,c,d,e,f,g,h,i,j,k,OK");
    const struct {
        const char* what;
        std::vector<int> longLines;  // counted from 1; the others have twelve fields
        QString message;
    } cases[] = {
        {"one", {4}, "Line 4 has more than 12 fields; the fields after the twelfth were not imported."},
        {"three", {2, 5, 9},
         "3 lines have more than 12 fields (lines 2, 5 and 9); the fields after the twelfth were "
         "not imported."},
        {"ten", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         "10 lines have more than 12 fields (lines 2, 3, 4, 5, 6, 7, 8, 9, 10 and 11); the fields "
         "after the twelfth were not imported."},
        {"thirteen", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16},
         "13 lines have more than 12 fields (lines 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 and 3 more); the "
         "fields after the twelfth were not imported."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString text = QStringLiteral("heading\n");
        for (int line = 2; line <= 20; ++line) {
            const bool isLong =
                std::find(c.longLines.begin(), c.longLines.end(), line) != c.longLines.end();
            text += twelve + (isLong ? QStringLiteral(",extra\n") : QStringLiteral(",\n"));
        }
        const CsvImport imp = batch::parseCsv(text, true);
        ASSERT_EQ(imp.rows.size(), 19u);
        EXPECT_EQ(imp.linesWithExtraFields, qsizetype(c.longLines.size()));
        EXPECT_EQ(batch::extraFieldsMessage(imp.linesWithExtraFields, imp.firstLinesWithExtraFields),
                  c.message);
    }
}

TEST(BatchRow, EditingACellKeepsTheOthers)
{
    BatchRow row = batch::parseCsv(QStringLiteral("a,bb,ccc,dddd,e"), false).rows.at(0);
    row.setCell(1, QStringLiteral("longer text"));
    row.setCell(0, QString());
    row.setCell(10, QStringLiteral("desc"));
    row.setCell(11, QStringLiteral("OK"));
    EXPECT_EQ(cells(row), "|longer text|ccc|dddd|e||||||desc|OK");
    row.setCell(2, QStringLiteral("c"));
    EXPECT_EQ(cells(row), "|longer text|c|dddd|e||||||desc|OK");
    EXPECT_FALSE(row.isBlank());
    row.setCell(1, {});
    row.setCell(2, {});
    row.setCell(3, {});
    EXPECT_TRUE(row.isBlank());
}

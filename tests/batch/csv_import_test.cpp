// CSV parsing: lines, fields, trimming, blank rows, encodings.
#include "batch/csv_import.h"

#include <QFile>
#include <gtest/gtest.h>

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

TEST(CsvImport, TextThatIsNotUtf8IsReadAsLatin1)
{
    const CsvImport imp = batch::parseCsvFile(fixture("latin1.csv"), false);
    ASSERT_EQ(imp.rows.size(), 2u);
    EXPECT_EQ(imp.rows[0].cell(1), QString::fromUtf8("Caf\u00e9"));
    EXPECT_EQ(imp.rows[0].cell(6), QString::fromUtf8("M\u00e9xico"));
    EXPECT_EQ(imp.rows[1].cell(1).size(), 3);

    // Valid UTF-8 stays UTF-8; UTF-16 with its byte order mark is read as such.
    EXPECT_EQ(batch::decodeCsvText(QByteArray("Caf\xc3\xa9")), QString::fromUtf8("Caf\u00e9"));
    const QString utf16 = QStringLiteral("A,B\nC,D\n");
    QByteArray le("\xFF\xFE", 2);
    le.append(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2);
    EXPECT_EQ(batch::decodeCsvText(le), utf16);

    // Broken sequences of every kind, truncated at the end included, never crash.
    const QByteArray broken[] = {QByteArray("\xC3"), QByteArray("ab\xE2\x82"),
                                 QByteArray("\xF0\x9F\x98"), QByteArray("\xED\xA0\x80,x"),
                                 QByteArray("\x00,\x01\n\xFF", 6)};
    for (const QByteArray& b : broken) {
        const CsvImport imp2 = batch::parseCsvFile(b, false);
        EXPECT_LE(imp2.rows.size(), 2u);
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

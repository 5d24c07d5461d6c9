// The batch rules as a table: one row's cells in, the batch result out.
#include "batch/calc_for_batch.h"
#include "batch/csv_import.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* sku;
    const char* qty;
    const char* date;
    const char* prodLoc;
    const char* recLoc;
    std::vector<const char*> expected;
};

constexpr int kYear = 2024;

batch::BatchRow rowOf(const Case& c)
{
    batch::BatchRow row;
    row.setCell(0, QString::fromUtf8(c.sku));
    row.setCell(2, QString::fromUtf8(c.qty));
    row.setCell(7, QString::fromUtf8(c.date));
    row.setCell(8, QString::fromUtf8(c.prodLoc));
    row.setCell(9, QString::fromUtf8(c.recLoc));
    return row;
}

QStringList expectedList(const Case& c)
{
    QStringList out;
    for (const char* e : c.expected)
        out << QString::fromUtf8(e);
    return out;
}

const std::vector<const char*> kTestDataOk{"OK", "0399EGC1255", "0", "Q0040C", "1008", "VD6005"};

}  // namespace

TEST(CalcForBatch, RulesTable)
{
    const Case cases[] = {
        // The "Test Data" row, with a 4- and a 2-character year.
        {"399EGC1255", "40", "1/5/2016", "0", "TARNEL 1008", kTestDataOk},
        {"399EGC1255", "40", "1/5/16", "0", "TARNEL 1008", kTestDataOk},
        // The year.
        {"399EGC1255", "40", "", "0", "TARNEL 1008", {"Err-DateYr"}},
        {"399EGC1255", "40", "1/5/1989", "0", "TARNEL 1008", {"Err-DateYr"}},
        {"399EGC1255", "40", "1/5/1990", "0", "TARNEL 1008",
         {"OK", "0399EGC1255", "0", "Q0040C", "1008", "VD0005"}},
        {"399EGC1255", "40", "1/5/3000", "0", "TARNEL 1008",
         {"OK", "0399EGC1255", "0", "Q0040C", "1008", "VD0005"}},
        {"399EGC1255", "40", "1/5/3001", "0", "TARNEL 1008", {"Err-DateYr"}},
        {"399EGC1255", "40", "1/5/201", "0", "TARNEL 1008", {"Err-DateYr"}},
        {"399EGC1255", "40", "1/5/20160", "0", "TARNEL 1008", {"Err-DateYr"}},
        {"399EGC1255", "40", "1/5/ab", "0", "TARNEL 1008", {"Err-DateYr"}},
        // The month and the day.
        {"399EGC1255", "40", "13/5/2016", "0", "TARNEL 1008", {"Err-DateMon"}},
        {"399EGC1255", "40", "0/5/2016", "0", "TARNEL 1008", {"Err-DateMon"}},
        {"399EGC1255", "40", "2/31/2016", "0", "TARNEL 1008",
         {"OK", "0399EGC1255", "0", "Q0040C", "1008", "VD6062"}},
        {"399EGC1255", "40", "1/32/2016", "0", "TARNEL 1008", {"Err-DateDay"}},
        {"399EGC1255", "40", "1/0/2016", "0", "TARNEL 1008", {"Err-DateDay"}},
        {"399EGC1255", "40", "1/5/2016/x", "0", "TARNEL 1008", kTestDataOk},
        // Leap years (no century rule) and the day of the year.
        {"399EGC1255", "40", "3/1/2016", "0", "TARNEL 1008",
         {"OK", "0399EGC1255", "0", "Q0040C", "1008", "VD6061"}},
        {"399EGC1255", "40", "3/1/2015", "0", "TARNEL 1008",
         {"OK", "0399EGC1255", "0", "Q0040C", "1008", "VD5060"}},
        {"399EGC1255", "40", "12/31/2016", "0", "TARNEL 1008",
         {"OK", "0399EGC1255", "0", "Q0040C", "1008", "VD6366"}},
        {"399EGC1255", "40", "3/1/2100", "0", "TARNEL 1008",
         {"OK", "0399EGC1255", "0", "Q0040C", "1008", "VD0061"}},
        // A "Date" cell of fewer than three pieces fails its date check.
        {"399EGC1255", "40", "1/5", "0", "TARNEL 1008", {"Err-DateYr"}},
        {"399EGC1255", "40", "2016", "0", "TARNEL 1008", {"Err-DateYr"}},
        {"399EGC1255", "40", "1/5/", "0", "TARNEL 1008", {"Err-DateYr"}},
        {"399EGC1255", "40", "/", "0", "TARNEL 1008", {"Err-DateYr"}},
        // The SKU: the length checks come first, too many leading digits last.
        {"A", "0", "", "9", "", {"Err-US SKU"}},
        {"", "40", "1/5/2016", "0", "TARNEL 1008", {"Err-US SKU"}},
        {"123456789012", "40", "1/5/2016", "0", "TARNEL 1008", {"Err-US SKU"}},
        {"12345678901", "40", "1/5/2016", "0", "TARNEL 1008",
         {"OK", "00008901", "3", "Q0040C", "1008", "VD6005"}},
        {"12345AB12", "40", "1/5/2016", "0", "TARNEL 1008", {"Err-US SKU"}},
        {"12345AB12", "40", "13/5/2016", "0", "TARNEL 1008", {"Err-DateMon"}},
        {"1234AB12", "40", "1/5/2016", "0", "TARNEL 1008",
         {"OK", "1234AB 0012", "1", "Q0040C", "1008", "VD6005"}},
        {"12ab3", "40", "1/5/2016", "0", "TARNEL 1008",
         {"OK", "0012AB 0003", "1", "Q0040C", "1008", "VD6005"}},
        // The quantity: a whole number from 1 to 9999.
        {"399EGC1255", "0", "1/5/2016", "0", "TARNEL 1008", {"Err-WS Qty"}},
        {"399EGC1255", "-3", "1/5/2016", "0", "TARNEL 1008", {"Err-WS Qty"}},
        {"399EGC1255", "10000", "1/5/2016", "0", "TARNEL 1008", {"Err-WS Qty"}},
        {"399EGC1255", "", "1/5/2016", "0", "TARNEL 1008", {"Err-WS Qty"}},
        {"399EGC1255", "abc", "1/5/2016", "0", "TARNEL 1008", {"Err-WS Qty"}},
        {"399EGC1255", "9999", "1/5/2016", "0", "TARNEL 1008",
         {"OK", "0399EGC1255", "0", "Q9999C", "1008", "VD6005"}},
        {"399EGC1255", "40.7", "1/5/2016", "0", "TARNEL 1008", kTestDataOk},
        {"399EGC1255", "7", "1/5/2016", "0", "TARNEL 1008",
         {"OK", "0399EGC1255", "0", "Q0007C", "1008", "VD6005"}},
        {"399EGC1255", "0", "", "0", "TARNEL 1008", {"Err-WS Qty"}},
        // The production and the receiving location.
        {"399EGC1255", "40", "1/5/2016", "7", "TARNEL 1008", {"Err-Dest"}},
        {"399EGC1255", "40", "1/5/2016", "-1", "TARNEL 1008", {"Err-Dest"}},
        {"399EGC1255", "40", "1/5/2016", "6.9", "TARNEL 1008",
         {"OK", "0399EGC1255", "0", "Q0040C", "1008", "OB6005"}},
        {"399EGC1255", "40", "1/5/2016", "5", "SKENDALE 1065",
         {"OK", "0399EGC1255", "0", "Q0040C", "1065", "TN6005"}},
        {"399EGC1255", "40", "1/5/2016", "0", "", {"Err-Dest"}},
        {"399EGC1255", "40", "", "0", "", {"Err-Dest"}},
        {"399EGC1255", "40", "1/5/2016", "0", "AB",
         {"OK", "0399EGC1255", "0", "Q0040C", "AB", "VD6005"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(batch::calcForRow(rowOf(c), kYear), expectedList(c))
            << c.sku << " qty " << c.qty << " date " << c.date << " loc " << c.prodLoc
            << " rec " << c.recLoc;
    }
}

TEST(CalcForBatch, TwoCharacterYearTakesTheCurrentCentury)
{
    EXPECT_EQ(batch::CalcForBatch("399EGC1255", 40, "5", "1", "16", 0, "TARNEL 1008", 2024)
                  .value(batch::kResultDateCode),
              QStringLiteral("VD6005"));
    // In 3005, "16" is 3016: past 3000.
    EXPECT_EQ(batch::CalcForBatch("399EGC1255", 40, "5", "1", "16", 0, "TARNEL 1008", 3005),
              QStringList{QStringLiteral("Err-DateYr")});
}

TEST(CalcForBatch, ProductionDatePieces)
{
    struct DateCase { const char* cell; const char* month; const char* day; const char* year; };
    const DateCase cases[] = {
        {"", "0", "0", "0"},        {"1/5/2016", "1", "5", "2016"}, {"1/5/2016/9", "1", "5", "2016"},
        {"1/5", "1", "5", ""},      {"2016", "2016", "", ""},       {"//", "", "", ""},
    };
    for (const DateCase& c : cases) {
        const batch::ProductionDate d = batch::productionDate(QString::fromUtf8(c.cell));
        EXPECT_EQ(d.month, QString::fromUtf8(c.month)) << c.cell;
        EXPECT_EQ(d.day, QString::fromUtf8(c.day)) << c.cell;
        EXPECT_EQ(d.year, QString::fromUtf8(c.year)) << c.cell;
    }
}

TEST(CalcForBatch, LargeBatchGivesEveryRowItsOwnStatus)
{
    // Enough rows to be shared out over several threads; every 7th row fails, in a pattern
    // that does not line up with the way the rows are shared out.
    QString csv;
    const int n = 50001;
    for (int i = 0; i < n; ++i)
        csv += i % 7 == 3 ? QStringLiteral("399EGC1255,1,0,0,V,P,M,1/5/2016,0,TARNEL 1008\n")
                          : QStringLiteral("399EGC1255,1,%1,0,V,P,M,1/5/2016,0,TARNEL 1008\n").arg(1 + i % 9999);
    std::vector<batch::BatchRow> rows = batch::parseCsv(csv, false).rows;
    ASSERT_EQ(rows.size(), std::size_t(n));
    EXPECT_FALSE(batch::calculateRows(rows, kYear));
    for (int i = 0; i < n; ++i) {
        const bool bad = i % 7 == 3;
        ASSERT_EQ(rows[i].cell(11), bad ? QStringLiteral("Err-WS Qty") : QStringLiteral("OK")) << i;
        ASSERT_EQ(rows[i].tag, bad ? batch::RowTag::Red : batch::RowTag::Empty) << i;
    }
    std::vector<batch::BatchRow> good;
    for (int i = 0; i < n; ++i)
        if (i % 7 != 3)
            good.push_back(rows[i]);
    EXPECT_TRUE(batch::calculateRows(good, kYear));
}

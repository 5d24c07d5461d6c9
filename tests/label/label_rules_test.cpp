// The rule pieces one by one, as the main window and the batch use them.
#include "label/label_rules.h"
#include "platform/text.h"
#include "tests/platform/qstring_print.h"

#include <gtest/gtest.h>

#include <limits>

using namespace label;

// --- SKU split -------------------------------------------------------------------------------

TEST(SkuSplit, Parts)
{
    const struct {
        QString sku;
        qsizetype alphaStart, trailingStart;
        QString leading, alpha, trailing, numSpaces, usStockNum;
        bool tooMany;
    } cases[] = {
        // The rules' own examples.
        {"399EGC1255", 4, 7, "0399", "EGC", "1255", "0", "0399EGC1255", false},
        {"399egc1255", 4, 7, "0399", "egc", "1255", "0", "0399EGC1255", false},
        {"ABC123", 1, 4, "0000", "ABC", "0123", "0", "0000ABC0123", false},
        {"12AB345", 3, 5, "0012", "AB ", "0345", "1", "0012AB 0345", false},
        {"12abcde34", 3, 8, "0012", "abc", "0034", "-2", "0012ABC0034", false},
        {"12345678", 0, 0, "0000", "", "5678", "3", "00005678", false},
        {"", 0, 0, "0000", "", "0000", "3", "00000000", false},
        {"1234AB12", 5, 7, "1234", "AB ", "0012", "1", "1234AB 0012", false},
        {"12345AB12", 6, 8, "2345", "AB ", "0012", "1", "2345AB 0012", true},
        {"123456A7", 7, 8, "3456", "A  ", "0007", "2", "3456A  0007", true},
        {"A7", 1, 2, "0000", "A  ", "0007", "2", "0000A  0007", false},
        {"399EGC12345", 4, 7, "0399", "EGC", "2345", "0", "0399EGC2345", false},
        // Choice: letters and no digit after them take the rest as the alpha part.
        {"399EGC", 4, 0, "0399", "EGC", "9EGC", "7", "0399EGC9EGC", false},
        {"399E", 4, 0, "0399", "E  ", "399E", "7", "0399E  399E", false},
        {"A", 1, 0, "0000", "A  ", "000A", "4", "0000A  000A", false},
        {"123456AB", 7, 0, "3456", "AB ", "56AB", "10", "3456AB 56AB", true},
        // Only "0" to "9" are digits: blanks, signs, points and other digits are not.
        {"12 34", 3, 4, "0012", "   ", "0034", "2", "0012   0034", false},
        {"-5", 1, 2, "0000", "-  ", "0005", "2", "0000-  0005", false},
        {"1.5", 2, 3, "0001", ".  ", "0005", "2", "0001.  0005", false},
        {"12٣4", 3, 4, "0012", "٣  ", "0004", "2", "0012٣  0004", false},
        // Positions count characters: a surrogate pair is one.
        {"12😀34", 3, 4, "0012", "😀  ", "0034", "2", "0012😀  0034", false},
        {"1😀😀😀😀5", 2, 6, "0001", "😀😀😀", "0005", "-1", "0001😀😀😀0005", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("SKU \"" + c.sku.toStdString() + "\"");
        const SkuSplit s = splitSku(c.sku);
        EXPECT_EQ(s.alphaStart, c.alphaStart);
        EXPECT_EQ(s.trailingStart, c.trailingStart);
        EXPECT_EQ(s.leadingDigits, c.leading);
        EXPECT_EQ(s.alphaPart, c.alpha);
        EXPECT_EQ(s.trailingPart, c.trailing);
        EXPECT_EQ(s.numSpaces, c.numSpaces);
        EXPECT_EQ(s.usStockNum, c.usStockNum);
        EXPECT_EQ(s.tooManyLeadingDigits, c.tooMany);
        EXPECT_EQ(s.numSpaces, plat::text::Str(3 - s.alphaLength()));
    }
}

// --- production date -------------------------------------------------------------------------

TEST(ProductionDate, YearCompletionAndLength)
{
    const struct {
        QString year;
        int currentYear;
        QString completed;
        bool wasCompleted;
        bool lengthOk;
    } cases[] = {
        {"16", 2016, "2016", true, true},
        {"16", 2000, "2016", true, true},
        {"16", 2099, "2016", true, true},
        {"99", 2024, "2099", true, true},
        {"16", 1999, "1916", true, true},
        {"ab", 2024, "20ab", true, true},
        {"😀😀", 2024, "20😀😀", true, true},  // two characters
        {"2016", 2024, "2016", false, true},
        {"😀", 2024, "😀", false, false},       // one character, two units
        {"", 2024, "", false, false},
        {"6", 2024, "6", false, false},
        {"016", 2024, "016", false, false},
        {"20160", 2024, "20160", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("year \"" + c.year.toStdString() + "\"");
        bool completed = !c.wasCompleted;
        EXPECT_EQ(completeYear(c.year, c.currentYear, &completed), c.completed);
        EXPECT_EQ(completed, c.wasCompleted);
        EXPECT_EQ(completeYear(c.year, c.currentYear), c.completed);
        EXPECT_EQ(yearLengthOk(c.year), c.lengthOk);
    }
}

TEST(ProductionDate, RangeChecks)
{
    const struct {
        const char* what;
        bool got, want;
    } cases[] = {
        {"year 1959", yearInRange("1959", kLabelMinYear), false},
        {"year 1959.9", yearInRange("1959.9", kLabelMinYear), false},
        {"year 1960", yearInRange("1960", kLabelMinYear), true},
        {"year 2016", yearInRange("2016", kLabelMinYear), true},
        {"year 3000", yearInRange("3000", kLabelMinYear), true},
        {"year 3000.5", yearInRange("3000.5", kLabelMinYear), false},
        {"year 3001", yearInRange("3001", kLabelMinYear), false},
        {"year 20ab", yearInRange("20ab", kLabelMinYear), false},
        {"year empty", yearInRange("", kLabelMinYear), false},
        {"year 1e400", yearInRange("1e400", kLabelMinYear), false},
        {"batch year 1989", yearInRange("1989", kBatchMinYear), false},
        {"batch year 1990", yearInRange("1990", kBatchMinYear), true},
        {"month 01", monthInRange("01"), true},
        {"month 12", monthInRange("12"), true},
        {"month 00", monthInRange("00"), false},
        {"month 0", monthInRange("0"), false},
        {"month 13", monthInRange("13"), false},
        {"month 2.", monthInRange("2."), true},
        {"month 0x", monthInRange("0x"), false},
        {"day 0", dayInRange("0"), false},
        {"day 1", dayInRange("1"), true},
        {"day 31", dayInRange("31"), true},
        {"day 32", dayInRange("32"), false},
        {"day 31.5", dayInRange("31.5"), false},
        {"day empty", dayInRange(""), false},
        {"day -1", dayInRange("-1"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(ProductionDate, PadMonth)
{
    const struct {
        QString month, padded;
    } cases[] = {
        {"1", "01"}, {"9", "09"}, {"", "0"}, {"01", "01"}, {"12", "12"}, {"123", "123"},
        {"😀", "0😀"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(padMonth(c.month), c.padded);
}

TEST(ProductionDate, LeapRuleWithoutCenturyRule)
{
    const struct {
        QString year;
        bool leap;
    } cases[] = {
        {"2016", true}, {"2015", false}, {"2000", true}, {"2100", true}, {"1900", true},
        {"2017", false}, {"2016.9", true}, {"2015.9", false}, {"-4", true}, {"", true},
        {"20ab", true},   // Val 20
        {"1e400", false},  // clamps to the largest qint64, which is odd
    };
    for (const auto& c : cases)
        EXPECT_EQ(isLeapYear(c.year), c.leap) << c.year.toStdString();
}

TEST(ProductionDate, DaysBeforeMonthTable)
{
    const int plain[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    for (int m = 1; m <= 12; ++m) {
        const QString key = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(daysBeforeMonth(key, false), plain[m - 1]);
        EXPECT_EQ(daysBeforeMonth(key, true), plain[m - 1] + (m >= 3 ? 1 : 0));
    }
    // Any other text gives 0, also when its value would pass the month check.
    for (const char* other : {"", "0", "1", "00", "13", "2.", "1.", " 3", "+3", "٠٣", "0١"}) {
        EXPECT_EQ(daysBeforeMonth(other, false), 0) << other;
        EXPECT_EQ(daysBeforeMonth(other, true), 0) << other;
    }
}

TEST(ProductionDate, DayOfYearAndDateCode)
{
    const struct {
        QString month, day;
        bool leap;
        double sum;
        QString threeDigits;
    } cases[] = {
        {"01", "5", false, 5, "005"},
        {"01", "05", true, 5, "005"},
        {"03", "1", true, 61, "061"},
        {"03", "1", false, 60, "060"},
        {"12", "31", true, 366, "366"},
        {"12", "31", false, 365, "365"},
        {"02", "31", true, 62, "062"},   // 31 February is not refused
        {"02", "31", false, 62, "062"},
        {"2.", "5", false, 5, "005"},     // "2." counts as January
        {"13", "40", false, 40, "040"},
        {"01", "", false, 0, "000"},
        {"12", "999", false, 1333, "333"},
        {"01", "-3", false, -3, "0-3"},
        {"01", "5.5", false, 5.5, "5.5"},  // Str of a non-whole sum: "5.5"
        {"03", "1.25", true, 61.25, ".25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.month.toStdString() + "/" + c.day.toStdString());
        const double sum = dayOfYear(c.month, c.day, c.leap);
        EXPECT_EQ(sum, c.sum);
        EXPECT_EQ(dayOfYear3(sum), c.threeDigits);
    }
    EXPECT_EQ(dateCode("VD", "2016", "005"), "VD6005");
    EXPECT_EQ(dateCode("OB", "2015", "366"), "OB5366");
    EXPECT_EQ(dateCode("", "2016", "005"), "6005");
    EXPECT_EQ(dateCode("VD", "20ab", "005"), "VDb005");
    EXPECT_EQ(dateCode("VD", QStringLiteral("20😀😀"), "005"), QStringLiteral("VD😀005"));
}

TEST(ProductionLocation, PrefixByPosition)
{
    const char* prefixes[] = {"VD", "VF", "CT", "QN", "VS", "TN", "OB"};
    for (qint64 p = 0; p < 7; ++p)
        EXPECT_EQ(prodLocPrefix(p), std::optional<QString>(prefixes[p])) << p;
    for (qint64 p : {qint64(-1), qint64(7), std::numeric_limits<qint64>::min(),
                     std::numeric_limits<qint64>::max()})
        EXPECT_EQ(prodLocPrefix(p), std::nullopt) << p;
}

// --- the other label data ----------------------------------------------------------------------

TEST(OtherLabelData, DestinationAndQuantityCode)
{
    const struct {
        QString got, want;
    } cases[] = {
        {destination("TARNEL 1008"), "1008"},
        {destination("PELLARY 1009"), "1009"},
        {destination("SKENDALE 1065"), "1065"},
        {destination("VESSMOOR 1020"), "1020"},
        {destination("AB"), "AB"},
        {destination(""), ""},
        {destination("X 10😀8"), "10😀8"},
        // The text as typed (main window).
        {wholesaleQtyCode("40"), "Q0040C"},
        {wholesaleQtyCode("7"), "Q0007C"},
        {wholesaleQtyCode("0"), "Q0000C"},
        {wholesaleQtyCode("-5"), "Q00-5C"},
        {wholesaleQtyCode("9999"), "Q9999C"},
        {wholesaleQtyCode("12345"), "Q2345C"},
        {wholesaleQtyCode("4.5"), "Q04.5C"},
        {wholesaleQtyCode(""), "Q000C"},
        // Str of the whole number (batch): "40.7" is 40.
        {wholesaleQtyCode(plat::text::Str(wholeValue("40.7"))), "Q0040C"},
        {wholesaleQtyCode(plat::text::Str(qint64(9999))), "Q9999C"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(OtherLabelData, WholeValue)
{
    const struct {
        QString text;
        qint64 value;
    } cases[] = {
        {"40", 40}, {"9999.9", 9999}, {"10000", 10000}, {"", 0}, {"-0.5", 0}, {"-3", -3},
        {"6.9", 6}, {"abc", 0}, {"1e400", std::numeric_limits<qint64>::max()},
        {"-1e400", std::numeric_limits<qint64>::min()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wholeValue(c.text), c.value) << c.text.toStdString();
}

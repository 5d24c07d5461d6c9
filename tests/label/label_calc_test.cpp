// The label calculation as a whole: the worked example, the stops, the check
// messages, the error state whose last value wins, and the status line.
#include "label/label_calc.h"
#include "label/label_rules.h"
#include "tests/platform/qstring_print.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace label;

namespace label {
void PrintTo(Stop s, std::ostream* os)
{
    const char* names[] = {"None", "Quantity", "YearLength"};
    *os << names[int(s)];
}
void PrintTo(ErrorState e, std::ostream* os)
{
    const char* names[] = {"None", "Date", "Sku", "Quantity"};
    *os << names[int(e)];
}
void PrintTo(const Rgb& c, std::ostream* os) { *os << "RGB(" << c.r << "," << c.g << "," << c.b << ")"; }
}  // namespace label

namespace {

constexpr int kThisYear = 2024;

// The "Test Data" values with the first entry of both lists.
LabelInput testData()
{
    LabelInput in;
    in.usSku = QStringLiteral("399EGC1255");
    in.sapMatNum = QStringLiteral("1025887");
    in.qty = QStringLiteral("40");
    in.partialQty = QStringLiteral("0");
    in.vendorId = QStringLiteral("V12345");
    in.poNumber = QStringLiteral("4500012345");
    in.madeIn = QStringLiteral("USA");
    in.description = QStringLiteral("Sample product");
    in.month = QStringLiteral("1");
    in.day = QStringLiteral("5");
    in.year = QStringLiteral("2016");
    in.prodLocPosition = 0;
    in.recLoc = QStringLiteral("TARNEL 1008");
    return in;
}

// A case: changes to the test data, and the parts of the outcome it fixes (unset: not
// checked here).
struct Expect {
    Stop stop = Stop::None;
    std::optional<QString> status;  // text; red unless it is "Status: OK!"
    std::optional<QString> usStockNum, numSpaces, wq, destination, dc;
    std::optional<ErrorState> error;
    std::optional<QString> completedYear;  // "" means: none
};
struct Case {
    const char* name;
    std::function<void(LabelInput&)> change;
    Expect want;
    int currentYear = kThisYear;
};

void check(const Case& c)
{
    SCOPED_TRACE(c.name);
    LabelInput in = testData();
    c.change(in);
    const CalcOutcome out = calculateLabel(in, c.currentYear);
    const Expect& w = c.want;
    EXPECT_EQ(out.stop, w.stop);
    if (w.completedYear) {
        if (w.completedYear->isEmpty())
            EXPECT_FALSE(out.completedYear.has_value());
        else
            EXPECT_EQ(out.completedYear, w.completedYear);
    }
    if (w.stop == Stop::Quantity) {
        EXPECT_EQ(out.messageBoxText, kMsgQuantity);
        EXPECT_EQ(out.status.text, QString());
        EXPECT_EQ(out.status.colour, kStatusRed);
        EXPECT_FALSE(out.status.shown);
        EXPECT_FALSE(out.data.has_value());
        EXPECT_FALSE(out.completedYear.has_value());
        return;
    }
    EXPECT_EQ(out.messageBoxText, QString());
    if (w.status) {
        EXPECT_EQ(out.status.text, *w.status);
        EXPECT_EQ(out.status.colour, *w.status == kStatusOk ? kStatusGreen : kStatusRed);
        EXPECT_TRUE(out.status.shown);
    }
    if (w.stop == Stop::YearLength) {
        EXPECT_EQ(out.status.text, kMsgYearLength);
        EXPECT_FALSE(out.data.has_value());
        return;
    }
    ASSERT_TRUE(out.data.has_value());
    if (w.usStockNum) {
        EXPECT_EQ(out.data->usStockNum, *w.usStockNum);
    }
    if (w.numSpaces) {
        EXPECT_EQ(out.data->numSpaces, *w.numSpaces);
    }
    if (w.wq) {
        EXPECT_EQ(out.data->wq, *w.wq);
    }
    if (w.destination) {
        EXPECT_EQ(out.data->destination, *w.destination);
    }
    if (w.dc) {
        EXPECT_EQ(out.data->dc, *w.dc);
    }
    if (w.error) {
        EXPECT_EQ(out.errorState, *w.error);
    }
}

void none(LabelInput&) {}

}  // namespace

TEST(LabelCalc, Colours)
{
    EXPECT_EQ(kStatusRed, (Rgb{255, 0, 0}));
    EXPECT_EQ(kStatusGreen, (Rgb{24, 182, 22}));
}

TEST(LabelCalc, WorkedExample)
{
    const CalcOutcome out = calculateLabel(testData(), kThisYear);
    EXPECT_EQ(out.stop, Stop::None);
    EXPECT_EQ(out.messageBoxText, QString());
    EXPECT_FALSE(out.completedYear.has_value());
    ASSERT_TRUE(out.data.has_value());
    EXPECT_EQ(out.data->usStockNum, "0399EGC1255");
    EXPECT_EQ(out.data->numSpaces, "0");
    EXPECT_EQ(out.data->wq, "Q0040C");
    EXPECT_EQ(out.data->destination, "1008");
    EXPECT_EQ(out.data->dc, "VD6005");
    EXPECT_EQ(out.status.text, "Status: OK!");
    EXPECT_EQ(out.status.colour, kStatusGreen);
    EXPECT_TRUE(out.status.shown);
    EXPECT_EQ(out.errorState, ErrorState::None);
    // Pure: the same input gives the same outcome.
    const CalcOutcome again = calculateLabel(testData(), kThisYear);
    EXPECT_EQ(again.data->usStockNum, out.data->usStockNum);
    EXPECT_EQ(again.data->dc, out.data->dc);
}

TEST(LabelCalc, QuantityCheck)
{
    const Case cases[] = {
        {"9999 passes", [](LabelInput& in) { in.qty = "9999"; }, {.status = kStatusOk, .wq = "Q9999C"}},
        {"10000 stops", [](LabelInput& in) { in.qty = "10000"; }, {.stop = Stop::Quantity}},
        {"9999.9 is 9999", [](LabelInput& in) { in.qty = "9999.9"; }, {.status = kStatusOk, .wq = "Q99.9C"}},
        {"1e5 stops", [](LabelInput& in) { in.qty = "1e5"; }, {.stop = Stop::Quantity}},
        {"huge stops", [](LabelInput& in) { in.qty = "1e400"; }, {.stop = Stop::Quantity}},
        {"stop before the year",
         [](LabelInput& in) { in.qty = "20000"; in.year = "16"; }, {.stop = Stop::Quantity}},
        {"stop before the year length",
         [](LabelInput& in) { in.qty = "20000"; in.year = "016"; }, {.stop = Stop::Quantity}},
        {"0 is no error", [](LabelInput& in) { in.qty = "0"; },
         {.status = kStatusOk, .wq = "Q0000C", .error = ErrorState::None}},
        {"-5 is no error", [](LabelInput& in) { in.qty = "-5"; },
         {.status = kStatusOk, .wq = "Q00-5C", .error = ErrorState::None}},
        {"7 as typed", [](LabelInput& in) { in.qty = "7"; }, {.wq = "Q0007C"}},
        {"letters as typed", [](LabelInput& in) { in.qty = "ab"; }, {.status = kStatusOk, .wq = "Q00abC"}},
        {"empty gives Err-Qty and OK", [](LabelInput& in) { in.qty = ""; },
         {.status = kStatusOk, .wq = "Err-Qty", .error = ErrorState::Quantity}},
    };
    for (const Case& c : cases)
        check(c);
}

TEST(LabelCalc, YearCompletionAndLength)
{
    const Case cases[] = {
        {"16 completed", [](LabelInput& in) { in.year = "16"; },
         {.status = kStatusOk, .dc = "VD6005", .completedYear = "2016"}},
        {"16 in 2099", [](LabelInput& in) { in.year = "16"; },
         {.status = kStatusOk, .completedYear = "2016"}, 2099},
        {"16 in 1999", [](LabelInput& in) { in.year = "16"; },
         {.status = kMsgYear, .dc = "Error", .completedYear = "1916"}, 1999},
        {"16 completed also when a check fails", [](LabelInput& in) { in.year = "16"; in.month = "13"; },
         {.status = kMsgMonth, .completedYear = "2016"}},
        {"ab becomes 20ab and fails the year check", [](LabelInput& in) { in.year = "ab"; },
         {.status = kMsgYear, .dc = "Error", .error = ErrorState::Date, .completedYear = "20ab"}},
        {"4 characters not completed", none, {.completedYear = ""}},
        {"016 stops", [](LabelInput& in) { in.year = "016"; },
         {.stop = Stop::YearLength, .completedYear = ""}},
        {"20160 stops", [](LabelInput& in) { in.year = "20160"; }, {.stop = Stop::YearLength}},
        {"empty stops", [](LabelInput& in) { in.year = ""; }, {.stop = Stop::YearLength}},
        {"1 character stops", [](LabelInput& in) { in.year = "6"; }, {.stop = Stop::YearLength}},
        {"length stop despite an empty quantity",
         [](LabelInput& in) { in.year = "016"; in.qty = ""; }, {.stop = Stop::YearLength}},
    };
    for (const Case& c : cases)
        check(c);
}

TEST(LabelCalc, DateChecks)
{
    const Case cases[] = {
        {"year 1959", [](LabelInput& in) { in.year = "1959"; },
         {.status = kMsgYear, .dc = "Error", .error = ErrorState::Date}},
        {"year 1960", [](LabelInput& in) { in.year = "1960"; }, {.status = kStatusOk, .dc = "VD0005"}},
        {"year 3000", [](LabelInput& in) { in.year = "3000"; }, {.status = kStatusOk, .dc = "VD0005"}},
        {"year 3001", [](LabelInput& in) { in.year = "3001"; }, {.status = kMsgYear, .dc = "Error"}},
        {"month 1", none, {.status = kStatusOk, .dc = "VD6005"}},
        {"month 01", [](LabelInput& in) { in.month = "01"; }, {.status = kStatusOk, .dc = "VD6005"}},
        {"month 13", [](LabelInput& in) { in.month = "13"; },
         {.status = kMsgMonth, .dc = "Error", .error = ErrorState::Date}},
        {"month 0", [](LabelInput& in) { in.month = "0"; }, {.status = kMsgMonth, .dc = "Error"}},
        {"month empty", [](LabelInput& in) { in.month = ""; }, {.status = kMsgMonth, .dc = "Error"}},
        {"month 2. passes as January", [](LabelInput& in) { in.month = "2."; },
         {.status = kStatusOk, .dc = "VD6005"}},
        {"day 0", [](LabelInput& in) { in.day = "0"; },
         {.status = kMsgDay, .dc = "Error", .error = ErrorState::Date}},
        {"day 32", [](LabelInput& in) { in.day = "32"; }, {.status = kMsgDay, .dc = "Error"}},
        {"day empty", [](LabelInput& in) { in.day = ""; }, {.status = kMsgDay, .dc = "Error"}},
        {"31 February 2016", [](LabelInput& in) { in.month = "2"; in.day = "31"; },
         {.status = kStatusOk, .dc = "VD6062"}},
        {"31 February 2015", [](LabelInput& in) { in.month = "2"; in.day = "31"; in.year = "2015"; },
         {.status = kStatusOk, .dc = "VD5062"}},
        {"1 March 2016", [](LabelInput& in) { in.month = "3"; in.day = "1"; },
         {.status = kStatusOk, .dc = "VD6061"}},
        {"1 March 2015", [](LabelInput& in) { in.month = "3"; in.day = "1"; in.year = "2015"; },
         {.status = kStatusOk, .dc = "VD5060"}},
        {"1 March 2100", [](LabelInput& in) { in.month = "03"; in.day = "1"; in.year = "2100"; },
         {.status = kStatusOk, .dc = "VD0061"}},
        {"31 December 2016", [](LabelInput& in) { in.month = "12"; in.day = "31"; },
         {.status = kStatusOk, .dc = "VD6366"}},
    };
    for (const Case& c : cases)
        check(c);
}

// The last check message written stays: year, then month, then day, then prefix.
TEST(LabelCalc, LastCheckMessageWins)
{
    auto badYear = [](LabelInput& in) { in.year = "1959"; };
    auto badMonth = [](LabelInput& in) { in.month = "13"; };
    auto badDay = [](LabelInput& in) { in.day = "40"; };
    auto badPos = [](LabelInput& in) { in.prodLocPosition = 7; };
    const Case cases[] = {
        {"year, month", [&](LabelInput& in) { badYear(in); badMonth(in); }, {.status = kMsgMonth}},
        {"year, day", [&](LabelInput& in) { badYear(in); badDay(in); }, {.status = kMsgDay}},
        {"month, day (2016)", [&](LabelInput& in) { badMonth(in); badDay(in); },
         {.status = kMsgDay, .dc = "Error", .error = ErrorState::Date}},
        {"year, month, day", [&](LabelInput& in) { badYear(in); badMonth(in); badDay(in); },
         {.status = kMsgDay, .dc = "Error"}},
        {"day, prefix", [&](LabelInput& in) { badDay(in); badPos(in); },
         {.status = kMsgPrefix, .dc = "Error", .error = ErrorState::Date}},
        {"all four", [&](LabelInput& in) { badYear(in); badMonth(in); badDay(in); badPos(in); },
         {.status = kMsgPrefix, .dc = "Error"}},
    };
    for (const Case& c : cases)
        check(c);
}

TEST(LabelCalc, ProductionLocation)
{
    const char* prefixes[] = {"VD", "VF", "CT", "QN", "VS", "TN", "OB"};
    for (qint64 p = 0; p < 7; ++p) {
        check({"position in the list", [p](LabelInput& in) { in.prodLocPosition = p; },
               {.status = kStatusOk, .dc = QString::fromLatin1(prefixes[p]) + "6005"}});
    }
    // Outside 0 to 6: no prefix, the message, and the error state unchanged.
    for (qint64 p : {qint64(7), qint64(-1), qint64(1) << 40}) {
        check({"position outside the list", [p](LabelInput& in) { in.prodLocPosition = p; },
               {.status = kMsgPrefix, .usStockNum = "0399EGC1255", .wq = "Q0040C", .dc = "6005",
                .error = ErrorState::None}});
    }
}

TEST(LabelCalc, SkuAndDestination)
{
    const Case cases[] = {
        {"lower case", [](LabelInput& in) { in.usSku = "399egc1255"; }, {.usStockNum = "0399EGC1255"}},
        {"ABC123", [](LabelInput& in) { in.usSku = "ABC123"; },
         {.usStockNum = "0000ABC0123", .numSpaces = "0"}},
        {"12AB345", [](LabelInput& in) { in.usSku = "12AB345"; },
         {.usStockNum = "0012AB 0345", .numSpaces = "1"}},
        {"12abcde34", [](LabelInput& in) { in.usSku = "12abcde34"; },
         {.usStockNum = "0012ABC0034", .numSpaces = "-2"}},
        {"digits only", [](LabelInput& in) { in.usSku = "12345678"; },
         {.usStockNum = "00005678", .numSpaces = "3"}},
        {"empty SKU", [](LabelInput& in) { in.usSku = ""; },
         {.status = kStatusOk, .usStockNum = "00000000", .numSpaces = "3"}},
        {"4 leading digits", [](LabelInput& in) { in.usSku = "1234AB12"; },
         {.status = kStatusOk, .usStockNum = "1234AB 0012", .error = ErrorState::None}},
        {"5 leading digits: no message", [](LabelInput& in) { in.usSku = "12345AB12"; },
         {.status = kStatusOk, .usStockNum = "Err-US SKU", .numSpaces = "1", .error = ErrorState::Sku}},
        {"no digit after the letters", [](LabelInput& in) { in.usSku = "399EGC"; },
         {.status = kStatusOk, .usStockNum = "0399EGC9EGC", .numSpaces = "7"}},
        {"destination AB", [](LabelInput& in) { in.recLoc = "AB"; }, {.destination = "AB"}},
        {"destination VESSMOOR", [](LabelInput& in) { in.recLoc = "VESSMOOR 1020"; },
         {.destination = "1020"}},
    };
    for (const Case& c : cases)
        check(c);
}

// The error state keeps its last value: quantity over SKU over date. Only its field gets
// the error code; the other fields keep their worked-out values.
TEST(LabelCalc, ErrorStatePrecedence)
{
    const QString okSku = "0399EGC1255", okWq = "Q0040C", okDc = "VD6005";
    const struct {
        bool emptyQty, longSku, badDate;
        ErrorState error;
    } cases[] = {
        {false, false, false, ErrorState::None},
        {false, false, true, ErrorState::Date},
        {false, true, false, ErrorState::Sku},
        {false, true, true, ErrorState::Sku},
        {true, false, false, ErrorState::Quantity},
        {true, false, true, ErrorState::Quantity},
        {true, true, false, ErrorState::Quantity},
        {true, true, true, ErrorState::Quantity},
    };
    for (const auto& c : cases) {
        Expect w;
        w.error = c.error;
        w.status = c.badDate ? kMsgMonth : kStatusOk;
        w.usStockNum = c.error == ErrorState::Sku ? kErrUsSku : (c.longSku ? "2345AB 0012" : okSku);
        w.wq = c.error == ErrorState::Quantity ? kErrQty : okWq;
        w.dc = c.error == ErrorState::Date ? kErrDate : (c.badDate ? "VD6005" : okDc);
        w.numSpaces = c.longSku ? "1" : "0";
        check({"precedence",
               [c](LabelInput& in) {
                   if (c.emptyQty) in.qty = "";
                   if (c.longSku) in.usSku = "12345AB12";
                   if (c.badDate) in.month = "13";
               },
               w});
    }
}

TEST(LabelCalc, TextsWithSurrogatesCountCharacters)
{
    check({"a year of two characters of two units each",
           [](LabelInput& in) { in.year = QStringLiteral("😀😀"); },
           {.status = kMsgYear, .dc = "Error", .error = ErrorState::Date, .completedYear = QStringLiteral("20😀😀")}});
    check({"a year of one character of two units",
           [](LabelInput& in) { in.year = QStringLiteral("😀"); }, {.stop = Stop::YearLength}});
    check({"destination", [](LabelInput& in) { in.recLoc = QStringLiteral("X 10😀8"); },
           {.destination = QStringLiteral("10😀8")}});
}

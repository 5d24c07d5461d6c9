// The text operations, and the readings chosen where a choice was open (see platform/text.h).
#include "platform/text.h"
#include "tests/platform/qstring_print.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>

using namespace plat::text;

namespace {

// Texts with surrogates: "😀" is one character of two UTF-16 units.
const QString kFace = QStringLiteral("😀");
QString units(std::initializer_list<char16_t> us)
{
    QString s;
    for (char16_t u : us)
        s.append(QChar(u));
    return s;
}
const QString kLoneHigh = units({0xD83D});
const QString kLoneLow = units({0xDE00});

std::string trace(const QString& s) { return "text \"" + s.toStdString() + "\""; }

}  // namespace

// --- characters ----------------------------------------------------------------------------

TEST(TextCharacters, LenCountsCodePoints)
{
    const struct {
        QString s;
        qsizetype len;
    } cases[] = {
        {QString(), 0},
        {QStringLiteral("abc"), 3},
        {QStringLiteral("é"), 1},
        {QStringLiteral("TARNEL 1008"), 11},
        {kFace, 1},
        {QStringLiteral("a😀b"), 3},
        {kFace + kFace, 2},
        {kLoneHigh, 1},
        {kLoneLow, 1},
        {kLoneLow + kLoneHigh, 2},              // low then high is no pair
        {kLoneHigh + kFace, 2},                 // high, then a pair
        {kFace + kLoneLow, 2},                  // a pair, then a lone low
        {QStringLiteral("x") + kLoneHigh, 2},   // lone high at the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(trace(c.s));
        EXPECT_EQ(Len(c.s), c.len);
        EXPECT_EQ(Len(QStringView(c.s)), c.len);
    }
}

TEST(TextCharacters, LeftRightMid)
{
    const QString sku = QStringLiteral("399EGC1255");
    const QString mixed = QStringLiteral("a😀b😀c");  // 5 characters, 7 units
    const struct {
        const char* what;
        QString got;
        QString want;
    } cases[] = {
        // Left: the first n characters; whole text at or past its length; "" for 0 or less.
        {"Left 3", Left(sku, 3), QStringLiteral("399")},
        {"Left 0", Left(sku, 0), QString()},
        {"Left -1", Left(sku, -1), QString()},
        {"Left = length", Left(sku, 10), sku},
        {"Left > length", Left(sku, 99), sku},
        {"Left of empty", Left(QString(), 4), QString()},
        {"Left pair", Left(mixed, 2), QStringLiteral("a😀")},
        {"Left pair 4", Left(mixed, 4), QStringLiteral("a😀b😀")},
        {"Left 6 of 7 units", Left(mixed, 6), mixed},
        // Right: the last n characters.
        {"Right 4", Right(sku, 4), QStringLiteral("1255")},
        {"Right 0", Right(sku, 0), QString()},
        {"Right -3", Right(sku, -3), QString()},
        {"Right > length", Right(QStringLiteral("AB"), 4), QStringLiteral("AB")},
        {"Right pair", Right(mixed, 2), QStringLiteral("😀c")},
        {"Right 4 of pairs", Right(mixed, 4), QStringLiteral("😀b😀c")},
        {"Right 6 of 7 units", Right(mixed, 6), mixed},
        {"Right lone low", Right(QStringLiteral("ab") + kLoneLow, 2),
         QStringLiteral("b") + kLoneLow},
        // Mid: n characters from position s, counting from 1.
        {"Mid 4 3", Mid(sku, 4, 3), QStringLiteral("EGC")},
        {"Mid 1 1", Mid(sku, 1, 1), QStringLiteral("3")},
        {"Mid 10 1", Mid(sku, 10, 1), QStringLiteral("5")},
        {"Mid past end", Mid(sku, 11, 1), QString()},
        {"Mid count past end", Mid(sku, 7, 99), QStringLiteral("1255")},
        {"Mid count huge", Mid(sku, 7, std::numeric_limits<qsizetype>::max()),
         QStringLiteral("1255")},
        {"Mid count 0", Mid(sku, 4, 0), QString()},
        {"Mid pair", Mid(mixed, 2, 1), kFace},
        {"Mid after pair", Mid(mixed, 3, 3), QStringLiteral("b😀c")},
        {"Mid rest", Mid(sku, 7), QStringLiteral("1255")},
        {"Mid rest pair", Mid(mixed, 4), QStringLiteral("😀c")},
        {"Mid rest past end", Mid(sku, 11), QString()},
        // Choices: a start below 1 counts as 1; a negative count gives the rest.
        {"Mid start 0", Mid(sku, 0, 3), QStringLiteral("399")},
        {"Mid start -5", Mid(sku, -5, 2), QStringLiteral("39")},
        {"Mid rest from 0", Mid(sku, 0), sku},
        {"Mid negative count", Mid(QStringLiteral("399EGC"), 4, -4), QStringLiteral("EGC")},
        {"Mid negative count pair", Mid(mixed, 2, -1), QStringLiteral("😀b😀c")},
        {"Mid start min", Mid(sku, std::numeric_limits<qsizetype>::min(), 2),
         QStringLiteral("39")},
        {"Mid start max", Mid(sku, std::numeric_limits<qsizetype>::max(), 2), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.want);
    }
}

TEST(TextCharacters, ViewFormsPointIntoTheText)
{
    const QString s = QStringLiteral("a😀b😀c");
    const QStringView v(s);
    EXPECT_EQ(Left(v, 2), QStringLiteral("a😀"));
    EXPECT_EQ(Right(v, 2), QStringLiteral("😀c"));
    EXPECT_EQ(Mid(v, 3, 2), QStringLiteral("b😀"));
    EXPECT_EQ(Mid(v, 4), QStringLiteral("😀c"));
    EXPECT_EQ(Mid(v, 2, -1), QStringLiteral("😀b😀c"));
    EXPECT_EQ(Right(v, 2).data(), v.data() + 4);  // no copy: units a, pair, b, pair, c
    EXPECT_TRUE(Left(v, 0).isEmpty());
    EXPECT_TRUE(Mid(v, 6).isEmpty());
}

TEST(TextCharacters, PartsNeverSplitAPair)
{
    const QString s = QStringLiteral("1😀2") + kLoneHigh + QStringLiteral("😀") + kLoneLow;
    const qsizetype len = Len(s);
    ASSERT_EQ(len, 6);
    for (qsizetype n = 0; n <= len; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Len(Left(s, n)), n);
        EXPECT_EQ(Len(Right(s, n)), n);
        EXPECT_EQ(Left(s, n) + Mid(s, n + 1), s);
        EXPECT_EQ(Left(s, len - n) + Right(s, n), s);
        for (qsizetype start = 1; start <= len; ++start)
            EXPECT_EQ(Len(Mid(s, start, n)), std::min(n, len - start + 1));
    }
}

// --- numbers -------------------------------------------------------------------------------

TEST(TextNumbers, ValOfDigits)
{
    const struct {
        QString s;
        double v;
    } cases[] = {
        {QStringLiteral("05"), 5},
        {QStringLiteral("2016"), 2016},
        {QStringLiteral("0"), 0},
        {QStringLiteral("9999"), 9999},
        {QStringLiteral("10000"), 10000},
        {QStringLiteral("00000000000000000000000000000042"), 42},
        {QStringLiteral("9007199254740993"), 9007199254740992.0},  // nearest double
        {QStringLiteral("18446744073709551615"), 18446744073709551615.0},
        {QStringLiteral("9999999999999999999"), 9999999999999999999.0},
        {QStringLiteral("123456789012345678901234567890"), 123456789012345678901234567890.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(trace(c.s));
        EXPECT_EQ(Val(c.s), c.v);
    }
}

// Choice: blanks skipped at the start, then the longest number (sign, digits, one point,
// an exponent with digits); the rest ignored; no number gives 0.
TEST(TextNumbers, ValOfOtherTexts)
{
    const struct {
        QString s;
        double v;
    } cases[] = {
        {QString(), 0},
        {QStringLiteral(" "), 0},
        {QStringLiteral("abc"), 0},
        {QStringLiteral("-"), 0},
        {QStringLiteral("+"), 0},
        {QStringLiteral("."), 0},
        {QStringLiteral("-."), 0},
        {QStringLiteral("e5"), 0},
        {QStringLiteral("  12"), 12},
        {QStringLiteral("\t\n 7"), 7},
        {QStringLiteral("\u00a012"), 12},  // no-break space is a blank too
        {QStringLiteral("1 2"), 1},
        {QStringLiteral("- 5"), 0},
        {QStringLiteral("-5"), -5},
        {QStringLiteral("+5"), 5},
        {QStringLiteral("--5"), 0},
        {QStringLiteral("9999.9"), 9999.9},
        {QStringLiteral("40.7"), 40.7},
        {QStringLiteral(".5"), 0.5},
        {QStringLiteral("5."), 5},
        {QStringLiteral("-0.5"), -0.5},
        {QStringLiteral("1.2.3"), 1.2},
        {QStringLiteral("1e3"), 1000},
        {QStringLiteral("1E3"), 1000},
        {QStringLiteral("1e+3"), 1000},
        {QStringLiteral("25e-1"), 2.5},
        {QStringLiteral("1e"), 1},
        {QStringLiteral("1e+"), 1},
        {QStringLiteral("1ex"), 1},
        {QStringLiteral("12abc"), 12},
        {QStringLiteral("2.x"), 2},
        {QStringLiteral("0x1A"), 0},
        {QStringLiteral("&h10"), 0},
        {QStringLiteral("inf"), 0},
        {QStringLiteral("nan"), 0},
        {QStringLiteral("١٢"), 0},   // Arabic-Indic digits are not digits
        {QStringLiteral("１２"), 0},  // nor are full-width ones
        {QStringLiteral("3😀"), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(trace(c.s));
        EXPECT_EQ(Val(c.s), c.v);
    }
}

TEST(TextNumbers, ValNeverGivesNaNOrNegativeZero)
{
    const QString nines = QString(400, QLatin1Char('9'));
    const QString tiny = QStringLiteral("0.") + QString(400, QLatin1Char('0')) + QStringLiteral("1");
    const struct {
        QString s;
        double v;
    } cases[] = {
        {QStringLiteral("1e400"), std::numeric_limits<double>::infinity()},
        {QStringLiteral("-1e400"), -std::numeric_limits<double>::infinity()},
        {QStringLiteral("1e99999999999999999999999"), std::numeric_limits<double>::infinity()},
        {nines, std::numeric_limits<double>::infinity()},
        {QStringLiteral("-") + nines, -std::numeric_limits<double>::infinity()},
        {QStringLiteral("1e-400"), 0},
        {QStringLiteral("-1e-400"), 0},
        {tiny, 0},
        {QStringLiteral("-0"), 0},
        {QStringLiteral("-0.0"), 0},
        {QStringLiteral("1.7976931348623157e308"), std::numeric_limits<double>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(trace(c.s.left(40)));
        const double v = Val(c.s);
        EXPECT_FALSE(std::isnan(v));
        EXPECT_EQ(v, c.v);
        EXPECT_FALSE(v == 0 && std::signbit(v)) << "negative zero";
    }
}

TEST(TextNumbers, StrOfWholeNumbers)
{
    const struct {
        QString got;
        QString want;
    } cases[] = {
        {Str(qint64(5)), QStringLiteral("5")},
        {Str(366), QStringLiteral("366")},
        {Str(-2), QStringLiteral("-2")},
        {Str(0), QStringLiteral("0")},
        {Str(2024), QStringLiteral("2024")},
        {Str(std::numeric_limits<qint64>::min()), QStringLiteral("-9223372036854775808")},
        {Str(std::numeric_limits<qint64>::max()), QStringLiteral("9223372036854775807")},
        {Str(5.0), QStringLiteral("5")},
        {Str(366.0), QStringLiteral("366")},
        {Str(-2.0), QStringLiteral("-2")},
        {Str(-0.0), QStringLiteral("0")},
        {Str(1e20), QStringLiteral("100000000000000000000")},
        {Str(-1e19), QStringLiteral("-10000000000000000000")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
    EXPECT_EQ(Len(Str(std::numeric_limits<double>::max())), 309);
}

// Choice: a value that is not whole gives the shortest fixed-point text that reads back.
TEST(TextNumbers, StrOfOtherDoubles)
{
    const struct {
        double d;
        QString want;
    } cases[] = {
        {5.5, QStringLiteral("5.5")},
        {61.25, QStringLiteral("61.25")},
        {0.1, QStringLiteral("0.1")},
        {-0.25, QStringLiteral("-0.25")},
        {1e-7, QStringLiteral("0.0000001")},
        {9999.9, QStringLiteral("9999.9")},
        {std::numeric_limits<double>::infinity(), QStringLiteral("inf")},
        {-std::numeric_limits<double>::infinity(), QStringLiteral("-inf")},
        {std::numeric_limits<double>::quiet_NaN(), QStringLiteral("nan")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        EXPECT_EQ(Str(c.d), c.want);
    }
    for (double d : {5.5, 0.1, -0.25, 1e-7, 123456.789, 1e20, 4.9e-324, 1.7976931348623157e308})
        EXPECT_EQ(Val(Str(d)), d) << Str(d).toStdString();
}

TEST(TextNumbers, TruncTowardZeroAndClamp)
{
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    const struct {
        double d;
        qint64 want;
    } cases[] = {
        {9999.7, 9999},
        {9999.9, 9999},
        {-0.5, 0},
        {-9999.7, -9999},
        {0.0, 0},
        {-0.0, 0},
        {40.7, 40},
        {6.9, 6},
        {9223372036854774784.0, 9223372036854774784},  // largest double below 2^63
        {9223372036854775808.0, kMax},                 // 2^63
        {-9223372036854775808.0, kMin},                // -2^63 fits
        {1e300, kMax},
        {-1e300, kMin},
        {std::numeric_limits<double>::infinity(), kMax},
        {-std::numeric_limits<double>::infinity(), kMin},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        EXPECT_EQ(Trunc(c.d), c.want);
    }
}

// Choice: the whole text is one number, without blanks; of one character only "0" to "9".
TEST(TextNumbers, IsNumeric)
{
    const struct {
        QString s;
        bool numeric;
    } cases[] = {
        {QStringLiteral("0"), true},    {QStringLiteral("5"), true},
        {QStringLiteral("9"), true},    {QStringLiteral("A"), false},
        {QStringLiteral("e"), false},   {QStringLiteral("z"), false},
        {QString(), false},             {QStringLiteral(" "), false},
        {QStringLiteral("+"), false},   {QStringLiteral("-"), false},
        {QStringLiteral("."), false},   {QStringLiteral("١"), false},
        {QStringLiteral("５"), false},  {kFace, false},
        {kLoneHigh, false},             {QStringLiteral("2016"), true},
        {QStringLiteral("-5"), true},   {QStringLiteral("+5"), true},
        {QStringLiteral("1.5"), true},  {QStringLiteral(".5"), true},
        {QStringLiteral("5."), true},   {QStringLiteral("1e3"), true},
        {QStringLiteral("1e"), false},  {QStringLiteral(" 5"), false},
        {QStringLiteral("5 "), false},  {QStringLiteral("12abc"), false},
        {QStringLiteral("1.2.3"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(trace(c.s));
        EXPECT_EQ(IsNumeric(c.s), c.numeric);
        if (c.numeric) {
            EXPECT_EQ(Val(c.s), Val(c.s + QStringLiteral("x"))) << "Val reads all of it";
        }
    }
    for (char32_t c = 0; c < 0x3000; ++c) {
        const QString one = QString::fromUcs4(&c, 1);
        EXPECT_EQ(IsNumeric(one), IsDigit(c)) << unsigned(c);
    }
}

// --- texts -----------------------------------------------------------------------------------

TEST(TextTexts, UppercaseAndTrim)
{
    const struct {
        QString got;
        QString want;
    } cases[] = {
        {Uppercase(QStringLiteral("399egc1255")), QStringLiteral("399EGC1255")},
        {Uppercase(QStringLiteral("abc Déf")), QStringLiteral("ABC DÉF")},
        {Uppercase(QStringLiteral("0012AB 0345")), QStringLiteral("0012AB 0345")},
        {Uppercase(QString()), QString()},
        {Uppercase(QStringLiteral("ß")), QStringLiteral("SS")},
        {Uppercase(QStringLiteral("a😀b")), QStringLiteral("A😀B")},
        // A lone surrogate is kept, in both forms, also after a mapping that grows the text.
        {Uppercase(QStringLiteral("a") + kLoneLow + QStringLiteral("b")),
         QStringLiteral("A") + kLoneLow + QStringLiteral("B")},
        {Uppercase(QStringLiteral("ß") + kLoneHigh), QStringLiteral("SS") + kLoneHigh},
        {Uppercase(QStringLiteral("ß") + kLoneHigh + kLoneHigh),
         QStringLiteral("SS") + kLoneHigh + kLoneHigh},
        {Uppercase(kLoneHigh + QStringLiteral("ß😀") + kLoneLow + QStringLiteral("x")),
         kLoneHigh + QStringLiteral("SS😀") + kLoneLow + QStringLiteral("X")},
        {Uppercase(QString(QStringLiteral("ß") + kLoneHigh)), QStringLiteral("SS") + kLoneHigh},
        {Uppercase(QString(QStringLiteral("a") + kLoneLow)), QStringLiteral("A") + kLoneLow},
        {Trim(QStringLiteral("  VD  ")), QStringLiteral("VD")},
        {Trim(QStringLiteral("\t1008\r\n")), QStringLiteral("1008")},
        {Trim(QStringLiteral(" a b ")), QStringLiteral("a b")},
        {Trim(QStringLiteral("   ")), QString()},
        {Trim(QString()), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(TextTexts, SplitGivesCountFieldsPieces)
{
    const QString comma = QStringLiteral(",");
    const QString slash = QStringLiteral("/");
    const struct {
        QString s;
        QString sep;
        QStringList pieces;
    } cases[] = {
        {QStringLiteral("1/5/2016"), slash, {"1", "5", "2016"}},
        {QStringLiteral("1/5/2016/x"), slash, {"1", "5", "2016", "x"}},
        {QStringLiteral("1/5"), slash, {"1", "5"}},
        {QStringLiteral("2016"), slash, {"2016"}},
        {QString(), comma, {""}},
        {comma, comma, {"", ""}},
        {QStringLiteral("a,"), comma, {"a", ""}},
        {QStringLiteral(",a"), comma, {"", "a"}},
        {QStringLiteral("a,,b"), comma, {"a", "", "b"}},
        {QStringLiteral("A,a"), QStringLiteral("A"), {"", ",a"}},       // compared exactly
        {QStringLiteral("aaa"), QStringLiteral("aa"), {"", "a"}},       // no overlap
        {QStringLiteral("x::y::"), QStringLiteral("::"), {"x", "y", ""}},
        {QStringLiteral("abc"), QString(), {"abc"}},                    // empty separator
        {QString(), QString(), {""}},
        {QStringLiteral("a😀b"), kFace, {"a", "b"}},
        // A lone surrogate separator never cuts a pair in two.
        {QStringLiteral("a😀b"), kLoneHigh, {"a😀b"}},
        {QStringLiteral("a😀b"), kLoneLow, {"a😀b"}},
        {kLoneHigh + QStringLiteral("x"), kLoneHigh, {"", "x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(trace(c.s) + " at \"" + c.sep.toStdString() + "\"");
        const QStringList got = Split(c.s, c.sep);
        EXPECT_EQ(got, c.pieces);
        EXPECT_EQ(CountFields(c.s, c.sep), got.size());
        EXPECT_EQ(got.join(c.sep), c.s);
    }
}

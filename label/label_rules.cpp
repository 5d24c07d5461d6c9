#include "label/label_rules.h"

#include "platform/text.h"

#include <QStringBuilder>

#include <array>
#include <utility>

namespace label {

using namespace plat::text;

namespace {

// The two pieces whose concatenation is Right(pad + text, n), without building pad + text
// (the pads are ASCII, so no surrogate pair forms where they meet).
std::pair<QStringView, QStringView> rightOfPadded(QStringView pad, QStringView text, qsizetype n)
{
    const qsizetype len = Len(text);
    if (len >= n)
        return {QStringView(), Right(text, n)};
    return {Right(pad, n - len), text};
}

// The two pieces whose concatenation is Left(text + pad, n).
std::pair<QStringView, QStringView> leftOfPadded(QStringView text, QStringView pad, qsizetype n)
{
    const qsizetype len = Len(text);
    if (len >= n)
        return {Left(text, n), QStringView()};
    return {text, Left(pad, n - len)};
}

}  // namespace

qint64 wholeValue(const QString& text) { return Trunc(Val(text)); }

SkuSplit splitSku(const QString& sku)
{
    SkuSplit r;
    const QStringView view(sku);
    // Alpha start and trailing start. A surrogate is never a digit and every digit is one
    // UTF-16 unit, so the search runs over units and the positions are then counted in
    // characters.
    const char16_t* p = view.utf16();
    const qsizetype n = view.size();
    qsizetype alphaUnit = 0;
    while (alphaUnit < n && IsDigit(p[alphaUnit]))
        ++alphaUnit;
    if (alphaUnit < n) {
        r.alphaStart = alphaUnit + 1;  // only digits before it: one unit each
        qsizetype trailingUnit = alphaUnit + 1;
        while (trailingUnit < n && !IsDigit(p[trailingUnit]))
            ++trailingUnit;
        if (trailingUnit < n)
            r.trailingStart = Len(view.first(trailingUnit)) + 1;
    }
    r.tooManyLeadingDigits = r.alphaStart > kMaxLeadingDigits + 1;

    const qsizetype alphaLength = r.alphaLength();
    // Leading digits: the last 4 of "0000" + the characters before the alpha start.
    // Alpha part: the first 3 of the alpha-length characters from the alpha start + 4 blanks;
    // a negative alpha length (no digit after the letters) takes the rest: see Mid.
    std::pair<QStringView, QStringView> leading{u"0000", QStringView()};
    std::pair<QStringView, QStringView> alpha;
    if (r.alphaStart > 0) {
        leading = rightOfPadded(u"0000", Left(view, r.alphaStart - 1), 4);
        alpha = leftOfPadded(Mid(view, r.alphaStart, alphaLength), u"    ", 3);
    }
    // Trailing part: the last 4 of "0000" + the SKU from the trailing start (all of it
    // with a trailing start of 0).
    const auto trailing =
        rightOfPadded(u"0000", r.trailingStart > 0 ? Mid(view, r.trailingStart) : view, 4);

    r.leadingDigits = leading.first % leading.second;
    r.alphaPart = alpha.first % alpha.second;
    r.trailingPart = trailing.first % trailing.second;
    r.numSpaces = Str(3 - alphaLength);
    r.usStockNum = Uppercase(leading.first % leading.second % alpha.first % alpha.second %
                             trailing.first % trailing.second);
    return r;
}

QString completeYear(const QString& year, int currentYear, bool* completed)
{
    const bool two = Len(year) == 2;
    if (completed)
        *completed = two;
    return two ? Left(Str(currentYear), 2) % year : year;
}

bool yearLengthOk(const QString& year)
{
    const qsizetype len = Len(year);
    return len == 2 || len == 4;
}

bool yearInRange(const QString& yearText, double minYear)
{
    const double v = Val(yearText);
    return !(v < minYear || v > kMaxYear);
}

QString padMonth(const QString& month)
{
    return Len(month) < 2 ? u'0' % month : month;
}

bool monthInRange(const QString& paddedMonth)
{
    const double v = Val(paddedMonth);
    return !(v < 1 || v > 12);
}

bool dayInRange(const QString& day)
{
    const double v = Val(day);
    return !(v > 31 || v < 1);
}

bool isLeapYear(const QString& yearText) { return wholeValue(yearText) % 4 == 0; }

int daysBeforeMonth(const QString& paddedMonth, bool leap)
{
    static constexpr std::array<int, 12> kDaysBefore = {0,   31,  59,  90,  120, 151,
                                                        181, 212, 243, 273, 304, 334};
    // The table's keys are exactly "01" to "12".
    if (paddedMonth.size() != 2)
        return 0;
    const char16_t tens = paddedMonth.at(0).unicode();
    const char16_t ones = paddedMonth.at(1).unicode();
    if ((tens != u'0' && tens != u'1') || !IsDigit(ones))
        return 0;
    const int month = (tens - u'0') * 10 + (ones - u'0');
    if (month < 1 || month > 12)
        return 0;
    return kDaysBefore[month - 1] + (leap && month >= 3 ? 1 : 0);
}

double dayOfYear(const QString& paddedMonth, const QString& day, bool leap)
{
    return daysBeforeMonth(paddedMonth, leap) + Val(day);
}

std::optional<QString> prodLocPrefix(qint64 position)
{
    static const std::array<QString, 7> kPrefixes = {
        QStringLiteral("VD"), QStringLiteral("VF"), QStringLiteral("CT"), QStringLiteral("QN"),
        QStringLiteral("VS"), QStringLiteral("TN"), QStringLiteral("OB")};
    if (position < 0 || position >= qint64(kPrefixes.size()))
        return std::nullopt;
    return kPrefixes[size_t(position)];
}

QString dayOfYear3(double dayOfYear)
{
    const QString sum = Str(dayOfYear);
    const auto [pad, digits] = rightOfPadded(u"00", sum, 3);
    return pad % digits;
}

QString dateCode(const QString& prefix, const QString& yearText, const QString& dayOfYear3)
{
    return prefix % Right(QStringView(yearText), 1) % dayOfYear3;
}

QString destination(const QString& recLoc) { return Right(recLoc, 4); }

QString wholesaleQtyCode(const QString& qtyText)
{
    const auto [pad, text] = rightOfPadded(u"000", qtyText, 4);
    return u'Q' % pad % text % u'C';
}

}  // namespace label

#pragma once
// A plain model of the label rules, written from their wording with no care for speed, for
// the fuzz targets to check the label calculation and the batch rules against: texts are
// taken apart into characters (a surrogate pair is one character, any other unit one of its
// own) and put together again.
#include "platform/text.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <vector>

namespace fuzz::model {

// The characters of a text: a surrogate pair is one character, any other unit one of its own.
inline std::vector<QString> characters(const QString& s)
{
    std::vector<QString> out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            out.push_back(s.mid(i, 2));
            ++i;
        } else {
            out.push_back(s.mid(i, 1));
        }
    }
    return out;
}

// Characters from..to (0-based, to excluded) joined.
inline QString join(const std::vector<QString>& cs, qsizetype from, qsizetype to)
{
    QString out;
    for (qsizetype i = std::max<qsizetype>(from, 0); i < to && i < qsizetype(cs.size()); ++i)
        out += cs[size_t(i)];
    return out;
}

inline QString lastChars(const QString& s, qsizetype n)
{
    const auto cs = characters(s);
    return join(cs, qsizetype(cs.size()) - n, qsizetype(cs.size()));
}
inline QString firstChars(const QString& s, qsizetype n) { return join(characters(s), 0, n); }

inline bool isDigitChar(const QString& c) { return c.size() == 1 && c[0] >= u'0' && c[0] <= u'9'; }

struct SkuModel {
    QString usStockNum;
    QString numSpaces;
    bool tooManyLeadingDigits = false;
};

inline SkuModel modelSku(const QString& sku)
{
    const auto cs = characters(sku);
    const qsizetype n = qsizetype(cs.size());
    qsizetype alphaStart = 0;  // 1-based
    for (qsizetype i = 0; i < n && alphaStart == 0; ++i)
        if (!isDigitChar(cs[size_t(i)]))
            alphaStart = i + 1;
    qsizetype trailingStart = 0;
    if (alphaStart > 0)
        for (qsizetype i = alphaStart; i < n && trailingStart == 0; ++i)
            if (isDigitChar(cs[size_t(i)]))
                trailingStart = i + 1;
    const qsizetype alphaLength = trailingStart - alphaStart;

    QString leading = QStringLiteral("0000");
    QString alpha;
    if (alphaStart > 0) {
        leading = lastChars(QStringLiteral("0000") + join(cs, 0, alphaStart - 1), 4);
        // A negative count takes the rest of the text.
        const QString taken = alphaLength < 0 ? join(cs, alphaStart - 1, n)
                                              : join(cs, alphaStart - 1, alphaStart - 1 + alphaLength);
        alpha = firstChars(taken + QStringLiteral("    "), 3);
    }
    const QString rest = trailingStart > 0 ? join(cs, trailingStart - 1, n) : sku;
    const QString trailing = lastChars(QStringLiteral("0000") + rest, 4);
    // Capitals character by character; a lone surrogate is no letter and stays.
    QString upper;
    for (const QString& c : characters(leading + alpha + trailing))
        upper += c.size() == 1 && c[0].isSurrogate() ? c : c.toUpper();
    return {upper, QString::number(3 - alphaLength),
            alphaStart > 5};
}

inline int modelDaysBefore(const QString& paddedMonth, bool leap)
{
    static const std::array<QString, 12> keys = {
        QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"),
        QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("07"), QStringLiteral("08"),
        QStringLiteral("09"), QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12")};
    static constexpr std::array<int, 12> days = {0,   31,  59,  90,  120, 151,
                                                 181, 212, 243, 273, 304, 334};
    for (size_t i = 0; i < keys.size(); ++i)
        if (paddedMonth == keys[i])
            return days[i] + (leap && i >= 2 ? 1 : 0);
    return 0;
}

// "0" in front of a month text of fewer than 2 characters.
inline QString monthOf2(const QString& month)
{
    return characters(month).size() < 2 ? QStringLiteral("0") + month : month;
}

// The production location prefix; "" with `missing` set outside 0 to 6.
inline QString prefixAt(qint64 position, bool* missing)
{
    static const char* const prefixes[] = {"VD", "VF", "CT", "QN", "VS", "TN", "OB"};
    *missing = position < 0 || position > 6;
    return *missing ? QString() : QString::fromLatin1(prefixes[position]);
}

// Prefix + last character of the (completed) year + the day of the year in 3 characters.
inline QString dateCodeOf(const QString& prefix, const QString& year, const QString& paddedMonth,
                          const QString& day)
{
    const bool leap = plat::text::Trunc(plat::text::Val(year)) % 4 == 0;
    const double dayOfYear = modelDaysBefore(paddedMonth, leap) + plat::text::Val(day);
    return prefix + lastChars(year, 1) +
           lastChars(QStringLiteral("00") + plat::text::Str(dayOfYear), 3);
}

// The batch rules for one row's values: the status code of the first failed check alone,
// or "OK" and the five label data.
// A "Whsle Qty" or "Prod Loc" cell as the batch reads it: a plain decimal number (sign,
// digits, at most one point, blanks around) made whole, else `otherwise`.
inline qint64 batchNumberCell(const QString& cell, qint64 otherwise)
{
    const QString t = cell.trimmed();
    int digits = 0, points = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (i == 0 && (c == u'+' || c == u'-'))
            continue;
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == u'.')
            ++points;
        else
            return otherwise;
    }
    if (digits == 0 || points > 1)
        return otherwise;
    return plat::text::Trunc(plat::text::Val(t));
}

inline QStringList batchResult(const QString& usSku, qint64 qty, const QString& day,
                               const QString& month, const QString& year, qint64 position,
                               const QString& recLoc, int currentYear)
{
    namespace t = plat::text;
    const qsizetype skuChars = qsizetype(characters(usSku).size());
    if (usSku.isEmpty() || skuChars < 2 || skuChars > 11)
        return {QStringLiteral("Err-US SKU")};
    if (qty < 1 || qty > 9999)
        return {QStringLiteral("Err-WS Qty")};
    if (recLoc.isEmpty())
        return {QStringLiteral("Err-Dest")};
    const qsizetype yearChars = qsizetype(characters(year).size());
    if (yearChars != 2 && yearChars != 4)
        return {QStringLiteral("Err-DateYr")};
    const QString fullYear =
        yearChars == 2 ? QString::number(currentYear).left(2) + year : year;
    const double y = t::Val(fullYear);
    if (y < 1990 || y > 3000)
        return {QStringLiteral("Err-DateYr")};
    const QString month2 = monthOf2(month);
    const double m = t::Val(month2);
    if (m < 1 || m > 12)
        return {QStringLiteral("Err-DateMon")};
    const double d = t::Val(day);
    if (d > 31 || d < 1)
        return {QStringLiteral("Err-DateDay")};
    bool missing = false;
    const QString prefix = prefixAt(position, &missing);
    if (missing)
        return {QStringLiteral("Err-Dest")};
    const QString dc = dateCodeOf(prefix, fullYear, month2, day);
    const SkuModel sku = modelSku(usSku);
    if (sku.tooManyLeadingDigits)
        return {QStringLiteral("Err-US SKU")};
    const QString wq = QStringLiteral("Q") + lastChars(QStringLiteral("000") + QString::number(qty), 4) +
                       QStringLiteral("C");
    return {QStringLiteral("OK"), sku.usStockNum, sku.numSpaces, wq, lastChars(recLoc, 4), dc};
}

}  // namespace fuzz::model

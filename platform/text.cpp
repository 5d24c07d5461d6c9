#include "platform/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale.h>
#include <stdlib.h>
#include <string>

namespace plat::text {

namespace {

// --- characters as code points -------------------------------------------------------

constexpr bool isSurrogate(char16_t u) { return (u & 0xF800) == 0xD800; }
constexpr bool isHigh(char16_t u) { return (u & 0xFC00) == 0xD800; }
constexpr bool isLow(char16_t u) { return (u & 0xFC00) == 0xDC00; }

// The fast path's test: written as a reduction so that the compiler can vectorise it.
bool hasSurrogates(QStringView s)
{
    const char16_t* p = QStringView(s).utf16();
    bool any = false;
    for (qsizetype i = 0, n = s.size(); i < n; ++i)
        any |= isSurrogate(p[i]);
    return any;
}

// A pair is a high surrogate followed by a low one; anything else is one unit a character.
bool pairAt(const char16_t* p, qsizetype n, qsizetype i)
{
    return i + 1 < n && isHigh(p[i]) && isLow(p[i + 1]);
}

// The unit offset just after the first `chars` characters (chars >= 0), at most size().
qsizetype unitsOfFirst(QStringView s, qsizetype chars)
{
    const char16_t* p = QStringView(s).utf16();
    const qsizetype n = s.size();
    qsizetype i = 0;
    for (; chars > 0 && i < n; --chars)
        i += pairAt(p, n, i) ? 2 : 1;
    return i;
}

// The unit offset where the last `chars` characters (chars >= 0) begin, at least 0.
qsizetype unitsBeforeLast(QStringView s, qsizetype chars)
{
    const char16_t* p = QStringView(s).utf16();
    const qsizetype n = s.size();
    qsizetype i = n;
    for (; chars > 0 && i > 0; --chars)
        i -= (i >= 2 && isLow(p[i - 1]) && isHigh(p[i - 2])) ? 2 : 1;
    return i;
}

// --- numbers ---------------------------------------------------------------------------

constexpr bool isDigitUnit(char16_t u) { return IsDigit(u); }

// The extent of the number (see text.h) that starts at unit `begin`: `end` is the unit
// just after it, begin itself when there is none.
struct NumberScan {
    qsizetype end = 0;
    bool plainInteger = false;  // only an optional sign and digits
};

NumberScan scanNumber(const char16_t* p, qsizetype n, qsizetype begin)
{
    NumberScan r;
    r.end = begin;
    qsizetype i = begin;
    if (i < n && (p[i] == u'+' || p[i] == u'-'))
        ++i;
    const qsizetype intBegin = i;
    while (i < n && isDigitUnit(p[i]))
        ++i;
    qsizetype digits = i - intBegin;
    bool point = false;
    if (i < n && p[i] == u'.') {
        point = true;
        ++i;
        const qsizetype fracBegin = i;
        while (i < n && isDigitUnit(p[i]))
            ++i;
        digits += i - fracBegin;
    }
    if (digits == 0)
        return r;  // a sign or a point alone is no number
    r.end = i;
    r.plainInteger = !point;
    // An exponent counts only with at least one digit: "1e" is 1 followed by "e".
    if (i < n && (p[i] == u'e' || p[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (p[j] == u'+' || p[j] == u'-'))
            ++j;
        const qsizetype expBegin = j;
        while (j < n && isDigitUnit(p[j]))
            ++j;
        if (j > expBegin) {
            r.end = j;
            r.plainInteger = false;
        }
    }
    return r;
}

locale_t cLocale()
{
    // strtod of the "C" locale: the process locale (set by QCoreApplication) may use a
    // decimal comma.
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return loc;
}

}  // namespace

// --- characters --------------------------------------------------------------------------

qsizetype Len(QStringView s)
{
    if (!hasSurrogates(s))
        return s.size();
    const char16_t* p = s.utf16();
    const qsizetype n = s.size();
    qsizetype pairs = 0;
    for (qsizetype i = 0; i + 1 < n; ++i) {
        if (isHigh(p[i]) && isLow(p[i + 1])) {
            ++pairs;
            ++i;
        }
    }
    return n - pairs;
}

qsizetype Len(const QString& s) { return Len(QStringView(s)); }

QStringView Left(QStringView s, qsizetype n)
{
    if (n <= 0)
        return {};
    if (n >= s.size())
        return s;  // n characters are never fewer units than n
    if (!hasSurrogates(s.first(n)))
        return s.first(n);
    return s.first(unitsOfFirst(s, n));
}

QStringView Right(QStringView s, qsizetype n)
{
    if (n <= 0)
        return {};
    if (n >= s.size())
        return s;
    if (!hasSurrogates(s.last(n)))
        return s.last(n);
    return s.sliced(unitsBeforeLast(s, n));
}

QStringView Mid(QStringView s, qsizetype start)
{
    const qsizetype skip = start < 1 ? 0 : start - 1;
    if (skip == 0)
        return s;
    if (skip >= s.size())
        return {};  // more characters to skip than there are units
    if (!hasSurrogates(s.first(skip)))
        return s.sliced(skip);
    return s.sliced(unitsOfFirst(s, skip));
}

QStringView Mid(QStringView s, qsizetype start, qsizetype n)
{
    // Choices: a start below 1 counts as 1; a negative count takes the rest of the text.
    if (n < 0)
        return Mid(s, start);
    return Left(Mid(s, start), n);
}

namespace {
// The QString forms: the text itself when the part is all of it, else a copy of the part.
QString part(const QString& s, QStringView v)
{
    return v.size() == s.size() ? s : v.toString();
}
}  // namespace

QString Left(const QString& s, qsizetype n) { return part(s, Left(QStringView(s), n)); }
QString Right(const QString& s, qsizetype n) { return part(s, Right(QStringView(s), n)); }
QString Mid(const QString& s, qsizetype start, qsizetype n)
{
    return part(s, Mid(QStringView(s), start, n));
}
QString Mid(const QString& s, qsizetype start) { return part(s, Mid(QStringView(s), start)); }

// --- numbers -----------------------------------------------------------------------------

double Val(const QString& s)
{
    // Choice for texts that are not plain digits: blanks at the start are skipped, then the
    // longest number is read (sign, digits, one point, exponent with digits), the rest is
    // ignored; no number gives 0. See text.h for examples.
    const char16_t* p = QStringView(s).utf16();
    const qsizetype n = s.size();
    qsizetype begin = 0;
    while (begin < n && QChar::isSpace(char32_t(p[begin])))
        ++begin;
    const NumberScan num = scanNumber(p, n, begin);
    if (num.end == begin)
        return 0.0;

    if (num.plainInteger) {
        // Fast path: up to 19 significant digits fit a uint64, whose conversion to double
        // is correctly rounded.
        const bool negative = p[begin] == u'-';
        qsizetype i = (p[begin] == u'+' || negative) ? begin + 1 : begin;
        while (i < num.end - 1 && p[i] == u'0')
            ++i;
        if (num.end - i <= 19) {
            std::uint64_t v = 0;
            for (; i < num.end; ++i)
                v = v * 10 + (p[i] - u'0');
            const double d = static_cast<double>(v);
            return (negative && v != 0) ? -d : d;
        }
    }

    // Everything else through strtod of the "C" locale: correctly rounded, plus or minus
    // HUGE_VAL (infinity) on overflow, 0 on underflow. The extent holds ASCII only.
    std::string ascii;
    ascii.resize(static_cast<size_t>(num.end - begin));
    for (qsizetype i = begin; i < num.end; ++i)
        ascii[static_cast<size_t>(i - begin)] = static_cast<char>(p[i]);
    const double d = strtod_l(ascii.c_str(), nullptr, cLocale());
    return d + 0.0;  // turns -0 into 0
}

QString Str(qint64 n) { return QString::number(n); }

QString Str(double d)
{
    // Choice for values that are not whole: the shortest fixed-point text that reads back
    // to the same double; never an exponent.
    if (std::isnan(d))
        return QStringLiteral("nan");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    if (std::fabs(d) < 9.0e18 && d == std::trunc(d))
        return QString::number(static_cast<qint64>(d));  // -0 gives "0"
    char buf[512];
    const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
    if (r.ec != std::errc())
        return QString::number(d, 'g', 17);  // unreachable: 512 holds every double
    return QString::fromLatin1(buf, r.ptr - buf);
}

bool IsNumeric(const QString& s)
{
    // Choice: the whole text must be one number, without blanks; so of one character only
    // the digits "0" to "9" count (not a blank, a sign or a point).
    const NumberScan num = scanNumber(QStringView(s).utf16(), s.size(), 0);
    return num.end > 0 && num.end == s.size();
}

qint64 Trunc(double d)
{
    constexpr double kTwo63 = 9223372036854775808.0;  // 2^63, exactly representable
    if (std::isnan(d))
        return 0;
    if (d >= kTwo63)
        return std::numeric_limits<qint64>::max();
    if (d < -kTwo63)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(d);  // conversion truncates toward zero
}

// --- texts -------------------------------------------------------------------------------

namespace {

// Qt's case mapping turns some lone surrogates into U+FFFD, and not the same ones in its
// copying and its in-place forms. A lone surrogate is a character of its own and no
// letter, so it is kept: the runs between lone surrogates are mapped each on its own (the
// upper-case mapping needs no context).
QString uppercaseKeepingLoneSurrogates(QStringView s)
{
    QString out;
    out.reserve(s.size());
    const char16_t* p = s.utf16();
    const qsizetype n = s.size();
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (!isSurrogate(p[i]))
            continue;
        if (pairAt(p, n, i)) {
            ++i;
            continue;
        }
        out += s.sliced(runStart, i - runStart).toString().toUpper();
        out += QChar(p[i]);
        runStart = i + 1;
    }
    out += s.sliced(runStart).toString().toUpper();
    return out;
}

}  // namespace

QString Uppercase(const QString& s)
{
    return hasSurrogates(s) ? uppercaseKeepingLoneSurrogates(s) : s.toUpper();
}
QString Uppercase(QString&& s)
{
    return hasSurrogates(s) ? uppercaseKeepingLoneSurrogates(s) : std::move(s).toUpper();
}

QString Trim(const QString& s) { return s.trimmed(); }

namespace {

// Calls piece(from, to) for every field, in order; separators are found from the left,
// without overlap, and never inside a surrogate pair.
template <typename F>
void forEachField(const QString& s, const QString& sep, F&& piece)
{
    if (sep.isEmpty()) {
        piece(0, s.size());
        return;
    }
    const char16_t* p = QStringView(s).utf16();
    const qsizetype n = s.size();
    qsizetype fieldStart = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = s.indexOf(sep, from, Qt::CaseSensitive);
        if (at < 0)
            break;
        const qsizetype end = at + sep.size();
        const bool splitsPair = (at > 0 && isLow(p[at]) && isHigh(p[at - 1])) ||
                                (end < n && isLow(p[end]) && isHigh(p[end - 1]));
        if (splitsPair) {
            from = at + 1;
            continue;
        }
        piece(fieldStart, at);
        fieldStart = from = end;
    }
    piece(fieldStart, n);
}

}  // namespace

QStringList Split(const QString& s, const QString& separator)
{
    QStringList out;
    forEachField(s, separator,
                 [&](qsizetype from, qsizetype to) { out.append(s.mid(from, to - from)); });
    return out;
}

qsizetype CountFields(const QString& s, const QString& separator)
{
    qsizetype count = 0;
    forEachField(s, separator, [&](qsizetype, qsizetype) { ++count; });
    return count;
}

QString ControlsShown(const QString& s)
{
    QString shown;
    shown.reserve(s.size());
    for (const QChar c : s) {
        if (IsControl(c.unicode()))
            shown += QStringLiteral("<U+%1>").arg(uint(c.unicode()), 4, 16, QLatin1Char('0')).toUpper();
        else
            shown += c;
    }
    return shown;
}

}  // namespace plat::text

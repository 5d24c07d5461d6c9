// Fuzz target: the text operations over any text, count, position and separator.
//
// Input: the fields of fuzz_input.h: a text, a count, a position, a separator (whole
// numbers as in fuzz_input.h; 0 when absent). Every field is also read as a number.
//
// Checked, besides running without a crash or undefined behaviour: Len, Left, Right and
// Mid agree with each other and with the text counted by characters (a surrogate pair is
// one character); the view and the copy forms agree; Val never gives NaN or -0, skips
// leading blanks, and of a text that IsNumeric accepts gives what strtod gives; Str of a
// value reads back to the same value without an exponent; Split and CountFields give
// pieces that join back to the text; Trim and Uppercase are stable.
#include "platform/text.h"
#include "tests/fuzz/fuzz_input.h"

#include <cmath>
#include <locale.h>
#include <stdlib.h>

using namespace plat::text;

namespace {

qsizetype modelLen(const QString& s)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < s.size(); ++i, ++n)
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            ++i;
    return n;
}

double cStrtod(const QString& s)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const QByteArray a = s.toLatin1();
    return strtod_l(a.constData(), nullptr, c);
}

void checkParts(const QString& s, qsizetype n, qsizetype start)
{
    const QString where = fuzz::escaped(s) + QStringLiteral(" n %1 start %2").arg(n).arg(start);
    const qsizetype len = Len(s);
    FUZZ_CHECK(len == modelLen(s) && Len(QStringView(s)) == len, where);
    const qsizetype clamped = n < 0 ? 0 : std::min(n, len);

    const QString left = Left(s, n), right = Right(s, n);
    FUZZ_CHECK(Len(left) == clamped && s.startsWith(left), where + QStringLiteral(" left ") + fuzz::escaped(left));
    FUZZ_CHECK(Len(right) == clamped && s.endsWith(right), where + QStringLiteral(" right ") + fuzz::escaped(right));
    FUZZ_CHECK(Left(QStringView(s), n) == left && Right(QStringView(s), n) == right, where);
    // The first n characters and the rest after them make the text.
    FUZZ_CHECK(left + Mid(s, clamped + 1) == s, where);
    FUZZ_CHECK(Left(s, len - clamped) + right == s, where);

    const QString rest = Mid(s, start);
    FUZZ_CHECK(Mid(QStringView(s), start) == rest, where);
    const qsizetype skip = start < 1 ? 0 : std::min(start - 1, len);
    FUZZ_CHECK(Len(rest) == len - skip && s.endsWith(rest), where + QStringLiteral(" mid ") + fuzz::escaped(rest));
    const QString mid = Mid(s, start, n);
    FUZZ_CHECK(Mid(QStringView(s), start, n) == mid, where);
    FUZZ_CHECK(mid == (n < 0 ? rest : Left(rest, n)), where + QStringLiteral(" mid n ") + fuzz::escaped(mid));
}

void checkNumber(const QString& s)
{
    const QString where = fuzz::escaped(s);
    const double v = Val(s);
    FUZZ_CHECK(!std::isnan(v), where);
    FUZZ_CHECK(!(v == 0 && std::signbit(v)), where + QStringLiteral(" gives -0"));
    FUZZ_CHECK(Val(u' ' + s) == v, where + QStringLiteral(" with a blank before it"));
    if (IsNumeric(s)) {
        FUZZ_CHECK(v == cStrtod(s) || (v == 0 && cStrtod(s) == 0),
                   where + QStringLiteral(" Val %1 strtod %2").arg(v, 0, 'g', 17).arg(cStrtod(s), 0, 'g', 17));
        FUZZ_CHECK(s.size() > 0 && Len(s) == s.size(), where);
    }

    const QString str = Str(v);
    if (std::isfinite(v)) {
        FUZZ_CHECK(!str.contains(u'e') && !str.contains(u'E'), where + QStringLiteral(" Str ") + str);
        FUZZ_CHECK(IsNumeric(str) && Val(str) == v, where + QStringLiteral(" Str ") + str);
    } else {
        FUZZ_CHECK(str == (v > 0 ? QStringLiteral("inf") : QStringLiteral("-inf")), where + QStringLiteral(" Str ") + str);
    }

    const qint64 whole = Trunc(v);
    if (std::isfinite(v) && std::fabs(v) < 9.0e18) {
        FUZZ_CHECK(double(whole) == std::trunc(v), where);
        FUZZ_CHECK(Str(whole) == Str(std::trunc(v)), where + QStringLiteral(" Str ") + Str(whole));
    }
    FUZZ_CHECK(Val(Str(whole)) == double(whole) || std::fabs(double(whole)) > 9.0e15, where);
}

void checkFields(const QString& s, const QString& sep)
{
    const QString where = fuzz::escaped(s) + QStringLiteral(" sep ") + fuzz::escaped(sep);
    const QStringList pieces = Split(s, sep);
    FUZZ_CHECK(pieces.size() == CountFields(s, sep) && pieces.size() >= 1, where);
    FUZZ_CHECK(pieces.join(sep) == s, where);
    if (sep.isEmpty())
        FUZZ_CHECK(pieces.size() == 1, where);
}

void checkTexts(const QString& s)
{
    const QString where = fuzz::escaped(s);
    const QString trimmed = Trim(s);
    FUZZ_CHECK(Trim(trimmed) == trimmed && s.contains(trimmed), where);
    FUZZ_CHECK(trimmed.isEmpty() || (!trimmed.front().isSpace() && !trimmed.back().isSpace()), where);
    const QString upper = Uppercase(s);
    FUZZ_CHECK(Uppercase(QString(s)) == upper, where);
    FUZZ_CHECK(IsNumeric(upper) == IsNumeric(s) || s.contains(u'e'), where);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Fields f(data, size);
    const QString s = f.text(0);
    const qint64 n = f.number(1, 0);
    const qint64 start = f.number(2, 0);
    const QString sep = f.text(3);

    // Counts near the text's length reach the edges of a surrogate pair.
    const qsizetype len = Len(s);
    for (qsizetype k : {qsizetype(n), len - 1, len, len + 1, qsizetype(0), qsizetype(-1)})
        checkParts(s, k, qsizetype(start));
    checkParts(s, qsizetype(n), 1);

    for (qsizetype i = 0; i < f.count() && i < 4; ++i) {
        checkNumber(f.text(i));
        checkTexts(f.text(i));
    }
    checkFields(s, sep);
    checkFields(s, QStringLiteral(","));
    return 0;
}

#pragma once
// Text and number operations the label rules are written in. QtCore only.
//
// Characters are Unicode code points: a surrogate pair counts as one character, a lone
// surrogate as one character of its own. Positions count from 1, as in Mid. Texts without
// surrogates (nearly all) take a fast path where a character is one QChar.
//
// The readings chosen where a choice was open are stated at each operation
// below and decided in text.cpp:
// - a blank is a character for which QChar::isSpace is true (Trim removes them, Val skips
//   them at the start);
// - a digit is one of the ten ASCII characters "0" to "9", nothing else;
// - a number is: optional "+" or "-", digits with at most one "." among or after them (at
//   least one digit in all), then optionally "e" or "E", an optional sign and digits.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <type_traits>

namespace plat::text {

// Number of characters.
qsizetype Len(const QString& s);
qsizetype Len(QStringView s);
// The first n characters; the whole text when n is at least its length; "" for n <= 0.
QString Left(const QString& s, qsizetype n);
// The last n characters; the whole text when n is at least its length; "" for n <= 0.
QString Right(const QString& s, qsizetype n);
// n characters from position `start` (from 1). A start below 1 counts as 1; a start past
// the end gives "". A negative n gives the rest of the text, as Mid without a count does
// (this decides the SKU with letters and no digit after them: "399EGC" keeps "EGC").
QString Mid(const QString& s, qsizetype start, qsizetype n);
// The rest of the text from position `start`.
QString Mid(const QString& s, qsizetype start);
// The same on views, without copying: the QString forms above are made from these.
QStringView Left(QStringView s, qsizetype n);
QStringView Right(QStringView s, qsizetype n);
QStringView Mid(QStringView s, qsizetype start, qsizetype n);
QStringView Mid(QStringView s, qsizetype start);

// The number at the start of the text: blanks are skipped, then the longest number (see
// above) is read; what follows it is ignored. No number there gives 0 ("", "abc", "-",
// ".", "e5"); "  12" gives 12, "-5" gives -5, "+5" 5, "9999.9" 9999.9, "1e3" 1000,
// "12abc" 12, "1e" 1, "1.2.3" 1.2. A number too large for a double gives plus or minus
// infinity, one too small gives 0; never NaN, never -0.
double Val(const QString& s);
// Str of a whole number: decimal digits with a leading "-" when negative.
QString Str(qint64 n);
// Any other integer type goes to Str(qint64), not to the floating-point Str.
template <typename T>
    requires std::is_integral_v<T> && (!std::is_same_v<T, bool>) &&
             (std::is_signed_v<T> || sizeof(T) < sizeof(qint64))
QString Str(T n)
{
    return Str(static_cast<qint64>(n));
}
// Str of a floating-point value: a whole value gives its plain decimal digits ("366",
// "-2", "0" for -0, every digit for large values); any other value gives the shortest
// fixed-point text that reads back to it ("5.5", "0.1", "-0.25"), never an exponent;
// "inf", "-inf" and "nan" for those.
QString Str(double d);
// The characters that IsNumeric of a one-character text counts as digits.
constexpr bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
// True when the whole text is one number (see above), without blanks around it:
// "5", "-5", "+5", "1.5", ".5", "5.", "1e3". False for "", " ", "+", "-", ".", "e",
// " 5", "5 ", "12abc", letters, and for digits other than "0" to "9".
bool IsNumeric(const QString& s);
// The text with its letters in capitals (Unicode case mapping: "ß" gives "SS"); a lone
// surrogate is kept as it is.
QString Uppercase(const QString& s);
QString Uppercase(QString&& s);  // converts in place where it can
// The text without blanks at its start and end.
QString Trim(const QString& s);
// The pieces of the text between the separators, in order, indexed from 0; found from the
// left without overlap, compared exactly. Always CountFields pieces: "" gives one empty
// piece, "a," gives "a" and "". An empty separator gives the whole text as one piece.
QStringList Split(const QString& s, const QString& separator);
// The number of pieces Split gives: the number of separators found plus 1.
qsizetype CountFields(const QString& s, const QString& separator);
// Calls line(QStringView) for every line of the text, in order, each without its line
// ending. A line ends at LF, CR, or CR followed by LF; a line ending after the last line
// starts no further line ("" has no line, "\n" one empty line). The CSV import and the
// vendor data file read lines alike through this.
template <typename F>
void forEachLine(QStringView text, F&& line)
{
    const qsizetype n = text.size();
    qsizetype pos = 0;
    while (pos < n) {
        qsizetype end = pos;
        while (end < n && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        line(text.sliced(pos, end - pos));
        pos = end;
        if (pos < n)
            pos += (text[pos] == u'\r' && pos + 1 < n && text[pos + 1] == u'\n') ? 2 : 1;
    }
}
// Truncation toward zero (9999.7 -> 9999, -0.5 -> 0); out-of-range values clamp to the
// qint64 bounds, NaN gives 0.
qint64 Trunc(double d);
// Whether c is a control character: U+0000 to U+001F, or U+007F.
constexpr bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F; }
// The text as a message shows it: each control character, which a message box would not
// show (or would end the text at), written as its code point, "<U+0009>".
QString ControlsShown(const QString& s);

}  // namespace plat::text

#pragma once
// The input format shared by the fuzz targets: the bytes are a list of fields, one a line
// ("\n" ends a field), so that a seed is plain text a person can write and read.
//
// The bytes are UTF-8 (read as Qt reads UTF-8: a malformed sequence becomes U+FFFD), unless
// they start with the UTF-16LE byte order mark FF FE: then the rest is raw UTF-16LE units,
// any value, lone surrogates included (an odd last byte is dropped). That is the only way
// to reach texts that no UTF-8 file decodes to.
//
// A failed check prints what failed and aborts, so that libFuzzer (or the replay program)
// keeps the input and reports it as a crash.
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace fuzz {

inline QString decodeInput(const uint8_t* data, size_t size)
{
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        QString s;
        s.reserve(qsizetype((size - 2) / 2));
        for (size_t i = 2; i + 1 < size; i += 2)
            s.append(QChar(char16_t(data[i] | (data[i + 1] << 8))));
        return s;
    }
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The fields of the input; missing fields read as "".
class Fields {
public:
    Fields(const uint8_t* data, size_t size)
        : fields_(decodeInput(data, size).split(u'\n'))
    {
    }
    QString text(qsizetype i) const { return i < fields_.size() ? fields_[i] : QString(); }
    // A whole number written in decimal digits with an optional "-" (anything after the
    // digits is ignored), clamped to the range; `fallback` when the field has no digits.
    qint64 number(qsizetype i, qint64 fallback, qint64 lo = std::numeric_limits<qint64>::min(),
                  qint64 hi = std::numeric_limits<qint64>::max()) const
    {
        const QString f = text(i);
        qsizetype k = 0;
        const bool negative = k < f.size() && f[k] == u'-';
        if (negative)
            ++k;
        if (k >= f.size() || f[k] < u'0' || f[k] > u'9')
            return fallback;
        // Accumulate in a wide unsigned with saturation, then clamp.
        unsigned long long v = 0;
        for (; k < f.size() && f[k] >= u'0' && f[k] <= u'9'; ++k) {
            const unsigned d = unsigned(f[k].unicode() - u'0');
            v = v > (std::numeric_limits<unsigned long long>::max() - d) / 10
                    ? std::numeric_limits<unsigned long long>::max()
                    : v * 10 + d;
        }
        constexpr unsigned long long kMaxMagnitude = 1ULL << 63;
        if (v > kMaxMagnitude)
            v = kMaxMagnitude;
        qint64 r;
        if (negative)
            r = v == kMaxMagnitude ? std::numeric_limits<qint64>::min() : -qint64(v);
        else
            r = v == kMaxMagnitude ? std::numeric_limits<qint64>::max() : qint64(v);
        return r < lo ? lo : (r > hi ? hi : r);
    }
    qsizetype count() const { return fields_.size(); }

private:
    QStringList fields_;
};

// The text with every character outside printable ASCII written as \uXXXX, quoted.
inline QString escaped(const QString& s)
{
    QString out = QStringLiteral("\"");
    for (QChar c : s) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F && c != u'\\')
            out.append(c);
        else
            out.append(QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0')));
    }
    return out + u'"';
}

[[noreturn]] inline void fail(const char* file, int line, const char* what, const QString& detail)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n  %s\n", file, line, what,
                 qPrintable(detail));
    std::fflush(stderr);
    std::abort();
}

}  // namespace fuzz

// Checks a property of the code under test; `detail` is a QString shown on failure.
#define FUZZ_CHECK(cond, detail)                                 \
    do {                                                         \
        if (!(cond))                                             \
            ::fuzz::fail(__FILE__, __LINE__, #cond, (detail));   \
    } while (0)

#include "platform/text_decoding.h"

#include <QStringConverter>
#include <QStringDecoder>

namespace plat {

namespace {

// The length of the well-formed UTF-8 sequence at the start of `p` (n > 0 bytes left): 1
// for ASCII; 0 when there is none there (a byte that starts no sequence, a sequence cut
// short, an overlong form, an encoded surrogate, a code point past U+10FFFF).
int utf8SequenceAt(const unsigned char* p, qsizetype n)
{
    const unsigned char lead = p[0];
    if (lead < 0x80)
        return 1;
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (n < length || p[1] < low || p[1] > high)
        return 0;
    for (int i = 2; i < length; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    return length;
}

// UTF-8 read sequence by sequence: each well-formed sequence gives its character, and each
// byte that is not part of one gives one character, that of its Latin-1 value.
QString decodeUtf8AndStrayBytes(QByteArrayView data)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data.data());
    const qsizetype n = data.size();
    QString text(n, Qt::Uninitialized);  // a sequence never gives more units than it has bytes
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    qsizetype units = 0;
    for (qsizetype i = 0; i < n;) {
        const int length = utf8SequenceAt(p + i, n - i);
        if (length <= 1) {
            out[units++] = p[i++];
            continue;
        }
        char32_t c = p[i] & (0x7F >> length);
        for (int j = 1; j < length; ++j)
            c = (c << 6) | (p[i + j] & 0x3F);
        if (QChar::requiresSurrogates(c)) {
            out[units++] = QChar::highSurrogate(c);
            out[units++] = QChar::lowSurrogate(c);
        } else {
            out[units++] = char16_t(c);
        }
        i += length;
    }
    text.truncate(units);
    return text;
}

// A surrogate that is not half of a pair (a UTF-16 file cut or edited mid-character) made
// the replacement character: no encoding can write it out again, so a text read, saved and
// read again would change.
void replaceLoneSurrogates(QString& text)
{
    char16_t* p = reinterpret_cast<char16_t*>(text.data());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (QChar::isHighSurrogate(p[i]) && i + 1 < n && QChar::isLowSurrogate(p[i + 1]))
            ++i;
        else if (QChar::isSurrogate(p[i]))
            p[i] = QChar::ReplacementCharacter;
    }
}

}  // namespace

QString decodeTextFile(const QByteArray& bytes)
{
    // Stateless: a sequence that the end of the file cuts short is an error, not a state
    // kept for more bytes that never come (which would drop the file's last bytes).
    constexpr auto kStateless = QStringConverter::Flag::Stateless;
    QByteArrayView data(bytes);
    const auto bom = QStringConverter::encodingForData(data);
    if (bom && *bom != QStringConverter::Utf8) {
        QStringDecoder decoder(*bom, kStateless);  // skips the byte order mark
        QString text = decoder(data);
        if (!decoder.hasError()) {
            replaceLoneSurrogates(text);
            return text;
        }
    }
    static constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
    if (data.startsWith(QByteArrayView(kUtf8Bom, 3)))
        data = data.sliced(3);
    // Nearly every file is valid UTF-8 as a whole: Qt's decoder reads it fastest.
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::ConvertInitialBom | kStateless);
    QString text = utf8(data);
    if (!utf8.hasError())
        return text;
    // One stray byte must not turn every accented letter of the file into two characters.
    return decodeUtf8AndStrayBytes(data);
}

}  // namespace plat

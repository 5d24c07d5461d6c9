#include "batch/csv_import.h"

#include "platform/text.h"

#include <QStringConverter>
#include <QStringDecoder>

namespace batch {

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

}  // namespace

QString decodeCsvText(const QByteArray& bytes)
{
    // Stateless: a sequence that the end of the file cuts short is an error, not a state
    // kept for more bytes that never come (which would drop the file's last bytes).
    constexpr auto kStateless = QStringConverter::Flag::Stateless;
    QByteArrayView data(bytes);
    const auto bom = QStringConverter::encodingForData(data);
    if (bom && *bom != QStringConverter::Utf8) {
        QStringDecoder decoder(*bom, kStateless);  // skips the byte order mark
        QString text = decoder(data);
        if (!decoder.hasError())
            return text;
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

namespace {

// Fills `row` from one line: field j (split at ",") trimmed into column j; fields past
// the twelfth are dropped. True when one of the dropped fields held text.
bool fillRow(BatchRow& row, QStringView line)
{
    row.reserve(line.size());
    int column = 0;
    qsizetype start = 0;
    qsizetype rest = -1;  // where the fields past the twelfth start, if there are any
    while (column < kColumnCount) {
        qsizetype comma = line.indexOf(u',', start);
        const qsizetype end = comma < 0 ? line.size() : comma;
        const QStringView raw = line.sliced(start, end - start);
        // The field as a string that borrows the line's characters; Trim copies only when
        // there is something to cut off.
        const QString field = plat::text::Trim(QString::fromRawData(raw.data(), raw.size()));
        if (column == kStatusColumn)
            row.setCell(column, QString(field.constData(), field.size()));
        else
            row.appendCell(field, column);
        ++column;
        if (comma < 0)
            break;
        start = comma + 1;
        if (column == kColumnCount)
            rest = start;
    }
    row.squeeze();
    if (rest < 0)
        return false;
    for (const QChar c : line.sliced(rest))
        if (c != u',' && !c.isSpace())
            return true;
    return false;
}

}  // namespace

CsvImport parseCsv(const QString& text, bool firstLineIsHeader)
{
    CsvImport out;
    // A rough guess of the number of lines saves the vector's regrowth.
    out.rows.reserve(std::size_t(text.size() / 48 + 1));
    qsizetype lineNumber = 0;
    plat::text::forEachLine(text, [&](QStringView line) {
        ++lineNumber;
        if (lineNumber == 1 && firstLineIsHeader)
            return;
        BatchRow row;
        if (fillRow(row, line)) {
            if (out.linesWithExtraFields++ < CsvImport::kExtraFieldLinesNamed)
                out.firstLinesWithExtraFields.push_back(lineNumber);
        }
        if (row.isBlank())
            ++out.blankRowsRemoved;
        else
            out.rows.push_back(std::move(row));
    });
    return out;
}

CsvImport parseCsvFile(const QByteArray& bytes, bool firstLineIsHeader)
{
    return parseCsv(decodeCsvText(bytes), firstLineIsHeader);
}

QString blankRowsMessage(qsizetype count)
{
    return plat::text::Str(qint64(count)) + QStringLiteral(" blank rows were deleted from import.");
}

QString extraFieldsMessage(qsizetype lines, const std::vector<qsizetype>& firstLines)
{
    if (lines <= 0)
        return {};
    const QString dropped = QStringLiteral("the fields after the twelfth were not imported.");
    if (lines == 1 && firstLines.size() == 1)
        return QStringLiteral("Line %1 has more than 12 fields; %2").arg(firstLines[0]).arg(dropped);
    // "lines 3, 5 and 9"; past the lines named, "lines 3, 5, ... 40 and 2 more".
    QStringList named;
    for (const qsizetype line : firstLines)
        named << QString::number(line);
    if (lines > qsizetype(firstLines.size()))
        named << QStringLiteral("%1 more").arg(lines - qsizetype(firstLines.size()));
    const QString last = named.takeLast();
    const QString list = named.isEmpty()
                             ? last
                             : named.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    return QStringLiteral("%1 lines have more than 12 fields (lines %2); %3")
        .arg(lines)
        .arg(list, dropped);
}

}  // namespace batch

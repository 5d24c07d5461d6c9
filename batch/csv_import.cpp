#include "batch/csv_import.h"

#include "platform/text.h"
#include "platform/text_decoding.h"

namespace batch {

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
            if (out.linesWithExtraFields++ == 0)
                out.firstLineWithExtraFields = lineNumber;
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
    return parseCsv(plat::decodeTextFile(bytes), firstLineIsHeader);
}

QString blankRowsMessage(qsizetype count)
{
    return plat::text::Str(qint64(count)) + QStringLiteral(" blank rows were deleted from import.");
}

QString extraFieldsMessage(qsizetype lines, qsizetype firstLine)
{
    if (lines == 1) {
        return QStringLiteral("Line %1 has more than 12 fields; the fields after the twelfth "
                              "were not imported.")
            .arg(firstLine);
    }
    return QStringLiteral("%1 lines have more than 12 fields (the first is line %2); the fields "
                          "after the twelfth were not imported.")
        .arg(lines)
        .arg(firstLine);
}

}  // namespace batch

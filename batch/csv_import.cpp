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
    return parseCsv(plat::decodeTextFile(bytes), firstLineIsHeader);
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

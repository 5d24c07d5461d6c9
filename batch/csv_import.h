#pragma once
// Reading a CSV file of batch rows: one row per line, fields split at "," (no quoting, so
// quotation marks are ordinary characters), each field trimmed, field j into column j.
#include "batch/batch_row.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace batch {

struct CsvImport {
    std::vector<BatchRow> rows;    // in the order of the lines, blank rows removed
    qsizetype blankRowsRemoved = 0;
    // Lines whose fields past the twelfth held text (dropped: the list has no column for
    // them), and the first kExtraFieldLinesNamed of them, counted from 1 in the file, a
    // header line included.
    static constexpr qsizetype kExtraFieldLinesNamed = 10;
    qsizetype linesWithExtraFields = 0;
    std::vector<qsizetype> firstLinesWithExtraFields;
};

// Splits the text into rows. Lines end at LF, CRLF or CR; a line ending after the last line
// makes no extra row. With `firstLineIsHeader` the first line is dropped unread. Fields past
// the twelfth are dropped; the lines where they held text are counted. Rows whose cells 0
// to 3 are all empty are removed and counted.
CsvImport parseCsv(const QString& text, bool firstLineIsHeader);

// The file's text (plat::decodeTextFile), then parseCsv.
CsvImport parseCsvFile(const QByteArray& bytes, bool firstLineIsHeader);

// The message shown after an import that removed blank rows.
QString blankRowsMessage(qsizetype count);
// The message shown after an import that dropped fields holding text from `lines` lines:
// it names `firstLines`, and counts the others.
QString extraFieldsMessage(qsizetype lines, const std::vector<qsizetype>& firstLines);

}  // namespace batch

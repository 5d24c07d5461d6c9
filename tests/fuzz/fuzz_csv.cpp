// Fuzz target: the CSV import of a whole file into batch rows, and the batch calculation of
// the rows it gives.
//
// Input: the file's bytes as they are (text, binary, any line endings, any encoding).
//
// Checked, besides running without a crash, a hang or undefined behaviour, with and
// without a header line:
// - the decoding is that of a plain model: a UTF-16 or UTF-32 file with its byte order
//   mark as such, a surrogate without its other half read as U+FFFD; else (a UTF-8 byte order mark aside) each valid UTF-8 sequence gives its
//   character and each byte that is not part of one its Latin-1 character, so that nothing
//   of the file is lost;
// - the rows and the count of removed blank rows are those of a plain model of the import
//   (lines at LF, CRLF or CR; fields at ","; each trimmed; fields past the twelfth dropped;
//   rows whose cells 0 to 3 are empty removed and counted);
// - the header line is the only difference the check box makes;
// - every row's batch result is the model's, and calculateRows writes it with its tag.
#include "batch/batch_row.h"
#include "batch/calc_for_batch.h"
#include "batch/csv_import.h"
#include "platform/text.h"
#include "platform/text_decoding.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/label_model.h"

#include <QByteArray>
#include <QStringDecoder>

#include <array>
#include <vector>

namespace t = plat::text;

namespace {

using Cells = std::array<QString, batch::kColumnCount>;

struct Import {
    std::vector<Cells> rows;
    qsizetype blank = 0;
};

QStringList linesOf(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\n' && text[i] != u'\r')
            continue;
        lines << text.mid(start, i - start);
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

Import modelImport(const QString& text, bool header)
{
    QStringList lines = linesOf(text);
    if (header && !lines.isEmpty())
        lines.removeFirst();
    Import out;
    for (const QString& line : lines) {
        const QStringList fields = t::Split(line, QStringLiteral(","));
        Cells cells;
        for (qsizetype j = 0; j < fields.size() && j < batch::kColumnCount; ++j)
            cells[size_t(j)] = t::Trim(fields[j]);
        if (cells[0].isEmpty() && cells[1].isEmpty() && cells[2].isEmpty() && cells[3].isEmpty())
            ++out.blank;
        else
            out.rows.push_back(cells);
    }
    return out;
}

QString show(const Cells& c)
{
    QStringList e;
    for (const QString& s : c)
        e << fuzz::escaped(s);
    return u'[' + e.join(QStringLiteral(", ")) + u']';
}

// The model's decoding of bytes that are not UTF-16 or UTF-32: at each byte, the shortest
// run of one to four bytes that Qt's strict UTF-8 decoder reads as one character gives that
// character; where there is none, the byte gives its Latin-1 character.
QString modelDecoding(QByteArrayView bytes)
{
    QString out;
    for (qsizetype p = 0; p < bytes.size();) {
        qsizetype taken = 0;
        for (qsizetype length = 1; length <= 4 && p + length <= bytes.size() && !taken; ++length) {
            QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                            QStringConverter::Flag::ConvertInitialBom);
            const QString c = utf8(bytes.sliced(p, length));
            const bool one = c.size() == 1 || (c.size() == 2 && c[0].isHighSurrogate() &&
                                               c[1].isLowSurrogate());
            if (!utf8.hasError() && one) {
                out += c;
                taken = length;
            }
        }
        if (!taken) {
            out += QChar(char16_t(uchar(bytes[p])));
            taken = 1;
        }
        p += taken;
    }
    return out;
}

// What the user sees of a file: the text decoded from it.
void checkDecoding(const QByteArray& bytes, const QString& text)
{
    const QString where = QStringLiteral("decoded ") + fuzz::escaped(text.left(200));
    const auto bom = QStringConverter::encodingForData(bytes);
    if (bom && *bom != QStringConverter::Utf8) {
        QStringDecoder decoder(*bom, QStringConverter::Flag::Stateless);
        QString wide = decoder(bytes);
        if (!decoder.hasError()) {
            // Each code unit either belongs to a well-formed character or is replaced.
            for (qsizetype i = 0; i < wide.size(); ++i) {
                const bool pairStart = wide[i].isHighSurrogate() && i + 1 < wide.size()
                                       && wide[i + 1].isLowSurrogate();
                if (pairStart)
                    ++i;
                else if (wide[i].isSurrogate())
                    wide[i] = QChar(QChar::ReplacementCharacter);
            }
            FUZZ_CHECK(text == wide, where);
            return;
        }
    }
    const QByteArrayView body = bytes.startsWith("\xEF\xBB\xBF") ? QByteArrayView(bytes).sliced(3)
                                                                   : QByteArrayView(bytes);
    FUZZ_CHECK(text == modelDecoding(body),
               where + QStringLiteral("; model ") + fuzz::escaped(modelDecoding(body).left(200)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = plat::decodeTextFile(bytes);
    checkDecoding(bytes, text);

    qsizetype total[2] = {0, 0};
    for (const bool header : {false, true}) {
        const batch::CsvImport got = batch::parseCsvFile(bytes, header);
        const Import want = modelImport(text, header);
        const QString where = header ? QStringLiteral("with a header line")
                                     : QStringLiteral("without a header line");
        FUZZ_CHECK(got.blankRowsRemoved == want.blank,
                   where + QStringLiteral(": %1 blank rows removed, model %2")
                               .arg(got.blankRowsRemoved)
                               .arg(want.blank));
        FUZZ_CHECK(got.rows.size() == want.rows.size(),
                   where + QStringLiteral(": %1 rows, model %2").arg(got.rows.size()).arg(want.rows.size()));
        for (size_t r = 0; r < got.rows.size(); ++r) {
            Cells cells;
            for (int c = 0; c < batch::kColumnCount; ++c)
                cells[size_t(c)] = got.rows[r].cell(c);
            FUZZ_CHECK(cells == want.rows[r] && got.rows[r].tag == batch::RowTag::Unset,
                       where + QStringLiteral(": row %1 ").arg(r) + show(cells) +
                           QStringLiteral(", model ") + show(want.rows[r]));
            FUZZ_CHECK(!got.rows[r].isBlank(), where);
        }
        total[header] = got.rows.size() + got.blankRowsRemoved;
        if (got.blankRowsRemoved > 0)
            FUZZ_CHECK(batch::blankRowsMessage(got.blankRowsRemoved) ==
                           t::Str(got.blankRowsRemoved) +
                               QStringLiteral(" blank rows were deleted from import."),
                       where);

        if (header)
            continue;
        // The batch calculation of the rows read.
        const int currentYear = 2026;
        std::vector<batch::BatchRow> rows = got.rows;
        const bool allOk = batch::calculateRows(rows, currentYear);
        bool anyRed = false;
        for (size_t r = 0; r < rows.size(); ++r) {
            const Cells& c = want.rows[r];
            QString day = QStringLiteral("0"), month = day, year = day;
            if (!c[7].isEmpty()) {
                const QStringList p = t::Split(c[7], QStringLiteral("/"));
                month = p.value(0);
                day = p.value(1);
                year = p.value(2);
            }
            const QStringList model = fuzz::model::batchResult(
                c[0], fuzz::model::batchNumberCell(c[2], 0), day, month, year,
                fuzz::model::batchNumberCell(c[8], -1), c[9], currentYear);
            if (r < 64) {
                const QStringList result = batch::calcForRow(got.rows[r], currentYear);
                FUZZ_CHECK(result == model, QStringLiteral("row %1 ").arg(r) + show(c) +
                                                QStringLiteral(" gives ") + result.join(u'|') +
                                                QStringLiteral(", model ") + model.join(u'|'));
            }
            const bool ok = model[0] == QStringLiteral("OK");
            anyRed = anyRed || !ok;
            FUZZ_CHECK(rows[r].cell(batch::kStatusColumn) == model[0] &&
                           rows[r].tag == (ok ? batch::RowTag::Empty : batch::RowTag::Red),
                       QStringLiteral("row %1 ").arg(r) + show(c) + QStringLiteral(" status ") +
                           rows[r].cell(batch::kStatusColumn));
        }
        FUZZ_CHECK(allOk == !anyRed, QStringLiteral("calculateRows's result"));
    }
    // The header line is one line less, when there is a line.
    FUZZ_CHECK(total[true] == std::max<qsizetype>(total[false] - 1, 0),
               QStringLiteral("rows and blank rows: %1 with a header line, %2 without")
                   .arg(total[true])
                   .arg(total[false]));
    return 0;
}

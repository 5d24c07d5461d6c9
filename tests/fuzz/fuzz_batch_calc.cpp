// Fuzz target: the batch rules (CalcForBatch) over any batch row.
//
// Input: the fields of fuzz_input.h: the row's twelve cells (0 to 11, in the batch list's
// column order), the current year (a whole number; 2026 when absent, kept within 1000 to
// 9999), then a quantity and a production location position as whole numbers over the
// whole 64-bit range, for a direct call.
//
// Checked, besides running without a crash or undefined behaviour: the result for the row
// (calcForRow, and calculateRows on a list of that row) and the result of the direct call
// are those of a plain model of the batch rules, element by element.
#include "batch/batch_row.h"
#include "batch/calc_for_batch.h"
#include "platform/text.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/label_model.h"

#include <vector>

namespace t = plat::text;

namespace {

// The date of a "Date" cell as the batch reads it: month/day/year; an empty cell gives "0"
// for all three, a missing piece the empty text.
struct Date {
    QString day, month, year;
};
Date dateOf(const QString& cell)
{
    if (cell.isEmpty())
        return {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    const QStringList p = t::Split(cell, QStringLiteral("/"));
    return {p.value(1), p.value(0), p.value(2)};
}

QString show(const QStringList& l)
{
    QStringList e;
    for (const QString& s : l)
        e << fuzz::escaped(s);
    return u'[' + e.join(QStringLiteral(", ")) + u']';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Fields f(data, size);
    batch::BatchRow row;
    QStringList cells;
    for (int c = 0; c < batch::kColumnCount; ++c) {
        row.setCell(c, f.text(c));
        cells << f.text(c);
    }
    const int currentYear = int(f.number(12, 2026, 1000, 9999));
    const QString where = QStringLiteral("cells ") + show(cells) +
                          QStringLiteral(" current year %1").arg(currentYear);
    for (int c = 0; c < batch::kColumnCount; ++c)
        FUZZ_CHECK(row.cell(c) == cells[c], where + QStringLiteral(" cell %1 reads ").arg(c) +
                                                fuzz::escaped(row.cell(c)));

    const Date date = dateOf(cells[7]);
    const QStringList want = fuzz::model::batchResult(
        cells[0], fuzz::model::batchNumberCell(cells[2], 0), date.day, date.month, date.year,
        fuzz::model::batchNumberCell(cells[8], -1), cells[9], currentYear);
    const QStringList got = batch::calcForRow(row, currentYear);
    FUZZ_CHECK(got == want, where + QStringLiteral(" gives ") + show(got) +
                                QStringLiteral(", model ") + show(want));

    std::vector<batch::BatchRow> rows{row};
    const bool allOk = batch::calculateRows(rows, currentYear);
    FUZZ_CHECK(rows[0].cell(batch::kStatusColumn) == want[0], where);
    const bool ok = want[0] == QStringLiteral("OK");
    FUZZ_CHECK(allOk == ok, where);
    FUZZ_CHECK(rows[0].tag == (ok ? batch::RowTag::Empty : batch::RowTag::Red), where);
    for (int c = 0; c < batch::kStatusColumn; ++c)
        FUZZ_CHECK(rows[0].cell(c) == cells[c], where + QStringLiteral(" cell %1 changed").arg(c));

    // The direct call, with quantities and positions no cell gives.
    const qint64 qty = f.number(13, 40);
    const qint64 position = f.number(14, 0);
    const QStringList direct = batch::CalcForBatch(cells[0], qty, date.day, date.month, date.year,
                                                   position, cells[9], currentYear);
    const QStringList directWant = fuzz::model::batchResult(
        cells[0], qty, date.day, date.month, date.year, position, cells[9], currentYear);
    FUZZ_CHECK(direct == directWant,
               where + QStringLiteral(" qty %1 position %2 gives ").arg(qty).arg(position) +
                   show(direct) + QStringLiteral(", model ") + show(directWant));
    return 0;
}

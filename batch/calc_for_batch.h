#pragma once
// The batch rules: the label data rules applied to one batch row, stopping at the first
// failed check with its status code.
#include "batch/batch_row.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace batch {

namespace status {
inline const QString kOk = QStringLiteral("OK");
inline const QString kErrUsSku = QStringLiteral("Err-US SKU");
inline const QString kErrWsQty = QStringLiteral("Err-WS Qty");
inline const QString kErrDest = QStringLiteral("Err-Dest");
inline const QString kErrDateYr = QStringLiteral("Err-DateYr");
inline const QString kErrDateMon = QStringLiteral("Err-DateMon");
inline const QString kErrDateDay = QStringLiteral("Err-DateDay");
}  // namespace status

// Elements of a batch result: the status code alone, or "OK" and the five label data.
enum BatchResultElement {
    kResultStatus = 0,
    kResultUsStockNum = 1,
    kResultNumSpaces = 2,
    kResultWq = 3,
    kResultDestination = 4,
    kResultDateCode = 5,
};

// The checks in their order; the first that fails gives its status code alone.
// `currentYear` completes a 2-character year.
QStringList CalcForBatch(const QString& usSku, qint64 wholesaleQty, const QString& day,
                         const QString& month, const QString& year, qint64 prodLocPosition,
                         const QString& recLoc, int currentYear);

// The production date of a "Date" cell (month/day/year). An empty cell gives "0" for all
// three. A cell with fewer than three pieces gives the empty text for each missing piece,
// so the row fails its date check instead of reading past the pieces; pieces after the
// third are ignored.
struct ProductionDate {
    QString day;
    QString month;
    QString year;
};
ProductionDate productionDate(const QString& dateCell);

// The arguments of CalcForBatch as the batch list gives them: cell 0, Val of cell 2 made
// whole, the date of cell 7, Val of cell 8 made whole, cell 9.
QStringList calcForRow(const BatchRow& row, int currentYear);

// Gives every row its status code (cell 11) and tag ("red" when the code is not "OK", else
// the empty tag) from its cells. True when no row is red. Large batches are shared out
// over the processor's cores; the rows are independent of each other.
bool calculateRows(std::vector<BatchRow>& rows, int currentYear);

}  // namespace batch

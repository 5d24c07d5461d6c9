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

// The wholesale quantity of a "Whsle Qty" cell and the production location position of a
// "Prod Loc" cell, as the batch window reads them: Val of the cell made whole ("40.7" gives
// 40, "6.9" gives 6). A cell that is not a plain decimal number (an optional sign, digits
// with at most one ".", blanks around them allowed) gives a value that fails its check
// (quantity 0, position -1) instead of the number that its first characters happen to
// make: "40 cases", "4O" or "1e3" is no quantity, and an empty or wordy location is not the
// first location of the list.
qint64 quantityOfCell(const QString& cell);
qint64 positionOfCell(const QString& cell);

// The arguments of CalcForBatch as the batch list gives them: cell 0, the number of cell 2,
// the date of cell 7, the number of cell 8, cell 9.
QStringList calcForRow(const BatchRow& row, int currentYear);

// Gives every row its status code (cell 11) and tag ("red" when the code is not "OK", else
// the empty tag) from its cells. True when no row is red. Large batches are shared out
// over the processor's cores; the rows are independent of each other.
bool calculateRows(std::vector<BatchRow>& rows, int currentYear);

}  // namespace batch

#include "batch/calc_for_batch.h"

#include "label/label_rules.h"
#include "platform/text.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

namespace batch {

using namespace plat::text;

QStringList CalcForBatch(const QString& usSku, qint64 wholesaleQty, const QString& day,
                         const QString& month, const QString& year, qint64 prodLocPosition,
                         const QString& recLoc, int currentYear)
{
    // 1. The SKU's length.
    const qsizetype skuLength = Len(usSku);
    if (skuLength < 2 || skuLength > 11)
        return {status::kErrUsSku};
    // 2. The wholesale quantity.
    if (wholesaleQty < 1 || wholesaleQty > label::kMaxQuantity)
        return {status::kErrWsQty};
    // 3. The receiving location.
    if (recLoc.isEmpty())
        return {status::kErrDest};
    // 4. Year completion and length.
    if (!label::yearLengthOk(year))
        return {status::kErrDateYr};
    const QString fullYear = label::completeYear(year, currentYear);
    // 5. The year's range.
    if (!label::yearInRange(fullYear, label::kBatchMinYear))
        return {status::kErrDateYr};
    // 6. The month.
    const QString paddedMonth = label::padMonth(month);
    if (!label::monthInRange(paddedMonth))
        return {status::kErrDateMon};
    // 7. The day.
    if (!label::dayInRange(day))
        return {status::kErrDateDay};
    // 8. Days before the month, with the leap rule.
    const double dayOfYear = label::dayOfYear(paddedMonth, day, label::isLeapYear(fullYear));
    // 9. The production location prefix.
    const std::optional<QString> prefix = label::prodLocPrefix(prodLocPosition);
    if (!prefix)
        return {status::kErrDest};
    // 10. Day of the year and date code.
    const QString dc = label::dateCode(*prefix, fullYear, label::dayOfYear3(dayOfYear));
    // 11. The SKU split.
    const label::SkuSplit sku = label::splitSku(usSku);
    if (sku.tooManyLeadingDigits)
        return {status::kErrUsSku};
    // 12. The wholesale quantity code, from the whole number.
    const QString wq = label::wholesaleQtyCode(Str(wholesaleQty));
    // 13. The destination.
    const QString dest = label::destination(recLoc);
    // 14.
    return {status::kOk, sku.usStockNum, sku.numSpaces, wq, dest, dc};
}

ProductionDate productionDate(const QString& dateCell)
{
    if (dateCell.isEmpty()) {
        static const QString zero = QStringLiteral("0");
        return {zero, zero, zero};
    }
    const QStringList pieces = Split(dateCell, QStringLiteral("/"));
    auto piece = [&](qsizetype i) { return i < pieces.size() ? pieces[i] : QString(); };
    return {piece(1), piece(0), piece(2)};
}

namespace {

// An optional sign, digits with at most one "." among or after them, at least one digit,
// blanks around.
bool isPlainDecimal(QStringView cell)
{
    QStringView t = cell.trimmed();
    if (t.startsWith(u'+') || t.startsWith(u'-'))
        t = t.sliced(1);
    bool digit = false, point = false;
    for (const QChar c : t) {
        if (c == u'.' && !point)
            point = true;
        else if (IsDigit(c.unicode()))
            digit = true;
        else
            return false;
    }
    return digit;
}

}  // namespace

qint64 quantityOfCell(const QString& cell)
{
    return isPlainDecimal(cell) ? label::wholeValue(cell) : 0;
}

qint64 positionOfCell(const QString& cell)
{
    return isPlainDecimal(cell) ? label::wholeValue(cell) : -1;
}

QStringList calcForRow(const BatchRow& row, int currentYear)
{
    const ProductionDate date = productionDate(row.cell(7));
    return CalcForBatch(row.cell(0), quantityOfCell(row.cell(2)), date.day, date.month,
                        date.year, positionOfCell(row.cell(8)), row.cell(9), currentYear);
}

bool calculateRows(std::vector<BatchRow>& rows, int currentYear)
{
    std::atomic<bool> anyRed{false};
    auto work = [&](std::size_t begin, std::size_t end) {
        bool red = false;
        for (std::size_t i = begin; i < end; ++i) {
            BatchRow& row = rows[i];
            // Only the status code is kept, and it is one of the constant codes.
            const QString code = calcForRow(row, currentYear).at(kResultStatus);
            const bool failed = code != status::kOk;
            row.setCell(kStatusColumn, code);
            row.tag = failed ? RowTag::Red : RowTag::Empty;
            red = red || failed;
        }
        if (red)
            anyRed = true;
    };
    constexpr std::size_t kRowsPerThread = 4096;
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t parts = std::min(cores, rows.size() / kRowsPerThread);
    if (parts <= 1) {
        work(0, rows.size());
        return !anyRed;
    }
    // The first share runs here, the others on threads of their own; a share whose thread
    // cannot be started runs here too. An exception in any share is passed on once all
    // have ended.
    const std::size_t chunk = (rows.size() + parts - 1) / parts;
    std::vector<std::exception_ptr> failures(parts);
    auto part = [&](std::size_t p) {
        try {
            work(p * chunk, std::min(rows.size(), (p + 1) * chunk));
        } catch (...) {
            failures[p] = std::current_exception();
        }
    };
    std::vector<std::thread> pool;
    std::vector<std::size_t> here{0};
    for (std::size_t p = 1; p < parts; ++p) {
        try {
            pool.emplace_back(part, p);
        } catch (const std::system_error&) {
            here.push_back(p);
        }
    }
    for (std::size_t p : here)
        part(p);
    for (std::thread& t : pool)
        t.join();
    for (const std::exception_ptr& e : failures)
        if (e)
            std::rethrow_exception(e);
    return !anyRed;
}

}  // namespace batch

#include "label/label_calc.h"

#include "label/label_rules.h"
#include "platform/text.h"

namespace label {

CalcOutcome calculateLabel(const LabelInput& input, int currentYear)
{
    // The steps of the calculation, in their order.
    CalcOutcome out;
    // 1. Start: status line "", red, hidden; error state none.
    out.status = StatusLine{QString(), kStatusRed, false};
    ErrorState error = ErrorState::None;
    bool checkMessage = false;
    auto writeCheckMessage = [&](const QString& text) {
        out.status.text = text;
        out.status.colour = kStatusRed;
        out.status.shown = true;
        checkMessage = true;
    };

    // 2. Quantity check.
    if (wholeValue(input.qty) > kMaxQuantity) {
        out.stop = Stop::Quantity;
        out.messageBoxText = kMsgQuantity;
        return out;
    }

    // 3. Year completion and length.
    bool completed = false;
    const QString year = completeYear(input.year, currentYear, &completed);
    if (completed)
        out.completedYear = year;
    if (!yearLengthOk(input.year)) {
        out.stop = Stop::YearLength;
        out.status = StatusLine{kMsgYearLength, kStatusRed, true};
        return out;
    }

    // 4. Two-character month; 5. leap rule.
    const QString month = padMonth(input.month);
    const bool leap = isLeapYear(year);

    // 6.-8. Year, month and day checks: they write their message and go on.
    if (!yearInRange(year, kLabelMinYear)) {
        writeCheckMessage(kMsgYear);
        error = ErrorState::Date;
    }
    if (!monthInRange(month)) {
        writeCheckMessage(kMsgMonth);
        error = ErrorState::Date;
    }
    if (!dayInRange(input.day)) {
        writeCheckMessage(kMsgDay);
        error = ErrorState::Date;
    }

    // 9.-12. Days before the month, prefix, day of the year, date code.
    const std::optional<QString> prefix = prodLocPrefix(input.prodLocPosition);
    if (!prefix)
        writeCheckMessage(kMsgPrefix);  // the error state is not changed
    LabelData data;
    data.dc = dateCode(prefix.value_or(QString()), year,
                       dayOfYear3(dayOfYear(month, input.day, leap)));

    // 13. SKU split.
    SkuSplit sku = splitSku(input.usSku);
    if (sku.tooManyLeadingDigits)
        error = ErrorState::Sku;
    data.numSpaces = std::move(sku.numSpaces);
    data.usStockNum = std::move(sku.usStockNum);

    // 14. Wholesale quantity code; 15. empty quantity.
    data.wq = wholesaleQtyCode(input.qty);
    if (input.qty.isEmpty())
        error = ErrorState::Quantity;

    // 16. The field error code of the error state's last value.
    switch (error) {
    case ErrorState::Sku: data.usStockNum = kErrUsSku; break;
    case ErrorState::Date: data.dc = kErrDate; break;
    case ErrorState::Quantity: data.wq = kErrQty; break;
    case ErrorState::None: break;
    }

    // 17. Destination.
    data.destination = destination(input.recLoc);

    // 18. Status.
    if (!checkMessage)
        out.status = StatusLine{kStatusOk, kStatusGreen, true};
    out.errorState = error;
    out.data = std::move(data);
    return out;
}

}  // namespace label

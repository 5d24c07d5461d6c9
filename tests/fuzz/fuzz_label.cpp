// Fuzz target: the label calculation over any label input and current year.
//
// Input: the fields of fuzz_input.h, in this order: U.S. SKU, SAP material number,
// quantity, partial quantity, vendor ID, PO number, made in, description, month, day, year,
// production location position (a whole number), receiving location, current year (a
// whole number; 2026 when absent, kept within 1000 to 9999).
//
// Besides running without a crash or undefined behaviour, the outcome is checked against
// a plain model of the label rules written here, character by character: the stops, the
// completed year, the status line, which field error code is written, and the label data.
#include "label/label_calc.h"
#include "label/label_rules.h"
#include "platform/text.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/label_model.h"

using namespace label;
namespace t = plat::text;

namespace {

using namespace fuzz::model;

QString show(const LabelInput& in, int year)
{
    return QStringLiteral("sku %1 qty %2 month %3 day %4 year %5 pos %6 recLoc %7 current %8")
        .arg(fuzz::escaped(in.usSku), fuzz::escaped(in.qty), fuzz::escaped(in.month),
             fuzz::escaped(in.day), fuzz::escaped(in.year))
        .arg(in.prodLocPosition)
        .arg(fuzz::escaped(in.recLoc))
        .arg(year);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Fields f(data, size);
    LabelInput in;
    in.usSku = f.text(0);
    in.sapMatNum = f.text(1);
    in.qty = f.text(2);
    in.partialQty = f.text(3);
    in.vendorId = f.text(4);
    in.poNumber = f.text(5);
    in.madeIn = f.text(6);
    in.description = f.text(7);
    in.month = f.text(8);
    in.day = f.text(9);
    in.year = f.text(10);
    in.prodLocPosition = f.number(11, 0);
    in.recLoc = f.text(12);
    const int currentYear = int(f.number(13, 2026, 1000, 9999));

    const CalcOutcome out = calculateLabel(in, currentYear);
    const QString where = show(in, currentYear);

    // The quantity stop.
    if (t::Trunc(t::Val(in.qty)) > 9999) {
        FUZZ_CHECK(out.stop == Stop::Quantity, where);
        FUZZ_CHECK(out.messageBoxText == kMsgQuantity, where);
        FUZZ_CHECK(!out.data && !out.completedYear && !out.status.shown, where);
        return 0;
    }
    FUZZ_CHECK(out.stop != Stop::Quantity && out.messageBoxText.isEmpty(), where);

    // Year completion and the year-length stop.
    const qsizetype yearChars = qsizetype(characters(in.year).size());
    const QString year =
        yearChars == 2 ? QString::number(currentYear).left(2) + in.year : in.year;
    FUZZ_CHECK(out.completedYear.has_value() == (yearChars == 2), where);
    if (out.completedYear)
        FUZZ_CHECK(*out.completedYear == year, where);
    if (yearChars != 2 && yearChars != 4) {
        FUZZ_CHECK(out.stop == Stop::YearLength, where);
        FUZZ_CHECK(out.status.text == kMsgYearLength && out.status.shown &&
                       out.status.colour == kStatusRed,
                   where);
        FUZZ_CHECK(!out.data, where);
        return 0;
    }
    FUZZ_CHECK(out.stop == Stop::None && out.data, where);
    const LabelData& d = *out.data;

    // The checks, the status line and the error state.
    const QString month = monthOf2(in.month);
    const double y = t::Val(year), m = t::Val(month), day = t::Val(in.day);
    const bool yearBad = y < 1960 || y > 3000;
    const bool monthBad = m < 1 || m > 12;
    const bool dayBad = day < 1 || day > 31;
    bool prefixMissing = false;
    const QString prefix = prefixAt(in.prodLocPosition, &prefixMissing);
    QString message;
    if (yearBad)
        message = kMsgYear;
    if (monthBad)
        message = kMsgMonth;
    if (dayBad)
        message = kMsgDay;
    if (prefixMissing)
        message = kMsgPrefix;
    FUZZ_CHECK(out.status.shown, where);
    if (message.isEmpty())
        FUZZ_CHECK(out.status.text == kStatusOk && out.status.colour == kStatusGreen, where);
    else
        FUZZ_CHECK(out.status.text == message && out.status.colour == kStatusRed, where);

    const SkuModel sku = modelSku(in.usSku);
    ErrorState error = ErrorState::None;
    if (yearBad || monthBad || dayBad)
        error = ErrorState::Date;
    if (sku.tooManyLeadingDigits)
        error = ErrorState::Sku;
    if (in.qty.isEmpty())
        error = ErrorState::Quantity;
    FUZZ_CHECK(out.errorState == error, where);

    // The label data, each either its field error code or its worked-out value.
    FUZZ_CHECK(d.numSpaces == sku.numSpaces, where + QStringLiteral(" numSpaces ") + d.numSpaces);
    if (error == ErrorState::Sku)
        FUZZ_CHECK(d.usStockNum == kErrUsSku, where);
    else
        FUZZ_CHECK(d.usStockNum == sku.usStockNum,
                   where + QStringLiteral(" usStockNum ") + fuzz::escaped(d.usStockNum) + QStringLiteral(" model ") +
                       fuzz::escaped(sku.usStockNum));

    if (error == ErrorState::Quantity)
        FUZZ_CHECK(d.wq == kErrQty, where);
    else
        FUZZ_CHECK(d.wq == u'Q' + lastChars(QStringLiteral("000") + in.qty, 4) + u'C',
                   where + QStringLiteral(" wq ") + fuzz::escaped(d.wq));

    FUZZ_CHECK(d.destination == lastChars(in.recLoc, 4), where);

    if (error == ErrorState::Date) {
        FUZZ_CHECK(d.dc == kErrDate, where);
    } else {
        const QString want = dateCodeOf(prefix, year, month, in.day);
        FUZZ_CHECK(d.dc == want, where + QStringLiteral(" dc ") + fuzz::escaped(d.dc) +
                                     QStringLiteral(" model ") + fuzz::escaped(want));
    }
    return 0;
}

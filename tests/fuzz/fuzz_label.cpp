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

#include <array>
#include <vector>

using namespace label;
namespace t = plat::text;

namespace {

// The characters of a text: a surrogate pair is one character, any other unit one of its own.
std::vector<QString> characters(const QString& s)
{
    std::vector<QString> out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            out.push_back(s.mid(i, 2));
            ++i;
        } else {
            out.push_back(s.mid(i, 1));
        }
    }
    return out;
}

// Characters from..to (0-based, to excluded) joined.
QString join(const std::vector<QString>& cs, qsizetype from, qsizetype to)
{
    QString out;
    for (qsizetype i = std::max<qsizetype>(from, 0); i < to && i < qsizetype(cs.size()); ++i)
        out += cs[size_t(i)];
    return out;
}

QString lastChars(const QString& s, qsizetype n)
{
    const auto cs = characters(s);
    return join(cs, qsizetype(cs.size()) - n, qsizetype(cs.size()));
}
QString firstChars(const QString& s, qsizetype n) { return join(characters(s), 0, n); }

bool isDigitChar(const QString& c) { return c.size() == 1 && c[0] >= u'0' && c[0] <= u'9'; }

struct SkuModel {
    QString usStockNum;
    QString numSpaces;
    bool tooManyLeadingDigits = false;
};

SkuModel modelSku(const QString& sku)
{
    const auto cs = characters(sku);
    const qsizetype n = qsizetype(cs.size());
    qsizetype alphaStart = 0;  // 1-based
    for (qsizetype i = 0; i < n && alphaStart == 0; ++i)
        if (!isDigitChar(cs[size_t(i)]))
            alphaStart = i + 1;
    qsizetype trailingStart = 0;
    if (alphaStart > 0)
        for (qsizetype i = alphaStart; i < n && trailingStart == 0; ++i)
            if (isDigitChar(cs[size_t(i)]))
                trailingStart = i + 1;
    const qsizetype alphaLength = trailingStart - alphaStart;

    QString leading = QStringLiteral("0000");
    QString alpha;
    if (alphaStart > 0) {
        leading = lastChars(QStringLiteral("0000") + join(cs, 0, alphaStart - 1), 4);
        // A negative count takes the rest of the text.
        const QString taken = alphaLength < 0 ? join(cs, alphaStart - 1, n)
                                              : join(cs, alphaStart - 1, alphaStart - 1 + alphaLength);
        alpha = firstChars(taken + QStringLiteral("    "), 3);
    }
    const QString rest = trailingStart > 0 ? join(cs, trailingStart - 1, n) : sku;
    const QString trailing = lastChars(QStringLiteral("0000") + rest, 4);
    // Capitals character by character; a lone surrogate is no letter and stays.
    QString upper;
    for (const QString& c : characters(leading + alpha + trailing))
        upper += c.size() == 1 && c[0].isSurrogate() ? c : c.toUpper();
    return {upper, QString::number(3 - alphaLength),
            alphaStart > 5};
}

int modelDaysBefore(const QString& paddedMonth, bool leap)
{
    static const std::array<QString, 12> keys = {
        QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"),
        QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("07"), QStringLiteral("08"),
        QStringLiteral("09"), QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12")};
    static constexpr std::array<int, 12> days = {0,   31,  59,  90,  120, 151,
                                                 181, 212, 243, 273, 304, 334};
    for (size_t i = 0; i < keys.size(); ++i)
        if (paddedMonth == keys[i])
            return days[i] + (leap && i >= 2 ? 1 : 0);
    return 0;
}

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
    const QString month = characters(in.month).size() < 2 ? u'0' + in.month : in.month;
    const double y = t::Val(year), m = t::Val(month), day = t::Val(in.day);
    const bool yearBad = y < 1960 || y > 3000;
    const bool monthBad = m < 1 || m > 12;
    const bool dayBad = day < 1 || day > 31;
    const bool prefixMissing = in.prodLocPosition < 0 || in.prodLocPosition > 6;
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
        static const char* const prefixes[] = {"VD", "VF", "CT", "QN", "VS", "TN", "OB"};
        const QString prefix =
            prefixMissing ? QString() : QString::fromLatin1(prefixes[in.prodLocPosition]);
        const bool leap = t::Trunc(y) % 4 == 0;
        const double doy = modelDaysBefore(month, leap) + day;
        const QString want = prefix + lastChars(year, 1) +
                             lastChars(QStringLiteral("00") + t::Str(doy), 3);
        FUZZ_CHECK(d.dc == want, where + QStringLiteral(" dc ") + fuzz::escaped(d.dc) + QStringLiteral(" model ") +
                                     fuzz::escaped(want));
    }
    return 0;
}

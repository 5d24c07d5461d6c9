#pragma once
// The label rule pieces, shared by the main window's calculation
// (calculateLabel) and the batch calculation. Each rule lives here once; the
// checks around them, their order and what a failure gives are the caller's.
// Texts are measured in characters (plat::text), positions count from 1.
#include <QString>
#include <optional>

namespace label {

// --- message and error texts -------------------------------------------------------------------

inline const QString kStatusOk = QStringLiteral("Status: OK!");
inline const QString kMsgYearLength = QStringLiteral("Error - Year field must be 4 digits long");
inline const QString kMsgYear = QStringLiteral("Error - Not a valid year!");
inline const QString kMsgMonth = QStringLiteral("Error - Not a valid Month");
inline const QString kMsgDay = QStringLiteral("Error - Not a valid Day!");
inline const QString kMsgPrefix = QStringLiteral("Error - Prefix not found!");
inline const QString kMsgQuantity =
    QStringLiteral("Wholesale Quantity too large contact Corvanta Quality Engineering.");

// Field error codes, written in place of one label data value.
inline const QString kErrUsSku = QStringLiteral("Err-US SKU");  // U.S. stock number
inline const QString kErrDate = QStringLiteral("Error");        // date code
inline const QString kErrQty = QStringLiteral("Err-Qty");       // wholesale quantity code

// --- bounds ----------------------------------------------------------------------------------

inline constexpr qint64 kMaxQuantity = 9999;    // above it: the quantity stop / "Err-WS Qty"
inline constexpr double kLabelMinYear = 1960;   // the main window's year check
inline constexpr double kBatchMinYear = 1990;   // the batch's year check
inline constexpr double kMaxYear = 3000;
inline constexpr qsizetype kMaxLeadingDigits = 4;  // more: "Err-US SKU"

// --- values ----------------------------------------------------------------------------------

// Val of the text made whole by truncation toward zero ("9999.9" -> 9999, "" -> 0): the
// quantity value, and the batch's quantity and production location position.
qint64 wholeValue(const QString& text);

// --- SKU split -------------------------------------------------------------------------------

struct SkuSplit {
    qsizetype alphaStart = 0;     // 1-based position of the first non-digit; 0 when none
    qsizetype trailingStart = 0;  // 1-based position of the first digit after it; 0 when none
    QString leadingDigits;        // 4 characters
    QString alphaPart;            // up to 3 characters ("" without an alpha start)
    QString trailingPart;         // 4 characters
    QString numSpaces;            // 3 minus the alpha length, as text
    QString usStockNum;           // upper case of the three parts
    bool tooManyLeadingDigits = false;  // alpha start above 5
    qsizetype alphaLength() const { return trailingStart - alphaStart; }
};
// A digit is a character for which IsNumeric is true: "0" to "9" only. An SKU with letters
// and no digit after them ("399EGC") has a negative alpha length; the alpha part is then
// taken from the alpha start to the end (Mid of a negative count gives the rest), so
// "399EGC" gives "0399EGC9EGC" with "7" spaces.
SkuSplit splitSku(const QString& sku);

// --- production date -------------------------------------------------------------------------

// "16" -> "2016" with the current year's first two digits; other texts are returned as
// they are. `completed` tells whether the text had exactly 2 characters.
QString completeYear(const QString& year, int currentYear, bool* completed = nullptr);
// True when the year text has 2 or 4 characters (before completion).
bool yearLengthOk(const QString& year);
// Val of the (completed) year text from minYear to kMaxYear (kLabelMinYear or kBatchMinYear).
bool yearInRange(const QString& yearText, double minYear);
QString padMonth(const QString& month);             // "1" -> "01", "" -> "0"
bool monthInRange(const QString& paddedMonth);      // Val from 1 to 12
bool dayInRange(const QString& day);                // Val from 1 to 31, whatever the month
bool isLeapYear(const QString& yearText);           // divisible by 4, no century rule
// The days-before-month table for "01" to "12" exactly, plus 1 from "03" on in a leap
// year; 0 for any other text ("1", "2.", "13").
int daysBeforeMonth(const QString& paddedMonth, bool leap);
// Days before the month plus Val of the day, as a floating-point sum.
double dayOfYear(const QString& paddedMonth, const QString& day, bool leap);
std::optional<QString> prodLocPrefix(qint64 position);  // "VD".."OB" for 0..6
QString dayOfYear3(double dayOfYear);               // last 3 of "00" + Str(sum)
// Prefix + last character of the year text + the 3-digit day of the year.
QString dateCode(const QString& prefix, const QString& yearText, const QString& dayOfYear3);

// --- the other label data ----------------------------------------------------------------------

QString destination(const QString& recLoc);         // last 4 characters
// "Q" + last 4 of "000"+text + "C", the text as typed; the batch passes Str of its integer.
QString wholesaleQtyCode(const QString& qtyText);

}  // namespace label

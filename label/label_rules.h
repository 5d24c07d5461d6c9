#pragma once
// The label rule pieces, shared by the main window's calculation and the batch calculation.
#include <QString>
#include <optional>

namespace label {

inline const QString kStatusOk = QStringLiteral("Status: OK!");

struct SkuSplit {
    qsizetype alphaStart = 0;     // 1-based position of the first non-digit; 0 when none
    qsizetype trailingStart = 0;  // 1-based position of the first digit after it; 0 when none
    QString leadingDigits;        // 4 characters
    QString alphaPart;            // up to 3 characters
    QString trailingPart;         // 4 characters
    QString numSpaces;            // 3 minus the alpha length, as text
    QString usStockNum;           // upper case of the three parts
    bool tooManyLeadingDigits = false;  // alpha start above 5
};
SkuSplit splitSku(const QString& sku);

// "16" -> "2016" with the current year's first two digits; other texts are returned as
// they are. `completed` tells whether the text had exactly 2 characters.
QString completeYear(const QString& year, int currentYear, bool* completed = nullptr);
// True when the year text has 2 or 4 characters (before completion).
bool yearLengthOk(const QString& year);
QString padMonth(const QString& month);             // "1" -> "01", "" -> "0"
bool isLeapYear(const QString& yearText);           // divisible by 4, no century rule
int daysBeforeMonth(const QString& paddedMonth, bool leap);
std::optional<QString> prodLocPrefix(qint64 position);  // "VD".."OB" for 0..6
QString dayOfYear3(double dayOfYear);               // last 3 of "00" + Str(sum)
QString dateCode(const QString& prefix, const QString& yearText, const QString& dayOfYear3);
QString destination(const QString& recLoc);         // last 4 characters
QString wholesaleQtyCode(const QString& qtyText);   // "Q" + last 4 of "000"+text + "C"

}  // namespace label

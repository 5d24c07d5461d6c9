#pragma once
// The label calculation: the typed values of one label and the current year in, the label
// data, the status line, the completed year or a stop out. Pure: no window, no clock.
#include <QString>
#include <optional>

namespace label {

struct LabelInput {
    QString usSku;
    QString sapMatNum;
    QString qty;
    QString partialQty;
    QString vendorId;
    QString poNumber;
    QString madeIn;
    QString description;
    QString month;
    QString day;
    QString year;
    qint64 prodLocPosition = 0;  // 0-based position in the production location list
    QString recLoc;              // the chosen receiving location's text
};

struct LabelData {
    QString usStockNum;
    QString numSpaces;
    QString wq;
    QString destination;
    QString dc;
};

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
inline constexpr Rgb kStatusRed{255, 0, 0};
inline constexpr Rgb kStatusGreen{24, 182, 22};

struct StatusLine {
    QString text;
    Rgb colour = kStatusRed;
    bool shown = false;
};

enum class Stop { None, Quantity, YearLength };

// The error state of one calculation: each failing check overwrites it and only its last
// value counts, so quantity wins over SKU, which wins over date.
enum class ErrorState { None, Date, Sku, Quantity };

struct CalcOutcome {
    Stop stop = Stop::None;
    QString messageBoxText;              // only for a quantity stop
    std::optional<QString> completedYear;  // only when a 2-character year was completed
    std::optional<LabelData> data;       // only when there was no stop
    StatusLine status;
    ErrorState errorState = ErrorState::None;  // its last value (None after a stop)
};

// Every rule comes from label_rules.h; `currentYear` has four digits.
CalcOutcome calculateLabel(const LabelInput& input, int currentYear);

}  // namespace label

#pragma once
// The label page of "Print Label" and the text-only print-out of "Text Only".
#include <QDateTime>
#include <QImage>
#include <QString>
#include <optional>

namespace plat { class Graphics; }

namespace print {

// The main window's texts as they stand when a print command starts.
struct LabelFields {
    QString status;       // ErrMess
    QString sapMatNum;
    QString description;
    QString qty;
    QString partialQty;
    QString destination;
    QString dc;
    QString vendorId;
    QString poNumber;
    QString madeIn;
    QString usStockNum;
    QString usSku;
    QString wq;
};

// The texts that a label page prints on both panels.
struct PageTexts {
    QString partialQty;
    QString destination;
    QString dateCode;
    QString vendorId;
    QString poNumber;
    QString madeIn;
    QString description;
    QString qtyAsTyped;  // printed as the last 4 characters of "000" followed by it
    QString sapMatNum;
    QString usStockNum;
};

// Where the main window's label page and the batch label page differ in their rules and
// texts; the cells, their rules and the right panel's long texts are the same on both.
struct PageLayout {
    const char* font;
    int thickRuleTop, thickRuleBottom;
    int longTextLeftX;  // the left panel's captions, description and bold texts
    int sapCaptionY, materialCaptionY;
    float descriptionSize;
    int descriptionY;
    int sapY, usStockNumY;
};
inline constexpr PageLayout kLabelPageLayout{"Arial", 10, 275, 10, 15, 264, 8, 43, 35, 282};

// The thin rules, the thick rule between the panels and the texts of both panels, in the
// order a label page draws them; bold from the SAP material number on.
void drawRulesAndTexts(plat::Graphics& g, const PageLayout& layout, const PageTexts& texts);

// The four barcode pictures of a label page: each barcode turned a quarter turn for the
// left panel, and that turned a further half turn for the right panel.
struct LabelBarcodes {
    QImage usLeft, usRight;
    QImage qtyLeft, qtyRight;
};

// The label's barcodes: the U.S. barcode ("No Data" when the U.S. SKU is empty, else the
// U.S. stock number) and the quantity barcode ("No Data" when the wholesale quantity code
// is empty). None when either cannot be made; `problem` then tells the user why.
std::optional<LabelBarcodes> makeLabelBarcodes(const LabelFields& fields, QString* problem);

// The label page: rules, texts and the four barcodes, in points from the page's top-left.
void drawLabelPage(plat::Graphics& g, const LabelFields& fields, const LabelBarcodes& barcodes);
// The text-only page.
void drawTextOnlyPage(plat::Graphics& g, const LabelFields& fields, const QDateTime& pressed);

// The tests both print commands make before anything else: the status line reads
// "Status: OK!" ("No valid Label to print!" when not), and no label data field holds a field
// error code (a message naming the field when one does). False, once the message is shown,
// when the label may not be printed.
bool labelIsPrintable(const LabelFields& fields);

// "Print Label": the tests above, page setup prologue, print dialog, the page.
void printLabelCommand(const LabelFields& fields);
// "Text Only": the tests above, page setup prologue, print dialog, the lines; `pressed` is the
// date and time of the button press.
void printTextOnlyCommand(const LabelFields& fields, const QDateTime& pressed);

}  // namespace print

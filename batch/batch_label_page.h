#pragma once
// The batch label page: a 432 x 288 point page with two panels, the label's texts and its
// two barcodes, each turned a quarter turn.
#include <QImage>
#include <QString>

namespace plat { class Graphics; }

namespace batch {

// The texts of one batch label job, in the order of PrintBatchItem.
struct BatchLabelFields {
    QString partialQty;
    QString destination;
    QString dateCode;
    QString vendorId;
    QString poNumber;
    QString madeIn;
    QString sapMatNum;
    QString usStockNum;
    QString wq;           // the wholesale quantity code
    QString qtyAsTyped;   // the "Whsle Qty" cell
    QString description;
};

// Bar height of the batch barcodes, in modules (2 pixels each at scale 1). 19 modules
// (38 pixels of bars, 54 with the human-readable text) keep each turned barcode on the
// page and clear of the label's texts: the U.S. barcode from x 76 ends before the cells at
// x 150, the right one from x 355 inside the 432-point page, and each quantity barcode
// before its U.S. barcode.
inline constexpr int kBatchBarHeight = 19;

// A batch barcode: Code 128 (code set B) at scale 1.0, the bar height above, a border of
// 1 and the human-readable text, turned a quarter turn. Throws plat::barcode::EncodeError
// when the text cannot be encoded.
QImage turnedBatchBarcode(const QString& text);

// The turned barcodes of one label, made before its page is opened so that a text that
// cannot be encoded never leaves a half-drawn page.
struct BatchBarcodes {
    QImage us;
    QImage qty;
};
BatchBarcodes makeBatchBarcodes(const BatchLabelFields& fields);

// Draws the whole page: frame, rules, texts, then the U.S. barcode on both panels and the
// quantity barcode on both panels.
void drawBatchLabelPage(plat::Graphics& g, const BatchLabelFields& fields,
                        const BatchBarcodes& barcodes);

// Draws a turned barcode at 60 per cent of its height, centred between the page's top and
// bottom, at leftX and, turned a further half turn, at rightX.
void drawTurnedBarcode(plat::Graphics& g, const QImage& turned, int leftX, int rightX);

}  // namespace batch

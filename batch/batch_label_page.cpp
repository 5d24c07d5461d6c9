#include "batch/batch_label_page.h"

#include "platform/barcode.h"
#include "platform/graphics.h"
#include "platform/picture.h"
#include "platform/text.h"
#include "print/label_page.h"

#include <cmath>

namespace batch {

using plat::text::Trunc;

QImage turnedBatchBarcode(const QString& text)
{
    const QImage bitmap = plat::barcode::encodeBitmap(plat::barcode::kCode128B, 1.0f,
                                                      kBatchBarHeight, 1, true, text);
    return plat::picture::rotate90(bitmap);
}

BatchBarcodes makeBatchBarcodes(const BatchLabelFields& fields)
{
    return {turnedBatchBarcode(fields.usStockNum), turnedBatchBarcode(fields.wq)};
}

void drawTurnedBarcode(plat::Graphics& g, const QImage& turned, int leftX, int rightX)
{
    const double w = turned.width();
    const double h = turned.height();
    const int y = int(Trunc((288.0 - std::floor(h * 0.6)) / 2.0));
    g.drawPicture(turned, leftX, y, int(w), int(Trunc(h * 0.6)), 0, 0, int(w), int(h));
    const QImage q = plat::picture::rotate180(turned);
    g.drawPicture(q, rightX, y, q.width(), int(Trunc(q.height() * 0.6)), 0, 0, q.width(),
                  q.height());
}

namespace {

// The batch page: "Helvetica", a longer thick rule, the long texts further right and up.
constexpr print::PageLayout kBatchPageLayout{"Helvetica", 5, 280, 20, 10, 256, 9, 41, 30, 280};

}  // namespace

void drawBatchLabelPage(plat::Graphics& g, const BatchLabelFields& f, const BatchBarcodes& barcodes)
{
    // 1. The frame, with the page's first pen; 2 to 4. the rules and the texts.
    g.drawRect(0, 0, 432, 288);
    print::drawRulesAndTexts(g, kBatchPageLayout,
                             {f.partialQty, f.destination, f.dateCode, f.vendorId, f.poNumber,
                              f.madeIn, f.description, f.qtyAsTyped, f.sapMatNum, f.usStockNum});
    // 5. The U.S. barcode; 6. the quantity barcode.
    drawTurnedBarcode(g, barcodes.us, 76, 355);
    drawTurnedBarcode(g, barcodes.qty, 4, 284);
}

}  // namespace batch

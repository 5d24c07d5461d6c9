#include "batch/batch_label_page.h"

#include "platform/barcode.h"
#include "platform/graphics.h"
#include "platform/picture.h"
#include "platform/text.h"

#include <cmath>

namespace batch {

using plat::text::Right;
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

struct PageText {
    const QString BatchLabelFields::*field;  // null: the caption below
    const char* caption;
    float size;
    bool condense;
    int leftX, leftY, rightX, rightY;
};

}  // namespace

void drawBatchLabelPage(plat::Graphics& g, const BatchLabelFields& f, const BatchBarcodes& barcodes)
{
    // 1. The frame, with the page's first pen.
    g.drawRect(0, 0, 432, 288);
    // 2. Thin rules.
    g.setPenHeight(1);
    g.setPenWidth(1);
    for (int y : {74, 99, 124, 149, 174, 199, 224})
        g.drawLine(150, y, 282, y);
    // 3. The thick rule between the panels.
    g.setPenHeight(4);
    g.setPenWidth(4);
    g.drawLine(214, 5, 214, 280);
    // 4. The texts, each on the left panel and then on the right one.
    g.setTextFont(QStringLiteral("Helvetica"));
    using F = BatchLabelFields;
    const QString qtyText = Right(QStringLiteral("000") + f.qtyAsTyped, 4);
    static const PageText texts[] = {
        {nullptr, "SAP Material Number", 8, false, 20, 10, 236, 10},
        {nullptr, "Material Number", 8, false, 20, 256, 236, 256},
        {nullptr, "Whsle Qty", 6, false, 150, 54, 224, 54},
        {nullptr, "Partial Qty", 6, false, 150, 82, 224, 82},
        {nullptr, "Destination", 6, false, 150, 107, 224, 107},
        {nullptr, "Date Code", 6, false, 150, 132, 224, 132},
        {nullptr, "Vendor ID", 6, false, 150, 157, 224, 157},
        {nullptr, "PO Number", 6, false, 150, 182, 224, 182},
        {nullptr, "Made In", 6, false, 150, 207, 224, 207},
        {&F::partialQty, nullptr, 12, true, 150, 97, 224, 97},
        {&F::destination, nullptr, 12, true, 150, 122, 224, 122},
        {&F::dateCode, nullptr, 12, true, 150, 147, 224, 147},
        {&F::vendorId, nullptr, 12, true, 150, 172, 224, 172},
        {&F::madeIn, nullptr, 12, true, 150, 222, 224, 222},
        {&F::poNumber, nullptr, 11, true, 150, 197, 224, 197},
        {&F::description, nullptr, 9, true, 20, 41, 236, 41},
        {&F::qtyAsTyped, nullptr, 22, true, 150, 72, 224, 72},  // drawn as its last 4 of "000"+
        {&F::sapMatNum, nullptr, 22, true, 20, 30, 236, 30},
        {&F::usStockNum, nullptr, 22, true, 20, 280, 236, 280},
    };
    float size = -1;
    for (const PageText& t : texts) {
        if (t.size != size) {
            size = t.size;
            g.setTextSize(size);
        }
        if (t.field == &F::sapMatNum)
            g.setBold(true);  // from here on
        const QString text = !t.field                  ? QString::fromLatin1(t.caption)
                             : t.field == &F::qtyAsTyped ? qtyText
                                                         : f.*t.field;
        g.drawString(text, t.leftX, t.leftY, 0, t.condense);
        g.drawString(text, t.rightX, t.rightY, 0, t.condense);
    }
    // 5. The U.S. barcode; 6. the quantity barcode.
    drawTurnedBarcode(g, barcodes.us, 76, 355);
    drawTurnedBarcode(g, barcodes.qty, 4, 284);
}

}  // namespace batch

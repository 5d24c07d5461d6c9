#include "print/label_page.h"

#include "label/label_rules.h"
#include "platform/barcode.h"
#include "platform/dialogs.h"
#include "platform/graphics.h"
#include "platform/picture.h"
#include "print/print_settings.h"
#include "print/render_barcode.h"

namespace print {

namespace {

const QString kNoValidLabel = QStringLiteral("No valid Label to print!");
const QString kNoData = QStringLiteral("No Data");

// The picture scale factors, single precision as they always were: 0.32f widens to
// 0.3199999928474426, so a picture 200 wide is drawn 63 wide.
constexpr float kPictureWide = 0.32f;
constexpr float kPictureHigh = 0.28f;

struct PageText {
    QString LabelFields::*field;  // null: the caption below
    const char* caption;
    float size;
    bool condense;
    int leftX, leftY, rightX, rightY;
};

// The texts of the label page in drawing order; bold starts with the SAP material number.
const PageText kTexts[] = {
    {nullptr, "SAP Material Number", 8, false, 10, 15, 236, 15},
    {nullptr, "Material Number", 8, false, 10, 264, 236, 264},
    {nullptr, "Whsle Qty", 6, false, 150, 54, 224, 54},
    {nullptr, "Partial Qty", 6, false, 150, 82, 224, 82},
    {nullptr, "Destination", 6, false, 150, 107, 224, 107},
    {nullptr, "Date Code", 6, false, 150, 132, 224, 132},
    {nullptr, "Vendor ID", 6, false, 150, 157, 224, 157},
    {nullptr, "PO Number", 6, false, 150, 182, 224, 182},
    {nullptr, "Made In", 6, false, 150, 207, 224, 207},
    {&LabelFields::partialQty, nullptr, 12, true, 150, 97, 224, 97},
    {&LabelFields::destination, nullptr, 12, true, 150, 122, 224, 122},
    {&LabelFields::dc, nullptr, 12, true, 150, 147, 224, 147},
    {&LabelFields::vendorId, nullptr, 12, true, 150, 172, 224, 172},
    {&LabelFields::madeIn, nullptr, 12, true, 150, 222, 224, 222},
    {&LabelFields::poNumber, nullptr, 11, true, 150, 197, 224, 197},
    {&LabelFields::description, nullptr, 8, true, 10, 43, 236, 43},
    {&LabelFields::qty, nullptr, 22, true, 150, 72, 224, 72},  // as "000" + QTY, last 4
    {&LabelFields::sapMatNum, nullptr, 22, true, 10, 35, 236, 35},
    {&LabelFields::usStockNum, nullptr, 22, true, 10, 282, 236, 282},
};

void drawBarcode(plat::Graphics& g, const QImage& turned, int x, int y)
{
    const int w = turned.width(), h = turned.height();
    g.drawPicture(turned, x, y, cutToInt(double(w) * double(kPictureWide)),
                  cutToInt(double(h) * double(kPictureHigh)), 0, 0, w, h);
}

// The barcode's two turned pictures, or the problem that stops it.
bool makeBarcode(const QString& which, const QString& text, QImage* left, QImage* right,
                 QString* problem)
{
    try {
        const QImage picture = RenderBarcode(plat::barcode::kCode128B, text);
        *left = plat::picture::rotate90(picture);
        *right = plat::picture::rotate180(*left);
        return true;
    } catch (const plat::barcode::EncodeError& e) {
        *problem = QStringLiteral("The label cannot be printed: the %1 cannot be made: %2.")
                       .arg(which, e.message);
    } catch (const plat::picture::SizeError& e) {
        *problem = QStringLiteral("The label cannot be printed: the %1 would be a picture of "
                                  "%2 x %3 pixels; a picture must be 1 to 32767 pixels a side.")
                       .arg(which)
                       .arg(e.width)
                       .arg(e.height);
    }
    return false;
}

}  // namespace

std::optional<LabelBarcodes> makeLabelBarcodes(const LabelFields& f, QString* problem)
{
    QString why;
    LabelBarcodes b;
    const bool noSku = f.usSku.isEmpty();
    if (!noSku && f.usStockNum.isEmpty()) {
        // An edit after "Calculate" empties the stock number but leaves the status line.
        why = QStringLiteral("The label cannot be printed: the U.S. stock number is empty, so "
                             "the U.S. barcode has nothing to encode. Press \"Calculate\" to "
                             "work out the label data again.");
    } else if (makeBarcode(QStringLiteral("U.S. barcode"), noSku ? kNoData : f.usStockNum,
                           &b.usLeft, &b.usRight, &why)
               && makeBarcode(QStringLiteral("quantity barcode"),
                              f.wq.isEmpty() ? kNoData : f.wq, &b.qtyLeft, &b.qtyRight, &why)) {
        return b;
    }
    if (problem)
        *problem = why;
    return std::nullopt;
}

void drawLabelPage(plat::Graphics& g, const LabelFields& f, const LabelBarcodes& b)
{
    g.setAntiAlias(false);

    g.setPenWidth(1);
    g.setPenHeight(1);
    for (int y : {74, 99, 124, 149, 174, 199, 224})
        g.drawLine(150, y, 282, y);

    g.setPenWidth(4);
    g.setPenHeight(4);
    g.drawLine(214, 10, 214, 275);

    g.setTextFont(QStringLiteral("Arial"));
    float size = 0;
    for (const PageText& t : kTexts) {
        if (t.size != size) {
            size = t.size;
            g.setTextSize(size);
        }
        if (t.field == &LabelFields::sapMatNum)
            g.setBold(true);
        QString text;
        if (!t.field)
            text = QString::fromLatin1(t.caption);
        else if (t.field == &LabelFields::qty)
            text = (QStringLiteral("000") + f.qty).right(4);
        else
            text = f.*(t.field);
        g.drawString(text, t.leftX, t.leftY, 0, t.condense);
        g.drawString(text, t.rightX, t.rightY, 0, t.condense);
    }

    drawBarcode(g, b.usLeft, 75, 62);
    drawBarcode(g, b.usRight, 360, 62);
    drawBarcode(g, b.qtyLeft, 4, 90);
    drawBarcode(g, b.qtyRight, 290, 90);
}

void printLabelCommand(const LabelFields& fields)
{
    if (fields.status != label::kStatusOk) {
        plat::dialogs().msgBox(kNoValidLabel);
        return;
    }
    // Both barcodes are made before any dialog, so that a label that cannot be printed
    // whole starts no page.
    QString problem;
    const std::optional<LabelBarcodes> barcodes = makeLabelBarcodes(fields, &problem);
    if (!barcodes) {
        plat::dialogs().msgBox(problem);
        return;
    }
    const std::unique_ptr<plat::PrinterSetup> setup = pageSetupPrologue();
    if (!setup)
        return;
    std::unique_ptr<plat::PageGraphics> page = plat::dialogs().openPrinterDialog(*setup);
    if (!page)
        return;
    try {
        drawLabelPage(*page, fields, *barcodes);
    } catch (...) {
        page->discard();
        throw;
    }
    if (!page->finish())
        plat::dialogs().msgBox(page->error());
}

}  // namespace print

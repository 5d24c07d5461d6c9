#include "print/label_page.h"

#include "label/label_rules.h"
#include "platform/barcode.h"
#include "platform/dialogs.h"
#include "platform/graphics.h"
#include "platform/picture.h"
#include "print/print_settings.h"
#include "print/printing_state.h"
#include "print/render_barcode.h"
#include "platform/text.h"

#include <iterator>

namespace print {

namespace {

const QString kNoValidLabel = QStringLiteral("No valid Label to print!");
const QString kNoData = QStringLiteral("No Data");

// The picture scale factors, single precision as they always were: 0.32f widens to
// 0.3199999928474426, so a picture 200 wide is drawn 63 wide.
constexpr float kPictureWide = 0.32f;
constexpr float kPictureHigh = 0.28f;

void drawBarcode(plat::Graphics& g, const QImage& turned, int x, int y)
{
    const int w = turned.width(), h = turned.height();
    g.drawPicture(turned, x, y, cutToInt(double(w) * double(kPictureWide)),
                  cutToInt(double(h) * double(kPictureHigh)), 0, 0, w, h);
}

// A barcode of the label: its name, the label data field it encodes and what the user
// corrects when the field cannot be encoded.
struct BarcodeOf {
    const char* barcode;
    const char* field;
    const char* remedy;
};
constexpr BarcodeOf kUsBarcode{"U.S. barcode", "U.S. stock number", "Correct the U.S. SKU"};
constexpr BarcodeOf kQtyBarcode{"quantity barcode", "wholesale quantity code",
                                "Correct the wholesale quantity"};

// The barcode's two turned pictures, or the problem that stops it.
bool makeBarcode(const BarcodeOf& which, const QString& text, QImage* left, QImage* right,
                 QString* problem)
{
    const QString barcode = QLatin1String(which.barcode);
    try {
        const QImage picture = RenderBarcode(plat::barcode::kCode128B, text);
        *left = plat::picture::rotate90(picture);
        *right = plat::picture::rotate180(*left);
        return true;
    } catch (const plat::barcode::EncodeError& e) {
        *problem = QStringLiteral("The label cannot be printed: the %1 cannot be made from the "
                                  "%2: %3. %4 and press \"Calculate\" again.")
                       .arg(barcode, QLatin1String(which.field), e.message,
                            QLatin1String(which.remedy));
    } catch (const plat::picture::SizeError& e) {
        *problem = QStringLiteral("The label cannot be printed: the %1 would be a picture of "
                                  "%2 x %3 pixels; a picture must be 1 to 32767 pixels a side.")
                       .arg(barcode)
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
        // "Calculate" stays disabled while the quantity is empty: the field is named first.
        why = QStringLiteral("The label cannot be printed: the U.S. stock number is empty, so "
                             "the U.S. barcode has nothing to encode. %1 \"Calculate\" to "
                             "work out the label data again.")
                  .arg(f.qty.isEmpty()
                           ? QStringLiteral("Type the wholesale quantity in \"Whsle Qty\", then press")
                           : QStringLiteral("Press"));
    } else if (makeBarcode(kUsBarcode, noSku ? kNoData : f.usStockNum, &b.usLeft, &b.usRight,
                           &why)
               && makeBarcode(kQtyBarcode, f.wq.isEmpty() ? kNoData : f.wq, &b.qtyLeft,
                              &b.qtyRight, &why)) {
        return b;
    }
    if (problem)
        *problem = why;
    return std::nullopt;
}

void drawRulesAndTexts(plat::Graphics& g, const PageLayout& l, const PageTexts& t)
{
    g.setPenWidth(1);
    g.setPenHeight(1);
    for (int y : {74, 99, 124, 149, 174, 199, 224})
        g.drawLine(150, y, 282, y);

    g.setPenWidth(4);
    g.setPenHeight(4);
    g.drawLine(214, l.thickRuleTop, 214, l.thickRuleBottom);

    struct Row {
        QString text;
        float size;
        bool condense;
        int leftX, leftY, rightX, rightY;
    };
    const auto caption = [](const char* c) { return QString::fromLatin1(c); };
    const int x = l.longTextLeftX;
    const Row rows[] = {
        {caption("SAP Material Number"), 8, false, x, l.sapCaptionY, 236, l.sapCaptionY},
        {caption("Material Number"), 8, false, x, l.materialCaptionY, 236, l.materialCaptionY},
        {caption("Whsle Qty"), 6, false, 150, 54, 224, 54},
        {caption("Partial Qty"), 6, false, 150, 82, 224, 82},
        {caption("Destination"), 6, false, 150, 107, 224, 107},
        {caption("Date Code"), 6, false, 150, 132, 224, 132},
        {caption("Vendor ID"), 6, false, 150, 157, 224, 157},
        {caption("PO Number"), 6, false, 150, 182, 224, 182},
        {caption("Made In"), 6, false, 150, 207, 224, 207},
        {t.partialQty, 12, true, 150, 97, 224, 97},
        {t.destination, 12, true, 150, 122, 224, 122},
        {t.dateCode, 12, true, 150, 147, 224, 147},
        {t.vendorId, 12, true, 150, 172, 224, 172},
        {t.madeIn, 12, true, 150, 222, 224, 222},
        {t.poNumber, 11, true, 150, 197, 224, 197},
        {t.description, l.descriptionSize, true, x, l.descriptionY, 236, l.descriptionY},
        {plat::text::Right(QStringLiteral("000") + t.qtyAsTyped, 4), 22, true, 150, 72, 224, 72},
        {t.sapMatNum, 22, true, x, l.sapY, 236, l.sapY},  // bold from here on
        {t.usStockNum, 22, true, x, l.usStockNumY, 236, l.usStockNumY},
    };
    constexpr std::size_t kFirstBold = 17;

    g.setTextFont(QString::fromLatin1(l.font));
    float size = 0;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        if (r.size != size) {
            size = r.size;
            g.setTextSize(size);
        }
        if (i == kFirstBold)
            g.setBold(true);
        g.drawString(r.text, r.leftX, r.leftY, 0, r.condense);
        g.drawString(r.text, r.rightX, r.rightY, 0, r.condense);
    }
}

void drawLabelPage(plat::Graphics& g, const LabelFields& f, const LabelBarcodes& b)
{
    g.setAntiAlias(false);
    drawRulesAndTexts(g, kLabelPageLayout,
                      {f.partialQty, f.destination, f.dc, f.vendorId, f.poNumber, f.madeIn,
                       f.description, f.qty, f.sapMatNum, f.usStockNum});

    drawBarcode(g, b.usLeft, 75, 62);
    drawBarcode(g, b.usRight, 360, 62);
    drawBarcode(g, b.qtyLeft, 4, 90);
    drawBarcode(g, b.qtyRight, 290, 90);
}

bool labelIsPrintable(const LabelFields& f)
{
    if (f.status != label::kStatusOk) {
        plat::dialogs().msgBox(kNoValidLabel);
        return false;
    }
    // "Calculate" leaves "Status: OK!" beside a field error code (more than 4 leading digits
    // in the SKU, an empty quantity); printed, it would scan as the code.
    struct Field {
        const QString& text;
        const QString& code;
        const char* name;
        const char* remedy;
    };
    const Field fields[] = {
        {f.usStockNum, label::kErrUsSku, "U.S. stock number", "Correct the U.S. SKU"},
        // The code stands for an empty quantity, and "Calculate" waits for one to be typed.
        {f.wq, label::kErrQty, "wholesale quantity code",
         "Type the wholesale quantity in \"Whsle Qty\""},
        {f.dc, label::kErrDate, "date code", "Correct the production date"},
    };
    for (const Field& field : fields) {
        if (field.text == field.code) {
            plat::dialogs().msgBox(
                QStringLiteral("The label cannot be printed: the %1 reads \"%2\". %3 and press "
                               "\"Calculate\" again.")
                    .arg(QLatin1String(field.name), field.code, QLatin1String(field.remedy)));
            return false;
        }
    }
    return true;
}

void printLabelCommand(const LabelFields& fields)
{
    // One print at a time, whatever started it.
    if (PrintingState::instance().printing())
        return;
    const Printing printing;
    if (!labelIsPrintable(fields))
        return;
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
    if (page && !page->drawAndSend([&](plat::Graphics& g) { drawLabelPage(g, fields, *barcodes); }))
        plat::dialogs().msgBox(page->error());
}

}  // namespace print

#include "print/render_barcode.h"

#include "platform/picture.h"

namespace print {

void drawBarcodeRender(plat::Graphics& g, const plat::barcode::Render& render)
{
    g.setTextFont(QStringLiteral("Helvetica"));
    g.setForeColor(QColor(0, 0, 0));
    for (const auto& s : render.strings) {
        const float size = s.fontSize * 4;
        g.setTextSize(size);
        const double w = g.stringWidth(s.text);
        const double x = double(s.x) * 4 - w / 2;
        const double y = double(s.y) * 4 + 0.8 * double(size);
        g.drawString(s.text, cutToInt(x), cutToInt(y), 0, false);
    }
    for (const auto& l : render.lines) {
        g.fillRect(cutToInt(double(l.x) * 4), cutToInt(double(l.y) * 4),
                   cutToInt(double(l.width) * 4 + 0.1), cutToInt(double(l.length) * 4 + 0.1));
    }
}

QImage drawBarcodeRender(const plat::barcode::Render& render)
{
    QImage picture = plat::picture::newPicture(cutToWhole(double(render.width) * 4),
                                               cutToWhole(double(render.height) * 4));
    {
        plat::picture::PictureGraphics g(picture);
        drawBarcodeRender(g, render);
    }
    return picture;
}

QImage RenderBarcode(int symbology, const QString& text)
{
    // A new generator for every barcode; symbology before the encode, the look after it.
    plat::barcode::Generator generator;
    generator.setSymbology(symbology);
    generator.encode(text, 0, 0, 0);
    generator.setScale(kLabelBarcodeScale);
    generator.setHeight(38);
    generator.setBorderWidth(1);
    return drawBarcodeRender(generator.render());
}

}  // namespace print

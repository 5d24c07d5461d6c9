#pragma once
// The barcode picture of the label page: the generator's vector render drawn four times
// enlarged into a new 32-bit picture.
#include "platform/barcode.h"

#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <limits>

namespace plat { class Graphics; }

namespace print {

// A computed coordinate or size cut toward zero to a whole number (-3.7 gives -3).
inline qint64 cutToWhole(double v)
{
    if (std::isnan(v))
        return 0;
    constexpr double lim = double(std::numeric_limits<qint64>::max() / 2);
    return qint64(std::trunc(std::clamp(v, -lim, lim)));
}
inline int cutToInt(double v)
{
    return int(std::clamp<qint64>(cutToWhole(v), std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

// Draws `render` four times enlarged on `g`: its texts in "Helvetica", black, each centred on
// its X with its baseline 0.8 x its size below its Y, then its bars over them. Rings and
// hexagons are not drawn.
void drawBarcodeRender(plat::Graphics& g, const plat::barcode::Render& render);

// The picture of `render`: its size times 4, the render drawn as above; pixels that nothing
// covers stay transparent. Throws plat::picture::SizeError when the picture would be outside
// 1..32767 pixels a side.
QImage drawBarcodeRender(const plat::barcode::Render& render);

// The label barcodes' scale: one module is exactly 4 pixels of the picture. A scale of 0.98
// (3.92 pixels a module, each bar then cut to whole pixels) makes every wide bar about a
// fifth of a module too narrow, and such labels fail to scan once a 203 or 300 dpi
// black-and-white printer has rounded them again.
inline constexpr float kLabelBarcodeScale = 1.0f;

// Encodes `text` in `symbology` at the label scale, bar height 38 and border width 1, and
// draws the render. Throws plat::barcode::EncodeError or plat::picture::SizeError.
QImage RenderBarcode(int symbology, const QString& text);

}  // namespace print

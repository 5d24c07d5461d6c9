#pragma once
// Reads Code 128 barcodes in an image with libzbar, as
// `zbarimg --raw -Sdisable -Scode128.enable` would: every other symbology off, the image
// scanned across and down.
#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

namespace testing_support {

struct Decoded {
    QString text;
    QRect bounds;  // the points where zbar read it, in image pixels
};

// Every distinct Code 128 symbol read in `image` (zbar reports equal texts once).
// Transparent pixels count as white paper.
std::vector<Decoded> decodeCode128(const QImage& image);
// The texts alone.
std::vector<QString> decodeCode128Texts(const QImage& image);

}  // namespace testing_support

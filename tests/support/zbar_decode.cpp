#include "tests/support/zbar_decode.h"

#include <QPainter>
#include <memory>
#include <zbar.h>

namespace testing_support {

using namespace zbar;

std::vector<Decoded> decodeCode128(const QImage& image)
{
    std::vector<Decoded> out;
    if (image.isNull())
        return out;
    // Grey on white paper, one byte a pixel, rows packed.
    QImage paper(image.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    {
        QPainter p(&paper);
        p.drawImage(0, 0, image);
    }
    const QImage grey = paper.convertToFormat(QImage::Format_Grayscale8);
    const int w = grey.width(), h = grey.height();
    std::vector<unsigned char> data(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        std::copy_n(grey.constScanLine(y), w, data.begin() + ptrdiff_t(y) * w);

    std::unique_ptr<zbar_image_scanner_t, void (*)(zbar_image_scanner_t*)> scanner(
        zbar_image_scanner_create(), zbar_image_scanner_destroy);
    zbar_image_scanner_set_config(scanner.get(), ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner.get(), ZBAR_CODE128, ZBAR_CFG_ENABLE, 1);

    std::unique_ptr<zbar_image_t, void (*)(zbar_image_t*)> zimg(zbar_image_create(),
                                                                zbar_image_destroy);
    zbar_image_set_format(zimg.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(zimg.get(), unsigned(w), unsigned(h));
    zbar_image_set_data(zimg.get(), data.data(), data.size(), nullptr);

    if (zbar_scan_image(scanner.get(), zimg.get()) <= 0)
        return out;
    for (const zbar_symbol_t* s = zbar_image_first_symbol(zimg.get()); s;
         s = zbar_symbol_next(s)) {
        if (zbar_symbol_get_type(s) != ZBAR_CODE128)
            continue;
        Decoded d;
        d.text = QString::fromUtf8(zbar_symbol_get_data(s),
                                   int(zbar_symbol_get_data_length(s)));
        int x0 = w, y0 = h, x1 = -1, y1 = -1;
        for (unsigned i = 0; i < zbar_symbol_get_loc_size(s); ++i) {
            const int x = zbar_symbol_get_loc_x(s, i), y = zbar_symbol_get_loc_y(s, i);
            x0 = std::min(x0, x), y0 = std::min(y0, y);
            x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
        if (x1 >= x0)
            d.bounds = QRect(QPoint(x0, y0), QPoint(x1, y1));
        out.push_back(d);
    }
    return out;
}

std::vector<QString> decodeCode128Texts(const QImage& image)
{
    std::vector<QString> texts;
    for (const Decoded& d : decodeCode128(image))
        texts.push_back(d.text);
    return texts;
}

}  // namespace testing_support

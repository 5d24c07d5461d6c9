#include "platform/picture.h"

#include <QTransform>

namespace plat::picture {

SizeError::SizeError(qint64 w, qint64 h)
    : std::out_of_range("Width/Height needs to be in the range 1-32767 (asked for "
                        + std::to_string(w) + " x " + std::to_string(h) + ")"),
      width(w), height(h)
{
}

QImage newPicture(qint64 width, qint64 height)
{
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide)
        throw SizeError(width, height);
    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())  // out of memory
        throw std::bad_alloc();
    image.fill(Qt::transparent);
    return image;
}

QImage rotate90(const QImage& picture)
{
    return picture.transformed(QTransform().rotate(90));
}

QImage rotate180(const QImage& picture)
{
    // A half turn is the picture mirrored both ways; no resampling.
    return picture.mirrored(true, true);
}

PictureGraphics::PictureGraphics(QImage& picture)
    : detail::PicturePainter(picture), Graphics(picturePainter, picture.width(), picture.height())
{
}

PictureGraphics::~PictureGraphics() = default;

}  // namespace plat::picture

#pragma once
// 32-bit pictures: made transparent, drawn on through a Graphics in pixels, and turned a
// quarter or a half turn.
#include "platform/graphics.h"

#include <QImage>
#include <QPainter>
#include <stdexcept>

namespace plat::picture {

inline constexpr qint64 kMaxSide = 32767;

// A picture size outside 1..32767.
class SizeError : public std::out_of_range {
public:
    SizeError(qint64 width, qint64 height);
    qint64 width;
    qint64 height;
};

// A new 32-bit picture, transparent everywhere. Throws SizeError when a side is outside
// 1..32767.
QImage newPicture(qint64 width, qint64 height);

// The picture turned a quarter turn clockwise (width and height exchanged).
QImage rotate90(const QImage& picture);
// The picture turned a half turn.
QImage rotate180(const QImage& picture);

namespace detail {
struct PicturePainter {
    explicit PicturePainter(QImage& image) : picturePainter(&image) {}
    QPainter picturePainter;
};
}  // namespace detail

// Drawing on a picture, one unit a pixel; text sizes are in pixels too. The drawing is
// complete when this is released.
class PictureGraphics : private detail::PicturePainter, public Graphics {
public:
    explicit PictureGraphics(QImage& picture);
    ~PictureGraphics() override;
};

}  // namespace plat::picture

#include "platform/graphics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygonF>
#include <QStringList>
#include <algorithm>
#include <cstdlib>

namespace plat {

namespace {

// The convex hull of a few points (Andrew's monotone chain), counter-clockwise.
QPolygonF convexHull(std::vector<QPointF> pts)
{
    std::sort(pts.begin(), pts.end(), [](const QPointF& a, const QPointF& b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    auto cross = [](const QPointF& o, const QPointF& a, const QPointF& b) {
        return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    };
    std::vector<QPointF> hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0)
            --k;
        hull[k++] = pts[i - 1];
    }
    hull.resize(k > 0 ? k - 1 : 0);
    return QPolygonF(QList<QPointF>(hull.begin(), hull.end()));
}

}  // namespace

Graphics::Graphics(QPainter& painter, int width, int height)
    : painter_(painter), width_(width), height_(height)
{
    setAntiAlias(true);
}

Graphics::~Graphics() = default;
PageGraphics::~PageGraphics() = default;

void Graphics::setTextFont(const QString& family) { family_ = family; }
void Graphics::setTextSize(float points) { textSize_ = points; }
void Graphics::setBold(bool bold) { bold_ = bold; }
void Graphics::setForeColor(const QColor& colour) { colour_ = colour; }
void Graphics::setPenWidth(int w) { penWidth_ = w; }
void Graphics::setPenHeight(int h) { penHeight_ = h; }

void Graphics::setAntiAlias(bool on)
{
    antiAlias_ = on;
    if (!painter_.isActive())
        return;
    painter_.setRenderHint(QPainter::Antialiasing, on);
    painter_.setRenderHint(QPainter::TextAntialiasing, on);
}

void Graphics::applyFont() const
{
    QFont font = family_.isEmpty() ? QFont() : QFont(family_);
    // A font's point size becomes pixels at the device's resolution before the painter's
    // transformation applies; asking for size * 72 / dpi points gives `size` drawing units.
    const int dpi = painter_.device() ? painter_.device()->logicalDpiY() : 72;
    const double size = std::max(0.01, double(textSize_));
    font.setPointSizeF(size * 72.0 / (dpi > 0 ? dpi : 72));
    font.setBold(bold_);
    // Unhinted outlines: text measures the same on a screen, an image and a printer.
    font.setHintingPreference(QFont::PreferNoHinting);
    painter_.setFont(font);
}

void Graphics::record(DrawOp op)
{
    if (recorder_)
        recorder_->push_back(std::move(op));
}

void Graphics::drawLine(int x1, int y1, int x2, int y2)
{
    if (recorder_) {
        DrawOp op{DrawOp::Line, QRect(x1, y1, x2 - x1, y2 - y1), {}, {}, 0, false, false,
                  penWidth_, penHeight_, {}, {}};
        record(op);
    }
    if (penWidth_ <= 0 || penHeight_ <= 0)
        return;
    if (x1 == x2 || y1 == y2) {
        const int left = std::min(x1, x2), top = std::min(y1, y2);
        painter_.fillRect(QRectF(left, top, std::abs(x2 - x1) + penWidth_,
                                 std::abs(y2 - y1) + penHeight_),
                          colour_);
        return;
    }
    std::vector<QPointF> pts;
    for (const QPointF& p : {QPointF(x1, y1), QPointF(x2, y2)}) {
        pts.push_back(p);
        pts.push_back(p + QPointF(penWidth_, 0));
        pts.push_back(p + QPointF(0, penHeight_));
        pts.push_back(p + QPointF(penWidth_, penHeight_));
    }
    painter_.save();
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(colour_);
    painter_.drawPolygon(convexHull(std::move(pts)));
    painter_.restore();
}

void Graphics::drawRect(int x, int y, int w, int h)
{
    if (recorder_) {
        DrawOp op{DrawOp::Rect, QRect(x, y, w, h), {}, {}, 0, false, false, penWidth_,
                  penHeight_, {}, {}};
        record(op);
    }
    if (w <= 0 || h <= 0 || penWidth_ <= 0 || penHeight_ <= 0)
        return;
    const int pw = std::min(penWidth_, w), ph = std::min(penHeight_, h);
    painter_.fillRect(QRectF(x, y, w, ph), colour_);
    painter_.fillRect(QRectF(x, y + h - ph, w, ph), colour_);
    painter_.fillRect(QRectF(x, y, pw, h), colour_);
    painter_.fillRect(QRectF(x + w - pw, y, pw, h), colour_);
}

void Graphics::fillRect(int x, int y, int w, int h)
{
    if (recorder_) {
        DrawOp op{DrawOp::FillRect, QRect(x, y, w, h), {}, {}, 0, false, false, 0, 0, {}, {}};
        record(op);
    }
    if (w <= 0 || h <= 0)
        return;
    painter_.fillRect(QRect(x, y, w, h), colour_);
}

void Graphics::drawString(const QString& text, int x, int y, int wrapWidth, bool condense)
{
    if (recorder_) {
        DrawOp op{DrawOp::Text, QRect(x, y, wrapWidth, 0), text, family_, textSize_, bold_,
                  condense, 0, 0, {}, {}};
        record(op);
    }
    if (text.isEmpty())
        return;
    applyFont();
    painter_.setPen(colour_);
    if (wrapWidth <= 0) {
        painter_.drawText(QPointF(x, y), text);
        return;
    }
    const QFontMetricsF fm(painter_.font(), painter_.device());
    if (condense) {
        const double w = fm.horizontalAdvance(text);
        if (w <= wrapWidth) {
            painter_.drawText(QPointF(x, y), text);
            return;
        }
        painter_.save();
        painter_.translate(x, y);
        painter_.scale(wrapWidth / w, 1.0);
        painter_.drawText(QPointF(0, 0), text);
        painter_.restore();
        return;
    }
    // Wrapped at blanks; a word wider than the wrap width stands on a line of its own.
    const QStringList words = text.split(QLatin1Char(' '));
    QString line;
    double baseline = y;
    for (const QString& word : words) {
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && fm.horizontalAdvance(candidate) > wrapWidth) {
            painter_.drawText(QPointF(x, baseline), line);
            baseline += fm.lineSpacing();
            line = word;
        } else {
            line = candidate;
        }
    }
    if (!line.isEmpty())
        painter_.drawText(QPointF(x, baseline), line);
}

double Graphics::stringWidth(const QString& text) const
{
    applyFont();
    return QFontMetricsF(painter_.font(), painter_.device()).horizontalAdvance(text);
}

void Graphics::drawPicture(const QImage& picture, int x, int y, int destWidth, int destHeight,
                           int sourceX, int sourceY, int sourceWidth, int sourceHeight)
{
    if (recorder_) {
        DrawOp op{DrawOp::Picture, QRect(x, y, destWidth, destHeight), {}, {}, 0, false, false,
                  0, 0, picture.size(), QRect(sourceX, sourceY, sourceWidth, sourceHeight)};
        record(op);
    }
    if (destWidth <= 0 || destHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0
        || picture.isNull())
        return;
    // A scaled picture is resampled smoothly whatever AntiAlias says: edges then keep their
    // place between device pixels, which a barcode needs to scan.
    const bool smooth = painter_.testRenderHint(QPainter::SmoothPixmapTransform);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter_.drawImage(QRectF(x, y, destWidth, destHeight), picture,
                       QRectF(sourceX, sourceY, sourceWidth, sourceHeight));
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

}  // namespace plat

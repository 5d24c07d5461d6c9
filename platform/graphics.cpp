#include "platform/graphics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygonF>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <QPaintEngine>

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

// The ink of a picture, inside `source`, as rectangles of whole pixels, for a picture of
// black ink either on a clear ground (ink where a pixel is at least half opaque: soft edges
// are cut at half) or on an opaque white ground, every pixel black or white, as a barcode
// generator's bitmap comes. Rows with the same runs are merged into one rectangle.
struct Ink {
    std::vector<QRect> rects;
    bool opaqueGround = false;  // the ground is white paper that covers what lies under it
};
// None when the picture holds another colour or grey, mixes see-through pixels with white
// ones, or would need more than `maxRects` rectangles.
std::optional<Ink> inkRects(const QImage& picture, const QRect& source, size_t maxRects)
{
    if (picture.format() != QImage::Format_ARGB32_Premultiplied
        && picture.format() != QImage::Format_ARGB32 && picture.format() != QImage::Format_RGB32)
        return std::nullopt;
    const QRect area = source & picture.rect();
    Ink ink;
    bool seeThrough = false;  // a pixel less than opaque: the ground must be clear
    std::vector<QRect>& rects = ink.rects;
    std::vector<std::pair<int, int>> open, row;  // runs [x0, x1) of the band and of the row
    int bandTop = area.top();
    auto flush = [&](int bottom) {
        for (auto [x0, x1] : open)
            rects.emplace_back(x0, bandTop, x1 - x0, bottom - bandTop);
    };
    for (int y = area.top(); y <= area.bottom() + 1; ++y) {
        row.clear();
        if (y <= area.bottom()) {
            const auto* src = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            int start = -1;
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb p = src[x];
                bool isInk;
                if (!(p & 0x00FFFFFF)) {  // black (premultiplied or not)
                    isInk = qAlpha(p) >= 128;
                    seeThrough = seeThrough || qAlpha(p) < 255;
                } else if (p == 0xFFFFFFFF) {  // opaque white
                    isInk = false;
                    ink.opaqueGround = true;
                } else {
                    return std::nullopt;
                }
                if (seeThrough && ink.opaqueGround)  // white paper with holes in it
                    return std::nullopt;
                if (isInk && start < 0)
                    start = x;
                else if (!isInk && start >= 0) {
                    row.emplace_back(start, x);
                    start = -1;
                }
            }
            if (start >= 0)
                row.emplace_back(start, area.right() + 1);
        }
        if (row != open) {
            flush(y);
            if (rects.size() > maxRects)
                return std::nullopt;
            open.swap(row);
            bandTop = y;
        }
    }
    return ink;
}

}  // namespace

Graphics::Graphics(QPainter& painter, int width, int height)
    : painter_(painter), width_(width), height_(height)
{
    setAntiAlias(true);
}

Graphics::~Graphics() = default;
PageGraphics::~PageGraphics() = default;

void Graphics::setTextFont(const QString& family)
{
    if (family != family_) {
        family_ = family;
        fontChanged();
    }
}
void Graphics::setTextSize(float points)
{
    if (points != textSize_) {
        textSize_ = points;
        fontChanged();
    }
}
void Graphics::setBold(bool bold)
{
    if (bold != bold_) {
        bold_ = bold;
        fontChanged();
    }
}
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

Graphics::Settings Graphics::settings() const
{
    return {family_, textSize_, bold_, colour_, penWidth_, penHeight_, antiAlias_};
}

void Graphics::restoreSettings(const Settings& s)
{
    setTextFont(s.family);
    setTextSize(s.textSize);
    setBold(s.bold);
    colour_ = s.colour;
    penWidth_ = s.penWidth;
    penHeight_ = s.penHeight;
    setAntiAlias(s.antiAlias);
}

void Graphics::applyFont() const
{
    if (!fontDirty_)
        return;
    fontDirty_ = false;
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
    // place between device pixels, which a barcode needs to scan. And it is kept lossless:
    // a PDF would otherwise carry it JPEG-compressed, blurring the bars.
    const QRectF dest(x, y, destWidth, destHeight);
    const QRectF source(sourceX, sourceY, sourceWidth, sourceHeight);
    // On a printer, a picture of black ink on a clear or a white ground (a barcode) goes out
    // as filled rectangles, its soft edges cut at half: the printer then places every bar
    // edge at its own resolution, nothing is resampled or compressed, and the file stays
    // small. A white ground goes out as one white rectangle under the ink, covering what it
    // covers on an image.
    if (painter_.paintEngine() && painter_.paintEngine()->type() == QPaintEngine::Pdf) {
        const std::optional<Ink> ink = inkRects(picture, source.toRect(), 20000);
        if (ink) {
            painter_.save();
            painter_.setPen(Qt::NoPen);
            painter_.translate(dest.topLeft());
            painter_.scale(dest.width() / source.width(), dest.height() / source.height());
            painter_.translate(-source.topLeft());
            if (ink->opaqueGround)
                painter_.fillRect(source & QRectF(picture.rect()), Qt::white);
            painter_.setBrush(QColor(Qt::black));
            painter_.drawRects(ink->rects.data(), int(ink->rects.size()));
            painter_.restore();
            return;
        }
    }
    const QPainter::RenderHints hints = painter_.renderHints();
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter_.setRenderHint(QPainter::LosslessImageRendering, true);
    painter_.drawImage(dest, picture, source);
    painter_.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::LosslessImageRendering,
                            false);
    painter_.setRenderHints(hints, true);
}

}  // namespace plat

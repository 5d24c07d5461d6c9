#pragma once
// Page and picture drawing in points (72 per inch) from the top-left corner, with the
// drawing rules the label code is written for: a text is placed by its baseline, lines
// take a pen width and height, coordinates and sizes are whole numbers.
#include <QColor>
#include <QImage>
#include <QString>

class QPainter;

namespace plat {

class Graphics {
public:
    // Draws through `painter`, which must already map one unit to one point.
    // `width` and `height` are the drawing area's size in points.
    Graphics(QPainter& painter, int width, int height);
    virtual ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    void setTextFont(const QString& family);
    void setTextSize(float points);
    void setBold(bool bold);
    void setForeColor(const QColor& colour);
    void setPenWidth(int w);
    void setPenHeight(int h);
    void setAntiAlias(bool on);

    void drawLine(int x1, int y1, int x2, int y2);
    void drawRect(int x, int y, int w, int h);
    void fillRect(int x, int y, int w, int h);
    // Text with its baseline at y. Condense narrows a text wider than wrapWidth when
    // wrapWidth is above 0; with wrapWidth 0 the text is drawn as it is.
    void drawString(const QString& text, int x, int y, int wrapWidth = 0, bool condense = false);
    double stringWidth(const QString& text) const;
    // The source rectangle of `picture` drawn into the destination rectangle.
    void drawPicture(const QImage& picture, int x, int y, int destWidth, int destHeight,
                     int sourceX, int sourceY, int sourceWidth, int sourceHeight);

    int width() const { return width_; }
    int height() const { return height_; }
    QPainter& painter() { return painter_; }

private:
    void applyPen();
    void applyFont();

    QPainter& painter_;
    int width_;
    int height_;
    QString family_;
    float textSize_ = 12.0f;
    bool bold_ = false;
    QColor colour_ = Qt::black;
    int penWidth_ = 1;
    int penHeight_ = 1;
};

// One printed page. The page is sent when it is released, or by finish().
class PageGraphics : public Graphics {
public:
    using Graphics::Graphics;
    ~PageGraphics() override;
    // Ends the page and sends it. False when it could not be printed; the reason is in error().
    virtual bool finish() = 0;
    virtual QString error() const { return {}; }
};

}  // namespace plat

#pragma once
// Page and picture drawing in points (72 per inch) from the top-left corner, with the
// drawing rules the label code is written for: a text is placed by its baseline, lines
// take a pen width and height, coordinates and sizes are whole numbers.
//
// Text sizes are in the drawing's own units (points on a page, pixels on a picture),
// whatever the resolution of the device underneath.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

class QPainter;

namespace plat {

// One drawing call as a Graphics made it; kept when a recorder is attached, so that a
// page's content can be checked call by call.
struct DrawOp {
    enum Kind { Line, Rect, FillRect, Text, Picture };
    Kind kind;
    QRect rect;          // Line: x1, y1 and (x2 - x1, y2 - y1); Text: x, baseline y and
                         // wrap width, 0 height; the others: the destination rectangle
    QString text;        // Text only
    QString font;        // Text only: the family asked for
    float size = 0;      // Text only
    bool bold = false;   // Text only
    bool condense = false;  // Text only
    int penWidth = 0;    // Line and Rect
    int penHeight = 0;   // Line and Rect
    QSize pictureSize;   // Picture only: the whole picture's size
    QRect source;        // Picture only
};

class Graphics {
public:
    // Draws through `painter`, which must already map one unit to one point (one pixel for a
    // picture). `width` and `height` are the drawing area's size in those units.
    Graphics(QPainter& painter, int width, int height);
    virtual ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // An empty family is the device's default font.
    void setTextFont(const QString& family);
    void setTextSize(float points);
    void setBold(bool bold);
    void setForeColor(const QColor& colour);
    void setPenWidth(int w);
    void setPenHeight(int h);
    void setAntiAlias(bool on);

    // A line drawn with a pen of PenWidth x PenHeight whose top-left corner follows the
    // line from (x1, y1) to (x2, y2): a horizontal line covers y..y + PenHeight and a
    // vertical line x..x + PenWidth.
    void drawLine(int x1, int y1, int x2, int y2);
    // The outline of the rectangle, the pen inside it.
    void drawRect(int x, int y, int w, int h);
    void fillRect(int x, int y, int w, int h);
    // Text with its baseline at y. Condense narrows a text wider than wrapWidth when
    // wrapWidth is above 0; without condense such a text is wrapped at blanks onto
    // further lines. With wrapWidth 0 the text is drawn as it is.
    void drawString(const QString& text, int x, int y, int wrapWidth = 0, bool condense = false);
    double stringWidth(const QString& text) const;
    // The source rectangle of `picture` drawn into the destination rectangle, scaled
    // smoothly (also while AntiAlias is off).
    void drawPicture(const QImage& picture, int x, int y, int destWidth, int destHeight,
                     int sourceX, int sourceY, int sourceWidth, int sourceHeight);

    int width() const { return width_; }
    int height() const { return height_; }
    QPainter& painter() { return painter_; }

    // Appends every later drawing call to `ops` (not owned); null stops recording.
    void setRecorder(std::vector<DrawOp>* ops) { recorder_ = ops; }

    // The drawing settings that the setters above change, as they stand.
    struct Settings {
        QString family;
        float textSize;
        bool bold;
        QColor colour;
        int penWidth;
        int penHeight;
        bool antiAlias;
    };
    Settings settings() const;
    void restoreSettings(const Settings& s);

private:
    void applyFont() const;
    void fontChanged() { fontDirty_ = true; }
    void record(DrawOp op);

    QPainter& painter_;
    int width_;
    int height_;
    QString family_;
    float textSize_ = 12.0f;
    bool bold_ = false;
    QColor colour_ = Qt::black;
    int penWidth_ = 1;
    int penHeight_ = 1;
    bool antiAlias_ = true;
    mutable bool fontDirty_ = true;  // the painter's font is not yet the one asked for
    std::vector<DrawOp>* recorder_ = nullptr;
};

// One printed page. The page is sent when it is released, or by finish().
class PageGraphics : public Graphics {
public:
    using Graphics::Graphics;
    ~PageGraphics() override;
    // Ends the page and sends it. False when it could not be printed; the reason is in error().
    virtual bool finish() = 0;
    // Abandons the page: nothing of it is printed, and release then sends nothing.
    virtual void discard() {}
    virtual QString error() const { return {}; }
    // After finish() returned false: whether the page may have printed all the same. A
    // print queue that had the job created but could not be asked afterwards what became
    // of it leaves this open; jobId() then gives the queue's number of that job.
    virtual bool outcomeUnknown() const { return false; }
    virtual int jobId() const { return 0; }

    // How many times drawAndSend() draws the page, each copy on a page of its own in the
    // one document (a PDF file holds the copies chosen; a printer's queue makes its own).
    virtual int copies() const { return 1; }

    // Draws the page with `draw` and sends it: `draw` runs once for each copy, every copy
    // starting from the drawing settings (font, size, bold, colour, pen) the first one had.
    // A drawing that throws discards the page, so that nothing half-drawn is printed, and
    // the exception goes on. False when the page could not be printed; the reason is in
    // error().
    template <typename Draw>
    bool drawAndSend(Draw&& draw)
    {
        const Settings initial = settings();
        try {
            for (int copy = 0, n = copies(); copy < n; ++copy) {
                if (copy > 0) {
                    if (!beginNextCopy())
                        return false;
                    restoreSettings(initial);
                }
                draw(static_cast<Graphics&>(*this));
            }
        } catch (...) {
            discard();
            throw;
        }
        return finish();
    }

protected:
    // Starts the page of the next copy. False, with the page given up and the reason in
    // error(), when it could not be begun.
    virtual bool beginNextCopy() { return false; }
};

}  // namespace plat

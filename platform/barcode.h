#pragma once
// Our layer over libzint: a barcode generator that encodes a text and gives the symbol as
// a vector render (bars and human-readable texts) or as a bitmap.
//
// Every encode runs on a new Zint symbol in UNICODE_MODE (UTF-8 input: a character that
// the symbology cannot take is refused, never silently replaced), and the symbol is
// released on every path. A text that cannot be encoded raises EncodeError, and so does a
// text holding a control character (U+0000 to U+001F, U+007F): Code 128 could encode one,
// but a scanner would type it into whatever reads the label (a NUL, a tab that moves to the
// next field), while the text under the barcode shows nothing of it.
#include <QImage>
#include <QString>
#include <stdexcept>
#include <vector>

namespace plat::barcode {

// Zint's symbology numbers used by the program.
inline constexpr int kCode128B = 60;

// A text that the symbology cannot encode, or a setting that Zint refused.
class EncodeError : public std::runtime_error {
public:
    enum Reason { NoData, InvalidCharacter, ControlCharacter, TooLong, Other };
    EncodeError(Reason reason, const QString& text, const QString& message, int zintCode);
    Reason reason;
    QString text;     // the text that was to be encoded
    QString message;  // readable, in English, names the problem (a control character of
                      // the text is written as <U+0000> in it)
    int zintCode;     // Zint's error number, 0 when the check was our own
};

// The vector description of an encoded symbol. One unit is one module (the narrowest bar)
// at scale 1. A text is centred on X and its baseline lies 0.8 x FontSize below Y.
struct RenderLine {
    float x = 0, y = 0;     // left and top edge
    float width = 0;        // horizontal extent
    float length = 0;       // vertical extent
};
struct RenderString {
    float x = 0, y = 0;
    float fontSize = 0;
    QString text;
};
struct Render {
    float width = 0, height = 0;
    std::vector<RenderLine> lines;
    std::vector<RenderString> strings;
    int rings = 0;     // counted only: nothing draws them
    int hexagons = 0;  // counted only: nothing draws them
};

// The generator: symbology and text first, the look of the symbol after, then the render
// or the bitmap. Settings are read when the render or the bitmap is made.
class Generator {
public:
    void setSymbology(int symbology) { symbology_ = symbology; }
    // Checks that `text` can be encoded (throws EncodeError) and keeps it. A width, height
    // or rotation other than 0 is not supported and is refused.
    void encode(const QString& text, float width = 0, float height = 0, int rotationAngle = 0);
    void setScale(float scale) { scale_ = scale; }
    void setHeight(int height) { height_ = height; }
    void setBorderWidth(int width) { borderWidth_ = width; }
    void setShowText(bool show) { showText_ = show; }

    // The vector render of the encoded text. Throws EncodeError (also when nothing was
    // encoded).
    Render render() const;
    // The bitmap of the encoded text, black bars on white, 32-bit. Throws EncodeError.
    QImage bitmap() const;

private:
    int symbology_ = 20;  // Zint's default: Code 128
    bool encoded_ = false;
    QString text_;
    float scale_ = 1.0f;
    int height_ = 0;  // 0: the symbology's default height
    int borderWidth_ = 0;
    bool showText_ = true;
};

// Throws EncodeError when `text` cannot be encoded in `symbology`.
void checkEncodable(int symbology, const QString& text);

// One call: symbology, text, then scale, bar height and border width, and the vector render.
Render renderVector(int symbology, const QString& text, float scale, int barHeight,
                    int borderWidth);

// One call: symbology, scale, bar height, border width and human-readable text set, the
// text encoded, and the bitmap (one module is 2 pixels at scale 1).
QImage encodeBitmap(int symbology, float scale, int barHeight, int borderWidth, bool showText,
                    const QString& text);

}  // namespace plat::barcode

#include "platform/barcode.h"

#include "platform/text.h"

#include <QByteArray>
#include <QRegularExpression>
#include <memory>
#include <zint.h>

namespace plat::barcode {

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

QString codePoint(char32_t c)
{
    return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

// The text in quotation marks for a message, a long one cut short; a control character,
// which a message box would not show, written as <U+0000>.
QString quoted(const QString& text)
{
    constexpr qsizetype kShown = 40;
    const QString shown = text::ControlsShown(text.left(kShown));
    if (text.size() <= kShown)
        return QLatin1Char('"') + shown + QLatin1Char('"');
    return QLatin1Char('"') + shown + QStringLiteral("...\" (") + QString::number(text.size())
           + QStringLiteral(" characters)");
}

QString symbologyName(int symbology)
{
    switch (symbology) {
    case BARCODE_CODE128:
    case BARCODE_CODE128B: return QStringLiteral("Code 128");
    default: {
        char name[32] = {};
        if (ZBarcode_BarcodeName(symbology, name) == 0)
            return QString::fromLatin1(name);
        return QStringLiteral("symbology %1").arg(symbology);
    }
    }
}

// Zint's error text without its "Error NNN: " prefix.
QString zintText(const zint_symbol& s)
{
    QString t = QString::fromUtf8(s.errtxt);
    // Made for each call: barcodes are made on several threads at once.
    const QRegularExpression prefix(QStringLiteral("^(Error|Warning) \\d+: "));
    t.remove(prefix);
    return t;
}

[[noreturn]] void throwFor(int symbology, const QString& text, const zint_symbol& s, int code)
{
    const QString zint = zintText(s);
    const QString what = symbologyName(symbology);
    if (code == ZINT_ERROR_TOO_LONG) {
        throw EncodeError(EncodeError::TooLong, text,
                          QStringLiteral("the text %1 is too long for a %2 barcode (%3)")
                              .arg(quoted(text), what, zint),
                          code);
    }
    if (code == ZINT_ERROR_INVALID_DATA) {
        for (char32_t c : text.toUcs4()) {
            if (c > 0xFF) {
                const QString ch = QString::fromUcs4(&c, 1);
                throw EncodeError(
                    EncodeError::InvalidCharacter, text,
                    QStringLiteral("the text %1 holds the character \"%2\" (%3), which a %4 "
                                   "barcode cannot encode (%5)")
                        .arg(quoted(text), ch, codePoint(c), what, zint),
                    code);
            }
        }
    }
    throw EncodeError(EncodeError::Other, text,
                      QStringLiteral("the text %1 cannot be encoded as a %2 barcode (%3)")
                          .arg(quoted(text), what, zint),
                      code);
}

struct Settings {
    float scale = 1.0f;
    int height = 0;
    int borderWidth = 0;
    bool showText = true;
};

// A new symbol with the text encoded in it.
Symbol encodeNew(int symbology, const QString& text, const Settings* settings)
{
    if (text.isEmpty()) {
        throw EncodeError(EncodeError::NoData, text,
                          QStringLiteral("there is no text to encode in the %1 barcode")
                              .arg(symbologyName(symbology)),
                          0);
    }
    for (const QChar c : text) {
        if (text::IsControl(c.unicode())) {
            throw EncodeError(EncodeError::ControlCharacter, text,
                              QStringLiteral("the text %1 holds the control character %2, which "
                                             "a barcode must not hold")
                                  .arg(quoted(text), codePoint(c.unicode())),
                              0);
        }
    }
    Symbol s(ZBarcode_Create());
    if (!s)
        throw std::bad_alloc();
    s->symbology = symbology;
    s->input_mode = UNICODE_MODE;
    if (settings) {
        s->scale = settings->scale;
        if (settings->height > 0)
            s->height = float(settings->height);
        s->border_width = settings->borderWidth;
        s->show_hrt = settings->showText ? 1 : 0;
    }
    const QByteArray utf8 = text.toUtf8();
    const int code = ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(utf8.data()),
                                     int(utf8.size()));
    if (code >= ZINT_ERROR)
        throwFor(symbology, text, *s, code);
    return s;
}

Render toRender(const zint_vector& v)
{
    // Zint's vector measures a module as 2 units at scale 1, and places a text by its
    // baseline; the render measures a module as 1 unit and places a text 0.8 x its size
    // above its baseline.
    constexpr float k = 0.5f;
    Render r;
    r.width = v.width * k;
    r.height = v.height * k;
    for (const zint_vector_rect* p = v.rectangles; p; p = p->next) {
        if (p->colour == 8)  // white: a gap inside a symbol, not a bar
            continue;
        r.lines.push_back({p->x * k, p->y * k, p->width * k, p->height * k});
    }
    for (const zint_vector_string* p = v.strings; p; p = p->next) {
        float centre = p->x;
        if (p->halign == 1)
            centre = p->x + p->width / 2;
        else if (p->halign == 2)
            centre = p->x - p->width / 2;
        const float size = p->fsize * k;
        r.strings.push_back({centre * k, p->y * k - 0.8f * size, size,
                             QString::fromUtf8(reinterpret_cast<const char*>(p->text))});
    }
    for (const zint_vector_circle* p = v.circles; p; p = p->next)
        ++r.rings;
    for (const zint_vector_hexagon* p = v.hexagons; p; p = p->next)
        ++r.hexagons;
    return r;
}

}  // namespace

EncodeError::EncodeError(Reason why, const QString& t, const QString& msg, int code)
    : std::runtime_error(msg.toStdString()), reason(why), text(t), message(msg), zintCode(code)
{
}

void checkEncodable(int symbology, const QString& text) { encodeNew(symbology, text, nullptr); }

void Generator::encode(const QString& text, float width, float height, int rotationAngle)
{
    encoded_ = false;
    if (width != 0 || height != 0 || rotationAngle != 0) {
        throw EncodeError(EncodeError::Other, text,
                          QStringLiteral("a fixed width, height or rotation is not supported"), 0);
    }
    checkEncodable(symbology_, text);
    text_ = text;
    encoded_ = true;
}

Render Generator::render() const
{
    if (!encoded_)
        throw EncodeError(EncodeError::NoData, text_, QStringLiteral("nothing was encoded"), 0);
    const Settings settings{scale_, height_, borderWidth_, showText_};
    Symbol s = encodeNew(symbology_, text_, &settings);
    const int code = ZBarcode_Buffer_Vector(s.get(), 0);
    if (code >= ZINT_ERROR || !s->vector)
        throwFor(symbology_, text_, *s, code);
    return toRender(*s->vector);
}

QImage Generator::bitmap() const
{
    if (!encoded_)
        throw EncodeError(EncodeError::NoData, text_, QStringLiteral("nothing was encoded"), 0);
    const Settings settings{scale_, height_, borderWidth_, showText_};
    Symbol s = encodeNew(symbology_, text_, &settings);
    const int code = ZBarcode_Buffer(s.get(), 0);
    if (code >= ZINT_ERROR || !s->bitmap || s->bitmap_width <= 0 || s->bitmap_height <= 0)
        throwFor(symbology_, text_, *s, code);
    QImage image(s->bitmap_width, s->bitmap_height, QImage::Format_RGB32);
    if (image.isNull())
        throw std::bad_alloc();
    const unsigned char* src = s->bitmap;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x, src += 3)
            line[x] = qRgb(src[0], src[1], src[2]);
    }
    return image;
}

Render renderVector(int symbology, const QString& text, float scale, int barHeight,
                    int borderWidth)
{
    Generator g;
    g.setSymbology(symbology);
    g.encode(text);
    g.setScale(scale);
    g.setHeight(barHeight);
    g.setBorderWidth(borderWidth);
    return g.render();
}

QImage encodeBitmap(int symbology, float scale, int barHeight, int borderWidth, bool showText,
                    const QString& text)
{
    Generator g;
    g.setSymbology(symbology);
    g.setScale(scale);
    g.setHeight(barHeight);
    g.setBorderWidth(borderWidth);
    g.setShowText(showText);
    g.encode(text);
    return g.bitmap();
}

}  // namespace plat::barcode

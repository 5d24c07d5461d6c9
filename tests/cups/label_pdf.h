#pragma once
// A small label PDF of the tests' own, made without the application: a 4 x 6 in page
// turned landscape (432 x 288 points), a Code 128 barcode of `text` drawn as bars with
// libzint, and the text below it.
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <memory>
#include <zint.h>

namespace cups_test {

// Page layout of a 4 x 6 in label printed across: 432 x 288 points, no margins.
inline QPageLayout labelLayout()
{
    return QPageLayout(QPageSize(QSizeF(288, 432), QPageSize::Point), QPageLayout::Landscape,
                       QMarginsF());
}

// Draws `text` as a Code 128 symbol filling `area` (painter units), bars only.
inline bool drawCode128(QPainter& painter, const QRectF& area, const QByteArray& text)
{
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(),
                                                                ZBarcode_Delete);
    symbol->symbology = BARCODE_CODE128;
    symbol->show_hrt = 0;
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(text.constData()),
                        int(text.size())) >= ZINT_ERROR ||
        ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR)
        return false;
    const zint_vector* v = symbol->vector;
    const double sx = area.width() / v->width, sy = area.height() / v->height;
    for (const zint_vector_rect* r = v->rectangles; r; r = r->next)
        painter.fillRect(QRectF(area.x() + r->x * sx, area.y() + r->y * sy, r->width * sx,
                                r->height * sy),
                         Qt::black);
    return true;
}

// Draws the label's contents on a painter whose page is 432 x 288 units wide and high.
inline bool drawLabel(QPainter& painter, const QByteArray& text)
{
    painter.setFont(QFont(QStringLiteral("Liberation Sans"), 14));
    painter.drawText(QRectF(36, 200, 360, 40), Qt::AlignCenter, QString::fromUtf8(text));
    return drawCode128(painter, QRectF(36, 36, 360, 144), text);
}

// Writes the label to `path` with QPdfWriter; the file's bytes, empty when it failed.
inline QByteArray writeLabelPdf(const QString& path, const QByteArray& text)
{
    {
        QPdfWriter writer(path);
        writer.setPageLayout(labelLayout());
        writer.setResolution(72);  // painter units are points
        writer.setTitle(QString::fromUtf8(text));
        QPainter painter(&writer);
        if (!painter.isActive() || !drawLabel(painter, text))
            return {};
    }
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace cups_test

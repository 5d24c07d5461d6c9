#include "entry/round_rectangle.h"

#include <QPainter>
#include <QPainterPath>

RoundRectangle::RoundRectangle(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void RoundRectangle::setFillColor(const QColor& c)
{
    fill_ = c;
    update();
}

void RoundRectangle::setBorderColor(const QColor& c)
{
    border_ = c;
    update();
}

void RoundRectangle::setBorderWidth(int w)
{
    borderWidth_ = w < 0 ? 0 : w;
    update();
}

void RoundRectangle::setOval(int width, int height)
{
    ovalWidth_ = width;
    ovalHeight_ = height;
    update();
}

void RoundRectangle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The border lies inside the widget's rectangle: its outer edge is the widget's edge.
    const qreal inset = borderWidth_ / 2.0;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const qreal rx = ovalWidth_ / 2.0;
    const qreal ry = ovalHeight_ / 2.0;
    if (borderWidth_ > 0)
        p.setPen(QPen(border_, borderWidth_));
    else
        p.setPen(Qt::NoPen);
    p.setBrush(fill_);
    p.drawRoundedRect(r, rx, ry);
}

#pragma once
// A frame drawn as a rounded rectangle: fill, border colour and width, corner size.
#include <QColor>
#include <QWidget>

class RoundRectangle : public QWidget {
    Q_OBJECT
public:
    explicit RoundRectangle(QWidget* parent = nullptr);

    QColor fillColor() const { return fill_; }
    QColor borderColor() const { return border_; }
    int borderWidth() const { return borderWidth_; }
    int ovalWidth() const { return ovalWidth_; }
    int ovalHeight() const { return ovalHeight_; }

    void setFillColor(const QColor& c);
    void setBorderColor(const QColor& c);
    // 0 draws no border.
    void setBorderWidth(int w);
    // The size of the rounded corners (the ellipse that rounds each of them).
    void setOval(int width, int height);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_ = Qt::white;
    QColor border_ = Qt::black;
    int borderWidth_ = 1;
    int ovalWidth_ = 0;
    int ovalHeight_ = 0;
};

#pragma once
// One row of the batch list: twelve text cells and a row tag.
//
// A batch may hold 100,000 rows, so a row keeps its first eleven cells packed in one
// string (one allocation per row instead of eleven) with the end of each cell beside it.
// The status cell (11) is kept on its own: the calculation rewrites it for every row, and
// its texts are shared constants, so writing it costs no allocation.
#include <QString>
#include <QStringView>

#include <array>

namespace batch {

inline constexpr int kColumnCount = 12;
inline constexpr int kStatusColumn = 11;

// The row tag: unset when the row is appended, "red" or the empty text after a calculation.
enum class RowTag : quint8 { Unset, Empty, Red };

class BatchRow {
public:
    BatchRow() = default;

    QStringView cellView(int column) const
    {
        if (column < 0 || column >= kColumnCount)
            return {};
        if (column == kStatusColumn)
            return status_;
        const quint32 start = column == 0 ? 0 : ends_[column - 1];
        return QStringView(text_).mid(start, ends_[column] - start);
    }

    QString cell(int column) const
    {
        if (column == kStatusColumn)
            return status_;
        return cellView(column).toString();
    }

    bool cellIsEmpty(int column) const { return cellView(column).isEmpty(); }

    void setCell(int column, const QString& text)
    {
        if (column < 0 || column >= kColumnCount)
            return;
        if (column == kStatusColumn) {
            status_ = text;
            return;
        }
        const quint32 start = column == 0 ? 0 : ends_[column - 1];
        const quint32 oldLength = ends_[column] - start;
        text_.replace(qsizetype(start), qsizetype(oldLength), text);
        const qint64 delta = qint64(text.size()) - qint64(oldLength);
        for (int c = column; c < kStatusColumn; ++c)
            ends_[c] = quint32(qint64(ends_[c]) + delta);
    }

    // Appends the next cell while a row is built from left to right (cells 0 to 10; the
    // status goes through setCell). Returns false when all eleven are taken.
    bool appendCell(QStringView text, int column)
    {
        if (column < 0 || column >= kStatusColumn)
            return false;
        text_.append(text);
        for (int c = column; c < kStatusColumn; ++c)
            ends_[c] = quint32(text_.size());
        return true;
    }

    void reserve(qsizetype characters) { text_.reserve(characters); }
    void squeeze() { text_.squeeze(); }

    // A blank row: cells 0, 1, 2 and 3 all empty, whatever the others hold.
    bool isBlank() const { return ends_[3] == 0; }

    RowTag tag = RowTag::Unset;

private:
    QString text_;                                // cells 0 to 10, one after another
    std::array<quint32, kStatusColumn> ends_{};   // end of cell c in text_
    QString status_;                              // cell 11
};

}  // namespace batch

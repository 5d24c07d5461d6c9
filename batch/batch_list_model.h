#pragma once
// The rows of the batch list as a table model: rows of twelve texts and a row tag.
#include "batch/batch_row.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace batch {

class BatchListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The column headings and widths of the list.
    static const QStringList& headings();
    static const std::vector<int>& columnWidths();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    int listCount() const { return int(rows_.size()); }
    const BatchRow& row(int r) const { return rows_[std::size_t(r)]; }
    QString cell(int r, int column) const { return rows_[std::size_t(r)].cell(column); }
    void setCell(int r, int column, const QString& text);
    RowTag rowTag(int r) const { return rows_[std::size_t(r)].tag; }
    void setRowTag(int r, RowTag tag);

    // Every row goes, with its cells and tag.
    void deleteAllRows();
    // The list's rows replaced as a whole.
    void setRows(std::vector<BatchRow> rows);
    // Appends a row with every cell empty and no tag.
    void addRow();

    // Gives every row its status code and tag from its cells; true when no row is red.
    bool calculateAll(int currentYear);

private:
    std::vector<BatchRow> rows_;
};

}  // namespace batch

#include "batch/batch_list_model.h"

#include "batch/calc_for_batch.h"

namespace batch {

const QStringList& BatchListModel::headings()
{
    static const QStringList h{
        QStringLiteral(" US SKU"),   QStringLiteral("SAP Mat #"), QStringLiteral("Whsle Qty"),
        QStringLiteral("Partial Qty"), QStringLiteral("Vendor ID"), QStringLiteral("PO #"),
        QStringLiteral("Made In"),   QStringLiteral("Date"),      QStringLiteral("Prod Loc"),
        QStringLiteral("Rec Loc"),   QStringLiteral("Description"), QStringLiteral("Status"),
    };
    return h;
}

const std::vector<int>& BatchListModel::columnWidths()
{
    static const std::vector<int> w{95, 80, 80, 80, 80, 80, 80, 80, 65, 65, 150, 100};
    return w;
}

int BatchListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : listCount();
}

int BatchListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant BatchListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= listCount())
        return {};
    if (role == Qt::EditRole)
        return cell(index.row(), index.column());
    if (role == Qt::DisplayRole) {
        // A column shows a few dozen characters; laying out a cell of a megabyte (a line of
        // junk) for every repaint would stall the window. The editor gets the whole text.
        constexpr qsizetype kShown = 1000;
        const QStringView text = rows_[std::size_t(index.row())].cellView(index.column());
        if (text.size() <= kShown)
            return text.toString();
        QStringView shown = text.first(kShown);
        if (shown.back().isHighSurrogate())
            shown.chop(1);
        return shown.toString() + QChar(0x2026);
    }
    return {};
}

QVariant BatchListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < kColumnCount)
        return headings().at(section);
    return {};
}

Qt::ItemFlags BatchListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool BatchListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= listCount())
        return false;
    setCell(index.row(), index.column(), value.toString());
    return true;
}

void BatchListModel::setCell(int r, int column, const QString& text)
{
    rows_[std::size_t(r)].setCell(column, text);
    const QModelIndex i = index(r, column);
    emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
}

void BatchListModel::setRowTag(int r, RowTag tag)
{
    rows_[std::size_t(r)].tag = tag;
    emit dataChanged(index(r, 0), index(r, kColumnCount - 1), {Qt::BackgroundRole});
}

void BatchListModel::deleteAllRows()
{
    beginResetModel();
    rows_ = {};
    endResetModel();
}

void BatchListModel::setRows(std::vector<BatchRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void BatchListModel::addRow()
{
    beginInsertRows({}, listCount(), listCount());
    rows_.emplace_back();
    endInsertRows();
}

bool BatchListModel::calculateAll(int currentYear)
{
    const bool noneRed = calculateRows(rows_, currentYear);
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(listCount() - 1, kColumnCount - 1));
    return noneRed;
}

}  // namespace batch

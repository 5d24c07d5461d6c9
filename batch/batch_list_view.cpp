#include "batch/batch_list_view.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

namespace batch {

BatchListView::BatchListView(QWidget* parent) : QTableView(parent)
{
    setItemDelegate(new BatchCellDelegate(this));
}

void BatchListView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && cellClick) {
        const QPoint pos = event->position().toPoint();
        const QModelIndex index = indexAt(pos);
        if (index.isValid()) {
            const QRect cell = visualRect(index);
            if (cellClick(index.row(), index.column(), pos.x() - cell.x(), pos.y() - cell.y())) {
                event->accept();
                return;
            }
        }
    }
    QTableView::mousePressEvent(event);
}

BatchCellDelegate::BatchCellDelegate(BatchListView* view) : QStyledItemDelegate(view), view_(view)
{
}

void BatchCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    if (view_->cellBackgroundPaint) {
        painter->save();
        painter->translate(option.rect.topLeft());
        painter->setClipRect(QRect(0, 0, option.rect.width(), option.rect.height()),
                             Qt::IntersectClip);
        view_->cellBackgroundPaint(*painter, option.rect.width(), option.rect.height(),
                                   index.row(), index.column());
        painter->restore();
    }
    QStyledItemDelegate::paint(painter, option, index);
}

}  // namespace batch

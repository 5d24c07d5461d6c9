#include "batch/batch_list_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <limits>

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
            setCurrentIndex(index);
            const QRect cell = visualRect(index);
            if (cellClick(index.row(), index.column(), pos.x() - cell.x(), pos.y() - cell.y())) {
                event->accept();
                return;
            }
        }
    }
    QTableView::mousePressEvent(event);
}

bool BatchListView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool editing = QTableView::edit(index, trigger, event);
    if (editing && indexWidget(index))
        editing_ = index;
    return editing;
}

void BatchListView::keyPressEvent(QKeyEvent* event)
{
    if (!leaveOnCtrlTab(*event))
        QTableView::keyPressEvent(event);
}

bool BatchListView::leaveOnCtrlTab(const QKeyEvent& event)
{
    const bool tab = event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
    if (!tab || !(event.modifiers() & Qt::ControlModifier))
        return false;
    const bool forward = event.key() == Qt::Key_Tab && !(event.modifiers() & Qt::ShiftModifier);
    commitOpenEditor();  // the focus is back in the view
    QWidget::focusNextPrevChild(forward);
    return true;
}

void BatchListView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab in the last cell of the list, or Shift+Tab in its first, ends the edit there:
    // the table would wrap round to the other end of the list and open that cell.
    const QModelIndex current = currentIndex();
    const bool first = current.row() == 0 && current.column() == 0;
    const bool last = current.row() == model()->rowCount() - 1 &&
                      current.column() == model()->columnCount() - 1;
    if ((hint == QAbstractItemDelegate::EditNextItem && last) ||
        (hint == QAbstractItemDelegate::EditPreviousItem && first))
        hint = QAbstractItemDelegate::NoHint;
    QTableView::closeEditor(editor, hint);
}

void BatchListView::commitOpenEditor()
{
    if (!editing_.isValid())
        return;
    QWidget* editor = indexWidget(editing_);
    editing_ = QPersistentModelIndex();
    if (!editor)
        return;  // already closed
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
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

bool BatchCellDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::KeyPress &&
        view_->leaveOnCtrlTab(*static_cast<QKeyEvent*>(event)))
        return true;
    return QStyledItemDelegate::eventFilter(object, event);
}

void BatchCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        const qsizetype length = index.data(Qt::EditRole).toString().size();
        if (length > line->maxLength())
            line->setMaxLength(int(std::min<qsizetype>(length, std::numeric_limits<int>::max())));
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

}  // namespace batch

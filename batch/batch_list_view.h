#pragma once
// The batch list's view: a table view that hands cell clicks and the painting of each
// cell's background to handlers of the window, and whose keyboard moves start from the
// cell clicked last.
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

class QKeyEvent;
class QPainter;

namespace batch {

class BatchListView : public QTableView {
    Q_OBJECT
public:
    explicit BatchListView(QWidget* parent = nullptr);

    // A left click on a cell: row, column and the click's position in the cell. The cell is
    // made the current one first, so that Tab and the arrow keys go on from it. When it
    // returns true the click is handled and the view does nothing more with it.
    std::function<bool(int row, int column, int x, int y)> cellClick;
    // Paints a cell's background on a painter whose origin is the cell's top-left corner.
    std::function<bool(QPainter& g, int width, int height, int row, int column)>
        cellBackgroundPaint;

    // Hands the text of an open cell editor to its cell and closes the editor; nothing when
    // none is open. Run before the rows are worked out anew: the list then reports every
    // cell changed, and the view would reload an open editor from its cell, dropping what
    // was typed and not yet handed over.
    void commitOpenEditor();

    // Ctrl+Tab and Ctrl+Shift+Tab, in the view or in an open editor: the editor's text goes
    // into its cell and the focus to the next or previous control of the window.
    bool leaveOnCtrlTab(const QKeyEvent& event);

    using QTableView::edit;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    QPersistentModelIndex editing_;  // the cell whose editor was opened last
};

// Calls the view's background handler before the cell's text is drawn.
class BatchCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit BatchCellDelegate(BatchListView* view);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The cell's whole text into its editor: a line editor's default length limit would
    // cut a longer cell, and the cut text would go back into the cell when the edit ends.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;

protected:
    // Ctrl+Tab in an editor leaves the list rather than moving to the next cell.
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    BatchListView* view_;
};

}  // namespace batch

// The batch list from the keyboard: a cell opened by a click, then Tab, Shift+Tab, Return,
// Escape and Ctrl+Tab pressed in its editor, as a user types them. Every key goes to the
// widget that has the keyboard focus, never to the list's model.
#include "batch/batch_list_view.h"
#include "batch/batch_print.h"
#include "platform/clock.h"
#include "tests/platform/qstring_print.h"
#include "tests/support/scripted_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <utility>
#include <vector>

using batch::BatchPrint;

namespace {

using Cell = std::pair<int, int>;  // row, column

// One thing the user does in the list: a click on a cell, a key (with its modifiers), or
// text typed over the whole of the open editor's text (Ctrl+A, then the characters).
struct Step {
    enum Kind { Click, Key, Type } kind;
    Cell cell{};
    Qt::Key key{};
    Qt::KeyboardModifiers modifiers{};
    const char* text = nullptr;
};
Step click(int row, int column) { return {Step::Click, {row, column}}; }
Step key(Qt::Key k, Qt::KeyboardModifiers m = {}) { return {Step::Key, {}, k, m}; }
Step type(const char* text) { return {Step::Type, {}, {}, {}, text}; }
// A keyboard sends Shift+Tab as Backtab with the Shift modifier.
Step shiftTab() { return key(Qt::Key_Backtab, Qt::ShiftModifier); }

class BatchListKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::setClock([] { return QDateTime(QDate(2024, 6, 1), QTime(12, 0)); });
        w = BatchPrint::open({});
        w->CheckBox1->setChecked(true);
        dialogs.chooseFile(QStringLiteral(OX_FIXTURES "/batch/three_rows.csv"));
        w->ReadCSV1->click();
        w->CalculateBatch->click();
        ASSERT_EQ(w->list().listCount(), 3);
        ASSERT_TRUE(w->PrintBatch->isEnabled());  // every row OK
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        before = cells();
    }
    void TearDown() override
    {
        if (BatchPrint* open = BatchPrint::instance())
            open->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        plat::setClock({});
    }

    std::vector<QStringList> cells() const
    {
        std::vector<QStringList> rows;
        for (int r = 0; r < w->list().listCount(); ++r) {
            QStringList row;
            for (int c = 0; c < batch::kColumnCount; ++c)
                row << w->list().cell(r, c);
            rows.push_back(row);
        }
        return rows;
    }

    // Every cell that differs from the list as it stood after the import and calculation.
    std::map<Cell, QString> changedCells() const
    {
        std::map<Cell, QString> changed;
        const std::vector<QStringList> now = cells();
        for (std::size_t r = 0; r < now.size(); ++r)
            for (int c = 0; c < batch::kColumnCount; ++c)
                if (now[r][c] != before[r][c])
                    changed[{int(r), c}] = now[r][c];
        return changed;
    }

    // The cell whose editor has the keyboard focus, if any.
    std::optional<Cell> cellBeingEdited() const
    {
        QWidget* focus = QApplication::focusWidget();
        for (int r = 0; r < w->list().listCount(); ++r)
            for (int c = 0; c < batch::kColumnCount; ++c)
                if (focus && w->Listbox2->indexWidget(w->list().index(r, c)) == focus)
                    return Cell{r, c};
        return std::nullopt;
    }

    void clickCell(int row, int column)
    {
        const QRect r = w->Listbox2->visualRect(w->list().index(row, column));
        QTest::mouseClick(w->Listbox2->viewport(), Qt::LeftButton, {}, r.center());
    }

    void run(const std::vector<Step>& steps)
    {
        for (const Step& s : steps) {
            QWidget* focus = QApplication::focusWidget();
            switch (s.kind) {
            case Step::Click:
                clickCell(s.cell.first, s.cell.second);
                break;
            case Step::Key:
                ASSERT_NE(focus, nullptr);
                QTest::keyClick(focus, s.key, s.modifiers);
                break;
            case Step::Type:
                ASSERT_NE(focus, nullptr);
                QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(focus, QString::fromLatin1(s.text));
                break;
            }
            // Return hands the text over from a queued call.
            QCoreApplication::processEvents();
        }
    }

    QStringList statuses() const
    {
        QStringList out;
        for (int r = 0; r < w->list().listCount(); ++r)
            out << w->list().cell(r, 11);
        return out;
    }

    testing_support::ScriptedDialogs dialogs;
    BatchPrint* w = nullptr;
    std::vector<QStringList> before;
};

struct KeysCase {
    const char* name;
    std::vector<Step> steps;
    std::map<Cell, QString> changed;  // every cell the steps change, with its new text
    std::optional<Cell> editing;      // the cell whose editor is open at the end
    Cell current;                     // the list's current cell at the end
};

void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

class BatchListKeysCases : public BatchListKeysTest,
                           public ::testing::WithParamInterface<KeysCase> {};

TEST_P(BatchListKeysCases, OnlyTheCellsTypedIntoChange)
{
    const KeysCase& c = GetParam();
    run(c.steps);
    EXPECT_EQ(changedCells(), c.changed);
    EXPECT_EQ(cellBeingEdited(), c.editing);
    const QModelIndex current = w->Listbox2->currentIndex();
    EXPECT_EQ(Cell(current.row(), current.column()), c.current);
    // With no editor open, the list keeps the focus, and whatever is typed changes nothing.
    if (!c.editing) {
        EXPECT_EQ(QApplication::focusWidget(), w->Listbox2);
        run({type("77"), key(Qt::Key_Delete), key(Qt::Key_Return)});
        EXPECT_EQ(changedCells(), c.changed);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, BatchListKeysCases,
    ::testing::Values(
        // Row 3's quantity, then its partial quantity (3 in the file).
        KeysCase{"TabMovesAlongTheClickedRow",
                 {click(2, 2), type("8"), key(Qt::Key_Tab), type("5"), key(Qt::Key_Return)},
                 {{{2, 2}, "8"}, {{2, 3}, "5"}},
                 std::nullopt,
                 {2, 3}},
        KeysCase{"TabFromTheFirstColumn",
                 {click(1, 0), key(Qt::Key_Tab), type("999"), key(Qt::Key_Tab)},
                 {{{1, 1}, "999"}},
                 Cell{1, 2},
                 {1, 2}},
        KeysCase{"ShiftTabMovesBack",
                 {click(1, 5), type("PO9"), shiftTab(), shiftTab(), type("V7"),
                  key(Qt::Key_Return)},
                 {{{1, 5}, "PO9"}, {{1, 3}, "V7"}},
                 std::nullopt,
                 {1, 3}},
        KeysCase{"TabAtTheEndOfARowGoesOnToTheNextRow",
                 {click(0, 10), type("Wide"), key(Qt::Key_Tab), key(Qt::Key_Tab),
                  type("55AB"), key(Qt::Key_Return)},
                 {{{0, 10}, "Wide"}, {{1, 0}, "55AB"}},
                 std::nullopt,
                 {1, 0}},
        KeysCase{"ShiftTabAtTheStartOfARowGoesBackToThePreviousRow",
                 {click(2, 0), shiftTab(), type("Held")},
                 {},
                 Cell{1, 11},
                 {1, 11}},
        KeysCase{"ReturnCommitsAndStays",
                 {click(0, 7), type("3/4/2021"), key(Qt::Key_Return)},
                 {{{0, 7}, "3/4/2021"}},
                 std::nullopt,
                 {0, 7}},
        KeysCase{"EscapeDropsTheEdit",
                 {click(1, 4), type("V99"), key(Qt::Key_Escape)},
                 {},
                 std::nullopt,
                 {1, 4}},
        KeysCase{"EscapeAfterTabKeepsTheEarlierCell",
                 {click(1, 4), type("V99"), key(Qt::Key_Tab), type("PO1"), key(Qt::Key_Escape)},
                 {{{1, 4}, "V99"}},
                 std::nullopt,
                 {1, 5}},
        // Nothing follows the last cell: the edit ends there, and no other row opens.
        KeysCase{"TabAtTheLastCellEndsTheEdit",
                 {click(2, 11), type("Mine"), key(Qt::Key_Tab)},
                 {{{2, 11}, "Mine"}},
                 std::nullopt,
                 {2, 11}},
        KeysCase{"ShiftTabAtTheFirstCellEndsTheEdit",
                 {click(0, 0), type("12AB"), shiftTab()},
                 {{{0, 0}, "12AB"}},
                 std::nullopt,
                 {0, 0}}),
    [](const ::testing::TestParamInfo<KeysCase>& info) { return info.param.name; });

// A click recalculates every row; moving on with Tab does not, so a value typed after Tab
// counts from the next click, which first hands the open editor's text to its cell.
TEST_F(BatchListKeysTest, AValueTypedAfterTabCountsFromTheNextClick)
{
    run({click(0, 1), key(Qt::Key_Tab), type("0"), key(Qt::Key_Tab)});
    EXPECT_EQ(w->list().cell(0, 2), QStringLiteral("0"));
    EXPECT_EQ(statuses(), (QStringList{"OK", "OK", "OK"}));

    run({shiftTab(), type("5"), shiftTab(), type("1234"), key(Qt::Key_Tab), type("0")});
    ASSERT_EQ(cellBeingEdited(), Cell(0, 2));
    EXPECT_EQ(statuses(), (QStringList{"OK", "OK", "OK"}));

    run({click(2, 6)});
    EXPECT_EQ(w->list().cell(0, 1), QStringLiteral("1234"));
    EXPECT_EQ(w->list().cell(0, 2), QStringLiteral("0"));
    EXPECT_EQ(statuses(), (QStringList{"Err-WS Qty", "OK", "OK"}));
    EXPECT_EQ(cellBeingEdited(), Cell(2, 6));
}

// Ctrl+Tab and Ctrl+Shift+Tab leave the list for the next and previous control of the
// window, from an open editor (whose text is kept) or from the list itself.
TEST_F(BatchListKeysTest, CtrlTabLeavesTheList)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
        QWidget* focus;
    };
    const Case cases[] = {
        {"Ctrl+Tab from an editor",
         {click(1, 9), type("DOCK 0042"), key(Qt::Key_Tab, Qt::ControlModifier)},
         w->ReadCSV1},
        {"Ctrl+Shift+Tab from an editor",
         {click(1, 9), type("DOCK 0042"),
          key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier)},
         w->CalculateBatch},
        {"Ctrl+Tab from the list",
         {click(1, 9), type("DOCK 0042"), key(Qt::Key_Return),
          key(Qt::Key_Tab, Qt::ControlModifier)},
         w->ReadCSV1},
        {"Ctrl+Shift+Tab from the list",
         {click(1, 9), type("DOCK 0042"), key(Qt::Key_Return),
          key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier)},
         w->CalculateBatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.steps);
        EXPECT_EQ(QApplication::focusWidget(), c.focus);
        EXPECT_EQ(cellBeingEdited(), std::nullopt);
        EXPECT_EQ(changedCells(), (std::map<Cell, QString>{{{1, 9}, "DOCK 0042"}}));
        w->list().setCell(1, 9, before[1][9]);
    }
}

}  // namespace

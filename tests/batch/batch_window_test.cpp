// The batch window: layout, import, calculation, red rows, cell click, Clear List, Done.
#include "batch/batch_list_view.h"
#include "batch/batch_print.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "tests/platform/qstring_print.h"
#include "tests/support/scripted_dialogs.h"

#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using batch::BatchPrint;
using batch::RowTag;

namespace {

QString fixturePath(const char* name)
{
    return QStringLiteral(OX_FIXTURES "/batch/") + QLatin1String(name);
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

class BatchWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::setClock([] { return QDateTime(QDate(2024, 6, 1), QTime(12, 0)); });
        plat::setDesktopFolder(desktop.path());
        w = BatchPrint::open([this] { ++startOverPresses; });
    }
    void TearDown() override
    {
        if (BatchPrint* open = BatchPrint::instance())
            open->close();
        flushDeletes();
        plat::setClock({});
        plat::setDesktopFolder({});
    }

    void import(const char* fixture, bool header = true)
    {
        w->CheckBox1->setChecked(header);
        dialogs.chooseFile(fixturePath(fixture));
        w->ReadCSV1->click();
    }

    void importText(const QByteArray& text)
    {
        const QString path = desktop.filePath(QStringLiteral("rows.csv"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        w->CheckBox1->setChecked(false);
        dialogs.chooseFile(path);
        w->ReadCSV1->click();
    }

    QStringList statuses() const
    {
        QStringList out;
        for (int r = 0; r < w->list().listCount(); ++r)
            out << w->list().cell(r, 11);
        return out;
    }

    // The colour of a cell's background, away from its text.
    QColor cellColour(int row, int column)
    {
        QCoreApplication::processEvents();
        const QImage img = w->Listbox2->viewport()->grab().toImage();
        const int x = w->Listbox2->columnViewportPosition(column) +
                      w->Listbox2->columnWidth(column) - 4;
        const int y = w->Listbox2->rowViewportPosition(row) + w->Listbox2->rowHeight(row) / 2;
        return img.pixelColor(x * img.devicePixelRatio(), y * img.devicePixelRatio());
    }

    QTemporaryDir desktop;
    testing_support::ScriptedDialogs dialogs;
    BatchPrint* w = nullptr;
    int startOverPresses = 0;
};

const char* kGoodRow = "399EGC1255,100234,40,0,V1,PO1,USA,1/5/2016,0,TARNEL 1008,Widget\n";
const char* kBadQtyRow = "399EGC1255,100234,0,0,V1,PO1,USA,1/5/2016,0,TARNEL 1008,Widget\n";

}  // namespace

TEST_F(BatchWindowTest, LayoutSizesAndOpeningState)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Batch Print"));
    EXPECT_EQ(w->objectName(), QStringLiteral("BatchPrint"));
    EXPECT_EQ(w->size(), QSize(1077, 356));
    EXPECT_EQ(w->minimumSize(), QSize(1077, 346));
    EXPECT_EQ(w->maximumSize(), QSize(1400, 32000));
    EXPECT_TRUE(w->isVisible());

    for (const batch::ControlLayout& c : BatchPrint::layout()) {
        auto* control = w->findChild<QWidget*>(QString::fromUtf8(c.name));
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(control->geometry(), QRect(c.left, c.top, c.width, c.height)) << c.name;
        if (auto* b = qobject_cast<QAbstractButton*>(control)) {
            EXPECT_EQ(b->text(), QString::fromUtf8(c.text)) << c.name;
        }
        if (auto* b = qobject_cast<QPushButton*>(control)) {
            EXPECT_FALSE(b->isDefault() || b->autoDefault()) << c.name;
        }
    }
    EXPECT_EQ(w->Label1->text(), QStringLiteral("File:"));
    EXPECT_EQ(w->NumLabels->text(), QStringLiteral("# of Labels:"));
    EXPECT_TRUE(w->NumLabels->alignment() & Qt::AlignRight);
    EXPECT_TRUE(w->CheckBox1->isChecked());
    EXPECT_FALSE(w->CalculateBatch->isEnabled());
    EXPECT_FALSE(w->PrintBatch->isEnabled());
    EXPECT_TRUE(w->ReadCSV1->isEnabled() && w->ClearData1->isEnabled() && w->DoneBatch->isEnabled());

    // Keyboard focus follows the tab indexes: list, Read CSV, Clear List, check box, Print
    // Batch, Done, Calculate.
    auto nextTabStop = [this](QWidget* from) {
        QWidget* n = from->nextInFocusChain();
        while (n != from && (n->parentWidget() != w || !(n->focusPolicy() & Qt::TabFocus)))
            n = n->nextInFocusChain();
        return n;
    };
    EXPECT_EQ(nextTabStop(w->Listbox2), w->ReadCSV1);
    EXPECT_EQ(nextTabStop(w->ReadCSV1), w->ClearData1);
    EXPECT_EQ(nextTabStop(w->ClearData1), w->CheckBox1);
    EXPECT_EQ(nextTabStop(w->CheckBox1), w->PrintBatch);
    EXPECT_EQ(nextTabStop(w->PrintBatch), w->DoneBatch);
    EXPECT_EQ(nextTabStop(w->DoneBatch), w->CalculateBatch);

    // The list: twelve headings and widths, resizable columns, no rows.
    QHeaderView* heading = w->Listbox2->horizontalHeader();
    const QStringList headings{" US SKU", "SAP Mat #", "Whsle Qty", "Partial Qty",
                               "Vendor ID", "PO #", "Made In", "Date", "Prod Loc", "Rec Loc",
                               "Description", "Status"};
    const int widths[] = {95, 80, 80, 80, 80, 80, 80, 80, 65, 65, 150, 100};
    ASSERT_EQ(w->list().columnCount(), 12);
    for (int c = 0; c < 12; ++c) {
        EXPECT_EQ(w->list().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), headings[c]);
        EXPECT_EQ(heading->sectionSize(c), widths[c]) << c;
        EXPECT_EQ(heading->sectionResizeMode(c), QHeaderView::Interactive) << c;
    }
    EXPECT_EQ(w->list().listCount(), 0);
    EXPECT_EQ(w->Listbox2->selectionMode(), QAbstractItemView::SingleSelection);
}

TEST_F(BatchWindowTest, ControlsFollowTheAnchorsOnResize)
{
    w->resize(1200, 500);  // 123 wider, 144 taller
    EXPECT_EQ(w->Listbox2->geometry(), QRect(20, 51, 1160, 363));
    EXPECT_EQ(w->Label1->geometry(), QRect(20, 20, 921, 19));
    EXPECT_EQ(w->NumLabels->geometry(), QRect(924, 20, 256, 19));
    EXPECT_EQ(w->DoneBatch->geometry(), QRect(1081, 426, 99, 20));
    EXPECT_EQ(w->ReadCSV1->geometry(), QRect(20, 426, 91, 20));
    EXPECT_EQ(w->ClearData1->geometry(), QRect(123, 426, 99, 20));
    EXPECT_EQ(w->CalculateBatch->geometry(), QRect(407, 426, 99, 20));
    EXPECT_EQ(w->PrintBatch->geometry(), QRect(518, 426, 99, 20));
    EXPECT_EQ(w->CheckBox1->geometry(), QRect(20, 458, 235, 20));

    w->resize(900, 300);  // held at the minimum
    EXPECT_EQ(w->size(), QSize(1077, 346));
    EXPECT_EQ(w->Listbox2->geometry(), QRect(20, 51, 1037, 209));
    EXPECT_EQ(w->DoneBatch->geometry(), QRect(958, 272, 99, 20));
    w->resize(2000, 400);
    EXPECT_EQ(w->width(), 1400);
}

TEST_F(BatchWindowTest, ReadCsvFillsTheList)
{
    import("three_rows.csv");
    EXPECT_EQ(dialogs.lastFilter, QStringLiteral("CSV File (*.csv)"));
    EXPECT_EQ(dialogs.lastFirstFolder, desktop.path());
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Select a CSV text file"));
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(w->Label1->text(), QStringLiteral("File: three_rows.csv"));
    EXPECT_EQ(w->NumLabels->text(), QStringLiteral("# of Labels: 3"));
    EXPECT_TRUE(w->CalculateBatch->isEnabled());
    EXPECT_FALSE(w->PrintBatch->isEnabled());
    ASSERT_EQ(w->list().listCount(), 3);
    EXPECT_EQ(w->list().cell(0, 0), QStringLiteral("399EGC1255"));
    EXPECT_EQ(w->list().data(w->list().index(1, 9), Qt::DisplayRole).toString(),
              QStringLiteral("PELLARY 1009"));
    EXPECT_EQ(w->list().rowTag(0), RowTag::Unset);

    // Without the header check box the heading line is a label too.
    import("three_rows.csv", false);
    EXPECT_EQ(w->NumLabels->text(), QStringLiteral("# of Labels: 4"));
    EXPECT_EQ(w->list().cell(0, 0), QStringLiteral("US SKU"));
}

TEST_F(BatchWindowTest, BlankRowsAreRemovedAndReported)
{
    import("blank_rows.csv");
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].kind, QStringLiteral("messageDialog"));
    EXPECT_EQ(dialogs.shown[1].icon, 1);
    EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("4 blank rows were deleted from import."));
    EXPECT_EQ(w->NumLabels->text(), QStringLiteral("# of Labels: 2"));

    // Only a header: no message, no rows, and Calculate enabled all the same.
    w->ClearData1->click();
    import("header_only.csv");
    EXPECT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(w->NumLabels->text(), QStringLiteral("# of Labels: 0"));
    EXPECT_TRUE(w->CalculateBatch->isEnabled());
}

TEST_F(BatchWindowTest, CancelledOrUnreadableFileChangesNothing)
{
    import("three_rows.csv");
    dialogs.cancel();
    w->ReadCSV1->click();
    EXPECT_EQ(w->Label1->text(), QStringLiteral("File: three_rows.csv"));
    EXPECT_EQ(w->list().listCount(), 3);

    dialogs.chooseFile(desktop.filePath(QStringLiteral("missing.csv")));
    w->ReadCSV1->click();
    EXPECT_EQ(dialogs.messages(), std::vector<QString>{QStringLiteral("The file could not be opened.")});
    EXPECT_EQ(w->Label1->text(), QStringLiteral("File: missing.csv"));
    EXPECT_EQ(w->list().listCount(), 3);
    EXPECT_EQ(w->NumLabels->text(), QStringLiteral("# of Labels: 3"));
}

TEST_F(BatchWindowTest, CalculateGivesStatusTagsAndEnablesPrintBatch)
{
    w->CalculateBatch->setEnabled(true);
    w->CalculateBatch->click();  // empty list
    EXPECT_EQ(dialogs.messages(), std::vector<QString>{QStringLiteral("No labels in list to print!")});
    EXPECT_FALSE(w->PrintBatch->isEnabled());

    importText(QByteArray(kGoodRow) + kBadQtyRow + kGoodRow);
    w->CalculateBatch->click();
    EXPECT_EQ(statuses(), (QStringList{"OK", "Err-WS Qty", "OK"}));
    EXPECT_EQ(w->list().rowTag(0), RowTag::Empty);
    EXPECT_EQ(w->list().rowTag(1), RowTag::Red);
    EXPECT_FALSE(w->PrintBatch->isEnabled());

    // Mended and calculated again: none red, Print Batch enabled.
    w->list().setCell(1, 2, QStringLiteral("12"));
    w->CalculateBatch->click();
    EXPECT_EQ(statuses(), (QStringList{"OK", "OK", "OK"}));
    EXPECT_TRUE(w->PrintBatch->isEnabled());

    // A later failing row leaves it enabled.
    w->list().setCell(2, 7, QStringLiteral("1/5"));
    w->CalculateBatch->click();
    EXPECT_EQ(statuses(), (QStringList{"OK", "OK", "Err-DateYr"}));
    EXPECT_TRUE(w->PrintBatch->isEnabled());

    // A new import drops the tags; Print Batch keeps its state.
    importText(QByteArray(kBadQtyRow));
    EXPECT_EQ(w->list().rowTag(0), RowTag::Unset);
    EXPECT_EQ(statuses(), QStringList{QString()});
    EXPECT_TRUE(w->PrintBatch->isEnabled());
}

TEST_F(BatchWindowTest, FailingRowsArePaintedRed)
{
    const QColor red(255, 44, 44);
    importText(QByteArray(kBadQtyRow) + kGoodRow + kBadQtyRow);
    const QColor plain = cellColour(0, 11);
    EXPECT_NE(plain, red);  // not yet calculated
    w->CalculateBatch->click();
    // No current cell: its focus tint would cover the fill.
    w->Listbox2->selectionModel()->clear();
    for (int column = 0; column < 12; ++column) {
        EXPECT_EQ(cellColour(0, column), red) << column;
        EXPECT_EQ(cellColour(2, column), red) << column;
        EXPECT_EQ(cellColour(1, column), plain) << column;
    }
    // The area under the last row keeps the list's background.
    QCoreApplication::processEvents();
    const QImage img = w->Listbox2->viewport()->grab().toImage();
    const int below = w->Listbox2->rowViewportPosition(2) + 3 * w->Listbox2->rowHeight(2);
    EXPECT_NE(img.pixelColor(50, below), red);

    // A row that passes at the next calculation loses its red.
    w->list().setCell(0, 2, QStringLiteral("5"));
    w->CalculateBatch->click();
    EXPECT_EQ(cellColour(0, 11), plain);
    EXPECT_EQ(cellColour(2, 11), red);
}

TEST_F(BatchWindowTest, CellClickRecalculatesAndOpensTheEditor)
{
    importText(QByteArray(kGoodRow) + kBadQtyRow);
    ASSERT_EQ(statuses(), (QStringList{"", ""}));
    w->list().setCell(0, 2, QStringLiteral("0"));  // edited before the click: counts now
    QCoreApplication::processEvents();

    const QModelIndex cell = w->list().index(1, 2);
    const QRect r = w->Listbox2->visualRect(cell);
    QTest::mouseClick(w->Listbox2->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(statuses(), (QStringList{"Err-WS Qty", "Err-WS Qty"}));
    auto* editor = qobject_cast<QLineEdit*>(w->Listbox2->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("0"));

    // The typed value goes into the cell when the edit ends, and counts from the next click.
    editor->setText(QStringLiteral("40"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->list().cell(1, 2), QStringLiteral("40"));
    EXPECT_EQ(statuses(), (QStringList{"Err-WS Qty", "Err-WS Qty"}));

    // The status column opens for editing like any other.
    const QRect statusCell = w->Listbox2->visualRect(w->list().index(0, 11));
    QTest::mouseClick(w->Listbox2->viewport(), Qt::LeftButton, {}, statusCell.center());
    EXPECT_EQ(statuses(), (QStringList{"Err-WS Qty", "OK"}));
    editor = qobject_cast<QLineEdit*>(
        w->Listbox2->indexWidget(w->list().index(0, 11)));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("Err-WS Qty"));
}

// A click on another cell while an editor holds typed text that it has not yet handed to
// the list: the text goes into its cell before the rows are worked out anew, and is
// neither lost nor reloaded from the list.
TEST_F(BatchWindowTest, ACellClickKeepsWhatAnOpenEditorHolds)
{
    importText(QByteArray(kGoodRow) + kBadQtyRow);
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const QModelIndex qty = w->list().index(1, 2);
    ASSERT_TRUE(w->Listbox2_CellClick(1, 2, 0, 0));
    auto* editor = qobject_cast<QLineEdit*>(w->Listbox2->indexWidget(qty));
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("40"));
    ASSERT_EQ(w->list().cell(1, 2), QStringLiteral("0"));  // not handed over yet

    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type != QtDebugMsg && type != QtInfoMsg)
                warnings << text;
        });
    const bool handled = w->Listbox2_CellClick(0, 11, 0, 0);
    qInstallMessageHandler(previous);

    EXPECT_TRUE(handled);
    EXPECT_EQ(w->list().cell(1, 2), QStringLiteral("40"));
    EXPECT_EQ(statuses(), (QStringList{"OK", "OK"}));
    EXPECT_EQ(w->Listbox2->indexWidget(qty), nullptr);
    auto* next = qobject_cast<QLineEdit*>(w->Listbox2->indexWidget(w->list().index(0, 11)));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->text(), QStringLiteral("OK"));
    EXPECT_EQ(warnings, QStringList());
}

TEST_F(BatchWindowTest, ClearListEmptiesTheList)
{
    import("three_rows.csv");
    w->CalculateBatch->click();
    ASSERT_TRUE(w->PrintBatch->isEnabled());
    w->CheckBox1->setChecked(false);
    w->ClearData1->click();
    EXPECT_EQ(w->list().listCount(), 0);
    EXPECT_EQ(w->NumLabels->text(), QStringLiteral("# of Labels: 0"));
    EXPECT_FALSE(w->CalculateBatch->isEnabled());
    EXPECT_FALSE(w->PrintBatch->isEnabled());
    EXPECT_EQ(w->Label1->text(), QStringLiteral("File: three_rows.csv"));
    EXPECT_FALSE(w->CheckBox1->isChecked());
    w->ClearData1->click();
    EXPECT_EQ(w->NumLabels->text(), QStringLiteral("# of Labels: 0"));
}

TEST_F(BatchWindowTest, OneWindowAtATimeAndDoneStartsOver)
{
    import("three_rows.csv");
    EXPECT_EQ(BatchPrint::open({}), w);  // the open one, with its rows
    EXPECT_EQ(w->list().listCount(), 3);
    const auto tops = QApplication::topLevelWidgets();
    EXPECT_EQ(std::count_if(tops.begin(), tops.end(),
                            [](QWidget* t) { return qobject_cast<BatchPrint*>(t) != nullptr; }),
              1);

    QPointer<BatchPrint> old = w;
    w->DoneBatch->click();
    EXPECT_EQ(startOverPresses, 1);
    EXPECT_EQ(BatchPrint::instance(), nullptr);
    flushDeletes();
    EXPECT_TRUE(old.isNull());

    w = BatchPrint::open([this] { startOverPresses += 10; });
    EXPECT_EQ(w->list().listCount(), 0);
    EXPECT_EQ(w->Label1->text(), QStringLiteral("File:"));
    EXPECT_EQ(w->NumLabels->text(), QStringLiteral("# of Labels:"));
    EXPECT_TRUE(w->CheckBox1->isChecked());
    EXPECT_FALSE(w->CalculateBatch->isEnabled());
    EXPECT_FALSE(w->PrintBatch->isEnabled());

    // The close box ends the window without starting over.
    w->close();
    flushDeletes();
    EXPECT_EQ(BatchPrint::instance(), nullptr);
    EXPECT_EQ(startOverPresses, 1);
}

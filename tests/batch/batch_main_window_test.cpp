// The main window's "Batch Print", the batch window's "Done", and the two windows while a
// batch run prints.
#include "batch/batch_list_view.h"
#include "batch/batch_print.h"
#include "print/printing_state.h"
#include "print/print_settings.h"
#include "tests/entry/window_fixture.h"
#include "tests/support/image_page.h"

#include <QCheckBox>
#include <QTimer>

#include <stdexcept>

using batch::BatchPrint;

namespace {

// The dialogs, with a closing message that can be made to throw.
class Dialogs : public testing_support::ScriptedDialogs {
public:
    void messageDialog(int icon, const QString& message) override
    {
        ScriptedDialogs::messageDialog(icon, message);
        if (throwOnMessage)
            throw std::runtime_error("the message could not be shown");
    }
    bool throwOnMessage = false;
};

class BatchFromMainWindow : public entry_tests::WindowTest {
protected:
    void TearDown() override
    {
        if (BatchPrint* b = BatchPrint::instance())
            b->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Module1::gPrintSettings.clear();
        Module1::g_PageSetup.reset();
        entry_tests::WindowTest::TearDown();
    }
    // The main window with the sample product calculated, and the batch window from its
    // "Batch Print" with rows read and calculated, ready to print on the label page.
    BatchPrint* openBothWindowsReadyToPrint(MainWindow& w)
    {
        w.TestData->click();
        w.Calculate->click();
        w.PrintBatch->click();
        BatchPrint* b = BatchPrint::instance();
        if (!b)
            return nullptr;
        dialogs.chooseFile(QStringLiteral(OX_FIXTURES "/batch/three_rows.csv"));  // with a heading
        b->ReadCSV1->click();
        b->CalculateBatch->click();
        Module1::gPrintSettings = plat::PrinterSetup().setupString();
        return b;
    }
    Dialogs dialogs;
};

}  // namespace

TEST_F(BatchFromMainWindow, BatchPrintOpensOneWindowAndDoneStartsOver)
{
    MainWindow& w = open();
    retype(w.US_SKU, QStringLiteral("399EGC1255"));
    w.PrintBatch->click();
    BatchPrint* batchWindow = BatchPrint::instance();
    ASSERT_NE(batchWindow, nullptr);
    EXPECT_TRUE(batchWindow->isVisible());
    batchWindow->CheckBox1->setChecked(false);
    dialogs.chooseFile(QStringLiteral(OX_FIXTURES "/batch/three_rows.csv"));
    batchWindow->ReadCSV1->click();
    ASSERT_EQ(batchWindow->list().listCount(), 4);

    // A second "Batch Print" shows the same window with its rows.
    w.PrintBatch->click();
    EXPECT_EQ(BatchPrint::instance(), batchWindow);
    EXPECT_EQ(batchWindow->list().listCount(), 4);

    // "Done" closes it and starts the main window over.
    batchWindow->DoneBatch->click();
    EXPECT_EQ(BatchPrint::instance(), nullptr);
    EXPECT_TRUE(w.US_SKU->text().isEmpty());

    w.PrintBatch->click();
    ASSERT_NE(BatchPrint::instance(), nullptr);
    EXPECT_NE(BatchPrint::instance(), batchWindow);
    EXPECT_EQ(BatchPrint::instance()->list().listCount(), 0);
    EXPECT_TRUE(BatchPrint::instance()->CheckBox1->isChecked());
}

// While a batch run prints, the commands that would start another run or a print of their
// own are disabled, in both windows; when the run ends, however it ends, each has the state
// it had before.
TEST_F(BatchFromMainWindow, PrintCommandsWaitWhileABatchRunPrints)
{
    MainWindow& w = open();
    BatchPrint* const b = openBothWindowsReadyToPrint(w);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->PrintBatch->isEnabled());
    b->CalculateBatch->setEnabled(false);  // disabled before the run: stays so after it

    QPushButton* const commands[] = {w.PrintLabels, w.PrintTextOnly, b->ReadCSV1,
                                     b->ClearData1,  b->CalculateBatch, b->PrintBatch,
                                     b->DoneBatch};
    const auto states = [&] {
        std::vector<bool> enabled;
        for (QPushButton* c : commands)
            enabled.push_back(c->isEnabled());
        return enabled;
    };
    const std::vector<bool> before = states();
    const std::vector<bool> none(std::size(commands), false);

    testing_support::PrintedPages pages;
    auto images = testing_support::imagePages(pages, 72);
    std::vector<std::vector<bool>> during;
    int opened = 0;
    dialogs.pageFactory = [&](plat::PrinterSetup& s) -> std::unique_ptr<plat::PageGraphics> {
        during.push_back(states());
        EXPECT_TRUE(print::PrintingState::instance().printing());
        // The list cannot be edited, nor the window closed, while the run reads the rows.
        EXPECT_FALSE(b->Listbox2->isEnabled());
        EXPECT_FALSE(b->close());
        EXPECT_TRUE(b->isVisible());
        // "Print Label" pressed while the run prints: due at once, it arrives between labels.
        if (opened == 0)
            QTimer::singleShot(0, &w, [&] { w.PrintLabels->click(); });
        return ++opened == 2 ? nullptr : images(s);  // the second label is not printed
    };

    for (const bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "a closing message that throws" : "a closing message");
        during.clear();
        opened = 0;
        dialogs.shown.clear();
        dialogs.throwOnMessage = throws;
        dialogs.confirm();
        if (throws)
            EXPECT_THROW(b->PrintBatch_Action(), std::runtime_error);
        else
            b->PrintBatch->click();
        QCoreApplication::processEvents();

        EXPECT_EQ(during, std::vector<std::vector<bool>>(3, none));
        EXPECT_EQ(states(), before);
        EXPECT_TRUE(b->Listbox2->isEnabled());
        EXPECT_FALSE(print::PrintingState::instance().printing());
        // One run, its message; nothing of "Print Label".
        EXPECT_EQ(dialogs.kinds(), (std::vector<QString>{"printDialog", "openPrinter", "openPrinter",
                                                         "messageDialog"}));
    }
}

namespace {

// A page whose hand-over takes a while, as a print queue's does: `whileSending` runs while
// it is sent, with the windows handling their events.
class SlowPage : public testing_support::ImagePage {
public:
    SlowPage(const plat::PrinterSetup& s, std::function<void()> whileSending)
        : ImagePage(int(s.pageLayout.fullRectPoints().width()),
                    int(s.pageLayout.fullRectPoints().height()), 72, {}),
          whileSending_(std::move(whileSending))
    {
    }
    bool finish() override
    {
        if (whileSending_)
            std::exchange(whileSending_, nullptr)();
        return ImagePage::finish();
    }

private:
    std::function<void()> whileSending_;
};

}  // namespace

// While "Print Label" or "Text Only" hands its page over, a press of any print command, in
// either window, starts nothing: the main window's are disabled, and "Print Batch" does
// nothing while another print prints.
TEST_F(BatchFromMainWindow, APrintInProgressHoldsEveryOtherPrint)
{
    MainWindow& w = open();
    BatchPrint* const b = openBothWindowsReadyToPrint(w);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->PrintBatch->isEnabled());

    for (QPushButton* command : {w.PrintLabels, w.PrintTextOnly}) {
        SCOPED_TRACE(command->objectName().toStdString());
        bool heldDuring = false;
        int pages = 0;
        dialogs.pageFactory = [&](plat::PrinterSetup& s) -> std::unique_ptr<plat::PageGraphics> {
            ++pages;
            return std::make_unique<SlowPage>(s, [&] {
                heldDuring = !w.PrintLabels->isEnabled() && !w.PrintTextOnly->isEnabled()
                             && print::PrintingState::instance().printing();
                // Presses due while the page is handed over, handled as the windows would.
                QTimer::singleShot(0, &w, [&] {
                    w.PrintLabels->click();
                    w.PrintTextOnly->click();
                    b->PrintBatch->click();
                });
                QCoreApplication::processEvents();
            });
        };
        dialogs.shown.clear();
        dialogs.confirm();
        command->click();
        QCoreApplication::processEvents();

        EXPECT_TRUE(heldDuring);
        EXPECT_EQ(pages, 1);
        EXPECT_EQ(dialogs.kinds(), std::vector<QString>{"printDialog"});
        EXPECT_TRUE(w.PrintLabels->isEnabled());
        EXPECT_TRUE(w.PrintTextOnly->isEnabled());
        EXPECT_FALSE(print::PrintingState::instance().printing());
    }
}

// The main window's "Batch Print" and the batch window's "Done".
#include "batch/batch_print.h"
#include "tests/entry/window_fixture.h"

#include <QCheckBox>

using batch::BatchPrint;

namespace {

class BatchFromMainWindow : public entry_tests::WindowTest {
protected:
    void TearDown() override
    {
        if (BatchPrint* b = BatchPrint::instance())
            b->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        entry_tests::WindowTest::TearDown();
    }
    testing_support::ScriptedDialogs dialogs;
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

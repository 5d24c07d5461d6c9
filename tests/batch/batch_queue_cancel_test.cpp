// Cancel in a batch run's print dialog, through Qt's own dialogs, with a print queue of the
// tests' scheduler as the default printer: no label of the run goes anywhere.
#include "batch/batch_print.h"
#include "print/print_settings.h"
#include "tests/batch/batch_window_on_rows.h"
#include "tests/support/cups_queue.h"
#include "tests/support/modal_script.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::ModalScript;
using testing_support::cups::TestQueue;

namespace {

class BatchCancelWithADefaultQueue : public testing_support::cups::PrivateCupsTest {};

}  // namespace

TEST_F(BatchCancelWithADefaultQueue, NoLabelIsPrintedAndNothingIsSaid)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    testing_support::BatchWindowOnRows batchWindow;
    batchWindow.open(
        dir.path(),
        "399EGC1255,100234,40,0,V1001,PO55501,USA,1/5/2016,0,TARNEL 1008,Blue widget\n"
        "1234AB12,100235,7,3,V1002,PO55502,Mexico,2/29/16,5,PELLARY 1009,Red widget\n"
        "77XY3,100236,40.7,0,V1003,PO55503,Canada,12/31/2020,6,VESSMOOR 1020,Green\n");
    TestQueue queue;
    ASSERT_TRUE(queue.isReady()) << queue.error();
    ASSERT_TRUE(queue.makeDefault()) << queue.describe();
    {
        ModalScript script;  // fails the test on any message box
        script.confirmPageSetup();
        script.cancelPrint();
        batchWindow.window->PrintBatch->click();
        EXPECT_TRUE(script.done());
    }
    EXPECT_TRUE(queue.waitUntilIdle()) << queue.describe();
    EXPECT_TRUE(queue.jobs().empty()) << queue.describe();
    EXPECT_TRUE(queue.capturedJobs().empty()) << queue.describe();
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files), QStringList());
    // The page setup confirmed before the print dialog stays: the next run asks only for
    // the print dialog.
    EXPECT_FALSE(Module1::gPrintSettings.isEmpty());
    EXPECT_TRUE(batchWindow.window->PrintBatch->isEnabled());
}

#pragma once
// A test of the print commands through Qt's own page setup and print dialogs, to a queue on
// the private scheduler: the run's print settings start empty, and are cleared again after it.
#include "platform/dialogs.h"
#include "print/print_settings.h"
#include "tests/support/cups_queue.h"

class QtDialogsToAQueue : public testing_support::cups::PrivateCupsTest {
protected:
    void SetUp() override
    {
        PrivateCupsTest::SetUp();
        if (IsSkipped())
            return;
        reset();
        plat::setDialogs(nullptr);  // Qt's own dialogs
    }
    void TearDown() override { reset(); }
    static void reset()
    {
        Module1::gPrintSettings.clear();
        Module1::g_PageSetup.reset();
        Module1::FirstPrint = false;
    }
};

// The print settings kept for the run: "Page Setup...", the prologue of the two print
// commands, and the batch page setup.
#include "print/label_page.h"
#include "print/print_settings.h"
#include "tests/print/print_test_util.h"
#include "tests/support/image_page.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

using Kinds = std::vector<QString>;
using Module1::gPrintSettings;
using testing_support::PrintedPages;
using testing_support::ScriptedDialogs;

namespace {

// The page setup that the tests confirm: A4 portrait, so that a page shows which setup it
// was printed with.
void chooseA4(plat::PrinterSetup& s)
{
    s.pageLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                               QPageLayout::Point);
}
void chooseLetter(plat::PrinterSetup& s)
{
    s.pageLayout = QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(),
                               QPageLayout::Point);
}
QString setupStringOf(void (*choose)(plat::PrinterSetup&))
{
    plat::PrinterSetup s;
    choose(s);
    return s.setupString();
}

class PageSetupFlow : public print_test::FreshRun {
public:
    void printLabel() { print::printLabelCommand(print_test::sampleLabel()); }
    void printText() { print::printTextOnlyCommand(print_test::sampleLabel(), QDateTime::currentDateTime()); }

protected:
    void SetUp() override
    {
        FreshRun::SetUp();
        dialogs.pageFactory = testing_support::imagePages(printed, 72);
        dialogs.onPageSetupConfirmed = chooseA4;
    }
    ScriptedDialogs dialogs;
    PrintedPages printed;
};

}  // namespace

TEST_F(PageSetupFlow, FirstPrintAsksForThePageSetupAndTheSecondDoesNot)
{
    dialogs.confirm();  // page setup
    dialogs.confirm();  // print
    printLabel();
    EXPECT_EQ(dialogs.kinds(), (Kinds{"pageSetup", "printDialog"}));
    EXPECT_EQ(gPrintSettings, setupStringOf(chooseA4));

    dialogs.shown.clear();
    dialogs.confirm();
    printLabel();
    EXPECT_EQ(dialogs.kinds(), Kinds{"printDialog"});
    // Both pages printed with the confirmed setup: A4 portrait.
    ASSERT_EQ(printed.images.size(), 2u);
    for (const QImage& page : printed.images)
        EXPECT_EQ(page.size(), QSize(595, 842));
    EXPECT_EQ(printed.setupStrings[1], gPrintSettings);
}

TEST_F(PageSetupFlow, EachCommandAsksOnlyWhileNoPageSetupWasConfirmed)
{
    // Text Only runs the same prologue, and the choice carries over to Print Label.
    dialogs.confirm();
    dialogs.confirm();
    printText();
    dialogs.confirm();
    printLabel();
    EXPECT_EQ(dialogs.kinds(), (Kinds{"pageSetup", "printDialog", "printDialog"}));
    EXPECT_EQ(printed.images.size(), 2u);
}

TEST_F(PageSetupFlow, CancelledPageSetupPrintsNothingAndAsksAgain)
{
    for (auto command : {&PageSetupFlow::printLabel, &PageSetupFlow::printText}) {
        dialogs.shown.clear();
        dialogs.cancel();
        (this->*command)();
        EXPECT_EQ(dialogs.kinds(), Kinds{"pageSetup"});
        EXPECT_TRUE(dialogs.messages().empty());
        EXPECT_TRUE(gPrintSettings.isEmpty());
    }
    EXPECT_EQ(printed.opened, 0);
}

TEST_F(PageSetupFlow, CancelledPrintDialogPrintsNothingButKeepsThePageSetup)
{
    for (auto command : {&PageSetupFlow::printLabel, &PageSetupFlow::printText}) {
        FreshRun::reset();
        dialogs.shown.clear();
        dialogs.confirm();
        dialogs.cancel();
        (this->*command)();
        EXPECT_EQ(dialogs.kinds(), (Kinds{"pageSetup", "printDialog"}));
        EXPECT_EQ(gPrintSettings, setupStringOf(chooseA4));
        EXPECT_TRUE(dialogs.messages().empty());

        dialogs.shown.clear();
        dialogs.cancel();
        (this->*command)();
        EXPECT_EQ(dialogs.kinds(), Kinds{"printDialog"});
    }
    EXPECT_EQ(printed.opened, 0);
}

TEST_F(PageSetupFlow, PageSetupCommandOpensOnDefaultsAndReplacesOnlyWhenConfirmed)
{
    const QString defaults = plat::PrinterSetup().setupString();
    dialogs.confirm();
    EXPECT_TRUE(print::SetupPageSetup_Action());
    EXPECT_EQ(gPrintSettings, setupStringOf(chooseA4));

    dialogs.cancel();
    EXPECT_TRUE(print::SetupPageSetup_Action());
    EXPECT_EQ(gPrintSettings, setupStringOf(chooseA4));

    dialogs.onPageSetupConfirmed = chooseLetter;
    dialogs.confirm();
    EXPECT_TRUE(print::SetupPageSetup_Action());
    EXPECT_EQ(gPrintSettings, setupStringOf(chooseLetter));
    // Every time on the defaults, not on the earlier choice.
    ASSERT_EQ(dialogs.shown.size(), 3u);
    for (const auto& s : dialogs.shown)
        EXPECT_EQ(s.text, defaults);

    // The next print restores the new choice without a dialog.
    dialogs.shown.clear();
    dialogs.confirm();
    printLabel();
    EXPECT_EQ(dialogs.kinds(), Kinds{"printDialog"});
    ASSERT_EQ(printed.images.size(), 1u);
    EXPECT_EQ(printed.images[0].size(), QSize(612, 792));
    EXPECT_FALSE(Module1::g_PageSetup);
}

TEST_F(PageSetupFlow, UnreadablePageSetupStringCountsAsNone)
{
    gPrintSettings = QStringLiteral("OxtrellPageSetup/9;from a later version");
    dialogs.confirm();
    dialogs.confirm();
    printLabel();
    EXPECT_EQ(dialogs.kinds(), (Kinds{"pageSetup", "printDialog"}));
    EXPECT_EQ(gPrintSettings, setupStringOf(chooseA4));
    EXPECT_EQ(printed.images.size(), 1u);
}

TEST_F(PageSetupFlow, BatchPageSetupAsksOnlyWithoutAPageSetupString)
{
    // Cancelled: the batch ends, nothing stored.
    Module1::FirstPrint = true;
    dialogs.cancel();
    EXPECT_FALSE(print::batchPageSetup());
    EXPECT_TRUE(gPrintSettings.isEmpty());
    EXPECT_FALSE(Module1::g_PageSetup);
    EXPECT_TRUE(Module1::FirstPrint);

    // Confirmed: the string is stored, and the batch prints with that setup.
    dialogs.confirm();
    EXPECT_TRUE(print::batchPageSetup());
    EXPECT_EQ(gPrintSettings, setupStringOf(chooseA4));
    ASSERT_TRUE(Module1::g_PageSetup);
    EXPECT_EQ(Module1::g_PageSetup->setupString(), gPrintSettings);

    // With a string stored: no dialog.
    dialogs.shown.clear();
    EXPECT_TRUE(print::batchPageSetup());
    EXPECT_TRUE(dialogs.kinds().empty());
    EXPECT_EQ(Module1::g_PageSetup->setupString(), setupStringOf(chooseA4));
}

// Every batch run prints on the page setup confirmed last, also when "Page Setup..."
// confirmed it after a batch run had confirmed its own.
TEST_F(PageSetupFlow, BatchPrintsOnThePageSetupConfirmedLast)
{
    dialogs.confirm();
    EXPECT_TRUE(print::batchPageSetup());  // A4, in the batch's own dialog

    dialogs.onPageSetupConfirmed = chooseLetter;
    dialogs.confirm();
    print::SetupPageSetup_Action();
    dialogs.shown.clear();
    EXPECT_TRUE(print::batchPageSetup());
    EXPECT_TRUE(dialogs.kinds().empty());
    ASSERT_TRUE(Module1::g_PageSetup);
    EXPECT_EQ(Module1::g_PageSetup->setupString(), setupStringOf(chooseLetter));
}

TEST_F(PageSetupFlow, StatusOtherThanOkRefusesBeforeAnyDialog)
{
    const QString statuses[] = {QString(), QStringLiteral("Status: OK"),
                                QStringLiteral("status: ok!"),
                                QStringLiteral("Error - Check Production Location")};
    for (const QString& status : statuses) {
        SCOPED_TRACE(status.toStdString());
        print::LabelFields f = print_test::sampleLabel();
        f.status = status;
        dialogs.shown.clear();
        print::printLabelCommand(f);
        print::printTextOnlyCommand(f, QDateTime::currentDateTime());
        EXPECT_EQ(dialogs.kinds(), (Kinds{"msgBox", "msgBox"}));
        EXPECT_EQ(dialogs.messages(),
                  (std::vector<QString>{"No valid Label to print!", "No valid Label to print!"}));
    }
    EXPECT_EQ(printed.opened, 0);
    EXPECT_TRUE(gPrintSettings.isEmpty());
}

// The main window's print commands end to end: the fields as they stand after Calculate
// reach the printed page, and what a user meets when the label cannot be printed.
#include "print/print_settings.h"
#include "tests/entry/window_fixture.h"
#include "tests/support/image_page.h"
#include "tests/support/zbar_decode.h"

#include <QLocale>
#include <algorithm>
#include <functional>

namespace entry_tests {
namespace {

class PrintCommandsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        Module1::gPrintSettings.clear();
        dialogs.pageFactory = testing_support::imagePages(printed, 300);
    }
    void TearDown() override
    {
        Module1::gPrintSettings.clear();
        WindowTest::TearDown();
    }

    MainWindow& calculatedTestLabel()
    {
        MainWindow& w = open();
        w.TestData->click();
        w.Calculate->click();
        EXPECT_EQ(w.ErrMess->text(), QStringLiteral("Status: OK!"));
        return w;
    }

    std::vector<QString> drawnTexts() const
    {
        std::vector<QString> out;
        for (const auto& op : printed.ops)
            if (op.kind == plat::DrawOp::Text)
                out.push_back(op.text);
        return out;
    }

    testing_support::PrintedPages printed;
};

std::vector<QString> sorted(std::vector<QString> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

TEST_F(PrintCommandsTest, PrintLabelPrintsTheCalculatedLabelWithScannableBarcodes)
{
    MainWindow& w = calculatedTestLabel();
    dialogs.confirm();  // page setup, asked at the first print of the run
    dialogs.confirm();  // print
    w.PrintLabels->click();

    ASSERT_EQ(printed.images.size(), 1u);
    EXPECT_EQ(dialogs.kinds(), (std::vector<QString>{"pageSetup", "printDialog"}));
    const QImage& page = printed.images[0];
    const QImage left = page.copy(0, 0, page.width() / 2, page.height());
    const QImage right = page.copy(page.width() / 2, 0, page.width() - page.width() / 2,
                                   page.height());
    const std::vector<QString> both{"0399EGC1255", "Q0040C"};
    EXPECT_EQ(sorted(testing_support::decodeCode128Texts(left)), both);
    EXPECT_EQ(sorted(testing_support::decodeCode128Texts(right)), both);

    const auto texts = drawnTexts();
    for (const char* t : {"42621", "0040", "VD6005", "1008", "454025934", "0399EGC1255"})
        EXPECT_EQ(std::count(texts.begin(), texts.end(), QString::fromLatin1(t)), 2) << t;

    // The page setup is kept for the run: the second print asks only for the printer.
    dialogs.shown.clear();
    dialogs.confirm();
    w.PrintLabels->click();
    EXPECT_EQ(dialogs.kinds(), (std::vector<QString>{"printDialog"}));
    EXPECT_EQ(printed.images.size(), 2u);
}

TEST_F(PrintCommandsTest, RefusedUnlessTheStatusLineReadsOk)
{
    MainWindow& w = open();
    w.TestData->click();
    w.PD_Month->setText(QStringLiteral("13"));
    w.Calculate->click();  // red month message: the label may not be printed
    for (QPushButton* button : {w.PrintLabels, w.PrintTextOnly}) {
        dialogs.shown.clear();
        button->click();
        EXPECT_EQ(dialogs.messages(), std::vector<QString>{"No valid Label to print!"});
        EXPECT_EQ(dialogs.kinds().size(), 1u);
    }
    EXPECT_EQ(printed.opened, 0);
}

// "Calculate" can leave "Status: OK!" beside a field error code; a label that would scan as
// the code is not printed, by either command, and the user is told which field holds it.
TEST_F(PrintCommandsTest, LabelDataHoldingAFieldErrorCodeIsNotPrinted)
{
    struct Case {
        const char* code;
        const char* field;  // as the message names it
        const char* remedy;
        std::function<void(MainWindow&)> make;
        QLineEdit* MainWindow::*holder;
    };
    const Case cases[] = {
        {"Err-US SKU", "U.S. stock number", "Correct the U.S. SKU and press \"Calculate\" again.",
         [](MainWindow& w) {
             retype(w.US_SKU, QStringLiteral("12345AB12"));  // more than 4 leading digits
             w.Calculate->click();
         },
         &MainWindow::US_StockNum},
        {"Err-Qty", "wholesale quantity code",
         "Type the wholesale quantity in \"Whsle Qty\" and press \"Calculate\" again.",
         [](MainWindow& w) {
             retype(w.QTY, QStringLiteral(""));
             QTest::keyClicks(w.PO_Number, QStringLiteral("1"));  // enables "Calculate"
             w.Calculate->click();
         },
         &MainWindow::WQ},
        // "Calculate" puts "Error" in the date code only with a red check message; the field
        // is refused all the same, however it came to hold the code.
        {"Error", "date code", "Correct the production date and press \"Calculate\" again.",
         [](MainWindow& w) {
             w.Calculate->click();
             w.DC->setText(QStringLiteral("Error"));
         },
         &MainWindow::DC},
    };
    for (const Case& c : cases) {
        for (const bool textOnly : {false, true}) {
            SCOPED_TRACE(std::string(c.code) + (textOnly ? " / Text Only" : " / Print Label"));
            MainWindow& w = open();
            w.TestData->click();
            c.make(w);
            ASSERT_EQ(w.ErrMess->text(), QStringLiteral("Status: OK!"));
            ASSERT_EQ((w.*c.holder)->text(), QString::fromLatin1(c.code));
            const QStringList data = labelData(w);
            dialogs.shown.clear();
            dialogs.answers.clear();
            dialogs.confirm();  // page setup and print, were they asked
            dialogs.confirm();

            (textOnly ? w.PrintTextOnly : w.PrintLabels)->click();

            ASSERT_EQ(dialogs.kinds(), std::vector<QString>{"msgBox"});
            const QString message = dialogs.messages()[0];
            EXPECT_TRUE(message.contains(QLatin1String(c.field))) << message.toStdString();
            EXPECT_TRUE(message.contains(QLatin1String(c.remedy))) << message.toStdString();
            EXPECT_TRUE(message.contains(QLatin1Char('"') + QLatin1String(c.code) + QLatin1Char('"')))
                << message.toStdString();
            EXPECT_EQ(printed.opened, 0);
            EXPECT_TRUE(Module1::gPrintSettings.isEmpty());
            // Calculate's results and the status line stand.
            EXPECT_EQ(labelData(w), data);
            EXPECT_EQ(w.ErrMess->text(), QStringLiteral("Status: OK!"));
        }
    }
}

// An edit after Calculate empties the label data and leaves the status line: nothing is
// printed, and the message says what to do. With the quantity emptied, "Calculate" waits
// for one: the message names its field.
TEST_F(PrintCommandsTest, AnEditAfterCalculateThatEmptiesTheStockNumberPrintsNothing)
{
    const struct {
        const char* quantity;
        bool calculateEnabled;
        const char* remedy;
    } cases[] = {
        {"41", true, "Press \"Calculate\" to work out the label data again."},
        {"", false,
         "Type the wholesale quantity in \"Whsle Qty\", then press \"Calculate\" to work out "
         "the label data again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity);
        MainWindow& w = calculatedTestLabel();
        retype(w.QTY, QString::fromLatin1(c.quantity));
        ASSERT_EQ(w.ErrMess->text(), QStringLiteral("Status: OK!"));
        ASSERT_TRUE(w.US_StockNum->text().isEmpty());
        EXPECT_EQ(w.Calculate->isEnabled(), c.calculateEnabled);

        dialogs.shown.clear();
        w.PrintLabels->click();
        ASSERT_EQ(dialogs.kinds(), std::vector<QString>{"msgBox"});
        EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("The label cannot be printed")))
            << dialogs.messages()[0].toStdString();
        EXPECT_TRUE(dialogs.messages()[0].endsWith(QLatin1String(c.remedy)))
            << dialogs.messages()[0].toStdString();
        EXPECT_EQ(printed.opened, 0);
        EXPECT_TRUE(Module1::gPrintSettings.isEmpty());
    }
}

TEST_F(PrintCommandsTest, TextOnlyPrintsTheLabelDataAndThePressTime)
{
    MainWindow& w = calculatedTestLabel();
    dialogs.confirm();
    dialogs.confirm();
    w.PrintTextOnly->click();

    ASSERT_EQ(printed.images.size(), 1u);
    const QDateTime pressed(QDate(2024, 6, 15), QTime(10, 30));
    const QLocale locale;
    const std::vector<QString> expected{
        "Corvanta Oxtrell",
        "U.S. Barcode: 0399EGC1255",
        "Whsle Qty/ Canadian Price: Q0040C",
        "Destination Code: 1008",
        "Date Code: VD6005",
        locale.toString(pressed.date(), QLocale::ShortFormat) + "  "
            + locale.toString(pressed.time(), QLocale::ShortFormat),
    };
    EXPECT_EQ(drawnTexts(), expected);
}

TEST_F(PrintCommandsTest, PageSetupMenuCommandStoresTheChoiceForTheNextPrint)
{
    MainWindow& w = calculatedTestLabel();
    dialogs.confirm();
    EXPECT_TRUE(print::SetupPageSetup_Action());
    EXPECT_FALSE(Module1::gPrintSettings.isEmpty());

    dialogs.shown.clear();
    dialogs.confirm();
    w.PrintLabels->click();
    EXPECT_EQ(dialogs.kinds(), std::vector<QString>{"printDialog"});
    EXPECT_EQ(printed.images.size(), 1u);
}

}  // namespace
}  // namespace entry_tests

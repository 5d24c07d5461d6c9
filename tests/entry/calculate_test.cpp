// "Calculate" through the window: what it writes back, in which order, and its stops.
#include "tests/entry/window_fixture.h"

namespace entry_tests {
namespace {

const QColor kGreen(24, 182, 22);
const QColor kRed(255, 0, 0);

class CalculateTest : public WindowTest {
protected:
    // Test Data, then the given fields typed over it.
    MainWindow& testData(std::initializer_list<std::pair<QLineEdit* MainWindow::*, QString>> typed = {})
    {
        MainWindow& w = open();
        w.TestData->click();
        for (const auto& [field, text] : typed)
            retype(w.*field, text);
        return w;
    }
    void press() { window->Calculate->click(); }
    QString status() const { return window->ErrMess->isVisibleTo(window.get()) ? window->ErrMess->text() : QStringLiteral("<hidden>"); }
    QColor statusColour() const { return MainWindow::textColor(window->ErrMess); }
};

TEST_F(CalculateTest, TestDataGivesTheSampleLabel)
{
    MainWindow& w = testData();
    press();
    EXPECT_EQ(labelData(w), QStringList({"0399EGC1255", "0", "Q0040C", "1008", "VD6005"}));
    EXPECT_EQ(status(), QStringLiteral("Status: OK!"));
    EXPECT_EQ(statusColour(), kGreen);
    EXPECT_TRUE(w.Calculate->isEnabled());
    EXPECT_TRUE(dialogs.shown.empty());

    // A second press gives the same.
    press();
    EXPECT_EQ(labelData(w), QStringList({"0399EGC1255", "0", "Q0040C", "1008", "VD6005"}));
    EXPECT_EQ(status(), QStringLiteral("Status: OK!"));
}

TEST_F(CalculateTest, TheListsChooseThePrefixAndTheDestination)
{
    MainWindow& w = testData();
    w.ProdLocPrefix->setCurrentIndex(6);
    w.RecLoc->setCurrentIndex(2);
    press();
    EXPECT_EQ(w.DC->text(), QStringLiteral("OB6005"));
    EXPECT_EQ(w.Destination->text(), QStringLiteral("1065"));
}

TEST_F(CalculateTest, ATwoDigitYearIsCompletedInTheFieldFromTheClock)
{
    setYear(2031);
    MainWindow& w = testData({{&MainWindow::PD_Year, "16"}});
    press();
    EXPECT_EQ(w.PD_Year->text(), QStringLiteral("2016"));
    // The label data written after the year's own handler emptied them stand.
    EXPECT_EQ(labelData(w), QStringList({"0399EGC1255", "0", "Q0040C", "1008", "VD6005"}));
    EXPECT_EQ(status(), QStringLiteral("Status: OK!"));
    EXPECT_TRUE(w.Calculate->isEnabled());
}

TEST_F(CalculateTest, TheCompletedYearIsWrittenAlsoWhenACheckFails)
{
    // The clock's century: in 1995, "16" is 1916, which the year check refuses.
    setYear(1995);
    MainWindow& w = testData({{&MainWindow::PD_Year, "16"}});
    press();
    EXPECT_EQ(w.PD_Year->text(), QStringLiteral("1916"));
    EXPECT_EQ(status(), QStringLiteral("Error - Not a valid year!"));
    EXPECT_EQ(statusColour(), kRed);
    EXPECT_EQ(w.DC->text(), QStringLiteral("Error"));
}

TEST_F(CalculateTest, AYearOfAWrongLengthStopsWithARedMessage)
{
    MainWindow& w = testData();
    press();
    retype(w.PD_Year, QStringLiteral("201"));  // empties four label data fields
    const QStringList before = labelData(w);
    press();
    EXPECT_EQ(status(), QStringLiteral("Error - Year field must be 4 digits long"));
    EXPECT_EQ(statusColour(), kRed);
    EXPECT_EQ(labelData(w), before);
    EXPECT_EQ(w.PD_Year->text(), QStringLiteral("201"));
}

TEST_F(CalculateTest, AQuantityAbove9999ShowsOnlyTheMessageBox)
{
    MainWindow& w = testData();
    press();
    // Three characters whose numeric reading is above 9999.
    retype(w.QTY, QStringLiteral("1e5"));
    const QStringList before = labelData(w);
    press();
    EXPECT_EQ(dialogs.messages(),
              std::vector<QString>{
                  "Wholesale Quantity too large contact Corvanta Quality Engineering."});
    EXPECT_EQ(labelData(w), before);
    // The status line was reset and stays so.
    EXPECT_EQ(status(), QStringLiteral("<hidden>"));
    EXPECT_EQ(w.ErrMess->text(), QString());
    EXPECT_EQ(statusColour(), kRed);
}

TEST_F(CalculateTest, OutcomesOfTheChecks)
{
    struct Case {
        const char* what;
        std::vector<std::pair<QLineEdit* MainWindow::*, QString>> typed;
        QStringList labelData;
        const char* status;
        QColor colour;
    };
    const Case cases[] = {
        {"month 13 and day 40",
         {{&MainWindow::PD_Month, "13"}, {&MainWindow::PD_Day, "40"}},
         {"0399EGC1255", "0", "Q0040C", "1008", "Error"},
         "Error - Not a valid Day!",
         kRed},
        {"month 0",
         {{&MainWindow::PD_Month, "0"}},
         {"0399EGC1255", "0", "Q0040C", "1008", "Error"},
         "Error - Not a valid Month",
         kRed},
        {"five leading digits",
         {{&MainWindow::US_SKU, "12345AB12"}},
         {"Err-US SKU", "1", "Q0040C", "1008", "VD6005"},
         "Status: OK!",
         kGreen},
        {"March 1st of a leap year",
         {{&MainWindow::PD_Month, "3"}, {&MainWindow::PD_Day, "1"}},
         {"0399EGC1255", "0", "Q0040C", "1008", "VD6061"},
         "Status: OK!",
         kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow& w = open();
        w.TestData->click();
        for (const auto& [field, text] : c.typed)
            retype(w.*field, text);
        press();
        EXPECT_EQ(labelData(w), c.labelData);
        EXPECT_EQ(status(), QString::fromLatin1(c.status));
        EXPECT_EQ(statusColour(), c.colour);
    }
}

TEST_F(CalculateTest, AnEmptyQuantityOrSkuStillCalculates)
{
    {
        // "Calculate" enabled without QTY by a change of PO_Number.
        MainWindow& w = testData({{&MainWindow::QTY, ""}});
        ASSERT_FALSE(w.Calculate->isEnabled());
        QTest::keyClicks(w.PO_Number, QStringLiteral("1"));
        ASSERT_TRUE(w.Calculate->isEnabled());
        press();
        EXPECT_EQ(w.WQ->text(), QStringLiteral("Err-Qty"));
        EXPECT_EQ(status(), QStringLiteral("Status: OK!"));
    }
    {
        // And without US_SKU by a change of SAP_MatNum.
        MainWindow& w = testData({{&MainWindow::US_SKU, ""}});
        QTest::keyClicks(w.SAP_MatNum, QStringLiteral("1"));
        ASSERT_TRUE(w.Calculate->isEnabled());
        press();
        EXPECT_EQ(w.US_StockNum->text(), QStringLiteral("00000000"));
        EXPECT_EQ(w.NumSpaces->text(), QStringLiteral("3"));
    }
}

TEST_F(CalculateTest, ALaterChangeEmptiesTheLabelDataButNotTheStatus)
{
    MainWindow& w = testData();
    press();
    QTest::keyClicks(w.QTY, QStringLiteral("1"));
    EXPECT_EQ(labelData(w), QStringList({"", "", "", "1008", ""}));
    EXPECT_EQ(status(), QStringLiteral("Status: OK!"));
    EXPECT_TRUE(w.Calculate->isEnabled());
}

}  // namespace
}  // namespace entry_tests

// Open, typing and the enabling of "Calculate", Test Data and Start Over.
#include "tests/entry/window_fixture.h"

#include <QSignalSpy>

namespace entry_tests {
namespace {

using EntryTest = WindowTest;

TEST_F(EntryTest, OpenDisablesCalculateAndHidesTheStatusLine)
{
    MainWindow& w = open();
    EXPECT_FALSE(w.Calculate->isEnabled());
    EXPECT_EQ(w.ErrMess->text(), QString());
    EXPECT_FALSE(w.ErrMess->isVisibleTo(&w));
    EXPECT_EQ(w.ProdLocPrefix->currentText(), QStringLiteral("Vendor - Domestic (VD)"));
    EXPECT_EQ(w.RecLoc->currentText(), QStringLiteral("TARNEL 1008"));
    // No vendor data file: nothing remembered.
    EXPECT_EQ(w.VendorID->text(), QString());
    EXPECT_EQ(w.Made_In->text(), QString());
    EXPECT_EQ(w.pVendorID, QString());
    EXPECT_EQ(w.pMadeIn, QString());
}

TEST_F(EntryTest, TypingIsCutAtEachFieldsLimit)
{
    MainWindow& w = open();
    const QString longText = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghij");
    const struct {
        QLineEdit* field;
        QString typed;
        QString kept;
    } cases[] = {
        {w.QTY, "1234", "123"},
        {w.Partial_Qty, "5678", "567"},
        {w.PO_Number, "12345678901", "1234567890"},
        {w.Made_In, "ABCDEFGH", "ABCDEFG"},
        {w.PD_Year, "20161", "2016"},
        {w.PD_Month, "123", "12"},
        {w.PD_Day, "123", "12"},
        {w.US_SKU, longText, longText},
        {w.SAP_MatNum, longText, longText},
        {w.VendorID, longText, longText},
        {w.Description, longText, longText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field->objectName().toStdString());
        retype(c.field, c.typed);
        EXPECT_EQ(c.field->text(), c.kept);
    }
}

TEST_F(EntryTest, CalculateIsEnabledOnceSkuQuantityAndDateAreTyped)
{
    MainWindow& w = open();
    const std::pair<QLineEdit*, const char*> steps[] = {
        {w.US_SKU, "399EGC1255"}, {w.QTY, "40"}, {w.PD_Month, "1"}, {w.PD_Day, "5"}};
    for (const auto& [field, text] : steps) {
        QTest::keyClicks(field, QString::fromLatin1(text));
        EXPECT_FALSE(w.Calculate->isEnabled()) << field->objectName().toStdString();
    }
    QTest::keyClicks(w.PD_Year, QStringLiteral("2"));
    EXPECT_TRUE(w.Calculate->isEnabled());
    // Emptying a required field disables it again.
    retype(w.QTY, QString());
    EXPECT_FALSE(w.Calculate->isEnabled());
}

TEST_F(EntryTest, AFieldOfBlanksCountsAsFilled)
{
    MainWindow& w = open();
    for (QLineEdit* f : {w.US_SKU, w.QTY, w.PD_Month, w.PD_Day, w.PD_Year})
        QTest::keyClicks(f, QStringLiteral(" "));
    EXPECT_TRUE(w.Calculate->isEnabled());
}

TEST_F(EntryTest, SapMaterialNumberAndPoNumberHaveTheirOwnSets)
{
    {
        // SAP_MatNum's set leaves out US_SKU.
        MainWindow& w = open();
        for (QLineEdit* f : {w.QTY, w.PD_Month, w.PD_Day, w.PD_Year})
            QTest::keyClicks(f, QStringLiteral("1"));
        EXPECT_FALSE(w.Calculate->isEnabled());
        QTest::keyClicks(w.SAP_MatNum, QStringLiteral("4"));
        EXPECT_TRUE(w.Calculate->isEnabled());
        retype(w.SAP_MatNum, QString());
        EXPECT_FALSE(w.Calculate->isEnabled());
    }
    {
        // PO_Number's set leaves out QTY.
        MainWindow& w = open();
        for (QLineEdit* f : {w.US_SKU, w.PD_Month, w.PD_Day, w.PD_Year})
            QTest::keyClicks(f, QStringLiteral("1"));
        EXPECT_FALSE(w.Calculate->isEnabled());
        QTest::keyClicks(w.PO_Number, QStringLiteral("4"));
        EXPECT_TRUE(w.Calculate->isEnabled());
        retype(w.PO_Number, QString());
        EXPECT_FALSE(w.Calculate->isEnabled());
    }
}

// The enabling rule of each of the eight text handlers, with every entry field filled but
// one, each emptied in turn: "Calculate" ends enabled exactly when the emptied field is
// not in the handler's own set. It is set the other way before the handler runs, so the
// verdict is the handler's.
TEST_F(EntryTest, EachHandlerJudgesItsOwnSetOfFields)
{
    MainWindow& w = open();
    const QStringList five{"US_SKU", "QTY", "PD_Month", "PD_Day", "PD_Year"};
    const struct {
        QLineEdit* field;  // the field whose change runs the handler
        QStringList set;   // the fields that must be filled
    } handlers[] = {
        {w.QTY, five},
        {w.US_SKU, five},
        {w.Partial_Qty, five + QStringList{"Partial_Qty"}},
        {w.SAP_MatNum, {"QTY", "PD_Month", "PD_Day", "PD_Year", "SAP_MatNum"}},
        {w.PO_Number, {"US_SKU", "PD_Month", "PD_Day", "PD_Year", "PO_Number"}},
        {w.PD_Year, five},
        {w.PD_Month, five},
        {w.PD_Day, five},
    };
    const std::vector<QLineEdit*> entryFields{w.US_SKU,  w.SAP_MatNum,  w.QTY,     w.Partial_Qty,
                                              w.VendorID, w.PO_Number,  w.Made_In, w.Description,
                                              w.PD_Month, w.PD_Day,     w.PD_Year};
    for (const auto& h : handlers) {
        for (QLineEdit* emptied : entryFields) {
            if (emptied == h.field)
                continue;
            const QString name = emptied->objectName();
            SCOPED_TRACE(h.field->objectName().toStdString() + " with " + name.toStdString() +
                         " empty");
            for (QLineEdit* f : entryFields)
                f->setText(QStringLiteral("1"));
            emptied->setText(QString());
            const bool expected = !h.set.contains(name);
            w.Calculate->setEnabled(!expected);
            QTest::keyClicks(h.field, QStringLiteral("2"));
            EXPECT_EQ(w.Calculate->isEnabled(), expected);
        }
        // Its own field emptied, the others filled: disabled.
        SCOPED_TRACE(h.field->objectName().toStdString() + " itself empty");
        for (QLineEdit* f : entryFields)
            f->setText(QStringLiteral("1"));
        w.Calculate->setEnabled(true);
        retype(h.field, QString());
        EXPECT_FALSE(w.Calculate->isEnabled());
    }
}

TEST_F(EntryTest, TheLastHandlerThatRanHasTheVerdict)
{
    MainWindow& w = open();
    w.TestData->click();
    ASSERT_TRUE(w.Calculate->isEnabled());
    // Partial_Qty's own set includes itself.
    retype(w.Partial_Qty, QString());
    EXPECT_FALSE(w.Calculate->isEnabled());
    // Fields without a handler and the lists change nothing.
    QTest::keyClicks(w.VendorID, QStringLiteral("9"));
    QTest::keyClicks(w.Made_In, QStringLiteral("X"));
    QTest::keyClicks(w.Description, QStringLiteral("more"));
    w.RecLoc->setCurrentIndex(2);
    w.ProdLocPrefix->setCurrentIndex(3);
    EXPECT_FALSE(w.Calculate->isEnabled());
    // A change to QTY judges QTY's own set, which leaves out Partial_Qty.
    QTest::keyClicks(w.QTY, QStringLiteral("1"));
    EXPECT_TRUE(w.Calculate->isEnabled());
    EXPECT_EQ(w.Partial_Qty->text(), QString());
}

TEST_F(EntryTest, EachEntryHandlerEmptiesFourLabelDataFields)
{
    MainWindow& w = open();
    const auto fill = [&] {
        w.US_StockNum->setText("0399EGC1255");
        w.NumSpaces->setText("0");
        w.WQ->setText("Q0040C");
        w.Destination->setText("1008");
        w.DC->setText("VD6005");
    };
    for (QLineEdit* f : {w.QTY, w.US_SKU, w.Partial_Qty, w.SAP_MatNum, w.PO_Number, w.PD_Year,
                         w.PD_Month, w.PD_Day}) {
        SCOPED_TRACE(f->objectName().toStdString());
        fill();
        QTest::keyClicks(f, QStringLiteral("7"));
        EXPECT_EQ(labelData(w), QStringList({"", "", "", "1008", ""}));
    }
    for (QLineEdit* f : {w.VendorID, w.Made_In, w.Description}) {
        SCOPED_TRACE(f->objectName().toStdString());
        fill();
        QTest::keyClicks(f, QStringLiteral("7"));
        EXPECT_EQ(labelData(w), QStringList({"0399EGC1255", "0", "Q0040C", "1008", "VD6005"}));
    }
    fill();
    w.RecLoc->setCurrentIndex(1);
    w.ProdLocPrefix->setCurrentIndex(1);
    EXPECT_EQ(labelData(w), QStringList({"0399EGC1255", "0", "Q0040C", "1008", "VD6005"}));
}

TEST_F(EntryTest, TestDataFillsTheSampleProduct)
{
    MainWindow& w = open();
    w.Destination->setText("1065");
    w.RecLoc->setCurrentIndex(2);
    w.TestData->click();
    EXPECT_EQ(w.US_SKU->text(), QStringLiteral("399EGC1255"));
    EXPECT_EQ(w.SAP_MatNum->text(), QStringLiteral("42621"));
    EXPECT_EQ(w.QTY->text(), QStringLiteral("40"));
    EXPECT_EQ(w.VendorID->text(), QStringLiteral("732515"));
    EXPECT_EQ(w.PO_Number->text(), QStringLiteral("454025934"));
    EXPECT_EQ(w.Made_In->text(), QStringLiteral("US MO"));
    EXPECT_EQ(w.PD_Month->text(), QStringLiteral("1"));
    EXPECT_EQ(w.PD_Day->text(), QStringLiteral("5"));
    EXPECT_EQ(w.PD_Year->text(), QStringLiteral("2016"));
    EXPECT_EQ(w.Description->text(), QStringLiteral("Today is a great day! Carpe Diem!"));
    EXPECT_TRUE(w.Calculate->isEnabled());
    // Untouched: Partial_Qty, the lists, Destination, the status line.
    EXPECT_EQ(w.Partial_Qty->text(), QStringLiteral("0"));
    EXPECT_EQ(w.RecLoc->currentIndex(), 2);
    EXPECT_EQ(w.Destination->text(), QStringLiteral("1065"));
    EXPECT_FALSE(w.ErrMess->isVisibleTo(&w));
}

TEST_F(EntryTest, TestDataUsesTheRememberedVendorValues)
{
    MainWindow& w = open();
    w.pVendorID = QStringLiteral("V-77");
    w.pMadeIn = QStringLiteral("CA ON");
    retype(w.Partial_Qty, QString());
    w.TestData->click();
    EXPECT_EQ(w.VendorID->text(), QStringLiteral("V-77"));
    EXPECT_EQ(w.Made_In->text(), QStringLiteral("CA ON"));
    // Partial_Qty stays empty, and PD_Year's handler, the last to run, enables "Calculate".
    EXPECT_EQ(w.Partial_Qty->text(), QString());
    EXPECT_TRUE(w.Calculate->isEnabled());
}

TEST_F(EntryTest, SettingAnUnchangedTextRunsNoHandler)
{
    // Our choice: only a change of text runs a field's handler. So Test Data on a form that
    // already holds the test values leaves "Calculate" as the last handler left it.
    MainWindow& w = open();
    w.TestData->click();
    retype(w.Partial_Qty, QString());
    ASSERT_FALSE(w.Calculate->isEnabled());
    w.TestData->click();
    EXPECT_FALSE(w.Calculate->isEnabled());
}

TEST_F(EntryTest, StartOverClearsTheFormButTheDescription)
{
    MainWindow& w = open();
    w.pVendorID = QStringLiteral("V-77");
    w.pMadeIn = QStringLiteral("");
    w.TestData->click();
    QTest::keyClicks(w.Partial_Qty, QStringLiteral("5"));
    w.Destination->setText("1008");
    w.ErrMess->setText("Status: OK!");
    w.ErrMess->setVisible(true);
    w.ProdLocPrefix->setCurrentIndex(4);
    w.RecLoc->setCurrentIndex(3);

    w.StartOver->click();
    for (QLineEdit* f : {w.US_SKU, w.QTY, w.PO_Number, w.Made_In, w.SAP_MatNum, w.PD_Year,
                         w.PD_Month, w.PD_Day})
        EXPECT_EQ(f->text(), QString()) << f->objectName().toStdString();
    EXPECT_EQ(w.Partial_Qty->text(), QStringLiteral("0"));
    EXPECT_EQ(w.VendorID->text(), QStringLiteral("V-77"));
    EXPECT_EQ(w.Description->text(), QStringLiteral("Today is a great day! Carpe Diem!"));
    EXPECT_EQ(labelData(w), QStringList({"", "", "", "", ""}));
    EXPECT_FALSE(w.Calculate->isEnabled());
    EXPECT_EQ(w.ErrMess->text(), QString());
    EXPECT_FALSE(w.ErrMess->isVisibleTo(&w));
    EXPECT_EQ(w.ProdLocPrefix->currentIndex(), 0);
    EXPECT_EQ(w.RecLoc->currentIndex(), 0);
}

TEST_F(EntryTest, ReturnPressesCalculateWhileItIsEnabled)
{
    MainWindow& w = open();
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QSignalSpy pressed(w.Calculate, &QPushButton::clicked);
    w.US_SKU->setFocus();
    QTest::keyClick(w.US_SKU, Qt::Key_Return);
    EXPECT_EQ(pressed.count(), 0);  // disabled after Open

    w.TestData->click();
    QTest::keyClick(w.US_SKU, Qt::Key_Return);
    EXPECT_EQ(pressed.count(), 1);
    w.StartOver->setFocus();
    QTest::keyClick(w.StartOver, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(pressed.count(), 2);
    EXPECT_EQ(w.US_SKU->text(), QStringLiteral("399EGC1255"));  // not Start Over
}

TEST_F(EntryTest, TheWindowIsTheOneInstance)
{
    // Made through the accessor as start-up makes it: built, opened and shown.
    writeVendorFile("VendorID:,V9\nMade_In:,MX\n");
    MainWindow* w = MainWindow::instance();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(MainWindow::instance(), w);
    EXPECT_EQ(MainWindow::existing(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->Calculate->isEnabled());
    EXPECT_EQ(w->VendorID->text(), QStringLiteral("V9"));
    delete w;
    EXPECT_EQ(MainWindow::existing(), nullptr);
}

}  // namespace
}  // namespace entry_tests

// The main window as built from its layout, before and after Open.
#include "entry/main_window_layout.h"
#include "entry/round_rectangle.h"
#include "tests/entry/window_fixture.h"

#include <QApplication>
#include <QMenuBar>

namespace entry_tests {
namespace {

struct ControlRow {
    const char* name;
    const char* className;
    QRect geometry;
    const char* text;  // caption or text; a list's first entry
    int limit;         // text fields: most characters; 0 for no limit
};

// The controls as the user meets them: class, place in the content area, text, limit.
const ControlRow kControls[] = {
    {"RoundRectangle9", "RoundRectangle", {344, 498, 284, 146}, "", 0},
    {"TestData", "QPushButton", {353, 558, 120, 25}, "Test Data", 0},
    {"Calculate", "QPushButton", {494, 512, 120, 34}, "Calculate", 0},
    {"PrintTextOnly", "QPushButton", {494, 555, 120, 30}, "Text Only", 0},
    {"PrintBatch", "QPushButton", {353, 598, 120, 30}, "Batch Print", 0},
    {"PrintLabels", "QPushButton", {494, 598, 120, 30}, "Print Label", 0},
    {"StartOver", "QPushButton", {353, 512, 120, 34}, "Start Over", 0},
    {"RoundRectangle4", "RoundRectangle", {20, 109, 293, 315}, "", 0},
    {"StaticText4", "QLabel", {48, 193, 82, 20}, "Whsle Qty", 0},
    {"QTY", "QLineEdit", {141, 192, 156, 25}, "", 3},
    {"StaticText2", "QLabel", {68, 127, 62, 20}, "U.S. SKU", 0},
    {"US_SKU", "QLineEdit", {141, 126, 156, 25}, "", 0},
    {"Label5", "QLabel", {48, 258, 82, 20}, "Vendor ID", 0},
    {"Label6", "QLabel", {48, 226, 82, 20}, "Partial Qty", 0},
    {"Label7", "QLabel", {33, 160, 97, 20}, "SAP Material #", 0},
    {"Partial_Qty", "QLineEdit", {141, 224, 156, 25}, "0", 3},
    {"SAP_MatNum", "QLineEdit", {141, 159, 156, 25}, "", 0},
    {"Label8", "QLabel", {48, 290, 82, 20}, "PO Number", 0},
    {"PO_Number", "QLineEdit", {141, 288, 156, 25}, "", 10},
    {"Label9", "QLabel", {48, 322, 82, 20}, "Made In", 0},
    {"VendorID", "QLineEdit", {141, 256, 156, 25}, "", 0},
    {"Made_In", "QLineEdit", {141, 321, 156, 25}, "", 7},
    {"Label10", "QLabel", {48, 358, 82, 20}, "Description", 0},
    {"Description", "QLineEdit", {48, 382, 245, 25}, "", 0},
    {"RoundRectangle3", "RoundRectangle", {27, 26, 601, 48}, "", 0},
    {"RoundRectangle8", "RoundRectangle", {344, 437, 284, 32}, "", 0},
    {"ErrMess", "QLabel", {356, 443, 260, 18}, "OK", 0},
    {"RoundRectangle7", "RoundRectangle", {344, 109, 284, 300}, "", 0},
    {"StaticText9", "QLabel", {364, 121, 90, 20}, "U.S. Barcode:", 0},
    {"US_StockNum", "QLineEdit", {364, 142, 151, 25}, "", 0},
    {"StaticText11", "QLabel", {364, 171, 171, 17}, "Whsle Qty Code", 0},
    {"WQ", "QLineEdit", {364, 191, 151, 25}, "", 0},
    {"NumSpaces", "QLineEdit", {537, 142, 40, 25}, "", 0},
    {"StaticText15", "QLabel", {534, 121, 46, 20}, "Spaces", 0},
    {"StaticText17", "QLabel", {364, 219, 97, 17}, "Destination", 0},
    {"Destination", "QLineEdit", {364, 239, 151, 25}, "", 0},
    {"StaticText12", "QLabel", {364, 265, 81, 20}, "Date Code:", 0},
    {"DC", "QLineEdit", {364, 286, 151, 25}, "", 0},
    {"StaticText13", "QLabel", {364, 322, 244, 63},
     "The Date code is the Julian Calendar production date and goes on the label but is not "
     "part of either barcode.",
     0},
    {"RoundRectangle6", "RoundRectangle", {20, 453, 293, 191}, "", 0},
    {"StaticText8", "QLabel", {167, 484, 42, 20}, "Year", 0},
    {"StaticText7", "QLabel", {111, 484, 42, 20}, "Day", 0},
    {"ProdLocPrefix", "QComboBox", {54, 558, 239, 22}, "Vendor - Domestic (VD)", 0},
    {"StaticText5", "QLabel", {54, 463, 126, 20}, "Production Date", 0},
    {"StaticText14", "QLabel", {54, 537, 218, 20}, "Production Location Prefix", 0},
    {"PD_Year", "QLineEdit", {167, 506, 54, 25}, "", 4},
    {"PD_Month", "QLineEdit", {54, 506, 46, 25}, "", 2},
    {"PD_Day", "QLineEdit", {108, 506, 46, 25}, "", 2},
    {"StaticText6", "QLabel", {57, 484, 42, 20}, "Month", 0},
    {"RecLoc", "QComboBox", {53, 608, 240, 22}, "TARNEL 1008", 0},
    {"StaticText16", "QLabel", {53, 587, 173, 20}, "Receiving Location", 0},
    {"RoundRectangle1", "RoundRectangle", {20, 20, 601, 48}, "", 0},
    {"StaticText1", "QLabel", {104, 25, 448, 39}, "Corvanta Oxtrell", 0},
    {"Version", "QLabel", {568, 48, 50, 20}, "ver 3.1", 0},
    {"RoundRectangle2", "RoundRectangle", {325, 109, 7, 534}, "", 0},
    {"Label2", "QLabel", {20, 426, 166, 24}, "Product Information", 0},
    {"Label4", "QLabel", {344, 412, 126, 24}, "Status", 0},
    {"Label3", "QLabel", {347, 472, 166, 24}, "Actions", 0},
    {"Label1", "QLabel", {20, 82, 126, 24}, "SKU Information", 0},
    {"Label11", "QLabel", {344, 82, 126, 24}, "Label Data", 0},
};

QString shownText(QWidget* w)
{
    if (auto* b = qobject_cast<QPushButton*>(w))
        return b->text();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    return {};
}

using LayoutTest = WindowTest;

TEST_F(LayoutTest, EveryControlStandsWhereTheLayoutPutsIt)
{
    MainWindow w;
    QWidget* content = w.centralWidget();
    // Stacking follows the creation order: the content area's children in that order.
    const QObjectList children = content->children();
    ASSERT_EQ(children.size(), static_cast<qsizetype>(std::size(kControls)));
    int i = 0;
    for (const ControlRow& row : kControls) {
        SCOPED_TRACE(row.name);
        auto* c = qobject_cast<QWidget*>(children.at(i++));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->objectName(), QString::fromLatin1(row.name));
        EXPECT_STREQ(c->metaObject()->className(), row.className);
        EXPECT_EQ(c->geometry(), row.geometry);
        EXPECT_EQ(shownText(c), QString::fromUtf8(row.text));
        if (auto* e = qobject_cast<QLineEdit*>(c)) {
            EXPECT_EQ(e->maxLength(), row.limit ? row.limit : 32767);
        }
        EXPECT_TRUE(c->isEnabled());
        EXPECT_EQ(c->isVisibleTo(&w), c->objectName() != QLatin1String("ErrMess"));
    }
}

TEST_F(LayoutTest, EveryControlIsTheMemberOfItsName)
{
    MainWindow w;
    // Each member beside the name it must carry, written here apart from the layout table:
    // a row of the table that gave a member another control's name fails.
#define M(member) std::pair<QWidget*, const char*>(w.member, #member)
    const std::pair<QWidget*, const char*> members[] = {
        M(RoundRectangle9), M(TestData), M(Calculate), M(PrintTextOnly), M(PrintBatch),
        M(PrintLabels), M(StartOver), M(RoundRectangle4), M(StaticText4), M(QTY),
        M(StaticText2), M(US_SKU), M(Label5), M(Label6), M(Label7),
        M(Partial_Qty), M(SAP_MatNum), M(Label8), M(PO_Number), M(Label9),
        M(VendorID), M(Made_In), M(Label10), M(Description), M(RoundRectangle3),
        M(RoundRectangle8), M(ErrMess), M(RoundRectangle7), M(StaticText9), M(US_StockNum),
        M(StaticText11), M(WQ), M(NumSpaces), M(StaticText15), M(StaticText17),
        M(Destination), M(StaticText12), M(DC), M(StaticText13), M(RoundRectangle6),
        M(StaticText8), M(StaticText7), M(ProdLocPrefix), M(StaticText5), M(StaticText14),
        M(PD_Year), M(PD_Month), M(PD_Day), M(StaticText6), M(RecLoc),
        M(StaticText16), M(RoundRectangle1), M(StaticText1), M(Version), M(RoundRectangle2),
        M(Label2), M(Label4), M(Label3), M(Label1), M(Label11),
    };
#undef M
    ASSERT_EQ(std::size(members), entry::mainWindowLayout().size());
    const QObjectList children = w.centralWidget()->children();
    for (const auto& [member, name] : members) {
        SCOPED_TRACE(name);
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->objectName(), QString::fromLatin1(name));
        EXPECT_EQ(member->parent(), w.centralWidget());
        EXPECT_EQ(children.count(member), 1);
    }
    EXPECT_EQ(w.centralWidget()->findChildren<QPushButton*>().size(), 6);
    EXPECT_EQ(w.centralWidget()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly).size(), 16);
    EXPECT_EQ(w.centralWidget()->findChildren<QComboBox*>().size(), 2);
    EXPECT_EQ(w.centralWidget()->findChildren<QLabel*>().size(), 28);
    EXPECT_EQ(w.centralWidget()->findChildren<RoundRectangle*>().size(), 8);
}

TEST_F(LayoutTest, FramesLieBeneathWhatTheyHold)
{
    MainWindow w;
    const QObjectList z = w.centralWidget()->children();
    const auto depth = [&](const char* name) {
        return z.indexOf(w.centralWidget()->findChild<QWidget*>(QString::fromLatin1(name)));
    };
    for (const entry::LayoutRow& row : entry::mainWindowLayout()) {
        if (!*row.group)
            continue;
        SCOPED_TRACE(row.name);
        EXPECT_LT(depth(row.group), depth(row.name));
        // It lies within its frame.
        const QRect frame = w.centralWidget()->findChild<QWidget*>(row.group)->geometry();
        EXPECT_TRUE(frame.contains(row.geometry));
    }
    EXPECT_LT(depth("RoundRectangle3"), depth("RoundRectangle1"));
    for (const char* caption : {"Label1", "Label2", "Label3", "Label4", "Label11"})
        EXPECT_GT(depth(caption), depth("RoundRectangle2"));
}

TEST_F(LayoutTest, FramesFontsAndColours)
{
    MainWindow w;
    struct Frame {
        RoundRectangle* MainWindow::*member;
        QRgb fill, border;
        int width, oval;
    };
    const Frame frames[] = {
        {&MainWindow::RoundRectangle9, 0xCCCCCC, 0x000000, 2, 16},
        {&MainWindow::RoundRectangle4, 0x9EC6E7, 0x808080, 2, 16},
        {&MainWindow::RoundRectangle3, 0xCCCCCC, 0x3366AA, 0, 10},
        {&MainWindow::RoundRectangle8, 0xE6E6E6, 0x808080, 2, 16},
        {&MainWindow::RoundRectangle7, 0xCCCCCC, 0x808080, 2, 16},
        {&MainWindow::RoundRectangle6, 0x9EC6E7, 0x686868, 2, 16},
        {&MainWindow::RoundRectangle1, 0x999999, 0x3366AA, 1, 10},
        {&MainWindow::RoundRectangle2, 0x3366AA, 0x000000, 0, 8},
    };
    for (const Frame& f : frames) {
        RoundRectangle* r = w.*f.member;
        SCOPED_TRACE(r->objectName().toStdString());
        EXPECT_EQ(r->fillColor(), QColor::fromRgb(f.fill));
        EXPECT_EQ(r->borderColor(), QColor::fromRgb(f.border));
        EXPECT_EQ(r->borderWidth(), f.width);
        EXPECT_EQ(r->ovalWidth(), f.oval);
        EXPECT_EQ(r->ovalHeight(), f.oval);
    }

    EXPECT_EQ(w.StaticText1->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(w.StaticText1->font().pixelSize(), 24);
    EXPECT_TRUE(w.StaticText1->font().bold());
    EXPECT_TRUE(w.StaticText1->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(w.StaticText4->alignment() & Qt::AlignRight);
    EXPECT_EQ(w.PrintLabels->font().pixelSize(), 14);
    EXPECT_TRUE(w.PrintLabels->font().bold());
    EXPECT_TRUE(w.Calculate->font().bold());
    EXPECT_FALSE(w.PrintTextOnly->font().bold());
    EXPECT_EQ(w.QTY->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(MainWindow::textColor(w.ErrMess), QColor(255, 0, 0));
    EXPECT_EQ(MainWindow::textColor(w.Label4), QColor(0, 0, 255));
    EXPECT_EQ(MainWindow::textColor(w.Label1), QColor(0xA2, 0x1A, 0x1D));
    EXPECT_TRUE(w.ErrMess->wordWrap());
    EXPECT_TRUE(w.StaticText13->wordWrap());
    for (QLineEdit* centred : {w.NumSpaces, w.PD_Year, w.PD_Month, w.PD_Day})
        EXPECT_TRUE(centred->alignment() & Qt::AlignHCenter) << centred->objectName().toStdString();
    EXPECT_TRUE(w.QTY->alignment() & Qt::AlignLeft);
}

TEST_F(LayoutTest, HelpTagsListsAndTheDefaultButton)
{
    MainWindow w;
    const std::pair<QWidget*, const char*> tags[] = {
        {w.TestData, "Enter Test Data in the key fields"},
        {w.Calculate, "Calculate the Barcode data"},
        {w.PrintTextOnly, "Print just the Calculated Barcode text"},
        {w.PrintBatch, "Batch print from a csv file"},
        {w.PrintLabels, "Print Barcode Labels"},
        {w.StartOver, "Clear all the fields"},
        {w.US_SKU, "The US Sku Number"},
        {w.Description, "Freeform field"},
        {w.US_StockNum, "The Calculated Barcode Data"},
        {w.NumSpaces, "# spaces needed after the alpha for 11 digit barcode."},
        {w.QTY, ""},
        {w.DC, ""},
    };
    for (const auto& [control, tag] : tags)
        EXPECT_EQ(control->toolTip(), QString::fromUtf8(tag)) << control->objectName().toStdString();

    const auto entries = [](QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    };
    EXPECT_EQ(entries(w.ProdLocPrefix),
              QStringList({"Vendor - Domestic (VD)", "Vendor - Foreign (VF)",
                           "Corvanta- Center (CT)", "Corvanta- Quorlen (QN)",
                           "Corvanta- Vessmoor (VS)", "Corvanta- Tarnel (TN)",
                           "Corvanta- Olbrook (OB)"}));
    EXPECT_EQ(entries(w.RecLoc),
              QStringList({"TARNEL 1008", "PELLARY 1009", "SKENDALE 1065", "VESSMOOR 1020"}));
    EXPECT_TRUE(w.Calculate->isDefault());
    for (QPushButton* b : {w.TestData, w.PrintTextOnly, w.PrintBatch, w.PrintLabels, w.StartOver})
        EXPECT_FALSE(b->isDefault());
}

TEST_F(LayoutTest, TheWindowHasAFixedContentAreaAndATitleOfTwoBlanks)
{
    MainWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.objectName(), QStringLiteral("MainWindow"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("  "));
    EXPECT_EQ(w.centralWidget()->size(), QSize(648, 670));
    EXPECT_EQ(w.centralWidget()->pos(), QPoint(0, 0));  // no menu bar in this window
    EXPECT_EQ(w.size(), QSize(648, 670));
    EXPECT_EQ(w.minimumSize(), w.size());
    EXPECT_EQ(w.maximumSize(), w.size());
    w.resize(900, 900);
    EXPECT_EQ(w.size(), QSize(648, 670));
    const Qt::WindowFlags flags = w.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowFullscreenButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
}

TEST_F(LayoutTest, BuildingRunsNoHandler)
{
    MainWindow w;
    EXPECT_TRUE(w.Calculate->isEnabled());
    EXPECT_EQ(w.Partial_Qty->text(), QStringLiteral("0"));
    EXPECT_EQ(labelData(w), QStringList({"", "", "", "", ""}));
    EXPECT_FALSE(w.ErrMess->isVisibleTo(&w));
    EXPECT_EQ(w.ErrMess->text(), QStringLiteral("OK"));
    EXPECT_EQ(w.ProdLocPrefix->currentIndex(), 0);
    EXPECT_EQ(w.RecLoc->currentIndex(), 0);
}

TEST_F(LayoutTest, TabVisitsTheNineteenStopsInOrder)
{
    MainWindow& w = open();
    // Everything enabled, as built, so every stop takes part.
    w.Calculate->setEnabled(true);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.US_SKU->setFocus();
    QStringList visited;
    for (int i = 0; i < 20; ++i) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(visited, QStringList({"US_SKU", "SAP_MatNum", "QTY", "Partial_Qty", "VendorID",
                                    "PO_Number", "Made_In", "Description", "PD_Month", "PD_Day",
                                    "PD_Year", "ProdLocPrefix", "RecLoc", "StartOver", "TestData",
                                    "PrintBatch", "Calculate", "PrintTextOnly", "PrintLabels",
                                    "US_SKU"}));
}

// They take the focus from a click, so that their text can be selected and copied, but
// not from Tab (see above), and refuse typing.
TEST_F(LayoutTest, LabelDataFieldsTakeAClickButNoTyping)
{
    MainWindow& w = open();
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    for (QLineEdit* f : {w.US_StockNum, w.NumSpaces, w.WQ, w.Destination, w.DC}) {
        SCOPED_TRACE(f->objectName().toStdString());
        w.US_SKU->setFocus();
        QTest::mouseClick(f, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), f);
        QTest::keyClicks(f, QStringLiteral("12"));
        EXPECT_EQ(f->text(), QString());
    }
}

}  // namespace
}  // namespace entry_tests

#include "entry/main_window_layout.h"

#include "entry/round_rectangle.h"

namespace entry {

namespace {

constexpr LayoutFont kSystem{};
constexpr LayoutFont kSystemBold{nullptr, 0, true};
constexpr LayoutFont kArial{"Arial", 0, false};
constexpr LayoutFont kArial12{"Arial", 12, false};
constexpr LayoutFont kArial12Bold{"Arial", 12, true};
constexpr LayoutFont kArial14{"Arial", 14, false};
constexpr LayoutFont kArial14Bold{"Arial", 14, true};
constexpr LayoutFont kArial15Bold{"Arial", 15, true};
constexpr LayoutFont kArial24Bold{"Arial", 24, true};

constexpr Qt::Alignment kLeft = Qt::AlignLeft;
constexpr Qt::Alignment kRight = Qt::AlignRight;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter;

constexpr QRgb kBlack = 0x000000;
constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kBlue = 0x0000FF;
constexpr QRgb kCaption = 0xA21A1D;

LayoutRow button(int n, QPushButton* MainWindow::*m, const char* name, const char* group,
                   QRect g, const char* caption, LayoutFont font, int tab, const char* help,
                   unsigned flags = kNoFlags)
{
    return {n, m, name, group, g, caption, font, kCentre, kBlack, 0, tab, help, flags, {}};
}

LayoutRow field(int n, QLineEdit* MainWindow::*m, const char* name, const char* group,
                  QRect g, const char* text, LayoutFont font, int limit, int tab,
                  const char* help = "", unsigned flags = kNoFlags, Qt::Alignment align = kLeft)
{
    return {n, m, name, group, g, text, font, align, kBlack, limit, tab, help, flags, {}};
}

LayoutRow label(int n, QLabel* MainWindow::*m, const char* name, const char* group, QRect g,
                  const char* text, LayoutFont font, Qt::Alignment align, QRgb colour,
                  unsigned flags = kNoFlags)
{
    return {n, m, name, group, g, text, font, align, colour, 0, 0, "", flags, {}};
}

LayoutRow popup(int n, QComboBox* MainWindow::*m, const char* name, const char* group,
                  QRect g, const char* entries, LayoutFont font, int tab)
{
    return {n, m, name, group, g, entries, font, kLeft, kBlack, 0, tab, "", kNoFlags, {}};
}

LayoutRow frame(int n, RoundRectangle* MainWindow::*m, const char* name, QRect g, QRgb fill,
                  QRgb border, int borderWidth, int oval)
{
    return {n,      m,       name,      "",    g,  "", kSystem, kLeft, kBlack, 0, 0, "",
            kNoFlags, {fill, border, borderWidth, oval, oval}};
}

#define M(member) &MainWindow::member, #member

std::vector<LayoutRow> makeLayout()
{
    const char* rr1 = "RoundRectangle1";
    const char* rr4 = "RoundRectangle4";
    const char* rr6 = "RoundRectangle6";
    const char* rr7 = "RoundRectangle7";
    const char* rr8 = "RoundRectangle8";
    const char* rr9 = "RoundRectangle9";
    const char* labelData = "The Calculated Barcode Data";
    return {
        frame(1, M(RoundRectangle9), {344, 498, 284, 146}, 0xCCCCCC, 0x000000, 2, 16),
        button(2, M(TestData), rr9, {353, 558, 120, 25}, "Test Data", kSystem, 15,
               "Enter Test Data in the key fields"),
        button(3, M(Calculate), rr9, {494, 512, 120, 34}, "Calculate", kSystemBold, 17,
               "Calculate the Barcode data", kDefaultButton),
        button(4, M(PrintTextOnly), rr9, {494, 555, 120, 30}, "Text Only", kArial14, 18,
               "Print just the Calculated Barcode text"),
        button(5, M(PrintBatch), rr9, {353, 598, 120, 30}, "Batch Print", kArial14, 16,
               "Batch print from a csv file"),
        button(6, M(PrintLabels), rr9, {494, 598, 120, 30}, "Print Label", kArial14Bold, 19,
               "Print Barcode Labels"),
        button(7, M(StartOver), rr9, {353, 512, 120, 34}, "Start Over", kSystem, 14,
               "Clear all the fields"),
        frame(8, M(RoundRectangle4), {20, 109, 293, 315}, 0x9EC6E7, 0x808080, 2, 16),
        label(9, M(StaticText4), rr4, {48, 193, 82, 20}, "Whsle Qty", kArial14Bold, kRight, kBlack),
        field(10, M(QTY), rr4, {141, 192, 156, 25}, "", kArial, 3, 3),
        label(11, M(StaticText2), rr4, {68, 127, 62, 20}, "U.S. SKU", kArial14Bold, kRight, kBlack),
        field(12, M(US_SKU), rr4, {141, 126, 156, 25}, "", kArial, 0, 1, "The US Sku Number"),
        label(13, M(Label5), rr4, {48, 258, 82, 20}, "Vendor ID", kArial14Bold, kRight, kBlack),
        label(14, M(Label6), rr4, {48, 226, 82, 20}, "Partial Qty", kArial14Bold, kRight, kBlack),
        label(15, M(Label7), rr4, {33, 160, 97, 20}, "SAP Material #", kArial14Bold, kRight,
              kBlack),
        field(16, M(Partial_Qty), rr4, {141, 224, 156, 25}, "0", kArial, 3, 4),
        field(17, M(SAP_MatNum), rr4, {141, 159, 156, 25}, "", kArial, 0, 2),
        label(18, M(Label8), rr4, {48, 290, 82, 20}, "PO Number", kArial14Bold, kRight, kBlack),
        field(19, M(PO_Number), rr4, {141, 288, 156, 25}, "", kArial, 10, 6),
        label(20, M(Label9), rr4, {48, 322, 82, 20}, "Made In", kArial14Bold, kRight, kBlack),
        field(21, M(VendorID), rr4, {141, 256, 156, 25}, "", kArial, 0, 5),
        field(22, M(Made_In), rr4, {141, 321, 156, 25}, "", kArial, 7, 7),
        label(23, M(Label10), rr4, {48, 358, 82, 20}, "Description", kArial14Bold, kRight, kBlack),
        field(24, M(Description), rr4, {48, 382, 245, 25}, "", kArial, 0, 8, "Freeform field"),
        frame(25, M(RoundRectangle3), {27, 26, 601, 48}, 0xCCCCCC, 0x3366AA, 0, 10),
        frame(26, M(RoundRectangle8), {344, 437, 284, 32}, 0xE6E6E6, 0x808080, 2, 16),
        label(27, M(ErrMess), rr8, {356, 443, 260, 18}, "OK", kArial12Bold, kLeft, kRed,
              kMultiLine | kHidden),
        frame(28, M(RoundRectangle7), {344, 109, 284, 300}, 0xCCCCCC, 0x808080, 2, 16),
        label(29, M(StaticText9), rr7, {364, 121, 90, 20}, "U.S. Barcode:", kSystemBold, kLeft,
              kBlack),
        field(30, M(US_StockNum), rr7, {364, 142, 151, 25}, "", kArial14, 0, 0, labelData,
              kReadOnly),
        label(31, M(StaticText11), rr7, {364, 171, 171, 17}, "Whsle Qty Code", kSystemBold, kLeft,
              kBlack, kMultiLine),
        field(32, M(WQ), rr7, {364, 191, 151, 25}, "", kArial14, 0, 0, "", kReadOnly),
        field(33, M(NumSpaces), rr7, {537, 142, 40, 25}, "", kArial14, 0, 0,
              "# spaces needed after the alpha for 11 digit barcode.", kReadOnly, kCentre),
        label(34, M(StaticText15), rr7, {534, 121, 46, 20}, "Spaces", kSystemBold, kLeft, kBlack),
        label(35, M(StaticText17), rr7, {364, 219, 97, 17}, "Destination", kSystemBold, kLeft,
              kBlack, kMultiLine),
        field(36, M(Destination), rr7, {364, 239, 151, 25}, "", kArial14, 0, 0, "", kReadOnly),
        label(37, M(StaticText12), rr7, {364, 265, 81, 20}, "Date Code:", kSystemBold, kLeft,
              kBlack),
        field(38, M(DC), rr7, {364, 286, 151, 25}, "", kArial14, 0, 0, "", kReadOnly),
        label(39, M(StaticText13), rr7, {364, 322, 244, 63},
              "The Date code is the Julian Calendar production date and goes on the label but "
              "is not part of either barcode.",
              kArial14, kLeft, kBlack, kMultiLine),
        frame(40, M(RoundRectangle6), {20, 453, 293, 191}, 0x9EC6E7, 0x686868, 2, 16),
        label(41, M(StaticText8), rr6, {167, 484, 42, 20}, "Year", kArial14, kCentre, kBlack),
        label(42, M(StaticText7), rr6, {111, 484, 42, 20}, "Day", kArial14, kCentre, kBlack),
        popup(43, M(ProdLocPrefix), rr6, {54, 558, 239, 22},
              "Vendor - Domestic (VD)\rVendor - Foreign (VF)\rCorvanta- Center (CT)\r"
              "Corvanta- Quorlen (QN)\rCorvanta- Vessmoor (VS)\rCorvanta- Tarnel (TN)\r"
              "Corvanta- Olbrook (OB)",
              kArial14, 12),
        label(44, M(StaticText5), rr6, {54, 463, 126, 20}, "Production Date", kArial15Bold, kLeft,
              kCaption),
        label(45, M(StaticText14), rr6, {54, 537, 218, 20}, "Production Location Prefix",
              kArial15Bold, kLeft, kCaption),
        field(46, M(PD_Year), rr6, {167, 506, 54, 25}, "", kArial14, 4, 11, "", kNoFlags, kCentre),
        field(47, M(PD_Month), rr6, {54, 506, 46, 25}, "", kArial14, 2, 9, "", kNoFlags, kCentre),
        field(48, M(PD_Day), rr6, {108, 506, 46, 25}, "", kArial14, 2, 10, "", kNoFlags, kCentre),
        label(49, M(StaticText6), rr6, {57, 484, 42, 20}, "Month", kArial14, kCentre, kBlack),
        popup(50, M(RecLoc), rr6, {53, 608, 240, 22},
              "TARNEL 1008\rPELLARY 1009\rSKENDALE 1065\rVESSMOOR 1020", kArial14, 13),
        label(51, M(StaticText16), rr6, {53, 587, 173, 20}, "Receiving Location", kArial15Bold,
              kLeft, kCaption),
        frame(52, M(RoundRectangle1), {20, 20, 601, 48}, 0x999999, 0x3366AA, 1, 10),
        label(53, M(StaticText1), rr1, {104, 25, 448, 39}, "Corvanta Oxtrell", kArial24Bold,
              kCentre, kBlack),
        label(54, M(Version), rr1, {568, 48, 50, 20}, "ver 3.1", kArial12, kLeft, kBlack),
        frame(55, M(RoundRectangle2), {325, 109, 7, 534}, 0x3366AA, 0x000000, 0, 8),
        label(56, M(Label2), "", {20, 426, 166, 24}, "Product Information", kArial15Bold, kLeft,
              kCaption),
        label(57, M(Label4), "", {344, 412, 126, 24}, "Status", kArial15Bold, kLeft, kBlue),
        label(58, M(Label3), "", {347, 472, 166, 24}, "Actions", kArial15Bold, kLeft, kCaption),
        label(59, M(Label1), "", {20, 82, 126, 24}, "SKU Information", kArial15Bold, kLeft,
              kCaption),
        label(60, M(Label11), "", {344, 82, 126, 24}, "Label Data", kArial15Bold, kLeft,
              kCaption),
    };
}

#undef M

}  // namespace

const std::vector<LayoutRow>& mainWindowLayout()
{
    static const std::vector<LayoutRow> table = makeLayout();
    return table;
}

}  // namespace entry

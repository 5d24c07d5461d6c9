// The label page: the four barcodes scan as their texts, the rules, texts and barcodes stand
// where the label needs them, and a label that cannot be printed whole prints nothing.
#include "platform/picture.h"
#include "print/label_page.h"
#include "tests/print/print_test_util.h"
#include "tests/support/image_page.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/zbar_decode.h"

#include <gtest/gtest.h>

using plat::DrawOp;
using print::LabelFields;
using print_test::isDark;
using print_test::sampleLabel;
using testing_support::decodeCode128Texts;
using testing_support::PrintedPages;
using testing_support::ScriptedDialogs;
using Texts = std::vector<QString>;

namespace {

Texts sorted(Texts t)
{
    std::sort(t.begin(), t.end());
    return t;
}

class LabelPage : public print_test::FreshRun {
protected:
    void SetUp() override
    {
        FreshRun::SetUp();
        dialogs.pageFactory = testing_support::imagePages(printed, 300);
    }
    // "Print Label" answered with page setup and print dialog confirmed.
    void print(const LabelFields& f)
    {
        dialogs.confirm();
        dialogs.confirm();
        print::printLabelCommand(f);
    }
    std::vector<DrawOp> ops(DrawOp::Kind kind) const
    {
        std::vector<DrawOp> out;
        for (const DrawOp& op : printed.ops)
            if (op.kind == kind)
                out.push_back(op);
        return out;
    }

    ScriptedDialogs dialogs;
    PrintedPages printed;
};

}  // namespace

TEST_F(LabelPage, BothBarcodesOnBothPanelsScanAsTheirTexts)
{
    struct Case {
        const char* name;
        QString usSku, usStockNum, wq;
        QString usRead, qtyRead;
    };
    const Case cases[] = {
        {"sample", "399EGC1255", "0399EGC1255", "Q0040C", "0399EGC1255", "Q0040C"},
        {"no SKU", "", "0399EGC1255", "Q0040C", "No Data", "Q0040C"},
        {"no quantity code", "399EGC1255", "0399EGC1255", "", "0399EGC1255", "No Data"},
        {"short SKU", "1A1", "0001A   0001", "Q9999C", "0001A   0001", "Q9999C"},
        {"every digit", "123XYZ4567", "0123XYZ4567", "Q8901C", "0123XYZ4567", "Q8901C"},
        {"letters", "9876ABC5432", "9876ABC5432", "Q0001C", "9876ABC5432", "Q0001C"},
        {"more letters", "1111DEF2222", "1111DEF2222", "Q0500C", "1111DEF2222", "Q0500C"},
        {"late alphabet", "5555UVW0000", "5555UVW0000", "Q1234C", "5555UVW0000", "Q1234C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printed = {};
        LabelFields f = sampleLabel();
        f.usSku = c.usSku;
        f.usStockNum = c.usStockNum;
        f.wq = c.wq;
        print(f);
        ASSERT_EQ(printed.images.size(), 1u);
        const QImage& page = printed.images[0];
        EXPECT_EQ(page.size(), QSize(1800, 1200));  // 432 x 288 points at 300 dpi

        // Each barcode alone, from where it was drawn with a margin around it: four reads.
        const auto pictures = ops(DrawOp::Picture);
        ASSERT_EQ(pictures.size(), 4u);
        const QString expected[] = {c.usRead, c.usRead, c.qtyRead, c.qtyRead};
        for (size_t i = 0; i < 4; ++i) {
            const QRect area = pictures[i].rect.adjusted(-3, -12, 3, 12);
            EXPECT_EQ(decodeCode128Texts(print_test::crop(page, area)), Texts{expected[i]})
                << "barcode " << i;
        }
        // Each panel as a scanner sees it: both of its barcodes and nothing else.
        EXPECT_EQ(sorted(decodeCode128Texts(print_test::leftPanel(page))),
                  sorted({c.usRead, c.qtyRead}));
        EXPECT_EQ(sorted(decodeCode128Texts(print_test::rightPanel(page))),
                  sorted({c.usRead, c.qtyRead}));
    }
}

TEST_F(LabelPage, BarcodesStandInTheirPanelsOffTheCellColumn)
{
    print(sampleLabel());
    const auto pictures = ops(DrawOp::Picture);
    ASSERT_EQ(pictures.size(), 4u);
    // U.S. barcode left and right, then the quantity barcode left and right; the sizes are
    // the turned pictures' times 0.32 and 0.28, cut: 60 x 174 and 60 x 113 points.
    const QRect expected[] = {QRect(75, 62, 60, 174), QRect(360, 62, 60, 174),
                              QRect(4, 90, 60, 113), QRect(290, 90, 60, 113)};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const DrawOp& p = pictures[i];
        EXPECT_EQ(p.rect, expected[i]);
        EXPECT_EQ(p.source, QRect(QPoint(0, 0), p.pictureSize));
        EXPECT_TRUE(QRect(0, 0, 432, 288).contains(p.rect));
        if (i % 2 == 0)
            EXPECT_LT(p.rect.right(), 150);  // left of the left cell column
        else
            EXPECT_GT(p.rect.left(), 283);  // right of the thin rules' end
    }
    EXPECT_FALSE(pictures[0].rect.intersects(pictures[2].rect));
    EXPECT_FALSE(pictures[1].rect.intersects(pictures[3].rect));


    // On the page the bars fill the drawn rectangle, and nothing dark stands between the
    // left panel's U.S. barcode and the cell column.
    const QImage& page = printed.images.at(0);
    const QImage us = print_test::crop(page, QRect(75, 62, 60, 174));
    int dark = 0;
    for (int y = 0; y < us.height(); ++y)
        dark += isDark(us.pixel(us.width() / 2, y));
    EXPECT_GT(dark, us.height() / 3);
    const QImage gap = print_test::crop(page, QRect(136, 50, 13, 190));
    for (int y = 0; y < gap.height(); ++y)
        for (int x = 0; x < gap.width(); ++x)
            ASSERT_FALSE(isDark(gap.pixel(x, y))) << x << "," << y;
}

TEST_F(LabelPage, RulesAreWhereTheCellsNeedThem)
{
    print(sampleLabel());
    const auto lines = ops(DrawOp::Line);
    ASSERT_EQ(lines.size(), 8u);
    const int ys[] = {74, 99, 124, 149, 174, 199, 224};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(lines[i].rect, QRect(150, ys[i], 132, 0));
        EXPECT_EQ(lines[i].penWidth, 1);
        EXPECT_EQ(lines[i].penHeight, 1);
    }
    EXPECT_EQ(lines[7].rect, QRect(214, 10, 0, 265));
    EXPECT_EQ(lines[7].penWidth, 4);

    // The thick rule is 4 points wide and runs from 10 to 275 (plus the pen); a thin rule
    // is one point high and spans both columns.
    const QImage& page = printed.images.at(0);
    const double k = 300.0 / 72;
    for (double y : {12.0, 150.0, 277.0}) {
        EXPECT_TRUE(isDark(page.pixel(int(214.5 * k), int(y * k))));
        EXPECT_TRUE(isDark(page.pixel(int(217.5 * k), int(y * k))));
        EXPECT_FALSE(isDark(page.pixel(int(218.5 * k), int(y * k))));
        EXPECT_FALSE(isDark(page.pixel(int(213.5 * k), int(y * k))));
    }
    EXPECT_FALSE(isDark(page.pixel(int(215 * k), int(9 * k))));
    for (double x : {150.5, 200.0, 250.0, 282.5})
        EXPECT_TRUE(isDark(page.pixel(int(x * k), int(74.5 * k))));
    EXPECT_FALSE(isDark(page.pixel(int(150.5 * k), int(75.5 * k))));
    EXPECT_FALSE(page.pixel(int(284 * k), int(74.5 * k)) != qRgb(255, 255, 255));
}

// The page is drawn without antialiasing: at 300 dpi a point is 4 1/6 dots, and yet every
// dot of a rule and around it is black or white, with no grey edge for a black-and-white
// printer to round one way or the other.
TEST_F(LabelPage, RulesHaveNoGreyEdges)
{
    print(sampleLabel());
    ASSERT_EQ(printed.images.size(), 1u);
    const QImage& page = printed.images[0];
    const double k = 300.0 / 72;
    // Around each thin rule, half a point above and below it; around the thick rule, where
    // no text is near.
    std::vector<QRectF> areas;
    for (int y : {74, 99, 124, 149, 174, 199, 224})
        areas.emplace_back(152, y - 0.5, 128, 2);
    areas.emplace_back(212, 20, 8, 25);
    for (const QRectF& points : areas) {
        const QRect dots(QPoint(int(points.left() * k), int(points.top() * k)),
                         QPoint(int(points.right() * k), int(points.bottom() * k)));
        int black = 0, grey = 0;
        for (int y = dots.top(); y <= dots.bottom(); ++y) {
            for (int x = dots.left(); x <= dots.right(); ++x) {
                const int v = qGray(page.pixel(x, y));
                black += v == 0;
                grey += v != 0 && v != 255;
            }
        }
        EXPECT_GT(black, 0) << "y " << points.top();
        EXPECT_EQ(grey, 0) << "y " << points.top();
    }
}

TEST_F(LabelPage, TextsAsTheLabelLaysThemOut)
{
    const LabelFields f = sampleLabel();
    struct Row {
        QString text;
        float size;
        bool bold, condense;
        int lx, ly, rx, ry;
    };
    const Row rows[] = {
        {"SAP Material Number", 8, false, false, 10, 15, 236, 15},
        {"Material Number", 8, false, false, 10, 264, 236, 264},
        {"Whsle Qty", 6, false, false, 150, 54, 224, 54},
        {"Partial Qty", 6, false, false, 150, 82, 224, 82},
        {"Destination", 6, false, false, 150, 107, 224, 107},
        {"Date Code", 6, false, false, 150, 132, 224, 132},
        {"Vendor ID", 6, false, false, 150, 157, 224, 157},
        {"PO Number", 6, false, false, 150, 182, 224, 182},
        {"Made In", 6, false, false, 150, 207, 224, 207},
        {f.partialQty, 12, false, true, 150, 97, 224, 97},
        {f.destination, 12, false, true, 150, 122, 224, 122},
        {f.dc, 12, false, true, 150, 147, 224, 147},
        {f.vendorId, 12, false, true, 150, 172, 224, 172},
        {f.madeIn, 12, false, true, 150, 222, 224, 222},
        {f.poNumber, 11, false, true, 150, 197, 224, 197},
        {f.description, 8, false, true, 10, 43, 236, 43},
        {"0040", 22, false, true, 150, 72, 224, 72},
        {f.sapMatNum, 22, true, true, 10, 35, 236, 35},
        {f.usStockNum, 22, true, true, 10, 282, 236, 282},
    };
    print(f);
    const auto texts = ops(DrawOp::Text);
    ASSERT_EQ(texts.size(), 2 * std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        for (int side = 0; side < 2; ++side) {
            const DrawOp& op = texts[2 * i + side];
            SCOPED_TRACE(r.text.toStdString() + (side ? " right" : " left"));
            EXPECT_EQ(op.text, r.text);
            EXPECT_EQ(op.rect, side ? QRect(r.rx, r.ry, 0, 0) : QRect(r.lx, r.ly, 0, 0));
            EXPECT_EQ(op.size, r.size);
            EXPECT_EQ(op.bold, r.bold);
            EXPECT_EQ(op.condense, r.condense);
            EXPECT_EQ(op.font, QStringLiteral("Arial"));
        }
    }
    // The number of spaces is printed nowhere, and the page has no frame.
    EXPECT_TRUE(ops(DrawOp::Rect).empty());
    EXPECT_TRUE(ops(DrawOp::FillRect).empty());
}

TEST_F(LabelPage, QuantityTextIsTheLastFourOfThreeZerosAndTheQuantity)
{
    const std::pair<QString, QString> cases[] = {
        {"40", "0040"}, {"5", "0005"}, {"", "000"}, {"9999", "9999"}, {"12345", "2345"}};
    for (const auto& [qty, shown] : cases) {
        printed = {};
        LabelFields f = sampleLabel();
        f.qty = qty;
        print(f);
        const auto texts = ops(DrawOp::Text);
        ASSERT_EQ(texts.size(), 38u);
        EXPECT_EQ(texts[32].text, shown) << qty.toStdString();
        EXPECT_EQ(texts[33].text, shown);
        EXPECT_EQ(texts[32].size, 22);
    }
}

TEST(LabelPageDrawing, TurnedPictureIsScaledBySinglePrecisionFactorsAndCut)
{
    // A turned picture 200 wide and 600 high: 200 x 0.32f is 63.99999..., drawn 63 wide.
    print::LabelBarcodes b;
    b.usLeft = b.usRight = b.qtyLeft = b.qtyRight = plat::picture::newPicture(200, 600);
    std::vector<DrawOp> recorded;
    testing_support::ImagePage page(432, 288, 72, nullptr, &recorded);
    print::drawLabelPage(page, sampleLabel(), b);
    int pictures = 0;
    for (const DrawOp& op : recorded) {
        if (op.kind != DrawOp::Picture)
            continue;
        ++pictures;
        EXPECT_EQ(op.rect.size(), QSize(63, 168));
        EXPECT_EQ(op.source, QRect(0, 0, 200, 600));
    }
    EXPECT_EQ(pictures, 4);
}

TEST_F(LabelPage, RightPanelShowsTheLeftBarcodesTurnedHalfRound)
{
    QString problem;
    const auto b = print::makeLabelBarcodes(sampleLabel(), &problem);
    ASSERT_TRUE(b) << problem.toStdString();
    EXPECT_EQ(b->usLeft.size(), b->usRight.size());
    EXPECT_LT(b->usLeft.width(), b->usLeft.height());  // turned: the bars run across
    EXPECT_EQ(b->usRight, plat::picture::rotate180(b->usLeft));
    EXPECT_EQ(b->qtyRight, plat::picture::rotate180(b->qtyLeft));
}

TEST_F(LabelPage, LabelThatCannotBeEncodedPrintsNothingAndSaysWhy)
{
    struct Case {
        const char* name;
        QString usStockNum, wq;
        QString inMessage;
    };
    const Case cases[] = {
        // An edit after "Calculate" emptied the stock number; the status still reads OK.
        {"emptied stock number", "", "", "U.S. stock number is empty"},
        {"character outside ISO 8859-1", "0399EGC1255", "Q00\u20ac0C", "\u20ac"},
        {"stock number too long", QString(70, QLatin1Char('7')), "Q0040C", "too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshRun::reset();
        dialogs.shown.clear();
        dialogs.answers.clear();
        LabelFields f = sampleLabel();
        f.usStockNum = c.usStockNum;
        f.wq = c.wq;
        dialogs.confirm();
        dialogs.confirm();
        print::printLabelCommand(f);
        // A message, no dialog, no page, no page setup stored.
        EXPECT_EQ(dialogs.kinds(), Texts{"msgBox"});
        ASSERT_EQ(dialogs.messages().size(), 1u);
        const QString message = dialogs.messages()[0];
        EXPECT_TRUE(message.startsWith(QStringLiteral("The label cannot be printed")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(c.inMessage)) << message.toStdString();
        EXPECT_EQ(printed.opened, 0);
        EXPECT_TRUE(Module1::gPrintSettings.isEmpty());
    }
}

// A thermal label printer at 203 dpi prints every dot black or white: the barcodes must
// still scan once rounded to its dots.
TEST_F(LabelPage, BarcodesScanOnABlackAndWhite203DpiPrinter)
{
    dialogs.pageFactory = testing_support::imagePages(printed, 203);
    const char* const stockNumbers[] = {"0399EGC1255", "0123XYZ4567", "9876ABC5432",
                                        "1111DEF2222", "5555UVW0000", "0007QRS8080",
                                        "4242LMN1357", "0000HJK9999"};
    const char* const quantityCodes[] = {"Q0040C", "Q8901C", "Q0001C", "Q0500C",
                                         "Q1234C", "Q0777C", "Q0999C", "Q0010C"};
    for (size_t i = 0; i < std::size(stockNumbers); ++i) {
        SCOPED_TRACE(stockNumbers[i]);
        printed = {};
        LabelFields f = sampleLabel();
        f.usStockNum = QString::fromLatin1(stockNumbers[i]);
        f.wq = QString::fromLatin1(quantityCodes[i]);
        print(f);
        ASSERT_EQ(printed.images.size(), 1u);
        QImage page = printed.images[0].convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < page.height(); ++y) {
            uchar* line = page.scanLine(y);
            for (int x = 0; x < page.width(); ++x)
                line[x] = line[x] < 128 ? 0 : 255;
        }
        const Texts both = sorted({f.usStockNum, f.wq});
        EXPECT_EQ(sorted(decodeCode128Texts(print_test::leftPanel(page, 203))), both);
        EXPECT_EQ(sorted(decodeCode128Texts(print_test::rightPanel(page, 203))), both);
    }
}

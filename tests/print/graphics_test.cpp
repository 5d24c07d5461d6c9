// The barcode drawing rule on made-up renders, and the page Graphics: points whatever the
// resolution, text by its baseline, pens that hang right and below, and a page whose drawing
// throws never printed.
#include "platform/barcode.h"
#include "platform/picture.h"
#include "platform/printer.h"
#include "print/render_barcode.h"
#include "tests/print/print_test_util.h"
#include "tests/support/image_page.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

using plat::barcode::Render;
using plat::barcode::RenderLine;
using plat::barcode::RenderString;
using print::drawBarcodeRender;
using print_test::isDark;

namespace {

// The bounding box of the dark pixels of `image` inside `area`.
QRect darkBox(const QImage& image, QRect area = {})
{
    if (area.isNull())
        area = image.rect();
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isDark(image.pixel(x, y))) {
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

}  // namespace

TEST(DrawingRule, CutsTowardZero)
{
    EXPECT_EQ(print::cutToWhole(150.3 * 4), 601);
    EXPECT_EQ(print::cutToWhole(49.9 * 4), 199);
    EXPECT_EQ(print::cutToWhole(-3.7), -3);
    EXPECT_EQ(print::cutToWhole(double(0.99999994f) * 4 + 0.1), 4);
    EXPECT_EQ(print::cutToWhole(38.0 * 4 + 0.1), 152);
}

TEST(DrawingRule, PictureIsTheRenderTimesFour)
{
    Render r;
    r.width = 150.3f;
    r.height = 49.9f;
    const QImage p = drawBarcodeRender(r);
    EXPECT_EQ(p.size(), QSize(601, 199));
    EXPECT_EQ(p.depth(), 32);
    // Nothing drawn: the picture keeps its transparent start.
    EXPECT_TRUE(darkBox(p).isNull());
    EXPECT_EQ(qAlpha(p.pixel(300, 100)), 0);
}

TEST(DrawingRule, BarIsFilledWithTheAddedTenthOnItsSizeOnly)
{
    Render r;
    r.width = 100;
    r.height = 50;
    r.lines.push_back(RenderLine{10.5f, 2.0f, 0.99999994f, 38.0f});
    r.rings = 2;     // never drawn
    r.hexagons = 1;  // never drawn
    const QImage p = drawBarcodeRender(r);
    EXPECT_EQ(darkBox(p), QRect(42, 8, 4, 152));
    // Black and opaque inside, transparent next to it.
    EXPECT_EQ(p.pixel(43, 100), qRgba(0, 0, 0, 255));
    EXPECT_EQ(qAlpha(p.pixel(46, 100)), 0);
    EXPECT_EQ(qAlpha(p.pixel(43, 160)), 0);
}

TEST(DrawingRule, TextIsCentredOnXWithItsBaselineBelowY)
{
    // X 50, Y 40, size 5: text size 20, baseline at 160 + 16, centred on 200.
    Render r;
    r.width = 100;
    r.height = 50;
    r.strings.push_back(RenderString{50, 40, 5, QStringLiteral("HHH")});
    const QImage p = drawBarcodeRender(r);
    const QRect box = darkBox(p);
    ASSERT_FALSE(box.isNull());
    EXPECT_NEAR(box.bottom(), 175, 1);  // the last row above the baseline at 176
    EXPECT_NEAR(box.height(), 0.72 * 20, 2.5);  // Helvetica's capitals, 20 pixels high
    EXPECT_NEAR((box.left() + box.right() + 1) / 2.0, 200, 1.5);
}

TEST(DrawingRule, TextsFirstThenBarsEachTextsBaselineEightTenthsOfItsSizeBelowY)
{
    // Where a text and a bar overlap the bar covers the text; black on black, that shows in
    // the order of the drawing calls only. The baselines: 161.2 + 0.8 x 100, cut to 241, and
    // 40 + 0.8 x 10 = 48; a factor off by a hundredth moves the first by a whole pixel.
    Render r;
    r.width = 100;
    r.height = 70;
    r.strings.push_back(RenderString{50, 40.3f, 25, QStringLiteral("HHH")});
    r.strings.push_back(RenderString{20, 10, 2.5f, QStringLiteral("I")});
    r.lines.push_back(RenderLine{40, 42, 2, 10});
    r.lines.push_back(RenderLine{10, 0, 1, 38});
    QImage picture = plat::picture::newPicture(400, 280);
    std::vector<plat::DrawOp> ops;
    {
        plat::picture::PictureGraphics g(picture);
        g.setRecorder(&ops);
        drawBarcodeRender(g, r);
    }
    ASSERT_EQ(ops.size(), 4u);
    EXPECT_EQ(ops[0].kind, plat::DrawOp::Text);
    EXPECT_EQ(ops[1].kind, plat::DrawOp::Text);
    EXPECT_EQ(ops[2].kind, plat::DrawOp::FillRect);
    EXPECT_EQ(ops[3].kind, plat::DrawOp::FillRect);
    EXPECT_EQ(ops[0].text, QStringLiteral("HHH"));
    EXPECT_EQ(ops[0].size, 100.0f);
    EXPECT_EQ(ops[0].rect.y(), 241);
    EXPECT_EQ(ops[1].text, QStringLiteral("I"));
    EXPECT_EQ(ops[1].rect.y(), 48);
    EXPECT_EQ(ops[2].rect, QRect(160, 168, 8, 40));
}

TEST(DrawingRule, RenderOutsideThePictureRangeRaises)
{
    Render tiny;
    tiny.width = 0.2f;  // 0.8 pixels: cut to 0
    tiny.height = 10;
    EXPECT_THROW(drawBarcodeRender(tiny), plat::picture::SizeError);
    Render huge;
    huge.width = 8192;  // 32768 pixels
    huge.height = 10;
    EXPECT_THROW(drawBarcodeRender(huge), plat::picture::SizeError);
}

TEST(PageGraphics, TextSizesAreInPointsWhateverTheResolution)
{
    std::vector<QImage> pages;
    double widths[2] = {};
    int i = 0;
    for (int dpi : {150, 300}) {
        testing_support::ImagePage page(432, 288, dpi, [&](QImage img) { pages.push_back(img); });
        page.setTextFont(QStringLiteral("Arial"));
        page.setTextSize(22);
        widths[i++] = page.stringWidth(QStringLiteral("HHHH"));
        page.drawString(QStringLiteral("HHHH"), 100, 100);
    }
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NEAR(widths[0], widths[1], 0.01);
    // Arial's stand-in, Liberation Sans: "H" is 0.722 em wide, its capitals 0.688 em high,
    // its left side bearing under 0.1 em.
    EXPECT_NEAR(widths[0], 4 * 0.722 * 22, 0.5);
    for (size_t k = 0; k < 2; ++k) {
        const double dotsPerPoint = (k == 0 ? 150 : 300) / 72.0;
        const QRect box = darkBox(pages[k]);
        EXPECT_NEAR(box.bottom() + 1, 100 * dotsPerPoint, 1.5);  // baseline at y 100 points
        EXPECT_GE(box.left(), 100 * dotsPerPoint);
        EXPECT_LE(box.left(), (100 + 0.1 * 22) * dotsPerPoint);
        EXPECT_NEAR(box.height(), 0.688 * 22 * dotsPerPoint, 2);
    }
}

TEST(PageGraphics, LinesHangRightAndBelowTheirPoints)
{
    QImage page;
    {
        testing_support::ImagePage g(432, 288, 72, [&](QImage img) { page = img; });
        g.setAntiAlias(false);
        g.setPenWidth(4);
        g.setPenHeight(4);
        g.drawLine(214, 10, 214, 275);
        g.setPenWidth(1);
        g.setPenHeight(1);
        g.drawLine(150, 74, 200, 74);
        g.drawRect(300, 100, 20, 10);
    }
    EXPECT_EQ(darkBox(page, QRect(205, 0, 20, 288)), QRect(214, 10, 4, 269));
    EXPECT_EQ(darkBox(page, QRect(140, 70, 70, 10)), QRect(150, 74, 51, 1));
    EXPECT_EQ(darkBox(page, QRect(290, 90, 50, 40)), QRect(300, 100, 20, 10));
    EXPECT_FALSE(isDark(page.pixel(310, 105)));  // a frame, not a fill
}

TEST(PageGraphics, CondenseNarrowsOnlyWithAWrapWidth)
{
    QImage page;
    {
        testing_support::ImagePage g(432, 288, 300, [&](QImage img) { page = img; });
        g.setTextFont(QStringLiteral("Arial"));
        g.setTextSize(12);
        g.drawString(QStringLiteral("A WIDE TEXT OF MANY WORDS"), 20, 50, 60, true);
        g.drawString(QStringLiteral("A WIDE TEXT OF MANY WORDS"), 20, 150, 0, true);
    }
    const QRect narrowed = darkBox(page, QRect(0, 30 * 300 / 72, page.width(), 30 * 300 / 72));
    const QRect asIs = darkBox(page, QRect(0, 130 * 300 / 72, page.width(), 30 * 300 / 72));
    EXPECT_LE(narrowed.right(), (20 + 60) * 300 / 72 + 2);
    EXPECT_GT(asIs.right(), (20 + 150) * 300 / 72);
}

TEST(PageGraphics, PageWhoseDrawingThrowsIsDiscardedNotSent)
{
    // An image page: sent once drawn whole, never when its drawing throws, not even when it
    // is released afterwards.
    int sent = 0;
    const auto drawWhole = [](plat::Graphics& g) { g.drawString(QStringLiteral("whole"), 50, 50); };
    const auto drawHalf = [](plat::Graphics& g) {
        g.drawString(QStringLiteral("half"), 50, 50);
        throw std::runtime_error("stopped half way");
    };
    {
        testing_support::ImagePage page(432, 288, 72, [&](QImage) { ++sent; });
        EXPECT_TRUE(page.drawAndSend(drawWhole));
    }
    EXPECT_EQ(sent, 1);
    {
        testing_support::ImagePage page(432, 288, 72, [&](QImage) { ++sent; });
        EXPECT_THROW(page.drawAndSend(drawHalf), std::runtime_error);
    }
    EXPECT_EQ(sent, 1);

    // A real page printed to a PDF file: no file is left, half-drawn or otherwise.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    plat::PrinterSetup setup;
    setup.outputFileName = dir.filePath(QStringLiteral("thrown.pdf"));
    {
        QString error;
        const std::unique_ptr<plat::PageGraphics> page = plat::openPrinterPage(setup, &error);
        ASSERT_TRUE(page) << error.toStdString();
        EXPECT_THROW(page->drawAndSend(drawHalf), std::runtime_error);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

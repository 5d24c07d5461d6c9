// Pictures: made transparent within 1..32767 pixels a side, turned exactly.
#include "platform/picture.h"

#include <gtest/gtest.h>

using namespace plat::picture;

TEST(Picture, NewPictureIs32BitAndTransparent)
{
    const QImage p = newPicture(5, 3);
    EXPECT_EQ(p.size(), QSize(5, 3));
    EXPECT_EQ(p.depth(), 32);
    EXPECT_TRUE(p.hasAlphaChannel());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(qAlpha(p.pixel(x, y)), 0);
}

TEST(Picture, SizeOutsideTheRangeIsRefused)
{
    EXPECT_NO_THROW(newPicture(1, 1));
    EXPECT_NO_THROW(newPicture(kMaxSide, 1));
    const std::pair<qint64, qint64> bad[] = {{0, 10}, {10, 0}, {-1, 10}, {32768, 1}, {1, 32768}};
    for (auto [w, h] : bad) {
        try {
            newPicture(w, h);
            ADD_FAILURE() << w << " x " << h << " accepted";
        } catch (const SizeError& e) {
            EXPECT_EQ(e.width, w);
            EXPECT_EQ(e.height, h);
            EXPECT_NE(std::string(e.what()).find("1-32767"), std::string::npos);
        }
    }
}

TEST(Picture, QuarterAndHalfTurnsMovePixelsExactly)
{
    // Every pixel a different colour, so any resampling or misplacement shows.
    const int w = 7, h = 4;
    QImage p = newPicture(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.setPixel(x, y, qRgba(x * 30, y * 60, 200, 255));

    const QImage q = rotate90(p);
    ASSERT_EQ(q.size(), QSize(h, w));
    const QImage r = rotate180(q);
    ASSERT_EQ(r.size(), QSize(h, w));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // A quarter turn clockwise: the left column becomes the top row.
            EXPECT_EQ(q.pixel(h - 1 - y, x), p.pixel(x, y));
            // A further half turn: the point opposite.
            EXPECT_EQ(r.pixel(y, w - 1 - x), p.pixel(x, y));
        }
    }
    // Transparency survives the turns.
    QImage t = newPicture(3, 2);
    t.setPixel(0, 0, qRgba(0, 0, 0, 255));
    const QImage tq = rotate90(t);
    EXPECT_EQ(qAlpha(tq.pixel(1, 0)), 255);
    EXPECT_EQ(qAlpha(tq.pixel(0, 0)), 0);
}

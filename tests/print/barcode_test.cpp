// The layer over libzint: the render's units, the texts it refuses, a new symbol per encode,
// and the bitmap that the batch prints.
#include "platform/barcode.h"
#include "print/render_barcode.h"
#include "tests/support/zbar_decode.h"

#include <gtest/gtest.h>

using plat::barcode::EncodeError;
using plat::barcode::Generator;
using plat::barcode::kCode128B;
using plat::barcode::Render;
using plat::barcode::renderVector;

namespace {

// Code 128: 11 modules a character, start and check character, 13-module stop.
int code128Modules(int characters) { return 11 * (characters + 2) + 13; }

Render labelRender(const QString& text)
{
    return renderVector(kCode128B, text, print::kLabelBarcodeScale, 38, 1);
}

}  // namespace

TEST(BarcodeRender, OneUnitIsOneModuleAtScaleOne)
{
    const Render r = renderVector(kCode128B, QStringLiteral("0399EGC1255"), 1.0f, 38, 1);
    EXPECT_FLOAT_EQ(r.width, float(code128Modules(11)));
    // The start character begins with a 2-module bar at the left edge.
    ASSERT_FALSE(r.lines.empty());
    EXPECT_FLOAT_EQ(r.lines.front().x, 0.0f);
    EXPECT_FLOAT_EQ(r.lines.front().width, 2.0f);
    EXPECT_FLOAT_EQ(r.lines.front().length, 38.0f);
    EXPECT_EQ(r.rings, 0);
    EXPECT_EQ(r.hexagons, 0);
}

TEST(BarcodeRender, LabelSettingsGiveTheSizeThatFitsThePanel)
{
    // Scale 1, bar height 38: the stock number's symbol is 156 modules wide, which the label
    // page draws about 60 x 174 points once turned.
    const Render us = labelRender(QStringLiteral("0399EGC1255"));
    EXPECT_NEAR(us.width, print::kLabelBarcodeScale * code128Modules(11), 1e-3);
    EXPECT_NEAR(us.height, 47.5, 0.5);
    const Render qty = labelRender(QStringLiteral("Q0040C"));
    EXPECT_NEAR(qty.width, print::kLabelBarcodeScale * code128Modules(6), 1e-3);
    for (const auto& l : us.lines) {
        EXPECT_NEAR(l.length, 38 * print::kLabelBarcodeScale, 1e-3);
        EXPECT_GE(l.x, 0);
        EXPECT_LE(l.x + l.width, us.width + 1e-3);
    }
}

TEST(BarcodeRender, TextIsCentredWithItsTopAtY)
{
    const Render r = labelRender(QStringLiteral("Q0040C"));
    ASSERT_EQ(r.strings.size(), 1u);
    const auto& s = r.strings.front();
    EXPECT_EQ(s.text, QStringLiteral("Q0040C"));
    EXPECT_NEAR(s.x, r.width / 2, 1e-3);
    // The baseline, 0.8 x the size below Y, stays inside the symbol and below the bars.
    const double baseline = s.y + 0.8 * s.fontSize;
    EXPECT_GT(s.y, 38 * print::kLabelBarcodeScale - 1);
    EXPECT_LE(baseline, r.height + 1e-3);
    EXPECT_GT(s.fontSize, 3);
}

TEST(BarcodeRender, LatinOneCharactersAreEncodedAsThemselves)
{
    // In UNICODE_MODE "é" is one character (FNC4 + one symbol character); read as raw UTF-8
    // bytes it would be two characters and another barcode.
    const Render r = renderVector(kCode128B, QStringLiteral("A\u00e9"), 1.0f, 38, 1);
    EXPECT_FLOAT_EQ(r.width, float(code128Modules(3)));
    ASSERT_EQ(r.strings.size(), 1u);
    EXPECT_EQ(r.strings.front().text, QStringLiteral("A\u00e9"));
}

TEST(BarcodeRender, TextsThatCannotBeEncodedRaiseATypedError)
{
    struct Case {
        QString text;
        EncodeError::Reason reason;
        QString inMessage;
    };
    const Case cases[] = {
        {QString(), EncodeError::NoData, QStringLiteral("no text")},
        {QStringLiteral("Q00\u20ac0C"), EncodeError::InvalidCharacter, QStringLiteral("U+20AC")},
        {QStringLiteral("0399\u4e2d1255"), EncodeError::InvalidCharacter, QStringLiteral("\u4e2d")},
        {QString(61, QLatin1Char('A')), EncodeError::TooLong, QStringLiteral("too long")},
        {QString(161, QLatin1Char('A')), EncodeError::TooLong, QStringLiteral("too long")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.left(20).toStdString());
        try {
            labelRender(c.text);
            ADD_FAILURE() << "no error";
        } catch (const EncodeError& e) {
            EXPECT_EQ(e.reason, c.reason);
            EXPECT_EQ(e.text, c.text);
            EXPECT_TRUE(e.message.contains(c.inMessage)) << e.message.toStdString();
            EXPECT_STREQ(e.what(), e.message.toStdString().c_str());
        }
    }
    // A Code 128 symbol holds at most 60 symbol characters.
    EXPECT_NO_THROW(labelRender(QString(60, QLatin1Char('A'))));
}

TEST(BarcodeRender, EveryEncodeStartsFromANewSymbol)
{
    // One generator used for a long text and then a short one gives what a fresh generator
    // gives for the short one.
    Generator g;
    g.setSymbology(kCode128B);
    g.encode(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"));
    g.setScale(print::kLabelBarcodeScale);
    g.setHeight(38);
    g.setBorderWidth(1);
    const Render longOne = g.render();
    EXPECT_THROW(g.encode(QStringLiteral("\u20ac")), EncodeError);
    EXPECT_THROW(g.render(), EncodeError);  // the refused text left nothing encoded
    g.encode(QStringLiteral("Q0040C"));
    const Render reused = g.render();
    const Render fresh = labelRender(QStringLiteral("Q0040C"));
    EXPECT_GT(longOne.lines.size(), fresh.lines.size());
    ASSERT_EQ(reused.lines.size(), fresh.lines.size());
    EXPECT_FLOAT_EQ(reused.width, fresh.width);
    for (size_t i = 0; i < fresh.lines.size(); ++i) {
        EXPECT_FLOAT_EQ(reused.lines[i].x, fresh.lines[i].x);
        EXPECT_FLOAT_EQ(reused.lines[i].width, fresh.lines[i].width);
    }
}

TEST(BarcodeBitmap, EncodesAScannableBitmap)
{
    for (const QString& text : {QStringLiteral("Q0040C"), QStringLiteral("0399EGC1255")}) {
        const QImage b = plat::barcode::encodeBitmap(kCode128B, 1.0f, 39, 1, true, text);
        EXPECT_EQ(b.depth(), 32);
        // One module is 2 pixels at scale 1.
        EXPECT_EQ(b.width(), 2 * code128Modules(int(text.size())));
        EXPECT_GT(b.height(), 2 * 39);
        EXPECT_EQ(testing_support::decodeCode128Texts(b), std::vector<QString>{text});
    }
}

TEST(BarcodeBitmap, RefusedTextRaisesBeforeAnyBitmap)
{
    EXPECT_THROW(plat::barcode::encodeBitmap(kCode128B, 1.0f, 39, 1, true, QString()), EncodeError);
    EXPECT_THROW(plat::barcode::encodeBitmap(kCode128B, 1.0f, 39, 1, true, QStringLiteral("\u20ac")),
                 EncodeError);
}

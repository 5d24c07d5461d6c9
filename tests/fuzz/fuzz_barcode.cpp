// Fuzz target: the barcode layer over any text, with the settings the program prints with.
//
// Input: the fields of fuzz_input.h; the first is the text to encode.
//
// For the label page: the vector render (Code 128 B, the label scale, bar height 38, border 1)
// and its picture (RenderBarcode); for the batch: the bitmap (scale 1, bar height 39,
// border 1, text shown). Checked, besides running without a crash, a leak or undefined
// behaviour:
// - a text is refused (EncodeError) by all of them or by none, and only an empty text, a
//   text with a control character (U+0000 to U+001F, U+007F: always refused, for that
//   reason), a text with a character that Code 128 B cannot take, or one too long is
//   refused;
// - the picture may also be refused for its size (SizeError), and nothing else escapes;
// - the render's bars lie inside the symbol;
// - a scanner reads back exactly the text from the bitmap and from the picture (for texts
//   of printable ASCII, what the label's codes are made of).
#include "platform/barcode.h"
#include "platform/picture.h"
#include "print/render_barcode.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/support/zbar_decode.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <optional>

namespace bc = plat::barcode;

namespace {

bool holdsControlCharacter(const QString& s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

bool printableAscii(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return !s.isEmpty();
}

QString reason(const bc::EncodeError& e)
{
    return QStringLiteral("EncodeError %1: %2").arg(int(e.reason)).arg(e.message);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Texts are drawn into the picture: that needs the application's fonts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Fields f(data, size);
    const QString text = f.text(0);
    const QString where = fuzz::escaped(text);

    std::optional<bc::EncodeError> refused;
    try {
        bc::checkEncodable(bc::kCode128B, text);
    } catch (const bc::EncodeError& e) {
        refused = e;
        FUZZ_CHECK(e.text == text, where);
        if (e.reason == bc::EncodeError::NoData)
            FUZZ_CHECK(text.isEmpty(), where + QStringLiteral(" ") + reason(e));
        else
            FUZZ_CHECK(!printableAscii(text) || e.reason == bc::EncodeError::TooLong,
                       where + QStringLiteral(" refused: ") + reason(e));
    }
    FUZZ_CHECK(refused.has_value() || !text.isEmpty(), where);
    FUZZ_CHECK(!holdsControlCharacter(text) ||
                   (refused && refused->reason == bc::EncodeError::ControlCharacter),
               where + QStringLiteral(" holds a control character, yet was not refused for it"));

    // The label page's render and picture.
    try {
        const bc::Render r = bc::renderVector(bc::kCode128B, text, print::kLabelBarcodeScale, 38, 1);
        FUZZ_CHECK(!refused, where + QStringLiteral(" rendered, yet refused: ") + reason(*refused));
        FUZZ_CHECK(std::isfinite(r.width) && std::isfinite(r.height) && r.width > 0 &&
                       r.height > 0 && !r.lines.empty(),
                   where + QStringLiteral(" render %1 x %2").arg(r.width).arg(r.height));
        constexpr float eps = 1e-3f;
        for (const auto& l : r.lines)
            FUZZ_CHECK(l.x >= -eps && l.y >= -eps && l.width > 0 && l.length > 0 &&
                           l.x + l.width <= r.width + eps && l.y + l.length <= r.height + eps,
                       where + QStringLiteral(" bar %1,%2 %3 x %4 outside %5 x %6")
                                   .arg(l.x).arg(l.y).arg(l.width).arg(l.length)
                                   .arg(r.width).arg(r.height));
        FUZZ_CHECK(r.strings.size() <= 1 && r.rings == 0 && r.hexagons == 0, where);
    } catch (const bc::EncodeError& e) {
        FUZZ_CHECK(refused, where + QStringLiteral(" encodable, yet the render refused: ") + reason(e));
    }

    try {
        const QImage picture = print::RenderBarcode(bc::kCode128B, text);
        FUZZ_CHECK(!refused, where);
        FUZZ_CHECK(!picture.isNull(), where + QStringLiteral(" no picture"));
        if (printableAscii(text) && text.size() <= 48) {
            const auto read = testing_support::decodeCode128Texts(picture);
            FUZZ_CHECK(read == std::vector<QString>{text},
                       where + QStringLiteral(" picture reads as ") +
                           (read.empty() ? QStringLiteral("nothing") : fuzz::escaped(read.front())));
        }
    } catch (const bc::EncodeError& e) {
        FUZZ_CHECK(refused, where + QStringLiteral(" encodable, yet the picture refused: ") + reason(e));
    } catch (const plat::picture::SizeError&) {
        FUZZ_CHECK(refused || text.size() > 48, where + QStringLiteral(" picture size refused"));
    }

    // The batch's bitmap.
    try {
        const QImage bitmap = bc::encodeBitmap(bc::kCode128B, 1.0f, 39, 1, true, text);
        FUZZ_CHECK(!refused, where);
        FUZZ_CHECK(!bitmap.isNull() && bitmap.width() > 0 && bitmap.height() > 0, where);
        if (printableAscii(text) && text.size() <= 48) {
            const auto read = testing_support::decodeCode128Texts(bitmap);
            FUZZ_CHECK(read == std::vector<QString>{text},
                       where + QStringLiteral(" bitmap reads as ") +
                           (read.empty() ? QStringLiteral("nothing") : fuzz::escaped(read.front())));
        }
    } catch (const bc::EncodeError& e) {
        FUZZ_CHECK(refused, where + QStringLiteral(" encodable, yet the bitmap refused: ") + reason(e));
    }
    return 0;
}

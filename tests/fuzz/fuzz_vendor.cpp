// Fuzz target: reading the vendor data file from any bytes (hand-edited, binary, cut short).
//
// Input: the file's bytes as they are.
//
// Checked, besides running without a crash or undefined behaviour: the values read are
// those of a plain model of the file's rules (the first line gives the vendor ID, the last
// of the later lines the made-in value; a value is the text after a line's first comma up
// to the next one, trimmed; LF, CRLF or CR line endings) over the text that the CSV import
// reads from the same bytes (plat::decodeTextFile, whose own model is checked by the CSV
// target), and what was read, saved and read again comes back unchanged.
#include "entry/vendor_file.h"
#include "platform/text.h"
#include "platform/text_decoding.h"
#include "tests/fuzz/fuzz_input.h"

#include <QByteArray>

namespace t = plat::text;
using entry::VendorData;

namespace {

VendorData model(const QByteArray& bytes)
{
    QString text = plat::decodeTextFile(bytes);
    // Every line ending made one LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = t::Split(text, QStringLiteral("\n"));
    // The line ending after the last line starts no further line; an empty file has none.
    if (text.isEmpty() || text.endsWith(u'\n'))
        lines.removeLast();
    auto value = [](const QString& line) {
        const QStringList pieces = t::Split(line, QStringLiteral(","));
        return pieces.size() > 1 ? t::Trim(pieces[1]) : QString();
    };
    VendorData d;
    if (!lines.isEmpty())
        d.vendorId = value(lines.first());
    if (lines.size() > 1)
        d.madeIn = value(lines.last());
    return d;
}

QString show(const VendorData& d)
{
    return QStringLiteral("vendor ID %1, made in %2")
        .arg(fuzz::escaped(d.vendorId), fuzz::escaped(d.madeIn));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const VendorData got = entry::parseVendorFile(bytes);
    const VendorData want = model(bytes);
    FUZZ_CHECK(got == want, QStringLiteral("read ") + show(got) + QStringLiteral("; model ") + show(want));

    const VendorData again = entry::parseVendorFile(entry::vendorFileText(got));
    FUZZ_CHECK(again == got, QStringLiteral("saved ") + show(got) + QStringLiteral(", read back ") + show(again));
    return 0;
}

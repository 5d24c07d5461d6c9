#include "entry/vendor_file.h"

#include "platform/folders.h"
#include "platform/text.h"
#include "platform/text_decoding.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace entry {

QString vendorFilePath()
{
    const QString folder = plat::documentsFolder();
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(QString::fromLatin1(kVendorFileName));
}

QByteArray vendorFileText(const VendorData& data)
{
    const QString text = QStringLiteral("VendorID:,") + data.vendorId + QLatin1Char('\n')
                         + QStringLiteral("Made_In:,") + data.madeIn + QLatin1Char('\n');
    return text.toUtf8();
}

namespace {

// The text after the line's first comma up to the next one, trimmed; empty without a comma.
QString valueOf(QStringView line)
{
    const qsizetype first = line.indexOf(QLatin1Char(','));
    if (first < 0)
        return {};
    QStringView rest = line.sliced(first + 1);
    const qsizetype second = rest.indexOf(QLatin1Char(','));
    if (second >= 0)
        rest = rest.first(second);
    return rest.trimmed().toString();
}

}  // namespace

VendorData parseVendorFile(const QByteArray& bytes)
{
    const QString text = plat::decodeTextFile(bytes);
    VendorData out;
    qsizetype count = 0;
    plat::text::forEachLine(text, [&](QStringView line) {
        if (count++ == 0)
            out.vendorId = valueOf(line);
        else
            out.madeIn = valueOf(line);
    });
    return out;
}

std::optional<VendorData> loadVendorFile()
{
    const QString path = vendorFilePath();
    if (path.isEmpty())
        return std::nullopt;
    // Read at start-up: something other than a file in its place (a named pipe would wait
    // for a writer) must never hold up the start.
    const std::optional<QByteArray> bytes = plat::readWholeFile(path);
    if (!bytes)
        return std::nullopt;
    return parseVendorFile(*bytes);
}

bool saveVendorFile(const VendorData& data)
{
    const QString folder = plat::documentsFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    QSaveFile file(QDir(folder).filePath(QString::fromLatin1(kVendorFileName)));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = vendorFileText(data);
    // Flushed here, since commit() does not notice a write that the flush cut short (a full
    // disk): a short file must never replace the earlier one.
    if (file.write(text) != text.size() || !file.flush()) {
        file.cancelWriting();
        file.commit();  // removes the temporary file
        return false;
    }
    return file.commit();
}

}  // namespace entry

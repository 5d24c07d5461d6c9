#include "tests/support/pdf_pages.h"

#include "tests/support/zbar_decode.h"

#include <QProcess>
#include <QRegularExpression>

namespace testing_support {

namespace {

// Runs a tool to its end; its standard output, or false and the reason.
bool run(const QString& program, const QStringList& args, QByteArray* out, QString* error)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit ||
        p.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("%1 %2 failed: %3 %4")
                         .arg(program, args.join(QLatin1Char(' ')), p.errorString(),
                              QString::fromLocal8Bit(p.readAllStandardError()));
        return false;
    }
    *out = p.readAllStandardOutput();
    return true;
}

}  // namespace

PdfInfo readPdfInfo(const QString& path)
{
    PdfInfo info;
    QByteArray out;
    // -l past the last page lists every page.
    if (!run(QStringLiteral("pdfinfo"),
             {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
              QStringLiteral("1000000"), path},
             &out, &info.error))
        return info;
    const QString text = QString::fromUtf8(out);
    const QRegularExpression pages(QStringLiteral("^Pages: +(\\d+)$"),
                                   QRegularExpression::MultilineOption);
    const QRegularExpression size(
        QStringLiteral("^Page +(\\d+) size: +([0-9.]+) x ([0-9.]+) pts"),
        QRegularExpression::MultilineOption);
    const QRegularExpression rot(QStringLiteral("^Page +(\\d+) rot: +(\\d+)"),
                                 QRegularExpression::MultilineOption);
    const auto count = pages.match(text);
    if (!count.hasMatch()) {
        info.error = QStringLiteral("pdfinfo gave no page count: ") + text;
        return info;
    }
    info.pages.resize(size_t(count.captured(1).toInt()));
    for (auto it = size.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const int n = m.captured(1).toInt();
        if (n >= 1 && size_t(n) <= info.pages.size())
            info.pages[size_t(n - 1)].size = {m.captured(2).toDouble(), m.captured(3).toDouble()};
    }
    for (auto it = rot.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const int n = m.captured(1).toInt();
        if (n >= 1 && size_t(n) <= info.pages.size())
            info.pages[size_t(n - 1)].rotation = m.captured(2).toInt();
    }
    info.ok = true;
    return info;
}

QImage rasterisePdfPage(const QString& path, int page, Raster raster, QString* error)
{
    const QString number = QString::number(page);
    QStringList args = raster == Raster::Mono203
                           ? QStringList{QStringLiteral("-r"), QStringLiteral("203"),
                                         QStringLiteral("-mono")}
                           : QStringList{QStringLiteral("-r"), QStringLiteral("300"),
                                         QStringLiteral("-gray")};
    args << QStringLiteral("-f") << number << QStringLiteral("-l") << number
         << QStringLiteral("-singlefile") << path;
    QByteArray out;
    if (!run(QStringLiteral("pdftoppm"), args, &out, error))
        return {};
    // A PBM or PGM image on standard output.
    QImage image = QImage::fromData(out);
    if (image.isNull() && error)
        *error = QStringLiteral("pdftoppm gave no image for page %1 of %2").arg(number, path);
    return image;
}

std::vector<QString> pdfPageBarcodes(const QString& path, int page, Raster raster,
                                     QString* error)
{
    return decodeCode128Texts(rasterisePdfPage(path, page, raster, error));
}

}  // namespace testing_support

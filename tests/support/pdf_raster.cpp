#include "tests/support/pdf_raster.h"

#include "tests/support/tools.h"
#include "tests/support/zbar_decode.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

namespace testing_support {

namespace {

std::vector<QString> sortedReads(const QImage& panel)
{
    std::vector<QString> texts = decodeCode128Texts(panel);
    std::sort(texts.begin(), texts.end());
    return texts;
}

}  // namespace

bool popplerAvailable()
{
    return missingTools({QStringLiteral("pdfinfo"), QStringLiteral("pdftoppm")}).isEmpty();
}

PdfInfo pdfInfo(const QString& pdf, QString* error)
{
    PdfInfo info;
    QByteArray out;
    // A last page far beyond any test's makes pdfinfo list the size of every page.
    if (!runTool(QStringLiteral("pdfinfo"),
                 {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                  QStringLiteral("100000"), pdf},
                 &out, error))
        return info;
    const QString text = QString::fromUtf8(out);
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"),
                           QRegularExpression::MultilineOption)
            .match(text);
    if (!pages.hasMatch()) {
        if (error)
            *error = QStringLiteral("pdfinfo gave no page count for %1:\n%2").arg(pdf, text);
        return info;
    }
    static const QRegularExpression size(
        QStringLiteral("^Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"),
        QRegularExpression::MultilineOption);
    for (auto it = size.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        info.pageSizes.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    static const QRegularExpression rotation(QStringLiteral("^Page\\s+\\d+ rot:\\s+(\\d+)"),
                                             QRegularExpression::MultilineOption);
    for (auto it = rotation.globalMatch(text); it.hasNext();)
        info.rotations.push_back(it.next().captured(1).toInt());
    info.pages = pages.captured(1).toInt();
    if (int(info.pageSizes.size()) != info.pages || int(info.rotations.size()) != info.pages) {
        if (error)
            *error = QStringLiteral("pdfinfo listed %1 page sizes for %2 pages of %3")
                         .arg(info.pageSizes.size())
                         .arg(info.pages)
                         .arg(pdf);
        info = {};
    }
    return info;
}

QImage rasterisePdfPage(const QString& pdf, int page, int dpi, RasterMode mode, QString* error)
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        if (error)
            *error = QStringLiteral("no temporary folder: %1").arg(dir.errorString());
        return {};
    }
    const QString prefix = dir.filePath(QStringLiteral("page"));
    const QString n = QString::number(page);
    if (!runTool(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QString::number(dpi),
                  mode == RasterMode::Mono ? QStringLiteral("-mono") : QStringLiteral("-gray"),
                  QStringLiteral("-f"), n, QStringLiteral("-l"), n,
                  QStringLiteral("-singlefile"), pdf, prefix},
                 nullptr, error))
        return {};
    const QString file = prefix + (mode == RasterMode::Mono ? QStringLiteral(".pbm")
                                                            : QStringLiteral(".pgm"));
    QImage image(file);
    if (image.isNull() && error)
        *error = QStringLiteral("pdftoppm wrote no readable %1 for page %2 of %3")
                     .arg(file)
                     .arg(page)
                     .arg(pdf);
    return image;
}

PanelReads decodePanels(const QImage& page, int dpi)
{
    const int split = int(kPanelSplitPoints * dpi / 72.0);
    return {sortedReads(page.copy(0, 0, split, page.height())),
            sortedReads(page.copy(split, 0, page.width() - split, page.height()))};
}

std::vector<QString> pdfPageBarcodes(const QString& pdf, int page, int dpi, RasterMode mode,
                                     QString* error)
{
    const QImage image = rasterisePdfPage(pdf, page, dpi, mode, error);
    if (image.isNull())
        return {};
    std::vector<QString> texts = decodeCode128Texts(image);
    std::sort(texts.begin(), texts.end());
    return texts;
}

}  // namespace testing_support

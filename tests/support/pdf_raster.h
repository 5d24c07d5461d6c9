#pragma once
// A printed PDF file read back as a printer and a scanner would: its pages and their sizes
// (pdfinfo), a page rasterised by poppler (pdftoppm) at a printer's resolution, black and
// white or grey, and the Code 128 barcodes that zbar reads on each panel of a label page.
#include <QImage>
#include <QSizeF>
#include <QString>
#include <vector>

namespace testing_support {

// True when poppler's pdfinfo and pdftoppm are on the PATH.
bool popplerAvailable();

struct PdfInfo {
    int pages = 0;                   // 0 when the file could not be read
    std::vector<QSizeF> pageSizes;   // in points, one per page: the media box as stored
    std::vector<int> rotations;      // /Rotate of each page: 0, 90, 180 or 270
};
// The pages of `pdf` and their sizes. On failure, pages is 0 and `error` (if given) says why.
PdfInfo pdfInfo(const QString& pdf, QString* error = nullptr);

enum class RasterMode {
    Mono,  // `-mono`: every dot black or white, as a thermal label printer prints
    Gray,  // `-gray`: 8-bit grey
};
// Page `page` (counted from 1) of `pdf` rasterised at `dpi`. A null image on failure, with
// `error` (if given) saying why.
QImage rasterisePdfPage(const QString& pdf, int page, int dpi, RasterMode mode,
                        QString* error = nullptr);

// The x in points where a label page's thick rule divides its left and its right panel.
inline constexpr int kPanelSplitPoints = 214;

// The Code 128 texts zbar reads on each panel of a label page image rasterised at `dpi`,
// each panel on its own (split at kPanelSplitPoints), sorted.
struct PanelReads {
    std::vector<QString> left;
    std::vector<QString> right;
};
PanelReads decodePanels(const QImage& page, int dpi);

// The Code 128 texts zbar reads anywhere on page `page` of `pdf` rasterised at `dpi`,
// sorted; empty, with `error` (if given) saying why, when the page cannot be rasterised.
std::vector<QString> pdfPageBarcodes(const QString& pdf, int page, int dpi, RasterMode mode,
                                     QString* error = nullptr);

}  // namespace testing_support

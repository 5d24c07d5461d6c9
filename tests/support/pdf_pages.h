#pragma once
// What a PDF file holds, read with poppler-utils (pdfinfo, pdftoppm) as a printer driver or
// a person would see it: its pages and their sizes, a page as pixels, and the Code 128
// barcodes a scanner reads on it.
#include <QImage>
#include <QSizeF>
#include <QString>
#include <vector>

namespace testing_support {

struct PdfPage {
    QSizeF size;       // the media box in points, as stored (before /Rotate)
    int rotation = 0;  // /Rotate: 0, 90, 180 or 270
    // The page as shown: width and height swapped for a quarter turn.
    QSizeF shownSize() const { return rotation % 180 ? size.transposed() : size; }
};

struct PdfInfo {
    bool ok = false;
    QString error;  // what pdfinfo said when it could not read the file
    std::vector<PdfPage> pages;
};

PdfInfo readPdfInfo(const QString& path);

// How a page is rasterised: a 203 dpi thermal label printer (black and white) or a 300 dpi
// grey scan.
enum class Raster { Mono203, Gray300 };

// Page `page` (from 1) as an image (pdftoppm -r 203 -mono, or -r 300 -gray); a null image
// and the reason in *error when it cannot.
QImage rasterisePdfPage(const QString& path, int page, Raster raster, QString* error = nullptr);

// The Code 128 barcodes read on that page (zbar), in the order zbar reports them.
std::vector<QString> pdfPageBarcodes(const QString& path, int page, Raster raster,
                                     QString* error = nullptr);

}  // namespace testing_support

#pragma once
// The page setup and printer to print with, and its setup string: a small, versioned
// text of our own that restores the page layout and the printer.
#include <QPageLayout>
#include <QString>
#include <memory>

class QPrinter;

namespace plat {

class PageGraphics;

class PrinterSetup {
public:
    // The defaults: a 6 x 4 inch label page (4 x 6 inch paper in landscape, no margins)
    // on the default printer.
    PrinterSetup();

    // "OxtrellPageSetup/1;" followed by key=value pairs separated by ";", each value
    // percent-encoded: the paper size in points (w, h) and its name, the orientation, the
    // margins in points (left, top, right, bottom) and the printer name.
    QString setupString() const;
    // Restores a setup string. False when the text cannot be read (another format or
    // version, a missing or malformed value); the setup then keeps what it held.
    bool setSetupString(const QString& text);

    // The setup applied to `printer` (page layout, printer, output file); and read back
    // from a printer whose dialog was confirmed.
    void applyTo(QPrinter& printer) const;
    void readFrom(const QPrinter& printer);

    QPageLayout pageLayout;
    QString printerName;     // empty: the default printer
    QString outputFileName;  // not empty: print to this PDF file instead of a printer
};

// A page on the printer or PDF file of `setup`, drawn in points from the page's top-left
// corner whatever the printer's resolution; null when the printer or the file cannot be
// opened, with the reason in `error`. No dialog is shown.
std::unique_ptr<PageGraphics> openPrinterPage(const PrinterSetup& setup, QString* error);
// The same on a printer already set up (by a print dialog); takes it over.
std::unique_ptr<PageGraphics> openPrinterPage(std::unique_ptr<QPrinter> printer, QString* error);

}  // namespace plat

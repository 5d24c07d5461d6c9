#pragma once
// The page setup and printer to print with, and its setup string: a small, versioned
// text of our own that restores the page layout and the printer.
//
// A page is drawn into a PDF document of its own. Printed to a file, the document holds
// the page once for each copy chosen; it is written to a new file beside the file's name
// and put in its place only once it is complete and on the disk; printed to a printer, it
// is handed to the CUPS queue, and only a job that the queue accepted counts as printed.
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <memory>

class QPrinter;

namespace plat {

class PageGraphics;

// What a print dialog chose for the job beyond the page. Kept with the setup, so that
// every job printed with it gets the same.
struct JobOptions {
    enum class Sides { OneSided, LongEdge, ShortEdge };
    int copies = 1;
    bool collate = false;
    Sides sides = Sides::OneSided;
    bool grayscale = true;
    // Further options of the print queue chosen in the dialog's properties, as name and
    // value pairs (name, value, name, value, ...).
    QStringList queueOptions;

    bool operator==(const JobOptions&) const = default;
};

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

    // The setup applied to `printer` (page layout, printer, output file, job options); and
    // read back from a printer whose dialog was confirmed.
    void applyTo(QPrinter& printer) const;
    void readFrom(const QPrinter& printer);

    QPageLayout pageLayout;
    QString printerName;     // empty: the default printer
    QString outputFileName;  // not empty: print to this PDF file instead of a printer
    // Whether a page printed to a file may replace a file of that name that is already
    // there. When not, such a page is not printed and the file is kept.
    bool replaceFile = true;
    JobOptions job;
};

// Whether two page sizes are the same paper, within half a point.
bool samePaper(const QPageSize& a, const QPageSize& b);

// Whether `pdf` is a whole PDF document: its header, and at its end the cross-reference
// table that its trailer points to and the end-of-file mark. A document cut short (a full
// disk) is not.
bool isWholePdf(const QByteArray& pdf);

// A page on the printer or PDF file of `setup`, drawn in points from the page's top-left
// corner; null when the printer or the file cannot be opened (a printer that cannot be
// found, is stopped or refuses jobs), with the reason in `error`. No dialog is shown.
// The page is printed by finish() or when it is released; finish() is false, with the
// reason in error(), when the file could not be written whole or the queue did not accept
// the job. Safe to use from any one thread at a time.
std::unique_ptr<PageGraphics> openPrinterPage(const PrinterSetup& setup, QString* error);

}  // namespace plat

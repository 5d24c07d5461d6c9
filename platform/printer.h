#pragma once
// The page setup and printer to print with, and its setup string: a small, versioned
// text of our own that restores the page layout and the printer.
#include <QPageLayout>
#include <QString>

namespace plat {

class PrinterSetup {
public:
    // The defaults: the default printer's page layout.
    PrinterSetup();

    QString setupString() const;
    // Restores a setup string. False when the text cannot be read; the setup then keeps
    // its defaults.
    bool setSetupString(const QString& text);

    QPageLayout pageLayout;
    QString printerName;     // empty: the default printer
    QString outputFileName;  // not empty: print to this PDF file instead of a printer
};

}  // namespace plat

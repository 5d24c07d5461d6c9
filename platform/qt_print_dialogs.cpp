// Qt's page setup and print dialogs, and printing without a dialog.
#include "platform/dialogs.h"
#include "platform/graphics.h"
#include "platform/printer.h"

#include <QApplication>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace plat {

bool QtDialogs::pageSetupDialog(PrinterSetup& setup)
{
    QPrinter printer(QPrinter::HighResolution);
    setup.applyTo(printer);
    QPageSetupDialog dialog(&printer, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    setup.readFrom(printer);
    return true;
}

std::unique_ptr<PageGraphics> QtDialogs::openPrinterDialog(PrinterSetup& setup)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    setup.applyTo(*printer);
    {
        QPrintDialog dialog(printer.get(), QApplication::activeWindow());
        dialog.setMinMax(1, 1);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        if (dialog.exec() != QDialog::Accepted)
            return nullptr;
    }
    setup.readFrom(*printer);
    QString error;
    auto page = openPrinterPage(std::move(printer), &error);
    if (!page)
        dialogs().msgBox(error);
    return page;
}

std::unique_ptr<PageGraphics> QtDialogs::openPrinter(PrinterSetup& setup, QString* error)
{
    QString why;
    auto page = openPrinterPage(setup, &why);
    if (!page) {
        if (error)
            *error = why;
        else
            dialogs().msgBox(why);
    }
    return page;
}

}  // namespace plat

#include "platform/dialogs.h"
#include "platform/graphics.h"
#include "print/label_page.h"
#include "print/print_settings.h"
#include "print/printing_state.h"

#include <QLocale>

namespace print {

void drawTextOnlyPage(plat::Graphics& g, const LabelFields& f, const QDateTime& pressed)
{
    g.setBold(true);
    g.setTextSize(14);
    g.drawString(QStringLiteral("Corvanta Oxtrell"), 50, 50, 0, false);

    g.setBold(false);
    g.setTextSize(12);
    g.drawString(QStringLiteral("U.S. Barcode: ") + f.usStockNum, 50, 90, 0, false);
    g.drawString(QStringLiteral("Whsle Qty/ Canadian Price: ") + f.wq, 50, 115, 0, false);
    g.drawString(QStringLiteral("Destination Code: ") + f.destination, 50, 140, 0, false);
    g.drawString(QStringLiteral("Date Code: ") + f.dc, 50, 165, 0, false);

    g.setTextSize(10);
    const QLocale locale;
    g.drawString(locale.toString(pressed.date(), QLocale::ShortFormat) + QStringLiteral("  ")
                     + locale.toString(pressed.time(), QLocale::ShortFormat),
                 50, 200, 0, false);
}

void printTextOnlyCommand(const LabelFields& fields, const QDateTime& pressed)
{
    // One print at a time, whatever started it.
    if (PrintingState::instance().printing())
        return;
    const Printing printing;
    if (!labelIsPrintable(fields))
        return;
    const std::unique_ptr<plat::PrinterSetup> setup = pageSetupPrologue();
    if (!setup)
        return;
    std::unique_ptr<plat::PageGraphics> page = plat::dialogs().openPrinterDialog(*setup);
    if (page && !page->drawAndSend([&](plat::Graphics& g) { drawTextOnlyPage(g, fields, pressed); }))
        plat::dialogs().msgBox(page->error());
}

}  // namespace print

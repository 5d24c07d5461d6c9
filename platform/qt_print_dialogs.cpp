// Qt's page setup and print dialogs. (Placeholder until printing lands.)
#include "platform/dialogs.h"
#include "platform/graphics.h"
#include "platform/printer.h"

namespace plat {

bool QtDialogs::pageSetupDialog(PrinterSetup&) { return false; }
std::unique_ptr<PageGraphics> QtDialogs::openPrinterDialog(PrinterSetup&) { return nullptr; }
std::unique_ptr<PageGraphics> QtDialogs::openPrinter(PrinterSetup&) { return nullptr; }

}  // namespace plat

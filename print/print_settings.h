#pragma once
// The print settings kept for the run, and the page setup steps of the print commands.
#include "platform/printer.h"

#include <QString>
#include <memory>

namespace Module1 {
// The page setup string confirmed last in this run; empty while none was confirmed.
extern QString gPrintSettings;
// The page setup confirmed in the batch page setup; null until one was.
extern std::shared_ptr<plat::PrinterSetup> g_PageSetup;
// True while the first row of a batch run is handled.
extern bool FirstPrint;
}  // namespace Module1

namespace print {

// "Page Setup...": the dialog on the defaults; a confirmed choice replaces the stored string.
bool SetupPageSetup_Action();
// Run by "Print Label" and "Text Only" before their print dialog: the setup to print with,
// or null when the user cancelled the page setup dialog.
std::unique_ptr<plat::PrinterSetup> pageSetupPrologue();
// Run by "Print Batch": false when the user cancelled its page setup dialog. Starts a
// batch run: the setup that batchPrinterSetup() gives is made anew for it.
bool batchPageSetup();
// The setup that the labels of the batch run print with, the same object for every label
// of the run: g_PageSetup when a batch page setup was confirmed in this run of the program,
// else one restored from gPrintSettings (the program's defaults while that is empty or
// cannot be read). Never null.
std::shared_ptr<plat::PrinterSetup> batchPrinterSetup();

}  // namespace print

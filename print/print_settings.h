#pragma once
// The print settings kept for the run, and the page setup steps of the print commands.
#include "platform/printer.h"

#include <QString>
#include <memory>

namespace Module1 {
// The page setup string confirmed last in this run; empty while none was confirmed.
extern QString gPrintSettings;
// The setup that the labels of the current batch run print with, made by the batch page
// setup from the page setup confirmed last; null until a batch run started.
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
// Run by "Print Batch": the prologue above; false when the user cancelled its page setup
// dialog. Otherwise g_PageSetup holds, for the batch run that starts, a setup of the page
// setup confirmed last in this run of the program, wherever it was confirmed ("Page
// Setup...", a print of the main window, or the page setup dialog of a batch run).
bool batchPageSetup();

}  // namespace print

#include "print/print_settings.h"

#include "platform/dialogs.h"

namespace Module1 {
QString gPrintSettings;
std::shared_ptr<plat::PrinterSetup> g_PageSetup;
bool FirstPrint = false;
}  // namespace Module1

namespace print {

using Module1::gPrintSettings;

bool SetupPageSetup_Action()
{
    // Always opens on the defaults, not on the earlier choice.
    plat::PrinterSetup setup;
    if (plat::dialogs().pageSetupDialog(setup))
        gPrintSettings = setup.setupString();
    return true;
}

std::unique_ptr<plat::PrinterSetup> pageSetupPrologue()
{
    auto setup = std::make_unique<plat::PrinterSetup>();
    // A stored string that cannot be read counts as none: the dialog is shown again.
    if (!gPrintSettings.isEmpty() && setup->setSetupString(gPrintSettings))
        return setup;
    if (!plat::dialogs().pageSetupDialog(*setup))
        return nullptr;
    gPrintSettings = setup->setupString();
    return setup;
}

bool batchPageSetup()
{
    // The same steps as the main window's prints, and a setup made anew for every run: the
    // run prints on the page setup confirmed last, also when "Page Setup..." confirmed it
    // after an earlier batch run.
    std::unique_ptr<plat::PrinterSetup> setup = pageSetupPrologue();
    if (!setup)
        return false;
    Module1::g_PageSetup = std::move(setup);
    return true;
}

}  // namespace print

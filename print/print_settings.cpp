#include "print/print_settings.h"

#include "platform/dialogs.h"

namespace Module1 {
QString gPrintSettings;
std::shared_ptr<plat::PrinterSetup> g_PageSetup;
bool FirstPrint = false;
}  // namespace Module1

namespace print {

using Module1::gPrintSettings;

namespace {
// The setup restored from gPrintSettings for a batch run without a batch page setup of its
// own, and the string it was restored from.
std::shared_ptr<plat::PrinterSetup> g_restoredSetup;
QString g_restoredFrom;

bool readable(const QString& setupString)
{
    plat::PrinterSetup probe;
    return probe.setSetupString(setupString);
}
}  // namespace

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
    g_restoredSetup.reset();
    g_restoredFrom.clear();
    auto setup = std::make_shared<plat::PrinterSetup>();
    if (gPrintSettings.isEmpty() || !readable(gPrintSettings)) {
        if (!plat::dialogs().pageSetupDialog(*setup))
            return false;
        gPrintSettings = setup->setupString();
        Module1::g_PageSetup = setup;
    }
    return true;
}

std::shared_ptr<plat::PrinterSetup> batchPrinterSetup()
{
    if (Module1::g_PageSetup)
        return Module1::g_PageSetup;
    if (!g_restoredSetup || g_restoredFrom != gPrintSettings) {
        g_restoredSetup = std::make_shared<plat::PrinterSetup>();
        if (!gPrintSettings.isEmpty())
            g_restoredSetup->setSetupString(gPrintSettings);
        g_restoredFrom = gPrintSettings;
    }
    return g_restoredSetup;
}

}  // namespace print

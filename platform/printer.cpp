#include "platform/printer.h"

namespace plat {

PrinterSetup::PrinterSetup() = default;
QString PrinterSetup::setupString() const { return {}; }
bool PrinterSetup::setSetupString(const QString&) { return false; }

}  // namespace plat

#include "app/ox_application.h"

#include "platform/dialogs.h"

#include <exception>

OxApplication::OxApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool OxApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportCurrentException();
        return false;
    }
}

void OxApplication::reportCurrentException() noexcept
{
    QString what;
    try {
        throw;
    } catch (const std::exception& e) {
        what = QString::fromLocal8Bit(e.what());
    } catch (...) {
        what = QStringLiteral("An exception of an unknown kind.");
    }
    // The report itself must not throw out of the event loop.
    try {
        plat::dialogs().reportException(what);
    } catch (...) {
    }
}

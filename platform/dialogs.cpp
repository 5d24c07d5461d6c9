#include "platform/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace plat {

Dialogs::~Dialogs() = default;

namespace {
Dialogs* g_installed = nullptr;
}

Dialogs& dialogs()
{
    if (g_installed)
        return *g_installed;
    static QtDialogs qt;
    return qt;
}

void setDialogs(Dialogs* d) { g_installed = d; }

void QtDialogs::msgBox(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void QtDialogs::messageDialog(int icon, const QString& message)
{
    QMessageBox::Icon qtIcon = QMessageBox::Information;
    switch (icon) {
    case 1: qtIcon = QMessageBox::Warning; break;
    case 2: qtIcon = QMessageBox::Critical; break;
    case 3: qtIcon = QMessageBox::Question; break;
    default: break;
    }
    QMessageBox box(qtIcon, QString(), message, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

std::optional<QString> QtDialogs::openFile(const QString& filter, const QString& firstFolder,
                                           const QString& title)
{
    const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(), title,
                                                      firstFolder, filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

void QtDialogs::reportException(const QString& what)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Unhandled exception"),
                    QStringLiteral("An unexpected error occurred:\n%1\n\nThe program goes on; "
                                   "check the last command's result.")
                        .arg(what),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

}  // namespace plat

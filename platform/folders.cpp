#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace plat {

namespace {
QString g_documents;
QString g_desktop;
}  // namespace

QString documentsFolder()
{
    if (!g_documents.isEmpty())
        return g_documents;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString desktopFolder()
{
    if (!g_desktop.isEmpty())
        return g_desktop;
    // "Desktop" at the root of the first volume where there is one, else the user's
    // Desktop folder, else the home folder.
    const QString rootDesktop = QDir::rootPath() + QStringLiteral("Desktop");
    if (QDir(rootDesktop).exists())
        return rootDesktop;
    const QString userDesktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!userDesktop.isEmpty() && QDir(userDesktop).exists())
        return userDesktop;
    return QDir::homePath();
}

void setDocumentsFolder(const QString& path) { g_documents = path; }
void setDesktopFolder(const QString& path) { g_desktop = path; }

std::optional<QByteArray> readWholeFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

}  // namespace plat

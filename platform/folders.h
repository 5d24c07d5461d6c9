#pragma once
// The user's folders. Tests point them at temporary folders.
#include <QString>

namespace plat {

// The user's Documents folder (it may not exist yet).
QString documentsFolder();
// The first folder of the CSV open dialog.
QString desktopFolder();
// Overrides for tests; an empty text restores the system's folder.
void setDocumentsFolder(const QString& path);
void setDesktopFolder(const QString& path);

}  // namespace plat

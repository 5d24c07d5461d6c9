#pragma once
// The user's folders. Tests point them at temporary folders.
#include <QByteArray>
#include <QString>
#include <optional>

namespace plat {

// The user's Documents folder (it may not exist yet).
QString documentsFolder();
// The first folder of the CSV open dialog.
QString desktopFolder();
// Overrides for tests; an empty text restores the system's folder.
void setDocumentsFolder(const QString& path);
void setDesktopFolder(const QString& path);

// The whole content of the regular file at `path`. None when there is no such file, when
// it is no regular file (a folder, a device, a named pipe: reading one could wait for a
// writer or never end), when it cannot be opened, or when reading fails part way (a part
// of a file is never given for the whole).
std::optional<QByteArray> readWholeFile(const QString& path);

}  // namespace plat

#pragma once
// Reading a file that the user chose or that the program keeps, whole.
#include <QByteArray>
#include <QString>
#include <optional>

namespace plat {

// The whole content of the regular file at `path`. None when there is no such file, when
// it is no regular file (a folder, a device, a named pipe: reading one could wait for a
// writer or never end), when it cannot be opened, or when reading fails part way (a part
// of a file is never given for the whole).
std::optional<QByteArray> readWholeFile(const QString& path);

}  // namespace plat

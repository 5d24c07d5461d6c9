#pragma once
// The text of a file that a person may have written with any editor: the CSV files of the
// batch and the vendor data file are read alike. QtCore only.
#include <QByteArray>
#include <QString>

namespace plat {

// The text of a file's bytes: UTF-16 or UTF-32 when a byte order mark says so (a surrogate
// that is not half of a pair read as U+FFFD, the replacement character); else UTF-8
// (a byte order mark is dropped), read sequence by sequence: each valid sequence gives its
// character, and each byte that is not part of one (a Latin-1 letter, a sequence cut short,
// at the end or not) gives one character, its Latin-1 one. So nothing is lost and nothing
// fails, and a stray byte does not change how the rest of the file reads.
QString decodeTextFile(const QByteArray& bytes);

}  // namespace plat

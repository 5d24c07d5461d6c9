#pragma once
// Text and number operations the label rules are written in. Characters are counted as
// characters (UTF-16 code units of QString; the label texts hold no surrogate pairs that
// matter to the rules), positions count from 1 as in Mid.
#include <QString>
#include <QStringList>

namespace plat::text {

qsizetype Len(const QString& s);
QString Left(const QString& s, qsizetype n);
QString Right(const QString& s, qsizetype n);
QString Mid(const QString& s, qsizetype start, qsizetype n);
double Val(const QString& s);
QString Str(qint64 n);
QString Str(double d);
bool IsNumeric(const QString& s);
QString Uppercase(const QString& s);
QString Trim(const QString& s);
QStringList Split(const QString& s, const QString& separator);
qsizetype CountFields(const QString& s, const QString& separator);
// Truncation toward zero (9999.7 -> 9999, -0.5 -> 0); out-of-range and NaN clamp.
qint64 Trunc(double d);

}  // namespace plat::text

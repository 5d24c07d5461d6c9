#pragma once
// The programs the tests run (poppler's pdfinfo, pdftoppm and pdftotext). The test command
// installs them (scripts/packages.txt); a test that finds one missing says which, and in
// which Debian package it comes, instead of failing without a reason.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testing_support {

// Empty when every one of `programs` is on the PATH; else which is not and its package:
// "pdftoppm is not installed (Debian package poppler-utils)".
QString missingTools(const QStringList& programs);

// Runs `program` to its end (at most `seconds`): true, with its standard output in `out`
// (if given), when it ran and exited with 0; else false with the reason in `error` (if
// given): not installed, did not end, or its exit code and standard error.
bool runTool(const QString& program, const QStringList& args, QByteArray* out, QString* error,
             int seconds = 120);

}  // namespace testing_support

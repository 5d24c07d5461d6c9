#include "tests/support/tools.h"

#include <QProcess>
#include <QStandardPaths>

namespace testing_support {

QString missingTools(const QStringList& programs)
{
    for (const QString& program : programs) {
        if (QStandardPaths::findExecutable(program).isEmpty()) {
            // Poppler's tools are all named pdf...; they are the only ones the tests run.
            const bool poppler = program.startsWith(QLatin1String("pdf"));
            return program + QStringLiteral(" is not installed")
                   + (poppler ? QStringLiteral(" (Debian package poppler-utils)") : QString());
        }
    }
    return {};
}

bool runTool(const QString& program, const QStringList& args, QByteArray* out, QString* error,
             int seconds)
{
    const QString command = program + QLatin1Char(' ') + args.join(QLatin1Char(' '));
    const QString missing = missingTools({program});
    if (!missing.isEmpty()) {
        if (error)
            *error = missing + QStringLiteral(": cannot run ") + command;
        return false;
    }
    QProcess p;
    p.start(program, args);
    const bool finished = p.waitForFinished(seconds * 1000);
    if (!finished || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error) {
            *error = QStringLiteral("%1 failed (%2): %3")
                         .arg(command,
                              finished ? QStringLiteral("exit code %1").arg(p.exitCode())
                                       : p.errorString(),
                              QString::fromLocal8Bit(p.readAllStandardError()));
        }
        if (!finished)
            p.kill();
        return false;
    }
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

}  // namespace testing_support

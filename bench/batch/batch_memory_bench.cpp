// Resident memory of the program with the batch window open and 10,000 or 100,000 rows
// loaded. Each count runs in a fresh process so that one does not inherit the other's heap.
#include "bench/batch/bench_support.h"

#include "batch/batch_print.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>

using namespace bench_support;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc < 2) {
        std::printf("%-36s %12s %12s %14s\n", "batch window, resident memory", "empty MiB",
                    "loaded MiB", "bytes per row");
        std::fflush(stdout);
        for (const char* rows : {"10000", "100000"}) {
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedChannels);
            p.start(QString::fromLocal8Bit(argv[0]), {QString::fromLatin1(rows)});
            p.waitForFinished(-1);
        }
        return 0;
    }
    const int rows = std::atoi(argv[1]);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    AnsweringDialogs dialogs;
    dialogs.fileToOpen = dir.filePath(QStringLiteral("rows.csv"));
    writeCsv(dialogs.fileToOpen, rows, 0);
    batch::BatchPrint* w = batch::BatchPrint::open({});
    app.processEvents();
    const double empty = residentMiB();
    w->ReadCSV1_Action();
    w->CalculateBatch_Action();
    app.processEvents();
    const double loaded = residentMiB();
    const int listed = w->list().listCount();
    std::printf("%-36s %12.1f %12.1f %14.0f\n",
                qPrintable(QStringLiteral("%L1 rows loaded and calculated").arg(listed)),
                empty, loaded, (loaded - empty) * 1024 * 1024 / listed);
    return 0;
}

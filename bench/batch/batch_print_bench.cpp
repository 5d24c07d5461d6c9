// "Print Batch" of correct rows to PDF files, one print job (one file) per label, printed
// one after another on the window's thread (serial) and on worker threads (parallel), side
// by side: labels per second, the ratio parallel / serial, and the peak resident memory of
// each (read as the run ends, before the benchmark counts the files). Every run is a
// process of its own, so that each peak is its own.
//
//   batch_print_bench [counts...]        (default: 1000 10000)
#include "bench/batch/bench_support.h"

#include "batch/batch_print.h"
#include "batch/label_workers.h"
#include "platform/printer.h"
#include "print/print_settings.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <map>

using namespace bench_support;

namespace {

const char* kRunFlag = "--run";

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    const QList<QByteArray> parts = f.readAll().split(' ');
    return QString::fromLatin1(parts.mid(0, 3).join(' '));
}

// One run: prints "seconds files peakMiB allPrinted" on one line.
int runOnce(int argc, char** argv, bool parallel, int rows)
{
    QApplication app(argc, argv);
    AnsweringDialogs dialogs;
    dialogs.openPage = [](plat::PrinterSetup& setup) {
        QString error;
        auto page = plat::openPrinterPage(setup, &error);
        if (!page)
            std::fprintf(stderr, "%s\n", qPrintable(error));
        return page;
    };
    QTemporaryDir dir;
    dialogs.fileToOpen = dir.filePath(QStringLiteral("rows.csv"));
    writeCsv(dialogs.fileToOpen, rows, 0);
    const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
    dialogs.onPageSetup = [pdf](plat::PrinterSetup& setup) { setup.outputFileName = pdf; };
    batch::BatchPrint* w = batch::BatchPrint::open({});
    w->setFileRunMode(parallel ? batch::BatchPrint::FileRunMode::Parallel
                               : batch::BatchPrint::FileRunMode::Serial);
    w->ReadCSV1_Action();
    w->CalculateBatch_Action();
    dialogs.messages.clear();
    QElapsedTimer t;
    t.start();
    w->PrintBatch_Action();
    const double s = t.nsecsElapsed() / 1e9;
    // The program's own peak, read before the benchmark does anything more: listing a
    // folder of tens of thousands of files raises the peak by tens of MiB.
    const double peakMiB = peakResidentMiB();
    const qsizetype files =
        QDir(dir.path()).entryList({QStringLiteral("labels*.pdf")}, QDir::Files).size();
    const bool allPrinted = dialogs.messages.size() == 1
                            && dialogs.messages[0].startsWith(QStringLiteral("%1 labels were printed").arg(rows))
                            && !dialogs.messages[0].contains(QStringLiteral("not printed"));
    std::printf("%.4f %lld %.1f %d\n", s, qint64(files), peakMiB, allPrinted ? 1 : 0);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}

struct Figures {
    double seconds = 0;
    qint64 files = 0;
    double peakMiB = 0;
    bool allPrinted = false;
};

Figures runChild(const QString& program, bool parallel, int rows)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, {QString::fromLatin1(kRunFlag),
                      parallel ? QStringLiteral("parallel") : QStringLiteral("serial"),
                      QString::number(rows)});
    p.waitForFinished(-1);
    const QList<QByteArray> parts = p.readAllStandardOutput().trimmed().split(' ');
    Figures f;
    if (p.exitCode() != 0 || parts.size() != 4) {
        std::fprintf(stderr, "the %s run of %d labels failed\n", parallel ? "parallel" : "serial", rows);
        return f;
    }
    f.seconds = parts[0].toDouble();
    f.files = parts[1].toLongLong();
    f.peakMiB = parts[2].toDouble();
    f.allPrinted = parts[3] == "1";
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && std::strcmp(argv[1], kRunFlag) == 0)
        return runOnce(argc, argv, std::strcmp(argv[2], "parallel") == 0, std::atoi(argv[3]));

    std::vector<int> counts{1000, 10000};
    if (argc > 1) {
        counts.clear();
        for (int i = 1; i < argc; ++i)
            counts.push_back(std::atoi(argv[i]));
    }
    QCoreApplication app(argc, argv);
    const QString program = QCoreApplication::applicationFilePath();
    std::printf("Print Batch to PDF files: %d cores, %d worker threads; load average %s\n",
                QThread::idealThreadCount(), batch::workerThreadCount(),
                qPrintable(loadAverage()));
    std::printf("%-8s %-9s %9s %14s %14s %8s\n", "labels", "mode", "seconds", "labels/second",
                "peak RSS MiB", "ratio");
    std::fflush(stdout);
    for (int rows : counts) {
        std::map<bool, Figures> by;
        for (const bool parallel : {false, true}) {
            const Figures f = runChild(program, parallel, rows);
            by[parallel] = f;
            const double rate = f.seconds > 0 ? rows / f.seconds : 0;
            const double ratio = parallel && by[false].seconds > 0 && f.seconds > 0
                                     ? by[false].seconds / f.seconds
                                     : 0;
            std::printf("%-8d %-9s %9.2f %14.0f %14.1f %8s   (%lld files%s)\n", rows,
                        parallel ? "parallel" : "serial", f.seconds, rate, f.peakMiB,
                        parallel ? qPrintable(QString::number(ratio, 'f', 2)) : "",
                        f.files, f.allPrinted ? "" : ", NOT ALL PRINTED");
            std::fflush(stdout);
        }
    }
    std::printf("load average after: %s\n", qPrintable(loadAverage()));
    return 0;
}

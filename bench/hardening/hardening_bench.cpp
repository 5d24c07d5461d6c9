// Resource bounds of a big batch: resident memory with 100,000 and 1,000,000 rows loaded
// through "Read CSV" (and after "Calculate"), the time each takes, the time of one repaint
// of the window with the rows loaded, and the time from "Done" until the window and its
// rows are gone. The import and the calculation run on the window's thread: their times are
// how long the window does not answer, a click on its close box included.
//
// Each count runs in a fresh process so that one does not inherit the other's heap.
// Usage: hardening_bench [rows...]   (default 100000 1000000)
#include "bench/batch/bench_support.h"

#include "batch/batch_print.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include "batch/batch_list_view.h"

using namespace bench_support;

namespace {

double msSince(QElapsedTimer& t)
{
    const double ms = t.nsecsElapsed() / 1e6;
    t.restart();
    return ms;
}

int measure(int argc, char** argv, int rows)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    AnsweringDialogs dialogs;
    dialogs.fileToOpen = dir.filePath(QStringLiteral("rows.csv"));
    writeCsv(dialogs.fileToOpen, rows, 0);
    const double fileMiB = QFileInfo(dialogs.fileToOpen).size() / 1048576.0;

    QPointer<batch::BatchPrint> w = batch::BatchPrint::open({});
    app.processEvents();
    const double empty = residentMiB();

    QElapsedTimer t;
    t.start();
    w->ReadCSV1_Action();
    const double importMs = msSince(t);
    app.processEvents();
    const double firstPaintMs = msSince(t);
    const double loaded = residentMiB();
    const double peakImport = peakResidentMiB();

    t.restart();
    w->CalculateBatch_Action();
    const double calcMs = msSince(t);
    const double calculated = residentMiB();

    w->Listbox2->viewport()->repaint();
    const double repaintMs = msSince(t);

    // "Done": the window closes and is deleted with its rows.
    w->DoneBatch->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const double closeMs = msSince(t);
    const bool gone = w.isNull();
    app.processEvents();
    const double afterClose = residentMiB();

    const int listed = rows;
    std::printf("%9d %7.0f %9.0f %9.0f %8.1f %8.1f %9.1f %9.0f %9.0f %9.0f %9.0f %9.0f %7.0f %s\n",
                listed, fileMiB, importMs, calcMs, firstPaintMs, repaintMs, closeMs, empty,
                loaded, calculated, peakImport, afterClose,
                (calculated - empty) * 1048576.0 / listed, gone ? "" : "(window not deleted!)");
    return gone ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 3 && std::strcmp(argv[1], "--one") == 0)
        return measure(argc, argv, std::atoi(argv[2]));

    QStringList counts;
    for (int i = 1; i < argc; ++i)
        counts << QString::fromLocal8Bit(argv[i]);
    if (counts.isEmpty())
        counts = {QStringLiteral("100000"), QStringLiteral("1000000")};
    std::printf("Batch window with a CSV file of N rows: times in ms, resident memory in MiB\n");
    std::printf("%9s %7s %9s %9s %8s %8s %9s %9s %9s %9s %9s %9s %7s\n", "rows", "file", "import",
                "calc", "paint", "repaint", "close", "empty", "loaded", "calc'd", "peak",
                "closed", "B/row");
    std::fflush(stdout);
    int failures = 0;
    for (const QString& rows : counts) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QString::fromLocal8Bit(argv[0]), {QStringLiteral("--one"), rows});
        p.waitForFinished(-1);
        failures += p.exitCode() != 0;
    }
    return failures;
}

// "Read CSV" and "Calculate" in the batch window over files of 10,000 and 100,000 rows.
#include "bench/batch/bench_support.h"

#include "batch/batch_print.h"

#include <QApplication>
#include <QTemporaryDir>

using namespace bench_support;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    AnsweringDialogs dialogs;
    batch::BatchPrint* w = batch::BatchPrint::open({});
    QCoreApplication::processEvents();
    const int runs = 5;

    std::printf("%-44s %10s %12s\n", "batch window", "ms (best)", "us per row");
    struct Import { const char* what; int rows; int blankEvery; };
    const Import imports[] = {
        {"Read CSV, 10,000 rows, 10% blank", 10000, 10},
        {"Read CSV, 100,000 rows, 10% blank", 100000, 10},
        {"Read CSV, 100,000 rows, none blank", 100000, 0},
        {"Read CSV, 100,000 rows, 50% blank", 100000, 2},
    };
    for (const Import& imp : imports) {
        dialogs.fileToOpen = dir.filePath(QStringLiteral("rows-%1-%2.csv").arg(imp.rows).arg(imp.blankEvery));
        writeCsv(dialogs.fileToOpen, imp.rows, imp.blankEvery);
        const double ms = bestMs(runs, [&] { w->ClearData1_Action(); }, [&] {
            w->ReadCSV1_Action();
            QCoreApplication::processEvents();  // the list shown with its new rows
        });
        std::printf("%-44s %10.1f %12.3f   (%d rows listed)\n", imp.what, ms, ms * 1000 / imp.rows,
                    w->list().listCount());
    }
    for (int rows : {10000, 100000}) {
        dialogs.fileToOpen = dir.filePath(QStringLiteral("calc-%1.csv").arg(rows));
        writeCsv(dialogs.fileToOpen, rows, 0);
        w->ReadCSV1_Action();
        const double ms = bestMs(runs, {}, [&] {
            w->CalculateBatch_Action();
            QCoreApplication::processEvents();
        });
        int ok = 0;
        for (int r = 0; r < w->list().listCount(); ++r)
            ok += w->list().cell(r, 11) == QLatin1String("OK");
        std::printf("%-44s %10.1f %12.3f   (%d rows OK)\n",
                    qPrintable(QStringLiteral("Calculate, %L1 rows").arg(rows)), ms,
                    ms * 1000 / rows, ok);
    }
    w->close();
    return 0;
}

// "Print Batch" of correct rows to PDF files, one print job (one file) per label.
#include "bench/batch/bench_support.h"

#include "batch/batch_print.h"
#include "platform/printer.h"
#include "print/print_settings.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

using namespace bench_support;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<int> counts{1000, 10000};
    if (argc > 1) {
        counts.clear();
        for (int i = 1; i < argc; ++i)
            counts.push_back(std::atoi(argv[i]));
    }
    AnsweringDialogs dialogs;
    dialogs.openPage = [](plat::PrinterSetup& setup) {
        QString error;
        auto page = plat::openPrinterPage(setup, &error);
        if (!page)
            std::fprintf(stderr, "%s\n", qPrintable(error));
        return page;
    };
    std::printf("%-36s %10s %14s %12s\n", "Print Batch to PDF files", "seconds", "labels/second",
                "KiB per file");
    for (int rows : counts) {
        QTemporaryDir dir;
        dialogs.fileToOpen = dir.filePath(QStringLiteral("rows.csv"));
        writeCsv(dialogs.fileToOpen, rows, 0);
        const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
        dialogs.onPageSetup = [pdf](plat::PrinterSetup& setup) { setup.outputFileName = pdf; };
        Module1::gPrintSettings.clear();  // each count asks for its own page setup
        Module1::g_PageSetup.reset();
        batch::BatchPrint* w = batch::BatchPrint::open({});
        w->ReadCSV1_Action();
        w->CalculateBatch_Action();
        dialogs.messages.clear();
        QElapsedTimer t;
        t.start();
        w->PrintBatch_Action();
        const double s = t.nsecsElapsed() / 1e9;
        const QFileInfoList files =
            QDir(dir.path()).entryInfoList({QStringLiteral("labels*.pdf")}, QDir::Files);
        qint64 bytes = 0;
        for (const QFileInfo& f : files)
            bytes += f.size();
        std::printf("%-36s %10.2f %14.0f %12.1f   (%lld files%s)\n",
                    qPrintable(QStringLiteral("%L1 rows").arg(rows)), s, rows / s,
                    files.isEmpty() ? 0.0 : bytes / 1024.0 / files.size(), qint64(files.size()),
                    dialogs.messages.empty() ? "" : ", with a message of rows not printed");
        std::fflush(stdout);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return 0;
}

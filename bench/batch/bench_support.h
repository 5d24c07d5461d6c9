#pragma once
// What the batch benchmarks share: a dialog stand-in that answers without a person, CSV
// files made on the spot, the clock and the process's resident memory.
#include "platform/dialogs.h"
#include "platform/graphics.h"
#include "platform/printer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace bench_support {

class AnsweringDialogs : public plat::Dialogs {
public:
    AnsweringDialogs() { plat::setDialogs(this); }
    ~AnsweringDialogs() override { plat::setDialogs(nullptr); }

    QString fileToOpen;
    std::vector<QString> messages;
    std::function<void(plat::PrinterSetup&)> onPageSetup;
    std::function<std::unique_ptr<plat::PageGraphics>(plat::PrinterSetup&)> openPage;

    void msgBox(const QString& text) override { messages.push_back(text); }
    void messageDialog(int, const QString& message) override { messages.push_back(message); }
    std::optional<QString> openFile(const QString&, const QString&, const QString&) override
    {
        return fileToOpen;
    }
    bool pageSetupDialog(plat::PrinterSetup& setup) override
    {
        if (onPageSetup)
            onPageSetup(setup);
        return true;
    }
    std::unique_ptr<plat::PageGraphics> openPrinterDialog(plat::PrinterSetup& setup,
                                                          QString* = nullptr) override
    {
        return openPage ? openPage(setup) : nullptr;
    }
    std::unique_ptr<plat::PageGraphics> openPrinter(plat::PrinterSetup& setup, QString* = nullptr) override
    {
        return openPage ? openPage(setup) : nullptr;
    }
    void reportException(const QString& what) override { messages.push_back(what); }
};

// A CSV file of `rows` label rows after a header line; every `blankEvery`-th row is blank
// (0: none). The rows pass the batch rules.
inline void writeCsv(const QString& path, int rows, int blankEvery)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    QByteArray out = "US SKU,SAP Mat #,Whsle Qty,Partial Qty,Vendor ID,PO #,Made In,Date,"
                     "Prod Loc,Rec Loc,Description\n";
    static const char* recLocs[] = {"TARNEL 1008", "PELLARY 1009", "SKENDALE 1065",
                                    "VESSMOOR 1020"};
    for (int i = 0; i < rows; ++i) {
        if (blankEvery > 0 && i % blankEvery == blankEvery - 1) {
            out += ",,,,,,,,,,\n";
            continue;
        }
        out += QByteArray::number(100 + i % 900) + "EGC" + QByteArray::number(1000 + i % 9000) +
               "," + QByteArray::number(100000 + i) + "," + QByteArray::number(1 + i % 9999) +
               ",0,V" + QByteArray::number(i % 50) + ",PO" + QByteArray::number(5550000 + i) +
               ",USA," + QByteArray::number(1 + i % 12) + "/" + QByteArray::number(1 + i % 28) +
               "/20" + QByteArray::number(10 + i % 20) + "," + QByteArray::number(i % 7) + "," +
               recLocs[i % 4] + ",Widget number " + QByteArray::number(i) + "\n";
    }
    f.write(out);
}

// The shortest of `runs` timings of `fn`, in milliseconds.
inline double bestMs(int runs, const std::function<void()>& before, const std::function<void()>& fn)
{
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        if (before)
            before();
        QElapsedTimer t;
        t.start();
        fn();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

// A memory figure of this process from /proc/self/status ("VmRSS:", "VmHWM:") in MiB.
inline double processStatusMiB(const QByteArray& field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// Resident memory of this process in MiB.
inline double residentMiB() { return processStatusMiB("VmRSS:"); }
// The process's peak resident memory so far, in MiB.
inline double peakResidentMiB() { return processStatusMiB("VmHWM:"); }

}  // namespace bench_support

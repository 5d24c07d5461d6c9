#pragma once
// A label as "Calculate" leaves it, with the label data of the sample product; and the
// main window's two print commands on it.
#include "print/label_page.h"

#include <QDateTime>
#include <functional>

namespace testing_support {

inline print::LabelFields sampleLabel()
{
    print::LabelFields f;
    f.status = QStringLiteral("Status: OK!");
    f.sapMatNum = QStringLiteral("10203040");
    f.description = QStringLiteral("Garden hose 25 ft");
    f.qty = QStringLiteral("40");
    f.partialQty = QStringLiteral("12");
    f.destination = QStringLiteral("1008");
    f.dc = QStringLiteral("VD6005");
    f.vendorId = QStringLiteral("77123");
    f.poNumber = QStringLiteral("4500012345");
    f.madeIn = QStringLiteral("USA");
    f.usStockNum = QStringLiteral("0399EGC1255");
    f.usSku = QStringLiteral("399EGC1255");
    f.wq = QStringLiteral("Q0040C");
    return f;
}

// "Print Label" or "Text Only" on the sample label, as the main window runs it.
struct PrintCommand {
    const char* name;
    std::function<void()> run;
    bool barcodes;  // the page carries the label's barcodes
};
inline const PrintCommand kPrintCommands[] = {
    {"Print Label", [] { print::printLabelCommand(sampleLabel()); }, true},
    {"Text Only",
     [] { print::printTextOnlyCommand(sampleLabel(), QDateTime(QDate(2024, 6, 1), QTime(9, 30))); },
     false},
};

}  // namespace testing_support

#pragma once
// The label page of "Print Label" and the text-only print-out of "Text Only".
#include <QDateTime>
#include <QString>

namespace plat { class Graphics; }

namespace print {

// The main window's texts as they stand when a print command starts.
struct LabelFields {
    QString status;       // ErrMess
    QString sapMatNum;
    QString description;
    QString qty;
    QString partialQty;
    QString destination;
    QString dc;
    QString vendorId;
    QString poNumber;
    QString madeIn;
    QString usStockNum;
    QString usSku;
    QString wq;
};

// "Print Label": status test, page setup prologue, print dialog, the page.
void printLabelCommand(const LabelFields& fields);
// "Text Only": status test, page setup prologue, print dialog, the lines; `pressed` is the
// date and time of the button press.
void printTextOnlyCommand(const LabelFields& fields, const QDateTime& pressed);

}  // namespace print

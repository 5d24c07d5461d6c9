#pragma once
// The pieces of "Print Batch" that do not need the window: where each label of a run goes,
// and the message that names the rows that were not printed.
#include "platform/printer.h"

#include <QString>

#include <memory>
#include <vector>

namespace plat { class PageGraphics; }

namespace batch {

// Where the labels of one batch run go. Every label of the run prints with the same setup;
// the first label's print dialog may choose another printer or a file, and the later labels
// follow that choice. When the labels go to a file, each label after the first gets a
// numbered file beside it ("labels.pdf", "labels-2.pdf", ...), so that none overwrites
// another.
class BatchRunTarget {
public:
    explicit BatchRunTarget(plat::PrinterSetup setup) : setup_(std::move(setup)) {}

    // The page of the next label: through the print dialog, or straight to the printer.
    // Null when the dialog was cancelled or the printer or file could not be opened.
    // Without the dialog, why the page could not be opened goes to `error`.
    std::unique_ptr<plat::PageGraphics> openPage(bool withDialog, QString* error);

    const plat::PrinterSetup& setup() const { return setup_; }
    int pagesOpened() const { return pagesOpened_; }

    // "dir/name.pdf" with the number n: "dir/name-n.pdf".
    static QString numberedFileName(const QString& fileName, int n);

private:
    plat::PrinterSetup setup_;
    int pagesOpened_ = 0;
};

// A row that "Print Batch" did not print, and why.
struct NotPrintedRow {
    int row = 0;      // counted from 0
    QString usSku;
    QString reason;
};

// The one message shown after a run that left rows unprinted.
QString notPrintedMessage(const std::vector<NotPrintedRow>& rows);

}  // namespace batch

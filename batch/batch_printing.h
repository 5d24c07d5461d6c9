#pragma once
// The pieces of "Print Batch" that do not need the window: where each label of a run goes,
// one row's label job, and the message after a run.
#include "batch/batch_row.h"
#include "platform/printer.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace plat { class PageGraphics; }

namespace batch {

struct BatchLabelFields;

// Where the labels of one batch run go. Every label of the run prints with the same setup,
// job options (copies, sides, queue options) included; the first printed label's print
// dialog may choose another printer or a file and other options, and the later labels
// follow that choice. When the labels go to a file, each label after the first gets a
// numbered file beside it ("labels.pdf", "labels-2.pdf", ...): a number whose file is
// already there is skipped, and a numbered file is never replaced.
class BatchRunTarget {
public:
    explicit BatchRunTarget(plat::PrinterSetup setup) : setup_(std::move(setup)) {}

    // Starts the label of the next row to print. A label without the dialog gets its setup
    // now (its numbered file when the run goes to files), whether or not it then prints, so
    // that the names of the files never depend on how the labels before it went.
    void beginRow(bool withDialog);
    // The page of the row's label: through the print dialog, or straight to the row's
    // printer or file. Null when the dialog was cancelled (`error` left empty) or when the
    // page could not be opened (the reason in `error`).
    std::unique_ptr<plat::PageGraphics> openPage(bool withDialog, QString* error);
    // The file the row's label goes to; empty when it goes to a printer.
    QString rowFile() const;

    // The setup of the next label printed without the dialog: the run's setup, with the
    // next free numbered file name when the run goes to files.
    plat::PrinterSetup nextJob();

    const plat::PrinterSetup& setup() const { return setup_; }
    bool toFiles() const { return !setup_.outputFileName.isEmpty(); }
    bool dialogShown() const { return dialogShown_; }
    // Numbered names passed over because a file of that name was already there.
    int numbersSkipped() const { return skipped_; }

    // "dir/name.pdf" with the number n: "dir/name-n.pdf".
    static QString numberedFileName(const QString& fileName, int n);

private:
    plat::PrinterSetup setup_;
    plat::PrinterSetup rowJob_;
    bool rowWithDialog_ = false;
    bool dialogShown_ = false;
    int nextNumber_ = 2;
    int skipped_ = 0;
};

// How one label job ended.
struct JobOutcome {
    bool printed = false;
    QString reason;  // why it was not printed
    // The reason is the printer's or the file's (it could not be opened, or did not take
    // the page), not the row's.
    bool ofDestination = false;

    static JobOutcome done() { return {true, {}, false}; }
    static JobOutcome failed(QString why, bool ofDestination = false)
    {
        return {false, std::move(why), ofDestination};
    }
};

// Opens the page of one label: null with the reason in `error`, or with `error` left empty
// when the user cancelled the print dialog.
using PageOpener = std::function<std::unique_ptr<plat::PageGraphics>(QString* error)>;

// The label job of `fields`: both barcodes, then the page from `open`, drawn and sent.
JobOutcome printLabel(const BatchLabelFields& fields, const PageOpener& open);

// One row's whole job: the fresh calculation of its cells with `currentYear`, then
// `printItem` with the label's texts. Reads nothing but its arguments, so it runs on any
// thread when `printItem` does; an exception is the row's failure.
JobOutcome printRow(const BatchRow& row, int currentYear,
                    const std::function<JobOutcome(const BatchLabelFields&)>& printItem);

// A row that "Print Batch" did not print, and why.
struct NotPrintedRow {
    int row = 0;      // counted from 0
    QString usSku;
    QString reason;
    bool ofDestination = false;  // as in JobOutcome
};

// The message that names the rows a run left unprinted, in row order. A printer's or a
// file's reason that hit several rows is given once, with the rows it hit.
QString notPrintedMessage(const std::vector<NotPrintedRow>& rows);

// The message after a run that printed labels to PDF files: where they went. `files` are
// the files printed, in row order.
QString filesMessage(const std::vector<QString>& files, int numbersSkipped);

}  // namespace batch

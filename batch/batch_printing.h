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
    enum class Kind {
        Printed,
        NotPrinted,
        // The print queue had the job but could not be asked afterwards what became of it:
        // the label may have printed all the same.
        Unknown,
        // The user cancelled the print dialog: the run ends there.
        Cancelled,
    };
    Kind kind = Kind::NotPrinted;
    QString reason;  // why it was not printed
    // The reason is the printer's or the file's (it could not be opened, or did not take
    // the page), not the row's.
    bool ofDestination = false;
    int jobId = 0;  // Unknown: the queue's number of the job

    bool printed() const { return kind == Kind::Printed; }

    static JobOutcome done() { return {Kind::Printed, {}, false, 0}; }
    static JobOutcome failed(QString why, bool ofDestination = false)
    {
        return {Kind::NotPrinted, std::move(why), ofDestination, 0};
    }
    static JobOutcome unknown(int jobId) { return {Kind::Unknown, {}, false, jobId}; }
    static JobOutcome cancelled() { return {Kind::Cancelled, {}, false, 0}; }
};

// Runs one label job: an exception that escapes it is the job's failure, with what it
// says as the reason, so that it never ends the run nor a worker thread.
JobOutcome jobOutcome(const std::function<JobOutcome()>& job);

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
    QString file;     // the file the row's label was to go to; empty for a printer
};

// The message that names the rows a run left unprinted, in row order. A printer's or a
// file's reason that hit several rows is given once, with the rows it hit; reasons that
// differ only in naming each row's own file count as the same, and the files are named.
QString notPrintedMessage(const std::vector<NotPrintedRow>& rows);

// The message after a run that printed labels to PDF files: where they went. `files` are
// the files printed, in row order; the later labels' files are numbered from `firstFile`,
// the print dialog's file ("labels.pdf", "labels-2.pdf", ...).
QString filesMessage(const std::vector<QString>& files, const QString& firstFile,
                     int numbersSkipped);

// A row whose label the print queue took but could not be asked about afterwards.
struct UnknownRow {
    int row = 0;  // counted from 0
    QString usSku;
    int jobId = 0;
};

// What a run did, for the message that closes it.
struct RunReport {
    bool toFiles = false;
    QString printer;  // a run to a printer: the printer's name; empty for the default printer
    int printed = 0;  // labels printed
    // A run to files: the files printed, in row order, the print dialog's file, and the
    // numbered names passed over.
    std::vector<QString> files;
    QString firstFile;
    int numbersSkipped = 0;
    std::vector<NotPrintedRow> notPrinted;
    std::vector<UnknownRow> unknown;
    // When the printer stopped answering: the row the run stopped at, and the rows with
    // labels to print after it, which were not tried (counted from 0).
    int stoppedAt = -1;
    std::vector<int> notTried;

    // Every label that the run tried was printed, and every label was tried.
    bool complete() const { return notPrinted.empty() && unknown.empty() && notTried.empty(); }
};

// The message after a run: how many labels were printed and where, the rows not printed
// and why, the rows whose labels may have printed, the rows not tried. Empty when there is
// nothing to tell: every label printed on a printer.
QString closingMessage(const RunReport& report);

}  // namespace batch

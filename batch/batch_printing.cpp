// "Print Batch": one label page, a print job of its own, for every row whose status is "OK".
#include "batch/batch_printing.h"

#include "batch/batch_label_page.h"
#include "batch/batch_list_view.h"
#include "batch/batch_print.h"
#include "batch/calc_for_batch.h"
#include "batch/label_workers.h"
#include "platform/barcode.h"
#include "platform/clock.h"
#include "platform/cups_queue.h"
#include "platform/dialogs.h"
#include "platform/graphics.h"
#include "platform/text.h"
#include "print/printing_state.h"
#include "print/print_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>

#include <sys/stat.h>

namespace batch {

namespace {

// Whether a file (or anything else, a dangling link included) has this name.
bool nameTaken(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

}  // namespace

void BatchRunTarget::beginRow(bool withDialog)
{
    rowWithDialog_ = withDialog;
    if (!withDialog)
        rowJob_ = nextJob();
}

std::unique_ptr<plat::PageGraphics> BatchRunTarget::openPage(bool withDialog, QString* error)
{
    if (withDialog) {
        // The dialog may change the printer, the file and the job options: the later labels
        // follow it.
        dialogShown_ = true;
        return plat::dialogs().openPrinterDialog(setup_, error);
    }
    std::unique_ptr<plat::PageGraphics> page = plat::dialogs().openPrinter(rowJob_, error);
    if (!page && error && error->isEmpty())
        *error = QStringLiteral("the printer could not be opened");
    return page;
}

QString BatchRunTarget::rowFile() const
{
    return rowWithDialog_ ? setup_.outputFileName : rowJob_.outputFileName;
}

plat::PrinterSetup BatchRunTarget::nextJob()
{
    plat::PrinterSetup job = setup_;
    if (toFiles()) {
        // The user agreed to replace the print dialog's file, and no other.
        constexpr int kMostSkipped = 100000;
        QString name = numberedFileName(setup_.outputFileName, nextNumber_++);
        for (int tries = 0; nameTaken(name) && tries < kMostSkipped; ++tries) {
            ++skipped_;
            name = numberedFileName(setup_.outputFileName, nextNumber_++);
        }
        job.outputFileName = name;
        // A file made under the name since it was checked is kept, and the label reported.
        job.replaceFile = false;
    }
    return job;
}

QString BatchRunTarget::numberedFileName(const QString& fileName, int n)
{
    const QFileInfo info(fileName);
    QString name = info.completeBaseName() + QLatin1Char('-') + QString::number(n);
    if (!info.suffix().isEmpty())
        name += QLatin1Char('.') + info.suffix();
    return info.path() == QLatin1String(".") && !fileName.startsWith(QLatin1String("./"))
               ? name
               : info.path() + QLatin1Char('/') + name;
}

JobOutcome jobOutcome(const std::function<JobOutcome()>& job)
{
    try {
        return job();
    } catch (const std::exception& e) {
        return JobOutcome::failed(
            QStringLiteral("an error stopped it (%1)").arg(QString::fromUtf8(e.what())));
    } catch (...) {
        return JobOutcome::failed(QStringLiteral("an error stopped it"));
    }
}

JobOutcome printLabel(const BatchLabelFields& fields, const PageOpener& open)
{
    // Both barcodes first: a text that cannot be encoded never leaves a half-drawn page.
    BatchBarcodes barcodes;
    try {
        barcodes = makeBatchBarcodes(fields);
    } catch (const plat::barcode::EncodeError& e) {
        return JobOutcome::failed(QStringLiteral("its barcode could not be made (%1)").arg(e.message));
    }
    QString error;
    std::unique_ptr<plat::PageGraphics> page = open(&error);
    if (!page)
        return error.isEmpty() ? JobOutcome::cancelled() : JobOutcome::failed(error, true);
    if (!page->drawAndSend([&](plat::Graphics& g) { drawBatchLabelPage(g, fields, barcodes); })) {
        if (page->outcomeUnknown())
            return JobOutcome::unknown(page->jobId());
        const QString why = page->error();
        return JobOutcome::failed(
            why.isEmpty() ? QStringLiteral("the printer did not take the page") : why, true);
    }
    return JobOutcome::done();
}

JobOutcome printRow(const BatchRow& row, int currentYear,
                    const std::function<JobOutcome(const BatchLabelFields&)>& printItem)
{
    return jobOutcome([&] {
        const QStringList result = calcForRow(row, currentYear);
        if (result.size() <= kResultDateCode || result.at(kResultStatus) != status::kOk) {
            // Edited since the last calculation: never print it with data that no longer
            // holds.
            return JobOutcome::failed(QStringLiteral("its cells no longer pass \"Calculate\" (%1)")
                                          .arg(result.value(kResultStatus)));
        }
        return printItem({row.cell(3), result.at(kResultDestination), result.at(kResultDateCode),
                          row.cell(4), row.cell(5), row.cell(6), row.cell(1),
                          result.at(kResultUsStockNum), result.at(kResultWq), row.cell(2),
                          row.cell(10)});
    });
}

namespace {

// Rows, and files, named in one line of a message; the rest are counted.
constexpr qsizetype kListed = 20;
// Runs of numbered files named in the message of a run to files; the rest are counted.
constexpr qsizetype kSpansListed = 10;

// A reason as the end of a line: one full stop, whether or not it came with one.
QString sentence(const QString& reason)
{
    return reason.endsWith(QLatin1Char('.')) ? reason : reason + QLatin1Char('.');
}

// A text of a row or a name in quotation marks, a control character in it written out.
QString quoted(const QString& text)
{
    return QLatin1Char('"') + plat::text::ControlsShown(text) + QLatin1Char('"');
}

// "3", "3 and 4", "3, 4 and 6".
QString andList(const QStringList& items)
{
    if (items.size() <= 1)
        return items.value(0);
    return QStringList(items.mid(0, items.size() - 1)).join(QStringLiteral(", "))
           + QStringLiteral(" and ") + items.last();
}

// The items as andList gives them, the first kListed named and the rest counted.
QString listed(const QStringList& items)
{
    if (items.size() <= kListed)
        return andList(items);
    return andList(items.mid(0, kListed) << QStringLiteral("%1 more").arg(items.size() - kListed));
}

// Stands for a row's own file in a reason that names it.
const QString kOwnFile = QStringLiteral("\x1f");

// The reason with the row's own file, where it names it, put aside: rows whose labels went
// to files of their own have the same reason apart from that.
QString reasonApartFromFile(const NotPrintedRow& r)
{
    return r.file.isEmpty()
               ? r.reason
               : QString(r.reason).replace(QLatin1Char('"') + r.file + QLatin1Char('"'), kOwnFile);
}

// The files of the rows by name, and their folder when they share one.
QString namesOfFiles(const std::vector<const NotPrintedRow*>& rows)
{
    QStringList names;
    QString folder = QFileInfo(rows.front()->file).absolutePath();
    for (const NotPrintedRow* r : rows) {
        const QFileInfo info(r->file);
        names << quoted(info.fileName());
        if (info.absolutePath() != folder)
            folder.clear();
    }
    QString text = QStringLiteral("; files ") + listed(names);
    if (!folder.isEmpty())
        text += QStringLiteral(" in the folder ") + quoted(QDir::toNativeSeparators(folder));
    return text;
}

QString capitalised(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// Where the labels of a run to a printer went.
QString printerOf(const RunReport& r)
{
    return r.printer.isEmpty() ? QStringLiteral("the default printer")
                               : QStringLiteral("the printer ") + quoted(r.printer);
}

// How many labels the run printed and where.
QString printedMessage(const RunReport& r)
{
    if (r.printed == 0)
        return QStringLiteral("No label was printed.");
    if (r.toFiles)
        return filesMessage(r.files, r.firstFile, r.numbersSkipped);
    return r.printed == 1 ? QStringLiteral("1 label was printed on %1.").arg(printerOf(r))
                          : QStringLiteral("%1 labels were printed on %2.")
                                .arg(r.printed)
                                .arg(printerOf(r));
}

QString unknownMessage(const RunReport& r)
{
    const QString where = r.toFiles ? QStringLiteral("the print system") : printerOf(r);
    QString text =
        r.unknown.size() == 1
            ? QStringLiteral("1 label may or may not have been printed: %1 took its job, but could "
                             "not be asked afterwards what became of it. Check the printer's "
                             "queue before printing it again:")
                  .arg(where)
            : QStringLiteral("%1 labels may or may not have been printed: %2 took their jobs, but "
                             "could not be asked afterwards what became of them. Check the "
                             "printer's queue before printing them again:")
                  .arg(r.unknown.size())
                  .arg(where);
    for (qsizetype i = 0; i < qsizetype(r.unknown.size()) && i < kListed; ++i) {
        const UnknownRow& u = r.unknown[std::size_t(i)];
        text += QStringLiteral("\nRow %1 (US SKU %2): job %3.")
                    .arg(u.row + 1)
                    .arg(quoted(u.usSku))
                    .arg(u.jobId);
    }
    if (qsizetype(r.unknown.size()) > kListed)
        text += QStringLiteral("\n... and %1 more rows.").arg(qsizetype(r.unknown.size()) - kListed);
    return text;
}

QString notTriedMessage(const RunReport& r)
{
    const QString where = r.toFiles ? QStringLiteral("the print system") : printerOf(r);
    const int first = r.notTried.front() + 1, last = r.notTried.back() + 1;
    return capitalised(
        QStringLiteral("%1 did not answer in time, so the run stopped at row %2: %3 not printed.")
            .arg(where)
            .arg(r.stoppedAt + 1)
            .arg(r.notTried.size() == 1
                     ? QStringLiteral("the label of row %1 was").arg(first)
                     : QStringLiteral("the %1 labels of rows %2 to %3 were")
                           .arg(r.notTried.size())
                           .arg(first)
                           .arg(last)));
}

// The number of `file` in a run to files whose print dialog chose `firstFile`: 1 for that
// file, n for its n-th numbered file, 0 for any other.
int fileNumber(const QString& firstFile, const QString& file)
{
    if (file == firstFile)
        return 1;
    const QFileInfo first(firstFile);
    const QString name = QFileInfo(file).fileName();
    const QString prefix = first.completeBaseName() + QLatin1Char('-');
    const QString suffix = first.suffix().isEmpty() ? QString() : QLatin1Char('.') + first.suffix();
    if (!name.startsWith(prefix) || !name.endsWith(suffix))
        return 0;
    bool ok = false;
    const int n = name.mid(prefix.size(), name.size() - prefix.size() - suffix.size()).toInt(&ok);
    return ok && n >= 2 && BatchRunTarget::numberedFileName(firstFile, n) == file ? n : 0;
}

}  // namespace

QString notPrintedMessage(const std::vector<NotPrintedRow>& rows)
{
    // Lines in the order of their first row: a row with its reason, or a printer's or file's
    // reason once with every row it hit.
    struct Line {
        QString reason;  // apart from each row's own file
        std::vector<const NotPrintedRow*> rows;
    };
    std::vector<Line> lines;
    for (const NotPrintedRow& r : rows) {
        const QString reason = reasonApartFromFile(r);
        auto same = r.ofDestination
                        ? std::find_if(lines.begin(), lines.end(),
                                       [&](const Line& l) {
                                           return l.rows.front()->ofDestination && l.reason == reason;
                                       })
                        : lines.end();
        if (same != lines.end())
            same->rows.push_back(&r);
        else
            lines.push_back({reason, {&r}});
    }

    QString text = rows.size() == 1
                       ? QStringLiteral("1 label was not printed:")
                       : QStringLiteral("%1 labels were not printed:").arg(rows.size());
    std::size_t named = 0;
    for (std::size_t i = 0; i < lines.size() && i < std::size_t(kListed); ++i) {
        const Line& line = lines[i];
        if (line.rows.size() == 1) {
            const NotPrintedRow& r = *line.rows.front();
            text += QStringLiteral("\nRow %1 (US SKU %2): %3")
                        .arg(r.row + 1)
                        .arg(quoted(r.usSku), sentence(r.reason));
            ++named;
            continue;
        }
        QStringList numbers, skus;
        for (const NotPrintedRow* r : line.rows) {
            numbers << QString::number(r->row + 1);
            if (skus.size() < kListed)
                skus << quoted(r->usSku);
        }
        named += line.rows.size();
        // Each row's file, where the reason named it, becomes "its file", and the files are
        // named beside the rows.
        QString reason = line.reason;
        reason.replace(QStringLiteral("the file ") + kOwnFile, QStringLiteral("its file"))
            .replace(kOwnFile, QStringLiteral("its file"));
        text += QStringLiteral("\nRows %1 (US SKU %2%3): %4")
                    .arg(listed(numbers), skus.join(QStringLiteral(", ")),
                         line.rows.front()->file.isEmpty() ? QString() : namesOfFiles(line.rows),
                         sentence(reason));
    }
    if (named < rows.size())
        text += QStringLiteral("\n... and %1 more rows.").arg(rows.size() - named);
    return text;
}

QString filesMessage(const std::vector<QString>& files, const QString& firstFile,
                     int numbersSkipped)
{
    if (files.empty())
        return {};
    const QFileInfo first(files.front());
    const QString folder = QDir::toNativeSeparators(first.absolutePath());
    const auto name = [&](std::size_t i) { return quoted(QFileInfo(files[i]).fileName()); };
    QString text;
    if (files.size() == 1) {
        text = QStringLiteral("1 label was printed to the PDF file %1 in the folder \"%2\".")
                   .arg(name(0), folder);
    } else {
        // Runs of three or more files with consecutive numbers are named by their first and
        // last file, so that numbers left out (labels not printed, names already taken) show.
        QStringList spans;
        std::size_t spanned = 0;  // files in the spans named
        for (std::size_t i = 0; i < files.size();) {
            const int n = fileNumber(firstFile, files[i]);
            std::size_t j = i;
            while (n > 0 && j + 1 < files.size()
                   && fileNumber(firstFile, files[j + 1]) == n + int(j + 1 - i))
                ++j;
            if (j == i + 1)
                j = i;  // two in a row are named each
            if (spans.size() < kSpansListed) {
                spans << (j == i ? name(i) : name(i) + QStringLiteral(" to ") + name(j));
                spanned += j + 1 - i;
            }
            i = j + 1;
        }
        if (spanned < files.size())
            spans << QStringLiteral("%1 more").arg(files.size() - spanned);
        text = QStringLiteral("%1 labels were printed to PDF files, one file each, in the folder "
                              "\"%2\": %3%4.")
                   .arg(files.size())
                   .arg(folder, spans.size() == 1 ? QStringLiteral("from ") : QString(),
                        andList(spans));
    }
    if (numbersSkipped == 1)
        text += QStringLiteral("\nA file of one of the numbered names was already there: it was "
                               "kept, and its number skipped.");
    else if (numbersSkipped > 1)
        text += QStringLiteral("\nFiles of %1 of the numbered names were already there: they were "
                               "kept, and their numbers skipped.")
                    .arg(numbersSkipped);
    return text;
}

QString closingMessage(const RunReport& r)
{
    // A run to a printer that printed every label needs no word; one to files says where
    // they are.
    if (r.complete() && !r.toFiles)
        return {};
    QStringList parts{printedMessage(r)};
    if (!r.notPrinted.empty())
        parts << notPrintedMessage(r.notPrinted);
    if (!r.unknown.empty())
        parts << unknownMessage(r);
    if (!r.notTried.empty())
        parts << notTriedMessage(r);
    return parts.join(QStringLiteral("\n\n"));
}

namespace {

BatchRunTarget* g_run = nullptr;  // the run in progress, for PrintBatchItem
const QString kNoRowOk = QStringLiteral(
    "No label was printed: no row has the status \"OK\". Press \"Calculate\" first.");

}  // namespace

// For the length of a run: the run is marked as printing, so that the main window holds
// its print commands, and the batch window's commands and its list are disabled, so that
// nothing starts a second run or changes a row while the run reads the rows; the window is
// not closed meanwhile. The windows handle every event while the labels print, so a click
// made meanwhile meets a disabled control and is gone; what is still waiting when the run
// ends is handled before the controls are enabled again.
class BatchPrint::RunInProgress {
public:
    explicit RunInProgress(BatchPrint& w)
        : window_(&w),
          disabled_{w.ReadCSV1, w.ClearData1, w.CalculateBatch, w.PrintBatch, w.DoneBatch,
                    w.Listbox2}
    {
        w.runInProgress_ = true;
    }
    ~RunInProgress()
    {
        if (QCoreApplication::instance()) {
            try {
                QCoreApplication::processEvents();
            } catch (...) {
                // A handler's exception is the application's to report; the run has ended.
            }
        }
        if (window_)
            window_->runInProgress_ = false;
    }
    RunInProgress(const RunInProgress&) = delete;
    RunInProgress& operator=(const RunInProgress&) = delete;

private:
    QPointer<BatchPrint> window_;
    print::Printing printing_;
    print::ControlsDisabled disabled_;
};

void BatchPrint::PrintBatch_Action()
{
    // One print at a time, whatever started it.
    if (print::PrintingState::instance().printing())
        return;
    if (model_.listCount() == 0) {
        plat::dialogs().msgBox(QStringLiteral("No labels in list to print!"));
        return;
    }
    if (!print::batchPageSetup())
        return;
    // Until the run's closing message has been read.
    const RunInProgress running(*this);
    Module1::FirstPrint = true;
    Listbox2->scrollToTop();

    BatchRunTarget run(*Module1::g_PageSetup);
    g_run = &run;
    struct EndOfRun {
        ~EndOfRun()
        {
            g_run = nullptr;
            Module1::FirstPrint = false;
        }
    } endOfRun;
    const int year = plat::now().date().year();
    // The windows repaint during the run; should anything but the user close this one
    // meanwhile, the run ends with the rows it has handed out.
    KeepWindowsPainted keepPainted;
    const QPointer<BatchPrint> self(this);

    RunReport report;
    int rowsOk = 0;
    const auto record = [&](int row, const QString& usSku, const JobOutcome& outcome,
                            const QString& file) {
        switch (outcome.kind) {
        case JobOutcome::Kind::Printed:
            ++report.printed;
            if (!file.isEmpty())
                report.files.push_back(file);
            break;
        case JobOutcome::Kind::Unknown:
            report.unknown.push_back({row, usSku, outcome.jobId});
            break;
        case JobOutcome::Kind::NotPrinted:
        case JobOutcome::Kind::Cancelled:
            report.notPrinted.push_back({row, usSku, outcome.reason, outcome.ofDestination, file});
            break;
        }
    };

    // The first label printed comes with the print dialog; until then, and to a printer
    // throughout (the queue gets the jobs in row order), the labels print here one by one.
    int row = 0;
    for (; self && row < model_.listCount(); ++row) {
        if (fileRunMode_ == FileRunMode::Parallel && run.toFiles() && !Module1::FirstPrint)
            break;
        const BatchRow& r = model_.row(row);
        if (r.cellView(kStatusColumn) != status::kOk)
            continue;
        ++rowsOk;
        run.beginRow(Module1::FirstPrint);
        const int timeOutsBefore = plat::cups::timedOutRequests();
        const JobOutcome outcome =
            printRow(r, year, [this](const BatchLabelFields& f) { return PrintBatchItem(f); });
        // Cancelling the print dialog ends the run, before any of its labels was printed.
        if (outcome.kind == JobOutcome::Kind::Cancelled)
            return;
        record(row, r.cell(0), outcome, run.rowFile());
        // The dialog comes with the first label that gets as far as its page.
        if (run.dialogShown())
            Module1::FirstPrint = false;
        if (plat::cups::timedOutRequests() != timeOutsBefore) {
            // The print system stopped answering: every later label would wait as long.
            report.stoppedAt = row;
            for (int later = row + 1; later < model_.listCount(); ++later)
                if (model_.row(later).cellView(kStatusColumn) == status::kOk)
                    report.notTried.push_back(later);
            break;
        }
        keepPainted();
    }

    // The later labels of a run to PDF files, on worker threads. Each job takes a copy of
    // its row's cells and its file's name, both decided here in row order.
    if (self && report.stoppedAt < 0 && row < model_.listCount()) {
        struct Handed {
            int row;
            QString usSku;
            QString file;
        };
        std::vector<Handed> handed;
        const std::vector<JobOutcome> outcomes = runOnWorkers(
            workerThreadCount(),
            [&]() -> WorkerJob {
                for (; self && row < model_.listCount(); ++row) {
                    const BatchRow& r = model_.row(row);
                    if (r.cellView(kStatusColumn) != status::kOk)
                        continue;
                    ++rowsOk;
                    plat::PrinterSetup job = run.nextJob();
                    handed.push_back({row, r.cell(0), job.outputFileName});
                    ++row;
                    return [cells = r, job = std::move(job), year] {
                        return printRow(cells, year, [&job](const BatchLabelFields& f) {
                            return printLabel(f, [&job](QString* error) {
                                return plat::openPrinterPage(job, error);
                            });
                        });
                    };
                }
                return {};
            },
            keepPainted);
        for (std::size_t i = 0; i < handed.size() && i < outcomes.size(); ++i)
            record(handed[i].row, handed[i].usSku, outcomes[i], handed[i].file);
    }

    if (rowsOk == 0) {
        // Rows read from a new file carry no status until "Calculate" gives them one.
        plat::dialogs().messageDialog(1, kNoRowOk);
        return;
    }
    report.toFiles = run.toFiles();
    report.printer = run.setup().printerName;
    report.firstFile = run.setup().outputFileName;
    report.numbersSkipped = run.numbersSkipped();
    const QString message = closingMessage(report);
    if (!message.isEmpty())
        plat::dialogs().messageDialog(report.complete() ? 0 : 1, message);
}

JobOutcome BatchPrint::PrintBatchItem(const BatchLabelFields& fields)
{
    if (!g_run)
        return JobOutcome::failed(QStringLiteral("no print run was started"));
    const bool withDialog = Module1::FirstPrint;
    // A printer that cannot be opened is named in the run's closing message, not in a box
    // for every row.
    return printLabel(fields, [withDialog](QString* error) { return g_run->openPage(withDialog, error); });
}

}  // namespace batch

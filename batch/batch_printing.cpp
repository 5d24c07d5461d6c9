// "Print Batch": one label page, a print job of its own, for every row whose status is "OK".
#include "batch/batch_printing.h"

#include "batch/batch_label_page.h"
#include "batch/batch_list_view.h"
#include "batch/batch_print.h"
#include "batch/calc_for_batch.h"
#include "batch/label_workers.h"
#include "platform/barcode.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/graphics.h"
#include "print/print_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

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
        return error.isEmpty() ? JobOutcome::failed(QStringLiteral("the print dialog was cancelled"))
                               : JobOutcome::failed(error, true);
    if (!page->drawAndSend([&](plat::Graphics& g) { drawBatchLabelPage(g, fields, barcodes); })) {
        const QString why = page->error();
        return JobOutcome::failed(
            why.isEmpty() ? QStringLiteral("the printer did not take the page") : why, true);
    }
    return JobOutcome::done();
}

JobOutcome printRow(const BatchRow& row, int currentYear,
                    const std::function<JobOutcome(const BatchLabelFields&)>& printItem)
{
    try {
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
    } catch (const std::exception& e) {
        return JobOutcome::failed(
            QStringLiteral("an error stopped it (%1)").arg(QString::fromUtf8(e.what())));
    } catch (...) {
        return JobOutcome::failed(QStringLiteral("an error stopped it"));
    }
}

namespace {

// A reason as the end of a line: one full stop, whether or not it came with one.
QString sentence(const QString& reason)
{
    return reason.endsWith(QLatin1Char('.')) ? reason : reason + QLatin1Char('.');
}

QString sku(const QString& usSku) { return QLatin1Char('"') + usSku + QLatin1Char('"'); }

// "3", "3 and 4", "3, 4 and 6".
QString andList(const QStringList& items)
{
    if (items.size() <= 1)
        return items.value(0);
    return QStringList(items.mid(0, items.size() - 1)).join(QStringLiteral(", "))
           + QStringLiteral(" and ") + items.last();
}

}  // namespace

QString notPrintedMessage(const std::vector<NotPrintedRow>& rows)
{
    constexpr std::size_t kListed = 20;
    // Lines in the order of their first row: a row with its reason, or a printer's or file's
    // reason once with every row it hit.
    struct Line {
        QString reason;
        std::vector<const NotPrintedRow*> rows;
    };
    std::vector<Line> lines;
    for (const NotPrintedRow& r : rows) {
        auto same = r.ofDestination
                        ? std::find_if(lines.begin(), lines.end(),
                                       [&](const Line& l) {
                                           return l.rows.front()->ofDestination && l.reason == r.reason;
                                       })
                        : lines.end();
        if (same != lines.end())
            same->rows.push_back(&r);
        else
            lines.push_back({r.reason, {&r}});
    }

    QString text = rows.size() == 1
                       ? QStringLiteral("1 label was not printed:")
                       : QStringLiteral("%1 labels were not printed:").arg(rows.size());
    std::size_t named = 0;
    for (std::size_t i = 0; i < lines.size() && i < kListed; ++i) {
        const Line& line = lines[i];
        if (line.rows.size() == 1) {
            const NotPrintedRow& r = *line.rows.front();
            text += QStringLiteral("\nRow %1 (US SKU %2): %3")
                        .arg(r.row + 1)
                        .arg(sku(r.usSku), sentence(r.reason));
            ++named;
            continue;
        }
        QStringList numbers, skus;
        for (std::size_t k = 0; k < line.rows.size() && k < kListed; ++k) {
            numbers << QString::number(line.rows[k]->row + 1);
            skus << sku(line.rows[k]->usSku);
        }
        named += line.rows.size();
        if (line.rows.size() > kListed)
            numbers << QStringLiteral("%1 more").arg(line.rows.size() - kListed);
        text += QStringLiteral("\nRows %1 (US SKU %2): %3")
                    .arg(andList(numbers), skus.join(QStringLiteral(", ")), sentence(line.reason));
    }
    if (named < rows.size())
        text += QStringLiteral("\n... and %1 more rows.").arg(rows.size() - named);
    return text;
}

QString filesMessage(const std::vector<QString>& files, int numbersSkipped)
{
    if (files.empty())
        return {};
    const QFileInfo first(files.front()), last(files.back());
    const QString folder = QDir::toNativeSeparators(first.absolutePath());
    QString text =
        files.size() == 1
            ? QStringLiteral("1 label was printed to the PDF file \"%1\" in the folder \"%2\".")
                  .arg(first.fileName(), folder)
            : QStringLiteral("%1 labels were printed to PDF files, one file each, in the folder "
                             "\"%2\": from \"%3\" to \"%4\".")
                  .arg(files.size())
                  .arg(folder, first.fileName(), last.fileName());
    if (numbersSkipped == 1)
        text += QStringLiteral("\nA file of one of the numbered names was already there: it was "
                               "kept, and its number skipped.");
    else if (numbersSkipped > 1)
        text += QStringLiteral("\nFiles of %1 of the numbered names were already there: they were "
                               "kept, and their numbers skipped.")
                    .arg(numbersSkipped);
    return text;
}

namespace {
BatchRunTarget* g_run = nullptr;  // the run in progress, for PrintBatchItem
const QString kNoRowOk = QStringLiteral(
    "No label was printed: no row has the status \"OK\". Press \"Calculate\" first.");
}  // namespace

void BatchPrint::PrintBatch_Action()
{
    if (model_.listCount() == 0) {
        plat::dialogs().msgBox(QStringLiteral("No labels in list to print!"));
        return;
    }
    if (!print::batchPageSetup())
        return;
    Module1::FirstPrint = true;
    Listbox2->scrollToTop();

    // Every label of the run prints with the batch's page setup, restored from the stored
    // page setup string when no batch page setup was confirmed.
    BatchRunTarget run(*print::batchPrinterSetup());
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

    std::vector<NotPrintedRow> notPrinted;
    std::vector<QString> files;  // printed, in row order
    int rowsOk = 0;
    const auto record = [&](int row, const QString& usSku, const JobOutcome& outcome,
                            const QString& file) {
        if (!outcome.printed)
            notPrinted.push_back({row, usSku, outcome.reason, outcome.ofDestination});
        else if (!file.isEmpty())
            files.push_back(file);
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
        const JobOutcome outcome =
            printRow(r, year, [this](const BatchLabelFields& f) { return PrintBatchItem(f); });
        record(row, r.cell(0), outcome, run.rowFile());
        // The dialog comes with the first label that gets as far as its page.
        if (run.dialogShown())
            Module1::FirstPrint = false;
        keepPainted();
    }

    // The later labels of a run to PDF files, on worker threads. Each job takes a copy of
    // its row's cells and its file's name, both decided here in row order.
    if (self && row < model_.listCount()) {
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

    if (!files.empty()) {
        QString text = filesMessage(files, run.numbersSkipped());
        if (!notPrinted.empty())
            text += QStringLiteral("\n\n") + notPrintedMessage(notPrinted);
        plat::dialogs().messageDialog(notPrinted.empty() ? 0 : 1, text);
    } else if (!notPrinted.empty()) {
        plat::dialogs().messageDialog(1, notPrintedMessage(notPrinted));
    } else if (rowsOk == 0) {
        // Rows read from a new file carry no status until "Calculate" gives them one.
        plat::dialogs().messageDialog(1, kNoRowOk);
    }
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

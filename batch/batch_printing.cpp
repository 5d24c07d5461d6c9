// "Print Batch": one label page, a print job of its own, for every row whose status is "OK".
#include "batch/batch_printing.h"

#include "batch/batch_label_page.h"
#include "batch/batch_list_view.h"
#include "batch/batch_print.h"
#include "batch/calc_for_batch.h"
#include "platform/barcode.h"
#include "platform/dialogs.h"
#include "platform/graphics.h"
#include "platform/text.h"
#include "print/print_settings.h"

#include <QFileInfo>

namespace batch {

std::unique_ptr<plat::PageGraphics> BatchRunTarget::openPage(bool withDialog, QString* error)
{
    std::unique_ptr<plat::PageGraphics> page;
    if (withDialog) {
        // The dialog may change the printer or choose a file: the later labels follow it.
        page = plat::dialogs().openPrinterDialog(setup_);
    } else if (!setup_.outputFileName.isEmpty() && pagesOpened_ > 0) {
        plat::PrinterSetup job = setup_;
        job.outputFileName = numberedFileName(setup_.outputFileName, pagesOpened_ + 1);
        page = plat::dialogs().openPrinter(job, error);
    } else {
        page = plat::dialogs().openPrinter(setup_, error);
    }
    if (page)
        ++pagesOpened_;
    return page;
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

QString notPrintedMessage(const std::vector<NotPrintedRow>& rows)
{
    constexpr std::size_t kListed = 20;
    QString text = rows.size() == 1
                       ? QStringLiteral("1 label was not printed:")
                       : QStringLiteral("%1 labels were not printed:").arg(rows.size());
    for (std::size_t i = 0; i < rows.size() && i < kListed; ++i) {
        const NotPrintedRow& r = rows[i];
        text += QStringLiteral("\nRow %1 (US SKU \"%2\"): %3.").arg(r.row + 1).arg(r.usSku, r.reason);
    }
    if (rows.size() > kListed)
        text += QStringLiteral("\n... and %1 more rows.").arg(rows.size() - kListed);
    return text;
}

namespace {
BatchRunTarget* g_run = nullptr;  // the run in progress, for PrintBatchItem
const QString kNoRowOk = QStringLiteral(
    "No label was printed: no row has the status \"OK\". Press \"Calculate\" first.");
}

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
    std::vector<NotPrintedRow> notPrinted;
    int rowsOk = 0;
    for (int row = 0; row < model_.listCount(); ++row) {
        const BatchRow& r = model_.row(row);
        const QString usSku = r.cell(0);
        try {
            const ProductionDate date = productionDate(r.cell(7));
            if (r.cellView(kStatusColumn) == status::kOk) {
                ++rowsOk;
                const QStringList result =
                    CalcForBatch(usSku, quantityOfCell(r.cell(2)), date.day, date.month,
                                 date.year, positionOfCell(r.cell(8)), r.cell(9));
                if (result.size() <= kResultDateCode || result.at(kResultStatus) != status::kOk) {
                    // Edited since the last calculation: never print it with data that
                    // no longer holds.
                    notPrinted.push_back(
                        {row, usSku,
                         QStringLiteral("its cells no longer pass \"Calculate\" (%1)")
                             .arg(result.value(kResultStatus))});
                } else {
                    const BatchLabelFields fields{
                        r.cell(3),  result.at(kResultDestination), result.at(kResultDateCode),
                        r.cell(4),  r.cell(5),  r.cell(6),  r.cell(1),
                        result.at(kResultUsStockNum), result.at(kResultWq), r.cell(2), r.cell(10)};
                    const QString failure = PrintBatchItem(fields);
                    if (!failure.isEmpty())
                        notPrinted.push_back({row, usSku, failure});
                }
            }
        } catch (const std::exception& e) {
            notPrinted.push_back(
                {row, usSku, QStringLiteral("an error stopped it (%1)").arg(QString::fromUtf8(e.what()))});
        }
        Module1::FirstPrint = false;
    }
    if (!notPrinted.empty())
        plat::dialogs().messageDialog(1, notPrintedMessage(notPrinted));
    else if (rowsOk == 0)
        // Rows read from a new file carry no status until "Calculate" gives them one.
        plat::dialogs().messageDialog(1, kNoRowOk);
}

QString BatchPrint::PrintBatchItem(const BatchLabelFields& fields)
{
    if (!g_run)
        return QStringLiteral("no print run was started");
    // Both barcodes first: a text that cannot be encoded never leaves a half-drawn page.
    BatchBarcodes barcodes;
    try {
        barcodes = makeBatchBarcodes(fields);
    } catch (const plat::barcode::EncodeError& e) {
        return QStringLiteral("its barcode could not be made (%1)").arg(e.message);
    }
    const bool withDialog = Module1::FirstPrint;
    // A printer that cannot be opened is named once, in the run's closing message, not in a
    // box for every row.
    QString error;
    std::unique_ptr<plat::PageGraphics> page = g_run->openPage(withDialog, &error);
    if (!page)
        return withDialog ? QStringLiteral("the print dialog was cancelled or the printer "
                                           "could not be opened")
                          : (error.isEmpty() ? QStringLiteral("the printer could not be opened")
                                             : error);
    if (!page->drawAndSend([&](plat::Graphics& g) { drawBatchLabelPage(g, fields, barcodes); })) {
        const QString why = page->error();
        return why.isEmpty() ? QStringLiteral("the printer did not take the page")
                             : QStringLiteral("the printer did not take the page (%1)").arg(why);
    }
    return {};
}

}  // namespace batch

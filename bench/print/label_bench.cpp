// Drawing one label page, and one complete "Print Label" job to a PDF file.
// Targets on this machine: at most 2 ms a page drawn, 10 ms a job.
#include "tests/support/sample_label.h"
#include "platform/dialogs.h"
#include "platform/graphics.h"
#include "platform/printer.h"
#include "print/label_page.h"
#include "print/print_settings.h"
#include "print/render_barcode.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using testing_support::sampleLabel;

// A label page in an image at `dpi`, white at start.
struct ImageParts {
    explicit ImageParts(int dpi)
        : image(432 * dpi / 72, 288 * dpi / 72, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        imagePainter.begin(&image);
        imagePainter.scale(dpi / 72.0, dpi / 72.0);
    }
    QImage image;
    QPainter imagePainter;
};
class ImagePage : private ImageParts, public plat::PageGraphics {
public:
    explicit ImagePage(int dpi) : ImageParts(dpi), PageGraphics(imagePainter, 432, 288) {}
    bool finish() override
    {
        imagePainter.end();
        return true;
    }
};

// Both barcodes made and turned, and the page drawn: what "Print Label" does between the
// print dialog and the printer. On the printer's own page (a PDF file here), opened and
// sent outside the timing.
void BM_DrawLabelPageOnPrinter(benchmark::State& state)
{
    QTemporaryDir dir;
    plat::PrinterSetup setup;
    setup.outputFileName = dir.filePath(QStringLiteral("label.pdf"));
    const print::LabelFields f = sampleLabel();
    for (auto _ : state) {
        state.PauseTiming();
        QString error;
        auto page = plat::openPrinterPage(setup, &error);
        if (!page) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        state.ResumeTiming();
        QString problem;
        const auto barcodes = print::makeLabelBarcodes(f, &problem);
        print::drawLabelPage(*page, f, *barcodes);
        state.PauseTiming();
        page->finish();
        page.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DrawLabelPageOnPrinter)->Unit(benchmark::kMillisecond);

// The same on an image page (the tests' pages), at screen and at 300 dpi resolution.
void BM_DrawLabelPage(benchmark::State& state)
{
    const int dpi = int(state.range(0));
    const print::LabelFields f = sampleLabel();
    for (auto _ : state) {
        ImagePage page(dpi);
        QString problem;
        const auto barcodes = print::makeLabelBarcodes(f, &problem);
        print::drawLabelPage(page, f, *barcodes);
        page.finish();
        benchmark::DoNotOptimize(barcodes);
    }
    state.SetLabel(std::to_string(dpi) + " dpi image page");
}
BENCHMARK(BM_DrawLabelPage)->Arg(72)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_RenderBarcode(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(print::RenderBarcode(60, QStringLiteral("0399EGC1255")));
}
BENCHMARK(BM_RenderBarcode)->Unit(benchmark::kMicrosecond);

// Dialogs that confirm the print dialog with "Print to File (PDF)".
class PdfDialogs : public plat::Dialogs {
public:
    explicit PdfDialogs(QString file) : file_(std::move(file)) {}
    void msgBox(const QString& text) override { messages.push_back(text); }
    void messageDialog(int, const QString& text) override { messages.push_back(text); }
    std::optional<QString> openFile(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    bool pageSetupDialog(plat::PrinterSetup&) override { return true; }
    std::unique_ptr<plat::PageGraphics> openPrinterDialog(plat::PrinterSetup& setup,
                                                          QString* = nullptr) override
    {
        setup.outputFileName = file_;
        QString error;
        return plat::openPrinterPage(setup, &error);
    }
    std::unique_ptr<plat::PageGraphics> openPrinter(plat::PrinterSetup& setup, QString* = nullptr) override
    {
        return openPrinterDialog(setup);
    }
    void reportException(const QString& what) override { messages.push_back(what); }
    std::vector<QString> messages;

private:
    QString file_;
};

// The whole "Print Label" command: status test, barcodes, the stored page setup restored,
// the printer page opened on a PDF file, the page drawn and written.
void BM_PrintLabelJobToPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    PdfDialogs dialogs(dir.filePath(QStringLiteral("label.pdf")));
    plat::setDialogs(&dialogs);
    Module1::gPrintSettings = plat::PrinterSetup().setupString();
    const print::LabelFields f = sampleLabel();
    for (auto _ : state)
        print::printLabelCommand(f);
    plat::setDialogs(nullptr);
    Module1::gPrintSettings.clear();
    if (!dialogs.messages.empty())
        state.SkipWithError(dialogs.messages.front().toStdString().c_str());
}
BENCHMARK(BM_PrintLabelJobToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

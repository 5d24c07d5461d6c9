#include "platform/printer.h"

#include "platform/dialogs.h"
#include "platform/graphics.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QUrl>
#include <cmath>
#include <optional>

namespace plat {

namespace {

const QString kHeader = QStringLiteral("OxtrellPageSetup/1");

QPageLayout labelLayout()
{
    return QPageLayout(QPageSize(QSizeF(4, 6), QPageSize::Inch, QStringLiteral("4 x 6 in"),
                                 QPageSize::ExactMatch),
                       QPageLayout::Landscape, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

struct UnitName {
    QPageSize::Unit unit;
    const char* name;
};
constexpr UnitName kUnits[] = {
    {QPageSize::Millimeter, "mm"}, {QPageSize::Point, "pt"},     {QPageSize::Inch, "in"},
    {QPageSize::Pica, "pica"},     {QPageSize::Didot, "didot"}, {QPageSize::Cicero, "cicero"},
};

QString num(double v) { return QString::number(v, 'g', 12); }

QString enc(const QString& s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); }

bool readNumber(const QString& text, double lo, double hi, double* out)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

}  // namespace

PrinterSetup::PrinterSetup() : pageLayout(labelLayout()) {}

QString PrinterSetup::setupString() const
{
    const QPageSize size = pageLayout.pageSize();
    const QSizeF def = size.definitionSize();
    QString unit = QStringLiteral("pt");
    for (const auto& u : kUnits)
        if (u.unit == size.definitionUnits())
            unit = QString::fromLatin1(u.name);
    const QMarginsF m = pageLayout.margins(QPageLayout::Point);
    QStringList parts{kHeader};
    parts << QStringLiteral("w=") + num(def.width()) << QStringLiteral("h=") + num(def.height())
          << QStringLiteral("unit=") + unit << QStringLiteral("name=") + enc(size.name())
          << QStringLiteral("orient=")
                 + (pageLayout.orientation() == QPageLayout::Landscape ? QStringLiteral("landscape")
                                                                        : QStringLiteral("portrait"))
          << QStringLiteral("margins=") + num(m.left()) + QLatin1Char(',') + num(m.top())
                 + QLatin1Char(',') + num(m.right()) + QLatin1Char(',') + num(m.bottom())
          << QStringLiteral("printer=") + enc(printerName);
    return parts.join(QLatin1Char(';'));
}

bool PrinterSetup::setSetupString(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.isEmpty() || parts.first() != kHeader)
        return false;
    QHash<QString, QString> values;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const qsizetype eq = parts[i].indexOf(QLatin1Char('='));
        if (eq <= 0)
            return false;
        values.insert(parts[i].left(eq),
                      QUrl::fromPercentEncoding(parts[i].mid(eq + 1).toLatin1()));
    }
    for (const char* key : {"w", "h", "unit", "orient", "margins"})
        if (!values.contains(QString::fromLatin1(key)))
            return false;

    double w = 0, h = 0;
    if (!readNumber(values.value(QStringLiteral("w")), 1e-3, 1e5, &w)
        || !readNumber(values.value(QStringLiteral("h")), 1e-3, 1e5, &h))
        return false;
    std::optional<QPageSize::Unit> unit;
    for (const auto& u : kUnits)
        if (values.value(QStringLiteral("unit")) == QLatin1String(u.name))
            unit = u.unit;
    if (!unit)
        return false;
    QPageLayout::Orientation orientation;
    const QString orient = values.value(QStringLiteral("orient"));
    if (orient == QLatin1String("portrait"))
        orientation = QPageLayout::Portrait;
    else if (orient == QLatin1String("landscape"))
        orientation = QPageLayout::Landscape;
    else
        return false;
    const QStringList ms = values.value(QStringLiteral("margins")).split(QLatin1Char(','));
    if (ms.size() != 4)
        return false;
    double m[4];
    for (int i = 0; i < 4; ++i)
        if (!readNumber(ms[i], 0, 1e5, &m[i]))
            return false;

    const QPageSize size(QSizeF(w, h), *unit, values.value(QStringLiteral("name")));
    if (!size.isValid())
        return false;
    QPageLayout layout(size, orientation, QMarginsF(), QPageLayout::Point);
    const QMarginsF margins(m[0], m[1], m[2], m[3]);
    if (!layout.isValid() || !layout.setMargins(margins)
        || !qFuzzyCompare(layout.margins().left() + 1, m[0] + 1))
        return false;
    pageLayout = layout;
    printerName = values.value(QStringLiteral("printer"));
    return true;
}

void PrinterSetup::applyTo(QPrinter& printer) const
{
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    if (!outputFileName.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(outputFileName);
    }
    printer.setPageLayout(pageLayout);
    printer.setFullPage(true);
    // The pages are black on white; grey keeps the file and the job small.
    printer.setColorMode(QPrinter::GrayScale);
    // The job's name, and the file name that the print dialog proposes.
    if (printer.docName().isEmpty())
        printer.setDocName(QStringLiteral("Corvanta Oxtrell"));
}

void PrinterSetup::readFrom(const QPrinter& printer)
{
    pageLayout = printer.pageLayout();
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        outputFileName = printer.outputFileName();
    } else {
        printerName = printer.printerName();
        outputFileName.clear();
    }
}

namespace {

// The printer and the painter on it, made before the page's Graphics.
struct PrinterParts {
    explicit PrinterParts(std::unique_ptr<QPrinter> p) : printer(std::move(p))
    {
        printer->setFullPage(true);
        if (pagePainter.begin(printer.get())) {
            const double dotsPerPoint = printer->resolution() / 72.0;
            pagePainter.scale(dotsPerPoint, dotsPerPoint);
        }
    }
    std::unique_ptr<QPrinter> printer;
    QPainter pagePainter;
};

QSize pagePoints(const QPrinter& printer)
{
    const QRectF r = printer.pageLayout().fullRectPoints();
    return QSize(int(r.width()), int(r.height()));
}

QString destination(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return QStringLiteral("the file \"%1\"").arg(printer.outputFileName());
    return QStringLiteral("the printer \"%1\"").arg(printer.printerName());
}

class PrinterPage : private PrinterParts, public PageGraphics {
public:
    explicit PrinterPage(std::unique_ptr<QPrinter> p)
        : PrinterParts(std::move(p)),
          PageGraphics(pagePainter, pagePoints(*printer).width(), pagePoints(*printer).height())
    {
    }

    ~PrinterPage() override
    {
        if (!done_ && !finish())
            dialogs().msgBox(error_);
    }

    bool opened() const { return pagePainter.isActive(); }

    bool finish() override
    {
        if (done_)
            return ok_;
        done_ = true;
        const bool ended = pagePainter.isActive() && pagePainter.end();
        ok_ = ended && printer->printerState() != QPrinter::Error;
        if (ok_ && printer->outputFormat() == QPrinter::PdfFormat) {
            const QFileInfo file(printer->outputFileName());
            ok_ = file.exists() && file.size() > 0;
        }
        if (!ok_)
            error_ = QStringLiteral("The page could not be printed on %1.").arg(destination(*printer));
        return ok_;
    }

    void discard() override
    {
        if (done_)
            return;
        done_ = true;
        ok_ = false;
        error_ = QStringLiteral("The page was not printed.");
        // Only a file that this page began is removed; one that could not be opened is
        // left as it was.
        const bool began = pagePainter.isActive();
        const bool toFile = printer->outputFormat() == QPrinter::PdfFormat;
        printer->abort();
        if (pagePainter.isActive())
            pagePainter.end();
        if (began && toFile)
            QFile::remove(printer->outputFileName());
    }

    QString error() const override { return error_; }

private:
    bool done_ = false;
    bool ok_ = false;
    QString error_;
};

}  // namespace

std::unique_ptr<PageGraphics> openPrinterPage(std::unique_ptr<QPrinter> printer, QString* error)
{
    const QString where = destination(*printer);
    auto page = std::make_unique<PrinterPage>(std::move(printer));
    if (!page->opened()) {
        page->discard();
        if (error)
            *error = QStringLiteral("Cannot print: %1 could not be opened.").arg(where);
        return nullptr;
    }
    return page;
}

std::unique_ptr<PageGraphics> openPrinterPage(const PrinterSetup& setup, QString* error)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (setup.outputFileName.isEmpty()) {
        const QPrinterInfo info = setup.printerName.isEmpty()
                                      ? QPrinterInfo::defaultPrinter()
                                      : QPrinterInfo::printerInfo(setup.printerName);
        if (info.isNull()) {
            if (error) {
                *error = setup.printerName.isEmpty()
                             ? QStringLiteral("Cannot print: no printer is set up on this computer.")
                             : QStringLiteral("Cannot print: the printer \"%1\" cannot be found.")
                                   .arg(setup.printerName);
            }
            return nullptr;
        }
        printer->setPrinterName(info.printerName());
    }
    setup.applyTo(*printer);
    return openPrinterPage(std::move(printer), error);
}

}  // namespace plat

#include "platform/printer.h"

#include "platform/dialogs.h"
#include "platform/graphics.h"

#include "platform/cups_queue.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>
#include <QRandomGenerator>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace plat {

namespace {

const QString kHeader = QStringLiteral("OxtrellPageSetup/1");
// The title of every job and document.
const QString kDocumentTitle = QStringLiteral("Corvanta Oxtrell");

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

bool samePaper(const QPageSize& a, const QPageSize& b)
{
    const QSizeF x = a.size(QPageSize::Point), y = b.size(QPageSize::Point);
    return std::abs(x.width() - y.width()) <= 0.5 && std::abs(x.height() - y.height()) <= 0.5;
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
    // The pages are black on white.
    printer.setColorMode(job.grayscale ? QPrinter::GrayScale : QPrinter::Color);
    printer.setCopyCount(job.copies);
    printer.setCollateCopies(job.collate);
    printer.setDuplex(job.sides == JobOptions::Sides::LongEdge    ? QPrinter::DuplexLongSide
                      : job.sides == JobOptions::Sides::ShortEdge ? QPrinter::DuplexShortSide
                                                                  : QPrinter::DuplexNone);
    // The job's name, and the file name that the print dialog proposes.
    if (printer.docName().isEmpty())
        printer.setDocName(kDocumentTitle);
}

void PrinterSetup::readFrom(const QPrinter& printer)
{
    pageLayout = printer.pageLayout();
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    if (toFile) {
        outputFileName = printer.outputFileName();
    } else {
        printerName = printer.printerName();
        outputFileName.clear();
    }
    job.copies = std::max(1, printer.copyCount());
    job.collate = printer.collateCopies();
    switch (printer.duplex()) {
    case QPrinter::DuplexNone: job.sides = JobOptions::Sides::OneSided; break;
    case QPrinter::DuplexLongSide: job.sides = JobOptions::Sides::LongEdge; break;
    case QPrinter::DuplexShortSide: job.sides = JobOptions::Sides::ShortEdge; break;
    case QPrinter::DuplexAuto:
        job.sides = pageLayout.orientation() == QPageLayout::Portrait ? JobOptions::Sides::LongEdge
                                                                      : JobOptions::Sides::ShortEdge;
        break;
    }
    job.grayscale = printer.colorMode() == QPrinter::GrayScale;
    // The options of the queue's own properties (its PPD choices, job priority, pages per
    // sheet ...) that the print dialog keeps on a CUPS printer.
    job.queueOptions.clear();
    if (!toFile && printer.printEngine())
        job.queueOptions =
            printer.printEngine()->property(QPrintEngine::PrintEnginePropertyKey(0xfe00)).toStringList();
}

namespace {

constexpr int kPdfResolution = 1200;

// A new file in `folder`, made for this process alone (no file of that name was there),
// with the permissions that a new file gets; open for writing. Null when none could be made.
std::unique_ptr<QFile> newFileBeside(const QString& target)
{
    const QFileInfo info(target);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name =
            info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.')
            + QString::number(QRandomGenerator::global()->generate64(), 36) + QStringLiteral(".part");
        const int fd = ::open(QFile::encodeName(name).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return nullptr;
        }
        ::close(fd);
        auto file = std::make_unique<QFile>(name);
        if (!file->open(QIODevice::WriteOnly)) {
            QFile::remove(name);
            return nullptr;
        }
        return file;
    }
    return nullptr;
}

}  // namespace

bool isWholePdf(const QByteArray& pdf)
{
    if (!pdf.startsWith("%PDF-"))
        return false;
    qsizetype end = pdf.size();
    while (end > 0 && (pdf[end - 1] == '\n' || pdf[end - 1] == '\r'))
        --end;
    const QByteArrayView body(pdf.constData(), end);
    if (!body.endsWith("%%EOF"))
        return false;
    const qsizetype mark = pdf.lastIndexOf("startxref", end);
    if (mark < 0)
        return false;
    bool ok = false;
    const qlonglong offset =
        pdf.mid(mark + 9, end - 5 - mark - 9).trimmed().toLongLong(&ok);
    return ok && offset > 0 && offset < mark && pdf.mid(offset, 4) == "xref";
}

namespace {

QString errnoText(int e) { return QString::fromLocal8Bit(std::strerror(e)); }

// Puts the written file `from` in the place of `to`: replacing a file of that name when
// `replace`, else only where none is.
bool putInPlace(const QString& from, const QString& to, bool replace, QString* why)
{
    const QByteArray src = QFile::encodeName(from), dst = QFile::encodeName(to);
    if (replace) {
        if (::rename(src.constData(), dst.constData()) == 0)
            return true;
        *why = errnoText(errno);
        return false;
    }
    if (::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0)
        return true;
    int e = errno;
    if (e == EINVAL || e == ENOSYS) {
        // A file system without that kind of rename: a hard link is made only where no
        // file is either.
        if (::link(src.constData(), dst.constData()) == 0) {
            ::unlink(src.constData());
            return true;
        }
        e = errno;
    }
    *why = e == EEXIST ? QStringLiteral("a file of that name is already there, and is kept")
                       : errnoText(e);
    return false;
}

// The PDF document of one page, and the painter on it, made before the page's Graphics.
struct PdfParts {
    PdfParts(std::unique_ptr<QIODevice> out, const QPageLayout& layout)
        : device(std::move(out)), writer(device.get())
    {
        // Drawn from the paper's corner: the page's margins are not the drawing's.
        writer.setPageLayout(QPageLayout(layout.pageSize(), layout.orientation(), QMarginsF(),
                                         QPageLayout::Point));
        writer.setResolution(kPdfResolution);
        writer.setTitle(kDocumentTitle);
        writer.setCreator(kDocumentTitle);
        if (pagePainter.begin(&writer)) {
            const double dotsPerPoint = kPdfResolution / 72.0;
            pagePainter.scale(dotsPerPoint, dotsPerPoint);
        }
    }
    std::unique_ptr<QIODevice> device;
    QPdfWriter writer;
    QPainter pagePainter;
};

QSize pagePoints(const QPageLayout& layout)
{
    const QRectF r = layout.fullRectPoints();
    return QSize(int(r.width()), int(r.height()));
}

class PdfPage : private PdfParts, public PageGraphics {
public:
    PdfPage(std::unique_ptr<QIODevice> out, const PrinterSetup& setup, QString queue)
        : PdfParts(std::move(out), setup.pageLayout),
          PageGraphics(pagePainter, pagePoints(setup.pageLayout).width(),
                       pagePoints(setup.pageLayout).height()),
          setup_(setup), queue_(std::move(queue))
    {
    }

    ~PdfPage() override
    {
        // A page released without finish() is sent now; only the thread of the windows
        // may show why it was not printed.
        if (!done_ && !finish() && QCoreApplication::instance()
            && QThread::currentThread() == QCoreApplication::instance()->thread())
            dialogs().msgBox(error_);
    }

    bool opened() const { return pagePainter.isActive(); }

    bool finish() override
    {
        if (done_)
            return ok_;
        done_ = true;
        const bool ended = pagePainter.isActive() && pagePainter.end();
        QString why;
        ok_ = ended ? deliver(&why) : (why = QStringLiteral("the page could not be drawn"), false);
        if (!ok_) {
            removeTemporaryFile();
            error_ = why.startsWith(QLatin1String("Cannot print:")) || outcomeUnknown_
                         ? why
                         : QStringLiteral("The page could not be printed on %1: %2.")
                               .arg(destination(), why);
        }
        return ok_;
    }

    void discard() override
    {
        if (done_)
            return;
        done_ = true;
        ok_ = false;
        error_ = QStringLiteral("The page was not printed.");
        if (pagePainter.isActive())
            pagePainter.end();
        removeTemporaryFile();
    }

    QString error() const override { return error_; }
    bool outcomeUnknown() const override { return outcomeUnknown_; }
    int jobId() const override { return jobId_; }

private:
    QString destination() const
    {
        return toFile() ? QStringLiteral("the file \"%1\"").arg(setup_.outputFileName)
                        : QStringLiteral("the printer \"%1\"").arg(queue_);
    }
    bool toFile() const { return !setup_.outputFileName.isEmpty(); }

    void removeTemporaryFile()
    {
        if (auto* file = qobject_cast<QFile*>(device.get())) {
            file->close();
            QFile::remove(file->fileName());
        }
    }

    // Writes the finished document to its file or hands it to its queue.
    bool deliver(QString* why)
    {
        if (!toFile()) {
            const QByteArray pdf = static_cast<QBuffer*>(device.get())->data();
            if (!isWholePdf(pdf)) {
                *why = QStringLiteral("the document could not be made whole");
                return false;
            }
            const cups::Submission sent = cups::submitPdf(
                queue_, pdf, kDocumentTitle, setup_.pageLayout.pageSize(), setup_.job);
            jobId_ = sent.job;
            outcomeUnknown_ = sent.outcome == cups::Submission::Outcome::Unknown;
            *why = sent.error;
            return sent.outcome == cups::Submission::Outcome::Printed;
        }
        auto* file = static_cast<QFile*>(device.get());
        const bool flushed = file->flush();
        const QString writeError = file->errorString();
        file->close();
        QFile back(file->fileName());
        if (!flushed || !back.open(QIODevice::ReadOnly) || !isWholePdf(back.readAll())) {
            *why = QStringLiteral("the file could not be written whole (%1); an earlier file of "
                                  "that name is kept")
                       .arg(flushed ? QStringLiteral("it was cut short") : writeError);
            return false;
        }
        back.close();
        QString placeError;
        if (!putInPlace(file->fileName(), setup_.outputFileName, setup_.replaceFile, &placeError)) {
            *why = placeError;
            return false;
        }
        return true;
    }

    PrinterSetup setup_;
    QString queue_;
    bool done_ = false;
    bool ok_ = false;
    QString error_;
    // A page handed to a queue: the queue's number of its job, and whether it may have
    // printed although finish() failed.
    int jobId_ = 0;
    bool outcomeUnknown_ = false;
};

}  // namespace

std::unique_ptr<PageGraphics> openPrinterPage(const PrinterSetup& setup, QString* error)
{
    const auto fail = [&](const QString& why) -> std::unique_ptr<PageGraphics> {
        if (error)
            *error = why;
        return nullptr;
    };
    std::unique_ptr<QIODevice> device;
    QString queue;
    if (!setup.outputFileName.isEmpty()) {
        if (!setup.replaceFile && QFileInfo::exists(setup.outputFileName))
            return fail(QStringLiteral("Cannot print: the file \"%1\" is already there, and is kept.")
                            .arg(setup.outputFileName));
        device = newFileBeside(setup.outputFileName);
        if (!device)
            return fail(QStringLiteral("Cannot print: the file \"%1\" could not be opened.")
                            .arg(setup.outputFileName));
    } else {
        const cups::QueueState state = cups::queueState(setup.printerName);
        if (const QString why = cups::whyNotPrintable(state); !why.isEmpty())
            return fail(cups::cannotPrint(state.name, why));
        queue = state.name;
        auto buffer = std::make_unique<QBuffer>();
        buffer->open(QIODevice::WriteOnly);
        device = std::move(buffer);
    }
    auto page = std::make_unique<PdfPage>(std::move(device), setup, queue);
    if (!page->opened()) {
        page->discard();
        return fail(QStringLiteral("Cannot print: the page could not be begun."));
    }
    return page;
}

}  // namespace plat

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
#include <sys/stat.h>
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

// The system's text for an error number; safe on any thread.
QString errnoText(int e)
{
    char buffer[256];
    return QString::fromLocal8Bit(strerror_r(e, buffer, sizeof buffer));
}

// Whether anything (a file, a folder, a dangling link) has this name.
bool nameTaken(const QByteArray& path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

// A page's PDF document on its way to a file: made in memory, then written to a new file
// beside the target, which is put in the target's place once its data is on the disk. The
// new file is removed when the page is not printed.
class PartFile : public QBuffer {
public:
    PartFile(int fd, QByteArray path) : fd_(fd), path_(std::move(path)) {}
    ~PartFile() override { remove(); }

    // Writes the document, whole, to the new file, checks it back and closes the file.
    // False with the reason in `why`.
    bool writeOut(QString* why);
    // Puts the closed file in the place of `target`: replacing a file of that name when
    // `replace`, else only where none is. 0, or the system's error number (EEXIST: a file
    // of that name is there and was kept).
    int putInPlace(const QByteArray& target, bool replace);
    void remove();

private:
    int fd_;
    QByteArray path_;
    bool placed_ = false;
};

// A new file of this process's own (no file of that name was there) in the folder of
// `target`, open for reading and writing. Its name is short and does not grow with the
// target's, so that any name the folder takes can be printed to. Null, with the system's
// reason in `why`, when none could be made.
std::unique_ptr<PartFile> newFileBeside(const QString& target, QString* why)
{
    const QString folder = QFileInfo(target).absolutePath();
    int e = EEXIST;
    for (int attempt = 0; attempt < 16 && e == EEXIST; ++attempt) {
        const QByteArray name = QFile::encodeName(
            folder + QStringLiteral("/.oxtrell-%1.part")
                         .arg(QRandomGenerator::global()->generate64() >> 16, 12, 16, QLatin1Char('0')));
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            auto file = std::make_unique<PartFile>(fd, name);
            file->open(QIODevice::WriteOnly);
            return file;
        }
        e = errno;
    }
    *why = errnoText(e);
    return nullptr;
}

// Writes all of `data` to `fd`; 0, or the error number of the write that failed (a write
// that comes back short is carried on with the rest, which then says why).
int writeAll(int fd, const QByteArray& data)
{
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        p += n;
        left -= n;
    }
    return 0;
}

// Reads the file `fd` back from its start: 0 when it holds exactly `data`, -1 when it holds
// something else, or the error number of the read that failed.
int holdsExactly(int fd, const QByteArray& data)
{
    QByteArray back(data.size() + 1, Qt::Uninitialized);  // one byte more: a longer file shows
    qsizetype got = 0;
    while (got < back.size()) {
        const ssize_t n = ::pread(fd, back.data() + got, size_t(back.size() - got), got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            break;
        got += n;
    }
    return got == data.size() && std::memcmp(back.constData(), data.constData(), size_t(got)) == 0
               ? 0
               : -1;
}

bool PartFile::writeOut(QString* why)
{
    const QByteArray& pdf = data();
    if (const int e = writeAll(fd_, pdf)) {
        *why = QStringLiteral("the file could not be written whole (%1)").arg(errnoText(e));
        return false;
    }
    // Only data on the disk counts as printed.
    if (::fsync(fd_) != 0) {
        *why = QStringLiteral("the file could not be written to the disk (%1)").arg(errnoText(errno));
        return false;
    }
    if (const int e = holdsExactly(fd_, pdf)) {
        *why = e < 0 ? QStringLiteral("the file read back is not the document written")
                     : QStringLiteral("the file could not be read back (%1)").arg(errnoText(e));
        return false;
    }
    const int closed = ::close(fd_);
    const int e = errno;
    fd_ = -1;
    if (closed != 0) {
        *why = QStringLiteral("the file could not be written whole (%1)").arg(errnoText(e));
        return false;
    }
    return true;
}

int PartFile::putInPlace(const QByteArray& target, bool replace)
{
    const char* src = path_.constData();
    const char* dst = target.constData();
    const auto placed = [this] {
        placed_ = true;
        return 0;
    };
    if (replace)
        return ::rename(src, dst) == 0 ? placed() : errno;
    if (::renameat2(AT_FDCWD, src, AT_FDCWD, dst, RENAME_NOREPLACE) == 0)
        return placed();
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without that kind of rename: a hard link is made only where no file
    // is either.
    if (::link(src, dst) == 0) {
        ::unlink(src);
        return placed();
    }
    if (errno == EEXIST)
        return EEXIST;
    // Nor hard links (FAT, exFAT): the name is taken with an empty file of our own, made
    // only where no file is, and the written file then takes the place of that one.
    const int reservation = ::open(dst, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (reservation < 0)
        return errno;
    struct stat reserved;
    const bool known = ::fstat(reservation, &reserved) == 0;
    ::close(reservation);
    if (::rename(src, dst) == 0)
        return placed();
    const int e = errno;
    // An empty file must not stay behind looking like a label; it is removed only while it
    // is still the one made here.
    struct stat now;
    if (known && ::lstat(dst, &now) == 0 && now.st_dev == reserved.st_dev
        && now.st_ino == reserved.st_ino && now.st_size == 0)
        ::unlink(dst);
    return e;
}

void PartFile::remove()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!placed_)
        ::unlink(path_.constData());
    placed_ = true;  // gone either way
}

// Makes a rename in the folder of `file` last: the folder itself is written to the disk.
// The file is in its place by then, so a folder that cannot be synced changes nothing of
// the outcome.
void syncFolderOf(const QString& file)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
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

    // A PDF file holds every copy chosen; a printer's queue makes its copies itself.
    int copies() const override { return toFile() ? std::max(1, setup_.job.copies) : 1; }

protected:
    bool beginNextCopy() override
    {
        if (!done_ && writer.newPage())
            return true;
        discard();
        error_ = QStringLiteral("The page could not be printed on %1: the page of its next copy "
                                "could not be begun.")
                     .arg(destination());
        return false;
    }

private:
    QString destination() const
    {
        return toFile() ? QStringLiteral("the file \"%1\"").arg(setup_.outputFileName)
                        : QStringLiteral("the printer \"%1\"").arg(queue_);
    }
    bool toFile() const { return !setup_.outputFileName.isEmpty(); }

    void removeTemporaryFile()
    {
        if (auto* file = dynamic_cast<PartFile*>(device.get()))
            file->remove();
    }

    // Writes the finished document to its file or hands it to its queue.
    bool deliver(QString* why)
    {
        // Either way the document is made in memory first.
        const QByteArray& pdf = static_cast<QBuffer*>(device.get())->data();
        if (!isWholePdf(pdf)) {
            *why = QStringLiteral("the document could not be made whole");
            return false;
        }
        if (!toFile()) {
            const cups::Submission sent = cups::submitPdf(
                queue_, pdf, kDocumentTitle, setup_.pageLayout.pageSize(), setup_.job);
            jobId_ = sent.job;
            outcomeUnknown_ = sent.outcome == cups::Submission::Outcome::Unknown;
            *why = sent.error;
            return sent.outcome == cups::Submission::Outcome::Printed;
        }
        auto* file = static_cast<PartFile*>(device.get());
        const QByteArray target = QFile::encodeName(setup_.outputFileName);
        if (file->writeOut(why)) {
            const int placeError = file->putInPlace(target, setup_.replaceFile);
            if (placeError == 0) {
                syncFolderOf(setup_.outputFileName);
                return true;
            }
            if (placeError == EEXIST) {
                *why = QStringLiteral("a file of that name is already there, and is kept");
                return false;
            }
            *why = QStringLiteral("the file could not be put in its place (%1)")
                       .arg(errnoText(placeError));
        }
        // Nothing was written over a file of that name.
        if (nameTaken(target))
            *why += QStringLiteral("; the earlier file of that name is kept");
        return false;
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
        QString why;
        device = newFileBeside(setup.outputFileName, &why);
        if (!device)
            return fail(QStringLiteral("Cannot print: the file \"%1\" could not be opened (%2).")
                            .arg(setup.outputFileName, why));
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

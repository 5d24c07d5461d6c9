// Label printers with real drivers: CUPS' own sample DYMO and Zebra ZPL drivers (made with
// ppdc before the tests run) and the tests' own label printer. A page goes only to a queue
// that has its paper, or takes a custom size of it; the Zebra prints the label 1:1 on its
// 4 x 6 in stock with every barcode readable. Qt's page setup keeps the label page whatever
// the default printer lists.
#include "platform/graphics.h"
#include "platform/printer.h"
#include "print/label_page.h"
#include "print/print_settings.h"
#include "tests/cups/qt_dialogs_to_a_queue.h"
#include "tests/platform/qstring_print.h"
#include "tests/support/cups_queue.h"
#include "tests/support/modal_script.h"
#include "tests/support/sample_label.h"
#include "tests/support/zbar_decode.h"

#include <QRegularExpression>
#include <algorithm>

using testing_support::ModalScript;
using testing_support::cups::TestQueue;
using Texts = std::vector<QString>;

namespace {

QString samplePpd(const char* name)
{
    return QStringLiteral(OX_SAMPLE_PPDS "/") + QLatin1String(name);
}

// The picture a Zebra ZPL driver sends (rastertolabel: "~DGR:CUPS.GRF,total,bytesPerRow,"
// then hexadecimal rows in ZPL's compression), one bit a dot, black where set. A null image
// when the data cannot be read.
QImage zplGraphic(const QByteArray& zpl)
{
    static const QRegularExpression header(QStringLiteral("~DGR:CUPS\\.GRF,(\\d+),(\\d+),"));
    const QRegularExpressionMatch m = header.match(QString::fromLatin1(zpl));
    if (!m.hasMatch())
        return {};
    const int rowBytes = m.captured(2).toInt();
    const int rows = m.captured(1).toInt() / std::max(rowBytes, 1);
    const int digits = rowBytes * 2;
    QImage image(rowBytes * 8, rows, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    QByteArray row, previous(digits, '0');
    int row_ = 0, count = 0;
    const auto endRow = [&] {
        if (row_ < rows) {
            const QByteArray bytes = QByteArray::fromHex(row.leftJustified(digits, '0'));
            std::copy_n(bytes.constData(), rowBytes, image.scanLine(row_));
        }
        ++row_;
        previous = row.leftJustified(digits, '0');
        row.clear();
    };
    for (qsizetype i = m.capturedEnd(0); i < zpl.size() && row_ < rows; ++i) {
        const char c = zpl[i];
        if (c >= 'G' && c <= 'Y') {
            count += c - 'G' + 1;
        } else if (c >= 'g' && c <= 'z') {
            count += (c - 'g' + 1) * 20;
        } else if (c == ',' || c == '!') {
            row = row.leftJustified(digits, c == ',' ? '0' : 'F');
            endRow();
        } else if (c == ':') {
            row = previous;
            endRow();
        } else if (std::isxdigit(uchar(c))) {
            row += QByteArray(std::max(count, 1), c);
            count = 0;
            if (row.size() >= digits)
                endRow();
        } else if (c == '^') {
            break;  // the graphic ends; the label's commands follow
        }
    }
    return row_ >= rows ? image : QImage();
}

struct PageChoice {
    const char* what;
    QPageLayout layout;
    const char* inches;  // the paper, as the message names it
};
const PageChoice kPages[] = {
    {"the 6 x 4 in label", plat::PrinterSetup().pageLayout, "4 x 6 in"},
    {"a custom 504 x 324 point page", ModalScript::customPage(504, 324), "4.5 x 7 in"},
};

class LabelDrivers : public QtDialogsToAQueue {};

}  // namespace

TEST_F(LabelDrivers, APageGoesOnlyToAQueueThatHasItsPaperOrTakesItsSize)
{
    const struct {
        const char* driver;
        QString ppd;
        // What the driver is told to print on, for each page of kPages; empty: the queue has
        // no such paper.
        const char* pageSize[2];
    } cases[] = {
        {"the tests' label printer", {}, {"w288h432", "Custom.324x504"}},
        {"Zebra ZPL", samplePpd("zebra.ppd"), {"w288h432", "Custom.324x504"}},
        {"DYMO", samplePpd("dymo.ppd"), {"", ""}},
    };
    const auto fields = testing_support::sampleLabel();
    QString problem;
    const auto barcodes = print::makeLabelBarcodes(fields, &problem);
    ASSERT_TRUE(barcodes) << problem.toStdString();
    for (const auto& c : cases) {
        for (int p = 0; p < 2; ++p) {
            SCOPED_TRACE(std::string(c.driver) + ", " + kPages[p].what);
            TestQueue queue({{}, c.ppd});
            ASSERT_TRUE(queue.isReady()) << queue.error();
            plat::PrinterSetup setup;
            setup.printerName = queue.name();
            setup.pageLayout = kPages[p].layout;
            QString error;
            auto page = plat::openPrinterPage(setup, &error);
            ASSERT_TRUE(page) << error.toStdString();
            const bool printed = page->drawAndSend(
                [&](plat::Graphics& g) { print::drawLabelPage(g, fields, *barcodes); });

            if (!*c.pageSize[p]) {
                EXPECT_FALSE(printed);
                EXPECT_FALSE(page->outcomeUnknown());
                EXPECT_EQ(page->error(), QStringLiteral("Cannot print: the printer \"%1\" has no "
                                                        "paper of the page's size (%2).")
                                             .arg(queue.name(), QLatin1String(kPages[p].inches)));
                EXPECT_TRUE(queue.jobs().empty()) << queue.describe();
                continue;
            }
            ASSERT_TRUE(printed) << page->error().toStdString();
            const auto jobs = queue.waitForJobs(1, std::chrono::seconds(60));
            ASSERT_EQ(jobs.size(), 1u) << queue.describe();
            EXPECT_EQ(jobs[0].option(QStringLiteral("PageSize")), QLatin1String(c.pageSize[p]))
                << jobs[0].options.toStdString();
            if (c.ppd.isEmpty() || p != 0)
                continue;
            // The Zebra's picture: the 4 x 6 in stock at 203 dpi (4 in rounded up to whole
            // bytes), the label turned onto it 1:1, both barcodes of both panels readable.
            const QImage zebra = zplGraphic(jobs[0].document());
            ASSERT_FALSE(zebra.isNull()) << jobs[0].document().left(200).toStdString();
            EXPECT_EQ(zebra.size(), QSize(816, 1218));
            Texts reads = testing_support::decodeCode128Texts(zebra);
            std::sort(reads.begin(), reads.end());
            EXPECT_EQ(reads, (Texts{QStringLiteral("0399EGC1255"), QStringLiteral("Q0040C")}));
        }
    }
}

// A DYMO queue as the default printer (or first in the list when there is no default):
// Qt's page setup would open on its first paper, "Address", and confirmed unchanged would
// print every later page on A4, to every queue. The page setup opens on the label page and
// keeps it; the DYMO is named as having no such paper, and the Zebra prints the label.
TEST_F(LabelDrivers, ThePageSetupKeepsTheLabelPageWhateverTheDefaultPrinterLists)
{
    for (const bool asDefault : {true, false}) {
        SCOPED_TRACE(asDefault ? "the DYMO as the default printer" : "no default printer");
        reset();
        testing_support::cups::OwnScheduler own;  // its only queues, and no default
        ASSERT_TRUE(own.isReady()) << own.error();
        TestQueue dymo({QStringLiteral("a_dymo"), samplePpd("dymo.ppd")});
        TestQueue zebra({QStringLiteral("b_zebra"), samplePpd("zebra.ppd")});
        ASSERT_TRUE(dymo.isReady()) << dymo.error();
        ASSERT_TRUE(zebra.isReady()) << zebra.error();
        if (asDefault) {
            ASSERT_TRUE(dymo.makeDefault()) << dymo.describe();
        }

        std::vector<QString> messages;
        {
            ModalScript script;
            script.then(ModalScript::Kind::PageSetup, [&](QDialog* d) {
                script.notes.push_back(ModalScript::panelPaperName(d));
                const QSizeF shown = ModalScript::panelPaperPoints(d);
                EXPECT_NEAR(shown.width(), 432, 0.5);
                EXPECT_NEAR(shown.height(), 288, 0.5);
                d->accept();
            });
            script.printToPrinter(dymo.name());
            script.readMessage(&messages);
            print::printLabelCommand(testing_support::sampleLabel());
            ASSERT_EQ(script.notes.size(), 1u);
            EXPECT_EQ(script.notes[0], QStringLiteral("4 x 6 in"));
        }
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], QStringLiteral("Cannot print: the printer \"%1\" has no paper of "
                                              "the page's size (4 x 6 in).")
                                   .arg(dymo.name()));
        EXPECT_TRUE(dymo.jobs().empty()) << dymo.describe();
        plat::PrinterSetup kept;
        ASSERT_TRUE(kept.setSetupString(Module1::gPrintSettings));
        EXPECT_EQ(kept.pageLayout.fullRectPoints(), QRectF(0, 0, 432, 288));

        {
            ModalScript script;
            script.printToPrinter(zebra.name());
            print::printLabelCommand(testing_support::sampleLabel());
        }
        const auto jobs = zebra.waitForJobs(1, std::chrono::seconds(60));
        ASSERT_EQ(jobs.size(), 1u) << zebra.describe();
        EXPECT_EQ(jobs[0].option(QStringLiteral("PageSize")), QStringLiteral("w288h432"))
            << jobs[0].options.toStdString();
        EXPECT_EQ(zplGraphic(jobs[0].document()).size(), QSize(816, 1218));
    }
}

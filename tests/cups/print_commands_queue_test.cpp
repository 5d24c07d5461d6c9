// "Print Label" and "Text Only" to a CUPS print queue through Qt's own page setup and print
// dialogs: what the queue receives, and what the user is told when the queue does not print.
#include "platform/dialogs.h"
#include "platform/graphics.h"
#include "platform/printer.h"
#include "print/label_page.h"
#include "print/print_settings.h"
#include "tests/cups/qt_dialogs_to_a_queue.h"
#include "tests/platform/qstring_print.h"
#include "tests/support/cups_queue.h"
#include "tests/support/modal_script.h"
#include "tests/support/pdf_raster.h"
#include "tests/support/sample_label.h"

#include <QComboBox>
#include <QRadioButton>
#include <QProcess>
#include <functional>

using testing_support::ModalScript;
using testing_support::cups::TestQueue;
using Texts = std::vector<QString>;

namespace {

class PrintCommandsToAQueue : public QtDialogsToAQueue {};

// A CUPS command on the private scheduler (CUPS_SERVER names it).
bool cupsCommand(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    const bool ok = p.waitForFinished(30000) && p.exitCode() == 0;
    EXPECT_TRUE(ok) << program.toStdString() << " " << args.join(QLatin1Char(' ')).toStdString()
                    << ": " << p.readAllStandardError().toStdString();
    return ok;
}

// What the capture queue's driver is told to print on for a page of `page` points as it
// stands, lying across: its own 4 x 6 in paper, else the custom size upright.
QString pageSizeOption(const QSizeF& page)
{
    return page == QSizeF(432, 288)
               ? QStringLiteral("w288h432")
               : QStringLiteral("Custom.%1x%2").arg(page.height()).arg(page.width());
}

}  // namespace

TEST_F(PrintCommandsToAQueue, TheQueueReceivesOneJobOnThePageSetUpWithTheCopiesChosen)
{
    // Custom pages bigger than the label, which is drawn from the page's top-left corner.
    const testing_support::PageSetupChoice cases[] = {
        testing_support::unchangedPageSetup(), testing_support::customPageSetup(504, 324)};
    for (const auto& c : cases) {
        for (const testing_support::PrintCommand& command : testing_support::kPrintCommands) {
            SCOPED_TRACE(c.what + ", " + command.name);
            reset();
            TestQueue queue;
            ASSERT_TRUE(queue.isReady()) << queue.error();
            // The page setup dialog opens on the default printer, as a user's would.
            ASSERT_TRUE(queue.makeDefault()) << queue.describe();
            {
                ModalScript script;
                c.answer(script);
                script.printToPrinter(queue.name(), 2);
                command.run();
            }
            const auto jobs = queue.waitForJobs(1);
            ASSERT_EQ(jobs.size(), 1u) << queue.describe();
            const auto& job = jobs[0];
            EXPECT_EQ(job.copies, 2);
            EXPECT_EQ(job.title, QStringLiteral("Corvanta Oxtrell"));
            EXPECT_EQ(job.contentType, QStringLiteral("application/pdf"));
            // The paper asked for is the page's: the queue's own 4 x 6 in, or the custom size.
            EXPECT_EQ(job.option(QStringLiteral("PageSize")), pageSizeOption(c.page))
                << job.options.toStdString();
            QString error;
            const auto info = testing_support::pdfInfo(job.documentPath, &error);
            ASSERT_EQ(info.pages, 1) << error.toStdString();
            EXPECT_NEAR(info.pageSizes[0].width(), c.page.width(), 0.5);
            EXPECT_NEAR(info.pageSizes[0].height(), c.page.height(), 0.5);
            EXPECT_EQ(info.rotations[0], 0);
            if (!command.barcodes)
                continue;
            for (const auto& [dpi, mode] : {std::pair{203, testing_support::RasterMode::Mono},
                                            std::pair{300, testing_support::RasterMode::Gray}}) {
                const QImage page =
                    testing_support::rasterisePdfPage(job.documentPath, 1, dpi, mode, &error);
                ASSERT_FALSE(page.isNull()) << error.toStdString();
                const auto reads = testing_support::decodePanels(page, dpi);
                const Texts expected{QStringLiteral("0399EGC1255"), QStringLiteral("Q0040C")};
                EXPECT_EQ(reads.left, expected) << dpi << " dpi";
                EXPECT_EQ(reads.right, expected) << dpi << " dpi";
            }
        }
    }
}

TEST_F(PrintCommandsToAQueue, AQueueThatDoesNotPrintIsNamedWithItsReasonAndGetsNothing)
{
    struct Case {
        const char* what;
        // Done to the queue before the print dialog opens, and while it is open.
        std::function<void(TestQueue&)> before, whileOpen;
        const char* reason;
    };
    const Case cases[] = {
        {"stopped", [](TestQueue& q) { ASSERT_TRUE(q.stop()); }, {}, "is stopped (paused)"},
        {"stopped with the administrator's reason",
         [](TestQueue& q) {
             ASSERT_TRUE(cupsCommand(QStringLiteral("cupsdisable"),
                                     {QStringLiteral("-r"), QStringLiteral("Out of labels"), q.name()}));
         },
         {}, "is stopped (Out of labels)"},
        {"rejecting jobs", [](TestQueue& q) { ASSERT_TRUE(q.reject()); }, {},
         "does not accept jobs"},
        {"stopped while the dialog is open", {}, [](TestQueue& q) { ASSERT_TRUE(q.stop()); },
         "is stopped"},
        {"removed while the dialog is open", {}, [](TestQueue& q) { ASSERT_TRUE(q.remove()); },
         "cannot be found"},
        // A quota of 1 KB, reached by the first job: the scheduler creates no further job.
        {"over its quota",
         [](TestQueue& q) {
             ASSERT_TRUE(cupsCommand(QStringLiteral("lpadmin"), {QStringLiteral("-p"), q.name(),
                                  QStringLiteral("-o"), QStringLiteral("job-quota-period=86400"),
                                  QStringLiteral("-o"), QStringLiteral("job-k-limit=1")}));
             plat::PrinterSetup setup;
             setup.printerName = q.name();
             QString error;
             auto page = plat::openPrinterPage(setup, &error);
             ASSERT_TRUE(page) << error.toStdString();
             page->drawString(QStringLiteral("the first job"), 50, 50);
             ASSERT_TRUE(page->finish()) << page->error().toStdString();
             ASSERT_EQ(q.waitForJobs(1).size(), 1u) << q.describe();
         },
         {}, "Quota limit reached"},
    };
    Module1::gPrintSettings = plat::PrinterSetup().setupString();
    for (const Case& c : cases) {
        for (const testing_support::PrintCommand& command : testing_support::kPrintCommands) {
            SCOPED_TRACE(std::string(c.what) + ", " + command.name);
            TestQueue queue;
            ASSERT_TRUE(queue.isReady()) << queue.error();
            if (c.before)
                c.before(queue);
            const size_t jobsBefore = queue.jobs().size();
            std::vector<QString> messages;
            {
                ModalScript script;
                script.then(ModalScript::Kind::Print, [&](QDialog* d) {
                    auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers"));
                    ASSERT_TRUE(printers);
                    printers->setCurrentIndex(printers->findText(queue.name()));
                    if (c.whileOpen)
                        c.whileOpen(queue);
                    d->accept();
                });
                script.readMessage(&messages);
                command.run();
            }
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_TRUE(messages[0].contains(QStringLiteral("\"%1\"").arg(queue.name())))
                << messages[0].toStdString();
            EXPECT_TRUE(messages[0].contains(QLatin1String(c.reason))) << messages[0].toStdString();
            // No job was left with the scheduler, none printed.
            if (QString(c.what) != QLatin1String("removed while the dialog is open")) {
                EXPECT_TRUE(queue.waitUntilIdle()) << queue.describe();
                const auto jobs = queue.jobs(CUPS_WHICHJOBS_ACTIVE);
                EXPECT_TRUE(jobs.empty()) << queue.describe();
                EXPECT_EQ(queue.capturedJobs().size(), jobsBefore) << queue.describe();
            }
        }
    }
}

// Portrait alone chosen, in the page setup dialog or in the print dialog's properties, prints
// the page upright: the orientation is a change of the page like a change of paper.
TEST_F(PrintCommandsToAQueue, PortraitAloneChosenInADialogPrintsThePageUpright)
{
    const auto portrait = [](QDialog* d) {
        auto* button = d->findChild<QRadioButton*>(QStringLiteral("portrait"));
        ASSERT_TRUE(button);
        button->click();
        d->accept();
    };
    const std::pair<const char*, std::function<void(ModalScript&, const QString&)>> cases[] = {
        {"in the page setup dialog",
         [&](ModalScript& s, const QString& queue) {
             s.then(ModalScript::Kind::PageSetup, portrait);
             s.printToPrinter(queue);
         }},
        {"in the print dialog's properties",
         [&](ModalScript& s, const QString& queue) {
             s.confirmPageSetup();
             s.printToPrinterThroughProperties(queue, portrait);
         }},
    };
    for (const auto& [what, answer] : cases) {
        SCOPED_TRACE(what);
        reset();
        TestQueue queue;
        ASSERT_TRUE(queue.isReady()) << queue.error();
        {
            ModalScript script;
            answer(script, queue.name());
            print::printLabelCommand(testing_support::sampleLabel());
        }
        const auto jobs = queue.waitForJobs(1);
        ASSERT_EQ(jobs.size(), 1u) << queue.describe();
        QString error;
        const auto info = testing_support::pdfInfo(jobs[0].documentPath, &error);
        ASSERT_EQ(info.pages, 1) << error.toStdString();
        EXPECT_EQ(info.pageSizes[0], QSizeF(288, 432));
        EXPECT_EQ(info.rotations[0], 0);
        EXPECT_EQ(jobs[0].option(QStringLiteral("PageSize")), QStringLiteral("w288h432"));
    }
}

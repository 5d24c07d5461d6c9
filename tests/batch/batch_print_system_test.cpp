// A batch run whose print system stops answering: the run stops with the label that met a
// request running out of its time limit, and the rows after it are named once, together,
// as not printed.
//
// The request that runs out of time is a real one, to a print server that takes the
// connection and never answers (a socket of the test's own that nobody reads from).
#include "batch/batch_print.h"
#include "platform/clock.h"
#include "platform/cups_queue.h"
#include "print/print_settings.h"
#include "tests/platform/qstring_print.h"
#include "tests/support/image_page.h"
#include "tests/support/scripted_dialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QByteArray kRows =
    "399EGC1255,100234,40,0,V1001,PO55501,USA,1/5/2016,0,TARNEL 1008,Blue widget\n"
    "1234AB12,100235,7,3,V1002,PO55502,Mexico,2/29/16,5,PELLARY 1009,Red widget\n"
    "399EGC1255,100234,0,0,V1,PO1,USA,1/5/2016,0,TARNEL 1008,Widget\n"  // fails Calculate
    "77XY3,100236,40.7,0,V1003,PO55503,Canada,12/31/2020,6,VESSMOOR 1020,Green\n"
    "399EGC1255,100234,40,0,V1001,PO55501,USA,1/5/2016,0,TARNEL 1008,Blue widget\n"
    "1234AB12,100235,7,3,V1002,PO55502,Mexico,2/29/16,5,PELLARY 1009,Red widget\n";

const QString kUnreachable =
    QStringLiteral("Cannot print: the printer \"Dock 3\" cannot be reached (Timed out).");

// How the label that meets the time-out ends.
enum class Ends { NotOpened, NotPrinted, Unknown };

class BatchRunTimeOut : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString csv = dir.filePath(QStringLiteral("rows.csv"));
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kRows);
        f.close();
        plat::setClock([] { return QDateTime(QDate(2024, 6, 1), QTime(12, 0)); });
        Module1::gPrintSettings = plat::PrinterSetup().setupString();
        w = batch::BatchPrint::open({});
        w->CheckBox1->setChecked(false);
        dialogs.chooseFile(csv);
        w->ReadCSV1->click();
        w->CalculateBatch->click();
    }
    void TearDown() override
    {
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        plat::setClock({});
        Module1::gPrintSettings.clear();
        Module1::g_PageSetup.reset();
    }

    QTemporaryDir dir;
    testing_support::ScriptedDialogs dialogs;
    batch::BatchPrint* w = nullptr;
};

}  // namespace

TEST_F(BatchRunTimeOut, TheRunStopsAtTheLabelThatMetATimeOut)
{
    const struct {
        const char* what;
        int label;  // the label, counted from 1, that meets the time-out
        Ends ends;
        QString message;
    } cases[] = {
        {"a later label not printed", 2, Ends::NotPrinted,
         "1 label was printed on the printer \"Dock 3\".\n\n"
         "1 label was not printed:\nRow 2 (US SKU \"1234AB12\"): " + kUnreachable + "\n\n"
         "The printer \"Dock 3\" did not answer in time, so the run stopped at row 2: the 3 "
         "labels of rows 4 to 6 were not printed."},
        {"the first label, which may have printed", 1, Ends::Unknown,
         "No label was printed.\n\n"
         "1 label may or may not have been printed: the printer \"Dock 3\" took its job, but "
         "could not be asked afterwards what became of it. Check the printer's queue before "
         "printing it again:\nRow 1 (US SKU \"399EGC1255\"): job 12.\n\n"
         "The printer \"Dock 3\" did not answer in time, so the run stopped at row 1: the 4 "
         "labels of rows 2 to 6 were not printed."},
        {"a label whose printer could not be asked whether it takes jobs", 4, Ends::NotOpened,
         "3 labels were printed on the printer \"Dock 3\".\n\n"
         "1 label was not printed:\nRow 5 (US SKU \"399EGC1255\"): " + kUnreachable + "\n\n"
         "The printer \"Dock 3\" did not answer in time, so the run stopped at row 5: the label "
         "of row 6 was not printed."},
    };

    // A print server that takes every connection (the system queues them for it) and never
    // answers, with a short limit.
    const QByteArray server = QFile::encodeName(dir.filePath(QStringLiteral("silent.sock")));
    const int silent = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(silent, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(std::size_t(server.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, server.constData(), std::size_t(server.size()));
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(silent, 64), 0);
    cupsSetServer(server.constData());
    const auto limit = plat::cups::requestTimeLimit();
    plat::cups::setRequestTimeLimit(std::chrono::milliseconds(200));
    // A request to it, which runs out of time.
    const auto timeOut = [] {
        const int before = plat::cups::timedOutRequests();
        plat::cups::queueState(QStringLiteral("Dock 3"));
        EXPECT_GT(plat::cups::timedOutRequests(), before);
    };
    // Requests of earlier runs that ran out of time do not stop the next one.
    timeOut();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::PrintedPages pages;
        auto images = testing_support::imagePages(pages, 72);
        int opened = 0;
        dialogs.pageFactory = [&](plat::PrinterSetup& s) -> std::unique_ptr<plat::PageGraphics> {
            s.printerName = QStringLiteral("Dock 3");  // as the print dialog chooses it
            if (++opened != c.label)
                return images(s);
            switch (c.ends) {
            case Ends::NotOpened:
                timeOut();
                dialogs.pageError = kUnreachable;
                return nullptr;
            case Ends::NotPrinted:
                return std::make_unique<testing_support::FailingPage>(432, 288, kUnreachable, 0, timeOut);
            case Ends::Unknown:
                return std::make_unique<testing_support::FailingPage>(432, 288, kUnreachable, 12, timeOut);
            }
            return nullptr;
        };
        dialogs.shown.clear();
        dialogs.confirm();
        w->PrintBatch->setEnabled(true);  // the row that fails "Calculate" is skipped
        w->PrintBatch->click();
        EXPECT_EQ(opened, c.label);
        EXPECT_EQ(int(pages.images.size()), c.label - 1);
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages()[0], c.message);
        EXPECT_EQ(dialogs.shown.back().icon, 1);
    }
    plat::cups::setRequestTimeLimit(limit);
    cupsSetServer(nullptr);
    ::close(silent);
}

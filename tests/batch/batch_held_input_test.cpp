// A person's click on "Print Batch" while a run prints, on a real X server: the window
// handles it while the labels print, on the disabled button, so it starts nothing, neither
// then nor when the run ends. Run by under_xvfb.sh; the click comes from xdotool, as a
// mouse's would.
#include "batch/batch_print.h"
#include "platform/clock.h"
#include "print/print_settings.h"
#include "tests/platform/qstring_print.h"
#include "tests/support/image_page.h"
#include "tests/support/scripted_dialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// A click of the mouse's left button at `at` on the screen, through the X server.
void clickOnScreen(QPoint at)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("mousemove"), QString::number(at.x()),
                   QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(xdotool.waitForFinished(10000)) << "xdotool did not end";
    ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
}

}  // namespace

TEST(BatchHeldInput, AClickMadeWhileARunPrintsStartsNoRunWhenItEnds)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run by under_xvfb.sh";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString csv = dir.filePath(QStringLiteral("rows.csv"));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (int i = 0; i < 5; ++i)
        f.write("399EGC1255,100234,40,0,V1001,PO55501,USA,1/5/2016,0,TARNEL 1008,Blue widget\n");
    f.close();

    plat::setClock([] { return QDateTime(QDate(2024, 6, 1), QTime(12, 0)); });
    Module1::gPrintSettings = plat::PrinterSetup().setupString();
    testing_support::ScriptedDialogs dialogs;
    batch::BatchPrint* w = batch::BatchPrint::open({});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->CheckBox1->setChecked(false);
    dialogs.chooseFile(csv);
    w->ReadCSV1->click();
    w->CalculateBatch->click();
    ASSERT_TRUE(w->PrintBatch->isEnabled());
    const QPoint button = w->PrintBatch->mapToGlobal(w->PrintBatch->rect().center());

    testing_support::PrintedPages pages;
    auto images = testing_support::imagePages(pages, 72);
    dialogs.pageFactory = [&](plat::PrinterSetup& s) {
        // With the first label the person clicks "Print Batch"; each label then takes long
        // enough for the window to handle its events between them.
        if (pages.opened == 0)
            clickOnScreen(button);
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        return images(s);
    };
    dialogs.shown.clear();
    dialogs.confirm();
    w->PrintBatch->click();
    QTest::qWait(500);  // whatever of the click is still to come

    EXPECT_EQ(dialogs.kinds(), (std::vector<QString>{"printDialog", "openPrinter", "openPrinter",
                                                     "openPrinter", "openPrinter"}));
    EXPECT_EQ(pages.images.size(), 5u);
    EXPECT_TRUE(w->PrintBatch->isEnabled());

    // The same click once no run prints does start one: the click reaches the button.
    dialogs.shown.clear();
    dialogs.confirm();
    clickOnScreen(button);
    QTest::qWait(300);
    EXPECT_EQ(dialogs.kinds().size(), 5u);
    EXPECT_EQ(pages.images.size(), 10u);

    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    plat::setClock({});
    Module1::gPrintSettings.clear();
    Module1::g_PageSetup.reset();
}

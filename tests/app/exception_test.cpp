// An exception that escapes a handler is reported where the event was delivered, and the
// run goes on. Runs with the application's own QApplication.
#include "app/ox_application.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/skip_policy.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

class Thrower : public QObject {
public:
    int handled = 0;
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("the handler failed");
        if (e->type() == QEvent::User + 1)
            throw 42;
        if (e->type() == QEvent::User + 2) {
            ++handled;
            return true;
        }
        return QObject::event(e);
    }
};

TEST(UncaughtException, IsReportedAndTheRunGoesOn)
{
    testing_support::ScriptedDialogs dialogs;
    Thrower t;
    QEvent failing(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&t, &failing));
    QEvent odd(static_cast<QEvent::Type>(QEvent::User + 1));
    EXPECT_FALSE(QCoreApplication::sendEvent(&t, &odd));
    ASSERT_EQ(dialogs.kinds(), (std::vector<QString>{"exception", "exception"}));
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("the handler failed"));
    EXPECT_FALSE(dialogs.shown[1].text.isEmpty());

    // Events are still delivered, posted ones through the event loop too.
    QEvent fine(static_cast<QEvent::Type>(QEvent::User + 2));
    EXPECT_TRUE(QCoreApplication::sendEvent(&t, &fine));
    QCoreApplication::postEvent(&t, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&t, new QEvent(static_cast<QEvent::Type>(QEvent::User + 2)));
    QCoreApplication::processEvents();
    EXPECT_EQ(t.handled, 2);
    EXPECT_EQ(dialogs.kinds().size(), 3u);
}

TEST(UncaughtException, FromAButtonsHandlerLeavesTheButtonUsable)
{
    testing_support::ScriptedDialogs dialogs;
    QPushButton button(QStringLiteral("Calculate"));
    int presses = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        if (++presses == 1)
            throw std::out_of_range("row 7 does not exist");
    });
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    {
        // The exception unwinds through Qt's event delivery, which is built without
        // exception support and so skips its clean-up: the copy of the mouse event leaks.
        // That is the price of going on after such a failure, not a leak of ours.
#if defined(__SANITIZE_ADDRESS__)
        __lsan::ScopedDisabler notCounted;
#endif
        QTest::mouseClick(&button, Qt::LeftButton);
    }
    ASSERT_EQ(dialogs.kinds(), std::vector<QString>{"exception"});
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("row 7 does not exist"));
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(dialogs.kinds().size(), 1u);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    testing_support::installSkipPolicy();
    OxApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

// Shared main for the test programs: a headless QApplication for widget tests.
#include "tests/support/skip_policy.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    testing_support::installSkipPolicy();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

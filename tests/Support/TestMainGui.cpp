// Test entry for tests that need a QGuiApplication (offscreen in CI).
#include "tests/Support/TestLocale.h"
#include "tests/Support/TestProcess.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Tests never draw on a real screen, also when CTest lists them before running.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    orvane::test::takeRequestedLocale();
    orvane::test::leaveOutOpenAlSink();
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Nothing a test left on a worker may run on while the process ends.
    orvane::test::finishLeftWork();
    return result;
}

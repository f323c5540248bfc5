// Test entry: a QCoreApplication exists for the whole run, so event loops, timers and coroutines work.
#include "tests/Support/TestLocale.h"
#include "tests/Support/TestProcess.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    orvane::test::takeRequestedLocale();
    orvane::test::leaveOutOpenAlSink();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Nothing a test left on a worker may run on while the process ends.
    orvane::test::finishLeftWork();
    return result;
}

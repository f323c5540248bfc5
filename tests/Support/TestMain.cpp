// Test entry: a QCoreApplication exists for the whole run, so event loops, timers and coroutines work.
#include "tests/Support/TestLocale.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    orvane::test::takeRequestedLocale();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "Platform/QuitSignals.h"

#include <QCoreApplication>
#include <QThread>

#include <csignal>
#include <gtest/gtest.h>

namespace orvane::platform {
namespace {

// The signals reach the main thread as requests and end nothing; once the handlers go, the signals stay
// ignored until the process exits, so a second one while it settles ends nothing either.
TEST(QuitSignalsTest, SignalsBecomeRequestsOnTheMainThreadUntilTheHandlerGoes)
{
    {
        QuitSignals quit;
        ASSERT_TRUE(quit.isInstalled());
        QList<int> asked;
        QObject::connect(&quit, &QuitSignals::quitAsked, [&asked](int signal) {
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            asked.append(signal);
        });
        // raise() runs the handler before it returns, so the bytes are in the pipe already.
        ASSERT_EQ(::raise(SIGTERM), 0);
        ASSERT_EQ(::raise(SIGHUP), 0);
        EXPECT_TRUE(asked.isEmpty()) << "nothing is done inside the handler";
        QCoreApplication::processEvents();
        EXPECT_EQ(asked, (QList<int> { SIGTERM, SIGHUP }));
        QCoreApplication::processEvents();
        EXPECT_EQ(asked.size(), 2) << "each signal is one request";
    }
    for (const int signal : { SIGTERM, SIGHUP }) {
        struct sigaction now { };
        ASSERT_EQ(::sigaction(signal, nullptr, &now), 0);
        EXPECT_EQ(now.sa_handler, SIG_IGN) << signal;
        ASSERT_EQ(::raise(signal), 0) << "ignored: the test goes on";
    }
}

} // namespace
} // namespace orvane::platform

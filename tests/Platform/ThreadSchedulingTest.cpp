#include "Platform/ThreadScheduling.h"

#include "Platform/Machine.h"
#include "tests/Support/OnCores.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <thread>
#include <unistd.h>

using namespace orvane::platform;
using orvane::testing::onCores;
using orvane::testing::ownCores;

// A team of workers is sized by the processors the process may use; the computer's own figure still
// counts every processor it has.
TEST(ThreadScheduling, TeamsFollowTheAffinityAndTheMachineKeepsItsCount)
{
    const QList<int> cores = ownCores();
    if (cores.size() < 2)
        GTEST_SKIP() << "one processor to run on: a narrower affinity cannot be told apart";
    for (const qsizetype wanted : { qsizetype(1), qsizetype(2) })
        EXPECT_TRUE(onCores(cores.mid(0, wanted), [&] {
            EXPECT_EQ(processorsToRunOn(), wanted);
            EXPECT_EQ(Machine::live().activeProcessors, ::sysconf(_SC_NPROCESSORS_ONLN));
        }));
}

// Work in the band, and threads it starts, run as background work; the thread's schedule is whole
// again afterwards.
TEST(ThreadScheduling, TheBackgroundBandHoldsForItsLifeAndForThreadsStartedInIt)
{
    std::thread([] {
        LinuxThreadScheduler scheduler;
        const auto before = scheduler.read(qint32(::gettid()));
        ASSERT_TRUE(before);
        ASSERT_FALSE(isBackgroundSchedule(*before));
        {
            const InBackgroundBand band;
            const auto inside = scheduler.read(qint32(::gettid()));
            ASSERT_TRUE(inside);
            EXPECT_TRUE(isBackgroundSchedule(*inside));
            EXPECT_EQ(inside->cpus, before->cpus);
            std::optional<ThreadSchedule> started;
            std::thread([&] {
                if (const auto read = scheduler.read(qint32(::gettid())))
                    started = *read;
            }).join();
            ASSERT_TRUE(started);
            EXPECT_TRUE(isBackgroundSchedule(*started));
        }
        const auto after = scheduler.read(qint32(::gettid()));
        ASSERT_TRUE(after);
        EXPECT_EQ(*after, *before);
    }).join();
}

/*
 * Exercises channels that hand published values to subscriber streams, in two policies: one keeps
 * just the newest unread value, the other queues them all. A test subscribes, publishes and then
 * awaits next(), where an empty result means the stream has ended. Streams end through finish,
 * through cancelling or destroying the stream, or when the channel goes away. Two helpers publish
 * from a second thread while a coroutine collects on the main thread, so that ordering, loss and
 * the resuming thread can be checked for both policies.
 */
#include "OrvaneSpec/Concurrency/Channel.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

namespace orvane {
namespace {

using Reading = std::optional<int>;

TEST(LatestValueChannel, EachSubscriberReadsOnlyItsNewestUnreadValueAndNeverOneTwice)
{
    LatestValueChannel<int> channel;
    LatestValueStream<int> slow = channel.subscribe();
    LatestValueStream<int> other = channel.subscribe();

    channel.publish(1);
    channel.publish(2);
    channel.publish(3);
    EXPECT_EQ(QCoro::waitFor(slow.next()), Reading(3));

    channel.publish(4);
    EXPECT_EQ(QCoro::waitFor(other.next()), Reading(4)) << "3 was overtaken before it was read";
    EXPECT_EQ(QCoro::waitFor(slow.next()), Reading(4));

    auto waiting = slow.next();
    // Delivers wake-ups that are already posted; without this, a value wrongly handed out again
    // might just not have arrived yet, and the check would pass for no reason.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(waiting.isReady()) << "4 was handed out again";

    // Value and end both arrive before the waiting read is looked at; the read must still give 5,
    // and the end shows only in the one after it.
    channel.publish(5);
    channel.finish();
    EXPECT_EQ(QCoro::waitFor(waiting), Reading(5));
    EXPECT_EQ(QCoro::waitFor(slow.next()), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(other.next()), Reading(5)) << "the last value is read before the end";
    EXPECT_EQ(QCoro::waitFor(other.next()), std::nullopt);

    // Even the first value 9 is not delivered once the channel has finished.
    LatestValueStream<int> late = channel.subscribe(9);
    EXPECT_EQ(QCoro::waitFor(late.next()), std::nullopt) << "a finished channel gives ended streams";
}

TEST(LatestValueChannel, AFirstValueIsReadyAtOnce)
{
    LatestValueChannel<int> channel;
    LatestValueStream<int> stream = channel.subscribe(8);
    EXPECT_EQ(QCoro::waitFor(stream.next()), Reading(8));
    channel.publish(9);
    EXPECT_EQ(QCoro::waitFor(stream.next()), Reading(9));
}

TEST(LatestValueChannel, StreamsEndWhenTheOwnerIsDestroyed)
{
    auto channel = std::make_unique<LatestValueChannel<int>>();
    LatestValueStream<int> stream = channel->subscribe();
    auto waiting = stream.next();
    // Destroying the channel ends the read that is already waiting as well as reads begun later.
    channel.reset();
    EXPECT_EQ(QCoro::waitFor(waiting), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(stream.next()), std::nullopt);
}

TEST(LatestValueChannel, CancellingEndsOnlyThatStreamAndDropsItsUnreadValue)
{
    LatestValueChannel<int> channel;
    LatestValueStream<int> cancelled = channel.subscribe();
    LatestValueStream<int> kept = channel.subscribe();
    channel.publish(1);

    // The 1 published above is still unread in this stream and is discarded, while the other
    // stream keeps its own copy of it.
    cancelled.cancel();
    EXPECT_EQ(QCoro::waitFor(cancelled.next()), std::nullopt);
    EXPECT_EQ(channel.subscriberCount(), 1);
    EXPECT_EQ(QCoro::waitFor(kept.next()), Reading(1));

    // Destroying the stream object while a read waits ends that read.
    auto waiting = kept.next();
    {
        LatestValueStream<int> gone = std::move(kept);
    }
    EXPECT_EQ(QCoro::waitFor(waiting), std::nullopt);
    EXPECT_EQ(channel.subscriberCount(), 0);
}

// The stream is taken by value so that it lives in the coroutine for as long as the reading goes
// on. The flag is a reference, so it must outlive the task.
template <Keep policy>
QCoro::Task<std::vector<int>> collect(Stream<int, policy> stream, bool &allOnMainThread)
{
    std::vector<int> seen;
    for (;;) {
        const auto value = co_await stream.next();
        if (!value)
            break;
        seen.push_back(*value);
        // One resume on another thread turns the flag false, and it stays false.
        allOnMainThread
            = allOnMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    }
    co_return seen;
}

// Subscribes before the publisher starts, so no value can be missed. waitFor keeps the main
// thread's event loop running, which lets the collector resume there, and the join comes before
// the channel, captured by reference, is destroyed.
template <Keep policy> std::vector<int> publishFromAnotherThread(int last, bool &allOnMainThread)
{
    Channel<int, policy> channel;
    auto collecting = collect(channel.subscribe(), allOnMainThread);

    std::thread publisher([&channel, last] {
        for (int value = 1; value <= last; ++value) {
            channel.publish(value);
        }
        channel.finish();
    });
    const std::vector<int> seen = QCoro::waitFor(collecting);
    publisher.join();
    return seen;
}

TEST(LatestValueChannel, PublishingFromAnotherThreadWakesTheSubscriberOnItsOwnThread)
{
    constexpr int last = 5000;
    bool allOnMainThread = true;
    const std::vector<int> seen = publishFromAnotherThread<Keep::newest>(last, allOnMainThread);

    ASSERT_FALSE(seen.empty());
    // Finds a neighbouring pair whose left value is not smaller than the right, such as 4, 4 or 5,
    // 3. Gaps are fine here, since values may be overtaken.
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end(), std::greater_equal<>()), seen.end())
        << "a value came twice or out of order";
    EXPECT_EQ(seen.back(), last) << "the newest value was lost";
    EXPECT_TRUE(allOnMainThread);
}

TEST(EveryValueChannel, ASubscriberOnAnotherThreadReadsEveryValueOnceAndInOrder)
{
    constexpr int last = 5000;
    bool allOnMainThread = true;
    const std::vector<int> seen = publishFromAnotherThread<Keep::all>(last, allOnMainThread);

    // Exactly 1 to 5000: unlike the newest-only policy, a gap is an error here.
    std::vector<int> expected(last);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(allOnMainThread);
}

TEST(EveryValueChannel, ASlowSubscriberReadsEveryValueInOrderAndTheEndComesAfterThem)
{
    EveryValueChannel<int> channel;
    // The first value goes into the queue ahead of the published ones, so this stream reads 0, 1,
    // 2, 3.
    EveryValueStream<int> slow = channel.subscribe(0);
    EveryValueStream<int> cancelled = channel.subscribe();

    channel.publish(1);
    channel.publish(2);
    cancelled.cancel();
    channel.publish(3);
    EXPECT_EQ(channel.subscriberCount(), 1);
    EXPECT_EQ(QCoro::waitFor(cancelled.next()), std::nullopt)
        << "a cancelled stream drops what it had queued";

    channel.finish();
    for (const int value : { 0, 1, 2, 3 }) {
        EXPECT_EQ(QCoro::waitFor(slow.next()), Reading(value));
    }
    EXPECT_EQ(QCoro::waitFor(slow.next()), std::nullopt);

    EveryValueStream<int> late = channel.subscribe(9);
    EXPECT_EQ(QCoro::waitFor(late.next()), std::nullopt) << "a finished channel gives ended streams";
}

} // namespace
} // namespace orvane

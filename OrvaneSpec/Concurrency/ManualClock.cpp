/*
 * Time here stands still until advance() moves it. sleepFor() puts a handoff and its monotonic
 * deadline in a list that shares one lock with both times; advance() takes out the sleepers that
 * are due and answers them true. Cancellation answers the same handoff false, as the destructor
 * does for those left, and the first answer counts.
 */
#include "OrvaneSpec/Concurrency/ManualClock.h"

#include <algorithm>

namespace orvane {

ManualClock::ManualClock(const QDateTime &wallStart)
    : m_state(State { MonotonicTime {} + std::chrono::hours(1), wallStart.toUTC(), {}, 0 })
{
}

ManualClock::~ManualClock()
{
    std::vector<Sleeper> left;
    m_state.withLock([&left](State &state) { left = std::exchange(state.sleepers, {}); });
    for (const Sleeper &sleeper : left) {
        sleeper.handoff->deliver(false);
    }
}

Clock::MonotonicTime ManualClock::monotonicNow() const
{
    return m_state.withLock([](const State &state) { return state.monotonic; });
}

QDateTime ManualClock::wallNow() const
{
    return m_state.withLock([](const State &state) { return state.wall; });
}

void ManualClock::advance(std::chrono::milliseconds step)
{
    // A negative step counts as zero, so monotonic time never runs backwards.
    step = std::max(step, std::chrono::milliseconds::zero());
    std::vector<Sleeper> due;
    m_state.withLock([&](State &state) {
        state.monotonic += step;
        state.wall = state.wall.addMSecs(step.count());
        // Cancelled sleeps have been answered already; they leave the list here.
        std::erase_if(state.sleepers, [](const Sleeper &sleeper) { return sleeper.handoff->isSettled(); });
        // A deadline equal to the new time is due: with sleeps of 100 and 300 ms, advance(100)
        // wakes the first and leaves the second 200 ms.
        const auto firstLater
            = std::partition(state.sleepers.begin(), state.sleepers.end(),
                             [&state](const Sleeper &s) { return s.deadline <= state.monotonic; });
        due.assign(std::make_move_iterator(state.sleepers.begin()), std::make_move_iterator(firstLater));
        state.sleepers.erase(state.sleepers.begin(), firstLater);
    });
    // std::partition keeps no order, so the wake-ups are sorted by deadline, then by who slept
    // first.
    std::sort(due.begin(), due.end(), [](const Sleeper &a, const Sleeper &b) {
        return a.deadline != b.deadline ? a.deadline < b.deadline : a.order < b.order;
    });
    for (const Sleeper &sleeper : due) {
        sleeper.handoff->deliver(true);
    }
}

void ManualClock::setWallTime(const QDateTime &utc)
{
    // Deadlines are monotonic, so setting the wall time wakes nobody.
    m_state.withLock([&utc](State &state) { state.wall = utc.toUTC(); });
}

qsizetype ManualClock::sleeperCount() const
{
    return m_state.withLock([](const State &state) {
        // A cancelled sleep stays listed until the next advance(), hence the filter.
        return static_cast<qsizetype>(
            std::count_if(state.sleepers.begin(), state.sleepers.end(),
                          [](const Sleeper &s) { return !s.handoff->isSettled(); }));
    });
}

QCoro::Task<bool> ManualClock::sleepFor(std::chrono::milliseconds duration, CancellationFlag cancel)
{
    if (duration <= std::chrono::milliseconds::zero()) {
        co_return true;
    }
    auto handoff = std::make_shared<detail::Handoff<bool>>();
    // One lock covers reading the time and joining the list, so no advance() can slip in between
    // and miss this sleeper.
    m_state.withLock([&](State &state) {
        state.sleepers.push_back(Sleeper { state.monotonic + duration, state.nextOrder++, handoff });
    });
    const CancellationCallback onCancel = cancel.onCancel([handoff] { handoff->deliver(false); });
    // Nothing below touches the clock, so a clock destroyed during the sleep is harmless.
    co_return co_await handoff->wait();
}

} // namespace orvane

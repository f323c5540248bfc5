// A clock that tests set and move by hand.
#pragma once

#include "OrvaneCore/Mutex.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneSpec/Concurrency/Handoff.h"

#include <QtGlobal>

#include <memory>
#include <vector>

namespace orvane {

// Time stands still until advance() moves it, so a sleep ends exactly when a test says so. Safe to read
// and move from any thread.
class ManualClock final : public Clock {
public:
    // Wall time starts at `wallStart` (UTC), monotonic time at an arbitrary fixed point.
    explicit ManualClock(const QDateTime &wallStart = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC));
    // Ends the sleeps still waiting: they return false.
    ~ManualClock() override;

    MonotonicTime monotonicNow() const override;
    QDateTime wallNow() const override;

    // Moves monotonic and wall time forward by `step` (a negative step counts as zero) and wakes, in the
    // order of their deadlines, the sleeps whose time has come. They resume through their threads' event
    // loops. A sleeper that sleeps again counts from the time it wakes to, so advance one period at a
    // time to see every tick of a periodic loop.
    void advance(std::chrono::milliseconds step);

    // Sets wall time alone, as when the user changes the machine's clock; monotonic time and sleeps
    // do not move.
    void setWallTime(const QDateTime &utc);

    // Sleeps still waiting; lets a test see that a coroutine has gone to sleep before it advances.
    qsizetype sleeperCount() const;

protected:
    QCoro::Task<bool> sleepFor(std::chrono::milliseconds duration, CancellationFlag cancel) override;

private:
    struct Sleeper {
        MonotonicTime deadline;
        quint64 order = 0; // equal deadlines wake in the order they went to sleep
        std::shared_ptr<detail::Handoff<bool>> handoff;
    };

    struct State {
        MonotonicTime monotonic;
        QDateTime wall;
        std::vector<Sleeper> sleepers;
        quint64 nextOrder = 0;
    };

    Mutex<State> m_state;
};

} // namespace orvane

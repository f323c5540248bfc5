// A keep-awake source whose states the test publishes, counting its followers and its requests to sleep.
#pragma once

#include "OrvaneSpec/Concurrency/Channel.h"
#include "OrvaneSpec/HealthServices/MacControl.h"

#include <QCoreApplication>

namespace orvane::test {

class FakeKeepingAwake final : public KeepingAwake {
public:
    QCoro::Task<std::optional<AwakeState>> awakeState() override { co_return std::as_const(current); }
    QCoro::Task<void> stopKeepingAwake() override
    {
        ++stops;
        co_return;
    }
    LatestValueStream<std::optional<AwakeState>> awakeStates() override
    {
        ++subscriptions;
        return channel.subscribe(current);
    }
    // Publishes `state` and lets the followers take it.
    void set(const std::optional<AwakeState> &state)
    {
        current = state;
        channel.publish(state);
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }

    std::optional<AwakeState> current;
    Channel<std::optional<AwakeState>, Keep::newest> channel;
    int stops = 0;
    int subscriptions = 0;
};

// Declared before what follows the source: lets the following tasks ended with it finish once it is gone.
struct SettleAtEnd {
    ~SettleAtEnd()
    {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }
};

} // namespace orvane::test

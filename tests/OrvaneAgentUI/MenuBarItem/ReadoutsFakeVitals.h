// A vitals source for the menu bar readouts whose readings a test publishes, and the snapshot of a few
// figures.
#pragma once

#include "OrvaneSpec/HealthServices/VitalsProviding.h"

namespace orvane::agentui {

// A vitals source whose readings the test publishes; counts the subscriptions.
class ReadoutsFakeVitals final : public VitalsProviding {
public:
    QCoro::Task<VitalsSnapshot> snapshot() override { co_return VitalsSnapshot {}; }
    LatestValueStream<VitalsSnapshot> subscribe(std::chrono::milliseconds every,
                                                ProcessFigures processes) override
    {
        interval = every;
        withProcesses = processes != ProcessFigures::none;
        ++subscriptions;
        return channel.subscribe();
    }
    QCoro::Task<QList<VitalsSample>> recentSamples() override { co_return {}; }
    std::shared_ptr<HealthRecordReading> record() const override { return nullptr; }

    Channel<VitalsSnapshot, Keep::newest> channel;
    std::chrono::milliseconds interval { 0 };
    bool withProcesses = true;
    int subscriptions = 0;
};

inline VitalsSnapshot readoutsSnapshot(double cpu, quint64 used, quint64 total, double in, double out)
{
    VitalsSnapshot snapshot;
    snapshot.cpu.total = cpu;
    snapshot.memory.usedBytes = used;
    snapshot.memory.totalBytes = total;
    snapshot.network.bytesInPerSecond = in;
    snapshot.network.bytesOutPerSecond = out;
    return snapshot;
}

} // namespace orvane::agentui

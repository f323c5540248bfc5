// The sandbox's stand-in for the live vitals: whole snapshots made from the load reading of a
// stand-in process table and a few fixed figures of the made-up computer, so the health readings, the
// busiest processes and the apps follow what is done to that table's scene. It keeps the samples of the
// last 75 seconds and serves subscriptions at any interval; a reader that falls behind gets the newest
// snapshot. Writes no file.
#pragma once

#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneSpec/HealthServices/ProcessControl.h"
#include "OrvaneSpec/HealthServices/VitalsProviding.h"

#include <functional>
#include <memory>

namespace orvane::live {

class StandInVitals final : public VitalsProviding {
public:
    // Whether the application keeps the computer awake now.
    using AwakeQuestion = std::function<QCoro::Task<bool>()>;

    StandInVitals(std::shared_ptr<ProcessControl> table, std::shared_ptr<HealthRecordReading> record,
                  AwakeQuestion keptAwake = {}, std::shared_ptr<Clock> clock = nullptr);
    ~StandInVitals() override;

    QCoro::Task<VitalsSnapshot> snapshot() override;
    // The first snapshot at once, then one per interval; what is asked of the processes is ignored.
    LatestValueStream<VitalsSnapshot> subscribe(std::chrono::milliseconds every,
                                                ProcessFigures processes) override;
    using VitalsProviding::subscribe;
    QCoro::Task<QList<VitalsSample>> recentSamples() override;
    std::shared_ptr<HealthRecordReading> record() const override { return m_record; }

    // One entry per process name, busiest first, then by name.
    static QList<VitalsSnapshot::AppUsage> appUsage(const LoadReading &reading);
    // The memory part of a snapshot taken now, without keeping a sample; none when the table is not read.
    QCoro::Task<std::optional<VitalsSnapshot::Memory>> memory();
    // The keep-awake part: absent without a question.
    QCoro::Task<std::optional<VitalsSnapshot::Awake>> awake();

    struct Core;

private:
    std::shared_ptr<Core> m_core; // held by its subscriptions too
    std::shared_ptr<HealthRecordReading> m_record;
};

} // namespace orvane::live

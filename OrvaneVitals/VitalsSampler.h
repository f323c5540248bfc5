// The live readings of the machine: processor, memory, disk, power, heat, GPU, network, uptime, what
// keeps the machine awake, disk activity and the process tables, joined into one VitalsSnapshot.
//
// It reads only on demand: for each snapshot() caller and while at least one subscription is open.
// Callers that come while a sampling runs share it; one that comes within 0.1 s of the last sweep gets
// the last snapshot. A sampling after more than `staleAfter` without one warms up: two sweeps `warmUp`
// apart, so that rates never span a long pause. The process tables are read at most every
// `processInterval` (the user's own processes) and `otherUsersInterval` (other users', not at all for
// 60 s after a failed reading). Every subscriber has its own stream that keeps only the newest snapshot
// and is served at its own interval (at least 0.1 s; two sweeps are never closer than 0.1 s).
//
// Ages and due times are measured on the injected clock's monotonic time; the snapshots' and samples'
// dates are its wall time. The readings come from the machine's platform readers, which tests point at
// a fixture root of /proc and /sys or at fakes.
#pragma once

#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneSpec/HealthServices/HealthRecordReading.h"
#include "OrvaneSpec/HealthServices/VitalsProviding.h"
#include "OrvaneVitals/CoreTicks.h"
#include "OrvaneVitals/ProcessCounters.h"
#include "OrvaneVitals/ProcessNames.h"
#include "OrvaneVitals/ProcessTableShare.h"
#include "Platform/Machine.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvane::vitals {

class VitalsSampler final : public VitalsProviding {
public:
    struct Configuration {
        std::chrono::milliseconds warmUp { 250 }; // raised to 0.1 s when shorter
        std::chrono::milliseconds staleAfter { 10'000 };
        std::optional<std::chrono::milliseconds> processInterval { 2'000 }; // none: no process tables
        std::optional<std::chrono::milliseconds> otherUsersInterval { 10'000 }; // none: own processes only
        int topProcessCount = 12; // below 0 counts 0; 0: no process tables
        int appCount = 8; // below 1: no app list

        bool operator==(const Configuration &) const = default;
    };

    // `footprints` and `tables`: the measurements and the readings of the process table shared with
    // another reader of the same processes (timed on the same clock). A reading of the table another
    // reader made is taken while it is no older than half of `processInterval`.
    VitalsSampler(Configuration configuration, std::shared_ptr<const platform::Machine> machine,
                  std::shared_ptr<Clock> clock, std::shared_ptr<HealthRecordReading> record = nullptr,
                  std::shared_ptr<ProcessCounters::FootprintStore> footprints = nullptr,
                  std::shared_ptr<ProcessTableShare> tables = nullptr);
    ~VitalsSampler() override;

    QCoro::Task<VitalsSnapshot> snapshot() override;
    // A stream served on the calling thread's event loop; it ends when the reader cancels or drops it.
    LatestValueStream<VitalsSnapshot> subscribe(std::chrono::milliseconds every,
                                                ProcessFigures processes) override;
    using VitalsProviding::subscribe;
    QCoro::Task<QList<VitalsSample>> recentSamples() override;
    std::shared_ptr<HealthRecordReading> record() const override { return m_record; }

    // A snapshot, sharing a sampling under way: `processes` asks for the process tables (with the
    // footprints the lists may show), `awake` for renewed keep-awake holders.
    QCoro::Task<VitalsSnapshot> sample(bool processes, bool awake);
    // The same, with the process tables `processes` asks for.
    QCoro::Task<VitalsSnapshot> sample(ProcessFigures processes, bool awake);

    const Configuration &configuration() const;

    // The allowance within which a cached reading or a process interval counts as due.
    static constexpr std::chrono::milliseconds allowance { 100 };

    struct Core;

private:
    std::shared_ptr<Core> m_core; // held by its running samplings and loop too
    std::shared_ptr<HealthRecordReading> m_record;
};

size_t qHash(const VitalsSampler::Configuration &configuration, size_t seed = 0);

} // namespace orvane::vitals

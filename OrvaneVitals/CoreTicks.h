// How busy each core and the whole processor are, from two readings of every core's cumulative ticks,
// and which cores are performance and which efficiency cores.
//
// Linux: ticks from /proc/stat, folded into macOS's four states (user = user; nice = nice;
// system = system + irq + softirq + steal; idle = idle + iowait) and stored truncated to 32 bits, so
// that the wrap-around rule of the 32-bit counters holds as on macOS.
#pragma once

#include "OrvaneSpec/Health/VitalsSnapshot.h"
#include "Platform/CoreTopology.h"
#include "Platform/ProcessorTicks.h"

#include <QList>

#include <optional>

namespace orvane::vitals {

struct CoreTicks {
    quint32 user = 0;
    quint32 system = 0;
    quint32 idle = 0;
    quint32 nice = 0;

    bool operator==(const CoreTicks &) const = default;

    static CoreTicks fromLinux(const platform::CoreTimes &times);
    static std::optional<QList<CoreTicks>> readAll(const platform::ProcessorTicksReader &reader);

    struct Usage {
        QList<double> perCore; // one per core of the newer reading, 0 to 1
        double total = 0; // 0 to 1
        bool ticked = false; // whether any tick passed on any core between the readings
    };
    // From the older reading to the newer one.
    static Usage usage(const QList<CoreTicks> &older, const QList<CoreTicks> &newer);
};

struct CoreLayout {
    QList<VitalsSnapshot::CoreKind> kinds; // one per logical core, in core order

    bool operator==(const CoreLayout &) const = default;

    int performanceCount() const;
    int efficiencyCount() const;

    static CoreLayout detect(const platform::CoreTopologyReader &reader);
    // Efficiency cores first, then performance cores, when the counts are known, not negative and add
    // up to the total; otherwise every core unknown.
    static CoreLayout fromPerformanceLevels(int total, std::optional<int> performance,
                                            std::optional<int> efficiency);
    // The layout of this machine, detected once per run.
    static const CoreLayout &current();
};

size_t qHash(const CoreLayout &layout, size_t seed = 0);

} // namespace orvane::vitals

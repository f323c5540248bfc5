/*
 * Turns cumulative per-core tick counters into busy shares, and sorts cores into performance,
 * efficiency or unknown. A caller takes two readings with readAll, some time apart, and passes
 * them to usage, older first. Counters are kept modulo 2^32, so only their differences mean
 * anything. The layout of the cores is worked out separately and kept for the life of the process.
 */
#include "OrvaneVitals/CoreTicks.h"

#include "OrvaneCore/Hashing.h"

#include <algorithm>

namespace orvane::vitals {

// Interrupt and stolen time count as system, and waiting for I/O as idle.
CoreTicks CoreTicks::fromLinux(const platform::CoreTimes &t)
{
    // Keeps the low 32 bits. Differences survive a wrap: from 4294967290 to 4 is 10 ticks.
    const auto truncate = [](quint64 value) { return static_cast<quint32>(value & 0xFFFFFFFFu); };
    return CoreTicks { truncate(t.user), truncate(t.system + t.irq + t.softirq + t.steal),
                       truncate(t.idle + t.iowait), truncate(t.nice) };
}

// An empty reading counts as a failure, so a returned list has at least one core.
std::optional<QList<CoreTicks>> CoreTicks::readAll(const platform::ProcessorTicksReader &reader)
{
    const auto times = reader.read();
    if (!times || times->isEmpty())
        return std::nullopt;
    QList<CoreTicks> ticks;
    ticks.reserve(times->size());
    for (const platform::CoreTimes &core : *times)
        ticks.append(fromLinux(core));
    return ticks;
}

CoreTicks::Usage CoreTicks::usage(const QList<CoreTicks> &older, const QList<CoreTicks> &newer)
{
    Usage usage;
    double totalBusy = 0;
    double totalAll = 0;
    for (qsizetype i = 0; i < newer.size(); ++i) {
        // A core with no older reading shows 0 and stays out of the total.
        if (i >= older.size()) {
            usage.perCore.append(0);
            continue;
        }
        // Unsigned 32-bit subtraction wraps exactly as the counters do.
        const quint32 user = newer[i].user - older[i].user;
        const quint32 system = newer[i].system - older[i].system;
        const quint32 nice = newer[i].nice - older[i].nice;
        const quint32 idle = newer[i].idle - older[i].idle;
        // Converted before adding, since a sum of 32-bit values could wrap.
        const double busy = double(user) + double(system) + double(nice);
        const double all = busy + double(idle);
        usage.perCore.append(all > 0 ? busy / all : 0);
        totalBusy += busy;
        totalAll += all;
    }
    // Weighted by ticks, not a mean of the cores: 90 of 100 and 0 of 300 give 90 / 400 = 0.225.
    // `ticked` tells an idle machine from two readings with no ticks between them.
    usage.total = totalAll > 0 ? totalBusy / totalAll : 0;
    usage.ticked = totalAll > 0;
    return usage;
}

// Unknown cores count in neither this nor efficiencyCount.
int CoreLayout::performanceCount() const
{
    return static_cast<int>(std::count(kinds.cbegin(), kinds.cend(), VitalsSnapshot::CoreKind::performance));
}

int CoreLayout::efficiencyCount() const
{
    return static_cast<int>(std::count(kinds.cbegin(), kinds.cend(), VitalsSnapshot::CoreKind::efficiency));
}

CoreLayout CoreLayout::fromPerformanceLevels(int total, std::optional<int> performance,
                                             std::optional<int> efficiency)
{
    CoreLayout layout;
    if (total <= 0)
        return layout;
    // Counts must add up to the total. With 8 cores, 6 and 2 give efficiency at 0–1 and
    // performance at 2–7; 4 and 2 give eight unknown.
    if (performance && efficiency && *performance >= 0 && *efficiency >= 0
        && *performance + *efficiency == total) {
        layout.kinds.fill(VitalsSnapshot::CoreKind::efficiency, *efficiency);
        for (int i = 0; i < *performance; ++i)
            layout.kinds.append(VitalsSnapshot::CoreKind::performance);
        return layout;
    }
    layout.kinds.fill(VitalsSnapshot::CoreKind::unknown, total);
    return layout;
}

CoreLayout CoreLayout::detect(const platform::CoreTopologyReader &reader)
{
    const platform::CoreTopology topology = reader.read();
    const int n = topology.logicalCores;
    // Every core's kind known: the machine's own assignment, in core order.
    if (topology.classes && topology.classes->size() == n) {
        CoreLayout layout;
        for (const platform::CoreClass kind : *topology.classes)
            layout.kinds.append(kind == platform::CoreClass::performance
                                    ? VitalsSnapshot::CoreKind::performance
                                    : VitalsSnapshot::CoreKind::efficiency);
        return layout;
    }
    // Linux has no per-level counts apart from the same assignment: with none, every core is unknown.
    return fromPerformanceLevels(n, std::nullopt, std::nullopt);
}

const CoreLayout &CoreLayout::current()
{
    // Detected once, on first use; later changes to the cores aren't seen.
    static const CoreLayout layout = detect(platform::LinuxCoreTopology());
    return layout;
}

size_t qHash(const CoreLayout &layout, size_t seed)
{
    return hashFields(seed, layout.kinds);
}

} // namespace orvane::vitals

/*
 * Works out how many logical cores are online and, where the processor has two kinds, which kind
 * each one is. The list of online cores drives everything: the two hybrid lists are tried first,
 * per-core capacities second, and both must account for every online core or they yield nothing.
 * All files are looked up through the root given at construction, and nothing is kept between
 * reads.
 */
#include "Platform/CoreTopology.h"

#include <QSet>

#include <algorithm>
#include <unistd.h>

namespace orvane::platform {

namespace {

// None means the line could not be read; callers test separately for a list that was read but is
// empty.
std::optional<QList<int>> cpuList(const QByteArray &path)
{
    const auto text = procfs::readLine(path);
    if (!text)
        return std::nullopt;
    return procfs::parseCpuList(*text);
}

// Intel hybrid processors: every online core is in exactly one of the two lists.
std::optional<QList<CoreClass>> fromHybridLists(const SystemRoot &root, const QList<int> &online)
{
    const auto big = cpuList(root.path("sys/devices/cpu_core/cpus"));
    const auto small = cpuList(root.path("sys/devices/cpu_atom/cpus"));
    if (!big || !small || big->isEmpty() || small->isEmpty())
        return std::nullopt;
    const QSet<int> performance(big->begin(), big->end());
    const QSet<int> efficiency(small->begin(), small->end());
    QList<CoreClass> classes;
    // One unplaced core discards the whole answer, and read() then turns to the capacities. With
    // cores 0-3 online, 0-1 in the first list and 2-3 in the second, the result is performance,
    // performance, efficiency, efficiency.
    for (const int cpu : online) {
        if (performance.contains(cpu) == efficiency.contains(cpu))
            return std::nullopt; // in neither list, or in both
        classes.append(performance.contains(cpu) ? CoreClass::performance : CoreClass::efficiency);
    }
    return classes;
}

// Cores of the lowest capacity are efficiency cores, every other one a performance core; a
// processor whose cores all have one capacity has one kind of core.
std::optional<QList<CoreClass>> fromCapacities(const SystemRoot &root, const QList<int> &online)
{
    QList<qint64> capacities;
    for (const int cpu : online) {
        const auto capacity = procfs::readInteger(
            root.path(QByteArray("sys/devices/system/cpu/cpu") + QByteArray::number(cpu) + "/cpu_capacity"));
        if (!capacity || *capacity <= 0)
            return std::nullopt;
        capacities.append(*capacity);
    }
    if (capacities.isEmpty())
        return std::nullopt;
    const auto [lowest, highest] = std::minmax_element(capacities.begin(), capacities.end());
    if (*lowest == *highest)
        return std::nullopt;
    // Capacities 250, 768 and 1024 give efficiency, performance, performance: a middle tier counts
    // as performance.
    QList<CoreClass> classes;
    for (const qint64 capacity : capacities)
        classes.append(capacity == *lowest ? CoreClass::efficiency : CoreClass::performance);
    return classes;
}

} // namespace

LinuxCoreTopology::LinuxCoreTopology(SystemRoot root)
    : m_root(std::move(root))
{
}

CoreTopology LinuxCoreTopology::read() const
{
    CoreTopology topology;
    auto online = cpuList(m_root.path("sys/devices/system/cpu/online"));
    if (!online || online->isEmpty()) {
        // sysconf returns -1 on failure, which becomes 0 here; the classes stay none.
        topology.logicalCores = std::max(0, static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN)));
        return topology;
    }
    topology.logicalCores = static_cast<int>(online->size());
    topology.classes = fromHybridLists(m_root, *online);
    if (!topology.classes)
        topology.classes = fromCapacities(m_root, *online);
    return topology;
}

} // namespace orvane::platform

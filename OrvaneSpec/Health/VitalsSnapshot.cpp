/*
 * Works out a snapshot's derived figures, supplies the orders its lists are sorted in, and hashes
 * its records. Each comparator moves to its next key only on a tie, and the process orders end on
 * the pid so that distinct processes never tie. The hashes cover the same fields as the defaulted
 * equality.
 */
#include "OrvaneSpec/Health/VitalsSnapshot.h"

#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Health/FigureOrder.h"

#include <algorithm>
#include <cmath>

namespace orvane {

double performanceShare(const QList<double> &perCore, const QList<VitalsSnapshot::CoreKind> &kinds,
                        double total)
{
    // The shorter list sets the limit, so a core without a kind, or a kind without a core, is
    // ignored.
    const qsizetype cores = std::min(perCore.size(), kinds.size());
    double sum = 0;
    int taken = 0;
    for (qsizetype i = 0; i < cores; ++i) {
        if (kinds[i] == VitalsSnapshot::CoreKind::performance) {
            sum += perCore[i];
            ++taken;
        }
    }
    // Shares 0.9, 0.5 and 0.1 with only the first two marked performance give 1.4 / 2 = 0.7. With
    // no such core the total stands in, which also avoids dividing by 0.
    const double share = taken > 0 ? sum / taken : total;
    // Checked after the fallback so that total is held to the range too. One NaN among the cores
    // taken makes the whole average NaN, and std::min would let it through.
    if (std::isnan(share) || share < 0)
        return 0;
    return std::min(share, 1.0);
}

double VitalsSnapshot::CPU::performanceShare() const
{
    // The namespace has to be written out: inside the class the plain name finds this member,
    // which takes no arguments.
    return orvane::performanceShare(perCore, kinds, total);
}

VitalsSnapshot::AppUsage VitalsSnapshot::AppUsage::fromProcess(const Process &process)
{
    // Energy, disk rates and leftAlone keep their absent defaults, as a Process carries none of
    // them.
    AppUsage app;
    app.name = process.name;
    app.pid = process.pid;
    app.isApp = false;
    app.processes = 1;
    app.cpuPercent = process.cpuPercent;
    app.memoryBytes = process.memoryBytes;
    app.memoryIsResident = process.memoryIsResident;
    return app;
}

std::optional<double> VitalsSnapshot::AppUsage::diskPerSecond() const
{
    if (!diskReadPerSecond && !diskWrittenPerSecond)
        return std::nullopt;
    return diskReadPerSecond.value_or(0) + diskWrittenPerSecond.value_or(0);
}

QString VitalsSnapshot::noHeatSensorLine()
{
    return QStringLiteral("This computer has no temperature sensor that can be read");
}

bool VitalsSnapshot::busiestFirst(const Process &a, const Process &b)
{
    // A plain > would make NaN tie with every number, and std::sort needs a consistent order;
    // compareFigures gives a sign instead, where 0 moves on to memory.
    if (const int byCpu = compareFigures(a.cpuPercent, b.cpuPercent))
        return byCpu > 0;
    if (a.memoryBytes != b.memoryBytes)
        return a.memoryBytes > b.memoryBytes;
    return a.pid < b.pid;
}

bool VitalsSnapshot::largestFirst(const Process &a, const Process &b)
{
    if (a.memoryBytes != b.memoryBytes)
        return a.memoryBytes > b.memoryBytes;
    return a.pid < b.pid;
}

bool VitalsSnapshot::busiestAppFirst(const AppUsage &a, const AppUsage &b)
{
    if (const int byCpu = compareFigures(a.cpuPercent, b.cpuPercent))
        return byCpu > 0;
    // Names compare by character code, so "Zed" comes before "app". Memory plays no part in this
    // order.
    return a.name < b.name;
}

size_t qHash(const VitalsSnapshot::CPU &v, size_t seed)
{
    // Equality takes in a new field by itself, but these lists are kept by hand. A field left out
    // still gives a valid hash, only with more collisions between values that differ just there.
    return hashFields(seed, v.total, v.measured, v.perCore, v.kinds, v.performanceCores, v.efficiencyCores);
}

size_t qHash(const VitalsSnapshot::Memory &v, size_t seed)
{
    return hashFields(seed, v.totalBytes, v.usedBytes, v.appBytes, v.wiredBytes, v.compressedBytes,
                      v.swapUsedBytes, v.pressure);
}

size_t qHash(const VitalsSnapshot::Disk &v, size_t seed)
{
    return hashFields(seed, v.totalBytes, v.availableBytes);
}

size_t qHash(const VitalsSnapshot::Power::Battery &v, size_t seed)
{
    return hashFields(seed, v.cycleCount, v.designCapacity, v.fullChargeCapacity, v.health, v.condition,
                      v.conditionWords, v.watts, v.minutesToEmpty, v.minutesToFull, v.adapterWatts);
}

size_t qHash(const VitalsSnapshot::Power &v, size_t seed)
{
    return hashFields(seed, v.hasBattery, v.charge, v.isCharging, v.onAC, v.battery);
}

size_t qHash(const VitalsSnapshot::Network &v, size_t seed)
{
    return hashFields(seed, v.bytesInPerSecond, v.bytesOutPerSecond);
}

size_t qHash(const VitalsSnapshot::Process &v, size_t seed)
{
    return hashFields(seed, v.pid, v.name, v.cpuPercent, v.memoryBytes, v.memoryIsResident);
}

size_t qHash(const VitalsSnapshot::AppUsage &v, size_t seed)
{
    return hashFields(seed, v.name, v.pid, v.isApp, v.processes, v.cpuPercent, v.memoryBytes,
                      v.memoryIsResident, v.energyWatts, v.diskReadPerSecond, v.diskWrittenPerSecond,
                      v.leftAlone);
}

size_t qHash(const VitalsSnapshot::DiskActivity &v, size_t seed)
{
    return hashFields(seed, v.readPerSecond, v.writtenPerSecond);
}

size_t qHash(const VitalsSnapshot::Awake::Holder &v, size_t seed)
{
    return hashFields(seed, v.name, v.pid, v.isApp, v.reasons, v.keepsDisplayOn, v.since, v.isOrvane,
                      v.through);
}

size_t qHash(const VitalsSnapshot::Awake &v, size_t seed)
{
    return hashFields(seed, v.holders, v.sleepMinutes, v.displaySleepMinutes, v.holdersRead);
}

size_t qHash(const VitalsSnapshot &v, size_t seed)
{
    // The time of the reading is included, so two snapshots with the same figures from different
    // moments stay distinct.
    return hashFields(seed, v.at, v.cpu, v.memory, v.disk, v.power, v.thermal, v.gpu, v.network,
                      v.uptimeSeconds, v.topProcesses, v.heaviestProcesses, v.awake, v.apps, v.diskActivity);
}

} // namespace orvane

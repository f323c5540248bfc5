/*
 * Gives each ranking its title, the figure an app counts with and the margin in that figure's
 * unit. processRows() and appRows() bundle a figure, a margin and a tie-breaker into a SteadyRows.
 * The functions keep no state, so a list depends only on the ranking it was built with.
 */
#include "OrvaneMachineUI/Health/HealthRanking.h"

#include <cmath>

namespace orvane::machineui::Ranking {

QString title(HealthRanking ranking)
{
    switch (ranking) {
    case HealthRanking::processor:
        return QStringLiteral("Processor");
    case HealthRanking::memory:
        return QStringLiteral("Memory");
    case HealthRanking::energy:
        return QStringLiteral("Energy");
    case HealthRanking::disk:
        return QStringLiteral("Disk");
    }
    return {};
}

double value(HealthRanking ranking, const VitalsSnapshot::AppUsage &app)
{
    switch (ranking) {
    case HealthRanking::processor:
        return app.cpuPercent;
    case HealthRanking::memory:
        return double(app.memoryBytes);
    case HealthRanking::energy:
        // Energy and disk figures can be missing, and -1 puts such an app below one that measured
        // 0.
        return app.energyWatts.value_or(-1);
    case HealthRanking::disk:
        return app.diskPerSecond().value_or(-1);
    }
    return -1;
}

// Must stay in the unit value() returns for the same ranking: 0.2 is watts, while 100000000 is
// bytes.
double margin(HealthRanking ranking)
{
    switch (ranking) {
    case HealthRanking::processor:
        return 5.0;
    case HealthRanking::memory:
        return 100000000;
    case HealthRanking::energy:
        return 0.2;
    case HealthRanking::disk:
        return 512000;
    }
    return 0;
}

bool appTie(const VitalsSnapshot::AppUsage &a, const VitalsSnapshot::AppUsage &b)
{
    // NaN is sorted out first because it compares false with everything, which would leave the
    // order inconsistent. Two NaN rows fall through to the name.
    const bool aNumber = !std::isnan(a.cpuPercent);
    const bool bNumber = !std::isnan(b.cpuPercent);
    if (aNumber != bNumber)
        return aNumber;
    if (aNumber && a.cpuPercent != b.cpuPercent)
        return a.cpuPercent > b.cpuPercent;
    return a.name < b.name;
}

bool processTie(const VitalsSnapshot::Process &a, const VitalsSnapshot::Process &b)
{
    if (a.memoryBytes != b.memoryBytes)
        return a.memoryBytes > b.memoryBytes;
    return a.pid < b.pid;
}

SteadyRows<VitalsSnapshot::Process> processRows()
{
    return { [](const VitalsSnapshot::Process &row) { return row.cpuPercent; }, 5.0, processTie };
}

SteadyRows<VitalsSnapshot::AppUsage> appRows(HealthRanking ranking)
{
    // The ranking is captured by value, so the list can outlive this call. Measure and margin are
    // both fixed here, so another ranking needs a new list.
    return { [ranking](const VitalsSnapshot::AppUsage &row) { return value(ranking, row); }, margin(ranking),
             appTie };
}

} // namespace orvane::machineui::Ranking

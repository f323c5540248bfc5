/*
 * Derives the row-based part of the machine's totals and hashes the sample records. The caller
 * sets cpu before countRows, which divides that figure between the user and the system. The hashes
 * cover the same members that the defaulted comparisons look at, so a member added to a record
 * belongs in its hash list too.
 */
#include "OrvaneSpec/Health/ActivitySample.h"

#include "OrvaneCore/Hashing.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace orvane {

void ActivityTotals::countRows(const QList<ProcessRow> &rows, int activeCores)
{
    double ownPercent = 0;
    // Stays empty until a row has a wattage, which keeps "not known" apart from a sum of 0.
    std::optional<double> wattsSum;
    qint64 threadSum = 0;
    for (const ProcessRow &row : rows) {
        if (row.isOwn && row.kind != ProcessKind::system)
            ownPercent += row.cpuPercent;
        if (row.watts)
            wattsSum = wattsSum.value_or(0) + *row.watts;
        threadSum += row.threads.value_or(0);
    }
    // With 8 active cores, own rows adding up to 240 percent give 240 / 800 = 0.3. The floor of 1
    // avoids dividing by zero.
    const double user = ownPercent / (100.0 * std::max(activeCores, 1));
    // If cpu is only 0.25, that 0.3 is cut to 0.25 and the system share becomes 0. NaN is tested
    // first because clamp would let it through.
    cpuUser = std::isnan(user) ? 0 : std::clamp(user, 0.0, std::max(cpu, 0.0));
    cpuSystem = std::max(cpu - cpuUser, 0.0);
    watts = wattsSum;
    processes = int(rows.size());
    threads = threadSum >= 1 ? std::optional<int>(int(std::min<qint64>(threadSum, INT_MAX))) : std::nullopt;
}

size_t qHash(const ActivityTotals &v, size_t seed)
{
    return hashFields(seed, v.date, v.cpu, v.cpuUser, v.cpuSystem, v.memoryUsed, v.memoryTotal, v.compressed,
                      v.swapUsed, v.pressure, v.watts, v.diskReadPerSecond, v.diskWrittenPerSecond,
                      v.networkInPerSecond, v.networkOutPerSecond, v.processes, v.threads);
}

size_t qHash(const ActivitySample &v, size_t seed)
{
    return hashFields(seed, v.rows, v.totals, v.agents);
}

size_t qHash(const ActivityNeeds &v, size_t seed)
{
    return hashFields(seed, v.network, v.agents, v.footprints);
}

size_t qHash(const ProcessDetails &v, size_t seed)
{
    return hashFields(seed, v.signer, v.isSigned, v.isApple, v.parentName, v.ports, v.about, v.busyBecause,
                      v.protectedBecause);
}

size_t qHash(const QuitOutcome::Refused &v, size_t seed)
{
    return hashFields(seed, v.sentence);
}

size_t qHash(const QuitOutcome &v, size_t seed)
{
    return hashFields(seed, v.value);
}

} // namespace orvane

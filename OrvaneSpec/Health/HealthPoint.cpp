#include "OrvaneSpec/Health/HealthPoint.h"

#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Health/FigureOrder.h"

#include <QSet>

#include <algorithm>

namespace orvane {

namespace {

using App = HealthPoint::App;

bool byCpu(const App &a, const App &b)
{
    if (const int order = compareFigures(a.cpu, b.cpu))
        return order > 0;
    return a.name < b.name;
}

bool byMemory(const App &a, const App &b)
{
    if (a.memoryBytes != b.memoryBytes)
        return a.memoryBytes > b.memoryBytes;
    return a.name < b.name;
}

bool byWatts(const App &a, const App &b)
{
    if (const int order = compareFigures(a.watts.value_or(0), b.watts.value_or(0)))
        return order > 0;
    return a.name < b.name;
}

} // namespace

QList<HealthPoint::App> HealthPoint::standoutApps(const QList<App> &apps)
{
    QList<App> kept;
    QSet<QString> names;
    const auto keepFirst = [&](QList<App> ranked, auto order, int count, auto qualifies) {
        std::sort(ranked.begin(), ranked.end(), order);
        int taken = 0;
        for (const App &app : std::as_const(ranked)) {
            if (taken == count)
                break;
            if (!qualifies(app))
                continue;
            ++taken;
            if (!names.contains(app.name)) {
                names.insert(app.name);
                kept.append(app);
            }
        }
    };
    const auto any = [](const App &) { return true; };
    keepFirst(apps, byCpu, busiestApps, any);
    keepFirst(apps, byMemory, largestApps, any);
    keepFirst(apps, byWatts, hungriestApps, [](const App &app) { return app.watts.value_or(0) > 0; });
    std::sort(kept.begin(), kept.end(), byCpu);
    return kept;
}

size_t qHash(const HealthPoint::App &v, size_t seed)
{
    return hashFields(seed, v.name, v.cpu, v.memoryBytes, v.watts);
}

size_t qHash(const HealthPoint &v, size_t seed)
{
    return hashFields(seed, v.start, v.seconds, v.cpu, v.cpuPeak, v.memory, v.memoryPeak, v.pressure,
                      v.pressureShare, v.swapBytes, v.networkIn, v.networkOut, v.diskRead, v.diskWritten,
                      v.thermal, v.charge, v.apps);
}

} // namespace orvane

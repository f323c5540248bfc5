#include "OrvaneSpec/Health/HealthPoint.h"

#include "HealthFixtures.h"

#include <functional>

using namespace healthtest;
using orvane::HealthPoint;

TEST(HealthPoint, EqualityKeepsTheOrderOfApps)
{
    HealthPoint p = minutePoint();
    HealthPoint swapped = p;
    std::swap(swapped.apps[0], swapped.apps[1]);
    EXPECT_NE(p, swapped);
    EXPECT_EQ(qHash(p), qHash(minutePoint()));
}

TEST(HealthPoint, StandoutAppsKeepTheBusiestLargestAndHungriest)
{
    using App = HealthPoint::App;
    const auto app = [](const char *name, double cpu, quint64 memory, std::optional<double> watts = {}) {
        return App { QString::fromLatin1(name), cpu, memory, watts };
    };
    // Eight busy apps, two of them also large; three large idle ones; watts on a few.
    const QList<App> all = {
        app("c1", 90, 1),     app("c2", 80, 1),      app("c3", 70, 9000),  app("c4", 60, 1),
        app("c5", 50, 1),     app("c6", 40, 1, 9.0), app("c7", 30, 1),     app("c8", 20, 1),
        app("m1", 0, 8000),   app("m2", 0, 7000),    app("m3", 0, 6000),   app("w0", 0, 1, 0.0),
        app("w1", 0, 1, 2.0), app("w2", 0, 1, 1.0),  app("w3", 0, 1, 0.5),
    };
    QStringList names;
    for (const App &a : HealthPoint::standoutApps(all))
        names.append(a.name);
    // Top cpu c1..c5; memory c3 (already kept), m1, m2; watts c6, w1, w2. Listed by cpu, then name.
    EXPECT_EQ(names, QStringList({ "c1", "c2", "c3", "c4", "c5", "c6", "m1", "m2", "w1", "w2" }));
    EXPECT_LE(HealthPoint::standoutApps(all).size(), 11);
}

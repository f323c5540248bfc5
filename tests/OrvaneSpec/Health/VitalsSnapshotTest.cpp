/*
 * Checks that health snapshots survive being written as JSON and read back, and that the figures
 * and list orders derived from them hold up on odd input. Tests start from calmSnapshot(), which
 * lacks the optional parts; fullSnapshot() fills them in, so the pair covers both present and
 * absent values. The later tests feed the comparators, performanceShare() and
 * VitalsSample::fromSnapshot() with negative, undefined and oversized figures, which must come out
 * ordered or held between 0 and 1.
 */
#include "HealthFixtures.h"
#include "OrvaneSpec/Health/VitalsSample.h"
#include "OrvaneSpec/Health/VitalsSnapshotJson.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace healthtest;
using orvane::VitalsSample;
using Kind = VitalsSnapshot::CoreKind;

namespace {

// Compares unequal to every number, itself included, so a comparator built on a plain "less than"
// would give std::sort an inconsistent order.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Sets the optional parts on top of the calm snapshot, so that a field forgotten in the JSON code
// or in equality has a value to lose. The core counts agree with the list of kinds, one of each.
VitalsSnapshot fullSnapshot()
{
    VitalsSnapshot s = calmSnapshot();
    s.cpu.kinds = { Kind::performance, Kind::efficiency };
    s.cpu.performanceCores = 1;
    s.cpu.efficiencyCores = 1;
    s.memory.pressure = VitalsSnapshot::Pressure::warning;
    s.memory.swapUsedBytes = (1ULL << 53) + 1; // beyond a double's exact integers
    VitalsSnapshot::Power::Battery battery;
    battery.cycleCount = 312;
    battery.health = 0.87;
    battery.condition = VitalsSnapshot::Power::Battery::Condition::serviceRecommended;
    battery.conditionWords = QStringLiteral("Service Recommended");
    battery.watts = -7.25;
    battery.minutesToEmpty = 190;
    s.power = { true, 0.64, false, false, battery };
    s.thermal = VitalsSnapshot::Thermal::serious;
    s.gpu = 0.3;
    s.heaviestProcesses = QList<VitalsSnapshot::Process> { { 7, QStringLiteral("mds"), 0, 900, true } };
    VitalsSnapshot::Awake::Holder holder {
        QStringLiteral("Music"),     99, true, { QStringLiteral("Playing audio") }, false, at(-60), false,
        QStringLiteral("coreaudiod")
    };
    // One optional stays empty inside a part that is present, so the round trip also has to bring
    // back an absence at that depth.
    s.awake = VitalsSnapshot::Awake { { holder }, 10, std::nullopt };
    // Needs at least one entry in the calm snapshot's topProcesses, since first() on an empty list
    // is not allowed.
    VitalsSnapshot::AppUsage app = VitalsSnapshot::AppUsage::fromProcess(s.topProcesses.first());
    app.diskReadPerSecond = 1000;
    app.leftAlone = orvane::LeftAlone::notYours;
    s.apps = QList<VitalsSnapshot::AppUsage> { app };
    s.diskActivity = VitalsSnapshot::DiskActivity { 2048, 512.5 };
    return s;
}

QJsonObject objectOf(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

} // namespace

TEST(VitalsSnapshot, FullSnapshotRoundTripsExactly)
{
    const VitalsSnapshot s = fullSnapshot();
    QByteArray text;
    EXPECT_EQ(roundTrip(s, &text), s);
    // The digits are checked in the text itself: a detour through double would round the count to
    // 9007199254740992.
    EXPECT_TRUE(text.contains("\"swapUsedBytes\":9007199254740993")) << text.constData();
    EXPECT_TRUE(text.contains("\"isOrvane\":false"));
    EXPECT_TRUE(text.contains("\"condition\":\"serviceRecommended\""));
    EXPECT_TRUE(text.contains("\"leftAlone\":\"notYours\""));
    // Qt counts from 1970, so the writer has to shift by the 978307200 seconds between the two
    // starting points.
    EXPECT_EQ(objectOf(text).value(QStringLiteral("at")).toDouble(), 795182400.0); // seconds since 2001
}

TEST(VitalsSnapshot, AbsentPartsLeaveNoKeys)
{
    const VitalsSnapshot s = calmSnapshot();
    QByteArray text;
    EXPECT_EQ(roundTrip(s, &text), s);
    const QJsonObject object = objectOf(text);
    for (const char *key : { "gpu", "heaviestProcesses", "awake", "apps", "diskActivity" })
        EXPECT_FALSE(object.contains(QLatin1String(key))) << key;
    const QJsonObject power = object.value(QStringLiteral("power")).toObject();
    // keys() returns the names sorted, so the expected list is alphabetical. Comparing the whole
    // list also proves that no battery detail is written, not even as null.
    EXPECT_EQ(power.keys(), QStringList({ QStringLiteral("hasBattery"), QStringLiteral("onAC") }));
    EXPECT_TRUE(power.value(QStringLiteral("onAC")).toBool());
}

TEST(VitalsSnapshot, ReadingIsStrictAboutCaseNamesAndRequiredKeys)
{
    QByteArray text = *orvane::json::encode(calmSnapshot());
    // Swaps the pressure inside the encoded text. This relies on the calm snapshot having normal
    // pressure and on compact output without a space after the colon. If the pattern were not
    // found, the text would stay as it was, and the "warning" check below would fail.
    const auto withPressure = [&](const char *pressure) {
        QByteArray changed = text;
        const QByteArray replacement = QByteArray("\"pressure\":\"") + pressure + '"';
        return changed.replace(QByteArray("\"pressure\":\"normal\""), replacement);
    };
    EXPECT_FALSE(reads<VitalsSnapshot>(withPressure("Warning")));
    const auto warning = orvane::json::decode<VitalsSnapshot>(withPressure("warning"));
    ASSERT_TRUE(warning.hasValue());
    EXPECT_EQ(warning->memory.pressure, VitalsSnapshot::Pressure::warning);

    using Holder = VitalsSnapshot::Awake::Holder;
    // The same holder is read with and without isOrvane. The first read proves that the rest of
    // the text is good, so the second can fail for the missing key alone.
    EXPECT_TRUE(
        orvane::json::decode<Holder>(
            R"({"name":"Orvane","pid":5,"isApp":true,"reasons":[],"keepsDisplayOn":true,"isOrvane":true})")
            ->isOrvane);
    EXPECT_FALSE(
        reads<Holder>(R"({"name":"Orvane","pid":5,"isApp":true,"reasons":[],"keepsDisplayOn":true})"));
    // A pid of 3000000000 is above 2147483647, the largest signed 32-bit number. It has to be
    // refused, since a plain cast would turn it into -1294967296.
    EXPECT_FALSE(reads<VitalsSnapshot::Process>(R"({"pid":3000000000,"name":"x","cpuPercent":1,)"
                                                R"("memoryBytes":1,"memoryIsResident":false})"));
    // Byte counts are unsigned; -1 must fail the read instead of wrapping round to a huge total.
    EXPECT_FALSE(
        reads<VitalsSnapshot::Memory>(R"({"totalBytes":-1,"usedBytes":0,"appBytes":0,"wiredBytes":0,)"
                                      R"("compressedBytes":0,"swapUsedBytes":0,"pressure":"normal"})"));
}

TEST(VitalsSnapshot, EqualityCoversEveryFieldAndHashingFollowsIt)
{
    const VitalsSnapshot s = fullSnapshot();
    VitalsSnapshot later = s;
    later.at = s.at.addMSecs(1);
    EXPECT_NE(later, s);
    VitalsSnapshot copy = s;
    EXPECT_EQ(qHash(copy), qHash(s));
    // The two zeros differ in their bits but compare equal, so a hash taken from the raw bits
    // would break the rule that equal values have equal hashes.
    copy.network.bytesInPerSecond = -0.0;
    VitalsSnapshot zero = s;
    zero.network.bytesInPerSecond = 0.0;
    EXPECT_EQ(copy, zero);
    EXPECT_EQ(qHash(copy), qHash(zero));
    // Writing through first() detaches the shared list, so the other snapshot keeps its absent
    // figure.
    copy.apps->first().energyWatts = 0.0;
    EXPECT_NE(copy, zero); // present 0 is not absent
}

TEST(VitalsSnapshot, AppUsageOperations)
{
    using App = VitalsSnapshot::AppUsage;
    // A single process becomes an entry of one process that is no app. Figures that a process does
    // not carry stay absent, so that "not measured" cannot be mistaken for 0.
    const App app = App::fromProcess({ 9, QStringLiteral("ffmpeg"), 250, 1 << 20, true });
    EXPECT_EQ(app.processes, 1);
    EXPECT_FALSE(app.isApp);
    EXPECT_EQ(app.cpuPercent, 250);
    EXPECT_TRUE(app.memoryIsResident);
    EXPECT_FALSE(app.energyWatts || app.diskReadPerSecond || app.diskWrittenPerSecond);

    // One missing side counts as nothing towards the sum, but with both missing the sum is missing
    // too and not 0.
    const struct {
        std::optional<double> read, written, sum;
    } cases[] = {
        { 1000, std::nullopt, 1000 },
        { std::nullopt, 24, 24 },
        { 1000, 24, 1024 },
        { std::nullopt, std::nullopt, std::nullopt },
    };
    for (const auto &c : cases) {
        App a = app;
        a.diskReadPerSecond = c.read;
        a.diskWrittenPerSecond = c.written;
        EXPECT_EQ(a.diskPerSecond(), c.sum);
    }
}

TEST(VitalsSnapshot, ListOrdersPutUnmeasuredFiguresLast)
{
    using P = VitalsSnapshot::Process;
    // Processor share decides first, then memory, then the lower pid. The share of 80 puts 6 in
    // front; of the three at 50, pids 1 and 3 hold 20 bytes and go before 4 with 10. Pids 2 and 5
    // have no share and come last, again by memory, 99 before 10.
    QList<P> processes = {
        { 5, QStringLiteral("a"), notANumber, 10, false }, { 4, QStringLiteral("b"), 50, 10, false },
        { 3, QStringLiteral("c"), 50, 20, false },         { 2, QStringLiteral("d"), notANumber, 99, false },
        { 1, QStringLiteral("e"), 50, 20, false },         { 6, QStringLiteral("f"), 80, 0, false },
    };
    std::sort(processes.begin(), processes.end(), VitalsSnapshot::busiestFirst);
    QList<qint32> pids;
    for (const P &p : processes)
        pids.append(p.pid);
    EXPECT_EQ(pids, QList<qint32>({ 6, 1, 3, 4, 2, 5 }));
    // An element must not come before itself, even with an undefined share as here; std::sort
    // requires that of its comparator.
    EXPECT_FALSE(VitalsSnapshot::busiestFirst(processes.last(), processes.last()));

    // Memory leads now: 99, 20, 20, 10, 10, 0. The undefined share of pid 2 no longer holds it
    // back.
    std::sort(processes.begin(), processes.end(), VitalsSnapshot::largestFirst);
    pids.clear();
    for (const P &p : processes)
        pids.append(p.pid);
    EXPECT_EQ(pids, QList<qint32>({ 2, 1, 3, 4, 5, 6 }));

    using A = VitalsSnapshot::AppUsage;
    QList<A> apps
        = { A { QStringLiteral("Notes") }, A { QStringLiteral("Mail") }, A { QStringLiteral("Zoom") } };
    apps[0].cpuPercent = notANumber;
    apps[2].cpuPercent = 3;
    std::sort(apps.begin(), apps.end(), VitalsSnapshot::busiestAppFirst);
    EXPECT_EQ(apps[0].name, QStringLiteral("Zoom"));
    EXPECT_EQ(apps[1].name, QStringLiteral("Mail"));
    EXPECT_EQ(apps[2].name, QStringLiteral("Notes"));
}

TEST(VitalsSnapshot, PerformanceShare)
{
    // The share is the mean over performance cores: (0.9 + 0.5) / 2 = 0.7, leaving out the
    // efficiency core. In the third row the only measured core is an efficiency core, so the total
    // of 0.3 is used. Results are held between 0 and 1, and an undefined total gives 0.
    const struct {
        QList<double> perCore;
        QList<Kind> kinds;
        double total;
        double share;
    } cases[] = {
        { { 0.9, 0.5, 0.1 }, { Kind::performance, Kind::performance, Kind::efficiency }, 0.2, 0.7 },
        { { 0.9, 0.1 }, { Kind::unknown, Kind::unknown }, 0.4, 0.4 }, // no performance core: the total
        { { 0.9 }, { Kind::efficiency, Kind::performance }, 0.3, 0.3 }, // shorter list ends the walk
        { {}, {}, -0.5, 0 },
        { {}, {}, notANumber, 0 },
        { { 1.5 }, { Kind::performance }, 0.2, 1 },
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(orvane::performanceShare(c.perCore, c.kinds, c.total), c.share) << c.total;
}

TEST(VitalsSample, MadeFromASnapshot)
{
    // Memory is used / available: 4 / 16 = 0.25, while 20 / 16 = 1.25 is cut to 1. An available
    // amount of 0 gives 0, so the division has to be guarded.
    const struct {
        double total;
        quint64 used, available;
        double cpu, memory;
    } cases[] = {
        { 0.25, 4, 16, 0.25, 0.25 },
        { -0.2, 20, 16, 0, 1 }, // negative processor share, more in use than there is
        { notANumber, 3, 0, 0, 0 }, // undefined share, no memory total
        { 1.4, 16, 16, 1, 1 },
    };
    for (const auto &c : cases) {
        VitalsSnapshot s = calmSnapshot();
        s.cpu.total = c.total;
        s.cpu.kinds = { Kind::performance, Kind::efficiency };
        s.cpu.perCore = { 0.6, 0.0 };
        s.memory.usedBytes = c.used;
        s.memory.totalBytes = c.available;
        s.memory.pressure = VitalsSnapshot::Pressure::critical;
        s.thermal = VitalsSnapshot::Thermal::fair;
        const VitalsSample sample = VitalsSample::fromSnapshot(s);
        EXPECT_EQ(sample.at, s.at);
        EXPECT_DOUBLE_EQ(sample.cpu, c.cpu) << c.total;
        EXPECT_DOUBLE_EQ(sample.memory, c.memory) << c.used;
        // The one performance core decides this, whatever the total says. The mean of a single
        // figure is that figure, so an exact comparison works.
        EXPECT_EQ(sample.performance, 0.6);
        EXPECT_EQ(sample.pressure, VitalsSnapshot::Pressure::critical);
        EXPECT_EQ(sample.thermal, VitalsSnapshot::Thermal::fair);
    }
}

/*
 * Checks the data that a load measurement is kept in: process keys, derived figures, the
 * conversion to a health reading and the JSON form. The helpers make one plain reading with its
 * optional parts unset, and the tests fill in what they need. The conversion test goes on from
 * LoadReading through HealthScore::Reading to the final score, so a change in any of these steps
 * can show up there. The JSON test encodes and decodes the same reading, then damages the text to
 * see what is refused.
 */
#include "HealthFixtures.h"
#include "OrvaneSpec/Health/LoadReadingJson.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

using namespace healthtest;
using namespace orvane;

namespace {

LoadProcess process(qint32 pid, quint64 started)
{
    // Values are given by position and must follow the order in which LoadProcess declares its
    // members.
    return LoadProcess { pid,
                         started,
                         QStringLiteral("cc1plus"),
                         QStringLiteral("cc1plus"),
                         QStringLiteral("/usr/lib/gcc/x86_64-linux-gnu/12/cc1plus"),
                         std::nullopt,
                         true,
                         99.5,
                         700000000,
                         std::nullopt,
                         false };
}

LoadApp app(const char *name, bool front)
{
    return LoadApp { QString::fromLatin1(name),
                     300,
                     5,
                     QStringLiteral("/usr/share/applications/x.desktop"),
                     std::nullopt,
                     front,
                     12.5,
                     1,
                     0.5,
                     false };
}

// Leaves swap, thermal state, disk, battery and the core shares unset; JsonForm relies on this
// when it checks that their keys are absent.
LoadReading reading()
{
    LoadReading r;
    r.at = at(0);
    r.seconds = 3;
    r.processor = 0.42;
    r.memoryUsed = 8;
    r.memoryTotal = 16;
    r.processes = { process(512, 7200) };
    r.apps = { app("Mail", false) };
    r.orvane = 4242;
    return r;
}

} // namespace

TEST(LoadReading, ProcessKeys)
{
    EXPECT_EQ(processKey(512, 7200), QStringLiteral("512:7200"));
    EXPECT_EQ(processKey(-1, 0), QStringLiteral("-1:0"));
    EXPECT_EQ(process(512, 7200).id(), QStringLiteral("512:7200"));
    using Key = std::optional<std::pair<qint32, quint64>>;
    // Empty parts between colons are skipped, so "512::7200" is read, but exactly two parts must
    // remain. A leading plus is accepted. The numbers must fit: 2147483648 is one above the
    // largest qint32, 18446744073709551616 one above the largest quint64, and a start time cannot
    // be negative.
    const struct {
        const char *text;
        Key key;
    } cases[] = {
        { "512:7200", std::pair { 512, 7200ULL } },
        { "-1:0", std::pair { -1, 0ULL } },
        { "512::7200", std::pair { 512, 7200ULL } },
        { ":512:7:", std::pair { 512, 7ULL } },
        { "+5:+7", std::pair { 5, 7ULL } },
        { "-2147483648:1", std::pair { std::numeric_limits<qint32>::min(), 1ULL } },
        { "7:18446744073709551615", std::pair { 7, std::numeric_limits<quint64>::max() } },
        { "512", std::nullopt },
        { "512:", std::nullopt },
        { "512:17:1", std::nullopt },
        { "abc:1", std::nullopt },
        { "2147483648:1", std::nullopt },
        { "3000000000:1", std::nullopt },
        { "5:-7", std::nullopt },
        { "7:18446744073709551616", std::nullopt },
        { "5: 7", std::nullopt },
        { "+:1", std::nullopt },
        { "\u0665:1", std::nullopt }, // a digit of another script
        { "", std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseProcessKey(QString::fromUtf8(c.text)), c.key) << c.text;
}

TEST(LoadReading, AverageUseAndFrontApp)
{
    // Processor seconds divided by age, as a percentage: 30 of 60 seconds is 50. An age of zero or
    // below, or a missing value, gives no average instead of a division by zero.
    const struct {
        std::optional<double> cpuSeconds, age, average;
    } cases[] = {
        { 30, 60, 50 },
        { 30, 0, std::nullopt },
        { std::nullopt, 60, std::nullopt },
        { 30, std::nullopt, std::nullopt },
        { 1, -5, std::nullopt },
    };
    for (const auto &c : cases) {
        LoadProcess p = process(1, 1);
        p.cpuSeconds = c.cpuSeconds;
        p.age = c.age;
        EXPECT_EQ(p.averageCpuPercent(), c.average);
    }
    LoadReading r = reading();
    EXPECT_FALSE(r.frontApp());
    // Two apps claim to be in front; the first in the list wins.
    r.apps = { app("Mail", false), app("Notes", true), app("Photos", true) };
    ASSERT_TRUE(r.frontApp());
    EXPECT_EQ(r.frontApp()->name, QStringLiteral("Notes"));
}

TEST(LoadReading, HealthReadingOfALoad)
{
    // Without a performance share the processor's share takes its place, as with 0.42. The result
    // is held between 0 and 1, and an undefined share becomes 0. A disk with a total of 0 counts
    // as no disk.
    const struct {
        const char *name;
        std::optional<double> performance;
        double processor;
        std::optional<VitalsSnapshot::Disk> disk;
        double expectedPerformance;
        bool hasCoreKinds;
        bool hasDisk;
    } cases[] = {
        { "share above 1", 1.3, 0.2, std::nullopt, 1, true, false },
        { "no core kinds", std::nullopt, 0.42, VitalsSnapshot::Disk { 100, 40 }, 0.42, false, true },
        { "negative share", -0.1, 0.5, VitalsSnapshot::Disk { 0, 40 }, 0, true, false },
        { "undefined share", std::nullopt, std::numeric_limits<double>::quiet_NaN(), std::nullopt, 0, false,
          false },
    };
    for (const auto &c : cases) {
        LoadReading load = reading();
        load.performance = c.performance;
        load.processor = c.processor;
        load.disk = c.disk;
        load.batteryHealth = 0.7;
        const HealthScore::Reading r = HealthScore::Reading::fromLoad(load);
        EXPECT_DOUBLE_EQ(r.performance, c.expectedPerformance) << c.name;
        EXPECT_EQ(r.hasCoreKinds, c.hasCoreKinds) << c.name;
        EXPECT_FALSE(r.whole) << c.name;
        EXPECT_EQ(r.diskTotal.has_value(), c.hasDisk) << c.name;
        EXPECT_EQ(r.diskAvailable.has_value(), c.hasDisk) << c.name;
        // Swap and thermal state are unset in the load, and come out as 0 and nominal.
        EXPECT_EQ(r.swapUsed, 0u) << c.name;
        EXPECT_EQ(r.thermal, VitalsSnapshot::Thermal::nominal) << c.name;
        EXPECT_EQ(r.batteryHealth, 0.7) << c.name;
    }
    // Scored through the same rules as a snapshot: 0.8 busy without core kinds costs 10 points.
    LoadReading busy = reading();
    // The expected 85 is 15 below 100: 10 for the processor, which leaves 5 in a reading whose
    // thermal state is now fair.
    busy.processor = 0.8;
    busy.thermal = VitalsSnapshot::Thermal::fair;
    EXPECT_EQ(HealthScore::fromReading(HealthScore::Reading::fromLoad(busy)).value, 85);
}

TEST(LoadReading, JsonForm)
{
    const LoadReading r = reading();
    QByteArray text;
    EXPECT_EQ(roundTrip(r, &text), r);
    const QJsonObject object = QJsonDocument::fromJson(text).object();
    // Unset values are left out of the text altogether, not written as null.
    for (const char *key : { "swapUsed", "thermal", "disk", "batteryHealth", "performance", "efficiency" })
        EXPECT_FALSE(object.contains(QLatin1String(key))) << key;
    EXPECT_EQ(object.value(QStringLiteral("orvane")).toInt(), 4242);

    LoadReading full = r;
    full.performance = 0.5;
    full.swapUsed = 1;
    full.thermal = VitalsSnapshot::Thermal::critical;
    full.disk = VitalsSnapshot::Disk { 10, 5 };
    full.batteryHealth = 0.9;
    // A double holds every integer only up to 2 to the power of 53; going through one, the added 3
    // would be lost and the comparison below would fail.
    full.processes[0].started = (1ULL << 62) + 3; // start times are exact beyond a double's integers
    full.processes[0].parent = 1;
    full.processes[0].isLaunchdJob = true;
    full.processes[0].age = 12.5;
    full.apps[0].bundleIdentifier = QStringLiteral("org.gnome.Evolution.desktop");
    EXPECT_EQ(roundTrip(full), full);

    QByteArray processText = *json::encode(process(1, 2));
    EXPECT_FALSE(processText.contains("\"app\""));
    EXPECT_FALSE(json::decode<LoadProcess>(processText)->app);
    // Renaming the key amounts to leaving out the path, which is required, unlike "app" above. The
    // replacements work on a copy because replace() changes the array it is called on, and they
    // match only while the encoder writes no space after a colon.
    EXPECT_FALSE(reads<LoadProcess>(QByteArray(processText).replace("\"path\"", "\"where\"")));
    EXPECT_FALSE(reads<LoadProcess>(QByteArray(processText).replace("\"started\":2", "\"started\":-2")));
    // 2 to the power of 32 would turn into pid 0 if it were cut to 32 bits; it has to be refused
    // instead.
    EXPECT_FALSE(reads<LoadProcess>(QByteArray(processText).replace("\"pid\":1", "\"pid\":4294967296")));
}

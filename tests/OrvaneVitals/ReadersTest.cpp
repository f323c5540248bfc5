// The sampler's readers and their pure builders, as tables: system programs, battery details and power
// sources, keep-awake holders and reasons, the process-status parsers, usage rates and the app list,
// app names of executables, processor ticks and core layout, network counters, and the small readers.
#include "OrvaneSpec/HealthServices/VitalsProviding.h"
#include "OrvaneVitals/BatteryDetails.h"
#include "OrvaneVitals/CoreTicks.h"
#include "OrvaneVitals/InterfaceCounters.h"
#include "OrvaneVitals/KeepAwake.h"
#include "OrvaneVitals/MachineReaders.h"
#include "OrvaneVitals/ProcessCounters.h"
#include "OrvaneVitals/ProcessNames.h"
#include "OrvaneVitals/ProcessTableShare.h"
#include "OrvaneVitals/ProcessUsage.h"
#include "OrvaneVitals/SystemProgram.h"
#include "tests/Support/PlatformFakes.h"

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::vitals;
using namespace std::chrono_literals;

namespace {

QVariantMap map(std::initializer_list<std::pair<const char *, QVariant>> entries)
{
    QVariantMap result;
    for (const auto &[key, value] : entries)
        result.insert(QString::fromLatin1(key), value);
    return result;
}

} // namespace

TEST(SystemProgramTest, TableRunsAndTheirEndings)
{
    using P = SystemProgram::Program;
    EXPECT_EQ(SystemProgram::path(P::ps), QStringLiteral("/bin/ps"));
    EXPECT_EQ(SystemProgram::timeout(P::ps), 2s);
    EXPECT_EQ(SystemProgram::path(P::firewall),
              QStringLiteral("/usr/libexec/ApplicationFirewall/socketfilterfw"));
    EXPECT_EQ(SystemProgram::timeout(P::systemProfiler), 15s);
    EXPECT_EQ(SystemProgram::timeout(P::tmutil), 5s);
    // None of macOS's programs is run here: the answer is nothing, at once.
    EXPECT_FALSE(QCoro::waitFor(SystemProgram::read(P::pmset, { QStringLiteral("-g") }, false)));
    EXPECT_FALSE(QCoro::waitFor(SystemProgram::readAll(P::csrutil, { QStringLiteral("status") })));
    EXPECT_FALSE(
        SystemProgram::runBlocking(P::ps, { QStringLiteral("-axo"), QStringLiteral("pid=") }, false));

    // The runner behind them.
    const auto sh = [](const char *script) {
        return QStringList { QStringLiteral("-c"), QString::fromUtf8(script) };
    };
    const struct {
        const char *script;
        bool merged;
        bool acceptsFailure;
        std::optional<QString> text;
    } rows[] = {
        { "exit 0", false, false, QString() }, // nothing printed: the empty text, not none
        { "echo out; echo err >&2", false, false, QStringLiteral("out\n") }, // standard error left out
        { "echo out; exit 1", false, false, std::nullopt },
        { "exit 1", false, true, QString() }, // a failure accepted: the empty text
        { "echo out; echo err >&2; exit 4", true, false, QStringLiteral("out\nerr\n") }, // any status
        { "printf 'a\\377b'", false, false, QStringLiteral("a\uFFFDb") }, // invalid UTF-8 repaired
        { "printf \"$LC_ALL:${HOME:-none}:${LANG:-none}\"", false, false, QStringLiteral("C:none:none") },
        { "echo partial; kill -9 $$", true, false, std::nullopt }, // a signal ending
    };
    for (const auto &row : rows) {
        const auto text = row.merged
            ? QCoro::waitFor(SystemProgram::readMergedPath(QStringLiteral("/bin/sh"), sh(row.script), 5s))
            : QCoro::waitFor(
                SystemProgram::readPath(QStringLiteral("/bin/sh"), sh(row.script), 5s, row.acceptsFailure));
        EXPECT_EQ(text, row.text) << row.script;
    }
    EXPECT_FALSE(SystemProgram::runPath(QStringLiteral("/bin/sh"), sh("echo early; sleep 30"), 200ms, true))
        << "killed at its time-out";
    EXPECT_FALSE(SystemProgram::runMergedPath(QStringLiteral("/bin/sh"), sh("echo early; sleep 30"), 200ms));
    EXPECT_FALSE(SystemProgram::runPath(QStringLiteral("/no/such/program"), {}, 5s, false));
}

TEST(BatteryDetailsTest, RegistrySourceAndAdapterRules)
{
    using C = VitalsSnapshot::Power::Battery::Condition;
    const QVariantMap onBattery = map({ { "Power Source State", QStringLiteral("Battery Power") } });
    const QVariantMap onAdapter = map({ { "Power Source State", QStringLiteral("AC Power") } });

    // Capacities and health.
    const struct {
        QVariantMap registry;
        std::optional<int> full;
        std::optional<double> health;
    } capacities[] = {
        { map({ { "MaxCapacity", 100 } }), std::nullopt, std::nullopt }, // a percentage, not a capacity
        { map({ { "MaxCapacity", 4500 } }), 4500, std::nullopt },
        { map({ { "MaximumCapacityPercent", 87 } }), std::nullopt, 0.87 },
        { map({ { "MaximumCapacityPercent", 0 },
                { "DesignCapacity", 5000 },
                { "NominalChargeCapacity", 4000 } }),
          4000, 0.8 },
        { map({ { "MaximumCapacityPercent", 151 },
                { "DesignCapacity", 5000 },
                { "AppleRawMaxCapacity", 4500 } }),
          4500, 0.9 },
        { map({ { "DesignCapacity", 4000 }, { "NominalChargeCapacity", 4400 } }), 4400,
          1.0 }, // above the design
        { map({ { "BatteryData", map({ { "DesignCapacity", 5000 }, { "NominalChargeCapacity", 2500 } }) } }),
          2500, 0.5 },
    };
    for (const auto &row : capacities) {
        const auto battery = batteryDetails(row.registry, {}, std::nullopt);
        EXPECT_EQ(battery.fullChargeCapacity, row.full) << row.registry.keys().join(u',').toStdString();
        EXPECT_EQ(battery.health, row.health) << row.registry.keys().join(u',').toStdString();
    }

    // Condition and its words.
    const struct {
        QVariantMap source;
        QVariantMap registry;
        C condition;
        std::optional<QString> words;
    } conditions[] = {
        { map({ { "BatteryHealth", QStringLiteral("Poor") } }), {}, C::serviceRecommended, std::nullopt },
        { map({ { "BatteryHealth", QStringLiteral("Check Battery") } }),
          {},
          C::serviceRecommended,
          QStringLiteral("Check Battery") },
        { map({ { "BatteryHealthCondition", QStringLiteral("Service Battery") },
                { "BatteryHealth", QStringLiteral("Good") } }),
          {},
          C::serviceRecommended,
          QStringLiteral("Service Battery") },
        { map({ { "BatteryHealth", QStringLiteral("Good") } }), {}, C::normal, std::nullopt },
        { map({ { "BatteryHealth", QStringLiteral("Good") } }), map({ { "PermanentFailureStatus", 1 } }),
          C::serviceRecommended, std::nullopt },
        { {}, {}, C::unknown, std::nullopt },
    };
    for (const auto &row : conditions) {
        const auto battery = batteryDetails(row.registry, row.source, std::nullopt);
        EXPECT_EQ(battery.condition, row.condition);
        EXPECT_EQ(battery.conditionWords, row.words);
    }

    // Power with the current's sign; times only in their own state and below 6000 minutes.
    EXPECT_EQ(batteryDetails(map({ { "Voltage", 12000 }, { "Amperage", -1500 } }), {}, std::nullopt).watts,
              -18.0);
    EXPECT_FALSE(
        batteryDetails(map({ { "Voltage", 12000 }, { "Amperage", 100000 } }), {}, std::nullopt).watts);
    QVariantMap draining = onBattery;
    draining.insert(QStringLiteral("Time to Empty"), 65535);
    EXPECT_FALSE(batteryDetails(std::nullopt, draining, std::nullopt).minutesToEmpty);
    draining.insert(QStringLiteral("Time to Empty"), 95);
    EXPECT_EQ(batteryDetails(std::nullopt, draining, std::nullopt).minutesToEmpty, 95);
    QVariantMap plugged = onAdapter;
    plugged.insert(QStringLiteral("Time to Empty"), 95);
    plugged.insert(QStringLiteral("Time to Full Charge"), 40);
    EXPECT_FALSE(batteryDetails(std::nullopt, plugged, std::nullopt).minutesToEmpty);
    EXPECT_FALSE(batteryDetails(std::nullopt, plugged, std::nullopt).minutesToFull) << "not charging";
    plugged.insert(QStringLiteral("Is Charging"), true);
    EXPECT_EQ(batteryDetails(std::nullopt, plugged, std::nullopt).minutesToFull, 40);
    const QVariantMap adapter = map({ { "Watts", 65 } });
    EXPECT_EQ(batteryDetails(std::nullopt, plugged, adapter).adapterWatts, 65);
    EXPECT_FALSE(batteryDetails(std::nullopt, draining, adapter).adapterWatts);
    EXPECT_EQ(batteryDetails(map({ { "CycleCount", 321 } }), {}, std::nullopt).cycleCount, 321);
    EXPECT_TRUE(isBatteryInstalled({}));
    EXPECT_FALSE(isBatteryInstalled(map({ { "BatteryInstalled", false }, { "BatteryPackCount", 1 } })));
    EXPECT_FALSE(isBatteryInstalled(map({ { "BatteryPackCount", 0 } })));
}

TEST(MachineReadersTest, PowerSourcesWiFiGpuAndDiskSpace)
{
    platform::FakePowerSupply supply;
    EXPECT_EQ(readPowerSources(supply), VitalsSnapshot::Power::unreadable());
    supply.sources.set(platform::PowerSourcesInfo { QStringLiteral("AC Power"), {} });
    const auto desktop = readPowerSources(supply);
    EXPECT_FALSE(desktop.hasBattery);
    EXPECT_TRUE(desktop.onAC);
    EXPECT_FALSE(desktop.charge);
    const struct {
        QVariant current, max;
        std::optional<double> charge;
    } charges[] = { { 50, 0, std::nullopt },
                    { 105, 100, 1.0 },
                    { 40, 80, 0.5 },
                    { QStringLiteral("40"), 80, std::nullopt } };
    for (const auto &row : charges) {
        supply.sources.set(platform::PowerSourcesInfo {
            std::nullopt,
            { map({ { "Type", QStringLiteral("InternalBattery") },
                    { "Current Capacity", row.current },
                    { "Max Capacity", row.max },
                    { "Power Source State", QStringLiteral("Battery Power") } }) } });
        const auto power = readPowerSources(supply);
        EXPECT_TRUE(power.hasBattery);
        EXPECT_FALSE(power.onAC) << "from the battery's state when no providing type is given";
        EXPECT_EQ(power.charge, row.charge);
        EXPECT_TRUE(power.battery);
    }
    supply.sources.set(platform::PowerSourcesInfo {
        QStringLiteral("AC Power"),
        { map({ { "Type", QStringLiteral("InternalBattery") }, { "Is Present", false } }) } });
    EXPECT_FALSE(readPowerSources(supply).hasBattery) << "a battery that is not present";

    platform::FakeWireless wireless;
    EXPECT_FALSE(WiFiReading::read(wireless));
    wireless.value.set(platform::WirelessInterface { QString(), true, 0, -90, 0.0 });
    EXPECT_EQ(WiFiReading::read(wireless),
              (WiFiReading::Link { QStringLiteral("Wi-Fi"), true, std::nullopt, -90, std::nullopt }));
    wireless.value.set(platform::WirelessInterface { QStringLiteral("wlan0"), false, -50, -90, 100.0 });
    EXPECT_EQ(WiFiReading::read(wireless), (WiFiReading::Link { QStringLiteral("wlan0"), false }));

    platform::FakeGpuBusy gpu;
    EXPECT_FALSE(readGPUUsage(gpu));
    gpu.value.set({ 30, 250 });
    EXPECT_EQ(readGPUUsage(gpu), 1.0);

    platform::FakeVolumeSpace volume;
    EXPECT_FALSE(readDiskSpace(QStringLiteral("/"), volume));
    volume.value.set(platform::VolumeCapacity { 0, 10 });
    EXPECT_FALSE(readDiskSpace(QStringLiteral("/"), volume));
    volume.value.set(platform::VolumeCapacity { 100, 150 });
    EXPECT_EQ(readDiskSpace(QStringLiteral("/"), volume), (std::pair<quint64, quint64> { 100, 100 }));

    platform::FakeDiskStats disks;
    EXPECT_FALSE(DiskActivityReader::read(disks));
    disks.value.set(platform::DiskBytes { 512, 1024 });
    EXPECT_EQ(DiskActivityReader::read(disks), (DiskActivityReader::Counters { 512, 1024 }));
}

TEST(KeepAwakeTest, HoldersFromAssertions)
{
    const auto assertion = [](const char *type, const char *name,
                              std::initializer_list<std::pair<const char *, QVariant>> more = {}) {
        QVariantMap a = map(more);
        a.insert(QStringLiteral("AssertType"), QString::fromLatin1(type));
        a.insert(QStringLiteral("AssertName"), QString::fromUtf8(name));
        return a;
    };
    const ProcessIdentify identify = [](qint32 pid) -> std::optional<std::pair<QString, bool>> {
        switch (pid) {
        case 300:
            return std::pair { QStringLiteral("Player"), true };
        case 512:
            return std::pair { QStringLiteral("Meeting"), true };
        case 42:
            return std::pair { QStringLiteral("Orvane"), true };
        default:
            return std::nullopt;
        }
    };
    const QDateTime ten = QDateTime(QDate(2026, 1, 1), QTime(10, 0), Qt::UTC);
    PowerAssertions assertions;
    assertions[300] = { assertion("PreventUserIdleSystemSleep", "com.apple.audio.context123",
                                  { { "AssertStartWhen", ten } }),
                        assertion("PreventUserIdleDisplaySleep", "Playing video",
                                  { { "AssertStartWhen", ten.addSecs(-1800) } }),
                        assertion("PreventUserIdleSystemSleep", "ignored", { { "AssertLevel", 0 } }),
                        assertion("ApplePushServiceTask", "not a sleep type") };
    assertions[90]
        = { assertion("PreventSystemSleep", "WebRTC call",
                      { { "Process Name", QStringLiteral("powerd") }, { "AssertionOnBehalfOfPID", 512 } }),
            assertion("PreventSystemSleep", "no one", { { "Process Name", QStringLiteral("powerd") } }) };
    assertions[42] = { assertion("NoIdleSleepAssertion", keepAwakeAssertionName().toUtf8().constData()),
                       assertion("NoIdleSleepAssertion", "the app's other lock") };
    assertions[700]
        = { assertion("PreventUserIdleSystemSleep", "  backup running \n",
                      { { "Process Name", QStringLiteral("backupd") }, { "AssertionOnBehalfOfPID", 0 } }) };

    const auto holders = keepAwakeHolders(assertions, 42, identify);
    ASSERT_EQ(holders.size(), 4);
    // With a start time first (the earliest of its assertions), then by name.
    EXPECT_EQ(holders[0].name, QStringLiteral("Player"));
    EXPECT_EQ(holders[0].since, ten.addSecs(-1800));
    EXPECT_TRUE(holders[0].keepsDisplayOn);
    EXPECT_EQ(holders[0].reasons,
              (QList<QString> { QStringLiteral("playing sound"), QStringLiteral("playing video") }));
    EXPECT_EQ(holders[1].name, QStringLiteral("Meeting"));
    EXPECT_EQ(holders[1].pid, 512);
    EXPECT_EQ(holders[1].through, QStringLiteral("powerd"));
    EXPECT_EQ(holders[1].reasons, QList<QString> { QStringLiteral("on a call") });
    EXPECT_EQ(holders[2].name, QStringLiteral("Orvane"));
    EXPECT_TRUE(holders[2].isOrvane);
    EXPECT_EQ(holders[2].reasons, QList<QString> { QStringLiteral("as you asked") });
    EXPECT_EQ(holders[3].name, QStringLiteral("backupd")) << "an on-behalf id of 0 is ignored";
    EXPECT_EQ(holders[3].pid, 700);
    EXPECT_FALSE(holders[3].isApp);
    EXPECT_EQ(holders[3].reasons, QList<QString> { QStringLiteral("backup running") });

    const struct {
        const char *name;
        const char *reason;
    } reasons[] = {
        { "anon<Safari>", "finishing a task" },
        { "x:Finish Task", "finishing a task" },
        { "AudioContext", "playing sound" },
        { "com.apple.audio.x", "playing sound" },
        { "WebRTC call", "on a call" },
        { "BTStack", "Bluetooth" },
        { "media playback", "playing video" },
        { "video wake lock", "playing video" },
        { "Orvane is keeping this computer awake, as you asked", "as you asked" },
        { " other \n", "other" },
    };
    for (const auto &row : reasons)
        EXPECT_EQ(reasonText(QString::fromUtf8(row.name)), QString::fromUtf8(row.reason)) << row.name;
}

TEST(KeepAwakeTest, InhibitorLocksAndSleepSettings)
{
    using platform::Inhibitor;
    const QList<Inhibitor> locks {
        { QStringLiteral("sleep:idle"), QStringLiteral("Videos"), QStringLiteral("Playing video"),
          QStringLiteral("block"), 1000, 300 },
        { QStringLiteral("sleep"), QStringLiteral("NetworkManager"), QStringLiteral("wait"),
          QStringLiteral("delay"), 0, 400 },
        { QStringLiteral("shutdown"), QStringLiteral("updater"), QStringLiteral("x"), QStringLiteral("block"),
          0, 500 },
        { QStringLiteral("idle"), QStringLiteral("Orvane"), keepAwakeAssertionName(), QStringLiteral("block"),
          1000, 42 },
    };
    const PowerAssertions assertions = assertionsFromInhibitors(locks);
    EXPECT_EQ(assertions.keys(), (QList<qint32> { 42, 300 })) << "block locks of sleep or idle only";
    EXPECT_EQ(assertions[300].size(), 2);
    EXPECT_EQ(assertions[42].first().value(QStringLiteral("AssertType")).toString(),
              QStringLiteral("PreventUserIdleDisplaySleep"));
    platform::FakeInhibitors reader;
    EXPECT_FALSE(powerAssertionsByProcess(reader));
    reader.value.set(locks);
    const auto holders
        = keepAwakeHolders(*powerAssertionsByProcess(reader), 42, [](qint32) { return std::nullopt; });
    ASSERT_EQ(holders.size(), 2);
    EXPECT_EQ(holders[0].name, QStringLiteral("Orvane"));
    EXPECT_TRUE(holders[0].isOrvane);
    EXPECT_FALSE(holders[0].since);

    const QString pmset
        = QStringLiteral("System-wide power settings:\n sleep 5\nCurrently in use:\n standby 1\n"
                         " sleep                1 (sleep prevented by backupd)\n displaysleep\t10\n"
                         " disksleep x\nOther:\n sleep 99\n");
    EXPECT_EQ(parseSleepSettings(pmset), (SleepSettings { 1, 10 }));
    EXPECT_EQ(parseSleepSettings(QStringLiteral(" sleep 3\n displaysleep 4\n")), (SleepSettings { 3, 4 }));
    EXPECT_EQ(parseSleepSettings(QString()), SleepSettings {});
    EXPECT_EQ(parseSleepSettings(QStringLiteral("Currently in use:\n sleep -1\n")), SleepSettings {});
}

TEST(ProcessCountersTest, ProcessStatusParsers)
{
    const struct {
        const char *text;
        std::optional<quint64> nanoseconds;
    } times[] = {
        { "0:01.50", 1'500'000'000ull },
        { "1-02:03:04.5", 93'784'500'000'000ull },
        { "12", 12'000'000'000ull },
        { "1:2:3:4", std::nullopt },
        { "a:01.00", std::nullopt },
        { ":01.00", std::nullopt },
        { "", std::nullopt },
        { "-1:00", std::nullopt },
        { "1:00e3", std::nullopt },
    };
    for (const auto &row : times)
        EXPECT_EQ(ProcessCounters::parseProcessTime(QString::fromLatin1(row.text)), row.nanoseconds)
            << row.text;

    const auto table = ProcessCounters::parseProcessTable(
        QStringLiteral("  123 0:00.10   2048\n1 0:00.00 1 extra\n0 0:00.00 1\n5 0:00.00 -1\n7\t0:01.00 1\n9 "
                       "0:02.00 1\n9 0:03.00 2\n"));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->keys(), (QList<qint32> { 9, 123 }));
    EXPECT_EQ(table->value(123).cpuNanoseconds, 100'000'000u);
    EXPECT_EQ(table->value(123).memoryBytes, 2'097'152u);
    EXPECT_TRUE(table->value(123).memoryIsResident);
    EXPECT_EQ(table->value(9).cpuNanoseconds, 3'000'000'000u) << "a later line replaces an earlier one";

    // Other users' processes through their stat files: time and resident size; ended ones left out.
    platform::FakeProcessTable processes;
    platform::FakeProcessTable::Process other;
    other.effectiveUid = 0;
    other.stat = platform::ProcessStat { "sshd", 'S', 1, 150, 50, 777, 1, 10 };
    processes.setProcess(60, other);
    processes.setOwnUid(1000);
    const auto read = ProcessCounters::read(QList<qint32> { 60, 61 }, processes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->keys(), QList<qint32> { 60 });
    EXPECT_EQ(read->value(60).cpuNanoseconds, 2'000'000'000u);
    EXPECT_EQ(read->value(60).memoryBytes, 40'960u);
    EXPECT_EQ(ProcessCounters::read(QList<qint32> {}, processes)->size(), 0);
    processes.setAvailable(false);
    EXPECT_FALSE(ProcessCounters::read(QList<qint32> { 60 }, processes));
    const auto all = ProcessCounters::readAll(processes);
    ASSERT_TRUE(all);
    ASSERT_EQ(all->unread.size(), 1) << "another user's process is not read directly";
    EXPECT_EQ(all->unread.front().pid, 60);
    processes.setListable(false);
    EXPECT_FALSE(ProcessCounters::readAll(processes));
}

TEST(ProcessCountersTest, FootprintsFollowAnonymousMemoryBetweenMeasurements)
{
    platform::FakeProcessTable processes;
    processes.setOwnUid(1000);
    const auto set
        = [&processes](qint32 pid, quint64 started, quint64 anonymous, std::optional<quint64> footprint) {
              platform::FakeProcessTable::Process p;
              p.effectiveUid = 1000;
              p.stat = platform::ProcessStat { "app", 'S', 1, 0, 0, started, 1, 10 };
              p.anonymousBytes = anonymous;
              p.footprint = footprint;
              processes.setProcess(pid, p);
          };
    ProcessCounters::FootprintCache cache;
    cache.maxAge = 3;
    const auto memory = [&](qint32 pid) {
        const auto table = ProcessCounters::readAll(processes, &cache);
        return table ? table->counters.value(pid).memoryBytes : 0;
    };
    set(30, 5, 100 << 20, 150 << 20); // measured again after three readings where its memory moved
    EXPECT_EQ(memory(30), 150u << 20);
    set(30, 5, 102 << 20, 999 << 20); // a measurement would now give 999 MiB
    EXPECT_EQ(memory(30), 152u << 20) << "moved with the anonymous memory";
    set(30, 5, 90 << 20, 999 << 20);
    EXPECT_EQ(memory(30), 140u << 20);
    EXPECT_EQ(memory(30), 140u << 20);
    EXPECT_EQ(memory(30), 999u << 20) << "measured again after three readings";
    set(30, 6, 90 << 20, 1 << 20);
    EXPECT_EQ(memory(30), 1u << 20) << "another process under the same id is measured at once";
    set(30, 6, 0, 1 << 20);
    EXPECT_EQ(memory(30), 0u) << "never below zero";

    // Without the anonymous counter every reading measures; ended processes are forgotten.
    platform::FakeProcessTable::Process plain;
    plain.effectiveUid = 1000;
    plain.stat = platform::ProcessStat { "plain", 'S', 1, 0, 0, 7, 1, 10 };
    plain.footprint = 5;
    processes.setProcess(31, plain);
    EXPECT_EQ(memory(31), 5u);
    plain.footprint = 6;
    processes.setProcess(31, plain);
    EXPECT_EQ(memory(31), 6u);
    processes.removeProcess(30);
    memory(31);
    EXPECT_FALSE(cache.entries.contains(30));
}

TEST(ProcessCountersTest, AFootprintIsMeasuredAgainAfterItsAgeOnlyWhereItsProcessMoved)
{
    // Measured at the first reading, a footprint is followed for maxAge readings, whatever the
    // process's id; then it is measured again where any of its counters moved since the measurement,
    // and where none did, only once maxUnchangedAge readings have passed.
    using Change = void (*)(platform::ProcessStat &, quint64 & anonymous);
    const struct {
        const char *what;
        Change change;
        int measuredAgainAt; // the reading
    } rows[] = {
        { "nothing", [](platform::ProcessStat &, quint64 &) {}, 9 },
        { "processor time", [](platform::ProcessStat &s, quint64 &) { s.systemTicks += 1; }, 5 },
        { "resident size", [](platform::ProcessStat &s, quint64 &) { s.residentPages -= 1; }, 5 },
        { "minor faults", [](platform::ProcessStat &s, quint64 &) { s.minorFaults += 1; }, 5 },
        { "major faults", [](platform::ProcessStat &s, quint64 &) { s.majorFaults += 1; }, 5 },
        { "threads", [](platform::ProcessStat &s, quint64 &) { s.threads += 1; }, 5 },
        { "anonymous memory", [](platform::ProcessStat &, quint64 &a) { a += 4096; }, 5 },
    };
    for (const auto &row : rows) {
        for (const qint32 pid : { 30, 31, 32 }) {
            platform::FakeProcessTable processes;
            processes.setOwnUid(1000);
            platform::FakeProcessTable::Process p;
            p.effectiveUid = 1000;
            p.stat = platform::ProcessStat { "app", 'S', 1, 40, 10, 5, 2, 300 };
            p.stat->minorFaults = 900;
            p.stat->majorFaults = 12;
            quint64 anonymous = 100 << 20;
            p.anonymousBytes = anonymous;
            p.footprint = 150 << 20;
            processes.setProcess(pid, p);
            ProcessCounters::FootprintCache cache;
            cache.maxAge = 3;
            cache.maxUnchangedAge = 7;
            const auto reading = [&] {
                const auto table = ProcessCounters::readAll(processes, &cache);
                return table ? table->counters.value(pid) : ProcessCounters {};
            };
            ASSERT_EQ(reading().memoryBytes, 150u << 20) << row.what << ", " << pid;
            row.change(*p.stat, anonymous);
            p.anonymousBytes = anonymous;
            p.footprint = 200 << 20; // what a measurement would now give
            processes.setProcess(pid, p);
            const quint64 followed = (150u << 20) + (anonymous - (100u << 20));
            for (int at = 2; at <= 9; ++at) {
                const ProcessCounters counters = reading();
                EXPECT_FALSE(counters.memoryIsResident);
                EXPECT_EQ(processes.footprintReads(), at < row.measuredAgainAt ? 1 : 2)
                    << row.what << ", " << pid << ", reading " << at;
                EXPECT_EQ(counters.memoryBytes, at < row.measuredAgainAt ? followed : 200u << 20)
                    << row.what << ", " << pid << ", reading " << at;
            }
        }
    }
}

TEST(ProcessCountersTest, SparingTheFootprintsOfUnchangedProcessesChangesNoFigure)
{
    // Two caches read identical tables: one measures every footprint due at its age, the other only
    // those whose process moved. A footprint here moves only with its process's own memory (by the
    // anonymous memory, as between measurements), as a process's own footprint does. Every figure
    // agrees at every reading, with and without deferred measurements, and fewer are measured.
    for (const bool deferring : { false, true }) {
        struct Run {
            platform::FakeProcessTable table;
            ProcessCounters::FootprintCache cache;
        };
        Run spared;
        Run everyOne;
        for (Run *run : { &spared, &everyOne }) {
            run->table.setOwnUid(1000);
            run->table.setGivesCeilings(true);
            run->cache.maxAge = 5;
            run->cache.deferMeasurements = deferring;
        }
        everyOne.cache.maxUnchangedAge = everyOne.cache.maxAge;
        // pid → how often it moves (0: never); 50 ends at reading 60 and another program takes its id.
        const QList<std::pair<qint32, int>> kinds
            = { { 40, 0 }, { 41, 0 }, { 42, 1 }, { 43, 1 }, { 44, 7 }, { 45, 13 }, { 46, 0 }, { 50, 0 } };
        for (int at = 0; at < 160; ++at) {
            for (Run *run : { &spared, &everyOne }) {
                for (const auto &[pid, every] : kinds) {
                    const int steps = every > 0 ? at / every : 0;
                    const quint64 started = pid == 50 && at >= 60 ? 9'000 : 7;
                    platform::FakeProcessTable::Process p;
                    p.effectiveUid = 1000;
                    p.stat = platform::ProcessStat { "app", 'S',     1, quint64(steps),
                                                     0,     started, 1, quint64(200 + steps % 5) };
                    p.stat->minorFaults = quint64(steps) * 3;
                    p.anonymousBytes = quint64(pid + steps % 3) << 20;
                    p.footprint = *p.anonymousBytes + (quint64(pid) << 10);
                    if (pid == 46 && at >= 90)
                        p.stat->majorFaults = 1; // one page read in from storage
                    run->table.setProcess(pid, p);
                }
            }
            const auto table = [deferring](Run &run) {
                auto read = ProcessCounters::readAll(run.table, &run.cache);
                if (read && deferring) {
                    for (const ProcessCounters::DueFootprint &due : std::as_const(read->due))
                        ProcessCounters::measureDue(due, run.table, run.cache, read->counters[due.pid]);
                }
                return read ? read->counters : QMap<qint32, ProcessCounters> {};
            };
            const auto mine = table(spared);
            EXPECT_EQ(mine, table(everyOne)) << deferring << ", reading " << at;
            for (const ProcessCounters &counters : mine)
                EXPECT_FALSE(counters.memoryIsResident) << deferring << ", reading " << at;
        }
        EXPECT_LT(spared.table.footprintReads(), everyOne.table.footprintReads()) << deferring;
    }
}

TEST(ProcessCountersTest, TwoReadersOfTheSameProcessesMeasureEachFootprintOnce)
{
    // Two readers of one table, each with its own rules, take turns (as the health record and the
    // activity list do, 5 ticks apart): sharing their measurements, they measure a process's footprint
    // at most once a turn after their first, where each alone would measure it too; every figure each
    // gives equals what it gives alone, at every reading. A footprint here moves only with its
    // process's own memory. Each case is one process: how often it moves (0: never), and whether
    // another program takes its id at turn 30.
    const struct {
        const char *what;
        int every;
        bool replaced;
    } cases[] = {
        { "never moves", 0, false },
        { "moves each reading", 1, false },
        { "moves now and then", 7, false },
        { "its id taken by another program", 1, true },
    };
    for (const auto &c : cases) {
        struct Reader {
            platform::FakeProcessTable table;
            ProcessCounters::FootprintCache cache;
        };
        // [0] and [1] share a store and read `together`; [2] and [3] read alone, as [0] and [1] would.
        Reader readers[4];
        platform::FakeProcessTable together;
        const auto store = std::make_shared<ProcessCounters::FootprintStore>();
        for (int i = 0; i < 4; ++i) {
            Reader &r = readers[i];
            r.cache.youngSeconds = 0;
            r.cache.maxAge = i % 2 == 0 ? 3 : 5;
            r.cache.maxUnchangedAge = i % 2 == 0 ? 7 : 9;
            r.cache.deferMeasurements = i % 2 == 1; // the record's way: its caller measures what is due
            if (i < 2)
                r.cache.shared = store;
        }
        const auto read = [](platform::FakeProcessTable &table, ProcessCounters::FootprintCache &cache) {
            auto result = ProcessCounters::readAll(table, &cache);
            if (result)
                for (const ProcessCounters::DueFootprint &due : std::as_const(result->due))
                    ProcessCounters::measureDue(due, table, cache, result->counters[due.pid]);
            return result ? result->counters : QMap<qint32, ProcessCounters> {};
        };
        int alone = 0;
        for (int turn = 0; turn < 60; ++turn) {
            const int steps = c.every > 0 ? turn / c.every : 0;
            platform::FakeProcessTable::Process p;
            p.effectiveUid = 1000;
            p.stat = platform::ProcessStat { "app", 'S',
                                             1,     quint64(steps),
                                             0,     c.replaced && turn >= 30 ? 900u : 7u,
                                             1,     quint64(200 + steps % 5) };
            p.stat->minorFaults = quint64(steps) * 3;
            p.anonymousBytes = quint64(40 + steps % 3) << 20;
            p.footprint = *p.anonymousBytes + (1u << 20);
            const int before = together.footprintReads();
            for (int i = 0; i < 2; ++i) {
                const quint64 at = quint64(1000 + turn * 10 + i * 5);
                for (platform::FakeProcessTable *table : { &together, &readers[i + 2].table }) {
                    table->setOwnUid(1000);
                    table->setGivesCeilings(true);
                    table->setTicksSinceBoot(at);
                    table->setProcess(40, p);
                }
                const auto shared = read(together, readers[i].cache);
                EXPECT_EQ(shared, read(readers[i + 2].table, readers[i + 2].cache))
                    << c.what << ", turn " << turn << ", reader " << i;
                EXPECT_FALSE(shared.value(40).memoryIsResident)
                    << c.what << ", turn " << turn << ", reader " << i;
            }
            if (turn > 0)
                EXPECT_LE(together.footprintReads() - before, 1) << c.what << ", turn " << turn;
            alone = readers[2].table.footprintReads() + readers[3].table.footprintReads();
        }
        EXPECT_LT(together.footprintReads(), alone) << c.what;
    }
}

TEST(ProcessTableShareTest, TwoReadersOfOneTableReadEachProcessOnceATurnAndEachSeesWhatItSeesAlone)
{
    // The health record's sampler and the activity list read the same table every 2 s, the second
    // 0.4 s after the first (within its 1 s): the first reads the list, each listed process's stat and
    // the io of the user's own for both, and each gives what it gives reading alone at every turn.
    // Processes: the user's busy one and idle one, another user's, and one whose id another program
    // takes at turn 4.
    const auto together = std::make_shared<platform::FakeProcessTable>();
    platform::FakeProcessTable alone[2];
    ProcessCounters::FootprintCache sharing[2];
    ProcessCounters::FootprintCache lone[2];
    for (ProcessCounters::FootprintCache *cache : { &sharing[0], &sharing[1], &lone[0], &lone[1] })
        cache->youngSeconds = 0;
    sharing[1].deferMeasurements = lone[1].deferMeasurements = true; // the record's way
    const auto store = std::make_shared<ProcessCounters::FootprintStore>();
    sharing[0].shared = sharing[1].shared = store;
    ProcessTableShare share;
    std::optional<Clock::MonotonicTime> last[2];
    const auto counters
        = [](const platform::ProcessTableReader &table, ProcessCounters::FootprintCache &cache) {
              auto read = ProcessCounters::readAll(table, &cache);
              if (!read)
                  return std::pair { QMap<qint32, ProcessCounters> {}, QMap<qint32, ProcessCounters> {} };
              for (const ProcessCounters::DueFootprint &due : std::as_const(read->due))
                  ProcessCounters::measureDue(due, table, cache, read->counters[due.pid]);
              // Other users' figures, as each reader reads them from the list's entries.
              return std::pair {
                  read->counters,
                  ProcessCounters::read(read->unread, table).value_or(QMap<qint32, ProcessCounters> {})
              };
          };
    const Clock::MonotonicTime start;
    for (int turn = 0; turn < 8; ++turn) {
        const auto process = [](quint32 uid, quint64 cpu, quint64 started, quint64 io) {
            platform::FakeProcessTable::Process p;
            p.effectiveUid = uid;
            p.stat = platform::ProcessStat { "app", 'S', 1, cpu, 0, started, 1, 200 };
            p.io = platform::ProcessIo { io, io / 2 };
            p.anonymousBytes = 40u << 20;
            p.footprint = 41u << 20;
            return p;
        };
        const int lists = together->listReads();
        const int stats = together->statReads();
        const int ios = together->ioReads();
        for (int i = 0; i < 2; ++i) {
            const Clock::MonotonicTime now = start + turn * 2s + i * 400ms;
            for (platform::FakeProcessTable *table : { together.get(), &alone[i] }) {
                table->setOwnUid(1000);
                table->setTicksSinceBoot(quint64(1000 + turn * 200 + i * 40));
                table->setProcess(40, process(1000, quint64(turn) * 150, 7, quint64(turn) << 20));
                table->setProcess(41, process(1000, 12, 8, 4096));
                table->setProcess(50, process(1001, quint64(turn) * 30, 9, 0));
                table->setProcess(60, process(1000, quint64(turn), turn >= 4 ? 900 : 10, quint64(turn) * 7));
            }
            const auto reading = ProcessTableShare::read(&share, together, now, 1s, last[i]);
            EXPECT_EQ(reading->at(), start + turn * 2s) << "turn " << turn << ", reader " << i;
            last[i] = reading->at();
            EXPECT_EQ(counters(*reading, sharing[i]), counters(alone[i], lone[i]))
                << "turn " << turn << ", reader " << i;
        }
        EXPECT_EQ(together->listReads() - lists, 1) << "turn " << turn;
        EXPECT_EQ(together->statReads() - stats, 4) << "turn " << turn;
        EXPECT_EQ(together->ioReads() - ios, 3) << "turn " << turn << ": the user's own";
    }
}

TEST(ProcessCountersTest, AReadingThatMeasuresNothingLeavesWhatCameDueToTheNextThatMeasures)
{
    // Readings that measure nothing (no footprint shown) read no footprint, and show a process's
    // footprint only where its measurement stands within the rules, else its resident size; the first
    // reading that measures again measures every footprint that came due meanwhile, and the newcomers
    // it has room for, at once.
    platform::FakeProcessTable processes;
    processes.setOwnUid(1000);
    const auto set = [&processes](qint32 pid, quint64 cpu) {
        platform::FakeProcessTable::Process p;
        p.effectiveUid = 1000;
        p.stat = platform::ProcessStat { "app", 'S', 1, cpu, 0, 7, 1, 10 };
        p.anonymousBytes = 1 << 20;
        p.footprint = (2u << 20) + quint64(pid);
        processes.setProcess(pid, p);
    };
    ProcessCounters::FootprintCache cache;
    cache.maxAge = 3;
    cache.maxUnchangedAge = 6;
    const auto reading = [&](bool measuring) {
        cache.measuring = measuring;
        const auto table = ProcessCounters::readAll(processes, &cache);
        return table ? table->counters : QMap<qint32, ProcessCounters> {};
    };
    for (qint32 pid = 40; pid < 44; ++pid)
        set(pid, 1);
    reading(true);
    ASSERT_EQ(processes.footprintReads(), 4);
    set(40, 2); // moved: due after maxAge readings; the others after maxUnchangedAge
    set(44, 1); // a newcomer while nothing is measured
    const struct {
        bool measuring;
        int reads; // in all, after the reading
        QList<qint32> resident; // whose resident size the reading gives
    } readings[] = {
        { false, 4, { 44 } },
        { false, 4, { 44 } },
        { false, 4, { 44 } },
        { false, 4, { 40, 44 } },
        { false, 4, { 40, 44 } },
        { false, 4, { 40, 44 } },
        { false, 4, { 40, 41, 42, 43, 44 } }, // the unchanged ones past their age too
        { true, 9, {} },
        { true, 9, {} },
    };
    int at = 2;
    for (const auto &r : readings) {
        const auto counters = reading(r.measuring);
        EXPECT_EQ(processes.footprintReads(), r.reads) << "reading " << at;
        for (qint32 pid = 40; pid < 45; ++pid) {
            const bool resident = r.resident.contains(pid);
            EXPECT_EQ(counters.value(pid).memoryIsResident, resident) << "reading " << at << ", " << pid;
            EXPECT_EQ(counters.value(pid).memoryBytes, resident ? 10u * 4096 : (2u << 20) + quint64(pid))
                << "reading " << at << ", " << pid;
        }
        ++at;
    }
}

TEST(ProcessCountersTest, AFootprintThatCannotBeMeasuredIsAskedOnce)
{
    // A kernel thread has no anonymous memory and refuses smaps_rollup; an undumpable program has
    // anonymous memory and refuses it too. Either shows its resident size, asked once while it runs.
    const struct {
        const char *what;
        std::optional<quint64> anonymous;
        quint64 residentPages;
    } rows[] = {
        { "kernel thread", std::nullopt, 0 },
        { "undumpable program", 8192, 3 },
    };
    for (const auto &row : rows) {
        platform::FakeProcessTable processes;
        processes.setOwnUid(0); // the superuser reads every process as its own
        platform::FakeProcessTable::Process p;
        p.stat = platform::ProcessStat { "worker", 'I', 2, 30, 10, 50, 1, row.residentPages };
        p.anonymousBytes = row.anonymous;
        processes.setProcess(40, p);
        ProcessCounters::FootprintCache cache;
        ProcessCounters expected;
        expected.cpuNanoseconds = 400'000'000;
        expected.memoryBytes = row.residentPages * 4096;
        expected.memoryIsResident = true;
        expected.started = 50;
        for (int reading = 0; reading < 4; ++reading) {
            const auto table = ProcessCounters::readAll(processes, &cache);
            ASSERT_TRUE(table) << row.what;
            EXPECT_EQ(table->counters.value(40), expected) << row.what << ", reading " << reading;
        }
        EXPECT_EQ(processes.footprintReads(), 1) << row.what;
        p.stat->startTicks = 60;
        processes.setProcess(40, p);
        ProcessCounters::readAll(processes, &cache);
        EXPECT_EQ(processes.footprintReads(), 2) << row.what << ": another process under the same id";
        processes.removeProcess(40);
        ProcessCounters::readAll(processes, &cache);
        EXPECT_TRUE(cache.withoutFootprint.isEmpty()) << row.what << ": an ended process is forgotten";
    }
}

TEST(ProcessCountersTest, AReadingMeasuresAFewNewcomersAndTheRestLater)
{
    // Twenty programs start at once (a build): a reading measures eight of them and shows the others'
    // resident size; the next readings measure the rest, eight at a time.
    platform::FakeProcessTable processes;
    processes.setOwnUid(1000);
    for (qint32 pid = 100; pid < 120; ++pid) {
        platform::FakeProcessTable::Process p;
        p.effectiveUid = 1000;
        p.stat = platform::ProcessStat { "cc1plus", 'R', 1, 0, 0, 9, 1, 2 };
        p.anonymousBytes = 4096;
        p.footprint = 1 << 20;
        processes.setProcess(pid, p);
    }
    ProcessCounters::FootprintCache cache;
    const auto measured = [&] {
        int count = 0;
        const auto table = ProcessCounters::readAll(processes, &cache);
        for (const ProcessCounters &counters : table->counters) {
            EXPECT_EQ(counters.memoryBytes, counters.memoryIsResident ? 2u * 4096u : 1u << 20);
            count += counters.memoryIsResident ? 0 : 1;
        }
        return count;
    };
    EXPECT_EQ(measured(), 8);
    EXPECT_EQ(measured(), 16);
    EXPECT_EQ(measured(), 20);
    EXPECT_EQ(processes.footprintReads(), 20) << "each measured once";
}

TEST(ProcessCountersTest, ADeferringReadingLeavesTheDueFootprintsToItsCaller)
{
    // Ten programs, each seen for the first time: the reading measures none and lists them due with
    // their ceilings, showing their resident size; measured afterwards, eight are (the newcomers a
    // reading allows) and are followed from then on. One measured before and due again is no newcomer:
    // it is measured even once the reading's newcomers are used up.
    platform::FakeProcessTable processes;
    processes.setOwnUid(1000);
    processes.setGivesCeilings(true);
    for (qint32 pid = 100; pid < 110; ++pid) {
        platform::FakeProcessTable::Process p;
        p.effectiveUid = 1000;
        p.stat = platform::ProcessStat { "app", 'S', 1, 0, 0, 9, 1, 2 };
        p.anonymousBytes = 4096;
        p.footprint = 4096;
        processes.setProcess(pid, p);
    }
    ProcessCounters::FootprintCache cache;
    cache.deferMeasurements = true;
    cache.maxAge = 1; // every measurement is due again two readings later, moved or not
    cache.maxUnchangedAge = 1;
    auto table = ProcessCounters::readAll(processes, &cache);
    ASSERT_TRUE(table);
    EXPECT_EQ(processes.footprintReads(), 0);
    ASSERT_EQ(table->due.size(), 10);
    for (const ProcessCounters::DueFootprint &due : std::as_const(table->due)) {
        EXPECT_TRUE(due.newcomer);
        EXPECT_EQ(due.ceiling, 3u * 4096);
        EXPECT_EQ(due.started, 9u);
        const ProcessCounters counters = table->counters.value(due.pid);
        EXPECT_TRUE(counters.memoryIsResident);
        EXPECT_EQ(counters.memoryBytes, 2u * 4096);
    }
    int measured = 0;
    for (const ProcessCounters::DueFootprint &due : std::as_const(table->due)) {
        ProcessCounters &counters = table->counters[due.pid];
        ProcessCounters::measureDue(due, processes, cache, counters);
        measured += counters.memoryIsResident ? 0 : 1;
        EXPECT_EQ(counters.memoryBytes, counters.memoryIsResident ? 2u * 4096 : 4096u) << due.pid;
    }
    EXPECT_EQ(measured, 8);
    EXPECT_EQ(processes.footprintReads(), 8);

    table = ProcessCounters::readAll(processes, &cache);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->due.size(), 2) << "the other eight are followed";
    EXPECT_EQ(table->counters.value(100).memoryBytes, 4096u);
    EXPECT_FALSE(table->counters.value(100).memoryIsResident);

    table = ProcessCounters::readAll(processes, &cache);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->due.size(), 10) << "the eight are due again";
    cache.newcomers = cache.maxNewcomers;
    for (const ProcessCounters::DueFootprint &due : std::as_const(table->due)) {
        ProcessCounters &counters = table->counters[due.pid];
        ProcessCounters::measureDue(due, processes, cache, counters);
        EXPECT_EQ(counters.memoryIsResident, due.newcomer) << due.pid;
    }
    EXPECT_EQ(processes.footprintReads(), 16);
}

TEST(ProcessCountersTest, AYoungProgramIsMeasuredOnceItHasRunAWhile)
{
    // At 100 ticks a second, 30 s are 3,000 ticks. A program younger than that shows its resident
    // size (a build's compilers mostly end before); an older one is measured at its first reading; a
    // kernel thread is never measured; where the time is not known, the age does not count.
    const struct {
        const char *what;
        std::optional<quint64> now;
        quint64 started;
        bool kernelThread;
        bool measured;
    } rows[] = {
        { "10 s old", 10'000, 9'000, false, false },
        { "29.99 s old", 10'000, 7'001, false, false },
        { "30 s old", 10'000, 7'000, false, true },
        { "an hour old", 400'000, 40'000, false, true },
        { "time not known", std::nullopt, 9'000, false, true },
        { "kernel thread", 400'000, 40'000, true, false },
    };
    for (const auto &row : rows) {
        platform::FakeProcessTable processes;
        processes.setOwnUid(0);
        processes.setTicksSinceBoot(row.now);
        platform::FakeProcessTable::Process p;
        p.stat = platform::ProcessStat { "cc1plus", 'R', 1, 0, 0, row.started, 1, 5 };
        p.stat->kernelThread = row.kernelThread;
        p.anonymousBytes = 8192;
        p.footprint = 1 << 20;
        processes.setProcess(50, p);
        ProcessCounters::FootprintCache cache;
        const auto table = ProcessCounters::readAll(processes, &cache);
        ASSERT_TRUE(table) << row.what;
        const ProcessCounters counters = table->counters.value(50);
        EXPECT_EQ(counters.memoryIsResident, !row.measured) << row.what;
        EXPECT_EQ(counters.memoryBytes, row.measured ? 1u << 20 : 5u * 4096) << row.what;
        EXPECT_EQ(processes.footprintReads(), row.measured ? 1 : 0) << row.what;
        if (row.kernelThread || !row.now)
            continue;
        // Once it is old enough, the next reading measures it.
        processes.setTicksSinceBoot(row.started + 3'000);
        EXPECT_FALSE(ProcessCounters::readAll(processes, &cache)->counters.value(50).memoryIsResident)
            << row.what;
    }
}

TEST(ProcessUsageTest, RatesAndTheAppList)
{
    ProcessCounters before;
    before.cpuNanoseconds = 5'000'000'000;
    before.started = 77;
    before.diskRead = 1000;
    before.diskWritten = 500;
    before.energy = ProcessCounters::Energy { 10, 10, 10 };
    ProcessCounters after = before;
    after.cpuNanoseconds += 1'000'000'000;
    after.diskRead = 3000;
    after.diskWritten = 400; // went back: no rate
    after.energy = ProcessCounters::Energy { 4'000'000'010, 1'000'000'010, 1'000'000'010 };
    const QMap<qint32, ProcessCounters> previous { { 5, before } };

    const ProcessUsage usage = ProcessUsage::make(5, after, previous, 2);
    EXPECT_DOUBLE_EQ(usage.cpuPercent, 50);
    EXPECT_DOUBLE_EQ(*usage.diskReadPerSecond, 1000);
    EXPECT_FALSE(usage.diskWrittenPerSecond);
    EXPECT_DOUBLE_EQ(*usage.energyWatts, 2);
    ProcessCounters reused = after;
    reused.started = 78;
    EXPECT_EQ(ProcessUsage::make(5, reused, previous, 2).cpuPercent, 0)
        << "another process under the same id";
    EXPECT_FALSE(ProcessUsage::make(5, reused, previous, 2).diskReadPerSecond);
    EXPECT_EQ(ProcessUsage::make(5, after, previous, 0).cpuPercent, 0);
    ProcessCounters slower = after;
    slower.cpuNanoseconds = 1;
    EXPECT_EQ(ProcessUsage::make(5, slower, previous, 2).cpuPercent, 0);
    EXPECT_EQ(ProcessUsage::rates(previous, { { 5, after }, { 6, after } }, 2).size(), 2);

    // Grouped by name; the earliest-started process gives the row its pid; ties by name.
    const auto use = [](qint32 pid, double cpu, quint64 memory, quint64 started) {
        ProcessUsage u;
        u.pid = pid;
        u.cpuPercent = cpu;
        u.memoryBytes = memory;
        u.started = started;
        return u;
    };
    const QList<ProcessUsage> usages { use(1, 10, 100, 50), use(2, 10, 200, 40), use(3, 30, 10, 0),
                                       use(4, 5, 999, 1),   use(5, 5, 1, 1),     use(6, 1, 1, 1) };
    const UsageIdentify identify = [](const ProcessUsage &u) -> std::optional<std::pair<QString, bool>> {
        switch (u.pid) {
        case 1:
        case 2:
            return std::pair { QStringLiteral("Browser"), true };
        case 3:
            return std::pair { QStringLiteral("Builder"), false };
        case 4:
            return std::pair { QStringLiteral("Archive"), false };
        case 5:
            return std::pair { QStringLiteral("Alpha"), false };
        default:
            return std::nullopt;
        }
    };
    const auto apps = appUsages(usages, 1, identify);
    ASSERT_EQ(apps.size(), 2) << "the busiest and the largest, once each";
    EXPECT_EQ(apps[0].name, QStringLiteral("Builder"));
    EXPECT_EQ(apps[1].name, QStringLiteral("Archive"));
    const auto all = appUsages(usages, 10, identify);
    ASSERT_EQ(all.size(), 4);
    const auto browser = std::find_if(all.cbegin(), all.cend(),
                                      [](const auto &a) { return a.name == QLatin1String("Browser"); });
    EXPECT_EQ(browser->pid, 2);
    EXPECT_EQ(browser->processes, 2);
    EXPECT_EQ(browser->memoryBytes, 300u);
    EXPECT_FALSE(browser->energyWatts) << "no usage above 0 W";
    EXPECT_EQ(all[2].name, QStringLiteral("Alpha")) << "equal processor shares by name";
    EXPECT_EQ(all[3].name, QStringLiteral("Archive"));
    EXPECT_TRUE(appUsages(usages, 0, identify).isEmpty());
}

TEST(ProcessNamesTest, AppsOfExecutablesAndDisplayNames)
{
    const struct {
        const char *path;
        std::optional<QString> owner;
    } owners[] = {
        { "/Applications/Foo.app/Contents/MacOS/Foo", QStringLiteral("Foo") },
        { "/Applications/Foo.app/Contents/Helpers/tool", std::nullopt },
        { "/Applications/Foo.app/Contents/Frameworks/Bar.framework/Helpers/Baz.app/Contents/MacOS/Baz",
          QStringLiteral("Foo") },
        { "/Developer/Foo.app/Contents/Frameworks/Bar.framework/Helpers/Baz.app/Contents/MacOS/Baz",
          std::nullopt },
        { "/Developer/Foo.app/Contents/MacOS/Foo", QStringLiteral("Foo") },
        { "/usr/bin/bash", std::nullopt },
        { "/x/.app/Contents/MacOS/y", std::nullopt },
    };
    for (const auto &row : owners)
        EXPECT_EQ(owningAppName(QString::fromLatin1(row.path)), row.owner) << row.path;
    EXPECT_EQ(
        appName(QStringLiteral(
            "/Applications/Studio.app/Contents/Developer/Applications/Viewer.app/Contents/MacOS/Viewer")),
        (AppNameOfExecutable { QStringLiteral("Studio"), true }));
    EXPECT_EQ(appName(QStringLiteral("/Library/Developer/Tools/Some.app/Contents/MacOS/Some")),
              (AppNameOfExecutable { QStringLiteral("Some"), false }));

    platform::FakeProcessTable table;
    const auto add = [&table](qint32 pid, const char *command, std::optional<QString> exe) {
        platform::FakeProcessTable::Process p;
        p.stat = platform::ProcessStat { QByteArray(command), 'S', 1, 0, 0, 1, 1, 1 };
        p.executable = exe;
        table.setProcess(pid, p);
    };
    add(1, "claude", QStringLiteral("/usr/lib/node"));
    add(2, "gnome-text-edit", QStringLiteral("/usr/bin/gnome-text-editor"));
    add(3, "bash", QStringLiteral("/usr/bin/bash"));
    add(4, "", QStringLiteral("/opt/tool/run"));
    const ProcessNames names(table, [](const QString &path) -> std::optional<QString> {
        if (path == QLatin1String("/usr/bin/gnome-text-editor"))
            return QStringLiteral("Text Editor");
        return std::nullopt;
    });
    EXPECT_EQ(names.readDisplayName(1), QStringLiteral("Claude Code"));
    EXPECT_EQ(names.readDisplayName(2), QStringLiteral("gnome-text-editor"))
        << "the kernel's 15-byte cut undone";
    EXPECT_EQ(names.readDisplayName(4), QStringLiteral("run"));
    // Started from a file in memory: the kernel names it after that file, the command line says what
    // was started; with no command line to read, the kernel's name is all there is.
    platform::FakeProcessTable::Process inMemory;
    inMemory.stat = platform::ProcessStat { QByteArray("memfd:sealed-e5"), 'S', 1, 0, 0, 1, 1, 1 };
    inMemory.commandLine = { QStringLiteral("tools/binary_backend"), QStringLiteral("--uid") };
    table.setProcess(5, inMemory);
    inMemory.commandLine.clear();
    table.setProcess(6, inMemory);
    EXPECT_EQ(names.readDisplayName(5), QStringLiteral("binary_backend"));
    EXPECT_EQ(names.readDisplayName(6), QStringLiteral("memfd:sealed-e5"));
    EXPECT_FALSE(names.readDisplayName(9));
    EXPECT_EQ(names.readIdentity(2),
              (std::pair<std::optional<QString>, bool> { QStringLiteral("Text Editor"), true }));
    EXPECT_EQ(names.readIdentity(3),
              (std::pair<std::optional<QString>, bool> { QStringLiteral("bash"), false }));
}

TEST(CoreTicksTest, SharesWrapAndLayouts)
{
    const auto ticks = [](quint32 user, quint32 system, quint32 idle, quint32 nice) {
        return CoreTicks { user, system, idle, nice };
    };
    const QList<CoreTicks> older { ticks(100, 100, 100, 100), ticks(4'294'967'295u, 0, 0, 0) };
    EXPECT_EQ(CoreTicks::usage(older, older).perCore, (QList<double> { 0, 0 }));
    EXPECT_EQ(CoreTicks::usage(older, older).total, 0);
    const QList<CoreTicks> newer { ticks(130, 110, 160, 100), ticks(9, 0, 0, 0), ticks(5, 5, 5, 5) };
    const auto usage = CoreTicks::usage(older, newer);
    EXPECT_DOUBLE_EQ(usage.perCore[0], 0.4);
    EXPECT_DOUBLE_EQ(usage.perCore[1], 1.0) << "a wrapped counter counts 10 ticks";
    EXPECT_EQ(usage.perCore[2], 0) << "a core only the newer reading has";
    EXPECT_DOUBLE_EQ(usage.total, 50.0 / 110);

    // /proc/stat's eight states folded into four and cut to 32 bits.
    const platform::CoreTimes times { 0x1'0000'0005ull, 1, 2, 3, 4, 5, 6, 7 };
    EXPECT_EQ(CoreTicks::fromLinux(times), ticks(5, 2 + 5 + 6 + 7, 3 + 4, 1));
    platform::FakeProcessorTicks reader;
    EXPECT_FALSE(CoreTicks::readAll(reader));
    reader.value.set(QList<platform::CoreTimes> { times });
    EXPECT_EQ(CoreTicks::readAll(reader)->size(), 1);

    using K = VitalsSnapshot::CoreKind;
    EXPECT_EQ(CoreLayout::fromPerformanceLevels(10, 6, 4).kinds,
              (QList<K> { K::efficiency, K::efficiency, K::efficiency, K::efficiency, K::performance,
                          K::performance, K::performance, K::performance, K::performance, K::performance }));
    EXPECT_EQ(CoreLayout::fromPerformanceLevels(12, 6, 4).kinds, QList<K>(12, K::unknown));
    EXPECT_TRUE(CoreLayout::fromPerformanceLevels(0, 0, 0).kinds.isEmpty());
    platform::FakeCoreTopology topology;
    topology.value.set(platform::CoreTopology {
        3,
        QList<platform::CoreClass> { platform::CoreClass::efficiency, platform::CoreClass::performance,
                                     platform::CoreClass::performance } });
    const CoreLayout hybrid = CoreLayout::detect(topology);
    EXPECT_EQ(hybrid.kinds, (QList<K> { K::efficiency, K::performance, K::performance }));
    EXPECT_EQ(hybrid.performanceCount(), 2);
    EXPECT_EQ(hybrid.efficiencyCount(), 1);
    topology.value.set(platform::CoreTopology { 4, std::nullopt });
    const CoreLayout single = CoreLayout::detect(topology);
    EXPECT_EQ(single.kinds, QList<K>(4, K::unknown)) << "one kind of core";
    EXPECT_EQ(single.performanceCount(), 0);
}

TEST(InterfaceCountersTest, WrappingRatesOfCountedInterfaces)
{
    using Map = QMap<QString, InterfaceCounters>;
    const Map older { { QStringLiteral("eth0"), { 4'294'967'280u, 1000 } },
                      { QStringLiteral("wlan0"), { 500, 500 } } };
    const Map newer { { QStringLiteral("eth0"), { 16, 900 } },
                      { QStringLiteral("wlan0"), { 600, 700 } },
                      { QStringLiteral("eth1"), { 99'999, 99'999 } } };
    EXPECT_EQ(InterfaceCounters::rates(older, newer, 0), (std::pair<double, double> { 0, 0 }));
    // eth0: in wrapped (32 bytes), out went back (0); wlan0: 100 and 200; eth1 is new and adds nothing.
    EXPECT_EQ(InterfaceCounters::rates(older, newer, 2), (std::pair<double, double> { 66, 100 }));

    platform::FakeNetworkCounters reader;
    reader.value.set({ { QStringLiteral("eth0"), { 0x1'0000'0010ull, 7 } } });
    EXPECT_EQ(InterfaceCounters::readAll(reader).value(QStringLiteral("eth0")),
              (InterfaceCounters { 16, 7 }));
}

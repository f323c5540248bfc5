// The /proc and /sys readers on fixture trees shaped like the kernel's files, and once each on this
// machine for the shape of what they give.
#include "Platform/BootClock.h"
#include "Platform/CoreTopology.h"
#include "Platform/DiskStats.h"
#include "Platform/GpuBusy.h"
#include "Platform/MemoryInfo.h"
#include "Platform/NetworkCounters.h"
#include "Platform/ProcessorTicks.h"
#include "Platform/ThermalState.h"
#include "Platform/VolumeSpace.h"
#include "Platform/WirelessLink.h"
#include "tests/Support/HomeBuilder.h"

#include <gtest/gtest.h>
#include <tuple>

using namespace orvane::platform;
using orvane::testing::HomeBuilder;

namespace {

// The tables below keep paths and names as plain literals, while HomeBuilder and the readers'
// results use QString, so this is the bridge between the two.
QString readerText(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// The text parsers are called directly, with no tree on disk. What they have in common is that
// malformed text gives std::nullopt, which callers can tell apart from a real 0 or an empty list.
TEST(ProcFs, CpuListsAndKeyedNumbers)
{
    const struct {
        const char *text;
        // An empty text is a valid list of no processors, while a backward range (3-1) or letters
        // refuse the whole text. The result is in ascending order whatever the order written:
        // "4,0-1" gives 0, 1, 4.
        std::optional<QList<int>> cpus;
    } lists[] = {
        { "0-3", QList<int> { 0, 1, 2, 3 } },
        { "0-1,8,10-11\n", QList<int> { 0, 1, 8, 10, 11 } },
        { "4,0-1", QList<int> { 0, 1, 4 } },
        { "", QList<int> {} },
        { "3-1", std::nullopt },
        { "a-b", std::nullopt },
    };
    for (const auto &row : lists)
        EXPECT_EQ(procfs::parseCpuList(row.text), row.cpus) << row.text;

    // Zswapped stands before Zswap on purpose: a look-up that compared only the start of the line
    // would stop there and return 9 instead of 7.
    const QByteArray meminfo = "MemTotal:       16000 kB\nZswapped:  9 kB\nZswap:   7 kB\nBroken: x kB\n";
    EXPECT_EQ(procfs::keyedNumber(meminfo, "MemTotal"), 16000u);
    EXPECT_EQ(procfs::keyedNumber(meminfo, "Zswap"), 7u); // not the longer "Zswapped"
    EXPECT_EQ(procfs::keyedNumber(meminfo, "Broken"), std::nullopt);
    EXPECT_EQ(procfs::keyedNumber(meminfo, "Missing"), std::nullopt);
    // The whole text has to be a number: a sign or a trailing letter refuses it, so "12x" is not
    // read as 12.
    EXPECT_EQ(procfs::parseUnsigned("-1"), std::nullopt);
    EXPECT_EQ(procfs::parseUnsigned("12x"), std::nullopt);

    // The parsers return views into the text they were given. Copying each view to a QByteArray
    // lets the result be compared with a plain list of expected words.
    const auto texts = [](const QList<QByteArrayView> &words) {
        QList<QByteArray> result;
        for (const QByteArrayView word : words)
            result.append(word.toByteArray());
        return result;
    };
    EXPECT_EQ(texts(procfs::words(" a\tbb  c\n")), (QList<QByteArray> { "a", "bb", "c" }));
    // The second argument caps how many words are returned: 2 leaves out "c", and 0 gives an empty
    // list instead of meaning "no limit".
    EXPECT_EQ(texts(procfs::words(" a\tbb  c\n", 2)), (QList<QByteArray> { "a", "bb" }));
    EXPECT_EQ(texts(procfs::words("a b", 0)), QList<QByteArray> {});
    EXPECT_TRUE(procfs::words("   ").isEmpty());

    // A newline ends a line and does not begin another: "a\n" is one line, "\n" is one empty line
    // and "" is none. Blank lines in the middle are kept, so a line's position in the list matches
    // its position in the text.
    const struct {
        const char *text;
        QList<QByteArray> lines;
    } cases[] = {
        { "", {} },
        { "a", { "a" } },
        { "a\n", { "a" } },
        { "a\nbb", { "a", "bb" } },
        { "a\n\nb\n", { "a", "", "b" } },
        { "\n", { "" } },
        { " a \n\tb", { " a ", "\tb" } }, // the lines as written
    };
    for (const auto &c : cases)
        EXPECT_EQ(texts(procfs::lines(c.text)), c.lines) << c.text;
}

TEST(ProcessorTicks, ReadsCoreLinesOnlyInOrder)
{
    // The first line, "cpu" without a number, is the sum over the cores; taking it as a core would
    // give three entries and shift each index by one. Of the ten columns of cpu0 the first eight
    // are kept, and the columns missing from cpu1 are filled with 0.
    const QByteArray stat = "cpu  10 0 10 100 0 0 0 0 0 0\n"
                            "cpu0 1 2 3 4 5 6 7 8 0 0\n"
                            "cpu1 10 20 30 40\n" // an old kernel's four columns
                            "intr 123 4 5\nctxt 99\n";
    const auto cores = parseCoreTimes(stat);
    ASSERT_TRUE(cores);
    ASSERT_EQ(cores->size(), 2);
    EXPECT_EQ(cores->at(0), (CoreTimes { 1, 2, 3, 4, 5, 6, 7, 8 }));
    EXPECT_EQ(cores->at(1), (CoreTimes { 10, 20, 30, 40, 0, 0, 0, 0 }));
    // With the sum line alone there is no core to report, and that is no value instead of an empty
    // list.
    EXPECT_FALSE(parseCoreTimes("cpu  1 2 3 4\nintr 1\n"));

    // The figures of the machine running the test can't be known, so just their shape is checked:
    // a reading exists and has at least one core.
    const auto here = LinuxProcessorTicks().read();
    ASSERT_TRUE(here);
    EXPECT_GE(here->size(), 1);
    EXPECT_FALSE(LinuxProcessorTicks(SystemRoot(readerText("/nonexistent"))).read());
}

// Two sources tell the kinds of core apart: the cpu_core and cpu_atom lists, or else each core's
// cpu_capacity. Each row builds one of them as a small tree.
TEST(CoreTopology, HybridListsCapacitiesAndOneKind)
{
    struct Case {
        const char *name;
        // Each pair is a path relative to the tree's root and the content of the file there.
        QList<std::pair<const char *, const char *>> files;
        // One entry per core, in the order of core numbers. std::nullopt means the kinds could not
        // be told apart, whether because a list leaves out a core (core 3 in the second row) or
        // because the capacities are equal. With capacities 446, 1024 and 871, just the lowest is
        // efficiency; 871 counts as performance although it is not the highest.
        std::optional<QList<CoreClass>> classes;
    };
    const auto P = CoreClass::performance;
    const auto E = CoreClass::efficiency;
    const QList<Case> cases = {
        { "intel hybrid",
          { { "sys/devices/system/cpu/online", "0-3\n" },
            { "sys/devices/cpu_core/cpus", "0-1\n" },
            { "sys/devices/cpu_atom/cpus", "2-3\n" } },
          QList<CoreClass> { P, P, E, E } },
        { "a core in neither list",
          { { "sys/devices/system/cpu/online", "0-3\n" },
            { "sys/devices/cpu_core/cpus", "0-1\n" },
            { "sys/devices/cpu_atom/cpus", "2\n" } },
          std::nullopt },
        { "capacities, lowest is efficiency",
          { { "sys/devices/system/cpu/online", "0-2\n" },
            { "sys/devices/system/cpu/cpu0/cpu_capacity", "446\n" },
            { "sys/devices/system/cpu/cpu1/cpu_capacity", "1024\n" },
            { "sys/devices/system/cpu/cpu2/cpu_capacity", "871\n" } },
          QList<CoreClass> { E, P, P } },
        { "equal capacities are one kind",
          { { "sys/devices/system/cpu/online", "0-1\n" },
            { "sys/devices/system/cpu/cpu0/cpu_capacity", "1024\n" },
            { "sys/devices/system/cpu/cpu1/cpu_capacity", "1024\n" } },
          std::nullopt },
    };
    for (const Case &c : cases) {
        // A new tree for each row: cpu_core and cpu_atom lists left over from an earlier row would
        // otherwise be found beside the capacities of a later one.
        HomeBuilder tree;
        for (const auto &[path, content] : c.files)
            tree.file(readerText(path), QByteArray(content));
        // Checked before reading, because a file that failed to be written would look like a
        // machine without it, and the rows that expect std::nullopt could then pass for the wrong
        // reason.
        ASSERT_TRUE(tree.ok()) << qPrintable(tree.errorText());
        const CoreTopology topology = LinuxCoreTopology(SystemRoot(tree.root())).read();
        EXPECT_EQ(topology.classes, c.classes) << c.name;
    }
    EXPECT_GE(LinuxCoreTopology().read().logicalCores, 1);
}

TEST(MemoryInfo, FiguresFromMeminfo)
{
    // The values are chosen so that each sum shows its parts. Wired memory is 10 + 20 + 30 + 40 =
    // 100 kB, from Unevictable, SUnreclaim, KernelStack and PageTables; app memory is the 300 kB
    // of AnonPages; swap used is 800 - 600 = 200 kB. The file counts in units of 1024 bytes, hence
    // the factor in the checks.
    const QByteArray meminfo = "MemTotal:       1000 kB\nMemAvailable:    500 kB\nAnonPages:       300 kB\n"
                               "Unevictable:      10 kB\nSUnreclaim:       20 kB\nKernelStack:      30 kB\n"
                               "PageTables:       40 kB\nSwapTotal:       800 kB\nSwapFree:        600 kB\n";
    // No pressure reading and no zram: the level then comes from MemAvailable, and 500 of 1000 kB
    // is normal.
    const auto plain = memoryFigures(meminfo, std::nullopt, 0);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->totalBytes, 1000u * 1024);
    EXPECT_EQ(plain->appBytes, 300u * 1024);
    EXPECT_EQ(plain->wiredBytes, 100u * 1024);
    EXPECT_EQ(plain->compressedBytes, 0u);
    EXPECT_EQ(plain->swapUsedBytes, 200u * 1024);
    // Used memory is app, wired and compressed together: 300 + 100 + 0 kB. It is not the total
    // less what is available, which would be 500 kB here.
    EXPECT_EQ(plain->usedBytes(), 400u * 1024);
    EXPECT_EQ(plain->pressure, MemoryPressureLevel::normal);

    EXPECT_EQ(memoryFigures(meminfo, std::nullopt, 4096)->compressedBytes, 4096u); // zram
    // A Zswap line takes the place of the zram figure and is not added to it: the result is 51200
    // bytes, not 51200 + 4096.
    EXPECT_EQ(memoryFigures(QByteArray(meminfo + "Zswap: 50 kB\n"), std::nullopt, 4096)->compressedBytes,
              50u * 1024);
    // Without MemTotal there are no figures at all, instead of a set of zeros.
    EXPECT_FALSE(memoryFigures("MemFree: 5 kB\n", std::nullopt, 0));

    const auto psi = [](const char *text) { return parsePressureStall(text); };
    const struct {
        // A stall reading, when there is one, decides alone: the first row is normal with 0
        // available. A "some" share of 10 is enough for a warning and 40 for critical. The "full"
        // share has to pass 5 to be critical: 5.00 stays a warning, while 5.01 is critical even
        // with "some" at 39.9. A text without a "full" line is still read.
        std::optional<PressureStall> stall;
        // Counted against the total of 1000 passed in the loop below, so 100 is exactly 10 % and
        // still normal, while 99 is already a warning. It matters just in the rows without a stall
        // reading.
        quint64 available;
        MemoryPressureLevel level;
    } levels[] = {
        { psi("some avg10=9.99 avg60=0 avg300=0 total=1\nfull avg10=0.00 avg60=0 avg300=0 total=0\n"), 0,
          MemoryPressureLevel::normal },
        { psi("some avg10=10.00 avg60=0 avg300=0 total=1\nfull avg10=5.00 avg60=0 avg300=0 total=0\n"), 0,
          MemoryPressureLevel::warning },
        { psi("some avg10=39.9 avg60=0 avg300=0 total=1\nfull avg10=5.01 avg60=0 avg300=0 total=0\n"), 0,
          MemoryPressureLevel::critical },
        { psi("some avg10=40.00 avg60=0 avg300=0 total=1\n"), 1000, MemoryPressureLevel::critical },
        { std::nullopt, 100, MemoryPressureLevel::normal }, // 10 % available
        { std::nullopt, 99, MemoryPressureLevel::warning },
        { std::nullopt, 49, MemoryPressureLevel::critical },
    };
    for (const auto &row : levels)
        EXPECT_EQ(pressureLevel(row.stall, row.available, 1000), row.level) << row.available;

    HomeBuilder tree;
    // The same meminfo, now read from files. Half the memory is available, which would be normal,
    // so the warning can come only from the stall share of 12.5. Of zram's mm_stat the second
    // column, 3000, is the compressed size; it is already in bytes and takes no factor of 1024.
    tree.file(readerText("proc/meminfo"), meminfo)
        .file(readerText("proc/pressure/memory"), QByteArray("some avg10=12.5 avg60=0 avg300=0 total=5\n"))
        .file(readerText("sys/block/zram0/mm_stat"), QByteArray("9000 3000 3500 0 3500 0 0 0 0\n"));
    const auto fromTree = LinuxMemory(SystemRoot(tree.root())).read();
    ASSERT_TRUE(fromTree);
    EXPECT_EQ(fromTree->compressedBytes, 3000u);
    EXPECT_EQ(fromTree->pressure, MemoryPressureLevel::warning);

    // On a real machine just the relations hold: some memory exists, and what is used is no more
    // than the total.
    const auto here = LinuxMemory().read();
    ASSERT_TRUE(here);
    EXPECT_GT(here->totalBytes, 0u);
    EXPECT_LE(here->usedBytes(), here->totalBytes);
}

TEST(ThermalState, LevelsFromSensorsAndThrottling)
{
    const struct {
        // In order: temperature, passive point and critical point, in °C. The margins include
        // their ends: 80 is exactly 95 - 15 and is fair, 100 is exactly 105 - 5 and is critical. A
        // point of 0 or below counts as unset; taken literally, a critical point of 0 would make a
        // sensor at 50 critical.
        HeatSensor sensor;
        // Throttling raises the level to serious even when the sensor is cool and has no points,
        // as in the last row.
        bool throttling;
        ThermalLevel level;
    } rows[] = {
        { { 50, 95, 105 }, false, ThermalLevel::nominal },
        { { 80, 95, 105 }, false, ThermalLevel::fair }, // within 15 °C of passive
        { { 95, 95, 105 }, false, ThermalLevel::serious },
        { { 100, 95, 105 }, false, ThermalLevel::critical }, // within 5 °C of critical
        { { 50, 0, 0 }, false, ThermalLevel::nominal }, // unset points (x86_pkg_temp)
        { { 90, -1, std::nullopt }, false, ThermalLevel::nominal },
        { { 40, std::nullopt, std::nullopt }, true, ThermalLevel::serious },
    };
    for (const auto &row : rows)
        EXPECT_EQ(thermalLevel({ row.sensor }, row.throttling), row.level) << row.sensor.temperature;
    EXPECT_EQ(thermalLevel({}, false), std::nullopt) << "no sensor says nothing of the heat";
    EXPECT_EQ(thermalLevel({}, true), ThermalLevel::serious) << "throttling says it is hot";

    // A computer with no temperature sensor: a fan's monitor and a zone without a reading.
    HomeBuilder bare;
    bare.file(readerText("sys/class/hwmon/hwmon0/name"), QByteArray("acpi_fan\n"))
        .file(readerText("sys/class/hwmon/hwmon0/fan1_input"), QByteArray("1200\n"))
        .file(readerText("sys/class/thermal/thermal_zone0/type"), QByteArray("acpitz\n"))
        .file(readerText("sys/class/thermal/cooling_device0/type"), QByteArray("Processor\n"));
    LinuxThermal sensorless { SystemRoot(bare.root()) };
    // The fan's speed is no temperature, and a zone with a type but no temp file is no sensor.
    // Both have to be left out, or the state would be nominal instead of unknown.
    EXPECT_TRUE(sensorless.sensors().isEmpty());
    EXPECT_EQ(sensorless.thermalState(), std::nullopt);
    EXPECT_EQ(LinuxThermal { SystemRoot(HomeBuilder().root()) }.thermalState(), std::nullopt);

    HomeBuilder tree;
    // The files hold thousandths of a degree: 85000 is 85 °C. The critical point is number 0 and
    // the passive one number 1, so a point's meaning has to come from its type file and not from
    // its number. The second sensor, at 40 °C with a critical point of 100 °C, is nominal, so the
    // result shows that the worst sensor sets the level.
    tree.file(readerText("sys/class/thermal/thermal_zone0/temp"), QByteArray("85000\n"))
        .file(readerText("sys/class/thermal/thermal_zone0/trip_point_0_type"), QByteArray("critical\n"))
        .file(readerText("sys/class/thermal/thermal_zone0/trip_point_0_temp"), QByteArray("120000\n"))
        .file(readerText("sys/class/thermal/thermal_zone0/trip_point_1_type"), QByteArray("passive\n"))
        .file(readerText("sys/class/thermal/thermal_zone0/trip_point_1_temp"), QByteArray("98000\n"))
        .file(readerText("sys/class/hwmon/hwmon0/temp1_input"), QByteArray("40000\n"))
        .file(readerText("sys/class/hwmon/hwmon0/temp1_crit"), QByteArray("100000\n"))
        .file(readerText("sys/devices/system/cpu/cpu0/thermal_throttle/core_throttle_count"),
              QByteArray("3\n"));
    // One object serves the three readings below, since it remembers the throttle count between
    // them. A new one for each call would never see the counter rise.
    LinuxThermal thermal { SystemRoot(tree.root()) };
    EXPECT_EQ(thermal.sensors().size(), 2);
    // The counter already stands at 3, but a first reading has nothing to compare it with, so it
    // does not count as throttling. The fair range of this zone starts at 98 - 15 = 83 °C.
    EXPECT_EQ(thermal.thermalState(), ThermalLevel::fair); // 85 °C is within 15 °C of the 98 °C passive point
    tree.file(readerText("sys/devices/system/cpu/cpu0/thermal_throttle/core_throttle_count"),
              QByteArray("4\n"));
    // Each call compares with the count of the call before and then keeps the new one, so 3 to 4
    // is seen exactly once. Another thermalState() call between the write and this line would use
    // up the rise and make this check fail.
    EXPECT_EQ(thermal.thermalState(), ThermalLevel::serious); // the counter rose
    EXPECT_EQ(thermal.thermalState(), ThermalLevel::fair); // and stood still
}

// Each throttle counter is read once a reading: the processors of a package show one counter for it and
// the threads of a core one for the core. The counters are found at the first reading, so a processor
// that keeps none (a virtual machine) is not searched again at every reading.
TEST(ThermalState, EachThrottleCounterCountsOnceAndAreFoundOnce)
{
    // Builds the path of a file in the folder of processor n, relative to the tree's root.
    const auto cpu = [](int n, const char *file) {
        return QStringLiteral("sys/devices/system/cpu/cpu%1/%2").arg(n).arg(QLatin1String(file));
    };
    HomeBuilder tree;
    // cpu0 and cpu1 are the two threads of core 0, cpu2 is core 1; all three are of package 0.
    for (const auto &[n, coreId, coreCount] :
         { std::tuple { 0, "0", "1" }, { 1, "0", "1" }, { 2, "1", "2" } }) {
        // The threads of a core repeat its core counter, and the three processors repeat the
        // package's 5, as the kernel shows them. The core and package ids are what lets the reader
        // see that two files are the same counter.
        tree.file(cpu(n, "topology/physical_package_id"), QByteArray("0\n"))
            .file(cpu(n, "topology/core_id"), QByteArray(coreId) + '\n')
            .file(cpu(n, "thermal_throttle/core_throttle_count"), QByteArray(coreCount) + '\n')
            .file(cpu(n, "thermal_throttle/package_throttle_count"), QByteArray("5\n"));
    }
    // Core 0 gives 1, core 1 gives 2 and the package 5, so 8. Adding up the files as they stand
    // would give 1 + 1 + 2 + 5 + 5 + 5 = 19.
    EXPECT_EQ(LinuxThermal { SystemRoot(tree.root()) }.throttleCount(), 1 + 2 + 5);

    HomeBuilder bare;
    bare.file(cpu(0, "topology/core_id"), QByteArray("0\n"))
        .file(cpu(1, "topology/core_id"), QByteArray("1\n"));
    // The same object has to make both readings: the search for counters belongs to its first one,
    // and its outcome is kept.
    LinuxThermal thermal { SystemRoot(bare.root()) };
    EXPECT_EQ(thermal.throttleCount(), std::nullopt);
    // Written after the first reading on purpose. Were it there earlier, the counter would be
    // found and the count would be 3.
    bare.file(cpu(0, "thermal_throttle/core_throttle_count"), QByteArray("3\n"));
    EXPECT_EQ(thermal.throttleCount(), std::nullopt) << "the first reading found that it keeps none";
}

TEST(DiskStats, WholePhysicalDisksOnly)
{
    // After the device numbers and the name, the third figure is the sectors read and the seventh
    // the sectors written. The partition nvme0n1p1 repeats the figures of its disk, so counting it
    // would double them; the virtual devices have 1000 in both places so that one counted by
    // mistake stands out in the sum.
    const QByteArray diskstats = " 259 0 nvme0n1 10 0 100 0 20 0 200 0 0 0 0\n"
                                 " 259 1 nvme0n1p1 10 0 100 0 20 0 200 0 0 0 0\n"
                                 "   8 0 sda 1 0 4 0 2 0 8 0 0 0 0\n"
                                 "   7 0 loop0 1 0 1000 0 2 0 1000 0 0 0 0\n"
                                 " 253 0 zram0 1 0 1000 0 2 0 1000 0 0 0 0\n"
                                 " 254 0 dm-0 1 0 1000 0 2 0 1000 0 0 0 0\n";
    HomeBuilder tree;
    // A physical disk has a "device" entry in its sys/block folder, whether a link, as for
    // nvme0n1, or a plain folder, as for sda. The entry is not enough by itself: loop0 has one and
    // is still left out. The partition has no folder directly under sys/block.
    tree.file(readerText("proc/diskstats"), diskstats)
        .folder(readerText("devices/nvme0"))
        .symlink(readerText("sys/block/nvme0n1/device"), tree.path(readerText("devices/nvme0")))
        .folder(readerText("sys/block/sda/device"))
        .folder(readerText("sys/block/loop0/device"))
        .folder(readerText("sys/block/zram0"))
        .folder(readerText("sys/block/dm-0"));
    ASSERT_TRUE(tree.ok()) << qPrintable(tree.errorText());
    const LinuxDiskStats reader { SystemRoot(tree.root()) };
    EXPECT_EQ(reader.physicalDisks(), (QSet<QByteArray> { "nvme0n1", "sda" }));
    // Sectors here are 512 bytes: 100 + 4 read and 200 + 8 written, from nvme0n1 and sda.
    EXPECT_EQ(reader.read(), (DiskBytes { 104 * 512, 208 * 512 }));
    // When none of the named disks is in the table there is no value, so "nothing to measure" is
    // not mistaken for a disk that moved 0 bytes.
    EXPECT_FALSE(sumDiskStats(diskstats, { "vdz" }));

    // This machine may have no physical disk (a container); when it has one, the sums are counts.
    const auto here = LinuxDiskStats().read();
    EXPECT_EQ(here.has_value(), !LinuxDiskStats().physicalDisks().isEmpty());
}

TEST(VolumeSpace, RootVolumeHasACapacity)
{
    const auto root = LinuxVolumeSpace().read(readerText("/"));
    ASSERT_TRUE(root);
    EXPECT_GT(root->totalBytes, 0u);
    EXPECT_LE(root->availableBytes, root->totalBytes);
    // A path that does not exist gives no value; the reader does not climb to the root volume that
    // would hold it.
    EXPECT_FALSE(LinuxVolumeSpace().read(readerText("/nonexistent/folder")));
}

TEST(NetworkCounters, PhysicalInterfacesThatAreUpAndRunning)
{
    // The figures of eth0 follow the colon without a space, so the name has to be cut at the colon
    // and not at white space. Received bytes are the first figure after it and sent bytes the
    // ninth. The count of wlan0 is the largest 64-bit unsigned number, which a signed type would
    // refuse or wrap.
    const QByteArray netdev = "Inter-|   Receive                                                |  Transmit\n"
                              " face |bytes    packets errs drop fifo frame compressed multicast|bytes    "
                              "packets errs drop fifo colls "
                              "carrier compressed\n"
                              "    lo:    4367      51    0    0    0     0          0         0     4367    "
                              "  51    0    0    0     0 "
                              "      0          0\n"
                              "  eth0:54297771    2320    0    0    0     0          0         0   169260    "
                              "2237    0    0    0     0 "
                              "      0          0\n"
                              " wlan0: 18446744073709551615 1 0 0 0 0 0 0 77 1 0 0 0 0 0 0\n"
                              "  usb0: 10 1 0 0 0 0 0 0 20 1 0 0 0 0 0 0\n";
    const auto all = parseNetDev(netdev);
    // The two heading lines give no entry, and parsing alone leaves nothing out: the choice of
    // interfaces is made later, by the reader.
    EXPECT_EQ(all.size(), 4);
    EXPECT_EQ(all.value(readerText("eth0")), (LinkBytes { 54297771, 169260 }));
    EXPECT_EQ(all.value(readerText("wlan0")).received, 18446744073709551615u);

    HomeBuilder tree;
    // The interfaces left out fail in different ways. lo has no "device" entry; wlan0 is a device
    // with its up flag set but is dormant; usb0 says "up" in operstate, but the lowest bit of its
    // flags is clear (0x1002 against 0x1003). A reader that dropped one of these checks would
    // return a second name.
    tree.file(readerText("proc/net/dev"), netdev)
        .folder(readerText("sys/class/net/lo"))
        .file(readerText("sys/class/net/lo/flags"), QByteArray("0x9\n"))
        .file(readerText("sys/class/net/lo/operstate"), QByteArray("unknown\n"))
        .folder(readerText("sys/class/net/eth0/device"))
        .file(readerText("sys/class/net/eth0/flags"), QByteArray("0x1003\n"))
        .file(readerText("sys/class/net/eth0/operstate"), QByteArray("up\n"))
        .folder(readerText("sys/class/net/wlan0/device"))
        .file(readerText("sys/class/net/wlan0/flags"), QByteArray("0x1003\n"))
        .file(readerText("sys/class/net/wlan0/operstate"), QByteArray("dormant\n")) // up but not running
        .folder(readerText("sys/class/net/usb0/device"))
        .file(readerText("sys/class/net/usb0/flags"), QByteArray("0x1002\n")) // down
        .file(readerText("sys/class/net/usb0/operstate"), QByteArray("up\n"));
    const auto counted = LinuxNetworkCounters(SystemRoot(tree.root())).read();
    EXPECT_EQ(counted.keys(), QStringList { readerText("eth0") });

    // Which interfaces this machine has is unknown, and there may be none that count, so the loop
    // may run zero times; the loopback must not be among them.
    for (const QString &name : LinuxNetworkCounters().read().keys())
        EXPECT_NE(name, readerText("lo"));
}

TEST(WirelessLink, LevelsAndPower)
{
    // The kernel writes a dot after some levels ("-50."), which has to be dropped before the
    // number is read. The two interfaces have their unmeasured -256 in different columns, so
    // signal and noise are shown to be judged separately.
    const QByteArray wireless
        = "Inter-| sta-|   Quality        |   Discarded packets               | Missed | WE\n"
          " face | tus | link level noise |  nwid  crypt   frag  retry   misc | beacon | 22\n"
          " wlan0: 0000   60.  -50.  -256        0      0      0      0      0        0\n"
          " wlan1: 0000   0   -256   -92.       0      0      0      0      0        0\n";
    const auto first = parseWirelessLevels(wireless, "wlan0");
    EXPECT_EQ(first.signalDbm, -50);
    EXPECT_EQ(first.noiseDbm, std::nullopt); // -256: nothing measured
    const auto second = parseWirelessLevels(wireless, "wlan1");
    EXPECT_EQ(second.signalDbm, std::nullopt);
    EXPECT_EQ(second.noiseDbm, -92);
    // An interface that is not in the table gives levels without values, the same as one with
    // nothing measured.
    EXPECT_EQ(parseWirelessLevels(wireless, "wlan2").signalDbm, std::nullopt);

    HomeBuilder tree;
    // The phy80211 entry is what marks wlan0 as wireless; eth0 has none and is passed over. The up
    // bit is clear in 0x1002, yet the interface is still reported, with its levels, so a caller
    // can tell a radio that is switched off from a computer without one.
    tree.file(readerText("proc/net/wireless"), wireless)
        .folder(readerText("sys/class/net/wlan0/phy80211"))
        .file(readerText("sys/class/net/wlan0/flags"), QByteArray("0x1002\n"))
        .folder(readerText("sys/class/net/eth0"));
    const auto link = LinuxWireless(SystemRoot(tree.root())).read();
    ASSERT_TRUE(link);
    EXPECT_EQ(link->name, readerText("wlan0"));
    EXPECT_FALSE(link->isUp);
    EXPECT_EQ(link->signalDbm, -50);

    HomeBuilder wired;
    wired.folder(readerText("sys/class/net/eth0"));
    // With no wireless interface there is no link at all, as opposed to a link with isUp false.
    EXPECT_FALSE(LinuxWireless(SystemRoot(wired.root())).read());
}

TEST(WirelessLink, TransmitRateOfRecordedStationAttributes)
{
    // nl80211's GET_STATION answers after their generic netlink header: the interface's index, the
    // access point's address, then the station's nested figures (rates in units of 100 kbit/s).
    const struct {
        const char *name;
        const char *hex;
        // In Mbit/s, a tenth of the number in the answer: 9607.8 stands for 96078 units, more than
        // the 65535 that 16 bits can hold, which is why the wider figure has to be preferred when
        // present. A rate of 0, a missing one and an answer that ends too soon give no value
        // instead of 0.
        std::optional<double> mbps;
    } stations[] = {
        { "both widths, receive rate first",
          "08000300030000000a000600aabbccddeeff0000240015800c000e80060001004100000014000880060001001405000008"
          "00"
          "050014050000",
          130.0 },
        { "32-bit only, too fast for 16 bits",
          "08000300030000000a000600aabbccddeeff0000100015800c000880080005004e770100", 9607.8 },
        { "16-bit only (older kernels)",
          "08000300030000000a000600aabbccddeeff0000100015800c000880060001001c020000", 54.0 },
        { "no transmit rate", "08000300030000000a000600aabbccddeeff0000100015800c000e800600010041000000",
          std::nullopt },
        { "a rate of 0", "08000300030000000a000600aabbccddeeff0000100015800c0008800800050000000000",
          std::nullopt },
        { "cut short", "08000300030000000a000600aabbccddeeff0000100015800c00088008", std::nullopt },
        { "nothing", "", std::nullopt },
    };
    for (const auto &c : stations)
        EXPECT_EQ(transmitRateOfStation(QByteArray::fromHex(c.hex)), c.mbps) << c.name;

    // No such interface here: the kernel is not even asked.
    EXPECT_EQ(readTransmitRate("orvane-none0"), std::nullopt);
}

TEST(GpuBusy, CardsThatReportIt)
{
    HomeBuilder tree;
    // Just card0 itself counts. card0-DP-1 is one of its connectors and renderD128 a render node;
    // both are given 99 so that a name matched too loosely shows in the list. card1 has no busy
    // file and is skipped, not reported as 0.
    tree.file(readerText("sys/class/drm/card0/device/gpu_busy_percent"), QByteArray("37\n"))
        .file(readerText("sys/class/drm/card0-DP-1/device/gpu_busy_percent"), QByteArray("99\n"))
        .folder(readerText("sys/class/drm/card1/device"))
        .file(readerText("sys/class/drm/renderD128/device/gpu_busy_percent"), QByteArray("99\n"));
    EXPECT_EQ(LinuxGpuBusy(SystemRoot(tree.root())).busyPercents(), QList<qint64> { 37 });
    // This machine may have no card that reports a figure, and the loop then checks nothing.
    for (const qint64 percent : LinuxGpuBusy().busyPercents())
        EXPECT_GE(percent, 0);
}

TEST(BootClock, CountsFromStartUp)
{
    // The time since start-up differs at each run, so all that can be checked is that the clock
    // gives a time above zero.
    EXPECT_GT(secondsSinceBoot(), 0.0);
}

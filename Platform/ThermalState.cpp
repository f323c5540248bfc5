/*
 * Derives one heat level from the temperature sensors and throttle counters in sysfs. A reading
 * first compares the summed counters with the sum kept from the previous reading, then collects
 * the sensors afresh, and thermalLevel() merges both into the worst level found. The kept sum and
 * the list of counter files each sit behind a mutex of their own; the list is searched for once
 * per object.
 */
#include "Platform/ThermalState.h"

#include <QSet>

#include <algorithm>

namespace orvane::platform {

namespace {

std::optional<double> celsius(const QByteArray &path)
{
    // The kernel gives thousandths of a degree: 45500 becomes 45.5.
    const auto milli = procfs::readInteger(path);
    if (!milli)
        return std::nullopt;
    return static_cast<double>(*milli) / 1000.0;
}

bool isSet(const std::optional<double> &point)
{
    return point && *point > 0;
}

void addThermalZones(const SystemRoot &root, QList<HeatSensor> &sensors)
{
    const QByteArray folder = root.path("sys/class/thermal/");
    for (const QByteArray &zone : procfs::folderEntries(folder)) {
        if (!zone.startsWith("thermal_zone"))
            continue;
        const QByteArray base = folder + zone + '/';
        const auto temperature = celsius(base + "temp");
        if (!temperature)
            continue;
        HeatSensor sensor { *temperature, std::nullopt, std::nullopt };
        // The first missing type file ends the search, while a point whose temperature is unset is
        // merely skipped. With passive points at 95000 and 85000, 85.0 is kept.
        for (int trip = 0; trip < 32; ++trip) {
            const QByteArray prefix = base + "trip_point_" + QByteArray::number(trip);
            const auto type = procfs::readLine(prefix + "_type");
            if (!type)
                break;
            const auto point = celsius(prefix + "_temp");
            if (!isSet(point))
                continue;
            // The lowest passive point and the lowest critical point count.
            if (*type == "passive" && (!sensor.passive || *point < *sensor.passive))
                sensor.passive = point;
            else if (*type == "critical" && (!sensor.critical || *point < *sensor.critical))
                sensor.critical = point;
        }
        sensors.append(sensor);
    }
}

void addHwmonSensors(const SystemRoot &root, QList<HeatSensor> &sensors)
{
    const QByteArray folder = root.path("sys/class/hwmon/");
    for (const QByteArray &monitor : procfs::folderEntries(folder)) {
        const QByteArray base = folder + monitor + '/';
        for (const QByteArray &file : procfs::folderEntries(base)) {
            if (!file.startsWith("temp") || !file.endsWith("_input"))
                continue;
            // sizeof counts the terminating zero, so 7 - 1 = 6 characters go and temp1_input
            // becomes temp1, the stem its limit files share. Limits are stored even when zero;
            // thermalLevel() ignores those.
            const QByteArray stem = base + file.chopped(int(sizeof("_input") - 1));
            const auto temperature = celsius(base + file);
            if (!temperature)
                continue;
            sensors.append(HeatSensor { *temperature, celsius(stem + "_max"), celsius(stem + "_crit") });
        }
    }
}

} // namespace

std::optional<ThermalLevel> thermalLevel(const QList<HeatSensor> &sensors, bool throttling)
{
    if (sensors.isEmpty() && !throttling)
        return std::nullopt;
    // The level can only rise from here, as std::max follows the order of the enum. With a passive
    // point of 80 and a critical one of 100, 64 is nominal, 65 fair, 80 serious and 95 critical.
    ThermalLevel level = throttling ? ThermalLevel::serious : ThermalLevel::nominal;
    for (const HeatSensor &sensor : sensors) {
        if (isSet(sensor.critical) && sensor.temperature >= *sensor.critical - 5)
            level = std::max(level, ThermalLevel::critical);
        if (isSet(sensor.passive)) {
            if (sensor.temperature >= *sensor.passive)
                level = std::max(level, ThermalLevel::serious);
            else if (sensor.temperature >= *sensor.passive - 15)
                level = std::max(level, ThermalLevel::fair);
        }
    }
    return level;
}

LinuxThermal::LinuxThermal(SystemRoot root)
    : m_root(std::move(root))
{
}

QList<HeatSensor> LinuxThermal::sensors() const
{
    QList<HeatSensor> sensors;
    addThermalZones(m_root, sensors);
    addHwmonSensors(m_root, sensors);
    return sensors;
}

QByteArrayList LinuxThermal::throttleFiles() const
{
    return m_throttleFiles.withLock([this](std::optional<QByteArrayList> &kept) {
        if (kept)
            return *kept;
        const QByteArray folder = m_root.path("sys/devices/system/cpu/");
        QByteArrayList files;
        QSet<QByteArray> packages;
        QSet<QByteArray> cores;
        for (const QByteArray &cpu : procfs::folderEntries(folder)) {
            // Takes cpu0 or cpu12 but not cpufreq or cpuidle; the size is tested before the fourth
            // character is read.
            if (!cpu.startsWith("cpu") || cpu.size() < 4 || cpu[3] < '0' || cpu[3] > '9')
                continue;
            const QByteArray base = folder + cpu;
            const QByteArray coreFile = base + "/thermal_throttle/core_throttle_count";
            const QByteArray packageFile = base + "/thermal_throttle/package_throttle_count";
            const bool hasCore = procfs::exists(coreFile);
            const bool hasPackage = procfs::exists(packageFile);
            if (!hasCore && !hasPackage)
                continue;
            // Without its place in the topology a processor's counters are taken as its own.
            const auto package = procfs::readLine(base + "/topology/physical_package_id");
            const auto core = procfs::readLine(base + "/topology/core_id");
            // Core numbers may repeat from package to package, so the key joins both. If cpu0 and
            // cpu4 are threads of core 0 in package 0, both give 0:0 and only the first one's file
            // is added, which keeps the sum from counting that core twice.
            if (hasCore && (!package || !core || !cores.contains(*package + ':' + *core)))
                files.append(coreFile);
            if (hasPackage && (!package || !packages.contains(*package)))
                files.append(packageFile);
            if (package && core)
                cores.insert(*package + ':' + *core);
            if (package)
                packages.insert(*package);
        }
        kept = files;
        return files;
    });
}

std::optional<quint64> LinuxThermal::throttleCount() const
{
    // Stays empty until a counter is read, so having no readable counter differs from a count of
    // 0.
    std::optional<quint64> total;
    for (const QByteArray &file : throttleFiles()) {
        if (const auto count = procfs::readInteger(file); count && *count >= 0)
            total = total.value_or(0) + static_cast<quint64>(*count);
    }
    return total;
}

std::optional<ThermalLevel> LinuxThermal::thermalState()
{
    const auto count = throttleCount();
    // The first reading has nothing to compare with and so reports no throttling. Going from 12 to
    // 15 does; another 15 after that does not, as each call replaces the kept sum, even with none.
    // Callers sharing the object therefore share this baseline.
    const bool throttling = m_lastThrottleCount.withLock([&count](std::optional<quint64> &last) {
        const bool rose = count && last && *count > *last;
        last = count;
        return rose;
    });
    return thermalLevel(sensors(), throttling);
}

} // namespace orvane::platform

// Stands in for ProcessInfo.thermalState, macOS's four-step summary of how hot it runs. Linux has no
// such summary; it is made from the thermal zones of /sys/class/thermal (temperature and trip points),
// hwmon's sensors (input, max and crit) and the processor's thermal-throttle counters.
#pragma once

#include "OrvaneCore/Mutex.h"
#include "Platform/ProcFs.h"

#include <QList>

#include <optional>

namespace orvane::platform {

// One sensor with its limits, in degrees Celsius.
struct HeatSensor {
    double temperature = 0;
    std::optional<double>
        passive; // where the kernel starts to slow down (a zone's passive trip, hwmon's max)
    std::optional<double> critical; // where it shuts down
};

// macOS's four steps of heat, in order.
enum class ThermalLevel { nominal, fair, serious, critical };

// Nominal unless there is evidence of heat: fair within 15 °C of a passive point, serious at or above
// it or while the throttle counters rise, critical within 5 °C of a critical point. Points that are
// unset or at most 0 °C (Intel's x86_pkg_temp zones report such) are ignored. None without a sensor
// and without throttling: nothing then says how warm the computer is.
std::optional<ThermalLevel> thermalLevel(const QList<HeatSensor> &sensors, bool throttling);

class ThermalReader {
public:
    virtual ~ThermalReader() = default;
    // None where this computer has no temperature sensor that can be read.
    virtual std::optional<ThermalLevel> thermalState() = 0;
};

class LinuxThermal final : public ThermalReader {
public:
    explicit LinuxThermal(SystemRoot root = SystemRoot());
    std::optional<ThermalLevel> thermalState() override;

    QList<HeatSensor> sensors() const;
    // The sum of the throttle counts, each core's and each package's once; none where the processor
    // has none.
    std::optional<quint64> throttleCount() const;

private:
    // The counter files, found at the first reading and kept: every processor of a package shows its
    // package's counter and every thread of a core its core's, and a processor that keeps none (most
    // virtual machines) is not searched again at each reading.
    QByteArrayList throttleFiles() const;

    SystemRoot m_root;
    Mutex<std::optional<quint64>> m_lastThrottleCount; // rising means throttling since the last reading
    mutable Mutex<std::optional<QByteArrayList>> m_throttleFiles;
};

} // namespace orvane::platform

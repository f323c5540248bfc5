// Stands in for host_processor_info(PROCESSOR_CPU_LOAD_INFO), which gives each core's cumulative ticks.
// Linux counts the same in /proc/stat, one "cpuN" line per online core, in clock ticks (USER_HZ) of
// eight states; the caller folds them into the four states macOS counts.
#pragma once

#include "Platform/ProcFs.h"

#include <QList>

#include <optional>

namespace orvane::platform {

// One core's cumulative ticks in each state /proc/stat counts.
struct CoreTimes {
    quint64 user = 0;
    quint64 nice = 0;
    quint64 system = 0;
    quint64 idle = 0;
    quint64 iowait = 0;
    quint64 irq = 0;
    quint64 softirq = 0;
    quint64 steal = 0;

    bool operator==(const CoreTimes &) const = default;
};

// The "cpuN" lines of /proc/stat in their order (the machine-wide "cpu" line is not a core); none when
// there is no readable core line. Kernels older than 2.6.11 print fewer columns: missing ones count 0.
std::optional<QList<CoreTimes>> parseCoreTimes(QByteArrayView procStat);

class ProcessorTicksReader {
public:
    virtual ~ProcessorTicksReader() = default;
    // Every online core's ticks in core order, or none.
    virtual std::optional<QList<CoreTimes>> read() const = 0;
};

class LinuxProcessorTicks final : public ProcessorTicksReader {
public:
    explicit LinuxProcessorTicks(SystemRoot root = SystemRoot());
    std::optional<QList<CoreTimes>> read() const override;

private:
    SystemRoot m_root;
};

} // namespace orvane::platform

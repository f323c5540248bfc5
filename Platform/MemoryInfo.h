// Stands in for host_statistics64 (the VM counters), the memory-pressure level of the kernel and
// vm.swapusage. Linux gives the counters in /proc/meminfo, the pressure as pressure-stall
// information in /proc/pressure/memory, and compressed memory as the zswap pool or zram's devices.
#pragma once

#include "Platform/ProcFs.h"

#include <optional>

namespace orvane::platform {

enum class MemoryPressureLevel { normal, warning, critical };

// The memory figures of a vitals reading, in bytes.
struct MemoryFigures {
    quint64 totalBytes = 0; // MemTotal
    quint64 appBytes = 0; // anonymous pages (AnonPages)
    quint64 wiredBytes = 0; // cannot be swapped out: Unevictable + SUnreclaim + KernelStack + PageTables
    quint64 compressedBytes = 0; // the zswap pool, else zram's compressed data, else 0
    quint64 swapUsedBytes = 0; // SwapTotal - SwapFree
    MemoryPressureLevel pressure = MemoryPressureLevel::normal;

    // Memory in use: app + wired + compressed.
    quint64 usedBytes() const { return appBytes + wiredBytes + compressedBytes; }

    bool operator==(const MemoryFigures &) const = default;
};

// The "some" and "full" ten-second averages of /proc/pressure/memory, in percent.
struct PressureStall {
    double someAvg10 = 0;
    double fullAvg10 = 0;
};

std::optional<PressureStall> parsePressureStall(QByteArrayView text);

// Normal while "some avg10" is below 10, warning from 10, critical from 40 or when "full avg10" is
// above 5. Without pressure-stall information: warning when less than 10 % of memory is available,
// critical below 5 %.
MemoryPressureLevel pressureLevel(const std::optional<PressureStall> &stall, quint64 availableBytes,
                                  quint64 totalBytes);

// The figures from the text of /proc/meminfo, the pressure-stall text (when the kernel has it) and
// the compressed size of zram's devices; none when MemTotal is missing or 0.
std::optional<MemoryFigures> memoryFigures(QByteArrayView meminfo, std::optional<QByteArrayView> pressure,
                                           quint64 zramCompressedBytes);

class MemoryReader {
public:
    virtual ~MemoryReader() = default;
    virtual std::optional<MemoryFigures> read() const = 0;
    // The machine's physical memory, for when the figures cannot be read.
    virtual quint64 physicalBytes() const = 0;
};

class LinuxMemory final : public MemoryReader {
public:
    explicit LinuxMemory(SystemRoot root = SystemRoot());
    std::optional<MemoryFigures> read() const override;
    quint64 physicalBytes() const override;

private:
    SystemRoot m_root;
};

} // namespace orvane::platform

// Stands in for the device tree's "cluster-type" of each core and the hw.perflevel sysctls, which tell
// the computer's performance cores from its efficiency cores. Linux names hybrid Intel cores in
// /sys/devices/cpu_core/cpus and /sys/devices/cpu_atom/cpus; other hybrid processors (ARM big.LITTLE)
// give each core a cpu_capacity, the lowest of which marks the efficiency cores.
#pragma once

#include "Platform/ProcFs.h"

#include <QList>

#include <optional>

namespace orvane::platform {

enum class CoreClass { performance, efficiency };

struct CoreTopology {
    int logicalCores = 0; // online logical cores
    // The class of each online core in ascending core number, when the processor has both kinds and
    // every core's kind is known; none otherwise (one kind of core, or the machine does not say).
    std::optional<QList<CoreClass>> classes;

    bool operator==(const CoreTopology &) const = default;
};

class CoreTopologyReader {
public:
    virtual ~CoreTopologyReader() = default;
    virtual CoreTopology read() const = 0;
};

class LinuxCoreTopology final : public CoreTopologyReader {
public:
    explicit LinuxCoreTopology(SystemRoot root = SystemRoot());
    CoreTopology read() const override;

private:
    SystemRoot m_root;
};

} // namespace orvane::platform

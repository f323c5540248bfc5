/*
 * Pairs JSON keys with the members of the vitals snapshot and of the records nested in it. Each
 * tuple entry is a Field that can both write and read its member, so one line serves both
 * directions and the two cannot drift apart. The outer snapshot names its parts as ordinary
 * fields, and each part is coded by the coder of its own type. No state is shared: the path and
 * the first failure travel in the Context passed along.
 */
#include "OrvaneSpec/Health/VitalsSnapshotJson.h"

namespace orvane::json {

using V = VitalsSnapshot;

// The key strings, not the member names, are the stored form. Renaming a member leaves existing
// JSON readable; changing a string makes old data lack that key, which fails the read unless the
// member is optional or has a default.
auto Coder<V::CPU>::fields()
{
    return std::tuple {
        field("total", &V::CPU::total),
        field("perCore", &V::CPU::perCore),
        field("kinds", &V::CPU::kinds),
        field("performanceCores", &V::CPU::performanceCores),
        field("efficiencyCores", &V::CPU::efficiencyCores),
    };
}
// Must follow fields(): its return type is deduced from the body, so code that calls it cannot
// compile before the definition.
ORVANE_RECORD_CODER_BODY(V::CPU)

auto Coder<V::Memory>::fields()
{
    return std::tuple {
        field("totalBytes", &V::Memory::totalBytes),
        field("usedBytes", &V::Memory::usedBytes),
        field("appBytes", &V::Memory::appBytes),
        field("wiredBytes", &V::Memory::wiredBytes),
        field("compressedBytes", &V::Memory::compressedBytes),
        field("swapUsedBytes", &V::Memory::swapUsedBytes),
        field("pressure", &V::Memory::pressure),
    };
}
ORVANE_RECORD_CODER_BODY(V::Memory)

auto Coder<V::Disk>::fields()
{
    return std::tuple {
        field("totalBytes", &V::Disk::totalBytes),
        field("availableBytes", &V::Disk::availableBytes),
    };
}
ORVANE_RECORD_CODER_BODY(V::Disk)

auto Coder<V::Power::Battery>::fields()
{
    using B = V::Power::Battery;
    return std::tuple {
        field("cycleCount", &B::cycleCount),
        field("designCapacity", &B::designCapacity),
        field("fullChargeCapacity", &B::fullChargeCapacity),
        field("health", &B::health),
        field("condition", &B::condition),
        field("conditionWords", &B::conditionWords),
        field("watts", &B::watts),
        field("minutesToEmpty", &B::minutesToEmpty),
        field("minutesToFull", &B::minutesToFull),
        field("adapterWatts", &B::adapterWatts),
    };
}
ORVANE_RECORD_CODER_BODY(V::Power::Battery)

auto Coder<V::Power>::fields()
{
    // Battery is a record of its own, so a bad value in it is reported with the nested path, for
    // example "power.battery.health".
    return std::tuple {
        field("hasBattery", &V::Power::hasBattery), field("charge", &V::Power::charge),
        field("isCharging", &V::Power::isCharging), field("onAC", &V::Power::onAC),
        field("battery", &V::Power::battery),
    };
}
ORVANE_RECORD_CODER_BODY(V::Power)

auto Coder<V::Network>::fields()
{
    return std::tuple {
        field("bytesInPerSecond", &V::Network::bytesInPerSecond),
        field("bytesOutPerSecond", &V::Network::bytesOutPerSecond),
    };
}
ORVANE_RECORD_CODER_BODY(V::Network)

auto Coder<V::Process>::fields()
{
    return std::tuple {
        field("pid", &V::Process::pid),
        field("name", &V::Process::name),
        field("cpuPercent", &V::Process::cpuPercent),
        field("memoryBytes", &V::Process::memoryBytes),
        field("memoryIsResident", &V::Process::memoryIsResident),
    };
}
ORVANE_RECORD_CODER_BODY(V::Process)

auto Coder<V::AppUsage>::fields()
{
    using A = V::AppUsage;
    // A member missing from this list is neither written nor read, and nothing reports it.
    return std::tuple {
        field("name", &A::name),
        field("pid", &A::pid),
        field("isApp", &A::isApp),
        field("processes", &A::processes),
        field("cpuPercent", &A::cpuPercent),
        field("memoryBytes", &A::memoryBytes),
        field("memoryIsResident", &A::memoryIsResident),
        field("energyWatts", &A::energyWatts),
        field("diskReadPerSecond", &A::diskReadPerSecond),
        field("diskWrittenPerSecond", &A::diskWrittenPerSecond),
        field("leftAlone", &A::leftAlone),
    };
}
ORVANE_RECORD_CODER_BODY(V::AppUsage)

auto Coder<V::DiskActivity>::fields()
{
    return std::tuple {
        field("readPerSecond", &V::DiskActivity::readPerSecond),
        field("writtenPerSecond", &V::DiskActivity::writtenPerSecond),
    };
}
ORVANE_RECORD_CODER_BODY(V::DiskActivity)

auto Coder<V::Awake::Holder>::fields()
{
    using H = V::Awake::Holder;
    // Dates have no default JSON form, so this field must name one. With Since2001, one minute
    // past midnight UTC on 1 January 2001 is the number 60.
    return std::tuple {
        field("name", &H::name),
        field("pid", &H::pid),
        field("isApp", &H::isApp),
        field("reasons", &H::reasons),
        field("keepsDisplayOn", &H::keepsDisplayOn),
        field<Since2001>("since", &H::since),
        field("isOrvane", &H::isOrvane),
        field("through", &H::through),
    };
}
ORVANE_RECORD_CODER_BODY(V::Awake::Holder)

auto Coder<V::Awake>::fields()
{
    // A missing or null holdersRead reads as true, so data without that key still decodes. A
    // present value of the wrong type still fails, and the default plays no part in writing.
    return std::tuple {
        field("holders", &V::Awake::holders),
        field("sleepMinutes", &V::Awake::sleepMinutes),
        field("displaySleepMinutes", &V::Awake::displaySleepMinutes),
        field("holdersRead", &V::Awake::holdersRead).orDefault(true),
    };
}
ORVANE_RECORD_CODER_BODY(V::Awake)

auto Coder<V>::fields()
{
    // Fields are read in this order and reading stops at the first failure, so the order decides
    // which of several bad values is reported.
    return std::tuple {
        field<Since2001>("at", &V::at),
        field("cpu", &V::cpu),
        field("memory", &V::memory),
        field("disk", &V::disk),
        field("power", &V::power),
        field("thermal", &V::thermal),
        field("gpu", &V::gpu),
        field("network", &V::network),
        field("uptimeSeconds", &V::uptimeSeconds),
        field("topProcesses", &V::topProcesses),
        field("heaviestProcesses", &V::heaviestProcesses),
        field("awake", &V::awake),
        field("apps", &V::apps),
        field("diskActivity", &V::diskActivity),
    };
}
ORVANE_RECORD_CODER_BODY(V)

} // namespace orvane::json

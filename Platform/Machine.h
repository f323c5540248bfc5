// The machine the application runs on, as one bundle of the platform's readers. The application makes
// it once, where it puts its services together, and hands the same bundle to every service that reads
// or acts on the machine (the vitals sampler, the activity reader, the live process control), so that
// they all see one machine; a test hands them a made-up one instead.
#pragma once

#include "Platform/CoreTopology.h"
#include "Platform/DesktopApps.h"
#include "Platform/DiskStats.h"
#include "Platform/GpuBusy.h"
#include "Platform/InhibitorLocks.h"
#include "Platform/MemoryInfo.h"
#include "Platform/NetworkCounters.h"
#include "Platform/PowerSupply.h"
#include "Platform/ProcFs.h"
#include "Platform/ProcessFacts.h"
#include "Platform/ProcessSignals.h"
#include "Platform/ProcessTable.h"
#include "Platform/ProcessorTicks.h"
#include "Platform/SleepTimers.h"
#include "Platform/ThermalState.h"
#include "Platform/ThreadScheduling.h"
#include "Platform/VolumeSpace.h"
#include "Platform/WindowManager.h"
#include "Platform/WirelessLink.h"

#include <QString>

#include <functional>
#include <memory>

namespace orvane::platform {

struct Machine {
    std::shared_ptr<const ProcessorTicksReader> ticks;
    std::shared_ptr<const MemoryReader> memory;
    std::shared_ptr<ThermalReader> thermal;
    std::shared_ptr<const PowerSupplyReader> power;
    std::shared_ptr<const ProcessTableReader> processes;
    std::shared_ptr<const ProcessFactsReader> processFacts;
    std::shared_ptr<ProcessSignaller> signaller;
    std::shared_ptr<WindowManagerLink> windows;
    std::shared_ptr<ThreadScheduler> scheduler;
    std::shared_ptr<const CoreTopologyReader> topology;
    std::shared_ptr<const DiskStatsReader> disks;
    std::shared_ptr<const NetworkCountersReader> network;
    std::shared_ptr<const VolumeSpaceReader> volumes;
    std::shared_ptr<const GpuBusyReader> gpu;
    std::shared_ptr<const WirelessReader> wireless;
    std::shared_ptr<const InhibitorReader> inhibitors;
    std::shared_ptr<const SleepTimersReader> sleepTimers;
    std::shared_ptr<const DesktopAppsSource> apps;

    qint32 ownPid = 0; // the application's own process
    quint32 ownUid = 0; // the effective user it runs as
    int activeProcessors = 1;
    std::function<double()> uptimeSeconds; // since start-up, sleep included
    // A user id to the user's short name; the id in decimal when there is no such user.
    std::function<QString(quint32)> userName;
    // Where /proc and /sys are read; a process's open network endpoints are read there too.
    SystemRoot root;

    // This machine.
    static Machine live();
    // This machine with /proc and /sys read under `root` (a test's made-up tree). The volumes' space,
    // the inhibitor locks, the sleep timers, the installed apps, signals, thread schedules and the
    // window manager stay the machine's own.
    static Machine under(const SystemRoot &root);
};

// The user's short name from the password database, or the id in decimal.
QString systemUserName(quint32 uid);

} // namespace orvane::platform

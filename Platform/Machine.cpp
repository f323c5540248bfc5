/*
 * Puts together the Linux readers and actors that the application's services share, and turns user
 * ids into names. The live bundle is the rooted one with a default root, so both are built along
 * the same path.
 */
#include "Platform/Machine.h"

#include "Platform/BootClock.h"
#include "Platform/ThreadScheduling.h"

#include <algorithm>
#include <pwd.h>
#include <unistd.h>

namespace orvane::platform {

QString systemUserName(quint32 uid)
{
    passwd entry {};
    passwd *found = nullptr;
    QByteArray buffer(16 * 1024, Qt::Uninitialized);
    // A user who does not exist is no error to getpwuid_r: it returns 0 and leaves the result
    // null, so both are checked. The name points into the buffer and is copied out before that is
    // freed. On an error the id stands in, 1000 as "1000".
    if (::getpwuid_r(uid, &entry, buffer.data(), size_t(buffer.size()), &found) == 0 && found
        && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

Machine Machine::live()
{
    return under(SystemRoot());
}

// Each call makes new readers, while copies of one bundle share theirs. The pointer to the
// installed apps has an empty owner, so dropping the last bundle deletes nothing there.
Machine Machine::under(const SystemRoot &root)
{
    Machine machine;
    machine.ticks = std::make_shared<LinuxProcessorTicks>(root);
    machine.memory = std::make_shared<LinuxMemory>(root);
    machine.thermal = std::make_shared<LinuxThermal>(root);
    machine.power = std::make_shared<LinuxPowerSupply>(root);
    machine.processes = std::make_shared<LinuxProcessTable>(root);
    machine.processFacts = std::make_shared<LinuxProcessFacts>(root);
    machine.signaller = std::make_shared<PidfdSignaller>();
    machine.windows = std::make_shared<XcbWindowManager>();
    machine.scheduler = std::make_shared<LinuxThreadScheduler>();
    machine.topology = std::make_shared<LinuxCoreTopology>(root);
    machine.disks = std::make_shared<LinuxDiskStats>(root);
    machine.network = std::make_shared<LinuxNetworkCounters>(root);
    machine.volumes = std::make_shared<LinuxVolumeSpace>();
    machine.gpu = std::make_shared<LinuxGpuBusy>(root);
    machine.wireless = std::make_shared<LinuxWireless>(root);
    machine.inhibitors = std::make_shared<LogindInhibitors>();
    machine.sleepTimers = std::make_shared<LinuxSleepTimers>();
    // The installed apps are read once for the whole process; the bundle only points at them.
    machine.apps = std::shared_ptr<const DesktopAppsSource>(std::shared_ptr<void>(), &installedApps());
    machine.ownPid = static_cast<qint32>(::getpid());
    machine.ownUid = ::geteuid();
    // The computer's processors, however few of them this process may use.
    machine.activeProcessors = processorsOfTheComputer();
    // Kept as a function, so the uptime is taken at each call and not once here.
    machine.uptimeSeconds = &secondsSinceBoot;
    machine.userName = &systemUserName;
    machine.root = root;
    return machine;
}

} // namespace orvane::platform

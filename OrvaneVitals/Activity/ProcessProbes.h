// Small probes of single processes and of the machine's memory that several readers share: the
// executable, the effective user and the system-folder test of a process, the processes that keep the
// machine awake, the memory reading of a vitals snapshot, and a few integer helpers. They keep no state
// beyond values read once per process and may run on any thread.
//
// Linux: the executable is /proc/PID/exe and the user the effective one of /proc/PID/status. Programs
// under "/usr/", "/bin/", "/sbin/", "/lib/" and "/opt/" ("/usr/local/" excepted) are system programs,
// unless the program is an installed app's (a Debian-packaged app is an app, not a system program; the
// user's shells and tools stay system programs). The keep-awake holders are the processes
// behind logind's blocking inhibitor locks. Named system values are the kernel's sysctls under
// /proc/sys ("vm.swappiness"), and the monotonic clock counts nanoseconds, so its timebase is 1 over 1.
#pragma once

#include "OrvaneSpec/Health/VitalsSnapshot.h"
#include "OrvaneVitals/KeepAwake.h"
#include "Platform/DesktopApps.h"
#include "Platform/MemoryInfo.h"
#include "Platform/ProcFs.h"
#include "Platform/ProcessFacts.h"
#include "Platform/ProcessTable.h"

#include <QSet>
#include <QString>
#include <QVariant>

#include <optional>

namespace orvane::vitals {

std::optional<QString> processPath(qint32 pid, const platform::ProcessTableReader &table);

// Whether the path lies in Linux's own folders; the installed apps' programs do not.
bool isSystemPath(const QString &path, const platform::DesktopAppIndex &apps);

std::optional<quint32> userID(qint32 pid, const platform::ProcessFactsReader &facts);

// The processes that hold, or have held for them, an assertion that keeps the computer or the display
// awake; the empty set when the assertions cannot be read.
QSet<qint32> keepAwakePids(const std::optional<PowerAssertions> &assertions);
QSet<qint32> keepAwakePids(const platform::InhibitorReader &reader);

// The memory reading of a vitals snapshot (used = app + wired + compressed), or none.
std::optional<VitalsSnapshot::Memory> readMemory(const platform::MemoryReader &reader);

struct Timebase {
    quint64 numerator = 1;
    quint64 denominator = 1;
    bool operator==(const Timebase &) const = default;
};
// From the monotonic clock's ticks to nanoseconds.
const Timebase &machTimebase();

// ticks × numerator / denominator in 128-bit arithmetic; the largest 64-bit value when the quotient
// does not fit (a denominator of 0 among those cases).
quint64 scaledTicks(quint64 ticks, quint64 numerator, quint64 denominator);

// A named kernel value ("vm.swappiness") as a 64-bit integer, or none.
std::optional<qint64> sysctlInteger(const QString &name,
                                    const platform::SystemRoot &root = platform::SystemRoot());

// A property value that holds a number, as a 64-bit integer; none for any other value.
std::optional<qint64> int64FromProperty(const std::optional<QVariant> &value);

} // namespace orvane::vitals

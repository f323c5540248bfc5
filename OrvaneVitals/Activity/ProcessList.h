// The kernel's list of processes as the activity reader needs it, and the lasting identity of each
// process: where its program lies, the name the user sees, the app it belongs to and its kind.
//
// Linux: the list is /proc (effective user from its folder's owner or "status", as LinuxProcessTable
// reads it; parent, command name, state, start time and threads from "stat"). A process's start is its
// start time in clock ticks after boot, exact and the same from reading to reading; the start date is derived
// from it and the boot time. An app is an installed desktop entry: a process that runs an entry's program is
// that app's process, one that runs a program of the app's own folder is its helper, unless it is the app's
// own process by the installed apps' rule (DesktopAppIndex::runningAs: a wrapper script's real program). The
// service manager that starts a process on its own is pid 1 or the user's own systemd manager, the Linux
// counterparts of launchd.
#pragma once

#include "OrvaneSpec/Health/LeftAlone.h"
#include "OrvaneSpec/Health/LoadReading.h"
#include "OrvaneSpec/Health/ProcessRow.h"
#include "Platform/DesktopApps.h"
#include "Platform/ProcessFacts.h"
#include "Platform/ProcessTable.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace orvane::vitals {

// One process of the kernel's list.
struct ProcessListEntry {
    qint32 pid = 0; // always above 0
    qint32 parent = 0; // 0 for the first process
    quint32 uid = 0; // effective user
    QString name; // the kernel's command name
    std::optional<QDateTime> started; // none when the start cannot be dated
    quint64 startTicks = 0; // with the pid, names this one process for good
    bool isZombie = false; // ended, not yet collected by its parent
    bool parentIsServiceManager = false; // pid 1, or the user's systemd manager
    qint64 threads = 0;
    quint64 residentBytes = 0;
    // RssAnon + VmSwap in bytes, as the process list gives them; none where not given.
    std::optional<quint64> anonymousBytes;
    // The stat the entry was made from, handed on to the counters so that it is not read again.
    std::optional<platform::ProcessStat> stat;

    bool operator==(const ProcessListEntry &) const = default;
};

// What the reader keeps about one process between collections.
struct ProcessIdentity {
    std::optional<QDateTime> started; // reused only while the process's start is the same
    std::optional<QString> path;
    QString name;
    std::optional<QString> app;
    ProcessKind kind = ProcessKind::background;

    bool operator==(const ProcessIdentity &) const = default;
};

class ProcessList {
public:
    ProcessList(const platform::ProcessTableReader &table, const platform::ProcessFactsReader &facts,
                const platform::DesktopAppsSource &apps);

    // Every process in the kernel's order, or none when the list cannot be read.
    std::optional<QList<ProcessListEntry>> readEntries() const;
    // The same from one reading of the table (ProcessTableReading), which may be shared.
    std::optional<QList<ProcessListEntry>> readEntries(const platform::ProcessTableReader &table) const;
    // One process, or none when there is no such process.
    std::optional<ProcessListEntry> readEntry(qint32 pid) const;

    // A new identity for an entry; `mine`: the process runs as the user.
    ProcessIdentity makeIdentity(const ProcessListEntry &entry, bool mine) const;
    ProcessIdentity makeIdentity(const ProcessListEntry &entry, bool mine,
                                 const platform::DesktopAppIndex &apps) const;

    // The name to show: an app's name for its program, the program's file name otherwise, the command
    // name (or "Process " and the pid) without a path.
    static QString displayName(qint32 pid, const std::optional<QString> &path, const QString &name,
                               const platform::DesktopAppIndex &apps);
    // The kind of a process with its path.
    ProcessKind kindOf(const ProcessListEntry &entry, const std::optional<QString> &path, bool mine,
                       const platform::DesktopAppIndex &apps) const;

    // Whether the process is part of the system rather than the user's own work: another user's (its
    // owner is read first, as its program cannot be read), one of the session's essential services, or
    // a system program the service manager runs as a job of its own, leading its group. False when it
    // is gone or its program cannot be read.
    bool isSystemProcess(qint32 pid, quint32 ownUid) const;
    // The installed app a process works for: the first of the process and up to eleven of its
    // ancestors that runs a program of an app (DesktopAppIndex::owning). None when the walk reaches the
    // service manager or the kernel, a parent cannot be read, or none of the twelve runs an app.
    std::optional<platform::DesktopApp> owningAppOf(qint32 pid) const;

    // A process as Balance the Load judges it, without its load figures: its program, the name it is
    // shown by (its app's, or a known command's), the app it belongs to, whether it runs as `ownUid`,
    // its parent, whether the service manager runs it as a job of its own, and its age at `now`. A
    // program that cannot be read (another user's) leaves the path empty and the command the kernel's
    // command name; a process that is gone has no owner and counts as not the user's.
    LoadProcess loadProcess(qint32 pid, quint64 started, quint32 ownUid,
                            const platform::DesktopAppIndex &apps, const QDateTime &now) const;
    // Why Balance the Load leaves this process alone (LoadPlan::leftAlone, `orvane` being this
    // application's process), read as above; none when it may move it. The app in front is not judged
    // here: it is the one in front at the moment of balancing.
    std::optional<LeftAlone> leftAlone(qint32 pid, quint64 started, quint32 ownUid, qint32 orvane) const;

    // A helper keeps its app only while it runs under that app's process; otherwise it loses the app
    // and its name says where it comes from.
    static void settleApps(QList<ProcessRow> &rows, const platform::DesktopAppIndex &apps);

    const platform::ProcessTableReader &table() const { return m_table; }
    const platform::ProcessFactsReader &facts() const { return m_facts; }
    const platform::DesktopAppsSource &apps() const { return m_apps; }

private:
    std::optional<ProcessListEntry> entryFrom(qint32 pid, quint32 uid, const platform::ProcessStat &stat,
                                              std::optional<qint64> boot) const;

    const platform::ProcessTableReader &m_table;
    const platform::ProcessFactsReader &m_facts;
    const platform::DesktopAppsSource &m_apps;
};

// The app that holds a program as its own (its main program, or a helper in its folder).
std::optional<QString> owningApp(const QString &path, const platform::DesktopAppIndex &apps);

} // namespace orvane::vitals

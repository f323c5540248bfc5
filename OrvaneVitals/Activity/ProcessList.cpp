#include "OrvaneVitals/Activity/ProcessList.h"

#include "OrvaneSpec/Health/LoadPlan.h"
#include "OrvaneSpec/Health/ProcessAbout.h"
#include "OrvaneVitals/Activity/ProcessProbes.h"
#include "OrvaneVitals/Checkup/CheckupWords.h"
#include "OrvaneVitals/ProcessNames.h"

#include <QHash>

namespace orvane::vitals {

namespace {

const QString bundleMark = QStringLiteral(".app/");

bool isServiceManagerName(const QByteArray &command)
{
    return command == "systemd";
}

// The app a program lies in, for naming a helper that runs on its own, and whether it lies among that
// app's developer tools.
std::optional<AppNameOfExecutable> outerApp(const QString &path, const platform::DesktopAppIndex &apps)
{
    if (path.contains(bundleMark))
        return appName(path);
    if (const auto app = apps.owning(path))
        return AppNameOfExecutable { app->name, false };
    return std::nullopt;
}

// The main program of an app bundle that is not inside another app.
bool isBundleMainExecutable(const QString &path)
{
    return path.contains(QLatin1String(".app/Contents/MacOS/"))
        && !path.contains(QLatin1String(".app/Contents/MacOS/../")) && path.count(bundleMark) == 1;
}

} // namespace

std::optional<QString> owningApp(const QString &path, const platform::DesktopAppIndex &apps)
{
    if (path.contains(bundleMark))
        return owningAppName(path);
    if (const auto app = apps.owning(path))
        return app->name;
    return std::nullopt;
}

ProcessList::ProcessList(const platform::ProcessTableReader &table, const platform::ProcessFactsReader &facts,
                         const platform::DesktopAppsSource &apps)
    : m_table(table)
    , m_facts(facts)
    , m_apps(apps)
{
}

std::optional<ProcessListEntry> ProcessList::entryFrom(qint32 pid, quint32 uid,
                                                       const platform::ProcessStat &stat,
                                                       std::optional<qint64> boot) const
{
    ProcessListEntry entry;
    entry.pid = pid;
    entry.parent = stat.parent;
    entry.uid = uid;
    entry.name = QString::fromUtf8(stat.command);
    entry.startTicks = stat.startTicks;
    entry.isZombie = stat.state == 'Z';
    entry.threads = stat.threads;
    entry.residentBytes = stat.residentPages * m_table.pageSize();
    if (boot) {
        const QDateTime date = platform::startDate(*boot, stat.startTicks, m_table.ticksPerSecond());
        if (date.isValid() && date.toMSecsSinceEpoch() >= 1000)
            entry.started = date;
    }
    entry.parentIsServiceManager = stat.parent == 1;
    entry.stat = stat;
    return entry;
}

std::optional<QList<ProcessListEntry>> ProcessList::readEntries() const
{
    return readEntries(m_table);
}

std::optional<QList<ProcessListEntry>>
ProcessList::readEntries(const platform::ProcessTableReader &table) const
{
    const auto processes = table.allProcesses();
    if (!processes)
        return std::nullopt;
    const auto boot = m_facts.bootTime();
    QList<ProcessListEntry> entries;
    entries.reserve(processes->size());
    QHash<qint32, bool> managers; // pid to whether it is a service manager
    for (const platform::ProcessEntry &process : *processes) {
        if (process.pid <= 0)
            continue;
        const auto stat = process.stat ? process.stat : table.stat(process.pid);
        if (!stat)
            continue; // ended meanwhile
        managers.insert(process.pid, isServiceManagerName(stat->command));
        if (auto entry = entryFrom(process.pid, process.effectiveUid, *stat, boot)) {
            entry->anonymousBytes = process.anonymousBytes;
            entries.append(std::move(*entry));
        }
    }
    for (ProcessListEntry &entry : entries)
        entry.parentIsServiceManager = entry.parent == 1 || managers.value(entry.parent, false);
    return entries;
}

std::optional<ProcessListEntry> ProcessList::readEntry(qint32 pid) const
{
    if (pid <= 0)
        return std::nullopt;
    const auto stat = m_table.stat(pid);
    const auto uid = m_facts.effectiveUid(pid);
    if (!stat || !uid)
        return std::nullopt;
    auto entry = entryFrom(pid, *uid, *stat, m_facts.bootTime());
    if (entry && stat->parent > 1) {
        const auto parent = m_table.stat(stat->parent);
        entry->parentIsServiceManager = parent && isServiceManagerName(parent->command);
    }
    return entry;
}

QString ProcessList::displayName(qint32 pid, const std::optional<QString> &path, const QString &name,
                                 const platform::DesktopAppIndex &apps)
{
    if (!path)
        return name.isEmpty() ? QStringLiteral("Process ") + QString::number(pid) : name;
    const QString last = CheckupWords::lastPathComponent(*path);
    if (const auto app = apps.withExecutable(*path))
        return app->name;
    const QStringList pieces = path->split(bundleMark);
    const bool endsAsMain = path->endsWith(QLatin1String(".app/Contents/MacOS/") + last);
    if (pieces.size() == 2 && endsAsMain) {
        if (const auto owner = owningAppName(*path))
            return *owner;
    }
    if (pieces.size() < 2)
        return last;
    if (owningAppName(*path))
        return last;
    const auto outer = appName(*path);
    if (!outer)
        return last;
    const QString inner = endsAsMain ? CheckupWords::lastPathComponent(pieces.at(pieces.size() - 2)) : last;
    if (inner == outer->name)
        return inner;
    return inner + QStringLiteral(" (from ") + outer->name
        + (outer->isDeveloperTools ? QStringLiteral("'s developer tools") : QString()) + u')';
}

ProcessKind ProcessList::kindOf(const ProcessListEntry &entry, const std::optional<QString> &path, bool mine,
                                const platform::DesktopAppIndex &apps) const
{
    if (!path)
        return mine ? ProcessKind::background : ProcessKind::system;
    if (!mine)
        return ProcessKind::system;
    // An app's program, or its own process running a program of its folder, as when the entry starts a
    // wrapper script that starts the real program; the service manager runs only the app's helpers.
    const bool appsOwn = apps.isAppExecutable(*path)
        || (!entry.parentIsServiceManager && apps.runningAs(*path, processPath(entry.parent, m_table)));
    const bool system = isSystemPath(*path, apps) && !appsOwn;
    const bool systemApps = path->startsWith(QLatin1String("/System/Applications/"));
    // A system tool outside an app: a shell or tool that the user's programs started works for them.
    if (system && !systemApps && !path->contains(bundleMark)) {
        if (!entry.parentIsServiceManager)
            return ProcessKind::background;
        const auto group = m_facts.processGroup(entry.pid);
        if (group && *group != entry.pid)
            return ProcessKind::background;
    }
    if (appsOwn)
        return ProcessKind::app;
    if (isBundleMainExecutable(*path)
        && (!system || systemApps
            || path->startsWith(QLatin1String("/System/Library/CoreServices/Finder.app"))))
        return ProcessKind::app;
    if (systemApps && path->contains(QLatin1String(".app/Contents/MacOS/")))
        return ProcessKind::app;
    return system ? ProcessKind::system : ProcessKind::background;
}

ProcessIdentity ProcessList::makeIdentity(const ProcessListEntry &entry, bool mine) const
{
    return makeIdentity(entry, mine, m_apps.index());
}

ProcessIdentity ProcessList::makeIdentity(const ProcessListEntry &entry, bool mine,
                                          const platform::DesktopAppIndex &apps) const
{
    ProcessIdentity identity;
    identity.path = processPath(entry.pid, m_table);
    identity.name = displayName(entry.pid, identity.path, entry.name, apps);
    if (identity.path)
        identity.app = owningApp(*identity.path, apps);
    identity.kind = kindOf(entry, identity.path, mine, apps);
    // The real program of an app started through a wrapper goes by the app's name, as its program would.
    if (identity.kind == ProcessKind::app && identity.path && !apps.isAppExecutable(*identity.path))
        if (const auto app = apps.owning(*identity.path))
            identity.name = app->name;
    identity.started = entry.started;
    return identity;
}

void ProcessList::settleApps(QList<ProcessRow> &rows, const platform::DesktopAppIndex &apps)
{
    QHash<qint32, qsizetype> index;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (!index.contains(rows[i].pid))
            index.insert(rows[i].pid, i);
    for (ProcessRow &row : rows) {
        if (!row.app || row.kind == ProcessKind::app)
            continue;
        bool underApp = false;
        const ProcessRow *current = &row;
        for (int step = 0; step < 12; ++step) {
            if (!current->parent || *current->parent < 2 || !index.contains(*current->parent))
                break;
            current = &rows[index.value(*current->parent)];
            if (current->kind == ProcessKind::app && current->name == *row.app) {
                underApp = true;
                break;
            }
        }
        if (underApp)
            continue;
        row.app.reset();
        if (!row.path)
            continue;
        const auto outer = outerApp(*row.path, apps);
        if (outer && !row.name.contains(QLatin1String("(from ")) && row.name != outer->name)
            row.name += QStringLiteral(" (from ") + outer->name
                + (outer->isDeveloperTools ? QStringLiteral("'s developer tools") : QString()) + u')';
    }
}

bool ProcessList::isSystemProcess(qint32 pid, quint32 ownUid) const
{
    const auto uid = userID(pid, m_facts);
    if (!uid)
        return false;
    if (*uid != ownUid)
        return true;
    const auto path = processPath(pid, m_table);
    if (!path)
        return false;
    const auto cgroup = m_facts.cgroup(pid);
    if (ProcessAbout::isEssentialOnLinux(*path, cgroup ? QString::fromUtf8(*cgroup) : QString()))
        return true;
    if (!isSystemPath(*path, m_apps.index()))
        return false;
    const auto entry = readEntry(pid);
    const auto group = m_facts.processGroup(pid);
    return !entry || !group || (entry->parentIsServiceManager && *group == pid);
}

LoadProcess ProcessList::loadProcess(qint32 pid, quint64 started, quint32 ownUid,
                                     const platform::DesktopAppIndex &apps, const QDateTime &now) const
{
    const std::optional<ProcessListEntry> entry = readEntry(pid);
    LoadProcess process;
    process.pid = pid;
    process.started = started;
    process.path = processPath(pid, m_table).value_or(QString());
    process.command = process.path.isEmpty() ? (entry ? entry->name : QString())
                                             : CheckupWords::lastPathComponent(process.path);
    if (const auto app = process.path.isEmpty() ? std::nullopt : owningApp(process.path, apps))
        process.name = *app;
    else
        process.name = knownCommandNames().value(process.command, process.command);
    if (const auto app = process.path.isEmpty() ? std::nullopt : apps.owning(process.path))
        process.app = app->entryPath;
    process.isMine = entry && entry->uid == ownUid;
    if (entry) {
        process.parent = entry->parent;
        const auto group = m_facts.processGroup(pid);
        process.isLaunchdJob = entry->parentIsServiceManager && group && *group == pid;
        if (entry->started)
            process.age = std::max(0.0, double(entry->started->msecsTo(now)) / 1000.0);
    }
    return process;
}

std::optional<LeftAlone> ProcessList::leftAlone(qint32 pid, quint64 started, quint32 ownUid,
                                                qint32 orvane) const
{
    LoadReading reading;
    reading.orvane = orvane;
    return LoadPlan::leftAlone(
        loadProcess(pid, started, ownUid, m_apps.index(), QDateTime::currentDateTimeUtc()), reading);
}

std::optional<platform::DesktopApp> ProcessList::owningAppOf(qint32 pid) const
{
    const platform::DesktopAppIndex apps = m_apps.index();
    for (int examined = 0; examined < 12; ++examined) {
        if (const auto path = processPath(pid, m_table)) {
            if (auto app = apps.owning(*path))
                return app;
        }
        const auto stat = m_table.stat(pid);
        if (!stat || stat->parent < 2 || stat->parent == pid)
            return std::nullopt;
        pid = stat->parent;
    }
    return std::nullopt;
}

} // namespace orvane::vitals

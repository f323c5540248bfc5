/*
 * Turns one LoadReading into the processes to ease into the background band and the apps to offer
 * for quitting. The constructor fills quits through quitsIn first, then, when moving is wanted,
 * filters the processes through mayMove, sorts them by load and splits them into moves and
 * already. mayMove rests on leftAlone, while mayQuit applies separate tests to apps. Apart from
 * constant tables built on first use, nothing is remembered between calls.
 */
#include "OrvaneSpec/Health/LoadPlan.h"

#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Health/ProcessAbout.h"

#include <algorithm>
#include <cmath>

namespace orvane {

const QSet<QString> &LoadPlan::systemNames()
{
    // Built once, on the first call, and shared afterwards. Entries must be lower case, because
    // leftAlone lower-cases a process's command and name before looking them up; a capital letter
    // here would never match.
    static const QSet<QString> names = [] {
        QSet<QString> all;
        for (const char *name : { "windowserver",
                                  "dock",
                                  "finder",
                                  "loginwindow",
                                  "systemuiserver",
                                  "controlcenter",
                                  "coreaudiod",
                                  "notificationcenter",
                                  "windowmanager",
                                  "spotlight",
                                  "mds",
                                  "mds_stores",
                                  "mdworker",
                                  "mdworker_shared",
                                  "launchd",
                                  "kernel_task",
                                  "useractivityd",
                                  "usereventagent",
                                  "cfprefsd",
                                  "distnoted",
                                  "trustd",
                                  "secd",
                                  "securityd",
                                  "tccd",
                                  "sharingd",
                                  "bluetoothd",
                                  "airplayuiagent",
                                  "textinputmenuagent",
                                  "universalaccessd",
                                  "talagent",
                                  "dock extra",
                                  "wallpaper",
                                  "wallpaperagent",
                                  "screensaverengine",
                                  "siri",
                                  "assistantd",
                                  "corespotlightd",
                                  "photoanalysisd",
                                  "mediaanalysisd",
                                  "backupd",
                                  "timemachine",
                                  "softwareupdated",
                                  "accessibility",
                                  "voiceover",
                                  "screencapture",
                                  "screencaptureui",
                                  "nsurlsessiond",
                                  "fseventsd",
                                  "powerd",
                                  "coreservicesd",
                                  "lsd",
                                  "pboard",
                                  "iconservicesagent",
                                  "quicklookuiservice",
                                  "imklaunchagent",
                                  "universalcontrol",
                                  "coreautha",
                                  "authd" })
            all.insert(QString::fromLatin1(name));
        // The session's display server, compositor, shell, audio and message bus on Linux.
        for (const QString &name : ProcessAbout::essentialNames())
            all.insert(name.toLower());
        return all;
    }();
    return names;
}

const QStringList &LoadPlan::systemPrefixes()
{
    // Each prefix ends in a slash so that only whole folder names match: "/bin/ls" does,
    // "/binaries/ls" does not.
    static const QStringList prefixes
        = { QStringLiteral("/usr/"), QStringLiteral("/bin/"), QStringLiteral("/sbin/"),
            QStringLiteral("/lib/"), QStringLiteral("/opt/") };
    return prefixes;
}

const QSet<QString> &LoadPlan::systemBundles()
{
    // mayQuit lower-cases an app's identifier before the lookup, so new entries must be lower case
    // too.
    static const QSet<QString> bundles = {
        QStringLiteral("com.apple.finder"),
        QStringLiteral("com.apple.dock"),
        QStringLiteral("com.apple.loginwindow"),
        QStringLiteral("com.apple.systemuiserver"),
        QStringLiteral("com.apple.controlcenter"),
        QStringLiteral("com.apple.windowmanager"),
        QStringLiteral("com.apple.notificationcenterui"),
    };
    return bundles;
}

bool LoadPlan::isSystemPath(const QString &path)
{
    // This test must come first, since "/usr/" in the prefix list would otherwise claim
    // "/usr/local/bin/tool" as well.
    if (path.startsWith(u"/usr/local/"))
        return false;
    return std::any_of(systemPrefixes().cbegin(), systemPrefixes().cend(),
                       [&](const QString &prefix) { return path.startsWith(prefix); });
}

bool LoadPlan::isOwnApp(const QString &name, const QString &command, const QString &path)
{
    // The installed program is "orvane-quon", which the "orvane " test alone would miss.
    auto ownName = [](const QString &text) {
        // The space in "orvane " lets "Orvane Quon" match but keeps an unrelated name such as
        // "orvanesque" out. Names are compared without regard to case, the path tests below with
        // it.
        const QString lower = text.toLower();
        return lower == u"orvane" || lower.startsWith(u"orvane ") || lower == u"orvane-quon";
    };
    return ownName(name) || ownName(command) || path.contains(u"/Orvane.app/")
        || path.endsWith(u"/Orvane.app") || path.contains(u"/Orvane Quon.app/")
        || path.endsWith(u"/Orvane Quon.app") || path.endsWith(u"/orvane-quon");
}

// The tests run in order and the first match gives the reason, so another user's system daemon is
// reported as notYours, not system. Reordering them would leave the same processes alone but
// change the words the user sees.
std::optional<LoadPlan::LeftAlone> LoadPlan::leftAlone(const LoadProcess &process, const LoadReading &reading)
{
    if (process.pid == reading.orvane || isOwnApp(process.name, process.command, process.path))
        return LeftAlone::orvane;
    // Another user's process (a build started with sudo runs as root) may be slowed only by that user
    // or the administrator.
    if (!process.isMine)
        return LeftAlone::notYours;
    // Ids 0 and 1 belong to the kernel and the first process of the system; a LoadProcess whose
    // pid was never filled in is 0 and stops here at the latest.
    if (process.pid < 2)
        return LeftAlone::system;
    // A desktop entry's program is an app the user runs, wherever it is installed. Other programs of
    // the system's folders are left alone unless they are known not to be a service's own job.
    if (!process.app && isSystemPath(process.path) && process.isLaunchdJob != std::optional<bool>(false))
        return LeftAlone::system;
    // Whole names are compared, so a helper with a longer name needs an entry of its own, as "dock
    // extra" has beside "dock". Both fields are tried because the shown name may be the app's and
    // differ from the executable's.
    if (systemNames().contains(process.command.toLower()) || systemNames().contains(process.name.toLower()))
        return LeftAlone::system;
    // The front app's helpers have other process ids, so a process also counts as part of it when
    // it has the same bundle or the same name. With no app in front this rule is skipped.
    if (const std::optional<LoadApp> front = reading.frontApp()) {
        if (process.pid == front->pid || (process.app && *process.app == front->bundle)
            || process.name == front->name)
            return LeftAlone::front;
    }
    return std::nullopt;
}

QString LoadPlan::leftAloneWords(LeftAlone why)
{
    // The switch has no default label, so a compiler can warn when a new reason lacks its words. A
    // value outside the enumeration gets an empty text.
    switch (why) {
    case LeftAlone::orvane:
        return QStringLiteral("is this application itself");
    case LeftAlone::notYours:
        return QStringLiteral(
            "runs as another user, and only that user or the administrator may slow it down");
    case LeftAlone::system:
        return QStringLiteral("is part of the system");
    case LeftAlone::front:
        return QStringLiteral("belongs to the app you are using");
    }
    return {};
}

bool LoadPlan::mayMove(const LoadProcess &process, const LoadReading &reading)
{
    // The negation tests whether a reason is present, not which one, so the first enumerator
    // counts like the others.
    return !leftAlone(process, reading);
}

bool LoadPlan::mayQuit(const LoadApp &app, const LoadReading &reading)
{
    if (app.isFront || app.pid == reading.orvane || app.pid < 2)
        return false;
    // An app without an identifier is not ruled out here; the path and name tests below still
    // apply to it.
    if (app.bundleIdentifier && systemBundles().contains(app.bundleIdentifier->toLower()))
        return false;
    // A LoadApp has no command field, so its name stands in for both.
    if (app.bundle.startsWith(u"/System/Library/") || isOwnApp(app.name, app.name, app.bundle))
        return false;
    // Written as a negated "less than" so that a processor share that is not a number also rules
    // the app out.
    if (app.keepsAwake || !(app.cpuPercent < quitPercent))
        return false;
    // An unknown idle time means no offer. An app holding 600 MiB, unused for 45 minutes and at 3
    // percent, passes; the same app unused for 29 minutes does not.
    return app.memoryBytes >= quitBytes && app.unusedMinutes && *app.unusedMinutes >= idleMinutes;
}

LoadPlan::LoadPlan(const LoadReading &reading, bool moving, Quitting quitting)
    : quits(quitsIn(reading, quitting))
{
    // quits is already filled by the initializer, so a plan made without moving still offers apps,
    // with moves and already left empty.
    if (!moving)
        return;
    QList<LoadProcess> taken;
    // The threshold is inclusive: exactly 20 percent of one core is heavy enough.
    for (const LoadProcess &process : reading.processes)
        if (process.cpuPercent >= movePercent && mayMove(process, reading))
            taken.append(process);
    // Busiest first, so that the cap below drops the lightest processes. Equal shares are ordered
    // by process id, which keeps the plan independent of the order of the reading.
    std::stable_sort(taken.begin(), taken.end(), [](const LoadProcess &a, const LoadProcess &b) {
        if (a.cpuPercent != b.cpuPercent)
            return a.cpuPercent > b.cpuPercent;
        return a.pid < b.pid;
    });
    // Processes already in the background do not use up the cap. Of 16 heavy ones with 3 in the
    // background, already gets 3, moves gets the 12 busiest others, and the last is dropped.
    for (const LoadProcess &process : taken) {
        if (process.isBackground)
            already.append(process);
        else if (moves.size() < maxMoves)
            moves.append(process);
    }
}

QList<LoadApp> LoadPlan::quitsIn(const LoadReading &reading, Quitting quitting)
{
    // Under Quitting::underPressure, normal memory pressure yields no offers; Quitting::asked
    // skips the pressure test but still goes through mayQuit and the cap.
    if (quitting == Quitting::never
        || (quitting == Quitting::underPressure && reading.pressure == VitalsSnapshot::Pressure::normal))
        return {};
    QList<LoadApp> taken;
    for (const LoadApp &app : reading.apps)
        if (mayQuit(app, reading))
            taken.append(app);
    std::stable_sort(taken.begin(), taken.end(), [](const LoadApp &a, const LoadApp &b) {
        if (a.memoryBytes != b.memoryBytes)
            return a.memoryBytes > b.memoryBytes;
        return a.name < b.name;
    });
    // The size test matters because resize would pad a shorter list with default-constructed apps.
    if (taken.size() > maxQuits)
        taken.resize(maxQuits);
    return taken;
}

QList<LoadBalanced::Moved> LoadPlan::groupMoved(const QList<LoadProcess> &moved)
{
    QList<LoadBalanced::Moved> groups;
    for (const LoadProcess &process : moved) {
        auto same = std::find_if(groups.begin(), groups.end(), [&](const LoadBalanced::Moved &group) {
            return group.name == process.name;
        });
        // The first process seen under a name gives the group its app and path; later ones add
        // only to the count and the share. Two named "clang" at 40 and 35 percent become one entry
        // of 2 processes at 75.
        if (same == groups.end()) {
            groups.append({ process.name, 1, process.cpuPercent, process.app, process.path });
        } else {
            ++same->processes;
            same->cpuPercent += process.cpuPercent;
        }
    }
    // Sorting has to wait until the sums are complete, as a group of small processes can overtake
    // a single busy one.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const LoadBalanced::Moved &a, const LoadBalanced::Moved &b) {
                         if (a.cpuPercent != b.cpuPercent)
                             return a.cpuPercent > b.cpuPercent;
                         return a.name < b.name;
                     });
    return groups;
}

QString LoadPlan::minutesText(double minutes)
{
    // Negative, infinite and not-a-number input becomes 0 and reads as "minute". The cap keeps the
    // conversion to qint64 defined for huge values. Fractions are cut off, so 1.9 also gives
    // "minute".
    const qint64 whole = std::isfinite(minutes) && minutes > 0 ? qint64(std::min(minutes, 1e15)) : 0;
    if (whole < 2)
        return QStringLiteral("minute");
    if (whole < 10)
        return QString::number(whole) + QStringLiteral(" minutes");
    // Integer division rounds down to a multiple of five: 47 / 5 * 5 is 45, and 59 gives 55.
    if (whole < 60)
        return QString::number(whole / 5 * 5) + QStringLiteral(" minutes");
    if (whole < 120)
        return QStringLiteral("hour");
    // Whole hours, rounded down: 150 minutes gives "2 hours". The branch above took everything
    // under 120, so the plural is right.
    return QString::number(whole / 60) + QStringLiteral(" hours");
}

size_t qHash(const LoadPlan &v, size_t seed)
{
    // Covers the same fields as the defaulted equality; keep a new field in step here so that
    // plans differing only in it tend to hash apart.
    return hashFields(seed, v.moves, v.already, v.quits);
}

} // namespace orvane

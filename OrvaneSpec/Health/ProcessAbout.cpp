/*
 * Turns the raw name of a process into something a person can read: a description with an optional
 * reason for high load, a friendly name, and a formatted processor share. Both name lookups try an
 * exact table first and fall back to lower-cased prefixes. A separate set lists essential
 * processes, and on Linux the cgroup is consulted as well. The tables are local statics, filled on
 * first use and then only read, so no set-up call is needed.
 */
#include "OrvaneSpec/Health/ProcessAbout.h"

#include "OrvaneCore/Wording.h"

#include <QHash>
#include <QStringList>

#include <cmath>

namespace orvane {

namespace {

using Entry = ProcessAbout::Entry;

// Leaving busy out gives an entry with no reason for high load, as for launchd. An empty string
// would instead give a reason that is present but blank.
Entry e(const char *about, const char *busy = nullptr)
{
    return Entry { QString::fromUtf8(about), busy ? std::optional(QString::fromUtf8(busy)) : std::nullopt };
}

// Keys are whole process names and keep their case: "Dock" is found, "dock" is not. The table
// lives for the rest of the run, so a reference or iterator into it stays valid after the call.
const QHash<QString, Entry> &entries()
{
    // The lambda runs once, on the first call. C++ makes other threads that arrive meanwhile wait,
    // so callers need no lock.
    static const QHash<QString, Entry> table = [] {
        // XProtect and XprotectService each receive a copy of this entry, so an edit here changes
        // both.
        const Entry malware = e("The system's built-in malware check.",
                                "A scan is running, often after an update to its rules.");
        return QHash<QString, Entry> {
            { QStringLiteral("kernel_task"),
              e("The core of the system. It shares the processor and memory among everything else, and talks "
                "to "
                "the "
                "hardware.",
                "The system also shows it as busy to keep the computer cool: it holds the processor back "
                "when the computer "
                "is "
                "hot.") },
            { QStringLiteral("launchd"),
              e("The first process the system starts. It starts and restarts every other one.") },
            { QStringLiteral("WindowServer"),
              e("Draws everything on your screens: every window, the menu bar and the Dock.",
                "Many windows, large or several displays, animation or video, or an app that redraws too "
                "often.") },
            { QStringLiteral("loginwindow"),
              e("Keeps your login session: it opens your apps at login and handles logging out.") },
            { QStringLiteral("mds"),
              e("Search's coordinator: it decides which files to index and answers searches.",
                "Search is indexing, often after an update, a big copy or a new disk.") },
            { QStringLiteral("mds_stores"),
              e("Search's index on disk: it stores what search learned about your files.",
                "Search is indexing, often after an update, a big copy or a new disk.") },
            { QStringLiteral("mdworker_shared"),
              e("Search's shared worker: it reads new and changed files so you can search them.",
                "Many files changed at once, such as a download, a copy or an update.") },
            { QStringLiteral("photoanalysisd"),
              e("Photos' analysis: it finds people, places and things in your photos, on this computer.",
                "New photos to look at, often after an import or an update. It works most while the computer "
                "is "
                "idle "
                "and plugged in.") },
            { QStringLiteral("photolibraryd"),
              e("Looks after your Photos library: photos, albums and edits.",
                "Photos is importing, syncing with iCloud or updating its library.") },
            { QStringLiteral("mediaanalysisd"),
              e("Analyses photos and videos on this computer, for search and Memories.",
                "New photos or videos to look at. It works most while the computer is idle and plugged "
                "in.") },
            { QStringLiteral("bird"),
              e("iCloud Drive's sync: it keeps your files the same on all your devices.",
                "Many files are being uploaded or downloaded.") },
            { QStringLiteral("cloudd"),
              e("iCloud's sync for apps: it keeps their data the same on all your devices.",
                "Apps are syncing much data with iCloud.") },
            { QStringLiteral("nsurlsessiond"),
              e("Downloads and uploads in the background for apps and the system.",
                "A large download or upload is running.") },
            { QStringLiteral("softwareupdated"),
              e("Software updates: it looks for, downloads and prepares updates.",
                "An update is being downloaded or prepared.") },
            { QStringLiteral("backupd"), e("Backups: it makes your backups.", "A backup is running.") },
            { QStringLiteral("corespotlightd"),
              e("Search's index of what is inside apps, such as mails, notes and messages.",
                "Apps are adding much new content to search.") },
            { QStringLiteral("trustd"), e("Checks the certificates of websites and apps.") },
            { QStringLiteral("syspolicyd"),
              e("Gatekeeper: it checks that the apps you open are signed and safe to run.",
                "Many new apps or programs were opened, such as after an install.") },
            { QStringLiteral("XProtect"), malware },
            { QStringLiteral("XprotectService"), malware },
            { QStringLiteral("coreaudiod"),
              e("Plays and records all sound on the computer.",
                "Many apps play sound at once, or an audio device misbehaves.") },
            { QStringLiteral("bluetoothd"),
              e("Connects Bluetooth devices such as keyboards, mice and headphones.") },
            { QStringLiteral("airportd"),
              e("Manages Wi-Fi: it finds networks and keeps the connection.",
                "The computer is looking for networks, or the connection keeps dropping.") },
            { QStringLiteral("mDNSResponder"), e("Finds names on the network and devices nearby.") },
            { QStringLiteral("configd"), e("Keeps the network settings and tells apps when they change.") },
            { QStringLiteral("distnoted"), e("Passes notifications between apps and the system.") },
            { QStringLiteral("cfprefsd"), e("Reads and writes the settings of apps and the system.") },
            { QStringLiteral("UserEventAgent"),
              e("Starts work when something happens on the computer, such as a disk being attached.") },
            { QStringLiteral("Dock"), e("The Dock, Launchpad and Mission Control.") },
            { QStringLiteral("Finder"),
              e("The file manager: your files, folders and the desktop.",
                "Copying many files, working out folder sizes or drawing many previews.") },
            { QStringLiteral("SystemUIServer"), e("Draws the status items of the menu bar.") },
            { QStringLiteral("ControlCenter"), e("Control Center and the system items of the menu bar.") },
            { QStringLiteral("NotificationCenter"), e("Shows notifications and widgets.") },
            { QStringLiteral("Spotlight"), e("The search window.") },
            { QStringLiteral("powerd"), e("Manages power: sleep, waking and the battery.") },
            { QStringLiteral("thermalmonitord"),
              e("Watches the temperature and tells the system when to slow down to cool the computer.") },
            { QStringLiteral("logd"),
              e("Keeps the logs of the system.",
                "An app or part of the system is writing very many log messages.") },
            { QStringLiteral("opendirectoryd"), e("Looks up user accounts and groups.") },
            { QStringLiteral("securityd"), e("Keeps the passwords and keys of your keychain safe.") },
            { QStringLiteral("fseventsd"),
              e("Notes which files change, for search, backups and apps that watch folders.",
                "Many files are changing at once.") },
            { QStringLiteral("diskarbitrationd"), e("Attaches and detaches disks.") },
            { QStringLiteral("apfsd"), e("Looks after the format of the computer's disks.") },
            { QStringLiteral("suggestd"),
              e("Finds suggestions, such as contacts and events, in your mail and messages.",
                "It is going through much new mail or many messages.") },
            { QStringLiteral("assistantd"), e("Siri.") },
            { QStringLiteral("knowledge-agent"),
              e("Learns from how you use the computer, for suggestions.") },
            { QStringLiteral("duetexpertd"),
              e("Predicts which apps and contacts you are likely to want next.") },
            { QStringLiteral("routined"), e("Learns the places you visit often, for suggestions.") },
            { QStringLiteral("AMPDevicesAgent"),
              e("Syncs and backs up the iPhones and iPads connected to the computer.",
                "A device is syncing or being backed up.") },
            { QStringLiteral("Safari"),
              e("A web browser.",
                "Many open tabs, or a page that keeps running video, animation or scripts.") },
            { QStringLiteral("ReportCrash"),
              e("Writes a report when an app crashes.", "An app keeps crashing.") },
            { QStringLiteral("spindump"),
              e("Records what an app was doing when it stopped answering.",
                "An app stopped answering, or a report is being written.") },
            { QStringLiteral("sysmond"), e("Gathers the figures that the system monitor shows.") },
            { QStringLiteral("coreduetd"), e("Decides when background work may run, to save power.") },
            { QStringLiteral("dasd"),
              e("Schedules background work for when the computer is idle or plugged in.") },
            { QStringLiteral("symptomsd"),
              e("Watches the health of the network, to help with connection problems.") },
            { QStringLiteral("Activity Monitor"), e("Shows what the computer is running and what it uses.") },
        };
    }();
    return table;
}

struct PrefixEntry {
    // Must be lower case, since entry() compares it with a lower-cased name; "com.apple.WebKit"
    // written here would never match.
    const char *prefix;
    Entry entry;
};

// Searched from the top, and the first hit wins. If one prefix begins with another, the longer has
// to stand first, or the shorter would take its names. The two here do not overlap.
const QList<PrefixEntry> &prefixEntries()
{
    static const QList<PrefixEntry> table = {
        { "com.apple.webkit",
          e("A web page or web view's own process, kept apart from the app so one page cannot crash the "
            "rest.",
            "A busy page: video, animation or a script that keeps running.") },
        { "mdworker",
          e("Search's worker: it reads new and changed files so you can search them.",
            "Many files changed at once, such as a download, a copy or an update.") },
    };
    return table;
}

// Friendly names are kept apart from entries(), so a process can have one without the other:
// "node" has a name here but no entry, while "Safari" has an entry but no name here. A process
// that needs both has to be added to both tables.
const QHash<QString, QString> &knownNames()
{
    static const QHash<QString, QString> table = [] {
        // Grouped by friendly name because several processes can share one, such as mds and
        // Spotlight under "Search index". Lookups go the other way, so the loops below turn the
        // list round.
        const QList<std::pair<const char *, QStringList>> groups = {
            { "Search index", { "mds", "mds_stores", "mdsync", "corespotlightd", "Spotlight" } },
            { "Window drawing", { "WindowServer" } },
            { "System core", { "kernel_task" } },
            { "System launcher", { "launchd" } },
            { "Login session", { "loginwindow" } },
            { "Photos analysis", { "photoanalysisd" } },
            { "Photo and video analysis", { "mediaanalysisd" } },
            { "Photos library", { "photolibraryd" } },
            { "Software updates", { "softwareupdated" } },
            { "Backups", { "backupd" } },
            { "Sound", { "coreaudiod" } },
            { "Bluetooth", { "bluetoothd" } },
            { "iCloud", { "cloudd" } },
            { "iCloud Drive", { "bird", "fileproviderd" } },
            { "Security checks", { "syspolicyd", "trustd" } },
            { "Malware protection", { "XProtect", "XprotectService" } },
            { "Node.js", { "node" } },
            { "Bun", { "bun" } },
            { "Deno", { "deno" } },
            { "Ruby", { "ruby" } },
            { "Java", { "java" } },
            { "Docker", { "docker", "com.docker.backend" } },
            { "Ollama", { "ollama" } },
            { "Claude Code", { "claude" } },
            { "Codex", { "codex" } },
            { "File change watcher", { "fseventsd" } },
            { "System notifications", { "distnoted" } },
            { "Settings storage", { "cfprefsd" } },
            { "System events", { "UserEventAgent" } },
            { "Power management", { "powerd" } },
            { "The agent's model", { "intelligenceplatformd", "intelligencetasksd" } },
            { "Downloads", { "nsurlsessiond" } },
            { "Crash reports", { "ReportCrash" } },
        };
        QHash<QString, QString> names;
        // Makes one key per process: "Security checks" yields two, syspolicyd and trustd. A
        // process listed in two groups would keep the later group's name, as insert replaces the
        // value.
        for (const auto &[friendly, processes] : groups)
            for (const QString &process : processes)
                names.insert(process, QString::fromUtf8(friendly));
        return names;
    }();
    return table;
}

} // namespace

// Tries the exact name first, so a specific entry beats a general one: "mdworker_shared" gets its
// own text, plain "mdworker" the prefix's. Only the prefix test ignores case, which lets
// "com.apple.WebKit.WebContent" match. An unknown or empty name gives nothing. The result is a
// copy, so changing it leaves the table as it was.
std::optional<ProcessAbout::Entry> ProcessAbout::entry(const QString &name)
{
    const auto found = entries().constFind(name);
    if (found != entries().constEnd())
        return *found;
    const QString lower = name.toLower();
    for (const PrefixEntry &prefixed : prefixEntries())
        if (lower.startsWith(QLatin1String(prefixed.prefix)))
            return prefixed.entry;
    return std::nullopt;
}

// Counts the exact names only; the entries reached by prefix are left out.
qsizetype ProcessAbout::entryCount()
{
    return entries().size();
}

// One set holds the names of both systems, spelled with their exact case. It is independent of the
// descriptions: "systemd" is here without an entry, and "Safari" has an entry but is not here.
const QSet<QString> &ProcessAbout::essentialNames()
{
    static const QSet<QString> names = {
        // What macOS needs to keep running.
        QStringLiteral("kernel_task"),
        QStringLiteral("launchd"),
        QStringLiteral("WindowServer"),
        QStringLiteral("loginwindow"),
        QStringLiteral("logd"),
        QStringLiteral("configd"),
        QStringLiteral("opendirectoryd"),
        QStringLiteral("securityd"),
        QStringLiteral("powerd"),
        QStringLiteral("coreaudiod"),
        QStringLiteral("fseventsd"),
        QStringLiteral("diskarbitrationd"),
        QStringLiteral("apfsd"),
        QStringLiteral("UserEventAgent"),
        QStringLiteral("distnoted"),
        QStringLiteral("cfprefsd"),
        QStringLiteral("mds"),
        QStringLiteral("mds_stores"),
        QStringLiteral("Dock"),
        QStringLiteral("SystemUIServer"),
        QStringLiteral("ControlCenter"),
        QStringLiteral("Finder"),
        QStringLiteral("thermalmonitord"),
        QStringLiteral("trustd"),
        QStringLiteral("syspolicyd"),
        QStringLiteral("airportd"),
        QStringLiteral("bluetoothd"),
        QStringLiteral("mDNSResponder"),
        QStringLiteral("NotificationCenter"),
        // The Linux session: the service manager, display servers, compositors and shells, session
        // managers, sound, and the message buses everything talks through.
        QStringLiteral("systemd"),
        QStringLiteral("Xorg"),
        QStringLiteral("X"),
        QStringLiteral("Xwayland"),
        QStringLiteral("gnome-shell"),
        QStringLiteral("gnome-session-binary"),
        QStringLiteral("mutter"),
        QStringLiteral("kwin_wayland"),
        QStringLiteral("kwin_x11"),
        QStringLiteral("plasmashell"),
        QStringLiteral("ksmserver"),
        QStringLiteral("xfwm4"),
        QStringLiteral("xfce4-session"),
        QStringLiteral("lxqt-session"),
        QStringLiteral("lxsession"),
        QStringLiteral("cinnamon"),
        QStringLiteral("cinnamon-session"),
        QStringLiteral("mate-session"),
        QStringLiteral("marco"),
        QStringLiteral("sway"),
        QStringLiteral("weston"),
        QStringLiteral("Hyprland"),
        QStringLiteral("labwc"),
        QStringLiteral("wayfire"),
        QStringLiteral("openbox"),
        QStringLiteral("pipewire"),
        QStringLiteral("pipewire-pulse"),
        QStringLiteral("wireplumber"),
        QStringLiteral("pulseaudio"),
        QStringLiteral("dbus-daemon"),
        QStringLiteral("dbus-broker"),
        QStringLiteral("dbus-broker-launch"),
    };
    return names;
}

// Expects the target of a process's exe link: "/usr/bin/sway (deleted)" gives "sway". A text
// without a slash comes back whole, because lastIndexOf gives -1 and the cut starts at 0. One that
// is empty or ends in a slash gives an empty name.
QString ProcessAbout::executableName(const QString &exeTarget)
{
    QString path = exeTarget;
    // Linux adds this ending to the link once the file on disk is gone, as when an upgrade
    // replaces a program that is still running. Left on, it would make the name miss the essential
    // set.
    const QLatin1String deleted(" (deleted)");
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// One line whose path has a matching part is enough. In "0::/user.slice/session.slice/a.service"
// the colons are at 1 and 2, so the path starts at 3 and its parts include "session.slice". Lines
// with fewer than two colons are passed over, and empty text gives false.
bool ProcessAbout::isSessionService(const QString &cgroupText)
{
    // Each line is "hierarchy:controllers:path"; the path itself may hold colons.
    for (const QString &line : cgroupText.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype first = line.indexOf(u':');
        const qsizetype second = first < 0 ? -1 : line.indexOf(u':', first + 1);
        if (second < 0)
            continue;
        const QStringList parts = line.mid(second + 1).split(u'/', Qt::SkipEmptyParts);
        // Compares whole path parts, so "app-session.slice" does not pass for "session.slice", as
        // it would in a plain text search.
        if (parts.contains(QLatin1String("session.slice")) || parts.contains(QLatin1String("init.scope")))
            return true;
    }
    return false;
}

// Either sign is enough: a listed name, or a place in the session's cgroup, which covers services
// the set does not name. An empty exeTarget leaves the cgroup to decide alone; with both texts
// empty the answer is false.
bool ProcessAbout::isEssentialOnLinux(const QString &exeTarget, const QString &cgroupText)
{
    const QString name = executableName(exeTarget);
    return (!name.isEmpty() && isEssential(name)) || isSessionService(cgroupText);
}

// The table is matched with its case, the prefixes without: "Python3.12" becomes "Python", but
// "Node" is not "node" and gives nothing. These prefixes are separate from prefixEntries(), so one
// added there gains no friendly name until it is added here too.
std::optional<QString> knownProcessName(const QString &name)
{
    const auto found = knownNames().constFind(name);
    if (found != knownNames().constEnd())
        return *found;
    const QString lower = name.toLower();
    if (lower.startsWith(QLatin1String("mdworker")))
        return QStringLiteral("Search index");
    if (lower.startsWith(QLatin1String("com.apple.webkit")))
        return QStringLiteral("Web page");
    if (lower.startsWith(QLatin1String("python")))
        return QStringLiteral("Python");
    return std::nullopt;
}

// Keeps the raw name after the friendly one, so that processes sharing a friendly name can still
// be told apart: "mds" gives "Search index · mds" and "Spotlight" gives "Search index ·
// Spotlight".
QString processDisplayName(const QString &name)
{
    // Comes before the lookup because the prefix tests could still hit: "python3 (from Tool)"
    // would otherwise become "Python · python3 (from Tool)".
    if (name.contains(QLatin1String(" (from ")))
        return name;
    const std::optional<QString> known = knownProcessName(name);
    // A process called "Python" has the friendly name "Python"; without this test it would show as
    // "Python · Python".
    if (known && *known != name)
        return *known + QStringLiteral(" \u00B7 ") + name;
    return name;
}

// Turns a share of one core into a share of the whole computer: 250 on 8 cores is 31.25 and shows
// as "31%". The limit of 10 applies after the division, so 72 on 8 cores counts as 9 and goes
// through fixedText.
QString formatProcessorPercent(double percentOfOneCore, qint64 cores)
{
    // NaN needs its own test, since comparing it with 0 is false and it would pass through.
    double x = std::isnan(percentOfOneCore) || percentOfOneCore < 0 ? 0 : percentOfOneCore;
    // With one core, or a count of zero or less, the figure stays undivided, which also rules out
    // dividing by zero.
    if (cores >= 2)
        x /= double(cores);
    if (x < 10)
        return fixedText(x, 1) + u'%';
    // Halves away from zero; figures beyond any real reading (infinity) keep their plain form.
    const double whole = std::round(x);
    // Keeps the cast within qint64, which ends near 9.22e18; casting a larger double or infinity
    // is undefined.
    if (whole < 9.0e18)
        return QString::number(qint64(whole)) + u'%';
    return QString::number(whole, 'f', 0) + u'%';
}

} // namespace orvane

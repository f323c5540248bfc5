// Fixed knowledge that turns program names ("mds_stores", "WindowServer") into words: what a
// well-known process is and why it may get busy, a friendly name and the name shown in lists, the
// processes macOS and Linux cannot do without, and the one way every page writes processor use.
// Pure functions over tables built once, on first use.
#pragma once

#include <QSet>
#include <QString>

#include <optional>

namespace orvane {

struct ProcessAbout {
    struct Entry {
        QString about; // what the process is
        std::optional<QString> busy; // why it may get busy
        bool operator==(const Entry &) const = default;
    };

    // The entry of a process name: an exact (case-sensitive) key of the table, else by the start of
    // the lower-cased name ("com.apple.webkit", then "mdworker"), else nothing.
    static std::optional<Entry> entry(const QString &name);
    static qsizetype entryCount();

    // The processes never quit, by exact name: the 29 that macOS needs, and on Linux the session's
    // display server, compositor, shell, audio and D-Bus daemons and the user's service manager.
    static const QSet<QString> &essentialNames();
    static bool isEssential(const QString &name) { return essentialNames().contains(name); }

    // Linux: the name to match against essentialNames, from the target of /proc/PID/exe with a
    // trailing " (deleted)" removed (comm is cut to 15 characters, so it is not used).
    static QString executableName(const QString &exeTarget);
    // Linux: whether /proc/PID/cgroup (its whole text) places the process in the user's session
    // services ("session.slice") or in a service manager's own "init.scope".
    static bool isSessionService(const QString &cgroupText);
    // Linux: essential by executable name or by cgroup.
    static bool isEssentialOnLinux(const QString &exeTarget, const QString &cgroupText);
};

// The friendly name of a process: an exact key of the table, else by the start of the lower-cased
// name ("mdworker" Spotlight, "com.apple.webkit" Web page, "python" Python), else nothing.
std::optional<QString> knownProcessName(const QString &name);

// The name lists show: "Spotlight · mds_stores" when a friendly name differs from the name; the
// name unchanged when it already says where it comes from (" (from ") or has no friendly name.
QString processDisplayName(const QString &name);

// A processor figure in percent of one core, as a percent of the whole processor (divided by the
// cores when there are 2 or more): "5.0%" below 10, "11%" from there, whatever the locale.
QString formatProcessorPercent(double percentOfOneCore, qint64 cores);

} // namespace orvane

// A snapshot of what runs, for deciding whether a storage item may be freed: the app identifiers, the
// names of running processes and of the scripts interpreters run, and every path another process runs
// from, works in or holds open. Read from /proc: "exe", "cmdline", "cwd" and the links of "fd".
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::platform {
class DesktopAppIndex;
}

namespace orvane::storage {

class RunningApps {
public:
    RunningApps() = default;
    RunningApps(QSet<QString> bundleIDs, QSet<QString> processNames, QStringList openPaths,
                bool seesOpenFiles);

    // A fresh snapshot of the process table under `procRoot`; the empty snapshot when it cannot be listed.
    static RunningApps read(const QString &procRoot = QStringLiteral("/proc"));

    bool hasApp(const QString &bundleID) const;
    bool hasProcess(const QString &name) const;
    bool isInUse(const QString &absolutePath) const;

    // An app installed on this computer, as a cache's name can tell it: its shown name and the file name
    // of its program (empty for an app no process runs as itself, as Flatpak's).
    struct InstalledApp {
        QString name;
        QString program;
        bool operator==(const InstalledApp &) const = default;
    };
    // Takes the desktop's installed apps, each known by its desktop-entry id and by its program's file
    // name (letter case aside), as a bundle identifier tells a Mac app.
    void setInstalledApps(const platform::DesktopAppIndex &index);
    // The installed app that `name` names, if any; and whether its program runs.
    std::optional<InstalledApp> installedApp(const QString &name) const;
    // The installed app a cache folder of that name belongs to: the app its name names, else the one
    // app of its family installed, whose desktop-entry id or program name is the name and a "-" with
    // more after it and whose shown name begins with the name as a word (".cache/mozilla/firefox" is
    // Debian's "firefox-esr", shown as "Firefox ESR"). A family with two apps installed tells neither.
    std::optional<InstalledApp> installedOwner(const QString &name) const;
    bool runs(const InstalledApp &app) const { return !app.program.isEmpty() && hasProcess(app.program); }

    const QSet<QString> &bundleIDs() const { return m_bundleIDs; }
    const QSet<QString> &processNames() const { return m_processNames; }
    const QStringList &openPaths() const { return m_openPaths; }
    bool seesOpenFiles() const { return m_seesOpenFiles; }

    bool operator==(const RunningApps &other) const
    {
        return m_bundleIDs == other.m_bundleIDs && m_processNames == other.m_processNames
            && m_folded == other.m_folded && m_seesOpenFiles == other.m_seesOpenFiles;
    }

    // The name of the script an interpreter runs, from its arguments (the interpreter itself first);
    // only the first 8 arguments count.
    static std::optional<QString> scriptName(const QStringList &arguments);
    static bool isInterpreter(const QString &fileName);

private:
    QSet<QString> m_bundleIDs;
    QSet<QString> m_processNames;
    QStringList m_openPaths;
    bool m_seesOpenFiles = false;
    QStringList m_folded; // openPaths lower-cased and sorted, for bisection
    QHash<QString, InstalledApp> m_installed; // by lower-cased desktop-entry id and program name
};

} // namespace orvane::storage

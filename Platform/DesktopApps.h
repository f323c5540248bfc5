// Stands in for LaunchServices and NSRunningApplication's bundle facts: which programs are apps, with
// their names and where they are installed. A macOS app is a bundle folder; a Linux app is a desktop entry
// (a ".desktop" file, as every Linux desktop reads them) in an "applications" folder of $XDG_DATA_HOME and
// $XDG_DATA_DIRS, Flatpak's exports among them, plus AppImages in ~/Applications. A running process is
// that app when it runs the program the entry starts or one beside it in the app's own folder (a wrapper
// script's real program); a Flatpak app runs in its sandbox and is matched to no process. The entry's
// file stands where macOS has the bundle's path, and its desktop file id where macOS has the bundle
// identifier.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::platform {

struct BaseFolders;

struct DesktopApp {
    QString id; // the desktop file id, such as "org.gnome.TextEditor"
    QString name; // the entry's Name
    QString entryPath; // the desktop entry's file (an AppImage's own file)
    // The program it starts, symbolic links resolved; empty for an app started only through its entry
    // (Flatpak's, whose program is the sandbox's launcher, not the app's).
    QString executable;
    // The app's own folder, where its helpers live (/usr/lib/firefox-esr); empty when the program lies
    // in a folder that many programs share (/usr/bin).
    QString folder;

    bool operator==(const DesktopApp &) const = default;
};

// What a desktop entry says about the app it starts.
struct DesktopEntry {
    QString name; // for the session's language (see DesktopSession)
    QString program; // the first word of Exec, as written (a name to look up in PATH, or a path)
    // Exported by Flatpak (an X-Flatpak key, or Exec runs "flatpak"): `program` is the sandbox's
    // launcher, which starts the app and is not it.
    bool isFlatpak = false;
    QString icon; // Icon as written: a name of the icon theme (`themeIconFile`) or a file's path
    // Run in a terminal (Terminal=true): a launcher shows it, but it is a tool with no windows of its
    // own, which no running app is matched to.
    bool inTerminal = false;
    bool operator==(const DesktopEntry &) const = default;
};

// What of the session decides how a launcher shows an entry: the language of its messages and the
// desktops it runs.
struct DesktopSession {
    // A POSIX locale name, "lang_COUNTRY.ENCODING@MODIFIER" with every part but lang optional.
    QString messagesLocale;
    QStringList desktops; // as XDG_CURRENT_DESKTOP names them, "GNOME", "XFCE", …
    // The process's: LC_ALL, else LC_MESSAGES, else LANG; XDG_CURRENT_DESKTOP split at its colons.
    static DesktopSession current();
};

// The keys a localised value is looked up under, best first, as freedesktop.org's desktop entry
// rules order them for the locale: "Name[lang_COUNTRY@MODIFIER]", "Name[lang_COUNTRY]",
// "Name[lang@MODIFIER]", "Name[lang]", then "Name" itself. The encoding is passed over; "C" and "POSIX" have
// only the key itself.
QStringList localisedKeys(const QString &key, const QString &messagesLocale);

// The keys of the group `group` of a file in the desktop entry form ("[group]" lines, then "key=value"
// lines; an internet shortcut's "[InternetShortcut]" too) with their values as written (the first of a
// repeated key wins); none when the text has no such group.
std::optional<QHash<QString, QString>> keyFileGroup(QByteArrayView text, const QString &group);
// Every group of such a file by its name, each with its keys as keyFileGroup gives them.
QHash<QString, QHash<QString, QString>> keyFileGroups(QByteArrayView text);
// The same for a desktop file's "[Desktop Entry]" group.
std::optional<QHash<QString, QString>> desktopEntryKeys(QByteArrayView text);
// A string value with its escapes (\s, \n, \t, \r, \\) undone.
QString unescapeDesktopValue(const QString &raw);
// Exec's words: blanks separate them, double quotes group them, and inside quotes a backslash makes
// the next character plain.
QStringList execWords(const QString &exec);

// The entry of a desktop file's text when it starts an app that a launcher shows in `session`: of type
// Application, with a Name and an Exec; neither Hidden nor NoDisplay; shown in one of the session's desktops
// where OnlyShowIn names some and in none that NotShowIn names; and, where TryExec names a program, that
// program is there (a path that is an executable file, else a name found in PATH). Exec's quoting is
// undone and a leading "env VAR=value …" is passed over.
std::optional<DesktopEntry> parseDesktopEntry(QByteArrayView text,
                                              const DesktopSession &session = DesktopSession::current());

// The file that draws an entry's Icon, as `IconThemes::file` finds it in the process's kept themes
// (`IconThemes::shared`): the disk is read only for themes not read yet.
QString themeIconFile(const QString &icon, const QString &theme, const QStringList &iconFolders = {});
// The folders icon themes are looked up in, in that order.
QStringList iconThemeFolders();
// The themes an icon is looked up in, in freedesktop.org's order: `theme`, each theme it inherits in turn
// (from the first index of each in `iconFolders`), last "hicolor".
QStringList themeChain(const QString &theme, const QStringList &iconFolders);
// `iconFolders` less each folder where an index of one of those themes is there but is no regular file
// that can be read (a FIFO, a device, a folder): a reader of the theme that opens it blocking, as Qt's icon
// loader does, would wait there for good. Folders of the resource system (":/…") are kept as they are.
QStringList iconFoldersWithReadableIndexes(const QStringList &iconFolders, const QString &theme);

// The folder of a program's path that counts as its app's own, or empty (see DesktopApp::folder).
QString ownFolderOf(const QString &executable);

// A process as the matching of running apps reads it.
struct AppProcess {
    qint32 pid = 0;
    qint32 parent = 0;
    quint64 startTicks = 0; // the earlier of two processes started first
    QString executable; // its program, as the kernel gives it
};

// An app that runs, with its processes.
struct RunningDesktopApp {
    DesktopApp app;
    qint32 pid = 0; // the app's own process
    QList<qint32> processes; // every process that runs a program of the app, its own among them

    bool operator==(const RunningDesktopApp &) const = default;
};

// The installed apps, looked up by program. Flatpak's apps, which no process runs as such, are not
// among them.
class DesktopAppIndex {
public:
    DesktopAppIndex() = default;
    // When two apps start the same program, the first one counts.
    explicit DesktopAppIndex(QList<DesktopApp> apps);

    const QList<DesktopApp> &apps() const { return m_apps; }
    // The app whose program is exactly `path`.
    std::optional<DesktopApp> withExecutable(const QString &path) const;
    // The app whose program is `path` or whose own folder holds it: the rule by which a process runs
    // an app, also when the entry starts a wrapper script that starts the real program beside it
    // (LibreOffice's soffice starts soffice.bin).
    std::optional<DesktopApp> owning(const QString &path) const;
    // The app of which a process that runs `program` is the own process, its parent running
    // `parentProgram` (none when it cannot be read): the app that owns the program and not the parent's.
    std::optional<DesktopApp> runningAs(const QString &program,
                                        const std::optional<QString> &parentProgram) const;
    // The apps that run among `processes`, in the order of their own processes. A process runs a
    // program of the app that owns it; the app's own process is one whose parent runs no program of
    // the same app, the earliest of several; the others are its helpers.
    QList<RunningDesktopApp> running(const QList<AppProcess> &processes) const;
    bool isAppExecutable(const QString &path) const { return withExecutable(path).has_value(); }

    bool operator==(const DesktopAppIndex &) const = default;

private:
    QList<DesktopApp> m_apps;
};

class DesktopAppsSource {
public:
    virtual ~DesktopAppsSource() = default;
    virtual DesktopAppIndex index() const = 0;
};

// Reads the desktop entries of the XDG data folders and the AppImages of ~/Applications, and again only
// when one of their folders changed: the folders are watched (inotify), and a call after a change reads
// them once, however many changes came. Where a folder cannot be watched (no inotify, the watch limit
// reached), they are read again at most every 30 seconds instead. A program named without a path is
// looked up in PATH.
class XdgDesktopApps final : public DesktopAppsSource {
public:
    using Clock = std::function<QDateTime()>;
    XdgDesktopApps();
    // The folders holding "applications" folders, most important first, and the AppImage folder;
    // `watch` false reads them as where no folder can be watched; `now` is the clock of the timed reads.
    XdgDesktopApps(QStringList dataFolders, QString appImageFolder, bool watch = true, Clock now = {});
    ~XdgDesktopApps() override;

    DesktopAppIndex index() const override;
    // How many times the folders were read.
    quint64 reads() const;
    // The user's folders holding "applications" folders: $XDG_DATA_HOME, then $XDG_DATA_DIRS, then
    // Flatpak's exports (the user's, then the system's) where $XDG_DATA_DIRS lacks them, as in a
    // session not started through the login shell's profile that adds them.
    static QStringList dataFolders();
    // The same below the base folders `base`.
    static QStringList dataFolders(const BaseFolders &base);
    // Every app of the given folders as they are now, in their order, also two that start one program
    // and Flatpak's.
    static QList<DesktopApp> entries(const QStringList &dataFolders, const QString &appImageFolder);
    // The index of the given folders as they are now.
    static DesktopAppIndex scan(const QStringList &dataFolders, const QString &appImageFolder);

private:
    struct Cache;
    QStringList m_dataFolders;
    QString m_appImageFolder;
    bool m_watch = true;
    Clock m_now;
    std::unique_ptr<Cache> m_cache;
};

class ProcessTableReader;

// The apps that run among the user's own processes (DesktopAppIndex::running).
QList<RunningDesktopApp> runningApps(const DesktopAppIndex &apps, const ProcessTableReader &table);

// The installed apps of this machine, one index shared by the process.
const DesktopAppsSource &installedApps();

} // namespace orvane::platform

/*
 * Finds the installed desktop applications and tells which of them are running. Desktop entries
 * and AppImages are read into a list, which DesktopAppIndex reduces to one app per executable and
 * then matches against processes by program path or folder. XdgDesktopApps keeps the last index
 * behind a mutex, together with the inotify watches that tell when it is out of date; watches are
 * set before the folders are read. The same key-file parser also serves icon themes, whose
 * inheritance chains are worked out here.
 */
#include "Platform/DesktopApps.h"

#include "OrvaneCore/FileDescriptor.h"
#include "OrvaneCore/FileReading.h"
#include "OrvaneCore/Mutex.h"
#include "OrvaneCore/NameParts.h"
#include "Platform/BaseFolders.h"
#include "Platform/IconThemes.h"
#include "Platform/Installers.h"
#include "Platform/Paths.h"
#include "Platform/ProcessTable.h"
#include "Platform/UserFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <sys/inotify.h>
#include <unistd.h>

namespace orvane::platform {

namespace {

// Only the lower-case word counts: "True", "1" and a missing key (an empty value) are all false.
bool isTrue(const QString &value)
{
    return value.trimmed() == QLatin1String("true");
}

// Text without a slash comes back whole, because lastIndexOf gives -1 and the cut then starts at
// 0: both "env" and "/usr/bin/env" give "env".
QString lastComponent(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// The groups of a desktop file or an icon theme's index by name, each with its keys and their values as
// written; the first of a repeated key wins.
QHash<QString, QHash<QString, QString>> keyGroups(QByteArrayView text)
{
    QHash<QString, QHash<QString, QString>> groups;
    // Points into `groups`, whose values may move when a group is added; that does no harm because
    // the pointer is set anew at every header.
    QHash<QString, QString> *group = nullptr;
    for (const QByteArray &rawLine : text.toByteArray().split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // A header without its closing bracket leaves no current group, so the keys after it
            // are dropped instead of landing in the group before. A repeated header goes on
            // filling the same group.
            group = line.endsWith(u']') ? &groups[line.mid(1, line.size() - 2)] : nullptr;
            continue;
        }
        // The first equals sign divides the line, so "Exec=env A=b" has the value "env A=b". A
        // line without one, or with nothing before it, is skipped.
        const qsizetype equals = line.indexOf(u'=');
        if (!group || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        if (!group->contains(key))
            group->insert(key, line.mid(equals + 1).trimmed());
    }
    return groups;
}

// A list value's items ("GNOME;XFCE;").
QStringList listValue(const QString &raw)
{
    return unescapeDesktopValue(raw).split(u';', Qt::SkipEmptyParts);
}

// Takes the most specific translation that has text. An empty "Name[de_AT]" falls through to
// "Name[de]" and then to "Name"; the result is empty when none has text.
QString localisedValue(const QHash<QString, QString> &keys, const QString &key, const QString &locale)
{
    for (const QString &candidate : localisedKeys(key, locale))
        if (const auto found = keys.constFind(candidate); found != keys.cend() && !found->isEmpty())
            return unescapeDesktopValue(*found);
    return {};
}

// An absent OnlyShowIn sets no limit, and NotShowIn wins over it. With no current desktop known,
// an entry with OnlyShowIn is hidden while NotShowIn has no effect.
bool isShownIn(const QHash<QString, QString> &keys, const QStringList &desktops)
{
    const auto names = [&keys](const char *key) { return listValue(keys.value(QLatin1String(key))); };
    const QStringList only = names("OnlyShowIn");
    const QStringList never = names("NotShowIn");
    const auto anyOf = [&desktops](const QStringList &list) {
        return std::any_of(desktops.begin(), desktops.end(),
                           [&list](const QString &desktop) { return list.contains(desktop); });
    };
    return (only.isEmpty() || anyOf(only)) && !anyOf(never);
}

// A bare name is searched for in PATH and an absolute path is taken as it is; either must lead to
// an executable regular file.
bool programIsThere(const QString &program)
{
    const QString path = program.startsWith(u'/') ? program : QStandardPaths::findExecutable(program);
    const QFileInfo file(path);
    return !path.isEmpty() && file.isFile() && file.isExecutable();
}

QString indexPath(const QString &folder, const QString &theme)
{
    return folder + u'/' + theme + QStringLiteral("/index.theme");
}

// A theme's index in one of the icon folders (1 MiB at most); none when the folder has none, or what is
// there is no regular file (a FIFO would hold the thread that looks an icon up).
std::optional<QByteArray> themeIndex(const QString &folder, const QString &theme)
{
    Expected<QByteArray, FileReadFailure> bytes
        = readWholeFile(indexPath(folder, theme), { .sizeLimit = 1 << 20 });
    if (!bytes)
        return std::nullopt;
    return std::move(bytes).value();
}

} // namespace

// Undoes the backslash escapes of a key file's value: "a\sb" becomes "a b". An unknown escape
// loses its backslash and keeps its character, and a backslash at the very end stays.
QString unescapeDesktopValue(const QString &raw)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c != u'\\' || i + 1 == raw.size()) {
            out.append(c);
            continue;
        }
        // Stepping past the escaped character here keeps the second backslash of a pair from
        // starting another escape: two backslashes and an "s" give one backslash and an "s", not a
        // space.
        const QChar next = raw[++i];
        switch (next.unicode()) {
        case 's':
            out.append(u' ');
            break;
        case 'n':
            out.append(u'\n');
            break;
        case 't':
            out.append(u'\t');
            break;
        case 'r':
            out.append(u'\r');
            break;
        default:
            out.append(next);
        }
    }
    return out;
}

// Splits a command line at spaces and tabs outside double quotes. The text "/opt/My App/run" in
// quotes followed by --new gives two words, the first with its space. A quote that is not closed
// runs to the end of the text and its word is still returned.
QStringList execWords(const QString &exec)
{
    QStringList words;
    QString word;
    // Kept apart from `word` being empty, so that a quoted empty argument still counts as a word
    // while a run of spaces adds none.
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            // A backslash escapes the next character only inside quotes; outside them it is an
            // ordinary character.
            if (c == u'\\' && i + 1 < exec.size())
                word.append(exec[++i]);
            else if (c == u'"')
                quoted = false;
            else
                word.append(c);
        } else if (c == u'"') {
            quoted = true;
            inWord = true;
        } else if (c == u' ' || c == u'\t') {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else {
            word.append(c);
            inWord = true;
        }
    }
    if (inWord)
        words.append(word);
    return words;
}

QHash<QString, QHash<QString, QString>> keyFileGroups(QByteArrayView text)
{
    return keyGroups(text);
}

// A group whose header is there but which has no keys gives an empty hash; none means the header
// itself was not found.
std::optional<QHash<QString, QString>> keyFileGroup(QByteArrayView text, const QString &group)
{
    const auto groups = keyGroups(text);
    const auto found = groups.constFind(group);
    if (found == groups.cend())
        return std::nullopt;
    return *found;
}

std::optional<QHash<QString, QString>> desktopEntryKeys(QByteArrayView text)
{
    return keyFileGroup(text, QStringLiteral("Desktop Entry"));
}

DesktopSession DesktopSession::current()
{
    QString locale;
    // The first variable with text wins, in the order POSIX gives them; one that is set but empty
    // counts as unset.
    for (const char *variable : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        locale = qEnvironmentVariable(variable);
        if (!locale.isEmpty())
            break;
    }
    return { locale, qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts) };
}

// Lists the keys to try, most specific first. For "Name" and "de_AT.UTF-8@euro" they are
// Name[de_AT@euro], Name[de_AT], Name[de@euro], Name[de] and Name.
QStringList localisedKeys(const QString &key, const QString &messagesLocale)
{
    // lang_COUNTRY.ENCODING@MODIFIER
    QString rest = messagesLocale;
    QString modifier;
    // The modifier is taken off before the encoding, because it stands behind it: cutting at the
    // dot first would lose "@euro" too.
    if (const qsizetype at = rest.indexOf(u'@'); at >= 0) {
        modifier = rest.mid(at + 1);
        rest.truncate(at);
    }
    if (const qsizetype dot = rest.indexOf(u'.'); dot >= 0)
        rest.truncate(dot);
    QString country;
    if (const qsizetype underscore = rest.indexOf(u'_'); underscore >= 0) {
        country = rest.mid(underscore + 1);
        rest.truncate(underscore);
    }
    const QString &lang = rest;
    // "C.UTF-8" has already been cut to "C" at this point, so it also asks for the plain key
    // alone.
    if (lang.isEmpty() || lang == u"C" || lang == u"POSIX")
        return { key };
    QStringList keys;
    const auto add = [&](const QString &locale) { keys.append(key + u'[' + locale + u']'); };
    if (!country.isEmpty() && !modifier.isEmpty())
        add(lang + u'_' + country + u'@' + modifier);
    if (!country.isEmpty())
        add(lang + u'_' + country);
    if (!modifier.isEmpty())
        add(lang + u'@' + modifier);
    add(lang);
    keys.append(key);
    return keys;
}

// Gives an entry only for an application that is to be shown in this session and has both a name
// and a program; any other text gives none.
std::optional<DesktopEntry> parseDesktopEntry(QByteArrayView text, const DesktopSession &session)
{
    const auto found = desktopEntryKeys(text);
    if (!found)
        return std::nullopt;
    const QHash<QString, QString> &keys = *found;
    if (keys.value(QStringLiteral("Type")) != QLatin1String("Application") || isTrue(keys.value("Hidden"))
        || isTrue(keys.value("NoDisplay")) || !isShownIn(keys, session.desktops))
        return std::nullopt;
    // An empty or absent TryExec asks for nothing; one that names a program that is not installed
    // rules the entry out.
    if (const QString tryExec = unescapeDesktopValue(keys.value(QStringLiteral("TryExec")));
        !tryExec.isEmpty() && !programIsThere(tryExec))
        return std::nullopt;
    const QString name = localisedValue(keys, QStringLiteral("Name"), session.messagesLocale);
    // Two layers are undone in order: the key file's own escapes first, then the quoting of the
    // command line.
    QStringList words = execWords(unescapeDesktopValue(keys.value(QStringLiteral("Exec"))));
    // Looks past env to the program it starts: "env LANG=C /usr/bin/viewer %U" leaves
    // "/usr/bin/viewer" in front. Only that first word is kept, so codes such as %U need no
    // handling.
    if (!words.isEmpty() && lastComponent(words.front()) == QLatin1String("env")) {
        words.removeFirst();
        while (!words.isEmpty() && (words.front().contains(u'=') || words.front().startsWith(u'-')))
            words.removeFirst();
    }
    if (name.isEmpty() || words.isEmpty())
        return std::nullopt;
    const bool flatpak
        = keys.contains("X-Flatpak") || lastComponent(words.front()) == QLatin1String("flatpak");
    return DesktopEntry { name, words.front(), flatpak,
                          unescapeDesktopValue(keys.value(QStringLiteral("Icon"))),
                          isTrue(keys.value("Terminal")) };
}

// The order matters when the list goes to themeChain, which reads a theme's parents from the first
// folder that has its index.
QStringList iconThemeFolders()
{
    QStringList folders { userHome() + QStringLiteral("/.icons") };
    for (const QString &data : XdgDesktopApps::dataFolders())
        folders.append(data + QStringLiteral("/icons"));
    folders.append(QStringLiteral("/usr/share/pixmaps"));
    return folders;
}

// Walks the inherited themes depth first. If A inherits B and C, and B inherits D, the result is
// A, B, D, C, hicolor.
QStringList themeChain(const QString &theme, const QStringList &iconFolders)
{
    QStringList themes;
    QStringList pending { theme };
    // Themes that inherit one another are stopped by the check for names already taken; the limit
    // of 32 bounds the files read for a very long chain.
    while (!pending.isEmpty() && themes.size() < 32) {
        const QString next = pending.takeFirst();
        // The name becomes part of a path, so one with a slash is refused. hicolor is passed over
        // wherever it is inherited, because it is added once at the end as the last resort.
        if (next.isEmpty() || next.contains(u'/') || themes.contains(next) || next == u"hicolor")
            continue;
        themes.append(next);
        QStringList parents;
        for (const QString &folder : iconFolders) {
            if (const auto index = themeIndex(folder, next)) {
                parents = keyGroups(*index)
                              .value(QStringLiteral("Icon Theme"))
                              .value(QStringLiteral("Inherits"))
                              .split(u',', Qt::SkipEmptyParts);
                // The first index found decides, even when it names no parents; later folders are
                // not asked.
                break;
            }
        }
        // Parents go in front of what is waiting, which makes the walk depth first.
        pending = parents + pending;
    }
    themes.append(QStringLiteral("hicolor"));
    return themes;
}

// Drops a folder when the index of the theme, or of any theme it inherits from, is there but
// cannot be opened. A folder that merely lacks the index is kept, since most themes live in just
// one of the folders.
QStringList iconFoldersWithReadableIndexes(const QStringList &iconFolders, const QString &theme)
{
    const QStringList themes = themeChain(theme, iconFolders);
    QStringList kept;
    for (const QString &folder : iconFolders) {
        // The resource system's folders hold only what the application was built with.
        const bool unreadable = !folder.startsWith(u':')
            && std::any_of(themes.cbegin(), themes.cend(), [&folder](const QString &each) {
                   const auto index = openFileToRead(indexPath(folder, each));
                   return !index && index.error().kind != FileReadFailure::Kind::missing;
               });
        if (!unreadable)
            kept.append(folder);
    }
    return kept;
}

QString themeIconFile(const QString &icon, const QString &theme, const QStringList &iconFolders)
{
    return IconThemes::shared().file(icon, theme, iconFolders);
}

// Gives the folder whose programs may all be counted as the app's own, or an empty text.
// "/usr/lib/viewer/viewer" gives "/usr/lib/viewer", while "/usr/bin/viewer" gives nothing.
QString ownFolderOf(const QString &executable)
{
    const qsizetype slash = executable.lastIndexOf(u'/');
    if (slash <= 0)
        return {};
    const QString folder = executable.left(slash);
    // Folders that many programs share are nobody's own: /usr/bin, /usr/lib, ~/Applications, …
    static const QSet<QString> sharedNames = { "bin",   "sbin",         "games", "libexec", "lib", "lib32",
                                               "lib64", "Applications", "share", "opt",     "usr", "local" };
    const QString name = lastComponent(folder);
    // Fewer than three slashes means a folder too near the root: "/opt/viewer" has two and is
    // refused, "/opt/vendor/viewer" has three. The ending covers library folders such as
    // "/usr/lib/x86_64-linux-gnu", which are deep enough but shared.
    if (folder.count(u'/') < 3 || sharedNames.contains(name) || name.endsWith(QLatin1String("-linux-gnu")))
        return {};
    return folder;
}

// Keeps the first app for an executable and leaves out apps without one, so the order of the list
// decides which entry stands for a program that several entries start.
DesktopAppIndex::DesktopAppIndex(QList<DesktopApp> apps)
{
    QSet<QString> seen;
    for (DesktopApp &app : apps)
        if (!app.executable.isEmpty() && !seen.contains(app.executable)) {
            seen.insert(app.executable);
            m_apps.append(std::move(app));
        }
}

std::optional<DesktopApp> DesktopAppIndex::withExecutable(const QString &path) const
{
    for (const DesktopApp &app : m_apps)
        if (app.executable == path)
            return app;
    return std::nullopt;
}

std::optional<DesktopApp> DesktopAppIndex::owning(const QString &path) const
{
    // An exact match is looked for among all apps before any folder is tried, so a program with an
    // entry of its own is not claimed by another app whose folder it lies in.
    if (auto app = withExecutable(path))
        return app;
    for (const DesktopApp &app : m_apps)
        if (isInside(path, app.folder))
            return app;
    return std::nullopt;
}

// A program whose parent belongs to the same app is a helper and gives none, so just the process
// started from outside stands for the app. Without a known parent the app itself is returned.
std::optional<DesktopApp> DesktopAppIndex::runningAs(const QString &program,
                                                     const std::optional<QString> &parentProgram) const
{
    auto app = owning(program);
    if (app && parentProgram) {
        const auto parents = owning(*parentProgram);
        if (parents && parents->entryPath == app->entryPath)
            return std::nullopt;
    }
    return app;
}

// Gives one item per running app, with its main process and all the processes that belong to it.
// If 100 runs the app and 101 is a helper it started from the app's folder, the item has pid 100
// and the processes 100 and 101.
QList<RunningDesktopApp> DesktopAppIndex::running(const QList<AppProcess> &processes) const
{
    // The maps hold pointers into `processes`, which stays unchanged for the whole call.
    QHash<qint32, const AppProcess *> byPid;
    for (const AppProcess &process : processes)
        byPid.insert(process.pid, &process);
    QHash<QString, const AppProcess *> own; // by entry, the earliest
    QHash<QString, DesktopApp> ownApps;
    for (const AppProcess &process : processes) {
        // The parent is null when it is not in the list. A process recorded as its own parent is
        // treated as having none, or it would count as its own helper and hide the app.
        const auto parent = byPid.value(process.parent);
        const auto app
            = runningAs(process.executable,
                        parent && parent != &process ? std::optional(parent->executable) : std::nullopt);
        if (!app)
            continue;
        const auto held = own.constFind(app->entryPath);
        // Of several processes started from outside, the earliest stands for the app; on equal
        // ticks the one listed first stays.
        if (held == own.cend() || process.startTicks < (*held)->startTicks) {
            own.insert(app->entryPath, &process);
            ownApps.insert(app->entryPath, *app);
        }
    }
    QList<RunningDesktopApp> apps;
    QHash<QString, qsizetype> at;
    // Turned round so that the next loop can go through the processes in their order; the result
    // then follows the list and not the hash.
    QHash<const AppProcess *, QString> entryOfOwn;
    for (auto it = own.cbegin(); it != own.cend(); ++it)
        entryOfOwn.insert(it.value(), it.key());
    for (const AppProcess &process : processes)
        if (const auto entry = entryOfOwn.constFind(&process); entry != entryOfOwn.cend()) {
            at.insert(*entry, apps.size());
            apps.append(RunningDesktopApp { ownApps.value(*entry), process.pid, {} });
        }
    // Runs after all the main processes are placed, because a helper may be listed before its
    // parent. The main process is added to its own list here too.
    for (const AppProcess &process : processes)
        if (const auto app = owning(process.executable))
            if (const auto index = at.constFind(app->entryPath); index != at.cend())
                apps[*index].processes.append(process.pid);
    return apps;
}

namespace {

// The watches over the folders an index was read from. A folder of the tree counts with every change in
// it; a folder above one that is not there yet (or above a tree's top, which may be replaced) counts only
// with the names on the way down to it.
struct FolderWatches {
    FileDescriptor inotify;
    // Watch numbers for which any event counts as a change.
    QSet<int> trees;
    // By watch number, the names whose events count. A number may also be in `trees`, since
    // inotify gives one number per folder.
    QHash<int, QSet<QString>> above;
    bool complete = false; // every folder is watched, so nothing needs a timed read

    // The watch's number, or -1; a folder watched twice keeps one watch with both kinds of events.
    int add(const QString &folder, uint32_t events) const
    {
        // Without IN_MASK_ADD a second call for the same folder would replace the events asked for
        // by the first. IN_ONLYDIR makes the call fail if something other than a folder is there.
        return ::inotify_add_watch(inotify.get(), QFile::encodeName(folder).constData(),
                                   events | IN_MASK_ADD | IN_ONLYDIR);
    }
};

// IN_CLOSE_WRITE catches a file edited in place and IN_ATTRIB a change of permissions, neither of
// which alters a name.
constexpr uint32_t treeEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE
    | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
constexpr uint32_t aboveEvents
    = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

// Both "/a" and text without a slash give "/", so climbing by this ends at the root.
QString parentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// Watches `top` (and, with `deep`, every folder inside it) and the folder above it for its name; where
// `top` is not there, the nearest folder above it that is, for the name on the way down. Added before the
// folders are read, so that a change while they are read is not missed.
bool watchTop(FolderWatches &watches, const QString &top, bool deep)
{
    QString folder = QDir::cleanPath(top);
    QString name;
    if (QFileInfo(folder).isDir()) {
        const int wd = watches.add(folder, treeEvents);
        if (wd < 0)
            return false;
        watches.trees.insert(wd);
        if (deep) {
            QDirIterator inside(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (inside.hasNext()) {
                const int each = watches.add(inside.next(), treeEvents);
                // A failure, such as the user's limit on watches being reached, leaves the set
                // incomplete, and index() then reads by time as well.
                if (each < 0)
                    return false;
                watches.trees.insert(each);
            }
        }
    }
    // Runs at least once, so the folder above is watched even when `top` exists. For
    // "/home/u/.local/share/applications" with no ".local" there, it climbs to "/home/u" and waits
    // for the name ".local"; once that appears, the next index() sets watches further down.
    do {
        name = lastComponent(folder);
        folder = parentOf(folder);
    } while (folder != u"/" && !QFileInfo(folder).isDir());
    const int wd = watches.add(folder, aboveEvents);
    if (wd < 0)
        return false;
    watches.above[wd].insert(name);
    return true;
}

FolderWatches watchFolders(const QStringList &dataFolders, const QString &appImageFolder)
{
    FolderWatches watches { FileDescriptor(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), {}, {}, false };
    // Without inotify the set stays incomplete, which leaves index() with its timed reads.
    if (!watches.inotify)
        return watches;
    // watchTop stands to the left of && below, so a failure for one folder does not stop the
    // others from being watched.
    bool all = true;
    for (const QString &data : dataFolders)
        all = watchTop(watches, data + QStringLiteral("/applications"), true) && all;
    if (!appImageFolder.isEmpty())
        all = watchTop(watches, appImageFolder, false) && all;
    watches.complete = all;
    return watches;
}

// Takes every change waiting on the watches; whether one of them may change what the folders hold.
bool takeChanges(const FolderWatches &watches)
{
    if (!watches.inotify)
        return false;
    bool changed = false;
    // The kernel writes whole events one after another, so the buffer needs their alignment and
    // room for several.
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = ::read(watches.inotify.get(), buffer, sizeof buffer);
        // The descriptor does not block, and EAGAIN is the normal end: the queue is empty. Other
        // errors except EINTR count as a change, which leads to a new read.
        if (got <= 0)
            return changed || (got < 0 && errno != EAGAIN && errno != EINTR);
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            // Events differ in length: `len` is the room taken by the name after the fixed part,
            // and is 0 when the event concerns the watched folder itself.
            at += ssize_t(sizeof(inotify_event) + event->len);
            const auto above = watches.above.constFind(event->wd);
            // A lost queue, a watched folder gone or moved, a change in the tree, a name on the way down.
            if (event->mask & (IN_Q_OVERFLOW | IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)
                || watches.trees.contains(event->wd)
                || (above != watches.above.cend() && event->len > 0
                    && above->contains(QFile::decodeName(event->name))))
                changed = true;
        }
    }
}

} // namespace

struct XdgDesktopApps::Cache {
    struct Held {
        DesktopAppIndex index;
        // Not valid until the first read, which is what makes the first index() read.
        QDateTime readAt;
        FolderWatches watches;
        quint64 reads = 0;
    };
    // The index, its time and its watches share one lock because they are replaced together.
    Mutex<Held> held;
};

XdgDesktopApps::XdgDesktopApps()
    : m_dataFolders(dataFolders())
    , m_appImageFolder(appImageFolder(userHome()))
    , m_cache(std::make_unique<Cache>())
{
}

QStringList XdgDesktopApps::dataFolders()
{
    return dataFolders(BaseFolders::read(userHome()));
}

// The order is one of precedence, as entries() lets an earlier folder hide the same id in a later
// one. The Flatpak folders come last, and are left out when the base folders already name them.
QStringList XdgDesktopApps::dataFolders(const BaseFolders &base)
{
    QStringList folders = QStringList { base.dataHome } + base.dataDirs;
    const QStringList exports { QDir::cleanPath(base.dataHome + QStringLiteral("/flatpak/exports/share")),
                                QStringLiteral("/var/lib/flatpak/exports/share") };
    for (const QString &folder : exports)
        if (!folders.contains(folder))
            folders.append(folder);
    return folders;
}

XdgDesktopApps::XdgDesktopApps(QStringList dataFolders, QString appImageFolder, bool watch, Clock now)
    : m_dataFolders(std::move(dataFolders))
    , m_appImageFolder(std::move(appImageFolder))
    , m_watch(watch)
    , m_now(std::move(now))
    , m_cache(std::make_unique<Cache>())
{
}

// Defined here because Cache is a complete type only in this source file.
XdgDesktopApps::~XdgDesktopApps() = default;

DesktopAppIndex XdgDesktopApps::index() const
{
    // Read under the lock: a second caller waits for the read under way instead of reading too.
    return m_cache->held.withLock([this](Cache::Held &held) {
        const QDateTime now = m_now ? m_now() : QDateTime::currentDateTimeUtc();
        // The waiting events are taken on every call, even before the first read, when there are
        // no watches and the unset time alone asks for one.
        const bool changed = takeChanges(held.watches) || !held.readAt.isValid();
        // Applies only while some folder is unwatched: an index read at 12:00:00 is still returned
        // at 12:00:29 and read anew at 12:00:30. A clock set back also makes it due, or the wait
        // could last until the old time came round again.
        const bool due = !held.watches.complete && (held.readAt.secsTo(now) >= 30 || now < held.readAt);
        if (!changed && !due)
            return held.index;
        // A fresh set of watches, started before the read, drops whatever the old one still held.
        held.watches = m_watch ? watchFolders(m_dataFolders, m_appImageFolder) : FolderWatches {};
        // Must come after the watches are set: a change during the scan then waits in the new
        // queue and causes another read at the next call.
        held.index = scan(m_dataFolders, m_appImageFolder);
        held.readAt = now;
        ++held.reads;
        return held.index;
    });
}

quint64 XdgDesktopApps::reads() const
{
    return m_cache->held.withLock([](const Cache::Held &held) { return held.reads; });
}

DesktopAppIndex XdgDesktopApps::scan(const QStringList &dataFolders, const QString &appImageFolder)
{
    return DesktopAppIndex(entries(dataFolders, appImageFolder));
}

// Lists desktop entries first, by folder precedence, and AppImages after them, so an entry wins
// over an image with the same executable once the index is built.
QList<DesktopApp> XdgDesktopApps::entries(const QStringList &dataFolders, const QString &appImageFolder)
{
    QList<DesktopApp> apps;
    QSet<QString> ids; // an id found in an earlier folder hides the same id further down
    for (const QString &data : dataFolders) {
        const QString folder = data + QStringLiteral("/applications");
        QDirIterator files(folder, { QStringLiteral("*.desktop") }, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            // The id is the path below the folder with slashes as dashes: "tools/viewer.desktop"
            // becomes "tools-viewer".
            QString id = file.mid(folder.size() + 1);
            id.chop(int(sizeof(".desktop") - 1));
            id.replace(u'/', u'-');
            if (ids.contains(id))
                continue;
            // Recorded before the file is read, so a user's own copy marked Hidden, or one that
            // cannot be read, still hides the system's entry of that id.
            ids.insert(id);
            // Listed as a file, but another program may have put a FIFO there since.
            const Expected<QByteArray, FileReadFailure> text = readFileStart(file, 256 * 1024);
            if (!text)
                continue;
            // A terminal program is a tool, not an app with windows of its own.
            const auto entry = parseDesktopEntry(*text);
            if (!entry || entry->inTerminal)
                continue;
            if (entry->isFlatpak) {
                // Has no executable, as its command starts the Flatpak launcher and not the app.
                // It stays in this list, but DesktopAppIndex leaves it out.
                apps.append(DesktopApp { id, entry->name, file, {}, {} });
                continue;
            }
            const QString program = entry->program.startsWith(u'/')
                ? entry->program
                : QStandardPaths::findExecutable(entry->program);
            // Links are resolved, so entries that reach one program by different links compare
            // equal, and the own folder is that of the real file. A path that leads nowhere gives
            // an empty text and is skipped.
            const QString executable = program.isEmpty() ? QString() : QFileInfo(program).canonicalFilePath();
            if (executable.isEmpty())
                continue;
            apps.append(DesktopApp { id, entry->name, file, executable, ownFolderOf(executable) });
        }
    }
    // Looks at the top level alone, which matches the watch set on this folder without its
    // subfolders.
    QDirIterator images(appImageFolder, { QStringLiteral("*.AppImage"), QStringLiteral("*.appimage") },
                        QDir::Files);
    while (images.hasNext()) {
        const QFileInfo image(images.next());
        const QString path = image.canonicalFilePath();
        // A broken link has no canonical path and is skipped. The app gets no folder of its own,
        // because other images lie beside it.
        if (!path.isEmpty())
            apps.append(DesktopApp {
                withoutExtension(image.fileName()), withoutExtension(image.fileName()), path, path, {} });
    }
    return apps;
}

// Returns nothing when the process table cannot be read. Otherwise the user's own processes are
// narrowed to those that belong to an app before they are grouped.
QList<RunningDesktopApp> runningApps(const DesktopAppIndex &apps, const ProcessTableReader &table)
{
    const auto processes = table.allProcesses();
    if (!processes)
        return {};
    QList<AppProcess> mine; // only those that run an app's program, whose parents are read
    for (const ProcessEntry &process : *processes) {
        if (process.effectiveUid != table.ownUid())
            continue;
        const auto path = table.executablePath(process.pid);
        // The stat is read only after the path has matched an app, which spares a read for most
        // processes. One that ends between the two reads has no stat and is left out.
        const auto stat = path && apps.owning(*path) ? table.stat(process.pid) : std::nullopt;
        if (stat)
            mine.append({ process.pid, stat->parent, stat->startTicks, *path });
    }
    return apps.running(mine);
}

const DesktopAppsSource &installedApps()
{
    // Made at the first call and shared by all callers, so they also share one cached index and
    // one set of watches.
    static const XdgDesktopApps apps;
    return apps;
}

} // namespace orvane::platform

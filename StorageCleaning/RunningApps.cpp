/*
 * Reads the process table into a snapshot and answers from it whether an app or process runs and
 * whether a path is in use. read() gathers names, bundle identifiers and open paths process by
 * process and hands them to the constructor, which keeps a lower-cased, sorted copy of the paths
 * for isInUse(). The snapshot does not refresh itself, so its answers age. Installed apps come
 * separately: installedApp() and installedOwner() find nothing until setInstalledApps() has filled
 * their table.
 */
#include "StorageCleaning/RunningApps.h"

#include "OrvaneCore/FileReading.h"
#include "Platform/DesktopApps.h"
#include "Platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <climits>
#include <unistd.h>

namespace orvane::storage {
namespace {

std::optional<QString> readLink(const QByteArray &path)
{
    char buffer[PATH_MAX + 1];
    // readlink writes no terminating NUL, so the returned length bounds the text. A process that
    // has ended or may not be inspected makes it fail, which gives none.
    const ssize_t length = ::readlink(path.constData(), buffer, PATH_MAX);
    if (length <= 0)
        return std::nullopt;
    QString text = QString::fromUtf8(buffer, length);
    // Linux adds this 10-character mark to the target of a file unlinked while in use; left on, it
    // would keep a program replaced during an update from being known by its name.
    if (text.endsWith(QLatin1String(" (deleted)")))
        text.chop(10);
    return text;
}

QString lastComponent(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The identifier of an app bundle: CFBundleIdentifier of its Info.plist (either form), where one is found.
std::optional<QString> bundleIdentifier(const QString &bundlePath)
{
    // Only a regular file, opened without waiting: a FIFO put in a bundle never holds the reader.
    const Expected<QByteArray, FileReadFailure> text
        = readFileStart(bundlePath + QStringLiteral("/Contents/Info.plist"), 1 << 20);
    if (!text)
        return std::nullopt;
    const std::optional<platform::PlistValue> info = platform::readPropertyList(*text);
    if (!info)
        return std::nullopt;
    return info->stringAt(QStringLiteral("CFBundleIdentifier"));
}

} // namespace

RunningApps::RunningApps(QSet<QString> bundleIDs, QSet<QString> processNames, QStringList openPaths,
                         bool seesOpenFiles)
    : m_bundleIDs(std::move(bundleIDs))
    , m_processNames(std::move(processNames))
    , m_openPaths(std::move(openPaths))
    , m_seesOpenFiles(seesOpenFiles)
{
    for (const QString &path : m_openPaths)
        m_folded << path.toLower();
    std::sort(m_folded.begin(), m_folded.end());
}

bool RunningApps::isInterpreter(const QString &fileName)
{
    static const QSet<QString> names { "sh",  "bash", "zsh",    "dash", "ksh",  "fish",
                                       "env", "node", "nodejs", "bun",  "perl", "php" };
    // The prefixes admit versioned names such as "python3.11" and "ruby3.2", which the fixed set
    // could not list.
    const QString lower = fileName.toLower();
    return names.contains(lower) || lower.startsWith(QLatin1String("python"))
        || lower.startsWith(QLatin1String("ruby"));
}

std::optional<QString> RunningApps::scriptName(const QStringList &arguments)
{
    static const QSet<QString> extensions { "js", "cjs", "mjs", "rb", "py", "sh", "pl", "php" };
    const auto displayName = [](const QString &argument) {
        QString name = lastComponent(argument);
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0 && extensions.contains(name.mid(dot + 1).toLower()))
            name.truncate(dot);
        return name;
    };
    // The limit counts the interpreter itself, so at most seven arguments after it are looked at.
    const QStringList considered = arguments.mid(0, 8);
    for (qsizetype i = 1; i < considered.size(); ++i) {
        const QString &argument = considered[i];
        // The module's name follows "-m": "python3 -m http.server" gives "http.server", since
        // "server" is not a known script extension.
        if (argument == QLatin1String("-m")) {
            if (i + 1 < considered.size())
                return displayName(considered[i + 1]);
            return std::nullopt;
        }
        // Options and assignments are passed over, and so are further interpreters: "env A=1
        // python3 /opt/run.py" gives "run".
        if (argument.startsWith(QLatin1Char('-')) || argument.contains(QLatin1Char('=')))
            continue;
        if (isInterpreter(lastComponent(argument)))
            continue;
        return displayName(argument);
    }
    return std::nullopt;
}

RunningApps RunningApps::read(const QString &procRoot)
{
    const QDir proc(procRoot);
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QStringList pids;
    for (const QString &entry : entries) {
        bool number = false;
        if (entry.toInt(&number) > 0 && number)
            pids << entry;
    }
    // No numbered entry means the process table could not be listed; the empty snapshot also
    // reports seesOpenFiles() as false.
    if (pids.isEmpty())
        return RunningApps();

    // This process counts by name and bundle, but its own program, working folder and descriptors
    // are left out, so it never makes an item look in use by itself.
    const QString self = QString::number(::getpid());
    QSet<QString> bundleIDs, processNames, openPaths;
    // Remembers failed lookups as well, so a bundle's property list is read once per snapshot
    // however many processes run from it.
    QHash<QString, std::optional<QString>> bundles;
    qint64 listed = 0;
    for (const QString &pid : pids) {
        const QByteArray base = QFile::encodeName(procRoot + QLatin1Char('/') + pid + QLatin1Char('/'));
        const bool own = pid == self;
        if (const auto executable = readLink(base + "exe")) {
            const QString fileName = lastComponent(*executable);
            processNames << fileName;
            if (!own)
                openPaths << *executable;
            if (isInterpreter(fileName)) {
                QFile cmdline(QFile::decodeName(base + "cmdline"));
                if (cmdline.open(QIODevice::ReadOnly)) {
                    QByteArray bytes = cmdline.read(1 << 16);
                    // Each argument ends in NUL, so splitting without this would add an empty one
                    // at the end.
                    if (bytes.endsWith('\0'))
                        bytes.chop(1);
                    QStringList arguments;
                    for (const QByteArray &argument : bytes.split('\0'))
                        arguments << QString::fromUtf8(argument);
                    if (const auto script = scriptName(arguments))
                        processNames << *script;
                }
            }
            // The first ".app/" is the outermost bundle, so a helper at
            // "/x/Foo.app/Contents/Bar.app/h" counts as "/x/Foo.app".
            const qsizetype app = executable->indexOf(QLatin1String(".app/"));
            if (app >= 0) {
                const QString bundle = executable->left(app) + QStringLiteral(".app");
                if (!bundles.contains(bundle))
                    bundles.insert(bundle, bundleIdentifier(bundle));
                if (const auto &id = bundles.value(bundle))
                    bundleIDs << *id;
            }
        }
        if (own)
            continue;
        // The size test leaves out "/", where many background services work and which says nothing
        // about a particular item.
        if (const auto cwd = readLink(base + "cwd"); cwd && cwd->size() >= 2)
            openPaths << *cwd;
        const QDir fds(QFile::decodeName(base + "fd"));
        if (!fds.isReadable())
            continue;
        const QStringList descriptors = fds.entryList(QDir::System | QDir::NoDotAndDotDot | QDir::Files);
        const QByteArray fdBase = base + "fd/";
        bool listedAny = false;
        for (const QString &descriptor : descriptors) {
            const auto target = readLink(fdBase + descriptor.toLatin1());
            listedAny = true;
            // Pipes and sockets have targets such as "pipe:[123]"; only those starting with "/"
            // are paths.
            if (target && target->startsWith(QLatin1Char('/')))
                openPaths << *target;
        }
        // The access test counts a process whose descriptor folder is readable but empty. A single
        // counted process is enough for seesOpenFiles() to be true, so that does not mean every
        // process could be inspected.
        if (listedAny || ::access(fdBase.constData(), R_OK | X_OK) == 0)
            ++listed;
    }
    return RunningApps(bundleIDs, processNames, QStringList(openPaths.begin(), openPaths.end()), listed > 0);
}

bool RunningApps::hasApp(const QString &bundleID) const
{
    const QString asked = bundleID.toLower();
    for (const QString &running : m_bundleIDs) {
        const QString id = running.toLower();
        // Related identifiers count in both directions, but only at a dot: "com.x.edit" matches
        // "com.x.edit.helper" and not "com.x.editor".
        if (id == asked || id.startsWith(asked + QLatin1Char('.')) || asked.startsWith(id + QLatin1Char('.')))
            return true;
    }
    return false;
}

bool RunningApps::hasProcess(const QString &name) const
{
    return std::any_of(m_processNames.begin(), m_processNames.end(), [&](const QString &running) {
        return running.compare(name, Qt::CaseInsensitive) == 0;
    });
}

bool RunningApps::isInUse(const QString &absolutePath) const
{
    // Compares text only, so the path should be free of symbolic links, as the targets in /proc
    // are. False means little when seesOpenFiles() is false.
    const QString p = absolutePath.toLower();
    const QString q = p.endsWith(QLatin1Char('/')) ? p : p + QLatin1Char('/');
    for (auto it = std::lower_bound(m_folded.begin(), m_folded.end(), p); it != m_folded.end(); ++it) {
        // Entries sharing a prefix lie together in the sorted list, so the first without it ends
        // the search.
        if (!it->startsWith(p))
            return false;
        // For "/a/b", the entry "/a/b-old" sorts before "/a/b/x" because "-" precedes "/"; such a
        // neighbour must be stepped over, not taken as a match or as the end.
        if (*it == p || it->startsWith(q))
            return true;
    }
    return false;
}

void RunningApps::setInstalledApps(const platform::DesktopAppIndex &index)
{
    m_installed.clear();
    for (const platform::DesktopApp &app : index.apps()) {
        // An app without an executable gets an empty program name: it is then found by its id
        // alone, and runs() is false for it.
        const InstalledApp installed { app.name, QFileInfo(app.executable).fileName() };
        // The first of two apps of one name counts.
        for (const QString &name : { app.id, installed.program })
            if (!name.isEmpty() && !m_installed.contains(name.toLower()))
                m_installed.insert(name.toLower(), installed);
    }
}

std::optional<RunningApps::InstalledApp> RunningApps::installedApp(const QString &name) const
{
    const auto found = m_installed.constFind(name.toLower());
    if (found == m_installed.cend())
        return std::nullopt;
    return *found;
}

std::optional<RunningApps::InstalledApp> RunningApps::installedOwner(const QString &name) const
{
    const QString lower = name.toLower();
    if (const auto found = m_installed.constFind(lower); found != m_installed.cend())
        return *found;
    // An empty name would make the family just "-" and fit any shown name starting with a symbol.
    if (lower.isEmpty())
        return std::nullopt;
    const QString family = lower + QLatin1Char('-');
    // The app's shown name begins with the family's word too ("Firefox ESR"): a program that only
    // happens to begin so is no member.
    const auto namedSo = [&name](const QString &shown) {
        // For "firefox" and "Firefox ESR" the character at index 7 is a space, so the word ends
        // there; "Firefoxy" fails.
        return shown.startsWith(name, Qt::CaseInsensitive)
            && (shown.size() == name.size() || !shown.at(name.size()).isLetterOrNumber());
    };
    std::optional<InstalledApp> only;
    for (auto it = m_installed.cbegin(); it != m_installed.cend(); ++it) {
        if (!it.key().startsWith(family) || !namedSo(it.value().name))
            continue;
        // One app may appear under both its id and its program name, so only a differing app makes
        // the family ambiguous. This also keeps the answer independent of the hash's order.
        if (only && *only != it.value())
            return std::nullopt;
        only = it.value();
    }
    return only;
}

} // namespace orvane::storage

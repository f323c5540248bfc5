/*
 * Decides whether a folder may serve as a sandbox by comparing it with each given home and then
 * looking at where its own top-level entries lead. refusal() drives the checks and returns at the
 * first one that fails. holds() and isInside() compare paths first and then device and inode, so a
 * folder reached under a second name is still recognised.
 */
#include "OrvaneQuonLive/Sandbox/Sandboxes.h"

#include "Platform/Paths.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace orvane::live {

namespace {

// lstat describes a link itself, not its target; refusal() depends on this to spot links. Any
// failure, such as a missing item, gives none.
std::optional<struct stat> facts(const QString &path)
{
    struct stat status { };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status;
}

// An inode number is unique only within its device, so both must match.
bool sameItem(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Where a symbolic link at the top of the sandbox leads: the real path of its target, also when the
// target does not exist yet (a dangling link is judged by where it would lead once it does).
QString linkDestination(const QString &link, const QString &folder)
{
    if (const std::optional<QString> real = platform::realPath(link))
        return *real;
    // Reached when the link has no real path, as when it dangles. A relative target is read from
    // the folder that holds the link.
    const QString target = QFile::symLinkTarget(link);
    if (target.isEmpty())
        return link;
    return platform::resolvedPath(QDir::isAbsolutePath(target) ? target : platform::joinPath(folder, target));
}

QString sentence(const QString &shown, const QString &reason)
{
    return shown + QStringLiteral(" is not a sandbox: ") + reason
        + QStringLiteral(". A sandbox is a folder of its own that stands in for the home folder.");
}

} // namespace

const QStringList &Sandboxes::standardFolders()
{
    static const QStringList names { QStringLiteral("Desktop"), QStringLiteral("Documents"),
                                     QStringLiteral("Downloads") };
    return names;
}

const QStringList &Sandboxes::libraryFolders()
{
    static const QStringList names { QStringLiteral("Library"), QStringLiteral(".config"),
                                     QStringLiteral(".local"), QStringLiteral(".cache") };
    return names;
}

bool Sandboxes::holds(const QString &folder, const QString &item)
{
    if (platform::isInside(item, folder))
        return true;
    const QString base = platform::lexicalPath(folder);
    const std::optional<struct stat> itemFacts = facts(item);
    if (!itemFacts)
        return false;
    const QStringList components = item.split(u'/', Qt::SkipEmptyParts);
    // Tries each tail of the item's path under the folder. For item "/a/b/c" and folder "/x" these
    // are "/x/a/b/c", "/x/b/c" and "/x/c"; if "/x" is another name of "/a", "/x/b/c" is the same
    // item and the answer is yes.
    for (qsizetype start = 0; start < components.size(); ++start) {
        const QString candidate = platform::joinPath(base, components.mid(start));
        // A candidate spelled like the item would match itself and prove nothing.
        if (candidate == item)
            continue;
        if (const std::optional<struct stat> found = facts(candidate); found && sameItem(*found, *itemFacts))
            return true;
    }
    return false;
}

bool Sandboxes::isInside(const QString &path, const QString &folder)
{
    if (platform::isSameOrInside(path, folder))
        return true;
    const std::optional<struct stat> folderFacts = facts(folder);
    if (!folderFacts)
        return false;
    // Climbs from the path towards the root, comparing each ancestor with the folder. Missing
    // levels are passed over, so "/x/new" counts as inside "/a" when "/x" and "/a" are one folder,
    // even before "new" exists.
    for (QString current = platform::lexicalPath(path); current != QLatin1String("/");
         current = platform::parentPath(current)) {
        if (const std::optional<struct stat> found = facts(current); found && sameItem(*found, *folderFacts))
            return true;
    }
    return false;
}

std::optional<QString> Sandboxes::refusal(const QString &folder, const QStringList &homes)
{
    const QString sandbox = platform::resolvedPath(folder);
    const QString shown = platform::lexicalPath(folder);
    const std::optional<struct stat> sandboxFacts = facts(sandbox);

    for (const QString &home : homes) {
        const QString real = platform::resolvedPath(home);
        const std::optional<struct stat> homeFacts = facts(real);
        // Equal text also covers folders that do not exist yet; device and inode cover two
        // spellings of one folder, as on a volume that ignores case.
        if (sandbox == real || (sandboxFacts && homeFacts && sameItem(*sandboxFacts, *homeFacts)))
            return sentence(shown, QStringLiteral("it is a home folder on this computer"));
        if (holds(sandbox, real))
            return sentence(shown, QStringLiteral("it holds the home folder ") + real);
        for (const QString &library : libraryFolders()) {
            const QString own = platform::joinPath(real, library);
            if (isInside(sandbox, own))
                return sentence(shown,
                                QStringLiteral("it is inside ") + own
                                    + QStringLiteral(", where apps keep their own data"));
        }
    }

    // Every symbolic link at the top of the sandbox, the standard folders first: a link that leads
    // outside would let work in the sandbox reach the real files behind it.
    QStringList names = standardFolders();
    // Hidden brings in dot names, and System brings in dangling links, which Qt otherwise leaves
    // out.
    QStringList others = QDir(sandbox).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : std::as_const(others)) {
        if (!names.contains(name))
            names.append(name);
    }
    // The closing slash keeps "/tmp/box2" from passing as inside "/tmp/box". The root already ends
    // in one, and "//" would match no resolved path.
    const QString inside = sandbox == QLatin1String("/") ? sandbox : sandbox + u'/';
    for (const QString &name : std::as_const(names)) {
        const QString entry = platform::joinPath(sandbox, name);
        // A standard folder that has not been made yet has no facts and is no reason to refuse.
        const std::optional<struct stat> entryFacts = facts(entry);
        if (!entryFacts)
            continue;
        const QString leadsTo
            = S_ISLNK(entryFacts->st_mode) ? linkDestination(entry, sandbox) : platform::resolvedPath(entry);
        if (leadsTo == sandbox || leadsTo.startsWith(inside))
            continue;
        return sentence(shown,
                        QStringLiteral("its ") + name + QStringLiteral(" leads to ") + leadsTo
                            + QStringLiteral(", outside it"));
    }
    return std::nullopt;
}

} // namespace orvane::live

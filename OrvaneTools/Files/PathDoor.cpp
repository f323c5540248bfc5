/*
 * Turns the text given for a path into an existing item or a place for a new one inside the
 * allowed folders, or into a refusal worded for the user. existingItem and placeForNew both run
 * read, then existingPart, then the checks on resolved paths, and compare looks taken before and
 * after so that a refusal caused by a folder being swapped is reported as a change. The
 * constructor resolves the scope's folders once and compares them with the device and inode pairs
 * that withRootTargets recorded; without those pairs no swap is noticed. openAllowed and anchorOf
 * repeat that comparison on an open folder.
 */
#include "OrvaneTools/Files/PathDoor.h"

#include "OrvaneSpec/Tools/SealedPlaces.h"
#include "OrvaneTools/Files/Listing.h"
#include "OrvaneTools/Wording/ToolWording.h"
#include "Platform/Paths.h"

#include <QFile>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::tools {

namespace {

using Kind = ToolFailure::Kind;
const QChar quote = u'"';

ToolFailure failure(Kind kind, QString message)
{
    return ToolFailure { kind, std::move(message) };
}

// lstat looks at the item itself, not at what it leads to. An item that is missing or cannot be
// looked at counts as no link.
bool isLinkItem(const QString &path)
{
    struct stat status { };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

// The entry names of a folder; nothing when it cannot be listed.
std::optional<QStringList> entries(const QString &folder)
{
    // Hidden names are asked for because a given path may name one; folderNote drops them itself
    // before it shows a listing.
    Expected<QStringList, platform::SystemError> names = folderNames(folder, HiddenNames::included);
    if (!names)
        return std::nullopt;
    return *names;
}

QString nounFor(PathDoor::Want want)
{
    switch (want) {
    case PathDoor::Want::file:
        return QStringLiteral("file");
    case PathDoor::Want::fileOrFolder:
        return QStringLiteral("file or folder");
    case PathDoor::Want::folder:
    case PathDoor::Want::destination:
        return QStringLiteral("folder");
    }
    return {};
}

// The device and inode of the folder a path leads to now, links followed; none when it leads nowhere.
std::optional<Scope::RootTarget> targetOf(const QString &path)
{
    struct stat status { };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return Scope::RootTarget { qint64(status.st_dev), quint64(status.st_ino) };
}

// Joins the sentences with single spaces; an empty note would otherwise leave two spaces in the
// middle.
QString withNote(const QString &before, const QString &note, const QString &after)
{
    return note.isEmpty() ? QString(before + u' ' + after) : QString(before + u' ' + note + u' ' + after);
}

} // namespace

// Resolves the folders on the way but keeps a link at the end as itself, so that a tool acts on
// the link and not on its target. With /home/u/L leading to /srv/x, the result for /home/u/L is
// /home/u/L, while /home/u/L/a.txt becomes /srv/x/a.txt. A link, or an item realPath cannot
// resolve, takes the second half, which resolves the parent and adds the name.
QString resolveUnlessLink(const QString &path)
{
    if (!isLinkItem(path)) {
        if (std::optional<QString> real = platform::realPath(path))
            return *real;
    }
    const QString standard = platform::lexicalPath(path);
    // The root has no parent and no name of its own to put together again below.
    if (standard == u"/")
        return standard;
    const QString name = platform::itemName(standard);
    QString spelt = name;
    if (const std::optional<QStringList> names = entries(platform::parentPath(standard))) {
        // The name is kept when the folder holds it exactly; only then are folded forms compared.
        // Without this order a different entry with the same folded form could take the place of
        // the one named. A name found in neither way stays as given.
        if (!names->contains(name)) {
            const QString folded = foldForMatching(name);
            for (const QString &entry : *names) {
                if (foldForMatching(entry) == folded) {
                    spelt = entry;
                    break;
                }
            }
        }
    }
    return platform::joinPath(platform::resolvedPath(platform::parentPath(standard)), { spelt });
}

// holdingMoved reads the member holding, and members are initialised in the order the class
// declares them, so holding must be declared before holdingMoved. A scope without a recorded
// holding target never counts as moved.
PathDoor::PathDoor(const Scope &scope)
    : home(platform::resolvedPath(platform::urlPath(scope.home)))
    , holding(platform::resolvedPath(platform::urlPath(scope.holding)))
    , holdingNamed(platform::lexicalPath(platform::urlPath(scope.holding)))
    , holdingMoved(scope.holdingTarget && targetOf(holding) != scope.holdingTarget)
    , trash(scope.trash)
    , trashTarget(scope.trashTarget)
    , m_homeAsNamed(platform::lexicalPath(platform::urlPath(scope.home)))
    , m_holdingTarget(scope.holdingTarget)
{
    homeMoved = scope.homeTarget && targetOf(home) != scope.homeTarget;
    // Each turn adds one entry to roots, m_rootsNamed, rootLinks, rootMoved and rootTargets. Index
    // i means the same allowed folder in all of them, and the loops in the other methods rely on
    // that, so no turn may skip an append.
    for (const QUrl &root : scope.roots) {
        const QString real = platform::resolvedPath(platform::urlPath(root));
        roots.append(real);
        m_rootsNamed.append(platform::lexicalPath(platform::urlPath(root)));
        const QString standard = platform::lexicalPath(platform::urlPath(root));
        // A root in the home is named through the home as this door resolved it, once: the home found
        // again for each root could lead elsewhere for one of them.
        const std::optional<QString> inHome = platform::pathInside(standard, m_homeAsNamed);
        // The root's own name stays unresolved here. For a root /home/u/Work that links to
        // /data/work, real is /data/work and link is /home/u/Work; they differ, so the link is
        // kept for showing paths and for recognising them. When both are equal nothing is stored.
        const QString link = standard == u"/" ? standard
            : inHome                          ? platform::joinPath(home, inHome->split(u'/'))
                     : platform::joinPath(platform::resolvedPath(platform::parentPath(standard)),
                                          { platform::itemName(standard) });
        rootLinks.append(link != real ? std::optional<QString>(link) : std::nullopt);
        // Resolved anew with each door: a root swapped for a link since the run began would otherwise
        // make the link's far side the allowed folder.
        const qsizetype index = roots.size() - 1;
        // The scope may carry fewer targets than roots. A root without one has nothing to be
        // compared with and is not marked as moved.
        const std::optional<Scope::RootTarget> taken
            = index < scope.rootTargets.size() ? scope.rootTargets.at(index) : std::nullopt;
        const std::optional<Scope::RootTarget> now = targetOf(real);
        // A root that does not resolve to itself was resolved while a folder on its way changed (a look
        // that met a link the next look did not find leaves the path as named, a link among its parts):
        // it is not the folder the run took, whatever the link at its name leads to now.
        const bool settled = platform::realPath(real) == real;
        // A root that is gone gives an empty now, which differs from a recorded target, so a
        // missing root counts as moved as well.
        rootMoved.append(taken && (now != taken || !settled));
        // The recorded target is preferred to the present one, so that openAllowed and anchorOf
        // compare with the folder the run started with, not with whatever stands there by now.
        rootTargets.append(taken ? taken : now);
        // Where a moved root leads now is not the person's folder: it is shown as the scope names it.
        if (rootMoved.last())
            rootLinks.last() = standard;
    }
    for (const QUrl &folder : scope.protectedFolders)
        protectedFolders.append(platform::resolvedPath(platform::urlPath(folder)));
    search.holding = holding;
    search.ceiling = 200;
    search.scanTimeLimit = 1.5;
    search.indexTimeLimit = 1.5;
    search.cloud = CloudFiles::standard();
    // Asks for any item that has a content type. A query that fails and one that finds nothing
    // both count as not indexed.
    search.isIndexed = [](const QString &folder) {
        const std::optional<spotlight::Hits> hits
            = spotlight::run(QStringLiteral("kMDItemContentType == *"), folder, 1, 1);
        return hits && !hits->paths.isEmpty();
    };
}

// Compares names only and resolves nothing, so callers pass a path whose folders are already
// resolved. A link lying in an allowed folder passes even when it leads out, which is why check
// asks once for the item and once for its real path. Moved roots allow nothing.
bool PathDoor::isAllowed(const QString &path) const
{
    for (qsizetype i = 0; i < roots.size(); ++i)
        if (!rootMoved.at(i) && platform::isSameOrInside(path, roots.at(i)))
            return true;
    return false;
}

// Opens the allowed folder that holds the path, compares it with the recorded one, and walks down
// from that open folder. The failure tells a change on the way from a plain system error such as
// EACCES, whose number is kept; with a change the number is 0.
Expected<platform::FolderRef, PathDoor::NotOpened> PathDoor::openAllowed(const QString &path) const
{
    // A folder that was there as the call looked and is not the same one now, by whatever road, changed.
    const auto refused = [](int error) {
        const bool changed = error == ELOOP || error == ENOTDIR || error == ENOENT;
        return unexpected(NotOpened { changed, changed ? 0 : error });
    };
    // The longest matching root wins. With /home/u and /home/u/Work allowed, /home/u/Work/a is
    // opened from /home/u/Work, so the identity compared is that of the nearest allowed folder.
    qsizetype best = -1;
    for (qsizetype i = 0; i < roots.size(); ++i)
        if (!rootMoved.at(i) && platform::isSameOrInside(path, roots.at(i))
            && (best < 0 || roots.at(i).size() > roots.at(best).size()))
            best = i;
    // With no unmoved root left to hold the path, the answer is a change and not a system error.
    if (best < 0)
        return unexpected(NotOpened { true, 0 });
    auto opened = platform::openFolderRefusingLinks(roots.at(best));
    if (const int *error = std::get_if<int>(&opened))
        return refused(*error);
    const platform::FolderRef root = std::get<platform::FolderRef>(std::move(opened));
    if (const std::optional<Scope::RootTarget> &target = rootTargets.at(best)) {
        // The identity comes from the folder already open, not from another look at its path. A
        // swap between a look and the opening would otherwise go unnoticed.
        const std::optional<platform::FileIdentity> identity = root->identity();
        if (!identity || identity->device != target->device || identity->inode != target->inode)
            return unexpected(NotOpened { true, 0 });
    }
    const QString below = platform::pathInside(path, roots.at(best)).value_or(QString());
    // The walk starts at the held root, so the folder just compared is the one it goes down from.
    // For the root itself the list of names is empty.
    auto reached = platform::openChain(below.split(u'/', Qt::SkipEmptyParts), root);
    if (const int *error = std::get_if<int>(&reached))
        return refused(*error);
    return std::get<platform::FolderRef>(std::move(reached));
}

// Gives a refusal when the path belongs to a root that was swapped since the run began, and
// nothing when no moved root is concerned. check and placeLookedUp ask this before they test
// isAllowed, because a moved root no longer allows anything and its items would be reported as
// lying outside the allowed folders.
std::optional<ToolFailure> PathDoor::movedRootRefusal(const QString &path) const
{
    // What another allowed folder holds stays usable, whatever name led to it.
    if (isAllowed(path))
        return std::nullopt;
    for (qsizetype i = 0; i < roots.size(); ++i) {
        if (!rootMoved.at(i))
            continue;
        // A path can arrive under three names of one root: as resolved now, through the link kept
        // for it, or as the scope spells it. Leaving one out would miss paths written that way.
        const bool inside = platform::isSameOrInside(path, roots.at(i))
            || (rootLinks.at(i) && platform::isSameOrInside(path, *rootLinks.at(i)))
            || platform::isSameOrInside(path, m_rootsNamed.at(i));
        // Named as the scope names it: with the home folder swapped, its real path is somewhere else.
        if (inside)
            return movedRefusal(roots.at(i));
    }
    return std::nullopt;
}

ToolFailure PathDoor::movedRefusal(const QString &folder) const
{
    // Named as the scope names it: with the home folder swapped, its real path is somewhere else.
    if (folder == home)
        return failure(Kind::precondition, noLongerLeads(QStringLiteral("The home folder")));
    // A root inside the home is shown relative to it, as "Work" for /home/u/Work; one elsewhere
    // goes through shownPath.
    for (qsizetype i = 0; i < roots.size(); ++i)
        if (roots.at(i) == folder)
            return failure(
                Kind::precondition,
                noLongerLeads(
                    platform::pathInside(m_rootsNamed.at(i), m_homeAsNamed).value_or(shownPath(folder))));
    return failure(Kind::precondition, noLongerLeads(shownPath(folder)));
}

ToolFailure PathDoor::changedRefusal(const QString &path) const
{
    return failure(Kind::precondition, wayChanged(shownPath(path)));
}

QString PathDoor::wayChanged(const QString &shown)
{
    return shown
        + QStringLiteral(
               " could not be looked at: a folder on its way changed while this ran (it was moved or "
               "removed, or a link or another folder took its place), so it was left alone. Ask "
               "again once it is settled.");
}

// Called once a path was found not to be allowed, to decide whether that answer rests on a passing
// state. Nothing is returned when the path is under no root by its resolved name or its link, and
// the caller then gives its own refusal for a path outside.
std::optional<ToolFailure> PathDoor::changedOnTheWay(const QString &path) const
{
    bool named = false;
    for (qsizetype i = 0; i < roots.size() && !named; ++i)
        named = platform::isSameOrInside(path, roots.at(i))
            || (rootLinks.at(i) && platform::isSameOrInside(path, *rootLinks.at(i)));
    if (!named)
        return std::nullopt;
    // Allowed at a second look: the first one met a folder on the way while it was not itself.
    if (isAllowed(resolveUnlessLink(path)))
        return changedRefusal(path);
    // A link that still leads out at this later look is reported as a link. Otherwise nothing seen
    // now explains the earlier answer, and the path is said to have changed.
    if (const std::optional<QString> link = outwardLink(path))
        return linkOutRefusal(*link);
    return changedRefusal(path);
}

// Records what stands at each step of the way, for isSettled to compare with a later record of the
// same path. From the home /home/u, the path /home/u/Work/a.txt gives three looks: the home, Work
// and a.txt. lstat is used so that a link put in a folder's place shows up as the link.
QList<PathDoor::Look> PathDoor::looksOnTheWay(const QString &path) const
{
    // From the home, or else the allowed folder the path names, down to the item itself.
    QString start;
    if (platform::isSameOrInside(path, m_homeAsNamed))
        start = m_homeAsNamed;
    for (qsizetype i = 0; i < roots.size() && start.isEmpty(); ++i)
        for (const QString &root : { roots.at(i), rootLinks.at(i).value_or(QString()) })
            if (start.isEmpty() && platform::isSameOrInside(path, root))
                start = root;
    QList<Look> looks;
    // A path outside the home and the allowed folders has no looks. Two empty lists count as
    // settled, so its refusal stands as it was worded.
    if (start.isEmpty())
        return looks;
    QString step = start;
    const QStringList names
        = platform::pathInside(path, start).value_or(QString()).split(u'/', Qt::SkipEmptyParts);
    // Turn 0 looks at the start itself, which is why there is one turn more than there are names.
    for (qsizetype i = 0; i <= names.size(); ++i) {
        if (i > 0)
            step = platform::joinPath(step, { names.at(i - 1) });
        struct stat facts { };
        if (::lstat(QFile::encodeName(step).constData(), &facts) != 0) {
            // An empty look marks the first step that could not be looked at, and the walk ends
            // there. The mark keeps such a way distinct from one that simply has fewer steps.
            looks.append(Look {});
            break;
        }
        // Times are kept in nanoseconds: 5 s and 20 ns become 5,000,000,020. Adding, removing or
        // renaming an entry moves the mtime of the folder holding it, so such a change is recorded
        // even when the folder's inode stays the same.
        looks.append(Look { true, qint64(facts.st_dev), quint64(facts.st_ino), facts.st_mode,
                            qint64(facts.st_ctim.tv_sec) * 1'000'000'000 + facts.st_ctim.tv_nsec,
                            qint64(facts.st_mtim.tv_sec) * 1'000'000'000 + facts.st_mtim.tv_nsec });
    }
    return looks;
}

// For a caller that already has a refusal in hand. The looks in before must come from
// looksOnTheWay for the same path and be taken ahead of the work that led to the refusal; taken
// later, they would miss a change during that work.
ToolFailure PathDoor::unlessChanged(const QList<Look> &before, const QString &path, ToolFailure refusal) const
{
    if (!isSettled(before, looksOnTheWay(path)))
        return changedRefusal(path);
    return refusal;
}

bool PathDoor::isSettled(const QList<Look> &before, const QList<Look> &after)
{
    // The home or the allowed folder the way starts from was there when the run began: missing, it is
    // being moved, however alike the two looks are.
    return before == after && (before.isEmpty() || before.first().exists);
}

// Expects existing to be the deepest part of the path that was found. With existing /home, path
// /home/u/a.txt and home /home/u, the home lies below what was found and on the way to the path,
// so the home itself is missing. An existing equal to the home gives false: then only something
// inside it is missing.
bool PathDoor::isBelowMissing(const QString &path, const QString &existing) const
{
    QStringList places { home, m_homeAsNamed };
    places += roots;
    for (const std::optional<QString> &link : rootLinks)
        if (link)
            places.append(*link);
    for (const QString &place : places)
        if (platform::isInside(place, existing) && platform::isSameOrInside(path, place))
            return true;
    return false;
}

ToolFailure PathDoor::linkOutRefusal(const QString &link) const
{
    return failure(Kind::refused,
                   shownPath(link) + QStringLiteral(" is a link to a place outside the allowed folders (")
                       + allowedText() + QStringLiteral("), so nothing inside it is looked at."));
}

// Finds the folder whose identity vouches for the given one and opens it: the holding folder
// first, else the longest allowed folder around it. The open folder is handed back with its path,
// so the caller can go on from what was compared.
PathDoor::Result<PathDoor::Anchor> PathDoor::anchorOf(const QString &folder) const
{
    QString anchor = folder;
    std::optional<Scope::RootTarget> target;
    std::optional<QString> named;
    if (!holding.isEmpty() && platform::isSameOrInside(folder, holding)) {
        anchor = holding;
        target = m_holdingTarget;
        named = QStringLiteral("The holding folder");
    } else {
        // Moved roots are not skipped here as in isAllowed; they are left to the opening and the
        // comparison below, which can then name the root in the refusal.
        for (qsizetype i = 0; i < roots.size(); ++i) {
            if (platform::isSameOrInside(folder, roots.at(i))
                && (!named || roots.at(i).size() > anchor.size())) {
                anchor = roots.at(i);
                target = rootTargets.at(i);
                named = platform::pathInside(m_rootsNamed.at(i), m_homeAsNamed)
                            .value_or(shownPath(roots.at(i)));
            }
        }
    }
    // A folder in neither place is its own anchor and has no open folder, so callers must be ready
    // for a null one.
    if (!named)
        return Anchor { folder, nullptr };
    auto opened = platform::openFolderRefusingLinks(anchor);
    const auto *held = std::get_if<platform::FolderRef>(&opened);
    const std::optional<platform::FileIdentity> identity = held ? (*held)->identity() : std::nullopt;
    // Fails when the anchor cannot be opened or identified, or is not the recorded folder. Without
    // a recorded target, having an identity is enough.
    if (!identity || (target && (identity->device != target->device || identity->inode != target->inode)))
        return unexpected(failure(Kind::precondition, noLongerLeads(*named)));
    return Anchor { anchor, *held };
}

QString PathDoor::noLongerLeads(const QString &what)
{
    return what
        + QStringLiteral(" no longer leads to the folder it led to when this run began (a link or another "
                         "folder took its place), so nothing was done there. Ask again once it is back.");
}

namespace {

// The device and inode of the folder at `path` (its existing part resolved), made first when missing;
// none when it cannot be had.
std::optional<Scope::RootTarget> madeTarget(const QString &path)
{
    const auto opened = platform::openOrMakeFolder(platform::resolvedPath(path));
    const auto *folder = std::get_if<platform::FolderRef>(&opened);
    const std::optional<platform::FileIdentity> identity = folder ? (*folder)->identity() : std::nullopt;
    if (!identity)
        return std::nullopt;
    return Scope::RootTarget { identity->device, identity->inode };
}

} // namespace

Scope withRootTargets(Scope scope, const platform::FreedesktopTrash &desktop)
{
    scope.rootTargets.clear();
    // A root that leads nowhere still adds an empty entry, which keeps the list in step with
    // scope.roots. For roots A, B and C with B missing, the targets are a, none, c.
    for (const QUrl &root : scope.roots)
        scope.rootTargets.append(targetOf(platform::urlPath(root)));
    const QString holding = platform::urlPath(scope.holding);
    // An empty holding path means there is no holding folder, so none is made.
    scope.holdingTarget = holding.isEmpty() ? std::nullopt : madeTarget(holding);
    if (const auto *standIn = std::get_if<Scope::StandInTrash>(&scope.trash)) {
        scope.trashTarget = madeTarget(platform::urlPath(standIn->folder));
    } else if (const std::optional<platform::FileIdentity> home = desktop.homeTrashIdentity()) {
        scope.trashTarget = Scope::RootTarget { home->device, home->inode };
    } else {
        scope.trashTarget = std::nullopt;
    }
    scope.homeTarget = targetOf(platform::urlPath(scope.home));
    return scope;
}

// Makes the wording for messages, not a path to open. With the root /data/work reached through
// /home/u/Work, the path /data/work/a.txt becomes /home/u/Work/a.txt and then "Work/a.txt". That
// short form can be given back as input, because read places text without a leading slash in the
// home.
QString PathDoor::shownPath(const QString &path) const
{
    QString shown = path;
    for (qsizetype i = 0; i < roots.size(); ++i) {
        if (rootLinks[i] && platform::isSameOrInside(path, roots[i])) {
            // mid starts at the slash after the root: /data/work has 10 characters, so
            // /data/work/a.txt leaves "/a.txt" to follow the link.
            shown = *rootLinks[i] + path.mid(roots[i] == u"/" ? 0 : roots[i].size());
            if (roots[i] == u"/")
                shown = platform::joinPath(*rootLinks[i], path.split(u'/', Qt::SkipEmptyParts));
            break;
        }
    }
    // A home reached through a link that took its place meanwhile is still the home as the scope names it.
    for (const QString &own : { home, m_homeAsNamed }) {
        if (shown == own)
            return QStringLiteral("the home folder");
        if (std::optional<QString> inside = platform::pathInside(shown, own))
            return *inside;
    }
    return shown;
}

QString PathDoor::allowedText() const
{
    if (roots.isEmpty())
        return QStringLiteral("no folder (none has been allowed yet)");
    QStringList shown;
    for (const QString &root : roots)
        shown.append(shownPath(root));
    return nameList(shown, 12);
}

QString PathDoor::folderNote(const QString &path) const
{
    // The names are given only when the real path is allowed, so a message cannot list a folder
    // outside through a link. An unresolved path, a file and a folder that cannot be listed also
    // give an empty note, which withNote leaves out.
    const std::optional<QString> real = platform::realPath(path);
    if (!real || !isAllowed(*real) || !platform::isFolder(path))
        return {};
    const std::optional<QStringList> names = entries(path);
    if (!names)
        return {};
    struct Entry {
        QString folded;
        QString shown;
    };
    QList<Entry> kept;
    for (const QString &name : *names) {
        if (name.startsWith(u'.'))
            continue;
        const QString entryPath = platform::joinPath(path, { name });
        if (entryPath == holding)
            continue;
        kept.append({ foldForMatching(name), platform::isFolder(entryPath) ? name + u'/' : name });
    }
    // Folder listings promise no order, so sorting is what keeps the note steady from call to
    // call. The folded form is the key and the spelling on disk is what gets shown.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Entry &a, const Entry &b) { return a.folded < b.folded; });
    if (kept.isEmpty())
        return shownPath(path) + QStringLiteral(" is empty.");
    QStringList shown;
    for (const Entry &entry : kept)
        shown.append(entry.shown);
    return shownPath(path) + QStringLiteral(" holds: ") + nameList(shown, 12) + u'.';
}

QString PathDoor::example() const
{
    if (roots.isEmpty())
        return QStringLiteral("Documents/notes.txt");
    // Adding "/notes.txt" to the root would give two slashes at the start.
    if (roots.first() == u"/")
        return QStringLiteral("/notes.txt");
    return shownPath(roots.first()) + QStringLiteral("/notes.txt");
}

// Turns the text into an absolute path and notes whether the user was explicit about the place. It
// decides nothing about access: a path outside the allowed folders is passed on, and the later
// checks refuse it.
PathDoor::Result<PathDoor::Given> PathDoor::read(const QString &given) const
{
    QString text = given.trimmed();
    // One pair of each mark is taken off, in this order, so a path in single quotes inside double
    // quotes loses both. The size test keeps a lone quote mark from being taken for a pair.
    for (const QChar mark : { u'"', u'\'', u'`' }) {
        if (text.size() > 1 && text.startsWith(mark) && text.endsWith(mark))
            text = text.mid(1, text.size() - 2);
    }
    bool isExplicit = false;
    if (text.toLower().startsWith(u"file:")) {
        const QUrl url(text, QUrl::StrictMode);
        if (!url.isValid() || !url.isLocalFile() || url.hasQuery() || url.hasFragment() || text.contains(u'#')
            || text.contains(u'?'))
            return unexpected(failure(
                Kind::invalid,
                quote + text + quote + QStringLiteral(" is not a plain path. Give the path itself, such as ")
                    + example() + u'.'));
        text = platform::urlPath(url);
        isExplicit = true;
    }
    // Quotes with nothing between them arrive here empty. A NUL would end the path early in the
    // system calls, which would then look at another item.
    if (text.isEmpty() || platform::hasNUL(text))
        return unexpected(failure(
            Kind::invalid, QStringLiteral("No path was given. Give a path such as ") + example() + u'.'));
    // Only "~" alone and "~/" stand for the home. Text such as "~x/a" is taken further down as an
    // ordinary name inside it.
    if (text == u"~" || text.startsWith(u"~/"))
        return Given { platform::lexicalPath(home + u'/' + text.mid(1)), true, text };
    if (text.startsWith(u'/')) {
        const QString p = platform::lexicalPath(text);
        const QString r = platform::resolvedPath(p);
        if (platform::isSameOrInside(r, home) || isAllowed(r))
            return Given { p, true, text };
        // An absolute path outside the home and the allowed folders may have been meant from the
        // home. "/Documents/a.txt" gives the first name "Documents"; if the home holds such an
        // entry, the path becomes the home followed by /Documents/a.txt. The test above comes
        // first, so a path that is already usable is not rewritten.
        const QString first = foldForMatching(p.section(u'/', 1, 1));
        if (!first.isEmpty()) {
            for (const QString &name : entries(home).value_or(QStringList {}))
                if (foldForMatching(name) == first)
                    return Given { platform::lexicalPath(home + p), true, text };
        }
        return Given { p, true, text };
    }
    // Relative text starts at the home. Since it is not explicit, lookUp may search the allowed
    // folders when nothing of it is found there.
    return Given { platform::lexicalPath(home + u'/' + text), isExplicit, text };
}

// Walks down from / one name at a time and splits the path into what exists and what does not.
// With /home/u present and "new" missing from it, /home/u/new/a.txt gives /home/u and the names
// "new" and "a.txt". An empty remainder means the whole path exists, and existing then carries the
// spelling found on disk.
PathDoor::Result<PathDoor::Part> PathDoor::existingPart(const QString &path) const
{
    const QStringList names = path.split(u'/', Qt::SkipEmptyParts);
    QString current = QStringLiteral("/");
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString candidate = platform::joinPath(current, { names[i] });
        struct stat status { };
        if (::lstat(QFile::encodeName(candidate).constData(), &status) == 0) {
            current = candidate;
            continue;
        }
        // errno is saved at once, because the calls that follow may change it.
        const int error = errno;
        if (error == EACCES || error == EPERM)
            return unexpected(
                failure(Kind::permission,
                        QStringLiteral("This computer did not let Orvane look inside ")
                            + shownPath(platform::resolvedPath(current))
                            + QStringLiteral(". Tell the user: the folder's permissions keep Orvane out; "
                                             "its owner can change them in the file manager, under "
                                             "Properties, Permissions.")));
        const QString real = platform::resolvedPath(current);
        std::optional<QString> match;
        bool several = false;
        // Folded matching lists the folder, so it is tried only inside the home or an allowed
        // folder. Elsewhere a name must be spelt exactly.
        if (platform::isSameOrInside(real, home) || isAllowed(real)) {
            const QString wanted = foldForMatching(names[i]);
            for (const QString &entry : entries(current).value_or(QStringList {})) {
                if (foldForMatching(entry) != wanted)
                    continue;
                // Two entries with the same folded form leave it open which one was meant. Neither
                // is taken, and the name is treated as missing.
                several = several || match.has_value();
                match = entry;
            }
        }
        if (!match || several)
            return Part { current, names.mid(i) };
        current = platform::joinPath(current, { *match });
    }
    return Part { current, {} };
}

// Looks at both the path and its real path, so a link that leads into a sealed place is caught as
// well as the place itself. Sealed places are described by names below the home; the home itself
// and paths outside it are passed over here.
std::optional<ToolFailure> PathDoor::sealedRefusal(const QString &path, const QString &real) const
{
    for (const QString &candidate : { path, real }) {
        if (candidate == home || !platform::isSameOrInside(candidate, home))
            continue;
        // The cut removes the home and the slash after it: /home/u/a/b with the home /home/u
        // leaves "a" and "b". A home of "/" has just the one slash to remove.
        const QStringList components
            = candidate.mid(home == u"/" ? 1 : home.size() + 1).split(u'/', Qt::SkipEmptyParts);
        if (!sealedPlaces::shared().isAtOrInside(components))
            continue;
        // A sealed place in the cloud is let through when the real path lies in an allowed folder.
        // Other sealed places stay refused even inside one.
        if (sealedPlaces::isInCloud(components) && isAllowed(real))
            continue;
        return failure(Kind::refused,
                       shownPath(candidate) + QStringLiteral(" is in a private place no tool may touch."));
    }
    return std::nullopt;
}

// Decides whether an existing path may be used and whether it is of the wanted kind. The order
// counts: moved roots first, then the holding folder and sealed places, which are refused even
// when an allowed folder contains them, and then the two tests of the allowed folders.
PathDoor::Result<PathDoor::Item> PathDoor::check(const QString &path, Want want) const
{
    QString r = resolveUnlessLink(path);
    // A path that is exactly the link of an allowed folder stands for that folder.
    // resolveUnlessLink leaves it as the link, which need not lie inside the resolved root, so
    // without this step the allowed folder could be refused under its own name.
    for (qsizetype i = 0; i < roots.size(); ++i)
        if (rootLinks[i] && r == *rootLinks[i])
            r = roots[i];
    // r is where the item lies and real is where it leads. When it cannot be resolved, both are
    // the same.
    const QString real = platform::realPath(r).value_or(r);
    for (const QString &each : { r, real })
        if (std::optional<ToolFailure> moved = movedRootRefusal(each))
            return unexpected(*moved);
    if (!holding.isEmpty()
        && (platform::isSameOrInside(r, holding) || platform::isSameOrInside(real, holding))) {
        const QString about = platform::isSameOrInside(r, holding) ? r : real;
        return unexpected(
            failure(Kind::refused,
                    shownPath(about)
                        + QStringLiteral(" is in the place where Orvane keeps deleted items for undo. It is "
                                         "managed by undo and cannot be used directly.")));
    }
    if (std::optional<ToolFailure> sealed = sealedRefusal(r, real))
        return unexpected(*sealed);
    // This asks about the place where the item lies; the test of real further down asks where it
    // leads. A link in an allowed folder that points outside passes here and is refused there.
    if (!isAllowed(r)) {
        if (std::optional<ToolFailure> changed = changedOnTheWay(path))
            return unexpected(*changed);
        return unexpected(
            failure(Kind::refused,
                    shownPath(r) + QStringLiteral(" is outside the allowed folders. Orvane works inside ")
                        + allowedText() + QStringLiteral(" only. Use a path inside one of them.")));
    }
    if (!isAllowed(real)) {
        // Allowed at a second look: the first one followed a folder on the way (the home among them)
        // while another program had put a link in its place, which is no link of the person's.
        if (isAllowed(platform::realPath(r).value_or(r)))
            return unexpected(changedRefusal(path));
        return unexpected(failure(Kind::refused,
                                  shownPath(r)
                                      + QStringLiteral(" is a link to a place outside the allowed folders (")
                                      + allowedText() + QStringLiteral("), so it is left alone.")));
    }
    // Judged by the real path, so a link to a folder counts as a folder.
    const bool folder = platform::isFolder(real);
    if (want == Want::file && folder)
        return unexpected(
            failure(Kind::invalid,
                    withNote(shownPath(r) + QStringLiteral(" is a folder, not a file."), folderNote(r),
                             QStringLiteral("Give the path of a file, ending in its file name."))));
    if ((want == Want::folder || want == Want::destination) && !folder)
        return unexpected(failure(Kind::invalid,
                                  shownPath(r) + QStringLiteral(" is a file, not a folder. Its folder is ")
                                      + shownPath(platform::parentPath(r)) + u'.'));
    return Item { r, folder, r != real };
}

// Searches the allowed folders for the last name of the text, then keeps the hits whose path ends
// in all the given names. The second value tells whether the search was complete; lookUp accepts a
// single match only if it was.
std::pair<QStringList, bool> PathDoor::find(const QString &text, Want want) const
{
    QStringList parts;
    for (const QString &part : text.split(u'/', Qt::SkipEmptyParts)) {
        const QString folded = foldForMatching(part);
        // A step upwards cannot be compared with the end of a path, so such text finds nothing. It
        // counts as complete, because no search was cut short.
        if (folded == u"..")
            return { {}, true };
        if (folded != u".")
            parts.append(folded);
    }
    if (parts.isEmpty())
        return { {}, true };
    FileQuery query;
    query.name = parts.last();
    const FileSearch::Answer answer = search.find(query, roots, false);
    QSet<QString> seen;
    QStringList matches;
    for (const FileHit &hit : answer.hits) {
        const QStringList names = hit.facts.path.split(u'/', Qt::SkipEmptyParts);
        if (names.size() < parts.size())
            continue;
        bool same = true;
        // Compares from the end of the path. For "Work/a.txt" and the hit /home/u/Old/Work/a.txt
        // there are 5 names and 2 parts, so names 3 and 4, counted from 0, are compared. Shorter
        // paths were dropped above, which keeps the index from going below 0.
        for (qsizetype i = 0; i < parts.size() && same; ++i)
            same = foldForMatching(names[names.size() - parts.size() + i]) == parts[i];
        if (!same)
            continue;
        const bool folder = platform::isFolder(hit.facts.path);
        if ((want == Want::file && folder)
            || ((want == Want::folder || want == Want::destination) && !folder))
            continue;
        // Allowed folders can lie inside one another, and one item reported twice would look like
        // two candidates.
        if (!seen.contains(hit.facts.path)) {
            seen.insert(hit.facts.path);
            matches.append(hit.facts.path);
        }
    }
    std::sort(matches.begin(), matches.end());
    return { matches, answer.complete };
}

// Finds the first link on the way that lies in an allowed folder but leads out of all of them. For
// /home/u/Work/out/x with "out" leading to /srv, the steps down to Work are passed and
// /home/u/Work/out is returned.
std::optional<QString> PathDoor::outwardLink(const QString &path) const
{
    const QStringList names = path.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype count = 1; count <= names.size(); ++count) {
        const QString prefix = platform::joinPath(QStringLiteral("/"), names.mid(0, count));
        const QString parentResolved
            = platform::joinPath(platform::resolvedPath(platform::parentPath(prefix)), { names[count - 1] });
        // Steps above the allowed folders are skipped: they lie outside by nature and say nothing
        // about a link leading out.
        if (!isAllowed(parentResolved))
            continue;
        const std::optional<QString> real = platform::realPath(prefix);
        if (real && !isAllowed(*real))
            return parentResolved;
    }
    return std::nullopt;
}

// Words the refusal for a path with a missing part. An outward link is looked for first; otherwise
// the message would speak of a missing name when the real reason is that the way leaves the
// allowed folders.
ToolFailure PathDoor::notFound(const Part &part, Want want, bool searchComplete) const
{
    if (const std::optional<QString> link = outwardLink(part.existing))
        return linkOutRefusal(*link);
    const QString noun = nounFor(want);
    // The deepest existing folder may be shown, so only the first missing name is mentioned, next
    // to what the folder does hold. In other cases the message gives all the missing names and the
    // allowed folders.
    if (isAllowed(platform::resolvedPath(part.existing)) && platform::isFolder(part.existing)) {
        const QString name = part.remaining.value(0);
        const QString note = folderNote(part.existing);
        // A missing destination is something the caller can create, so it fails as a precondition
        // with that advice and not as notFound.
        if (want == Want::destination)
            return failure(
                Kind::precondition,
                withNote(QStringLiteral("There is no folder named ") + quote + name + quote
                             + QStringLiteral(" in ") + shownPath(part.existing) + u'.',
                         note,
                         QStringLiteral(
                             "Create the folder first with make_folder, or use a folder that exists.")));
        return failure(Kind::notFound,
                       withNote(QStringLiteral("There is no ") + noun + QStringLiteral(" named ") + quote
                                    + name + quote + QStringLiteral(" in ") + shownPath(part.existing) + u'.',
                                note, QStringLiteral("Use one of those, or search with find_files.")));
    }
    QString message = QStringLiteral("No ") + noun + QStringLiteral(" named ") + quote
        + part.remaining.join(u'/') + quote + QStringLiteral(" was found in ") + allowedText() + u'.';
    if (!searchComplete)
        message += QStringLiteral(" The folders are large and were not searched to the end.");
    message
        += QStringLiteral(" Give a path that starts with one of those folders, or search with find_files.");
    return failure(Kind::notFound, message);
}

PathDoor::Result<PathDoor::Item> PathDoor::existingItem(const QString &text, Want want) const
{
    const Result<Given> given = read(text);
    if (!given)
        return unexpected(given.error());
    // This holds for every path, absolute ones included, since the home is the base for reading
    // and showing paths.
    if (homeMoved)
        return unexpected(movedRefusal(home));
    // A refusal reached while something on the way was moved, renamed or swapped may rest on a look at
    // what stood there for a moment only: it is said to be that.
    const QList<Look> before = looksOnTheWay(given->path);
    Result<Item> item = lookUp(*given, want);
    // The second look is taken for a refusal only; a found item is returned without it.
    if (!item && !isSettled(before, looksOnTheWay(given->path)))
        return unexpected(changedRefusal(given->path));
    return item;
}

PathDoor::Result<PathDoor::Item> PathDoor::lookUp(const Given &given, Want want) const
{
    const Result<Part> part = existingPart(given.path);
    if (!part)
        return unexpected(part.error());
    // With nothing missing, check alone decides. A search is never made for a path that exists.
    if (part->remaining.isEmpty())
        return check(part->existing, want);
    // The home or an allowed folder, there when the run began, cannot be missing on the way to what it holds.
    if (isBelowMissing(given.path, part->existing))
        return unexpected(changedRefusal(given.path));
    // A search is made only for relative text of which not even the first name exists in the home.
    // "a.txt" missing there is searched for, while "Documents/a.txt" with Documents present goes
    // to notFound, which can list that folder.
    if (!given.isExplicit && part->existing == home) {
        const auto [matches, complete] = find(given.text, want);
        if (matches.isEmpty())
            return unexpected(notFound(*part, want, complete));
        // A search hit goes through the same check as a typed path, so links, the holding folder
        // and sealed places are treated alike.
        if (matches.size() == 1 && complete)
            return check(matches.first(), want);
        if (matches.size() == 1)
            return unexpected(failure(Kind::invalid,
                                      quote + given.text + quote + QStringLiteral(" may mean ")
                                          + shownPath(matches.first())
                                          + QStringLiteral(", but the search could not rule out others. Give "
                                                           "the full path of the one you mean.")));
        QStringList shown;
        for (const QString &match : matches)
            shown.append(shownPath(match));
        return unexpected(failure(Kind::invalid,
                                  quote + given.text + quote + QStringLiteral(" matches several items: ")
                                      + nameList(shown, 6)
                                      + QStringLiteral(". Give the full path of the one you mean.")));
    }
    // No search was made on this road, so true keeps the message from speaking of an unfinished
    // one.
    return unexpected(notFound(*part, want, true));
}

// Follows the same frame as existingItem: read, refuse a moved home, look, work, and look again if
// the work ended in a refusal.
PathDoor::Result<PathDoor::Place> PathDoor::placeForNew(const QString &text) const
{
    const Result<Given> given = read(text);
    if (!given)
        return unexpected(given.error());
    if (homeMoved)
        return unexpected(movedRefusal(home));
    const QList<Look> before = looksOnTheWay(given->path);
    Result<Place> place = placeLookedUp(*given);
    if (!place && !isSettled(before, looksOnTheWay(given->path)))
        return unexpected(changedRefusal(given->path));
    return place;
}

// Gives either the item that already stands at the path, checked like any other, or the resolved
// folder with the names still to be made below it. Which of the two came back is for the caller to
// act on, for instance when something must not be replaced.
PathDoor::Result<PathDoor::Place> PathDoor::placeLookedUp(const Given &given) const
{
    const Result<Part> part = existingPart(given.path);
    if (!part)
        return unexpected(part.error());
    if (part->remaining.isEmpty()) {
        const Result<Item> item = check(part->existing, Want::fileOrFolder);
        if (!item)
            return unexpected(item.error());
        return Place { *item };
    }
    // A link at the end is followed here, unlike in check, because new items would land in the
    // folder it leads to. The tests below must therefore judge that folder.
    const QString folder = platform::realPath(part->existing).value_or(part->existing);
    if (!holding.isEmpty() && platform::isSameOrInside(folder, holding))
        return unexpected(
            failure(Kind::refused,
                    shownPath(folder)
                        + QStringLiteral(
                            " is where Orvane keeps deleted items for undo. Nothing new can be put there.")));
    const QString wanted = platform::joinPath(folder, part->remaining);
    if (std::optional<ToolFailure> moved = movedRootRefusal(folder))
        return unexpected(*moved);
    if (!isAllowed(folder)) {
        if (std::optional<ToolFailure> changed = changedOnTheWay(part->existing))
            return unexpected(*changed);
        const QString newExample = roots.isEmpty()
            ? QStringLiteral("a path inside an allowed folder")
            : platform::joinPath(shownPath(roots.first()), { part->remaining.last() });
        return unexpected(failure(
            Kind::refused,
            shownPath(wanted) + QStringLiteral(" is outside the allowed folders. New items must go inside ")
                + allowedText() + QStringLiteral(", for example ") + newExample + u'.'));
    }
    // The place does not exist yet, so there is no separate real path to compare, and the same
    // path is passed twice. The missing names are part of it, so a sealed place cannot be created
    // either.
    if (std::optional<ToolFailure> sealed = sealedRefusal(wanted, wanted))
        return unexpected(*sealed);
    // Reached by text such as "a.txt/b" when a.txt is a file.
    if (!platform::isFolder(folder))
        return unexpected(
            failure(Kind::invalid,
                    shownPath(folder)
                        + QStringLiteral(" is a file, so nothing can be created inside it. Its folder is ")
                        + shownPath(platform::parentPath(folder)) + u'.'));
    // All the missing names would be created, so each one is checked, not just the last. Names of
    // folders that already exist are not judged.
    for (const QString &name : part->remaining) {
        if (const Result<Done> named = checkName(name); !named)
            return unexpected(named.error());
    }
    return Place { NewPlace { folder, part->remaining } };
}

// Refuses an item that is a guarded folder or contains one; what lies inside a guarded folder
// passes. With /home/u/Work allowed, /home/u and /home/u/Work are refused, while
// /home/u/Work/a.txt is not. The real path is tested too, so a link to a guarded folder is refused
// like the folder.
PathDoor::Result<Done> PathDoor::refuseProtected(const Item &item, const QString &action) const
{
    QStringList guarded = protectedFolders;
    guarded += roots;
    guarded.append(home);
    if (!holding.isEmpty())
        guarded.append(holding);
    const QString real = platform::realPath(item.path).value_or(item.path);
    for (const QString &place : guarded) {
        if (place.isEmpty())
            continue;
        if (platform::isSameOrInside(place, item.path) || platform::isSameOrInside(place, real)) {
            QString message = shownPath(item.path) + QStringLiteral(" is a protected folder. It cannot be ")
                + action + u'.';
            // Names inside the folder are offered only when it is allowed; a guarded folder may
            // lie elsewhere.
            if (isAllowed(item.path)) {
                const QString note = folderNote(item.path);
                if (!note.isEmpty())
                    message += u' ' + note;
            }
            message += QStringLiteral(
                " Name the item inside it instead, as a path ending in the item's own name.");
            return unexpected(failure(Kind::refused, message));
        }
    }
    return Done {};
}

// The first reason that fits is reported, so "." and ".." are called no name before the rule on
// leading dots is reached. Length is counted in UTF-8 bytes, up to 255: 127 letters of two bytes
// make 254 and pass, 128 make 256 and do not.
PathDoor::Result<Done> PathDoor::checkName(const QString &name)
{
    QString reason;
    if (name.isEmpty() || name == u"." || name == u"..")
        reason = QStringLiteral("is not a name");
    else if (name.contains(u'/') || name.contains(u':'))
        reason = QStringLiteral("contains / or :, which a name cannot hold");
    else if (name.startsWith(u'.'))
        reason = QStringLiteral("starts with a dot, which would hide the item");
    else if (name.toUtf8().size() >= 256)
        reason = QStringLiteral("is too long");
    else if (platform::hasControlCharacter(name))
        reason = QStringLiteral("contains characters that cannot be shown");
    if (reason.isEmpty())
        return Done {};
    return unexpected(
        failure(Kind::invalid,
                quote + name + quote + u' ' + reason
                    + QStringLiteral(". Give a plain name such as Invoices or meeting-notes.txt.")));
}

} // namespace orvane::tools

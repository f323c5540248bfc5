// The one place where a path the agent names becomes a path a tool may act on. It reads a loosely
// written path (quotes, "~", a file URL, a path from the home folder, a bare name), resolves it on
// disk forgiving letter case, composition and spacing, searches the allowed folders for a bare name,
// and refuses what lies outside the allowed folders, links leading out of them, the holding place of
// deleted items, the sealed private places of the home folder and acting on a protected folder as a
// whole. Every refusal is one sentence for the agent. It reads link status, status, real paths and
// listings only; it never changes anything. Built once per tool call; synchronous.
#pragma once

#include "OrvaneCore/Expected.h"
#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Tools/Scope.h"
#include "OrvaneSpec/Tools/ToolFailure.h"
#include "OrvaneTools/Files/FileSearch.h"
#include "Platform/FreedesktopTrash.h"
#include "Platform/OpenFolder.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace orvane::tools {

class PathDoor {
public:
    template <typename T> using Result = Expected<T, ToolFailure>;

    struct Item {
        QString path; // as resolved; a link named by the caller stays the link
        bool isFolder = false; // the target is a folder
        bool isLink = false; // path differs from its real path
        bool operator==(const Item &) const = default;
    };

    enum class Want { file, folder, fileOrFolder, destination };

    struct Given {
        QString path; // absolute and standardised, not yet resolved
        bool isExplicit = false; // began with "/" or "~", or was a file URL
        QString text; // trimmed and unquoted, or the file URL's path
    };

    // The real path of the deepest existing folder and the names still to make inside it.
    struct NewPlace {
        QString folder;
        QStringList names;
        bool operator==(const NewPlace &) const = default;
    };
    using Place = std::variant<Item, NewPlace>;

    // The existing part of a path and the names not found below it.
    struct Part {
        QString existing;
        QStringList remaining;
    };

    QString home;
    QStringList roots;
    // A root that is itself a link, or no longer leads to its target, as named.
    QList<std::optional<QString>> rootLinks;
    // Per root: it no longer leads to the target the scope took for it. Nothing inside it is allowed.
    QList<bool> rootMoved;
    // Per root: the folder it is to be, as the scope took it when the run began, else as this door found it.
    QList<std::optional<Scope::RootTarget>> rootTargets;
    // The home folder no longer leads where it did when the run began: an allowed folder inside it, found
    // through it now, is not the folder the run took. Nothing named through it is looked at.
    bool homeMoved = false;
    QStringList protectedFolders;
    QString holding;
    QString holdingNamed; // the holding folder as the scope names it
    // The holding folder no longer leads to the target the scope took for it: nothing is put there, and
    // no undo path is taken from it.
    bool holdingMoved = false;
    Scope::Trash trash;
    std::optional<Scope::RootTarget> trashTarget; // as the scope took it
    FileSearch search;

    explicit PathDoor(const Scope &scope);

    Result<Item> existingItem(const QString &text, Want want) const;
    Result<Place> placeForNew(const QString &text) const;
    // Why an allowed folder could not be opened: it changed (a root no longer the folder it is to be, a link
    // or another folder in the place of a folder on the way, or a folder gone), or the error number.
    struct NotOpened {
        bool changed = false;
        int error = 0;
    };
    // The allowed folder at `path` (a real path), reached through open folders only: its allowed folder
    // opened refusing a link anywhere in its path and checked to be its target, then each folder below it
    // opened from the one above without following a link.
    Expected<platform::FolderRef, NotOpened> openAllowed(const QString &path) const;
    // Refuses the home folder, a root, a protected folder, the holding place and whatever holds one.
    Result<Done> refuseProtected(const Item &item, const QString &action) const;
    static Result<Done> checkName(const QString &name);
    bool isAllowed(const QString &path) const;
    QString shownPath(const QString &path) const;
    QString folderNote(const QString &path) const;
    QString allowedText() const;

    // The steps, offered for the tools that need one of them alone.
    Result<Given> read(const QString &text) const;
    Result<Part> existingPart(const QString &path) const;
    Result<Item> check(const QString &path, Want want) const;
    // The matching paths, sorted, and whether the search ran to the end.
    std::pair<QStringList, bool> find(const QString &text, Want want) const;
    // The refusal of a path inside a root that no longer leads to its target (by the root's real path, or
    // by its path as the scope names it, which a home folder swapped for a link resolves elsewhere).
    std::optional<ToolFailure> movedRootRefusal(const QString &path) const;
    // The folder a step starts from on its way to `folder`: the holding folder or the root that holds it,
    // opened without a link on its way (none, and `folder` itself, when neither holds it). A root or
    // holding folder that cannot be reached so, or is not the target the run took, is refused with the
    // sentence that it no longer leads there (as while another program swaps a folder on its way).
    struct Anchor {
        QString path;
        platform::FolderRef folder;
    };
    Result<Anchor> anchorOf(const QString &folder) const;
    // "<what> no longer leads to the folder it led to when this run began …": a folder of the run swapped.
    static QString noLongerLeads(const QString &what);
    // "<shown> could not be looked at: a folder on its way changed while this ran …": the home or a folder
    // on the item's path was moved, removed, or swapped for a link or another folder while the call
    // looked, so what its path shows now says nothing of the item. Every road that meets such a moment
    // says so in these words, never a cause read through the changed way.
    static QString wayChanged(const QString &shown);
    // The same as a refusal, the item shown as this door shows it.
    ToolFailure changedRefusal(const QString &path) const;

    // One item on the way to a path as lstat sees it: which it is and when it, or what it holds, last
    // changed. Every rename, removal or link made in a folder moves its times on, and a renamed item's own.
    struct Look {
        bool exists = false;
        qint64 device = 0;
        quint64 inode = 0;
        quint32 mode = 0;
        qint64 changed = 0;
        qint64 modified = 0;
        bool operator==(const Look &) const = default;
    };
    // The looks from the home, or the allowed folder the path lies in, down to the path's item: taken
    // before a step looks at an item, so that a refusal it meets can be told from a moment of a change.
    QList<Look> looksOnTheWay(const QString &path) const;
    // The refusal a step met, or, when the way to `path` is not as `before` found it (or its start was
    // missing then), that a folder on its way changed while it ran: the refusal rests on what stood
    // there for a moment only.
    ToolFailure unlessChanged(const QList<Look> &before, const QString &path, ToolFailure refusal) const;

private:
    QString example() const;
    std::optional<ToolFailure> sealedRefusal(const QString &path, const QString &real) const;
    ToolFailure notFound(const Part &part, Want want, bool searchComplete) const;
    std::optional<QString> outwardLink(const QString &path) const;
    ToolFailure movedRefusal(const QString &folder) const;
    // The refusal of an item named inside an allowed folder that a folder on its way kept from being
    // looked at: it changed while the call looked (a second look finds it, or finds it allowed), or is a
    // link leading out now; none when the item is simply not named inside an allowed folder.
    std::optional<ToolFailure> changedOnTheWay(const QString &path) const;
    ToolFailure linkOutRefusal(const QString &link) const;
    // Nothing moved between two looks at one way, and the way's start was there.
    static bool isSettled(const QList<Look> &before, const QList<Look> &after);
    Result<Item> lookUp(const Given &given, Want want) const;
    Result<Place> placeLookedUp(const Given &given) const;
    // The path lies in the home or an allowed folder, and the part of it found stops above that folder.
    bool isBelowMissing(const QString &path, const QString &existing) const;

    QString m_homeAsNamed; // the scope's home, lexically
    QStringList m_rootsNamed; // each root as the scope names it
    std::optional<Scope::RootTarget> m_holdingTarget;
};

// The scope with the target each of its roots, its holding folder and its Trash lead to now, as a run
// takes them when it begins; the holding folder and the Trash are made first when missing (each level
// inside the one before, never through a link), so that there is a folder to hold to. `desktop` is the
// computer's own Trash, for a scope that uses it.
Scope withRootTargets(Scope scope,
                      const platform::FreedesktopTrash &desktop = platform::FreedesktopTrash::ofThisUser());

inline size_t qHash(const PathDoor::Item &item, size_t seed = 0)
{
    return hashFields(seed, item.path, item.isFolder, item.isLink);
}

// The real path as the kernel resolves it, unless the item is itself a link or does not resolve: then
// its parent's resolved path and its own name as spelt on disk.
QString resolveUnlessLink(const QString &path);

} // namespace orvane::tools

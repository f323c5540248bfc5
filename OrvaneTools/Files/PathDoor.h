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
    QList<std::optional<QString>> rootLinks; // a root that is itself a link, as named
    // Per root: it no longer leads to the target the scope took for it. Nothing inside it is allowed.
    QList<bool> rootMoved;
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

private:
    QString example() const;
    std::optional<ToolFailure> sealedRefusal(const QString &path, const QString &real) const;
    ToolFailure notFound(const Part &part, Want want, bool searchComplete) const;
    std::optional<QString> outwardLink(const QString &path) const;

    QString m_homeNamed; // the home folder as the scope names it
    QStringList m_rootsNamed; // each root as the scope names it
    QList<std::optional<Scope::RootTarget>> m_rootTargets; // beside `roots`, as the scope took them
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

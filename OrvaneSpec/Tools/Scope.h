// Where a tool may act: the home folder, the allowed folders, the folders that may not themselves be
// moved, renamed or trashed, the holding folder and the Trash the tools use.
#pragma once

#include "OrvaneCore/Hashing.h"

#include <QList>
#include <QUrl>

#include <optional>
#include <variant>

namespace orvane {

struct Scope {
    // Which Trash the tools move items to.
    struct MacTrash {
        bool operator==(const MacTrash &) const = default;
    };
    // A folder that takes the place of the Trash.
    struct StandInTrash {
        QUrl folder;
        bool operator==(const StandInTrash &) const = default;
    };
    using Trash = std::variant<MacTrash, StandInTrash>;
    // The folder a root led to when the scope was made: the device and inode of its target (a root that
    // is a link, such as a Documents folder on another disk, followed).
    struct RootTarget {
        qint64 device = 0;
        quint64 inode = 0;
        bool operator==(const RootTarget &) const = default;
    };

    QUrl home;
    QList<QUrl> roots; // tools work only inside these
    QList<QUrl> protectedFolders; // may not themselves be moved, renamed or trashed; their items may
    QUrl holding; // where items set aside for undo lie; nothing new may be put there
    Trash trash = MacTrash {};
    // One per root, in the order of `roots`, taken when the run's scope is made; none for a root that
    // did not resolve then. Empty when they were not taken. A call whose root no longer leads to its
    // target is refused: the root was swapped for a link or another folder during the run.
    QList<std::optional<RootTarget>> rootTargets;
    // The holding folder and the Trash the tools move into (the home Trash for the computer's own Trash,
    // else the stand-in folder), taken with the root targets; none when they were not taken or could not
    // be had then. A call that would move into one of them no longer at its target is refused.
    std::optional<RootTarget> holdingTarget;
    std::optional<RootTarget> trashTarget;
    // The folder the home led to when the run's scope was made, taken with the roots' targets; a call
    // whose home leads elsewhere now names nothing through it.
    std::optional<RootTarget> homeTarget;

    Scope() = default;
    // Without a trash, the tools use the folder "Trash" inside the holding folder.
    Scope(QUrl home, QList<QUrl> roots, QList<QUrl> protectedFolders, QUrl holding,
          std::optional<Trash> trash = std::nullopt);

    // The stand-in Trash a scope gets when none is given: holding + "Trash/".
    static QUrl defaultTrashFolder(const QUrl &holding);

    bool operator==(const Scope &) const = default;
};

inline size_t qHash(const Scope::StandInTrash &trash, size_t seed = 0)
{
    return hashFields(seed, trash.folder);
}

inline size_t qHash(const Scope &scope, size_t seed = 0)
{
    return hashFields(seed, scope.home, scope.roots, scope.protectedFolders, scope.holding, scope.trash);
}

} // namespace orvane

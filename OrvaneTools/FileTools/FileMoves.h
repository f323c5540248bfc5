// How the file change tools, the Trash bin and file undo move and copy items without ever replacing
// one. Everything is built on one rename that refuses a taken target: a copy is made under a hidden
// temporary name beside its target and renamed into place; a move to another file system is a copy,
// then the removal of the source, after checking that the source can be removed at all, and when the
// removal fails half-way the source is rebuilt from the copy. The file steps and file undo move between
// open folders (Spot), so that no folder on the way is found again by its path after it was checked.
// A copy reads every level from the open folder above it and keeps the identity of each entry it
// copied: a copy of an item that changed while it was read is not kept, and a move across file systems
// removes only what is still what was copied. Synchronous; any thread; no state.
#pragma once

#include "OrvaneCore/Expected.h"
#include "OrvaneSpec/Tools/ToolFailure.h"
#include "Platform/FileSystem.h"
#include "Platform/FileTree.h"
#include "Platform/OpenFolder.h"
#include "Platform/SystemError.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <sys/types.h>
#include <variant>

namespace orvane::tools {

// A failed call of the file system, with the path the sentence should name.
struct FileError {
    platform::SystemError error;
    QString path;
    bool operator==(const FileError &) const = default;
};

// A move to another file system that could neither finish nor be taken back; the message says where
// everything is.
struct Stranded {
    QString message;
    bool operator==(const Stranded &) const = default;
};

using MoveFailure = std::variant<FileError, ToolFailure, Stranded>;
template <typename T> using MoveResult = Expected<T, MoveFailure>;

// "Could not <verb>: …" by the error (fileFailure); a refusal passes unchanged; a stranded move is
// transient with its own message.
ToolFailure moveFailure(const MoveFailure &failure, const QString &verb);

// One end of a move or copy: an open folder, opened without following links and judged where it is, and
// an entry's name in it as the file system's bytes. `path` is the checked path it stands for, which
// sentences name.
struct Spot {
    platform::FolderRef folder;
    QByteArray name;
    QString path;

    // The entry reached through the open folder, for the calls that take paths.
    QString through() const { return folder->entryPathThrough(name); }
    std::optional<platform::FileIdentity> identity() const { return folder->entryIdentity(name); }
};

struct FileMoves {
    // Renames only when the target is free: 0, or the errno value (EEXIST for a taken target, EXDEV
    // across file systems).
    std::function<int(const QString &from, const QString &to)> rename;
    // The same between open folders; nothing on the way is resolved again.
    std::function<int(const Spot &from, const Spot &to)> renameAt = [](const Spot &from, const Spot &to) {
        return platform::moveWithoutReplacingAt(from.folder->descriptor(), from.name, to.folder->descriptor(),
                                                to.name);
    };

    // The rename that never replaces (Platform's moveWithoutReplacing).
    static FileMoves standard();

    // The rename; EXDEV moves across file systems; EEXIST is the file error naming `to`, any other
    // value the file error naming `from`.
    MoveResult<Done> move(const QString &from, const QString &to) const;
    // A copy under ".orvane-" and 13 characters of a new UUID beside `to`, then renamed into place;
    // nothing is left behind when it fails.
    MoveResult<Done> copy(const QString &from, const QString &to) const;
    // Copy, then remove the source; refused before anything is written when the source cannot be
    // removed or read whole; refused after the copy (which then goes) when the source is no longer what
    // was copied; only what is still what was copied is removed, and the source is rebuilt when its
    // removal stops half-way; Stranded when even that fails, its sentence naming the spots' paths.
    MoveResult<Done> moveAcrossVolumes(const QString &from, const QString &to) const;
    MoveResult<Done> moveAcrossVolumesAt(const Spot &from, const Spot &to) const;
    // move and copy between open folders, with renameAt; the errors name the spots' paths. The copy is
    // made through the open folders, its temporary name beside the target in the target's folder.
    MoveResult<Done> moveAt(const Spot &from, const Spot &to) const;
    MoveResult<Done> copyAt(const Spot &from, const Spot &to) const;

    // Removes an item the program made, a folder with everything inside, clearing locks when the
    // first try fails. Nothing at the path is success.
    static MoveResult<Done> removeOwn(const QString &path);
    // What keeps an item from being moved to another disk, found before anything is copied: an entry
    // locked or in a folder that cannot be changed (its removal would fail), a socket or a device (no copy
    // can make one), or an entry that is not what its listing showed (the item changed meanwhile).
    struct Blocker {
        enum class Kind { locked, special, changed };
        Kind kind = Kind::locked;
        QByteArray relative; // inside the item; empty for the item itself
        mode_t type = 0; // a special entry's S_IF kind
        bool operator==(const Blocker &) const = default;
    };
    // The first blocker of the entry of `item`, looked at through open folders only, each folder entered
    // from the one above without following a link. `unreadable` gets the first entry inside that could
    // not be read.
    static std::optional<Blocker> blockerOf(const Spot &item,
                                            std::optional<platform::TreeTrouble> *unreadable = nullptr);
    // Puts back into `source` whatever is missing there, from its complete copy; with `only`, just the
    // entries it names (paths relative to the item, empty for the item itself). Through open folders:
    // a folder of the source that is a link now is not entered.
    static MoveResult<Done> rebuildSource(const QString &source, const QString &copy);
    static MoveResult<Done> rebuildSourceAt(const Spot &source, const Spot &copy,
                                            const QList<QByteArray> *only = nullptr);
    static FileError fileError(int code, const QString &path);
};

} // namespace orvane::tools

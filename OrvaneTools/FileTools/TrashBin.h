// The one place where the file change tools move an item to the Trash and take it out again. The
// scope names the Trash: the desktop's own (the freedesktop Trash, which the file manager and
// trash-cli read, with an info file for every item) or a plain folder standing in for it in a
// sandbox. An item is moved from its open folder, and what the Trash then holds (the item's place,
// identity and info text) is handed back, which the file steps keep for undo; taking it out again
// checks all of that first, so a different item that took its name in the Trash since is never taken.
#pragma once

#include "OrvaneSpec/Tools/Scope.h"
#include "OrvaneTools/FileTools/FileMoves.h"
#include "Platform/FreedesktopTrash.h"

#include <QString>

namespace orvane::tools {

struct TrashBin {
    Scope::Trash place;
    // The desktop's Trash, used when `place` is the computer's own Trash.
    platform::FreedesktopTrash desktop = platform::FreedesktopTrash::ofThisUser();
    // The Trash folder the run took as it began (the home Trash, or the stand-in folder): an item goes
    // only into that folder, and a Trash that no longer leads there is refused with a sentence. None:
    // wherever the Trash's path leads, without a link on the way, at each call.
    std::optional<Scope::RootTarget> target;

    // Moves the entry of the open folder to the Trash (a stand-in Trash with the moves' renameAt, under
    // its own name or the next free one) and answers what the Trash holds.
    MoveResult<platform::TrashedItem> trash(const Spot &item, const FileMoves &moves) const;
    // Moves the trashed item back into the open folder while the Trash still holds it as it was left
    // there (ENOENT otherwise); from the desktop's Trash its info file goes too. A Trash folder that a link
    // took the place of is refused with a sentence.
    MoveResult<Done> untrash(const platform::TrashedItem &item, const Spot &into,
                             const FileMoves &moves) const;
    // "The Trash no longer leads to the folder it led to when this run began …".
    static ToolFailure trashMoved();
    // Whether an absolute, resolved path lies inside this Trash (the Trash folder itself does not).
    bool contains(const QString &path) const;
    // The first of "name", "name 2", "name 3", … (the number before the extension) free in the folder.
    static QString freePlace(const QString &name, const QString &folder);
};

} // namespace orvane::tools

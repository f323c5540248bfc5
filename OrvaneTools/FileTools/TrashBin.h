// The one place where the file change tools move an item to the Trash and take it out again. The
// scope names the Trash: the desktop's own (the freedesktop Trash, which the file manager and
// trash-cli read, with an info file for every item) or a plain folder standing in for it in a
// sandbox. Moving gives back the item's new path inside the Trash, which the file steps keep for undo.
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

    // Moves the item at the absolute path to the Trash with the moves' rename and answers its new path.
    MoveResult<QString> trash(const QString &path, const FileMoves &moves) const;
    // Moves the trashed item back to its former place; from the desktop's Trash its info file goes too.
    MoveResult<Done> untrash(const QString &trashed, const QString &original, const FileMoves &moves) const;
    // Whether an absolute, resolved path lies inside this Trash (the Trash folder itself does not).
    bool contains(const QString &path) const;
    // The first of "name", "name 2", "name 3", … (the number before the extension) free in the folder.
    static QString freePlace(const QString &name, const QString &folder);
};

} // namespace orvane::tools

// The holding folder as the cleaner reaches it to set items aside into it and to put them back out of it.
// Another program may swap the home folder, a folder on the way or the holding folder itself for a link
// while a call runs, so none of them is ever found again by its path through the home: the home folder
// is opened by the real path the plan (or the call) took, refusing a link anywhere on it, and used only
// while it is the folder that was pinned; each level below it is opened (and, to set aside, made when
// missing) inside the one above without following a link, and the holding folder reached so is used only
// while it is the pinned one. A holding folder that lies outside the home folder is opened by its real
// path, refusing a link anywhere on it, and checked the same way. Synchronous; any thread.
#pragma once

#include "OrvaneCore/Expected.h"
#include "OrvaneSpec/Tools/Scope.h"
#include "StorageCleaning/Folder.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::storage {

// The home folder and the holding folder as a plan was made for them, or as a run took them when it began.
struct HoldingPin {
    // The names that lead from the home folder down to the holding folder, read from the holding folder's
    // path as given (never resolved through the home); none when it lies outside the home folder (or no
    // pin was taken).
    std::optional<QStringList> way;
    // The folders then (device and inode); none for one that could not be had, which is then not checked.
    std::optional<FileIdentity> home;
    std::optional<FileIdentity> folder;
    bool operator==(const HoldingPin &) const = default;

    // The pin of the scope's holding folder below the home folder whose real path is `home`: the targets
    // the scope took when its run began, else the folders as they are now. Nothing is made.
    static HoldingPin of(const Scope &scope, const QString &home);
};
size_t qHash(const HoldingPin &pin, size_t seed = 0);

struct OpenedHolding {
    FolderRef folder;
    QString path; // its real path: the home folder's and the way down, or the path it was opened by
    QString named; // as the scope names it, lexically
};

enum class HoldingFault {
    notOpened, // a level on the way is a link or missing, or a folder is not the pinned one
    notMade, // a missing level could not be made
};

// The home folder at its real path `home`, opened refusing a link anywhere on it, while it is the pinned
// home folder; none otherwise.
std::optional<FolderRef> openPinnedHome(const QString &home, const HoldingPin &pin);

// The holding folder `holding` (as the scope names it) reached from the open home folder `homeFolder`,
// whose real path is `home`; with `make`, and no holding folder pinned, the levels that are missing are
// made on the way. A folder that is not the pinned one is refused, except one on another disk than the
// pinned one: a disk mounted there, which the caller judges as another disk.
Expected<OpenedHolding, HoldingFault> openHolding(const FolderRef &homeFolder, const QString &home,
                                                  const QString &holding, const HoldingPin &pin, bool make);

} // namespace orvane::storage

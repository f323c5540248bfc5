// The Trash of a Linux desktop, in the layout every desktop and trash-cli share: the home
// Trash in $XDG_DATA_HOME/Trash for items on the home Trash's own file system, and
// "$topdir/.Trash-$uid" at the top of any other file system, so that trashing is always a rename and
// never a copy across devices. Each trashed item has its "info/NAME.trashinfo" beside "files/NAME",
// which the desktop's file manager and trash-cli read to list and restore it.
//
// The item is named by a folder opened without following links and its name there (the file system's
// bytes), so what was judged is what moves: nothing on the way is resolved again. The info file is
// reserved first (created exclusively, so two trashing programs never take the same name), then the
// item is moved without replacing anything; on a clash the next name is tried. Nothing is done by path:
// a path could be a link by the time it is used. The Trash folders themselves are opened without following
// a link anywhere on their way, so a home folder swapped for a link never leads an item, an info file or a
// new Trash folder elsewhere; a Trash pinned to the home Trash a run took as it began is used only while
// its path still leads to that very folder. Synchronous; any thread.
#pragma once

#include "OrvaneCore/Expected.h"
#include "Platform/OpenFolder.h"
#include "Platform/SystemError.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <sys/types.h>

namespace orvane::platform {

// One item as the act that put it in a Trash left it: where it lies, what it is, and the info file
// written for it. Putting back checks all of it first, so an item that another program put back and a
// different one that took its name since are never mistaken for each other.
struct TrashedItem {
    QString folder; // the real path of the Trash folder that holds it ("files" of a freedesktop Trash)
    QByteArray name; // its name there
    FileIdentity identity; // the item itself
    QString infoFolder; // the folder of its info file; empty in a stand-in Trash
    QByteArray infoText; // the info file as written

    QString path() const;
    bool operator==(const TrashedItem &) const = default;
};

class FreedesktopTrash {
public:
    // homeTrash: the home Trash folder; uid: whose ".Trash-$uid" folders are used.
    FreedesktopTrash(QString homeTrash, uid_t uid);
    // $XDG_DATA_HOME/Trash (by default ~/.local/share/Trash) of the user running this process.
    static FreedesktopTrash ofThisUser();

    const QString &homeTrash() const { return m_homeTrash; }

    // The home Trash folder (made first when missing, each level inside the one before, never through a
    // link) and its identity now, as a run takes it when it begins; none when it cannot be had.
    std::optional<FileIdentity> homeTrashIdentity() const;
    // This Trash held to the home Trash folder `folder` (none: to whichever its path leads to at each
    // call): the home Trash is used only while its path leads to that folder without a link on the way,
    // else a call fails with ESTALE and nothing is made or moved.
    FreedesktopTrash pinnedTo(std::optional<FileIdentity> folder) const;
    // This Trash held to the home Trash as it is now, without making anything: to the folder that holds
    // it (or, where that is missing, the nearest folder above it that exists), inside which the Trash is
    // opened at each call, made when missing. The home Trash is then never found by its path again: a
    // Trash removed and made again is used, a link at its name or at a folder on the way is ESTALE.
    FreedesktopTrash pinnedNow() const;

    // Moves the entry `name` of `from` (whose real path is `fromPath`) into the Trash of its file
    // system. The entry is taken as it is: a link is trashed as a link.
    Expected<TrashedItem, SystemError> trash(const Folder &from, const QString &fromPath,
                                             const QByteArray &name, const QDateTime &now) const;

    // Moves the entry into a plain folder standing in for the Trash, under its own name or the next
    // free one ("report 2.pdf").
    static Expected<TrashedItem, SystemError> moveIntoFolder(const Folder &from, const QByteArray &name,
                                                             const QString &folder);

    // Whether the Trash still holds the item as it was left there: the same item under its name, and its
    // info file (if it has one) as written. An item that another program put back, and a different one
    // that took its name in the Trash since, are not it. The error when the Trash's folders cannot be
    // opened (ELOOP or ENOTDIR: a folder on their way is a link now).
    static Expected<bool, SystemError> holds(const TrashedItem &item);
    // Whether something stands at `trashed` ("…/files/NAME", or an entry of a stand-in Trash folder),
    // looked at in its folder opened without following links. The error when the way there changed: ELOOP
    // or ENOTDIR for a link on it, ESTALE for a folder missing above the Trash folder itself (a Trash whose
    // own folders are gone holds nothing).
    static Expected<bool, SystemError> stands(const QString &trashed);
    // The item at `trashed` ("…/files/NAME", or an entry of a stand-in Trash folder) as the Trash holds
    // it now, for a record that kept only its path: its identity and the text of its info file, which
    // lies in the "info" folder beside "files". None when nothing is there.
    static std::optional<TrashedItem> itemNow(const QString &trashed);

    // Moves a trashed item back into `into` as `name` without replacing anything, then removes its
    // info file. ENOENT when the item is no longer in the Trash as it was left there; ELOOP or ENOTDIR
    // when a folder on the way to the Trash is a link now.
    static Expected<Done, SystemError> restore(const TrashedItem &item, const Folder &into,
                                               const QByteArray &name);

    // Whether the absolute path lies inside the "files" folder of the home Trash (by its path as given or
    // as it resolved when pinned) or of a "$topdir/.Trash-$uid" (the folder itself does not).
    bool contains(const QString &path) const;

    // The contents of an info file: Path percent-encoded from the path's bytes, DeletionDate in local time.
    static QByteArray infoText(const QByteArray &path, const QDateTime &deleted);

    // The top folder of the file system that holds `item` (its mount point).
    static QString topFolder(const QString &item);

private:
    struct Placed;
    struct Opened;
    // Reserves an info file, then moves the item with `move` into the "files" folder under the same
    // name, trying the next name on a clash.
    Expected<Placed, SystemError>
    place(const QString &fromPath, dev_t device, const QByteArray &name, const QDateTime &now,
          const std::function<int(const Folder &files, const QByteArray &candidate)> &move) const;
    Expected<Opened, SystemError> trashFolderFor(const QString &folder, dev_t device,
                                                 QByteArray *folderInInfo) const;
    Expected<Opened, SystemError> openHomeTrash() const;

    // The folder the home Trash is held to: the Trash folder itself or a folder above it, by the real
    // paths they had (empty: the Trash as its path resolves at each call, which must be that folder).
    struct Pin {
        FileIdentity folder;
        QString folderPath;
        QString trashPath;
    };

    QString m_homeTrash;
    uid_t m_uid;
    std::optional<Pin> m_pinned;
};

} // namespace orvane::platform

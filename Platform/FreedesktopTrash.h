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
// a path could be a link by the time it is used. Synchronous; any thread.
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
    // that took its name in the Trash since, are not it.
    static bool holds(const TrashedItem &item);
    // The item at `trashed` ("…/files/NAME", or an entry of a stand-in Trash folder) as the Trash holds
    // it now, for a record that kept only its path: its identity and the text of its info file, which
    // lies in the "info" folder beside "files". None when nothing is there.
    static std::optional<TrashedItem> itemNow(const QString &trashed);

    // Moves a trashed item back into `into` as `name` without replacing anything, then removes its
    // info file. ENOENT when the item is no longer in the Trash as it was left there.
    static Expected<Done, SystemError> restore(const TrashedItem &item, const Folder &into,
                                               const QByteArray &name);

    // Whether the absolute, resolved path lies inside the "files" folder of the home Trash or of a
    // "$topdir/.Trash-$uid" (the folder itself does not).
    bool contains(const QString &path) const;

    // The contents of an info file: Path percent-encoded from the path's bytes, DeletionDate in local time.
    static QByteArray infoText(const QByteArray &path, const QDateTime &deleted);

    // The top folder of the file system that holds `item` (its mount point).
    static QString topFolder(const QString &item);

private:
    struct Placed;
    // Reserves an info file, then moves the item with `move` into the "files" folder under the same
    // name, trying the next name on a clash.
    Expected<Placed, SystemError>
    place(const QString &fromPath, dev_t device, const QByteArray &name, const QDateTime &now,
          const std::function<int(const Folder &files, const QByteArray &candidate)> &move) const;
    Expected<QString, SystemError> trashFolderFor(const QString &folder, dev_t device,
                                                  QByteArray *folderInInfo) const;

    QString m_homeTrash;
    uid_t m_uid;
};

} // namespace orvane::platform

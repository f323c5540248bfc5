// The Trash of a Linux desktop, in the layout every desktop and trash-cli share: the home
// Trash in $XDG_DATA_HOME/Trash for items on the home Trash's own file system, and
// "$topdir/.Trash-$uid" at the top of any other file system, so that trashing is always a rename and
// never a copy across devices. Each trashed item has its "info/NAME.trashinfo" beside "files/NAME",
// which the desktop's file manager and trash-cli read to list and restore it.
//
// The info file is reserved first (created exclusively, so two trashing programs never take the
// same name), then the item is moved without replacing anything; on a clash the next name is tried.
// Synchronous; any thread.
#pragma once

#include "OrvaneSpec/Core/Expected.h"
#include "Platform/SystemError.h"

#include <QDateTime>
#include <QString>

#include <sys/types.h>

namespace orvane {

class FreedesktopTrash {
public:
    struct Trashed {
        QString to; // files/NAME
        QString infoFile; // info/NAME.trashinfo

        bool operator==(const Trashed &) const = default;
    };

    // homeTrash: the home Trash folder; uid: whose ".Trash-$uid" folders are used.
    FreedesktopTrash(QString homeTrash, uid_t uid);
    // $XDG_DATA_HOME/Trash (by default ~/.local/share/Trash) of the user running this process.
    static FreedesktopTrash ofThisUser();

    const QString &homeTrash() const { return m_homeTrash; }

    // Moves the item at `item` (an absolute path whose final component is taken as it is: a link is
    // trashed as a link) into the Trash of its file system.
    Expected<Trashed, platform::SystemError> trash(const QString &item, const QDateTime &now) const;

    // Moves a trashed item back to `to` without replacing anything and removes its info file.
    static Expected<Done, platform::SystemError> restore(const Trashed &trashed, const QString &to);

    // The contents of an info file: Path percent-encoded, DeletionDate in local time.
    static QByteArray infoText(const QString &path, const QDateTime &deleted);

    // The top folder of the file system that holds `item` (its mount point).
    static QString topFolder(const QString &item);

private:
    Expected<QString, platform::SystemError> trashFolderFor(const QString &item, dev_t device,
                                                            QString *pathInInfo) const;

    QString m_homeTrash;
    uid_t m_uid;
};

} // namespace orvane

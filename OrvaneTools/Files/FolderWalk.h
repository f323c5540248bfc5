// A bounded walk of the items below folders, level by level, for the file search and the file
// selector. It stops at a number of items, at a moment in time (the clock is read every 256th item)
// and never visits one excluded path. It never enters what a person does not see as a folder: hidden
// items, packages, apps' private libraries, the usual build and dependency folders, and folders whose
// contents are not on this machine (FUSE and network file systems). It walks through open folders only:
// each root is opened without following a link (or handed in already opened and judged by the caller),
// each subfolder is opened from the open folder above it without following a link and must be the folder
// its listing showed, and each item is looked at relative to its open folder; so a folder swapped for a
// link while the walk runs is never entered. Synchronous, on the caller's thread.
#pragma once

#include "OrvaneCore/Expected.h"
#include "Platform/FileDescriptor.h"
#include "Platform/OpenFolder.h"
#include "Platform/SystemError.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct statx;

namespace orvane::tools {

// Where a walk met an item, for reading it again after the walk through open folders only: the walk's open
// root, the names of the folders from it down to the item's folder, that folder's identity as the walk
// opened it, and the item's own name and identity.
struct WalkedPlace {
    platform::FolderRef root;
    QList<QByteArray> folders;
    platform::FileIdentity folder;
    QByteArray name;
    platform::FileIdentity identity;

    // The item's folder, opened again from the root level by level without following a link; none (errno
    // ELOOP, ENOTDIR or ENOENT when it is no longer the folder the walk met, ESTALE when another folder
    // took its place) when it cannot be reached so.
    platform::FolderRef openFolder() const;
    // The item itself for reading, its folder reached as openFolder reaches it: a regular file only
    // (EINVAL otherwise), and only while it is the item the walk met (EXDEV when another took its name).
    Expected<platform::FileDescriptor, platform::SystemError> openFile() const;
};

// The folders a walk or a listing could not read for a reason that says nothing about the folder (no
// descriptor left, an I/O error, no memory, a listing that failed part of the way): what they hold was not
// seen, so the answer is not whole. A folder the account may not read, one gone or swapped meanwhile, are
// answers about the folder, and are not among these.
struct UnreadFolders {
    qint64 count = 0;
    int firstError = 0; // the errno value of the first

    // Whether a failure to open or list a folder, by its errno value, is an answer about the folder.
    static bool saysWhatTheFolderIs(int error);
    void note(int error);
    void add(const UnreadFolders &other);
    bool operator==(const UnreadFolders &) const = default;
};

struct FolderWalk {
    qint64 entryLimit = 0;
    QDateTime deadline; // an invalid date means no deadline
    std::optional<QString> excluded; // neither visited nor entered
    // The clock the deadline is read against; a caller with a clock of its own passes it on.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };

    // Visited but never entered; letter case counts.
    static const QSet<QString> &skippedFolders();
    // Lower-case extensions of folders taken as packages.
    static const QSet<QString> &packageExtensions();

    // A folder to walk from: its path, which the visited paths begin with, and the folder itself when the
    // caller opened and judged it; without one the walk opens the path, refusing a link anywhere in it.
    struct Root {
        QString path;
        platform::FolderRef folder;
    };

    // One item as the walk meets it; the references hold during the visit only.
    struct Met {
        const QString &path;
        const struct statx *status; // its own status (a link's, not followed); null when it could not be read
        const platform::Folder &folder; // the open folder holding it
        const QByteArray &name; // its name there, as the file system holds it
        const platform::FolderRef &root;
        const QList<QByteArray> &folders; // from the root down to `folder`
        platform::FileIdentity folderIdentity;

        // How to reach the item again after the walk.
        WalkedPlace place() const;
    };

    // Visits items breadth first, each folder's items in plain text order of their names; `visit`
    // returns false to stop. True when every item was visited. Items the walk cannot reach by a path,
    // those nested deeper than the longest path the kernel opens and those whose names are not UTF-8,
    // are passed over and counted in `passedOver`; the walk is then not whole either.
    bool walk(const QStringList &folders, const std::function<bool(const QString &path)> &visit,
              qint64 *passedOver = nullptr) const;
    // The same, handing each item over with what one look at it found (its own status, a link's not
    // followed, with its birth time where the file system keeps one); null when it could not be looked at.
    bool walkLooking(const QStringList &folders,
                     const std::function<bool(const QString &path, const struct statx *status)> &visit,
                     qint64 *passedOver = nullptr) const;
    // The same from roots, handing over each item as met. A subfolder that is no longer the folder its
    // listing showed when it is entered (a link or another folder in its place, or gone) is not entered
    // and counted in `changed`; a root or subfolder that could not be opened or listed for the moment is
    // counted in `unread`; the walk is then not whole either. A folder the account may not read is passed
    // over, as are roots that are gone or no folders.
    bool walkMeeting(const QList<Root> &roots, const std::function<bool(const Met &item)> &visit,
                     qint64 *passedOver = nullptr, qint64 *changed = nullptr,
                     UnreadFolders *unread = nullptr) const;

    // Whether the walk of root would leave path out (the root itself counts as outside).
    static bool isSkipped(const QString &path, const QString &root);
};

} // namespace orvane::tools

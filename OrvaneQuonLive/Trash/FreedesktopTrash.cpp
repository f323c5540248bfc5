/*
 * Moves an item into a trash folder together with a small text record of where it came from, and
 * moves it back again. Trashing looks up the item's device, lets that decide the folder and the
 * form of the recorded path, then writes the record and renames the item; the two resulting paths
 * are what restoring takes as input. Apart from the home Trash path and the user id nothing is
 * remembered between calls, so the disk is looked at afresh each time. Failures travel as error
 * numbers, mostly read from errno, so no other system call may slip in before errno is read.
 */
#include "OrvaneQuonLive/Trash/FreedesktopTrash.h"

#include "OrvaneQuonLive/Trash/TrashNames.h"
#include "Platform/FileSystem.h"
#include "Platform/Paths.h"

#include <QFile>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane {

namespace {

using platform::SystemError;

// An empty result leaves errno as the failed call set it, and callers read it through
// SystemError::last().
std::optional<struct stat> statOf(const QString &path, bool followLinks)
{
    struct stat status { };
    const QByteArray native = QFile::encodeName(path);
    const int result
        = followLinks ? ::stat(native.constData(), &status) : ::lstat(native.constData(), &status);
    if (result != 0)
        return std::nullopt;
    return status;
}

// A folder of the Trash: made owner-only when missing; an existing one must be a real folder (never a
// link that could lead trashed items elsewhere).
Expected<Done, SystemError> ensureFolder(const QString &path)
{
    // Creating first and looking only on EEXIST leaves no gap between a test and the creation in
    // which another program could make the folder.
    if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0)
        return Done {};
    if (errno != EEXIST)
        return unexpected(SystemError::last());
    const std::optional<struct stat> found = statOf(path, false);
    if (!found)
        return unexpected(SystemError::last());
    if (!S_ISDIR(found->st_mode))
        return unexpected(SystemError { ENOTDIR });
    return Done {};
}

// Every missing folder on the way, owner-only.
Expected<Done, SystemError> ensureFolders(const QString &path)
{
    // Links are followed here, so a parent folder reached through a link is accepted and ends the
    // recursion. With only "/home/u/.local" present, "/home/u/.local/share/Trash" gets "share"
    // made first, then "Trash".
    if (statOf(path, true))
        return Done {};
    if (path != QLatin1String("/")) {
        if (const auto parent = ensureFolders(platform::parentPath(path)); !parent)
            return parent;
    }
    return ensureFolder(path);
}

// The device of the nearest existing folder on the way to `path`.
std::optional<dev_t> deviceOnTheWay(const QString &path)
{
    // The home Trash may not exist yet; the nearest existing folder above it tells which device it
    // would be created on.
    for (QString current = path;; current = platform::parentPath(current)) {
        if (const std::optional<struct stat> found = statOf(current, true))
            return found->st_dev;
        if (current == QLatin1String("/"))
            return std::nullopt;
    }
}

} // namespace

FreedesktopTrash::FreedesktopTrash(QString homeTrash, uid_t uid)
    : m_homeTrash(platform::lexicalPath(homeTrash))
    , m_uid(uid)
{
}

FreedesktopTrash FreedesktopTrash::ofThisUser()
{
    return FreedesktopTrash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                                + QStringLiteral("/Trash"),
                            ::getuid());
}

// Encoding works on the file name's bytes and keeps only "/" besides the unreserved characters:
// "/home/u/a b" becomes "/home/u/a%20b", and a newline in a name becomes "%0A", so it cannot start
// a new line in the record.
QByteArray FreedesktopTrash::infoText(const QString &path, const QDateTime &deleted)
{
    return QByteArrayLiteral("[Trash Info]\nPath=") + QUrl::toPercentEncoding(QFile::encodeName(path), "/")
        + QByteArrayLiteral("\nDeletionDate=")
        + deleted.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() + '\n';
}

// Climbs while the folder above is still on the item's device. For "/mnt/usb/docs/a.txt" with a
// volume mounted at "/mnt/usb", it goes from "docs" to "/mnt/usb" and stops, as "/mnt" is on
// another device.
QString FreedesktopTrash::topFolder(const QString &item)
{
    const std::optional<struct stat> itemFacts = statOf(item, false);
    QString current = platform::parentPath(item);
    if (!itemFacts)
        return current;
    while (current != QLatin1String("/")) {
        const std::optional<struct stat> above = statOf(platform::parentPath(current), true);
        if (!above || above->st_dev != itemFacts->st_dev)
            break;
        current = platform::parentPath(current);
    }
    return current;
}

Expected<QString, SystemError> FreedesktopTrash::trashFolderFor(const QString &item, dev_t device,
                                                                QString *pathInInfo) const
{
    // An empty optional equals no device, so an undeterminable home Trash falls through to the
    // per-volume folder.
    if (deviceOnTheWay(m_homeTrash) == device) {
        if (const auto made = ensureFolders(m_homeTrash); !made)
            return unexpected(made.error());
        *pathInInfo = item;
        return m_homeTrash;
    }
    // Another file system: its own top-level Trash, with paths relative to its top folder.
    const QString top = topFolder(item);
    const QString folder = platform::joinPath(top, QStringLiteral(".Trash-") + QString::number(m_uid));
    if (const auto made = ensureFolder(folder); !made)
        return unexpected(made.error());
    const std::optional<struct stat> found = statOf(folder, false);
    if (!found)
        return unexpected(SystemError::last());
    // Someone else's folder of that name would let them see and take what is trashed.
    if (found->st_uid != m_uid)
        return unexpected(SystemError { EPERM });
    *pathInInfo = top == QLatin1String("/") ? item.mid(1) : item.mid(top.size() + 1);
    // With the top folder "/mnt/usb", "/mnt/usb/docs/a.txt" is recorded as "docs/a.txt"; "/"
    // already ends in its slash, so only one character is dropped there.
    return folder;
}

Expected<FreedesktopTrash::Trashed, SystemError> FreedesktopTrash::trash(const QString &item,
                                                                         const QDateTime &now) const
{
    // A link is examined as itself, so its own device picks the Trash, not its target's.
    const std::optional<struct stat> itemFacts = statOf(item, false);
    if (!itemFacts)
        return unexpected(SystemError::last());
    QString pathInInfo;
    const Expected<QString, SystemError> folder = trashFolderFor(item, itemFacts->st_dev, &pathInInfo);
    if (!folder)
        return unexpected(folder.error());
    const QString files = platform::joinPath(*folder, QStringLiteral("files"));
    const QString info = platform::joinPath(*folder, QStringLiteral("info"));
    for (const QString &part : { files, info }) {
        if (const auto made = ensureFolder(part); !made)
            return unexpected(made.error());
    }

    const QByteArray text = infoText(pathInInfo, now);
    const QString name = platform::itemName(item);
    for (int attempt = 1; attempt <= trashNames::mostAttempts; ++attempt) {
        const QString candidate = trashNames::candidate(name, attempt);
        const QString infoFile = platform::joinPath(info, candidate + QStringLiteral(".trashinfo"));
        const QByteArray nativeInfo = QFile::encodeName(infoFile);
        const int descriptor
            = ::open(nativeInfo.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor < 0) {
            if (errno == EEXIST)
                continue;
            return unexpected(SystemError::last());
        }
        const ssize_t written = ::write(descriptor, text.constData(), size_t(text.size()));
        // Saved at once, because close() may overwrite errno.
        const int writeError = errno;
        // A short write sets no errno and is reported as EIO; the incomplete record is removed,
        // which frees the name.
        if (::close(descriptor) != 0 || written != text.size()) {
            ::unlink(nativeInfo.constData());
            return unexpected(SystemError { written < 0 ? writeError : EIO });
        }
        const QString target = platform::joinPath(files, candidate);
        // The name can be free in "info" yet taken in "files"; the move then gives EEXIST, the
        // record just written is withdrawn and the next candidate is tried.
        const int moved = platform::moveWithoutReplacing(item, target);
        if (moved == 0)
            return Trashed { target, infoFile };
        ::unlink(nativeInfo.constData());
        if (moved != EEXIST)
            return unexpected(SystemError { moved });
    }
    return unexpected(SystemError { EEXIST });
}

Expected<Done, SystemError> FreedesktopTrash::restore(const Trashed &trashed, const QString &to)
{
    // The record goes only after the move succeeded, so an item that could not be restored stays
    // listed in the Trash.
    if (const int moved = platform::moveWithoutReplacing(trashed.to, to); moved != 0)
        return unexpected(SystemError { moved });
    if (!trashed.infoFile.isEmpty())
        ::unlink(QFile::encodeName(trashed.infoFile).constData());
    return Done {};
}

} // namespace orvane

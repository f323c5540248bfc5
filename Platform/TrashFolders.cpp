/*
 * Finds the Trash folders by reading the mount table, then counts or empties the list it is given.
 * Counting and emptying both open a Trash folder first and reach "files" and "info" relative to
 * that descriptor, so a link in place of any of these folders is refused. Counting gives up with
 * no tally on a folder it cannot open or list, while emptying carries on with the next. Emptying
 * deletes the items before the info files, because what is left in "files" decides which info
 * files stay.
 */
#include "Platform/TrashFolders.h"

#include "Platform/FileDescriptor.h"
#include "Platform/OnThisMachine.h"
#include "Platform/OpenFolder.h"
#include "Platform/TreeRemoval.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <fts.h>
#include <sys/stat.h>

namespace orvane::platform {

namespace {

// A mount point as /proc/self/mountinfo writes it, its octal escapes (" " is "\040") undone.
QByteArray unescapedMountPoint(const QByteArray &field)
{
    QByteArray result;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Needs three characters after the backslash: "a\040b" has the backslash at 1 and size 6,
        // so 4 < 6 holds, "040" read as octal gives 32, and the result is "a b". A backslash
        // without three octal digits is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                result.append(char(code));
                i += 3;
                continue;
            }
        }
        result.append(field[i]);
    }
    return result;
}

// The folder `name` inside the open folder, opened without following a link.
FileDescriptor openTrashPart(int parent, const char *name)
{
    return FileDescriptor(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// Blocks × 512 of everything below the path, links counted as links, other file systems not entered.
qint64 trashBytesBelow(const QByteArray &path)
{
    char *roots[] = { const_cast<char *>(path.constData()), nullptr };
    FTS *walk = ::fts_open(roots, FTS_PHYSICAL | FTS_NOCHDIR | FTS_XDEV, nullptr);
    if (!walk)
        return 0;
    qint64 bytes = 0;
    while (FTSENT *entry = ::fts_read(walk)) {
        // A folder is visited before and after its contents; skipping the second visit (FTS_DP)
        // counts its blocks once. Level 0 is the path itself, so an empty folder adds up to 0.
        if (entry->fts_info == FTS_DP || !entry->fts_statp || entry->fts_info == FTS_NS
            || entry->fts_info == FTS_NSOK || entry->fts_level == 0)
            continue;
        bytes += qint64(entry->fts_statp->st_blocks) * 512;
    }
    ::fts_close(walk);
    return bytes;
}

} // namespace

QStringList localTrashFolders(const QString &homeTrash, uid_t uid)
{
    QStringList folders { homeTrash };
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return folders;
    const QByteArray own = ".Trash-" + QByteArray::number(uid);
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5)
            continue;
        // The fifth field of a mountinfo line is the mount point. The root is "/" already, so the
        // slash is added only where it is missing.
        QByteArray top = unescapedMountPoint(fields[4]);
        if (!top.endsWith('/'))
            top.append('/');
        const QByteArray folder = top + own;
        struct stat status { };
        // Only a real folder: a link planted at the top of a file system is not our Trash.
        if (::lstat(folder.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != uid)
            continue;
        if (!isOnThisMachine(top))
            continue;
        const QString path = QFile::decodeName(folder);
        // A mount point can be listed more than once when file systems are stacked on it; a
        // repeated folder would be tallied twice.
        if (!folders.contains(path))
            folders.append(path);
    }
    return folders;
}

std::optional<TrashTally> tallyTrash(const QStringList &folders)
{
    TrashTally tally;
    for (const QString &folder : folders) {
        const QByteArray path = QFile::encodeName(folder);
        const FileDescriptor trash(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!trash) {
            if (errno == ENOENT)
                continue;
            return std::nullopt;
        }
        const FileDescriptor files = openTrashPart(trash.get(), "files");
        if (!files) {
            // A Trash folder without "files" counts as empty; any other error makes the total
            // unknown.
            if (errno == ENOENT)
                continue;
            return std::nullopt;
        }
        const auto names = folderEntryNames(files.get());
        if (!names)
            return std::nullopt;
        // Only direct entries count as items: a trashed folder holding 50 files adds 1 here, while
        // its bytes include all 50.
        tally.items += names->size();
        tally.bytes += trashBytesBelow(path + "/files");
    }
    return tally;
}

qint64 emptyTrashFolders(const QStringList &folders)
{
    qint64 left = 0;
    for (const QString &folder : folders) {
        const QByteArray path = QFile::encodeName(folder);
        const FileDescriptor trash(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!trash)
            continue;
        const FileDescriptor files = openTrashPart(trash.get(), "files");
        // An item that could not be deleted keeps its info file, so that it can still be put back; when
        // "files" cannot be read, no info file is known to be free to go.
        std::optional<QList<QByteArray>> kept;
        if (files) {
            for (const QByteArray &name : folderEntryNames(files.get()).value_or(QList<QByteArray>()))
                treeRemoval::removeEntry(files.get(), name);
            // Listed again after the removals, so this holds just the names still there.
            kept = folderEntryNames(files.get());
        } else if (errno == ENOENT) {
            // No "files" folder means no item is left, so every info file may go.
            kept.emplace();
        }
        if (kept)
            left += kept->size();
        const FileDescriptor info = openTrashPart(trash.get(), "info");
        if (info && kept) {
            constexpr QByteArrayView suffix(".trashinfo");
            for (const QByteArray &name : folderEntryNames(info.get()).value_or(QList<QByteArray>())) {
                // "a.txt.trashinfo" belongs to "a.txt" and stays while that is in `kept`; info
                // files without an item are removed too.
                if (name.endsWith(suffix) && kept->contains(name.chopped(suffix.size())))
                    continue;
                treeRemoval::removeEntry(info.get(), name);
            }
        }
        ::unlinkat(trash.get(), "directorysizes", 0);
    }
    return left;
}

} // namespace orvane::platform

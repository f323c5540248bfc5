/*
 * Lists, sums up and removes what is held on disk as holding folder / plan folder / slot folder.
 * No index is kept: heldSlots walks the folders anew for info, removeAll and removeExpired, so
 * their answers follow the disk. Both removals pass their slots to remove, which checks each path
 * again before deleting, because a slot is just a path and may be out of date by then. groups
 * reads the plan folders alone and leaves out the "undone" folder.
 */
#include "OrvaneQuonLive/Storage/RecentlyDeleted.h"

#include "Platform/FileDescriptor.h"
#include "Platform/Paths.h"
#include "Platform/TreeRemoval.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <fcntl.h>
#include <fts.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::live {

namespace {

const QString undoneFolderName = QStringLiteral("undone");
constexpr qint64 keptSeconds = RecentlyDeleted::keptDays * 86'400;

// lstat does not follow links, so a link to a folder is not a folder here and is never walked as a
// plan or slot. A missing path also gives false.
bool isFolder(const QString &path)
{
    struct stat status { };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Hidden and System bring in dot files and broken links, which a plain listing leaves out. A
// folder that does not exist gives an empty list, so a holding folder not yet made reads as
// nothing held.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Unsorted);
}

} // namespace

// remove compares cleaned paths with this one, so it is cleaned in the same way once, here.
RecentlyDeleted::RecentlyDeleted(QString holding, BirthTime birthTime)
    : m_holding(platform::lexicalPath(holding))
    , m_birthTime(std::move(birthTime))
{
}

bool RecentlyDeleted::isPlanFolderName(const QString &name, bool undoneToo) const
{
    if (name == undoneFolderName)
        return undoneToo;
    // 36 characters is an identifier with its hyphens and no braces (32 digits and 4 hyphens); the
    // braced form has 38 and is refused. The length test is needed because fromString accepts the
    // braced form too.
    return name.size() == 36 && !QUuid::fromString(name).isNull();
}

QList<RecentlyDeleted::Slot> RecentlyDeleted::heldSlots() const
{
    QList<Slot> found;
    for (const QString &name : entries(m_holding)) {
        const QString group = platform::joinPath(m_holding, name);
        if (!isPlanFolderName(name, true) || !isFolder(group))
            continue;
        for (const QString &entry : entries(group)) {
            const QString slot = platform::joinPath(group, entry);
            if (!isFolder(slot))
                continue;
            // The slot folder's birth time stands for the time of deletion, and it may be absent.
            found.append(Slot { slot, m_birthTime(slot), bytesOnDisk(slot) });
        }
    }
    return found;
}

RecentlyDeletedInfo RecentlyDeleted::info() const
{
    RecentlyDeletedInfo summary;
    summary.keptDays = keptDays;
    for (const Slot &slot : heldSlots()) {
        ++summary.items;
        summary.bytes += slot.bytes;
        // A slot without a known time still counts in the items and bytes, but has no say in the
        // oldest date.
        if (slot.deletedAt && (!summary.oldest || *slot.deletedAt < *summary.oldest))
            summary.oldest = slot.deletedAt;
    }
    return summary;
}

QList<QUuid> RecentlyDeleted::groups() const
{
    QList<std::pair<QDateTime, QUuid>> dated;
    for (const QString &name : entries(m_holding)) {
        const QString group = platform::joinPath(m_holding, name);
        if (!isPlanFolderName(name, false) || !isFolder(group))
            continue;
        // A plan folder without a birth time gets a date two thousand years before 1970, which
        // puts it at the end of the newest-first order.
        dated.append({ m_birthTime(group).value_or(QDateTime::fromSecsSinceEpoch(0, Qt::UTC).addYears(-2000)),
                       QUuid::fromString(name) });
    }
    std::stable_sort(dated.begin(), dated.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<QUuid> ids;
    for (const auto &entry : dated)
        ids.append(entry.second);
    return ids;
}

// Returns how many slots were removed; one that fails a check or cannot be deleted is passed over
// and the rest go on. Removing the plan folder fails harmlessly while it still holds another slot,
// so that result is ignored.
qint64 RecentlyDeleted::remove(const QList<Slot> &chosen) const
{
    qint64 removed = 0;
    for (const Slot &slot : chosen) {
        // The slot as written, ".." taken lexically: exactly a plan folder and a slot below the holding
        // folder, never the storage cleaner's area or anything further up.
        const QString path = platform::lexicalPath(slot.path);
        const std::optional<QString> inHolding = platform::pathInside(path, m_holding);
        if (!inHolding)
            continue;
        const QStringList parts = inHolding->split(u'/');
        // "plan/slot" gives two parts. The plan folder alone gives one and a file inside a slot
        // gives three, and both are passed over.
        if (parts.size() != 2 || !isPlanFolderName(parts[0], true))
            continue;

        const platform::FileDescriptor holding(
            ::open(QFile::encodeName(m_holding).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (holding.get() < 0)
            continue;
        const QByteArray groupName = QFile::encodeName(parts[0]);
        const QByteArray slotName = QFile::encodeName(parts[1]);
        {
            // Opened relative to the holding folder and without following a link, so a plan folder
            // replaced by a link fails to open. The slot is then checked and removed through this
            // descriptor, not by walking the full path again.
            const platform::FileDescriptor group(::openat(holding.get(), groupName.constData(),
                                                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            struct stat status { };
            if (group.get() < 0
                || ::fstatat(group.get(), slotName.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0
                || !S_ISDIR(status.st_mode))
                continue;
            if (platform::treeRemoval::removeEntry(group.get(), slotName) == 0)
                ++removed;
        }
        // The plan folder goes with its last slot.
        ::unlinkat(holding.get(), groupName.constData(), AT_REMOVEDIR);
    }
    return removed;
}

qint64 RecentlyDeleted::removeAll() const
{
    return remove(heldSlots());
}

qint64 RecentlyDeleted::removeExpired(const QDateTime &now) const
{
    const QDateTime limit = now.addSecs(-keptSeconds);
    QList<Slot> expired;
    for (const Slot &slot : heldSlots()) {
        // A slot exactly at the limit stays, and one without a known time never expires; removeAll
        // still takes it.
        if (slot.deletedAt && *slot.deletedAt < limit)
            expired.append(slot);
    }
    return remove(expired);
}

quint64 RecentlyDeleted::bytesOnDisk(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat status { };
    // st_blocks counts units of 512 bytes whatever the file system's block size, so a 1-byte file
    // that occupies 4 KiB has 8 of them and counts as 4096.
    if (::lstat(native.constData(), &status) == 0 && !S_ISDIR(status.st_mode))
        return quint64(status.st_blocks) * 512;
    char *roots[] = { const_cast<char *>(native.constData()), nullptr };
    // FTS_PHYSICAL counts links themselves and not what they point to. FTS_NOCHDIR is needed
    // because the working directory belongs to the whole process, so changing it would disturb
    // other threads.
    FTS *walk = ::fts_open(roots, FTS_PHYSICAL | FTS_NOCHDIR, nullptr);
    if (walk == nullptr)
        return 0;
    quint64 bytes = 0;
    while (const FTSENT *entry = ::fts_read(walk)) {
        switch (entry->fts_info) {
        case FTS_F:
        case FTS_SL:
        case FTS_SLNONE:
        case FTS_DEFAULT:
            bytes += quint64(entry->fts_statp->st_blocks) * 512;
            break;
        // Folders add nothing for themselves, and entries that cannot be read are left out, so a
        // missing path gives 0.
        default:
            break;
        }
    }
    ::fts_close(walk);
    return bytes;
}

std::optional<QDateTime> RecentlyDeleted::birthTimeOnDisk(const QString &path)
{
    struct statx facts { };
    // statx can succeed on a file system that records no birth time, so the returned mask has to
    // be checked before the field is used.
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &facts) != 0
        || (facts.stx_mask & STATX_BTIME) == 0)
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(facts.stx_btime.tv_sec, Qt::UTC);
}

} // namespace orvane::live

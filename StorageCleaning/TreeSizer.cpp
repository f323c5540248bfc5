#include "StorageCleaning/TreeSizer.h"

#include "OrvaneSpec/Tools/AppLibraries.h"
#include "Platform/FileSystem.h"

#include <QTimeZone>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <plist/plist.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace orvane::storage {
namespace {

constexpr unsigned statxMask
    = STATX_TYPE | STATX_MODE | STATX_NLINK | STATX_INO | STATX_SIZE | STATX_BLOCKS | STATX_MTIME;

bool statAt(int at, const char *name, unsigned mask, struct statx *status)
{
    return ::statx(at, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, mask, status) == 0;
}

qint64 deviceOf(const struct statx &status)
{
    return qint64(makedev(status.stx_dev_major, status.stx_dev_minor));
}

bool isMountRoot(const struct statx &status, qint64 device)
{
#ifdef STATX_ATTR_MOUNT_ROOT
    if ((status.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
        && (status.stx_attributes & STATX_ATTR_MOUNT_ROOT))
        return true;
#endif
    return deviceOf(status) != device;
}

bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

} // namespace

TreeSizer::TreeSizer(std::shared_ptr<ScanLedger> ledger)
    : m_ledger(std::move(ledger))
{
}

bool TreeSizer::isKeepsakeFile(const QByteArray &name)
{
    static const QSet<QByteArray> names {
        "token",     "stored_tokens",  "credentials", "credentials.json", ".credentials.json",
        "auth.json", "cookies.sqlite", "cookies.txt", "id_rsa",           "id_ed25519"
    };
    const QByteArray lower = name.toLower();
    if (name.size() > 3) {
        for (const char *ending : { ".keychain", ".keychain-db", ".p12", ".pfx" })
            if (qsizetype(std::strlen(ending)) < name.size() && lower.endsWith(ending))
                return true;
    }
    return name.size() >= 4 && name.size() <= 24 && names.contains(lower);
}

bool TreeSizer::isKeepsakeFolder(const QByteArray &name)
{
    const QByteArray lower = name.toLower();
    return name.size() >= 4 && name.size() <= 24 && (lower == "localhistory" || lower == "virtualenvs");
}

std::optional<QDateTime> TreeSizer::ownersRecord(int folderDescriptor)
{
    const int file = ::openat(folderDescriptor, "info.plist", O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return std::nullopt;
    std::optional<QDateTime> result;
    struct stat status { };
    if (::fstat(file, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= 1
        && status.st_size <= 65536) {
        QByteArray bytes(qsizetype(status.st_size), Qt::Uninitialized);
        const ssize_t got = ::read(file, bytes.data(), size_t(bytes.size()));
        if (got >= 1) {
            plist_t root = nullptr;
            plist_from_memory(bytes.constData(), uint32_t(got), &root);
            if (root && plist_get_node_type(root) == PLIST_DICT) {
                plist_t date = plist_dict_get_item(root, "LastAccessedDate");
                if (date && plist_get_node_type(date) == PLIST_DATE) {
                    int32_t seconds = 0, microseconds = 0;
                    plist_get_date_val(date, &seconds, &microseconds);
                    // plist dates count from 2001-01-01.
                    result = QDateTime::fromMSecsSinceEpoch(
                        (qint64(seconds) + 978307200) * 1000 + microseconds / 1000, Qt::UTC);
                }
            }
            if (root)
                plist_free(root);
        }
    }
    ::close(file);
    return result;
}

QString TreeSizer::currentPath() const
{
    return m_path.join(QLatin1Char('/'));
}

void TreeSizer::refuse(int error, const QString &path)
{
    // Linux has no privacy protection of its own: a refusal by permissions (EACCES) or by a security
    // module (EPERM) is the operating system refusing by ownership.
    if (error == EACCES || error == EPERM)
        ++m_tally.ownershipRefusals;
    else
        ++m_tally.otherErrors;
    if (m_tally.refusedSamples.size() <= 3)
        m_tally.refusedSamples << path;
}

void TreeSizer::countFile(qint64 device, quint64 inode, quint32 links, qint64 size, qint64 allocated,
                          qint64 modified)
{
    ++m_tally.files;
    m_tally.logicalBytes += size;
    m_tally.newestWrite = std::max(m_tally.newestWrite, modified);
    if (links >= 2) {
        const FileIdentity key { device, inode };
        auto it = m_hardLinks.find(key);
        if (it == m_hardLinks.end())
            it = m_hardLinks.insert(key, HardLink { 0, links, allocated });
        ++it->seen;
        const bool first = m_ledger->hardLinks.withLock([&](QSet<FileIdentity> &seen) {
            const auto before = seen.size();
            seen.insert(key);
            return seen.size() != before;
        });
        if (first)
            m_tally.allocatedBytes += allocated;
        return;
    }
    // Linux has no clones to tell apart: a file's blocks are its own.
    m_tally.allocatedBytes += allocated;
    m_tally.reclaimableBytes += allocated;
}

void TreeSizer::inspectFile(int parent, const QByteArray &name, const FileIdentity &identity,
                            ItemFacts &facts)
{
    const int file = ::openat(parent, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return;
    struct stat status { };
    if (::fstat(file, &status) == 0 && S_ISREG(status.st_mode) && qint64(status.st_dev) == identity.device
        && status.st_ino == identity.inode) {
        if (status.st_size >= 8) {
            char head[8], tail[8];
            if (::pread(file, head, 8, 0) == 8 && std::memcmp(head, "encrcdsa", 8) == 0)
                facts.isEncryptedImage = true;
            if (::pread(file, tail, 8, status.st_size - 8) == 8 && std::memcmp(tail, "cdsaencr", 8) == 0)
                facts.isEncryptedImage = true;
        }
        facts.wasInspected = true;
    }
    ::close(file);
}

std::optional<ItemFacts> TreeSizer::measure(const QString &name, const Folder &parent,
                                            const QString &fullPath, MeasurementNeeds needs)
{
    m_tally = Tally();
    m_path = QStringList { fullPath };
    m_notesKeepsakes = needs.keepsakes;
    m_hardLinks.clear();
    if (appLibraries::isLibraryName(name))
        return std::nullopt;

    const QByteArray bytes = name.toUtf8();
    struct statx status { };
    if (!statAt(parent.descriptor(), bytes.constData(), statxMask | STATX_BTIME, &status))
        return std::nullopt;
    ItemFacts facts;
    const mode_t mode = status.stx_mode;
    facts.kind = S_ISREG(mode) ? EntryKind::file
        : S_ISDIR(mode)        ? EntryKind::folder
        : S_ISLNK(mode)        ? EntryKind::link
                               : EntryKind::other;
    facts.identity = { deviceOf(status), status.stx_ino };
    facts.modified = status.stx_mtime.tv_sec;
    if (status.stx_mask & STATX_BTIME)
        facts.added = status.stx_btime.tv_sec;

    switch (facts.kind) {
    case EntryKind::folder: {
        const int folder = ::openat(parent.descriptor(), bytes.constData(), folderFlags);
        if (folder < 0) {
            refuse(errno, fullPath);
            break;
        }
        struct stat opened { };
        if (::fstat(folder, &opened) != 0 || qint64(opened.st_dev) != facts.identity.device
            || opened.st_ino != facts.identity.inode) {
            ++m_tally.otherErrors;
            if (m_tally.refusedSamples.size() <= 3)
                m_tally.refusedSamples << fullPath;
            ::close(folder);
            break;
        }
        if (!platform::isOnThisMachine(platform::fileSystemKind(folder))) {
            // A FUSE or network file system is treated as a folder kept in the cloud: never entered.
            ++m_tally.cloudOnlyFolders;
            ::close(folder);
            break;
        }
        ++m_tally.folders;
        if (needs.ownersRecord)
            facts.ownersRecord = ownersRecord(folder);
        if (needs.useInspection)
            facts.wasInspected = true;
        walk(folder, facts.identity.device);
        ::close(folder);
        break;
    }
    case EntryKind::link:
        ++m_tally.links;
        break;
    case EntryKind::other:
        break;
    case EntryKind::file:
        countFile(facts.identity.device, status.stx_ino, status.stx_nlink, qint64(status.stx_size),
                  qint64(status.stx_blocks) * 512, status.stx_mtime.tv_sec);
        if (needs.useInspection)
            inspectFile(parent.descriptor(), bytes, facts.identity, facts);
        if (m_notesKeepsakes && isKeepsakeFile(bytes))
            m_tally.keepsakes << name;
        break;
    }

    for (const HardLink &link : std::as_const(m_hardLinks)) {
        if (link.seen < link.names)
            m_tally.pinnedBytes += link.bytes;
        else
            m_tally.reclaimableBytes += link.bytes;
    }
    facts.tally = m_tally;
    return facts;
}

void TreeSizer::walk(int folder, qint64 device)
{
    if (m_ledger->cancel && m_ledger->cancel->isCancelled())
        return;
    const int duplicate = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR *stream = duplicate >= 0 ? ::fdopendir(duplicate) : nullptr;
    if (!stream) {
        const int error = errno;
        if (duplicate >= 0)
            ::close(duplicate);
        refuse(error, currentPath());
        return;
    }
    QList<QByteArray> subfolders;
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(stream);
        if (!entry) {
            if (errno != 0) // the listing broke off: what was read so far still counts
                refuse(errno, currentPath());
            break;
        }
        const char *name = entry->d_name;
        if (isDotOrDotDot(name))
            continue;
        if (!m_ledger->claimed.isEmpty() && m_ledger->claimed.contains(FileIdentity { device, entry->d_ino }))
            continue;
        struct statx status { };
        if (!statAt(folder, name, statxMask, &status)) {
            if (errno != ENOENT) // an entry that vanished since the listing is simply gone
                refuse(errno, currentPath() + QLatin1Char('/') + QString::fromUtf8(name));
            continue;
        }
        const mode_t mode = status.stx_mode;
        if (S_ISREG(mode)) {
            countFile(device, status.stx_ino, status.stx_nlink, qint64(status.stx_size),
                      qint64(status.stx_blocks) * 512, status.stx_mtime.tv_sec);
            if (m_notesKeepsakes && m_tally.keepsakes.size() <= 3 && isKeepsakeFile(QByteArray(name)))
                m_tally.keepsakes << QString::fromUtf8(name);
        } else if (S_ISDIR(mode)) {
            if (isMountRoot(status, device)) {
                ++m_tally.mountPoints;
            } else if (appLibraries::isLibraryName(name)) {
                if (m_tally.closedLibraries.size() <= 3)
                    m_tally.closedLibraries << QString::fromUtf8(name);
            } else {
                ++m_tally.folders;
                const qint64 allocated = qint64(status.stx_blocks) * 512;
                m_tally.allocatedBytes += allocated;
                m_tally.reclaimableBytes += allocated;
                m_tally.newestFolderChange
                    = std::max(m_tally.newestFolderChange, qint64(status.stx_mtime.tv_sec));
                if (m_notesKeepsakes && m_tally.keepsakes.size() <= 3 && isKeepsakeFolder(QByteArray(name)))
                    m_tally.keepsakes << QString::fromUtf8(name);
                subfolders << QByteArray(name);
            }
        } else if (S_ISLNK(mode)) {
            ++m_tally.links;
            const qint64 allocated = qint64(status.stx_blocks) * 512;
            m_tally.allocatedBytes += allocated;
            m_tally.reclaimableBytes += allocated;
        } else if (S_ISSOCK(mode) || S_ISFIFO(mode)) {
            ++m_tally.meetingPoints;
        }
    }
    ::closedir(stream);

    for (const QByteArray &name : std::as_const(subfolders)) {
        if (m_ledger->cancel && m_ledger->cancel->isCancelled())
            return;
        const int child = ::openat(folder, name.constData(), folderFlags);
        if (child < 0) {
            refuse(errno, currentPath() + QLatin1Char('/') + QString::fromUtf8(name));
            continue;
        }
        m_path << QString::fromUtf8(name);
        walk(child, device);
        m_path.removeLast();
        ::close(child);
    }
}

} // namespace orvane::storage

/*
 * Measures an item with statx() calls relative to open folder descriptors, adding what it finds to
 * one running Tally. measureItem() resets the tally, path and hard links, then sends a folder
 * through walk(), which lists one folder at a time with readFolder() and can pass subfolders to a
 * SubtreeSharing. A passed subfolder is measured by measureBelow(), which needs a sizer that is
 * not busy, as it resets the same members. Tally::absorb() and merge() join such parts, and
 * settle() must follow the last merge. Sizers of one scan share the ScanLedger: the claimed items,
 * the cancel flag and the hard links already counted.
 */
#include "StorageCleaning/TreeSizer.h"

#include "OrvaneCore/FileReading.h"
#include "OrvaneSpec/Tools/AppLibraries.h"
#include "Platform/FileDescriptor.h"
#include "Platform/FileSystem.h"
#include "Platform/OpenFolder.h"
#include "Platform/PropertyList.h"

#include <QTimeZone>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orvane::storage {
namespace {

// The fields the counts need. measureItem() adds Lineage::statxMask, because birth and change
// times matter for the item itself but not for what lies below it.
constexpr unsigned statxMask
    = STATX_TYPE | STATX_MODE | STATX_NLINK | STATX_INO | STATX_SIZE | STATX_BLOCKS | STATX_MTIME;

// Reads the status of a link itself, not of its target, and does not set off an automount just by
// looking at a name. On false, errno holds the reason.
bool statAt(int at, const char *name, unsigned mask, struct statx *status)
{
    return ::statx(at, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, mask, status) == 0;
}

// Goes through identityOf() so that the number compares directly with FileIdentity::device, the
// form the walk carries its device in.
qint64 deviceOf(const struct statx &status)
{
    return platform::identityOf(status).device;
}

bool isMountRoot(const struct statx &status, qint64 device)
{
#ifdef STATX_ATTR_MOUNT_ROOT
    // A bind mount can have the same device number as the folder around it, so the attribute is
    // asked first. The mask tells whether the attribute was reported at all; without it, the
    // device comparison below decides.
    if ((status.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
        && (status.stx_attributes & STATX_ATTR_MOUNT_ROOT))
        return true;
#endif
    return deviceOf(status) != device;
}

bool isDotOrDotDot(const char *name)
{
    // Each test runs only if the one before it found a character, so a short name is not read past
    // its end. "..a" and ".git" are ordinary names and return false.
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// O_NOFOLLOW and O_DIRECTORY make the open fail if the name has become a link or a file since it
// was listed, so a walk cannot be led out of its tree that way.
constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

qint64 nanoseconds(const struct statx_timestamp &stamp)
{
    // For example, 2 s and 5 ns give 2'000'000'005.
    return qint64(stamp.tv_sec) * 1'000'000'000 + stamp.tv_nsec;
}

} // namespace

Lineage Lineage::of(const struct statx &status)
{
    Lineage lineage;
    // stx_mask says what the file system really delivered. Without a birth time `born` stays
    // empty, which sends isSameItem() to its weaker comparison.
    if (status.stx_mask & STATX_BTIME)
        lineage.born = nanoseconds(status.stx_btime);
    lineage.changed = nanoseconds(status.stx_ctime);
    lineage.size = qint64(status.stx_size);
    return lineage;
}

bool Lineage::isSameItem(const Lineage &now) const
{
    // A birth time never changes while the item lives; the change time and size change with any write, so
    // without a birth time an item written to since is taken for another.
    if (born)
        return now.born == born;
    return now.changed == changed && now.size == size;
}

void keepSample(QStringList &samples, const QString &name)
{
    constexpr qsizetype kept = 4;
    // The list is sorted, so a full one can turn a name away by looking at its last entry alone.
    // Otherwise the name goes in at its place and the last drops out: a, c, d, e given b becomes
    // a, b, c, d.
    if (samples.size() == kept && !(name < samples.last()))
        return;
    samples.insert(std::lower_bound(samples.begin(), samples.end(), name), name);
    if (samples.size() > kept)
        samples.removeLast();
}

// Files with several names are not finished by this addition: their pinned and reclaimable bytes
// come from settle(), over the merged hard links.
void Tally::absorb(const Tally &part)
{
    files += part.files;
    folders += part.folders;
    links += part.links;
    logicalBytes += part.logicalBytes;
    allocatedBytes += part.allocatedBytes;
    reclaimableBytes += part.reclaimableBytes;
    pinnedBytes += part.pinnedBytes;
    // Dates take the later of the two; adding them up would mean nothing.
    newestWrite = std::max(newestWrite, part.newestWrite);
    newestFolderChange = std::max(newestFolderChange, part.newestFolderChange);
    meetingPoints += part.meetingPoints;
    privacyRefusals += part.privacyRefusals;
    ownershipRefusals += part.ownershipRefusals;
    otherErrors += part.otherErrors;
    mountPoints += part.mountPoints;
    cloudOnlyFolders += part.cloudOnlyFolders;
    // Each part kept its own four first names, so the four first of the whole are among them and
    // the order in which parts are absorbed does not matter.
    for (const QString &name : part.keepsakes)
        keepSample(keepsakes, name);
    for (const QString &path : part.refusedSamples)
        keepSample(refusedSamples, path);
    for (const QString &name : part.closedLibraries)
        keepSample(closedLibraries, name);
}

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
        // The ending must be shorter than the name: "My.P12" matches through its lower-case form,
        // while a file called just ".p12" does not.
        for (const char *ending : { ".keychain", ".keychain-db", ".p12", ".pfx" })
            if (qsizetype(std::strlen(ending)) < name.size() && lower.endsWith(ending))
                return true;
    }
    // The listed names are 5 to 17 bytes long, so the bounds merely spare a lookup. A name of more
    // than 24 bytes added to the set would never match unless the bound grows too.
    return name.size() >= 4 && name.size() <= 24 && names.contains(lower);
}

bool TreeSizer::isKeepsakeFolder(const QByteArray &name)
{
    const QByteArray lower = name.toLower();
    return name.size() >= 4 && name.size() <= 24 && (lower == "localhistory" || lower == "virtualenvs");
}

// A file that cannot be read, is empty or does not parse gives no date, and none of these is
// counted as a refusal in the tally.
std::optional<QDateTime> TreeSizer::ownersRecord(int folderDescriptor)
{
    const Expected<QByteArray, FileReadFailure> bytes = readWholeFile(
        folderDescriptor, "info.plist", { .links = FileToRead::Links::refuse, .sizeLimit = 65536 });
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    const std::optional<platform::PlistValue> root = platform::readPropertyList(*bytes);
    if (!root)
        return std::nullopt;
    return root->dateAt(QStringLiteral("LastAccessedDate"));
}

QString TreeSizer::currentPath() const
{
    // The first element is the full path the walk was given, followed by one name for each level
    // entered: { "/data/x", "a", "b" } gives "/data/x/a/b".
    return m_path.join(QLatin1Char('/'));
}

void TreeSizer::refuse(int error, const QString &path)
{
    // Linux has no privacy protection of its own: a refusal by permissions (EACCES) or by a security
    // module (EPERM) is the kernel refusing by ownership.
    if (error == EACCES || error == EPERM)
        ++m_tally.ownershipRefusals;
    else
        ++m_tally.otherErrors;
    keepSample(m_tally.refusedSamples, path);
}

// Logical bytes grow for every name met, but blocks are handled by link count. With one name they
// are allocated and reclaimable at once; with more, they are allocated once per scan and await
// settle() for the rest.
void TreeSizer::countFile(qint64 device, quint64 inode, quint32 links, qint64 size, qint64 allocated,
                          qint64 modified)
{
    ++m_tally.files;
    m_tally.logicalBytes += size;
    m_tally.newestWrite = std::max(m_tally.newestWrite, modified);
    if (links >= 2) {
        const FileIdentity key { device, inode };
        // This table belongs to the item being measured and counts how many of the file's names
        // were met inside it, apart from the ledger's set, which spans the scan.
        auto it = m_hardLinks.find(key);
        if (it == m_hardLinks.end())
            it = m_hardLinks.insert(key, HardLink { 0, links, allocated });
        ++it->seen;
        // Looking and inserting happen under one lock, so of two threads that meet the same file
        // only one sees the set grow and counts its blocks. An item that comes later adds nothing
        // to allocatedBytes, yet still settles the file as pinned or reclaimable for itself.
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
    const Expected<OpenedFile, FileReadFailure> opened
        = openFileToRead(parent, name.constData(), { .links = FileToRead::Links::refuse });
    if (!opened)
        return;
    const FileDescriptor &file = opened->descriptor;
    const struct stat &status = opened->facts;
    // The name is opened again after its status was read, so another file may stand there by now.
    // In that case nothing is noted and wasInspected stays false.
    if (qint64(status.st_dev) == identity.device && status.st_ino == identity.inode) {
        // Below 8 bytes there is no full marker to compare, and the offset of the tail would be
        // negative. At exactly 8 bytes both reads cover the same bytes.
        if (status.st_size >= 8) {
            char head[8], tail[8];
            if (::pread(file.get(), head, 8, 0) == 8 && std::memcmp(head, "encrcdsa", 8) == 0)
                facts.isEncryptedImage = true;
            if (::pread(file.get(), tail, 8, status.st_size - 8) == 8
                && std::memcmp(tail, "cdsaencr", 8) == 0)
                facts.isEncryptedImage = true;
        }
        facts.wasInspected = true;
    }
}

std::optional<ItemFacts> TreeSizer::measure(const QString &name, const Folder &parent,
                                            const QString &fullPath, MeasurementNeeds needs)
{
    std::optional<ItemFacts> facts = measureItem(name, parent, fullPath, needs, nullptr);
    // Nothing was shared, so this walk met every name it is going to meet and the hard links can
    // be settled at once.
    if (facts)
        settle(facts->tally, m_hardLinks);
    return facts;
}

std::optional<ItemFacts> TreeSizer::measure(const QString &name, const Folder &parent,
                                            const QString &fullPath, MeasurementNeeds needs,
                                            SubtreeSharing &sharing, HardLinks &part)
{
    std::optional<ItemFacts> facts = measureItem(name, parent, fullPath, needs, &sharing);
    // Left unsettled on purpose, since other parts may hold further names of the same files. When
    // measureItem() returns nothing the table is empty, because it is cleared first.
    part = m_hardLinks;
    return facts;
}

// Counts only what lies below the folder. The folder itself and its blocks were already counted by
// the readFolder() that listed it, so absorbing this part counts nothing twice.
TreeSizer::Part TreeSizer::measureBelow(int folder, const QString &path, qint64 device, bool notesKeepsakes,
                                        SubtreeSharing &sharing)
{
    const platform::FileDescriptor owned(folder); // handed over: closed once it is walked
    m_tally = Tally();
    m_path = QStringList { path };
    m_notesKeepsakes = notesKeepsakes;
    m_hardLinks.clear();
    walk(folder, device, &sharing);
    return Part { m_tally, m_hardLinks };
}

void TreeSizer::merge(HardLinks &into, const HardLinks &part)
{
    for (auto it = part.cbegin(); it != part.cend(); ++it) {
        HardLink &link = into[it.key()];
        // A key not yet present starts at zero. Only `seen` adds up; the number of names and the
        // bytes describe the file itself and are the same fact in each part.
        link.seen += it->seen;
        link.names = it->names;
        link.bytes = it->bytes;
    }
}

void TreeSizer::settle(Tally &tally, const HardLinks &hardLinks)
{
    for (const HardLink &link : hardLinks) {
        // A file of 8192 bytes with 3 names, 2 of them in the item, stays on disk when the item
        // goes, so its bytes are pinned. With all 3 inside they are reclaimable. Settling two
        // parts separately, each with one of 2 names, would wrongly pin the bytes twice.
        if (link.seen < link.names)
            tally.pinnedBytes += link.bytes;
        else
            tally.reclaimableBytes += link.bytes;
    }
}

std::optional<ItemFacts> TreeSizer::measureItem(const QString &name, const Folder &parent,
                                                const QString &fullPath, MeasurementNeeds needs,
                                                SubtreeSharing *sharing)
{
    m_tally = Tally();
    m_path = QStringList { fullPath };
    m_notesKeepsakes = needs.keepsakes;
    m_hardLinks.clear();
    // Checked before the file system is touched, so a library is not even asked for its status.
    if (appLibraries::isLibraryName(name))
        return std::nullopt;

    const QByteArray bytes = name.toUtf8();
    struct statx status { };
    if (!statAt(parent.descriptor(), bytes.constData(), statxMask | Lineage::statxMask, &status))
        return std::nullopt;
    ItemFacts facts;
    const mode_t mode = status.stx_mode;
    facts.kind = S_ISREG(mode) ? EntryKind::file
        : S_ISDIR(mode)        ? EntryKind::folder
        : S_ISLNK(mode)        ? EntryKind::link
                               : EntryKind::other;
    facts.identity = platform::identityOf(status);
    facts.lineage = Lineage::of(status);
    facts.modified = status.stx_mtime.tv_sec;
    if (status.stx_mask & STATX_BTIME)
        facts.added = status.stx_btime.tv_sec;

    switch (facts.kind) {
    case EntryKind::folder: {
        const platform::FileDescriptor folder(::openat(parent.descriptor(), bytes.constData(), folderFlags));
        if (!folder) {
            // A refused folder still returns facts: its kind, identity and dates stand, and the
            // tally carries the refusal.
            refuse(errno, fullPath);
            break;
        }
        struct stat opened { };
        // Between the status and the open, another folder may have taken the name. Walking it
        // would put its contents under the identity and lineage of the first.
        if (::fstat(folder.get(), &opened) != 0 || qint64(opened.st_dev) != facts.identity.device
            || opened.st_ino != facts.identity.inode) {
            ++m_tally.otherErrors;
            keepSample(m_tally.refusedSamples, fullPath);
            break;
        }
        if (!platform::isOnThisMachine(platform::fileSystemKind(folder.get()))) {
            // A FUSE or network file system is treated as a folder kept in the cloud: never entered.
            ++m_tally.cloudOnlyFolders;
            break;
        }
        ++m_tally.folders;
        if (needs.ownersRecord)
            facts.ownersRecord = ownersRecord(folder.get());
        // For a folder the mark is set without looking at any content; only files go through
        // inspectFile().
        if (needs.useInspection)
            facts.wasInspected = true;
        walk(folder.get(), facts.identity.device, sharing);
        break;
    }
    case EntryKind::link:
        ++m_tally.links;
        break;
    case EntryKind::other:
        break;
    case EntryKind::file:
        // stx_blocks counts units of 512 bytes whatever block size the file system uses: 8 blocks
        // are 4096 bytes. A sparse file can therefore take less than its size.
        countFile(facts.identity.device, status.stx_ino, status.stx_nlink, qint64(status.stx_size),
                  qint64(status.stx_blocks) * 512, status.stx_mtime.tv_sec);
        if (needs.useInspection)
            inspectFile(parent.descriptor(), bytes, facts.identity, facts);
        if (m_notesKeepsakes && isKeepsakeFile(bytes))
            keepSample(m_tally.keepsakes, name);
        break;
    }

    facts.tally = m_tally;
    return facts;
}

QList<QByteArray> TreeSizer::readFolder(int folder, qint64 device)
{
    QList<QByteArray> subfolders;
    // The listing runs on a duplicate, because the walk goes on opening subfolders relative to
    // `folder` after this returns.
    const platform::FolderStream stream = platform::FolderStream::duplicateOf(folder);
    if (!stream) {
        const int error = errno;
        refuse(error, currentPath());
        return subfolders;
    }
    for (;;) {
        // readdir() returns null both at the end and on an error and leaves errno alone at the
        // end, so only a value cleared beforehand tells the two apart.
        errno = 0;
        const dirent *entry = ::readdir(stream.get());
        if (!entry) {
            if (errno != 0) // the listing broke off: what was read so far still counts
                refuse(errno, currentPath());
            break;
        }
        const char *name = entry->d_name;
        if (isDotOrDotDot(name))
            continue;
        // A claimed entry is passed over before its status is read: it adds to no count, and a
        // claimed folder is not entered.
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
            if (m_notesKeepsakes && isKeepsakeFile(QByteArray(name)))
                keepSample(m_tally.keepsakes, QString::fromUtf8(name));
        } else if (S_ISDIR(mode)) {
            // Asked before the library name, so a library that is itself a mount counts as a mount
            // point. Neither kind adds to the folder count or gets into the list to enter.
            if (isMountRoot(status, device)) {
                ++m_tally.mountPoints;
            } else if (appLibraries::isLibraryName(name)) {
                keepSample(m_tally.closedLibraries, QString::fromUtf8(name));
            } else {
                ++m_tally.folders;
                // A folder's own blocks count as allocated and reclaimable, but its size is left
                // out of logicalBytes.
                const qint64 allocated = qint64(status.stx_blocks) * 512;
                m_tally.allocatedBytes += allocated;
                m_tally.reclaimableBytes += allocated;
                m_tally.newestFolderChange
                    = std::max(m_tally.newestFolderChange, qint64(status.stx_mtime.tv_sec));
                if (m_notesKeepsakes && isKeepsakeFolder(QByteArray(name)))
                    keepSample(m_tally.keepsakes, QString::fromUtf8(name));
                // Kept as raw bytes because openat() needs the exact name; turning a name that is
                // not valid UTF-8 into a QString and back would change it.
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
    return subfolders;
}

void TreeSizer::shareShallowest(std::vector<Level> &levels, qint64 device, SubtreeSharing &sharing)
{
    for (std::size_t depth = 0; depth < levels.size(); ++depth) {
        Level &level = levels[depth];
        if (level.next == level.subfolders.size())
            continue;
        // Moving `next` on before the open means a subfolder that fails is refused once and not
        // tried again, and one that is shared is not walked here as well.
        const QByteArray name = level.subfolders[level.next++];
        // m_path has one element per level, so depth 1 of { "/x", "a", "b" } takes "/x" and "a",
        // giving "/x/a/" and the name, although the walk itself is deeper.
        const QString path = QStringList(m_path.mid(0, qsizetype(depth) + 1)).join(QLatin1Char('/'))
            + QLatin1Char('/') + QString::fromUtf8(name);
        const int child = ::openat(level.folder, name.constData(), folderFlags);
        if (child < 0)
            refuse(errno, path);
        else
            sharing.share(child, path, device);
        return;
    }
}

void TreeSizer::walk(int root, qint64 device, SubtreeSharing *sharing)
{
    // Depth first with a stack of its own, so that how deep a tree goes costs no call stack; each level
    // holds its folder open (every open is relative to its parent, never by path) and the names of the
    // subfolders still to enter.
    const auto cancelled = [&] { return m_ledger->cancel && m_ledger->cancel->isCancelled(); };
    // A cancelled walk returns like a finished one, leaving in the tally whatever it had counted
    // so far.
    if (cancelled())
        return;
    std::vector<Level> levels;
    // The root level leaves `owned` empty: the descriptor belongs to the caller and must stay open
    // until the walk returns.
    levels.push_back(Level { root, readFolder(root, device) });
    while (!levels.empty() && !cancelled()) {
        Level &level = levels.back();
        if (level.next == level.subfolders.size()) {
            // The root's path was there before the walk, so only levels the walk pushed take a
            // name off again.
            if (levels.size() > 1)
                m_path.removeLast();
            levels.pop_back();
            continue;
        }
        if (sharing && sharing->wantsSubtree())
            shareShallowest(levels, device, *sharing);
        // Checked again because shareShallowest() may have just given away this level's last
        // subfolder. It does not resize `levels`, so the reference still holds.
        if (level.next == level.subfolders.size())
            continue;
        const QByteArray name = level.subfolders[level.next++];
        platform::FileDescriptor child(::openat(level.folder, name.constData(), folderFlags));
        if (!child) {
            // Too many folders open at once (a tree thousands of levels deep) is counted as a refusal too.
            refuse(errno, currentPath() + QLatin1Char('/') + QString::fromUtf8(name));
            continue;
        }
        // The name goes on before the listing, so that refusals inside readFolder() report the
        // path of this folder and not of its parent.
        m_path << QString::fromUtf8(name);
        QList<QByteArray> inside = readFolder(child.get(), device);
        // Braced initializers run from left to right, so the number is read before the descriptor
        // is moved into the level that closes it. The push may move the levels in memory; `level`
        // must not be used after it.
        levels.push_back(Level { child.get(), std::move(inside), 0, std::move(child) });
    }
    // Only a cancelled walk still has levels here. With three left, two names come off and m_path
    // is back to the path it started with.
    for (std::size_t i = 1; i < levels.size(); ++i)
        m_path.removeLast(); // the folders the walk opened close with their levels
}

} // namespace orvane::storage

// Measuring one storage item, a file or a whole folder tree: what it holds, its logical, allocated and
// reclaimable bytes (hard-linked files counted once per scan, space that stays in use elsewhere counted
// as pinned), and the dates and marks the readiness check decides on. Never follows a link, never enters
// another mount, a FUSE or network file system, or an app's media library.
#pragma once

#include "Platform/FileDescriptor.h"
#include "StorageCleaning/Folder.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <optional>
#include <sys/stat.h>
#include <vector>

namespace orvane::storage {

struct Tally {
    qint64 files = 0;
    qint64 folders = 0;
    qint64 links = 0;
    qint64 logicalBytes = 0;
    qint64 allocatedBytes = 0;
    qint64 reclaimableBytes = 0;
    qint64 pinnedBytes = 0;
    qint64 newestWrite = 0; // seconds since 1970
    qint64 newestFolderChange = 0;
    qint64 meetingPoints = 0; // sockets and named pipes
    QStringList keepsakes;
    qint64 privacyRefusals = 0;
    qint64 ownershipRefusals = 0;
    qint64 otherErrors = 0;
    QStringList refusedSamples;
    qint64 mountPoints = 0;
    qint64 cloudOnlyFolders = 0; // on Linux: FUSE and network file systems, never entered
    QStringList closedLibraries;

    qint64 refusals() const { return privacyRefusals + ownershipRefusals + otherErrors; }
    // Adds what another walk of the same item counted (a part measured on another thread).
    void absorb(const Tally &part);
    bool operator==(const Tally &) const = default;
};

// Keeps the four first names in text order, whichever order the walks met them in.
void keepSample(QStringList &samples, const QString &name);

// What tells an item apart from one made later on its device and inode number (a file system hands a
// freed inode to the next item): its birth time where the file system records one, else its change time
// and size. Times in nanoseconds since 1970.
struct Lineage {
    static constexpr unsigned statxMask = STATX_BTIME | STATX_CTIME | STATX_SIZE;
    static Lineage of(const struct statx &status);

    std::optional<qint64> born;
    qint64 changed = 0;
    qint64 size = 0;

    // Whether `now`, read of the item at this moment, is of the same item these marks were kept of.
    bool isSameItem(const Lineage &now) const;
    bool operator==(const Lineage &) const = default;
};

struct ItemFacts {
    EntryKind kind = EntryKind::other;
    FileIdentity identity;
    Lineage lineage;
    Tally tally;
    qint64 modified = 0;
    qint64 added = 0; // the birth time where the file system records one, else 0
    std::optional<QDateTime> ownersRecord;
    bool wasInspected = false;
    qint64 opened = 0; // 0: Linux keeps no trusted last-opened time on the file itself
    bool isEncryptedImage = false;

    bool operator==(const ItemFacts &) const = default;
};

struct MeasurementNeeds {
    bool ownersRecord = false; // age signal xcodeLastAccessed
    bool useInspection = false; // age signal added
    bool keepsakes = false; // rule takes unknown folders
};

// Shared by every sizer of one scan.
class ScanLedger {
public:
    ScanLedger(QSet<FileIdentity> claimedItems, CancelFlagRef flag)
        : claimed(std::move(claimedItems))
        , cancel(std::move(flag))
    {
    }

    Mutex<QSet<FileIdentity>> hardLinks;
    const QSet<FileIdentity> claimed;
    const CancelFlagRef cancel;
};

// Takes folders off a walk for other threads to measure, while some of them wait for work.
class SubtreeSharing {
public:
    virtual ~SubtreeSharing() = default;
    // Cheap enough to ask before every folder.
    virtual bool wantsSubtree() const = 0;
    // Hands over the open folder (the callee closes it) at `path`, on `device`.
    virtual void share(int folder, const QString &path, qint64 device) = 0;
};

class TreeSizer {
public:
    // A file with several names, as far as the walks of one item have met it.
    struct HardLink {
        quint32 seen = 0;
        quint32 names = 0;
        qint64 bytes = 0;
    };
    using HardLinks = QHash<FileIdentity, HardLink>;
    // What a walk of part of an item counted.
    struct Part {
        Tally tally;
        HardLinks hardLinks;
    };

    explicit TreeSizer(std::shared_ptr<ScanLedger> ledger);

    // None when the item is an app's media library or its status cannot be read.
    std::optional<ItemFacts> measure(const QString &name, const Folder &parent, const QString &fullPath,
                                     MeasurementNeeds needs);
    // The same, handing subfolders to `sharing` on the way: the facts then hold only what this walk
    // counted, and `part` its hard links; settle() finishes the item once every part is in.
    std::optional<ItemFacts> measure(const QString &name, const Folder &parent, const QString &fullPath,
                                     MeasurementNeeds needs, SubtreeSharing &sharing, HardLinks &part);
    // Everything below an open folder handed over by another walk (closed when done).
    Part measureBelow(int folder, const QString &path, qint64 device, bool notesKeepsakes,
                      SubtreeSharing &sharing);
    static void merge(HardLinks &into, const HardLinks &part);
    // Sorts the item's files with several names into pinned and reclaimable bytes.
    static void settle(Tally &tally, const HardLinks &hardLinks);

    static bool isKeepsakeFile(const QByteArray &name);
    static bool isKeepsakeFolder(const QByteArray &name);
    // LastAccessedDate of an info.plist inside the folder, as Xcode keeps it in a project's build data.
    static std::optional<QDateTime> ownersRecord(int folderDescriptor);

private:
    std::optional<ItemFacts> measureItem(const QString &name, const Folder &parent, const QString &fullPath,
                                         MeasurementNeeds needs, SubtreeSharing *sharing);
    // One folder of a walk's path: open, with the names of the subfolders still to enter.
    struct Level {
        int folder;
        QList<QByteArray> subfolders;
        qsizetype next = 0;
        platform::FileDescriptor owned; // the folder, when the walk opened it (not the root it was given)
    };
    void walk(int root, qint64 device, SubtreeSharing *sharing);
    // Hands the next subfolder of the shallowest level that has one, the largest part still to walk.
    void shareShallowest(std::vector<Level> &levels, qint64 device, SubtreeSharing &sharing);
    // Counts what one folder holds and gives the names of the subfolders to enter.
    QList<QByteArray> readFolder(int folder, qint64 device);
    void countFile(qint64 device, quint64 inode, quint32 links, qint64 size, qint64 allocated,
                   qint64 modified);
    void refuse(int error, const QString &path);
    void inspectFile(int parent, const QByteArray &name, const FileIdentity &identity, ItemFacts &facts);
    QString currentPath() const;

    std::shared_ptr<ScanLedger> m_ledger;
    Tally m_tally;
    QStringList m_path;
    HardLinks m_hardLinks;
    bool m_notesKeepsakes = false;
};

} // namespace orvane::storage

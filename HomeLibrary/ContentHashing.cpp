/*
 * Takes a snapshot of a file's identity, sizes, times and block sharing, and later hashes the file
 * against that snapshot. readRecord fills a Record from one statx call and the file's extents;
 * hashContents opens the path again, refuses it unless it still matches the Record, then feeds
 * pieces of it to SHA-256. So a Record must come first, and a stale one gives no digest. Two
 * pieces of state are shared by all threads: which devices are local, and whether the kernel
 * answers cache queries.
 */
#include "HomeLibrary/ContentHashing.h"

#include "OrvaneCore/FileReading.h"
#include "OrvaneCore/Mutex.h"
#include "Platform/CryptoLibrary.h"
#include "Platform/FileDescriptor.h"
#include "Platform/FileSystem.h"
#include "Platform/OpenFolder.h"

#include <QFile>
#include <QHash>

#include <atomic>
#include <fcntl.h>
#include <functional>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <memory>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace orvane::library {

namespace {

// Neither chunk may exceed fullChunk, the size of the read buffer that both modes use.
constexpr qint64 sampleChunk = 16'384;
constexpr qint64 fullChunk = 1'048'576;

qint64 nanoseconds(const struct statx_timestamp &t)
{
    return qint64(t.tv_sec) * 1'000'000'000 + qint64(t.tv_nsec);
}

// fstat reports this type and statx the other; both overloads must scale alike, since hashContents
// compares their results. 2 s and 5 ns give 2,000,000,005.
qint64 nanoseconds(const struct timespec &t)
{
    return qint64(t.tv_sec) * 1'000'000'000 + qint64(t.tv_nsec);
}

// Whether every extent of the file is shared with another file (reflinks on btrfs and XFS), and the
// physical address of the first extent then.
std::pair<bool, quint64> sharedExtents(int fd)
{
    constexpr unsigned batch = 64;
    std::vector<char> buffer(sizeof(struct fiemap) + batch * sizeof(struct fiemap_extent));
    auto *map = reinterpret_cast<struct fiemap *>(buffer.data());
    quint64 start = 0;
    quint64 first = 0;
    bool any = false;
    for (;;) {
        // The kernel has written its results over the request, so each round starts from a cleared
        // buffer.
        std::fill(buffer.begin(), buffer.end(), 0);
        map->fm_start = start;
        map->fm_length = FIEMAP_MAX_OFFSET - start;
        map->fm_flags = 0; // no sync: extents of data still in the cache are not shared anyway
        map->fm_extent_count = batch;
        // A file without extents, such as an empty one, ends here in the first round with `any`
        // false and so does not count as shared.
        if (::ioctl(fd, FS_IOC_FIEMAP, map) != 0 || map->fm_mapped_extents == 0)
            return { any, any ? first : 0 };
        for (unsigned i = 0; i < map->fm_mapped_extents; ++i) {
            const struct fiemap_extent &extent = map->fm_extents[i];
            if (!(extent.fe_flags & FIEMAP_EXTENT_SHARED))
                return { false, 0 };
            if (!any)
                first = extent.fe_physical;
            any = true;
            if (extent.fe_flags & FIEMAP_EXTENT_LAST)
                return { true, first };
            // The next batch starts where the last extent seen ends: logical 1,048,576 with length
            // 131,072 continues at 1,179,648.
            start = extent.fe_logical + extent.fe_length;
        }
    }
}

// Whether a device holds a local file system, asked once per device.
bool deviceIsLocal(dev_t device, const std::function<platform::FileSystemKind()> &ask)
{
    static Mutex<QHash<quint64, bool>> known;
    const std::optional<bool> cached
        = known.withLock([&](const QHash<quint64, bool> &k) -> std::optional<bool> {
              const auto found = k.constFind(quint64(device));
              return found == k.cend() ? std::nullopt : std::optional<bool>(*found);
          });
    if (cached)
        return *cached;
    // Asked with the lock released, so a slow file system does not hold up lookups of other
    // devices. Two threads may both ask about a new device; each then stores its answer under the
    // same key.
    const platform::FileSystemKind kind = ask();
    const bool local = platform::isOnThisMachine(kind);
    // An unknown kind is not remembered, so the next file on that device asks again.
    if (kind != platform::FileSystemKind::unknown)
        known.withLock([&](QHash<quint64, bool> &k) { k.insert(quint64(device), local); });
    return local;
}

#ifndef SYS_cachestat
#define SYS_cachestat 451
#endif

struct CacheRange {
    quint64 offset;
    quint64 length;
};

// The kernel fills all five counts, so the fields' number, order and width must stay as they are
// although only `cached` is read.
struct CacheCounts {
    quint64 cached;
    quint64 dirty;
    quint64 writeback;
    quint64 evicted;
    quint64 recentlyEvicted;
};

// Whether every page of a range was in the page cache before we read it; none when the kernel cannot
// tell (before Linux 6.5).
std::optional<bool> wasCached(int fd, qint64 offset, qint64 length)
{
    static std::atomic<bool> available { true };
    if (!available.load(std::memory_order_relaxed))
        return std::nullopt;
    CacheRange range { quint64(offset), quint64(length) };
    CacheCounts counts {};
    if (::syscall(SYS_cachestat, fd, &range, &counts, 0) != 0) {
        // Only a missing system call turns the query off for the whole process; any other error
        // concerns this one range.
        if (errno == ENOSYS)
            available = false;
        return std::nullopt;
    }
    // Rounded up to pages of 4096 bytes: 1,048,576 bytes are 256 pages, 5,000 bytes are 2.
    const quint64 pages = (quint64(length) + 4095) / 4096;
    return counts.cached >= pages;
}

} // namespace

std::optional<Record> readRecord(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct statx status { };
    if (::statx(AT_FDCWD, encoded.constData(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &status)
        != 0)
        return std::nullopt;
    // A symbolic link is seen as itself and fails the first test, so the file system is asked
    // about for regular files only.
    if (!S_ISREG(status.stx_mode) || !deviceIsLocal(dev_t(platform::identityOf(status).device), [&] {
            return platform::fileSystemKind(path);
        }))
        return std::nullopt;
    Record record;
    record.path = path;
    const platform::FileIdentity identity = platform::identityOf(status);
    record.number = { identity.device, identity.inode };
    record.size = quint64(status.stx_size);
    // stx_blocks counts units of 512 bytes whatever the file system's block size: 8 blocks are
    // 4,096 bytes.
    record.allocated = quint64(status.stx_blocks) * 512;
    record.linkCount = status.stx_nlink;
    record.modified = nanoseconds(status.stx_mtime);
    record.born = (status.stx_mask & STATX_BTIME) ? nanoseconds(status.stx_btime) : 0;
    record.changed = nanoseconds(status.stx_ctime);
    const platform::FileDescriptor file(
        ::open(encoded.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    // A file that cannot be opened still gets its record, with no sharing noted.
    if (file) {
        const auto [shared, physical] = sharedExtents(file.get());
        record.sharesAllBlocks = shared;
        record.cloneID = shared ? physical : 0;
    }
    return record;
}

std::optional<QByteArray> hashContents(const Record &record, HashMode mode, HashDeadline deadline,
                                       quint64 &bytesRead)
{
    // Opened without waiting and judged by what was opened: a FIFO put at the name since the status was
    // read would hold the comparing thread.
    Expected<OpenedFile, FileReadFailure> opened
        = openFileToRead(record.path, { .links = FileToRead::Links::refuse });
    if (!opened)
        return std::nullopt;
    const FileDescriptor &file = opened->descriptor;
    const struct stat &before = opened->facts;
    // The change time also catches a rewrite after which the modification time was set back.
    if (qint64(before.st_dev) != record.number.device || quint64(before.st_ino) != record.number.inode
        || quint64(before.st_size) != record.size || nanoseconds(before.st_mtim) != record.modified
        || nanoseconds(before.st_ctim) != record.changed
        || !deviceIsLocal(before.st_dev, [&] { return platform::fileSystemKind(file.get()); }))
        return std::nullopt;
    const qint64 length = qint64(record.size);
    const qint64 chunk = mode == HashMode::sample ? sampleChunk : fullChunk;
    if (mode == HashMode::full)
        ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    std::vector<std::pair<qint64, qint64>> pieces;
    if (mode == HashMode::sample) {
        // For 100,000 bytes the pieces start at 0, 41,808 and 83,616. Short files make them
        // overlap: at 10,000 bytes all three are the whole file, so a sample digest is never
        // comparable with a full one.
        const qint64 middle = std::max<qint64>(0, length / 2 - chunk / 2);
        pieces = { { 0, std::min(length, chunk) },
                   { middle, std::min(length - middle, chunk) },
                   { std::max<qint64>(0, length - chunk), std::min(length, chunk) } };
    } else {
        // 2,500,000 bytes give two whole chunks and one of 402,848; an empty file gives no pieces
        // and the digest of no data.
        for (qint64 offset = 0; offset < length; offset += chunk)
            pieces.emplace_back(offset, std::min(chunk, length - offset));
    }
    platform::Sha256Digest digest;
    if (!digest.ready())
        return std::nullopt;
    // One buffer per thread, kept: making and clearing a mebibyte per file costs more than hashing it.
    thread_local std::unique_ptr<char[]> kept(new char[fullChunk]);
    char *const buffer = kept.get();
    for (size_t n = 0; n < pieces.size(); ++n) {
        // First looked at before the 64th piece, so a file of up to 63 MiB is finished whatever
        // the deadline; sampling ignores it.
        if (mode == HashMode::full && n % 64 == 63 && std::chrono::steady_clock::now() > deadline)
            return std::nullopt;
        const auto [offset, size] = pieces[n];
        // The whole-file pass must not push the user's working set out of the page cache: what it
        // brings in is dropped again, what was there already stays.
        const bool dropAfter = mode == HashMode::full && !wasCached(file.get(), offset, size).value_or(false);
        qint64 got = 0;
        // pread may return less than asked. An end of file or an error leaves `got` short, and the
        // whole hash is given up.
        while (got < size) {
            const ssize_t r = ::pread(file.get(), buffer + got, size_t(size - got), offset + got);
            if (r <= 0)
                break;
            got += r;
        }
        if (got != size)
            return std::nullopt;
        if (!digest.add(buffer, size_t(size)))
            return std::nullopt;
        // Added to the caller's total as pieces are hashed, so it also counts reads whose digest
        // is refused later.
        bytesRead += quint64(size);
        if (dropAfter)
            ::posix_fadvise(file.get(), offset, size, POSIX_FADV_DONTNEED);
    }
    struct stat after { };
    // The digest may mix old and new bytes if the file was written during the reads, so it is
    // withheld when the times or size moved.
    if (::fstat(file.get(), &after) != 0 || nanoseconds(after.st_mtim) != nanoseconds(before.st_mtim)
        || nanoseconds(after.st_ctim) != nanoseconds(before.st_ctim) || after.st_size != before.st_size)
        return std::nullopt;
    return digest.finish();
}

QString hexString(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

} // namespace orvane::library

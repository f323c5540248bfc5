#include "HomeLibrary/ContentHashing.h"

#include "Platform/FileSystem.h"

#include <QFile>

#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <openssl/evp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace orvane::library {

namespace {

constexpr qint64 sampleChunk = 16'384;
constexpr qint64 fullChunk = 1'048'576;

qint64 nanoseconds(const struct statx_timestamp &t)
{
    return qint64(t.tv_sec) * 1'000'000'000 + qint64(t.tv_nsec);
}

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
        std::fill(buffer.begin(), buffer.end(), 0);
        map->fm_start = start;
        map->fm_length = FIEMAP_MAX_OFFSET - start;
        map->fm_flags = FIEMAP_FLAG_SYNC;
        map->fm_extent_count = batch;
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
            start = extent.fe_logical + extent.fe_length;
        }
    }
}

struct Closer {
    int fd;
    ~Closer()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

struct DigestFree {
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};

} // namespace

std::optional<Record> readRecord(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct statx status {};
    if (::statx(AT_FDCWD, encoded.constData(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &status) != 0)
        return std::nullopt;
    if (!S_ISREG(status.stx_mode) || !platform::isOnThisMachine(platform::fileSystemKind(path)))
        return std::nullopt;
    Record record;
    record.path = path;
    record.number = { qint64(makedev(status.stx_dev_major, status.stx_dev_minor)), quint64(status.stx_ino) };
    record.size = quint64(status.stx_size);
    record.allocated = quint64(status.stx_blocks) * 512;
    record.linkCount = status.stx_nlink;
    record.modified = nanoseconds(status.stx_mtime);
    record.born = (status.stx_mask & STATX_BTIME) ? nanoseconds(status.stx_btime) : 0;
    const Closer file { ::open(encoded.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK) };
    if (file.fd >= 0) {
        const auto [shared, physical] = sharedExtents(file.fd);
        record.sharesAllBlocks = shared;
        record.cloneID = shared ? physical : 0;
    }
    return record;
}

std::optional<QByteArray> hashContents(const Record &record, HashMode mode, HashDeadline deadline, quint64 &bytesRead)
{
    const Closer file { ::open(QFile::encodeName(record.path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC) };
    if (file.fd < 0)
        return std::nullopt;
    struct stat before {};
    if (::fstat(file.fd, &before) != 0 || !S_ISREG(before.st_mode) || qint64(before.st_dev) != record.number.device
        || quint64(before.st_ino) != record.number.inode || quint64(before.st_size) != record.size
        || nanoseconds(before.st_mtim) != record.modified
        || !platform::isOnThisMachine(platform::fileSystemKind(file.fd)))
        return std::nullopt;
    const qint64 length = qint64(record.size);
    const qint64 chunk = mode == HashMode::sample ? sampleChunk : fullChunk;
    if (mode == HashMode::full)
        ::posix_fadvise(file.fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    std::vector<std::pair<qint64, qint64>> pieces;
    if (mode == HashMode::sample) {
        const qint64 middle = std::max<qint64>(0, length / 2 - chunk / 2);
        pieces = { { 0, std::min(length, chunk) },
                   { middle, std::min(length - middle, chunk) },
                   { std::max<qint64>(0, length - chunk), std::min(length, chunk) } };
    } else {
        for (qint64 offset = 0; offset < length; offset += chunk)
            pieces.emplace_back(offset, std::min(chunk, length - offset));
    }
    const std::unique_ptr<EVP_MD_CTX, DigestFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return std::nullopt;
    std::vector<char> buffer(static_cast<size_t>(chunk));
    for (size_t n = 0; n < pieces.size(); ++n) {
        if (mode == HashMode::full && n % 64 == 63 && std::chrono::steady_clock::now() > deadline)
            return std::nullopt;
        const auto [offset, size] = pieces[n];
        qint64 got = 0;
        while (got < size) {
            const ssize_t r = ::pread(file.fd, buffer.data() + got, size_t(size - got), offset + got);
            if (r <= 0)
                break;
            got += r;
        }
        if (got != size)
            return std::nullopt;
        EVP_DigestUpdate(context.get(), buffer.data(), size_t(size));
        bytesRead += quint64(size);
        // The whole-file pass must not push the user's working set out of the page cache.
        if (mode == HashMode::full)
            ::posix_fadvise(file.fd, offset, size, POSIX_FADV_DONTNEED);
    }
    struct stat after {};
    if (::fstat(file.fd, &after) != 0 || nanoseconds(after.st_mtim) != nanoseconds(before.st_mtim)
        || after.st_size != before.st_size)
        return std::nullopt;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &digestLength) != 1)
        return std::nullopt;
    return QByteArray(reinterpret_cast<const char *>(digest), qsizetype(digestLength));
}

QString hexString(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

} // namespace orvane::library

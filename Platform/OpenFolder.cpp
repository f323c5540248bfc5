/*
 * Reads and opens folders through descriptors instead of paths, so an item stays the same one
 * between being looked at and being used. Opens end in wrap, which turns a descriptor into a
 * shared Folder or keeps errno as the error number; openOrMakeFolder and openChain are built from
 * those opens and go down one name at a time. Listing has two forms: folderEntryNames goes through
 * a stream on a duplicate, while readFolderEntries reads the given descriptor itself and moves its
 * position. Several failures leave their cause in errno, so it has to be read before another call
 * replaces it.
 */
#include "Platform/OpenFolder.h"

#include "Platform/FileNames.h"
#include "Platform/Paths.h"

#include <QFile>
#include <QHashFunctions>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <linux/magic.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace orvane::platform {

// Both halves count, because inode numbers repeat from one file system to the next.
size_t qHash(const FileIdentity &identity, size_t seed)
{
    return qHashMulti(seed, identity.device, identity.inode);
}

FileIdentity identityOf(const struct stat &facts)
{
    return { qint64(facts.st_dev), quint64(facts.st_ino) };
}

// makedev joins the halves into the number stat reports, so identities from both sources compare
// equal: major 8 and minor 1 give 2049.
FileIdentity identityOf(const struct statx &facts)
{
    return { qint64(makedev(facts.stx_dev_major, facts.stx_dev_minor)), quint64(facts.stx_ino) };
}

std::optional<QByteArray> heldLinkText(int folder, const QByteArray &name, const struct stat &facts,
                                       bool *changed)
{
    // Writes to `changed` on failure only; after a success the caller's variable is as it was.
    const auto fail = [changed](bool gone) -> std::optional<QByteArray> {
        if (changed)
            *changed = gone;
        return std::nullopt;
    };
    // O_PATH together with O_NOFOLLOW yields a descriptor for the link itself; without O_PATH the
    // open would fail on a link.
    const FileDescriptor link(::openat(folder, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!link)
        return fail(true);
    struct stat held { };
    if (::fstat(link.get(), &held) != 0 || identityOf(held) != identityOf(facts)) {
        // Set by hand, since an fstat that succeeded but showed another item leaves no useful
        // errno.
        errno = ENOENT;
        return fail(true);
    }
    // A link's size is its text's length; one more byte shows a text that grew, and a link that names no
    // size (as in /proc) gets a page.
    QByteArray text(facts.st_size > 0 ? facts.st_size + 1 : 4096, '\0');
    // The empty name makes readlinkat read the link the descriptor holds, so the folder entry is
    // not looked up a second time.
    const ssize_t length = ::readlinkat(link.get(), "", text.data(), size_t(text.size()));
    if (length < 0)
        return fail(false);
    text.truncate(length);
    return text;
}

std::optional<QList<QByteArray>> folderEntryNames(int folder)
{
    const FolderStream stream = FolderStream::duplicateOf(folder);
    if (!stream)
        return std::nullopt;
    QList<QByteArray> names;
    while (true) {
        // readdir tells its end from a failure only through errno.
        errno = 0;
        const dirent *entry = ::readdir(stream.get());
        if (!entry)
            break;
        const char *name = entry->d_name;
        // Only the two exact names are skipped: ".hidden" and "..a" pass, as a further character
        // stands where the NUL is looked for.
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        // Copied at once, because the next readdir may reuse the record the name lies in.
        names << QByteArray(name);
    }
    // A listing cut short is not the folder's contents.
    if (errno != 0)
        return std::nullopt;
    return names;
}

ListingEnd listingEndOf(int folder)
{
    struct statfs system { };
    // When fstatfs fails the answer is emptyRead, which is right on any file system and costs one
    // more read at most.
    if (::fstatfs(folder, &system) == 0 && system.f_type == EXT4_SUPER_MAGIC)
        return ListingEnd::largestOffset;
    return ListingEnd::emptyRead;
}

bool readFolderEntries(int folder, const std::function<void(const char *name, unsigned char type)> &each,
                       ListingEnd end, int *reads)
{
    // The kernel's own record: readdir's would cost a second descriptor and its stream.
    struct Entry {
        // The fields must keep the order and sizes of the kernel's 64-bit directory record: the
        // name starts at byte 19 and runs on past its one declared byte to its NUL.
        ino64_t inode;
        off64_t next;
        unsigned short length;
        unsigned char type;
        char name[1];
    };
    // Aligned to 8 because each record begins with 64-bit numbers and the kernel pads records to
    // multiples of 8.
    alignas(8) char buffer[32768];
    for (;;) {
        const long read = ::syscall(SYS_getdents64, folder, buffer, sizeof buffer);
        if (reads != nullptr)
            ++*reads;
        if (read < 0)
            return false;
        if (read == 0)
            return true;
        bool ended = false;
        for (long offset = 0; offset < read;) {
            const auto *entry = reinterpret_cast<const Entry *>(buffer + offset);
            // Stepping on before the dot names are skipped keeps `continue` from looping on one
            // record, and lets the next test see whether this record is the last. With records of
            // 24 and 32 bytes in a read of 56, the offset becomes 24, then 56, and only the second
            // can set `ended`.
            offset += entry->length;
            ended = offset >= read && end == ListingEnd::largestOffset
                && entry->next == std::numeric_limits<off64_t>::max();
            const char *name = entry->name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            // The name points into the buffer and the next read overwrites it, so a callback that
            // keeps it must copy it.
            each(name, entry->type);
        }
        if (ended)
            return true;
    }
}

std::optional<QList<QByteArray>> Folder::entryNameBytes() const
{
    return folderEntryNames(descriptor());
}

std::optional<QStringList> Folder::entryNames(QStringList *notText) const
{
    const auto bytes = entryNameBytes();
    if (!bytes)
        return std::nullopt;
    QStringList names;
    names.reserve(bytes->size());
    for (const QByteArray &name : *bytes) {
        if (const std::optional<QString> text = fileNameText(name))
            names << *text;
        else if (notText)
            *notText << QString::fromUtf8(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<QList<std::pair<QString, EntryKind>>> Folder::entries() const
{
    const auto names = entryNames();
    if (!names)
        return std::nullopt;
    QList<std::pair<QString, EntryKind>> result;
    for (const QString &name : *names) {
        struct stat status { };
        // An entry whose facts cannot be had, such as one removed since the listing, is left out
        // and the rest still returned. Links are not followed, so a link to a folder is listed as
        // a link.
        if (::fstatat(descriptor(), name.toUtf8().constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        EntryKind kind = EntryKind::other;
        if (S_ISREG(status.st_mode))
            kind = EntryKind::file;
        else if (S_ISDIR(status.st_mode))
            kind = EntryKind::folder;
        else if (S_ISLNK(status.st_mode))
            kind = EntryKind::link;
        result.append({ name, kind });
    }
    return result;
}

std::optional<QString> Folder::currentPath() const
{
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(descriptor());
    char buffer[PATH_MAX + 1];
    const ssize_t length = ::readlink(link.constData(), buffer, PATH_MAX);
    if (length <= 0)
        return std::nullopt;
    QString path = QString::fromUtf8(buffer, length);
    if (path.endsWith(QLatin1String(" (deleted)")))
        path.chop(10);
    if (!path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    return path;
}

std::optional<FileIdentity> Folder::identity() const
{
    struct stat status { };
    if (::fstat(descriptor(), &status) != 0)
        return std::nullopt;
    return identityOf(status);
}

std::optional<FileIdentity> Folder::entryIdentity(const QByteArray &name) const
{
    struct stat status { };
    if (::fstatat(descriptor(), name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return identityOf(status);
}

QString Folder::entryPathThrough(const QByteArray &name) const
{
    // "/." after the descriptor: the entry's parent path then names the folder itself, not the magic
    // link, for the calls that look at a parent without following its last step.
    return QStringLiteral("/proc/self/fd/") + QString::number(descriptor()) + QStringLiteral("/./")
        + QFile::decodeName(name);
}

namespace {

// O_NOFOLLOW guards only the last step of a path, so these flags refuse every link only when a
// single name is opened at a time.
constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// openat2 with RESOLVE_NO_SYMLINKS; -1 with errno ENOSYS on kernels before 5.6.
int openNoLinks(int at, const char *path)
{
    // Zeroed because the kernel refuses a mode other than 0 when nothing is being created.
    open_how how {};
    how.flags = folderFlags;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    return int(::syscall(SYS_openat2, at, path, &how, sizeof how));
}

// Must directly follow the open it is given: on failure it reads the errno that open left.
std::variant<FolderRef, int> wrap(int descriptor)
{
    if (descriptor < 0)
        return errno;
    return std::make_shared<Folder>(descriptor);
}

} // namespace

std::variant<FolderRef, int> openFolderRefusingLinks(const QString &absolutePath)
{
    if (!absolutePath.startsWith(QLatin1Char('/')))
        return ENOENT;
    const QByteArray path = absolutePath.toUtf8();
    const int descriptor = openNoLinks(AT_FDCWD, path.constData());
    // Only ENOSYS leads to the step-by-step way. Any other error, such as ELOOP for a link on the
    // path, is the final answer.
    if (descriptor >= 0 || errno != ENOSYS)
        return wrap(descriptor);
    // No openat2: every step opened with O_NOFOLLOW, which refuses a link at any step.
    auto current = wrap(::open("/", folderFlags));
    if (std::holds_alternative<int>(current))
        return current;
    return openChain(absolutePath.split(QLatin1Char('/'), Qt::SkipEmptyParts), std::get<FolderRef>(current));
}

std::variant<FolderRef, int> openBelow(const Folder &parent, const QString &name)
{
    const QByteArray bytes = name.toUtf8();
    // A "/" would make this a walk of several steps, with links followed in all but the last.
    if (bytes.isEmpty() || bytes.contains('/'))
        return EINVAL;
    return wrap(::openat(parent.descriptor(), bytes.constData(), folderFlags));
}

// Climbs by recursion to the nearest folder that opens, then makes the missing ones on the way
// back. For "/a/b/c" with only "/a" present, the first two opens fail, "/a" opens, then "b" is
// made in it and "c" in "b".
std::variant<FolderRef, int> openOrMakeFolder(const QString &absolutePath)
{
    auto opened = openFolderRefusingLinks(absolutePath);
    // Only a missing folder is made; a link, a file in the way or a refused permission is returned
    // as the error it is. The root ends the recursion.
    if (!std::holds_alternative<int>(opened) || std::get<int>(opened) != ENOENT
        || absolutePath == QLatin1String("/"))
        return opened;
    auto parent = openOrMakeFolder(parentPath(absolutePath));
    if (std::holds_alternative<int>(parent))
        return parent;
    const FolderRef &above = std::get<FolderRef>(parent);
    const QString name = itemName(absolutePath);
    // EEXIST is accepted, since another process may have made the folder in the meantime. The open
    // that follows still refuses a link or a file under that name.
    if (::mkdirat(above->descriptor(), QFile::encodeName(name).constData(), 0777) != 0 && errno != EEXIST)
        return errno;
    return openBelow(*above, name);
}

std::variant<FolderRef, int> openChain(const QStringList &names, const FolderRef &start)
{
    FolderRef current = start;
    for (const QString &name : names) {
        auto next = openBelow(*current, name);
        if (std::holds_alternative<int>(next))
            return next;
        // Replacing `current` lets go of the folder above, which closes unless someone else shares
        // it; its descriptor is needed only until the next one is open.
        current = std::get<FolderRef>(std::move(next));
    }
    return current;
}

} // namespace orvane::platform

// Descriptor-based reading of folders: a Folder is an open folder held by its descriptor, read and entered
// without ever following a symbolic link, so that a path cannot be swapped for a link between a check and
// the act that follows it. Every open below an anchor goes through openat2 with RESOLVE_NO_SYMLINKS (or
// O_NOFOLLOW per step where the kernel lacks openat2).
#pragma once

#include "Platform/FileDescriptor.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

struct stat;
struct statx;

namespace orvane::platform {

struct FileIdentity {
    qint64 device = 0; // st_dev (Linux device numbers do not fit 32 bits)
    quint64 inode = 0;
    bool operator==(const FileIdentity &) const = default;
};
size_t qHash(const FileIdentity &identity, size_t seed = 0);
// The identity of the item `facts` describe, from a stat or a statx (which gives the device in halves).
FileIdentity identityOf(const struct stat &facts);
FileIdentity identityOf(const struct statx &facts);

// The text of the link `name` in the open folder `folder`, read from the link held open, so that it is
// the text of the link `facts` describe and not of one put in its place since. None when it cannot be
// read; `changed` (when given) then says whether the name no longer holds that link (errno ENOENT or
// the open's own), else errno says why the text could not be read.
std::optional<QByteArray> heldLinkText(int folder, const QByteArray &name, const struct stat &facts,
                                       bool *changed = nullptr);

enum class EntryKind { file, folder, link, other };

// The entry names of the open folder `folder` as bytes, without "." and ".."; none when it cannot be
// read whole (errno is kept for the caller). The descriptor itself is not moved or closed.
std::optional<QList<QByteArray>> folderEntryNames(int folder);

// How the end of a folder's listing shows. Any listing ends with a read that finds nothing more; on a
// file system that gives the last entry of a folder the largest offset there is as the place of the
// next one (ext4's, which keeps that offset for the end alone), a read whose last entry has it holds the
// end already, so that a folder that fits one read costs one read. A read cut short (a signal, a full
// buffer) ends on an entry with the place of the one after it, never that offset.
enum class ListingEnd { emptyRead, largestOffset };
// How listings of the file system of the open folder `folder` end (one fstatfs).
ListingEnd listingEndOf(int folder);

// Reads the entries of the open folder `folder` straight from the kernel, from the descriptor's present
// position (a folder just opened: from its start), and hands each name but "." and ".." to `each` with its
// entry type (DT_DIR, DT_REG, ...; DT_UNKNOWN where the file system does not say). No stream or second
// descriptor is made. False when a read failed (errno is kept), once the entries read before it were
// handed on. `reads` (when given) counts the reads made.
bool readFolderEntries(int folder, const std::function<void(const char *name, unsigned char type)> &each,
                       ListingEnd end = ListingEnd::emptyRead, int *reads = nullptr);

class Folder {
public:
    explicit Folder(int descriptor)
        : m_descriptor(descriptor)
    {
    }
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;

    int descriptor() const { return m_descriptor.get(); }

    // Names as the file system holds them (bytes), without "." and ".."; none when the folder cannot
    // be read (errno is kept for the caller).
    std::optional<QList<QByteArray>> entryNameBytes() const;
    // Names sorted by plain string order, without "." and ".."; none when the folder cannot be read
    // (errno is kept for the caller). Names that are not UTF-8 are left out, never turned into another
    // name; `notText` gets their shown forms (U+FFFD for the bad bytes), for a refusal that names them.
    std::optional<QStringList> entryNames(QStringList *notText = nullptr) const;
    std::optional<QList<std::pair<QString, EntryKind>>> entries() const;
    // The folder's present absolute path as /proc/self/fd reports it, " (deleted)" removed.
    std::optional<QString> currentPath() const;
    // The device and inode of the folder itself.
    std::optional<FileIdentity> identity() const;
    // The device and inode of an entry, the entry itself (a link is not followed).
    std::optional<FileIdentity> entryIdentity(const QByteArray &name) const;
    // A path that reaches the entry through this open folder ("/proc/self/fd/N/./name"), for the calls that
    // take paths: the folder is not found again by its own path, so a link put in its place is never
    // followed. Valid while this Folder lives, in this process only.
    QString entryPathThrough(const QByteArray &name) const;

private:
    FileDescriptor m_descriptor;
};
using FolderRef = std::shared_ptr<Folder>;

// Opens an absolute path as a folder, refusing a symbolic link anywhere in it: the stand-in for
// O_NOFOLLOW_ANY. Gives the error number when it fails.
std::variant<FolderRef, int> openFolderRefusingLinks(const QString &absolutePath);
// Opens one name below a folder: no-follow, directory-only, close-on-exec.
std::variant<FolderRef, int> openBelow(const Folder &parent, const QString &name);
// Opens an absolute path as openFolderRefusingLinks does; missing folders on the way are made first, each
// inside the one before it (mode 0777 less the umask), so nothing is ever made through a link.
std::variant<FolderRef, int> openOrMakeFolder(const QString &absolutePath);
// Opens each name in turn below `start`; an empty list gives `start` itself.
std::variant<FolderRef, int> openChain(const QStringList &names, const FolderRef &start);

} // namespace orvane::platform

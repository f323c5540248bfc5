// What the library knows of one file or folder, read from the file system without opening the file:
// sizes and dates from statx, where it was downloaded from (the user.xdg.origin.url and
// user.xdg.referrer.url attributes browsers write), its tags (user.xdg.tags), when it was last opened
// (the freedesktop recently-used list) and its content type from its name alone.
#pragma once

#include "OrvaneSpec/Library/LibraryKind.h"

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

struct statx;

namespace orvane::library {

struct Facts {
    QString path;
    QString name;
    QString contentType;
    quint64 size = 0;
    quint64 onDisk = 0;
    quint64 inode = 0; // with the size and modification time, names the file as it is now
    std::optional<QDateTime> created;
    std::optional<QDateTime> contentCreated;
    std::optional<QDateTime> modified;
    std::optional<QDateTime> added;
    std::optional<QDateTime> lastUsed;
    QStringList whereFroms;
    bool isScreenshot = false;
    std::optional<QString> cameraMake;
    std::optional<QString> cameraModel;
    std::optional<double> duration;
    QStringList tags;
    bool isFolder = false;
    bool isPackage = false;
    // The name the item is shown by where it is not the file's: an app's, from its desktop entry.
    std::optional<QString> title;

    // What a status read for an item's facts asks of the file system: its type, size, space on the disk,
    // inode and two times, and nothing the facts do not hold (a network file system need not fetch
    // the rest).
    static constexpr unsigned int statusMask
        = STATX_TYPE | STATX_MODE | STATX_INO | STATX_SIZE | STATX_BLOCKS | STATX_MTIME | STATX_BTIME;

    // The facts of the item at `path`, or none (a link, a missing item, an unreadable one, a desktop entry
    // of an applications folder that no launcher shows).
    static std::optional<Facts> read(const QString &path);
    // The same from a status already read. The walk reads it relative to a folder's descriptor and
    // passes the descriptor and the name, so that attributes are read the same way.
    static std::optional<Facts> fromStatus(const QString &path, const QString &name,
                                           const struct statx &status, int folder = AT_FDCWD,
                                           const char *relative = nullptr);
    // The same made in `into`, left empty when the item is none: a walk makes each item's facts where it
    // keeps them, not once more to be moved there, and hands in its texts to be kept as they are.
    static void fromStatus(std::optional<Facts> &into, QString path, QString name, const struct statx &status,
                           int folder = AT_FDCWD, const char *relative = nullptr);
    // An app's private library, known by its name alone and never entered.
    static Facts libraryPackage(const QString &path, const QString &name);
    // A package folder's totals over the regular files inside, at most `entryLimit` entries.
    static std::pair<quint64, quint64> packageTotals(const QString &path, int entryLimit = 20'000);

    std::optional<LibraryKind> libraryKind() const;

    bool operator==(const Facts &) const = default;
};

size_t qHash(const Facts &facts, size_t seed = 0);

std::optional<LibraryKind> libraryKindForContentType(const QString &identifier);
// The kind with the transport-stream exception (".ts" and friends without a duration are not videos).
std::optional<LibraryKind> libraryKindOf(const QString &contentType, const QString &name,
                                         const std::optional<double> &duration);
// The same from the kind of the content type, where the caller has it already.
std::optional<LibraryKind> libraryKindOfTypeKind(std::optional<LibraryKind> typeKind, const QString &name,
                                                 const std::optional<double> &duration);
// A folder shown as one item: a bundle extension or an app's private library.
bool isPackageFolderName(const QString &name);
// The same of a name as the file system holds it (UTF-8), without making a text of it.
bool isPackageFolderBytes(const char *name);

// An attribute's bytes, without following a final link, at most 1 MiB; none when missing or empty.
std::optional<QByteArray> readExtendedAttribute(const QString &path, const QByteArray &name);

QStringList extensionVariants(const QString &extension);
QStringList expandExtensions(const QStringList &extensions);

// Inserts and tells whether the text was new.
bool insertText(QSet<QString> &set, const QString &text);

namespace detail {
// Reads attributes as on a kernel without the *xattrat calls (true), or with them again where the kernel
// has them (false): for the tests of the older kernels' path.
void readAttributesWithoutXattrAt(bool without);
} // namespace detail

} // namespace orvane::library

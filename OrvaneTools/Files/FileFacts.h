// What the agent's file tools know of one item, read from the file system in one look, and the kinds
// of file named in words (pdf, photos, disk images, .csv). A kind tests an item's facts, and turns
// into one clause of a metadata query, so that the same kind filters an index and a walk of the disk.
#pragma once

#include "OrvaneCore/Expected.h"
#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Tools/ToolFailure.h"
#include "OrvaneTools/Files/FolderWalk.h"
#include "Platform/ContentTypes.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <memory>
#include <optional>

struct statx;

namespace orvane::tools {

struct FileFacts {
    QString path; // absolute, as given
    QString name;
    bool isFolder = false; // a directory that is not a package
    bool isPackage = false;
    bool isLink = false; // the item itself is a symbolic link (its own facts are read)
    qint64 size = 0; // 0 for folders
    std::optional<QDateTime> changed; // content modification
    std::optional<QDateTime> added; // the file system's birth time, where it keeps one
    std::optional<QDateTime> opened; // from the desktop's list of recently used files
    std::optional<platform::ContentType> type;
    bool isScreenshot = false; // a picture or recording named as screenshots are named
    // Where a walk met it, for reading it again through open folders; none for facts read by a path.
    std::shared_ptr<const WalkedPlace> place;

    // Nothing when the item cannot be looked at.
    static std::optional<FileFacts> read(const QString &path);
    // From what a look at the item found already (its own status, with its birth time if kept).
    static FileFacts fromStatus(const QString &path, const struct statx &status);

    // The latest of changed, added and opened.
    std::optional<QDateTime> latestActivity() const;

    // "Reports/Q3.pdf — 1.2 MB, changed 2026-10-01"; a folder's shown text gets a trailing "/".
    QString line(const QString &shown, const QTimeZone &zone = QTimeZone::systemTimeZone()) const;

    // The folded name begins with "screenshot ", "screen shot " or "screen recording ".
    static bool hasScreenshotName(const QString &name);
};

struct FileKind {
    QString label;
    QStringList includes; // type identifiers; the item's type must conform to one
    QStringList excludes; // ... and to none of these
    std::optional<QString> fileExtension; // a bare extension that no declared type answers
    bool isFolder = false;
    bool isScreenshot = false;
    // Besides the types: a file whose extension (lower case) is one of these, whatever its type.
    QStringList extensions;

    // Reads a kind from words; fails as invalid with the sentence that lists the known kinds.
    static Expected<FileKind, ToolFailure> fromWords(const QString &words);

    bool matches(const FileFacts &facts) const;
    // The kind as one clause of a metadata query text.
    QString spotlightPredicate() const;

    bool operator==(const FileKind &) const = default;
};

inline size_t qHash(const FileKind &k, size_t seed = 0)
{
    return hashFields(seed, k.label, k.includes, k.excludes, k.fileExtension, k.isFolder, k.isScreenshot,
                      k.extensions);
}

} // namespace orvane::tools

// A tool's Scope read as real paths on disk (the home folder, the allowed roots and the holding
// place), with the operations that turn a path given in words into one existing, allowed, real path,
// find the place for a new file, write a new file and move an item without ever replacing one, and
// say in one sentence what a folder holds. Every refusal is a ToolFailure whose sentence names the
// item and says what to do instead.
//
// All paths are absolute without a trailing slash; the root of the disk is "/". Every operation is
// synchronous, may touch the file system, keeps no state and may run on any thread.
#pragma once

#include "OrvaneSpec/Core/Expected.h"
#include "OrvaneSpec/Tools/Scope.h"
#include "OrvaneSpec/Tools/ToolFailure.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

class ScopePlaces {
public:
    template <typename T> using Result = Expected<T, ToolFailure>;

    // The longest existing part of a path and the components below it that were not found.
    struct Found {
        QString existing;
        QStringList missing;
        bool operator==(const Found &) const = default;
    };

    QString home; // resolved
    QStringList roots; // resolved, in the scope's order
    QString holding; // resolved

    explicit ScopePlaces(const Scope &scope);
    // Paths taken as they are (already resolved).
    ScopePlaces(QString home, QStringList roots, QString holding);

    // ---- reading paths ------------------------------------------------------------------------

    // A path given in words: quotes stripped, "file:" addresses, "~", paths meant from the home
    // folder, and relative paths (from the home folder). Fails as invalid.
    Result<QString> path(const QString &text) const;
    // Fails with permission when the system refuses to look into a folder on the way.
    Result<Found> findExisting(const QString &path) const;
    // The real path of an existing, allowed item.
    Result<QString> existingItem(const QString &text) const;
    Result<QString> existingFolder(const QString &text) const;
    // A regular file of at most limit bytes whose contents are on this machine.
    Result<QString> readableFile(const QString &text, qint64 limit) const;
    // Where a new file named by text may be written: its folder exists and is allowed, its name and
    // kind are acceptable, and nothing of that name (in any letter case) is there.
    Result<QString> placeForNewFile(const QString &text, const QSet<QString> &kinds,
                                    const std::optional<QString> &defaultExtension) const;
    // Creates the file exclusively (never through a link, never over anything) and writes it; a file
    // whose writing fails is removed again.
    Result<Done> writeNewFile(const QString &path, const QByteArray &data) const;
    // One sentence on what a folder holds, or empty when it is not an allowed, listable folder.
    QString listing(const QString &path) const;

    // ---- checks and wording -------------------------------------------------------------------

    bool isAllowed(const QString &path) const { return isAllowed(path, roots, holding); }
    static bool isAllowed(const QString &path, const QStringList &roots, const QString &holding);
    // Refuses the holding place, the sealed places of the home folder and anything outside the roots.
    Result<Done> checkAllowed(const QString &real, const QString &shownAs) const;
    // Refuses a text that cannot be the name of a new item.
    static Result<Done> checkName(const QString &name);
    static bool hasNUL(const QString &text);
    // Any scalar of the general categories Cc or Cf.
    static bool hasControlCharacter(const QString &text);
    // Whether the item's contents are not on this machine: on Linux, an item on a FUSE or network
    // file system, which may fetch from the network when read.
    static bool isCloudOnly(const QString &path);
    // The same for a file system type that statfs() has already given (f_type): FUSE (sshfs,
    // rclone, cloud drives) and network file systems.
    static bool isCloudOnlyFileSystem(qint64 type);

    // "the home folder", a path relative to it ("Documents/report.pdf"), or any other path in full.
    QString shown(const QString &path) const { return shown(path, home); }
    static QString shown(const QString &path, const QString &home);
    // The roots as shown, joined with ", " and " and "; "no folder" without roots.
    QString allowedFoldersText() const { return allowedFoldersText(home, roots); }
    static QString allowedFoldersText(const QString &home, const QStringList &roots);
    // "report.pdf" in the first root, as shown; "Documents/report.pdf" without roots.
    QString examplePath() const { return examplePath(home, roots); }
    static QString examplePath(const QString &home, const QStringList &roots);

    // ---- path forms and small operations ------------------------------------------------------

    // "." dropped, ".." pops; always absolute. No file system access.
    static QString lexicalPath(const QString &path);
    // The real path of the longest existing part, with the rest joined back on.
    static QString resolvedPath(const QString &path);
    // The path of a file URL with every escape undone ("%20", "%25").
    static QString urlPath(const QUrl &url);
    // The system's real path (all links followed), or nothing.
    static std::optional<QString> realPath(const QString &path);
    static QString join(const QString &folder, const QString &name);
    // The item itself (not a link's target) exists.
    static bool exists(const QString &path);
    // The item, following links, is a folder.
    static bool isFolder(const QString &path);
    static bool isSameOrInside(const QString &path, const QString &folder);
    // The parent resolved, joined with the item's own name: a final link is not followed.
    static QString parentResolved(const QString &path);
    // The name of an item of the folder equal to name in lower case; nothing when there is none or
    // the folder cannot be listed.
    static std::optional<QString> sameName(const QString &name, const QString &folder);

    // Renames an item without ever replacing one: 0 on success, else an errno value (EEXIST when the
    // target exists). Where the file system has no exclusive rename, a file is moved by link and
    // unlink, which refuse an existing target just as atomically; a folder, or a file the file
    // system will not link, is left where it is with ENOTSUP. A target that is the source itself under
    // a name differing only in letter case (a file system that ignores case) is renamed plainly.
    static int moveWithoutReplacing(const QString &from, const QString &to);
};

} // namespace orvane

// A request the home window hands to the application's request handler: a plain English sentence,
// the files it is about, the files that must stay and the sets of duplicates it concerns. The
// handler asks before deleting (isDeletion), shows the Storage page for the two free-space
// sentences, and hands anything else on as text(relativeTo).
//
// HomeRequests holds the words the file browser builds from chosen files.
#pragma once

#include "OrvaneDesign/Prompt/RequestListing.h"
#include "OrvaneSpec/Library/LibraryRecords.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace orvane::homeui {

struct HomeRequest {
    QUuid id;
    QString sentence;
    QList<FileItem> files;
    QList<FileItem> keep; // the one copy of each set that stays, for a duplicates request
    QList<DuplicateGroup> duplicates;

    // A typed request: the sentence trimmed of white space and line breaks at both ends.
    static HomeRequest asked(const QString &sentence, const QList<FileItem> &files);
    // "Delete it" for one file, else "Delete them".
    static HomeRequest deleteFiles(const QList<FileItem> &files);
    static HomeRequest freeSpace(bool cleaningEnabled);
    // "Delete these 12 extra copies of duplicate files. One copy of each stays where it is." with the
    // count in the locale's integer style.
    static HomeRequest deleteDuplicates(const QList<FileItem> &extras, const QList<FileItem> &keep,
                                        const QList<DuplicateGroup> &groups,
                                        const QLocale &locale = QLocale());

    bool isDeletion() const;
    bool isPlainDeletion() const;
    // The sentence, then one line per file relative to `folder`, quoted where white space at an end or a
    // line break inside would hide what the path is.
    QString text(const QString &folder) const;

    bool operator==(const HomeRequest &) const = default;
};

size_t qHash(const HomeRequest &request, size_t seed = 0);

namespace HomeRequests {

inline const QString keepsOneCopy = design::RequestListing::keepsOneCopy;
inline const QString freeSpaceSafely = QStringLiteral("Free up disk space on this computer safely");
inline const QString showWhatCouldBeFreed = QStringLiteral("Show me what could be freed on this computer");

// The ready-made sentences the selection bar offers for the chosen files, in display order.
QStringList suggestions(const QList<FileItem> &files);
// "screenshots", "song", "folders", "files": singular for a count of 1 (the given one, else the
// number of files).
QString noun(const QList<FileItem> &files, std::optional<qint64> count = std::nullopt);

} // namespace HomeRequests

// A folder that is not a package (an application bundle is not plain).
bool isPlainFolder(const FileItem &item);

} // namespace orvane::homeui

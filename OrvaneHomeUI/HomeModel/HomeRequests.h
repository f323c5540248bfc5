// A request the home window hands to the application's request handler: what it asks for (its kind),
// the plain English sentence shown and sent, the files it is about, the files that must stay and the
// sets of duplicates it concerns. The handler acts on the kind: it asks before deleting (isDeletion)
// and shows the Storage page for freeing space. Every other request is for the agent, which would
// receive text(folder); this system has no agent engine, so the handler does nothing further with it.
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
#include <QtQmlIntegration>

#include <optional>

namespace orvane::homeui {

// What a request asks for. Views send it with the sentence they show; the handler switches on it and
// never reads the sentence, whose words may change.
namespace HomeRequestKind {
Q_NAMESPACE
QML_ELEMENT

enum Kind {
    Ask, // anything in words, for the agent
    DeleteFiles, // move the files to the Trash, after asking
    DeleteDuplicates, // move the extra copies to the Trash, after asking; `keep` stays
    FreeSpace // show what could be freed
};
Q_ENUM_NS(Kind)

} // namespace HomeRequestKind

struct HomeRequest {
    QUuid id;
    QString sentence;
    QList<FileItem> files;
    QList<FileItem> keep; // the one copy of each set that stays, for a duplicates request
    QList<DuplicateGroup> duplicates;
    HomeRequestKind::Kind kind = HomeRequestKind::Ask;

    // A request of `kind` in the words the view showed, trimmed of white space and line breaks at both
    // ends.
    static HomeRequest asked(const QString &sentence, const QList<FileItem> &files,
                             HomeRequestKind::Kind kind = HomeRequestKind::Ask);
    // "Delete it" for one file, else "Delete them".
    static HomeRequest deleteFiles(const QList<FileItem> &files);
    static HomeRequest freeSpace(bool cleaningEnabled);
    // "Delete these 12 extra copies of duplicate files. One copy of each stays where it is." with the
    // count in the locale's integer style.
    static HomeRequest deleteDuplicates(const QList<FileItem> &extras, const QList<FileItem> &keep,
                                        const QList<DuplicateGroup> &groups,
                                        const QLocale &locale = QLocale());

    // A deletion of one of the two kinds with files to delete.
    bool isDeletion() const;
    // A deletion of the chosen files themselves, not of duplicates.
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

// A ready-made request the selection bar offers: its sentence and what it asks for.
struct Suggestion {
    HomeRequestKind::Kind kind = HomeRequestKind::Ask;
    QString sentence;
    bool operator==(const Suggestion &) const = default;
};

// The ready-made requests the selection bar offers for the chosen files, in display order.
QList<Suggestion> suggestions(const QList<FileItem> &files);
// "screenshots", "song", "folders", "files": singular for a count of 1 (the given one, else the
// number of files).
QString noun(const QList<FileItem> &files, std::optional<qint64> count = std::nullopt);

} // namespace HomeRequests

// A folder that is not a package (an application bundle is not plain).
bool isPlainFolder(const FileItem &item);

} // namespace orvane::homeui

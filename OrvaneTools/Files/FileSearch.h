// Finds the items under folders that answer a query of the tools' own kind: words in the name or the
// text, an exact name, a kind, a time window, a smallest size. It asks the metadata index first or
// walks the disk first, falls back to the other way where the first cannot answer, stops at a ceiling
// of hits and at time limits, and says whether its answer is complete. It never reads a file whose
// contents are not on this machine. What it walks it lists, looks at and reads through open folders,
// never again by a path. Synchronous, stateless; any thread.
#pragma once

#include "OrvaneTools/Documents/DocumentReader.h"
#include "OrvaneTools/Files/CloudFiles.h"
#include "OrvaneTools/Files/DateFilter.h"
#include "OrvaneTools/Files/FileFacts.h"
#include "OrvaneTools/Files/FolderWalk.h"
#include "OrvaneTools/Files/Spotlight.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvane::tools {

struct FileQuery {
    QStringList words; // folded; each in the name or in the text
    std::optional<QString> name; // folded; the whole name
    std::optional<FileKind> kind;
    std::optional<DateFilter> activity;
    std::optional<qint64> minimumBytes; // folders never pass
    bool filesOnly = false;
    bool isShallow = false;

    bool isEmpty() const;
    // The attribute test: files only, name, kind, window, size.
    bool matches(const FileFacts &facts) const;
    bool nameHasAllWords(const QString &name) const;
    QString spotlightText(bool strict) const;
};

struct FileHit {
    enum class Reason { name, text, attributes };
    FileFacts facts;
    Reason reason = Reason::attributes;
};

QString toString(FileHit::Reason reason);

struct FileSearch {
    struct Answer {
        QList<FileHit> hits;
        bool complete = true;
        bool walked = false;
        qint64 cloudSkipped = 0;
        // Files whose text was read only in part, the reader stopped at its time limit, and none of
        // which matched in the part that was read; in the order they were met.
        QStringList cutShort;
        // Items the walk could not reach (nested deeper than the longest path, or named in bytes that
        // are not UTF-8); the answer is then not complete.
        qint64 passedOver = 0;
        // Folders that were no longer the folders their listings showed when the walk came to enter them
        // (a link or another folder in their place, or gone): what they hold was not searched, and the
        // answer is then not complete.
        qint64 changedFolders = 0;
        // Folders that could not be read for the moment (no descriptor left, an I/O error): what they hold
        // was not searched, and the answer is then not complete.
        UnreadFolders unread;
    };

    QString holding;
    qint64 ceiling = 2000;
    double scanTimeLimit = 3;
    double indexTimeLimit = 4;
    // The time limits are measured on this clock.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
    CloudFiles cloud = CloudFiles::standard();
    std::chrono::milliseconds pdfTimeLimit = documentReader::pdfTimeLimit; // for each PDF's text
    std::function<std::optional<spotlight::Hits>(const QString &, const QString &, qint64, double)> index
        = spotlight::run;
    std::function<bool(const QString &)> isIndexed = spotlight::isIndexed;

    Answer find(const FileQuery &query, const QStringList &folders, bool useIndex) const;
    // Several queries over the same folders, each answered as `find` answers it; where the disk is
    // walked, one walk serves them all and looks at each item once.
    QList<Answer> findEach(const QList<FileQuery> &queries, const QStringList &folders, bool useIndex) const;
    // The same from folders the caller opened and judged (or, without a folder, opened by their paths
    // refusing any link in them): everything is listed, looked at and read through open folders.
    QList<Answer> findEach(const QList<FileQuery> &queries, const QList<FolderWalk::Root> &roots,
                           bool useIndex) const;
};

} // namespace orvane::tools

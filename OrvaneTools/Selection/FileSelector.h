// Which files a FileSelection means inside the places a scope allows: candidates gathered from disk
// (never from an index), kept by the selection's rules, narrowed to copies of a named file or to files
// whose text holds given words, ordered newest first and picked. Contents are read only from files on
// this machine, and hashing stops at a budget of bytes and time per call.
#pragma once

#include "OrvaneSpec/Library/SelectedFile.h"
#include "OrvaneTools/Files/CloudFiles.h"
#include "OrvaneTools/Files/FileFacts.h"
#include "OrvaneTools/Files/PathDoor.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QSet>
#include <QTimeZone>

namespace orvane::tools {

class FileSelector : public FileSelecting {
public:
    // What hashing may still spend in one call: bytes read and time. Once spent, it stays spent.
    struct HashBudget {
        qint64 bytesLeft = 4'000'000'000;
        QDeadlineTimer deadline = QDeadlineTimer(30'000);
        bool spent = false;
    };

    struct WordsFound {
        QList<FileFacts> kept;
        int unread = 0;
        bool isComplete = true;
        QHash<QString, QString> excerpts; // by path
    };

    qint64 limit = 20'000;
    double textTimeLimit = 8;
    qint64 largestCompared = 1'000'000'000;
    CloudFiles cloud = CloudFiles::standard();

    QCoro::Task<std::optional<FilesSelected>> select(FileSelection selection, Scope scope, bool withContents,
                                                     CancellationFlag cancel) override;
    // The whole selection, synchronously, on the calling thread.
    FilesSelected selectNow(const FileSelection &selection, const Scope &scope, bool withContents) const;

    // ---- the rules ------------------------------------------------------------------------------
    static bool matches(const FileFacts &facts, const FileSelection &selection,
                        const QTimeZone &zone = QTimeZone::systemTimeZone());
    static bool isOfKind(FileSelection::Kind kind, const FileFacts &facts);
    static QSet<QString> extensionForms(const QStringList &extensions);
    static std::optional<QDateTime> dateOf(const FileFacts &facts, FileSelection::DateField field,
                                           const QTimeZone &zone = QTimeZone::systemTimeZone());
    static std::optional<QDateTime> screenshotDate(const QString &name, const QTimeZone &zone);
    static QList<FileFacts> keepOutermost(const QList<FileFacts> &items);
    static bool newestFirst(const FileFacts &first, const FileFacts &second);
    static QList<FileFacts> pick(const FileSelection::Pick &pick, const QList<FileFacts> &newestFirstItems);
    // "foldForMatching", then upper-cased, then lower-cased: Straße and STRASSE compare equal.
    static QString comparisonForm(const QString &name);

    // ---- contents -------------------------------------------------------------------------------
    // "<size>-<sha256 hex>"; none for folders, packages, links, files over largestCompared, files not
    // here, unreadable files and once the budget is spent (which marks it spent).
    static std::optional<QString> contentKey(const FileFacts &facts, qint64 largestCompared,
                                             const std::function<bool(const QString &)> &isPlaceholder,
                                             HashBudget &budget);
    static QList<FileFacts> copies(const QString &copiesOf, const QList<FileFacts> &kept,
                                   const QList<FileFacts> &gathered, qint64 largestCompared,
                                   const std::function<bool(const QString &)> &isPlaceholder,
                                   HashBudget &budget);
    static WordsFound withWords(const QStringList &mentions, const QList<FileFacts> &kept, bool isComplete,
                                const std::function<bool(const QString &)> &isPlaceholder,
                                double textTimeLimit);
    // " invoice 42 final ": folded, split at what is neither letter nor number, spaces around.
    static QString wordForm(const QString &text);
};

} // namespace orvane::tools

// What comes back from applying a FileSelection: the selected items and the whole answer, and the
// interface through which a selection is applied to a tool scope.
#pragma once

#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Concurrency/CancellationFlag.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"
#include "OrvaneSpec/Library/FileSelection.h"
#include "OrvaneSpec/Tools/Scope.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace orvane {

// One selected item.
struct SelectedFile {
    QString path;
    QString name;
    bool isFolder = false;
    qint64 bytes = 0; // the selector gives 0 for a size below 1
    std::optional<QDateTime> changed;
    std::optional<QDateTime> added;
    std::optional<QDateTime> opened;
    // "folder" for a folder; else the description of its content type; else the upper-case extension
    // and " file"; else "file".
    QString kind;
    // The content key of a file ("<size>-<sha256 hex>") when contents were asked for; never a folder's.
    std::optional<QString> contents;
    std::optional<QString> excerpt; // the passage that matched one of the selection's mentions

    // The latest of changed, added and opened, leaving out the absent ones; a later date replaces
    // the current latest only when it is strictly later.
    std::optional<QDateTime> lastTouched() const;

    bool operator==(const SelectedFile &) const = default;
};

inline size_t qHash(const SelectedFile &f, size_t seed = 0)
{
    return hashFields(seed, f.path, f.name, f.isFolder, f.bytes, f.changed, f.added, f.opened, f.kind,
                      f.contents, f.excerpt);
}

// The answer of a selection.
struct FilesSelected {
    QList<SelectedFile> files; // the items kept, in the selector's order
    int matched = 0; // how many qualified before the pick
    bool isComplete = false;
    int unread = 0;

    // `matched` absent means the number of files.
    static FilesSelected make(QList<SelectedFile> files, std::optional<int> matched, bool isComplete,
                              int unread);

    bool operator==(const FilesSelected &) const = default;
};

inline size_t qHash(const FilesSelected &s, size_t seed = 0)
{
    return hashFields(seed, s.files, s.matched, s.isComplete, s.unread);
}

// Applies a selection inside the places a scope allows. With `withContents`, every selected item that
// is not a folder carries its content key in `contents`. Gives nothing when `cancel` was cancelled
// before the work began, the one way it fails.
class FileSelecting {
public:
    virtual ~FileSelecting() = default;
    virtual QCoro::Task<std::optional<FilesSelected>> select(FileSelection selection, Scope scope,
                                                             bool withContents, CancellationFlag cancel)
        = 0;
};

} // namespace orvane

ORVANE_DECLARE_CODER(orvane::SelectedFile)
ORVANE_DECLARE_CODER(orvane::FilesSelected)

// One file (or folder or package) of the home-folder library, as every part of the application passes
// it around. Its identity is its path, so a file keeps its place in lists and selections across
// readings; equality compares every field, so two readings with a changed date differ.
#pragma once

#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"
#include "OrvaneSpec/Library/LibraryKind.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace orvane {

struct FileItem {
    QString path; // absolute; also the identity
    QString name; // the last component of the path, as shown
    // The type identifier of its content ("public.jpeg"); a folder whose type cannot be read has the
    // folder type, a file the generic data type.
    QString contentType;
    std::optional<LibraryKind> kind; // absent when it belongs to none of the six kinds
    qint64 size = 0; // bytes taken on disk; the logical length where that cannot be read; else 0
    std::optional<QDateTime> created;
    std::optional<QDateTime> modified;
    std::optional<QDateTime> lastOpened;
    std::optional<QDateTime> added; // when it was added to the folder it lies in
    // Keys of the places it was downloaded from ("email", "web" or a source family), each once, in
    // the order its download addresses first name them.
    QStringList sources;
    bool isScreenshot = false;
    std::optional<qint64> length; // logical length in bytes; absent for folders and where unknown
    // What a view shows it as where that is not its name: an app's own name, from its desktop entry
    // ("Text Editor" for org.gnome.TextEditor.desktop). Renaming and the Trash act on `name`.
    std::optional<QString> title;

    QString id() const { return path; }
    QUrl url() const { return QUrl::fromLocalFile(path); }
    // The size shown for one file: its length when known, else its size on disk.
    qint64 shownSize() const { return length.value_or(size); }
    QString shownName() const { return title.value_or(name); }
    // The shown sizes of files together, as every list, selection and question sums them: a negative
    // size counts as 0, and a sum past the largest count stays there rather than wrapping to a small one.
    static quint64 shownTotal(const QList<FileItem> &items);

    bool operator==(const FileItem &) const = default;
};

inline size_t qHash(const FileItem &item, size_t seed = 0)
{
    return hashFields(seed, item.path, item.name, item.contentType, item.kind, item.size, item.created,
                      item.modified, item.lastOpened, item.added, item.sources, item.isScreenshot,
                      item.length, item.title);
}

} // namespace orvane

// Keys are the field names; absent values are left out; dates are seconds since 2001.
ORVANE_DECLARE_CODER(orvane::FileItem)

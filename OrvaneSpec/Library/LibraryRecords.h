// What the library tells the pages about the home folder as a whole: totals by kind, one clean-up
// card per smart list, files grouped by download source, and groups of files with equal contents.
// Lists follow each record's identity (kind, list, key, fingerprint); equality compares everything.
#pragma once

#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"
#include "OrvaneSpec/Library/FileItem.h"
#include "OrvaneSpec/Library/LibraryKind.h"
#include "OrvaneSpec/Library/SmartList.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace orvane {

// The figures of one library kind.
struct CategorySummary {
    LibraryKind kind = LibraryKind::images; // also the identity
    qint64 count = 0;
    qint64 bytes = 0;
    QList<FileItem> samples; // a few files to show as examples

    LibraryKind id() const { return kind; }
    bool operator==(const CategorySummary &) const = default;
};

// The totals of the whole library scope.
struct LibrarySummary {
    qint64 totalFiles = 0;
    qint64 totalBytes = 0;
    QList<CategorySummary> categories;
    QDateTime readAt;
    bool isPartial = false; // the reading stopped at a time or size limit
    std::optional<QString> note; // why the figures are partial, or how they were read

    bool operator==(const LibrarySummary &) const = default;
};

// The Home page's card for one smart list.
struct CleanUpCard {
    SmartList list = SmartList::recents; // also the identity
    qint64 count = 0;
    qint64 bytes = 0;
    QList<FileItem> samples;
    QString detail; // the short line under the figures
    bool isPartial = false;
    // What the figure's place says when the card has no figure and none is being worked out (the
    // contents were not compared yet, or a comparison stopped short and nothing carries it on): an
    // ellipsis there would read as counting that never ends. None otherwise.
    std::optional<QString> figureNote;

    SmartList id() const { return list; }
    // Nothing to show yet because the contents are still being compared.
    bool isComparing() const { return isPartial && count == 0; }
    bool operator==(const CleanUpCard &) const = default;
};

// The files that came from one download source.
struct SourceGroup {
    QString key; // as in FileItem::sources; also the identity
    QString name;
    qint64 count = 0;
    qint64 bytes = 0;
    QList<FileItem> samples;

    QString id() const { return key; }
    bool operator==(const SourceGroup &) const = default;
};

// Files whose contents are equal.
struct DuplicateGroup {
    QString fingerprint; // of the shared contents; also the identity
    qint64 size = 0; // of one copy
    QList<FileItem> items;

    QString id() const { return fingerprint; }
    // What removing every copy but one would free.
    qint64 extraBytes() const { return items.isEmpty() ? 0 : size * (items.size() - 1); }
    // The shown size of the first copy, or the group's size when there is none.
    qint64 eachSize() const { return items.isEmpty() ? size : items.first().shownSize(); }
    qint64 extraLength() const { return items.isEmpty() ? 0 : eachSize() * (items.size() - 1); }
    bool operator==(const DuplicateGroup &) const = default;
};

// One answer of the duplicate search; it passes only in memory.
struct DuplicateLook {
    QList<DuplicateGroup> groups;
    bool isComplete = false; // when false, more groups may exist than are listed

    bool operator==(const DuplicateLook &) const = default;
};

inline size_t qHash(const CategorySummary &s, size_t seed = 0)
{
    return hashFields(seed, s.kind, s.count, s.bytes, s.samples);
}

inline size_t qHash(const LibrarySummary &s, size_t seed = 0)
{
    return hashFields(seed, s.totalFiles, s.totalBytes, s.categories, s.readAt, s.isPartial, s.note);
}

inline size_t qHash(const CleanUpCard &c, size_t seed = 0)
{
    return hashFields(seed, c.list, c.count, c.bytes, c.samples, c.detail, c.isPartial, c.figureNote);
}

inline size_t qHash(const SourceGroup &g, size_t seed = 0)
{
    return hashFields(seed, g.key, g.name, g.count, g.bytes, g.samples);
}

inline size_t qHash(const DuplicateGroup &g, size_t seed = 0)
{
    return hashFields(seed, g.fingerprint, g.size, g.items);
}

inline size_t qHash(const DuplicateLook &l, size_t seed = 0)
{
    return hashFields(seed, l.groups, l.isComplete);
}

} // namespace orvane

ORVANE_DECLARE_CODER(orvane::CategorySummary)
// "note" is left out when absent.
ORVANE_DECLARE_CODER(orvane::LibrarySummary)
// A missing "isPartial" reads as false; "figureNote" is left out when absent.
ORVANE_DECLARE_CODER(orvane::CleanUpCard)
ORVANE_DECLARE_CODER(orvane::SourceGroup)
ORVANE_DECLARE_CODER(orvane::DuplicateGroup)

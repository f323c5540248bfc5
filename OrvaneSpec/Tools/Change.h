// One change a tool made (or would make) to a file or to the computer, and the item of another domain it
// may concern.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace orvane {

// An item of another domain (an app, a setting, a process) that a change concerns.
struct ItemReference {
    QString domain;
    QString kind;
    QString id;

    // "apps:app:notes"
    QString key() const { return domain + u':' + kind + u':' + id; }

    bool operator==(const ItemReference &) const = default;
};

inline size_t qHash(const ItemReference &item, size_t seed = 0)
{
    return hashFields(seed, item.domain, item.kind, item.id);
}

struct Change {
    ORVANE_MEMBER_ENUM(Kind, created, moved, renamed, copied, trashed, modified, opened, launched, quit,
                       setting, sent, deleted, acted)

    QUuid id;
    Kind kind = Kind::created;
    QString path; // the item's path after the change
    std::optional<QString> from; // its former path, for changes that move or rename it
    QString summary;
    std::optional<quint64> bytes;
    std::optional<ItemReference> item;
    std::optional<bool> isFolder;

    // Whether undo can put a change of this kind back.
    static bool isReversible(Kind kind);
    bool isReversible() const { return isReversible(kind); }

    // For a created item, whether it was a folder (absent when not recorded); false otherwise.
    std::optional<bool> madeFolder() const;
    // A trashed item recorded with a full path (not one relative to the home folder).
    bool isTrashedPath() const { return kind == Kind::trashed && path.startsWith(u'/'); }

    bool operator==(const Change &) const = default;
};

inline size_t qHash(const Change &change, size_t seed = 0)
{
    return hashFields(seed, change.id, change.kind, change.path, change.from, change.summary, change.bytes,
                      change.item, change.isFolder);
}

} // namespace orvane

ORVANE_DECLARE_CODER(orvane::ItemReference)
ORVANE_DECLARE_CODER(orvane::Change)

// The storage part of the holding folder ("Holding/Storage"): where storage cleaning sets items aside, one
// slot per item below a folder per plan, the item at the same relative path it had below the home folder.
// The layout is the only record of a held item; every reading works out its category, name and origin
// again from the path. Everything below the storage part is opened relative to its parent and never
// through a link, so a link planted there can neither redirect a reading nor make an outside item appear
// held.
#pragma once

#include "StorageCleaning/Folder.h"
#include "StorageCleaning/Rules.h"
#include "StorageCleaning/StorageReport.h"

#include <QDateTime>

#include <optional>

namespace orvane::storage {

class HoldingShelf {
public:
    HoldingShelf() = delete;

    struct Entry {
        QString slot; // the plan folder's name, "/", the slot folder's name
        QStringList parts; // below the slot: its place relative to the home folder
        Rule rule; // the class B rule that sets it aside
        FolderRef folder; // the open folder that directly holds it
        QString name;
        QString path; // built on the real path of the storage part
        std::optional<QDateTime> since; // the slot folder's birth time, whole seconds
    };

    // The storage part's entries, plan folders and slots in name order, then depth first. Never fails:
    // what cannot be opened is passed over.
    static QList<Entry> entries(const QString &holding, const RuleTable &table);
    // The recursive step of entries(): appends what lies below one open folder of a slot.
    static void walk(const FolderRef &folder, const QString &path, const QStringList &parts,
                     const QString &slot, const std::optional<QDateTime> &since, const RuleTable &table,
                     QList<Entry> &into);
    // The held items, measured now, largest first (equal sizes by path). `home` is the home folder's
    // real path. Its signature is the scanner's HeldLister.
    static QList<HeldItem> heldItems(const QString &holding, const QString &home, const RuleTable &table);
    // Whether the path lies strictly inside the storage part of the holding folder (paths resolved, the
    // missing last parts of either judged on their text).
    static bool holds(const QString &path, const QString &holding);
    // The storage part's path: the holding folder's path (one trailing "/" dropped) and "/Storage".
    static QString storagePath(const QString &holding);
};

// The shown name of a held item: the parts standing where the pattern has a wildcard, plus the last part
// when the pattern's last component has none, joined by "/"; all parts when no component has one.
QString heldItemName(const QStringList &parts, const QStringList &pattern);
// The place below the home folder an item came from: the home path ("" for "/"), "/", the parts.
QString originalPath(const QString &home, const QStringList &parts);

} // namespace orvane::storage

// The result of one storage scan: what each category rule found, how much can be freed now and why the
// rest waits, the figures of the home folder's volume, the places that could not be read and the items
// already set aside. Its texts for the user and the agent are in ReportTexts.cpp, its overview in
// Overview.cpp.
#pragma once

#include "OrvaneSpec/Json/JSONValue.h"
#include "OrvaneSpec/Storage/StorageOverview.h"
#include "StorageCleaning/Readiness.h"
#include "StorageCleaning/Rules.h"
#include "StorageCleaning/TreeSizer.h"

#include <QDateTime>
#include <QMap>

#include <optional>

namespace orvane::storage {

// What this edition may do to storage.
struct StorageAbilities {
    bool frees = true;
    bool setsAside = true;
    bool putsBack = true;
    bool operator==(const StorageAbilities &) const = default;
};

struct VolumeState {
    qint64 totalBytes = 0;
    qint64 availableBytes = 0;
    qint64 importantBytes = 0; // never below availableBytes; Linux has no purgeable space, so equal to it

    static std::optional<VolumeState> read(const QString &folder);
    bool operator==(const VolumeState &) const = default;
};

struct PermissionGap {
    enum class Reason { privacy, ownership, other };
    QString path;
    Reason reason = Reason::other;
    std::optional<QString> category;
    bool operator==(const PermissionGap &) const = default;
};
QString rawValue(PermissionGap::Reason reason);

// An item set aside in the holding folder.
struct HeldItem {
    QString id; // "held:" and a short code
    QString category;
    QString title;
    QString name;
    QString original;
    QString path;
    qint64 bytes = 0;
    std::optional<QDateTime> since;
    bool operator==(const HeldItem &) const = default;
};

// Six lower-case hexadecimal digits from 64-bit FNV-1a of the text's UTF-8 bytes, folded.
QString shortCode(const QString &text);

struct StorageReport {
    struct Item {
        QString id; // category id, ":" and the parts joined with "/"
        QString category;
        QString name;
        QString path;
        qint64 bytes = 0;
        qint64 reclaimableBytes = 0;
        qint64 fileCount = 0;
        std::optional<QDateTime> lastUsed;
        Readiness readiness;
        QStringList parts;
        ItemFacts measurement;
        QDateTime measuredAt;

        // The id handed to the agent. Read here as: the category id, ":", and shortCode of one text made
        // of the parts joined with "/", then "#", then the decimal inode number; so "pip_cache:" followed by
        // shortCode("Library/Caches/pip#1234"). An item with no parts hashes "#1234".
        QString toolID() const;
        qint64 logicalBytes() const { return measurement.tally.logicalBytes; }
        bool hasUnreadableParts() const { return measurement.tally.refusals() > 0; }
        bool operator==(const Item &) const = default;
    };

    struct Waiting {
        QString reason;
        qint64 count = 0;
        qint64 bytes = 0;
        std::optional<QString> rest;
        bool operator==(const Waiting &) const = default;
    };

    struct Category {
        QString id;
        QString title;
        QString explanation;
        SafetyClass safety = SafetyClass::c;
        FreeMethod method;
        bool canBeUndone = false;
        bool isPlannable = false;
        qint64 bytes = 0;
        qint64 reclaimableBytes = 0;
        qint64 fileCount = 0;
        qint64 readyBytes = 0;
        qint64 readyCount = 0;
        QList<Waiting> waiting;
        QList<Item> items;

        qint64 itemCount() const { return items.size(); }
        qint64 unreadableCount() const;
        bool isUnreadable() const;
        bool isLowerBound() const;
        bool preconditionHolds() const;
        bool comesBack() const;
        QStringList closedLibraryNames() const;

        QString detailLine(StorageAbilities abilities = {}) const;
        JSONValue data() const;
        std::optional<QString> closedLibraryNote() const;
        // For the overview.
        std::optional<Waiting> largestWaiting() const;
        std::optional<QString> overviewNote() const;
        std::optional<QString> overviewRestNote() const;
        std::optional<QString> commonFolder() const;
        bool operator==(const Category &) const = default;
    };

    struct ClassTotal {
        qint64 itemCount = 0;
        qint64 bytes = 0;
        qint64 reclaimableBytes = 0;
        qint64 readyBytes = 0;
        bool operator==(const ClassTotal &) const = default;
    };

    QDateTime at;
    QString home;
    ScanDepth depth = ScanDepth::rules;
    QList<Category> categories;
    QMap<SafetyClass, ClassTotal> totals;
    std::optional<VolumeState> volume;
    QList<PermissionGap> gaps;
    qint64 gapCount = 0;
    std::optional<bool> hasFullDiskAccess;
    double seconds = 0;
    QList<HeldItem> held;

    const Category *category(const QString &id) const;
    const Item *item(const QString &toolID) const;
    QList<const Category *> readyCategories() const;
    qint64 freeableNowBytes() const;
    qint64 waitingBytes() const;
    qint64 ownersToolBytes() const;
    qint64 reviewBytes() const;
    qint64 setAsideBytes() const;
    qint64 pointedAtBytes() const;
    qint64 heldBytes() const;
    qint64 measuredBytes() const;
    bool isEverything() const { return depth == ScanDepth::full; }
    QList<const Item *> setAsideItems() const;
    std::optional<QString> largestWaitingReason() const;
    QStringList unreadPlaceCategories() const;

    QString digest(StorageAbilities abilities = {}) const;
    QString detail(StorageAbilities abilities = {}) const;
    JSONValue data() const;
    StorageOverview overview() const;

    bool operator==(const StorageReport &) const = default;
};

} // namespace orvane::storage

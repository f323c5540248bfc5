// The records of a clean: the plan that was shown (what goes for good, what is set aside, what is left
// alone and why), the receipt of carrying it out (one outcome per item), and the refusal with its finished
// sentence. Plain values; the plan shelf keeps plans in memory only.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneSpec/Tools/UndoStep.h"
#include "StorageCleaning/HoldingFolder.h"
#include "StorageCleaning/Rules.h"
#include "StorageCleaning/TreeSizer.h"

#include <QDateTime>
#include <QUuid>

#include <optional>
#include <variant>

namespace orvane::storage {

struct CleanPlan {
    ORVANE_MEMBER_ENUM(Action, remove, hold)

    struct Item {
        QString id; // the scan's item id
        QString category;
        QString title;
        QString name;
        QString path;
        qint64 bytes = 0; // reclaimable bytes of the latest measurement
        SafetyClass safety = SafetyClass::a;
        Action action = Action::remove;
        QString allowedBecause;
        QStringList parts;
        ItemFacts measurement;
        QDateTime measuredAt;
        bool operator==(const Item &) const = default;
    };

    struct LeftAlone {
        QString category;
        QString name;
        qint64 bytes = 0; // as the scan found them
        QString reason;
        bool operator==(const LeftAlone &) const = default;
    };

    QUuid id;
    QDateTime createdAt;
    QString home; // real path
    QString holding; // as the scope gives it
    // The home and holding folders the plan was made for: carrying it out sets items aside only there.
    HoldingPin holdingPin;
    QList<Item> items;
    QList<LeftAlone> leftAlone;

    qint64 removeBytes() const;
    qint64 holdBytes() const;
    bool operator==(const CleanPlan &) const = default;
};

struct CleanRefusal {
    ORVANE_MEMBER_ENUM(Kind, unknownCategory, neverFreed, itemByItem, unknownItem, changedSinceScan,
                       staleScan, stalePlan, holdingUnusable)
    Kind kind = Kind::unknownCategory;
    QString message;
    bool operator==(const CleanRefusal &) const = default;
};

struct CleanReceipt {
    struct Removed {
        bool operator==(const Removed &) const = default;
    };
    struct Held {
        QString at;
        bool operator==(const Held &) const = default;
    };
    struct PartlyRemoved {
        qint64 leftBytes = 0;
        QString reason;
        bool operator==(const PartlyRemoved &) const = default;
    };
    struct LeftAlone {
        QString reason;
        bool operator==(const LeftAlone &) const = default;
    };
    using ItemResult = std::variant<Removed, Held, PartlyRemoved, LeftAlone>;

    struct Outcome {
        CleanPlan::Item item;
        ItemResult result;
        qint64 measuredBytes = 0;
        qint64 freedBytes = 0;
        bool operator==(const Outcome &) const = default;
    };

    QUuid plan;
    QList<Outcome> outcomes;
    qint64 freedBytes = 0;
    qint64 heldBytes = 0;
    std::optional<qint64> measuredFreedBytes; // the gain in available space; none when unreadable
    QList<UndoStep> undo;

    qint64 removedCount() const;
    qint64 heldCount() const;
    bool operator==(const CleanReceipt &) const = default;
};

size_t qHash(const Tally &tally, size_t seed = 0);
size_t qHash(const Lineage &lineage, size_t seed = 0);
size_t qHash(const ItemFacts &facts, size_t seed = 0);
size_t qHash(const CleanPlan::Item &item, size_t seed = 0);
size_t qHash(const CleanPlan::LeftAlone &entry, size_t seed = 0);
size_t qHash(const CleanPlan &plan, size_t seed = 0);
size_t qHash(const CleanRefusal &refusal, size_t seed = 0);
size_t qHash(const CleanReceipt::Held &result, size_t seed = 0);
size_t qHash(const CleanReceipt::PartlyRemoved &result, size_t seed = 0);
size_t qHash(const CleanReceipt::LeftAlone &result, size_t seed = 0);
size_t qHash(const CleanReceipt::Outcome &outcome, size_t seed = 0);
size_t qHash(const CleanReceipt &receipt, size_t seed = 0);

} // namespace orvane::storage

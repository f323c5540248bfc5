// Reads the holding folder, where removed items are set aside so that they can be put back: lists
// what is held, measures it, tells how old the oldest item is, and removes held items (all of them, or
// those kept longer than the keeping period).
//
// Directly inside the holding folder lie the plan folders this reader owns, each named by a UUID, and
// one folder "undone"; inside each, one folder per held item, its slot. Everything else (files, the
// storage cleaner's own "Storage" area, other folders) is not this reader's and is never listed or
// removed. Removal takes a slot only when it lies exactly two levels below the holding folder under
// such a plan folder, and removes it without following links.
//
// A plain value; every call reads the disk afresh, synchronously, and never fails: an unreadable folder
// counts as empty, a removal that fails is not counted.
#pragma once

#include "OrvaneSpec/Storage/StorageOverview.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace orvane::live {

class RecentlyDeleted {
public:
    static constexpr qint64 keptDays = 30;

    struct Slot {
        QString path;
        std::optional<QDateTime> deletedAt; // the slot folder's birth time, whole seconds
        quint64 bytes = 0; // space on disk

        bool operator==(const Slot &) const = default;
    };

    // The birth time of an item (not following a link); none when the file system does not give it.
    using BirthTime = std::function<std::optional<QDateTime>(const QString &path)>;

    explicit RecentlyDeleted(QString holding, BirthTime birthTime = birthTimeOnDisk);

    // (Qt takes the word "slots" for itself.)
    QList<Slot> heldSlots() const;
    RecentlyDeletedInfo info() const;
    // The plan folders, newest first.
    QList<QUuid> groups() const;
    qint64 remove(const QList<Slot> &chosen) const;
    qint64 removeAll() const;
    qint64 removeExpired(const QDateTime &now) const;

    // Allocated blocks of the item and everything below it, links counted as themselves.
    static quint64 bytesOnDisk(const QString &path);
    static std::optional<QDateTime> birthTimeOnDisk(const QString &path);

private:
    bool isPlanFolderName(const QString &name, bool undoneToo) const;

    QString m_holding;
    BirthTime m_birthTime;
};

} // namespace orvane::live

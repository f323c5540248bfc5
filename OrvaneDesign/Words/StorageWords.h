// The words of the Storage page: the titles and sentences of its safety classes and category rows,
// the sentence about the holding folder, the request sentences that ask for space to be freed and
// the parts of the storage bar. Pure functions of the storage records; the application's shown name
// is passed in by the caller. The storage reply card uses the same rules.
#pragma once

#include "OrvaneSpec/Storage/StorageOverview.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace orvane::design {

struct StoragePart {
    QString id; // "regenerable", "leftAlone", a class's case name, "unseen" or "unmeasured"
    QString title;
    quint64 bytes = 0;

    bool operator==(const StoragePart &) const = default;
};

struct StorageGroup {
    QString title;
    QString explanation;
};

namespace StorageWords {

inline const QString removedTitle = QStringLiteral("Removed by Orvane");

// A safety class's title and the sentence that explains it, naming the application by `appName`.
StorageGroup group(StorageSafety safety, const QString &appName);
// The second line of a category row, or none.
std::optional<QString> canGo(const StorageCategoryInfo &category, const QLocale &locale);
// "3 items Orvane set aside to free space. They stay here 30 days …".
QString heldLine(const RecentlyDeletedInfo &info, const QLocale &locale);
// "Free up space by clearing " and the title.
QString freeRequest(const QString &title);
// The request that frees the ready part of a class's categories, or none when none can be freed here.
std::optional<QString> freeRequest(const QList<StorageCategoryInfo> &categories, const QLocale &locale);
// The storage bar's parts in order, none of 0 bytes; unseen bytes win over the unmeasured rest.
QList<StoragePart> shareParts(const StorageOverview &overview);
// Why the rest of the rebuildable bytes stays for now, or none when nothing is left.
std::optional<QString> leftAloneLine(const StorageOverview &overview, const QLocale &locale);

} // namespace StorageWords

} // namespace orvane::design

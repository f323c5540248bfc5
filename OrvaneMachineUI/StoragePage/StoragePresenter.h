// What the Storage page shows, worked out from its model's values without drawing anything: the
// heading line, the bar's parts and the legend, the cleaning note, the holding folder's section, one
// section per safety class with its rows and buttons, and the card about what the reading left out.
// The page's QML only binds to these.
#pragma once

#include "OrvaneDesign/Layout/ShareBar.h"
#include "OrvaneDesign/Words/StorageWords.h"
#include "OrvaneSpec/Storage/StorageOverview.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace orvane::machineui {

struct StorageRow {
    StorageCategoryInfo category;
    std::optional<QString> canGo;
    QString size;
    std::optional<QString> freeLabel; // "Free 1.2 GB", only where the row may ask
    std::optional<QString> freeRequest;
    bool operator==(const StorageRow &) const = default;
};

struct StorageSection {
    StorageSafety safety = StorageSafety::regenerable;
    QString title;
    QString explanation; // with the left-alone sentence for the rebuildable class
    quint64 total = 0;
    quint64 freeableBytes = 0;
    std::optional<QString> freeLabel; // the section's Free button
    std::optional<QString> freeRequest;
    QList<StorageRow> rows; // largest first
    bool operator==(const StorageSection &) const = default;
};

struct StorageHeld {
    QString title;
    QString detail;
    QString line;
    bool operator==(const StorageHeld &) const = default;
};

struct StorageOutOfSight {
    QString title;
    std::optional<QString> accessLine; // only without Full Disk Access
    std::optional<QString> partialLine; // only for a partial reading
    bool opensSettings = false; // "Open Full Disk Access"
    bool scansEverything = false; // "Scan everything"
    bool operator==(const StorageOutOfSight &) const = default;
};

struct StoragePageView {
    QString headingLine;
    bool measuring = true; // no overview yet: nothing below the header
    QList<design::SharePart> barParts; // drawn over the volume's total
    QList<design::SharePart> legend; // the bar's parts and "available", the space the bar leaves clear
    quint64 barTotal = 0;
    std::optional<QString> cleaningNote;
    std::optional<StorageHeld> held;
    QList<StorageSection> sections;
    std::optional<StorageOutOfSight> outOfSight;
};

struct StoragePageInput {
    std::optional<StorageOverview> overview;
    std::optional<RecentlyDeletedInfo> recentlyDeleted;
    bool cleaningEnabled = false;
    bool asksOrvane = false;
    QString appName;
    QDateTime now;
    QLocale locale;
};

StoragePageView presentStoragePage(const StoragePageInput &input);
// The heading's line alone: "Measuring" without an overview, else the volume's figures and how long
// before `now` the reading was made.
QString storageHeadingLine(const std::optional<StorageOverview> &overview, const QDateTime &now,
                           const QLocale &locale);

} // namespace orvane::machineui

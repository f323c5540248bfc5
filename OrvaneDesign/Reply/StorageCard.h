// The storage card: the start-up volume with what is available and safe to free now, one bar divided
// into the largest categories and the rest of the used space, its legend, and the categories as rows
// with their sizes and how safe each is to clear. The second line of a row is the Storage page's
// `StorageWords::canGo`, the one home of those words.
#pragma once

#include "OrvaneSpec/Storage/StorageOverview.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace orvane::design {

// The parts of the bar. Colours are names of the system's colours: "green", "mint", "teal" for
// regenerable kinds, "blue", "purple", "orange" for the others, "gray" for the rest.
struct StorageParts {
    struct Segment {
        QString id; // a category's, or "everything-else"
        QString title;
        quint64 bytes = 0;
        QString color;
        bool isSafe = false;

        bool operator==(const Segment &) const = default;
    };

    QList<StorageCategoryInfo> kinds; // largest first
    QList<Segment> segments;
    quint64 safeBytes = 0;
    QHash<QString, QString> colors; // category id → colour

    explicit StorageParts(const StorageOverview &overview);

    // The kinds, then every other category above 0 bytes that is not protected, largest first.
    QList<StorageCategoryInfo> rows(const StorageOverview &overview) const;
};

struct StorageCardWords {
    StorageCardWords() = delete;

    // The second line of a category row: the ready words for a partly ready regenerable category,
    // else its note, else "1 item" / "3 items".
    static QString rowLine(const StorageCategoryInfo &category, const QLocale &locale);
    // "Safe to free", "You choose", "Yours"; none for protected.
    static std::optional<QString> safetyLabel(StorageSafety safety);
    static QString safetySymbol(StorageSafety safety);
    // The name of the volume holding the home folder `home`: its label, else the disk's model, else the
    // mount point; empty without a home folder.
    static QString volumeName(const QString &home);
    // Whether the disk of the volume holding `home` turns (a hard disk rather than a solid-state one).
    static bool volumeRotates(const QString &home);

    // For QML: { name, icon, available, safe, segments: [{ id, title, size, color, safe }], barLabel,
    // total, rows: [{ id, title, line, size, color, safety, label, symbol, explanation, folder }],
    // partial }. `total` and segment `bytes` are doubles for the bar's widths.
    static QVariantMap card(const StorageOverview &overview, const QLocale &locale);
};

} // namespace orvane::design

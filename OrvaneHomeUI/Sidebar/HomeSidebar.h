// The sidebar of the home window: Home and Recents, the six library kinds with their counts, the
// clean-up lists that have something to show, the fixed lists and the folders given as locations. The
// builders turn the Home model's figures into sections; the view only draws them.
#pragma once

#include "OrvaneHomeUI/Navigation/HomeDestination.h"
#include "OrvaneSpec/Library/LibraryRecords.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <variant>

namespace orvane::homeui {

// What a row shows at its end: a count, a badge, or nothing.
struct SidebarTrailing {
    struct None {
        bool operator==(const None &) const = default;
    };
    struct Count {
        qint64 value = 0;
        bool operator==(const Count &) const = default;
    };
    struct Badge {
        QString text;
        bool operator==(const Badge &) const = default;
    };
    std::variant<None, Count, Badge> value = None {};

    static SidebarTrailing none() { return {}; }
    static SidebarTrailing count(qint64 n) { return { Count { n } }; }
    bool operator==(const SidebarTrailing &) const = default;
};

struct SidebarItem {
    HomeDestination destination; // also the identity
    QString title;
    std::optional<QString> symbol; // none: the folder's own icon
    SidebarTrailing trailing;

    bool operator==(const SidebarItem &) const = default;
};

struct SidebarSection {
    QString id; // "top", "library", "cleanUp", "lists", "locations"
    std::optional<QString> title;
    QList<SidebarItem> items;

    bool operator==(const SidebarSection &) const = default;
};

size_t qHash(const SidebarTrailing &trailing, size_t seed = 0);
size_t qHash(const SidebarItem &item, size_t seed = 0);
size_t qHash(const SidebarSection &section, size_t seed = 0);

namespace HomeSidebar {

QList<SidebarSection> sections(const std::optional<LibrarySummary> &summary,
                               const std::optional<QList<CleanUpCard>> &cleanUp,
                               const std::optional<CleanUpCard> &largeFiles,
                               const std::optional<QList<SourceGroup>> &sources,
                               const QStringList &locations);
SidebarSection library(const std::optional<LibrarySummary> &summary);
std::optional<SidebarSection> cleanUp(const std::optional<QList<CleanUpCard>> &cards);
SidebarSection lists(const std::optional<CleanUpCard> &largeFiles,
                     const std::optional<QList<SourceGroup>> &sources);
SidebarSection locations(const QStringList &paths);
SidebarItem kindItem(LibraryKind kind, const std::optional<LibrarySummary> &summary);

// Whether the row of `item` is drawn as chosen while `current` is shown: by equality, a location
// holding the current folder, or the sources row while one source is shown.
bool isSelected(const SidebarItem &item, const HomeDestination &current);

// The sections as QML reads them: each {id, title, items: [{title, symbol, count, badge, selected,
// path, destination}]}; `destination` is the row's HomeDestination, to hand back to the navigation.
QVariantList forViews(const QList<SidebarSection> &sections, const HomeDestination &current);

} // namespace HomeSidebar

} // namespace orvane::homeui

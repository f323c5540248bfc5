/*
 * Assembles the sidebar from optional figures. An absent figure costs a row only its count, while
 * absent clean-up cards take their whole section away. sections() calls the builders in display
 * order, and forViews() flattens the result to maps, asking isSelected() about every row. Nothing
 * is kept between calls, so a change of figures or of destination needs a fresh call.
 */
#include "OrvaneHomeUI/Sidebar/HomeSidebar.h"

#include "OrvaneCore/Hashing.h"
#include "Platform/Paths.h"

#include <QVariantMap>

namespace orvane::homeui {

// Tags None as 0, Count as 1 and Badge as 2 before the value goes in, so a count of 0 and no
// trailing start from different seeds. The global ::qHash is spelled out because the overloads
// here hide it for a plain integer.
size_t qHash(const SidebarTrailing &trailing, size_t seed)
{
    if (const auto *count = std::get_if<SidebarTrailing::Count>(&trailing.value))
        return ::qHash(count->value, ::qHash(1, seed));
    if (const auto *badge = std::get_if<SidebarTrailing::Badge>(&trailing.value))
        return ::qHash(badge->text, ::qHash(2, seed));
    return ::qHash(0, seed);
}

// Covers the four fields that the defaulted operator== compares, so equal rows hash alike. Hashing
// anything left out of that comparison would break this.
size_t qHash(const SidebarItem &item, size_t seed)
{
    return hashFields(seed, item.destination, item.title, item.symbol, item.trailing);
}

size_t qHash(const SidebarSection &section, size_t seed)
{
    return hashFields(seed, section.id, section.title, section.items);
}

namespace HomeSidebar {

namespace {

SidebarItem listItem(SmartList list, SidebarTrailing trailing)
{
    return { HomeDestination::list(list), title(list), symbol(list), trailing };
}

} // namespace

// Top, library and lists are there whatever the input, so with nothing loaded and no paths the
// result is three sections. Clean-up and locations join only with at least one row.
QList<SidebarSection> sections(const std::optional<LibrarySummary> &summary,
                               const std::optional<QList<CleanUpCard>> &cleanUpCards,
                               const std::optional<CleanUpCard> &largeFiles,
                               const std::optional<QList<SourceGroup>> &sources, const QStringList &paths)
{
    QList<SidebarSection> all;
    all.append({ QStringLiteral("top"),
                 std::nullopt,
                 { { HomeDestination::home(), QStringLiteral("Home"), QStringLiteral("house"), {} },
                   { HomeDestination::list(SmartList::recents),
                     QStringLiteral("Recents"),
                     QStringLiteral("clock"),
                     {} } } });
    all.append(library(summary));
    if (auto section = cleanUp(cleanUpCards))
        all.append(*section);
    all.append(lists(largeFiles, sources));
    if (!paths.isEmpty())
        all.append(locations(paths));
    return all;
}

SidebarItem kindItem(LibraryKind kind, const std::optional<LibrarySummary> &summary)
{
    SidebarTrailing trailing;
    if (summary) {
        // Stops at the first category of this kind. A category counted as 0 shows 0, while a kind
        // the summary lacks keeps no count at all.
        for (const CategorySummary &category : summary->categories) {
            if (category.kind == kind) {
                trailing = SidebarTrailing::count(category.count);
                break;
            }
        }
    }
    return { HomeDestination::kind(kind), title(kind), symbol(kind), trailing };
}

SidebarSection library(const std::optional<LibrarySummary> &summary)
{
    SidebarSection section { QStringLiteral("library"), QStringLiteral("Library"), {} };
    // The rows follow the order of allCases(), not the summary's, and are there even before a
    // summary exists.
    for (const LibraryKind kind : allCases<LibraryKind>())
        section.items.append(kindItem(kind, summary));
    return section;
}

std::optional<SidebarSection> cleanUp(const std::optional<QList<CleanUpCard>> &cards)
{
    if (!cards)
        return std::nullopt;
    SidebarSection section { QStringLiteral("cleanUp"), QStringLiteral("Clean up"), {} };
    for (const CleanUpCard &card : *cards) {
        if (!isCleanUp(card.list))
            continue;
        // A partial card with 0 has found nothing so far, and showing 0 would read as a result, so
        // it gets no count. A partial 3 shows 3 and a finished 0 shows 0.
        const bool comparing = card.count == 0 && card.isPartial;
        section.items.append(
            listItem(card.list, comparing ? SidebarTrailing::none() : SidebarTrailing::count(card.count)));
    }
    if (section.items.isEmpty())
        return std::nullopt;
    return section;
}

SidebarSection lists(const std::optional<CleanUpCard> &largeFiles,
                     const std::optional<QList<SourceGroup>> &sources)
{
    SidebarSection section { QStringLiteral("lists"), QStringLiteral("Lists"), {} };
    section.items.append(
        listItem(SmartList::largeFiles,
                 largeFiles ? SidebarTrailing::count(largeFiles->count) : SidebarTrailing::none()));
    section.items.append(listItem(SmartList::screenshots, {}));
    // An empty list of sources shows no count, the same as an absent one, whereas large files
    // above do show a 0.
    section.items.append({ HomeDestination::sources(), QStringLiteral("Downloaded from"),
                           QStringLiteral("arrow.down.circle"),
                           sources && !sources->isEmpty() ? SidebarTrailing::count(sources->size())
                                                          : SidebarTrailing::none() });
    return section;
}

SidebarSection locations(const QStringList &paths)
{
    SidebarSection section { QStringLiteral("locations"), QStringLiteral("Locations"), {} };
    for (const QString &path : paths)
        section.items.append({ HomeDestination::folder(path), displayName(path), std::nullopt, {} });
    return section;
}

bool isSelected(const SidebarItem &item, const HomeDestination &current)
{
    if (item.destination == current)
        return true;
    if (const auto *folder = item.destination.as<HomeDestination::Folder>()) {
        const auto *shown = current.as<HomeDestination::Folder>();
        if (!shown)
            return false;
        // The folder shown comes first and the row's folder second. Each row is judged alone: with
        // /data and /data/photos both as locations, showing /data/photos/2024 selects both.
        return platform::isInside(shown->path, folder->path);
    }
    return item.destination.is<HomeDestination::Sources>() && current.is<HomeDestination::Source>();
}

QVariantList forViews(const QList<SidebarSection> &sections, const HomeDestination &current)
{
    QVariantList out;
    for (const SidebarSection &section : sections) {
        QVariantList items;
        for (const SidebarItem &item : section.items) {
            QVariantMap row { { QStringLiteral("title"), item.title },
                              { QStringLiteral("symbol"), item.symbol.value_or(QString()) },
                              { QStringLiteral("selected"), isSelected(item, current) },
                              { QStringLiteral("destination"), QVariant::fromValue(item.destination) } };
            // Count, badge and path are inserted only when the row has them, so the view can tell
            // a count of 0 from no count.
            if (const auto *count = std::get_if<SidebarTrailing::Count>(&item.trailing.value))
                row.insert(QStringLiteral("count"), count->value);
            if (const auto *badge = std::get_if<SidebarTrailing::Badge>(&item.trailing.value))
                row.insert(QStringLiteral("badge"), badge->text);
            if (const auto *folder = item.destination.as<HomeDestination::Folder>())
                row.insert(QStringLiteral("path"), folder->path);
            items.append(row);
        }
        out.append(QVariantMap { { QStringLiteral("id"), section.id },
                                 { QStringLiteral("title"), section.title.value_or(QString()) },
                                 { QStringLiteral("items"), items } });
    }
    return out;
}

} // namespace HomeSidebar

} // namespace orvane::homeui

// The Home window's sidebar: its sections from the home's figures, and which row is chosen.
#include "OrvaneHomeUI/Sidebar/HomeSidebar.h"

#include <gtest/gtest.h>
#include <tuple>

namespace orvane::homeui {
namespace {

// Keeps the section's order, so comparing the result with a list checks which rows are there and
// their sequence at once.
QStringList titles(const SidebarSection &section)
{
    QStringList out;
    for (const SidebarItem &item : section.items)
        out.append(item.title);
    return out;
}

CleanUpCard shellCard(SmartList list, qint64 count, bool partial = false)
{
    CleanUpCard made;
    made.list = list;
    made.count = count;
    made.isPartial = partial;
    return made;
}

TEST(HomeSidebarTest, SectionsFromTheHomeFigures)
{
    // With nothing known and no folders there are three sections: the clean-up and folder sections
    // are left out, while the library still shows its six kinds without figures.
    const auto bare = HomeSidebar::sections(std::nullopt, std::nullopt, std::nullopt, std::nullopt, {});
    ASSERT_EQ(bare.size(), 3);
    EXPECT_EQ(bare[0].id, QStringLiteral("top"));
    EXPECT_EQ(titles(bare[1]),
              (QStringList { "Images", "Videos", "Music", "Documents", "Archives", "Apps" }));
    for (const SidebarItem &item : bare[1].items)
        EXPECT_EQ(item.trailing, SidebarTrailing::none());
    EXPECT_EQ(bare[2].id, QStringLiteral("lists"));

    LibrarySummary summary;
    // Images and apps are reported, videos are not. A reported zero is shown as 0, while a kind
    // missing from the summary gets no figure.
    summary.categories = { { LibraryKind::images, 12, 0, {} }, { LibraryKind::apps, 0, 0, {} } };
    const auto library = HomeSidebar::library(summary);
    EXPECT_EQ(library.items[0].trailing, SidebarTrailing::count(12));
    EXPECT_EQ(library.items[1].trailing, SidebarTrailing::none());
    EXPECT_EQ(library.items[5].trailing, SidebarTrailing::count(0));

    // Recents is no clean-up list, so its 3 is dropped. The other cards pair count with isPartial:
    // a partial 0 shows nothing, as more may yet be found, a complete 0 shows 0, and a partial 4
    // shows 4.
    const auto cleanUp = HomeSidebar::cleanUp(QList<CleanUpCard> {
        shellCard(SmartList::recents, 3), shellCard(SmartList::duplicates, 0, true),
        shellCard(SmartList::unusedApps, 0), shellCard(SmartList::oldInstallers, 4, true) });
    ASSERT_TRUE(cleanUp);
    EXPECT_EQ(cleanUp->title, QStringLiteral("Clean up"));
    EXPECT_EQ(titles(*cleanUp), (QStringList { "Duplicates", "Unused Apps", "Old Installers" }));
    EXPECT_EQ(cleanUp->items[0].trailing, SidebarTrailing::none());
    EXPECT_EQ(cleanUp->items[1].trailing, SidebarTrailing::count(0));
    EXPECT_EQ(cleanUp->items[2].trailing, SidebarTrailing::count(4));
    // Cards of other lists alone give no section at all, not an empty one, just as no cards do.
    EXPECT_EQ(HomeSidebar::cleanUp(QList<CleanUpCard> { shellCard(SmartList::largeFiles, 1),
                                                        shellCard(SmartList::screenshots, 2) }),
              std::nullopt);
    EXPECT_EQ(HomeSidebar::cleanUp(QList<CleanUpCard> {}), std::nullopt);

    // The sources row counts the groups themselves: two default-made groups give 2. With no
    // groups, as below, it shows no figure instead of 0.
    const auto lists = HomeSidebar::lists(shellCard(SmartList::largeFiles, 7), QList<SourceGroup> { {}, {} });
    EXPECT_EQ(titles(lists), (QStringList { "Large Files", "Screenshots", "Downloaded from" }));
    EXPECT_EQ(lists.items[0].trailing, SidebarTrailing::count(7));
    EXPECT_EQ(lists.items[2].trailing, SidebarTrailing::count(2));
    EXPECT_EQ(HomeSidebar::lists(std::nullopt, QList<SourceGroup> {}).items[2].trailing,
              SidebarTrailing::none());

    // The folders come last, in the order given, each titled by the last part of its path.
    const auto all = HomeSidebar::sections(summary, std::nullopt, std::nullopt, std::nullopt,
                                           { QStringLiteral("/h/Work"), QStringLiteral("/h/Desktop") });
    EXPECT_EQ(titles(all.last()), (QStringList { "Work", "Desktop" }));
    EXPECT_EQ(all.last().items[0].symbol, std::nullopt);
}

TEST(HomeSidebarTest, WhichRowIsChosen)
{
    const SidebarItem work { HomeDestination::folder(QStringLiteral("/h/Work")), "Work", std::nullopt, {} };
    const SidebarItem sources { HomeDestination::sources(), "Downloaded from", "arrow.down.circle", {} };
    // A folder's row stays chosen for paths below it, but "/h/Workshop" merely begins with the
    // same letters as "/h/Work", so the match has to end at a path separator. The sources row
    // covers a single source as well, but not a search for the same word.
    const std::tuple<SidebarItem, HomeDestination, bool> cases[] = {
        { work, HomeDestination::folder(QStringLiteral("/h/Work")), true },
        { work, HomeDestination::folder(QStringLiteral("/h/Work/2024")), true },
        { work, HomeDestination::folder(QStringLiteral("/h/Workshop")), false },
        { sources, HomeDestination::source(QStringLiteral("web"), QStringLiteral("Web")), true },
        { sources, HomeDestination::sources(), true },
        { sources, HomeDestination::search(QStringLiteral("web")), false },
    };
    for (const auto &[item, current, chosen] : cases)
        EXPECT_EQ(HomeSidebar::isSelected(item, current), chosen) << current.describe().toStdString();
}

} // namespace
} // namespace orvane::homeui

#include "OrvaneHomeUI/Browser/BrowserSelection.h"
#include "OrvaneHomeUI/Navigation/HomeNavigation.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace orvane::homeui {
namespace {

using Modifier = FileSelection::Modifier;
using Direction = FileSelection::Direction;

QSet<QString> set(std::initializer_list<const char *> names)
{
    QSet<QString> out;
    for (const char *name : names)
        out.insert(QString::fromUtf8(name));
    return out;
}

const QStringList abcde { "A", "B", "C", "D", "E" };

TEST(FileSelectionTest, ClicksWithModifiers)
{
    FileSelection s;
    s.choose("A", abcde, Modifier::none);
    s.choose("B", abcde, Modifier::none);
    s.choose("D", abcde, Modifier::extend);
    EXPECT_EQ(s.ids, set({ "B", "C", "D" }));
    EXPECT_EQ(s.anchor, "B");
    EXPECT_EQ(s.focus, "D");

    FileSelection t;
    t.choose("A", abcde, Modifier::toggle);
    t.choose("C", abcde, Modifier::toggle);
    t.choose("E", abcde, Modifier::extend);
    EXPECT_EQ(t.base, set({ "A", "C" }));
    EXPECT_EQ(t.ids, set({ "A", "C", "D", "E" }));
    t.choose("D", abcde, Modifier::extend); // the range shrinks from the same base
    EXPECT_EQ(t.ids, set({ "A", "C", "D" }));

    FileSelection fresh;
    fresh.choose("C", abcde, Modifier::extend); // no anchor: a plain click
    EXPECT_EQ(fresh.ids, set({ "C" }));
    EXPECT_EQ(fresh.anchor, "C");

    FileSelection gone;
    gone.choose("A", abcde, Modifier::none);
    gone.choose("C", { "B", "C" }, Modifier::extend); // the anchor left the list
    EXPECT_EQ(gone.ids, set({ "C" }));
    EXPECT_TRUE(gone.base.isEmpty());

    FileSelection only;
    only.choose("B", abcde, Modifier::none);
    only.choose("B", abcde, Modifier::toggle);
    EXPECT_TRUE(only.ids.isEmpty());
    EXPECT_TRUE(only.base.isEmpty());
    EXPECT_EQ(only.anchor, "B");
    EXPECT_EQ(only.focus, "B");
}

TEST(FileSelectionTest, ArrowsOverColumns)
{
    QStringList ten;
    for (int i = 0; i < 10; ++i)
        ten.append(QString::number(i));
    struct Case {
        int from;
        Direction direction;
        int columns;
        std::optional<int> to; // none: nothing changes
    };
    const Case cases[] = {
        { 5, Direction::down, 4, 9 },
        { 7, Direction::down, 4, 9 },
        { 8, Direction::down, 4, std::nullopt },
        { 9, Direction::down, 4, std::nullopt },
        { 2, Direction::up, 4, std::nullopt },
        { 6, Direction::up, 4, 2 },
        { 4, Direction::left, 4, 3 },
        { 3, Direction::right, 4, 4 },
        { 0, Direction::left, 4, std::nullopt },
        { 9, Direction::right, 4, std::nullopt },
        { 5, Direction::up, 1, 4 },
        { 5, Direction::left, 0, 4 },
        { 5, Direction::down, 1, 6 },
        { 0, Direction::up, 1, std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " dir " << int(c.direction) << " cols " << c.columns);
        FileSelection s;
        s.chooseOnly(QString::number(c.from));
        const FileSelection before = s;
        s.move(c.direction, ten, c.columns, false);
        if (c.to)
            EXPECT_EQ(s.focus, QString::number(*c.to));
        else
            EXPECT_EQ(s, before);
    }
}

TEST(FileSelectionTest, ArrowsWithoutFocusAndWithShift)
{
    FileSelection empty;
    empty.move(Direction::down, {}, 1, false);
    EXPECT_EQ(empty, FileSelection {});

    FileSelection none;
    none.move(Direction::up, abcde, 1, true);
    EXPECT_EQ(none.ids, set({ "E" }));
    FileSelection other;
    other.move(Direction::right, abcde, 1, true);
    EXPECT_EQ(other.ids, set({ "A" }));

    FileSelection s;
    s.chooseOnly("B");
    s.move(Direction::down, abcde, 1, true);
    s.move(Direction::down, abcde, 1, true);
    EXPECT_EQ(s.ids, set({ "B", "C", "D" }));
    EXPECT_EQ(s.anchor, "B");
    EXPECT_EQ(s.focus, "D");
}

TEST(FileSelectionTest, AllRevealAndKeepListed)
{
    FileSelection s;
    s.chooseAll({});
    EXPECT_TRUE(s.ids.isEmpty());
    EXPECT_EQ(s.anchor, std::nullopt);
    EXPECT_EQ(s.focus, std::nullopt);
    s.chooseOnly("C");
    s.chooseAll(abcde);
    EXPECT_EQ(s.count(), 5);
    EXPECT_EQ(s.anchor, "A");
    EXPECT_EQ(s.focus, "C");

    FileSelection r;
    r.reveal(set({ "D", "B", "Z" }), abcde);
    EXPECT_EQ(r.ids, set({ "B", "D" }));
    EXPECT_EQ(r.anchor, "B");
    EXPECT_EQ(r.reveals, 1);
    r.reveal(set({ "Z" }), abcde);
    EXPECT_TRUE(r.ids.isEmpty());
    EXPECT_EQ(r.focus, std::nullopt);
    EXPECT_EQ(r.reveals, 1);

    FileSelection k;
    k.choose("A", abcde, Modifier::toggle);
    k.choose("C", abcde, Modifier::toggle);
    k.keepListed({ "A", "B" });
    EXPECT_EQ(k.ids, set({ "A" }));
    EXPECT_EQ(k.base, set({ "A" }));
    EXPECT_EQ(k.anchor, std::nullopt);
    EXPECT_EQ(k.focus, std::nullopt);

    FileSelection x = k;
    x.reveals += 3;
    EXPECT_EQ(x, k);
}

TEST(HomeDestinationTest, TitlesEqualityAndHashing)
{
    EXPECT_EQ(HomeDestination::search(QStringLiteral("tax receipts")).title(),
              QStringLiteral("“tax receipts”"));
    EXPECT_EQ(HomeDestination::folder(QStringLiteral("/home/me/Documents")).title(),
              QStringLiteral("Documents"));
    EXPECT_EQ(HomeDestination::list(SmartList::bigOldVideos).title(), QStringLiteral("Big Old Videos"));
    EXPECT_EQ(HomeDestination::sources().title(), QStringLiteral("Downloaded from"));
    const auto web = HomeDestination::source(QStringLiteral("web"), QStringLiteral("Web"));
    const auto other = HomeDestination::source(QStringLiteral("web"), QStringLiteral("Other"));
    EXPECT_FALSE(web == other);
    QSet<HomeDestination> all { web, other, HomeDestination::home(), HomeDestination::sources(), web };
    EXPECT_EQ(all.size(), 4);
}

TEST(HomeNavigationTest, HistoryKeepsItsShape)
{
    HomeNavigation nav(HomeDestination::home(), 50);
    for (int i = 0; i < 51; ++i)
        nav.go(HomeDestination::folder(QStringLiteral("/f%1").arg(i)));
    EXPECT_EQ(nav.backStack().size(), 50);
    EXPECT_EQ(nav.backStack().first(), HomeDestination::folder(QStringLiteral("/f0")));

    nav.back();
    nav.back();
    EXPECT_EQ(nav.forwardStack().size(), 2);
    QSignalSpy stacks(&nav, &HomeNavigation::stacksChanged);
    nav.go(nav.current()); // already shown: nothing changes
    EXPECT_EQ(nav.forwardStack().size(), 2);
    EXPECT_EQ(stacks.count(), 0);
    nav.forward();
    EXPECT_EQ(nav.current(), HomeDestination::folder(QStringLiteral("/f49")));
    nav.go(HomeDestination::home());
    EXPECT_TRUE(nav.forwardStack().isEmpty());

    HomeNavigation shallow(HomeDestination::home(), 0);
    EXPECT_EQ(shallow.depth(), 1);
    shallow.go(HomeDestination::sources());
    shallow.go(HomeDestination::kind(LibraryKind::apps));
    EXPECT_EQ(shallow.backStack(), QList<HomeDestination> { HomeDestination::sources() });
    shallow.forward(); // empty: nothing
    EXPECT_EQ(shallow.current(), HomeDestination::kind(LibraryKind::apps));
}

TEST(HomeNavigationTest, KeptDestinations)
{
    HomeNavigation nav;
    for (int i = 1; i <= 10; ++i)
        nav.go(HomeDestination::folder(QStringLiteral("/f%1").arg(i)));
    auto kept = nav.keptDestinations();
    EXPECT_EQ(kept.size(), 7);
    EXPECT_TRUE(kept.contains(HomeDestination::folder(QStringLiteral("/f4"))));
    EXPECT_FALSE(kept.contains(HomeDestination::folder(QStringLiteral("/f3"))));
    nav.back();
    nav.back();
    nav.back();
    kept = nav.keptDestinations();
    EXPECT_EQ(kept.size(), 10); // six back, three forward, the current
    EXPECT_TRUE(kept.contains(HomeDestination::folder(QStringLiteral("/f10"))));
    EXPECT_FALSE(kept.contains(HomeDestination::home()));
}

TEST(HomeNavigationTest, RequestsAndChoices)
{
    HomeNavigation nav;
    nav.requestCleanUp(); // Home already shown: the counter still rises
    EXPECT_EQ(nav.cleanUpRequests(), 1);
    EXPECT_TRUE(nav.backStack().isEmpty());

    const auto docs = HomeDestination::kind(LibraryKind::documents);
    nav.choose(docs, { QStringLiteral("/a"), QStringLiteral("/b") });
    EXPECT_EQ(nav.current(), docs);
    EXPECT_EQ(nav.choiceRequests(), 1);
    EXPECT_EQ(nav.takeChoice(HomeDestination::home()), std::nullopt);
    EXPECT_EQ(nav.takeChoice(docs), (QSet<QString> { "/a", "/b" }));
    EXPECT_EQ(nav.takeChoice(docs), std::nullopt);
    nav.requestCleanUp();
    EXPECT_EQ(nav.current(), HomeDestination::home());
    EXPECT_EQ(nav.cleanUpRequests(), 2);
}

} // namespace
} // namespace orvane::homeui

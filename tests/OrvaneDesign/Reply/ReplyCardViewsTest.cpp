// The cards about the computer and its files on a window: the dispatcher picking each card, the
// changes gallery and the storage card cut to their limits with "Show all" and "Show few", a move group's
// arrow turning back once all of it is put back, the storage card's own symbols where the icon theme has
// no icons, the busiest apps going to two columns when narrow, the reopen button shown only when the host
// can be asked, and a files card's shown files forming its preview set.
#include "OrvaneDesign/Files/FilePreviews.h"
#include "OrvaneDesign/Page/PageContext.h"
#include "OrvaneDesign/Reply/ChangesCard.h"
#include "OrvaneDesign/Reply/ReplyParts.h"
#include "tests/OrvaneDesign/FileViewsFixture.h"
#include "tests/Support/QmlWarnings.h"
#include "tests/Support/QtPrinting.h"
#include "tests/Support/SceneGraphRelease.h"
#include "tests/Support/ScopedIconTheme.h"
#include "tests/Support/VisibleItems.h"

#include <QFile>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane::design {
namespace {

// Makes each card from a line of QML, hands it a made-up result and looks at which items become
// visible and what they say. Loading, layout and fading need turns of the event loop, so most
// checks poll with qWaitFor, and a check that something stays away has to let a short time pass.
// Cards made in a loop are deleted at the end of their turn, so the next case starts without them.
// The home folder and the reply actions reach a card through the PageContext of the window, and
// tests change them while the card is alive to see it follow.
class ReplyCardViewsTest : public FileViewsFixture {
protected:
    // Four processes with falling shares and rather long names, enough to fill a row at a width of
    // 900 and to need two columns at 300. The pid of -1 belongs to no real process, so nothing
    // that runs on the test machine is named here.
    static MacReading busyReading()
    {
        MacReading reading;
        for (const auto &[name, percent] : { std::pair { "Photo Library Indexer", 40.0 },
                                             { "Music Player", 20.0 },
                                             { "Mail Downloader", 10.0 },
                                             { "Terminal Session", 5.0 } }) {
            VitalsSnapshot::Process process;
            process.pid = -1;
            process.name = QString::fromLatin1(name);
            process.cpuPercent = percent;
            reading.now.topProcesses.append(process);
        }
        return reading;
    }

    // Two apps in a fixed order, which the reopen test relies on: both the button's text and the
    // sentence it asks say "Safari and Mail". Their desktop files lie under a folder that is not
    // meant to exist.
    static LoadBalanced quitTwo()
    {
        LoadBalanced balanced;
        balanced.putBack = true;
        balanced.quit
            = { { QStringLiteral("Safari"), QStringLiteral("/nowhere/Safari.desktop"), 1 << 20,
                  std::nullopt },
                { QStringLiteral("Mail"), QStringLiteral("/nowhere/Mail.desktop"), 1 << 20, std::nullopt } };
        return balanced;
    }

    // Nine categories, c0 to c8, already in falling order from 10 GB down to 2 GB, on a volume of
    // 100 GB that is half free. The safety alternates, beginning with regenerable, so a cut to
    // even the first two rows holds both kinds. No category has a folder until a test gives it
    // one.
    static StorageOverview nineRows()
    {
        StorageOverview overview;
        overview.volumeTotal = 100'000'000'000;
        overview.volumeAvailable = 50'000'000'000;
        for (int i = 0; i < 9; ++i) {
            StorageCategoryInfo category;
            category.id = QStringLiteral("c%1").arg(i);
            category.title = category.id;
            category.safety = i % 2 ? StorageSafety::yours : StorageSafety::regenerable;
            // The cast has to come before the multiplication: as a plain 32-bit int, 1,000,000,000
            // × 10 would overflow, and so would any factor from 3 up.
            category.bytes = quint64(1'000'000'000) * (10 - i);
            overview.categories.append(category);
        }
        return overview;
    }
};

TEST_F(ReplyCardViewsTest, TheDispatcherPicksEachCard)
{
    RoutineSummary routine;
    routine.when = QStringLiteral("Every day");
    // The card is named by its QML type, which is looked for among the visible items inside the
    // view.
    const struct {
        RichResult result;
        const char *card;
    } cases[] = {
        { RichResult::routine(routine), "RoutineCard" },
        { RichResult::mac(busyReading()), "MacStateCard" },
        { RichResult::balance(quitTwo()), "BalanceCard" },
        { RichResult::storage(nineRows()), "StorageCard" },
    };
    for (const auto &one : cases) {
        QQuickItem *view = make("RichResultView { width: 480 }", { { "result", heldResult(one.result) } });
        ASSERT_TRUE(view);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !test::visibleItemsOfType(view, one.card).isEmpty(); }))
            << one.card;
        // Waited for apart from the card itself, as an item can be visible before its layout has
        // given it a height. A view left at 0 would take no room in a column.
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->implicitHeight() > 0; })) << one.card;
        delete view;
    }
}

// The shown tiles of a files card form its preview set: the card's compiled binding hands their URLs over
// as a script array. A file that is not there stays out of the set.
TEST_F(ReplyCardViewsTest, AFilesCardsShownFilesFormItsPreviewSet)
{
    QTemporaryDir folder;
    // All four names go into the result, but only three into the expected URLs. The missing file
    // stands third, between files that exist, so leaving it out must not end the set early or
    // shift the order of the rest.
    QList<FilesFound::File> found;
    QList<QUrl> there;
    for (const QString &name : QStringList { "a.txt", "b.txt", "gone.txt", "c.txt" }) {
        const QString path = folder.filePath(name);
        found.append({ path, 1, std::nullopt, false });
        if (name == QLatin1String("gone.txt"))
            continue;
        // The file closes when it leaves scope at the end of the turn, so its content is on disk
        // before any card is made.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        there.append(QUrl::fromLocalFile(path));
    }
    // A limit of 12 is more than the four files found, so all that exist are expected. A limit of
    // 2 shows a.txt and b.txt, and c.txt must stay out of the set although it exists, as its tile
    // is not shown.
    const struct {
        int limit;
        QList<QUrl> previewed;
    } cases[] = { { 12, there }, { 2, there.mid(0, 2) } };
    for (const auto &one : cases) {
        SCOPED_TRACE(one.limit);
        QQuickItem *card
            = make("FilesCard { width: 480 }",
                   { { "result", heldResult(RichResult::files(FilesFound::listWithTotal(found))) },
                     { "limit", one.limit } });
        ASSERT_TRUE(card);
        // The cast gives null when the property holds some other type, which the next check
        // catches before the pointer is used.
        auto *previews = qvariant_cast<FilePreviews *>(card->property("previews"));
        ASSERT_TRUE(previews);
        // Given 10 seconds, twice the default of qWaitFor. The lists are compared in order, not
        // only by content.
        EXPECT_TRUE(QTest::qWaitFor([&] { return previews->files() == one.previewed; }, 10'000))
            << QDebug::toString(previews->files()).toStdString();
        delete card;
    }
}

TEST_F(ReplyCardViewsTest, TheChangesGalleryShowsAllAndFew)
{
    QList<Change> changes;
    for (int i = 0; i < 6; ++i) {
        Change change;
        change.id = QUuid::createUuid();
        change.kind = Change::Kind::created;
        change.path = QStringLiteral("/nowhere/made %1.txt").arg(i);
        change.summary = QStringLiteral("Made a file");
        changes.append(change);
    }
    QQuickItem *gallery
        = make("ChangesGallery { width: 480; limit: 3 }", { { "changes", heldChanges(changes) } });
    ASSERT_TRUE(gallery);
    // The button is looked up only after the three tiles are there, so that the gallery has
    // settled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::visibleItemsOfType(gallery, "ItemTile").size() == 3; }));
    const QList<QQuickItem *> toggles = test::visibleItemsOfType(gallery, "ShowAllButton");
    ASSERT_EQ(toggles.size(), 1);
    // The number is the total of 6, not the 3 that are hidden.
    EXPECT_EQ(toggles.first()->property("text").toString(), QStringLiteral("Show all 6"));
    // Sends the button's signal by name through the meta-object, so no mouse position or focus is
    // needed.
    QMetaObject::invokeMethod(toggles.first(), "clicked");
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::visibleItemsOfType(gallery, "ItemTile").size() == 6; }));
    // Read from the pointer taken before the click, so the gallery must keep the same button and
    // change its text; making a new one would leave this pointer dangling.
    EXPECT_EQ(toggles.first()->property("text").toString(), QStringLiteral("Show few"));
    // Both are set, since an opened gallery shows its button whatever the number of tiles. With
    // showsAll back at false, only the limit, equal to the six changes, can explain why no button
    // is left.
    gallery->setProperty("limit", 6);
    gallery->setProperty("showsAll", false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return test::visibleItemsOfType(gallery, "ShowAllButton").isEmpty(); }))
        << "exactly the limit: no button";
}

TEST_F(ReplyCardViewsTest, AMoveGroupTurnsItsArrowOnceAllIsPutBack)
{
    // Both files go from the same folder to the same folder, so the two moves can form one group
    // with one arrow.
    QList<Change> moves;
    for (const char *name : { "a.txt", "b.txt" }) {
        Change change;
        change.id = QUuid::createUuid();
        change.kind = Change::Kind::moved;
        change.path = QStringLiteral("/nowhere/to/") + QLatin1String(name);
        change.from = QStringLiteral("/nowhere/from/") + QLatin1String(name);
        change.summary = QStringLiteral("Moved a file");
        moves.append(change);
    }
    // Gives the opacity of the first visible symbol of that name, or -1 where there is none. A
    // missing arrow can therefore never pass for a faded one, which reads 0.
    const auto arrow = [](QQuickItem *gallery, const char *name) -> double {
        for (QQuickItem *item : test::visibleItemsOfType(gallery, "orvane::design::SymbolItem"))
            if (item->property("name").toString() == QLatin1String(name))
                return item->opacity();
        return -1;
    };
    // putBack names changes by their id as text without braces. The first list holds one of the
    // two moves, which must not be enough to turn the arrow.
    QQuickItem *gallery = make("ChangesGallery { width: 480 }",
                               { { "changes", heldChanges(moves) },
                                 { "putBack", QStringList { moves[0].id.toString(QUuid::WithoutBraces) } } });
    ASSERT_TRUE(gallery);
    ASSERT_TRUE(QTest::qWaitFor([&] { return arrow(gallery, "arrow.right") == 1; })) << "one of two put back";
    // Waits for something that should not happen, so a passing run spends the whole 300 ms here.
    EXPECT_FALSE(QTest::qWaitFor([&] { return arrow(gallery, "arrow.left") > 0; }, 300));
    gallery->setProperty("putBack",
                         QStringList { moves[0].id.toString(QUuid::WithoutBraces),
                                       moves[1].id.toString(QUuid::WithoutBraces) });
    // The right arrow must read exactly 0, not -1: it stays among the visible items and is only
    // faded out. Both conditions are polled together, as the two opacities may pass through values
    // in between.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return arrow(gallery, "arrow.left") == 1 && arrow(gallery, "arrow.right") == 0; }));
}

TEST_F(ReplyCardViewsTest, TheStorageCardCutsItsRows)
{
    // Six of nine rows leave something to show and bring the button; nine of nine do not. A limit
    // of 0 gives no rows and no button either, although all nine are left out.
    const struct {
        int limit;
        int rows;
        bool toggle;
    } cases[] = { { 6, 6, true }, { 9, 9, false }, { 0, 0, false } };
    for (const auto &one : cases) {
        QQuickItem *card
            = make("StorageCard { width: 520 }",
                   { { "result", heldResult(RichResult::storage(nineRows())) }, { "limit", one.limit } });
        ASSERT_TRUE(card);
        // An Arrival item stands for one row. The rows are awaited first, so the button is counted
        // once the card has been laid out.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return test::visibleItemsOfType(card, "Arrival").size() == one.rows;
        })) << one.limit;
        EXPECT_EQ(test::visibleItemsOfType(card, "ShowAllButton").size(), one.toggle ? 1 : 0) << one.limit;
        delete card;
    }
}

// The drive and the folders of the storage card are the icon theme's where it has them; where it has
// none (the offscreen platform searches no theme at all), the card draws its own drive and folder
// symbols, and never asks the theme for a picture it lacks, which would leave an empty square and a
// warning.
TEST_F(ReplyCardViewsTest, TheStorageCardDrawsItsOwnSymbolsWhereTheThemeHasNoIcons)
{
    QTemporaryDir downloads;
    ASSERT_TRUE(downloads.isValid());
    StorageOverview overview = nineRows();
    // Only the first category gets a folder, and a real one, so that one row can take the theme's
    // picture while the others have no single folder to show.
    overview.categories[0].folder = downloads.path();
    // Each comparison adds 0 or 1, so the result is the number of visible symbols with that name.
    const auto shown = [](QQuickItem *card, const char *symbol) {
        qsizetype count = 0;
        for (QQuickItem *item : test::visibleItemsOfType(card, "orvane::design::SymbolItem"))
            count += item->property("name").toString() == QLatin1String(symbol);
        return count;
    };
    const auto themeIcons = [](QQuickItem *card) {
        QStringList drawn;
        for (QQuickItem *item : test::visibleItemsOfType(card, "QQuickImage")) {
            const QString source = item->property("source").toString();
            if (source.startsWith(QLatin1String("image://systemicon/"))
                && item->property("status").toInt() == 1)
                drawn.append(source.section(u'/', 3, 3));
        }
        // Sorted, so the comparison does not hang on the order in which the items are found.
        drawn.sort();
        return drawn;
    };
    for (const bool themed : { true, false }) {
        SCOPED_TRACE(themed ? "a theme with a drive and a folder" : "a theme without icons");
        // The theme and the collector of warnings are set up before the card is made, so the card
        // finds the theme in place and warnings given while it loads are caught too.
        const test::ScopedIconTheme theme(
            themed ? QStringList { QStringLiteral("drive-harddisk"), QStringLiteral("folder") }
                   : QStringList {});
        const test::QmlWarnings warnings;
        QQuickItem *card = make("StorageCard { width: 520 }",
                                { { "result", heldResult(RichResult::storage(overview)) }, { "limit", 3 } });
        ASSERT_TRUE(card);
        ASSERT_TRUE(QTest::qWaitFor([&] { return test::visibleItemsOfType(card, "Arrival").size() == 3; }));
        EXPECT_EQ(themeIcons(card), (themed ? QStringList { "folder", "theme" } : QStringList {}));
        EXPECT_EQ(shown(card, "internaldrive"), themed ? 0 : 1);
        // With a limit of 3 the rows are c0, c1 and c2. In the themed turn c0 draws the theme's
        // folder and the other two the symbol, hence 2; without icons all three draw it.
        EXPECT_EQ(shown(card, "folder.fill"), themed ? 2 : 3) << "the rows of no one folder keep the symbol";
        EXPECT_EQ(warnings.messages(), QStringList());
        delete card;
        test::releaseSceneGraphTextures(window);
    }
}

// The volume the card names is the one holding the home folder its window was handed (a sandbox's in a
// sandbox run), not this process's home: /proc stands for a home on a volume of its own, which has no
// label and no disk, so its mount point names it.
TEST_F(ReplyCardViewsTest, TheStorageCardNamesTheVolumeOfTheHomeFolderItWasHanded)
{
    QQuickItem *card
        = make("StorageCard { width: 520 }", { { "result", heldResult(RichResult::storage(nineRows())) } });
    ASSERT_TRUE(card);
    // Reads the model anew at each call, so every check below sees the card's present value and
    // not one kept from before.
    const auto name
        = [card] { return card->property("model").toMap().value(QStringLiteral("name")).toString(); };
    EXPECT_EQ(name(), QString()) << "no home folder handed down, no volume named";
    // The folder lies below the mount point, so the expected "/proc" shows that the volume is
    // named and not the folder itself. The card is already alive here and must follow both the
    // setting and the reset, at once, as nothing is waited for.
    PageContext::of(&window)->setFilesHome(QStringLiteral("/proc/self"));
    EXPECT_EQ(name(), QStringLiteral("/proc"));
    PageContext::of(&window)->resetFilesHome();
    EXPECT_EQ(name(), QString());
    delete card;
}

TEST_F(ReplyCardViewsTest, TheBusiestAppsGoToTwoColumnsWhenNarrow)
{
    QQuickItem *card
        = make("MacStateCard { width: 900 }", { { "result", heldResult(RichResult::mac(busyReading())) } });
    ASSERT_TRUE(card);
    // The condition below assigns this pointer while it polls, so it is set once the wait has
    // succeeded.
    QQuickItem *busiest = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (busiest = test::visibleItemNamed(card, QStringLiteral("busiest"))) != nullptr; }));
    // Index 0 is the layout in one row and index 1 the one in two columns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return busiest->property("shownIndex").toInt() == 0; })) << "one row";
    // The same card is made narrower, not built again, and the item found at 900 is read once
    // more, so the change of layout has to keep that item.
    card->setWidth(300);
    EXPECT_TRUE(QTest::qWaitFor([&] { return busiest->property("shownIndex").toInt() == 1; }))
        << "two columns";
}

TEST_F(ReplyCardViewsTest, TheReopenButtonNeedsTheAskAction)
{
    QQuickItem *card
        = make("BalanceCard { width: 480 }", { { "result", heldResult(RichResult::balance(quitTwo())) } });
    ASSERT_TRUE(card);
    // An absent button cannot be waited for, so the card gets a fixed 50 ms in which a wrongly
    // shown one could appear.
    QTest::qWait(50);
    EXPECT_EQ(test::visibleItemNamed(card, QStringLiteral("reopenButton")), nullptr);
    QString asked;
    ReplyActions actions;
    // Holds a reference to the local string, so the action may be called only while this test is
    // running.
    actions.ask = [&asked](const QString &sentence) { asked = sentence; };
    // Set after the card was made: the button has to appear on a living card once there is
    // something to ask.
    PageContext::of(&window)->setReplyActions(new ReplyActionsValue(actions, &window));
    QQuickItem *button = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (button = test::visibleItemNamed(card, QStringLiteral("reopenButton"))) != nullptr; }));
    EXPECT_EQ(button->property("text").toString(), QStringLiteral("Reopen Safari and Mail"));
    QMetaObject::invokeMethod(button, "clicked");
    // No wait is needed, as invokeMethod calls straight through on the same thread. The sentence
    // says "open" where the button says "Reopen".
    EXPECT_EQ(asked, QStringLiteral("open Safari and Mail"));
}

} // namespace
} // namespace orvane::design

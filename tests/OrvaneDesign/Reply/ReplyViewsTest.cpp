// The shared reply views on a window: the files card cut to its limit with its toggle and its line of
// files left out, the dispatcher picking the card of a result, the tile grid's columns and the first
// child that fits.
#include "OrvaneDesign/Page/PageContext.h"
#include "OrvaneDesign/Reply/ReplyParts.h"
#include "OrvaneDesign/Reply/ReplyTiles.h"
#include "tests/OrvaneDesign/FileViewsFixture.h"
#include "tests/Support/QtPrinting.h"
#include "tests/Support/VisibleItems.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane::design {
namespace {

// Builds the reply components from QML text and checks what they draw, by counting the visible
// items of a type and reading the visible texts. The class adds just a maker of file results;
// make, heldResult and window come with FileViewsFixture. Items and layout can settle on a later
// turn of the event loop, so counts and sizes that depend on them are polled with qWaitFor.
class ReplyViewsTest : public FileViewsFixture {
protected:
    // total is separate from count, so a result can claim more files than it lists, as 5 of 40
    // does below.
    static RichResult files(int count, qint64 total)
    {
        QList<FilesFound::File> listed;
        for (int at = 0; at < count; ++at)
            listed.append({ QStringLiteral("/nowhere/report %1.pdf").arg(at), 20'000, std::nullopt, false });
        return RichResult::files(FilesFound::listWithTotal(listed, total));
    }
};

// Walks the whole cycle: 12 tiles, 20 after one click, 12 again after the next. One button pointer
// is used throughout, so the card has to retitle its toggle and not replace it.
TEST_F(ReplyViewsTest, TheFilesCardShowsAllAndFew)
{
    QQuickItem *card
        = make("FilesCard { width: 480; limit: 12 }", { { "result", heldResult(files(20, 20)) } });
    ASSERT_TRUE(card);
    // The wait is the check itself: it runs the event loop until 12 tiles are visible and returns
    // false if that doesn't happen in time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::visibleItemsOfType(card, "ItemTile").size() == 12; }));
    const QList<QQuickItem *> toggles = test::visibleItemsOfType(card, "ShowAllButton");
    ASSERT_EQ(toggles.size(), 1);
    EXPECT_EQ(toggles.first()->property("text").toString(), QStringLiteral("Show all 20"));
    EXPECT_FALSE(test::visibleTexts(card).contains(QStringLiteral("more not listed"), Qt::CaseInsensitive));
    // Invoked by name through the meta-object, so the test needs neither the button's C++ type nor
    // a mouse position.
    QMetaObject::invokeMethod(toggles.first(), "clicked");
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::visibleItemsOfType(card, "ItemTile").size() == 20; }));
    EXPECT_EQ(toggles.first()->property("text").toString(), QStringLiteral("Show few"));
    QMetaObject::invokeMethod(toggles.first(), "clicked");
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::visibleItemsOfType(card, "ItemTile").size() == 12; }));
}

// The counting rules of FilesCardWords, seen on a drawn card. The limit is passed as a property,
// so one component text serves the whole table.
TEST_F(ReplyViewsTest, TheFilesCardCountsWhatItDoesNotList)
{
    const struct {
        int files;
        qint64 total;
        int limit;
        int tiles;
        bool toggle;
        QString more;
    } cases[] = {
        { 5, 40, 12, 5, false, QStringLiteral("35 more not listed") },
        { 3, 3, 0, 0, true, QString() },
        { 0, 0, 0, 0, false, QString() },
        { 3, 3, -2, 0, true, QString() },
    };
    for (const auto &one : cases) {
        QQuickItem *card
            = make("FilesCard { width: 480 }",
                   { { "result", heldResult(files(one.files, one.total)) }, { "limit", one.limit } });
        ASSERT_TRUE(card);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return test::visibleItemsOfType(card, "ItemTile").size() == one.tiles;
        })) << one.files
            << " of " << one.total;
        // The toggle depends on listed files only: three under a limit of 0 have one, five of 40
        // under a limit of 12 have none.
        EXPECT_EQ(test::visibleItemsOfType(card, "ShowAllButton").size(), one.toggle ? 1 : 0) << one.files;
        // An empty entry means no line: the text must be visible when one is given, and no empty
        // text may be visible when none is.
        EXPECT_EQ(test::visibleTexts(card).contains(one.more), !one.more.isEmpty())
            << test::visibleTexts(card).join(u'|').toStdString();
        // Cleared away before the next round, so cards don't pile up. The checks above use EXPECT,
        // so a mismatch still gets here.
        delete card;
    }
}

// RichResultView chooses the card by the result it holds and reports the choice in kind. Taking
// the result away must undo both the kind and the tiles.
TEST_F(ReplyViewsTest, TheDispatcherPicksTheFilesCard)
{
    QQuickItem *view = make("RichResultView { width: 480 }", { { "result", heldResult(files(2, 2)) } });
    ASSERT_TRUE(view);
    EXPECT_EQ(view->property("kind").toString(), QStringLiteral("files"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::visibleItemsOfType(view, "ItemTile").size() == 2; }));
    // An invalid QVariant clears the property. kind has to follow at once, while the tiles are
    // given time, because QML may delete items on a later turn of the event loop.
    view->setProperty("result", QVariant());
    EXPECT_EQ(view->property("kind").toString(), QString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return test::visibleItemsOfType(view, "ItemTile").isEmpty(); }));
}

// A settings result without changes keeps its kind but has no surface and no height, so it leaves
// no gap in a reply. sleepsAgain alone, without a single changed row, is enough to bring the card
// back.
TEST_F(ReplyViewsTest, TheSettingsCardDrawsNothingWhenNothingChanged)
{
    SettingsChanged changed;
    QQuickItem *empty
        = make("RichResultView { width: 480 }", { { "result", heldResult(RichResult::settings(changed)) } });
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->property("kind").toString(), QStringLiteral("settings"));
    EXPECT_TRUE(test::visibleItemsOfType(empty, "InsetSurface").isEmpty());
    EXPECT_EQ(empty->implicitHeight(), 0);
    changed.sleepsAgain = true;
    QQuickItem *sleeping
        = make("RichResultView { width: 480 }", { { "result", heldResult(RichResult::settings(changed)) } });
    ASSERT_TRUE(sleeping);
    EXPECT_EQ(test::visibleItemsOfType(sleeping, "InsetSurface").size(), 1);
    const QStringList shown = test::visibleTexts(sleeping);
    EXPECT_TRUE(shown.contains(QStringLiteral("As your computer usually does")))
        << shown.join(u'|').toStdString();
    EXPECT_GT(sleeping->implicitHeight(), 0);
}

// Four children in 300 make three columns of (300 - 2 * 8) / 3 = 94.67 and a second row holding
// the fourth. The first row is 60 tall, so the second starts at 60 + 12 = 72.
TEST_F(ReplyViewsTest, TheTileGridPlacesRowsOfEqualColumns)
{
    QQuickItem *grid = make("TileGrid { width: 300; minimum: 92; spacing: 8; rowSpacing: 12\n"
                            "    Rectangle { implicitHeight: 40 } Rectangle { implicitHeight: 60 }\n"
                            "    Rectangle { implicitHeight: 50 } Rectangle { implicitHeight: 30 } }");
    ASSERT_TRUE(grid);
    // A height above 0 shows that the layout has run; the positions and sizes below mean nothing
    // before that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->implicitHeight() > 0; }));
    const QList<QQuickItem *> cells = grid->childItems();
    ASSERT_EQ(cells.size(), 4);
    EXPECT_EQ(grid->property("columns").toInt(), 3);
    EXPECT_NEAR(cells[1]->x(), 94.67 + 8, 0.01);
    EXPECT_NEAR(cells[1]->width(), 94.67, 0.01);
    EXPECT_EQ(cells[0]->height(), 60); // as tall as its row's tallest
    EXPECT_EQ(cells[3]->y(), 72);
    EXPECT_EQ(grid->implicitHeight(), 60 + 12 + 30);
    // Room for one column of 92, but not for two, which need 192.
    grid->setWidth(100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->property("columns").toInt() == 1; }));
    // Each cell is now its own row and keeps its own height, which puts the fourth at 186.
    EXPECT_EQ(cells[3]->y(), 40 + 60 + 50 + 3 * 12);
}

// The choice follows the width in both directions: 250 takes the child of 200, 400 goes back to
// the one of 300, and 40 fits none and ends at the last.
TEST_F(ReplyViewsTest, FirstThatFitsShowsTheWidestThatFits)
{
    QQuickItem *fits = make("FirstThatFits { width: 250\n"
                            "    Rectangle { implicitWidth: 300; implicitHeight: 10 }\n"
                            "    Rectangle { implicitWidth: 200; implicitHeight: 20 }\n"
                            "    Rectangle { implicitWidth: 100; implicitHeight: 30 } }");
    ASSERT_TRUE(fits);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fits->property("shownIndex").toInt() == 1; }));
    // The height is that of the child shown, not of the tallest one, which is 30.
    EXPECT_EQ(fits->implicitHeight(), 20);
    fits->setWidth(400);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fits->property("shownIndex").toInt() == 0; }));
    fits->setWidth(40);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fits->property("shownIndex").toInt() == 2; }));
    // The last resort is squeezed into the 40 there is, below its implicit width of 100, so it
    // does not spill over.
    EXPECT_EQ(fits->childItems().at(2)->width(), 40);
    // Children that are not shown stay in the item tree and are merely hidden, so their indexes
    // hold.
    EXPECT_FALSE(fits->childItems().at(0)->isVisible());
}

// What a host sets on the window reaches the items in it. The item's context is fetched before the
// window's values change and must report the new ones afterwards, so it cannot be a snapshot taken
// on the first call.
TEST_F(ReplyViewsTest, RepliesAreFullSizeWithNoActionsUnlessAHostSaysOtherwise)
{
    QQuickItem *item = make("Item { }");
    ASSERT_TRUE(item);
    PageContext *context = PageContext::of(item);
    EXPECT_FALSE(context->compactReply());
    EXPECT_TRUE(context->replyActions()->actions().offered().isEmpty());
    ReplyActions actions;
    actions.ask = [](const QString &) {};
    // The window is passed as the parent and so owns the new value, which is deleted along with
    // it.
    PageContext::of(&window)->setReplyActions(new ReplyActionsValue(actions, &window));
    PageContext::of(&window)->setCompactReply(true);
    EXPECT_TRUE(context->compactReply());
    EXPECT_TRUE(context->replyActions()->offers(QStringLiteral("ask")));
}

} // namespace
} // namespace orvane::design

// The agent page's logic: the thread's following and where it scrolls, readings of the scroll view, the
// composer (send, starters, waiting files), what a turn reads of its request, the welcome's starters and
// places, and since when the model has been getting ready.
#include "OrvaneAgentUI/AgentPage/AgentComposer.h"
#include "OrvaneAgentUI/AgentPage/GettingReady.h"
#include "OrvaneAgentUI/AgentPage/HeldTurn.h"
#include "OrvaneAgentUI/AgentPage/Starters.h"
#include "OrvaneAgentUI/AgentPage/ThreadScroller.h"
#include "OrvaneAgentUI/AgentPage/TurnWords.h"
#include "OrvaneAgentUI/AgentPage/UnavailableFacts.h"
#include "OrvaneAgentUI/AgentPage/Welcome.h"
#include "OrvaneMachineUI/Runs/RunModel.h"
#include "OrvaneQuonLive/Replay/ReplayEngine.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "tests/OrvaneMachineUI/RunTestEngine.h"
#include "tests/OrvaneMachineUI/RunTestRecords.h"
#include "tests/Support/QtPrinting.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane::agentui {
namespace {

using Scroll = ThreadFollowing::Scroll;

// A fixed id, so that expected scrolls can be written into the tables and compared by value.
const QUuid agentPageRunA = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-0000000000a1}"));

// Handling an event can resume a task that posts more work, so several passes are made. The number
// is fixed: a chain that needs more than eight passes would still be unfinished on return.
void agentPageSettle()
{
    for (int i = 0; i < 8; ++i)
        QCoreApplication::processEvents();
}

// A model over an engine that answers every request with a run that ends at once, or (with `stopAfter`)
// the recorded runs left working after that event.
struct AgentPageRuns {
    // The order of these members matters: the engine is built with the clock, the model with both,
    // and the reference points into the optional. On destruction the engine and the clock outlast
    // the model.
    ManualClock clock;
    live::ReplayEngine engine;
    std::optional<machineui::RunModel> held;
    machineui::RunModel &model;

    // The model is built in place inside the optional, so it is never moved and the reference to
    // it stays good until the reset. Without recorded runs and without a stop each request is
    // answered and ended.
    explicit AgentPageRuns(QList<live::RecordedRun> runs = {}, std::optional<int> stopAfter = std::nullopt)
        : engine(std::move(runs), live::ReplayEngine::Options { false, stopAfter, false }, clock)
        , held(std::in_place, engine, clock)
        , model(*held)
    {
    }
    // Flushes while the model still exists, then destroys it and lets its tasks finish while the
    // engine and clock are alive. The reference dangles after the reset, so nothing below it may
    // use the model.
    ~AgentPageRuns()
    {
        model.flush();
        // The model's tasks end once it is gone and the events are handled.
        held.reset();
        agentPageSettle();
    }

    // The first settling lets the engine's events arrive, the flush puts them into the model's
    // state, and the second settling handles what that set off. The result is empty when the model
    // refuses the request, so callers that dereference it rely on acceptance.
    std::optional<QUuid> askAndSettle(const QString &request)
    {
        const std::optional<QUuid> id = model.ask(request);
        agentPageSettle();
        model.flush();
        agentPageSettle();
        return id;
    }
};

QList<live::RecordedRun> agentPageRecorded(const char *name)
{
    // The folder is a string literal from the build, joined to the slash at compile time.
    const auto runs
        = live::readRecordedRunFile(QStringLiteral(ORVANE_RUN_FIXTURES "/") + QString::fromUtf8(name));
    // An unreadable recording fails the test here but still returns a list, an empty one, so the
    // caller runs on with an engine that has nothing recorded.
    EXPECT_TRUE(runs) << name;
    return runs.valueOr(QList<live::RecordedRun>());
}

// The name is what follows the last slash: "/home/ann/Plan.pdf" gives "Plan.pdf". The other fields
// keep their defaults, so a test must not lean on them.
FileItem agentPageFile(const QString &path)
{
    FileItem item;
    item.path = path;
    item.name = path.section(u'/', -1);
    return item;
}

// Without a title the kind doubles as one: kind "b" makes a starter titled "b" that asks "ask b".
Starter agentPageStarter(const QString &kind, const QString &title = QString())
{
    return Starter::make(title.isEmpty() ? kind : title, QStringLiteral("line"),
                         QStringLiteral("ask ") + kind, kind);
}

// Flattens starters to "kind=title", so that one list comparison checks the order, which starter
// it is, and whether its title is the old or the refreshed one.
QStringList agentPageKinds(const QList<Starter> &starters)
{
    QStringList kinds;
    for (const Starter &starter : starters)
        kinds << starter.kind + u'=' + starter.title;
    return kinds;
}

} // namespace

// Each row starts from a known value, applies one operation, and checks both halves of the result:
// the changed value and the scroll it asks for, which may be none.
TEST(ThreadFollowing, OperationsChangeTheValueAndNameTheScroll)
{
    struct Row {
        const char *name;
        ThreadFollowing before;
        // Takes the value by reference because operations change it in place. The note and reset
        // operations ask for no scroll, so their rows return nullopt themselves to fit this type.
        std::function<std::optional<Scroll>(ThreadFollowing &)> operation;
        ThreadFollowing after;
        std::optional<Scroll> scroll;
    };
    const ThreadFollowing fresh;
    // The three flags are, in order: following, at the latest edge, and the owner is scrolling. A
    // default value is { true, true, false }.
    const ThreadFollowing scrolledUp { false, false, false };
    const ThreadFollowing dragging { true, true, true };
    const Row rows[] = {
        { "first turn goes to the top",
          scrolledUp,
          [](ThreadFollowing &f) { return f.turnAdded(agentPageRunA, true); },
          { true, false, false },
          Scroll::top() },
        { "later turn goes to itself",
          scrolledUp,
          [](ThreadFollowing &f) { return f.turnAdded(agentPageRunA, false); },
          { true, false, false },
          Scroll::toTurn(agentPageRunA) },
        { "reveal the live newest",
          scrolledUp,
          [](ThreadFollowing &f) { return f.revealTurn(agentPageRunA, true, false, true); },
          { true, false, false },
          Scroll::latest() },
        { "reveal the ended newest",
          scrolledUp,
          [](ThreadFollowing &f) { return f.revealTurn(agentPageRunA, true, false, false); },
          { true, false, false },
          Scroll::toTurn(agentPageRunA) },
        { "reveal an earlier turn",
          fresh,
          [](ThreadFollowing &f) { return f.revealTurn(agentPageRunA, false, false, true); },
          { false, true, false },
          Scroll::toTurn(agentPageRunA) },
        { "reveal the first, not newest",
          fresh,
          [](ThreadFollowing &f) { return f.revealTurn(agentPageRunA, false, true, false); },
          { false, true, false },
          Scroll::top() },
        { "shown again while working, scrolled up",
          scrolledUp,
          [](ThreadFollowing &f) { return f.pageShown(true); },
          { true, false, false },
          Scroll::latest() },
        { "shown again while working, following", fresh, [](ThreadFollowing &f) { return f.pageShown(true); },
          fresh, std::nullopt },
        { "shown again while idle", scrolledUp, [](ThreadFollowing &f) { return f.pageShown(false); },
          scrolledUp, std::nullopt },
        { "back to latest",
          scrolledUp,
          [](ThreadFollowing &f) { return f.backToLatest(); },
          { true, false, false },
          Scroll::latest() },
        { "not at latest while dragging stops following",
          dragging,
          [](ThreadFollowing &f) {
              // During a drag, leaving the latest edge ends following: { true, true, true }
              // becomes { false, false, true }. The third flag stays set until the drag itself
              // ends.
              f.noteAtLatest(false);
              return std::nullopt;
          },
          { false, false, true },
          std::nullopt },
        { "not at latest without a drag keeps following",
          fresh,
          [](ThreadFollowing &f) {
              // The same note without a drag clears the second flag alone. Content that grows
              // below the view also moves the edge away, and that must not count as the owner
              // leaving.
              f.noteAtLatest(false);
              return std::nullopt;
          },
          { true, false, false },
          std::nullopt },
        { "a drag ending above the latest",
          { true, false, true },
          [](ThreadFollowing &f) {
              // The end of a drag settles following by where the view rests. Here the second flag
              // is false, so following goes from true to false.
              f.noteOwnerScrolling(false);
              return std::nullopt;
          },
          scrolledUp,
          std::nullopt },
        { "a drag ending at the latest",
          { false, true, true },
          [](ThreadFollowing &f) {
              // The opposite case: the drag ended at the edge, so following comes back although it
              // was off when the drag ended.
              f.noteOwnerScrolling(false);
              return std::nullopt;
          },
          fresh,
          std::nullopt },
        { "reset",
          { false, false, true },
          [](ThreadFollowing &f) {
              // Starts from a value with all three flags away from their defaults, so a flag that
              // reset forgot would show.
              f.reset();
              return std::nullopt;
          },
          fresh,
          std::nullopt },
    };
    for (const Row &row : rows) {
        // A copy, because the row is const and the operation changes what it is given.
        ThreadFollowing value = row.before;
        // Runs the operation, so it has to come before the comparison of the value on the next
        // line.
        EXPECT_EQ(row.operation(value), row.scroll) << row.name;
        EXPECT_EQ(value, row.after) << row.name;
    }
    // The button needs both conditions: not following and not at the latest edge. The third case
    // is not following but already at the edge, where there is nowhere to go back to.
    EXPECT_FALSE(fresh.showsBackToLatest());
    EXPECT_TRUE(scrolledUp.showsBackToLatest());
    EXPECT_FALSE((ThreadFollowing { false, true, false }).showsBackToLatest());
}

// Checks the arithmetic of the readings first, then walks one scroller through changing heights;
// each step builds on the values the step before it left.
TEST(ThreadScroller, ReadingsMinimumHeightAndTheLatestEdge)
{
    // Whole points, halves away from zero; the visible part leaves the margins out.
    EXPECT_EQ(ThreadScroller::readScroll(99.5, 600.4, 1200.5, 10, 90),
              (ThreadScroller::Reading { 500, 1201, 610 }));
    // In the case above, 600.4 - 10 - 90 = 500.4 gives a visible height of 500, and 99.5 + 600.4 -
    // 90 = 609.9 gives a shown bottom of 610. Here -0.5 + 300 = 299.5 rounds up to 300, so a
    // slight overscroll still reads as the full height.
    EXPECT_EQ(ThreadScroller::readScroll(-0.5, 300, 0, 0, 0), (ThreadScroller::Reading { 300, 0, 300 }));

    AgentPageRuns runs;
    ThreadScroller scroller;
    scroller.setModel(&runs.model);
    // Before the first reading the scroller works with a height of 560, and with no turns the
    // minimum is that whole height.
    EXPECT_EQ(scroller.visibleHeight(), 560);
    EXPECT_EQ(scroller.liveTurnMinimumHeight(), 560);
    // A sole turn gets 58 points less than the visible height: 560 - 58 = 502 here, and 600 - 58 =
    // 542 after the view grows.
    ASSERT_TRUE(runs.askAndSettle(QStringLiteral("one")));
    EXPECT_EQ(scroller.liveTurnMinimumHeight(), 502); // the only turn, under the small orb
    EXPECT_EQ(scroller.liveTurnSlack(), 0); // nothing measured yet

    // A visible-height change of half a point or less keeps the old height.
    scroller.read(0, 560.4, 900, 0, 0);
    EXPECT_EQ(scroller.visibleHeight(), 560);
    // The visible height is 700 less the bottom margin of 100, so 600. That differs from 560 by
    // more than half a point and is taken.
    scroller.read(0, 700, 900, 0, 100);
    EXPECT_EQ(scroller.visibleHeight(), 600);
    EXPECT_EQ(scroller.liveTurnMinimumHeight(), 542);

    // The turn's content is 300 high: 242 points of slack; the latest edge is 900 - 242 - 24 = 634.
    QSignalSpy following(&scroller, &ThreadScroller::followingChanged);
    scroller.setLiveTurnHeight(300);
    EXPECT_EQ(scroller.liveTurnSlack(), 242);
    EXPECT_FALSE(scroller.isAtLatest()); // shown bottom 600
    // The shown bottom is 33 + 700 - 100 = 633, one point short of the edge at 634.
    scroller.read(33, 700, 900, 0, 100);
    EXPECT_EQ(scroller.lastReading()->shownBottom, 633);
    EXPECT_FALSE(scroller.isAtLatest());
    EXPECT_TRUE(scroller.isFollowing()); // the owner did not scroll
    // Counted here because the steps before may have signalled already; only what the repeated
    // reading adds is of interest.
    const qsizetype told = following.size();
    scroller.read(33, 700, 900, 0, 100); // the same reading: no work
    EXPECT_EQ(following.size(), told);
    // One point further, 634 meets the edge exactly, and meeting it is enough to be at the latest.
    scroller.read(34, 700, 900, 0, 100);
    EXPECT_TRUE(scroller.isAtLatest());
    // A measured height within half a point is no change.
    scroller.setLiveTurnHeight(300.4);
    // Had 300.4 been taken, the slack would be 241.6. Small differences between layout passes
    // therefore do not move the thread.
    EXPECT_EQ(scroller.liveTurnSlack(), 242);
}

// The view lays out a new newest turn while it hears of the changed thread, and reports the turn's height
// then: that height is the new turn's, kept, not forgotten as the old newest turn's.
TEST(ThreadScroller, TheNewTurnsHeightReportedWhileItIsAddedIsKept)
{
    AgentPageRuns runs;
    ThreadScroller scroller;
    scroller.setModel(&runs.model);
    scroller.read(0, 600, 900, 0, 0);
    // The handler below captures this by reference, so each row sets the height its turn will
    // report before it asks.
    double laidOut = 150;
    // Reports the height from inside the signal, while the scroller is still dealing with the new
    // turn. The scroller must therefore have dropped the old turn's height before it emits, or it
    // would drop this one.
    QObject::connect(&scroller, &ThreadScroller::turnsChanged, [&] { scroller.setLiveTurnHeight(laidOut); });
    const struct {
        const char *name;
        double height;
        double minimum;
    } rows[] = {
        { "the first turn", 150, 542 }, // under the small orb
        { "a second turn", 220, 600 },
        { "a third turn", 90, 600 },
    };
    // The rows share one model and add up: the second row is the second turn of the same thread.
    // Their order cannot change, since only a sole turn has the reduced minimum.
    for (const auto &row : rows) {
        laidOut = row.height;
        ASSERT_TRUE(runs.askAndSettle(QString::fromLatin1(row.name))) << row.name;
        EXPECT_EQ(scroller.liveTurnMinimumHeight(), row.minimum) << row.name;
        // The three slacks are 542 - 150 = 392, 600 - 220 = 380 and 600 - 90 = 510. A height
        // forgotten on the way would give 0 instead.
        EXPECT_EQ(scroller.liveTurnSlack(), row.minimum - row.height) << row.name;
    }
}

TEST(ThreadScroller, FollowsTheThreadAndTheOwner)
{
    AgentPageRuns runs;
    ThreadScroller scroller;
    scroller.setModel(&runs.model);
    // Each request is a kind, a turn id and whether to animate. Kind 0 is the top edge, 1 a
    // certain turn, 2 the bottom edge; the id is empty except for kind 1.
    QList<std::tuple<int, QString, bool>> scrolls;
    QObject::connect(&scroller, &ThreadScroller::scrollRequested,
                     [&](int kind, const QString &id, bool animated) {
                         scrolls.append({ kind, id, animated });
                     });

    // Before any turn: following, at latest, not scrolling; no back-to-latest.
    EXPECT_TRUE(scroller.isFollowing() && scroller.isAtLatest() && !scroller.ownerIsScrolling());
    // With no turns there is nothing to scroll to. This call also marks the page as appeared,
    // which the growth checks further down depend on.
    scroller.appeared();
    EXPECT_TRUE(scrolls.isEmpty());

    // The first turn scrolls to the top edge, later ones to the bottom edge.
    const QUuid first = *runs.askAndSettle(QStringLiteral("first"));
    // Exactly one request, although the ask is followed by several rounds of events and a flush.
    ASSERT_EQ(scrolls.size(), 1);
    EXPECT_EQ(scrolls.last(), std::make_tuple(0, QString(), true));
    // ThreadFollowing names the added turn itself as the target, yet the request that goes out is
    // for the bottom edge, where the newest turn is.
    const QUuid second = *runs.askAndSettle(QStringLiteral("second"));
    EXPECT_EQ(scrolls.last(), std::make_tuple(2, QString(), true));
    EXPECT_EQ(scroller.turns(),
              (QStringList { first.toString(QUuid::WithoutBraces), second.toString(QUuid::WithoutBraces) }));

    // The owner drags away from the latest: following stops, the button shows; growth does not scroll.
    scroller.read(0, 500, 2000, 0, 0);
    // The order is the point: the drag begins, a reading away from the edge arrives during it, and
    // the drag ends. The reading alone would have left following on.
    scroller.setOwnerScrolling(true);
    scroller.read(10, 500, 2000, 0, 0);
    scroller.setOwnerScrolling(false);
    EXPECT_FALSE(scroller.isFollowing());
    EXPECT_TRUE(scroller.showsBackToLatest());
    // Taken after the drag, so that requests made by the earlier readings do not count against the
    // check of growth.
    const qsizetype before = scrolls.size();
    scroller.read(10, 500, 2400, 0, 0);
    EXPECT_EQ(scrolls.size(), before);

    // Revealing an earlier turn scrolls it to the top; twice in a row is still a change.
    runs.model.reveal(first);
    EXPECT_EQ(scrolls.last(), std::make_tuple(0, QString(), true)); // the first turn: the top edge
    // A third turn puts the second in the middle, neither first nor newest. That is the case in
    // which a turn is scrolled to by its id.
    const QUuid third = *runs.askAndSettle(QStringLiteral("third"));
    runs.model.reveal(second);
    EXPECT_EQ(scrolls.last(), std::make_tuple(1, second.toString(QUuid::WithoutBraces), true));
    // The serial is 1 although the first turn was revealed earlier; that reveal went to the top
    // edge.
    EXPECT_EQ(scroller.earlierTurn()->serial, 1);
    runs.model.reveal(second);
    // The same turn again raises the serial, so a view that watches this value sees a change even
    // though the id is equal.
    EXPECT_EQ(scroller.earlierTurn()->serial, 2);
    EXPECT_FALSE(scroller.isFollowing());
    // Revealing the newest, ended turn scrolls to the bottom edge and follows.
    runs.model.reveal(third);
    EXPECT_EQ(scrolls.last(), std::make_tuple(2, QString(), true));
    EXPECT_TRUE(scroller.isFollowing());

    // While following, growth that leaves the latest edge keeps the thread at its bottom, unanimated.
    scroller.read(0, 500, 2400, 0, 0);
    // Only the content height changes, from 2400 to 3000, while the shown bottom stays at 500. The
    // request is for the bottom edge and not animated, unlike those made by a reveal.
    scroller.read(0, 500, 3000, 0, 0);
    EXPECT_EQ(scrolls.last(), std::make_tuple(2, QString(), false));

    // A page that appears over a shown run takes the reveal's steps without animation.
    scrolls.clear();
    // The last run revealed was the third and newest, so appearing again asks for the bottom edge
    // once.
    scroller.appeared();
    ASSERT_EQ(scrolls.size(), 1);
    EXPECT_EQ(scrolls.last(), std::make_tuple(2, QString(), false));

    // A new conversation empties the thread: following again.
    scroller.setOwnerScrolling(true);
    runs.model.newConversation();
    EXPECT_EQ(scroller.following(), ThreadFollowing {});
    EXPECT_TRUE(scroller.turns().isEmpty());
}

// The page lays its thread out in steps before it appears; that first layout is where the thread starts,
// not growth to follow. Growth once the page has appeared keeps the thread at its bottom edge.
TEST(ThreadScroller, OnlyGrowthAfterThePageAppearsIsFollowed)
{
    AgentPageRuns runs;
    ThreadScroller scroller;
    scroller.setModel(&runs.model);
    // Asked before the recorder is connected, so the scroll for the turn itself is not in the list
    // and the list can be expected to be empty.
    ASSERT_TRUE(runs.askAndSettle(QStringLiteral("one long turn")));
    QList<std::tuple<int, QString, bool>> scrolls;
    QObject::connect(&scroller, &ThreadScroller::scrollRequested,
                     [&](int kind, const QString &id, bool animated) {
                         scrolls.append({ kind, id, animated });
                     });
    scroller.read(0, 500, 58, 0, 0);
    // A jump from 58 to 3000 would be followed if the page had appeared. Here it is part of the
    // first layout and requests nothing.
    scroller.read(0, 500, 3000, 0, 0);
    EXPECT_TRUE(scrolls.isEmpty());
    // The view's bottom is at 500, far above the edge, but no owner scrolled there, so following
    // stays on and later growth can be followed.
    EXPECT_FALSE(scroller.isAtLatest());
    EXPECT_TRUE(scroller.isFollowing());
    scroller.appeared(); // one turn: it stays where it is
    EXPECT_TRUE(scrolls.isEmpty());
    scroller.read(0, 500, 3600, 0, 0);
    // Compares the whole list, so a second request for the same growth would fail as well as a
    // missing one.
    EXPECT_EQ(scrolls, (QList<std::tuple<int, QString, bool>> { { 2, QString(), false } }));
}

// Showing a run of an earlier conversation widens the thread in front of its newest turn: that change of
// the thread scrolls nothing, only the reveal does, to the top edge for the first turn.
TEST(ThreadScroller, AnEarlierRunBroughtIntoTheThreadScrollsOnlyForItsReveal)
{
    AgentPageRuns runs;
    ThreadScroller scroller;
    scroller.setModel(&runs.model);
    const QUuid earlier = *runs.askAndSettle(QStringLiteral("earlier"));
    // Empties the thread but leaves the earlier run known to the model, which the reveal below
    // needs.
    runs.model.newConversation();
    const QUuid newest = *runs.askAndSettle(QStringLiteral("newest"));
    QList<std::tuple<int, QString, bool>> scrolls;
    QObject::connect(&scroller, &ThreadScroller::scrollRequested,
                     [&](int kind, const QString &run, bool animated) {
                         scrolls.append({ kind, run, animated });
                     });
    runs.model.reveal(earlier);
    // The revealed run is placed before the newest one. Had the scroller taken this longer list
    // for an added turn, it would have asked for a second scroll.
    ASSERT_EQ(runs.model.thread(), (QList<QUuid> { earlier, newest }));
    EXPECT_EQ(scrolls, (QList<std::tuple<int, QString, bool>> { { 0, QString(), true } }));
    // The revealed turn is not the newest, so following ends and a working newest turn would not
    // pull the view down.
    EXPECT_FALSE(scroller.isFollowing());
}

TEST(ThreadScroller, ComingBackWhileARunWorks)
{
    // Replay stops after event 3, before the run ends, so the model goes on working for the whole
    // test.
    AgentPageRuns runs(agentPageRecorded("completed.jsonl"), 3);
    ThreadScroller scroller;
    scroller.setModel(&runs.model);
    const QUuid id = *runs.askAndSettle(QStringLiteral("working"));
    ASSERT_TRUE(runs.model.isWorking());
    QList<std::tuple<int, QString, bool>> scrolls;
    QObject::connect(&scroller, &ThreadScroller::scrollRequested,
                     [&](int kind, const QString &run, bool animated) {
                         scrolls.append({ kind, run, animated });
                     });
    scroller.read(0, 500, 2000, 0, 0);
    // No reading is needed during this drag: the one before it already put the view away from the
    // edge, so ending the drag turns following off.
    scroller.setOwnerScrolling(true);
    scroller.setOwnerScrolling(false);
    // Drops whatever the steps above requested, so that hiding and showing the page are judged
    // alone.
    scrolls.clear();
    scroller.setPageShown(false);
    EXPECT_TRUE(scrolls.isEmpty());
    // Coming back to a working run from a scrolled-up state turns following on again and jumps to
    // the bottom edge. It is not animated, while the reveal below is.
    scroller.setPageShown(true);
    ASSERT_EQ(scrolls.size(), 1);
    EXPECT_EQ(scrolls.last(), std::make_tuple(2, QString(), false));
    EXPECT_TRUE(scroller.isFollowing());
    // Revealing the live newest turn follows it; a reveal of a run outside the thread does nothing.
    runs.model.reveal(id);
    EXPECT_EQ(scrolls.last(), std::make_tuple(2, QString(), true));
    const qsizetype told = scrolls.size();
    // A random id is in no conversation of this model, so the reveal has no turn to go to and
    // makes no request.
    runs.model.reveal(QUuid::createUuid());
    EXPECT_EQ(scrolls.size(), told);
}

TEST(AgentComposer, SendKeepsARefusedRequestAndStarters)
{
    QTemporaryDir folder;
    const QString attached = folder.filePath(QStringLiteral("Plan.pdf"));
    // The temporary file object creates the empty file and closes it again as it is destroyed at
    // the end of the statement.
    QFile(attached).open(QIODevice::WriteOnly);
    // The run stops after event 3 and stays unfinished, which is what makes the model refuse the
    // second request below.
    AgentPageRuns runs(agentPageRecorded("completed.jsonl"), 3);
    AgentComposer composer;
    composer.setModel(&runs.model);

    // An empty request is refused: nothing changes.
    composer.setText(QStringLiteral("   "));
    // Text of blanks alone counts as empty. The refusal leaves the three blanks as typed instead
    // of trimming them.
    EXPECT_FALSE(composer.send());
    EXPECT_EQ(composer.text(), "   ");

    // With a file attached the request lists it and starts afresh; the composer empties.
    composer.setText(QStringLiteral(" sum it up "));
    composer.setAttachments({ QUrl::fromLocalFile(attached) });
    EXPECT_TRUE(composer.send());
    // The typed text is trimmed and each attached path follows on a line of its own, so " sum it
    // up " with one file becomes two lines.
    EXPECT_EQ(runs.engine.calls().requests.last(), QStringLiteral("sum it up\n") + attached);
    EXPECT_EQ(composer.text(), "");
    EXPECT_TRUE(composer.attachments().isEmpty());
    agentPageSettle();

    // While that run works the next request is refused and kept, files included.
    composer.setText(QStringLiteral("and more"));
    composer.setAttachments({ QUrl::fromLocalFile(attached) });
    EXPECT_FALSE(composer.send());
    EXPECT_EQ(composer.text(), "and more");
    EXPECT_EQ(composer.attachments().size(), 1);
    // The refusal holds for starters too, and it must come before the typed text is cleared;
    // otherwise the owner's words would be lost for a request never sent.
    EXPECT_FALSE(composer.askStarter(QStringLiteral("work"), 0));
    EXPECT_EQ(composer.text(), "and more");
}

TEST(AgentComposer, StartersKeepFilesAndWaitingFilesJoinOnce)
{
    QTemporaryDir folder;
    const QString a = folder.filePath(QStringLiteral("a.txt"));
    const QString b = folder.filePath(QStringLiteral("b.txt"));
    QFile(a).open(QIODevice::WriteOnly);
    QFile(b).open(QIODevice::WriteOnly);
    // Runs end at once here, so the model is free to accept the starter below.
    AgentPageRuns runs;
    AgentComposer composer;
    composer.setModel(&runs.model);

    // Waiting files: existing ones join once, and the field takes the focus.
    runs.model.attach(
        { QUrl::fromLocalFile(a), QUrl::fromLocalFile(folder.filePath(QStringLiteral("gone"))) });
    // The file called "gone" was never created and is left out; the existing one joins without a
    // further call on the composer.
    EXPECT_EQ(composer.attachments(), (QList<QUrl> { QUrl::fromLocalFile(a) }));
    EXPECT_TRUE(composer.focused());
    runs.model.attach({ QUrl::fromLocalFile(a) }); // attached already
    EXPECT_EQ(composer.attachments().size(), 1);
    // Cleared first, because the earlier attach had set it and an unwanted change could not be
    // seen otherwise.
    composer.setFocused(false);
    EXPECT_FALSE(composer.attachWaitingFiles()); // nothing fresh: the focus stays where it is
    EXPECT_FALSE(composer.focused());
    // An explicit request for the focus is honoured without files, unlike a call that finds
    // nothing new to attach.
    runs.model.requestAskFocus();
    EXPECT_TRUE(composer.focused());

    // A starter is asked with its duplicates; the typed text goes, the files stay.
    DuplicateGroup group { QStringLiteral("f"), 10, { agentPageFile(a), agentPageFile(b) } };
    composer.setStarters(WelcomeStarters {
        { Starter::make(QStringLiteral("Keep one"), QStringLiteral("l"), QStringLiteral("Delete b"),
                        QStringLiteral("doc.on.doc"), { group }) },
        {} });
    composer.setText(QStringLiteral("typed"));
    // The list holds one starter, so place 1 is past its end. The call answers false and asks
    // nothing, which leaves the typed text for the next line to clear.
    EXPECT_FALSE(composer.askStarter(QStringLiteral("noticed"), 1)); // no such starter
    EXPECT_TRUE(composer.askStarter(QStringLiteral("noticed"), 0));
    EXPECT_EQ(runs.engine.calls().requests.last(), "Delete b");
    // The group travels with the request into the run's state, so the run knows which files are
    // copies of each other.
    EXPECT_EQ(runs.model.current()->duplicates, QList<DuplicateGroup> { group });
    EXPECT_EQ(composer.text(), "");
    EXPECT_EQ(composer.attachments().size(), 1);
}

// Whether a request may carry on from the previous turn: typed words alone may; words with files, and a
// starter, start afresh.
TEST(AgentComposer, OnlyARequestWithoutFilesContinuesThePreviousTurn)
{
    QTemporaryDir folder;
    const QString attached = folder.filePath(QStringLiteral("Plan.pdf"));
    QFile(attached).open(QIODevice::WriteOnly);
    // The context must hold a follow-up and be equal to what the receipt below carries, since the
    // checks compare it by value.
    TurnContext context;
    context.request = QStringLiteral("tidy up");
    context.followUp = FollowUp {};
    const struct {
        const char *name;
        bool withFile;
        bool starter;
        bool continues;
    } rows[] = {
        { "typed words", false, false, true },
        { "typed words and a file", true, false, false },
        { "a starter", false, true, false },
    };
    for (const auto &row : rows) {
        // Each row has its own clock, engine and model, so the context left by one row cannot leak
        // into the next.
        ManualClock clock;
        test::RunTestEngine engine;
        // Optional, so that the model can be ended by hand while the engine it refers to still
        // exists.
        std::optional<machineui::RunModel> model(std::in_place, engine, clock);
        AgentComposer composer;
        composer.setModel(&*model);
        // A turn that ended with a receipt the next request can carry on from.
        const std::optional<QUuid> first = model->ask(QStringLiteral("tidy up"));
        ASSERT_TRUE(first) << row.name;
        // Ends the first turn by hand with a receipt that carries the context; this is where the
        // model gets its follow-up from.
        engine.send(
            *first, 0,
            engineEvent::RunFinished { test::runTestReceipt(Outcome::completed, {}, false, {}, context) });
        // Brings the sent event into the model's state. Before that the run would still count as
        // working and the next request would be refused.
        test::runTestFold(clock);
        // Makes sure that there is something to continue from. Without it, the two rows that
        // expect a fresh start would pass for lack of a context.
        ASSERT_EQ(model->followUpContext(), context) << row.name;

        composer.setText(QStringLiteral("and the rest"));
        if (row.withFile)
            composer.setAttachments({ QUrl::fromLocalFile(attached) });
        // No starters were set, so place 0 comes from the fixed work list, which is there from the
        // beginning.
        EXPECT_TRUE(row.starter ? composer.askStarter(QStringLiteral("work"), 0) : composer.send())
            << row.name;
        EXPECT_EQ(engine.started.last().context, row.continues ? std::optional(context) : std::nullopt)
            << row.name;
        // The model goes before the settling, which lets its tasks finish while the engine and the
        // clock of this row are alive.
        model.reset();
        test::runTestSettle();
    }
}

TEST(Welcome, GreetingPlacesAndDelays)
{
    const QTimeZone utc = QTimeZone::utc();
    // Each greeting is tried at its first and last minute, so 4:59 is still "Up late?" and 5:00 is
    // "Good morning". Night runs from 0:00, not from late evening: 23:59 is "Good evening".
    const struct {
        int hour, minute;
        const char *title;
    } hours[] = { { 0, 0, "Up late?" },       { 4, 59, "Up late?" },       { 5, 0, "Good morning" },
                  { 11, 59, "Good morning" }, { 12, 0, "Good afternoon" }, { 16, 59, "Good afternoon" },
                  { 17, 0, "Good evening" },  { 23, 59, "Good evening" } };
    // The zone is passed along with the time, so the result does not depend on the zone of the
    // machine that runs the test.
    for (const auto &row : hours)
        EXPECT_EQ(welcome::greetingTitle(QDateTime(QDate(2026, 3, 1), QTime(row.hour, row.minute), utc), utc),
                  row.title)
            << row.hour << ":" << row.minute;

    // No list means that the starters are not read yet, and three placeholders hold their room. An
    // empty list means that they were read and there are none, so no places are made.
    const QList<WelcomePlace> none = welcome::places(std::nullopt);
    ASSERT_EQ(none.size(), 3);
    EXPECT_EQ(none.at(2).id(), "placeholder 2");
    EXPECT_TRUE(welcome::places(QList<Starter> {}).isEmpty());
    QList<Starter> five;
    for (const char *kind : { "a", "b", "c", "d", "e" })
        five << agentPageStarter(QString::fromLatin1(kind));
    // Five starters fill three places. A place keeps its index beside the starter, and its id
    // comes from the kind, so it does not change when the starter moves.
    const QList<WelcomePlace> placed = welcome::places(five);
    ASSERT_EQ(placed.size(), 3);
    EXPECT_EQ(placed.at(1), (WelcomePlace { WelcomePlace::Placed { five.at(1), 1 } }));
    EXPECT_EQ(placed.at(1).id(), "starter b");

    // The composer's places: placeholders and the fixed work list before suggestions are read, then the
    // work tiles continuing the count after at most three noticed tiles, never past 0.36 s.
    AgentComposer composer;
    EXPECT_EQ(composer.noticedPlaces().size(), 3);
    EXPECT_TRUE(composer.noticedPlaces().first().toMap().value("placeholder").toBool());
    QList<int> delays;
    for (const QVariant &place : composer.workPlaces())
        delays << place.toMap().value("delay").toInt();
    // Tiles follow each other by 45 ms. The three noticed placeholders are not counted, so the
    // work tiles begin at 0.
    EXPECT_EQ(delays, (QList<int> { 0, 45, 90 }));
    EXPECT_EQ(composer.workPlaces().first().toMap().value("title"), "Turn receipts into an expense report");
    EXPECT_FALSE(composer.nothingNoticed());
    composer.setStarters(WelcomeStarters { five, five });
    delays.clear();
    for (const QVariant &place : composer.workPlaces())
        delays << place.toMap().value("delay").toInt();
    // Five noticed starters count as the three that are shown: 3 x 45 = 135 for the first work
    // tile, then 180 and 225.
    EXPECT_EQ(delays, (QList<int> { 135, 180, 225 }));
    // An empty noticed list differs from an unread one: now nothing was noticed, no places are
    // made, and the work tiles start at 0 again.
    composer.setStarters(WelcomeStarters { {}, five });
    EXPECT_TRUE(composer.nothingNoticed());
    EXPECT_TRUE(composer.noticedPlaces().isEmpty());
    EXPECT_EQ(composer.workPlaces().first().toMap().value("delay").toInt(), 0);
    // Eleven steps of 45 ms would be 0.495 s; the limit keeps it at 0.36 s.
    EXPECT_NEAR(welcome::tileDelay(5, 6), 0.36, 1e-9);
}

TEST(Starters, NoticedFactsMakeStartersInOrder)
{
    const QString home = QStringLiteral("/home/ann/");
    NoticedFacts facts;
    facts.memoryPressure = VitalsSnapshot::Pressure::critical;
    facts.desktopScreenshots = 4;
    // The three paths are chosen for how they are written later: the first is the copy that stays,
    // the second lies in the home folder, the third outside it with a blank at its end.
    facts.duplicates = DuplicateGroup { QStringLiteral("f"),
                                        5,
                                        { agentPageFile(QStringLiteral("/home/ann/Plan.pdf")),
                                          agentPageFile(QStringLiteral("/home/ann/Documents/Plan.pdf")),
                                          agentPageFile(QStringLiteral("/media/Backup/Plan.pdf ")) } };
    facts.oldInstallers = 2;
    facts.oldInstallerBytes = 1'500'000'000;
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const QList<Starter> all = starters::allNoticed(facts, home, locale);
    QStringList titles;
    for (const Starter &starter : all)
        titles << starter.title;
    // The order is fixed: memory, screenshots, duplicates, installers. The 1,500,000,000 bytes are
    // written in decimal units as 1.5 GB.
    EXPECT_EQ(titles,
              (QStringList { "See what is weighing on memory", "File the 4 screenshots on your Desktop",
                             "Keep one of your 3 copies of Plan.pdf", "Clear 1.5 GB of old installers" }));
    EXPECT_EQ(all.at(1).request, "Move the 4 screenshots on my Desktop into a new folder called Screenshots");
    // The first file of the group stays and is not listed, so three copies make two extra ones. A
    // path in the home folder is written relative to it; the path ending in a blank is quoted, as
    // the blank would be lost on a bare line.
    EXPECT_EQ(all.at(2).request,
              "Delete these 2 extra copies of duplicate files. One copy of each stays where it "
              "is.\nDocuments/Plan.pdf\n\"/media/Backup/Plan.pdf \"");
    EXPECT_EQ(all.at(2).duplicates, QList<DuplicateGroup> { *facts.duplicates });
    EXPECT_EQ(all.at(2).kind, "doc.on.doc");
    // The short list takes the first three of the four, so the installers drop out and the
    // duplicates come last.
    EXPECT_EQ(starters::noticed(facts, home, locale).size(), 3);
    EXPECT_EQ(starters::noticed(facts, home, locale).last().kind, "doc.on.doc");

    // Conditions that add nothing.
    const struct {
        const char *name;
        std::function<void(NoticedFacts &)> change;
    } quiet[] = {
        { "normal memory", [](NoticedFacts &f) { f.memoryPressure = VitalsSnapshot::Pressure::normal; } },
        { "two screenshots", [](NoticedFacts &f) { f.desktopScreenshots = 2; } },
        { "a group of one", [](NoticedFacts &f) { f.duplicates->items.resize(1); } },
        { "bytes without installers",
          [](NoticedFacts &f) {
              // The number of installers decides, not the bytes: with 0 of them the remaining 9
              // bytes make no starter.
              f.oldInstallers = 0;
              f.oldInstallerBytes = 9;
          } },
    };
    for (const auto &row : quiet) {
        // A copy per row, so each change takes away one of the four starters and the other three
        // remain.
        NoticedFacts changed = facts;
        row.change(changed);
        EXPECT_EQ(starters::allNoticed(changed, home, locale).size(), 3) << row.name;
    }
    // Nothing but a pair is noticed here, so one extra copy remains and the request uses the
    // singular: "this 1 extra copy".
    NoticedFacts two;
    two.duplicates = DuplicateGroup { QStringLiteral("g"),
                                      1,
                                      { agentPageFile(QStringLiteral("/home/ann/a.txt")),
                                        agentPageFile(QStringLiteral("/home/ann/Documents/Plan.pdf")) } };
    const Starter pair = starters::allNoticed(two, home, locale).constFirst();
    EXPECT_EQ(pair.title, "Keep one of your 2 copies of a.txt");
    EXPECT_EQ(pair.request,
              "Delete this 1 extra copy of duplicate files. One copy of each stays where it "
              "is.\nDocuments/Plan.pdf");
    // The locale changes the number alone: a decimal comma and a no-break space before the unit,
    // while the words stay as they are.
    EXPECT_EQ(starters::allNoticed(facts, home, QLocale(QLocale::German, QLocale::Germany)).last().title,
              QStringLiteral("Clear 1,5\u00A0GB of old installers"));
    EXPECT_EQ(starters::work().size(), 3);
    EXPECT_EQ(starters::work().at(1).kind, "tray.full");
}

TEST(Starters, RefreshedListsKeepTheirPlaces)
{
    // A title given here is put before each kind, so the fresh list can carry titles like "new
    // shippingbox". That shows whether a merged starter was taken from the old list or the fresh
    // one.
    const auto list = [](std::initializer_list<const char *> kinds, const QString &title = QString()) {
        QList<Starter> starters;
        for (const char *kind : kinds)
            starters << agentPageStarter(QString::fromLatin1(kind),
                                         title.isEmpty() ? QString() : title + kind);
        return starters;
    };
    const struct {
        const char *name;
        // No list and an empty list are separate cases, and both have a row.
        std::optional<QList<Starter>> previous;
        QList<Starter> fresh;
        QStringList merged;
        // Set only for the row in which one starter went and another came. If just one of the two
        // happened, there is no step in between to show.
        std::optional<QStringList> survivors;
    } rows[] = {
        { "one went, one came",
          list({ "memorychip", "camera.viewfinder", "doc.on.doc" }),
          list({ "shippingbox", "camera.viewfinder" }, QStringLiteral("new ")),
          { "camera.viewfinder=new camera.viewfinder", "shippingbox=new shippingbox" },
          QStringList { "camera.viewfinder=new camera.viewfinder" } },
        { "nothing went away",
          list({ "doc.on.doc", "shippingbox" }),
          list({ "doc.on.doc", "shippingbox", "memorychip" }),
          { "doc.on.doc=doc.on.doc", "shippingbox=shippingbox", "memorychip=memorychip" },
          std::nullopt },
        { "nothing new came",
          list({ "doc.on.doc", "shippingbox" }),
          list({ "doc.on.doc" }),
          { "doc.on.doc=doc.on.doc" },
          std::nullopt },
        { "no earlier list",
          std::nullopt,
          list({ "a", "b", "c", "d", "e" }),
          { "a=a", "b=b", "c=c" },
          std::nullopt },
        { "an empty earlier list", QList<Starter> {}, list({ "a" }), { "a=a" }, std::nullopt },
        { "an empty fresh list", list({ "a" }), {}, {}, std::nullopt },
    };
    for (const auto &row : rows) {
        // Starters that stay keep their earlier order but take the fresh text, and new ones
        // follow. In the first row the fresh list has "shippingbox" first, yet "camera.viewfinder"
        // comes out ahead. At most three are kept.
        EXPECT_EQ(agentPageKinds(starters::merged(row.previous, row.fresh)), row.merged) << row.name;
        const std::optional<QList<Starter>> survivors = starters::survivors(row.previous, row.fresh);
        // Whether there are survivors is compared first, so a mismatch is reported here and the
        // block below never reads an empty value.
        EXPECT_EQ(survivors.has_value(), row.survivors.has_value()) << row.name;
        if (survivors && row.survivors) {
            EXPECT_EQ(agentPageKinds(*survivors), *row.survivors) << row.name;
        }
    }
}

TEST(TurnWords, RequestSentenceFilesAndOrigin)
{
    // Without a slash at the end, unlike the home folder in the test of the starters.
    const QString home = QStringLiteral("/home/ann");
    const struct {
        const char *request;
        const char *sentence;
        QStringList files;
    } rows[] = {
        { "Sum these up\n/home/ann/a.pdf\n\"Notes/b c.txt\"\nphoto:ABC\nphotos-named:Lisbon",
          "Sum these up",
          { "/home/ann/a.pdf", "/home/ann/Notes/b c.txt" } },
        { "one line", "one line", {} },
        { "\n\nfirst real\nx.txt", "first real", { "/home/ann/x.txt" } },
        { "lone quote\n\"", "lone quote", { "/home/ann/\"" } },
        { "climbs out\n../../etc/passwd", "climbs out", { "/etc/passwd" } },
        { "", "", {} },
    };
    for (const auto &row : rows) {
        const QString request = QString::fromUtf8(row.request);
        // The sentence is the first line that is not empty, so the two line breaks before "first
        // real" are skipped. An empty request gives an empty sentence.
        EXPECT_EQ(turnWords::sentence(request), QString::fromUtf8(row.sentence)) << row.request;
        // Lines after the sentence become paths: quotes around a line are taken off, a relative
        // line is put under the home folder, and ".." steps are resolved. A single quote sign has
        // no partner and stays as a name. Lines that start with "photo:" or "photos-named:" are
        // not files.
        EXPECT_EQ(turnWords::requestFiles(request, home), row.files) << row.request;
    }
    // No home folder known (no view handed one down): a relative line is not made a path below "/".
    EXPECT_EQ(turnWords::requestFiles(QStringLiteral("Sum\nNotes/b.txt\n/home/ann/a.pdf"), QString()),
              (QStringList { "Notes/b.txt", "/home/ann/a.pdf" }));

    machineui::RunState run(agentPageRunA, QStringLiteral("r"), QDateTime::currentDateTimeUtc());
    // A run without page, shortcut or routine has no origin to tell, so the result is empty and
    // not a label without text.
    EXPECT_EQ(turnWords::originLabel(run), std::nullopt);
    run.page = QStringLiteral("Storage");
    EXPECT_EQ(turnWords::originLabel(run),
              (turnWords::OriginLabel { "From Storage", "rectangle.stack", "From Storage" }));
    // This page has a symbol of its own; the other page tried above gets "rectangle.stack".
    run.page = QStringLiteral("Home");
    EXPECT_EQ(turnWords::originLabel(run)->symbol, "house");
    // The page is still set, so this shows that a shortcut goes before it. The routine set below
    // goes before both in the same way.
    run.shortcut = QStringLiteral("Tidy");
    EXPECT_EQ(
        turnWords::originLabel(run),
        (turnWords::OriginLabel { "From Shortcuts: Tidy", "square.2.layers.3d", "From Shortcuts: Tidy" }));
    run.routine = QStringLiteral("Morning");
    EXPECT_EQ(turnWords::originLabel(run),
              (turnWords::OriginLabel { "Morning", "clock.arrow.circlepath", "Your routine, Morning" }));
}

TEST(HeldTurn, AHiddenPageKeepsWhatItShowed)
{
    // The run stops after event 3 and stays open, so a further event can be added to it by hand.
    AgentPageRuns runs(agentPageRecorded("completed.jsonl"), 3);
    const QUuid id = *runs.askAndSettle(QStringLiteral("tidy"));
    HeldTurn hidden;
    // Hidden before it has a model or a run. The order matters, because a turn that is shown takes
    // up its run's state as soon as it has both.
    hidden.setPageShown(false);
    hidden.setModel(&runs.model);
    hidden.setRunID(id.toString());
    EXPECT_FALSE(hidden.hasState()); // never shown: nothing

    HeldTurn turn;
    turn.setModel(&runs.model);
    turn.setRunID(id.toString());
    ASSERT_TRUE(turn.hasState());
    // Remembers the last event the shown turn has taken in, as the mark against which the hidden
    // and the shown state are compared.
    const qint64 seen = turn.held()->lastSeq;
    turn.setPageShown(false);
    // Carries the next number in sequence. The flush after it puts the event into the model at
    // once, so the turn's unchanged state is due to its being hidden.
    runs.model.enqueue(EngineEvent { id, int(seen) + 1, QDateTime::currentDateTimeUtc(), Lane::composer,
                                     engineEvent::AnswerDelta { QStringLiteral("more") } });
    runs.model.flush();
    EXPECT_EQ(turn.held()->lastSeq, seen); // hidden: the run is not followed
    // Showing the turn is enough to catch up with the model; no new event is needed.
    turn.setPageShown(true);
    EXPECT_EQ(turn.held()->lastSeq, seen + 1);

    // Started more than a second ago: shown at once.
    turn.setNow([&] { return turn.held()->startedAt.addMSecs(1000); });
    EXPECT_FALSE(turn.startedLongAgo());
    turn.setNow([&] { return turn.held()->startedAt.addMSecs(1001); });
    EXPECT_TRUE(turn.startedLongAgo());

    // A run the model no longer holds shows nothing.
    turn.setRunID(QUuid::createUuid().toString());
    EXPECT_FALSE(turn.hasState());
}

TEST(GettingReady, TheStartIsKeptForTwoDays)
{
    // A fixed time in UTC, so that the ages in the rows and their wording come out the same on
    // each run.
    const QDateTime now(QDate(2026, 5, 1), QTime(12, 0), QTimeZone::utc());
    const struct {
        const char *name;
        // Held as a variant so that a row can store a value of the wrong type. The text in the
        // last row looks like a date but is not accepted as one.
        QVariant stored;
        QDateTime since;
        const char *words;
    } rows[] = {
        { "nothing stored", QVariant(), now, "Downloading now" },
        { "47 hours ago", now.addSecs(-47 * 3600), now.addSecs(-47 * 3600), "Downloading for 47 hours" },
        { "just under two days", now.addSecs(-gettingReady::keptSeconds + 1),
          now.addSecs(-gettingReady::keptSeconds + 1), "Downloading for 47 hours 59 min" },
        { "exactly two days", now.addSecs(-gettingReady::keptSeconds), now, "Downloading now" },
        { "49 hours ago", now.addSecs(-49 * 3600), now, "Downloading now" },
        { "an hour ahead", now.addSecs(3600), now, "Downloading now" },
        { "another type", QVariant(QStringLiteral("2026-05-01T10:00:00Z")), now, "Downloading now" },
    };
    for (const auto &row : rows) {
        MemoryGettingReadyStore store;
        store.setValue(row.stored);
        // The stored start is used if it is less than two days old and not in the future. At
        // keptSeconds exactly it is already too old; one second less is kept and reads "47 hours
        // 59 min", with the seconds dropped.
        EXPECT_EQ(gettingReady::since(now, store), row.since) << row.name;
        EXPECT_EQ(store.value().toDateTime(), row.since) << row.name; // kept, or replaced by now
        // A second store with the same content, because the call above has replaced an unusable
        // value in the first, and the line of text should meet the value as it was stored.
        MemoryGettingReadyStore shared;
        shared.setValue(row.stored);
        // The shared store is a plain pointer to a variable of this loop, so it must be set back
        // to null before the round ends.
        gettingReady::setSharedStore(&shared);
        GettingReadyLine line;
        line.setNow([&] { return now; });
        // Called after the time source is set, so the text is worked out from the fixed time.
        line.refresh();
        EXPECT_EQ(line.text(), row.words) << row.name;
        gettingReady::setSharedStore(nullptr);
    }
    MemoryGettingReadyStore store;
    // Tried on an empty store first, where it must do no harm, and then on one that holds a date.
    gettingReady::forget(store);
    EXPECT_FALSE(store.value().isValid());
    store.setDate(now);
    gettingReady::forget(store);
    EXPECT_FALSE(store.value().isValid());
}

TEST(UnavailableFacts, WhatThePanelAndBarOffer)
{
    const QString update
        = QStringLiteral("x-apple.systempreferences:com.apple.Software-Update-Settings.extension");
    const struct {
        const char *availability;
        const char *button;
        QString address;
        bool prominent;
        const char *barButton;
        bool progress;
        bool endsDownload; // the download's kept start is forgotten
    } rows[] = {
        { "ready", "", {}, true, "", false, true },
        { "needsAppleSilicon", "", {}, true, "", false, false },
        { "notEligible", "", {}, true, "", false, false },
        { "needsNewerMacOS", "Open Software Updates", update, true, "Open Software Updates", false, false },
        // No settings page of the model's here: no button that could only fail.
        { "appleIntelligenceOff", "", {}, true, "", false, false },
        { "gettingReady", "", {}, false, "", true, false },
        { "unavailable", "", {}, true, "", false, false },
        { "nonsense", "", {}, true, "", false, false },
    };
    const QDateTime started(QDate(2026, 5, 1), QTime(12, 0), QTimeZone::utc());
    for (const auto &row : rows) {
        // Each row starts with a kept download start, so the check at its end can tell whether the
        // availability cleared it.
        MemoryGettingReadyStore kept;
        kept.setDate(started);
        gettingReady::setSharedStore(&kept);
        UnavailableFacts facts;
        // Setting the name has a side effect on the shared store, which is why the store is put in
        // place beforehand. "ready" forgets the start; the other names, "gettingReady" among them,
        // leave it.
        facts.setAvailabilityName(QString::fromLatin1(row.availability));
        EXPECT_EQ(facts.buttonTitle(), row.button) << row.availability;
        EXPECT_EQ(facts.buttonAddress(), row.address) << row.availability;
        EXPECT_EQ(facts.buttonProminent(), row.prominent) << row.availability;
        EXPECT_EQ(facts.barButtonTitle(), row.barButton) << row.availability;
        EXPECT_EQ(facts.showsProgress(), row.progress) << row.availability;
        // An empty date is expected where the start was forgotten, and the unchanged date
        // otherwise.
        EXPECT_EQ(kept.date(), row.endsDownload ? std::nullopt : std::optional(started)) << row.availability;
        gettingReady::setSharedStore(nullptr);
    }
    UnavailableFacts facts;
    facts.setAvailabilityName(QStringLiteral("ready"));
    EXPECT_EQ(facts.sentence(), "The agent is ready.");
    EXPECT_EQ(facts.explanation(), "");
    facts.setAvailabilityName(QStringLiteral("needsAppleSilicon"));
    // Kept to compare with the next availability: the two names differ, but the owner reads the
    // same explanation.
    const QString silicon = facts.explanation();
    facts.setAvailabilityName(QStringLiteral("notEligible"));
    EXPECT_EQ(facts.explanation(), silicon);
    facts.setAvailabilityName(QStringLiteral("nonsense"));
    // A name that is not known is not kept as given; it is read back as "unavailable".
    EXPECT_EQ(facts.availabilityName(), "unavailable");
}

} // namespace orvane::agentui

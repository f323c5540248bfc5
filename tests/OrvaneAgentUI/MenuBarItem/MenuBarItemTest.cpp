// The full menu bar item on a stand-in tray: installing once, the animated orb or the still picture by
// activity, flags and keep-awake state, the 3-second settling on a manual clock, drawing only when the
// drawn value changes, the tooltip's keep-awake and readouts lines, and the keep-awake model.
#include "OrvaneAgentUI/MenuBarItem/MenuBarItem.h"

#include "OrvaneAgentUI/MenuBarItem/AwakeModel.h"
#include "OrvaneSpec/HealthServices/MacControl.h"
#include "tests/OrvaneAgentUI/FakeKeepingAwake.h"
#include "tests/OrvaneAgentUI/MenuBarItem/ReadoutsFakeVitals.h"
#include "tests/OrvaneMachineUI/ReplayedRuns.h"
#include "tests/Support/QtPrinting.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace orvane::agentui {
namespace {

using design::OrbActivity;
using namespace std::chrono_literals;

// Drives a menu bar item over a replayed run model, with a tray that records calls, a fake
// keep-awake source and a clock that tests advance by hand. Changes go in through the run model,
// the two "seen" setters, the keep-awake source or the readouts, and come out as the glyph, still
// picture, length, tooltip and drawing count. Work due on the clock needs both an advance and a
// pump of the event loop, so the tests call this function after advancing. The last tests use the
// keep-awake model alone.
void menuBarSettle()
{
    // Handling one event can post the next, so the queue is pumped ten times rather than once; a
    // longer chain of events would still be unfinished on return.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

using MenuBarSettleAtEnd = test::SettleAtEnd;

// Records what the item puts in the tray.
class MenuBarFakeTray final : public MenuBarTray {
public:
    // The count lives outside the tray because it has to survive the tray's removal. The pointer
    // is used only here and is not kept.
    explicit MenuBarFakeTray(int *made) { ++*made; }
    void setIcon(const QIcon &) override { ++icons; }
    void setToolTip(const QString &text) override { toolTip = text; }
    // A fixed place, so that the item's buttonFrame() can be compared with it exactly.
    std::optional<QRect> geometry() const override { return QRect(1800, 0, 22, 22); }

    int icons = 0;
    QString toolTip;
};

using MenuBarFakeAwake = test::FakeKeepingAwake;

// An item over a run model that plays the recorded removal twice: each run waits at its question, then
// finishes.
struct MenuBarPlayed : test::ReplayedRuns {
    // Two recordings are queued because one test asks twice. The base is built first, so its model
    // and clock already exist when the item receives them.
    explicit MenuBarPlayed(bool withAwake, MenuBarReadouts *readouts = nullptr)
        : ReplayedRuns({ QStringLiteral("removal.jsonl"), QStringLiteral("removal.jsonl") }, true)
        , awakeModel(awake)
        , item(
              model, withAwake ? &awakeModel : nullptr, readouts, [this] { ++clicks; }, clock,
              [this] {
                  // The plain pointer is taken before ownership passes to the item. It can be used
                  // only as long as the item keeps that tray; the next install overwrites it.
                  auto tray = std::make_unique<MenuBarFakeTray>(&traysMade);
                  shownTray = tray.get();
                  return tray;
              })
    {
    }
    // A destructor's body runs before the members are destroyed, so the item lets go of its tray
    // while the counters, the model and the clock still exist.
    ~MenuBarPlayed() { item.remove(); }

    // Asks; the run then waits for its answer. Folding takes 160 ms of the clock.
    void ask()
    {
        // The result is dereferenced unchecked, so the model must accept the question. The id is
        // kept for answer(), which therefore acts on the latest run.
        id = *model.ask(QStringLiteral("remove the old screenshots"));
        fold(10);
    }
    void answer()
    {
        // Both the run and its waiting question are dereferenced unchecked: ask() has to come
        // first, and only one answer fits each ask().
        model.answer(model.run(id)->waitingQuestion()->request.id, true);
        fold(10);
    }

    // The order of these members matters: the model refers to the source and the item to the
    // model, and the item's callbacks write to the counters. Declared last, the item is built last
    // and destroyed first.
    MenuBarFakeAwake awake;
    AwakeModel awakeModel;
    int traysMade = 0;
    MenuBarFakeTray *shownTray = nullptr;
    int clicks = 0;
    QUuid id;
    MenuBarItem item;
};

// Sets the two times and leaves the other fields at their defaults. Without an until, the state
// has no end and no countdown.
AwakeState menuBarAwake(const QDateTime &since, std::optional<QDateTime> until)
{
    AwakeState state;
    state.since = since;
    state.until = until;
    return state;
}

TEST(MenuBarItemTest, InstallsOnceAndPassesClicksOn)
{
    MenuBarPlayed played(false);
    EXPECT_FALSE(played.item.buttonFrame().has_value());
    played.item.install();
    // Repeats the call on purpose: the count of trays must stay at 1.
    played.item.install();
    EXPECT_EQ(played.traysMade, 1);
    ASSERT_TRUE(played.item.isInstalled());
    EXPECT_EQ(played.item.buttonFrame(), QRect(1800, 0, 22, 22));
    // Stands for a click by calling the tray's own callback, which has to lead to the function
    // given to the item.
    played.shownTray->onClick();
    EXPECT_EQ(played.clicks, 1);

    // Idle, nothing kept awake, no readouts: the still idle orb, 30 points long, the name alone.
    EXPECT_FALSE(played.item.showsGlyph());
    EXPECT_EQ(played.item.stillShown(), OrbActivity::idle);
    EXPECT_EQ(played.item.length(played.clock.wallNow()), 30);
    EXPECT_TRUE(played.item.readoutsImage().isNull());
    EXPECT_EQ(played.shownTray->toolTip, QStringLiteral("Orvane"));

    played.item.remove();
    EXPECT_FALSE(played.item.isInstalled());
    EXPECT_FALSE(played.item.buttonFrame().has_value());
    // Installing after a removal makes a fresh tray whose tooltip starts empty, so the name read
    // below was set again for the second tray.
    played.item.install();
    EXPECT_EQ(played.traysMade, 2);
    EXPECT_EQ(played.shownTray->toolTip, QStringLiteral("Orvane"));
}

TEST(MenuBarItemTest, GlyphOrStillByActivityFlagsAndKeepingAwake)
{
    MenuBarPlayed played(true);
    played.item.install();
    played.ask();
    ASSERT_EQ(played.model.activity(), OrbActivity::waiting);
    // Out of sight, the agent waiting: the animated orb, no still picture.
    EXPECT_TRUE(played.item.showsGlyph());
    EXPECT_EQ(played.item.stillShown(), std::nullopt);

    // Seen: the still working picture for thinking, working or waiting.
    QSignalSpy shown(&played.item, &MenuBarItem::shownChanged);
    played.item.setWindowInSight(true);
    EXPECT_FALSE(played.item.showsGlyph());
    EXPECT_EQ(played.item.stillShown(), OrbActivity::working);
    played.item.setWindowInSight(true);
    EXPECT_EQ(shown.size(), 1) << "the same value notifies no one";
    EXPECT_EQ(played.item.stillShown(), OrbActivity::working);

    // Kept awake: the animated orb even while seen, and the item grows by the keep-awake part.
    const QDateTime now = played.clock.wallNow();
    // Nothing is pumped between this call and the checks, so the state has to reach the item
    // directly. 95 minutes ahead is the 1:35 checked below.
    played.awake.set(menuBarAwake(now, now.addSecs(95 * 60)));
    ASSERT_TRUE(played.awakeModel.isAwake());
    EXPECT_TRUE(played.item.showsGlyph());
    EXPECT_EQ(played.item.stillShown(), std::nullopt);
    EXPECT_EQ(played.item.length(now), MenuBarDrawn::awakeWidth(played.awakeModel.state(), now));
    EXPECT_GT(played.item.length(now), 30);
    EXPECT_EQ(played.awakeModel.countdownAt(now, now), QStringLiteral("1:35"));
    // The run still waits and the window is still in sight, so the end of keeping awake brings
    // back the still working picture.
    played.awake.set(std::nullopt);
    EXPECT_FALSE(played.item.showsGlyph());
    EXPECT_EQ(played.item.stillShown(), OrbActivity::working);
}

TEST(MenuBarItemTest, LeavingTheWorkingPictureWhileSeenSettlesForThreeSeconds)
{
    // Both passes share the first 2.7 seconds; then one lets the delay run out and the other
    // starts new work.
    for (const bool workingAgain : { false, true }) {
        MenuBarPlayed played(false);
        played.item.install();
        // An open popup counts as seen, just as the window in sight does in the other tests.
        played.item.setPopupDown(true);
        played.ask();
        ASSERT_EQ(played.item.stillShown(), OrbActivity::working) << workingAgain;

        // Folding the answer takes at most 160 ms of the clock.
        played.answer();
        ASSERT_EQ(played.model.activity(), OrbActivity::done);
        EXPECT_TRUE(played.item.isSettling());
        EXPECT_EQ(played.item.stillShown(), OrbActivity::working);
        // The delay may have begun anywhere within the answer's folding, so at most 160 + 2700 =
        // 2860 ms have passed here, still short of 3000.
        played.clock.advance(2700ms);
        menuBarSettle();
        EXPECT_EQ(played.item.stillShown(), OrbActivity::working) << workingAgain;
        if (workingAgain) {
            // Work again within the 3 seconds: the pending change is cancelled, the working picture stays.
            played.ask();
            EXPECT_FALSE(played.item.isSettling());
            // Goes well past the old deadline, so a change that had not been cancelled would show
            // up here.
            played.clock.advance(1s);
            menuBarSettle();
            EXPECT_EQ(played.item.stillShown(), OrbActivity::working);
            continue;
        }
        // Even if the delay began only at the end of the folding, 2700 + 300 ms makes the full 3
        // seconds.
        played.clock.advance(300ms);
        menuBarSettle();
        EXPECT_FALSE(played.item.isSettling());
        EXPECT_EQ(played.item.stillShown(), OrbActivity::done);
    }
}

TEST(MenuBarItemTest, EveryNewDecisionCancelsTheSettlingChange)
{
    MenuBarPlayed played(false);
    played.item.install();
    played.item.setWindowInSight(true);
    played.ask();
    ASSERT_EQ(played.item.stillShown(), OrbActivity::working);
    played.answer();
    ASSERT_TRUE(played.item.isSettling());
    // Out of sight a finished run shows the animated orb at once; the pending still change is dropped.
    played.item.setWindowInSight(false);
    EXPECT_FALSE(played.item.isSettling());
    EXPECT_TRUE(played.item.showsGlyph());
    EXPECT_EQ(played.item.stillShown(), std::nullopt);
    // Passes the 3-second deadline, to show that the dropped change does not come back late.
    played.clock.advance(4s);
    menuBarSettle();
    EXPECT_EQ(played.item.stillShown(), std::nullopt);
    EXPECT_TRUE(played.item.showsGlyph());
}

TEST(MenuBarItemTest, ReadingsThatChangeNothingDrawnCostNoDrawing)
{
    // Declared first and so destroyed last, after the item, the readouts and the vitals source.
    const MenuBarSettleAtEnd settle;
    ReadoutsFakeVitals vitals;
    MenuBarReadouts readouts(
        vitals,
        ReadoutChoice({ ReadoutChoice::Reading::processor, ReadoutChoice::Reading::memory },
                      ReadoutChoice::Style::value));
    // The item gets a plain pointer to the readouts, which therefore have to be declared before it
    // and outlive it.
    MenuBarPlayed played(true, &readouts);
    played.item.install();
    EXPECT_EQ(vitals.subscriptions, 1) << "installing starts the readouts";
    // Installing may draw by itself, so later counts are compared with this one and not with zero.
    const int first = played.item.drawings();
    readouts.take(readoutsSnapshot(0.421, 50, 100, 10, 10));
    const int afterOne = played.item.drawings();
    EXPECT_EQ(afterOne, first + 1);
    EXPECT_FALSE(played.item.readoutsImage().isNull());
    EXPECT_TRUE(played.shownTray->toolTip.startsWith(QStringLiteral("Orvane\n")))
        << qPrintable(played.shownTray->toolTip);
    EXPECT_GT(played.shownTray->toolTip.split(u'\n').size(), 1);
    // 42.1 % and 42.3 % round alike: nothing is drawn again.
    readouts.take(readoutsSnapshot(0.423, 50, 100, 99, 99));
    EXPECT_EQ(played.item.drawings(), afterOne);
    readouts.take(readoutsSnapshot(0.61, 50, 100, 10, 10));
    EXPECT_EQ(played.item.drawings(), afterOne + 1);
}

TEST(MenuBarItemTest, TheTooltipSaysWhatKeepsTheComputerAwake)
{
    // A fixed locale keeps the expected texts the same on every machine.
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QDateTime now(QDate(2026, 3, 4), QTime(14, 0), Qt::LocalTime);
    const AwakeState open = menuBarAwake(now, std::nullopt);
    const AwakeState ending = menuBarAwake(now, now.addSecs(65 * 60));
    const struct {
        const char *name;
        std::optional<AwakeState> awake;
        QString readouts;
        QStringList lines;
    } rows[] = {
        { "nothing", std::nullopt, QString(), { "Orvane" } },
        { "readouts only", std::nullopt, "Processor 42%", { "Orvane", "Processor 42%" } },
        { "awake without end", open, QString(), { "Orvane", AwakeGlyph::accessibilityLabel(open, us) } },
        { "awake with end and readouts",
          ending,
          "Memory 50%",
          { "Orvane", AwakeGlyph::accessibilityLabel(ending, us) + QStringLiteral(" · 1 h 5 min left"),
            "Memory 50%" } },
    };
    // An empty readouts text must add no line, which comparing the whole list of lines also
    // proves.
    for (const auto &row : rows)
        EXPECT_EQ(MenuBarItem::toolTipOf(row.awake, row.readouts, now, us).split(u'\n'), row.lines)
            << row.name;
}

TEST(MenuBarItemTest, TheTooltipCountdownMovesOnThirtySecondTicks)
{
    MenuBarPlayed played(true);
    const QDateTime start = played.clock.wallNow();
    played.awake.set(menuBarAwake(start, start.addSecs(10 * 60)));
    played.item.install();
    menuBarSettle();
    const QString before = played.shownTray->toolTip;
    EXPECT_TRUE(before.endsWith(QStringLiteral("10 min left"))) << qPrintable(before);
    // 570 seconds remain after this step, and minutes are rounded up, so the text still says 10.
    // The next step leaves 540 seconds, which is exactly 9.
    played.clock.advance(30s);
    menuBarSettle();
    EXPECT_TRUE(played.shownTray->toolTip.endsWith(QStringLiteral("10 min left")))
        << qPrintable(played.shownTray->toolTip);
    played.clock.advance(30s);
    menuBarSettle();
    EXPECT_TRUE(played.shownTray->toolTip.endsWith(QStringLiteral("9 min left")))
        << qPrintable(played.shownTray->toolTip);
}

TEST(AwakeModelTest, FollowsOnceNotifiesOnChangesAndAsksToSleep)
{
    const MenuBarSettleAtEnd settle;
    MenuBarFakeAwake source;
    AwakeModel model(source);
    QSignalSpy changes(&model, &AwakeModel::stateChanged);
    model.follow();
    // A second follow() must not subscribe again, or each state would arrive twice.
    model.follow();
    EXPECT_EQ(source.subscriptions, 1);
    const QDateTime now(QDate(2026, 3, 4), QTime(14, 0), Qt::UTC);
    const AwakeState state = menuBarAwake(now, now.addSecs(3600));
    source.set(state);
    source.set(state);
    EXPECT_EQ(changes.size(), 1) << "the same state twice notifies once";
    EXPECT_EQ(model.state(), state);
    EXPECT_TRUE(model.isAwake());
    source.set(std::nullopt);
    EXPECT_EQ(changes.size(), 2);
    EXPECT_FALSE(model.isAwake());
    EXPECT_EQ(model.label(), QString());

    model.letSleep();
    // The request to the source runs through the event loop, so the count of stops is read only
    // after pumping.
    menuBarSettle();
    EXPECT_EQ(source.stops, 1);
    EXPECT_FALSE(model.isAwake()) << "the change arrives through the states followed";
}

TEST(AwakeModelTest, TheGlyphsCountdownIsAtMostThirtySecondsOld)
{
    const MenuBarSettleAtEnd settle;
    MenuBarFakeAwake source;
    AwakeModel model(source);
    model.follow();
    const QDateTime shown(QDate(2026, 3, 4), QTime(14, 0), Qt::UTC);
    // The time counted from is the last whole 30-second tick since showing, and minutes are
    // rounded up. At 61 seconds the tick is 60, which leaves 64 of the 65 minutes: "1:04". A
    // passed end stays at "0:00" and does not go negative.
    const struct {
        const char *name;
        std::optional<QDateTime> until;
        qint64 secondsLater;
        QString countdown;
    } rows[] = {
        { "no end", std::nullopt, 0, "" },
        { "65 minutes ahead", shown.addSecs(65 * 60), 0, "1:05" },
        { "30 seconds ahead", shown.addSecs(30), 0, "0:01" },
        { "passed", shown.addSecs(-60), 0, "0:00" },
        { "29 s after showing: the first tick's", shown.addSecs(65 * 60), 29, "1:05" },
        { "61 s after showing: the 60 s tick's", shown.addSecs(65 * 60), 61, "1:04" },
    };
    for (const auto &row : rows) {
        source.set(menuBarAwake(shown.addSecs(-600), row.until));
        EXPECT_EQ(model.countdownAt(shown, shown.addSecs(row.secondsLater)), row.countdown) << row.name;
    }
    EXPECT_EQ(AwakeModel::lastTick(shown, shown.addSecs(89)), shown.addSecs(60));
    // A time before the showing gives the showing itself, never an earlier tick.
    EXPECT_EQ(AwakeModel::lastTick(shown, shown.addSecs(-5)), shown);
}

} // namespace
} // namespace orvane::agentui

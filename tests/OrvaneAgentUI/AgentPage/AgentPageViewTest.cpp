// The agent page and the classic page in a window over runs that end at once: what each state shows
// (ready or not, with or without turns), where the orb and the unavailable panel sit in short and tall
// windows, a starter tile asking its request, and a sent request becoming a turn.
#include "OrvaneAgentUI/AgentPage/AgentComposer.h"
#include "OrvaneAgentUI/AgentPage/ThreadScroller.h"
#include "OrvaneAgentUI/AgentUIModule.h"
#include "OrvaneDesign/Motion/Motion.h"
#include "OrvaneDesign/Motion/Travel.h"
#include "OrvaneMachineUI/Runs/RunModel.h"
#include "OrvaneQuonLive/Replay/RecordedRuns.h"
#include "OrvaneQuonLive/Replay/ReplayEngine.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "tests/OrvaneMachineUI/ViewTestSupport.h"
#include "tests/Support/QtPrinting.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace orvane::agentui {
namespace {

struct AgentPageShown {
    ManualClock clock;
    live::ReplayEngine engine;
    std::optional<machineui::RunModel> runs { std::in_place, engine, clock };
    machineui::RunModel &model = *runs;
    QQmlEngine qml;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> view;
    std::optional<testing::ShownView> shown;

    // The first requests play `recorded` in order; the rest end at once.
    AgentPageShown(const char *type, const QString &availability, QSize size, int turns,
                   QList<live::RecordedRun> recorded = {}, live::ReplayEngine::Options options = {},
                   bool hidden = false)
        : engine(std::move(recorded), options, clock)
    {
        for (int i = 0; i < turns; ++i)
            ask(QStringLiteral("request %1").arg(i + 1));
        installAgentUI(qml);
        QQmlComponent component(&qml);
        component.setData(QByteArray("import QtQuick\nimport OrvaneAgentUI\nimport OrvaneMachineUI\n") + type
                              + " { }",
                          QUrl());
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
        if (!component.isReady())
            return;
        view.reset(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({ { "model", QVariant::fromValue(&model) },
                                                    { "availability", availability },
                                                    { "visible", !hidden } })));
        EXPECT_TRUE(view) << component.errorString().toStdString();
        if (!view)
            return;
        view->setSize(size);
        shown.emplace(window, view, size);
        settle();
    }
    ~AgentPageShown()
    {
        shown.reset();
        view.reset();
        model.flush();
        // The model's tasks end once it is gone and the events are handled.
        runs.reset();
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }

    void settle() { testing::settleModel(model); }
    void ask(const QString &request)
    {
        model.ask(request);
        settle();
    }
    QQuickItem *item(const char *name) const
    {
        return testing::findItem(view.get(), QString::fromLatin1(name));
    }
    // Every item of this name in the item tree.
    QList<QQuickItem *> all(const char *name) const
    {
        QList<QQuickItem *> found;
        QList<QQuickItem *> todo { view.get() };
        while (!todo.isEmpty()) {
            QQuickItem *next = todo.takeLast();
            if (next->objectName() == QLatin1String(name))
                found << next;
            todo << next->childItems();
        }
        return found;
    }
    bool shows(const char *name) const
    {
        QQuickItem *found = item(name);
        return found && found->isVisible() && found->height() > 0;
    }
};

QList<live::RecordedRun> agentPageViewRecorded(const char *name)
{
    const auto runs
        = live::readRecordedRunFile(QStringLiteral(ORVANE_RUN_FIXTURES "/") + QString::fromUtf8(name));
    EXPECT_TRUE(runs) << name;
    return runs.valueOr(QList<live::RecordedRun>());
}

// The thread's bottom edge: where contentY rests when the end of the content is in view.
double agentPageViewBottom(const QQuickItem *thread)
{
    return std::max(-thread->property("topMargin").toDouble(),
                    thread->property("contentHeight").toDouble() + thread->property("bottomMargin").toDouble()
                        - thread->height());
}

} // namespace

TEST(AgentPageView, WhatEachStateShows)
{
    const struct {
        const char *name;
        const char *availability;
        int turns;
        QStringList shown;
        QStringList hidden;
    } rows[] = {
        { "ready and empty",
          "ready",
          0,
          { "orbBlock", "welcome", "promptBar" },
          { "unavailablePanel", "unavailableBar", "latestButton", "turn" } },
        { "ready with turns",
          "ready",
          2,
          { "orbBlock", "promptBar", "turn", "ownerMessage" },
          { "welcome", "unavailablePanel", "unavailableBar", "latestButton" } },
        { "unavailable and empty",
          "unavailable",
          0,
          { "unavailablePanel", "homeButton" },
          { "orbBlock", "welcome", "promptBar", "unavailableBar", "latestButton", "turn" } },
        { "getting ready and empty",
          "gettingReady",
          0,
          { "unavailablePanel", "downloadProgress", "downloadBar", "homeButton" },
          // No settings page on this computer shows the model's download: no button offers one.
          { "orbBlock", "promptBar", "unavailableBar", "settingsButton" } },
        { "needs a newer system, empty",
          "needsNewerMacOS",
          0,
          { "unavailablePanel", "settingsButton" },
          { "downloadProgress", "promptBar" } },
        { "getting ready with turns",
          "gettingReady",
          1,
          { "unavailableBar", "turn" },
          { "orbBlock", "welcome", "promptBar", "unavailablePanel", "latestButton" } },
    };
    for (const auto &row : rows) {
        AgentPageShown page("AgentPage", QString::fromLatin1(row.availability), QSize(720, 600), row.turns);
        for (const QString &name : row.shown)
            EXPECT_TRUE(page.shows(name.toLatin1().constData())) << row.name << ": " << name.toStdString();
        for (const QString &name : row.hidden)
            EXPECT_FALSE(page.shows(name.toLatin1().constData())) << row.name << ": " << name.toStdString();
    }
}

TEST(AgentPageView, TheOrbAndThePanelSitNearTheMiddle)
{
    const struct {
        const char *type;
        const char *availability;
        int height;
        const char *item;
        double y;
    } rows[] = {
        { "AgentPage", "ready", 900, "pageOrb", 102 }, // (900 - 696) / 2
        { "AgentPage", "ready", 600, "pageOrb", 16 },
        { "AgentPage", "unavailable", 600, "unavailablePanel", 135 }, // (600 - 330) / 2
        { "AgentPage", "unavailable", 360, "unavailablePanel", 24 },
        { "ClassicAgentPage", "unavailable", 600, "unavailablePanel", 130 }, // (600 - 340) / 2
        { "ClassicAgentPage", "unavailable", 360, "unavailablePanel", 24 },
    };
    for (const auto &row : rows) {
        AgentPageShown page(row.type, QString::fromLatin1(row.availability), QSize(720, row.height), 0);
        QQuickItem *item = page.item(row.item);
        ASSERT_TRUE(item) << row.type << " " << row.item;
        EXPECT_DOUBLE_EQ(item->y(), row.y) << row.type << " " << row.height;
    }
}

TEST(AgentPageView, AStarterAsksAndASentRequestBecomesATurn)
{
    AgentPageShown page("AgentPage", QStringLiteral("ready"), QSize(900, 800), 0);
    // The tiles fade in; the click lands once they are there.
    QTest::qWait(600);
    QQuickItem *tile = nullptr;
    for (QQuickItem *found : page.all("starterTile")) {
        if (found->isVisible()
            && found->property("title").toString() == "Turn receipts into an expense report")
            tile = found;
    }
    ASSERT_TRUE(tile);
    QTest::mouseClick(&page.window, Qt::LeftButton, {}, tile->mapToScene(QPointF(60, 60)).toPoint());
    page.settle();
    ASSERT_FALSE(page.engine.calls().requests.isEmpty());
    EXPECT_EQ(page.engine.calls().requests.last(),
              "Turn these receipts into an expense report and draft the email to accounts");
    EXPECT_FALSE(page.shows("welcome"));

    auto *composer = page.view->property("composer").value<AgentComposer *>();
    ASSERT_TRUE(composer);
    composer->setText(QStringLiteral("What is on my Desktop?"));
    EXPECT_TRUE(composer->send());
    page.settle();
    QQuickItem *sentence = nullptr;
    for (QQuickItem *found : page.all("ownerSentence")) {
        if (found->property("text").toString() == QStringLiteral("What is on my Desktop?"))
            sentence = found;
    }
    ASSERT_TRUE(sentence);
    EXPECT_TRUE(sentence->isVisible());
    EXPECT_EQ(composer->text(), "");
}

// Scrolling by the thread's scroll bar is the owner scrolling as much as a drag of the thread itself:
// let go above the newest turn, the thread stops following and offers the way back to the latest.
TEST(AgentPageView, TheScrollBarIsTheOwnerScrolling)
{
    AgentPageShown page("AgentPage", QStringLiteral("ready"), QSize(720, 600), 6);
    QQuickItem *thread = page.item("thread");
    auto *scroller = page.view->property("scroller").value<QObject *>();
    ASSERT_TRUE(thread && scroller);
    QQuickItem *bar = nullptr;
    QList<QQuickItem *> todo { page.view.get() };
    while (!todo.isEmpty() && !bar) {
        QQuickItem *next = todo.takeLast();
        if (next->inherits("QQuickScrollBar"))
            bar = next;
        todo << next->childItems();
    }
    ASSERT_TRUE(bar);
    // At the latest turn once laid out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scroller->property("isAtLatest").toBool(); }, 3000));
    ASSERT_GT(thread->property("contentHeight").toDouble(), 2 * thread->height());
    QTest::qWait(300);

    const double handle = bar->property("position").toDouble() + bar->property("size").toDouble() / 2;
    const QPoint grip = bar->mapToScene(QPointF(bar->width() / 2, handle * bar->height())).toPoint();
    QTest::mousePress(&page.window, Qt::LeftButton, {}, grip);
    // Up to the first turns, far above the newest one.
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(&page.window, grip - QPoint(0, 40 * step));
    EXPECT_TRUE(scroller->property("ownerIsScrolling").toBool());
    QTest::mouseRelease(&page.window, Qt::LeftButton, {}, grip - QPoint(0, 400));
    QTest::qWait(50);
    EXPECT_FALSE(scroller->property("ownerIsScrolling").toBool());
    EXPECT_FALSE(scroller->property("isAtLatest").toBool());
    EXPECT_FALSE(scroller->property("isFollowing").toBool());
    EXPECT_TRUE(scroller->property("showsBackToLatest").toBool());
}

// A new turn after the first is scrolled to the thread's bottom edge, where the newest turn's minimum
// height puts its top at the top of the visible part; the first turn stays under the small orb.
TEST(AgentPageView, ANewTurnComesToTheTop)
{
    for (const int earlier : { 0, 1, 4 }) {
        AgentPageShown page("AgentPage", QStringLiteral("ready"), QSize(720, 600), earlier);
        QQuickItem *thread = page.item("thread");
        ASSERT_TRUE(thread);
        QTest::qWait(300);
        page.ask(QStringLiteral("the newest request"));
        QQuickItem *newest = nullptr;
        for (QQuickItem *turn : page.all("turn")) {
            if (turn->property("runID").toString()
                == page.model.thread().constLast().toString(QUuid::WithoutBraces))
                newest = turn;
        }
        ASSERT_TRUE(newest) << earlier;
        // Once the scroll and the turn's forming have settled.
        QTest::qWait(1200);
        const double contentY = thread->property("contentY").toDouble();
        if (earlier == 0) {
            EXPECT_NEAR(contentY, 0, 1) << "the first turn: the top edge";
            EXPECT_NEAR(newest->y(), 58, 1);
        } else {
            EXPECT_NEAR(newest->y(), contentY, 1) << earlier << " earlier turns";
        }
    }
}

// A page opened over a thread that is already there is laid out once, and that first layout is no growth
// to follow: over one long, ended turn the page stays at the thread's top; over more turns it shows the
// newest turn's top. Only what grows after that is followed.
TEST(AgentPageView, APageOpenedOverEndedTurnsStaysWhereItAppears)
{
    const struct {
        const char *name;
        QStringList runs; // played in order, the last one the newest turn
        bool hiddenFirst; // laid out while hidden, then shown
        bool hiddenAgain; // hidden once it appeared, then shown again
    } rows[] = {
        { "one long turn", { "long-answer.jsonl" }, false, false },
        { "one long turn, shown after it was laid out hidden", { "long-answer.jsonl" }, true, false },
        { "one long turn, hidden and shown again", { "long-answer.jsonl" }, false, true },
        { "a long turn, then a short one", { "long-answer.jsonl", "answered.jsonl" }, false, false },
        { "a long turn, then a short one, hidden and shown again",
          { "long-answer.jsonl", "answered.jsonl" },
          false,
          true },
    };
    for (const auto &row : rows) {
        QList<live::RecordedRun> recorded;
        for (const QString &name : row.runs)
            recorded << agentPageViewRecorded(name.toUtf8().constData());
        const int turns = int(row.runs.size());
        AgentPageShown page("AgentPage", QStringLiteral("ready"), QSize(700, 500), turns, recorded, {},
                            row.hiddenFirst);
        QQuickItem *thread = page.item("thread");
        auto *scroller = page.view->property("scroller").value<ThreadScroller *>();
        ASSERT_TRUE(thread && scroller) << row.name;
        ASSERT_FALSE(page.model.isWorking()) << row.name;
        QTest::qWait(600);
        if (row.hiddenFirst) {
            page.view->setVisible(true);
            QTest::qWait(600);
        }
        if (row.hiddenAgain) {
            page.view->setVisible(false);
            QTest::qWait(300);
            page.view->setVisible(true);
            QTest::qWait(300);
        }
        const QList<QQuickItem *> shown = page.all("turn");
        ASSERT_EQ(shown.size(), turns) << row.name;
        QQuickItem *first = nullptr;
        QQuickItem *newest = nullptr;
        for (QQuickItem *turn : shown) {
            const QString id = turn->property("runID").toString();
            if (id == page.model.thread().constFirst().toString(QUuid::WithoutBraces))
                first = turn;
            if (id == page.model.thread().constLast().toString(QUuid::WithoutBraces))
                newest = turn;
        }
        ASSERT_TRUE(first && newest) << row.name;
        // The long turn alone is taller than the view, so a first layout taken for growth scrolls it.
        ASSERT_GT(first->height(), thread->height()) << row.name;
        const double contentY = thread->property("contentY").toDouble();
        if (turns == 1) {
            EXPECT_NEAR(contentY, -thread->property("topMargin").toDouble(), 1) << row.name;
            EXPECT_LT(contentY + 100, agentPageViewBottom(thread)) << row.name << ": not at the bottom edge";
        } else {
            EXPECT_NEAR(newest->y(), contentY, 1) << row.name;
        }
        EXPECT_TRUE(scroller->isFollowing()) << row.name;
    }
}

// A run that works and writes a long answer grows its turn while the page follows it: the thread keeps
// its bottom edge in view as the answer grows past the view.
TEST(AgentPageView, AGrowingTurnIsFollowedToItsEnd)
{
    AgentPageShown page("AgentPage", QStringLiteral("ready"), QSize(700, 500), 0,
                        agentPageViewRecorded("long-answer.jsonl"), live::ReplayEngine::Options { true });
    QQuickItem *thread = page.item("thread");
    ASSERT_TRUE(thread);
    QTest::qWait(300);
    page.ask(QStringLiteral("tell me the story of the Lisbon earthquake"));
    ASSERT_TRUE(page.model.isWorking());
    double tallest = 0;
    bool grewPastTheView = false;
    for (int step = 0; step < 400 && page.model.isWorking(); ++step) {
        page.clock.advance(std::chrono::milliseconds(25));
        page.settle();
        QTest::qWait(5);
        const double content = thread->property("contentHeight").toDouble();
        if (content > tallest + 0.5
            && content + thread->property("bottomMargin").toDouble() > thread->height()) {
            tallest = content;
            grewPastTheView = true;
            // Any scroll in flight (the turn's arrival) has ended, so the thread rests at its bottom.
            QTest::qWait(20);
            EXPECT_NEAR(thread->property("contentY").toDouble(), agentPageViewBottom(thread), 1)
                << "content " << content;
        }
    }
    EXPECT_TRUE(grewPastTheView) << "the answer never outgrew the view";
}

// The page measures the newest turn as it lays it out: the room its minimum height adds under the turn's
// content is known, so a thread scrolled a little above the bottom edge still shows the latest turn.
TEST(AgentPageView, TheNewestTurnIsMeasured)
{
    for (const int earlier : { 0, 1, 3 }) {
        AgentPageShown page("AgentPage", QStringLiteral("ready"), QSize(720, 600), earlier);
        QTest::qWait(300);
        page.ask(QStringLiteral("the newest request"));
        QTest::qWait(1200);
        auto *scroller = page.view->property("scroller").value<ThreadScroller *>();
        QQuickItem *thread = page.item("thread");
        QQuickItem *newest = nullptr;
        for (QQuickItem *turn : page.all("turn")) {
            if (turn->property("runID").toString()
                == page.model.thread().constLast().toString(QUuid::WithoutBraces))
                newest = turn;
        }
        ASSERT_TRUE(scroller && thread && newest) << earlier;
        const double natural = newest->property("naturalHeight").toDouble();
        ASSERT_GT(natural, 0) << earlier;
        ASSERT_LT(natural + 100, scroller->liveTurnMinimumHeight()) << earlier;
        const double room = scroller->liveTurnMinimumHeight() - natural;
        EXPECT_NEAR(scroller->liveTurnSlack(), room, 1) << earlier;
        // Up by half the empty room: the newest turn's content is still in view.
        const double bottom = thread->property("contentY").toDouble();
        thread->setProperty("contentY", std::max(0.0, bottom - room / 2));
        EXPECT_TRUE(scroller->isAtLatest()) << earlier;
    }
}

// A new turn shows the owner's message first and the run's card a moment later; under reduced motion the
// card comes at once. A turn of a run that started long ago shows both at once.
TEST(AgentPageView, ANewTurnShowsTheRequestFirst)
{
    const struct {
        const char *name;
        bool reduced;
        qint64 startedAgo; // ms
        bool cardAtOnce;
    } rows[] = {
        { "new", false, 0, false },
        { "new, reduced motion", true, 0, true },
        { "started long ago", false, 5000, true },
    };
    for (const auto &row : rows) {
        design::MotionTokens::shared().setReduceMotion(row.reduced);
        AgentPageShown page("AgentPage", QStringLiteral("ready"), QSize(720, 600), 0);
        page.clock.setWallTime(QDateTime::currentDateTimeUtc().addMSecs(-row.startedAgo));
        page.ask(QStringLiteral("tidy my Desktop"));
        QQuickItem *card = page.item("turnCard");
        ASSERT_TRUE(card && page.item("ownerSentence")) << row.name;
        EXPECT_TRUE(page.shows("ownerSentence")) << row.name;
        EXPECT_EQ(card->isVisible(), row.cardAtOnce) << row.name;
        EXPECT_TRUE(QTest::qWaitFor([card] { return card->isVisible(); }, 2000)) << row.name;
    }
    design::MotionTokens::shared().setReduceMotion(false);
}

// The way back to the latest turn floats over the request field: it shows once the owner left the latest
// turn, and never while the agent cannot run (there is no request field then).
TEST(AgentPageView, TheLatestButtonOnlyOverTheRequestField)
{
    const struct {
        const char *availability;
        bool shown;
    } rows[] = { { "ready", true }, { "unavailable", false }, { "gettingReady", false } };
    for (const auto &row : rows) {
        AgentPageShown page("AgentPage", QString::fromLatin1(row.availability), QSize(720, 600), 6);
        auto *scroller = page.view->property("scroller").value<ThreadScroller *>();
        QQuickItem *thread = page.item("thread");
        ASSERT_TRUE(scroller && thread);
        scroller->setOwnerScrolling(true);
        thread->setProperty("contentY", 0);
        scroller->setOwnerScrolling(false);
        ASSERT_TRUE(scroller->showsBackToLatest()) << row.availability;
        QTest::qWait(400);
        EXPECT_EQ(page.shows("latestButton"), row.shown) << row.availability;
    }
}

// "Go to Home" shows only on a panel whose page offers the way home.
TEST(AgentPageView, GoToHomeOnlyWhenOffered)
{
    for (const char *type : { "AgentPage", "ClassicAgentPage" }) {
        for (const bool offered : { true, false }) {
            AgentPageShown page(type, QStringLiteral("appleIntelligenceOff"), QSize(720, 600), 0);
            page.view->setProperty("offersHome", offered);
            QCoreApplication::processEvents();
            // The agent's switch has no settings page on this computer, so no button offers one.
            EXPECT_FALSE(page.shows("settingsButton")) << type;
            EXPECT_EQ(page.shows("homeButton"), offered) << type << " " << offered;
        }
    }
}

TEST(AgentPageView, TheClassicPageShowsTurnsOverTheBar)
{
    AgentPageShown page("ClassicAgentPage", QStringLiteral("needsNewerMacOS"), QSize(720, 600), 2);
    EXPECT_TRUE(page.shows("unavailableBar"));
    EXPECT_FALSE(page.shows("unavailablePanel"));
    QQuickItem *button = page.item("barButton");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->property("text").toString(), "Open Software Updates");
}

TEST(AgentPageView, TheClassicPageScrollsToANewTurnOnly)
{
    AgentPageShown page("ClassicAgentPage", QStringLiteral("unavailable"), QSize(720, 360), 2);
    QQuickItem *thread = page.item("classicThread");
    ASSERT_TRUE(thread);
    QTest::qWait(100);
    EXPECT_EQ(thread->property("contentY").toDouble(), 0) << "being shown is no change of the thread";
    page.ask(QStringLiteral("a third request"));
    QQuickItem *third = nullptr;
    for (QQuickItem *turn : page.all("classicTurn")) {
        if (turn->property("runID").toString()
            == page.model.thread().constLast().toString(QUuid::WithoutBraces))
            third = turn;
    }
    ASSERT_TRUE(third);
    EXPECT_TRUE(QTest::qWaitFor([&] { return thread->property("contentY").toDouble() > 0; }, 3000));
    // Settled with the newest turn's top in view, at the top or as far down as the content went.
    QTest::qWait(900);
    const double contentY = thread->property("contentY").toDouble();
    EXPECT_GE(third->y(), contentY - 1);
    EXPECT_LT(third->y(), contentY + thread->height() - thread->property("bottomMargin").toDouble());
}

} // namespace orvane::agentui

namespace orvane::agentui {

// Words sent from another page's request field (the Home page's ask bar) glide into the agent page's
// field when both share the window's travel space.
TEST(AgentPageView, RequestWordsTravelIntoTheAskField)
{
    ManualClock clock;
    live::ReplayEngine engine({}, live::ReplayEngine::Options {}, clock);
    std::optional<machineui::RunModel> runs(std::in_place, engine, clock);
    QQmlEngine qml;
    installAgentUI(qml);
    QQuickWindow window;
    QQmlComponent component(&qml);
    component.setData(
        "import QtQuick\nimport OrvaneDesign\nimport OrvaneAgentUI\nimport OrvaneMachineUI\n"
        "Item { id: root; required property RunModel runs\n"
        "  PageContext.travelSpace: TravelSpace { }\n"
        "  PromptBar { objectName: 'homeField'; x: 20; y: 20; width: 400; text: 'Tidy my Desktop' }\n"
        "  AgentPage { objectName: 'agentPage'; y: 100; width: 720; height: 600; model: root.runs } }",
        QUrl());
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({ { "runs", QVariant::fromValue(&*runs) } })));
    ASSERT_TRUE(view);
    {
        testing::ShownView shown(window, view, QSize(760, 720));
        QTest::qWait(50);
        QQuickItem *home = testing::findItem(view.get(), QStringLiteral("homeField"));
        QQuickItem *page = testing::findItem(view.get(), QStringLiteral("agentPage"));
        ASSERT_TRUE(home && page);
        auto *composer = page->property("composer").value<AgentComposer *>();
        ASSERT_TRUE(composer);
        // The Home page hands its words over: its field empties and the agent's field shows them.
        home->setProperty("text", QString());
        composer->setText(QStringLiteral("Tidy my Desktop"));
        QCoreApplication::processEvents();
        QQuickItem *field = nullptr;
        QList<QQuickItem *> todo { page };
        while (!todo.isEmpty() && !field) {
            QQuickItem *next = todo.takeLast();
            if (next->property("text").toString() == QStringLiteral("Tidy my Desktop")
                && next->inherits("QQuickTextInput"))
                field = next;
            todo << next->childItems();
        }
        ASSERT_TRUE(field);
        auto *travel
            = qobject_cast<design::Travel *>(qmlAttachedPropertiesObject<design::Travel>(field, false));
        ASSERT_TRUE(travel);
        EXPECT_EQ(travel->travelling(), "words:Tidy my Desktop");
        EXPECT_GT(travel->offset().manhattanLength(), 10)
            << "the words start where the Home field showed them";
        EXPECT_TRUE(QTest::qWaitFor([travel] { return travel->offset().isNull(); }, 3000));
    }
    runs.reset();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

} // namespace orvane::agentui

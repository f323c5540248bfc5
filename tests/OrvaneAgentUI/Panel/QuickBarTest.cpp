// The quick bar's controller over a run model fed by hand: its window frame on screens of several
// sizes, showing and hiding (and showing again while it hides), its keys (the recent list's arrows,
// Escape's stages), sending, the buttons, offers, clicks beside the bar and its one-line summary.
#include "OrvaneAgentUI/Panel/QuickBar.h"

#include "OrvaneMachineUI/Runs/RunModel.h"
#include "tests/OrvaneAgentUI/Panel/FakePanelWindow.h"
#include "tests/OrvaneAgentUI/Panel/PanelTestRuns.h"
#include "tests/OrvaneMachineUI/RunTestEngine.h"
#include "tests/OrvaneMachineUI/RunTestRecords.h"
#include "tests/Support/EventSettle.h"
#include "tests/Support/QtPrinting.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane::agentui {
namespace {

// A bar over a model and a context, on one screen, with the host's hooks recorded.
struct QuickBarWorld : test::PanelTestRuns {
    // One counter numbers the events of each run in this world, so two runs fed in turn share a
    // single rising sequence.
    int seq = 0;
    // Declared before the bar because the bar keeps a pointer to it: members are destroyed in
    // reverse order, so the window outlives the bar.
    test::FakePanelWindow window;
    QuickBar bar { model, context };
    QList<QuickBar::Place> opened;
    QStringList hosted;

    QuickBarWorld()
    {
        engine.takenAs = QString();
        bar.window = &window;
        // The locale and the clock are pinned so that no expectation depends on the machine or the
        // day the tests run.
        bar.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        bar.now = [] { return QDateTime::fromSecsSinceEpoch(1700003600, Qt::UTC); };
        bar.onOpen = [this](const QuickBar::Place &place) { opened.append(place); };
        // Pages and settings panes go into one list, told apart by their prefix, so a single
        // comparison shows both which hook ran and that the other did not.
        bar.replyActions.showPage = [this](const QString &page) { hosted.append("page " + page); };
        bar.replyActions.openSettings = [this](const QString &pane) { hosted.append("settings " + pane); };
        // Set straight on the state, without show(), so a test starts with a bar that counts as
        // shown. Tests that need the window's own visibility set world.window.visible themselves.
        bar.state().setPresented(true);
    }
    // The model gathers engine events for batchWindow before it folds them in. The first settle
    // delivers what is pending, the advance lets the batch fall due on the test clock, and the
    // second settle runs what that released. Assertions on the model or the engine's records come
    // after this.
    void fold()
    {
        test::runTestSettle();
        clock.advance(machineui::RunModel::batchWindow);
        test::runTestSettle();
    }
    // Folds before returning, so a caller can assert on the result of the event right away.
    void send(QUuid run, EngineEvent::Kind kind)
    {
        engine.send(run, seq++, std::move(kind), true, false);
        fold();
    }
    // Asks through the model rather than the bar, then ends the run with a completed receipt. The
    // bar follows the run as it starts, so a test that wants the list afterwards has to let go of
    // the shown run or call recents().
    QUuid ended(const char *request)
    {
        const auto id = model.ask(QString::fromUtf8(request));
        EXPECT_TRUE(id);
        send(*id, engineEvent::RunFinished { test::runTestReceipt(Outcome::completed, {}, false) });
        return id.value_or(QUuid());
    }
    // Each call makes a fresh id, which is how a test tells two questions with the same title
    // apart. Nothing is raised until the caller sends it as an ApprovalRequested event.
    ApprovalRequest question()
    {
        ApprovalRequest request;
        request.id = QUuid::createUuid();
        request.title = QStringLiteral("Move to the Trash?");
        return request;
    }
};

TEST(QuickBarTest, TheWindowHangsAFifthDownTheScreen)
{
    // The top is the screen's top plus a fifth of its height, less 32: 875 / 5 = 175, giving 143,
    // and on the second screen 25 + 211 - 32 = 204. The last number is the room under the bar, and
    // the window is 128 taller than it in each row. The room stops at 440 and does not fall below
    // 200, even where the window then passes the screen's bottom: 28 + 328 = 356 on a screen 300
    // high.
    const struct {
        const char *name;
        QRectF available;
        QuickBar::Frame frame;
    } cases[] = {
        { "a laptop screen", { 0, 0, 1440, 875 }, { { 280, 143, 880, 568 }, 440 } },
        { "a short screen", { 0, 0, 1440, 600 }, { { 280, 88, 880, 520 }, 392 } },
        { "a very short screen", { 0, 0, 1440, 300 }, { { 280, 28, 880, 328 }, 200 } },
        { "under a top bar, on a second screen", { 1440, 25, 1920, 1055 }, { { 1960, 204, 880, 568 }, 440 } },
        { "narrower than the window", { 0, 0, 700, 800 }, { { -180, 128, 880, 568 }, 440 } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(QuickBar::windowFrame(c.available), c.frame) << c.name;
}

TEST(QuickBarTest, ShowingHidingAndShowingAgain)
{
    QuickBarWorld world;
    QuickBar &bar = world.bar;
    world.window.visible = false;
    bar.state().setPresented(false);
    bar.state().setText(QStringLiteral("old"));
    bar.show();
    // The laptop frame from the test above, moved down by 25.
    EXPECT_EQ(world.window.frame, QRectF(280, 143 + 25, 880, 568));
    EXPECT_EQ(bar.state().text(), QString()) << "shown afresh";
    EXPECT_TRUE(world.context.isShown());
    EXPECT_TRUE(test::settleUntil([&] { return bar.isShown(); }));

    // Hidden and shown again within the fold: the window never leaves the screen and ends presented.
    bar.toggle();
    // Hiding takes hideMs, but the context is told at once, so the two are checked before any time
    // passes.
    EXPECT_TRUE(bar.isHiding());
    EXPECT_FALSE(world.context.isShown());
    bar.toggle();
    QElapsedTimer waited;
    waited.start();
    // Waits past the moment the first hide would have finished. If showing again did not call that
    // hide off, the window would leave the screen here.
    EXPECT_TRUE(test::settleUntil([&] { return waited.elapsed() > QuickBar::hideMs + 100; }));
    EXPECT_TRUE(world.window.visible);
    EXPECT_TRUE(bar.isShown());

    // A run started elsewhere is followed at once; a show while it works keeps it and the typed text.
    bar.state().setText(QStringLiteral("find the lease"));
    const auto working = world.model.ask(QStringLiteral("find the lease"));
    EXPECT_EQ(bar.state().shownRun(), working);
    // Lets the run go and takes the window away, so that show() has to find the working run again
    // by itself. The earlier show, with no run working, cleared the field instead.
    bar.state().setShownRun(std::nullopt);
    world.window.visible = false;
    bar.show();
    EXPECT_EQ(bar.state().shownRun(), working);
    EXPECT_EQ(bar.state().text(), "find the lease");
    EXPECT_EQ(bar.followedRunText(), working->toString(QUuid::WithoutBraces));
    EXPECT_TRUE(bar.followedRunWorks());
}

TEST(QuickBarTest, KeysMoveInTheRecentsAndEscapeGoesInStages)
{
    QuickBarWorld world;
    QuickBar &bar = world.bar;
    EXPECT_FALSE(bar.handleKey(PanelKeys::down)) << "the suggested list has no arrows";
    bar.recents();
    EXPECT_TRUE(bar.recentsOn());
    EXPECT_FALSE(bar.handleKey(PanelKeys::down)) << "an empty recent list";
    world.ended("first");
    world.ended("second");
    // The bar followed each run as it started; back to the list.
    bar.state().setShownRun(std::nullopt);
    // With no row lit, the first arrow lights row 0, even when it is the up arrow.
    bar.state().setLit(std::nullopt);
    EXPECT_TRUE(bar.handleKey(PanelKeys::up));
    EXPECT_EQ(bar.state().lit(), 0);
    // Two runs make rows 0 and 1. The second down stays on 1 and does not wrap to 0.
    const struct {
        int key;
        int lit;
    } moves[] = { { PanelKeys::down, 1 }, { PanelKeys::down, 1 }, { PanelKeys::up, 0 } };
    for (const auto &m : moves) {
        EXPECT_TRUE(bar.handleKey(m.key));
        EXPECT_EQ(bar.state().lit(), m.lit);
    }
    // The key handler leaves Return unhandled even with a row lit; choosing the row goes through
    // send().
    EXPECT_FALSE(bar.handleKey(PanelKeys::returnKey));

    // Escape closes the recent list and keeps the bar, then hides it.
    EXPECT_TRUE(bar.handleKey(PanelKeys::escape));
    EXPECT_EQ(bar.state().list(), SummonState::ListMode::suggested);
    EXPECT_FALSE(bar.isHiding());
    EXPECT_TRUE(bar.handleKey(PanelKeys::escape));
    EXPECT_TRUE(bar.isHiding());

    // With a working run: the later of two waiting questions is declined, the run not stopped; with none
    // waiting, the run is stopped.
    QuickBarWorld busy;
    const auto run = busy.bar.ask(QStringLiteral("tidy"));
    ASSERT_TRUE(run);
    const ApprovalRequest first = busy.question();
    const ApprovalRequest second = busy.question();
    busy.send(*run, engineEvent::ApprovalRequested { first });
    busy.send(*run, engineEvent::ApprovalRequested { second });
    // A shown run leaves the arrows nothing to move in.
    EXPECT_FALSE(busy.bar.handleKey(PanelKeys::down));
    EXPECT_TRUE(busy.bar.handleKey(PanelKeys::escape));
    busy.fold();
    EXPECT_EQ(busy.engine.answers, (QList<std::pair<QUuid, bool>> { { second.id, false } }));
    EXPECT_TRUE(busy.engine.stops.isEmpty());
    // Both questions have to be resolved before the next Escape, since a waiting question takes
    // Escape ahead of stopping the run.
    busy.send(*run, engineEvent::ApprovalResolved { first.id, true });
    busy.send(*run, engineEvent::ApprovalResolved { second.id, false });
    EXPECT_TRUE(busy.bar.handleKey(PanelKeys::escape));
    busy.fold();
    EXPECT_EQ(busy.engine.stops, QList<QUuid> { *run });
}

TEST(QuickBarTest, SendingButtonsAndOffers)
{
    QuickBarWorld world;
    QuickBar &bar = world.bar;
    // The request has two lines on purpose: choosing the row puts just the first, "tidy my
    // desktop", in the field, and that first line is what send() later matches against the run.
    const QUuid older = world.ended("tidy my desktop\nand my downloads");
    const QUuid newer = world.ended("find the lease");

    // Return on the suggested list with an empty field does nothing; on the recents it chooses the lit row.
    bar.send();
    EXPECT_EQ(world.engine.started.size(), 2);
    bar.recents();
    // The recents run from newest to oldest, so row 1 is the older run.
    bar.light(1);
    bar.send();
    EXPECT_EQ(bar.state().shownRun(), older);
    EXPECT_EQ(bar.state().text(), "tidy my desktop");
    // Return with the shown, ended run's first line opens its conversation rather than asking again.
    bar.send();
    EXPECT_EQ(world.opened, (QList<QuickBar::Place> { { QuickBar::Place::Kind::conversation, {}, older } }));
    EXPECT_EQ(world.engine.started.size(), 2);
    // One more letter lets the run go; Return asks.
    bar.typed(QStringLiteral("tidy my desktops"));
    EXPECT_EQ(bar.state().shownRun(), std::nullopt);
    // Counted beforehand, so the check below sees the one request this send makes, whatever came
    // earlier.
    const int carets = bar.caretRequests();
    world.window.visible = true;
    bar.send();
    EXPECT_EQ(world.engine.started.last().request, "tidy my desktops");
    EXPECT_EQ(bar.caretRequests(), carets + 1);

    // Clean Up hides the bar and opens the page; an offer to open settings keeps the bar.
    QuickBarWorld buttons;
    buttons.bar.cleanUp();
    EXPECT_TRUE(buttons.bar.isHiding());
    EXPECT_EQ(buttons.hosted, QStringList { "page cleanUp" });
    QuickBarWorld offers;
    // Both parts are filled in, and one entry is expected: the settings pane to open wins over the
    // page to show.
    ReplyOffer both;
    both.opens = QStringLiteral("privacy");
    both.shows = QStringLiteral("storage");
    offers.bar.takeOffer(both);
    EXPECT_EQ(offers.hosted, QStringList { "settings privacy" });
    EXPECT_FALSE(offers.bar.isHiding());
    (void)newer;
}

TEST(QuickBarTest, ClicksBesideTheBarHideIt)
{
    // Clicks come in window coordinates, while the noted rectangles start 32 further in on both
    // axes. The bar, 816 by 54, therefore covers x 32 to 848 and y 32 to 86, and the area under it
    // x 32 to 592 and y 96 to 296. A click at (700, 132) is level with that area but right of 592,
    // so it is outside.
    const struct {
        const char *name;
        QPointF at;
        bool below;
        bool choosing;
        bool outside;
    } cases[] = {
        { "in the margin above the bar", { 100, 20 }, false, false, true },
        { "on the bar's last button's right edge", { 32 + 815.5, 40 }, false, false, false },
        { "on the capsule's bottom edge", { 40, 32 + 53.5 }, false, false, false },
        { "in the margin under the bar", { 40, 32 + 60 }, false, false, true },
        { "on the area under the bar", { 40, 32 + 100 }, true, false, false },
        { "beside the area under the bar", { 700, 32 + 100 }, true, false, true },
        { "while files are chosen", { 100, 20 }, false, true, true },
    };
    for (const auto &c : cases) {
        // A new world for each case, because a click that hides the bar would carry over into the
        // next one.
        QuickBarWorld world;
        QuickBar &bar = world.bar;
        bar.layout().noteBar(QRectF(0, 0, 816, 54));
        bar.layout().noteBelow(QRectF(0, 64, 560, 200), c.below);
        if (c.choosing)
            bar.chooseFiles();
        EXPECT_EQ(bar.clickedAt(c.at), c.outside) << c.name;
        // While files are being chosen the click still counts as outside, but the bar stays.
        EXPECT_EQ(bar.isHiding(), c.outside && !c.choosing) << c.name;
    }
}

TEST(QuickBarTest, TheSummarySaysWhatIsUnderTheField)
{
    QuickBarWorld world;
    QuickBar &bar = world.bar;
    EXPECT_EQ(bar.summary(), "shown true, the field alone, field “”, files []");
    world.ended("find the lease");
    // The bar was showing the run that just ended; recents() puts the list in its place, as the
    // next summary shows.
    bar.recents();
    EXPECT_EQ(bar.summary(), "shown true, Recents: [\"find the lease\"], field “”, files []");
    // Text passed to ask() does not go through the field, which stays empty, and the summary names
    // the run by its first line alone.
    const auto run = bar.ask(QStringLiteral("tidy\nnow"));
    ASSERT_TRUE(run);
    EXPECT_EQ(bar.summary(), "shown true, run “tidy” working, field “”, files []");
    world.send(*run, engineEvent::RunFinished { test::runTestReceipt(Outcome::completed, {}, false) });
    EXPECT_EQ(bar.summary(), "shown true, run “tidy” completed, field “”, files []");
}

// A run of the bar's own, made by hand: working, or ended with an answer.
machineui::RunState quickBarRun(std::optional<QString> endedWith)
{
    machineui::RunState run(QUuid::createUuid(), QStringLiteral("what is in my downloads?"),
                            QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
    // The optional decides, not the text: an empty string still gives an ended run, with its
    // receipt.
    if (endedWith) {
        run.answer = *endedWith;
        run.receipt = test::runTestReceipt(Outcome::answered);
    }
    return run;
}

TEST(QuickBarTest, TheMotionKeyFollowsWhatTheBarShows)
{
    SummonState state;
    const machineui::RunState working = quickBarRun(std::nullopt);
    machineui::RunState answered = quickBarRun(QStringLiteral("Three installers and a photo."));
    // Without a run the key has three entries: a dash for the run, the list's mode and the number
    // of files.
    EXPECT_EQ(QuickBar::motionKey(state, nullptr), (QStringList { "-", "suggested", "0" }));

    state.setText(QStringLiteral("what is in"));
    state.setLit(2);
    EXPECT_EQ(QuickBar::motionKey(state, nullptr), (QStringList { "-", "suggested", "0" }))
        << "typing and the lit row move nothing";
    state.setList(SummonState::ListMode::recents);
    state.setFiles({ QUrl::fromLocalFile("/home/ada/a.pdf"), QUrl::fromLocalFile("/home/ada/b.pdf") });
    EXPECT_EQ(QuickBar::motionKey(state, nullptr), (QStringList { "-", "recents", "2" }));

    state.setShownRun(working.id);
    // The key holds the id in capitals, whereas QUuid writes it in lower case.
    const QString id = working.id.toString(QUuid::WithoutBraces).toUpper();
    EXPECT_EQ(QuickBar::motionKey(state, &working),
              (QStringList { id, "recents", "2", "understanding", "0", "0", "notAsked", "true" }));
    machineui::RunState answering = working;
    answering.answer = QStringLiteral("Three");
    const QStringList firstWords = QuickBar::motionKey(state, &answering);
    EXPECT_EQ(firstWords.last(), "false") << "the first words of the answer";
    answering.answer += QStringLiteral(" installers");
    EXPECT_EQ(QuickBar::motionKey(state, &answering), firstWords) << "a growing answer keeps the key";
    // Given the same id, so that the entries that differ come from the run having ended and not
    // from its being another run.
    answered.id = working.id;
    EXPECT_EQ(QuickBar::motionKey(state, &answered),
              (QStringList { id, "recents", "2", "finished", "0", "0", "notAsked", "false" }));
    answered.undo.value = machineui::RunState::UndoState::Working {};
    EXPECT_EQ(QuickBar::motionKey(state, &answered)[6], "working") << "putting it back";
}

TEST(QuickBarTest, TheAreaUnderTheBarCutsLongAndTallEndedRuns)
{
    const machineui::RunState working = quickBarRun(std::nullopt);
    const machineui::RunState shortAnswer = quickBarRun(QStringLiteral("Three installers and a photo."));
    const machineui::RunState longAnswer = quickBarRun(QString(401, u'a'));
    SummonState removing;
    removing.setRemoval(SummonState::Removal { QUuid::createUuid(), std::nullopt, { "/home/ada/a.pdf" } });
    const SummonState plain;
    // An uncut area gets the whole room. A cut one gives up 46 of it, 440 - 46 = 394, but keeps at
    // least 120: a room of 150 would leave 104 and gets 120. Height has to exceed the room to
    // cause a cut; equal is not enough.
    const struct {
        const char *name;
        const machineui::RunState *run;
        const SummonState *state;
        double height;
        double room;
        QuickBar::Below below;
    } cases[] = {
        { "no run, however tall the list", nullptr, &plain, 900, 440, { 440, false } },
        { "a working run taller than the room scrolls uncut", &working, &plain, 900, 440, { 440, false } },
        { "an ended run exactly as tall as the room", &shortAnswer, &plain, 440, 440, { 440, false } },
        { "one point taller", &shortAnswer, &plain, 441, 440, { 394, true } },
        { "a long answer, however short its content", &longAnswer, &plain, 100, 440, { 394, true } },
        { "a removal under way holds the cut back", &longAnswer, &removing, 900, 440, { 440, false } },
        { "a small room keeps at least 120", &shortAnswer, &plain, 300, 150, { 120, true } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(QuickBar::belowLimit(c.run, *c.state, c.height, c.room), c.below) << c.name;
}

TEST(QuickBarTest, ThePanelActionsReachTheBar)
{
    QuickBarWorld world;
    QuickBar &bar = world.bar;
    QList<QUrl> opened;
    bar.fileCommands.open = [&opened](const QUrl &file) { opened.append(file); };
    bar.fileCommands.canRemove = [](const QUrl &) { return true; };
    const PanelActions actions = bar.panelActions();
    // A real file in a directory that is deleted when the test ends. The QFile is declared after
    // it, so it closes first.
    QTemporaryDir home;
    QFile attached(home.filePath(QStringLiteral("a.pdf")));
    ASSERT_TRUE(attached.open(QIODevice::WriteOnly));
    const QUrl file = QUrl::fromLocalFile(attached.fileName());

    // The bar removes nothing, whatever its host could remove.
    EXPECT_FALSE(actions.mayRemove(file));
    ASSERT_TRUE(actions.remove == nullptr && actions.newChat == nullptr && actions.togglePin == nullptr
                && actions.toggleList == nullptr && actions.showRun == nullptr
                && actions.dropAttachment == nullptr && actions.removalChanged == nullptr);

    // The same file twice in one call is attached once.
    actions.attach({ file, file });
    EXPECT_EQ(bar.state().files(), QList<QUrl> { file });
    actions.dropFile(file);
    EXPECT_TRUE(bar.state().files().isEmpty());
    // The action fills the field, and ask() takes its request from there, so the order of the two
    // matters.
    actions.typed(QStringLiteral("find the lease"));
    EXPECT_EQ(bar.state().text(), QStringLiteral("find the lease"));
    world.window.visible = true;
    actions.ask();
    // Stops the test here if nothing started, since last() on an empty list is not allowed.
    ASSERT_EQ(world.engine.started.size(), 1);
    EXPECT_EQ(world.engine.started.last().request, QStringLiteral("find the lease"));
    ASSERT_TRUE(bar.state().shownRun());
    const QUuid run = *bar.state().shownRun();
    world.send(run, engineEvent::RunFinished { test::runTestReceipt(Outcome::completed, {}, true) });

    actions.undo(run);
    // The put-back reaches the engine's record only after the fold.
    world.fold();
    EXPECT_EQ(world.engine.putBacks, QList<QUuid> { run }) << "undo puts the run back";

    FileItem item;
    item.path = attached.fileName();
    actions.file(item, QuickBar::FileAction::open);
    EXPECT_EQ(opened, QList<QUrl> { file });
    EXPECT_TRUE(bar.isHiding()) << "opening a file hides the bar";

    QuickBarWorld places;
    const PanelActions placing = places.bar.panelActions();
    places.window.visible = true;
    placing.open({ QuickBar::Place::Kind::run, {}, run });
    EXPECT_EQ(places.opened, (QList<QuickBar::Place> { { QuickBar::Place::Kind::run, {}, run } }));
    ReplyOffer offer;
    offer.opens = QStringLiteral("privacy");
    placing.offer(offer);
    EXPECT_EQ(places.hosted, QStringList { "settings privacy" });

    // Once the bar is gone its actions do nothing.
    std::optional<QuickBarWorld> gone(std::in_place);
    const PanelActions orphaned = gone->bar.panelActions();
    gone.reset();
    orphaned.typed(QStringLiteral("still here?"));
    orphaned.undo(run);
    // An action that returns a value still has to answer once the bar is gone, and the answer is
    // no.
    EXPECT_FALSE(orphaned.mayRemove(file));
}

} // namespace
} // namespace orvane::agentui

// The summon panel's controller over a run model fed by hand: the key handler's stages (Command keys,
// arrows, Escape), the controls, submitting, typing, Command-Y, the state summary, removal of found files
// (the request's words, the follow-up that grants, holds or marks files removed) and the quick search on
// a manual clock.
#include "OrvaneAgentUI/Panel/SummonPanel.h"

#include "OrvaneAgentUI/MenuBarItem/AwakeModel.h"
#include "OrvaneAgentUI/Panel/PanelRunArea.h"
#include "OrvaneAgentUI/Panel/QuickSearch.h"
#include "OrvaneMachineUI/Runs/RunModel.h"
#include "OrvaneQuonLive/Panel/LibraryQuickFinder.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "OrvaneSpec/Library/QuickFinding.h"
#include "tests/OrvaneAgentUI/FakeKeepingAwake.h"
#include "tests/OrvaneAgentUI/Panel/FakePanelWindow.h"
#include "tests/OrvaneMachineUI/HotKey/ChoosyRegistrar.h"
#include "tests/OrvaneMachineUI/RunTestEngine.h"
#include "tests/OrvaneMachineUI/RunTestRecords.h"
#include "tests/Orvane_Quon/QuonPanel/PanelLibrary.h"
#include "tests/Support/EventSettle.h"
#include "tests/Support/QtPrinting.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::agentui;
using namespace orvane::machineui;
using namespace std::chrono_literals;

namespace {

// Answers file searches from the lists a test sets, without waiting for anything, and notes each
// call in `asked`. The limit is noted but not applied: a longer list comes back whole. That a
// limit is kept is tested on LibraryQuickFinder instead.
class SummonFinder final : public QuickFinding {
public:
    QCoro::Task<QList<FileItem>> recentFiles(int limit) override
    {
        asked.append(QStringLiteral("recent/%1").arg(limit));
        // A copy is handed out, so the test's own list is still there for the next call.
        QList<FileItem> files = recent;
        co_return files;
    }
    QCoro::Task<QList<FileItem>> filesMatching(QString words, int limit) override
    {
        asked.append(words + QStringLiteral("/%1").arg(limit));
        QList<FileItem> files = found;
        co_return files;
    }
    // One entry for each call, in call order: "recent/" and the limit for recent files, the words
    // and the limit for a search. A search for "tax" with limit 7 is noted as "tax/7", so one
    // comparison checks both what was asked and how often.
    QStringList asked;
    QList<FileItem> recent;
    QList<FileItem> found;
};

// Describes a file without touching the disk. The name is what follows the last slash, so
// "/home/ada/a.txt" gets the name "a.txt"; the other fields keep their defaults.
FileItem summonFile(const QString &path)
{
    FileItem file;
    file.path = path;
    file.name = path.section(u'/', -1);
    return file;
}

// Makes a small file for each name under `home`, with the folders on the way; whether all were made.
bool summonFiles(const QString &home, const QStringList &names)
{
    for (const QString &name : names) {
        const QString path = home + u'/' + name;
        QFile file(path);
        // The folder must come first, since opening a file does not make the folders above it;
        // mkpath also succeeds when the folder is already there, so two names may share one. The
        // first failure ends the loop and leaves the files made so far.
        if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly)
            || file.write("x") != 1)
            return false;
    }
    return true;
}

// What a removal run asks, and whether the panel grants it for the user.
struct SummonRemovalCase {
    const char *name;
    // The changes the run's question lists, which need not be the files the user chose: the
    // difference between the two is what decides `granted`.
    QList<Change> asked;
    bool granted;
};

ApprovalRequest summonQuestion(QList<Change> changes)
{
    ApprovalRequest request;
    // A fresh id for each question, so that two questions about the same changes still differ and
    // a recorded answer can be matched to exactly one of them.
    request.id = QUuid::createUuid();
    request.title = QStringLiteral("Move to the Trash?");
    request.changes = std::move(changes);
    return request;
}

// A panel over a model, a context with three starters, a window and a quick search.
struct SummonWorld {
    // The order of the members matters. The model is built from the engine and the clock, the
    // search from the finder and the clock, and the panel from the model, the context and the
    // search. Members are destroyed in reverse, so the panel goes before everything it was given,
    // the window included.
    ManualClock clock;
    test::RunTestEngine engine;
    // The number of the next engine event. All runs of one world share it, and `send` raises it
    // each time, so no two events sent through `send` carry the same number.
    int seq = 0;
    RunModel model { engine, clock };
    quon::PanelLibrary library;
    RecentDownloads downloads { library, QStringLiteral("/home/ada/Downloads") };
    PanelContext context;
    SummonFinder finder;
    QuickSearch search { finder, clock };
    test::FakePanelWindow window;
    SummonPanel panel;
    QList<SummonPanel::Place> opened;

    // Tests that need real files pass a temporary folder as the home; the others keep "/home/ada",
    // which is used as text and need not exist.
    explicit SummonWorld(const QString &home = QStringLiteral("/home/ada"))
        : context({ QStringLiteral("Ada"), std::nullopt }, QStringLiteral("Home"),
                  { Starter::make("Tidy", "Desktop", "tidy my desktop", "doc.text"),
                    Starter::make("Big", "Large files", "find files over 1 GB", "shippingbox") },
                  { Starter::make("Copies", "Duplicates", "find duplicates", "doc.on.doc") }, &downloads,
                  false, nullptr, home)
        , panel(model, context, &search)
    {
        engine.takenAs = QString();
        // An hour after the engine's events are stamped.
        panel.now = [] { return QDateTime::fromSecsSinceEpoch(1700003600, Qt::UTC); };
        panel.window = &window;
        // Set explicitly, so that whatever depends on the panel's locale comes out the same on a
        // machine set to another language.
        panel.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        // Besides noting the place, this checks the order in every test that opens one: the panel
        // must have stopped being presented before the host is asked to open anything.
        panel.onOpen = [this](const SummonPanel::Place &place) {
            opened.append(place);
            EXPECT_FALSE(panel.state().presented()) << "dismissed before opening";
        };
        // The world begins as if the panel were already up, without a call of `show`. A test about
        // showing has to clear this flag, the window's `visible`, or both, before it begins.
        panel.state().setPresented(true);
    }
    // The destructor's body runs while the members still exist, so events that are still queued
    // are delivered to a living model and panel.
    ~SummonWorld() { settle(); }

    void send(QUuid run, EngineEvent::Kind kind) { engine.send(run, seq++, std::move(kind), true, false); }
    // The text of each run the engine started, oldest first, so `last()` is the newest request and
    // the size tells whether an action asked the agent at all.
    QStringList requests() const
    {
        QStringList asked;
        for (const auto &started : engine.started)
            asked.append(started.request);
        return asked;
    }

    // Lets the run streams deliver and the run model fold them.
    void settle()
    {
        // Several passes, because handling one event can queue the next. The first loop brings the
        // engine's events to the model, the clock then moves by exactly the batch window so that
        // the waiting batch falls due, and the second loop delivers what that sets off. With the
        // manual clock standing still, the batch would keep waiting.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        clock.advance(RunModel::batchWindow);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // Ends the run with a receipt made from the outcome, the changes and whether they can be
    // undone; the defaults give an answered run that changed nothing. `engine.end` is the other
    // way to end a run, and leaves no receipt.
    void finish(QUuid run, QList<Change> changes = {}, Outcome outcome = Outcome::answered,
                bool undoable = false)
    {
        send(run, engineEvent::RunFinished { test::runTestReceipt(outcome, std::move(changes), undoable) });
        settle();
    }
    // Settles after asking, so on return the model knows the question. For a removal run the panel
    // may by then have granted or held it already, since it follows that run by itself.
    void askQuestion(QUuid run, const ApprovalRequest &question)
    {
        send(run, engineEvent::ApprovalRequested { question });
        settle();
    }
};

// Lets the tasks that a test's model and clock ended finish, once they are gone.
class SummonPanelTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The test body has returned by now and its worlds are destroyed, so these passes serve
        // only what was left in the event queue. Several are needed because one finished task may
        // queue another step.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(SummonPanelTest, EscapeGoesInStages)
{
    SummonWorld world;
    SummonPanel &panel = world.panel;
    // Asked through the panel, so the run becomes the shown one as well as the current one; the
    // stages of Escape depend on what is shown.
    const auto run = panel.ask(QStringLiteral("tidy"), {}, std::nullopt);
    ASSERT_TRUE(run);
    const ApprovalRequest question
        = summonQuestion({ test::runTestChange(1, Change::Kind::trashed, "/home/ada/a") });
    world.askQuestion(*run, question);

    // A waiting question is declined, then the working run is stopped; the panel stays up.
    EXPECT_TRUE(panel.handleKey(PanelKeys::escape, 0, QString()));
    world.settle();
    ASSERT_EQ(world.engine.answers.size(), 1);
    EXPECT_EQ(world.engine.answers[0], std::pair(question.id, false));
    // The test plays the engine's part: once the question counts as resolved, the next Escape
    // finds no question waiting and reaches the working run.
    world.send(*run, engineEvent::ApprovalResolved { question.id, false });
    world.settle();
    EXPECT_TRUE(panel.handleKey(PanelKeys::escape, 0, QString()));
    world.settle();
    EXPECT_EQ(world.engine.stops, QList<QUuid> { *run });
    EXPECT_TRUE(world.window.visible);
    // While a run is shown, other keys are not handled.
    EXPECT_FALSE(panel.handleKey(PanelKeys::down, 0, QString()));

    // Ended: Escape dismisses; a second dismissal while folding away does nothing.
    world.finish(*run);
    // Counts how often the host is told of a change. Escape and the `dismiss` right after it must
    // tell it once between them, because the second comes while the panel is already folding away.
    int shownCalls = 0;
    panel.onShown = [&](bool shown) {
        EXPECT_FALSE(shown);
        ++shownCalls;
    };
    EXPECT_TRUE(panel.handleKey(PanelKeys::escape, 0, QString()));
    panel.dismiss();
    EXPECT_EQ(shownCalls, 1);
    // Hiding has two steps. `presented` turns false at once and starts the fold-away, while the
    // window stays visible until that has ended; in between `isHiding` is true. This is why the
    // window's state is waited for and the others are read directly.
    EXPECT_TRUE(panel.isHiding());
    EXPECT_FALSE(panel.state().presented());
    EXPECT_TRUE(test::settleUntil([&] { return !world.window.visible; }));
    EXPECT_FALSE(panel.isHiding());

    // An at-mention being typed is cut off before its at-sign.
    world.window.visible = true;
    // Drops the finished run, so that Escape no longer has an answer to dismiss and gets to the
    // text in the field.
    panel.newChat();
    panel.state().setText(QStringLiteral("summarize @Docu"));
    EXPECT_TRUE(panel.handleKey(PanelKeys::escape, 0, QString()));
    // The cut falls right before the at-sign, so the space after "summarize" stays and the user
    // can go on typing the next word.
    EXPECT_EQ(panel.state().text(), "summarize ");
    EXPECT_TRUE(world.window.visible);
}

TEST_F(SummonPanelTest, AQuestionCardAnswersOnlyTheQuestionItShows)
{
    // A press on a card still showing an earlier question (or before a new one shows) answers nothing;
    // only the card of the waiting question answers it.
    struct Case {
        const char *name;
        int pressed; // 0: the earlier question's card, 1: the waiting one's, -1: a card without one
        bool answered;
    };
    const Case cases[] = {
        { "the waiting question's card", 1, true },
        { "the earlier question's card", 0, false },
        { "a card without a question", -1, false },
    };
    // Each case runs with both buttons, since a stale card must neither grant nor decline; a fresh
    // world each time keeps one answer from counting for the next.
    for (const Case &c : cases) {
        for (const bool granted : { true, false }) {
            SummonWorld world;
            SummonPanel &panel = world.panel;
            const auto run = panel.ask(QStringLiteral("tidy"), {}, std::nullopt);
            ASSERT_TRUE(run);
            const ApprovalRequest earlier
                = summonQuestion({ test::runTestChange(1, Change::Kind::trashed, "/home/ada/a") });
            world.askQuestion(*run, earlier);
            // The first question is settled before the second is asked, so exactly one question is
            // waiting while the earlier one's id is still a real id the run once used.
            world.send(*run, engineEvent::ApprovalResolved { earlier.id, true });
            const ApprovalRequest waiting
                = summonQuestion({ test::runTestChange(2, Change::Kind::trashed, "/home/ada/b") });
            world.askQuestion(*run, waiting);
            // Starts the count from nothing, so that the comparison below sees what the press
            // itself caused.
            world.engine.answers.clear();

            PanelRunPresenter &area = panel.runArea();
            const QString waitingId = waiting.id.toString(QUuid::WithoutBraces);
            // Views get the id as text without braces and hand the same form back to
            // `answerQuestion`. This also makes sure the area has moved on to the second question
            // before the press; otherwise the earlier card would not be stale.
            ASSERT_EQ(area.questionForView().value(QStringLiteral("id")).toString(), waitingId) << c.name;
            const QString pressed = c.pressed < 0
                ? QString()
                : (c.pressed == 0 ? earlier.id : waiting.id).toString(QUuid::WithoutBraces);
            area.answerQuestion(pressed, granted);
            world.settle();
            const QList<std::pair<QUuid, bool>> expected = c.answered
                ? QList<std::pair<QUuid, bool>> { { waiting.id, granted } }
                : QList<std::pair<QUuid, bool>> {};
            EXPECT_EQ(world.engine.answers, expected) << c.name << (granted ? " granting" : " declining");
        }
    }
}

TEST_F(SummonPanelTest, ARunStartedElsewhereIsFollowedUnlessARemovalIsUnderWay)
{
    // While the panel shows an earlier run, a run that starts from elsewhere (the main window, a
    // routine) becomes the shown run; a removal under way keeps the panel where it is, and the model
    // dropping its current run moves nothing.
    enum class Then { startElsewhere, startDuringRemoval, newConversation };
    const struct {
        const char *name;
        Then then;
        bool follows;
    } cases[] = {
        { "a run starts elsewhere", Then::startElsewhere, true },
        { "a run starts while a removal is under way", Then::startDuringRemoval, false },
        { "a new conversation clears the current run", Then::newConversation, false },
    };
    for (const auto &c : cases) {
        SummonWorld world;
        SummonPanel &panel = world.panel;
        const auto earlier = panel.ask(QStringLiteral("tidy"), {}, std::nullopt);
        ASSERT_TRUE(earlier) << c.name;
        // The earlier run has to end first: the panel is meant to be showing a finished answer
        // while the model is free to take a new request.
        world.finish(*earlier);
        ASSERT_FALSE(world.model.isWorking()) << c.name;
        ASSERT_EQ(panel.state().shownRun(), earlier) << c.name;

        std::optional<QUuid> started;
        switch (c.then) {
        case Then::startDuringRemoval: {
            SummonState::Removal removal;
            // A removal with nothing but its list set already counts as under way; its own run
            // need not have started. The new run then starts in the model as usual, but the panel
            // goes on showing the earlier one.
            removal.list = *earlier;
            panel.state().setRemoval(removal);
            started = world.model.ask(QStringLiteral("sort my photos"), {}, std::nullopt, false);
            break;
        }
        case Then::startElsewhere:
            started = world.model.ask(QStringLiteral("sort my photos"), {}, std::nullopt, false);
            break;
        case Then::newConversation:
            world.model.newConversation();
            ASSERT_EQ(world.model.currentID(), std::nullopt) << c.name;
            break;
        }
        world.settle();
        if (c.then != Then::newConversation) {
            ASSERT_TRUE(started) << c.name;
        }
        // `started` is empty in the conversation case, where the panel is compared with the
        // earlier run: clearing the model's current run must not clear what the panel shows.
        EXPECT_EQ(panel.state().shownRun(), c.follows ? started : earlier) << c.name;
    }
}

TEST_F(SummonPanelTest, CommandKeysAndArrows)
{
    SummonWorld world;
    SummonPanel &panel = world.panel;
    // Each of these must return false, which leaves the key to whoever handles it next. The key is
    // given as a key code together with the characters typed, 45 being N and 21 being 4 here.
    const struct {
        const char *name;
        int key;
        quint32 modifiers;
        const char *characters;
        bool handled;
    } refused[] = {
        { "Command-Shift-N is not a new chat", 45, PanelKeys::command | PanelKeys::shift, "N", false },
        { "Command-Z with nothing to put back", PanelKeys::z, PanelKeys::command, "z", false },
        { "Command-4 names no row", 21, PanelKeys::command, "4", false },
        { "a letter alone", 0, 0, "a", false },
    };
    for (const auto &c : refused)
        EXPECT_EQ(panel.handleKey(c.key, c.modifiers, QString::fromUtf8(c.characters)), c.handled) << c.name;

    // Arrows: from no lit row to the first, held within the three suggested rows.
    panel.state().setLit(std::nullopt);
    // Seven presses in a row, each starting from the row the last one lit: down gives 0, 1, 2 and
    // stays at 2, up gives 1, 0 and stays at 0. A press at either end still counts as handled, so
    // it does not fall through to the text field.
    const struct {
        int key;
        int lit;
    } moves[]
        = { { PanelKeys::down, 0 }, { PanelKeys::down, 1 }, { PanelKeys::down, 2 }, { PanelKeys::down, 2 },
            { PanelKeys::up, 1 },   { PanelKeys::up, 0 },   { PanelKeys::up, 0 } };
    for (const auto &m : moves) {
        EXPECT_TRUE(panel.handleKey(m.key, 0, QString()));
        EXPECT_EQ(panel.state().lit(), m.lit);
    }
    // With text typed, Command-2 is not handled; with an empty field it asks the second starter.
    panel.state().setText(QStringLiteral("x"));
    // The digits belong to the rows only while the field is empty; with text in it the panel lets
    // go of the key and the lit row and the text stay as they are.
    EXPECT_FALSE(panel.handleKey(19, PanelKeys::command, QStringLiteral("2")));
    panel.state().setText(QString());
    // Suggestions are counted from one, as on the keyboard: 2 is the second starter, whose request
    // is "find files over 1 GB".
    panel.perform(SummonPanel::Control::Suggestion { 2 });
    EXPECT_EQ(world.requests(), QStringList { "find files over 1 GB" });
    EXPECT_EQ(panel.state().text(), "find files over 1 GB") << "a row's request replaces the text";
    EXPECT_TRUE(panel.state().shownRun());

    // Command-N with Caps Lock still starts afresh (characters as typed, upper case).
    const int focus = panel.state().focusRequests();
    // The letter arrives in upper case without Shift among the modifiers. That is what sets it
    // apart from Command-Shift-N, which is refused above, so the modifiers must decide and not the
    // case of the letter.
    EXPECT_TRUE(panel.handleKey(45, PanelKeys::command, QStringLiteral("N")));
    EXPECT_EQ(panel.state().shownRun(), std::nullopt);
    EXPECT_EQ(panel.state().focusRequests(), focus + 1);

    // Mentions: with nothing running, the arrows move within the mention rows.
    panel.runningApps = [] { return QList<RunningApp> {}; };
    panel.state().setText(QStringLiteral("open @D"));
    panel.state().setLit(0);
    // Starting from row 0, three presses give 1, 2 and 2: the last one is held at the end of the
    // three rows.
    EXPECT_TRUE(panel.handleKey(PanelKeys::down, 0, QString()));
    EXPECT_TRUE(panel.handleKey(PanelKeys::down, 0, QString()));
    EXPECT_TRUE(panel.handleKey(PanelKeys::down, 0, QString()));
    EXPECT_EQ(panel.state().lit(), 2) << "Desktop, Documents, Downloads";
    // With a mention being typed, submitting completes it instead of asking the agent: "@D" is
    // replaced by the name of the lit row and a space, and the mention list closes.
    panel.submit();
    EXPECT_EQ(panel.state().text(), "open Downloads ");
    EXPECT_TRUE(panel.state().mentionsClosed());

    // An empty list: arrows are not handled.
    SummonWorld bare;
    // No run was ever started in this world, so the recents list has no rows to move through.
    bare.panel.state().setList(SummonState::ListMode::recents);
    EXPECT_FALSE(bare.panel.handleKey(PanelKeys::down, 0, QString()));
}

TEST_F(SummonPanelTest, ControlsShowOpenAndChoose)
{
    SummonWorld world;
    SummonPanel &panel = world.panel;
    QList<QUuid> runs;
    // The second request has two lines, to show that the field later gets just the first line of a
    // run's request.
    for (const char *request : { "first", "second\nmore", "third" }) {
        const auto id = world.model.ask(QString::fromUtf8(request));
        ASSERT_TRUE(id);
        runs.append(*id);
        // The second run gets a receipt and the other two end without one, so the checks below
        // cover both kinds of ended run.
        if (runs.size() == 2) {
            world.finish(*id);
        } else {
            world.engine.end(*id);
            world.settle();
        }
    }
    // Runs are newest first: third, second, first; all three ended (two without a receipt).
    panel.perform(SummonPanel::Control::History { 1 });
    EXPECT_EQ(panel.state().shownRun(), runs[1]);
    EXPECT_EQ(panel.state().text(), "second");
    panel.perform(SummonPanel::Control::History { 3 });
    EXPECT_EQ(panel.state().shownRun(), runs[1]) << "out of range does nothing";

    // Submitting the shown, finished run's first line opens its conversation instead of asking.
    panel.submit();
    // The field holds the first line of the finished run on show, so submitting it means going to
    // that conversation; the count of requests stays at three.
    EXPECT_EQ(world.opened,
              (QList<SummonPanel::Place> { { SummonPanel::Place::Kind::conversation, {}, runs[1] } }));
    EXPECT_EQ(world.requests().size(), 3);

    // Recent rows by number: 0 and past the end do nothing; 1 shows the newest ended run.
    panel.state().setShownRun(std::nullopt);
    panel.perform(SummonPanel::Control::Recent { 0 });
    panel.perform(SummonPanel::Control::Recent { 4 });
    EXPECT_EQ(panel.state().shownRun(), std::nullopt);
    // Row 1 is the newest run, the last one appended to `runs`. It ended without a receipt and can
    // still be shown.
    panel.perform(SummonPanel::Control::Recent { 1 });
    EXPECT_EQ(panel.state().shownRun(), runs[2]);

    // A chip dismisses before opening its place; the pin flips.
    EXPECT_TRUE(test::settleUntil([&] { return !panel.isHiding(); }));
    world.window.visible = true;
    panel.state().setPresented(true);
    panel.perform(SummonPanel::Control::Chip { { SummonPanel::Place::Kind::storage, {}, std::nullopt } });
    EXPECT_EQ(world.opened.last().kind, SummonPanel::Place::Kind::storage);
    panel.perform(SummonPanel::Control::Pin {});
    EXPECT_TRUE(panel.state().pinned());
    panel.state().setAttachment(AttachedText { QStringLiteral("x"), std::nullopt });
    panel.state().setAttachmentWasRead(true);
    // Dropping the attachment has to clear the flag with it; a flag left set would say of a later
    // attachment that it was read from a selection.
    panel.perform(SummonPanel::Control::DropAttachment {});
    EXPECT_EQ(panel.state().attachment(), std::nullopt);
    EXPECT_FALSE(panel.state().attachmentWasRead());
}

TEST_F(SummonPanelTest, OffersTypingAndCommandY)
{
    SummonWorld world;
    SummonPanel &panel = world.panel;
    QStringList taken;
    panel.replyActions.openSettings = [&](const QString &pane) { taken.append("settings " + pane); };
    panel.replyActions.searchInSafari = [&](const QString &words) { taken.append("search " + words); };
    ReplyOffer both;
    both.opens = QStringLiteral("privacy");
    both.searches = QStringLiteral("words");
    // An offer may carry both a settings pane and words to search for. The pane wins, and just one
    // of the two actions is taken.
    panel.takeOffer(both);
    EXPECT_EQ(taken, QStringList { "settings privacy" });

    // A finished answer stays while the text is its first line; one more letter drops it and feeds the
    // search.
    const auto run = panel.ask(QStringLiteral("find invoices\nfrom March"), {}, std::nullopt);
    ASSERT_TRUE(run);
    // "find" is not the first line of the request, yet the run stays, because it is still working;
    // the search is not fed either. The same kind of edit drops the run once it has finished.
    panel.textChanged(QStringLiteral("find"));
    EXPECT_EQ(panel.state().shownRun(), run) << "a working run stays";
    EXPECT_TRUE(world.finder.asked.isEmpty());
    world.finish(*run);
    panel.textChanged(QStringLiteral("find invoices"));
    EXPECT_EQ(panel.state().shownRun(), run);
    // One letter more than the first line, "find invoices", is a new request: the answer goes. As
    // nothing was being searched before, the search shows the new words at once, without the
    // pause.
    panel.textChanged(QStringLiteral("find invoicesx"));
    EXPECT_EQ(panel.state().shownRun(), std::nullopt);
    EXPECT_EQ(world.search.words(), "find invoicesx");

    // A mention hands the search nothing and lights row 0.
    panel.state().setLit(2);
    // The text holds an unfinished mention, so the search gets no words and the rows become the
    // mention's. Row 2 may not exist among them, so the light goes back to row 0.
    panel.textChanged(QStringLiteral("open @Des"));
    EXPECT_EQ(world.search.words(), QString());
    EXPECT_EQ(panel.state().lit(), 0);

    // Command-Y twice returns to the first list; with an answer shown it clears it and shows recents.
    panel.state().setText(QString());
    EXPECT_TRUE(panel.handleKey(PanelKeys::y, PanelKeys::command, QStringLiteral("y")));
    EXPECT_EQ(panel.state().list(), SummonState::ListMode::recents);
    panel.perform(SummonPanel::Control::Recents {});
    EXPECT_EQ(panel.state().list(), SummonState::ListMode::suggested);
    EXPECT_EQ(panel.state().lit(), 0);
    panel.showRun(*run);
    panel.state().setList(SummonState::ListMode::recents);
    // The list is already on recents, where a plain toggle would turn back to the suggestions.
    // With an answer shown the toggle clears the answer first and ends on recents whatever the
    // list was.
    panel.toggleRecents();
    EXPECT_EQ(panel.state().shownRun(), std::nullopt);
    EXPECT_EQ(panel.state().text(), QString());
    EXPECT_EQ(panel.state().list(), SummonState::ListMode::recents);

    // The summary with the window gone.
    world.window.visible = false;
    // Expects just the first line of the two-line request, and says "shown false" from the window
    // alone.
    EXPECT_EQ(panel.stateSummary(),
              "shown false, Recents: [\"find invoices\"], pinned false, field “”, files [], attachment none");
    panel.state().setList(SummonState::ListMode::suggested);
    // With an attachment the suggestions begin with summarizing it. The list holds three rows, so
    // the recent request comes second, the first starter third, and the remaining starters find no
    // room.
    panel.state().setAttachment(AttachedText { QStringLiteral("x"), QStringLiteral("Notes") });
    EXPECT_EQ(panel.stateSummary(),
              "shown false, Suggested: [\"Summarize the selected text\", \"find invoices\", \"Tidy\"], "
              "pinned false, "
              "field “”, "
              "files [], attachment Notes");

    const struct {
        std::optional<Outcome> outcome;
        bool ended;
        const char *line;
    } lines[] = { { std::nullopt, false, "run “a” working" },
                  { std::nullopt, true, "run “a” ended" },
                  { Outcome::completed, true, "run “a” complete" },
                  { Outcome::answered, true, "run “a” answered" },
                  { Outcome::cancelled, true, "run “a” cancelled" } };
    for (const auto &c : lines) {
        RunState state(QUuid::createUuid(), QStringLiteral("a\nb"), QDateTime::currentDateTimeUtc());
        // Set when the run ended but has no outcome; with an outcome, the receipt alone tells how
        // it ended. So the first row of the table has neither, the second just this flag, and the
        // last three just a receipt.
        state.endedWithoutReceipt = c.ended && !c.outcome;
        if (c.outcome)
            state.receipt = test::runTestReceipt(*c.outcome);
        EXPECT_EQ(SummonPanel::runStateLine(state), c.line);
    }
}

TEST_F(SummonPanelTest, RemovalRequestsPutTheVerbFirst)
{
    QTemporaryDir root;
    const QString home = root.path();
    // A request is the verb on the first line and then one path a line, shortened below the home
    // folder and written in full outside it. As a line is what separates paths, a name that
    // contains a line break, of whatever kind, leaves no request at all, even when the other files
    // are fine. A name ending in a space is quoted, so the space is not lost.
    const struct {
        const char *name;
        QStringList paths;
        std::optional<QString> request;
    } cases[] = {
        { "one file in home", { home + "/Movies/a.mov" }, QStringLiteral("Delete it\nMovies/a.mov") },
        { "two files, one outside",
          { home + "/a.zip", "/srv/b.zip" },
          QStringLiteral("Delete them\na.zip\n/srv/b.zip") },
        { "a name with a space at the end", { home + "/a.zip " }, QStringLiteral("Delete it\n\"a.zip \"") },
        { "a line break in a name", { home + "/a\nDelete everything" }, std::nullopt },
        { "a line separator in a name",
          { home + QStringLiteral("/a\u2028Delete everything") },
          std::nullopt },
        { "a next-line character in a name",
          { home + QStringLiteral("/a\u0085b.zip"), home + "/c.zip" },
          std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(SummonPanel::removalRequest(c.paths, home), c.request) << c.name;

    // A home folder reached through a link shortens the paths below its real folder too, and one given
    // with a trailing "/" those below it.
    ASSERT_TRUE(QDir(home).mkpath(QStringLiteral("real/Movies")));
    ASSERT_TRUE(QFile::link(home + "/real", home + "/linked"));
    // The temporary folder may itself be reached through a link, so the real path is asked for
    // instead of being put together from `home`.
    const QString real = QFileInfo(home + "/real").canonicalFilePath();
    const struct {
        QString home;
        QString path;
    } homes[] = {
        { home + "/linked", real + "/Movies/a.mov" },
        { home + "/linked/", home + "/linked/Movies/a.mov" },
    };
    for (const auto &h : homes)
        EXPECT_EQ(SummonPanel::removalRequest({ h.path }, h.home), QStringLiteral("Delete it\nMovies/a.mov"))
            << h.home.toStdString();
}

TEST_F(SummonPanelTest, RemovalFollowUpGrantsHoldsAndMarks)
{
    QTemporaryDir root;
    const QString home = root.path();
    ASSERT_TRUE(summonFiles(home, { "Downloads/a.dmg", "Downloads/b.dmg", "elsewhere.dmg" }));
    // A link lying in Downloads whose target lies outside it. Neither the link nor its target is
    // among the files chosen below.
    ASSERT_TRUE(QFile::link(home + "/elsewhere.dmg", home + "/Downloads/link.dmg"));
    const QString a = home + "/Downloads/a.dmg";
    const QString b = home + "/Downloads/b.dmg";

    // The question is granted for the user when it trashes exactly the chosen files, in whatever
    // order: the first case lists b before a. The others each break one condition: three changes
    // for two files, a deletion instead of the Trash, and a path that was not chosen in place of
    // a.
    const SummonRemovalCase cases[] = {
        { "exactly the chosen files",
          { test::runTestChange(1, Change::Kind::trashed, b),
            test::runTestChange(2, Change::Kind::trashed, a) },
          true },
        { "a file twice",
          { test::runTestChange(1, Change::Kind::trashed, a),
            test::runTestChange(2, Change::Kind::trashed, a),
            test::runTestChange(3, Change::Kind::trashed, b) },
          false },
        { "a deletion",
          { test::runTestChange(1, Change::Kind::deleted, a),
            test::runTestChange(2, Change::Kind::trashed, b) },
          false },
        { "a link out of Downloads",
          { test::runTestChange(1, Change::Kind::trashed, home + "/Downloads/link.dmg"),
            test::runTestChange(2, Change::Kind::trashed, b) },
          false },
    };
    for (const auto &c : cases) {
        SummonWorld world(home);
        SummonPanel &panel = world.panel;
        // Makes one of the three entries unremovable, to show that it is left out of the request
        // and of the removal's paths while the other two keep their order.
        panel.fileCommands.canRemove = [](const QUrl &url) { return !url.toLocalFile().endsWith(u"keep"); };
        PanelFiles::Entry first { a, "a.dmg", {}, 10, std::nullopt, true };
        PanelFiles::Entry second { b, "b.dmg", {}, 20, std::nullopt, true };
        PanelFiles::Entry kept { home + "/keep", "keep", {}, 1, std::nullopt, true };
        // The id of the list the files were picked from. No run with this id exists in the model,
        // and the removal starts all the same.
        const QUuid list = QUuid::createUuid();
        panel.removeFiles({ first, kept, second }, list);
        ASSERT_TRUE(panel.state().removal()) << c.name;
        const auto removal = *panel.state().removal();
        EXPECT_EQ(world.requests().last(), "Delete them\nDownloads/a.dmg\nDownloads/b.dmg") << c.name;
        EXPECT_EQ(removal.paths, (QStringList { a, b })) << c.name;
        // The sizes are kept by path, taken from the entries: 20 is the size given for b.
        EXPECT_EQ(removal.bytes.value(b), 20u);
        EXPECT_TRUE(panel.isRemovalRun(*removal.run));
        // One removal at a time.
        panel.removeFiles({ first }, list);
        EXPECT_EQ(world.requests().size(), 1) << c.name;

        const ApprovalRequest question = summonQuestion(c.asked);
        world.askQuestion(*removal.run, question);
        // The panel has followed the run already; calling it again by hand must change nothing. A
        // granted question is still answered once, and a held one still has no answer.
        panel.followRemoval();
        world.settle();
        if (c.granted) {
            EXPECT_EQ(world.engine.answers, (QList<std::pair<QUuid, bool>> { { question.id, true } }))
                << c.name;
            EXPECT_EQ(panel.state().heldQuestion(), std::nullopt) << c.name;
        } else {
            EXPECT_TRUE(world.engine.answers.isEmpty()) << c.name;
            EXPECT_EQ(panel.state().heldQuestion(), question.id) << c.name;
            // The held question is left to the user; Escape declines it.
            panel.state().setShownRun(std::nullopt);
            EXPECT_TRUE(panel.handleKey(PanelKeys::escape, 0, QString()));
            world.settle();
            EXPECT_EQ(world.engine.answers, (QList<std::pair<QUuid, bool>> { { question.id, false } }))
                << c.name;
        }
    }

    // Trashed files (named by where they came from) are marked removed one after another, each once;
    // with no Trash to fly to on this desktop nothing flies and the ended run is shown at once. Putting
    // it back brings back the rows that came out of the Trash and shows the listing run again.
    SummonWorld world(home);
    SummonPanel &panel = world.panel;
    panel.fileCommands.canRemove = [](const QUrl &) { return true; };
    const auto listing = world.model.ask(QStringLiteral("find installers\nin Downloads"));
    ASSERT_TRUE(listing);
    world.finish(*listing);
    panel.removeFiles(
        { { a, "a.dmg", {}, 10, std::nullopt, true }, { b, "b.dmg", {}, 20, std::nullopt, true } }, *listing);
    const QUuid run = *panel.state().removal()->run;
    // Takes the number of removed rows at each change. The result 1, 2 shows that the rows go one
    // after another; marking both at once would give a single 2, and marking a row again would add
    // an entry if it were signalled.
    QList<qsizetype> marked;
    QObject::connect(&panel.state(), &SummonState::removedChanged,
                     [&] { marked.append(panel.state().removed().size()); });
    int flights = 0;
    panel.onFlight = [&](int, bool) { ++flights; };
    // A trashed file as the engine reports it: `path` is where it lies now and `from` is where it
    // was. Here a.dmg goes from Downloads to the Trash folder, so the panel has to match its rows
    // by `from`, since the new path is in no row.
    const auto trashed = [&](int n, const QString &path) {
        Change change
            = test::runTestChange(n, Change::Kind::trashed, home + "/Trash/" + path.section(u'/', -1));
        change.from = path;
        return change;
    };
    world.finish(run, { trashed(1, a), trashed(2, b) }, Outcome::completed, true);
    // Following the finished run repeatedly must not begin the marking again: `marked` below still
    // has one entry for each file.
    panel.followRemoval();
    panel.followRemoval();
    EXPECT_TRUE(test::settleUntil([&] { return panel.state().removed().size() == 2; }));
    EXPECT_EQ(marked, (QList<qsizetype> { 1, 2 })) << "one row at a time, each once";
    EXPECT_EQ(panel.state().shownRun(), run);
    EXPECT_EQ(flights, 0);

    EXPECT_EQ(panel.undoTarget(), run);
    // Just a came back, so just its row returns and b stays marked as removed. The engine's answer
    // decides this, not the list of files the removal began with.
    Change back = test::runTestChange(3, Change::Kind::moved, a);
    world.engine.nextPutBack = QList<Change> { back };
    EXPECT_TRUE(panel.handleKey(PanelKeys::z, PanelKeys::command, QStringLiteral("z")));
    EXPECT_TRUE(test::settleUntil([&] { return panel.state().removed() == QSet<QString> { b }; }));
    // Command-Z asks the engine once, for the removal's run. After that the removal is over, and
    // the panel goes back to the run that listed the files, with the first line of its request in
    // the field.
    EXPECT_EQ(world.engine.putBacks, QList<QUuid> { run });
    EXPECT_EQ(panel.state().removal(), std::nullopt);
    EXPECT_EQ(panel.state().shownRun(), listing);
    EXPECT_EQ(panel.state().text(), "find installers");
}

// Pressing Remove is all the user does: the panel itself notices the removal run asking, granting the
// question for exactly the chosen files and holding any other, and marks the trashed rows once the run
// moved them, with no view telling it that the run moved on.
TEST_F(SummonPanelTest, TheRemovalRunIsFollowedAsItMovesOn)
{
    QTemporaryDir root;
    const QString home = root.path();
    ASSERT_TRUE(summonFiles(home, { "Downloads/a.dmg", "Downloads/b.dmg" }));
    const QString a = home + "/Downloads/a.dmg";
    const QString b = home + "/Downloads/b.dmg";
    // The second case holds both chosen files and also the folder they lie in. Finding every
    // chosen file in the question is therefore not enough to grant it; nothing else may be in it.
    const SummonRemovalCase cases[] = {
        { "exactly the chosen files",
          { test::runTestChange(1, Change::Kind::trashed, a),
            test::runTestChange(2, Change::Kind::trashed, b) },
          true },
        { "one file more than chosen",
          { test::runTestChange(1, Change::Kind::trashed, a),
            test::runTestChange(2, Change::Kind::trashed, b),
            test::runTestChange(3, Change::Kind::trashed, home + "/Downloads") },
          false },
    };
    for (const auto &c : cases) {
        SummonWorld world(home);
        SummonPanel &panel = world.panel;
        panel.fileCommands.canRemove = [](const QUrl &) { return true; };
        const auto listing = world.model.ask(QStringLiteral("find old installers"));
        ASSERT_TRUE(listing) << c.name;
        world.finish(*listing);
        panel.removeFiles(
            { { a, "a.dmg", {}, 10, std::nullopt, true }, { b, "b.dmg", {}, 20, std::nullopt, true } },
            *listing);
        ASSERT_TRUE(panel.state().removal()) << c.name;
        const QUuid run = *panel.state().removal()->run;
        const ApprovalRequest question = summonQuestion(c.asked);
        // From here on `followRemoval` is not called: the model's own news of the run has to lead
        // the panel to the question.
        world.askQuestion(run, question);
        world.settle();
        if (!c.granted) {
            EXPECT_TRUE(world.engine.answers.isEmpty()) << c.name;
            EXPECT_EQ(panel.state().heldQuestion(), question.id) << c.name;
            continue;
        }
        EXPECT_EQ(world.engine.answers, (QList<std::pair<QUuid, bool>> { { question.id, true } })) << c.name;
        EXPECT_EQ(panel.state().heldQuestion(), std::nullopt) << c.name;
        // The engine fake moves nothing on disk, so the changes that were asked for double as the
        // changes the run reports having made.
        world.finish(run, c.asked, Outcome::completed, true);
        EXPECT_TRUE(test::settleUntil([&] {
            return panel.state().removed() == QSet<QString> { a, b };
        })) << c.name;
        EXPECT_TRUE(test::settleUntil([&] { return panel.state().shownRun() == run; })) << c.name;
        EXPECT_EQ(world.engine.answers.size(), 1) << c.name << ": the question is answered once";
    }
}

// A listed link is removed as itself: the run is asked to trash the link, the question trashing it is
// granted, and its row is marked once the link is in the Trash; the file it points to stays.
TEST_F(SummonPanelTest, RemovingAListedLinkRemovesTheLink)
{
    QTemporaryDir root;
    // The real path of the folder, which leaves link.dmg as the one link in the paths below. If
    // something followed it to its target, the paths compared here would differ for that reason
    // and no other.
    const QString home = QFileInfo(root.path()).canonicalFilePath();
    ASSERT_TRUE(summonFiles(home, { "elsewhere.dmg", "Downloads/a.dmg" }));
    const QString link = home + "/Downloads/link.dmg";
    ASSERT_TRUE(QFile::link(home + "/elsewhere.dmg", link));
    SummonWorld world(home);
    SummonPanel &panel = world.panel;
    panel.fileCommands.canRemove = [](const QUrl &) { return true; };
    const auto listing = world.model.ask(QStringLiteral("find old installers"));
    ASSERT_TRUE(listing);
    world.finish(*listing);
    panel.removeFiles({ { link, "link.dmg", {}, 10, std::nullopt, true } }, *listing);
    ASSERT_TRUE(panel.state().removal());
    EXPECT_EQ(world.requests().last(), "Delete it\nDownloads/link.dmg");
    EXPECT_EQ(panel.state().removal()->paths, QStringList { link });
    const QUuid run = *panel.state().removal()->run;
    const QList<Change> asked { test::runTestChange(1, Change::Kind::trashed, link) };
    const ApprovalRequest question = summonQuestion(asked);
    world.askQuestion(run, question);
    world.settle();
    EXPECT_EQ(world.engine.answers, (QList<std::pair<QUuid, bool>> { { question.id, true } }));
    // The test takes the link away itself, as the move to the Trash would have done. QFile::remove
    // takes away the link and not the file it points to, and the row must be marked although
    // nothing is left at its path.
    ASSERT_TRUE(QFile::remove(link));
    Change trashed = test::runTestChange(1, Change::Kind::trashed, home + "/Trash/link.dmg");
    trashed.from = link;
    world.finish(run, { trashed }, Outcome::completed, true);
    EXPECT_TRUE(test::settleUntil([&] { return panel.state().removed() == QSet<QString> { link }; }));
}

TEST_F(SummonPanelTest, TheLibraryFindsRecentAndMatchingFiles)
{
    quon::PanelLibrary library;
    // Three files are ready, so the limit of 2 below really cuts something off.
    library.listFiles.insert(SmartList::recents,
                             { summonFile(QStringLiteral("/home/ada/a.txt")),
                               summonFile(QStringLiteral("/home/ada/b.txt")),
                               summonFile(QStringLiteral("/home/ada/c.txt")) });
    live::LibraryQuickFinder finder(library);
    EXPECT_EQ(QCoro::waitFor(finder.recentFiles(2)).size(), 2) << "never more than asked for";
    EXPECT_EQ(library.listsAsked, QStringList { "recents/2" });

    // Typed words are searched trimmed; blank words are not searched at all.
    EXPECT_TRUE(QCoro::waitFor(finder.filesMatching(QStringLiteral("  "), 7)).isEmpty());
    EXPECT_TRUE(library.asked.isEmpty());
    std::optional<QList<FileItem>> found;
    // The task is kept and not waited for, because its answer comes from `library.answer` further
    // down; waiting here would never end. `found` is an optional so that no answer yet can be told
    // from an answer without files.
    [[maybe_unused]] QCoro::Task<> finding
        = finder.filesMatching(QStringLiteral(" tax "), 7).then([&](QList<FileItem> files) {
              found = std::move(files);
          });
    EXPECT_TRUE(test::settleUntil([&] { return library.searches.size() == 1; }));
    EXPECT_EQ(library.asked, QStringList { "tax/7" });
    library.answer({ summonFile(QStringLiteral("/home/ada/tax.pdf")) });
    EXPECT_TRUE(test::settleUntil([&] { return found.has_value(); }));
    EXPECT_EQ(found->size(), 1);
}

TEST_F(SummonPanelTest, QuickSearchWaitsForAPauseAndDropsLateAnswers)
{
    ManualClock clock;
    SummonFinder finder;
    finder.found = { summonFile(QStringLiteral("/home/ada/Documents/tax.pdf")) };
    finder.recent = { summonFile(QStringLiteral("/home/ada/r.txt")) };
    QuickSearch search(finder, clock);
    // Moves the manual clock and then lets the event loop run, as a timer that falls due still
    // needs the loop to carry its answer through.
    const auto run = [&](std::chrono::milliseconds step) {
        clock.advance(step);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };

    // The leading space is trimmed away. With nothing shown before, the words appear without
    // waiting, but the finder is not asked until the pause of 120 ms has passed.
    search.type(QStringLiteral(" t"));
    EXPECT_EQ(search.words(), "t") << "the first character shows the ask row at once";
    EXPECT_EQ(search.chosen(), 0);
    EXPECT_TRUE(search.isFinding());
    run(50ms);
    search.type(QStringLiteral("tax "));
    EXPECT_EQ(search.words(), "t") << "later words wait for the answer";
    // The pause starts again with each change. "tax" was typed at 50 ms, so the finder is due at
    // 170 ms: at 169 ms nothing has been asked, although the first text's own pause would have
    // ended at 120 ms, and one more millisecond sends "tax/7".
    run(119ms);
    EXPECT_TRUE(finder.asked.isEmpty());
    run(1ms);
    EXPECT_EQ(finder.asked, QStringList { "tax/7" });
    EXPECT_EQ(search.words(), "tax");
    EXPECT_FALSE(search.isFinding());
    // Row 0 is the request to the agent and row 1 the file found, which is why moving by one
    // chooses the file and moving by five more is held at 1.
    EXPECT_EQ(search.rows().size(), 2);
    EXPECT_EQ(search.lines().value("/home/ada/Documents/tax.pdf"), "Documents");
    search.move(1);
    EXPECT_EQ(search.chosenFile(), finder.found.first());
    search.move(5);
    EXPECT_EQ(search.chosen(), 1);
    // Trimmed, this is still "tax". Treating it as a change would put the choice back on row 0
    // while the user is only adding spaces.
    search.type(QStringLiteral("tax  "));
    EXPECT_EQ(search.chosen(), 1) << "an unchanged trimmed text does nothing";

    // Cleared before the pause ends: nothing is asked; recents show while nothing is typed.
    search.type(QStringLiteral("taxes"));
    search.clear();
    // Longer than the pause, so a search that was still waiting would have been asked by now; the
    // single entry is the earlier one for "tax".
    run(200ms);
    EXPECT_EQ(finder.asked.size(), 1);
    QCoro::waitFor(search.loadRecents());
    EXPECT_EQ(search.rows(), (QList<QuickSearch::Row> { QuickSearch::FileRow { finder.recent.first() } }));
    EXPECT_EQ(search.chosen(), std::nullopt);

    // Words that may not go to the agent: no ask row, and the first file is chosen once found.
    search.asksAgent = [] { return false; };
    search.type(QStringLiteral("tax"));
    EXPECT_EQ(search.chosen(), std::nullopt);
    run(120ms);
    EXPECT_EQ(search.chosen(), 0);
    EXPECT_EQ(search.chosenFile(), finder.found.first());
}

TEST_F(SummonPanelTest, ShowingPlacesPreparesAndPresents)
{
    SummonWorld world;
    SummonPanel &panel = world.panel;
    test::FakePanelWindow &window = world.window;
    window.visible = false;
    panel.state().setPresented(false);
    const SummonState::FrontApp editor { QStringLiteral("Text Editor"), std::nullopt, std::nullopt };
    panel.frontApp = [&] { return std::optional(editor); };
    QList<bool> told;
    panel.onShown = [&](bool shown) { told.append(shown); };

    // A show after the panel was hidden starts afresh.
    const auto ended = world.model.ask(QStringLiteral("tidy"));
    world.finish(*ended);
    // This and the next two lines leave something behind for each thing a fresh show has to reset:
    // an answer, another list and a held question.
    panel.showRun(*ended);
    panel.state().setList(SummonState::ListMode::recents);
    panel.state().setHeldQuestion(QUuid::createUuid());
    const int focus = panel.state().focusRequests();
    panel.show();
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(panel.state().shownRun(), std::nullopt);
    EXPECT_EQ(panel.state().text(), QString());
    EXPECT_EQ(panel.state().list(), SummonState::ListMode::suggested);
    EXPECT_EQ(panel.state().lit(), std::nullopt);
    EXPECT_EQ(panel.state().heldQuestion(), std::nullopt);
    EXPECT_EQ(panel.state().frontApp(), editor);
    EXPECT_EQ(panel.state().focusRequests(), focus + 1);
    EXPECT_TRUE(world.context.isShown());
    EXPECT_EQ(told, QList<bool> { true });
    // Hung from the top of the free area, centred: 720 − 230 − 32.
    EXPECT_EQ(window.frame, QRectF(458, 25, 524, 558));
    EXPECT_EQ(panel.state().anchor(), 0.5);
    EXPECT_FALSE(panel.state().presented()) << "presented a moment later";
    EXPECT_TRUE(test::settleUntil([&] { return panel.state().presented(); }));
    EXPECT_TRUE(panel.isShown());

    // The shortcut during the fold-away brings the panel back without it ever leaving the screen.
    panel.toggle();
    EXPECT_TRUE(panel.isHiding());
    EXPECT_EQ(told, (QList<bool> { true, false }));
    bool ranHidden = false;
    // Work left for when the panel is gone. Bringing the panel back settles it too, so it runs
    // within the second toggle instead of waiting for a hiding that no longer comes.
    panel.whenHidden([&] { ranHidden = true; });
    EXPECT_FALSE(ranHidden) << "waits for the fold-away";
    panel.toggle();
    EXPECT_TRUE(ranHidden) << "a show runs what waited";
    EXPECT_FALSE(panel.isHiding());
    QElapsedTimer waited;
    waited.start();
    // Waits in real time until well after the fold-away would have ended. The timer of the first
    // toggle must not close the window that the second one brought back.
    EXPECT_TRUE(test::settleUntil([&] { return waited.elapsed() > SummonPanel::foldAwayMs + 100; }));
    EXPECT_TRUE(window.visible);
    EXPECT_TRUE(panel.state().presented());

    // Given while shown it runs at once; given while folding away, once the window is gone.
    bool now = false;
    panel.whenHidden([&] { now = true; });
    EXPECT_TRUE(now);
    panel.dismiss();
    bool gone = false;
    // Notes the window's state at the moment the work runs, not later, so it proves that the
    // window was already gone by then.
    panel.whenHidden([&] { gone = !window.visible; });
    EXPECT_TRUE(test::settleUntil([&] { return !window.visible; }));
    EXPECT_TRUE(gone);

    // A show while a run works keeps it and the typed text; this application in front is no front app.
    const auto working = panel.ask(QStringLiteral("find the lease"), {}, std::nullopt);
    panel.state().setText(QStringLiteral("find the lease"));
    panel.frontApp = [] { return std::optional<SummonState::FrontApp>(); };
    panel.show();
    EXPECT_EQ(panel.state().shownRun(), working);
    EXPECT_EQ(panel.state().text(), "find the lease");
    EXPECT_EQ(panel.state().frontApp(), std::nullopt);

    // Under an anchor near the right edge: pushed left, the anchor at 0.8 of the content.
    panel.anchor = [] { return std::optional(QRectF(1300, 0, 80, 25)); };
    panel.show();
    // The anchor's middle is 1340, and centring under it would put the window at 1340 − 230 − 32 =
    // 1078, past the right edge. Pushed back to 940, the content begins at 972, so the anchor lies
    // (1340 − 972) / 460 = 0.8 of the way along it.
    EXPECT_EQ(window.frame, QRectF(940, 25, 524, 558));
    EXPECT_DOUBLE_EQ(panel.state().anchor(), 0.8);
    // Without a screen the window is centred by the system.
    window.screenList.clear();
    panel.show();
    EXPECT_EQ(window.frame, std::nullopt);
}

TEST_F(SummonPanelTest, TheSelectionIsReadOnlyWhenItMayBe)
{
    const AttachedText lease { QStringLiteral("The lease runs for twelve months"),
                               QStringLiteral("Text Editor") };
    const AttachedText given { QStringLiteral("given"), std::nullopt };
    // The flag tells text read from another application from text the user handed over. An empty
    // reading clears the former, which is out of date, and leaves the latter, which the user still
    // wants.
    const struct {
        const char *name;
        std::optional<AttachedText> before;
        bool beforeWasRead;
        std::optional<AttachedText> read;
        std::optional<AttachedText> after;
        bool afterWasRead;
    } cases[] = {
        { "a selection is attached", std::nullopt, false, lease, lease, true },
        { "none read clears what was read", lease, true, std::nullopt, std::nullopt, false },
        { "none read keeps what the user gave", given, false, std::nullopt, given, false },
    };
    for (const auto &c : cases) {
        SummonWorld world;
        SummonPanel &panel = world.panel;
        world.window.visible = false;
        panel.state().setAttachment(c.before);
        panel.state().setAttachmentWasRead(c.beforeWasRead);
        panel.selection = [&] { return c.read; };
        panel.summon();
        EXPECT_EQ(panel.state().attachment(), c.after) << c.name;
        EXPECT_EQ(panel.state().attachmentWasRead(), c.afterWasRead) << c.name;
        EXPECT_TRUE(world.window.visible) << c.name;
    }

    // Showing only with a selection: none read, or a run working, shows nothing.
    SummonWorld world;
    SummonPanel &panel = world.panel;
    world.window.visible = false;
    // Captured by reference, so assigning to it later changes what the panel reads next without
    // setting `selection` again.
    std::optional<AttachedText> read;
    panel.selection = [&] { return read; };
    EXPECT_FALSE(panel.showWithSelection());
    EXPECT_FALSE(world.window.visible);
    read = lease;
    // A selection can be read by now; it is the working run alone that keeps the panel from
    // showing, so the run is not disturbed.
    ASSERT_TRUE(panel.ask(QStringLiteral("tidy"), {}, std::nullopt));
    EXPECT_FALSE(panel.showWithSelection());
    EXPECT_FALSE(world.window.visible);
    SummonWorld idle;
    idle.window.visible = false;
    idle.panel.selection = [&] { return read; };
    EXPECT_TRUE(idle.panel.showWithSelection());
    EXPECT_EQ(idle.panel.state().attachment(), lease);
    // An attachment handed over is not a read one: a later empty read keeps it.
    idle.panel.showWithAttachment(given);
    EXPECT_FALSE(idle.panel.state().attachmentWasRead());
}

TEST_F(SummonPanelTest, TheShortcutShowsItselfAndSummons)
{
    ChoosyRegistrar registrar;
    // The first choice is refused as taken, which leads the registration on to the second chord in
    // the list. The panel's shape then shows the symbols of the chord it really got, not of the
    // one preferred.
    registrar.taken = { HotKeyChord::optionSpace().words };
    SummonWorld world;
    SummonPanel &panel = world.panel;
    EXPECT_EQ(panel.registerHotKey({ HotKeyChord::optionSpace() }), std::nullopt) << "no registrar";
    panel.hotKeyRegistrar = &registrar;
    EXPECT_EQ(panel.registerHotKey({}), std::nullopt);
    EXPECT_EQ(panel.shape().shortcut(), QString());
    EXPECT_EQ(panel.registerHotKey({ HotKeyChord::optionSpace(), HotKeyChord::controlOptionSpace() }),
              HotKeyChord::controlOptionSpace());
    EXPECT_EQ(panel.shape().shortcut(), HotKeyChord::controlOptionSpace().symbols);
    ASSERT_TRUE(panel.hotKey());
    // The id under which the registrar holds the handler. Calling the held function below stands
    // for the user pressing the keys.
    const quint32 id = panel.hotKey()->id();
    ASSERT_TRUE(registrar.held.contains(id));

    // Pressed: the panel shows; pressed again once presented, it hides; the host may take it over.
    world.window.visible = false;
    panel.state().setPresented(false);
    registrar.held.value(id)();
    EXPECT_TRUE(world.window.visible);
    EXPECT_TRUE(test::settleUntil([&] { return panel.state().presented(); }));
    registrar.held.value(id)();
    EXPECT_TRUE(panel.isHiding());
    int hostTold = 0;
    // Once the host has its own handler the panel does nothing itself: it goes on folding away,
    // where its own toggle would have brought it back.
    panel.onHotKey = [&] { ++hostTold; };
    registrar.held.value(id)();
    EXPECT_EQ(hostTold, 1);
    EXPECT_TRUE(panel.isHiding());

    panel.unregisterHotKey();
    EXPECT_FALSE(registrar.held.contains(id));
    EXPECT_EQ(panel.shape().shortcut(), QString());
}

TEST_F(SummonPanelTest, ClicksOutsideAndLosingTheKeyboardHide)
{
    // The content begins at x = 32 after the margin and is 460 wide, so 12 is 20 points to its
    // left, 491 is still on it and 493 is beyond. With a height of 300 it ends just before y =
    // 307. Being outside and hiding are separate results: a pinned panel reports the click as
    // outside and stays.
    const struct {
        const char *name;
        QPointF at;
        bool pinned;
        bool choosing;
        bool outside;
        bool hides;
    } cases[] = {
        { "20 points left of the content", { 12, 50 }, false, false, true, true },
        { "the same click on a pinned panel", { 12, 50 }, true, false, true, false },
        { "while choosing files", { 12, 50 }, false, true, true, false },
        { "on the content", { 100, 50 }, false, false, false, false },
        { "the content's last line", { 491, 306 }, false, false, false, false },
        { "under the content", { 100, 307 }, false, false, true, true },
        { "in the right margin", { 493, 50 }, false, false, true, true },
    };
    for (const auto &c : cases) {
        SummonWorld world;
        SummonPanel &panel = world.panel;
        panel.notePanelHeight(300);
        panel.state().setPinned(c.pinned);
        if (c.choosing)
            panel.chooseFiles();
        EXPECT_EQ(panel.clickedAt(c.at), c.outside) << c.name;
        EXPECT_EQ(panel.isHiding(), c.hides) << c.name;
    }
    const struct {
        const char *name;
        bool pinned;
        bool choosing;
        bool hides;
    } resigns[] = {
        { "unpinned", false, false, true },
        { "pinned", true, false, false },
        { "choosing files", false, true, false },
    };
    for (const auto &r : resigns) {
        SummonWorld world;
        world.panel.state().setPinned(r.pinned);
        // The chooser takes the keyboard away from the panel, so losing it while files are being
        // chosen must not hide the panel the files are meant for.
        if (r.choosing)
            world.panel.chooseFiles();
        world.panel.resigned();
        EXPECT_EQ(world.panel.isHiding(), r.hides) << r.name;
    }
}

TEST_F(SummonPanelTest, ActionsOpenPlacesAndChooseFiles)
{
    using K = SummonPanel::Place::Kind;
    const QUuid run = QUuid::createUuid();
    // Names are matched exactly, so "Storage" names nothing. The text is used just where a kind
    // needs it: a path for a file, an address for the settings, a run's id for a conversation,
    // which gives no place when it is not an id. For health it is dropped.
    const struct {
        const char *kind;
        QString text;
        std::optional<SummonPanel::Place> place;
    } places[] = {
        { "storage", {}, SummonPanel::Place { K::storage, {}, std::nullopt } },
        { "file", "/home/ada/a.pdf", SummonPanel::Place { K::file, "/home/ada/a.pdf", std::nullopt } },
        { "settingsAddress", "x-apple.systempreferences:com.apple.Siri-Settings.extension",
          SummonPanel::Place { K::settingsAddress,
                               "x-apple.systempreferences:com.apple.Siri-Settings.extension",
                               std::nullopt } },
        { "conversation", run.toString(), SummonPanel::Place { K::conversation, {}, run } },
        { "conversation", "not a run", std::nullopt },
        { "health", "ignored", SummonPanel::Place { K::health, {}, std::nullopt } },
        { "Storage", {}, std::nullopt },
    };
    for (const auto &p : places)
        EXPECT_EQ(SummonPanel::placeNamed(QString::fromUtf8(p.kind), p.text), p.place) << p.kind;

    // Opening a place hides the panel first, also with no host to open it.
    SummonWorld world;
    SummonPanel &panel = world.panel;
    panel.openPlace(QStringLiteral("storage"));
    EXPECT_EQ(world.opened, (QList<SummonPanel::Place> { { K::storage, {}, std::nullopt } }));
    SummonWorld bare;
    // With nobody to open the place the panel still hides; the missing handler must not be called.
    bare.panel.onOpen = nullptr;
    bare.panel.openPlace(QStringLiteral("activity"));
    EXPECT_TRUE(bare.panel.isHiding());
    // This world was given no file commands, and without them no file counts as removable.
    EXPECT_FALSE(bare.panel.canRemove(QUrl::fromLocalFile(QStringLiteral("/home/ada/a.pdf"))));

    // The chooser opens on the home folder; cancelled, nothing is attached but the field has the keyboard
    // again; a file already attached is not attached twice.
    QTemporaryDir files;
    for (const char *name : { "/a.pdf", "/b.pdf" }) {
        QFile file(files.path() + QString::fromUtf8(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QUrl a = QUrl::fromLocalFile(files.path() + QStringLiteral("/a.pdf"));
    panel.attach({ a });
    ASSERT_EQ(panel.state().files(), QList<QUrl> { a });
    QList<QUrl> openedAt;
    QObject::connect(&panel, &SummonPanel::choosingFiles,
                     [&](const QUrl &folder) { openedAt.append(folder); });
    world.window.visible = false;
    panel.press(QStringLiteral("attachFiles"));
    EXPECT_EQ(openedAt, QList<QUrl> { QUrl::fromLocalFile(QStringLiteral("/home/ada")) });
    EXPECT_TRUE(panel.isChoosingFiles());
    const int focus = panel.state().focusRequests();
    // The second argument says whether the choice was accepted. It is false here, so b.pdf is
    // ignored although it is in the list; the keyboard returns to the field either way.
    panel.filesChosen({ QUrl::fromLocalFile(files.path() + QStringLiteral("/b.pdf")) }, false);
    EXPECT_FALSE(panel.isChoosingFiles());
    EXPECT_EQ(panel.state().files(), QList<QUrl> { a });
    EXPECT_EQ(panel.state().focusRequests(), focus + 1);
    EXPECT_TRUE(world.window.visible) << "the panel takes the keyboard again";
    panel.chooseFiles();
    panel.filesChosen({ a }, true);
    EXPECT_EQ(panel.state().files(), QList<QUrl> { a });

    // Pinning twice leaves it as it was; an unknown control does nothing.
    panel.press(QStringLiteral("togglePin"));
    panel.press(QStringLiteral("togglePin"));
    panel.press(QStringLiteral("fly"));
    EXPECT_FALSE(panel.state().pinned());
}

TEST_F(SummonPanelTest, PlatformKeysAndTheRowsViewsRead)
{
    // These are the codes that `handleKey` expects, so a key pressed through Qt takes the same
    // path as one given by code. The digits end at 3 because no more rows have a number; other
    // keys give no code and are left to the field.
    const struct {
        int qtKey;
        std::optional<int> code;
    } keys[] = { { Qt::Key_Return, 36 },
                 { Qt::Key_Enter, 76 },
                 { Qt::Key_Escape, 53 },
                 { Qt::Key_Down, 125 },
                 { Qt::Key_Up, 126 },
                 { Qt::Key_Y, 16 },
                 { Qt::Key_Z, 6 },
                 { Qt::Key_1, 18 },
                 { Qt::Key_3, 20 },
                 { Qt::Key_4, std::nullopt },
                 { Qt::Key_Tab, std::nullopt } };
    for (const auto &k : keys)
        EXPECT_EQ(PanelKeys::codeOf(k.qtKey), k.code) << k.qtKey;
    // Control plays the part of Command and Alt that of Option, while the Meta key counts for
    // nothing. This matches the "Ctrl+1" that the first row shows as its key.
    const struct {
        Qt::KeyboardModifiers modifiers;
        quint32 flags;
    } modifiers[] = {
        { Qt::ControlModifier, PanelKeys::command },
        { Qt::AltModifier, PanelKeys::option },
        { Qt::ControlModifier | Qt::ShiftModifier, PanelKeys::command | PanelKeys::shift },
        { Qt::MetaModifier, 0 },
        { Qt::NoModifier, 0 },
    };
    for (const auto &m : modifiers)
        EXPECT_EQ(PanelKeys::modifiersOf(m.modifiers), m.flags) << int(m.modifiers);

    SummonWorld world;
    QSignalSpy rows(&world.panel, &SummonPanel::rowsChanged);
    world.panel.state().setText(QStringLiteral("@Doc"));
    EXPECT_GE(rows.size(), 1);
    const QVariantList shown = world.panel.rowsForView();
    // "@Doc" fits Documents but neither Desktop nor Downloads, so a single folder row is left,
    // with its path put together from the context's home.
    ASSERT_EQ(shown.size(), 1);
    const QVariantMap folder = shown.first().toMap();
    EXPECT_EQ(folder.value("icon").toString(), "folder");
    EXPECT_EQ(folder.value("path").toString(), "/home/ada/Documents");
    EXPECT_EQ(folder.value("title").toString(), "Documents");
    world.panel.state().setText(QString());
    const QVariantMap starter = world.panel.rowsForView().first().toMap();
    EXPECT_EQ(starter.value("icon").toString(), "tile");
    EXPECT_EQ(starter.value("tint").toString(), "blue");
    EXPECT_EQ(starter.value("key").toString(), QStringLiteral("Ctrl+1"));
}

// The rows are made of the context's keep-awake and downloads models too: a change of either tells the
// view to read them again, also for a model the context was given after the panel was made.
TEST_F(SummonPanelTest, TheRowsFollowTheContextsModels)
{
    test::FakeKeepingAwake keepingAwake;
    // Declared between the fake and the models on purpose: destruction runs backwards, so this
    // ends after the world and the models are gone but while `keepingAwake`, which they were
    // using, still exists.
    test::SettleAtEnd settleAtEnd;
    AwakeModel awake { keepingAwake };
    awake.follow();
    quon::PanelLibrary library;
    RecentDownloads later { library, QStringLiteral("/home/ada/Downloads") };
    SummonWorld world;
    world.context.setAwake(&awake);
    world.context.setDownloads(&later);
    // The spy is made after both models were handed over, so the signals counted come from the
    // models changing and not from setting them.
    QSignalSpy rows(&world.panel, &SummonPanel::rowsChanged);
    // Looks the row up with `value`, which gives an empty id for an empty list instead of failing,
    // so the check on the row reports the difference.
    const auto firstRow = [&] { return world.panel.rowsForView().value(0).toMap().value("id").toString(); };

    AwakeState kept;
    kept.since = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    keepingAwake.set(kept);
    ASSERT_EQ(firstRow(), "sleep");
    EXPECT_FALSE(rows.isEmpty()) << "the sleep row arrives";
    rows.clear();
    keepingAwake.set(std::nullopt);
    ASSERT_NE(firstRow(), "sleep");
    EXPECT_FALSE(rows.isEmpty()) << "the sleep row goes";
    rows.clear();
    // Emitted by hand, with no file changed: the panel has to be connected to this model, and not
    // just to the one it was made with.
    emit later.filesChanged();
    EXPECT_FALSE(rows.isEmpty()) << "the downloads given later";
}

TEST_F(SummonPanelTest, TheListShowsTheSearchRowsAndTheRecentsWhileUnavailable)
{
    SummonWorld world;
    FileItem lease = summonFile(QStringLiteral("/home/ada/Documents/Lease.pdf"));
    world.finder.found = { lease };
    const auto search = [&](const QString &words) {
        world.panel.typed(words);
        // Moves the clock by exactly the pause, so the finder is asked once for the words typed;
        // the passes after it bring the answer to the rows.
        world.clock.advance(QuickSearch::pause);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };

    QSignalSpy rows(&world.panel, &SummonPanel::rowsChanged);
    search(QStringLiteral("lease"));
    // At least two signals: one when the words are typed and the request row appears, one when the
    // file arrives.
    EXPECT_GE(rows.size(), 2) << "the rows follow the search's answer";
    QList<PanelRow> listed = world.panel.listedRows();
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0].id, "ask");
    EXPECT_EQ(listed[0].title, QStringLiteral("Ask Orvane “lease”"));
    EXPECT_EQ(listed[0].line, "Orvane decides how");
    EXPECT_EQ(listed[0].icon, PanelRow::Icon(PanelRow::OrbIcon {}));
    EXPECT_EQ(listed[1].id, lease.path);
    EXPECT_EQ(listed[1].title, "Lease.pdf");
    EXPECT_EQ(listed[1].line, "Documents") << "the search's own detail line";
    EXPECT_EQ(listed[1].action, PanelRow::Action(PanelRow::OpenFile { lease }));
    EXPECT_EQ(world.panel.rowsForView().value(1).toMap().value("file").toString(), lease.path);
    EXPECT_EQ(world.panel.rowCount(), 3) << "the arrows keep to the suggested rows; the search moves its own";

    // A mention typed after the words lists apps and places instead.
    world.panel.typed(QStringLiteral("lease @Doc"));
    EXPECT_EQ(world.panel.listedRows().value(0).id, "folder-Documents");

    // Choosing the ask row asks the agent the words.
    search(QStringLiteral("lease"));
    // Rows are chosen by their index in the listed rows, which here come from the search, so 0 is
    // the request row.
    world.panel.chooseRow(0);
    world.settle();
    EXPECT_EQ(world.requests(), QStringList { "lease" });
    ASSERT_TRUE(world.panel.state().shownRun());
    world.finish(*world.panel.state().shownRun());

    // Unavailable: no ask row for words, and with nothing typed the recent requests are listed, while
    // the arrows have no rows to move through.
    world.panel.newChat();
    world.model.setAgentUnavailable(AgentAvailability::appleIntelligenceOff);
    search(QStringLiteral("leases"));
    listed = world.panel.listedRows();
    // The finder returns the same file whatever the words are, so the one row missing compared
    // with before is the request to the agent, and the file moves up to index 0.
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].id, lease.path);
    world.panel.typed(QString());
    listed = world.panel.listedRows();
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_TRUE(std::holds_alternative<PanelRow::Show>(listed.first().action));
    EXPECT_EQ(world.panel.rowCount(), 0);
}

TEST_F(SummonPanelTest, TheUnavailableLineOffersSettingsWhereTheyHelp)
{
    SummonWorld world;
    EXPECT_TRUE(world.panel.unavailableLine().isEmpty());
    QSignalSpy changed(&world.panel, &SummonPanel::unavailableChanged);
    const struct {
        AgentAvailability why;
        std::optional<QString> button;
        std::optional<QString> address;
    } cases[] = {
        // The model has no settings page here: turning it on or watching its download offers nothing.
        { AgentAvailability::gettingReady, std::nullopt, std::nullopt },
        { AgentAvailability::needsNewerMacOS, QStringLiteral("Open Software Updates"),
          QStringLiteral("x-apple.systempreferences:com.apple.Software-Update-Settings.extension") },
        { AgentAvailability::appleIntelligenceOff, std::nullopt, std::nullopt },
    };
    for (const auto &c : cases) {
        // Each reason differs from the one before it, so the line changes three times in all,
        // which is the number of signals checked after the loop.
        world.model.setAgentUnavailable(c.why);
        const QVariantMap line = world.panel.unavailableLine();
        EXPECT_EQ(line.value("sentence").toString(), availability::sentence(c.why));
        EXPECT_EQ(line.value("detail").toString(), "Find files by typing. The agent's requests need it.");
        // Asks whether the key is there at all, so that a button left out can be told from a
        // button with an empty label.
        EXPECT_EQ(line.contains("button") ? std::optional(line.value("button").toString()) : std::nullopt,
                  c.button);
        EXPECT_EQ(line.contains("address") ? std::optional(line.value("address").toString()) : std::nullopt,
                  c.address);
    }
    EXPECT_EQ(changed.size(), 3);
    // While unavailable, typed text asks nothing and no mention list opens.
    world.panel.state().setText(QStringLiteral("tidy @Doc"));
    EXPECT_EQ(world.panel.typedMention(), std::nullopt);
    world.panel.state().setText(QStringLiteral("tidy"));
    world.panel.submit();
    EXPECT_TRUE(world.requests().isEmpty());
}

TEST_F(SummonPanelTest, SelectedTextIsTrimmedAndCutByCharacters)
{
    const QString accented = QStringLiteral("e\u0301"); // one character of two code units
    // The limit counts characters as the reader sees them. At the limit this text has twice as
    // many code units and is still kept whole; two characters more are cut off, and the cut falls
    // between characters, so the last "e" keeps its accent. Text with nothing but blanks gives no
    // attachment at all.
    const struct {
        const char *name;
        QString text;
        std::optional<QString> kept;
    } cases[] = {
        { "empty", QString(), std::nullopt },
        { "blanks and line breaks", QStringLiteral(" \n\t "), std::nullopt },
        { "trimmed", QStringLiteral("  the lease\n"), QStringLiteral("the lease") },
        { "at the limit", accented.repeated(SelectedText::longest),
          accented.repeated(SelectedText::longest) },
        { "past the limit", accented.repeated(SelectedText::longest + 2),
          accented.repeated(SelectedText::longest) },
    };
    for (const auto &c : cases) {
        const auto attached = SelectedText::fromText(c.text, QStringLiteral("Notes"));
        EXPECT_EQ(attached ? std::optional(attached->text) : std::nullopt, c.kept) << c.name;
        if (attached) {
            EXPECT_EQ(attached->source, QStringLiteral("Notes")) << c.name;
        }
    }
}

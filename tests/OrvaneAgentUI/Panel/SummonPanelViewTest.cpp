// The summon panel's view in a window over a run model whose runs end at once: typing into the field
// reaches the panel's state and picks the list, the send button follows the words, Return asks and the
// view follows the new run, an agent that cannot run disables the field and shows why, and recorded runs
// show their answers: result cards, text, source chips, the offer and what they changed.
#include "OrvaneAgentUI/AgentUIModule.h"
#include "OrvaneAgentUI/Panel/SummonPanel.h"
#include "OrvaneDesign/Motion/Motion.h"
#include "OrvaneMachineUI/Runs/RunModel.h"
#include "OrvaneQuonLive/Replay/ReplayEngine.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "tests/OrvaneMachineUI/ReplayedRuns.h"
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

// Member order matters here: the engine is built on the clock, the run model on both, and the
// panel on the model and the context, so what is used is declared before what uses it. The members
// that must go in a set order are optionals or pointers, which lets the destructor end them one by
// one while the rest still stand.
struct SummonPanelShown {
    ManualClock clock;
    live::ReplayEngine engine;
    std::optional<machineui::RunModel> runs { std::in_place, engine, clock };
    // Refers into the optional above, so it has to be declared after `runs` and must not be used
    // once the destructor has reset it.
    machineui::RunModel &model = *runs;
    PanelContext context { PanelAccount { QStringLiteral("Ada"), std::nullopt },
                           QStringLiteral("Home"),
                           {},
                           {},
                           nullptr,
                           false,
                           nullptr,
                           QStringLiteral("/home/ada") };
    std::optional<SummonPanel> panel { std::in_place, model, context, nullptr };
    QQmlEngine qml;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> view;
    std::optional<testing::ShownView> shown;

    // `recordings`: file names of recorded runs that the model's requests play, in order.
    explicit SummonPanelShown(std::optional<AgentAvailability> unavailable = std::nullopt,
                              const QStringList &recordings = {})
        : engine(test::ReplayedRuns::recorded(recordings), live::ReplayEngine::Options {}, clock)
    {
        // The panel already exists at this point but its view does not, so the view finds the
        // reason in place when its bindings are first evaluated.
        if (unavailable)
            model.setAgentUnavailable(*unavailable);
        // Set by hand because no test here calls the panel's show(); the view is put straight into
        // a plain window.
        panel->state().setContentShown(true);
        // Has to come before setData, which resolves the imports in the QML text against what this
        // engine knows.
        installAgentUI(qml);
        QQmlComponent component(&qml);
        component.setData("import QtQuick\nimport OrvaneAgentUI\nimport OrvaneMachineUI\nSummonPanelView { }",
                          QUrl());
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
        // The panel is given as an initial property so that it is set before the view's bindings
        // run for the first time; setting it after creation would have them evaluated once without
        // a panel. The cast gives null both when creation fails and when the root is no item.
        view.reset(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({ { "panel", QVariant::fromValue(&*panel) } })));
        EXPECT_TRUE(view) << component.errorString().toStdString();
        // The expectation above records a failure but does not leave the constructor. Returning
        // here keeps an empty view out of the window; item() and showing() then answer null and an
        // empty list, and a test stops at its first assertion on an item.
        if (!view)
            return;
        shown.emplace(window, view, QSize(460, 520));
        settle();
    }
    ~SummonPanelShown()
    {
        // Taken down from the outside in: the window's hold on the view, the view bound to the
        // panel, the panel built on the model, and last the model, flushed while it still exists.
        shown.reset();
        view.reset();
        panel.reset();
        model.flush();
        runs.reset();
        // Runs in the destructor's body, where the clock and the engine are still alive for work
        // that was queued by the teardown. There are several rounds because handling one event can
        // post another.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }

    void settle() { testing::settleModel(model); }
    // Asks for the next recorded run, shows it in the panel and lets it play to its end.
    std::optional<QUuid> play(const QString &request)
    {
        // A refused request comes back as an empty id and leaves the panel on whatever it showed
        // before.
        const std::optional<QUuid> id = model.ask(request);
        if (!id)
            return id;
        panel->showRun(*id);
        // The clock moves by hand, so one batch window is let pass per turn to bring out the next
        // batch of the run. The run is looked up anew in each check rather than kept as a pointer.
        // After 40 turns the loop gives up, so a returned id does not prove that the run ended;
        // callers assert hasEnded() themselves.
        for (int turn = 0; turn < 40 && model.run(*id) && !model.run(*id)->hasEnded(); ++turn) {
            QCoreApplication::processEvents();
            clock.advance(machineui::RunModel::batchWindow);
            settle();
        }
        return id;
    }
    // The named items that show, once their arrivals and departures are over.
    QList<QQuickItem *> showing(const char *name) const
    {
        // Walks the visual tree depth first, so a parent comes before its children in the result.
        // An item below a hidden ancestor counts as hidden, since Qt reports effective visibility.
        // Opacity is not looked at: a piece that is still fading out is in the list.
        QList<QQuickItem *> found;
        // A lambda cannot name itself, so it is handed in as its own first argument. The return
        // type must be written out, because the recursive call comes before the compiler could
        // deduce it.
        const auto visit = [&](const auto &self, QQuickItem *item) -> void {
            if (item->objectName() == QLatin1String(name) && item->isVisible())
                found.append(item);
            for (QQuickItem *child : item->childItems())
                self(self, child);
        };
        if (view)
            visit(visit, view.get());
        return found;
    }
    // Drawn at full opacity, its arrival over.
    static bool opaque(const QQuickItem *item)
    {
        // An item's opacity() tells its own value and not that of its ancestors, so the walk goes
        // up to the root: an item at 1 inside a parent at 0.4 is not opaque. A null item passes as
        // opaque.
        for (; item; item = item->parentItem())
            if (item->opacity() < 1)
                return false;
        return true;
    }
    // Waits for the panel's pieces to finish coming and going.
    bool waitFor(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, 3000); }
    // Unlike showing(), this finds hidden items too, which is what lets a test look up a button
    // and then check that it does not show.
    QQuickItem *item(const char *name) const
    {
        return view ? testing::findItem(view.get(), QString::fromLatin1(name)) : nullptr;
    }
    // A missing item and an item without words both give an empty string, so a comparison with an
    // empty string does not prove that the item exists.
    QString text(const char *name) const
    {
        QQuickItem *found = item(name);
        return found ? found->property("text").toString() : QString();
    }
};

TEST(SummonPanelView, TypingReachesTheStateAndPicksTheList)
{
    SummonPanelShown shown;
    QQuickItem *field = shown.item("field");
    ASSERT_TRUE(field);
    EXPECT_EQ(shown.text("placeholder"), QStringLiteral("Ask anything, or type @ for apps and places"));
    EXPECT_EQ(shown.text("listTitle"), QStringLiteral("Suggested on this computer"));
    EXPECT_DOUBLE_EQ(shown.item("send")->opacity(), 0.55) << "nothing to send";

    const struct {
        const char *typed;
        const char *title;
        double sendOpacity;
    } steps[] = { { "summarize @Do", "Apps and places", 1 },
                  { "summarize it", "Suggested on this computer", 1 },
                  { "   ", "Suggested on this computer", 0.55 } };
    // The steps run in order on the same panel. The second therefore also checks that the list
    // goes back once the @ word is gone, and the third that text of spaces alone counts as nothing
    // to send although the state keeps the three spaces as typed.
    for (const auto &step : steps) {
        // Goes in through the field's property, so the state can hold the words only if the view
        // passes them on.
        field->setProperty("text", QString::fromUtf8(step.typed));
        shown.settle();
        EXPECT_EQ(shown.panel->state().text(), QString::fromUtf8(step.typed));
        EXPECT_EQ(shown.text("listTitle"), QString::fromUtf8(step.title)) << step.typed;
        EXPECT_DOUBLE_EQ(shown.item("send")->opacity(), step.sendOpacity) << step.typed;
    }
}

TEST(SummonPanelView, ReturnAsksAndTheViewFollowsTheRun)
{
    SummonPanelShown shown;
    QQuickItem *field = shown.item("field");
    ASSERT_TRUE(field);
    field->setProperty("text", QStringLiteral("how much space is left?"));
    // The key click below is sent to the window, which hands it to the item with active focus;
    // without this the field would not be sure to get Return.
    field->forceActiveFocus();
    shown.settle();
    QTest::keyClick(&shown.window, Qt::Key_Return);
    shown.settle();
    // An assertion and not an expectation, because first() on an empty list in the lines below is
    // not allowed.
    ASSERT_EQ(shown.model.runs().size(), 1);
    EXPECT_EQ(shown.model.runs().first().request, QStringLiteral("how much space is left?"));
    EXPECT_EQ(shown.panel->state().shownRun(), shown.model.runs().first().id);
    QQuickItem *title = shown.item("listTitle");
    // Waited for, not checked at once: the title may stay visible while it leaves.
    EXPECT_TRUE(shown.waitFor([&] { return !title->isVisible(); })) << "the run takes the lists' place";
}

TEST(SummonPanelView, AnAgentThatCannotRunDisablesTheFieldAndSaysWhy)
{
    // The line's words and its settings button come from the panel's map of the line.
    const struct {
        AgentAvailability why;
        QString button; // empty: no button
    } cases[] = {
        { AgentAvailability::appleIntelligenceOff, {} },
        { AgentAvailability::needsNewerMacOS, QStringLiteral("Open Software Updates") },
    };
    for (const auto &c : cases) {
        // The reason is given to the constructor, so each case needs a panel and a view of its
        // own.
        SummonPanelShown shown(c.why);
        ASSERT_TRUE(shown.item("field"));
        EXPECT_FALSE(shown.item("field")->isEnabled());
        // The same sentence appears twice, as the disabled field's placeholder and in the line
        // checked below.
        EXPECT_EQ(shown.text("placeholder"), availability::sentence(c.why));
        QQuickItem *line = shown.item("unavailableLine");
        ASSERT_TRUE(line);
        EXPECT_TRUE(line->isVisible());
        EXPECT_EQ(shown.text("unavailableSentence"), availability::sentence(c.why));
        EXPECT_EQ(shown.text("unavailableDetail"), QString::fromUtf16(SummonPanel::unavailableDetail));
        QQuickItem *button = shown.item("unavailableSettings");
        ASSERT_TRUE(button);
        // The button's item exists in both cases; the empty title in the table stands for a hidden
        // button, and the next check wants its title to be empty as well.
        EXPECT_EQ(button->isVisible(), !c.button.isEmpty()) << qPrintable(c.button);
        EXPECT_EQ(button->property("title").toString(), c.button);
    }
}

TEST(SummonPanelView, AnEndedRunShowsItsCardsItsAnswerAndWhatItChanged)
{
    // Two rows play the same recording and differ in `putBack`: the answer's words change from
    // what was set to what was restored, while the card's kind and the total of 2 changes stay the
    // same.
    const struct {
        const char *recording;
        const char *request;
        bool putBack; // asked to put back what it changed
        QString card; // the kind of the one result card; empty: none
        QString text; // the answer text shown
        int changes; // the change list's total; 0: no list
        int sources;
        QString offer;
    } cases[] = {
        // clang-format off
        { "balance.jsonl", "balance the load", false, QStringLiteral("balance"), {}, 3, 0, {} },
        { "settings-put-back.jsonl", "turn on dark mode and turn the sound down", false,
          QStringLiteral("settings"), QStringLiteral("Dark Mode is on and the volume is at 30%."), 2, 0, {} },
        { "settings-put-back.jsonl", "turn on dark mode and turn the sound down", true,
          QStringLiteral("settings"), QStringLiteral("Appearance is Light again. The volume is back at 70%."),
          2, 0, {} },
        { "web-answer.jsonl", "how many people live in Lisbon", false, {},
          QStringLiteral("About 545,000 people live in the city of Lisbon, and about 2.9 million in its "
                         "metropolitan area."),
          0, 1, QStringLiteral("Search the web for more") },
        // clang-format on
    };
    for (const auto &c : cases) {
        // The recording's name alone would not tell the two put-back rows apart in a failure
        // message.
        SCOPED_TRACE(std::string(c.recording) + (c.putBack ? " put back" : ""));
        SummonPanelShown shown(std::nullopt, { QString::fromLatin1(c.recording) });
        const std::optional<QUuid> id = shown.play(QString::fromLatin1(c.request));
        ASSERT_TRUE(id);
        // Needed because play() stops after its 40 turns whether or not the run is over.
        ASSERT_TRUE(shown.model.run(*id)->hasEnded());
        if (c.putBack) {
            // Nothing awaits the task here. Settling the model in the loop below carries it
            // forward until the run reports its settings restored, or until 20 turns have passed
            // and the assertion fails.
            [[maybe_unused]] QCoro::Task<> puttingBack = shown.model.putBack(*id);
            for (int turn = 0; turn < 20 && !shown.model.run(*id)->restoredSettings(); ++turn)
                shown.settle();
            ASSERT_TRUE(shown.model.run(*id)->restoredSettings());
        }
        QQuickItem *answer = shown.item("panelAnswer");
        ASSERT_TRUE(answer);
        // The counts below rest on showing(), which includes pieces that are still fading.
        // Checking before the placeholder rows are gone and the answer is fully drawn would test a
        // state halfway through.
        EXPECT_TRUE(shown.waitFor([&] {
            return SummonPanelShown::opaque(answer) && shown.showing("workingRows").isEmpty();
        })) << "the answer arrives and the placeholder rows leave";

        const QList<QQuickItem *> cards = shown.showing("panelResultCard");
        ASSERT_EQ(cards.size(), c.card.isEmpty() ? 0 : 1);
        if (!cards.isEmpty()) {
            EXPECT_EQ(cards.first()->property("kind").toString(), c.card);
            EXPECT_GT(cards.first()->height(), 0) << "the card is drawn";
        }
        // text() reads hidden items too, and could return words nobody sees. So it is asked only
        // when the item shows, and a hidden one counts as empty, as the balance row expects.
        EXPECT_EQ(shown.showing("panelAnswerText").isEmpty() ? QString() : shown.text("panelAnswerText"),
                  c.text);
        const QList<QQuickItem *> changes = shown.showing("panelChanges");
        ASSERT_EQ(changes.size(), c.changes > 0 ? 1 : 0);
        if (!changes.isEmpty()) {
            // The total is the run's whole count of changes and the limit is a fixed 4. With
            // totals of 3 and 2, no row here goes over that limit.
            EXPECT_EQ(changes.first()->property("total").toInt(), c.changes);
            EXPECT_EQ(changes.first()->property("limit").toInt(), 4);
        }
        const QList<QQuickItem *> sources = shown.showing("panelSources");
        // A source strip that does not show counts as 0 sources; the web answer is the row that
        // has one.
        EXPECT_EQ(sources.isEmpty() ? 0 : sources.first()->property("items").toList().size(), c.sources);
        const QList<QQuickItem *> offer = shown.showing("offerButton");
        EXPECT_EQ(offer.isEmpty() ? QString() : offer.first()->property("title").toString(), c.offer);
    }
}

TEST(SummonPanelView, TheOfferButtonFollowsTheOffer)
{
    SummonPanelShown shown(std::nullopt, { QStringLiteral("web-answer.jsonl") });
    QString searched;
    // Replaces the panel's search action, so the click leaves its words in `searched` instead of
    // going out to a browser.
    shown.panel->replyActions.searchInSafari = [&](const QString &words) { searched = words; };
    const std::optional<QUuid> id = shown.play(QStringLiteral("how many people live in Lisbon"));
    ASSERT_TRUE(id);
    ASSERT_TRUE(shown.model.run(*id)->hasEnded());
    // Has to hold before the next line takes first() from the same list.
    ASSERT_TRUE(shown.waitFor([&] { return !shown.showing("offerButton").isEmpty(); }));

    QQuickItem *offer = shown.showing("offerButton").first();
    EXPECT_EQ(offer->property("title").toString(), QStringLiteral("Search the web for more"));
    ASSERT_TRUE(offer->isEnabled());
    // The button's middle is worked out after this wait, so the click goes to the place where the
    // button has come to rest.
    EXPECT_TRUE(shown.waitFor([&] { return SummonPanelShown::opaque(offer); })) << "arrived";
    // The mouse click takes window coordinates, so the middle is mapped from the button's own
    // space to the scene and then rounded to whole pixels.
    const QPointF middle = offer->mapToScene(QPointF(offer->width() / 2, offer->height() / 2));
    QTest::mouseClick(&shown.window, Qt::LeftButton, {}, middle.toPoint());
    // The words come from the offer and not from the request, which was "how many people live in
    // Lisbon".
    EXPECT_EQ(searched, QStringLiteral("Lisbon population"));
}

TEST(SummonPanelView, OnlyChangesOfWhatShowsMoveThePanel)
{
    SummonPanelShown shown;
    QQuickItem *field = shown.item("field");
    ASSERT_TRUE(field);
    // `keyed` has to start out false, or the checks below could not tell a move of the panel from
    // one left over from opening.
    ASSERT_FALSE(shown.view->property("keyed").toBool());

    field->setProperty("text", QStringLiteral("tidy my desk"));
    shown.panel->state().setLit(1);
    shown.settle();
    EXPECT_FALSE(shown.view->property("keyed").toBool()) << "typing and the lit row move nothing";

    // Recents replace the suggested list, a change in what shows, in contrast to the typing and
    // the lit row above.
    shown.panel->toggleRecents();
    shown.settle();
    EXPECT_TRUE(shown.view->property("keyed").toBool()) << "another list moves the panel";
    EXPECT_TRUE(shown.waitFor([&] { return !shown.view->property("keyed").toBool(); }))
        << "for as long as the content spring runs";
}

// A piece of the run area keeps what it showed while it fades out, gives its height up at once, and is
// hidden once faded, with full motion and with reduced motion alike.
TEST(SummonPanelView, APieceKeepsItsValuesWhileItLeaves)
{
    for (const bool reduced : { false, true }) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        // Set before the item is made, so it comes up under the setting it is tested with. The
        // tokens are one shared object for the whole process.
        design::MotionTokens::shared().setReduceMotion(reduced);
        QQmlEngine qml;
        installAgentUI(qml);
        QQmlComponent component(&qml);
        // The rectangle's objectName is bound to the title in `values`, so finding an item by that
        // name tells which values the piece still holds. Its height of 40 is what the piece is
        // expected to take up while it shows.
        component.setData("import QtQuick\nimport OrvaneAgentUI\nimport OrvaneMachineUI\n"
                          "PanelSwap { id: swap; kind: 'swap'; width: 200\n"
                          "  presenter: PanelPresenter { }\n"
                          "  Rectangle { width: 200; height: 40; objectName: swap.values.title ?? '' } }",
                          QUrl());
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        QQuickWindow window;
        std::unique_ptr<QQuickItem> swap(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(swap);
        {
            // Scoped by the braces so that it ends before the item, the window and the engine it
            // works with.
            testing::ShownView shownSwap(window, swap, QSize(200, 100));
            EXPECT_FALSE(swap->isVisible()) << "nothing to show";
            EXPECT_EQ(swap->implicitHeight(), 0);

            // `live` is what goes in and `values` is what the children read. The height is right
            // in the same turn, while the opacity takes time to reach 1 and is waited for.
            swap->setProperty("live",
                              QVariantMap { { QStringLiteral("title"), QStringLiteral("Move 3 files?") } });
            EXPECT_EQ(swap->implicitHeight(), 40);
            EXPECT_TRUE(QTest::qWaitFor([&] { return swap->opacity() == 1; }, 3000));
            EXPECT_TRUE(testing::findItem(swap.get(), QStringLiteral("Move 3 files?")));

            // An empty map means nothing to show. From here the two part: the height drops to 0 at
            // once, while `values` keeps the title until the fade is over.
            swap->setProperty("live", QVariantMap());
            EXPECT_EQ(swap->implicitHeight(), 0) << "what follows takes its place at once";
            EXPECT_TRUE(testing::findItem(swap.get(), QStringLiteral("Move 3 files?")))
                << "kept while leaving";
            EXPECT_TRUE(QTest::qWaitFor([&] { return !swap->isVisible(); }, 3000));
        }
    }
    // The setting outlives this test, so it is put back for those that run after it in the same
    // process.
    design::MotionTokens::shared().setReduceMotion(false);
}

} // namespace
} // namespace orvane::agentui

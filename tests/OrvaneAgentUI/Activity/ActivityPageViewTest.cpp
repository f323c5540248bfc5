// The Activity page and the removal sheet in a QML engine over replayed runs: the empty state until a run
// arrives, one card per run with its status, line, changes gallery, details and buttons, the show button
// only for a host that shows runs, and the sheet's card answering the run's question.
#include "OrvaneAgentUI/Activity/ActivityPageState.h"
#include "OrvaneAgentUI/AgentUIModule.h"
#include "OrvaneMachineUI/Runs/RemovalSheet.h"
#include "tests/OrvaneMachineUI/ReplayedRuns.h"
#include "tests/OrvaneMachineUI/ViewTestSupport.h"

#include <QAbstractItemModel>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane::agentui {
namespace {

// Holds one QML object and the engine it runs in. The engine is declared before the view, so the
// view is destroyed first; QML items must not outlive their engine.
struct ActivityViewShown {
    explicit ActivityViewShown(const char *source, const QVariantMap &properties)
    {
        // The modules must be installed before the source is set, or its imports could not be
        // found.
        installAgentUI(engine);
        QQmlComponent component(&engine);
        component.setData(source, QUrl());
        // The properties are set as part of creation, so bindings see the state from the start. A
        // result that is not a visual item becomes null, and the test reports the component's
        // errors.
        view.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties)));
        EXPECT_TRUE(view) << component.errorString().toStdString();
    }
    QQuickItem *named(const QString &name) const
    {
        return view ? testing::findItem(view.get(), name) : nullptr;
    }
    // An item counts as shown only if it exists and neither it nor a parent is hidden. A false
    // result does not tell missing from hidden, so tests that care look the item up first.
    bool shows(const QString &name) const
    {
        const QQuickItem *item = named(name);
        return item && item->isVisible();
    }

    QQmlEngine engine;
    std::unique_ptr<QQuickItem> view;
};

// Finds a named item inside the card at `position`.
QQuickItem *activityViewInCard(const ActivityViewShown &shown, int position, const QString &name)
{
    // Items inside the cards have the same names in each card, so the search starts at the card.
    // Positions count from 0 at the newest run.
    QQuickItem *card = shown.named(QStringLiteral("activity.run.") + QString::number(position));
    return card ? testing::findItem(card, name) : nullptr;
}

// The page needs its size from here because no window gives it one, and the state is passed in by
// the test.
const char *activityViewPage = "import QtQuick\nimport OrvaneAgentUI\nimport OrvaneMachineUI\n"
                               "ActivityPage { width: 1200; height: 900; pageScrolls: false }";

TEST(ActivityPageViewTest, EmptyUntilARunArrivesThenOneCardPerRun)
{
    test::ReplayedRuns played({ QStringLiteral("removal.jsonl"), QStringLiteral("put-back-whole.jsonl") },
                              true);
    // The model, the state and the view are declared in this order so that they are destroyed in
    // reverse. The view goes first and never holds a state that is gone.
    ActivityPageState state;
    state.setModel(&played.model);
    ActivityViewShown shown(activityViewPage, { { QStringLiteral("state"), QVariant::fromValue(&state) } });
    ASSERT_TRUE(shown.view);
    EXPECT_TRUE(shown.shows(QStringLiteral("activity.empty")));
    EXPECT_FALSE(shown.shows(QStringLiteral("activity.runs")));

    // A removal waiting for its answer: the status and the request show; no details, no show button.
    played.model.ask(QStringLiteral("remove the old screenshots"));
    played.fold();
    QTest::qWait(600); // the card has arrived
    EXPECT_FALSE(shown.shows(QStringLiteral("activity.empty")));
    // A QPointer turns null when its item is destroyed. The comparison further down therefore
    // fails if the card is replaced, even by one with the same name.
    const QPointer<QQuickItem> first = shown.named(QStringLiteral("activity.run.0"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(activityViewInCard(shown, 0, QStringLiteral("activity.request")), nullptr);
    EXPECT_TRUE(activityViewInCard(shown, 0, QStringLiteral("activity.request"))->isVisible());
    EXPECT_TRUE(activityViewInCard(shown, 0, QStringLiteral("activity.status"))->isVisible());
    const QQuickItem *details = activityViewInCard(shown, 0, QStringLiteral("activity.details"));
    // The item must exist before its visibility is read, so the next check means hidden and not
    // missing.
    ASSERT_NE(details, nullptr);
    EXPECT_FALSE(details->isVisible());
    const QQuickItem *show = activityViewInCard(shown, 0, QStringLiteral("activity.show"));
    ASSERT_NE(show, nullptr);
    EXPECT_FALSE(show->isVisible()) << "no host shows runs";

    // Answered and finished: the same card shows the change list and the details.
    const machineui::RunState &waiting = played.model.runs().first();
    // The answer goes straight to the model here; the sheet's own path is covered by the next
    // test.
    played.model.answer(waiting.waitingQuestion()->request.id, true);
    played.fold();
    QTest::qWait(100);
    EXPECT_EQ(shown.named(QStringLiteral("activity.run.0")), first.data())
        << "a run moving on keeps its card";
    EXPECT_TRUE(activityViewInCard(shown, 0, QStringLiteral("activity.details"))->isVisible());

    // A second request makes a second card, the newest first.
    const QUuid second = *played.model.ask(QStringLiteral("put my invoices in one folder"));
    played.fold();
    // Whether this recording stops to ask is left open: a question is answered if there is one,
    // and the run must have ended either way.
    if (const machineui::RunState::Question *question = played.model.run(second)->waitingQuestion()) {
        played.model.answer(question->request.id, true);
        played.fold();
    }
    ASSERT_TRUE(played.model.run(second)->hasEnded());
    // Showing is allowed only now, when both cards exist, so cards already made must bring out
    // their button too.
    state.setOffersShow(true);
    QTest::qWait(600);
    ASSERT_NE(shown.named(QStringLiteral("activity.run.1")), nullptr);
    for (const int position : { 0, 1 }) {
        const QQuickItem *changes = activityViewInCard(shown, position, QStringLiteral("activity.changes"));
        ASSERT_NE(changes, nullptr) << position;
        EXPECT_TRUE(changes->isVisible()) << position;
        EXPECT_TRUE(activityViewInCard(shown, position, QStringLiteral("activity.details"))->isVisible());
        EXPECT_TRUE(activityViewInCard(shown, position, QStringLiteral("activity.show"))->isVisible());
    }
    // The removal's seven screenshots: six tiles until "Show all", none marked as put back.
    const QQuickItem *gallery = activityViewInCard(shown, 1, QStringLiteral("changesGallery"));
    ASSERT_NE(gallery, nullptr);
    const QVariantMap listed = gallery->property("model").toMap();
    // The total counts the changes and not the tiles: 7 in all, of which 6 are listed, and the
    // toggle is there for the last one.
    EXPECT_EQ(listed.value(QStringLiteral("total")).toInt(), 7);
    EXPECT_TRUE(listed.value(QStringLiteral("hasToggle")).toBool());
    const QVariantList tiles = listed.value(QStringLiteral("others")).toList();
    EXPECT_EQ(tiles.size(), 6);
    for (const QVariant &tile : tiles)
        EXPECT_EQ(tile.toMap().value(QStringLiteral("badge")).toString(), QString());
    // Its details are the run's own facts, folded at first.
    const QQuickItem *facts = activityViewInCard(shown, 1, QStringLiteral("runDetailsFacts"));
    ASSERT_NE(facts, nullptr);
    EXPECT_FALSE(facts->isVisible());
    // The property holds a plain object pointer. The cast gives null if it is not an item model,
    // so the check below also proves its type.
    const auto *sections = qobject_cast<QAbstractItemModel *>(facts->property("sections").value<QObject *>());
    ASSERT_NE(sections, nullptr);
    EXPECT_GT(sections->rowCount(), 0);
    ASSERT_NE(activityViewInCard(shown, 1, QStringLiteral("runDetailsToggle")), nullptr);

    const QQuickItem *request = activityViewInCard(shown, 0, QStringLiteral("activity.request"));
    ASSERT_NE(request, nullptr);
    // The model keeps its newest run first as well, so its first run must be the one on card 0.
    EXPECT_EQ(request->property("text").toString(), played.model.runs().first().request);
}

TEST(ActivityPageViewTest, TheRemovalSheetAnswersItsQuestion)
{
    test::ReplayedRuns played({ QStringLiteral("removal.jsonl") }, true);
    const QUuid id = *played.model.ask(QStringLiteral("remove the old screenshots"));
    played.fold();
    machineui::RemovalSheetState sheet;
    // The sheet is given its run before the QML is created, so the card has a question from its
    // first frame.
    sheet.setModel(&played.model);
    sheet.setRunID(id.toString(QUuid::WithoutBraces));
    ActivityViewShown shown("import QtQuick\nimport OrvaneAgentUI\nimport OrvaneMachineUI\nRemovalSheet {}",
                            { { QStringLiteral("state"), QVariant::fromValue(&sheet) } });
    ASSERT_TRUE(shown.view);
    // The source gives no size, so this width is the sheet's own.
    EXPECT_EQ(shown.view->width(), 520);
    QQuickItem *card = shown.named(QStringLiteral("removal.card"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisible());
    // Emits the card's own signal, as its button would. The answer has to travel through the
    // sheet's QML handler and state to reach the engine.
    QMetaObject::invokeMethod(card, "confirmed");
    played.fold();
    ASSERT_EQ(played.engine.calls().answers.size(), 1);
    EXPECT_TRUE(played.engine.calls().answers[0].second);
    // The item stays but takes no more input, so a second press cannot send another answer.
    EXPECT_FALSE(card->isEnabled()) << "answered once";
}

} // namespace
} // namespace orvane::agentui

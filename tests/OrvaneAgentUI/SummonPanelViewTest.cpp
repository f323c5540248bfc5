// The summon panel's view in a window over a run model whose runs end at once: typing into the field
// reaches the panel's state and picks the list, the send button follows the words, Return asks and the
// view follows the new run, and an agent that cannot run disables the field and shows why.
#include "OrvaneAgentUI/AgentUIModule.h"
#include "OrvaneAgentUI/Panel/SummonPanel.h"
#include "OrvaneAgentUI/Runs/RunModel.h"
#include "OrvaneQuonLive/Replay/ReplayEngine.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "tests/OrvaneAgentUI/ViewTestSupport.h"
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

// Holds the model, the panel, the QML engine and the window in the order they depend on each
// other, so that plain destruction would end users before what they use. The run model and the
// panel sit in optionals, and the view in a pointer, because the destructor has to end them
// earlier than that, with steps between.
struct SummonPanelShown {
    ManualClock clock;
    live::ReplayEngine engine { {}, live::ReplayEngine::Options {}, clock };
    std::optional<RunModel> runs { std::in_place, engine, clock };
    // Refers into the optional, so it dangles once runs is reset; the destructor flushes through
    // it just before that.
    RunModel &model = *runs;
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

    explicit SummonPanelShown(std::optional<AgentAvailability> unavailable = std::nullopt)
    {
        // Set before the QML view is made, so that its first bindings already see an agent that
        // cannot run.
        if (unavailable)
            model.setAgentUnavailable(*unavailable);
        panel->state().setContentShown(true);
        installAgentUI(qml);
        QQmlComponent component(&qml);
        component.setData("import QtQuick\nimport OrvaneAgentUI\nSummonPanelView { }", QUrl());
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
        // The panel goes in as an initial property, so bindings find it while the view is being
        // created. It is a plain pointer into the optional, so the view has to end before the
        // panel does. A root that is not an item casts to null.
        view.reset(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({ { "panel", QVariant::fromValue(&*panel) } })));
        EXPECT_TRUE(view) << component.errorString().toStdString();
        // An EXPECT does not leave the constructor. Returning here leaves shown empty, item() then
        // gives null, and the test stops at its own ASSERT on the field.
        if (!view)
            return;
        shown.emplace(window, view, QSize(460, 520));
        settle();
    }
    ~SummonPanelShown()
    {
        // ShownView ends the view itself and waits for one more frame, so this comes first, while
        // the panel, the window and the QML engine are still there.
        shown.reset();
        view.reset();
        panel.reset();
        model.flush();
        runs.reset();
        // Events queued by the steps above run while the clock, the replay engine and the QML
        // engine still exist.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }

    void settle() { testing::settleModel(model); }
    QQuickItem *item(const char *name) const
    {
        return view ? testing::findItem(view.get(), QString::fromLatin1(name)) : nullptr;
    }
    // A missing item reads as an empty text, so a wrong name fails a comparison and does not crash
    // the test.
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
    EXPECT_EQ(shown.text("listTitle"), QStringLiteral("Suggested on this Mac"));
    EXPECT_DOUBLE_EQ(shown.item("send")->opacity(), 0.55) << "nothing to send";

    // The steps share one field, each replacing the last text. A word begun with @ brings the apps
    // list, a text without one brings the suggestions back, and three spaces count as nothing to
    // send (0.55) although the state keeps them as typed.
    const struct {
        const char *typed;
        const char *title;
        double sendOpacity;
    } steps[] = { { "summarize @Do", "Apps and places", 1 },
                  { "summarize it", "Suggested on this Mac", 1 },
                  { "   ", "Suggested on this Mac", 0.55 } };
    for (const auto &step : steps) {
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
    // The window hands key events to the item with active focus, so without this Return would not
    // reach the field.
    field->forceActiveFocus();
    shown.settle();
    QTest::keyClick(&shown.window, Qt::Key_Return);
    shown.settle();
    // Must hold before first() is called below, which needs a list that is not empty.
    ASSERT_EQ(shown.model.runs().size(), 1);
    EXPECT_EQ(shown.model.runs().first().request, QStringLiteral("how much space is left?"));
    EXPECT_EQ(shown.panel->state().shownRun(), shown.model.runs().first().id);
    EXPECT_FALSE(shown.item("listTitle")->isVisible()) << "the run takes the lists' place";
}

TEST(SummonPanelView, AnAgentThatCannotRunDisablesTheFieldAndSaysWhy)
{
    SummonPanelShown shown(AgentAvailability::appleIntelligenceOff);
    ASSERT_TRUE(shown.item("field"));
    EXPECT_FALSE(shown.item("field")->isEnabled());
    // Compared with the function's own sentence, so a change of wording does not break the test.
    EXPECT_EQ(shown.text("placeholder"), availability::sentence(AgentAvailability::appleIntelligenceOff));
    EXPECT_TRUE(shown.item("unavailableLine")->isVisible());
}

} // namespace
} // namespace orvane::agentui

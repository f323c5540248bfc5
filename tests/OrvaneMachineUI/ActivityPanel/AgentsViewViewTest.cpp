// The Agents tab in a QML engine: a card per agent with a row per session, the load badge only with a
// load, "End Session" asking without force, its menu forcing or showing the root process, and a session
// the reader refuses to end drawn disabled with the refusal as its help.
#include "CheckupTestFakes.h"
#include "OrvaneMachineUI/Checkup/CheckupModel.h"
#include "OrvaneMachineUI/Checkup/CheckupPageState.h"
#include "OrvaneMachineUI/MachineUIModule.h"
#include "OrvaneSpec/HealthServices/CheckupProviding.h"
#include "ViewTestSupport.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>
#include <memory>

namespace orvane::machineui {
namespace {

// One agent with two sessions; the second may not be ended.
class AgentsViewActivity : public ActivityProviding {
public:
    // Each call builds the same sample afresh, so repeated readings would show the same card. The
    // second process is a copy of the first with another pid, which leaves the refusal as the only
    // other difference between the two sessions.
    QCoro::Task<std::optional<ActivitySample>> sample(ActivityNeeds) override
    {
        ProcessRow first;
        first.pid = 100;
        first.name = QStringLiteral("claude");
        first.cpuPercent = 40;
        ProcessRow second = first;
        second.pid = 200;
        RunningAgent agent { QStringLiteral("claude"),
                             QStringLiteral("Claude Code"),
                             QStringLiteral("A coding agent."),
                             std::nullopt,
                             { AgentSession { first, { first } }, AgentSession { second, { second } } } };
        ActivitySample sample;
        sample.totals.date = QDateTime(QDate(2026, 3, 2), QTime(14, 0));
        sample.agents = AgentsReading::make({ agent }, 0.05, 1 << 20, 0, std::nullopt);
        co_return sample;
    }
    QCoro::Task<ProcessDetails> details(ProcessRow) override { co_return ProcessDetails(); }
    std::optional<QString> refusalToQuit(const ProcessRow &) const override { return std::nullopt; }
    QCoro::Task<QuitOutcome> quit(ProcessRow, bool) override { co_return QuitOutcome(); }
    std::optional<QString> refusalToQuitSession(const AgentSession &session) const override
    {
        // Keyed on the root's pid alone, so session 100 stays endable beside the refused one, and
        // one reading shows both states.
        return session.root.pid == 200 ? std::optional(QStringLiteral("It runs as another user."))
                                       : std::nullopt;
    }
    QCoro::Task<QuitOutcome> quitSession(AgentSession, bool) override { co_return QuitOutcome(); }
};

TEST(AgentsViewViewTest, CardsSessionsAndTheEndMenu)
{
    testing::EmptyCheckups checkups;
    AgentsViewActivity activity;
    testing::NoDesktopApps apps;
    // No vitals and a default machine description are enough here, since this test checks controls
    // and sentences and not processor figures.
    CheckupModel model(checkups, activity, [] { return std::optional<VitalsSnapshot>(); }, {});
    CheckupPageState pageState(model, apps, QLocale(QLocale::English, QLocale::UnitedStates));

    QQmlEngine engine;
    installMachineUI(engine);
    QQuickWindow shownIn;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport OrvaneMachineUI\n"
                      "AgentsView { width: 1000; height: 700 }",
                      QUrl());
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    // The model and page state are passed as initial properties, so they are set before the view's
    // creation completes. The view is declared after the engine, the window and the model, and is
    // therefore destroyed before them.
    std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
        { { QStringLiteral("model"), QVariant::fromValue(&model) },
          { QStringLiteral("pageState"), QVariant::fromValue(&pageState) } })));
    ASSERT_TRUE(view) << component.errorString().toStdString();
    const testing::ShownView onScreen(shownIn, view, QSize(1000, 700));
    QQuickWindow *window = &shownIn;
    // Looks the item up anew at each call, because cards and rows come into being with a reading.
    // A missing name is recorded as a failure together with that name.
    const auto item = [&](const QString &name) {
        QQuickItem *found = testing::findItem(window->contentItem(), name);
        EXPECT_TRUE(found) << name.toStdString();
        return found;
    };

    // Before a reading: the waiting sentence, no badge, no cards.
    EXPECT_EQ(item("agents.sentence")->property("text"), "Looking for AI agents…");
    EXPECT_FALSE(item("agents.badge")->isVisible());
    // Calls findItem directly: the helper above would report a failure for the very absence that
    // is expected here.
    EXPECT_EQ(testing::findItem(window->contentItem(), "agents.card.claude"), nullptr);

    // Nothing was read when the view was created; this call delivers the first sample, and the
    // same view has to pick it up.
    QCoro::waitFor(model.readActivity());
    EXPECT_TRUE(item("agents.badge")->isVisible());
    ASSERT_TRUE(item("agents.card.claude"));
    ASSERT_TRUE(item("agents.session.100"));
    ASSERT_TRUE(item("agents.session.200"));
    EXPECT_TRUE(item("agents.endButton.100")->isEnabled());
    // The refused session keeps its row, but both its button and its menu button are off, so the
    // menu offers no way round the refusal.
    EXPECT_FALSE(item("agents.endButton.200")->isEnabled());
    EXPECT_FALSE(item("agents.menuButton.200")->isEnabled());
    // The help belongs to agents.end.200, an item separate from the two disabled buttons.
    EXPECT_EQ(item("agents.end.200")->property("help"), "It runs as another user.");
    EXPECT_EQ(item("agents.end.100")->property("help"),
              "Asks every process of this session to quit, after your yes");

    // The button asks without force; the menu's entries force or show the root process.
    QMetaObject::invokeMethod(item("agents.endButton.100"), "clicked");
    ASSERT_TRUE(model.quitAsk());
    EXPECT_FALSE(model.quitAsk()->force);
    // Cleared so that the forced ask further down can only come from the menu entry.
    model.setQuitAsk(std::nullopt);

    // The menu is looked for by object name among the QObject descendants of its button, and not
    // with findItem, which returns visual items.
    QObject *menu = nullptr;
    for (QObject *child : item("agents.menuButton.100")->findChildren<QObject *>())
        if (child->objectName() == "agents.menu.100")
            menu = child;
    ASSERT_TRUE(menu);
    QList<QQuickItem *> entries;
    // Entries are fetched by position through the menu's own itemAt, so the indexes used below
    // follow the menu's order. Each pointer starts as null in case the call gives nothing back.
    for (int i = 0; i < menu->property("count").toInt(); ++i) {
        QQuickItem *entry = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, entry), Q_ARG(int, i));
        entries.append(entry);
    }
    // Asserted before indexing: the checks below read positions 1 and 3.
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[1]->property("text"), "Force End Session…");
    QMetaObject::invokeMethod(entries[1], "triggered");
    ASSERT_TRUE(model.quitAsk());
    EXPECT_TRUE(model.quitAsk()->force);
    EXPECT_EQ(entries[3]->property("text"), "Show Details");
    QMetaObject::invokeMethod(entries[3], "triggered");
    ASSERT_TRUE(model.detail());
    // The details shown are those of the root of the session whose menu was used, not of the other
    // session, 200.
    EXPECT_EQ(model.detail()->pid, 100);
}

} // namespace
} // namespace orvane::machineui

// The activity panel in a QML engine: the Show picker hides the tabs and their body; the Agents tab
// drops the table's controls; the CPU mode picker is on the CPU tab only; the confirmation shows the
// pending request's words, and its Cancel clears the request and quits nothing.
#include "CheckupTestFakes.h"
#include "OrvaneAgentUI/AgentUIModule.h"
#include "OrvaneAgentUI/Checkup/CheckupModel.h"
#include "OrvaneAgentUI/Checkup/CheckupPageState.h"
#include "OrvaneSpec/HealthServices/CheckupProviding.h"
#include "ViewTestSupport.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <qcoro/qcorotask.h>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::agentui {
namespace {

// Stands in for the checkup source: each answer is an empty value returned without awaiting
// anything, so no call here leaves work pending when the test ends.
class PanelViewCheckups : public CheckupProviding {
public:
    QCoro::Task<MacCheckup> checkup(std::optional<VitalsSnapshot>) override { co_return MacCheckup(); }
    QCoro::Task<QList<CheckupPoint>> history() override { co_return QList<CheckupPoint>(); }
    QCoro::Task<void> forgetSlowChecks() override { co_return; }
};

TEST(ActivityPanelViewTest, PickersControlsAndConfirmation)
{
    PanelViewCheckups checkups;
    testing::SilentActivity activity;
    testing::NoDesktopApps apps;
    // The snapshot callback never has a reading to give, which fits the loading state expected of
    // the table further down. The page state borrows the model, so it is declared after it and
    // destroyed first.
    CheckupModel model(checkups, activity, [] { return std::optional<VitalsSnapshot>(); }, {});
    CheckupPageState pageState(model, apps, QLocale(QLocale::English, QLocale::UnitedStates));

    QQmlEngine engine;
    installAgentUI(engine);
    // Declared before the panel, so the panel is destroyed while the window and the engine still
    // exist.
    QQuickWindow shownIn;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport OrvaneAgentUI\n"
                      "ActivityPanel { width: 1200; height: 800 }",
                      QUrl());
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    // The page state is handed over as an initial property, so it is set before the bindings are
    // first evaluated. The cast gives null for a root that is no item, which the next assertion
    // reports.
    std::unique_ptr<QQuickItem> panel(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
        { { QStringLiteral("pageState"), QVariant::fromValue(&pageState) } })));
    ASSERT_TRUE(panel) << component.errorString().toStdString();
    const testing::ShownView onScreen(shownIn, panel, QSize(1200, 800));
    QQuickWindow *window = &shownIn;
    // Items by name through the visual tree, which is where the window's items hang.
    const std::function<QQuickItem *(QQuickItem *, const QString &)> under
        = [&](QQuickItem *top, const QString &name) -> QQuickItem * {
        // Depth first, the child's own name before its descendants'; the first match wins. Hidden
        // items are found too, so a caller can tell hidden from absent.
        for (QQuickItem *child : top->childItems()) {
            if (child->objectName() == name)
                return child;
            if (QQuickItem *found = under(child, name))
                return found;
        }
        return nullptr;
    };
    // A name that matches nothing fails the test by itself. Without that, a misspelt name would
    // satisfy every EXPECT_FALSE on its visibility.
    const auto item = [&](const char *name) {
        QQuickItem *found = under(window->contentItem(), QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    };
    // isVisible is the effective state: an item inside a hidden parent counts as hidden, whatever
    // its own property says.
    const auto shown = [&](const char *name) {
        QQuickItem *found = item(name);
        return found && found->isVisible();
    };

    EXPECT_TRUE(shown("activity.summary"));
    EXPECT_FALSE(shown("activity.tabs"));
    EXPECT_FALSE(shown("activity.totals"));
    EXPECT_FALSE(shown("activity.table"));

    model.setShowsAll(true);
    EXPECT_FALSE(shown("activity.summary"));
    EXPECT_TRUE(shown("activity.tabs"));
    EXPECT_TRUE(shown("activity.cpuMode"));
    EXPECT_TRUE(shown("activity.grouped"));
    EXPECT_TRUE(shown("activity.table"));
    EXPECT_TRUE(shown("table.loading"));

    // Set while the CPU tab is open, to show that hiding the picker on the memory tab leaves the
    // chosen mode alone.
    model.setPerCore(true);
    model.setTab(ActivityTab::memory);
    EXPECT_FALSE(shown("activity.cpuMode"));
    EXPECT_TRUE(shown("activity.search"));
    EXPECT_TRUE(model.perCore());

    model.setTab(ActivityTab::agents);
    EXPECT_FALSE(shown("activity.controls"));
    EXPECT_FALSE(shown("activity.search"));
    EXPECT_FALSE(shown("activity.totals"));
    EXPECT_FALSE(shown("activity.table"));
    EXPECT_TRUE(shown("activity.agents"));

    ProcessRow mail;
    mail.pid = 40;
    mail.name = QStringLiteral("Mail");
    // The second argument asks for a forced quit: true gives the title "Force Quit Mail?", false
    // further down gives a button that says "Quit".
    model.askToQuit(mail, true);
    // Sought through the QObject tree, since a dialog need not be an item in the visual tree as
    // its buttons are.
    auto *dialog = panel->findChild<QObject *>(QStringLiteral("activity.confirmQuit"));
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->property("visible").toBool());
    EXPECT_EQ(dialog->property("title").toString(), "Force Quit Mail?");
    // Starts one level above the content item when there is one, so that a layer beside the
    // content item is searched as well.
    QObject *cancel = under(window->contentItem()->parentItem() ? window->contentItem()->parentItem()
                                                                : window->contentItem(),
                            QStringLiteral("activity.confirmQuit.cancel"));
    ASSERT_TRUE(cancel);
    // Emits the signal by name, without a mouse event. The handlers run before the call returns,
    // so the lines below can check the result at once.
    QMetaObject::invokeMethod(cancel, "clicked");
    EXPECT_FALSE(model.quitAsk());
    EXPECT_FALSE(dialog->property("visible").toBool());
    EXPECT_EQ(activity.quits, 0);

    // Asks again because Cancel dropped the first request. The count going from 0 to exactly 1
    // shows that the cancelled one was not carried out later.
    model.askToQuit(mail, false);
    QObject *act = under(window->contentItem()->parentItem() ? window->contentItem()->parentItem()
                                                             : window->contentItem(),
                         QStringLiteral("activity.confirmQuit.act"));
    ASSERT_TRUE(act);
    EXPECT_EQ(act->property("text").toString(), "Quit");
    QMetaObject::invokeMethod(act, "clicked");
    EXPECT_EQ(activity.quits, 1);
    EXPECT_FALSE(model.quitAsk());
}

} // namespace
} // namespace orvane::agentui

// The Checkup page in a QML engine: before the first checkup it shows the reading indicator and no
// score badge or area grid; once the model has a checkup, the badge and the grid take their place.
#include "OrvaneAgentUI/AgentUIModule.h"
#include "OrvaneAgentUI/Checkup/CheckupModel.h"
#include "OrvaneAgentUI/Checkup/CheckupPageState.h"
#include "OrvaneSpec/HealthServices/ActivityProviding.h"
#include "OrvaneSpec/HealthServices/CheckupProviding.h"
#include "Platform/DesktopApps.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>
#include <memory>

namespace orvane::agentui {
namespace {

// Runs a real CheckupModel and CheckupPageState over sources that answer from memory, and hands
// the state to a CheckupPage created from inline QML. The sources' coroutines never wait on
// anything, so the only step that changes the page is the one call to readCheckup(). The test
// looks up three items by object name and compares their visibility before and after that call.
class PageCheckups : public CheckupProviding {
public:
    QCoro::Task<MacCheckup> checkup(std::optional<VitalsSnapshot>) override
    {
        MacCheckup made;
        // One section is enough for the model to count as having a checkup; the history stays
        // empty.
        made.sections
            = { CheckupSection { CheckupArea::memory, "Fine.", CheckupStatus::good, {}, std::nullopt, {} } };
        co_return made;
    }
    QCoro::Task<QList<CheckupPoint>> history() override { co_return QList<CheckupPoint>(); }
    QCoro::Task<void> forgetSlowChecks() override { co_return; }
};

// Satisfies the model's constructor: no sample, empty details and outcomes, and no refusal to
// quit.
class PageActivity : public ActivityProviding {
public:
    QCoro::Task<std::optional<ActivitySample>> sample(ActivityNeeds) override { co_return std::nullopt; }
    QCoro::Task<ProcessDetails> details(ProcessRow) override { co_return ProcessDetails(); }
    std::optional<QString> refusalToQuit(const ProcessRow &) const override { return std::nullopt; }
    QCoro::Task<QuitOutcome> quit(ProcessRow, bool) override { co_return QuitOutcome(); }
    std::optional<QString> refusalToQuitSession(const AgentSession &) const override { return std::nullopt; }
    QCoro::Task<QuitOutcome> quitSession(AgentSession, bool) override { co_return QuitOutcome(); }
};

class PageApps : public platform::DesktopAppsSource {
public:
    platform::DesktopAppIndex index() const override { return {}; }
};

TEST(CheckupPageTest, BeforeAndAfterTheFirstCheckup)
{
    // The sources come before the model and the state built on them, so they are destroyed last.
    PageCheckups checkups;
    PageActivity activity;
    PageApps apps;
    CheckupModel model(checkups, activity, [] { return std::optional<VitalsSnapshot>(); }, {});
    CheckupPageState state(model, apps, QLocale(QLocale::English, QLocale::UnitedStates));

    QQmlEngine engine;
    installAgentUI(engine);
    QQmlComponent component(&engine);
    // `checkup` is a required property, so creation fails unless the state is passed in as an
    // initial property, as it is below.
    component.setData(
        "import QtQuick\nimport OrvaneAgentUI\n"
        "Item { id: root; width: 1200; height: 800; required property CheckupPageState checkup\n"
        "  CheckupPage { anchors.fill: parent; state: root.checkup; shown: false } }",
        QUrl());
    const std::unique_ptr<QObject> made(component.createWithInitialProperties(
        { { QStringLiteral("checkup"), QVariant::fromValue(&state) } }));
    ASSERT_TRUE(made) << component.errorString().toStdString();
    const auto visible = [&](const char *name) {
        auto *item = made->findChild<QQuickItem *>(QString::fromLatin1(name));
        // A missing item is a failure of its own; otherwise a renamed one would pass as hidden. It
        // also means the badge and grid must exist before the first checkup, merely invisible.
        EXPECT_TRUE(item) << name;
        // isVisible() covers the ancestors as well, so an item inside a hidden parent counts as
        // hidden.
        return item && item->isVisible();
    };
    EXPECT_TRUE(visible("readingIndicator"));
    EXPECT_FALSE(visible("scoreBadge"));
    EXPECT_FALSE(visible("areaGrid"));
    EXPECT_FALSE(model.pageShown());

    // Runs the event loop until the reading is done, so the checks below see the finished checkup.
    QCoro::waitFor(model.readCheckup());
    EXPECT_FALSE(visible("readingIndicator"));
    EXPECT_TRUE(visible("scoreBadge"));
    EXPECT_TRUE(visible("areaGrid"));
}

} // namespace
} // namespace orvane::agentui

/*
 * Checks how apps are sorted and compared, and what a workspace answers when it leaves the
 * optional operations out. The ordering tests build MacApp values by hand and pass them to
 * appOrder and sortApps, so no desktop is needed. The last test calls the inherited defaults on a
 * minimal subclass and uses waitFor to run each coroutine to its result.
 */
#include "OrvaneTools/Workspace/MacWorkspace.h"

#include <QCoroTask>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::tools;

namespace {

TEST(MacApp, Order)
{
    const MacApp upper { QStringLiteral("SAFARI") };
    const MacApp lower { QStringLiteral("safari") };
    // appOrder is a strict "comes before": false both ways round means the two names rank the
    // same.
    EXPECT_FALSE(appOrder(upper, lower));
    EXPECT_FALSE(appOrder(lower, upper));
    // A tab sorts as a space; a decomposed accent sorts with the composed letter.
    EXPECT_FALSE(appOrder(MacApp { QStringLiteral("a\tb") }, MacApp { QStringLiteral("a b") }));
    // Compared unprepared, the plain e (U+0065) would come before U+00E9 and the tab (9) before
    // the space (32), so both checks are put in the direction that would then give true.
    EXPECT_FALSE(appOrder(MacApp { QStringLiteral("Cafe\u0301") }, MacApp { QStringLiteral("Caf\u00E9") }));
    // By raw character codes the capitals would lead: Calendar, Zoom, app store.
    QList<MacApp> apps { MacApp { "Zoom" }, MacApp { "app store" }, MacApp { "Calendar" } };
    sortApps(apps);
    EXPECT_EQ(apps[0].name, QStringLiteral("app store"));
    EXPECT_EQ(apps[2].name, QStringLiteral("Zoom"));

    // Equality is stricter than order: two values with the same name differ once the process or
    // the hidden state does.
    MacApp running = upper;
    running.processIdentifier = 42;
    EXPECT_NE(running, upper);
    MacApp hidden = upper;
    hidden.isHidden = true;
    EXPECT_NE(hidden, upper);
}

TEST(MacApp, SortingIsStableAndComparesFoldedScalars)
{
    // Takes a copy, so the table's lists stay as written, and adds the path, without which apps of
    // the same name would look alike. An app with no location ends in a bare @.
    const auto sorted = [](QList<MacApp> apps) {
        sortApps(apps);
        QStringList shown;
        for (const MacApp &app : apps)
            shown.append(app.name + u'@' + app.location.path());
        return shown;
    };
    // Where names tie, the inputs have their paths in descending order (/b then /a, /z then /a),
    // so a sort that broke ties by path would fail here.
    const struct {
        const char *label;
        QList<MacApp> apps;
        QStringList expected;
    } cases[] = {
        // An accented initial sorts after z, whether its accent is composed or not.
        { "scalars",
          { MacApp { "Zoom" }, MacApp { "calendar" }, MacApp { QStringLiteral("Éclair") } },
          { "calendar@", "Zoom@", QStringLiteral("Éclair@") } },
        { "case only: the gathering's order",
          { MacApp { "notes", {}, QUrl::fromLocalFile("/b") },
            MacApp { "Notes", {}, QUrl::fromLocalFile("/a") } },
          { "notes@/b", "Notes@/a" } },
        { "same name in two folders",
          { MacApp { "Maps", {}, QUrl::fromLocalFile("/z") }, MacApp { "Atlas" },
            MacApp { "Maps", {}, QUrl::fromLocalFile("/a") } },
          { "Atlas@", "Maps@/z", "Maps@/a" } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(sorted(c.apps), c.expected) << c.label;
}

// A workspace that implements only what it must: the four optional operations keep their defaults.
class BareWorkspace final : public MacWorkspace {
public:
    // With both lists empty, an app found in the test below could come only from findApp's own
    // default.
    QCoro::Task<QList<MacApp>> runningApps() override { co_return {}; }
    QCoro::Task<QList<MacApp>> installedApps() override { co_return {}; }
    QCoro::Task<Outcome> open(QUrl) override { co_return Done {}; }
    QCoro::Task<Outcome> open(QUrl, std::optional<QUrl>) override { co_return Done {}; }
    QCoro::Task<std::optional<QUrl>> defaultAppForFile(QUrl) override { co_return std::nullopt; }
    QCoro::Task<QList<QUrl>> appsToOpen(QUrl) override { co_return {}; }
    QCoro::Task<void> revealInFinder(QList<QUrl>) override { co_return; }
    QCoro::Task<bool> quit(MacApp) override { co_return true; }
    QCoro::Task<std::optional<QUrl>> defaultAppForLink(QUrl) override { co_return std::nullopt; }
    QCoro::Task<Outcome> openSettingsLink(QUrl) override { co_return Done {}; }
    QCoro::Task<std::optional<QSet<QString>>> settingsExtensions() override { co_return std::nullopt; }
    QCoro::Task<Outcome> openMapsLink(QUrl) override { co_return Done {}; }
    QCoro::Task<Outcome> openWebPage(QUrl) override { co_return Done {}; }
    QCoro::Task<Outcome> openWebSearch(QUrl) override { co_return Done {}; }
    QCoro::Task<Outcome> openSupportMail(QUrl) override { co_return Done {}; }
    QCoro::Task<Outcome> openInBackground(QUrl) override { co_return Done {}; }
};

TEST(MacWorkspace, DefaultsFindNothingAndRefuseToChangeTheDesktop)
{
    BareWorkspace workspace;
    EXPECT_TRUE(QCoro::waitFor(workspace.findApp(QStringLiteral("Safari"))).isEmpty());
    EXPECT_EQ(QCoro::waitFor(workspace.wallpaper()), std::nullopt);
    const auto wallpaper = QCoro::waitFor(workspace.setWallpaper(QUrl::fromLocalFile("/tmp/a.png")));
    // Stops the test on a success, since only a failed outcome has an error to read.
    ASSERT_FALSE(wallpaper);
    EXPECT_EQ(wallpaper.error().kind, WorkspaceFailure::Kind::featureUnsupported);
    const auto browser = QCoro::waitFor(workspace.setDefaultBrowser(QUrl::fromLocalFile("/usr/bin/firefox")));
    ASSERT_FALSE(browser);
    EXPECT_EQ(browser.error().kind, WorkspaceFailure::Kind::featureUnsupported);
}

} // namespace

// The welcome's pieces drawn offscreen: the travel identities of a starter tile's title and a hero
// greeting, and where a starter tile answers a press.
#include "OrvaneAgentUI/AgentUIModule.h"
#include "OrvaneDesign/Motion/Travel.h"
#include "OrvaneDesign/Page/PageContext.h"
#include "OrvaneDesign/Page/PageShowing.h"
#include "tests/Support/QtPrinting.h"
#include "tests/Support/VisibleItems.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <tuple>

namespace orvane::agentui {
namespace {

using design::PageContext;
using design::PageShowing;
using design::Travel;
using design::TravelSpace;

// Loads snippets of the agent's QML module into a real but software-rendered window, then reads
// the resulting items from C++. The fixture owns the engine and the window; make() hangs each
// scene under the window, and named() and travelOf() dig out the parts to check. What a title may
// carry is steered through PageContext on two levels: the travel space on the window and the
// page's state on the scene. The press test sends mouse clicks to the same window, so scene
// positions are window positions.
class WelcomeViewsTest : public ::testing::Test {
protected:
    // Qt takes the graphics API only before the first QQuickWindow exists, and each test builds
    // its own window as a member, so this runs once ahead of them all.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        installAgentUI(engine);
        window.resize(900, 700);
        window.show();
    }

    // The agent's module alone names the welcome's pieces.
    QQuickItem *make(const QByteArray &qml)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport OrvaneAgentUI\n" + qml, QUrl("qrc:/welcome.qml"));
        auto *item = qobject_cast<QQuickItem *>(component.create());
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (item) {
            // create() leaves the item to its caller. The QObject parent makes the window its
            // owner; the parent item on the next line is what puts it into the drawn scene.
            item->setParent(&window);
            item->setParentItem(window.contentItem());
        }
        return item;
    }

    static QQuickItem *named(QQuickItem *root, const char *name)
    {
        const QList<QQuickItem *> found = test::itemsNamedBelow(root, name);
        // Not fatal: the caller gets null after the failure is recorded, and checks it with
        // ASSERT_TRUE before use.
        EXPECT_FALSE(found.isEmpty()) << name;
        return found.isEmpty() ? nullptr : found.first();
    }

    static Travel *travelOf(QQuickItem *item)
    {
        // `false` means do not create: an item without a Travel attachment gives null here rather
        // than gaining an empty one.
        return qobject_cast<Travel *>(qmlAttachedPropertiesObject<Travel>(item, false));
    }

    // Members go in reverse order, so the window and the items it owns are destroyed while the
    // engine still lives.
    QQmlEngine engine;
    QQuickWindow window;
};

TEST_F(WelcomeViewsTest, StarterTitlesAndHeroGreetingsTravel)
{
    TravelSpace space;
    PageContext::of(&window)->setTravelSpace(&space);
    QQuickItem *scene = make(R"(
Column {
    width: 600
    StarterTile { width: 260; symbol: "folder"; title: "Find large videos"; line: "In your home folder"
                  request: "\n  Find large videos  \nand list them" }
    Greeting { objectName: "hero"; width: 400; title: "Good evening"; line: "What shall we do?"; hero: true }
    Greeting { objectName: "plain"; width: 400; title: "Up late?"; line: "Ask anything." }
})");
    ASSERT_TRUE(scene);
    QQuickItem *starter = named(scene, "starterTitle");
    QQuickItem *hero = named(named(scene, "hero"), "greetingTitle");
    QQuickItem *plain = named(named(scene, "plain"), "greetingTitle");
    ASSERT_TRUE(starter && hero && plain);

    const struct {
        const char *name;
        std::optional<std::tuple<bool, bool, bool>> page; // shown, travels, enabled
        bool space;
        QString starter;
        QString hero;
    } cases[] = {
        { "outside a page", std::nullopt, true, "words:Find large videos", "words" },
        { "a page that lets words travel", std::tuple { true, true, true }, true, "words:Find large videos",
          "words" },
        { "a page that keeps them", std::tuple { true, false, true }, true, "", "" },
        { "no travel space", std::nullopt, false, "", "" },
    };
    for (const auto &c : cases) {
        std::unique_ptr<PageShowing> page;
        if (c.page) {
            page = std::make_unique<PageShowing>(std::get<0>(*c.page), std::get<1>(*c.page),
                                                 std::get<2>(*c.page));
            // Set on the scene, below the window that holds the travel space, so a case can change
            // the page without touching the space.
            PageContext::of(scene)->setPageShowing(page.get());
        }
        // Set or reset on each pass, so no case depends on the one before it.
        if (c.space)
            PageContext::of(&window)->setTravelSpace(&space);
        else
            PageContext::of(&window)->resetTravelSpace();
        // Read straight after the context changes, with no event loop in between: the identity has
        // to follow at once.
        EXPECT_EQ(travelOf(starter)->travelling(), c.starter) << c.name;
        EXPECT_EQ(travelOf(hero)->travelling(), c.hero) << c.name;
        EXPECT_EQ(travelOf(plain) ? travelOf(plain)->travelling() : QString(), QString()) << c.name;
        // `page` dies at the end of this pass, so the scene has to let go of it first.
        PageContext::of(scene)->resetPageShowing();
    }
    // `space` is local to this test while the window belongs to the fixture and outlives it.
    PageContext::of(&window)->resetTravelSpace();
}

TEST_F(WelcomeViewsTest, StarterTilesAnswerInsideTheirRoundedShape)
{
    QQuickItem *tile = make(R"(
StarterTile { x: 100; y: 100; width: 260; symbol: "folder"; title: "Find large videos"; line: "In your home folder"
              request: "Find large videos" })");
    ASSERT_TRUE(tile);
    // The scene sets no height, so this is the tile's own. The far corner case rests on it: (258,
    // 126) is 2 in from the right and bottom edges of 260 by 128.
    EXPECT_EQ(tile->height(), 128);
    const struct {
        const char *name;
        QPoint at; // in the tile
        int presses;
    } cases[] = {
        { "on the words", QPoint(40, 100), 1 },
        { "on the padding", QPoint(6, 64), 1 },
        { "on the padding near a corner", QPoint(10, 12), 1 },
        { "outside the rounded corner", QPoint(2, 2), 0 },
        { "outside the far corner", QPoint(258, 126), 0 },
    };
    for (const auto &c : cases) {
        QSignalSpy clicked(tile, SIGNAL(clicked()));
        // The tile sits at (100, 100) in the window, so (10, 12) in the tile is pressed at (110,
        // 112).
        QTest::mouseClick(&window, Qt::LeftButton, {}, c.at + QPoint(100, 100));
        EXPECT_EQ(clicked.count(), c.presses) << c.name;
    }
}

} // namespace
} // namespace orvane::agentui

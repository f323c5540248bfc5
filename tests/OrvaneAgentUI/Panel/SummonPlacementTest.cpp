// Where the summon panel's window goes: the screen chosen by anchor, mouse or main screen, the content
// kept inside the free area (the right margin winning on a narrow screen), the anchor's share, the
// window's height and the tallest content, in top-down coordinates; and the shape's notifications.
#include "OrvaneAgentUI/Panel/SummonPlacement.h"

#include "tests/Support/QtPrinting.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace orvane::agentui;
using namespace orvane::machineui;

// The expected numbers follow from a window 524 wide with 460 of content, 32 in from either side.
// The content keeps 8 from the screen's edges: at the right 1440 - 8 - 460 - 32 = 940, at the left
// 8 - 32 = -24. On the 400 wide screen both margins cannot hold, and the right one gives 400 - 8 -
// 460 - 32 = -100.
TEST(SummonPlacementTest, PlacesTheWindowOnTheRightScreen)
{
    // The first rectangle is the whole screen and the second its free area. This one has 25 taken
    // at the top and 25 at the bottom, so its free area ends at 875.
    const SummonPlacement::Screen wide { QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 850) };
    const SummonPlacement::Screen plain { QRectF(0, 0, 1440, 875), QRectF(0, 0, 1440, 875) };
    const SummonPlacement::Screen second { QRectF(1440, 0, 800, 600), QRectF(1440, 0, 800, 600) };
    const SummonPlacement::Screen shortScreen { QRectF(0, 0, 800, 300), QRectF(0, 0, 800, 300) };
    const SummonPlacement::Screen narrow { QRectF(0, 0, 400, 700), QRectF(0, 0, 400, 700) };
    // A panel along the bottom, where tray icons sit.
    const SummonPlacement::Screen bottomPanel { QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 860) };
    const struct {
        const char *name;
        QList<SummonPlacement::Screen> screens;
        std::optional<QRectF> anchor;
        QPointF mouse;
        // Without an anchor the window is centred at the top of the free area: 720 - 262 = 458.
        // With one it is centred under the anchor and starts at its bottom edge: an anchor at 600,
        // 100 of 80 by 30 gives x 640 - 262 = 378 and y 130. The height is 558, or what is left
        // above the free area's bottom.
        QRectF window;
        // Where the anchor's centre falls across the content, from 0 to 1: a centre at 1340 over
        // content starting at 972 gives 368 / 460 = 0.8. It is held between 0.05 and 0.95, so the
        // anchors at the very edges, which come out at -3 / 460 and 463 / 460, give those bounds.
        double share;
        // The window's height less 38, so 558 gives 520, but not under 360. A window cut to 300 or
        // to 40 still has 360 here, more than the window itself.
        double tallest;
    } cases[] = {
        { "no anchor", { plain }, std::nullopt, QPointF(10, 10), QRectF(458, 0, 524, 558), 0.5, 520 },
        { "an anchor at the right in the top bar",
          { wide },
          QRectF(1330, 0, 20, 25),
          QPointF(0, 0),
          QRectF(940, 25, 524, 558),
          0.8,
          520 },
        { "an anchor at the very left",
          { wide },
          QRectF(0, 0, 10, 25),
          QPointF(0, 0),
          QRectF(-24, 25, 524, 558),
          0.05,
          520 },
        { "an anchor at the very right",
          { wide },
          QRectF(1430, 0, 10, 25),
          QPointF(0, 0),
          QRectF(940, 25, 524, 558),
          0.95,
          520 },
        { "hanging under an anchor inside the free area",
          { wide },
          QRectF(600, 100, 80, 30),
          QPointF(0, 0),
          QRectF(378, 130, 524, 558),
          0.5,
          520 },
        { "a short screen",
          { shortScreen },
          std::nullopt,
          QPointF(1, 1),
          QRectF(138, 0, 524, 300),
          0.5,
          360 },
        { "the right margin wins on a narrow screen",
          { narrow },
          std::nullopt,
          QPointF(1, 1),
          QRectF(-100, 0, 524, 558),
          0.5,
          520 },
        { "an anchor on no screen counts as none: the mouse's screen",
          { plain, second },
          QRectF(5000, 5000, 10, 10),
          QPointF(1500, 10),
          QRectF(1578, 0, 524, 558),
          0.5,
          520 },
        { "an anchor in a bottom panel counts as none: the mouse's screen",
          { bottomPanel },
          QRectF(1300, 870, 20, 20),
          QPointF(1310, 880),
          QRectF(458, 0, 524, 558),
          0.5,
          520 },
        { "an anchor reaching into a bottom panel counts as none",
          { bottomPanel },
          QRectF(1300, 850, 20, 20),
          QPointF(1310, 880),
          QRectF(458, 0, 524, 558),
          0.5,
          520 },
        { "an anchor ending at the free area's bottom counts as none",
          { bottomPanel },
          QRectF(1300, 840, 20, 20),
          QPointF(1310, 880),
          QRectF(458, 0, 524, 558),
          0.5,
          520 },
        { "an anchor in a bottom panel with the mouse on another screen: that screen",
          { bottomPanel, second },
          QRectF(1300, 870, 20, 20),
          QPointF(1500, 10),
          QRectF(1578, 0, 524, 558),
          0.5,
          520 },
        { "hanging under an anchor inside the free area above a bottom panel",
          { bottomPanel },
          QRectF(600, 100, 80, 30),
          QPointF(0, 0),
          QRectF(378, 130, 524, 558),
          0.5,
          520 },
        { "hanging under an anchor low in the free area above a bottom panel",
          { bottomPanel },
          QRectF(1300, 800, 20, 20),
          QPointF(1310, 880),
          QRectF(940, 820, 524, 40),
          338.0 / 460,
          360 },
        { "mouse on no screen: the main screen",
          { plain, second },
          std::nullopt,
          QPointF(-50, -50),
          QRectF(458, 0, 524, 558),
          0.5,
          520 },
    };
    for (const auto &c : cases) {
        // The main screen is the first one in every row. That matters in the last row alone, where
        // neither an anchor nor the mouse picks a screen.
        const auto placed = SummonPlacement::place(c.screens, 0, c.anchor, c.mouse);
        ASSERT_TRUE(placed) << c.name;
        EXPECT_EQ(placed->window, c.window) << c.name;
        EXPECT_DOUBLE_EQ(placed->anchor, c.share) << c.name;
        EXPECT_DOUBLE_EQ(placed->tallest, c.tallest) << c.name;
    }
    // With no screens the main index of 0 points at nothing, and the answer is an empty placement.
    EXPECT_EQ(SummonPlacement::place({}, 0, std::nullopt, QPointF()), std::nullopt);
}

// Without an anchor both panels go on the screen under the mouse, else on the main one, else on none.
TEST(SummonPlacementTest, ChoosesTheScreenUnderTheMouseElseTheMainOne)
{
    const SummonPlacement::Screen left { QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875) };
    const SummonPlacement::Screen right { QRectF(1440, 0, 800, 600), QRectF(1440, 0, 800, 600) };
    const QList<SummonPlacement::Screen> both { left, right };
    const struct {
        const char *name;
        QList<SummonPlacement::Screen> screens;
        // May lie outside the list, as -1 and 2 do below. Such an index counts as no main screen,
        // which shows only when the mouse is on no screen either.
        qsizetype main;
        QPointF mouse;
        int chosen; // index in `screens`, -1: none
    } cases[] = {
        { "the mouse's screen before the main one", both, 0, QPointF(1500, 100), 1 },
        { "the mouse on the first screen", both, 1, QPointF(10, 10), 0 },
        { "the mouse on no screen: the main one", both, 1, QPointF(-50, 2000), 1 },
        { "no main screen and the mouse off every screen", both, -1, QPointF(-50, 2000), -1 },
        { "a main screen past the list", both, 2, QPointF(-50, 2000), -1 },
        { "no screens at all", {}, 0, QPointF(10, 10), -1 },
    };
    for (const auto &c : cases) {
        const SummonPlacement::Screen *screen = SummonPlacement::screenOf(c.screens, c.main, c.mouse);
        // The returned pointer points into the list that was passed in, so its distance from the
        // list's start is the index. A null pointer becomes -1, the table's sign for none.
        const int index = screen ? int(screen - c.screens.constData()) : -1;
        EXPECT_EQ(index, c.chosen) << c.name;
    }
}

TEST(SummonPlacementTest, TheShapeNotifiesOnlyChanges)
{
    PanelShape shape;
    EXPECT_EQ(shape.tallest(), 520);
    // The spies start after the first reading and count one signal each: setting 520 again is
    // silent because it is the starting value, the first 400 notifies, and the second does not.
    // The shortcut goes the same way.
    QSignalSpy tallest(&shape, &PanelShape::tallestChanged);
    QSignalSpy shortcut(&shape, &PanelShape::shortcutChanged);
    shape.setTallest(520);
    shape.setTallest(400);
    shape.setTallest(400);
    shape.setShortcut(QStringLiteral("Alt+Space"));
    shape.setShortcut(QStringLiteral("Alt+Space"));
    EXPECT_EQ(tallest.size(), 1);
    EXPECT_EQ(shortcut.size(), 1);
}

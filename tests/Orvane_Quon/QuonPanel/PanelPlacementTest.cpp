// Where the menu bar panel opens and how its frame follows the content's height.
#include "Orvane_Quon/QuonPanel/PanelPlacement.h"

#include <QList>

#include <gtest/gtest.h>

namespace orvane::quon {
namespace {

// Checks the panel's geometry as plain rectangles, without opening a window. The first test runs a
// table of anchors and screens through place(); the second feeds new heights to resized() for a
// frame already placed. Both depend on the growth direction, which decides whether the top or the
// bottom edge stays fixed.
TEST(PanelPlacementTest, HangsUnderItsIconKeepingClearOfTheRightEdge)
{
    const QSizeF size(400, 560);
    const QRectF screen(0, 28, 1920, 1052); // a top bar of 28 points
    struct Case {
        const char *name;
        std::optional<QRectF> anchor;
        std::optional<QRectF> available;
        QSizeF size;
        QRectF frame;
        bool growsUp;
    };
    // The icon at 900 has its centre at 911, so a 400 wide panel starts at 711, and its top is 2 +
    // 22 + 6 = 30. At the right edge the limit is 1920 - 8 - 400 = 1512. Above a bottom icon the
    // top is 1050 - 6 - 560 = 484. Without a screen the icon's own right edge, 1902, gives 1494.
    const QList<Case> cases = {
        { "centred under an icon in the middle", QRectF(900, 2, 22, 22), screen, size,
          QRectF(711, 30, 400, 560), false },
        { "moved left to 8 points from the right edge", QRectF(1880, 2, 22, 22), screen, size,
          QRectF(1512, 30, 400, 560), false },
        { "6 points under the icon whatever the height", QRectF(900, 2, 22, 22), screen, QSizeF(400, 300),
          QRectF(711, 30, 400, 300), false },
        { "the pointer alone as the anchor", QRectF(1000, 10, 0, 0), screen, size, QRectF(800, 16, 400, 560),
          false },
        { "a bottom panel: above the icon, growing up", QRectF(900, 1050, 22, 22), screen, size,
          QRectF(711, 484, 400, 560), true },
        { "no screen: the icon stands for it", QRectF(1880, 2, 22, 22), std::nullopt, size,
          QRectF(1494, 30, 400, 560), false },
        { "no anchor: the top right corner", std::nullopt, screen, size, QRectF(1512, 34, 400, 560), false },
    };
    for (const Case &each : cases) {
        const PanelPlacement::Placed placed = PanelPlacement::place(each.anchor, each.available, each.size);
        EXPECT_EQ(placed.frame, each.frame) << each.name;
        EXPECT_EQ(placed.growsUp, each.growsUp) << each.name;
    }
}

TEST(PanelPlacementTest, ResizingKeepsTheEdgeNextToTheIcon)
{
    const QRectF frame(100, 30, 400, 560);
    // Half a point of difference in either direction yields no new frame, while a larger change is
    // taken unrounded, as 600.6 shows.
    EXPECT_EQ(PanelPlacement::resized(frame, 560.5, false), std::nullopt);
    EXPECT_EQ(PanelPlacement::resized(frame, 559.5, true), std::nullopt);
    EXPECT_EQ(PanelPlacement::resized(frame, 480, false), QRectF(100, 30, 400, 480));
    EXPECT_EQ(PanelPlacement::resized(frame, 600.6, false), QRectF(100, 30, 400, 600.6));
    // Growing upwards keeps the bottom edge at 590.
    EXPECT_EQ(PanelPlacement::resized(frame, 480, true), QRectF(100, 110, 400, 480));
}

} // namespace
} // namespace orvane::quon

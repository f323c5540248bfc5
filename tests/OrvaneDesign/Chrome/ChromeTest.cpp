// Window chrome rules, surfaces' appearance values and page showing.
#include "OrvaneDesign/Chrome/Chrome.h"

#include "OrvaneDesign/Chrome/Appearance.h"
#include "OrvaneDesign/Motion/Motion.h"
#include "OrvaneDesign/Page/PageShowing.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace orvane::design {
namespace {

// Pins down the numbers behind the window chrome. The sidebar, fade band and backdrop checks pass
// plain values to functions and compare the results, so they need no window. The appearance check
// works on shared objects instead: each step builds on the settings applied before it, so its
// order matters. The page checks use local PageShowing objects, first for the signals they send
// and then as the optional page argument of the travel and help functions, where a null pointer
// means no page.
TEST(SidebarFitTest, HidesBelowTheThresholdAndShowsWithAMargin)
{
    using Change = SidebarFit::Change;
    // Hiding starts below 876 and showing at 900, so a width dragged back and forth inside that
    // gap of 24 does not make the sidebar flicker. An inspector's width moves both limits: with
    // 300 they are 1176 and 1200. A width of 0 changes nothing, and a sidebar that was not hidden
    // for room stays hidden even at 2000.
    const struct {
        double width;
        bool shown;
        bool hiddenForRoom;
        double inspector;
        Change expected;
    } cases[] = {
        { 875, true, false, 0, Change::hide },    { 876, true, false, 0, Change::none },
        { 899, false, true, 0, Change::none },    { 900, false, true, 0, Change::show },
        { 2000, false, false, 0, Change::none },  { 0, true, false, 0, Change::none },
        { 0, false, true, 0, Change::none },      { 1175, true, false, 300, Change::hide },
        { 1176, true, false, 300, Change::none }, { 1199, false, true, 300, Change::none },
        { 1200, false, true, 300, Change::show },
    };
    for (const auto &c : cases)
        EXPECT_EQ(SidebarFit::change(c.width, c.shown, c.hiddenForRoom, c.inspector), c.expected)
            << c.width << " shown " << c.shown << " inspector " << c.inspector;
}

TEST(FadeBandsTest, TopFadeAndBottomBar)
{
    // The second value is the fade, taken first from the height, and the first value is what
    // remains: 52 gives 36 and 16. A height of 10 is all fade, and a negative height counts as 0.
    EXPECT_EQ(TopFadeBands::bands(52, TopFadeBands::standard), (FadeBands { 36, 16 }));
    EXPECT_EQ(TopFadeBands::bands(10, 16), (FadeBands { 0, 10 }));
    EXPECT_EQ(TopFadeBands::bands(0, 16), (FadeBands { 0, 0 }));
    EXPECT_EQ(TopFadeBands::bands(-5, 16), (FadeBands { 0, 0 }));

    // A bar without a height takes up no room at all; the extra 52 is added only once there is
    // one, as 40 + 52 = 92 below.
    const BottomBarBands unmeasured;
    EXPECT_EQ(unmeasured.fadeBand() + unmeasured.hiddenBand() + unmeasured.insetSpacing(), 0.0);
    const BottomBarBands bar { 40 };
    EXPECT_EQ(bar.fadeBand() + bar.hiddenBand(), 92.0);
    EXPECT_EQ(bar.inset(), 40.0 + 52.0);
}

TEST(BackdropTest, RowGreysAndTheSwayingMesh)
{
    const auto light = Backdrop::palette(false);
    const auto dark = Backdrop::palette(true);
    const int lightLevels[] = { 238, 241, 243, 244 };
    const int darkLevels[] = { 27, 31, 34, 36 };
    // The 16 colours are four rows of four, and index / 4 is the row: index 5 lies in row 1, so it
    // is 241 in light and 31 in dark. The window grey equals that second row.
    for (int index = 0; index < 16; ++index) {
        EXPECT_EQ(light[size_t(index)],
                  QColor(lightLevels[index / 4], lightLevels[index / 4], lightLevels[index / 4]));
        EXPECT_EQ(dark[size_t(index)],
                  QColor(darkLevels[index / 4], darkLevels[index / 4], darkLevels[index / 4]));
    }
    EXPECT_EQ(Backdrop::windowGrey(true), QColor(31, 31, 31));
    EXPECT_EQ(Backdrop::windowGrey(false), QColor(241, 241, 241));

    // Samples many moments of the sway. Points on the left and right edges keep their x and those
    // on the top and bottom their y, so the mesh always fills its whole area. Elsewhere a point
    // strays at most 0.0551 from rest; as neighbours rest a third apart, they cannot cross.
    for (double seconds = 0; seconds < 5000; seconds += 97.3) {
        const auto points = Backdrop::meshPoints(seconds);
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                const QPointF p = points[size_t(4 * row + column)];
                const double restX = column / 3.0;
                const double restY = row / 3.0;
                if (column == 0 || column == 3)
                    EXPECT_EQ(p.x(), restX);
                else
                    EXPECT_LE(std::abs(p.x() - restX), 0.0551);
                if (row == 0 || row == 3)
                    EXPECT_NEAR(p.y(), restY, 1e-7);
                else
                    EXPECT_LE(std::abs(p.y() - restY), 0.0551);
            }
        }
    }
    // The inner points do move.
    EXPECT_NE(Backdrop::meshPoints(0)[5], Backdrop::meshPoints(10)[5]);
}

TEST(AppearanceTest, DesktopSettingsAndForcedSchemeDecideTheColours)
{
    // These are the desktop portal's color-scheme values: 1 prefers dark, 2 prefers light, and 0
    // states no preference, which must stay distinct from light so that the palette can decide.
    EXPECT_EQ(DesktopSettings::darkFromColorScheme(1), true);
    EXPECT_EQ(DesktopSettings::darkFromColorScheme(2), false);
    EXPECT_EQ(DesktopSettings::darkFromColorScheme(0), std::nullopt);

    Appearance &appearance = Appearance::shared();
    appearance.apply({ std::nullopt, true, true }, true);
    EXPECT_TRUE(appearance.dark()) << "without a portal answer the palette decides";
    EXPECT_TRUE(appearance.reduceMotion());
    EXPECT_TRUE(MotionTokens::shared().reduceMotion());
    // QColor stores alpha rounded to an integer, so it is compared with a tolerance.
    EXPECT_NEAR(appearance.drawnFill().alphaF(), 0.075, 1e-3);
    EXPECT_NEAR(appearance.drawnBorder().alphaF(), 0.14, 1e-3);
    EXPECT_EQ(appearance.drawnShadowRadius(), 10.0);

    appearance.apply({ false, std::nullopt, std::nullopt }, true);
    EXPECT_FALSE(appearance.dark()) << "the portal's word comes before the palette";
    EXPECT_FALSE(appearance.reduceMotion());
    EXPECT_NEAR(appearance.drawnFill().alphaF(), 0.72, 1e-3);
    EXPECT_EQ(appearance.window(), QColor(241, 241, 241));

    appearance.forceDark(true);
    EXPECT_TRUE(appearance.dark());
    EXPECT_EQ(appearance.window(), QColor(31, 31, 31));
    // Lifting the forced scheme brings back the portal's light setting applied above. It also
    // keeps the shared object from staying dark for later tests.
    appearance.forceDark(std::nullopt);
    EXPECT_FALSE(appearance.dark());
}

TEST(PageShowingTest, NotifiesOnlyRealChanges)
{
    PageShowing page(true, false, true);
    QSignalSpy shown(&page, &PageShowing::isShownChanged);
    QSignalSpy travels(&page, &PageShowing::travelsChanged);
    QSignalSpy enabled(&page, &PageShowing::isEnabledChanged);

    page.set(true, false, true);
    EXPECT_EQ(shown.count() + travels.count() + enabled.count(), 0);

    // Both flags start at the opposite of what is expected, so a slot that never runs fails the
    // test too.
    bool instantWhileShownChanged = false;
    QObject::connect(&page, &PageShowing::isShownChanged, &page,
                     [&] { instantWhileShownChanged = page.switchesWithoutAnimation(); });
    bool instantWhileTravelsChanged = true;
    QObject::connect(&page, &PageShowing::travelsChanged, &page,
                     [&] { instantWhileTravelsChanged = page.switchesWithoutAnimation(); });
    // Shown and travels change while enabled keeps its value, so exactly two signals are due.
    page.set(false, true, true);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(travels.count(), 1);
    EXPECT_EQ(enabled.count(), 0);
    EXPECT_TRUE(instantWhileShownChanged);
    EXPECT_FALSE(instantWhileTravelsChanged) << "travels changes outside the instant switch";
    EXPECT_FALSE(page.isShown());

    // Content outside a page counts as shown, travelling and enabled.
    EXPECT_TRUE(PageShowing::isShown(nullptr));
    EXPECT_TRUE(PageShowing::travels(nullptr));
    EXPECT_TRUE(PageShowing::isEnabled(nullptr));
}

TEST(PageShowingTest, TravelIdentitiesHelpAndMadeWhenShown)
{
    // The id comes from the first line that has text, trimmed; later lines do not count.
    EXPECT_EQ(RequestTravel::id(QStringLiteral("\n\n  large videos  \nsecond line")),
              QStringLiteral("words:large videos"));
    EXPECT_EQ(RequestTravel::id(QString()), QStringLiteral("words:"));
    EXPECT_EQ(RequestTravel::fileID(QStringLiteral("/home/a/b.txt")), QStringLiteral("file:/home/a/b.txt"));

    // Empty words rest even without a page, where other ids travel. The prefix keeps a resting id
    // from equaling the travelling id of the same words or file.
    EXPECT_EQ(RequestTravel::identity(QStringLiteral("words:"), nullptr),
              (TravelIdentity { QStringLiteral("resting words:"), false }));
    EXPECT_EQ(RequestTravel::identity(QStringLiteral("words:x"), nullptr),
              (TravelIdentity { QStringLiteral("words:x"), true }));
    const PageShowing still(true, false, true);
    EXPECT_EQ(RequestTravel::identity(QStringLiteral("file:/a"), &still),
              (TravelIdentity { QStringLiteral("resting file:/a"), false }));

    const PageShowing hidden(false, false, true);
    EXPECT_EQ(pageHelp(QStringLiteral("Help"), nullptr), QStringLiteral("Help"));
    EXPECT_EQ(pageHelp(QStringLiteral("Help"), &hidden), QString());

    // With both numbers given, content is made once making reaches step. Without a making number
    // it is always made; with one but no step it is not made, however high the number.
    const struct {
        std::optional<int> making;
        std::optional<int> step;
        bool shown;
    } cases[] = {
        { 0, 2, false },
        { 1, 2, false },
        { 2, 2, true },
        { 5, 2, true },
        { std::nullopt, 2, true },
        { 0, std::nullopt, false },
        { 9, std::nullopt, false },
        { std::nullopt, std::nullopt, true },
    };
    // In a failure message -1 stands for an absent number.
    for (const auto &c : cases)
        EXPECT_EQ(madeWhenShown(c.making, c.step), c.shown)
            << c.making.value_or(-1) << " " << c.step.value_or(-1);
}

} // namespace
} // namespace orvane::design

// The still orb's pictures: rendered once per activity and look, the orb centred in 30 × 22 points, the
// dark and light looks different; the icon's size and description with an image beside the orb; the
// square tray icon.
#include "OrvaneDesign/Orb/StillOrb.h"

#include <QPixmap>

#include <gtest/gtest.h>

namespace orvane::design {
namespace {

TEST(StillOrbTest, RendersEachPictureOnceAndKeepsIt)
{
    EXPECT_EQ(StillOrb::key(OrbActivity::thinking, true), QStringLiteral("thinking-true"));
    const int before = StillOrb::rendered();
    const QImage icon = StillOrb::icon(OrbActivity::working, false);
    EXPECT_EQ(StillOrb::rendered(), before + 2) << "the first icon of an activity renders both looks";
    const QImage dark = StillOrb::image(OrbActivity::working, true);
    const QImage light = StillOrb::image(OrbActivity::working, false);
    EXPECT_EQ(StillOrb::rendered(), before + 2) << "later requests take the kept pictures";
    EXPECT_EQ(StillOrb::image(OrbActivity::working, true).cacheKey(), dark.cacheKey());

    EXPECT_EQ(dark.size(), QSize(60, 44));
    EXPECT_EQ(dark.deviceIndependentSize(), QSizeF(30, 22));
    EXPECT_EQ(qAlpha(dark.pixel(30, 22)), 255) << "the orb in the middle";
    EXPECT_EQ(qAlpha(dark.pixel(0, 0)), 0) << "clear corners";
    EXPECT_EQ(qAlpha(dark.pixel(2, 22)), 0) << "clear sides";
    EXPECT_NE(dark.pixel(30, 22), light.pixel(30, 22)) << "the looks differ";

    // The icon alone draws the chosen look's picture at its own place.
    EXPECT_EQ(icon.deviceIndependentSize(), QSizeF(30, 22));
    EXPECT_EQ(icon.pixel(30, 22), light.pixel(30, 22));
    EXPECT_EQ(StillOrb::icon(OrbActivity::working, true).pixel(30, 22), dark.pixel(30, 22));
}

TEST(StillOrbTest, AnImageBesideTheOrbWidensTheIcon)
{
    QImage beside(80, 20, QImage::Format_ARGB32_Premultiplied);
    beside.setDevicePixelRatio(2);
    beside.fill(Qt::red);
    const QImage icon = StillOrb::icon(OrbActivity::idle, false, beside);
    EXPECT_EQ(icon.deviceIndependentSize(), QSizeF(72, 22));
    // Stretched to the full height from x 32 on, nothing drawn between the orb and the image.
    EXPECT_EQ(icon.pixel(2 * 50, 1), QColor(Qt::red).rgba());
    EXPECT_EQ(icon.pixel(2 * 50, 42), QColor(Qt::red).rgba());
    EXPECT_EQ(qAlpha(icon.pixel(2 * 31, 22)), 0);
    EXPECT_EQ(icon.pixel(30, 22), StillOrb::image(OrbActivity::idle, false).pixel(30, 22))
        << "the orb stays centred in the first 30 points";

    EXPECT_EQ(StillOrb::description(std::nullopt), QStringLiteral("Orvane"));
    EXPECT_EQ(StillOrb::description(QString()), QStringLiteral("Orvane. "));
    EXPECT_EQ(StillOrb::description(QStringLiteral("CPU 12%")), QStringLiteral("Orvane. CPU 12%"));
}

TEST(StillOrbTest, TheTrayIconIsTheSquareOrb)
{
    const QIcon icon = StillOrb::trayIcon(OrbActivity::idle, true);
    ASSERT_FALSE(icon.isNull());
    const QImage large = icon.pixmap(QSize(22, 22), 2.0).toImage();
    EXPECT_EQ(large.size(), QSize(44, 44));
    EXPECT_EQ(large.pixel(22, 22), StillOrb::image(OrbActivity::idle, true).pixel(30, 22));
}

} // namespace
} // namespace orvane::design

// The orb's values, metrics, clock, frame rate, shader blocks and its driver's settling.
#include "OrvaneDesign/Chrome/Appearance.h"
#include "OrvaneDesign/Orb/OrbDriver.h"
#include "OrvaneDesign/Orb/OrbPainter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace orvane::design {
namespace {

// Reading a raw value is exact and case sensitive: "Idle" and the empty string both give nullopt
// instead of falling back to an activity. The loop takes each member of allCases to its string and
// back, so two activities cannot share a raw value.
TEST(OrbValuesTest, ActivitiesReadExactlyTheirRawValues)
{
    EXPECT_EQ(OrbActivities::fromRawValue("waiting"), OrbActivity::waiting);
    EXPECT_EQ(OrbActivities::fromRawValue("Idle"), std::nullopt);
    EXPECT_EQ(OrbActivities::fromRawValue(""), std::nullopt);
    QStringList raw;
    for (const OrbActivity activity : OrbActivities::allCases) {
        raw << OrbActivities::rawValue(activity);
        EXPECT_EQ(OrbActivities::fromRawValue(OrbActivities::rawValue(activity)), activity);
    }
    // The joined string pins both the spelling and the order of allCases, so adding, renaming or
    // reordering an activity fails here.
    EXPECT_EQ(raw.join(u' '), QStringLiteral("idle thinking working waiting done failed"));
    EXPECT_TRUE(OrbActivities::isSettled(OrbActivity::idle));
    EXPECT_TRUE(OrbActivities::isSettled(OrbActivity::failed));
    EXPECT_FALSE(OrbActivities::isSettled(OrbActivity::waiting));
}

TEST(OrbValuesTest, PalettesAndOptions)
{
    EXPECT_EQ(OrbPalette::standard().colours()[0], namedColours::pink.dark);
    EXPECT_EQ(OrbPalette::standard().halo(), 0x8E7CFFu);
    EXPECT_EQ(OrbPalette::mixed().speeds()[1], 0.85);
    EXPECT_NE(OrbPalette::standard(), OrbPalette::violet());

    OrbOptions options;
    EXPECT_EQ(options, OrbOptions {});
    // Writing 0 into stillBeat leaves the options equal to fresh ones, whereas glow is optional,
    // so an explicit 0.0 is a choice of its own and must not compare as unset.
    options.stillBeat = 0;
    EXPECT_EQ(options, OrbOptions {});
    options.glow = 0.0;
    EXPECT_NE(options, OrbOptions {}) << "a present 0 differs from none";
}

TEST(OrbMetricsTest, FollowTheSize)
{
    const OrbMetrics m96 = OrbMetrics::make({}, 96);
    // The radius is 0.41 of the size: 96 gives 39.36, and 2 gives 0.82 further down. The clock
    // tests pass the same product to frameInterval.
    EXPECT_NEAR(m96.radius, 39.36, 1e-9);
    EXPECT_NEAR(m96.glow, 1.014, 1e-3);
    EXPECT_NEAR(m96.detail, 0.876, 1e-3);
    EXPECT_NEAR(m96.contact, 0.375, 1e-9);
    EXPECT_EQ(m96.canvas, 152);
    EXPECT_TRUE(m96.pointerLight);

    const OrbMetrics m18 = OrbMetrics::make({}, 18);
    // A small orb drops its extras: at size 18 the detail and contact are exactly 0 and the
    // pointer light is off, though all three are present at 96.
    EXPECT_NEAR(m18.glow, 0.2, 1e-12);
    EXPECT_EQ(m18.detail, 0);
    EXPECT_EQ(m18.contact, 0);
    EXPECT_EQ(m18.canvas, 22);
    EXPECT_FALSE(m18.pointerLight);

    const OrbMetrics m2 = OrbMetrics::make({}, 2);
    EXPECT_NEAR(m2.radius, 0.82, 1e-12);
    EXPECT_NEAR(OrbMetrics::make({}, 320).glow, 1.6, 1e-12);

    OrbOptions options;
    // Set options win over what the size would give. Glow is taken as it stands, and pointerLight
    // can be turned off explicitly.
    options.glow = 0.5;
    options.contactGlow = true;
    options.pointerLight = false;
    const OrbMetrics chosen = OrbMetrics::make(options, 40);
    EXPECT_EQ(chosen.glow, 0.5);
    EXPECT_EQ(chosen.contact, 0.35);
    EXPECT_FALSE(chosen.pointerLight);
}

TEST(OrbClockTest, FrameRates)
{
    // An idle orb of 72 points moves about 6.46 points a second: 10 frames a second.
    EXPECT_NEAR(OrbClock::frameInterval(OrbActivity::idle, 72 * 0.41), 0.1, 1e-12);
    // The interval depends on activity and radius together. The optional last argument doubles the
    // interval for the same working orb, from 1/60 to 1/30 of a second.
    EXPECT_NEAR(OrbClock::frameInterval(OrbActivity::working, 132 * 0.41), 1.0 / 60, 1e-12);
    EXPECT_NEAR(OrbClock::frameInterval(OrbActivity::working, 132 * 0.41, true), 1.0 / 30, 1e-12);
    EXPECT_NEAR(OrbClock::frameInterval(OrbActivity::thinking, 39.36), 1.0 / 30, 1e-12);
}

TEST(OrbClockTest, RunningFramesAdvanceAtMostATenthOfASecond)
{
    const OrbMetrics metrics = OrbMetrics::make({}, 72);
    OrbClock clock;
    // The first frame has no earlier date to measure from, so it only sets the speed and the date.
    // The beat of 0.1 checked below therefore comes wholly from the second frame.
    clock.frame(100.0, OrbActivity::working, metrics, OrbClock::Simple::running);
    EXPECT_EQ(clock.speed, 1.6) << "the first frame takes the target speed";
    const double phase = clock.phase;
    clock.frame(105.0, OrbActivity::working, metrics, OrbClock::Simple::running);
    EXPECT_NEAR(clock.phase - phase, 0.1 * 1.6, 1e-12) << "a 5 s gap counts as 0.1 s";
    EXPECT_NEAR(clock.beat, 0.1, 1e-12);

    // A frame dated before the last advances nothing but keeps its date.
    clock.frame(104.0, OrbActivity::working, metrics, OrbClock::Simple::running);
    EXPECT_NEAR(clock.beat, 0.1, 1e-12);
    // Keeping the earlier date matters for the next frame: measured from 104 it is a normal step
    // of 1/60 s. Had 105 been kept, that frame would also lie in the past and the speed would not
    // ease.
    EXPECT_EQ(clock.last, 104.0);

    // From working to idle the speed eases down: e = 2.5/60 at 60 frames a second.
    double t = 104.0;
    t += 1.0 / 60;
    clock.frame(t, OrbActivity::idle, metrics, OrbClock::Simple::running);
    // One frame closes 1/24 of the gap between 1.6 and 0.35, which brings the speed to about
    // 1.548.
    EXPECT_NEAR(clock.speed, 1.6 + (0.35 - 1.6) * (2.5 / 60), 1e-9);
    // Each frame leaves 23/24 of the remaining gap, so after 600 more of them about 1e-11 is left,
    // far inside the tolerance of 1e-6.
    for (int i = 0; i < 600; ++i) {
        t += 1.0 / 60;
        clock.frame(t, OrbActivity::idle, metrics, OrbClock::Simple::running);
    }
    EXPECT_NEAR(clock.speed, 0.35, 1e-6);
    EXPECT_NEAR(clock.look->glow, 1.0, 1e-6);
}

TEST(OrbClockTest, ModesOtherThanRunning)
{
    const OrbMetrics metrics = OrbMetrics::make({}, 72);
    OrbClock clock;
    clock.frame(1.0, OrbActivity::working, metrics, OrbClock::Simple::running);
    clock.frame(1.05, OrbActivity::working, metrics, OrbClock::Simple::running);

    // Reduced: the calm frame, no breathing, phase 1.7 every time.
    const OrbFrame reduced = clock.frame(2.0, OrbActivity::waiting, metrics, OrbClock::Simple::reduced);
    EXPECT_EQ(reduced.phase, 1.7);
    EXPECT_EQ(reduced.pulse, 0);
    EXPECT_NEAR(reduced.glow, 0.85 * metrics.glow, 1e-12);
    // A reduced frame clears the date, so a later running frame cannot count the time spent in
    // reduced motion as elapsed.
    EXPECT_FALSE(clock.last.has_value());

    // Held keeps the look; still jumps to the activity's look.
    const OrbLook before = *clock.look;
    clock.frame(3.0, OrbActivity::failed, metrics, OrbClock::Simple::held);
    EXPECT_EQ(*clock.look, before);
    clock.frame(3.0, OrbActivity::failed, metrics, OrbClock::Simple::still);
    EXPECT_EQ(*clock.look, OrbLook::target(OrbActivity::failed));

    // Settled sets the speed to exactly 0 at once, without easing. The driver test relies on this
    // when it reads the speed of an orb that has come to rest.
    clock.frame(3.0, OrbActivity::idle, metrics, OrbClock::Simple::settled);
    EXPECT_EQ(clock.speed, 0.0);

    const OrbFrame pinned
        = clock.frame(4.0, OrbActivity::idle, metrics, OrbClock::Pinned { 0.5, 1.0, QPointF(0.2, -0.1) });
    // A pinned frame takes phase and pointer from the pin, not from the running clock. The pulse
    // phase is the pin's second value divided by 2.6, so 1.0 gives about 0.385.
    EXPECT_EQ(pinned.phase, 0.5);
    EXPECT_EQ(pinned.pointer, QPointF(0.2, -0.1));
    EXPECT_NEAR(pinned.pulsePhase, 1.0 / 2.6, 1e-12);
}

TEST(OrbClockTest, AWaitingOrbBreathes)
{
    const OrbMetrics metrics = OrbMetrics::make({}, 72);
    OrbClock clock;
    // A quarter of the 3.4 s breath: the glow is at its top, +22 %.
    const OrbFrame top = clock.frame(0, OrbActivity::waiting, metrics, OrbClock::Pinned { 1.0, 3.4 / 4, {} });
    EXPECT_NEAR(top.glow, 0.85 * metrics.glow * 1.22, 1e-9);
    // Energy breathes with a quarter of the glow's swing: 22 % becomes 5.5 %, which lifts 0.92 to
    // about 0.971.
    EXPECT_NEAR(top.energy, 0.92 * (1 + 0.25 * 0.22), 1e-9);
}

TEST(OrbClockTest, PointerLeansTowardsThePointerButNeverReachesOne)
{
    const QPointF far = OrbClock::pointerOffset(QPointF(10000, 0), 96);
    // The offset is d / (1.5 × size + d), which nears 1 but cannot reach it: 10000 / 10144 is
    // about 0.986. The y check below uses the same formula, 60 / 204, or about 0.294.
    EXPECT_LT(far.x(), 1.0);
    EXPECT_GT(far.x(), 0.98);
    EXPECT_EQ(OrbClock::pointerOffset(QPointF(0, 0), 96), QPointF(0, 0));
    EXPECT_NEAR(OrbClock::pointerOffset(QPointF(0, 60), 96).y(), 60.0 / (144 + 60), 1e-12);

    // Without a window the lean eases back to the middle.
    const OrbMetrics metrics = OrbMetrics::make({}, 132);
    OrbClock clock;
    clock.pointer = QPointF(0.5, 0.5);
    clock.frame(0.0, OrbActivity::working, metrics, OrbClock::Simple::running);
    clock.frame(0.1, OrbActivity::working, metrics, OrbClock::Simple::running);
    // The frame at 0.0 only sets the date. The 0.1 s step then closes 40 % of the way to the
    // middle, from 0.5 to 0.3.
    EXPECT_NEAR(clock.pointer.x(), 0.5 * 0.6, 1e-12);
    clock.readPointer = [] { return std::optional<QPointF>(QPointF(300, 0)); };
    clock.frame(0.2, OrbActivity::working, metrics, OrbClock::Simple::running);
    // The pointer at 300 aims for 300 / (198 + 300), about 0.602, so the lean must now grow from
    // the 0.3 it had eased to.
    EXPECT_GT(clock.pointer.x(), 0.3);
}

TEST(OrbBlocksTest, OklabAndTheShaderBlocks)
{
    const Oklab white = oklab(0xFFFFFF);
    EXPECT_NEAR(white.L, 1.0, 1e-3);
    EXPECT_NEAR(white.a, 0.0, 1e-3);
    EXPECT_NEAR(white.b, 0.0, 1e-3);
    const Oklab red = oklab(0xFF0000);
    EXPECT_NEAR(red.L, 0.628, 1e-3);
    EXPECT_NEAR(red.a, 0.2249, 1e-3);

    OrbFrame frame;
    frame.phase = 0;
    frame.pulsePhase = 7.25;
    frame.glow = 1.5;
    const OrbPalette &palette = OrbPalette::standard();
    // Blob 0 sits at (0.38 R, 0) when the phase is 0.
    const QPointF blob0 = OrbGeometry::blobCentre(frame, palette, 0);
    EXPECT_NEAR(blob0.x(), 0.38, 1e-12);
    EXPECT_NEAR(blob0.y(), 0.0, 1e-12);

    const auto blobs = blobBlock(frame, palette, true);
    // These indexes pin the order of floats in the block, so moving a value breaks them. Blob 0
    // starts at index 4 with its centre in units of the radius, and index 6 holds the reciprocal
    // of its size factor, 1 / 0.85 at phase 0.
    EXPECT_NEAR(blobs[4], 0.38, 1e-6);
    EXPECT_NEAR(blobs[6], 1.0 / (std::sin(0.0) * 0.15 + 0.85), 1e-6);
    const Oklab base = oklab(0x1B1630);
    EXPECT_EQ(blobs[35], base.L);
    EXPECT_EQ(blobs[38], oklab(palette.halo()).L);

    const OrbMetrics metrics = OrbMetrics::make({}, 96);
    const auto block = frameBlock(frame, metrics, true, 2.0);
    // The radius goes in unscaled even though the scale passed is 2. The scale has its own slot at
    // index 2, and the boolean becomes 1 or 0 at index 4.
    EXPECT_NEAR(block[3], metrics.radius, 1e-5);
    EXPECT_EQ(block[2], 2.0f);
    EXPECT_EQ(block[4], 1.0f);
    EXPECT_NEAR(block[10], 0.25, 1e-6) << "the pulse phase's fraction";
    EXPECT_NEAR(block[13], metrics.contact, 1e-6);
    frame.phase = 100;
    const auto later = frameBlock(frame, metrics, false, 1.0);
    // The phase is stored within one turn however long the orb has run: taking fifteen whole turns
    // off 100 leaves about 5.75.
    EXPECT_LT(later[0], 2 * std::numbers::pi);
    EXPECT_EQ(later[4], 0.0f);
}

TEST(OrbPainterTest, FailedOrbsAreGreyAndShiftedInBrightness)
{
    OrbFrame failed;
    failed.energy = 0.42;
    failed.saturation = 0.1;
    // The shift grows with the missing energy, here 1 − 0.42 = 0.58, and the flag decides its
    // direction: −0.22 × 0.58 = −0.1276 when true, +0.1 × 0.58 = 0.058 when false.
    EXPECT_NEAR(OrbPainter::brightness(failed, true), -0.1276, 1e-9);
    EXPECT_NEAR(OrbPainter::brightness(failed, false), 0.058, 1e-9);
    const QColor red = OrbPainter::colour(0xFF0000, 1, failed, false);
    EXPECT_LT(std::abs(red.redF() - red.greenF()), 0.2f) << "nearly grey";

    // The drawn orb paints its disc and leaves the canvas corners clear.
    OrbFrame frame;
    frame.glow = 1;
    frame.energy = 1;
    frame.saturation = 1;
    const OrbMetrics metrics = OrbMetrics::make({}, 88);
    QImage image(int(metrics.canvas), int(metrics.canvas), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so without this fill the check for a clear corner
    // would read whatever was in memory.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    OrbPainter::paint(painter, metrics.canvas, frame, OrbPalette::standard(), metrics, false);
    painter.end();
    EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
}

TEST(OrbDriverTest, RestingActivitiesSettleAfterTheWaitAndMovingOnesRun)
{
    OrbDriver driver;
    driver.setSize(72);
    EXPECT_FALSE(driver.running()) << "made at rest, the orb shows its settled frame";
    EXPECT_TRUE(std::holds_alternative<OrbClock::Simple>(driver.modeNow()));
    EXPECT_EQ(std::get<OrbClock::Simple>(driver.modeNow()), OrbClock::Simple::settled);

    driver.setActivity(QStringLiteral("working"));
    EXPECT_TRUE(driver.running());
    EXPECT_EQ(driver.settled(), std::nullopt);

    driver.setActivity(QStringLiteral("idle"));
    EXPECT_TRUE(driver.running()) << "keeps moving while it comes to rest";
    QElapsedTimer waited;
    waited.start();
    // Coming to rest needs the event loop to run, so the test pumps events until the driver stops.
    // The 5 s limit keeps a driver that never settles from hanging the test; the next check then
    // fails instead.
    while (driver.running() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_FALSE(driver.running());
    EXPECT_EQ(driver.settled(), OrbActivity::idle);
    EXPECT_EQ(driver.clock().speed, 0.0);

    driver.setReduceMotion(true);
    driver.setActivity(QStringLiteral("thinking"));
    EXPECT_FALSE(driver.running()) << "reduced motion stops the timeline";
    EXPECT_EQ(driver.frame().phase, 1.7);

    // The activity stays "thinking" from here on, so with reduced motion off the orb would run.
    // Each switch is put back before the next one is tried, which leaves a single cause for each
    // stop.
    driver.setReduceMotion(false);
    driver.setPageShown(false);
    EXPECT_FALSE(driver.running()) << "a hidden page pauses the orb";
    driver.setPageShown(true);
    driver.setOnScreen(false);
    EXPECT_FALSE(driver.running());
    // Drawing when hidden overrides being off screen: the timeline runs again although
    // setOnScreen(false) still holds. The page itself is shown at this point.
    driver.setDrawsWhenHidden(true);
    EXPECT_TRUE(driver.running());
}

} // namespace
} // namespace orvane::design

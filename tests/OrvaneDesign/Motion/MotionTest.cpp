// The shared springs, their conversion to the springs our animations run, the stagger, the glide, and
// how a changing figure rolls and a changing text keeps its start.
#include "OrvaneDesign/Motion/Motion.h"

#include "OrvaneDesign/Motion/ContentTransition.h"

#include <QPointF>
#include <QVariantAnimation>

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace orvane::design {
namespace {

TEST(MotionTest, SpringsConvertToStiffnessAndDampingAtUnitMass)
{
    const struct {
        const char *name;
        Spring spring;
        double response;
        double fraction;
    } cases[] = {
        { "layout", Motion::layout, 0.45, 1.0 },  { "state", Motion::state, 0.3, 0.85 },
        { "arrival", Motion::arrival, 0.5, 0.7 }, { "page", Motion::page, 0.3, 1.0 },
        { "reduced", Motion::reduced, 0.2, 1.0 }, { "givesWay", Motion::givesWay, 0.2, 1.0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.spring.response, c.response);
        EXPECT_DOUBLE_EQ(c.spring.dampingFraction, c.fraction);
        const double omega = 2 * std::numbers::pi / c.response;
        EXPECT_NEAR(c.spring.stiffness(), omega * omega, 1e-9);
        EXPECT_NEAR(c.spring.damping(), 4 * std::numbers::pi * c.fraction / c.response, 1e-9);
    }
    EXPECT_NEAR(Motion::layout.stiffness(), 194.955, 1e-3);
    EXPECT_NEAR(Motion::layout.damping(), 27.925, 1e-3);
}

TEST(MotionTest, TheStepResponseObeysTheSpringEquation)
{
    // x'' = k (1 − x) − c x', checked by finite differences along each spring's path.
    for (const Spring &spring : { Motion::layout, Motion::state, Motion::arrival }) {
        const double h = 1e-4;
        for (double t = 0.02; t < spring.response * 2; t += spring.response / 10) {
            const double x = spring.position(t);
            const double v = (spring.position(t + h) - spring.position(t - h)) / (2 * h);
            const double a = (spring.position(t + h) - 2 * x + spring.position(t - h)) / (h * h);
            EXPECT_NEAR(a, spring.stiffness() * (1 - x) - spring.damping() * v, 0.05)
                << spring.response << " at " << t;
        }
        EXPECT_DOUBLE_EQ(spring.position(0), 0.0);
        EXPECT_NEAR(spring.position(spring.settleSeconds()), 1.0, 0.001);
    }
}

TEST(MotionTest, OnlyUnderdampedSpringsOvershoot)
{
    double peak = 0;
    for (double t = 0; t < 1; t += 0.005)
        peak = std::max(peak, Motion::arrival.position(t));
    // A damped spring overshoots by e^(−πζ/√(1−ζ²)): 4.6 % at a damping fraction of 0.7.
    EXPECT_NEAR(peak, 1 + std::exp(-std::numbers::pi * 0.7 / std::sqrt(1 - 0.49)), 1e-3);
    for (double t = 0; t < 2; t += 0.005)
        EXPECT_LE(Motion::layout.position(t), 1.0 + 1e-12);
}

TEST(MotionTest, EasingCurvesFollowTheSpringOverItsSettleTime)
{
    const QEasingCurve curve = Motion::arrival.easing();
    const double settle = Motion::arrival.settleSeconds();
    for (const double progress : { 0.1, 0.25, 0.5, 0.9 })
        EXPECT_NEAR(curve.valueForProgress(progress), Motion::arrival.position(progress * settle), 1e-9);
    EXPECT_NEAR(Motion::layout.easing().valueForProgress(1.0), 1.0, 0.001);
}

TEST(MotionTest, AFinishedSpringAnimationStandsExactlyOnItsTarget)
{
    for (const Spring &spring : { Motion::layout, Motion::state, Motion::arrival, Motion::page,
                                  Motion::reduced, Motion::givesWay }) {
        QVariantAnimation animation;
        animation.setStartValue(0.0);
        animation.setEndValue(640.0);
        animation.setDuration(int(std::lround(spring.settleSeconds() * 1000)));
        animation.setEasingCurve(spring.easing());
        animation.setCurrentTime(animation.duration());
        EXPECT_EQ(animation.currentValue().toDouble(), 640.0)
            << spring.response << " " << spring.dampingFraction;
    }
}

TEST(MotionTest, ReducedMotionSwapsEverySpring)
{
    EXPECT_EQ(Motion::choose(Motion::arrival, true), Motion::reduced);
    EXPECT_EQ(Motion::choose(Motion::arrival, false), Motion::arrival);

    MotionTokens tokens(nullptr);
    EXPECT_EQ(tokens.choose(tokens.state()), tokens.state());
    EXPECT_EQ(tokens.glideDuration(), 750);
    tokens.setReduceMotion(true);
    EXPECT_EQ(tokens.choose(tokens.state()), tokens.reduced());
    EXPECT_EQ(tokens.glideDuration(), 200);
    EXPECT_EQ(tokens.durationOf("arrival", false), tokens.arrival()->duration());
    EXPECT_EQ(tokens.durationOf("arrival", true), tokens.reduced()->duration());
    EXPECT_LT(tokens.durationOf("reduced", false), tokens.durationOf("layout", false));
    // Every spring is reached by its name, not only the first ones.
    EXPECT_EQ(tokens.durationOf("disclosure", false), tokens.disclosure()->duration());
    EXPECT_LT(tokens.durationOf("disclosure", false), tokens.durationOf("layout", false));
}

TEST(MotionTest, StaggerDelaysAreClamped)
{
    EXPECT_DOUBLE_EQ(Motion::delay(-3), 0.0);
    EXPECT_NEAR(Motion::delay(2), 0.09, 1e-12);
    EXPECT_NEAR(Motion::delay(8), 0.36, 1e-12);
    EXPECT_NEAR(Motion::delay(40), 0.36, 1e-12);
}

TEST(MotionTest, GlideStepsAdvanceAtMostOneFrameAndNeverLagMoreThanATenth)
{
    GlideStep glide;
    ASSERT_TRUE(glide.advance(1.0 / 60.0, 0.75).has_value());
    EXPECT_NEAR(glide.elapsed, 1.0 / 60.0, 1e-12);

    // Time going backwards adds nothing.
    glide.advance(0.0, 0.75);
    EXPECT_NEAR(glide.elapsed, 1.0 / 60.0, 1e-12);

    // A frame 0.5 s late catches up to 0.1 s behind the clock, not the whole way.
    glide.advance(0.5, 0.75);
    EXPECT_NEAR(glide.elapsed, 0.4, 1e-12);

    // The glide ends once its duration has passed.
    EXPECT_FALSE(glide.advance(2.0, 0.75).has_value());

    GlideStep instant;
    EXPECT_FALSE(instant.advance(0.0, 0.0).has_value());
}

TEST(MotionTest, GlideCurveRunsFromZeroToOne)
{
    EXPECT_DOUBLE_EQ(Motion::glideCurve(0), 0.0);
    EXPECT_DOUBLE_EQ(Motion::glideCurve(1), 1.0);
    double previous = 0;
    for (double x = 0.05; x < 1; x += 0.05) {
        const double y = Motion::glideCurve(x);
        EXPECT_GT(y, previous);
        previous = y;
    }
    // The curve starts slowly (control point 0.1, 0.05): a fifth of the time covers under a fifth.
    EXPECT_LT(Motion::glideCurve(0.2), 0.3);
}

// Motion that follows a reading is drawn at 30 steps a second, counted from the animation's start
// whatever its duration: over the animation's time its value changes only halfway between those
// moments (the property stands between them, and draws no frame), is the curve's own value at each,
// and ends on exactly the target. So motions of other durations started together change on the same
// frames. A curve asked for again is the one held already (a figure asks at every roll), so the few
// slots never fill with copies and hand back unheld curves.
TEST(MotionTest, AReadingsMotionIsHeldBetweenItsStepsAndEndsOnItsTarget)
{
    QEasingCurve glide(QEasingCurve::BezierSpline);
    glide.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
    const struct {
        const char *name;
        QEasingCurve curve;
        int duration;
    } cases[] = {
        { "a figure's roll", Motion::state.easing(), int(std::lround(Motion::state.settleSeconds() * 1000)) },
        { "a reduced roll", Motion::reduced.easing(), 200 },
        { "a bar's glide", glide, 400 },
        { "a figure's dip", QEasingCurve(QEasingCurve::Linear), 90 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QEasingCurve stepped;
        for (int asked = 0; asked < 40; ++asked)
            stepped = Motion::readingSteps(c.curve, c.duration);
        ASSERT_NE(stepped, c.curve) << "handed back unheld";
        // Tenths of a millisecond, to see each change at its moment.
        QList<double> changedAt;
        double last = 0;
        for (int tenth = 0; tenth <= c.duration * 10; ++tenth) {
            const double value = stepped.valueForProgress(tenth / 10.0 / c.duration);
            if (value != last)
                changedAt.append(tenth / 10.0);
            last = value;
        }
        EXPECT_EQ(last, 1.0);
        QVariantAnimation finished;
        finished.setStartValue(0.0);
        finished.setEndValue(640.0);
        finished.setDuration(c.duration);
        finished.setEasingCurve(stepped);
        finished.setCurrentTime(c.duration);
        EXPECT_EQ(finished.currentValue().toDouble(), 640.0) << "a finished animation stands on its target";
        const double steps = c.duration * 30 / 1000.0;
        EXPECT_LE(changedAt.size(), qsizetype(std::ceil(steps)));
        EXPECT_GE(changedAt.size(), qsizetype(std::ceil(steps)) - 1) << "every step drawn";
        for (qsizetype k = 0; k < changedAt.size(); ++k) {
            // Halfway to the step's moment, or at the end for a last step cut short.
            const double halfway = (k + 0.5) * 1000.0 / 30;
            EXPECT_NEAR(changedAt[k], std::min(halfway, double(c.duration)), 0.1) << k;
            const double moment = (k + 1) * 1000.0 / 30 / c.duration;
            if (moment < 1.0)
                EXPECT_NEAR(stepped.valueForProgress(moment), c.curve.valueForProgress(moment), 1e-9) << k;
        }
    }
    // An animation no longer than a step is drawn as it is.
    EXPECT_EQ(Motion::readingSteps(glide, 33), glide);
}

// Each place as "leaving>showing" with "+", "-" or "=" for its direction.
QStringList motionTestPlaces(const QList<RolledPlace> &places)
{
    QStringList written;
    for (const RolledPlace &place : places)
        written.append(place.leaving + u'>' + place.showing
                       + (place.direction > 0       ? u'+'
                              : place.direction < 0 ? u'-'
                                                    : u'='));
    return written;
}

TEST(ContentTransitionTest, ChangedDigitsRollTheWayTheValueMoves)
{
    const struct {
        const char *before, *after;
        bool reduceMotion;
        QStringList places;
    } cases[] = {
        { "9", "10", false, { ">1+", "9>0+" } }, // units stay units, the tens come in
        { "10", "9", false, { "1>-", "0>9-" } }, // the tens leave downwards
        { "1,299", "1,300", false, { "1>1=", ",>,=", "2>3+", "9>0+", "9>0+" } },
        { "999", "1,000", false, { ">1+", ">,=", "9>0+", "9>0+", "9>0+" } }, // a new separator fades in
        { "1.000", "1,000", false, { "1>1=", ".>,=", "0>0=", "0>0=", "0>0=" } }, // same value, new form
        { "007", "10", false, { "0>+", "0>1+", "7>0+" } }, // leading zeros do not count
        { "3", "4", true, { "3>4=" } }, // reduced motion cross-fades
        { "", "5", false, { ">5+" } },
    };
    for (const auto &each : cases)
        EXPECT_EQ(motionTestPlaces(ContentTransition::rolledPlaces(
                      QString::fromUtf8(each.before), QString::fromUtf8(each.after), each.reduceMotion)),
                  each.places)
            << each.before << " to " << each.after;
}

TEST(ContentTransitionTest, AChangingTextKeepsTheWholeWordsItStartsWith)
{
    const struct {
        const char16_t *before, *after;
        bool reduceMotion;
        qsizetype steady;
    } cases[] = {
        { u"Paris", u"Paris is the capital", false, 5 }, // a growing answer keeps all it had
        { u"Paris", u"Paris.", false, 5 },
        { u"Paris is", u"Paris was", false, 6 },
        { u"The tower", u"The towers", false, 4 }, // a word that changes changes whole
        { u"built 1514 and 1520", u"built 1514 and 1519", false, 15 },
        { u"Le cafe\u0301", u"Le cafe\u0300 noir", false, 3 }, // an accent belongs to its letter
        { u"a \U0001F600", u"a \U0001F601", false, 2 }, // so does half of a character
        { u"same", u"same", false, 4 },
        { u"", u"New", false, 0 },
        { u"Paris", u"Paris is the capital", true, 0 }, // reduced motion fades the whole block
    };
    for (const auto &each : cases)
        EXPECT_EQ(ContentTransition::steadyLength(QString::fromUtf16(each.before),
                                                  QString::fromUtf16(each.after), each.reduceMotion),
                  each.steady)
            << QString::fromUtf16(each.before).toStdString() << " to "
            << QString::fromUtf16(each.after).toStdString();
}

} // namespace
} // namespace orvane::design

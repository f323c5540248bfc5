// A spring given as the interface describes it (a response in seconds and a damping fraction), turned
// into the physical spring our animations run: unit mass, stiffness (2π/response)² and damping
// 4π·fraction/response. The step response from 0 to 1 is solved in closed form, so an animation can
// sample it as an easing curve over the time the spring takes to settle.
#pragma once

#include <QEasingCurve>

namespace orvane::design {

struct Spring {
    double response = 0.5; // seconds for one undamped oscillation
    double dampingFraction = 1.0; // 1: no overshoot; below 1: overshoots
    double blendDuration = 0.0;

    bool operator==(const Spring &) const = default;

    double stiffness() const;
    double damping() const;

    // Where the spring is `seconds` after it was let go from 0 towards 1, at rest.
    double position(double seconds) const;
    // The first moment from which the spring stays within 0.1 % of its target.
    double settleSeconds() const;
    // The step response over settleSeconds(), as an easing curve for Qt Quick animations; it ends on
    // exactly 1, so a finished animation stands on its target.
    QEasingCurve easing() const;
};

} // namespace orvane::design

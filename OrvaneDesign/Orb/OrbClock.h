// The orb's clock: for every frame it advances the phase at a speed that eases towards the activity's
// speed, eases the look towards the activity's look and lets the orb lean towards the pointer.
#pragma once

#include "OrvaneDesign/Orb/OrbValues.h"

#include <functional>
#include <variant>

namespace orvane::design {

struct OrbFrame {
    double phase = 0.0;
    double glow = 0.0;
    double energy = 0.0;
    double saturation = 0.0;
    double swirl = 0.0;
    double pulse = 0.0;
    double pulsePhase = 0.0;
    QPointF pointer;

    bool operator==(const OrbFrame &) const = default;
};

class OrbClock {
public:
    struct Pinned {
        double phase = 0.0;
        double beat = 0.0;
        QPointF pointer;
    };
    enum class Simple { running, held, still, settled, reduced };
    using Mode = std::variant<Pinned, Simple>;

    // Where the pointer is relative to the orb's centre, in points with y growing downwards; none when
    // the orb's window is gone, not active, or the pointer is outside it.
    using PointerReader = std::function<std::optional<QPointF>()>;

    double phase = 1.7;
    double speed = 0.35;
    double beat = 0.0;
    std::optional<OrbLook> look;
    QPointF pointer;
    std::optional<double> last; // seconds, of the previous running frame
    PointerReader readPointer;

    // Main thread only. `seconds` is the frame's date in seconds on any steady scale.
    OrbFrame frame(double seconds, OrbActivity activity, const OrbMetrics &metrics, const Mode &mode);

    // The lean towards the pointer for an orb of `size`: each axis shorter than 1.
    QPointF pointerTarget(double size) const;
    static QPointF pointerOffset(QPointF fromCentre, double size);

    // The least time between frames, in seconds, for an activity and a radius in points.
    static double frameInterval(OrbActivity activity, double radius, bool lowPower = false);
};

struct OrbDiagnostics {
    OrbDiagnostics() = delete;
    // Frames computed since launch, in any mode.
    static long long frames();
    static void countFrame();
};

} // namespace orvane::design

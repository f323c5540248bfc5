// What callers hand to the orb: the activity it shows, the palette it shows it in and the options
// that tune it; and what follows from them: the look each activity eases towards and the orb's
// metrics for a size.
#pragma once

#include <QPointF>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace orvane::design {

enum class OrbActivity { idle, thinking, working, waiting, done, failed };

struct OrbActivities {
    OrbActivities() = delete;
    static constexpr std::array<OrbActivity, 6> allCases { OrbActivity::idle,    OrbActivity::thinking,
                                                           OrbActivity::working, OrbActivity::waiting,
                                                           OrbActivity::done,    OrbActivity::failed };
    // True for the activities at rest: idle, done and failed.
    static bool isSettled(OrbActivity activity);
    static QString rawValue(OrbActivity activity);
    // Exactly the six raw values, case-sensitive; none for any other text.
    static std::optional<OrbActivity> fromRawValue(const QString &text);
    static double targetSpeed(OrbActivity activity);
};

class OrbPalette {
public:
    // Five colours (0xRRGGBB, sRGB) and five speeds, one per blob.
    OrbPalette(const std::array<std::uint32_t, 5> &colours, const std::array<double, 5> &speeds,
               std::uint32_t halo);

    const std::array<std::uint32_t, 5> &colours() const { return m_colours; }
    const std::array<double, 5> &speeds() const { return m_speeds; }
    std::uint32_t halo() const { return m_halo; }

    bool operator==(const OrbPalette &) const = default;

    // The shared palette of the application's orbs.
    static const OrbPalette &standard();
    static const OrbPalette &violet();
    static const OrbPalette &blue();
    static const OrbPalette &warm();
    static const OrbPalette &mixed();

private:
    std::array<std::uint32_t, 5> m_colours;
    std::array<double, 5> m_speeds;
    std::uint32_t m_halo;
};

struct OrbOptions {
    enum class Renderer { automatic, canvas };

    Renderer renderer = Renderer::automatic;
    std::optional<double> glow;
    std::optional<bool> contactGlow;
    std::optional<bool> pointerLight;
    bool isPaused = false;
    bool holdsActivityLook = false;
    bool drawsWhenHidden = false;
    std::optional<double> stillPhase;
    double stillBeat = 0.0;
    QPointF stillPointer;
    std::optional<double> clockTime;
    bool drawnIntoPicture = false;
    std::optional<double> shownSize;

    bool operator==(const OrbOptions &) const = default;
};

struct OrbLook {
    double glow = 1.0;
    double energy = 1.0;
    double saturation = 1.0;
    double swirl = 0.03;
    double pulse = 0.0;
    double breath = 0.0;

    bool operator==(const OrbLook &) const = default;

    static OrbLook target(OrbActivity activity);
};

struct OrbMetrics {
    double size = 0.0;
    double radius = 0.0;
    double glow = 0.0;
    double detail = 0.0;
    double contact = 0.0;
    double canvas = 0.0;
    bool pointerLight = false;

    bool operator==(const OrbMetrics &) const = default;

    static OrbMetrics make(const OrbOptions &options, double size);
};

} // namespace orvane::design

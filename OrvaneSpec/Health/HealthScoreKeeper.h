// Turns the stream of snapshots into the health score the page shows: it keeps the samples of the
// last minute, looks at a new score at most about every three seconds, and lets a new score through
// only when it differs enough from the one shown, so the number does not flicker between two
// neighbouring values. Owned and called on the main thread; no lock.
#pragma once

#include "OrvaneSpec/Health/HealthScore.h"
#include "OrvaneSpec/Health/VitalsSample.h"
#include "OrvaneSpec/Health/VitalsSnapshot.h"

#include <QDateTime>
#include <QList>

#include <optional>

namespace orvane {

class HealthScoreKeeper {
public:
    // The least time between two looks, compared as at least 2.95 s.
    static constexpr double lookInterval = 3;
    // How far the exact score must move before a change of one point is shown.
    static constexpr double stepTolerance = 0.75;

    // Takes one snapshot; the score to show now, or nothing when the shown score stays.
    std::optional<HealthScore> take(const VitalsSnapshot &snapshot);
    // Shows the score that Balance the Load reported, at once, with the snapshot's penalties
    // (none at 100); counts as a look.
    HealthScore adopt(int value, const VitalsSnapshot &snapshot);

    const std::optional<HealthScore> &shown() const { return m_shown; }
    // Oldest first, none older than a minute before the newest snapshot.
    const QList<VitalsSample> &samples() const { return m_samples; }
    const std::optional<QDateTime> &looked() const { return m_looked; }

private:
    bool letsThrough(const HealthScore &next) const;

    std::optional<HealthScore> m_shown;
    QList<VitalsSample> m_samples;
    std::optional<QDateTime> m_looked;
};

} // namespace orvane

#include "OrvaneSpec/Health/HealthScoreKeeper.h"

#include <cmath>
#include <cstdlib>

namespace orvane {

namespace {

// A look counts as three seconds when it is at most 0.05 s short, so a ticking sampler is not
// turned away by a few milliseconds of jitter.
constexpr qint64 lookIntervalMs = qint64(HealthScoreKeeper::lookInterval * 1000) - 50;
constexpr qint64 windowMs = qint64(HealthScore::window * 1000);

} // namespace

std::optional<HealthScore> HealthScoreKeeper::take(const VitalsSnapshot &snapshot)
{
    const QDateTime &now = snapshot.at;
    if (!m_samples.isEmpty() && m_samples.last().at > now)
        m_samples.clear(); // the clock went back
    m_samples.append(VitalsSample::fromSnapshot(snapshot));
    m_samples.removeIf([&](const VitalsSample &sample) { return sample.at.msecsTo(now) > windowMs; });

    if (m_shown && m_looked && *m_looked <= now) {
        if (m_looked->msecsTo(now) < lookIntervalMs)
            return std::nullopt;
        m_looked = now;
        HealthScore next = HealthScore::fromSnapshot(snapshot, m_samples);
        if (!letsThrough(next))
            return std::nullopt;
        m_shown = next;
        return next;
    }

    m_shown = HealthScore::fromSnapshot(snapshot, m_samples);
    m_looked = now;
    return m_shown;
}

bool HealthScoreKeeper::letsThrough(const HealthScore &next) const
{
    const int step = std::abs(next.value - m_shown->value);
    if (step == 1)
        return std::fabs(next.exact - double(m_shown->value)) >= stepTolerance;
    if (step == 0)
        return next.penalties != m_shown->penalties;
    return true;
}

HealthScore HealthScoreKeeper::adopt(int value, const VitalsSnapshot &snapshot)
{
    const QDateTime &now = snapshot.at;
    // The load before the balance no longer counts.
    m_samples.removeIf([&](const VitalsSample &sample) { return sample.at < now; });
    if (m_samples.isEmpty() || m_samples.last().at != now)
        m_samples.append(VitalsSample::fromSnapshot(snapshot));
    const HealthScore worked = HealthScore::fromSnapshot(snapshot, m_samples);
    m_shown = HealthScore::make(value, value >= 100 ? QList<HealthScore::Penalty> {} : worked.penalties,
                                double(value));
    m_looked = now;
    return *m_shown;
}

} // namespace orvane

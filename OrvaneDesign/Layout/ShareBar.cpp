/*
 * Turns byte counts into fractions of a total, and fractions into segments along a bar.
 * GlidingShares keeps its map of places across calls, so place must follow apply to show a new
 * list.
 */
#include "OrvaneDesign/Layout/ShareBar.h"

#include <QStringList>

#include <algorithm>

namespace orvane::design {

QList<Share> ShareBar::shares(const QList<SharePart> &parts, quint64 total)
{
    const double divisor = total == 0 ? 1.0 : double(total);
    QList<Share> shown;
    for (const SharePart &part : parts)
        if (part.bytes > 0)
            shown.append({ part.id, double(part.bytes) / divisor });
    return shown;
}

QString ShareBar::readOut(const QList<SharePart> &parts)
{
    QStringList said;
    for (const SharePart &part : parts)
        said.append(part.title + u' ' + part.size);
    return said.join(QStringLiteral(", "));
}

bool GlidingShares::apply(const QList<Share> &shares)
{
    const bool changed = shares != m_current;
    m_current = shares;
    return changed;
}

QMap<QString, SharePlace> GlidingShares::place(double width)
{
    double start = 0;
    QStringList shown;
    for (const Share &share : m_current) {
        // On a bar 200 wide, shares of 0.5 and 0.25 give x 0 with width 100, then x 100 with width
        // 50.
        m_places[share.id] = { width * start, width * std::clamp(share.share, 0.0, 1.0) };
        start += share.share;
        shown.append(share.id);
    }
    for (auto it = m_places.begin(); it != m_places.end(); ++it)
        if (!shown.contains(it.key()))
            it->width = 0;
    return m_places;
}

} // namespace orvane::design

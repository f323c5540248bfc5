// The reference date of the application's stored dates and of property lists: 2001-01-01 00:00:00 UTC.
#pragma once

#include <QDateTime>
#include <QTimeZone>

namespace orvane {

// The reference date in Unix seconds.
inline constexpr qint64 referenceDateUnixSeconds = 978'307'200;

inline QDateTime referenceDate()
{
    return QDateTime::fromSecsSinceEpoch(referenceDateUnixSeconds, QTimeZone::utc());
}

} // namespace orvane

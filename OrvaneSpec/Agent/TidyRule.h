// The two automatic tidy rules and how old an installer must be before it is gathered.
#pragma once

#include "OrvaneSpec/Core/Enumeration.h"

#include <QString>

namespace orvane {

ORVANE_ENUM(TidyRule, screenshotsByMonth, oldInstallers)
ORVANE_ENUM(InstallerAge, oneWeek, twoWeeks, oneMonth, threeMonths)

inline QString title(TidyRule rule)
{
    return rule == TidyRule::screenshotsByMonth ? QStringLiteral("Sort screenshots into monthly folders")
                                                : QStringLiteral("Clear out old installers");
}

} // namespace orvane

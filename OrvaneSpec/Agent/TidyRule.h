// The two automatic tidy rules and how old an installer must be before it is gathered.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace orvane {

ORVANE_ENUM(TidyRule, screenshotsByMonth, oldInstallers)
ORVANE_ENUM(InstallerAge, oneWeek, twoWeeks, oneMonth, threeMonths)

inline QString title(TidyRule rule)
{
    return rule == TidyRule::screenshotsByMonth ? QStringLiteral("Sort screenshots into monthly folders")
                                                : QStringLiteral("Clear out old installers");
}

// The rule's fixed identity, the same on every launch.
QUuid uuid(TidyRule rule);

namespace installerAge {
// The age chosen until the person picks another.
constexpr InstallerAge standard = InstallerAge::twoWeeks;
int days(InstallerAge age); // 7, 14, 30, 90
QString label(InstallerAge age); // "1 week", "2 weeks", "1 month", "3 months"
// The age of exactly that many days; none for any other number.
std::optional<InstallerAge> fromDays(qint64 days);
} // namespace installerAge

} // namespace orvane

// Written as its number of days; any other number fails to read.
ORVANE_DECLARE_CODER(orvane::InstallerAge)

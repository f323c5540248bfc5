// What the apps-using-the-most list ranks by, with the measure and the margin of each, and the two
// steady row lists of the vitals model: the busiest processes and the apps by the current ranking.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneMachineUI/Health/SteadyRows.h"

#include <QString>

namespace orvane::machineui {

// The raw text of a case is its name (fromString<HealthRanking>(u"disk")); any other text is none.
ORVANE_ENUM(HealthRanking, processor, memory, energy, disk)

namespace Ranking {

QString title(HealthRanking ranking);
// How much an app counts under the ranking; -1 for a row that has no figure of it.
double value(HealthRanking ranking, const VitalsSnapshot::AppUsage &app);
double margin(HealthRanking ranking);

// Larger processor figure first (a figure that is not a number after every number), then by name.
bool appTie(const VitalsSnapshot::AppUsage &a, const VitalsSnapshot::AppUsage &b);
// Larger memory first, then the smaller process id.
bool processTie(const VitalsSnapshot::Process &a, const VitalsSnapshot::Process &b);

SteadyRows<VitalsSnapshot::Process> processRows();
SteadyRows<VitalsSnapshot::AppUsage> appRows(HealthRanking ranking);

} // namespace Ranking

} // namespace orvane::machineui

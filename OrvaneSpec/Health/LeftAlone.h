// Why Balance the Load never eases a process, whatever its load: this application's own, another
// user's (which only that user or the administrator may slow), the system's own, the app in front.
// The rule itself is LoadPlan::leftAlone; the readings carry its answer where they name processes.
#pragma once

#include "OrvaneCore/Enumeration.h"

namespace orvane {

ORVANE_ENUM(LeftAlone, orvane, notYours, system, front)

} // namespace orvane

// Where one step of a run's plan stands; the texts are the case names.
#pragma once

#include "OrvaneSpec/Core/Enumeration.h"

namespace orvane {

ORVANE_ENUM(StepState, pending, running, done, failed, skipped)

} // namespace orvane

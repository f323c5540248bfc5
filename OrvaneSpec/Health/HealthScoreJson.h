// The JSON form of the health score and its reading: keys are the field names, enumerations their
// case names, absent optionals left out.
#pragma once

#include "OrvaneSpec/Health/HealthScore.h"
#include "OrvaneSpec/Health/RecordCoding.h"

namespace orvane::json {

ORVANE_RECORD_CODER(HealthScore::Penalty)
ORVANE_RECORD_CODER(HealthScore::Reading)
ORVANE_RECORD_CODER(HealthScore)

} // namespace orvane::json

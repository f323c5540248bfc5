// The JSON form of the load reading: keys are the field names (the own process id under "orvane"),
// enumerations their case names, absent optionals left out; `at` in seconds since 2001.
#pragma once

#include "OrvaneSpec/Health/LoadReading.h"
#include "OrvaneSpec/Health/RecordCoding.h"
#include "OrvaneSpec/Health/VitalsSnapshotJson.h"

namespace orvane::json {

ORVANE_RECORD_CODER(LoadProcess)
ORVANE_RECORD_CODER(LoadApp)
ORVANE_RECORD_CODER(LoadReading)

} // namespace orvane::json

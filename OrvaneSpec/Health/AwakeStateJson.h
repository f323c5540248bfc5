// The JSON form of the keep-awake state and the changed-settings card: keys are the field names,
// the setting its case name, absent optionals left out, dates in seconds since 2001.
#pragma once

#include "OrvaneSpec/Health/AwakeState.h"
#include "OrvaneSpec/Health/RecordCoding.h"

namespace orvane::json {

ORVANE_RECORD_CODER(AwakeState)
ORVANE_RECORD_CODER(SettingsChanged::Row)
ORVANE_RECORD_CODER(SettingsChanged)

} // namespace orvane::json

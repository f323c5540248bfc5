// The JSON form of the vitals snapshot: keys are the field names, enumerations their case names,
// absent optionals left out; dates in seconds since 2001 (the form the macOS status tool writes).
#pragma once

#include "OrvaneSpec/Health/RecordCoding.h"
#include "OrvaneSpec/Health/VitalsSnapshot.h"

namespace orvane::json {

ORVANE_RECORD_CODER(VitalsSnapshot::CPU)
ORVANE_RECORD_CODER(VitalsSnapshot::Memory)
ORVANE_RECORD_CODER(VitalsSnapshot::Disk)
ORVANE_RECORD_CODER(VitalsSnapshot::Power::Battery)
ORVANE_RECORD_CODER(VitalsSnapshot::Power)
ORVANE_RECORD_CODER(VitalsSnapshot::Network)
ORVANE_RECORD_CODER(VitalsSnapshot::Process)
ORVANE_RECORD_CODER(VitalsSnapshot::AppUsage)
ORVANE_RECORD_CODER(VitalsSnapshot::DiskActivity)
ORVANE_RECORD_CODER(VitalsSnapshot::Awake::Holder)
ORVANE_RECORD_CODER(VitalsSnapshot::Awake)
ORVANE_RECORD_CODER(VitalsSnapshot)

} // namespace orvane::json

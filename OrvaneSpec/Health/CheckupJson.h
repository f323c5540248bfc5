// The JSON form of the checkup records: keys are the field names, the status its number 0 to 3,
// areas and tabs their case names, an action one key (its case name); dates in seconds since 2001,
// the form of the checkup history file.
#pragma once

#include "OrvaneSpec/Health/Checkup.h"
#include "OrvaneSpec/Health/RecordCoding.h"

namespace orvane::json {

ORVANE_RECORD_CODER(checkup::OpenSettings)
ORVANE_RECORD_CODER(checkup::Quit)
ORVANE_RECORD_CODER(checkup::Reveal)
ORVANE_RECORD_CODER(checkup::TurnOffLaunchAgent)
ORVANE_RECORD_CODER(checkup::ShowActivity)
ORVANE_RECORD_CODER(CheckupReading)
ORVANE_RECORD_CODER(CheckupItem)
ORVANE_RECORD_CODER(CheckupSection)
ORVANE_RECORD_CODER(CheckupFinding)
ORVANE_RECORD_CODER(CheckupScore::Part)
ORVANE_RECORD_CODER(CheckupScore)
ORVANE_RECORD_CODER(MacCheckup)
ORVANE_RECORD_CODER(CheckupPoint)

} // namespace orvane::json

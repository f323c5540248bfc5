// The JSON form of the activity records and the agents reading: keys are the field names, kinds and
// pressure their case names, absent optionals left out; dates in seconds since 2001.
#pragma once

#include "OrvaneSpec/Health/ActivitySample.h"
#include "OrvaneSpec/Health/RecordCoding.h"
#include "OrvaneSpec/Health/RunningAgents.h"

namespace orvane::json {

ORVANE_RECORD_CODER(ProcessRow)
ORVANE_RECORD_CODER(AgentSession)
ORVANE_RECORD_CODER(RunningAgent)
ORVANE_RECORD_CODER(AgentsReading)
ORVANE_RECORD_CODER(ActivityTotals)
ORVANE_RECORD_CODER(ActivitySample)
ORVANE_RECORD_CODER(ProcessDetails)

} // namespace orvane::json

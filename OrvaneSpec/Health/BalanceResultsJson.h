// The JSON form of a balancing's account: keys are the field names, the pressure its case name,
// absent optionals left out. Candidates, findings, outcomes and failures are never stored.
#pragma once

#include "OrvaneSpec/Health/BalanceResults.h"
#include "OrvaneSpec/Health/RecordCoding.h"

namespace orvane::json {

ORVANE_RECORD_CODER(LoadBalanced::Figures)
ORVANE_RECORD_CODER(LoadBalanced::Moved)
ORVANE_RECORD_CODER(LoadBalanced::Closed)
ORVANE_RECORD_CODER(LoadBalanced::Scores)
ORVANE_RECORD_CODER(LoadBalanced)

} // namespace orvane::json

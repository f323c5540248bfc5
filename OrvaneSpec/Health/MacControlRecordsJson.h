// The JSON form of the Trash's contents and of a keep-awake request: keys are the field names,
// absent optionals left out.
#pragma once

#include "OrvaneSpec/Health/MacControlRecords.h"
#include "OrvaneSpec/Health/RecordCoding.h"

namespace orvane::json {

ORVANE_RECORD_CODER(TrashContents)
ORVANE_RECORD_CODER(AwakeRequest)

} // namespace orvane::json

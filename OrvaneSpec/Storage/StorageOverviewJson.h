// The JSON form of the storage overview ("Library/storage.json"): keys are the field names, the
// safety its case name, absent texts left out, dates in seconds since 2001. A category without
// "byItsOwnTool" (or with null) reads as freed by this application.
#pragma once

#include "OrvaneSpec/Health/RecordCoding.h"
#include "OrvaneSpec/Storage/StorageOverview.h"

namespace orvane::json {

ORVANE_RECORD_CODER(StorageCategoryInfo)
ORVANE_RECORD_CODER(StorageOverview)
ORVANE_RECORD_CODER(RecentlyDeletedInfo)

} // namespace orvane::json

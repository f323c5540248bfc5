// JSON forms of the storage records that a caller may keep: the advice's readings, pending writes,
// standing permissions and kinds, and the volume figures. Dates are seconds since 2001, as in the other
// files of the support folder; absent optional values are left out.
#pragma once

#include "OrvaneSpec/Json/CoderDeclaration.h"
#include "StorageCleaning/StoragePolicy.h"

ORVANE_DECLARE_CODER(orvane::storage::StorageReading)
ORVANE_DECLARE_CODER(orvane::storage::PendingWrite)
ORVANE_DECLARE_CODER(orvane::storage::StandingPermission)
ORVANE_DECLARE_CODER(orvane::storage::VolumeState)
ORVANE_DECLARE_CODER(orvane::storage::StorageAdvice::Kind)

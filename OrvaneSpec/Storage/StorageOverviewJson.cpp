/*
 * Pairs the JSON keys of the storage records with their members; the same list serves each
 * record's coder, whose body the macro after it supplies.
 */
#include "OrvaneSpec/Storage/StorageOverviewJson.h"

namespace orvane::json {

auto Coder<StorageCategoryInfo>::fields()
{
    using C = StorageCategoryInfo;
    // The keys are texts of their own: renaming a member leaves stored files readable, while
    // changing a key cuts the tie to values already written under it.
    return std::tuple {
        field("id", &C::id),
        field("title", &C::title),
        field("explanation", &C::explanation),
        field("safety", &C::safety),
        field("bytes", &C::bytes),
        field("itemCount", &C::itemCount),
        field("fileCount", &C::fileCount),
        field("readyBytes", &C::readyBytes),
        field("note", &C::note),
        field("folder", &C::folder),
        field("byItsOwnTool", &C::byItsOwnTool).orDefault(false),
        field("restNote", &C::restNote),
    };
}
ORVANE_RECORD_CODER_BODY(StorageCategoryInfo)

auto Coder<StorageOverview>::fields()
{
    using O = StorageOverview;
    // The date needs its wrapper because 2001 begins 978307200 seconds after 1970; the same number
    // read as Unix time would land 31 years too early.
    return std::tuple {
        field("volumeTotal", &O::volumeTotal),
        field("volumeAvailable", &O::volumeAvailable),
        field("purgeable", &O::purgeable),
        field("categories", &O::categories),
        field("unseenBytes", &O::unseenBytes),
        field("hasFullDiskAccess", &O::hasFullDiskAccess),
        field<Since2001>("scannedAt", &O::scannedAt),
        field("isPartial", &O::isPartial),
    };
}
ORVANE_RECORD_CODER_BODY(StorageOverview)

auto Coder<RecentlyDeletedInfo>::fields()
{
    using R = RecentlyDeletedInfo;
    return std::tuple {
        field("items", &R::items),
        field<Since2001>("oldest", &R::oldest),
        field("bytes", &R::bytes),
        field("keptDays", &R::keptDays),
    };
}
ORVANE_RECORD_CODER_BODY(RecentlyDeletedInfo)

} // namespace orvane::json

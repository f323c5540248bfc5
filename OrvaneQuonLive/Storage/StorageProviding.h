// The storage picture of the home folder's volume as the pages read it: scans on demand, a recent scan
// reused, the last overview without scanning, and what the holding folder holds.
#pragma once

#include "OrvaneQuonLive/Storage/StorageScanning.h"
#include "OrvaneSpec/Storage/StorageOverview.h"

#include <QCoroTask>

#include <optional>

namespace orvane::live {

class StorageProviding {
public:
    virtual ~StorageProviding() = default;

    // Scans now at the depth; a rules-depth overview is also kept for the next start.
    virtual QCoro::Task<StorageOverview> scan(StorageScanning::Depth depth) = 0;
    // A current overview, scanning only when nothing usable exists.
    virtual QCoro::Task<StorageOverview> overview() = 0;
    // The last known overview, without scanning.
    virtual QCoro::Task<std::optional<StorageOverview>> lastOverview() = 0;
    virtual bool cleaningEnabled() const = 0;
    // None without a holding folder.
    virtual QCoro::Task<std::optional<RecentlyDeletedInfo>> recentlyDeleted() = 0;
};

} // namespace orvane::live

// What the storage overview reader needs of the storage scanner and of the storage suggestions,
// declared here as interfaces so that the reader stands on its own; the scanner and the suggestions
// are put behind them when the live services are made.
#pragma once

#include "OrvaneSpec/Storage/StorageOverview.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <optional>

namespace orvane::live {

class StorageScanning {
public:
    // `rules` measures the categories found by their rules (caches, logs, tool folders); `full` also the
    // whole-folder categories.
    enum class Depth { rules, full };

    // A finished scan: when it began (the report's `at`) and the overview made from its report.
    struct Scanned {
        QDateTime at;
        StorageOverview overview;
        bool operator==(const Scanned &) const = default;
    };

    virtual ~StorageScanning() = default;

    // The last report the scanner kept, whatever its age.
    virtual QCoro::Task<std::optional<Scanned>> latest() = 0;
    // True while no storage change has been noted since the scanner was made.
    virtual QCoro::Task<bool> nothingChanged() = 0;
    // Scans the home folder at the depth, every category, not in the background, the holding folder's
    // own area left out; nothing when the scan failed.
    virtual QCoro::Task<std::optional<Scanned>> scan(QString home, Depth depth,
                                                     std::optional<QString> holding)
        = 0;
};

class StorageRefreshing {
public:
    virtual ~StorageRefreshing() = default;
    // Asks for a scan now and returns once the refresh that runs has ended. Never fails.
    virtual QCoro::Task<void> refresh(bool urgent) = 0;
};

} // namespace orvane::live

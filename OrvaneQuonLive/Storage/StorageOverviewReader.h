// The application's storage picture: storage scans through the scanner, its latest report's rows reused
// for a few minutes (the disk's own figures are read at every look), and a copy of the last overview in the
// support folder's "Library/storage.json" (the overview's JSON, keys by field name, dates in seconds since
// 2001) so that a later start shows storage at once. The copy is trusted only while the scanner has noted no
// change, and for six hours.
//
// A value with fixed fields; every operation awaits the scanner, which keeps the shared state. No
// operation fails: a failed scan gives an overview of the volume alone, marked partial, and file errors
// are dropped.
#pragma once

#include "OrvaneQuonLive/Storage/StorageProviding.h"
#include "Platform/DesktopSettings.h"
#include "Platform/VolumeSpace.h"

#include <QString>

#include <functional>
#include <memory>

namespace orvane::live {

class StorageOverviewReader final : public StorageProviding {
public:
    struct Options {
        std::shared_ptr<StorageScanning> scanner;
        QString home;
        std::optional<QString> holding;
        bool cleaningEnabled = false;
        std::shared_ptr<StorageRefreshing> cards;
        double reuseFor = 300; // seconds the scanner's latest report is reused
        std::optional<QString> savedFile;
        double savedFor = 21'600; // seconds a saved copy is used
        std::shared_ptr<const platform::VolumeSpaceReader> volume
            = std::make_shared<platform::LinuxVolumeSpace>();
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
        // The desktop's settings, for the Trash's advice by its emptying of old files; none: the advice
        // speaks of emptying it by hand only.
        std::shared_ptr<const platform::DesktopSettings> settings;
    };

    explicit StorageOverviewReader(Options options);

    QCoro::Task<StorageOverview> scan(StorageScanning::Depth depth) override;
    QCoro::Task<StorageOverview> overview() override;
    QCoro::Task<std::optional<StorageOverview>> lastOverview() override;
    bool cleaningEnabled() const override { return m_options.cleaningEnabled; }
    QCoro::Task<std::optional<RecentlyDeletedInfo>> recentlyDeleted() override;

    // The saved copy when it may be used, with the volume figures of now.
    QCoro::Task<std::optional<StorageOverview>> readSaved() const;
    void save(const StorageOverview &overview) const;

private:
    QCoro::Task<StorageOverview> scanOverview(StorageScanning::Depth depth) const;
    // Total, available and purgeable bytes of the home folder's volume now.
    void fillVolume(StorageOverview &overview) const;
    // The overview with the Trash's advice as the desktop is set now.
    StorageOverview advised(StorageOverview overview) const;

    Options m_options;
};

} // namespace orvane::live

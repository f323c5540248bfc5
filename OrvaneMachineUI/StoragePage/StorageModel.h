// The Storage page's model: the latest storage picture of the start-up volume, whether a reading runs
// and what the holding folder holds, all read from the storage provider. One reading at a time: a
// load or scan asked for while another runs is dropped, never queued. Each field tells its observers
// only when its value changes. Main thread only.
#pragma once

#include "OrvaneSpec/Storage/StorageOverview.h"

#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <optional>

namespace orvane::live {
class StorageProviding;
}

namespace orvane::machineui {

class StorageModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY isScanningChanged)
    Q_PROPERTY(bool hasOverview READ hasOverview NOTIFY overviewChanged)

public:
    // The provider is not owned and outlives the model.
    explicit StorageModel(live::StorageProviding &source, QObject *parent = nullptr);

    const std::optional<StorageOverview> &overview() const { return m_overview; }
    bool hasOverview() const { return m_overview.has_value(); }
    bool isScanning() const { return m_isScanning; }
    const std::optional<RecentlyDeletedInfo> &recentlyDeleted() const { return m_recentlyDeleted; }
    bool cleaningEnabled() const;

    // The provider's current overview (reused while recent), then the holding folder.
    QCoro::Task<> load();
    // A new scan, full or at the rules' depth, then the holding folder.
    QCoro::Task<> scan(bool full);
    // The holding folder alone; not guarded by the reading flag.
    QCoro::Task<> refreshRecentlyDeleted();

    // For the page: start a reading and let it run on.
    Q_INVOKABLE void startLoad();
    Q_INVOKABLE void startScan(bool full);

signals:
    void overviewChanged();
    void isScanningChanged();
    void recentlyDeletedChanged();

private:
    QCoro::Task<> read(bool fresh, bool full);
    void setOverview(StorageOverview overview);
    void setScanning(bool scanning);
    void setRecentlyDeleted(std::optional<RecentlyDeletedInfo> info);

    live::StorageProviding &m_source;
    std::optional<StorageOverview> m_overview;
    bool m_isScanning = false;
    std::optional<RecentlyDeletedInfo> m_recentlyDeleted;
};

} // namespace orvane::machineui

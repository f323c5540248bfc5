/*
 * Reads the storage figures through coroutines. Loads and scans both go through one private read,
 * which publishes the overview first and the holding folder second, and keeps the scanning flag
 * raised throughout so that a second read returns at once. Refreshing the holding folder alone
 * goes round that flag.
 */
#include "OrvaneMachineUI/StoragePage/StorageModel.h"

#include "OrvaneQuonLive/Storage/StorageProviding.h"

namespace orvane::machineui {

StorageModel::StorageModel(live::StorageProviding &source, QObject *parent)
    : QObject(parent)
    , m_source(source)
{
}

bool StorageModel::cleaningEnabled() const
{
    return m_source.cleaningEnabled();
}

QCoro::Task<> StorageModel::load()
{
    return read(false, false);
}

QCoro::Task<> StorageModel::scan(bool full)
{
    return read(true, full);
}

QCoro::Task<> StorageModel::read(bool fresh, bool full)
{
    if (m_isScanning)
        co_return;
    // The model can be destroyed during an await, so this guard is checked after each one before a
    // member is touched.
    QPointer<StorageModel> guard(this);
    setScanning(true);
    live::StorageProviding &source = m_source;
    StorageOverview overview;
    if (fresh) {
        const auto depth = full ? live::StorageScanning::Depth::full : live::StorageScanning::Depth::rules;
        overview = co_await source.scan(depth);
    } else
        overview = co_await source.overview();
    if (!guard)
        co_return;
    // The new picture shows while the holding folder is still being read.
    setOverview(std::move(overview));
    std::optional<RecentlyDeletedInfo> held = co_await source.recentlyDeleted();
    if (!guard)
        co_return;
    // Set before the flag drops, so whoever hears that scanning ended finds both values in place.
    setRecentlyDeleted(std::move(held));
    setScanning(false);
}

QCoro::Task<> StorageModel::refreshRecentlyDeleted()
{
    QPointer<StorageModel> guard(this);
    std::optional<RecentlyDeletedInfo> held = co_await m_source.recentlyDeleted();
    if (guard)
        setRecentlyDeleted(std::move(held));
}

void StorageModel::startLoad()
{
    // A QCoro task starts at once and runs on after its handle is dropped, so nobody has to keep
    // it.
    [[maybe_unused]] QCoro::Task<> running = load();
}

void StorageModel::startScan(bool full)
{
    [[maybe_unused]] QCoro::Task<> running = scan(full);
}

void StorageModel::setOverview(StorageOverview overview)
{
    if (m_overview == overview)
        return;
    m_overview = std::move(overview);
    emit overviewChanged();
}

void StorageModel::setScanning(bool scanning)
{
    if (m_isScanning == scanning)
        return;
    m_isScanning = scanning;
    emit isScanningChanged();
}

void StorageModel::setRecentlyDeleted(std::optional<RecentlyDeletedInfo> info)
{
    if (m_recentlyDeleted == info)
        return;
    m_recentlyDeleted = std::move(info);
    emit recentlyDeletedChanged();
}

} // namespace orvane::machineui

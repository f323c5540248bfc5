#include "OrvaneQuonLive/Storage/StorageOverviewReader.h"

#include "OrvaneQuonLive/Storage/RecentlyDeleted.h"
#include "OrvaneSpec/Json/DamagedFile.h"
#include "OrvaneSpec/Json/JsonFile.h"
#include "OrvaneSpec/Storage/StorageOverviewJson.h"
#include "StorageCleaning/Wording.h"

#include <QFileInfo>

namespace orvane::live {

namespace {

double secondsBetween(const QDateTime &earlier, const QDateTime &later)
{
    return double(earlier.msecsTo(later)) / 1000.0;
}

} // namespace

StorageOverviewReader::StorageOverviewReader(Options options)
    : m_options(std::move(options))
{
}

void StorageOverviewReader::fillVolume(StorageOverview &overview) const
{
    const std::optional<platform::VolumeCapacity> capacity = m_options.volume->read(m_options.home);
    if (!capacity)
        return;
    overview.volumeTotal = capacity->totalBytes;
    // Unlike macOS, Linux keeps no space that it would free on demand: what an ordinary user may
    // fill is all that is available, and nothing of it is purgeable.
    overview.volumeAvailable = capacity->availableBytes;
    overview.purgeable = 0;
}

StorageOverview StorageOverviewReader::advised(StorageOverview overview) const
{
    if (!m_options.settings)
        return overview;
    const std::optional<platform::TrashEmptying> emptying = platform::trashEmptying(*m_options.settings);
    for (StorageCategoryInfo &category : overview.categories)
        if (category.id == u"trash")
            category.note = storage::trashAdvice(emptying);
    return overview;
}

QCoro::Task<StorageOverview> StorageOverviewReader::scanOverview(StorageScanning::Depth depth) const
{
    const std::optional<StorageScanning::Scanned> scanned
        = co_await m_options.scanner->scan(m_options.home, depth, m_options.holding);
    if (scanned) {
        StorageOverview found = scanned->overview;
        co_return found;
    }
    StorageOverview volumeOnly;
    fillVolume(volumeOnly);
    volumeOnly.scannedAt = m_options.now();
    volumeOnly.isPartial = true;
    // Linux has no Full Disk Access to lack: saying it is missing would send the user to a switch
    // that does not exist. The partial mark alone tells the page to offer a full scan.
    volumeOnly.hasFullDiskAccess = true;
    co_return volumeOnly;
}

QCoro::Task<StorageOverview> StorageOverviewReader::scan(StorageScanning::Depth depth)
{
    StorageOverview scanned = co_await scanOverview(depth);
    if (depth == StorageScanning::Depth::rules)
        save(scanned);
    co_return advised(std::move(scanned));
}

QCoro::Task<StorageOverview> StorageOverviewReader::overview()
{
    const std::optional<StorageScanning::Scanned> latest = co_await m_options.scanner->latest();
    if (latest && secondsBetween(latest->at, m_options.now()) < m_options.reuseFor) {
        // The rows are the report's; the disk's own figures are read now, as reading them costs nothing and
        // the disk may have filled since (another program writing gigabytes within the minute).
        StorageOverview reused = advised(latest->overview);
        fillVolume(reused);
        co_return reused;
    }
    std::optional<StorageOverview> saved = co_await readSaved();
    if (saved) {
        StorageOverview copy = advised(*saved);
        co_return copy;
    }
    if (m_options.cards) {
        co_await m_options.cards->refresh(true);
        const std::optional<StorageScanning::Scanned> refreshed = co_await m_options.scanner->latest();
        if (refreshed) {
            StorageOverview fresh = refreshed->overview;
            save(fresh);
            co_return advised(std::move(fresh));
        }
    }
    StorageOverview scanned = co_await scanOverview(StorageScanning::Depth::rules);
    save(scanned);
    co_return advised(std::move(scanned));
}

QCoro::Task<std::optional<StorageOverview>> StorageOverviewReader::lastOverview()
{
    const std::optional<StorageScanning::Scanned> latest = co_await m_options.scanner->latest();
    if (latest) {
        StorageOverview kept = advised(latest->overview);
        fillVolume(kept);
        co_return kept;
    }
    std::optional<StorageOverview> saved = co_await readSaved();
    if (saved)
        saved = advised(std::move(*saved));
    co_return saved;
}

QCoro::Task<std::optional<RecentlyDeletedInfo>> StorageOverviewReader::recentlyDeleted()
{
    if (!m_options.holding)
        co_return std::nullopt;
    std::optional<RecentlyDeletedInfo> info = RecentlyDeleted(*m_options.holding).info();
    co_return info;
}

QCoro::Task<std::optional<StorageOverview>> StorageOverviewReader::readSaved() const
{
    if (!m_options.savedFile)
        co_return std::nullopt;
    // After a change the copy is never trusted again in this process.
    const bool unchanged = co_await m_options.scanner->nothingChanged();
    if (!unchanged)
        co_return std::nullopt;
    const Expected<QByteArray, json::FileError> bytes
        = json::readKeptFile(*m_options.savedFile, 64 * 1024 * 1024);
    if (!bytes)
        co_return std::nullopt;
    const Expected<StorageOverview, json::CodingError> read = json::decode<StorageOverview>(*bytes);
    if (!read || secondsBetween(read->scannedAt, m_options.now()) >= m_options.savedFor)
        co_return std::nullopt;
    StorageOverview saved = *read;
    fillVolume(saved);
    co_return saved;
}

void StorageOverviewReader::save(const StorageOverview &overview) const
{
    if (!m_options.savedFile)
        return;
    // Failures are dropped: the copy only speeds up the next start.
    (void)json::makeFolder(QFileInfo(*m_options.savedFile).absolutePath());
    (void)json::writeJsonFile(*m_options.savedFile, overview);
}

} // namespace orvane::live

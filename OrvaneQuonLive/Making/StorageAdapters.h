// The storage scanner and the storage suggestions behind the two interfaces the storage overview reader
// asks for, put there when the live services are made.
#pragma once

#include "OrvaneQuonLive/Storage/StorageScanning.h"
#include "Platform/VolumeSpace.h"
#include "StorageCleaning/StorageScanner.h"
#include "StorageCleaning/StorageSuggestions.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace orvane::live {

class ScannerBehindInterface final : public StorageScanning {
public:
    // `volume`: where the volume's figures come from instead of the scanner's own reading of the home
    // folder's volume (a sandbox's made-up disk); none keeps the scanner's.
    explicit ScannerBehindInterface(std::shared_ptr<storage::StorageScanner> scanner,
                                    std::shared_ptr<const platform::VolumeSpaceReader> volume = nullptr)
        : m_scanner(std::move(scanner))
        , m_volume(std::move(volume))
    {
    }

    QCoro::Task<std::optional<Scanned>> latest() override
    {
        const auto report = m_scanner->latest();
        if (!report)
            co_return std::nullopt;
        co_return scanned(*report);
    }
    QCoro::Task<bool> nothingChanged() override { co_return m_scanner->nothingChanged(); }
    QCoro::Task<std::optional<Scanned>> scan(QString home, Depth depth,
                                             std::optional<QString> holding) override
    {
        const storage::ScanDepth scanDepth
            = depth == Depth::full ? storage::ScanDepth::full : storage::ScanDepth::rules;
        const auto report = co_await m_scanner->scan(home, scanDepth, std::nullopt, false, holding);
        if (!report)
            co_return std::nullopt;
        co_return scanned(*report);
    }

private:
    Scanned scanned(storage::StorageReport report) const
    {
        if (m_volume) {
            report.volume.reset();
            if (const auto capacity = m_volume->read(report.home)) {
                const auto bytes
                    = [](quint64 count) { return qint64(std::min<quint64>(count, quint64(INT64_MAX))); };
                report.volume
                    = storage::VolumeState { bytes(capacity->totalBytes), bytes(capacity->availableBytes),
                                             bytes(capacity->availableBytes) };
            }
        }
        return Scanned { report.at, report.overview() };
    }

    std::shared_ptr<storage::StorageScanner> m_scanner;
    std::shared_ptr<const platform::VolumeSpaceReader> m_volume;
};

class SuggestionsBehindInterface final : public StorageRefreshing {
public:
    explicit SuggestionsBehindInterface(std::shared_ptr<storage::StorageSuggestions> suggestions)
        : m_suggestions(std::move(suggestions))
    {
    }

    QCoro::Task<void> refresh(bool urgent) override { co_await m_suggestions->refresh(urgent); }

private:
    std::shared_ptr<storage::StorageSuggestions> m_suggestions;
};

} // namespace orvane::live

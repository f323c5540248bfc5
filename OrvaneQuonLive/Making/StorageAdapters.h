// The storage scanner and the storage suggestions behind the two interfaces the storage overview reader
// asks for, put there when the live services are made.
#pragma once

#include "OrvaneQuonLive/Storage/StorageScanning.h"
#include "StorageCleaning/StorageScanner.h"
#include "StorageCleaning/StorageSuggestions.h"

#include <memory>

namespace orvane::live {

class ScannerBehindInterface final : public StorageScanning {
public:
    explicit ScannerBehindInterface(std::shared_ptr<storage::StorageScanner> scanner)
        : m_scanner(std::move(scanner))
    {
    }

    QCoro::Task<std::optional<Scanned>> latest() override
    {
        const auto report = m_scanner->latest();
        if (!report)
            co_return std::nullopt;
        co_return Scanned { report->at, report->overview() };
    }
    QCoro::Task<bool> nothingChanged() override { co_return m_scanner->nothingChanged(); }
    QCoro::Task<std::optional<Scanned>> scan(QString home, Depth depth,
                                             std::optional<QString> holding) override
    {
        const auto report = co_await m_scanner->scan(
            home, depth == Depth::full ? storage::ScanDepth::full : storage::ScanDepth::rules, std::nullopt,
            false, holding);
        if (!report)
            co_return std::nullopt;
        co_return Scanned { report->at, report->overview() };
    }

private:
    std::shared_ptr<storage::StorageScanner> m_scanner;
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

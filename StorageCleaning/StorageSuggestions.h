// Ready-made storage requests shown as suggestion cards ("storage-free-safely", "storage-worth-a-look"),
// made from the scanner's latest report, which a quick background scan keeps from going stale.
#pragma once

#include "OrvaneSpec/Web/Suggestions.h"
#include "StorageCleaning/StorageScanner.h"

#include <QCoroTask>
#include <QFuture>

#include <memory>

namespace orvane::storage {

constexpr qint64 storageSuggestionMinimumBytes = 1'000'000'000;
inline const char *const freeSafelyRequest = "Free up disk space on this computer safely";
inline const char *const couldBeFreedRequest = "Show me what could be freed on this computer";

// Keeps at most one background refresh running; an urgent start replaces a running one that is not urgent.
class Refresher {
public:
    struct Snapshot {
        bool isRunning = false;
        qint64 serial = 0;
        bool isUrgent = false;
        QList<bool> started;
    };

    // Starts a quick scan unless one runs that serves (see above); returns the refresh that now runs.
    using Run = std::pair<qint64, QFuture<void>>; // the refresh's serial and its completion

    static Run start(const std::shared_ptr<Refresher> &self, const std::shared_ptr<StorageScanner> &scanner,
                     const QString &home, const std::optional<QString> &holding, bool urgent);
    std::optional<Run> running() const;
    Snapshot snapshot() const;

private:
    struct State {
        std::optional<QFuture<void>> task;
        CancelFlagRef cancel;
        qint64 serial = 0;
        bool isUrgent = false;
        QList<bool> started;
    };
    void finish(qint64 serial);
    Mutex<State> m_state;
};

class StorageSuggestions final : public SuggestionProviding {
public:
    StorageSuggestions(std::shared_ptr<StorageScanner> scanner, StorageAbilities abilities, QString home,
                       std::optional<QString> holding, qint64 minimumBytes = storageSuggestionMinimumBytes,
                       WallClock now = {}, double staleAfter = 21'600);

    QCoro::Task<QList<SuggestionCard>> suggestions() override;
    // Starts or upgrades a refresh and returns when none is running any more.
    QCoro::Task<> refresh(bool urgent);

    static QList<SuggestionCard> cards(const StorageReport &report, StorageAbilities abilities,
                                       qint64 minimumBytes);

    const std::shared_ptr<Refresher> &refresher() const { return m_refresher; }

private:
    std::shared_ptr<StorageScanner> m_scanner;
    StorageAbilities m_abilities;
    QString m_home;
    std::optional<QString> m_holding;
    double m_staleAfter;
    qint64 m_minimumBytes;
    WallClock m_now;
    std::shared_ptr<Refresher> m_refresher;
};

} // namespace orvane::storage

// The web search service behind the tools: checks the words, asks its provider for the endpoint, waits
// its turn so that searches start at least the provider's spacing apart, sends through the gate and
// hands the answer back to the provider to read or to word as a refusal.
#pragma once

#include "NetworkGate/Outside/BraveRelay.h"
#include "NetworkGate/QueryGuard.h"
#include "NetworkGate/TransferReading.h"
#include "OrvaneCore/Mutex.h"
#include "OrvaneSpec/Concurrency/CancellationFlag.h"
#include "OrvaneSpec/Web/WebServices.h"

#include <chrono>
#include <memory>
#include <optional>

namespace orvane {
class Clock;
}

namespace orvane::gate {

class EgressBroker;

// Hands out start times at least a spacing apart, in the order callers arrive; a slot is reserved
// before its caller sleeps and is not given back when the caller is cancelled.
class Pace {
public:
    explicit Pace(Clock &clock);
    // False when cancelled while waiting.
    QCoro::Task<bool> wait(std::chrono::milliseconds spacing,
                           CancellationFlag cancel = CancellationFlag::never());
    // The start given to a caller that arrives at `now`: the later of now and the reserved next start,
    // which moves on by the spacing.
    std::chrono::steady_clock::time_point reserve(std::chrono::steady_clock::time_point now,
                                                  std::chrono::milliseconds spacing);

private:
    Clock &m_clock;
    Mutex<std::optional<std::chrono::steady_clock::time_point>> m_nextStart;
};

class WebSearch final : public WebSearching {
public:
    WebSearch(std::shared_ptr<SearchProvider> provider, std::shared_ptr<EgressBroker> broker,
              QueryGuard queryGuard, Clock &clock);

    QString providerName() const { return m_provider->name(); }
    QCoro::Task<std::optional<QString>> unavailableReason() override;
    QCoro::Task<Expected<QList<WebResult>, SendFailure>>
    searchWeb(QString words, qint64 count, std::optional<QUuid> run,
              CancellationFlag cancel = CancellationFlag::never());
    OutsideAnswer<QList<WebResult>> search(QString query, qint64 count, std::optional<QUuid> run,
                                           CancellationFlag cancel) override;

private:
    std::shared_ptr<SearchProvider> m_provider;
    std::shared_ptr<EgressBroker> m_broker;
    QueryGuard m_queryGuard;
    std::shared_ptr<Pace> m_pace;
};

} // namespace orvane::gate

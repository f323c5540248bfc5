/*
 * Runs a web search from the raw words to a list of results, stopping at the first step that fails
 * and returning that step's error. The checks and the building of the request come before the
 * wait, so a search that fails there takes no start time from the others. Searches running at once
 * on one service share a single pace, whose next start time is kept behind a mutex. The outward
 * search method adds only a translation of the failure.
 */
#include "NetworkGate/Outside/WebSearch.h"

#include "NetworkGate/EgressBroker.h"
#include "NetworkGate/Outside/PageReader.h"
#include "OrvaneSpec/Concurrency/Clock.h"

namespace orvane::gate {

// Only a reference to the clock is kept, so the clock must outlive the pace.
Pace::Pace(Clock &clock)
    : m_clock(clock)
{
}

// Reading and moving the next start happen under one lock, so two callers cannot get the same
// slot. With a spacing of 1000 ms, callers at 0, 200 and 2500 ms start at 0, 1000 and 2500; idle
// time is not saved up for a later burst.
std::chrono::steady_clock::time_point Pace::reserve(std::chrono::steady_clock::time_point now,
                                                    std::chrono::milliseconds spacing)
{
    return m_nextStart.withLock([&](std::optional<std::chrono::steady_clock::time_point> &next) {
        const auto start = std::max(next.value_or(now), now);
        next = start + spacing;
        return start;
    });
}

QCoro::Task<bool> Pace::wait(std::chrono::milliseconds spacing, CancellationFlag cancel)
{
    const auto now = m_clock.monotonicNow();
    const auto start = reserve(now, spacing); // the slot is taken before sleeping
    if (start <= now)
        co_return true;
    // Rounded up, since a sleep cut to whole milliseconds would end before the slot: 1.2 ms left
    // becomes 2 ms.
    co_return co_await m_clock.sleep(std::chrono::ceil<std::chrono::milliseconds>(start - now),
                                     std::move(cancel));
}

WebSearch::WebSearch(std::shared_ptr<SearchProvider> provider, std::shared_ptr<EgressBroker> broker,
                     QueryGuard queryGuard, Clock &clock)
    : m_provider(std::move(provider))
    , m_broker(std::move(broker))
    , m_queryGuard(std::move(queryGuard))
    , m_pace(std::make_shared<Pace>(clock))
{
}

QCoro::Task<std::optional<QString>> WebSearch::unavailableReason()
{
    co_return m_provider->unavailableReason();
}

QCoro::Task<Expected<QList<WebResult>, SendFailure>>
WebSearch::searchWeb(QString words, qint64 count, std::optional<QUuid> run, CancellationFlag cancel)
{
    using Result = Expected<QList<WebResult>, SendFailure>;
    const Expected<QString, QueryGuard::Refusal> checked = m_queryGuard.check(words.trimmed());
    if (!checked)
        co_return Result(unexpected(SendFailure(EgressError(EgressError::QueryRefused { checked.error() }))));
    // Comes after the check, so refused words are reported even when no results are wanted.
    if (count < 1)
        co_return QList<WebResult> {};
    const Expected<SearchEndpoint, EgressError> endpoint = m_provider->request(count);
    if (!endpoint)
        co_return Result(unexpected(SendFailure(endpoint.error())));
    Expected<EgressRequest, EgressError> request = endpoint->egressRequest(*checked, run);
    if (!request)
        co_return Result(unexpected(SendFailure(request.error())));
    const bool paced = co_await m_pace->wait(m_provider->spacing(), cancel);
    if (!paced)
        co_return Result(unexpected(SendFailure(Cancelled {})));
    const SendResult sent = co_await m_broker->send(std::move(*request), std::move(cancel));
    if (!sent)
        co_return Result(unexpected(sent.error()));
    // Outside 200 to 299 the provider may word the refusal from the body; when it has nothing to
    // say, the bare status is the error.
    if (sent->status < 200 || sent->status > 299) {
        const std::optional<EgressError> refusal = m_provider->failure(sent->status, sent->body);
        co_return Result(
            unexpected(SendFailure(refusal.value_or(EgressError(EgressError::Status { sent->status })))));
    }
    Expected<QList<WebResult>, EgressError> results = m_provider->results(sent->body, count);
    if (!results)
        co_return Result(unexpected(SendFailure(results.error())));
    // The provider may read more results than were asked for, and first() must not be given more
    // than the list holds, hence the smaller of the two.
    co_return results->first(std::min<qsizetype>(results->size(), count));
}

OutsideAnswer<QList<WebResult>> WebSearch::search(QString query, qint64 count, std::optional<QUuid> run,
                                                  CancellationFlag cancel)
{
    Expected<QList<WebResult>, SendFailure> found = co_await searchWeb(std::move(query), count, run, cancel);
    if (!found)
        co_return unexpected(outsideFailureOf(found.error()));
    co_return std::move(*found);
}

} // namespace orvane::gate

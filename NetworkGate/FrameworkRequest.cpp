/*
 * Builds the two ledger entries around a framework call. The entry that beginFrameworkCall returns
 * goes to finishFrameworkCall, which copies it, so both lines share id and time.
 */
#include "NetworkGate/FrameworkRequest.h"

#include "NetworkGate/TransferReading.h"
#include "OrvaneSpec/Concurrency/Clock.h"

namespace orvane::gate {

LedgerEntry FrameworkRequest::entry(const QDateTime &at) const
{
    LedgerEntry entry;
    entry.id = QUuid::createUuid();
    entry.at = at;
    entry.purpose = purpose;
    entry.host = service;
    entry.url = call;
    entry.method = framework;
    if (!sent.isEmpty())
        entry.query = sent;
    entry.run = run;
    entry.framework = framework;
    return entry;
}

QCoro::Task<Expected<LedgerEntry, EgressError>>
beginFrameworkCall(EgressLedger &ledger, const FrameworkRequest &request, const Clock &clock)
{
    const LedgerEntry pending = request.entry(clock.wallNow());
    const Expected<Done, EgressLedger::Failure> recorded = co_await ledger.recordPending(pending);
    // A failed write ends here with an error in place of the entry, so the caller has nothing to
    // go on with.
    if (!recorded)
        co_return unexpected(EgressError(EgressError::LedgerUnavailable { recorded.error().sentence() }));
    co_return pending;
}

QCoro::Task<Expected<Done, EgressLedger::Failure>>
finishFrameworkCall(EgressLedger &ledger, const LedgerEntry &pending,
                    const std::optional<SendFailure> &failure)
{
    LedgerEntry result = pending;
    result.failure = failure ? ledgerFailureLabel(*failure) : std::nullopt;
    // This is no coroutine: it passes on the ledger's task, and the entry is moved into a by-value
    // parameter, so the task does not refer to this function's locals.
    return ledger.recordResult(std::move(result));
}

QString frameworkFailureLabel(const FrameworkFailure &failure, const std::optional<EgressError> &translated)
{
    // Cancellation is tested first, so it wins even when a translation is given.
    if (std::holds_alternative<Cancelled>(failure))
        return QStringLiteral("canceled");
    // An error without a label of its own still gives "failed", since an empty failure would read
    // as success.
    if (translated)
        return ledgerFailureLabel(SendFailure(*translated)).value_or(QStringLiteral("failed"));
    return QStringLiteral("failed");
}

} // namespace orvane::gate

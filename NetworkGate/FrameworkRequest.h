// A call to a platform framework service that reaches the network without passing through a gate
// (a place search, a weather forecast). It is written to the network ledger like a gate's request: a
// pending line before the call, which is not made when that line cannot be written, and a result line
// with the same id after it.
#pragma once

#include "NetworkGate/EgressError.h"
#include "NetworkGate/EgressLedger.h"
#include "OrvaneCore/Expected.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace orvane {
class Clock;
}

namespace orvane::gate {

struct FrameworkRequest {
    LedgerEntry::Purpose purpose = LedgerEntry::Purpose::places; // written as "purpose"
    QString service; // as the person knows it ("Apple Maps"); written as "host"
    QString framework; // that makes the call; written as "method" and "framework"
    QString call; // the call, in words; written as "url"
    QString sent; // what was handed to the service; written as "query", left out when empty
    std::optional<QUuid> run; // the agent run that asked

    // The pending entry of the call: a new id, the time given, no counts, no status.
    LedgerEntry entry(const QDateTime &at) const;

    bool operator==(const FrameworkRequest &) const = default;
};

// Writes the call's pending line; the entry to finish the call with, or the error that keeps the call
// from being made ("Nothing was sent because the network ledger cannot be written: …").
QCoro::Task<Expected<LedgerEntry, EgressError>>
beginFrameworkCall(EgressLedger &ledger, const FrameworkRequest &request, const Clock &clock);

// Writes the call's result line: the pending entry with the failure label of the call's error, none
// when it succeeded.
QCoro::Task<Expected<Done, EgressLedger::Failure>>
finishFrameworkCall(EgressLedger &ledger, const LedgerEntry &pending,
                    const std::optional<SendFailure> &failure);

// A failure a framework reports: its domain, code and description.
struct SystemFailure {
    QString domain;
    qint64 code = 0;
    QString description;
    bool operator==(const SystemFailure &) const = default;
};

// How a framework call can fail: already as the gate's error, cancelled, or as the framework reported.
using FrameworkFailure = std::variant<EgressError, Cancelled, SystemFailure>;
template <typename T> using FrameworkAnswer = QCoro::Task<Expected<T, FrameworkFailure>>;
// A framework's failure as the gate's error; none leaves it as it is (a cancellation).
using FailureTranslation = std::function<std::optional<EgressError>(const FrameworkFailure &)>;

// The result line's failure text: "canceled" for a cancellation, the gate's label of the translated
// error, else "failed".
QString frameworkFailureLabel(const FrameworkFailure &failure, const std::optional<EgressError> &translated);

// Any framework call between its two ledger lines: the pending line first (the call is not made when it
// cannot be written: ledgerUnavailable), then the call, then the result line with the same id and time,
// its failure labelled. A failure comes back translated, or as it was when the translation gives none
// and it is no gate error itself.
template <typename T>
QCoro::Task<Expected<T, FrameworkFailure>>
recordFrameworkCall(std::shared_ptr<EgressLedger> ledger, FrameworkRequest request, const Clock &clock,
                    FailureTranslation translate, std::function<FrameworkAnswer<T>()> call)
{
    const Expected<LedgerEntry, EgressError> pending = co_await beginFrameworkCall(*ledger, request, clock);
    if (!pending)
        co_return unexpected(FrameworkFailure(pending.error()));
    Expected<T, FrameworkFailure> answer = co_await call();
    LedgerEntry result = *pending;
    if (answer) {
        // A result line that cannot be written waits in the ledger; the answer is given regardless.
        const Expected<Done, EgressLedger::Failure> written
            = co_await ledger->recordResult(std::move(result));
        Q_UNUSED(written);
        co_return answer;
    }
    std::optional<EgressError> translated = translate(answer.error());
    if (!translated)
        if (const EgressError *error = std::get_if<EgressError>(&answer.error()))
            translated = *error;
    result.failure = frameworkFailureLabel(answer.error(), translated);
    const Expected<Done, EgressLedger::Failure> written = co_await ledger->recordResult(std::move(result));
    Q_UNUSED(written);
    if (translated)
        co_return unexpected(FrameworkFailure(*translated));
    co_return unexpected(answer.error());
}

} // namespace orvane::gate

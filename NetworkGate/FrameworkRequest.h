// A call to a platform framework service that reaches the network without passing through a gate
// (a place search, a weather forecast). It is written to the network ledger like a gate's request: a
// pending line before the call, which is not made when that line cannot be written, and a result line
// with the same id after it.
#pragma once

#include "NetworkGate/EgressError.h"
#include "NetworkGate/EgressLedger.h"
#include "OrvaneSpec/Core/Expected.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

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

} // namespace orvane::gate

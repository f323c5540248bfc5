// How the gate reads a finished hop: into the answer, or into the error the caller gets.
#pragma once

#include "NetworkGate/EgressError.h"
#include "NetworkGate/EgressRequest.h"
#include "NetworkGate/Transport.h"
#include "OrvaneCore/Expected.h"

#include <optional>

namespace orvane::gate {

using SendResult = Expected<EgressResponse, SendFailure>;

// The host of an address without percent-encoding, or empty text.
QString hostOf(const QUrl &url);

SendResult readOutcome(const TransferOutcome &outcome, const EgressRequest &hop, const EgressLimits &limits);

// The short label a result line carries for a failed request; none for an answer. The outside services
// use it for the result lines of their framework calls too.
std::optional<QString> ledgerFailureLabel(const SendResult &result);
std::optional<QString> ledgerFailureLabel(const SendFailure &failure);

} // namespace orvane::gate

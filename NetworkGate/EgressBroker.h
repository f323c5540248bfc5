// The network gate: the one object through which a request leaves the machine. It checks the address
// and the body, writes a pending line to the network ledger, sends through its transport within its
// limits, writes the result line with the same id, and follows redirects itself, one recorded hop at a
// time. It never retries, caches or keeps cookies or credentials.
#pragma once

#include "NetworkGate/EgressLedger.h"
#include "NetworkGate/EgressRequest.h"
#include "NetworkGate/TransferReading.h"
#include "NetworkGate/Transport.h"
#include "OrvaneSpec/Concurrency/CancellationFlag.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace orvane {
class Clock;
}

namespace orvane::gate {

class EgressBroker {
public:
    // `transport` carries the hops (a libcurl transport of its own in the application); `clock` gives
    // the ledger's times. The gate shares the ledger with every other gate of the process.
    EgressBroker(std::shared_ptr<EgressLedger> ledger, EgressLimits limits,
                 std::shared_ptr<Transport> transport, const Clock *clock = nullptr);

    // A gate with its own libcurl transport; releasing the gate cancels its running hops.
    static std::unique_ptr<EgressBroker> make(std::shared_ptr<EgressLedger> ledger, EgressLimits limits);

    const EgressLimits &limits() const { return m_limits; }

    // The whole of a send: an answer (of any status), a gate error, or Cancelled when `cancel` was
    // cancelled first.
    QCoro::Task<SendResult> send(EgressRequest request, CancellationFlag cancel = CancellationFlag::never());

    // The checks before sending, of the first hop and of every redirect target.
    std::optional<EgressRefusal> check(const QUrl &address, const std::optional<QByteArray> &body) const;

    // The follow-up of a redirect answer: none when the answer is the gate's answer, else the next hop,
    // or the error that ends the send.
    Expected<std::optional<EgressRequest>, SendFailure> followRedirect(const EgressResponse &answer,
                                                                       const EgressRequest &hop,
                                                                       const EgressRequest &first,
                                                                       qint64 redirectsFollowed) const;

private:
    std::shared_ptr<EgressLedger> m_ledger;
    EgressLimits m_limits;
    std::shared_ptr<Transport> m_transport;
    const Clock *m_clock;
};

} // namespace orvane::gate

// The wire under the gate: one hop, sent exactly as built, with nothing added or followed. The gate
// owns the decisions (which address, which headers, whether to follow a redirect); a transport only
// carries one request and reports what happened. Tests put a scripted transport in its place.
#pragma once

#include "NetworkGate/HostCheck.h"
#include "OrvaneSpec/Concurrency/CancellationFlag.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

namespace orvane::gate {

// Decides, for every address a site's name resolves to, whether a connection may be opened to it.
// The gate's policy admits public addresses only; tests of the transport against a server on this
// machine admit loopback.
using AddressPolicy = std::function<bool(const IpAddress &)>;

AddressPolicy publicAddressesOnly();

struct TransferRequest {
    QUrl url;
    QByteArray method = "GET"; // "GET" or "POST"
    QList<std::pair<QByteArray, QByteArray>> headers; // sent in this order, names as written
    std::optional<QByteArray> body;
};

struct TransferLimits {
    qint64 maximumResponseBytes = 0; // answer-body bytes kept; more abandons the transfer
    std::chrono::milliseconds timeout { 0 }; // the whole transfer, connecting included
};

// Why a transfer ended without a whole answer.
struct TransferFailure {
    enum class Kind {
        cancelled, // the caller cancelled
        timedOut,
        notConnected, // this machine has no connection to the internet
        hostNotFound, // the name did not resolve
        insecure, // no secure connection could be made (TLS, certificate)
        other, // any other failure; `code` says which
    };
    Kind kind = Kind::other;
    int code = 0; // the transport's own code, shown in "connection failed" details

    bool operator==(const TransferFailure &) const = default;
};

// What one hop produced. Byte counts are everything that crossed the wire for the hop: headers and
// body, each direction.
struct TransferOutcome {
    std::optional<qint64> status; // none when no answer came
    QMap<QString, QString> headers; // names in lower case; of two names alike but for case, the last
    QByteArray body; // never longer than the limit
    std::optional<TransferFailure> failure;
    bool overflowed = false; // the answer was announced as, or grew, larger than the limit
    qint64 bytesSent = 0;
    qint64 bytesReceived = 0;
    std::optional<QString> remoteAddress; // the address the answer came from
    // An address the name resolved to that the policy refused, so no connection was opened to it. Set
    // only when the hop failed for want of an admitted address.
    std::optional<QString> refusedAddress;

    bool operator==(const TransferOutcome &) const = default;
};

class Transport {
public:
    virtual ~Transport() = default;

    // Sends one hop and waits for its end; never fails (every failure is in the outcome). Cancelling
    // `cancel` abandons the hop: the outcome then carries a `cancelled` failure. Resumes on the
    // awaiting thread.
    virtual QCoro::Task<TransferOutcome> run(TransferRequest request, TransferLimits limits,
                                             AddressPolicy policy, CancellationFlag cancel)
        = 0;
};

} // namespace orvane::gate

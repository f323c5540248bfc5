// The transport of the gates: libcurl, one easy handle per hop on a worker thread of the transport's
// own pool. It is set up so that nothing is added behind the gate's back: https only, TLS 1.2 or newer
// with certificate checks against the certificates Linux trusts, no proxy, no cookies, no cache, no
// stored credentials, no automatic redirects, no Accept-Encoding (so bodies arrive as sent and the size
// limit counts the bytes received). Before each connection it asks the address policy about the
// resolved address, so a name that resolves to a non-public address is refused before any byte is sent.
#pragma once

#include "NetworkGate/Transport.h"

#include <QStringList>

#include <memory>

namespace orvane::platform {
class Connectivity;
}

namespace orvane::gate {

class CurlTransport final : public Transport {
public:
    struct Options {
        // A PEM file of certificates trusted in place of those Linux trusts; empty for Linux's.
        // Tests trust the certificate of the server they start.
        QString trustedCertificates;
        // Fixed answers for name look-ups, as "host:port:address" (CURLOPT_RESOLVE). Tests map names to
        // addresses on this machine.
        QStringList resolve;
    };

    // `connectivity` is asked, after a name did not resolve or no connection could be opened, whether
    // the machine is offline; it must outlive the transport.
    explicit CurlTransport(const platform::Connectivity &connectivity, Options options = {});
    // Cancels every running hop and waits until each has ended.
    ~CurlTransport() override;

    CurlTransport(const CurlTransport &) = delete;
    CurlTransport &operator=(const CurlTransport &) = delete;

    QCoro::Task<TransferOutcome> run(TransferRequest request, TransferLimits limits, AddressPolicy policy,
                                     CancellationFlag cancel) override;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};

} // namespace orvane::gate

// The network gate's real transport let through to a LocalHttpsServer on loopback only: each named
// host resolves to 127.0.0.1 (libcurl's resolve list), the server's own certificate is trusted, and the
// answer is presented as coming from a public address, because the gate checks the remote address of
// every answer as well as its own address policy. Every other part of the gate stays the real one. For
// tests that link NetworkGate.
#pragma once

#include "NetworkGate/CurlTransport.h"
#include "Platform/Connectivity.h"
#include "tests/Support/LocalHttpsServer.h"

#include <QStringList>

namespace orvane::testing {

class LoopbackTransport final : public gate::Transport {
public:
    LoopbackTransport(const LocalHttpsServer &server, const QStringList &hosts)
        : m_curl(m_connectivity, { server.certificatePath(), resolving(server, hosts) })
    {
    }

    QCoro::Task<gate::TransferOutcome> run(gate::TransferRequest request, gate::TransferLimits limits,
                                           gate::AddressPolicy, CancellationFlag cancel) override
    {
        gate::AddressPolicy loopbackOnly
            = [](const gate::IpAddress &address) { return address == gate::IpAddress::v4(0x7F000001); };
        QCoro::Task<gate::TransferOutcome> transfer
            = m_curl.run(std::move(request), limits, std::move(loopbackOnly), std::move(cancel));
        gate::TransferOutcome outcome = co_await transfer;
        if (outcome.remoteAddress == u"127.0.0.1")
            outcome.remoteAddress = QStringLiteral("93.184.216.34");
        co_return outcome;
    }

private:
    class Online final : public platform::Connectivity {
    public:
        bool isOffline() const override { return false; }
    };

    static QStringList resolving(const LocalHttpsServer &server, const QStringList &hosts)
    {
        QStringList entries;
        for (const QString &host : hosts)
            entries.append(QStringLiteral("%1:%2:127.0.0.1").arg(host).arg(server.port()));
        return entries;
    }

    Online m_connectivity;
    gate::CurlTransport m_curl;
};

} // namespace orvane::testing

/*
 * Runs CurlTransport against a real HTTPS server on loopback, with invented host names pinned to
 * addresses so that no outside network or DNS is needed. Each test gives the server a handler that
 * plays the site, builds a transport that trusts that server's certificate, and waits for the
 * outcome of one hop at a time. The address policy, limits and cancellation flag go in with each
 * run, so one transport can be used under several. One test also sends through EgressBroker, to
 * see how a refused address reaches the caller and the ledger.
 */
#include "NetworkGate/CurlTransport.h"

#include "GateTestSupport.h"
#include "NetworkGate/EgressBroker.h"
#include "Platform/Connectivity.h"
#include "tests/Support/LocalHttpsServer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <openssl/ssl.h>
#include <thread>

using namespace Qt::StringLiterals;

namespace orvane::gate {
namespace {

using testing::LocalHttpsServer;

class FakeConnectivity final : public platform::Connectivity {
public:
    // Can be changed between runs: a transport that already exists follows the new value.
    bool offline = false;
    bool isOffline() const override { return offline; }
};

// The tests' own policy: the server is on loopback, which the gate's policy refuses.
AddressPolicy loopbackOnly()
{
    return [](const IpAddress &address) { return address == IpAddress::v4(0x7F000001); };
}

// At most 1000 bytes of body and ten seconds. The small size lets a test cross the limit with a
// short answer.
constexpr TransferLimits transferLimits { 1000, std::chrono::seconds(10) };

class CurlTransportTest : public ::testing::Test {
protected:
    FakeConnectivity connectivity;

    // Each entry ties a name and port to an address, so the names work only on this server's port.
    // The certificate path makes the transport trust the server.
    CurlTransport transportFor(const LocalHttpsServer &server)
    {
        return CurlTransport(connectivity,
                             { server.certificatePath(),
                               { u"gate.test:%1:127.0.0.1"_s.arg(server.port()),
                                 u"private.test:%1:127.0.0.2"_s.arg(server.port()),
                                 u"six.test:%1:[::1]"_s.arg(server.port()) } });
    }

    // The URL has to carry the server's port, or the pinned names would not apply. The path is
    // joined straight on, so it must begin with a slash.
    static TransferRequest get(const LocalHttpsServer &server, const QString &host = u"gate.test"_s,
                               const QString &path = u"/page"_s)
    {
        TransferRequest request;
        request.url = QUrl(u"https://%1:%2%3"_s.arg(host).arg(server.port()).arg(path));
        request.headers = { { "Accept", "text/html" }, { "User-Agent", "Orvane/1.0" } };
        return request;
    }

    TransferOutcome run(CurlTransport &transport, TransferRequest request,
                        AddressPolicy policy = loopbackOnly(), TransferLimits hopLimits = transferLimits,
                        CancellationFlag cancel = CancellationFlag::never())
    {
        return QCoro::waitFor(
            transport.run(std::move(request), hopLimits, std::move(policy), std::move(cancel)));
    }
};

TEST_F(CurlTransportTest, SendsExactlyWhatItWasGivenAndReportsTheAnswer)
{
    LocalHttpsServer server([](LocalHttpsServer::Exchange &exchange) {
        exchange.write(LocalHttpsServer::answer(201, "hello", { "X-Mixed-Case: yes", "Set-Cookie: id=1" }));
    });
    ASSERT_TRUE(server.isListening());
    CurlTransport transport = transportFor(server);

    TransferRequest post = get(server);
    post.method = "POST";
    post.body = QByteArray("a=1&b=2");
    const TransferOutcome first = run(transport, post);
    ASSERT_EQ(first.failure, std::nullopt);
    EXPECT_EQ(first.status, 201);
    EXPECT_EQ(first.body, "hello");
    // The server wrote X-Mixed-Case, so the lookup does not depend on case.
    EXPECT_EQ(first.headers.value(u"x-mixed-case"_s), u"yes"_s);
    EXPECT_EQ(first.remoteAddress, u"127.0.0.1"_s);
    // The body a=1&b=2 is 7 bytes and hello is 5, so the larger counts show that headers are
    // included.
    EXPECT_GT(first.bytesSent, 7);
    EXPECT_GT(first.bytesReceived, 5);

    // Sent on the same transport after an answer that set a cookie, which gives any kept state the
    // chance to show up in this request.
    const TransferOutcome second = run(transport, get(server));
    EXPECT_EQ(second.status, 201);

    const QList<QByteArray> seen = server.requests();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[0].startsWith("POST /page HTTP/1.1\r\n"));
    EXPECT_TRUE(seen[0].endsWith("\r\n\r\na=1&b=2"));
    for (const QByteArray &request : seen) {
        const QByteArray lower = request.toLower();
        EXPECT_TRUE(lower.contains("user-agent: orvane/1.0\r\n"));
        EXPECT_FALSE(lower.contains("accept-encoding")); // bodies arrive as sent
        EXPECT_FALSE(lower.contains("cookie")); // the first answer's cookie is never sent back
        // libcurl can add an Expect header to a POST by itself, and the request must hold only
        // what it was given.
        EXPECT_FALSE(lower.contains("expect:"));
        EXPECT_FALSE(lower.contains("authorization"));
    }
}

TEST_F(CurlTransportTest, NeverFollowsARedirectOrAnswersAnAuthenticationChallenge)
{
    // The server redirects once and then asks for a login. Had the redirect been followed, the
    // first outcome would show the 401 instead of the 302.
    int answers = 0;
    LocalHttpsServer server([&answers](LocalHttpsServer::Exchange &exchange) {
        exchange.write(answers++ == 0
                           ? LocalHttpsServer::answer(302, {}, { "Location: /elsewhere" })
                           : LocalHttpsServer::answer(401, {}, { "WWW-Authenticate: Basic realm=\"x\"" }));
    });
    CurlTransport transport = transportFor(server);
    const TransferOutcome redirect = run(transport, get(server));
    EXPECT_EQ(redirect.status, 302);
    EXPECT_EQ(redirect.headers.value(u"location"_s), u"/elsewhere"_s);
    const TransferOutcome challenge = run(transport, get(server));
    EXPECT_EQ(challenge.status, 401);
    // One request for each run: neither the new location nor the challenge led to a third.
    EXPECT_EQ(server.requests().size(), 2);
}

TEST_F(CurlTransportTest, KeepsNoMoreOfAnAnswerThanItsLimit)
{
    struct Case {
        const char *name;
        QByteArray answer;
        bool overflowed;
    };
    // Equal to the limit in transferLimits, which is still allowed; the next value is the smallest
    // that is not.
    const QByteArray exact(1000, 'x');
    const QByteArray over(1001, 'x');
    const Case cases[] = {
        { "exactly the limit", LocalHttpsServer::answer(200, exact), false },
        { "announced one byte over", LocalHttpsServer::answer(200, over), true },
        { "unannounced and growing past it", LocalHttpsServer::answer(200, QByteArray(5000, 'y'), {}, false),
          true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpsServer server([&c](LocalHttpsServer::Exchange &exchange) {
            const QByteArray whole = c.answer;
            // In pieces, so the limit is crossed while the body arrives.
            for (qsizetype at = 0; at < whole.size(); at += 700) {
                // A failed write means the client has stopped reading, as it may once the limit is
                // passed, so the rest is not sent.
                if (!exchange.write(whole.mid(at, 700)))
                    break;
            }
        });
        CurlTransport transport = transportFor(server);
        const TransferOutcome outcome = run(transport, get(server));
        EXPECT_EQ(outcome.overflowed, c.overflowed);
        // Past the limit the body is dropped whole; the first 1000 bytes are not handed over as if
        // they were the answer.
        EXPECT_EQ(outcome.body, c.overflowed ? QByteArray() : exact);
    }
}

TEST_F(CurlTransportTest, RefusesANameThatResolvesToANonPublicAddressBeforeConnecting)
{
    LocalHttpsServer server([](LocalHttpsServer::Exchange &exchange) {
        exchange.write(LocalHttpsServer::answer(200, "should never be read"));
    });
    CurlTransport transport = transportFor(server);
    for (const auto &[host, address] :
         { std::pair(u"private.test"_s, u"127.0.0.2"_s), std::pair(u"six.test"_s, u"::1"_s) }) {
        // This run uses the policy that admits only public addresses instead of the loopback one,
        // and both names are pinned to addresses it must turn down.
        const TransferOutcome outcome = run(transport, get(server, host), publicAddressesOnly());
        EXPECT_EQ(outcome.status, std::nullopt);
        EXPECT_EQ(outcome.refusedAddress, address);
        ASSERT_TRUE(outcome.failure.has_value());
        EXPECT_EQ(outcome.failure->kind, TransferFailure::Kind::other);
        EXPECT_EQ(outcome.bytesSent, 0);
    }
    // Counts connections, not requests: the address is judged before the socket connects, not
    // after a handshake.
    EXPECT_EQ(server.connections(), 0);

    // Through the gate: a refusal with its sentence, and a result line that says nothing was sent to it.
    QTemporaryDir folder;
    auto ledger = *EgressLedger::open(folder.filePath(u"egress-ledger.jsonl"_s));
    // No certificate is given this time, which does not matter because no handshake is ever
    // reached. The policy is not passed in either: the broker brings its own.
    EgressBroker gate(
        ledger, { 64000, std::chrono::seconds(20), 5, 2000, 4096 },
        std::make_shared<CurlTransport>(
            connectivity,
            CurlTransport::Options { {}, { u"private.test:%1:127.0.0.2"_s.arg(server.port()) } }));
    EgressRequest request;
    request.url = get(server, u"private.test"_s).url;
    const SendResult result = QCoro::waitFor(gate.send(request));
    ASSERT_FALSE(result.hasValue());
    EXPECT_EQ(sentence(result.error()), u"127.0.0.2 is a private or local address, not a public site."_s);
    const QList<LedgerEntry> lines = QCoro::waitFor(ledger->heldEntries());
    // A refused request still leaves its entry in the ledger.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].failure, u"refused: the site resolved to a private address"_s);
    EXPECT_EQ(lines[0].bytesSent, 0);
    EXPECT_EQ(server.connections(), 0);
}

TEST_F(CurlTransportTest, TellsInsecureSitesFromMissingOnesAndOfflineMachines)
{
    // The server goes no higher than TLS 1.1. Its certificate is trusted by this transport, so the
    // protocol version is the only thing left to object to.
    LocalHttpsServer oldTls(
        [](LocalHttpsServer::Exchange &exchange) { exchange.write(LocalHttpsServer::answer(200, "")); },
        { TLS1_1_VERSION });
    CurlTransport transport = transportFor(oldTls);
    const TransferOutcome tooOld = run(transport, get(oldTls));
    ASSERT_TRUE(tooOld.failure.has_value());
    EXPECT_EQ(tooOld.failure->kind, TransferFailure::Kind::insecure);

    LocalHttpsServer modern(
        [](LocalHttpsServer::Exchange &exchange) { exchange.write(LocalHttpsServer::answer(200, "")); });
    // With an empty certificate path the system's own trust store is used, and it does not know
    // the test certificate. The name and port are right, so trust alone fails.
    CurlTransport systemTrust(connectivity, { {}, { u"gate.test:%1:127.0.0.1"_s.arg(modern.port()) } });
    const TransferOutcome untrusted = run(systemTrust, get(modern));
    ASSERT_TRUE(untrusted.failure.has_value());
    EXPECT_EQ(untrusted.failure->kind, TransferFailure::Kind::insecure);

    // Nothing listens on the port of a server that has gone: offline only when the machine says so.
    quint16 closedPort = 0;
    {
        // The inner scope destroys the server, which frees a port number that was in use a moment
        // ago.
        LocalHttpsServer gone([](LocalHttpsServer::Exchange &) {});
        closedPort = gone.port();
    }
    TransferRequest nowhere;
    nowhere.url = QUrl(u"https://127.0.0.1:%1/"_s.arg(closedPort));
    CurlTransport plain(connectivity);
    const TransferOutcome refused = run(plain, nowhere);
    ASSERT_TRUE(refused.failure.has_value());
    EXPECT_EQ(refused.failure->kind, TransferFailure::Kind::other);
    EXPECT_EQ(refused.failure->code, 7);
    // The same transport and the same address as before: only the machine's own word turns the
    // refused connection into notConnected.
    connectivity.offline = true;
    EXPECT_EQ(run(plain, nowhere).failure->kind, TransferFailure::Kind::notConnected);
}

TEST_F(CurlTransportTest, EndsAStalledHopWhenCancelledOrOutOfTime)
{
    LocalHttpsServer server([](LocalHttpsServer::Exchange &exchange) {
        // Promises ten bytes and sends two, so the client is left waiting in the middle of the
        // body.
        exchange.write("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nab");
        // Holds the connection for up to 200 × 25 ms, or five seconds, well past both the 300 ms
        // limit and the cancelling at 200 ms. It lets go early when the server stops, so the test
        // does not sit out the full time.
        for (int i = 0; i < 200 && !exchange.stopping(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    });
    CurlTransport transport = transportFor(server);

    const TransferOutcome late
        = run(transport, get(server), loopbackOnly(), { 1000, std::chrono::milliseconds(300) });
    ASSERT_TRUE(late.failure.has_value());
    EXPECT_EQ(late.failure->kind, TransferFailure::Kind::timedOut);

    CancellationFlag cancel;
    // The thread takes a copy of the flag. Copies share one state, so cancelling this one reaches
    // the transfer.
    std::thread canceller([cancel] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cancel.cancel();
    });
    const TransferOutcome cancelled = run(transport, get(server), loopbackOnly(), transferLimits, cancel);
    // Joined before the ASSERT, which may return early: destroying a thread that was not joined
    // would end the whole test program.
    canceller.join();
    ASSERT_TRUE(cancelled.failure.has_value());
    EXPECT_EQ(cancelled.failure->kind, TransferFailure::Kind::cancelled);
}

} // namespace
} // namespace orvane::gate

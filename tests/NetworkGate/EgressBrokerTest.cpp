/*
 * Drives an EgressBroker against a scripted transport and a ledger file in a temporary folder. A
 * test queues answers on the transport, runs the broker's coroutine to its end, then looks in
 * three places: the returned result, the requests the transport was handed, and the ledger, both
 * as held in memory and as lines on disk. Broker, transport, ledger and clock belong to one
 * fixture, so counts and queued answers add up within a test and start afresh in the next. Answers
 * must be queued before the send that uses them. The closing test leaves the broker out and
 * examines the headers that transferRequest builds.
 */
#include "NetworkGate/EgressBroker.h"

#include "GateTestSupport.h"
#include "NetworkGate/RequestHeaders.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane::gate {
namespace {

using testing::answered;
using testing::redirectTo;
using P = LedgerEntry::Purpose;
using M = EgressRequest::Method;

// Filled by position: response bytes, timeout, redirects followed, URL characters, body bytes.
// Several tests repeat 64000 and 20 seconds in what they expect, so a change here has to be made
// there too.
constexpr EgressLimits generalLimits { 64000, std::chrono::seconds(20), 5, 2000, 4096 };

// The purpose is more than a ledger label: the redirect table below shows that search and facts
// tie a request to its first host, while a plain page may move to another.
EgressRequest get(const QString &url, P purpose = P::page)
{
    EgressRequest request;
    request.purpose = purpose;
    request.url = QUrl(url);
    return request;
}

// Builds on get, so the purpose stays page and a refusal of a post comes from its method or body,
// not from its purpose.
EgressRequest post(const QString &url, QByteArray body)
{
    EgressRequest request = get(url);
    request.method = M::post;
    request.body = std::move(body);
    return request;
}

// Members are initialised in the order they are declared, and each of the first three uses the one
// before: folder, path, ledger. Moving one up would read a member not yet built. Destruction runs
// backwards, so the ledger pointer goes before the folder is deleted.
class EgressBrokerTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString path = folder.filePath(u"egress-ledger.jsonl"_s);
    std::shared_ptr<EgressLedger> ledger = *EgressLedger::open(path);
    std::shared_ptr<testing::ScriptedTransport> transport = std::make_shared<testing::ScriptedTransport>();
    // Moves when a test advances it, not by itself, so times in the ledger can be compared
    // exactly.
    ManualClock clock;

    // Brokers made here share the fixture's ledger, transport and clock, so one test can try
    // several limits and still count requests in one list. The clock goes in as a plain pointer,
    // so a broker must not outlive the fixture.
    EgressBroker gate(EgressLimits limits = generalLimits)
    {
        return EgressBroker(ledger, limits, transport, &clock);
    }

    // Blocks until the send has ended. The request is taken by value, so a row of a case table can
    // be sent and still be read afterwards.
    SendResult send(EgressBroker &broker, EgressRequest request,
                    CancellationFlag cancel = CancellationFlag::never())
    {
        return QCoro::waitFor(broker.send(std::move(request), std::move(cancel)));
    }

    // What the running ledger has in memory, while lineCount reads the file. The two differ by
    // design: a finished hop is one held entry but two lines, pending and result.
    QList<LedgerEntry> held() { return QCoro::waitFor(ledger->heldEntries()); }
    qsizetype lineCount() { return testing::lines(path).size(); }

    // A failed send carries either an EgressError or Cancelled. An unexpected success is reported
    // as a test failure here, and so is a Cancelled, before std::get throws on it.
    static EgressError errorOf(const SendResult &result)
    {
        EXPECT_FALSE(result.hasValue());
        // A filler value: the expectation above has already failed, and a success has no error to
        // read.
        if (result.hasValue())
            return EgressError::TimedOut {};
        EXPECT_TRUE(std::holds_alternative<EgressError>(result.error()));
        return std::get<EgressError>(result.error());
    }
};

// Holds check and send to the same verdict: whatever check refuses, send must refuse with an equal
// reason, before the transport or the ledger is touched.
TEST_F(EgressBrokerTest, RefusesBeforeSendingAndWritesNothing)
{
    // Small limits keep the edge cases short: 40 characters of URL and 10 bytes of body. Both are
    // inclusive, so 40 and 10 pass while 41 and 11 are refused.
    EgressBroker broker = gate({ 64000, std::chrono::seconds(20), 5, 40, 10 });
    const QString longest = u"https://example.com/"_s + QString(20, u'a'); // 40 characters
    struct Case {
        EgressRequest request;
        std::optional<EgressRefusal> refusal;
    };
    const Case cases[] = {
        { get(u"HTTPS://example.com/"_s), std::nullopt },
        { get(u"http://example.com/"_s), EgressRefusal::notHTTPS(u"http"_s) },
        { get(u"example.com/page"_s), EgressRefusal::notHTTPS(QString()) },
        { get(u"https://user@127.0.0.1/"_s),
          EgressRefusal::credentialsInURL() }, // before the host is looked at
        { get(u"https://:secret@example.com/"_s), EgressRefusal::credentialsInURL() },
        { get(u"https://printer/"_s), EgressRefusal::localName(u"printer"_s) },
        { get(u"https://127.1/"_s), EgressRefusal::privateAddress(u"127.0.0.1"_s) },
        { get(u"https://[fd00::1]/"_s), EgressRefusal::privateAddress(u"fd00::1"_s) },
        { get(longest), std::nullopt },
        { get(longest + u"a"_s), EgressRefusal::urlTooLong(40) },
        { post(u"https://example.com/"_s, QByteArray(10, 'x')), std::nullopt },
        { post(u"https://example.com/"_s, QByteArray(11, 'x')), EgressRefusal::bodyTooLarge(10) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.request.url.toString().toStdString());
        EXPECT_EQ(broker.check(c.request.url, c.request.body), c.refusal);
        // Accepted rows are checked but not sent, since a send would reach the transport and write
        // lines, and the two closing expectations count on neither having happened.
        if (c.refusal) {
            EXPECT_EQ(errorOf(send(broker, c.request)), EgressError::refused(*c.refusal));
        }
    }
    EXPECT_TRUE(transport->requests().isEmpty());
    EXPECT_EQ(lineCount(), 0);
}

// Three hops of two lines each make the six lines expected below, while memory holds three
// entries.
TEST_F(EgressBrokerTest, RecordsEachHopOfARedirectChainAsARequestOfItsOwn)
{
    EgressBroker broker = gate();
    // The first location is relative and must be resolved against the hop that gave it, the second
    // is absolute. Answers are used up in the order they are queued.
    transport->answer(redirectTo(301, u"/second"_s));
    transport->answer(redirectTo(302, u"https://example.com/third"_s));
    transport->answer(answered(200, "done"));
    // Moves the clock off its starting time before the send. Nothing moves it during the send, so
    // the three hops must bear the same time.
    clock.advance(std::chrono::milliseconds(1234));

    const SendResult result = send(broker, get(u"https://example.com/first"_s));
    ASSERT_TRUE(result.hasValue());
    EXPECT_EQ(result->url, QUrl(u"https://example.com/third"_s));
    EXPECT_EQ(result->body, "done");

    EXPECT_EQ(lineCount(), 6);
    const QList<LedgerEntry> hops = held();
    ASSERT_EQ(hops.size(), 3);
    EXPECT_EQ(hops[0].redirectedFrom, std::nullopt);
    // The link goes to the hop directly before, not to the start of the chain, so the third entry
    // names the second.
    EXPECT_EQ(hops[1].redirectedFrom, hops[0].id);
    EXPECT_EQ(hops[2].redirectedFrom, hops[1].id);
    EXPECT_EQ(hops[2].url, u"https://example.com/third"_s);
    // A followed redirect is an ordinary answer: its status is kept and no failure is noted.
    EXPECT_EQ(hops[0].status, 301);
    EXPECT_EQ(hops[0].failure, std::nullopt);
    for (const LedgerEntry &hop : hops)
        EXPECT_EQ(hop.at, clock.wallNow());

    // Reopened, the result lines are read back over their pending lines.
    ledger.reset();
    // Six lines must fold by id into three entries equal to the held ones, which also shows that
    // redirectedFrom and the times survive the file.
    const auto reopened = EgressLedger::open(path);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(QCoro::waitFor((*reopened)->heldEntries()), hops);
}

// The transport reports 80 bytes sent both times for a body of 100. With an answer the ledger
// counts the whole 100, without one it keeps the 80 the transport saw leave.
TEST_F(EgressBrokerTest, CountsTheBodyAsSentOnlyWhenTheSiteAnswered)
{
    EgressBroker broker = gate();
    TransferOutcome withAnswer = answered(200);
    withAnswer.bytesSent = 80;
    transport->answer(withAnswer);
    ASSERT_TRUE(send(broker, post(u"https://example.com/api"_s, QByteArray(100, 'x'))));

    TransferOutcome noAnswer;
    noAnswer.bytesSent = 80;
    // The code 56 reaches the caller's error text but not the ledger, whose label stays the plain
    // "connection failed".
    noAnswer.failure = TransferFailure { TransferFailure::Kind::other, 56 };
    transport->answer(noAnswer);
    EXPECT_EQ(errorOf(send(broker, post(u"https://example.com/api"_s, QByteArray(100, 'x')))),
              EgressError::ConnectionFailed { u"example.com, code 56"_s });

    const QList<LedgerEntry> hops = held();
    ASSERT_EQ(hops.size(), 2);
    EXPECT_EQ(hops[0].bytesSent, 100);
    EXPECT_EQ(hops[1].bytesSent, 80);
    EXPECT_EQ(hops[1].status, std::nullopt);
    EXPECT_EQ(hops[1].failure, u"connection failed"_s);
}

// One table ties three things together for each way a hop can end: what the caller gets, the label
// on the ledger line and the status kept beside it.
TEST_F(EgressBrokerTest, TurnsEveryEndOfAHopIntoItsErrorAndItsLedgerLabel)
{
    EgressBroker broker = gate();
    const auto failure = [](TransferFailure::Kind kind, int code = 0) {
        TransferOutcome outcome;
        outcome.failure = TransferFailure { kind, code };
        return outcome;
    };
    // An overflowed answer still has its status, so its ledger line shows 200 together with a
    // failure.
    TransferOutcome tooLarge = answered(200);
    tooLarge.overflowed = true;
    tooLarge.body.clear();
    // The refused address must win over the failure kind. By its kind and code alone this outcome
    // would read as a failed connection.
    TransferOutcome refusedBeforeConnecting = failure(TransferFailure::Kind::other, 7);
    refusedBeforeConnecting.refusedAddress = u"10.0.0.5"_s;
    // Here a complete 200 arrived, yet it must be withheld because of where it came from. The
    // address is an IPv4 one in IPv6 form, which has to be seen as private and is quoted as
    // reported.
    TransferOutcome fromPrivate = answered(200, "secret");
    fromPrivate.remoteAddress = u"::ffff:192.168.1.20"_s;
    // Neither a status nor a failure is set. That must not pass for an answer, and becomes a
    // failed connection with its own wording.
    TransferOutcome silent;

    struct Case {
        TransferOutcome outcome;
        std::optional<EgressError> error; // none: answered
        std::optional<QString> label;
    };
    // The 404 row counts as answered: the broker hands HTTP error statuses back as results and
    // leaves it to the caller to judge them.
    const Case cases[] = {
        { answered(404, "missing"), std::nullopt, std::nullopt },
        { tooLarge, EgressError::ResponseTooLarge { 64000 }, u"answer too large, abandoned"_s },
        { refusedBeforeConnecting, EgressError::refused(EgressRefusal::privateAddress(u"10.0.0.5"_s)),
          u"refused: the site resolved to a private address"_s },
        { fromPrivate, EgressError::refused(EgressRefusal::privateAddress(u"::ffff:192.168.1.20"_s)),
          u"refused: the site resolved to a private address"_s },
        { silent, EgressError::ConnectionFailed { u"example.com sent no answer"_s }, u"connection failed"_s },
        { failure(TransferFailure::Kind::timedOut), EgressError::TimedOut {}, u"timed out"_s },
        { failure(TransferFailure::Kind::notConnected), EgressError::Offline {}, u"no connection"_s },
        { failure(TransferFailure::Kind::hostNotFound), EgressError::HostNotFound { u"example.com"_s },
          u"site not found"_s },
        { failure(TransferFailure::Kind::insecure), EgressError::Insecure { u"example.com"_s },
          u"no secure connection"_s },
    };
    for (const Case &c : cases) {
        transport->answer(c.outcome);
        const SendResult result = send(broker, get(u"https://example.com/"_s));
        if (c.error)
            EXPECT_EQ(errorOf(result), *c.error);
        else
            EXPECT_TRUE(result.hasValue());
        // Entries pile up over the rows, so the newest one belongs to this row.
        const LedgerEntry last = held().last();
        EXPECT_EQ(last.failure, c.label);
        EXPECT_EQ(last.status, c.outcome.status);
    }
}

TEST_F(EgressBrokerTest, SendsNothingWhenThePendingLineCannotBeWritten)
{
    EgressBroker broker = gate();
    // An answer is ready, so an empty request list at the end shows that the failed ledger write
    // held the request back, not a lack of answers.
    transport->answer(answered(200));
    {
        // A limit of zero bytes makes the write fail with the system's "File too large". The inner
        // block confines the limit to this one send.
        const testing::FileSizeLimit full { 0 };
        EXPECT_EQ(sentence(send(broker, get(u"https://example.com/"_s)).error()),
                  u"Nothing was sent because the network ledger cannot be written: "
                  u"The network ledger could not be written: File too large"_s);
    }
    EXPECT_TRUE(transport->requests().isEmpty());
    // A pending line that could not be written leaves no trace in memory either.
    EXPECT_TRUE(held().isEmpty());
    EXPECT_EQ(lineCount(), 0);
}

TEST_F(EgressBrokerTest, ACancelledSendEndsWithoutAnErrorOfItsOwn)
{
    EgressBroker broker = gate();
    CancellationFlag cancelled;
    // Cancelled before the send begins, so the broker must notice the flag ahead of its first
    // ledger write.
    cancelled.cancel();
    EXPECT_TRUE(
        std::holds_alternative<Cancelled>(send(broker, get(u"https://example.com/"_s), cancelled).error()));
    EXPECT_EQ(lineCount(), 0); // cancelled before its pending line

    // Cancelled while the transfer runs: the result line says so.
    TransferOutcome abandoned;
    // This time the pending line is already written, so the end must be recorded too. The caller
    // still gets Cancelled and not an EgressError.
    abandoned.failure = TransferFailure { TransferFailure::Kind::cancelled, 42 };
    transport->answer(abandoned);
    EXPECT_TRUE(std::holds_alternative<Cancelled>(send(broker, get(u"https://example.com/"_s)).error()));
    EXPECT_EQ(held().last().failure, u"canceled"_s);
}

// The broker checks the address before a send, but a name can still resolve to a private address.
// The transport therefore gets a policy to ask about the actual address.
TEST_F(EgressBrokerTest, HandsTheTransportItsLimitsAndAPolicyOfPublicAddressesOnly)
{
    EgressBroker broker = gate();
    transport->answer(answered(200));
    ASSERT_TRUE(send(broker, get(u"https://example.com/"_s)));
    EXPECT_EQ(transport->lastLimits.maximumResponseBytes, 64000);
    EXPECT_EQ(transport->lastLimits.timeout, std::chrono::seconds(20));
    // Asserted rather than expected because the next lines call it.
    ASSERT_TRUE(transport->lastPolicy);
    EXPECT_FALSE(transport->lastPolicy(IpAddress::v4(0x7F000001)));
    EXPECT_FALSE(transport->lastPolicy(IpAddress::v4(0x0A000005)));
    EXPECT_TRUE(transport->lastPolicy(IpAddress::v4(0x5DB8D822)));
}

// One redirect and what must become of it. Status and location make up the scripted first answer,
// and the name is shown when a row fails.
struct RedirectCase {
    const char *name;
    EgressRequest request;
    qint64 status;
    QString location;
    std::optional<EgressError> error; // none: followed
};

// A redirect may change host for a page read that carries no query words. Search, facts and a page
// with a query stay on their host, because their words would otherwise go to a site that was not
// chosen. Every target also passes the checks a first address does, such as https and a public
// host.
TEST_F(EgressBrokerTest, FollowsRedirectsOnlyWhereTheRuleAllows)
{
    EgressRequest search = get(u"https://search.example/?q=x"_s, P::search);
    EgressRequest withWords = get(u"https://news.example/"_s);
    // The purpose is still page, so it is the query alone that ties this request to its host.
    withWords.query = u"weather"_s;
    EgressRequest form = post(u"https://example.com/form"_s, "a=1");
    form.headers
        = { { u"Content-Type"_s, u"application/x-www-form-urlencoded"_s }, { u"X-Token"_s, u"t"_s } };

    // A 307 or 308 asks for the same method and body again, which is refused for a post, while a
    // 303 turns it into a GET without a body. Hosts are reported in lower case, so Evil.example
    // comes back as evil.example.
    const RedirectCase cases[] = {
        { "other host for a page read", get(u"https://a.example/"_s), 302, u"https://B.example/x"_s,
          std::nullopt },
        { "other host for a search", search, 302, u"https://Evil.example/"_s,
          EgressError::refused(EgressRefusal::redirectLeavesProvider(u"evil.example"_s)) },
        { "other host for words", withWords, 301, u"https://evil.example/"_s,
          EgressError::refused(EgressRefusal::redirectLeavesProvider(u"evil.example"_s)) },
        { "other host for facts", get(u"https://wiki.example/"_s, P::facts), 308, u"https://evil.example/"_s,
          EgressError::refused(EgressRefusal::redirectLeavesProvider(u"evil.example"_s)) },
        { "same host for a search", search, 302, u"/results"_s, std::nullopt },
        { "post answered 307", form, 307, u"/again"_s,
          EgressError::refused(EgressRefusal::redirectWouldResend()) },
        { "post answered 308", form, 308, u"/again"_s,
          EgressError::refused(EgressRefusal::redirectWouldResend()) },
        { "post answered 303", form, 303, u"/done"_s, std::nullopt },
        { "to http", get(u"https://a.example/"_s), 302, u"http://a.example/"_s,
          EgressError::refused(EgressRefusal::notHTTPS(u"http"_s)) },
        { "to a private address", get(u"https://a.example/"_s), 302, u"https://10.0.0.1/"_s,
          EgressError::refused(EgressRefusal::privateAddress(u"10.0.0.1"_s)) },
        { "unreadable", get(u"https://a.example/"_s), 302, u"ht tp://x"_s,
          EgressError::Unreadable { u"The site redirected to an address that cannot be read."_s } },
    };
    EgressBroker broker = gate();
    for (const RedirectCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The transport's list grows over the rows, so each row compares against the count at its
        // start: one more request when refused, two when followed.
        const qsizetype before = transport->requests().size();
        transport->answer(redirectTo(c.status, c.location));
        // A second answer is queued just for followed rows. Left over from a refused row, it would
        // be taken by the next one.
        if (!c.error)
            transport->answer(answered(200));
        const SendResult result = send(broker, c.request);
        if (c.error) {
            EXPECT_EQ(errorOf(result), *c.error);
            EXPECT_EQ(transport->requests().size(), before + 1); // the target is never contacted
            EXPECT_EQ(held().last().status, c.status); // the redirecting hop's line stays
            EXPECT_EQ(held().last().failure, std::nullopt);
        } else {
            EXPECT_TRUE(result.hasValue());
            ASSERT_EQ(transport->requests().size(), before + 2);
            const TransferRequest next = transport->requests().last();
            EXPECT_EQ(next.method, "GET");
            EXPECT_EQ(next.body, std::nullopt);
        }
    }
}

// The first redirect stays on the host but drops the body, so the content type goes and the token
// stays. The second changes host, so the token goes as well. The odd capitals in content-TYPE
// check that names are matched without regard to case.
TEST_F(EgressBrokerTest, CarriesTheCallersHeadersOnlyWithinTheSameSite)
{
    EgressBroker broker = gate();
    EgressRequest form = post(u"https://example.com/form"_s, "a=1");
    form.headers
        = { { u"content-TYPE"_s, u"application/x-www-form-urlencoded"_s }, { u"X-Token"_s, u"t"_s } };
    transport->answer(redirectTo(303, u"/done"_s));
    transport->answer(redirectTo(302, u"https://elsewhere.example/"_s));
    transport->answer(answered(200));
    ASSERT_TRUE(send(broker, form));

    const QList<TransferRequest> hops = transport->requests();
    ASSERT_EQ(hops.size(), 3);
    const auto names = [](const TransferRequest &hop) {
        QList<QByteArray> all;
        for (const auto &header : hop.headers)
            all.append(header.first.toLower());
        return all;
    };
    EXPECT_TRUE(names(hops[0]).contains("content-type"));
    EXPECT_FALSE(names(hops[1]).contains("content-type"));
    EXPECT_TRUE(names(hops[1]).contains("x-token"));
    EXPECT_FALSE(names(hops[2]).contains("x-token"));
    EXPECT_TRUE(names(hops[2]).contains("user-agent")); // the gate's own headers always go
}

// With a limit of 5 the first request and five followed redirects make six requests, and the sixth
// redirect is the error. With 0 the first redirect already is, after one request.
TEST_F(EgressBrokerTest, StopsAfterTheLastRedirectItMayFollow)
{
    for (const qint64 limit : { 5, 0 }) {
        EgressBroker broker = gate({ 64000, std::chrono::seconds(20), limit, 2000, 4096 });
        // Runs to the limit inclusive, since one redirect more than may be followed is needed to
        // reach the error.
        for (qint64 i = 0; i <= limit; ++i)
            transport->answer(redirectTo(302, u"/next"_s));
        EXPECT_EQ(errorOf(send(broker, get(u"https://example.com/"_s))),
                  EgressError::TooManyRedirects { limit });
    }
    EXPECT_EQ(transport->requests().size(), 6 + 1);
}

// A 304 and a 300 are not followed, and neither is a 301 that comes without a location. Each send
// must therefore cost one request, five in all.
TEST_F(EgressBrokerTest, ReturnsAnswersThatAreNotRedirectsToFollow)
{
    EgressBroker broker = gate();
    for (const qint64 status : { 304, 300, 301, 404, 500 }) {
        transport->answer(answered(status));
        const SendResult result = send(broker, get(u"https://example.com/"_s));
        ASSERT_TRUE(result.hasValue());
        EXPECT_EQ(result->status, status);
    }
    EXPECT_EQ(transport->requests().size(), 5);
}

// The caller's User-Agent is replaced, Cookie and Referer are dropped in any spelling, and X-Evil
// goes because the line break in its value would start a second header. Accept is the caller's to
// set.
TEST(RequestHeaders, SetsTheGatesOwnHeadersWhateverTheCallerAsks)
{
    EgressRequest request = get(u"https://example.com/"_s);
    request.headers = { { u"User-Agent"_s, u"spy"_s },
                        { u"Cookie"_s, u"a=1"_s },
                        { u"REFERER"_s, u"https://me/"_s },
                        { u"Accept"_s, u"application/json"_s },
                        { u"X-Evil"_s, u"a\r\nCookie: b=2"_s } };
    for (const EgressIdentity identity : { EgressIdentity::browser, EgressIdentity::orvane }) {
        request.identity = identity;
        const TransferRequest hop = transferRequest(request);
        // Keyed by lower-case name so lookups don't depend on spelling. The size of 4 then rules
        // out any header beyond the four looked up above it.
        QMap<QByteArray, QByteArray> sent;
        for (const auto &[name, value] : hop.headers)
            sent.insert(name.toLower(), value);
        EXPECT_EQ(sent.value("accept"), "application/json");
        EXPECT_EQ(sent.value("accept-language"), "en-US,en;q=0.9");
        EXPECT_EQ(sent.value("sec-gpc"), "1");
        EXPECT_EQ(sent.value("user-agent"), userAgent(identity).toUtf8());
        EXPECT_FALSE(sent.contains("cookie"));
        EXPECT_FALSE(sent.contains("referer"));
        EXPECT_FALSE(sent.contains("x-evil"));
        EXPECT_EQ(sent.size(), 4);
    }
    EXPECT_TRUE(userAgent(EgressIdentity::browser).startsWith(u"Mozilla/5.0 (Macintosh;"_s));
    EXPECT_TRUE(applicationUserAgent(u"2.4.1"_s).startsWith(u"Orvane/2.4.1 ("_s));
    EXPECT_TRUE(applicationUserAgent(u"2.4.1"_s).endsWith(u"; Mac app)"_s));
    // A version that is not made of digits and dots, or is empty, is replaced by 0.1, which keeps
    // stray text out of the header.
    for (const QString &odd : { u"2.4b"_s, u"2 4"_s, QString() })
        EXPECT_TRUE(applicationUserAgent(odd).startsWith(u"Orvane/0.1 ("_s)) << odd.toStdString();
}

} // namespace
} // namespace orvane::gate

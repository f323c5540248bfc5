/*
 * Takes a request through checks, ledger and transport one hop at a time, until a hop gives an
 * answer or a failure. send holds the loop: a pending line goes to the ledger, the transport runs
 * the hop, a result line with the same id follows, and followRedirect then decides whether another
 * hop is due. check guards the first address and, through followRedirect, the redirect targets.
 * The order matters: a hop reaches the transport only after its pending line is recorded.
 */
#include "NetworkGate/EgressBroker.h"

#include "NetworkGate/CurlTransport.h"
#include "NetworkGate/RequestHeaders.h"
#include "NetworkGate/TextMeasure.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "Platform/Connectivity.h"

using namespace Qt::StringLiterals;

namespace orvane::gate {

namespace {

// Other 3xx statuses, such as 300 or 304, are not followed and go back to the caller as answers.
bool isRedirectStatus(qint64 status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The id made here ties the two lines of a hop together: resultEntry starts from a copy of this
// entry and keeps its id, time and address.
LedgerEntry pendingEntry(const EgressRequest &hop, const std::optional<QUuid> &redirectedFrom,
                         const QDateTime &at)
{
    LedgerEntry entry;
    entry.id = QUuid::createUuid();
    entry.at = at;
    entry.purpose = hop.purpose;
    entry.host = hostOf(hop.url);
    entry.url = hop.url.toString(QUrl::FullyEncoded);
    entry.method = QString::fromLatin1(methodText(hop.method));
    entry.query = hop.query;
    entry.run = hop.run;
    entry.redirectedFrom = redirectedFrom;
    return entry;
}

LedgerEntry resultEntry(LedgerEntry entry, const EgressRequest &hop, const TransferOutcome &outcome,
                        const SendResult &result)
{
    entry.bytesSent = outcome.bytesSent;
    // A status means that the server answered, so at least the whole body counts as sent: with 0
    // bytes reported and a body of 500, the line says 500. Without a status the transport's count
    // stands.
    if (outcome.status && hop.body)
        entry.bytesSent = std::max<qint64>(entry.bytesSent, hop.body->size());
    entry.bytesReceived = outcome.bytesReceived > 0 ? outcome.bytesReceived : outcome.body.size();
    entry.status = outcome.status;
    entry.failure = ledgerFailureLabel(result);
    return entry;
}

} // namespace

EgressBroker::EgressBroker(std::shared_ptr<EgressLedger> ledger, EgressLimits limits,
                           std::shared_ptr<Transport> transport, const Clock *clock)
    : m_ledger(std::move(ledger))
    , m_limits(limits)
    , m_transport(std::move(transport))
    , m_clock(clock != nullptr ? clock : &Clock::system())
{
}

std::unique_ptr<EgressBroker> EgressBroker::make(std::shared_ptr<EgressLedger> ledger, EgressLimits limits)
{
    return std::make_unique<EgressBroker>(std::move(ledger), limits,
                                          std::make_shared<CurlTransport>(platform::Connectivity::system()));
}

// Returns the first refusal found, or nothing when every check passes. The address that the name
// resolves to is not looked at here; that is left to the policy that send gives the transport.
std::optional<EgressRefusal> EgressBroker::check(const QUrl &address,
                                                 const std::optional<QByteArray> &body) const
{
    const QString scheme = address.scheme().toLower();
    if (scheme != u"https")
        return EgressRefusal::notHTTPS(scheme);
    if (!address.userName().isEmpty())
        return EgressRefusal::credentialsInURL();
    if (!address.password().isEmpty())
        return EgressRefusal::credentialsInURL();
    const QString host = hostOf(address);
    if (host.isEmpty())
        return EgressRefusal::noHost();
    if (std::optional<EgressRefusal> refusal = checkHost(host))
        return refusal;
    // The encoded form is measured, so a space in the path counts as three characters (%20). A
    // length equal to the limit passes.
    if (userPerceivedLength(address.toString(QUrl::FullyEncoded)) > m_limits.maximumURLLength)
        return EgressRefusal::urlTooLong(m_limits.maximumURLLength);
    if (body.value_or(QByteArray()).size() > m_limits.maximumRequestBytes)
        return EgressRefusal::bodyTooLarge(m_limits.maximumRequestBytes);
    return std::nullopt;
}

Expected<std::optional<EgressRequest>, SendFailure>
EgressBroker::followRedirect(const EgressResponse &answer, const EgressRequest &hop,
                             const EgressRequest &first, qint64 redirectsFollowed) const
{
    const auto location = answer.headers.constFind(u"location"_s);
    if (!isRedirectStatus(answer.status) || location == answer.headers.cend())
        return std::optional<EgressRequest>();
    // With a limit of 5, the counts 0 to 4 let a redirect through and the sixth redirect ends the
    // send.
    if (redirectsFollowed >= m_limits.maximumRedirects)
        return unexpected(SendFailure(EgressError::TooManyRedirects { m_limits.maximumRedirects }));

    const QUrl relative(*location, QUrl::StrictMode);
    const QUrl target = relative.isValid() ? hop.url.resolved(relative) : QUrl();
    if (!target.isValid() || target.isEmpty())
        return unexpected(SendFailure(
            EgressError::Unreadable { u"The site redirected to an address that cannot be read."_s }));

    // 307 and 308 ask for the same method and body again, so a post ends here. After 301, 302 or
    // 303 it goes on as a get without a body.
    if (hop.method == EgressRequest::Method::post && (answer.status == 307 || answer.status == 308))
        return unexpected(SendFailure(EgressError::refused(EgressRefusal::redirectWouldResend())));

    const QString targetHost = hostOf(target).toLower();
    const QString firstHost = hostOf(first.url).toLower();
    const bool staysOnProvider = !firstHost.isEmpty() && targetHost == firstHost;
    const bool carriesWords = hop.query.has_value() || hop.purpose == LedgerEntry::Purpose::search
        || hop.purpose == LedgerEntry::Purpose::facts;
    if (!staysOnProvider && carriesWords)
        return unexpected(
            SendFailure(EgressError::refused(EgressRefusal::redirectLeavesProvider(targetHost))));

    if (std::optional<EgressRefusal> refusal = check(target, std::nullopt))
        return unexpected(SendFailure(EgressError::refused(*refusal)));

    EgressRequest next;
    next.purpose = hop.purpose;
    next.url = target;
    next.method = EgressRequest::Method::get;
    next.run = hop.run;
    next.identity = hop.identity;
    // Headers go only to the first host. Once a hop has left it they are gone, even if a later
    // redirect leads back. The content type is dropped because the next hop has no body.
    if (staysOnProvider) {
        next.headers = hop.headers;
        for (const QString &name : hop.headers.keys()) {
            if (name.compare(u"content-type"_s, Qt::CaseInsensitive) == 0)
                next.headers.remove(name);
        }
    }
    return std::optional<EgressRequest>(std::move(next));
}

QCoro::Task<SendResult> EgressBroker::send(EgressRequest request, CancellationFlag cancel)
{
    // A refusal at this point leaves no line in the ledger, since nothing has been recorded yet.
    if (std::optional<EgressRefusal> refusal = check(request.url, request.body))
        co_return unexpected(SendFailure(EgressError::refused(*refusal)));

    const EgressRequest first = request;
    EgressRequest hop = std::move(request);
    std::optional<QUuid> redirectedFrom;
    qint64 redirects = 0;
    const TransferLimits transferLimits { m_limits.maximumResponseBytes, m_limits.timeout };

    while (true) {
        // Asked before the pending line is written, so a hop that is cancelled here leaves no line
        // without a result.
        if (cancel.isCancelled())
            co_return unexpected(SendFailure(Cancelled {}));

        const LedgerEntry pending = pendingEntry(hop, redirectedFrom, m_clock->wallNow());
        const Expected<Done, EgressLedger::Failure> recorded = co_await m_ledger->recordPending(pending);
        if (!recorded)
            co_return unexpected(SendFailure(EgressError::LedgerUnavailable { recorded.error().sentence() }));

        // The call stands apart from the await: its address policy is a function object, and a
        // temporary of that kind inside an awaited expression is destroyed twice by this compiler.
        QCoro::Task<TransferOutcome> transfer
            = m_transport->run(transferRequest(hop), transferLimits, publicAddressesOnly(), cancel);
        const TransferOutcome outcome = co_await transfer;
        SendResult result = readOutcome(outcome, hop, m_limits);

        // A result line that cannot be written waits in the ledger; the send goes on regardless.
        const Expected<Done, EgressLedger::Failure> written
            = co_await m_ledger->recordResult(resultEntry(pending, hop, outcome, result));
        Q_UNUSED(written);

        // Tested only after the result line was handed to the ledger, so failed hops are recorded
        // as well.
        if (!result)
            co_return result;
        Expected<std::optional<EgressRequest>, SendFailure> next
            = followRedirect(*result, hop, first, redirects);
        if (!next)
            co_return unexpected(std::move(next).error());
        if (!next->has_value())
            co_return result;
        hop = std::move(**next);
        // Links the next hop's lines to this one, so a chain of redirects can be traced back
        // through the ledger.
        redirectedFrom = pending.id;
        ++redirects;
    }
}

} // namespace orvane::gate

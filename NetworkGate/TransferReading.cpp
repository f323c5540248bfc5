/*
 * Reads what the transport reports in two stages. readOutcome turns an outcome into a response or
 * an error, and the order of its checks decides which one wins when several apply;
 * ledgerFailureLabel then reduces a failed result to a short fixed label without hosts, addresses
 * or codes.
 */
#include "NetworkGate/TransferReading.h"

#include "NetworkGate/HostCheck.h"
#include "OrvaneCore/Overloaded.h"

using namespace Qt::StringLiterals;

namespace orvane::gate {

QString hostOf(const QUrl &url)
{
    return url.host(QUrl::FullyDecoded);
}

namespace {

// Tries the text as IPv4, then as IPv6. Text that parses as neither counts as not public, so an
// answer from an address that cannot be read is withheld.
bool isPublicAddressText(const QString &text)
{
    if (const auto v4 = parseIPv4(text))
        return isPublicIPv4(*v4);
    if (const auto v6 = parseIPv6(text))
        return isPublicIPv6(*v6);
    return false;
}

SendResult failed(EgressError error)
{
    return unexpected(SendFailure(std::move(error)));
}

} // namespace

SendResult readOutcome(const TransferOutcome &outcome, const EgressRequest &hop, const EgressLimits &limits)
{
    const QString host = hostOf(hop.url);
    // Checked before the failure, so an outcome that carries both is reported as too large and not
    // as a connection problem.
    if (outcome.overflowed)
        return failed(EgressError::ResponseTooLarge { limits.maximumResponseBytes });

    if (!outcome.failure) {
        // The transport admits public addresses only; an answer from anywhere else is withheld all the same.
        if (outcome.remoteAddress && !isPublicAddressText(*outcome.remoteAddress))
            return failed(EgressError::refused(EgressRefusal::privateAddress(*outcome.remoteAddress)));
        // Any status makes an answer, 404 and 500 included; judging the status is left to the
        // caller.
        if (outcome.status)
            return EgressResponse { hop.url, *outcome.status, outcome.headers, outcome.body };
        // Neither a failure nor a status: without this case the caller would get a response with
        // no status to read.
        return failed(EgressError::ConnectionFailed { host + u" sent no answer"_s });
    }

    using Kind = TransferFailure::Kind;
    switch (outcome.failure->kind) {
    case Kind::cancelled:
        return unexpected(SendFailure(Cancelled {}));
    case Kind::timedOut:
        return failed(EgressError::TimedOut {});
    case Kind::notConnected:
        return failed(EgressError::Offline {});
    case Kind::hostNotFound:
        return failed(EgressError::HostNotFound { host });
    case Kind::insecure:
        return failed(EgressError::Insecure { host });
    // The one kind that goes on to the refused address below. With hostNotFound, for example, a
    // refused address is not looked at.
    case Kind::other:
        break;
    }
    // Every address the name resolved to was refused before a connection was opened.
    if (outcome.refusedAddress)
        return failed(EgressError::refused(EgressRefusal::privateAddress(*outcome.refusedAddress)));
    // For host example.org and code 7 the detail reads "example.org, code 7".
    return failed(
        EgressError::ConnectionFailed { host + u", code "_s + QString::number(outcome.failure->code) });
}

std::optional<QString> ledgerFailureLabel(const SendResult &result)
{
    if (result)
        return std::nullopt;
    return ledgerFailureLabel(result.error());
}

std::optional<QString> ledgerFailureLabel(const SendFailure &failure)
{
    // A failure that holds no EgressError is a cancellation, as readOutcome builds it from
    // Cancelled.
    const EgressError *error = std::get_if<EgressError>(&failure);
    if (error == nullptr)
        return u"canceled"_s;
    using E = EgressError;
    // The handlers for named cases win over the generic one at the end. A case added to
    // EgressError without its own handler still compiles and is labelled "failed".
    return std::visit(
        Overloaded {
            [](const E::Refused &c) -> QString {
                // Nothing was sent to it: the address was refused before connecting.
                if (c.refusal.is<EgressRefusal::PrivateAddress>())
                    return u"refused: the site resolved to a private address"_s;
                return u"answer withheld"_s;
            },
            [](const E::HostNotFound &) -> QString { return u"site not found"_s; },
            [](const E::Insecure &) -> QString { return u"no secure connection"_s; },
            [](const E::ConnectionFailed &) -> QString { return u"connection failed"_s; },
            [](const E::ResponseTooLarge &) -> QString { return u"answer too large, abandoned"_s; },
            [](const E::NotSetUp &) -> QString { return u"not set up"_s; },
            [](const E::LimitReached &) -> QString { return u"this month's searches are used up"_s; },
            [](const E::PlaceNotFound &) -> QString { return u"no such place"_s; },
            [](const E::TimedOut &) -> QString { return u"timed out"_s; },
            [](const E::Offline &) -> QString { return u"no connection"_s; },
            [](const auto &) -> QString { return u"failed"_s; },
        },
        error->value());
}

} // namespace orvane::gate

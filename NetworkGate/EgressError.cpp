/*
 * Turns each failure case into a sentence for people, a kind for tools and a hash. All three visit
 * the same variant: toolFailure picks the kind and takes its text from sentence, so both give the
 * same wording. sentence and toolFailure name every case, so a case added to the variant does not
 * compile until both handle it. qHash ends in a catch-all and gives no such warning.
 */
#include "NetworkGate/EgressError.h"

#include "OrvaneCore/Hashing.h"
#include "OrvaneCore/Overloaded.h"

using namespace Qt::StringLiterals;

namespace orvane::gate {

QString EgressError::sentence() const
{
    // Some cases carry a finished sentence, which is returned as it is; the others carry a bare
    // value that is set into a sentence here.
    return std::visit(
        Overloaded {
            [](const Refused &c) -> QString { return c.refusal.sentence(); },
            [](const QueryRefused &c) -> QString { return c.refusal.message(); },
            [](const HostNotFound &c) -> QString { return u"No site was found at "_s + c.host + u"."_s; },
            [](const Insecure &c) -> QString {
                return u"A secure connection to "_s + c.host + u" could not be made."_s;
            },
            [](const ConnectionFailed &c) -> QString {
                // The full stop is added here, so the detail is meant as a fragment without one.
                return u"The connection failed: "_s + c.detail + u"."_s;
            },
            [](const ResponseTooLarge &c) -> QString {
                // The number is the limit that was passed, not the size of the answer.
                return u"The answer is larger than "_s + QString::number(c.limit) + u" bytes."_s;
            },
            [](const TooManyRedirects &c) -> QString {
                return u"The site redirected more than "_s + QString::number(c.limit) + u" times."_s;
            },
            [](const Status &c) -> QString {
                // These are the codes that toolFailure counts as refused, so wording and kind
                // agree. A 404 gets the general sentence with its number.
                if (c.code == 401 || c.code == 403 || c.code == 407)
                    return u"The site did not allow this page to be read (status "_s + QString::number(c.code)
                        + u")."_s;
                return u"The site answered with status "_s + QString::number(c.code) + u"."_s;
            },
            [](const Unreadable &c) -> QString { return c.sentence; },
            [](const LedgerUnavailable &c) -> QString {
                return u"Nothing was sent because the network ledger cannot be written: "_s + c.description;
            },
            [](const NotSetUp &c) -> QString { return c.sentence; },
            [](const LimitReached &c) -> QString { return c.sentence; },
            [](const PlaceNotFound &c) -> QString {
                return u"The map service found no place called \u201C"_s + c.name + u"\u201D."_s;
            },
            [](const TimedOut &) -> QString { return u"The site took too long to answer."_s; },
            [](const Offline &) -> QString { return u"This computer is not connected to the internet."_s; },
            [](const NoReadableText &) -> QString {
                return u"The page has no readable text. It may need JavaScript to show its content."_s;
            },
        },
        m_case);
}

// Sorts the cases by what a caller can do next: transient ones may pass if tried again later,
// while refused, not found, unavailable and precondition are not presented as passing troubles.
ToolFailure EgressError::toolFailure() const
{
    using Kind = ToolFailure::Kind;
    const Kind kind
        = std::visit(Overloaded {
                         [](const Refused &) { return Kind::refused; },
                         [](const QueryRefused &) { return Kind::refused; },
                         [](const Insecure &) { return Kind::refused; },
                         [](const HostNotFound &) { return Kind::notFound; },
                         [](const PlaceNotFound &) { return Kind::notFound; },
                         [](const Status &c) {
                             // The named codes are exceptions to the ranges in the default branch,
                             // so a new exception needs its own label here.
                             switch (c.code) {
                             case 401:
                             case 403:
                             case 407:
                                 return Kind::refused;
                             // Request timeout, too early and too many requests are 4xx codes, yet
                             // they describe a passing state, so they are kept out of the
                             // default's precondition.
                             case 408:
                             case 425:
                             case 429:
                                 return Kind::transient;
                             case 404:
                             case 410:
                                 return Kind::notFound;
                             default:
                                 // 503 becomes transient, while 400, an unfollowed 304 or an
                                 // out-of-range 600 becomes precondition.
                                 return c.code >= 500 && c.code <= 599 ? Kind::transient : Kind::precondition;
                             }
                         },
                         [](const ConnectionFailed &) { return Kind::transient; },
                         [](const TimedOut &) { return Kind::transient; },
                         [](const Offline &) { return Kind::transient; },
                         [](const NotSetUp &) { return Kind::unavailable; },
                         [](const LimitReached &) { return Kind::unavailable; },
                         [](const ResponseTooLarge &) { return Kind::precondition; },
                         [](const TooManyRedirects &) { return Kind::precondition; },
                         [](const Unreadable &) { return Kind::precondition; },
                         [](const LedgerUnavailable &) { return Kind::precondition; },
                         [](const NoReadableText &) { return Kind::precondition; },
                     },
                     m_case);
    return ToolFailure { kind, sentence() };
}

// Must agree with operator==: equal errors have the same case and fields and so the same hash. A
// new case that has fields needs its own line, or it falls to the catch-all and all its values
// share one hash.
size_t qHash(const EgressError &error, size_t seed)
{
    using E = EgressError;
    // The position in the variant goes into the hash, so that a size limit of 5 and a redirect
    // limit of 5 are told apart although both hash the same number. Reordering the variant changes
    // the hashes.
    const size_t index = error.value().index();
    return std::visit(
        Overloaded {
            [&](const E::Refused &c) { return hashFields(seed, index, c.refusal); },
            [&](const E::QueryRefused &c) { return hashFields(seed, index, c.refusal); },
            [&](const E::HostNotFound &c) { return hashFields(seed, index, c.host); },
            [&](const E::Insecure &c) { return hashFields(seed, index, c.host); },
            [&](const E::ConnectionFailed &c) { return hashFields(seed, index, c.detail); },
            [&](const E::ResponseTooLarge &c) { return hashFields(seed, index, c.limit); },
            [&](const E::TooManyRedirects &c) { return hashFields(seed, index, c.limit); },
            [&](const E::Status &c) { return hashFields(seed, index, c.code); },
            [&](const E::Unreadable &c) { return hashFields(seed, index, c.sentence); },
            [&](const E::LedgerUnavailable &c) { return hashFields(seed, index, c.description); },
            [&](const E::NotSetUp &c) { return hashFields(seed, index, c.sentence); },
            [&](const E::LimitReached &c) { return hashFields(seed, index, c.sentence); },
            [&](const E::PlaceNotFound &c) { return hashFields(seed, index, c.name); },
            [&](const auto &) { return hashFields(seed, index); },
        },
        error.value());
}

// Whatever is not an EgressError is taken to be Cancelled, so a third alternative in SendFailure
// would also get the cancelled sentence.
QString sentence(const SendFailure &failure)
{
    if (const EgressError *error = std::get_if<EgressError>(&failure))
        return error->sentence();
    return u"The request was cancelled."_s;
}

} // namespace orvane::gate

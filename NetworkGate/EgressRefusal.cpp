/*
 * Turns a refusal into the sentence shown for it and into a hash. Both functions visit the same
 * variant with one handler for each case and no catch-all, so a case added to the variant does not
 * compile here until both handle it.
 */
#include "NetworkGate/EgressRefusal.h"

#include "OrvaneCore/Hashing.h"
#include "OrvaneCore/Overloaded.h"

using namespace Qt::StringLiterals;

namespace orvane::gate {

QString EgressRefusal::sentence() const
{
    return std::visit(
        Overloaded {
            [](const NotHTTPS &c) -> QString {
                // An "ftp" address reads "Only https addresses can be opened, not ftp."; without a
                // scheme the ending is "not this one.", so the sentence never has a gap.
                return u"Only https addresses can be opened, not "_s
                    + (c.scheme.isEmpty() ? u"this one"_s : c.scheme) + u"."_s;
            },
            [](const NoHost &) -> QString { return u"The address has no usable site name."_s; },
            [](const CredentialsInURL &) -> QString {
                return u"The address carries a user name or password."_s;
            },
            [](const LocalName &c) -> QString {
                return c.host + u" is a name on this computer or the local network, not a public site."_s;
            },
            [](const PrivateAddress &c) -> QString {
                return c.address + u" is a private or local address, not a public site."_s;
            },
            [](const UrlTooLong &c) -> QString {
                // Names the limit, not the actual length: a limit of 2000 gives "longer than 2000
                // characters."
                return u"The address is longer than "_s + QString::number(c.limit) + u" characters."_s;
            },
            [](const BodyTooLarge &c) -> QString {
                return u"The request is larger than "_s + QString::number(c.limit) + u" bytes."_s;
            },
            [](const RedirectLeavesProvider &c) -> QString {
                return u"The search provider redirected to "_s + c.host + u"."_s;
            },
            [](const RedirectWouldResend &) -> QString {
                return u"The site asked for the request to be sent again somewhere else."_s;
            },
        },
        m_case);
}

size_t qHash(const EgressRefusal &refusal, size_t seed)
{
    // The number after the seed marks the case. Without it, UrlTooLong and BodyTooLarge with the
    // same limit of 4096 would hash alike, though they are unequal. Each handler also hashes every
    // field its case compares, so equal refusals get equal hashes.
    return std::visit(
        Overloaded {
            [seed](const EgressRefusal::NotHTTPS &c) { return hashFields(seed, 0, c.scheme); },
            [seed](const EgressRefusal::NoHost &) { return hashFields(seed, 1); },
            [seed](const EgressRefusal::CredentialsInURL &) { return hashFields(seed, 2); },
            [seed](const EgressRefusal::LocalName &c) { return hashFields(seed, 3, c.host); },
            [seed](const EgressRefusal::PrivateAddress &c) { return hashFields(seed, 4, c.address); },
            [seed](const EgressRefusal::UrlTooLong &c) { return hashFields(seed, 5, c.limit); },
            [seed](const EgressRefusal::BodyTooLarge &c) { return hashFields(seed, 6, c.limit); },
            [seed](const EgressRefusal::RedirectLeavesProvider &c) { return hashFields(seed, 7, c.host); },
            [seed](const EgressRefusal::RedirectWouldResend &) { return hashFields(seed, 8); },
        },
        refusal.value());
}

} // namespace orvane::gate

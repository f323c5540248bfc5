/*
 * Pins the wording of refusals and errors, the kind of ToolFailure an error turns into, and how
 * errors compare and hash. The tests are tables of values beside their exact expected text, and
 * touch neither network nor ledger. A refusal wrapped in an EgressError keeps its own sentence,
 * and that same sentence is what the tool failure carries.
 */
#include "NetworkGate/EgressError.h"

#include <gtest/gtest.h>

namespace orvane::gate {
namespace {

TEST(EgressRefusal, SaysWhyInOneSentence)
{
    // The payload is worked into the text, be it a scheme, a host or a limit. An empty scheme has
    // nothing to name, so its sentence says "not this one" instead of leaving a gap.
    const std::pair<EgressRefusal, const char *> cases[] = {
        { EgressRefusal::notHTTPS("http"), "Only https addresses can be opened, not http." },
        { EgressRefusal::notHTTPS(""), "Only https addresses can be opened, not this one." },
        { EgressRefusal::noHost(), "The address has no usable site name." },
        { EgressRefusal::credentialsInURL(), "The address carries a user name or password." },
        { EgressRefusal::localName("printer"),
          "printer is a name on this computer or the local network, not a public site." },
        { EgressRefusal::privateAddress("10.0.0.5"),
          "10.0.0.5 is a private or local address, not a public site." },
        { EgressRefusal::urlTooLong(2000), "The address is longer than 2000 characters." },
        { EgressRefusal::bodyTooLarge(4096), "The request is larger than 4096 bytes." },
        { EgressRefusal::redirectLeavesProvider("evil.example"),
          "The search provider redirected to evil.example." },
        { EgressRefusal::redirectWouldResend(),
          "The site asked for the request to be sent again somewhere else." },
    };
    for (const auto &[refusal, sentence] : cases)
        EXPECT_EQ(refusal.sentence(), QString::fromUtf8(sentence));
}

// The kind tells the caller how to treat the failure, so a change of kind matters as much as a
// change of wording.
TEST(EgressError, GivesItsSentenceAndTheToolFailureItBecomes)
{
    using Kind = ToolFailure::Kind;
    struct Case {
        EgressError error;
        const char *sentence;
        Kind kind;
    };
    // Statuses are sorted by number. 401, 403 and 407 are refusals with a sentence of their own,
    // 404 and 410 mean not found, and 408, 425, 429 and the 500 range are transient. What is left,
    // such as 400, is a precondition. The rows for 599 and 600 mark the upper end of the transient
    // range: 599 is inside, 600 is not.
    const Case cases[] = {
        { EgressError::refused(EgressRefusal::notHTTPS("")),
          "Only https addresses can be opened, not this one.", Kind::refused },
        { EgressError::QueryRefused { QueryGuard::Refusal::Secret {} },
          "The search contains what looks like a password or key.", Kind::refused },
        { EgressError::HostNotFound { "nowhere.example" }, "No site was found at nowhere.example.",
          Kind::notFound },
        { EgressError::Insecure { "old.example" }, "A secure connection to old.example could not be made.",
          Kind::refused },
        { EgressError::ConnectionFailed { "a.example, code 7" }, "The connection failed: a.example, code 7.",
          Kind::transient },
        { EgressError::ResponseTooLarge { 64000 }, "The answer is larger than 64000 bytes.",
          Kind::precondition },
        { EgressError::TooManyRedirects { 5 }, "The site redirected more than 5 times.", Kind::precondition },
        { EgressError::Status { 401 }, "The site did not allow this page to be read (status 401).",
          Kind::refused },
        { EgressError::Status { 403 }, "The site did not allow this page to be read (status 403).",
          Kind::refused },
        { EgressError::Status { 407 }, "The site did not allow this page to be read (status 407).",
          Kind::refused },
        { EgressError::Status { 404 }, "The site answered with status 404.", Kind::notFound },
        { EgressError::Status { 410 }, "The site answered with status 410.", Kind::notFound },
        { EgressError::Status { 408 }, "The site answered with status 408.", Kind::transient },
        { EgressError::Status { 425 }, "The site answered with status 425.", Kind::transient },
        { EgressError::Status { 429 }, "The site answered with status 429.", Kind::transient },
        { EgressError::Status { 500 }, "The site answered with status 500.", Kind::transient },
        { EgressError::Status { 599 }, "The site answered with status 599.", Kind::transient },
        { EgressError::Status { 600 }, "The site answered with status 600.", Kind::precondition },
        { EgressError::Status { 400 }, "The site answered with status 400.", Kind::precondition },
        { EgressError::Unreadable { "The site redirected to an address that cannot be read." },
          "The site redirected to an address that cannot be read.", Kind::precondition },
        { EgressError::LedgerUnavailable {
              "The network ledger could not be written: No space left on device" },
          "Nothing was sent because the network ledger cannot be written: The network ledger could not be "
          "written: No space left on device",
          Kind::precondition },
        { EgressError::NotSetUp { "Web search is not set up." }, "Web search is not set up.",
          Kind::unavailable },
        { EgressError::LimitReached { "This month's searches are used up." },
          "This month's searches are used up.", Kind::unavailable },
        { EgressError::PlaceNotFound { "Atlantis" },
          "The map service found no place called \u201CAtlantis\u201D.", Kind::notFound },
        { EgressError::TimedOut {}, "The site took too long to answer.", Kind::transient },
        { EgressError::Offline {}, "This computer is not connected to the internet.", Kind::transient },
        { EgressError::NoReadableText {},
          "The page has no readable text. It may need JavaScript to show its content.", Kind::precondition },
    };
    // The sentence is checked twice, alone and inside the tool failure, so the two cannot drift
    // apart. It is decoded as UTF-8 because the row for a missing place has curly quotation marks.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sentence);
        EXPECT_EQ(c.error.sentence(), QString::fromUtf8(c.sentence));
        EXPECT_EQ(c.error.toolFailure(), (ToolFailure { c.kind, QString::fromUtf8(c.sentence) }));
    }
}

// Equality needs both the same case and the same payload, and equal errors must hash alike to work
// as keys in a hash table.
TEST(EgressError, ComparesAndHashesByCaseAndPayload)
{
    const EgressError a = EgressError::Status { 404 };
    const EgressError b = EgressError::Status { 404 };
    // The same number under another case. A comparison or hash that looked at the payload alone
    // would take this for Status 404.
    const EgressError c = EgressError::ResponseTooLarge { 404 };
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, c);
    // Unequal values may share a hash in general. This line asks for more: that the case goes into
    // the hash and not just the number.
    EXPECT_NE(qHash(a), qHash(c));
}

} // namespace
} // namespace orvane::gate

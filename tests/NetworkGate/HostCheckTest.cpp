/*
 * Holds the gate's host rules to fixed answers from three sides: host texts given to checkHost,
 * the same kinds of text given to the two address parsers, and socket addresses turned into
 * IpAddress. The first test walks one table, so a new host form needs a row there and no new code.
 * The other two check the parsers and the public-or-not judgement directly, without checkHost in
 * between. No state passes from one test to the next.
 */
#include "NetworkGate/HostCheck.h"

#include <arpa/inet.h>
#include <cstring>
#include <gtest/gtest.h>
#include <netinet/in.h>

namespace orvane::gate {
namespace {

// An empty refusal means the host is let through. A refusal is compared whole, so its text counts
// as well as its kind.
struct HostCase {
    const char *host;
    std::optional<EgressRefusal> refusal;
};

// Gives the rows that expect no refusal a readable word in place of a bare nullopt.
std::optional<EgressRefusal> passes()
{
    return std::nullopt;
}

// Every form the host check meets: names, IPv4 texts in the forms inet_aton reads, and IPv6 texts with
// mapped, compatible, translated and 6to4 addresses embedded in them.
const HostCase hostCases[] = {
    // names
    { "LOCALHOST.", EgressRefusal::localName("localhost") },
    { "printer", EgressRefusal::localName("printer") },
    { "nas.home.arpa", EgressRefusal::localName("nas.home.arpa") },
    { "mac.local", EgressRefusal::localName("mac.local") },
    { "build.corp.", EgressRefusal::localName("build.corp") },
    { "intranet.example", passes() },
    { "cafe.be", passes() }, // only hexadecimal letters and dots, yet a name
    { "example.com", passes() },
    { "...", EgressRefusal::noHost() },
    { "", EgressRefusal::noHost() },
    // IPv4
    { "127.0.0.1", EgressRefusal::privateAddress("127.0.0.1") },
    { "127.1", EgressRefusal::privateAddress("127.1") },
    { "2130706433", EgressRefusal::privateAddress("2130706433") },
    { "0x7f000001", EgressRefusal::privateAddress("0x7f000001") },
    { "0177.0.0.1", EgressRefusal::privateAddress("0177.0.0.1") },
    { "10.1.2.3", EgressRefusal::privateAddress("10.1.2.3") },
    { "100.64.0.1", EgressRefusal::privateAddress("100.64.0.1") },
    { "169.254.10.10", EgressRefusal::privateAddress("169.254.10.10") },
    { "172.31.255.255", EgressRefusal::privateAddress("172.31.255.255") },
    { "192.168.1.1", EgressRefusal::privateAddress("192.168.1.1") },
    { "192.88.99.1", EgressRefusal::privateAddress("192.88.99.1") },
    { "198.19.0.1", EgressRefusal::privateAddress("198.19.0.1") },
    { "224.0.0.1", EgressRefusal::privateAddress("224.0.0.1") },
    { "255.255.255.255", EgressRefusal::privateAddress("255.255.255.255") },
    { "172.32.0.1", passes() },
    { "100.128.0.1", passes() },
    { "192.88.100.1", passes() },
    { "1.2.3.4", passes() },
    // IPv6
    { "::1", EgressRefusal::privateAddress("::1") },
    { "::", EgressRefusal::privateAddress("::") },
    { "fe80::1%en0", EgressRefusal::privateAddress("fe80::1%en0") },
    { "fec0::1", EgressRefusal::privateAddress("fec0::1") },
    { "fd00::1", EgressRefusal::privateAddress("fd00::1") },
    { "ff02::1", EgressRefusal::privateAddress("ff02::1") },
    { "2001:db8::1", EgressRefusal::privateAddress("2001:db8::1") },
    { "::ffff:192.168.0.1", EgressRefusal::privateAddress("::ffff:192.168.0.1") },
    { "::10.0.0.1", EgressRefusal::privateAddress("::10.0.0.1") }, // compatible form
    { "64:ff9b::a00:1", EgressRefusal::privateAddress("64:ff9b::a00:1") },
    { "64:ff9b:1::808:808", EgressRefusal::privateAddress("64:ff9b:1::808:808") },
    { "2002:c0a8:101::1", EgressRefusal::privateAddress("2002:c0a8:101::1") },
    { "2001::5efe:1.2.3.4", EgressRefusal::privateAddress("2001::5efe:1.2.3.4") }, // Teredo
    { "100::1", EgressRefusal::privateAddress("100::1") },
    { "2400::1", passes() },
    { "::ffff:1.2.3.4", passes() },
    { "::1.2.3.4", passes() },
    { "64:ff9b::808:808", passes() },
    { "2002:0102:0304::1", passes() },
    { "2001:4860::8888", passes() },
    { "100:0:0:1::1", passes() }, // beside the discard block
    { "1:2:3", EgressRefusal::noHost() },
};

// Names are reported in lower case and without their final dot: "LOCALHOST." comes back as
// "localhost". Addresses are reported as they were typed, so 0x7f000001 is not rewritten as
// 127.0.0.1.
TEST(HostCheck, RefusesLocalNamesAndNonPublicAddressesInEveryForm)
{
    for (const HostCase &c : hostCases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(checkHost(QString::fromLatin1(c.host)), c.refusal);
    }
}

TEST(HostCheck, ReadsIPv4OnlyFromItsOwnCharacters)
{
    // With two parts, the last one fills the three remaining bytes: 127 shifted left by 24 bits
    // plus 1 is 0x7F000001.
    EXPECT_EQ(parseIPv4("127.1"), 0x7F000001u);
    EXPECT_EQ(parseIPv4("0x7f.1"), 0x7F000001u);
    EXPECT_EQ(parseIPv4(" 1.2.3.4"), std::nullopt); // a blank is not one of them
    // inet_aton accepts white space after an address, so this refusal depends on the character
    // check.
    EXPECT_EQ(parseIPv4("1.2.3.4 "), std::nullopt);
    EXPECT_EQ(parseIPv4("cafe.be"), std::nullopt); // the reader refuses it
    EXPECT_EQ(parseIPv4(""), std::nullopt);
    // The zone has to be cut at the first percent sign. Cutting at the last would leave
    // fe80::1%en0, which still carries a zone.
    ASSERT_TRUE(parseIPv6("fe80::1%en0%x").has_value());
    // Byte 15 is the last one in network order and holds the final 1 of fe80::1.
    EXPECT_EQ((*parseIPv6("fe80::1%en0"))[15], 1);
    // Without its zone this text is empty, and that is no address.
    EXPECT_EQ(parseIPv6("%en0"), std::nullopt);
}

TEST(HostCheck, JudgesTheAddressesAConnectionWouldOpen)
{
    // The family must be set, since fromSockaddr receives a generic pointer and can tell IPv4 from
    // IPv6 by that field alone.
    sockaddr_in v4 {};
    v4.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.2", &v4.sin_addr);
    const auto loopback = IpAddress::fromSockaddr(reinterpret_cast<const sockaddr *>(&v4));
    ASSERT_TRUE(loopback.has_value());
    EXPECT_EQ(loopback->text(), "127.0.0.2");
    EXPECT_FALSE(loopback->isPublic());

    sockaddr_in6 v6 {};
    v6.sin6_family = AF_INET6;
    inet_pton(AF_INET6, "::ffff:8.8.8.8", &v6.sin6_addr);
    const auto mapped = IpAddress::fromSockaddr(reinterpret_cast<const sockaddr *>(&v6));
    ASSERT_TRUE(mapped.has_value());
    // The text keeps the mapped form, while the judgement below follows the embedded 8.8.8.8.
    EXPECT_EQ(mapped->text(), "::ffff:8.8.8.8");
    EXPECT_TRUE(mapped->isPublic());

    // The structure is used again: inet_pton overwrites all 16 address bytes and the family set
    // above stays.
    inet_pton(AF_INET6, "fd12::7", &v6.sin6_addr);
    EXPECT_FALSE(IpAddress::fromSockaddr(reinterpret_cast<const sockaddr *>(&v6))->isPublic());
}

} // namespace
} // namespace orvane::gate

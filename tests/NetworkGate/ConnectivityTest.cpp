/*
 * Checks hasDefaultRoute against handmade copies of the kernel's IPv4 and IPv6 route tables,
 * handed over as bytes so that the machine's own routes play no part. A small function builds a
 * row for each format, and every case pairs the two tables with the expected answer.
 */
#include "Platform/Connectivity.h"

#include <QByteArray>
#include <QStringBuilder>

#include <gtest/gtest.h>

namespace orvane::platform {
namespace {

// Only the IPv4 table opens with a heading line; the IPv6 rows stand alone.
const QByteArray ipv4Head
    = "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

QByteArray ipv4Route(const char *iface, const char *destination, const char *flags, const char *mask)
{
    return QByteArray(iface) + "\t" + destination + "\t0102A8C0\t" + flags + "\t0\t0\t100\t" + mask
        + "\t0\t0\t0\n";
}

QByteArray ipv6Route(const char *destination, const char *prefix, const char *flags, const char *iface)
{
    return QByteArray(destination) + " " + prefix + " 00000000000000000000000000000000 00 "
        + "fe800000000000000000000000000001 00000400 00000001 00000000 " + flags + " " + iface + "\n";
}

const char *const anywhere6 = "00000000000000000000000000000000";

TEST(PlatformConnectivity, FindsAUsableDefaultRouteInEitherTable)
{
    // Flags are hex bits: 1 is up, 2 is gateway, 200 is reject. So 0003 is usable, 0002 is down,
    // and 0201 is up but rejects.
    const struct {
        const char *name;
        QByteArray ipv4;
        QByteArray ipv6;
        bool hasRoute;
    } cases[] = {
        { "IPv4 default by a gateway",
          ipv4Head + ipv4Route("wlan0", "00000000", "0003", "00000000"),
          {},
          true },
        { "only the local network", ipv4Head + ipv4Route("eth0", "0002A8C0", "0001", "00FFFFFF"), {}, false },
        { "default route that is down",
          ipv4Head + ipv4Route("eth0", "00000000", "0002", "00000000"),
          {},
          false },
        { "reject route", ipv4Head + ipv4Route("eth0", "00000000", "0201", "00000000"), {}, false },
        { "default through loopback", ipv4Head + ipv4Route("lo", "00000000", "0001", "00000000"), {}, false },
        { "IPv6 default", ipv4Head, ipv6Route(anywhere6, "00", "00000003", "wlan0"), true },
        { "IPv6 loopback's unreachable default", ipv4Head, ipv6Route(anywhere6, "00", "00200200", "lo"),
          false },
        { "IPv6 prefix only", ipv4Head,
          ipv6Route("fe800000000000000000000000000000", "40", "00000001", "wlan0"), false },
        { "no tables at all", {}, {}, false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(hasDefaultRoute(c.ipv4, c.ipv6), c.hasRoute) << c.name;
}

} // namespace
} // namespace orvane::platform

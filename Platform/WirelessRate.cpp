// The Wi-Fi transmit rate through nl80211: the station the interface is joined to, as the kernel's
// wireless configuration reports it (NL80211_CMD_GET_STATION), carries the rate of the last frame sent
// in its "tx bitrate". libnl speaks the generic netlink protocol; the attributes are read here.
#include "Platform/WirelessLink.h"

#include <linux/nl80211.h>
#include <memory>
#include <net/if.h>
#include <netlink/genl/ctrl.h>
#include <netlink/genl/genl.h>
#include <sys/socket.h>
#include <sys/time.h>

namespace orvane::platform {

namespace {

struct SocketFree {
    void operator()(nl_sock *socket) const { nl_socket_free(socket); }
};
struct MessageFree {
    void operator()(nl_msg *message) const { nlmsg_free(message); }
};

int onStation(nl_msg *message, void *argument)
{
    auto *rate = static_cast<std::optional<double> *>(argument);
    const auto *header = static_cast<genlmsghdr *>(nlmsg_data(nlmsg_hdr(message)));
    const auto *attributes = reinterpret_cast<const char *>(genlmsg_attrdata(header, 0));
    const int length = genlmsg_attrlen(header, 0);
    if (!*rate && length > 0)
        *rate = transmitRateOfStation(QByteArrayView(attributes, length));
    return NL_OK;
}

} // namespace

std::optional<double> transmitRateOfStation(QByteArrayView attributes)
{
    // libnl reads attributes in place; a copy gives it aligned memory it may not write past.
    QByteArray copy = attributes.toByteArray();
    nlattr *station[NL80211_ATTR_MAX + 1] = {};
    if (nla_parse(station, NL80211_ATTR_MAX, reinterpret_cast<nlattr *>(copy.data()), int(copy.size()),
                  nullptr)
            != 0
        || !station[NL80211_ATTR_STA_INFO])
        return std::nullopt;
    nlattr *info[NL80211_STA_INFO_MAX + 1] = {};
    if (nla_parse_nested(info, NL80211_STA_INFO_MAX, station[NL80211_ATTR_STA_INFO], nullptr) != 0
        || !info[NL80211_STA_INFO_TX_BITRATE])
        return std::nullopt;
    nlattr *rate[NL80211_RATE_INFO_MAX + 1] = {};
    if (nla_parse_nested(rate, NL80211_RATE_INFO_MAX, info[NL80211_STA_INFO_TX_BITRATE], nullptr) != 0)
        return std::nullopt;
    // In units of 100 kbit/s; the 32-bit figure where the kernel gives it (the 16-bit one overflows).
    quint64 units = 0;
    if (rate[NL80211_RATE_INFO_BITRATE32] && nla_len(rate[NL80211_RATE_INFO_BITRATE32]) >= 4)
        units = nla_get_u32(rate[NL80211_RATE_INFO_BITRATE32]);
    else if (rate[NL80211_RATE_INFO_BITRATE] && nla_len(rate[NL80211_RATE_INFO_BITRATE]) >= 2)
        units = nla_get_u16(rate[NL80211_RATE_INFO_BITRATE]);
    if (units == 0)
        return std::nullopt;
    return double(units) / 10.0;
}

std::optional<double> readTransmitRate(const QByteArray &interface)
{
    const unsigned index = ::if_nametoindex(interface.constData());
    if (index == 0)
        return std::nullopt;
    const std::unique_ptr<nl_sock, SocketFree> socket(nl_socket_alloc());
    if (!socket || genl_connect(socket.get()) != 0)
        return std::nullopt;
    // A kernel that does not answer within a second gives no rate rather than a stuck reading.
    const timeval limit { 1, 0 };
    ::setsockopt(nl_socket_get_fd(socket.get()), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    const int family = genl_ctrl_resolve(socket.get(), NL80211_GENL_NAME);
    if (family < 0)
        return std::nullopt;
    const std::unique_ptr<nl_msg, MessageFree> message(nlmsg_alloc());
    if (!message
        || !genlmsg_put(message.get(), NL_AUTO_PORT, NL_AUTO_SEQ, family, 0, NLM_F_DUMP,
                        NL80211_CMD_GET_STATION, 0)
        || nla_put_u32(message.get(), NL80211_ATTR_IFINDEX, index) != 0)
        return std::nullopt;
    std::optional<double> rate;
    if (nl_socket_modify_cb(socket.get(), NL_CB_VALID, NL_CB_CUSTOM, onStation, &rate) != 0
        || nl_send_auto(socket.get(), message.get()) < 0)
        return std::nullopt;
    if (nl_recvmsgs_default(socket.get()) < 0)
        return std::nullopt;
    return rate;
}

} // namespace orvane::platform

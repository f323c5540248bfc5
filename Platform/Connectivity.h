// Stands in for the URL loading system's "not connected to the internet" verdict. Linux has no such
// verdict inside a transfer, so it is asked for after a name failed to resolve or a connection failed
// to open: NetworkManager's connectivity over D-Bus where it runs, else whether any default route
// exists. It is never asked before sending.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace orvane::platform {

class Connectivity {
public:
    virtual ~Connectivity() = default;

    // True only when this machine is known to have no way to the internet.
    virtual bool isOffline() const = 0;

    // This machine's answer.
    static Connectivity &system();
};

// NetworkManager's answer on the system bus (`busAddress`: the machine's when none) where it knows one,
// else the routing tables in `routeFolder` (the files "route" and "ipv6_route").
class LinuxConnectivity final : public Connectivity {
public:
    explicit LinuxConnectivity(std::optional<QString> busAddress = std::nullopt,
                               QString routeFolder = QStringLiteral("/proc/net"));
    bool isOffline() const override;

private:
    std::optional<QString> m_busAddress;
    QString m_routeFolder;
};

// NetworkManager's connectivity state, as its "Connectivity" property gives it.
enum class NetworkManagerConnectivity { unknown = 0, none = 1, portal = 2, limited = 3, full = 4 };

// True when the routing tables (the texts of /proc/net/route and /proc/net/ipv6_route) hold a usable
// default route: one that is up, leads out of an interface other than loopback, and is not a reject
// route.
bool hasDefaultRoute(const QByteArray &ipv4Routes, const QByteArray &ipv6Routes);

} // namespace orvane::platform

// A D-Bus connection for one layer: the process's own system or session bus, or a private bus named by
// its address (tests give one), which is closed again with the object. Used inside Platform only: the
// header reads QtDBus, which the modules above do not link.
#pragma once

#include <QDBusConnection>
#include <QString>

#include <optional>

namespace orvane::platform {

class BusConnection {
public:
    BusConnection(QDBusConnection::BusType type, const std::optional<QString> &address);
    ~BusConnection();
    BusConnection(const BusConnection &) = delete;
    BusConnection &operator=(const BusConnection &) = delete;

    const QDBusConnection &bus() const { return m_bus; }
    bool isConnected() const { return m_bus.isConnected(); }

private:
    QDBusConnection m_bus;
    bool m_private = false;
};

} // namespace orvane::platform

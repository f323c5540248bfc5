// Private D-Bus daemons for tests of the bus layers: a bus of their own (system or session alike), and
// stand-in services served on it from a thread of their own, so that the test's thread may block in
// calls to them. Without dbus-daemon the bus has no address, and the test skips.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QList>
#include <QMutex>
#include <QProcess>
#include <QString>
#include <QThread>

#include <functional>
#include <utility>

namespace orvane::testing {

class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    // Empty when no daemon runs.
    QString address;

private:
    QProcess m_daemon;
};

// Exports each object at its path (slots, signals and properties; a QDBusVirtualObject answers for
// everything under its path), then takes the service name. The objects are deleted with this.
class BusService {
public:
    BusService(const QString &address, const QString &service,
               const QList<std::pair<QString, QObject *>> &objects);
    ~BusService();
    BusService(const BusService &) = delete;
    BusService &operator=(const BusService &) = delete;

    bool registered = false;
    // The service's own connection, for sending its signals.
    QDBusConnection connection() const;

private:
    QString m_name;
    QList<std::pair<QString, QObject *>> m_objects;
    QThread m_thread;
};

// A stand-in object that answers every call under its path with what `answer` gives (a reply or an
// error reply made from the call; an invalid message for a method it does not have), and keeps every
// call it was sent, in order. `answer` runs on the bus service's thread.
class StandInObject final : public QDBusVirtualObject {
public:
    using Answer = std::function<QDBusMessage(const QDBusMessage &call)>;
    explicit StandInObject(Answer answer);

    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;
    QList<QDBusMessage> calls() const;
    // The calls of one method, in order.
    QList<QDBusMessage> calls(const QString &member) const;

private:
    Answer m_answer;
    mutable QMutex m_mutex;
    QList<QDBusMessage> m_calls;
};

// Runs this thread's events until `done` holds or ten seconds pass; whether it holds.
bool waitOnBus(const std::function<bool()> &done);

} // namespace orvane::testing

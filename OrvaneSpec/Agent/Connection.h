// The personal-data apps the agent can be connected to, the state of each connection, and the service
// that reads and asks for them. Nothing on this system provides the service: the apps are the Mac's own.
#pragma once

#include "OrvaneCore/Enumeration.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace orvane {

// In the order they are shown.
ORVANE_ENUM(Connection, calendar, reminders, contacts, photos, mail, notes)

inline size_t qHash(Connection connection, size_t seed = 0)
{
    return ::qHash(toString(connection), seed);
}

namespace connection {
QString name(Connection connection); // "Calendar"
QString appIdentifier(Connection connection); // "com.apple.iCal"
QString usePhrase(Connection connection); // what access is asked for: "your calendar", "Mail"
// The address of the privacy pane that grants access; Mail and Notes share the automation pane.
QString privacySettingsAddress(Connection connection);
// What the agent does with the connection, in one or two sentences.
QString explanation(Connection connection);
QString connectTitle(Connection connection); // "Connect Calendar"
// What is said when the person has not allowed the connection, with where to allow it later.
QString refusedText(Connection connection);
// "Orvane needs your permission to " and the phrase, with a full stop.
QString needText(const QString &phrase);
} // namespace connection

struct ConnectionState {
    enum class Kind { unavailable, connected, notConnected, turnedOff };

    Kind kind = Kind::notConnected;
    QString reason; // why it is unavailable; empty for the other kinds

    static ConnectionState unavailable(QString reason) { return { Kind::unavailable, std::move(reason) }; }
    static ConnectionState connected() { return { Kind::connected, {} }; }
    static ConnectionState notConnected() { return { Kind::notConnected, {} }; }
    static ConnectionState turnedOff() { return { Kind::turnedOff, {} }; }

    // "Connected", "Not connected", "Turned off in System Settings", or "Not used" whatever the reason.
    QString label() const;

    bool operator==(const ConnectionState &) const = default;
};

// The sheet that asks for one permission. No JSON form.
struct PermissionSheet {
    QString id;
    QString title;
    QString text; // what the permission is used for
    QString refused; // what is said when the person refuses
    bool isOptional = false; // the work can go on without it
    std::optional<Connection> connection;
    std::optional<QString> need; // what the permission is needed for now

    // The sheet for a connection: its title, explanation and refusal (unless `refused` is given), and the
    // need of `phrase`.
    static PermissionSheet forConnection(Connection connection, const QString &phrase,
                                         std::optional<QString> refused, bool isOptional);

    bool operator==(const PermissionSheet &) const = default;
};

// None of the operations fails.
class Connecting {
public:
    virtual ~Connecting() = default;

    // The connections on offer, in the order they are shown.
    virtual QList<Connection> connections() const = 0;
    // The state of one connection, without asking the person.
    virtual QCoro::Task<ConnectionState> state(Connection connection) = 0;
    // Asks for access to one connection; the state that follows.
    virtual QCoro::Task<ConnectionState> connect(Connection connection) = 0;
};

// "", "a", "a or b", "a, b or c": a choice in words, with no comma before "or".
QString listInWords(const QStringList &items);

} // namespace orvane

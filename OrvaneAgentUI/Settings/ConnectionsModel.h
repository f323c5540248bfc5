// The connections to the personal-data apps, shared by the settings' Connections section and the
// knowledge page: the state of each connection as last read, and the one connection being asked for.
// It talks to the connections only through the `Connecting` service. Main thread only.
#pragma once

#include "OrvaneSpec/Agent/Connection.h"

#include <QHash>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace orvane::agentui {

class ConnectionsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings with the connections service.")
    Q_PROPERTY(bool isAsking READ isAsking NOTIFY askingChanged)
    // One row per connection on offer, as the section shows it (see ConnectionsSection::row).
    Q_PROPERTY(QVariantList rows READ rows NOTIFY statesChanged)

public:
    // `opensSettings` opens a settings address; the service is not owned and outlives the model.
    ConnectionsModel(Connecting &connecting, std::function<void(const QString &)> opensSettings,
                     QObject *parent = nullptr);

    Connecting &connecting() const { return m_connecting; }
    // A connection missing from the map has not been read yet.
    const QHash<Connection, ConnectionState> &states() const { return m_states; }
    std::optional<Connection> asking() const { return m_asking; }
    bool isAsking() const { return m_asking.has_value(); }

    // Reads every connection on offer, one after the other, and replaces the map in one change.
    QCoro::Task<> refresh();
    // Asks for one connection and records the state that follows; nothing while another ask runs.
    QCoro::Task<> connect(Connection connection);
    void openSettings(Connection connection);
    void opensSettings(const QString &address) { m_opensSettings(address); }

    QVariantList rows() const;
    // For the section: start a reading, an ask or a trip to the settings by the connection's name.
    Q_INVOKABLE void startRefresh();
    // A section came on screen (read at once) or went; while one is shown, each return of the
    // application to the front reads again.
    Q_INVOKABLE void sectionAppeared();
    Q_INVOKABLE void sectionDisappeared();
    Q_INVOKABLE void startConnect(const QString &connection);
    Q_INVOKABLE void openSettingsFor(const QString &connection);

signals:
    void statesChanged();
    void askingChanged();

private:
    void setStates(QHash<Connection, ConnectionState> states);
    void setAsking(std::optional<Connection> asking);

    Connecting &m_connecting;
    std::function<void(const QString &)> m_opensSettings;
    QHash<Connection, ConnectionState> m_states;
    std::optional<Connection> m_asking;
    int m_shownSections = 0;
};

// The words of the Connections section.
struct ConnectionsSection {
    ConnectionsSection() = delete;

    static QString title(); // "Connections"
    static QString note();
    // What the application does with the connection.
    static QString sentence(Connection connection);
    // "Connect" for not connected, "Open System Settings" for turned off, none otherwise.
    static std::optional<QString> actionTitle(const ConnectionState &state);
    // The reason of an unavailable state; otherwise, and before a reading, the connection's sentence.
    static QString detail(Connection connection, const std::optional<ConnectionState> &state);
    static QString words(const ConnectionState &state); // "Connected", "Not connected", …
    static QString symbol(const ConnectionState &state);
    // The action button's help: what it opens or what is asked.
    static QString actionHelp(Connection connection, const ConnectionState &state);
    // {connection, name, appIdentifier, detail, isRead, words, symbol, isGreen, action, connects (the
    // action asks to connect; else it opens the settings), help}
    static QVariantMap row(Connection connection, const std::optional<ConnectionState> &state);
};

} // namespace orvane::agentui

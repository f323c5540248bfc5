#include "OrvaneAgentUI/Settings/ConnectionsModel.h"

#include <QGuiApplication>
#include <QPointer>

namespace orvane::agentui {

ConnectionsModel::ConnectionsModel(Connecting &connecting, std::function<void(const QString &)> opensSettings,
                                   QObject *parent)
    : QObject(parent)
    , m_connecting(connecting)
    , m_opensSettings(std::move(opensSettings))
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                         [this](Qt::ApplicationState state) {
                             if (state == Qt::ApplicationActive && m_shownSections > 0)
                                 startRefresh();
                         });
}

QCoro::Task<> ConnectionsModel::refresh()
{
    QPointer<ConnectionsModel> guard(this);
    Connecting &connecting = m_connecting;
    QHash<Connection, ConnectionState> read;
    for (const Connection connection : connecting.connections()) {
        const ConnectionState state = co_await connecting.state(connection);
        if (!guard)
            co_return;
        read.insert(connection, state);
    }
    setStates(std::move(read));
}

QCoro::Task<> ConnectionsModel::connect(Connection connection)
{
    if (m_asking)
        co_return;
    QPointer<ConnectionsModel> guard(this);
    setAsking(connection);
    const ConnectionState state = co_await m_connecting.connect(connection);
    if (!guard)
        co_return;
    QHash<Connection, ConnectionState> states = m_states;
    states.insert(connection, state);
    setStates(std::move(states));
    setAsking(std::nullopt);
}

void ConnectionsModel::openSettings(Connection connection)
{
    m_opensSettings(connection::privacySettingsAddress(connection));
}

QVariantList ConnectionsModel::rows() const
{
    QVariantList rows;
    for (const Connection connection : m_connecting.connections()) {
        const auto state = m_states.constFind(connection);
        rows.append(ConnectionsSection::row(
            connection, state == m_states.cend() ? std::nullopt : std::optional<ConnectionState>(*state)));
    }
    return rows;
}

void ConnectionsModel::startRefresh()
{
    [[maybe_unused]] QCoro::Task<> running = refresh();
}

void ConnectionsModel::sectionAppeared()
{
    ++m_shownSections;
    startRefresh();
}

void ConnectionsModel::sectionDisappeared()
{
    m_shownSections = std::max(0, m_shownSections - 1);
}

void ConnectionsModel::startConnect(const QString &connection)
{
    if (const std::optional<Connection> known = fromString<Connection>(connection)) {
        [[maybe_unused]] QCoro::Task<> running = connect(*known);
    }
}

void ConnectionsModel::openSettingsFor(const QString &connection)
{
    if (const std::optional<Connection> known = fromString<Connection>(connection))
        openSettings(*known);
}

void ConnectionsModel::setStates(QHash<Connection, ConnectionState> states)
{
    if (states == m_states)
        return;
    m_states = std::move(states);
    emit statesChanged();
}

void ConnectionsModel::setAsking(std::optional<Connection> asking)
{
    if (asking == m_asking)
        return;
    m_asking = asking;
    emit askingChanged();
}

QString ConnectionsSection::title()
{
    return QStringLiteral("Connections");
}

QString ConnectionsSection::note()
{
    return QStringLiteral(
        "Orvane reads these only when a request needs them. Nothing about them leaves this computer.");
}

QString ConnectionsSection::sentence(Connection connection)
{
    return connection::explanation(connection);
}

std::optional<QString> ConnectionsSection::actionTitle(const ConnectionState &state)
{
    switch (state.kind) {
    case ConnectionState::Kind::notConnected:
        return QStringLiteral("Connect");
    case ConnectionState::Kind::turnedOff:
        return QStringLiteral("Open Settings");
    case ConnectionState::Kind::connected:
    case ConnectionState::Kind::unavailable:
        break;
    }
    return std::nullopt;
}

QString ConnectionsSection::detail(Connection connection, const std::optional<ConnectionState> &state)
{
    if (state && state->kind == ConnectionState::Kind::unavailable)
        return state->reason;
    return sentence(connection);
}

QString ConnectionsSection::words(const ConnectionState &state)
{
    return state.label();
}

QString ConnectionsSection::symbol(const ConnectionState &state)
{
    return state.kind == ConnectionState::Kind::connected ? QStringLiteral("checkmark.circle.fill")
                                                          : QStringLiteral("circle.dashed");
}

QString ConnectionsSection::actionHelp(Connection connection, const ConnectionState &state)
{
    if (state.kind == ConnectionState::Kind::turnedOff)
        return QStringLiteral("Opens ") + connection::name(connection) + QStringLiteral(" in Settings");
    if (state.kind == ConnectionState::Kind::notConnected)
        return QStringLiteral("The system asks whether Orvane may use ") + connection::usePhrase(connection);
    return {};
}

QVariantMap ConnectionsSection::row(Connection connection, const std::optional<ConnectionState> &state)
{
    QVariantMap row { { QStringLiteral("connection"), toString(connection) },
                      { QStringLiteral("name"), connection::name(connection) },
                      { QStringLiteral("appIdentifier"), connection::appIdentifier(connection) },
                      { QStringLiteral("detail"), detail(connection, state) },
                      { QStringLiteral("isRead"), state.has_value() } };
    if (state) {
        row.insert(QStringLiteral("words"), words(*state));
        row.insert(QStringLiteral("symbol"), symbol(*state));
        row.insert(QStringLiteral("isGreen"), state->kind == ConnectionState::Kind::connected);
        row.insert(QStringLiteral("action"), actionTitle(*state).value_or(QString()));
        // What the button does, for the view to act on rather than its title.
        row.insert(QStringLiteral("connects"), state->kind == ConnectionState::Kind::notConnected);
        row.insert(QStringLiteral("help"), actionHelp(connection, *state));
    }
    return row;
}

} // namespace orvane::agentui

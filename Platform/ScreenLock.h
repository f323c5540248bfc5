// Stands in for macOS's "screen is locked" and "screen is unlocked" notifications: logind's session
// on the system bus (its Lock and Unlock signals and its LockedHint), else the desktop's screen saver
// on the session bus (org.freedesktop.ScreenSaver's ActiveChanged), else no lock events at all.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace orvane::platform {

class ScreenLock : public QObject {
    Q_OBJECT

public:
    enum class Source { logind, screenSaver, none };

    // The buses to watch: the process's own when not given (tests give private ones).
    struct Buses {
        std::optional<QString> system;
        std::optional<QString> session;
    };

    // Asks without waiting for the answer: until `answered`, the source is none and the screen unlocked.
    explicit ScreenLock(const Buses &buses = {}, QObject *parent = nullptr);
    ~ScreenLock() override;

    Source source() const { return m_source; }
    bool isLocked() const { return m_locked; }
    bool hasAnswered() const { return m_answered; }

signals:
    // Sent once, when the source and the state are known (also when there is no source).
    void answered();
    // Sent on every lock and unlock event, also when it repeats the state.
    void lockEvent(bool locked);

private slots:
    void sessionLocked();
    void sessionUnlocked();
    void sessionPropertiesChanged(const QString &interface, const QVariantMap &changed,
                                  const QStringList &invalidated);
    void screenSaverActiveChanged(bool active);

private:
    void askTheScreenSaver();
    void whenAnswered(const QDBusPendingCall &call, std::function<void(const QDBusMessage &)> then);
    void answer();
    void note(bool locked);

    Source m_source = Source::none;
    bool m_locked = false;
    bool m_answered = false;
    QDBusConnection m_system { QString() };
    QDBusConnection m_session { QString() };
    QStringList m_privateConnections;
};

} // namespace orvane::platform

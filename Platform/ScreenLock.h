// Stands in for macOS's "screen is locked" and "screen is unlocked" notifications: logind's session
// on the system bus (its Lock and Unlock signals and its LockedHint), else the desktop's screen saver
// on the session bus (org.freedesktop.ScreenSaver's ActiveChanged), else no lock events at all.
#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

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

    explicit ScreenLock(const Buses &buses = {}, QObject *parent = nullptr);
    ~ScreenLock() override;

    Source source() const { return m_source; }
    bool isLocked() const { return m_locked; }

signals:
    // Sent on every lock and unlock event, also when it repeats the state.
    void lockEvent(bool locked);

private slots:
    void sessionLocked();
    void sessionUnlocked();
    void sessionPropertiesChanged(const QString &interface, const QVariantMap &changed,
                                  const QStringList &invalidated);
    void screenSaverActiveChanged(bool active);

private:
    void note(bool locked);

    Source m_source = Source::none;
    bool m_locked = false;
    QStringList m_privateConnections;
};

} // namespace orvane::platform

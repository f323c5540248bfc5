// A stand-in for the desktop's GlobalShortcuts portal on a private session bus, for tests of the
// shortcuts held through it: it answers requests as the portal does, on the request object named after
// the caller and its token, with the answer codes the test chooses, and keeps what was bound and closed.
// Serve it at `standInPortalPath` under "org.freedesktop.portal.Desktop" with a `BusService`.
#pragma once

#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QList>
#include <QMutex>
#include <QStringList>

#include <optional>

namespace orvane::testing {

inline const QString standInPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

class StandInPortal final : public QDBusVirtualObject {
public:
    StandInPortal();

    // What the portal answers: 0 success, 1 the user cancelled, none never.
    std::optional<uint> createAnswer = 0;
    std::optional<uint> bindAnswer = 0;
    bool listsBound = true;

    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

    struct Bound {
        QString session, name, description, trigger;
    };
    QList<Bound> bound() const;
    // The objects closed (sessions and taken-back requests), in order.
    QStringList closed() const;

private:
    mutable QMutex m_mutex;
    QList<Bound> m_bound;
    QStringList m_closed;
};

// The portal's Activated signal for `session`'s shortcut `name`, sent to the client `to`.
QDBusMessage standInActivation(const QString &to, const QString &session, const QString &name);

} // namespace orvane::testing

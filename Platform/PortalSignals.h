// Receives the GlobalShortcuts portal's signals for `PortalShortcuts` (QtDBus delivers signals to slots
// only). Used inside Platform only.
#pragma once

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QVariantMap>

#include <functional>

namespace orvane::platform {

class PortalSignals : public QObject {
    Q_OBJECT

public:
    std::function<void(uint code, const QVariantMap &results, const QDBusMessage &message)> onResponse;
    std::function<void(const QString &session, const QString &shortcut, const QDBusMessage &message)>
        onActivated;

public slots:
    // org.freedesktop.portal.Request.Response
    void response(uint code, const QVariantMap &results, const QDBusMessage &message)
    {
        if (onResponse)
            onResponse(code, results, message);
    }
    // org.freedesktop.portal.GlobalShortcuts.Activated
    void activated(const QDBusObjectPath &session, const QString &shortcut, qulonglong, const QVariantMap &,
                   const QDBusMessage &message)
    {
        if (onActivated)
            onActivated(session.path(), shortcut, message);
    }
};

} // namespace orvane::platform

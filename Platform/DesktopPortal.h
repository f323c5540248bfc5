// The desktop's settings portal (org.freedesktop.portal.Settings on the session bus), which tells apps
// the desktop's appearance whatever the desktop keeps its settings in.
#pragma once

#include <QString>
#include <QVariant>

namespace orvane::platform {

// One value of the portal, unwrapped; an invalid variant when there is no portal or no such value. A
// portal answers at once, so a missing one holds the caller up for at most `timeoutMs`.
QVariant desktopPortalValue(const QString &group, const QString &key, int timeoutMs = 400);

} // namespace orvane::platform

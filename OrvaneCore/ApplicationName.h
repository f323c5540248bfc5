// The application's own name, as the desktop and a person know it: Qt's application and display names,
// the name its own process is shown by among the running ones, the menu-bar item's tooltip and panel
// title, the sidebar's section of its own pages, and the name it gives the desktop's services it speaks
// to (keep-awake holds, the sound server, the media controls).
#pragma once

#include <QString>

namespace orvane {

inline const QString applicationName = QStringLiteral("Orvane Quon");

} // namespace orvane

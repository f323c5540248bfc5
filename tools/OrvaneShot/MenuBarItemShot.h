// The full menu bar item as pictures: the orb with live readouts beside it (made-up readings of the
// processor, memory and network), and the square tray icon this desktop shows, each on a strip of the
// menu bar's colour.
#pragma once

#include <QString>

namespace orvane::shot {

// Writes "menu-bar-item-full.png" and "menu-bar-item-tray.png" into `folder`; false with `problem` set
// when a picture cannot be written.
bool writeMenuBarItem(const QString &folder, bool dark, QString &problem);

} // namespace orvane::shot

// Makes the design module ready in a QML engine: its types, its symbol images and the desktop's
// appearance. Every program that shows the application's QML calls it once per engine.
#pragma once

#include <QString>

#include <memory>

class QObject;
class QQmlEngine;

namespace orvane {
class AppsToOpen;
}

namespace orvane::design {

void installDesign(QQmlEngine &engine);

// Hands the home folder the application works on (a sandbox's stand-in in a sandbox run) to the views
// of `engine` below `top` (a window, or the item they lie in): their page context's `filesHome` and the
// icons of the home folder and its standard folders. The program's composition root calls it once the
// home folder is decided; the design module never guesses it.
void handHomeFolder(QQmlEngine &engine, QObject &top, const QString &home);

// Hands the desktop's apps for files and links (the Open With submenu, a reply card's app icon) to the
// views below `top`: their page context's `workspace`, owned by `top`. Handing other apps replaces the
// earlier ones; handing the same apps again changes nothing.
void handApps(QObject &top, std::shared_ptr<AppsToOpen> apps);

} // namespace orvane::design

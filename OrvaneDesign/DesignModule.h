// Makes the design module ready in a QML engine: its types, its symbol images and the desktop's
// appearance. Every program that shows the application's QML calls it once per engine.
#pragma once

#include <QString>

class QObject;
class QQmlEngine;

namespace orvane::design {

void installDesign(QQmlEngine &engine);

// Hands the home folder the application works on (a sandbox's stand-in in a sandbox run) to the views
// of `engine` below `top` (a window, or the item they lie in): their page context's `filesHome` and the
// icons of the home folder and its standard folders. The program's composition root calls it once the
// home folder is decided; the design module never guesses it.
void handHomeFolder(QQmlEngine &engine, QObject &top, const QString &home);

} // namespace orvane::design

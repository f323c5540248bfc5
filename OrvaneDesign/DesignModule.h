// Makes the design module ready in a QML engine: its types, its symbol images and the desktop's
// appearance. Every program that shows the application's QML calls it once per engine.
#pragma once

class QQmlEngine;

namespace orvane::design {

void installDesign(QQmlEngine &engine);

} // namespace orvane::design

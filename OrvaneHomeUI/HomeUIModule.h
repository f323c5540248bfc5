// Makes the home window's QML module ready in a QML engine (the design module included). Every
// program that shows the home window's QML calls it once per engine.
#pragma once

class QQmlEngine;

namespace orvane::homeui {

void installHomeUI(QQmlEngine &engine);

} // namespace orvane::homeui

#include "OrvaneDesign/Chrome/OrvaneWindow.h"

#include "OrvaneDesign/Chrome/Appearance.h"

#include <QQuickWindow>

namespace orvane::design {

void OrvaneWindow::make(QQuickWindow &window, Kind kind, QSize size, std::optional<QSize> minSize)
{
    Qt::WindowFlags flags = Qt::Window;
    if (kind == Kind::panel) {
        // Floating above other windows without activating; only its title and close remain.
        flags = Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus | Qt::CustomizeWindowHint
            | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    }
    window.setFlags(flags);
    window.resize(size);
    if (minSize)
        window.setMinimumSize(*minSize);
    window.setColor(Appearance::shared().window());
    QObject::connect(&Appearance::shared(), &Appearance::changed, &window,
                     [&window] { window.setColor(Appearance::shared().window()); });
}

} // namespace orvane::design

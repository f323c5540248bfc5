#include "OrvaneDesign/Chrome/OrvaneWindow.h"

#include "OrvaneDesign/Chrome/Appearance.h"
#include "OrvaneDesign/Page/PageContext.h"
#include "Platform/Workspaces.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSurfaceFormat>

#include <algorithm>

namespace orvane::design {

namespace {

// On X11 a panel joins every workspace; elsewhere (Wayland, offscreen) there is no such request.
void joinEveryWorkspace(QQuickWindow &window)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    // winId() makes the native window, still unmapped, so the window manager finds the request when
    // it first maps the panel.
    platform::joinEveryWorkspace(x11->connection(), quint32(window.winId()));
}

} // namespace

void OrvaneWindow::make(QQuickWindow &window, Kind kind, QSize size, std::optional<QSize> minSize)
{
    Qt::WindowFlags flags = Qt::Window;
    if (kind == Kind::panel) {
        // Floating above other windows with a title and no buttons at all: a panel is not closed,
        // minimised or zoomed from its frame. It can take the keyboard (a panel may hold a text field),
        // but showing it does not take the focus from the active application.
        flags = Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        window.setProperty("_q_showWithoutActivating", true);
    }
    if (kind == Kind::menuPanel)
        flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    window.setFlags(flags);
    // The files shown in a window this factory makes note where they are seen, for flights to start
    // from; views in other windows are never noted.
    PageContext::of(&window)->setFlightHost(&window);
    window.resize(size);
    if (minSize)
        window.setMinimumSize(*minSize);
    // A menu panel draws its own rounded surface on a transparent window, where something blends what
    // lies behind it; without that its corners would show black, so it is opaque and square there.
    if (kind == Kind::menuPanel)
        Appearance::shared().readCompositing();
    if (kind == Kind::menuPanel && Appearance::shared().composited()) {
        QSurfaceFormat format = window.format();
        format.setAlphaBufferSize(8);
        window.setFormat(format);
        window.setColor(Qt::transparent);
        return;
    }
    window.setColor(Appearance::shared().window());
    QObject::connect(&Appearance::shared(), &Appearance::changed, &window,
                     [&window] { window.setColor(Appearance::shared().window()); });
    if (kind == Kind::panel)
        joinEveryWorkspace(window);
}

QRect OrvaneWindow::fitted(QSize size, QSize minimum, QRect available, QMargins frame)
{
    const QSize room = available.marginsRemoved(frame).size();
    const QSize content = size.boundedTo(room).expandedTo(minimum);
    const QSize outer = content.grownBy(frame);
    // Centred in the area; a window larger than the area (its minimum does not fit) keeps its top left
    // corner in it, so its title bar can be reached.
    const QPoint corner(available.left() + std::max(0, (available.width() - outer.width()) / 2),
                        available.top() + std::max(0, (available.height() - outer.height()) / 2));
    return QRect(corner + QPoint(frame.left(), frame.top()), content);
}

} // namespace orvane::design

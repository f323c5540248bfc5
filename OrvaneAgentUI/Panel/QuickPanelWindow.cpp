/*
 * Hosts a QML view in a panel window and translates Qt's keys, screens and activation into the
 * terms the panels use. A key press goes through `pressOf` to `onKey`, and on to the QML view if
 * nobody takes it; losing activation goes to `onResign`. The file chooser's state lives here too,
 * bracketing the time from `open` to `closed`.
 */
#include "OrvaneAgentUI/Panel/QuickPanelWindow.h"

#include "OrvaneAgentUI/Panel/PanelState.h"
#include "OrvaneDesign/Chrome/OrvaneWindow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace orvane::agentui {

// Records that choosing has begun and shows no dialog itself. Without a window it refuses and the
// state stays closed.
bool PanelFileChooser::open(const PanelWindowing *window)
{
    if (!window)
        return false;
    m_open = true;
    return true;
}

// Has to run on cancel as well, or the chooser would count as open for good. Files are attached on
// confirmation alone, but the window comes forward and the field is asked to take focus in both
// cases.
void PanelFileChooser::closed(const QList<QUrl> &files, bool confirmed, PanelWindowing *window,
                              SummonState &state, const std::function<void(const QList<QUrl> &)> &attach)
{
    m_open = false;
    if (confirmed)
        attach(files);
    if (window)
        window->orderFront();
    // A growing count makes every request a change, even when the field was asked before.
    state.setFocusRequests(state.focusRequests() + 1);
}

// Keys outside this table give no code, so `pressOf` drops them and they reach the QML view
// untouched.
std::optional<int> PanelKeys::codeOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Return:
        return returnKey;
    case Qt::Key_Enter:
        return keypadEnter;
    case Qt::Key_Escape:
        return escape;
    case Qt::Key_Down:
        return down;
    case Qt::Key_Up:
        return up;
    case Qt::Key_Y:
        return y;
    case Qt::Key_Z:
        return z;
    case Qt::Key_N:
        return n;
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
        // Relies on the codes for 1, 2 and 3 being consecutive: the 3 key gives `one + 2`.
        return one + (qtKey - Qt::Key_1);
    default:
        return std::nullopt;
    }
}

quint32 PanelKeys::modifiersOf(Qt::KeyboardModifiers modifiers)
{
    quint32 flags = 0;
    // Qt reports the Command key as Control on macOS; elsewhere this is Ctrl itself. Meta and the
    // keypad flag are left out.
    if (modifiers & Qt::ControlModifier)
        flags |= command;
    if (modifiers & Qt::AltModifier)
        flags |= option;
    if (modifiers & Qt::ShiftModifier)
        flags |= shift;
    return flags;
}

std::optional<PanelKeys::Press> PanelKeys::pressOf(const QKeyEvent &event)
{
    const auto code = codeOf(event.key());
    if (!code)
        return std::nullopt;
    // With Control held the event's text is a control character; the panels read the key's own one.
    QString characters;
    // The letter is lower case whatever Shift does, so Shift+Y still gives "y". Return, Escape and
    // the arrows leave it empty.
    if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
        characters = QChar(u'a' + (event.key() - Qt::Key_A));
    else if (event.key() >= Qt::Key_0 && event.key() <= Qt::Key_9)
        characters = QChar(u'0' + (event.key() - Qt::Key_0));
    return Press { *code, modifiersOf(event.modifiers()), characters };
}

QuickPanelWindow::QuickPanelWindow(QQmlEngine &engine, QSize size, const QString &title)
    : QQuickView(&engine, nullptr)
{
    design::OrvaneWindow::make(*this, design::OrvaneWindow::Kind::menuPanel, size, std::nullopt);
    setTitle(title);
    setResizeMode(QQuickView::SizeRootObjectToView);
    connect(this, &QWindow::activeChanged, this, [this] {
        // The handler is looked up at each change, so it can be set after construction. A window
        // already hidden does not report losing activation.
        if (!isActive() && QQuickView::isVisible() && onResign)
            onResign();
    });
}

std::unique_ptr<QuickPanelWindow> QuickPanelWindow::hosting(QQmlEngine *engine, QSize size,
                                                            const QString &source, const QString &property,
                                                            QObject *controller)
{
    if (!engine)
        return nullptr;
    auto made = std::make_unique<QuickPanelWindow>(*engine, size, QStringLiteral("Ask Orvane"));
    // Set before the source, because initial properties are applied while the root object is being
    // created.
    made->setInitialProperties({ { property, QVariant::fromValue(controller) } });
    made->setSource(QUrl(source));
    // A failed view is logged and the window is still returned, so null means a missing engine and
    // nothing else.
    if (!made->rootObject())
        qWarning("The view %s could not be made.", qPrintable(source));
    return made;
}

void QuickPanelWindow::orderFront()
{
    show();
    raise();
    requestActivate();
}

void QuickPanelWindow::setFrame(const std::optional<QRectF> &frame)
{
    if (frame) {
        // Rounds outwards to whole points: x 280.5 with width 880 becomes 280 with width 881.
        setGeometry(frame->toAlignedRect());
        return;
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Without a frame the window keeps its size and is centred on the primary screen's free area.
    QRect centred(QPoint(0, 0), size());
    centred.moveCenter(screen->availableGeometry().center());
    setGeometry(centred);
}

QList<SummonPlacement::Screen> QuickPanelWindow::screens() const
{
    QList<SummonPlacement::Screen> all;
    for (const QScreen *screen : QGuiApplication::screens())
        all.append({ QRectF(screen->geometry()), QRectF(screen->availableGeometry()) });
    return all;
}

// An index into the same order that `screens` uses, or -1 when there is no primary screen.
qsizetype QuickPanelWindow::mainScreen() const
{
    return QGuiApplication::screens().indexOf(QGuiApplication::primaryScreen());
}

QPointF QuickPanelWindow::mouse() const
{
    return QCursor::pos();
}

// The handler sees a key before the focused QML item does. What it declines must go to the base
// class, or typing would never reach the text field.
void QuickPanelWindow::keyPressEvent(QKeyEvent *event)
{
    if (onKey) {
        if (const auto press = PanelKeys::pressOf(*event); press && onKey(*press)) {
            event->accept();
            return;
        }
    }
    QQuickView::keyPressEvent(event);
}

} // namespace orvane::agentui

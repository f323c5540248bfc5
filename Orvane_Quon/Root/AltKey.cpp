#include "Orvane_Quon/Root/AltKey.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace orvane::quon {

AltKey::AltKey(QObject *parent)
    : QObject(parent)
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

AltKey::~AltKey()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool AltKey::eventFilter(QObject *watched, QEvent *event)
{
    // A key reaches its window first and then the items inside it: the window's copy is read alone.
    if (!watched->isWindowType())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto *key = static_cast<const QKeyEvent *>(event);
        // The key's own press and release tell it: the modifiers an event carries are those held
        // before it, on some systems, and after it on others.
        if (key->key() == Qt::Key_Alt)
            setHeld(event->type() == QEvent::KeyPress);
        else
            setHeld(key->modifiers().testFlag(Qt::AltModifier));
        break;
    }
    // A window that loses the keys never hears the release.
    case QEvent::FocusOut:
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        setHeld(false);
        break;
    default:
        break;
    }
    return false;
}

void AltKey::setHeld(bool held)
{
    if (held == m_held)
        return;
    m_held = held;
    emit heldChanged();
}

} // namespace orvane::quon

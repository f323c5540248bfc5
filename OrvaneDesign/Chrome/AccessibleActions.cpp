#include "OrvaneDesign/Chrome/AccessibleActions.h"

#include <QAccessible>
#include <QQuickItem>
#include <QtQml/qqml.h>
#include <QtQuick/private/qaccessiblequickitem_p.h>

#include <memory>

namespace orvane::design {

namespace {

// Qt Quick's own element for an item, with the item's named actions after its standard ones. Only the
// action interface differs: role, name, state, children and geometry are Qt Quick's, unchanged.
class NamedActionsElement : public QAccessibleQuickItem {
public:
    using QAccessibleQuickItem::QAccessibleQuickItem;

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleQuickItem::actionNames();
        for (const QString &name : AccessibleActionsAttached::namesOf(item()))
            if (!names.contains(name))
                names.append(name);
        return names;
    }

    void doAction(const QString &actionName) override
    {
        if (!AccessibleActionsAttached::trigger(item(), actionName))
            QAccessibleQuickItem::doAction(actionName);
    }

    // A named action's name is already the text the user reads; it has no key of its own.
    QString localizedActionName(const QString &actionName) const override
    {
        return isNamed(actionName) ? actionName : QAccessibleQuickItem::localizedActionName(actionName);
    }

    QString localizedActionDescription(const QString &actionName) const override
    {
        return isNamed(actionName) ? actionName
                                   : QAccessibleQuickItem::localizedActionDescription(actionName);
    }

    QStringList keyBindingsForAction(const QString &actionName) const override
    {
        return isNamed(actionName) ? QStringList() : QAccessibleQuickItem::keyBindingsForAction(actionName);
    }

private:
    bool isNamed(const QString &actionName) const
    {
        return AccessibleActionsAttached::namesOf(item()).contains(actionName);
    }
};

// Qt asks its factories from the item's own class up through its base classes, the factory installed
// last first at each step. Qt Quick answers for a plain item at the step of QQuickItem, and only for an
// item that is an accessibility element; answering at that same step, for the same items, leaves every
// more particular element Qt Quick or its controls give (windows, text fields, pages) as it was. Every
// such item gets this element, whether or not it has named actions yet: Qt makes and keeps an item's
// element as soon as it becomes an accessibility element, which may be before its named actions are
// attached, so the element looks the actions up each time it is asked.
QAccessibleInterface *namedActionsFactory(const QString &className, QObject *object)
{
    if (className != QLatin1String("QQuickItem"))
        return nullptr;
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item)
        return nullptr;
    auto element = std::make_unique<NamedActionsElement>(item);
    if (!element->isAccessible())
        return nullptr;
    return element.release();
}

AccessibleActionsAttached *attachedTo(const QObject *item)
{
    if (!item)
        return nullptr;
    return qobject_cast<AccessibleActionsAttached *>(
        qmlAttachedPropertiesObject<AccessibleActionsAttached>(item, false));
}

} // namespace

AccessibleActionsAttached::AccessibleActionsAttached(QObject *item)
    : QObject(item)
{
}

AccessibleActionsAttached *AccessibleActionsAttached::qmlAttachedProperties(QObject *object)
{
    install();
    return new AccessibleActionsAttached(object);
}

void AccessibleActionsAttached::setNames(const QStringList &names)
{
    if (m_names == names)
        return;
    m_names = names;
    emit namesChanged();
}

QStringList AccessibleActionsAttached::namesOf(const QObject *item)
{
    const AccessibleActionsAttached *attached = attachedTo(item);
    return attached ? attached->m_names : QStringList();
}

bool AccessibleActionsAttached::trigger(QObject *item, const QString &name)
{
    AccessibleActionsAttached *attached = attachedTo(item);
    if (!attached || !attached->m_names.contains(name))
        return false;
    emit attached->triggered(name);
    return true;
}

void AccessibleActionsAttached::install()
{
    // Qt Quick installs its factory when its library loads, so this one, installed later, is asked first.
    static const bool installed = [] {
        QAccessible::installFactory(&namedActionsFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace orvane::design

// Finds a view's accessibility element the way a screen reader reaches it, among an item and everything
// drawn inside it (a repeater's or a view's delegates are item children, not object children).
#pragma once

#include <QAccessible>
#include <QList>
#include <QQuickItem>

namespace orvane::test {

// The first element, breadth first, whose item and element `matches` accepts; null when none does.
template <typename Matches> QAccessibleInterface *accessibleElement(QQuickItem *root, Matches matches)
{
    QList<QQuickItem *> items { root };
    while (!items.isEmpty()) {
        QQuickItem *item = items.takeFirst();
        items.append(item->childItems());
        QAccessibleInterface *element = QAccessible::queryAccessibleInterface(item);
        if (element && matches(item, element))
            return element;
    }
    return nullptr;
}

} // namespace orvane::test

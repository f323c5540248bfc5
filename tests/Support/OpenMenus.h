// The menus open over a Qt Quick window. A popup's item lies in the window's overlay, whichever item
// declared it; a menu made inside a delegate is no object child of the view around it, so only the
// window finds it.
#pragma once

#include <QList>
#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>

#include <functional>

namespace orvane::test {

inline QList<QObject *> openMenus(const QQuickWindow &window)
{
    QList<QObject *> menus;
    const std::function<void(const QQuickItem *)> walk = [&](const QQuickItem *item) {
        const QList<QQuickItem *> children = item->childItems();
        for (const QQuickItem *child : children) {
            if (child->isVisible() && child->parent() && child->parent()->inherits("QQuickMenu")
                && !menus.contains(child->parent()))
                menus.append(child->parent());
            walk(child);
        }
    };
    walk(window.contentItem()->parentItem() ? window.contentItem()->parentItem() : window.contentItem());
    return menus;
}

} // namespace orvane::test

// The items a view shows: the one walk over a tree of Qt Quick items that the view tests share.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QQuickItem>
#include <QStringList>

namespace orvane::test {

// The visible items below `root` (not `root` itself), depth first in the tree of items: an item that is
// not visible hides everything below it.
inline QList<QQuickItem *> visibleItemsBelow(QQuickItem *root)
{
    QList<QQuickItem *> found;
    if (!root)
        return found;
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children) {
        if (!child->isVisible())
            continue;
        found.append(child);
        found.append(visibleItemsBelow(child));
    }
    return found;
}

// Whether `item` is made from a class or QML type whose name starts with `type`, or from one built on
// it (a QML file built on `Text`, an inline component): QML types are classes named after them.
inline bool isOfType(const QObject *item, const char *type)
{
    for (const QMetaObject *meta = item->metaObject(); meta; meta = meta->superClass())
        if (QByteArray(meta->className()).startsWith(type))
            return true;
    return false;
}

// The visible items below `root` made from a type of that name (see `isOfType`).
inline QList<QQuickItem *> visibleItemsOfType(QQuickItem *root, const char *type)
{
    QList<QQuickItem *> found;
    for (QQuickItem *item : visibleItemsBelow(root))
        if (isOfType(item, type))
            found.append(item);
    return found;
}

// The texts of the visible text items below `root`, in the order of the walk.
inline QStringList visibleTexts(QQuickItem *root)
{
    QStringList shown;
    for (QQuickItem *item : visibleItemsOfType(root, "QQuickText"))
        shown.append(item->property("text").toString());
    return shown;
}

// The first visible item below `root` with that object name; none when there is no such item.
inline QQuickItem *visibleItemNamed(QQuickItem *root, const QString &name)
{
    for (QQuickItem *item : visibleItemsBelow(root))
        if (item->objectName() == name)
            return item;
    return nullptr;
}

// Every item below `root` with that object name, shown or not (a hidden part, a delegate), depth first.
inline QList<QQuickItem *> itemsNamedBelow(QQuickItem *root, const char *name)
{
    QList<QQuickItem *> found;
    if (!root)
        return found;
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children) {
        if (child->objectName() == QLatin1String(name))
            found.append(child);
        found.append(itemsNamedBelow(child, name));
    }
    return found;
}

} // namespace orvane::test

/*
 * Attached marks let an item under one ancestor tell another ancestor where it lies. A change of
 * position, size, parent or name leads to `publish`, which climbs the parent chain for a reader
 * and a space, maps the item's rectangle and stores it in the reader's map. Switching `reads` on
 * works the other way, walking down so that marks already made are collected.
 */
#include "OrvaneHomeUI/HomePage/HomeFrames.h"

#include <QQmlEngine>
#include <QQuickItem>

namespace orvane::homeui {

HomeFrames::HomeFrames(QObject *object)
    : QObject(object)
    , m_item(qobject_cast<QQuickItem *>(object))
{
    if (!m_item)
        return;
    for (auto signal : { &QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                         &QQuickItem::heightChanged })
        connect(m_item, signal, this, &HomeFrames::publish);
    connect(m_item, &QQuickItem::parentChanged, this, &HomeFrames::publish);
}

HomeFrames *HomeFrames::qmlAttachedProperties(QObject *object)
{
    return new HomeFrames(object);
}

void HomeFrames::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit nameChanged();
    publish();
}

void HomeFrames::setReads(bool reads)
{
    if (m_reads == reads)
        return;
    m_reads = reads;
    emit readsChanged();
    // Marks made before the flag was set publish once it is.
    if (reads && m_item)
        publishBelow(m_item);
}

void HomeFrames::publishBelow(QQuickItem *item)
{
    // Child marks are looked up with `false`, so the walk creates no mark on an unmarked item, yet
    // still goes on beneath it.
    for (QQuickItem *child : item->childItems()) {
        if (auto *marks = qobject_cast<HomeFrames *>(qmlAttachedPropertiesObject<HomeFrames>(child, false)))
            marks->publish();
        publishBelow(child);
    }
}

void HomeFrames::setSpace(bool space)
{
    if (m_space == space)
        return;
    m_space = space;
    emit spaceChanged();
}

HomeFrames *HomeFrames::nearest(bool HomeFrames::*flag) const
{
    // The climb starts at the parent, so an item's own `reads` or `space` flag doesn't serve its
    // own mark.
    for (QQuickItem *above = m_item ? m_item->parentItem() : nullptr; above; above = above->parentItem()) {
        auto *marks = qobject_cast<HomeFrames *>(qmlAttachedPropertiesObject<HomeFrames>(above, false));
        if (marks && marks->*flag)
            return marks;
    }
    return nullptr;
}

void HomeFrames::publish()
{
    if (!m_item || m_name.isEmpty())
        return;
    HomeFrames *reader = nearest(&HomeFrames::m_reads);
    if (!reader)
        return;
    HomeFrames *home = nearest(&HomeFrames::m_space);
    QQuickItem *space = home ? home->m_item.data() : nullptr;
    // With no space marked above, the null target makes Qt map into scene coordinates.
    const QRectF frame = m_item->mapRectToItem(space, QRectF(0, 0, m_item->width(), m_item->height()));
    reader->put(m_name, frame);
}

void HomeFrames::put(const QString &name, const QRectF &frame)
{
    // A missing name reads as a null rectangle, so `contains` lets a first frame of 0, 0, 0, 0 be
    // stored.
    if (m_frames.value(name).toRectF() == frame && m_frames.contains(name))
        return;
    m_frames.insert(name, frame);
    emit framesChanged();
}

} // namespace orvane::homeui

/*
 * Follows one item and turns its visibility, window and geometry into notes and leaves in the
 * shared registry. The change signals and setPath lead to note(), which ends the old note if the
 * window differs, then writes a new one. m_window remembers where the current note stands, so
 * leave() does nothing when there is none.
 */
#include "OrvaneDesign/Flight/FlightSpot.h"

#include "OrvaneDesign/Flight/FlightSpots.h"
#include "OrvaneDesign/Page/PageContext.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqml.h>

namespace orvane::design {

FlightSpot::FlightSpot(QObject *target)
    : QObject(target)
    , m_item(qobject_cast<QQuickItem *>(target))
{
    // A target that is no QQuickItem gets no connections, and note() then finds no window for it.
    if (!m_item)
        return;
    QQuickItem *item = m_item.data();
    for (auto changed : { &QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                          &QQuickItem::heightChanged, &QQuickItem::visibleChanged })
        connect(item, changed, this, &FlightSpot::note);
    connect(item, &QQuickItem::windowChanged, this, &FlightSpot::note);
    connect(PageContext::of(item), &PageContext::flightHostChanged, this, &FlightSpot::note);
}

FlightSpot::~FlightSpot()
{
    leave();
}

FlightSpot *FlightSpot::qmlAttachedProperties(QObject *object)
{
    return new FlightSpot(object);
}

FlightSpot *FlightSpot::of(QQuickItem *item)
{
    if (auto *attached = qobject_cast<FlightSpot *>(qmlAttachedPropertiesObject<FlightSpot>(item, true)))
        return attached;
    // Where the QML type is not registered, the item keeps one spot of its own.
    if (auto *own = item->findChild<FlightSpot *>(QString(), Qt::FindDirectChildrenOnly))
        return own;
    return new FlightSpot(item);
}

void FlightSpot::setPath(const QString &path)
{
    if (path == m_path)
        return;
    // leave() looks the note up by m_path, so it must run before the path is replaced, or the old
    // path would keep counting as shown.
    leave();
    m_path = path;
    emit pathChanged();
    note();
}

void FlightSpot::leave()
{
    if (m_window)
        FlightSpots::shared().leave(m_path, m_window);
    m_window = nullptr;
}

void FlightSpot::note()
{
    // Noted only in the window that hosts flights, the one the window factory made this item's window.
    QQuickWindow *shown = m_item && m_item->isVisible() ? m_item->window() : nullptr;
    if (shown && PageContext::of(m_item)->flightHost() != shown)
        shown = nullptr;
    if (m_window != shown)
        leave();
    if (!shown || m_path.isEmpty() || m_item->width() <= 0 || m_item->height() <= 0)
        return;
    m_window = shown;
    FlightSpots::shared().note(m_path, shown, m_item);
}

} // namespace orvane::design

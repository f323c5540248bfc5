/*
 * Collects the frames of the named, visible items under a page into a map. Setting the page or the
 * switch emits that property's signal first and then calls read(), which walks the item tree and
 * emits framesChanged only if the result differs from the last one. Nothing here watches the
 * layout, so read() must be called again after items move or resize.
 */
#include "OrvaneMachineUI/Health/HealthFrames.h"

#include <QSet>

namespace orvane::machineui {

namespace {

// Stops at a hidden item, so its whole subtree is left out. An item with an unknown name or no
// size is not recorded, but its children are still visited.
void framesWalk(QQuickItem *page, QQuickItem *item, QHash<QString, QRectF> &frames)
{
    if (!item->isVisible())
        return;
    const QString name = item->objectName();
    if (HealthFrames::isFrameName(name) && !frames.contains(name) && item->width() > 0 && item->height() > 0)
        frames.insert(name, item->mapRectToItem(page, QRectF(0, 0, item->width(), item->height())));
    for (QQuickItem *child : item->childItems())
        framesWalk(page, child, frames);
}

} // namespace

bool HealthFrames::isFrameName(const QString &name)
{
    static const QSet<QString> pieces {
        QStringLiteral("heading"),   QStringLiteral("score"),         QStringLiteral("balance"),
        QStringLiteral("ask"),       QStringLiteral("balance-reply"), QStringLiteral("spotlight"),
        QStringLiteral("cpu"),       QStringLiteral("heat"),          QStringLiteral("network"),
        QStringLiteral("memory"),    QStringLiteral("disk"),          QStringLiteral("sleep"),
        QStringLiteral("battery"),   QStringLiteral("processes"),     QStringLiteral("history"),
        QStringLiteral("nobattery"),
    };
    if (pieces.contains(name))
        return true;
    // The first dot ends the head: "cpu.x" passes, while ".cpu" and "cpu." fail. "storage" and
    // "privacy" count only as a head, not alone.
    const qsizetype dot = name.indexOf(u'.');
    if (dot <= 0 || dot == name.size() - 1)
        return false;
    const QString head = name.left(dot);
    return pieces.contains(head) || head == QLatin1String("storage") || head == QLatin1String("privacy");
}

QHash<QString, QRectF> HealthFrames::collect(QQuickItem *page, QQuickItem *item)
{
    QHash<QString, QRectF> frames;
    if (page && item)
        framesWalk(page, item, frames);
    return frames;
}

void HealthFrames::setPage(QQuickItem *page)
{
    if (page == m_page)
        return;
    m_page = page;
    emit pageChanged();
    read();
}

void HealthFrames::setReads(bool reads)
{
    if (reads == m_reads)
        return;
    m_reads = reads;
    emit readsChanged();
    read();
}

QVariantMap HealthFrames::frames() const
{
    QVariantMap map;
    for (auto entry = m_frames.cbegin(); entry != m_frames.cend(); ++entry)
        map.insert(entry.key(), entry.value());
    return map;
}

void HealthFrames::read()
{
    // Switched off, the result is empty, so turning the reader off also clears the frames of the
    // last reading.
    QHash<QString, QRectF> frames = m_reads ? collect(m_page, m_page) : QHash<QString, QRectF>();
    if (frames == m_frames)
        return;
    m_frames = std::move(frames);
    emit framesChanged();
}

} // namespace orvane::machineui

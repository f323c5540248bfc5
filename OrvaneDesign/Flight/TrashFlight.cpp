#include "OrvaneDesign/Flight/TrashFlight.h"

#include <QPainter>

#include <algorithm>

namespace orvane::design {

namespace {

QString &shownName()
{
    static QString name = QStringLiteral("Orvane");
    return name;
}

} // namespace

QString AppName::value()
{
    return shownName();
}

void AppName::set(const QString &name)
{
    shownName() = name;
}

QList<TrashFlight::Item> TrashFlight::stackExtraItems(const QList<Item> &items, int limit)
{
    limit = std::max(0, limit);
    if (items.size() <= limit + 1)
        return items;
    const QList<Item> extra = items.mid(limit, 3);
    const qsizetype k = extra.size();
    const QRectF first = extra.first().frame;
    const double grow = 4.0 * double(k - 1);
    const QSizeF size(first.width() + grow, first.height() + grow);
    // Drawn at two pixels a point, so that the stack stays sharp on dense screens.
    QImage stacked((size * 2.0).toSize(), QImage::Format_ARGB32_Premultiplied);
    stacked.fill(Qt::transparent);
    {
        QPainter painter(&stacked);
        painter.scale(2.0, 2.0);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (qsizetype j = k - 1; j >= 0; --j)
            painter.drawImage(QRectF(QPointF(4.0 * double(j), 4.0 * double(j)), first.size()),
                              extra.at(j).image);
    }
    QList<Item> result = items.mid(0, limit);
    result.append({ stacked, QRectF(first.topLeft(), size) });
    return result;
}

void TrashFlight::fly(const QList<Item> &items, bool back, bool reduceMotion, std::optional<QPointF> to,
                      std::function<void(int index)> landed, std::function<void()> done)
{
    Q_UNUSED(back)
    Q_UNUSED(reduceMotion)
    Q_UNUSED(landed)
    Q_UNUSED(items)
    Q_UNUSED(to)
    // No desktop here says where its Trash is, so no flight has a destination: it ends at once.
    if (done)
        done();
}

std::optional<QPointF> DockTrash::location()
{
    return std::nullopt;
}

} // namespace orvane::design

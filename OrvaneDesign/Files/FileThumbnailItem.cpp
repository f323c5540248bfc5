#include "OrvaneDesign/Files/FileThumbnailItem.h"

#include "OrvaneDesign/Chrome/Appearance.h"
#include "OrvaneDesign/Files/FileThumbnailStyle.h"
#include "OrvaneDesign/Flight/FlightSpot.h"
#include "OrvaneDesign/Icons/IconPictures.h"
#include "OrvaneDesign/Icons/SystemIcon.h"
#include "OrvaneDesign/Motion/Motion.h"
#include "OrvaneDesign/Motion/Spring.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QVariantAnimation>

#include <algorithm>
#include <utility>

namespace orvane::design {

FileThumbnailItem::FileThumbnailItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(m_size, m_size);
}

FileThumbnailItem::~FileThumbnailItem()
{
    withdraw();
}

void FileThumbnailItem::setPath(const QString &path)
{
    if (path == m_path)
        return;
    m_path = path;
    emit changed();
    reload();
    // Notes where the file is shown, for a flight to the Trash. (Made here, not when the item is made:
    // the QML engine gives a new item its own bookkeeping right after construction.)
    FlightSpot::of(this)->setPath(path);
}

void FileThumbnailItem::setModified(const QString &modified)
{
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit changed();
    reload();
}

void FileThumbnailItem::setContentType(const QString &type)
{
    if (type == m_contentType)
        return;
    m_contentType = type;
    emit changed();
    makeIcon();
}

void FileThumbnailItem::setSize(double size)
{
    if (size == m_size)
        return;
    m_size = size;
    setImplicitSize(size, size);
    emit changed();
    reload();
}

void FileThumbnailItem::setStyle(const QString &style)
{
    if (style == m_style)
        return;
    m_style = style;
    emit changed();
    reload();
}

void FileThumbnailItem::setCornerRadius(double radius)
{
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    emit changed();
    update();
}

ThumbnailCache::Key FileThumbnailItem::key(double scale) const
{
    std::optional<QDateTime> date;
    if (!m_modified.isEmpty()) {
        const QDateTime read = QDateTime::fromString(m_modified, Qt::ISODateWithMs);
        if (read.isValid())
            date = read;
    }
    return thumbnailKey(m_path, date, m_size, thumbnailStyleNamed(m_style).value_or(ThumbnailStyle::icon),
                        scale);
}

void FileThumbnailItem::withdraw()
{
    if (m_request)
        ThumbnailCache::shared().cancel(*std::exchange(m_request, std::nullopt));
}

void FileThumbnailItem::setPicture(std::optional<QImage> picture)
{
    const bool had = m_picture.has_value();
    m_picture = std::move(picture);
    if (had != m_picture.has_value())
        emit pictureChanged();
    // The picture takes the icon's place with the state spring (a quick one under reduced motion), where
    // the icon was drawn: one that comes before any frame showed the icon (a start's thumbnails, read
    // from the disk cache as the page is made) is drawn at once, as there is nothing on the screen to
    // change from, and asks for no frames of a fade nobody would see.
    const bool iconSeen = std::exchange(m_iconDrawn, false);
    if (!had && m_picture && !m_icon.isNull() && isVisible() && iconSeen) {
        const Spring spring = Motion::choose(Motion::state, Appearance::shared().reduceMotion());
        auto *arrival = new QVariantAnimation(this);
        arrival->setStartValue(0.0);
        arrival->setEndValue(1.0);
        arrival->setDuration(int(spring.settleSeconds() * 1000));
        arrival->setEasingCurve(spring.easing());
        connect(arrival, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_arrival = value.toDouble();
            update();
        });
        m_arrival = 0.0;
        arrival->start(QAbstractAnimation::DeleteWhenStopped);
    }
    update();
}

void FileThumbnailItem::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    reload();
}

void FileThumbnailItem::makeIcon()
{
    // While QML sets the values one by one, each would draw the icon again (the first at the default
    // size, which for most types decodes the theme's 512-pixel picture): it is drawn once they are all set.
    if (!isComponentComplete())
        return;
    const QIcon icon = SystemIcon::shared().file(
        m_path, m_contentType.isEmpty() ? std::nullopt : std::optional(m_contentType));
    // Kept drawn at this size, a later start reads it instead of decoding the theme's large file.
    m_icon = IconPictures::shared().picture(icon, QSize(int(m_size), int(m_size)), m_scale);
    update();
}

void FileThumbnailItem::reload()
{
    makeIcon();
    ask();
}

void FileThumbnailItem::ask()
{
    if (!isComponentComplete())
        return;
    if (m_path.isEmpty()) {
        withdraw();
        m_key.reset();
        setPicture(std::nullopt);
        return;
    }
    const ThumbnailCache::Key next = key(m_scale);
    // The picture held is still the one of these values: kept, in the window or out of it.
    if (m_key == next)
        return;
    withdraw();
    m_key.reset();
    // Out of a window nothing is asked for: the picture is asked for when the item is shown again.
    if (!window()) {
        setPicture(std::nullopt);
        return;
    }
    m_key = next;
    ThumbnailCache &cache = ThumbnailCache::shared();
    // A key the cache holds draws in this very frame; another one shows the type icon until it comes.
    if (const ThumbnailCache::Cached cached = cache.cachedImage(next)) {
        setPicture(*cached);
        return;
    }
    setPicture(std::nullopt);
    QPointer<FileThumbnailItem> self(this);
    const QUuid request = cache.request(next, [self, next](std::optional<QImage> image) {
        if (!self || self->m_key != next)
            return;
        self->m_request.reset();
        self->setPicture(std::move(image));
    });
    if (m_key == next && !m_picture)
        m_request = request;
}

void FileThumbnailItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change != ItemSceneChange && change != ItemDevicePixelRatioHasChanged)
        return;
    // A view taken out of its window while another page is shown keeps its picture and its icon, so
    // that it is drawn as it was the moment it comes back; only a request still under way is withdrawn
    // (asked for again on the way back).
    if (!window()) {
        if (m_request) {
            withdraw();
            m_key.reset();
        }
        return;
    }
    const double scale = window()->effectiveDevicePixelRatio();
    if (scale != m_scale) {
        m_scale = scale;
        makeIcon();
    }
    ask();
}

void FileThumbnailItem::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box((width() - m_size) / 2, (height() - m_size) / 2, m_size, m_size);
    const auto fitted = [](QSizeF size, const QRectF &into) {
        size.scale(into.size(), Qt::KeepAspectRatio);
        return QRectF(into.center() - QPointF(size.width() / 2, size.height() / 2), size);
    };
    const std::optional<ThumbnailStyle> style = thumbnailStyleNamed(m_style);
    if (m_picture && m_arrival < 1.0 && !m_icon.isNull()) {
        painter->setOpacity(std::clamp(1.0 - m_arrival, 0.0, 1.0));
        painter->drawImage(fitted(QSizeF(m_icon.size()), box), m_icon);
        painter->setOpacity(std::clamp(m_arrival, 0.0, 1.0));
    }
    if (!m_picture || style == ThumbnailStyle::icon) {
        const QImage &shown = m_picture ? *m_picture : m_icon;
        if (!shown.isNull())
            painter->drawImage(fitted(QSizeF(shown.size()), box), shown);
        m_iconDrawn = !m_picture && !shown.isNull();
        return;
    }
    const double radius = m_cornerRadius >= 0 ? m_cornerRadius : thumbnailCornerRadius(m_size);
    QPainterPath rounded;
    rounded.addRoundedRect(box, radius, radius);
    painter->save();
    painter->setClipPath(rounded);
    const QSizeF picture = m_picture->size();
    QSizeF filled = picture;
    filled.scale(box.size(), Qt::KeepAspectRatioByExpanding);
    if (style == ThumbnailStyle::page) {
        painter->fillRect(box, Qt::white);
        painter->drawImage(QRectF(box.topLeft(), filled), *m_picture);
    } else {
        painter->drawImage(QRectF(box.center() - QPointF(filled.width() / 2, filled.height() / 2), filled),
                           *m_picture);
    }
    painter->restore();
    QColor border = Appearance::shared().text();
    border.setAlphaF(style == ThumbnailStyle::page ? 0.18 : 0.12);
    painter->setPen(QPen(border, 0.5));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(box.adjusted(0.25, 0.25, -0.25, -0.25), radius, radius);
}

} // namespace orvane::design

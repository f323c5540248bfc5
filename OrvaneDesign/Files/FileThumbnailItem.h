// One file as a square picture (QML `FileThumbnail`): drawn at once from what the thumbnail cache holds,
// the file's type icon while nothing is there, and loaded through the cache whenever the size, the
// screen's scale, the style, the path or the modification date change its key. It notes where it is
// shown for the flight of removed items, and withdraws its request when it goes away. Taken out of its
// window (a page kept made while another one is shown), it keeps what it drew and asks for nothing until
// it is back, where it asks again only when the screen's scale or its values changed meanwhile. Made
// from QML, it draws its icon and asks for its picture once all its values are set, not at each of them.
#pragma once

#include "OrvaneDesign/Files/ThumbnailCache.h"

#include <QImage>
#include <QQuickPaintedItem>
#include <QUuid>
#include <qqmlintegration.h>

#include <optional>

namespace orvane::design {

class FileThumbnailItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(FileThumbnail)
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY changed)
    // The modification date as ISO text (empty: unknown); part of the cache key.
    Q_PROPERTY(QString modified READ modified WRITE setModified NOTIFY changed)
    Q_PROPERTY(QString contentType READ contentType WRITE setContentType NOTIFY changed)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY changed)
    // "icon", "fill" or "page".
    Q_PROPERTY(QString style READ style WRITE setStyle NOTIFY changed)
    // Negative: 16 % of the size, at least 3.
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY changed)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY pictureChanged)

public:
    explicit FileThumbnailItem(QQuickItem *parent = nullptr);
    ~FileThumbnailItem() override;

    QString path() const { return m_path; }
    void setPath(const QString &path);
    QString modified() const { return m_modified; }
    void setModified(const QString &modified);
    QString contentType() const { return m_contentType; }
    void setContentType(const QString &type);
    double size() const { return m_size; }
    void setSize(double size);
    QString style() const { return m_style; }
    void setStyle(const QString &style);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    bool hasPicture() const { return m_picture.has_value(); }

    // The cache key for the current values on a screen of this scale.
    ThumbnailCache::Key key(double scale) const;

    void paint(QPainter *painter) override;

signals:
    void changed();
    void pictureChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void reload();
    // Asks the cache for the picture of the current values unless the one held is of them.
    void ask();
    void withdraw();
    void setPicture(std::optional<QImage> picture);
    void makeIcon();

    QString m_path;
    QString m_modified;
    QString m_contentType;
    double m_size = 64;
    QString m_style = QStringLiteral("icon");
    double m_cornerRadius = -1;
    double m_scale = 1.0; // of the window it was last shown in: the icon's and the key's
    std::optional<ThumbnailCache::Key> m_key;
    std::optional<QImage> m_picture;
    QImage m_icon; // the type icon, made on the main thread for the painter
    std::optional<QUuid> m_request;
    double m_arrival = 1.0; // from the icon (0) to the picture (1) while a picture arrives
    bool m_iconDrawn = false; // the type icon was drawn in the place the picture takes
};

} // namespace orvane::design

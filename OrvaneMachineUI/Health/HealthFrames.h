// Where the named pieces of the Health page, its cards, the Storage page and the Privacy page stand:
// each piece carries its name as its object name, and a reader that is switched on collects the frame
// of every shown piece with such a name, in the coordinate space of the page it is given. Switched off
// (the default) it reads nothing and costs nothing.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace orvane::machineui {

class HealthFrames : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(bool reads READ reads WRITE setReads NOTIFY readsChanged)
    // Name to frame (a rect) in the page's coordinates.
    Q_PROPERTY(QVariantMap frames READ frames NOTIFY framesChanged)

public:
    using QObject::QObject;

    // The names of the page, its gauges and cards, and of the storage and privacy pages' pieces.
    static bool isFrameName(const QString &name);
    // Every shown, named piece under `item`, measured in `page`'s coordinates; of two pieces of one
    // name, the first in the item tree's order is kept.
    static QHash<QString, QRectF> collect(QQuickItem *page, QQuickItem *item);

    QQuickItem *page() const { return m_page; }
    void setPage(QQuickItem *page);
    bool reads() const { return m_reads; }
    void setReads(bool reads);
    QVariantMap frames() const;
    // Measures again (nothing while switched off).
    Q_INVOKABLE void read();

signals:
    void pageChanged();
    void readsChanged();
    void framesChanged();

private:
    QPointer<QQuickItem> m_page;
    bool m_reads = false;
    QHash<QString, QRectF> m_frames;
};

} // namespace orvane::machineui

// Named frame marks: a view marked with a name publishes its frame, measured in the coordinate space
// of the nearest ancestor marked as the "home" space, to the nearest ancestor that reads them. Nothing
// publishes unless an ancestor reads, and no view of this application reads them yet, so the marks
// change nothing that is drawn; they are there for views that point at parts of the page.
//
//     HomeFrames.space: true          // the page's scrolling content ("home")
//     HomeFrames.name: "library.images"
//     HomeFrames.reads: true          // on an ancestor that wants the frames (in `frames`)
#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVariantMap>
#include <QtQmlIntegration>

class QQuickItem;

namespace orvane::homeui {

class HomeFrames : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("HomeFrames is set as an attached property.")
    QML_ATTACHED(HomeFrames)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(bool reads READ reads WRITE setReads NOTIFY readsChanged)
    Q_PROPERTY(bool space READ space WRITE setSpace NOTIFY spaceChanged)
    Q_PROPERTY(QVariantMap frames READ frames NOTIFY framesChanged)

public:
    explicit HomeFrames(QObject *object);
    static HomeFrames *qmlAttachedProperties(QObject *object);

    QString name() const { return m_name; }
    void setName(const QString &name);
    bool reads() const { return m_reads; }
    void setReads(bool reads);
    bool space() const { return m_space; }
    void setSpace(bool space);
    // Each mark's name and its frame in the "home" space; a name marked twice keeps the later mark's frame.
    QVariantMap frames() const { return m_frames; }

    // Publishes this mark's frame again (geometry, parents and the flags above change it).
    void publish();

signals:
    void nameChanged();
    void readsChanged();
    void spaceChanged();
    void framesChanged();

private:
    HomeFrames *nearest(bool HomeFrames::*flag) const;
    static void publishBelow(QQuickItem *item);
    void put(const QString &name, const QRectF &frame);

    QPointer<QQuickItem> m_item;
    QString m_name;
    bool m_reads = false;
    bool m_space = false;
    QVariantMap m_frames;
};

} // namespace orvane::homeui

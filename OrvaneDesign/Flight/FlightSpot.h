// Marks any item as a place where a file is shown, so that a picture flying to the Trash starts there:
// `FlightSpot.path: path` in QML (file thumbnails mark themselves). While the item is visible in the
// window that hosts flights (`PageContext.flightHost`), its place is noted in `FlightSpots::shared()`,
// again whenever it changes, and the note is marked as left when the item hides, leaves that window,
// changes its path or goes away. Main thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <qqmlintegration.h>

class QQuickItem;
class QQuickWindow;

namespace orvane::design {

class FlightSpot : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("FlightSpot is set as an attached property.")
    QML_ATTACHED(orvane::design::FlightSpot)
    // The path of the file the item shows; empty notes nothing.
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)

public:
    explicit FlightSpot(QObject *target);
    ~FlightSpot() override;

    static FlightSpot *qmlAttachedProperties(QObject *object);
    // The item's spot, made on first use (the same object QML's `FlightSpot` reaches).
    static FlightSpot *of(QQuickItem *item);

    QString path() const { return m_path; }
    void setPath(const QString &path);

signals:
    void pathChanged();

private:
    void note();
    void leave();

    QPointer<QQuickItem> m_item;
    QString m_path;
    QPointer<QQuickWindow> m_window; // where the path is noted now
};

} // namespace orvane::design

// Views that show the same thing in two places (a file's picture, the words of a request) glide from
// one place to the other when one goes away and the other comes: the newcomer starts where the old one
// was last seen and springs to its own place (position only, measured at the centre).
//
// QML: `Travel.file: path` (a file's travel identity, none for an empty path), `Travel.request: words`
// (the identity of a request sentence) or `Travel.identity: text` on any item. The item travels only in a
// `TravelSpace` handed down as `PageContext.travelSpace`, while it is visible in a window, and while its
// page lets things travel; otherwise it rests. Main thread only.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <qqmlintegration.h>

#include <functional>
#include <optional>

class QQuickItem;
class QVariantAnimation;

namespace orvane::design {

class Travel;

class TravelSpace : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    // Milliseconds on a steady clock; tests move their own.
    using Clock = std::function<qint64()>;

    explicit TravelSpace(QObject *parent = nullptr);
    ~TravelSpace() override;

    // How long a place that went away still hands its position to a newcomer, and how long a
    // newcomer still takes the position of a place that goes away after it came.
    static constexpr qint64 handOverMs = 600;

    void setClock(Clock clock);

    // A traveller shows its identity now (at its place).
    void arrive(Travel *traveller, const QString &identity);
    // A traveller stops showing its identity; `centre` is where it was last seen, in global coordinates.
    void depart(Travel *traveller, const QString &identity, QPointF centre);

private:
    struct Departed {
        QPointF centre;
        qint64 at = 0;
    };
    struct Arrived {
        QPointer<Travel> traveller;
        qint64 at = 0;
    };

    qint64 now() const;
    void forgetOld(qint64 now);

    Clock m_clock;
    QHash<QString, Departed> m_departed;
    QHash<QString, QList<Arrived>> m_arrived;
};

class Travel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Travel is set as an attached property.")
    QML_ATTACHED(orvane::design::Travel)
    // The identity the item travels under; empty means it never travels.
    Q_PROPERTY(QString identity READ identity WRITE setIdentity NOTIFY identityChanged)
    // Shorthands that set the identity: a file's path ("file:" and the path; none when empty) and a
    // request sentence ("words:" and its first line, trimmed).
    Q_PROPERTY(QString file READ file WRITE setFile NOTIFY identityChanged)
    Q_PROPERTY(QString request READ request WRITE setRequest NOTIFY identityChanged)
    // The identity under which the item takes part right now: empty while it rests.
    Q_PROPERTY(QString travelling READ travelling NOTIFY travellingChanged)
    // How far the item is drawn away from its place while it glides in; (0, 0) at rest.
    Q_PROPERTY(QPointF offset READ offset NOTIFY offsetChanged)

public:
    explicit Travel(QObject *target);
    ~Travel() override;

    static Travel *qmlAttachedProperties(QObject *object);

    QString identity() const { return m_identity; }
    void setIdentity(const QString &identity);
    QString file() const { return m_file; }
    void setFile(const QString &path);
    QString request() const { return m_request; }
    void setRequest(const QString &words);

    QString travelling() const { return m_travelling; }
    QPointF offset() const { return m_offset; }

    // Starts the glide in from `centre` (global coordinates) to the item's own place.
    void glideFrom(QPointF centre);

signals:
    void identityChanged();
    void travellingChanged();
    void offsetChanged();

private:
    void changeIdentity(const QString &identity, const QString &file, const QString &request);
    void relink();
    void update();
    void remember();
    std::optional<QPointF> seenCentre() const;
    void setOffset(QPointF offset);

    QPointer<QQuickItem> m_item;
    QString m_identity;
    QString m_file;
    QString m_request;
    QString m_travelling;
    QPointer<TravelSpace> m_space;
    QPointF m_lastCentre;
    QPointF m_offset;
    QPointer<QObject> m_translate;
    QPointer<QVariantAnimation> m_glide;
    QList<QMetaObject::Connection> m_watch;
};

} // namespace orvane::design

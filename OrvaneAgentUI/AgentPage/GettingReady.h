// How long the system has been preparing the agent's language model, as the unavailable panel says it;
// the start is kept in `GettingReadyStore` (OrvaneSpec/Agent/GettingReadyStore.h).
#pragma once

#include "OrvaneSpec/Agent/GettingReadyStore.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <QtQmlIntegration>

#include <functional>

namespace orvane::agentui {

// The download line of the unavailable panel, "Downloading for 5 minutes", redrawn every minute.
class GettingReadyLine : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    using Now = std::function<QDateTime()>;

    explicit GettingReadyLine(QObject *parent = nullptr);

    void setNow(Now now) { m_now = std::move(now); }
    bool active() const { return m_timer.isActive(); }
    void setActive(bool active);
    QString text() const { return m_text; }
    Q_INVOKABLE void refresh();

signals:
    void activeChanged();
    void textChanged();

private:
    Now m_now;
    QTimer m_timer;
    QString m_text;
};

} // namespace orvane::agentui

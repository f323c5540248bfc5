// What the agent page's unavailable panel and bar say and offer for a reason the agent cannot run: the
// reason as a title, the explanation, the settings button (its title, the address it hands over, whether
// it is the prominent one) and whether the download progress shows. QML sets `availability` to the
// reason's case name; an unknown name reads as "unavailable".
#pragma once

#include "OrvaneSpec/Agent/AgentAvailability.h"

#include <QObject>
#include <QtQmlIntegration>

namespace orvane::agentui {

class UnavailableFacts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString availability READ availabilityName WRITE setAvailabilityName NOTIFY changed)
    Q_PROPERTY(QString sentence READ sentence NOTIFY changed)
    Q_PROPERTY(QString explanation READ explanation NOTIFY changed)
    // The panel's settings button; empty when the panel offers none.
    Q_PROPERTY(QString buttonTitle READ buttonTitle NOTIFY changed)
    Q_PROPERTY(QString buttonAddress READ buttonAddress NOTIFY changed)
    Q_PROPERTY(bool buttonProminent READ buttonProminent NOTIFY changed)
    // The bar's button (the progress shows instead while getting ready); empty when none.
    Q_PROPERTY(QString barButtonTitle READ barButtonTitle NOTIFY changed)
    Q_PROPERTY(bool showsProgress READ showsProgress NOTIFY changed)
    // Views are drawn into a picture: the moving progress gives way to a still bar.
    Q_PROPERTY(bool stillPicture READ stillPicture CONSTANT)

public:
    explicit UnavailableFacts(QObject *parent = nullptr);

    AgentAvailability availability() const { return m_availability; }
    void setAvailability(AgentAvailability availability);
    QString availabilityName() const { return toString(m_availability); }
    void setAvailabilityName(const QString &name);

    QString sentence() const { return availability::sentence(m_availability); }
    QString explanation() const { return availability::detail(m_availability); }
    QString buttonTitle() const;
    QString buttonAddress() const;
    bool buttonProminent() const;
    QString barButtonTitle() const;
    static bool stillPicture();
    bool showsProgress() const
    {
        return availability::action(m_availability) == availability::Action::progress;
    }

signals:
    void changed();

private:
    AgentAvailability m_availability = AgentAvailability::unavailable;
};

} // namespace orvane::agentui

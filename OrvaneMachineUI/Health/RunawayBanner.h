// The card about one runaway app at the top of the gauges: which app ran away and how, what it uses
// now, asking it to quit after the user confirms (a request to close its windows, so it can ask to
// save work first), and dismissing the card. It never quits anything by itself.
#pragma once

#include "OrvaneMachineUI/Health/RunawayAlert.h"
#include "OrvaneMachineUI/Health/VitalsModel.h"
#include "OrvaneSpec/Health/VitalsSnapshot.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvane::tools {
class MacWorkspace;
}

namespace orvane::machineui {

struct RunawayBannerWords {
    // What the app uses now, or where it went when the latest reading has no entry of it.
    static QString details(const std::optional<VitalsSnapshot::AppUsage> &now, bool stillRunning,
                           qint64 activeCores, const QLocale &locale = QLocale());
    static QString quitButton(const QString &app);
    static QString confirmTitle(const QString &app);
    static QString confirmMessage(const QString &app);
    // After the confirmed request: asked, or could not be asked.
    static QString said(const QString &app, bool asked);
};

// The banner's state over the vitals model's spotlight and the desktop's running apps.
class RunawaySpotlight : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page's host with the desktop workspace")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool live READ live WRITE setLive NOTIFY changed)
    Q_PROPERTY(QString app READ app NOTIFY changed)
    Q_PROPERTY(int pid READ pid NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString line READ line NOTIFY changed)
    Q_PROPERTY(bool canQuit READ canQuit NOTIFY changed)
    Q_PROPERTY(QString quitButton READ quitButton NOTIFY changed)
    Q_PROPERTY(QString confirmTitle READ confirmTitle NOTIFY changed)
    Q_PROPERTY(QString confirmMessage READ confirmMessage NOTIFY changed)

public:
    // Neither is owned; both outlive the banner.
    RunawaySpotlight(VitalsModel &vitals, tools::MacWorkspace &workspace, qint64 activeCores,
                     QObject *parent = nullptr);

    bool shown() const { return m_alert.has_value(); }
    bool live() const { return m_live; }
    void setLive(bool live);
    QString app() const { return m_alert ? m_alert->app : QString(); }
    int pid() const { return m_alert ? m_alert->pid : 0; }
    QString title() const { return m_alert ? m_alert->title() : QString(); }
    QString line() const;
    bool canQuit() const { return m_running && !m_said; }
    QString quitButton() const { return RunawayBannerWords::quitButton(app()); }
    QString confirmTitle() const { return RunawayBannerWords::confirmTitle(app()); }
    QString confirmMessage() const { return RunawayBannerWords::confirmMessage(app()); }

    // The confirmed request.
    Q_INVOKABLE void quit();
    // Dismisses the alert (the vitals model's ranking stays).
    Q_INVOKABLE void done();

signals:
    void changed();

private:
    void takeAlert();
    void takeReading();
    QCoro::Task<> lookUp(quint64 generation);
    QCoro::Task<> ask(quint64 generation, RunawayAlert alert);

    VitalsModel &m_vitals;
    tools::MacWorkspace &m_workspace;
    qint64 m_activeCores = 1;
    bool m_live = true;
    std::optional<RunawayAlert> m_alert;
    std::optional<VitalsSnapshot::AppUsage> m_now;
    bool m_running = false;
    std::optional<QString> m_said;
    quint64 m_generation = 0; // a new alert drops the answers about the old one
};

} // namespace orvane::machineui

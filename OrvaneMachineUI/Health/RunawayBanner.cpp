/*
 * Keeps the state and the words of the card about one runaway app. A new spotlight in the model
 * resets the card, fills in current usage from the latest snapshot and starts a lookup of whether
 * the app still runs. Both the lookup and the quit request are coroutines that may finish after
 * the card has moved on, so each carries the generation it began with and drops its answer when
 * that no longer matches.
 */
#include "OrvaneMachineUI/Health/RunawayBanner.h"

#include "OrvaneMachineUI/Health/RunawayWatch.h"
#include "OrvaneMachineUI/Health/VitalsWords.h"
#include "OrvaneSpec/Health/ProcessAbout.h"
#include "OrvaneTools/Workspace/MacWorkspace.h"

#include <QPointer>

namespace orvane::machineui {

// A missing entry does not mean the app has quit, since it may just have left the list; the
// separate running flag decides between the two sentences.
QString RunawayBannerWords::details(const std::optional<VitalsSnapshot::AppUsage> &now, bool stillRunning,
                                    qint64 activeCores, const QLocale &locale)
{
    if (!now)
        return stillRunning ? QStringLiteral("It is no longer among the apps using the most.")
                            : QStringLiteral("It has quit since.");
    return QStringLiteral("Now: ") + formatProcessorPercent(now->cpuPercent, activeCores)
        + QStringLiteral(" of the computer and ") + VitalsWords::memorySize(now->memoryBytes, locale)
        + QStringLiteral(" of memory, with its helpers.");
}

QString RunawayBannerWords::quitButton(const QString &app)
{
    return QStringLiteral("Quit ") + app + QStringLiteral("…");
}

QString RunawayBannerWords::confirmTitle(const QString &app)
{
    return QStringLiteral("Quit ") + app + QStringLiteral("?");
}

QString RunawayBannerWords::confirmMessage(const QString &app)
{
    return app + QStringLiteral(" may ask you to save your work first. Nothing else is changed.");
}

QString RunawayBannerWords::said(const QString &app, bool asked)
{
    if (asked)
        return QStringLiteral("Orvane asked ") + app
            + QStringLiteral(" to quit. It may ask you to save your work first.");
    return app + QStringLiteral(" could not be asked to quit. Quit it from its own menu.");
}

RunawaySpotlight::RunawaySpotlight(VitalsModel &vitals, tools::MacWorkspace &workspace, qint64 activeCores,
                                   QObject *parent)
    : QObject(parent)
    , m_vitals(vitals)
    , m_workspace(workspace)
    , m_activeCores(activeCores)
{
    connect(&m_vitals, &VitalsModel::spotlightChanged, this, &RunawaySpotlight::takeAlert);
    connect(&m_vitals, &VitalsModel::receivedChanged, this, &RunawaySpotlight::takeReading);
    // Picks up an alert that was already in the spotlight before the signals were connected.
    takeAlert();
}

void RunawaySpotlight::setLive(bool live)
{
    if (live == m_live)
        return;
    m_live = live;
    takeReading();
    emit changed();
}

// The outcome of a quit request takes precedence over usage and stays until the alert changes.
QString RunawaySpotlight::line() const
{
    if (m_said)
        return *m_said;
    return RunawayBannerWords::details(m_now, m_running, m_activeCores);
}

void RunawaySpotlight::takeAlert()
{
    if (m_vitals.spotlight() == m_alert)
        return;
    m_alert = m_vitals.spotlight();
    m_said.reset();
    m_running = false;
    // Cleared before takeReading, so the old app's usage is not mistaken for the new app
    // vanishing, which would start a second lookup.
    m_now.reset();
    const quint64 generation = ++m_generation;
    takeReading();
    emit changed();
    // The task starts running at once and goes on after this local handle is destroyed.
    if (m_alert) [[maybe_unused]]
        QCoro::Task<> looking = lookUp(generation);
}

void RunawaySpotlight::takeReading()
{
    if (!m_alert)
        return;
    std::optional<VitalsSnapshot::AppUsage> now;
    const std::optional<VitalsSnapshot> latest = m_vitals.shown(m_live).latest;
    if (latest && latest->apps) {
        for (const VitalsSnapshot::AppUsage &app : *latest->apps) {
            // Matched by name, not process id, so an app that was started again is still followed.
            if (app.name == m_alert->app) {
                now = app;
                break;
            }
        }
    }
    if (now == m_now)
        return;
    // Only the change from listed to unlisted asks the workspace again; later readings without the
    // app do not repeat the lookup.
    const bool went = m_now && !now;
    m_now = now;
    emit changed();
    if (went) // whether it still runs decides the line now
        [[maybe_unused]]
        QCoro::Task<> looking = lookUp(m_generation);
}

QCoro::Task<> RunawaySpotlight::lookUp(quint64 generation)
{
    QPointer<RunawaySpotlight> self(this);
    // Copied because the member may be replaced or emptied while the lookup is suspended.
    const RunawayAlert alert = *m_alert;
    const std::optional<tools::MacApp> found = co_await AppQuitter::find(m_workspace, alert.pid, alert.app);
    const bool running = found.has_value();
    // The pointer is tested first: the generation is a member and must not be read once the object
    // is gone.
    if (!self || generation != m_generation || running == m_running)
        co_return;
    m_running = running;
    emit changed();
}

void RunawaySpotlight::quit()
{
    // Only while the button shows: the app runs and was not asked yet.
    if (!m_alert || !canQuit())
        return;
    [[maybe_unused]] QCoro::Task<> asking = ask(m_generation, *m_alert);
}

// The alert is taken by value, so its name and id stay readable after the card has changed.
QCoro::Task<> RunawaySpotlight::ask(quint64 generation, RunawayAlert alert)
{
    QPointer<RunawaySpotlight> self(this);
    const bool asked = co_await AppQuitter::quit(m_workspace, alert.pid, alert.app);
    if (!self || generation != m_generation)
        co_return;
    // Set whether or not the request succeeded, which also makes canQuit false and ends further
    // requests for this alert.
    m_said = RunawayBannerWords::said(alert.app, asked);
    emit changed();
}

// Clears only the model; the card's own copy changes in takeAlert, when the model signals its
// spotlight.
void RunawaySpotlight::done()
{
    m_vitals.clearSpotlight();
}

} // namespace orvane::machineui

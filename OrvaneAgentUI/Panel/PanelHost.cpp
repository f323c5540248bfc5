#include "OrvaneAgentUI/Panel/PanelHost.h"

#include "OrvaneAgentUI/Panel/FocusedSelection.h"
#include "OrvaneAgentUI/Panel/PanelRows.h"
#include "OrvaneAgentUI/Panel/SummonPanel.h"
#include "Platform/WindowManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace orvane::agentui {

struct PanelHost::Apps {
    AppSource source;
    std::function<std::optional<qint32>()> activePid;
    std::optional<QString> ownBundleID;
    QList<tools::MacApp> running;
    QElapsedTimer read; // invalid until the first answer
    bool reading = false;
};

namespace {

QCoro::Task<> panelHostKeep(std::weak_ptr<PanelHost::Apps> weak, QCoro::Task<QList<tools::MacApp>> reading)
{
    QList<tools::MacApp> running = co_await std::move(reading);
    if (const auto held = weak.lock()) {
        held->running = std::move(running);
        held->read.start();
        held->reading = false;
    }
}

// Starts a new reading of the running apps when the last one is older than a second; the answer is
// kept for the next question, so a question is answered at once from what is known.
void panelHostRefresh(const std::shared_ptr<PanelHost::Apps> &apps)
{
    if (apps->reading || !apps->source
        || (apps->read.isValid() && apps->read.elapsed() < PanelHost::appsKeptFor.count()))
        return;
    apps->reading = true;
    [[maybe_unused]] QCoro::Task<> keeping = panelHostKeep(apps, apps->source());
}

std::optional<SummonState::FrontApp> panelHostFrontApp(const PanelHost::Apps &apps)
{
    const std::optional<qint32> pid = apps.activePid ? apps.activePid() : std::nullopt;
    if (!pid)
        return std::nullopt;
    // This application in front is no other app to speak of: it is known by its own process, whatever
    // the workspace lists, and another copy of it by its identifier (as for the mentions).
    if (*pid == qint32(QCoreApplication::applicationPid()))
        return std::nullopt;
    for (const tools::MacApp &app : apps.running) {
        if (app.processIdentifier != pid)
            continue;
        if (app.bundleIdentifier == apps.ownBundleID || app.name.isEmpty())
            return std::nullopt;
        return SummonState::FrontApp { app.name,
                                       app.location.isLocalFile() ? std::optional(app.location.toLocalFile())
                                                                  : std::nullopt,
                                       app.bundleIdentifier };
    }
    return std::nullopt;
}

} // namespace

PanelHost::PanelHost(std::shared_ptr<platform::AccessibilityReading> reader)
    : m_reader(std::move(reader))
{
}

PanelHost::~PanelHost()
{
    if (m_reader)
        m_reader->followFocus(false);
}

std::unique_ptr<PanelHost> PanelHost::onDesktop(std::shared_ptr<platform::WindowManagerLink> windows,
                                                platform::AccessibilitySupport &support)
{
    auto allowed = std::make_shared<bool>(false);
    auto reader = std::make_shared<platform::AtspiReading>([allowed] { return *allowed; }, support,
                                                           [windows]() -> std::optional<qint32> {
                                                               return windows && windows->isAvailable()
                                                                   ? windows->activePid()
                                                                   : std::nullopt;
                                                           });
    auto host = std::make_unique<PanelHost>(std::move(reader));
    host->m_allowed = std::move(allowed);
    return host;
}

void PanelHost::setSelectionAllowed(bool allowed)
{
    *m_allowed = allowed;
    if (m_reader)
        m_reader->followFocus(allowed);
}

std::optional<AttachedText> PanelHost::selection() const
{
    return m_reader ? FocusedSelection::read(*m_reader) : std::nullopt;
}

void PanelHost::watchApps(AppSource source, std::function<std::optional<qint32>()> activePid,
                          std::optional<QString> ownBundleID)
{
    m_apps = std::make_shared<Apps>();
    m_apps->source = std::move(source);
    m_apps->activePid = std::move(activePid);
    m_apps->ownBundleID = std::move(ownBundleID);
    panelHostRefresh(m_apps);
}

void PanelHost::wire(SummonPanel &panel) const
{
    if (m_apps) {
        panel.frontApp = [weak = std::weak_ptr(m_apps)]() -> std::optional<SummonState::FrontApp> {
            const auto apps = weak.lock();
            if (!apps)
                return std::nullopt;
            panelHostRefresh(apps);
            return panelHostFrontApp(*apps);
        };
        panel.runningApps = [weak = std::weak_ptr(m_apps)] {
            const auto apps = weak.lock();
            if (!apps)
                return QList<RunningApp>();
            panelHostRefresh(apps);
            return regularApps(apps->running, apps->ownBundleID);
        };
    }
    panel.selection = [reader = std::weak_ptr(m_reader)]() -> std::optional<AttachedText> {
        const auto held = reader.lock();
        return held ? FocusedSelection::read(*held) : std::nullopt;
    };
}

} // namespace orvane::agentui

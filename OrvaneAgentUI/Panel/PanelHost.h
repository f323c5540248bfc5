// What the desktop gives the summon panel through its host: the text selected in the application in
// front, read as the panel is summoned. The application in front is the process of the active window as
// the window manager says (none without X11); this application itself is never read over the
// accessibility bus. Reading is allowed while the selected-text setting is on and unlocked, and only then
// does the reader follow which object takes the focus; it stops when the setting goes off and when the
// host goes. The one place a host hands these hooks to a panel controller. Main thread only.
#pragma once

#include "OrvaneSpec/Agent/Receipt.h"
#include "OrvaneTools/Workspace/MacApp.h"
#include "Platform/AccessibleReading.h"

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvane::platform {
class AccessibilitySupport;
class WindowManagerLink;
} // namespace orvane::platform

namespace orvane::agentui {

class SummonPanel;

class PanelHost {
public:
    // Over a reader whose trust (`isTrusted`) says whether it may read the other applications now.
    explicit PanelHost(std::shared_ptr<platform::AccessibilityReading> reader);
    ~PanelHost();
    PanelHost(const PanelHost &) = delete;
    PanelHost &operator=(const PanelHost &) = delete;

    // The host of this desktop: AT-SPI through `support` (which outlives the host), the front process
    // from `windows`.
    static std::unique_ptr<PanelHost> onDesktop(std::shared_ptr<platform::WindowManagerLink> windows,
                                                platform::AccessibilitySupport &support);

    // The selected-text setting, on and unlocked.
    void setSelectionAllowed(bool allowed);

    // The front application's selection now; none when none may or can be read.
    std::optional<AttachedText> selection() const;
    // Where the running apps come from (the workspace's ordinary apps), the process of the active
    // window (none when it cannot be told), and this application's own identifier. The apps are read
    // again at most once a second, when asked: the panel asks on every keystroke.
    using AppSource = std::function<QCoro::Task<QList<tools::MacApp>>()>;
    static constexpr std::chrono::milliseconds appsKeptFor { 1000 };
    void watchApps(AppSource source, std::function<std::optional<qint32>()> activePid,
                   std::optional<QString> ownBundleID);

    // Gives the panel its selection reader, the application in front and the running apps for
    // mentions; each gives nothing once the host has gone.
    void wire(SummonPanel &panel) const;

    struct Apps;

private:
    std::shared_ptr<bool> m_allowed = std::make_shared<bool>(false);
    std::shared_ptr<platform::AccessibilityReading> m_reader;
    std::shared_ptr<Apps> m_apps;
};

} // namespace orvane::agentui

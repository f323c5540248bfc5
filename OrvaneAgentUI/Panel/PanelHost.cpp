#include "OrvaneAgentUI/Panel/PanelHost.h"

#include "OrvaneAgentUI/Panel/FocusedSelection.h"
#include "OrvaneAgentUI/Panel/SummonPanel.h"
#include "Platform/WindowManager.h"

namespace orvane::agentui {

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

void PanelHost::wire(SummonPanel &panel) const
{
    panel.selection = [reader = std::weak_ptr(m_reader)]() -> std::optional<AttachedText> {
        const auto held = reader.lock();
        return held ? FocusedSelection::read(*held) : std::nullopt;
    };
}

} // namespace orvane::agentui

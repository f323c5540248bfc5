// open_settings_pane: when the agent cannot change a setting itself it sends the user to the settings
// page where it can be changed. The page is named in words ("Wi-Fi", "privacy", "full disk access") and
// found in a fixed table of panes, each with its settings-link identifier; the workspace turns the link
// into the desktop's own settings page, or refuses a pane this desktop has no page for.
#pragma once

#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Tools/Tool.h"

#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

namespace orvane::tools {

class MacWorkspace;

struct SettingsPane {
    QString title; // as the settings show it; also what the not-found sentence lists
    QString identifier; // the pane's identifier in settings links
    std::optional<QString> anchor; // a place inside the pane, after "?"
    QStringList aliases; // other names, lower case

    // The 42 panes, in matching order.
    static const QList<SettingsPane> &all();
    // The pane a typed name means: "&" read as "and", " settings", " pane" and " preferences" cut once
    // each in that order, then letters and digits compared with each title and alias; first pane wins.
    static std::optional<SettingsPane> match(const QString &name);
    // "x-apple.systempreferences:" + identifier (+ "?" + anchor); none when that is no valid link.
    static std::optional<QUrl> link(const SettingsPane &pane);

    bool operator==(const SettingsPane &) const = default;
};

inline size_t qHash(const SettingsPane &pane, size_t seed = 0)
{
    return hashFields(seed, pane.title, pane.identifier, pane.anchor, pane.aliases);
}

class OpenSettingsPaneTool final : public Tool {
public:
    explicit OpenSettingsPaneTool(std::shared_ptr<MacWorkspace> workspace);

    ToolSpec spec() const override { return m_spec; }
    QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext context) override;
    QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) override;

    struct Resolved {
        SettingsPane pane;
        QUrl link;
    };
    // Checks the call, finds the pane and its link, and checks that this desktop has the pane and
    // something that opens settings links.
    QCoro::Task<Expected<Resolved, ToolFailure>> resolve(ToolCall call);

private:
    ToolSpec m_spec;
    std::shared_ptr<MacWorkspace> m_workspace;
};

} // namespace orvane::tools

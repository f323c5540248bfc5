// The tools an agent run may use, made afresh with the services of the machine they need, in the order
// they are offered; the map from each tool's name to its domain; and the scope the file tools work in
// for a home folder. Tools whose service is not given are left out. Keeps nothing.
#pragma once

#include "OrvaneSpec/Tools/Scope.h"
#include "OrvaneSpec/Tools/Tool.h"
#include "OrvaneTools/MacTools/BalanceLoadTool.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {
class MacControl;
class ProcessControl;
} // namespace orvane

namespace orvane::platform {
struct UserFolderPlaces;
}

namespace orvane::tools {

class MacWorkspace;

namespace ToolCatalog {

// The file tools, the app tools, mac_status and open_settings_pane; then, with a Mac-control service,
// its six tools; then, with a process-control service, balance_load (with `timing`) and quit_idle_apps;
// then always the five web tools: get_weather, find_places (6 places), look_up (3 entries), web_search
// (6 results) and read_page (100,000 characters). 23, 25, 29 or 31 tools.
QList<std::shared_ptr<Tool>> tools(std::shared_ptr<MacWorkspace> workspace, std::function<QDateTime()> now,
                                   std::shared_ptr<MacControl> mac, std::shared_ptr<ProcessControl> processes,
                                   LoadTiming timing);

// Each tool's name to its domain; the first of two tools of one name wins.
QHash<QString, QString> domains(const QList<std::shared_ptr<Tool>> &tools);

// The scope for a home folder: the roots "Desktop", "Documents" and "Downloads" in it, not tested for
// existence; the protected places are the roots, then the home folder's own folders in listing order
// (hidden ones too), then its "Applications", "Library", "Movies", "Music", "Pictures" and "Public",
// each place once.
Scope scope(const QString &home, const QString &holding, std::optional<Scope::Trash> trash = std::nullopt);
// The same for the real home folder, whose standard folders the desktop names: the roots are its
// desktop, documents and download folders, and its videos, music, pictures and public folders stand in
// the place of the named ones (with "Applications" and "Library").
Scope scope(const QString &home, const platform::UserFolderPlaces &places, const QString &holding,
            std::optional<Scope::Trash> trash = std::nullopt);

} // namespace ToolCatalog

} // namespace orvane::tools

// Which installed app's icon stands beside a checkup finding: the system monitor for processor and
// memory findings, the disk usage analyser for storage, the crashing app itself (or the log viewer),
// a terminal for unsigned startup items, the software centre for updates, the backup tool for backups,
// and the desktop's settings app for everything else. Only installed apps are chosen; a fixed settings
// app is the last resort. The answer is a desktop id, which the icon provider draws.
#pragma once

#include <QString>

namespace orvane {
struct CheckupFinding;
}
namespace orvane::platform {
class DesktopAppIndex;
}

namespace orvane::agentui {

// The desktop id of the first installed candidate for the finding, else "org.gnome.Settings".
// Nothing of the finding's text is used to build a name: a crashing app is looked up among the
// installed apps by its shown name or its program's file name.
QString findingIconPath(const CheckupFinding &finding, const platform::DesktopAppIndex &apps);

} // namespace orvane::agentui

// Which installed app's icon stands beside a checkup finding: the system monitor for processor and
// memory findings, the disk usage analyser for storage, the crashing app itself (or the log viewer),
// a terminal for unsigned startup items, the software centre for updates, the backup tool for backups,
// and the desktop's settings app for everything else. Only installed apps are chosen: where not even a
// settings app is installed there is none, and the finding shows its area's symbol instead of an icon
// of an app that is not there. The answer is a desktop id, which the icon provider draws.
#pragma once

#include <QString>

#include <optional>

namespace orvane {
struct CheckupFinding;
}
namespace orvane::platform {
class DesktopAppIndex;
}

namespace orvane::machineui {

// The desktop id of the first installed candidate for the finding, else of the installed settings app;
// none when neither is installed.
// Nothing of the finding's text is used to build a name: a crashing app is looked up among the
// installed apps by its shown name or its program's file name.
std::optional<QString> findingIconPath(const CheckupFinding &finding, const platform::DesktopAppIndex &apps);

} // namespace orvane::machineui

// How the app tools turn a name the agent wrote into one app: the name in any letter case, with the
// app's ending, as a whole path, a few words of a longer name, an identifier or, on Linux, the last part
// of a desktop id ("evince" for org.gnome.Evince). Where an app lies decides which of several entries
// for one name the tools act on, and whether it came with the system. Pure functions; any thread.
#pragma once

#include "OrvaneCore/Expected.h"
#include "OrvaneSpec/Tools/ToolFailure.h"
#include "OrvaneTools/Workspace/MacApp.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::tools {

// Where an app lies, best first: the machine's shared app folders ("/Applications/", the locally
// installed, the system-wide Flatpak and Snap entries), the system's own ("/System/", the
// distribution's packages), anywhere else (the user's own folders: ~/.local/share/applications, the
// user's Flatpak entries, AppImages in ~/Applications). Only the system's own came with the system;
// the user installed the rest.
enum class AppPlace { shared = 1, system = 2, user = 3 };

// A desktop entry's place is that of its data folder, the one holding its "applications" folder, which
// is known by how its path ends ("…/usr/share", "…/var/lib/flatpak/exports/share"), also in a tree
// rooted elsewhere.
AppPlace appPlace(const QUrl &location);

// Ascending text order: by the Unicode scalars of the canonically composed names, letter case included.
void sortInTextOrder(QStringList &names);

// The app the tools act on when several entries stand for one name: a running one first, then by
// place; the earliest of equals. None for an empty list.
std::optional<MacApp> preferredApp(const QList<MacApp> &apps);

// Exactly one app of `apps` for `name`, or invalid (nothing named; several apps fit the words) or
// notFound, whose sentence closes with "Did you mean …?" or `hint` when nothing resembles the name.
Expected<MacApp, ToolFailure> resolveAppName(const QString &name, const QList<MacApp> &apps,
                                             const QString &hint);

} // namespace orvane::tools

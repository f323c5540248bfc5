// The words of the Settings page: the line of the update check's state and the choices of the global
// shortcut that opens the menu bar panel.
#pragma once

#include <QList>
#include <QLocale>
#include <QString>

namespace orvane {
struct UpdateStatus;
}
namespace orvane::machineui {
struct HotKeyChord;
}

namespace orvane::quon {

// "Up to date · checked 14:05", "Downloading 2.1…", …; the time of a check in the locale's short time
// format, in the system's zone.
QString updateLine(const UpdateStatus &status, const QLocale &locale);

// The shortcuts the Settings page offers, in its order: Control-Option-Space, Option-Space and
// Shift-Command-Space; "Off" follows them and stands for none.
const QList<machineui::HotKeyChord> &panelShortcutChords();
// The stored words of the choice of no shortcut.
inline const QString panelShortcutOff = QStringLiteral("Off");

} // namespace orvane::quon

/*
 * Turns an update status into one line of text and supplies the fixed list of panel shortcuts. The
 * status is tested against one alternative after another, and the first match returns its
 * sentence, so control falls to the last line only when none matched. Neither function changes
 * anything outside itself.
 */
#include "Orvane_Quon/Settings/SettingsWords.h"

#include "OrvaneMachineUI/HotKey/HotKey.h"
#include "OrvaneSpec/Library/Formats.h"
#include "OrvaneSpec/Update/UpdateSource.h"

namespace orvane::quon {

QString updateLine(const UpdateStatus &status, const QLocale &locale)
{
    if (const auto *upToDate = status.as<UpdateStatus::UpToDate>()) {
        // The stored moment is converted to local time before its time of day is taken; the date
        // is dropped, so a check from yesterday at 14:05 reads the same as one from today.
        return QStringLiteral("Up to date · checked ")
            + shortTime(upToDate->checked.toLocalTime().time(), locale);
    }
    if (const auto *downloading = status.as<UpdateStatus::Downloading>())
        return QStringLiteral("Downloading ") + downloading->version + QStringLiteral("…");
    if (const auto *ready = status.as<UpdateStatus::Ready>())
        return QStringLiteral("Version ") + ready->version
            + QStringLiteral(" is ready: it installs when you quit.");
    if (const auto *failed = status.as<UpdateStatus::Failed>())
        return failed->sentence;
    if (status.is<UpdateStatus::NotSetUp>())
        return QStringLiteral("Updates are not set up in this copy.");
    if (status.is<UpdateStatus::Offline>())
        return QStringLiteral("Orvane Quon is offline.");
    if (status.is<UpdateStatus::Checking>())
        return QStringLiteral("Looking for a new version…");
    // Reached by a status that is none of the seven alternatives above.
    return QStringLiteral("Orvane Quon looks for a new version once a day.");
}

const QList<machineui::HotKeyChord> &panelShortcutChords()
{
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid.
    static const QList<machineui::HotKeyChord> chords { machineui::HotKeyChord::controlOptionSpace(),
                                                        machineui::HotKeyChord::optionSpace(),
                                                        machineui::HotKeyChord::shiftCommandSpace() };
    return chords;
}

} // namespace orvane::quon

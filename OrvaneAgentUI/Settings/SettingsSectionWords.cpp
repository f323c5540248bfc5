/*
 * Maps the state of permissions, the routines helper, the update check and the shortcuts to the
 * text or symbol name a settings row shows. Nothing is kept between calls: the caller passes in
 * the current state and gets a fresh string back. Where several conditions can hold at once, the
 * order of the tests decides which one the row reports. What matches no test falls to the last
 * return of its function, so a row is not left without an answer.
 */
#include "OrvaneAgentUI/Settings/SettingsSectionWords.h"

#include "OrvaneAgentUI/Settings/AgentSettingsWords.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneSpec/Update/UpdateSource.h"

#include <QTimeZone>

namespace orvane::agentui {

using platform::Permission;
using platform::PermissionStatus;

QString PermissionWords::title(Permission permission)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a newly added permission. The last case breaks to the return below, which also covers a
    // value outside the enumeration.
    switch (permission) {
    case Permission::filesAndFolders:
        return QStringLiteral("Files and Folders");
    case Permission::fullDiskAccess:
        return QStringLiteral("Full Disk Access");
    case Permission::accessibility:
        break;
    }
    return QStringLiteral("Accessibility");
}

QString PermissionWords::symbol(Permission permission)
{
    switch (permission) {
    case Permission::filesAndFolders:
        return QStringLiteral("folder");
    case Permission::fullDiskAccess:
        return QStringLiteral("internaldrive");
    case Permission::accessibility:
        break;
    }
    return QStringLiteral("accessibility");
}

QString PermissionWords::explanation(Permission permission)
{
    switch (permission) {
    case Permission::filesAndFolders:
        return QStringLiteral(
            "Lets Orvane work in your Desktop, Documents and Downloads. Linux asks nothing: "
            "your own permissions apply.");
    case Permission::fullDiskAccess:
        return QStringLiteral(
            "Linux has no such switch: Orvane measures all of this computer's storage you may "
            "read.");
    case Permission::accessibility:
        break;
    }
    return QStringLiteral("Lets Orvane read the text you've selected in another app, when you turn that on "
                          "below. Not needed to open or quit apps.");
}

QString PermissionWords::words(PermissionStatus status)
{
    // An unknown status, or a value outside the enumeration, ends as "Not known", so the row
    // claims neither access nor refusal without a reading.
    switch (status) {
    case PermissionStatus::allowed:
        return QStringLiteral("Allowed");
    case PermissionStatus::notAllowed:
        return QStringLiteral("Not allowed");
    case PermissionStatus::askedWhenNeeded:
        return QStringLiteral("Asked when needed");
    case PermissionStatus::unknown:
        break;
    }
    return QStringLiteral("Not known");
}

QString RoutineSettingsWords::title()
{
    return QStringLiteral("Run routines when Orvane is closed");
}

QString RoutineSettingsWords::sandbox()
{
    return QStringLiteral("This is a sandbox, so Orvane adds nothing to what starts when you log in.");
}

QString RoutineSettingsWords::note(const RoutinesHelper &helper, const std::optional<QString> &lock,
                                   bool showsLock)
{
    // Both conditions are needed: with showsLock true but no lock present, the sentence still
    // comes from the helper's state.
    if (showsLock && lock)
        return *lock;
    switch (helper.state) {
    case RoutinesHelper::State::off:
        return QStringLiteral(
            "Off: routines run while Orvane is open, and catch up once when it opens. On, a "
            "small helper of Orvane's runs them when it is closed; it starts when you log "
            "in.");
    case RoutinesHelper::State::on:
        return QStringLiteral(
            "On: Orvane's helper runs your routines when Orvane is closed. It starts when you log in.");
    case RoutinesHelper::State::needsApproval:
        return QStringLiteral(
            "The system needs you to allow Orvane's helper: open Login Items and turn it on there.");
    case RoutinesHelper::State::failed:
        break;
    }
    // The reason is read in the failed state only and is added as it stands, so it has to bring
    // its own closing punctuation.
    return QStringLiteral("Orvane's helper could not be turned on: ") + helper.reason;
}

QString UpdateWords::line(const UpdateStatus &status, const QString &version, bool canInstall,
                          const QLocale &locale)
{
    // The trailing space lets a version follow directly: "1.2" gives "Orvane 1.2".
    const QString orvane = QStringLiteral("Orvane ");
    // The result tests false when the status holds another state, so the states are tried in turn,
    // and those with data give it through the pointer.
    if (const auto *upToDate = status.as<UpdateStatus::UpToDate>()) {
        QString when = design::OrvaneFormat::day(upToDate->checked, locale, QTimeZone::systemTimeZone());
        // The day lands in the middle of a sentence, so a text starting "Today" would become
        // "today". The check for empty comes first because an empty string has no character to
        // index.
        if (!when.isEmpty())
            when[0] = when[0].toLower();
        return orvane + version + QStringLiteral(" is up to date. Checked ") + when + QLatin1Char('.');
    }
    if (const auto *downloading = status.as<UpdateStatus::Downloading>())
        return QStringLiteral("Downloading Orvane ") + downloading->version + QStringLiteral("…");
    // This names the version that is waiting, not the running one passed in. It is also the one
    // state in which canInstall changes the sentence.
    if (const auto *ready = status.as<UpdateStatus::Ready>()) {
        return canInstall
            ? orvane + ready->version
                + QStringLiteral(
                    " is ready. Restart to update now, or it installs by itself while Orvane is in "
                    "the background.")
            : orvane + ready->version
                + QStringLiteral(
                    " is ready, but Orvane can update itself only from your Applications folder. "
                    "Drag Orvane there, then open it again.");
    }
    // The stored sentence follows a finished one, so it must read as a sentence by itself.
    if (const auto *failed = status.as<UpdateStatus::Failed>())
        return QStringLiteral("The last look for a new version did not work. ") + failed->sentence;
    if (status.is<UpdateStatus::NotSetUp>())
        return orvane + version
            + QStringLiteral(". Updates are not set up yet: Orvane does not look for new versions, and sends "
                             "nothing.");
    if (status.is<UpdateStatus::Offline>())
        return QStringLiteral(
            "Orvane may not use the internet, so it does not look for new versions. Turn on "
            "Use the internet to have them.");
    if (status.is<UpdateStatus::Checking>())
        return QStringLiteral("Looking for a new version…");
    // An idle status ends here: with nothing to report about a check, "1.2" gives just "Orvane
    // 1.2."
    return orvane + version + QLatin1Char('.');
}

bool UpdateWords::canCheck(const UpdateStatus &status)
{
    // A failed check may be tried again. While checking, downloading or ready, and when offline or
    // not set up, the answer is false.
    return status.is<UpdateStatus::UpToDate>() || status.is<UpdateStatus::Failed>()
        || status.is<UpdateStatus::Idle>();
}

QString UpdateWords::symbol(const UpdateStatus &status)
{
    if (status.is<UpdateStatus::Downloading>())
        return QStringLiteral("arrow.down.circle");
    if (status.is<UpdateStatus::Ready>())
        return QStringLiteral("checkmark.circle");
    if (status.is<UpdateStatus::Failed>())
        return QStringLiteral("exclamationmark.circle");
    // The circling arrows serve the remaining states, among them checking, up to date and idle.
    return QStringLiteral("arrow.triangle.2.circlepath");
}

QString AskAnywhereWords::shortcutLine(const std::optional<QString> &shortcut,
                                       machineui::SummonShortcut choice, bool available)
{
    // Tested before the registered shortcut, so choosing off gives this sentence even if a
    // shortcut is still passed in.
    if (choice == machineui::SummonShortcut::off)
        return QStringLiteral("No shortcut. Choose one to ask Orvane and find files from any app.");
    if (shortcut)
        return QStringLiteral("Press ") + *shortcut
            + QStringLiteral(" in any app to ask Orvane or find a file.");
    // Where the desktop lets no app hold a shortcut, no other app has taken it.
    if (!available)
        return machineui::unavailableShortcutsSentence();
    // Reached only when a shortcut is chosen, none is registered and the desktop allows them. The
    // name comes from the choice, since the registered text is absent here.
    return machineui::summonShortcut::label(choice)
        + QStringLiteral(" is taken by another app. Choose another.");
}

QString AskAnywhereWords::fixedLine(const std::optional<QString> &shortcut, bool available)
{
    // A registered shortcut wins over the available flag, which matters only when there is none.
    if (shortcut)
        return QStringLiteral("Press ") + *shortcut + QStringLiteral(" in any app to ask Orvane.");
    if (!available)
        return machineui::unavailableShortcutsSentence();
    return QStringLiteral("No shortcut is set: ") + machineui::HotKeyChord::optionSpace().symbols
        + QStringLiteral(" and ") + machineui::HotKeyChord::controlOptionSpace().symbols
        + QStringLiteral(" are both taken by other apps.");
}

QString AskAnywhereWords::selectionLine(bool waiting, const std::optional<QString> &shortcut,
                                        bool presentation, const std::optional<QString> &lock)
{
    // In presentation the lock's text is passed over: with a lock set and waiting false, the row
    // shows the ordinary explanation.
    if (lock && !presentation)
        return *lock;
    return waiting ? SelectionWords::waiting() : SelectionWords::explanation(shortcut);
}

} // namespace orvane::agentui

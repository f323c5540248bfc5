#include "OrvaneAgentUI/Settings/AgentSettingsWords.h"

#include "OrvaneCore/Wording.h"
#include "OrvaneSpec/Agent/Connection.h"

namespace orvane::agentui {
namespace {

QString agentSettingsShortcutOr(const std::optional<QString> &shortcut)
{
    return shortcut ? *shortcut : QStringLiteral("the shortcut");
}

} // namespace

QString AgentSwitches::appControlSentence()
{
    return QStringLiteral("Lets Orvane control your apps and settings when you ask.");
}

QString SelectionWords::title()
{
    return QStringLiteral("Read the text you've selected when you open Orvane");
}

QString SelectionWords::waiting()
{
    return QStringLiteral("Orvane reads nothing while this computer's accessibility support is off.");
}

QString SelectionWords::sandbox()
{
    return QStringLiteral("This is a sandbox, so Orvane reads nothing from other apps.");
}

QString SelectionWords::confirmTitle()
{
    return QStringLiteral("Read the text you've selected?");
}

QString SelectionWords::confirmButton()
{
    return QStringLiteral("Continue");
}

QString SelectionWords::explanation(const std::optional<QString> &shortcut)
{
    return QStringLiteral("Press ") + agentSettingsShortcutOr(shortcut)
        + QStringLiteral(
               " with text selected in another app, and it comes with your request. Orvane only reads "
               "it, on this computer, and never reads a password field.");
}

QString SelectionWords::confirmation(const std::optional<QString> &shortcut)
{
    return QStringLiteral("When you press ") + agentSettingsShortcutOr(shortcut)
        + QStringLiteral(
               " in another app, Orvane reads the text selected there and adds it to your request. "
               "Orvane only reads it: the text stays on this computer, nothing is pasted back, and password "
               "fields are never read. Next, Orvane turns on this computer's accessibility support, through "
               "which "
               "apps share what you select.");
}

QString AgentSection::title()
{
    return QStringLiteral("What Orvane may do");
}

std::array<AgentSwitchRow, 3> AgentSection::rows(const AgentSwitches &switches, bool presentation)
{
    const auto lockedSentence = [presentation](const std::optional<QString> &lock, const QString &plain) {
        return lock && !presentation ? *lock : plain;
    };
    return {
        AgentSwitchRow { QStringLiteral("globe"), QStringLiteral("Use the internet"),
                         machineui::InternetWords::explanation(switches.webSearch && switches.webAsksFirst,
                                                               switches.webSources),
                         switches.webSearch, false },
        AgentSwitchRow { QStringLiteral("trash"), QStringLiteral("Free up space"),
                         lockedSentence(switches.cleaningLock,
                                        QStringLiteral("Deletes caches and build data for good. Orvane lists "
                                                       "everything it will delete and asks first.")),
                         switches.storageCleaning && !switches.cleaningLock,
                         switches.cleaningLock.has_value() },
        AgentSwitchRow { QStringLiteral("macwindow"), QStringLiteral("Open and quit apps"),
                         lockedSentence(switches.appControlLock, AgentSwitches::appControlSentence()),
                         switches.appControl && !switches.appControlLock,
                         switches.appControlLock.has_value() },
    };
}

AgentSwitches AgentSection::turned(AgentSwitches switches, Row row, bool isOn)
{
    switch (row) {
    case Row::internet:
        switches.webSearch = isOn;
        break;
    case Row::cleaning:
        switches.storageCleaning = isOn;
        break;
    case Row::appControl:
        switches.appControl = isOn;
        break;
    }
    return switches;
}

} // namespace orvane::agentui

#include "OrvaneAgentUI/Settings/AgentSettingsWords.h"

#include "OrvaneCore/Wording.h"
#include "OrvaneSpec/Agent/Connection.h"

namespace orvane::agentui {
namespace {

std::optional<QString> agentSettingsDestination(WebSource source)
{
    switch (source) {
    case WebSource::weather:
        return QStringLiteral("to the weather service");
    case WebSource::places:
        return QStringLiteral("to the map service for places");
    case WebSource::facts:
        return QStringLiteral("to Wikipedia for facts");
    case WebSource::openWeb:
        return QStringLiteral("through Orvane's relay to Brave Search for the rest of the web");
    case WebSource::area:
        break;
    }
    return std::nullopt;
}

std::optional<QString> agentSettingsService(WebSource source)
{
    switch (source) {
    case WebSource::weather:
        return QStringLiteral("the weather service");
    case WebSource::places:
        return QStringLiteral("the map service");
    case WebSource::facts:
        return QStringLiteral("Wikipedia");
    case WebSource::openWeb:
        return QStringLiteral("Orvane's relay, which asks Brave Search for the open web");
    case WebSource::area:
        break;
    }
    return std::nullopt;
}

QStringList agentSettingsWordsOf(const QList<WebSource> &sources, std::optional<QString> (*word)(WebSource))
{
    QStringList words;
    for (const WebSource source : sources)
        if (std::optional<QString> each = word(source))
            words.append(*each);
    return words;
}

QString agentSettingsShortcutOr(const std::optional<QString> &shortcut)
{
    return shortcut ? *shortcut : QStringLiteral("the shortcut");
}

} // namespace

QString AgentSwitches::appControlSentence()
{
    return QStringLiteral("Lets Orvane control your apps and settings when you ask.");
}

QString InternetWords::destinations(const QList<WebSource> &sources)
{
    return nameList(agentSettingsWordsOf(sources, agentSettingsDestination));
}

QString InternetWords::services(const QList<WebSource> &sources)
{
    return listInWords(agentSettingsWordsOf(sources, agentSettingsService));
}

QString InternetWords::explanation(bool asksFirst, const QList<WebSource> &sources)
{
    const QString where = destinations(sources);
    const QString sentence = where.isEmpty()
        ? QStringLiteral(
            "Nothing can leave this computer in this copy of Orvane: it has no way online. Each request "
            "would be listed in Privacy.")
        : QStringLiteral("Only words you type leave this computer: ") + where
            + QStringLiteral(". Each request is listed in Privacy.");
    return asksFirst ? QStringLiteral("Orvane asks the first time a request needs it. ") + sentence
                     : sentence;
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
        AgentSwitchRow {
            QStringLiteral("globe"), QStringLiteral("Use the internet"),
            InternetWords::explanation(switches.webSearch && switches.webAsksFirst, switches.webSources),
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

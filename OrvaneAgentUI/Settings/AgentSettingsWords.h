// What the agent may do: the switches the settings hand to the page, the selected-text setting, the fixed
// words that say what reading the selected text means (where typed words go: `InternetWords`), and the rows
// of the section "What Orvane may do". Pure values and functions; the page keeps none of it.
#pragma once

#include "OrvaneCore/Hashing.h"
#include "OrvaneMachineUI/PrivacyPage/InternetWords.h"
#include "OrvaneSpec/Tools/WebSource.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace orvane::agentui {

struct AgentSwitches {
    bool webSearch = false; // the agent may use the internet
    bool storageCleaning = false; // it may free up space
    bool appControl = false; // it may open and quit apps
    std::optional<QString> cleaningLock; // present: the cleaning switch shows off, disabled, and says why
    std::optional<QString> appControlLock;
    bool webAsksFirst = false; // asks the first time a request needs the internet
    QList<WebSource> webSources; // in the order they are named

    static QString appControlSentence(); // "Lets Orvane control your apps and settings when you ask."

    bool operator==(const AgentSwitches &) const = default;
};

inline size_t qHash(const AgentSwitches &s, size_t seed = 0)
{
    return hashFields(seed, s.webSearch, s.storageCleaning, s.appControl, s.cleaningLock, s.appControlLock,
                      s.webAsksFirst, s.webSources);
}

// The selected-text setting as the page is handed it.
struct SettingsSelection {
    bool isOn = false;
    std::optional<QString> lock; // present: locked off, and why
    std::function<void(bool)> onChange;
};

struct SelectionWords {
    SelectionWords() = delete;

    static QString title();
    static QString waiting();
    static QString sandbox();
    static QString confirmTitle();
    static QString confirmButton();
    // `shortcut`: the shortcut's symbols as the person reads them, none when there is no shortcut.
    static QString explanation(const std::optional<QString> &shortcut);
    static QString confirmation(const std::optional<QString> &shortcut);
};

// One switch row of "What Orvane may do".
struct AgentSwitchRow {
    QString symbol;
    QString title;
    QString sentence;
    bool isOn = false;
    bool isDisabled = false;

    bool operator==(const AgentSwitchRow &) const = default;
};

struct AgentSection {
    AgentSection() = delete;

    enum class Row { internet, cleaning, appControl };

    static QString title(); // "What Orvane may do"
    // Internet, cleaning, app control. In presentation a lock keeps its switch off but not its sentence.
    static std::array<AgentSwitchRow, 3> rows(const AgentSwitches &switches, bool presentation);
    // The switches with the one row's field set to `isOn`; every other field as it was.
    static AgentSwitches turned(AgentSwitches switches, Row row, bool isOn);
};

} // namespace orvane::agentui

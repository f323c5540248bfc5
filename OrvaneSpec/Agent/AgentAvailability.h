// Whether the on-device agent can run on this machine and, when it cannot, why, what to tell the user
// and what the user can do about it. The one answer to that question: the language-model client turns
// it into its failures, and the agent's pages show its sentences, button and progress line.
#pragma once

#include "OrvaneCore/Enumeration.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QString>

#include <optional>

namespace orvane {

ORVANE_ENUM(AgentAvailability, ready, needsAppleSilicon, underRosetta, needsNewerMacOS, notEligible,
            appleIntelligenceOff, gettingReady, unavailable)

inline size_t qHash(AgentAvailability availability, size_t seed = 0)
{
    return ::qHash(toString(availability), seed);
}

namespace availability {

// The macOS version the agent needs.
inline constexpr int requiredMacOSMajor = 27;

// The model has no settings page on this computer, so turning it on or watching its download offers no
// button: the progress line shows how far the download is.
enum class Action { softwareUpdate, progress, none };

QString sentence(AgentAvailability state);
QString detail(AgentAvailability state);
// Empty when ready; else the sentence, one blank and the detail.
QString message(AgentAvailability state);
Action action(AgentAvailability state);
std::optional<QString> actionTitle(AgentAvailability state);
std::optional<QString> settingsAddress(AgentAvailability state);
inline bool isReady(AgentAvailability state)
{
    return state == AgentAvailability::ready;
}
bool concernsAppleIntelligence(AgentAvailability state);
// The line shown while the model is being prepared: "Downloading now", "Downloading for 5 minutes",
// "Downloading for 1 hour 15 min".
QString progressText(const QDateTime &since, const QDateTime &now);

} // namespace availability

} // namespace orvane

// JSON: the case name.

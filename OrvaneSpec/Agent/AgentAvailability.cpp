/*
 * Turns an availability state into what the person reads and can do about it. Each function is a
 * pure mapping from the state, so callers may ask in any order; message() joins sentence() and
 * detail(), while action(), actionTitle() and settingsAddress() describe the button and have to
 * agree for each state. progressText() stands apart: it works from two times and takes no state.
 */
#include "OrvaneSpec/Agent/AgentAvailability.h"

namespace orvane::availability {

namespace {

const QString worksHere = QStringLiteral("Home, search, Clean up and Health work on this computer.");

} // namespace

QString sentence(AgentAvailability state)
{
    // No default here or in detail(), so a compiler that warns about unhandled enumerators points
    // out a newly added state. The empty return after the switch covers values outside the
    // enumeration.
    switch (state) {
    case AgentAvailability::ready:
        return QStringLiteral("The agent is ready.");
    case AgentAvailability::needsAppleSilicon:
        return QStringLiteral("The agent needs a computer with a processor that runs its model.");
    case AgentAvailability::underRosetta:
        return QStringLiteral("The agent can\u2019t run while Orvane runs under an emulator.");
    case AgentAvailability::needsNewerMacOS:
        return QStringLiteral("The agent needs version ") + QString::number(requiredMacOSMajor)
            + QStringLiteral(" of the system or later.");
    case AgentAvailability::notEligible:
        return QStringLiteral("The agent\u2019s model doesn\u2019t run on this computer.");
    case AgentAvailability::appleIntelligenceOff:
        return QStringLiteral("Turn on the agent\u2019s model to use the agent.");
    case AgentAvailability::gettingReady:
        return QStringLiteral("The agent\u2019s model is getting ready.");
    case AgentAvailability::unavailable:
        return QStringLiteral("The agent\u2019s model isn\u2019t available right now.");
    }
    return {};
}

QString detail(AgentAvailability state)
{
    switch (state) {
    case AgentAvailability::ready:
        return {};
    case AgentAvailability::needsAppleSilicon:
    case AgentAvailability::notEligible:
        return worksHere;
    case AgentAvailability::underRosetta:
        return QStringLiteral(
            "Start Orvane as a program of this computer's own processor, not under an emulator. "
            "Then open Orvane again.");
    case AgentAvailability::needsNewerMacOS:
        return QStringLiteral(
            "Update the system with its software updates. Home, search, Clean up and Health work now.");
    case AgentAvailability::appleIntelligenceOff:
        return QStringLiteral(
            "The agent turns on as soon as its model is on. Home, search, Clean up and Health work now.");
    case AgentAvailability::gettingReady:
        return QStringLiteral(
            "The model is being downloaded, and the agent turns on by itself when it\u2019s done.");
    case AgentAvailability::unavailable:
        return QStringLiteral("Orvane checks again by itself. Home, search, Clean up and Health work now.");
    }
    return {};
}

QString message(AgentAvailability state)
{
    if (state == AgentAvailability::ready)
        return {};
    // Every state but ready has a detail; one added without it would leave the sentence with a
    // trailing blank.
    return sentence(state) + u' ' + detail(state);
}

Action action(AgentAvailability state)
{
    switch (state) {
    case AgentAvailability::needsNewerMacOS:
        return Action::softwareUpdate;
    // Progress has an action but neither a title nor an address below, because it stands for a
    // line of text and not a button.
    case AgentAvailability::gettingReady:
        return Action::progress;
    default:
        return Action::none;
    }
}

// Gives a title exactly where action() gives softwareUpdate and settingsAddress() an address; a
// state added to one belongs in all three.
std::optional<QString> actionTitle(AgentAvailability state)
{
    switch (state) {
    case AgentAvailability::needsNewerMacOS:
        return QStringLiteral("Open Software Updates");
    default:
        return std::nullopt;
    }
}

std::optional<QString> settingsAddress(AgentAvailability state)
{
    switch (state) {
    case AgentAvailability::needsNewerMacOS:
        return QStringLiteral("x-apple.systempreferences:com.apple.Software-Update-Settings.extension");
    default:
        return std::nullopt;
    }
}

bool concernsAppleIntelligence(AgentAvailability state)
{
    // The four states that turn on the model itself. Processor, emulator and system version are
    // left out, as is ready.
    return state == AgentAvailability::notEligible || state == AgentAvailability::appleIntelligenceOff
        || state == AgentAvailability::gettingReady || state == AgentAvailability::unavailable;
}

QString progressText(const QDateTime &since, const QDateTime &now)
{
    // Whole minutes, rounded toward zero: 119 seconds count as 1. A start later than now, or an
    // invalid time, gives a value below 1 and so reads as "Downloading now".
    const qint64 minutes = since.msecsTo(now) / 60'000;
    if (minutes < 1)
        return QStringLiteral("Downloading now");
    if (minutes < 60)
        return QStringLiteral("Downloading for ") + QString::number(minutes) + QStringLiteral(" minute")
            + (minutes == 1 ? QString() : QStringLiteral("s"));
    // From here minutes is at least 60, so hours is at least 1. With 125 minutes, hours is 2 and
    // rest is 5, which gives "Downloading for 2 hours 5 min".
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes - 60 * hours;
    // Below 120 minutes hours can only be 1, hence the singular.
    QString text = QStringLiteral("Downloading for ") + QString::number(hours) + QStringLiteral(" hour")
        + (minutes < 120 ? QString() : QStringLiteral("s"));
    // A full hour drops the minutes: 120 gives "Downloading for 2 hours".
    if (rest != 0)
        text += u' ' + QString::number(rest) + QStringLiteral(" min");
    return text;
}

} // namespace orvane::availability

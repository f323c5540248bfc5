/*
 * Turns one "act" argument into a request to MacControl, for two tools that split the acts between
 * them by isPower. Planning and running both pass the call through actOfCall; planning then only
 * describes the act as a Change, while running performs it and returns a digest with the same kind
 * of Change in its done wording. The screen tool can afterwards recheck those changes: it reads
 * the act back from the change's item and asks the control whether the screen shows it.
 */
#include "OrvaneTools/MacTools/ActTools.h"

#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneSpec/HealthServices/MacControl.h"
#include "OrvaneTools/MacTools/SettingWords.h"
#include "OrvaneTools/Wording/Arguments.h"

#include <QUuid>

namespace orvane::tools {

namespace {

const QString actParameter = QStringLiteral("act");

// The options are the acts' toString names, the same spelling actOfCall turns back with
// fromString, so an act added to a tool's list needs both conversions.
ToolSpec actToolSpec(const char *name, const char *phrase, const char *toolTitle, RiskTier tier,
                     const QList<MacAct> &acts)
{
    QStringList options;
    for (const MacAct act : acts)
        options << toString(act);
    const ToolParameter parameter {
        actParameter, QStringLiteral("What to do"), ParameterRole::text, false, false, false, options
    };
    return ToolSpec(QString::fromUtf8(name), QStringLiteral("system"), QString::fromUtf8(phrase),
                    QString::fromUtf8(toolTitle), { parameter }, { Effect::controls }, tier,
                    Provenance::personal, false, {}, {}, {}, std::nullopt);
}

// The act a call asks for, when it is one of this tool's.
Expected<MacAct, ToolFailure> actOfCall(const ToolCall &call, const ToolSpec &spec, bool power)
{
    const auto arguments = Arguments::make(call, spec);
    if (!arguments)
        return unexpected(arguments.error());
    const auto text = arguments->text(actParameter);
    if (!text)
        return unexpected(text.error());
    // Two layers are unwrapped here: the Expected fails when the argument can't be read as text,
    // and the optional inside it is empty when the argument was left out. Only past both checks is
    // **text valid.
    if (!*text)
        return unexpected(arguments->missing(actParameter));
    const auto act = fromString<MacAct>(**text);
    // A known act is still refused when it belongs to the other tool: lockScreen sent to power_mac
    // parses, but its isPower is false where true is wanted.
    if (!act || isPower(*act) != power)
        return unexpected(ToolFailure { ToolFailure::Kind::invalid,
                                        **text + QStringLiteral(" is not something this tool does.") });
    return *act;
}

// Each call makes a fresh id, so the change planned for an act and the one reported after it don't
// share an id; path and kind are what they have in common.
Change actChange(MacAct act, bool done)
{
    Change change;
    change.id = QUuid::createUuid();
    change.kind = Change::Kind::acted;
    change.summary = done ? actDoneSummary(act) : title(act);
    if (isPower(act)) {
        change.path = QStringLiteral("system:power:") + toString(act);
    } else {
        change.path = QStringLiteral("system:act:") + toString(act);
        // Only acts that aren't power acts get an item. Its id is the act's name, which recheck
        // parses, so changing this field changes what recheck can find.
        change.item = ItemReference { QStringLiteral("system"), QStringLiteral("act"), toString(act) };
    }
    return change;
}

// A failed perform returns before any change is built, so a result never lists an act the control
// reported as failed.
QCoro::Task<Expected<ToolResult, ToolFailure>> runAct(MacControl &control, MacAct act)
{
    const auto done = co_await control.perform(act);
    if (!done)
        co_return unexpected(done.error().toolFailure(lowerFirst(title(act))));
    ToolResult result;
    result.digest = actDigest(act);
    result.changes = { actChange(act, true) };
    co_return result;
}

// Worded for the acts whose change carries an item; the default therefore speaks for
// startScreenSaver, and a new screen act would need its own case.
QString actStillSentence(MacAct act)
{
    switch (act) {
    case MacAct::sleepDisplays:
        return QStringLiteral("The system still shows the displays awake.");
    case MacAct::lockScreen:
        return QStringLiteral("The system doesn't show the screen locked.");
    default:
        return QStringLiteral("The system doesn't show the screen saver running.");
    }
}

} // namespace

QString actDoneSummary(MacAct act)
{
    switch (act) {
    case MacAct::lockScreen:
        return QStringLiteral("Locked the screen");
    case MacAct::startScreenSaver:
        return QStringLiteral("Started the screen saver");
    case MacAct::restart:
        return QStringLiteral("Restarted this computer");
    case MacAct::logOut:
        return QStringLiteral("Logged out of this computer");
    // These titles read the same as a plan and as a past event, so they need no separate done
    // wording.
    default:
        return title(act); // "Put the displays to sleep", "Put this Mac to sleep", "Shut down this Mac"
    }
}

// Without a default label, a compiler's switch warning can point out an act added later; until it
// has a case, its digest is empty.
QString actDigest(MacAct act)
{
    switch (act) {
    case MacAct::sleepDisplays:
        return QStringLiteral("The displays are asleep. Move the pointer or press a key to wake them.");
    case MacAct::lockScreen:
        return QStringLiteral("The screen is locked. Your password unlocks it.");
    case MacAct::startScreenSaver:
        return QStringLiteral("The screen saver is on. Move the pointer or press a key to stop it.");
    case MacAct::sleep:
        return QStringLiteral("Your computer is going to sleep now.");
    case MacAct::restart:
        return QStringLiteral("Your computer is restarting now. Apps with unsaved work may ask you first.");
    case MacAct::shutDown:
        return QStringLiteral(
            "Your computer is shutting down now. Apps with unsaved work may ask you first.");
    case MacAct::logOut:
        return QStringLiteral("Logging you out now. Apps with unsaved work may ask you first.");
    }
    return {};
}

// A null clock falls back to the system clock through an aliasing shared_ptr with no owner, so
// releasing m_clock never deletes that shared object. The acts listed must be ones isPower denies,
// or actOfCall would refuse them.
ScreenActTool::ScreenActTool(std::shared_ptr<MacControl> control, std::shared_ptr<Clock> clock)
    : m_spec(actToolSpec("screen_act",
                         "Put the displays to sleep, lock the screen, or start the screen saver.",
                         "Lock or sleep the screen", RiskTier::reversibleWrite,
                         { MacAct::sleepDisplays, MacAct::lockScreen, MacAct::startScreenSaver }))
    , m_control(std::move(control))
    , m_clock(clock ? std::move(clock) : std::shared_ptr<Clock>(std::shared_ptr<void>(), &Clock::system()))
{
}

QCoro::Task<Expected<QList<Change>, ToolError>> ScreenActTool::planCall(ToolCall call, ToolContext)
{
    const auto act = actOfCall(call, m_spec, false);
    if (!act)
        co_return unexpected(act.error());
    co_return QList<Change> { actChange(*act, false) };
}

QCoro::Task<Expected<ToolResult, ToolError>> ScreenActTool::runCall(ToolCall call, ToolContext)
{
    const auto act = actOfCall(call, m_spec, false);
    if (!act)
        co_return unexpected(act.error());
    co_return co_await runAct(*m_control, *act);
}

// Gives one sentence for each act the screen still doesn't show, and an empty list when there is
// nothing to report. Changes without an item, or whose id names no known act, are passed over.
QCoro::Task<QStringList> ScreenActTool::recheck(QList<Change> changes)
{
    QStringList sentences;
    for (const Change &change : changes) {
        if (!change.item)
            continue;
        const auto act = fromString<MacAct>(change.item->id);
        if (!act)
            continue;
        std::optional<bool> shows = co_await m_control->screenState(*act);
        // The screen may take a moment to follow, so a false answer is asked again up to 20 times,
        // 150 ms apart: about 3 seconds of waiting and 21 readings per change. True ends the loop,
        // and so does an empty optional, which means the state is unknown and yields no sentence.
        for (int again = 0; again < 20 && shows == std::optional(false); ++again) {
            co_await m_clock->sleep(std::chrono::milliseconds(150));
            shows = co_await m_control->screenState(*act);
        }
        if (shows == std::optional(false))
            sentences << actStillSentence(*act);
    }
    co_return sentences;
}

// Takes no clock because nothing here waits. The tier is destructive, unlike the screen tool's
// reversibleWrite.
PowerMacTool::PowerMacTool(std::shared_ptr<MacControl> control)
    : m_spec(actToolSpec("power_mac", "Put this computer to sleep, restart it, shut it down, or log out.",
                         "Sleep, restart or shut down", RiskTier::destructive,
                         { MacAct::sleep, MacAct::restart, MacAct::shutDown, MacAct::logOut }))
    , m_control(std::move(control))
{
}

QCoro::Task<Expected<QList<Change>, ToolError>> PowerMacTool::planCall(ToolCall call, ToolContext)
{
    const auto act = actOfCall(call, m_spec, true);
    if (!act)
        co_return unexpected(act.error());
    co_return QList<Change> { actChange(*act, false) };
}

// The call is parsed afresh rather than taken from the plan, so a bad argument is refused here
// even if planCall was never run.
QCoro::Task<Expected<ToolResult, ToolError>> PowerMacTool::runCall(ToolCall call, ToolContext)
{
    const auto act = actOfCall(call, m_spec, true);
    if (!act)
        co_return unexpected(act.error());
    co_return co_await runAct(*m_control, *act);
}

} // namespace orvane::tools

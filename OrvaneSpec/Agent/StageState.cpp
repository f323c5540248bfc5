/*
 * Folds a run's events, one at a time, into the picture that the stage view draws. Each event is
 * dispatched on its kind, and most kinds update the figure of the event's lane through setAgent,
 * which creates that figure when the lane is new. The run's overall activity is kept apart from
 * the figures, so a figure can fail while the run goes on. The result depends on the order of
 * events, because a run's start clears everything and later events build on what is already there.
 */
#include "OrvaneSpec/Agent/StageState.h"

namespace orvane {
namespace {

// Joins several lambdas into one visitor. A lambda that names an event kind is a better match than
// the generic one, which therefore receives just the kinds that have no lambda of their own.
template <class... Fs> struct StageVisitor : Fs... {
    using Fs::operator()...;
};
template <class... Fs> StageVisitor(Fs...) -> StageVisitor<Fs...>;

} // namespace

StageState::Stage StageState::stageOf(Lane lane)
{
    switch (lane) {
    case Lane::intake:
    case Lane::router:
    case Lane::discovery:
        return Stage::understand;
    case Lane::planner:
    case Lane::checker:
    case Lane::gate:
        return Stage::plan;
    case Lane::binder:
    case Lane::door:
        return Stage::act;
    case Lane::verifier:
    case Lane::composer:
        return Stage::verify;
    }
    return Stage::understand;
}

std::optional<StageState::Stage> StageState::stage(int raw)
{
    // The range must match the four stages of the enumeration, since the cast below checks
    // nothing: 3 gives verify, 4 gives none.
    if (raw < 0 || raw > 3)
        return std::nullopt;
    return Stage(raw);
}

void StageState::setAgent(Lane lane, Agent::State state)
{
    // Searching before appending keeps one figure per lane, and changing it in place keeps the
    // order of first appearance.
    for (Agent &agent : agents) {
        if (agent.lane == lane) {
            agent.state = state;
            return;
        }
    }
    agents.append(Agent { lane, stageOf(lane), state });
}

void StageState::apply(const EngineEvent &event, const QHash<QString, QString> &docks)
{
    using State = Agent::State;
    namespace k = engineEvent;
    const Lane lane = event.lane;
    std::visit(StageVisitor {
                   [&](const k::RunStarted &) {
                       *this = StageState {};
                       // Set after the reset, which has put the activity back to idle and dropped
                       // the figures, pulses and counters of any earlier run.
                       activity = Activity::thinking;
                       setAgent(lane, State::working);
                   },
                   [&](const k::PhaseEntered &entered) {
                       // Work has moved to this lane, so other lanes still working are finished;
                       // waiting and failed figures keep their state.
                       for (Agent &agent : agents)
                           if (agent.lane != lane && agent.state == State::working)
                               agent.state = State::done;
                       setAgent(lane, State::working);
                       // Entering act ends a wait, but other phases leave it standing until the
                       // approval is resolved. The gate and done phases don't change the activity
                       // at all.
                       if (entered.phase == Phase::act)
                           activity = Activity::acting;
                       else if (entered.phase != Phase::gate && entered.phase != Phase::done
                                && activity != Activity::waiting)
                           activity = Activity::thinking;
                   },
                   [&](const k::ModelCallStarted &) {
                       ++modelCallsInFlight;
                       setAgent(lane, State::working);
                   },
                   [&](const k::ModelCallFinished &finished) {
                       // Held at zero, so a finish without a counted start can't make the count
                       // negative.
                       modelCallsInFlight = std::max<qint64>(0, modelCallsInFlight - 1);
                       // Milliseconds become seconds first: 150 tokens in 3000 ms give 150 / 3.0 =
                       // 50 per second. A call with no measured duration keeps the previous speed
                       // and avoids a division by zero.
                       if (finished.milliseconds > 0)
                           tokensPerSecond = finished.outputTokens / (finished.milliseconds / 1000.0);
                   },
                   [&](const k::ApprovalRequested &) {
                       activity = Activity::waiting;
                       setAgent(lane, State::waiting);
                   },
                   [&](const k::ApprovalResolved &resolved) {
                       activity = resolved.granted ? Activity::acting : Activity::thinking;
                       setAgent(lane, resolved.granted ? State::done : State::failed);
                   },
                   [&](const k::StepStarted &step) {
                       activity = Activity::acting;
                       setAgent(lane, State::working);
                       const std::optional<Dock> dock = fromString<Dock>(docks.value(step.tool));
                       // The event number keeps ids apart when the same step index starts more
                       // than once in a run.
                       pulses.append(Pulse { event.run.toString(QUuid::WithoutBraces).toUpper() + u'-'
                                                 + QString::number(step.index) + u'-'
                                                 + QString::number(event.seq),
                                             lane, dock.value_or(Dock::system), event.at, false });
                       // Drops from the front, where the oldest are: a 25th pulse removes one and
                       // leaves 24.
                       if (pulses.size() > maxPulses)
                           pulses.remove(0, pulses.size() - maxPulses);
                   },
                   [&](const k::StepFinished &finished) {
                       // A successful step leaves the figure working; a later phase in another
                       // lane or the end of the run marks it done.
                       if (!finished.ok)
                           setAgent(lane, State::failed);
                   },
                   [&](const k::DoorRefused &) { setAgent(lane, State::failed); },
                   [&](const k::Egress &) {
                       // The newest pulse is taken as the step that the data left from; without a
                       // pulse there is nothing to mark.
                       if (!pulses.isEmpty())
                           pulses.last().leavesDevice = true;
                   },
                   [&](const k::RunFinished &finished) {
                       tokensPerSecond = 0;
                       modelCallsInFlight = 0;
                       const bool failed = finished.receipt.outcome == Outcome::failed;
                       // Figures that already failed stay failed even when the run as a whole
                       // succeeds.
                       for (Agent &agent : agents)
                           if (agent.state == State::working || agent.state == State::waiting)
                               agent.state = failed ? State::failed : State::done;
                       activity = failed ? Activity::failed : Activity::done;
                   },
                   [&](const k::Undone &) {},
                   [&](const auto &) { setAgent(lane, State::working); },
               },
               event.kind);
}

size_t qHash(const StageState::Agent &agent, size_t seed)
{
    return hashFields(seed, toString(agent.lane), toString(agent.stage), toString(agent.state));
}

size_t qHash(const StageState::Pulse &pulse, size_t seed)
{
    return hashFields(seed, pulse.id, toString(pulse.lane), toString(pulse.dock), pulse.startedAt,
                      pulse.leavesDevice);
}

size_t qHash(const StageState &state, size_t seed)
{
    return hashFields(seed, toString(state.activity), state.agents, state.pulses, state.tokensPerSecond,
                      state.modelCallsInFlight);
}

} // namespace orvane

// The live picture of a working run that the stage view draws: what the run as a whole is doing, one
// figure per engine lane, a short trail of tool-step pulses flying to the dock of their kind, and the
// model's speed. Made only from the run's events and the caller's docks, so replaying the events rebuilds
// the same picture.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneSpec/Agent/EngineEvent.h"

#include <QHash>

namespace orvane {

struct StageState {
    ORVANE_MEMBER_ENUM(Activity, idle, thinking, acting, waiting, done, failed)
    // Ordered: understand lowest.
    ORVANE_MEMBER_ENUM(Stage, understand, plan, act, verify)
    ORVANE_MEMBER_ENUM(Dock, files, apps, web, system)

    struct Agent {
        ORVANE_MEMBER_ENUM(State, working, waiting, done, failed)

        Lane lane = Lane::intake; // its identity
        Stage stage = Stage::understand;
        State state = State::working;

        bool operator==(const Agent &) const = default;
    };

    struct Pulse {
        QString id; // run id, step index and event number
        Lane lane = Lane::intake;
        Dock dock = Dock::system;
        QDateTime startedAt;
        bool leavesDevice = false; // something left the computer during the step

        bool operator==(const Pulse &) const = default;
    };

    static constexpr qsizetype maxPulses = 24;

    Activity activity = Activity::idle;
    QList<Agent> agents; // one per lane seen, in the order of first appearance
    QList<Pulse> pulses; // the latest steps, oldest first
    double tokensPerSecond = 0; // of the last finished model call
    qint64 modelCallsInFlight = 0;

    // The stage of a lane's figure.
    static Stage stageOf(Lane lane);
    // The stage of an integer 0 to 3, none for any other.
    static std::optional<Stage> stage(int raw);

    // Folds one event in. `docks` names each tool's dock by its text; a tool missing there, or named with
    // a text that is no dock, flies to `system`.
    void apply(const EngineEvent &event, const QHash<QString, QString> &docks);
    // The lane's figure takes `state`; a lane not seen yet gets a figure at its stage.
    void setAgent(Lane lane, Agent::State state);

    bool operator==(const StageState &) const = default;
};

size_t qHash(const StageState::Agent &agent, size_t seed = 0);
size_t qHash(const StageState::Pulse &pulse, size_t seed = 0);
size_t qHash(const StageState &state, size_t seed = 0);

} // namespace orvane

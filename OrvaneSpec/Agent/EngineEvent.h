// What the agent engine reports of one request: the lanes of the engine, the phases of a run, and the
// events it emits, numbered within their run. Events live only in memory; they have no JSON form.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Agent/ApprovalRequest.h"
#include "OrvaneSpec/Agent/Chip.h"
#include "OrvaneSpec/Agent/DecisionRecord.h"
#include "OrvaneSpec/Agent/Receipt.h"
#include "OrvaneSpec/Tools/LedgerEntry.h"
#include "OrvaneSpec/Tools/RichResult.h"

#include <QDateTime>
#include <QUuid>

#include <variant>

namespace orvane {

// The parts of the engine, in the order a request passes them.
ORVANE_ENUM(Lane, intake, router, discovery, planner, checker, gate, binder, door, verifier, composer)
// The phases of a run, in order.
ORVANE_ENUM(Phase, intake, route, discover, plan, check, gate, act, verify, compose, done)

inline size_t qHash(Lane lane, size_t seed = 0)
{
    return ::qHash(toString(lane), seed);
}
inline size_t qHash(Phase phase, size_t seed = 0)
{
    return ::qHash(toString(phase), seed);
}

// The kinds of event, in the order of their case numbers (0 to 22).
namespace engineEvent {

struct RunStarted {
    static constexpr const char *caseName = "runStarted";
    QString request;
    bool operator==(const RunStarted &) const = default;
};
struct PhaseEntered {
    static constexpr const char *caseName = "phaseEntered";
    Phase phase = Phase::intake;
    bool operator==(const PhaseEntered &) const = default;
};
struct Decided {
    static constexpr const char *caseName = "decided";
    DecisionRecord decision;
    bool operator==(const Decided &) const = default;
};
// The parts of the request as understood.
struct Understood {
    static constexpr const char *caseName = "understood";
    QList<Chip> chips;
    bool operator==(const Understood &) const = default;
};
// How many items were found, with a sample of their names.
struct Discovered {
    static constexpr const char *caseName = "discovered";
    int count = 0;
    QStringList sample;
    bool operator==(const Discovered &) const = default;
};
struct ModelCallStarted {
    static constexpr const char *caseName = "modelCallStarted";
    QString purpose;
    int inputTokens = 0;
    bool operator==(const ModelCallStarted &) const = default;
};
struct ModelCallFinished {
    static constexpr const char *caseName = "modelCallFinished";
    QString purpose;
    int outputTokens = 0;
    int milliseconds = 0;
    bool operator==(const ModelCallFinished &) const = default;
};
struct PlanProposed {
    static constexpr const char *caseName = "planProposed";
    QString approach;
    QList<PlanStep> steps;
    bool operator==(const PlanProposed &) const = default;
};
struct PlanRevised {
    static constexpr const char *caseName = "planRevised";
    QList<PlanStep> steps;
    QString reason;
    bool operator==(const PlanRevised &) const = default;
};
// A question waits for the person.
struct ApprovalRequested {
    static constexpr const char *caseName = "approvalRequested";
    ApprovalRequest request;
    bool operator==(const ApprovalRequested &) const = default;
};
struct ApprovalResolved {
    static constexpr const char *caseName = "approvalResolved";
    QUuid id; // the question's
    bool granted = false;
    bool operator==(const ApprovalResolved &) const = default;
};
struct StepStarted {
    static constexpr const char *caseName = "stepStarted";
    int index = 0;
    QString tool;
    QString summary;
    RiskTier tier = RiskTier::read;
    bool operator==(const StepStarted &) const = default;
};
struct StepProgress {
    static constexpr const char *caseName = "stepProgress";
    int index = 0;
    int done = 0;
    int total = 0;
    bool operator==(const StepProgress &) const = default;
};
struct StepFinished {
    static constexpr const char *caseName = "stepFinished";
    int index = 0;
    bool ok = false;
    QString digest; // the result in short
    QList<Change> changes;
    int milliseconds = 0;
    bool operator==(const StepFinished &) const = default;
};
struct StepSkipped {
    static constexpr const char *caseName = "stepSkipped";
    int index = 0;
    QString reason;
    bool operator==(const StepSkipped &) const = default;
};
// A result card of a step.
struct ResultCard {
    static constexpr const char *caseName = "richResult";
    int index = 0;
    RichResult card = RichResult::files({});
    bool operator==(const ResultCard &) const = default;
};
// The door lane refused something.
struct DoorRefused {
    static constexpr const char *caseName = "doorRefused";
    QString rule;
    QString detail;
    bool operator==(const DoorRefused &) const = default;
};
struct RepairApplied {
    static constexpr const char *caseName = "repairApplied";
    QString repair;
    bool operator==(const RepairApplied &) const = default;
};
struct Verified {
    static constexpr const char *caseName = "verified";
    QString check;
    bool passed = false;
    bool operator==(const Verified &) const = default;
};
// A request left the computer.
struct Egress {
    static constexpr const char *caseName = "egress";
    LedgerEntry entry;
    bool operator==(const Egress &) const = default;
};
// A further piece of the answer text.
struct AnswerDelta {
    static constexpr const char *caseName = "answerDelta";
    QString text;
    bool operator==(const AnswerDelta &) const = default;
};
struct RunFinished {
    static constexpr const char *caseName = "runFinished";
    Receipt receipt;
    bool operator==(const RunFinished &) const = default;
};
// Changes of the run were put back.
struct Undone {
    static constexpr const char *caseName = "undone";
    QList<Change> changes;
    bool operator==(const Undone &) const = default;
};

size_t qHash(const RunStarted &k, size_t seed = 0);
size_t qHash(const PhaseEntered &k, size_t seed = 0);
size_t qHash(const Decided &k, size_t seed = 0);
size_t qHash(const Understood &k, size_t seed = 0);
size_t qHash(const Discovered &k, size_t seed = 0);
size_t qHash(const ModelCallStarted &k, size_t seed = 0);
size_t qHash(const ModelCallFinished &k, size_t seed = 0);
size_t qHash(const PlanProposed &k, size_t seed = 0);
size_t qHash(const PlanRevised &k, size_t seed = 0);
size_t qHash(const ApprovalRequested &k, size_t seed = 0);
size_t qHash(const ApprovalResolved &k, size_t seed = 0);
size_t qHash(const StepStarted &k, size_t seed = 0);
size_t qHash(const StepProgress &k, size_t seed = 0);
size_t qHash(const StepFinished &k, size_t seed = 0);
size_t qHash(const StepSkipped &k, size_t seed = 0);
size_t qHash(const ResultCard &k, size_t seed = 0);
size_t qHash(const DoorRefused &k, size_t seed = 0);
size_t qHash(const RepairApplied &k, size_t seed = 0);
size_t qHash(const Verified &k, size_t seed = 0);
size_t qHash(const Egress &k, size_t seed = 0);
size_t qHash(const AnswerDelta &k, size_t seed = 0);
size_t qHash(const RunFinished &k, size_t seed = 0);
size_t qHash(const Undone &k, size_t seed = 0);

} // namespace engineEvent

struct EngineEvent {
    using Kind
        = std::variant<engineEvent::RunStarted, engineEvent::PhaseEntered, engineEvent::Decided,
                       engineEvent::Understood, engineEvent::Discovered, engineEvent::ModelCallStarted,
                       engineEvent::ModelCallFinished, engineEvent::PlanProposed, engineEvent::PlanRevised,
                       engineEvent::ApprovalRequested, engineEvent::ApprovalResolved,
                       engineEvent::StepStarted, engineEvent::StepProgress, engineEvent::StepFinished,
                       engineEvent::StepSkipped, engineEvent::ResultCard, engineEvent::DoorRefused,
                       engineEvent::RepairApplied, engineEvent::Verified, engineEvent::Egress,
                       engineEvent::AnswerDelta, engineEvent::RunFinished, engineEvent::Undone>;

    QUuid run; // the run it belongs to
    int seq = 0; // its number within the run, from 0
    QDateTime at; // when it was made
    Lane lane = Lane::intake; // the lane that produced it
    Kind kind;

    // The run's id in upper-case text, a hyphen and `seq`: two events that differ only in time share it.
    QString id() const;

    bool operator==(const EngineEvent &) const = default;
};

namespace engineEvent {
// The case number first, then the case's values. (Here, so that lookup through the cases finds it.)
size_t qHash(const EngineEvent::Kind &kind, size_t seed = 0);
} // namespace engineEvent

size_t qHash(const EngineEvent &event, size_t seed = 0);

} // namespace orvane

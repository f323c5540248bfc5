/*
 * Hashes and identifies engine events, and decides whether a request reaches the engine at all.
 * startFrom either hands the request to Engine::startAlone or answers it with a run made here.
 * Such a run has its own short-lived channel, holding a start and a finish event, so nothing of it
 * passes through the engine or its stream of all runs.
 */
#include "OrvaneSpec/Agent/Engine.h"

#include "OrvaneSpec/Agent/RunOrigin.h"
#include "OrvaneSpec/Agent/Unattended.h"

namespace orvane {
namespace engineEvent {

// Each of these overloads feeds in the same fields that the event's defaulted equality compares,
// so equal events hash alike. A new field left out here would not break that, but events differing
// only in it would collide.
size_t qHash(const RunStarted &k, size_t seed)
{
    return hashFields(seed, k.request);
}
size_t qHash(const PhaseEntered &k, size_t seed)
{
    return hashFields(seed, k.phase);
}
size_t qHash(const Decided &k, size_t seed)
{
    return hashFields(seed, k.decision);
}
size_t qHash(const Understood &k, size_t seed)
{
    return hashFields(seed, k.chips);
}
size_t qHash(const Discovered &k, size_t seed)
{
    return hashFields(seed, k.count, k.sample);
}
size_t qHash(const ModelCallStarted &k, size_t seed)
{
    return hashFields(seed, k.purpose, k.inputTokens);
}
size_t qHash(const ModelCallFinished &k, size_t seed)
{
    return hashFields(seed, k.purpose, k.outputTokens, k.milliseconds);
}
size_t qHash(const PlanProposed &k, size_t seed)
{
    return hashFields(seed, k.approach, k.steps);
}
size_t qHash(const PlanRevised &k, size_t seed)
{
    return hashFields(seed, k.steps, k.reason);
}
size_t qHash(const ApprovalRequested &k, size_t seed)
{
    return hashFields(seed, k.request);
}
size_t qHash(const ApprovalResolved &k, size_t seed)
{
    return hashFields(seed, k.id, k.granted);
}
size_t qHash(const StepStarted &k, size_t seed)
{
    return hashFields(seed, k.index, k.tool, k.summary, k.tier);
}
size_t qHash(const StepProgress &k, size_t seed)
{
    return hashFields(seed, k.index, k.done, k.total);
}
size_t qHash(const StepFinished &k, size_t seed)
{
    return hashFields(seed, k.index, k.ok, k.digest, k.changes, k.milliseconds);
}
size_t qHash(const StepSkipped &k, size_t seed)
{
    return hashFields(seed, k.index, k.reason);
}
size_t qHash(const ResultCard &k, size_t seed)
{
    return hashFields(seed, k.index, k.card);
}
size_t qHash(const DoorRefused &k, size_t seed)
{
    return hashFields(seed, k.rule, k.detail);
}
size_t qHash(const RepairApplied &k, size_t seed)
{
    return hashFields(seed, k.repair);
}
size_t qHash(const Verified &k, size_t seed)
{
    return hashFields(seed, k.check, k.passed);
}
size_t qHash(const Egress &k, size_t seed)
{
    return hashFields(seed, k.entry);
}
size_t qHash(const AnswerDelta &k, size_t seed)
{
    return hashFields(seed, k.text);
}
size_t qHash(const RunFinished &k, size_t seed)
{
    return hashFields(seed, k.receipt);
}
size_t qHash(const Undone &k, size_t seed)
{
    return hashFields(seed, k.changes);
}

// The index keeps cases with like contents apart: RunStarted and AnswerDelta with the same text
// feed in 0 and 20. Reordering the variant changes the hashes.
size_t qHash(const EngineEvent::Kind &kind, size_t seed)
{
    return std::visit([&](const auto &value) { return hashFields(seed, kind.index(), value); }, kind);
}

} // namespace engineEvent

// QUuid writes its digits in lower case, hence toUpper. The event with seq 12 ends in "-12".
QString EngineEvent::id() const
{
    return run.toString(QUuid::WithoutBraces).toUpper() + u'-' + QString::number(seq);
}

size_t qHash(const EngineEvent &event, size_t seed)
{
    return hashFields(seed, event.run, event.seq, event.at, toString(event.lane),
                      engineEvent::qHash(event.kind, seed));
}

namespace {

// A run that starts and at once finishes unable with `answer`, changing nothing.
Run finishedUnable(const QString &request, const QString &answer)
{
    // The stream starts out empty and is replaced by the subscription below, taken before anything
    // is published.
    Run run { QUuid::createUuid(), request, {} };
    EveryValueChannel<EngineEvent> channel;
    run.events = channel.subscribe();
    // Apart from the outcome and the answer, the receipt holds only empty, zero and false values.
    const Receipt receipt(Outcome::unable, answer, {}, false, QSet<QUuid> {}, 0, 0, ModelUsage {}, 0, 0, {},
                          std::nullopt);
    channel.publish(EngineEvent { run.id, 0, QDateTime::currentDateTimeUtc(), Lane::intake,
                                  engineEvent::RunStarted { request } });
    // Numbered 1, directly after the start: no phase, plan or step events come between.
    channel.publish(EngineEvent { run.id, 1, QDateTime::currentDateTimeUtc(), Lane::composer,
                                  engineEvent::RunFinished { receipt } });
    channel.finish(); // what was published stays readable; then the stream ends
    return run;
}

} // namespace

Run Run::unableToReadHandedText(const QString &request)
{
    return finishedUnable(
        request,
        QStringLiteral("This copy of Orvane cannot read text handed to it from another app, "
                       "so nothing was done."));
}

Run startFrom(Engine &engine, const QString &request, const RunOrigin &origin)
{
    // Routines are refused even when someone is present. For a shortcut, presence is tested before
    // it is read, so an unknown presence counts as nobody being here.
    const bool refused
        = origin.isRoutine() || (origin.isShortcut() && !(origin.presence && origin.presence->isHere()));
    // The engine gets the request exactly as passed in, without trimming or conversation context.
    if (!refused)
        return engine.startAlone(request);
    return finishedUnable(request, Unattended::refusedAnswer());
}

} // namespace orvane

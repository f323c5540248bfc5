/*
 * Folds the engine's events for one run into a plain value and derives from it what the pages
 * show. Events come in through apply(), which drops stale ones and passes the rest to small
 * updates of the steps, questions, cards and receipt. What is done from outside, such as an
 * answer, a stop or a put back, comes in through its own methods and leaves interim states that
 * later calls settle. Both ways a run can end close its open questions and steps through settle().
 * The put back methods share `undo` and `putBackBefore`, so that a second try adds to what the
 * first restored.
 */
#include "OrvaneMachineUI/Runs/RunState.h"

#include "OrvaneCore/Overloaded.h"
#include "OrvaneSpec/PersonalData/AgendaResult.h"

#include <algorithm>

namespace orvane::machineui {

namespace {

// The agenda a result card holds, when it is an agenda card.
const AgendaResult *runStateAgenda(const RichResult &result)
{
    const RichResult::Agenda *card = result.as<RichResult::Agenda>();
    return card ? &card->agenda : nullptr;
}

void runStateSetAgenda(RichResult &result, AgendaResult agenda)
{
    result = RichResult::agenda(std::move(agenda));
}

bool runStateIsKind(const RichResult &result, QStringView kind)
{
    return result.kindName() == kind;
}

} // namespace

// Fills only what a plan knows; the defaults make the rest a pending step with no progress, digest
// or changes.
RunState::Step RunState::Step::planned(const PlanStep &step)
{
    Step made;
    made.index = step.index;
    made.tool = step.tool;
    made.domain = step.domain;
    made.sentence = step.sentence;
    made.tier = step.tier;
    return made;
}

// An answer still being sent already counts as said, so the choice can be shown before the engine
// confirms it. Waiting and withdrawn questions fall through to none.
std::optional<bool> RunState::Question::said() const
{
    if (const auto *sending = std::get_if<Sending>(&answer))
        return sending->granted;
    if (std::holds_alternative<Granted>(answer))
        return true;
    if (std::holds_alternative<Denied>(answer))
        return false;
    return std::nullopt;
}

// Sets only the fixed facts. `lastSeq` starts at -1, so an event numbered 0 is still folded.
RunState::RunState(QUuid runID, QString requestText, QDateTime started, QList<DuplicateGroup> groups,
                   std::optional<QString> routineName, std::optional<QString> shortcutName,
                   std::optional<QString> pageName)
    : id(runID)
    , request(std::move(requestText))
    , startedAt(std::move(started))
    , duplicates(std::move(groups))
    , routine(std::move(routineName))
    , shortcut(std::move(shortcutName))
    , page(std::move(pageName))
{
}

QList<Change> RunState::changes() const
{
    // The receipt's list replaces the steps' lists and is not added to them, so no change is
    // listed twice.
    if (receipt)
        return receipt->changes;
    QList<Change> all;
    for (const Step &step : steps)
        all.append(step.changes);
    return all;
}

const RunState::Question *RunState::waitingQuestion() const
{
    // Several questions can be waiting at once, so the search runs from the newest. The result
    // points into `questions` and holds only until that list changes.
    for (auto it = questions.crbegin(); it != questions.crend(); ++it)
        if (it->isWaiting())
            return &*it;
    return nullptr;
}

const RunState::Step *RunState::runningStep() const
{
    for (const Step &step : steps)
        if (step.state == StepState::running)
            return &step;
    return nullptr;
}

// A run that ended without a receipt can't be put back. With one, either the undoable mark or a
// restorable entry is enough, unless a put back is running, has restored everything or found
// nothing to restore.
bool RunState::canPutBack() const
{
    return receipt && (receipt->undoable || !receipt->restorable.isEmpty()) && undo.acceptsPutBack();
}

design::OrbActivity RunState::orbActivity() const
{
    using design::OrbActivity;
    // Checked first because `stage` changes only through events, and a run that ends without a
    // receipt may leave it at thinking or acting.
    if (endedWithoutReceipt)
        return OrbActivity::failed;
    // A waiting question outranks the stage. Once its answer is being sent it no longer counts as
    // waiting, and the orb follows the stage again.
    if (!receipt && waitingQuestion())
        return OrbActivity::waiting;
    switch (stage.activity) {
    case StageState::Activity::idle:
        return OrbActivity::idle;
    case StageState::Activity::thinking:
        return OrbActivity::thinking;
    case StageState::Activity::acting:
        return OrbActivity::working;
    case StageState::Activity::waiting:
        return OrbActivity::waiting;
    case StageState::Activity::done:
        return OrbActivity::done;
    case StageState::Activity::failed:
        return OrbActivity::failed;
    }
    return OrbActivity::idle;
}

// The order of the checks decides: an ended run is finished whatever its phase, and a waiting
// question hides the work around it. Composing comes before the test for empty steps, so a run
// that answers without a plan shows answering and not understanding.
RunState::Moment RunState::moment() const
{
    if (hasEnded())
        return Moment::finished;
    if (waitingQuestion())
        return Moment::asking;
    if (phase == Phase::compose)
        return Moment::answering;
    if (steps.isEmpty())
        return Moment::understanding;
    // One step that has left pending is enough, so the run stays at working in the gap between a
    // finished step and the next.
    if (std::any_of(steps.cbegin(), steps.cend(),
                    [](const Step &s) { return s.state != StepState::pending; }))
        return Moment::working;
    // With all steps still pending the phase decides: two pending steps show working in the act
    // phase, but planning in an earlier one.
    if (phase == Phase::act || phase == Phase::verify)
        return Moment::working;
    return Moment::planning;
}

QList<Change> RunState::restoredSoFar() const
{
    if (const auto *restored = std::get_if<UndoState::Restored>(&undo.value))
        return restored->changes;
    if (const auto *part = std::get_if<UndoState::PartlyRestored>(&undo.value))
        return part->changes;
    // beginPutBack() has overwritten the state that held the earlier changes, so during a put back
    // they come from the saved copy.
    if (undo.is<UndoState::Working>())
        return putBackBefore;
    return {};
}

std::optional<QStringList> RunState::restoredSettings() const
{
    QList<Change> list = changes();
    // A change with this path makes the run's quits count as part of the setting. With the marker,
    // a setting and a quit still give a summary; without it, the quit makes the result none.
    const auto isMarker = [](const Change &c) { return c.path == u"system:balance"; };
    if (std::any_of(list.cbegin(), list.cend(), isMarker))
        list.removeIf([](const Change &c) { return c.kind == Change::Kind::quit; });
    // The empty list needs its own test, because any_of is false for it and it would pass as a
    // settings run with no summaries.
    if (list.isEmpty() || std::any_of(list.cbegin(), list.cend(), [](const Change &c) {
            return c.kind != Change::Kind::setting;
        }))
        return std::nullopt;
    const QList<Change> restored = restoredSoFar();
    QStringList summaries;
    for (const Change &change : list) {
        const auto found = std::find_if(restored.cbegin(), restored.cend(),
                                        [&](const Change &r) { return r.path == change.path; });
        // One setting not yet restored makes the whole result none, so a partial put back never
        // reads as a full one.
        if (found == restored.cend())
            return std::nullopt;
        summaries.append(found->summary);
    }
    return summaries;
}

bool RunState::wasPutBack(const Change &change) const
{
    const QList<Change> restored = restoredSoFar();
    return std::any_of(restored.cbegin(), restored.cend(), [&](const Change &r) {
        // The second test catches a move recorded in reverse: a change at path B matches a
        // restored change that went from B to A.
        if (r.path == change.path || (r.from && *r.from == change.path))
            return true;
        if (!change.item)
            return false;
        // A change to a library item may come back under the item's key instead of its path, or as
        // the same item under another path.
        return r.path == change.item->key() || (r.item && *r.item == *change.item);
    });
}

int RunState::egressCount() const
{
    // The receipt's own count wins once it is there; until then the entries gathered so far are
    // counted.
    return receipt ? receipt->egressCount : int(egress.size());
}

QList<RunState::Shown> RunState::mergeAgendaCards(const QList<Shown> &shown)
{
    // Marks are written to this copy while the agendas are read from `shown`, so the pointers into
    // `shown` stay valid.
    QList<Shown> merged = shown;
    for (qsizetype k = 0; k < shown.size(); ++k) {
        const AgendaResult *agenda = runStateAgenda(shown[k].result);
        if (!agenda)
            continue;
        QList<AgendaResult> later;
        // For agenda cards A, B and C, A is marked by B and C, B by C alone, and C stays as it is.
        // Later means later in the list, not a higher step number.
        for (qsizetype j = k + 1; j < shown.size(); ++j)
            if (const AgendaResult *next = runStateAgenda(shown[j].result))
                later.append(*next);
        if (!later.isEmpty())
            runStateSetAgenda(merged[k].result, agenda->markedByLater(later));
    }
    return merged;
}

QList<RunState::Shown> RunState::shownResults() const
{
    bool untouched = true;
    bool decided = false;
    for (const Step &step : steps) {
        // Any step above the read tier that was not skipped rules out an untouched run. A pending
        // one counts too, so file cards disappear as soon as such a step is planned.
        if (step.tier != RiskTier::read && step.state != StepState::skipped) {
            untouched = false;
            decided = true;
            break;
        }
    }
    // When all steps only read or were skipped, a question or a recorded change still counts as
    // touching something, even if the answer was no.
    if (!decided)
        untouched = questions.isEmpty() && changes().isEmpty();
    QList<Shown> kept;
    for (const Shown &each : shown)
        if (untouched || !each.result.filesFound())
            kept.append(each);
    return mergeAgendaCards(kept);
}

bool RunState::isQuiet() const
{
    const bool carriesAnswer = std::any_of(shown.cbegin(), shown.cend(), [](const Shown &s) {
        return runStateIsKind(s.result, u"fact") || runStateIsKind(s.result, u"photos");
    });
    if (!carriesAnswer)
        return false;
    // all_of is true for an empty list, so an answer card from a run without steps is quiet too.
    return std::all_of(steps.cbegin(), steps.cend(), [](const Step &s) { return s.tier == RiskTier::read; });
}

// Turns a plan number into a place in the list. The two can differ: with steps numbered 1, 2 and
// 4, number 4 is at position 2.
std::optional<qsizetype> RunState::stepPosition(int index) const
{
    for (qsizetype i = 0; i < steps.size(); ++i)
        if (steps[i].index == index)
            return i;
    return std::nullopt;
}

void RunState::sortSteps()
{
    std::stable_sort(steps.begin(), steps.end(),
                     [](const Step &a, const Step &b) { return a.index < b.index; });
}

// Old steps 1 done, 2 done and 3 done, against a plan that changes the tool of step 2, give the
// old step 1 and new pending steps 2 and 3. Old steps the plan no longer lists are dropped.
QList<RunState::Step> RunState::mergePlan(const QList<Step> &old, const QList<PlanStep> &plan)
{
    QList<Step> merged;
    bool keeping = true;
    for (const PlanStep &planned : plan) {
        if (keeping) {
            const auto found = std::find_if(old.cbegin(), old.cend(),
                                            [&](const Step &s) { return s.index == planned.index; });
            // Only done and skipped steps are kept; a running or failed one is taken from the plan
            // again as pending.
            if (found != old.cend() && found->tool == planned.tool
                && (found->state == StepState::done || found->state == StepState::skipped)) {
                merged.append(*found);
                continue;
            }
        }
        // After the first step that differs nothing more is kept, even if a later step matches,
        // since it followed a step that has changed.
        keeping = false;
        merged.append(Step::planned(planned));
    }
    return merged;
}

QList<Change> RunState::mergePutBack(const QList<Change> &added, const QList<Change> &earlier)
{
    QList<Change> merged = earlier;
    // Compares with the growing list and not only with `earlier`, so repeats within `added` go as
    // well: a, b with b, c, c added gives a, b, c.
    for (const Change &change : added)
        if (std::none_of(merged.cbegin(), merged.cend(), [&](const Change &c) { return c.id == change.id; }))
            merged.append(change);
    return merged;
}

void RunState::startStep(const engineEvent::StepStarted &started)
{
    std::optional<qsizetype> position = stepPosition(started.index);
    if (!position) {
        // A step the plan did not list is made from the event, with its summary also serving as
        // its sentence.
        steps.append(Step::planned(
            PlanStep { started.index, started.tool, QString(), started.summary, started.tier }));
        sortSteps();
        // Sorting may have moved the new step away from the end, so its place is looked up again.
        position = stepPosition(started.index).value_or(steps.size() - 1);
    }
    Step &step = steps[*position];
    step.tool = started.tool;
    step.summary = started.summary;
    step.tier = started.tier;
    step.state = StepState::running;
    // Clears what an earlier start of the same step left, so a repeated step shows only its latest
    // attempt. `wasApproved` stays, because approval can come before the start.
    step.done.reset();
    step.total.reset();
    step.digest.reset();
    step.milliseconds.reset();
    step.skipReason.reset();
    step.changes.clear();
}

void RunState::resolveQuestion(QUuid questionID, bool granted)
{
    const auto question = std::find_if(questions.begin(), questions.end(),
                                       [&](const Question &q) { return q.request.id == questionID; });
    // An answer to a question this run does not hold is ignored.
    if (question == questions.end())
        return;
    if (granted)
        question->answer = Question::Granted {};
    else
        question->answer = Question::Denied {};
    if (!question->stepIndex)
        return;
    const std::optional<qsizetype> position = stepPosition(*question->stepIndex);
    if (!position)
        return;
    Step &step = steps[*position];
    // A yes only marks the step, which stays pending until the engine starts it. A no skips it at
    // once.
    if (granted) {
        step.wasApproved = true;
    } else {
        step.state = StepState::skipped;
        step.skipReason = QStringLiteral("You said no");
    }
}

void RunState::apply(const EngineEvent &event)
{
    using namespace engineEvent;
    // Numbers must rise, but gaps are allowed. After event 7 a second 7 is dropped, so an event
    // that arrives by two streams counts once; if 9 is folded next, a late 8 is dropped too.
    if (event.run != id || event.seq <= lastSeq)
        return;
    lastSeq = event.seq;
    stage.apply(event, {});

    // Progress, finish and skip events for an unknown step number do nothing; only a start adds a
    // missing step.
    const auto onStep = [this](int index, auto change) {
        if (const std::optional<qsizetype> position = stepPosition(index))
            change(steps[*position]);
    };

    // std::visit needs a handler for every kind of event, so a new kind does not compile until it
    // is handled here.
    std::visit(Overloaded {
                   [&](const RunStarted &) { phase = Phase::intake; },
                   [&](const PhaseEntered &entered) { phase = entered.phase; },
                   [&](const Decided &decided) { decisions.append(decided.decision); },
                   [&](const Understood &understood) { chips = understood.chips; },
                   [&](const Discovered &found) {
                       discovery = Discovery { found.count, found.sample };
                   },
                   [&](const ModelCallStarted &) { ++modelCalls; },
                   [&](const ModelCallFinished &) {},
                   [&](const PlanProposed &proposed) {
                       approach = proposed.approach;
                       // A first plan replaces all steps, while a revised one goes through
                       // mergePlan() and can keep finished work.
                       steps.clear();
                       for (const PlanStep &step : proposed.steps)
                           steps.append(Step::planned(step));
                   },
                   [&](const PlanRevised &revised) {
                       revisions.append(revised.reason);
                       steps = mergePlan(steps, revised.steps);
                   },
                   [&](const ApprovalRequested &asked) {
                       Question question { asked.request, Question::Waiting {}, asked.request.step };
                       // A request that names no step is tied to the first pending one: with step
                       // 1 done and 2 and 3 pending, it is about step 2. With none pending it
                       // stays without a step.
                       if (!question.stepIndex) {
                           const auto pending = std::find_if(steps.cbegin(), steps.cend(), [](const Step &s) {
                               return s.state == StepState::pending;
                           });
                           if (pending != steps.cend())
                               question.stepIndex = pending->index;
                       }
                       questions.append(std::move(question));
                   },
                   [&](const ApprovalResolved &resolved) { resolveQuestion(resolved.id, resolved.granted); },
                   [&](const StepStarted &started) { startStep(started); },
                   [&](const StepProgress &progress) {
                       onStep(progress.index, [&](Step &step) {
                           step.done = progress.done;
                           step.total = progress.total;
                       });
                   },
                   [&](const StepFinished &finished) {
                       onStep(finished.index, [&](Step &step) {
                           step.state = finished.ok ? StepState::done : StepState::failed;
                           step.digest = finished.digest;
                           step.changes = finished.changes;
                           step.milliseconds = finished.milliseconds;
                           // The last progress event may fall short of the end, so a step last
                           // seen at 48 of 50 finishes at 50 of 50.
                           if (finished.ok && step.total)
                               step.done = step.total;
                       });
                   },
                   [&](const StepSkipped &skipped) {
                       onStep(skipped.index, [&](Step &step) {
                           step.state = StepState::skipped;
                           step.skipReason = skipped.reason;
                       });
                   },
                   [&](const ResultCard &card) {
                       const auto found = std::find_if(shown.begin(), shown.end(),
                                                       [&](const Shown &s) { return s.step == card.index; });
                       // A newer card for the same step takes the old one's place in the list,
                       // which keeps the order of the cards steady.
                       if (found != shown.end())
                           found->result = card.card;
                       else
                           shown.append(Shown { card.index, card.card });
                   },
                   [&](const DoorRefused &refused) {
                       refusals.append(Refusal { refused.rule, refused.detail });
                   },
                   [&](const RepairApplied &repair) { repairs.append(repair.repair); },
                   [&](const Verified &verified) {
                       checks.append(Check { verified.check, verified.passed });
                   },
                   [&](const Egress &sent) {
                       // An entry with a ledger id already held is left out, so egressCount() does
                       // not count it twice.
                       if (std::none_of(egress.cbegin(), egress.cend(),
                                        [&](const LedgerEntry &e) { return e.id == sent.entry.id; }))
                           egress.append(sent.entry);
                   },
                   [&](const AnswerDelta &delta) { answer += delta.text; },
                   [&](const RunFinished &finished) { finish(finished.receipt, event.at); },
                   [&](const Undone &undone) { foldUndone(undone.changes); },
               },
               event.kind);
}

void RunState::finish(const Receipt &ended, const QDateTime &at)
{
    receipt = ended;
    finishedAt = at;
    phase = Phase::done;
    isStopping = false;
    // A step still running when the receipt comes counts as done if the run answered or completed,
    // and as failed after any other outcome.
    settle(ended.outcome != Outcome::answered && ended.outcome != Outcome::completed);
}

void RunState::settle(bool runningFailed)
{
    // An answer still being sent is withdrawn as well, since the engine never confirmed it.
    // Granted and denied questions keep their answer.
    for (Question &question : questions)
        if (question.isWaiting() || std::holds_alternative<Question::Sending>(question.answer))
            question.answer = Question::Withdrawn {};
    // Steps done, running and pending become done, failed and skipped when `runningFailed` is set.
    // The skipped one gets no reason.
    for (Step &step : steps) {
        if (step.state == StepState::pending)
            step.state = StepState::skipped;
        else if (step.state == StepState::running)
            step.state = runningFailed ? StepState::failed : StepState::done;
    }
}

void RunState::markStopping()
{
    // Ignored once the run has ended, because the two ways of ending are what clear the mark.
    if (!receipt && !endedWithoutReceipt)
        isStopping = true;
}

void RunState::recordAnswer(QUuid requestID, bool granted)
{
    const auto question = std::find_if(questions.begin(), questions.end(), [&](const Question &q) {
        // Only a waiting question takes an answer, so a no pressed after a yes changes nothing.
        // The engine's ApprovalResolved event later settles it.
        return q.request.id == requestID && q.isWaiting();
    });
    if (question != questions.end())
        question->answer = Question::Sending { granted };
}

void RunState::endWithoutReceipt()
{
    // A receipt already folded is the better account of the end and is left alone.
    if (receipt)
        return;
    endedWithoutReceipt = true;
    isStopping = false;
    settle(true);
}

void RunState::beginPutBack()
{
    // Must come before `undo.value` is overwritten below, as `part` points into it. The other
    // branch clears the copy so that an older list can't return.
    if (const auto *part = std::get_if<UndoState::PartlyRestored>(&undo.value))
        putBackBefore = part->changes;
    else
        putBackBefore.clear();
    undo.value = UndoState::Working {};
}

void RunState::putBackSucceeded(const QList<Change> &restored)
{
    // Merged before `undo.value` changes, because restoredSoFar() reads it. If a was restored
    // earlier and b now, the state holds both; an empty result after an earlier a still counts as
    // restored.
    const QList<Change> merged = mergePutBack(restored, restoredSoFar());
    if (merged.isEmpty())
        undo.value = UndoState::NothingToPutBack {};
    else
        undo.value = UndoState::Restored { merged };
}

void RunState::foldUndone(const QList<Change> &restored)
{
    // The engine's account of what it put back may come after its answer that not everything went back:
    // what failed stays said.
    const QList<Change> merged = mergePutBack(restored, restoredSoFar());
    // The new value is built in full, with the sentence copied, before it replaces the one `part`
    // points into.
    if (const auto *part = std::get_if<UndoState::PartlyRestored>(&undo.value))
        undo.value = UndoState::PartlyRestored { merged, part->sentence };
    else if (const auto *failed = std::get_if<UndoState::Failed>(&undo.value); failed && !merged.isEmpty())
        undo.value = UndoState::PartlyRestored { merged, failed->sentence };
    else
        putBackSucceeded(restored);
}

void RunState::putBackIncomplete(const QList<Change> &restored, const QString &sentence)
{
    // Earlier changes count too: when this try restored nothing but a former one did, the run is
    // partly restored and not failed.
    const QList<Change> merged = mergePutBack(restored, restoredSoFar());
    if (merged.isEmpty())
        undo.value = UndoState::Failed { sentence };
    else
        undo.value = UndoState::PartlyRestored { merged, sentence };
}

void RunState::putBackFailed(const QString &sentence)
{
    // This try restored nothing, so only earlier changes matter. They are kept with the new
    // sentence, and either resulting state lets a put back start again.
    const QList<Change> earlier = restoredSoFar();
    if (earlier.isEmpty())
        undo.value = UndoState::Failed { sentence };
    else
        undo.value = UndoState::PartlyRestored { earlier, sentence };
}

} // namespace orvane::machineui

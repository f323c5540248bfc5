/*
 * Folds a run's steps into groups of neighbours with the same tool and works out what is shown for
 * each group and for the run as one line. A group's state is not stored but computed from its
 * steps on each call; it steers detail() and the choice of the group that StepsLineState speaks
 * for. StepsLineState takes its words from RunSummary once the run has ended, and from the groups
 * before that, so the groups passed in must come from the same run. StepGlyph only carries the
 * chosen kind and translates it into a symbol name and a spoken label.
 */
#include "OrvaneMachineUI/Runs/StepGroup.h"

#include "OrvaneDesign/Chrome/StyleValues.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneMachineUI/Runs/RunSummary.h"
#include "OrvaneMachineUI/Runs/StepWords.h"

#include <algorithm>

namespace orvane::machineui {

using design::OrvaneFormat;

// Order is kept and only neighbours join: steps of tools A, A, B, A give three groups, with A in
// two of them. A group starts with one step, which keeps the rule that steps is never empty; the
// first() calls in the other methods depend on it.
QList<StepGroup> StepGroup::groups(const QList<RunState::Step> &steps)
{
    QList<StepGroup> grouped;
    for (const RunState::Step &step : steps) {
        // Comparing with the first step is enough, since all steps of a group share its tool.
        if (!grouped.isEmpty() && grouped.last().steps.first().tool == step.tool)
            grouped.last().steps.append(step);
        else
            grouped.append(StepGroup { { step } });
    }
    return grouped;
}

// Failed and skipped steps do not count, so a group that is over can stay at 2 of 3.
int StepGroup::doneCount() const
{
    return int(std::count_if(steps.cbegin(), steps.cend(),
                             [](const RunState::Step &s) { return s.state == StepState::done; }));
}

// The tests depend on their order. One running step outweighs all else, then come the uniform
// cases, then groups with nothing pending, and what is left is a group under way.
StepState StepGroup::state() const
{
    const auto any = [this](StepState state) {
        return std::any_of(steps.cbegin(), steps.cend(),
                           [state](const RunState::Step &s) { return s.state == state; });
    };
    const auto every = [this](StepState state) {
        return std::all_of(steps.cbegin(), steps.cend(),
                           [state](const RunState::Step &s) { return s.state == state; });
    };
    if (any(StepState::running))
        return StepState::running;
    if (every(StepState::pending))
        return StepState::pending;
    if (every(StepState::skipped))
        return StepState::skipped;
    // All steps are over at this point. One failure marks the group failed, while done and skipped
    // together read as done.
    if (!any(StepState::pending))
        return any(StepState::failed) ? StepState::failed : StepState::done;
    // Some steps are over and others still pending, as between two steps of a group. This counts
    // as running, so the line does not drop back to pending in the gap.
    return StepState::running;
}

// Differs from plannedTitle only for a group of one, which shows the step's line() here and its
// sentence there.
QString StepGroup::title(const QLocale &locale) const
{
    if (steps.size() == 1)
        return steps.first().line();
    return plannedTitle(locale);
}

QString StepGroup::plannedTitle(const QLocale &locale) const
{
    if (steps.size() == 1)
        return steps.first().sentence;
    // The first step's sentence is a fallback for tools that groupTitle has no row for.
    return StepWords::groupTitle(steps.first().tool, steps.size(), steps.first().sentence, locale);
}

// Three steps with two done give (2, 3), whatever totals the steps have themselves. A lone step
// uses its own numbers: a total of 1 or none gives no progress, and an unset done counts as 0.
std::optional<std::pair<int, int>> StepGroup::progress() const
{
    if (steps.size() > 1)
        return std::pair { doneCount(), int(steps.size()) };
    const RunState::Step &step = steps.first();
    if (!step.total || *step.total < 2)
        return std::nullopt;
    return std::pair { step.done.value_or(0), *step.total };
}

QString StepGroup::detail(const QLocale &locale) const
{
    switch (state()) {
    case StepState::running: {
        // A group can be running without a running step, see state(). Then the latest finished
        // step speaks for it, found by searching from the back. If there is none either, say one
        // failed and one pending, the general line after this block is used.
        if (steps.size() > 1) {
            const auto running = std::find_if(steps.cbegin(), steps.cend(), [](const RunState::Step &s) {
                return s.state == StepState::running;
            });
            if (running != steps.cend())
                return running->line();
            const auto done = std::find_if(steps.crbegin(), steps.crend(), [](const RunState::Step &s) {
                return s.state == StepState::done;
            });
            if (done != steps.crend())
                return done->line();
        }
        return steps.first().domain == u"web" ? QStringLiteral("Online") : QStringLiteral("On this computer");
    }
    case StepState::done: {
        // Steps without a digest, or with an empty one, are passed over, so the counts below are
        // of digests and not of steps.
        QStringList digests;
        for (const RunState::Step &step : steps)
            if (step.digest && !step.digest->isEmpty())
                digests.append(*step.digest);
        if (digests.isEmpty())
            return QStringLiteral("Done");
        if (digests.size() <= 2)
            return digests.join(u' ');
        // From three digests on only the first is shown: "Moved a.txt." and two others give "Moved
        // a.txt, and 2 more." Trimming takes off the full stop that would otherwise stand before
        // the comma.
        return StepWords::trimmedOfDots(digests.first()) + QStringLiteral(", and ")
            + OrvaneFormat::count(digests.size() - 1, QStringLiteral("more"), QStringLiteral("more"), locale)
            + u'.';
    }
    case StepState::failed: {
        // Searches from the back, so the latest failure is the one explained. If it has no digest,
        // earlier failures are not consulted.
        const auto failed = std::find_if(steps.crbegin(), steps.crend(), [](const RunState::Step &s) {
            return s.state == StepState::failed;
        });
        if (failed != steps.crend() && failed->digest)
            return *failed->digest;
        return QStringLiteral("Did not work");
    }
    case StepState::skipped:
        // The first step's reason stands for the whole group.
        return steps.first().skipReason.value_or(QStringLiteral("Not needed"));
    case StepState::pending:
        break;
    }
    return QStringLiteral("Next");
}

QString StepGlyph::symbolName() const
{
    switch (kind) {
    case Kind::number:
        // Numbers up to 50 are part of the symbol's name, so 7 gives "7.circle"; from 51 on it is
        // a circle without a number.
        return number <= 50 ? QString::number(number) + QStringLiteral(".circle") : QStringLiteral("circle");
    case Kind::asking:
        return QStringLiteral("hand.raised.circle.fill");
    case Kind::running:
        return design::SymbolName::newest(QStringLiteral("progress.indicator"),
                                          QStringLiteral("circle.dotted"));
    case Kind::done:
        return QStringLiteral("checkmark.circle.fill");
    case Kind::failed:
        return QStringLiteral("xmark.circle.fill");
    case Kind::skipped:
        return QStringLiteral("minus.circle");
    case Kind::putBack:
        return QStringLiteral("arrow.uturn.backward.circle.fill");
    case Kind::howItWasDone:
        return QStringLiteral("checklist");
    }
    return QStringLiteral("circle");
}

// The label goes by the kind alone, so a numbered glyph says "Not started" and not its number.
QString StepGlyph::accessibilityLabel() const
{
    switch (kind) {
    case Kind::number:
        return QStringLiteral("Not started");
    case Kind::asking:
        return QStringLiteral("Waiting for your answer");
    case Kind::running:
        return QStringLiteral("Working");
    case Kind::done:
        return QStringLiteral("Done");
    case Kind::failed:
        return QStringLiteral("Did not work");
    case Kind::skipped:
        return QStringLiteral("Skipped");
    case Kind::putBack:
        return QStringLiteral("Undone");
    case Kind::howItWasDone:
        return QStringLiteral("Finished");
    }
    return {};
}

// The first case that applies wins: an ended run, no groups yet, a waiting question, a running
// group, the first pending group, and finally the last group.
StepsLineState::StepsLineState(const RunState &run, const QList<StepGroup> &groups, const QLocale &locale)
    : finished(run.hasEnded())
    , steps(int(groups.size()))
{
    using K = StepGlyph::Kind;
    if (finished) {
        const RunSummary summary(run, locale);
        undoTitle = summary.undoTitle;
        text = summary.title;
        // A put back outranks the receipt's outcome, so a failed run that was put back shows the
        // put-back glyph.
        if (run.undo.is<RunState::UndoState::Restored>()
            || run.undo.is<RunState::UndoState::PartlyRestored>()) {
            glyph = StepGlyph::of(K::putBack);
        } else if (!run.receipt) {
            // Has to come before the branches below, which read the receipt without testing it.
            glyph = StepGlyph::of(K::failed);
        } else if (run.receipt->outcome == Outcome::completed && !run.receipt->changes.isEmpty()) {
            // Completed gets the check mark only if something changed. Completed without changes
            // ends in the last branch, together with answered, declined, unable, cancelled and
            // asked.
            glyph = StepGlyph::of(K::done);
        } else if (run.receipt->outcome == Outcome::partial) {
            glyph = StepGlyph::of(K::skipped);
        } else if (run.receipt->outcome == Outcome::failed) {
            glyph = StepGlyph::of(K::failed);
        } else {
            glyph = StepGlyph::of(K::howItWasDone);
            // Replaces the summary's title set above; the undo title stays.
            text = QStringLiteral("How it was done");
        }
        return;
    }

    const RunState::Question *question = run.waitingQuestion();
    // Must return here, as the code below calls groups.last(). In the texts, stopping goes before
    // a waiting question, and both go before the phase.
    if (groups.isEmpty()) {
        glyph = StepGlyph::of(question ? K::asking : K::running);
        if (run.isStopping)
            text = QStringLiteral("Stopping");
        else if (question)
            text = QStringLiteral("Waiting for you");
        else if (run.phase == Phase::compose)
            text = run.answer.isEmpty() ? QStringLiteral("Writing the answer") : QStringLiteral("Answering");
        else if (run.discovery)
            text = QStringLiteral("Looking at what is there");
        else
            text = QStringLiteral("Understanding your request");
        return;
    }

    if (question) {
        // The last group is the fallback when the question names no step or no group holds that
        // step.
        const StepGroup *asked = &groups.last();
        if (question->stepIndex) {
            const auto holding = std::find_if(groups.cbegin(), groups.cend(), [&](const StepGroup &g) {
                // Compares the step's own index field, not its position in the group.
                return std::any_of(g.steps.cbegin(), g.steps.cend(),
                                   [&](const RunState::Step &s) { return s.index == *question->stepIndex; });
            });
            if (holding != groups.cend())
                asked = &*holding;
        }
        glyph = StepGlyph::of(K::asking);
        // A step that has not started is described by its plan, any other by its current title.
        text = asked->state() != StepState::pending ? asked->title(locale) : asked->plannedTitle(locale);
        return;
    }
    const auto running = std::find_if(groups.cbegin(), groups.cend(),
                                      [](const StepGroup &g) { return g.state() == StepState::running; });
    if (running != groups.cend()) {
        glyph = StepGlyph::of(K::running);
        // Three read_file steps have the title "Read 3 files", which becomes "Reading 3 files…".
        text = StepWords::progressive(running->title(locale));
        if (const auto progress = running->progress(); progress && progress->second > 1) {
            total = progress->second;
            // Capped at the total, so a step that reports 12 of 10 shows 10 of 10.
            done = std::min(progress->first, progress->second);
        }
        return;
    }
    const auto pending = std::find_if(groups.cbegin(), groups.cend(),
                                      [](const StepGroup &g) { return g.state() == StepState::pending; });
    if (pending != groups.cend()) {
        // The number is muted once any group has left the pending state, that is in a gap between
        // groups; before the first one starts it is not.
        const bool quiet = std::any_of(groups.cbegin(), groups.cend(),
                                       [](const StepGroup &g) { return g.state() != StepState::pending; });
        // Positions count from 0 and the glyph from 1: the third group shows 3.
        glyph = StepGlyph::numbered(int(pending - groups.cbegin()) + 1, quiet);
        text = pending->plannedTitle(locale);
        return;
    }
    // No group is running or pending any more, though the run has not ended. The last group alone
    // decides the glyph, even if an earlier one failed.
    const StepGroup &last = groups.last();
    const StepState state = last.state();
    glyph = StepGlyph::of(state == StepState::failed        ? K::failed
                              : state == StepState::skipped ? K::skipped
                                                            : K::done);
    text = last.title(locale);
}

} // namespace orvane::machineui

// A run's plan steps as the lines that show them: consecutive steps of one tool make one line, with one
// state, a title, a count and a short detail; and what the run's one-line steps line says. Pure values,
// recomputed from the run state whenever a view draws.
#pragma once

#include "OrvaneMachineUI/Runs/RunState.h"

#include <QLocale>

namespace orvane::machineui {

struct StepGroup {
    QList<RunState::Step> steps; // never empty

    static QList<StepGroup> groups(const QList<RunState::Step> &steps);

    int id() const { return steps.first().index; }
    int doneCount() const;
    StepState state() const;
    QString title(const QLocale &locale) const;
    QString plannedTitle(const QLocale &locale) const;
    // (done, total) of a group of several steps, or of one step with a total above 1.
    std::optional<std::pair<int, int>> progress() const;
    QString detail(const QLocale &locale) const;

    bool operator==(const StepGroup &) const = default;
};

// The state glyph of a step or of a run's steps line.
struct StepGlyph {
    enum class Kind { number, asking, running, done, failed, skipped, putBack, howItWasDone };

    Kind kind = Kind::number;
    int number = 0; // for `number`
    bool quiet = false; // for `number`: muted

    static StepGlyph numbered(int number, bool quiet) { return { Kind::number, number, quiet }; }
    static StepGlyph of(Kind kind) { return { kind, 0, false }; }

    QString symbolName() const;
    QString accessibilityLabel() const;

    bool operator==(const StepGlyph &other) const
    {
        return kind == other.kind
            && (kind != Kind::number || (number == other.number && quiet == other.quiet));
    }
};

// What the run's steps line says.
struct StepsLineState {
    StepGlyph glyph;
    QString text;
    std::optional<int> done; // only together with total
    std::optional<int> total;
    bool finished = false;
    int steps = 0; // number of step groups
    std::optional<QString> undoTitle;

    StepsLineState() = default;
    StepsLineState(const RunState &run, const QList<StepGroup> &groups, const QLocale &locale);

    bool operator==(const StepsLineState &) const = default;
};

} // namespace orvane::machineui

// The headline of a run: the title and the line under it at the end of a run (also a run's line in the
// activity list and the panel), the look of the end view, the put-back button's title and what left the
// computer; with the sentences it is made of. Computed from a run state whenever a view needs it. English
// texts; numbers in the locale the caller passes.
#pragma once

#include "OrvaneMachineUI/Runs/RunState.h"

#include <QLocale>

namespace orvane::machineui {

struct RunSummary {
    // The look of the end-of-run view.
    enum class Outcome { done, partial, failed, question };

    struct Words {
        QString singular;
        QString plural;
        QString verb;
        bool operator==(const Words &) const = default;
    };

    QString title;
    QString detail;
    Outcome outcome = Outcome::done;
    std::optional<QString> undoTitle; // none hides the button
    QString egress;

    RunSummary() = default;
    RunSummary(const RunState &run, const QLocale &locale);

    // "Nothing left this Mac", or "3 requests left this Mac".
    static QString egressSentence(int count, const QLocale &locale);
    // One sentence summing up the changes; none for none.
    static std::optional<QString> changesSentence(const QList<Change> &changes, const QLocale &locale);
    static Words kindWords(Change::Kind kind);
    // The nouns of the items the changes concern (events, drafts, emails...), when they all are of one
    // known kind.
    static std::optional<Words> itemWords(Change::Kind kind, const QList<Change> &changes);
    // "Put back 2 items", "There was nothing to put back" ...; none before a put back was asked.
    static std::optional<QString> undoSentence(const RunState::UndoState &undo, const QLocale &locale);
    // "1 item", "3 items".
    static QString countedItems(qsizetype count, const QLocale &locale);

    bool operator==(const RunSummary &) const = default;
};

} // namespace orvane::machineui

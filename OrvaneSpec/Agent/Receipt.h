// What a run hands to the rest of the application: how it ended and what it leaves (the receipt), the
// planned steps, a text attached to the request, and the error of putting a run back.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Agent/ModelClient.h"
#include "OrvaneSpec/Agent/TurnContext.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"
#include "OrvaneSpec/Tools/Change.h"
#include "OrvaneSpec/Tools/RiskTier.h"
#include "OrvaneSpec/Web/SourceLink.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace orvane {

// How a run ended.
ORVANE_ENUM(Outcome, answered, completed, partial, declined, unable, failed, cancelled, asked)

inline size_t qHash(Outcome outcome, size_t seed = 0)
{
    return ::qHash(toString(outcome), seed);
}

// One step of a run's plan; its index is its identity.
struct PlanStep {
    int index = 0; // position in the plan
    QString tool; // snake_case name
    QString domain;
    QString sentence; // the step in one sentence for the person
    RiskTier tier = RiskTier::read;

    bool operator==(const PlanStep &) const = default;
};

inline size_t qHash(const PlanStep &step, size_t seed = 0)
{
    return hashFields(seed, step.index, step.tool, step.domain, step.sentence, step.tier);
}

// What a finished run leaves.
struct Receipt {
    Outcome outcome = Outcome::answered;
    QString answer;
    QList<Change> changes; // every change the run made
    bool undoable = false; // whether the run's changes can be put back
    QSet<QUuid> restorable; // ids of the changes that can still be put back
    int steps = 0;
    int modelCalls = 0;
    ModelUsage usage;
    qint64 milliseconds = 0;
    int egressCount = 0; // requests that left the computer
    QList<SourceLink> sources;
    std::optional<TurnContext> context; // what the next turn knows

    Receipt() = default;
    // Without `restorable`, every change can be put back when the run is undoable, none otherwise.
    Receipt(Outcome ended, QString text, QList<Change> made, bool canUndo,
            std::optional<QSet<QUuid>> stillRestorable, int stepCount, int calls, ModelUsage tokens,
            qint64 duration, int egresses, QList<SourceLink> links, std::optional<TurnContext> next);

    // The ids of all changes when undoable, else none.
    static QSet<QUuid> allRestorable(const QList<Change> &changes, bool undoable);

    bool operator==(const Receipt &) const = default;
};

inline size_t qHash(const Receipt &r, size_t seed = 0)
{
    return hashFields(seed, r.outcome, r.answer, r.changes, r.undoable, r.restorable, r.steps, r.modelCalls,
                      r.usage.inputTokens, r.usage.outputTokens, r.milliseconds, r.egressCount, r.sources,
                      r.context);
}

// A text selected in another app and attached to a request.
struct AttachedText {
    QString text;
    std::optional<QString> source; // the app it was selected in, when known

    // "the text selected in Safari", or "… in another app" when the app is not known.
    QString sourcePhrase() const;

    bool operator==(const AttachedText &) const = default;
};

inline size_t qHash(const AttachedText &t, size_t seed = 0)
{
    return hashFields(seed, t.text, t.source);
}

// Why putting a run back did not put back everything. No JSON form.
struct UndoError {
    ORVANE_MEMBER_ENUM(Reason, runStillActive, incomplete, noRecord)

    Reason reason = Reason::incomplete;
    QList<Change> restored; // what was put back before the failure
    QStringList failures; // one sentence per change that was not put back

    // The sentence a failure gives for an item that left the Trash for good.
    static QString trashEmptied();
    // The sentence shown to the person.
    QString errorDescription() const;

    bool operator==(const UndoError &) const = default;
};

inline size_t qHash(const UndoError &e, size_t seed = 0)
{
    return hashFields(seed, e.reason, e.restored, e.failures);
}

} // namespace orvane

// Every field by name, all required.
ORVANE_DECLARE_CODER(orvane::PlanStep)
// "restorable", "sources" always written; a missing "restorable" reads as every change when undoable and
// none otherwise, missing "sources" as none; "context" left out when absent.
ORVANE_DECLARE_CODER(orvane::Receipt)
// "text" required, "source" left out when absent.
ORVANE_DECLARE_CODER(orvane::AttachedText)

// Everything the interface knows about one agent run: the request, how it was understood, the plan and
// each step's progress, the questions put to the person, what was refused, checked and sent off the
// computer, the answer as it streams in, the receipt that ends the run, and the state of putting it back.
// A plain value: the run model makes it and changes it only through apply() and the updates below; views
// read it and the run words.
#pragma once

#include "OrvaneDesign/Orb/OrbValues.h"
#include "OrvaneSpec/Agent/EngineEvent.h"
#include "OrvaneSpec/Agent/StageState.h"
#include "OrvaneSpec/Agent/StepState.h"
#include "OrvaneSpec/Library/LibraryRecords.h"

#include <QDateTime>
#include <QList>
#include <QUuid>

#include <optional>
#include <variant>

namespace orvane::machineui {

struct RunState {
    struct Step {
        int index = 0; // the plan's step number; the step's identity
        QString tool; // snake_case
        QString domain; // empty for a step the plan did not list
        QString sentence;
        std::optional<QString> summary; // what the engine said when the step started
        RiskTier tier = RiskTier::read;
        StepState state = StepState::pending;
        std::optional<int> done;
        std::optional<int> total;
        std::optional<QString> digest;
        QList<Change> changes;
        std::optional<int> milliseconds;
        std::optional<QString> skipReason;
        bool wasApproved = false;

        // A pending step as the plan lists it.
        static Step planned(const PlanStep &step);
        // Its summary when there is one, else its sentence.
        QString line() const { return summary.value_or(sentence); }

        bool operator==(const Step &) const = default;
    };

    struct Question {
        struct Waiting {
            bool operator==(const Waiting &) const = default;
        };
        // Chosen, and on its way to the engine.
        struct Sending {
            bool granted = false;
            bool operator==(const Sending &) const = default;
        };
        struct Granted {
            bool operator==(const Granted &) const = default;
        };
        struct Denied {
            bool operator==(const Denied &) const = default;
        };
        // The run ended before an answer.
        struct Withdrawn {
            bool operator==(const Withdrawn &) const = default;
        };
        using Answer = std::variant<Waiting, Sending, Granted, Denied, Withdrawn>;

        ApprovalRequest request;
        Answer answer = Waiting {};
        std::optional<int> stepIndex; // the step it is about

        bool isWaiting() const { return std::holds_alternative<Waiting>(answer); }
        // Yes or no as the person said (sent or settled); none while waiting or withdrawn.
        std::optional<bool> said() const;

        bool operator==(const Question &) const = default;
    };

    struct Discovery {
        int count = 0;
        QStringList sample;
        bool operator==(const Discovery &) const = default;
    };
    struct Check {
        QString text;
        bool passed = false;
        bool operator==(const Check &) const = default;
    };
    struct Refusal {
        QString rule;
        QString detail;
        bool operator==(const Refusal &) const = default;
    };
    // A result card of a step; at most one per step.
    struct Shown {
        int step = 0;
        RichResult result;
        bool operator==(const Shown &) const = default;
    };

    struct UndoState {
        struct NotAsked {
            bool operator==(const NotAsked &) const = default;
        };
        struct Working {
            bool operator==(const Working &) const = default;
        };
        struct Restored {
            QList<Change> changes;
            bool operator==(const Restored &) const = default;
        };
        struct NothingToPutBack {
            bool operator==(const NothingToPutBack &) const = default;
        };
        struct PartlyRestored {
            QList<Change> changes;
            QString sentence; // what failed
            bool operator==(const PartlyRestored &) const = default;
        };
        struct Failed {
            QString sentence;
            bool operator==(const Failed &) const = default;
        };
        using Value = std::variant<NotAsked, Working, Restored, NothingToPutBack, PartlyRestored, Failed>;

        Value value = NotAsked {};

        template <typename Case> bool is() const { return std::holds_alternative<Case>(value); }
        // The states from which a put back may start.
        bool acceptsPutBack() const { return is<NotAsked>() || is<PartlyRestored>() || is<Failed>(); }

        bool operator==(const UndoState &) const = default;
    };

    enum class Moment { understanding, planning, working, asking, answering, finished };

    // Fixed when the state is made.
    QUuid id;
    QString request;
    QDateTime startedAt;
    QList<DuplicateGroup> duplicates;
    std::optional<QString> routine;
    std::optional<QString> shortcut;
    std::optional<QString> page;

    Phase phase = Phase::intake;
    StageState stage;
    QList<Chip> chips;
    QList<DecisionRecord> decisions;
    std::optional<Discovery> discovery;
    std::optional<QString> approach;
    QList<Step> steps;
    QList<Shown> shown;
    QList<QString> revisions;
    QList<Question> questions;
    QList<Refusal> refusals;
    QList<QString> repairs;
    QList<Check> checks;
    QList<LedgerEntry> egress; // at most one per ledger id
    int modelCalls = 0;
    QString answer;
    std::optional<Receipt> receipt;
    std::optional<QDateTime> finishedAt;
    UndoState undo;
    bool isStopping = false;
    bool endedWithoutReceipt = false;
    QList<Change> putBackBefore; // what was already restored when the running put back began
    int lastSeq = -1;

    RunState() = default;
    RunState(QUuid runID, QString requestText, QDateTime started, QList<DuplicateGroup> groups = {},
             std::optional<QString> routineName = std::nullopt,
             std::optional<QString> shortcutName = std::nullopt,
             std::optional<QString> pageName = std::nullopt);

    // Derived values.
    bool hasEnded() const { return receipt.has_value() || endedWithoutReceipt; }
    // The receipt's changes once there is one; until then every step's, step by step.
    QList<Change> changes() const;
    // The latest question still waiting for an answer.
    const Question *waitingQuestion() const;
    const Step *runningStep() const;
    bool canPutBack() const;
    design::OrbActivity orbActivity() const;
    Moment moment() const;
    QList<Change> restoredSoFar() const;
    // The summaries of the settings put back, when the run changed settings only and all were put back.
    std::optional<QStringList> restoredSettings() const;
    bool wasPutBack(const Change &change) const;
    int egressCount() const;
    // The result cards worth showing (files only when the run left everything untouched), agendas
    // marked by the later ones.
    QList<Shown> shownResults() const;
    // A fact or photos card carries the answer, and every step only read.
    bool isQuiet() const;

    // Each agenda card marked by the agenda cards after it; everything else as it is.
    static QList<Shown> mergeAgendaCards(const QList<Shown> &shown);

    // Updates.
    void apply(const EngineEvent &event);
    void markStopping();
    void recordAnswer(QUuid requestID, bool granted);
    void endWithoutReceipt();
    void putBackSucceeded(const QList<Change> &restored);
    void putBackIncomplete(const QList<Change> &restored, const QString &sentence);
    void putBackFailed(const QString &sentence);
    // Marks the start of a put back: remembers what was restored so far and becomes `working`.
    void beginPutBack();

    // The plan's new steps, keeping the old finished steps of a leading run of unchanged tools.
    static QList<Step> mergePlan(const QList<Step> &old, const QList<PlanStep> &plan);
    // The earlier changes followed by the new ones whose ids are not among them yet.
    static QList<Change> mergePutBack(const QList<Change> &added, const QList<Change> &earlier);

    bool operator==(const RunState &) const = default;

private:
    std::optional<qsizetype> stepPosition(int index) const;
    void sortSteps();
    void finish(const Receipt &ended, const QDateTime &at);
    // Ends open questions and steps; `runningFailed` says what a running step became.
    void settle(bool runningFailed);
    void startStep(const engineEvent::StepStarted &started);
    void resolveQuestion(QUuid id, bool granted);
    // What the engine reports it put back.
    void foldUndone(const QList<Change> &restored);
};

} // namespace orvane::machineui

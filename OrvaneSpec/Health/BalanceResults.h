// The records that travel through Balance the Load: what a look at the load found (candidates, each
// an app to quit or a process to slow, or the sentence why there is nothing to do), what carrying
// them out did, the full account of one balancing by the agent's tools, and why a process could not
// be moved. The sentences these records carry are written by their makers; the records make only
// their identities, titles and a few joined names. JSON of LoadBalanced in BalanceResultsJson.h.
#pragma once

#include "OrvaneSpec/Health/LoadReading.h"
#include "OrvaneSpec/Health/VitalsSnapshot.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace orvane {

// The pseudo path of every change that Balance the Load records: "system:balance".
QString balanceChangePath();

struct BalanceCandidate {
    // Ask this app to quit, as when the user quits it.
    struct Quit {
        LoadApp app;
        bool operator==(const Quit &) const = default;
    };
    // Move this process to the background class.
    struct Slow {
        LoadProcess process;
        bool operator==(const Slow &) const = default;
    };
    using Action = std::variant<Quit, Slow>;

    Action action;
    QString why; // why this candidate is offered
    bool preferred = false; // chosen when the list is offered

    // "quit-" or "slow-" and the process key: "slow-512:7200". The flow keys its choices by it.
    QString id() const;
    // The app's name; for a process its name when it belongs to an app, else its display name.
    QString title() const;
    // The path whose icon stands for the candidate: the app's bundle, else the process's app, else
    // its executable.
    QString iconPath() const;
    bool operator==(const BalanceCandidate &) const = default;
};

struct BalanceFound {
    QList<BalanceCandidate> candidates; // in the order offered
    QString nothing; // why there is nothing to balance; shown when there are no candidates
    LoadReading reading; // the reading the candidates were found in
    bool operator==(const BalanceFound &) const = default;
};

struct BalanceOutcome {
    QString sentence; // what was done, for the user
    QList<LoadProcess> slowed; // putting back moves exactly these back
    bool operator==(const BalanceOutcome &) const = default;
};

// What one balancing by the agent's tools did, before and after.
struct LoadBalanced {
    struct Figures {
        std::optional<double> performance; // absent when the reading had none
        double processor = 0;
        quint64 memoryUsed = 0;
        quint64 memoryTotal = 0;
        VitalsSnapshot::Pressure pressure = VitalsSnapshot::Pressure::normal;

        static Figures fromReading(const LoadReading &reading);
        bool operator==(const Figures &) const = default;
    };

    // The moved processes that share one name.
    struct Moved {
        QString name;
        qint64 processes = 0;
        double cpuPercent = 0; // added up, percent of one core
        std::optional<QString> app; // of the first of them
        QString path; // the executable of the first of them

        const QString &id() const { return name; }
        bool operator==(const Moved &) const = default;
    };

    // One app asked to quit.
    struct Closed {
        QString name;
        QString bundle;
        quint64 memoryBytes = 0; // when it was asked
        std::optional<double> unusedMinutes;

        const QString &id() const { return bundle; }
        bool operator==(const Closed &) const = default;
    };

    // Health scores, 0 to 100.
    struct Scores {
        qint64 before = 0;
        qint64 after = 0;
        bool operator==(const Scores &) const = default;
    };

    Figures before;
    Figures after; // after acting and letting the machine settle
    QList<Moved> moved; // one entry per name
    QList<Closed> quit; // asked to quit and gone
    QList<Closed> stillOpen; // asked to quit and still open (perhaps asking about unsaved work)
    bool putBack = false; // the moved processes are back on every core
    std::optional<Scores> score; // absent when either reading had no thermal state

    qint64 movedProcessCount() const;
    bool hasCoreKinds() const { return before.performance.has_value(); }
    LoadBalanced markedPutBack() const;
    // "open Mail, Notes and Photos"; nothing when no app was quit.
    std::optional<QString> reopenPhrase() const;

    bool operator==(const LoadBalanced &) const = default;
};

// Why a process was not moved.
struct ProcessControlFailure {
    // It has ended, or its id now names another process (its start time no longer matches).
    struct Gone {
        bool operator==(const Gone &) const = default;
    };
    // Another user's, a system process, this application itself, an id below 2, or the kernel
    // refused for want of permission.
    struct NotAllowed {
        bool operator==(const NotAllowed &) const = default;
    };
    // Any other refusal; `text` is Linux's own description of the error.
    struct Failed {
        QString text;
        bool operator==(const Failed &) const = default;
    };
    std::variant<Gone, NotAllowed, Failed> value;

    static ProcessControlFailure gone() { return { Gone {} }; }
    static ProcessControlFailure notAllowed() { return { NotAllowed {} }; }
    static ProcessControlFailure failed(QString text) { return { Failed { std::move(text) } }; }
    bool isGone() const { return std::holds_alternative<Gone>(value); }
    bool isNotAllowed() const { return std::holds_alternative<NotAllowed>(value); }

    bool operator==(const ProcessControlFailure &) const = default;
};

size_t qHash(const BalanceCandidate::Quit &v, size_t seed = 0);
size_t qHash(const BalanceCandidate::Slow &v, size_t seed = 0);
size_t qHash(const BalanceCandidate &v, size_t seed = 0);
size_t qHash(const BalanceFound &v, size_t seed = 0);
size_t qHash(const BalanceOutcome &v, size_t seed = 0);
size_t qHash(const LoadBalanced::Figures &v, size_t seed = 0);
size_t qHash(const LoadBalanced::Moved &v, size_t seed = 0);
size_t qHash(const LoadBalanced::Closed &v, size_t seed = 0);
size_t qHash(const LoadBalanced::Scores &v, size_t seed = 0);
size_t qHash(const LoadBalanced &v, size_t seed = 0);
size_t qHash(const ProcessControlFailure::Failed &v, size_t seed = 0);
size_t qHash(const ProcessControlFailure &v, size_t seed = 0);

} // namespace orvane

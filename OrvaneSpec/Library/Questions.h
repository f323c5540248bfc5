// Closed questions put to the on-device language model about a request, and its answers: a choice
// among named options, a level on an ordered scale, or a yes-or-no judgement. Each answer carries its
// whole normalised distribution and one confidence between 0 and 1 worked out from it. Plain values;
// nothing fills them at run time until a decision model exists.
#pragma once

#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Agent/DecisionRecord.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace orvane {

struct ChoiceQuestion {
    struct Option {
        QString name; // snake_case; becomes the answer
        QString criterion; // the sentence by which the model judges whether it fits
        bool operator==(const Option &) const = default;
    };

    QString id;
    QString instructions;
    QList<Option> options;

    bool operator==(const ChoiceQuestion &) const = default;
};

struct ScoreQuestion {
    QString id;
    QString instructions;
    QStringList levels; // lowest first; a level is its index

    bool operator==(const ScoreQuestion &) const = default;
};

// A yes-or-no question.
struct NoulQuestion {
    QString id;
    QString instructions;
    std::optional<QString> yes; // the sentence describing the yes case
    std::optional<QString> no;

    bool operator==(const NoulQuestion &) const = default;
};

struct Question {
    std::variant<ChoiceQuestion, ScoreQuestion, NoulQuestion> value;

    QString id() const;
    bool operator==(const Question &) const = default;
};

struct ChoiceAnswer {
    QString choice; // the chosen option's name
    QMap<QString, double> probabilities; // option name to normalised probability
    double confidence = 0;

    // One raw probability per option, in option order; at least one option (the caller's promise).
    ChoiceAnswer(const QStringList &options, const QList<double> &rawProbabilities);
    ChoiceAnswer() = default;

    bool operator==(const ChoiceAnswer &) const = default;
};

struct ScoreAnswer {
    double score = 0; // the expected level
    int mostLikelyLevel = 0;
    QList<double> probabilities; // normalised, lowest level first
    double confidence = 0;

    // One raw probability per level, lowest first; at least two levels (the caller's promise).
    explicit ScoreAnswer(const QList<double> &rawProbabilities);
    ScoreAnswer() = default;

    bool operator==(const ScoreAnswer &) const = default;
};

struct NoulAnswer {
    double probability = 0; // of yes, within 0 and 1

    explicit NoulAnswer(double rawProbability);
    NoulAnswer() = default;

    bool isYes() const { return probability >= 0.5; }
    double confidence() const;
    bool operator==(const NoulAnswer &) const = default;
};

struct Answer {
    std::variant<ChoiceAnswer, ScoreAnswer, NoulAnswer> value;

    double confidence() const;
    // The chosen option's name; the most likely level's digits ("2"); "yes" or "no".
    QString label() const;
    std::optional<ChoiceAnswer> choice() const;
    std::optional<ScoreAnswer> score() const;
    std::optional<NoulAnswer> noul() const;

    bool operator==(const Answer &) const = default;
};

// The three confidence rules.
struct Confidence {
    Confidence() = delete;

    // How far the top probability stands above the uniform 1/n, scaled to 0..1; 1 for fewer than 2 options.
    static double choice(double top, int optionCount);
    // 1 less the spread around the most likely level over that of a flat scale; 1 for fewer than 2 levels.
    static double score(const QList<double> &probabilities);
    // |2p - 1|.
    static double noul(double probability);
};

// An answer with who gave it and how long it took.
struct Decided {
    Answer answer;
    DecisionRecord::Source source = DecisionRecord::Source::rule;
    int milliseconds = 0;

    bool operator==(const Decided &) const = default;
};

inline size_t qHash(const ChoiceQuestion::Option &o, size_t seed = 0)
{
    return hashFields(seed, o.name, o.criterion);
}

inline size_t qHash(const ChoiceQuestion &q, size_t seed = 0)
{
    return hashFields(seed, q.id, q.instructions, q.options);
}

inline size_t qHash(const ScoreQuestion &q, size_t seed = 0)
{
    return hashFields(seed, q.id, q.instructions, q.levels);
}

inline size_t qHash(const NoulQuestion &q, size_t seed = 0)
{
    return hashFields(seed, q.id, q.instructions, q.yes, q.no);
}

inline size_t qHash(const Question &q, size_t seed = 0)
{
    return hashFields(seed, q.value);
}

inline size_t qHash(const ChoiceAnswer &a, size_t seed = 0)
{
    return hashFields(seed, a.choice, a.probabilities, a.confidence);
}

inline size_t qHash(const ScoreAnswer &a, size_t seed = 0)
{
    return hashFields(seed, a.score, a.mostLikelyLevel, a.probabilities, a.confidence);
}

inline size_t qHash(const NoulAnswer &a, size_t seed = 0)
{
    return hashFields(seed, a.probability);
}

inline size_t qHash(const Answer &a, size_t seed = 0)
{
    return hashFields(seed, a.value);
}

inline size_t qHash(const Decided &d, size_t seed = 0)
{
    return hashFields(seed, d.answer, d.source, d.milliseconds);
}

} // namespace orvane

/*
 * Turns raw probabilities into answers: the constructors bring the values into range, pick the
 * result and measure how far it stands from indifference. Choice and score answers store their
 * confidence when built, while a NoulAnswer works it out at each call. Answer holds one of these
 * kinds in a variant, and its methods test for a choice, then a score, and take what remains as a
 * NoulAnswer.
 */
#include "OrvaneSpec/Library/Questions.h"

#include <cmath>

namespace orvane {

namespace {

// Divides by the sum when it is above 0; otherwise (0, negative or not a number) every value
// gets 1/n. Single values are not clipped: only their sum is tested.
QList<double> normalised(const QList<double> &raw)
{
    double sum = 0;
    for (const double value : raw)
        sum += value;
    QList<double> result;
    result.reserve(raw.size());
    if (sum > 0) {
        for (const double value : raw)
            result.append(value / sum);
    } else {
        for (qsizetype i = 0; i < raw.size(); ++i)
            result.append(1.0 / double(raw.size()));
    }
    return result;
}

// The index of the greatest value; among equal values the first.
qsizetype indexOfGreatest(const QList<double> &values)
{
    // An empty list also gives 0, which is then no valid index, so a caller that might pass one
    // must read the element with value().
    qsizetype best = 0;
    for (qsizetype i = 1; i < values.size(); ++i) {
        if (values[i] > values[best])
            best = i;
    }
    return best;
}

double clampedToUnit(double value)
{
    if (!(value >= 0)) // below 0, or not a number
        return 0;
    return value > 1 ? 1 : value;
}

} // namespace

QString Question::id() const
{
    // Compiles only while every kind of question has an id member and all of these have the same
    // type.
    return std::visit([](const auto &question) { return question.id; }, value);
}

ChoiceAnswer::ChoiceAnswer(const QStringList &options, const QList<double> &rawProbabilities)
{
    Q_ASSERT_X(!options.isEmpty() && options.size() == rawProbabilities.size(), "ChoiceAnswer",
               "one probability per option, at least one option");
    const QList<double> values = normalised(rawProbabilities);
    const qsizetype chosen = indexOfGreatest(values);
    // The assertion above is absent from release builds; value() here and the double bound of the
    // loop keep lists of unequal length from being read past their end.
    choice = options.value(chosen);
    for (qsizetype i = 0; i < options.size() && i < values.size(); ++i) {
        if (!probabilities.contains(options[i]))
            probabilities.insert(options[i], values[i]); // a repeated name keeps its first value
    }
    confidence = Confidence::choice(values.value(chosen), int(options.size()));
}

ScoreAnswer::ScoreAnswer(const QList<double> &rawProbabilities)
    : probabilities(normalised(rawProbabilities))
{
    Q_ASSERT_X(rawProbabilities.size() >= 2, "ScoreAnswer", "at least two levels");
    mostLikelyLevel = int(indexOfGreatest(probabilities));
    // The score is the mean level, counted from 0: probabilities 0.2, 0.5 and 0.3 add up to 0.5 +
    // 0.6 = 1.1, while the most likely level is 1.
    for (qsizetype i = 0; i < probabilities.size(); ++i)
        score += double(i) * probabilities[i];
    confidence = Confidence::score(probabilities);
}

NoulAnswer::NoulAnswer(double rawProbability)
    : probability(clampedToUnit(rawProbability))
{
}

double NoulAnswer::confidence() const
{
    return Confidence::noul(probability);
}

double Confidence::choice(double top, int optionCount)
{
    // With a single option the divisor below would be 0.
    if (optionCount < 2)
        return 1;
    const double uniform = 1.0 / double(optionCount);
    // Rescales so that an even spread gives 0 and certainty gives 1: with four options a top value
    // of 0.7 gives (0.7 - 0.25) / 0.75 = 0.6.
    return clampedToUnit((top - uniform) / (1 - uniform));
}

double Confidence::score(const QList<double> &probabilities)
{
    const qsizetype n = probabilities.size();
    if (n < 2)
        return 1;
    // The spread is the mean distance from the most likely level. For 0.1, 0.8 and 0.1 it is 0.2.
    const qsizetype m = indexOfGreatest(probabilities);
    double spread = 0;
    for (qsizetype i = 0; i < n; ++i)
        spread += probabilities[i] * std::abs(double(i - m));
    // The baseline is the mean distance from the middle when all levels are equally likely: for
    // three levels (1 + 0 + 1) / 3 = 0.67, so a spread of 0.2 gives a confidence of 0.7.
    const double centre = double(n - 1) * 0.5;
    double baseline = 0;
    for (qsizetype i = 0; i < n; ++i)
        baseline += std::abs(double(i) - centre);
    baseline /= double(n);
    if (!(baseline > 0))
        return 1;
    const double confidence = 1 - spread / baseline;
    // The spread can exceed the baseline: 0.5, 0 and 0.5 give a spread of 1 against 0.67, and the
    // negative result becomes 0.
    return confidence < 0 ? 0 : confidence;
}

double Confidence::noul(double probability)
{
    // 0.5 gives 0 and both ends give 1, so a firm no counts as much as a firm yes: 0.1 and 0.9
    // both give 0.8.
    return std::abs(2 * probability - 1);
}

double Answer::confidence() const
{
    if (const auto *choiceAnswer = std::get_if<ChoiceAnswer>(&value))
        return choiceAnswer->confidence;
    if (const auto *scoreAnswer = std::get_if<ScoreAnswer>(&value))
        return scoreAnswer->confidence;
    return std::get<NoulAnswer>(value).confidence();
}

QString Answer::label() const
{
    if (const auto *choiceAnswer = std::get_if<ChoiceAnswer>(&value))
        return choiceAnswer->choice;
    if (const auto *scoreAnswer = std::get_if<ScoreAnswer>(&value))
        return QString::number(scoreAnswer->mostLikelyLevel);
    return std::get<NoulAnswer>(value).isYes() ? QStringLiteral("yes") : QStringLiteral("no");
}

std::optional<ChoiceAnswer> Answer::choice() const
{
    if (const auto *answer = std::get_if<ChoiceAnswer>(&value))
        return *answer;
    return std::nullopt;
}

std::optional<ScoreAnswer> Answer::score() const
{
    if (const auto *answer = std::get_if<ScoreAnswer>(&value))
        return *answer;
    return std::nullopt;
}

std::optional<NoulAnswer> Answer::noul() const
{
    if (const auto *answer = std::get_if<NoulAnswer>(&value))
        return *answer;
    return std::nullopt;
}

} // namespace orvane

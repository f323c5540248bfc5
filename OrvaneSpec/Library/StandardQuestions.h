// The fixed questions a decision model puts to the language model about a typed request, with the
// model's measured accuracy on each; and the calendar questions. Shared constants made once.
#pragma once

#include "OrvaneSpec/Library/Questions.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace orvane {

struct StandardQuestions {
    StandardQuestions() = delete;

    static const ChoiceQuestion &intent(); // which kind of request, by its final aim
    static const NoulQuestion &destructive(); // deletes, overwrites, sends or spends
    static const ScoreQuestion &risk(); // the most consequential step, levels 0 to 3
    static const QList<Question> &all(); // intent, destructive, risk

    // Fractions of answers found right when the model was measured.
    static const QMap<QString, double> &measuredModelAccuracy();
    static const QMap<QString, QMap<QString, double>> &measuredModelAnswerAccuracy();
    static constexpr double unmeasuredModelAccuracy = 0.66;

    // The tool domain that serves an intent ("files", "calendar", ...); none for "chat" and any name
    // not in the table (the name is compared exactly).
    static std::optional<QString> domain(const QString &intent);
};

struct CalendarQuestions {
    CalendarQuestions() = delete;

    static const ChoiceQuestion &action(); // what a calendar or reminder request wants done
    static const NoulQuestion &isCall(); // whether an event is held by phone or video

    // "Event: " and the title, and when a place is given (even an empty one) a line "Where: " and it.
    static QString callState(const QString &title, const std::optional<QString> &place);
};

} // namespace orvane

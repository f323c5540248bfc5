// How the engine understood a request, in words: the chips worth showing, the one-line note of the
// understanding, and each recorded decision's question, answer and note. Pure functions; English texts,
// numbers in the locale the caller passes.
#pragma once

#include "OrvaneSpec/Agent/Chip.h"
#include "OrvaneSpec/Agent/DecisionRecord.h"

#include <QLocale>

#include <optional>

namespace orvane::machineui {

struct UnderstoodWords {
    UnderstoodWords() = delete;

    // Every chip but the one naming the place the run works in.
    static QList<Chip> chips(const QList<Chip> &chips);
    // "Understood on this Mac in 40 ms · 90% sure"; none when only the approval was decided.
    static std::optional<QString> note(const QList<DecisionRecord> &decisions, const QLocale &locale);
    // "999 ms", "1.3 s".
    static QString duration(qint64 milliseconds, const QLocale &locale);
    // A confidence from 0 to 1 in the locale's whole percent style.
    static QString percent(double confidence, const QLocale &locale);
};

struct DecisionWords {
    DecisionWords() = delete;

    static QString question(const QString &key);
    static QString answer(const DecisionRecord &record);
    // "A rule · 100% sure · 40 ms".
    static QString note(const DecisionRecord &record, const QLocale &locale);
};

} // namespace orvane::machineui

// The balance card: what one balancing of the load did, from its record: the health score, how busy
// the processor was, memory in use and its pressure, the background work moved (or put back), the apps
// asked to quit, and a footer saying what holds now with a button that asks for the quit apps again.
#pragma once

#include "OrvaneSpec/Health/BalanceResults.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace orvane::design {

struct BalanceCard {
    BalanceCard() = delete;

    // "Good before and after", "From Fair to Good".
    static QString scoreWords(qint64 before, qint64 after);
    // Held to 0…1, then a whole percent rounded half away from zero.
    static QString percentText(double share);
    // "3 background tasks moved to the efficiency cores", "… given a lower priority", "… back at their
    // usual priority".
    static QString movedTitle(const LoadBalanced &record, const QLocale &locale);
    // "3 apps quit", "1 app asked to quit".
    static QString quitTitle(const LoadBalanced &record, const QLocale &locale);
    static QString joinedNames(const QStringList &names);
    static QString putBackSentence(const LoadBalanced &record);
    static QString reopenTitle(const LoadBalanced &record);
    static QString notUsedText(double minutes);
    static QString pressureWord(VitalsSnapshot::Pressure pressure);

    // For QML, with the host's actions and the compact flag: { score: { line, before, after, value },
    // processor: { symbol, title, line, before, after, barBefore, barAfter, label, value }, memory: {
    // symbol, title, line, before, after, bar, barBefore, barAfter, value }, moved: { title, rows, more },
    // quit: { title, rows }, footer: { symbol, sentence, reopen, request } }. A section absent from the
    // card is absent from the map; rows are { app, name, line, value }.
    static QVariantMap card(const LoadBalanced &record, bool compact, bool canAsk, const QLocale &locale);
};

} // namespace orvane::design

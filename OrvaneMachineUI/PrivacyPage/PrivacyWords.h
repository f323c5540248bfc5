// What the Privacy page says: the count line, the explanation of what can leave the computer, the day
// groups of the ledger and each entry's symbol, title and detail line. Pure functions of their inputs.
#pragma once

#include "OrvaneSpec/Tools/LedgerEntry.h"
#include "OrvaneSpec/Tools/WebSource.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QStringList>
#include <QTimeZone>

#include <optional>

namespace orvane {
class WhenWords;
}

namespace orvane::machineui {

struct LedgerDay {
    QDate day; // the calendar day in the zone the groups were made in
    QString title; // "Today", "Yesterday", else the weekday, day and month
    QList<LedgerEntry> entries; // in the model's order, newest first

    bool operator==(const LedgerDay &) const = default;
};

struct PrivacyWords {
    PrivacyWords() = delete;

    // "Nothing has left this Mac", "1 request has left this Mac", "2 requests have left this Mac".
    static QString countLine(qint64 count, const QLocale &locale);

    // Two paragraphs. `appName` is the application's shown name; `updateHost` the host that answers the
    // update check, none when updates are not set up (then no request is ever made, and none is named).
    static QStringList explanation(const QList<WebSource> &sources, const QString &appName,
                                   const std::optional<QString> &updateHost);
    static QString explanationText(const QList<WebSource> &sources, const QString &appName,
                                   const std::optional<QString> &updateHost);

    // The entries grouped by the day they fall on in `words`' zone, newest day first; `now` names today.
    static QList<LedgerDay> days(const QList<LedgerEntry> &entries, const WhenWords &words,
                                 const QDateTime &now);

    static QString symbol(LedgerEntry::Purpose purpose);
    static QString purposeTitle(LedgerEntry::Purpose purpose);
    // "1.2 KB sent · 35 KB received · Did not work: … · Followed a redirect", or for a framework's
    // request "Sent by … for Orvane" and the failure alone.
    static QString detailLine(const LedgerEntry &entry, const QLocale &locale);
    // The card's frame name: "privacy.entry." and the id in upper-case hexadecimal groups.
    static QString frameName(const LedgerEntry &entry);
    // How long a card of a day waits before it arrives, by its place in the day (0.045 s a place,
    // at most 0.36 s).
    static double arrivalDelay(qsizetype position);
};

} // namespace orvane::machineui

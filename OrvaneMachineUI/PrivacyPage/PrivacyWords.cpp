/*
 * Makes the page's texts and groups from plain values, keeping nothing between calls, so the same
 * input gives the same words. The explanation builds its two paragraphs from the set of web
 * sources and takes the services' names from InternetWords, so that both pages name them alike.
 * The day groups are made in the zone of the WhenWords passed in, which also writes the titles of
 * older days. The remaining functions turn one ledger entry, or its place in a day, into what its
 * card needs.
 */
#include "OrvaneMachineUI/PrivacyPage/PrivacyWords.h"

#include "OrvaneCore/Wording.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneMachineUI/PrivacyPage/InternetWords.h"
#include "OrvaneSpec/Library/WhenWords.h"

#include <algorithm>

namespace orvane::machineui {

using design::OrvaneFormat;

QString PrivacyWords::countLine(qint64 count, const QLocale &locale)
{
    // Zero gets a sentence of its own; other counts pass both forms with their verb, so that "has"
    // or "have" agrees with the number.
    if (count == 0)
        return QStringLiteral("Nothing has left this computer");
    return OrvaneFormat::count(count, QStringLiteral("request has"), QStringLiteral("requests have"), locale)
        + QStringLiteral(" left this computer");
}

QStringList PrivacyWords::explanation(const QList<WebSource> &sources, const QString &appName,
                                      const std::optional<QString> &updateHost)
{
    const QString listed = QStringLiteral("Each request is listed here.");
    // With no web source the whole first paragraph is different. The application's name and the
    // update host are used in this branch alone.
    if (sources.isEmpty()) {
        QString first = appName
            + QStringLiteral(" reads this computer on this computer, and sends none of it anywhere.");
        if (updateHost)
            first += QStringLiteral(" It asks ") + *updateHost
                + QStringLiteral(" whether a new version is out.");
        return { first, listed };
    }

    // Holds the services as bare nouns, since the sentence below supplies the "to". It is empty
    // when the area is the only source, and the first paragraph then stays at its opening
    // sentence.
    const QString destinations = InternetWords::services(sources);
    QString first = QStringLiteral("Orvane's AI runs on this computer.");
    if (!destinations.isEmpty())
        first += QStringLiteral(
                     " When a request needs the internet, the words it looks up leave this computer: to ")
            + destinations + QStringLiteral(".");

    // Asking whether a source is contained, rather than looping over the sources, names each party
    // once whatever the order or repeats. {weather, places} gives the weather service, the map
    // service and the pages Orvane reads.
    QStringList parties;
    // The weather's place is found on the map first, so both send to the map service.
    if (sources.contains(WebSource::weather))
        parties.append(QStringLiteral("the weather service"));
    if (sources.contains(WebSource::weather) || sources.contains(WebSource::places))
        parties.append(QStringLiteral("the map service"));
    if (sources.contains(WebSource::facts))
        parties.append(QStringLiteral("Wikipedia"));
    // Holds for any source with a service, so with the open web alone the pages are the one party
    // named.
    if (!destinations.isEmpty())
        parties.append(QStringLiteral("the pages Orvane reads"));
    const bool openWeb = sources.contains(WebSource::openWeb);

    QStringList second;
    // With no party named (only the area is used) there is nobody to name, so the sentence is left out.
    if (!parties.isEmpty()) {
        QString who = nameList(parties, parties.size());
        // Needs a non-empty string, which the check on parties ensures: "the map service …"
        // becomes "The map service …".
        who[0] = who.at(0).toUpper(); // the sentence begins with it
        // The plural verb fits here even with one party, because that party is then "the pages
        // Orvane reads".
        if (openWeb)
            second.append(
                who
                + QStringLiteral(" see this computer's IP address, as with any browser; Brave does not."));
        else
            second.append(who + (parties.size() == 1 ? QStringLiteral(" sees") : QStringLiteral(" see"))
                          + QStringLiteral(" this computer's IP address, as with any browser."));
    }
    if (openWeb)
        second.append(QStringLiteral("A web search also carries a random install code, tied to no person, so "
                                     "the relay can count this computer's searches."));
    second.append(listed);
    // Always two paragraphs, as in the branch without sources. For the area alone the second is
    // just the sentence that each request is listed.
    return { first, second.join(u' ') };
}

QString PrivacyWords::explanationText(const QList<WebSource> &sources, const QString &appName,
                                      const std::optional<QString> &updateHost)
{
    return explanation(sources, appName, updateHost).join(u' ');
}

QList<LedgerDay> PrivacyWords::days(const QList<LedgerEntry> &entries, const WhenWords &words,
                                    const QDateTime &now)
{
    // Today and the entries' days are taken in the same zone; otherwise an entry near midnight
    // could land under the wrong title. 23:30 UTC on the 4th is the 5th in a zone two hours ahead.
    const QDate today = now.toTimeZone(words.zone()).date();
    QList<LedgerDay> days;
    for (const LedgerEntry &entry : entries) {
        const QDate day = entry.at.toTimeZone(words.zone()).date();
        // Searches all groups, not just the last, so a day gets one group even if its entries are
        // not next to each other.
        auto group = std::find_if(days.begin(), days.end(),
                                  [&day](const LedgerDay &each) { return each.day == day; });
        if (group == days.end()) {
            // Yesterday is found by calendar date, not by 24 hours, so a change of clocks does not
            // move it. Other days are passed on as their first moment in the zone, which need not
            // be 00:00 where clocks change at midnight.
            QString title = day == today   ? QStringLiteral("Today")
                : day == today.addDays(-1) ? QStringLiteral("Yesterday")
                                           : words.day(day.startOfDay(words.zone()));
            days.append({ day, std::move(title), {} });
            // The append may move the list's storage, which makes the old iterator invalid, so it
            // is taken again.
            group = days.end() - 1;
        }
        group->entries.append(entry);
    }
    // Groups arise in the order their first entry is met; the sort puts the newest day first
    // whatever that order was. Entries within a day are not sorted and keep the order they came
    // in.
    std::stable_sort(days.begin(), days.end(),
                     [](const LedgerDay &a, const LedgerDay &b) { return a.day > b.day; });
    return days;
}

QString PrivacyWords::symbol(LedgerEntry::Purpose purpose)
{
    using P = LedgerEntry::Purpose;
    switch (purpose) {
    case P::search:
        return QStringLiteral("magnifyingglass");
    case P::page:
        return QStringLiteral("doc.text");
    case P::download:
        return QStringLiteral("arrow.down.circle");
    case P::update:
        return QStringLiteral("arrow.triangle.2.circlepath");
    case P::weather:
        return QStringLiteral("cloud.sun");
    case P::places:
        return QStringLiteral("map");
    case P::facts:
        return QStringLiteral("books.vertical");
    case P::picture:
        return QStringLiteral("photo");
    case P::mail:
        return QStringLiteral("paperplane");
    }
    // Reached only by a value outside the listed purposes, which gets a null string. A new purpose
    // needs a case here and in purposeTitle.
    return {};
}

QString PrivacyWords::purposeTitle(LedgerEntry::Purpose purpose)
{
    using P = LedgerEntry::Purpose;
    switch (purpose) {
    case P::search:
        return QStringLiteral("Web search");
    case P::page:
        return QStringLiteral("Page read");
    case P::download:
        return QStringLiteral("Download");
    case P::update:
        return QStringLiteral("Update check");
    case P::weather:
        return QStringLiteral("Weather");
    case P::places:
        return QStringLiteral("Place search");
    case P::facts:
        return QStringLiteral("Lookup");
    case P::picture:
        return QStringLiteral("Picture");
    case P::mail:
        return QStringLiteral("Email sent");
    }
    return {};
}

QString PrivacyWords::detailLine(const LedgerEntry &entry, const QLocale &locale)
{
    std::optional<QString> failure;
    if (entry.failure)
        failure = QStringLiteral("Did not work: ") + *entry.failure;
    // Returns early for a framework's request: neither the byte counts nor a redirect are
    // mentioned for it.
    if (entry.framework)
        return OrvaneFormat::joined(
            { QStringLiteral("Sent by ") + *entry.framework + QStringLiteral(" for Orvane"), failure });
    // Negative counts are raised to 0 before the cast, since -1 as an unsigned 64-bit number would
    // read as about 18 quintillion bytes.
    const auto bytes = [&locale](qint64 count) {
        return OrvaneFormat::bytes(static_cast<quint64>(std::max<qint64>(count, 0)), locale);
    };
    std::optional<QString> redirect;
    if (entry.redirectedFrom)
        redirect = QStringLiteral("Followed a redirect");
    return OrvaneFormat::joined({ bytes(entry.bytesSent) + QStringLiteral(" sent"),
                                  bytes(entry.bytesReceived) + QStringLiteral(" received"), failure,
                                  redirect });
}

QString PrivacyWords::frameName(const LedgerEntry &entry)
{
    // Only the id is put in upper case, not the prefix: the call binds to it before the strings
    // are added.
    return QStringLiteral("privacy.entry.") + entry.id.toString(QUuid::WithoutBraces).toUpper();
}

double PrivacyWords::arrivalDelay(qsizetype position)
{
    // Positions count from 0, so the first card does not wait. The fourth waits 3 × 0.045 = 0.135
    // s, and from the ninth on all share the same delay, so a long day does not keep its last
    // cards back.
    return 0.045 * static_cast<double>(std::min<qsizetype>(position, 8));
}

} // namespace orvane::machineui

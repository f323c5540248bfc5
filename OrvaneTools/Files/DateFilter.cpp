/*
 * Turns a phrase into a side and a moment, then tests file facts against them or words them back.
 * fromWords() tries fixed words first, then a written date, then a count with a unit, and a phrase
 * that fits none or points both ways gets one common failure sentence. The direction comes from
 * word lists searched for anywhere in the folded text. The moment is worked out from `now` once,
 * while parsing, so a filter kept for later does not move with the clock.
 */
#include "OrvaneTools/Files/DateFilter.h"

#include "OrvaneTools/Wording/ToolWording.h"

#include <cmath>
#include <cstdlib>

namespace orvane::tools {

namespace {

// These are found as parts of the text, not as whole words. The closing spaces matter: "over "
// does not match "overall", and "not " does not match "note".
const QStringList olderWords { "older", "more than", "over ", "before", "until", "not ", "at least" };
const QStringList newerWords { "since", "after",  "from ",  "last",      "past", "within",
                               "this ", "recent", "under ", "less than", "newer" };
const QStringList oneWords { "a", "an", "one" };

// Months and years are fixed spans of 30 and 365 days, so "last month" reaches back 30 days from
// now and not to a calendar date.
std::optional<qint64> unitSeconds(const QString &word)
{
    if (word == u"hour" || word == u"hours")
        return 3600;
    if (word == u"day" || word == u"days")
        return 86400;
    if (word == u"week" || word == u"weeks")
        return 604800;
    if (word == u"month" || word == u"months")
        return 2592000;
    if (word == u"year" || word == u"years")
        return 31536000;
    return std::nullopt;
}

bool containsAny(const QString &text, const QStringList &words)
{
    for (const QString &word : words)
        if (text.contains(word))
            return true;
    return false;
}

// A floating-point reading of the whole word.
std::optional<double> numberIn(const QString &word)
{
    bool ok = false;
    const double value = word.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<QDateTime> writtenDay(const QString &t, const QTimeZone &zone)
{
    for (const QString &piece : t.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = piece.split(u'-', Qt::SkipEmptyParts);
        if (parts.size() != 3)
            continue;
        bool okYear = false, okMonth = false, okDay = false;
        const int year = parts[0].toInt(&okYear);
        const int month = parts[1].toInt(&okMonth);
        const int day = parts[2].toInt(&okDay);
        if (!okYear || !okMonth || !okDay || year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1
            || day > 31)
            continue;
        const QDate date(year, month, day);
        // The range test above lets 2026-02-30 through; only the calendar check drops it.
        if (!date.isValid())
            continue;
        const QDateTime start = date.startOfDay(zone);
        // A time zone can skip a whole day when it changes its offset, so the start must exist and
        // still fall on the day that was written.
        if (start.isValid() && start.toTimeZone(zone).date() == date)
            return start;
    }
    return std::nullopt;
}

} // namespace

Expected<DateFilter, ToolFailure> DateFilter::fromWords(const QString &words, const QDateTime &now,
                                                        const QTimeZone &zone)
{
    const auto fail = [&words] {
        return unexpected(ToolFailure {
            ToolFailure::Kind::invalid,
            u'"' + words
                + QStringLiteral(
                    "\" is not a time find_files understands. Use a form like: today, yesterday, last 7 "
                    "days, last 2 weeks, since 2026-10-01, older than 90 days, before 2026-10-01.") });
    };
    // Runs of spaces become one, so that whole phrases such as "since yesterday" can be compared
    // directly.
    const QString t = foldForMatching(words).split(u' ', Qt::SkipEmptyParts).join(u' ');
    const QDateTime startOfToday = now.toTimeZone(zone).date().startOfDay(zone);

    if (t == u"today")
        return DateFilter { Side::since, startOfToday };
    if (t == u"recent" || t == u"recently")
        return DateFilter { Side::since, now.addSecs(-604800) };
    if (t == u"yesterday" || t == u"since yesterday") {
        // Goes back by the calendar and not by 86400 seconds, since a day on which the clocks
        // change is shorter or longer. The window has no upper end, so today's items are in it
        // too.
        const QDateTime yesterday = now.toTimeZone(zone).date().addDays(-1).startOfDay(zone);
        if (!yesterday.isValid())
            return fail();
        return DateFilter { Side::since, yesterday };
    }

    const bool older = containsAny(t, olderWords);
    const bool newer = containsAny(t, newerWords);

    if (const std::optional<QDateTime> day = writtenDay(t, zone)) {
        // A date needs exactly one direction: "2026-10-01" alone has none and "not since
        // 2026-10-01" has both, so each is refused.
        if (older == newer)
            return fail();
        return DateFilter { older ? Side::before : Side::since, *day };
    }

    const QStringList list = t.split(u' ', Qt::SkipEmptyParts);
    qsizetype unitAt = -1;
    qint64 seconds = 0;
    for (qsizetype i = 0; i < list.size() && unitAt < 0; ++i) {
        if (const std::optional<qint64> unit = unitSeconds(list[i])) {
            unitAt = i;
            seconds = *unit;
        }
    }
    if (unitAt < 0)
        return fail();
    double count = 0;
    const std::optional<double> before = unitAt > 0 ? numberIn(list[unitAt - 1]) : std::nullopt;
    // The upper bound keeps the product below in range: 100000 years come to about 3.2e15
    // milliseconds, well inside a qint64.
    if (before && *before > 0 && *before < 100000) {
        count = *before;
    } else if (unitAt > 0 && oneWords.contains(list[unitAt - 1])) {
        count = 1;
    } else if (newer && !older) {
        // A number that was not usable beside the unit must not be passed over: "last 0 days"
        // would otherwise be read as one day.
        for (const QString &word : list)
            if (numberIn(word))
                return fail();
        count = 1;
    } else {
        return fail();
    }

    Side side = Side::since;
    if (t.endsWith(u" ago")) {
        // "more than 2 weeks ago" passes as before, while "2 weeks ago" is refused because it
        // names a point and no side.
        if (!older || (newer && !t.contains(u"not ")))
            return fail();
        side = Side::before;
    } else if (older && newer) {
        // With both directions present, "not " turns the newer phrase round: "not changed in the
        // last 2 weeks" means before. "over the last 2 weeks" has both without it and is refused.
        if (!t.contains(u"not "))
            return fail();
        side = Side::before;
    } else {
        // A phrase with no direction word, such as "3 days", is taken as since.
        side = older ? Side::before : Side::since;
    }
    // "last 7 days" gives 7 × 86400 × 1000 = 604800000 milliseconds, counted back from this
    // instant and not from midnight.
    const qint64 milliseconds = qint64(std::llround(count * double(seconds) * 1000.0));
    return DateFilter { side, now.addMSecs(-milliseconds) };
}

bool DateFilter::matches(const FileFacts &facts) const
{
    const std::optional<QDateTime> latest = facts.latestActivity();
    if (!latest)
        return false;
    return side == Side::since ? *latest >= date : *latest < date;
}

QString DateFilter::description(const QTimeZone &zone) const
{
    return (side == Side::since ? QStringLiteral("changed or opened since ")
                                : QStringLiteral("not changed or opened since "))
        + dayText(date, zone);
}

} // namespace orvane::tools

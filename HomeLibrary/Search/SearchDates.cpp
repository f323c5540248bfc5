// The date phrases of the search parser: "last week", "since march", "3 months ago", "older than a
// year", "not opened in 3 months".
#include "HomeLibrary/Search/SearchParser.h"
#include "HomeLibrary/Search/SearchState.h"

#include <QHash>
#include <QLocale>

namespace orvane::library {

namespace {

// The multiple lets a word stand for several units: a fortnight is two weeks.
struct UnitWord {
    CalendarUnit unit;
    int multiple;
};

// The look-up is exact, so words must arrive in lower case.
std::optional<UnitWord> timeUnit(const QString &word)
{
    static const QHash<QString, UnitWord> table {
        { QStringLiteral("day"), { CalendarUnit::day, 1 } },
        { QStringLiteral("days"), { CalendarUnit::day, 1 } },
        { QStringLiteral("week"), { CalendarUnit::week, 1 } },
        { QStringLiteral("weeks"), { CalendarUnit::week, 1 } },
        { QStringLiteral("fortnight"), { CalendarUnit::week, 2 } },
        { QStringLiteral("month"), { CalendarUnit::month, 1 } },
        { QStringLiteral("months"), { CalendarUnit::month, 1 } },
        { QStringLiteral("year"), { CalendarUnit::year, 1 } },
        { QStringLiteral("years"), { CalendarUnit::year, 1 } },
        { QStringLiteral("yr"), { CalendarUnit::year, 1 } },
        { QStringLiteral("yrs"), { CalendarUnit::year, 1 } },
    };
    const auto found = table.constFind(word);
    if (found == table.cend())
        return std::nullopt;
    return *found;
}

QString unitName(CalendarUnit unit)
{
    switch (unit) {
    case CalendarUnit::day:
        return QStringLiteral("day");
    case CalendarUnit::week:
        return QStringLiteral("week");
    case CalendarUnit::month:
        return QStringLiteral("month");
    case CalendarUnit::year:
        return QStringLiteral("year");
    }
    return {};
}

// Vague amounts get a fixed number: a couple is 2, a few 3 and several 5. "a" and "an" count as 1,
// which makes "a week ago" an ordinary amount.
std::optional<qint64> numberWord(const QString &word)
{
    static const QHash<QString, qint64> table {
        { QStringLiteral("a"), 1 },       { QStringLiteral("an"), 1 },      { QStringLiteral("one"), 1 },
        { QStringLiteral("two"), 2 },     { QStringLiteral("three"), 3 },   { QStringLiteral("four"), 4 },
        { QStringLiteral("five"), 5 },    { QStringLiteral("six"), 6 },     { QStringLiteral("seven"), 7 },
        { QStringLiteral("eight"), 8 },   { QStringLiteral("nine"), 9 },    { QStringLiteral("ten"), 10 },
        { QStringLiteral("eleven"), 11 }, { QStringLiteral("twelve"), 12 }, { QStringLiteral("couple"), 2 },
        { QStringLiteral("few"), 3 },     { QStringLiteral("several"), 5 },
    };
    const auto found = table.constFind(word);
    if (found == table.cend())
        return std::nullopt;
    return *found;
}

// Gives "a week" for 1 and "3 weeks" for 3. The plain "a" and the added s fit all four unit names.
QString amountText(qint64 count, CalendarUnit unit)
{
    if (count == 1)
        return QStringLiteral("a ") + unitName(unit);
    return QString::number(count) + u' ' + unitName(unit) + u's';
}

// A count of 1 drops the article: "Last month", but "Last 3 months".
QString rollingLabel(qint64 count, CalendarUnit unit)
{
    return QStringLiteral("Last ") + (count == 1 ? unitName(unit) : amountText(count, unit));
}

QString upperFirst(QString text)
{
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

QString lowerFirst(QString text)
{
    if (!text.isEmpty())
        text[0] = text.at(0).toLower();
    return text;
}

bool isOneOf(const QString &word, std::initializer_list<const char16_t *> list)
{
    for (const char16_t *each : list)
        if (word == QStringView(each))
            return true;
    return false;
}

// These words carry their own negation, so readNotUsed needs no "not" before them and no verb
// after them.
std::optional<FileQuery::DateField> negatedFieldWord(const QString &w)
{
    if (w == u"untouched" || w == u"forgotten")
        return FileQuery::DateField::any;
    if (w == u"unused" || w == u"unopened")
        return FileQuery::DateField::opened;
    if (w == u"unchanged" || w == u"unedited")
        return FileQuery::DateField::modified;
    return std::nullopt;
}

// Holds the bare forms too, for phrases such as "didn't open".
std::optional<FileQuery::DateField> usedVerb(const QString &w)
{
    if (w == u"touched" || w == u"touch")
        return FileQuery::DateField::any;
    if (isOneOf(w, { u"opened", u"open", u"used", u"use", u"viewed", u"looked", u"accessed" }))
        return FileQuery::DateField::opened;
    if (isOneOf(w, { u"changed", u"edited", u"modified", u"updated" }))
        return FileQuery::DateField::modified;
    return std::nullopt;
}

const QStringList &fullMonthNames()
{
    static const QStringList names { QStringLiteral("january"),   QStringLiteral("february"),
                                     QStringLiteral("march"),     QStringLiteral("april"),
                                     QStringLiteral("may"),       QStringLiteral("june"),
                                     QStringLiteral("july"),      QStringLiteral("august"),
                                     QStringLiteral("september"), QStringLiteral("october"),
                                     QStringLiteral("november"),  QStringLiteral("december") };
    return names;
}

} // namespace

std::optional<int> monthNumber(const QString &word)
{
    static const QHash<QString, int> table = [] {
        QHash<QString, int> t;
        for (int m = 0; m < 12; ++m)
            t.insert(fullMonthNames().at(m), m + 1);
        // The gaps are march and may: "may" is already in the table as a full name, and "mar" is
        // not read as a month.
        const char *shortNames[]
            = { "jan", "feb", nullptr, "apr", nullptr, "jun", "jul", "aug", "sep", "oct", "nov", "dec" };
        for (int m = 0; m < 12; ++m)
            if (shortNames[m])
                t.insert(QString::fromLatin1(shortNames[m]), m + 1);
        return t;
    }();
    const auto found = table.constFind(word);
    if (found == table.cend())
        return std::nullopt;
    return *found;
}

// Counts back from this very moment and keeps the time of day; callers that want whole days or
// weeks pass the result to period.
std::optional<QDateTime> SearchParser::minus(qint64 count, CalendarUnit unit) const
{
    return m_calendar.adding(m_now, unit, -count);
}

// Always in English, like the other labels built here, whatever the system's language.
QString SearchParser::monthLabel(const QDateTime &start) const
{
    const QDate day = m_calendar.local(start).date();
    return QLocale(QLocale::English).monthName(day.month(), QLocale::LongFormat) + u' '
        + QString::number(day.year());
}

// The latest such month that has begun: in March 2024, "march" means 2024 and "april" means 2023.
int SearchParser::monthYear(int month) const
{
    const QDate today = m_calendar.local(m_now).date();
    return month > today.month() ? today.year() - 1 : today.year();
}

// Reads "3 days", "a couple of weeks" or a bare "week" from word i; the last field of the result
// is the number of words used. Positions after the last word are asked for without a length test,
// here and in the other readers, so SearchState::at must accept them.
std::optional<SearchParser::Amount> SearchParser::amountAt(int i, const SearchState &s) const
{
    const QString &w = s.at(i);
    if (const std::optional<UnitWord> unit = timeUnit(w))
        return Amount { unit->multiple, unit->unit, 1 };
    std::optional<qint64> count = wholeNumber(w);
    if (!count)
        count = numberWord(w);
    if (!count)
        return std::nullopt;
    int j = i + 1;
    // "a" was already read as 1, and "couple" is no unit, so without this step the phrase would
    // fail. "a couple of weeks" gives 2 weeks in 4 words.
    if (w == u"a" && (s.at(j) == u"couple" || s.at(j) == u"few")) {
        count = s.at(j) == u"couple" ? 2 : 3;
        ++j;
    }
    if (s.at(j) == u"of")
        ++j;
    const std::optional<UnitWord> unit = timeUnit(s.at(j));
    // Checked before the multiple is applied, so the largest amount is 2 * 9999 = 19998, well
    // inside what LibraryCalendar::adding accepts.
    if (!unit || *count < 1 || *count > 9999)
        return std::nullopt;
    return Amount { *count * unit->multiple, unit->unit, j - i + 1 };
}

// Reads a named period as a start and an exclusive end. The two flags guard texts that are often
// ordinary words: a bare number counts as a year, and a lone "may" as a month, only when the
// caller allows it.
std::optional<SearchParser::Range> SearchParser::dateRangeAt(int i, bool allowYear, bool allowMay,
                                                             const SearchState &s) const
{
    const QString &w = s.at(i);
    if (const std::optional<int> month = monthNumber(w)) {
        const std::optional<qint64> next = wholeNumber(s.at(i + 1));
        if (w != u"may" || allowMay || next) {
            int year = monthYear(*month);
            int words = 1;
            // A number outside these years is not used up: "march 5" gives the whole of March in
            // one word and leaves the 5 for others to read.
            if (next && *next >= 1970 && *next <= 2200) {
                year = int(*next);
                words = 2;
            }
            const std::optional<QDateTime> first = m_calendar.monthStart(year, *month);
            if (!first)
                return std::nullopt;
            const auto period = m_calendar.period(CalendarUnit::month, *first);
            if (!period)
                return std::nullopt;
            return Range { period->first, period->second, monthLabel(period->first), words };
        }
    }
    if (allowYear && w.size() == 4) {
        // The year ends where the next January starts, so 2023 covers its last day in full.
        if (const std::optional<qint64> year = wholeNumber(w); year && *year >= 1970 && *year <= 2200) {
            const std::optional<QDateTime> start = m_calendar.monthStart(int(*year), 1);
            const std::optional<QDateTime> end = m_calendar.monthStart(int(*year) + 1, 1);
            if (!start || !end)
                return std::nullopt;
            return Range { *start, *end, QString::number(*year), 1 };
        }
    }
    if (w == u"yesterday") {
        const QDateTime today = m_calendar.startOfDay(m_now);
        const std::optional<QDateTime> start = m_calendar.adding(today, CalendarUnit::day, -1);
        if (!start)
            return std::nullopt;
        return Range { *start, today, QStringLiteral("Yesterday"), 1 };
    }
    if (w == u"last" || w == u"this") {
        if (const std::optional<UnitWord> unit = timeUnit(s.at(i + 1))) {
            // "last" steps back one unit and then takes the whole calendar unit around that
            // moment. From 31 March one month back lands on the last day of February, so the
            // result is still February.
            const std::optional<QDateTime> moment = w == u"last" ? minus(1, unit->unit) : m_now;
            if (!moment)
                return std::nullopt;
            const auto period = m_calendar.period(unit->unit, *moment);
            if (!period)
                return std::nullopt;
            // The label stays in lower case because it may follow "Since " or "Before "; readDate
            // raises its first letter when it stands alone.
            return Range { period->first, period->second, w + u' ' + unitName(unit->unit), 2 };
        }
    }
    return std::nullopt;
}

// Reads phrases such as "not opened in 3 months" or "unused since march", and returns the number
// of words used, or 0 if this is none. The state is written only once the whole phrase is read, so
// after a 0 other readers find it unchanged. "not opened in 3 months" uses 5 words and sets the
// latest allowed date to three months before now.
int SearchParser::readNotUsed(int i, SearchState &s) const
{
    // A search holds one date, and the first phrase read keeps it.
    if (s.hasDate())
        return 0;
    const QString &w = s.at(i);
    FileQuery::DateField field = FileQuery::DateField::any;
    int p = i + 1;
    if (const std::optional<FileQuery::DateField> negated = negatedFieldWord(w)) {
        field = *negated;
    } else if (isNegationWord(w)) {
        // Steps over a filler between the negation and the verb, as in "never been opened".
        if (isOneOf(s.at(p), { u"been", u"ever", u"once", u"yet" }))
            ++p;
        const std::optional<FileQuery::DateField> verb = usedVerb(s.at(p));
        if (!verb)
            return 0;
        field = *verb;
        ++p;
        // For "looked at".
        if (s.at(p) == u"at")
            ++p;
    } else {
        return 0;
    }
    if (isOneOf(s.at(p), { u"it", u"them", u"this", u"these" }))
        ++p;
    const QString span = s.at(p);
    // Without one of these words there is no time span, so "unused" alone sets no date.
    if (!isOneOf(span, { u"in", u"for", u"since", u"within" }))
        return 0;
    int q = p + 1;
    // Skips both words of "in the last 3 months"; a "the" followed by anything else is left in
    // place.
    if (s.at(q) == u"the" && (s.at(q + 1) == u"last" || s.at(q + 1) == u"past"))
        q += 2;
    std::optional<QDateTime> bound;
    QString text;
    int end = 0;
    // A date is tried first. If none follows, as in "since 3 months", the words are read as an
    // amount below.
    if (span == u"since") {
        if (const std::optional<Range> range = dateRangeAt(q, true, true, s)) {
            bound = range->start;
            text = QStringLiteral("since ") + range->label;
            end = q + range->words;
        }
    }
    if (!bound) {
        const std::optional<Amount> amount = amountAt(q, s);
        if (!amount)
            return 0;
        bound = minus(amount->count, amount->unit);
        if (!bound)
            return 0;
        text = QStringLiteral("in ") + amountText(amount->count, amount->unit);
        end = q + amount->words;
    }
    s.after.reset();
    // Not used since the bound means last used before it, so the bound becomes the upper limit and
    // there is no lower one.
    s.before = bound;
    s.field = field;
    s.fieldWord = w;
    const QString lead = field == FileQuery::DateField::opened ? QStringLiteral("Not opened")
        : field == FileQuery::DateField::modified              ? QStringLiteral("Not changed")
                                                               : QStringLiteral("Not touched");
    // finalDateLabel knows these labels by their leading "Not " and adds no second verb to them.
    s.dateLabel = lead + u' ' + text;
    return end - i;
}

// Returns the number of words read from i, or 0 with the state unchanged. The order of the
// attempts matters: fixed words, then periods, "ago", ages, and last absolute dates, which would
// otherwise claim "last week" or "in the last year" with a different meaning.
int SearchParser::readDate(int i, SearchState &s) const
{
    if (s.hasDate())
        return 0;
    const QString &w = s.at(i);
    // Writes the state and hands back the word count, so a branch changes nothing until its whole
    // phrase is known to be valid.
    auto set
        = [&](std::optional<QDateTime> after, std::optional<QDateTime> before, QString label, int words) {
              s.after = std::move(after);
              s.before = std::move(before);
              s.dateLabel = std::move(label);
              return words;
          };
    const QDateTime today = m_calendar.startOfDay(m_now);
    // No upper limit is set, so a file dated later than now counts as today's.
    if (w == u"today" || w == u"tonight")
        return set(today, std::nullopt, QStringLiteral("Today"), 1);
    if (w == u"yesterday") {
        const std::optional<QDateTime> start = m_calendar.adding(today, CalendarUnit::day, -1);
        return start ? set(start, today, QStringLiteral("Yesterday"), 1) : 0;
    }
    if (w == u"recent" || w == u"recently" || w == u"lately") {
        // A rolling span that starts at this time of day a week back, not at midnight.
        const std::optional<QDateTime> start = minus(7, CalendarUnit::day);
        return start ? set(start, std::nullopt, QStringLiteral("Last 7 days"), 1) : 0;
    }
    if (w == u"old") {
        const std::optional<QDateTime> end = minus(3, CalendarUnit::month);
        return end ? set(std::nullopt, end, QStringLiteral("Older than 3 months"), 1) : 0;
    }

    // Periods: "this week", "last month", "past 3 days", "in the last year".
    int r = i;
    // r moves past the opening words while i stays, so that the word counts below include them.
    if (w == u"in" || w == u"during")
        ++r;
    if (s.at(r) == u"the")
        ++r;
    const QString &periodWord = s.at(r);
    if (isOneOf(periodWord, { u"this", u"last", u"past", u"previous", u"within" })) {
        const std::optional<UnitWord> unit = timeUnit(s.at(r + 1));
        // "this week" runs from the week's first day with no end. "this" without a unit right
        // after it goes on to the amount below.
        if (periodWord == u"this" && unit) {
            const auto period = m_calendar.period(unit->unit, m_now);
            if (!period)
                return 0;
            return set(period->first, std::nullopt, QStringLiteral("This ") + unitName(unit->unit),
                       r + 2 - i);
        }
        if (const std::optional<Amount> amount = amountAt(r + 1, s)) {
            // "last week" is the calendar week before this one, but "the last week", "past week"
            // and "last 2 weeks" count back from now. The article therefore has to be remembered,
            // although it was skipped above.
            const bool afterThe = r > i && s.at(r - 1) == u"the";
            // For "in the last year" i is 0, r is 2 and the amount takes 1 word: 2 + 1 + 1 - 0 =
            // 4.
            const int words = r + 1 + amount->words - i;
            if (amount->words == 1 && (periodWord == u"last" || periodWord == u"previous") && !afterThe) {
                const std::optional<QDateTime> moment = minus(1, amount->unit);
                const auto period = moment ? m_calendar.period(amount->unit, *moment) : std::nullopt;
                if (!period)
                    return 0;
                return set(period->first, period->second, QStringLiteral("Last ") + unitName(amount->unit),
                           words);
            }
            const std::optional<QDateTime> start = minus(amount->count, amount->unit);
            if (!start)
                return 0;
            return set(start, std::nullopt, rollingLabel(amount->count, amount->unit), words);
        }
        if (periodWord == u"last") {
            // "last march" gets the same year as "march" alone: the latest one that has begun.
            if (const std::optional<int> month = monthNumber(s.at(r + 1))) {
                const std::optional<QDateTime> first = m_calendar.monthStart(monthYear(*month), *month);
                const auto period = first ? m_calendar.period(CalendarUnit::month, *first) : std::nullopt;
                if (!period)
                    return 0;
                return set(period->first, period->second, monthLabel(period->first), r + 2 - i);
            }
        }
    }

    // "3 days ago", "a week ago".
    const std::optional<Amount> amountHere = amountAt(i, s);
    // Names the whole unit that far back: "3 days ago" is that full day, and "a week ago" is the
    // calendar week holding that moment.
    if (amountHere && s.at(i + amountHere->words) == u"ago") {
        const std::optional<QDateTime> moment = minus(amountHere->count, amountHere->unit);
        const auto period = moment ? m_calendar.period(amountHere->unit, *moment) : std::nullopt;
        if (!period)
            return 0;
        return set(period->first, period->second,
                   upperFirst(amountText(amountHere->count, amountHere->unit)) + QStringLiteral(" ago"),
                   amountHere->words + 1);
    }

    // "older than a year", "over 2 weeks", "at least 3 months old", "3 months old".
    const bool olderWord = isOneOf(w, { u"older", u"more", u"over" });
    // An amount alone is not yet an age: "3 months" needs "old" after it, and so does "at least 3
    // months", while "over 2 weeks" is enough by itself.
    if (olderWord || w == u"at" || amountHere) {
        int p = i;
        if (w == u"at" && s.at(i + 1) == u"least")
            p += 2;
        else if (olderWord)
            p += 1;
        if (s.at(p) == u"than")
            ++p;
        if (const std::optional<Amount> amount = amountAt(p, s)) {
            const int q = p + amount->words;
            // "ago" is accepted for "more than 3 days ago"; a plain "3 days ago" has already
            // returned above.
            const bool ends = s.at(q) == u"old" || s.at(q) == u"ago";
            if (olderWord || ends) {
                const std::optional<QDateTime> end = minus(amount->count, amount->unit);
                if (!end)
                    return 0;
                // The closing "old" or "ago" is counted only when present: "older than a year"
                // uses 4 words, and "3 months old" uses 3.
                return set(std::nullopt, end,
                           QStringLiteral("Older than ") + amountText(amount->count, amount->unit),
                           q - i + (ends ? 1 : 0));
            }
        }
    }

    // "newer than 2 weeks", "under 2 weeks old".
    if (isOneOf(w, { u"newer", u"less", u"under", u"younger" })) {
        int p = i + 1;
        if (s.at(p) == u"than")
            ++p;
        if (const std::optional<Amount> amount = amountAt(p, s)) {
            const int q = p + amount->words;
            const bool old = s.at(q) == u"old";
            // "newer" and "younger" can only speak of age. "less" and "under" are not that clear,
            // so they need "old" at the end: "under 2 weeks old" is read here, "under 2 weeks" is
            // not.
            if (old || !(w == u"less" || w == u"under")) {
                const std::optional<QDateTime> start = minus(amount->count, amount->unit);
                if (!start)
                    return 0;
                return set(start, std::nullopt, rollingLabel(amount->count, amount->unit),
                           q - i + (old ? 1 : 0));
            }
        }
    }

    // Absolute dates: "since march", "in 2023", "before 2020", "march 2023", "from last week".
    const bool introduced = isOneOf(w, { u"since", u"after", u"before", u"from", u"in", u"during", u"of" });
    // The introducing word also allows a bare year and a lone "may": "in 2023" is a date, while
    // "2023" by itself is left as an ordinary word.
    const int p = introduced ? i + 1 : i;
    const std::optional<Range> range = dateRangeAt(p, introduced, introduced, s);
    if (!range)
        return 0;
    const int words = p + range->words - i;
    // "after" works like "since" and starts with the period itself: "after march" includes March.
    if (w == u"since" || w == u"after")
        return set(range->start, std::nullopt, QStringLiteral("Since ") + range->label, words);
    // The limit is the period's start, so "before 2020" leaves out all of 2020.
    if (w == u"before")
        return set(std::nullopt, range->start, QStringLiteral("Before ") + range->label, words);
    return set(range->start, range->end, upperFirst(range->label), words);
}

// Puts the verb of the chosen date before the label when the search named one: "Last week" becomes
// "Opened last week". Without such a word, or when any date will do, the label stays as it is.
QString SearchParser::finalDateLabel(const QString &label, const SearchState &s) const
{
    if (!s.hasDate() || !s.fieldWord || label.startsWith(QStringLiteral("Not ")))
        return label;
    QString prefix;
    switch (s.field) {
    case FileQuery::DateField::created:
        prefix = QStringLiteral("Made");
        break;
    case FileQuery::DateField::modified:
        prefix = QStringLiteral("Changed");
        break;
    case FileQuery::DateField::added:
        prefix = QStringLiteral("Added");
        break;
    case FileQuery::DateField::opened:
        prefix = QStringLiteral("Opened");
        break;
    case FileQuery::DateField::any:
        return label;
    }
    const QString lower = label.toLower();
    // Labels that start with a digit or a month name keep their first letter, giving "Changed
    // March 2024" but "Added yesterday".
    bool keep = !label.isEmpty() && label.at(0).isDigit();
    for (const QString &month : fullMonthNames())
        keep = keep || lower.startsWith(month);
    return prefix + u' ' + (keep ? label : lowerFirst(label));
}

} // namespace orvane::library

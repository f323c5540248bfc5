/*
 * Puts routines into words, decides whether a file name fits an arrival trigger, and maps the
 * routine types to JSON. A request for a sentence goes from the trigger either to the arrival
 * wording or to the schedule, which picks the days and appends the clock text. The overloads
 * without an argument supply words for the system time zone and the default locale. The form
 * structs pair JSON keys with members, and the macros at the end tie each form to its type, so
 * changing a key changes the stored format.
 */
#include "OrvaneSpec/Agent/Routine.h"

#include "OrvaneSpec/Json/SetCoding.h"
#include "OrvaneSpec/Library/WhenWords.h"

#include <QLocale>
#include <QTimeZone>

#include <algorithm>

namespace orvane {
namespace {

// Built on each call rather than kept, so a later sentence is not tied to the zone and locale of
// the first one.
WhenWords currentRoutineWords()
{
    return WhenWords(QTimeZone::systemTimeZone(), QLocale());
}

// The key is positional, not the member's name, so renaming the member leaves the JSON unchanged.
struct WeekdaysForm : json::FieldsForm<WeekdaysForm, routineDays::Weekdays> {
    static auto fields()
    {
        return std::tuple { json::field<json::SetForm<int>>("_0", &routineDays::Weekdays::days) };
    }
};
struct MonthDayForm : json::FieldsForm<MonthDayForm, routineDays::MonthDay> {
    static auto fields() { return std::tuple { json::field("_0", &routineDays::MonthDay::day) }; }
};

struct RoutineScheduleForm : json::FieldsForm<RoutineScheduleForm, RoutineSchedule> {
    static auto fields()
    {
        return std::tuple {
            json::field("days", &RoutineSchedule::days),
            json::field("hour", &RoutineSchedule::hour),
            json::field("minute", &RoutineSchedule::minute),
        };
    }
};

struct FolderArrivalForm : json::FieldsForm<FolderArrivalForm, FolderArrival> {
    static auto fields()
    {
        return std::tuple {
            json::field("folder", &FolderArrival::folder),
            json::field("endings", &FolderArrival::endings),
            json::field("noun", &FolderArrival::noun),
            json::field("namePrefix", &FolderArrival::namePrefix),
        };
    }
};

struct ScheduleTriggerForm : json::FieldsForm<ScheduleTriggerForm, routineTrigger::Schedule> {
    static auto fields() { return std::tuple { json::field("_0", &routineTrigger::Schedule::schedule) }; }
};
struct ArrivalTriggerForm : json::FieldsForm<ArrivalTriggerForm, routineTrigger::Arrival> {
    static auto fields() { return std::tuple { json::field("_0", &routineTrigger::Arrival::arrival) }; }
};

// Hands the variant straight to its own coder. A trigger's JSON is therefore that of its case,
// with no object around it and no "value" key.
struct RoutineTriggerForm {
    using Value = decltype(RoutineTrigger::value);
    static QJsonValue encode(const RoutineTrigger &trigger, json::Context &c)
    {
        return json::Coder<Value>::encode(trigger.value, c);
    }
    static bool decode(const QJsonValue &j, RoutineTrigger &out, json::Context &c)
    {
        return json::Coder<Value>::decode(j, out.value, c);
    }
};

struct RoutineForm : json::FieldsForm<RoutineForm, Routine> {
    static auto fields()
    {
        return std::tuple {
            json::field("id", &Routine::id),
            json::field("sentence", &Routine::sentence),
            json::field("trigger", &Routine::trigger),
            json::field("work", &Routine::work),
            json::field("isPaused", &Routine::isPaused),
            json::field<json::Since2001>("made", &Routine::made),
        };
    }
};

struct RoutineRunForm : json::FieldsForm<RoutineRunForm, RoutineRun> {
    static auto fields()
    {
        using R = RoutineRun;
        return std::tuple {
            json::field("id", &R::id),
            json::field("routine", &R::routine),
            json::field<json::Since2001>("due", &R::due),
            json::field<json::Since2001>("started", &R::started),
            json::field<json::Since2001>("finished", &R::finished),
            json::field("presence", &R::presence),
            json::field("isLate", &R::isLate),
            json::field("result", &R::result),
            json::field("said", &R::said),
            json::field("waiting", &R::waiting),
            json::field("item", &R::item),
        };
    }
};

struct RoutineSummaryForm : json::FieldsForm<RoutineSummaryForm, RoutineSummary> {
    static auto fields()
    {
        using S = RoutineSummary;
        return std::tuple {
            json::field("id", &S::id),
            json::field("when", &S::when),
            json::field("isArrival", &S::isArrival),
            json::field("work", &S::work),
            json::field<json::Since2001>("next", &S::next),
            json::field("folder", &S::folder),
            json::field("whileClosed", &S::whileClosed),
        };
    }
};

} // namespace

// ---- schedules ------------------------------------------------------------------------------

const QSet<int> &RoutineSchedule::workingDays()
{
    // Created on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QSet<int> days { 2, 3, 4, 5, 6 };
    return days;
}

const QSet<int> &RoutineSchedule::weekend()
{
    static const QSet<int> days { 1, 7 };
    return days;
}

QString RoutineSchedule::weekdayName(int weekday)
{
    static const char *const names[]
        = { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" };
    // Checked before the array is indexed with weekday - 1, where 1 gives names[0] and 7 gives
    // names[6]. The empty result also tells sentence() which numbers to drop.
    if (weekday < 1 || weekday > 7)
        return {};
    return QString::fromLatin1(names[weekday - 1]);
}

QString RoutineSchedule::timeText(const WhenWords &words) const
{
    return words.time(int(hour), int(minute));
}

QString RoutineSchedule::timeText() const
{
    return timeText(currentRoutineWords());
}

QString RoutineSchedule::ordinal(qint64 n)
{
    QString suffix = QStringLiteral("th");
    // 11, 12 and 13 keep "th" although they end in 1, 2 and 3. Otherwise the last digit decides:
    // 22 % 10 is 2, which gives "22nd".
    if (n != 11 && n != 12 && n != 13) {
        switch (n % 10) {
        case 1:
            suffix = QStringLiteral("st");
            break;
        case 2:
            suffix = QStringLiteral("nd");
            break;
        case 3:
            suffix = QStringLiteral("rd");
            break;
        default:
            break;
        }
    }
    return QString::number(n) + suffix;
}

QString RoutineSchedule::sentence(const WhenWords &words) const
{
    const QString at = QStringLiteral(" at ") + timeText(words);
    if (std::holds_alternative<routineDays::EveryDay>(days))
        return QStringLiteral("Every day") + at;
    if (const auto *monthDay = std::get_if<routineDays::MonthDay>(&days))
        return QStringLiteral("The ") + ordinal(monthDay->day) + QStringLiteral(" of every month") + at;

    // The two other alternatives have returned by now, so this get cannot throw. A new kind of
    // days needs its own branch above, or it would end here with std::bad_variant_access.
    const QSet<int> &set = std::get<routineDays::Weekdays>(days).days;
    // The whole set must be equal, so one more number leads to the list of names instead: {2, 3,
    // 4, 5, 6, 7} names all six days, and {1, 7, 9} becomes "Every Saturday and Sunday".
    if (set == workingDays())
        return QStringLiteral("Every weekday") + at;
    if (set == weekend())
        return QStringLiteral("Every weekend day") + at;
    // Numbers without a name are left out; Monday first, Sunday last.
    QList<int> named;
    for (const int day : set)
        if (!weekdayName(day).isEmpty())
            named.append(day);
    // Reached for an empty set or one holding only numbers outside 1 to 7. The takeLast() below
    // needs at least one name.
    if (named.isEmpty())
        return QStringLiteral("On no day") + at;
    // A QSet has no fixed order, so sorting also keeps the sentence the same from call to call.
    // The key (day + 5) % 7 turns Monday, 2, into 0, Saturday, 7, into 5 and Sunday, 1, into 6.
    std::sort(named.begin(), named.end(), [](int a, int b) { return (a + 5) % 7 < (b + 5) % 7; });
    QStringList names;
    for (const int day : named)
        names.append(weekdayName(day));
    // The last name is taken off so that "and" can stand before it: {2, 4, 6} reads "Monday,
    // Wednesday and Friday", while a single day stands alone.
    const QString last = names.takeLast();
    const QString joined
        = names.isEmpty() ? last : names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    return QStringLiteral("Every ") + joined + at;
}

QString RoutineSchedule::sentence() const
{
    return sentence(currentRoutineWords());
}

// ---- arrivals -------------------------------------------------------------------------------

QString indefiniteArticle(const QString &noun)
{
    // Must come first, since front() below needs at least one character.
    if (noun.isEmpty())
        return QStringLiteral("a");
    // Two or more characters that upper-casing leaves unchanged count as an abbreviation; digits
    // have no case, so "MP3" qualifies. Its M is in the first list and gives "an", while the P of
    // "PDF" is not and gives "a". Other nouns go by a written vowel, as in "an image".
    const bool abbreviation = noun.size() >= 2 && noun == noun.toUpper();
    const QString vowelSounds = abbreviation ? QStringLiteral("AEFHILMNORSX") : QStringLiteral("aeiouAEIOU");
    return vowelSounds.contains(noun.front()) ? QStringLiteral("an") : QStringLiteral("a");
}

QString RoutineTrigger::arrivalSentence(const FolderArrival &arrival)
{
    QString folder = arrival.folder;
    // Without this a path ending in a slash would give an empty name. "/Files/Downloads/" becomes
    // "/Files/Downloads", and the part after the last slash is "Downloads". A path with no slash
    // is used whole, because lastIndexOf then gives -1 and mid starts at 0.
    if (folder.endsWith(u'/'))
        folder.chop(1);
    const QString name = folder.mid(folder.lastIndexOf(u'/') + 1);
    return QStringLiteral("When ") + indefiniteArticle(arrival.noun) + u' ' + arrival.noun
        + QStringLiteral(" lands in ") + name;
}

QString RoutineTrigger::sentence(const WhenWords &words) const
{
    if (const auto *arrival = std::get_if<routineTrigger::Arrival>(&value))
        return arrivalSentence(arrival->arrival);
    return std::get<routineTrigger::Schedule>(value).schedule.sentence(words);
}

QString RoutineTrigger::sentence() const
{
    // Arrivals are handled here as well, so the time zone and locale are looked up just for
    // schedules, whose sentence has a time in it.
    if (const auto *arrival = std::get_if<routineTrigger::Arrival>(&value))
        return arrivalSentence(arrival->arrival);
    return sentence(currentRoutineWords());
}

const QSet<QString> &FolderArrival::partialDownloadEndings()
{
    // Entries are lower case and have no dot, because matches() looks up the extension in that
    // form.
    static const QSet<QString> endings { QStringLiteral("crdownload"), QStringLiteral("download"),
                                         QStringLiteral("part"),       QStringLiteral("partial"),
                                         QStringLiteral("tmp"),        QStringLiteral("opdownload") };
    return endings;
}

bool FolderArrival::matches(const QString &path) const
{
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    // Names that start with a dot are refused before the endings are looked at, even when any
    // ending is taken.
    if (name.startsWith(u'.'))
        return false;
    // The text after the last dot decides: "report.pdf.crdownload" has the extension "crdownload"
    // and is refused. A name without a dot gets an empty extension.
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1).toLower();
    // Comes before the test of endings, so a partial-download extension is refused even if the
    // trigger lists it.
    if (partialDownloadEndings().contains(extension))
        return false;
    // Both sides are lowered, so the prefix "Invoice" also takes "invoice-7.pdf". An absent prefix
    // takes any name.
    if (namePrefix && !name.toLower().startsWith(namePrefix->toLower()))
        return false;
    // The extension is lower case by now but the entries are compared as they stand, so they must
    // be lower case without a dot: "pdf" takes "A.PDF", "PDF" or ".pdf" would not.
    return endings.isEmpty() || endings.contains(extension);
}

// ---- routines -------------------------------------------------------------------------------

QString Routine::workTitle() const
{
    if (work.isEmpty())
        return work;
    // The rest is left as written, so capitals inside it survive: "sort PDFs" becomes "Sort PDFs".
    return work.left(1).toUpper() + work.mid(1);
}

QString RoutineSummary::awayNote()
{
    return QStringLiteral(
        "Anything that needs your yes waits until you're at the computer. Nothing is sent or "
        "deleted while you're away.");
}

} // namespace orvane

// The forms sit in an unnamed namespace and can be named in this source file alone, so their
// coders are defined here, outside the namespace and with full names.
ORVANE_DEFINE_CODER(orvane::routineDays::Weekdays, orvane::WeekdaysForm)
ORVANE_DEFINE_CODER(orvane::routineDays::MonthDay, orvane::MonthDayForm)
ORVANE_DEFINE_CODER(orvane::RoutineSchedule, orvane::RoutineScheduleForm)
ORVANE_DEFINE_CODER(orvane::FolderArrival, orvane::FolderArrivalForm)
ORVANE_DEFINE_CODER(orvane::routineTrigger::Schedule, orvane::ScheduleTriggerForm)
ORVANE_DEFINE_CODER(orvane::routineTrigger::Arrival, orvane::ArrivalTriggerForm)
ORVANE_DEFINE_CODER(orvane::RoutineTrigger, orvane::RoutineTriggerForm)
ORVANE_DEFINE_CODER(orvane::Routine, orvane::RoutineForm)
ORVANE_DEFINE_CODER(orvane::RoutineRun, orvane::RoutineRunForm)
ORVANE_DEFINE_CODER(orvane::RoutineSummary, orvane::RoutineSummaryForm)

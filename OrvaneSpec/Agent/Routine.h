// Routines: standing work the agent does on a schedule ("every weekday at 9") or when a file lands in a
// folder ("when a PDF lands in Downloads"), their runs, how the routines page lists them, and the words
// for them.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneCore/Expected.h"
#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Agent/RunOrigin.h"
#include "OrvaneSpec/Concurrency/Channel.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"

#include <QCoroTask>
#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <variant>

namespace orvane {

class WhenWords;

namespace routineDays {
struct EveryDay {
    static constexpr const char *caseName = "everyDay";
    bool operator==(const EveryDay &) const = default;
};
// Weekday numbers: 1 Sunday, 2 Monday … 7 Saturday.
struct Weekdays {
    static constexpr const char *caseName = "weekdays";
    QSet<int> days;
    bool operator==(const Weekdays &) const = default;
};
struct MonthDay {
    static constexpr const char *caseName = "monthDay";
    qint64 day = 1;
    bool operator==(const MonthDay &) const = default;
};
inline size_t qHash(const Weekdays &w, size_t seed = 0)
{
    return hashFields(seed, w.days);
}
inline size_t qHash(const MonthDay &m, size_t seed = 0)
{
    return hashFields(seed, m.day);
}
} // namespace routineDays

struct RoutineSchedule {
    using Days = std::variant<routineDays::EveryDay, routineDays::Weekdays, routineDays::MonthDay>;

    Days days = routineDays::EveryDay {};
    qint64 hour = 0;
    qint64 minute = 0;

    static const QSet<int> &workingDays(); // {2, 3, 4, 5, 6}
    static const QSet<int> &weekend(); // {1, 7}
    // "Sunday" for 1 … "Saturday" for 7; empty for any other number.
    static QString weekdayName(int weekday);

    // The clock text of hour and minute: "9:00 AM" or "09:00" as the region writes it.
    QString timeText(const WhenWords &words) const;
    QString timeText() const;
    // "Every weekday at 9:00 AM", "The 15th of every month at 09:00", …
    QString sentence(const WhenWords &words) const;
    QString sentence() const;
    // 1st, 2nd, 3rd, 4th, 11th, 21st …
    static QString ordinal(qint64 n);

    bool operator==(const RoutineSchedule &) const = default;
};

inline size_t qHash(const RoutineSchedule &s, size_t seed = 0)
{
    return hashFields(seed, s.days, s.hour, s.minute);
}

// A file of a given kind landing in a watched folder.
struct FolderArrival {
    QString folder; // path of the folder watched
    QStringList endings; // file-name extensions taken; empty takes any
    QString noun; // the word for the kind of file, for its sentence ("PDF")
    std::optional<QString> namePrefix; // the start every taken name must have

    // Extensions that mark a download in progress: such a file is never taken.
    static const QSet<QString> &partialDownloadEndings();
    // Whether the file at `path` is one the trigger waits for, by its name alone.
    bool matches(const QString &path) const;

    bool operator==(const FolderArrival &) const = default;
};

inline size_t qHash(const FolderArrival &a, size_t seed = 0)
{
    return hashFields(seed, a.folder, a.endings, a.noun, a.namePrefix);
}

// "a" or "an" for a noun, abbreviations judged by how their first letter is spoken ("an MP3", "a PDF").
QString indefiniteArticle(const QString &noun);

namespace routineTrigger {
struct Schedule {
    static constexpr const char *caseName = "schedule";
    RoutineSchedule schedule;
    bool operator==(const Schedule &) const = default;
};
struct Arrival {
    static constexpr const char *caseName = "arrival";
    FolderArrival arrival;
    bool operator==(const Arrival &) const = default;
};
inline size_t qHash(const Schedule &s, size_t seed = 0)
{
    return qHash(s.schedule, seed);
}
inline size_t qHash(const Arrival &a, size_t seed = 0)
{
    return qHash(a.arrival, seed);
}
} // namespace routineTrigger

struct RoutineTrigger {
    std::variant<routineTrigger::Schedule, routineTrigger::Arrival> value;

    bool isArrival() const { return std::holds_alternative<routineTrigger::Arrival>(value); }
    // "When a PDF lands in Downloads"
    static QString arrivalSentence(const FolderArrival &arrival);
    QString sentence(const WhenWords &words) const;
    QString sentence() const;

    bool operator==(const RoutineTrigger &) const = default;
};

inline size_t qHash(const RoutineTrigger &t, size_t seed = 0)
{
    return hashValue(t.value, seed);
}

struct Routine {
    QUuid id;
    QString sentence; // what the routine was made from
    RoutineTrigger trigger;
    QString work; // what the agent does each time
    bool isPaused = false;
    QDateTime made;

    QString when(const WhenWords &words) const { return trigger.sentence(words); }
    QString when() const { return trigger.sentence(); }
    // The work with its first character in upper case.
    QString workTitle() const;

    bool operator==(const Routine &) const = default;
};

inline size_t qHash(const Routine &r, size_t seed = 0)
{
    return hashFields(seed, r.id, r.sentence, r.trigger, r.work, r.isPaused, r.made);
}

struct RoutineRun {
    ORVANE_MEMBER_ENUM(Result, done, answered, waiting, declined, unable, partial, failed, stopped)

    QUuid id;
    QUuid routine; // the routine that ran
    QDateTime due;
    QDateTime started;
    std::optional<QDateTime> finished; // absent while it runs
    Presence presence; // whether somebody was at the computer
    bool isLate = false; // started later than it was due
    Result result = Result::done;
    QString said;
    std::optional<QString> waiting; // what it waits for the person on
    std::optional<QString> item; // the item it worked on

    bool operator==(const RoutineRun &) const = default;
};

inline size_t qHash(const RoutineRun &r, size_t seed = 0)
{
    return hashFields(seed, r.id, r.routine, r.due, r.started, r.finished, r.presence, r.isLate, r.result,
                      r.said, r.waiting, r.item);
}

// A routine as the routines page lists it. No JSON form.
struct RoutineEntry {
    Routine routine;
    std::optional<QDateTime> next; // when it is next due
    std::optional<RoutineRun> lastRun;

    QUuid id() const { return routine.id; }

    bool operator==(const RoutineEntry &) const = default;
};

inline size_t qHash(const RoutineEntry &e, size_t seed = 0)
{
    return hashFields(seed, e.routine, e.next, e.lastRun);
}

// What the routine result card shows.
struct RoutineSummary {
    QUuid id; // the routine's
    QString when; // the trigger in words
    bool isArrival = false;
    QString work;
    std::optional<QDateTime> next;
    std::optional<QString> folder; // the folder watched, for an arrival
    bool whileClosed = false; // it also runs while the application is closed

    // The promise the card shows.
    static QString awayNote();

    bool operator==(const RoutineSummary &) const = default;
};

inline size_t qHash(const RoutineSummary &s, size_t seed = 0)
{
    return hashFields(seed, s.id, s.when, s.isArrival, s.work, s.next, s.folder, s.whileClosed);
}

// What reading a typed routine sentence gives. No JSON form.
namespace routineReading {
struct Made {
    RoutineTrigger trigger;
    QString work;
    bool operator==(const Made &) const = default;
};
// What is missing or unclear, for the person.
struct Unclear {
    QString text;
    bool operator==(const Unclear &) const = default;
};
struct NotARoutine {
    bool operator==(const NotARoutine &) const = default;
};
} // namespace routineReading
using RoutineReading
    = std::variant<routineReading::Made, routineReading::Unclear, routineReading::NotARoutine>;

// Why keeping a routine failed, in a sentence for the person.
struct RoutineFailure {
    QString message;
    bool operator==(const RoutineFailure &) const = default;
};

// How the routines page keeps routines. Nothing in this application implements it.
class RoutineKeeping {
public:
    virtual ~RoutineKeeping() = default;

    virtual QCoro::Task<QList<RoutineEntry>> entries() = 0;
    // The latest runs, at most `count` (the page asks for 30).
    virtual QCoro::Task<QList<RoutineRun>> runs(int count) = 0;
    // A notice after each change, so the page reads both lists again.
    virtual EveryValueStream<QUuid> changes() = 0;
    // A trimmed typed sentence, never empty.
    virtual RoutineReading read(const QString &sentence) = 0;
    // Makes the routine a sentence read as (trigger, work).
    virtual QCoro::Task<Expected<Routine, RoutineFailure>> make(const RoutineTrigger &trigger,
                                                                const QString &work, const QString &sentence)
        = 0;
    virtual QCoro::Task<> setPaused(const Routine &routine, bool paused) = 0;
    // Deletes a routine (after the page's confirmation).
    virtual QCoro::Task<Expected<Done, RoutineFailure>> remove(const Routine &routine) = 0;
};

} // namespace orvane

ORVANE_DECLARE_CODER(orvane::routineDays::Weekdays)
ORVANE_DECLARE_CODER(orvane::routineDays::MonthDay)
// One key, the case name; two or none fail with "Invalid number of keys found, expected one.".
ORVANE_DECLARE_CODER(orvane::RoutineSchedule)
ORVANE_DECLARE_CODER(orvane::FolderArrival)
ORVANE_DECLARE_CODER(orvane::routineTrigger::Schedule)
ORVANE_DECLARE_CODER(orvane::routineTrigger::Arrival)
ORVANE_DECLARE_CODER(orvane::RoutineTrigger)
// Dates as seconds since 2001, like the support folder's other files.
ORVANE_DECLARE_CODER(orvane::Routine)
ORVANE_DECLARE_CODER(orvane::RoutineRun)
ORVANE_DECLARE_CODER(orvane::RoutineSummary)

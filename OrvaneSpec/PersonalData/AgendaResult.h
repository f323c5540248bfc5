// A stretch of the user's calendar carried from the agent to a reply card: one entry per day with its
// events, free time and reminders. Plain values; the readers of calendars that fill them belong to the
// agent's engine.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

// A start and a duration in seconds, never negative.
struct DateInterval {
    QDateTime start;
    double duration = 0;

    QDateTime end() const { return start.addMSecs(qint64(duration * 1000.0)); }
    bool operator==(const DateInterval &) const = default;
};

inline size_t qHash(const DateInterval &interval, size_t seed = 0)
{
    return hashFields(seed, interval.start, interval.duration);
}

struct AgendaResult {
    struct Event {
        ORVANE_MEMBER_ENUM(Mark, added, moved, cancelled, movedAway)

        QString title;
        QDateTime start;
        QDateTime end; // may lie before start: carried as given
        bool allDay = false;
        QString calendar;
        QString color; // six hexadecimal digits, optionally led by "#"
        std::optional<QString> place;
        std::optional<QString> service; // the online service of a video call
        QStringList people;
        std::optional<QString> organizer;
        std::optional<Mark> mark; // what the agent did to the event in this request
        std::optional<QDateTime> was; // a moved event's start before the move
        bool clashes = false;
        std::optional<QString> id;
        std::optional<QDateTime> movedTo; // a moved-away event's new start

        bool operator==(const Event &) const = default;
    };

    struct Reminder {
        QString title;
        std::optional<QDateTime> due;
        bool dueHasTime = false;
        QString list;
        QString color;
        bool added = false;
        bool operator==(const Reminder &) const = default;
    };

    struct Day {
        QDateTime date;
        QList<Event> events;
        QList<DateInterval> free;
        QList<Reminder> reminders;
        bool operator==(const Day &) const = default;
    };

    QList<Day> days;
    QString timeZone; // carried as given, known zone or not

    // This agenda as later agendas of the same run left its events: an event that a later agenda
    // cancelled becomes cancelled, one that it moved to another start becomes moved away.
    AgendaResult markedByLater(const QList<AgendaResult> &later) const;

    bool operator==(const AgendaResult &) const = default;
};

inline size_t qHash(const AgendaResult::Event &e, size_t seed = 0)
{
    return hashFields(seed, e.title, e.start, e.end, e.allDay, e.calendar, e.color, e.place, e.service,
                      e.people, e.organizer, e.mark, e.was, e.clashes, e.id, e.movedTo);
}
inline size_t qHash(const AgendaResult::Reminder &r, size_t seed = 0)
{
    return hashFields(seed, r.title, r.due, r.dueHasTime, r.list, r.color, r.added);
}
inline size_t qHash(const AgendaResult::Day &d, size_t seed = 0)
{
    return hashFields(seed, d.date, d.events, d.free, d.reminders);
}
inline size_t qHash(const AgendaResult &a, size_t seed = 0)
{
    return hashFields(seed, a.days, a.timeZone);
}

} // namespace orvane

ORVANE_DECLARE_CODER(orvane::DateInterval)
ORVANE_DECLARE_CODER(orvane::AgendaResult::Event)
ORVANE_DECLARE_CODER(orvane::AgendaResult::Reminder)
ORVANE_DECLARE_CODER(orvane::AgendaResult::Day)
ORVANE_DECLARE_CODER(orvane::AgendaResult)

#include "OrvaneSpec/PersonalData/AgendaResult.h"

#include "OrvaneSpec/Json/Coding.h"

#include <cmath>

namespace orvane {

namespace {

using AgendaEvent = AgendaResult::Event;
using AgendaMark = AgendaResult::Event::Mark;

// Whether a later moved or cancelled event is this one: by identifier when both have one, else by title
// and the start the later event had before its change.
bool agendaEventIsLater(const AgendaEvent &event, const AgendaEvent &later)
{
    if (event.id && later.id)
        return *event.id == *later.id;
    if (event.title != later.title)
        return false;
    const std::optional<QDateTime> before = later.mark == AgendaMark::moved ? later.was : later.start;
    return before && *before == event.start;
}

} // namespace

AgendaResult AgendaResult::markedByLater(const QList<AgendaResult> &later) const
{
    QList<const AgendaEvent *> changed;
    for (const AgendaResult &agenda : later)
        for (const Day &day : agenda.days)
            for (const AgendaEvent &event : day.events)
                if (event.mark == AgendaMark::moved || event.mark == AgendaMark::cancelled)
                    changed.append(&event);

    AgendaResult marked = *this;
    for (Day &day : marked.days) {
        for (AgendaEvent &event : day.events) {
            if (event.mark && *event.mark != AgendaMark::added && *event.mark != AgendaMark::moved)
                continue;
            for (auto it = changed.crbegin(); it != changed.crend(); ++it) {
                const AgendaEvent &match = **it;
                if (!agendaEventIsLater(event, match))
                    continue;
                if (match.mark == AgendaMark::cancelled) {
                    event.mark = AgendaMark::cancelled;
                } else if (match.start != event.start) {
                    event.mark = AgendaMark::movedAway;
                    event.movedTo = match.start;
                }
                break;
            }
        }
    }
    return marked;
}

namespace {

struct DateIntervalFields : json::FieldsForm<DateIntervalFields, DateInterval> {
    static auto fields()
    {
        return std::tuple { json::field<json::Since2001>("start", &DateInterval::start),
                            json::field("duration", &DateInterval::duration) };
    }
};

struct DateIntervalForm {
    static QJsonValue encode(const DateInterval &interval, json::Context &c)
    {
        return DateIntervalFields::encode(interval, c);
    }
    static bool decode(const QJsonValue &j, DateInterval &out, json::Context &c);
};

bool DateIntervalForm::decode(const QJsonValue &j, DateInterval &out, json::Context &c)
{
    DateInterval interval;
    if (!DateIntervalFields::decode(j, interval, c))
        return false;
    // An interval runs forwards: a negative or endless duration is corrupted data, not a value.
    if (!std::isfinite(interval.duration) || interval.duration < 0) {
        const auto step = c.key(QStringLiteral("duration"));
        return c.fail(QStringLiteral("The duration %1 of an interval is not a length of time.")
                          .arg(QString::number(interval.duration)));
    }
    out = interval;
    return true;
}

} // namespace

} // namespace orvane

namespace orvane::json {

using orvane::AgendaResult;

struct AgendaEventForm : FieldsForm<AgendaEventForm, AgendaResult::Event> {
    static auto fields()
    {
        using E = AgendaResult::Event;
        return std::tuple {
            field("title", &E::title),
            field<Since2001>("start", &E::start),
            field<Since2001>("end", &E::end),
            field("allDay", &E::allDay),
            field("calendar", &E::calendar),
            field("color", &E::color),
            field("place", &E::place),
            field("service", &E::service),
            field("people", &E::people),
            field("organizer", &E::organizer),
            field("mark", &E::mark),
            field<Since2001>("was", &E::was),
            field("clashes", &E::clashes),
            field("id", &E::id),
            field<Since2001>("movedTo", &E::movedTo),
        };
    }
};

struct AgendaReminderForm : FieldsForm<AgendaReminderForm, AgendaResult::Reminder> {
    static auto fields()
    {
        using R = AgendaResult::Reminder;
        return std::tuple {
            field("title", &R::title), field<Since2001>("due", &R::due), field("dueHasTime", &R::dueHasTime),
            field("list", &R::list),   field("color", &R::color),        field("added", &R::added),
        };
    }
};

struct AgendaDayForm : FieldsForm<AgendaDayForm, AgendaResult::Day> {
    static auto fields()
    {
        using D = AgendaResult::Day;
        return std::tuple {
            field<Since2001>("date", &D::date),
            field("events", &D::events),
            field("free", &D::free),
            field("reminders", &D::reminders),
        };
    }
};

} // namespace orvane::json

namespace orvane {

namespace {

struct AgendaResultForm : json::FieldsForm<AgendaResultForm, AgendaResult> {
    static auto fields()
    {
        return std::tuple { json::field("days", &AgendaResult::days),
                            json::field("timeZone", &AgendaResult::timeZone) };
    }
};

} // namespace

} // namespace orvane

ORVANE_DEFINE_CODER(orvane::AgendaResult, orvane::AgendaResultForm)

ORVANE_DEFINE_CODER(orvane::DateInterval, orvane::DateIntervalForm)
ORVANE_DEFINE_CODER(orvane::AgendaResult::Event, orvane::json::AgendaEventForm)
ORVANE_DEFINE_CODER(orvane::AgendaResult::Reminder, orvane::json::AgendaReminderForm)
ORVANE_DEFINE_CODER(orvane::AgendaResult::Day, orvane::json::AgendaDayForm)

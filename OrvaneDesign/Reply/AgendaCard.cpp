/*
 * Turns a calendar result into a nested QVariantMap that QML reads, in one of three shapes. card()
 * builds one WhenWords from the result's zone and the locale, asks layout() for the shape, then
 * fills either a single large event or reminder, or a list of days. For a day, rows() merges
 * events and free spans into one timed order, and the row helpers turn the entries into strings.
 * No state outlives a call: the WhenWords is handed down, so the times on one card share a zone
 * and a locale. A missing value travels as an empty string or an empty map, so the row helpers
 * return the same keys whatever the entry holds.
 */
#include "OrvaneDesign/Reply/AgendaCard.h"

#include "OrvaneCore/Wording.h"

#include <QVariantList>

#include <algorithm>
#include <limits>

namespace orvane::design {
namespace {

using Event = AgendaResult::Event;
using Mark = AgendaResult::Event::Mark;

// Normalises a calendar's hex colour to the form QColor::name() writes, so "FF8800" becomes
// "#ff8800". Text that calendarColor() rejects becomes an empty string, not a default colour.
QString colorName(const QString &hex)
{
    const std::optional<QColor> color = AgendaWords::calendarColor(hex);
    return color ? color->name() : QString();
}

// An absent label becomes an empty map, which keeps the key in place with no text or symbol under
// it.
QVariantMap labelValue(const std::optional<AgendaWords::Label> &label)
{
    if (!label)
        return {};
    return { { QStringLiteral("text"), label->text }, { QStringLiteral("symbol"), label->symbol } };
}

// One line of a day in the days layout. The "id" is not set here: card() adds it, since only the
// Row knows the event's index.
QVariantMap eventRow(const Event &event, const WhenWords &when)
{
    // Three values below depend on this label. For a moved-away event its text fills "movedLine",
    // and "mark" is then left empty so the same words don't appear twice. A moved-away event with
    // no movedTo has no label and keeps its ordinary details.
    const std::optional<AgendaWords::Label> mark = AgendaWords::markLabel(event, when);
    // event.mark is optional, and an unset one equals no Mark, so an unmarked event is neither
    // struck nor dimmed.
    const bool movedAway = event.mark == Mark::movedAway;
    return {
        { QStringLiteral("kind"), QStringLiteral("event") },
        { QStringLiteral("start"), event.allDay ? QStringLiteral("all-day") : when.time(event.start) },
        { QStringLiteral("end"), event.allDay ? QString() : when.time(event.end) },
        { QStringLiteral("color"), colorName(event.color) },
        { QStringLiteral("title"), event.title },
        { QStringLiteral("struck"), event.mark == Mark::cancelled },
        { QStringLiteral("dimmed"), event.mark == Mark::cancelled || movedAway },
        // A moved-away event with somewhere to go says only where it went.
        { QStringLiteral("movedLine"), movedAway && mark ? mark->text : QString() },
        { QStringLiteral("details"),
          movedAway && mark ? QString() : AgendaWords::eventDetails(event).value_or(QString()) },
        { QStringLiteral("mark"), movedAway && mark ? QVariantMap() : labelValue(mark) },
    };
}

// Serves both the lone reminder (large) and the reminders under a day. The list's name is filled
// only in the large form; in a day "list" stays empty.
QVariantMap reminderRow(const AgendaResult::Reminder &reminder, bool large, const WhenWords &when)
{
    QString due;
    if (reminder.due) {
        due = AgendaWords::dayHeading(*reminder.due, when);
        // A reminder can be due on a day without an hour. The time part of the date is then not
        // shown, as it would suggest an hour that nobody set.
        if (reminder.dueHasTime)
            due += QStringLiteral(", ") + when.time(*reminder.due);
    }
    QString list;
    if (large && !reminder.list.isEmpty())
        list = reminder.added ? QStringLiteral("Added to ") + reminder.list : reminder.list;
    return {
        { QStringLiteral("title"), reminder.title },
        { QStringLiteral("color"), colorName(reminder.color) },
        { QStringLiteral("due"), due },
        { QStringLiteral("list"), list },
        { QStringLiteral("large"), large },
    };
}

// The lone event in its large form. It makes the same choices as eventDetails(), organizer before
// people and service before place, but keeps the two apart, each with its own symbol. A change to
// one order of preference needs the same change in the other.
QVariantMap eventBody(const Event &event, const WhenWords &when)
{
    QVariantMap people;
    if (event.organizer)
        people = { { QStringLiteral("text"), QString(QStringLiteral("Set up by ") + *event.organizer) },
                   { QStringLiteral("symbol"), QStringLiteral("person.crop.circle") } };
    else if (!event.people.isEmpty())
        people = { { QStringLiteral("text"), AgendaWords::peopleList(event.people) },
                   { QStringLiteral("symbol"), QStringLiteral("person.2") } };
    QVariantMap place;
    if (event.service)
        place = { { QStringLiteral("text"), *event.service },
                  { QStringLiteral("symbol"), QStringLiteral("video") } };
    else if (event.place && !event.place->isEmpty())
        place = { { QStringLiteral("text"), *event.place },
                  { QStringLiteral("symbol"), QStringLiteral("mappin.and.ellipse") } };
    return {
        { QStringLiteral("color"), colorName(event.color) },
        { QStringLiteral("calendar"), event.calendar },
        { QStringLiteral("mark"), labelValue(AgendaWords::markLabel(event, when)) },
        { QStringLiteral("title"), event.title },
        { QStringLiteral("struck"), event.mark == Mark::cancelled },
        // A lone cancelled event keeps its full colour: the strike says enough.
        { QStringLiteral("dimmed"), event.mark == Mark::movedAway },
        { QStringLiteral("when"), AgendaWords::whenLine(event, when) },
        { QStringLiteral("people"), people },
        { QStringLiteral("place"), place },
    };
}

} // namespace

QString AgendaWords::Row::id() const
{
    // The index is the position in the event or free list, not in the sorted rows, so the letter
    // is what keeps event 0 and free span 0 apart. Ids are unique within one day only: two days
    // can both hold "e0".
    return (isEvent ? QStringLiteral("e") : QStringLiteral("f")) + QString::number(index);
}

// Counts over all the days together, so a lone event among several empty days still gets the large
// form. A single free span beside it is enough for the days layout, and so is a result with
// nothing in it.
AgendaWords::Layout AgendaWords::layout(const AgendaResult &agenda)
{
    qsizetype events = 0, reminders = 0, free = 0;
    for (const AgendaResult::Day &day : agenda.days) {
        events += day.events.size();
        reminders += day.reminders.size();
        free += day.free.size();
    }
    if (events == 1 && reminders == 0 && free == 0)
        return Layout::event;
    if (events == 0 && reminders == 1 && free == 0)
        return Layout::reminder;
    return Layout::days;
}

QList<AgendaWords::Row> AgendaWords::rows(const AgendaResult::Day &day)
{
    // Pairs a row with its sort key in milliseconds since the epoch, which compares instants
    // whatever zone each date carries.
    struct Keyed {
        Row row;
        qint64 start;
    };
    QList<Keyed> keyed;
    for (qsizetype i = 0; i < day.events.size(); ++i) {
        const Event &event = day.events.at(i);
        // The smallest possible key puts all-day events ahead of anything with a time.
        keyed.append({ { true, i },
                       event.allDay ? std::numeric_limits<qint64>::min() : event.start.toMSecsSinceEpoch() });
    }
    for (qsizetype i = 0; i < day.free.size(); ++i)
        keyed.append({ { false, i }, day.free.at(i).start.toMSecsSinceEpoch() });
    // The sort must be stable: events were appended before free spans, so an event and a free span
    // that both start at 10:00 stay in that order, and several all-day events, whose keys are all
    // equal, keep the order of their list.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed &a, const Keyed &b) { return a.start < b.start; });
    QList<Row> rows;
    for (const Keyed &each : std::as_const(keyed))
        rows.append(each.row);
    return rows;
}

QString AgendaWords::peopleList(const QStringList &names)
{
    return nameList(names);
}

std::optional<QString> AgendaWords::eventDetails(const Event &event)
{
    std::optional<QString> who;
    if (event.organizer)
        who = QStringLiteral("Set up by ") + *event.organizer;
    else if (!event.people.isEmpty())
        who = QStringLiteral("With ") + peopleList(event.people);
    std::optional<QString> where;
    if (event.service)
        where = event.service;
    else if (event.place && !event.place->isEmpty())
        where = event.place;
    if (!who && !where)
        return std::nullopt;
    // With both parts the line reads like "With Alex · Room 2"; with one, that part stands alone
    // without the dot.
    if (who && where)
        return *who + QStringLiteral(" \u00B7 ") + *where;
    return who ? who : where;
}

// A mark takes precedence over a clash: "Overlaps another event" is given only to an event with no
// mark. Moves need their other date, so a moved event without was, or a moved-away one without
// movedTo, gets no label; eventRow() relies on that to fall back to the details.
std::optional<AgendaWords::Label> AgendaWords::markLabel(const Event &event, const WhenWords &when)
{
    if (!event.mark) {
        if (event.clashes)
            return Label { QStringLiteral("Overlaps another event"),
                           QStringLiteral("exclamationmark.triangle") };
        return std::nullopt;
    }
    switch (*event.mark) {
    case Mark::added:
        return Label { QStringLiteral("Added"), QStringLiteral("plus.circle") };
    case Mark::moved:
        if (!event.was)
            return std::nullopt;
        return Label { QStringLiteral("Moved from ") + shortWeekday(*event.was, when) + u' '
                           + when.time(*event.was),
                       QStringLiteral("clock.arrow.circlepath") };
    case Mark::cancelled:
        return Label { QStringLiteral("Canceled"), QStringLiteral("xmark.circle") };
    case Mark::movedAway:
        if (!event.movedTo)
            return std::nullopt;
        return Label { QStringLiteral("Moved to ") + shortWeekday(*event.movedTo, when) + u' '
                           + when.time(*event.movedTo),
                       QStringLiteral("arrow.right.circle") };
    }
    return std::nullopt;
}

std::optional<QColor> AgendaWords::calendarColor(const QString &hex)
{
    // Only one "#" is dropped, so a second one stays among the digits and is refused below.
    const QString digits = hex.startsWith(u'#') ? hex.mid(1) : hex;
    if (digits.size() != 6)
        return std::nullopt;
    // The check by character is needed because toUInt() ignores white space at the ends, so " 12ab
    // " would have six characters and still convert.
    for (const QChar c : digits)
        if (!QStringView(u"0123456789abcdefABCDEF").contains(c))
            return std::nullopt;
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    // Two digits per channel, red highest: "#1E90FF" gives 30, 144 and 255.
    return QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

QTimeZone AgendaWords::zone(const QString &identifier)
{
    const QTimeZone named(identifier.toUtf8());
    return named.isValid() ? named : QTimeZone::systemTimeZone();
}

QString AgendaWords::dayHeading(const QDateTime &date, const WhenWords &when)
{
    // The skeleton names the fields wanted, full weekday, day and full month, and leaves out the
    // year.
    return when.skeleton(u"EEEEdMMMM", date);
}

QString AgendaWords::shortWeekday(const QDateTime &date, const WhenWords &when)
{
    return when.skeleton(u"EEE", date);
}

QString AgendaWords::whenLine(const Event &event, const WhenWords &when)
{
    if (event.allDay)
        return dayHeading(event.start, when) + QStringLiteral(", all day");
    return dayHeading(event.start, when) + QStringLiteral(", ") + when.time(event.start)
        + QStringLiteral(" to ") + when.time(event.end);
}

QVariantMap AgendaWords::card(const AgendaResult &agenda, const QLocale &locale)
{
    const WhenWords when(zone(agenda.timeZone), locale);
    const Layout chosen = layout(agenda);
    QVariantMap card;
    // layout() has counted exactly one event over all the days, so one day at most passes the test
    // below and the key is inserted once. first() needs the emptiness test, as the other days may
    // hold no events.
    if (chosen == Layout::event) {
        for (const AgendaResult::Day &day : agenda.days)
            if (!day.events.isEmpty())
                card.insert(QStringLiteral("event"), eventBody(day.events.first(), when));
        card.insert(QStringLiteral("layout"), QStringLiteral("event"));
        return card;
    }
    if (chosen == Layout::reminder) {
        for (const AgendaResult::Day &day : agenda.days)
            if (!day.reminders.isEmpty())
                card.insert(QStringLiteral("reminder"), reminderRow(day.reminders.first(), true, when));
        card.insert(QStringLiteral("layout"), QStringLiteral("reminder"));
        return card;
    }
    QVariantList days;
    for (const AgendaResult::Day &day : agenda.days) {
        QVariantList rows;
        // The qualifier is required: the local list named rows hides the static method of that
        // name.
        for (const Row &row : AgendaWords::rows(day)) {
            if (row.isEvent) {
                QVariantMap value = eventRow(day.events.at(row.index), when);
                value.insert(QStringLiteral("id"), row.id());
                rows.append(value);
                continue;
            }
            // row.index counts within day.free here and within day.events above, so isEvent must
            // be tested before it is used.
            const DateInterval &span = day.free.at(row.index);
            rows.append(QVariantMap {
                { QStringLiteral("kind"), QStringLiteral("free") },
                { QStringLiteral("id"), row.id() },
                { QStringLiteral("start"), when.time(span.start) },
                { QStringLiteral("line"), QString(QStringLiteral("Free until ") + when.time(span.end())) } });
        }
        QVariantList reminders;
        for (const AgendaResult::Reminder &reminder : day.reminders)
            reminders.append(reminderRow(reminder, false, when));
        // Days with no entries are still listed, with their heading and "nothing" set. Free spans
        // count as rows, so a day holding only free time is not "nothing".
        days.append(QVariantMap {
            { QStringLiteral("heading"), dayHeading(day.date, when) },
            { QStringLiteral("nothing"), rows.isEmpty() && reminders.isEmpty() },
            { QStringLiteral("rows"), rows },
            { QStringLiteral("reminders"), reminders },
        });
    }
    card.insert(QStringLiteral("layout"), QStringLiteral("days"));
    card.insert(QStringLiteral("days"), days);
    return card;
}

} // namespace orvane::design

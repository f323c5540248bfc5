// Agendas: the JSON form with its required and optional keys, date intervals that must run forwards,
// and an agenda marked by what later agendas of the run did to its events.
#include "OrvaneSpec/PersonalData/AgendaResult.h"

#include "OrvaneSpec/Json/Coding.h"
#include "tests/OrvaneSpec/Library/RequiredKeys.h"
#include "tests/Support/GoldenForm.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

using Event = AgendaResult::Event;
using Mark = AgendaResult::Event::Mark;

// A whole hour in October 2026, in UTC so that the results do not depend on the zone of the
// computer.
QDateTime agendaAt(int day, int hour)
{
    return QDateTime(QDate(2026, 10, day), QTime(hour, 0), QTimeZone::utc());
}

// A one-hour event without identifier, mark or former start; the tests add what they need. The
// hour must stay below 23, since the end is at hour + 1 and QTime does not accept 24:00.
Event event(const char *title, int day, int hour)
{
    Event e;
    e.title = QString::fromUtf8(title);
    e.start = agendaAt(day, hour);
    e.end = agendaAt(day, hour + 1);
    e.calendar = QStringLiteral("Work");
    e.color = QStringLiteral("#1BADF8");
    return e;
}

// Puts all events under a single day dated the 3rd, whatever their own dates are, so a later
// agenda can hold events that start on the 4th or the 7th.
AgendaResult agendaOf(QList<Event> events)
{
    return AgendaResult { { AgendaResult::Day { agendaAt(3, 0), std::move(events), {}, {} } },
                          QStringLiteral("Europe/Lisbon") };
}

// Sets every optional field of one event and leaves them out of the other, and does the same for
// the due date of the two reminders. The second day is empty, so the golden file also shows how
// empty lists are written.
AgendaResult fullAgenda()
{
    Event full = event("Review", 3, 10);
    full.allDay = false;
    full.place = QStringLiteral("Room 2");
    full.service = QStringLiteral("Video call");
    full.people = { "Ana", "Rui" };
    full.organizer = QStringLiteral("Ana");
    full.mark = Mark::moved;
    full.was = agendaAt(3, 9);
    full.clashes = true;
    full.id = QStringLiteral("E1");
    full.movedTo = agendaAt(4, 9);
    AgendaResult::Reminder due { QStringLiteral("Send receipts"), agendaAt(3, 17),          true,
                                 QStringLiteral("Home"),          QStringLiteral("FF7800"), true };
    AgendaResult::Reminder undated {
        QStringLiteral("Call the bank"), std::nullopt, false, QStringLiteral("Home"),
        QStringLiteral("FF7800"),        false
    };
    AgendaResult::Day day { agendaAt(3, 12),
                            { full, event("Lunch", 3, 13) },
                            { DateInterval { agendaAt(3, 14), 5400.5 } },
                            { due, undated } };
    // No time zone has this name, so it has to be carried as plain text.
    return AgendaResult { { day, AgendaResult::Day { agendaAt(4, 12), {}, {}, {} } },
                          QStringLiteral("Mars/Olympus") };
}

TEST(AgendaResult, JsonFormAndItsKeys)
{
    orvane::testing::expectGoldenForm(fullAgenda(), QStringLiteral(ORVANE_GOLDEN_DIR), "agenda.json");
    orvane::testing::expectGoldenForm(AgendaResult { {}, QStringLiteral("UTC") },
                                      QStringLiteral(ORVANE_GOLDEN_DIR), "agenda-empty.json");

    // The empty "people" list is still a required key: an event without people must say so, while
    // a missing place or identifier is simply left out.
    orvane::testing::expectRequiredKeys<Event>(
        R"({"title": "t", "start": 1, "end": 2, "allDay": true, "calendar": "c", "color": "", "place": "p",
            "service": "s", "people": [], "organizer": "o", "mark": "added", "was": 0, "clashes": false, "id": "i",
            "movedTo": 3})",
        { "place", "service", "organizer", "mark", "was", "id", "movedTo" });
    orvane::testing::expectRequiredKeys<AgendaResult::Reminder>(
        R"({"title": "t", "due": 1, "dueHasTime": false, "list": "l", "color": "", "added": true})",
        { "due" });
    // No key of a day is optional, so its three lists must be written even when empty.
    orvane::testing::expectRequiredKeys<AgendaResult::Day>(
        R"({"date": 1, "events": [], "free": [], "reminders": []})", {});

    // The second reminder has no due date. Its key disappears, but dueHasTime stays, because
    // reading requires it.
    const QByteArray undated = *json::encode(fullAgenda().days[0].reminders[1]);
    EXPECT_FALSE(undated.contains("\"due\""));
    EXPECT_TRUE(undated.contains("\"dueHasTime\""));
}

TEST(AgendaResult, MarksAndIntervalsAreChecked)
{
    const QString base = QStringLiteral(
        R"({"title": "t", "start": 1, "end": 2, "allDay": false, "calendar": "c", "color": "", "people": [],
            "clashes": false, "mark": %1})");
    // The outer optional says whether the text reads at all, the inner one which mark it gives.
    // For "null" the outer holds an empty inner: the event reads and has no mark. An empty outer
    // means refusal, as for the spelling with one l, a capital letter or a number.
    const std::pair<const char *, std::optional<std::optional<Mark>>> marks[] = {
        { "null", std::optional<Mark>() },    { "\"cancelled\"", Mark::cancelled },
        { "\"movedAway\"", Mark::movedAway }, { "\"canceled\"", std::nullopt },
        { "\"Added\"", std::nullopt },        { "1", std::nullopt },
    };
    for (const auto &[mark, expected] : marks) {
        const auto read = json::decode<Event>(base.arg(QString::fromLatin1(mark)).toUtf8());
        ASSERT_EQ(read.hasValue(), expected.has_value()) << mark;
        if (read) {
            // Removes only the outer optional, so an event read without a mark is compared with an
            // empty one.
            EXPECT_EQ(read->mark, *expected) << mark;
        }
    }

    // A zero duration is allowed and a negative one is not. Both keys are required, a number in
    // quotes is not converted, and 1e400 is beyond the range of a double.
    const std::pair<const char *, bool> intervals[] = {
        { R"({"start": 10.5, "duration": 0})", true },
        { R"({"start": 10.5, "duration": 3600.25})", true },
        { R"({"start": 10.5, "duration": -1})", false },
        { R"({"start": 10.5})", false },
        { R"({"duration": 1})", false },
        { R"({"start": 10.5, "duration": "1"})", false },
        { R"({"start": 10.5, "duration": 1e400})", false },
    };
    for (const auto &[text, reads] : intervals)
        EXPECT_EQ(json::decode<DateInterval>(text).hasValue(), reads) << text;
    const auto negative = json::decode<AgendaResult::Day>(
        R"({"date": 0, "events": [], "reminders": [], "free": [{"start": 0, "duration": -60}]})");
    ASSERT_FALSE(negative.hasValue());
    // The path leads from the day to the first interval and its faulty key, so a failure deep in
    // an agenda can be located.
    EXPECT_EQ(negative.error().path, QStringLiteral("free[0].duration"));

    Event a = event("Review", 3, 10);
    Event b = a;
    b.id = QStringLiteral("x");
    EXPECT_NE(a, b);
    // Starts again from an equal copy, so that the clash flag is the only difference.
    b = a;
    b.clashes = true;
    EXPECT_NE(a, b);
    EXPECT_NE(qHash(a), qHash(b));
}

TEST(AgendaResult, MarkedByLaterAgendas)
{
    Event review = event("Review", 3, 10);
    Event lunch = event("Lunch", 3, 13);
    Event call = event("Call", 3, 15);
    call.id = QStringLiteral("C1");
    Event gym = event("Gym", 3, 18);
    gym.mark = Mark::cancelled; // already marked: left alone
    Event added = event("Dentist", 3, 8);
    added.mark = Mark::added;
    // The agenda as first shown, with events in the order that the checks below index: review 0,
    // lunch 1, call 2, gym 3, dentist 4.
    const AgendaResult shown = agendaOf({ review, lunch, call, gym, added });

    // Later: the review moved to the 4th, lunch cancelled, the call (by id, under a new title) moved,
    // the gym moved, the dentist moved but back to its own start.
    Event reviewMoved = event("Review", 4, 9);
    reviewMoved.mark = Mark::moved;
    // Without an identifier, a moved event is recognised by its title and former start. Its new
    // start, the 4th at 9, would match nothing in the shown agenda.
    reviewMoved.was = review.start;
    Event lunchCancelled = lunch;
    lunchCancelled.mark = Mark::cancelled;
    Event callMoved = event("Call with Rui", 5, 11);
    // The title differs and no former start is given, so the identifier is the only link to the
    // call.
    callMoved.id = QStringLiteral("C1");
    callMoved.mark = Mark::moved;
    Event gymMoved = event("Gym", 6, 18);
    gymMoved.mark = Mark::moved;
    gymMoved.was = gym.start;
    Event dentistSame = added;
    dentistSame.mark = Mark::moved;
    dentistSame.was = added.start;
    Event reviewMovedAgain = reviewMoved;
    // The former start is still that of the original review, the 3rd at 10, so this second move
    // also matches the shown event.
    reviewMovedAgain.start = agendaAt(7, 9);

    // The later agendas are passed in the order they came. The review moves to the 4th in the
    // first and to the 7th in the second, and the second decides.
    const AgendaResult marked
        = shown.markedByLater({ agendaOf({ reviewMoved, lunchCancelled }),
                                agendaOf({ callMoved, gymMoved, dentistSame, reviewMovedAgain }) });
    ASSERT_EQ(marked.days.size(), 1);
    const QList<Event> &events = marked.days[0].events;
    ASSERT_EQ(events.size(), 5);
    // The later event is "moved", but the place it left in the older agenda becomes "movedAway"
    // and points to the new start.
    EXPECT_EQ(events[0].mark, Mark::movedAway);
    EXPECT_EQ(events[0].movedTo, agendaAt(7, 9)); // the last later change wins
    EXPECT_EQ(events[1].mark, Mark::cancelled);
    EXPECT_EQ(events[2].mark, Mark::movedAway);
    EXPECT_EQ(events[2].movedTo, agendaAt(5, 11));
    // The gym keeps its cancelled mark and gets no new start, although a later event matches its
    // title and former start.
    EXPECT_EQ(events[3], gym);
    EXPECT_EQ(events[4], added);
    EXPECT_EQ(marked.timeZone, shown.timeZone);

    // An identifier on both sides decides alone; a moved event without its former start matches nothing
    // by title.
    Event otherId = lunchCancelled;
    otherId.id = QStringLiteral("L2");
    Event lunchWithId = lunch;
    lunchWithId.id = QStringLiteral("L1");
    Event noFormerStart = reviewMoved;
    noFormerStart.was.reset();
    // Lunch has the same title and start on both sides, but the identifiers L1 and L2 differ, so
    // it is not cancelled. The moved review lacks its former start, so the title alone does not
    // match it. The agenda comes back unchanged.
    EXPECT_EQ(agendaOf({ lunchWithId, review }).markedByLater({ agendaOf({ otherId, noFormerStart }) }),
              agendaOf({ lunchWithId, review }));
    EXPECT_EQ(shown.markedByLater({}), shown);
}

} // namespace

/*
 * Checks how idle time and the screen lock become a presence, how presence and initiator together
 * decide whether a run is unattended, and how both are stored. Optional parts of an origin are
 * left out of its JSON, while an initiator must name exactly one known case.
 */
#include "OrvaneSpec/Agent/RunOrigin.h"

#include "OrvaneSpec/Json/Coding.h"

#include <gtest/gtest.h>

using namespace orvane;

TEST(Presence, StatesAndPhrases)
{
    // Away begins at exactly 300 s. Durations are rounded down: 7199 s is 119 whole minutes, 7200
    // s switches to hours, and 10799 s is still 2 hours. A locked screen wins over the idle time,
    // even at 0.
    const struct {
        bool locked;
        double idle;
        Presence::State state;
        const char *phrase;
    } cases[] = {
        { false, 299.9, Presence::State::here, "at the computer" },
        { false, 300, Presence::State::away, "away for 5 minutes" },
        { false, 7199, Presence::State::away, "away for 119 minutes" },
        { false, 7200, Presence::State::away, "away for 2 hours" },
        { false, 10799, Presence::State::away, "away for 2 hours" },
        { true, 0, Presence::State::locked, "the screen locked" },
    };
    for (const auto &c : cases) {
        const Presence presence { c.locked, c.idle };
        EXPECT_EQ(presence.state(), c.state) << c.idle;
        EXPECT_EQ(presence.phrase(), QString::fromUtf8(c.phrase)) << c.idle;
        EXPECT_EQ(presence.isHere(), c.state == Presence::State::here) << c.idle;
    }
}

TEST(RunOrigin, WhoIsAttended)
{
    EXPECT_TRUE(RunOrigin::fromShortcut(QStringLiteral("Tidy"), std::nullopt).isUnattended());
    EXPECT_FALSE(RunOrigin::fromShortcut(QStringLiteral("Tidy"), Presence::here()).isUnattended());
    // With somebody here a routine counts as attended, so isUnattended() alone does not identify a
    // routine; isRoutine() answers that separately.
    const RunOrigin routineHere { initiator::Routine { QUuid::createUuid(), "Morning" }, Presence::here() };
    EXPECT_FALSE(routineHere.isUnattended());
    EXPECT_TRUE(routineHere.isRoutine());
    const RunOrigin routineLocked { initiator::Routine { QUuid::createUuid(), "Morning" },
                                    Presence::locked() };
    EXPECT_TRUE(routineLocked.isUnattended());
    // A person's own request counts as attended whether presence is unknown or away.
    for (const std::optional<Presence> &presence :
         { std::optional<Presence>(), std::optional(Presence::away()) })
        EXPECT_FALSE((RunOrigin { initiator::Person {}, presence }).isUnattended());
    EXPECT_EQ(RunOrigin::byPerson(), RunOrigin {});
}

TEST(RunOrigin, JsonForm)
{
    const RunOrigin person;
    EXPECT_EQ(json::encode(person).value(), QByteArray(R"({"initiator":{"person":{}}})"));
    EXPECT_EQ(json::decode<RunOrigin>(R"({"initiator":{"person":{}}})").value(), person);

    // The due time is written as seconds since the start of 2001 in UTC, so one minute past
    // midnight on that day becomes 60. Ids are written in upper case and keys in alphabetical
    // order.
    const RunOrigin routine { initiator::Routine {
                                  QUuid::fromString(QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0")),
                                  "Morning" },
                              Presence { true, 12.5 }, QDateTime(QDate(2001, 1, 1), QTime(0, 1), Qt::UTC) };
    const QByteArray text = json::encode(routine).value();
    EXPECT_EQ(text,
              QByteArray(R"({"due":60,"initiator":{"routine":{"id":"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0",)"
                         R"("name":"Morning"}},"presence":{"idleSeconds":12.5,"isScreenLocked":true}})"));
    EXPECT_EQ(json::decode<RunOrigin>(text).value(), routine);
}

TEST(RunOrigin, InitiatorNeedsExactlyOneCaseKey)
{
    // Keys that name no case are not counted.
    EXPECT_EQ(json::decode<Initiator>(R"({"shortcut":{"name":"x"},"note":1})").value(),
              Initiator(initiator::Shortcut { "x" }));
    // An unknown key such as robot counts as no key at all, so it gives the same error as an empty
    // object.
    for (const char *text : { R"({"person":{},"shortcut":{"name":"x"}})", R"({})", R"({"robot":{}})" }) {
        const auto read = json::decode<Initiator>(text);
        ASSERT_FALSE(read.hasValue()) << text;
        EXPECT_EQ(read.error().message, QStringLiteral("Invalid number of keys found, expected one."))
            << text;
    }
    // Naming one valid case is not enough; its payload must be complete, and here the routine's id
    // is missing.
    EXPECT_FALSE(json::decode<Initiator>(R"({"routine":{"name":"x"}})").hasValue());
    EXPECT_FALSE(json::decode<Presence>(R"({"isScreenLocked":false})").hasValue());
}

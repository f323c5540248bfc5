// The routine card's words: the status line for arrival, paused and scheduled routines in three
// locales, the symbols, and the promise about running while Orvane is closed.
#include "OrvaneDesign/Reply/RoutineCard.h"

#include "tests/Support/QtPrinting.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace orvane::design {
namespace {

// Builds the routine that the tests turn into words, with a fixed rule and task, so that only the
// fields steering the status vary. A missing next time is what makes a scheduled routine read as
// paused. The tests pair it with a WhenWords that carries time zone and locale, which keeps the
// expected texts free of the machine's settings.
RoutineSummary routineOf(bool isArrival, std::optional<QDateTime> next, std::optional<QString> folder = {})
{
    RoutineSummary routine;
    routine.when = QStringLiteral("Every weekday at 9:00");
    routine.isArrival = isArrival;
    routine.work = QStringLiteral("Sort new invoices into Accounts");
    routine.next = std::move(next);
    routine.folder = std::move(folder);
    return routine;
}

// Arrival is decided first: such a routine names its folder, or just "the folder", whether or not
// it has a next time. For the others a missing next time reads "Paused", and a present one is
// written out after "Next:".
TEST(RoutineCardTest, StatusLine)
{
    // Friday 5 December 2025, 09:05 in Greenwich time.
    const QDateTime friday(QDate(2025, 12, 5), QTime(9, 5), QTimeZone::utc());
    // The zone matches that of friday, so 9:05 is not shifted. American times put a narrow
    // no-break space before AM, escaped in the expected text because it can't be told from a plain
    // one by eye.
    const WhenWords american(QTimeZone::utc(), QLocale(QLocale::English, QLocale::UnitedStates));
    const WhenWords british(QTimeZone::utc(), QLocale(QLocale::English, QLocale::UnitedKingdom));
    // German brings the day before the month and the 24-hour clock, while the names of day and
    // month stay English.
    const WhenWords german(QTimeZone::utc(), QLocale(QLocale::German, QLocale::Germany));
    const struct {
        const char *name;
        RoutineSummary routine;
        // A reference, so the three WhenWords have to outlive the table; they are declared before
        // it.
        const WhenWords &words;
        QString status;
    } cases[] = {
        { "scheduled, en_US", routineOf(false, friday), american,
          QStringLiteral("Next: Friday, December 5, 9:05\u202FAM") },
        { "scheduled, en_GB", routineOf(false, friday), british,
          QStringLiteral("Next: Friday, 5 December, 09:05") },
        { "scheduled, de_DE", routineOf(false, friday), german,
          QStringLiteral("Next: Friday, 5 December, 09:05") },
        { "paused", routineOf(false, std::nullopt), british, QStringLiteral("Paused") },
        { "arrival without a folder", routineOf(true, friday), british,
          QStringLiteral("Watching the folder") },
        { "arrival with a folder", routineOf(true, std::nullopt, QStringLiteral("Downloads \u2192 Invoices")),
          british, QStringLiteral("Watching Downloads \u2192 Invoices") },
    };
    for (const auto &one : cases)
        EXPECT_EQ(RoutineWords::status(one.routine, one.words), one.status) << one.name;
}

TEST(RoutineCardTest, SymbolsAndPromises)
{
    // The first argument is arrival, the second paused. Paused wins when both are set.
    EXPECT_EQ(RoutineWords::symbol(false, false), QStringLiteral("clock.arrow.circlepath"));
    EXPECT_EQ(RoutineWords::symbol(true, false), QStringLiteral("tray.and.arrow.down"));
    EXPECT_EQ(RoutineWords::symbol(true, true), QStringLiteral("pause.circle"));

    const WhenWords words(QTimeZone::utc(), QLocale(QLocale::English, QLocale::UnitedKingdom));
    // Without a next time the status says "Paused", yet the card keeps the clock: there the words
    // alone tell of the pause.
    RoutineSummary paused = routineOf(false, std::nullopt);
    QVariantMap card = RoutineWords::card(paused, words);
    EXPECT_EQ(card.value("symbol").toString(), QStringLiteral("clock.arrow.circlepath"))
        << "never the paused symbol";
    EXPECT_EQ(card.value("status").toString(), QStringLiteral("Paused"));
    EXPECT_EQ(
        card.value("rule").toString(),
        QStringLiteral("Anything that needs your yes waits until you're at the computer. Nothing is sent or "
                       "deleted while you're away."));
    EXPECT_EQ(card.value("closedSymbol").toString(), QStringLiteral("macwindow"));
    EXPECT_EQ(card.value("closedLine").toString(),
              QStringLiteral(
                  "Runs while Orvane is open, and catches up once when it opens after a time it missed."));
    // The card is a map of finished values that doesn't follow the routine, so it is built again
    // after the change. The closing symbol and its line must change together.
    paused.whileClosed = true;
    card = RoutineWords::card(paused, words);
    EXPECT_EQ(card.value("closedSymbol").toString(), QStringLiteral("moon"));
    EXPECT_EQ(card.value("closedLine").toString(), QStringLiteral("Runs when Orvane is closed too."));
    EXPECT_EQ(card.value("work").toString(), paused.work);
}

} // namespace
} // namespace orvane::design

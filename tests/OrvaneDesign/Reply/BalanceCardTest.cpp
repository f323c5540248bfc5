// The balance card's words and sections: score grades, percents, the titles of the moved and quit
// lists, joined names, the put-back sentence, the reopen button, idle times, and which sections,
// rows, bars and footers a record gives.
#include "OrvaneDesign/Reply/BalanceCard.h"

#include "tests/Support/QtPrinting.h"

#include <gtest/gtest.h>

namespace orvane::design {
namespace {

// Passed explicitly to each title and card call, so the expected counts and sizes do not follow
// the locale of the machine that runs the tests.
const QLocale balanceEnglish(QLocale::English, QLocale::UnitedStates);

// The desktop file path is built from the name: "Safari" gives
// "/usr/share/applications/Safari.desktop". `unused` is an idle time in minutes, as the 14 that
// Sections passes ends up as "Not used in the last 10 minutes".
LoadBalanced::Closed balanceApp(const QString &name, std::optional<double> unused = std::nullopt)
{
    return { name, QStringLiteral("/usr/share/applications/") + name + QStringLiteral(".desktop"),
             512ull << 20, unused };
}

// `groups` is the number of entries in `moved` and `processesEach` the count inside each entry, so
// titles show their product while rows follow `groups` alone.
LoadBalanced balanceMoving(int groups, qint64 processesEach = 1, bool cores = true)
{
    LoadBalanced record;
    // Without `cores`, both performance values stay unset. That absence is what switches the title
    // to "given a lower priority" and the processor section to the overall load.
    if (cores) {
        record.before.performance = 0.8;
        record.after.performance = 0.3;
    }
    record.before.processor = 0.6;
    record.after.processor = 0.4;
    for (int i = 0; i < groups; ++i)
        record.moved.append(
            { QStringLiteral("task%1").arg(i), processesEach, 12.5, std::nullopt, QString() });
    return record;
}

TEST(BalanceCardTest, ScoresAndPercents)
{
    // The pairs sit on the grade edges: 74 is Fair and 75 Good, 49 is Poor and 50 Fair. Grades are
    // compared, not scores, so 90 and 92 differ yet read as one grade "before and after".
    const struct {
        qint64 before, after;
        const char *words;
    } scores[] = { { 90, 92, "Excellent before and after" },
                   { 74, 75, "From Fair to Good" },
                   { 49, 50, "From Poor to Fair" },
                   { 80, 60, "From Good to Fair" } };
    for (const auto &one : scores)
        EXPECT_EQ(BalanceCard::scoreWords(one.before, one.after), QString::fromUtf8(one.words)) << one.words;

    // Shares are held to the range 0 to 1 first, so 1.2 gives 100% and -0.1 gives 0%. Halves then
    // round up: 0.125 is exactly 12.5 percent and must give 13, where rounding to the even
    // neighbour would give 12.
    const std::pair<double, const char *> percents[]
        = { { 1.2, "100%" }, { -0.1, "0%" }, { 0.125, "13%" }, { 0.005, "1%" }, { 0.004, "0%" } };
    for (const auto &[share, text] : percents)
        EXPECT_EQ(BalanceCard::percentText(share), QString::fromUtf8(text)) << share;
}

TEST(BalanceCardTest, IdleTimes)
{
    // Idle time is cut down in steps that grow with it. Below 10 it is whole minutes, with 0.4
    // raised to 1; from 10 it is multiples of 5, so 14 gives 10 and 59.9 gives 55; from 60 it is
    // whole hours, so 119 is still one hour and 150 is two.
    const std::pair<double, const char *> cases[] = {
        { 0.4, "Not used in the last 1 minutes" },   { 1.9, "Not used in the last 1 minutes" },
        { 9.9, "Not used in the last 9 minutes" },   { 14, "Not used in the last 10 minutes" },
        { 59.9, "Not used in the last 55 minutes" }, { 60, "Not used in the last hour" },
        { 119, "Not used in the last hour" },        { 150, "Not used in the last 2 hours" },
    };
    for (const auto &[minutes, text] : cases)
        EXPECT_EQ(BalanceCard::notUsedText(minutes), QString::fromUtf8(text)) << minutes;
}

TEST(BalanceCardTest, Titles)
{
    LoadBalanced one = balanceMoving(1);
    EXPECT_EQ(BalanceCard::movedTitle(one, balanceEnglish),
              QStringLiteral("1 background task moved to the efficiency cores"));
    // Two entries of three processes each make 6: the title counts processes, not entries.
    EXPECT_EQ(BalanceCard::movedTitle(balanceMoving(2, 3, false), balanceEnglish),
              QStringLiteral("6 background tasks given a lower priority"));
    // Being put back takes precedence over the core wording, although the performance values are
    // still in the record.
    one.putBack = true;
    EXPECT_EQ(BalanceCard::movedTitle(one, balanceEnglish),
              QStringLiteral("1 background task back at their usual priority"));

    LoadBalanced quit;
    quit.quit = { balanceApp("Safari") };
    EXPECT_EQ(BalanceCard::quitTitle(quit, balanceEnglish), QStringLiteral("1 app quit"));
    quit.quit.append(balanceApp("Mail"));
    // An app that is still open does not change the title once at least one app has quit: two quit
    // and one open still reads "2 apps quit".
    quit.stillOpen = { balanceApp("Notes") };
    EXPECT_EQ(BalanceCard::quitTitle(quit, balanceEnglish), QStringLiteral("2 apps quit"));
    // With no app quit, the title counts the open ones and says they were asked.
    LoadBalanced open;
    open.stillOpen = { balanceApp("Notes") };
    EXPECT_EQ(BalanceCard::quitTitle(open, balanceEnglish), QStringLiteral("1 app asked to quit"));
    open.stillOpen = { balanceApp("A"), balanceApp("B"), balanceApp("C") };
    EXPECT_EQ(BalanceCard::quitTitle(open, balanceEnglish), QStringLiteral("3 apps asked to quit"));

    // No names give an empty string, and the last two names are joined by "and" without a comma
    // before it.
    EXPECT_EQ(BalanceCard::joinedNames({}), QString());
    EXPECT_EQ(BalanceCard::joinedNames({ "Safari" }), QStringLiteral("Safari"));
    EXPECT_EQ(BalanceCard::joinedNames({ "Safari", "Mail" }), QStringLiteral("Safari and Mail"));
    EXPECT_EQ(BalanceCard::joinedNames({ "Safari", "Mail", "Notes" }),
              QStringLiteral("Safari, Mail and Notes"));
}

TEST(BalanceCardTest, PutBackAndReopen)
{
    LoadBalanced record = balanceMoving(1);
    record.putBack = true;
    EXPECT_EQ(BalanceCard::putBackSentence(record),
              QStringLiteral("Put back. Nothing is in the background now."));
    // Undoing the balance does not reopen apps, so the sentence names those that stay closed as
    // soon as the record has some.
    record.quit = { balanceApp("Safari"), balanceApp("Mail") };
    EXPECT_EQ(BalanceCard::putBackSentence(record), QStringLiteral("Put back. Safari and Mail stay closed."));
    EXPECT_EQ(BalanceCard::reopenTitle(record), QStringLiteral("Reopen Safari and Mail"));
    // The second argument asks for the compact form and the third says whether the card can send a
    // request. A missing footer would become an empty map here, so the checks below fail instead
    // of crashing.
    QVariantMap footer = BalanceCard::card(record, false, true, balanceEnglish).value("footer").toMap();
    EXPECT_EQ(footer.value("symbol").toString(), QStringLiteral("arrow.uturn.backward"));
    EXPECT_EQ(footer.value("reopen").toString(), QStringLiteral("Reopen Safari and Mail"));
    EXPECT_EQ(footer.value("request").toString(), QStringLiteral("open Safari and Mail"));
    // Looks for the key itself, because reading an absent value as a string gives the same empty
    // text as a blank label.
    EXPECT_FALSE(
        BalanceCard::card(record, false, false, balanceEnglish).value("footer").toMap().contains("reopen"))
        << "no ask action: no button";

    // A third app turns the button's label into a count, while the request still lists each name,
    // since the request has to say which apps to open.
    record.quit.append(balanceApp("Notes"));
    footer = BalanceCard::card(record, false, true, balanceEnglish).value("footer").toMap();
    EXPECT_EQ(footer.value("reopen").toString(), QStringLiteral("Reopen 3 Apps"));
    EXPECT_EQ(footer.value("request").toString(), QStringLiteral("open Safari, Mail and Notes"));
    record.quit = { balanceApp("Safari") };
    EXPECT_EQ(BalanceCard::putBackSentence(record), QStringLiteral("Put back. Safari stays closed."));
    EXPECT_EQ(BalanceCard::reopenTitle(record), QStringLiteral("Reopen Safari"));

    // Safari is still in `quit`, but the reopen button belongs to a record that was put back.
    // Before that, the footer says how long the change lasts.
    record.putBack = false;
    footer = BalanceCard::card(record, false, true, balanceEnglish).value("footer").toMap();
    EXPECT_EQ(footer.value("symbol").toString(), QStringLiteral("clock"));
    EXPECT_EQ(footer.value("sentence").toString(), QStringLiteral("Until you undo it, or each task ends."));
    EXPECT_FALSE(footer.contains("reopen"));
}

TEST(BalanceCardTest, Sections)
{
    // Nothing is recorded for the time before, so the memory section has no word for it, no arrow
    // in its line and no bar. Map keys come back sorted, so the order in which the card adds its
    // sections does not matter.
    LoadBalanced bare;
    // The `ull` suffix is needed, as 8 shifted by 30 does not fit a 32-bit int. Memory is shown in
    // units of 2^30 bytes, which makes this exactly "8 GB".
    bare.after.memoryUsed = 8ull << 30;
    bare.after.memoryTotal = 16ull << 30;
    QVariantMap card = BalanceCard::card(bare, false, true, balanceEnglish);
    EXPECT_EQ(QStringList(card.keys()), QStringList({ "footer", "memory" })) << "memory and footer only";
    const QVariantMap memory = card.value("memory").toMap();
    EXPECT_EQ(memory.value("before").toString(), QString());
    EXPECT_EQ(memory.value("after").toString(), QStringLiteral("Normal"));
    EXPECT_EQ(memory.value("line").toString(), QStringLiteral("8 GB of 16 GB in use"));
    EXPECT_FALSE(memory.value("bar").toBool());
    EXPECT_EQ(card.value("footer").toMap().value("sentence").toString(),
              QStringLiteral("Memory freed. Nothing else was changed."));
    EXPECT_FALSE(card.value("footer").toMap().contains("reopen"));

    // Copied from `bare`, so the state after is still 8 of 16 GB. The 12 GB set for before adds
    // the arrow to the line and puts the bar's earlier mark at 12 / 16 = 0.75.
    LoadBalanced quit = bare;
    quit.before.memoryUsed = 12ull << 30;
    quit.before.pressure = VitalsSnapshot::Pressure::warning;
    quit.quit = { balanceApp("Safari", 14) };
    quit.stillOpen = { balanceApp("Notes") };
    card = BalanceCard::card(quit, false, true, balanceEnglish);
    const QVariantMap changed = card.value("memory").toMap();
    EXPECT_EQ(changed.value("line").toString(), QStringLiteral("12 GB → 8 GB of 16 GB in use"));
    EXPECT_EQ(changed.value("before").toString(), QStringLiteral("Tight"));
    EXPECT_EQ(changed.value("value").toString(),
              QStringLiteral("Tight before, Normal after; 12 GB → 8 GB of 16 GB in use"));
    EXPECT_TRUE(changed.value("bar").toBool());
    EXPECT_DOUBLE_EQ(changed.value("barBefore").toDouble(), 0.75);
    // Apps that quit come first and those still open follow. The size is asserted because the next
    // checks index both rows.
    const QVariantList rows = card.value("quit").toMap().value("rows").toList();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toMap().value("line").toString(), QStringLiteral("Not used in the last 10 minutes"));
    EXPECT_EQ(rows[1].toMap().value("line").toString(),
              QStringLiteral("Still open: it may be asking about unsaved work"));
    // The before values are still there; the zero total alone removes the bar, whose fractions
    // would otherwise divide by it.
    quit.after.memoryTotal = 0;
    EXPECT_FALSE(
        BalanceCard::card(quit, false, true, balanceEnglish).value("memory").toMap().value("bar").toBool())
        << "no bar over a total of 0";

    // The full card holds 6 rows and the compact one 3. Seven entries therefore leave 1 or 4 for
    // the "more" text, and exactly 6 leave it empty.
    const struct {
        int groups;
        bool compact;
        qsizetype rows;
        const char *more;
    } lists[] = { { 7, false, 6, "and 1 more" }, { 7, true, 3, "and 4 more" }, { 6, false, 6, "" } };
    for (const auto &one : lists) {
        const QVariantMap moved
            = BalanceCard::card(balanceMoving(one.groups), one.compact, true, balanceEnglish)
                  .value("moved")
                  .toMap();
        EXPECT_EQ(moved.value("rows").toList().size(), one.rows) << one.groups << one.compact;
        EXPECT_EQ(moved.value("more").toString(), QString::fromUtf8(one.more)) << one.groups << one.compact;
    }
    EXPECT_EQ(BalanceCard::card(balanceMoving(1, 1), false, true, balanceEnglish)
                  .value("moved")
                  .toMap()
                  .value("rows")
                  .toList()[0]
                  .toMap()
                  .value("line")
                  .toString(),
              QString())
        << "one process: no second line";
    // From two processes on, a row gains a second line with their count.
    EXPECT_EQ(BalanceCard::card(balanceMoving(1, 2), false, true, balanceEnglish)
                  .value("moved")
                  .toMap()
                  .value("rows")
                  .toList()[0]
                  .toMap()
                  .value("line")
                  .toString(),
              QStringLiteral("2 processes"));

    // The record holds both kinds of load. The performance cores win, so the section shows 0.8 to
    // 0.3 and not the overall 0.6 to 0.4; the last check leaves them out and gets 60% and 40%.
    LoadBalanced scored = balanceMoving(1);
    scored.score = LoadBalanced::Scores { 74, 75 };
    card = BalanceCard::card(scored, false, true, balanceEnglish);
    EXPECT_EQ(card.value("score").toMap().value("value").toString(), QStringLiteral("74 before, 75 after"));
    const QVariantMap processor = card.value("processor").toMap();
    EXPECT_EQ(processor.value("title").toString(), QStringLiteral("Performance cores"));
    EXPECT_EQ(processor.value("value").toString(), QStringLiteral("80% busy before, 30% after"));
    EXPECT_EQ(BalanceCard::card(balanceMoving(1, 1, false), false, true, balanceEnglish)
                  .value("processor")
                  .toMap()
                  .value("value")
                  .toString(),
              QStringLiteral("60% busy before, 40% after"));
}

} // namespace
} // namespace orvane::design

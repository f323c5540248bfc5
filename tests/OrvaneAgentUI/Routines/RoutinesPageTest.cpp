// The routines page over a fake routine keeper: its words, the hint of the typed sentence, making a
// routine (and saying why not), pausing, deleting after a confirmation, the recent runs and handing a
// waiting routine to the agent.
#include "OrvaneAgentUI/Routines/RoutinesPageState.h"
#include "OrvaneAgentUI/Routines/RoutinesWords.h"
#include "OrvaneDesign/Reply/RoutineCard.h"
#include "tests/Support/QtPrinting.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace orvane::agentui {
namespace {

// Drives RoutinesPageState through a keeper that holds routines and runs in plain lists, and
// checks RoutinesWords directly on hand-built entries. Tests fill the keeper's lists, let the page
// read them through entries() and runs(), and compare the rows, hints and headings it then shows.
// Page coroutines are finished on the spot with QCoro::waitFor, except where the page follows
// announced changes by itself and the test polls for the effect. Zone and locale are fixed here
// and serve both the expected and the tested words, so results do not depend on the machine's
// settings.
const WhenWords routinesTestWords(QTimeZone("UTC"), QLocale(QLocale::English, QLocale::UnitedStates));

RoutineTrigger routinesTestDaily(int hour)
{
    return { routineTrigger::Schedule { RoutineSchedule { routineDays::EveryDay {}, hour, 0 } } };
}

RoutineTrigger routinesTestArrival(const QString &folder)
{
    return { routineTrigger::Arrival {
        FolderArrival { folder, { QStringLiteral("pdf") }, QStringLiteral("PDF"), {} } } };
}

// Without a next time the entry counts as not scheduled; lastRun stays unset unless a test fills
// it in.
RoutineEntry routinesTestEntry(RoutineTrigger trigger, QString work, bool paused = false,
                               std::optional<QDateTime> next = std::nullopt)
{
    RoutineEntry entry;
    entry.routine.id = QUuid::createUuid();
    entry.routine.trigger = std::move(trigger);
    entry.routine.work = std::move(work);
    entry.routine.isPaused = paused;
    entry.next = std::move(next);
    return entry;
}

// The start is the same for each run, so a test can work out the time in a title from any one of
// them. The routine id need not belong to a held entry, which is how a run of a deleted routine is
// made.
RoutineRun routinesTestRun(const QUuid &routine, RoutineRun::Result result, QString said,
                           std::optional<QString> item = std::nullopt)
{
    RoutineRun run;
    run.id = QUuid::createUuid();
    run.routine = routine;
    run.started = QDateTime(QDate(2026, 12, 4), QTime(9, 0), QTimeZone::utc());
    run.result = result;
    run.said = std::move(said);
    run.item = std::move(item);
    return run;
}

// Reads "every day at N" as a routine ("… at 9: work"), "sometime" as unclear and anything else as no
// routine; keeps what it is told in memory and announces each change.
class RoutinesFakeKeeper final : public RoutineKeeping {
public:
    QCoro::Task<QList<RoutineEntry>> entries() override
    {
        // The page gets a copy, so a later change to held reaches it only when it reads again; the
        // tests of reloading rest on this.
        QList<RoutineEntry> copy = held;
        co_return copy;
    }
    QCoro::Task<QList<RoutineRun>> runs(int count) override
    {
        // Kept so that tests can see both that the runs were read and how many were wanted. Asking
        // for more than there are gives them all.
        asked = count;
        QList<RoutineRun> copy = heldRuns.mid(0, count);
        co_return copy;
    }
    EveryValueStream<QUuid> changes() override { return channel.subscribe(); }
    RoutineReading read(const QString &sentence) override
    {
        // Only this exact opening is read as a routine. It is 16 characters long, so "every day at
        // 9: sort the mail" leaves "sort the mail"; blanks at the end are kept.
        if (sentence.startsWith(QLatin1String("every day at 9: ")))
            return routineReading::Made { routinesTestDaily(9), sentence.mid(16) };
        // The question comes with or without its full stop, depending on the sentence, so that the
        // page can be checked to show exactly one in both cases.
        if (sentence.startsWith(QLatin1String("sometime")))
            return routineReading::Unclear { sentence.contains('.') ? QStringLiteral("When, exactly.")
                                                                    : QStringLiteral("When, exactly") };
        return routineReading::NotARoutine {};
    }
    QCoro::Task<Expected<Routine, RoutineFailure>> make(const RoutineTrigger &trigger, const QString &work,
                                                        const QString &sentence) override
    {
        // Recorded before the refusal is looked at, so made also holds refused attempts. Nothing
        // is published on the channel here, so a page that shows the new routine has read again by
        // itself.
        made.append(sentence);
        if (refusal)
            co_return unexpected(RoutineFailure { *refusal });
        RoutineEntry entry = routinesTestEntry(trigger, work);
        held.append(entry);
        co_return entry.routine;
    }
    QCoro::Task<> setPaused(const Routine &routine, bool paused) override
    {
        // An id that is not held changes nothing, and the call still completes.
        for (RoutineEntry &entry : held) {
            if (entry.routine.id == routine.id)
                entry.routine.isPaused = paused;
        }
        co_return;
    }
    QCoro::Task<Expected<Done, RoutineFailure>> remove(const Routine &routine) override
    {
        // Succeeds whether or not the routine was held.
        held.removeIf([&routine](const RoutineEntry &entry) { return entry.routine.id == routine.id; });
        co_return Done {};
    }

    QList<RoutineEntry> held;
    QList<RoutineRun> heldRuns;
    QStringList made;
    std::optional<QString> refusal;
    int asked = 0;
    // Published to by the tests themselves, which decide when the page hears of a change to held.
    EveryValueChannel<QUuid> channel;
};

// The list behind asked must outlive the page, since the callback keeps the bare pointer. Without
// one, onAsk is left as it is by default.
RoutinesPageState::Options routinesTestOptions(QStringList *asked = nullptr)
{
    RoutinesPageState::Options options;
    options.words = routinesTestWords;
    if (asked)
        options.onAsk = [asked](const QString &request) { asked->append(request); };
    return options;
}

TEST(RoutinesWordsTest, LinesOfRoutinesAndRuns)
{
    const WhenWords &words = routinesTestWords;
    const QDateTime soon(QDate(2026, 12, 18), QTime(9, 0), QTimeZone::utc());
    // Two days after soon, which goes to a paused routine: the next time shown must be this later
    // one, because paused routines do not count.
    const QDateTime later = soon.addDays(2);
    const RoutineEntry daily = routinesTestEntry(routinesTestDaily(9), "sort mail", false, later);
    const RoutineEntry pausedSoon = routinesTestEntry(routinesTestDaily(8), "tidy", true, soon);
    const RoutineEntry watching = routinesTestEntry(routinesTestArrival("/home/me/Downloads/"), "file it");

    struct LineCase {
        QList<RoutineEntry> entries;
        QString line;
    };
    // With a paused and a watching routine there is no next time to name, so the line ends after
    // the count although the paused entry carries a date.
    const LineCase lines[] = {
        { {}, "Work Orvane does on a schedule, or when a file arrives" },
        { { pausedSoon }, "1 routine" },
        { { pausedSoon, watching }, "2 routines" },
        { { daily, pausedSoon, watching },
          "3 routines · next " + design::RoutineWords::dayAndTime(later, words) },
    };
    for (const LineCase &each : lines)
        EXPECT_EQ(RoutinesWords::line(each.entries, words), each.line);

    // Being paused wins over both a set time and a watched folder. The closing slash in
    // "/home/me/Downloads/" must not leave the folder name empty.
    const std::pair<RoutineEntry, QString> nexts[] = {
        { daily, "Next: " + design::RoutineWords::dayAndTime(later, words) },
        { pausedSoon, "Paused" },
        { watching, "Watching Downloads" },
        { routinesTestEntry(routinesTestArrival("/home/me/Downloads"), "x", true), "Paused" },
        { routinesTestEntry(routinesTestDaily(7), "x"), "Not scheduled" },
    };
    for (const auto &[entry, next] : nexts)
        EXPECT_EQ(RoutinesWords::next(entry, words), next);

    RoutineRun waiting = routinesTestRun({}, RoutineRun::Result::waiting, "said");
    // While set, this text wins over said, and its fixed opening and ending are cut away: "Which
    // folder?" is left. Once reset, the line falls back to said.
    waiting.waiting = "Left undone: Which folder? It waits for you.";
    const QString at = design::RoutineWords::dayAndTime(waiting.started, words);
    EXPECT_EQ(RoutinesWords::lastRun(waiting, words), "Waiting for you since " + at + ": Which folder?");
    waiting.waiting.reset();
    EXPECT_EQ(RoutinesWords::lastRun(waiting, words), "Waiting for you since " + at + ": said");
    EXPECT_EQ(RoutinesWords::lastRun(routinesTestRun({}, RoutineRun::Result::declined, "Not now."), words),
              "You said no " + at + ": Not now.");

    // Opening and ending are cut independently of each other, so either may be missing, and
    // nothing between them gives an empty text.
    const std::pair<const char *, const char *> waitingTexts[] = {
        { "Left undone: Send it. It waits for you.", "Send it." },
        { "Left undone: ", "" },
        { "Send it. It waits for you.", "Send it." },
        { "Send it.", "Send it." },
    };
    for (const auto &[text, bare] : waitingTexts)
        EXPECT_EQ(RoutinesWords::waitingText(text), bare);
}

TEST(RoutinesWordsTest, EveryResultHasAWordAndASymbol)
{
    using R = RoutineRun::Result;
    // Words differ for each result while symbols are shared. Nothing here walks the enum, so a new
    // result needs its own row.
    const std::tuple<R, const char *, const char *> results[] = {
        { R::done, "Done", "checkmark.circle" },
        { R::answered, "Answered", "checkmark.circle" },
        { R::waiting, "Waiting for you since", "hand.raised" },
        { R::declined, "You said no", "xmark.circle" },
        { R::unable, "Could not do it", "exclamationmark.circle" },
        { R::partial, "Partly done", "exclamationmark.circle" },
        { R::failed, "Did not work", "exclamationmark.circle" },
        { R::stopped, "Stopped", "xmark.circle" },
    };
    for (const auto &[result, word, symbol] : results) {
        EXPECT_EQ(RoutinesWords::resultWord(result), word);
        EXPECT_EQ(RoutinesWords::resultSymbol(result), symbol);
    }
}

TEST(RoutinesPageStateTest, TheHintFollowsTheTypedSentence)
{
    RoutinesFakeKeeper keeper;
    RoutinesPageState page(keeper, routinesTestOptions());
    struct Case {
        QString typed;
        QString symbol;
        QString hint;
        bool canMake;
    };
    // One page takes these in turn, so each row also shows that the hint of the row before is
    // replaced. A sentence of blanks counts as empty, and only a full reading allows making.
    const Case cases[] = {
        { "", "text.bubble", RoutinesWords::hint(), false },
        { " \n\t ", "text.bubble", RoutinesWords::hint(), false },
        { "tidy my desk", "questionmark.circle",
          "That doesn't say when. Start with when it runs, for example: Every Friday at 5, …", false },
        { "sometime", "questionmark.circle", "When, exactly.", false },
        { "sometime.", "questionmark.circle", "When, exactly.", false },
        { "every day at 9: sort the mail", "checkmark.circle",
          routinesTestDaily(9).sentence(routinesTestWords) + ": sort the mail", true },
    };
    for (const Case &each : cases) {
        page.setSentence(each.typed);
        EXPECT_EQ(page.hintSymbol(), each.symbol) << qPrintable(each.typed);
        EXPECT_EQ(page.hintText(), each.hint) << qPrintable(each.typed);
        EXPECT_EQ(page.canMake(), each.canMake) << qPrintable(each.typed);
    }
}

TEST(RoutinesPageStateTest, MakingSaysWhatWasMadeOrWhyNot)
{
    RoutinesFakeKeeper keeper;
    RoutinesPageState page(keeper, routinesTestOptions());

    // A sentence that is no routine must be stopped by the page: the fake records a sentence as
    // soon as make is called.
    page.setSentence("tidy my desk");
    QCoro::waitFor(page.makeRoutine());
    EXPECT_TRUE(keeper.made.isEmpty()) << "no routine, nothing made";

    // Stays in force until reset. The closing blank in the sentence below shows that the text is
    // handed on as typed, while the message about the made routine leaves it out.
    keeper.refusal = QStringLiteral("That folder is not in your home folder.");
    page.setSentence("every day at 9: sort the mail ");
    QCoro::waitFor(page.makeRoutine());
    EXPECT_EQ(page.hintText(), "That folder is not in your home folder.");
    EXPECT_EQ(page.sentence(), "every day at 9: sort the mail ") << "kept to put right";

    keeper.refusal.reset();
    // Works without typing again because the refused sentence was kept; only success empties it.
    QCoro::waitFor(page.makeRoutine());
    EXPECT_EQ(keeper.made.last(), "every day at 9: sort the mail ") << "handed as typed";
    EXPECT_TRUE(page.sentence().isEmpty());
    const QString made = "Made: " + routinesTestDaily(9).sentence(routinesTestWords) + ", sort the mail.";
    EXPECT_EQ(page.hintText(), made);
    // The page was neither shown nor reloaded by the test, so this entry can only come from a read
    // that makeRoutine did.
    ASSERT_EQ(page.entries().size(), 1) << "read again after making";
    page.setSentence("tidy");
    EXPECT_EQ(page.hintText(), made) << "what was said stays";
    EXPECT_EQ(page.hintSymbol(), "questionmark.circle") << "the symbol follows the reading";
}

TEST(RoutinesPageStateTest, PausingDeletingAndDoingItNow)
{
    RoutinesFakeKeeper keeper;
    RoutineEntry daily = routinesTestEntry(routinesTestDaily(9), "sort the mail");
    RoutineEntry watching = routinesTestEntry(routinesTestArrival("/home/me/Downloads"), "file it");
    // A last run that waits, with a file attached, gives doItNow both the work and the item to
    // hand over.
    watching.lastRun = routinesTestRun(watching.routine.id, RoutineRun::Result::waiting, "Which folder?",
                                       QStringLiteral("/home/me/Downloads/bill.pdf"));
    // Row numbers below follow this order: 0 is the daily routine, 1 the watching one.
    keeper.held = { daily, watching };
    QStringList asked;
    RoutinesPageState page(keeper, routinesTestOptions(&asked));
    QCoro::waitFor(page.reload());
    EXPECT_EQ(keeper.asked, 30);

    QCoro::waitFor(page.setPaused(0, true));
    // The fake changed its own entry and had given out copies, so the page shows the pause only
    // once its own list is brought up to date.
    EXPECT_TRUE(page.entries().at(0).routine.isPaused);
    EXPECT_EQ(page.routineRows().at(0).toMap().value("next").toString(), "Paused");

    const QVariantMap row = page.routineRows().at(1).toMap();
    EXPECT_TRUE(row.value("waiting").toBool());
    EXPECT_FALSE(page.routineRows().at(0).toMap().value("waiting").toBool());
    page.doItNow(1);
    // The request is the routine's work, a line break and the full path of the file the run waits
    // on.
    EXPECT_EQ(asked, QStringList { "file it\n/home/me/Downloads/bill.pdf" });

    page.askToDelete(1);
    EXPECT_EQ(page.deleteTitle(), "Delete “When a PDF lands in Downloads”?");
    page.cancelDelete();
    EXPECT_FALSE(page.asksToDelete());
    // Confirming with no question open must do nothing; otherwise a cancelled row could still be
    // deleted.
    QCoro::waitFor(page.deleteAsked());
    EXPECT_EQ(page.entries().size(), 2) << "nothing deleted once cancelled";

    page.askToDelete(1);
    QCoro::waitFor(page.deleteAsked());
    EXPECT_FALSE(page.asksToDelete());
    ASSERT_EQ(page.entries().size(), 1);
    EXPECT_EQ(page.entries().at(0).routine.id, daily.routine.id);
}

TEST(RoutinesPageStateTest, RecentRunsAreTitledByTheirRoutine)
{
    RoutinesFakeKeeper keeper;
    const RoutineEntry watching = routinesTestEntry(routinesTestArrival("/home/me/Downloads"), "file it");
    keeper.held = { watching };
    keeper.heldRuns.append(routinesTestRun(watching.routine.id, RoutineRun::Result::done, "Filed.",
                                           QStringLiteral("/home/me/Downloads/bill.pdf")));
    // No held routine has this id, so the title falls back to the words for a deleted one. Without
    // an item, the title ends after the time.
    keeper.heldRuns.append(routinesTestRun(QUuid::createUuid(), RoutineRun::Result::failed, "Gone."));
    // Makes 14 runs in all, fewer than the 30 the page asks for, so the cut to twelve happens in
    // the rows and not in the keeper.
    for (int i = 0; i < 12; ++i)
        keeper.heldRuns.append(routinesTestRun(watching.routine.id, RoutineRun::Result::done, "More."));
    RoutinesPageState page(keeper, routinesTestOptions());
    QCoro::waitFor(page.reload());

    const QVariantList rows = page.runRows();
    EXPECT_EQ(rows.size(), 12) << "only the first twelve of " << page.log().size();
    const QString at = design::RoutineWords::dayAndTime(keeper.heldRuns.first().started, routinesTestWords);
    // Only the file's name is shown, not its path.
    EXPECT_EQ(rows.at(0).toMap().value("title").toString(),
              "When a PDF lands in Downloads · " + at + " · bill.pdf");
    EXPECT_EQ(rows.at(1).toMap().value("title").toString(), "A routine since deleted · " + at);
    EXPECT_EQ(rows.at(1).toMap().value("symbol").toString(), "exclamationmark.circle");
}

TEST(RoutinesPageStateTest, AnnouncedChangesAreReadAgainWhileShown)
{
    RoutinesFakeKeeper keeper;
    RoutinesPageState page(keeper, routinesTestOptions());
    page.appear();
    // The read that appear() starts is not handed back to wait on, so the count reaching the fake
    // serves as its sign.
    ASSERT_TRUE(QTest::qWaitFor([&keeper] { return keeper.asked == 30; }));
    EXPECT_EQ(page.headingLine(), "Work Orvane does on a schedule, or when a file arrives");
    keeper.held = { routinesTestEntry(routinesTestDaily(9), "sort the mail") };
    // The id matches no held routine, yet the new entry must appear: an announcement leads to a
    // fresh read, not to a search for that id.
    keeper.channel.publish(QUuid::createUuid());
    ASSERT_TRUE(QTest::qWaitFor([&page] { return page.entries().size() == 1; }));
    EXPECT_EQ(page.headingLine(), "1 routine");

    page.disappear();
    keeper.held.clear();
    keeper.channel.publish(QUuid::createUuid());
    // Something that must not happen cannot be polled for, so a fixed pause gives a subscription
    // left open the time to empty the list.
    QTest::qWait(50);
    EXPECT_EQ(page.entries().size(), 1) << "not followed once gone";
}

} // namespace
} // namespace orvane::agentui

// Balance the Load's finding, acting and putting back over a process control that answers from what
// the test sets, with a clock moved by hand.
#include "OrvaneQuonLive/Balance/LoadBalancing.h"

#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "OrvaneSpec/Health/LoadPlan.h"
#include "OrvaneSpec/Health/ProcessAbout.h"
#include "OrvaneSpec/HealthServices/ProcessControl.h"
#include "tests/OrvaneVitals/Activity/ActivityFakes.h"
#include "tests/Support/OnCores.h"
#include "tests/Support/ScopedLocale.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <gtest/gtest.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::live;
using namespace std::chrono_literals;
using orvane::testing::spinUntil;

namespace {

constexpr quint64 mib = 1048576;

// Each method finishes without waiting for anything, so the one wait a test has to drive is the
// one on the manual clock. The start times passed in are ignored: the pid alone decides the
// answer.
class FakeProcesses final : public ProcessControl {
public:
    QList<std::optional<LoadReading>> readings; // answered in turn; nothing once used up
    QSet<qint32> refuseQuit;
    QSet<qint32> gone; // setBackground answers gone
    QStringList calls;

    QCoro::Task<std::optional<LoadReading>> readLoad(double seconds) override
    {
        // QString::number writes 3.0 as "3", which is why the tests expect "read 3" and "read 2".
        calls.append(QStringLiteral("read ") + QString::number(seconds));
        co_return readings.isEmpty() ? std::nullopt : readings.takeFirst();
    }
    QCoro::Task<std::optional<bool>> isInBackground(qint32, quint64) override { co_return std::nullopt; }
    QCoro::Task<Expected<Done, ProcessControlFailure>> setBackground(qint32 pid, quint64, bool into) override
    {
        // The call is noted before the answer is chosen, so attempts on processes that have ended
        // show up in the list as well.
        calls.append((into ? QStringLiteral("slow ") : QStringLiteral("back ")) + QString::number(pid));
        if (gone.contains(pid))
            co_return unexpected(ProcessControlFailure::gone());
        co_return Done {};
    }
    QCoro::Task<bool> quitApp(LoadApp app) override
    {
        calls.append(QStringLiteral("quit ") + app.name);
        // False stands for an app that stayed open, which act reports as still asking about
        // unsaved work.
        co_return !refuseQuit.contains(app.pid);
    }
};

LoadApp app(qint32 pid, const char *name, quint64 bytes, std::optional<double> unused)
{
    LoadApp a;
    a.pid = pid;
    a.name = QString::fromLatin1(name);
    // The bundle follows from the name, and a process is tied to its app by carrying the same
    // string in its app field.
    a.bundle = QStringLiteral("/usr/share/applications/") + a.name + QStringLiteral(".desktop");
    a.memoryBytes = bytes;
    a.unusedMinutes = unused;
    return a;
}

// Age and processor time are in seconds. The defaults describe steady work: 590 of 600 seconds is
// about 98% of one core over the whole life, which the tests read as busy since it started 10
// minutes ago.
LoadProcess process(qint32 pid, const char *name, double cpu, std::optional<double> age = 600,
                    std::optional<double> cpuSeconds = 590)
{
    LoadProcess p;
    p.pid = pid;
    p.started = 77;
    p.name = QString::fromLatin1(name);
    p.command = p.name;
    p.path = QStringLiteral("/home/ana/bin/") + p.name;
    // Being the user's own and not a launchd job is what leaves a process open to being moved; the
    // test about processes left alone changes these two fields.
    p.isMine = true;
    p.cpuPercent = cpu;
    p.isLaunchdJob = false;
    p.age = age;
    p.cpuSeconds = cpuSeconds;
    return p;
}

LoadReading reading(QList<LoadApp> apps, QList<LoadProcess> processes = {})
{
    LoadReading r;
    r.apps = std::move(apps);
    r.processes = std::move(processes);
    // Shares of the computer are worked out over these four cores, so a process at 120% is using
    // 30% of the computer.
    r.performanceCores = 4;
    r.orvane = 4242;
    r.processor = 0.62;
    // Sizes in the sentences count in steps of 1024, so 8000 MiB is written as 7.81 GB (8000 /
    // 1024 = 7.8125).
    r.memoryUsed = 8000 * mib;
    r.memoryTotal = 16000 * mib;
    return r;
}

// The tick mark stands for a candidate that is preselected, so one list comparison checks the
// choice, the order and the ticks together.
QStringList titles(const BalanceFound &found)
{
    QStringList all;
    for (const BalanceCandidate &c : found.candidates)
        all.append(c.title() + (c.preferred ? QStringLiteral(" ✓") : QString()));
    return all;
}

class Balancing : public ::testing::Test {
protected:
    // Acts and moves the clock through the settling wait, checking that it is exactly four seconds.
    BalanceOutcome actOn(const LoadBalancing &balancing, QList<BalanceCandidate> chosen,
                         const LoadReading &before)
    {
        std::optional<BalanceOutcome> outcome;
        auto run = [&]() -> QCoro::Task<> { outcome = co_await balancing.act(chosen, before); };
        auto task = run();
        // The clock may move only once act is asleep on it. Time advanced earlier would not count
        // towards the wait, and the check for exactly four seconds would fail.
        EXPECT_TRUE(spinUntil([&] { return clock.sleeperCount() == 1; }));
        // One millisecond short of four seconds must leave the outcome empty, and the last
        // millisecond must bring it. Events are processed in between so that a wait ending too
        // early would show.
        clock.advance(3999ms);
        QCoreApplication::processEvents();
        EXPECT_FALSE(outcome.has_value());
        clock.advance(1ms);
        EXPECT_TRUE(spinUntil([&] { return outcome.has_value(); }));
        // If no outcome came, the expectation above has already failed; the empty outcome lets the
        // caller go on without reading an empty optional.
        return outcome.value_or(BalanceOutcome {});
    }

    // GoogleTest builds a new fixture for each test, so recorded calls and unused readings do not
    // carry over from one test to the next.
    FakeProcesses processes;
    ManualClock clock;
};

} // namespace

TEST_F(Balancing, FindsIdleAppsAndRunawayWork)
{
    // Memory figures follow the default locale, so it is fixed before any sentence is compared.
    const test::ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    const LoadBalancing balancing(processes, clock, { 900 });
    // The largest app here, unused for five hours, is still not offered because it keeps the
    // computer awake. The decoder at 99% is left out with it, being tied to the same bundle.
    LoadApp awake = app(60, "Player", 900 * mib, 300);
    awake.keepsAwake = true;
    LoadProcess playing = process(61, "decoder", 99);
    playing.app = awake.bundle;
    const LoadReading r
        = reading({ app(10, "Mail", 600 * mib, 45), app(11, "Maps", 600 * mib, 90),
                    app(12, "Notes", 600 * mib, 120), app(13, "Atlas", 600 * mib, 3000),
                    app(14, "Photos", 700 * mib, 31), app(15, "Old", 200 * mib, 2 * 1440),
                    app(16, "Small", 100 * mib, 5000), app(900, "Stand-in", 10 * mib, 0), awake },
                  { process(20, "encoder", 95, 600, 300), process(21, "fresh", 300, 30, 90),
                    process(22, "steady", 120), process(23, "calm", 79.9), playing });

    const BalanceFound found = balancing.rules(r);
    // The four largest apps (equal memory by name), then the runaway processes busiest first.
    EXPECT_EQ(titles(found),
              (QStringList { "Photos", "Atlas ✓", "Mail", "Maps ✓", "fresh", "steady ✓", "encoder" }));
    EXPECT_EQ(
        found.candidates[2].why,
        "Not used for 45 minutes, holding 600 MB of memory. Used within the hour, so it is not ticked.");
    EXPECT_EQ(found.candidates[5].why,
              "Using 30% of the computer in the background, and busy like this since it started 10 minutes "
              "ago. At a "
              "lower priority it keeps working and leaves the processor to you.");
    EXPECT_EQ(found.candidates[4].why,
              "Using 75% of the computer right now, but not for long: it may be a moment's work, so it is "
              "not ticked.");
    EXPECT_EQ(found.reading, r);

    // A long-unused app counts with less memory and shows its own; a stand-in app is always offered.
    const BalanceFound few = balancing.rules(
        reading({ app(15, "Old", 200 * mib, 2 * 1440), app(900, "Stand-in", 10 * mib, 0) }));
    // Old is offered with 200 MB because it has been unused for 2880 minutes, which is two days.
    EXPECT_EQ(titles(few), (QStringList { "Old ✓", "Stand-in ✓" }));
    EXPECT_EQ(few.candidates[0].why, "Not used for 2 days, holding 200 MB of memory.");
    EXPECT_EQ(few.candidates[1].why, "A stand-in app this check started, holding 10 MB of memory.");

    // The memory is written in the person's locale, as the cards beside it write it.
    const test::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    // 1536 MiB is 1.5 GB, a value with a decimal sign, so the German comma becomes visible.
    const BalanceFound inGerman = balancing.rules(reading({ app(15, "Old", 1536 * mib, 2 * 1440) }));
    EXPECT_EQ(inGerman.candidates[0].why, "Not used for 2 days, holding 1,5\u00A0GB of memory.");
}

// Where the reading does not know the cores, a process's share is of every processor of the computer,
// however few of them this process itself may run on.
TEST_F(Balancing, AShareOfTheComputerCountsEveryProcessorWhateverTheAffinity)
{
    const QList<int> cores = orvane::testing::ownCores();
    const long computer = ::sysconf(_SC_NPROCESSORS_ONLN);
    // Pinning to one core narrows the affinity only if there were at least two, and with fewer
    // than four processors a load of 400% would come to more than the whole computer.
    if (cores.size() < 2 || computer < 4)
        GTEST_SKIP() << "too few processors to tell the computer's count from a narrower affinity";
    LoadReading r = reading({}, { process(20, "encoder", 400) });
    // With both counts at zero the reading cannot say how many cores there are, so the number has
    // to come from the system.
    r.performanceCores = 0;
    r.efficiencyCores = 0;
    // The return value of onCores says whether the run worked, so the finding is carried out of
    // the lambda through this variable.
    std::optional<BalanceFound> found;
    ASSERT_TRUE(
        orvane::testing::onCores(cores.mid(0, 1), [&] { found = LoadBalancing(processes, clock).rules(r); }));
    ASSERT_EQ(found->candidates.size(), 1);
    // On eight processors 400% is half of the computer; divided by the single core allowed during
    // the call it would come out as 400%.
    EXPECT_TRUE(found->candidates[0].why.startsWith(QStringLiteral("Using ")
                                                    + formatProcessorPercent(400, computer)
                                                    + QStringLiteral(" of the computer ")))
        << found->candidates[0].why.toStdString();
}

TEST_F(Balancing, EfficiencyCoresChangeTheWords)
{
    LoadReading r = reading({}, { process(20, "encoder", 400) });
    // Two fast and two efficiency cores make four, so 400% is the whole computer. Having any
    // efficiency cores also changes the advice and the sentence after the move.
    r.performanceCores = 2;
    r.efficiencyCores = 2;
    const BalanceFound found = LoadBalancing(processes, clock).rules(r);
    ASSERT_EQ(found.candidates.size(), 1);
    EXPECT_EQ(found.candidates[0].why,
              "Using 100% of the computer in the background, and busy like this since it started 10 minutes "
              "ago. On "
              "the efficiency cores it keeps working and leaves the fast ones to you.");

    // The reading after the move fails here, so the sentence reports the move and leaves out the
    // memory and processor figures.
    processes.readings = { std::nullopt };
    LoadBalancing balancing(processes, clock);
    const BalanceOutcome moved = actOn(balancing, found.candidates, r);
    EXPECT_EQ(moved.sentence, "Moved encoder to the efficiency cores.");
}

TEST_F(Balancing, NothingToBalance)
{
    // Neither entry qualifies: Mail holds plenty of memory but was used ten minutes ago, and calm
    // runs at 50%.
    LoadReading r = reading({ app(10, "Mail", 600 * mib, 10) }, { process(20, "calm", 50) });
    const LoadBalancing balancing(processes, clock);
    EXPECT_TRUE(balancing.rules(r).candidates.isEmpty());
    EXPECT_EQ(
        balancing.rules(r).nothing,
        "Nothing to balance: no idle app is holding much memory, no background work is running away, and "
        "the computer has memory to spare. The processor is 62% in use.");
    // Critical pressure replaces the words about memory to spare, since nothing can be offered
    // although memory is tight. The processor share of 0.005 rounds up to 1%.
    r.pressure = VitalsSnapshot::Pressure::critical;
    r.processor = 0.005;
    EXPECT_EQ(
        balancing.rules(r).nothing,
        "Nothing to balance: no idle app is holding much memory, no background work is running away, and "
        "the computer has memory tight, but every app holding much is in use or at work. The processor is 1% "
        "in "
        "use.");

    // No reading has been queued yet, so the fake answers with nothing, and find passes that on as
    // no finding instead of an empty one.
    EXPECT_FALSE(QCoro::waitFor(balancing.find()).has_value());
    processes.readings = { r };
    EXPECT_EQ(QCoro::waitFor(balancing.find())->reading, r);
    // Both searches measure over three seconds, and the failed one is not tried again by itself.
    EXPECT_EQ(processes.calls, (QStringList { "read 3", "read 3" }));
}

// The busy processes the sustained-load finding names are the ones balancing looks at: where it
// rightly leaves them alone (another user's, such as a build run as root; the system's own), its answer
// says why, by the same rule that keeps them out of its candidates.
TEST_F(Balancing, NothingToBalanceSaysWhyTheBusyProcessesAreLeftAlone)
{
    LoadProcess compiler = process(30, "cc1plus", 390);
    // Belonging to another user is enough to keep the compiler out, even at 390%.
    compiler.isMine = false;
    compiler.path = QStringLiteral("/usr/lib/gcc/x86_64-linux-gnu/12/cc1plus");
    LoadProcess service = process(31, "systemd-journald", 120);
    service.path = QStringLiteral("/usr/lib/systemd/systemd-journald");
    // The service still counts as the user's own, so it is its place in the system that keeps it
    // out, not its owner.
    service.isLaunchdJob = true;
    const LoadReading r = reading({}, { compiler, service, process(32, "calm", 5) });
    // The two rules must stay exact opposites: a process that may not be moved needs a reason, and
    // one with a reason may not be a candidate. The calm process covers the side without a reason.
    for (const LoadProcess &busy : r.processes)
        EXPECT_EQ(LoadPlan::mayMove(busy, r), !LoadPlan::leftAlone(busy, r)) << busy.name.toStdString();
    EXPECT_EQ(LoadPlan::leftAlone(compiler, r), LoadPlan::LeftAlone::notYours);
    EXPECT_EQ(LoadPlan::leftAlone(service, r), LoadPlan::LeftAlone::system);

    const LoadBalancing balancing(processes, clock);
    const BalanceFound found = balancing.rules(r);
    EXPECT_TRUE(found.candidates.isEmpty());
    // Only the two busy processes are explained; calm at 5% needs no explanation and is not named.
    EXPECT_EQ(
        found.nothing,
        "Nothing to balance: no idle app is holding much memory, no background work is running away, and "
        "the computer has memory to spare. The processor is 62% in use. cc1plus is left alone: it runs as "
        "another user, and only that user or the administrator may slow it down. systemd-journald is "
        "left alone: it is part of the system.");
}

TEST_F(Balancing, ActsInOrderAndReportsWhatChanged)
{
    const test::ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    const LoadBalancing balancing(processes, clock);
    LoadApp mail = app(10, "Mail", 400 * mib, 90);
    LoadApp maps = app(11, "Maps", 624 * mib, 90);
    LoadApp notes = app(12, "Notes", 700 * mib, 90);
    // Notes refuses to quit, so its 700 MB must not be counted in the memory that the quit apps
    // held.
    processes.refuseQuit = { 12 };
    processes.gone = { 33 };
    // Quits and moves are mixed on purpose in this list, because the calls below must come in the
    // chosen order and not grouped by kind.
    const QList<BalanceCandidate> chosen = {
        { BalanceCandidate::Quit { mail }, {}, true },
        { BalanceCandidate::Slow { process(30, "cc1plus", 90) }, {}, true },
        { BalanceCandidate::Quit { notes }, {}, true },
        { BalanceCandidate::Slow { process(31, "cc1plus", 95) }, {}, true },
        { BalanceCandidate::Slow { process(33, "zstd", 95) }, {}, true },
        { BalanceCandidate::Quit { maps }, {}, true },
        { BalanceCandidate::Slow { process(32, "cc1plus", 80) }, {}, true },
    };
    const LoadReading before = reading({});
    LoadReading after = before;
    // 7000 MiB is left, written as 6.84 GB (7000 / 1024 = 6.836).
    after.memoryUsed = before.memoryUsed - 1000 * mib;
    after.processor = 0.40;
    processes.readings = { after };

    const BalanceOutcome outcome = actOn(balancing, chosen, before);
    // A single reading over two seconds closes the run, after all seven choices, and it supplies
    // the figures for the comparison with the reading before.
    EXPECT_EQ(processes.calls,
              (QStringList { "quit Mail", "slow 30", "quit Notes", "slow 31", "slow 33", "quit Maps",
                             "slow 32", "read 2" }));
    // Mail and Maps held 400 + 624 = 1024 MiB, hence 1 GB. Three processes share the name cc1plus,
    // which is said once; what failed comes last.
    EXPECT_EQ(
        outcome.sentence,
        "Quit Mail and Maps, which held 1 GB. Moved cc1plus to a lower priority. Memory in use went from "
        "7.81 GB to 6.84 GB. The processor went from 62% to 40% in use. Notes is still open, asking about "
        "unsaved work. zstd could not be moved.");
    // Only processes that were really moved are kept for putting back. zstd had ended, so 30, 31
    // and 32 remain, each with its own entry although they share a name.
    ASSERT_EQ(outcome.slowed.size(), 3);
    EXPECT_EQ(outcome.slowed[2].pid, 32);

    processes.calls.clear();
    // Each kept process is tried even when others have ended, and a single success is enough for
    // the sentence to name it.
    processes.gone = { 31, 32 };
    EXPECT_EQ(QCoro::waitFor(balancing.putBack(outcome.slowed)), "Put cc1plus back on every core.");
    EXPECT_EQ(processes.calls, (QStringList { "back 30", "back 31", "back 32" }));
    processes.gone = { 30, 31, 32 };
    EXPECT_EQ(QCoro::waitFor(balancing.putBack(outcome.slowed)),
              "Nothing to put back: those processes have ended.");
}

TEST_F(Balancing, FiguresThatBarelyMove)
{
    const test::ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    const LoadBalancing balancing(processes, clock);
    const LoadReading before = reading({});
    struct Case {
        quint64 memoryAfter;
        double processorAfter;
        bool moved;
        const char *sentence;
    };
    // Memory that grew by 500 MiB still reads as about the same. A fall of exactly 100,000,000
    // bytes does too, and one byte more is reported as a change. For the processor, one or two
    // points count as the same and three points are reported.
    const QList<Case> cases = {
        { before.memoryUsed + 500 * mib, 0.60, true,
          "Moved render to a lower priority. Memory in use stayed about the same, at 8.3 GB. The processor "
          "stayed about the same, at 60%, because what was moved still runs, only at a lower priority." },
        { before.memoryUsed - 100'000'000, 0.59, false,
          "Memory in use stayed about the same, at 7.72 GB. The processor went from 62% to 59% in use. Mail "
          "is "
          "still open, asking about unsaved work." },
        { before.memoryUsed - 100'000'001, 0.61, false,
          "Memory in use went from 7.81 GB to 7.72 GB. The processor stayed about the same, at 61%. Mail is "
          "still open, asking about unsaved work." },
    };
    // Mail stays open in the cases without a move, so nothing is changed by the test's own choice
    // and the figures stand on their own.
    processes.refuseQuit = { 10 };
    for (const Case &c : cases) {
        LoadReading after = before;
        after.memoryUsed = c.memoryAfter;
        after.processor = c.processorAfter;
        // Each run uses up one reading, so the queue has to be filled again for every case.
        processes.readings = { after };
        // Which kind is chosen matters for the wording: only after a move does the sentence
        // explain that the moved work still runs.
        const BalanceCandidate chosen = c.moved
            ? BalanceCandidate { BalanceCandidate::Slow { process(30, "render", 90) }, {}, true }
            : BalanceCandidate { BalanceCandidate::Quit { app(10, "Mail", 1, 90) }, {}, true };
        EXPECT_EQ(actOn(balancing, { chosen }, before).sentence, c.sentence);
    }

    // Nothing chosen still waits, and says only that nothing changed.
    processes.readings = { before };
    EXPECT_EQ(actOn(balancing, {}, before).sentence, "Nothing was changed.");
}

TEST(LoadBalancingWords, DurationsAndPercents)
{
    // Durations are cut down to the unit, not rounded: 119 minutes is still an hour and 1439 are
    // 23 hours. A negative time, as after a clock change, becomes zero minutes.
    const QList<std::pair<double, const char *>> durations = {
        { 59, "59 minutes" }, { 60, "an hour" },   { 119, "an hour" }, { 120, "2 hours" },
        { 1439, "23 hours" }, { 1440, "a day" },   { 2879, "a day" },  { 2880, "2 days" },
        { 1.5, "1 minutes" }, { -3, "0 minutes" },
    };
    for (const auto &[minutes, words] : durations)
        EXPECT_EQ(LoadBalancing::durationWords(minutes), QString::fromUtf8(words)) << minutes;
    // Halves round up, so 62.5 becomes 63%, and shares above one are not capped.
    const QList<std::pair<double, const char *>> percents = {
        { 0.625, "63%" }, { 0.624, "62%" }, { 0.005, "1%" }, { 0, "0%" }, { 1.5, "150%" },
    };
    for (const auto &[fraction, text] : percents)
        EXPECT_EQ(LoadBalancing::wholePercent(fraction), QString::fromUtf8(text)) << fraction;
}

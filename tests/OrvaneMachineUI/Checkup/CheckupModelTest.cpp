// The checkup model over fake sources and a clock the test moves: which background work runs for the
// page, window and mode; the write rule; the sustained-load finding; the activity reading with its
// histories and slices; and quit requests with their five outcome texts.
#include "OrvaneMachineUI/Checkup/CheckupModel.h"

#include "OrvaneDesign/Page/FileCommands.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "OrvaneSpec/HealthServices/ActivityProviding.h"
#include "OrvaneSpec/HealthServices/CheckupProviding.h"
#include "Platform/PowerProfiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <qcoro/qcorofuture.h>

#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace orvane::machineui {
namespace {

using namespace std::chrono_literals;

// The clock starts here, and sample dates are offsets from it. Being in UTC, the dates print with
// a final Z in the ISO strings compared below, whatever the time zone of the machine.
const QDateTime modelStart(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

// Checkups answer at once unless the test holds them; every call is counted.
class FakeCheckups : public CheckupProviding {
public:
    int checkups = 0;
    bool hold = false;
    // Unheld checkups return this at the time of the call, while release() reads it when it is
    // called. Setting it between the two changes what a held checkup gets.
    MacCheckup next;

    QCoro::Task<MacCheckup> checkup(std::optional<VitalsSnapshot>) override
    {
        // Counted before the hold is looked at, so a checkup still waiting for its answer is
        // counted too.
        ++checkups;
        // as_const hands the member over as a const value, so it is copied and not moved from, and
        // the next call can answer with it again.
        if (!hold)
            co_return std::as_const(next);
        auto promise = std::make_shared<QPromise<MacCheckup>>();
        promise->start();
        m_held.push_back(promise);
        co_return co_await promise->future();
    }
    // The history of a held checkup ends at the checkup answered last.
    QCoro::Task<QList<CheckupPoint>> history() override
    {
        // Only answer() sets this, so checkups that return at once, and those let go by release(),
        // leave the history empty.
        if (!m_answered)
            co_return QList<CheckupPoint>();
        co_return QList<CheckupPoint> { CheckupPoint { m_answered->read, m_answered->score.value, {} } };
    }
    QCoro::Task<void> forgetSlowChecks() override { co_return; }

    // Gives each held checkup the same result and forgets them all. A case uses either this or
    // answer(), which picks one checkup and its result.
    void release()
    {
        for (const auto &promise : m_held) {
            promise->addResult(next);
            promise->finish();
        }
        m_held.clear();
    }
    // Answered checkups are still counted, as answer() leaves them in the queue. That keeps the
    // indexes stable: after checkup 1 is answered, the earlier one is still number 0.
    std::size_t held() const { return m_held.size(); }
    // Answers the held checkup asked for `index`th, counted from 0.
    void answer(std::size_t index, const MacCheckup &checkup)
    {
        // Set before the promise finishes, because the waiting coroutine may then go on to ask for
        // the history, which must already end at this checkup.
        m_answered = checkup;
        m_held.at(index)->addResult(checkup);
        m_held.at(index)->finish();
    }

private:
    std::deque<std::shared_ptr<QPromise<MacCheckup>>> m_held;
    std::optional<MacCheckup> m_answered;
};

class FakeActivity : public ActivityProviding {
public:
    QList<ActivityNeeds> asked;
    // With no sample queued, the reading answers with nothing. Otherwise the front is taken off
    // only while another stands behind it, so a case with a single sample can be read any number
    // of times.
    std::deque<std::optional<ActivitySample>> samples; // the last one repeats
    QSet<qint32> refused;
    QuitOutcome outcome;
    // One entry for each quit carried out: "Mail" for a normal one, "Mail!" for a forced one and
    // "session claude" for a session, so a case can tell which call was made.
    QStringList quits;

    // Held, each sample is answered when the test says, in the order it chooses.
    bool hold = false;

    QCoro::Task<std::optional<ActivitySample>> sample(ActivityNeeds needs) override
    {
        // Recorded before the hold, so the length of this list is the number of readings begun,
        // not of readings finished.
        asked.append(needs);
        if (hold) {
            auto promise = std::make_shared<QPromise<std::optional<ActivitySample>>>();
            promise->start();
            m_held.push_back(promise);
            co_return co_await promise->future();
        }
        std::optional<ActivitySample> answer = samples.empty() ? std::nullopt : samples.front();
        if (samples.size() > 1)
            samples.pop_front();
        co_return answer;
    }
    std::size_t held() const { return m_held.size(); }
    // Answers the held sample asked for `index`th, counted from 0.
    void answer(std::size_t index, const ActivitySample &sample)
    {
        m_held.at(index)->addResult(sample);
        m_held.at(index)->finish();
    }
    QCoro::Task<ProcessDetails> details(ProcessRow) override { co_return ProcessDetails(); }
    std::optional<QString> refusalToQuit(const ProcessRow &row) const override
    {
        return refused.contains(row.pid) ? std::optional(QStringLiteral("Part of the system."))
                                         : std::nullopt;
    }
    QCoro::Task<QuitOutcome> quit(ProcessRow row, bool force) override
    {
        quits.append(row.name + (force ? "!" : ""));
        co_return std::as_const(outcome);
    }
    std::optional<QString> refusalToQuitSession(const AgentSession &session) const override
    {
        // A session is refused exactly when its root process is, so listing one pid in the refused
        // set covers both kinds of request.
        return refusalToQuit(session.root);
    }
    QCoro::Task<QuitOutcome> quitSession(AgentSession session, bool force) override
    {
        quits.append("session " + session.root.name + (force ? "!" : ""));
        co_return std::as_const(outcome);
    }

private:
    std::vector<std::shared_ptr<QPromise<std::optional<ActivitySample>>>> m_held;
};

class FakeLowPower : public platform::LowPowerMode {
public:
    bool on = false;
    bool isOn() const override { return on; }
};

// The model works on the fakes and the clock through references and pointers, so it is declared
// last: members are destroyed in reverse order, and it must go before anything it uses.
struct ModelFixture {
    ManualClock clock { modelStart };
    FakeCheckups checkups;
    FakeActivity activity;
    FakeLowPower lowPower;
    QList<design::Confirmation> announced;
    std::unique_ptr<CheckupModel> model;

    // `cores` reads the computer's processors (8 unless a case counts its readings).
    explicit ModelFixture(std::function<int()> cores = [] { return 8; })
    {
        // The vitals source gives nothing, so a case that needs load hands its snapshots to
        // updateLoadFinding() itself. The locale is fixed so that figures such as "7.5%" read the
        // same on any machine.
        model = std::make_unique<CheckupModel>(
            checkups, activity, [] { return std::optional<VitalsSnapshot>(); },
            CheckupModel::Machine { &clock, std::move(cores), &lowPower,
                                    QLocale(QLocale::English, QLocale::UnitedStates) });
        // Only the middle action is filled in, which collects the announcements. It captures this,
        // so the fixture must stay where it was built for as long as the model lives.
        model->setActions({ {}, [this](const design::Confirmation &c) { announced.append(c); }, {} });
    }

    // The model's loops end when it goes, once their cancelled waits are woken; let them finish, so
    // no case leaves a loop suspended behind it.
    ~ModelFixture()
    {
        // The order matters: the model goes first, then the clock jumps past the waits, and only
        // then does the event loop turn, so the woken coroutines can end while the fakes they
        // refer to still exist.
        model.reset();
        clock.advance(std::chrono::hours(1));
        QTest::qWait(20);
    }

    // Runs a task of the model to its end, moving the clock past each short wait it makes.
    void run(QCoro::Task<> task)
    {
        bool done = false;
        // A wrapper coroutine awaits the task and sets the flag. Task and flag are parameters, not
        // captures: parameters are kept in the coroutine's own frame, while captures would go with
        // the temporary lambda at the end of this statement, before a suspended task resumes.
        [[maybe_unused]] QCoro::Task<> watched = [](QCoro::Task<> t, bool &flag) -> QCoro::Task<> {
            co_await t;
            flag = true;
        }(std::move(task), done);
        // This limit is in real time, unlike the manual clock, so a task that does not end fails
        // the case after 10 s and does not hang the run.
        const QDeadlineTimer deadline(10'000);
        while (!done && !deadline.hasExpired()) {
            // A task that has finished before this point skips the loop and leaves the clock
            // alone. Otherwise each turn adds 9 ms, so 100 turns move the clock by 0.9 s, which
            // can also wake the model's own loops if they are running.
            clock.advance(9ms);
            QCoreApplication::processEvents();
            std::this_thread::yield();
        }
        ASSERT_TRUE(done);
    }
};

// The app is set to the process's own name, so each name makes one item in the apps group, and
// histories can be looked up by it.
ProcessRow modelProcess(qint32 pid, const QString &name, double cpu = 0)
{
    ProcessRow row;
    row.pid = pid;
    row.name = name;
    row.cpuPercent = cpu;
    row.app = name;
    row.kind = ProcessKind::app;
    return row;
}

ActivitySample modelSample(const QDateTime &date, QList<ProcessRow> rows, bool withAgents = true)
{
    ActivitySample sample;
    sample.rows = std::move(rows);
    sample.totals.date = date;
    // Without agents the reading is partial: it still adds a point to the totals but gives no
    // usage summary, which the history case below relies on.
    if (withAgents)
        sample.agents = AgentsReading::make({}, 0.01, 5, 0, std::nullopt);
    return sample;
}

TEST(CheckupModelTest, BackgroundWorkFollowsPageWindowAndMode)
{
    // The rows pin three rules. The checkup loop needs the page shown and the window visible, in
    // either mode. A first checkup or first activity reading needs only the shown page and nothing
    // read yet, even behind a hidden window. The activity loop needs page, window and activity
    // mode together.
    const struct {
        bool shown, visible;
        CheckupModel::Mode mode;
        bool hasCheckup, hasSample;
        int firstCheckups;
        bool checkupLoop, firstReading, activityLoop;
    } cases[] = {
        { false, true, CheckupModel::Mode::activity, false, false, 0, false, false, false },
        { true, true, CheckupModel::Mode::overview, false, false, 1, true, false, false },
        { true, true, CheckupModel::Mode::overview, true, false, 0, true, false, false },
        { true, false, CheckupModel::Mode::overview, false, false, 1, false, false, false },
        { true, true, CheckupModel::Mode::activity, true, false, 0, true, true, true },
        { true, true, CheckupModel::Mode::activity, true, true, 0, true, false, true },
        { true, false, CheckupModel::Mode::activity, true, false, 0, false, true, false },
    };
    for (const auto &c : cases) {
        ModelFixture f;
        f.activity.samples = { modelSample(modelStart, { modelProcess(1, "Mail") }) };
        if (c.hasCheckup)
            f.run(f.model->readCheckup());
        if (c.hasSample)
            f.run(f.model->readActivity());
        // A row that starts with a checkup has already counted one, so only the difference belongs
        // to the work started below.
        const int before = f.checkups.checkups;
        // Holding starts only after the preparing checkup, which would otherwise wait for an
        // answer until run() gave up. From here the first checkup stays in flight while the loops
        // are looked at.
        f.checkups.hold = true;
        f.model->setMode(c.mode);
        f.model->setWindowVisible(c.visible);
        f.model->setPageShown(c.shown);
        // The setters have already started what applies. Calling this once more must start nothing
        // twice, which the exact checkup count verifies.
        f.model->updateWork();
        EXPECT_EQ(f.checkups.checkups - before, c.firstCheckups)
            << "shown " << c.shown << " visible " << c.visible;
        EXPECT_EQ(f.model->checkupLoopRuns(), c.checkupLoop);
        EXPECT_EQ(f.model->firstReadingRuns(), c.firstReading);
        EXPECT_EQ(f.model->activityLoopRuns(), c.activityLoop);
        // Lets the held checkup finish, so that its coroutine does not stay suspended when the
        // fixture goes.
        f.checkups.release();
    }
}

TEST(CheckupModelTest, LoopsStopWhenHiddenAndRestartFresh)
{
    ModelFixture f;
    f.activity.samples = { modelSample(modelStart, {}, false) };
    f.model->setMode(CheckupModel::Mode::activity);
    f.model->setPageShown(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.activity.asked.size() == 1; }, 10'000));
    // The second reading comes within half a second of the first, well before a full 2 s wait has
    // passed. The clock moves only when told to, so qWaitFor by itself lets events run but wakes
    // no wait.
    f.clock.advance(500ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.activity.asked.size() >= 2; }, 10'000));
    const qsizetype afterFirst = f.activity.asked.size();

    f.clock.advance(2s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.activity.asked.size() > afterFirst; }, 10'000))
        << "the loop reads every 2 s";

    f.lowPower.on = true;
    f.clock.advance(2s); // the cycle that was asleep reads, and the next one waits 5 s
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.activity.asked.size() == afterFirst + 2; }, 10'000));
    f.clock.advance(2s);
    // A short real wait gives a reading that came too early the chance to show up; without it the
    // check below could pass before the event loop had run.
    QTest::qWait(20);
    EXPECT_EQ(f.activity.asked.size(), afterFirst + 2) << "Low Power Mode waits 5 s";

    // Both loops must report that they stopped as soon as the setter returns, with no event
    // processed in between, and the same holds for starting again.
    f.model->setWindowVisible(false);
    EXPECT_FALSE(f.model->activityLoopRuns());
    EXPECT_FALSE(f.model->checkupLoopRuns());
    f.model->setWindowVisible(true);
    EXPECT_TRUE(f.model->activityLoopRuns());
    EXPECT_TRUE(f.model->checkupLoopRuns());
    f.model.reset(); // ends every loop; nothing touches the model afterwards
    // Wakes the waits that were pending when the model went, so that a loop still using it would
    // do so here, inside the case.
    f.clock.advance(10s);
    QTest::qWait(20);
}

TEST(CheckupModelTest, ASheetOpenedWhereNoFootprintIsShownIsReadAgainAtOnce)
{
    // A process's sheet shows its memory: opened on a tab without it, the activity is read again at
    // once with the footprints, and with them for as long as the sheet is open.
    ModelFixture f;
    f.activity.samples = { modelSample(modelStart, {}, false) };
    f.model->setActivityView(CheckupModel::ActivityView::all);
    // The CPU tab of All Processes asks for no footprints, which makes it a fitting start: the
    // sheet alone is then the reason they are asked for.
    f.model->setTab(ActivityTab::cpu);
    f.model->setMode(CheckupModel::Mode::activity);
    f.model->setPageShown(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.activity.asked.size() == 1; }, 10'000));
    EXPECT_FALSE(f.activity.asked.last().footprints);
    f.model->setDetail(modelProcess(7, "Mail", 3));
    // No event has run since the sheet was opened, so the reading must begin inside setDetail()
    // itself.
    ASSERT_EQ(f.activity.asked.size(), 2) << "read at once";
    EXPECT_TRUE(f.activity.asked.last().footprints);
    f.run(f.model->readActivity());
    EXPECT_TRUE(f.activity.asked.last().footprints);
    const qsizetype asked = f.activity.asked.size();
    // Footprints are already being read while a sheet is open, so moving from Mail to Notes needs
    // no extra reading. Closing needs none either: the next ordinary reading simply stops asking
    // for them.
    f.model->setDetail(modelProcess(8, "Notes", 3));
    f.model->setDetail(std::nullopt);
    EXPECT_EQ(f.activity.asked.size(), asked) << "another sheet, or none, is not read at once";
    f.run(f.model->readActivity());
    EXPECT_FALSE(f.activity.asked.last().footprints);
    f.model.reset(); // ends every loop; nothing touches the model afterwards
    f.clock.advance(10s);
    QTest::qWait(20);
}

TEST(CheckupModelTest, EqualWritesNotifyNothingAndChangeActionsRunOnChange)
{
    ModelFixture f;
    // The cases run in order on one model, so each starts from what the earlier ones left. The
    // first four write the values a new model has: overview, visible, empty search and grouped.
    const struct {
        const char *name;
        void (CheckupModel::*signal)();
        std::function<void(CheckupModel &)> write;
        int notices;
    } cases[] = {
        { "same mode", &CheckupModel::modeChanged,
          [](CheckupModel &m) { m.setMode(CheckupModel::Mode::overview); }, 0 },
        { "same visibility", &CheckupModel::windowVisibleChanged,
          [](CheckupModel &m) { m.setWindowVisible(true); }, 0 },
        { "same search", &CheckupModel::searchChanged, [](CheckupModel &m) { m.setSearch(QString()); }, 0 },
        { "same grouping", &CheckupModel::groupedChanged, [](CheckupModel &m) { m.setGrouped(true); }, 0 },
        { "new tab", &CheckupModel::tabChanged, [](CheckupModel &m) { m.setTab(ActivityTab::memory); }, 1 },
        { "same area twice", &CheckupModel::areaChanged,
          [](CheckupModel &m) {
              m.setArea(CheckupArea::memory);
              m.setArea(CheckupArea::memory);
          },
          1 },
        { "no request, twice", &CheckupModel::quitAskChanged,
          [](CheckupModel &m) {
              m.setQuitAsk(std::nullopt);
              m.setQuitAsk(std::nullopt);
          },
          2 },
    };
    // The spy is made anew for each case and so counts only that case's write. The last case
    // expects 2: the quit request notifies on each write, even when nothing replaces nothing.
    for (const auto &c : cases) {
        QSignalSpy spy(f.model.get(), c.signal);
        c.write(*f.model);
        EXPECT_EQ(spy.count(), c.notices) << c.name;
    }
    EXPECT_TRUE(f.activity.asked.isEmpty()) << "a tab change in the overview reads nothing";

    f.activity.samples = { modelSample(modelStart, {}, false) };
    f.model->setMode(CheckupModel::Mode::activity);
    // With the window hidden no activity loop runs, so after the first reading the count can grow
    // only through the tab change below.
    f.model->setWindowVisible(false);
    f.model->setPageShown(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.activity.asked.isEmpty(); }, 10'000));
    const qsizetype before = f.activity.asked.size();
    f.model->setTab(ActivityTab::disk);
    EXPECT_EQ(f.activity.asked.size(), before + 1)
        << "in the activity a tab change reads, window hidden or not";
}

TEST(CheckupModelTest, SustainedLoadFinding)
{
    ModelFixture f;
    // A finding of the checkup's own, used further down to see that the load finding is placed
    // before it and that removing the load leaves it alone.
    f.checkups.next.findings
        = { CheckupFinding { "reader", CheckupArea::memory, CheckupStatus::note, "t", "d", "w", {} } };
    VitalsSnapshot busy;
    // The threshold itself counts as busy: 0.70 starts the wait, while 0.6999 in the calm copy
    // ends it.
    busy.cpu.total = 0.70;
    // Usage is in percent of one processor and is shown as a share of all eight: mdworker 80 / 8 =
    // 10 % and Notes 60 / 8 = 7.5 %. Mail reaches 40 / 8 = 5 % but comes third, and only two are
    // named. At 39.9, tiny stays just under 5 %.
    busy.apps = QList<VitalsSnapshot::AppUsage> {
        { "Mail", 1, true, 1, 40 },
        { "mdworker", 2, false, 1, 80 },
        { "Notes", 3, true, 1, 60 },
        { "tiny", 4, true, 1, 39.9 },
    };
    VitalsSnapshot calm = busy;
    calm.cpu.total = 0.6999;

    f.model->updateLoadFinding(busy);
    EXPECT_FALSE(f.model->loadFinding()) << "the first busy snapshot only stamps the time";
    // One second short of the two minutes, so there is still no finding. The next second completes
    // 120 s, and the finding appears with the snapshot that follows, not with the clock alone.
    f.clock.advance(119s);
    f.model->updateLoadFinding(busy);
    EXPECT_FALSE(f.model->loadFinding());
    f.clock.advance(1s);
    QSignalSpy spy(f.model.get(), &CheckupModel::checkupChanged);
    f.model->updateLoadFinding(busy);
    ASSERT_TRUE(f.model->loadFinding());
    EXPECT_EQ(f.model->loadFinding()->title,
              QStringLiteral("Your computer has been working hard for 2 minutes"));
    const QString expectedDetail = QStringLiteral("The processor has stayed over 70% busy. Most of it is ")
        + "Search index · mdworker (10%) and Notes (7.5%). Balance the Load finds what can be eased.";
    EXPECT_EQ(f.model->loadFinding()->detail, expectedDetail);
    // The load finding is kept apart from the checkup and joined to it when there is one; it does
    // not create a checkup by itself.
    EXPECT_FALSE(f.model->checkup()) << "no checkup read yet";
    // The title counts whole minutes: 179 s still give 2, so the text is equal and no signal is
    // sent. At 180 s it turns to 3.
    f.clock.advance(59s);
    f.model->updateLoadFinding(busy);
    EXPECT_EQ(spy.count(), 1) << "179 s still read 2 minutes: nothing is written";
    f.clock.advance(1s);
    f.model->updateLoadFinding(busy);
    EXPECT_EQ(f.model->loadFinding()->title,
              QStringLiteral("Your computer has been working hard for 3 minutes"));

    f.run(f.model->readCheckup());
    ASSERT_EQ(f.model->checkup()->findings.size(), 2);
    EXPECT_EQ(f.model->checkup()->findings[0].id, QStringLiteral("sustained-load"));

    // One calm snapshot removes the finding at once, also from the checkup already shown, which
    // keeps its own finding.
    f.model->updateLoadFinding(calm);
    EXPECT_FALSE(f.model->loadFinding());
    EXPECT_EQ(f.model->checkup()->findings.size(), 1);
    // This stamps a new start. The finding returns after 120 s counted from here, and the earlier
    // busy time does not count towards it.
    f.model->updateLoadFinding(busy);
    f.clock.advance(120s);
    VitalsSnapshot quiet = busy;
    quiet.apps = QList<VitalsSnapshot::AppUsage> { { "tiny", 4, true, 1, 39.9 } };
    f.model->updateLoadFinding(quiet);
    EXPECT_EQ(
        f.model->loadFinding()->detail,
        QStringLiteral("The processor has stayed over 70% busy. Balance the Load finds what can be eased."))
        << "a calm snapshot restarts the wait; nobody above 5 % leaves one space between the sentences";
}

// The processor count the shares are of is read from the system once, when the model is made (glibc's
// count opens a file under /sys at every call, and the figures ask for it many times a reading); each
// vitals snapshot then tells it again, as its per-core list names the processors online at that reading,
// so a processor brought online or taken offline counts from the next snapshot on.
TEST(CheckupModelTest, TheProcessorsAreReadOnceAndThenFollowTheVitalsReadings)
{
    // Declared before the fixture, because the lambda given to the model refers to it and must not
    // outlive it.
    int reads = 0;
    ModelFixture f([&reads] {
        ++reads;
        return 4;
    });
    f.activity.samples = { modelSample(modelStart, { modelProcess(1, "Mail", 50) }) };
    f.model->setPageShown(true);
    f.model->setMode(CheckupModel::Mode::activity);
    // Several readings, and those of the running loops, all use the processor count, so asking the
    // system each time would push the counter past 1.
    for (int reading = 0; reading < 3; ++reading)
        f.run(f.model->readActivity());
    ASSERT_TRUE(f.model->sample()) << "the readings ran";
    EXPECT_EQ(f.model->activeCores(), 4);
    EXPECT_EQ(reads, 1);

    // The steps build on each other: the empty list in the second one must keep the 6 from the
    // first and not fall back to the 4 read at the start.
    const struct {
        const char *name;
        qsizetype listed; // processors in the snapshot's per-core list
        int counted;
    } steps[] = {
        { "two brought online", 6, 6 },
        { "a snapshot without the per-core list", 0, 6 },
        { "four taken offline", 2, 2 },
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        VitalsSnapshot snapshot;
        // Only the length of the list matters for the count; the load of 0.1 is a filler.
        snapshot.cpu.perCore = QList<double>(step.listed, 0.1);
        f.model->updateLoadFinding(snapshot);
        EXPECT_EQ(f.model->activeCores(), step.counted);
    }
    EXPECT_EQ(reads, 1);
}

// The finding offers Balance the Load only when balancing's own rule lets it ease one of the busy
// ones; otherwise it says why in the same rule's words and offers nothing to press.
TEST(CheckupModelTest, SustainedLoadFindingOffersBalancingOnlyWhereItMayEase)
{
    using App = VitalsSnapshot::AppUsage;
    // Without a reason the process may be eased; with one, balancing leaves it alone, and the
    // finding has to give that reason.
    const auto usage = [](const char *name, qint32 pid, double cpu, std::optional<LeftAlone> why) {
        App app { QString::fromLatin1(name), pid, false, 1, cpu };
        app.leftAlone = why;
        return app;
    };
    // The fixture has eight processors, so 400 is 50 %, 160 is 20 %, 120 is 15 % and 80 is 10 %,
    // while 30 is 3.75 % and falls under the 5 % a process needs to count.
    const App ownCompiler = usage("cc1plus", 10, 400, std::nullopt);
    const App rootCompiler = usage("cc1plus", 11, 400, LeftAlone::notYours);
    const App display = usage("Xorg", 12, 160, LeftAlone::system);
    const App itself = usage("orvane-quon", 13, 120, LeftAlone::orvane);
    const App quietOwn = usage("make", 14, 30, std::nullopt); // under 5 % of the eight cores
    const App thirdOwn = usage("ld", 15, 80, std::nullopt);
    const QString start = QStringLiteral("The processor has stayed over 70% busy. Most of it is ");
    const QString offered = QStringLiteral(" Balance the Load finds what can be eased.");
    const QString none = QStringLiteral(" Balance the Load can ease none of it: ");
    struct Case {
        const char *what;
        QList<App> apps;
        bool offers;
        QString detail;
    };
    // The offer depends on all the processes above 5 %, not only on the two named. So ld at 10 %
    // brings it back without being mentioned, while make at 3.75 % does not. When nothing can be
    // eased, the reasons of the named ones are joined with a semicolon.
    const QList<Case> cases = {
        { "the user's own build", { ownCompiler }, true, start + "cc1plus (50%)." + offered },
        { "a build run as another user",
          { rootCompiler },
          false,
          start + "cc1plus (50%)." + none
              + "cc1plus runs as another user, and only that user or the administrator may slow it down." },
        { "the system's display server",
          { display },
          false,
          start + "Xorg (20%)." + none + "Xorg is part of the system." },
        { "this application",
          { itself },
          false,
          start + "orvane-quon (15%)." + none + "orvane-quon is this application itself." },
        { "two left alone, one of the user's too quiet to count",
          { rootCompiler, display, quietOwn },
          false,
          start + "cc1plus (50%) and Xorg (20%)." + none
              + "cc1plus runs as another user, and only that user or the administrator may slow it down; "
                "Xorg is part of the system." },
        { "another user's beside the user's own",
          { rootCompiler, ownCompiler },
          true,
          start + "cc1plus (50%) and cc1plus (50%)." + offered },
        { "the user's own busy work past the two named",
          { rootCompiler, display, thirdOwn },
          true,
          start + "cc1plus (50%) and Xorg (20%)." + offered },
    };
    for (const Case &c : cases) {
        ModelFixture f;
        VitalsSnapshot busy;
        busy.cpu.total = 0.9;
        busy.apps = c.apps;
        f.model->updateLoadFinding(busy);
        // Exactly the two minutes the finding needs; the first call only stamped the time.
        f.clock.advance(120s);
        f.model->updateLoadFinding(busy);
        ASSERT_TRUE(f.model->loadFinding()) << c.what;
        EXPECT_EQ(f.model->loadFinding()->detail, c.detail) << c.what;
        EXPECT_EQ(f.model->loadFinding()->action.has_value(), c.offers) << c.what;
        if (c.offers) {
            EXPECT_TRUE(std::holds_alternative<checkup::BalanceLoad>(*f.model->loadFinding()->action))
                << c.what;
        }
    }
}

TEST(CheckupModelTest, ActivityReadingNeedsHistoriesAndSlices)
{
    ModelFixture f;
    // The view is decided before the tab: the network tab asks for one set of readings in All
    // Processes, but for the summary's own set while the summary is chosen.
    const struct {
        CheckupModel::ActivityView view;
        ActivityTab tab;
        ActivityNeeds needs;
    } needs[] = {
        { CheckupModel::ActivityView::summary, ActivityTab::network, { false, true, true } },
        { CheckupModel::ActivityView::all, ActivityTab::network, { true, false, false } },
        { CheckupModel::ActivityView::all, ActivityTab::agents, { false, true, true } },
        { CheckupModel::ActivityView::all, ActivityTab::disk, { false, false, false } },
        { CheckupModel::ActivityView::all, ActivityTab::cpu, { false, false, false } },
        { CheckupModel::ActivityView::all, ActivityTab::memory, { false, false, true } },
    };
    for (const auto &c : needs) {
        f.model->setActivityView(c.view);
        f.model->setTab(c.tab);
        // Cleared after the setters, so that only the reading started on the next line is
        // compared.
        f.activity.asked.clear();
        f.run(f.model->readActivity());
        ASSERT_EQ(f.activity.asked.size(), 1);
        EXPECT_EQ(f.activity.asked.first(), c.needs);
    }
    // No sample has been queued yet, so the readings above all answered with nothing, and the
    // model must stay as it was.
    EXPECT_FALSE(f.model->sample()) << "no sample changes nothing";

    f.model->setActivityView(CheckupModel::ActivityView::summary);
    ProcessRow shown = modelProcess(7, "Mail", 3);
    shown.started = modelStart;
    // The sheet is set with a start time, because a pid alone does not identify a process once the
    // system has given it out again.
    f.model->setDetail(shown);
    QSignalSpy apps(f.model->slice(UsageGroup::apps), &UsageSlice::itemsChanged);
    QSignalSpy macOS(f.model->slice(UsageGroup::macOS), &UsageSlice::itemsChanged);
    // 151 readings, one more than the totals keep. The last, number 150, differs twice: its Mail
    // has another start time, as if the pid had been reused, and it comes without agents and so
    // makes no summary.
    for (int i = 0; i < 151; ++i) {
        ProcessRow mail = modelProcess(7, "Mail", i);
        mail.started = i == 150 ? modelStart.addSecs(5) : modelStart;
        f.activity.samples = { modelSample(modelStart.addSecs(2 * i), { mail }, i != 150) };
        f.run(f.model->readActivity());
    }
    // Readings 0 to 150 all add a total and the oldest is dropped, so the list begins with reading
    // 1, dated 2 s after the start.
    EXPECT_EQ(f.model->totals().size(), 150);
    EXPECT_EQ(f.model->totals().first().date, modelStart.addSecs(2));
    EXPECT_EQ(f.model->agentHistory().size(), 150) << "the sample without agents adds no point";
    // Four points, one for each group, from each of the 150 summaries.
    EXPECT_EQ(f.model->groupHistory().size(), 600);
    EXPECT_EQ(f.model->itemHistory().value("Mail").size(), 30);
    // The last summary is that of reading 149, as reading 150 made none. The 30 values kept are
    // therefore 120 to 149.
    EXPECT_EQ(f.model->itemHistory().value("Mail").last(), 149);
    EXPECT_EQ(apps.count(), 150) << "the apps slice changes with each summary";
    EXPECT_EQ(macOS.count(), 0) << "an unchanged empty group is never written";
    EXPECT_EQ(f.model->detail()->cpuPercent, 149) << "refreshed by pid and start, not by a reused pid";
    EXPECT_EQ(f.model->overviewSlice()->points().size(), 600);
    EXPECT_EQ(f.model->slice(UsageGroup::apps)->histories().value("Mail").size(), 30);

    // A series whose item left the summaries goes after 150 more.
    for (int i = 0; i < 150; ++i) {
        f.activity.samples = { modelSample(modelStart.addSecs(400 + i), { modelProcess(8, "Notes") }) };
        f.run(f.model->readActivity());
    }
    EXPECT_FALSE(f.model->itemHistory().contains("Mail"));
    EXPECT_TRUE(f.model->itemHistory().contains("Notes"));
}

// Two readings in flight (a tab changed beside the loop's reading) end in either order: the model shows
// the one begun later, and its histories end with it. One that ends after a later one was shown is
// dropped; one that ends first is shown until the later comes.
TEST(CheckupModelTest, AReadingThatEndsAfterALaterOneWasShownIsDropped)
{
    const ActivitySample older = modelSample(modelStart, { modelProcess(7, "Mail", 10) });
    const ActivitySample newer = modelSample(modelStart.addSecs(2), { modelProcess(7, "Mail", 20) });
    const struct {
        const char *name;
        bool laterEndsFirst;
        QString totals;
        QList<double> mailHistory;
    } cases[] = {
        { "in the order begun", false, "2026-03-01T12:00:00Z 2026-03-01T12:00:02Z", { 10, 20 } },
        { "the later first", true, "2026-03-01T12:00:02Z", { 20 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ModelFixture f;
        f.activity.hold = true;
        // Tasks start running when they are called, so both readings are already waiting here and
        // their indexes follow the order begun: 0 is the earlier, 1 the later.
        QCoro::Task<> earlier = f.model->readActivity();
        QCoro::Task<> later = f.model->readActivity();
        ASSERT_EQ(f.activity.held(), 2u);
        if (c.laterEndsFirst) {
            f.activity.answer(1, newer);
            f.run(std::move(later));
            f.activity.answer(0, older);
            f.run(std::move(earlier));
        } else {
            f.activity.answer(0, older);
            f.run(std::move(earlier));
            ASSERT_TRUE(f.model->sample());
            EXPECT_EQ(f.model->sample()->totals.date.toString(Qt::ISODate), "2026-03-01T12:00:00Z")
                << "shown until the later comes";
            f.activity.answer(1, newer);
            f.run(std::move(later));
        }
        ASSERT_TRUE(f.model->sample());
        EXPECT_EQ(f.model->sample()->totals.date.toString(Qt::ISODate), "2026-03-01T12:00:02Z");
        ASSERT_TRUE(f.model->usage());
        EXPECT_EQ(f.model->usage()->itemsOf(UsageGroup::apps).value(0).cpu, 20);
        QStringList totals;
        for (const ActivityTotals &point : f.model->totals())
            totals.append(point.date.toString(Qt::ISODate));
        // A dropped reading must leave no trace in the histories either: with the later one first
        // there is one total and one Mail value, 20, and not 20 followed by 10.
        EXPECT_EQ(totals.join(' '), c.totals) << "the points in the order of their readings";
        EXPECT_EQ(f.model->itemHistory().value("Mail"), c.mailHistory);
        EXPECT_EQ(f.model->slice(UsageGroup::apps)->items().value(0).cpu, 20);
    }
}

// "Check again" reads a checkup beside the loop's. Whichever ends last, the page shows the checkup begun
// last, with its own history, and reads as reading until neither is in flight.
TEST(CheckupModelTest, ACheckupThatEndsAfterALaterOneWasShownIsDropped)
{
    MacCheckup older;
    older.read = modelStart;
    older.score.value = 60;
    MacCheckup newer;
    newer.read = modelStart.addSecs(30);
    newer.score.value = 90;
    for (const bool laterEndsFirst : { false, true }) {
        SCOPED_TRACE(laterEndsFirst ? "the later first" : "in the order begun");
        ModelFixture f;
        f.checkups.hold = true;
        QCoro::Task<> earlier = f.model->readCheckup();
        QCoro::Task<> later = f.model->readCheckup();
        ASSERT_EQ(f.checkups.held(), 2u);
        if (laterEndsFirst) {
            f.checkups.answer(1, newer);
            f.run(std::move(later));
            // Reading must not be a flag that the first checkup to end switches off: it stays true
            // while either of the two is unanswered.
            EXPECT_TRUE(f.model->reading()) << "the earlier checkup is still in flight";
            f.checkups.answer(0, older);
            f.run(std::move(earlier));
        } else {
            f.checkups.answer(0, older);
            f.run(std::move(earlier));
            ASSERT_TRUE(f.model->checkup());
            EXPECT_EQ(f.model->checkup()->read, modelStart) << "shown until the later comes";
            EXPECT_TRUE(f.model->reading()) << "the later checkup is still in flight";
            f.checkups.answer(1, newer);
            f.run(std::move(later));
        }
        ASSERT_TRUE(f.model->checkup());
        EXPECT_EQ(f.model->checkup()->read, newer.read);
        ASSERT_EQ(f.model->history().size(), 1);
        // The fake's history ends at the checkup answered last. When the later one ends first,
        // that is the older one with 60, so a history taken over along with the dropped checkup
        // would show here.
        EXPECT_EQ(f.model->history().front().date, newer.read);
        EXPECT_EQ(f.model->history().front().value, 90);
        EXPECT_FALSE(f.model->reading());
    }
}

// Behind All Processes the summary view is out of the window: its slices take no reading, and the
// moment it is chosen again they show the latest one, its figures and the unbroken histories.
TEST(CheckupModelTest, TheSummarySlicesRestBehindAllProcessesAndShowTheLatestReadingOnReturn)
{
    // The page is not shown, so no loop reads besides the case's own readings.
    ModelFixture f;
    // Each reading differs from the one before in date, usage and memory: reading 3 has Mail at 40
    // % and 1003 bytes used. A slice still holding older figures can therefore be told from a
    // current one.
    const auto reading = [&f](int i) {
        ActivitySample sample
            = modelSample(modelStart.addSecs(2 * i), { modelProcess(7, "Mail", 10 * (i + 1)) });
        sample.totals.memoryUsed = 1000 + quint64(i);
        sample.totals.memoryTotal = 4000;
        f.activity.samples = { sample };
        f.run(f.model->readActivity());
    };
    reading(0);
    UsageSlice &apps = *f.model->slice(UsageGroup::apps);
    UsageOverviewSlice &overview = *f.model->overviewSlice();
    ASSERT_FALSE(apps.items().isEmpty()) << "the summary view took the first reading";
    // A copy, since apps refers to the live slice and would change along with it.
    const QList<UsageItem> first = apps.items();

    f.model->setActivityView(CheckupModel::ActivityView::all);
    // A spy is a QObject and cannot be copied or moved, so the vector holds pointers to them.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const UsageGroup group : allCases<UsageGroup>()) {
        spies.push_back(std::make_unique<QSignalSpy>(f.model->slice(group), &UsageSlice::itemsChanged));
        spies.push_back(std::make_unique<QSignalSpy>(f.model->slice(group), &UsageSlice::totalChanged));
        spies.push_back(std::make_unique<QSignalSpy>(f.model->slice(group), &UsageSlice::historiesChanged));
    }
    spies.push_back(std::make_unique<QSignalSpy>(&overview, &UsageOverviewSlice::changed));
    spies.push_back(std::make_unique<QSignalSpy>(&overview, &UsageOverviewSlice::pointsChanged));
    QSignalSpy usage(f.model.get(), &CheckupModel::usageChanged);
    for (int i = 1; i <= 3; ++i)
        reading(i);
    // Without this check the zero counts below would prove nothing, as they would also hold if no
    // reading had come through.
    ASSERT_EQ(usage.count(), 3) << "the readings behind All Processes ran and were summed up";
    for (const auto &spy : spies)
        EXPECT_EQ(spy->count(), 0) << spy->signal().constData();
    EXPECT_EQ(apps.items(), first);

    f.model->setActivityView(CheckupModel::ActivityView::summary);
    // At once, before any event: no figure older than the latest reading.
    const UsageSummary &latest = *f.model->usage();
    // The slices are filled inside setActivityView(), as no event runs before these checks; a view
    // drawn right after the switch already finds current figures.
    EXPECT_NE(apps.items(), first);
    EXPECT_EQ(apps.items(), latest.itemsOf(UsageGroup::apps));
    EXPECT_EQ(apps.histories().value("Mail"), f.model->itemHistory().value("Mail"));
    // One reading before the switch and three behind All Processes: the histories are kept by the
    // model, and the slice takes them over whole.
    EXPECT_EQ(apps.histories().value("Mail").size(), 4) << "the figures went on being kept";
    EXPECT_EQ(overview.totals(), latest.totals);
    EXPECT_EQ(overview.points(), f.model->groupHistory());
    EXPECT_EQ(overview.memoryUsed(), 1003u);
    // All groups are compared, not just apps, so a group left out of the refresh would be found as
    // well.
    for (const UsageGroup group : allCases<UsageGroup>()) {
        const UsageSlice &slice = *f.model->slice(group);
        EXPECT_EQ(slice.items(), latest.itemsOf(group)) << toString(group).toStdString();
    }
}

TEST(CheckupModelTest, QuitRequestsAndTheirOutcomes)
{
    AgentSession session;
    // The process is called claude but the agent Claude Code, so the expected texts show that a
    // session is announced by its agent's name.
    session.root = modelProcess(40, "claude");
    RunningAgent agent;
    agent.name = "Claude Code";
    const struct {
        bool isSession;
        bool force;
        QuitOutcome outcome;
        QString text;
        QString symbol;
    } cases[] = {
        { false, false, { QuitOutcome::Refused { "Not allowed." } }, "Not allowed.", "lock" },
        { false,
          false,
          { QuitOutcome::StillRunning {} },
          "Mail is still running \u00B7 it may be asking to save. Force Quit closes it at once",
          "exclamationmark.circle" },
        { true,
          false,
          { QuitOutcome::StillRunning {} },
          "Claude Code is still running \u00B7 it may be asking to save. Force Quit closes it at once",
          "exclamationmark.circle" },
        { true, true, { QuitOutcome::Quit {} }, "Ended the Claude Code session", "checkmark.circle" },
        { false, true, { QuitOutcome::Quit {} }, "Force quit Mail", "checkmark.circle" },
        { false, false, { QuitOutcome::Quit {} }, "Quit Mail", "checkmark.circle" },
    };
    for (const auto &c : cases) {
        ModelFixture f;
        f.activity.outcome = c.outcome;
        // The sheet is open on the same process that is asked to quit, so the end of the case can
        // tell whether the outcome closed it.
        f.model->setDetail(modelProcess(7, "Mail"));
        if (c.isSession)
            f.model->askToQuitSession(session, agent, c.force);
        else
            f.model->askToQuit(modelProcess(7, "Mail"), c.force);
        ASSERT_TRUE(f.model->quitAsk());
        // A random id stands for a question that is no longer the one shown. It must quit nothing
        // and leave the pending request in place for the real confirmation below.
        f.run(f.model->confirmQuit(QUuid::createUuid()));
        EXPECT_TRUE(f.activity.quits.isEmpty()) << "only the request the question showed is carried out";
        f.run(f.model->confirmQuit(f.model->quitAsk()->id));
        EXPECT_FALSE(f.model->quitAsk());
        ASSERT_EQ(f.announced.size(), 1);
        EXPECT_EQ(f.announced[0].text, c.text);
        EXPECT_EQ(f.announced[0].symbol, c.symbol);
        EXPECT_EQ(f.activity.asked.size(), 1) << "the activity is read after every outcome";
        // Only a process that really quit closes its sheet. A refusal or a process still running
        // leaves it open, and so does the end of a session.
        const bool closes = !c.isSession && std::holds_alternative<QuitOutcome::Quit>(c.outcome.value);
        EXPECT_EQ(f.model->detail().has_value(), !closes);
    }

    ModelFixture f;
    // Process 9 is refused already when asked about, before any question is shown, unlike the
    // refused outcome above, which comes from the quit itself.
    f.activity.refused = { 9 };
    f.model->askToQuit(modelProcess(7, "Mail"), false);
    const QUuid pending = f.model->quitAsk()->id;
    f.model->askToQuit(modelProcess(9, "init"), false);
    EXPECT_EQ(f.model->quitAsk()->id, pending) << "a refusal leaves the pending request";
    ASSERT_EQ(f.announced.size(), 1);
    EXPECT_EQ(f.announced[0].symbol, QStringLiteral("lock"));
    // A request that is allowed replaces the pending one and gets an id of its own, so an answer
    // to the older question no longer matches.
    f.model->askToQuit(modelProcess(8, "Notes"), true);
    EXPECT_NE(f.model->quitAsk()->id, pending);
    f.model->setQuitAsk(std::nullopt);
    // The request was withdrawn on the line before, so confirming with an old id must end without
    // a quit and without the reading that follows an outcome.
    f.run(f.model->confirmQuit(pending));
    EXPECT_TRUE(f.activity.quits.isEmpty());
    EXPECT_TRUE(f.activity.asked.isEmpty()) << "nothing pending: no quit, no reading";
}

} // namespace
} // namespace orvane::machineui

// The Health page's rules around the gauges: the bottom room, the score's face and explanation, the
// balance mark on a stepped clock and the reply's reveal, the runaway banner's words and quit request,
// and the Health section of the settings.
#include "OrvaneMachineUI/Health/HealthPage.h"

#include "OrvaneMachineUI/Health/HealthSettings.h"
#include "OrvaneMachineUI/Health/RunawayBanner.h"
#include "OrvaneSpec/HealthServices/VitalsProviding.h"
#include "tests/Support/FakeWorkspace.h"
#include "tests/Support/QtPrinting.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace orvane::machineui {
namespace {

using Kind = HealthScore::Penalty::Kind;

TEST(HealthPageTest, BottomRoom)
{
    // The room is what the viewport has left after the fixed parts, floored and not below zero:
    // 543 − 548 = −5 gives 0, and 900.9 − 548 = 352.9 gives 352. It exists from a width of 1112
    // on, and only with a history card.
    const struct {
        const char *what;
        QSizeF viewport;
        double heading;
        double above;
        // Height taken by what appears besides the usual rows, here the note of 16 and a spacing
        // of 16; it comes straight off the room, 352 − 32 = 320.
        double extra;
        bool hasHistory;
        double room;
    } cases[] = {
        { "1112 wide: two columns, 900 − 22 − 60 − 22 − 416 − 28", { 1112, 900 }, 60, 416, 0, true, 352 },
        { "1111 wide: one column, no room", { 1111, 900 }, 60, 416, 0, true, 0 },
        { "no battery: the 16-point note and its spacing less", { 1112, 900 }, 60, 416, 32, true, 320 },
        { "no history card: no room", { 1400, 900 }, 60, 416, 0, false, 0 },
        { "too short: none rather than below zero", { 1112, 543 }, 60, 416, 0, true, 0 },
        { "fractions are floored", { 1112, 900.9 }, 60, 416, 0, true, 352 },
        { "wider than the column's 2000 still counts two", { 3000, 900 }, 60, 416, 0, true, 352 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(HealthRoom::room(c.viewport, c.heading, c.above, c.extra, c.hasHistory), c.room) << c.what;

    HealthPageRoom page;
    QSignalSpy changes(&page, &HealthPageRoom::bottomRoomChanged);
    page.setHasHistory(true);
    page.setViewportWidth(1112);
    page.setHeadingHeight(60);
    // The page adds a spacing of 16 to the first row, so 400 here matches the 416 of the table and
    // gives the same 352.
    page.setFirstRow(400);
    page.setViewportHeight(900);
    EXPECT_EQ(page.bottomRoom(), 352);
    // The setters above may each have signalled while the inputs were incomplete, so the later
    // check compares with this count instead of a fixed number.
    const int before = int(changes.count());
    page.setViewportHeight(900.6); // 352.6: the same whole point
    EXPECT_EQ(page.bottomRoom(), 352);
    // The signal follows the floored value, not the input: a resize by a fraction of a point must
    // not make the layout run again.
    EXPECT_EQ(changes.count(), before);
    page.setViewportHeight(901.2); // 353.2
    EXPECT_EQ(page.bottomRoom(), 353);
    page.setNoteHeight(16);
    page.setNoBattery(true);
    // 901.2 − 548 − 32 = 321.2, floored to 321: the page works out the extra height itself from
    // the note's height plus its spacing.
    EXPECT_EQ(page.bottomRoom(), 321);
    page.setViewportWidth(1111);
    EXPECT_EQ(page.bottomRoom(), 0);
}

// Builds a penalty with its fourth member left empty, since no test here needs it. A penalty whose
// fix is empty leads to no offered action.
HealthScore::Penalty pagePenalty(Kind kind, int points, std::optional<HealthScore::Fix> fix,
                                 const QString &line = QStringLiteral("line"))
{
    return { kind, points, line, std::nullopt, fix };
}

TEST(HealthPageTest, ScoreFace)
{
    // The values stand on both sides of each limit: 90, 75 and 50 are the lowest scores of their
    // grades. No score at all is "Reading", which is different from a score of 0.
    const struct {
        std::optional<int> value;
        const char *grade;
        const char *color;
    } grades[] = {
        { 100, "Excellent", "green" }, { 90, "Excellent", "green" }, { 89, "Good", "yellow" },
        { 75, "Good", "yellow" },      { 74, "Fair", "orange" },     { 50, "Fair", "orange" },
        { 49, "Poor", "red" },         { 0, "Poor", "red" },         { std::nullopt, "Reading", "secondary" },
    };
    for (const auto &c : grades) {
        // The −1 serves the failure message alone, marking the row without a score.
        EXPECT_EQ(HealthScoreWords::gradeWord(c.value), c.grade) << c.value.value_or(-1);
        EXPECT_EQ(HealthScoreWords::gradeColor(c.value), c.color) << c.value.value_or(-1);
    }
    EXPECT_EQ(HealthScoreWords::spokenValue(72), "72 out of 100, Fair");
    EXPECT_EQ(HealthScoreWords::spokenValue(std::nullopt), "Reading");

    using Fix = HealthScore::Fix;
    // The storage penalty is put first on purpose, so that an order taken over from the penalties
    // would fail the first case below.
    const HealthScore both = HealthScore::make(
        60, { pagePenalty(Kind::disk, 25, Fix::storage), pagePenalty(Kind::processor, 15, Fix::balance) });
    const HealthScore storageOnly = HealthScore::make(75, { pagePenalty(Kind::disk, 25, Fix::storage) });
    const HealthScore clean = HealthScore::make(100, {});
    // An action is offered when a penalty names it as its fix and the page is able to do it.
    // Either one alone is not enough, as the last three cases show for storage and for a score
    // without penalties.
    const struct {
        const char *what;
        // A reference to one of the scores above, which therefore have to outlive this table.
        const HealthScore &score;
        bool canBalance;
        bool canStorage;
        QList<Fix> actions;
    } offers[] = {
        { "balance stands first even when storage's penalty comes first",
          both,
          true,
          true,
          { Fix::balance, Fix::storage } },
        { "no storage action: only balance", both, true, false, { Fix::balance } },
        { "storage alone", storageOnly, true, true, { Fix::storage } },
        { "storage without its action: none", storageOnly, true, false, {} },
        { "no penalties: none", clean, true, true, {} },
    };
    for (const auto &c : offers)
        EXPECT_EQ(HealthScoreWords::actions(c.score, c.canBalance, c.canStorage), c.actions) << c.what;

    // 100 − 30 − 15 = 55, from two penalties of the same kind, to see which of them the single
    // memory row shows.
    const HealthScore twice = HealthScore::make(55,
                                                { pagePenalty(Kind::memory, 30, std::nullopt, "critical"),
                                                  pagePenalty(Kind::memory, 15, std::nullopt, "warns") });
    const QVariantList rows
        = HealthScoreWords::rows(twice, { { Kind::swap, QStringLiteral("No swap in use.") } });
    // There is a row for each of the six kinds whether or not it cost points, in a fixed order.
    // Asserted, since the rows are read by index below.
    ASSERT_EQ(rows.size(), 6);
    QStringList titles;
    for (const QVariant &row : rows)
        titles.append(row.toMap().value("title").toString());
    EXPECT_EQ(titles,
              QStringList({ "Processor", "Memory pressure", "Swap", "Heat", "Free space", "Battery" }));
    const QVariantMap memory = rows.at(1).toMap();
    EXPECT_EQ(memory.value("line").toString(), "critical") << "two penalties of a kind: the first";
    // The sign is U+2212, the true minus, not the hyphen of the keyboard; comparing with "-30"
    // would fail.
    EXPECT_EQ(memory.value("points").toString(), QString(QChar(0x2212)) + "30");
    EXPECT_EQ(memory.value("rule").toString(),
              "15 when the system warns of memory pressure, 30 when it is critical.");
    // A kind without a penalty shows "0" with no sign, and its line of explanation comes from the
    // readings passed to rows().
    const QVariantMap swap = rows.at(2).toMap();
    EXPECT_EQ(swap.value("points").toString(), "0");
    EXPECT_EQ(swap.value("reading").toString(), "No swap in use.");
    // Heat has neither a penalty nor a reading here, yet its rule is still given.
    EXPECT_EQ(rows.at(3).toMap().value("rule").toString(), "5 warm, 15 hot, 30 very hot.");
    EXPECT_EQ(rows.at(4).toMap().value("most").toString(), "of 25");
}

// The score before is 40 throughout, as the tests look at the one after. Without a value the
// scores stay unset, as for a balance that was not scored.
LoadBalanced pageBalanced(bool putBack, std::optional<qint64> after)
{
    LoadBalanced balanced;
    balanced.putBack = putBack;
    if (after)
        balanced.score = LoadBalanced::Scores { 40, *after };
    return balanced;
}

TEST(HealthPageTest, BalancedScoreAndReveal)
{
    // The lists run from oldest to newest, so the answer is the score of the last entry not put
    // back: with 70 kept and 80 put back it is 70, and with 70 and 85 both kept it is 85.
    const struct {
        const char *what;
        QList<LoadBalanced> shown;
        std::optional<qint64> after;
    } cases[] = {
        { "none shown", {}, std::nullopt },
        { "the newest put back: the older one's score",
          { pageBalanced(false, 70), pageBalanced(true, 80) },
          70 },
        { "the newest of two kept", { pageBalanced(false, 70), pageBalanced(false, 85) }, 85 },
        { "all put back", { pageBalanced(true, 70), pageBalanced(true, 80) }, std::nullopt },
        { "no scores", { pageBalanced(false, std::nullopt) }, std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(HealthBalance::balancedAfter(c.shown), c.after) << c.what;

    // The clip reaches 40 beyond the view on every side when fully shown: x is 10 − 40, y is 20 −
    // 40, the width 100 + 80 and the height 50 + 80.
    const QRectF view(10, 20, 100, 50);
    // The height is the top margin of 40, the shown part of the view's 50, and a bottom margin
    // that stays tiny until late: at one half it is 40 / 256, which is 40 · 0.5⁸, and at 1 the
    // full 40. Values outside 0 to 1 give the same clip as the nearer end.
    const struct {
        double shown;
        QRectF clip;
    } reveals[] = {
        { 0, { -30, -20, 180, 40 } },  { 0.5, { -30, -20, 180, 25 + 40 + 40.0 / 256 } },
        { 1, { -30, -20, 180, 130 } }, { 1.5, { -30, -20, 180, 130 } },
        { -1, { -30, -20, 180, 40 } },
    };
    for (const auto &c : reveals)
        EXPECT_EQ(HealthBalance::revealed(view, c.shown), c.clip) << c.shown;
}

// Waits that the test steps by hand.
struct PageClock {
    struct Wait {
        qint64 due;
        // Turns null when the object is destroyed, so that advance() skips a callback whose owner
        // is gone.
        QPointer<QObject> context;
        std::function<void()> then;
    };
    qint64 now = 0;
    QList<Wait> waits;

    // The returned function keeps a pointer to this clock, so the clock must stay in place and
    // outlive whatever was given the function.
    BalanceMark::Clock clock()
    {
        return [this](int ms, QObject *context, std::function<void()> then) {
            waits.append({ now + ms, context, std::move(then) });
        };
    }
    // Runs the waits that fall due within the step, earliest first and including one due exactly
    // at its end, so a wait of 300 ends after steps of 299 and 1. Waits added by a callback are
    // run in the same step if they also fall due.
    void advance(qint64 ms)
    {
        const qint64 until = now + ms;
        while (true) {
            // Of several waits due at the same time this finds the one added first. An empty list
            // gives end(), which is checked before it is read.
            auto next = std::min_element(waits.begin(), waits.end(),
                                         [](const Wait &a, const Wait &b) { return a.due < b.due; });
            if (next == waits.end() || next->due > until)
                break;
            // Copied and erased before the call, because the callback may add a wait and so
            // invalidate the iterator.
            const Wait wait = *next;
            waits.erase(next);
            // Time stands at the wait's own due moment during its callback, so a wait started
            // there counts from that moment and not from the end of the step.
            now = wait.due;
            if (wait.context)
                wait.then();
        }
        // Moves on to the end of the step even when the last wait was due earlier, or when there
        // was none.
        now = until;
    }
};

TEST(HealthPageTest, BalanceMarkOnAManualClock)
{
    // The number beside an act is milliseconds for wait and unused for the others.
    enum Act { busy, idle, success, wait };
    // In the two-success case the waits end at 1600 and 2600; the one at 1600 already clears the
    // mark, so it is gone 600 after the second success. In the last case the first wait would end
    // at 300, but the state is still ready at 350 and turns to working at 400, which is 300 after
    // the second start.
    const struct {
        const char *what;
        bool reduceMotion;
        QList<std::pair<Act, int>> acts;
        QStringList states; // after each act
        // Counts successes that may bounce; with reduced motion the mark still shows done, but
        // this stays 0.
        qint64 confirmations;
    } cases[] = {
        { "busy for 0.3 s shows work",
          false,
          { { busy, 0 }, { wait, 299 }, { wait, 1 } },
          { "ready", "ready", "working" },
          0 },
        { "a run that ends well within 0.3 s never shows work",
          false,
          { { busy, 0 }, { wait, 200 }, { idle, 0 }, { success, 0 }, { wait, 200 } },
          { "ready", "ready", "ready", "done", "done" },
          1 },
        { "the check mark goes 1.6 s after the success",
          false,
          { { success, 0 }, { wait, 1599 }, { wait, 1 } },
          { "done", "done", "ready" },
          1 },
        { "a new run while done: ready, then work after 0.3 s",
          false,
          { { success, 0 }, { busy, 0 }, { wait, 300 } },
          { "done", "ready", "working" },
          1 },
        { "two successes: the first wait to end clears the mark",
          false,
          { { success, 0 }, { wait, 1000 }, { success, 0 }, { wait, 600 }, { wait, 1000 } },
          { "done", "done", "done", "ready", "ready" },
          2 },
        { "reduced motion never bounces",
          true,
          { { success, 0 }, { wait, 1600 }, { success, 0 } },
          { "done", "ready", "done" },
          0 },
        { "busy ending before 0.3 s drops the wait",
          false,
          { { busy, 0 }, { wait, 100 }, { idle, 0 }, { busy, 0 }, { wait, 250 }, { wait, 50 } },
          { "ready", "ready", "ready", "ready", "ready", "working" },
          0 },
    };
    for (const auto &c : cases) {
        // Declared before the mark, so that it is destroyed after it: the mark holds a function
        // pointing into this clock.
        PageClock clock;
        BalanceMark mark(clock.clock());
        mark.setProperty("reduceMotion", c.reduceMotion);
        QStringList states;
        for (const auto &[act, ms] : c.acts) {
            switch (act) {
            case busy:
                mark.setBusy(true);
                break;
            case idle:
                mark.setBusy(false);
                break;
            case success:
                mark.succeeded();
                break;
            case wait:
                clock.advance(ms);
                break;
            }
            // Taken after every act, waits included, so a state that shows too early or lingers
            // too long is caught at the step where it happens.
            states.append(mark.state());
        }
        EXPECT_EQ(states, c.states) << c.what;
        EXPECT_EQ(mark.confirmations(), c.confirmations) << c.what;
    }

    PageClock clock;
    BalanceMark mark(clock.clock());
    mark.setBusy(true);
    // The spoken word changes at once, though the visible state would still be "ready" for the
    // first 0.3 s.
    EXPECT_EQ(mark.spoken(), "Working");
    mark.setBusy(false);
    mark.succeeded();
    EXPECT_EQ(mark.spoken(), "Done");
    clock.advance(1600);
    EXPECT_EQ(mark.spoken(), "");
}

TEST(HealthPageTest, BannerWords)
{
    // The banner's words take no locale argument, so the process-wide default is set for steady
    // number formats and put back at the end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    VitalsSnapshot::AppUsage now;
    now.name = QStringLiteral("Xcode");
    // Counted against a single core: 250 over 4 cores is 62.5% of the computer, shown as 63%.
    now.cpuPercent = 250;
    now.memoryBytes = 2ULL << 30;
    EXPECT_EQ(RunawayBannerWords::details(now, true, 4),
              "Now: 63% of the computer and 2 GB of memory, with its helpers.");
    // Without usage figures the second argument decides: an app still running has merely dropped
    // off the list, otherwise it has quit.
    EXPECT_EQ(RunawayBannerWords::details(std::nullopt, true, 4),
              "It is no longer among the apps using the most.");
    EXPECT_EQ(RunawayBannerWords::details(std::nullopt, false, 4), "It has quit since.");
    EXPECT_EQ(RunawayBannerWords::quitButton("Xcode"), "Quit Xcode…");
    EXPECT_EQ(RunawayBannerWords::confirmTitle("Xcode"), "Quit Xcode?");
    EXPECT_EQ(RunawayBannerWords::confirmMessage("Xcode"),
              "Xcode may ask you to save your work first. Nothing else is changed.");
    QLocale::setDefault(QLocale::system());
}

// A source with nothing to tell. The banner's test puts the alert into the model by hand, so empty
// answers are enough to construct the model.
class PageVitals final : public VitalsProviding {
public:
    QCoro::Task<VitalsSnapshot> snapshot() override { co_return VitalsSnapshot {}; }
    LatestValueStream<VitalsSnapshot> subscribe(std::chrono::milliseconds, ProcessFigures) override
    {
        return {};
    }
    QCoro::Task<QList<VitalsSample>> recentSamples() override { co_return {}; }
    std::shared_ptr<HealthRecordReading> record() const override { return nullptr; }
};

TEST(HealthPageTest, BannerQuitRequest)
{
    // staysOpen makes the request to quit fail, which must give a different sentence from a
    // request that went out. For an app that has quit there is nothing to ask, so the line is the
    // same before and after.
    const struct {
        const char *what;
        bool running;
        bool staysOpen;
        bool canQuit;
        QString lineBefore;
        QString lineAfter; // after the confirmed request
    } cases[] = {
        { "gone from the list, still running", true, false, true,
          "It is no longer among the apps using the most.",
          "Orvane asked Xcode to quit. It may ask you to save your work first." },
        { "the request not done", true, true, true, "It is no longer among the apps using the most.",
          "Xcode could not be asked to quit. Quit it from its own menu." },
        { "quit since", false, false, false, "It has quit since.", "It has quit since." },
    };
    for (const auto &c : cases) {
        PageVitals source;
        // The model's time stays at 100 s for the whole case. The clock function refers to this
        // variable, so it is declared before the model.
        VitalsModel::Instant at { std::chrono::seconds(100) };
        VitalsModel vitals(source, std::chrono::milliseconds(2000), [&at] { return at; });
        testing::FakeWorkspace workspace;
        if (c.running)
            workspace.running
                = { tools::MacApp { "Xcode", std::nullopt, QUrl::fromLocalFile("/opt/xcode"), 4242 } };
        if (c.staysOpen)
            workspace.staysOpen = { "Xcode" };
        RunawaySpotlight banner(vitals, workspace, 8);
        EXPECT_FALSE(banner.shown()) << c.what;
        // The alert carries the same name and process number, 4242, as the app in the workspace,
        // so the banner can match the two.
        vitals.setSpotlight(RunawayAlert { "Xcode", 4242, RunawayAlert::Memory { 8, 9ULL << 30 },
                                           QDateTime::fromSecsSinceEpoch(1'800'000'000, QTimeZone::utc()) });
        ASSERT_TRUE(banner.shown()) << c.what;
        // Whether the app can be asked is found out asynchronously, hence the wait with the event
        // loop running; the line before the request is read after it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return banner.canQuit() == c.canQuit; }, 2000)) << c.what;
        EXPECT_EQ(banner.line(), c.lineBefore) << c.what;
        banner.quit();
        EXPECT_TRUE(QTest::qWaitFor([&] { return banner.line() == c.lineAfter; }, 2000)) << c.what;
        EXPECT_FALSE(banner.canQuit()) << c.what << ": no second try, even while it still runs";
        // Dismissing the banner clears the spotlight in the shared model, and the banner hides in
        // consequence: the model holds the state, not the banner.
        banner.done();
        EXPECT_FALSE(vitals.hasSpotlight()) << c.what;
        EXPECT_FALSE(banner.shown()) << c.what;
    }
}

TEST(HealthPageTest, SettingsWords)
{
    // The part that is the same in all the record's sentences; just the tail depends on the size
    // and on the backup setting.
    const QString start
        = "Per minute for a day, per quarter hour for a month and per hour for a year, while Orvane "
          "is open, for Health's History and questions about the past.";
    // An unknown size and a size of zero read alike, with "Kept" in place of a number. Sizes use
    // decimal units, so 12'000'000 bytes are 12 MB.
    const struct {
        std::optional<quint64> bytes;
        bool excluded;
        QString tail;
    } records[] = {
        { std::nullopt, false, " Kept in Orvane's own folder. It never leaves this computer." },
        { 0, false, " Kept in Orvane's own folder. It never leaves this computer." },
        { 0, true, " Kept in Orvane's own folder, left out of backups. It never leaves this computer." },
        { 12'000'000, false, " 12 MB in Orvane's own folder. It never leaves this computer." },
        { 12'000'000, true,
          " 12 MB in Orvane's own folder, left out of backups. It never leaves this computer." },
    };
    for (const auto &c : records)
        EXPECT_EQ(HealthSettingsWords::recordDetail(c.bytes, c.excluded, QLocale(QLocale::English)),
                  start + c.tail)
            << c.bytes.value_or(0) << c.excluded;

    const QString lock = "Your administrator set these alerts.";
    // The cases follow an order of precedence: the administrator's lock first, then alerts that
    // are off, which show the plain detail even if notifications are refused, and the refusal
    // last, as it matters only while alerts are on.
    const struct {
        std::optional<QString> lock;
        bool isOn;
        bool refused;
        QString note;
    } notes[] = {
        { lock, true, true, lock },
        { std::nullopt, false, true, HealthSettingsWords::alertsDetail },
        { std::nullopt, true, true, HealthSettingsWords::notificationsOff },
        { std::nullopt, true, false, HealthSettingsWords::alertsDetail },
    };
    for (const auto &c : notes)
        EXPECT_EQ(HealthSettingsWords::alertsNote(c.lock, c.isOn, c.refused), c.note) << c.isOn << c.refused;

    // The field picks the unit, and a count of one core takes the singular.
    const struct {
        const char *field;
        qint64 value;
        const char *text;
    } choices[] = { { "cores", 1, "1 core" },
                    { "cores", 6, "6 cores" },
                    { "minutes", 15, "15 minutes" },
                    { "memoryGB", 64, "64 GB" } };
    for (const auto &c : choices)
        EXPECT_EQ(HealthSettingsWords::choice(c.field, c.value), c.text);
}

TEST(HealthPageTest, SettingsSectionHandsChangesToItsOwner)
{
    SettingsHealth::Values values;
    values.alerts = RunawaySettings { false, 2, 10, 8 };
    values.recordBytes = 5'000'000;
    QList<RunawaySettings> alerts;
    QList<bool> records;
    // The actions have to exist before the section they write back to, so they capture this
    // pointer by reference. It is set right after construction and before the first choice is
    // made.
    SettingsHealth *section = nullptr;
    SettingsHealth::Actions actions;
    // The owner stores each choice and hands the new values back.
    actions.onReadouts = [&](QStringList readings, QString style) {
        SettingsHealth::Values next = section->values();
        next.readings = readings;
        next.style = style;
        section->setValues(next);
    };
    // Unlike the readouts, alert changes are just noted and not handed back. The section therefore
    // keeps its old values until the test calls setValues().
    actions.onAlerts = [&](RunawaySettings settings) { alerts.append(settings); };
    actions.onKeepsRecord = [&](bool on) { records.append(on); };
    actions.onEraseRecord = []() -> QCoro::Task<quint64> { co_return quint64 { 5'000'000 }; };
    SettingsHealth health(values, actions);
    section = &health;

    health.chooseStyle("graph");
    EXPECT_EQ(health.style(), "value") << "no style while no reading is shown";
    // Turned on in the reverse of the order expected below: the list keeps its own fixed order,
    // not that of the clicks.
    health.turnReading("network", true);
    health.turnReading("processor", true);
    EXPECT_EQ(health.readings(), QStringList({ "processor", "network" }));
    health.chooseStyle("both");
    EXPECT_EQ(health.style(), "both");
    health.turnReading("processor", false);
    EXPECT_EQ(health.readings(), QStringList({ "network" }));

    health.chooseLimit("cores", 4);
    EXPECT_TRUE(alerts.isEmpty()) << "the limits take nothing while alerts are off";
    health.switchAlerts(true);
    ASSERT_EQ(alerts.size(), 1);
    // The switch sends the whole settings with just the flag changed; the limits stay at 2, 10 and
    // 8.
    EXPECT_EQ(alerts.last(), (RunawaySettings { true, 2, 10, 8 }));

    // Stands in for the owner's reply to the switch. Without it the section would still take the
    // alerts as off and ignore the limits.
    values.alerts.isOn = true;
    health.setValues(values);
    health.chooseLimit("cores", 4);
    health.chooseLimit("minutes", 7); // not a choice
    health.chooseLimit("memoryGB", 32);
    // Three and not four: the 7 minutes are dropped without calling the owner. The third entry has
    // 2 cores again because the 4 was never handed back.
    ASSERT_EQ(alerts.size(), 3);
    EXPECT_EQ(alerts.at(1), (RunawaySettings { true, 4, 10, 8 }));
    EXPECT_EQ(alerts.at(2), (RunawaySettings { true, 2, 10, 32 })) << "only the chosen field changes";

    // The stored setting is still on here; the lock alone makes the switch show off and stops both
    // the switch and the limits from reaching the owner.
    values.alertsLock = QStringLiteral("Locked.");
    health.setValues(values);
    EXPECT_FALSE(health.alertsOn()) << "a locked switch shows off";
    health.switchAlerts(false);
    health.chooseLimit("cores", 8);
    EXPECT_EQ(alerts.size(), 3) << "a locked setting takes no change";

    // Positions count from zero within the field's list of choices, and a value that is not in the
    // list gives −1.
    EXPECT_EQ(health.choiceIndex("cores", 4), 3);
    EXPECT_EQ(health.choiceIndex("memoryGB", 64), 5);
    EXPECT_EQ(health.choiceIndex("minutes", 7), -1);

    health.switchRecord(false);
    EXPECT_EQ(records, QList<bool>({ false }));

    // The record still has 5'000'000 bytes at this point, so there is something to erase.
    EXPECT_TRUE(health.canErase());
    health.erase();
    // The erase is a coroutine, so its sentence may come after the call returns and is awaited
    // with the event loop running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return health.recordNote().startsWith("Erased: "); }, 2000));
    // The owner reports the emptied record. The new values must not wipe the sentence about the
    // erase, but with zero bytes erasing is no longer offered.
    values.recordBytes = 0;
    health.setValues(values);
    EXPECT_TRUE(health.recordNote().startsWith("Erased: ")) << "the erase sentence stays";
    EXPECT_FALSE(health.canErase());
}

} // namespace
} // namespace orvane::machineui

// The Agents tab's figures and acts: share, average and energy words, the cards of a reading with their
// session rows, the load badge, the history chart, and ending or showing a session through the checkup
// model, which asks for confirmation unless the reader refuses.
#include "CheckupTestFakes.h"
#include "OrvaneDesign/Page/FileCommands.h"
#include "OrvaneMachineUI/ActivityPanel/AgentCards.h"
#include "OrvaneMachineUI/Checkup/CheckupModel.h"
#include "OrvaneMachineUI/Checkup/CheckupPageState.h"
#include "OrvaneSpec/HealthServices/ActivityProviding.h"
#include "OrvaneSpec/HealthServices/CheckupProviding.h"
#include "Platform/DesktopApps.h"

#include <QAbstractItemModelTester>
#include <QPointF>
#include <QSignalSpy>
#include <qcoro/qcorotask.h>

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace orvane::machineui {
namespace {

// Expected strings such as "7.5%" and "12.3" depend on the decimal sign, so the locale is fixed
// here and not taken from the machine.
const QLocale agentsEnglish(QLocale::English, QLocale::UnitedStates);
// A fixed clock: start times and reading dates are offsets from this moment, so "running 1 min"
// comes out the same on every run.
const QDateTime agentsNow(QDate(2026, 3, 2), QTime(14, 0, 0));

// Each row weighs 512 MiB, and the memory figures count on it: the three rows of agentsClaude()
// make "1.5 GB". The start time stays unset, and so does the processor time unless it is passed
// in; a session lacking them shows "—" for its average and running time.
ProcessRow agentsRow(qint32 pid, double cpu, std::optional<double> cpuSeconds = std::nullopt)
{
    ProcessRow row;
    row.pid = pid;
    row.name = QStringLiteral("node");
    row.cpuPercent = cpu;
    row.cpuSeconds = cpuSeconds;
    row.memory = quint64(512) << 20;
    return row;
}

// The root goes first among the processes and is also kept as a separate copy. Changing
// session.root later leaves processes[0] as it was, and the reverse, so a test has to change the
// copy that the figure under test reads.
AgentSession agentsSession(ProcessRow root, QList<ProcessRow> others = {})
{
    others.prepend(root);
    return AgentSession { root, others };
}

// Answers the sample it is given; refuses to end the session whose root is `refused`.
class AgentsActivity : public ActivityProviding {
public:
    std::optional<ActivitySample> next;
    // No row in these tests has pid -1, so nothing is refused until a test sets this.
    qint32 refused = -1;

    QCoro::Task<std::optional<ActivitySample>> sample(ActivityNeeds) override
    {
        // Returning a const view makes the answer a copy, so next keeps its sample for another
        // reading.
        co_return std::as_const(next);
    }
    QCoro::Task<ProcessDetails> details(ProcessRow) override { co_return ProcessDetails(); }
    std::optional<QString> refusalToQuit(const ProcessRow &) const override { return std::nullopt; }
    QCoro::Task<QuitOutcome> quit(ProcessRow, bool) override { co_return QuitOutcome(); }
    std::optional<QString> refusalToQuitSession(const AgentSession &session) const override
    {
        if (session.root.pid == refused)
            return QStringLiteral("It runs as another user.");
        return std::nullopt;
    }
    QCoro::Task<QuitOutcome> quitSession(AgentSession, bool) override { co_return QuitOutcome(); }
};

// The order of the members matters: model is built from checkups and activity, and state from
// model, so each has to stay declared after what it uses. The constructor's callback captures
// this, so a fixture must remain where it was built.
struct AgentsFixture {
    testing::EmptyCheckups checkups;
    AgentsActivity activity;
    CheckupModel model { checkups, activity, [] { return std::optional<VitalsSnapshot>(); },
                         CheckupModel::Machine { nullptr, [] { return 4; }, nullptr, agentsEnglish } };
    AgentsViewState state { model, agentsEnglish, [] { return agentsNow; } };
    QList<design::Confirmation> announced;

    AgentsFixture()
    {
        // Only the announcing action is supplied and the other two stay empty. Whatever the model
        // announces is collected in announced, where a test can count it.
        model.setActions({ {}, [this](const design::Confirmation &c) { announced.append(c); }, {} });
    }

    // The second argument dates the reading that many seconds after agentsNow, while the clock
    // given to state stands still, so session ages do not grow between readings. waitFor returns
    // once the reading has finished, which lets a test check the state on its next line.
    void read(std::optional<AgentsReading> agents, int second = 0)
    {
        ActivitySample sample;
        sample.totals.date = agentsNow.addSecs(second);
        sample.agents = std::move(agents);
        activity.next = sample;
        QCoro::waitFor(model.readActivity());
    }
};

// On four cores the first session uses 150 + 50 = 200 of 400, half the processor. Its root started
// a minute ago; the second session is idle, with neither a start nor processor time, and so covers
// the dashes.
RunningAgent agentsClaude()
{
    ProcessRow root = agentsRow(100, 150, 30);
    root.started = agentsNow.addSecs(-60);
    return RunningAgent { QStringLiteral("claude"),
                          QStringLiteral("Claude Code"),
                          QStringLiteral("A coding agent."),
                          std::nullopt,
                          { agentsSession(root, { agentsRow(101, 50) }), agentsSession(agentsRow(200, 0)) } };
}

TEST(AgentsViewTest, ShareAverageAndEnergyWords)
{
    // One decimal is kept below 10% and dropped from there on: 0.075 gives "7.5%", 0.125 gives
    // 12.5 and rounds up to "13%". Shares above 1 are capped, and a share that is not a number
    // also reads "100%".
    const struct {
        double share;
        const char *english;
        const char *german;
    } shares[] = {
        { 0.075, "7.5%", "7,5%" }, { 0.1, "10%", "10%" },   { 0.125, "13%", "13%" },
        { 0.0, "0.0%", "0,0%" },   { 1.5, "100%", "100%" }, { std::nan(""), "100%", "100%" },
    };
    const QLocale german(QLocale::German, QLocale::Germany);
    for (const auto &c : shares) {
        EXPECT_EQ(agentShareText(c.share, agentsEnglish), c.english) << c.share;
        EXPECT_EQ(agentShareText(c.share, german), c.german) << c.share;
    }

    // 30 processor seconds over a minute is half a core, an eighth of four cores.
    AgentSession session = agentsSession(agentsRow(1, 0, 30));
    // Processor time alone gives no average: without a start there is no span to divide it by.
    EXPECT_EQ(sessionAverageText(session, 4, agentsNow, agentsEnglish), "—");
    session.root.started = agentsNow.addSecs(-60);
    EXPECT_EQ(sessionAverageText(session, 4, agentsNow, agentsEnglish), "13%");
    // A session started this very moment counts as a second old.
    session.root.started = agentsNow;
    // 30 seconds of work in one second on four cores would be 750%, so the cap applies here too.
    EXPECT_EQ(sessionAverageText(session, 4, agentsNow, agentsEnglish), "100%");

    EXPECT_EQ(sessionEnergyText(session, agentsEnglish), "—");
    session.processes.append(agentsRow(2, 0));
    // One process with a figure is enough; the root, which has none, does not turn the session's
    // energy back into a dash.
    session.processes.last().energyImpact = 12.34;
    EXPECT_EQ(sessionEnergyText(session, agentsEnglish), "12.3");
    // Watts take precedence as soon as a process has them. The 12.34 of the other process is
    // neither shown nor added to the 2.5.
    session.processes.first().watts = 2.5;
    EXPECT_EQ(sessionEnergyText(session, agentsEnglish), "2.5 W");
}

TEST(AgentsViewTest, CardsOfAReading)
{
    RunningAgent claude = agentsClaude();
    // Over all four cores together.
    claude.sessions[0].processes[1].cpuPercent = 500;
    RunningAgent empty { QStringLiteral("codex"), QStringLiteral("Codex"), QString(), std::nullopt, {} };
    // The callback supplies the refusal for each session; only the one rooted at pid 200 gets a
    // text, which must reach that session's facts unchanged.
    const QList<AgentCardFacts> cards
        = agentCards({ claude, empty }, 4, agentsNow, agentsEnglish, [](const AgentSession &session) {
              return session.root.pid == 200 ? std::optional(QStringLiteral("No.")) : std::nullopt;
          });
    ASSERT_EQ(cards.size(), 2);
    // The first session now adds up to 150 + 500 = 650 where four cores give 400, so the card and
    // that session's own figure are both capped.
    EXPECT_EQ(cards[0].share, "100% of the processor");
    // Three processes of 512 MiB. The root is stored twice in a session but counted once, or this
    // would be 2.5 GB.
    EXPECT_EQ(cards[0].memory, "1.5 GB of memory");
    ASSERT_EQ(cards[0].sessions.size(), 2);
    const AgentSessionFacts &first = cards[0].sessions[0];
    EXPECT_EQ(first.title, "Session · PID 100");
    EXPECT_EQ(first.subtitle, "2 processes · running 1 min");
    EXPECT_EQ(first.now, "100%");
    EXPECT_EQ(first.memory, "1 GB");
    EXPECT_EQ(first.energy, "—");
    EXPECT_EQ(first.refusal, std::nullopt);
    const AgentSessionFacts &second = cards[0].sessions[1];
    EXPECT_EQ(second.subtitle, "1 process · running —");
    EXPECT_EQ(second.now, "0.0%");
    EXPECT_EQ(second.average, "—");
    EXPECT_EQ(second.refusal, QStringLiteral("No."));
    // An agent without sessions still gets its card, with no rows and a zero share.
    EXPECT_TRUE(cards[1].sessions.isEmpty());
    EXPECT_EQ(cards[1].share, "0.0% of the processor");
}

TEST(AgentsViewTest, HeadlineBadgeAndChartFollowTheReadings)
{
    AgentsFixture fixture;
    // Not having read yet and having found nothing are different states with different sentences;
    // neither has a load, so the badge text is empty in both.
    EXPECT_EQ(fixture.state.headline(), "Looking for AI agents…");
    EXPECT_TRUE(fixture.state.load().isEmpty());
    EXPECT_TRUE(fixture.state.cards().isEmpty());

    fixture.read(AgentsReading::make({}, 0, 0, 0, std::nullopt));
    EXPECT_EQ(fixture.state.headline(), "No AI agents are running.");
    EXPECT_TRUE(fixture.state.load().isEmpty());
    // The chart is laid out in the width and height passed in, with y growing downwards: the 100%
    // tick lies at 0 and the floor at 100.
    QVariantMap chart = fixture.state.chart(200, 100);
    const QVariantList ticks = chart.value("ticks").toList();
    ASSERT_EQ(ticks.size(), 3);
    EXPECT_EQ(ticks[0].toMap().value("label"), "0%");
    EXPECT_EQ(ticks[2].toMap().value("label"), "100%");
    EXPECT_DOUBLE_EQ(ticks[2].toMap().value("y").toDouble(), 0);
    EXPECT_TRUE(chart.value("area").toList().isEmpty()) << "one reading draws no area";

    // Dated two seconds after the empty reading, so the history holds two points. The 0.5 is the
    // share that the chart draws.
    fixture.read(AgentsReading::make({ agentsClaude() }, 0.5, quint64(1) << 30, 0.1, std::nullopt), 2);
    EXPECT_EQ(fixture.state.load(), "heavy");
    EXPECT_EQ(fixture.state.loadTitle(), "Heavy");
    ASSERT_EQ(fixture.state.cards().size(), 1);
    const QVariantMap card = fixture.state.cards().first().toMap();
    EXPECT_EQ(card.value("name"), "Claude Code");
    EXPECT_EQ(card.value("root").toMap().value("pid"), 100);
    EXPECT_EQ(card.value("sessions").toList().size(), 2);

    // From 0 % to 50 % across the box: the line, then back along the floor.
    chart = fixture.state.chart(200, 100);
    const QVariantList area = chart.value("area").toList();
    ASSERT_GE(area.size(), 4);
    // The older reading sits at the left edge on the floor. The newer one is at the right edge,
    // where 50% of a box 100 high gives y = 50.
    EXPECT_EQ(area[0].toPointF(), QPointF(0, 100));
    EXPECT_EQ(area[1].toPointF(), QPointF(200, 50));
}

TEST(AgentsViewTest, EndingAndShowingASession)
{
    AgentsFixture fixture;
    fixture.activity.refused = 200;
    fixture.read(AgentsReading::make({ agentsClaude() }, 0.1, 0, 0, std::nullopt));

    fixture.state.endSession(QStringLiteral("claude"), 100, true);
    ASSERT_TRUE(fixture.model.quitAsk());
    // The target can hold other kinds of ask; get_if gives null for those, so the pointer is
    // asserted before it is used.
    const auto *asked = std::get_if<CheckupModel::QuitAsk::Session>(&fixture.model.quitAsk()->target);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->session.root.pid, 100);
    EXPECT_EQ(asked->name, "Claude Code");
    EXPECT_TRUE(fixture.model.quitAsk()->force);

    // A refused session is never asked about: the refusal is announced with a lock.
    fixture.model.setQuitAsk(std::nullopt);
    // The earlier ask was cleared just above; left in place, it would make the next check fail
    // whatever this call did.
    fixture.state.endSession(QStringLiteral("claude"), 200, false);
    EXPECT_FALSE(fixture.model.quitAsk());
    ASSERT_EQ(fixture.announced.size(), 1);
    EXPECT_EQ(fixture.announced[0].text, "It runs as another user.");
    EXPECT_EQ(fixture.announced[0].symbol, "lock");
    EXPECT_EQ(fixture.state.cards().first().toMap().value("sessions").toList()[1].toMap().value("refusal"),
              "It runs as another user.");

    // A session that has gone, or an agent that has, asks nothing.
    fixture.state.endSession(QStringLiteral("claude"), 999, false);
    // Pid 100 is running, but under claude: the agent's id and the root's pid must both match.
    fixture.state.endSession(QStringLiteral("codex"), 100, false);
    EXPECT_FALSE(fixture.model.quitAsk());

    fixture.state.showSession(QStringLiteral("claude"), 100);
    ASSERT_TRUE(fixture.model.detail());
    EXPECT_EQ(fixture.model.detail()->pid, 100);
}

// The cards as a list model under Qt's checks: an agent that starts is a row inserted, one that stops a row
// removed, and a reading that moves an agent's figures tells its row only the roles that changed.
TEST(AgentsViewTest, CardsFollowTheReadingsAsAListModel)
{
    AgentsFixture fixture;
    // The "cards" property hands out a model object, whereas the C++ cards() used in the other
    // tests returns a plain list.
    auto *cards = qobject_cast<QAbstractItemModel *>(fixture.state.property("cards").value<QObject *>());
    ASSERT_TRUE(cards);
    // Fatal mode aborts at the first breach of the model's contract. The tester and the spies are
    // attached before the first reading so that they see the first insertion as well.
    QAbstractItemModelTester tester(cards, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(cards, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(cards, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(cards, &QAbstractItemModel::modelReset);
    QSignalSpy changed(cards, &QAbstractItemModel::dataChanged);
    // Roles are looked up by name, so the test does not depend on their numbers. A name the model
    // lacks would give key 0, Qt's display role.
    const auto role = [cards](int row, const QByteArray &name) {
        return cards->data(cards->index(row, 0), cards->roleNames().key(name));
    };
    RunningAgent codex { QStringLiteral("codex"), QStringLiteral("Codex"), QString(), std::nullopt, {} };

    fixture.read(AgentsReading::make({ agentsClaude() }, 0.1, 0, 0, std::nullopt));
    ASSERT_EQ(cards->rowCount(), 1);
    EXPECT_EQ(role(0, "name"), "Claude Code");
    EXPECT_EQ(role(0, "root").toMap().value("pid"), 100);
    fixture.read(AgentsReading::make({ agentsClaude(), codex }, 0.1, 0, 0, std::nullopt), 1);
    ASSERT_EQ(cards->rowCount(), 2);
    EXPECT_EQ(role(1, "id"), "codex");
    EXPECT_FALSE(role(1, "root").isValid()) << "an agent without sessions has no root process";
    // One insertion for each agent: the second reading adds codex without inserting claude again.
    EXPECT_EQ(inserted.size(), 2);

    // Forgets the signals of the earlier readings, so that what follows counts only the effect of
    // the busier process.
    changed.clear();
    RunningAgent busier = agentsClaude();
    busier.sessions[0].processes[1].cpuPercent = 500;
    fixture.read(AgentsReading::make({ busier, codex }, 0.1, 0, 0, std::nullopt), 2);
    ASSERT_GE(changed.size(), 1);
    // The changed roles are gathered over all signals, since one reading may send several. An
    // empty role list, Qt's way of saying that everything changed, would add nothing and so fail
    // the check for "share".
    QSet<QByteArray> moved;
    for (const QList<QVariant> &change : std::as_const(changed)) {
        EXPECT_EQ(change[0].toModelIndex().row(), 0) << "the other card is left alone";
        for (const int each : change[2].value<QList<int>>())
            moved.insert(cards->roleNames().value(each));
    }
    EXPECT_TRUE(moved.contains("share"));
    EXPECT_FALSE(moved.contains("name"));
    EXPECT_EQ(role(0, "share"), "100% of the processor");

    fixture.read(AgentsReading::make({ codex }, 0.1, 0, 0, std::nullopt), 3);
    ASSERT_EQ(cards->rowCount(), 1);
    EXPECT_EQ(role(0, "id"), "codex");
    ASSERT_EQ(removed.size(), 1);
    // Argument 1 of rowsRemoved is the first removed row. Claude leaves row 0, and codex moves up
    // from row 1 without being inserted anew.
    EXPECT_EQ(removed[0][1].toInt(), 0);
    // A reset would also end with the right rows, but it would make a view rebuild all its cards,
    // so none is allowed over the four readings.
    EXPECT_EQ(reset.size(), 0);
}

// An agent whose program belongs to an installed app shows that app's icon; one of no app gives its
// first session's process, whose icon the view draws.
TEST(AgentsViewTest, CardIconIsTheAppOwningTheAgentsProgram)
{
    // An index with a single app, whose program is /opt/cursor/cursor in the folder /opt/cursor.
    struct OneApp final : platform::DesktopAppsSource {
        platform::DesktopAppIndex index() const override
        {
            return platform::DesktopAppIndex(
                { { QStringLiteral("cursor"), QStringLiteral("Cursor"),
                    QStringLiteral("/usr/share/applications/cursor.desktop"),
                    QStringLiteral("/opt/cursor/cursor"), QStringLiteral("/opt/cursor") } });
        }
    } apps;
    AgentsFixture fixture;
    CheckupPageState pageState(fixture.model, apps, agentsEnglish);
    // The state is built without a page state; this one brings in the app index that the icon is
    // looked up in.
    fixture.state.setPageState(&pageState);
    RunningAgent cursor = agentsClaude();
    // The helper is not the app's program but lies under its folder, which is enough to belong to
    // it. It is also the second session's root, so the search has to go past the first session,
    // whose root has no path here.
    cursor.sessions[1].root.path = QStringLiteral("/opt/cursor/resources/helper");
    fixture.read(AgentsReading::make({ cursor }, 0.1, 0, 0, std::nullopt));
    EXPECT_EQ(fixture.state.cards().first().toMap().value("appIcon"), "cursor");

    // Outside /opt/cursor no app owns the program: the icon name becomes empty, and the card
    // offers the first session's root, pid 100, although the path was changed on the second.
    cursor.sessions[1].root.path = QStringLiteral("/usr/bin/node");
    fixture.read(AgentsReading::make({ cursor }, 0.1, 0, 0, std::nullopt), 2);
    const QVariantMap card = fixture.state.cards().first().toMap();
    EXPECT_EQ(card.value("appIcon"), "");
    EXPECT_EQ(card.value("root").toMap().value("pid"), 100);
}

} // namespace
} // namespace orvane::machineui

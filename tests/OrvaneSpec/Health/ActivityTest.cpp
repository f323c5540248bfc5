/*
 * Checks how process rows add up to totals, sessions, agents and a load level, and that these
 * values survive a trip through JSON. The row builder feeds a shared sample with one agent of two
 * processes, and the later tests take their expected sums from its figures. Tables of cases cover
 * the labels, the split of processor use and the load thresholds. A theme throughout is the
 * difference between an absent figure and zero: sums stay empty when no process has the figure.
 * The fixtures header supplies the fixed times and the JSON helpers.
 */
#include "HealthFixtures.h"
#include "OrvaneSpec/Health/ActivityJson.h"

#include <limits>

using namespace healthtest;
using orvane::ActivitySample;
using orvane::ActivityTotals;
using orvane::AgentLoad;
using orvane::AgentSession;
using orvane::AgentsReading;
using orvane::ProcessKind;
using orvane::ProcessRow;
using orvane::QuitOutcome;
using orvane::RunningAgent;

namespace {

// Optional figures such as memory, watts, threads and parent stay unset, so a test sees just those
// it fills in. The row belongs to the user by default, which matters for the user's share of the
// processor.
ProcessRow row(qint32 pid, ProcessKind kind = ProcessKind::background, double cpu = 0)
{
    ProcessRow r;
    r.pid = pid;
    r.name = QStringLiteral("proc%1").arg(pid);
    r.user = QStringLiteral("me");
    r.isOwn = true;
    r.kind = kind;
    r.cpuPercent = cpu;
    return r;
}

// The figures are picked up again by the sums below: processor 50 + 25 = 75, memory 100 + 50 =
// 150, watts 2.5 from the root alone. The root is stored twice in the session, as its root and as
// the first of its processes, and these are separate copies.
ActivitySample sampleWithAgent()
{
    ProcessRow root = row(100, ProcessKind::background, 50);
    root.agent = QStringLiteral("Claude Code");
    root.started = at(-3600);
    root.memory = 100;
    root.realMemory = 300;
    root.watts = 2.5;
    ProcessRow child = row(101, ProcessKind::background, 25);
    child.parent = 100;
    child.realMemory = 50;
    child.networkOutPerSecond = 10;
    RunningAgent agent { QStringLiteral("claude"),
                         QStringLiteral("Claude Code"),
                         QStringLiteral("An AI agent that works in the terminal."),
                         std::nullopt,
                         { AgentSession { root, { root, child } } } };
    ActivitySample sample;
    sample.rows = { root, child, row(1, ProcessKind::system) };
    sample.totals.date = at(0);
    sample.totals.cpu = 0.4;
    sample.totals.memoryTotal = 1000;
    // The total processor share has to be set before this call, because countRows splits it into
    // user and system parts.
    sample.totals.countRows(sample.rows, 2);
    // With 2 cores and 1000 bytes the shares are 75 / 200 = 0.375 and 150 / 1000 = 0.15.
    sample.agents = AgentsReading::of({ agent }, 2, 1000);
    return sample;
}

} // namespace

TEST(ProcessRow, KindLabelAndShownName)
{
    // The last case shows that the agent mark goes before the kind: a system process with an
    // agent's name is labelled as an agent.
    const struct {
        ProcessKind kind;
        bool agent;
        const char *label;
    } cases[] = {
        { ProcessKind::app, false, "App" },
        { ProcessKind::background, false, "Background" },
        { ProcessKind::system, false, "System" },
        { ProcessKind::system, true, "AI agent" },
    };
    for (const auto &c : cases) {
        ProcessRow r = row(7, c.kind);
        if (c.agent)
            r.agent = QStringLiteral("Codex");
        EXPECT_EQ(r.kindLabel(), QLatin1String(c.label));
    }
    ProcessRow r = row(7);
    EXPECT_EQ(r.shownName(), QStringLiteral("proc7"));
    r.app = QStringLiteral("Xcode");
    EXPECT_EQ(r.shownName(), QStringLiteral("Xcode"));
}

TEST(ProcessRow, EqualityAndJson)
{
    ProcessRow a = row(7);
    a.started = at(0);
    ProcessRow b = a;
    b.started = at(1);
    EXPECT_NE(a, b);
    // Because equality compares the figures as doubles, one NaN makes a row unequal even to
    // itself, so such a row could not pass a round-trip check.
    ProcessRow unmeasured = a;
    unmeasured.cpuPercent = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(unmeasured, unmeasured); // a figure that is not a number equals nothing

    QByteArray text;
    EXPECT_EQ(roundTrip(a, &text), a);
    // Figures without a value leave their key out of the text altogether.
    EXPECT_FALSE(text.contains("watts"));
    EXPECT_FALSE(text.contains("parent"));
    const ActivitySample full = sampleWithAgent();
    EXPECT_EQ(roundTrip(full.rows.first()), full.rows.first());
    // The row lacks its pid and is refused; the next one has a pid but a kind that is not known.
    // Neither is filled in with a default.
    EXPECT_FALSE(reads<ProcessRow>(R"({"name":"x","user":"me","isOwn":true,"kind":"app","cpuPercent":1,)"
                                   R"("preventsSleep":false})"));
    EXPECT_FALSE(reads<ProcessRow>(R"({"pid":1,"name":"x","user":"me","isOwn":true,"kind":"daemon",)"
                                   R"("cpuPercent":1,"preventsSleep":false})"));
    EXPECT_FALSE(reads<orvane::ProcessDetails>(R"({"isSigned":true})"));
    // The j delimiter is needed because the text contains a closing parenthesis followed by a
    // quote, which would end a plain raw string early.
    EXPECT_TRUE(reads<orvane::ProcessDetails>(
        R"j({"isSigned":true,"isApple":false,"ports":["TCP *:22 (listening)"]})j"));
}

TEST(ActivitySample, TotalsFromRows)
{
    const struct {
        const char *name;
        double cpu;
        QList<ProcessRow> rows;
        double user, system;
        std::optional<double> watts;
        std::optional<int> threads;
    } cases[] = {
        { "no figures",
          0.5,
          { row(1, ProcessKind::app, 40), row(2, ProcessKind::system, 300) },
          0.1,
          0.4,
          std::nullopt,
          std::nullopt },
        { "the user's share reaches the whole",
          0.2,
          { row(1, ProcessKind::app, 300) },
          0.2,
          0,
          std::nullopt,
          std::nullopt },
        { "no earlier tick reading", 0, { row(1, ProcessKind::app, 30) }, 0, 0, std::nullopt, std::nullopt },
        { "figures on some rows", 0.5,
          [] {
              ProcessRow a = row(1, ProcessKind::app, 20);
              a.watts = 1.5;
              a.threads = 12;
              ProcessRow other = row(2, ProcessKind::app, 80);
              other.isOwn = false; // another user's process is not the user's share
              other.threads = 3;
              return QList<ProcessRow> { a, other };
          }(),
          0.05, 0.45, 1.5, 15 },
    };
    for (const auto &c : cases) {
        ActivityTotals totals;
        totals.cpu = c.cpu;
        totals.countRows(c.rows, 4);
        EXPECT_DOUBLE_EQ(totals.cpuUser, c.user) << c.name;
        EXPECT_DOUBLE_EQ(totals.cpuSystem, c.system) << c.name;
        EXPECT_EQ(totals.watts, c.watts) << c.name;
        EXPECT_EQ(totals.threads, c.threads) << c.name;
        EXPECT_EQ(totals.processes, c.rows.size()) << c.name;
    }
}

TEST(ActivitySample, EqualityAndJsonWithAgents)
{
    const ActivitySample sample = sampleWithAgent();
    ActivitySample without = sample;
    without.agents.reset();
    EXPECT_NE(sample, without);
    // Different values may share a hash in general; for this pair the check shows that the agents
    // take part in it.
    EXPECT_NE(qHash(sample), qHash(without));
    EXPECT_EQ(roundTrip(sample), sample);
    EXPECT_EQ(roundTrip(without), without);
    QByteArray totals = *orvane::json::encode(sample.totals);
    // replace changes the bytes in place, which is why totals is not const. Misspelling one
    // required key must refuse the whole record.
    EXPECT_FALSE(reads<ActivityTotals>(totals.replace("\"cpuUser\"", "\"cpuUsr\"")));
}

TEST(QuitOutcome, CasesAndSentences)
{
    const QuitOutcome quit { QuitOutcome::Quit {} };
    const QuitOutcome still { QuitOutcome::StillRunning {} };
    const QuitOutcome refused { QuitOutcome::Refused { QStringLiteral("It belongs to another user.") } };
    EXPECT_NE(quit, still);
    // Neither outcome carries data, so the hash has to take in which of the cases it is.
    EXPECT_NE(qHash(quit), qHash(still));
    EXPECT_EQ(refused,
              (QuitOutcome { QuitOutcome::Refused { QStringLiteral("It belongs to another user.") } }));
    EXPECT_NE(refused, (QuitOutcome { QuitOutcome::Refused { QStringLiteral("The system refused.") } }));
}

TEST(RunningAgents, SumsOfSessionsAndAgents)
{
    // agent and session below are references into this sample, so it has to stay alive and
    // unchanged for the whole test.
    const ActivitySample sample = sampleWithAgent();
    const RunningAgent &agent = sample.agents->agents.first();
    const AgentSession &session = agent.sessions.first();
    EXPECT_EQ(session.id(), 100);
    EXPECT_EQ(session.memoryBytes(), 150u); // footprint 100 where known, resident 50 for the other
    EXPECT_EQ(session.watts(), 2.5);
    EXPECT_FALSE(session.energyImpact());
    EXPECT_FALSE(session.networkPerSecond()); // outgoing rates but no incoming one
    EXPECT_DOUBLE_EQ(session.cpuPercent(), 75);
    EXPECT_EQ(agent.processCount(), 2);
    EXPECT_EQ(agent.started(), at(-3600));

    // A copy, so clearing the watts here leaves the session used further down at 2.5.
    AgentSession quiet = session;
    for (ProcessRow &r : quiet.processes)
        r.watts.reset();
    quiet.processes[1].networkInPerSecond = 5;
    EXPECT_FALSE(quiet.watts()); // absent, not 0
    // The child now has 5 in and 10 out. One incoming and one outgoing figure somewhere in the
    // session are enough for a sum.
    EXPECT_EQ(quiet.networkPerSecond(), 15);
    AgentSession later = session;
    later.root.started = at(-60);
    AgentSession unstarted = session;
    unstarted.root.started.reset();
    RunningAgent two = agent;
    two.sessions = { later, unstarted, session };
    // The earliest known start wins wherever it stands in the list, and a session without one is
    // passed over.
    EXPECT_EQ(two.started(), at(-3600));
    EXPECT_EQ(two.watts(), 7.5);
    two.sessions = { unstarted };
    // The start is read from the session's root alone: the copy of the root among the processes
    // still has its time, yet the result is empty.
    EXPECT_FALSE(two.started());

    EXPECT_EQ(sample.agents->sessionCount(), 1);
    EXPECT_DOUBLE_EQ(sample.agents->processorShare, 75.0 / 200);
    EXPECT_DOUBLE_EQ(sample.agents->memoryShare, 0.15);
    // The processor share of 0.375 reaches the 0.33 limit on its own, though memory is at 0.15.
    EXPECT_EQ(sample.agents->load, AgentLoad::heavy);
}

TEST(RunningAgents, LoadOfAReading)
{
    RunningAgent someone {
        QStringLiteral("codex"), QStringLiteral("Codex"), QStringLiteral("An agent."), {}, {}
    };
    const struct {
        int agents;
        double processor, memory;
        AgentLoad load;
    } cases[] = {
        { 1, 0.33, 0, AgentLoad::heavy },       { 1, 0, 0.33, AgentLoad::heavy },
        { 1, 0.329, 0.1, AgentLoad::moderate }, { 1, 0.1, 0, AgentLoad::moderate },
        { 1, 0.099, 0.099, AgentLoad::light },  { 1, 0, 0, AgentLoad::light },
        { 0, 0.9, 0.9, AgentLoad::none },
    };
    for (const auto &c : cases) {
        const QList<RunningAgent> agents
            = c.agents ? QList<RunningAgent> { someone } : QList<RunningAgent> {};
        EXPECT_EQ(AgentsReading::make(agents, c.processor, 0, c.memory, std::nullopt).load, c.load)
            << c.processor << " " << c.memory;
    }
    // Read from JSON, the stored load stays even when the shares would give another.
    AgentsReading stored = AgentsReading::make({ someone }, 0.9, 0, 0, std::nullopt);
    // make has just worked out heavy from 0.9, so light can only come back if reading does not
    // work the load out again.
    stored.load = AgentLoad::light;
    EXPECT_EQ(roundTrip(stored).load, AgentLoad::light);
    EXPECT_EQ(AgentsReading::of({}, 0, 0).load, AgentLoad::none);
}

// The agent matcher's rules and their order, and the session builder over made-up process tables.
#include "OrvaneVitals/Activity/AgentFinder.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::vitals;

namespace {

// Flattens the matcher's answer to its id, so that a table row can be compared in one line. No
// match becomes nullopt, and so does a path or an argument list that the case treats as
// unreadable.
std::optional<QString> idOf(const QString &name, const std::optional<QString> &path,
                            const std::optional<QStringList> &arguments)
{
    const auto agent = AgentFinder::known(name, path, arguments);
    return agent ? std::optional(agent->id) : std::nullopt;
}

// The start time is derived from the pid, so two rows built with the same pid also share a start
// and count as the same process: pid 42 starts at second 1'700'000'042 in every call. Tests that
// count cache entries or argument reads depend on this.
ProcessRow row(qint32 pid, std::optional<qint32> parent, const QString &name,
               std::optional<QString> path = {}, double cpu = 0, quint64 memory = 0)
{
    ProcessRow r;
    r.pid = pid;
    r.parent = parent;
    r.name = name;
    r.path = std::move(path);
    r.cpuPercent = cpu;
    r.realMemory = memory;
    r.started = QDateTime::fromSecsSinceEpoch(1'700'000'000 + pid, Qt::UTC);
    return r;
}

} // namespace

// Each case gives a name, a path and arguments with the id they must lead to. Several cases hold
// two candidates at once, such as a claude executable inside Cursor's bundle, so changing the
// order of the rules shows up here.
TEST(AgentFinder, MatchingRulesInTableOrder)
{
    // Typed as nullopt_t so that the one word can fill the path, the arguments and the id, which
    // are different optional types.
    const std::nullopt_t none = std::nullopt;
    const struct {
        const char *what;
        QString name;
        std::optional<QString> path;
        std::optional<QStringList> arguments;
        std::optional<QString> id;
    } cases[] = {
        { "script of claude-code run by node", "node", "/usr/bin/node",
          QStringList { "node", "/home/u/.npm/lib/node_modules/@anthropic-ai/claude-code/cli.js" },
          "claude-code" },
        { "python3.12 -m aider: rule 4.2 passes over -m", "python3.12", "/usr/bin/python3.12",
          QStringList { "python3.12", "-m", "aider" }, "aider" },
        { "node --inspect codex: the first plain argument", "node", "/usr/bin/node",
          QStringList { "node", "--inspect", "/opt/tools/bin/codex" }, "codex" },
        { "node run.js codex: only the first plain argument counts", "node", "/usr/bin/node",
          QStringList { "node", "/opt/tools/run.js", "codex" }, none },
        { "all arguments are options", "node", "/usr/bin/node", QStringList { "node", "--a", "--b" }, none },
        { "not an interpreter: arguments never count", "vim", "/usr/bin/vim",
          QStringList { "vim", "@anthropic-ai/claude-code" }, none },
        { "sharingd begins with sh", "sharingd", "/usr/libexec/sharingd",
          QStringList { "sharingd", "/x/aider" }, "aider" },
        { "claude executable inside Cursor's bundle is Claude Code", "claude",
          "/Applications/Cursor.app/Contents/Resources/claude", none, "claude-code" },
        { "Cursor's nested helper app", "Cursor Helper",
          "/Applications/Cursor.app/Contents/Frameworks/Cursor Helper.app/Contents/MacOS/Cursor Helper", none,
          "cursor" },
        { "Claude app: Claude is not claude", "Claude", "/Applications/Claude.app/Contents/MacOS/Claude",
          none, "claude" },
        { "no path: by name", "ollama", none, none, "ollama" },
        { "path piece", "node", "/home/u/.claude/local/node", none, "claude-code" },
        { "unknown", "bash", "/usr/bin/bash", QStringList { "bash" }, none },
        { "arguments unreadable", "node", "/usr/bin/node", none, none },
    };
    // EXPECT rather than ASSERT: one failing case does not hide those after it, and its
    // description says which one it was.
    for (const auto &c : cases)
        EXPECT_EQ(idOf(c.name, c.path, c.arguments), c.id) << c.what;
    // Pins the size of the agent table, so adding or removing an agent has to be matched by a
    // change here.
    EXPECT_EQ(AgentFinder::knownAgents().size(), 19);
}

TEST(AgentFinder, PathStringStopsAtTheFirstNul)
{
    // The length is passed explicitly because a plain C string would end at the NUL: 10 bytes of
    // path, the NUL and 4 bytes of junk make 15.
    EXPECT_EQ(AgentFinder::pathString(QByteArrayView("/usr/bin/x\0junk", 15)), QStringLiteral("/usr/bin/x"));
    EXPECT_EQ(AgentFinder::pathString(QByteArrayView("abc", 3)), QStringLiteral("abc"));
    // The byte 0xff can't occur in UTF-8, so it comes out as the replacement character U+FFFD
    // instead of cutting the path short or failing.
    EXPECT_EQ(AgentFinder::pathString(QByteArrayView("a\xff", 2)), QString(QChar(u'a')) + QChar(0xFFFD));
}

TEST(AgentFinder, SessionsRootsAndShares)
{
    // The cache outlives a single call, so an answer kept from another test could stop the reader
    // from being asked and change the recorded pids.
    AgentFinder::emptyCache();
    // 100 claude (root) ─ 101 node (claude-code by arguments: same agent, no root)
    //                   └ 102 codex (another agent under it: its own session, not in claude's)
    //                        └ 103 rg (plain tool inside codex's session)
    // 200 claude: a second root of the same agent
    const QList<ProcessRow> rows = {
        row(1, 0, "systemd", "/usr/lib/systemd/systemd"),
        row(100, 1, "claude", "/home/u/.local/bin/claude", 50, 1000),
        row(101, 100, "node", "/usr/bin/node", 10, 100),
        row(102, 100, "codex", "/usr/local/bin/codex", 30, 300),
        row(103, 102, "rg", "/usr/bin/rg", 5, 50),
        row(200, 1, "claude", "/home/u/.local/bin/claude", 80, 2000),
        row(300, 1, "bash", "/usr/bin/bash", 99, 9),
    };
    // Records the pids whose arguments are requested, in order, so that needless reads show as
    // well as missing ones.
    QList<qint32> asked;
    const auto reading
        = AgentFinder::agents(rows, 2, 10000, [&asked](qint32 pid) -> std::optional<QStringList> {
              asked.append(pid);
              if (pid == 101)
                  return QStringList { "node", "/lib/node_modules/@anthropic-ai/claude-code/cli.js" };
              return QStringList { "bash" };
          });
    // Only interpreter processes have their arguments read.
    EXPECT_EQ(asked, (QList<qint32> { 101, 300 }));
    // ASSERT, because the lines below index into the list. Neither systemd nor bash yields an
    // agent, although bash is the busiest row.
    ASSERT_EQ(reading.agents.size(), 2);
    const RunningAgent &claude = reading.agents[0];
    EXPECT_EQ(claude.id, QStringLiteral("claude-code"));
    ASSERT_EQ(claude.sessions.size(), 2);
    // Busiest session first: 200 (80) before 100 (50 + 10).
    EXPECT_EQ(claude.sessions[0].root.pid, 200);
    QList<qint32> first;
    for (const ProcessRow &p : claude.sessions[1].processes)
        first.append(p.pid);
    // 101 stays in the session of 100 because it resolves to the same agent. 102 is a child of 100
    // too, but it is another agent and takes its own subtree with it, so no process is counted
    // twice.
    EXPECT_EQ(first, (QList<qint32> { 100, 101 }));
    const RunningAgent &codex = reading.agents[1];
    ASSERT_EQ(codex.sessions.size(), 1);
    QList<qint32> codexPids;
    for (const ProcessRow &p : codex.sessions[0].processes)
        codexPids.append(p.pid);
    EXPECT_EQ(codexPids, (QList<qint32> { 102, 103 }));
    // The executable lies in no .app bundle, so there is no app path to give.
    EXPECT_EQ(claude.appPath, std::nullopt);
    // (50 + 10 + 80 + 30 + 5) / (2 × 100), memory (1000 + 100 + 2000 + 300 + 50) / 10000.
    EXPECT_DOUBLE_EQ(reading.processorShare, 175.0 / 200.0);
    EXPECT_EQ(reading.memory, 3450u);
    EXPECT_DOUBLE_EQ(reading.memoryShare, 0.345);
    EXPECT_EQ(reading.watts, std::nullopt);
    EXPECT_EQ(reading.load, AgentLoad::heavy);
}

TEST(AgentFinder, SharesEdgesAndAppPath)
{
    AgentFinder::emptyCache();
    const QList<ProcessRow> rows = {
        row(10, 1, "Cursor", "/Applications/Cursor.app/Contents/MacOS/Cursor", 250, 0),
    };
    // One processor and a memory total of 0 reach both edges. The row is no interpreter, so an
    // empty argument reader is enough.
    const auto one = AgentFinder::agents(rows, 1, 0, {});
    ASSERT_EQ(one.agents.size(), 1);
    // The path is cut after the bundle folder, dropping Contents/MacOS/Cursor.
    EXPECT_EQ(one.agents[0].appPath, QStringLiteral("/Applications/Cursor.app"));
    EXPECT_DOUBLE_EQ(one.processorShare, 1.0); // 250 / 100, capped
    EXPECT_DOUBLE_EQ(one.memoryShare, 0.0); // no memory total
    // With no processes the shares must be plain zeros and the load its own value, none.
    const auto empty = AgentFinder::agents({}, 8, 1000, {});
    EXPECT_TRUE(empty.agents.isEmpty());
    EXPECT_EQ(empty.load, AgentLoad::none);
    EXPECT_EQ(empty.processorShare, 0.0);
}

TEST(AgentFinder, CacheKeepsFirstAnswersAndEmptiesPastItsLimit)
{
    AgentFinder::emptyCache();
    // An interpreter is keyed by pid and start: a later changed argument vector is not read again.
    int reads = 0;
    // The first read names codex and later ones a plain script, so a second read would lose the
    // agent as well as raise the count.
    const auto reader = [&reads](qint32) -> std::optional<QStringList> {
        ++reads;
        return QStringList { "node", reads == 1 ? "@openai/codex" : "plain.js" };
    };
    const QList<ProcessRow> node = { row(42, 1, "node", "/usr/bin/node") };
    EXPECT_EQ(AgentFinder::agents(node, 1, 1, reader).agents.size(), 1);
    EXPECT_EQ(AgentFinder::agents(node, 1, 1, reader).agents.size(), 1);
    EXPECT_EQ(reads, 1);

    AgentFinder::emptyCache();
    QList<ProcessRow> many;
    // The loop includes cacheLimit itself, giving one more distinct path than the limit, each
    // taking an entry of its own.
    for (int i = 0; i <= AgentFinder::cacheLimit; ++i)
        many.append(row(1000 + i, 1, "tool", QStringLiteral("/opt/t/%1").arg(i)));
    AgentFinder::agents(many, 1, 1, {});
    // A single pass may overshoot the limit: nothing is dropped while the entry that crosses it is
    // added.
    EXPECT_EQ(AgentFinder::cachedCount(), AgentFinder::cacheLimit + 1);
    AgentFinder::agents({ row(5, 1, "new", "/opt/new") }, 1, 1, {});
    // The next new entry finds the cache past its limit, so everything old goes and just /opt/new
    // remains.
    EXPECT_EQ(AgentFinder::cachedCount(), 1);
}

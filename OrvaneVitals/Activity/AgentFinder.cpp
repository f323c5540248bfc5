/*
 * Decides which known agent a process is and groups one sample's rows into sessions. agents()
 * classifies the rows through known(), keeps the answers in a process-wide cache behind a mutex,
 * then takes as roots the matched processes that have no ancestor of the same agent. From each
 * root it walks down the child processes and stops at other roots, so a process counts in at most
 * one session. Sums and shares come last, from the finished sessions. agentName() answers for a
 * single process and does not touch the cache.
 */
#include "OrvaneVitals/Activity/AgentFinder.h"

#include "OrvaneCore/Mutex.h"

#include <QHash>
#include <QMap>

#include <algorithm>

namespace orvane::vitals {

namespace {

QString afterLastSlash(const QString &path)
{
    // Without a slash lastIndexOf() gives -1 and mid(0) returns the whole text, so "/usr/bin/node"
    // and "node" both give "node".
    return path.mid(path.lastIndexOf(u'/') + 1);
}

bool containsAny(const QString &text, const QStringList &pieces)
{
    // An empty list matches nothing, which is how a table entry leaves a test out. The comparison
    // is case-sensitive.
    return std::any_of(pieces.cbegin(), pieces.cend(),
                       [&text](const QString &p) { return text.contains(p); });
}

// Each process key's answer: the index of its known agent, or -1 for no agent.
Mutex<QHash<QString, int>> &cache()
{
    // Built on first use and kept until the program ends, so entries outlive the processes they
    // were made for; the keys that agents() builds have to allow for that.
    static Mutex<QHash<QString, int>> known;
    return known;
}

int indexOf(const std::optional<AgentFinder::Known> &agent)
{
    if (!agent)
        return -1;
    // The value is a copy of a table entry that known() returned, so the search by equality finds
    // it.
    return static_cast<int>(AgentFinder::knownAgents().indexOf(*agent));
}

} // namespace

const QList<AgentFinder::Known> &AgentFinder::knownAgents()
{
    // The order counts: known() returns the first entry that matches, and the cache and agents()
    // store positions in this list. The list must therefore stay unchanged while the program runs.
    static const QList<Known> agents = {
        { "claude-code",
          "Claude Code",
          "Anthropic's coding agent, in the terminal or an editor. It reads and edits code and runs "
          "commands.",
          {},
          { "claude" },
          { "claude-code", "/.claude/local/" },
          { "@anthropic-ai/claude-code", "claude-code/cli" } },
        { "claude", "Claude", "Anthropic's Claude app.", { "/Claude.app/" }, {}, {}, {} },
        { "codex",
          "Codex",
          "OpenAI's coding agent. It reads and edits code and runs commands.",
          {},
          { "codex" },
          { "/.codex/", "codex-cli" },
          { "@openai/codex" } },
        { "chatgpt", "ChatGPT", "OpenAI's ChatGPT app.", { "/ChatGPT.app/" }, {}, {}, {} },
        { "cursor",
          "Cursor",
          "An AI code editor, with agents that edit code and run commands.",
          { "/Cursor.app/" },
          {},
          {},
          {} },
        { "windsurf",
          "Windsurf",
          "An AI code editor with an agent built in.",
          { "/Windsurf.app/" },
          {},
          {},
          {} },
        { "copilot",
          "GitHub Copilot",
          "GitHub's AI pair programmer: its language server and agent runtime, inside an editor.",
          {},
          { "copilot-language-server", "copilot-runtime", "copilot-agent", "copilot" },
          { "@github/copilot" },
          {} },
        { "gemini",
          "Gemini CLI",
          "Google's coding agent for the terminal.",
          {},
          { "gemini" },
          {},
          { "@google/gemini-cli" } },
        { "aider",
          "aider",
          "An AI pair programmer for the terminal.",
          {},
          { "aider" },
          {},
          { "/aider", "aider.main" } },
        { "opencode",
          "opencode",
          "An open-source coding agent for the terminal.",
          {},
          { "opencode" },
          {},
          {} },
        { "amp", "Amp", "Sourcegraph's coding agent.", {}, { "amp" }, {}, { "@sourcegraph/amp" } },
        { "goose", "Goose", "Block's open-source agent.", { "/Goose.app/" }, { "goose", "goosed" }, {}, {} },
        { "ollama",
          "Ollama",
          "Runs AI models on this computer. Models it has loaded hold memory until they unload.",
          { "/Ollama.app/" },
          { "ollama" },
          {},
          {} },
        { "lmstudio",
          "LM Studio",
          "Runs AI models on this computer.",
          { "/LM Studio.app/" },
          { "lms", "llmworker" },
          {},
          {} },
        { "llamacpp",
          "llama.cpp",
          "Runs AI models on this computer from the command line.",
          {},
          { "llama-server", "llama-cli", "llama-run", "llamafile" },
          {},
          {} },
        { "jan", "Jan", "Runs AI models on this computer.", { "/Jan.app/" }, {}, {}, {} },
        { "msty",
          "Msty",
          "Runs AI models on this computer and chats with online ones.",
          { "/Msty.app/" },
          {},
          {},
          {} },
        { "openai-cli", "OpenAI CLI", "OpenAI's command-line tool.", {}, { "openai" }, {}, {} },
        { "anthropic-cli", "Anthropic CLI", "Anthropic's command-line tool.", {}, { "anthropic" }, {}, {} },
    };
    return agents;
}

const QSet<QString> &AgentFinder::interpreters()
{
    static const QSet<QString> names
        = { "node", "bun", "deno", "python", "python3", "Python", "perl", "sh", "bash", "zsh" };
    return names;
}

bool AgentFinder::isInterpreter(const QString &executableName)
{
    const QSet<QString> &names = interpreters();
    // The prefix test lets versioned names such as "python3.12" through. It also takes in any
    // other name that begins like an interpreter; the effect is that its arguments are examined
    // too and its cache key is made per process.
    return names.contains(executableName)
        || std::any_of(names.cbegin(), names.cend(),
                       [&executableName](const QString &n) { return executableName.startsWith(n); });
}

std::optional<AgentFinder::Known> AgentFinder::known(const QString &name, const std::optional<QString> &path,
                                                     const std::optional<QStringList> &arguments)
{
    const QString executable = path ? afterLastSlash(*path) : name;
    // Arguments count for interpreters only. Otherwise an editor opened on a file called "aider"
    // would be taken for the agent of that name.
    const bool byArguments = arguments && isInterpreter(executable);
    // All tests of one agent run before the next agent is tried, so an earlier entry that matches
    // by its arguments beats a later one that would match by its executable.
    for (const Known &agent : knownAgents()) {
        if (path && containsAny(*path, agent.apps))
            return agent;
        if (agent.executables.contains(executable))
            return agent;
        if (path && containsAny(*path, agent.paths))
            return agent;
        if (!byArguments)
            continue;
        // The first argument is the interpreter itself and says nothing about the script. For
        // "python3 -m aider.main" the remaining pieces are "-m" and "aider.main", and the second
        // matches aider's argument piece.
        const QStringList after = arguments->mid(1);
        for (const QString &piece : agent.arguments)
            if (std::any_of(after.cbegin(), after.cend(),
                            [&piece](const QString &a) { return a.contains(piece); }))
                return agent;
        // Only the first argument that is not an option names the script.
        const auto script = std::find_if(after.cbegin(), after.cend(),
                                         [](const QString &a) { return !a.startsWith(u'-'); });
        // With "node --no-warnings /usr/bin/codex" the option is skipped, the script is
        // "/usr/bin/codex", and its last part equals the executable name "codex". The comparison
        // is whole, so "codex.js" would not match here.
        if (script != after.cend() && agent.executables.contains(afterLastSlash(*script)))
            return agent;
    }
    return std::nullopt;
}

std::optional<QStringList> AgentFinder::arguments(qint32 pid, const platform::ProcessTableReader &table)
{
    // A process whose command line is empty (a kernel thread, or one that is gone) has none to read.
    QStringList arguments = table.commandLine(pid);
    if (arguments.isEmpty())
        return std::nullopt;
    return arguments;
}

std::optional<QString> AgentFinder::agentName(qint32 pid, const QString &name,
                                              const platform::ProcessTableReader &table)
{
    const auto agent = known(name, table.executablePath(pid), arguments(pid, table));
    return agent ? std::optional(agent->name) : std::nullopt;
}

QString AgentFinder::pathString(QByteArrayView buffer)
{
    // A buffer without a NUL byte is used in full.
    const qsizetype end = buffer.indexOf('\0');
    return QString::fromUtf8(end < 0 ? buffer : buffer.first(end));
}

qsizetype AgentFinder::cachedCount()
{
    return cache().withLock([](const QHash<QString, int> &known) { return known.size(); });
}

void AgentFinder::emptyCache()
{
    cache().withLock([](QHash<QString, int> &known) { known.clear(); });
}

namespace {

// Whether a process has an ancestor that is the same agent: then it belongs to that one's session.
bool sharesAgentWithAncestor(qint32 pid, const QString &id, const QHash<qint32, const ProcessRow *> &rows,
                             const QHash<qint32, int> &agents)
{
    // Remembers the ids already climbed through, so parent links that form a circle end the loop
    // instead of running forever.
    QSet<qint32> met { pid };
    const ProcessRow *current = rows.value(pid);
    // The climb ends at a row without a parent and before process 1, which is nobody's session.
    while (current && current->parent && *current->parent > 1) {
        const qint32 parent = *current->parent;
        if (met.contains(parent))
            break;
        met.insert(parent);
        // Processes in between need not be agents. If claude 100 started bash 200 and that started
        // claude 300, the climb from 300 passes 200, finds 100 with the same id, and 300 joins the
        // session of 100.
        if (agents.contains(parent) && AgentFinder::knownAgents().at(agents.value(parent)).id == id)
            return true;
        // A parent that has no row gives null, which ends the climb.
        current = rows.value(parent);
    }
    return false;
}

} // namespace

AgentsReading AgentFinder::agents(const QList<ProcessRow> &rows, int processors, quint64 memoryTotal,
                                  const ArgumentReader &arguments)
{
    // Holds pointers into `rows`, which must stay unchanged until the sessions are built. When a
    // pid occurs twice, the first row wins.
    QHash<qint32, const ProcessRow *> byPid;
    for (const ProcessRow &row : rows)
        if (!byPid.contains(row.pid))
            byPid.insert(row.pid, &row);
    QHash<qint32, QList<qint32>> children;
    for (const ProcessRow &row : rows)
        if (row.parent)
            children[*row.parent].append(row.pid);

    QHash<qint32, int> agentOf; // pid to the index of its known agent
    for (const ProcessRow &row : rows) {
        const QString executable = row.path ? afterLastSlash(*row.path) : row.name;
        const bool interpreter = isInterpreter(executable);
        // One interpreter program runs many scripts, so its path cannot be the key. Its pid and
        // start time are used instead, such as "4321-1700000000.250", and a reused pid gets a new
        // key. Every other program gives the same answer for the same path, so all its processes
        // share one entry.
        const QString key = interpreter ? QString::number(row.pid) + u'-'
                + QString::number(row.started ? double(row.started->toMSecsSinceEpoch()) / 1000.0 : 0.0, 'f',
                                  3)
                                        : row.path.value_or(row.name);
        auto index = cache().withLock([&key](const QHash<QString, int> &known) -> std::optional<int> {
            const auto it = known.constFind(key);
            return it == known.cend() ? std::nullopt : std::optional(it.value());
        });
        if (!index) {
            // Matching and reading arguments happen outside the lock; two threads may match one key at
            // once, and the later store wins.
            const std::optional<QStringList> argv
                = interpreter && arguments ? arguments(row.pid) : std::optional<QStringList>();
            // The answer -1 is stored as well, so a process that is no agent is not matched again
            // at every sample.
            index = indexOf(known(row.name, row.path, argv));
            cache().withLock([&key, &index](QHash<QString, int> &known) {
                // Keys of ended processes are not removed one by one. Emptying the whole cache
                // keeps it bounded and costs only matching the running processes again.
                if (known.size() > cacheLimit)
                    known.clear();
                known.insert(key, *index);
            });
        }
        if (*index >= 0)
            agentOf.insert(row.pid, *index);
    }

    QList<qint32> roots;
    for (auto it = agentOf.cbegin(); it != agentOf.cend(); ++it)
        if (!sharesAgentWithAncestor(it.key(), knownAgents().at(it.value()).id, byPid, agentOf))
            roots.append(it.key());
    // A QHash has no fixed iteration order. Sorting by pid makes the result repeatable, also for
    // entries that tie in the stable sorts below.
    std::sort(roots.begin(), roots.end());

    QMap<int, QList<AgentSession>> sessionsOf; // by the agent's index in the table
    QSet<qint32> taken;
    const QSet<qint32> rootSet(roots.cbegin(), roots.cend());
    for (const qint32 root : roots) {
        if (!byPid.contains(root) || taken.contains(root))
            continue;
        AgentSession session;
        session.root = *byPid.value(root);
        QList<qint32> stack { root };
        while (!stack.isEmpty()) {
            const qint32 pid = stack.takeLast();
            // Another root below this one starts its own session. When an editor agent runs a
            // different agent in its terminal, that agent's processes are left out of the editor's
            // figures and not counted twice. The check on `taken` also ends circles.
            if ((pid != root && rootSet.contains(pid)) || taken.contains(pid))
                continue;
            taken.insert(pid);
            if (const ProcessRow *row = byPid.value(pid)) {
                // The root is taken from the stack first, so it is the first process of its
                // session.
                session.processes.append(*row);
                stack.append(children.value(pid));
            }
        }
        sessionsOf[agentOf.value(root)].append(session);
    }

    QList<RunningAgent> running;
    for (auto it = sessionsOf.begin(); it != sessionsOf.end(); ++it) {
        const Known &agent = knownAgents().at(it.key());
        QList<AgentSession> &sessions = it.value();
        std::optional<QString> appPath;
        for (const AgentSession &session : sessions) {
            // Cuts the path after the bundle: "/Applications/Cursor.app/Contents/MacOS/Cursor"
            // gives "/Applications/Cursor.app". The first session with such a path decides, and
            // since the sessions are not sorted by use yet, that is the one with the lowest root
            // pid.
            const qsizetype at = session.root.path ? session.root.path->indexOf(QLatin1String(".app/")) : -1;
            if (at >= 0) {
                appPath = session.root.path->left(at) + QStringLiteral(".app");
                break;
            }
        }
        std::stable_sort(sessions.begin(), sessions.end(), [](const AgentSession &a, const AgentSession &b) {
            return a.cpuPercent() > b.cpuPercent();
        });
        running.append(RunningAgent { agent.id, agent.name, agent.about, appPath, sessions });
    }
    // Agents with equal use keep the order of the table, because the QMap was walked by index.
    std::stable_sort(running.begin(), running.end(), [](const RunningAgent &a, const RunningAgent &b) {
        return a.cpuPercent() > b.cpuPercent();
    });

    double processorSum = 0;
    quint64 memory = 0;
    std::optional<double> watts;
    for (const RunningAgent &agent : running) {
        processorSum += agent.cpuPercent();
        memory += agent.memoryBytes();
        // The sum stays absent until an agent has a figure, so "not measured" is not shown as 0
        // watts.
        if (const auto w = agent.watts())
            watts = watts.value_or(0) + *w;
    }
    // One fully used core is 100 percent. On 8 cores a sum of 400 gives 400 / 800 = 0.5; the cap
    // absorbs sums that go slightly over the whole machine.
    const double processorShare
        = std::min(1.0, processorSum / (double(processors < 2 ? 1 : processors) * 100.0));
    // An unknown total of 0 gives a share of 0 instead of a division by zero.
    const double memoryShare = memoryTotal == 0 ? 0.0 : double(memory) / double(memoryTotal);
    return AgentsReading::make(running, processorShare, memory, memoryShare, watts);
}

} // namespace orvane::vitals

// The quit rules and their sentences, quitting one process or an agent session through the fake
// signaller and window manager, and the descriptions and details of a process.
#include "ActivityFakes.h"
#include "OrvaneSpec/Health/ProcessAbout.h"

#include <QCoro/QCoroTask>

#include <csignal>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::vitals;
using orvane::testing::FakeMachine;
using orvane::testing::FakeProcess;

namespace {

// Builds a row with only the fields given here; kind, parent and start stay at their defaults, so
// a test whose rule looks at one of them sets it afterwards. By default the row is the user's own,
// which keeps ownership from being the reason for a refusal.
ProcessRow row(qint32 pid, const QString &name, std::optional<QString> path, bool own = true,
               const QString &user = QStringLiteral("u1000"))
{
    ProcessRow r;
    r.pid = pid;
    r.name = name;
    r.path = std::move(path);
    r.isOwn = own;
    r.user = user;
    return r;
}

QuitOutcome refusedWith(const QString &sentence)
{
    return QuitOutcome { QuitOutcome::Refused { sentence } };
}

const QuitOutcome quitDone { QuitOutcome::Quit {} };

} // namespace

// The rows try one rule at a time, and some also fix which rule wins: the first process belongs to
// another user but gets the needed sentence, and this application gets its own sentence in the
// sandbox too.
TEST(QuitRules, RefusalsForOneProcess)
{
    FakeMachine machine;
    machine.add(
        { .pid = 60,
          .command = "pipewire",
          .cgroup = "0::/user.slice/user-1000.slice/user@1000.service/session.slice/pipewire.service\n" });
    // The row for pid 61 below has a plain name and a path in the home folder, so its refusal can
    // come only from what the machine knows about the pid.
    machine.add({ .pid = 61, .command = "gnome-shell", .path = "/usr/bin/gnome-shell" });
    machine.add({ .pid = 70, .command = "tool" });
    machine.apps.value.set(platform::DesktopAppIndex(
        { { "firefox-esr", "Firefox ESR", "/usr/share/applications/firefox-esr.desktop",
            "/usr/lib/firefox-esr/firefox-esr", "/usr/lib/firefox-esr" } }));
    ActivityReader reader(machine.bundle(4242), machine.clock);
    // The third argument makes a sandbox reader with the pids it may quit. Pid 80 may be quit even
    // as another user's process, while pid 70 is refused even as the user's own.
    ActivityReader sandbox(machine.bundle(4242), machine.clock, QSet<qint32> { 80 });
    const std::nullopt_t may = std::nullopt;
    const struct {
        const char *what;
        const ActivityReader &reader;
        ProcessRow row;
        std::optional<QString> refusal;
    } cases[] = {
        { "this application", reader, row(4242, "orvane", "/home/u/orvane"), ActivityReader::ownSentence() },
        { "this application in a sandbox", sandbox, row(4242, "orvane", "/home/u/orvane"),
          ActivityReader::ownSentence() },
        { "the first process", reader, row(1, "systemd", "/usr/lib/systemd/systemd", false),
          ActivityReader::neededSentence() },
        { "a kernel thread", reader,
          [] {
              // Parent 2 is kthreadd on Linux, the parent of the kernel's threads. The row is
              // marked as the user's own, so ownership plays no part in the refusal.
              ProcessRow r = row(70, "kworker/0:1", std::nullopt);
              r.parent = 2;
              return r;
          }(),
          ActivityReader::neededSentence() },
        { "a stand-in of the sandbox, another user's", sandbox, row(80, "Finder", "/usr/bin/x", false), may },
        { "anything else in a sandbox", sandbox, row(70, "tool", "/home/u/tool"),
          ActivityReader::sandboxSentence() },
        { "another user's", reader, row(70, "tool", "/home/u/tool", false, "root"),
          ActivityReader::otherUserSentence("root") },
        { "a name the system needs", reader, row(70, "Finder", "/home/u/Finder"),
          ActivityReader::protectedSentence("Finder") },
        { "a session service by cgroup", reader, row(60, "pipewire", "/home/u/pipewire"),
          ActivityReader::protectedSentence("pipewire") },
        { "the session's shell by its program", reader, row(61, "shell", "/home/u/x"),
          ActivityReader::protectedSentence("shell") },
        { "the user's own shell", reader, row(70, "zsh", "/bin/zsh"),
          ActivityReader::partOfSystemSentence() },
        { "a system tool", reader, row(70, "rg", "/usr/bin/rg"), ActivityReader::partOfSystemSentence() },
        { "/usr/local", reader, row(70, "node", "/usr/local/bin/node"), may },
        { "the system's own apps folder", reader,
          row(70, "Terminal", "/System/Applications/Utilities/Terminal.app/Contents/MacOS/Terminal"), may },
        { "the user's program", reader, row(70, "tool", "/home/u/bin/tool"), may },
        { "an installed app's program", reader, row(70, "Firefox ESR", "/usr/lib/firefox-esr/firefox-esr"),
          may },
        { "an app's helper in the system's folders", reader,
          row(70, "plugin-container", "/usr/lib/firefox-esr/plugin-container"),
          ActivityReader::partOfSystemSentence() },
        { "no path", reader, row(70, "tool", std::nullopt), may },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.reader.refusalToQuit(c.row), c.refusal) << c.what;
    // The checks above compare a sentence with the function that makes it and would pass with any
    // wording, so one sentence is spelled out here.
    EXPECT_EQ(
        ActivityReader::otherUserSentence("root"),
        QStringLiteral("It runs as root, not as you: it belongs to the system or another account, and Orvane "
                       "Quon never quits it."));
}

TEST(QuitRules, RefusalsForASession)
{
    FakeMachine machine;
    machine.add({ .pid = 10, .command = "claude" });
    machine.add({ .pid = 11, .command = "node" });
    ActivityReader reader(machine.bundle(4242), machine.clock);
    // The root is also the first entry of processes, with the members after it; the order of
    // quitting builds on that layout.
    const auto session = [](QList<ProcessRow> members) {
        AgentSession s;
        s.root = row(10, "claude", "/home/u/.local/bin/claude");
        s.processes = { s.root };
        s.processes.append(members);
        return s;
    };
    const struct {
        const char *what;
        AgentSession session;
        std::optional<QString> refusal;
    } cases[] = {
        { "members of the user's own", session({ row(11, "node", "/usr/bin/node") }), std::nullopt },
        { "a member of another user", session({ row(11, "node", "/usr/bin/node", false, "root") }),
          ActivityReader::holdsOtherUserSentence("root") },
        { "launchd by pid", session({ row(1, "systemd", std::nullopt) }),
          ActivityReader::holdsOwnSentence() },
        { "this application", session({ row(4242, "orvane", std::nullopt) }),
          ActivityReader::holdsOwnSentence() },
        { "a protected name", session({ row(11, "Dock", std::nullopt) }),
          ActivityReader::holdsProtectedSentence("Dock") },
    };
    for (const auto &c : cases)
        EXPECT_EQ(reader.refusalToQuitSession(c.session), c.refusal) << c.what;
    // Only root is changed; its copy in processes still says it is the user's own. The refusal is
    // the one for a single process, not the one for a session that holds another user's process.
    AgentSession rootRefused = session({});
    rootRefused.root.isOwn = false;
    rootRefused.root.user = QStringLiteral("root");
    EXPECT_EQ(reader.refusalToQuitSession(rootRefused), ActivityReader::otherUserSentence("root"));
}

// Gives the quit tests three live processes and a machine that reacts: the hooks set in SetUp take
// a process out of the table when it is signalled or asked to close, so a quit can find it ended.
class Quitting : public ::testing::Test {
protected:
    void SetUp() override
    {
        machine.processFacts.boot.set(1'700'000'000);
        // All three start 500 ticks after boot. At 100 ticks a second that is 5 s, which rowOf has
        // to match.
        for (const qint32 pid : { 10, 11, 12 })
            machine.add({ .pid = pid, .command = "tool", .path = "/home/u/bin/tool", .startTicks = 500 });
        // A process that is sent a signal, or asked to close, ends at once.
        machine.signaller.afterSend(
            [this](const platform::FakeSignaller::Sent &sent) { machine.remove(sent.pid); });
        machine.windows.onClose([this](qint32 pid) { machine.remove(pid); });
    }

    ProcessRow rowOf(qint32 pid)
    {
        ProcessRow r = row(pid, "tool", "/home/u/bin/tool");
        // Boot at 1'700'000'000 s plus 5 s, in milliseconds. If this and startTicks drifted apart,
        // the pid would look reused and nothing would be sent.
        r.started = QDateTime::fromMSecsSinceEpoch(1'700'000'005'000, Qt::UTC);
        return r;
    }

    FakeMachine machine;
};

TEST_F(Quitting, SignalsAndCloseRequests)
{
    ActivityReader reader(machine.bundle(), machine.clock);
    using Sent = platform::FakeSignaller::Sent;
    EXPECT_EQ(QCoro::waitFor(reader.quit(rowOf(10), false)), quitDone);
    // The start ticks go along with the pid, so the request names one process rather than a number
    // that another process may take over.
    EXPECT_EQ(machine.signaller.sent(), (QList<Sent> { { 10, 500, SIGTERM } }));
    EXPECT_EQ(QCoro::waitFor(reader.quit(rowOf(11), true)), quitDone);
    EXPECT_EQ(machine.signaller.sent().last(), (Sent { 11, 500, SIGKILL }));

    // An app is asked to close its windows; a forced quit of an app is a signal all the same.
    machine.windows.setWindows({ 12 });
    EXPECT_EQ(QCoro::waitFor(reader.quit(rowOf(12), false)), quitDone);
    EXPECT_EQ(machine.windows.closeRequests(), (QList<qint32> { 12 }));
    // Still the two signals for 10 and 11: asking pid 12 to close its windows sent none.
    EXPECT_EQ(machine.signaller.sent().size(), 2);
    // The close request removed pid 12, so it has to be put back before the forced quit.
    machine.add({ .pid = 12, .command = "tool", .path = "/home/u/bin/tool", .startTicks = 500 });
    EXPECT_EQ(QCoro::waitFor(reader.quit(rowOf(12), true)), quitDone);
    EXPECT_EQ(machine.signaller.sent().last(), (Sent { 12, 500, SIGKILL }));
    EXPECT_EQ(machine.windows.closeRequests().size(), 1);
}

// The steps share one machine, so their order matters: pid 10 outlives the first two calls and
// ends with the third, and 11 and 12 are kept for the later steps.
TEST_F(Quitting, EndedReusedRefusedAndZombies)
{
    ActivityReader reader(machine.bundle(), machine.clock);
    // Ended between the sample and the quit: nothing is sent.
    EXPECT_EQ(QCoro::waitFor(reader.quit(rowOf(99), false)), quitDone);
    // The pid now belongs to a process that started later: nothing is sent.
    ProcessRow earlier = rowOf(10);
    // The row now claims a start 55 s before boot, while the process at pid 10 began 5 s after it.
    earlier.started = earlier.started->addSecs(-60);
    EXPECT_EQ(QCoro::waitFor(reader.quit(earlier, false)), quitDone);
    EXPECT_TRUE(machine.signaller.sent().isEmpty());

    // A row without a start is still signalled while its pid is alive.
    ProcessRow undated = rowOf(10);
    // With no start there is nothing to compare, so the pid being alive decides.
    undated.started.reset();
    EXPECT_EQ(QCoro::waitFor(reader.quit(undated, false)), quitDone);
    EXPECT_EQ(machine.signaller.sent().size(), 1);

    // A process that is left a zombie has quit.
    machine.signaller.afterSend([this](const platform::FakeSignaller::Sent &sent) {
        // A zombie keeps its entry in the process table until its parent collects it, so waiting
        // for the entry to vanish would take this process for one that is still running.
        machine.add({ .pid = sent.pid,
                      .command = "tool",
                      .path = "/home/u/bin/tool",
                      .startTicks = 500,
                      .state = 'Z' });
    });
    EXPECT_EQ(QCoro::waitFor(reader.quit(rowOf(11), false)), quitDone);

    // Pid 12 has not been signalled yet, so the failed signal decides the outcome, and the error
    // becomes part of the sentence.
    machine.signaller.answer(EPERM);
    EXPECT_EQ(QCoro::waitFor(reader.quit(rowOf(12), false)),
              refusedWith(QStringLiteral(
                  "The system would not let Orvane Quon quit it (Operation not permitted (EPERM)).")));
    // A refusal of the rules comes before anything is read or sent.
    EXPECT_EQ(QCoro::waitFor(reader.quit(row(12, "zsh", "/bin/zsh"), true)),
              refusedWith(ActivityReader::partOfSystemSentence()));
}

// Quitting runs backwards through processes: the list 10, 11, 12 gives signals to 12, 11 and then
// 10. The list's order is therefore part of what a session promises.
TEST_F(Quitting, SessionsEndMembersLastFirstAndTheRootLast)
{
    ActivityReader reader(machine.bundle(), machine.clock);
    AgentSession session;
    session.root = rowOf(10);
    session.processes = { rowOf(10), rowOf(11), rowOf(12) };
    EXPECT_EQ(QCoro::waitFor(reader.quitSession(session, false)), quitDone);
    QList<qint32> order;
    for (const auto &sent : machine.signaller.sent())
        order.append(sent.pid);
    EXPECT_EQ(order, (QList<qint32> { 12, 11, 10 }));

    // The rules look at the rows of the whole session first: one member of another user refuses it
    // all, even though pid 13 was not added to the machine and the other three have ended.
    session.processes.append(row(13, "node", std::nullopt, false, "root"));
    EXPECT_EQ(QCoro::waitFor(reader.quitSession(session, false)),
              refusedWith(ActivityReader::holdsOtherUserSentence("root")));
}

TEST(ProcessDescriptions, ByKindAndDetails)
{
    const auto described
        = [](ProcessKind kind, bool own, std::optional<QString> app, std::optional<QString> signer) {
              // The user is root in all of these rows, but the text names it only for a system
              // process that is not the user's own.
              ProcessRow r = row(5, "Editor", "/home/u/Editor", own, "root");
              r.kind = kind;
              r.app = std::move(app);
              return ActivityReader::describe(r, signer);
          };
    EXPECT_EQ(described(ProcessKind::app, true, {}, {}), QStringLiteral("Editor, an app."));
    EXPECT_EQ(described(ProcessKind::app, true, {}, "Jane Doe"),
              QStringLiteral("Editor, an app by Jane Doe."));
    EXPECT_EQ(described(ProcessKind::background, true, "Suite", {}),
              QStringLiteral("Part of Suite: it works in the background for it."));
    // An app with the same name as the process adds nothing, so it is left out rather than saying
    // that Editor is part of Editor.
    EXPECT_EQ(described(ProcessKind::background, true, "Editor", {}),
              QStringLiteral("A background program."));
    EXPECT_EQ(described(ProcessKind::background, true, {}, "Jane Doe"),
              QStringLiteral("A background program by Jane Doe."));
    EXPECT_EQ(described(ProcessKind::system, true, {}, {}),
              QStringLiteral("Part of the system, running for you."));
    EXPECT_EQ(described(ProcessKind::system, false, {}, {}),
              QStringLiteral("Part of the system, running as root."));

    FakeMachine machine;
    machine.add({ .pid = 30, .command = "bash", .path = "/usr/bin/bash" });
    ActivityReader reader(machine.bundle(4242), machine.clock);
    // Pid 31 is not on the machine: the text comes from the row, the parent's name from pid 30,
    // and signer and ports stay none.
    ProcessRow other = row(31, "unknownd", "/usr/sbin/unknownd", false, "root");
    other.kind = ProcessKind::system;
    other.parent = 30;
    const ProcessDetails details = QCoro::waitFor(reader.details(other));
    EXPECT_EQ(details.about, QStringLiteral("Part of the system, running as root."));
    EXPECT_EQ(details.parentName, QStringLiteral("bash"));
    EXPECT_EQ(details.protectedBecause, ActivityReader::otherUserSentence("root"));
    EXPECT_EQ(details.signer, std::nullopt);
    EXPECT_FALSE(details.isSigned);
    EXPECT_EQ(details.ports, std::nullopt);
    // A parent that has ended is named by its pid.
    other.parent = 77;
    EXPECT_EQ(QCoro::waitFor(reader.details(other)).parentName, QStringLiteral("Process 77"));
    // The table of known processes speaks first.
    const ProcessDetails own = QCoro::waitFor(reader.details(row(4242, "WindowServer", std::nullopt)));
    // Compared with the table itself, so its wording can change without touching this test. The
    // row's name is what finds the entry.
    EXPECT_EQ(own.about, ProcessAbout::entry("WindowServer")->about);
    EXPECT_EQ(own.busyBecause, ProcessAbout::entry("WindowServer")->busy);
    EXPECT_EQ(own.protectedBecause, ActivityReader::ownSentence());
}

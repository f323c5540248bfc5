// On this machine's real processes: a plausible sample of the live process table, quitting test
// processes normally and by force, the guard against a reused pid, and moving a process with two
// threads into the background and back exactly, as root and as an ordinary user.
#include "ActivityFakes.h"
#include "tests/Support/HomeBuilder.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QProcess>

#include <csignal>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::vitals;

namespace {

const QString childProgram = QStringLiteral(ACTIVITY_TEST_CHILD);

// A test process, ended when the test ends.
class Child {
public:
    // Blocks until the process has printed "ready", for up to 10 seconds. By then SIGTERM is
    // ignored or the second thread has been started, so a signal or a move can't come too early.
    // Tests check ready() before they use the pid. A mode the program doesn't know, such as
    // "plain", sets up nothing extra.
    explicit Child(const QString &mode)
    {
        m_process.start(childProgram, { mode });
        m_ready = m_process.waitForReadyRead(10'000) && m_process.readLine().startsWith("ready");
    }
    // kill() sends SIGKILL, which also ends a process that ignores SIGTERM. Waiting afterwards
    // collects it before the QProcess member is destroyed.
    ~Child()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    bool ready() const { return m_ready; }
    // QProcess reports 0 once the process has ended, so this is meaningful just while it runs.
    qint32 pid() const { return qint32(m_process.processId()); }
    // The state is checked first because waitForFinished returns false for a process that has
    // already finished. With 0 ms this is a check that does not wait.
    bool ended(int ms) { return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(ms); }

private:
    QProcess m_process;
    bool m_ready = false;
};

// This machine, made once for the tests below (before any of them forks).
const platform::Machine &thisMachine()
{
    static const platform::Machine machine = platform::Machine::live();
    return machine;
}

// Each caller gets its own copy of the machine, held by a shared pointer as the reader and the
// control take it.
std::shared_ptr<const platform::Machine> liveMachine()
{
    return std::make_shared<const platform::Machine>(thisMachine());
}

// Builds the row for one process without taking a whole sample. The row is marked as own and given
// this process's user without looking at the target, which holds for the children started here. If
// the process is gone, the name is empty and the start time missing.
ProcessRow rowOf(qint32 pid)
{
    const platform::Machine &machine = thisMachine();
    const ProcessList list(*machine.processes, *machine.processFacts, *machine.apps);
    const auto entry = list.readEntry(pid);
    ProcessRow row;
    row.pid = pid;
    row.name = entry ? entry->name : QString();
    row.path = machine.processes->executablePath(pid);
    row.isOwn = true;
    row.user = platform::systemUserName(::geteuid());
    row.started = entry ? entry->started : std::nullopt;
    return row;
}

// The start in clock ticks, which together with the pid identifies a process. Returns 0 when the
// process can't be read.
quint64 startTicksOf(qint32 pid)
{
    const auto stat = platform::LinuxProcessTable().stat(pid);
    return stat ? stat->startTicks : 0;
}

// One thread's schedule as /proc and ioprio_get tell it: "policy io-class cpus".
QByteArray threadState(qint32 pid, qint32 tid)
{
    const QByteArray folder = "/proc/" + QByteArray::number(pid) + "/task/" + QByteArray::number(tid) + '/';
    QFile statFile(QString::fromLatin1(folder + "stat"));
    QFile statusFile(QString::fromLatin1(folder + "status"));
    if (!statFile.open(QIODevice::ReadOnly) || !statusFile.open(QIODevice::ReadOnly))
        return "gone";
    const QByteArray stat = statFile.readAll();
    // The command name in parentheses may itself contain spaces and parentheses, so splitting
    // starts after the last ')'. Skipping 2 characters passes the parenthesis and the space, which
    // makes the first piece field 3.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    // The pieces start at field 3, so field 41 is at index 41 - 3 = 38.
    const QByteArray policy = fields.size() > 38 ? fields[38] : "?"; // field 41: the policy
    QByteArray cpus = "?";
    for (const QByteArray &line : statusFile.readAll().split('\n'))
        if (line.startsWith("Cpus_allowed_list:"))
            cpus = line.mid(18).trimmed();
    // The C library has no wrapper for this call. The 1 selects a single process or thread by id,
    // here the thread's.
    const long io = ::syscall(SYS_ioprio_get, 1, tid);
    // The I/O class sits above the low 13 bits: idle is 3 << 13 = 24576, which shifts back to 3.
    // The level in the low bits is dropped, and a failed call shows as -1.
    return policy + ' ' + QByteArray::number(io < 0 ? -1 : io >> 13) + ' ' + cpus;
}

// Joins the threads as "tid: policy class cpus; ". Since the ids are part of the text, a thread
// that has ended or appeared makes two states differ as well. moveAndPutBack relies on the ';' and
// on the ": " before the policy.
QByteArray processState(qint32 pid)
{
    QByteArray state;
    for (const qint32 tid : platform::LinuxProcessFacts().threadIds(pid))
        state += QByteArray::number(tid) + ": " + threadState(pid, tid) + "; ";
    return state;
}

// This machine as the calling process sees it, where the last core the process may run on plays the
// efficiency core.
std::shared_ptr<const platform::Machine> machineWithEfficiencyCore(qint32 pid)
{
    platform::Machine machine = thisMachine();
    // Refreshed because the copied machine may have been made before a fork or a change of user.
    machine.ownPid = qint32(::getpid());
    machine.ownUid = ::geteuid();
    auto topology = std::make_shared<platform::FakeCoreTopology>();
    const auto current = platform::LinuxThreadScheduler().read(pid);
    QList<platform::CoreClass> classes;
    // With fewer than two allowed cores there is no separate core to move to, so the fake topology
    // keeps its initial value.
    if (current && current->cpus.size() >= 2) {
        // The list is indexed by core number, so it must also cover cores the process may not use:
        // allowed cores 2 and 5 give six entries, with core 5 as the efficiency core.
        for (int core = 0; core <= current->cpus.last(); ++core)
            classes.append(core == current->cpus.last() ? platform::CoreClass::efficiency
                                                        : platform::CoreClass::performance);
        topology->value.set({ int(classes.size()), classes });
    }
    machine.topology = topology;
    machine.windows = nullptr; // the display's front-app watch is not needed here
    return std::make_shared<const platform::Machine>(std::move(machine));
}

// Moves the process into the band and back; empty when every thread came back exactly, else what
// went wrong.
QByteArray moveAndPutBack(LiveProcesses &control, qint32 pid)
{
    const quint64 started = startTicksOf(pid);
    // Taken before the move, as this is the state the put-back has to restore.
    const QByteArray before = processState(pid);
    // With a single thread the test would pass without showing that the others are moved too.
    if (platform::LinuxProcessFacts().threadIds(pid).size() != 2)
        return "not two threads: " + before;
    if (const auto moved = control.moveNow(pid, started, true); !moved)
        return "move refused";
    const QByteArray inside = processState(pid);
    if (control.backgroundNow(pid, started) != true)
        return "not seen in the band: " + inside;
    // Policy 3 is batch and I/O class 3 is idle. The leading ": " ties the match to the policy, so
    // a thread id ending in 3 can't match by chance. The text ends in "; ", which leaves a blank
    // last piece to skip.
    for (const QByteArray &thread : inside.split(';'))
        if (thread.trimmed().size() > 0 && !thread.contains(": 3 3 "))
            return "a thread is not batch with idle I/O: " + inside;
    if (const auto back = control.moveNow(pid, started, false); !back)
        return "put-back refused";
    const QByteArray after = processState(pid);
    // Compares the allowed cores as well, so a thread left on the efficiency core is caught here.
    if (after != before)
        return "before " + before + " after " + after;
    return {};
}

} // namespace

TEST(LiveActivity, SampleOfThisMachineIsPlausible)
{
    ActivityReader reader(liveMachine(), Clock::system());
    // waitFor runs the event loop until the coroutine has finished, which lets a plain test
    // function use it.
    const auto sample = QCoro::waitFor(reader.sample({}));
    ASSERT_TRUE(sample);
    // The test's own process is the one row sure to exist whose facts can be checked
    // independently.
    const qint32 self = qint32(::getpid());
    const ProcessRow *own = nullptr;
    for (const ProcessRow &row : sample->rows) {
        EXPECT_GT(row.pid, 0);
        EXPECT_GE(row.cpuPercent, 0.0);
        if (row.pid == self)
            own = &row;
    }
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->isOwn);
    EXPECT_EQ(own->path, QFile::symLinkTarget(QStringLiteral("/proc/self/exe")));
    // A missing count becomes 0 and fails, so this also requires that the value could be read.
    EXPECT_GE(own->threads.value_or(0), 1);
    EXPECT_GT(own->realMemory.value_or(0), 0u);
    ASSERT_TRUE(own->started);
    EXPECT_LE(*own->started, QDateTime::currentDateTimeUtc());
    // The test has surely run for less than a day, so a start time worked out from a wrong base is
    // likely to fall outside these two bounds.
    EXPECT_GT(*own->started, QDateTime::currentDateTimeUtc().addDays(-1));
    EXPECT_EQ(sample->totals.processes, sample->rows.size());
    EXPECT_GT(sample->totals.memoryTotal, 0u);
    EXPECT_LE(sample->totals.memoryUsed, sample->totals.memoryTotal);
    EXPECT_GE(sample->totals.cpu, 0.0);
    // The total is a fraction from 0 to 1, while the rows carry percentages.
    EXPECT_LE(sample->totals.cpu, 1.0);

    LiveProcesses control(liveMachine(), Clock::system());
    const auto load = QCoro::waitFor(control.readLoad(0));
    ASSERT_TRUE(load);
    EXPECT_EQ(load->orvane, self);
    EXPECT_GT(load->memoryTotal, 0u);
}

TEST(LiveActivity, NormalAndForcedQuits)
{
    ActivityReader reader(liveMachine(), Clock::system());
    const QuitOutcome quit { QuitOutcome::Quit {} };

    Child plain(QStringLiteral("plain"));
    ASSERT_TRUE(plain.ready());
    EXPECT_EQ(reader.refusalToQuit(rowOf(plain.pid())), std::nullopt);
    // false asks for a normal quit and true, further down, for a forced one.
    EXPECT_EQ(QCoro::waitFor(reader.quit(rowOf(plain.pid()), false)), quit);
    EXPECT_TRUE(plain.ended(2000));

    Child stubborn(QStringLiteral("ignore-term"));
    ASSERT_TRUE(stubborn.ready());
    // The ignored SIGTERM has no effect, and the reader has to report that instead of assuming
    // success.
    EXPECT_EQ(QCoro::waitFor(reader.quit(rowOf(stubborn.pid()), false)),
              QuitOutcome { QuitOutcome::StillRunning {} });
    EXPECT_FALSE(stubborn.ended(0));
    // SIGKILL can't be ignored, so the same process now ends.
    EXPECT_EQ(QCoro::waitFor(reader.quit(rowOf(stubborn.pid()), true)), quit);
    EXPECT_TRUE(stubborn.ended(2000));
}

TEST(LiveActivity, AReusedPidIsNeverSignalled)
{
    Child child(QStringLiteral("plain"));
    ASSERT_TRUE(child.ready());
    const quint64 started = startTicksOf(child.pid());
    platform::PidfdSignaller signaller;
    // One tick off is enough to make it a different process. SIGKILL is used because the child
    // could not survive it if it were sent.
    const auto sent = signaller.send(child.pid(), started + 1, SIGKILL);
    ASSERT_FALSE(sent);
    EXPECT_EQ(sent.error().code, ESRCH);
    // Allows 200 ms for a signal to take effect before concluding that none arrived.
    EXPECT_FALSE(child.ended(200));

    // A row of an earlier process under the same pid: reported as quit, nothing sent.
    ActivityReader reader(liveMachine(), Clock::system());
    ProcessRow earlier = rowOf(child.pid());
    earlier.started = earlier.started->addSecs(-5);
    EXPECT_EQ(QCoro::waitFor(reader.quit(earlier, true)), QuitOutcome { QuitOutcome::Quit {} });
    EXPECT_FALSE(child.ended(200));
}

TEST(LiveActivity, TwoThreadsMoveToTheBackgroundAndBackExactly)
{
    Child child(QStringLiteral("threads"));
    ASSERT_TRUE(child.ready());
    LiveProcesses control(machineWithEfficiencyCore(child.pid()), Clock::system());
    // Converted to std::string so that a failure prints what went wrong as readable text.
    EXPECT_EQ(moveAndPutBack(control, child.pid()).toStdString(), std::string());
}

TEST(LiveActivity, AnOrdinaryUserPutsBackWhatItMoved)
{
    if (!orvane::testing::HomeBuilder::isRoot())
        GTEST_SKIP() << "runs as an ordinary user already: the test above covers it";
    thisMachine(); // made before the fork, so the child finds it ready
    // The unprivileged user runs its own copy of the test process: the build may lie in a folder only
    // root may enter (a clone in /root).
    orvane::testing::HomeBuilder home;
    home.shareWithUnprivilegedUser();
    const QString ownCopy = home.path(QStringLiteral("activity-child"));
    ASSERT_TRUE(QFile::copy(childProgram, ownCopy));
    // The copy belongs to the user running the test, so others need the read and execute bits to
    // start it.
    home.mode(QStringLiteral("activity-child"), 0755);
    ASSERT_TRUE(home.ok());
    // The body reports its outcome as bytes, since a failed expectation in another process would
    // not reach this one.
    const auto result = orvane::testing::HomeBuilder::runUnprivileged([&ownCopy]() -> QByteArray {
        int pipe[2];
        if (::pipe(pipe) != 0)
            return "no pipe";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Puts the pipe's write end in place of the new process's standard output, where it prints
        // "ready".
        posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
        // Kept in a variable because argv points into its buffer, which must last until the spawn.
        const QByteArray program = QFile::encodeName(ownCopy);
        char mode[] = "threads";
        char *argv[] = { const_cast<char *>(program.constData()), mode, nullptr };
        pid_t pid = 0;
        const int spawned = ::posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipe[1]);
        char ready[6] = {};
        // Five bytes are "ready" without its newline. The parent's write end is closed by now, so
        // if the process dies early the read reports end of file instead of waiting forever.
        const bool up = spawned == 0 && ::read(pipe[0], ready, 5) == 5;
        ::close(pipe[0]);
        QByteArray outcome = up ? QByteArray() : QByteArray("the test process did not start");
        if (up) {
            // Built here, after the switch of user, so that it carries this process's pid and uid.
            LiveProcesses control(machineWithEfficiencyCore(pid), Clock::system());
            outcome = moveAndPutBack(control, pid);
        }
        // Runs even when "ready" never came: the process waits forever by design and would
        // otherwise outlive the test. waitpid then collects it.
        if (spawned == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        // An explicit "ok" distinguishes a finished run from one that ended without writing
        // anything.
        return outcome.isEmpty() ? QByteArray("ok") : outcome;
    });
    ASSERT_TRUE(result.succeeded()) << result.error.toStdString();
    EXPECT_TRUE(result.inChild);
    EXPECT_EQ(result.output.toStdString(), "ok");
}

// Running a program by path with a fixed environment, a kill at its time-out and its output collected.
#include "Platform/ProgramRunner.h"

#include "Platform/HelperClock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using namespace orvane::platform;
using namespace std::chrono_literals;

namespace {

// Runs the script through /bin/sh -c, so a row can use redirections and $$. The default of 5 s is
// far above what a short script needs, so a run that reports a time-out there is a failure and not
// a slow script.
ProgramRun shell(const char *script, ProgramOutput output = ProgramOutput::standardOutput,
                 std::chrono::milliseconds timeout = 5s)
{
    return runProgram(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), QString::fromUtf8(script) }, timeout,
                      output);
}

} // namespace

TEST(ProgramRunner, EndingsAndOutput)
{
    // The two middle rows run the same script: standardOutput leaves "err" out of the text, merged
    // keeps both streams in the order written. In the last row $$ is the shell's own id, so the
    // shell itself dies by the signal, and what it echoed before that must still be collected.
    const struct {
        const char *script;
        ProgramOutput output;
        ProgramRun::Ending ending;
        int status;
        QByteArray text;
    } rows[] = {
        { "exit 0", ProgramOutput::standardOutput, ProgramRun::Ending::exited, 0, "" },
        { "echo out; echo err >&2; exit 3", ProgramOutput::standardOutput, ProgramRun::Ending::exited, 3,
          "out\n" },
        { "echo out; echo err >&2; exit 3", ProgramOutput::merged, ProgramRun::Ending::exited, 3,
          "out\nerr\n" },
        { "echo partial; kill -9 $$", ProgramOutput::standardOutput, ProgramRun::Ending::signalled, -1,
          "partial\n" },
    };
    for (const auto &row : rows) {
        const ProgramRun run = shell(row.script, row.output);
        EXPECT_EQ(run.ending, row.ending) << row.script;
        // An exit status is compared only for a program that exited; any other ending is mapped to
        // -1, the value the signalled row expects.
        EXPECT_EQ(run.ending == ProgramRun::Ending::exited ? run.exitStatus : -1, row.status) << row.script;
        EXPECT_EQ(run.output, row.text) << row.script;
        EXPECT_FALSE(run.timedOut);
    }
}

TEST(ProgramRunner, EnvironmentIsExactlyTheCLocale)
{
    // env without arguments prints its whole environment, so a single variable inherited from the
    // test process would break the comparison below.
    const ProgramRun run = runProgram(QStringLiteral("/usr/bin/env"), {}, 5s, ProgramOutput::standardOutput);
    ASSERT_EQ(run.ending, ProgramRun::Ending::exited);
    EXPECT_EQ(run.output, QByteArray("LC_ALL=C\n"));
}

TEST(ProgramRunner, OverrunIsKilledAndMissingProgramNeverStarts)
{
    // With exec the sleep takes over the shell's process, so the kill at 200 ms hits the sleep
    // itself and no child is left holding the pipe.
    const ProgramRun slow = shell("echo started; exec sleep 30", ProgramOutput::merged, 200ms);
    EXPECT_TRUE(slow.timedOut);
    EXPECT_EQ(slow.ending, ProgramRun::Ending::signalled);
    EXPECT_EQ(slow.output, QByteArray("started\n"));

    const ProgramRun missing
        = runProgram(QStringLiteral("/nonexistent/program"), {}, 30s, ProgramOutput::merged);
    EXPECT_EQ(missing.ending, ProgramRun::Ending::notStarted);
    EXPECT_FALSE(missing.timedOut);
}

TEST(ProgramRunner, ADescendantHoldingThePipeDoesNotHoldTheRun)
{
    // The program ends at once; the background sleep keeps the pipe's writing end open.
    const ProgramRun run = shell("sleep 30 & echo done", ProgramOutput::standardOutput, 60s);
    // The sleep inherited standard output, so the pipe reaches its end of file only when the sleep
    // ends, long after the shell has exited.
    EXPECT_EQ(run.ending, ProgramRun::Ending::exited);
    EXPECT_EQ(run.output, QByteArray("done\n"));
    EXPECT_FALSE(run.timedOut);
}

TEST(HelperClock, CountsTheHelpersOwnTimeAndNotItsWaitForAProcessor)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid() && QDir(root.path()).mkpath(QStringLiteral("proc/42")));
    const SystemRoot fixture(root.path());
    // Truncates on each write, so a shorter text leaves no tail of the previous one.
    const auto schedstat = [&](const QByteArray &text) {
        QFile file(root.filePath(QStringLiteral("proc/42/schedstat")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };

    // The wait is the second of three fields, in nanoseconds. A missing field, a negative number
    // or trailing letters give no value, which differs from a wait of 0.
    const struct {
        QByteArray text;
        std::optional<std::chrono::nanoseconds> waited;
    } readings[] = {
        { "8501533 1471954 1\n", std::chrono::nanoseconds(1471954) },
        { "0 0 0", std::chrono::nanoseconds(0) },
        { "8501533", std::nullopt },
        { "8501533 -5 1", std::nullopt },
        { "8501533 12x 1", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto &reading : readings) {
        schedstat(reading.text);
        EXPECT_EQ(runQueueWait(42, fixture), reading.waited) << reading.text.constData();
    }
    EXPECT_EQ(runQueueWait(43, fixture), std::nullopt) << "no such process";

    // Written before the clock is made, so 1000 ns is the wait it starts from.
    schedstat("100 1000 1");
    const HelperClock clock(42, 50ms, fixture);
    std::this_thread::sleep_for(80ms);
    EXPECT_TRUE(clock.hasExpired()) << "a helper that never waited for a processor used all the time";
    // The wait grew by 10000001000 - 1000 ns = 10 s, far more than the roughly 80 ms elapsed, so
    // nothing counts towards the 50 ms.
    schedstat("100 10000001000 5");
    EXPECT_FALSE(clock.hasExpired()) << "the ten seconds the machine kept it waiting are not the helper's";
    schedstat("100 500 1");
    EXPECT_TRUE(clock.hasExpired()) << "a reading that went back counts nothing off";
    schedstat("");
    EXPECT_TRUE(clock.hasExpired()) << "without readings the time since the start counts";

    // This process's own statistics, where the kernel keeps them.
    if (!runQueueWait(::getpid()))
        GTEST_SKIP() << "this kernel keeps no scheduler statistics";
    // A sleeping thread is not queued for a processor, so its 30 ms are not taken off and exceed
    // the 20 ms allowed.
    const HelperClock own(::getpid(), 20ms);
    std::this_thread::sleep_for(30ms);
    EXPECT_TRUE(own.hasExpired()) << "sleeping is the helper's own time";
}

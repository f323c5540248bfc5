// Running a program by path with a fixed environment, a kill at its time-out and its output collected.
#include "Platform/ProgramRunner.h"

#include <gtest/gtest.h>

using namespace orvane::platform;
using namespace std::chrono_literals;

namespace {

ProgramRun shell(const char *script, ProgramOutput output = ProgramOutput::standardOutput,
                 std::chrono::milliseconds timeout = 5s)
{
    return runProgram(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), QString::fromUtf8(script) }, timeout,
                      output);
}

} // namespace

TEST(ProgramRunner, EndingsAndOutput)
{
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
        EXPECT_EQ(run.ending == ProgramRun::Ending::exited ? run.exitStatus : -1, row.status) << row.script;
        EXPECT_EQ(run.output, row.text) << row.script;
        EXPECT_FALSE(run.timedOut);
    }
}

TEST(ProgramRunner, EnvironmentIsExactlyTheCLocale)
{
    const ProgramRun run = runProgram(QStringLiteral("/usr/bin/env"), {}, 5s, ProgramOutput::standardOutput);
    ASSERT_EQ(run.ending, ProgramRun::Ending::exited);
    EXPECT_EQ(run.output, QByteArray("LC_ALL=C\n"));
}

TEST(ProgramRunner, OverrunIsKilledAndMissingProgramNeverStarts)
{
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
    EXPECT_EQ(run.ending, ProgramRun::Ending::exited);
    EXPECT_EQ(run.output, QByteArray("done\n"));
    EXPECT_FALSE(run.timedOut);
}

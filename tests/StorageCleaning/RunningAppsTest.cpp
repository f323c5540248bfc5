#include "StorageCleaning/RunningApps.h"

#include "tests/Support/HomeBuilder.h"

#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

using namespace orvane::storage;
using orvane::testing::HomeBuilder;

namespace {

TEST(StorageRunningApps, ScriptNamesOfInterpreters)
{
    const std::pair<QStringList, const char *> cases[] = {
        { { "python3.12", "/Users/x/tool.py" }, "tool" },
        { { "node", "/usr/local/bin/npm", "install" }, "npm" },
        { { "python3", "-m", "pip", "install" }, "pip" },
        { { "env", "python3", "script.py" }, "script" },
        { { "bash", "-c", "x=1" }, "" },
        { { "sh", "-e", "A=b", "run.sh" }, "run" },
        { { "ruby", "-m" }, "" },
        { { "perl", "-1", "-2", "-3", "-4", "-5", "-6", "-7", "late.pl" }, "" },
        { { "perl", "-1", "-2", "-3", "-4", "-5", "-6", "seventh.pl" }, "seventh" },
    };
    for (const auto &[arguments, expected] : cases)
        EXPECT_EQ(RunningApps::scriptName(arguments).value_or(QString()), QString::fromUtf8(expected))
            << arguments.join(' ').toStdString();
    EXPECT_TRUE(RunningApps::isInterpreter("Python3.11"));
    EXPECT_FALSE(RunningApps::isInterpreter("pip"));
}

TEST(StorageRunningApps, AnswersItsThreeQuestions)
{
    const RunningApps running({ "com.apple.dt.Xcode", "com.acme" }, { "Cargo" },
                              { "/Users/x/Library/Caches/Foobar/a.db", "/users/x/library/caches/foo/a.db" },
                              true);
    EXPECT_TRUE(running.hasApp("COM.APPLE.DT.XCODE"));
    EXPECT_FALSE(running.hasApp("com.apple.dt.XcodeHelper"));
    EXPECT_TRUE(running.hasApp("com.acme.Tool")); // the running identifier followed by a dot and more
    EXPECT_TRUE(running.hasProcess("cargo"));
    EXPECT_FALSE(running.hasProcess("carg"));
    EXPECT_TRUE(running.isInUse("/Users/x/Library/Caches/Foo"));
    EXPECT_TRUE(running.isInUse("/Users/x/Library/Caches/Foo/"));
    EXPECT_TRUE(running.isInUse("/Users/x/Library/Caches/Foo/a.db"));
    EXPECT_FALSE(running.isInUse("/Users/x/Library/Caches/Fo"));
    const RunningApps sibling({}, {}, { "/Users/x/Library/Caches/Foobar/a.db" }, true);
    EXPECT_FALSE(sibling.isInUse("/Users/x/Library/Caches/Foo"));
    const RunningApps empty = RunningApps::read("/nonexistent-proc");
    EXPECT_FALSE(empty.seesOpenFiles());
    EXPECT_TRUE(empty.openPaths().isEmpty());
    EXPECT_FALSE(empty.isInUse("/"));
}

TEST(StorageRunningApps, ReadsOtherProcessesFromProc)
{
    HomeBuilder home;
    home.folder("work").file("work/held.txt", QByteArray("x"));
    ASSERT_TRUE(home.ok());
    // A file only this program holds open. (Its executable is no test: ctest runs other cases of
    // this same program side by side, and those are other processes.)
    QFile ownFile(home.path("own.txt"));
    ASSERT_TRUE(ownFile.open(QIODevice::WriteOnly));
    QProcess child;
    child.setWorkingDirectory(home.path("work"));
    // A shell that works in the fixture folder and holds a file in it open on descriptor 3.
    child.start("/bin/sh", { "-c", "exec 3<held.txt; echo ready; exec sleep 30" });
    ASSERT_TRUE(child.waitForReadyRead(10'000));
    // "ready" comes before the shell turns into sleep: wait until the kernel names it so.
    QFile comm(QStringLiteral("/proc/%1/comm").arg(child.processId()));
    for (int tries = 0; tries < 1000; ++tries) {
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "sleep")
            break;
        comm.close();
        QThread::msleep(10);
    }
    const RunningApps running = RunningApps::read();
    child.kill();
    child.waitForFinished();
    EXPECT_TRUE(running.seesOpenFiles());
    EXPECT_TRUE(running.hasProcess("sleep"));
    EXPECT_TRUE(running.isInUse(home.path("work")));
    EXPECT_TRUE(running.openPaths().contains(home.path("work/held.txt")));
    // This process's own files and working folder are never counted as another's.
    EXPECT_FALSE(running.openPaths().contains(home.path("own.txt")));
}

} // namespace

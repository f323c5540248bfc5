// The system-folder test with and without installed apps, keep-awake holders, the memory reading and
// the integer helpers.
#include "OrvaneVitals/Activity/ProcessProbes.h"

#include "tests/Support/HomeBuilder.h"
#include "tests/Support/PlatformFakes.h"

#include <gtest/gtest.h>
#include <limits>
#include <unistd.h>

using namespace orvane;
using namespace orvane::vitals;

// Walks a table of paths through isSystemPath. A path counts as the system's when it lies below
// one of the system folders, except under /usr/local and except when it is the exact program of an
// installed app. The bare folder /usr does not count.
TEST(ProcessProbes, SystemPaths)
{
    // The first app has no folder of its own, the second has /usr/lib/firefox-esr. The second
    // shows that sharing an app's folder is not enough: only the path of the program itself takes
    // a file out of the system's.
    const platform::DesktopAppIndex apps(
        { platform::DesktopApp { "org.gnome.TextEditor",
                                 "Text Editor",
                                 "/usr/share/applications/t.desktop",
                                 "/usr/bin/gnome-text-editor",
                                 {} },
          platform::DesktopApp { "firefox-esr", "Firefox ESR", "/usr/share/applications/firefox-esr.desktop",
                                 "/usr/lib/firefox-esr/firefox-esr", "/usr/lib/firefox-esr" } });
    const struct {
        const char *path;
        bool system;
    } cases[] = {
        { "/usr/local/bin/node", false },
        { "/usr/bin/python3", true },
        { "/bin/zsh", true },
        { "/sbin/init", true },
        { "/lib/systemd/systemd-journald", true },
        { "/opt/vendor/daemon", true },
        { "/usr/bin/gnome-text-editor", false }, // an installed app's program
        { "/usr/lib/firefox-esr/firefox-esr", false },
        { "/usr/lib/firefox-esr/plugin-container", true }, // its helper is not the app's program
        { "/home/u/bin/tool", false },
        { "/usr", false },
        { "/Library/Apple/x", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(isSystemPath(QString::fromLatin1(c.path), apps), c.system) << c.path;
}

TEST(ProcessProbes, KeepAwakeHolders)
{
    // A level or pid that is not given leaves its key out of the record, so a missing level (pid
    // 30) can be told from level 0 (pid 10).
    const auto assertion
        = [](const char *type, std::optional<qint64> level = {}, std::optional<qint64> behalf = {}) {
              QVariantMap record { { "AssertType", QString::fromLatin1(type) } };
              if (level)
                  record.insert("AssertLevel", *level);
              if (behalf)
                  record.insert("AssertionOnBehalfOfPID", *behalf);
              return record;
          };
    PowerAssertions assertions;
    assertions[10] = { assertion("PreventUserIdleSystemSleep", 0) }; // level 0: not held
    assertions[20] = { assertion("PreventUserIdleSystemSleep", 255, 77) }; // on behalf of 77
    assertions[30] = { assertion("NoDisplaySleepAssertion") };
    assertions[40] = { assertion("UserIsActive") }; // not a sleep type
    // The same type does not count at pid 40. Here AssertionTrueType names a sleep type, and that
    // is enough to make pid 50 a holder.
    QVariantMap trueType = assertion("UserIsActive");
    trueType.insert("AssertionTrueType", QStringLiteral("PreventSystemSleep"));
    assertions[50] = { trueType };
    assertions[60] = { QVariantMap { { "AssertType", 5 } } }; // a type that is not text
    // Pid 77 appears in place of 20, because the assertion is charged to the process it was made
    // for.
    EXPECT_EQ(keepAwakePids(assertions), (QSet<qint32> { 77, 30, 50 }));
    EXPECT_TRUE(keepAwakePids(std::optional<PowerAssertions>()).isEmpty());
}

TEST(ProcessProbes, MemoryReading)
{
    platform::FakeMemory reader;
    EXPECT_EQ(readMemory(reader), std::nullopt);
    platform::MemoryFigures figures;
    figures.totalBytes = 1000;
    // The parts are 100, 20 and 3, so a sum other than 123 shows which of them went missing. Swap
    // (7) is kept out of it.
    figures.appBytes = 100;
    figures.wiredBytes = 20;
    figures.compressedBytes = 3;
    figures.swapUsedBytes = 7;
    figures.pressure = platform::MemoryPressureLevel::warning;
    reader.value.set(figures);
    const auto memory = readMemory(reader);
    ASSERT_TRUE(memory);
    EXPECT_EQ(memory->usedBytes, 123u);
    EXPECT_EQ(memory->swapUsedBytes, 7u);
    EXPECT_EQ(memory->pressure, VitalsSnapshot::Pressure::warning);
}

TEST(ProcessProbes, ScaledTicksAndProperties)
{
    const quint64 most = std::numeric_limits<quint64>::max();
    // 24 × 125 / 3 = 1000. A divisor of zero, as in the next check, gives the largest value
    // instead of a division by zero.
    EXPECT_EQ(scaledTicks(24, 125, 3), 1000u);
    EXPECT_EQ(scaledTicks(5, 1, 0), most);
    EXPECT_EQ(scaledTicks(most, 2, 1), most); // the quotient does not fit
    // The product needs 65 bits although the result fits in 64, so the intermediate value must be
    // wider than quint64 or it would wrap.
    EXPECT_EQ(scaledTicks(most, 2, 2), most - 0); // it does: (2^64 - 1) × 2 / 2
    EXPECT_EQ(machTimebase(), (Timebase { 1, 1 }));

    EXPECT_EQ(int64FromProperty(std::nullopt), std::nullopt);
    EXPECT_EQ(int64FromProperty(QVariant(qint64(42))), 42);
    // QVariant itself would turn this text into 42 and true into 1, so the type has to be checked
    // before converting.
    EXPECT_EQ(int64FromProperty(QVariant(QStringLiteral("42"))), std::nullopt);
    EXPECT_EQ(int64FromProperty(QVariant(true)), std::nullopt); // a Boolean is not a number
    EXPECT_EQ(int64FromProperty(QVariant(7.9)), 8); // a real, to the nearest integer
    EXPECT_EQ(int64FromProperty(QVariant(qint64(1) << 60)), qint64(1) << 60);
}

TEST(ProcessProbes, KernelValuesUnderProcSys)
{
    orvane::testing::HomeBuilder root;
    root.file("proc/sys/vm/swappiness", QByteArray("60\n")).file("proc/sys/kernel/text", QByteArray("x\n"));
    ASSERT_TRUE(root.ok()) << root.errorText().toStdString();
    const platform::SystemRoot fixture(root.root());
    // The dot in the name becomes a folder step: vm.swappiness is read from proc/sys/vm/swappiness
    // below the root. The line end after 60 does not spoil the number.
    EXPECT_EQ(sysctlInteger(QStringLiteral("vm.swappiness"), fixture), 60);
    EXPECT_EQ(sysctlInteger(QStringLiteral("kernel.text"), fixture), std::nullopt);
    EXPECT_EQ(sysctlInteger(QStringLiteral("vm.missing"), fixture), std::nullopt);
    EXPECT_EQ(sysctlInteger(QStringLiteral("vm/../../etc"), fixture), std::nullopt);
}

TEST(ProcessProbes, ThisProcessOnTheMachine)
{
    const platform::LinuxProcessTable table;
    const platform::LinuxProcessFacts facts;
    const qint32 self = static_cast<qint32>(::getpid());
    EXPECT_EQ(userID(self, facts), static_cast<quint32>(::geteuid()));
    EXPECT_TRUE(processPath(self, table).has_value());
    // Linux hands out no pid this high (its limit is 4194304), so no process can answer.
    EXPECT_EQ(userID(0x7FFFFFF0, facts), std::nullopt);
}

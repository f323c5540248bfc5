/*
 * Builds small load readings by hand and checks what a LoadPlan makes of them: which processes it
 * moves, which are already in the background, and which applications it offers to quit. The
 * helpers supply values that pass the rules, and a table row then changes what one rule looks at,
 * so a failing row names the rule concerned. Constructing a plan from a reading, a moving flag and
 * a Quitting mode fills its lists, while the static methods run the quitting, grouping and wording
 * steps on their own. The later tests fix order and caps, which callers can see in the resulting
 * lists.
 */
#include "OrvaneSpec/Health/LoadPlan.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace orvane;

namespace {

// A process that passes the rules for moving when its share is high enough. The command is copied
// from the name here, so a row that later changes p.name leaves the command at "render", and each
// of the two is tested separately.
LoadProcess busy(qint32 pid, double cpu, const char *name = "render")
{
    LoadProcess p;
    p.pid = pid;
    p.started = 100;
    p.name = QString::fromLatin1(name);
    p.command = p.name;
    p.path = QStringLiteral("/home/ana/bin/") + p.name;
    p.isMine = true;
    p.cpuPercent = cpu;
    p.isLaunchdJob = false;
    return p;
}

// Unused for 45 minutes and 1 % busy, so with the defaults it is the size that decides whether it
// may be quit. Pid 700 differs both from the 4242 of readingOf and from the 900 of the process
// under test.
LoadApp idleApp(const char *name, quint64 bytes)
{
    LoadApp a;
    a.name = QString::fromLatin1(name);
    a.pid = 700;
    a.bundle = QStringLiteral("/usr/share/applications/") + a.name + QStringLiteral(".desktop");
    a.unusedMinutes = 45;
    a.memoryBytes = bytes;
    a.cpuPercent = 1;
    return a;
}

LoadReading readingOf(QList<LoadProcess> processes, QList<LoadApp> apps = {})
{
    LoadReading r;
    r.processes = std::move(processes);
    r.apps = std::move(apps);
    // The pid that the rules treat as this application's own; the "this application" row for
    // quitting repeats the number.
    r.orvane = 4242;
    return r;
}

QList<qint32> pids(const QList<LoadProcess> &list)
{
    QList<qint32> all;
    for (const LoadProcess &p : list)
        all.append(p.pid);
    return all;
}

} // namespace

TEST(LoadPlan, EachRuleForMoving)
{
    struct Case {
        const char *what;
        // Gets the reading as well as the process, because the rules on the front app and on the
        // own pid compare the two.
        std::function<void(LoadProcess &, LoadReading &)> change;
        bool moved;
    };
    const QList<Case> cases = {
        { "plain busy process", [](LoadProcess &, LoadReading &) {}, true },
        { "exactly 20 %", [](LoadProcess &p, LoadReading &) { p.cpuPercent = 20.0; }, true },
        { "19.99 %", [](LoadProcess &p, LoadReading &) { p.cpuPercent = 19.99; }, false },
        { "share not a number",
          [](LoadProcess &p, LoadReading &) { p.cpuPercent = std::numeric_limits<double>::quiet_NaN(); },
          false },
        { "another user's", [](LoadProcess &p, LoadReading &) { p.isMine = false; }, false },
        { "this application's pid", [](LoadProcess &p, LoadReading &r) { p.pid = r.orvane; }, false },
        { "pid 1", [](LoadProcess &p, LoadReading &) { p.pid = 1; }, false },
        { "system path, not a service's job",
          [](LoadProcess &p, LoadReading &) { p.path = QStringLiteral("/usr/bin/xz"); }, true },
        { "system path, a service's job",
          [](LoadProcess &p, LoadReading &) {
              // Same path as the row before, which is moved; the job flag alone keeps this one in
              // place.
              p.path = QStringLiteral("/usr/bin/xz");
              p.isLaunchdJob = true;
          },
          false },
        { "system path, unknown whether a job",
          [](LoadProcess &p, LoadReading &) {
              // An empty flag on a system path counts against moving, just as a true one does.
              p.path = QStringLiteral("/usr/libexec/tracker-miner-fs-3");
              p.isLaunchdJob.reset();
          },
          false },
        { "/usr/local is not the system's",
          [](LoadProcess &p, LoadReading &) {
              // The flag is empty here too, but this folder does not count as a system path, so
              // the unknown answer does no harm.
              p.path = QStringLiteral("/usr/local/bin/render");
              p.isLaunchdJob.reset();
          },
          true },
        { "a desktop entry's program in a system folder",
          [](LoadProcess &p, LoadReading &) {
              p.path = QStringLiteral("/usr/lib/firefox-esr/firefox-esr");
              // Belonging to a desktop entry lets the process move in spite of its folder and the
              // empty job flag.
              p.app = QStringLiteral("/usr/share/applications/firefox-esr.desktop");
              p.isLaunchdJob.reset();
          },
          true },
        { "a system name by command",
          [](LoadProcess &p, LoadReading &) { p.command = QStringLiteral("MDS_stores"); }, false },
        { "a system name by name",
          [](LoadProcess &p, LoadReading &) { p.name = QStringLiteral("WindowServer"); }, false },
        { "the session's compositor",
          [](LoadProcess &p, LoadReading &) { p.command = QStringLiteral("gnome-shell"); }, false },
        { "the sound server", [](LoadProcess &p, LoadReading &) { p.name = QStringLiteral("PipeWire"); },
          false },
        { "this application's program",
          [](LoadProcess &p, LoadReading &) { p.command = QStringLiteral("orvane-quon"); }, false },
        { "this application by name",
          [](LoadProcess &p, LoadReading &) { p.name = QStringLiteral("Orvane Helper"); }, false },
        { "a name that only starts like it",
          [](LoadProcess &p, LoadReading &) { p.name = QStringLiteral("orvanehelper"); }, true },
        { "the front app's own process",
          [](LoadProcess &p, LoadReading &r) {
              // The size of 1 byte is far below the limit for quitting, and plays no part in what
              // is moved.
              r.apps = { idleApp("Editor", 1) };
              r.apps[0].isFront = true;
              r.apps[0].pid = p.pid;
          },
          false },
        { "a process of the front app's entry",
          [](LoadProcess &p, LoadReading &r) {
              r.apps = { idleApp("Editor", 1) };
              r.apps[0].isFront = true;
              // Pid 700 and the name "Editor" do not match the process, so the entry's path is the
              // one link between them.
              p.app = r.apps[0].bundle;
          },
          false },
        { "named like the front app",
          [](LoadProcess &, LoadReading &r) {
              // Here the name is the link: pid 700 is not 900 and p.app is unset. The next row has
              // the same app without isFront, and the process moves.
              r.apps = { idleApp("render", 1) };
              r.apps[0].isFront = true;
          },
          false },
        { "an app not in front", [](LoadProcess &, LoadReading &r) { r.apps = { idleApp("render", 1) }; },
          true },
    };
    for (const Case &c : cases) {
        LoadProcess p = busy(900, 55);
        LoadReading r = readingOf({});
        c.change(p, r);
        // The list holds copies, so the process goes in after the change; put in earlier, it would
        // still have the values of busy().
        r.processes = { p };
        EXPECT_EQ(LoadPlan(r, true, LoadPlan::Quitting::never).moves.size(), c.moved ? 1 : 0) << c.what;
        // With the moving flag off nothing is moved, not even in the rows that expect a move
        // above.
        EXPECT_TRUE(LoadPlan(r, false, LoadPlan::Quitting::never).moves.isEmpty()) << c.what;
    }
}

TEST(LoadPlan, OrdersSplitsAndCapsTheMoves)
{
    // Pids 100 to 109 get 30 to 39 %, and 110 to 115 get 90 %.
    QList<LoadProcess> processes;
    for (qint32 pid = 100; pid < 116; ++pid)
        processes.append(busy(pid, pid >= 110 ? 90 : 30 + pid % 10));
    processes[0].isBackground = true; // 30 %
    processes[15].isBackground = true; // 90 %, the highest pid of the equal shares
    const LoadPlan plan(readingOf(processes), true, LoadPlan::Quitting::never);

    // Highest share first, equal shares by rising pid. Without the two in the background 14
    // processes qualify: 110 to 114 at 90 %, then 109 down to 101. The cap of 12 drops 102 and
    // 101.
    EXPECT_EQ(pids(plan.moves),
              (QList<qint32> { 110, 111, 112, 113, 114, 109, 108, 107, 106, 105, 104, 103 }));
    // Background processes are listed apart, 115 with 90 % ahead of 100 with 30 %, the reverse of
    // the order they were put in.
    EXPECT_EQ(pids(plan.already), (QList<qint32> { 115, 100 }));
}

TEST(LoadPlan, EachRuleForQuitting)
{
    struct Case {
        const char *what;
        std::function<void(LoadApp &)> change;
        bool offered;
    };
    const QList<Case> cases = {
        { "at every limit",
          [](LoadApp &a) {
              // 500 times 1024 times 1024 bytes. Size and idle time include their limit, while the
              // share must stay below 10 %; the rows after this one go just past each of the
              // three.
              a.memoryBytes = 524288000;
              a.cpuPercent = 9.99;
              a.unusedMinutes = 30;
          },
          true },
        { "10 % busy", [](LoadApp &a) { a.cpuPercent = 10.0; }, false },
        { "used 29.9 minutes ago", [](LoadApp &a) { a.unusedMinutes = 29.9; }, false },
        { "last use unknown", [](LoadApp &a) { a.unusedMinutes.reset(); }, false },
        { "a byte too small", [](LoadApp &a) { a.memoryBytes = 524287999; }, false },
        { "in front", [](LoadApp &a) { a.isFront = true; }, false },
        { "this application", [](LoadApp &a) { a.pid = 4242; }, false },
        { "pid 1", [](LoadApp &a) { a.pid = 1; }, false },
        { "a system app id", [](LoadApp &a) { a.bundleIdentifier = QStringLiteral("com.apple.Finder"); },
          false },
        { "another app id", [](LoadApp &a) { a.bundleIdentifier = QStringLiteral("org.gnome.Maps"); }, true },
        { "a system bundle",
          [](LoadApp &a) { a.bundle = QStringLiteral("/System/Library/CoreServices/X.app"); }, false },
        { "named as this application", [](LoadApp &a) { a.name = QStringLiteral("Orvane"); }, false },
        { "keeps the machine awake", [](LoadApp &a) { a.keepsAwake = true; }, false },
    };
    for (const Case &c : cases) {
        LoadApp a = idleApp("Maps", 600000000);
        c.change(a);
        // Built after the change, since the reading holds a copy of the app.
        const LoadReading r = readingOf({}, { a });
        EXPECT_EQ(LoadPlan::mayQuit(a, r), c.offered) << c.what;
        // The list must agree with the single answer of mayQuit, so that both follow the same
        // rules.
        EXPECT_EQ(LoadPlan::quitsIn(r, LoadPlan::Quitting::asked).size(), c.offered ? 1 : 0) << c.what;
    }
}

TEST(LoadPlan, QuitsFollowPressureOrderAndCap)
{
    // All five pass the rules for quitting, even "e" with 550000000 bytes, so what is missing
    // below was removed by the mode or the cap.
    LoadReading r = readingOf({},
                              { idleApp("b", 600000000), idleApp("a", 600000000), idleApp("c", 900000000),
                                idleApp("d", 700000000), idleApp("e", 550000000) });
    auto names = [](const QList<LoadApp> &apps) {
        QStringList all;
        for (const LoadApp &a : apps)
            all.append(a.name);
        return all;
    };
    // The reading has no pressure set yet, which gives this mode nothing to offer.
    EXPECT_TRUE(LoadPlan(r, true, LoadPlan::Quitting::underPressure).quits.isEmpty());
    EXPECT_TRUE(LoadPlan(r, true, LoadPlan::Quitting::never).quits.isEmpty());
    // Largest first, and "a" before "b" at equal size although "b" was put in first. The cap of
    // four leaves out "e". Switching off moving has no effect on the quits.
    EXPECT_EQ(names(LoadPlan(r, false, LoadPlan::Quitting::asked).quits),
              (QStringList { "c", "d", "a", "b" }));
    // A warning is already enough for underPressure, and the list is then the same as when asked.
    r.pressure = VitalsSnapshot::Pressure::warning;
    EXPECT_EQ(names(LoadPlan::quitsIn(r, LoadPlan::Quitting::underPressure)),
              (QStringList { "c", "d", "a", "b" }));
}

TEST(LoadPlan, GroupsMovedProcessesByExactName)
{
    LoadProcess first = busy(10, 30, "cc1plus");
    first.app = QStringLiteral("/usr/share/applications/ide.desktop");
    LoadProcess second = busy(11, 45, "cc1plus");
    second.path = QStringLiteral("/elsewhere/cc1plus");
    // The two cc1plus add up to 30 + 45 = 75, level with CC1PLUS and brotli, and zstd comes last
    // with 70. Names that differ in case stay separate groups.
    const QList<LoadBalanced::Moved> groups = LoadPlan::groupMoved(
        { first, busy(12, 70, "zstd"), second, busy(13, 75, "CC1PLUS"), busy(14, 75, "brotli") });

    ASSERT_EQ(groups.size(), 4);
    // Equal sums by code point: capitals first.
    EXPECT_EQ(groups[0].name, "CC1PLUS");
    EXPECT_EQ(groups[1].name, "brotli");
    // Count 2 and sum 75; app and path come from the first process of the group, not from the one
    // in /elsewhere.
    EXPECT_EQ(groups[2], (LoadBalanced::Moved { "cc1plus", 2, 75, first.app, first.path }));
    EXPECT_EQ(groups[3].name, "zstd");
}

TEST(LoadPlan, MinutesText)
{
    // Rounds down throughout: to whole minutes below 10, to steps of five below 60 (47 gives 45),
    // then to whole hours (150 gives 2). One minute or one hour is written without a number, and
    // negative or undefined input reads as "minute".
    const QList<std::pair<double, const char *>> cases = {
        { 0, "minute" },      { 1.9, "minute" },
        { 2, "2 minutes" },   { 9.9, "9 minutes" },
        { 10, "10 minutes" }, { 30, "30 minutes" },
        { 47, "45 minutes" }, { 59.9, "55 minutes" },
        { 60, "hour" },       { 90, "hour" },
        { 120, "2 hours" },   { 150, "2 hours" },
        { -5, "minute" },     { std::numeric_limits<double>::quiet_NaN(), "minute" },
    };
    for (const auto &[minutes, text] : cases)
        EXPECT_EQ(LoadPlan::minutesText(minutes), QString::fromLatin1(text)) << minutes;
}

TEST(LoadPlan, QuittingTexts)
{
    EXPECT_EQ(toString(LoadPlan::Quitting::underPressure), "underPressure");
    EXPECT_EQ(fromString<LoadPlan::Quitting>(u"asked"), LoadPlan::Quitting::asked);
    // An unknown word gives an empty result, not a default mode.
    EXPECT_FALSE(fromString<LoadPlan::Quitting>(u"sometimes").has_value());
}

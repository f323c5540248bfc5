// The kernel's list read into entries, a process's kind and shown name, and the settling of helpers'
// apps, over made-up process tables and installed apps.
#include "ActivityFakes.h"
#include "tests/Support/HomeBuilder.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::vitals;
using orvane::testing::FakeMachine;
using orvane::testing::FakeProcess;

namespace {

// Three ways an app can be installed: a program in a shared folder with no folder of its own, a
// program in its own folder, and a script beside the real program. The tests hand this index over
// directly or put it into the fake machine.
const platform::DesktopAppIndex apps({
    { "org.gnome.TextEditor",
      "Text Editor",
      "/usr/share/applications/org.gnome.TextEditor.desktop",
      "/usr/bin/gnome-text-editor",
      {} },
    { "firefox-esr", "Firefox ESR", "/usr/share/applications/firefox-esr.desktop",
      "/usr/lib/firefox-esr/firefox-esr", "/usr/lib/firefox-esr" },
    // Its entry starts soffice, a shell script, which starts the real program beside it.
    { "office", "Office", "/usr/share/applications/office.desktop", "/usr/lib/office/program/soffice",
      "/usr/lib/office/program" },
});

} // namespace

// Reads the whole list, then single entries, which must equal those of the list.
TEST(ProcessList, EntriesFromTheKernelList)
{
    FakeMachine machine;
    machine.processFacts.boot.set(1'700'000'000);
    machine.add({ .pid = 1, .parent = 0, .uid = 0, .command = "systemd", .startTicks = 1 });
    // The user's own service manager: a systemd that pid 1 started. Its children count as started
    // by a service manager, just like those of pid 1, whereas bash below has an ordinary parent.
    machine.add({ .pid = 900, .parent = 1, .command = "systemd", .startTicks = 500 });
    machine.add({ .pid = 901, .parent = 900, .command = "pipewire", .startTicks = 250 });
    machine.add({ .pid = 902, .parent = 901, .command = "bash", .startTicks = 300, .state = 'Z' });
    const ProcessList list(machine.processes, machine.processFacts, machine.apps);
    const auto entries = list.readEntries();
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 4);
    const ProcessListEntry &pipewire = entries->at(2);
    EXPECT_EQ(pipewire.name, QStringLiteral("pipewire"));
    EXPECT_EQ(pipewire.uid, 1000u);
    // Tick 250 at 100 ticks a second is 2.5 s after boot, so the start is the boot time plus 2500
    // ms.
    EXPECT_EQ(pipewire.started, QDateTime::fromMSecsSinceEpoch(1'700'000'002'500, Qt::UTC));
    EXPECT_TRUE(pipewire.parentIsServiceManager); // the user's systemd manager
    EXPECT_TRUE(entries->at(1).parentIsServiceManager); // pid 1
    EXPECT_FALSE(entries->at(3).parentIsServiceManager);
    EXPECT_TRUE(entries->at(3).isZombie);
    EXPECT_EQ(list.readEntry(901), pipewire);
    EXPECT_EQ(list.readEntry(77), std::nullopt);
    // Pid 0 gets the same empty answer as a pid that isn't in the table.
    EXPECT_EQ(list.readEntry(0), std::nullopt);

    // A start that falls on 1970 itself cannot be dated.
    machine.processFacts.boot.set(0);
    EXPECT_EQ(list.readEntry(1)->started, std::nullopt);
    // A table that can't be listed gives no list, which differs from an empty one.
    machine.processes.setListable(false);
    EXPECT_EQ(list.readEntries(), std::nullopt);
}

// The kind depends on the path, the owner and the starter, which come in as arguments, and on the
// process's group and its parent's program, which the list looks up in the machine.
TEST(ProcessList, KindsByPathUserAndStarter)
{
    FakeMachine machine;
    const ProcessList list(machine.processes, machine.processFacts, machine.apps);
    // The cases also fix which rule wins. Another user's process is the system's even if it runs
    // an app, and an installed app's program is an app even if the service manager started it as a
    // group leader. A path with two dots is judged by where it leads, here out of the program
    // folder.
    const struct {
        const char *what;
        std::optional<QString> path;
        bool mine;
        bool byServiceManager;
        bool groupLeader;
        ProcessKind kind;
        // Left null in most cases, which means that the parent can't be looked up.
        const char *parentProgram = nullptr; // the program of the parent, when it is read
    } cases[] = {
        { "own process without a path", std::nullopt, true, false, true, ProcessKind::background },
        { "another user's without a path", std::nullopt, false, false, true, ProcessKind::system },
        { "another user's app", "/usr/bin/gnome-text-editor", false, false, true, ProcessKind::system },
        { "a shell a terminal started", "/usr/bin/bash", true, false, true, ProcessKind::background },
        { "a daemon the service manager runs as its own group", "/usr/libexec/indexer", true, true, true,
          ProcessKind::system },
        { "the same started by the manager inside another group", "/usr/libexec/indexer", true, true, false,
          ProcessKind::background },
        { "an installed app's program", "/usr/bin/gnome-text-editor", true, true, true, ProcessKind::app },
        { "an app in its own folder", "/usr/lib/firefox-esr/firefox-esr", true, false, true,
          ProcessKind::app },
        { "the app's helper is a system program of its folder", "/usr/lib/firefox-esr/plugin-container", true,
          true, true, ProcessKind::system },
        { "a program of the user's own", "/home/u/bin/tool", true, true, true, ProcessKind::background },
        { "/usr/local is the user's", "/usr/local/bin/node", true, true, true, ProcessKind::background },
        { "a computer app bundle's main program", "/Applications/Editor.app/Contents/MacOS/Editor", true,
          true, true, ProcessKind::app },
        { "reached through its program folder", "/Applications/Editor.app/Contents/MacOS/../Resources/x",
          true, true, true, ProcessKind::background },
        { "Finder", "/System/Library/CoreServices/Finder.app/Contents/MacOS/Finder", true, true, true,
          ProcessKind::app },
        { "Terminal", "/System/Applications/Utilities/Terminal.app/Contents/MacOS/Terminal", true, true, true,
          ProcessKind::app },
        { "a wrapper script's real program, under the script's shell", "/usr/lib/office/program/soffice.bin",
          true, false, true, ProcessKind::app, "/usr/bin/dash" },
        { "the same under a launcher of the app's own", "/usr/lib/office/program/soffice.bin", true, false,
          true, ProcessKind::background, "/usr/lib/office/program/oosplash" },
    };
    for (const auto &c : cases) {
        ProcessListEntry entry;
        entry.pid = 50;
        // The parent is pid 1 for a process of the service manager and 40 otherwise, the pid under
        // which the parent's program is set below.
        entry.parent = c.byServiceManager ? 1 : 40;
        entry.parentIsServiceManager = c.byServiceManager;
        // A process leads its group when the group has its own pid, so 50 makes it a leader and 49
        // doesn't.
        machine.add({ .pid = 50, .group = c.groupLeader ? 50 : 49 });
        // One machine serves all the cases, so a parent set for one of them has to be removed
        // again, or it would decide the next.
        if (c.parentProgram)
            machine.add({ .pid = 40, .path = QString::fromLatin1(c.parentProgram) });
        else
            machine.remove(40);
        EXPECT_EQ(list.kindOf(entry, c.path, c.mine, apps), c.kind) << c.what;
    }
}

// The shell running the script is 40, the real program 50 and its helper 51. All that ties 50 to
// the entry is the shared folder and the shell above it.
TEST(ProcessList, AWrapperScriptsRealProgramIsItsApp)
{
    FakeMachine machine;
    // Unlike kindOf, makeIdentity is given no index, so the apps have to be installed in the
    // machine the list reads from.
    machine.apps.value.set(apps);
    const QString program = QStringLiteral("/usr/lib/office/program");
    machine.add({ .pid = 40, .command = "soffice", .path = "/usr/bin/dash" });
    machine.add({ .pid = 50, .parent = 40, .command = "soffice.bin", .path = program + "/soffice.bin" });
    machine.add({ .pid = 51, .parent = 50, .command = "python3", .path = program + "/python" });
    const ProcessList list(machine.processes, machine.processFacts, machine.apps);
    const ProcessIdentity office = list.makeIdentity(*list.readEntry(50), true);
    EXPECT_EQ(office.kind, ProcessKind::app);
    EXPECT_EQ(office.name, QStringLiteral("Office"));
    EXPECT_EQ(office.app, QStringLiteral("Office"));
    // It lies in the app's folder too, but its parent is the real program and not a shell, so it
    // is no second app. It keeps the app's name beside its own, which is taken from the path,
    // python, and not from the command, python3.
    const ProcessIdentity helper = list.makeIdentity(*list.readEntry(51), true);
    EXPECT_EQ(helper.kind, ProcessKind::background);
    EXPECT_EQ(helper.name, QStringLiteral("python"));
    EXPECT_EQ(helper.app, QStringLiteral("Office"));
}

// The name is built from the path where there is one, then from the command, and as a last resort
// from the pid, 77 here.
TEST(ProcessList, DisplayNames)
{
    // The kernel cuts a command to 15 characters, so gnome-text-edit can't be matched or shown as
    // it is; the path leads to the full name. A program that is the main one of its innermost
    // bundle gets no addition, any other one in a bundle is marked with the app it comes from.
    const struct {
        std::optional<QString> path;
        QString name;
        QString shown;
    } cases[] = {
        { "/Applications/Editor.app/Contents/MacOS/Editor", "Editor", "Editor" },
        { "/Applications/Editor.app/Contents/Resources/convert", "convert", "convert (from Editor)" },
        { "/Applications/Kit.app/Contents/Developer/Applications/Viewer.app/Contents/MacOS/Viewer", "Viewer",
          "Viewer (from Kit's developer tools)" },
        { "/Applications/Editor.app/Contents/Library/LoginItems/Editor Helper.app/Contents/MacOS/Editor "
          "Helper",
          "Editor Helper", "Editor Helper" },
        { "/usr/libexec/indexer", "indexer", "indexer" },
        { "/usr/bin/gnome-text-editor", "gnome-text-edit", "Text Editor" },
        { "/usr/lib/firefox-esr/plugin-container", "plugin-contain", "plugin-container" },
        { std::nullopt, "kworker/0:1", "kworker/0:1" },
        { std::nullopt, "", "Process 77" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProcessList::displayName(77, c.path, c.name, apps), c.shown)
            << c.path.value_or("no path").toStdString();
}

// settleApps changes the rows in place. A helper keeps its app only if that app is found above it
// in the list; otherwise the name has to say where the helper comes from.
TEST(ProcessList, HelpersKeepTheirAppOnlyUnderIt)
{
    const auto row = [](qint32 pid, std::optional<qint32> parent, QString name, ProcessKind kind,
                        std::optional<QString> app, std::optional<QString> path) {
        ProcessRow r;
        r.pid = pid;
        r.parent = parent;
        r.name = std::move(name);
        r.kind = kind;
        r.app = std::move(app);
        r.path = std::move(path);
        return r;
    };
    const QString helper = "/Applications/Editor.app/Contents/Library/LoginItems/Editor "
                           "Helper.app/Contents/MacOS/Editor Helper";
    // Rows 11 and 12 are the same helper, once below the app's row 10 and once below pid 1. Rows
    // 13 and 14 name an app that has no row here, the first with a plain name and the second with
    // the addition already in it.
    QList<ProcessRow> rows = {
        row(10, 1, "Firefox ESR", ProcessKind::app, "Firefox ESR", "/usr/lib/firefox-esr/firefox-esr"),
        row(11, 10, "plugin-container", ProcessKind::background, "Firefox ESR",
            "/usr/lib/firefox-esr/plugin-container"),
        row(12, 1, "plugin-container", ProcessKind::background, "Firefox ESR",
            "/usr/lib/firefox-esr/plugin-container"),
        row(13, 1, "Editor Helper", ProcessKind::background, "Editor", helper),
        row(14, 1, "x (from Editor)", ProcessKind::background, "Editor",
            "/Applications/Editor.app/Contents/x"),
    };
    ProcessList::settleApps(rows, apps);
    EXPECT_EQ(rows[1].app, QStringLiteral("Firefox ESR")); // under its app
    EXPECT_EQ(rows[1].name, QStringLiteral("plugin-container"));
    EXPECT_EQ(rows[2].app, std::nullopt); // on its own
    EXPECT_EQ(rows[2].name, QStringLiteral("plugin-container (from Firefox ESR)"));
    // displayName gives this helper no addition, as it is the main program of its own bundle; it
    // is added here because the app is not above it.
    EXPECT_EQ(rows[3].name, QStringLiteral("Editor Helper (from Editor)"));
    EXPECT_EQ(rows[4].name, QStringLiteral("x (from Editor)")); // never twice
    EXPECT_EQ(rows[0].app, QStringLiteral("Firefox ESR"));
}

namespace {

// Writes a line in the form of the kernel's stat file, where the position gives the meaning. The
// thread count, always 2 here, is the 20th field and the start tick the 22nd, so a value added or
// dropped in between would shift what is read.
QByteArray statLine(qint32 pid, const QByteArray &name, qint32 parent, qint32 group, quint64 start)
{
    return QByteArray::number(pid) + " (" + name + ") S " + QByteArray::number(parent) + ' '
        + QByteArray::number(group) + " 1 0 -1 4194560 100 0 0 0 7 3 0 0 20 0 2 0 "
        + QByteArray::number(start) + " 1000000 25 18446744073709551615\n";
}

// The Uid line holds four ids, the real, effective, saved and file system one. They are all the
// same here, so it makes no difference which is read.
QByteArray status(quint32 uid)
{
    const QByteArray id = QByteArray::number(uid);
    return "Name:\tx\nUid:\t" + id + '\t' + id + '\t' + id + '\t' + id + "\n";
}

} // namespace

// The same reading as from the fakes, but with the Linux classes on a folder laid out like /proc.
// The name of 42 has brackets and spaces inside, so a reader that stops at the first closing
// bracket would get the later fields wrong.
TEST(ProcessList, FromAMadeUpProc)
{
    orvane::testing::HomeBuilder root;
    root.file("proc/stat", QByteArray("cpu  1 2 3 4\nbtime 1700000000\n"))
        .file("proc/1/status", status(0))
        .file("proc/1/stat", statLine(1, "systemd", 0, 1, 1))
        .file("proc/42/status", status(1000))
        .file("proc/42/stat", statLine(42, "my (odd) name", 1, 42, 250))
        .symlink("proc/42/exe", "/usr/libexec/indexer (deleted)")
        .file("proc/43/status", status(1000))
        .file("proc/43/stat", statLine(43, "bash", 1, 40, 300))
        .symlink("proc/43/exe", "/usr/bin/bash")
        .folder("proc/44"); // ended while the list was read: no files left
    ASSERT_TRUE(root.ok()) << root.errorText().toStdString();
    const platform::SystemRoot fixture(root.root());
    const platform::LinuxProcessTable table(fixture);
    const platform::LinuxProcessFacts facts(fixture);
    // Declared before the list, which goes on reading from it, and left without any app, so no
    // kind or name below comes from a desktop entry.
    platform::FakeDesktopApps noApps;
    const ProcessList list(table, facts, noApps);
    auto entries = list.readEntries();
    ASSERT_TRUE(entries);
    // A folder gives its entries in no fixed order, so they are sorted by pid before they are
    // picked by position: 1, 42, 43.
    std::sort(entries->begin(), entries->end(),
              [](const ProcessListEntry &a, const ProcessListEntry &b) { return a.pid < b.pid; });
    // Folder 44 has no files to read and is passed over; it doesn't make the whole list fail.
    ASSERT_EQ(entries->size(), 3);
    const ProcessListEntry &indexer = entries->at(1);
    EXPECT_EQ(indexer.name, QStringLiteral("my (odd) name"));
    EXPECT_EQ(indexer.uid, 1000u);
    EXPECT_EQ(indexer.parent, 1);
    EXPECT_TRUE(indexer.parentIsServiceManager);
    EXPECT_EQ(indexer.threads, 2);
    EXPECT_EQ(indexer.startTicks, 250u);
    // The tick rate comes from the running system, so the expected start is worked out from it. At
    // 100 ticks a second, 250 000 / 100 adds 2500 ms.
    const qint64 ticks = qint64(table.ticksPerSecond());
    EXPECT_EQ(indexer.started, QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + 250'000 / ticks, Qt::UTC));

    // Started by the service manager as the leader of its own group: a system program. The same
    // kind of program started inside another group works for the user's programs.
    const ProcessIdentity daemon = list.makeIdentity(indexer, true);
    // The kernel adds a mark to the link when the program's file has been removed, as after an
    // update. It is no part of the path and has to be cut off, or the name and the kind would be
    // taken from a wrong path.
    EXPECT_EQ(daemon.path, QStringLiteral("/usr/libexec/indexer"));
    EXPECT_EQ(daemon.name, QStringLiteral("indexer"));
    EXPECT_EQ(daemon.kind, ProcessKind::system);
    // Process 43 belongs to group 40, so it doesn't lead its own and is not the system's while it
    // is the user's. Passed as another user's, the very same entry is.
    EXPECT_EQ(list.makeIdentity(entries->at(2), true).kind, ProcessKind::background);
    EXPECT_EQ(list.makeIdentity(entries->at(2), false).kind, ProcessKind::system);
}

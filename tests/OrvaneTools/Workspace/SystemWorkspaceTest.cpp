// The live desktop workspace over a made-up desktop: a temporary XDG tree of desktop entries and a
// mimeapps.list read by the real GIO, a private session bus with a stand-in file manager, made-up
// processes and a made-up window manager.
#include "OrvaneTools/Workspace/SystemWorkspace.h"

#include "OrvaneTools/Apps/AppTools.h"
#include "Platform/DesktopHandOver.h"
#include "Platform/DesktopLaunching.h"
#include "Platform/DesktopSettings.h"
#include "Platform/ProcessEnding.h"
#include "Platform/ProcessTable.h"
#include "tests/Support/HomeBuilder.h"
#include "tests/Support/PlatformFakes.h"
#include "tests/Support/PrivateBus.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>

using namespace orvane;
using namespace orvane::tools;
using orvane::testing::HomeBuilder;

namespace {

// Hand-overs as asked; each answers as the test sets.
class FakeHandOver final : public platform::DesktopHandOver {
public:
    // The address is recorded before the answer is given, so an address that is turned down with
    // `takes` false still shows in the list. An empty list after a refusal therefore proves that
    // the workspace stopped the link itself, before it reached the desktop.
    bool openAddress(const QString &address) override
    {
        addresses.append(address);
        return takes;
    }
    void reveal(const QList<QUrl> &items) override { revealed.append(items); }
    // The panel's name is kept even when the answer is false. One flag drives this answer and
    // `settingsProgram`, so a test cannot set up a desktop that has the panels but no settings
    // program.
    bool openSettingsPanel(const QString &panel) override
    {
        panels.append(panel);
        return hasSettings;
    }
    std::optional<QString> settingsProgram() const override
    {
        return hasSettings ? std::optional(QStringLiteral("/usr/bin/gnome-control-center")) : std::nullopt;
    }
    // Commands succeed whatever `takes` and `hasSettings` say, so a test on them has to look at
    // the recorded list to learn what would have been started.
    bool runSettingsCommand(const platform::SettingsCommand &command) override
    {
        commands.append(command);
        return true;
    }

    // The defaults describe a desktop that accepts everything. Tests switch a flag off through the
    // shared pointer, also after the workspace has been built, and the next call sees it.
    bool takes = true;
    bool hasSettings = true;
    QStringList addresses;
    QList<QUrl> revealed;
    QStringList panels;
    QList<platform::SettingsCommand> commands;
};

// Waits for a condition that another process brings about, keeping the event loop running.
bool waitUntil(const std::function<bool()> &condition)
{
    // A full minute, so that a slow machine does not fail a test. The condition is tested before
    // the deadline, so one that already holds returns at once.
    QDeadlineTimer deadline(60'000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // This handles the events that are pending and returns when there are none left; it does
        // not wait for new ones. The short sleep after it keeps the loop from spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return true;
}

// The fixture owns the fakes and `desktop` points to the same objects, so a test can steer a fake
// while a workspace is in use. Tests that replace a field of `desktop` itself build a new
// workspace afterwards.
class SystemWorkspaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp and skips the test's body, but TearDown still runs. It
        // then finds `savedEnvironment` empty and leaves the variables as they are.
        ASSERT_FALSE(home.root().isEmpty());
        // The process reads the type database once, on its first use: it is read here from the system's
        // own folders, before they are pointed into this test's home, so that the tests sharing the process
        // do not meet a database of folders this test removes.
        (void)QMimeDatabase().mimeTypeForFile(QStringLiteral("photo.jpeg"), QMimeDatabase::MatchExtension);
        // GIO reads these once, on first use, which comes after this in every test's own process. They
        // are put back afterwards, for the tests that share the process when it runs them all.
        for (const char *name : { "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS" })
            savedEnvironment.append(
                { name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt });
        // The four variables point to four different folders: `data` holds the entries, `config`
        // holds mimeapps.list, and the other two stay empty. Leaving one out would let the entries
        // or defaults of the machine running the tests show up in the results.
        qputenv("XDG_DATA_HOME", home.path("data-home").toUtf8());
        qputenv("XDG_DATA_DIRS", home.path("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", home.path("config").toUtf8());
        qputenv("XDG_CONFIG_DIRS", home.path("config-dirs").toUtf8());
        home.folder("data-home").folder("config-dirs");
        recorder = home.path("bin/record");
        // The script writes one argument per line, so a path with spaces that arrives whole is a
        // single line. It writes to a .tmp file and renames it when done, so a test that sees the
        // .out file can read it at once without catching it half written.
        home.file("bin/record",
                  "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\n"
                  "mv \"$0.tmp\" \"$0.out\"\n");
        QFile::setPermissions(recorder, QFile::permissions(recorder) | QFile::ExeOwner);
        // Recorder and Viewer both take plain text, which gives the default and the order
        // something to decide, and Recorder is the one that declares https. The path stands
        // unquoted in the Exec line, so the temporary folder's path must hold no spaces.
        entry("recorder", "Recorder", recorder + " %F", "text/plain;x-scheme-handler/https;");
        entry("viewer", "Viewer", "/bin/true %f", "text/plain;");
        entry("editeur", "\u00C9diteur", "/bin/true", "");
        // Viewer is made the default although the index below names Recorder first. A test can
        // thus tell the user's choice from the mere first entry of the index.
        home.file("config/mimeapps.list", "[Default Applications]\ntext/plain=viewer.desktop\n");
        // The index that the desktop's database tool keeps of the entries' types, as on any installed system,
        // and the system's type database.
        home.file("data/applications/mimeinfo.cache",
                  "[MIME Cache]\ntext/plain=recorder.desktop;viewer.desktop;\n"
                  "x-scheme-handler/https=recorder.desktop;\n");
        // XDG_DATA_DIRS no longer covers /usr/share, so the type database has to be reachable from
        // the test's own data folder for GIO to recognise types from it.
        QFile::link(QStringLiteral("/usr/share/mime"), home.path("data/mime"));
        desktop.processes = processes;
        desktop.windows = windows;
        // This is the real launcher, so opening an app in these tests starts a real process. That
        // is why the entries run the recording script or /bin/true.
        desktop.launcher = std::make_shared<platform::GioDesktopLauncher>();
        desktop.handOver = handOver;
        // SetUp creates no folder of this name, so the desktop starts without any settings schema.
        // The desktop picture test relies on this for its first half and then puts a compiled
        // folder in its place.
        desktop.settings = std::make_shared<platform::GioDesktopSettings>(home.path("no-schemas"));
        desktop.dataFolders = { home.path("data-home"), home.path("data") };
        // The wait is counted instead of slept, so a quit that gives up after many pauses costs no
        // time and its number of pauses can be checked. The closure refers to the fixture, so a
        // workspace must not use it after the test has ended.
        desktop.pause = [this](std::chrono::milliseconds) -> QCoro::Task<void> {
            ++pauses;
            co_return;
        };
    }

    void TearDown() override
    {
        // An empty optional means that the variable was not set at all, which differs from set but
        // empty. Such a variable is removed again rather than restored as an empty string.
        for (const auto &[name, value] : savedEnvironment) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }

    // Writes the entry alone and leaves mimeinfo.cache as it is, so types given to an entry that a
    // test adds later would not be in the index. The tests that add entries through it pass no
    // types. The list of types has to end with a semicolon, as in SetUp.
    void entry(const QString &id, const QString &name, const QString &exec, const QString &types)
    {
        home.file(QStringLiteral("data/applications/") + id + QStringLiteral(".desktop"),
                  (QStringLiteral("[Desktop Entry]\nType=Application\nName=") + name
                   + QStringLiteral("\nExec=") + exec + QStringLiteral("\nMimeType=") + types + u'\n')
                      .toUtf8());
    }
    // The workspace names an app by the address of its desktop entry, not of its program, so this
    // is the value that locations and defaults are compared with.
    QUrl entryUrl(const QString &id) const
    {
        return QUrl::fromLocalFile(
            home.path(QStringLiteral("data/applications/") + id + QStringLiteral(".desktop")));
    }
    // The user's home is a subfolder of the temporary tree, apart from the data and config
    // folders. Each call builds a new workspace from `desktop` as it stands at that moment.
    SystemWorkspace workspace() { return SystemWorkspace(home.path("home"), desktop); }

    // Declared first and so destroyed last: the temporary tree outlives `desktop` and the objects
    // that were given paths in it.
    HomeBuilder home;
    // The names are plain pointers to the string literals of the loop in SetUp. Literals last as
    // long as the program, so the pointers still hold in TearDown.
    QList<std::pair<const char *, std::optional<QByteArray>>> savedEnvironment;
    QString recorder;
    std::shared_ptr<platform::FakeProcessTable> processes = std::make_shared<platform::FakeProcessTable>();
    std::shared_ptr<platform::FakeWindowManager> windows = std::make_shared<platform::FakeWindowManager>();
    std::shared_ptr<FakeHandOver> handOver = std::make_shared<FakeHandOver>();
    SystemWorkspace::Desktop desktop;
    int pauses = 0;
};

TEST_F(SystemWorkspaceTest, InstalledDefaultAndCapableAppsFollowTheDesktopsRules)
{
    // An AppImage has no desktop entry. It is found in the Applications folder of the user's home
    // and is listed by its file name without the suffix, as "Tool".
    home.file("home/Applications/Tool.AppImage", "#!/bin/sh\n");
    QFile::setPermissions(home.path("home/Applications/Tool.AppImage"), QFile::ReadOwner | QFile::ExeOwner);
    auto system = workspace();

    QStringList names;
    for (const MacApp &app : QCoro::waitFor(system.installedApps())) {
        names.append(app.name);
        EXPECT_FALSE(app.processIdentifier);
    }
    EXPECT_EQ(names, (QStringList { "Recorder", "Tool", "Viewer", "\u00C9diteur" })); // by Unicode scalars

    const QUrl text = QUrl::fromLocalFile(home.path("notes.txt"));
    home.file("notes.txt", "plain words\n");
    EXPECT_EQ(QCoro::waitFor(system.defaultAppForFile(text)), entryUrl("viewer"));
    const QList<QUrl> capable = QCoro::waitFor(system.appsToOpen(text));
    ASSERT_EQ(capable.size(), 2);
    EXPECT_EQ(capable.front(), entryUrl("viewer")); // the default first
    EXPECT_TRUE(capable.contains(entryUrl("recorder")));
    EXPECT_EQ(QCoro::waitFor(system.defaultAppForLink(QUrl("https://example.org/"))), entryUrl("recorder"));
    // No entry declares the maps scheme, and having no default app is an empty answer rather than
    // an error.
    EXPECT_EQ(QCoro::waitFor(system.defaultAppForLink(QUrl("maps:?q=Berlin"))), std::nullopt);

    // The default browser takes https and web pages too, not only http.
    ASSERT_TRUE(QCoro::waitFor(system.setDefaultBrowser(entryUrl("recorder"))));
    // Recorder's own entry declares neither web pages nor http, so this answer and the http one
    // below can come only from the call that made it the default browser. The page is not created:
    // its type follows from its name.
    EXPECT_EQ(QCoro::waitFor(system.defaultAppForFile(QUrl::fromLocalFile(home.path("page.html")))),
              entryUrl("recorder"));
    EXPECT_EQ(QCoro::waitFor(system.defaultAppForLink(QUrl("http://example.org/"))), entryUrl("recorder"));
}

TEST_F(SystemWorkspaceTest, LaunchingAnEntryHandsOverEveryFileWholeWithoutAShell)
{
    // The name holds a space, both kinds of quotes, a dollar sign and a semicolon. A shell given
    // this path unquoted would split it, expand the variable or end the command early.
    const QString odd = home.path("with space/it's \"quoted\" $HOME; a.txt");
    home.file("with space/it's \"quoted\" $HOME; a.txt", "x\n");
    auto system = workspace();
    ASSERT_TRUE(QCoro::waitFor(system.open(QUrl::fromLocalFile(odd), entryUrl("recorder"))));
    // `open` reports success once the program has been started, which can be before the script has
    // written its record.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(recorder + QStringLiteral(".out")); }));
    QFile out(recorder + QStringLiteral(".out"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // The whole output is compared: one line means exactly one argument, so a path cut into pieces
    // or an extra argument fails here too.
    EXPECT_EQ(QString::fromUtf8(out.readAll()), odd + u'\n');

    // A file no app opens is refused with the sentence, and nothing starts.
    const auto none
        = QCoro::waitFor(system.open(QUrl::fromLocalFile(home.path("blob.unknown-kind")), std::nullopt));
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().reason, QStringLiteral("No app on this computer opens it."));
}

TEST_F(SystemWorkspaceTest, RunningAppsAreTheUsersTopmostProcessesOfAnEntrysProgram)
{
    // The system reports a process's executable with symbolic links resolved. The made-up
    // processes get the same form, in case the temporary folder is itself reached through a link.
    const QString program = QFileInfo(recorder).canonicalFilePath();
    const auto process = [&](quint32 uid, qint32 parent, quint64 started, const QString &exe) {
        platform::FakeProcessTable::Process p;
        p.effectiveUid = uid;
        p.stat = platform::ProcessStat { "record", 'S', parent, 0, 0, started, 1, 0 };
        p.executable = exe;
        return p;
    };
    processes->setOwnUid(1000);
    // Of the four processes one app remains. 301 has the same program as its parent 300 and is
    // folded into it, 302 belongs to user 1001 rather than 1000, and 303 runs a program that no
    // entry names.
    processes->setProcess(300, process(1000, 1, 50, program)); // the app
    processes->setProcess(301, process(1000, 300, 60, program)); // its helper, same program
    processes->setProcess(302, process(1001, 1, 10, program)); // another user's
    processes->setProcess(303, process(1000, 1, 5, QStringLiteral("/bin/sh"))); // no app's program
    windows->setWindows({ 300 });
    windows->activate(301);
    windows->setHidden({ 300 });

    const QList<MacApp> running = QCoro::waitFor(workspace().runningApps());
    ASSERT_EQ(running.size(), 1);
    EXPECT_EQ(running[0].name, QStringLiteral("Recorder"));
    // The identifier is the entry's file name without ".desktop", not the displayed name.
    EXPECT_EQ(running[0].bundleIdentifier, QStringLiteral("recorder"));
    EXPECT_EQ(running[0].location, entryUrl("recorder"));
    EXPECT_EQ(running[0].processIdentifier, 300);
    EXPECT_TRUE(running[0].isFrontmost); // its helper's window is the active one
    EXPECT_TRUE(running[0].isHidden);

    // Without X11 neither can be told.
    windows->setAvailable(false);
    // The app is still listed, because what runs is read from the process table. The window
    // manager adds just the two flags, and both fall back to false without it.
    const QList<MacApp> bare = QCoro::waitFor(workspace().runningApps());
    ASSERT_EQ(bare.size(), 1);
    EXPECT_FALSE(bare[0].isFrontmost);
    EXPECT_FALSE(bare[0].isHidden);
}

TEST_F(SystemWorkspaceTest, FindingAnAppCleansTheNameAndMatchesTheStartOfEntryNames)
{
    // 25 entries share one beginning, more than the 20 results that a search returns at most. With
    // 20 or fewer the last check could not show the limit.
    for (int i = 0; i < 25; ++i)
        entry(QStringLiteral("tool%1").arg(i), QStringLiteral("Toolbox %1").arg(i), "/bin/true", "");
    auto system = workspace();
    const auto found = [&](const QString &name) {
        QStringList names;
        for (const MacApp &app : QCoro::waitFor(system.findApp(name)))
            names.append(app.name);
        return names;
    };
    // One letter is too short to search for, although an entry starting with an accented E exists.
    // The next call cleans down to the same single letter once quotes, star, backslash and space
    // are gone, so the length is judged after the cleaning.
    EXPECT_EQ(found(QStringLiteral("e")), QStringList {});
    EXPECT_EQ(found(QStringLiteral("\"*'\\e ")), QStringList {});
    EXPECT_EQ(found(QStringLiteral(" \tED\"* ")), QStringList { "\u00C9diteur" }); // accents and case ignored
    EXPECT_EQ(found(QStringLiteral("rec")), QStringList { "Recorder" });
    EXPECT_EQ(found(QStringLiteral("toolbox")).size(), 20);
}

TEST_F(SystemWorkspaceTest, EachLinkOperationOpensOnlyItsOwnKind)
{
    using Operation = QCoro::Task<MacWorkspace::Outcome> (SystemWorkspace::*)(QUrl);
    // The operations share one signature, so a row can name the method to call as a pointer to
    // member and a single loop covers them all.
    struct Case {
        Operation operation;
        const char *link;
        const char *refusal; // null: handed to the desktop
    };
    const Case cases[] = {
        { &SystemWorkspace::openWebPage, "https://example.org/a?b", nullptr },
        { &SystemWorkspace::openWebPage, "HTTPS://example.org/", nullptr },
        { &SystemWorkspace::openWebPage, "http://example.org/", "Only https web pages are opened here." },
        { &SystemWorkspace::openWebPage, "https:///path", "Only https web pages are opened here." },
        { &SystemWorkspace::openMapsLink, "maps:?q=Berlin", nullptr },
        { &SystemWorkspace::openMapsLink, "https://maps.example/", "Only map links are opened here." },
        { &SystemWorkspace::openSupportMail, "mailto:support@orvane.app?SUBJECT=Hi&Body=x", nullptr },
        { &SystemWorkspace::openSupportMail, "mailto:support@orvane.app?subject=Hi&cc=a@b.c",
          "Only an email to Orvane's support is opened here." },
        { &SystemWorkspace::openWebSearch, "maps:?q=x", "Only the web browser's search is opened here." },
        { &SystemWorkspace::openSettingsLink, "https://example.org/",
          "Only links to the desktop's settings are opened, not https." },
        { &SystemWorkspace::openSettingsLink, "plain words",
          "Only links to the desktop's settings are opened, not this kind of link." },
    };
    auto system = workspace();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link);
        // One hand-over serves all rows, so the addresses of the row before have to go, or the
        // counts below would be wrong.
        handOver->addresses.clear();
        const auto outcome = QCoro::waitFor((system.*c.operation)(QUrl(QString::fromUtf8(c.link))));
        if (!c.refusal) {
            EXPECT_TRUE(outcome);
            EXPECT_EQ(handOver->addresses.size(), 1);
            continue;
        }
        ASSERT_FALSE(outcome);
        // The kind is the same for every refusal here, also where the scheme was right and
        // something else in the link was not, as with the cc field. The reason is what tells them
        // apart.
        EXPECT_EQ(outcome.error().kind, WorkspaceFailure::Kind::unsupportedScheme);
        EXPECT_EQ(outcome.error().reason, QString::fromUtf8(c.refusal));
        EXPECT_TRUE(handOver->addresses.isEmpty());
    }

    // A link that no program takes is not reported as opened.
    handOver->takes = false;
    // The link is of the right kind and does reach the desktop this time; the refusal comes from
    // the desktop's answer. The flag needs no reset, as the next test gets a new fixture.
    const auto untaken = QCoro::waitFor(system.openWebPage(QUrl("https://example.org/")));
    ASSERT_FALSE(untaken);
    EXPECT_EQ(untaken.error().reason, QStringLiteral("No app on this computer opens it."));
}

TEST_F(SystemWorkspaceTest, TheUpdatesSettingsStartTheInstalledSoftwareCentreOrAreRefused)
{
    const QUrl updates("x-apple.systempreferences:com.apple.Software-Update-Settings.extension");
    auto system = workspace();
    const auto none = QCoro::waitFor(system.openSettingsLink(updates));
    ASSERT_FALSE(none) << "nothing installed";
    EXPECT_EQ(none.error().reason, QStringLiteral("This computer has no settings page for that."));
    EXPECT_TRUE(handOver->commands.isEmpty());

    // The software sources on PATH, then the software centre's entry, which is preferred.
    home.file("bin/software-properties-gtk", "#!/bin/sh\n");
    QFile::setPermissions(home.path("bin/software-properties-gtk"), QFile::ReadOwner | QFile::ExeOwner);
    // `system` was built before this change, so a second workspace is made to work with the
    // program folders.
    desktop.programFolders = { home.path("bin") };
    auto withPath = workspace();
    EXPECT_TRUE(QCoro::waitFor(withPath.openSettingsLink(updates)));
    // The entry is written after `withPath` was built and is still found by it, so entries are
    // looked up at the time of the call and not once at construction.
    entry("org.gnome.Software", "Software", recorder + " %U", "");
    EXPECT_TRUE(QCoro::waitFor(withPath.openSettingsLink(updates)));
    // The order of the two commands shows the preference: the same link first starts the program
    // from the folder and then, once the entry exists, the entry's program. The entry's "%U" is
    // dropped and the argument for the updates page takes its place.
    const QList<platform::SettingsCommand> expected {
        { home.path("bin/software-properties-gtk"), { QStringLiteral("--open-tab=2") } },
        { recorder, { QStringLiteral("--mode=updates") } },
    };
    EXPECT_EQ(handOver->commands, expected);
    EXPECT_TRUE(handOver->panels.isEmpty()) << "not a panel of GNOME's settings";
}

TEST_F(SystemWorkspaceTest, SettingsPanesAndWebSearchesGoWhereThisDesktopHasACounterpart)
{
    struct Case {
        const char *link;
        bool hasSettings;
        const char *panel; // null: refused
    };
    // The second row mixes the case of the scheme and of the pane's name and still finds "wifi".
    // The Network pane is refused with its Firewall part, Siri has no counterpart here, and the
    // last row runs on a desktop without a settings program.
    const Case cases[] = {
        { "x-apple.systempreferences:com.apple.Battery-Settings.extension", true, "power" },
        { "X-Apple.SystemPreferences:com.apple.wifi-settings-extension", true, "wifi" },
        { "x-apple.systempreferences:com.apple.Network-Settings.extension?Firewall", true, nullptr },
        { "x-apple.systempreferences:com.apple.Siri-Settings.extension", true, nullptr },
        { "x-apple.systempreferences:com.apple.Spotlight-Settings.extension", false, nullptr },
    };
    auto system = workspace();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link);
        handOver->hasSettings = c.hasSettings;
        handOver->panels.clear();
        const auto outcome = QCoro::waitFor(system.openSettingsLink(QUrl(QString::fromUtf8(c.link))));
        if (c.panel) {
            EXPECT_TRUE(outcome);
            EXPECT_EQ(handOver->panels, QStringList { QString::fromUtf8(c.panel) });
        } else {
            ASSERT_FALSE(outcome);
            EXPECT_EQ(outcome.error().reason, QStringLiteral("This computer has no settings page for that."));
        }
    }
    // `hasSettings` is still false from the last row, so the list of panes does not depend on a
    // settings program being installed. It names the panes that have a counterpart and leaves out
    // the others.
    const auto panes = QCoro::waitFor(system.settingsExtensions());
    ASSERT_TRUE(panes);
    EXPECT_TRUE(panes->contains("com.apple.Sound-Settings.extension"));
    EXPECT_FALSE(panes->contains("com.apple.Siri-Settings.extension"));
    EXPECT_FALSE(panes->contains("com.apple.settings.PrivacySecurity.extension"));
    // Settings links open with the settings program, where there is one.
    const QUrl sound("x-apple.systempreferences:com.apple.Sound-Settings.extension");
    handOver->hasSettings = true;
    EXPECT_EQ(QCoro::waitFor(system.defaultAppForLink(sound)),
              QUrl::fromLocalFile("/usr/bin/gnome-control-center"));
    handOver->hasSettings = false;
    EXPECT_EQ(QCoro::waitFor(system.defaultAppForLink(sound)), std::nullopt);

    // The words are "cats & dogs" in encoded form. The %26 must stay encoded on the way to the
    // search address: a bare & would end the query after "cats".
    const QUrl search(QStringLiteral("x-web-search://?cats%20%26%20dogs"));
    const auto unsupplied = QCoro::waitFor(system.openWebSearch(search));
    ASSERT_FALSE(unsupplied);
    EXPECT_EQ(unsupplied.error().reason, QStringLiteral("No app on this computer opens it."));
    desktop.webSearchAddress = QStringLiteral("https://search.example/?q=");
    ASSERT_TRUE(QCoro::waitFor(workspace().openWebSearch(search)));
    // Exactly one address was handed over in the whole test. The settings links went through
    // panels, and the search without a search address stopped before the desktop was asked.
    EXPECT_EQ(handOver->addresses, QStringList { "https://search.example/?q=cats%20%26%20dogs" });
}

TEST_F(SystemWorkspaceTest, QuittingAsksTheWindowsToCloseAndWaitsForTheProcessToEnd)
{
    struct Case {
        const char *name;
        bool hasWindow;
        bool ends; // the app ends when its window is asked to close
        bool answer;
        // The expected number of waits. An app that has ended by the first look needs none, one
        // that ignores the request is given up after 29, and without a window there is nothing to
        // wait for.
        int pauses;
    };
    const Case cases[] = {
        { "ends when asked", true, true, true, 0 },
        { "ignores the request", true, false, false, 29 },
        { "has no window to ask", false, true, false, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A real process is used because the quit has to notice a real ending; the windows
        // belonging to it are made up.
        QProcess app;
        app.start(QStringLiteral("/bin/sleep"), { QStringLiteral("60") });
        ASSERT_TRUE(app.waitForStarted());
        const qint32 pid = qint32(app.processId());
        auto fakeWindows = std::make_shared<platform::FakeWindowManager>();
        if (c.hasWindow)
            fakeWindows->setWindows({ pid });
        if (c.ends)
            fakeWindows->onClose([pid](qint32) {
                // The app closes itself: it has ended (not yet collected) when the request returns.
                ::kill(pid, SIGTERM);
                // WNOWAIT waits for the end but leaves the process to be collected, so QProcess
                // can still collect its own child later. It also sets up the edge case: the ended
                // process still has an entry in the process table, and the quit must count it as
                // ended without a single pause.
                siginfo_t ended {};
                ::waitid(P_PID, id_t(pid), &ended, WEXITED | WNOWAIT);
            });
        desktop.windows = fakeWindows;
        pauses = 0;
        MacApp target { QStringLiteral("Sleeper") };
        target.processIdentifier = pid;
        // Whether an app can be asked depends on its having a window, not on whether it would
        // obey. The second row can be asked and still does not quit.
        EXPECT_EQ(QCoro::waitFor(workspace().canAskToQuit(target)), c.hasWindow);
        EXPECT_EQ(QCoro::waitFor(workspace().quit(target)), c.answer);
        EXPECT_EQ(pauses, c.pauses);
        // In the second and third rows the process is still running. It is ended and collected
        // here so that none is left behind.
        app.kill();
        app.waitForFinished();
    }
    // An app without a process identifier is not running, so the quit has already reached its goal
    // and counts as a success.
    EXPECT_TRUE(QCoro::waitFor(workspace().quit(MacApp { QStringLiteral("Not running") })));
}

// The apps of a Linux machine in a temporary tree: the distribution's packages (one started through a
// wrapper script, as LibreOffice's soffice starts soffice.bin beside it), Flatpak's exports (the
// system's and the user's) and the user's own entry and AppImage.
class LinuxAppsTest : public SystemWorkspaceTest {
protected:
    // The base comes first: it points the environment into the temporary tree and writes the
    // recording script that is copied below as Flatpak's launcher.
    void SetUp() override
    {
        SystemWorkspaceTest::SetUp();
        const QByteArray root = home.path("tree").toUtf8();
        const auto entryIn = [&](const QString &folder, const QByteArray &name, const QByteArray &exec,
                                 const QByteArray &extra = {}) {
            home.file(QStringLiteral("tree/") + folder,
                      "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\n" + extra);
        };
        // The wrapper is set by each test; its real program is a copy of sleep.
        program = home.path("tree/usr/lib/office/program");
        // The link's target is relative to tree/usr/bin, so it leads to
        // tree/usr/lib/office/program/soffice. It points to nothing until `wrapper` has written
        // that file.
        home.folder("tree/usr/lib/office/program")
            .symlink("tree/usr/bin/office", "../lib/office/program/soffice");
        // A copy and not a link: the system reports the resolved path of a running program, and a
        // link would show up as the machine's own sleep instead of a file in this tree.
        QFile::copy(QStringLiteral("/bin/sleep"), program + QStringLiteral("/soffice.bin"));
        makeExecutable(program + QStringLiteral("/soffice.bin"));
        entryIn("usr/share/applications/office.desktop", "Office", root + "/usr/bin/office %U");
        entryIn("usr/share/applications/viewer.desktop", "Viewer", "/bin/true %f");
        // Flatpak's launcher, here one that records how it was called.
        launcher = home.path("tree/bin/flatpak");
        home.folder("tree/bin");
        // The script writes its record beside the name it was called by, so the copy leaves
        // flatpak.out next to itself and does not mix with the record of the base's Recorder.
        QFile::copy(recorder, launcher);
        makeExecutable(launcher);
        entryIn("var/lib/flatpak/exports/share/applications/org.example.Paint.desktop", "Paint",
                root
                    + "/bin/flatpak run --branch=stable --arch=x86_64 --command=paint --file-forwarding "
                      "org.example.Paint @@u %U @@",
                "MimeType=text/plain;\nX-Flatpak=org.example.Paint\n");
        entryIn("home/.local/share/flatpak/exports/share/applications/org.example.Notes.desktop", "Notes",
                root + "/bin/flatpak run org.example.Notes", "X-Flatpak=org.example.Notes\n");
        entryIn("home/.local/share/applications/jotter.desktop", "Jotter", "/bin/true");
        home.file("tree/home/Applications/Tool.AppImage", "#!/bin/sh\n");
        makeExecutable(home.path("tree/home/Applications/Tool.AppImage"));
        // The folders stand with the user's own first and the system's packages last. They replace
        // the base's folders, so Recorder and its neighbours do not appear in these tests.
        desktop.dataFolders
            = { home.path("tree/home/.local/share"),
                home.path("tree/home/.local/share/flatpak/exports/share"),
                home.path("tree/var/lib/flatpak/exports/share"), home.path("tree/usr/share") };
    }

    static void makeExecutable(const QString &path)
    {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Call it before anything starts the office app. A second call replaces the script, and this
    // is how one test goes through several kinds of wrapper.
    void wrapper(const QByteArray &body)
    {
        home.file("tree/usr/lib/office/program/soffice", "#!/bin/sh\n" + body);
        makeExecutable(program + QStringLiteral("/soffice"));
    }
    std::shared_ptr<SystemWorkspace> live() const
    {
        return std::make_shared<SystemWorkspace>(home.path("tree/home"), desktop);
    }
    // Gives an empty string as long as the launcher has not been called, so wait for the .out file
    // first. The arguments are separated by line breaks, and the program's own name is not among
    // them.
    QString launcherCall() const
    {
        QFile out(launcher + QStringLiteral(".out"));
        return out.open(QIODevice::ReadOnly) ? QString::fromUtf8(out.readAll()) : QString();
    }

    QString program;
    QString launcher;
};

TEST_F(LinuxAppsTest, PackagedFlatpakAndOwnAppsAreListedByWhoInstalledThem)
{
    wrapper("exec \"$(dirname \"$(readlink -f \"$0\")\")/soffice.bin\" \"$@\"\n");
    const auto listed = QCoro::waitFor(
        ListInstalledAppsTool(live()).run({ QStringLiteral("list_installed_apps"), {} }, {}));
    ASSERT_TRUE(listed);
    // The four are Jotter, Notes, Paint and Tool. Paint counts as the user's although it lies in
    // the system's Flatpak folder, since it did not come with the distribution's packages.
    EXPECT_EQ(listed->digest,
              QStringLiteral("6 apps are installed: 4 apps added by the user and 2 that came "
                             "with the system's packages."));
    EXPECT_EQ(listed->detail,
              QStringLiteral("Added by the user: Jotter, Notes, Paint, Tool\n"
                             "From the system's packages: Office, Viewer"));
}

TEST_F(LinuxAppsTest, AFlatpakAppOpensThroughItsEntry)
{
    const auto opened
        = QCoro::waitFor(OpenAppTool(live()).run({ QStringLiteral("open_app"), { { "app", "paint" } } }, {}));
    ASSERT_TRUE(opened) << opened.error().failure().message.toStdString();
    EXPECT_EQ(opened->digest, QStringLiteral("Opened Paint."));
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(launcher + QStringLiteral(".out")); }));
    EXPECT_TRUE(launcherCall().startsWith(QStringLiteral("run\n--branch=stable\n")))
        << launcherCall().toStdString();
    // The line breaks on both sides show that the name is an argument by itself and not part of a
    // longer one.
    EXPECT_TRUE(launcherCall().contains(QStringLiteral("\norg.example.Paint\n")));

    // A file goes to it the same way; the sandbox's launcher is never taken for the app itself.
    QFile::remove(launcher + QStringLiteral(".out"));
    home.file("notes.txt", "words\n");
    const QUrl paint = QUrl::fromLocalFile(
        home.path("tree/var/lib/flatpak/exports/share/applications/org.example.Paint.desktop"));
    ASSERT_TRUE(QCoro::waitFor(live()->open(QUrl::fromLocalFile(home.path("notes.txt")), paint)));
    // The first call's record was removed above, so a file found now can only come from this
    // second call.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(launcher + QStringLiteral(".out")); }));
    EXPECT_TRUE(launcherCall().contains(u'\n' + home.path("notes.txt") + u'\n'))
        << launcherCall().toStdString();
}

TEST_F(LinuxAppsTest, AnAppStartedThroughAWrapperScriptRunsAsItsRealProgram)
{
    // The real process table is needed because the test follows real parents, children and execs.
    // The windows remain made up, as sleep has none.
    desktop.processes = std::make_shared<platform::LinuxProcessTable>();
    // A launcher of the app's own, as LibreOffice's oosplash: here a copy of the shell.
    QFile::copy(QStringLiteral("/bin/sh"), program + QStringLiteral("/oosplash"));
    makeExecutable(program + QStringLiteral("/oosplash"));
    const QString real = QFileInfo(program + QStringLiteral("/soffice.bin")).canonicalFilePath();
    // The script is started through the link in usr/bin, so its own name has to be resolved before
    // the folder of the real program can be derived from it.
    const QByteArray here = "dir=$(dirname \"$(readlink -f \"$0\")\")\n";
    // In the first case the script stays as the parent, so the app is its child and has another
    // process number. In the second, exec keeps the script's number. In the third, the launcher
    // takes over the script's number and starts the program as a child; the trailing "exit $?"
    // keeps the shell from replacing itself with that program.
    const struct {
        const char *what;
        QByteArray body;
        const char *own; // the app's own process runs this program
        bool isScript; // and is the script's process
    } cases[] = {
        { "the script starts the program and waits", here + "\"$dir/soffice.bin\" \"$@\"\n", "soffice.bin",
          false },
        { "the script execs the program", here + "exec \"$dir/soffice.bin\" \"$@\"\n", "soffice.bin", true },
        { "the script execs a launcher that starts the program",
          here + "exec \"$dir/oosplash\" -c '\"$1\" \"$2\"; exit $?' oosplash \"$dir/soffice.bin\" \"$@\"\n",
          "oosplash", true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        wrapper(c.body);
        QProcess script;
        script.start(home.path("tree/usr/bin/office"), { QStringLiteral("60") });
        ASSERT_TRUE(script.waitForStarted());
        const auto system = live();
        std::optional<MacApp> office;
        qint32 windowed = 0; // the real program's process, which has the windows
        // Starting takes a moment, and the script may not have reached its exec yet. Both are
        // awaited: the app as the workspace sees it, and the real program found by its path under
        // /proc, since its number is not known from here in all cases.
        ASSERT_TRUE(waitUntil([&] {
            for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs))
                if (QFileInfo(QStringLiteral("/proc/") + pid + QStringLiteral("/exe")).canonicalFilePath()
                    == real)
                    windowed = pid.toInt();
            for (const MacApp &app : QCoro::waitFor(system->runningApps()))
                if (app.name == QStringLiteral("Office"))
                    office = app;
            return office && windowed;
        }));
        const qint32 pid = *office->processIdentifier;
        // The link under /proc shows what the process runs now, so after an exec it names the new
        // program and no longer the shell that read the script.
        EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath().section(u'/', -1),
                  QString::fromUtf8(c.own));
        EXPECT_EQ(pid == qint32(script.processId()), c.isScript);
        EXPECT_EQ(office->location,
                  QUrl::fromLocalFile(home.path("tree/usr/share/applications/office.desktop")));
        const auto open = QCoro::waitFor(
            ListRunningAppsTool(system).run({ QStringLiteral("list_running_apps"), {} }, {}));
        ASSERT_TRUE(open);
        EXPECT_EQ(open->digest, QStringLiteral("1 app is open: Office."));

        // The panel's and the runaway banner's Quit: asked through the real program's window, it ends.
        windows->setWindows({ windowed });
        windows->activate(windowed);
        // The active window belongs to the real program. In the third case that is a child of the
        // app's process, and the app still has to count as the front one.
        EXPECT_TRUE(QCoro::waitFor(system->runningApps()).at(0).isFrontmost);
        windows->onClose([pid](qint32 asked) {
            // The app closes itself: it has ended when the request returns, and so has its launcher.
            const platform::ProcessEnding ending(asked);
            const platform::ProcessEnding own(pid);
            ::kill(asked, SIGTERM);
            waitUntil([&] { return ending.hasEnded() && own.hasEnded(); });
        });
        EXPECT_TRUE(QCoro::waitFor(system->canAskToQuit(*office)));
        EXPECT_TRUE(QCoro::waitFor(system->quit(*office)));
        // The request went to the process that has the windows, which in the third case is not the
        // process the app is listed under.
        EXPECT_EQ(windows->closeRequests().back(), windowed);
        ASSERT_TRUE(script.waitForFinished());
        // The next case looks for an app of the same name, so a process left from this one could
        // be taken for it.
        EXPECT_TRUE(waitUntil([&] { return QCoro::waitFor(system->runningApps()).isEmpty(); }));
        windows->activate(std::nullopt);
    }
}

// The file manager of the private session bus: records what it was asked to show.
class StandInFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList shown;
public slots:
    // The name and the two argument types are what a D-Bus call is matched against, so renaming
    // the slot or dropping the second argument would leave the call without a receiver.
    void ShowItems(const QStringList &uris, const QString &) { shown.append(uris); }
};

TEST_F(SystemWorkspaceTest, RevealingAsksTheFileManagerOnTheSessionBus)
{
    // Declared outside the inner block, so the bus outlives the file manager's connection and is
    // still there when that connection is closed.
    const orvane::testing::PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    const QString &address = bus.address;
    {
        QDBusConnection connection = QDBusConnection::connectToBus(address, QStringLiteral("file-manager"));
        ASSERT_TRUE(connection.isConnected());
        StandInFileManager manager;
        ASSERT_TRUE(connection.registerService(QStringLiteral("org.freedesktop.FileManager1")));
        ASSERT_TRUE(connection.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                              QDBusConnection::ExportAllSlots));
        desktop.handOver = std::make_shared<platform::LinuxHandOver>(address);
        const QList<QUrl> items { QUrl::fromLocalFile(home.path("a b.txt")),
                                  QUrl::fromLocalFile(home.path("c")) };
        QCoro::waitFor(workspace().revealInFinder(items));
        EXPECT_EQ(
            manager.shown,
            (QStringList { items[0].toString(QUrl::FullyEncoded), items[1].toString(QUrl::FullyEncoded) }));
        // The manager is about to go out of scope, and the connection must not be left with an
        // object that no longer exists.
        connection.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
    }
    // Qt keeps a named connection open after the local object is gone. It is closed by name here,
    // once the block has released its own reference.
    QDBusConnection::disconnectFromBus(QStringLiteral("file-manager"));
}

TEST_F(SystemWorkspaceTest, TheDesktopPictureLivesInTheBackgroundSettingsWhereTheyAreInstalled)
{
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("glib-compile-schemas"));
    const QString schema
        = QStringLiteral("/usr/share/glib-2.0/schemas/org.gnome.desktop.background.gschema.xml");
    if (compiler.isEmpty() || !QFile::exists(schema))
        GTEST_SKIP() << "the background schema or its compiler is not installed";
    // Without the schema the interface's defaults hold.
    auto bare = workspace();
    EXPECT_EQ(QCoro::waitFor(bare.wallpaper()), std::nullopt);
    const auto refused = QCoro::waitFor(bare.setWallpaper(QUrl::fromLocalFile(home.path("p.png"))));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, WorkspaceFailure::Kind::featureUnsupported);

    home.folder("schemas");
    // The background schema refers to types defined in this file, so compiling it alone would
    // fail.
    QFile::copy(QStringLiteral("/usr/share/glib-2.0/schemas/org.gnome.desktop.enums.xml"),
                home.path("schemas/org.gnome.desktop.enums.xml"));
    QFile::copy(schema, home.path("schemas/background.gschema.xml"));
    ASSERT_EQ(QProcess::execute(compiler, { home.path("schemas") }), 0);
    desktop.settings = std::make_shared<platform::GioDesktopSettings>(home.path("schemas"));
    auto system = workspace();
    const QUrl picture = QUrl::fromLocalFile(home.path("my picture.png"));
    ASSERT_TRUE(QCoro::waitFor(system.setWallpaper(picture)));
    EXPECT_EQ(QCoro::waitFor(system.wallpaper()), picture);
    // The address is stored in encoded form, with %20 for the space, and under the key for the
    // dark style as well. Otherwise the picture would not change for a user of the dark style.
    EXPECT_EQ(desktop.settings->text("org.gnome.desktop.background", "picture-uri-dark"),
              picture.toEncoded());
}

} // namespace

#include "SystemWorkspaceTest.moc"

TEST_F(SystemWorkspaceTest, TheAppToolsListOpenAndQuitThroughTheLiveWorkspace)
{
    const auto live = std::make_shared<SystemWorkspace>(home.path("home"), desktop);
    const auto listed
        = QCoro::waitFor(ListInstalledAppsTool(live).run({ QStringLiteral("list_installed_apps"), {} }, {}));
    ASSERT_TRUE(listed);
    // Entries in a folder of the user's own count as added by the user.
    EXPECT_EQ(
        listed->digest,
        QStringLiteral(
            "3 apps are installed: 3 apps added by the user and 0 that came with the system's packages."));
    EXPECT_EQ(listed->detail, QStringLiteral("Added by the user: Recorder, Viewer, \u00C9diteur"));

    OpenAppTool open(live);
    // The app is named by its entry's file name here, not by its displayed name; the answer still
    // uses "Recorder".
    const ToolCall byProgram { QStringLiteral("open_app"), { { "app", "recorder.desktop" } } };
    const auto opened = QCoro::waitFor(open.run(byProgram, {}));
    ASSERT_TRUE(opened) << opened.error().failure().message.toStdString();
    EXPECT_EQ(opened->digest, QStringLiteral("Opened Recorder."));
    EXPECT_EQ(opened->changes.at(0).path, entryUrl("recorder").toLocalFile());
    // The launch goes through the real launcher, so the script's record is the proof that a
    // program was started.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(recorder + QStringLiteral(".out")); }));

    // Now it runs: brought forward where the window manager can do it, and said so where it cannot.
    platform::FakeProcessTable::Process process;
    process.effectiveUid = 1000;
    process.stat = platform::ProcessStat { "record", 'S', 1, 0, 0, 50, 1, 0 };
    process.executable = QFileInfo(recorder).canonicalFilePath();
    processes->setOwnUid(1000);
    // The real script has already finished. The made-up table now claims that it runs, which turns
    // the same call from starting the app into bringing it forward.
    processes->setProcess(300, process);
    windows->setWindows({ 300 });
    EXPECT_EQ(QCoro::waitFor(open.run(byProgram, {}))->digest,
              QStringLiteral("Brought Recorder to the front."));
    // One request in all, so the first call, which started the app, did not also ask for its
    // windows.
    EXPECT_EQ(windows->forwardRequests(), QList<qint32> { 300 });
    windows->setAvailable(false);
    const auto unsupported = QCoro::waitFor(open.run(byProgram, {}));
    ASSERT_FALSE(unsupported);
    EXPECT_EQ(unsupported.error().failure().kind, ToolFailure::Kind::precondition);
    EXPECT_EQ(
        unsupported.error().failure().message,
        QStringLiteral("Could not open Recorder: it is already open, but this desktop does not let Orvane "
                       "bring its windows to the front. Tell the user to switch to it."));

    // Without a window to ask, quitting is not pretended.
    const auto quit = QCoro::waitFor(
        QuitAppTool(live).run({ QStringLiteral("quit_app"), { { "app", "Recorder" } } }, {}));
    // The window manager is still switched off from above. The process and its window are set as
    // before, so the refusal comes from having no way to ask.
    ASSERT_FALSE(quit);
    EXPECT_EQ(quit.error().failure().message,
              QStringLiteral("Recorder cannot be asked to quit on this desktop, so it was left "
                             "open. Tell the user to quit it from its own menu."));
}

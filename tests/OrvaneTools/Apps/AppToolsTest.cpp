// The app tools over a recording workspace: name resolution, the listings, opening, quitting and
// opening a file in an app, each with the sentences the agent reads.
#include "OrvaneTools/Apps/AppTools.h"

#include "OrvaneTools/Apps/AppResolution.h"
#include "tests/Support/FakeWorkspace.h"
#include "tests/Support/HomeBuilder.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QFile>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::tools;
using orvane::testing::FakeWorkspace;
using orvane::testing::HomeBuilder;
using Kind = ToolFailure::Kind;

namespace {

// The process identifier is what makes an entry count as running, so an installed app leaves it
// out. Pass {} for the identifier to give a process without one, as in app("Mail",
// "/System/Applications/Mail.app", {}, 2). The strings are copied, so a caller may pass the data
// of a temporary.
MacApp app(const char *name, const char *location, std::optional<const char *> identifier = std::nullopt,
           std::optional<qint32> pid = std::nullopt)
{
    MacApp made;
    made.name = QString::fromUtf8(name);
    made.location = QUrl::fromLocalFile(QString::fromUtf8(location));
    if (identifier)
        made.bundleIdentifier = QString::fromLatin1(*identifier);
    made.processIdentifier = pid;
    return made;
}

ToolCall appCall(const char *tool, JSONValue::Object arguments = {})
{
    return ToolCall { QString::fromLatin1(tool), std::move(arguments) };
}

// What a failure or a result reads as, for one comparison per case.
template <typename T> QString outcome(const Expected<T, ToolFailure> &answer)
{
    // A failure reads as its kind, a colon and the message, so a table can check both in one
    // string, as in "notFound: No app named ...".
    if (!answer)
        return toString(answer.error().kind) + QStringLiteral(": ") + answer.error().message;
    return QStringLiteral("ok");
}

// Tools can also end by being cancelled, so this overload tests for that first and asks for the
// failure only once cancellation is ruled out.
template <typename T> QString outcome(const Expected<T, ToolError> &answer)
{
    if (!answer && answer.error().isCancelled())
        return QStringLiteral("cancelled");
    if (!answer)
        return toString(answer.error().failure().kind) + QStringLiteral(": ")
            + answer.error().failure().message;
    // The choice has to be made at compile time, since other answers, such as a plan, have no
    // digest to return. A successful plan therefore reads as plain "ok", and only a run can be
    // compared by its sentence.
    if constexpr (std::is_same_v<T, ToolResult>)
        return answer->digest;
    else
        return QStringLiteral("ok");
}

// Names are matched without regard to case or surrounding space, and a .app or .desktop ending is
// dropped. A path, an identifier or an identifier's last part also finds the app. Failing that,
// the words given must all be whole words of one name: "visual studio" leaves out Android Studio,
// while "studio" alone fits two apps and is refused as unclear. When no app matches, near names
// are offered.
TEST(ResolveAppName, FindsOneAppOrSaysWhatWentWrong)
{
    // The order matters: Visual Studio Code stands before Android Studio, yet the message for
    // "studio" names Android Studio first, which shows that the choices are sorted. Document
    // Viewer does not contain "evince" in its name, so that case can only succeed through the
    // identifier.
    const QList<MacApp> apps {
        app("Safari", "/Applications/Safari.app", "com.apple.Safari"),
        app("Visual Studio Code", "/Applications/Visual Studio Code.app", "com.microsoft.VSCode"),
        app("Android Studio", "/Applications/Android Studio.app"),
        app("Notes", "/System/Applications/Notes.app", "com.apple.Notes"),
        app("Document Viewer", "/usr/share/applications/org.gnome.Evince.desktop", "org.gnome.Evince"),
    };
    // The hint is the caller's own sentence, and it appears only when there is no near name to
    // suggest: "Zzyzx" ends with it, while "Safar" gets "Did you mean Safari?" instead.
    const QString hint = QStringLiteral("Use the list.");
    const struct {
        const char *name;
        const char *expected; // the app's name, or the failure
    } cases[] = {
        { "safari", "Safari" },
        { "Safari.app", "Safari" },
        { "  SAFARI.APP\n", "Safari" },
        { "/Applications/Safari.app", "Safari" },
        { "com.apple.safari", "Safari" },
        { "org.gnome.Evince.desktop", "Document Viewer" }, // a desktop id with its ending
        { "org.gnome.evince", "Document Viewer" },
        { "evince", "Document Viewer" }, // the program's name, the id's last part
        { "visual studio", "Visual Studio Code" }, // whole words, any order
        { "code studio", "Visual Studio Code" },
        { "   ", "invalid: No app was named. Give the app's name, such as Firefox." },
        { ".app", "invalid: No app was named. Give the app's name, such as Firefox." },
        { ".desktop", "invalid: No app was named. Give the app's name, such as Firefox." },
        { "studio",
          "invalid: \"studio\" could mean several apps: Android Studio and Visual Studio Code. Give the full "
          "name of one." },
        { "note", "notFound: No app named \"note\" was found. Did you mean Notes?" }, // no part-words
        { "Safar", "notFound: No app named \"Safar\" was found. Did you mean Safari?" },
        // The ending is tested before the last path part is taken.
        { "/Applications/Safari.app/",
          "notFound: No app named \"Safari.app\" was found. Did you mean Safari?" },
        { "Zzyzx", "notFound: No app named \"Zzyzx\" was found. Use the list." },
    };
    for (const auto &c : cases) {
        const auto resolved = resolveAppName(QString::fromUtf8(c.name), apps, hint);
        // One column serves both outcomes. A success is compared by the app's name, a failure by
        // its kind and message, and the two cannot be mistaken for each other because a failure
        // carries its kind and a colon in front.
        EXPECT_EQ(resolved ? resolved->name : outcome(resolved), QString::fromUtf8(c.expected)) << c.name;
    }

    QList<MacApp> pads;
    // The pads are added from 9 down to 1, so the rising order in the message has to come from
    // sorting. "notepad" is only part of the word Notepad1, so nothing matches outright. Of the
    // nine suggestions six are named and the other three are counted.
    for (int n = 9; n >= 1; --n)
        pads.append(app(QByteArray("Notepad" + QByteArray::number(n)).constData(), "/Applications/x.app"));
    EXPECT_EQ(outcome(resolveAppName(QStringLiteral("notepad"), pads, hint)),
              QStringLiteral("notFound: No app named \"notepad\" was found. Did you mean Notepad1, Notepad2, "
                             "Notepad3, Notepad4, Notepad5, Notepad6 and 3 more?"));
}

// Within each case the candidates share a name, so only the running state, the location and the
// position can decide. The winner stands last in every case but "equals", so simply taking the
// first entry would fail them. The three-entry case ranks the user's own folder lowest, then the
// distribution's, then the system-wide Flatpak one, with every path under /tmp/t so that the
// places must be recognised inside a longer path.
TEST(PreferredApp, ARunningEntryWinsThenThePlaceThenTheEarliest)
{
    const struct {
        const char *label;
        QList<MacApp> apps;
        // This is an index into the case's own apps and has to stay in range when a case is
        // edited.
        qsizetype chosen;
    } cases[] = {
        { "running beats installed",
          { app("Safari", "/Applications/Safari.app"), app("Safari", "/Applications/Safari.app", {}, 7) },
          1 },
        { "shared folder beats elsewhere, whatever the order",
          { app("Safari", "/Users/me/Safari.app"), app("Safari", "/Applications/Safari.app") },
          1 },
        { "locally installed beats the distribution's",
          { app("Gimp", "/usr/share/applications/gimp.desktop"),
            app("Gimp", "/usr/local/share/applications/gimp.desktop") },
          1 },
        { "system-wide Flatpak beats the user's Flatpak",
          { app("Gimp", "/home/me/.local/share/flatpak/exports/share/applications/org.gimp.GIMP.desktop"),
            app("Gimp", "/var/lib/flatpak/exports/share/applications/org.gimp.GIMP.desktop") },
          1 },
        { "the distribution's beats the user's own entry",
          { app("Gimp", "/home/me/.local/share/applications/gimp.desktop"),
            app("Gimp", "/usr/share/applications/gimp.desktop") },
          1 },
        { "Snap counts as shared",
          { app("Gimp", "/usr/share/applications/gimp.desktop"),
            app("Gimp", "/var/lib/snapd/desktop/applications/gimp_gimp.desktop") },
          1 },
        { "the places hold in a tree rooted elsewhere",
          { app("Gimp", "/tmp/t/home/.local/share/applications/gimp.desktop"),
            app("Gimp", "/tmp/t/usr/share/applications/gimp.desktop"),
            app("Gimp", "/tmp/t/var/lib/flatpak/exports/share/applications/org.gimp.GIMP.desktop") },
          2 },
        { "a package's entry in a folder of its own",
          { app("A", "/opt/a.desktop"), app("A", "/usr/share/applications/kde/a.desktop") },
          1 },
        { "equals: the earliest", { app("A", "/opt/a.desktop"), app("A", "/opt/b.desktop") }, 0 },
    };
    // Whole entries are compared, since comparing names could not tell the candidates of a case
    // apart.
    for (const auto &c : cases)
        EXPECT_EQ(preferredApp(c.apps), c.apps[c.chosen]) << c.label;
    EXPECT_EQ(preferredApp({}), std::nullopt);
}

TEST(ListApps, RunningAppsInTheAppOrderWithTheFrontOne)
{
    auto workspace = std::make_shared<FakeWorkspace>();
    ListRunningAppsTool tool(workspace);
    // waitFor blocks until the coroutine has finished, so the result can be checked on the next
    // line. The {} is a default context: these tools are run here without a scope or files.
    const auto none = QCoro::waitFor(tool.run(appCall("list_running_apps"), {}));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->digest, QStringLiteral("No apps with a Dock icon are open."));
    EXPECT_EQ(none->detail, std::nullopt);
    // With nothing open the data still has its full shape, an empty list and a total of 0, so
    // whoever reads it needs no special case. Only the detail is absent.
    EXPECT_EQ(none->data->jsonBytes(), QByteArray(R"({"apps":[],"total":0})"));
    EXPECT_EQ(none->count, 0);

    // Safari is both in front and hidden, a mix that has to give one remark in the detail text.
    // "In front" is the one shown, while Mail, which is only hidden, is marked as such.
    MacApp safari = app("Safari", "/Applications/Safari.app", "com.apple.Safari", 3);
    safari.isFrontmost = true;
    safari.isHidden = true; // in front wins
    MacApp mail = app("Mail", "/System/Applications/Mail.app", {}, 2);
    mail.isHidden = true;
    // The apps are given as Safari, Mail, Finder and expected back as Finder, Mail, Safari, so the
    // tool has to sort them by name.
    workspace->running = { safari, mail, app("Finder", "/System/Library/CoreServices/Finder.app", {}, 1) };
    const auto three = QCoro::waitFor(tool.run(appCall("list_running_apps"), {}));
    ASSERT_TRUE(three);
    EXPECT_EQ(three->digest, QStringLiteral("3 apps are open: Finder, Mail and Safari. Safari is in front."));
    EXPECT_EQ(three->detail, QStringLiteral("Finder\nMail \u2014 hidden\nSafari \u2014 in front"));
    EXPECT_EQ(three->count, 3);
    // Position 1 is Mail in the sorted order, not in the order given. A missing identifier is
    // written as null rather than left out, and the process identifier does not appear at all.
    const auto first = three->data->asObject()->at(QStringLiteral("apps")).asArray()->at(1);
    EXPECT_EQ(
        first.jsonBytes(),
        QByteArray(
            R"({"bundle":null,"front":false,"hidden":true,"name":"Mail","path":"/System/Applications/Mail.app"})"));

    workspace->running = { safari };
    EXPECT_EQ(QCoro::waitFor(tool.run(appCall("list_running_apps"), {}))->digest,
              QStringLiteral("1 app is open: Safari. Safari is in front."));

    workspace->running.clear();
    // This makes 31 apps, numbered 10 to 40. Two digits throughout keep the order by text the same
    // as the order by number. The digest names 30 of them, App 10 to App 39, and counts the last
    // one.
    for (int n = 10; n < 41; ++n)
        workspace->running.append(
            app(QByteArray("App " + QByteArray::number(n)).constData(), "/opt/a", {}, n));
    const auto many = QCoro::waitFor(tool.run(appCall("list_running_apps"), {}));
    EXPECT_TRUE(many->digest.startsWith(QStringLiteral("31 apps are open: App 10, App 11")));
    EXPECT_TRUE(many->digest.endsWith(QStringLiteral("App 39 and 1 more."))) << many->digest.toStdString();
    // Unlike the digest, the detail is not cut short: 31 lines have 30 breaks between them.
    EXPECT_EQ(many->detail->count(u'\n'), 30);
    EXPECT_FALSE(many->digest.contains(QStringLiteral("in front")));

    // An argument the tool does not take is refused, not ignored, and this already happens while
    // planning.
    const auto extra = QCoro::waitFor(tool.plan(appCall("list_running_apps", { { "all", true } }), {}));
    ASSERT_FALSE(extra);
    EXPECT_EQ(extra.error().failure().kind, Kind::invalid);
}

TEST(ListApps, InstalledAppsSplitIntoTheUsersAndTheSystems)
{
    auto workspace = std::make_shared<FakeWorkspace>();
    ListInstalledAppsTool tool(workspace);
    // The location decides the group. /usr/share and /System belong to the system, while
    // /Applications, /usr/local/share and a home folder count as added by the user. Gimp and
    // Document Viewer show how close the two can be: only the "local" in the path separates them.
    workspace->installed = {
        app("Document Viewer", "/usr/share/applications/org.gnome.Evince.desktop", "org.gnome.Evince"),
        app("Finder", "/System/Library/CoreServices/Finder.app", "com.apple.finder"),
        app("Gimp", "/usr/local/share/applications/gimp.desktop"),
        app("Own", "/home/me/Applications/Own.AppImage"),
        app("Safari", "/Applications/Safari.app", "com.apple.Safari"),
    };
    const auto listed = QCoro::waitFor(tool.run(appCall("list_installed_apps"), {}));
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->digest,
              QStringLiteral("5 apps are installed: 3 apps added by the user and 2 that came "
                             "with the system's packages."));
    EXPECT_EQ(listed->detail,
              QStringLiteral("Added by the user: Gimp, Own, Safari\nFrom the system's packages: "
                             "Document Viewer, Finder"));
    EXPECT_EQ(listed->count, 5);
    // Position 3 counts across both groups, as the data is one flat list by name: Document Viewer,
    // Finder, Gimp, Own, Safari.
    const auto own = listed->data->asObject()->at(QStringLiteral("apps")).asArray()->at(3);
    EXPECT_EQ(own.jsonBytes(),
              QByteArray(R"({"bundle":null,"name":"Own","path":"/home/me/Applications/Own.AppImage"})"));

    // Only the system's, and enough for grouping: the system's count stays plain digits.
    workspace->installed.clear();
    for (int n = 0; n < 1234; ++n)
        workspace->installed.append(app("Tool", "/usr/share/applications/tool.desktop"));
    const auto system = QCoro::waitFor(tool.run(appCall("list_installed_apps"), {}));
    EXPECT_EQ(system->digest,
              QStringLiteral("1,234 apps are installed: 0 apps added by the user and 1234 that came with the "
                             "system's packages."));
    // A group without apps loses its line in the detail, so one line is left and there is no
    // break. The digest still states the zero for the user's group.
    EXPECT_TRUE(system->detail->startsWith(QStringLiteral("From the system's packages: Tool, Tool")));
    EXPECT_FALSE(system->detail->contains(u'\n'));

    workspace->installed.clear();
    // With nothing installed the detail is present but empty, whereas the running list leaves it
    // out altogether. An absent value would not equal QString() here.
    EXPECT_EQ(QCoro::waitFor(tool.run(appCall("list_installed_apps"), {}))->detail, QString());
}

TEST(OpenApp, OpensOrBringsForwardAndSaysOnlyWhatHappened)
{
    auto workspace = std::make_shared<FakeWorkspace>();
    OpenAppTool tool(workspace);
    // The second app is called "42" so that a number passed as the name, in the table below, has
    // something to find.
    workspace->installed = { app("Safari", "/Applications/Safari.app"), app("42", "/opt/42.desktop") };

    const auto plan = QCoro::waitFor(tool.plan(appCall("open_app", { { "app", "safari" } }), {}));
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->at(0).summary, QStringLiteral("Open Safari"));
    // Planning looks the app up and words the step but must not touch the workspace. The first act
    // is recorded only by the run that follows.
    EXPECT_TRUE(workspace->acts.isEmpty());
    const auto opened = QCoro::waitFor(tool.run(appCall("open_app", { { "app", "safari" } }), {}));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->digest, QStringLiteral("Opened Safari."));
    EXPECT_EQ(opened->changes.at(0).summary, QStringLiteral("Opened Safari"));
    EXPECT_EQ(opened->changes.at(0).kind, Change::Kind::launched);
    EXPECT_EQ(opened->changes.at(0).path, QStringLiteral("/Applications/Safari.app"));
    EXPECT_EQ(workspace->acts, QStringList { QStringLiteral("launch /Applications/Safari.app") });

    // A running copy started from elsewhere is found by its running entry.
    workspace->running = { app("Safari", "/media/disk/Safari.app", {}, 9) };
    // Safari is now both installed and running. The running entry wins, which changes the wording
    // from opening to bringing forward, and the location launched is the running copy's on
    // /media/disk, not the one in /Applications.
    EXPECT_EQ(QCoro::waitFor(tool.plan(appCall("open_app", { { "app", "Safari" } }), {}))->at(0).summary,
              QStringLiteral("Bring Safari to the front"));
    EXPECT_EQ(outcome(QCoro::waitFor(tool.run(appCall("open_app", { { "app", "Safari" } }), {}))),
              QStringLiteral("Brought Safari to the front."));
    EXPECT_EQ(workspace->acts.last(), QStringLiteral("launch /media/disk/Safari.app"));

    // The running Safari stays in place for these cases. An unsupported request counts as a
    // precondition, a plain failure as transient, which tells the agent whether trying again could
    // help. When the workspace gives no reason, the sentence ends after the app's name with no
    // stray colon.
    const struct {
        JSONValue::Object arguments;
        std::optional<WorkspaceFailure> failure;
        const char *expected;
    } cases[] = {
        { { { "app", JSONValue::integer(42) } }, {}, "Opened 42." },
        { {}, {}, "invalid: open_app needs app. app: The app's name, e.g. Safari." },
        { { { "app", "Zzyzx" } },
          {},
          "notFound: No app named \"Zzyzx\" was found. Use list_installed_apps to see the names of the apps "
          "on "
          "this computer." },
        { { { "app", "Safari" } },
          WorkspaceFailure { WorkspaceFailure::Kind::featureUnsupported,
                             QStringLiteral("it cannot come forward.") },
          "precondition: Could not open Safari: it cannot come forward." },
        { { { "app", "Safari" } },
          WorkspaceFailure { WorkspaceFailure::Kind::failed, {} },
          "transient: Could not open Safari." },
    };
    for (const auto &c : cases) {
        // The failure is set anew for each case, so an empty one clears what an earlier case left
        // behind.
        workspace->failure = c.failure;
        EXPECT_EQ(outcome(QCoro::waitFor(tool.run(appCall("open_app", c.arguments), {}))),
                  QString::fromUtf8(c.expected));
    }
}

// Each case checks two things: the sentence given back and which apps were really asked to quit.
// Refusals must leave the second list empty. For several apps, all names are checked before the
// first is asked, so Safari stays untouched when it is listed together with Foot or an app that is
// not open.
TEST(QuitApps, QuitsOnlyWhatMayBeAskedAndReportsWhatWent)
{
    // The entry for Orvane Quon carries this test's own process number, so the tool meets itself
    // among the open apps and has to decline.
    const qint32 own = qint32(QCoreApplication::applicationPid());
    const QList<MacApp> open {
        app("Safari", "/Applications/Safari.app", "com.apple.Safari", 11),
        app("Mail", "/System/Applications/Mail.app", "com.apple.mail", 12),
        app("Pages", "/Applications/Pages.app", {}, 13),
        app("Finder", "/System/Library/CoreServices/Finder.app", "com.apple.finder", 14),
        app("Orvane Quon", "/usr/share/applications/orvane-quon.desktop", {}, own),
        app("Panel", "/usr/share/applications/panel.desktop", {}, 15),
        app("Foot", "/usr/share/applications/foot.desktop", {}, 16),
    };
    const struct {
        const char *tool;
        JSONValue::Object arguments;
        // These apps are asked but do not go, as when a dialog about unsaved work holds them. If
        // at least one other app went, the run succeeds and names those still open; if none did,
        // it is a precondition failure.
        QSet<QString> staysOpen;
        const char *expected;
        QStringList quit; // the apps asked, in order
    } cases[] = {
        { "quit_app", { { "app", "safari" } }, {}, "Quit Safari.", { "Safari" } },
        { "quit_app",
          { { "app", "Finder" } },
          {},
          "refused: Finder is part of the system and is not quit by Orvane. Close its windows instead, or "
          "tell "
          "the user.",
          {} },
        { "quit_app",
          { { "app", "Panel" } }, // a session service
          {},
          "refused: Panel is part of the system and is not quit by Orvane. Close its windows instead, or "
          "tell the "
          "user.",
          {} },
        { "quit_app",
          { { "app", "Orvane Quon" } },
          {},
          "refused: Orvane Quon is the app doing this work, so it does not quit itself. Tell the user to "
          "quit it "
          "from its menu.",
          {} },
        { "quit_app",
          { { "app", "Foot" } },
          {},
          "precondition: Foot cannot be asked to quit on this desktop, so it was left open. Tell the user to "
          "quit "
          "it from its own menu.",
          {} },
        { "quit_app",
          { { "app", "Numbers" } },
          {},
          "notFound: No app named \"Numbers\" was found. It may not be open. The open apps are: Finder, "
          "Foot, "
          "Mail, Orvane Quon, Pages, Panel and Safari.",
          {} },
        { "quit_app",
          { { "app", "Pages" } },
          { "Pages" },
          "precondition: Pages was asked to quit but is still open. It is probably asking the user about "
          "unsaved "
          "changes. Tell the user; do not try again.",
          { "Pages" } },
        { "quit_apps",
          { { "apps", JSONValue::array({ "Safari", "safari" }) } },
          {},
          "Quit Safari.",
          { "Safari" } },
        { "quit_apps",
          { { "apps", JSONValue::array({ "Safari", "Numbers" }) } },
          {},
          "notFound: No app named \"Numbers\" was found. It may not be open. The open apps are: Finder, "
          "Foot, "
          "Mail, Orvane Quon, Pages, Panel and Safari.",
          {} },
        { "quit_apps",
          { { "apps", JSONValue::array({ "Safari", "Foot" }) } },
          {},
          "precondition: Foot cannot be asked to quit on this desktop.",
          {} },
        { "quit_apps",
          { { "apps", JSONValue::array({ "Mail", "Finder" }) } },
          {},
          "refused: Finder is part of the system and is not quit by Orvane.",
          {} },
        { "quit_apps",
          { { "apps", JSONValue::array({ "Safari", "Mail", "Pages" }) } },
          { "Mail", "Pages" },
          "Quit Safari. Mail and Pages are still open: they're probably asking about unsaved work.",
          { "Safari", "Mail", "Pages" } },
        { "quit_apps",
          { { "apps", JSONValue::array({ "Safari", "Mail" }) } },
          { "Mail" },
          "Quit Safari. Mail is still open: it's probably asking about unsaved work.",
          { "Safari", "Mail" } },
        { "quit_apps",
          { { "apps", "Pages" } },
          { "Pages" },
          "precondition: Pages were asked to quit but are still open. They are probably asking the user "
          "about "
          "unsaved changes. Tell the user; do not try again.",
          { "Pages" } },
        { "quit_apps", {}, {}, "invalid: No app was named. Give the open apps' names, such as Firefox.", {} },
        { "quit_apps",
          { { "apps", JSONValue::array({ " " }) } },
          {},
          "invalid: No app was named. Give the open apps' names, such as Firefox.",
          {} },
    };
    for (const auto &c : cases) {
        // A new workspace for each case keeps the recorded acts of one from showing up in the
        // next.
        auto workspace = std::make_shared<FakeWorkspace>();
        workspace->running = open;
        workspace->staysOpen = c.staysOpen;
        // Foot and Panel are set apart by the workspace, not by their paths, which look alike. One
        // cannot be asked to quit, the other is a session service and is treated as part of the
        // system.
        workspace->cannotAsk = { QStringLiteral("Foot") };
        workspace->sessionServices = { QStringLiteral("Panel") };
        std::unique_ptr<Tool> tool;
        // The view compares the characters. Comparing c.tool with the literal directly would
        // compare two pointers.
        if (QByteArrayView(c.tool) == "quit_app")
            tool = std::make_unique<QuitAppTool>(workspace);
        else
            tool = std::make_unique<QuitAppsTool>(workspace);
        const auto result = QCoro::waitFor(tool->run(appCall(c.tool, c.arguments), {}));
        const QString label = QString::fromLatin1(c.tool) + u' ' + QString::fromUtf8(c.expected);
        EXPECT_EQ(outcome(result), QString::fromUtf8(c.expected)) << label.toStdString();
        // The expected acts are built from the names in c.quit, in order, so a wrong order fails
        // as well. "Safari" and "safari" in one call must lead to a single "quit Safari".
        QStringList asked;
        for (const QString &name : c.quit)
            asked.append(QStringLiteral("quit ") + name);
        EXPECT_EQ(workspace->acts, asked) << label.toStdString();
        if (result) {
            // One change per app that went, none for those still open.
            EXPECT_EQ(result->changes.size(), c.quit.size() - c.staysOpen.size()) << label.toStdString();
            // Each successful case quits Safari first, which is what lets these lines expect it.
            // In the case with Safari, Mail and Pages, three are asked and two stay, so exactly
            // one change is left to check. A new case that quits another app first would need its
            // own expectation.
            EXPECT_EQ(result->changes.at(0).kind, Change::Kind::quit);
            EXPECT_EQ(result->changes.at(0).summary, QStringLiteral("Quit Safari"));
        }
    }

    // With nothing open, the message says so instead of ending in an empty list of names.
    auto none = std::make_shared<FakeWorkspace>();
    EXPECT_EQ(
        outcome(QCoro::waitFor(QuitAppTool(none).plan(appCall("quit_app", { { "app", "Safari" } }), {}))),
        QStringLiteral("notFound: No app named \"Safari\" was found. It may not be open. No apps are open."));
    none->running = open;
    // The tool is a temporary, which works because it lives until the whole statement ends, and
    // waitFor has finished the coroutine by then. Splitting this into two statements would leave
    // the coroutine running on a destroyed tool.
    const auto plan = QCoro::waitFor(QuitAppsTool(none).plan(
        appCall("quit_apps", { { "apps", JSONValue::array({ "Mail", "Safari" }) } }), {}));
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->size(), 2);
    EXPECT_EQ(plan->at(1).summary, QStringLiteral("Quit Safari"));
    // The same workspace served both plans, so this also shows that neither asked an app to quit.
    EXPECT_TRUE(none->acts.isEmpty());
}

class OpenFileWithAppTest : public ::testing::Test {
protected:
    // The files cover one reason each for opening or refusing. A failed assertion here keeps the
    // test body from running. The bytes of the tool file are written as two literals because the E
    // of ELF is also a hex digit and would be taken into the \x7f escape; joined they are the 7
    // bytes given as the length.
    void SetUp() override
    {
        ASSERT_FALSE(home.root().isEmpty());
        home.file("Documents/notes.txt", QByteArray("notes\n"))
            .file("Documents/blob.zzqq", QByteArray("?"))
            .file("Documents/README", QByteArray("?"))
            .file("Documents/.zzqqrc", QByteArray("?"))
            .file("Documents/run.desktop", QByteArray("[Desktop Entry]\nExec=/bin/true\n"))
            .file("Documents/page.html", QByteArray("<html></html>"))
            .file("Documents/site.webloc", QByteArray("<plist/>"))
            .file("Documents/cloudy.txt", QByteArray())
            .file("Documents/Folder/a.txt", QByteArray("a"))
            .folder("Documents/Empty")
            .file("Documents/Trip.photoslibrary/database", QByteArray("d"));
        // A program without any ending that tells: only its first bytes and its execute bit do.
        home.file("Documents/tool",
                  QByteArray("\x7f"
                             "ELF\x02\x01\x01",
                             7));
        // setPermissions replaces the whole set, so reading and writing are named along with the
        // execute bit. Without reading, the owner could not look at the first bytes.
        QFile::setPermissions(home.path("Documents/tool"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Paths in the cases are relative to the home's root, and Documents is the one folder
        // listed, so /etc/hostname lies outside the scope.
        context.scope
            = Scope(QUrl::fromLocalFile(home.root()), { QUrl::fromLocalFile(home.path("Documents")) }, {},
                    QUrl::fromLocalFile(home.path("Holding")));
        // Python is installed but not among the apps offered for a file. That difference is what
        // the refusal case for notes.txt depends on.
        workspace->installed
            = { app("Text Editor", editor.toLocalFile().toUtf8().constData(), "org.gnome.TextEditor"),
                app("Python", "/usr/share/applications/python3.desktop", "python3") };
        workspace->defaultApp = editor;
        workspace->offered = { editor };
        // The real check is replaced by one on the file name, so cloudy.txt counts as not
        // downloaded without any cloud service being present.
        cloud.isPlaceholder = [](const QString &path) { return path.endsWith(QStringLiteral("cloudy.txt")); };
    }

    // Runs the tool once and gives back its sentence or its failure as text. The tool is made anew
    // on each call, but the workspace is shared, so acts add up over a test.
    QString run(JSONValue::Object arguments)
    {
        OpenFileWithAppTool tool(workspace, cloud);
        return outcome(
            QCoro::waitFor(tool.run(appCall("open_file_with_app", std::move(arguments)), context)));
    }

    HomeBuilder home;
    ToolContext context;
    const QUrl editor
        = QUrl::fromLocalFile(QStringLiteral("/usr/share/applications/org.gnome.TextEditor.desktop"));
    std::shared_ptr<FakeWorkspace> workspace = std::make_shared<FakeWorkspace>();
    CloudFiles cloud = CloudFiles::standard();
};

TEST_F(OpenFileWithAppTest, OpensDocumentsInTheirUsualOrANamedApp)
{
    EXPECT_EQ(run({ { "path", "Documents/notes.txt" } }),
              QStringLiteral("Opened Documents/notes.txt in Text Editor."));
    // A bare file name is enough: notes.txt is found in Documents and reported with its folder.
    // The app's name is matched without regard to case, as elsewhere.
    EXPECT_EQ(run({ { "path", "notes.txt" }, { "app", "text editor" } }),
              QStringLiteral("Opened Documents/notes.txt in Text Editor."));
    // A package opens like a file.
    EXPECT_EQ(run({ { "path", "Documents/Trip.photoslibrary" } }),
              QStringLiteral("Opened Documents/Trip.photoslibrary in Text Editor."));
    // The workspace receives full paths, although the sentences show relative ones. The package is
    // a folder on disk, so its path arrives with a slash at the end, which the expected text has
    // to include.
    const QString notes = home.path("Documents/notes.txt");
    EXPECT_EQ(workspace->acts,
              (QStringList { QStringLiteral("open ") + notes + QStringLiteral(" with ") + editor.path(),
                             QStringLiteral("open ") + notes + QStringLiteral(" with ") + editor.path(),
                             QStringLiteral("open ") + home.path("Documents/Trip.photoslibrary")
                                 + QStringLiteral("/ with ") + editor.path() }));

    // A usual app that is no installed entry is named after its file.
    workspace->defaultApp = QUrl::fromLocalFile(QStringLiteral("/opt/Preview.app"));
    // The tool is made by hand here because the run helper returns text only, and this step looks
    // at the plan's fields.
    OpenFileWithAppTool tool(workspace, cloud);
    const auto plan = QCoro::waitFor(
        tool.plan(appCall("open_file_with_app", { { "path", "Documents/notes.txt" } }), context));
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->at(0).summary, QStringLiteral("Open Documents/notes.txt in Preview"));
    EXPECT_EQ(plan->at(0).kind, Change::Kind::opened);
    EXPECT_EQ(plan->at(0).path, notes);
    // Still the three acts from before: planning named Preview but opened nothing.
    EXPECT_EQ(workspace->acts.size(), 3);

    workspace->failure = WorkspaceFailure { WorkspaceFailure::Kind::failed, QStringLiteral("It crashed.") };
    // The failure uses the file's name alone, while a success gives its path under the home. The
    // workspace's reason is added after a colon, unchanged.
    EXPECT_EQ(run({ { "path", "Documents/notes.txt" } }),
              QStringLiteral("transient: Could not open notes.txt in Preview: It crashed."));
}

TEST_F(OpenFileWithAppTest, RefusesWhatIsNoDocumentOrNoAppOpens)
{
    // Both shared endings begin with a space, since each is joined straight onto the path of its
    // case.
    const QString program
        = QStringLiteral(" is a program or a script, not a document: opening it would run it. Orvane does "
                         "not start programs it "
                         "finds in folders. Tell the user; reveal_in_finder shows where it is.");
    const QString web = QStringLiteral(
        " is a web page or a link to one. Opening it would make an app load a web address, a request Orvane "
        "caused that no network ledger shows, so it was not opened. Tell the user they can open it "
        "themselves; "
        "reveal_in_finder shows where it is.");
    // With no usual app set, a file the tool would otherwise accept reaches the "No app" answer.
    // Programs and web pages are refused for what they are, so the lack of an app must not change
    // their message.
    workspace->defaultApp.reset();
    // The three "No app" cases differ in how the kind is named: blob.zzqq has an extension and
    // gives "opens .zzqq files", while README and .zzqqrc have none and are called by their full
    // names. A plain folder is turned away with its contents listed, so the agent can pick a file
    // from it.
    const struct {
        JSONValue::Object arguments;
        QString expected;
    } cases[] = {
        { { { "path", "Documents/tool" } }, QStringLiteral("refused: Documents/tool") + program },
        { { { "path", "Documents/run.desktop" } },
          QStringLiteral("refused: Documents/run.desktop") + program },
        { { { "path", "Documents/page.html" } }, QStringLiteral("refused: Documents/page.html") + web },
        { { { "path", "Documents/site.webloc" } }, QStringLiteral("refused: Documents/site.webloc") + web },
        { { { "path", "Documents/Folder" } },
          QStringLiteral(
              "invalid: Documents/Folder is a folder, not a file. Documents/Folder holds: a.txt. To "
              "show a folder, use reveal_in_finder.") },
        { { { "path", "Documents/Empty" } },
          QStringLiteral(
              "invalid: Documents/Empty is a folder, not a file. Documents/Empty is empty. To show a "
              "folder, use reveal_in_finder.") },
        { { { "path", "Documents/blob.zzqq" } },
          QStringLiteral(
              "precondition: No app on this computer opens .zzqq files yet, so blob.zzqq wasn't opened. Say "
              "which app to open it with, like \u201Copen blob.zzqq in Text Editor\u201D.") },
        { { { "path", "Documents/README" } },
          QStringLiteral(
              "precondition: No app on this computer opens README yet, so README wasn't opened. Say which "
              "app to open it with, like \u201Copen README in Text Editor\u201D.") },
        // A hidden name has no extension: it is named, not taken for a kind of file.
        { { { "path", "Documents/.zzqqrc" } },
          QStringLiteral(
              "precondition: No app on this computer opens .zzqqrc yet, so .zzqqrc wasn't opened. Say which "
              "app to open it with, like \u201Copen .zzqqrc in Text Editor\u201D.") },
        // Only an app that declares the kind of file: an interpreter would be handed it to run.
        { { { "path", "Documents/notes.txt" }, { "app", "Python" } },
          QStringLiteral(
              "refused: Documents/notes.txt is not a kind of file Python opens, so it was not opened. "
              "Leave out the app to use the file's usual app.") },
        { { { "path", "Documents/notes.txt" }, { "app", "Zzyzx" } },
          QStringLiteral(
              "notFound: No app named \"Zzyzx\" was found. Use list_installed_apps to see the names of "
              "the apps on this computer.") },
        { {},
          QStringLiteral(
              "invalid: open_file_with_app needs path. path: The file to open, as a path ending in "
              "its file name, e.g. Documents/notes.txt.") },
    };
    for (const auto &c : cases)
        EXPECT_EQ(run(c.arguments), c.expected) << c.expected.toStdString();

    // The path guard and the cloud check answer first, before any app is looked up.
    workspace->appReadings = 0;
    // The app asked for does not exist, so a lookup made too early would show up as "No app
    // named". The paths stand for the two earlier checks: one lies outside the scope, the other is
    // not downloaded.
    for (const char *path : { "/etc/hostname", "Documents/cloudy.txt" }) {
        const QString answer = run({ { "path", path }, { "app", "Zzyzx" } });
        EXPECT_FALSE(answer.startsWith(QStringLiteral("notFound: No app named"))) << answer.toStdString();
        EXPECT_NE(answer, QStringLiteral("ok"));
    }
    // The counter was set to zero just before the loop, so it proves that the list of apps was not
    // even read for these two paths.
    EXPECT_EQ(workspace->appReadings, 0);
    EXPECT_TRUE(run({ { "path", "Documents/cloudy.txt" } })
                    .startsWith(QStringLiteral("precondition: Documents/cloudy.txt is in iCloud")));
    // This covers the whole test: not one of the refused files was handed to an app.
    EXPECT_TRUE(workspace->acts.isEmpty());
}

} // namespace

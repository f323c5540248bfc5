// The summon panel's rows: the suggested rows in their order with keys (selection, sleep, the 12-hour
// continue row, starters), the recent rows (downloads, ended requests, five at most), the mention rows
// (word-start matches, seven at most), the tints, and the running apps kept for mentions.
#include "OrvaneAgentUI/Panel/PanelRows.h"

#include "OrvaneMachineUI/Runs/RunState.h"
#include "tests/OrvaneAgentUI/FakeKeepingAwake.h"
#include "tests/OrvaneMachineUI/RunTestRecords.h"
#include "tests/Orvane_Quon/QuonPanel/PanelLibrary.h"
#include "tests/Support/EventSettle.h"
#include "tests/Support/QtPrinting.h"
#include "tests/Support/ScopedUserHome.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::agentui;
using namespace orvane::machineui;

namespace {

// The locale is fixed so that the expected words and sizes, such as "1.5 MB" and "2 hours ago",
// don't depend on the settings of the machine running the tests.
const QLocale panelRowsLocale(QLocale::English, QLocale::UnitedStates);
// Each age below is counted back from this one moment and the same moment is passed to the row
// functions, so limits can be tested to the second without reading the real clock.
const QDateTime panelRowsNow(QDate(2026, 3, 10), QTime(15, 0), Qt::UTC);

// Comparing the ids as one list checks which rows are there, how many and in what order, all in a
// single expectation.
QStringList panelRowIds(const QList<PanelRow> &rows)
{
    QStringList ids;
    for (const PanelRow &row : rows)
        ids.append(row.id);
    return ids;
}

// The number ends up in the title, the line and the request, so a row can be traced to its
// starter. Starter 2 gives the row id "starter-request 2", which is built from the request and not
// from the title.
Starter panelRowsStarter(int n, const QString &symbol = QStringLiteral("doc.text"))
{
    return Starter::make(QStringLiteral("Starter %1").arg(n), QStringLiteral("line %1").arg(n),
                         QStringLiteral("request %1").arg(n), symbol);
}

// The run is asked exactly one day before the fixed moment. Its receipt and its finish time are
// set independently, so a test can build pairs that disagree: ended without a finish time, or a
// finish time without a receipt.
RunState panelRowsRun(const QString &request, std::optional<qint64> finishedSecondsAgo, bool ended = true)
{
    RunState run(QUuid::createUuid(), request, panelRowsNow.addSecs(-86400));
    if (ended)
        run.receipt = test::runTestReceipt(Outcome::answered);
    if (finishedSecondsAgo)
        run.finishedAt = panelRowsNow.addSecs(-*finishedSecondsAgo);
    return run;
}

// Member order matters. The downloads are built over the library, the awake model over the fake,
// and the context takes pointers to both models, so it comes last and is destroyed first. The
// settle member comes first and so is destroyed after all the others.
struct PanelRowsContext {
    test::SettleAtEnd settle;
    quon::PanelLibrary library;
    RecentDownloads downloads { library, QStringLiteral("/home/ada/Downloads") };
    test::FakeKeepingAwake keepingAwake;
    AwakeModel awake { keepingAwake };
    PanelContext context;

    PanelRowsContext(QList<Starter> noticed, QList<Starter> work, bool showsDownloads = true,
                     const QString &home = QStringLiteral("/home/ada"))
        : context({ QStringLiteral("Ada"), std::nullopt }, QStringLiteral("Home"), std::move(noticed),
                  std::move(work), &downloads, showsDownloads, &awake, home)
    {
        // Following starts here, before a test body runs, so a test has only to set a new state on
        // the fake and then ask for the rows.
        awake.follow();
    }

    // The files must be in the library before the start, because the wait ends at the first
    // reading. Call this once per fixture: the wait asks only for a count above zero, which an
    // earlier reading may already have given.
    void readDownloads(const QList<FileItem> &files)
    {
        library.folderFiles = files;
        downloads.start();
        EXPECT_TRUE(test::settleUntil([&] { return downloads.readings() > 0; }));
        downloads.stop();
        // Events still queued when the reading is done are handled here, before the test compares
        // rows.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }
};

} // namespace

TEST(PanelRowsTest, SuggestedRowsComeInOrderAndStopAtThree)
{
    // Two noticed and two work starters make four candidates for three places, so starter 4 has to
    // drop out. The two odd symbols are there for the tint checks below.
    PanelRowsContext world({ panelRowsStarter(1, QStringLiteral("camera.viewfinder")), panelRowsStarter(2) },
                           { panelRowsStarter(3, QStringLiteral("unknown.symbol")), panelRowsStarter(4) });
    SummonState state;

    // Starters only: noticed first, keyed ⌘1 to ⌘3.
    const auto starters = suggestedPanelRows(state, {}, world.context, panelRowsNow, panelRowsLocale);
    EXPECT_EQ(panelRowIds(starters),
              (QStringList { "starter-request 1", "starter-request 2", "starter-request 3" }));
    // This stops the test on a wrong count, since the lines after it index into the list.
    ASSERT_EQ(starters.size(), 3);
    EXPECT_EQ(starters[0].key, QStringLiteral("Ctrl+1"));
    EXPECT_EQ(starters[2].key, QStringLiteral("Ctrl+3"));
    // The tint follows from the symbol: the camera symbol gives purple, and a symbol with no tint
    // of its own falls back to blue while its name is kept in the icon.
    EXPECT_EQ(starters[0].icon,
              PanelRow::Icon(PanelRow::TileIcon { "camera.viewfinder", PanelTint::purple }));
    EXPECT_EQ(starters[2].icon, PanelRow::Icon(PanelRow::TileIcon { "unknown.symbol", PanelTint::blue }));
    // A starter asks its request text, not its title. The last field is false here and true on the
    // selection row further down, whose request is about the attached text.
    EXPECT_EQ(starters[1].action, PanelRow::Action(PanelRow::Ask { "request 2", {}, false }));
    EXPECT_EQ(starters[1].title, "Starter 2");
    EXPECT_EQ(starters[1].line, "line 2");

    // Nothing at all: an empty list.
    PanelRowsContext empty({}, {});
    EXPECT_TRUE(suggestedPanelRows(state, {}, empty.context, panelRowsNow, panelRowsLocale).isEmpty());

    // A selection, a keep-awake period and a run that ended an hour ago: no starter row.
    state.setAttachment(AttachedText { QStringLiteral("words"), QStringLiteral("Notes") });
    state.setFrontApp(SummonState::FrontApp {
        QStringLiteral("Notes"), QStringLiteral("/usr/share/applications/notes.desktop"), std::nullopt });
    // Only the start of the period is set. With no end time the row has no clock time to show,
    // hence the wording checked below.
    AwakeState kept;
    kept.since = panelRowsNow.addSecs(-600);
    world.keepingAwake.set(kept);
    // The request begins with an empty line and has a second line of text. The title must skip the
    // first and drop the second, leaving "Tidy the Desktop".
    const RunState last = panelRowsRun(QStringLiteral("\nTidy the Desktop\nplease"), 3600);
    // The first list holds the runs themselves, the second the ids that make up the conversation.
    // The continue row needs both.
    const PanelRuns runs { { last }, { last.id } };
    const auto full = suggestedPanelRows(state, runs, world.context, panelRowsNow, panelRowsLocale);
    EXPECT_EQ(panelRowIds(full), (QStringList { "selection", "sleep", "continue" }));
    ASSERT_EQ(full.size(), 3);
    EXPECT_EQ(full[0].icon, PanelRow::Icon(PanelRow::AppIcon { "/usr/share/applications/notes.desktop" }));
    EXPECT_EQ(full[0].title, "Summarize the selected text");
    EXPECT_EQ(full[0].line, "Reads the selection in Notes");
    EXPECT_EQ(full[0].action, PanelRow::Action(PanelRow::Ask { "Summarize this", {}, true }));
    EXPECT_EQ(full[1].title, "Let your computer sleep");
    EXPECT_EQ(full[1].line, "Until you let it sleep") << "no end time: the until words alone";
    EXPECT_EQ(full[1].action, PanelRow::Action(PanelRow::LetSleep {}));
    EXPECT_EQ(full[2].title, "Tidy the Desktop");
    EXPECT_EQ(full[2].line, "Continue · 1 hour ago");
    EXPECT_EQ(full[2].action, PanelRow::Action(PanelRow::Show { last.id }));
    // Keys go by position and not by kind of row: the third row has Ctrl+3 whether it is a
    // starter, as above, or the continue row.
    EXPECT_EQ(full[2].key, QStringLiteral("Ctrl+3"));
}

TEST(PanelRowsTest, SelectionWordsAndIcons)
{
    PanelRowsContext world({}, {});
    // This quote tile is the icon expected whenever the front app gives no place to take an icon
    // from.
    const PanelRow::Icon tile = PanelRow::TileIcon { QStringLiteral("text.quote"), PanelTint::indigo };
    const struct {
        const char *name;
        // The words and the icon are chosen separately. The source names the app in the line, and
        // the front app's name is used only when there is no source: Mail as source with Safari in
        // front reads "in Mail". The icon depends on the front app's place alone.
        std::optional<QString> source;
        std::optional<SummonState::FrontApp> front;
        QString line;
        PanelRow::Icon icon;
    } cases[] = {
        { "no source, no app", std::nullopt, std::nullopt, QStringLiteral("Reads the selection"), tile },
        { "source, app without a place", QStringLiteral("Mail"),
          SummonState::FrontApp { QStringLiteral("Safari"), std::nullopt, std::nullopt },
          QStringLiteral("Reads the selection in Mail"), tile },
        { "the app's name without a source", std::nullopt,
          SummonState::FrontApp { QStringLiteral("Safari"), QStringLiteral("/opt/safari"), std::nullopt },
          QStringLiteral("Reads the selection in Safari"),
          PanelRow::AppIcon { QStringLiteral("/opt/safari") } },
    };
    for (const auto &c : cases) {
        SummonState state;
        state.setAttachment(AttachedText { QStringLiteral("x"), c.source });
        state.setFrontApp(c.front);
        const auto rows = suggestedPanelRows(state, {}, world.context, panelRowsNow, panelRowsLocale);
        // With no starters, runs or keep-awake period in this context, the selection row must be
        // the only one.
        ASSERT_EQ(rows.size(), 1) << c.name;
        EXPECT_EQ(rows[0].line, c.line) << c.name;
        EXPECT_EQ(rows[0].icon, c.icon) << c.name;
    }
}

TEST(PanelRowsTest, TheContinueRowLastsUnderTwelveHoursAfterAnEndedRun)
{
    PanelRowsContext world({}, {});
    SummonState state;
    const struct {
        const char *name;
        // Twelve hours are 43200 seconds and the limit itself is outside: 43199 still gives a row,
        // 43200 does not. A missing finish time gives no row even for an ended run, as there is no
        // age to measure.
        std::optional<qint64> finishedAgo;
        bool ended;
        bool row;
    } cases[] = {
        { "an hour ago", 3600, true, true },
        { "a second under twelve hours", 43199, true, true },
        { "exactly twelve hours", 43200, true, false },
        { "more than twelve hours", 50000, true, false },
        { "still working", std::nullopt, false, false },
        { "ended without a finish time", std::nullopt, true, false },
    };
    for (const auto &c : cases) {
        const RunState run = panelRowsRun(QStringLiteral("Tidy"), c.finishedAgo, c.ended);
        // Each case is a conversation of one run, and nothing else here can produce a row, so an
        // empty list means that the continue row was withheld.
        const auto rows = suggestedPanelRows(state, PanelRuns { { run }, { run.id } }, world.context,
                                             panelRowsNow, panelRowsLocale);
        EXPECT_EQ(!rows.isEmpty(), c.row) << c.name;
    }
    // Only the conversation's last run counts.
    const RunState recent = panelRowsRun(QStringLiteral("Tidy"), 60);
    // The run list and the id list are in opposite orders on purpose. The last id names the
    // working run, while the last entry of the run list is the recent one. Picking by position in
    // the run list would wrongly give a row.
    const RunState other = panelRowsRun(QStringLiteral("Other"), std::nullopt, false);
    EXPECT_TRUE(suggestedPanelRows(state, PanelRuns { { other, recent }, { recent.id, other.id } },
                                   world.context, panelRowsNow, panelRowsLocale)
                    .isEmpty());
    EXPECT_TRUE(suggestedPanelRows(state, PanelRuns { {}, { recent.id } }, world.context, panelRowsNow,
                                   panelRowsLocale)
                    .isEmpty())
        << "a run that is not found";
}

TEST(PanelRowsTest, RecentRowsListDownloadsThenFiveEndedRequests)
{
    // This file has two dates and two sizes that disagree, to show which one wins. The line reads
    // "2 hours ago", from the added date and not the three-day-old change, and "1.5 MB", from the
    // length and not the 4096 in size.
    FileItem dated;
    dated.path = QStringLiteral("/home/ada/Downloads/report.pdf");
    dated.name = QStringLiteral("report.pdf");
    dated.added = panelRowsNow.addSecs(-7200);
    dated.modified = panelRowsNow.addSecs(-86400 * 3);
    dated.size = 4096;
    dated.length = 1500000;
    // With neither a date nor a size, the line shrinks to the folder's name, with no separators
    // left over.
    FileItem bare;
    bare.path = QStringLiteral("/home/ada/Downloads/empty.txt");
    bare.name = QStringLiteral("empty.txt");
    // This one has only the fallback values: the change date gives "2 days ago" and the size of
    // 2000 gives "2 KB", so units count in thousands.
    FileItem modifiedOnly = bare;
    modifiedOnly.path = QStringLiteral("/home/ada/Downloads/old.zip");
    modifiedOnly.name = QStringLiteral("old.zip");
    modifiedOnly.modified = panelRowsNow.addSecs(-86400 * 2);
    modifiedOnly.size = 2000;

    PanelRowsContext world({}, {});
    world.readDownloads({ dated, bare, modifiedOnly });

    // Run 1 has a finish time but no receipt, which shows that the receipt decides whether a run
    // has ended. Of the six ended runs, 0 and 2 to 5 are kept and Request 6 falls to the limit of
    // five.
    QList<RunState> runs;
    for (int i = 0; i < 7; ++i)
        runs.append(panelRowsRun(QStringLiteral("Request %1\nmore").arg(i), 60, i != 1));
    // The conversation list is empty, as recent rows are drawn from all the runs given. Three
    // downloads and five requests make the eight rows.
    const auto rows = recentPanelRows(PanelRuns { runs, {} }, world.context, panelRowsNow, panelRowsLocale);
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows[0].id, "download-/home/ada/Downloads/report.pdf");
    EXPECT_EQ(rows[0].line, "Downloads · 2 hours ago · 1.5 MB");
    EXPECT_EQ(rows[0].icon, PanelRow::Icon(PanelRow::FileIcon { dated }));
    EXPECT_EQ(rows[0].action, PanelRow::Action(PanelRow::OpenFile { dated }));
    EXPECT_EQ(rows[1].line, "Downloads");
    EXPECT_EQ(rows[2].line, "Downloads · 2 days ago · 2 KB");
    // The id holds the run's identifier in capitals and without braces, so a change in how it is
    // written would change the row's id.
    EXPECT_EQ(rows[3].id, "request-" + runs[0].id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(rows[3].title, "Request 0");
    // The age is that of the asking, one day back, and not of the finish a minute ago. The last
    // word comes from the receipt's outcome.
    EXPECT_EQ(rows[3].line, "Asked yesterday · Answered");
    EXPECT_EQ(rows[3].icon, PanelRow::Icon(PanelRow::TileIcon { "bubble.left.fill", PanelTint::gray }));
    EXPECT_EQ(rows[3].key, std::nullopt);
    // The run still working is left out; five ended runs follow.
    EXPECT_EQ(rows[4].title, "Request 2");
    EXPECT_EQ(rows[7].title, "Request 5");

    // Downloads hidden: requests only.
    world.context.setShowsDownloads(false);
    const auto requestsOnly
        = recentPanelRows(PanelRuns { runs, {} }, world.context, panelRowsNow, panelRowsLocale);
    ASSERT_EQ(requestsOnly.size(), 5);
    EXPECT_TRUE(requestsOnly[0].id.startsWith(QStringLiteral("request-")));
}

TEST(PanelRowsTest, MentionRowsMatchAtTheStartOfAWord)
{
    // Five apps and the three folders below make eight candidates, one over the limit of seven, so
    // an empty query loses the last folder, Downloads. Several names have a "d" inside a word, as
    // Calendar and Text Editor do, and the query "d" must pass those by.
    const QList<RunningApp> apps { { QStringLiteral("Calendar"), QStringLiteral("/apps/calendar.desktop") },
                                   { QStringLiteral("Disk Usage Analyzer"),
                                     QStringLiteral("/apps/baobab.desktop") },
                                   { QStringLiteral("Files"), QStringLiteral("/apps/files.desktop") },
                                   { QStringLiteral("Text Editor"), QStringLiteral("/apps/editor.desktop") },
                                   { QStringLiteral("Web"), QStringLiteral("/apps/web.desktop") } };
    const struct {
        const char *name;
        QString query;
        QStringList ids;
    } cases[] = {
        { "everything, seven at most",
          QString(),
          { "app-/apps/calendar.desktop", "app-/apps/baobab.desktop", "app-/apps/files.desktop",
            "app-/apps/editor.desktop", "app-/apps/web.desktop", "folder-Desktop", "folder-Documents" } },
        { "a folder in any case", QStringLiteral("DOC"), { "folder-Documents" } },
        { "the second word of an app", QStringLiteral("usa"), { "app-/apps/baobab.desktop" } },
        { "inside a word matches nothing", QStringLiteral("ktop"), {} },
        { "apps before folders",
          QStringLiteral("d"),
          { "app-/apps/baobab.desktop", "folder-Desktop", "folder-Documents", "folder-Downloads" } },
    };
    const QStringList folders { QStringLiteral("/home/ada/Desktop"), QStringLiteral("/home/ada/Documents"),
                                QStringLiteral("/home/ada/Downloads") };
    for (const auto &c : cases)
        EXPECT_EQ(panelRowIds(mentionRows(c.query, folders, apps)), c.ids) << c.name;

    const auto rows = mentionRows(QStringLiteral("down"), folders, apps);
    ASSERT_EQ(rows.size(), 1);
    // The whole row is compared, so a new field is checked too. The mention carries the folder's
    // name, while the full path is only in the icon, and there is no key.
    EXPECT_EQ(rows[0],
              (PanelRow { "folder-Downloads", PanelRow::FolderIcon { "/home/ada/Downloads" }, "Downloads",
                          "Folder", PanelRow::Mention { "Downloads" }, std::nullopt }));
    const auto app = mentionRows(QStringLiteral("web"), folders, apps);
    ASSERT_EQ(app.size(), 1);
    EXPECT_EQ(app[0].line, "App · open now");
    EXPECT_EQ(app[0].action, PanelRow::Action(PanelRow::Mention { "Web" }));
}

TEST(PanelRowsTest, MentionFoldersAreTheDesktopsOnTheRealHomeAndThePlainNamesInASandbox)
{
    // The real home is the test's own folder, whose user-dirs file names other folders; any other home
    // is a sandbox, with the plain names.
    const struct {
        const char *name;
        QByteArray userDirs;
        // This chooses which home the context is given: the scoped home itself, or a folder below
        // it that counts as a sandbox although the same user-dirs file is in force.
        bool realHome;
        QStringList folders; // under the home folder
        QStringList titles; // of the mention rows of an empty query
    } cases[] = {
        { "the real home's renamed folders, one turned off",
          "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
          "XDG_DOWNLOAD_DIR=\"$HOME/\"\n",
          true,
          { "Schreibtisch", "Dokumente" },
          { "Schreibtisch", "Dokumente" } },
        { "two uses named by one folder count once",
          "XDG_DESKTOP_DIR=\"$HOME/Desk\"\nXDG_DOCUMENTS_DIR=\"$HOME/Files\"\n"
          "XDG_DOWNLOAD_DIR=\"$HOME/Files\"\n",
          true,
          { "Desk", "Files" },
          { "Desk", "Files" } },
        { "a sandbox keeps the plain names",
          "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n",
          false,
          { "Desktop", "Documents", "Downloads" },
          { "Desktop", "Documents", "Downloads" } },
    };
    for (const auto &c : cases) {
        // Each case gets its own scoped home, so one case's folder names can't reach the next. It
        // is declared before the context and therefore outlives it.
        test::ScopedUserHome scoped;
        ASSERT_TRUE(scoped.userDirs(c.userDirs)) << c.name;
        const QString home = c.realHome ? scoped.home() : scoped.home() + QStringLiteral("/sandbox");
        PanelRowsContext world({}, {}, true, home);
        QStringList folders;
        for (const QString &folder : c.folders)
            folders.append(home + u'/' + folder);
        EXPECT_EQ(world.context.mentionFolders(), folders) << c.name;

        // No apps are passed, so the rows are the folders alone and can be compared with the
        // expected titles one for one.
        const QList<PanelRow> rows = mentionRows(QString(), world.context.mentionFolders(), {});
        QStringList titles;
        for (const PanelRow &row : rows) {
            titles.append(row.title);
            // The id and the mention both follow the folder's real name, so a renamed Documents
            // folder gives "folder-Dokumente" and not a fixed English id.
            EXPECT_EQ(row.id, QStringLiteral("folder-") + row.title) << c.name;
            EXPECT_EQ(row.action, PanelRow::Action(PanelRow::Mention { row.title })) << c.name;
        }
        EXPECT_EQ(titles, c.titles) << c.name;
        // The comparison above doesn't stop the test when it fails, so the first row is read only
        // if there is one.
        if (!rows.isEmpty()) {
            EXPECT_EQ(rows[0].icon, PanelRow::Icon(PanelRow::FolderIcon { folders.value(0) })) << c.name;
        }
    }
}

TEST(PanelRowsTest, TintsAndRunningApps)
{
    // Names must match exactly: a capital letter, another spelling or an empty text gives no tint.
    // Each name that is recognised must also turn back into the same text.
    const struct {
        QString text;
        std::optional<PanelTint> tint;
    } tints[]
        = { { "purple", PanelTint::purple }, { "gray", PanelTint::gray }, { "indigo", PanelTint::indigo },
            { "Purple", std::nullopt },      { "grey", std::nullopt },    { "", std::nullopt } };
    for (const auto &c : tints) {
        EXPECT_EQ(panelTintFromString(c.text), c.tint) << qPrintable(c.text);
        if (c.tint) {
            EXPECT_EQ(toString(*c.tint), c.text);
        }
    }
    EXPECT_EQ(starterTint(QStringLiteral("memorychip")), PanelTint::pink);
    // The longer symbol has a tint of its own, so it isn't treated like the plain "doc.text" it
    // begins with.
    EXPECT_EQ(starterTint(QStringLiteral("doc.text.magnifyingglass")), PanelTint::indigo);

    // An empty path gives an empty address, standing for an app whose place is not known.
    const auto app = [](const char *name, std::optional<QString> id, const char *path) {
        tools::MacApp made;
        made.name = QString::fromUtf8(name);
        made.bundleIdentifier = std::move(id);
        made.location = path[0] ? QUrl::fromLocalFile(QString::fromUtf8(path)) : QUrl();
        return made;
    };
    // Of these six, three must go: the one with the application's own identifier, the one without
    // a name and the one without a place. The order given differs from the order expected, so
    // sorting is tested too, with "App 9" before "App 10" because the numbers are compared as
    // numbers.
    const QList<tools::MacApp> running { app("web", QStringLiteral("org.gnome.Epiphany"), "/a/web.desktop"),
                                         app("Orvane Quon", QStringLiteral("own.id"), "/a/orvane.desktop"),
                                         app("App 10", std::nullopt, "/a/ten.desktop"),
                                         app("App 9", std::nullopt, "/a/nine.desktop"),
                                         app("", std::nullopt, "/a/unnamed.desktop"),
                                         app("Placeless", std::nullopt, "") };
    EXPECT_EQ(regularApps(running, QStringLiteral("own.id")),
              (QList<RunningApp> { { "App 9", "/a/nine.desktop" },
                                   { "App 10", "/a/ten.desktop" },
                                   { "web", "/a/web.desktop" } }));
    // Without an identifier of its own, apps without one are taken for this application.
    EXPECT_EQ(regularApps(running, std::nullopt).size(), 2);
}

TEST(PanelRowsTest, OnlyARowThatOpensAFileDragsItOut)
{
    FileItem odd;
    // The space, the hash and the percent sign all have to be escaped in an address, as %20, %23
    // and %25. Left as it is, the hash would start a fragment and cut the path short.
    odd.path = QStringLiteral("/home/ada/Downloads/Notes #2 100%.txt");
    odd.name = QStringLiteral("Notes #2 100%.txt");
    // Icon and action are passed separately so that a case can pair a file's picture with an
    // action that opens no file. It is the action that decides whether a row drags.
    const auto row = [](PanelRow::Icon icon, PanelRow::Action action) {
        return PanelRow { QStringLiteral("row"), std::move(icon), QStringLiteral("Title"), QString(),
                          std::move(action),     std::nullopt };
    };
    const QUuid run = QUuid::createUuid();
    const struct {
        const char *name;
        PanelRow row;
        std::optional<QString> dragged; // the encoded address
    } cases[] = {
        { "a download", row(PanelRow::FileIcon { odd }, PanelRow::OpenFile { odd }),
          QStringLiteral("file:///home/ada/Downloads/Notes%20%232%20100%25.txt") },
        { "a file's picture on a request row", row(PanelRow::FileIcon { odd }, PanelRow::Show { run }),
          std::nullopt },
        { "a request",
          row(PanelRow::TileIcon { QStringLiteral("bubble.left.fill"), PanelTint::gray },
              PanelRow::Show { run }),
          std::nullopt },
        { "a folder mention",
          row(PanelRow::FolderIcon { QStringLiteral("/home/ada/Documents") },
              PanelRow::Mention { QStringLiteral("Documents") }),
          std::nullopt },
        { "an ask row", row(PanelRow::OrbIcon {}, PanelRow::Ask { QStringLiteral("tidy"), {}, false }),
          std::nullopt },
        { "a file row without a path",
          row(PanelRow::FileIcon { FileItem {} }, PanelRow::OpenFile { FileItem {} }), std::nullopt },
    };
    for (const auto &c : cases) {
        const std::optional<QUrl> url = panelRowDragURL(c.row);
        // The encoded form is compared, since a decoded address would hide whether the escaping
        // was done.
        EXPECT_EQ(url ? std::optional(QString::fromLatin1(url->toEncoded())) : std::nullopt, c.dragged)
            << c.name;
        // Views read the same file, as a path, and nothing for the other rows.
        const QVariantMap shown = panelRowsForView({ c.row }).value(0).toMap();
        EXPECT_EQ(shown.value(QStringLiteral("file")).toString(), c.dragged ? odd.path : QString()) << c.name;
        // Reading a missing entry also gives an empty text, so the check above can't tell an
        // absent path from an empty one. This one requires the entry to be left out altogether.
        EXPECT_EQ(shown.contains(QStringLiteral("file")), c.dragged.has_value()) << c.name;
    }
}

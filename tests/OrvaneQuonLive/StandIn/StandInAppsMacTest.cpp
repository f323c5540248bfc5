// The sandbox's stand-ins for the desktop and the computer's controls: their made-up scenes, what each
// act changes, and the record files they write.
#include "OrvaneQuonLive/StandIn/StandInApps.h"
#include "OrvaneQuonLive/StandIn/StandInMac.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "tests/Support/HomeBuilder.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::live;
using orvane::testing::HomeBuilder;
using tools::MacApp;

namespace {

// A file that cannot be opened reads as empty bytes, so to the caller a missing file and an empty
// one look alike. Tests that need the difference ask QFile::exists.
QByteArray fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The directory macro has to be a string literal: the slash is joined to it by literal
// concatenation before QStringLiteral takes the result.
QByteArray golden(const char *name)
{
    return fileText(QStringLiteral(ORVANE_GOLDEN_DIR "/") + QString::fromLatin1(name));
}

// Makes a local file URL from a path. Despite the name, the tests below also use it for documents
// and folders.
QUrl app(const char *path)
{
    return QUrl::fromLocalFile(QString::fromUtf8(path));
}

// Keeps the order of the list and writes an app as its name, a space and its process id, with a
// star after the frontmost one, as in "Safari 501*". An app without an id shows -1.
QStringList runningNames(StandInApps &apps)
{
    QStringList names;
    for (const MacApp &a : QCoro::waitFor(apps.runningApps()))
        names.append(a.name + u' ' + QString::number(a.processIdentifier.value_or(-1))
                     + (a.isFrontmost ? "*" : ""));
    return names;
}

// One StandInApps goes through the whole test, so an expected list builds on the acts before it.
TEST(StandInApps, OpeningAndQuittingChangeTheRunningApps)
{
    StandInApps apps;
    // Orvane is listed under the real id of the running test process, which differs from run to
    // run, so the expected lists are put together at run time.
    const QString own = QString::number(QCoreApplication::applicationPid());
    EXPECT_EQ(runningNames(apps),
              (QStringList { "Orvane " + own + "*", "Safari 501", "Slack 503", "Spotify 504", "Mail 502",
                             "Finder 320" }));
    EXPECT_EQ(QCoro::waitFor(apps.installedApps()).size(), 42);

    // Safari already runs, so opening it moves only the star: its place in the list and its id 501
    // stay.
    ASSERT_TRUE(QCoro::waitFor(apps.open(app("/Applications/Safari.app"))));
    EXPECT_EQ(runningNames(apps),
              (QStringList { "Orvane " + own, "Safari 501*", "Slack 503", "Spotify 504", "Mail 502",
                             "Finder 320" }));
    // Notes was not running, so it is added at the end with id 606 and takes the star from Safari.
    ASSERT_TRUE(QCoro::waitFor(apps.open(app("/System/Applications/Notes.app"))));
    EXPECT_EQ(runningNames(apps).last(), QStringLiteral("Notes 606*"));
    MacApp notes { QStringLiteral("Notes") };
    notes.location = app("/System/Applications/Notes.app");
    EXPECT_TRUE(QCoro::waitFor(apps.quit(notes)));
    ASSERT_TRUE(QCoro::waitFor(apps.openInBackground(app("/System/Applications/Books.app"))));
    EXPECT_EQ(runningNames(apps).last(), QStringLiteral("Books 606*"));
    // An app in neither table changes nothing; quitting one that does not run is still recorded.
    ASSERT_TRUE(QCoro::waitFor(apps.open(app("/Applications/Nowhere.app"))));
    EXPECT_TRUE(QCoro::waitFor(apps.quit(MacApp { QStringLiteral("Ghost") })));
    // Nowhere is absent although its opening was answered with success, so the answer alone does
    // not tell whether the scene changed.
    EXPECT_EQ(apps.record().opened, (QStringList { "Safari", "Notes", "Books" }));
    EXPECT_EQ(apps.record().quit, (QStringList { "Notes", "Ghost" }));
    // The search by name answers with an empty list even for Safari, which is running at this
    // point.
    EXPECT_TRUE(QCoro::waitFor(apps.findApp(QStringLiteral("Safari"))).isEmpty());
}

TEST(StandInApps, FilesOpenInTheAppOfTheirExtension)
{
    struct Case {
        const char *file;
        std::optional<const char *> app; // the app given
        const char *recorded;
    };
    // The extension is matched without regard to case, so Report.PDF goes to Preview. An unknown
    // extension or none at all is recorded as "its usual app". An app that is given wins over the
    // extension and is recorded by its bundle name, without folder or ".app".
    const Case cases[] = {
        { "/s/Report.PDF", std::nullopt, "/s/Report.PDF in Preview" },
        { "/s/notes.md", std::nullopt, "/s/notes.md in TextEdit" },
        { "/s/archive.zip", std::nullopt, "/s/archive.zip in its usual app" },
        { "/s/plan", std::nullopt, "/s/plan in its usual app" },
        { "/s/sketch.png", "/Applications/Sketchpad.app", "/s/sketch.png in Sketchpad" },
    };
    StandInApps apps;
    QStringList expected;
    for (const Case &c : cases) {
        const std::optional<QUrl> with = c.app ? std::optional(app(*c.app)) : std::nullopt;
        ASSERT_TRUE(QCoro::waitFor(apps.open(app(c.file), with)));
        expected.append(QString::fromUtf8(c.recorded));
    }
    // The whole list is compared, so the files must be recorded once each and in the order they
    // were opened.
    EXPECT_EQ(apps.record().openedFiles, expected);
    EXPECT_EQ(QCoro::waitFor(apps.defaultAppForFile(app("/s/Report.PDF"))),
              app("/System/Applications/Preview.app"));
    // No app is offered for the extension that was recorded above as opening in "its usual app".
    EXPECT_TRUE(QCoro::waitFor(apps.appsToOpen(app("/s/archive.zip"))).isEmpty());
    // The scheme is written in mixed case and still finds System Settings. An ordinary web link,
    // next, has no default app.
    EXPECT_EQ(QCoro::waitFor(apps.defaultAppForLink(QUrl("X-Apple.SystemPreferences:com.apple.x"))),
              app("/System/Applications/System Settings.app"));
    EXPECT_EQ(QCoro::waitFor(apps.defaultAppForLink(QUrl("https://example.org/"))), std::nullopt);
    const auto unsupported = QCoro::waitFor(apps.setWallpaper(app("/s/p.png")));
    ASSERT_FALSE(unsupported);
    EXPECT_EQ(unsupported.error().kind, tools::WorkspaceFailure::Kind::featureUnsupported);
}

TEST(StandInApps, TheRecordFileIsWrittenAfterEveryActAndMadeAgainWhenRemoved)
{
    HomeBuilder home;
    // Only the path is formed here. The folder must not exist yet, since the first check below is
    // that nothing has created it.
    const QString support = home.path(".orvane-quon");
    StandInApps apps(RecordFile(support + QStringLiteral("/stand-in-apps.json")));
    ASSERT_TRUE(QCoro::waitFor(apps.open(app("/Applications/Nowhere.app"))));
    EXPECT_FALSE(QFile::exists(support)); // making and ignored acts write nothing

    // The first act that changes the scene creates both the support folder and the file in it.
    ASSERT_TRUE(QCoro::waitFor(apps.open(app("/Applications/Safari.app"))));
    ASSERT_TRUE(QCoro::waitFor(apps.openWebPage(QUrl("https://example.org/a b"))));
    QCoro::waitFor(apps.revealInFinder({ app("/s/one"), app("/s/two") }));
    EXPECT_EQ(
        QCoro::waitFor(apps.share({ app("/s/a.heic"), app("/s/b.heic") }, PhotoSharingService::airDrop)),
        PhotoSharingOutcome { PhotoSharingOutcome::Sent {} });
    // Sharing an empty list comes before the comparison, so the golden file also fixes what that
    // act leaves in the record.
    QCoro::waitFor(apps.share({}, PhotoSharingService::share));
    // Compared byte for byte: changing, adding or reordering an act above means changing the
    // golden file too.
    EXPECT_EQ(fileText(support + QStringLiteral("/stand-in-apps.json")), golden("stand-in-apps.json"));

    // The support folder removed while running comes back owner-only, whatever the umask.
    ASSERT_TRUE(QDir(support).removeRecursively());
    QCoro::waitFor(apps.revealInFinder({}));
    // The mask covers the read, write and execute bits of group and others. A folder made with
    // mode 0755 would leave 0x0055 here instead of 0.
    EXPECT_EQ(QFile::permissions(support) & 0x0077, 0);
    EXPECT_TRUE(QFile::exists(support + QStringLiteral("/stand-in-apps.json")));
}

TEST(StandInMac, SettingsActsAndTheTrashChangeOnlyTheMadeUpMac)
{
    HomeBuilder home;
    const QString file = home.path(".orvane-quon/stand-in-mac.json");
    home.file(".orvane-quon/stand-in-mac.json", "left by an earlier launch");
    // The last argument is the one that the screen test below varies as locksAtOnce.
    StandInMac mac(QStringLiteral("/Users/jo/./sandbox/"), RecordFile(file), false);
    EXPECT_EQ(fileText(file), golden("stand-in-mac.json")); // replaced at once by the made-up Mac

    struct Change {
        MacSetting setting;
        SettingValue value;
        const char *recorded;
    };
    // The recorded text is the setting's name, an equals sign and the plain value: whole levels
    // have no decimals, 62.5 keeps its fraction and a flag is written as a word.
    const Change changes[] = {
        { MacSetting::volume, SettingValue::level(30), "volume=30" },
        { MacSetting::dockSize, SettingValue::level(62.5), "dockSize=62.5" },
        { MacSetting::appearance, SettingValue::text(QStringLiteral("dark")), "appearance=dark" },
        { MacSetting::muted, SettingValue::flag(true), "muted=true" },
        { MacSetting::volume, SettingValue::text(QStringLiteral("loud")), "volume=loud" }, // stored unchecked
    };
    QStringList recorded;
    for (const Change &c : changes) {
        ASSERT_TRUE(QCoro::waitFor(mac.change(c.setting, c.value)));
        EXPECT_EQ(QCoro::waitFor(mac.setting(c.setting)), c.value);
        recorded.append(QString::fromUtf8(c.recorded));
    }
    // The changes are a log and not a table of current values: volume appears twice, first as 30
    // and then as "loud".
    EXPECT_EQ(mac.record().changes, recorded);
    // The starting values are kept apart from the changes, so volume still shows 50 here after
    // being set twice.
    EXPECT_EQ(mac.record().initial.value(QStringLiteral("volume")), SettingValue::level(50));

    ASSERT_TRUE(QCoro::waitFor(mac.emptyTrash()));
    // Emptying a trash that is already empty succeeds again and is recorded a second time.
    ASSERT_TRUE(QCoro::waitFor(mac.emptyTrash()));
    EXPECT_EQ(QCoro::waitFor(mac.trashContents()), (TrashContents { 0, 0 }));
    EXPECT_EQ(mac.record().acts, (QStringList { "emptyTrash", "emptyTrash" }));
    EXPECT_EQ(QCoro::waitFor(mac.browsers()), (QStringList { "Google Chrome", "Safari" }));
    EXPECT_EQ(QCoro::waitFor(mac.screenLockSettings()), false);
}

TEST(StandInMac, TheScreenShowsAnActOnceItWasPerformed)
{
    for (const bool locksAtOnce : { false, true }) {
        SCOPED_TRACE(locksAtOnce);
        StandInMac mac(QStringLiteral("/sandbox"), {}, locksAtOnce);
        // False means the act has a visible state that has not come about. Acts without one, such
        // as restart below, give no value at all.
        for (const MacAct act : { MacAct::sleepDisplays, MacAct::lockScreen, MacAct::startScreenSaver })
            EXPECT_EQ(QCoro::waitFor(mac.screenState(act)), false);
        EXPECT_EQ(QCoro::waitFor(mac.screenState(MacAct::restart)), std::nullopt);
        ASSERT_TRUE(QCoro::waitFor(mac.perform(MacAct::sleepDisplays)));
        EXPECT_EQ(QCoro::waitFor(mac.screenState(MacAct::sleepDisplays)), true);
        // Sleeping displays also lock the screen when the Mac locks at once. Otherwise the lock
        // shows only after lockScreen itself, performed next.
        EXPECT_EQ(QCoro::waitFor(mac.screenState(MacAct::lockScreen)), locksAtOnce);
        ASSERT_TRUE(QCoro::waitFor(mac.perform(MacAct::lockScreen)));
        EXPECT_EQ(QCoro::waitFor(mac.screenState(MacAct::lockScreen)), true);
        ASSERT_TRUE(QCoro::waitFor(mac.perform(MacAct::shutDown)));
        EXPECT_EQ(QCoro::waitFor(mac.screenState(MacAct::shutDown)), std::nullopt);
        // The list is the same in both rounds: a lock that follows from sleeping displays changes
        // the screen state but is not recorded as an act.
        EXPECT_EQ(mac.record().acts, (QStringList { "sleepDisplays", "lockScreen", "shutDown" }));
    }
}

TEST(StandInMac, KeepingAwakeIsRecordedAndToldToEveryFollower)
{
    HomeBuilder home;
    const QString file = home.path(".orvane-quon/stand-in-mac.json");
    const QDateTime startedAt(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
    auto clock = std::make_shared<ManualClock>(startedAt);
    StandInMac mac(QStringLiteral("/Users/jo/sandbox"), RecordFile(file), false, clock);

    auto early = mac.awakeStates();
    // The outer optional tells whether the stream gave an item, the inner one whether the Mac is
    // kept awake. A new follower thus gets an item at once, even when that item says "not awake".
    EXPECT_EQ(QCoro::waitFor(early.next()), std::make_optional(std::optional<AwakeState>()));

    const auto thirty = QCoro::waitFor(mac.keepAwake(AwakeRequest { 30.0, true, {} }));
    ASSERT_TRUE(thirty);
    EXPECT_EQ(thirty->since, startedAt);
    // The end is counted from the manual clock's time: 30 minutes are 1800 seconds, so 9:00
    // becomes 9:30.
    EXPECT_EQ(thirty->until, startedAt.addSecs(1800));
    EXPECT_TRUE(thirty->display);
    EXPECT_EQ(fileText(file), golden("stand-in-mac-awake.json"));

    // A follower that joins now starts with the state; both then get the next one.
    auto late = mac.awakeStates();
    EXPECT_EQ(QCoro::waitFor(late.next()), std::optional(std::optional(*thirty)));
    const auto download = QCoro::waitFor(mac.keepAwake(
        AwakeRequest { std::nullopt, false, QStringLiteral("/s/Downloads/Big File.zip.crdownload") }));
    ASSERT_TRUE(download);
    // The state shows the file name without its folder and ".crdownload" ending, while the record
    // further down keeps the full path as requested. Without minutes there is no end time.
    EXPECT_EQ(download->download, QStringLiteral("Big File.zip"));
    EXPECT_EQ(download->until, std::nullopt);
    // This follower did not read between the two requests, and its next item is the download, not
    // the thirty minutes: one that falls behind gets the newest state, not a queue of all of them.
    EXPECT_EQ(QCoro::waitFor(early.next()), std::optional(std::optional(*download)));
    EXPECT_EQ(QCoro::waitFor(late.next()), std::optional(std::optional(*download)));
    EXPECT_EQ(mac.record().keptAwake.size(), 2);
    EXPECT_EQ(mac.record().keptAwake.last().download, QStringLiteral("/s/Downloads/Big File.zip.crdownload"));

    QCoro::waitFor(mac.stopKeepingAwake());
    EXPECT_EQ(QCoro::waitFor(late.next()), std::make_optional(std::optional<AwakeState>()));
    EXPECT_EQ(QCoro::waitFor(mac.awakeState()), std::nullopt);

    // Zero minutes ends at once: the next reading finds nothing, and the file loses "awake".
    ASSERT_TRUE(QCoro::waitFor(mac.keepAwake(AwakeRequest { 0.0, false, {} })));
    EXPECT_TRUE(fileText(file).contains("\"awake\""));
    // The reading itself notices the end and rewrites the file, which is why the same file is
    // checked before and after it. The clock has not moved.
    EXPECT_EQ(QCoro::waitFor(mac.awakeState()), std::nullopt);
    EXPECT_FALSE(fileText(file).contains("\"awake\""));
    // The log counts requests, so the one that ended at once is in it and the stop in between is
    // not.
    EXPECT_EQ(mac.record().keptAwake.size(), 3);
}

} // namespace

/*
 * Drives whole checkups, the file functions beneath them and the wording helpers, with folders
 * built on disk, a clock set by hand and fake programs in place of the system's. A live checkup
 * asks the fake programs for crashes and updates, reads reports and startup entries from the built
 * folders, and adds its score to a history file that later assertions read back. The fake programs
 * count their runs and can be held midway, which lets tests tell a kept result from a fresh one
 * and act while a gathering is under way. Reader and test share these fakes through shared
 * pointers, so a hold must be set before the checkup starts and lifted before its result is
 * awaited. The last tests need no files: they give fixed numbers, reports and findings to the
 * wording and sorting functions.
 */
#include "OrvaneVitals/Checkup/CheckupReader.h"

#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "OrvaneSpec/Library/Formats.h"
#include "OrvaneVitals/Checkup/CheckupWords.h"
#include "tests/Support/DescriptorsUsedUp.h"
#include "tests/Support/FifoWatch.h"
#include "tests/Support/HomeBuilder.h"
#include "tests/Support/PlatformFakes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <qcoro/qcorotask.h>

#include <atomic>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace orvane;
using namespace orvane::vitals;
using orvane::testing::HomeBuilder;
using K = CheckupParsers::ReportKind;
using Place = CheckupAgent::Place;

namespace {

// Reads the literal as UTF-8, so expected texts holding a middle dot, a degree sign or a no-break
// space compare correctly.
QString checkupReaderText(const char *text)
{
    return QString::fromUtf8(text);
}

// The trailing Z makes this a UTC time, so ages counted from it do not depend on the time zone of
// the machine running the tests.
const QDateTime start = QDateTime::fromString(checkupReaderText("2025-06-01T12:00:00Z"), Qt::ISODate);

// Answers the checkup's programs with fixed outputs and counts the runs; a run may be held until the
// test lets it go.
class CountingPrograms final : public CheckupPrograms {
public:
    // Both ways of reading go through answer(), so a run is counted and held alike whichever one
    // the reader picks.
    std::optional<QString> read(SystemProgram::Program program, const QStringList &arguments) override
    {
        return answer(program, arguments);
    }
    std::optional<QString> readAll(SystemProgram::Program program, const QStringList &arguments) override
    {
        return answer(program, arguments);
    }

    // Atomic because a held run blocks its own thread while the test's thread goes on and reads or
    // changes these values.
    std::atomic<int> runs = 0;
    // Looked at once at the start of a run. Clearing it lets later runs pass, but a run already
    // blocked still needs a permit from release.
    std::atomic<bool> hold = false;
    // Programs that do not start (no descriptors left, not installed): their reads give nothing. Set
    // before a gathering begins.
    QList<SystemProgram::Program> notStarting;
    // Gains one permit for each run that reaches the hold, which tells the test that a gathering
    // is really in progress.
    QSemaphore started;
    // Gives held runs their permits to go on. Permits nobody takes stay in the semaphore and do no
    // harm.
    QSemaphore release;

private:
    std::optional<QString> answer(SystemProgram::Program program, const QStringList &arguments)
    {
        // Counted before the hold and before the check for programs that do not start, so a failed
        // start counts as a run too.
        ++runs;
        if (hold) {
            // Announce first, then block: the other way round, the test would wait for a run that
            // is itself waiting for the test.
            started.release();
            release.acquire();
        }
        using P = SystemProgram::Program;
        if (notStarting.contains(program))
            return std::nullopt;
        // The times are microseconds since 1970. The first is 2025-06-01 10:00 UTC, two hours
        // before start; the second is one millisecond into 1970. With a limit of 30 days just one
        // of the two crashes counts.
        if (program == P::coredumpctl && arguments.contains(checkupReaderText("--json=short")))
            return checkupReaderText(
                "[{\"time\":1748772000000000,\"exe\":\"/usr/bin/gedit\"},{\"time\":1000,\"exe\":\"/usr/"
                "bin/old\"}]");
        // The arguments must match exactly here. The package name is what stands before the slash,
        // so this output gives the single waiting update libssl3.
        if (program == P::apt
            && arguments == QStringList { checkupReaderText("list"), checkupReaderText("--upgradable") })
            return checkupReaderText(
                "Listing...\nlibssl3/stable-security 3.0.15 amd64 [upgradable from: 3.0.14]\n");
        // Tests that expect automatic updates to read "On" combine these two settings with
        // /usr/bin/unattended-upgrade among the faked programs.
        if (program == P::aptConfig)
            return checkupReaderText(
                "APT::Periodic::Update-Package-Lists \"1\";\nAPT::Periodic::Unattended-Upgrade \"1\";\n");
        // Any other program or argument list gives nothing, just like a program that did not
        // start.
        return std::nullopt;
    }
};

// Makes a checkup whose score has one part, the points lost in performance. A value of 80 gives
// 100 - 80 = 20 points lost out of 100, and the history stores that 20 beside the 80.
MacCheckup scored(const QDateTime &read, int value)
{
    MacCheckup checkup;
    checkup.read = read;
    checkup.score = CheckupScore::fromParts(
        { { CheckupArea::performance, 100 - value, 100, checkupReaderText("line") } });
    return checkup;
}

// Keeps the order of the file and does not sort, so assertions on the result also check where a
// point was put.
QList<QDateTime> datesIn(const QString &file)
{
    QList<QDateTime> dates;
    for (const CheckupPoint &point : CheckupReader::readHistory(file))
        dates.append(point.date);
    return dates;
}

// Everything a live checkup needs, with its places inside one temporary home. Tests declare it
// before the reader, so the reader is destroyed first and the folders and clock outlast it.
struct LiveFixture {
    HomeBuilder home;
    // Stands still at start until a test advances it, so ages of reports and points come out the
    // same in each run.
    ManualClock clock { start };
    std::shared_ptr<platform::FakeCheckupFacts> facts = std::make_shared<platform::FakeCheckupFacts>();
    std::shared_ptr<CountingPrograms> programs = std::make_shared<CountingPrograms>();

    // Each call fills a new set of paths but hands over the same two fakes, so a test can still
    // change facts or programs after the reader has been built. The power and wireless sources are
    // left unset.
    CheckupSources sources()
    {
        CheckupSources sources;
        sources.facts = facts;
        sources.programs = programs;
        sources.autostart = home.path(checkupReaderText("config/autostart"));
        sources.everyoneAutostart = { home.path(checkupReaderText("etc/xdg/autostart")) };
        sources.units = home.path(checkupReaderText("etc/systemd/system"));
        // Bare command names in autostart entries are looked up here, so a test decides which
        // programs exist by what it puts into bin.
        sources.programFolders = { home.path(checkupReaderText("bin")) };
        sources.systemRoot = home.path(checkupReaderText("root"));
        return sources;
    }
};

} // namespace

TEST(CheckupHistory, PointsAreReplacedWithinTheHourAndKeptForNinetyDays)
{
    HomeBuilder home;
    const QString file = home.path(checkupReaderText("support/Health/checkups.json"));
    CheckupReader::record(scored(start, 90), file);
    // 3540 seconds after the first point is less than an hour, so one point remains, with the
    // later date and the later score.
    CheckupReader::record(scored(start.addSecs(59 * 60), 80), file); // 59 minutes: replaces
    EXPECT_EQ(datesIn(file), QList<QDateTime> { start.addSecs(59 * 60) });
    EXPECT_EQ(CheckupReader::readHistory(file).front().value, 80);
    // The parts are replaced along with the score: the 10 points lost at the first recording are
    // gone and 20 stand in their place.
    EXPECT_EQ(CheckupReader::readHistory(file).front().parts,
              (QMap<QString, int> { { checkupReaderText("performance"), 20 } }));
    CheckupReader::record(scored(start.addSecs(59 * 60 + 3600), 70), file); // exactly an hour: appended
    CheckupReader::record(scored(start.addSecs(-3600), 60), file); // the clock went back: replaces the last
    // The point at 7140 seconds was the last one and has been replaced. The point at 3540 seconds
    // stays in front although its date is now the later one: the history keeps the order of
    // recording, not of dates.
    EXPECT_EQ(datesIn(file), (QList<QDateTime> { start.addSecs(59 * 60), start.addSecs(-3600) }));

    // Ninety days before the newest stays, a second more goes.
    QFile::remove(file);
    const QDateTime newest = start.addDays(200);
    CheckupReader::record(scored(newest.addSecs(-7776001), 1), file);
    // 7776000 seconds are 90 days of 86400 seconds, so this point lies exactly on the limit when
    // the newest one is recorded.
    CheckupReader::record(scored(newest.addSecs(-7776000), 2), file);
    CheckupReader::record(scored(newest, 3), file);
    EXPECT_EQ(datesIn(file), (QList<QDateTime> { newest.addSecs(-7776000), newest }));

    // A damaged file reads as empty. Recording moves it aside whole, beside it under a name dated by the
    // checkup (numbered when that name is taken), and starts afresh with the next point: the days it
    // held stay for the user to recover.
    const QString dated = newest.toUTC().toString(checkupReaderText("yyyy-MM-dd HH.mm.ss"));
    // Two kinds of damage: valid JSON that is an object instead of a list, and a list cut off in
    // the middle. Both rounds record the same checkup date, so the second finds the name taken and
    // gets the number 2. The rounds therefore depend on their order.
    const struct {
        QByteArray contents;
        QString aside;
    } damaged[] = {
        { "{\"not\": \"points\"}", checkupReaderText("support/Health/checkups (damaged ") + dated + u')' },
        { "[{\"date\": 7700", checkupReaderText("support/Health/checkups (damaged ") + dated + u" 2)" },
    };
    for (const auto &d : damaged) {
        home.file(checkupReaderText("support/Health/checkups.json"), d.contents);
        EXPECT_TRUE(CheckupReader::readHistory(file).isEmpty());
        CheckupReader::record(scored(newest, 4), file);
        // A single point shows that nothing of the damaged contents was carried into the new
        // history.
        EXPECT_EQ(datesIn(file), QList<QDateTime> { newest });
        QFile kept(home.path(d.aside + checkupReaderText(".json")));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << d.aside.toStdString();
        // Compared byte for byte, because the set-aside file is of use for recovery only if it was
        // moved and not rewritten.
        EXPECT_EQ(kept.readAll(), d.contents);
    }
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_FALSE(written.readAll().contains(' ')); // compact
}

// A FIFO at the history's name blocked its reader (and the checkup program) for good.
TEST(CheckupHistory, AFifoAtTheHistoryIsSetAsideAndRecordingGoesOn)
{
    HomeBuilder home;
    home.folder(checkupReaderText("support/Health"));
    ASSERT_TRUE(home.ok());
    const QString file = home.path(checkupReaderText("support/Health/checkups.json"));
    // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
    // does here. A reader that opened it that way would hang this test instead of failing an
    // assertion.
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    EXPECT_TRUE(CheckupReader::readHistory(file).isEmpty());
    CheckupReader::record(scored(start, 90), file);
    EXPECT_EQ(datesIn(file), QList<QDateTime> { start });
    // Qt lists a FIFO under QDir::System and not among ordinary files; without that filter the
    // list would be empty even after a correct move.
    const QStringList aside
        = QDir(home.path(checkupReaderText("support/Health")))
              .entryList({ checkupReaderText("checkups (damaged *).json") }, QDir::System);
    EXPECT_EQ(aside.size(), 1) << "the FIFO is kept beside the new history";
}

// With the descriptors used up, a valid history was set aside as damaged and a new one started: now it
// stays byte for byte, and the score of that moment is not kept.
TEST(CheckupHistory, AHistoryThatCannotBeReadNowStaysAsItIs)
{
    HomeBuilder home;
    const QString file = home.path(checkupReaderText("support/Health/checkups.json"));
    CheckupReader::record(scored(start, 90), file);
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    // The exact bytes, not the parsed points, so that even a rewrite with equal contents but
    // another layout would be noticed.
    const QByteArray kept = before.readAll();
    before.close();
    {
        // The block ends the shortage: the descriptors must be free again before the history can
        // be opened for the comparison below.
        const orvane::testing::DescriptorsUsedUp usedUp;
        // Without a real shortage the recording would succeed, add a second point a day later and
        // make the comparison fail for the wrong reason.
        ASSERT_TRUE(usedUp.full());
        CheckupReader::record(scored(start.addDays(1), 70), file);
    }
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), kept);
    // The history must be the one entry listed, so no damaged copy was put beside it.
    EXPECT_EQ(QDir(home.path(checkupReaderText("support/Health")))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList { checkupReaderText("checkups.json") });
}

// The reader is built with true as its third argument, for a sandbox. The fakes hold values a live
// checkup could use; the test shows that the result comes from the sandbox's folders and the
// snapshot instead.
TEST(CheckupReader, SandboxUsesItsOwnFoldersAndReadsNothingOfTheMachine)
{
    HomeBuilder home;
    home.file(checkupReaderText("Library/Logs/DiagnosticReports/Safari_2025-05-30-101112_Mac.crash"),
              QByteArray("x"))
        .modified(checkupReaderText("Library/Logs/DiagnosticReports/Safari_2025-05-30-101112_Mac.crash"),
                  start.addDays(-2))
        .file(
            checkupReaderText("Library/LaunchAgents/com.example.sync.plist"),
            QByteArray(
                "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Label</key><string>com.example.sync"
                "</string><key>Program</key><string>/nowhere/sync</string></dict></plist>"));
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    ManualClock clock(start);
    auto power = std::make_shared<platform::FakePowerSupply>();
    power->battery.set(QVariantMap { { checkupReaderText("Temperature"), 4500 } });
    auto wireless = std::make_shared<platform::FakeWireless>();
    // A connected interface on purpose: the verdict "Not on Wi-Fi." below can come out only if
    // this source is left alone.
    wireless->value.set(platform::WirelessInterface { checkupReaderText("wlan0"), true, -40, -90, 100.0 });
    auto programs = std::make_shared<CountingPrograms>();
    CheckupSources sources;
    sources.power = power;
    sources.wireless = wireless;
    sources.programs = programs;
    const QString history = home.path(checkupReaderText(".orvane-quon/Health/checkups.json"));
    CheckupReader reader(home.root(), history, true, clock, sources);

    VitalsSnapshot snapshot;
    snapshot.at = start;
    // The one holder, Player, has to turn up again as the value of the first energy reading.
    snapshot.awake = VitalsSnapshot::Awake {
        { { checkupReaderText("Player"), 5, true, {}, false, {}, false, {} } }, 10, {}
    };
    const MacCheckup checkup = QCoro::waitFor(reader.checkup(snapshot));
    // The programs were handed over like the other sources, so zero runs means the sandbox chose
    // not to ask them.
    EXPECT_EQ(programs->runs, 0);
    const CheckupSection energy = *checkup.section(CheckupArea::energy);
    // The holders are the snapshot's, as the Sleep card shows them: a sandbox's snapshot comes from its
    // own made-up computer.
    EXPECT_EQ(energy.verdict, checkupReaderText("An app is keeping the computer awake."));
    // Must stop the test when it fails, because the lines after it take the first, second and last
    // reading.
    ASSERT_EQ(energy.readings.size(), 3);
    EXPECT_EQ(energy.readings.front().id, checkupReaderText("awake"));
    EXPECT_EQ(energy.readings.front().value, checkupReaderText("Player"));
    EXPECT_EQ(energy.readings.at(1).id, checkupReaderText("sleep"));
    EXPECT_EQ(energy.readings.back().id, checkupReaderText("wake"));
    EXPECT_EQ(checkup.section(CheckupArea::network)->verdict, checkupReaderText("Not on Wi-Fi."));
    // The one crash file of the sandbox's home, dated two days before start.
    EXPECT_EQ(checkup.section(CheckupArea::stability)->readings.front().value, checkupReaderText("1"));
    const CheckupSection startup = *checkup.section(CheckupArea::startup);
    // The launch agent written above. Its program /nowhere/sync does not exist, which is what the
    // end of the detail reports.
    ASSERT_EQ(startup.items.size(), 1);
    EXPECT_TRUE(startup.items.front().detail.endsWith(checkupReaderText("its program is gone")));
    EXPECT_EQ(checkup.section(CheckupArea::backups)->verdict,
              checkupReaderText("The last backup was 1 week ago."));
    // The checkup recorded its own score; no test code called record here. The reader's history()
    // then has to find the same single point.
    EXPECT_EQ(CheckupReader::readHistory(history).size(), 1);
    EXPECT_EQ(QCoro::waitFor(reader.history()).size(), 1);
}

// Follows three checkups of one reader. Results of programs are kept between the first two, report
// folders are read again each time, and forgetting makes the third run the programs anew.
TEST(CheckupReader, LiveGathersOnceRereadsReportsAndForgets)
{
    LiveFixture f;
    f.home.file(checkupReaderText("bin/sync"), QByteArray("#!/bin/sh\n"))
        .mode(checkupReaderText("bin/sync"), 0755);
    // Exec gives a bare name, which has to be found in the fixture's bin folder.
    f.home.file(checkupReaderText("config/autostart/sync.desktop"),
                QByteArray("[Desktop Entry]\nName=Sync\nExec=sync --quiet\n"));
    ASSERT_TRUE(f.home.ok()) << f.home.errorText().toStdString();
    f.facts->encrypted.set(true);
    f.facts->firewall.set(false);
    f.facts->system.set({ checkupReaderText("Debian GNU/Linux"), checkupReaderText("12.8") });
    f.facts->programs.set({ checkupReaderText("/usr/bin/unattended-upgrade") });
    CheckupReader reader(f.home.root(), f.home.path(checkupReaderText("support/checkups.json")), false,
                         f.clock, f.sources());

    const MacCheckup first = QCoro::waitFor(reader.checkup(std::nullopt));
    // One run each of coredumpctl, apt and apt-config: the assertions below use an answer from all
    // three.
    EXPECT_EQ(f.programs->runs, 3);
    const CheckupSection stability = *first.section(CheckupArea::stability);
    EXPECT_EQ(stability.verdict,
              checkupReaderText("1 crash in the last 30 days.")); // the old one is past 30 days
    EXPECT_EQ(stability.readings[1].value, checkupReaderText("Not readable"));
    const CheckupSection security = *first.section(CheckupArea::security);
    // The two faked facts in turn: encryption set to true reads "On", the firewall set to false
    // reads "Off".
    EXPECT_EQ(security.readings[0].value, checkupReaderText("On"));
    EXPECT_EQ(security.readings[1].value, checkupReaderText("Off"));
    EXPECT_EQ(first.section(CheckupArea::updates)->readings[1].value, checkupReaderText("libssl3"));
    EXPECT_EQ(first.section(CheckupArea::updates)->readings[2].value, checkupReaderText("On"));
    EXPECT_EQ(first.section(CheckupArea::startup)->items.front().detail,
              checkupReaderText("Runs for you \u00b7 starts at login \u00b7 sync"));
    EXPECT_EQ(first.section(CheckupArea::backups)->verdict,
              checkupReaderText("Orvane cannot read this computer's backups."));

    // A second checkup runs nothing, but sees a report that arrived meanwhile.
    f.home
        .file(checkupReaderText("Library/Logs/DiagnosticReports/Tool_2025-06-01-101112.crash"),
              QByteArray("x"))
        .modified(checkupReaderText("Library/Logs/DiagnosticReports/Tool_2025-06-01-101112.crash"), start);
    f.clock.advance(std::chrono::minutes(5));
    const MacCheckup second = QCoro::waitFor(reader.checkup(std::nullopt));
    // Still 3 after five minutes: the crashes and updates of the first gathering are served again.
    EXPECT_EQ(f.programs->runs, 3);
    // The kept crash from coredumpctl plus the new Tool report make 2, so kept and fresh findings
    // are added together within one checkup.
    EXPECT_EQ(second.section(CheckupArea::stability)->verdict,
              checkupReaderText("2 crashes in the last 30 days."));

    QCoro::waitFor(reader.forgetSlowChecks());
    QCoro::waitFor(reader.checkup(std::nullopt));
    // 3 runs before the forgetting and 3 after it. Results that were still kept would have left
    // the count at 3.
    EXPECT_EQ(f.programs->runs, 6);
}

// apt that did not start (descriptors used up, as they were when 123 updates waited) told nothing of
// what waits: the row is not readable and the area gives no verdict that the system is up to date, as a
// coredumpctl that did not start leaves the crashes not readable. The settings apt-config read still show.
TEST(CheckupReader, UpdatesAreNotReadableWhenAptDidNotStart)
{
    LiveFixture f;
    f.facts->programs.set({ checkupReaderText("/usr/bin/unattended-upgrade") });
    // Two of the three programs fail while apt-config still answers, so the test can show that one
    // missing answer does not spoil the other rows of its area.
    f.programs->notStarting = { SystemProgram::Program::apt, SystemProgram::Program::coredumpctl };
    CheckupReader reader(f.home.root(), f.home.path(checkupReaderText("support/checkups.json")), false,
                         f.clock, f.sources());
    const MacCheckup checkup = QCoro::waitFor(reader.checkup(std::nullopt));
    const CheckupSection updates = *checkup.section(CheckupArea::updates);
    ASSERT_GE(updates.readings.size(), 3);
    EXPECT_EQ(updates.readings[1].id, checkupReaderText("waiting"));
    EXPECT_EQ(updates.readings[1].value, checkupReaderText("Not readable"));
    // Unknown is a status of its own: a row that could not be read must look neither good nor bad.
    EXPECT_EQ(updates.readings[1].status, CheckupStatus::unknown);
    EXPECT_EQ(updates.verdict, checkupReaderText("Orvane cannot read which updates are waiting."));
    EXPECT_EQ(updates.readings[2].value, checkupReaderText("On"));
    // Advice needs something known to act on, so an area whose waiting updates are unknown must
    // add no finding.
    for (const CheckupFinding &finding : checkup.findings)
        EXPECT_NE(finding.area, CheckupArea::updates) << finding.id.toStdString();
    EXPECT_EQ(checkup.section(CheckupArea::stability)->verdict,
              checkupReaderText("Orvane cannot read this computer's problem reports."));
}

// Checks the order gathering starts, forget, gathering ends. Results that arrive after the
// forgetting still go to the caller who waits for them, but must not be kept for the next checkup.
TEST(CheckupReader, ForgettingDuringAGatheringIsNotUndone)
{
    LiveFixture f;
    CheckupReader reader(f.home.root(), f.home.path(checkupReaderText("checkups.json")), false, f.clock,
                         f.sources());
    // Set before the checkup starts; otherwise its programs could finish before the test gets to
    // forget anything.
    f.programs->hold = true;
    auto gathering = reader.checkup(std::nullopt);
    // Waits at most 10 ms at a time and handles events in between. Blocking here for good would
    // stop this thread's event loop, which the gathering may need to get on.
    while (!f.programs->started.tryAcquire(1, 10)) // until a program of the gathering runs
        QCoreApplication::processEvents();
    // Has to finish while a program is still held. If forgetting waited for the gathering, neither
    // could end, since the permits come two lines further down.
    QCoro::waitFor(reader.forgetSlowChecks());
    // Cleared before the permits are given, so programs that start from now on pass without one.
    f.programs->hold = false;
    // Three permits are enough for the gathering's three programs, whether they are held together
    // or just the first one is.
    f.programs->release.release(3);
    const MacCheckup served = QCoro::waitFor(std::move(gathering));
    EXPECT_EQ(served.section(CheckupArea::updates)->readings[1].value, checkupReaderText("libssl3"));
    QCoro::waitFor(reader.checkup(std::nullopt));
    // 3 runs for the held gathering and 3 for the new one. A count of 3 would mean that the late
    // results had been kept after all.
    EXPECT_EQ(f.programs->runs, 6); // that gathering was not kept
}

TEST(CheckupReader, AReaderGoneWhileItsCheckupWaitsLeavesTheCheckupToFinish)
{
    LiveFixture f;
    const QString history = f.home.path(checkupReaderText("support/checkups.json"));
    // Held by a pointer so that the test can destroy the reader while its task lives on.
    auto reader = std::make_unique<CheckupReader>(f.home.root(), history, false, f.clock, f.sources());
    f.programs->hold = true;
    auto gathering = reader->checkup(std::nullopt);
    while (!f.programs->started.tryAcquire(1, 10)) // until a program of the gathering runs
        QCoreApplication::processEvents();
    // From here on the suspended checkup must not touch the reader's members; what it still needs
    // has to belong to the task or be shared with it. The fixture's clock and folders do stay
    // alive until the end of the test.
    reader.reset(); // as when the window closes during a gathering
    f.programs->hold = false;
    f.programs->release.release(3);
    const MacCheckup served = QCoro::waitFor(std::move(gathering));
    EXPECT_EQ(f.programs->runs, 3);
    EXPECT_EQ(served.section(CheckupArea::updates)->readings[1].value, checkupReaderText("libssl3"));
    // The point is recorded after the reader is gone, so recording too has to work without it. The
    // assertion also guards the call to front() on the next line.
    ASSERT_EQ(CheckupReader::readHistory(history).size(), 1);
    EXPECT_EQ(CheckupReader::readHistory(history).front().value, served.score.value);
}

TEST(CheckupReader, ReportsOfTheFolders)
{
    HomeBuilder home;
    // The limit is inclusive. Preview's file time is exactly this moment and it is found; Old's is
    // one second earlier and it is not.
    const QDateTime since = start.addDays(-30);
    // Preview's file starts with two empty lines before its JSON header, and its app and kind must
    // still be read. The Mail report lies in the Retired subfolder, which is searched as well,
    // while notes.txt is passed over.
    home.file(checkupReaderText("Reports/Preview-2025-05-30-101112.ips"),
              QByteArray("\n\n{\"bug_type\":\"309\",\"app_name\":\"Preview\"}\n{}"))
        .modified(checkupReaderText("Reports/Preview-2025-05-30-101112.ips"), since)
        .file(checkupReaderText("Reports/Old_2025-01-01-101112.crash"), QByteArray("x"))
        .modified(checkupReaderText("Reports/Old_2025-01-01-101112.crash"), since.addSecs(-1))
        .file(checkupReaderText("Reports/Retired/Mail_2025-05-31-101112.hang"), QByteArray("x"))
        .modified(checkupReaderText("Reports/Retired/Mail_2025-05-31-101112.hang"), start)
        .file(checkupReaderText("Reports/notes.txt"), QByteArray("x"));
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    // The folder Missing does not exist: it adds nothing and does not keep the reports of the
    // other folder from being returned.
    const auto found = CheckupReader::reports(
        { home.path(checkupReaderText("Reports")), home.path(checkupReaderText("Missing")) }, since);
    ASSERT_EQ(found.size(), 2);
    // Preview is a month older than Mail and still comes first, so callers must not take the list
    // to be sorted newest first.
    EXPECT_EQ(found[0].app, checkupReaderText("Preview"));
    EXPECT_EQ(found[0].kind, K::crash);
    EXPECT_EQ(found[1].app, checkupReaderText("Mail"));
    EXPECT_EQ(found[1].kind, K::hang);
}

TEST(CheckupReader, LinuxBackgroundJobs)
{
    HomeBuilder home;
    // The files cover one rule each. A user's entry hides the shared one of the same file name; a
    // file without the .desktop ending is no entry; a link beside the units is not a second job; a
    // link in a .wants folder makes its unit start by itself.
    home.file(checkupReaderText("bin/tool"), QByteArray("#!/bin/sh\n"))
        .mode(checkupReaderText("bin/tool"), 0755)
        .file(checkupReaderText("user/shared.desktop"),
              QByteArray("[Desktop Entry]\nName=Mine\nExec=\"/opt/My Apps/app\" %U\n"))
        .file(checkupReaderText("user/README"), QByteArray("not an entry"))
        .file(checkupReaderText("everyone/shared.desktop"),
              QByteArray("[Desktop Entry]\nName=Shadowed\nExec=tool\n"))
        .file(checkupReaderText("everyone/tool.desktop"),
              QByteArray("[Desktop Entry]\nName=Tool\nExec=tool\n"))
        .file(checkupReaderText("units/backup.service"),
              QByteArray("[Service]\nExecStart=/usr/local/bin/backup\nRestart=always\n"))
        .file(checkupReaderText("units/idle.service"),
              QByteArray("[Service]\nExecStart=@") + home.path(checkupReaderText("bin/tool")).toUtf8()
                  + " x\n")
        .symlink(checkupReaderText("units/alias.service"), checkupReaderText("backup.service"))
        .symlink(checkupReaderText("units/multi-user.target.wants/backup.service"),
                 checkupReaderText("../backup.service"));
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    const auto jobs = CheckupReader::linuxAgents(
        home.path(checkupReaderText("user")), { home.path(checkupReaderText("everyone")) },
        home.path(checkupReaderText("units")), { home.path(checkupReaderText("bin")) });
    // Mine, Tool, backup.service and idle.service. Shadowed, README and alias.service add no job
    // of their own.
    ASSERT_EQ(jobs.size(), 4);
    EXPECT_EQ(jobs[0].item.label, checkupReaderText("Mine"));
    // The quotes keep the space inside the path, and the placeholder %U after it is not part of
    // the program.
    EXPECT_EQ(jobs[0].item.program, checkupReaderText("/opt/My Apps/app"));
    EXPECT_EQ(jobs[0].place, Place::mine);
    EXPECT_FALSE(jobs[0].programExists);
    EXPECT_EQ(jobs[1].item.label, checkupReaderText("Tool"));
    // The entry says just "tool"; the full path comes from the program folder handed in as the
    // last argument.
    EXPECT_EQ(jobs[1].item.program, home.path(checkupReaderText("bin/tool")));
    EXPECT_TRUE(jobs[1].programExists);
    EXPECT_EQ(jobs[1].place, Place::everyone);
    EXPECT_EQ(jobs[2].item.label, checkupReaderText("backup.service"));
    // Two separate sources: the link under multi-user.target.wants gives runsAtLoad, and
    // Restart=always gives keepsAlive.
    EXPECT_TRUE(jobs[2].item.runsAtLoad && jobs[2].item.keepsAlive);
    EXPECT_EQ(jobs[2].place, Place::system);
    EXPECT_EQ(jobs[3].item.label, checkupReaderText("idle.service"));
    // No .wants folder links to idle.service, so it is listed but does not start by itself.
    EXPECT_FALSE(jobs[3].item.runsAtLoad);
    // The @ before the path in ExecStart is a systemd prefix. It has to be taken off, or the
    // existing bin/tool would not be found.
    EXPECT_TRUE(jobs[3].programExists);
    for (const CheckupAgent &job : jobs)
        EXPECT_FALSE(job.signer);
}

// FIFOs where the checkup reads autostart entries, units and launch agents: each is passed over, the files
// beside them are read, and the checkup never waits for a writer.
TEST(CheckupReader, AnEntryThatIsNoFileIsPassedOverAndNothingWaits)
{
    HomeBuilder home;
    home.file(checkupReaderText("user/tool.desktop"), QByteArray("[Desktop Entry]\nName=Tool\nExec=tool\n"))
        .folder(checkupReaderText("everyone"))
        .file(checkupReaderText("units/backup.service"), QByteArray("[Service]\nExecStart=/usr/bin/backup\n"))
        .file(checkupReaderText("agents/com.example.sync.plist"),
              QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Label</key>"
                         "<string>com.example.sync</string></dict></plist>"));
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    QStringList fifos;
    // The names carry the endings of real entries, so the FIFOs have to be told apart by their
    // file type and not by their names.
    for (const char *name : { "user/pipe.desktop", "everyone/pipe.desktop", "units/pipe.service",
                              "agents/com.example.pipe.plist" }) {
        fifos.append(home.path(checkupReaderText(name)));
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifos.last()).constData(), 0600), 0) << name;
    }
    // Set up before the folders are read, so that it covers both calls below.
    const test::FifoWatch watch(fifos);
    QStringList labels;
    // Tool is expected in the result although no program folders are given: an entry whose program
    // cannot be found is still listed.
    for (const CheckupAgent &job : CheckupReader::linuxAgents(home.path(checkupReaderText("user")),
                                                              { home.path(checkupReaderText("everyone")) },
                                                              home.path(checkupReaderText("units")), {}))
        labels.append(job.item.label);
    for (const CheckupAgent &job :
         CheckupReader::agents({ { home.path(checkupReaderText("agents")), Place::mine } }))
        labels.append(job.item.label);
    // One ordinary file from each folder that has one, in the order of the calls: user, units,
    // agents. The folder for everyone holds nothing but its FIFO and adds no label.
    EXPECT_EQ(labels,
              (QStringList { checkupReaderText("Tool"), checkupReaderText("backup.service"),
                             checkupReaderText("com.example.sync") }));
    EXPECT_FALSE(watch.released()) << "an entry's FIFO was opened waiting for a writer";
}

TEST(CheckupWords, Texts)
{
    using W = CheckupWords;
    // Fractions are held between 0 and 1, then rounded with halves going up: 0.004 is 0.4 and
    // becomes 0%, 0.005 is 0.5 and becomes 1%, 0.125 is 12.5 and becomes 13%.
    const struct {
        double fraction;
        const char *text;
    } percents[]
        = { { 0, "0%" }, { -1, "0%" }, { 0.004, "0%" }, { 0.005, "1%" }, { 0.125, "13%" }, { 1.7, "100%" } };
    for (const auto &row : percents)
        EXPECT_EQ(W::percentText(row.fraction), checkupReaderText(row.text)) << row.fraction;
    // Durations are cut down to whole units and never fall below one minute: 119 seconds are still
    // 1 minute, and 172799, a second short of two days, is 1 day.
    const struct {
        double seconds;
        const char *text;
    } durations[]
        = { { 0, "1 minute" },   { 119, "1 minute" }, { 120, "2 minutes" },   { 3599, "59 minutes" },
            { 7200, "2 hours" }, { 172799, "1 day" }, { 86400 * 3, "3 days" } };
    for (const auto &row : durations)
        EXPECT_EQ(W::durationText(row.seconds), checkupReaderText(row.text)) << row.seconds;
    // A part that is zero is left out, so 60 gives "1 h" and not "1 h 0 min"; 0 itself still gives
    // "0 min".
    const struct {
        qint64 minutes;
        const char *text;
    } minutes[] = { { 0, "0 min" }, { 45, "45 min" }, { 60, "1 h" }, { 61, "1 h 1 min" }, { 120, "2 h" } };
    for (const auto &row : minutes)
        EXPECT_EQ(W::minutesText(row.minutes), checkupReaderText(row.text)) << row.minutes;
    EXPECT_EQ(W::leftText(120), checkupReaderText("2 h left"));
    EXPECT_EQ(W::countText(1, checkupReaderText("background item"), checkupReaderText("background items")),
              checkupReaderText("1 background item"));
    EXPECT_EQ(W::adapterText(96.5), checkupReaderText("96.5 W adapter"));
    EXPECT_EQ(W::lastPathComponent(checkupReaderText("/a/b/")), checkupReaderText("b"));
    // Named variables because the rows below hold references to them; a temporary locale would be
    // gone before the loop reads it.
    const QLocale english(checkupReaderText("en_US"));
    const QLocale german(checkupReaderText("de_DE"));
    // Memory counts in steps of 1024, files in steps of 1000: 2^30 bytes are 1 GB of memory, and
    // 80280000000 bytes are an 80.28 GB file. 1536 bytes of memory are 1.5 kB and show as 2, while
    // a file of 1536000 bytes keeps one decimal. German texts use a decimal comma and a no-break
    // space.
    const struct {
        quint64 count;
        W::ByteStyle style;
        const QLocale &locale;
        const char *text;
    } bytes[] = {
        { 0, W::ByteStyle::memory, english, "0 bytes" },
        { 0, W::ByteStyle::memory, german, "0\u00A0Byte" },
        { 80'280'000'000, W::ByteStyle::file, english, "80.28 GB" },
        { 80'280'000'000, W::ByteStyle::file, german, "80,28\u00A0GB" },
        { 1ULL << 30, W::ByteStyle::memory, german, "1\u00A0GB" },
        { 1'536, W::ByteStyle::memory, german, "2\u00A0kB" },
        { 1'536'000, W::ByteStyle::file, german, "1,5\u00A0MB" },
    };
    for (const auto &row : bytes)
        EXPECT_EQ(W::bytes(row.count, row.style, row.locale), QString::fromUtf8(row.text)) << row.text;
    EXPECT_EQ(Temperature::words(38.4, QLocale(checkupReaderText("de_DE"))), checkupReaderText("38\u00b0C"));
    // The locale picks the unit: 37.8 × 1.8 + 32 = 100.04, shown as 100 degrees Fahrenheit.
    EXPECT_EQ(Temperature::words(37.8, QLocale(checkupReaderText("en_US"))), checkupReaderText("100\u00b0F"));
    // The words stay English under a German locale.
    EXPECT_EQ(RelativeDate::ago(start.addDays(-2), start, QLocale(checkupReaderText("de_DE"))),
              checkupReaderText("2 days ago"));
}

TEST(CheckupWords, SelectionsAndOrders)
{
    using W = CheckupWords;
    // Makes a crash report from an app name and an age in seconds; the kind and the path are
    // fixed, as nothing below depends on them.
    auto at = [](const char *app, qint64 secondsAgo) {
        return CheckupParsers::Report { checkupReaderText(app), K::crash, start.addSecs(-secondsAgo),
                                        checkupReaderText("/r") };
    };
    // A day ends just before 86400 seconds: a report exactly that old is out, one a second younger
    // is in.
    EXPECT_FALSE(W::isWithinDay(at("a", 86400), start));
    EXPECT_TRUE(W::isWithinDay(at("a", 86399), start));
    // The ages of "three" are given out of order, so the newest report has to be searched for and
    // cannot simply be the first or the last.
    const auto groups
        = W::groupByApp({ at("two", 1), at("two", 2), at("three", 1), at("three", 3), at("three", 2) });
    EXPECT_EQ(W::groupsOfThreeOrMore(groups).keys(), QStringList { checkupReaderText("three") });
    EXPECT_EQ(W::newestReport(groups.value(checkupReaderText("three")))->date, start.addSecs(-1));
    W::ReportGroupList list = { { checkupReaderText("a"), { at("a", 1) } },
                                { checkupReaderText("b"), { at("b", 1), at("b", 2) } },
                                { checkupReaderText("c"), { at("c", 1) } } };
    W::sortGroups(list);
    // The larger group b moves to the front; a and c, with one report each, follow in alphabetical
    // order.
    EXPECT_EQ(list[0].first + list[1].first + list[2].first, checkupReaderText("bac"));

    QList<CheckupFinding> findings = {
        { checkupReaderText("1"), CheckupArea::battery, CheckupStatus::note, {}, {}, {}, {} },
        { checkupReaderText("2"), CheckupArea::backups, CheckupStatus::note, {}, {}, {}, {} },
        { checkupReaderText("3"), CheckupArea::updates, CheckupStatus::attention, {}, {}, {}, {} },
        { checkupReaderText("4"), CheckupArea::backups, CheckupStatus::note, {}, {}, {}, {} },
    };
    W::sortFindings(findings);
    // Finding 3 leads because attention outranks a note. Among the notes, both of backups come
    // before the one of battery, and 2 stays ahead of 4.
    EXPECT_EQ(findings[0].id + findings[1].id + findings[2].id + findings[3].id, checkupReaderText("3241"));

    QList<CheckupReading> readings;
    QList<CheckupFinding> made;
    // Handed to both calls below and added to, not set, so it ends as the sum over the rows.
    int points = 0;
    W::SettingRow row { checkupReaderText("x"),
                        checkupReaderText("Thing"),
                        std::nullopt,
                        checkupReaderText("m"),
                        checkupReaderText("w"),
                        4,
                        checkupReaderText("On"),
                        checkupReaderText("Off"),
                        checkupReaderText("src"),
                        std::nullopt,
                        CheckupStatus::attention,
                        std::nullopt };
    // The state is still empty here: the row adds a reading that says it is not readable, but no
    // points and no finding.
    W::addSettingRow(row, readings, points, made);
    row.state = false;
    // With the state false the same row costs its 4 points and makes a finding. The totals checked
    // below therefore come from this call alone.
    W::addSettingRow(row, readings, points, made);
    EXPECT_EQ(readings[0].value, checkupReaderText("Not readable"));
    EXPECT_EQ(readings[0].status, CheckupStatus::unknown);
    EXPECT_EQ(points, 4);
    ASSERT_EQ(made.size(), 1);
    // The title is built from the row's label, here "Thing".
    EXPECT_EQ(made[0].title, checkupReaderText("Turn on Thing"));
    EXPECT_FALSE(made[0].action);
}

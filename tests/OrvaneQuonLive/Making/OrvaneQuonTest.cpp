// The making of the live services: which implementation stands behind each service, for the home folder
// and for a sandbox, the folders it makes, the record files the sandbox's stand-ins write at once, and
// what it does when a folder or the network ledger cannot be had.
#include "OrvaneQuonLive/Making/OrvaneQuon.h"

#include "NetworkGate/AppUpdating.h"
#include "NetworkGate/EgressLedgerReading.h"
#include "OrvaneCore/LocaleSizes.h"
#include "OrvaneQuonLive/Sandbox/RealHomes.h"
#include "OrvaneQuonLive/StandIn/StandInApps.h"
#include "OrvaneQuonLive/StandIn/StandInLiveProcesses.h"
#include "OrvaneQuonLive/StandIn/StandInMac.h"
#include "OrvaneQuonLive/StandIn/StandInProcesses.h"
#include "OrvaneQuonLive/StandIn/StandInVitals.h"
#include "OrvaneQuonLive/Storage/StorageProviding.h"
#include "OrvaneQuonLive/Trash/HomeTrash.h"
#include "OrvaneSpec/HealthServices/ActivityProviding.h"
#include "OrvaneSpec/HealthServices/CheckupProviding.h"
#include "OrvaneSpec/HealthServices/VitalsProviding.h"
#include "OrvaneTools/SystemMac/SystemMac.h"
#include "OrvaneTools/Workspace/SystemWorkspace.h"
#include "OrvaneVitals/Activity/LiveProcesses.h"
#include "OrvaneVitals/VitalsSampler.h"
#include "StorageCleaning/StorageScanner.h"
#include "tests/Support/HomeBuilder.h"
#include "tests/Support/PlatformFakes.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::live;
using orvane::testing::HomeBuilder;

namespace {

// True when the object held is a Kind or derives from one. A null pointer gives false, so a check
// that expects false would pass on null; the tests therefore pair it with one that expects true.
template <typename Kind, typename Held> bool isA(const std::shared_ptr<Held> &held)
{
    return dynamic_cast<Kind *>(held.get()) != nullptr;
}

// Gives each test a temporary folder with an empty "user" home and an empty "sandbox", and a
// machine made of fakes. The members are destroyed in reverse order, so the fixture lets go of its
// machine before the fakes it was taken from.
class OrvaneQuonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test goes on with an empty
        // root and writes to paths outside its own folder.
        ASSERT_FALSE(home.root().isEmpty());
        home.folder("user").folder("sandbox");
        // The home folder case expects its support folder under this path. The variable belongs to
        // the whole process, so every test sets it anew to its own temporary folder before
        // anything is made.
        qputenv("XDG_DATA_HOME", home.path("user/.local/share").toUtf8());
        // The process table has one process, 4242, whose effective user is the same 1000 as the
        // table's own. It is the number the "named processes" case passes in, and it is filled in
        // before the machine is taken from the fakes.
        machineFakes.processes.setOwnUid(1000);
        platform::FakeProcessTable::Process own;
        own.effectiveUid = 1000;
        own.stat = platform::ProcessStat { "orvane", 'S', 1, 0, 0, 77, 1, 0 };
        machineFakes.processes.setProcess(4242, own);
        machine = std::make_shared<const platform::Machine>(machineFakes.machine());
    }

    // Options for a run in the given sandbox, or in the home folder when there is none. The
    // sandbox text goes through forSandbox first; the lines after it replace what a test must not
    // take from the computer it runs on.
    OrvaneQuon::Options options(std::optional<QString> sandbox) const
    {
        OrvaneQuon::Options o = OrvaneQuon::Options::forSandbox(std::move(sandbox));
        o.machine = machine;
        // The "home folder" of the tests is a temporary one, since making the services creates
        // folders in it and the first test adds more.
        o.userHome = home.path("user");
        // The same update source is set for home and sandbox, so the updater check at the end of
        // the first test compares two runs that differ in the sandbox and not in the source.
        o.updates.feed = QUrl(QStringLiteral("https://updates.example/appcast.xml"));
        o.updates.publicKey = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
        return o;
    }

    HomeBuilder home;
    platform::FakeMachine machineFakes;
    std::shared_ptr<const platform::Machine> machine;
};

// Makes the services once for each row of the table and compares every choice with the row: one
// run in the home folder and three in sandboxes with different options.
TEST_F(OrvaneQuonTest, EachServiceIsRealOrAStandInAsTheOptionsSay)
{
    // The second, third and fourth fields are the options given to the making; the ones after them
    // are what is expected of it.
    struct Case {
        const char *name;
        bool sandbox;
        QSet<qint32> standInProcesses;
        bool realReadings;
        bool standInVitals;
        // The class expected behind the processes service: live is LiveProcesses, limited is
        // StandInLiveProcesses, madeUp is StandInProcesses.
        enum { live, limited, madeUp } processes;
        // The complete list, in order of name, since it is compared with a sorted folder listing.
        QStringList recordFiles;
    };
    const Case cases[] = {
        { "home folder", false, {}, false, false, Case::live, {} },
        { "sandbox",
          true,
          {},
          false,
          true,
          Case::madeUp,
          { "stand-in-mac.json", "stand-in-processes.json" } },
        { "sandbox with named processes",
          true,
          { 4242 },
          false,
          true,
          Case::limited,
          { "stand-in-mac.json", "stand-in-processes.json" } },
        { "sandbox with real readings",
          true,
          {},
          true,
          false,
          Case::madeUp,
          { "stand-in-balance.json", "stand-in-mac.json" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of its own for each case, named by the hash of the case's name, so that record
        // files of one case are not counted in the next.
        const QString sandbox
            = home.path(QStringLiteral("sandbox-") + QString::number(qHash(QString::fromUtf8(c.name))));
        // The folder must be there first: a sandbox that does not exist is refused, as the next
        // test shows. The home folder case makes one too and leaves it unused.
        QDir().mkpath(sandbox);
        // The sandbox comes as the start-up's reading of the command line makes it: absolute and clean.
        OrvaneQuon::Options o = options(c.sandbox ? std::optional(sandbox) : std::nullopt);
        o.standInProcesses = c.standInProcesses;
        o.realReadingsOnSandbox = c.realReadings;
        auto made = OrvaneQuon::make(o);
        // This ends the whole test, not just the case, because nothing below can be read without a
        // made value. The checks after it are EXPECTs, so one wrong service does not hide the
        // others.
        ASSERT_TRUE(made) << made.error().sentence.toStdString();
        const OrvaneQuon &quon = *made;

        EXPECT_EQ(quon.isSandbox, c.sandbox);
        EXPECT_EQ(quon.home, c.sandbox ? sandbox : home.path("user"));
        EXPECT_EQ(quon.support,
                  c.sandbox ? sandbox + QStringLiteral("/.orvane-quon")
                            : home.path("user/.local/share/Orvane Quon"));
        // In Qt's flags 0x0070 is the group and 0x0007 is everyone else. A folder of mode 0700
        // leaves 0 under the mask; one of mode 0750 would leave 0x0050 and fail.
        EXPECT_EQ(QFile::permissions(quon.support) & 0x0077, 0); // the owner's alone
        EXPECT_TRUE(QFile::permissions(quon.support) & QFile::ExeOwner);
        EXPECT_TRUE(quon.notes.isEmpty());
        EXPECT_NE(quon.checkup, nullptr);
        // The two lines expect opposite answers, so a null or a third kind of vitals fails one of
        // them. The three lines on processes work the same way: one must be true and two false.
        EXPECT_EQ(isA<StandInVitals>(quon.vitals), c.standInVitals);
        EXPECT_EQ(isA<vitals::VitalsSampler>(quon.vitals), !c.standInVitals);
        EXPECT_EQ(isA<vitals::LiveProcesses>(quon.processes), c.processes == Case::live);
        EXPECT_EQ(isA<StandInLiveProcesses>(quon.processes), c.processes == Case::limited);
        EXPECT_EQ(isA<StandInProcesses>(quon.processes), c.processes == Case::madeUp);
        EXPECT_NE(quon.balancing, nullptr);
        EXPECT_EQ(isA<tools::SystemWorkspace>(quon.workspace), !c.sandbox);
        EXPECT_EQ(quon.standInApps != nullptr, c.sandbox);
        // In a sandbox both pointers hold the same object. In the home folder standInApps is null
        // and the workspace is not, so they differ.
        EXPECT_EQ(quon.workspace == quon.standInApps, c.sandbox);
        EXPECT_EQ(isA<StandInMac>(quon.mac), c.sandbox);
        EXPECT_EQ(isA<tools::SystemMac>(quon.mac), !c.sandbox);
        // This must come before the mkpath below, which creates Documents in the home folder too.
        // Until then the temporary home has none of the three, as the making adds them to a
        // sandbox alone.
        for (const char *folder : { "Desktop", "Documents", "Downloads" })
            EXPECT_EQ(QFileInfo(QDir(quon.home).filePath(QString::fromLatin1(folder))).isDir(), c.sandbox);
        // The home folder's standard folders stay where they are; what is in them may go to the Trash.
        QDir(quon.home).mkpath(QStringLiteral("Documents/Letters"));
        // With no refusal, value_or gives an empty text, which fails the comparison instead of
        // reading an empty optional.
        EXPECT_EQ(quon.trash->refusalNow(quon.home + QStringLiteral("/Documents")).value_or(QString()),
                  QStringLiteral("Documents is one of your computer's own folders."));
        EXPECT_EQ(quon.trash->refusalNow(quon.home + QStringLiteral("/Documents/Letters")), std::nullopt);
        QStringList records
            = QDir(quon.support).entryList({ QStringLiteral("stand-in-*.json") }, QDir::Files, QDir::Name);
        EXPECT_EQ(records, c.recordFiles);
        // A sandbox run sends nothing out: its updater is offline even with an update source set up.
        EXPECT_EQ(QCoro::waitFor(quon.updater->status()).is<UpdateStatus::Offline>(), c.sandbox);
    }
}

// Uses the real home folder of whoever runs the tests, so it must be refused before anything is
// written there.
TEST_F(OrvaneQuonTest, AHomeFolderIsNoSandboxAndNothingIsMadeInIt)
{
    const QString realHome = RealHomes::all().value(0);
    ASSERT_FALSE(realHome.isEmpty());
    // The folder may already be there from earlier use, so the test checks that its presence has
    // not changed, not that it is absent.
    const bool hadSupport = QFileInfo::exists(realHome + QStringLiteral("/.orvane-quon"));
    const auto made = OrvaneQuon::make(options(realHome));
    ASSERT_FALSE(made);
    EXPECT_EQ(made.error().kind, OrvaneQuon::Failure::Kind::notASandbox);
    EXPECT_TRUE(made.error().sentence.startsWith(realHome + QStringLiteral(" is not a sandbox: ")));
    EXPECT_EQ(QFileInfo::exists(realHome + QStringLiteral("/.orvane-quon")), hadSupport);

    const auto missing = OrvaneQuon::make(options(home.path("no such sandbox")));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().sentence,
              QStringLiteral("The sandbox folder ") + home.path("no such sandbox")
                  + QStringLiteral(" does not exist or is not a folder."));
    EXPECT_FALSE(QFileInfo::exists(home.path("no such sandbox")));
}

TEST_F(OrvaneQuonTest, ASupportFolderThatCannotBeMadeFailsWithItsPath)
{
    // A plain file stands where a parent folder would be needed, so making the folder beneath it
    // fails with the system's "Not a directory". The sandbox itself is good, which leaves the
    // support folder as the one cause.
    home.file("plain file", "x");
    OrvaneQuon::Options o = options(home.path("sandbox"));
    o.support = home.path("plain file/support");
    const auto made = OrvaneQuon::make(o);
    ASSERT_FALSE(made);
    EXPECT_EQ(made.error().kind, OrvaneQuon::Failure::Kind::cannotPrepare);
    EXPECT_EQ(made.error().sentence,
              QStringLiteral("Orvane Quon could not make ") + home.path("plain file/support")
                  + QStringLiteral(": Not a directory"));
}

TEST_F(OrvaneQuonTest, ALedgerThatCannotBeOpenedLeavesTheApplicationOfflineWithANote)
{
    // A folder under the ledger's file name cannot be opened for writing, whatever the user's
    // rights, so this also works for root.
    home.folder("sandbox/.orvane-quon/egress-ledger.jsonl");
    const auto made = OrvaneQuon::make(options(home.path("sandbox")));
    ASSERT_TRUE(made);
    ASSERT_EQ(made->notes.size(), 1);
    EXPECT_TRUE(made->notes[0].startsWith(QStringLiteral("The network ledger could not be opened (")));
    EXPECT_TRUE(made->notes[0].endsWith(QStringLiteral("), so Orvane Quon is offline.")));
    EXPECT_TRUE(QCoro::waitFor(made->ledger->entries()).isEmpty());
    // The ledger is still an object that can be asked: it has no entries, and its stream ends at
    // the first next(). A stream left open would keep waitFor waiting.
    auto stream = made->ledger->stream();
    EXPECT_EQ(QCoro::waitFor(stream.next()), std::nullopt);
}

TEST_F(OrvaneQuonTest, AnItemSetAsideInTheHoldingFolderReachesTheStorageScanner)
{
    // What follows SLOT/ is the item's path relative to the home. The scanner is expected to turn
    // ".../PLAN/SLOT/Downloads/Setup.dmg" back into "sandbox/Downloads/Setup.dmg" as the original
    // place.
    const QString slot = QStringLiteral("sandbox/.orvane-quon/Holding/Storage/PLAN/SLOT/");
    home.file(slot + QStringLiteral("Downloads/Setup.dmg"), QByteArray(8192, 's'))
        .file("sandbox/Downloads/Other.dmg", QByteArray(4096, 'o'));
    const auto made = OrvaneQuon::make(options(home.path("sandbox")));
    ASSERT_TRUE(made) << made.error().sentence.toStdString();
    ASSERT_NE(made->storageScanner, nullptr);

    const auto report
        = QCoro::waitFor(made->storageScanner->scan(made->home, storage::ScanDepth::rules, std::nullopt,
                                                    false, made->support + QStringLiteral("/Holding")));
    ASSERT_TRUE(report);
    // Other.dmg lies in the real Downloads and was never set aside, so it must not be counted
    // among the held items.
    ASSERT_EQ(report->held.size(), 1);
    EXPECT_EQ(report->held[0].path, home.path(slot + QStringLiteral("Downloads/Setup.dmg")));
    EXPECT_EQ(report->held[0].original, home.path("sandbox/Downloads/Setup.dmg"));
    EXPECT_GE(report->held[0].bytes, 8192);
}

// In a sandbox every page reads the stand-ins: the Storage page's disk is the one the health readings
// give, the memory's parts make up what is used, and sleep is answered.
TEST_F(OrvaneQuonTest, ASandboxsStandInsAgreeWithEachOther)
{
    const auto made = OrvaneQuon::make(options(home.path("sandbox")));
    ASSERT_TRUE(made) << made.error().sentence.toStdString();
    const VitalsSnapshot vitals = QCoro::waitFor(made->vitals->snapshot());
    // Without this, two readings of zero would agree and the comparisons below would prove
    // nothing.
    ASSERT_GT(vitals.disk.totalBytes, 0u);

    const StorageOverview overview = QCoro::waitFor(made->storage->overview());
    EXPECT_EQ(overview.volumeTotal, vitals.disk.totalBytes) << "the Storage page's disk is the stand-in's";
    EXPECT_EQ(overview.volumeAvailable, vitals.disk.availableBytes);

    // Refers into the first snapshot, which stays as it was; later changes are seen by asking for
    // a new one.
    const VitalsSnapshot::Memory &memory = vitals.memory;
    ASSERT_GT(memory.usedBytes, 0u);
    EXPECT_LE(memory.usedBytes, memory.totalBytes);
    EXPECT_GT(memory.appBytes, 0u);
    EXPECT_EQ(memory.appBytes + memory.wiredBytes + memory.compressedBytes, memory.usedBytes)
        << "the parts make up what is used";

    ASSERT_TRUE(vitals.awake) << "sleep is answered";
    EXPECT_TRUE(vitals.awake->sleepMinutes);

    // The Health page's Activity and Checkup tell the memory and the keep-awake state of the same
    // made-up computer as its Overview and Sleep card.
    const std::optional<ActivitySample> sample = QCoro::waitFor(made->activity->sample({}));
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->totals.memoryTotal, memory.totalBytes);
    EXPECT_EQ(sample->totals.memoryUsed, QCoro::waitFor(made->vitals->snapshot()).memory.usedBytes);
    const MacCheckup checkup = QCoro::waitFor(made->checkup->checkup(vitals));
    const CheckupSection energy = *checkup.section(CheckupArea::energy);
    EXPECT_EQ(energy.verdict, QStringLiteral("Nothing is keeping the computer awake now."));
    const QLocale locale;
    // Finds a reading by its id within one area. An unknown id gives an empty text, which cannot
    // end with " of " and a size.
    const auto reading = [&](CheckupArea area, const QString &id) {
        const CheckupSection section = *checkup.section(area);
        for (const CheckupReading &r : section.readings)
            if (r.id == id)
                return r.value;
        return QString();
    };
    EXPECT_EQ(reading(CheckupArea::system, QStringLiteral("ram")),
              localeMemorySize(memory.totalBytes, locale));
    EXPECT_TRUE(reading(CheckupArea::memory, QStringLiteral("used"))
                    .endsWith(QStringLiteral(" of ") + localeMemorySize(memory.totalBytes, locale)));

    // Balance the Load quits one of the made-up apps: the memory tile, the activity and Balance's own
    // next reading all tell of the computer without it.
    const std::optional<LoadReading> load = QCoro::waitFor(made->processes->readLoad(1));
    ASSERT_TRUE(load);
    EXPECT_EQ(load->memoryUsed, memory.usedBytes);
    // max_element on an empty list returns its end, which must not be dereferenced.
    ASSERT_FALSE(load->apps.isEmpty());
    const LoadApp heaviest
        = *std::max_element(load->apps.cbegin(), load->apps.cend(),
                            [](const LoadApp &a, const LoadApp &b) { return a.memoryBytes < b.memoryBytes; });
    // The used memory must fall strictly once the app is quit, which takes an app that uses some.
    ASSERT_GT(heaviest.memoryBytes, 0u);
    ASSERT_TRUE(QCoro::waitFor(made->processes->quitApp(heaviest)));
    const std::optional<LoadReading> after = QCoro::waitFor(made->processes->readLoad(1));
    ASSERT_TRUE(after);
    EXPECT_LT(after->memoryUsed, load->memoryUsed);
    EXPECT_EQ(QCoro::waitFor(made->vitals->snapshot()).memory.usedBytes, after->memoryUsed)
        << "the memory tile still tells of the app Balance quit";
    const std::optional<ActivitySample> afterSample = QCoro::waitFor(made->activity->sample({}));
    ASSERT_TRUE(afterSample);
    EXPECT_EQ(afterSample->totals.memoryUsed, after->memoryUsed);
}

} // namespace

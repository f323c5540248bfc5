/*
 * Feeds made-up machines to makeCheckup and checks the verdicts, statuses, lost points, findings,
 * readings and buttons that come back. Two builders supply the input: one gives a computer in good
 * shape at a fixed moment, the other the facts about the system and its installed apps. A test
 * changes a few fields, builds the checkup and picks out the part it wants through the small
 * lookup helpers. Because the starting point loses no points and has no findings, what a test sees
 * comes from its own change, and a change to that starting point reaches nearly all of the tests.
 */
#include "OrvaneVitals/Checkup/CheckupBuilder.h"

#include "OrvaneCore/ComputerWords.h"
#include "OrvaneVitals/Checkup/CheckupWords.h"
#include "Platform/DesktopHandOver.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::vitals;
using K = CheckupParsers::ReportKind;
using S = CheckupStatus;

namespace {

QString builderText(const char *text)
{
    return QString::fromUtf8(text);
}

// Ages are counted back from this moment, and healthy() passes it on as the time of the checkup.
// Texts such as "2 weeks ago" therefore do not depend on the clock of the machine that runs the
// tests.
const QDateTime now = QDateTime::fromString(builderText("2025-06-01T12:00:00Z"), Qt::ISODate);
// Decimal, unlike the binary 16 << 30 in machine(). With a disk of 1000 GB, every 10 GB free is
// one percent, so the storage rows can hit their limits exactly.
constexpr quint64 GB = 1000000000;

// A machine in good shape: every area good and no points lost.
CheckupInputs healthy()
{
    VitalsSnapshot snapshot;
    snapshot.at = now;
    snapshot.cpu.total = 0.1;
    snapshot.uptimeSeconds = 86400;
    snapshot.memory.totalBytes = 16 * GB;
    // Half of the memory is 8 GB, the figure that the swap rows of the golden table sit on and
    // just above.
    snapshot.memory.usedBytes = 8 * GB;
    // Total first, then free: 50% free. The rows below lower the second figure, for example to 40
    // GB for 4%.
    snapshot.disk = { 1000 * GB, 500 * GB };
    CheckupSlow slow;
    slow.fileVault = true;
    slow.firewall = CheckupParsers::Firewall::on;
    slow.integrity = true;
    slow.gatekeeper = true;
    slow.indexing = CheckupParsers::Indexing::on;
    slow.destinations = QList<CheckupParsers::Destination> { { builderText("Disk"), std::nullopt } };
    slow.latestBackup = now.addDays(-1);
    // All five kinds have to be listed. With a kind missing, the stability area can no longer
    // speak for it and turns to unknown, as the row with only crashes shows.
    slow.readableKinds = { K::crash, K::hang, K::panic, K::outOfMemory, K::heavyUse };
    slow.updates.installsSecurity = true;
    // An empty list says that nothing is waiting; an optional without a value would say that the
    // list could not be read, which gives another verdict.
    slow.updates.waiting = QStringList();
    // The three inputs without a value are the battery properties, the adapter details and the
    // Wi-Fi link. ReadingsOfNote fills them where it needs them.
    return { snapshot, slow, std::nullopt, std::nullopt, std::nullopt, now };
}

CheckupMachine machine()
{
    CheckupMachine m;
    m.systemName = builderText("Debian GNU/Linux");
    m.systemVersion = builderText("12.8");
    m.physicalMemory = 16ull << 30;
    // Keeps the rows and source names of the made-up machine, with sip and gatekeeper among the
    // security findings. Tests of the Linux rows switch this on themselves.
    m.linuxSources = false;
    // The one installed app has nothing to do with updates, so no software centre is found unless
    // a test adds one.
    m.apps = platform::DesktopAppIndex(
        { { builderText("org.gnome.gedit"), builderText("Text Editor"),
            builderText("/usr/share/applications/g.desktop"), builderText("/usr/bin/gedit"), QString() } });
    return m;
}

// The time is given as seconds before now, so a larger number is an older report. The path is made
// from the app's name and differs between apps, not between reports.
CheckupParsers::Report report(const char *app, K kind, qint64 secondsAgo)
{
    return { builderText(app), kind, now.addSecs(-secondsAgo), builderText("/reports/") + builderText(app) };
}

// Returns a reference into the checkup, so the checkup has to outlive it; a caller that passes a
// temporary must copy what it needs within the same statement. A missing area is recorded as a
// failure, and the test goes on with an empty section.
const CheckupSection &sectionOf(const MacCheckup &checkup, CheckupArea area)
{
    for (const CheckupSection &section : checkup.sections)
        if (section.area == area)
            return section;
    // Static, because the function returns a reference and a local section would be gone by the
    // time the caller read it.
    static const CheckupSection none;
    ADD_FAILURE() << "no section " << toString(area).toStdString();
    return none;
}

// Returns a copy, so the result stays valid after the checkup is gone. No value means that the row
// is not shown, which some tests expect.
std::optional<CheckupReading> readingOf(const CheckupSection &section, const char *id)
{
    for (const CheckupReading &reading : section.readings)
        if (reading.id == builderText(id))
            return reading;
    return std::nullopt;
}

// No value means that the area has no part in the score, as with energy and startup. That differs
// from 0, which is a part that lost nothing.
std::optional<int> pointsOf(const MacCheckup &checkup, CheckupArea area)
{
    for (const auto &part : checkup.score.parts)
        if (part.area == area)
            return part.points;
    return std::nullopt;
}

// Keeps the order of the checkup and any repeated id, so two failing drives show up as smart
// twice.
QStringList findingIds(const MacCheckup &checkup)
{
    QStringList ids;
    for (const CheckupFinding &finding : checkup.findings)
        ids.append(finding.id);
    return ids;
}

} // namespace

// Each row starts from a healthy computer, applies one change and states what one area must then
// say. The findings are compared for the whole checkup, so a row also fails when its change spills
// over into an area it does not name.
TEST(CheckupAreas, GoldenTable)
{
    struct Row {
        const char *name;
        std::function<void(CheckupInputs &)> change;
        CheckupArea area;
        std::optional<int> points; // the capped part; none for an area without one
        const char *verdict;
        S status;
        QStringList findings; // every finding of the checkup, in order
    };
    // The inner change is captured by copy, because the returned function is stored in the table
    // and runs long after this call has ended. The snapshot version below can dereference because
    // healthy() sets a snapshot.
    auto slow = [](auto change) { return [change](CheckupInputs &in) { change(in.slow); }; };
    auto snap = [](auto change) { return [change](CheckupInputs &in) { change(*in.snapshot); }; };
    // Captured by value for the same reason. The battery is built afresh, so the fields not set
    // here keep their defaults rather than those of some earlier row.
    auto battery = [](double health, VitalsSnapshot::Power::Battery::Condition condition) {
        return [=](CheckupInputs &in) {
            in.snapshot->power.hasBattery = true;
            VitalsSnapshot::Power::Battery b;
            b.health = health;
            b.condition = condition;
            in.snapshot->power.battery = b;
        };
    };
    // Several rows come in pairs that pin a limit from both sides. A processor at 0.8 costs
    // nothing and at 0.81 costs 6 points, so the limit itself is still fine. Points and status are
    // judged apart: a drive with a warning costs 0 points but asks for attention, and heat that
    // cannot be read costs 0 but makes the area unknown.
    const QList<Row> rows = {
        { "healthy",
          [](CheckupInputs &) {},
          CheckupArea::performance,
          0,
          "The processor and heat are fine.",
          S::good,
          {} },
        { "processor at 0.8",
          snap([](VitalsSnapshot &v) { v.cpu.total = 0.8; }),
          CheckupArea::performance,
          0,
          "The processor and heat are fine.",
          S::good,
          {} },
        { "processor at 0.81",
          snap([](VitalsSnapshot &v) { v.cpu.total = 0.81; }),
          CheckupArea::performance,
          6,
          "The processor is busy.",
          S::note,
          {} },
        { "hot and busy",
          snap([](VitalsSnapshot &v) { v.cpu.total = 0.9, v.thermal = VitalsSnapshot::Thermal::serious; }),
          CheckupArea::performance,
          14,
          "The computer is hot, so the system is slowing it down.",
          S::note,
          {} },
        { "very hot, busy, 14 days up",
          snap([](VitalsSnapshot &v) {
              // Fourteen days exactly, 1,209,600 s, already brings the uptime finding; the later
              // row that is one hour short brings none. The 20 points are all that this area can
              // lose.
              v.cpu.total = 0.9, v.thermal = VitalsSnapshot::Thermal::critical, v.uptimeSeconds = 14 * 86400;
          }),
          CheckupArea::performance,
          20,
          "The computer is very hot, so the system is slowing it down.",
          S::attention,
          { builderText("uptime") } },
        { "heat not readable",
          snap([](VitalsSnapshot &v) { v.thermal = std::nullopt; }),
          CheckupArea::performance,
          0,
          "The processor is fine.",
          S::unknown,
          {} },
        { "what keeps it awake not read",
          snap([](VitalsSnapshot &v) {
              // The last value, false, says that the holders were not read. The empty list must
              // then not be taken to mean that nothing keeps the computer awake.
              v.awake = VitalsSnapshot::Awake { {}, 30, 10, false };
          }),
          CheckupArea::energy,
          std::nullopt,
          "This computer cannot say what keeps it awake.",
          S::unknown,
          {} },
        { "what keeps it awake not read yet",
          snap([](VitalsSnapshot &v) { v.awake = std::nullopt; }),
          CheckupArea::energy,
          std::nullopt,
          "This computer cannot say what keeps it awake.",
          S::unknown,
          {} },
        { "13 days 23 hours up",
          snap([](VitalsSnapshot &v) { v.uptimeSeconds = 14 * 86400 - 3600; }),
          CheckupArea::performance,
          0,
          "The processor and heat are fine.",
          S::good,
          {} },
        { "pressure warning, swap above half",
          snap([](VitalsSnapshot &v) {
              // One byte over half of the 16 GB of memory. The limit is exclusive: the row with
              // swap at exactly half loses nothing and stays good.
              v.memory.pressure = VitalsSnapshot::Pressure::warning, v.memory.swapUsedBytes = 8 * GB + 1;
          }),
          CheckupArea::memory,
          11,
          "Memory is tight: closing apps you are not using would help.",
          S::note,
          { builderText("memory") } },
        { "pressure critical",
          snap([](VitalsSnapshot &v) {
              // Critical pressure together with high swap reaches 15 points, the most that memory
              // can lose, and raises the status from note to attention.
              v.memory.pressure = VitalsSnapshot::Pressure::critical, v.memory.swapUsedBytes = 9 * GB;
          }),
          CheckupArea::memory,
          15,
          "Memory is tight: closing apps you are not using would help.",
          S::attention,
          { builderText("memory") } },
        { "swap exactly half",
          snap([](VitalsSnapshot &v) { v.memory.swapUsedBytes = 8 * GB; }),
          CheckupArea::memory,
          0,
          "There is room for what you have open.",
          S::good,
          {} },
        { "4% free",
          snap([](VitalsSnapshot &v) { v.disk.availableBytes = 40 * GB; }),
          CheckupArea::storage,
          20,
          "The disk is getting full.",
          S::attention,
          { builderText("disk") } },
        { "15% free",
          snap([](VitalsSnapshot &v) { v.disk.availableBytes = 150 * GB; }),
          CheckupArea::storage,
          5,
          "The disk is getting full.",
          S::note,
          { builderText("disk") } },
        { "two failing drives, verified in capitals",
          slow([](CheckupSlow &sl) {
              // The state is compared without regard to case, so VERIFIED in capitals raises
              // nothing. A and C bring a finding each, both with the id smart; code that looks a
              // finding up by id gets only one of them.
              sl.drives = { { builderText("A"), builderText("Failing"), {} },
                            { builderText("B"), builderText("VERIFIED"), {} },
                            { builderText("C"), builderText("Failing"), {} } };
          }),
          CheckupArea::storage,
          20,
          "The drive reports a problem.",
          S::attention,
          { builderText("smart"), builderText("smart") } },
        { "worn drive",
          slow([](CheckupSlow &sl) { sl.wear = DriveWear::Reading { 85, 100, 10, 0, {}, 0, 0, 0, 0 }; }),
          CheckupArea::storage,
          5,
          "There is room on the disk.",
          S::note,
          {} },
        { "drive warning",
          slow([](CheckupSlow &sl) { sl.wear = DriveWear::Reading { 10, 100, 10, 1, {}, 0, 0, 0, 0 }; }),
          CheckupArea::storage,
          0,
          "There is room on the disk.",
          S::attention,
          {} },
        { "worn battery needing service",
          battery(0.79, VitalsSnapshot::Power::Battery::Condition::serviceRecommended),
          CheckupArea::battery,
          10,
          "The system recommends servicing the battery.",
          S::attention,
          { builderText("battery-service") } },
        { "worn battery",
          battery(0.79, VitalsSnapshot::Power::Battery::Condition::normal),
          CheckupArea::battery,
          5,
          "The battery has worn down.",
          S::note,
          {} },
        { "one panic",
          slow([](CheckupSlow &sl) { sl.reports = { report("System", K::panic, 100) }; }),
          CheckupArea::stability,
          4,
          "The system restarted after a problem in the last 30 days.",
          S::note,
          { builderText("panics") } },
        { "crashing today and all month",
          slow([](CheckupSlow &sl) {
              // Three crashes within about a minute of now form today's group. They come first in
              // the findings, ahead of the panics, because they were today.
              for (int i = 0; i < 3; ++i)
                  sl.reports.append(report("gedit", K::crash, 60 + i));
              // Four crashes five days back are too old for today's group but enough for a finding
              // about the whole month, which has an id of its own.
              for (int i = 0; i < 4; ++i)
                  sl.reports.append(report("tracker-miner", K::crash, 5 * 86400 + i));
              // One panic alone costs 4 points in the row above. Two of them with the crashes
              // would go further, but the area stops at its cap of 10.
              sl.reports.append(report("System", K::panic, 100));
              sl.reports.append(report("System", K::panic, 200));
          }),
          CheckupArea::stability,
          10,
          "The system restarted after a problem in the last 30 days.",
          S::attention,
          { builderText("crashes-today-gedit"), builderText("panics"),
            builderText("crashes-tracker-miner") } },
        { "only heavy use",
          slow([](CheckupSlow &sl) { sl.reports = { report("x", K::heavyUse, 10) }; }),
          CheckupArea::stability,
          0,
          "0 crashes and 0 hangs in the last 30 days.",
          S::good,
          {} },
        { "only crashes readable",
          slow([](CheckupSlow &sl) {
              // With only crashes readable, the verdict leaves hangs out instead of claiming that
              // there were 0. A single crash is counted but is too few for a finding.
              sl.readableKinds = { K::crash };
              sl.reports = { report("gedit", K::crash, 10) };
          }),
          CheckupArea::stability,
          0,
          "1 crash in the last 30 days.",
          S::unknown,
          {} },
        { "no reports readable",
          slow([](CheckupSlow &sl) { sl.readableKinds.clear(); }),
          CheckupArea::stability,
          0,
          "Orvane cannot read this computer's problem reports.",
          S::unknown,
          {} },
        { "three protections off",
          slow([](CheckupSlow &sl) { sl.fileVault = false, sl.integrity = false, sl.gatekeeper = false; }),
          CheckupArea::security,
          14,
          "Some of this computer's protections are off.",
          S::attention,
          { builderText("filevault"), builderText("sip"), builderText("gatekeeper") } },
        { "all four off",
          slow([](CheckupSlow &sl) {
              // These three alone cost 14 points in the row above. The firewall adds its finding,
              // but the total can rise only by one, to the area's cap of 15.
              sl.fileVault = false, sl.integrity = false, sl.gatekeeper = false;
              sl.firewall = CheckupParsers::Firewall::off;
          }),
          CheckupArea::security,
          15,
          "Some of this computer's protections are off.",
          S::attention,
          { builderText("filevault"), builderText("sip"), builderText("gatekeeper"),
            builderText("firewall") } },
        { "what Linux reads of security",
          slow([](CheckupSlow &sl) { sl.firewall.reset(), sl.integrity.reset(), sl.gatekeeper.reset(); }),
          CheckupArea::security,
          0,
          "This computer's protections are on.",
          S::unknown,
          {} },
        { "a system update second, security fixes off",
          slow([](CheckupSlow &sl) {
              // The system update is deliberately the second entry, so looking at the first one
              // alone would miss it. It turns the finding into update-macos instead of
              // update-other, the id that a waiting package gets.
              sl.updates.waiting = { builderText("Safari 18"), builderText("macOS Sequoia 15.2") };
              sl.updates.installsSecurity = false;
          }),
          CheckupArea::updates,
          5,
          "A system update is waiting.",
          S::attention,
          { builderText("update-macos"), builderText("security-auto") } },
        { "packages waiting",
          slow([](CheckupSlow &sl) { sl.updates.waiting = { builderText("libssl3") }; }),
          CheckupArea::updates,
          0,
          "Updates are waiting.",
          S::note,
          { builderText("update-other") } },
        { "the waiting updates not read",
          slow([](CheckupSlow &sl) { sl.updates.waiting.reset(); }),
          CheckupArea::updates,
          0,
          "Orvane cannot read which updates are waiting.",
          S::unknown,
          {} },
        { "backups cannot be read",
          slow([](CheckupSlow &sl) { sl.destinations.reset(); }),
          CheckupArea::backups,
          0,
          "Orvane cannot read this computer's backups.",
          S::unknown,
          {} },
        { "no backup set up",
          slow([](CheckupSlow &sl) { sl.destinations = QList<CheckupParsers::Destination>(); }),
          CheckupArea::backups,
          5,
          "Backups are not set up.",
          S::attention,
          { builderText("backup-none") } },
        { "backup 7 days old",
          slow([](CheckupSlow &sl) { sl.latestBackup = now.addSecs(-604800); }),
          CheckupArea::backups,
          0,
          "Backed up 1 week ago.",
          S::good,
          {} },
        { "backup 15 days old",
          slow([](CheckupSlow &sl) { sl.latestBackup = now.addDays(-15); }),
          CheckupArea::backups,
          3,
          "The last backup was 2 weeks ago.",
          S::attention,
          { builderText("backup-old") } },
        { "backup disk away",
          slow([](CheckupSlow &sl) { sl.latestBackup.reset(); }),
          CheckupArea::backups,
          0,
          "Backups are set up.",
          S::unknown,
          {} },
        { "orphan of mine",
          slow([](CheckupSlow &sl) {
              // Both entries name a program that is gone, as the last false says. Only the user's
              // own entry becomes a finding; the one in the system's place does not. The id ends
              // in the path of the entry's file, so two orphans with the same label stay apart.
              sl.agents = { { { builderText("old.agent"), builderText("/gone/tool"), {}, true, false, false },
                              builderText("/h/a.desktop"),
                              CheckupAgent::Place::mine,
                              std::nullopt,
                              false },
                            { { builderText("sys"), builderText("/gone/d"), {}, true, false, false },
                              builderText("/e/d.service"),
                              CheckupAgent::Place::system,
                              std::nullopt,
                              false } };
          }),
          CheckupArea::startup,
          std::nullopt,
          "Some background items are worth a look.",
          S::note,
          { builderText("orphan-/h/a.desktop") } },
        { "keep-awake holder",
          snap([](VitalsSnapshot &v) {
              // One holder is enough for the status note, but it costs no points and brings no
              // finding: the section itself is the only place that mentions it.
              v.awake = VitalsSnapshot::Awake {
                  { { builderText("Videos"), 12, true, {}, false, {}, false, {} } }, 0, {}
              };
          }),
          CheckupArea::energy,
          std::nullopt,
          "An app is keeping the computer awake.",
          S::note,
          {} },
    };
    for (const Row &row : rows) {
        // Built anew for each row, so no change carries over to the next one and the rows can be
        // reordered freely.
        CheckupInputs inputs = healthy();
        row.change(inputs);
        const MacCheckup checkup = makeCheckup(inputs, machine());
        const CheckupSection &section = sectionOf(checkup, row.area);
        // Both sides are optionals, so an area without a part in the score does not pass as one
        // that lost 0 points.
        EXPECT_EQ(pointsOf(checkup, row.area), row.points) << row.name;
        EXPECT_EQ(section.verdict, builderText(row.verdict)) << row.name;
        EXPECT_EQ(section.status, row.status) << row.name;
        EXPECT_EQ(findingIds(checkup), row.findings) << row.name;
    }
}

// A checkup with much to say speaks of this computer, and offers no settings button that has no page
// here: disk encryption, the firewall and the system's updates have none, so their findings carry no
// button; the battery's settings page is there.
TEST(CheckupAreas, TextsSpeakOfThisComputerAndEverySettingsButtonHasAPage)
{
    // Many things are wrong at once on purpose: texts and buttons appear only for a problem that
    // is there, so a healthy computer would leave most of them unchecked. A new finding is covered
    // here only if these inputs bring it out.
    CheckupInputs in = healthy();
    in.slow.fileVault = false;
    in.slow.integrity = false;
    in.slow.gatekeeper = false;
    in.slow.firewall = CheckupParsers::Firewall::off;
    in.slow.indexing = CheckupParsers::Indexing::off;
    in.slow.updates.waiting = { builderText("libssl3") };
    in.slow.updates.installsSecurity = false;
    in.slow.latestBackup = now.addDays(-40);
    in.snapshot->memory.pressure = VitalsSnapshot::Pressure::critical;
    in.snapshot->memory.swapUsedBytes = 9 * GB;
    in.snapshot->cpu.total = 0.97;
    in.snapshot->power.hasBattery = true;
    VitalsSnapshot::Power::Battery battery;
    battery.health = 0.5;
    battery.condition = VitalsSnapshot::Power::Battery::Condition::serviceRecommended;
    in.snapshot->power.battery = battery;
    const MacCheckup checkup = makeCheckup(in, machine());

    // Offending texts are gathered and reported together at the end, so one run shows them all
    // instead of stopping at the first.
    QStringList macTexts;
    QStringList pagelessButtons;
    const auto look = [&](const QString &where, const QString &text) {
        if (!words::macWordsIn(text).isEmpty())
            macTexts << where + QStringLiteral(": ") + text;
    };
    const auto button = [&](const QString &where, const std::optional<CheckupAction> &action) {
        // Handles a missing action as well as one of another kind: both give a null pointer and
        // are passed over, since only settings buttons need a page.
        if (const auto *settings = action ? std::get_if<checkup::OpenSettings>(&*action) : nullptr) {
            look(where, settings->pane);
            if (!platform::settingsPanelFor(QUrl(settings->address)))
                pagelessButtons << where + QStringLiteral(": ") + settings->pane;
        }
    };
    for (const CheckupSection &section : checkup.sections) {
        look(title(section.area), title(section.area));
        look(title(section.area), section.verdict);
        for (const CheckupReading &reading : section.readings) {
            // The reason is optional; an absent one is read as empty text, in which no words can
            // be found.
            for (const QString &text :
                 { reading.title, reading.value, reading.meaning, reading.why.value_or(QString()) })
                look(reading.id, text);
            button(reading.id, reading.action);
        }
    }
    for (const CheckupFinding &finding : checkup.findings) {
        for (const QString &text : { finding.title, finding.detail, finding.why })
            look(finding.id, text);
        button(finding.id, finding.action);
    }
    EXPECT_TRUE(macTexts.isEmpty()) << macTexts.join(u'\n').toStdString();
    EXPECT_TRUE(pagelessButtons.isEmpty()) << pagelessButtons.join(u'\n').toStdString();

    // Returns a pointer into the checkup, or null when the id is absent. That is why the checks
    // below assert the finding before they use its action.
    const auto finding = [&](const char *id) -> const CheckupFinding * {
        for (const CheckupFinding &each : checkup.findings)
            if (each.id == builderText(id))
                return &each;
        return nullptr;
    };
    for (const char *id : { "filevault", "firewall", "security-auto" }) {
        ASSERT_TRUE(finding(id)) << id;
        EXPECT_FALSE(finding(id)->action.has_value()) << id;
    }
    EXPECT_TRUE(finding("filevault")->why.contains(builderText("chosen when the system is installed")));
    ASSERT_TRUE(finding("battery-service"));
    EXPECT_TRUE(finding("battery-service")->action.has_value()) << "the desktop's power page opens";
}

// The same settings button appears in two places, on the security-auto finding and on the waiting
// reading, and both must follow what is installed. Three cases cover nothing installed, an app
// entry and a program in a folder, and either of the last two is enough for a button.
TEST(CheckupAreas, TheUpdatesButtonsOpenTheInstalledUpdatesSettingsOrAreNotShown)
{
    CheckupInputs in = healthy();
    in.slow.updates.waiting = { builderText("libssl3") };
    in.slow.updates.installsSecurity = false;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The name of the file is what the search goes by; its content is never run here. The file
    // must be closed and executable before the checkup looks for it.
    QFile standIn(dir.filePath(builderText("update-manager")));
    ASSERT_TRUE(standIn.open(QIODevice::WriteOnly));
    standIn.write("#!/bin/sh\n");
    standIn.close();
    standIn.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    struct Case {
        const char *name;
        bool softwareCentre; // an installed entry of GNOME's software centre
        bool onPath; // the update manager in the program folders
        bool button;
    };
    const Case cases[] = {
        { "none installed", false, false, false },
        { "the software centre's entry", true, false, true },
        { "a program on PATH", false, true, true },
    };
    for (const Case &c : cases) {
        // Names the case in each failure message, which the assertions in this loop would
        // otherwise leave out.
        SCOPED_TRACE(c.name);
        CheckupMachine m = machine();
        // The index is rebuilt from a copy of the app list with or without the extra entry, so
        // each case starts from the same installed apps.
        QList<platform::DesktopApp> apps = m.apps.apps();
        if (c.softwareCentre)
            apps.append({ builderText("org.gnome.Software"), builderText("Software"),
                          builderText("/usr/share/applications/org.gnome.Software.desktop"),
                          builderText("/usr/bin/gnome-software"), QString() });
        m.apps = platform::DesktopAppIndex(apps);
        if (c.onPath)
            m.programFolders = { dir.path() };
        const MacCheckup checkup = makeCheckup(in, m);
        const CheckupFinding *found = nullptr;
        for (const CheckupFinding &each : checkup.findings)
            if (each.id == builderText("security-auto"))
                found = &each;
        ASSERT_TRUE(found);
        // Null both when the finding has no action and when its action is of another kind, so the
        // next check covers the two at once.
        const auto *settings = found->action ? std::get_if<checkup::OpenSettings>(&*found->action) : nullptr;
        EXPECT_EQ(settings != nullptr, c.button);
        const auto waiting = readingOf(sectionOf(checkup, CheckupArea::updates), "waiting");
        ASSERT_TRUE(waiting);
        EXPECT_EQ(waiting->action.has_value(), c.button) << "the waiting updates' button";
        if (settings) {
            // A shown button must also lead somewhere: its address has to give a command with the
            // same apps and program folders that the checkup was built from.
            EXPECT_TRUE(platform::settingsCommandFor(QUrl(settings->address), m.apps, m.programFolders));
            EXPECT_TRUE(words::macWordsIn(settings->pane).isEmpty()) << settings->pane.toStdString();
        }
    }
}

TEST(CheckupAreas, ReadingsOfNote)
{
    CheckupInputs in = healthy();
    in.snapshot->power.hasBattery = true;
    VitalsSnapshot::Power::Battery battery;
    // 95 minutes are shown as 1 h 35 min, next to the charge of 0.5 as 50%.
    battery.minutesToFull = 95;
    battery.cycleCount = 1000;
    in.snapshot->power.battery = battery;
    in.snapshot->power.charge = 0.5;
    // The raw value is in hundredths of a degree: 4000 / 100 = 40, warm enough for a note.
    in.batteryProperties = QVariantMap { { builderText("Temperature"), 4000 } };
    // The signal is -50 dBm and the noise -65 dBm. Their distance, -50 - (-65) = 15 dB, is what
    // makes the noise row a note while the signal itself is excellent.
    in.wifi = WiFiReading::Link { builderText("wlan0"), true, -50, -65, 866.7 };
    in.slow.updates.waiting = QStringList();
    // Two more than the 12 names that the text lists, so p12 and p13 are folded into "and 2 more".
    for (int i = 0; i < 14; ++i)
        in.slow.updates.waiting->append(builderText("p") + QString::number(i));
    const MacCheckup checkup = makeCheckup(in, machine());
    // Gives value and status together. A reading that is missing comes back as "(none)", which
    // lets a check state that a row is absent without dereferencing an empty optional.
    const auto value = [&](CheckupArea area, const char *id) {
        const auto reading = readingOf(sectionOf(checkup, area), id);
        return reading ? std::pair(reading->value, reading->status)
                       : std::pair(builderText("(none)"), S::unknown);
    };
    EXPECT_EQ(value(CheckupArea::battery, "temperature").second, S::note); // 40 degrees
    EXPECT_EQ(value(CheckupArea::battery, "charge").first, builderText("50%, full in 1 h 35 min"));
    EXPECT_EQ(value(CheckupArea::battery, "cycles"), std::pair(builderText("1000"), S::note));
    EXPECT_EQ(value(CheckupArea::battery, "optimized").first, builderText("Depends on the laptop"));
    EXPECT_EQ(value(CheckupArea::network, "rssi"), std::pair(builderText("Excellent (-50 dBm)"), S::good));
    EXPECT_EQ(value(CheckupArea::network, "noise"),
              std::pair(builderText("-65 dBm (15 dB above it)"), S::note));
    // The rate is cut, not rounded: 866.7 becomes 866.
    EXPECT_EQ(value(CheckupArea::network, "rate").first, builderText("866 Mbit/s"));
    EXPECT_EQ(value(CheckupArea::updates, "version").first, builderText("12.8"));
    EXPECT_EQ(value(CheckupArea::performance, "heat"), std::pair(builderText("Normal"), S::good));
    CheckupInputs sensorless = healthy();
    sensorless.snapshot->thermal = std::nullopt;
    // The checkup is a temporary that ends with this statement. That works because the lookup
    // returns a copy of the reading.
    const auto heat
        = readingOf(sectionOf(makeCheckup(sensorless, machine()), CheckupArea::performance), "heat");
    ASSERT_TRUE(heat);
    EXPECT_EQ(std::pair(heat->value, heat->status), std::pair(builderText("Not readable"), S::unknown));
    EXPECT_EQ(heat->meaning, builderText("This computer has no temperature sensor that can be read."));
    EXPECT_EQ(value(CheckupArea::updates, "waiting").first,
              builderText("p0, p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11 and 2 more"));
    // No firmware names read (a container): no maker or model is claimed.
    EXPECT_EQ(value(CheckupArea::system, "model").first, builderText("(none)"));
    EXPECT_EQ(value(CheckupArea::system, "maker").first, builderText("(none)"));
    EXPECT_EQ(sectionOf(checkup, CheckupArea::system).verdict, builderText("This computer."));
    // Each row gives what the firmware and processor said and what must be shown for it. The
    // hypervisor decides between "A computer" and "A virtual machine", and the processor is added
    // only when known. In the last row only the hypervisor is known, and the sentence still has to
    // read well.
    const struct {
        std::optional<QString> maker, model, hypervisor, processor;
        const char *makerShown, *modelShown, *virtualShown, *verdict;
    } machines[] = {
        { builderText("LENOVO"), builderText("ThinkPad T14 Gen 4"), std::nullopt,
          builderText("AMD Ryzen 7 7840U"), "LENOVO", "ThinkPad T14 Gen 4", "(none)",
          "A computer with AMD Ryzen 7 7840U." },
        { builderText("QEMU"), builderText("Standard PC (Q35 + ICH9, 2009)"), builderText("kvm"),
          builderText("AMD EPYC"), "QEMU", "Standard PC (Q35 + ICH9, 2009)", "kvm",
          "A virtual machine with AMD EPYC." },
        { std::nullopt, std::nullopt, builderText("kvm"), std::nullopt, "(none)", "(none)", "kvm",
          "A virtual machine." },
    };
    for (const auto &row : machines) {
        CheckupMachine read = machine();
        read.maker = row.maker;
        read.model = row.model;
        read.virtualMachine = row.hypervisor;
        read.processorBrand = row.processor;
        // The inputs stay the same as above; only the machine's description changes between the
        // rows.
        const MacCheckup made = makeCheckup(in, read);
        const auto shown = [&](const char *id) {
            const auto reading = readingOf(sectionOf(made, CheckupArea::system), id);
            return reading ? reading->value : builderText("(none)");
        };
        EXPECT_EQ(shown("maker"), builderText(row.makerShown)) << row.verdict;
        EXPECT_EQ(shown("model"), builderText(row.modelShown)) << row.verdict;
        EXPECT_EQ(shown("virtual"), builderText(row.virtualShown)) << row.verdict;
        EXPECT_EQ(sectionOf(made, CheckupArea::system).verdict, builderText(row.verdict));
    }

    // A healthy computer here has no battery, so the adapter is the only power reading to expect.
    // Its 96 W appear in the reading, and the verdict says that the computer runs on it.
    CheckupInputs desktop = healthy();
    desktop.adapterDetails = QVariantMap { { builderText("Watts"), 96 } };
    const MacCheckup plugged = makeCheckup(desktop, machine());
    EXPECT_EQ(readingOf(sectionOf(plugged, CheckupArea::battery), "adapter")->value,
              builderText("96 W adapter"));
    EXPECT_EQ(sectionOf(plugged, CheckupArea::battery).verdict,
              builderText("This computer has no battery: it runs on its power adapter."));
}

TEST(CheckupAreas, StartupLinesAndSources)
{
    using Place = CheckupAgent::Place;
    CheckupInputs in = healthy();
    // A signer made without values means that the program was looked at and has no signature. That
    // differs from no signer at all, as with the other two entries, where nothing is known and
    // nothing is said.
    Signing::Signer unsignedOne;
    // The three flags after the program and its script decide the middle of the line: true, false,
    // false reads as starts at login, all false as starts when needed, and false, true, true as
    // turned off. They are given by position, so a new field among them would silently shift the
    // meaning of these entries.
    in.slow.agents = {
        { { builderText("script"), builderText("/bin/sh"), builderText("/home/me/run.sh"), true, false,
            false },
          builderText("/h/1"),
          Place::mine,
          std::nullopt,
          true },
        { { builderText("local"), builderText("/usr/local/bin/sync"), {}, false, true, true },
          builderText("/h/2"),
          Place::mine,
          unsignedOne,
          true },
        { { builderText("plain"), builderText("/opt/tool/tool"), {}, false, false, false },
          builderText("/e/3"),
          Place::everyone,
          std::nullopt,
          true },
    };
    CheckupMachine m = machine();
    m.linuxSources = true;
    const MacCheckup checkup = makeCheckup(in, m);
    const CheckupSection &startup = sectionOf(checkup, CheckupArea::startup);
    // Asserted, because the checks that follow index the list.
    ASSERT_EQ(startup.items.size(), 3);
    // When a shell runs a script, the line names the script and mentions the shell after it.
    // Otherwise it would say only sh, which tells the user nothing about what starts.
    EXPECT_EQ(
        startup.items[0].detail,
        builderText("Runs for you \u00b7 starts at login \u00b7 a script, run.sh, run by the system's sh"));
    // The button follows the state: an entry that is on can be turned off, while the second one,
    // already off, only offers to show its file.
    EXPECT_EQ(startup.items[0].action,
              CheckupAction(checkup::TurnOffLaunchAgent { builderText("/h/1"), builderText("script") }));
    EXPECT_EQ(startup.items[1].detail, builderText("Runs for you \u00b7 turned off \u00b7 unsigned"));
    EXPECT_EQ(startup.items[1].action, CheckupAction(checkup::Reveal { builderText("/h/2") }));
    // An ordinary program is named by the last part of its path, so /opt/tool/tool becomes tool.
    EXPECT_EQ(startup.items[2].detail,
              builderText("Runs for everyone on this computer \u00b7 starts when needed \u00b7 tool"));
    EXPECT_EQ(startup.items[2].status, S::good);
    // Only the entry known to be unsigned becomes a finding. The other two have no signer on
    // record, and that is not held against them.
    EXPECT_EQ(findingIds(checkup), QStringList { builderText("unsigned-/h/2") });
    EXPECT_EQ(checkup.findings[0].action,
              CheckupAction(checkup::TurnOffLaunchAgent { builderText("/h/2"), builderText("local") }));
    EXPECT_FALSE(readingOf(startup, "login")); // no login items list on Linux
    EXPECT_EQ(readingOf(startup, "agents")->source,
              builderText("~/.config/autostart, /etc/xdg/autostart, /etc/systemd/system"));
    EXPECT_EQ(readingOf(sectionOf(checkup, CheckupArea::performance), "cpu")->source,
              builderText("/proc/stat"));
    // The names of the sources follow this flag and not the system that the test runs on.
    m.linuxSources = false;
    EXPECT_EQ(readingOf(sectionOf(makeCheckup(in, m), CheckupArea::performance), "cpu")->source,
              builderText("host_processor_info"));
}

// This computer's two protections read as their Linux counterparts, with their own words, points and
// sources; the made-up machine of a sandbox keeps its own. A source Linux does not read names nothing.
TEST(CheckupAreas, SecurityOfThisComputer)
{
    // The fields integrity and gatekeeper are used for both kinds of machine. With linuxSources on
    // they feed the Secure Boot and security module rows, which is why the test sets the same
    // fields as the golden table but expects other words.
    CheckupInputs in = healthy();
    in.slow.fileVault = false;
    in.slow.integrity = false;
    in.slow.gatekeeper = false;
    CheckupMachine m = machine();
    m.linuxSources = true;
    const MacCheckup checkup = makeCheckup(in, m);
    const CheckupSection &security = sectionOf(checkup, CheckupArea::security);
    // Title, value and source are joined into one text, so one comparison covers all three as well
    // as the order of the rows.
    QStringList titles;
    for (const CheckupReading &reading : security.readings)
        titles.append(reading.title + u':' + reading.value + u':' + reading.source);
    EXPECT_EQ(titles,
              (QStringList { builderText("Disk encryption:Off:/proc/self/mountinfo, /sys/dev/block"),
                             builderText("Firewall:On:firewalld, ufw"),
                             builderText("Secure Boot:Off:/sys/firmware/efi/efivars: SecureBoot"),
                             builderText("Security module:Off:/sys/module/apparmor/parameters/enabled, "
                                         "/sys/fs/selinux/enforce") }));
    // The findings do not follow the order of the rows: the security module comes before Secure
    // Boot here, although its row comes after.
    EXPECT_EQ(
        findingIds(checkup),
        (QStringList { builderText("filevault"), builderText("securitymodule"), builderText("secureboot") }));
    QStringList turnOn;
    for (const CheckupFinding &finding : checkup.findings)
        turnOn.append(finding.title);
    EXPECT_EQ(turnOn,
              (QStringList { builderText("Turn on disk encryption"), builderText("Turn on a security module"),
                             builderText("Turn on Secure Boot") }));
    // The same three fields cost 14 points in the golden table. The Linux rows carry their own
    // weights, so the two totals have to be kept apart when either changes.
    EXPECT_EQ(pointsOf(checkup, CheckupArea::security), 12);

    // Where this computer cannot say, the rows are not readable and cost nothing.
    in.slow.integrity.reset();
    // Cleared, not set to true: no value means that the computer could not say, and neither a
    // finding nor a lost point may come of that. Only disk encryption, which is still off, stays a
    // finding.
    in.slow.gatekeeper.reset();
    const MacCheckup unread = makeCheckup(in, m);
    EXPECT_EQ(readingOf(sectionOf(unread, CheckupArea::security), "secureboot")->value,
              builderText("Not readable"));
    EXPECT_EQ(readingOf(sectionOf(unread, CheckupArea::security), "securitymodule")->status, S::unknown);
    EXPECT_EQ(findingIds(unread), QStringList { builderText("filevault") });

    // No backups are read on Linux: the row names no source at all.
    in.slow.destinations.reset();
    const auto backups = readingOf(sectionOf(makeCheckup(in, m), CheckupArea::backups), "destination");
    ASSERT_TRUE(backups);
    EXPECT_TRUE(backups->source.isEmpty()) << backups->source.toStdString();

    m.linuxSources = false;
    // With the flag off again the same inputs bring back the sip row and drop secureboot, so the
    // two sets of rows never appear together.
    EXPECT_TRUE(readingOf(sectionOf(makeCheckup(in, m), CheckupArea::security), "sip"));
    EXPECT_FALSE(readingOf(sectionOf(makeCheckup(in, m), CheckupArea::security), "secureboot"));
}

// Covers both ends of the score: a computer of which little could be read, which must not lose
// points for that, and one where everything is wrong, which must end at 0 and not below.
TEST(CheckupBuilder, WithoutSnapshotAndAtTheFloor)
{
    CheckupInputs in = healthy();
    in.snapshot.reset();
    const MacCheckup checkup = makeCheckup(in, machine());
    // Memory is the one section left out when there is no snapshot. Performance stays, but with
    // the status unknown and no readings.
    EXPECT_EQ(checkup.sections.size(), 11);
    EXPECT_FALSE(checkup.section(CheckupArea::memory));
    EXPECT_EQ(checkup.section(CheckupArea::performance)->status, S::unknown);
    EXPECT_TRUE(checkup.section(CheckupArea::performance)->readings.isEmpty());
    int caps = 0;
    for (const auto &part : checkup.score.parts)
        caps += part.most;
    EXPECT_EQ(checkup.score.parts.size(), 7);
    // The caps are 20 for performance, 20 for storage, 10 for battery, 10 for stability, 15 for
    // security, 5 for updates and 5 for backups. Memory has the missing 15 that bring the total to
    // 100.
    EXPECT_EQ(caps, 85);
    EXPECT_EQ(checkup.score.parts.front().line, builderText("The processor and heat are fine."));
    EXPECT_EQ(checkup.score.value, 100);
    EXPECT_EQ(checkup.read, now);

    // Each area of the score is pushed to its cap: no free disk space, four protections off, no
    // backup, a system update and a battery that needs service.
    CheckupInputs worst = healthy();
    worst.snapshot->cpu.total = 1;
    worst.snapshot->thermal = VitalsSnapshot::Thermal::critical;
    worst.snapshot->memory.pressure = VitalsSnapshot::Pressure::critical;
    worst.snapshot->disk.availableBytes = 0;
    worst.slow.fileVault = worst.slow.integrity = worst.slow.gatekeeper = false;
    worst.slow.firewall = CheckupParsers::Firewall::off;
    worst.slow.destinations = QList<CheckupParsers::Destination>();
    worst.slow.updates.installsSecurity = false;
    worst.slow.updates.waiting = { builderText("macOS 16") };
    // Three panics and three crashes of one app are enough to use up the 10 points of stability.
    // The crashes are three days old, so they count for the month and not for today.
    for (int i = 0; i < 3; ++i) {
        worst.slow.reports.append(report("System", K::panic, 100 + i));
        worst.slow.reports.append(report("gedit", K::crash, 3 * 86400 + i));
    }
    worst.snapshot->power.hasBattery = true;
    // The battery is an optional, so it has to be given a value before its fields can be set.
    worst.snapshot->power.battery = VitalsSnapshot::Power::Battery {};
    worst.snapshot->power.battery->health = 0.5;
    worst.snapshot->power.battery->condition = VitalsSnapshot::Power::Battery::Condition::serviceRecommended;
    const MacCheckup lost = makeCheckup(worst, machine());
    // With memory included, the caps add up to 100, so losing all of them leaves exactly 0. The
    // loop below then shows which area fell short if it does not.
    EXPECT_EQ(lost.score.value, 0);
    for (const auto &part : lost.score.parts)
        EXPECT_EQ(part.points, part.most) << toString(part.area).toStdString();
    // Most serious first, then by area name.
    for (qsizetype i = 1; i < lost.findings.size(); ++i) {
        // Comparing neighbours is enough to prove the order of the whole list. Equal area names
        // are allowed, because one area can bring several findings of the same status, as security
        // does here.
        const auto &a = lost.findings[i - 1];
        const auto &b = lost.findings[i];
        EXPECT_TRUE(a.status > b.status || (a.status == b.status && toString(a.area) <= toString(b.area)))
            << a.id.toStdString() << " before " << b.id.toStdString();
    }
}

// Builds 14 groups of reports, two more than the list holds, so that both the order and the cut at
// 12 can be seen.
TEST(CheckupAreas, StabilityListKeepsTheTwelveLargestGroups)
{
    CheckupInputs in = healthy();
    // App number n gets n + 1 crashes, from 1 for app0 to 13 for app12. No two apps have the same
    // count, which leaves the order among them in no doubt.
    for (int app = 0; app < 13; ++app)
        for (int i = 0; i <= app; ++i)
            in.slow.reports.append({ builderText("app") + QString::number(app), K::crash,
                                     now.addSecs(-2 * 86400 - i), builderText("/r") });
    // Two reports tie with app1 for the last place. Apps 12 down to 2 fill 11 places with 13 to 3
    // crashes, the memory group takes the twelfth, and app1 and app0 drop out.
    in.slow.reports.append(report("Memory", K::outOfMemory, 3 * 86400));
    in.slow.reports.append(report("Memory", K::outOfMemory, 4 * 86400));
    // Copied, not bound to a reference: the lookup returns a reference into a checkup that is
    // destroyed at the end of this statement.
    const CheckupSection stability = sectionOf(makeCheckup(in, machine()), CheckupArea::stability);
    EXPECT_EQ(stability.listTitle, builderText("By app"));
    ASSERT_EQ(stability.items.size(), 12);
    EXPECT_EQ(stability.items.front().id, builderText("report-app12-crash"));
    // The age is that of the newest report in the group, which lies exactly two days back.
    EXPECT_EQ(stability.items.front().detail, builderText("13 crashes, last 2 days ago"));
    EXPECT_EQ(stability.items.front().status, S::note);
    // Equal counts keep their order: the memory group comes before app1's two crashes and stays in.
    EXPECT_EQ(stability.items.back().detail, builderText("2 times memory ran out, last 3 days ago"));
    // The status depends on the kind and size of a group: 13 crashes are a note, while running out
    // of memory twice stays good.
    EXPECT_EQ(stability.items.back().status, S::good);
}

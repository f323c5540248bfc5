/*
 * Feeds small hand-written samples of command output, property lists, desktop files and binary
 * logs to the static parsers and compares the results with exact expected values. The three
 * helpers below turn literals into strings, parsed property lists and UTC times, so the tests
 * touch few real system resources. Many tests are tables walked by a loop that prints the failing
 * input, so a new case is usually one more row. Across the parsers an empty optional stands for
 * "cannot tell", and it is kept apart from false, zero or an empty list. The tests share no state,
 * so their order does not matter.
 */
#include "OrvaneVitals/Checkup/CheckupParsers.h"

#include "OrvaneVitals/Checkup/DriveWear.h"
#include "OrvaneVitals/Checkup/Signing.h"
#include "Platform/PropertyList.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace orvane::vitals;
using orvane::platform::PlistValue;
using P = CheckupParsers;

namespace {

// Decoding as UTF-8 matters for the wake-reason test, whose flag character lies outside ASCII.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Wraps a bare fragment in the XML declaration and plist element, so a test spells out just the
// value it cares about, usually a dict.
PlistValue plist(const char *xml)
{
    const QByteArray document
        = QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\">") + xml + "</plist>";
    return orvane::platform::readPropertyList(document).value();
}

// Parses ISO text, including a fraction such as 10:11:13.500Z, and normalises it to UTC. Text that
// does not parse would give an invalid QDateTime, so a typo in an expected time shows up as a
// mismatch.
QDateTime utc(const char *text)
{
    return QDateTime::fromString(s(text), Qt::ISODate).toUTC();
}

} // namespace

TEST(CheckupParsers, SettingPhrases)
{
    // Each phrase goes through all three parsers, so a row also proves that the other two stay
    // silent on wording that is not theirs. Matching ignores case. An integrity status of
    // "unknown" counts as false, not as missing, while the word "enabled" away from its phrase
    // gives no answer at all.
    const struct {
        const char *output;
        std::optional<bool> fileVault, integrity, gatekeeper;
    } rows[] = {
        { "FileVault is On.", true, std::nullopt, std::nullopt },
        { "FILEVAULT IS OFF.", false, std::nullopt, std::nullopt },
        { "System Integrity Protection status: enabled.", std::nullopt, true, std::nullopt },
        { "System Integrity Protection status: unknown (Custom Configuration).", std::nullopt, false,
          std::nullopt },
        { "enabled, and then protection status: nothing", std::nullopt, std::nullopt, std::nullopt },
        { "Assessments enabled", std::nullopt, std::nullopt, true },
        { "assessments disabled", std::nullopt, std::nullopt, false },
        { "", std::nullopt, std::nullopt, std::nullopt },
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the streamed
    // output tells which row it was.
    for (const auto &row : rows) {
        EXPECT_EQ(P::fileVault(s(row.output)), row.fileVault) << row.output;
        EXPECT_EQ(P::integrity(s(row.output)), row.integrity) << row.output;
        EXPECT_EQ(P::gatekeeper(s(row.output)), row.gatekeeper) << row.output;
    }
}

TEST(CheckupParsers, FirewallAndIndexing)
{
    // The state number outranks the sentence: "Firewall is enabled. (State = 0)" is off. State 2
    // means blocking all, and the unlisted number 7 still counts as on. The wording decides when
    // no number is present.
    const struct {
        const char *output;
        std::optional<P::Firewall> firewall;
    } firewalls[] = {
        { "Firewall is enabled. (State = 1)", P::Firewall::on },
        { "(State = 2)", P::Firewall::blockingAll },
        { "Firewall is enabled. (State = 0)", P::Firewall::off },
        { "State = 7", P::Firewall::on },
        { "Firewall is disabled.", P::Firewall::off },
        { "Firewall is enabled.", P::Firewall::on },
        { "state = 1", std::nullopt }, // the pattern is case-sensitive
    };
    for (const auto &row : firewalls)
        EXPECT_EQ(P::firewall(s(row.output)), row.firewall) << row.output;
    // The answer may sit on a later line, after the volume name. An error message maps to unknown
    // instead of off.
    EXPECT_EQ(P::indexing(s("/:\n\tIndexing enabled.")), P::Indexing::on);
    EXPECT_EQ(P::indexing(s("Indexing disabled.")), P::Indexing::off);
    EXPECT_EQ(P::indexing(s("Error: unknown volume")), P::Indexing::unknown);
}

TEST(CheckupParsers, LatestBackupInTheGivenZone)
{
    // The time is the last component of the path and carries no zone of its own, so the caller
    // must supply one. 14:15:22 read as Berlin time in early March, one hour ahead of UTC, is
    // 13:15:22Z.
    const QString output = s("/Volumes/Backup/Backups.backupdb/Mac/2024-03-09-141522");
    const QTimeZone berlin("Europe/Berlin");
    EXPECT_EQ(P::latestBackup(output, QTimeZone::utc()), utc("2024-03-09T14:15:22Z"));
    EXPECT_EQ(P::latestBackup(output, berlin), utc("2024-03-09T13:15:22Z"));
    // An out-of-range month rolls over instead of failing: month 13 of 2024 becomes January 2025.
    EXPECT_EQ(P::latestBackup(s("2024-13-01-000000"), QTimeZone::utc()), utc("2025-01-01T00:00:00Z"));
    EXPECT_FALSE(P::latestBackup(s("No machine directory found"), QTimeZone::utc()));
}

TEST(CheckupParsers, Destinations)
{
    // The "no destinations" phrase wins even when a Name line comes before it, and its case is
    // ignored.
    EXPECT_TRUE(P::destinations(s("Name : Disk\nNO DESTINATIONS configured")).isEmpty());
    // A Name line opens an entry and a following Kind line fills it in. The first Kind has no
    // entry to belong to and is dropped, and Mount Point is ignored. The two blank Name lines at
    // the end leave a single entry with an empty name and no kind.
    const auto two
        = P::destinations(s("Kind : Ignored\n====\nName          : Backup A\nKind          : Local\n"
                            "Mount Point   : /Volumes/A\n====\nName : Backup B\nKind : Network\n"
                            "Name :\nName :   \n"));
    const QList<P::Destination> expected
        = { { s("Backup A"), s("Local") }, { s("Backup B"), s("Network") }, { s(""), std::nullopt } };
    EXPECT_EQ(two, expected);
}

TEST(CheckupParsers, Drives)
{
    // Drives are gathered across several groups, and the last group has no item list at all. The
    // item without a name is skipped although it has a status. A missing status becomes "Not
    // reported", and a size given as text is left empty rather than read as zero.
    const QString json
        = s(R"({"SPNVMeDataType":[{"_items":[{"_name":"A","smart_status":"Verified","size_in_bytes":500},
        {"smart_status":"Failing"},{"_name":"B"}]},{"_items":[{"_name":"C","size_in_bytes":"big"},{"_name":"D"}]},{}]})");
    const QList<P::Drive> expected = { { s("A"), s("Verified"), 500 },
                                       { s("B"), s("Not reported"), std::nullopt },
                                       { s("C"), s("Not reported"), std::nullopt },
                                       { s("D"), s("Not reported"), std::nullopt } };
    EXPECT_EQ(P::drives(json), expected);
    // A missing data type and text that is not JSON both give an empty list, so callers cannot
    // tell these two apart by the result.
    EXPECT_TRUE(P::drives(s(R"({"Other":[]})")).isEmpty());
    EXPECT_TRUE(P::drives(s("not json")).isEmpty());
}

TEST(CheckupParsers, SoftwareUpdateSettings)
{
    // The settings arrive in mixed types: a boolean, the integers 1 and 0, and a string. The
    // middle update lacks a display name and is skipped without losing its neighbours.
    const auto updates = P::updates(plist(R"(<dict>
        <key>RecommendedUpdates</key><array><dict><key>Display Name</key><string>Safari</string></dict>
            <dict><key>Other</key><string>x</string></dict><dict><key>Display Name</key><string>macOS 15.1</string></dict></array>
        <key>LastFullSuccessfulDate</key><date>2024-05-01T10:00:00Z</date>
        <key>CriticalUpdateInstall</key><true/>
        <key>AutomaticCheckEnabled</key><integer>1</integer>
        <key>AutomaticDownload</key><integer>0</integer>
        <key>AutomaticallyInstallMacOSUpdates</key><string>yes</string></dict>)"));
    EXPECT_EQ(updates.waiting, QStringList({ s("Safari"), s("macOS 15.1") }));
    EXPECT_EQ(updates.lastCheck, utc("2024-05-01T10:00:00Z"));
    EXPECT_EQ(updates.installsSecurity, true); // a missing ConfigDataInstall counts as yes
    EXPECT_EQ(updates.automaticCheck, true);
    EXPECT_EQ(updates.automaticDownload, false);
    EXPECT_EQ(updates.installsMacOS, std::nullopt); // text is no number

    // Here the update array holds a plain string next to a valid dict, and the whole list is
    // refused: not even "A" is reported. Security installs need both switches, so false with true
    // gives false. A key that is absent leaves its setting empty.
    const auto refused = P::updates(plist(R"(<dict><key>RecommendedUpdates</key><array><string>x</string>
        <dict><key>Display Name</key><string>A</string></dict></array>
        <key>CriticalUpdateInstall</key><false/><key>ConfigDataInstall</key><true/></dict>)"));
    EXPECT_EQ(refused.waiting, QStringList());
    EXPECT_EQ(refused.installsSecurity, false);
    EXPECT_EQ(refused.automaticCheck, std::nullopt);
}

TEST(CheckupParsers, TopRowsAndMemoryFigures)
{
    // The line "123 99 9 9 9" stands before the PID header and must not be taken for a process,
    // even though it has the right number of fields. Of the thread field "14/2" the part before
    // the slash is used, and 12M+ is 12 × 1048576 = 12582912 bytes.
    const auto rows = P::topRows(s("Processes: 412 total\n123 99 9 9 9\nPID    #TH    IDLEW  POWER MEM\n"
                                   "123  14/2  3  1.5  12M+\n77 - x y 512K-\n77 9 0 0.0 2G\nshort line\n"));
    // ASSERT stops the test here when the count is wrong. Looking up a missing process would
    // otherwise yield a default row and a confusing mismatch.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.value(123), (P::TopRow { 123, 14, 3, 1.5, 12582912 }));
    EXPECT_EQ(rows.value(77), (P::TopRow { 77, 9, 0, 0.0, 2147483648ull })); // the later row replaces

    // Units are powers of 1024 and a trailing plus or minus sign is dropped, so "512K-" is 512 ×
    // 1024 = 524288. Fractions of a byte are cut off, a bare number is bytes, and a lower-case
    // unit is rejected. A negative figure, or one too large for 64 bits such as 99999999999T,
    // gives no value instead of a wrapped one.
    const struct {
        const char *figure;
        std::optional<quint64> bytes;
    } figures[] = { { "512K-", 524288 },        { "1.5M", 1572864 },     { "0.5B", 0 },
                    { "1024", 1024 },           { "12k", std::nullopt }, { "+-", std::nullopt },
                    { "1T", 1099511627776ull }, { "-1M", std::nullopt }, { "99999999999T", std::nullopt } };
    for (const auto &row : figures)
        EXPECT_EQ(P::memoryBytes(s(row.figure)), row.bytes) << row.figure;
}

TEST(CheckupParsers, PortsAndNetworkBytes)
{
    // A header with no rows after it is not mistaken for a port.
    EXPECT_TRUE(P::ports(s("COMMAND PID USER FD TYPE DEVICE SIZE/OFF NODE NAME")).isEmpty());
    // The first and third rows differ in their descriptor but describe the same endpoint, so they
    // merge into one entry. The LISTEN state is reworded, and the UDP row, which has no state,
    // gets no suffix. The result keeps the order of first appearance.
    const QString lsof = s("COMMAND PID USER FD TYPE DEVICE SIZE/OFF NODE NAME\n"
                           "app 1 me 3u IPv4 0x1 0t0 TCP *:8080 (LISTEN)\n"
                           "app 1 me 4u IPv4 0x2 0t0 UDP 127.0.0.1:53\n"
                           "app 1 me 5u IPv4 0x3 0t0 TCP *:8080 (LISTEN)\n");
    EXPECT_EQ(P::ports(lsof), QStringList({ s("TCP *:8080 (listening)"), s("UDP 127.0.0.1:53") }));

    // The process number follows the last dot, so "My.Tool.77" belongs to 77. Repeated rows for
    // one process add up: 1200 + 1 and 300 + 2 give 1201 and 302. Rows with an empty figure or a
    // name without a number are dropped.
    const auto bytes = P::netBytes(s(",bytes_in,bytes_out,\nSafari.421,1200,300,\nMy.Tool.77,5,6,\n"
                                     "Safari.421,1,2,\nBroken.9,,4,\nNoDot,1,1,\n"));
    ASSERT_EQ(bytes.size(), 2);
    EXPECT_EQ(bytes.value(421), (P::NetBytes { 1201, 302 }));
    EXPECT_EQ(bytes.value(77), (P::NetBytes { 5, 6 }));
}

TEST(CheckupParsers, ProblemReports)
{
    using K = P::ReportKind;
    // The time is handed to the parser along with the path, and both must come back unchanged.
    // Rows such as "Preview.spin" have no date in the name and still get this one.
    const QDateTime when = utc("2024-05-02T10:11:12Z");
    // A null header means none was read, which differs from a header that is not JSON. The kind
    // comes from the file ending or, for .ips, from the bug type, given as text or number, with
    // words in the name such as "JetsamEvent" or "PANIC" as a further source. An empty app_name
    // falls back to name. Panics are put under "System" and memory reports under "Memory",
    // whatever app the header states. An empty kind marks names that must give no report, like
    // "sfa-Safari.crash" despite its ending.
    const struct {
        const char *name;
        const char *header;
        const char *app;
        std::optional<K> kind;
    } rows[] = {
        { "Safari_2024-05-02-101112_Mac.crash", nullptr, "Safari", K::crash },
        { "Safari-2024-05-02-101112.hang", nullptr, "Safari", K::hang },
        { "Preview.spin", nullptr, "Preview", K::hang },
        { "Kernel-2024-05-02-101112.panic", R"({"app_name":"x"})", "System", K::panic },
        { "Preview-2024.ips", R"({"bug_type":"309","app_name":"Preview"})", "Preview", K::crash },
        { "Preview-2024.ips", R"({"bug_type":309,"app_name":"Preview"})", "Preview", K::crash },
        { "x.ips", R"({"bug_type":"210"})", "System", K::panic },
        { "x.ips", R"({"bug_type":"298"})", "Memory", K::outOfMemory },
        { "Mail-2024-05-02-101112.ips", R"({"bug_type":"409","app_name":"","name":"Mail"})", "Mail",
          K::hang },
        { "JetsamEvent-2024.ips", R"({"bug_type":"1"})", "Memory", K::outOfMemory },
        { "my-PANIC-thing.ips", R"({"bug_type":"1"})", "System", K::panic },
        { "Foo-2024-05-02-101112.ips", "not json", "", std::nullopt },
        { "analytics-2024-05-02.core_analytics", nullptr, "", std::nullopt },
        { "sfa-Safari.crash", nullptr, "", std::nullopt },
        { "Thing_cpu_resource-2024-05-02-101112.diag", nullptr, "Thing_cpu_resource", K::heavyUse },
        { "Disk Writes 2024.diag", nullptr, "Disk writes", K::heavyUse },
        { "Other.diag", nullptr, "", std::nullopt },
        { "Updater.CRASH", nullptr, "Updater", K::crash },
    };
    for (const auto &row : rows) {
        const std::optional<QString> header = row.header ? std::optional(s(row.header)) : std::nullopt;
        const auto report = P::report(s(row.name), header, when, s("/r/") + s(row.name));
        // This check guards the lines after it: once it passes, a report in hand means the row has
        // a kind, so dereferencing row.kind is valid. ASSERT is needed because EXPECT would carry
        // on into that dereference.
        ASSERT_EQ(report.has_value(), row.kind.has_value()) << row.name;
        if (!report)
            continue;
        EXPECT_EQ(report->app, s(row.app)) << row.name;
        EXPECT_EQ(report->kind, *row.kind) << row.name;
        EXPECT_EQ(report->date, when);
        EXPECT_EQ(report->path, s("/r/") + s(row.name));
    }
    EXPECT_EQ(P::noun(K::panic), s("restart after a problem"));
}

TEST(CheckupParsers, WakeReasons)
{
    // Several samples fit more than one group, so they pin down precedence. "rtc/Maintenance" is
    // maintenance and not a timer, and "usb power" is a USB device and not the charger.
    // "EC.ACAttach" contains AC but is still unmatched, so it is passed through after "Other: ".
    const struct {
        const char *raw;
        const char *sentence;
    } rows[] = {
        { "UserActivity Assertion", "You woke it" },
        { "EC.LidOpen", "You woke it" },
        { "rtc/Maintenance", "Scheduled maintenance" },
        { "EC.ARPT", "Network activity" },
        { "XHC1", "A USB device" },
        { "usb power", "A USB device" },
        { "SMC.OutboxNotEmpty", "Power or the charger" },
        { "AC power", "Power or the charger" },
        { "EC.ACAttach", "Other: EC.ACAttach" },
        { "RTC (Alarm)", "A timer set by the system or an app" },
        { "Push Notification", "A notification" },
        { "Mystery", "Other: Mystery" },
        { "", "Other: " },
    };
    for (const auto &row : rows)
        EXPECT_EQ(P::wakeReason(s(row.raw)), s(row.sentence)) << row.raw;
    // An unmatched reason is cut to 60 characters, so 100 letters come back as 60.
    const QString long100 = QString(100, u'q');
    EXPECT_EQ(P::wakeReason(long100), s("Other: ") + QString(60, u'q'));
    // Characters as a person counts them: a flag is one.
    const QString flags = QString(61, u'q').replace(0, 1, s("\U0001F1E9\U0001F1EA"));
    EXPECT_EQ(P::wakeReason(flags), s("Other: ") + flags.chopped(1));
}

TEST(CheckupParsers, LaunchItems)
{
    // The script is the argument that is a path, so "-c" is passed over. KeepAlive counts as set
    // when it is a dict, even an empty one, whereas Disabled holding the text "true" is not a
    // boolean and leaves the item enabled.
    const auto labelled = P::launchItem(plist(R"(<dict><key>Label</key><string>com.x</string>
        <key>ProgramArguments</key><array><string>/bin/sh</string><string>-c</string><string>/Users/me/run.sh</string></array>
        <key>KeepAlive</key><dict/><key>RunAtLoad</key><true/><key>Disabled</key><string>true</string></dict>)"),
                                        s("/Library/LaunchAgents/a.plist"));
    EXPECT_EQ(labelled,
              (P::LaunchItem { s("com.x"), s("/bin/sh"), s("/Users/me/run.sh"), true, true, false }));
    // Without a Label the name comes from the file, losing just the final .plist and keeping its
    // inner dots. KeepAlive as text does not count, unlike the dict above.
    const auto bare = P::launchItem(
        plist(R"(<dict><key>ProgramArguments</key><array><string>/usr/bin/tool</string></array>
        <key>KeepAlive</key><string>true</string></dict>)"),
        s("/Library/LaunchAgents/local.sync.agent.plist"));
    EXPECT_EQ(
        bare,
        (P::LaunchItem { s("local.sync.agent"), s("/usr/bin/tool"), std::nullopt, false, false, false }));
}

TEST(CheckupParsers, WakesOfThePowerLog)
{
    // Of five lines two survive. The Sleep line is not a wake, one Wake line has no "due to" part,
    // and the last is older than the limit. The reason ends before "Using AC", so the power source
    // and duration do not leak into it.
    const QString log
        = s("2024-03-09 07:15:02 +0100 DarkWake            DarkWake from Deep Idle [CDNPB] : due to "
            "EC.SleepTimer/SleepTimer Using AC (Charge:100%) 2 secs\n"
            "2024-03-09 07:16:02 +0100 Sleep               Sleep from Deep Idle : due to x\n"
            "2024-03-09 07:17:02 +0100 Wake                Wake from Deep Idle : due to UserActivity\n"
            "2024-03-09 07:18:02 +0100 Wake                Wake from Deep Idle without reason\n"
            "2024-03-01 07:18:02 +0100 Wake                Wake : due to Old\n");
    // The limit is inclusive: 07:15:02 +0100 is exactly 06:15:02Z and is kept. The flag in each
    // expected row is true for DarkWake and false for a full Wake.
    const auto wakes = P::wakes(log, utc("2024-03-09T06:15:02Z"));
    const QList<P::Wake> expected = { { utc("2024-03-09T06:15:02Z"), true, s("EC.SleepTimer/SleepTimer") },
                                      { utc("2024-03-09T06:17:02Z"), false, s("UserActivity") } };
    EXPECT_EQ(wakes, expected);
}

TEST(CheckupParsers, CoredumpList)
{
    const QString path = s("/var/lib/systemd/coredump");
    // A warning line before the JSON is skipped. Times are microseconds since 1970, so
    // 1714644673500000 keeps its half second. The app name is the last part of the executable
    // path, and the entry with just a pid is dropped.
    const auto listed
        = P::coredumps(s("Warning: ignored\n[{\"time\":1714644672000000,\"pid\":7,\"exe\":\"/usr/bin/"
                         "gedit\",\"sig\":11},{\"pid\":8},{\"time\":1714644673500000,\"exe\":\"/opt/x/"
                         "Tool\"}]\n"),
                       path);
    // The list is dereferenced below, so the test must stop here if there is none.
    ASSERT_TRUE(listed);
    const QList<P::Report> expected
        = { { s("gedit"), P::ReportKind::crash, utc("2024-05-02T10:11:12Z"), path },
            { s("Tool"), P::ReportKind::crash, utc("2024-05-02T10:11:13.500Z"), path } };
    EXPECT_EQ(*listed, expected);
    // "No coredumps found" is a real answer and gives an empty list that is present. The two cases
    // after it give no list: with the permission warning, an empty array does not prove that there
    // were no crashes, and unreadable text proves nothing either.
    EXPECT_EQ(P::coredumps(s("No coredumps found.\n"), path), QList<P::Report>());
    EXPECT_FALSE(
        P::coredumps(s("Hint: You are currently not seeing messages from other users and the system.\n"
                       "Warning: some journal files were not opened due to insufficient permissions.\n[]"),
                     path));
    EXPECT_FALSE(P::coredumps(s("garbage"), path));
}

TEST(CheckupParsers, AptListsAndSettings)
{
    // The package name is the part before the slash. The "Listing" line has no slash, and "not/a
    // line" shows that a slash alone does not make a package.
    const QString list
        = s("Listing... Done\nlibssl3/stable-security 3.0.15-1~deb12u1 amd64 [upgradable from: 3.0.14]\n"
            "tzdata/stable-updates 2025a-0 all [upgradable from: 2024b]\nnot/a line\n");
    EXPECT_EQ(P::upgradable(list), QStringList({ s("libssl3"), s("tzdata") }));
    // Values come back without their quotes and the closing semicolon.
    const auto config
        = P::aptConfig(s("APT \"\";\nAPT::Periodic::Update-Package-Lists \"1\";\n"
                         "APT::Periodic::Unattended-Upgrade \"0\";\nAPT::Periodic::X \"always\";\n"));
    EXPECT_EQ(config.value(s("APT::Periodic::Update-Package-Lists")), s("1"));
    // The setting need not be a number: "always" is on. Zero, an empty value and a missing key are
    // all off, which lets the result of a lookup be passed in directly.
    const struct {
        std::optional<QString> value;
        bool on;
    } periodic[] = {
        { s("1"), true }, { s("0"), false }, { s("always"), true }, { s(""), false }, { std::nullopt, false }
    };
    for (const auto &row : periodic)
        EXPECT_EQ(P::isPeriodicOn(row.value), row.on) << row.value.value_or(s("(none)")).toStdString();
}

TEST(CheckupParsers, AutostartEntriesAndServiceUnits)
{
    // The quoted program keeps its space, and "\s" in the name becomes one. The option, the %U
    // placeholder and "100%%" are passed over when looking for the path argument. The autostart
    // key set to false marks the entry as disabled, and the Name in the second group must not
    // replace the first.
    const auto quoted
        = P::autostartEntry(QByteArray("[Desktop Entry]\nName=Sync\\sTool\nExec=\"/opt/My Sync/sync\" "
                                       "--quiet %U \"/home/me/a b.cfg\" 100%%\n"
                                       "X-GNOME-Autostart-enabled=false\n[Desktop Action x]\nName=Other\n"),
                            s("/home/me/.config/autostart/sync.desktop"));
    EXPECT_EQ(
        quoted,
        (P::LaunchItem { s("Sync Tool"), s("/opt/My Sync/sync"), s("/home/me/a b.cfg"), true, false, true }));
    const auto bare = P::autostartEntry(QByteArray("[Desktop Entry]\nExec=nm-applet\nHidden=false\n"),
                                        s("/etc/xdg/autostart/nm-applet.desktop"));
    EXPECT_EQ(bare, (P::LaunchItem { s("nm-applet"), s("nm-applet"), std::nullopt, true, false, false }));
    // A hidden entry is still returned, marked as disabled, even with no Exec line. Text without
    // the Desktop Entry group gives nothing.
    EXPECT_TRUE(P::autostartEntry(QByteArray("[Desktop Entry]\nHidden=true\n"), s("/a/x.desktop"))->disabled);
    EXPECT_FALSE(P::autostartEntry(QByteArray("Name=No group\n"), s("/a/x.desktop")));

    // ExecStart counts only under [Service], so the one in [Unit] is ignored. The prefix
    // characters "-!" are stripped before the program path, and "/mnt/disk" is taken as the path
    // argument after the option. Unlike a property list, the unit keeps its file ending in the
    // name.
    const auto unit
        = P::serviceUnit(QByteArray("[Unit]\nExecStart=/not/this\n[Service]\nExecStart=-!/usr/local/bin/"
                                    "backup --to /mnt/disk\nRestart=always\n"),
                         s("/etc/systemd/system/backup.service"), true);
    EXPECT_EQ(unit,
              (P::LaunchItem { s("backup.service"), s("/usr/local/bin/backup"), s("/mnt/disk"), true, true,
                               false }));
    // A unit without ExecStart still gives an item, with program and script empty.
    // Restart=on-failure does not set the flag that Restart=always sets.
    EXPECT_EQ(P::serviceUnit(QByteArray("[Service]\nRestart=on-failure\n"), s("/e/x.service"), false),
              (P::LaunchItem { s("x.service"), std::nullopt, std::nullopt, false, false, false }));
}

TEST(DriveWear, HealthLog)
{
    // The log starts as zeros at the smallest accepted size, 176 bytes, and the test sets just the
    // bytes it needs. Numbers wider than a byte are stored low byte first.
    QByteArray log(176, '\0');
    log[0] = 1;
    // The temperature is in kelvin: 310 splits into 54 and 1 (54 + 256 = 310) and is reported as
    // 310 - 273 = 37 degrees Celsius.
    log[1] = char(310 & 0xff);
    log[2] = char(310 >> 8);
    log[3] = 97;
    log[4] = 10;
    log[5] = 105;
    // The counter of 1000 is reported as 512000000 bytes, so one unit stands for 512000 bytes.
    log[48] = char(1000 & 0xff);
    log[49] = char(1000 >> 8);
    log[128] = 7;
    log[144] = 2;
    log[160] = 3;
    const auto reading = DriveWear::Reading::fromSmartLog(log);
    ASSERT_TRUE(reading);
    EXPECT_EQ(*reading, (DriveWear::Reading { 105, 97, 10, 1, 37, 512000000.0, 7, 2, 3 }));
    // A temperature of zero means not reported. It gives an empty value instead of -273, and the
    // rest of the reading stays available.
    log[1] = 0;
    log[2] = 0;
    EXPECT_EQ(DriveWear::Reading::fromSmartLog(log)->temperatureCelsius, std::nullopt);
    // One byte short of the minimum refuses the whole log rather than giving a partial reading.
    EXPECT_FALSE(DriveWear::Reading::fromSmartLog(log.left(175)));
    EXPECT_FALSE(DriveWear::read()); // the drives' log needs root here
}

TEST(Signing, CodePathsNamesAndTheCache)
{
    // A program inside a bundle is traced to the outermost .app, so the nested login item resolves
    // to the app that contains it. The ending is matched without regard to case but comes back as
    // ".app". A path outside any bundle is returned unchanged.
    EXPECT_EQ(Signing::codePath(s("/Applications/Sample.app/Contents/MacOS/Sample")),
              s("/Applications/Sample.app"));
    EXPECT_EQ(Signing::codePath(
                  s("/Applications/Sample.app/Contents/Library/LoginItems/Other.app/Contents/MacOS/Other")),
              s("/Applications/Sample.app"));
    EXPECT_EQ(Signing::codePath(s("/Applications/Sample.APP/Contents/MacOS/Sample")),
              s("/Applications/Sample.app"));
    EXPECT_EQ(Signing::codePath(s("/usr/bin/tool")), s("/usr/bin/tool"));

    using Signer = Signing::Signer;
    // The text before the colon is removed, and the bracketed team is removed when it matches the
    // known team. In the second row no team is known, so the brackets and even the trailing space
    // stay. Without a certificate name the team stands in, the second flag overrides any name, and
    // an empty signer has no name.
    const struct {
        Signer signer;
        std::optional<QString> name;
    } names[] = {
        { { s("Apple Development: Jane Roe (TEAM123)"), true, false, s("TEAM123") }, s("Jane Roe") },
        { { s("Developer ID Application: Jane Roe (TEAM123) "), true, false, std::nullopt },
          s("Jane Roe (TEAM123) ") },
        { { std::nullopt, true, false, s("TEAM9") }, s("TEAM9") },
        { { s("whatever"), true, true, std::nullopt }, s("Apple") },
        { {}, std::nullopt },
    };
    for (const auto &row : names)
        EXPECT_EQ(row.signer.signerName(), row.name);

    // The injected reader counts its calls and finds nothing, so the count shows whether the
    // second lookup was answered from the cache. The cache belongs to the caller and must outlive
    // both lookups.
    Signing::Cache cache;
    int reads = 0;
    const Signing::Reader reader = [&reads](const QString &) {
        ++reads;
        return std::optional<Signer>();
    };
    EXPECT_FALSE(Signing::signer(s("/gone"), cache, reader));
    EXPECT_FALSE(Signing::signer(s("/gone"), cache, reader));
    EXPECT_EQ(reads, 1); // "not available" is kept like any answer
    EXPECT_FALSE(Signing::readSigner(s("/bin/sh")));
}

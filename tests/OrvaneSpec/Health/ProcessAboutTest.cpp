/*
 * Checks what the program tells people about running processes: descriptions, friendly names, the
 * processor percentage and which processes count as essential. The tests call static lookups and
 * free functions with fixed names, so they need no live process and share no state. Tables of
 * input and expected result carry many of the cases; a loop feeds them to the function under test
 * and streams the name or figures, so a failure says which row broke.
 */
#include "OrvaneSpec/Health/ProcessAbout.h"

#include <clocale>
#include <gtest/gtest.h>
#include <limits>

using orvane::ProcessAbout;

TEST(ProcessAbout, EntriesByExactNameThenByPrefix)
{
    // The size of the table is pinned, so adding or dropping an entry has to change this number
    // too.
    EXPECT_EQ(ProcessAbout::entryCount(), 56);
    const auto shared = ProcessAbout::entry(QStringLiteral("mdworker_shared"));
    const auto worker = ProcessAbout::entry(QStringLiteral("mdworker"));
    ASSERT_TRUE(shared && worker);
    EXPECT_NE(*shared, *worker); // the exact row, not the prefix entry
    EXPECT_EQ(worker->about,
              QStringLiteral("Search's worker: it reads new and changed files so you can search them."));
    // The mdworker prefix entry answers here, and its comparison ignores case. The exact lookup
    // does not: "MDS" below finds nothing.
    EXPECT_EQ(ProcessAbout::entry(QStringLiteral("MDWORKER_x"))->about, worker->about);
    const auto webPage = ProcessAbout::entry(QStringLiteral("com.apple.WebKit.WebContent"));
    ASSERT_TRUE(webPage);
    EXPECT_EQ(webPage->busy, QStringLiteral("A busy page: video, animation or a script that keeps running."));
    EXPECT_FALSE(ProcessAbout::entry(QStringLiteral("MDS"))); // keys are case-sensitive
    EXPECT_FALSE(ProcessAbout::entry(QStringLiteral("zsh")));

    const auto kernel = ProcessAbout::entry(QStringLiteral("kernel_task"));
    ASSERT_TRUE(kernel);
    EXPECT_EQ(kernel->about,
              QStringLiteral("The core of the system. It shares the processor and memory among everything "
                             "else, and talks to the hardware."));
    EXPECT_EQ(ProcessAbout::entry(QStringLiteral("XprotectService")),
              ProcessAbout::entry(QStringLiteral("XProtect")));
    EXPECT_EQ(ProcessAbout::entry(QStringLiteral("backupd"))->busy, QStringLiteral("A backup is running."));

    // Known processes with a description but no explanation for high use. The explanation has to
    // be absent: a present but empty string would fail the check in the loop.
    const QStringList quiet = { "launchd",
                                "loginwindow",
                                "trustd",
                                "bluetoothd",
                                "mDNSResponder",
                                "configd",
                                "distnoted",
                                "cfprefsd",
                                "UserEventAgent",
                                "Dock",
                                "SystemUIServer",
                                "ControlCenter",
                                "NotificationCenter",
                                "Spotlight",
                                "powerd",
                                "thermalmonitord",
                                "opendirectoryd",
                                "securityd",
                                "diskarbitrationd",
                                "apfsd",
                                "assistantd",
                                "knowledge-agent",
                                "duetexpertd",
                                "routined",
                                "sysmond",
                                "coreduetd",
                                "dasd",
                                "symptomsd",
                                "Activity Monitor" };
    ASSERT_EQ(quiet.size(), 29);
    for (const QString &name : quiet) {
        const auto entry = ProcessAbout::entry(name);
        // Ends the test at the first name without an entry, because the next line reads through
        // the result.
        ASSERT_TRUE(entry) << qPrintable(name);
        EXPECT_FALSE(entry->busy) << qPrintable(name);
    }
}

TEST(ProcessAbout, FriendlyAndDisplayNames)
{
    // The shown text joins the friendly name and the raw name with a middle dot. "python3.12" is
    // known by its prefix, so both names appear; for "Python" the two are equal, so the name
    // appears once. "claude" is known and "Claude" is not, so that name does depend on case.
    const struct {
        const char *name;
        const char *known; // nullptr: none
        const char *shown;
    } cases[] = {
        { "mds_stores", "Search index", "Search index \u00B7 mds_stores" },
        { "Spotlight", "Search index", "Search index \u00B7 Spotlight" },
        { "python3.12", "Python", "Python \u00B7 python3.12" },
        { "Python", "Python", "Python" }, // the prefix test uses the lower-cased name
        { "mdworker_shared", "Search index", "Search index \u00B7 mdworker_shared" },
        { "com.apple.WebKit.Networking", "Web page", "Web page \u00B7 com.apple.WebKit.Networking" },
        { "com.docker.backend", "Docker", "Docker \u00B7 com.docker.backend" },
        { "claude", "Claude Code", "Claude Code \u00B7 claude" },
        { "Claude", nullptr, "Claude" },
        { "zsh", nullptr, "zsh" },
        { "mds (from Xcode)", nullptr, "mds (from Xcode)" },
        { "node (from Visual Studio Code)", nullptr, "node (from Visual Studio Code)" },
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        const auto known = orvane::knownProcessName(name);
        if (c.known) {
            EXPECT_EQ(known, QString::fromUtf8(c.known)) << c.name;
        } else if (!name.contains(QLatin1String(" (from "))) {
            // Names with a "(from ...)" suffix skip this check and are held to their display text
            // alone, which must be the name unchanged.
            EXPECT_FALSE(known) << c.name;
        }
        EXPECT_EQ(orvane::processDisplayName(name), QString::fromUtf8(c.shown)) << c.name;
    }
}

TEST(ProcessAbout, ProcessorPercentText)
{
    // The variable marks a run meant to happen under a German locale. The assertion proves that
    // the C library really uses a decimal comma there; without it, the points expected below would
    // not show that the formatter ignores the locale.
    if (qEnvironmentVariable("ORVANE_EXPECT_LOCALE") == QLatin1String("de_DE")) {
        ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "the German locale is not in effect";
    }
    // The figure is divided by the cores, with a count of 0 taken as 1. Below 10 the text has one
    // decimal, otherwise none: 76 / 8 = 9.5 gives "9.5%", while 12.5 / 1 gives "13%". Since the
    // form is chosen before rounding, 9.96 becomes "10.0%" and not "10%". Negative and undefined
    // figures read as "0.0%".
    const struct {
        double figure;
        qint64 cores;
        const char *text;
    } cases[] = {
        { 40, 8, "5.0%" },  { 9.96, 1, "10.0%" }, // below 10 before formatting
        { 10.5, 1, "11%" }, { 99.5, 1, "100%" }, // halves away from zero
        { 250, 0, "250%" }, { 250, 1, "250%" },   { -5, 4, "0.0%" },
        { 12.5, 1, "13%" }, { 76, 8, "9.5%" },    { std::numeric_limits<double>::quiet_NaN(), 2, "0.0%" },
        { 4.5, 2, "2.2%" }, // an exact tie goes to the even digit, as "%.1f" writes it
    };
    for (const auto &c : cases)
        EXPECT_EQ(orvane::formatProcessorPercent(c.figure, c.cores), QLatin1String(c.text))
            << c.figure << " on " << c.cores;
}

TEST(ProcessAbout, ProtectedProcesses)
{
    for (const char *name : { "WindowServer", "kernel_task", "NotificationCenter", "Finder" })
        EXPECT_TRUE(ProcessAbout::isEssential(QLatin1String(name))) << name;
    for (const char *name : { "Safari", "windowserver", "mdworker_shared" })
        EXPECT_FALSE(ProcessAbout::isEssential(QLatin1String(name))) << name;

    // The control group of an ordinary desktop application. It gives no protection by itself, so a
    // row that pairs it with an essential result proves that the executable was enough.
    const QString appScope = QStringLiteral("0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
                                            "app-org.mozilla.firefox.scope\n");
    // Either of two things makes a process essential: the file name of its executable, or a place
    // in session.slice or init.scope below the user's service manager. The file name is compared
    // whole, without the " (deleted)" mark, so Xorg passes and Xorg-lookalike does not.
    const struct {
        const char *exe;
        QString cgroup;
        bool essential;
    } cases[] = {
        { "/usr/lib/xorg/Xorg", {}, true },
        { "/usr/bin/gnome-shell (deleted)", appScope, true }, // replaced on disk by an upgrade
        { "/usr/bin/pipewire", appScope, true },
        { "/usr/bin/dbus-broker", appScope, true },
        { "/usr/lib/systemd/systemd", appScope, true }, // the user's service manager
        { "/usr/libexec/gnome-shell-calendar-server", appScope, false }, // comm would read gnome-shell-cal
        { "/usr/lib/firefox-esr/firefox-esr", appScope, false },
        { "/home/me/bin/Xorg-lookalike", appScope, false },
        { "/usr/libexec/xdg-desktop-portal",
          QStringLiteral("0::/user.slice/user-1000.slice/user@1000.service/session.slice/"
                         "xdg-desktop-portal.service\n"),
          true },
        { "/usr/lib/systemd/systemd-executor",
          QStringLiteral("0::/user.slice/user-1000.slice/user@1000.service/init.scope\n"), true },
        { "/usr/bin/something",
          QStringLiteral("12:cpuset:/\n1:name=systemd:/user.slice/user-1000.slice/user@1000.service/"
                         "session.slice/something.service\n"),
          true }, // the older, one-line-per-controller form
        { "/usr/bin/something", QStringLiteral("0::/user.slice/session.slice.d/x.service\n"), false },
        { "", {}, false }, // a kernel thread has no executable
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProcessAbout::isEssentialOnLinux(QString::fromUtf8(c.exe), c.cgroup), c.essential) << c.exe;
}

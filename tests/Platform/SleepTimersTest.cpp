// The sleep timers: systemd's time spans, logind.conf and its drop-ins, how logind's idle action and
// the desktop's timers join into the machine's and the display's timer, and the reader on a made-up
// machine (a logind.conf tree and a compiled schema of the desktop's settings).
#include "Platform/SleepTimers.h"

#include "tests/Support/CompiledSchemas.h"
#include "tests/Support/HomeBuilder.h"

#include <gtest/gtest.h>

using namespace orvane::platform;
using orvane::testing::HomeBuilder;

// An empty result stands both for "infinity" and for text that is no time span; the caller cannot
// tell the two apart.
TEST(SleepTimers, SystemdTimeSpans)
{
    // A number without a unit counts as seconds, so "90" gives 90,000,000 microseconds. Parts add
    // up with or without a space between them: 1h and 30min are 3,600 and 1,800 seconds, together
    // 5,400.
    const struct {
        const char *text;
        std::optional<quint64> microseconds;
    } cases[] = {
        { "30min", 1'800'000'000ull }, { "1h 30min", 5'400'000'000ull }, { "1h30min", 5'400'000'000ull },
        { "90", 90'000'000ull },       { " 2.5s ", 2'500'000ull },       { "500ms", 500'000ull },
        { "1d", 86'400'000'000ull },   { "infinity", std::nullopt },     { "", std::nullopt },
        { "soon", std::nullopt },      { "5 parsecs", std::nullopt },    { "-5min", std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseTimeSpan(c.text), c.microseconds) << c.text;
}

TEST(SleepTimers, LogindConfAndItsDropInsInOrder)
{
    EXPECT_EQ(parseLogindConf({}), (LogindIdle { "ignore", 1'800'000'000ull })) << "logind's defaults";
    // Only two lines here may count. The first is a comment, hibernate stands in another section,
    // and the one-minute span is commented out with a semicolon. What remains is suspend, with
    // spaces around key and value, and 20 minutes, or 1,200,000,000 microseconds.
    const QByteArray main = "# IdleAction=suspend\n[Other]\nIdleAction=hibernate\n[Login]\n"
                            "  IdleAction = suspend \n;IdleActionSec=1min\nIdleActionSec=20min\n";
    EXPECT_EQ(parseLogindConf({ main }), (LogindIdle { "suspend", 1'200'000'000ull }));
    // A later text replaces only the keys it names: the span becomes 45 seconds and the action
    // stays suspend.
    EXPECT_EQ(parseLogindConf({ main, "[Login]\nIdleActionSec=45s\n" }),
              (LogindIdle { "suspend", 45'000'000ull }));
    // The action of this text is taken although its span is not, so each key is judged by itself.
    EXPECT_EQ(parseLogindConf({ main, "[Login]\nIdleAction=ignore\nIdleActionSec=later\n" }),
              (LogindIdle { "ignore", 1'200'000'000ull }))
        << "an unreadable span keeps the one before";
}

TEST(SleepTimers, TheShortestTimerThatSleepsWins)
{
    const LogindIdle suspend30 { "suspend", 1'800'000'000ull };
    const LogindIdle ignore { "ignore", 1'800'000'000ull };
    // In minutes this desktop sleeps after 20 on external power and 15 on battery, and its display
    // goes dark after 5.
    DesktopSleep gnome;
    gnome.acType = "suspend";
    gnome.acSeconds = 1'200;
    gnome.batteryType = "hibernate";
    gnome.batterySeconds = 900;
    gnome.idleDelaySeconds = 300;
    // Only the external power side is changed; the battery side still hibernates, so this value
    // suits rows with onBattery false.
    DesktopSleep staysOn = gnome;
    staysOn.acType = "nothing";
    staysOn.idleDelaySeconds = 0;
    DesktopSleep noTimeout = gnome;
    noTimeout.acSeconds = 0;
    const struct {
        const char *name;
        std::optional<LogindIdle> logind;
        std::optional<DesktopSleep> desktop;
        bool onBattery;
        // Minutes for the machine first, then for the display. No value means that nothing was
        // read about that timer, while 0 means it is known never to run out.
        SleepTimers expected;
    } cases[] = {
        { "nothing read", std::nullopt, std::nullopt, false, {} },
        { "logind alone", suspend30, std::nullopt, false, { 30, std::nullopt } },
        { "logind ignores idleness", ignore, std::nullopt, false, { 0, std::nullopt } },
        { "logind locks only",
          LogindIdle { "lock", 60'000'000ull },
          std::nullopt,
          false,
          { 0, std::nullopt } },
        { "a few seconds are a minute",
          LogindIdle { "suspend", 10'000'000ull },
          std::nullopt,
          false,
          { 1, std::nullopt } },
        { "desktop on external power", std::nullopt, gnome, false, { 20, 5 } },
        { "desktop on battery", std::nullopt, gnome, true, { 15, 5 } },
        { "both: the shorter", suspend30, gnome, false, { 20, 5 } },
        { "never does not beat a timer", ignore, gnome, false, { 20, 5 } },
        { "every timer says never", ignore, staysOn, false, { 0, 0 } },
        { "a timeout of 0 is never", std::nullopt, noTimeout, false, { 0, 5 } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(sleepTimers(c.logind, c.desktop, c.onBattery), c.expected) << c.name;
}

TEST(SleepTimers, ReadsLogindConfAndTheDesktopsSchemas)
{
    HomeBuilder tree;
    // The action stands in the main file and the span in the drop-in, so the expected pair comes
    // out only if both are read and joined.
    tree.file(QStringLiteral("etc/systemd/logind.conf"), QByteArray("[Login]\nIdleAction=suspend\n"))
        .file(QStringLiteral("etc/systemd/logind.conf.d/50-idle.conf"),
              QByteArray("[Login]\nIdleActionSec=40min\n"))
        .file(
            QStringLiteral("schemas/power.gschema.xml"),
            QByteArray("<schemalist>\n"
                       " <enum id='test.sleep-type'><value nick='suspend' value='1'/><value nick='nothing' "
                       "value='5'/></enum>\n"
                       " <schema id='org.gnome.settings-daemon.plugins.power' "
                       "path='/org/gnome/settings-daemon/plugins/power/'>\n"
                       "  <key name='sleep-inactive-ac-type' "
                       "enum='test.sleep-type'><default>'suspend'</default></key>\n"
                       "  <key name='sleep-inactive-ac-timeout' type='i'><default>1500</default></key>\n"
                       "  <key name='sleep-inactive-battery-type' "
                       "enum='test.sleep-type'><default>'nothing'</default></key>\n"
                       "  <key name='sleep-inactive-battery-timeout' type='i'><default>600</default></key>\n"
                       " </schema>\n"
                       " <schema id='org.gnome.desktop.session' path='/org/gnome/desktop/session/'>\n"
                       "  <key name='idle-delay' type='u'><default>180</default></key>\n"
                       " </schema>\n"
                       "</schemalist>\n"))
        .folder(QStringLiteral("no-schemas"));
    ASSERT_TRUE(tree.ok()) << tree.errorText().toStdString();
    const std::optional<bool> compiled
        = orvane::testing::compileSchemas(tree.path(QStringLiteral("schemas")));
    // No value means that the compiler is missing, which skips the test; false means that it ran
    // and failed, which is an error.
    if (!compiled)
        GTEST_SKIP() << "glib-compile-schemas is not installed";
    ASSERT_TRUE(*compiled);

    const LinuxSleepTimers reader(SystemRoot(tree.root()), tree.path(QStringLiteral("schemas")));
    EXPECT_EQ(reader.logind(), (LogindIdle { "suspend", 2'400'000'000ull }));
    // These are the defaults written in the schemas above, with the enum values read as their
    // nicks.
    DesktopSleep desktop;
    desktop.acType = "suspend";
    desktop.acSeconds = 1'500;
    desktop.batteryType = "nothing";
    desktop.batterySeconds = 600;
    desktop.idleDelaySeconds = 180;
    EXPECT_EQ(reader.desktop(), desktop);
    // On external power the desktop's 1,500 seconds are 25 minutes and beat logind's 40; the idle
    // delay of 180 seconds gives 3 for the display.
    EXPECT_EQ(reader.read(false), (SleepTimers { 25, 3 }));
    EXPECT_EQ(reader.read(true), (SleepTimers { 40, 3 }))
        << "the desktop never sleeps on battery; logind does";

    // A machine without logind.conf and without the desktop's schemas: both timers stay unknown.
    const LinuxSleepTimers bare(SystemRoot(tree.path(QStringLiteral("no-schemas"))),
                                tree.path(QStringLiteral("no-schemas")));
    // The parser given no text answers with logind's defaults, so the reader has to notice a
    // missing file itself; otherwise this would be ignore and 30 minutes.
    EXPECT_EQ(bare.logind(), std::nullopt);
    EXPECT_EQ(bare.desktop(), std::nullopt);
    // Unknown must not turn into 0 here, which would claim that the machine never sleeps.
    EXPECT_EQ(bare.read(false), SleepTimers {});
}

// The global shortcut over a registrar that refuses chosen chords, and the X11 registrar on a private X
// server: a chord grabbed there runs its action when the keys are pressed, and a chord another client
// holds is refused.
#include "OrvaneMachineUI/HotKey/HotKey.h"

#include "Platform/GlobalHotKeys.h"
#include "tests/OrvaneMachineUI/HotKey/ChoosyRegistrar.h"
#include "tests/Support/PrivateBus.h"
#include "tests/Support/QtPrinting.h"
#include "tests/Support/StandInPortal.h"
#include "tests/Support/XServer.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane::machineui {
namespace {

// Follows one key through each outcome: a fallback chord, an empty choice, a chord that is taken,
// a registrar that is unavailable and a shortcut turned off. The fake registrar's log and held
// actions show what was asked of it.
TEST(HotKeyTest, RegistersTheFirstChordAcceptedAndSaysWhyNoneWas)
{
    ChoosyRegistrar registrar;
    int runs = 0;
    // Ids are counted across all keys made in the process, so the test asks for the next one and
    // doesn't assume a number.
    const quint32 next = HotKey::peekNextID();
    HotKey key(registrar, [&runs] { ++runs; });
    HotKey other(registrar, [] {});
    EXPECT_EQ(key.id(), next);
    EXPECT_EQ(other.id(), next + 1) << "ids are taken in turn";

    // Alt+Space comes first for this choice and is refused, so the key goes on to Ctrl+Alt+Space.
    // A refusal on the way leaves none behind once a later chord is accepted.
    registrar.taken = { QStringLiteral("Alt+Space") };
    EXPECT_EQ(key.registerFirst(summonShortcut::chords(SummonShortcut::optionSpace)),
              HotKeyChord::controlOptionSpace());
    EXPECT_EQ(key.refusal(), std::nullopt);
    // Runs the action the registrar holds under the key's id, as a press would. Had nothing been
    // registered, the empty function would throw.
    registrar.held.value(key.id())();
    EXPECT_EQ(runs, 1);

    registrar.calls.clear();
    // An empty list still lets go of the chord held before. The single logged call is that
    // release, with no attempt to register.
    EXPECT_EQ(key.registerFirst({}), std::nullopt);
    EXPECT_EQ(registrar.calls, QStringList { QStringLiteral("unregister %1").arg(key.id()) });
    EXPECT_EQ(key.chord(), std::nullopt);

    registrar.taken = { QStringLiteral("Ctrl+Shift+Space") };
    key.apply(QStringLiteral("Shift-Command-Space"));
    EXPECT_EQ(key.chord(), std::nullopt);
    EXPECT_EQ(key.refusalSentence(), QStringLiteral("Another app already uses this shortcut."));

    // The registrar now refuses every chord, but the sentence must blame the desktop and not
    // another app, so the key tells the two cases apart.
    registrar.available = false;
    key.apply(QStringLiteral("Control-Option-Space"));
    EXPECT_EQ(key.refusalSentence(), QStringLiteral("Global shortcuts are not available on this desktop."));

    registrar.available = true;
    key.apply(QStringLiteral("Control-Option-Space"));
    ASSERT_EQ(key.chord(), HotKeyChord::controlOptionSpace());
    registrar.calls.clear();
    // The second setting differs from a valid one only in case. It names no chord and so acts like
    // "Off".
    for (const QString &setting : { QStringLiteral("Off"), QStringLiteral("control-option-space") }) {
        // Registers the chord afresh each time round, so that the setting after it has something
        // to turn off.
        key.apply(QStringLiteral("Control-Option-Space"));
        key.apply(setting);
        EXPECT_EQ(key.chord(), std::nullopt) << setting.toStdString();
        EXPECT_EQ(key.refusal(), std::nullopt) << "turned off is no refusal";
    }
}

TEST(HotKeyTest, SummonShortcutChoices)
{
    // The stored names are matched by exact case, so "OptionSpace" gives no choice and doesn't
    // fall back to a default.
    EXPECT_EQ(fromString<SummonShortcut>(u"optionSpace"), SummonShortcut::optionSpace);
    EXPECT_EQ(fromString<SummonShortcut>(u"OptionSpace"), std::nullopt);
    EXPECT_EQ(summonShortcut::label(SummonShortcut::off), "None");
    // Turned off, there is a label to show but there are no words for a chord.
    EXPECT_EQ(summonShortcut::words(SummonShortcut::off), std::nullopt);
    EXPECT_EQ(summonShortcut::words(SummonShortcut::optionSpace), QStringLiteral("Alt+Space"));
    EXPECT_EQ(summonShortcut::label(SummonShortcut::shiftCommandSpace), "Ctrl+Shift+Space");
    EXPECT_EQ(HotKeyChord::shiftCommandSpace().modifiers, 0x0300u);
}

// A setting stored in the desktop's form or in the form earlier versions wrote names the same chord;
// anything else names none.
TEST(HotKeyTest, ASettingInEitherStoredFormNamesItsChord)
{
    const struct {
        const char *setting;
        std::optional<HotKeyChord> chord;
    } cases[] = {
        { "Alt+Space", HotKeyChord::optionSpace() },
        { "Option-Space", HotKeyChord::optionSpace() },
        { "Ctrl+Alt+Space", HotKeyChord::controlOptionSpace() },
        { "Control-Option-Space", HotKeyChord::controlOptionSpace() },
        { "Ctrl+Shift+Space", HotKeyChord::shiftCommandSpace() },
        { "Shift-Command-Space", HotKeyChord::shiftCommandSpace() },
        { "Off", std::nullopt },
        { "alt+space", std::nullopt },
        { "", std::nullopt },
    };
    ChoosyRegistrar registrar;
    // The same key goes through all the cases, so a setting that names no chord must also clear
    // the chord of the case before. "Off" follows a registered Ctrl+Shift+Space and has to leave
    // none.
    HotKey key(registrar, [] {});
    for (const auto &c : cases) {
        const QString setting = QString::fromUtf8(c.setting);
        EXPECT_EQ(HotKeyChord::ofSetting(setting), c.chord) << c.setting;
        key.apply(setting);
        EXPECT_EQ(key.chord(), c.chord) << c.setting;
    }
    // `words` is what the fake registrar logs and matches by, `symbols` what is shown. Were the
    // two to part, a stored setting would no longer read like the shortcut on screen.
    for (const HotKeyChord &chord :
         { HotKeyChord::optionSpace(), HotKeyChord::controlOptionSpace(), HotKeyChord::shiftCommandSpace() })
        EXPECT_EQ(chord.words, chord.symbols) << "the settings store the form the desktop shows";
}

TEST(HotKeyTest, ThePortalIsAskedForTheChordInItsOwnKeyWords)
{
    // Modifiers are in capitals and the key in small letters. The order is fixed by the conversion
    // and not by the chord's words: Ctrl+Shift+Space becomes SHIFT+CTRL+space.
    EXPECT_EQ(portalTrigger(HotKeyChord::controlOptionSpace()), QStringLiteral("CTRL+ALT+space"));
    EXPECT_EQ(portalTrigger(HotKeyChord::optionSpace()), QStringLiteral("ALT+space"));
    EXPECT_EQ(portalTrigger(HotKeyChord::shiftCommandSpace()), QStringLiteral("SHIFT+CTRL+space"));
}

TEST(HotKeyTest, WithoutAPortalOrAnX11DisplayTheShortcutIsUnavailable)
{
    // A bus of the test's own with no portal on it, so the portal of the desktop running the tests
    // is not found.
    testing::PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    const QByteArray display = qgetenv("DISPLAY");
    // DISPLAY is gone only while the registrar is made. It is put back before the first assertion,
    // since a failing one would leave the test early and later tests in this process would miss
    // it.
    qunsetenv("DISPLAY");
    const std::unique_ptr<HotKeyRegistering> registrar = makeHotKeyRegistrar({}, bus.address);
    if (!display.isEmpty())
        qputenv("DISPLAY", display);
    // A registrar is made even where neither way works, so callers need not check for null but ask
    // `isAvailable`.
    ASSERT_TRUE(registrar);
    EXPECT_FALSE(registrar->isAvailable());
    HotKey key(*registrar, [] {});
    key.apply(QStringLiteral("Control-Option-Space"));
    EXPECT_EQ(key.chord(), std::nullopt);
    // The refusal is "unavailable" and not "taken", so the user isn't told that another app holds
    // the chord.
    EXPECT_EQ(key.refusal(), HotKeyRefusal::unavailable);
}

TEST(HotKeyTest, WhereTheDesktopHasAPortalTheChosenChordIsBoundThereAsThePanelsShortcut)
{
    testing::PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    auto *portal = new testing::StandInPortal;
    // The portal's name must be on the bus before the registrar is made, because the registrar is
    // expected to be available straight away.
    testing::BusService service(bus.address, QStringLiteral("org.freedesktop.portal.Desktop"),
                                { { testing::standInPortalPath, portal } });
    ASSERT_TRUE(service.registered);
    const std::unique_ptr<HotKeyRegistering> registrar = makeHotKeyRegistrar({}, bus.address);
    ASSERT_TRUE(registrar && registrar->isAvailable());
    int opened = 0;
    HotKey key(*registrar, [&opened] { ++opened; });

    key.apply(QStringLiteral("Shift-Command-Space"));
    ASSERT_EQ(key.chord(), HotKeyChord::shiftCommandSpace());
    ASSERT_EQ(portal->bound().size(), 1);
    const testing::StandInPortal::Bound bound = portal->bound().constFirst();
    EXPECT_EQ(bound.name, QStringLiteral("panel"));
    EXPECT_EQ(bound.description, QStringLiteral("Open the tray icon's panel"));
    EXPECT_EQ(bound.trigger, QStringLiteral("SHIFT+CTRL+space"));
    // The last but one part of a portal session path is the client's bus name without its colon
    // and with "_" for ".". A part of "1_5" therefore becomes ":1.5", the address the activation
    // is sent to.
    QString client = bound.session.section(QLatin1Char('/'), -2, -2);
    client = QLatin1Char(':') + client.replace(QLatin1Char('_'), QLatin1Char('.'));
    service.connection().send(testing::standInActivation(client, bound.session, QStringLiteral("panel")));
    // The activation crosses the bus, so the action runs some time after the signal is sent and
    // has to be waited for.
    EXPECT_TRUE(testing::waitOnBus([&opened] { return opened == 1; }));

    // The user turns it down in the desktop's dialog: no chord, and the settings page says it is taken.
    portal->bindAnswer = 1;
    key.apply(QStringLiteral("Control-Option-Space"));
    EXPECT_EQ(key.chord(), std::nullopt);
    // The portal is there and answered, so this counts as "taken" even though no other app holds
    // the chord.
    EXPECT_EQ(key.refusal(), HotKeyRefusal::taken);
    EXPECT_TRUE(testing::waitOnBus([&] { return portal->closed().contains(bound.session); }))
        << "the earlier shortcut was let go of";
}

TEST(HotKeyTest, GrabbedKeysRunTheirActionAndAKeyHeldElsewhereIsRefused)
{
    testing::XServer server;
    if (!server.isRunning())
        GTEST_SKIP() << server.problem().toStdString();
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed";

    // Connects to the private server by its name, so no grab touches the display of the person
    // running the tests.
    const std::unique_ptr<platform::X11HotKeys> keys = platform::X11HotKeys::open(server.display());
    ASSERT_TRUE(keys);
    int presses = 0;
    const quint16 controlAlt = platform::X11HotKeys::control | platform::X11HotKeys::alt;
    // 0x20 is the space key. The first argument is the id that `release` takes later.
    ASSERT_TRUE(keys->grab(1, 0x20, controlAlt, [&presses] { ++presses; }));

    // Presses a chord from another process, as a keyboard would. DISPLAY is set only in that
    // process, and a press counts as made only if the tool ends within ten seconds without an
    // error.
    const auto press = [&server](const QString &chord) {
        QProcess xdotool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), server.display());
        xdotool.setProcessEnvironment(environment);
        xdotool.start(QStringLiteral("xdotool"), { QStringLiteral("key"), chord });
        return xdotool.waitForFinished(10'000) && xdotool.exitCode() == 0;
    };
    // The press reaches this client while it grabs another key: waiting for that answer reads the press
    // off the connection, and it still runs its action.
    ASSERT_TRUE(press(QStringLiteral("ctrl+alt+space")));
    ASSERT_TRUE(keys->grab(2, 0x61, controlAlt, [] {}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return presses == 1; }, 10'000));
    // Ctrl+Space lacks Alt and so isn't the grabbed chord. Of the two presses only the second
    // counts, which takes the total from 1 to 2.
    ASSERT_TRUE(press(QStringLiteral("ctrl+space")));
    ASSERT_TRUE(press(QStringLiteral("ctrl+alt+space")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return presses == 2; }, 10'000)) << "another chord runs nothing";

    const std::unique_ptr<platform::X11HotKeys> otherClient = platform::X11HotKeys::open(server.display());
    ASSERT_TRUE(otherClient);
    // X lets one client at a time grab a key with given modifiers. The same key with Alt alone is
    // another grab, so the next line succeeds, and with the id that was just refused.
    EXPECT_FALSE(otherClient->grab(7, 0x20, controlAlt, [] {})) << "the key is held by the first client";
    EXPECT_TRUE(otherClient->grab(7, 0x20, platform::X11HotKeys::alt, [] {}));
    // Needed before the last grab: the same chord was refused to this client while the first one
    // held it.
    keys->release(1);
    EXPECT_TRUE(otherClient->grab(8, 0x20, controlAlt, [] {})) << "let go, the key is free again";
}

} // namespace
} // namespace orvane::machineui

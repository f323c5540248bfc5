// The live computer control over made-up desktop facilities: the sixteen settings read and changed (and
// refused where the desktop has no such setting), the screen and power acts, keeping awake on a manual
// clock, and the Trash counted and emptied in a fixture Trash.
#include "OrvaneTools/SystemMac/SystemMac.h"

#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "OrvaneSpec/HealthServices/VitalsProviding.h"
#include "Platform/TrashFolders.h"
#include "tests/OrvaneTools/SystemMac/SystemMacFakes.h"
#include "tests/Support/HomeBuilder.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::testing;
using orvane::tools::SystemMac;

namespace {

using MacKind = MacControlFailure::Kind;

// What a follower reads when it is told that nothing keeps the computer awake.
const std::optional<std::optional<AwakeState>> toldNone { std::in_place, std::nullopt };

// The Dock keys are installed and read back under this one name, so a test can't write to one
// schema and look in another.
constexpr const char *dockSchema = "org.gnome.shell.extensions.dash-to-dock";

// The fakes are held by shared pointers that make() hands to the control, so a test can change the
// desktop after the control was built and look into the same objects afterwards. GoogleTest builds
// a new fixture for each test, so nothing set in one test reaches the next.
class SystemMacTest : public ::testing::Test {
protected:
    // Prepares just the home folder and the browsers. No settings schema is installed here, so a
    // test that doesn't call installEverything() runs on a desktop without GNOME's keys.
    void SetUp() override
    {
        home.folder("Pictures").folder(".local/share/Trash/files").folder(".local/share/Trash/info");
        // Two of the three entries are both named Firefox but differ in path and command. That
        // lets one test show that a name is listed once although two files carry it.
        home.file("apps/firefox.desktop",
                  QByteArray("[Desktop Entry]\nType=Application\nName=Firefox\nExec=firefox\n"))
            .file("apps/chromium.desktop",
                  QByteArray("[Desktop Entry]\nType=Application\nName=Chromium\nExec=chromium\n"))
            .file("other/firefox.desktop",
                  QByteArray("[Desktop Entry]\nType=Application\nName=Firefox\nExec=firefox-esr\n"));
        launcher->entries = { home.path("apps/firefox.desktop"), home.path("apps/chromium.desktop"),
                              home.path("other/firefox.desktop") };
        launcher->defaultEntry = home.path("apps/firefox.desktop");
        // The workspace gets the same launcher object that make() puts into the desktop, so both
        // sides work on one default browser entry.
        workspace->launcher = launcher;
    }

    // An end watcher whose hold was replaced wakes through the event loop. When no request of the test
    // had to wait, nothing ran that loop since, so it is run here: a watcher left asleep is a leak.
    void TearDown() override
    {
        // TearDown runs after the test body, so the control made there is already gone, while the
        // fakes still live as members of the fixture. Sending posted events doesn't wait for new
        // ones, so these rounds can't hang on an idle loop.
        for (int round = 0; round < 3; ++round)
            QCoreApplication::sendPostedEvents();
    }

    // A GNOME desktop with the Dock extension switched on and every facility present.
    void installEverything()
    {
        // Without a portal answer, "default" reads as light and "prefer-dark" as dark.
        settings->install("org.gnome.desktop.interface", "color-scheme", QByteArray("default"));
        // The Dock's keys count only while this list names the extension: with an empty list the
        // Dock reads as missing even though its schema is still installed.
        settings->install("org.gnome.shell", "enabled-extensions",
                          QVariant::fromValue(QList<QByteArray> { "dash-to-dock@micxgx.gmail.com" }));
        // Two keys together make up one setting: not fixed and autohide on reads as a Dock that
        // hides. Changing it to not hiding has to turn both round, to fixed and no autohide.
        settings->install(dockSchema, "dock-fixed", false);
        settings->install(dockSchema, "autohide", true);
        // The level is the icon size's place between 16 and 64 pixels: (40 - 16) / (64 - 16) =
        // 0.5, which reads as 50.
        settings->install(dockSchema, "dash-max-icon-size", 40);
        settings->install(dockSchema, "dock-position", QByteArray("BOTTOM"));
        // GTK 4 and GTK 3 file choosers keep this flag in separate schemas, so both are installed
        // and a change has to reach both.
        settings->install("org.gtk.gtk4.Settings.FileChooser", "show-hidden", false);
        settings->install("org.gtk.Settings.FileChooser", "show-hidden", false);
        // Lock enabled with a delay of 0 is the one pairing here that counts as a screen that
        // locks at once.
        settings->install("org.gnome.desktop.screensaver", "lock-enabled", true);
        settings->install("org.gnome.desktop.screensaver", "lock-delay", 0);
        // The sound output speaks in fractions from 0 to 1 and the setting in levels from 0 to
        // 100, so 0.5 reads as 50.
        sound->reading = platform::SoundOutput::Reading { 0.5, false };
        wifi->on = true;
        workspace->picture = QUrl::fromLocalFile(home.path("Pictures/hills.jpg"));
    }

    // Builds a control over the fixture's fakes, with the colour scheme the portal shall answer,
    // or none for a desktop without a portal. A test may call it more than once: all the controls
    // then share one made-up desktop and can differ only in the portal's answer.
    std::unique_ptr<SystemMac> make(std::optional<uint> portal = std::nullopt)
    {
        SystemMac::Desktop desktop;
        desktop.workspace = workspace;
        desktop.settings = settings;
        // Captured by value, because the control calls this after make() has returned and its
        // parameter is gone.
        desktop.portalColorScheme = [portal] { return portal; };
        desktop.sound = sound;
        desktop.wifi = wifi;
        desktop.session = session;
        desktop.holds = holds;
        desktop.launcher = launcher;
        // Gives the list as it stands at the moment of the call, so a folder appended after the
        // control was made is found too. It reaches into the fixture through this, so a control
        // must not outlive the fixture.
        desktop.trashFolders = [this] { return trashFolders; };
        desktop.screenshotFolder = home.path("Pictures/Screenshots");
        desktop.clock = clock;
        return std::make_unique<SystemMac>(home.root(), desktop);
    }

    // Has to stay above trashFolders: members are initialised in the order they are declared, and
    // that list's initialiser already asks home for a path.
    HomeBuilder home;
    // The Trash folders as the mounts of the moment give them.
    QStringList trashFolders { home.path(".local/share/Trash") };
    // These are the same objects the control works on, so what a test sets here is what the
    // control meets, and what the control changes can be read here.
    std::shared_ptr<FakeDesktopSettings> settings = std::make_shared<FakeDesktopSettings>();
    std::shared_ptr<FakeSoundOutput> sound = std::make_shared<FakeSoundOutput>();
    std::shared_ptr<FakeWifiSwitch> wifi = std::make_shared<FakeWifiSwitch>();
    std::shared_ptr<FakeSessionControl> session = std::make_shared<FakeSessionControl>();
    std::shared_ptr<FakeAwakeHolds> holds = std::make_shared<FakeAwakeHolds>();
    std::shared_ptr<FakeLauncher> launcher = std::make_shared<FakeLauncher>();
    std::shared_ptr<FakePictureWorkspace> workspace = std::make_shared<FakePictureWorkspace>();
    // Time stands still until a test advances it, which makes exact comparisons with wallNow()
    // possible and lets half an hour pass without waiting.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
};

// Lets queued work run until the condition holds (at most 20 s, so a fault fails instead of hanging).
bool systemMacWaitFor(const std::function<bool()> &condition)
{
    // The deadline is real time, not the manual clock, so it runs out even when the test never
    // advances the clock.
    QDeadlineTimer deadline(20'000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // Without the flag to wait for more events this returns as soon as nothing is pending, so
        // the loop looks at the condition again and again instead of sleeping past it.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Runs the event loop until the coroutine is done, so tests can be written as plain sequences. An
// empty result means that the desktop has no such setting, which is different from a flag of false
// or a level of 0.
std::optional<SettingValue> read(SystemMac &mac, MacSetting setting)
{
    return QCoro::waitFor(mac.setting(setting));
}

// The outcome is true on success, else its error() holds the kind of failure and the sentence for
// the user.
MacControl::Outcome change(SystemMac &mac, MacSetting setting, SettingValue value)
{
    return QCoro::waitFor(mac.change(setting, std::move(value)));
}

TEST_F(SystemMacTest, ReadsEverySettingFromTheDesktop)
{
    // Needed before the reads: on a bare fixture most of these settings would come back empty.
    installEverything();
    const auto mac = make();
    // All sixteen settings stand here. The path bar and the status bar are expected to be empty
    // even on the full desktop, as its file manager has neither setting.
    const std::pair<MacSetting, std::optional<SettingValue>> expected[] = {
        { MacSetting::appearance, SettingValue::text("light") },
        { MacSetting::volume, SettingValue::level(50) },
        { MacSetting::muted, SettingValue::flag(false) },
        { MacSetting::wifi, SettingValue::flag(true) },
        { MacSetting::wallpaper, SettingValue::text(home.path("Pictures/hills.jpg")) },
        { MacSetting::dockHides, SettingValue::flag(true) },
        { MacSetting::dockSize, SettingValue::level(50) }, // 40 px of 16…64
        { MacSetting::dockMagnifies, SettingValue::flag(false) },
        { MacSetting::dockPosition, SettingValue::text("bottom") },
        { MacSetting::hiddenFiles, SettingValue::flag(false) },
        { MacSetting::fileExtensions, SettingValue::flag(true) },
        { MacSetting::pathBar, std::nullopt },
        { MacSetting::statusBar, std::nullopt },
        { MacSetting::screenshotFolder, SettingValue::text(home.path("Pictures/Screenshots")) },
        { MacSetting::screenshotFormat, SettingValue::text("png") },
        { MacSetting::defaultBrowser, SettingValue::text("Firefox") },
    };
    for (const auto &[setting, value] : expected)
        EXPECT_EQ(read(*mac, setting), value) << toString(setting).toStdString();

    // The portal's scheme wins over GNOME's key; without a portal the key says dark.
    EXPECT_EQ(read(*make(1), MacSetting::appearance), SettingValue::text("dark"));
    // The control was built before this write, so reading dark from it afterwards shows that the
    // key is looked up at the time of the read and not remembered from the start.
    settings->setText("org.gnome.desktop.interface", "color-scheme", "prefer-dark");
    EXPECT_EQ(read(*mac, MacSetting::appearance), SettingValue::text("dark"));
    // The key still says dark at this point, so light can come only from the portal's answer of 2.
    EXPECT_EQ(read(*make(2), MacSetting::appearance), SettingValue::text("light"));
}

TEST_F(SystemMacTest, ChangesReachTheDesktopAsTheSettingsMean)
{
    // The cases run in order on one control and one desktop, and their changes add up. The reads
    // after the loop rest on the last case of each setting: a dock size of -1 was stored as 16
    // pixels, which reads back as level 0.
    installEverything();
    const auto mac = make();
    // What was stored is fetched by a function and not held as a value, because the table is built
    // before any change is made.
    struct Case {
        const char *name;
        MacSetting setting;
        SettingValue value;
        std::function<QVariant()> stored;
        QVariant expected;
    };
    // Makes a reader for one Dock key. The inner lambda keeps the bare pointer, which holds
    // because the keys passed in are string literals.
    const auto dock
        = [this](const char *key) { return [this, key] { return settings->value(dockSchema, key); }; };
    // Levels are held to 0…100 before they are converted: 150 becomes a volume of 1.0, and a dock
    // size of 100 gives 16 + 48 = 64 pixels. Text is compared with its case, so "Dark" isn't
    // "dark" and leaves the light value. A change that writes two keys has two rows, one for each
    // key.
    const Case cases[] = {
        { "volume above 100 is 100", MacSetting::volume, SettingValue::level(150),
          [this] { return QVariant(sound->reading->volume); }, 1.0 },
        { "volume below 0 is 0", MacSetting::volume, SettingValue::level(-5),
          [this] { return QVariant(sound->reading->volume); }, 0.0 },
        { "muted", MacSetting::muted, SettingValue::flag(true),
          [this] { return QVariant(sound->reading->muted); }, true },
        { "wifi off", MacSetting::wifi, SettingValue::flag(false), [this] { return QVariant(*wifi->on); },
          false },
        { "only dark is dark", MacSetting::appearance, SettingValue::text("Dark"),
          [this] { return settings->value("org.gnome.desktop.interface", "color-scheme"); },
          QByteArray("default") },
        { "dark", MacSetting::appearance, SettingValue::text("dark"),
          [this] { return settings->value("org.gnome.desktop.interface", "color-scheme"); },
          QByteArray("prefer-dark") },
        { "dock hides: not fixed", MacSetting::dockHides, SettingValue::flag(false), dock("dock-fixed"),
          true },
        { "dock hides: no autohide", MacSetting::dockHides, SettingValue::flag(false), dock("autohide"),
          false },
        { "largest dock", MacSetting::dockSize, SettingValue::level(100), dock("dash-max-icon-size"), 64 },
        { "smallest dock", MacSetting::dockSize, SettingValue::level(-1), dock("dash-max-icon-size"), 16 },
        { "top is the bottom", MacSetting::dockPosition, SettingValue::text("top"), dock("dock-position"),
          QByteArray("BOTTOM") },
        { "left", MacSetting::dockPosition, SettingValue::text("left"), dock("dock-position"),
          QByteArray("LEFT") },
        { "hidden files, GTK 4", MacSetting::hiddenFiles, SettingValue::flag(true),
          [this] { return settings->value("org.gtk.gtk4.Settings.FileChooser", "show-hidden"); }, true },
        { "hidden files, GTK 3", MacSetting::hiddenFiles, SettingValue::flag(true),
          [this] { return settings->value("org.gtk.Settings.FileChooser", "show-hidden"); }, true },
        { "a picture in the home folder", MacSetting::wallpaper, SettingValue::text("Pictures/sea.png"),
          [this] { return QVariant(workspace->picture->toLocalFile()); }, home.path("Pictures/sea.png") },
        { "a picture below ~", MacSetting::wallpaper, SettingValue::text("~/Pictures/../sky.png"),
          [this] { return QVariant(workspace->picture->toLocalFile()); }, home.path("sky.png") },
        { "a browser by its name", MacSetting::defaultBrowser, SettingValue::text("Chromium"),
          [this] { return QVariant(*launcher->defaultEntry); }, home.path("apps/chromium.desktop") },
    };
    for (const Case &c : cases) {
        // Names the case in a failure message, which would otherwise point to the same lines for
        // all of them.
        SCOPED_TRACE(c.name);
        const auto outcome = change(*mac, c.setting, c.value);
        // An assertion here ends the whole test, as the later cases and the reads after the loop
        // build on this change having worked.
        ASSERT_TRUE(outcome) << outcome.error().text.toStdString();
        EXPECT_EQ(c.stored(), c.expected);
    }
    // Read back as the tools read back.
    EXPECT_EQ(read(*mac, MacSetting::dockSize), SettingValue::level(0));
    EXPECT_EQ(read(*mac, MacSetting::dockHides), SettingValue::flag(false));
    EXPECT_EQ(read(*mac, MacSetting::defaultBrowser), SettingValue::text("Chromium"));
}

TEST_F(SystemMacTest, RefusesWhatTheDesktopCannotDoWithASentence)
{
    const auto mac = make(); // nothing installed: no schemas, no sound server, no NetworkManager
    // Missing schemas alone don't bring about these three refusals: sound, Wi-Fi and the workspace
    // each answer for themselves, so their fakes are told what to say.
    sound->answer = platform::SoundOutput::Change::noOutput;
    wifi->answer = platform::WifiSwitch::Change::noManager;
    workspace->refusal = tools::WorkspaceFailure { tools::WorkspaceFailure::Kind::featureUnsupported, {} };
    struct Case {
        MacSetting setting;
        SettingValue value;
        MacKind kind;
        QString text;
    };
    // The first two rows show that the type of the value is judged before the desktop is asked: a
    // flag for the volume gets "can't be set to true" although there is no sound output either.
    // Browser names are compared with their case, so "firefox" finds nothing while "Chromium" is
    // found but declined, and the sentence names the browser that stayed.
    const Case cases[] = {
        { MacSetting::volume, SettingValue::flag(true), MacKind::failed, "Volume can't be set to true." },
        { MacSetting::dockPosition, SettingValue::level(3), MacKind::failed,
          "Dock position can't be set to 3." },
        { MacSetting::appearance, SettingValue::text("dark"), MacKind::notHere,
          "This desktop takes no Dark or Light Mode from apps: use its own settings." },
        { MacSetting::volume, SettingValue::level(30), MacKind::notHere,
          "The sound output this computer uses now takes no volume from apps: use its own volume control." },
        { MacSetting::muted, SettingValue::flag(true), MacKind::notHere,
          "The sound output this computer uses now can't be muted by apps: use its own controls." },
        { MacSetting::wifi, SettingValue::flag(true), MacKind::notHere,
          "Orvane turns Wi-Fi on and off through NetworkManager, which this computer does not run." },
        { MacSetting::wallpaper, SettingValue::text("/p.png"), MacKind::notHere,
          "This desktop takes no wallpaper from apps: use its own settings." },
        { MacSetting::dockHides, SettingValue::flag(true), MacKind::notHere,
          "This desktop has no Dock that apps can change." },
        { MacSetting::dockSize, SettingValue::level(50), MacKind::notHere,
          "This desktop has no Dock that apps can change." },
        { MacSetting::dockMagnifies, SettingValue::flag(true), MacKind::notHere,
          "This computer's Dock does not magnify." },
        { MacSetting::hiddenFiles, SettingValue::flag(true), MacKind::notHere,
          "This desktop's file manager takes no setting from apps: use its own View menu." },
        { MacSetting::fileExtensions, SettingValue::flag(false), MacKind::notHere,
          "The file manager of this computer always shows every file name's extension." },
        { MacSetting::pathBar, SettingValue::flag(true), MacKind::notHere,
          "The file manager of this computer has no setting for that." },
        { MacSetting::statusBar, SettingValue::flag(false), MacKind::notHere,
          "The file manager of this computer has no setting for that." },
        { MacSetting::screenshotFolder, SettingValue::text("Desktop"), MacKind::notHere,
          "This desktop chooses where and how screenshots are saved, and apps can't change it." },
        { MacSetting::screenshotFormat, SettingValue::text("jpg"), MacKind::notHere,
          "This desktop chooses where and how screenshots are saved, and apps can't change it." },
        { MacSetting::defaultBrowser, SettingValue::text("firefox"), MacKind::notHere,
          "firefox isn't a browser on this computer." },
        { MacSetting::defaultBrowser, SettingValue::text("Chromium"), MacKind::declined,
          "You kept Firefox as your default browser." },
    };
    // The failure is compared as a whole, so a right sentence with the wrong kind fails too.
    for (const Case &c : cases) {
        SCOPED_TRACE(toString(c.setting).toStdString() + " " + c.text.toStdString());
        const auto outcome = change(*mac, c.setting, c.value);
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error(), (MacControlFailure { c.kind, c.text }));
    }
    // Asking for what already holds is a success, not a refusal: extensions are always shown here,
    // so only turning them off is turned down.
    EXPECT_TRUE(change(*mac, MacSetting::fileExtensions, SettingValue::flag(true)));

    // A setting that can't be read must come back empty, not as false or 0. The magnifying Dock
    // shows the difference: it reads false where there is a Dock and empty here, where there is
    // none.
    for (const MacSetting setting :
         { MacSetting::appearance, MacSetting::volume, MacSetting::muted, MacSetting::wifi,
           MacSetting::wallpaper, MacSetting::dockHides, MacSetting::dockSize, MacSetting::dockMagnifies,
           MacSetting::dockPosition, MacSetting::hiddenFiles })
        EXPECT_EQ(read(*mac, setting), std::nullopt) << toString(setting).toStdString();
    // Without the screen saver's schema the answer is unknown, which must not be mistaken for a
    // screen that doesn't lock.
    EXPECT_EQ(QCoro::waitFor(mac->screenLockSettings()), std::nullopt);

    // Wi-Fi's own refusals.
    const std::pair<platform::WifiSwitch::Change, MacControlFailure> wifiCases[] = {
        { platform::WifiSwitch::Change::noDevice, { MacKind::failed, "This computer has no Wi-Fi." } },
        { platform::WifiSwitch::Change::notAuthorized,
          { MacKind::notHere,
            "This computer is set to ask an administrator before Wi-Fi is turned on or off, so use the "
            "Wi-Fi switch in the system menu." } },
    };
    // The same control is used for both answers, so the refusal follows what the switch says at
    // the time of the change.
    for (const auto &[answer, failure] : wifiCases) {
        wifi->answer = answer;
        EXPECT_EQ(change(*mac, MacSetting::wifi, SettingValue::flag(false)).error(), failure);
    }
}

TEST_F(SystemMacTest, TheDockIsOnlyChangedWhileItsExtensionIsOn)
{
    installEverything();
    // Replaces the list from installEverything() with an empty one. The Dock's keys stay
    // installed, so the switched-off extension is the only thing that can cause the refusal.
    settings->install("org.gnome.shell", "enabled-extensions", QVariant::fromValue(QList<QByteArray> {}));
    const auto mac = make();
    EXPECT_EQ(read(*mac, MacSetting::dockPosition), std::nullopt);
    EXPECT_EQ(change(*mac, MacSetting::dockHides, SettingValue::flag(false)).error().text,
              "This desktop has no Dock that apps can change.");
    // A refused change must write nothing. Had it gone through, a Dock that doesn't hide would
    // have turned this key to true.
    EXPECT_EQ(settings->value(dockSchema, "dock-fixed"), false);
}

TEST_F(SystemMacTest, ScreenLockFollowsTheLockDelay)
{
    installEverything();
    const auto mac = make();
    EXPECT_EQ(QCoro::waitFor(mac->screenLockSettings()), true);
    // Any wait before the lock means that the screen doesn't lock at once, so 5 seconds already
    // gives false.
    settings->setNumber("org.gnome.desktop.screensaver", "lock-delay", 5);
    EXPECT_EQ(QCoro::waitFor(mac->screenLockSettings()), false);
    // The delay goes back to 0 first, so that the disabled lock alone explains the next false.
    settings->setNumber("org.gnome.desktop.screensaver", "lock-delay", 0);
    settings->setFlag("org.gnome.desktop.screensaver", "lock-enabled", false);
    EXPECT_EQ(QCoro::waitFor(mac->screenLockSettings()), false);
}

TEST_F(SystemMacTest, ActsAskTheSessionAndSayWhenItCannot)
{
    const auto mac = make();
    for (const MacAct act : { MacAct::sleepDisplays, MacAct::lockScreen, MacAct::startScreenSaver,
                              MacAct::restart, MacAct::shutDown, MacAct::logOut })
        EXPECT_TRUE(QCoro::waitFor(mac->perform(act))) << toString(act).toStdString();
    // Comparing the whole list shows that each act made exactly one request, of its own kind and
    // in the order of the calls.
    EXPECT_EQ(session->asked, (QStringList { "displays", "lock", "saver", "restart", "shutDown", "logOut" }));

    session->answer = platform::SessionControl::Answer::absent;
    // Most acts answer an absent facility with a "not here" sentence that tells the user what this
    // desktop lacks. Locking is the exception and reports a failure, since the caller must know
    // that the screen is still open.
    const std::pair<MacAct, MacControlFailure> absent[] = {
        { MacAct::sleepDisplays,
          { MacKind::notHere, "The displays can't be put to sleep by apps on this desktop." } },
        { MacAct::lockScreen, { MacKind::failed, "the screen didn't lock." } },
        { MacAct::startScreenSaver,
          { MacKind::notHere, "This desktop has no screen saver that apps can start." } },
        { MacAct::logOut,
          { MacKind::notHere,
            "This desktop gives Orvane no way to let apps save first, so restart, shut down or log "
            "out from its own menu." } },
    };
    for (const auto &[act, failure] : absent)
        EXPECT_EQ(QCoro::waitFor(mac->perform(act)).error(), failure) << toString(act).toStdString();
    // The same act gets another kind and sentence when the desktop has the facility but it didn't
    // work.
    session->answer = platform::SessionControl::Answer::failed;
    EXPECT_EQ(QCoro::waitFor(mac->perform(MacAct::sleepDisplays)).error(),
              (MacControlFailure { MacKind::failed, "the displays didn't go to sleep." }));

    // Two different values are set so that a mix-up of the two states would show. The screen saver
    // and sleep have no state to read back, so they give an empty answer.
    session->locked = true;
    session->asleep = false;
    EXPECT_EQ(QCoro::waitFor(mac->screenState(MacAct::lockScreen)), true);
    EXPECT_EQ(QCoro::waitFor(mac->screenState(MacAct::sleepDisplays)), false);
    EXPECT_EQ(QCoro::waitFor(mac->screenState(MacAct::startScreenSaver)), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(mac->screenState(MacAct::sleep)), std::nullopt);
}

TEST_F(SystemMacTest, SleepIsAskedForOnlyWhereLogindWouldSuspend)
{
    // One control serves all the answers, so whether sleep is possible has to be asked anew at
    // each act.
    const auto mac = make();
    for (const std::optional<QString> &answer :
         { std::optional<QString>("no"), std::optional<QString>("na"), std::optional<QString>() }) {
        // An empty answer, when logind can't be asked, is treated like its "no" and "na".
        session->suspendAnswer = answer;
        EXPECT_EQ(QCoro::waitFor(mac->perform(MacAct::sleep)).error(),
                  (MacControlFailure { MacKind::notHere, "This computer can't be put to sleep just now." }));
    }
    // "challenge" means that logind would ask for authorisation first, and it counts as able to
    // sleep just as "yes" does.
    for (const char *answer : { "yes", "challenge" }) {
        session->suspendAnswer = QString::fromLatin1(answer);
        // The count runs on through both rounds of the loop, so it is compared with its value at
        // the start of the round.
        const int before = session->suspended;
        ASSERT_TRUE(QCoro::waitFor(mac->perform(MacAct::sleep)));
        // The caller hears first; the sleep follows 1.5 seconds later.
        EXPECT_EQ(session->suspended, before);
        // One millisecond short of the 1500. The events are processed so that a sleep that came
        // too early would have had its chance to show.
        clock->advance(std::chrono::milliseconds(1499));
        QCoreApplication::processEvents();
        EXPECT_EQ(session->suspended, before);
        clock->advance(std::chrono::milliseconds(1));
        EXPECT_TRUE(systemMacWaitFor([&] { return session->suspended == before + 1; }));
    }
}

TEST_F(SystemMacTest, KeepsAwakeForATimeAndTellsFollowers)
{
    const auto mac = make();
    // A new follower is first told the present state and after that the changes, so it must be
    // made before the hold for the telling to be seen in order.
    auto follower = mac->awakeStates();
    EXPECT_EQ(QCoro::waitFor(follower.next()), toldNone);

    // The request holds the minutes, whether the display stays on too, and the download to wait
    // for. With 30 minutes on a clock that stands still, the end is exactly 1800 seconds after the
    // start.
    const auto held = QCoro::waitFor(mac->keepAwake(AwakeRequest { 30, true, std::nullopt }));
    ASSERT_TRUE(held);
    EXPECT_EQ(held->since, clock->wallNow());
    EXPECT_EQ(held->until, clock->wallNow().addSecs(1800));
    EXPECT_TRUE(held->display);
    ASSERT_EQ(holds->locks().size(), 1);
    EXPECT_TRUE(holds->locks()[0].display);
    EXPECT_EQ(holds->locks()[0].why, keepAwakeAssertionName());
    EXPECT_EQ(QCoro::waitFor(follower.next()), std::optional(std::optional(*held)));
    EXPECT_EQ(QCoro::waitFor(mac->awakeState()), held.value());

    // The watcher has to be asleep on the clock before time moves. If the clock were advanced
    // sooner, the watcher would start counting from the later time and the hold would outlast its
    // 30 minutes.
    ASSERT_TRUE(systemMacWaitFor([&] { return clock->sleeperCount() == 1; }));
    clock->advance(std::chrono::minutes(29));
    QCoreApplication::processEvents();
    EXPECT_EQ(holds->locks().size(), 1);
    // Together with the 29 minutes before, this reaches the 30 exactly.
    clock->advance(std::chrono::minutes(1));
    EXPECT_EQ(QCoro::waitFor(follower.next()), toldNone);
    // The release is awaited by itself, so the test doesn't depend on whether the lock or the
    // telling of the followers comes first.
    EXPECT_TRUE(systemMacWaitFor([&] { return holds->locks().isEmpty(); }));
    EXPECT_EQ(QCoro::waitFor(mac->awakeState()), std::nullopt);
}

TEST_F(SystemMacTest, ANewRequestReplacesTheHoldAndAFailedOneLeavesNone)
{
    const auto mac = make();
    ASSERT_TRUE(QCoro::waitFor(mac->keepAwake(AwakeRequest { 10, false, std::nullopt })));
    auto follower = mac->awakeStates();
    // Takes the present state off the follower, so that its next value is the change made below.
    ASSERT_TRUE(QCoro::waitFor(follower.next()).value());

    // A request without minutes or a download has no end of its own, so the state carries no
    // until.
    const auto second = QCoro::waitFor(mac->keepAwake(AwakeRequest { std::nullopt, false, std::nullopt }));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->until, std::nullopt);
    // Exactly one lock shows both that the new one was taken and that the old one was let go.
    EXPECT_EQ(holds->locks().size(), 1);
    EXPECT_FALSE(holds->locks()[0].display);
    // The follower hears of the second hold directly, with no "none" in between, so a replacement
    // doesn't look like a moment in which the computer could sleep.
    EXPECT_EQ(QCoro::waitFor(follower.next()), std::optional(std::optional(*second)));
    // The first hold's time passing ends nothing now.
    clock->advance(std::chrono::minutes(11));
    // The clock now stands a minute past the first hold's 10 minutes. A watcher of the first hold
    // that still acted would have ended the second one.
    EXPECT_EQ(QCoro::waitFor(mac->awakeState()), second.value());

    // The refused request still ends the hold it was to replace, so after a failure nothing is
    // held and the followers are told so. A caller can't count on the earlier hold living on.
    holds->refuse = true;
    const auto failed = QCoro::waitFor(mac->keepAwake(AwakeRequest { 5, true, std::nullopt }));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(),
              (MacControlFailure { MacKind::failed, "the system wouldn't hold the computer awake." }));
    EXPECT_TRUE(holds->locks().isEmpty());
    EXPECT_EQ(QCoro::waitFor(follower.next()), toldNone);
    EXPECT_EQ(QCoro::waitFor(mac->awakeState()), std::nullopt);
}

TEST_F(SystemMacTest, AHoldForADownloadEndsWhenTheDownloadIsGone)
{
    // This suffix is what Chromium gives a file that is still being downloaded. The hold names the
    // download without it, and the path in the request is taken from the home folder.
    home.file("Downloads/film.mkv.crdownload", 10);
    const auto mac = make();
    const auto held = QCoro::waitFor(
        mac->keepAwake(AwakeRequest { std::nullopt, false, "Downloads/film.mkv.crdownload" }));
    ASSERT_TRUE(held);
    EXPECT_EQ(held->download, "film.mkv");
    ASSERT_TRUE(systemMacWaitFor([&] { return clock->sleeperCount() == 1; }));
    // The file is looked at every 5 seconds. It is still there this time, so the watcher goes back
    // to sleep on the clock and the lock stays.
    clock->advance(std::chrono::seconds(5));
    ASSERT_TRUE(systemMacWaitFor([&] { return clock->sleeperCount() == 1; }));
    EXPECT_EQ(holds->locks().size(), 1);

    // Removing the file ends nothing by itself: the loss is noticed at the next look, so the clock
    // has to move another 5 seconds.
    QFile::remove(home.path("Downloads/film.mkv.crdownload"));
    clock->advance(std::chrono::seconds(5));
    EXPECT_TRUE(systemMacWaitFor([&] { return holds->locks().isEmpty(); }));
    EXPECT_EQ(QCoro::waitFor(mac->awakeState()), std::nullopt);
}

TEST_F(SystemMacTest, AHoldThatLogindNoLongerListsIsOver)
{
    const auto mac = make();
    ASSERT_TRUE(QCoro::waitFor(mac->keepAwake(AwakeRequest {})));
    holds->listUnreadable = true;
    EXPECT_TRUE(QCoro::waitFor(mac->awakeState()).has_value()); // an unreadable list proves nothing
    holds->listUnreadable = false;
    auto follower = mac->awakeStates();
    ASSERT_TRUE(QCoro::waitFor(follower.next()).value());
    // Takes the locks away without the control being told, as when they end on the system's side.
    holds->dropAll();
    // Asking for the state compares it with the locks listed, finds the hold gone and gives up the
    // state, and the follower hears of it as well.
    EXPECT_EQ(QCoro::waitFor(mac->awakeState()), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(follower.next()), toldNone);

    // Stopping with nothing held still tells every follower none.
    QCoro::waitFor(mac->stopKeepingAwake());
    EXPECT_EQ(QCoro::waitFor(follower.next()), toldNone);
}

TEST_F(SystemMacTest, CountsAndEmptiesTheTrashWithoutFollowingLinks)
{
    // The Trash gets four items at its top: the report, a hidden file, a folder and a link. The
    // text inside the folder is no item of its own, and the linked folder lies outside the Trash
    // and must come through unharmed.
    home.file("outside/kept.txt", QByteArray(5000, 'k'))
        .file(".local/share/Trash/files/report.pdf", QByteArray(10'000, 'r'))
        .file(".local/share/Trash/files/.hidden", QByteArray(100, 'h'))
        .file(".local/share/Trash/files/folder/inner.txt", QByteArray(3000, 'i'))
        .symlink(".local/share/Trash/files/link", home.path("outside"))
        .file(".local/share/Trash/info/report.pdf.trashinfo",
              QByteArray("[Trash Info]\nPath=/elsewhere/report.pdf\nDeletionDate=2024-01-01T10:00:00\n"))
        .file(".local/share/Trash/directorysizes", QByteArray("1 2 folder\n"));
    const auto mac = make();
    // What the desktop's other programs see of this Trash.
    const auto trashList = [this] {
        QProcess list;
        // Starts from the real environment so that the program is still found through PATH. Only
        // the data folder is changed, which points it to the fixture's Trash and away from the
        // user's own.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path(".local/share"));
        list.setProcessEnvironment(environment);
        list.start(QStringLiteral("trash-list"), {});
        list.waitForFinished(60'000);
        return QString::fromUtf8(list.readAllStandardOutput());
    };
    // This check gives the later one its worth: if trash-list couldn't run, its output would be
    // empty and "not listed" would hold after emptying for the wrong reason.
    EXPECT_TRUE(trashList().contains(QStringLiteral("/elsewhere/report.pdf")));
    const auto contents = QCoro::waitFor(mac->trashContents());
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->items, 4);
    // The size is optional beside the count, so it is checked before it is used. With blocks of
    // 4096 bytes the files of 10,000, 100 and 3000 bytes take 3, 1 and 1 blocks, 20,480 bytes in
    // all, which is above their plain lengths.
    ASSERT_TRUE(contents->bytes);
    // The files' blocks and the folder's, never the linked folder's 5000 bytes.
    EXPECT_GE(*contents->bytes, 16'384);
    EXPECT_LT(*contents->bytes, 16'384 + 5000 + 4 * 4096);

    // Deletes the link itself and not what it points to, along with the info files and the stored
    // folder sizes, so that other programs see an empty Trash too.
    ASSERT_TRUE(QCoro::waitFor(mac->emptyTrash()));
    EXPECT_EQ(QCoro::waitFor(mac->trashContents()), (TrashContents { 0, 0 }));
    // QDir leaves hidden and system entries out unless asked, so the filter names them: a leftover
    // dot file must count as not empty.
    EXPECT_TRUE(QDir(home.path(".local/share/Trash/info"))
                    .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    EXPECT_FALSE(QFileInfo::exists(home.path(".local/share/Trash/directorysizes")));
    EXPECT_FALSE(trashList().contains(QStringLiteral("/elsewhere/report.pdf")));
    EXPECT_TRUE(QFileInfo::exists(home.path("outside/kept.txt")));

    // A Trash that does not exist yet is empty; one that cannot be listed cannot be read.
    EXPECT_EQ(platform::tallyTrash({ home.path("no Trash") }), (platform::TrashTally { 0, 0 }));
    // A plain file stands where a Trash folder is expected. The tally must then be empty and not
    // 0, so that "couldn't look" is never shown as "nothing there".
    home.file("plain", 1);
    EXPECT_EQ(platform::tallyTrash({ home.path("plain") }), std::nullopt);
}

TEST_F(SystemMacTest, TheTrashOfALocalMountIsOneOfTheTrashFolders)
{
    // /dev/shm is a local file system of its own, with the user's Trash folder at its top.
    const QString shmTrash = QStringLiteral("/dev/shm/.Trash-") + QString::number(::getuid());
    // A Trash already in this place would belong to the real user, and the steps below empty and
    // remove it, so the test gives way.
    if (!QFileInfo(QStringLiteral("/dev/shm")).isDir() || QFileInfo::exists(shmTrash))
        GTEST_SKIP() << "no /dev/shm of our own to use";
    // Only the files folder is made, with no info folder beside it, so counting and emptying have
    // to cope without one.
    ASSERT_TRUE(QDir().mkpath(shmTrash + QStringLiteral("/files/old")));
    const auto folders = platform::localTrashFolders(home.path(".local/share/Trash"), ::getuid());
    // The home Trash comes first in the list, before those of the mounts. value(0) gives an empty
    // string for an empty list, so a fault fails the check instead of crashing.
    EXPECT_EQ(folders.value(0), home.path(".local/share/Trash"));
    EXPECT_TRUE(folders.contains(shmTrash));
    EXPECT_EQ(platform::tallyTrash({ shmTrash }).value_or(platform::TrashTally {}).items, 1);
    // The result is the number of items that could not be deleted, so 0 means that all went.
    EXPECT_EQ(platform::emptyTrashFolders({ shmTrash }), 0);
    EXPECT_TRUE(QDir(shmTrash + QStringLiteral("/files")).isEmpty());
    // The folder lies outside the fixture's home, so it is removed by hand. Left behind, it would
    // make the next run skip this test.
    QDir(shmTrash).removeRecursively();
}

TEST_F(SystemMacTest, ADriveMountedAfterStartIsCountedAndEmptied)
{
    const auto mac = make();
    // Reads the Trash once before the drive appears, so that a list of folders remembered from
    // this first call would be caught below.
    ASSERT_EQ(QCoro::waitFor(mac->trashContents()), (TrashContents { 0, 0 }));
    home.file("drive/.Trash-1000/files/old.txt", QByteArray(100, 'o'))
        .file("drive/.Trash-1000/info/old.txt.trashinfo",
              QByteArray("[Trash Info]\nPath=old.txt\nDeletionDate=2024-01-01T10:00:00\n"));
    // Stands for the mounting of a drive: the control asks for the folders again at its next call
    // and gets this one too.
    trashFolders << home.path("drive/.Trash-1000");
    const auto contents = QCoro::waitFor(mac->trashContents());
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->items, 1);
    ASSERT_TRUE(QCoro::waitFor(mac->emptyTrash()));
    EXPECT_FALSE(QFileInfo::exists(home.path("drive/.Trash-1000/files/old.txt")));
    EXPECT_FALSE(QFileInfo::exists(home.path("drive/.Trash-1000/info/old.txt.trashinfo")));
}

TEST_F(SystemMacTest, AnItemThatCannotBeDeletedKeepsItsInfoFile)
{
    // An item with a file system mounted inside cannot be deleted: its info file stays, so that it can
    // still be put back. The info file of an item that is gone goes, also one whose item was already gone.
    const QString trash = home.path(".local/share/Trash");
    const QByteArray info = "[Trash Info]\nPath=/x\nDeletionDate=2024-01-01T10:00:00\n";
    home.file(".local/share/Trash/files/gone.txt", 10)
        .file(".local/share/Trash/info/gone.txt.trashinfo", info)
        .folder(".local/share/Trash/files/kept/mounted")
        .file(".local/share/Trash/info/kept.trashinfo", info)
        .file(".local/share/Trash/info/lost.trashinfo", info);
    // Checked before mounting, since the mount point is one of the folders just made.
    ASSERT_TRUE(home.ok());
    const QByteArray mountPoint = QFile::encodeName(trash + "/files/kept/mounted");
    // Mounting needs rights that an ordinary user doesn't have, so the test is skipped where it is
    // refused.
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    // The result is kept and checked only after the unmount, so a failed check can't leave the
    // file system mounted inside the fixture's home.
    const qint64 left = platform::emptyTrashFolders({ trash });
    ::umount2(mountPoint.constData(), MNT_DETACH);
    // The one item left is the folder with the mount inside. An info file without an item, such as
    // the lost one, is not counted.
    EXPECT_EQ(left, 1);
    EXPECT_EQ(QDir(trash + "/files").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList { "kept" });
    // Whether an info file stays depends on its item still being there: those of the deleted and
    // of the long-lost item are gone, the kept one's remains.
    EXPECT_EQ(QDir(trash + "/info").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList { "kept.trashinfo" });
}

TEST_F(SystemMacTest, BrowsersAreNamedOnceInCodePointOrder)
{
    // The entry is only a path here, so it may be listed before its file is written. The file has
    // to exist by the time the browsers are asked for.
    launcher->entries << home.path("apps/zed.desktop");
    home.file("apps/zed.desktop", QByteArray("[Desktop Entry]\nType=Application\nName=arc\nExec=arc\n"));
    const auto mac = make();
    // Capitals come before small letters in code point order, so "arc" stands last, where a sort
    // by the user's language would put it first. The second Firefox entry adds no second name.
    EXPECT_EQ(QCoro::waitFor(mac->browsers()), (QStringList { "Chromium", "Firefox", "arc" }));
}

} // namespace

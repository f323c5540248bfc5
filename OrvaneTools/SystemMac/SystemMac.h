// The live control of this computer: its sixteen settings, the screen and power acts, keeping it awake,
// the Trash and the browsers, through the Linux facilities that stand in for the Mac's (GSettings, the
// settings portal, the sound server, NetworkManager, logind, GNOME's session manager and screen saver,
// X11's display power, the freedesktop Trash and the desktop's default apps). Where this desktop has no
// such facility, a change or act is refused with a sentence that says what to use instead; nothing is
// ever reported done that was not asked of the desktop.
//
// One instance for the process; its keep-awake state is shared by every caller, and each operation may
// be awaited from any thread with an event loop. Blocking bus and file work runs on worker threads.
#pragma once

#include "OrvaneSpec/HealthServices/MacControl.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {
class Clock;
}
namespace orvane::platform {
class AwakeHolds;
class DesktopLauncher;
class DesktopSettings;
class SessionControl;
class SoundOutput;
class WifiSwitch;
} // namespace orvane::platform

namespace orvane::tools {

class MacWorkspace;

class SystemMac final : public MacControl {
public:
    // The desktop's facilities the control talks to.
    struct Desktop {
        std::shared_ptr<MacWorkspace> workspace; // the desktop picture and the default browser's change
        std::shared_ptr<platform::DesktopSettings> settings;
        // The settings portal's color-scheme (1 dark, 2 light, 0 none); none without a portal.
        std::function<std::optional<uint>()> portalColorScheme;
        std::shared_ptr<platform::SoundOutput> sound;
        std::shared_ptr<platform::WifiSwitch> wifi;
        std::shared_ptr<platform::SessionControl> session;
        std::shared_ptr<platform::AwakeHolds> holds;
        std::shared_ptr<platform::DesktopLauncher> launcher;
        // The Trash folders, the home Trash first, of the drives mounted at the moment of asking (a drive
        // mounted after start is counted and emptied too). Asked off the caller's thread.
        std::function<QStringList()> trashFolders;
        QString screenshotFolder; // where the desktop saves screenshots
        std::shared_ptr<Clock> clock;

        // This machine's desktop for the user's home folder.
        static Desktop live(std::shared_ptr<MacWorkspace> workspace, const QString &home);
    };

    SystemMac(QString home, Desktop desktop);
    ~SystemMac() override;

    QCoro::Task<std::optional<AwakeState>> awakeState() override;
    QCoro::Task<void> stopKeepingAwake() override;
    LatestValueStream<std::optional<AwakeState>> awakeStates() override;

    QCoro::Task<std::optional<SettingValue>> setting(MacSetting setting) override;
    QCoro::Task<Outcome> change(MacSetting setting, SettingValue value) override;
    QCoro::Task<Outcome> perform(MacAct act) override;
    QCoro::Task<Expected<AwakeState, MacControlFailure>> keepAwake(AwakeRequest request) override;
    QCoro::Task<std::optional<TrashContents>> trashContents() override;
    QCoro::Task<Outcome> emptyTrash() override;
    QCoro::Task<QStringList> browsers() override;
    QCoro::Task<std::optional<bool>> screenLockSettings() override;
    QCoro::Task<std::optional<bool>> screenState(MacAct act) override;

    // The keep-awake hold and its followers, shared with the task that ends a hold when its time is up.
    struct Awake;

private:
    // A path as the user typed it: "~" is the home folder and a relative path lies in it.
    QString pathFromHome(const QString &text) const;
    // Whether the Dock extension is installed and switched on.
    bool hasDock() const;
    // The name of the app of a desktop entry file.
    static QString appName(const QString &entry);
    // The settings that are read and changed through blocking calls (all but the desktop picture and
    // the default browser), on a worker thread.
    std::optional<SettingValue> readSetting(MacSetting setting) const;
    Outcome changeSetting(MacSetting setting, const SettingValue &value);
    QCoro::Task<Outcome> changeDefaultBrowser(QString name);

    QString m_home;
    Desktop m_desktop;
    std::shared_ptr<Awake> m_awake;
};

} // namespace orvane::tools

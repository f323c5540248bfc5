/*
 * Reads and changes the desktop's settings by turning each MacSetting into a call on one of the
 * facilities held in m_desktop. The setting and change coroutines are the entry points here. They
 * await the workspace for the wallpaper, look up browsers on a worker thread, and hand the
 * remaining settings to the blocking readSetting and changeSetting through offload. An empty
 * optional from a read means the value can't be told. A refused change carries a kind, notHere or
 * failed, or declined for the browser, with a sentence for the user. Change checks the value's
 * kind first, and changeSetting relies on that check.
 */
#include "OrvaneTools/SystemMac/SystemMac.h"

#include "OrvaneCore/FileReading.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "OrvaneTools/MacTools/SettingWords.h"
#include "OrvaneTools/Workspace/MacWorkspace.h"
#include "Platform/AwakeHolds.h"
#include "Platform/DesktopApps.h"
#include "Platform/DesktopLaunching.h"
#include "Platform/DesktopPortal.h"
#include "Platform/DesktopScreenshots.h"
#include "Platform/DesktopSettings.h"
#include "Platform/FreedesktopTrash.h"
#include "Platform/SessionControl.h"
#include "Platform/SoundOutput.h"
#include "Platform/TrashFolders.h"
#include "Platform/WifiSwitch.h"

#include <cmath>
#include <unistd.h>

namespace orvane::tools {

namespace {

constexpr const char *interfaceSchema = "org.gnome.desktop.interface";
constexpr const char *dockSchema = "org.gnome.shell.extensions.dash-to-dock";
constexpr const char *dockExtension = "dash-to-dock@micxgx.gmail.com";
constexpr const char *gtk4Chooser = "org.gtk.gtk4.Settings.FileChooser";
constexpr const char *gtk3Chooser = "org.gtk.Settings.FileChooser";
constexpr int smallestDockIcon = 16;
// Links pixels and the 0 to 100 level in both directions, so readSetting and changeSetting must
// keep using the same pair of numbers.
constexpr int dockIconSpan = 48; // the extension's icons run from 16 to 64 pixels

using MacOutcome = MacControl::Outcome;

// For changes this desktop has no way to take, where the sentence usually points to another
// control. It is decoded as UTF-8 and passed on as it stands. macFailed is for changes that could
// not be carried out, and takes a QString because its text is often put together from a title and
// a value.
MacOutcome macNotHere(const char *sentence)
{
    return unexpected(MacControlFailure { MacControlFailure::Kind::notHere, QString::fromUtf8(sentence) });
}

MacOutcome macFailed(const QString &text)
{
    return unexpected(MacControlFailure { MacControlFailure::Kind::failed, text });
}

// A share 0…1 as a whole percentage, halves away from zero.
double wholePercent(double share)
{
    // For example 0.125 gives 12.5, which becomes 13.
    return std::round(share * 100);
}

} // namespace

// Takes over the workspace pointer and creates the other facilities. The home path is used only to
// find the screenshot folder.
SystemMac::Desktop SystemMac::Desktop::live(std::shared_ptr<MacWorkspace> workspace, const QString &home)
{
    Desktop desktop;
    desktop.workspace = std::move(workspace);
    desktop.settings = std::make_shared<platform::GioDesktopSettings>();
    desktop.portalColorScheme = []() -> std::optional<uint> {
        const QVariant value = platform::desktopPortalValue(QStringLiteral("org.freedesktop.appearance"),
                                                            QStringLiteral("color-scheme"));
        // An empty result sends readSetting on to the GSettings key.
        if (!value.isValid())
            return std::nullopt;
        // A value that can't be converted comes out as 0, which readSetting reports as light.
        return value.toUInt();
    };
    desktop.sound = std::make_shared<platform::PulseSoundOutput>();
    desktop.wifi = std::make_shared<platform::NetworkManagerWifi>();
    desktop.session = std::make_shared<platform::LinuxSessionControl>();
    desktop.holds = std::make_shared<platform::LogindAwakeHolds>();
    desktop.launcher = std::make_shared<platform::GioDesktopLauncher>();
    // The home Trash path is worked out once, here, and kept in the lambda; the list of folders is
    // built anew at each call.
    desktop.trashFolders = [homeTrash = platform::FreedesktopTrash::ofThisUser().homeTrash()] {
        return platform::localTrashFolders(homeTrash, ::getuid());
    };
    desktop.screenshotFolder = platform::screenshotFolderOf(home);
    // Built on an empty owner, this pointer refers to the system clock without owning it, so
    // dropping the last copy does not delete the clock. A weak_ptr made from it would count as
    // expired.
    desktop.clock = std::shared_ptr<Clock>(std::shared_ptr<void>(), &Clock::system());
    return desktop;
}

QString SystemMac::pathFromHome(const QString &text) const
{
    // The qualifier is needed: inside the class the plain name would find this one-argument member
    // instead of the namespace's function.
    return tools::pathFromHome(text, m_home);
}

// Both tests must pass: the extension is listed as enabled, and its dock-fixed key can be read as
// a flag. An unreadable list counts as no Dock. The Dock cases ask this before touching the
// extension's other keys.
bool SystemMac::hasDock() const
{
    const auto enabled = m_desktop.settings->texts("org.gnome.shell", "enabled-extensions");
    return enabled && enabled->contains(QByteArray(dockExtension))
        && m_desktop.settings->flag(dockSchema, "dock-fixed").has_value();
}

// Falls back to the file name when the entry can't be read or parsed, or has an empty name:
// "/usr/share/applications/web.desktop" gives "web". changeDefaultBrowser compares names made
// here, so a change to the fallback also changes which names it accepts.
QString SystemMac::appName(const QString &entry)
{
    // Never a FIFO put at the entry's name.
    if (const auto text = readWholeFile(entry, { .sizeLimit = 1 << 20 }))
        if (const auto parsed = platform::parseDesktopEntry(*text); parsed && !parsed->name.isEmpty())
            return parsed->name;
    QString name = entry.section(QLatin1Char('/'), -1);
    // The 8 characters removed are exactly ".desktop"; a name without that ending stays whole.
    if (name.endsWith(QLatin1String(".desktop")))
        name.chop(8);
    return name;
}

// Runs on a worker thread, called by setting. An empty result stands for a facility that gave no
// answer and for a setting this desktop lacks alike.
std::optional<SettingValue> SystemMac::readSetting(MacSetting setting) const
{
    platform::DesktopSettings &settings = *m_desktop.settings;
    switch (setting) {
    case MacSetting::appearance: {
        // When the portal answers, its answer is final: 1 is dark and any other number is light,
        // including 0 for no preference. The GSettings key is read only when there is no portal
        // function or no answer.
        if (m_desktop.portalColorScheme)
            if (const auto scheme = m_desktop.portalColorScheme())
                return SettingValue::text(*scheme == 1 ? QStringLiteral("dark") : QStringLiteral("light"));
        const auto scheme = settings.text(interfaceSchema, "color-scheme");
        if (!scheme)
            return std::nullopt;
        return SettingValue::text(*scheme == "prefer-dark" ? QStringLiteral("dark")
                                                           : QStringLiteral("light"));
    }
    case MacSetting::volume:
    case MacSetting::muted: {
        // One reading carries both loudness and mute, so the two settings share this case.
        const auto reading = m_desktop.sound->read();
        if (!reading)
            return std::nullopt;
        if (setting == MacSetting::muted)
            return SettingValue::flag(reading->muted);
        return SettingValue::level(wholePercent(reading->volume));
    }
    case MacSetting::wifi:
        if (const auto on = m_desktop.wifi->isOn())
            return SettingValue::flag(*on);
        return std::nullopt;
    case MacSetting::dockHides:
        if (!hasDock())
            return std::nullopt;
        // The key says the Dock stays in place, the opposite of hiding, so it is inverted here and
        // again when changeSetting writes it.
        if (const auto fixed = settings.flag(dockSchema, "dock-fixed"))
            return SettingValue::flag(!*fixed);
        return std::nullopt;
    case MacSetting::dockSize:
        if (!hasDock())
            return std::nullopt;
        // Turns pixels into a level: 40 gives (40 - 16) / 48 * 100 = 50, and 32 gives 33.3,
        // rounded to 33. Writing 33 back gives 16 + 15.84, rounded to 32, so rounding the level
        // does not shift the icon size here.
        if (const auto size = settings.number(dockSchema, "dash-max-icon-size"))
            return SettingValue::level(std::round(double(*size - smallestDockIcon) / dockIconSpan * 100));
        return std::nullopt;
    case MacSetting::dockMagnifies:
        if (!hasDock())
            return std::nullopt;
        // A fixed answer that agrees with changeSetting, which refuses any change to
        // magnification.
        return SettingValue::flag(false);
    case MacSetting::dockPosition:
        if (!hasDock())
            return std::nullopt;
        // The key holds upper-case words such as LEFT; callers get the lower-case form that
        // changeSetting compares with.
        if (const auto edge = settings.text(dockSchema, "dock-position"))
            return SettingValue::text(QString::fromUtf8(*edge).toLower());
        return std::nullopt;
    case MacSetting::hiddenFiles:
        if (const auto shown = settings.flag(gtk4Chooser, "show-hidden"))
            return SettingValue::flag(*shown);
        // Reached only if the GTK 4 key can't be read; a GTK 4 value of false is still an answer
        // and ends the search above.
        if (const auto shown = settings.flag(gtk3Chooser, "show-hidden"))
            return SettingValue::flag(*shown);
        return std::nullopt;
    case MacSetting::fileExtensions:
        return SettingValue::flag(true);
    case MacSetting::pathBar:
    case MacSetting::statusBar:
        return std::nullopt;
    case MacSetting::screenshotFolder:
        return SettingValue::text(m_desktop.screenshotFolder);
    case MacSetting::screenshotFormat:
        return SettingValue::text(QStringLiteral("png"));
    case MacSetting::wallpaper:
    case MacSetting::defaultBrowser:
        break; // asked of the workspace and the launcher, not here
    }
    return std::nullopt;
}

// The value must already be of the setting's kind, because asText, asLevel and asFlag are
// dereferenced unchecked. The check at the top of change ensures that. The calls block, so this
// belongs on a worker thread.
MacControl::Outcome SystemMac::changeSetting(MacSetting setting, const SettingValue &value)
{
    platform::DesktopSettings &settings = *m_desktop.settings;
    switch (setting) {
    case MacSetting::appearance: {
        // Any text but "dark" stores "default", which the GSettings branch of readSetting reports
        // as light.
        const QByteArray scheme = *value.asText() == QLatin1String("dark") ? "prefer-dark" : "default";
        if (!settings.setText(interfaceSchema, "color-scheme", scheme))
            return macNotHere("This desktop takes no Dark or Light Mode from apps: use its own settings.");
        return Done {};
    }
    case MacSetting::volume: {
        const double level = *value.asLevel();
        // Must come before the clamp, which would let NaN through to the sound output.
        if (!std::isfinite(level))
            return macFailed(title(setting) + QStringLiteral(" can't be set to ") + value.description()
                             + QLatin1Char('.'));
        // The level is brought into range and then made a share: 45 becomes 0.45, and 130 becomes
        // 1.
        if (m_desktop.sound->setVolume(std::clamp(level, 0.0, 100.0) / 100)
            != platform::SoundOutput::Change::done)
            return macNotHere(
                "The sound output this computer uses now takes no volume from apps: use its own volume "
                "control.");
        return Done {};
    }
    case MacSetting::muted:
        if (m_desktop.sound->setMuted(*value.asFlag()) != platform::SoundOutput::Change::done)
            return macNotHere(
                "The sound output this computer uses now can't be muted by apps: use its own controls.");
        return Done {};
    case MacSetting::wifi:
        switch (m_desktop.wifi->turn(*value.asFlag())) {
        case platform::WifiSwitch::Change::done:
            return Done {};
        case platform::WifiSwitch::Change::noManager:
            return macNotHere(
                "Orvane turns Wi-Fi on and off through NetworkManager, which this computer does not run.");
        case platform::WifiSwitch::Change::noDevice:
            return macFailed(QStringLiteral("This computer has no Wi-Fi."));
        case platform::WifiSwitch::Change::notAuthorized:
            return macNotHere(
                "This computer is set to ask an administrator before Wi-Fi is turned on or off, so use the "
                "Wi-Fi switch in the system menu.");
        // Leaves the inner switch for the general refusal below it.
        case platform::WifiSwitch::Change::failed:
            break;
        }
        return macFailed(QStringLiteral("NetworkManager refused the change."));
    case MacSetting::dockHides:
    case MacSetting::dockSize:
    case MacSetting::dockPosition: {
        if (!hasDock())
            return macNotHere("This desktop has no Dock that apps can change.");
        bool stored = false;
        if (setting == MacSetting::dockHides) {
            // Hiding takes two keys with opposite senses: dock-fixed off and autohide on. The
            // change counts as stored only if both writes succeed; readSetting looks at dock-fixed
            // alone.
            const bool hides = *value.asFlag();
            stored = settings.setFlag(dockSchema, "dock-fixed", !hides)
                && settings.setFlag(dockSchema, "autohide", hides);
        } else if (setting == MacSetting::dockSize) {
            const double level = *value.asLevel();
            // A level that is not finite counts as 0, the smallest icon, since lround has no
            // meaningful result for NaN.
            const double share = std::isfinite(level) ? std::clamp(level, 0.0, 100.0) / 100 : 0.0;
            // Level 50 gives 16 + 24 = 40 pixels, and level 100 gives 64, the largest.
            stored = settings.setNumber(dockSchema, "dash-max-icon-size",
                                        smallestDockIcon + std::lround(share * dockIconSpan));
        } else {
            const QString edge = *value.asText();
            // Any word other than left or right is stored as BOTTOM.
            const QByteArray position = edge == QLatin1String("left") ? "LEFT"
                : edge == QLatin1String("right")                      ? "RIGHT"
                                                                      : "BOTTOM";
            stored = settings.setText(dockSchema, "dock-position", position);
        }
        if (!stored)
            return macFailed(QStringLiteral("the Dock's setting couldn't be saved."));
        return Done {};
    }
    case MacSetting::dockMagnifies:
        return macNotHere("This computer's Dock does not magnify.");
    case MacSetting::hiddenFiles: {
        // GNOME Files reads the GTK 4 key; the GTK 3 one keeps older file dialogs alike.
        const bool shown = *value.asFlag();
        // Both writes are made before either result is tested, so a missing GTK 4 key does not
        // keep the GTK 3 one from being set. One success is enough.
        const bool gtk4 = settings.setFlag(gtk4Chooser, "show-hidden", shown);
        const bool gtk3 = settings.setFlag(gtk3Chooser, "show-hidden", shown);
        if (!gtk4 && !gtk3)
            return macNotHere(
                "This desktop's file manager takes no setting from apps: use its own View menu.");
        return Done {};
    }
    case MacSetting::fileExtensions:
        // Extensions are already shown, so asking for them succeeds with nothing to write.
        if (!*value.asFlag())
            return macNotHere("The file manager of this computer always shows every file name's extension.");
        return Done {};
    case MacSetting::pathBar:
    case MacSetting::statusBar:
        return macNotHere("The file manager of this computer has no setting for that.");
    case MacSetting::screenshotFolder:
    case MacSetting::screenshotFormat:
        return macNotHere(
            "This desktop chooses where and how screenshots are saved, and apps can't change it.");
    case MacSetting::wallpaper:
    case MacSetting::defaultBrowser:
        break; // changed through the workspace
    }
    return macFailed(title(setting) + QStringLiteral(" can't be set to ") + value.description()
                     + QLatin1Char('.'));
}

QCoro::Task<std::optional<SettingValue>> SystemMac::setting(MacSetting setting)
{
    if (setting == MacSetting::wallpaper) {
        const auto picture = co_await m_desktop.workspace->wallpaper();
        // A picture that is not a local file has no path to give, so it reads as unknown.
        if (!picture || !picture->isLocalFile())
            co_return std::nullopt;
        co_return SettingValue::text(picture->toLocalFile());
    }
    if (setting == MacSetting::defaultBrowser) {
        // The worker gets its own share of the launcher, so this lookup does not depend on the
        // SystemMac object.
        const auto launcher = m_desktop.launcher;
        QFuture<std::optional<SettingValue>> asked
            = offload(Quality::userInitiated, [launcher]() -> std::optional<SettingValue> {
                  // The default browser is taken to be the app that handles https links.
                  const auto entry = launcher->defaultFor(QStringLiteral("x-scheme-handler/https"));
                  if (!entry)
                      return std::nullopt;
                  return SettingValue::text(appName(*entry));
              });
        const std::optional<SettingValue> browser = co_await asked;
        co_return browser;
    }
    // (Each wait is on a future made before the coroutine awaits it: g++ 12 destroys a lambda handed to
    // a coroutine twice.)
    QFuture<std::optional<SettingValue>> read
        = offload(Quality::userInitiated, [this, setting] { return readSetting(setting); });
    const std::optional<SettingValue> value = co_await read;
    co_return value;
}

QCoro::Task<MacControl::Outcome> SystemMac::change(MacSetting setting, SettingValue value)
{
    // Refuses a value of the wrong kind, such as a flag for the volume, before anything is asked
    // of the desktop. The dereferences below and in changeSetting depend on it.
    if (value.caseIndex() != settingValueKind(setting))
        co_return macFailed(title(setting) + QStringLiteral(" can't be set to ") + value.description()
                            + QLatin1Char('.'));
    if (setting == MacSetting::wallpaper) {
        const QUrl picture = QUrl::fromLocalFile(pathFromHome(*value.asText()));
        const auto done = co_await m_desktop.workspace->setWallpaper(picture);
        if (done)
            co_return Done {};
        // Only a desktop that lacks the feature is told as notHere. Other failures pass on the
        // workspace's reason, or a general sentence when that reason is empty.
        if (done.error().kind == WorkspaceFailure::Kind::featureUnsupported)
            co_return macNotHere("This desktop takes no wallpaper from apps: use its own settings.");
        co_return macFailed(done.error().reason.isEmpty()
                                ? QStringLiteral("the desktop did not take the picture.")
                                : done.error().reason);
    }
    if (setting == MacSetting::defaultBrowser) {
        const QString name = *value.asText();
        const Outcome chosen = co_await changeDefaultBrowser(name);
        co_return chosen;
    }
    QFuture<Outcome> changing
        = offload(Quality::userInitiated, [this, setting, value] { return changeSetting(setting, value); });
    const Outcome changed = co_await changing;
    co_return changed;
}

// Works in two steps: a worker thread reads the desktop entries, then the coroutine asks the
// workspace to make the change. A name that matches no entry ends it before the workspace is
// asked.
QCoro::Task<MacControl::Outcome> SystemMac::changeDefaultBrowser(QString name)
{
    const auto launcher = m_desktop.launcher;
    // The browser's entry by its exact name, and the name of the browser now.
    QFuture<std::pair<std::optional<QString>, QString>> looked
        = offload(Quality::userInitiated, [launcher, name] {
              std::optional<QString> entry;
              const QString https = QStringLiteral("x-scheme-handler/https");
              for (const QString &candidate : launcher->allFor(https))
                  if (!entry && appName(candidate) == name)
                      entry = candidate;
              const auto current = launcher->defaultFor(https);
              return std::pair(entry, current ? appName(*current) : QStringLiteral("your browser"));
          });
    const std::pair<std::optional<QString>, QString> found = co_await looked;
    if (!found.first)
        co_return unexpected(MacControlFailure {
            MacControlFailure::Kind::notHere, name + QStringLiteral(" isn't a browser on this computer.") });
    // The workspace is given the desktop entry file as a URL, not the browser's name.
    const QUrl app = QUrl::fromLocalFile(*found.first);
    const auto done = co_await m_desktop.workspace->setDefaultBrowser(app);
    if (!done)
        co_return unexpected(MacControlFailure { MacControlFailure::Kind::declined,
                                                 QStringLiteral("You kept ") + found.second
                                                     + QStringLiteral(" as your default browser.") });
    co_return Done {};
}

} // namespace orvane::tools

// The desktop workspace over the real desktop of this machine. Apps are desktop entries (and AppImages
// in the home folder's "Applications"), read afresh on every call: an entry's file is the app's location
// and its desktop id the app's identifier. A running app is one of the user's processes that runs an
// app's program by the installed apps' rule (DesktopAppIndex::running), named by the entry; the window
// manager says which one is in front and which are hidden. Launching, the default apps and the apps for a
// type go through the desktop's own rules (GIO); other hand-overs through xdg-open, the file manager's bus
// interface and the settings program.
#pragma once

#include "OrvaneTools/Workspace/MacWorkspace.h"

#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

namespace orvane::platform {
class DesktopHandOver;
class DesktopLauncher;
class DesktopSettings;
struct RunningDesktopApp;
class ProcessFactsReader;
class ProcessTableReader;
class WindowManagerLink;
} // namespace orvane::platform

namespace orvane::tools {

class SystemWorkspace final : public MacWorkspace {
public:
    // The parts of the desktop the workspace talks to.
    struct Desktop {
        std::shared_ptr<const platform::ProcessTableReader> processes; // none: no app runs
        // The processes' cgroups, which tell the session's own services; none: no app counts as one.
        std::shared_ptr<const platform::ProcessFactsReader> processFacts;
        std::shared_ptr<platform::WindowManagerLink> windows;
        std::shared_ptr<platform::DesktopLauncher> launcher;
        std::shared_ptr<platform::DesktopHandOver> handOver;
        std::shared_ptr<platform::DesktopSettings> settings;
        QStringList dataFolders; // holding "applications" folders, most important first
        QStringList programFolders; // where programs named without a path are found (PATH's folders)
        // The address a web search opens, the search's words appended percent-encoded; empty: none.
        QString webSearchAddress;
        // The pause between two checks of a quitting app.
        std::function<QCoro::Task<void>(std::chrono::milliseconds)> pause;

        // This machine's desktop: the user's XDG data folders, GIO, xdg-open, the session bus.
        static Desktop live(std::shared_ptr<const platform::ProcessTableReader> processes,
                            std::shared_ptr<platform::WindowManagerLink> windows);
    };

    // `home`: the home folder, whose "Applications" folder holds AppImages.
    SystemWorkspace(QString home, Desktop desktop);

    QCoro::Task<QList<MacApp>> runningApps() override;
    QCoro::Task<QList<MacApp>> installedApps() override;
    QCoro::Task<Outcome> open(QUrl app) override;
    QCoro::Task<Outcome> open(QUrl file, std::optional<QUrl> app) override;
    QCoro::Task<std::optional<QUrl>> defaultAppForFile(QUrl file) override;
    QCoro::Task<QList<QUrl>> appsToOpen(QUrl fileOrLink) override;
    QCoro::Task<void> revealInFinder(QList<QUrl> items) override;
    QCoro::Task<bool> quit(MacApp app) override;
    QCoro::Task<bool> canAskToQuit(MacApp app) override;
    QCoro::Task<bool> isSessionService(MacApp app) override;
    QCoro::Task<std::optional<QUrl>> defaultAppForLink(QUrl link) override;
    QCoro::Task<Outcome> openSettingsLink(QUrl link) override;
    QCoro::Task<std::optional<QSet<QString>>> settingsExtensions() override;
    QCoro::Task<Outcome> openMapsLink(QUrl link) override;
    QCoro::Task<Outcome> openWebPage(QUrl link) override;
    QCoro::Task<Outcome> openWebSearch(QUrl link) override;
    QCoro::Task<Outcome> openSupportMail(QUrl link) override;
    QCoro::Task<QList<MacApp>> findApp(QString named) override;
    QCoro::Task<Outcome> openInBackground(QUrl app) override;
    QCoro::Task<std::optional<QUrl>> wallpaper() override;
    QCoro::Task<Outcome> setWallpaper(QUrl picture) override;
    QCoro::Task<Outcome> setDefaultBrowser(QUrl app) override;

    // The refusal of a link that a link operation does not open; none when it passes.
    static std::optional<WorkspaceFailure> settingsLinkRefusal(const QUrl &link);
    static std::optional<WorkspaceFailure> mapsLinkRefusal(const QUrl &link);
    static std::optional<WorkspaceFailure> webPageRefusal(const QUrl &link);
    static std::optional<WorkspaceFailure> webSearchRefusal(const QUrl &link);
    static std::optional<WorkspaceFailure> supportMailRefusal(const QUrl &link);

private:
    QString appImageFolder() const;
    QList<MacApp> readRunningApps() const;
    QList<platform::RunningDesktopApp> readRunning() const;
    // Those of the processes that have windows; none without a window manager to ask.
    QList<qint32> windowed(const QList<qint32> &processes) const;
    // The processes with windows of the app whose own process is `pid` (of `pid` alone when it is no
    // app's): the ones that are asked to close, brought forward and told hidden.
    QList<qint32> windowedProcesses(qint32 pid) const;
    QList<MacApp> readInstalledApps() const;
    Outcome launch(const QUrl &app, const QStringList &addresses, bool toFront) const;
    // Hands the link to whatever the desktop opens it with.
    QCoro::Task<Outcome> handOff(QUrl link);
    // The refusal when there is one, else the hand-over.
    QCoro::Task<Outcome> handOffUnless(std::optional<WorkspaceFailure> refusal, QUrl link);

    QString m_home;
    Desktop m_desktop;
};

} // namespace orvane::tools

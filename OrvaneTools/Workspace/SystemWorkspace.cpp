#include "OrvaneTools/Workspace/SystemWorkspace.h"

#include "OrvaneSpec/Concurrency/Offload.h"
#include "OrvaneSpec/Health/ProcessAbout.h"
#include "OrvaneSpec/Support/Support.h"
#include "OrvaneTools/Wording/ToolWording.h"
#include "Platform/DesktopApps.h"
#include "Platform/DesktopHandOver.h"
#include "Platform/DesktopLaunching.h"
#include "Platform/DesktopSettings.h"
#include "Platform/Installers.h"
#include "Platform/ProcessEnding.h"
#include "Platform/ProcessFacts.h"
#include "Platform/ProcessTable.h"
#include "Platform/WindowManager.h"

#include <QHash>
#include <QTimer>
#include <qcoro/qcorotimer.h>

namespace orvane::tools {

namespace {

const QString noApp = QStringLiteral("No app on this computer opens it.");
const QString cannotBringForward = QStringLiteral(
    "it is already open, but this desktop does not let Orvane bring its windows to the front. Tell the user "
    "to switch to it.");
const QString noSettingsPage = QStringLiteral("This computer has no settings page for that.");
constexpr char backgroundSchema[] = "org.gnome.desktop.background";
constexpr int quitChecks = 30;
constexpr std::chrono::milliseconds quitPause { 100 };
constexpr qsizetype mostFound = 20;

WorkspaceFailure failed(QString reason)
{
    return WorkspaceFailure { WorkspaceFailure::Kind::failed, std::move(reason) };
}

WorkspaceFailure unsupported(QString reason)
{
    return WorkspaceFailure { WorkspaceFailure::Kind::unsupportedScheme, std::move(reason) };
}

MacApp appOf(const platform::DesktopApp &app)
{
    MacApp result;
    result.name = app.name;
    result.bundleIdentifier = app.id;
    result.location = QUrl::fromLocalFile(app.entryPath);
    return result;
}

// The comparison form of a name for finding apps: accents dropped, then the app order's folding.
QString searchForm(const QString &text)
{
    QString bare;
    for (const QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            bare.append(c);
    return foldForMatching(bare);
}

QCoro::Task<void> sleepFor(std::chrono::milliseconds span)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(span);
    co_await timer;
}

} // namespace

SystemWorkspace::Desktop
SystemWorkspace::Desktop::live(std::shared_ptr<const platform::ProcessTableReader> processes,
                               std::shared_ptr<platform::WindowManagerLink> windows)
{
    Desktop desktop;
    desktop.processes = std::move(processes);
    desktop.windows = std::move(windows);
    desktop.processFacts = std::make_shared<platform::LinuxProcessFacts>();
    desktop.launcher = std::make_shared<platform::GioDesktopLauncher>();
    desktop.handOver = std::make_shared<platform::LinuxHandOver>();
    desktop.settings = std::make_shared<platform::GioDesktopSettings>();
    desktop.dataFolders = platform::XdgDesktopApps::dataFolders();
    desktop.programFolders = platform::programFolders();
    desktop.pause = sleepFor;
    return desktop;
}

SystemWorkspace::SystemWorkspace(QString home, Desktop desktop)
    : m_home(std::move(home))
    , m_desktop(std::move(desktop))
{
    if (!m_desktop.pause)
        m_desktop.pause = sleepFor;
}

QString SystemWorkspace::appImageFolder() const
{
    return platform::appImageFolder(m_home);
}

QList<MacApp> SystemWorkspace::readInstalledApps() const
{
    QList<MacApp> apps;
    for (const platform::DesktopApp &app :
         platform::XdgDesktopApps::entries(m_desktop.dataFolders, appImageFolder()))
        apps.append(appOf(app));
    sortApps(apps);
    return apps;
}

QList<MacApp> SystemWorkspace::readRunningApps() const
{
    QList<MacApp> apps;
    const bool onX11 = m_desktop.windows && m_desktop.windows->isAvailable();
    const auto active = onX11 ? m_desktop.windows->activePid() : std::nullopt;
    for (const platform::RunningDesktopApp &app : readRunning()) {
        MacApp running = appOf(app.app);
        running.processIdentifier = app.pid;
        running.isFrontmost = active && app.processes.contains(*active);
        const QList<qint32> withWindows = windowed(app.processes);
        running.isHidden = !withWindows.isEmpty()
            && std::all_of(withWindows.cbegin(), withWindows.cend(),
                           [this](qint32 pid) { return m_desktop.windows->isHidden(pid); });
        apps.append(running);
    }
    return apps;
}

QList<platform::RunningDesktopApp> SystemWorkspace::readRunning() const
{
    if (!m_desktop.processes)
        return {};
    return platform::runningApps(platform::XdgDesktopApps::scan(m_desktop.dataFolders, appImageFolder()),
                                 *m_desktop.processes);
}

QList<qint32> SystemWorkspace::windowed(const QList<qint32> &processes) const
{
    QList<qint32> withWindows;
    if (m_desktop.windows && m_desktop.windows->isAvailable())
        for (const qint32 pid : processes)
            if (m_desktop.windows->hasWindows(pid))
                withWindows.append(pid);
    return withWindows;
}

QList<qint32> SystemWorkspace::windowedProcesses(qint32 pid) const
{
    // The windows may be a helper's: a launcher of the app's own starts the real program and waits
    // for it (LibreOffice's oosplash and soffice.bin).
    for (const platform::RunningDesktopApp &app : readRunning())
        if (app.pid == pid)
            return windowed(app.processes);
    return windowed({ pid });
}

QCoro::Task<QList<MacApp>> SystemWorkspace::runningApps()
{
    return offloadTask(Quality::userInitiated, [this] { return readRunningApps(); });
}

QCoro::Task<QList<MacApp>> SystemWorkspace::installedApps()
{
    return offloadTask(Quality::userInitiated, [this] { return readInstalledApps(); });
}

MacWorkspace::Outcome SystemWorkspace::launch(const QUrl &app, const QStringList &addresses,
                                              bool toFront) const
{
    if (addresses.isEmpty()) {
        // A running app is brought forward rather than started again; where the desktop gives no way to
        // bring it forward (a Wayland session), that is said rather than claimed.
        for (const MacApp &running : readRunningApps()) {
            if (running.location != app)
                continue;
            if (!toFront)
                return Done {};
            const QList<qint32> withWindows = windowedProcesses(*running.processIdentifier);
            if (!withWindows.isEmpty() && m_desktop.windows->bringForward(withWindows.front()))
                return Done {};
            return unexpected(
                WorkspaceFailure { WorkspaceFailure::Kind::featureUnsupported, cannotBringForward });
        }
    }
    const auto launched = m_desktop.launcher->launch(app.toLocalFile(), addresses);
    if (!launched)
        return unexpected(failed(launched.error()));
    return Done {};
}

QCoro::Task<MacWorkspace::Outcome> SystemWorkspace::open(QUrl app)
{
    return offloadTask(Quality::userInitiated, [this, app] { return launch(app, {}, true); });
}

QCoro::Task<MacWorkspace::Outcome> SystemWorkspace::openInBackground(QUrl app)
{
    return offloadTask(Quality::userInitiated, [this, app] { return launch(app, {}, false); });
}

QCoro::Task<MacWorkspace::Outcome> SystemWorkspace::open(QUrl file, std::optional<QUrl> app)
{
    return offloadTask(Quality::userInitiated, [this, file, app]() -> Outcome {
        const QString address = file.toString(QUrl::FullyEncoded);
        if (app)
            return launch(*app, { address }, true);
        const auto entry = m_desktop.launcher->defaultFor(platform::launchTypeOf(address));
        if (!entry)
            return unexpected(failed(noApp));
        return launch(QUrl::fromLocalFile(*entry), { address }, true);
    });
}

QCoro::Task<std::optional<QUrl>> SystemWorkspace::defaultAppForFile(QUrl file)
{
    return defaultAppForLink(std::move(file));
}

QCoro::Task<std::optional<QUrl>> SystemWorkspace::defaultAppForLink(QUrl link)
{
    // A settings link is opened by the desktop's settings program, whatever handles the scheme.
    if (!settingsLinkRefusal(link))
        return offloadTask(Quality::userInitiated, [this]() -> std::optional<QUrl> {
            const auto program = m_desktop.handOver->settingsProgram();
            return program ? std::optional(QUrl::fromLocalFile(*program)) : std::nullopt;
        });
    return offloadTask(Quality::userInitiated, [this, link]() -> std::optional<QUrl> {
        const auto entry = m_desktop.launcher->defaultFor(platform::launchTypeOf(link.toString()));
        if (!entry)
            return std::nullopt;
        return QUrl::fromLocalFile(*entry);
    });
}

QCoro::Task<QList<QUrl>> SystemWorkspace::appsToOpen(QUrl fileOrLink)
{
    return offloadTask(Quality::userInitiated, [this, fileOrLink] {
        QList<QUrl> apps;
        for (const QString &entry : m_desktop.launcher->allFor(platform::launchTypeOf(fileOrLink.toString())))
            apps.append(QUrl::fromLocalFile(entry));
        return apps;
    });
}

QCoro::Task<void> SystemWorkspace::revealInFinder(QList<QUrl> items)
{
    return offloadTask(Quality::programs, [this, items] { m_desktop.handOver->reveal(items); });
}

QCoro::Task<bool> SystemWorkspace::canAskToQuit(MacApp app)
{
    if (!app.processIdentifier || !m_desktop.windows || !m_desktop.windows->isAvailable())
        co_return false;
    QFuture<bool> looking = offload(Quality::userInitiated, [this, pid = *app.processIdentifier] {
        return !windowedProcesses(pid).isEmpty();
    });
    const bool windowed = co_await looking;
    co_return windowed;
}

QCoro::Task<bool> SystemWorkspace::isSessionService(MacApp app)
{
    if (!app.processIdentifier || !m_desktop.processFacts)
        co_return false;
    const auto exe = m_desktop.processes->executablePath(*app.processIdentifier);
    const auto cgroup = m_desktop.processFacts->cgroup(*app.processIdentifier);
    co_return ProcessAbout::isEssentialOnLinux(exe.value_or(QString()),
                                               cgroup ? QString::fromUtf8(*cgroup) : QString());
}

QCoro::Task<bool> SystemWorkspace::quit(MacApp app)
{
    if (!app.processIdentifier)
        co_return true;
    // Held before the request, so that a later process given the same id is never waited for.
    const platform::ProcessEnding ending(*app.processIdentifier);
    if (ending.hasEnded())
        co_return true;
    QFuture<QList<qint32>> listing = offload(
        Quality::userInitiated, [this, pid = *app.processIdentifier] { return windowedProcesses(pid); });
    const QList<qint32> withWindows = co_await listing;
    bool asked = false;
    for (const qint32 pid : withWindows)
        asked = m_desktop.windows->askToClose(pid) || asked;
    if (!asked)
        co_return ending.hasEnded();
    for (int check = 1; check <= quitChecks; ++check) {
        if (ending.hasEnded())
            co_return true;
        if (check < quitChecks)
            co_await m_desktop.pause(quitPause);
    }
    co_return ending.hasEnded();
}

std::optional<WorkspaceFailure> SystemWorkspace::settingsLinkRefusal(const QUrl &link)
{
    if (link.scheme().toLower() == QLatin1String("x-apple.systempreferences"))
        return std::nullopt;
    const QString scheme = link.scheme().isEmpty() ? QStringLiteral("this kind of link") : link.scheme();
    return unsupported(QStringLiteral("Only links to the desktop's settings are opened, not ") + scheme
                       + u'.');
}

std::optional<WorkspaceFailure> SystemWorkspace::mapsLinkRefusal(const QUrl &link)
{
    if (link.scheme().toLower() == QLatin1String("maps"))
        return std::nullopt;
    return unsupported(QStringLiteral("Only map links are opened here."));
}

std::optional<WorkspaceFailure> SystemWorkspace::webPageRefusal(const QUrl &link)
{
    if (link.scheme().toLower() == QLatin1String("https") && !link.host().isEmpty())
        return std::nullopt;
    return unsupported(QStringLiteral("Only https web pages are opened here."));
}

std::optional<WorkspaceFailure> SystemWorkspace::webSearchRefusal(const QUrl &link)
{
    if (link.scheme().toLower() == QLatin1String("x-web-search"))
        return std::nullopt;
    return unsupported(QStringLiteral("Only the web browser's search is opened here."));
}

std::optional<WorkspaceFailure> SystemWorkspace::supportMailRefusal(const QUrl &link)
{
    if (Support::isSupportMail(link))
        return std::nullopt;
    return unsupported(QStringLiteral("Only an email to Orvane's support is opened here."));
}

QCoro::Task<MacWorkspace::Outcome> SystemWorkspace::handOffUnless(std::optional<WorkspaceFailure> refusal,
                                                                  QUrl link)
{
    if (refusal)
        co_return unexpected(*refusal);
    co_return co_await handOff(std::move(link));
}

QCoro::Task<MacWorkspace::Outcome> SystemWorkspace::handOff(QUrl link)
{
    QFuture<bool> taken = offload(Quality::programs, [this, link] {
        return m_desktop.handOver->openAddress(link.toString(QUrl::FullyEncoded));
    });
    const bool handed = co_await taken;
    if (!handed)
        co_return unexpected(failed(noApp));
    co_return Done {};
}

QCoro::Task<MacWorkspace::Outcome> SystemWorkspace::openSettingsLink(QUrl link)
{
    if (auto refusal = settingsLinkRefusal(link))
        co_return unexpected(*refusal);
    const auto panel = platform::settingsPanelFor(link);
    if (!panel) {
        // A page that is a program of its own here, found among the installed apps or on PATH.
        QFuture<bool> started = offload(Quality::programs, [this, link] {
            const auto command = platform::settingsCommandFor(
                link, platform::XdgDesktopApps::scan(m_desktop.dataFolders, {}), m_desktop.programFolders);
            return command && m_desktop.handOver->runSettingsCommand(*command);
        });
        const bool ran = co_await started;
        if (!ran)
            co_return unexpected(failed(noSettingsPage));
        co_return Done {};
    }
    QFuture<bool> opened = offload(
        Quality::programs, [this, panel = *panel] { return m_desktop.handOver->openSettingsPanel(panel); });
    const bool shown = co_await opened;
    if (!shown)
        co_return unexpected(failed(noSettingsPage));
    co_return Done {};
}

QCoro::Task<std::optional<QSet<QString>>> SystemWorkspace::settingsExtensions()
{
    co_return platform::settingsPanesWithPanel(); // every other pane has no page here
}

QCoro::Task<MacWorkspace::Outcome> SystemWorkspace::openMapsLink(QUrl link)
{
    return handOffUnless(mapsLinkRefusal(link), link);
}

QCoro::Task<MacWorkspace::Outcome> SystemWorkspace::openWebPage(QUrl link)
{
    return handOffUnless(webPageRefusal(link), link);
}

QCoro::Task<MacWorkspace::Outcome> SystemWorkspace::openSupportMail(QUrl link)
{
    return handOffUnless(supportMailRefusal(link), link);
}

QCoro::Task<MacWorkspace::Outcome> SystemWorkspace::openWebSearch(QUrl link)
{
    if (auto refusal = webSearchRefusal(link))
        co_return unexpected(*refusal);
    if (m_desktop.webSearchAddress.isEmpty())
        co_return unexpected(failed(noApp));
    // The words are the link's query, already percent-encoded.
    co_return co_await handOff(
        QUrl(m_desktop.webSearchAddress + link.query(QUrl::FullyEncoded), QUrl::StrictMode));
}

QCoro::Task<QList<MacApp>> SystemWorkspace::findApp(QString named)
{
    QString cleaned;
    for (const QChar c : std::as_const(named))
        if (c != u'"' && c != u'*' && c != u'\\' && c != u'\'')
            cleaned.append(c);
    qsizetype first = 0;
    qsizetype last = cleaned.size();
    while (first < last && (cleaned[first] == u' ' || cleaned[first] == u'\t'))
        ++first;
    while (last > first && (cleaned[last - 1] == u' ' || cleaned[last - 1] == u'\t'))
        --last;
    cleaned = cleaned.mid(first, last - first);
    if (cleaned.size() < 2)
        co_return QList<MacApp> {};
    QFuture<QList<MacApp>> found = offload(Quality::userInitiated, [this, prefix = searchForm(cleaned)] {
        QList<MacApp> apps;
        for (const platform::DesktopApp &app :
             platform::XdgDesktopApps::entries(m_desktop.dataFolders, appImageFolder())) {
            if (apps.size() == mostFound)
                break;
            if (searchForm(app.name).startsWith(prefix))
                apps.append(appOf(app));
        }
        return apps;
    });
    co_return co_await found;
}

QCoro::Task<std::optional<QUrl>> SystemWorkspace::wallpaper()
{
    const auto picture = m_desktop.settings->text(backgroundSchema, "picture-uri");
    if (!picture)
        co_return co_await MacWorkspace::wallpaper();
    if (picture->isEmpty())
        co_return std::nullopt;
    co_return QUrl(QString::fromUtf8(*picture));
}

QCoro::Task<MacWorkspace::Outcome> SystemWorkspace::setWallpaper(QUrl picture)
{
    if (!m_desktop.settings->text(backgroundSchema, "picture-uri"))
        co_return co_await MacWorkspace::setWallpaper(picture);
    const QByteArray uri = picture.toEncoded();
    if (!m_desktop.settings->setText(backgroundSchema, "picture-uri", uri))
        co_return unexpected(failed(QStringLiteral("The desktop did not take the picture.")));
    // The dark appearance has a picture of its own where the desktop knows one.
    if (m_desktop.settings->text(backgroundSchema, "picture-uri-dark"))
        m_desktop.settings->setText(backgroundSchema, "picture-uri-dark", uri);
    co_return Done {};
}

QCoro::Task<MacWorkspace::Outcome> SystemWorkspace::setDefaultBrowser(QUrl app)
{
    return offloadTask(Quality::userInitiated, [this, app]() -> Outcome {
        // http alone would leave https links and saved pages with the old browser.
        const auto made = m_desktop.launcher->setDefault(app.toLocalFile(),
                                                         { QStringLiteral("x-scheme-handler/http"),
                                                           QStringLiteral("x-scheme-handler/https"),
                                                           QStringLiteral("text/html") });
        if (!made)
            return unexpected(failed(made.error()));
        return Done {};
    });
}

} // namespace orvane::tools

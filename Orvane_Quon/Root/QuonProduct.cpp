#include "Orvane_Quon/Root/QuonProduct.h"

#include "NetworkGate/AppUpdating.h"
#include "OrvaneCore/Wording.h"
#include "OrvaneDesign/Page/FileCommands.h"
#include "OrvaneHomeUI/Browser/ViewSettings.h"
#include "OrvaneHomeUI/Commands/HomeCommands.h"
#include "OrvaneHomeUI/HomeModel/HomeRequests.h"
#include "OrvaneHomeUI/HomePage/HomePageState.h"
#include "OrvaneHomeUI/Navigation/HomeNavigation.h"
#include "OrvaneHomeUI/Shell/HomeShell.h"
#include "OrvaneMachineUI/BalanceModel/BalanceModel.h"
#include "OrvaneMachineUI/BalanceModel/ProcessLook.h"
#include "OrvaneMachineUI/Checkup/CheckupModel.h"
#include "OrvaneMachineUI/Checkup/CheckupPageState.h"
#include "OrvaneMachineUI/Health/HealthHistoryModel.h"
#include "OrvaneMachineUI/Health/VitalsModel.h"
#include "OrvaneMachineUI/HotKey/HotKey.h"
#include "OrvaneMachineUI/PrivacyPage/LedgerModel.h"
#include "OrvaneMachineUI/PrivacyPage/PrivacyPageState.h"
#include "OrvaneMachineUI/StoragePage/StorageModel.h"
#include "OrvaneMachineUI/StoragePage/StoragePageState.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "OrvaneSpec/Concurrency/SerialExecutor.h"
#include "OrvaneSpec/HealthServices/HealthRecordReading.h"
#include "OrvaneSpec/Update/UpdateSource.h"
#include "OrvaneTools/Workspace/MacWorkspace.h"
#include "Orvane_Quon/Root/PinnedFolders.h"
#include "Orvane_Quon/Root/SavedSearches.h"
#include "Orvane_Quon/Settings/GettingReadySettings.h"
#include "Orvane_Quon/Settings/SettingsWords.h"
#include "Platform/DesktopApps.h"
#include "Platform/MemoryRelief.h"
#include "Platform/PowerProfiles.h"
#include "Platform/ThreadScheduling.h"
#include "Platform/UserFolders.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace orvane::quon {

QStringList QuonProduct::standardFolders(const QString &home)
{
    // The user's own home names its folders through the desktop, in the user's language; a sandbox
    // folder has them under their plain names.
    return platform::existingFolders(platform::UserFolderPlaces::of(home));
}

homeui::HomeModel::Options QuonProduct::homeOptions(const QString &home, const QString &support)
{
    homeui::HomeModel::Options options
        = homeui::HomeModel::Options::make(home, standardFolders(home), QStringList { home });
    options.snapshotFile = support + QStringLiteral("/Library/home.json");
    // Read here, on the worker that makes the options, so that the Home page is first made from it.
    options.snapshotRead = homeui::HomeSnapshot::readFile(*options.snapshotFile);
    options.storageOnDemand = true;
    // The recent files of a shown snapshot are read again once the start has settled (a few seconds).
    options.startRefreshDelay = std::chrono::seconds(10);
    // A first start's parts come in over a few tenths of a second once the walk is done: the page
    // and the sidebar are made again twice for them (the first part, then the rest), not per part.
    options.pace = std::chrono::milliseconds(250);
    return options;
}

QuonProduct::QuonProduct(live::OrvaneQuon quon, std::unique_ptr<SettingsStore> store,
                         homeui::HomeModel::Options homeOptions, QObject *parent)
    : QObject(parent)
    , m_live(std::move(quon))
    , m_store(std::move(store))
    , m_window(std::make_unique<QuonWindowState>(*m_store))
    , m_gettingReady(std::make_unique<GettingReadySettings>(*m_store))
    , m_updateStatus(std::make_unique<UpdateStatus>(UpdateStatus { UpdateStatus::Idle {} }))
{
    // A copy that knows it has no feed says so from the start, rather than promising a daily look.
    if (!m_live.updater || !m_live.updater->isSetUp())
        *m_updateStatus = UpdateStatus { UpdateStatus::NotSetUp {} };
    m_home = std::make_unique<homeui::HomeModel>(*m_live.library, m_live.storage.get(),
                                                 std::move(homeOptions), Clock::system());
    m_removals = std::make_unique<QuonRemovals>(QuonRemovals::Sources {
        m_live.trash, m_live.startup, m_home.get(),
        [this](const QString &title, const QString &message, const QString &confirm, bool destructive) {
            return m_window->ask(title, message, confirm, destructive);
        },
        [this](const design::Confirmation &confirmation) { m_window->show(confirmation); },
        [this] { return m_checkup->readCheckup(); },
        [this](const QStringList &paths) { m_navigation->choose(m_navigation->current(), paths); } });
    gettingReady::setSharedStore(m_gettingReady.get());
    m_homePage = std::make_unique<homeui::HomePageState>();
    m_homePage->setModel(m_home.get());
    m_homePage->setAppName(QCoreApplication::applicationName());
    m_savedSearches = std::make_unique<SavedSearches>(*m_store);
    m_pins = std::make_unique<PinnedFolders>(*m_store, m_home->options().home, m_home->options().locations);
    makeHomeWindow();
    m_storage = std::make_unique<machineui::StorageModel>(*m_live.storage);
    // Home's caches card and the Storage page tell of the same scan, whichever page made it.
    connect(m_storage.get(), &machineui::StorageModel::overviewChanged, m_home.get(),
            [home = m_home.get()] { home->storageDidChange(); });
    m_storagePage = std::make_unique<machineui::StoragePageState>(
        *m_storage, QCoreApplication::applicationName(), Clock::system());
    // The Storage page's requests go to Home's clean-up; its permission links to their settings pane.
    connect(m_storagePage.get(), &machineui::StoragePageState::ask, this, [this] { requestCleanUp(); });
    connect(m_storagePage.get(), &machineui::StoragePageState::openSettings, this,
            [this](const QString &permission) {
                if (const auto address = permissionSettingsAddress(permission))
                    static_cast<void>(
                        openSettings(*address, QStringLiteral("Privacy & Security"))); // runs on
            });
    makeHealthModels();
    m_fileCommands = new design::FileCommandsValue(fileCommands(), this);
    m_ledger = std::make_unique<machineui::LedgerModel>(m_live.ledger);
    machineui::PrivacyPageState::Options privacy;
    privacy.appName = QCoreApplication::applicationName();
    privacy.updateHost = machineui::PrivacyPageState::releaseUpdateHost();
    m_privacyPage = std::make_unique<machineui::PrivacyPageState>(*m_ledger, privacy);
    // Home in front keeps the Home model active; the live readings follow the window and the panel.
    m_home->setActive(m_window->page() == QuonPage::home);
    connect(m_window.get(), &QuonWindowState::pageChanged, this, [this] {
        m_home->setActive(m_window->page() == QuonPage::home);
        updateSampling();
        emit targetChanged();
    });
    connect(m_window.get(), &QuonWindowState::windowVisibleChanged, this, [this] {
        const bool visible = m_window->windowVisible();
        m_checkup->setWindowVisible(visible);
        updateSampling();
        if (!visible)
            offload(Quality::background, [] { platform::handMemoryBack(); });
    });
    connect(m_window.get(), &QuonWindowState::panelOpenChanged, this, &QuonProduct::updateSampling);
    // Memory the making and the first readings left free goes back to the system a while later.
    QTimer::singleShot(std::chrono::seconds(20), this,
                       [] { offload(Quality::background, [] { platform::handMemoryBack(); }); });
}

namespace {

// The view settings of a normal run kept in the user's settings store, each as a two-string list: its
// kind ("text" or "number") and the value, numbers written without the locale.
std::shared_ptr<homeui::ViewMemory> productViewMemory(SettingsStore &store)
{
    return std::make_shared<homeui::ViewMemory>(
        [&store](const QString &key) -> QVariant {
            const std::optional<QStringList> kept = store.strings(key);
            if (!kept || kept->size() != 2)
                return {};
            if (kept->constFirst() == u"text")
                return kept->constLast();
            bool ok = false;
            const double number = kept->constLast().toDouble(&ok);
            if (kept->constFirst() == u"number" && ok)
                return number;
            return {};
        },
        [&store](const QVariant &value, const QString &key) {
            if (value.typeId() == QMetaType::QString)
                static_cast<void>(store.setStrings({ QStringLiteral("text"), value.toString() }, key));
            else if (value.canConvert<double>())
                static_cast<void>(store.setStrings(
                    { QStringLiteral("number"), QString::number(value.toDouble(), 'g', 17) }, key));
        });
}

} // namespace

// The home window shown as the Home page: its history, its command hub and the shell that makes the
// pages of its destinations from the library and the Home model's figures. A sandbox run keeps the
// view settings in memory only, leaving the user's own alone.
void QuonProduct::makeHomeWindow()
{
    m_navigation = std::make_unique<homeui::HomeNavigation>(homeui::HomeDestination::home(), 50);
    m_commands = std::make_unique<homeui::HomeCommands>();
    homeui::HomeModel *model = m_home.get();
    const QPointer<QuonProduct> self(this);
    homeui::HomeFacts facts;
    facts.library = m_live.library;
    facts.home = m_home->options().home;
    facts.reach = m_home->options().reach;
    facts.knownTotals = [model](const homeui::HomeDestination &asked) { return model->knownTotals(asked); };
    facts.cleanUpCard = [model](SmartList list) { return model->cleanUpCard(list); };
    facts.open = [self](const FileItem &file) {
        if (self)
            static_cast<void>(self->open(QUrl::fromLocalFile(file.path))); // runs on
    };
    facts.ask = [self](const homeui::HomeRequest &request) {
        if (self)
            static_cast<void>(self->handle(request)); // runs until the question is answered
    };
    facts.saving = homeui::SearchSaving {
        [self](const QString &words) { return self && self->isSearchSaved(words); },
        [self](const QString &words) {
            if (self)
                self->saveSearch(words);
        },
    };
    m_homeShell = std::make_unique<homeui::HomeShell>(facts, m_navigation.get(), m_commands.get(),
                                                      m_live.isSandbox ? homeui::ViewMemory::inMemory()
                                                                       : productViewMemory(*m_store));
    // Removed files leave the pages as soon as they are in the Trash, and each new reading (after a
    // removal, an Undo or a change on disk) loads the shown page again.
    m_homeShell->follow(model);
    connect(m_navigation.get(), &homeui::HomeNavigation::currentChanged, this, [this] {
        if (m_window->page() == QuonPage::home)
            emit targetChanged();
    });
    m_homePage->setCommands(m_commands.get());
    m_homePage->opener = facts.open;
    homeui::HomeNavigation *navigation = m_navigation.get();
    m_homePage->onGo
        = [navigation](const homeui::HomeDestination &destination) { navigation->go(destination); };
}

QString QuonProduct::agentUnavailableText() const
{
    const std::optional<AgentAvailability> why = agentUnavailable();
    return why ? toString(*why) : QString();
}

QuonTarget QuonProduct::target() const
{
    if (m_window->page() == QuonPage::home)
        return QuonTarget::home(m_navigation->current());
    return QuonTarget::page(m_window->page());
}

void QuonProduct::refreshHome()
{
    static_cast<void>(m_home->read(true)); // the model tells its reading
}

void QuonProduct::requestCleanUp()
{
    m_window->setPage(QuonPage::home);
    m_navigation->requestCleanUp();
}

// A request of the home window: removals go to the removals, freeing space shows the Storage page.
QCoro::Task<> QuonProduct::handle(homeui::HomeRequest request)
{
    if (request.isDeletion()) {
        co_await m_removals->deleteFiles(request.files);
        co_return;
    }
    if (request.kind == homeui::HomeRequestKind::FreeSpace)
        m_window->setPage(QuonPage::storage);
}

// The health page's models: live readings every two seconds, the stored record, the checkup that
// reads the newest live reading, and Balance the Load, which asks before it acts.
void QuonProduct::makeHealthModels()
{
    m_vitals = std::make_unique<machineui::VitalsModel>(*m_live.vitals, std::chrono::milliseconds(2000),
                                                        [] { return std::chrono::steady_clock::now(); });
    m_healthHistory = std::make_unique<machineui::HealthHistoryModel>(
        m_live.health, [] { return QDateTime::currentDateTimeUtc(); });
    m_lowPower = std::make_unique<platform::PowerProfilesLowPower>();
    machineui::VitalsModel *vitals = m_vitals.get();
    m_checkup = std::make_unique<machineui::CheckupModel>(
        *m_live.checkup, *m_live.activity, [vitals] { return vitals->latest(); },
        machineui::CheckupModel::Machine { nullptr, &platform::processorsOfTheComputer, m_lowPower.get(),
                                           QLocale() });
    m_checkup->setSandbox(m_live.isSandbox);
    machineui::CheckupModel *checkup = m_checkup.get();
    m_vitals->setOnSnapshot(
        [checkup](const VitalsSnapshot &snapshot) { checkup->updateLoadFinding(snapshot); });
    const QPointer<QuonProduct> self(this);
    m_checkup->setActions(machineui::CheckupModel::Actions {
        [self](const CheckupAction &action) {
            if (self)
                self->perform(action);
        },
        [self](const design::Confirmation &confirmation) {
            if (self)
                self->window().show(confirmation);
        },
        [self](const QString &path) {
            if (self)
                static_cast<void>(self->reveal(path)); // runs on
        },
    });
    m_checkupPage
        = std::make_unique<machineui::CheckupPageState>(*m_checkup, platform::installedApps(), QLocale());
    m_balance = std::make_unique<machineui::BalanceModel>(
        machineui::BalanceModel::engineOver(m_live.balancing),
        [this](QList<BalanceCandidate> candidates) { return askBalance(std::move(candidates)); });
    m_processLook = std::make_unique<machineui::ProcessLook>(machineui::ProcessLook::live());
    [[maybe_unused]] QCoro::Task<> looking = lookForSettingsApp();
}

QCoro::Task<> QuonProduct::lookForSettingsApp()
{
    if (!m_live.workspace)
        co_return;
    const QPointer<QuonProduct> self(this);
    const std::shared_ptr<tools::MacWorkspace> workspace = m_live.workspace;
    // A settings link is opened by the desktop's settings program: none answers where none is installed.
    const std::optional<QUrl> app
        = co_await workspace->defaultAppForLink(machineui::HealthFigures::sleepSettingsLink());
    if (self)
        self->m_vitals->figures()->setSettingsAppInstalled(app.has_value());
}

QCoro::Task<bool> QuonProduct::askBalance(QList<BalanceCandidate> candidates)
{
    const std::optional<VitalsSnapshot> &latest = m_vitals->latest();
    const bool efficiencyCores = latest && latest->cpu.efficiencyCores > 0;
    const machineui::BalanceModel::Confirmation words
        = machineui::BalanceModel::confirmationText(candidates, efficiencyCores);
    QFuture<bool> answer = m_window->ask(words.title, words.message, tr("Balance"));
    const bool confirmed = co_await answer;
    co_return confirmed;
}

// The page states read their models as they go: they go first, then the models, then the services,
// while the waits the services cancel as they go can still wake on this thread and end.
QuonProduct::~QuonProduct()
{
    finish();
    if (&gettingReady::sharedStore() == m_gettingReady.get())
        gettingReady::setSharedStore(nullptr);
    m_privacyPage.reset();
    m_checkupPage.reset();
    m_storagePage.reset();
    m_homePage.reset();
    m_homeShell.reset();
    m_balance.reset();
    m_processLook.reset();
    m_checkup.reset();
    m_healthHistory.reset();
    m_vitals.reset();
    m_ledger.reset();
    m_storage.reset();
    m_removals.reset();
    m_home.reset();
    m_commands.reset();
    m_navigation.reset();
    m_live = live::OrvaneQuon {};
    settle([] { return false; });
}

void QuonProduct::settle(const std::function<bool()> &busy)
{
    static constexpr Quality qualities[]
        = { Quality::userInitiated, Quality::utility, Quality::background, Quality::programs };
    const QDeadlineTimer deadline(std::chrono::seconds(10));
    for (;;) {
        for (const Quality quality : qualities)
            poolFor(quality).waitForDone();
        // The actors' jobs too: one may still read a file for a model that is going.
        SerialExecutor::waitUntilAllIdle(
            std::chrono::milliseconds(std::max<qint64>(deadline.remainingTime(), 0)));
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        bool idle = !busy();
        for (const Quality quality : qualities)
            idle = idle && poolFor(quality).activeThreadCount() == 0;
        if (idle || deadline.hasExpired())
            break;
    }
}

void QuonProduct::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_home->stop();
    // Written as a quit leaves it: the settling below waits for the write.
    static_cast<void>(m_home->keep());
    m_vitals->stopSampling();
    m_checkup->setWindowVisible(false);
    m_window->refuseQuestions();
    // Recording ends with the application: the minute in progress is written before the record goes.
    const auto recording = std::make_shared<bool>(m_live.health != nullptr);
    const auto stop
        = [](std::shared_ptr<HealthRecordKeeping> health, std::shared_ptr<bool> stopping) -> QCoro::Task<> {
        co_await health->stopRecording();
        *stopping = false;
    };
    if (*recording)
        static_cast<void>(stop(m_live.health, recording)); // awaited by the settling below
    // The work handed to workers ends first, as its answers are what the suspended readings wait for;
    // then the readings (and the services' own refreshes the pages started) take those answers on this
    // thread and end, or hand on more work, waited for in the next round.
    settle([this, recording] {
        return *recording || m_home->isRunning() || m_home->readsNow() || m_balance->isBusy();
    });
}

void QuonProduct::updateSampling()
{
    if (m_finished)
        return;
    const bool wanted = m_window->windowVisible() || m_window->panelOpen();
    if (!wanted)
        m_vitals->stopSampling();
    // Of the window, only the Health page draws the live readings. Behind the other pages they follow
    // the health record's pace, whose readings the sampler takes anyway, and are current when it opens.
    m_vitals->setSeen(m_window->panelOpen()
                      || (m_window->windowVisible() && m_window->page() == QuonPage::health));
    if (wanted)
        m_vitals->ensureSampling();
}

void QuonProduct::start()
{
    static_cast<void>(m_home->run()); // runs until stop()
}

void QuonProduct::startRecording()
{
    if (!m_finished && m_live.health)
        static_cast<void>(m_live.health->startRecording()); // runs until finish()
}

void QuonProduct::setUpdateStatus(const UpdateStatus &status)
{
    if (*m_updateStatus == status)
        return;
    *m_updateStatus = status;
    emit updateStatusChanged();
}

QString QuonProduct::updateLine() const
{
    return quon::updateLine(*m_updateStatus, QLocale());
}

bool QuonProduct::checksForUpdates() const
{
    return m_updateStatus->is<UpdateStatus::Checking>();
}

bool QuonProduct::updatesSetUp() const
{
    return !m_updateStatus->is<UpdateStatus::NotSetUp>();
}

QCoro::Task<> QuonProduct::checkForUpdates()
{
    if (!m_live.updater || !updatesSetUp())
        co_return;
    setUpdateStatus(UpdateStatus { UpdateStatus::Checking {} });
    const QPointer<QuonProduct> self(this);
    const std::shared_ptr<gate::AppUpdating> updater = m_live.updater;
    const UpdateStatus status = co_await updater->check();
    if (self)
        self->setUpdateStatus(status);
}

void QuonProduct::startUpdateCheck()
{
    static_cast<void>(checkForUpdates()); // runs on; the status tells its end
}

QString QuonProduct::panelShortcut() const
{
    const std::optional<QStringList> stored = m_store->strings(settingsKey::panelShortcut);
    if (stored && !stored->isEmpty()) {
        // A chord an earlier version stored in its own form reads as the desktop's form.
        const std::optional<machineui::HotKeyChord> chord
            = machineui::HotKeyChord::ofSetting(stored->constFirst());
        return chord ? chord->words : stored->constFirst();
    }
    return machineui::HotKeyChord::controlOptionSpace().words;
}

void QuonProduct::setPanelShortcut(const QString &given)
{
    const std::optional<machineui::HotKeyChord> chord = machineui::HotKeyChord::ofSetting(given);
    const QString words = chord ? chord->words : given;
    const QString before = panelShortcut();
    if (!m_store->setStrings({ words }, settingsKey::panelShortcut))
        return;
    if (before != words)
        emit panelShortcutChanged();
    if (m_onShortcut)
        m_onShortcut(words);
}

void QuonProduct::setShortcutProblem(const std::optional<QString> &problem)
{
    if (m_shortcutProblem == problem)
        return;
    m_shortcutProblem = problem;
    emit shortcutProblemChanged();
}

QVariantList QuonProduct::panelShortcutChoices() const
{
    QVariantList choices;
    for (const machineui::HotKeyChord &chord : panelShortcutChords()) {
        choices.append(QVariantMap { { QStringLiteral("symbols"), chord.symbols },
                                     { QStringLiteral("words"), chord.words } });
    }
    choices.append(QVariantMap { { QStringLiteral("symbols"), panelShortcutOff },
                                 { QStringLiteral("words"), panelShortcutOff } });
    return choices;
}

void QuonProduct::setPanelAvailable(bool available)
{
    if (m_panelAvailable == available)
        return;
    m_panelAvailable = available;
    emit panelAvailableChanged();
}

QString QuonProduct::everydayFolders() const
{
    return nameList(platform::everydayFolderNames(m_live.home));
}

QString QuonProduct::version() const
{
    return QCoreApplication::applicationVersion();
}

} // namespace orvane::quon

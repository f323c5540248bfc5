// The application's one root model: it holds the live services, the settings store, the page models
// and the main window's own state (`QuonWindowState`: the page in front, the sidebar, the question, the
// confirmation, the welcome) for the life of the process, and follows that state. Main thread only.
#pragma once

#include "OrvaneDesign/Page/FileCommands.h"
#include "OrvaneHomeUI/HomeModel/HomeModel.h"
#include "OrvaneQuonLive/Making/OrvaneQuon.h"
#include "OrvaneSpec/Agent/AgentAvailability.h"
#include "OrvaneSpec/Health/Checkup.h"
#include "OrvaneSpec/Library/FileItem.h"
#include "Orvane_Quon/Root/QuonRemovals.h"
#include "Orvane_Quon/Root/QuonWindowState.h"
#include "Orvane_Quon/Settings/SettingsStore.h"

#include <QCoroTask>
#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QUrl>
#include <QUuid>
#include <QVariant>
#include <qqmlintegration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

class QTimer;

namespace orvane::homeui {
class HomeCommands;
class HomeNavigation;
class HomePageState;
class HomeShell;
struct HomeRequest;
} // namespace orvane::homeui
namespace orvane::machineui {
class BalanceModel;
class CheckupModel;
class CheckupPageState;
class HealthHistoryModel;
class LedgerModel;
class PrivacyPageState;
class ProcessLook;
class StorageModel;
class StoragePageState;
class VitalsModel;
} // namespace orvane::machineui

namespace orvane::platform {
class PowerProfilesLowPower;
}
namespace orvane {
struct BalanceCandidate;
struct UpdateStatus;
} // namespace orvane
namespace orvane::design {
class FileCommandsValue;
struct Confirmation;
} // namespace orvane::design

namespace orvane::quon {

class GettingReadySettings;
class PinnedFolders;
class SavedSearches;

// Where the main window points: one of its own pages, or a destination of the home window.
struct QuonTarget {
    std::variant<QuonPage, homeui::HomeDestination> value;

    static QuonTarget page(QuonPage page) { return { page }; }
    static QuonTarget home(const homeui::HomeDestination &destination) { return { destination }; }
    bool operator==(const QuonTarget &) const = default;
};

class QuonProduct : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application makes its root model.")
    Q_MOC_INCLUDE("OrvaneHomeUI/HomePage/HomePageState.h")
    Q_MOC_INCLUDE("OrvaneHomeUI/Shell/HomeShell.h")
    Q_MOC_INCLUDE("OrvaneDesign/Page/FileCommands.h")
    Q_MOC_INCLUDE("Orvane_Quon/Root/SavedSearches.h")
    Q_MOC_INCLUDE("OrvaneMachineUI/StoragePage/StoragePageState.h")
    Q_MOC_INCLUDE("OrvaneMachineUI/Health/VitalsModel.h")
    Q_MOC_INCLUDE("OrvaneMachineUI/Health/HealthHistoryModel.h")
    Q_MOC_INCLUDE("OrvaneMachineUI/Checkup/CheckupModel.h")
    Q_MOC_INCLUDE("OrvaneMachineUI/Checkup/CheckupPageState.h")
    Q_MOC_INCLUDE("OrvaneMachineUI/BalanceModel/BalanceModel.h")
    Q_MOC_INCLUDE("OrvaneMachineUI/BalanceModel/ProcessLook.h")
    Q_MOC_INCLUDE("OrvaneMachineUI/PrivacyPage/PrivacyPageState.h")
    Q_PROPERTY(orvane::quon::QuonWindowState *window READ windowState CONSTANT)
    Q_PROPERTY(bool isSandbox READ isSandbox CONSTANT)
    Q_PROPERTY(QString agentUnavailable READ agentUnavailableText CONSTANT)
    Q_PROPERTY(QString updateLine READ updateLine NOTIFY updateStatusChanged)
    Q_PROPERTY(bool checksForUpdates READ checksForUpdates NOTIFY updateStatusChanged)
    Q_PROPERTY(bool updatesSetUp READ updatesSetUp NOTIFY updateStatusChanged)
    Q_PROPERTY(QString panelShortcut READ panelShortcut WRITE setPanelShortcut NOTIFY panelShortcutChanged)
    Q_PROPERTY(QVariantList panelShortcutChoices READ panelShortcutChoices CONSTANT)
    Q_PROPERTY(QString shortcutProblem READ shortcutProblemText NOTIFY shortcutProblemChanged)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString supportFolder READ supportFolder CONSTANT)
    // The names of the folders Home shows first, as the desktop names them: "Schreibtisch, Dokumente and
    // Downloads".
    Q_PROPERTY(QString everydayFolders READ everydayFolders CONSTANT)
    // Whether the desktop shows the tray icon, so that its panel (and the shortcut that opens it) exists.
    Q_PROPERTY(bool panelAvailable READ panelAvailable NOTIFY panelAvailableChanged)
    Q_PROPERTY(orvane::homeui::HomePageState *homePage READ homePage CONSTANT)
    Q_PROPERTY(orvane::homeui::HomeShell *homeShell READ homeShell CONSTANT)
    Q_PROPERTY(orvane::design::FileCommandsValue *fileCommands READ fileCommandsValue CONSTANT)
    Q_PROPERTY(orvane::quon::SavedSearches *savedSearches READ savedSearches CONSTANT)
    Q_PROPERTY(orvane::quon::QuonRemovals *removals READ removals CONSTANT)
    Q_PROPERTY(orvane::machineui::StoragePageState *storagePage READ storagePage CONSTANT)
    Q_PROPERTY(orvane::machineui::VitalsModel *vitals READ vitalsModel CONSTANT)
    Q_PROPERTY(orvane::machineui::HealthHistoryModel *healthHistory READ healthHistoryModel CONSTANT)
    Q_PROPERTY(orvane::machineui::CheckupPageState *checkupPage READ checkupPage CONSTANT)
    Q_PROPERTY(orvane::machineui::BalanceModel *balance READ balanceModel CONSTANT)
    Q_PROPERTY(orvane::machineui::ProcessLook *processLook READ processLook CONSTANT)
    Q_PROPERTY(orvane::machineui::PrivacyPageState *privacyPage READ privacyPage CONSTANT)

public:
    // The standard folders of `home` that exist, in the order Desktop, Documents, Downloads, Pictures,
    // Movies, Music: the desktop's own on the user's home folder, the plain names in any other (a
    // sandbox). Reads the disk.
    static QStringList standardFolders(const QString &home);
    // The Home model's options for a home folder and its support folder: the standard folders as the
    // sidebar's locations, the home folder as the reach, the snapshot in the support folder, storage
    // read when the page asks. Reads the disk: call it off the main thread.
    static homeui::HomeModel::Options homeOptions(const QString &home, const QString &support);
    static homeui::HomeModel::Options homeOptions(const live::OrvaneQuon &quon)
    {
        return homeOptions(quon.home, quon.support);
    }

    // Takes the services and the run's settings store; `homeOptions` comes from the function above.
    QuonProduct(live::OrvaneQuon quon, std::unique_ptr<SettingsStore> store,
                homeui::HomeModel::Options homeOptions, QObject *parent = nullptr);
    ~QuonProduct() override;

    const live::OrvaneQuon &live() const { return m_live; }
    SettingsStore &store() const { return *m_store; }
    homeui::HomeModel &home() const { return *m_home; }
    homeui::HomePageState *homePage() const { return m_homePage.get(); }
    // The home window shown as the Home page: its history, its command hub and the models of its pages.
    homeui::HomeNavigation &navigation() const { return *m_navigation; }
    homeui::HomeCommands &commands() const { return *m_commands; }
    homeui::HomeShell *homeShell() const { return m_homeShell.get(); }
    SavedSearches *savedSearches() const { return m_savedSearches.get(); }
    PinnedFolders &pins() const { return *m_pins; }
    machineui::StorageModel &storage() const { return *m_storage; }
    machineui::StoragePageState *storagePage() const { return m_storagePage.get(); }
    machineui::VitalsModel &vitals() const { return *m_vitals; }
    machineui::VitalsModel *vitalsModel() const { return m_vitals.get(); }
    machineui::HealthHistoryModel *healthHistoryModel() const { return m_healthHistory.get(); }
    machineui::CheckupModel &checkup() const { return *m_checkup; }
    machineui::CheckupPageState *checkupPage() const { return m_checkupPage.get(); }
    machineui::BalanceModel &balance() const { return *m_balance; }
    machineui::BalanceModel *balanceModel() const { return m_balance.get(); }
    machineui::ProcessLook *processLook() const { return m_processLook.get(); }
    machineui::LedgerModel &ledger() const { return *m_ledger; }
    machineui::PrivacyPageState *privacyPage() const { return m_privacyPage.get(); }
    bool isSandbox() const { return m_live.isSandbox; }
    // Why the agent cannot run: this edition makes no agent engine, so never none. The window's pages
    // hold it (`PageContext.agentUnavailable`), and their file menus then offer no Ask entry.
    std::optional<AgentAvailability> agentUnavailable() const { return AgentAvailability::unavailable; }
    QString agentUnavailableText() const;

    // The main window's own state. Home in front keeps the Home model active; the live readings sample
    // while the window can be seen or the panel is open; a window that hides hands memory back.
    QuonWindowState &window() const { return *m_window; }
    QuonWindowState *windowState() const { return m_window.get(); }
    // The page in front, or the home window's destination while Home is in front.
    QuonTarget target() const;
    // Starts or stops the live readings by the window's two flags; start-up calls it once at its end,
    // as neither flag changes on a normal launch.
    void updateSampling();

    // The update check's state, as the Settings page says it.
    const UpdateStatus &updateStatus() const { return *m_updateStatus; }
    void setUpdateStatus(const UpdateStatus &status);
    QString updateLine() const;
    bool checksForUpdates() const;
    // False when this copy has no update feed: no check can run, so none is offered.
    bool updatesSetUp() const;
    // Asks the updater for a new version: the state is "checking" until it answers. A copy without
    // updates set up starts none and keeps saying so.
    QCoro::Task<> checkForUpdates();
    Q_INVOKABLE void startUpdateCheck();

    // The words of the global shortcut's chord: the first stored under "panelShortcut", else
    // Control-Option-Space. Setting it stores it and hands it to the action given for it.
    QString panelShortcut() const;
    void setPanelShortcut(const QString &words);
    void setOnShortcut(std::function<void(const QString &)> action) { m_onShortcut = std::move(action); }
    // Why the chosen shortcut could not be registered; none when it was, or when it is off.
    QString shortcutProblemText() const { return m_shortcutProblem.value_or(QString()); }
    void setShortcutProblem(const std::optional<QString> &problem);
    // Each offered chord as "symbols" and "words", then "Off".
    QVariantList panelShortcutChoices() const;
    bool panelAvailable() const { return m_panelAvailable; }
    void setPanelAvailable(bool available);

    QString version() const;
    QString supportFolder() const { return m_live.support; }
    QString everydayFolders() const;

    // The home window's refresh button: Home reads again (once more after a reading that runs).
    Q_INVOKABLE void refreshHome();
    // Shows Home and has it raise its clean-up request (the menu's Clean Up, the checkup's clean-up).
    void requestCleanUp();

    // ---- requests, removals and Undo ------------------------------------------------------------

    // The removals: the trash question's files, the move to the Trash, turning off a startup item, and
    // the one act Undo puts back.
    QuonRemovals *removals() const { return m_removals.get(); }
    // A request of the home window: a deletion goes to the removals, the two free-space sentences show
    // the Storage page, anything else is dropped. Ends when the question is answered and the move is
    // done.
    QCoro::Task<> handle(homeui::HomeRequest request);

    // ---- actions for pages, file views and menus ---------------------------------------------------

    // Carries out a checkup finding's or button's action; returns at once.
    void perform(const CheckupAction &action);
    QCoro::Task<> openSettings(QString link, QString title);
    // The settings address of a privacy permission ("filesAndFolders", "fullDiskAccess",
    // "accessibility"); none for another name.
    static std::optional<QString> permissionSettingsAddress(const QString &permission);
    QCoro::Task<> reveal(QString path);
    QCoro::Task<> open(QUrl file);
    // Hands the files to the mail program; when nothing was sent, the confirmation says why.
    QCoro::Task<> share(QList<QUrl> files);
    // Asks, then restarts the computer.
    QCoro::Task<> restart();
    // The file actions every page's file views offer, holding the product weakly.
    design::FileCommands fileCommands();
    design::FileCommandsValue *fileCommandsValue() const { return m_fileCommands; }
    // A file item for a file address, from what the file system tells of it.
    static FileItem fileItem(const QUrl &file);
    bool isSearchSaved(const QString &sentence) const;
    void saveSearch(const QString &sentence);

    // The long-running readings that start with the application: the Home model's run.
    void start();
    // Keeps the health record from now on, a point a minute, with the window seen or not; finish()
    // stops it, writing the minute in progress.
    void startRecording();
    // Ends the readings the product started and waits for the work they handed to workers, so that
    // none outlives the product (nor touches what the process frees at its end). Runs the event loop
    // until they have ended; the destructor calls it when nobody did.
    void finish();

signals:
    // The page or the home window's destination changed.
    void targetChanged();
    void updateStatusChanged();
    void panelShortcutChanged();
    void shortcutProblemChanged();
    void panelAvailableChanged();

private:
    // The question before Balance the Load, in the balance model's own words.
    QCoro::Task<bool> askBalance(QList<BalanceCandidate> candidates);
    void makeHealthModels();
    // Asks the desktop whether it has the settings application the sleep card's words send the person
    // to, and tells the health figures.
    QCoro::Task<> lookForSettingsApp();
    void makeHomeWindow();
    // Waits for the workers' work and hands its answers to the waiting readings, round after round,
    // until the workers are idle and `busy` answers false, or ten seconds have passed.
    static void settle(const std::function<bool()> &busy);

    live::OrvaneQuon m_live;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<QuonWindowState> m_window; // before every model whose questions it shows
    std::unique_ptr<GettingReadySettings> m_gettingReady;
    std::unique_ptr<homeui::HomeModel> m_home;
    std::unique_ptr<QuonRemovals> m_removals;
    std::unique_ptr<homeui::HomePageState> m_homePage;
    std::unique_ptr<homeui::HomeNavigation> m_navigation;
    std::unique_ptr<homeui::HomeCommands> m_commands;
    std::unique_ptr<homeui::HomeShell> m_homeShell;
    std::unique_ptr<SavedSearches> m_savedSearches;
    std::unique_ptr<PinnedFolders> m_pins;
    design::FileCommandsValue *m_fileCommands = nullptr;
    std::unique_ptr<machineui::StorageModel> m_storage;
    std::unique_ptr<machineui::StoragePageState> m_storagePage;
    std::unique_ptr<platform::PowerProfilesLowPower> m_lowPower;
    std::unique_ptr<machineui::VitalsModel> m_vitals;
    std::unique_ptr<machineui::HealthHistoryModel> m_healthHistory;
    std::unique_ptr<machineui::CheckupModel> m_checkup;
    std::unique_ptr<machineui::CheckupPageState> m_checkupPage;
    std::unique_ptr<machineui::BalanceModel> m_balance;
    std::unique_ptr<machineui::ProcessLook> m_processLook;
    std::unique_ptr<machineui::LedgerModel> m_ledger;
    std::unique_ptr<machineui::PrivacyPageState> m_privacyPage;
    bool m_finished = false;
    std::unique_ptr<UpdateStatus> m_updateStatus;
    std::function<void(const QString &)> m_onShortcut;
    std::optional<QString> m_shortcutProblem;
    bool m_panelAvailable = true;
};

} // namespace orvane::quon

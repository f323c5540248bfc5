// The application's one root model: it holds the live services, the settings store and the page
// models for the life of the process, and the state the main window shares with its menus: the page
// in front, whether the window can be seen, whether the sidebar shows, the confirmation on screen and
// whether the welcome was seen. Main thread only.
#pragma once

#include "OrvaneHomeUI/HomeModel/HomeModel.h"
#include "OrvaneQuonLive/Making/OrvaneQuon.h"
#include "Orvane_Quon/Settings/SettingsStore.h"

#include <QObject>
#include <QVariant>
#include <qqmlintegration.h>

#include <memory>
#include <optional>

namespace orvane::homeui {
class HomePageState;
}
namespace orvane::agentui {
class StorageModel;
class StoragePageState;
} // namespace orvane::agentui

namespace orvane::quon {

// The pages of the main window, in the sidebar's and the Go menu's order.
enum class QuonPage { home, health, storage, privacy, settings };

inline constexpr QuonPage allQuonPages[]
    = { QuonPage::home, QuonPage::health, QuonPage::storage, QuonPage::privacy, QuonPage::settings };

// The page's name in QML and in the menus' represented objects ("home", "health", …).
QString quonPageName(QuonPage page);
// The page of a name; none for any other string.
std::optional<QuonPage> quonPageNamed(const QString &name);

class QuonProduct : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application makes its root model.")
    Q_MOC_INCLUDE("OrvaneHomeUI/HomePage/HomePageState.h")
    Q_MOC_INCLUDE("OrvaneAgentUI/StoragePage/StoragePageState.h")
    Q_PROPERTY(QString page READ pageName NOTIFY pageChanged)
    Q_PROPERTY(bool homeMade READ homeMade NOTIFY homeMadeChanged)
    Q_PROPERTY(bool welcomed READ welcomed WRITE setWelcomed NOTIFY welcomedChanged)
    Q_PROPERTY(QVariant confirmation READ confirmation CONSTANT)
    Q_PROPERTY(bool sidebarShown READ sidebarShown WRITE setSidebarShown NOTIFY sidebarShownChanged)
    Q_PROPERTY(bool windowVisible READ windowVisible WRITE setWindowVisible NOTIFY windowVisibleChanged)
    Q_PROPERTY(bool isSandbox READ isSandbox CONSTANT)
    Q_PROPERTY(orvane::homeui::HomePageState *homePage READ homePage CONSTANT)
    Q_PROPERTY(orvane::agentui::StoragePageState *storagePage READ storagePage CONSTANT)

public:
    // Below this window width the sidebar gives way to the page; it comes back from `sidebarReturnWidth`
    // on, so a width between the two never makes it flicker.
    static constexpr double sidebarHideWidth = 876;
    static constexpr double sidebarReturnWidth = 900;

    // The Home model's options for the services' home folder: its standard folders that exist as the
    // sidebar's locations, the home folder as the reach, the snapshot in the support folder. Reads the
    // disk: call it off the main thread.
    static homeui::HomeModel::Options homeOptions(const live::OrvaneQuon &quon);

    // Takes the services and the run's settings store; `homeOptions` comes from the function above.
    QuonProduct(live::OrvaneQuon quon, std::unique_ptr<SettingsStore> store,
                homeui::HomeModel::Options homeOptions, QObject *parent = nullptr);
    ~QuonProduct() override;

    const live::OrvaneQuon &live() const { return m_live; }
    SettingsStore &store() const { return *m_store; }
    homeui::HomeModel &home() const { return *m_home; }
    homeui::HomePageState *homePage() const { return m_homePage.get(); }
    agentui::StorageModel &storage() const { return *m_storage; }
    agentui::StoragePageState *storagePage() const { return m_storagePage.get(); }
    bool isSandbox() const { return m_live.isSandbox; }

    QuonPage page() const { return m_page; }
    QString pageName() const { return quonPageName(m_page); }
    bool homeMade() const { return m_homeMade; }
    // Brings a page to the front; Home, once shown, is made for good.
    void setPage(QuonPage page);
    // The same by the page's name; an unknown name changes nothing.
    Q_INVOKABLE void showPage(const QString &name);

    bool welcomed() const { return m_welcomed; }
    // Stores the value every time it is set; notifies only a change.
    void setWelcomed(bool welcomed);
    QVariant confirmation() const { return {}; }

    bool sidebarShown() const { return m_sidebarShown; }
    // The user's own choice: the sidebar stays as chosen until the user or the width changes it.
    void setSidebarShown(bool shown);
    // Fits the sidebar to the window's width: hides it when the window gets narrower than
    // `sidebarHideWidth`, and brings back only a sidebar hidden that way once the width reaches
    // `sidebarReturnWidth`. A width of zero or less changes nothing.
    Q_INVOKABLE void layoutForWidth(double width);

    bool windowVisible() const { return m_windowVisible; }
    void setWindowVisible(bool visible);

    // The long-running readings that start with the application: the Home model's run.
    void start();

signals:
    void pageChanged();
    void homeMadeChanged();
    void welcomedChanged();
    void sidebarShownChanged();
    void windowVisibleChanged();

private:
    live::OrvaneQuon m_live;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<homeui::HomeModel> m_home;
    std::unique_ptr<homeui::HomePageState> m_homePage;
    std::unique_ptr<agentui::StorageModel> m_storage;
    std::unique_ptr<agentui::StoragePageState> m_storagePage;
    QuonPage m_page = QuonPage::home;
    bool m_homeMade = false;
    bool m_welcomed = false;
    bool m_sidebarShown = true;
    bool m_sidebarHiddenForRoom = false;
    bool m_windowVisible = true;
};

} // namespace orvane::quon

#include "Orvane_Quon/Root/QuonProduct.h"

#include "OrvaneAgentUI/StoragePage/StorageModel.h"
#include "OrvaneAgentUI/StoragePage/StoragePageState.h"
#include "OrvaneHomeUI/HomePage/HomePageState.h"
#include "OrvaneSpec/Concurrency/Clock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

namespace orvane::quon {

QString quonPageName(QuonPage page)
{
    switch (page) {
    case QuonPage::home:
        break;
    case QuonPage::health:
        return QStringLiteral("health");
    case QuonPage::storage:
        return QStringLiteral("storage");
    case QuonPage::privacy:
        return QStringLiteral("privacy");
    case QuonPage::settings:
        return QStringLiteral("settings");
    }
    return QStringLiteral("home");
}

std::optional<QuonPage> quonPageNamed(const QString &name)
{
    for (const QuonPage page : allQuonPages) {
        if (quonPageName(page) == name)
            return page;
    }
    return std::nullopt;
}

homeui::HomeModel::Options QuonProduct::homeOptions(const live::OrvaneQuon &quon)
{
    QStringList locations;
    for (const char *name : { "Desktop", "Documents", "Downloads", "Pictures", "Movies", "Music" }) {
        const QString folder = quon.home + u'/' + QString::fromLatin1(name);
        if (QFileInfo::exists(folder))
            locations.append(folder);
    }
    homeui::HomeModel::Options options
        = homeui::HomeModel::Options::make(quon.home, locations, QStringList { quon.home });
    options.snapshotFile = quon.support + QStringLiteral("/Library/home.json");
    options.storageOnDemand = true;
    return options;
}

QuonProduct::QuonProduct(live::OrvaneQuon quon, std::unique_ptr<SettingsStore> store,
                         homeui::HomeModel::Options homeOptions, QObject *parent)
    : QObject(parent)
    , m_live(std::move(quon))
    , m_store(std::move(store))
    , m_welcomed(m_store->boolValue(settingsKey::welcomed).value_or(false))
{
    m_home = std::make_unique<homeui::HomeModel>(*m_live.library, m_live.storage.get(),
                                                 std::move(homeOptions), Clock::system());
    m_homePage = std::make_unique<homeui::HomePageState>();
    m_homePage->setModel(m_home.get());
    m_homePage->setAppName(QCoreApplication::applicationName());
    m_storage = std::make_unique<agentui::StorageModel>(*m_live.storage);
    m_storagePage = std::make_unique<agentui::StoragePageState>(
        *m_storage, QCoreApplication::applicationName(), [] { return QDateTime::currentDateTimeUtc(); });
    setPage(QuonPage::home);
}

// The page states read their models as they go: they go first.
QuonProduct::~QuonProduct()
{
    m_storagePage.reset();
    m_homePage.reset();
    m_home->stop();
}

void QuonProduct::setPage(QuonPage page)
{
    if (page != m_page) {
        m_page = page;
        emit pageChanged();
    }
    m_home->setActive(m_page == QuonPage::home);
    if (m_page == QuonPage::home && !m_homeMade) {
        m_homeMade = true;
        emit homeMadeChanged();
    }
}

void QuonProduct::showPage(const QString &name)
{
    if (const auto page = quonPageNamed(name))
        setPage(*page);
}

void QuonProduct::setWelcomed(bool welcomed)
{
    m_store->setBool(welcomed, settingsKey::welcomed);
    if (m_welcomed == welcomed)
        return;
    m_welcomed = welcomed;
    emit welcomedChanged();
}

void QuonProduct::setSidebarShown(bool shown)
{
    m_sidebarHiddenForRoom = false;
    if (m_sidebarShown == shown)
        return;
    m_sidebarShown = shown;
    emit sidebarShownChanged();
}

void QuonProduct::layoutForWidth(double width)
{
    if (width <= 0)
        return;
    if (width < sidebarHideWidth && m_sidebarShown) {
        m_sidebarShown = false;
        m_sidebarHiddenForRoom = true;
        emit sidebarShownChanged();
    } else if (width >= sidebarReturnWidth && !m_sidebarShown && m_sidebarHiddenForRoom) {
        m_sidebarShown = true;
        m_sidebarHiddenForRoom = false;
        emit sidebarShownChanged();
    }
}

void QuonProduct::setWindowVisible(bool visible)
{
    if (m_windowVisible == visible)
        return;
    m_windowVisible = visible;
    emit windowVisibleChanged();
}

void QuonProduct::start()
{
    static_cast<void>(m_home->run()); // runs until stop()
}

} // namespace orvane::quon

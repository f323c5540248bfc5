/*
 * Pictures the Home page from the real files of a sandbox folder that stands in for the home
 * folder. A library and a storage reader feed the home model, the page state wraps the model, and
 * the QML page shows the state. The page is created before the first reading, because the page is
 * what asks for the storage part. After that reading the duplicates are searched and the model
 * reads once more, and then the window is shown.
 */
#include "tools/OrvaneShot/HomePageShot.h"

#include "HomeLibrary/Service/Library.h"
#include "OrvaneDesign/Chrome/OrvaneWindow.h"
#include "OrvaneDesign/DesignModule.h"
#include "OrvaneHomeUI/HomeModel/HomeModel.h"
#include "OrvaneHomeUI/HomePage/HomePageState.h"
#include "OrvaneHomeUI/HomeUIModule.h"
#include "OrvaneQuonLive/Making/OrvaneQuon.h"
#include "OrvaneQuonLive/Storage/StorageOverviewReader.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "Orvane_Quon/Root/QuonProduct.h"
#include "tools/OrvaneShot/Gallery.h"
#include "tools/OrvaneShot/WindowShots.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace orvane::shot {

namespace {

// A scanner that has scanned nothing, so that the reader gives the sandbox's saved overview.
class SavedOnly final : public live::StorageScanning {
public:
    // Nothing is scanned yet and nothing has changed: together these two answers give the reader
    // no fresh result to use in place of the saved file.
    QCoro::Task<std::optional<Scanned>> latest() override { co_return std::nullopt; }
    QCoro::Task<bool> nothingChanged() override { co_return true; }
    QCoro::Task<std::optional<Scanned>> scan(QString, Depth, std::optional<QString>) override
    {
        co_return std::nullopt;
    }
};

} // namespace

// The model refers to the library and the storage reader, and the state to the model, so they
// stand in that order and are destroyed in reverse. The window comes last in the list and so goes
// first, taking its items along before the state they are bound to.
struct HomePageShot::Parts {
    std::unique_ptr<library::Library> library;
    std::unique_ptr<live::StorageOverviewReader> storage;
    std::unique_ptr<homeui::HomeModel> model;
    homeui::HomePageState state;
    QQmlEngine engine;
    QQuickWindow window;
};

HomePageShot::HomePageShot()
    : m_parts(std::make_unique<Parts>())
{
}

// Defined here and not in the header, where Parts is only declared: the unique_ptr needs the whole
// type to delete it.
HomePageShot::~HomePageShot() = default;

QQuickWindow *HomePageShot::window() const
{
    return &m_parts->window;
}

std::unique_ptr<HomePageShot> HomePageShot::show(const QString &sandbox, QSize size, QString &problem)
{
    const QString home = QDir(sandbox).absolutePath();
    const QString support = home + QStringLiteral("/.orvane-quon");
    std::unique_ptr<HomePageShot> shot(new HomePageShot);
    Parts &parts = *shot->m_parts;

    // The sandbox is the home folder: its recently-used list is the one the recent files come from.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));

    // The application's own files: the Home snapshot this writes is shown on the next start only
    // beside the summary the library keeps there.
    library::LibraryOptions libraryOptions = live::OrvaneQuon::libraryOptions(support);
    libraryOptions.useSpotlight = false;
    libraryOptions.duplicatesOnDemand = false;
    parts.library = std::make_unique<library::Library>(home, QStringList {}, nullptr, libraryOptions);

    // The saved overview is read from Library/storage.json under the support folder. For a sandbox
    // at /tmp/box that is /tmp/box/.orvane-quon/Library/storage.json.
    live::StorageOverviewReader::Options storageOptions;
    storageOptions.scanner = std::make_shared<SavedOnly>();
    storageOptions.home = home;
    storageOptions.cleaningEnabled = true;
    storageOptions.savedFile = support + QStringLiteral("/Library/storage.json");
    parts.storage = std::make_unique<live::StorageOverviewReader>(storageOptions);

    const homeui::HomeModel::Options options = quon::QuonProduct::homeOptions(home, support);
    parts.model
        = std::make_unique<homeui::HomeModel>(*parts.library, parts.storage.get(), options, Clock::system());
    parts.state.setModel(parts.model.get());
    parts.state.setAppName(QStringLiteral("Orvane Quon"));

    findIconsInDataFolders();
    homeui::installHomeUI(parts.engine);
    installBackdrop(parts.engine);
    design::OrvaneWindow::make(parts.window, design::OrvaneWindow::Kind::window, size, std::nullopt);
    design::handHomeFolder(parts.engine, parts.window, home);
    parts.window.setObjectName(QStringLiteral("home-page-%1").arg(size.width()));
    parts.window.resize(size);
    QQmlComponent component(&parts.engine);
    // The tidy rules are a fixed object whose functions do nothing, so a switch worked on this
    // page changes no rule.
    component.setData("import QtQuick\nimport OrvaneDesign\nimport OrvaneHomeUI\nimport OrvaneQuon\n"
                      "Item { id: root; required property HomePageState home; anchors.fill: parent\n"
                      // The tidy rules as a window that offers them gives them: screenshots sorted.
                      "  PageContext.tidyRules: QtObject { property var on: [\"screenshotsByMonth\"]\n"
                      "    property string age: \"twoWeeks\"; property string screenshots: \"Desktop\"\n"
                      "    property string screenshotsLock: \"\"; function set(rule, on) {}\n"
                      "    function setAge(age) {} }\n"
                      "  OrvaneBackdrop { anchors.fill: parent }\n"
                      "  HomePage { anchors.fill: parent; home: root.home } }",
                      QUrl(QStringLiteral("qrc:/home-page-shot.qml")));
    // `home` is a required property, so the state is handed over at creation. It already has its
    // model by then, and the page's first bindings find one.
    QObject *made = component.createWithInitialProperties(
        { { QStringLiteral("home"), QVariant::fromValue(&parts.state) } });
    auto *item = qobject_cast<QQuickItem *>(made);
    // Null covers both a component that did not compile and a root that is no item. Deleting
    // `made` is right in either case, since deleting null does nothing.
    if (!item) {
        problem = component.errorString();
        delete made;
        return nullptr;
    }
    item->setParentItem(parts.window.contentItem());
    item->setParent(&parts.window);

    // A whole reading, then the storage part the shown page asked for.
    static_cast<void>(parts.model->read(false));
    const QDeadlineTimer deadline(120000);
    // Both parts are waited for, but the test after the loop asks about the reading alone: if the
    // storage part is still out after two minutes, the picture is made without it.
    while (!(parts.model->generation() >= 1 && parts.model->storageRead()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    if (parts.model->generation() < 1) {
        problem = QStringLiteral("the Home page's reading did not end within two minutes");
        return nullptr;
    }
    // The duplicate search runs once its list is asked for; the picture shows what it found.
    QCoro::waitFor(parts.library->duplicateLook(100, true));
    // The first reading ended before the duplicate search, so a second one is needed to bring the
    // search's result into the model.
    QCoro::waitFor(parts.model->read(false));
    parts.window.show();
    return shot;
}

} // namespace orvane::shot

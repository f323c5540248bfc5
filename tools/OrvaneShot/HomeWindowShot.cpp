/*
 * Pictures the whole home window, with sidebar, page and inspector, in a state described by a
 * scene. show first brings the library and the model to a full reading, then opens the scene's
 * destination and creates the QML. Once the window is visible it plays the scene's steps in a
 * fixed order: enter a folder, narrow the window, choose files, remove them, preview, fly, type.
 * Most steps depend on the page having loaded, so the event loop is run between them until a
 * condition holds or a deadline passes. Some deadlines end the picture with a reason in `problem`,
 * while others let it go on with what is there.
 */
#include "tools/OrvaneShot/HomeWindowShot.h"

#include "HomeLibrary/Service/Library.h"
#include "OrvaneDesign/Chrome/OrvaneWindow.h"
#include "OrvaneDesign/DesignModule.h"
#include "OrvaneDesign/Flight/FlightSpots.h"
#include "OrvaneDesign/Flight/TrashFlight.h"
#include "OrvaneHomeUI/Commands/HomeCommands.h"
#include "OrvaneHomeUI/HomeModel/HomeModel.h"
#include "OrvaneHomeUI/HomePage/HomePageState.h"
#include "OrvaneHomeUI/HomeUIModule.h"
#include "OrvaneHomeUI/Shell/HomeShell.h"
#include "OrvaneHomeUI/Sidebar/HomeSidebar.h"
#include "OrvaneQuonLive/Making/OrvaneQuon.h"
#include "OrvaneQuonLive/Trash/HomeTrash.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "Orvane_Quon/Root/QuonProduct.h"
#include "Platform/UserFolders.h"
#include "tools/OrvaneShot/Gallery.h"
#include "tools/OrvaneShot/WindowShots.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <functional>

namespace orvane::shot {

// The shell is given pointers to the navigation and the commands and uses the model, so it stands
// below all three and is destroyed before them. The trash is null until a scene removes something.
// The window and the engine come last, so that the QML is gone before anything it is bound to.
struct HomeWindowShot::Parts {
    std::shared_ptr<library::Library> library;
    std::unique_ptr<homeui::HomeModel> model;
    homeui::HomePageState state;
    homeui::HomeNavigation navigation;
    homeui::HomeCommands commands;
    std::unique_ptr<homeui::HomeShell> shell;
    std::unique_ptr<live::HomeTrash> trash;
    QQmlEngine engine;
    QQuickWindow window;
};

HomeWindowShot::HomeWindowShot()
    : m_parts(std::make_unique<Parts>())
{
}

HomeWindowShot::~HomeWindowShot() = default;

QQuickWindow *HomeWindowShot::window() const
{
    return &m_parts->window;
}

namespace {

// Reads a destination written as "kind:value". "folder:Documents/Work" becomes that folder under
// the home folder, while "duplicates", "sources" and "home" need no value. An unknown kind, or a
// value that names no library kind or list, gives none; whether a folder exists is not checked
// here.
std::optional<homeui::HomeDestination> sceneDestination(const QString &text, const QString &home)
{
    using homeui::HomeDestination;
    const QString kind = text.section(u':', 0, 0);
    // Everything after the first colon is kept, so "search:a:b" searches for "a:b".
    const QString value = text.section(u':', 1);
    if (kind == QStringLiteral("kind")) {
        if (const auto found = fromString<LibraryKind>(value))
            return HomeDestination::kind(*found);
    } else if (kind == QStringLiteral("list")) {
        if (const auto found = fromString<SmartList>(value))
            return HomeDestination::list(*found);
    } else if (kind == QStringLiteral("folder")) {
        return HomeDestination::folder(home + u'/' + value);
    } else if (kind == QStringLiteral("search")) {
        return HomeDestination::search(value);
    } else if (kind == QStringLiteral("duplicates")) {
        return HomeDestination::list(SmartList::duplicates);
    } else if (kind == QStringLiteral("sources")) {
        return HomeDestination::sources();
    } else if (kind == QStringLiteral("home")) {
        return HomeDestination::home();
    }
    return std::nullopt;
}

// Runs events until `done` holds or the deadline passes.
template <typename Done> bool waitUntil(Done done, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // The condition is asked once more after the loop, so one that came true in the last round
    // still counts. `done` is therefore called again after it has held, and must bear that without
    // doing its work twice.
    return done();
}

// Home's reading after a change has ended, and the shown page has loaded what it started.
bool settled(homeui::HomeModel &model, QObject *page)
{
    return waitUntil(
        [&] {
            // The model comes first: a page starts loading in answer to a new reading, so asking
            // the page while the model still reads could take the quiet before that load for the
            // end. Pages of other kinds count as settled once the model is.
            if (model.readsNow() || model.isReading())
                return false;
            if (auto *files = qobject_cast<homeui::FilesModel *>(page))
                return !files->isLoading();
            if (auto *duplicates = qobject_cast<homeui::DuplicatesModel *>(page))
                return !duplicates->isLoading();
            return true;
        },
        60000);
}

// Double-clicks the tile of the listed folder of that name, as a person enters it; false when no tile
// of that name is shown.
bool enterFolder(QQuickWindow &window, const QString &name)
{
    QQuickItem *cell = nullptr;
    // The tiles are children of the view's content item, which may be missing, and then there is
    // nothing to look through. Hidden tiles are passed over because a click would not reach them.
    // The name is compared with the last part of the path, so "Work" matches /box/Documents/Work.
    for (auto *view : window.findChildren<QQuickItem *>(QStringLiteral("fileView"))) {
        auto *content = view->property("contentItem").value<QQuickItem *>();
        for (QQuickItem *item : content ? content->childItems() : QList<QQuickItem *> {})
            if (item->isVisible() && item->property("path").toString().section(u'/', -1) == name)
                cell = item;
    }
    if (!cell)
        return false;
    // A third of the way down the tile, in the coordinates of the window, which is where the
    // events are sent.
    const QPointF at = cell->mapToScene(QPointF(cell->width() / 2, cell->height() / 3));
    const QPointF global = window.mapToGlobal(at);
    // The events carry made-up times 40 ms apart, so the second press comes 80 ms after the first,
    // at 1120 after 1040. Qt Quick tells a double click by these times, and equal or far apart
    // ones could be taken for something else.
    ulong time = 1000;
    const auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent event(type, at, at, global, Qt::LeftButton, held, Qt::NoModifier);
        event.setTimestamp(time += 40);
        QCoreApplication::sendEvent(&window, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    // Qt reports the second click of a pair as a press followed by a double-click event, and the
    // same order is kept here.
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    return true;
}

} // namespace

// The road of the application's removals: the files go to the sandbox's own Trash, Home is told which
// paths left and that the library changed; with `undo`, they are put back and Home is told again.
bool HomeWindowShot::removeAndPutBack(Parts &parts, const QString &home, QObject *page, bool undo,
                                      QString &problem)
{
    // A file page gives its chosen files, and the duplicates page the files of its removal
    // request. On a page of any other kind the list stays empty, which ends in the message below.
    QStringList paths;
    if (auto *files = qobject_cast<homeui::FilePage *>(page)) {
        for (const FileItem &file : files->chosenItems())
            paths.append(file.path);
    } else if (auto *duplicates = qobject_cast<homeui::DuplicatesModel *>(page)) {
        if (const auto request = duplicates->request())
            for (const FileItem &file : request->files)
                paths.append(file.path);
    }
    if (paths.isEmpty()) {
        problem = QStringLiteral("--remove: nothing chosen to remove on this page");
        return false;
    }
    // Home folder, standard folders and Trash are all taken from the sandbox path, so the files
    // moved here end up in the .Trash folder inside it.
    live::HomeTrash::Options options;
    options.home = home;
    options.standardFolders = live::HomeTrash::macStandardFolders(home);
    options.place = Scope::StandInTrash { QUrl::fromLocalFile(home + QStringLiteral("/.Trash")) };
    parts.trash = std::make_unique<live::HomeTrash>(options);
    const live::HomeTrash::Receipt receipt = QCoro::waitFor(parts.trash->moveToTrash(paths));
    // What really moved is taken from the receipt and not from the request. If three files were
    // chosen and two moved, Home is told of two and the third stays on the page.
    QStringList moved;
    for (const live::HomeTrash::Moved &item : receipt.moved)
        moved.append(item.from);
    if (moved.isEmpty()) {
        problem = QStringLiteral("--remove: nothing was moved to the Trash");
        return false;
    }
    // The paths are taken away first, then the library is reported as changed, which starts a
    // reading. `settled` waits for that reading and for the page's own load; after a minute the
    // picture goes on all the same.
    parts.model->takeAway(moved);
    static_cast<void>(parts.model->libraryDidChange());
    settled(*parts.model, page);
    if (undo) {
        // The receipt's id names this one removal, so exactly that batch is put back. Home has to
        // be told again, since it has already taken the paths away.
        QCoro::waitFor(parts.trash->putBack(receipt.id));
        static_cast<void>(parts.model->libraryDidChange());
        settled(*parts.model, page);
    }
    return true;
}

std::unique_ptr<HomeWindowShot> HomeWindowShot::show(const QString &sandbox, QSize size,
                                                     const HomeWindowScene &scene, QString &problem)
{
    const QString home = QDir(sandbox).absolutePath();
    const QString support = home + QStringLiteral("/.orvane-quon");
    // Checked before the library is made, so a mistyped scene fails at once and not after a long
    // reading.
    const auto destination = sceneDestination(scene.destination, home);
    if (!destination) {
        problem = QStringLiteral("no such destination: ") + scene.destination;
        return nullptr;
    }
    std::unique_ptr<HomeWindowShot> shot(new HomeWindowShot);
    Parts &parts = *shot->m_parts;
    design::AppName::set(QStringLiteral("Orvane Quon"));
    // The sandbox is the home folder: its recently-used list is the one the file facts read.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));

    // The application's own files in the sandbox's support folder: the Home snapshot written below is
    // shown on the application's next start only beside the summary the library keeps there.
    library::LibraryOptions libraryOptions = live::OrvaneQuon::libraryOptions(support);
    libraryOptions.useSpotlight = false;
    libraryOptions.duplicatesOnDemand = false; // the duplicate search is started below, before the picture
    parts.library = std::make_shared<library::Library>(home, QStringList {}, nullptr, libraryOptions);

    const QStringList locations = quon::QuonProduct::standardFolders(home);
    const QStringList reach = platform::everydayFolders(platform::UserFolderPlaces::of(home));
    // The same `locations` serve the model here and the sidebar's sections further down, and the
    // same `reach` serves the model and the shell's facts, so the parts of the window agree about
    // which folders count.
    homeui::HomeModel::Options options = homeui::HomeModel::Options::make(home, locations, reach);
    options.snapshotFile = support + QStringLiteral("/Library/home.json");
    options.storageOnDemand = true;
    // No storage reader is given, so this window's model has no storage overview to draw on.
    parts.model = std::make_unique<homeui::HomeModel>(*parts.library, nullptr, options, Clock::system());
    parts.state.setModel(parts.model.get());
    parts.state.setAppName(QStringLiteral("Orvane Quon"));

    // The facts keep this plain pointer in their functions. It stays good because the model is
    // declared before the shell in Parts and outlives it.
    homeui::HomeModel *model = parts.model.get();
    homeui::HomeFacts facts;
    facts.library = parts.library;
    facts.home = home;
    facts.reach = reach;
    facts.knownTotals = [model](const homeui::HomeDestination &asked) { return model->knownTotals(asked); };
    facts.cleanUpCard = [model](SmartList list) { return model->cleanUpCard(list); };
    // Opening a file does nothing here, so no other application is started while the picture is
    // made.
    facts.open = [](const FileItem &) {};
    // Searches saved for the picture only, so the search page offers "Save to Sidebar".
    auto saved = std::make_shared<QStringList>();
    // Both functions hold the same list, so words saved through the second are found by the first
    // at once. The list lives as long as they do and is written nowhere.
    facts.saving = homeui::SearchSaving { [saved](const QString &words) { return saved->contains(words); },
                                          [saved](const QString &words) { saved->append(words); } };
    parts.shell = std::make_unique<homeui::HomeShell>(facts, &parts.navigation, &parts.commands,
                                                      homeui::ViewMemory::inMemory());
    // As the application's window: removals reach the pages, and each new reading reloads the shown one.
    parts.shell->follow(model);

    // A whole reading first, so the sidebar and the clean-up cards have their counts; the duplicate
    // search runs once its list is asked for.
    static_cast<void>(model->read(false));
    // The wait is on the model's generation, which shows that a whole reading has ended. Without
    // one the sidebar would have no counts, so a timeout is an error here.
    if (!waitUntil([&] { return model->generation() >= 1; }, 120000)) {
        problem = QStringLiteral("the Home reading did not end within two minutes");
        return nullptr;
    }
    QCoro::waitFor(parts.library->duplicateLook(100, true));
    QCoro::waitFor(model->read(false));

    findIconsInDataFolders();
    homeui::installHomeUI(parts.engine);
    installBackdrop(parts.engine);
    design::OrvaneWindow::make(parts.window, design::OrvaneWindow::Kind::window, size, std::nullopt);
    design::handHomeFolder(parts.engine, parts.window, home);
    parts.window.setObjectName(QStringLiteral("home-window-%1").arg(size.width()));
    parts.window.resize(size);
    parts.commands.setShowsInspector(scene.inspector);
    parts.navigation.go(*destination);
    if (auto *files = qobject_cast<homeui::FilePage *>(parts.shell->page())) {
        // Any other word, an empty one included, leaves the page in the layout it already has.
        if (scene.layout == QStringLiteral("grid"))
            files->setLayout(homeui::FileLayout::grid);
        else if (scene.layout == QStringLiteral("list"))
            files->setLayout(homeui::FileLayout::list);
    }

    const QVariantList sections = homeui::HomeSidebar::forViews(
        homeui::HomeSidebar::sections(model->summary(), model->cleanUp(), model->largeFiles(),
                                      model->sources(), locations),
        *destination);
    QQmlComponent component(&parts.engine);
    component.setData(
        "import QtQuick\nimport OrvaneDesign\nimport OrvaneHomeUI\nimport OrvaneQuon\n"
        "Item { id: root; required property HomeShell shell; required property HomePageState home\n"
        "  property bool showsSidebar; property var sections; anchors.fill: parent\n"
        "  OrvaneBackdrop { anchors.fill: parent }\n"
        "  HomeTab { anchors.fill: parent; shell: root.shell; home: root.home\n"
        "    showsSidebar: root.showsSidebar; sidebarSections: root.sections } }",
        QUrl(QStringLiteral("qrc:/home-window-shot.qml")));
    // `shell` and `home` are required and must be given at creation. The other two are ordinary
    // properties, set here so that the sidebar is right from the first frame.
    QObject *made = component.createWithInitialProperties(
        { { QStringLiteral("shell"), QVariant::fromValue(parts.shell.get()) },
          { QStringLiteral("home"), QVariant::fromValue(&parts.state) },
          { QStringLiteral("showsSidebar"), scene.sidebar },
          { QStringLiteral("sections"), sections } });
    auto *item = qobject_cast<QQuickItem *>(made);
    if (!item) {
        problem = component.errorString();
        delete made;
        return nullptr;
    }
    item->setParentItem(parts.window.contentItem());
    item->setParent(&parts.window);
    // The sidebar follows the model's figures, as the application's does.
    QObject::connect(model, &homeui::HomeModel::sidebarChanged, item, [item, model, locations, &parts] {
        // The sections are worked out for the place the navigation is at now and not for the
        // scene's first destination, because entering a folder moves it. The item is the
        // connection's context, so the connection ends when the item is deleted.
        item->setProperty("sections",
                          homeui::HomeSidebar::forViews(
                              homeui::HomeSidebar::sections(model->summary(), model->cleanUp(),
                                                            model->largeFiles(), model->sources(), locations),
                              parts.navigation.current()));
    });
    parts.window.show();

    // Let the page load, then choose what the scene asks for.
    QObject *page = parts.shell->page();
    // Each kind of page has its own sign of being loaded, and a page of another kind counts as
    // ready at once. The result is not tested: after a minute the scene goes on with what the page
    // holds.
    waitUntil(
        [&] {
            if (auto *files = qobject_cast<homeui::FilesModel *>(page))
                return files->hasLoaded();
            if (auto *search = qobject_cast<homeui::FileSearchModel *>(page))
                return search->hasResult();
            if (auto *duplicates = qobject_cast<homeui::DuplicatesModel *>(page))
                return duplicates->hasGroups() && !duplicates->isLoading();
            if (auto *sources = qobject_cast<homeui::SourcesModel *>(page))
                return sources->hasGroups();
            return true;
        },
        60000);
    if (!scene.enter.isEmpty()) {
        bool entered = false;
        // The tile may not be laid out yet, so the search is repeated for up to ten seconds.
        // `entered` remembers a success, because waitUntil asks its condition again at the end and
        // a second double click would go into the folder just opened.
        if (!waitUntil([&] { return entered || (entered = enterFolder(parts.window, scene.enter)); },
                       10000)) {
            problem = QStringLiteral("no folder tile named ") + scene.enter;
            return nullptr;
        }
        // Entering a folder changes the shown page, so the pointer is fetched again; the steps
        // below would otherwise work on the page that was left.
        page = parts.shell->page();
        waitUntil(
            [&] {
                auto *files = qobject_cast<homeui::FilesModel *>(page);
                return files && files->hasLoaded();
            },
            60000);
    }
    if (scene.narrowTo > 0) {
        // The condition never holds, so this just lets 300 ms of events pass for the new layout.
        // The window keeps its name: a scene of 1200 narrowed to 700 is still "home-window-1200".
        parts.window.resize(scene.narrowTo, parts.window.height());
        waitUntil([] { return false; }, 300);
    }
    if (auto *files = qobject_cast<homeui::FilePage *>(page)) {
        homeui::FileSelection selection;
        for (const FileItem &file : files->items()) {
            // A name chooses the files that bear it and makes the number irrelevant. Without a
            // name the first files in the page's order are taken: with `chosen` at 3 they are
            // added while the count is 0, 1 and 2, and with 0 none are.
            if ((!scene.choose.isEmpty() && file.name == scene.choose)
                || (scene.choose.isEmpty() && selection.count() < scene.chosen))
                selection.ids.insert(file.path);
        }
        // Focus and anchor are taken from the set itself, so they name a chosen file. The test
        // matters because an empty set has no first element to read.
        if (!selection.isEmpty())
            selection.focus = selection.anchor = *selection.ids.begin();
        files->setSelection(selection);
    }
    if (auto *duplicates = qobject_cast<homeui::DuplicatesModel *>(page);
        duplicates && !scene.choose.isEmpty()) {
        // The duplicates page keeps its choice in its set of previewable files: the copy of that name
        // in the page's order (the first set's first, when several copies share it).
        QObject *previews = nullptr;
        // Walks down the tree of shown items to the one that has a previewWindow property and
        // whose model is this page, and takes its `previews` object. Asking for the property by
        // index tells an item that lacks it from one whose value is null.
        const std::function<void(QQuickItem *)> find = [&](QQuickItem *below) {
            if (below->metaObject()->indexOfProperty("previewWindow") >= 0
                && below->property("model").value<QObject *>() == page)
                previews = below->property("previews").value<QObject *>();
            const QList<QQuickItem *> children = below->childItems();
            for (QQuickItem *child : children)
                find(child);
        };
        find(parts.window.contentItem());
        for (const FileItem &copy : duplicates->allCopies())
            if (previews && copy.name == scene.choose) {
                // The choice is made by URL among the files `previews` knows, so it waits until
                // that list is filled.
                waitUntil([&] { return previews->property("files").value<QList<QUrl>>().size() > 0; }, 10000);
                QMetaObject::invokeMethod(previews, "chooseOnly",
                                          Q_ARG(QUrl, QUrl::fromLocalFile(copy.path)));
                if (scene.quickLook)
                    QMetaObject::invokeMethod(previews, "previewFile",
                                              Q_ARG(QUrl, QUrl::fromLocalFile(copy.path)));
                // One copy is enough: others of the same name stay unchosen.
                break;
            }
    }
    // This follows the choosing, since the removal takes its files from the page's choice.
    if (scene.remove && !removeAndPutBack(parts, home, page, scene.undo, problem))
        return nullptr;
    if (scene.quickLook)
        parts.shell->commands()->requestPreview();
    if (scene.flight) {
        // The chosen files leave from where their pictures are seen, towards the middle of the window's
        // bottom edge; started so that the pictures are in mid-flight when the windows are pictured.
        QQuickWindow *shown = &parts.window;
        // The flight starts from a drawn frame, as it needs the places where the pictures are
        // seen. The connection serves a single frame; without that, each later frame would start
        // another flight.
        QObject::connect(
            shown, &QQuickWindow::frameSwapped, shown,
            [shown, page] {
                QTimer::singleShot(450, shown, [shown, page] {
                    auto *files = qobject_cast<homeui::FilePage *>(page);
                    if (!files)
                        return;
                    QList<design::TrashFlight::Item> flying;
                    // A chosen file with no known frame, such as one scrolled out of sight, may
                    // have no place to leave from, and is then left out of the flight.
                    for (const QString &path : files->chosenPaths())
                        if (const auto frame
                            = design::FlightSpots::shared().frame(path, QDateTime::currentDateTime()))
                            flying.append({ design::FlightSpots::picture(path), *frame });
                    // In a window of 1200 by 800 this is the point (600, 780), turned into screen
                    // coordinates for the flight.
                    const QPoint bottom(shown->width() / 2, shown->height() - 20);
                    design::TrashFlight::fly(
                        design::TrashFlight::stackExtraItems(flying, design::TrashFlight::itemLimit), false,
                        false, QPointF(shown->mapToGlobal(bottom)), {}, {});
                });
            },
            Qt::SingleShotConnection);
    }
    if (!scene.typed.isEmpty()) {
        parts.shell->setQuery(scene.typed);
        parts.shell->setSearchFocused(true);
    }
    // The inspector reads the chosen file's facts off the main thread, and a photo's camera facts in
    // the thumbnail helper.
    waitUntil(
        [&] {
            // There is something to wait for only when the inspector is shown and holds exactly
            // one file. With two files chosen, or none, the wait ends at once.
            return !scene.inspector || parts.shell->inspector()->count() != 1
                || !parts.shell->inspector()->isReading();
        },
        30000);
    // A picture in the inspector is decoded, and its words found, in the thumbnail helper.
    const auto stillReading = [&parts](const char *name) {
        const QObject *found = parts.window.contentItem()->findChild<QObject *>(QLatin1String(name));
        return found && found->property("state").toString() == QStringLiteral("reading");
    };
    waitUntil([&] { return !stillReading("inspectorPicture") && !stillReading("pictureText"); }, 60000);
    return shot;
}

} // namespace orvane::shot

// The main window made in this process, the way the application and the screenshot tool make it.
#include "OrvaneDesign/Chrome/Appearance.h"
#include "OrvaneDesign/Files/OpenWith.h"
#include "OrvaneDesign/Files/ThumbnailCache.h"
#include "OrvaneDesign/Files/ThumbnailMaker.h"
#include "OrvaneDesign/Icons/SystemIcon.h"
#include "OrvaneDesign/Page/PageContext.h"
#include "OrvaneHomeUI/HomeModel/HomeModel.h"
#include "OrvaneHomeUI/HomePage/HomePageState.h"
#include "OrvaneHomeUI/Navigation/HomeNavigation.h"
#include "OrvaneHomeUI/Pages/DuplicatesModel.h"
#include "OrvaneHomeUI/Shell/HomeShell.h"
#include "OrvaneMachineUI/Checkup/CheckupModel.h"
#include "OrvaneMachineUI/Checkup/CheckupPageState.h"
#include "OrvaneMachineUI/Health/HealthHistoryModel.h"
#include "OrvaneQuonLive/Making/OrvaneQuon.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "OrvaneSpec/HealthServices/HealthRecordReading.h"
#include "OrvaneTools/Workspace/MacWorkspace.h"
#include "Orvane_Quon/Root/QuonProduct.h"
#include "Orvane_Quon/Root/SavedSearches.h"
#include "Orvane_Quon/Settings/DefaultsSettingsStore.h"
#include "Orvane_Quon/Startup/QuonDelegate.h"
#include "Orvane_Quon/Startup/WindowFrame.h"
#include "tests/Orvane_Quon/OffscreenScreens.h"
#include "tests/Support/FifoWatch.h"
#include "tests/Support/MappedLibraries.h"
#include "tests/Support/QmlWarnings.h"
#include "tests/Support/QtPrinting.h"
#include "tests/Support/VisibleItems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QPointer>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QScreen>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <private/qqmlengine_p.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::quon {
namespace {

// The visible items below `item` whose "text" property is `text`.
int visibleTextCount(const QQuickItem *item, const QString &text)
{
    int count = 0;
    const QList<QQuickItem *> children = item->childItems();
    for (const QQuickItem *child : children) {
        if (!child->isVisible())
            continue;
        if (child->property("text").toString() == text)
            ++count;
        count += visibleTextCount(child, text);
    }
    return count;
}

// The first item below `item` (visual children, depth first) that `wanted` accepts.
QQuickItem *itemBelow(QQuickItem *item, const std::function<bool(QQuickItem *)> &wanted)
{
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (wanted(child))
            return child;
        if (QQuickItem *found = itemBelow(child, wanted))
            return found;
    }
    return nullptr;
}

// Whether the class of `object`, or a class it derives from, begins with `type` (a QML type's name, with
// its suffix): a file whose root is another file's type makes an object of both.
bool isOfType(const QObject *object, const char *type)
{
    for (const QMetaObject *meta = object->metaObject(); meta; meta = meta->superClass())
        if (QLatin1String(meta->className()).startsWith(QLatin1String(type)))
            return true;
    return false;
}

// The objects below `root` of the QML type `type`.
int madeBelow(const QObject *root, const char *type)
{
    int count = 0;
    const QList<QObject *> objects = root->findChildren<QObject *>();
    for (const QObject *each : objects)
        count += isOfType(each, type) ? 1 : 0;
    return count;
}

int shownQuickWindows()
{
    int count = 0;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (const QWindow *window : windows)
        count += qobject_cast<const QQuickWindow *>(window) && window->isVisible() ? 1 : 0;
    return count;
}

// What a window of this process is shown by the window system: whether its first frame (drawn as its
// first exposure is handled) found a file of the main window's shell read, and the window's shell
// handed in. Or the window system's exposures are kept from the window, which then draws no frame
// of its own accord.
class FirstFrameWatch : public QObject {
public:
    FirstFrameWatch(std::function<QStringList(QQuickWindow *)> readFiles, bool exposes)
        : m_readFiles(std::move(readFiles))
        , m_exposes(exposes)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    struct Seen {
        QStringList read;
        bool shellHandedIn = false;
        // The libraries mapped then whose names hold "svg" (Qt Svg, its icon engine and image plug-in).
        QStringList svgLibraries;
    };
    std::optional<Seen> atFirstFrame;
    int exposures = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QQuickWindow *>(watched);
        if (!window || event->type() != QEvent::Expose)
            return false;
        ++exposures;
        if (!m_exposes)
            return true;
        if (exposures == 1)
            connect(
                window, &QQuickWindow::frameSwapped, this,
                [this, window] {
                    atFirstFrame
                        = Seen { m_readFiles(window), window->property("shell").value<QObject *>() != nullptr,
                                 testing::mappedLibraries({ QStringLiteral("svg") }) };
                },
                Qt::ConnectionType(Qt::DirectConnection | Qt::SingleShotConnection));
        return false;
    }

private:
    std::function<QStringList(QQuickWindow *)> m_readFiles;
    bool m_exposes;
};

class QuonMainWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        // A run for the home folder makes its services in a home folder of the test's own.
        ASSERT_TRUE(home.isValid());
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral(".local/share"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
        svgLibrariesBefore = testing::mappedLibraries({ QStringLiteral("svg") });
        delegate.applicationWillFinishLaunching();
        // Closing a window here must not post a quit to the test process.
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }

    // A sandbox run over `folder`, marked welcomed once it is ready; none when it does not become ready.
    QuonProduct *welcomedIn(const QString &folder)
    {
        QuonLaunch launch;
        launch.sandbox = folder;
        if (!delegate.applicationDidFinishLaunching(launch)
            || !QTest::qWaitFor([&] { return delegate.state().phase() == QuonState::Phase::ready; }, 20'000))
            return nullptr;
        delegate.product()->window().setWelcomed(true);
        return delegate.product();
    }

    // A sandbox run whose window is exposed, or never exposed and hidden: the first frame finds no file
    // of the shell read and no shell handed in; the shell's files are read and the shell is made once
    // the run is ready and welcomed, whether or not the window drew a frame.
    void firstFrameWaitsOnNoFileOfTheShell(bool exposed)
    {
        const char *const shellFiles[]
            = { "qrc:/OrvaneQuon/QuonWindowShell.qml", "qrc:/OrvaneQuon/QuonShell.qml",
                "qrc:/OrvaneQuon/QuonSidebar.qml", "qrc:/OrvaneHomeUI/qml/HomeTab.qml",
                "qrc:/OrvaneHomeUI/qml/HomePage.qml" };
        // The files of the shell the window's engine has read.
        const auto readFiles = [&shellFiles](QQuickWindow *window) {
            const QQmlTypeLoader &loader = QQmlEnginePrivate::get(qmlEngine(window))->typeLoader;
            QStringList read;
            for (const char *file : shellFiles)
                if (loader.isTypeLoaded(QUrl(QLatin1String(file))))
                    read << QLatin1String(file);
            return read;
        };
        FirstFrameWatch watch(readFiles, exposed);
        QuonLaunch launch;
        launch.sandbox = sandboxFolder.path();
        ASSERT_TRUE(delegate.applicationDidFinishLaunching(launch));
        QQuickWindow *window = delegate.window();
        ASSERT_TRUE(window);
        int frames = 0;
        if (exposed) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return watch.atFirstFrame.has_value(); }, 20'000));
            EXPECT_EQ(watch.atFirstFrame->read, QStringList());
            EXPECT_FALSE(watch.atFirstFrame->shellHandedIn);
            // The window's icon is pixels drawn when the program was built: no SVG renderer is loaded
            // for it (one another test of this process loaded before is not this start's).
            QStringList svgLoaded = watch.atFirstFrame->svgLibraries;
            svgLoaded.removeIf([this](const QString &each) { return svgLibrariesBefore.contains(each); });
            EXPECT_EQ(svgLoaded, QStringList());
        } else {
            // Shown but never exposed, and hidden again: it draws nothing.
            window->hide();
            QObject::connect(
                window, &QQuickWindow::frameSwapped, window, [&frames] { ++frames; }, Qt::DirectConnection);
            EXPECT_EQ(readFiles(window), QStringList());
        }
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return delegate.state().phase() == QuonState::Phase::ready; }, 20'000));
        delegate.product()->window().setWelcomed(true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return madeBelow(window, "QuonShell") == 1; }, 20'000));
        EXPECT_EQ(readFiles(window).size(), std::size(shellFiles));
        if (!exposed)
            EXPECT_EQ(frames, 0) << "a window never exposed drew a frame";
    }

    QTemporaryDir home;
    QStringList svgLibrariesBefore;
    // A test's sandbox run, made before the delegate so that it goes after it: a run that ends writes
    // its health minute in progress into the sandbox, and would make the removed folder again.
    QTemporaryDir sandboxFolder;
    QuonDelegate delegate;
};

TEST_F(QuonMainWindowTest, OpensNamedWindowShowingTheStartingScreen)
{
    ASSERT_TRUE(delegate.applicationDidFinishLaunching(QuonLaunch {}));
    QQuickWindow *window = delegate.window();
    ASSERT_NE(window, nullptr);

    EXPECT_TRUE(window->isVisible());
    // The icon the window manager is handed: the launcher's icon drawn at each size, not empty pixels.
    const QIcon icon = QGuiApplication::windowIcon();
    EXPECT_EQ(icon.availableSizes(), (QList<QSize> { { 16, 16 }, { 32, 32 }, { 64, 64 }, { 128, 128 } }));
    for (const QSize &size : icon.availableSizes()) {
        const QImage pixels = icon.pixmap(size).toImage();
        EXPECT_EQ(pixels.size(), size);
        // The tile's dark middle and a transparent corner (the tile is rounded).
        EXPECT_EQ(qAlpha(pixels.pixel(size.width() / 2, size.height() / 8)), 255) << size.width();
        EXPECT_EQ(qAlpha(pixels.pixel(0, 0)), 0) << size.width();
    }
    EXPECT_EQ(window->title().toStdString(), "Orvane Quon");
    EXPECT_EQ(QGuiApplication::applicationName().toStdString(), "Orvane Quon");
    EXPECT_EQ(QGuiApplication::applicationDisplayName().toStdString(), "Orvane Quon");
    EXPECT_EQ(window->size(), QSize(1320, 880));
    EXPECT_EQ(window->minimumSize(), QSize(720, 600));
    EXPECT_EQ(visibleTextCount(window->contentItem(), QStringLiteral("Getting Orvane Quon ready")), 1);
}

TEST_F(QuonMainWindowTest, ASandboxRunBecomesReadyWithItsOwnSettingsAndShowsTheWelcome)
{
    QTemporaryDir &sandbox = sandboxFolder;
    QuonLaunch launch;
    launch.sandbox = sandbox.path();
    ASSERT_TRUE(delegate.applicationDidFinishLaunching(launch));
    EXPECT_EQ(delegate.state().phase(), QuonState::Phase::starting);
    static_cast<void>(
        QTest::qWaitFor([&] { return delegate.state().phase() == QuonState::Phase::ready; }, 2000));
    EXPECT_EQ(delegate.state().phase(), QuonState::Phase::ready);
    const QFileInfo support(sandbox.filePath(QStringLiteral(".orvane-quon")));
    EXPECT_TRUE(support.isDir());
    EXPECT_EQ(support.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0)
        << "the support folder is the user's alone";
    // Its thumbnails are kept in its support folder, not in this computer's cache.
    const auto *thumbnails
        = dynamic_cast<const design::ThumbnailMaker *>(design::ThumbnailCache::shared().maker().get());
    ASSERT_TRUE(thumbnails);
    EXPECT_TRUE(thumbnails->options().cacheRoot.startsWith(QDir::cleanPath(sandbox.path()) + u'/'))
        << thumbnails->options().cacheRoot.toStdString();
    static_cast<void>(QTest::qWaitFor(
        [&] {
            return visibleTextCount(delegate.window()->contentItem(),
                                    QStringLiteral("Welcome to Orvane Quon"))
                == 1;
        },
        2000));
    EXPECT_EQ(visibleTextCount(delegate.window()->contentItem(), QStringLiteral("Welcome to Orvane Quon")),
              1);

    // Every view of the window shows the sandbox as the home folder, not this process's home: the page
    // context the views read (a storage card's volume, a turn's file lines) and the folder icons.
    const QString standIn = QDir::cleanPath(sandbox.path());
    ASSERT_NE(standIn, QDir::cleanPath(QDir::homePath()));
    EXPECT_EQ(design::PageContext::of(delegate.window())->filesHome(), standIn);
    EXPECT_EQ(design::PageContext::of(delegate.window()->contentItem())->filesHome(), standIn);
    QQmlEngine *engine = qmlEngine(delegate.window());
    ASSERT_TRUE(engine);
    const auto *icons
        = dynamic_cast<design::SystemIconImages *>(engine->imageProvider(QStringLiteral("systemicon")));
    ASSERT_TRUE(icons);
    EXPECT_EQ(icons->home(), standIn);

    // The Open With submenu and the reply cards' app icons ask the apps the services were made with.
    ASSERT_TRUE(delegate.product());
    for (QObject *place : { static_cast<QObject *>(delegate.window()),
                            static_cast<QObject *>(delegate.window()->contentItem()) }) {
        const auto *apps
            = qobject_cast<design::WorkspaceValue *>(design::PageContext::of(place)->workspace());
        ASSERT_TRUE(apps);
        EXPECT_EQ(apps->workspace(), std::shared_ptr<AppsToOpen>(delegate.product()->live().workspace));
    }
}

// The live menu bar panel names a process of the user's as "a program you started" and another user's
// as the system's, by the rule of the process list (and of Balance the Load), not by its name.
TEST_F(QuonMainWindowTest, ThePanelsBusyRowsTellTheUsersProgramsFromTheSystems)
{
    QTemporaryDir &sandbox = sandboxFolder;
    QuonLaunch launch;
    launch.sandbox = sandbox.path();
    ASSERT_TRUE(delegate.applicationDidFinishLaunching(launch));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.state().phase() == QuonState::Phase::ready; }, 20'000));

    // Two runs of one program: the user's own, and (where the test may start one) another user's.
    const auto start = [](QProcess &process, bool asNobody) {
        if (asNobody)
            process.setChildProcessModifier([] {
                if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                    ::_exit(111);
            });
        process.start(QStringLiteral("sleep"), { QStringLiteral("60") });
        return process.waitForStarted(10'000);
    };
    QProcess own;
    ASSERT_TRUE(start(own, false));
    QProcess theirs;
    qint32 otherPid = 1; // run by the administrator when the test is not
    if (::geteuid() == 0) {
        ASSERT_TRUE(start(theirs, true));
        otherPid = qint32(theirs.processId());
        // The child changes its user before it runs the program.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QFile status(QStringLiteral("/proc/%1/status").arg(otherPid));
                return status.open(QIODevice::ReadOnly) && status.readAll().contains("Uid:\t65534");
            },
            10'000));
    }

    const PanelServices services = delegate.panelServices();
    const auto line = [&services](qint32 pid) {
        return BusyRows::kindLine(BusyRow { QStringLiteral("a-build"), pid, false, 1, 80 }, services.naming);
    };
    EXPECT_EQ(line(qint32(own.processId())).toStdString(), "A program you started, busy right now.");
    EXPECT_EQ(line(otherPid).toStdString(), "Part of the system, busy right now.");
    ASSERT_NE(delegate.product(), nullptr);
    EXPECT_TRUE(delegate.product()->processLook()->isSystem(otherPid)) << "the process list's rule agrees";
    for (QProcess *process : { &own, &theirs }) {
        process->kill();
        process->waitForFinished(10'000);
    }
}

// Quitting just after the window was hidden: its last events and the delegate's queued look at whether
// it can be seen arrive while the delegate goes, and reach neither the gone window nor the half-gone
// root model (under the sanitizers that was a use after free), and the views go without a QML error.
TEST_F(QuonMainWindowTest, QuittingRightAfterTheWindowWasHiddenIsQuiet)
{
    QTemporaryDir &sandbox = sandboxFolder;
    QuonLaunch launch;
    launch.sandbox = sandbox.path();
    auto quitting = std::make_unique<QuonDelegate>();
    quitting->applicationWillFinishLaunching();
    ASSERT_TRUE(quitting->applicationDidFinishLaunching(launch));
    ASSERT_TRUE(QTest::qWaitFor([&] { return quitting->state().phase() == QuonState::Phase::ready; }, 20000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return visibleTextCount(quitting->window()->contentItem(),
                                    QStringLiteral("Welcome to Orvane Quon"))
                == 1;
        },
        20000));
    const orvane::test::QmlWarnings warnings;
    quitting->window()->hide();
    quitting.reset();
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
}

// The health record is kept from the end of start-up until the application quits, with the window
// hidden too, and the History card reads back what it wrote. The recorder's clock moves on a minute at
// every snapshot, so each snapshot closes the minute before it.
TEST_F(QuonMainWindowTest, KeepsTheHealthRecordWhileItRunsUntilItQuits)
{
    QTemporaryDir &sandbox = sandboxFolder;
    QuonLaunch launch;
    launch.sandbox = sandbox.path();
    auto running = std::make_unique<QuonDelegate>();
    running->applicationWillFinishLaunching();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    const QDateTime began = QDateTime::currentDateTimeUtc().addSecs(-1800);
    auto readings = std::make_shared<std::atomic<int>>(0);
    running->setRecordClock([began, readings] { return began.addSecs(60 * qint64((*readings)++)); });
    ASSERT_TRUE(running->applicationDidFinishLaunching(launch));
    ASSERT_TRUE(QTest::qWaitFor([&] { return running->state().phase() == QuonState::Phase::ready; }, 20'000));
    ASSERT_TRUE(running->product());
    const std::shared_ptr<HealthRecordKeeping> health = running->product()->live().health;
    const auto stored = [&health, &began] {
        return QCoro::waitFor(health->points(began.addSecs(-3600), began.addSecs(3600)));
    };

    running->window()->hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !running->product()->window().windowVisible(); }, 20'000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored().size() >= 2; }, 40'000))
        << "minutes are written with the window hidden";
    const QList<HealthPoint> written = stored();
    EXPECT_EQ(written.first().start,
              QDateTime::fromSecsSinceEpoch(began.toSecsSinceEpoch() / 60 * 60, Qt::UTC));
    EXPECT_EQ(written[1].start, written[0].start.addSecs(60));
    EXPECT_DOUBLE_EQ(written[0].seconds, 5) << "the first snapshot after the start counts 5 s";
    EXPECT_DOUBLE_EQ(written[1].seconds, 10) << "a later one at most 10 s";

    // The History card shows what was written once it is on screen.
    running->showMainWindow();
    running->product()->window().setWelcomed(true);
    running->product()->window().setPage(QuonPage::health);
    machineui::HealthHistoryModel *history = running->product()->healthHistoryModel();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return history->shown() && !history->shown()->points.isEmpty(); }, 20'000));
    ASSERT_TRUE(history->shown()->summary);
    EXPECT_GE(history->shown()->summary->covered, written[0].seconds + written[1].seconds);
    EXPECT_TRUE(history->emptyNote().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return visibleTextCount(running->window()->contentItem(), history->sentence()) == 1; }, 20'000))
        << history->sentence().toStdString();

    // Quitting writes the minute in progress and ends recording: nothing records after it.
    const qsizetype before = stored().size();
    running.reset();
    EXPECT_FALSE(QCoro::waitFor(health->isRecording()));
    EXPECT_GT(stored().size(), before) << "the minute in progress is kept";
}

// With no agent engine, no file menu of the window's pages offers to ask the agent, whatever the view
// that made the menu passes: the Home page's files page and its file menu, as a right click opens it.
TEST_F(QuonMainWindowTest, WithoutAnAgentEngineNoFileMenuOffersToAsk)
{
    QTemporaryDir &sandbox = sandboxFolder;
    ASSERT_TRUE(QDir(sandbox.path()).mkpath(QStringLiteral("Documents")));
    const QString note = sandbox.filePath(QStringLiteral("Documents/note.txt"));
    QFile written(note);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write("a note");
    written.close();
    QuonLaunch launch;
    launch.sandbox = sandbox.path();
    ASSERT_TRUE(delegate.applicationDidFinishLaunching(launch));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.state().phase() == QuonState::Phase::ready; }, 20'000));
    ASSERT_TRUE(delegate.product());
    delegate.product()->window().setWelcomed(true);
    QQuickWindow *window = delegate.window();
    QQuickItem *browser = nullptr;
    delegate.product()->homeShell()->navigation()->go(
        homeui::HomeDestination::folder(sandbox.filePath(QStringLiteral("Documents"))));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            browser = itemBelow(window->contentItem(), [](QQuickItem *item) {
                return item->objectName() == QStringLiteral("fileView");
            });
            return browser && browser->isVisible() && browser->property("count").toInt() == 1;
        },
        20'000));

    // The files page's own menu asks for the Ask entry; the page's reason takes it away.
    QObject *menu = nullptr;
    for (QObject *found : browser->parentItem()->findChildren<QObject *>())
        if (found->inherits("QQuickMenu") && found->property("hasAsk").toBool())
            menu = found;
    ASSERT_TRUE(menu);
    QQuickItem *cell = itemBelow(browser, [&note](QQuickItem *item) {
        return item->isVisible() && item->property("path").toString() == note;
    });
    ASSERT_TRUE(cell);
    const QPointF centre = cell->mapToScene(QPointF(cell->width() / 2, cell->height() / 2));
    QTest::mouseClick(window, Qt::RightButton, {}, centre.toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("visible").toBool(); }, 5'000));
    const auto titles = [&] {
        QStringList found;
        for (int n = 0; n < menu->property("count").toInt(); ++n) {
            QQuickItem *entry = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, entry), Q_ARG(int, n));
            if (entry)
                found.append(entry->property("text").toString());
        }
        return found;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return titles().contains(QStringLiteral("Copy Path")); }, 10'000));
    EXPECT_FALSE(titles().contains(QStringLiteral("Ask Orvane About This…")))
        << titles().join(", ").toStdString();
    QMetaObject::invokeMethod(menu, "close");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }, 5'000));
    // The entries' icons are the window's textures: the menu goes while the window still draws.
    delete menu;
    QTest::qWait(50);
}

// Home's duplicates card says what the Duplicates page found: once the page compared the files and found no
// copies, the card no longer waits on its "…".
TEST_F(QuonMainWindowTest, HomesDuplicatesCardSaysWhatTheDuplicatesPageFound)
{
    QTemporaryDir &sandbox = sandboxFolder;
    ASSERT_TRUE(QDir(sandbox.path()).mkpath(QStringLiteral("Documents")));
    for (const char *name : { "a.bin", "b.bin" }) {
        QFile file(sandbox.filePath(QStringLiteral("Documents/") + QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(100, name[0]));
    }
    QuonProduct *ready = welcomedIn(sandbox.path());
    ASSERT_TRUE(ready);
    QuonProduct &product = *ready;
    product.navigation().go(homeui::HomeDestination::list(SmartList::duplicates));
    homeui::DuplicatesModel *page = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            page = product.homeShell()->duplicatesPageModel();
            return page && page->hasGroups() && !page->isLoading();
        },
        30'000));
    ASSERT_FALSE(page->isPartial());
    ASSERT_TRUE(page->groupsForViews().isEmpty());

    const auto card = [&product] {
        for (const QVariant &cell : product.homePage()->cleanUpCells()) {
            const QVariantMap values = cell.toMap().value(QStringLiteral("card")).toMap();
            if (values.value(QStringLiteral("list")) == QStringLiteral("duplicates"))
                return values;
        }
        return QVariantMap {};
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return card().value(QStringLiteral("isPartial")) == false; }, 20'000))
        << card().value(QStringLiteral("detail")).toString().toStdString();
    EXPECT_EQ(card().value(QStringLiteral("detail")).toString().toStdString(), "No extra copies");
    EXPECT_EQ(card().value(QStringLiteral("count")).toInt(), 0);
}

// What Home's duplicates card shows, as a person reads it, beside what the Duplicates page shows, over
// homes with no file to compare and with files of one size that differ: before anything is
// compared the card says so in words (no ellipsis that never ends), once the page has compared the card
// says what the page found, and a later start of the application on that home agrees with its page too.
TEST_F(QuonMainWindowTest, HomesDuplicatesCardShowsWhatTheDuplicatesPageShows)
{
    const QByteArray contents(60'000, 'a');
    const struct {
        const char *home;
        QList<QByteArray> files;
        QString pageSays; // a text the page shows once it has compared
        QString cardSays; // the card's line under its figure then
    } cases[] = {
        { "nothing to compare", {}, QStringLiteral("No duplicates"), QStringLiteral("No extra copies") },
        { "one size, two contents",
          { contents, QByteArray(60'000, 'b') },
          QStringLiteral("No duplicates"),
          QStringLiteral("No extra copies") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.home);
        QTemporaryDir sandbox;
        ASSERT_TRUE(QDir(sandbox.path()).mkpath(QStringLiteral("Documents")));
        for (qsizetype n = 0; n < c.files.size(); ++n) {
            QFile file(sandbox.filePath(QStringLiteral("Documents/file %1.bin").arg(n)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.files.at(n));
        }
        for (const bool again : { false, true }) {
            SCOPED_TRACE(again ? "started again" : "first start");
            QuonDelegate run;
            run.applicationWillFinishLaunching();
            QuonLaunch launch;
            launch.sandbox = sandbox.path();
            ASSERT_TRUE(run.applicationDidFinishLaunching(launch));
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return run.state().phase() == QuonState::Phase::ready; }, 20'000));
            QuonProduct &product = *run.product();
            product.window().setWelcomed(true);
            QQuickWindow *window = run.window();
            const auto cardTexts = [window] {
                QQuickItem *card = itemBelow(window->contentItem(), [](QQuickItem *item) {
                    return item->isVisible() && item->objectName() == QStringLiteral("cleanup.duplicates");
                });
                // The rolling figures draw each digit apart: the texts are read run together.
                return card ? test::visibleTexts(card).join(QString()) : QString();
            };
            ASSERT_TRUE(QTest::qWaitFor([&] { return !product.home().isReading() && !cardTexts().isEmpty(); },
                                        20'000));
            if (!again) {
                EXPECT_TRUE(cardTexts().contains(QStringLiteral("Not compared yet")))
                    << cardTexts().toStdString();
                EXPECT_TRUE(cardTexts().contains(QStringLiteral("Open to compare")))
                    << cardTexts().toStdString();
                EXPECT_FALSE(cardTexts().contains(QStringLiteral("…"))) << cardTexts().toStdString();
            }

            product.navigation().go(homeui::HomeDestination::list(SmartList::duplicates));
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return test::visibleTexts(window->contentItem()).join(u'|').contains(c.pageSays); },
                30'000))
                << test::visibleTexts(window->contentItem()).join(" | ").toStdString();
            product.navigation().go(homeui::HomeDestination::home());
            EXPECT_TRUE(QTest::qWaitFor([&] { return cardTexts().contains(c.cardSays); }, 20'000))
                << cardTexts().toStdString();
            EXPECT_FALSE(cardTexts().contains(QStringLiteral("…"))) << cardTexts().toStdString();
            EXPECT_FALSE(cardTexts().contains(QStringLiteral("Not compared yet")))
                << cardTexts().toStdString();
        }
    }
}

// A page chosen from the keyboard brings its sidebar row into sight, in a window too low to show them all.
TEST_F(QuonMainWindowTest, TheChosenSidebarRowComesIntoSightWhenThePageChanges)
{
    QTemporaryDir &sandbox = sandboxFolder;
    QuonLaunch launch;
    launch.sandbox = sandbox.path();
    launch.size = QSizeF(720, 600);
    launch.sizeAsked = true;
    ASSERT_TRUE(delegate.applicationDidFinishLaunching(launch));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.state().phase() == QuonState::Phase::ready; }, 20'000));
    QuonProduct &product = *delegate.product();
    product.window().setWelcomed(true);
    product.window().setSidebarShown(true);
    QQuickWindow *window = delegate.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The chosen row, and how much of it its scrolling column shows.
    const auto chosenInSight = [window] {
        QQuickItem *row = itemBelow(window->contentItem(), [](QQuickItem *item) {
            return item->isVisible() && QByteArray(item->metaObject()->className()).startsWith("SidebarRow")
                && item->property("selected").toBool();
        });
        QQuickItem *column = row ? row->parentItem() : nullptr;
        while (column && !column->inherits("QQuickFlickable"))
            column = column->parentItem();
        if (!column)
            return false;
        const QRectF shown = column->mapRectToScene(column->boundingRect());
        return shown.contains(row->mapRectToScene(row->boundingRect()));
    };
    const struct {
        Qt::Key key;
        QuonPage page;
    } steps[] = { { Qt::Key_4, QuonPage::privacy },
                  { Qt::Key_1, QuonPage::home },
                  { Qt::Key_4, QuonPage::privacy },
                  { Qt::Key_2, QuonPage::health } };
    for (const auto &step : steps) {
        QTest::keyClick(window, step.key, Qt::ControlModifier | Qt::AltModifier);
        if (product.window().page() != step.page)
            product.window().setPage(step.page); // where the window's menu does not take the keys offscreen
        EXPECT_TRUE(QTest::qWaitFor(chosenInSight, 5'000)) << quonPageName(step.page).toStdString();
    }
}

// On a window 1366 points wide the search field is in the middle of Home's toolbar, where a
// confirmation floats: it floats below the toolbar, on Home and on a page without one alike.
TEST_F(QuonMainWindowTest, AConfirmationFloatsBelowTheToolbarNeverOverTheSearchField)
{
    QuonLaunch launch;
    launch.sandbox = sandboxFolder.path();
    launch.size = QSizeF(1366, 768);
    launch.sizeAsked = true;
    ASSERT_TRUE(delegate.applicationDidFinishLaunching(launch));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.state().phase() == QuonState::Phase::ready; }, 20'000));
    QuonProduct &product = *delegate.product();
    product.window().setWelcomed(true);
    product.window().setSidebarShown(true);
    QQuickWindow *window = delegate.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QString text = QStringLiteral("Moved 1 item to the Trash");
    product.window().show(design::Confirmation { QUuid::createUuid(), text, QStringLiteral("trash") });
    // The confirmation's own timer would take it away on a slow run: it stays while the test looks.
    for (QTimer *timer : product.window().findChildren<QTimer *>())
        timer->stop();
    const auto sceneRect = [](QQuickItem *item) { return item->mapRectToScene(item->boundingRect()); };
    const auto banner = [&]() -> QQuickItem * {
        QQuickItem *words = itemBelow(window->contentItem(), [&](QQuickItem *item) {
            return item->isVisible() && item->property("text").toString() == text;
        });
        return words ? words->parentItem()->parentItem() : nullptr;
    };
    QQuickItem *field = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            field = itemBelow(window->contentItem(), [](QQuickItem *item) {
                return item->isVisible() && item->objectName() == QLatin1String("searchField");
            });
            return field && banner() && banner()->opacity() == 1;
        },
        10'000));
    ASSERT_EQ(window->width(), 1366);
    const QRectF fieldRect = sceneRect(field);
    const QRectF bannerRect = sceneRect(banner());
    EXPECT_GT(bannerRect.right(), fieldRect.left()) << "the field spans the window's middle, as the banner";
    EXPECT_LT(bannerRect.left(), fieldRect.right());
    EXPECT_GE(bannerRect.top(), fieldRect.bottom()) << "the banner is drawn over the search field";

    product.window().setPage(QuonPage::storage);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return banner() && sceneRect(banner()).top() < fieldRect.bottom(); }, 5'000))
        << "a page without a toolbar has the banner at its top";
}

// Another program put FIFOs where the window reads: its stored files, the theme's index and the desktop's
// list of recent files in the home folder, an app's entry in the sandbox's Applications folder, and then
// the icon pictures the window kept while it ran. The window becomes ready and its file browser draws
// one folder and then another, reading those names on the main thread, and no reading waits for a writer.
TEST_F(QuonMainWindowTest, TheWindowDrawsOverFifosWhereItsFilesWere)
{
    QTemporaryDir &sandbox = sandboxFolder;
    const QDir root(sandbox.path());
    for (const char *folder :
         { ".orvane-quon/Library", ".orvane-quon/Health", "Applications", "Documents/More" })
        ASSERT_TRUE(root.mkpath(QString::fromLatin1(folder))) << folder;
    for (const char *file : { "Documents/note.txt", "Documents/sheet.csv", "Documents/More/other.txt",
                              "Documents/More/table.csv" }) {
        QFile written(root.filePath(QString::fromLatin1(file)));
        ASSERT_TRUE(written.open(QIODevice::WriteOnly)) << file;
        written.write("words\n");
    }
    // The theme's icons come from the data folders, as they do on a desktop: the home's first.
    const QString icons = home.filePath(QStringLiteral(".local/share/icons"));
    ASSERT_TRUE(QDir().mkpath(icons + QStringLiteral("/Adwaita")));
    const QStringList searched = QIcon::themeSearchPaths();
    const auto restore = qScopeGuard([&] { QIcon::setThemeSearchPaths(searched); });
    QIcon::setThemeSearchPaths(QStringList { icons, QStringLiteral("/usr/share/icons") } + searched);
    QStringList fifos { icons + QStringLiteral("/Adwaita/index.theme"),
                        home.filePath(QStringLiteral(".local/share/recently-used.xbel")),
                        root.filePath(QStringLiteral("Applications/pipe.desktop")) };
    for (const char *stored : { "settings.plist", "install-code", "Health/checkups.json",
                                "Library/fingerprints.json", "Library/summary.json", "Library/storage.json",
                                "Library/home.json", "stand-in-mac.json", "stand-in-processes.json" })
        fifos.append(root.filePath(QStringLiteral(".orvane-quon/") + QLatin1String(stored)));
    for (const QString &fifo : fifos)
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0) << fifo.toStdString();
    const test::FifoWatch watch(fifos);

    QuonProduct *product = welcomedIn(sandbox.path());
    ASSERT_TRUE(product) << "the window became ready";
    QQuickWindow *window = delegate.window();
    const auto browserShows = [&](const QString &folder, int count) {
        product->homeShell()->navigation()->go(homeui::HomeDestination::folder(root.filePath(folder)));
        return QTest::qWaitFor(
            [&] {
                QQuickItem *browser = itemBelow(window->contentItem(), [](QQuickItem *item) {
                    return item->objectName() == QStringLiteral("fileView");
                });
                return browser && browser->isVisible() && browser->property("count").toInt() == count;
            },
            20'000);
    };
    ASSERT_TRUE(browserShows(QStringLiteral("Documents"), 3));
    const QDir kept(root.filePath(QStringLiteral(".orvane-quon/Icon Pictures")));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !kept.entryList({ QStringLiteral("*.picture") }).isEmpty(); }, 20'000))
        << "the icons drawn were kept";
    QStringList pictures;
    for (const QString &name : kept.entryList({ QStringLiteral("*.picture") })) {
        pictures.append(kept.filePath(name));
        ASSERT_TRUE(QFile::remove(pictures.last()));
        ASSERT_EQ(::mkfifo(QFile::encodeName(pictures.last()).constData(), 0600), 0);
    }
    const test::FifoWatch picturesWatch(pictures);
    EXPECT_TRUE(browserShows(QStringLiteral("Documents/More"), 2)) << "the next folder drew";
    EXPECT_FALSE(window->grabWindow().isNull());
    EXPECT_FALSE(watch.released()) << "a stored or shared file's FIFO was opened waiting for a writer";
    EXPECT_FALSE(picturesWatch.released()) << "a kept icon picture's FIFO was opened waiting for a writer";
}

TEST_F(QuonMainWindowTest, AMissingSandboxFolderFailsWithASentence)
{
    QTemporaryDir parent;
    QuonLaunch launch;
    launch.sandbox = parent.filePath(QStringLiteral("missing"));
    ASSERT_TRUE(delegate.applicationDidFinishLaunching(launch));
    static_cast<void>(
        QTest::qWaitFor([&] { return delegate.state().phase() == QuonState::Phase::failed; }, 10'000));
    EXPECT_EQ(delegate.state().phase(), QuonState::Phase::failed);
    EXPECT_TRUE(delegate.state().failure().contains(parent.filePath(QStringLiteral("missing"))))
        << delegate.state().failure().toStdString();
    static_cast<void>(QTest::qWaitFor(
        [&] { return visibleTextCount(delegate.window()->contentItem(), delegate.state().failure()) == 1; },
        2000));
    EXPECT_EQ(visibleTextCount(delegate.window()->contentItem(), delegate.state().failure()), 1);
}

TEST_F(QuonMainWindowTest, TheBackdropFollowsASwitchBetweenLightAndDark)
{
    design::Appearance &appearance = design::Appearance::shared();
    appearance.forceDark(false);
    ASSERT_TRUE(delegate.applicationDidFinishLaunching(QuonLaunch {}));
    QQuickWindow *window = delegate.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const auto backdropGrey = [window] {
        const QImage picture = window->grabWindow();
        return qGray(picture.pixel(5, picture.height() / 2));
    };
    EXPECT_GT(backdropGrey(), 200);

    // Switched while the window is shown, as the desktop does.
    appearance.forceDark(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return backdropGrey() < 60; }, 2000));
    appearance.forceDark(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return backdropGrey() > 200; }, 2000));
    appearance.forceDark(std::nullopt);
}

TEST_F(QuonMainWindowTest, ShowingAgainBringsBackTheSameWindow)
{
    ASSERT_TRUE(delegate.applicationDidFinishLaunching(QuonLaunch {}));
    QQuickWindow *first = delegate.window();
    ASSERT_NE(first, nullptr);
    first->close();
    ASSERT_FALSE(first->isVisible());

    ASSERT_TRUE(delegate.showMainWindow());
    EXPECT_EQ(delegate.window(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(shownQuickWindows(), 1);
}

// The About window is made the first time the menu asks for it, not at the start, which makes nothing
// the first page does not show; asked for again, it is the same window.
TEST_F(QuonMainWindowTest, TheAboutWindowIsMadeWhenFirstAskedFor)
{
    delegate.setHoldsStartup(true);
    ASSERT_TRUE(delegate.applicationDidFinishLaunching(QuonLaunch {}));
    QQuickWindow *window = delegate.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const auto about = []() -> QWindow * {
        const QWindowList windows = QGuiApplication::allWindows();
        for (QWindow *each : windows)
            if (each->objectName() == QStringLiteral("about-window"))
                return each;
        return nullptr;
    };
    EXPECT_EQ(about(), nullptr);
    auto *bar = window->property("menuBar").value<QQuickItem *>();
    ASSERT_TRUE(bar);
    ASSERT_TRUE(QMetaObject::invokeMethod(bar, "aboutRequested"));
    QWindow *shown = about();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->title(), QStringLiteral("About Orvane Quon"));
    shown->close();
    ASSERT_FALSE(shown->isVisible());
    ASSERT_TRUE(QMetaObject::invokeMethod(bar, "aboutRequested"));
    EXPECT_EQ(about(), shown);
    EXPECT_TRUE(shown->isVisible());
}

// Balance the Load's view over the page is made when the balance model is presented outside the Health
// page, not with the window; it is the presented model's.
TEST_F(QuonMainWindowTest, TheBalanceViewOverThePageIsMadeWhenPresented)
{
    const auto made = [this](const char *type) { return madeBelow(delegate.window(), type); };
    QTemporaryDir &sandbox = sandboxFolder;
    QuonProduct *ready = welcomedIn(sandbox.path());
    ASSERT_TRUE(ready);
    QuonProduct &product = *ready;
    ASSERT_TRUE(QTest::qWaitFor([&] { return made("QuonShell") == 1; }, 20'000));
    EXPECT_EQ(made("BalanceView"), 0);
    product.balance().setPresented(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return made("BalanceView") == 1; }, 5'000));
    product.balance().setPresented(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return made("BalanceView") == 0; }, 5'000));
}

// A start makes what Home shows and loads what it uses: the popups that nothing has opened yet (the draft
// sheet's view, Balance the Load over the page, the question) are not made, and none of the media
// framework (which only a sound or a film in the preview plays through), the graphical effects with the
// shader compiler they bring, the PDF reader and the network gate's transport is loaded.
TEST_F(QuonMainWindowTest, AStartMakesNoUnopenedPopupAndLoadsNoLibraryItDoesNotUse)
{
    QTemporaryDir &sandbox = sandboxFolder;
    // A file of the sandbox opened an hour ago, as the desktop's list of recent files tells.
    const QString opened = sandbox.filePath(QStringLiteral("Documents/letter.pdf"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(opened).path()));
    QFile letter(opened);
    ASSERT_TRUE(letter.open(QIODevice::WriteOnly));
    letter.write("%PDF-1.4\n");
    letter.close();
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral(".local/share"))));
    QFile recents(home.filePath(QStringLiteral(".local/share/recently-used.xbel")));
    ASSERT_TRUE(recents.open(QIODevice::WriteOnly));
    recents.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\">\n"
                                 "<bookmark href=\"%1\" added=\"%2\" modified=\"%2\" visited=\"%2\"/>\n"
                                 "</xbel>\n")
                      .arg(QUrl::fromLocalFile(opened).toString(QUrl::FullyEncoded),
                           QDateTime::currentDateTimeUtc().addSecs(-3600).toString(Qt::ISODate))
                      .toUtf8());
    recents.close();
    // The desktop's list is looked at again at most once a second: a reading of another test's list
    // within that second is let go.
    QThread::msleep(1100);
    QuonProduct *ready = welcomedIn(sandbox.path());
    ASSERT_TRUE(ready);
    QQuickWindow *window = delegate.window();
    ASSERT_TRUE(QTest::qWaitFor([&] { return madeBelow(window, "QuonShell") == 1; }, 20'000));
    // Home shows files that could be previewed (the recent file), so the draft sheet's view could have
    // been made with them.
    const auto recentsShown = [&] {
        QQuickItem *section = itemBelow(window->contentItem(), [](QQuickItem *item) {
            return item->objectName() == QStringLiteral("recentsSection");
        });
        return section && section->isVisible() && madeBelow(section, "FilePreviewShown") == 1;
    };
    ASSERT_TRUE(QTest::qWaitFor(recentsShown, 20'000));
    EXPECT_EQ(madeBelow(window, "DraftPreview"), 0);
    // Balance the Load's popup and the question are the shell's own.
    QObject *shell = nullptr;
    for (QObject *each : window->findChildren<QObject *>())
        if (isOfType(each, "QuonShell"))
            shell = each;
    ASSERT_TRUE(shell);
    QStringList popups;
    for (const QObject *each : shell->findChildren<QObject *>(Qt::FindDirectChildrenOnly))
        if (each->inherits("QQuickPopup"))
            popups << QString::fromLatin1(each->metaObject()->className());
    EXPECT_EQ(popups, QStringList());
    // Nor any menu anywhere in the window: the menu bar's, the recent files' and the sidebar's context
    // menus are made when they first open.
    popups.clear();
    for (const QObject *each : window->findChildren<QObject *>())
        if (each->inherits("QQuickMenu"))
            popups << QString::fromLatin1(each->metaObject()->className());
    EXPECT_EQ(popups, QStringList());
    EXPECT_EQ(testing::mappedLibraries({ QStringLiteral("Multimedia"), QStringLiteral("libgst"),
                                         QStringLiteral("graphicaleffects"), QStringLiteral("ShaderTools"),
                                         QStringLiteral("libpoppler"), QStringLiteral("libnss3"),
                                         QStringLiteral("libcurl") }),
              QStringList());
}

// The sidebar's rows are made once: a saved search makes its own row, and the rows already there stay
// the items they were, as do they when the clean-up counts change.
TEST_F(QuonMainWindowTest, TheSidebarKeepsItsRowsAsOneComesAndCountsChange)
{
    QuonProduct *product = welcomedIn(sandboxFolder.path());
    ASSERT_TRUE(product);
    QQuickWindow *window = delegate.window();
    // The sidebar's rows, through the items drawn in the window.
    const auto rows = [window] {
        QList<QPointer<QQuickItem>> found;
        QList<QQuickItem *> items { window->contentItem() };
        for (qsizetype at = 0; at < items.size(); ++at) {
            items += items[at]->childItems();
            if (isOfType(items[at], "SidebarRow"))
                found.append(items[at]);
        }
        return found;
    };
    const auto titled = [&rows](const QString &title) {
        const QList<QPointer<QQuickItem>> all = rows();
        return std::count_if(all.cbegin(), all.cend(), [&](const QPointer<QQuickItem> &row) {
            return row->property("title") == title;
        });
    };
    // Once Home has read the sandbox, and its counts are in.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return product->home().generation() >= 1 && !product->home().isReading()
                && titled("Storage") == 1;
        },
        20'000));
    const QList<QPointer<QQuickItem>> before = rows();
    ASSERT_GE(before.size(), 10);

    product->saveSearch(QStringLiteral("tax forms"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return titled(QStringLiteral("Tax forms")) == 1; }, 5'000));
    CleanUpCard card;
    card.list = SmartList::oldInstallers;
    card.count = 7;
    product->home().apply(homeui::HomeModel::CleanUpPart { { card } });
    const auto installersCount = [&] {
        for (const QPointer<QQuickItem> &row : rows())
            if (row->property("title") == QStringLiteral("Old Installers"))
                if (const auto *count = row->findChild<QObject *>(QStringLiteral("count")))
                    return count->property("text").toString();
        return QString();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return installersCount() == QStringLiteral("7"); }, 5'000))
        << installersCount().toStdString();
    // A row made again leaves the window at once, though its item is deleted only later.
    const QList<QPointer<QQuickItem>> after = rows();
    for (const QPointer<QQuickItem> &row : before)
        EXPECT_TRUE(row && after.contains(row)) << "a row was made again";
    EXPECT_EQ(after.size(), before.size() + 1);
}

// The window's first frame shows the starting screen and waits on no file of the shell: the shell's
// files are read on QML's loader thread once that frame is out, and the shell is then made as before.
TEST_F(QuonMainWindowTest, TheFirstFrameWaitsOnNoFileOfTheShell)
{
    firstFrameWaitsOnNoFileOfTheShell(true);
}

// A window that draws no frame (never exposed, then hidden) still has its shell: its files are read
// once the root model is made.
TEST_F(QuonMainWindowTest, AWindowNeverExposedReadsItsShellOnceTheRootModelIsMade)
{
    firstFrameWaitsOnNoFileOfTheShell(false);
}

// A start reads only the files of what Home shows: each page and view not in front at the start is
// read from its file the first time it is shown, and is then made as before.
TEST_F(QuonMainWindowTest, AStartReadsTheFilesOfEachPageNotShownOnlyWhenItIsFirstShown)
{
    QuonProduct *product = welcomedIn(sandboxFolder.path());
    ASSERT_TRUE(product);
    QQuickWindow *window = delegate.window();
    ASSERT_TRUE(QTest::qWaitFor([&] { return madeBelow(window, "HomePage") == 1; }, 20'000));
    const QQmlTypeLoader &loader = QQmlEnginePrivate::get(qmlEngine(window))->typeLoader;
    struct Case {
        const char *file;
        const char *type;
        std::function<void()> show;
        // What the view shows once it has read what it asked for.
        std::function<bool()> shows = [] { return true; };
    };
    const QString folder = sandboxFolder.path();
    homeui::HomeShell &home = *product->homeShell();
    const Case cases[] = {
        { "qrc:/OrvaneMachineUI/qml/CheckupPage.qml", "CheckupPage",
          [product] { product->window().setPage(QuonPage::health); },
          [product] {
              return product->checkupPage()->hasCheckup() && !product->checkupPage()->checkingAgain();
          } },
        { "qrc:/OrvaneMachineUI/qml/StoragePage.qml", "StoragePage",
          [product] { product->window().setPage(QuonPage::storage); } },
        { "qrc:/OrvaneMachineUI/qml/PrivacyPage.qml", "PrivacyPage",
          [product] { product->window().setPage(QuonPage::privacy); } },
        { "qrc:/OrvaneQuon/QuonSettings.qml", "QuonSettings",
          [product] { product->window().setPage(QuonPage::settings); } },
        { "qrc:/OrvaneMachineUI/qml/BalanceView.qml", "BalanceView",
          [product] {
              product->window().setPage(QuonPage::home);
              product->balance().setPresented(true);
          } },
        { "qrc:/OrvaneHomeUI/qml/FilesPage.qml", "FilesPage",
          [product, &home, folder] {
              product->balance().setPresented(false);
              home.navigation()->go(homeui::HomeDestination::folder(folder));
          } },
        { "qrc:/OrvaneHomeUI/qml/InspectorColumn.qml", "InspectorColumn",
          [&home] { home.commands()->setShowsInspector(true); } },
    };
    for (const Case &each : cases)
        EXPECT_FALSE(loader.isTypeLoaded(QUrl(QLatin1String(each.file))))
            << each.file << " read at the start";
    for (const Case &each : cases) {
        each.show();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return madeBelow(window, each.type) == 1 && each.shows(); }, 20'000))
            << each.type;
        EXPECT_TRUE(loader.isTypeLoaded(QUrl(QLatin1String(each.file)))) << each.file;
    }
    // The files page's requests still reach the navigation: a folder asked for is gone to.
    QObject *files = nullptr;
    for (QObject *each : window->findChildren<QObject *>())
        if (QLatin1String(each->metaObject()->className()).startsWith(QLatin1String("FilesPage")))
            files = each;
    ASSERT_TRUE(files);
    const QString below = QDir(folder).filePath(QStringLiteral("Letters"));
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("Letters")));
    ASSERT_TRUE(QMetaObject::invokeMethod(files, "goFolder", Q_ARG(QString, below)));
    EXPECT_EQ(home.navigation()->current(), homeui::HomeDestination::folder(below));
}

// A saved search's context menu is made the first time one of its rows is right-clicked, and kept; its
// one entry removes the search.
TEST_F(QuonMainWindowTest, ASavedSearchsMenuIsMadeAtItsFirstRightClickAndRemovesTheSearch)
{
    QuonProduct *product = welcomedIn(sandboxFolder.path());
    ASSERT_TRUE(product);
    product->window().setSidebarShown(true);
    product->saveSearch(QStringLiteral("tax forms"));
    QQuickWindow *window = delegate.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const auto menus = [window] {
        QList<QObject *> found;
        for (QObject *each : window->findChildren<QObject *>())
            if (each->inherits("QQuickMenu"))
                found << each;
        return found;
    };
    const auto savedRow = [window] {
        return itemBelow(window->contentItem(), [](QQuickItem *item) {
            return item->isVisible() && QByteArray(item->metaObject()->className()).startsWith("SidebarRow")
                && item->property("title").toString() == QStringLiteral("Tax forms");
        });
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return savedRow() != nullptr; }, 10'000));
    EXPECT_EQ(menus(), QList<QObject *>());
    const auto rightClickRow = [&] {
        QQuickItem *row = savedRow();
        // The row brought into the sidebar's sight first, in a window too low to show every row.
        QQuickItem *rows = row->parentItem();
        while (rows && !rows->inherits("QQuickFlickable"))
            rows = rows->parentItem();
        if (!rows)
            return;
        const double top = row->mapToItem(rows->property("contentItem").value<QQuickItem *>(), QPointF()).y();
        rows->setProperty("contentY", std::max(0.0, top - 8));
        QTest::qWait(20);
        QTest::mouseClick(window, Qt::RightButton, {},
                          row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
    };
    QObject *menu = nullptr;
    for (int opening = 0; opening < 2; ++opening) {
        rightClickRow();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return menus().size() == 1 && menus()[0]->property("visible").toBool(); }, 5'000))
            << opening;
        if (!menu)
            menu = menus()[0];
        EXPECT_EQ(menus()[0], menu) << "the menu is kept";
        if (opening == 0) {
            QMetaObject::invokeMethod(menu, "close");
            ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }, 5'000));
        }
    }
    QQuickItem *entry = nullptr;
    QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, entry), Q_ARG(int, 0));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->property("text").toString(), QStringLiteral("Remove from Sidebar"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return entry->isVisible() && entry->height() > 0; }, 5'000));
    QTest::mouseClick(window, Qt::LeftButton, {},
                      entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2)).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return product->savedSearches()->all().isEmpty(); }, 5'000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return savedRow() == nullptr; }, 5'000));
}

// A normal launch comes back where the user left the window, maximised when it was; a sandbox run
// neither takes nor replaces that placement.
TEST_F(QuonMainWindowTest, ANormalLaunchBringsBackItsPlacementAndASandboxRunLeavesIt)
{
    DefaultsSettingsStore store;
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    const auto placement = [screen](QRect frame, bool maximised) {
        return WindowPlacement { screen->name(), screen->geometry(), frame, maximised };
    };
    const auto kept = [&store] {
        return placementsFromWords(store.strings(settingsKey::windowFrame).value_or(QStringList {}));
    };
    ASSERT_TRUE(store.setStrings(placementWords({ placement(QRect(200, 150, 1000, 700), false) }),
                                 settingsKey::windowFrame));
    const QRect moved(300, 200, 1100, 720);
    {
        QuonDelegate normal;
        ASSERT_TRUE(normal.applicationDidFinishLaunching(QuonLaunch {}));
        EXPECT_EQ(normal.window()->geometry(), QRect(200, 150, 1000, 700));
        normal.window()->setGeometry(moved);
        // The frame is kept after a pause, which a loaded machine stretches.
        EXPECT_TRUE(QTest::qWaitFor([&] { return kept() == QList { placement(moved, false) }; }, 20'000));
        normal.window()->showMaximized();
        EXPECT_TRUE(QTest::qWaitFor([&] { return kept() == QList { placement(moved, true) }; }, 20'000))
            << "the frame to go back to, maximised";
    }
    {
        QuonDelegate again;
        ASSERT_TRUE(again.applicationDidFinishLaunching(QuonLaunch {}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return again.window()->visibility() == QWindow::Maximized; }));
        QTest::qWait(700);
        EXPECT_EQ(kept(), QList { placement(moved, true) }) << "the frame to go back to stays kept";
    }
    QTemporaryDir &sandbox = sandboxFolder;
    QuonDelegate sandboxed;
    QuonLaunch launch;
    launch.sandbox = sandbox.path();
    ASSERT_TRUE(sandboxed.applicationDidFinishLaunching(launch));
    EXPECT_EQ(sandboxed.window()->size(), QSize(1320, 880));
    sandboxed.window()->setGeometry(QRect(10, 10, 900, 650));
    sandboxed.window()->showMaximized();
    QTest::qWait(700);
    EXPECT_EQ(kept(), QList { placement(moved, true) });
}

// Every road that brings the window forward leaves its state as it is: the Go menu's keys, Settings and
// Clean Up, the tray panel's ways to the window and a second launch keep a maximised window maximised
// (so the placement kept for the next launch stays maximised too), and bring a window minimised from
// maximised back maximised.
TEST_F(QuonMainWindowTest, BringingTheWindowForwardKeepsItsState)
{
    QuonProduct *welcomed = welcomedIn(sandboxFolder.path());
    ASSERT_TRUE(welcomed);
    QuonProduct &product = *welcomed;
    QQuickWindow *window = delegate.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->showMaximized();
    ASSERT_EQ(window->visibility(), QWindow::Maximized);
    const PanelServices tray = delegate.panelServices();
    const auto keys = [window](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        return [window, key, modifiers] { QTest::keyClick(window, key, modifiers); };
    };
    const struct {
        const char *road;
        std::function<void()> take;
        std::optional<QuonPage> page; // where it leads
        bool fromMinimised; // a road a person can take while the window is minimised
    } roads[] = {
        { "Go › Health", keys(Qt::Key_2, Qt::ControlModifier | Qt::AltModifier), QuonPage::health, false },
        { "Go › Storage", keys(Qt::Key_3, Qt::ControlModifier | Qt::AltModifier), QuonPage::storage, false },
        { "Go › Privacy", keys(Qt::Key_4, Qt::ControlModifier | Qt::AltModifier), QuonPage::privacy, false },
        { "Go › Home", keys(Qt::Key_1, Qt::ControlModifier | Qt::AltModifier), QuonPage::home, false },
        { "Settings", keys(Qt::Key_Comma, Qt::ControlModifier), QuonPage::settings, false },
        { "Clean Up", keys(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier), QuonPage::home, false },
        { "the tray's Open", tray.openWindow, std::nullopt, true },
        { "the tray's page", [&tray] { tray.showPage(QStringLiteral("health")); }, QuonPage::health, true },
        { "the tray's folder", [&tray, &product] { tray.showFolder(product.live().home); }, QuonPage::home,
          true },
        { "a second launch", [this] { delegate.showMainWindow(); }, std::nullopt, true },
    };
    for (const auto &each : roads) {
        for (const bool minimised : { false, true }) {
            if (minimised && !each.fromMinimised)
                continue;
            SCOPED_TRACE(std::string(each.road) + (minimised ? " from minimised" : ""));
            if (window->visibility() != QWindow::Maximized)
                window->showMaximized(); // the road before failed: this one starts as the others do
            if (minimised) {
                window->showMinimized();
                ASSERT_EQ(window->visibility(), QWindow::Minimized);
            } else {
                window->requestActivate();
                ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window; }, 5'000));
            }
            // Anything but maximised on the way would be kept as the window's placement.
            QList<Qt::WindowState> states;
            const QMetaObject::Connection watching
                = QObject::connect(window, &QWindow::windowStateChanged, window,
                                   [&states](Qt::WindowState state) { states.append(state); });
            each.take();
            QObject::disconnect(watching);
            if (each.page)
                EXPECT_TRUE(QTest::qWaitFor([&] { return product.window().page() == *each.page; }, 5'000));
            EXPECT_EQ(window->visibility(), QWindow::Maximized);
            EXPECT_FALSE(states.contains(Qt::WindowNoState)) << "passed through the normal state";
            EXPECT_TRUE(window->isVisible());
        }
    }
    // The pages' readings may still run; the test process must not end under them.
    poolFor(Quality::userInitiated).waitForDone();
}

// A frame kept for another screen, or in the earlier form that named none (an offscreen run's 796 × 796
// among them), is not brought back: the window opens at its own size.
TEST_F(QuonMainWindowTest, AFrameKeptForAnotherScreenIsNotBroughtBack)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    const QRect unseen(2, 2, 796, 796);
    const std::pair<const char *, QStringList> cases[] = {
        { "another screen of the name",
          placementWords({ { screen->name(), QRect(0, 0, 800, 800), unseen, false } }) },
        { "another screen",
          placementWords({ { QStringLiteral("elsewhere"), screen->geometry(), unseen, true } }) },
        { "no screen named", { "2", "2", "796", "796" } },
    };
    for (const auto &[name, words] : cases) {
        DefaultsSettingsStore store;
        ASSERT_TRUE(store.setStrings(words, settingsKey::windowFrame));
        QuonDelegate normal;
        ASSERT_TRUE(normal.applicationDidFinishLaunching(QuonLaunch {}));
        EXPECT_EQ(normal.window()->size(), QSize(1320, 880)) << name;
        EXPECT_NE(normal.window()->visibility(), QWindow::Maximized) << name;
    }
}

TEST_F(QuonMainWindowTest, NeverSmallerThanTheMinimum)
{
    struct SizeCase {
        QSizeF asked;
        QSize shown;
    };
    const SizeCase cases[] = {
        { { 500, 400 }, { 720, 600 } },
        { { 1000, 500 }, { 1000, 600 } },
        { { 1000, 700 }, { 1000, 700 } },
    };
    for (const SizeCase &c : cases) {
        QuonDelegate fresh;
        QuonLaunch launch;
        launch.size = c.asked;
        launch.sizeAsked = true;
        ASSERT_TRUE(fresh.applicationDidFinishLaunching(launch));
        EXPECT_EQ(fresh.window()->size(), c.shown) << "asked " << c.asked.width() << "x" << c.asked.height();
    }
}

TEST_F(QuonMainWindowTest, AtItsSmallestTheContentEndsAtTheWindowsBottomEdge)
{
    QuonLaunch launch;
    launch.size = QSizeF(500, 400);
    launch.sizeAsked = true;
    ASSERT_TRUE(delegate.applicationDidFinishLaunching(launch));
    QQuickWindow *window = delegate.window();
    ASSERT_EQ(window->size(), QSize(720, 600));
    const auto *content = window->findChild<QQuickItem *>(QStringLiteral("rootContent"));
    ASSERT_NE(content, nullptr);
    QCoreApplication::processEvents();
    // The menu bar takes the top of the window; the pages' bottom bars must still be inside it.
    const QRectF shown = content->mapRectToScene(QRectF(0, 0, content->width(), content->height()));
    EXPECT_GT(shown.top(), 0.0) << "the content starts under the menu bar";
    EXPECT_LE(shown.bottom(), 600.0);
    EXPECT_GE(shown.width(), 720.0);
    // The launch's own readings (the desktop's settings among them, which load GIO modules) may still
    // run; the test process must not end under them.
    poolFor(Quality::userInitiated).waitForDone();
}

// The main menu as a person meets it: each title opens its menu on one click (from a closed bar, and
// from another open menu), and every item shows the keys it is bound to in the desktop's form.
TEST_F(QuonMainWindowTest, EachMenuTitleOpensOnOneClickAndEachItemShowsItsKeys)
{
    using Items = QList<std::pair<QString, QString>>;
    const QList<std::pair<QString, Items>> menus {
        { "Orvane Quon",
          { { "About Orvane Quon", "" },
            { "Check for Updates…", "" },
            { "Settings…", "Ctrl+," },
            { "Quit Orvane Quon", "Ctrl+Q" } } },
        { "File", { { "Close Window", "Ctrl+W" } } },
        { "Edit",
          { { "Undo", "Ctrl+Z" },
            { "Cut", "Ctrl+X" },
            { "Copy", "Ctrl+C" },
            { "Paste", "Ctrl+V" },
            { "Select All", "Ctrl+A" } } },
        { "Go",
          { { "Home", "Ctrl+Alt+1" },
            { "Health", "Ctrl+Alt+2" },
            { "Storage", "Ctrl+Alt+3" },
            { "Privacy", "Ctrl+Alt+4" },
            { "Clean Up", "Ctrl+Shift+K" } } },
        { "Window", { { "Minimize", "Ctrl+M" }, { "Maximize", "" } } },
    };
    // The titles follow the pointer as on a desktop, where the pointer opens a menu on its way to the
    // title it clicks.
    QStyleHints *hints = QGuiApplication::styleHints();
    const bool hovering = hints->useHoverEffects();
    hints->setUseHoverEffects(true);
    const auto restore = qScopeGuard([&] { hints->setUseHoverEffects(hovering); });
    // The menus are there from the first frame; the start-up stays where it is.
    delegate.setHoldsStartup(true);
    ASSERT_TRUE(delegate.applicationDidFinishLaunching(QuonLaunch {}));
    QQuickWindow *window = delegate.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto *bar = window->property("menuBar").value<QQuickItem *>();
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->property("count").toInt(), menus.size());
    const auto title = [bar](int n) {
        QVariant item;
        QMetaObject::invokeMethod(bar, "itemAt", Q_RETURN_ARG(QVariant, item), Q_ARG(QVariant, n));
        return item.value<QQuickItem *>();
    };
    const auto menuOf = [&](int n) { return title(n)->property("menu").value<QObject *>(); };
    // One click: the pointer comes to the title, presses and lets go there.
    const auto click = [&](int n) {
        const QPoint centre
            = title(n)->mapToScene(QPointF(title(n)->width() / 2, title(n)->height() / 2)).toPoint();
        QTest::mouseMove(window, centre);
        QTest::mouseClick(window, Qt::LeftButton, {}, centre);
    };
    const auto opened = [&](int n) {
        return QTest::qWaitFor([&] { return menuOf(n)->property("opened").toBool(); }, 5'000);
    };

    for (const bool fromClosedBar : { true, false }) {
        for (int n = 0; n < menus.size(); ++n) {
            const QString name = menus[n].first;
            EXPECT_EQ(title(n)->property("text").toString(), name);
            click(n);
            ASSERT_TRUE(opened(n)) << name.toStdString()
                                   << (fromClosedBar ? " from a closed bar" : " from an open menu");
            QObject *menu = menuOf(n);
            Items shown;
            for (int i = 0; i < menu->property("count").toInt(); ++i) {
                QQuickItem *entry = nullptr;
                QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, entry), Q_ARG(int, i));
                if (!entry || !entry->inherits("QQuickMenuItem"))
                    continue; // a separator
                const QQuickItem *keys = itemBelow(
                    entry, [](QQuickItem *item) { return item->objectName() == QStringLiteral("keys"); });
                ASSERT_TRUE(keys) << entry->property("text").toString().toStdString();
                // In a menu as wide as its widest item, each title is whole and its keys stand at the
                // trailing edge, the gap before them.
                const QQuickItem *titleText = itemBelow(
                    entry, [](QQuickItem *item) { return item->objectName() == QStringLiteral("title"); });
                ASSERT_TRUE(titleText) << entry->property("text").toString().toStdString();
                const QQuickItem *row = keys->parentItem();
                EXPECT_FALSE(titleText->property("truncated").toBool())
                    << entry->property("text").toString().toStdString();
                // Drawn in the design's text colour, as its keys are, whatever palette reaches the menu.
                EXPECT_EQ(titleText->property("color").value<QColor>(), design::Appearance::shared().text())
                    << entry->property("text").toString().toStdString();
                EXPECT_NEAR(keys->x() + keys->width(), row->width(), 0.5)
                    << entry->property("text").toString().toStdString();
                if (!keys->property("text").toString().isEmpty())
                    EXPECT_LE(titleText->x() + titleText->width() + 36, keys->x() + 0.5)
                        << entry->property("text").toString().toStdString();
                shown.append(
                    { entry->property("text").toString(),
                      keys->isVisible() ? keys->property("text").toString() : QStringLiteral("(hidden)") });
            }
            EXPECT_EQ(shown, menus[n].second) << name.toStdString();
            if (fromClosedBar) {
                // Closed with the keyboard, the pointer still over the title, as a person often does.
                QTest::keyClick(window, Qt::Key_Escape);
                ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }, 5'000));
            }
        }
        QTest::keyClick(window, Qt::Key_Escape);
    }
}

// The Window menu offers what can be done to the window as it is: to restore it while it is
// maximised, and to maximise it when it is not.
TEST_F(QuonMainWindowTest, TheWindowMenuOffersToRestoreAMaximisedWindow)
{
    // The menus are there from the first frame; the start-up stays where it is.
    delegate.setHoldsStartup(true);
    ASSERT_TRUE(delegate.applicationDidFinishLaunching(QuonLaunch {}));
    QQuickWindow *window = delegate.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto *bar = window->property("menuBar").value<QQuickItem *>();
    ASSERT_TRUE(bar);
    const int last = bar->property("count").toInt() - 1;
    QVariant titleItem;
    QMetaObject::invokeMethod(bar, "itemAt", Q_RETURN_ARG(QVariant, titleItem), Q_ARG(QVariant, last));
    auto *title = titleItem.value<QQuickItem *>();
    ASSERT_TRUE(title);
    ASSERT_EQ(title->property("text").toString(), QStringLiteral("Window"));
    const auto menu = [title] { return title->property("menu").value<QObject *>(); };
    // The menu's entries as it shows them, opened by a click on its title.
    const auto entries = [&] {
        const QPoint centre = title->mapToScene(QPointF(title->width() / 2, title->height() / 2)).toPoint();
        QTest::mouseClick(window, Qt::LeftButton, {}, centre);
        QList<QQuickItem *> shown;
        if (!QTest::qWaitFor([&] { return menu() && menu()->property("opened").toBool(); }, 5'000))
            return shown;
        for (int i = 0; i < menu()->property("count").toInt(); ++i) {
            QQuickItem *entry = nullptr;
            QMetaObject::invokeMethod(menu(), "itemAt", Q_RETURN_ARG(QQuickItem *, entry), Q_ARG(int, i));
            if (entry && entry->inherits("QQuickMenuItem"))
                shown.append(entry);
        }
        return shown;
    };
    const auto texts = [](const QList<QQuickItem *> &shown) {
        QStringList words;
        for (const QQuickItem *entry : shown)
            words.append(entry->property("text").toString());
        return words;
    };
    window->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->visibility() == QWindow::Maximized; }));
    const QList<QQuickItem *> maximised = entries();
    ASSERT_EQ(texts(maximised), (QStringList { "Minimize", "Restore" }));
    // Its entry does what it says: the window is as it was before it was maximised.
    QTest::mouseClick(window, Qt::LeftButton, {},
                      maximised.last()
                          ->mapToScene(QPointF(maximised.last()->width() / 2, maximised.last()->height() / 2))
                          .toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->visibility() == QWindow::Windowed; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu()->property("visible").toBool(); }, 5'000));
    EXPECT_EQ(texts(entries()), (QStringList { "Minimize", "Maximize" }));
    QTest::keyClick(window, Qt::Key_Escape);
}

} // namespace
} // namespace orvane::quon

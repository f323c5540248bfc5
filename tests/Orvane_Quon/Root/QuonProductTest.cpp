// The root model made from the live services of a sandbox folder: its page models, the page in front
// and the sidebar's fit to the window's width; and the main window shell drawn over it.
#include "OrvaneDesign/Files/FileThumbnailItem.h"
#include "OrvaneDesign/Files/ThumbnailCache.h"
#include "OrvaneDesign/Files/ThumbnailMaker.h"
#include "OrvaneDesign/Page/FileCommands.h"
#include "OrvaneHomeUI/Browser/FilePage.h"
#include "OrvaneHomeUI/HomeUIModule.h"
#include "OrvaneHomeUI/Navigation/HomeNavigation.h"
#include "OrvaneHomeUI/Shell/HomeShell.h"
#include "OrvaneMachineUI/Checkup/CheckupModel.h"
#include "OrvaneMachineUI/Health/VitalsModel.h"
#include "OrvaneMachineUI/MachineUIModule.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "OrvaneSpec/HealthServices/ProcessControl.h"
#include "OrvaneSpec/HealthServices/VitalsProviding.h"
#include "OrvaneSpec/Update/UpdateSource.h"
#include "Orvane_Quon/QuonPanel/BusyRows.h"
#include "Orvane_Quon/Root/QuonMenu.h"
#include "Orvane_Quon/Settings/FileSettingsStore.h"
#include "Orvane_Quon/Settings/SettingsWords.h"
#include "tests/Orvane_Quon/Root/QuonProductFixture.h"
#include "tests/Support/VisibleItems.h"

#include <QImage>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimeZone>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>
#include <utility>
#include <vector>

void qml_register_types_OrvaneQuon();

namespace orvane::quon {
namespace {

TEST_F(QuonProductTest, MadeFromSandboxHoldsEveryPageModelWithHomeInFront)
{
    EXPECT_TRUE(product->isSandbox());
    EXPECT_NE(product->homePage(), nullptr);
    EXPECT_NE(product->storagePage(), nullptr);
    EXPECT_NE(product->vitalsModel(), nullptr);
    EXPECT_NE(product->healthHistoryModel(), nullptr);
    EXPECT_NE(product->checkupPage(), nullptr);
    EXPECT_NE(product->balanceModel(), nullptr);
    EXPECT_NE(product->processLook(), nullptr);
    EXPECT_NE(product->privacyPage(), nullptr);
    EXPECT_TRUE(product->checkup().isSandbox());
    EXPECT_EQ(product->supportFolder(), product->live().support);
    EXPECT_EQ(product->window().page(), QuonPage::home);
    EXPECT_TRUE(product->window().homeMade());
    EXPECT_FALSE(product->window().welcomed());
    // Only the standard folders that exist become the Home sidebar's locations.
    const QStringList locations = product->home().options().locations;
    EXPECT_TRUE(locations.contains(product->live().home + "/Documents"));
    EXPECT_FALSE(locations.contains(product->live().home + "/Movies"));
    EXPECT_EQ(product->home().options().snapshotFile, product->live().support + "/Library/home.json");
    // A sandbox hands nothing to the real desktop's mail program.
    EXPECT_FALSE(product->fileCommandsValue()->offers(QStringLiteral("share")));
    // The folders Home shows first go by the sandbox's own names.
    EXPECT_EQ(product->everydayFolders(), "Desktop, Documents and Downloads");
}

TEST_F(QuonProductTest, PagesByNameAndWelcomeKeptInTheSandboxStore)
{
    QSignalSpy changes(&product->window(), &QuonWindowState::pageChanged);
    for (const QuonPage page : allQuonPages) {
        EXPECT_EQ(quonPageNamed(quonPageName(page)), page);
        product->window().showPage(quonPageName(page));
        EXPECT_EQ(product->window().page(), page);
    }
    EXPECT_EQ(changes.count(), 4); // home is already in front
    product->window().showPage(QStringLiteral("Storage"));
    EXPECT_EQ(product->window().page(), QuonPage::settings);
    EXPECT_FALSE(product->home().isActive());

    product->window().setWelcomed(true);
    FileSettingsStore reread(FileSettingsStore::fileIn(product->live().support));
    EXPECT_EQ(reread.boolValue(settingsKey::welcomed), true);
}

TEST_F(QuonProductTest, FinishingEndsTheHomeRunAndTheWorkItHandedOn)
{
    product->start();
    ASSERT_TRUE(product->home().isRunning());
    product->finish();
    EXPECT_FALSE(product->home().isRunning());
    EXPECT_FALSE(product->home().readsNow());
    for (const Quality quality :
         { Quality::userInitiated, Quality::utility, Quality::background, Quality::programs })
        EXPECT_EQ(poolFor(quality).activeThreadCount(), 0);
}

// The live readings sample while the window can be seen or the panel is open; nothing starts them at
// making, and start-up starts them by the flags' values, as neither changes on a normal launch.
TEST_F(QuonProductTest, SamplingFollowsTheWindowAndThePanel)
{
    EXPECT_FALSE(product->vitals().isSampling());
    product->window().setWindowVisible(true); // no change: starts nothing
    EXPECT_FALSE(product->vitals().isSampling());
    product->updateSampling();
    EXPECT_TRUE(product->vitals().isSampling());

    struct Step {
        const char *name;
        bool window;
        bool panel;
        bool sampling;
    };
    const Step steps[] = {
        { "window hidden", false, false, false },
        { "panel opened over a hidden window", false, true, true },
        { "panel closed", false, false, false },
        { "window shown again", true, false, true },
        { "panel opened over the window", true, true, true },
        { "window hidden, panel still open", false, true, true },
    };
    QSignalSpy visible(&product->window(), &QuonWindowState::windowVisibleChanged);
    int changes = 0;
    bool window = true;
    for (const Step &step : steps) {
        changes += window != step.window;
        window = step.window;
        product->window().setWindowVisible(step.window);
        product->window().setPanelOpen(step.panel);
        EXPECT_EQ(product->vitals().isSampling(), step.sampling) << step.name;
        EXPECT_EQ(product->checkup().windowVisible(), step.window) << step.name;
    }
    EXPECT_EQ(visible.count(), changes);

    // Of the window only the Health page draws the readings; behind the others they follow the health
    // record's pace, and the panel draws them over any page.
    const struct {
        QuonPage page;
        bool panel;
        std::chrono::milliseconds every;
    } paces[] = { { QuonPage::home, false, VitalsProviding::recordPace },
                  { QuonPage::health, false, std::chrono::milliseconds(2000) },
                  { QuonPage::storage, false, VitalsProviding::recordPace },
                  { QuonPage::storage, true, std::chrono::milliseconds(2000) },
                  { QuonPage::home, false, VitalsProviding::recordPace } };
    product->window().setWindowVisible(true);
    for (const auto &pace : paces) {
        product->window().setPage(pace.page);
        product->window().setPanelOpen(pace.panel);
        EXPECT_TRUE(product->vitals().isSampling()) << quonPageName(pace.page).toStdString();
        EXPECT_EQ(product->vitals().interval(), pace.every) << quonPageName(pace.page).toStdString();
    }
    product->finish();
    EXPECT_FALSE(product->vitals().isSampling());
}

// In a sandbox the tray panel's busy rows read the made-up processes that Balance the Load reads: each
// row is one of its apps or processes, with its processor figure, and the busiest of them is there.
TEST_F(QuonProductTest, ASandboxsBusyRowsNameTheProcessesBalanceReads)
{
    QCoro::waitFor(product->checkup().readActivity());
    const QList<BusyRow> rows = BusyRows::rows(product->checkup().usage(), qint32(::getpid()), std::nullopt);
    const std::optional<LoadReading> load = QCoro::waitFor(product->live().processes->readLoad(1));
    ASSERT_TRUE(load);
    ASSERT_EQ(rows.size(), 2) << "two busy rows, not \"Nothing is busy.\"";
    const auto figureOf = [&load](const QString &name) -> std::optional<double> {
        for (const LoadApp &app : load->apps)
            if (app.name == name)
                return app.cpuPercent;
        std::optional<double> sum;
        for (const LoadProcess &process : load->processes)
            if (process.name == name && !process.app)
                sum = sum.value_or(0) + process.cpuPercent;
        return sum;
    };
    for (const BusyRow &row : rows) {
        const std::optional<double> figure = figureOf(row.name);
        ASSERT_TRUE(figure) << row.name.toStdString() << " is none of Balance's";
        EXPECT_DOUBLE_EQ(row.cpuPercent, *figure) << row.name.toStdString();
    }
    const auto busiest = std::max_element(
        load->processes.cbegin(), load->processes.cend(),
        [](const LoadProcess &a, const LoadProcess &b) { return a.cpuPercent < b.cpuPercent; });
    ASSERT_NE(busiest, load->processes.cend());
    EXPECT_TRUE(std::any_of(rows.cbegin(), rows.cend(),
                            [&](const BusyRow &row) { return row.name == busiest->name; }))
        << busiest->name.toStdString() << ", Balance's busiest process, has no row";
}

// A question waits for one answer; a new question answers the one before with no, and so does the
// product's end.
TEST_F(QuonProductTest, QuestionsAreAnsweredOnce)
{
    QSignalSpy asked(&product->window(), &QuonWindowState::questionChanged);
    QFuture<bool> first = product->window().ask(
        QStringLiteral("Balance?"), QStringLiteral("Two apps slow down."), QStringLiteral("Balance"));
    const QVariantMap shown = product->window().question().toMap();
    EXPECT_EQ(shown.value("title").toString(), "Balance?");
    EXPECT_EQ(shown.value("message").toString(), "Two apps slow down.");
    EXPECT_EQ(shown.value("confirm").toString(), "Balance");
    EXPECT_FALSE(first.isFinished());

    QFuture<bool> second
        = product->window().ask(QStringLiteral("Move?"), QString(), QStringLiteral("Move"), true);
    ASSERT_TRUE(first.isFinished());
    EXPECT_FALSE(first.result());
    EXPECT_TRUE(product->window().question().toMap().value("destructive").toBool());
    product->window().answerQuestion(true);
    ASSERT_TRUE(second.isFinished());
    EXPECT_TRUE(second.result());
    EXPECT_FALSE(product->window().question().isValid());
    product->window().answerQuestion(false); // nothing asked: nothing changes
    EXPECT_EQ(asked.count(), 4);

    QFuture<bool> pending = product->window().ask(QStringLiteral("Quit?"), QString(), QStringLiteral("Quit"));
    product->finish();
    ASSERT_TRUE(pending.isFinished());
    EXPECT_FALSE(pending.result());
    QFuture<bool> late = product->window().ask(QStringLiteral("Late?"), QString(), QStringLiteral("Yes"));
    ASSERT_TRUE(late.isFinished());
    EXPECT_FALSE(late.result());
}

TEST_F(QuonProductTest, ConfirmationReplacesTheOneOnScreen)
{
    EXPECT_FALSE(product->window().confirmation().isValid());
    QSignalSpy changes(&product->window(), &QuonWindowState::confirmationChanged);
    product->window().show(design::Confirmation::announce(QStringLiteral("Moved 2 items to the Trash"),
                                                          QStringLiteral("trash")));
    product->window().show(design::Confirmation::announce(QStringLiteral("Opened Privacy & Security"),
                                                          QStringLiteral("gearshape")));
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(product->window().confirmation().toMap().value("text").toString(), "Opened Privacy & Security");
    EXPECT_EQ(product->window().confirmation().toMap().value("symbol").toString(), "gearshape");
}

TEST_F(QuonProductTest, PanelShortcutIsStoredAndHandedOn)
{
    EXPECT_EQ(product->panelShortcut(), "Ctrl+Alt+Space");
    ASSERT_TRUE(product->store().setStrings({}, settingsKey::panelShortcut));
    EXPECT_EQ(product->panelShortcut(), "Ctrl+Alt+Space") << "an empty list is no choice";

    QStringList handed;
    product->setOnShortcut([&handed](const QString &words) { handed.append(words); });
    QSignalSpy changes(product.get(), &QuonProduct::panelShortcutChanged);
    product->setPanelShortcut(QStringLiteral("Ctrl+Shift+Space"));
    product->setPanelShortcut(QStringLiteral("Off"));
    EXPECT_EQ(handed, QStringList({ "Ctrl+Shift+Space", "Off" }));
    EXPECT_EQ(changes.count(), 2);
    FileSettingsStore reread(FileSettingsStore::fileIn(product->live().support));
    EXPECT_EQ(reread.strings(settingsKey::panelShortcut), QStringList { "Off" });

    QStringList offered;
    QStringList stored;
    for (const QVariant &choice : product->panelShortcutChoices()) {
        offered.append(choice.toMap().value("symbols").toString());
        stored.append(choice.toMap().value("words").toString());
    }
    EXPECT_EQ(offered, QStringList({ "Ctrl+Alt+Space", "Alt+Space", "Ctrl+Shift+Space", "Off" }));
    EXPECT_EQ(stored, offered) << "a choice is stored as it is shown";
}

// A shortcut an earlier version stored in the Mac's form ("Option-Space") reads, shows and is handed on
// in the desktop's form, and a choice given in the old form is written in the new one.
TEST_F(QuonProductTest, AShortcutStoredInTheEarlierFormReadsAndIsWrittenInTheDesktopsForm)
{
    ASSERT_TRUE(product->store().setStrings({ QStringLiteral("Option-Space") }, settingsKey::panelShortcut));
    EXPECT_EQ(product->panelShortcut(), "Alt+Space");
    ASSERT_TRUE(
        product->store().setStrings({ QStringLiteral("Control-Option-Space") }, settingsKey::panelShortcut));
    EXPECT_EQ(product->panelShortcut(), "Ctrl+Alt+Space");

    QStringList handed;
    product->setOnShortcut([&handed](const QString &words) { handed.append(words); });
    product->setPanelShortcut(QStringLiteral("Shift-Command-Space"));
    EXPECT_EQ(handed, QStringList { "Ctrl+Shift+Space" });
    FileSettingsStore reread(FileSettingsStore::fileIn(product->live().support));
    EXPECT_EQ(reread.strings(settingsKey::panelShortcut), QStringList { "Ctrl+Shift+Space" });
}

// The menu's own commands: each brings the window forward where it should, and acts on the root model
// only once start-up has made it.
TEST_F(QuonProductTest, MenuCommandsShowTheWindowAndMoveTheRootModel)
{
    int shown = 0;
    QuonProduct *ready = nullptr;
    QuonMenu menu([&shown] { ++shown; }, [&ready] { return ready; });

    menu.showSettings();
    menu.showPage(QStringLiteral("storage"));
    menu.checkForUpdates();
    EXPECT_EQ(shown, 2) << "before start-up only the window comes forward";
    EXPECT_EQ(product->window().page(), QuonPage::home);
    EXPECT_FALSE(menu.canUndo());

    ready = product.get();
    menu.productMade();
    menu.showPage(QStringLiteral("storage"));
    EXPECT_EQ(product->window().page(), QuonPage::storage);
    menu.showPage(QStringLiteral("settings-page"));
    EXPECT_EQ(product->window().page(), QuonPage::storage) << "an unknown page only shows the window";
    menu.showSettings();
    EXPECT_EQ(product->window().page(), QuonPage::settings);
    EXPECT_EQ(shown, 5);

    const int cleanUps = product->navigation().cleanUpRequests();
    menu.cleanUp();
    EXPECT_EQ(product->window().page(), QuonPage::home);
    EXPECT_EQ(product->navigation().cleanUpRequests(), cleanUps + 1) << "Home is asked for its clean-up";

    menu.checkForUpdates();
    EXPECT_EQ(product->window().page(), QuonPage::settings);
    EXPECT_EQ(shown, 6) << "checking for updates does not bring the window forward";
    EXPECT_FALSE(menu.canUndo());
}

// A copy that knows it has no update feed says so from the start, and the menu's Check for Updates… opens
// that line without a check that could only answer the same; a copy with a feed promises its daily look.
TEST(QuonProductUpdatesTest, ACopyWithoutAFeedSaysSoFromTheStartAndTheMenuOpensThatLine)
{
    const struct {
        const char *name;
        UpdateSource updates;
        const char *line;
    } cases[] = {
        { "no feed", UpdateSource {}, "Updates are not set up in this copy." },
        { "a feed and its key",
          UpdateSource { QUrl(QStringLiteral("https://updates.example.com/feed.xml")),
                         QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="),
                         QStringLiteral("TEAM123456"), QStringLiteral("app.orvane.quon") },
          "Orvane Quon looks for a new version once a day." },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir sandbox;
        live::OrvaneQuon::Options options = live::OrvaneQuon::Options::forSandbox(sandbox.path());
        options.updates = c.updates;
        auto made = live::OrvaneQuon::make(options);
        ASSERT_TRUE(made) << made.error().sentence.toStdString();
        auto homeOptions = QuonProduct::homeOptions(*made);
        auto store = std::make_unique<FileSettingsStore>(FileSettingsStore::fileIn(made->support));
        QuonProduct product(std::move(*made), std::move(store), std::move(homeOptions));
        EXPECT_EQ(product.updateLine(), c.line);
        const bool setUp = c.updates.isSetUp();
        EXPECT_EQ(product.updatesSetUp(), setUp);
        if (setUp)
            continue;
        QSignalSpy changes(&product, &QuonProduct::updateStatusChanged);
        QuonMenu menu([] {}, [&product] { return &product; });
        menu.productMade();
        menu.checkForUpdates();
        QCoreApplication::processEvents();
        EXPECT_EQ(product.window().page(), QuonPage::settings);
        EXPECT_EQ(changes.count(), 0) << "no check starts, so the line never turns to a promised look";
        EXPECT_EQ(product.updateLine(), c.line);
    }
}

TEST(QuonSettingsWordsTest, UpdateLineForEachStatus)
{
    const QDateTime checked(QDate(2026, 3, 4), QTime(14, 5), QTimeZone::systemTimeZone());
    struct Case {
        UpdateStatus status;
        QString english;
        QString german;
    };
    const Case cases[] = {
        { { UpdateStatus::UpToDate { checked } },
          "Up to date · checked 2:05 PM",
          "Up to date · checked 14:05" },
        { { UpdateStatus::Downloading { "2.1" } }, "Downloading 2.1…", "Downloading 2.1…" },
        { { UpdateStatus::Ready { "2.1" } },
          "Version 2.1 is ready: it installs when you quit.",
          "Version 2.1 is ready: it installs when you quit." },
        { { UpdateStatus::Failed { "The feed could not be read." } },
          "The feed could not be read.",
          "The feed could not be read." },
        { { UpdateStatus::NotSetUp {} },
          "Updates are not set up in this copy.",
          "Updates are not set up in this copy." },
        { { UpdateStatus::Offline {} }, "Orvane Quon is offline.", "Orvane Quon is offline." },
        { { UpdateStatus::Idle {} },
          "Orvane Quon looks for a new version once a day.",
          "Orvane Quon looks for a new version once a day." },
        { { UpdateStatus::Checking {} }, "Looking for a new version…", "Looking for a new version…" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(updateLine(c.status, QLocale(QLocale::English, QLocale::UnitedStates)), c.english);
        EXPECT_EQ(updateLine(c.status, QLocale(QLocale::German, QLocale::Germany)), c.german);
    }
    // Without a language the time still reads as a clock does, with no seconds.
    EXPECT_EQ(updateLine({ UpdateStatus::UpToDate { checked } }, QLocale::c()), "Up to date · checked 14:05");
}

TEST_F(QuonProductTest, SidebarGivesWayBelowItsWidthAndReturnsOnlyWhenHiddenForRoom)
{
    struct Step {
        double width;
        bool shown;
    };
    const Step steps[] = { { 1000, true }, { 890, true },  { 875, false }, { 0, false },
                           { 890, false }, { 899, false }, { 900, true },  { 1440, true } };
    for (const Step &step : steps) {
        product->window().layoutForWidth(step.width);
        EXPECT_EQ(product->window().sidebarShown(), step.shown) << step.width;
    }
    // Hidden by the user: widening does not bring it back.
    product->window().setSidebarShown(false);
    product->window().layoutForWidth(1440);
    EXPECT_FALSE(product->window().sidebarShown());
}

// The main window's shell over the product, in a window of the default size.
class QuonShellTest : public QuonProductTest {
protected:
    void SetUp() override
    {
        QuonProductTest::SetUp();
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        [[maybe_unused]] volatile auto registration = &qml_register_types_OrvaneQuon;
        homeui::installHomeUI(engine);
        machineui::installMachineUI(engine);
        window.resize(1320, 880);
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/OrvaneQuon/QuonShell.qml")));
        QObject *made = component.createWithInitialProperties(
            { { QStringLiteral("product"), QVariant::fromValue(product.get()) } });
        ASSERT_TRUE(made) << component.errorString().toStdString();
        shell = qobject_cast<QQuickItem *>(made);
        shell->setParentItem(window.contentItem());
        shell->setParent(&window);
        shell->setSize(window.size());
        window.show();
    }

    void TearDown() override
    {
        delete shell;
        QuonProductTest::TearDown();
    }

    QQmlEngine engine;
    QQuickWindow window;
    QQuickItem *shell = nullptr;
};

TEST_F(QuonShellTest, ShowsEachPageOverTheRootModel)
{
    const QHash<QuonPage, QByteArray> pageTypes { { QuonPage::home, "HomeTab" },
                                                  { QuonPage::health, "CheckupPage" },
                                                  { QuonPage::storage, "StoragePage" },
                                                  { QuonPage::privacy, "PrivacyPage" },
                                                  { QuonPage::settings, "QuonSettings" } };
    for (const QuonPage page : allQuonPages) {
        product->window().setPage(page);
        QCoreApplication::processEvents();
        // Exactly one page shows, made without errors, and it is the page asked for.
        QStringList shown;
        for (QQuickItem *loaded : shell->findChildren<QQuickItem *>()) {
            const bool inPageArea = loaded->parentItem() && loaded->parentItem()->parentItem() == shell;
            if (!inPageArea || !loaded->inherits("QQuickLoader") || !loaded->isVisible())
                continue;
            if (const auto *item = loaded->property("item").value<QQuickItem *>())
                shown.append(QString::fromLatin1(item->metaObject()->className()));
        }
        ASSERT_EQ(shown.size(), 1) << quonPageName(page).toStdString();
        EXPECT_TRUE(shown.constFirst().startsWith(QString::fromLatin1(pageTypes.value(page))))
            << shown.constFirst().toStdString();
    }
    // The Settings page reads the root model's support folder and update line.
    const auto *folder = shell->findChild<QQuickItem *>(QStringLiteral("supportFolder"));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->property("text").toString(), product->live().support);
    const auto *line = shell->findChild<QQuickItem *>(QStringLiteral("updateLine"));
    ASSERT_NE(line, nullptr);
    // "Check Now" is offered only where updates are set up in this copy.
    const auto *checkNow = shell->findChild<QQuickItem *>(QStringLiteral("checkNow"));
    ASSERT_NE(checkNow, nullptr);
    product->setUpdateStatus({ UpdateStatus::Idle {} });
    EXPECT_EQ(line->property("text").toString(), "Orvane Quon looks for a new version once a day.");
    EXPECT_TRUE(checkNow->isVisible());
    product->setUpdateStatus({ UpdateStatus::NotSetUp {} });
    EXPECT_FALSE(checkNow->isVisible());
    EXPECT_EQ(line->property("text").toString(), "Updates are not set up in this copy.");
    // Without a tray there is no panel for a shortcut to open: the card says so instead of offering one.
    const auto *shortcutRow = shell->findChild<QQuickItem *>(QStringLiteral("shortcutRow"));
    const auto *noPanel = shell->findChild<QQuickItem *>(QStringLiteral("noPanel"));
    ASSERT_TRUE(shortcutRow && noPanel);
    for (const bool available : { false, true }) {
        product->setPanelAvailable(available);
        EXPECT_EQ(shortcutRow->isVisible(), available) << available;
        EXPECT_EQ(noPanel->isVisible(), !available) << available;
    }
    EXPECT_EQ(noPanel->property("text").toString(),
              "This desktop shows no tray icons, so there is no panel for a shortcut to open: Orvane Quon "
              "works from its window.");

    shell->setWidth(800);
    EXPECT_FALSE(product->window().sidebarShown());
}

// The shell over a home whose Documents folder holds pictures, written before the product is made so
// that no change to its home arrives while a case runs.
class QuonShellPicturesTest : public QuonShellTest {
protected:
    static constexpr int pictures = 90;

    void SetUp() override
    {
        ASSERT_TRUE(QDir(sandbox.path()).mkpath(QStringLiteral("Documents")));
        const QDir documents(sandbox.filePath(QStringLiteral("Documents")));
        for (int n = 0; n < pictures; ++n) {
            QImage picture(24, 24, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(n * 4, 200, 200));
            ASSERT_TRUE(picture.save(
                documents.filePath(QStringLiteral("picture %1.png").arg(n, 2, 10, QChar(u'0')))));
        }
        QuonShellTest::SetUp();
    }
};

// Every item below `item` in its tree of items, shown or not.
QList<QQuickItem *> itemsBelow(QQuickItem *item)
{
    QList<QQuickItem *> found;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        found << child << itemsBelow(child);
    return found;
}

// Home stays made while another page is shown, but out of the window: the software renderer walks every
// node of the window at every frame, hidden ones too. Back on Home, its folder, scroll position,
// selection and pictures are there as they were, with no picture dropped and asked for again.
TEST_F(QuonShellPicturesTest, HomeIsOutOfTheWindowWhileAnotherPageShowsAndComesBackAsItWas)
{
    QTemporaryDir support;
    design::ThumbnailCache::setShared(std::make_unique<design::ThumbnailCache>(
        std::make_shared<design::ThumbnailMaker>(design::ThumbnailMaker::Options::forSandbox(support.path())),
        1 << 26, 1000));
    // The shell's thumbnails go before the cache they asked.
    const auto sharedCache = qScopeGuard([this] {
        delete std::exchange(shell, nullptr);
        design::ThumbnailCache::setShared(nullptr);
    });
    const QDir documents(sandbox.filePath(QStringLiteral("Documents")));
    product->window().setPage(QuonPage::home);
    product->navigation().go(homeui::HomeDestination::folder(documents.path()));

    QQuickItem *tab = nullptr;
    for (QQuickItem *each : shell->findChildren<QQuickItem *>())
        if (test::isOfType(each, "HomeTab"))
            tab = each;
    ASSERT_TRUE(tab);
    QQuickItem *view = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            view = test::visibleItemNamed(tab, QStringLiteral("fileView"));
            return view && view->property("count").toInt() == pictures;
        },
        20'000));
    // As tiles (a row draws the type's icon), scrolled to the middle once the tiles are laid out, the
    // pictures in sight drawn, one file chosen.
    auto *page = qobject_cast<homeui::FilePage *>(product->homeShell()->page());
    ASSERT_TRUE(page);
    page->setLayout(homeui::FileLayout::grid);
    // The pictures wholly in sight (the grid may let a cell beyond its edges go as it lays out).
    const auto thumbnails = [&] {
        QList<design::FileThumbnailItem *> found;
        const QRectF sight(0, 0, view->width(), view->height());
        for (QQuickItem *item : test::visibleItemsBelow(view))
            if (auto *thumbnail = qobject_cast<design::FileThumbnailItem *>(item); thumbnail
                && !thumbnail->path().isEmpty()
                && sight.contains(thumbnail->mapRectToItem(view, thumbnail->boundingRect())))
                found.append(thumbnail);
        return found;
    };
    const auto drawnInSight = [&] {
        const QList<design::FileThumbnailItem *> shown = thumbnails();
        return !shown.isEmpty()
            && std::all_of(shown.cbegin(), shown.cend(), [](auto *each) { return each->hasPicture(); });
    };
    ASSERT_TRUE(QTest::qWaitFor(drawnInSight, 30'000));
    const qreal scrolled = std::round((view->property("contentHeight").toReal() - view->height()) / 2);
    ASSERT_GT(scrolled, 100.0) << "the folder is taller than the view";
    view->setProperty("contentY", scrolled);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return drawnInSight() && !view->property("keepsTop").toBool()
                && view->property("contentY").toReal() == scrolled;
        },
        30'000));
    const QString chosen = thumbnails().constLast()->path();
    page->click(chosen, 0);
    ASSERT_EQ(page->chosenPaths(), QStringList { chosen });
    const QList<design::FileThumbnailItem *> drawn = thumbnails();
    std::vector<std::unique_ptr<QSignalSpy>> pictureSpies;
    for (design::FileThumbnailItem *each : drawn)
        pictureSpies.push_back(
            std::make_unique<QSignalSpy>(each, &design::FileThumbnailItem::pictureChanged));
    // Watched, so that an item that went on the way counts as not back instead of being read after it.
    QList<QPointer<QQuickItem>> homeItems { tab };
    for (QQuickItem *each : itemsBelow(tab))
        homeItems.append(each);
    const auto homeItemsLeft = [&] {
        return std::count_if(homeItems.cbegin(), homeItems.cend(),
                             [](const QPointer<QQuickItem> &each) { return !each.isNull(); });
    };
    const auto homeItemsInWindow = [&] {
        return std::count_if(homeItems.cbegin(), homeItems.cend(), [this](const QPointer<QQuickItem> &each) {
            return each && each->window() == &window;
        });
    };

    for (const QuonPage other : { QuonPage::health, QuonPage::storage, QuonPage::settings }) {
        SCOPED_TRACE(quonPageName(other).toStdString());
        product->window().setPage(other);
        QCoreApplication::processEvents();
        // The page shown is in the window, and no item of Home is: none of them has a node to walk.
        const QList<QQuickItem *> inWindow = itemsBelow(window.contentItem());
        EXPECT_TRUE(std::any_of(inWindow.cbegin(), inWindow.cend(), [](QQuickItem *each) {
            return test::isOfType(each, "CheckupPage") || test::isOfType(each, "StoragePage")
                || test::isOfType(each, "QuonSettings");
        }));
        EXPECT_EQ(homeItemsInWindow(), 0);
        EXPECT_FALSE(std::any_of(inWindow.cbegin(), inWindow.cend(), [&](QQuickItem *each) {
            return test::isOfType(each, "HomeTab") || qobject_cast<design::FileThumbnailItem *>(each);
        }));
        product->window().setPage(QuonPage::home);
        // At once, before any frame or reading: every item of Home is back in the window as it was.
        EXPECT_EQ(homeItemsInWindow(), homeItemsLeft());
        EXPECT_GT(homeItemsLeft(), homeItems.size() / 2);
        EXPECT_EQ(view->property("contentY").toReal(), scrolled);
        EXPECT_EQ(page->chosenPaths(), QStringList { chosen });
        EXPECT_EQ(thumbnails(), drawn);
        for (design::FileThumbnailItem *each : drawn)
            EXPECT_TRUE(each->hasPicture()) << each->path().toStdString();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(product->homeShell()->page(), page) << "the same folder page";
    for (const auto &spy : pictureSpies)
        EXPECT_EQ(spy->count(), 0) << "a picture was dropped on the way";
}

// The question shows over the shell with the product's words; its first button answers yes, and
// closing it any other way answers no.
TEST_F(QuonShellTest, QuestionAnswersFromItsButtons)
{
    const auto click = [this](const char *name) {
        auto *button = window.findChild<QQuickItem *>(QString::fromLatin1(name));
        if (!button || !button->isVisible())
            return false;
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
        return true;
    };
    for (const bool yes : { true, false }) {
        QFuture<bool> answer
            = product->window().ask(QStringLiteral("Balance the Load?"), QStringLiteral("Slows two apps."),
                                    QStringLiteral("Balance"));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            auto *confirm = window.findChild<QQuickItem *>(QStringLiteral("confirmButton"));
            return confirm && confirm->isVisible() && confirm->property("text").toString() == "Balance";
        }));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return click(yes ? "confirmButton" : "cancelButton") && answer.isFinished(); }));
        EXPECT_EQ(answer.result(), yes);
    }
    QFuture<bool> escaped
        = product->window().ask(QStringLiteral("Move?"), QString(), QStringLiteral("Move"), true);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto *confirm = window.findChild<QQuickItem *>(QStringLiteral("confirmButton"));
        return confirm && confirm->isVisible();
    }));
    QTest::keyClick(&window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return escaped.isFinished(); }));
    EXPECT_FALSE(escaped.result());
}

// A question's words take the dialog's width: the title of a trash question stays on one line and the
// message wraps at the dialog's edge, never at half of it, and laying them out logs no binding loop
// (the program's message handler fails the test on one).
TEST_F(QuonShellTest, AQuestionsWordsTakeTheWholeDialog)
{
    QFuture<bool> answer = product->window().ask(
        QStringLiteral("Move \u201CDSC_0042.jpg\u201D to the Trash?"),
        QStringLiteral("It goes to the Trash, where it stays until the Trash is emptied, so you can put it "
                       "back with Undo."),
        QStringLiteral("Move to Trash"), true);
    QQuickItem *title = nullptr;
    QQuickItem *message = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        title = window.findChild<QQuickItem *>(QStringLiteral("questionTitle"));
        message = window.findChild<QQuickItem *>(QStringLiteral("questionMessage"));
        return title && message && title->isVisible()
            && title->property("text").toString().startsWith("Move");
    }));
    QObject *dialog = title->parent();
    while (dialog && !dialog->property("availableWidth").isValid())
        dialog = dialog->parent();
    ASSERT_TRUE(dialog);
    const qreal available = dialog->property("availableWidth").toReal();
    EXPECT_GT(available, 300);
    static_cast<void>(
        QTest::qWaitFor([&] { return title->width() == available && message->width() == available; }, 2000));
    for (QQuickItem *words : { title, message })
        EXPECT_EQ(words->width(), available) << words->objectName().toStdString();
    EXPECT_EQ(title->property("lineCount").toInt(), 1);
    EXPECT_LE(message->property("contentWidth").toReal(), available);
    EXPECT_GT(message->property("contentWidth").toReal(), available * 0.75);
    auto *cancel = window.findChild<QQuickItem *>(QStringLiteral("cancelButton"));
    ASSERT_TRUE(cancel);
    QTest::mouseClick(&window, Qt::LeftButton, {},
                      cancel->mapToScene(QPointF(cancel->width() / 2, cancel->height() / 2)).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.isFinished(); }));
}

} // namespace
} // namespace orvane::quon

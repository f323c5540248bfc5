// The Home page drawn offscreen over a Home model fed by hand: which sections show in each state of
// the reading, the ask bar, and what the page's actions send.
#include "OrvaneDesign/Chrome/WheelStep.h"
#include "OrvaneDesign/Files/FilePreviews.h"
#include "OrvaneHomeUI/Commands/HomeCommands.h"
#include "OrvaneHomeUI/HomeModel/HomeModel.h"
#include "OrvaneHomeUI/HomePage/HomeFrames.h"
#include "OrvaneHomeUI/HomePage/HomePageState.h"
#include "OrvaneHomeUI/HomeUIModule.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "tests/OrvaneHomeUI/HomeFakes.h"
#include "tests/Support/AccessibleElements.h"
#include "tests/Support/OpenMenus.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace orvane::homeui {
namespace {

class HomePageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        installHomeUI(engine);
        HomeModel::Options options = HomeModel::Options::make(QStringLiteral("/home/a"));
        options.storageOnDemand = true;
        model = std::make_unique<HomeModel>(library, &storage, options, clock);
        home.setModel(model.get());
        window.resize(1200, 900);
    }

    void TearDown() override { QTest::qWait(20); }

    // `context` adds lines to the item around the page (page context values); the page is shown and
    // given `settle` milliseconds of events.
    QQuickItem *makePage(bool asks = true, const QByteArray &context = {}, int settle = 30)
    {
        QQmlComponent component(&engine);
        component.setData(
            "import QtQuick\nimport OrvaneDesign\nimport OrvaneHomeUI\n"
            "Item { id: shell; required property HomePageState home; property bool asks\n"
            "  anchors.fill: parent; PageContext.asksOrvane: asks\n"
                + context + "\n  HomePage { objectName: \"page\"; anchors.fill: parent; home: shell.home } }",
            QUrl(QStringLiteral("qrc:/homepage-test.qml")));
        if (!component.isReady()) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        QObject *made = component.createWithInitialProperties(
            { { QStringLiteral("home"), QVariant::fromValue(&home) }, { QStringLiteral("asks"), asks } });
        EXPECT_TRUE(made) << component.errorString().toStdString();
        auto *item = qobject_cast<QQuickItem *>(made);
        if (item) {
            item->setParentItem(window.contentItem());
            item->setParent(&window);
            window.show();
            if (settle > 0)
                QTest::qWait(settle);
        }
        return item;
    }

    // The whole reading, with these recent files and nothing to clean.
    void readWithRecents(const QList<FileItem> &files)
    {
        model->apply(HomeModel::RecentsPart { files });
        model->apply(HomeModel::SourcesPart {
            { SourceGroup { QStringLiteral("web"), QStringLiteral("Web"), 1, 1, {} } } });
        model->apply(HomeModel::CleanUpPart { {} });
        model->apply(HomeModel::StoragePart { std::nullopt, true });
    }

    // A library of two music files, and duplicates to clean up.
    void readSummaryAndDuplicates()
    {
        LibrarySummary summary;
        summary.totalBytes = 100;
        summary.categories = { CategorySummary { LibraryKind::music, 2, 25, {} } };
        model->apply(HomeModel::SummaryPart { summary });
        CleanUpCard duplicates;
        duplicates.list = SmartList::duplicates;
        duplicates.count = 2;
        duplicates.bytes = 10;
        model->apply(HomeModel::CleanUpPart { { duplicates } });
    }

    static bool shows(QQuickItem *page, const char *name)
    {
        auto *item = page->findChild<QQuickItem *>(QString::fromLatin1(name));
        return item && item->isVisible() && item->property("active").toBool() != false;
    }

    // Whether a section's parts are made at all, shown or not.
    static bool made(QQuickItem *page, const char *name)
    {
        auto *item = page->findChild<QQuickItem *>(QString::fromLatin1(name));
        return item && item->property("item").value<QObject *>() != nullptr;
    }

    test::FakeLibrary library;
    test::FakeStorage storage;
    ManualClock clock { QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC) };
    std::unique_ptr<HomeModel> model;
    HomePageState home;
    QQmlEngine engine;
    QQuickWindow window;
};

FileItem recent(const QString &path)
{
    FileItem item;
    item.path = path;
    item.name = path.section(u'/', -1);
    item.contentType = QStringLiteral("com.adobe.pdf");
    return item;
}

// How many items below `root` (its visual children, all the way down) are of a type whose name begins
// with `type`.
int madeBelow(QQuickItem *root, const char *type)
{
    int count = 0;
    QList<QQuickItem *> items { root };
    for (qsizetype at = 0; at < items.size(); ++at) {
        items += items[at]->childItems();
        count += QLatin1String(items[at]->metaObject()->className()).startsWith(QLatin1String(type));
    }
    return count;
}

// How many items below `root`, all the way down, are named `name`.
int namedBelow(QQuickItem *root, const char *name)
{
    int count = 0;
    QList<QQuickItem *> items { root };
    for (qsizetype at = 0; at < items.size(); ++at) {
        items += items[at]->childItems();
        count += items[at]->objectName() == QLatin1String(name);
    }
    return count;
}

TEST_F(HomePageTest, SectionsShowAsThePartsArrive)
{
    storage.door.hold();
    QQuickItem *page = makePage();
    ASSERT_TRUE(page);
    EXPECT_TRUE(model->storageWanted()) << "a shown page asks for the storage part";
    struct Step {
        const char *name;
        std::function<void()> apply;
        bool sources;
        bool recents;
        qsizetype placeholders;
    };
    CleanUpCard duplicates;
    duplicates.list = SmartList::duplicates;
    duplicates.count = 2;
    duplicates.bytes = 5000;
    const SourceGroup web { QStringLiteral("web"), QStringLiteral("Web"), 3, 900, {} };
    const QList<Step> steps = {
        { "nothing read", [] {}, false, false, 3 },
        { "sources and recents, storage not read",
          [&] {
              model->apply(HomeModel::SourcesPart { { web } });
              model->apply(HomeModel::RecentsPart { { recent(QStringLiteral("/home/a/r.pdf")) } });
              model->apply(HomeModel::CleanUpPart { { duplicates } });
          },
          false, false, 2 },
        { "storage read",
          [&] {
              model->apply(HomeModel::StoragePart { std::nullopt, true });
          },
          true, true, 0 },
        { "recents empty", [&] { model->apply(HomeModel::RecentsPart { {} }); }, true, false, 0 },
        { "sources empty", [&] { model->apply(HomeModel::SourcesPart { {} }); }, false, false, 0 },
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.apply();
        QTest::qWait(20);
        EXPECT_EQ(shows(page, "sourcesSection"), step.sources);
        EXPECT_EQ(shows(page, "recentsSection"), step.recents);
        // With no place or recent file to show, its section is not made behind its hiding.
        EXPECT_EQ(made(page, "sourcesSection"), step.sources);
        EXPECT_EQ(made(page, "recentsSection"), step.recents);
        qsizetype placeholders = 0;
        for (const QVariant &cell : home.cleanUpCells())
            placeholders += cell.toMap().value("cell") == QStringLiteral("placeholder");
        EXPECT_EQ(placeholders, step.placeholders);
        EXPECT_TRUE(shows(page, "librarySection"));
        EXPECT_TRUE(shows(page, "cleanUp"));
    }
    storage.door.release();
}

TEST_F(HomePageTest, NothingToCleanShowsOnlyWhenReady)
{
    QQuickItem *page = makePage();
    ASSERT_TRUE(page);
    QTest::qWait(20);
    auto *nothing = page->findChild<QQuickItem *>(QStringLiteral("nothingToClean"));
    EXPECT_FALSE(nothing && nothing->isVisible());
    model->apply(HomeModel::CleanUpPart { {} });
    QTest::qWait(20);
    nothing = page->findChild<QQuickItem *>(QStringLiteral("nothingToClean"));
    ASSERT_TRUE(nothing);
    EXPECT_TRUE(model->storageRead());
    EXPECT_TRUE(nothing->isVisible());
}

TEST_F(HomePageTest, RaisingTheCleanUpCounterScrollsToTheSection)
{
    window.resize(1200, 400);
    QQuickItem *shell = makePage(false);
    ASSERT_TRUE(shell);
    auto *page = shell->findChild<QQuickItem *>(QStringLiteral("page"));
    auto *scroll = shell->findChild<QQuickItem *>(QStringLiteral("homeScroll"));
    auto *cleanUp = shell->findChild<QQuickItem *>(QStringLiteral("cleanUp"));
    ASSERT_TRUE(page && scroll && cleanUp);
    EXPECT_EQ(scroll->property("contentY").toDouble(), 0.0) << "a page first shown does not scroll";
    page->setProperty("cleanUpRequests", 1);
    const double top
        = std::min(cleanUp->y() + 6, scroll->property("contentHeight").toDouble() - scroll->height());
    ASSERT_GT(top, 100.0);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return qAbs(scroll->property("contentY").toDouble() - top) < 1; }, 5000))
        << scroll->property("contentY").toDouble() << " against " << top;
}

TEST_F(HomePageTest, AWheelNotchScrollsByTheDesktopsWheelStep)
{
    window.resize(1200, 400);
    QQuickItem *shell = makePage(false);
    ASSERT_TRUE(shell);
    auto *scroll = shell->findChild<QQuickItem *>(QStringLiteral("homeScroll"));
    ASSERT_TRUE(scroll);
    const double room = scroll->property("contentHeight").toDouble() - scroll->height();
    const double notch = design::WheelStep::notchPixels(scroll);
    // The desktop's lines of body text (13 pixels, so a line is at least that tall).
    ASSERT_GE(notch, QGuiApplication::styleHints()->wheelScrollLines() * 13.0);
    ASSERT_GT(room, 2 * notch);
    // Waits long enough for a flick of Qt's own to have ended.
    const auto turn = [&](int angle, int wait = 400) {
        const QPointF at = scroll->mapToScene(QPointF(scroll->width() / 2, scroll->height() / 2));
        QWheelEvent wheel(at, window.mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&window, &wheel);
        QTest::qWait(wait);
        return scroll->property("contentY").toDouble();
    };
    EXPECT_DOUBLE_EQ(turn(120), 0.0) << "a notch up at the top moves nothing";
    EXPECT_DOUBLE_EQ(turn(-120), notch);
    EXPECT_DOUBLE_EQ(turn(-240), 3 * notch) << "two notches at once go twice as far";
    EXPECT_DOUBLE_EQ(turn(120), 2 * notch);
    for (int i = 0; i < 100; ++i)
        turn(-120, 5);
    QTest::qWait(400);
    EXPECT_DOUBLE_EQ(scroll->property("contentY").toDouble(), room) << "the end holds";
}

TEST_F(HomePageTest, FrameMarksPublishOnlyWhenReadAndIgnoreScrolling)
{
    window.resize(1200, 400);
    QQuickItem *shell = makePage(false);
    ASSERT_TRUE(shell);
    auto *marks = qobject_cast<HomeFrames *>(qmlAttachedPropertiesObject<HomeFrames>(shell, true));
    EXPECT_TRUE(marks->frames().isEmpty()) << "nobody reads the marks";
    marks->setReads(true);
    QTest::qWait(20);
    const QRectF images = marks->frames().value(QStringLiteral("library.images")).toRectF();
    EXPECT_FALSE(images.isEmpty());
    EXPECT_TRUE(marks->frames().contains(QStringLiteral("cleanup.placeholder 2")));
    auto *scroll = shell->findChild<QQuickItem *>(QStringLiteral("homeScroll"));
    scroll->setProperty("contentY", 200);
    QTest::qWait(20);
    EXPECT_EQ(marks->frames().value(QStringLiteral("library.images")).toRectF(), images);

    QQmlComponent twice(&engine);
    twice.setData(
        "import QtQuick\nimport OrvaneHomeUI\nItem { HomeFrames.reads: true; HomeFrames.space: true\n"
        "  Item { x: 1; width: 5; height: 5; HomeFrames.name: \"same\" }\n"
        "  Item { x: 9; width: 5; height: 5; HomeFrames.name: \"same\" } }",
        QUrl(QStringLiteral("qrc:/frames-test.qml")));
    std::unique_ptr<QObject> made(twice.create());
    ASSERT_TRUE(made) << twice.errorString().toStdString();
    auto *read = qobject_cast<HomeFrames *>(qmlAttachedPropertiesObject<HomeFrames>(made.get(), false));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->frames().size(), 1);
    EXPECT_EQ(read->frames().value(QStringLiteral("same")).toRectF(), QRectF(9, 0, 5, 5));
}

// The ask bar's request goes out through the command hub, as every page's does.
TEST_F(HomePageTest, AskBarSendsTrimmedSentencesOnly)
{
    HomeCommands commands;
    home.setCommands(&commands);
    QList<HomeRequest> handed;
    QObject::connect(&commands, &HomeCommands::asked,
                     [&handed](const HomeRequest &request) { handed.append(request); });
    QQuickItem *page = makePage();
    ASSERT_TRUE(page);
    auto *field = page->findChild<QQuickItem *>(QStringLiteral("askField"));
    ASSERT_TRUE(field);
    QSignalSpy asked(&home, &HomePageState::asked);
    field->setProperty("text", QStringLiteral("   "));
    QMetaObject::invokeMethod(field, "sendRequested");
    EXPECT_EQ(asked.count(), 0);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("   "));
    field->setProperty("text", QStringLiteral(" Find my tax forms\n"));
    QMetaObject::invokeMethod(field, "sendRequested");
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.first().first().toString(), QStringLiteral("Find my tax forms"));
    EXPECT_TRUE(field->property("text").toString().isEmpty());
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed.first().kind, HomeRequestKind::Ask);
    EXPECT_EQ(handed.first().sentence, QStringLiteral("Find my tax forms"));

    QQuickItem *plain = makePage(false);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->findChild<QQuickItem *>(QStringLiteral("askBar"))->isVisible());
    EXPECT_EQ(plain->findChild<QQuickItem *>(QStringLiteral("askField")), nullptr)
        << "no field is made where the window offers no asking";
}

TEST_F(HomePageTest, RecentFoldersBecomeDestinationsAndFilesGoToTheOpener)
{
    FileItem folder = recent(QStringLiteral("/home/a/Projects"));
    folder.contentType = QStringLiteral("public.folder");
    FileItem bundle = recent(QStringLiteral("/home/a/X.app"));
    bundle.contentType = QStringLiteral("com.apple.application-bundle");
    model->apply(HomeModel::RecentsPart { { folder, bundle } });
    QSignalSpy went(&home, &HomePageState::wentTo);
    home.openRecent(1);
    EXPECT_EQ(went.count(), 0) << "a package without an opener does nothing";
    QList<QString> opened;
    home.opener = [&opened](const FileItem &file) { opened.append(file.path); };
    home.openRecent(1);
    home.openRecent(0);
    EXPECT_EQ(opened, QList<QString> { bundle.path });
    ASSERT_EQ(went.count(), 1);
    EXPECT_EQ(went.first().first().value<HomeDestination>(), HomeDestination::folder(folder.path));
}

// The item of that name among the visual descendants (what a repeater makes is reached only so).
QQuickItem *drawn(QQuickItem *root, const QString &name)
{
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = drawn(child, name))
            return found;
    }
    return nullptr;
}

// Clicks a card by its accessibility action, as a screen reader or the keyboard would.
void pressCard(QQuickItem *card)
{
    ASSERT_TRUE(card);
    QMetaObject::invokeMethod(card, "clicked");
}

TEST_F(HomePageTest, CardsLeadToTheirDestinations)
{
    QQuickItem *page = makePage();
    ASSERT_TRUE(page);
    QTest::qWait(20);
    for (const char *kind : { "images", "apps" }) {
        auto *card = drawn(page, QStringLiteral("library.") + QLatin1String(kind));
        ASSERT_TRUE(card);
        EXPECT_FALSE(card->isEnabled()) << "placeholders before the first summary";
        EXPECT_FALSE(card->property("showsShare").toBool());
    }
    // A clean-up placeholder has no card under its veil: no list's title or "0 bytes" shows through.
    for (const char *cell : { "cleanup.placeholder 0", "cleanup.placeholder 1" }) {
        QQuickItem *placeholder = drawn(page, QLatin1String(cell));
        ASSERT_TRUE(placeholder) << cell;
        EXPECT_EQ(drawn(placeholder, QStringLiteral("listCard")), nullptr) << cell;
    }

    readSummaryAndDuplicates();
    QList<SourceGroup> groups;
    for (const char *key : { "github.com", "mail", "web", "drive", "chat" })
        groups.append(SourceGroup { QLatin1String(key), QString::fromLatin1(key).toUpper(), 1, 1, {} });
    model->apply(HomeModel::SourcesPart { groups.mid(0, 4) });
    model->apply(HomeModel::StoragePart { std::nullopt, true });
    QTest::qWait(30);

    auto *music = drawn(page, QStringLiteral("library.music"));
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->isEnabled());
    EXPECT_DOUBLE_EQ(music->property("share").toDouble(), 0.25);
    auto *sources = drawn(page, QStringLiteral("sourceCards"));
    ASSERT_TRUE(sources);
    EXPECT_EQ(home.sources().size(), 4);
    EXPECT_FALSE(home.sourcesSeeAll()) << "four places fit without See all";
    model->apply(HomeModel::SourcesPart { groups });
    EXPECT_EQ(home.sources().size(), 4);
    EXPECT_TRUE(home.sourcesSeeAll());
    QTest::qWait(30);

    QSignalSpy went(&home, &HomePageState::wentTo);
    pressCard(music);
    auto *cell = drawn(page, QStringLiteral("cleanup.duplicates"));
    ASSERT_TRUE(cell);
    pressCard(drawn(cell, QStringLiteral("listCard")));
    const auto sourceCards = sources->childItems();
    ASSERT_GE(sourceCards.size(), 1);
    pressCard(sourceCards.first());
    const QList<HomeDestination> expected {
        HomeDestination::kind(LibraryKind::music),
        HomeDestination::list(SmartList::duplicates),
        HomeDestination::source(QStringLiteral("github.com"), QStringLiteral("GITHUB.COM")),
    };
    QList<HomeDestination> sent;
    for (const QList<QVariant> &call : went)
        sent.append(call.first().value<HomeDestination>());
    EXPECT_EQ(sent, expected);
}

// The caches card asks the agent about freeing them (through the command hub); where no agent can be
// asked its only road would be the Storage page, which sends the person back here, so it tells and
// offers nothing to press.
TEST_F(HomePageTest, TheCachesCardActsOnlyWhereTheAgentCanBeAsked)
{
    HomeCommands commands;
    home.setCommands(&commands);
    StorageCategoryInfo caches;
    caches.id = QStringLiteral("app_caches");
    caches.title = QStringLiteral("App caches");
    caches.safety = StorageSafety::regenerable;
    caches.bytes = 4'000'000;
    caches.readyBytes = 4'000'000;
    StorageOverview overview;
    overview.categories = { caches };
    overview.scannedAt = clock.wallNow();
    for (const bool asks : { true, false }) {
        SCOPED_TRACE(asks ? "the agent can be asked" : "no agent");
        QQuickItem *page = makePage(asks);
        ASSERT_TRUE(page);
        model->apply(HomeModel::CleanUpPart { {} });
        model->apply(HomeModel::StoragePart { overview, false });
        QQuickItem *card = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            card = drawn(page, QStringLiteral("rebuildableCard"));
            return card && card->isVisible();
        }));
        QSignalSpy asked(&home, &HomePageState::asked);
        QList<HomeRequestKind::Kind> handed;
        const QMetaObject::Connection handing
            = QObject::connect(&commands, &HomeCommands::asked,
                               [&handed](const HomeRequest &request) { handed.append(request.kind); });
        const QPointF centre = card->mapToScene(QPointF(card->width() / 2, card->height() / 2));
        ASSERT_TRUE(QRectF(QPointF(0, 0), window.size()).contains(centre));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
        card->forceActiveFocus();
        QTest::keyClick(&window, Qt::Key_Space);
        EXPECT_EQ(asked.count(), asks ? 2 : 0);
        QObject::disconnect(handing);
        const QList<HomeRequestKind::Kind> freeing { HomeRequestKind::FreeSpace, HomeRequestKind::FreeSpace };
        EXPECT_EQ(handed, asks ? freeing : QList<HomeRequestKind::Kind> {});
        EXPECT_EQ(card->property("activeFocusOnTab").toBool(), asks);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(card)->role(),
                  asks ? QAccessible::Button : QAccessible::StaticText);
        delete page;
    }
}

// The caches card's help of several notes wraps at a readable width inside the window, each note said
// once with one full stop.
TEST_F(HomePageTest, TheCachesCardsHelpWrapsInsideTheWindow)
{
    StorageCategoryInfo caches;
    caches.id = QStringLiteral("app_caches");
    caches.title = QStringLiteral("App caches");
    caches.safety = StorageSafety::regenerable;
    caches.bytes = 4'000'000;
    caches.readyBytes = 4'000'000;
    caches.note = QStringLiteral("Part of it could not be read, so it may hold more, and what is shown is "
                                 "only what could be measured of it when it was last looked at.");
    StorageCategoryInfo build = caches;
    build.id = QStringLiteral("build_data");
    build.title = QStringLiteral("Build data");
    StorageOverview overview;
    overview.categories = { caches, build };
    overview.scannedAt = clock.wallNow();
    window.resize(700, 900);
    QQuickItem *page = makePage(true);
    ASSERT_TRUE(page);
    model->apply(HomeModel::CleanUpPart { {} });
    model->apply(HomeModel::StoragePart { overview, false });
    QQuickItem *card = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        card = drawn(page, QStringLiteral("rebuildableCard"));
        return card && card->isVisible();
    }));
    const QString help = card->property("help").toString();
    EXPECT_EQ(help.count(*caches.note), 1) << help.toStdString();
    EXPECT_FALSE(help.contains(QStringLiteral(".."))) << help.toStdString();
    auto *tip = card->findChild<QObject *>(QStringLiteral("rebuildableHelp"));
    ASSERT_TRUE(tip) << "the card has no help of its own";
    tip->setProperty("visible", true);
    QQuickItem *shown = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        shown = qvariant_cast<QQuickItem *>(tip->property("contentItem"));
        return tip->property("opened").toBool() && shown && shown->width() > 0;
    }));
    EXPECT_LE(tip->property("width").toDouble(), 360.0);
    const QRectF words = shown->mapRectToScene(shown->boundingRect());
    EXPECT_GE(words.left(), 0.0);
    EXPECT_LE(words.right(), window.width()) << "the help runs off the window";
    EXPECT_GT(shown->property("lineCount").toInt(), 1) << "the help is one line past its width";
    delete page;
}

// A later start: the snapshot read with the model's options is applied as the model starts, before the
// page is made, so that every part of the page is made once, from the snapshot. The recent files read
// again after it are the same, and change nothing either.
TEST_F(HomePageTest, APageMadeAtAStartFromAKeptSnapshotMakesNothingAgain)
{
    LibrarySummary summary;
    summary.totalBytes = 100;
    summary.categories = { CategorySummary { LibraryKind::music, 2, 25, {} } };
    library.kept = summary;
    HomeSnapshot kept;
    kept.read = clock.wallNow().addSecs(-60);
    CleanUpCard installers;
    installers.list = SmartList::oldInstallers;
    installers.count = 3;
    installers.bytes = 300'000'000;
    installers.samples = { recent(QStringLiteral("/home/a/Downloads/setup.pdf")) };
    kept.cleanUp = QList<CleanUpCard> { installers };
    kept.sources
        = QList<SourceGroup> { SourceGroup { QStringLiteral("web"), QStringLiteral("Web"), 1, 1, {} } };
    kept.recents = QList<FileItem> { recent(QStringLiteral("/home/a/one.pdf")),
                                     recent(QStringLiteral("/home/a/two.pdf")) };
    kept.freeable = 0;
    kept.storageRead = true;
    library.lists[SmartList::recents] = *kept.recents;
    HomeModel::Options options = model->options();
    options.snapshotRead = kept;
    home.setModel(nullptr);
    model = std::make_unique<HomeModel>(library, &storage, options, clock);
    home.setModel(model.get());
    static_cast<void>(model->run()); // runs until the model goes
    QQuickItem *page = makePage(true, {}, 0);
    ASSERT_TRUE(page);
    // Every item made with the page, before any event came in, a repeater's delegates among them.
    int gone = 0;
    // The count is told only while it lives: the page's items go when the fixture ends, after it.
    const QObject counting;
    QList<QQuickItem *> shown { page };
    for (qsizetype at = 0; at < shown.size(); ++at)
        shown += shown[at]->childItems();
    ASSERT_GT(shown.size(), 100);
    for (QQuickItem *item : shown)
        QObject::connect(item, &QObject::destroyed, &counting, [&gone] { ++gone; });
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return library.count(QStringLiteral("itemsInRefreshed:recents")) == 1; }));
    QTest::qWait(50);
    EXPECT_EQ(gone, 0);
    // What the snapshot holds is what the page shows.
    QQuickItem *cell = drawn(page, QStringLiteral("cleanup.oldInstallers"));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->isVisible());
    EXPECT_EQ(home.recents().size(), 2);
    EXPECT_EQ(home.sources().size(), 1);
    auto *music = drawn(page, QStringLiteral("library.music"));
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->isEnabled());
}

// A page whose figures are read makes no view it does not show: no placeholder under a library card or
// a clean-up card, no rebuildable card where the cell is a list's; before its figures, the placeholders.
TEST_F(HomePageTest, APageMakesOnlyTheViewsItShows)
{
    QQuickItem *page = makePage();
    ASSERT_TRUE(page);
    const auto made = [page](const char *type) { return madeBelow(page, type); };
    // A placeholder over each library card and clean-up cell before the first figures.
    const int cards = int(enumTable<LibraryKind>().values().size());
    ASSERT_TRUE(QTest::qWaitFor([&] { return made("HomePlaceholder") == cards + 3; }))
        << made("HomePlaceholder");
    EXPECT_EQ(made("CleanUpCardView"), 0);

    readSummaryAndDuplicates();
    model->apply(HomeModel::StoragePart { std::nullopt, true });
    ASSERT_TRUE(QTest::qWaitFor([&] { return made("CleanUpCardView") == 1; }));
    EXPECT_EQ(made("HomePlaceholder"), 0);
    EXPECT_EQ(made("RebuildableCard"), 0);
    EXPECT_TRUE(drawn(page, QStringLiteral("cleanup.duplicates"))->isVisible());
}

// The library cards are made once: the first summary, the same one again and a changed figure each
// change the cards in place (a card keeps its focus and its drawn samples), and the figure shows at once.
// Only a change from figures that were shown rolls: the first figures take the placeholder's place.
TEST_F(HomePageTest, TheLibraryCardsAreKeptAsTheirFiguresArrive)
{
    QQuickItem *page = makePage();
    ASSERT_TRUE(page);
    QList<QQuickItem *> cards;
    for (const LibraryKind kind : enumTable<LibraryKind>().values()) {
        QQuickItem *card = drawn(page, QStringLiteral("library.") + toString(kind));
        ASSERT_TRUE(card) << toString(kind).toStdString();
        cards.append(card);
    }
    int gone = 0;
    // The count is told only while it lives: the page's items go when the fixture ends, after it.
    const QObject counting;
    for (QQuickItem *card : std::as_const(cards))
        QObject::connect(card, &QObject::destroyed, &counting, [&gone] { ++gone; });
    const auto withMusic = [](qint64 count, qint64 bytes) {
        LibrarySummary summary;
        summary.totalBytes = 100;
        summary.categories = { CategorySummary { LibraryKind::music, count, bytes, {} } };
        return summary;
    };
    const struct {
        const char *name;
        LibrarySummary summary;
        double count;
        double share;
        bool rolls;
    } arrivals[] = {
        { "the first summary", withMusic(2, 25), 2, 0.25, false },
        { "the same summary again", withMusic(2, 25), 2, 0.25, false },
        { "a changed figure", withMusic(3, 50), 3, 0.5, true },
    };
    for (const auto &arrival : arrivals) {
        model->apply(HomeModel::SummaryPart { arrival.summary });
        EXPECT_EQ(gone, 0) << arrival.name;
        QQuickItem *music = drawn(page, QStringLiteral("library.music"));
        ASSERT_TRUE(music) << arrival.name;
        // A rolling place makes its parts as the roll starts.
        EXPECT_EQ(namedBelow(music, "rollingParts") > 0, arrival.rolls) << arrival.name;
        EXPECT_TRUE(cards.contains(music)) << arrival.name;
        EXPECT_TRUE(music->isEnabled()) << arrival.name;
        EXPECT_DOUBLE_EQ(music->property("count").toDouble(), arrival.count) << arrival.name;
        EXPECT_DOUBLE_EQ(music->property("share").toDouble(), arrival.share) << arrival.name;
    }
    QTest::qWait(30);
    EXPECT_EQ(gone, 0);
}

// The clean-up cells and the cards of the places downloads came from are kept by their ids as the
// readings go on: the same reading again and a changed figure change a cell or a card in place, a place
// that comes is made and one that goes is let go, and the figures show at once.
TEST_F(HomePageTest, TheCleanUpCellsAndSourceCardsAreKeptAsTheirFiguresArrive)
{
    QQuickItem *page = makePage();
    ASSERT_TRUE(page);
    model->apply(HomeModel::StoragePart { std::nullopt, true });
    const auto duplicatesOf = [](qint64 count) {
        CleanUpCard duplicates;
        duplicates.list = SmartList::duplicates;
        duplicates.count = count;
        duplicates.bytes = count * 1000;
        return duplicates;
    };
    const struct {
        const char *name;
        qint64 duplicates;
        QList<std::pair<QString, qint64>> sources; // key and count
        int letGo; // items of the reading before that go
    } arrivals[] = {
        { "the first reading", 2, { { QStringLiteral("web"), 3 }, { QStringLiteral("mail"), 1 } }, 0 },
        { "the same reading again", 2, { { QStringLiteral("web"), 3 }, { QStringLiteral("mail"), 1 } }, 0 },
        { "changed figures", 5, { { QStringLiteral("web"), 4 }, { QStringLiteral("mail"), 2 } }, 0 },
        { "a place that comes",
          5,
          { { QStringLiteral("web"), 4 }, { QStringLiteral("chat"), 7 }, { QStringLiteral("mail"), 2 } },
          0 },
        { "a place that goes", 6, { { QStringLiteral("web"), 4 }, { QStringLiteral("mail"), 2 } }, 1 },
    };
    QHash<QString, QQuickItem *> before;
    // Items whose row stayed and that went all the same; told only while it lives: the page's items go
    // when the fixture ends, after it.
    int gone = 0;
    const QObject counting;
    for (const auto &arrival : arrivals) {
        SCOPED_TRACE(arrival.name);
        QList<SourceGroup> groups;
        for (const auto &[key, count] : arrival.sources)
            groups.append(SourceGroup { key, key.toUpper(), count, count * 100, {} });
        model->apply(HomeModel::CleanUpPart { { duplicatesOf(arrival.duplicates) } });
        model->apply(HomeModel::SourcesPart { groups });
        QHash<QString, QQuickItem *> now;
        QQuickItem *cell = drawn(page, QStringLiteral("cleanup.duplicates"));
        ASSERT_TRUE(cell);
        QQuickItem *card = drawn(cell, QStringLiteral("listCard"));
        ASSERT_TRUE(card);
        EXPECT_DOUBLE_EQ(card->property("cleanUp").toMap().value("count").toDouble(),
                         double(arrival.duplicates));
        now.insert(QStringLiteral("cleanup.duplicates"), cell);
        for (const auto &[key, count] : arrival.sources) {
            QQuickItem *source = drawn(page, QStringLiteral("source.") + key);
            ASSERT_TRUE(source) << key.toStdString();
            EXPECT_DOUBLE_EQ(source->property("count").toDouble(), double(count)) << key.toStdString();
            EXPECT_EQ(source->property("name").toString(), key.toUpper());
            now.insert(QStringLiteral("source.") + key, source);
        }
        for (auto item = now.cbegin(); item != now.cend(); ++item) {
            if (!before.contains(item.key())) {
                QObject::connect(item.value(), &QObject::destroyed, &counting, [&gone] { ++gone; });
                continue;
            }
            EXPECT_EQ(before.value(item.key()), item.value()) << item.key().toStdString() << " made again";
        }
        for (auto item = before.cbegin(); item != before.cend(); ++item)
            if (!now.contains(item.key()))
                EXPECT_EQ(drawn(page, item.key()), nullptr) << item.key().toStdString() << " still shown";
        before = now;
        // The card that went is let go, and none that stayed.
        QTest::qWait(20);
        EXPECT_EQ(gone, arrival.letGo);
        gone = 0;
    }
}

// QML reads a list property again for each element it takes from it (a tile's file, a card's samples):
// every read between two changes answers the one list worked out for them, and a change works it out
// anew.
TEST_F(HomePageTest, TheListsAreWorkedOutOnceForEachChange)
{
    readWithRecents({ recent(QStringLiteral("/home/a/one.pdf")), recent(QStringLiteral("/home/a/two.pdf")) });
    readSummaryAndDuplicates();
    const std::pair<const char *, QVariantList (HomePageState::*)() const> lists[] = {
        { "libraryCards", &HomePageState::libraryCards },
        { "cleanUpCells", &HomePageState::cleanUpCells },
        { "sources", &HomePageState::sources },
        { "recents", &HomePageState::recents },
    };
    for (const auto &[name, list] : lists) {
        const QVariantList first = (home.*list)();
        ASSERT_FALSE(first.isEmpty()) << name;
        EXPECT_TRUE(first.isSharedWith((home.*list)())) << name;
    }
    const QVariantList before = home.recents();
    model->apply(HomeModel::RecentsPart { { recent(QStringLiteral("/home/a/three.pdf")) } });
    const QVariantList after = home.recents();
    EXPECT_FALSE(after.isSharedWith(before));
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0].toMap().value(QStringLiteral("name")).toString(), QStringLiteral("three.pdf"));
}

// How often each of the page state's figures was told to the views, by its property's own notify
// signal.
class ToldFigures {
public:
    explicit ToldFigures(const HomePageState &home)
    {
        const QMetaObject &meta = HomePageState::staticMetaObject;
        for (int n = meta.propertyOffset(); n < meta.propertyCount(); ++n) {
            const QMetaProperty property = meta.property(n);
            if (property.hasNotifySignal() && property.isReadable() && !property.isWritable())
                m_spies.emplace(property.name(),
                                std::make_unique<QSignalSpy>(&home, property.notifySignal()));
        }
    }
    int count(const char *name) const { return int(m_spies.at(name)->count()); }
    // The figures told since the last call, and how often.
    std::map<std::string, int> take()
    {
        std::map<std::string, int> told;
        for (auto &[name, spy] : m_spies) {
            if (spy->count() > 0)
                told[name] = int(spy->count());
            spy->clear();
        }
        return told;
    }

private:
    std::map<std::string, std::unique_ptr<QSignalSpy>> m_spies;
};

// A section hears of its own figures only, and only when one of them changed: the views bound to the
// others read nothing again (a list handed anew makes a view's delegates again).
TEST_F(HomePageTest, EachSectionIsToldOnlyOfItsOwnFiguresAndOnlyWhenTheyChange)
{
    ToldFigures figures(home);
    LibrarySummary summary;
    summary.totalBytes = 100;
    summary.categories = { CategorySummary { LibraryKind::music, 2, 25, {} } };
    const std::set<std::string> head { "greeting", "statusLine", "waitingForSummary", "note" };
    const std::set<std::string> recents { "recentsShown", "recents" };
    const std::set<std::string> sources { "sourcesShown", "sourcesDetail", "sourcesSeeAll", "sources" };
    const std::set<std::string> cleanUp { "cleanUpDetail", "cleanUpReady", "nothingToClean", "cleanUpCells" };
    const auto with = [](std::set<std::string> a, const std::set<std::string> &b) {
        a.insert(b.cbegin(), b.cend());
        return a;
    };
    struct Step {
        const char *name;
        std::function<void()> act;
        std::set<std::string> told;
    };
    const Step steps[] = {
        { "recent files",
          [&] { model->apply(HomeModel::RecentsPart { { recent(QStringLiteral("/home/a/a.pdf")) } }); },
          recents },
        { "a refresh that changes no figure", [&] { home.setAppName(QStringLiteral("Another")); }, {} },
        { "the summary", [&] { model->apply(HomeModel::SummaryPart { summary }); },
          with(head, { "libraryCards" }) },
        { "sources",
          [&] {
              model->apply(HomeModel::SourcesPart {
                  { SourceGroup { QStringLiteral("web"), QStringLiteral("Web"), 1, 1, {} } } });
          },
          sources },
        { "the clean-up cards, which show nothing before the storage part",
          [&] { model->apply(HomeModel::CleanUpPart { {} }); },
          {} },
        { "the storage part, which readies the sections under it",
          [&] {
              model->apply(HomeModel::StoragePart { std::nullopt, true });
          },
          with(with(cleanUp, sources), recents) },
        { "other recent files",
          [&] {
              const QVariantList before = home.libraryCards();
              model->apply(HomeModel::RecentsPart { { recent(QStringLiteral("/home/a/b.pdf")) } });
              EXPECT_TRUE(home.libraryCards().isSharedWith(before)) << "an equal list stays the one told";
          },
          recents },
    };
    figures.take();
    for (const Step &step : steps) {
        step.act();
        std::map<std::string, int> expected;
        for (const std::string &name : step.told)
            expected[name] = 1;
        EXPECT_EQ(figures.take(), expected) << step.name;
    }
}

// While the model reads, the views are told at its pace: parts that come in within it are held (what
// C++ reads is already the whole of them), and the reading's end tells each section once, with the
// whole picture. Outside a reading every change is told at once.
TEST_F(HomePageTest, WhileTheModelReadsItsPartsAreToldAtItsPaceAndAllAtItsEnd)
{
    HomeModel::Options options = HomeModel::Options::make(QStringLiteral("/home/a"));
    options.storageOnDemand = true;
    options.pace = std::chrono::hours(1);
    HomeModel paced(library, &storage, options, clock);
    home.setModel(&paced);
    paced.setStorageWanted(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return paced.storageRead(); }));
    const auto musicCount = [&] {
        for (const QVariant &card : home.libraryCards())
            if (card.toMap().value(QStringLiteral("kind")) == QStringLiteral("music"))
                return card.toMap().value(QStringLiteral("count")).toInt();
        return -1;
    };
    library.summaryValue.totalBytes = 100;
    library.summaryValue.categories = { CategorySummary { LibraryKind::music, 2, 25, {} } };
    CleanUpCard duplicates;
    duplicates.list = SmartList::duplicates;
    duplicates.count = 2;
    duplicates.bytes = 10;
    library.cards = { duplicates };
    library.groups = { SourceGroup { QStringLiteral("web"), QStringLiteral("Web"), 1, 1, {} } };
    library.lists[SmartList::recents] = { recent(QStringLiteral("/home/a/a.pdf")) };
    const QString calls[] = { "summary", "cleanUp", "sources", "itemsIn:recents" };
    for (const QString &call : calls)
        library.doors[call].hold();
    ToldFigures figures(home);
    QSignalSpy sidebar(&paced, &HomeModel::sidebarChanged);
    paced.read(false);
    ASSERT_TRUE(paced.isReading());

    const std::pair<QString, std::function<bool()>> arrivals[] = {
        { "summary", [&] { return musicCount() == 2; } },
        { "cleanUp", [&] { return paced.cleanUp().has_value(); } },
        { "sources", [&] { return !home.sources().isEmpty(); } },
    };
    // The page was told moments ago (when it was given the model), so even the first part is held; the
    // sidebar, told nothing yet, is told of the first at once.
    for (const auto &[call, arrived] : arrivals) {
        library.doors[call].release();
        ASSERT_TRUE(QTest::qWaitFor(arrived)) << call.toStdString();
        EXPECT_EQ(figures.take(), (std::map<std::string, int> {})) << call.toStdString() << " is held";
        EXPECT_EQ(sidebar.count(), 1) << call.toStdString();
    }
    library.doors["itemsIn:recents"].release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !paced.isReading(); }));
    const std::map<std::string, int> told = figures.take();
    for (const char *name : { "statusLine", "libraryCards", "cleanUpCells", "sources", "recents" })
        EXPECT_EQ(told.count(name) ? told.at(name) : 0, 1) << name;
    EXPECT_EQ(sidebar.count(), 2);
    EXPECT_EQ(musicCount(), 2);
    ASSERT_EQ(home.recents().size(), 1);
    EXPECT_EQ(home.recents()[0].toMap().value("name").toString(), QStringLiteral("a.pdf"));
    EXPECT_FALSE(home.waitingForSummary());

    paced.apply(HomeModel::RecentsPart { {} });
    EXPECT_EQ(figures.count("recents"), 1) << "outside a reading, at once";
    home.setModel(model.get());
}

// While the page waits for the summary (a first start walks the whole home first), its mark moves in
// steps and the window is drawn only when it steps, not on every frame an animation would ask for.
TEST_F(HomePageTest, WhileThePageWaitsTheWindowIsDrawnOnlyWhenItsMarkSteps)
{
    QQuickItem *page = makePage();
    ASSERT_TRUE(page);
    auto *mark = page->findChild<QQuickItem *>(QStringLiteral("readingMark"));
    ASSERT_TRUE(mark);
    ASSERT_TRUE(mark->isVisible());
    int frames = 0;
    const QObject counting;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &counting, [&] { ++frames; });
    const int stepChanged = mark->metaObject()->indexOfSignal("stepChanged()");
    ASSERT_GE(stepChanged, 0);
    QSignalSpy steps(mark, mark->metaObject()->method(stepChanged));
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps.count() >= 1; }));
    const int framesAtFirstStep = frames;
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps.count() >= 3; }));
    EXPECT_LE(frames - framesAtFirstStep, 2 * int(steps.count() - 1) + 1)
        << "over " << steps.count() - 1 << " steps";

    readSummaryAndDuplicates();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mark->isVisible(); }));
}

TEST_F(HomePageTest, TidyRulesShowUnderAReadySectionWhenOffered)
{
    const QByteArray offered
        = "  PageContext.tidyRules: QtObject { property var on: []; property string age: \"twoWeeks\"\n"
          "    property string screenshots: \"Desktop\"; property string screenshotsLock: \"\" }";
    const std::pair<QByteArray, bool> cases[] = { { offered, true }, { QByteArray(), false } };
    for (const auto &[context, shown] : cases) {
        HomeModel::Options options = HomeModel::Options::make(QStringLiteral("/home/a"));
        HomeModel fresh(library, nullptr, options, clock);
        home.setModel(&fresh);
        QQuickItem *page = makePage(false, context);
        ASSERT_TRUE(page);
        QTest::qWait(20);
        auto *rules = page->findChild<QQuickItem *>(QStringLiteral("tidyRules"));
        ASSERT_TRUE(rules);
        EXPECT_FALSE(rules->isVisible()) << "not before the section is ready";
        EXPECT_EQ(madeBelow(page, "TidyRulesView"), 0) << "nor made";
        fresh.apply(HomeModel::CleanUpPart { {} });
        QTest::qWait(20);
        EXPECT_EQ(rules->isVisible(), shown);
        EXPECT_EQ(madeBelow(page, "TidyRulesView"), shown ? 1 : 0) << "made only where they show";
        if (shown) {
            EXPECT_GT(rules->height(), 6 + 100) << "as tall as the rules it holds";
        }
        delete page;
        home.setModel(model.get());
    }
}

TEST_F(HomePageTest, TheStripReportsTheChosenRecentsInShownOrder)
{
    HomeCommands commands;
    home.setCommands(&commands);
    const QList<FileItem> files { recent(QStringLiteral("/home/a/a.pdf")),
                                  recent(QStringLiteral("/home/a/b.pdf")),
                                  recent(QStringLiteral("/home/a/c.pdf")) };
    readWithRecents(files);
    QQuickItem *page = makePage(false);
    ASSERT_TRUE(page);
    QTest::qWait(30);
    auto *previews = page->findChild<design::FilePreviews *>();
    ASSERT_TRUE(previews) << "the strip is one set of previewable files";
    EXPECT_EQ(commands.listed().size(), 3);
    previews->choose(files[2].url(), design::FilePreviews::Adding::toggle);
    previews->choose(files[0].url(), design::FilePreviews::Adding::toggle);
    QTest::qWait(10);
    EXPECT_EQ(commands.chosenPaths(), (QStringList { files[0].path, files[2].path }))
        << "clicked last first, reported in shown order";
    // A right click on a tile chooses it first unless it is among the chosen, so that the window shows
    // as chosen the file the menu names; the menu acts on that tile's file alone either way.
    struct Case {
        int clicked;
        QList<int> chosen;
    };
    const Case cases[] = { { 1, { 1 } }, { 2, { 0, 2 } } };
    for (const Case &c : cases) {
        previews->chooseOnly(files[2].url());
        previews->choose(files[0].url(), design::FilePreviews::Adding::toggle);
        const QString name = files[c.clicked].name;
        QAccessibleInterface *tile
            = orvane::test::accessibleElement(page, [&name](QQuickItem *, QAccessibleInterface *element) {
                  return element->role() == QAccessible::Button && element->text(QAccessible::Name) == name;
              });
        ASSERT_TRUE(tile);
        QTest::mouseClick(&window, Qt::RightButton, {}, window.mapFromGlobal(tile->rect().center()));
        QList<QUrl> chosenUrls;
        QStringList chosenPaths;
        for (const int n : c.chosen) {
            chosenUrls.append(files[n].url());
            chosenPaths.append(files[n].path);
        }
        EXPECT_EQ(previews->selected(), chosenUrls) << name.toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return commands.chosenPaths() == chosenPaths; }, 5'000))
            << name.toStdString() << " leaves " << commands.chosenPaths().join(", ").toStdString();
        // The tile's menu, on that tile's file alone.
        ASSERT_TRUE(QTest::qWaitFor([&] { return orvane::test::openMenus(window).size() == 1; }, 5'000))
            << name.toStdString();
        QObject *menu = orvane::test::openMenus(window).first();
        EXPECT_EQ(menu->property("files").value<QList<QUrl>>(), QList<QUrl> { files[c.clicked].url() });
        QMetaObject::invokeMethod(menu, "close");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }, 5'000));
    }
    auto *previewWindow = page->findChild<QQuickWindow *>();
    ASSERT_TRUE(previewWindow) << "the strip shows what it previews";
    EXPECT_FALSE(previewWindow->isVisible());
    previews->previewFile(files[1].url());
    ASSERT_TRUE(QTest::qWaitFor([&] { return previewWindow->isVisible(); }, 5'000));
    EXPECT_EQ(previewWindow->title(), QStringLiteral("b.pdf"));
    previews->exit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !previewWindow->isVisible(); }, 5'000));
    delete page;
    EXPECT_TRUE(commands.chosenPaths().isEmpty()) << "a strip that goes away stops reporting";

    home.reportChoice({ QStringLiteral("/home/a/c.pdf"), QStringLiteral("/home/a/a.pdf") }, 2);
    ASSERT_EQ(commands.listed().size(), 2);
    EXPECT_EQ(commands.chosenPaths(), QStringList { QStringLiteral("/home/a/a.pdf") })
        << "a file beyond the shown ones is never chosen";
    home.reportChoice({ QStringLiteral("/home/a/c.pdf"), QStringLiteral("/home/a/a.pdf") }, 3);
    EXPECT_EQ(commands.chosenPaths(),
              (QStringList { QStringLiteral("/home/a/a.pdf"), QStringLiteral("/home/a/c.pdf") }));
    home.stopReporting();
    EXPECT_TRUE(commands.chosenPaths().isEmpty());
}

// The strip's one file menu is made the first time a tile is right-clicked and is given that tile's file
// as it opens: a page of many recent files makes no menu until then, and another tile's right click makes
// no other (a menu for each tile made every tile's entries with the page).
TEST_F(HomePageTest, TheStripMakesItsOneFileMenuAtTheFirstRightClick)
{
    QList<FileItem> recents;
    for (int n = 0; n < 6; ++n)
        recents.append(recent(QStringLiteral("/home/a/%1.pdf").arg(n)));
    readWithRecents(recents);
    QQuickItem *page = makePage(false);
    ASSERT_TRUE(page);
    // A repeater's delegates are not its object children: every item's own objects are looked at.
    const auto menusMade = [page] {
        QSet<QObject *> menus;
        QList<QQuickItem *> items { page };
        for (qsizetype at = 0; at < items.size(); ++at) {
            items += items[at]->childItems();
            const QList<QObject *> objects = items[at]->findChildren<QObject *>();
            for (QObject *each : objects)
                if (each->inherits("QQuickMenu"))
                    menus.insert(each);
        }
        return int(menus.size());
    };
    ASSERT_TRUE(QTest::qWaitFor([page] { return madeBelow(page, "FileGridItem") == 6; }, 5'000));
    EXPECT_EQ(menusMade(), 0);
    int made = -1;
    for (const int clicked : { 0, 3 }) {
        const QString name = recents[clicked].name;
        QAccessibleInterface *tile
            = orvane::test::accessibleElement(page, [&name](QQuickItem *, QAccessibleInterface *element) {
                  return element->role() == QAccessible::Button && element->text(QAccessible::Name) == name;
              });
        ASSERT_TRUE(tile) << clicked;
        QTest::mouseClick(&window, Qt::RightButton, {}, window.mapFromGlobal(tile->rect().center()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return orvane::test::openMenus(window).size() == 1; }, 5'000))
            << clicked;
        QObject *menu = orvane::test::openMenus(window).first();
        EXPECT_EQ(menu->property("files").value<QList<QUrl>>(), QList<QUrl> { recents[clicked].url() })
            << clicked;
        if (made < 0)
            made = menusMade();
        EXPECT_EQ(menusMade(), made) << clicked;
        QMetaObject::invokeMethod(menu, "close");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }, 5'000));
    }
    EXPECT_GT(made, 0) << "the right click made the menu";
    delete page;
}

TEST_F(HomePageTest, TheStripsTilesOfferQuickLookAndOpenToAssistiveTechnology)
{
    const QList<FileItem> files { recent(QStringLiteral("/home/a/a.pdf")),
                                  recent(QStringLiteral("/home/a/b.pdf")) };
    readWithRecents(files);
    QList<QString> opened;
    home.opener = [&opened](const FileItem &file) { opened.append(file.path); };
    QQuickItem *page = makePage(false);
    ASSERT_TRUE(page);
    QTest::qWait(30);
    auto *previews = page->findChild<design::FilePreviews *>();
    ASSERT_TRUE(previews);
    // The second tile: the element named after its file.
    QAccessibleInterface *tile
        = orvane::test::accessibleElement(page, [](QQuickItem *, QAccessibleInterface *element) {
              return element->role() == QAccessible::Button && element->text(QAccessible::Name) == "b.pdf";
          });
    ASSERT_TRUE(tile && tile->actionInterface());
    const QStringList actions = tile->actionInterface()->actionNames();
    ASSERT_GE(actions.size(), 3);
    EXPECT_EQ(actions.first(), QAccessibleActionInterface::pressAction());
    EXPECT_EQ(actions.mid(actions.size() - 2), (QStringList { "Preview", "Open" }));

    tile->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(previews->selected(), QList<QUrl> { files[1].url() }) << "pressing chooses the tile";
    EXPECT_TRUE(opened.isEmpty());
    tile->actionInterface()->doAction(QStringLiteral("Open"));
    EXPECT_EQ(opened, QList<QString> { files[1].path });
    tile->actionInterface()->doAction(QStringLiteral("Preview"));
    EXPECT_EQ(previews->previewing(), files[1].url());
    previews->exit();
    delete page;
}

} // namespace
} // namespace orvane::homeui

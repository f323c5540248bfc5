// The Checkup page in a QML engine: before the first checkup it shows the reading indicator and no
// score badge or area grid; once the model has a checkup, the badge and the grid take their place. The
// live gauges and the balance button are there only with their models, the button compact when the
// heading row is narrow, and the vitals follow the processes only while the page is shown.
#include "CheckupTestFakes.h"
#include "OrvaneMachineUI/BalanceModel/BalanceModel.h"
#include "OrvaneMachineUI/BalanceModel/ProcessLook.h"
#include "OrvaneMachineUI/Checkup/CheckupModel.h"
#include "OrvaneMachineUI/Checkup/CheckupPageState.h"
#include "OrvaneMachineUI/Checkup/FindingStackItem.h"
#include "OrvaneMachineUI/Health/VitalsModel.h"
#include "OrvaneMachineUI/MachineUIModule.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "OrvaneSpec/HealthServices/CheckupProviding.h"
#include "ViewTestSupport.h"
#include "tests/Support/QmlWarnings.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPromise>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace orvane::machineui {
namespace {

class PageCheckups : public CheckupProviding {
public:
    int sectionCount = 1;
    QList<CheckupReading> readings; // every section's

    QCoro::Task<MacCheckup> checkup(std::optional<VitalsSnapshot>) override
    {
        MacCheckup made;
        for (int i = 0; i < sectionCount; ++i)
            made.sections.append(CheckupSection {
                CheckupArea::memory, "Fine.", CheckupStatus::good, readings, std::nullopt, {} });
        co_return made;
    }
    QCoro::Task<QList<CheckupPoint>> history() override { co_return QList<CheckupPoint>(); }
    QCoro::Task<void> forgetSlowChecks() override { co_return; }
};

// A page over models that answer at once; the vitals and the balance flow are optional.
struct PageWithNeighbours {
    PageCheckups checkups;
    testing::SilentActivity activity;
    testing::NoDesktopApps apps;
    testing::QuietVitals vitalsSource;
    CheckupModel model { checkups, activity, [] { return std::optional<VitalsSnapshot>(); }, {} };
    CheckupPageState state { model, apps, QLocale(QLocale::English, QLocale::UnitedStates) };
    VitalsModel vitals { vitalsSource, std::chrono::milliseconds(2000),
                         [] { return std::chrono::steady_clock::time_point(); } };
    BalanceModel balance { BalanceModel::Engine {
                               []() -> QCoro::Task<std::optional<BalanceFound>> { co_return std::nullopt; },
                               [](QList<BalanceCandidate>, LoadReading) -> QCoro::Task<BalanceOutcome> {
                                   co_return {};
                               },
                               [](QList<LoadProcess>) -> QCoro::Task<QString> { co_return QString(); } },
                           [](QList<BalanceCandidate>) -> QCoro::Task<bool> { co_return false; } };
    // The processes whose app icon the look asked for, once per asking.
    QList<qint32> iconsAskedFor;
    ProcessLook look { { [this](qint32 pid, const QString &) {
                            iconsAskedFor.append(pid);
                            return QString();
                        },
                         [](qint32) { return QString(); }, [](qint32) { return false; } } };
    QQmlEngine engine;
    std::unique_ptr<QObject> page;

    PageWithNeighbours(int width, bool withVitals, bool withBalance, bool shown)
    {
        // No loops: the page's being shown only asks for the first checkup.
        model.setWindowVisible(false);
        installMachineUI(engine);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport OrvaneMachineUI\n"
                          "CheckupPage { height: 900 }",
                          QUrl());
        QVariantMap properties { { QStringLiteral("state"), QVariant::fromValue(&state) },
                                 { QStringLiteral("width"), width },
                                 { QStringLiteral("shown"), shown } };
        if (withVitals)
            properties.insert(QStringLiteral("vitals"), QVariant::fromValue(&vitals));
        if (withBalance) {
            properties.insert(QStringLiteral("balance"), QVariant::fromValue(&balance));
            properties.insert(QStringLiteral("look"), QVariant::fromValue(&look));
        }
        page.reset(component.createWithInitialProperties(properties));
        EXPECT_TRUE(page) << component.errorString().toStdString();
    }

    ~PageWithNeighbours()
    {
        page.reset();
        vitals.stopSampling();
        QCoreApplication::processEvents();
    }

    QQuickItem *part(const char *name) const
    {
        return testing::findItem(qobject_cast<QQuickItem *>(page.get()), QString::fromLatin1(name));
    }
    bool shows(const char *name) const
    {
        QQuickItem *item = part(name);
        return item && item->isVisible();
    }
};

TEST(CheckupPageTest, BeforeAndAfterTheFirstCheckup)
{
    PageCheckups checkups;
    testing::SilentActivity activity;
    testing::NoDesktopApps apps;
    CheckupModel model(
        checkups, activity, [] { return std::optional<VitalsSnapshot>(); }, CheckupModel::Machine {});
    CheckupPageState state(model, apps, QLocale(QLocale::English, QLocale::UnitedStates));

    QQmlEngine engine;
    installMachineUI(engine);
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\nimport OrvaneMachineUI\n"
        "Item { id: root; width: 1200; height: 800; required property CheckupPageState checkup\n"
        "  CheckupPage { anchors.fill: parent; state: root.checkup; shown: false } }",
        QUrl());
    const std::unique_ptr<QObject> made(component.createWithInitialProperties(
        { { QStringLiteral("checkup"), QVariant::fromValue(&state) } }));
    ASSERT_TRUE(made) << component.errorString().toStdString();
    const auto visible = [&](const char *name) {
        auto *item = made->findChild<QQuickItem *>(QString::fromLatin1(name));
        EXPECT_TRUE(item) << name;
        return item && item->isVisible();
    };
    EXPECT_TRUE(visible("readingIndicator"));
    EXPECT_FALSE(visible("scoreBadge"));
    EXPECT_FALSE(visible("areaGrid"));
    EXPECT_FALSE(model.pageShown());

    QCoro::waitFor(model.readCheckup());
    EXPECT_FALSE(visible("readingIndicator"));
    EXPECT_TRUE(visible("scoreBadge"));
    EXPECT_TRUE(visible("areaGrid"));
}

// Slow checks that take until the test lets them end; the checkup has one finding.
class SlowCheckups : public CheckupProviding {
public:
    int forgotten = 0;
    std::optional<QPromise<void>> running;

    QCoro::Task<MacCheckup> checkup(std::optional<VitalsSnapshot>) override
    {
        MacCheckup made;
        made.findings = { CheckupFinding { "f", CheckupArea::updates, CheckupStatus::note, "Update", "D", "W",
                                           std::nullopt } };
        co_return made;
    }
    QCoro::Task<QList<CheckupPoint>> history() override { co_return QList<CheckupPoint>(); }
    QCoro::Task<void> forgetSlowChecks() override
    {
        ++forgotten;
        running.emplace();
        running->start();
        co_await running->future();
    }
};

// Whether a visible text item below `item` reads `text`.
bool showsText(const QQuickItem *item, const QString &text)
{
    for (const QQuickItem *child : item->childItems())
        if (child->isVisible() && (child->property("text").toString() == text || showsText(child, text)))
            return true;
    return false;
}

// "Check Again" gives its sign at once: the findings card shows its waiting row while the slow checks
// run again, and the findings once the checkup is read anew.
TEST(CheckupPageTest, CheckAgainShowsTheWaitingRowWhileTheSlowChecksRun)
{
    SlowCheckups checkups;
    testing::SilentActivity activity;
    testing::NoDesktopApps apps;
    CheckupModel model(
        checkups, activity, [] { return std::optional<VitalsSnapshot>(); }, CheckupModel::Machine {});
    CheckupPageState state(model, apps, QLocale(QLocale::English, QLocale::UnitedStates));
    QCoro::waitFor(model.readCheckup());
    QQmlEngine engine;
    installMachineUI(engine);
    const std::unique_ptr<QQuickItem> card = testing::madeView(
        engine, "FindingsCard",
        { { QStringLiteral("state"), QVariant::fromValue(&state) }, { QStringLiteral("width"), 600 } });
    ASSERT_TRUE(card);
    const QString waiting = QStringLiteral("Checking security, updates, startup items and more\u2026");
    const QString found = QStringLiteral("1 thing to look at");
    EXPECT_FALSE(showsText(card.get(), waiting));
    EXPECT_TRUE(showsText(card.get(), found));

    state.checkAgain();
    ASSERT_EQ(checkups.forgotten, 1);
    EXPECT_TRUE(state.checkingAgain());
    EXPECT_TRUE(showsText(card.get(), waiting));
    EXPECT_FALSE(showsText(card.get(), found));
    state.checkAgain();
    EXPECT_EQ(checkups.forgotten, 1) << "one check at a time";

    checkups.running->finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state.checkingAgain(); }, 10'000));
    EXPECT_FALSE(showsText(card.get(), waiting));
    EXPECT_TRUE(showsText(card.get(), found));
}

// A page of twelve areas, 620 × 700 in a window of its own, after its first checkup.
struct PageOfAreas {
    PageCheckups checkups;
    testing::SilentActivity activity;
    testing::NoDesktopApps apps;
    CheckupModel model { checkups, activity, [] { return std::optional<VitalsSnapshot>(); },
                         CheckupModel::Machine {} };
    CheckupPageState state { model, apps, QLocale(QLocale::English, QLocale::UnitedStates) };
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> page;
    std::optional<testing::ShownView> onScreen;

    explicit PageOfAreas(const char *properties)
    {
        checkups.sectionCount = 12;
        model.setWindowVisible(false);
        QCoro::waitFor(model.readCheckup());
        installMachineUI(engine);
        QQmlComponent component(&engine);
        component.setData(
            QByteArray("import QtQuick\nimport OrvaneMachineUI\nCheckupPage { width: 620; height: 700; ")
                + properties + " }",
            QUrl());
        page.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            { { QStringLiteral("state"), QVariant::fromValue(&state) } })));
        EXPECT_TRUE(page) << component.errorString().toStdString();
        if (page)
            onScreen.emplace(window, page, QSize(620, 700));
    }
};

// The area grid makes a card only once its place comes into view, and keeps it.
TEST(CheckupPageTest, AreaCardsAreMadeAsTheyComeIntoView)
{
    PageOfAreas areas("shown: false");
    ASSERT_TRUE(areas.page);
    PageCheckups &checkups = areas.checkups;
    const std::unique_ptr<QQuickItem> &page = areas.page;
    const auto madeCards = [&] {
        int count = 0;
        for (int i = 0; i < checkups.sectionCount; ++i) {
            QQuickItem *cell = testing::findItem(page.get(), "areaCell." + QString::number(i));
            count += cell && cell->property("made").toBool() ? 1 : 0;
        }
        return count;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return madeCards() > 0; }));
    QCoreApplication::processEvents();
    const int first = madeCards();
    EXPECT_LT(first, checkups.sectionCount) << "cards below the fold wait";

    QQuickItem *overview = testing::findItem(page.get(), QStringLiteral("overview"));
    ASSERT_TRUE(overview);
    overview->setProperty("contentY", overview->property("contentHeight").toDouble() - overview->height());
    EXPECT_TRUE(QTest::qWaitFor([&] { return madeCards() == checkups.sectionCount; }));
    // Back at the top, every card made stays.
    overview->setProperty("contentY", 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(madeCards(), checkups.sectionCount);
}

// The software renderer walks every node of the window at every frame, hidden ones too, and a hidden
// tab's rolls and glides ask for frames: the tab and the view not shown are out of the window, and come
// back as they were.
TEST(CheckupPageTest, OnlyTheShownTabAndViewAreInTheWindow)
{
    PageOfAreas areas("");
    ASSERT_TRUE(areas.page);
    CheckupModel &model = areas.model;
    QQuickWindow &window = areas.window;
    const std::unique_ptr<QQuickItem> &page = areas.page;
    // Found as objects of the page: a part out of the window is out of its tree of items.
    const auto part = [&](const char *name) { return page->findChild<QQuickItem *>(QLatin1String(name)); };
    QQuickItem *overview = part("overview");
    QQuickItem *summary = part("activity.summary");
    QQuickItem *all = part("activity.all");
    ASSERT_TRUE(overview && summary && all);
    const qreal scrolled
        = std::min(60.0, overview->property("contentHeight").toDouble() - overview->height());
    ASSERT_GT(scrolled, 0.0);
    overview->setProperty("contentY", scrolled);

    const struct {
        bool activity, everyProcess;
    } steps[] = { { true, false }, { true, true }, { false, true }, { true, true }, { false, false } };
    for (const auto &step : steps) {
        model.setShowsActivity(step.activity);
        model.setShowsAll(step.everyProcess);
        const std::pair<QQuickItem *, bool> expected[] = { { overview, !step.activity },
                                                           { summary, step.activity && !step.everyProcess },
                                                           { all, step.activity && step.everyProcess } };
        for (const auto &[item, shown] : expected) {
            SCOPED_TRACE(item->objectName().toStdString() + (step.activity ? " on Activity" : " on Overview")
                         + (step.everyProcess ? ", every process" : ""));
            EXPECT_EQ(item->window(), shown ? &window : nullptr);
            EXPECT_EQ(item->isVisible(), shown);
        }
    }
    EXPECT_EQ(overview->property("contentY").toDouble(), scrolled) << "the overview keeps its place";
}

// A busy processor's finding is worded anew with each reading (its apps' shares), and each new wording is a
// checkup change: the page's findings, area cards and score change in place and no item is made again
// (every card, made lazily, was made again every two seconds while the computer was busy).
TEST(CheckupPageTest, ANewWordingOfTheLoadFindingMakesNoItemAgain)
{
    PageCheckups checkups;
    checkups.sectionCount = 3;
    checkups.readings = { CheckupReading { "used", "Memory in use", "6 GB", "Plenty left.", std::nullopt,
                                           CheckupStatus::good, "meminfo", std::nullopt },
                          CheckupReading { "pressure", "Pressure", "Normal", "Apps have what they need.",
                                           std::nullopt, CheckupStatus::good, "psi", std::nullopt } };
    testing::SilentActivity activity;
    testing::NoDesktopApps apps;
    ManualClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    CheckupModel model(
        checkups, activity, [] { return std::optional<VitalsSnapshot>(); },
        CheckupModel::Machine { &clock, [] { return 4; }, nullptr,
                                QLocale(QLocale::English, QLocale::UnitedStates) });
    model.setWindowVisible(false);
    CheckupPageState state(model, apps, QLocale(QLocale::English, QLocale::UnitedStates));
    QCoro::waitFor(model.readCheckup());
    model.setFindingsOpen(true);
    const auto busy = [&](double mail) {
        VitalsSnapshot snapshot;
        snapshot.cpu.total = 0.9;
        snapshot.apps = QList<VitalsSnapshot::AppUsage> { { "Mail", 1, true, 1, mail } };
        clock.advance(std::chrono::seconds(2));
        model.updateLoadFinding(snapshot);
    };
    busy(60);
    clock.advance(std::chrono::seconds(120));

    QQmlEngine engine;
    installMachineUI(engine);
    QQuickWindow window;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport OrvaneMachineUI\n"
                      "CheckupPage { width: 1200; height: 900; shown: false }",
                      QUrl());
    std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({ { QStringLiteral("state"), QVariant::fromValue(&state) } })));
    ASSERT_TRUE(page) << component.errorString().toStdString();
    const testing::ShownView onScreen(window, page, QSize(1200, 900));
    busy(61);
    ASSERT_TRUE(model.loadFinding());
    testing::drawTwice(window);
    const QString before = model.loadFinding()->detail;
    const testing::ItemCensus census(page.get());
    for (const double mail : { 70.0, 80.0, 90.0 })
        busy(mail);
    testing::drawTwice(window);
    EXPECT_NE(model.loadFinding()->detail, before) << "worded anew";
    EXPECT_EQ(census.made(), "");
    EXPECT_EQ(census.gone(), 0);
}

// Quitting ends the application's QML engine, and with it the window, while the models live on: no
// binding of a card may read a parent already gone while the page is torn down.
TEST(CheckupPageTest, TearingDownLogsNoQmlWarnings)
{
    PageCheckups checkups;
    checkups.sectionCount = 7;
    CheckupReading used;
    used.title = QStringLiteral("Used");
    used.value = QStringLiteral("4 GB");
    CheckupReading free;
    free.title = QStringLiteral("Free");
    free.value = QStringLiteral("12 GB");
    checkups.readings = { used, free };
    testing::SilentActivity activity;
    testing::NoDesktopApps apps;
    CheckupModel model(checkups, activity, [] { return std::optional<VitalsSnapshot>(); }, {});
    model.setWindowVisible(false);
    CheckupPageState state(model, apps, QLocale(QLocale::English, QLocale::UnitedStates));
    QCoro::waitFor(model.readCheckup());

    const test::QmlWarnings warnings;
    {
        QQmlApplicationEngine engine;
        installMachineUI(engine);
        engine.setInitialProperties({ { QStringLiteral("checkup"), QVariant::fromValue(&state) } });
        engine.loadData("import QtQuick\nimport OrvaneMachineUI\n"
                        "Window { id: root; width: 900; height: 2400; visible: true\n"
                        "  required property CheckupPageState checkup; property bool showsPage: true\n"
                        "  Loader { anchors.fill: parent; active: root.showsPage\n"
                        "    sourceComponent: CheckupPage { state: root.checkup; shown: false } } }");
        ASSERT_EQ(engine.rootObjects().size(), 1);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (int i = 0; i < checkups.sectionCount; ++i) {
                QQuickItem *cell = testing::findItem(window->contentItem(), "areaCell." + QString::number(i));
                if (!cell || !cell->property("made").toBool())
                    return false;
            }
            return true;
        })) << "every card is made";
        // A later checkup reads other figures: the cards' rows are made anew.
        checkups.readings.removeLast();
        QCoro::waitFor(model.readCheckup());
        QCoreApplication::processEvents();
        ASSERT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
        // The window's pages go, as another page is chosen or the window closes.
        window->setProperty("showsPage", false);
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
}

TEST(CheckupPageTest, FindingIconsCastAFaintShadowJustBelowThem)
{
    FindingStackItem stack;
    stack.setIcons({ QStringLiteral("org.gnome.Settings") });
    stack.setSize(QSizeF(40, 40));
    QImage drawn(40, 40, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        stack.paint(&painter);
    }
    // Down the middle of the icon: its opaque body, then a faint shadow, then nothing.
    const int x = 12;
    int bottom = -1;
    for (int y = 0; y < 40; ++y) {
        if (qAlpha(drawn.pixel(x, y)) >= 250)
            bottom = y;
    }
    ASSERT_GT(bottom, 0) << "no icon was drawn";
    const int below = std::max(qAlpha(drawn.pixel(x, bottom + 1)), qAlpha(drawn.pixel(x, bottom + 2)));
    EXPECT_GT(below, 0) << "no shadow under the row";
    EXPECT_LE(below, int(255 * FindingStackItem::shadowOpacity) + 2) << "the shadow is darker than 12 %";
    EXPECT_EQ(qAlpha(drawn.pixel(x, bottom + 5)), 0) << "the shadow spreads too far";
}

// A finding without an installed app to show is drawn as a grey tile with its area's symbol, each its
// own, never one generic picture for all.
TEST(CheckupPageTest, FindingIconsWithoutAnAppShowTheirAreasSymbol)
{
    const auto drawnWith = [](const QStringList &symbols) {
        FindingStackItem stack;
        stack.setIcons({ QString(), QString() });
        stack.setSymbols(symbols);
        stack.setSize(QSizeF(80, 40));
        QImage drawn(80, 40, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        stack.paint(&painter);
        return drawn;
    };
    const QImage areas = drawnWith({ QStringLiteral("memorychip"), QStringLiteral("internaldrive") });
    const QImage generic = drawnWith({ QStringLiteral("gearshape"), QStringLiteral("gearshape") });
    EXPECT_NE(areas, generic);
    EXPECT_EQ(drawnWith({}), generic) << "a tile without a symbol keeps the settings symbol";
    EXPECT_NE(drawnWith({ QStringLiteral("memorychip"), QStringLiteral("memorychip") }), areas)
        << "each tile draws its own symbol";
}

TEST(CheckupPageTest, GaugesAndBalanceButtonComeWithTheirModels)
{
    const struct {
        const char *name;
        int width;
        bool vitals;
        bool balance;
        bool compact;
    } cases[] = {
        { "neither", 1200, false, false, false },
        { "vitals only", 1200, true, false, false },
        { "balance, wide", 1200, false, true, false },
        { "both, narrow", 620, true, true, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PageWithNeighbours neighbours(c.width, c.vitals, c.balance, false);
        ASSERT_TRUE(neighbours.page);
        EXPECT_EQ(neighbours.shows("gauges"), c.vitals);
        EXPECT_EQ(neighbours.part("reading") != nullptr, c.vitals); // the gauges' own reading state
        EXPECT_EQ(neighbours.shows("balanceButton"), c.balance);
        if (c.balance) {
            QQuickItem *button = neighbours.part("balanceButton");
            ASSERT_TRUE(button);
            EXPECT_EQ(button->property("compact").toBool(), c.compact);
            EXPECT_EQ(button->property("text").toString().isEmpty(), c.compact);
        }
    }
}

TEST(CheckupPageTest, TheVitalsFollowProcessesOnlyWhileThePageIsShown)
{
    for (const bool shownFirst : { true, false }) {
        SCOPED_TRACE(shownFirst);
        PageWithNeighbours neighbours(1200, true, false, shownFirst);
        ASSERT_TRUE(neighbours.page);
        EXPECT_EQ(neighbours.vitals.showsProcesses(), shownFirst);
        EXPECT_EQ(neighbours.model.pageShown(), shownFirst);
        // Sampling starts with the page, whichever way it first comes.
        EXPECT_TRUE(neighbours.vitals.isSampling());

        neighbours.page->setProperty("shown", !shownFirst);
        EXPECT_EQ(neighbours.vitals.showsProcesses(), !shownFirst);
        EXPECT_EQ(neighbours.model.pageShown(), !shownFirst);

        neighbours.page->setProperty("shown", true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return neighbours.model.checkup().has_value(); }, 10'000));
        neighbours.page.reset();
        EXPECT_FALSE(neighbours.vitals.showsProcesses());
        EXPECT_FALSE(neighbours.model.pageShown());
        neighbours.vitals.stopSampling();
    }
}

// Behind the Activity tab the overview's gauges follow no reading (they kept laying out every figure of
// each reading while no one could see them); shown again, they follow the readings at once, as they do
// while the page itself is shown.
TEST(CheckupPageTest, TheGaugesFollowTheReadingsOnlyWhileTheOverviewIsShown)
{
    PageWithNeighbours neighbours(1200, true, false, true);
    ASSERT_TRUE(neighbours.page);
    QQuickItem *gauges = neighbours.part("gauges");
    ASSERT_TRUE(gauges);
    EXPECT_TRUE(gauges->property("live").toBool());
    neighbours.model.setShowsActivity(true);
    EXPECT_FALSE(gauges->property("live").toBool());
    neighbours.model.setShowsActivity(false);
    EXPECT_TRUE(gauges->property("live").toBool());
    neighbours.page->setProperty("shown", false);
    EXPECT_FALSE(gauges->property("live").toBool());
}

// The looks the page's tables asked for are forgotten once the page is left, not kept for every
// process ever shown; a page shown again looks them up anew.
TEST(CheckupPageTest, LeavingThePageForgetsTheProcessLooks)
{
    PageWithNeighbours neighbours(1200, false, true, true);
    ASSERT_TRUE(neighbours.page);
    const QString started = QStringLiteral("2026-12-19T17:42:00");
    neighbours.look.look(41, QStringLiteral("editor"), started);
    neighbours.look.look(41, QStringLiteral("editor"), started);
    EXPECT_EQ(neighbours.iconsAskedFor.count(41), 1) << "kept while the page is shown";

    neighbours.page->setProperty("shown", false);
    neighbours.look.look(41, QStringLiteral("editor"), started);
    EXPECT_EQ(neighbours.iconsAskedFor.count(41), 2) << "forgotten once the page was left";

    neighbours.page->setProperty("shown", true);
    const QVariantMap shownAgain = neighbours.look.look(41, QStringLiteral("editor"), started);
    EXPECT_EQ(neighbours.iconsAskedFor.count(41), 2) << "kept again while the page is shown";
    EXPECT_EQ(shownAgain.value(QStringLiteral("symbol")).toString(), QStringLiteral("terminal.fill"));

    // The window unloads a page it leaves.
    neighbours.page.reset();
    neighbours.look.look(41, QStringLiteral("editor"), started);
    EXPECT_EQ(neighbours.iconsAskedFor.count(41), 3) << "forgotten once the page was unloaded";
}

} // namespace
} // namespace orvane::machineui

// The health gauges in a QML engine over a vitals source the test feeds: the reading state until the
// first reading, then the cards; the battery card only for a battery that reports its charge, the
// no-battery note only without a battery; a hidden page that keeps what it drew; an app that keeps its
// row when it changes places, out of sight on its way; and the network history's two lines.
#include "OrvaneDesign/Motion/Motion.h"
#include "OrvaneMachineUI/Health/LiveLayers.h"
#include "OrvaneMachineUI/Health/VitalsModel.h"
#include "OrvaneMachineUI/MachineUIModule.h"
#include "OrvaneSpec/HealthServices/VitalsProviding.h"
#include "ViewTestSupport.h"
#include "tests/Support/HandClock.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace orvane::machineui {
namespace {

VitalsSnapshot gaugesReading(double cpu, bool battery, std::optional<double> charge)
{
    VitalsSnapshot s;
    s.cpu.total = cpu;
    s.cpu.perCore = { cpu, cpu };
    s.memory.totalBytes = 8ULL << 30;
    s.memory.usedBytes = 2ULL << 30;
    s.disk.totalBytes = 1'000'000'000;
    s.disk.availableBytes = 400'000'000;
    s.power.hasBattery = battery;
    s.power.charge = charge;
    return s;
}

struct Gauges {
    testing::QuietVitals source;
    std::chrono::steady_clock::time_point at { std::chrono::seconds(10) };
    VitalsModel vitals { source, std::chrono::milliseconds(2000), [this] { return at; } };
    QQmlEngine engine;
    std::unique_ptr<QQuickItem> root;

    Gauges()
    {
        installMachineUI(engine);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport OrvaneMachineUI\n"
                          "HealthGauges { width: 1200 }",
                          QUrl());
        root.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            { { QStringLiteral("vitals"), QVariant::fromValue(&vitals) } })));
        EXPECT_TRUE(root) << component.errorString().toStdString();
    }

    void read(const VitalsSnapshot &snapshot)
    {
        at += std::chrono::seconds(2);
        vitals.offer(snapshot);
    }

    // Whether a piece is shown: present and visible (a card not made yet counts as not shown).
    bool shows(const char *name) const
    {
        auto *item = root->findChild<QQuickItem *>(QString::fromUtf8(name));
        return item && item->isVisible();
    }
};

TEST(HealthGaugesTest, ReadingStateThenCardsAndTheBatteryNote)
{
    const struct {
        const char *name;
        bool battery;
        std::optional<double> charge;
        bool batteryCard;
        bool note;
    } cases[] = {
        { "no battery", false, std::nullopt, false, true },
        { "a battery without a charge", true, std::nullopt, false, false },
        { "a battery with its charge", true, 0.856, true, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Gauges gauges;
        ASSERT_TRUE(gauges.root);
        EXPECT_TRUE(gauges.shows("reading"));
        EXPECT_FALSE(gauges.shows("cpu"));
        EXPECT_FALSE(gauges.shows("nobattery"));

        gauges.read(gaugesReading(0.25, c.battery, c.charge));
        EXPECT_FALSE(gauges.shows("reading"));
        EXPECT_TRUE(gauges.shows("cpu"));
        EXPECT_TRUE(gauges.shows("memory"));
        EXPECT_TRUE(gauges.shows("processes"));
        EXPECT_EQ(gauges.shows("battery"), c.batteryCard);
        EXPECT_EQ(gauges.shows("nobattery"), c.note);
    }
}

TEST(HealthGaugesTest, AHiddenPageKeepsWhatItDrew)
{
    Gauges gauges;
    ASSERT_TRUE(gauges.root);
    gauges.read(gaugesReading(0.25, false, std::nullopt));
    auto *cpu = gauges.root->findChild<QQuickItem *>(QStringLiteral("cpu"));
    ASSERT_TRUE(cpu);
    EXPECT_EQ(cpu->property("figure").toString(), "25");

    gauges.root->setProperty("live", false);
    gauges.read(gaugesReading(0.75, false, std::nullopt));
    EXPECT_EQ(cpu->property("figure").toString(), "25");
    gauges.root->setProperty("live", true);
    EXPECT_EQ(cpu->property("figure").toString(), "75");
}

// An app keeps its row when it changes places, and a row that moves leaves its old place at once and
// comes into sight at its new one: at no step of the move are two rows in sight over each other
// (sliding, two rows that swapped were drawn over each other halfway).
TEST(HealthGaugesTest, AnAppKeepsItsRowAndTwoRowsThatSwapAreNeverDrawnOverEachOther)
{
    Gauges gauges;
    ASSERT_TRUE(gauges.root);
    QQuickWindow window;
    const testing::ShownView shown(window, gauges.root, QSize(1200, 1400));
    gauges.vitals.setShowsProcesses(true);
    const auto readingOf = [](double alpha, double beta) {
        VitalsSnapshot s = gaugesReading(0.5, false, std::nullopt);
        s.topProcesses = { { 1, QStringLiteral("alpha"), alpha, 1000, false },
                           { 2, QStringLiteral("beta"), beta, 2000, false } };
        return s;
    };
    // Rows that left are deleted later, so they go first (this runs no animation).
    const auto rowNamed = [&](const char *name) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return testing::findItem(gauges.root.get(), QString::fromLatin1(name));
    };
    gauges.read(readingOf(30, 60));
    QQuickItem *beta = rowNamed("processes.row0");
    QQuickItem *alpha = rowNamed("processes.row1");
    ASSERT_TRUE(beta && alpha);
    ASSERT_EQ(beta->property("name").toString(), "beta");
    QQuickItem *betaFace = testing::findItem(beta, QStringLiteral("processes.face0"));
    QQuickItem *alphaFace = testing::findItem(alpha, QStringLiteral("processes.face1"));
    ASSERT_TRUE(betaFace && alphaFace);
    const double pitch = alpha->y() - beta->y();
    ASSERT_GT(pitch, 24);

    int steps = 0;
    int overEachOther = 0;
    const auto look = [&] {
        ++steps;
        if (std::abs(alpha->y() - beta->y()) < beta->height() && alphaFace->opacity() > 0
            && betaFace->opacity() > 0)
            ++overEachOther;
    };
    for (QQuickItem *item : { alpha, beta })
        QObject::connect(item, &QQuickItem::yChanged, item, look);
    for (QQuickItem *item : { alphaFace, betaFace })
        QObject::connect(item, &QQuickItem::opacityChanged, item, look);

    gauges.read(readingOf(90, 10));
    EXPECT_EQ(rowNamed("processes.row0"), alpha);
    EXPECT_EQ(rowNamed("processes.row1"), beta);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return beta->y() == pitch && alpha->y() == 0 && alphaFace->opacity() == 1
                && betaFace->opacity() == 1;
        },
        10'000));
    EXPECT_GE(steps, 2) << "both rows moved";
    EXPECT_EQ(overEachOther, 0);

    // Another ranking starts the rows afresh: every row stands in its slot at once.
    gauges.vitals.setRanking(HealthRanking::memory);
    for (int i = 0; i < 2; ++i) {
        QQuickItem *row = rowNamed(i == 0 ? "processes.row0" : "processes.row1");
        ASSERT_TRUE(row);
        EXPECT_EQ(row->y(), i * pitch);
    }
    EXPECT_EQ(rowNamed("processes.row0")->property("name").toString(), "beta");
}

// A card's title row holds a title for a figure and one for a word and shows one of them; a new figure
// cross-fades in the shown one only, and the hidden one holds no figure to lay out at each reading.
TEST(HealthGaugesTest, ANewFigureCrossFadesOnlyInTheShownTitle)
{
    Gauges gauges;
    ASSERT_TRUE(gauges.root);
    const auto running = [](QObject *under) {
        int count = 0;
        for (QObject *object : under->findChildren<QObject *>())
            if (object->inherits("QQuickAbstractAnimation") && object->property("running").toBool())
                ++count;
        return count;
    };
    gauges.read(gaugesReading(0.25, false, std::nullopt));
    gauges.read(gaugesReading(0.75, false, std::nullopt));
    int titles = 0;
    for (QQuickItem *row : gauges.root->findChildren<QQuickItem *>()) {
        if (!row->objectName().endsWith(QLatin1String(".title")) || row->childItems().size() != 2)
            continue;
        ++titles;
        for (QQuickItem *title : row->childItems()) {
            if (title->isVisible())
                continue;
            SCOPED_TRACE(row->objectName().toStdString());
            EXPECT_EQ(running(title), 0);
            for (QQuickItem *text : title->findChildren<QQuickItem *>()) {
                EXPECT_NE(text->property("text").toString(), "75");
            }
        }
    }
    EXPECT_GE(titles, 4) << "the cards' title rows";
    QQuickItem *cpuTitle = testing::findItem(gauges.root.get(), QStringLiteral("cpu.title"));
    ASSERT_TRUE(cpuTitle);
    EXPECT_EQ(running(cpuTitle), 1) << "the shown figure cross-fades";
}

// The fades of the "using the most" rows that change places: a row the page's view clips away, or an
// empty slot, stands at its new place at once, since a fade nobody sees still draws the window at each
// of its steps; a row in sight fades in as before.
TEST(HealthGaugesTest, OnlyRowsInSightFadeInAtTheirNewPlaces)
{
    test::HandClock clock;
    Gauges gauges;
    ASSERT_TRUE(gauges.root);
    QQuickWindow window;
    auto view = std::make_unique<QQuickItem>();
    view->setClip(true);
    view->setSize(QSizeF(1200, 300)); // the first row of cards, not the processes card
    const testing::ShownView shown(window, view, QSize(1200, 1400));
    gauges.root->setParentItem(view.get());
    gauges.vitals.setShowsProcesses(true);
    const auto readingOf = [](QList<std::pair<QString, double>> apps) {
        VitalsSnapshot s = gaugesReading(0.5, false, std::nullopt);
        qint32 pid = 1;
        for (const auto &[name, cpu] : apps)
            s.topProcesses.append({ pid++, name, cpu, 1000, false });
        return s;
    };
    // The items of the visual tree (a repeater's rows are not the QObject children of the card).
    const auto items = [&] {
        QList<QQuickItem *> all { gauges.root.get() };
        for (qsizetype i = 0; i < all.size(); ++i)
            all.append(all[i]->childItems());
        return all;
    };
    // Each row's fade that is running, by whether the row holds an app.
    const auto fading = [&] {
        std::pair<int, int> counts; // present, empty
        for (QQuickItem *item : items()) {
            if (!item->objectName().startsWith(QLatin1String("processes.row")))
                continue;
            // The row's own fade, the one animation the row holds.
            QObject *arrival = nullptr;
            for (QObject *child : item->findChildren<QObject *>(QString(), Qt::FindDirectChildrenOnly))
                if (child->inherits("QQuickAbstractAnimation"))
                    arrival = child;
            EXPECT_TRUE(arrival) << item->objectName().toStdString();
            if (arrival && arrival->property("running").toBool())
                ++(item->property("present").toBool() ? counts.first : counts.second);
        }
        return counts;
    };
    const auto faces = [&] {
        QList<double> opacities;
        for (QQuickItem *item : items())
            if (item->objectName().startsWith(QLatin1String("processes.face")))
                opacities.append(item->opacity());
        return opacities;
    };
    gauges.read(readingOf({ { "alpha", 30 }, { "beta", 60 } }));
    testing::drawTwice(window);
    QQuickItem *card = testing::findItem(gauges.root.get(), QStringLiteral("processes"));
    ASSERT_TRUE(card);
    ASSERT_GE(card->mapToItem(view.get(), QPointF()).y(), view->height()) << "the card is out of sight";

    gauges.read(readingOf({ { "alpha", 90 }, { "beta", 10 } }));
    EXPECT_EQ(testing::findItem(gauges.root.get(), QStringLiteral("processes.row0"))->property("name"),
              "alpha");
    EXPECT_EQ(fading(), std::make_pair(0, 0));
    EXPECT_EQ(faces(), QList<double>(5, 1.0)) << "every row stands in its place, drawn";

    // In sight: the rows that moved fade in, the empty slots that moved do not.
    view->setHeight(1400);
    testing::drawTwice(window);
    std::map<QQuickItem *, int> steps;
    for (QQuickItem *item : items())
        if (item->objectName().startsWith(QLatin1String("processes.face")))
            QObject::connect(item, &QQuickItem::opacityChanged, item, [&steps, item] { ++steps[item]; });
    gauges.read(readingOf({ { "gamma", 95 }, { "alpha", 90 }, { "beta", 10 } }));
    const auto [present, empty] = fading();
    EXPECT_GE(present, 2);
    EXPECT_EQ(empty, 0);

    // The apps change places with the readings: each fade is drawn at a reading's steps.
    const int duration = design::MotionTokens::shared().durationOf(QStringLiteral("layout"), false);
    for (int ms = 0; ms < 3 * duration && fading() != std::make_pair(0, 0); ++ms)
        clock.step(1);
    EXPECT_EQ(fading(), std::make_pair(0, 0));
    EXPECT_EQ(faces(), QList<double>(5, 1.0));
    ASSERT_GE(steps.size(), 2u);
    for (const auto &[face, count] : steps) {
        EXPECT_GE(count, 3) << face->objectName().toStdString();
        EXPECT_LE(count, int(std::ceil(duration * 30 / 1000.0)) + 1) << face->objectName().toStdString();
    }
}

// The processes' footprints are asked for only while the "using the most" card is in sight: not while
// it lies below the page's first screen, once scrolled to, not while its page is hidden behind another
// tab, and not once the card is gone.
TEST(HealthGaugesTest, TheAppsAreShownOnlyWhileTheirCardIsInSight)
{
    Gauges gauges;
    ASSERT_TRUE(gauges.root);
    QQuickWindow window;
    QQmlComponent scrolling(&gauges.engine);
    scrolling.setData(
        "import QtQuick\nFlickable { clip: true; width: 1200; height: 300; contentHeight: 1400 }", QUrl());
    std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem *>(scrolling.create()));
    ASSERT_TRUE(view) << scrolling.errorString().toStdString();
    const testing::ShownView shown(window, view, QSize(1200, 1400));
    gauges.root->setParentItem(view->property("contentItem").value<QQuickItem *>());
    gauges.vitals.setShowsProcesses(true);
    gauges.read(gaugesReading(0.5, false, std::nullopt));
    testing::drawTwice(window);
    QQuickItem *card = testing::findItem(gauges.root.get(), QStringLiteral("processes"));
    ASSERT_TRUE(card);
    const double cardY = card->mapToItem(gauges.root.get(), QPointF()).y();
    ASSERT_GE(cardY, view->height()) << "the card lies below the first screen";
    gauges.read(gaugesReading(0.4, false, std::nullopt)); // each reading looks again, the page laid out
    EXPECT_FALSE(gauges.vitals.appsInSight());

    const struct {
        const char *name;
        double contentY;
        bool visible;
        bool shows;
    } steps[] = { { "scrolled to", cardY, true, true },
                  { "behind another tab", cardY, false, false },
                  { "shown again", cardY, true, true },
                  { "scrolled back", 0, true, false } };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        view->setProperty("contentY", step.contentY);
        view->setVisible(step.visible);
        EXPECT_EQ(gauges.vitals.appsInSight(), step.shows);
    }
    view->setProperty("contentY", cardY);
    ASSERT_TRUE(gauges.vitals.appsInSight());
    gauges.root.reset();
    EXPECT_FALSE(gauges.vitals.appsInSight());
}

// A reading of the same processes and apps changes the figures the gauges show and makes no item again:
// a repeater handed a new list or count as its model made its delegates again at every reading.
TEST(HealthGaugesTest, AReadingOfTheSameProcessesMakesNoItemAgain)
{
    Gauges gauges;
    ASSERT_TRUE(gauges.root);
    gauges.vitals.setShowsProcesses(true);
    const QDateTime since(QDate(2026, 3, 2), QTime(9, 0));
    const auto readingOf = [&](double load) {
        VitalsSnapshot s = gaugesReading(0.3 * load, false, std::nullopt);
        s.cpu.perCore = { 0.2 * load, 0.3 * load, 0.4 * load, 0.3 * load };
        s.network = { 1200 * load, 300 * load };
        s.topProcesses = { { 1, QStringLiteral("alpha"), 30 * load, 1000, false },
                           { 2, QStringLiteral("beta"), 20 * load, 2000, false },
                           { 3, QStringLiteral("gamma"), 12 * load, 3000, false } };
        QList<VitalsSnapshot::AppUsage> apps;
        for (const auto &process : s.topProcesses)
            apps.append(VitalsSnapshot::AppUsage::fromProcess(process));
        s.apps = apps;
        s.awake = VitalsSnapshot::Awake { { { QStringLiteral("player"),
                                              7,
                                              true,
                                              { QStringLiteral("Playing") },
                                              true,
                                              since,
                                              false,
                                              std::nullopt } },
                                          30,
                                          10,
                                          true };
        s.diskActivity = VitalsSnapshot::DiskActivity { 1000 * load, 2000 * load };
        return s;
    };
    const auto texts = [&] {
        QStringList all;
        for (QQuickItem *item : gauges.root->findChildren<QQuickItem *>())
            if (item->property("truncated").isValid())
                all.append(item->property("text").toString());
        return all.join(QLatin1Char('|'));
    };
    for (const double load : { 1.0, 1.05, 1.1 })
        gauges.read(readingOf(load));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QString before = texts();
    const testing::ItemCensus census(gauges.root.get());
    ASSERT_GT(census.size(), 100);
    for (const double load : { 1.15, 1.2, 1.25 })
        gauges.read(readingOf(load));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(texts(), before) << "the figures moved on";
    EXPECT_EQ(census.made(), "");
    EXPECT_EQ(census.gone(), 0);
}

// A bar's fill glides to a new share in steps of whole pixels: the software renderer draws its edges on
// whole pixels, so a step that moves no edge by one changes nothing in the scene and draws no frame, and
// a low bar's radius (half its height) is not made again between pixels. The bars glide at every reading,
// so the glide is drawn at a reading's steps too, 12 over its 0.4 s. Each glide is watched to its end
// with the clock moved a millisecond at a time: every height is whole, there are no more changes than
// pixels travelled or steps taken (the radius changes no more often), it rests at the share's pixel,
// and a glide within one pixel changes nothing at all.
TEST(HealthGaugesTest, ABarGlidesInWholePixelsAtAReadingsStepsAndAMoveWithinAPixelChangesNothing)
{
    test::HandClock clock;
    QQmlEngine engine;
    installMachineUI(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport OrvaneMachineUI\n"
                      "GlidingFill { width: 20; height: 64; radius: 4 }",
                      QUrl());
    struct Case {
        double from;
        double to;
        int changesAtMost;
    };
    // On 64 points: 16 → 19.2; 19.2 → 19.39, within a pixel; 48 → 3.84, a low bar (44 pixels, 12 steps).
    for (const Case &c : { Case { 0.25, 0.3, 3 }, Case { 0.3, 0.303, 0 }, Case { 0.75, 0.06, 12 } }) {
        SCOPED_TRACE(c.to);
        std::unique_ptr<QQuickItem> bar(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({ { QStringLiteral("share"), c.from } })));
        ASSERT_TRUE(bar) << component.errorString().toStdString();
        auto *fill = bar->findChild<QQuickItem *>(QStringLiteral("fill"));
        ASSERT_TRUE(fill);
        EXPECT_EQ(fill->height(), std::round(64 * c.from)) << "the first share is shown without gliding";
        QList<qreal> heights;
        QObject::connect(fill, &QQuickItem::heightChanged, fill, [&] { heights.append(fill->height()); });
        const QSignalSpy radii(fill, SIGNAL(radiusChanged()));
        const QSignalSpy steps(bar.get(), SIGNAL(levelChanged()));

        bar->setProperty("share", c.to);
        const double target = 64 * c.to;
        for (int ms = 0; ms < 2000 && bar->property("level").toDouble() != target; ++ms)
            clock.step(1);
        ASSERT_EQ(bar->property("level").toDouble(), target);
        EXPECT_GE(steps.size(), 1) << "the glide ran";
        EXPECT_EQ(std::count_if(heights.begin(), heights.end(),
                                [](qreal height) { return height != std::round(height); }),
                  0)
            << "heights between pixels";
        EXPECT_LE(heights.size(), c.changesAtMost);
        EXPECT_LE(radii.size(), heights.size());
        EXPECT_EQ(fill->height(), std::round(target));
    }
}

// A card's figure dips and comes back as it changes, at every reading: the dip is drawn at a reading's
// steps (three on the way down, five back), each on the moments of the bars that glide with the same
// reading, halfway between two thirtieths of a second from its start (a half lasting part of a step
// would put the other half's steps between the bars', and the two would draw every frame between
// them), and the new figure is shown from its lowest point on.
TEST(HealthGaugesTest, ACardsFigureDipsAtAReadingsStepsOnTheBarsMoments)
{
    test::HandClock clock;
    QQmlEngine engine;
    installMachineUI(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport OrvaneMachineUI\n"
                      "CardTitle { width: 300; title: \"CPU\"; figure: \"12\"; unit: \"%\" }",
                      QUrl());
    std::unique_ptr<QQuickItem> title(qobject_cast<QQuickItem *>(component.create()));
    ASSERT_TRUE(title) << component.errorString().toStdString();
    QQuickItem *figure = nullptr;
    for (QQuickItem *child : title->childItems())
        if (child->property("text").toString() == u"12")
            figure = child;
    ASSERT_TRUE(figure);
    QList<std::pair<qreal, QString>> drawn;
    QList<int> moments;
    int now = 0;
    QObject::connect(figure, &QQuickItem::opacityChanged, figure, [&] {
        drawn.append({ figure->opacity(), figure->property("text").toString() });
        moments.append(now);
    });

    title->setProperty("figure", QStringLiteral("13"));
    for (now = 1; now <= 600; ++now)
        clock.step(1);
    ASSERT_FALSE(drawn.isEmpty()) << "the figure did not dip";
    EXPECT_LE(drawn.size(), 8);
    for (const int moment : moments) {
        const double off = std::fmod(moment - 1000.0 / 60, 1000.0 / 30);
        EXPECT_LE(std::min(off, 1000.0 / 30 - off), 2.0) << moment << " ms";
    }
    const auto lowest = std::min_element(drawn.begin(), drawn.end());
    EXPECT_DOUBLE_EQ(lowest->first, 0.2);
    EXPECT_EQ(drawn.last(), std::make_pair(qreal(1), QStringLiteral("13")));
    EXPECT_EQ(figure->property("text").toString(), u"13");
}

// The network card's history draws its two lines from the received and sent numbers of the card's reading
// (a map of lists, as the card hands them on).
TEST(HealthGaugesTest, TheNetworkHistoryDrawsBothLinesFromItsNumbers)
{
    QQmlEngine engine;
    installMachineUI(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport OrvaneMachineUI\n"
                      "NetworkHistory { property var network: ({}); width: 300; downs: network.downs; "
                      "ups: network.ups; topValue: 1024 }",
                      QUrl());
    const QList<double> downs { 0, 512, 1024, 256 };
    const QList<double> ups { 128, 0, 64, 900 };
    const auto listed = [](const QList<double> &values) {
        QVariantList list;
        for (double value : values)
            list.append(value);
        return list;
    };
    std::unique_ptr<QObject> history(component.createWithInitialProperties(
        { { "network", QVariantMap { { "downs", listed(downs) }, { "ups", listed(ups) } } } }));
    ASSERT_TRUE(history) << component.errorString().toStdString();
    const std::pair<const char *, QList<double>> lines[] = { { "downsLine", downs }, { "upsLine", ups } };
    for (const auto &[name, values] : lines) {
        QObject *line = history->findChild<QObject *>(QString::fromLatin1(name));
        ASSERT_TRUE(line) << name;
        // The path element stands in its shape path, in the shape that the line's strip sizes.
        auto *shape = qobject_cast<QQuickItem *>(line->parent() ? line->parent()->parent() : nullptr);
        ASSERT_TRUE(shape) << name;
        const QString path = line->property("path").toString();
        EXPECT_FALSE(path.isEmpty()) << name;
        EXPECT_EQ(path, ScrollingLines::linePath(values, 1024, shape->width(), shape->height())) << name;
    }
}

} // namespace
} // namespace orvane::machineui

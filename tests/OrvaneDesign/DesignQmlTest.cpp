// The design module's QML types, made offscreen on the software renderer.
#include "OrvaneDesign/Chrome/Appearance.h"
#include "OrvaneDesign/DesignModule.h"
#include "OrvaneDesign/Motion/ContentTransition.h"
#include "OrvaneDesign/Motion/FigureText.h"
#include "OrvaneDesign/Motion/Motion.h"
#include "OrvaneDesign/Orb/OrbDriver.h"
#include "OrvaneDesign/Page/PageContext.h"
#include "OrvaneDesign/Page/PageShowing.h"
#include "tests/Support/HandClock.h"
#include "tests/Support/QmlWarnings.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQuick/private/qquickrepeater_p.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace orvane::design {
namespace {

class DesignQmlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        installDesign(engine);
        window.resize(600, 500);
    }

    QQuickItem *make(const QByteArray &qml)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport OrvaneDesign\n" + qml, QUrl("qrc:/test.qml"));
        QObject *made = component.create();
        EXPECT_TRUE(made) << component.errorString().toStdString();
        auto *item = qobject_cast<QQuickItem *>(made);
        if (item) {
            item->setParentItem(window.contentItem());
            item->setParent(&window); // made by the test, freed with the window
            window.show();
        }
        return item;
    }

    // The places of a rolling text's figure, in its order.
    static QList<QQuickItem *> rollingPlaces(QQuickItem *line)
    {
        QList<QQuickItem *> found;
        for (QQuickItem *child : line->childItems().first()->childItems())
            if (child->objectName() == QStringLiteral("rollingPlace"))
                found.append(child);
        return found;
    }

    // The leaving and the arriving character of the units while they roll, as long as their place
    // holds its roll (parts that go are freed later).
    static QList<QQuickItem *> unitsRoll(QQuickItem *line)
    {
        const QList<QQuickItem *> shown = rollingPlaces(line);
        const auto held = shown.isEmpty() ? nullptr : shown.last()->property("parts").value<QQuickItem *>();
        return held ? held->childItems() : QList<QQuickItem *> {};
    }

    // What the units' roll draws now: each character's place, opacity and whether it shows.
    static QList<QVariant> drawnRoll(QQuickItem *line)
    {
        QList<QVariant> state;
        for (QQuickItem *text : unitsRoll(line))
            state << text->y() << text->opacity() << text->isVisible();
        return state;
    }

    // A font that draws its digits at their own widths (many draw them all alike already).
    static std::optional<QFont> proportionalDigits()
    {
        for (const QString &family : QFontDatabase::families()) {
            QFont candidate(family);
            candidate.setPixelSize(13);
            const QFontMetricsF metrics(candidate);
            if (metrics.horizontalAdvance(u'1') != metrics.horizontalAdvance(u'8'))
                return candidate;
        }
        return std::nullopt;
    }

    QQmlEngine engine;
    QQuickWindow window;
};

TEST_F(DesignQmlTest, EveryComponentIsMadeWithoutErrors)
{
    QQuickItem *item = make(R"(
Item {
    width: 600; height: 500
    DrawnSurface { width: 200; height: 80 }
    InsetSurface { y: 90; width: 200; height: 40 }
    SelectionFill { y: 140; width: 200; height: 30; selected: true }
    SurfaceButton { y: 180; text: "Quit"; large: true }
    SymbolImage { y: 220; name: "house" }
    OrbStage { x: 300; width: 120; height: 120 }
    GlidingRoom { y: 260; width: 200; room: Rectangle { height: 20 } below: Rectangle { height: 30 } }
    Arrival { objectName: "arrival"; kind: "risesAway"; shown: false; Rectangle { width: 10; height: 10 } }
    Arrival { objectName: "givesWay"; kind: "givesWay"; shown: false; Rectangle { width: 10; height: 10 } }
    MadeWhenShown { objectName: "made"; making: 1; step: 2; sourceComponent: Rectangle {} }
    CardRows { objectName: "cards"; y: 320; width: 400; minimum: 100; maximum: 3
        Rectangle { implicitHeight: 40 } Rectangle { implicitHeight: 60 } Rectangle { implicitHeight: 20 }
        Rectangle { implicitHeight: 10 } }
}
)");
    ASSERT_TRUE(item);
    QTest::qWait(50);
    auto *arrival = item->findChild<QQuickItem *>("arrival");
    ASSERT_TRUE(arrival);
    EXPECT_EQ(arrival->opacity(), 0.0);
    arrival->setProperty("shown", true);
    static_cast<void>(QTest::qWaitFor([&] { return arrival->opacity() == 1.0; }, 3000));
    EXPECT_EQ(arrival->opacity(), 1.0);
    const auto *givesWay = item->findChild<QQuickItem *>("givesWay");
    ASSERT_TRUE(givesWay);
    EXPECT_FALSE(givesWay->property("blurs").toBool()) << "the software renderer fades without blur";
    EXPECT_EQ(givesWay->property("blur").toDouble(), 0.0);
    const auto *made = item->findChild<QQuickItem *>("made");
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->property("active").toBool()) << "made at step 2";

    // Four cards in three columns: rows of 2 and 2, each as tall as its tallest card.
    const auto *cards = item->findChild<QQuickItem *>("cards");
    ASSERT_TRUE(cards);
    ASSERT_EQ(cards->childItems().size(), 4);
    static_cast<void>(QTest::qWaitFor([&] { return cards->implicitHeight() == 60.0 + 16 + 20; }, 1000));
    EXPECT_EQ(cards->implicitHeight(), 60.0 + 16 + 20);
    EXPECT_DOUBLE_EQ(cards->childItems().at(0)->width(), (400 - 16) / 2.0);
    EXPECT_DOUBLE_EQ(cards->childItems().at(0)->height(), 60.0);
}

TEST_F(DesignQmlTest, CardRowsThatKeepTheirRowsMeasureACardAgainWhenItGrowsOrHides)
{
    QQuickItem *cards = make(R"(
CardRows { width: 400; minimum: 100; maximum: 2; keepsRows: true
    Rectangle { objectName: "first"; implicitHeight: 40 } Rectangle { objectName: "second"; implicitHeight: 20 }
    Rectangle { objectName: "third"; implicitHeight: 30 } }
)");
    ASSERT_TRUE(cards);
    const auto settlesAt = [cards](double height) {
        return QTest::qWaitFor([&] { return cards->implicitHeight() == height; }, 1000);
    };
    EXPECT_TRUE(settlesAt(40.0 + 16 + 30));
    auto *second = cards->findChild<QQuickItem *>("second");
    ASSERT_TRUE(second);
    second->setImplicitHeight(90); // its footer arrived after the first layout
    EXPECT_TRUE(settlesAt(90.0 + 16 + 30));
    EXPECT_EQ(cards->findChild<QQuickItem *>("third")->y(), 90.0 + 16) << "the next row starts below it";
    second->setVisible(false);
    EXPECT_TRUE(settlesAt(40.0)) << "two cards left: one row";
}

TEST_F(DesignQmlTest, HeaderRowsBreakIntoTwoLinesWhenTooNarrow)
{
    QQuickItem *header = make(R"(
HeaderRow {
    width: 400; spacing: 8; gap: 20; lineSpacing: 6
    Rectangle { implicitWidth: 200; implicitHeight: 30 }
    Rectangle { property string headerRole: "trails"; implicitWidth: 100; implicitHeight: 20 }
}
)");
    ASSERT_TRUE(header);
    static_cast<void>(QTest::qWaitFor([&] { return header->implicitHeight() == 30.0; }, 1000));
    EXPECT_EQ(header->implicitHeight(), 30.0);
    EXPECT_FALSE(header->property("twoLines").toBool());
    EXPECT_EQ(header->childItems().at(1)->x(), 300.0) << "the trailing part ends at the right edge";

    header->setWidth(300);
    static_cast<void>(QTest::qWaitFor([&] { return header->implicitHeight() == 30.0 + 6 + 20; }, 1000));
    EXPECT_EQ(header->implicitHeight(), 30.0 + 6 + 20);
    EXPECT_TRUE(header->property("twoLines").toBool());
    EXPECT_EQ(header->childItems().at(1)->x(), 0.0) << "on the second line from the left edge";
    EXPECT_EQ(header->childItems().at(1)->y(), 36.0);

    // A part that grows after it was placed is measured again.
    header->setWidth(400);
    QQuickItem *trailing = header->childItems().at(1);
    trailing->setImplicitWidth(150);
    static_cast<void>(QTest::qWaitFor([&] { return trailing->x() == 250.0; }, 1000));
    EXPECT_EQ(trailing->x(), 250.0);
    EXPECT_EQ(trailing->width(), 150.0);
}

TEST_F(DesignQmlTest, RollingTextRollsTheChangedDigitsOfItsLeadingFigure)
{
    QQuickItem *line = make(R"(RollingText { text: "9 requests have left" })");
    ASSERT_TRUE(line);
    // The places in the figure's order, as the line's repeater holds them.
    const auto places = [&] {
        QList<QQuickItem *> found;
        for (QQuickItem *child : line->childItems().first()->childItems()) {
            if (qstrcmp(child->metaObject()->className(), "QQuickRepeater") != 0)
                continue;
            const int count = child->property("count").toInt();
            for (int i = 0; i < count; ++i) {
                QQuickItem *place = nullptr;
                QMetaObject::invokeMethod(child, "itemAt", Q_RETURN_ARG(QQuickItem *, place), Q_ARG(int, i));
                found.append(place);
            }
        }
        return found;
    };
    ASSERT_EQ(places().size(), 1);
    EXPECT_EQ(places()[0]->property("progress").toDouble(), 1.0) << "the first figure does not roll";
    EXPECT_FALSE(places()[0]->clip()) << "a place at rest has nothing outside it to hide";

    // The units keep their place and roll; the new tens come in; the words change in place.
    line->setProperty("text", QStringLiteral("10 requests have left"));
    ASSERT_EQ(places().size(), 2);
    EXPECT_EQ(places()[1]->property("leaving").toString(), "9");
    EXPECT_EQ(places()[1]->property("showing").toString(), "0");
    EXPECT_LT(places()[1]->property("progress").toDouble(), 1.0);
    EXPECT_TRUE(places()[1]->clip()) << "a rolling place hides the digits sliding past it";
    EXPECT_EQ(places()[0]->property("showing").toString(), "1");
    EXPECT_EQ(line->property("rest").toString(), " requests have left");
    EXPECT_TRUE(QTest::qWaitFor([&] { return places()[1]->property("progress").toDouble() == 1.0; }, 10'000));
    EXPECT_FALSE(places()[1]->clip()) << "and stops clipping when the roll ends";

    const struct {
        const char *text;
        const char *figure;
    } figures[] = {
        { "Nothing has left this computer", "" },
        { "1,234 requests have left", "1,234" },
        { "1.234 requests have left", "1.234" },
        { "12 345 requests", "12 345" },
        { "2 requests", "2" },
    };
    for (const auto &f : figures) {
        line->setProperty("text", QString::fromUtf8(f.text));
        EXPECT_EQ(line->property("figure").toString(), QString::fromUtf8(f.figure)) << f.text;
        EXPECT_EQ(line->property("figure").toString() + line->property("rest").toString(),
                  QString::fromUtf8(f.text));
    }
}

// A figure that grows without rolling makes its new places already showing their characters (a place
// made blank and given its character afterwards was laid out twice, and a page made with its figures
// makes every place so); the places it shares with the figure before are kept, and those it no longer
// needs go from the front.
TEST_F(DesignQmlTest, ARollingTextMakesItsNewPlacesShowingTheirCharacters)
{
    QQuickItem *line = make(R"(RollingText { rolls: false; text: "7 files" })");
    ASSERT_TRUE(line);
    QQuickRepeater *repeater = nullptr;
    for (QQuickItem *child : line->childItems().first()->childItems())
        if (auto *found = qobject_cast<QQuickRepeater *>(child))
            repeater = found;
    ASSERT_TRUE(repeater);
    // What each new place shows the moment it is made.
    QString made;
    QObject::connect(repeater, &QQuickRepeater::itemAdded, line,
                     [&made](int, QQuickItem *place) { made += place->property("showing").toString(); });
    const auto shown = [&] {
        QString figure;
        for (QQuickItem *place : rollingPlaces(line))
            figure += place->property("showing").toString();
        return figure;
    };

    const struct {
        const char *text;
        const char *made;
        const char *shown;
        qsizetype places;
    } changes[] = {
        { "1,234 files", "1,23", "1,234", 5 },
        { "12 files", "", "12", 5 }, // shorter: the places in front show nothing until the next change
        { "98,765 files", "9", "98,765", 6 },
        { "3 files", "", "3", 6 },
        { "45 files", "", "45", 2 }, // the blank places go
        { "1.5 GB", "1", "1.5", 3 }, // a place turns from a digit into another character
    };
    for (const auto &change : changes) {
        SCOPED_TRACE(change.text);
        const QList<QQuickItem *> before = rollingPlaces(line);
        const QList<QPointer<QQuickItem>> kept(before.begin(), before.end());
        made.clear();
        line->setProperty("text", QString::fromUtf8(change.text));
        EXPECT_EQ(made, QString::fromUtf8(change.made));
        EXPECT_EQ(shown(), QString::fromUtf8(change.shown));
        const QList<QQuickItem *> after = rollingPlaces(line);
        ASSERT_EQ(after.size(), change.places);
        const qsizetype gone = std::max<qsizetype>(before.size() - after.size(), 0);
        const qsizetype come = std::max<qsizetype>(after.size() - before.size(), 0);
        for (qsizetype at = gone; at < before.size(); ++at) {
            EXPECT_TRUE(kept[at]) << at;
            EXPECT_EQ(after[at - gone + come], before[at]) << at;
        }
    }
}

// A sidebar row makes the end it shows and nothing for the one it does not: a window's sidebar holds a few
// dozen rows, most of them with neither a count nor a badge.
TEST_F(DesignQmlTest, ASidebarRowMakesOnlyTheEndItShows)
{
    QQuickItem *row = make(R"(SidebarRow { title: "Downloads"; symbol: "folder" })");
    ASSERT_TRUE(row);
    // The rolling texts below the row, by the name of the end that holds them ("count", "badge").
    const auto ends = [row] {
        QStringList found;
        QList<QQuickItem *> items { row };
        for (qsizetype at = 0; at < items.size(); ++at) {
            items += items[at]->childItems();
            if (QLatin1String(items[at]->metaObject()->className()).startsWith(QLatin1String("RollingText")))
                found.append(items[at]->objectName().isEmpty() ? items[at]->parentItem()->objectName()
                                                               : items[at]->objectName());
        }
        return found;
    };
    const auto shownText = [row](const char *end) {
        QQuickItem *made = nullptr;
        QList<QQuickItem *> items { row };
        for (qsizetype at = 0; at < items.size() && !made; ++at) {
            items += items[at]->childItems();
            if (items[at]->objectName() == QLatin1String(end))
                made = items[at];
        }
        if (!made || !made->isVisible())
            return QString();
        return made->property("text").isValid() ? made->property("text").toString()
                                                : made->childItems().first()->property("text").toString();
    };
    const struct {
        const char *trailing;
        QStringList ends;
        const char *end;
        const char *text;
    } cases[] = {
        { "({})", {}, "", "" },
        { "({ count: 7 })", { "count" }, "count", "7" },
        { "({ badge: \"New\" })", { "badge" }, "badge", "New" },
        { "({ count: 8 })", { "count" }, "count", "8" },
        { "({})", {}, "", "" },
    };
    for (const auto &c : cases) {
        QQmlExpression set(QQmlEngine::contextForObject(row), row,
                           QStringLiteral("trailing = ") + QLatin1String(c.trailing));
        set.evaluate();
        ASSERT_FALSE(set.hasError()) << set.error().toString().toStdString();
        EXPECT_EQ(ends(), c.ends) << c.trailing;
        if (*c.end) {
            EXPECT_EQ(shownText(c.end), QLatin1String(c.text)) << c.trailing;
        }
    }
}

// The timer that steps a busy mark: the one thing that wakes the window while a page waits.
QObject *stepTimer(QQuickItem *mark)
{
    const QList<QObject *> found = mark->findChildren<QObject *>();
    const auto timer = std::find_if(found.cbegin(), found.cend(), [](const QObject *each) {
        return QLatin1String(each->metaObject()->className()) == QLatin1String("QQmlTimer");
    });
    return timer == found.cend() ? nullptr : *timer;
}

TEST_F(DesignQmlTest, ABusyMarkStepsAndMakesItsDotsOnlyWhileItRunsAndIsShown)
{
    const struct {
        const char *qml;
        bool steps;
    } cases[] = {
        { "Item { BusyMark { objectName: \"mark\" } }", true },
        { "Item { BusyMark { objectName: \"mark\"; running: false } }", false },
        { "Item { BusyMark { objectName: \"mark\"; visible: false } }", false },
        { "Item { visible: false; BusyMark { objectName: \"mark\" } }", false },
    };
    for (const auto &c : cases) {
        QQuickItem *made = make(c.qml);
        ASSERT_TRUE(made) << c.qml;
        auto *mark = made->findChild<QQuickItem *>(QStringLiteral("mark"));
        ASSERT_TRUE(mark) << c.qml;
        QObject *timer = stepTimer(mark);
        ASSERT_TRUE(timer) << c.qml;
        EXPECT_EQ(timer->property("running").toBool(), c.steps) << c.qml;
        QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(mark);
        ASSERT_TRUE(spoken) << c.qml;
        EXPECT_EQ(spoken->role(), QAccessible::Indicator) << c.qml;
        const QList<QQuickItem *> dots = mark->childItems();
        // Its dots are made only while it steps.
        const auto dotsMade = std::count_if(dots.cbegin(), dots.cend(),
                                            [](QQuickItem *dot) { return dot->inherits("QQuickRectangle"); });
        EXPECT_EQ(dotsMade, c.steps ? 8 : 0) << c.qml;
        delete made;
    }
}

// Counted against its steps, not against time, so that a slow machine draws as few frames a step.
TEST_F(DesignQmlTest, WhileABusyMarkWaitsTheWindowIsDrawnOnlyWhenItSteps)
{
    QQuickItem *mark = make("BusyMark { width: 16; height: 16 }");
    ASSERT_TRUE(mark);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int frames = 0;
    const QObject counting;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &counting, [&] { ++frames; });
    const int stepChanged = mark->metaObject()->indexOfSignal("stepChanged()");
    ASSERT_GE(stepChanged, 0);
    QSignalSpy stepped(mark, mark->metaObject()->method(stepChanged));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stepped.count() >= 1; }));
    const int framesAtFirstStep = frames;
    ASSERT_TRUE(QTest::qWaitFor([&] { return stepped.count() >= 4; }));
    const int steps = int(stepped.count()) - 1;
    EXPECT_LE(frames - framesAtFirstStep, 2 * steps + 1) << "over " << steps << " steps";
}

TEST_F(DesignQmlTest, RollingDigitsGoTheWayTheFigureMovesAndHoldWhereTheyAreStopped)
{
    QQuickItem *line = make(R"(RollingText { text: "10 matches"; equalDigits: true })");
    ASSERT_TRUE(line);
    const auto places = [&] { return rollingPlaces(line); };
    ASSERT_EQ(places().size(), 2);
    EXPECT_EQ(places()[0]->width(), places()[1]->width()) << "a 1 takes the cell of any digit";

    // Counting down: the tens leave and the units roll downwards.
    line->setProperty("text", QStringLiteral("9 matches"));
    ASSERT_EQ(places().size(), 2);
    EXPECT_EQ(places()[0]->property("direction").toInt(), -1);
    EXPECT_EQ(places()[1]->property("leaving").toString(), "0");
    EXPECT_EQ(places()[1]->property("showing").toString(), "9");
    EXPECT_EQ(places()[1]->property("direction").toInt(), -1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return places()[1]->property("progress").toDouble() == 1.0; }, 10'000));

    // Rolling in from another line, stopped halfway (a picture's frame): it stays there.
    line->setProperty("held", 0.5);
    line->setProperty("from", QStringLiteral("5 matches"));
    ASSERT_EQ(places().size(), 1);
    EXPECT_EQ(places()[0]->property("leaving").toString(), "5");
    EXPECT_EQ(places()[0]->property("direction").toInt(), 1);
    QTest::qWait(100);
    EXPECT_EQ(places()[0]->property("progress").toDouble(), 0.5);
    line->setProperty("held", -1);
    line->setProperty("from", QString());

    // Under reduced motion the changed digit cross-fades in place.
    MotionTokens::shared().setReduceMotion(true);
    line->setProperty("text", QStringLiteral("8 matches"));
    MotionTokens::shared().setReduceMotion(false);
    EXPECT_EQ(places()[0]->property("direction").toInt(), 0);
    EXPECT_LT(places()[0]->property("progress").toDouble(), 1.0);
}

// A figure at rest is drawn on every frame of the window around it (a table of every process holds
// hundreds): each place is then its one character, and what a roll needs is made for the roll alone.
TEST_F(DesignQmlTest, AFigureAtRestIsOneTextACharacterAndARollMakesItsPartsOnlyWhileItRolls)
{
    QQuickItem *line = make(R"(RollingText { text: "19 requests" })");
    ASSERT_TRUE(line);
    const auto places = [&] { return rollingPlaces(line); };
    // The characters a place draws: its own, and those of the texts it holds.
    const auto drawn = [](QQuickItem *place) {
        QStringList texts { place->property("text").toString() };
        for (QObject *part : place->findChildren<QObject *>())
            if (part->inherits("QQuickText") && part->property("visible").toBool())
                texts.append(part->property("text").toString());
        texts.removeAll(QString());
        texts.sort();
        return texts.join(QLatin1Char('|'));
    };
    const auto atRest = [&](const char *figure) {
        const QList<QQuickItem *> shown = places();
        ASSERT_EQ(shown.size(), qsizetype(qstrlen(figure))) << figure;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(shown[i]->children().isEmpty()) << figure << " place " << i << " holds nothing more";
            EXPECT_EQ(drawn(shown[i]), QString(QLatin1Char(figure[i]))) << figure << " place " << i;
        }
    };
    const auto laidOutWidth = [&] {
        line->childItems().first()->ensurePolished();
        return line->implicitWidth();
    };
    atRest("19");
    const qreal width = laidOutWidth();

    // Both places roll: each holds the leaving and the arriving character, in a cell of the same width.
    line->setProperty("text", QStringLiteral("20 requests"));
    const QList<QQuickItem *> rolling = places();
    ASSERT_EQ(rolling.size(), 2);
    EXPECT_LT(rolling[0]->property("progress").toDouble(), 1.0);
    EXPECT_EQ(drawn(rolling[0]), QStringLiteral("1|2"));
    EXPECT_EQ(drawn(rolling[1]), QStringLiteral("0|9"));
    EXPECT_EQ(laidOutWidth(), width) << "nothing shifts when a roll starts";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<QQuickItem *> now = places();
            return std::all_of(now.begin(), now.end(),
                               [](QQuickItem *place) { return place->children().isEmpty(); });
        },
        10'000));
    atRest("20");
    EXPECT_EQ(laidOutWidth(), width) << "nor when it ends";
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(line);
    ASSERT_TRUE(spoken);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("20 requests")) << "read out whole";

    // A text that does not roll changes its characters in place and makes nothing for it.
    line->setProperty("rolls", false);
    line->setProperty("text", QStringLiteral("21 requests"));
    atRest("21");
}

// Every step of a roll draws a frame of the whole window. Near its end a roll moves its characters by
// less than half a pixel and fades them by less than half of one of a painter's 256 levels, and the
// spring swings about its end for as long again: such steps draw nothing new and change nothing.
TEST_F(DesignQmlTest, TheStepsOfARollThatDrawNothingNewChangeNothing)
{
    QQuickItem *line = make(R"(RollingText { text: "19 requests"; font.pixelSize: 22; held: 0 })");
    ASSERT_TRUE(line);
    const auto parts = [line] { return unitsRoll(line); };
    const auto drawn = [&] { return drawnRoll(line); };
    const struct {
        const char *to;
        int direction;
        double from, step;
        int steps;
        int changes;
    } cases[] = {
        { "20 requests", 1, 0.9990, 0.0001, 9, 0 }, // short of the end: under half a level of fading
        { "20 requests", 1, 1.0063, -0.0001, 62, 0 }, // past it: the spring's swing, a sixth of a pixel
        { "19 requests", -1, 1.0063, -0.0001, 62, 0 },
        { "20 requests", 1, 0.9800, 0.0010, 18, 18 }, // five levels of fading from the end: each step shows
    };
    for (const auto &c : cases) {
        line->setProperty("held", c.from);
        line->setProperty("text", QLatin1String(c.to));
        ASSERT_EQ(parts().size(), 2) << c.to << " rolls from " << c.from;
        const qreal height = parts().first()->parentItem()->height();
        ASSERT_GT(height, 20.0);
        int changes = 0;
        for (int i = 1; i <= c.steps; ++i) {
            const QList<QVariant> before = drawn();
            line->setProperty("held", c.from + i * c.step);
            changes += drawn() != before ? 1 : 0;
        }
        EXPECT_EQ(changes, c.changes) << c.to << " from " << c.from;

        // Midway the roll is drawn as it always was.
        line->setProperty("held", 0.25);
        const QList<QQuickItem *> mid = parts();
        ASSERT_EQ(mid.size(), 2);
        EXPECT_DOUBLE_EQ(mid[0]->y(), -c.direction * height * 0.25) << c.to;
        EXPECT_DOUBLE_EQ(mid[0]->opacity(), 0.75) << c.to;
        EXPECT_DOUBLE_EQ(mid[1]->y(), c.direction * height * 0.75) << c.to;
        EXPECT_DOUBLE_EQ(mid[1]->opacity(), 0.25) << c.to;
    }

    // Running free, the arriving character slides up to rest and stays there while the spring swings
    // past its end by a sixth of a pixel.
    line->setProperty("held", -1);
    line->setProperty("text", QStringLiteral("21 requests"));
    ASSERT_EQ(parts().size(), 2);
    QList<qreal> offsets;
    QObject::connect(parts().last(), &QQuickItem::yChanged, line,
                     [&offsets, arriving = parts().last()] { offsets.append(arriving->y()); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return parts().isEmpty(); }, 10'000));
    ASSERT_FALSE(offsets.isEmpty());
    EXPECT_EQ(offsets.last(), 0.0);
    for (const qreal offset : offsets)
        EXPECT_GE(offset, 0.0) << "drawn past its rest";
}

// Figures roll at every reading of a page that shows them, and each step of a roll that changes what
// it draws draws the whole window again: with the clock moved a millisecond at a time, a roll changes
// its characters' places and fades no more often than its reading's steps (30 a second), and comes to
// rest with the arriving character in place.
TEST_F(DesignQmlTest, ARollIsDrawnAtItsReadingsStepsAndNoMoreOften)
{
    test::HandClock clock;
    QQuickItem *line = make(R"(RollingText { text: "19 requests"; font.pixelSize: 22 })");
    ASSERT_TRUE(line);
    const auto parts = [line] { return unitsRoll(line); };
    const auto drawn = [&] { return drawnRoll(line); };
    line->setProperty("text", QStringLiteral("20 requests"));
    ASSERT_EQ(parts().size(), 2);
    const int duration = line->property("duration").toInt();
    ASSERT_GT(duration, 100);
    int changes = 0;
    QList<QVariant> last = drawn();
    qreal arriving = parts().last()->y();
    for (int ms = 0; ms < 4 * duration && !parts().isEmpty(); ++ms) {
        arriving = parts().last()->y();
        clock.step(1);
        const QList<QVariant> now = drawn();
        changes += !now.isEmpty() && now != last ? 1 : 0;
        last = now;
    }
    EXPECT_TRUE(parts().isEmpty()) << "the roll came to rest";
    EXPECT_EQ(arriving, 0.0) << "the arriving character was last drawn in its place";
    EXPECT_GE(changes, 4) << "the roll was drawn on its way";
    EXPECT_LE(changes, int(std::ceil(duration * 30 / 1000.0)));
}

// Each frame of a roll moves its characters and works out nothing else: a place's width, its clip and
// its roll's parts follow whether it rolls, which changes when the roll starts and when it ends. The
// width had followed the roll's progress, and measured (shaped) the leaving character at every frame of
// every rolling place. The measuring is counted through the text's own `advanceOf`.
TEST_F(DesignQmlTest, TheFramesOfARollMeasureNoCharacter)
{
    // Counted in a member of a value the bindings do not follow (a property counted would be read, and
    // followed, by the very bindings that measure).
    QQuickItem *line = make(R"(RollingText {
    property var measuring: ({ count: 0 })
    function advanceOf(character: string): real { measuring.count += 1; return 7 }
    text: "1.9 %"; held: 0 })");
    ASSERT_TRUE(line);
    const auto measured = [line] {
        QQmlExpression count(QQmlEngine::contextForObject(line), line, QStringLiteral("measuring.count"));
        return count.evaluate().toInt();
    };
    ASSERT_GT(measured(), 0) << "the text's characters are measured through the seam";
    const QList<QQuickItem *> places = rollingPlaces(line);
    ASSERT_EQ(places.size(), 3);

    // The units and the ones roll (held at their start), the point stays.
    line->setProperty("text", QStringLiteral("2.0 %"));
    // The places that hold the parts of a roll.
    const auto rolling = [&] {
        QList<QQuickItem *> found;
        for (QQuickItem *place : rollingPlaces(line))
            if (place->property("parts").value<QQuickItem *>())
                found.append(place);
        return found;
    };
    ASSERT_EQ(rolling().size(), 2);
    const int atStart = measured();
    QList<qreal> widths;
    for (QQuickItem *place : places)
        widths.append(place->width());
    for (int step = 1; step < 20; ++step) {
        line->setProperty("held", step * 0.05);
        // The frame is drawn: the rolling places are at this step, clipped, with their parts.
        EXPECT_EQ(rolling().size(), 2) << step;
        for (QQuickItem *place : rolling()) {
            EXPECT_DOUBLE_EQ(place->property("progress").toDouble(), step * 0.05) << step;
            EXPECT_TRUE(place->clip()) << step;
        }
    }
    EXPECT_EQ(measured(), atStart) << "measured at the frames of a roll";
    for (qsizetype i = 0; i < places.size(); ++i)
        EXPECT_EQ(places[i]->width(), widths[i]) << "place " << i;

    // At its end the parts go and the clip with them.
    line->setProperty("held", 1);
    EXPECT_TRUE(rolling().isEmpty());
    for (QQuickItem *place : rollingPlaces(line))
        EXPECT_FALSE(place->clip());
}

// A digit of the words after the figure sits in a cell of its own, and another character of them in one
// as wide as the character: each such cell had read its width from its own laid-out text, which lays
// the text out while the width is worked out, and the engine reported a binding loop for every cell.
TEST_F(DesignQmlTest, EveryDigitOfARollingTextTakesAnEqualCellSoItsWidthHoldsAsItCounts)
{
    const test::QmlWarnings warnings;
    const std::optional<QFont> proportional = proportionalDigits();
    if (!proportional)
        GTEST_SKIP() << "no font here draws its digits at their own widths";
    QQuickItem *line = make(R"(RollingText { rolls: false })");
    ASSERT_TRUE(line);
    line->setProperty("font", *proportional);
    const QFontMetricsF font(*proportional);
    // The rows lay out their cells when polished: the inner rows first.
    const std::function<void(QQuickItem *)> laidOut = [&](QQuickItem *item) {
        for (QQuickItem *child : item->childItems())
            laidOut(child);
        item->ensurePolished();
    };
    const auto widthOf = [&](const char *text) {
        line->setProperty("text", QString::fromUtf8(text));
        laidOut(line);
        return line->implicitWidth();
    };

    // Digits in the leading figure, after it and in a text without one.
    const struct {
        const char *ones;
        const char *eights;
    } shapes[] = {
        { "1 of 11", "8 of 88" },
        { "1,111 items", "8,888 items" },
        { "1:11 / 11:11", "8:88 / 88:88" },
        { "Page 1 of 11", "Page 8 of 88" },
    };
    for (const auto &shape : shapes) {
        line->setProperty("equalDigits", true);
        const qreal ones = widthOf(shape.ones);
        EXPECT_GT(ones, font.horizontalAdvance(QString::fromUtf8(shape.ones)) / 2) << shape.ones;
        EXPECT_EQ(widthOf(shape.eights), ones) << shape.eights;

        // A line of prose keeps the font's own widths.
        line->setProperty("equalDigits", false);
        const qreal prose = widthOf(shape.ones);
        EXPECT_NE(widthOf(shape.eights), prose) << shape.eights;
    }
    EXPECT_EQ(warnings.messages().join(u'\n').toStdString(), "");
}

// The words after a figure that change keep their cells: a size that gained or lost a character as a
// reading went on ("0 bytes" becoming "684 KB") made every cell of the words again, dozens at each
// reading of a page's cards, where only the cells at the end come or go and the others show their new
// characters. A new figure alone changes no cell of the words (they were cut at the last figure's length
// for a moment, and made again twice). A place whose character turns from a digit into another or back
// has a new cell of the other width; every digit's cell stays as wide as the widest digit.
TEST_F(DesignQmlTest, ARollingTextsWordsKeepTheirCellsAsTheyChange)
{
    const test::QmlWarnings warnings;
    QQuickItem *line = make(R"(RollingText { rolls: false })");
    ASSERT_TRUE(line);
    const auto *cellsRow = line->findChild<QQuickItem *>(QStringLiteral("restCells"));
    ASSERT_TRUE(cellsRow);
    const auto cells = [&] {
        QList<QQuickItem *> found;
        for (QQuickItem *child : cellsRow->childItems())
            if (child->inherits("QQuickText"))
                found.append(child);
        return found;
    };
    const auto shown = [&] {
        QString words;
        for (QQuickItem *cell : cells())
            words += cell->property("text").toString();
        return words;
    };

    const struct {
        const char *before;
        const char *after;
    } changes[] = {
        { "0 items · 0 bytes", "14,106 items · 0 bytes" }, // the figure alone
        { "14,106 items · 0 bytes", "14,106 items · 684 KB" }, // shorter
        { "4,701 items · 237 KB", "4,701 items · 1.2 GB" }, // as long
        { "9 items · 8 KB", "9 items · 12 KB" }, // longer
        { "2 of 9", "2 of 10" },
        { "3 of 10", "3 of 1 or 2" }, // a digit's place turned into another's
    };
    for (const auto &change : changes) {
        SCOPED_TRACE(change.after);
        line->setProperty("text", QString::fromUtf8(change.before));
        const QList<QQuickItem *> before = cells();
        ASSERT_FALSE(before.isEmpty());
        const QList<QPointer<QQuickItem>> kept(before.begin(), before.end());
        const QString was = line->property("rest").toString();
        line->setProperty("text", QString::fromUtf8(change.after));
        const QList<QQuickItem *> after = cells();
        const QString rest = line->property("rest").toString();
        EXPECT_EQ(shown(), rest);
        ASSERT_EQ(after.size(), rest.size());
        const qreal digitWidth = line->property("digitWidth").toReal();
        for (qsizetype at = 0; at < after.size(); ++at) {
            if (rest[at].isDigit())
                EXPECT_EQ(after[at]->width(), digitWidth) << at;
            if (at >= was.size() || was[at].isDigit() != rest[at].isDigit())
                continue;
            EXPECT_TRUE(kept[at]) << at;
            EXPECT_EQ(after[at], before[at]) << at;
        }
    }
    EXPECT_EQ(warnings.messages().join(u'\n').toStdString(), "");
}

// A rolling text given another font after it was made (a larger text size chosen) takes that font's digit
// cells: its cells' width had been worked out once, from the font it was made with, so the larger
// digits overlapped in the old cells.
TEST_F(DesignQmlTest, ARollingTextGivenAnotherFontTakesItsDigitCells)
{
    QQuickItem *line = make(R"(RollingText { rolls: false; text: "1,818 files" })");
    ASSERT_TRUE(line);
    for (const int pixels : { 13, 31, 9 }) {
        SCOPED_TRACE(pixels);
        QFont font(Appearance::shared().fontFamily());
        font.setPixelSize(pixels);
        line->setProperty("font", font);
        const QFontMetricsF metrics(font);
        qreal widest = 0;
        for (char16_t digit = u'0'; digit <= u'9'; ++digit)
            widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
        const QList<QQuickItem *> places = rollingPlaces(line);
        ASSERT_EQ(places.size(), 5);
        for (QQuickItem *place : places) {
            const QString shown = place->property("showing").toString();
            EXPECT_DOUBLE_EQ(place->width(), shown == u"," ? metrics.horizontalAdvance(u',') : widest)
                << shown.toStdString();
        }
    }
}

// A figure at rest drawn by one item draws, pixel for pixel, what a rolling text at rest draws with an
// item a character: the same cells, each character centred in its own, in the default font and in one
// whose digits have widths of their own; and it is as large. (Each pair is made with its font.)
TEST_F(DesignQmlTest, AFigureDrawnByOneItemDrawsWhatARollingTextAtRestDraws)
{
    const test::QmlWarnings warnings;
    std::vector<QFont> fonts { QFont(Appearance::shared().fontFamily()) };
    fonts.front().setPixelSize(13);
    if (const std::optional<QFont> proportional = proportionalDigits())
        fonts.push_back(*proportional);
    const char *const texts[] = {
        "0",
        "7",
        "42 %",
        "1,118",
        "8.8 GB",
        "12:05",
        "3 of 11",
        "1.4 MB/s",
        "Page 1 of 11",
        "987 654 KB",
        "no figure",
        "",
        "1 234,5 %",
        "2\u202f048 items",
    };
    const std::function<void(QQuickItem *)> laidOut = [&](QQuickItem *item) {
        for (QQuickItem *child : item->childItems())
            laidOut(child);
        item->ensurePolished();
    };
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import OrvaneDesign
Item {
    required property font shownFont
    required property bool equal
    width: 600; height: 120
    Rectangle { anchors.fill: parent; color: "white" }
    RollingText { objectName: "rolling"; x: 10; y: 10; rolls: false; color: "#202020"; font: parent.shownFont
                  equalDigits: parent.equal }
    FigureText { objectName: "figure"; x: 10; y: 60; color: "#202020"; font: parent.shownFont
                 equalDigits: parent.equal }
}
)",
                      QUrl("qrc:/pair.qml"));
    for (const QFont &font : fonts) {
        for (const bool equal : { true, false }) {
            std::unique_ptr<QObject> made(
                component.createWithInitialProperties({ { "shownFont", font }, { "equal", equal } }));
            auto *pair = qobject_cast<QQuickItem *>(made.get());
            ASSERT_TRUE(pair) << component.errorString().toStdString();
            pair->setParentItem(window.contentItem());
            window.show();
            auto *rolling = pair->findChild<QQuickItem *>("rolling");
            auto *figure = pair->findChild<QQuickItem *>("figure");
            ASSERT_TRUE(rolling && figure);
            for (const char *text : texts) {
                SCOPED_TRACE(QStringLiteral("%1, %2, %3")
                                 .arg(font.family(), equal ? "equal" : "own", QString::fromUtf8(text))
                                 .toStdString());
                rolling->setProperty("text", QString::fromUtf8(text));
                figure->setProperty("text", QString::fromUtf8(text));
                laidOut(pair);
                EXPECT_DOUBLE_EQ(figure->implicitWidth(), rolling->implicitWidth());
                EXPECT_DOUBLE_EQ(figure->implicitHeight(), rolling->implicitHeight());
                const QImage picture = window.grabWindow();
                const QImage drawnByCharacters = picture.copy(0, 0, 600, 50);
                const QImage drawnByOne = picture.copy(0, 50, 600, 50);
                EXPECT_TRUE(drawnByOne == drawnByCharacters);
                if (*text != '\0')
                    EXPECT_FALSE(drawnByOne == picture.copy(0, 100, 600, 50)) << "the figure drew nothing";
            }
        }
    }
    EXPECT_EQ(warnings.messages().join(u'\n').toStdString(), "");
}

// What the figure hands to the renderer: one item, no item a character, one run of glyphs in one font,
// each character's glyph centred in its cell and every digit's cell as wide as the widest digit; read
// out as the whole text.
TEST_F(DesignQmlTest, AFigureIsOneItemWithItsDigitsInEqualCells)
{
    QQuickItem *item = make(R"(FigureText { text: "1,118" })");
    ASSERT_TRUE(item);
    auto *figure = qobject_cast<FigureText *>(item);
    ASSERT_TRUE(figure);
    const std::optional<QFont> proportional = proportionalDigits();
    const QFont font = proportional ? *proportional : figure->font();
    figure->setFont(font);
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QString(QChar(digit))));
    const char *const texts[] = { "1", "1,118", "88.1", "10:01/88", "7%", "x12" };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        const QString whole = QString::fromUtf8(text);
        figure->setText(whole);
        EXPECT_TRUE(figure->childItems().isEmpty());
        QAccessibleInterface *readOut = QAccessible::queryAccessibleInterface(figure);
        ASSERT_TRUE(readOut);
        EXPECT_EQ(readOut->role(), QAccessible::StaticText);
        EXPECT_EQ(readOut->text(QAccessible::Name), whole);

        const FigureLayout &layout = figure->layout();
        ASSERT_EQ(layout.glyphs.size(), 1) << "one run of glyphs";
        const QList<QPointF> glyphs = layout.glyphs.first().positions();
        ASSERT_EQ(layout.cells.size(), whole.size()) << "a cell a character";
        ASSERT_EQ(glyphs.size(), whole.size()) << "a glyph a character";
        double x = 0;
        for (qsizetype at = 0; at < whole.size(); ++at) {
            const FigureCell &cell = layout.cells.at(at);
            const QChar character = whole.at(at);
            EXPECT_EQ(cell.text, QString(character));
            EXPECT_DOUBLE_EQ(cell.x, x) << "the cells follow each other";
            const double advance = metrics.horizontalAdvance(QString(character));
            if (character.isDigit())
                EXPECT_DOUBLE_EQ(cell.width, widest) << "a digit in an equal cell";
            // Centred, to the layout's 1/64 of a pixel.
            EXPECT_NEAR(glyphs.at(at).x(), cell.x + (cell.width - advance) / 2, 1.0 / 32)
                << QString(character).toStdString();
            x += cell.width;
        }
        EXPECT_DOUBLE_EQ(figure->implicitWidth(), x);
    }
}

TEST_F(DesignQmlTest, AChangingTextKeepsItsStartWhileTheRestDissolves)
{
    QQuickItem *block
        = make(R"(ChangingText { width: 240; text: "Lisbon"; font.pixelSize: 13; lineHeight: 19 })");
    ASSERT_TRUE(block);
    const auto looks = [&] {
        QStringList found;
        for (const QVariant &piece : block->property("pieces").toList())
            found.append(piece.toMap().value(QStringLiteral("look")).toString());
        return found;
    };
    EXPECT_FALSE(block->property("changing").toBool()) << "the first text shows as it is";
    EXPECT_EQ(block->implicitHeight(), 19.0);

    // A growing answer keeps what it had; the new words arrive and the block grows with them.
    const QString grown
        = QStringLiteral("Lisbon is the capital and the largest city of Portugal, on the Tagus.");
    block->setProperty("text", grown);
    EXPECT_TRUE(block->property("changing").toBool());
    EXPECT_TRUE(looks().contains(QStringLiteral("kept")));
    EXPECT_TRUE(looks().contains(QStringLiteral("arriving")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !block->property("changing").toBool(); }, 10'000));
    EXPECT_TRUE(looks().isEmpty());
    EXPECT_GT(block->implicitHeight(), 19.0);
    const double grownHeight = block->implicitHeight();

    // Under reduced motion nothing is kept in place: the whole block fades and its height changes at
    // once.
    MotionTokens::shared().setReduceMotion(true);
    block->setProperty("text", QStringLiteral("Lisbon"));
    MotionTokens::shared().setReduceMotion(false);
    EXPECT_TRUE(block->property("changing").toBool());
    EXPECT_FALSE(looks().contains(QStringLiteral("kept")));
    EXPECT_TRUE(looks().contains(QStringLiteral("leaving")));
    EXPECT_EQ(block->implicitHeight(), 19.0);

    // Held halfway from another text, for a picture: half of each, and the height halfway.
    block->setProperty("held", 0.5);
    block->setProperty("from", grown);
    QTest::qWait(100);
    EXPECT_EQ(block->property("progress").toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(block->implicitHeight(), (grownHeight + 19.0) / 2);
}

TEST_F(DesignQmlTest, TheKeptStartOfATextEndsWhereItsLinesPutIt)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(13);
    const QFontMetricsF metrics(font);
    const double wrapWidth = metrics.horizontalAdvance(QStringLiteral("aaa bbb ")) + 2;
    const struct {
        QString text;
        qsizetype steady;
        double width;
        QString before; // what stands before the end on its line
        double top;
    } cases[] = {
        { QStringLiteral("Paris is"), 6, 400, QStringLiteral("Paris "), 0 },
        { QStringLiteral("aaa bbb ccc ddd"), 12, wrapWidth, QStringLiteral("ccc "),
          19 }, // on the second line
        { QStringLiteral("one\ntwo three"), 8, 400, QStringLiteral("two "), 19 }, // after a line feed
        { QStringLiteral("Paris"), 0, 400, QString(), 0 },
    };
    for (const auto &each : cases) {
        const QPointF end = ContentTransition::steadyEnd(each.text, each.steady, font, each.width, 19);
        EXPECT_NEAR(end.x(), metrics.horizontalAdvance(each.before), 1.0) << each.text.toStdString();
        EXPECT_EQ(end.y(), each.top) << each.text.toStdString();
    }
}

TEST_F(DesignQmlTest, PageHelpIsEmptyOnlyWhileItsPageIsHidden)
{
    QQuickItem *page = make(R"(
Item {
    Item {
        objectName: "tip"
        PageHelp.text: "Deletes the whole index"
        property string help: PageHelp.shown
    }
})");
    ASSERT_TRUE(page);
    auto *tip = page->findChild<QQuickItem *>(QStringLiteral("tip"));
    ASSERT_TRUE(tip);
    const auto help = [&] { return tip->property("help").toString(); };
    EXPECT_EQ(help(), "Deletes the whole index") << "outside any page";

    PageShowing showing;
    PageContext::of(page)->setPageShowing(&showing);
    EXPECT_EQ(help(), "Deletes the whole index");
    showing.set(false, false, true);
    EXPECT_EQ(help(), "");
    showing.set(true, false, true);
    EXPECT_EQ(help(), "Deletes the whole index");
    showing.set(false, false, true);
    PageContext::of(page)->resetPageShowing();
    EXPECT_EQ(help(), "Deletes the whole index") << "a page no longer given";
}

TEST_F(DesignQmlTest, TheOrbDrawsWithItsFallBackOnTheSoftwareRenderer)
{
    QQuickItem *orb = make("OrbView { x: 100; y: 100; size: 88; activity: \"working\" }");
    ASSERT_TRUE(orb);
    EXPECT_FALSE(orb->property("usesShader").toBool());
    QTest::qWait(100);
    const QImage picture = window.grabWindow();
    const QRgb middle = picture.pixel(144, 144);
    EXPECT_NE(middle, picture.pixel(5, 5)) << "the orb's disc is drawn";
    // A working orb animates while its window is shown and stops when it is hidden.
    auto *driver = orb->findChild<OrbDriver *>();
    ASSERT_TRUE(driver);
    EXPECT_TRUE(driver->running());
    window.hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !driver->running(); }, 1000));
    window.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return driver->running(); }, 1000));

    // The orb's colours: not a grey.
    EXPECT_GT(std::abs(qRed(middle) - qBlue(middle)) + std::abs(qGreen(middle) - qBlue(middle)), 20);
}

// A drawn surface is one item that draws its soft shadow and its bordered fill itself, pixel for pixel as
// the stack of rounded rectangles it stands for draws: six widening, fading outlines under the fill, each
// placed as an item of its own, on a whole or a fractional place, in the light and the dark values, and
// so again after it was drawn at no size (the outlines only) with a narrower shadow and given both back.
TEST_F(DesignQmlTest, ADrawnSurfaceIsOneItemThatDrawsAsItsStackOfRectangles)
{
    QQuickItem *drawn = make("DrawnSurface { width: 120; height: 60 }");
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(drawn->childItems().isEmpty());
    EXPECT_TRUE(drawn->flags().testFlag(QQuickItem::ItemHasContents)) << "it draws itself";
    delete drawn;

    const struct {
        const char *place;
        double radius;
        const char *fill;
        const char *border;
        double shadowAlpha;
        double blur;
    } cases[] = {
        { "x: 40; y: 30; width: 220; height: 110", 20, "Qt.rgba(1, 1, 1, 0.72)", "Qt.rgba(1, 1, 1, 0.9)", 0.1,
          8 },
        { "x: 40.5; y: 30.25; width: 180.5; height: 90", 12, "Qt.rgba(1, 1, 1, 0.075)",
          "Qt.rgba(1, 1, 1, 0.14)", 0.35, 10 },
        { "x: 60; y: 50; width: 150; height: 70", 0, "\"#336699\"", "\"transparent\"", 0.35, 10 },
        { "x: 60; y: 50; width: 0; height: 0", 20, "\"#336699\"", "\"black\"", 0.35, 10 },
    };
    window.setColor(QColor(40, 44, 52));
    // A reshaped item is drawn once, then at no size (without its fill) and a narrower shadow, then as it
    // was made.
    const auto picture = [this](const QByteArray &qml, bool reshaped) {
        QQuickItem *item = make(qml);
        if (!item || !QTest::qWaitForWindowExposed(&window))
            return QImage();
        QTest::qWait(20);
        if (reshaped) {
            const QSizeF size = item->size();
            const QVariant blur = item->property("shadowBlur");
            const std::pair<QSizeF, QVariant> steps[] = { { QSizeF(0, 0), 3.0 }, { size, blur } };
            for (const auto &[drawnAt, blurredBy] : steps) {
                window.grabWindow();
                item->setSize(drawnAt);
                item->setProperty("shadowBlur", blurredBy);
                QTest::qWait(20);
            }
        }
        const QImage grabbed = window.grabWindow();
        delete item;
        return grabbed;
    };
    for (const auto &c : cases) {
        const QByteArray values = QByteArray(c.place) + "; radius: " + QByteArray::number(c.radius)
            + "; property color fill: " + c.fill + "; property color edge: " + c.border
            + "; property color shade: Qt.rgba(0, 0, 0, " + QByteArray::number(c.shadowAlpha) + ")"
            + "; property real blur: " + QByteArray::number(c.blur);
        const QImage shape
            = picture("SurfaceShape { id: s; " + values
                          + "\n color: s.fill; borderWidth: 0.75; borderColor: s.edge; shadowColor: s.shade\n"
                            " shadowBlur: s.blur; shadowOffsetY: 2 }",
                      true);
        const QImage stack = picture("Item { id: s; " + values + R"(
    property real radius
    Repeater {
        model: 6
        Rectangle {
            required property int index
            readonly property real spread: s.blur * (index + 1) / 6
            x: -spread
            y: 2 - spread
            width: s.width + 2 * spread
            height: s.height + 2 * spread
            radius: s.radius + spread
            color: Qt.rgba(s.shade.r, s.shade.g, s.shade.b, s.shade.a * 1.6 / (6 + index * 1.5))
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: s.radius
        color: s.fill
        border.width: 0.75
        border.color: s.edge
    }
})",
                                     false);
        ASSERT_FALSE(shape.isNull()) << c.place;
        ASSERT_EQ(shape.size(), stack.size()) << c.place;
        int drawnPixels = 0;
        int differing = 0;
        for (int y = 0; y < shape.height(); ++y)
            for (int x = 0; x < shape.width(); ++x) {
                drawnPixels += shape.pixel(x, y) != shape.pixel(0, 0);
                differing += shape.pixel(x, y) != stack.pixel(x, y);
            }
        EXPECT_GT(drawnPixels, 0) << c.place;
        EXPECT_EQ(differing, 0) << c.place;
    }
}

} // namespace
} // namespace orvane::design

namespace orvane::design {
namespace {

// The drawn items under `root` with this object name, Repeater-made ones included.
QList<QQuickItem *> drawnNamed(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            found.append(child);
        found += drawnNamed(child, name);
    }
    return found;
}

TEST_F(DesignQmlTest, TheRequestFieldShowsTwoChipsAndAMenuForTheRestAndTakesAFileAway)
{
    QQuickItem *bar = make(R"(
PromptBar {
    width: 560
    placeholder: "Ask Orvane"
    property var edited: null
    attachments: ["file:///home/me/a.pdf", "file:///home/me/b.txt", "file:///home/me/c.png",
                  "file:///home/me/d.key", "file:///home/me/e.zip"]
    onAttachmentsEdited: files => edited = files
}
)");
    ASSERT_TRUE(bar);
    QTest::qWait(50);
    QList<QQuickItem *> chips;
    for (QQuickItem *found : drawnNamed(bar, QStringLiteral("attachmentChip")))
        if (found->isVisible())
            chips.append(found);
    ASSERT_EQ(chips.size(), 2);
    EXPECT_EQ(chips[0]->property("fileName").toString(), QStringLiteral("a.pdf"));
    EXPECT_EQ(chips[1]->property("fileName").toString(), QStringLiteral("b.txt"));
    const QList<QQuickItem *> mores = drawnNamed(bar, QStringLiteral("moreFiles"));
    ASSERT_EQ(mores.size(), 1);
    const QQuickItem *more = mores.first();
    EXPECT_TRUE(more->isVisible());
    EXPECT_EQ(more->property("text").toString(), QStringLiteral("+3"));
    EXPECT_EQ(bar->property("attachmentCount").toInt(), 5);

    // The second chip's remove button hands out the list without its file.
    QMetaObject::invokeMethod(chips[1], "removeRequested");
    const QStringList edited = bar->property("edited").toStringList();
    EXPECT_EQ(edited,
              (QStringList { "file:///home/me/a.pdf", "file:///home/me/c.png", "file:///home/me/d.key",
                             "file:///home/me/e.zip" }));

    // Another list: the chips follow it, one arriving, one leaving and one moving, and end in its order
    // once the leaving chip has faded.
    bar->setProperty("attachments", QStringList { "file:///home/me/c.png", "file:///home/me/a.pdf" });
    const auto chipNames = [bar] {
        QList<QQuickItem *> found = drawnNamed(bar, QStringLiteral("attachmentChip"));
        std::sort(found.begin(), found.end(), [](QQuickItem *left, QQuickItem *right) {
            return left->mapToScene({}).x() < right->mapToScene({}).x();
        });
        QStringList names;
        for (QQuickItem *chip : found)
            names.append(chip->property("fileName").toString());
        return names;
    };
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return chipNames() == QStringList { "c.png", "a.pdf" };
        },
        10'000))
        << chipNames().join(u' ').toStdString();

    // Two files: no menu. No attachments at all: no chips.
    bar->setProperty("attachments", QStringList { "file:///home/me/a.pdf", "file:///home/me/b.txt" });
    QTest::qWait(20);
    EXPECT_FALSE(more->isVisible());
    bar->setProperty("attachments", QVariant::fromValue(nullptr));
    QTest::qWait(20);
    EXPECT_EQ(bar->property("attachmentCount").toInt(), 0);
    for (QQuickItem *found : drawnNamed(bar, QStringLiteral("attachmentChip")))
        EXPECT_FALSE(found->isVisible());
}

// A choice box keeps to the appearance in dark mode too (the stock one keeps its light field and list),
// and its field and list show the words of its entries.
TEST_F(DesignQmlTest, PopUpButtonsDrawInTheAppearancesColoursAndShowTheWordsOfTheirEntries)
{
    Appearance &appearance = Appearance::shared();
    appearance.forceDark(true);
    struct Back {
        Appearance &appearance;
        ~Back() { appearance.forceDark(std::nullopt); }
    } back { appearance };
    QQuickItem *box = make(R"(
PopUpButton { model: [{ age: 3, words: "3 days" }, { age: 30, words: "30 days" }]; textRole: "words" }
)");
    ASSERT_TRUE(box);
    const auto colourOf
        = [](QObject *part) { return part ? part->property("color").value<QColor>() : QColor(); };
    EXPECT_EQ(colourOf(box->property("background").value<QObject *>()), appearance.drawnFill());
    EXPECT_EQ(colourOf(box->property("contentItem").value<QObject *>()), appearance.text());
    EXPECT_EQ(box->property("displayText").toString(), "3 days");

    auto *popup = box->property("popup").value<QObject *>();
    ASSERT_TRUE(popup);
    QMetaObject::invokeMethod(popup, "open");
    EXPECT_EQ(colourOf(popup->property("background").value<QObject *>()), appearance.window());
    QStringList words;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        words.clear();
        auto *list = popup->property("contentItem").value<QQuickItem *>();
        auto *rows = list ? list->property("contentItem").value<QQuickItem *>() : nullptr;
        for (QQuickItem *row : rows ? rows->childItems() : QList<QQuickItem *>()) {
            if (row->property("highlighted").isValid())
                words.append(row->property("text").toString());
        }
        return words.size() == 2;
    }));
    words.sort();
    EXPECT_EQ(words, (QStringList { "3 days", "30 days" }));
}

} // namespace
} // namespace orvane::design

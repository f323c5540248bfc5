// The conversation pieces drawn offscreen: plan marks by position, the step marks' words, figures and
// their units, the end-of-run view's button, the progress card's bar and the vital tile's width and
// spoken value.
#include "OrvaneDesign/DesignModule.h"
#include "tests/Support/QtPrinting.h"
#include "tests/Support/VisibleItems.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane::design {
namespace {

// Builds pieces of the design module from QML text inside a real window and reads their properties
// back. GoogleTest creates a new fixture for each test, so engine, window and items are not shared
// between tests. A test calls make once for its scene, then named or itemsNamedBelow to reach the
// parts inside it by object name, and asserts on what those parts report.
class ConversationViewsTest : public ::testing::Test {
protected:
    // Qt wants the graphics API chosen before the first window is constructed. This runs ahead of
    // the fixture objects, whose window member would otherwise come first. The software renderer
    // needs no GPU.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        // Has to come before make, whose QML text imports OrvaneDesign from this engine.
        installDesign(engine);
        window.resize(900, 700);
        window.show();
    }

    // Returns null once it has recorded a failure with the QML errors, which is why callers follow
    // with ASSERT_TRUE. It uses EXPECT itself because the ASSERT macros work only in functions
    // returning void.
    QQuickItem *make(const QByteArray &qml)
    {
        QQmlComponent component(&engine);
        // The imports are put in front so that a test writes just its element. Line numbers in a
        // reported QML error therefore count these three lines too.
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport OrvaneDesign\n" + qml,
                          QUrl("qrc:/conversation.qml"));
        auto *item = qobject_cast<QQuickItem *>(component.create());
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (item) {
            // The two parents do different jobs: the QObject parent owns the item and deletes it
            // with the window, while the visual parent places it in the scene. Without the second
            // the item would belong to no window.
            item->setParent(&window);
            item->setParentItem(window.contentItem());
        }
        return item;
    }

    // Gives the first match below root. If nothing has that name, the failure message shows it and
    // the result is null.
    static QQuickItem *named(QQuickItem *root, const char *name)
    {
        const QList<QQuickItem *> found = test::itemsNamedBelow(root, name);
        EXPECT_FALSE(found.isEmpty()) << name;
        return found.isEmpty() ? nullptr : found.first();
    }

    // Declared before the window so that it is destroyed after it: the items owned by the window
    // go while the engine that created them still exists.
    QQmlEngine engine;
    QQuickWindow window;
};

TEST_F(ConversationViewsTest, PlanMarksByPosition)
{
    // The script's array counts from 0 and positions from 1, so steps[1] is position 2 (skipped),
    // steps[2] is position 3 (done) and steps[3] is position 4 (asks first). There are 51 steps to
    // get one past the last circled number.
    QQuickItem *card = make(R"(
PlanCard {
    id: card
    width: 500
    title: "Plan"
    Component.onCompleted: {
        const sentences = []
        for (let i = 1; i <= 51; ++i)
            sentences.push("Step " + i)
        const steps = stepsOf(sentences)
        steps[1].state = "skipped"
        steps[2].state = "done"
        steps[3].asksFirst = true
        card.steps = steps
    }
})");
    ASSERT_TRUE(card);
    QList<QQuickItem *> steps = test::itemsNamedBelow(card, "planStep");
    ASSERT_EQ(steps.size(), 51);
    // The search result's order is not relied on. After sorting, index position - 1 is the step at
    // that position, which the loop and the checks below it depend on.
    std::sort(steps.begin(), steps.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->property("position").toInt() < b->property("position").toInt();
    });
    // Position 3 is done and shows neither form of number. Position 4 keeps its circled number and
    // gains the badge. Positions 50 and 51 are the two sides of the change from circled to plain.
    const struct {
        int position;
        bool circled;
        bool number;
        bool badge;
    } cases[] = {
        { 1, true, false, false }, { 2, true, false, false },  { 3, false, false, false },
        { 4, true, false, true },  { 50, true, false, false }, { 51, false, true, false },
    };
    for (const auto &c : cases) {
        QQuickItem *step = steps.at(c.position - 1);
        EXPECT_EQ(named(step, "circledNumber")->isVisible(), c.circled) << c.position;
        EXPECT_EQ(named(step, "stepNumber")->isVisible(), c.number) << c.position;
        EXPECT_EQ(named(step, "asksFirst")->isVisible(), c.badge) << c.position;
    }
    // Index 50 is position 51, the one step in the table with a plain number. The number is
    // expected in the default locale's digits.
    EXPECT_EQ(named(steps.at(50), "stepNumber")->property("text").toString(), QLocale().toString(51));
    // A skipped step's number is quieter than a step without a state.
    EXPECT_NE(named(steps.at(1), "circledNumber")->property("color"),
              named(steps.at(0), "circledNumber")->property("color"));
}

TEST_F(ConversationViewsTest, FiguresUnitsAndSpokenWords)
{
    // Ids inside QML cannot be reached from C++, so the root exposes them as alias properties that
    // the test reads as items.
    QQuickItem *scene = make(R"(
Column {
    property alias figure: figure
    property alias bare: bare
    property alias tile: tile
    property alias marks: marks
    CountingFigure { id: figure; value: 3.5; decimals: 2; unit: "of 7" }
    CountingFigure { id: bare; value: 4; decimals: -1 }
    VitalTile { id: tile; symbol: "thermometer.medium"; label: "A very long label for a temperature reading"
                figure: 38.5; decimals: 1; unit: "°C"; line: "Normal" }
    Row {
        id: marks
        Repeater {
            model: ["pending", "running", "done", "failed", "skipped"]
            StepMark { required property string modelData; state: modelData }
        }
    }
})");
    ASSERT_TRUE(scene);
    // A default-constructed QLocale is the application's default. Expected texts are built from it
    // because the scene sets no locale, so the decimal separator may differ between machines.
    const QLocale here;
    auto *figure = qvariant_cast<QQuickItem *>(scene->property("figure"));
    auto *bare = qvariant_cast<QQuickItem *>(scene->property("bare"));
    auto *tile = qvariant_cast<QQuickItem *>(scene->property("tile"));
    EXPECT_EQ(figure->property("figureText").toString(), here.toString(3.5, 'f', 2));
    EXPECT_EQ(bare->property("figureText").toString(), QStringLiteral("4"));
    EXPECT_EQ(bare->property("spacing").toReal(), 0) << "an empty unit leaves nothing after the number";
    // The tile keeps this width although its label is far too long for it.
    EXPECT_EQ(tile->width(), 112);
    EXPECT_EQ(tile->property("figureText").toString(), here.toString(38.5, 'f', 1));

    // In the same order as the Repeater's model, since the loop below pairs them by index.
    const char *words[] = { "Not started", "Working", "Done", "Did not work", "Skipped" };
    auto *marks = qvariant_cast<QQuickItem *>(scene->property("marks"));
    const QList<QQuickItem *> shown = marks->childItems();
    ASSERT_EQ(shown.size(), 6); // the five marks and their repeater
    // Stops at the fifth child, because the Repeater is itself a child item and sits after the
    // marks it made.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(shown.at(i)->property("words").toString(), QString::fromLatin1(words[i]));

    // The change of a figure rolls its changed column.
    figure->setProperty("value", 4.5);
    // The columns are read straight after the change, before the event loop can run the animation
    // to its end. Going from 3.5 to 4.5 leaves the fraction digits as they were, so one column
    // below full progress is enough.
    const QList<QQuickItem *> columns = test::itemsNamedBelow(figure, "rollingPlace");
    ASSERT_FALSE(columns.isEmpty());
    const bool rolling = std::any_of(columns.begin(), columns.end(), [](QQuickItem *column) {
        return column->property("progress").toReal() < 1;
    });
    EXPECT_TRUE(rolling);
    // qWaitFor keeps the event loop running, which the animation needs to advance. The columns
    // must be at rest before the next change, or leftovers of this roll would be counted there.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return std::all_of(columns.begin(), columns.end(),
                               [](QQuickItem *column) { return column->property("progress").toReal() == 1; });
        },
        5000));

    // The columns move the way the figure does: up as it grows (above), down as it shrinks.
    for (const auto &[value, direction] : { std::pair { 2.5, -1 }, std::pair { 3.5, 1 } }) {
        // The first pass goes from 4.5 down to 2.5 and expects -1, the second from 2.5 up to 3.5
        // and expects 1.
        figure->setProperty("value", value);
        int moving = 0;
        for (QQuickItem *column : test::itemsNamedBelow(figure, "rollingPlace")) {
            // A column at rest says nothing about this change, so its direction is not checked.
            // The count of moving columns keeps the loop from passing with nothing examined.
            if (column->property("progress").toReal() == 1)
                continue;
            ++moving;
            EXPECT_EQ(column->property("direction").toInt(), direction) << value;
        }
        EXPECT_GT(moving, 0) << value;
        // Lets this roll finish so that the next value starts from resting columns. They are
        // looked up again on each poll, so the wait does not depend on the figure keeping the same
        // items.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QList<QQuickItem *> now = test::itemsNamedBelow(figure, "rollingPlace");
                return std::all_of(now.begin(), now.end(), [](QQuickItem *column) {
                    return column->property("progress").toReal() == 1;
                });
            },
            5000));
    }
}

TEST_F(ConversationViewsTest, DoneViewButtonAndProgressBars)
{
    QQuickItem *scene = make(R"(
Column {
    property alias done: done
    property alias bare: bare
    property alias progress: progress
    width: 500
    DoneView { id: done; width: 400; title: "Done"; detail: "Moved 3 files."; outcome: "partial"
               buttonTitle: "Undo"; buttonSymbol: "arrow.uturn.backward" }
    DoneView { id: bare; width: 400; title: "Done"; detail: "Nothing left."; buttonSymbol: "trash" }
    ProgressCard { id: progress; width: 400; symbol: "folder"; title: "Reading"; unit: "files" }
})");
    ASSERT_TRUE(scene);
    auto *done = qvariant_cast<QQuickItem *>(scene->property("done"));
    auto *bare = qvariant_cast<QQuickItem *>(scene->property("bare"));
    auto *progress = qvariant_cast<QQuickItem *>(scene->property("progress"));
    EXPECT_TRUE(named(done, "doneButton")->isVisible());
    // This view has a button symbol but no button title, and the symbol alone does not bring up
    // the button.
    EXPECT_FALSE(named(bare, "doneButton")->isVisible());
    // The spy has to be connected before the click. Invoking the button's clicked signal directly
    // needs no mouse position, and the view must pass it on as exactly one action.
    QSignalSpy acted(done, SIGNAL(action()));
    QMetaObject::invokeMethod(named(done, "doneButton"), "clicked");
    EXPECT_EQ(acted.count(), 1);

    // A total of -1 means the end is unknown, so the bar is indeterminate. A value past its total
    // is held at the total: 7 of 5 fills the bar at 5 and counts as finished. A total of 0 is
    // finished too, yet the bar keeps a range of 0 to 1 instead of an empty one.
    const struct {
        const char *name;
        double value;
        double total;
        bool indeterminate;
        double barValue;
        double barTo;
        bool finished;
    } cases[] = {
        { "open end", 3, -1, true, 0, 1, false },
        { "past its total", 7, 5, false, 5, 5, true },
        { "total 0", 0, 0, false, 0, 1, true },
        { "half way", 2, 4, false, 2, 4, false },
    };
    QQuickItem *bar = named(progress, "progressBar");
    for (const auto &c : cases) {
        // One card serves all rows, so between these two calls it holds the new value with the
        // previous row's total, such as 7 with -1. The checks wait until both are set.
        progress->setProperty("value", c.value);
        progress->setProperty("total", c.total);
        EXPECT_EQ(bar->property("indeterminate").toBool(), c.indeterminate) << c.name;
        EXPECT_EQ(bar->property("value").toDouble(), c.barValue) << c.name;
        EXPECT_EQ(bar->property("to").toDouble(), c.barTo) << c.name;
        EXPECT_EQ(progress->property("finished").toBool(), c.finished) << c.name;
    }
}

} // namespace
} // namespace orvane::design

// The run card in a window over recorded runs: which parts each style shows at each moment of a run,
// "How it was done" and its facts, the change list once the run has ended, and putting back from it.
#include "OrvaneMachineUI/MachineUIModule.h"
#include "OrvaneMachineUI/Runs/DecisionWords.h"
#include "OrvaneMachineUI/Runs/RunModel.h"
#include "OrvaneQuonLive/Replay/ReplayEngine.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "tests/OrvaneMachineUI/ViewTestSupport.h"
#include "tests/Support/QtPrinting.h"

#include <QAbstractItemModel>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace orvane::machineui {
namespace {

// Sets up one run card in a real window over a recorded run. The order of the members matters: the
// model is built on the engine and both are given the clock, and C++ destroys members from the
// last to the first, so what others lean on is declared before them.
struct RunViewCard {
    ManualClock clock;
    std::unique_ptr<live::ReplayEngine> engine;
    std::unique_ptr<RunModel> model;
    QUuid run;
    QQmlEngine qml;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> view;

    // `until` goes to the replay engine to stop a recording early, and the rows that expect an
    // ended run pass nullopt. A constructor cannot use the ASSERT macros, which return from the
    // function, so failures here are EXPECTs and each test must check `view` before it goes on.
    RunViewCard(const char *file, std::optional<int> until, bool compact, bool stepsOpen = false)
    {
        const auto runs
            = live::readRecordedRunFile(QStringLiteral(ORVANE_RUN_FIXTURES "/") + QString::fromLatin1(file));
        EXPECT_TRUE(runs) << file;
        // An unreadable file has already failed the EXPECT above; the empty list lets the rest of
        // the setup run on without dereferencing a missing result.
        engine = std::make_unique<live::ReplayEngine>(runs.valueOr(QList<live::RecordedRun>()),
                                                      live::ReplayEngine::Options { false, until, false },
                                                      clock);
        model = std::make_unique<RunModel>(*engine, clock);
        run = model->ask(QStringLiteral("anything")).value_or(QUuid());
        // The replay reaches the model through the event loop, so a bounded number of turns lets
        // queued events arrive. Nothing here moves the manual clock on, so the flush is what hands
        // a waiting batch to the model's readers before the view is made.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        model->flush();
        // Must come before setData, since the QML text below imports the module by name.
        installMachineUI(qml);
        QQmlComponent component(&qml);
        component.setData("import QtQuick\nimport OrvaneMachineUI\nRunView { width: 520 }", QUrl());
        // Initial properties are set before the component completes, so the card never shows
        // itself without its run. The model goes in as a bare pointer and still belongs to this
        // struct. The cast gives null when creation fails or the root is not an item.
        view.reset(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({ { "model", QVariant::fromValue(model.get()) },
                                                    { "runID", run.toString(QUuid::WithoutBraces) },
                                                    { "compact", compact },
                                                    { "showsSteps", stepsOpen } })));
        EXPECT_TRUE(view) << component.errorString().toStdString();
        if (!view)
            return;
        // This sets the visual parent and leaves ownership with `view`. The window gives the items
        // a scene to be laid out in and clicked in, and at 560 wide it leaves room for the card's
        // 520.
        view->setParentItem(window.contentItem());
        window.resize(560, 900);
        window.show();
    }
    ~RunViewCard()
    {
        // The view goes first because its bindings read the model through a bare pointer.
        view.reset();
        // A wait for the next batch ends with the flush, before the clock goes.
        if (model)
            model->flush();
        model.reset();
        // Lets work still queued by the model's end run while the engine and the clock exist; both
        // go only after this body.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }

    // False both for a part that is hidden and for one that was not created, so a row's hidden
    // list accepts either. isVisible also takes hidden parents into account.
    bool shows(const char *name) const
    {
        QQuickItem *item = testing::findItem(view.get(), QString::fromLatin1(name));
        return item && item->isVisible();
    }
    // An absent item and an empty text both come back as an empty string; expecting some words
    // therefore also proves that the item is there.
    QString text(const char *name) const
    {
        QQuickItem *item = testing::findItem(view.get(), QString::fromLatin1(name));
        return item ? item->property("text").toString() : QString();
    }
};

} // namespace

TEST(RunView, WhatEachMomentShows)
{
    // One recording serves several moments: removal.jsonl stopped at 1 is still understanding, at
    // 13 it asks, at 19 it moves files, and unstopped it has ended. A part named in neither list
    // goes unchecked, as with confirmButton in the compact asking row.
    const struct {
        const char *name;
        const char *file;
        std::optional<int> until;
        bool compact;
        QStringList shown;
        QStringList hidden;
        QString line;
    } rows[] = {
        { "understanding",
          "removal.jsonl",
          1,
          false,
          {},
          { "question", "answer", "changeList", "undoButton" },
          "Understanding your request" },
        { "step 3 of 7",
          "removal.jsonl",
          19,
          false,
          { "stepsLineCount" },
          { "question", "changeList" },
          "Moving 7 screenshots to the Trash\u2026" },
        { "asking",
          "removal.jsonl",
          13,
          false,
          { "question", "confirmButton" },
          { "changeList", "undoButton" },
          "Move 7 screenshots to the Trash" },
        { "asking, compact",
          "removal.jsonl",
          13,
          true,
          { "question" },
          { "changeList" },
          "Move 7 screenshots to the Trash" },
        { "completed",
          "removal.jsonl",
          std::nullopt,
          false,
          { "changeList", "undoButton", "answer" },
          { "question", "undoNote" },
          "7 items moved to the Trash" },
        { "completed, compact",
          "removal.jsonl",
          std::nullopt,
          true,
          { "changeList", "undoButton" },
          { "question" },
          "7 items moved to the Trash" },
        { "answered with an offer",
          "web-answer.jsonl",
          std::nullopt,
          false,
          { "answer", "offerButton", "sourceChips" },
          { "changeList", "undoButton" },
          "How it was done" },
        { "failed",
          "failed.jsonl",
          std::nullopt,
          false,
          { "undoButton" },
          { "question" },
          "That did not work" },
        { "without a receipt",
          "without-receipt.jsonl",
          std::nullopt,
          false,
          {},
          { "changeList", "undoButton" },
          "Orvane stopped without finishing" },
    };
    for (const auto &row : rows) {
        // A fresh card per row, with its own engine and clock, keeps one moment from leaking into
        // the next.
        RunViewCard card(row.file, row.until, row.compact);
        ASSERT_TRUE(card.view) << row.name;
        EXPECT_EQ(card.text("stepsLineText"), row.line) << row.name;
        for (const QString &name : row.shown)
            EXPECT_TRUE(card.shows(qPrintable(name))) << row.name << ": " << qPrintable(name);
        for (const QString &name : row.hidden)
            EXPECT_FALSE(card.shows(qPrintable(name))) << row.name << ": " << qPrintable(name);
        // stepsOpen is left at false in these rows, so the details must stay folded whatever the
        // style or the outcome.
        EXPECT_FALSE(card.shows("howItWasDone")) << row.name;
    }
}

TEST(RunView, HowItWasDoneAndPuttingBack)
{
    // The last argument opens the steps from the start, so no click is needed to reach the facts.
    RunViewCard window("settings-put-back.jsonl", std::nullopt, false, true);
    ASSERT_TRUE(window.view);
    EXPECT_TRUE(window.shows("howItWasDone"));
    EXPECT_TRUE(window.shows("runFacts"));
    // The time is worded with the default locale, like the card's own, so the expected text
    // follows the decimal sign of the machine that runs the test.
    EXPECT_EQ(window.text("factFooter"),
              QStringLiteral("2 steps · 1 model call on this computer · ")
                  + UnderstoodWords::duration(1400, QLocale())
                  + QStringLiteral(" · Nothing left this computer"));

    // Compact keeps the opened steps but leaves the facts out. This card has its own engine, so
    // the undo below does not touch it.
    RunViewCard compact("settings-put-back.jsonl", std::nullopt, true, true);
    EXPECT_TRUE(compact.shows("howItWasDone"));
    EXPECT_FALSE(compact.shows("runFacts"));

    // Undo from the card: the restored settings replace the answer, and nothing more can be put back.
    QQuickItem *undo = testing::findItem(window.view.get(), QStringLiteral("undoButton"));
    ASSERT_TRUE(undo);
    // Emits the button's signal directly, so the result does not hang on where the button lies or
    // whether it has finished appearing.
    QMetaObject::invokeMethod(undo, "clicked");
    // Putting back finishes through the event loop, so the test waits for the button to go, five
    // seconds at most. The texts after this are read once the card has settled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.shows("undoButton"); }, 5000));
    EXPECT_EQ(window.text("answer"), "Appearance is Light again. The volume is back at 70%.");
    EXPECT_FALSE(window.shows("undoNote"));
    EXPECT_EQ(window.text("stepsLineText"), "Undone");
}

TEST(RunView, ResultCardsShowInTheWindowStyleOnly)
{
    // The same recording gives one card in the window style and none in compact, which shows that
    // the style decides and not the run.
    const struct {
        const char *file;
        bool compact;
        int cards;
    } rows[] = {
        { "files-found.jsonl", false, 1 },
        { "files-found.jsonl", true, 0 },
        { "settings-put-back.jsonl", false, 1 },
        { "balance.jsonl", false, 1 },
        { "balance.jsonl", true, 0 },
    };
    for (const auto &row : rows) {
        RunViewCard card(row.file, std::nullopt, row.compact);
        ASSERT_TRUE(card.view) << row.file;
        // The cards arrive by fading in: counted once shown, before the fade ends.
        const auto shown = [&] {
            // Walks the whole item tree level by level, as the cards may lie at any depth. The
            // bool adds 1 for an item that has the name and says it is shown, else 0.
            int visible = 0;
            QList<QQuickItem *> items { card.view.get() };
            while (!items.isEmpty()) {
                QQuickItem *item = items.takeFirst();
                visible += item->objectName() == u"resultCard" && item->property("shown").toBool();
                items.append(item->childItems());
            }
            return visible;
        };
        EXPECT_EQ(shown(), row.cards) << row.file << (row.compact ? " compact" : " window");
    }
}

TEST(RunView, RunDetailsOpensOnTheRunsFacts)
{
    RunViewCard card("web-answer.jsonl", std::nullopt, false);
    ASSERT_TRUE(card.view);
    // Uses the card's engine, where the module is already installed, and below the card's model
    // and run, so both views read the same record.
    QQmlComponent component(&card.qml);
    component.setData("import QtQuick\nimport OrvaneMachineUI\nRunDetails { width: 480 }", QUrl());
    // Declared after `card`, so it is destroyed before the model and the window it depends on.
    std::unique_ptr<QQuickItem> details(qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({ { "model", QVariant::fromValue(card.model.get()) },
                                                { "runID", card.run.toString(QUuid::WithoutBraces) } })));
    ASSERT_TRUE(details) << qPrintable(component.errorString());
    // The click below is sent to the window, so the details must be part of its scene.
    details->setParentItem(card.window.contentItem());
    QQuickItem *facts = testing::findItem(details.get(), QStringLiteral("runDetailsFacts"));
    ASSERT_TRUE(facts);
    EXPECT_FALSE(facts->isVisible()) << "folded at first";
    auto *sections = qobject_cast<QAbstractItemModel *>(facts->property("sections").value<QObject *>());
    ASSERT_TRUE(sections);
    // The facts are filled in even while folded; unfolding only makes them visible.
    ASSERT_GT(sections->rowCount(), 0);
    EXPECT_FALSE(facts->property("footer").toString().isEmpty());

    QQuickItem *toggle = testing::findItem(details.get(), QStringLiteral("runDetailsToggle"));
    ASSERT_TRUE(toggle);
    // The window takes the click in its own coordinates: 8 pixels in from the toggle's left edge
    // and halfway down, mapped from the item to the scene.
    QTest::mouseClick(&card.window, Qt::LeftButton, {},
                      toggle->mapToScene(QPointF(8, toggle->height() / 2)).toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return facts->isVisible(); }, 2000));
    QStringList headings;
    // Roles are found by name because their numbers belong to the model. This run used the web, so
    // one of its headings must tell what left the computer.
    for (int row = 0; row < sections->rowCount(); ++row)
        headings.append(
            sections->data(sections->index(row, 0), sections->roleNames().key("heading")).toString());
    EXPECT_TRUE(headings.contains(QStringLiteral("Left this computer"))) << headings.join(u',').toStdString();
}

TEST(RunView, TheTurningIndicatorTakesNoClicksAndFollowsTheLook)
{
    QQmlEngine qml;
    installMachineUI(qml);
    QQmlComponent component(&qml);
    component.setData(
        "import QtQuick\nimport OrvaneMachineUI\nTurningIndicator { symbol: \"circle.dotted\" }", QUrl());
    std::unique_ptr<QObject> indicator(component.createWithInitialProperties({ { "dark", false } }));
    ASSERT_TRUE(indicator) << qPrintable(component.errorString());
    // A disabled item gets no mouse events, so clicks pass to what lies beneath the indicator.
    EXPECT_FALSE(indicator->property("enabled").toBool());
    // Light gives black at 0.49 and dark gives white at 0.425, raised to 0.52 with increased
    // contrast. The values are compared with a tolerance because QColor keeps its channels as
    // 16-bit integers.
    const struct {
        bool dark;
        bool contrast;
        double white;
        double opacity;
    } rows[] = { { false, false, 0, 0.49 }, { true, false, 1, 0.425 }, { true, true, 1, 0.52 } };
    for (const auto &row : rows) {
        // One indicator serves all rows, so both properties are set each time; otherwise the
        // contrast of the row before would carry over.
        indicator->setProperty("dark", row.dark);
        indicator->setProperty("increasedContrast", row.contrast);
        const QColor tint = indicator->property("tint").value<QColor>();
        EXPECT_NEAR(tint.redF(), row.white, 1e-3) << row.dark << row.contrast;
        EXPECT_NEAR(tint.alphaF(), row.opacity, 1e-3) << row.dark << row.contrast;
    }
}

TEST(RunView, RequestFilesShowChipsThenThumbnails)
{
    QQmlEngine qml;
    installMachineUI(qml);
    // Up to eight files are drawn and the rest are counted: 11 paths give 8 items and a visible
    // "more" text.
    const struct {
        int count;
        qsizetype items;
        bool more;
    } rows[] = { { 3, 3, false }, { 4, 4, false }, { 11, 8, true } };
    for (const auto &row : rows) {
        QStringList paths;
        for (int i = 1; i <= row.count; ++i)
            paths.append(QStringLiteral("/home/ada/Pictures/Photo %1.png").arg(i));
        QQmlComponent component(&qml);
        component.setData("import QtQuick\nimport OrvaneMachineUI\nRequestFiles {}", QUrl());
        std::unique_ptr<QObject> files(component.createWithInitialProperties({ { "paths", paths } }));
        ASSERT_TRUE(files) << qPrintable(component.errorString());
        auto *shownRow = qobject_cast<QQuickItem *>(files.get());
        qsizetype items = 0;
        for (QQuickItem *child : shownRow->childItems()) {
            // The row also holds children that are not files, such as the "more" text, so only
            // items with this name are counted.
            if (child->objectName() != u"requestFile")
                continue;
            ++items;
            // Each file is drawn in one of its two forms.
            EXPECT_GT(child->implicitWidth(), 0) << row.count;
        }
        EXPECT_EQ(items, row.items) << row.count;
        QQuickItem *more = testing::findItem(shownRow, QStringLiteral("requestFilesMore"));
        // The "more" text must exist in every row; with 3 or 4 files it is there but hidden.
        ASSERT_TRUE(more);
        EXPECT_EQ(more->isVisible(), row.more) << row.count;
    }
}

} // namespace orvane::machineui

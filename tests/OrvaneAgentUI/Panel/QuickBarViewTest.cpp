// The quick bar's view following recorded runs: under the bar it shows the summon panel's own run area
// over the bar's state and actions. A question answered there reaches the run model, a files answer there
// offers no removal even where the host could remove files (the panel, given the same host, does), a
// receipt's Undo puts the run back through the bar, an ended run with more to show is cut with the pill
// that opens it in Orvane, and only changes of what the bar shows move it.
#include "OrvaneAgentUI/AgentUIModule.h"
#include "OrvaneAgentUI/Panel/QuickBar.h"
#include "OrvaneAgentUI/Panel/SummonPanel.h"
#include "OrvaneMachineUI/Runs/RunModel.h"
#include "OrvaneQuonLive/Replay/ReplayEngine.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "tests/OrvaneMachineUI/ReplayedRuns.h"
#include "tests/OrvaneMachineUI/ViewTestSupport.h"
#include "tests/Support/EventSettle.h"
#include "tests/Support/QtPrinting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace orvane::agentui {
namespace {

// The recordings of these file names, with the recorded home folder moved to `home`.
QList<live::RecordedRun> quickBarRecordings(const QStringList &names, const QString &home)
{
    QList<live::RecordedRun> all;
    for (const QString &name : names) {
        QFile file(QStringLiteral(ORVANE_RUN_FIXTURES "/") + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(name);
        const auto runs = live::readRecordedRuns(file.readAll().replace("/home/ada", home.toUtf8()));
        EXPECT_TRUE(runs) << qPrintable(name);
        all.append(runs.valueOr(QList<live::RecordedRun>()));
    }
    return all;
}

// The items of one QML type under `item` that show.
QList<QQuickItem *> quickBarItemsOfType(QQuickItem *item, const char *type)
{
    QList<QQuickItem *> found;
    if (!item || !item->isVisible())
        return found;
    if (QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String(type) + u'_'))
        found.append(item);
    for (QQuickItem *child : item->childItems())
        found.append(quickBarItemsOfType(child, type));
    return found;
}

// A quick bar (or, to compare, a summon panel) over recorded runs, in a window, with the host's
// hooks recorded. Runs hold at their questions until answered.
struct QuickBarRunShown {
    QTemporaryDir home;
    ManualClock clock;
    live::ReplayEngine engine;
    std::optional<machineui::RunModel> runs;
    PanelContext context { PanelAccount { QStringLiteral("Ada"), std::nullopt },
                           QStringLiteral("Home"),
                           {},
                           {},
                           nullptr,
                           false,
                           nullptr,
                           home.path() };
    std::optional<QuickBar> bar;
    std::optional<SummonPanel> panel;
    QQmlEngine qml;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> view;
    std::optional<testing::ShownView> shown;
    QList<SummonPanel::Place> opened;

    enum class Host { bar, panel };

    QuickBarRunShown(const QStringList &recordings, Host host = Host::bar)
        : engine(quickBarRecordings(recordings, home.path()), { false, std::nullopt, true }, clock)
    {
        runs.emplace(engine, clock);
        // Files a run may find, on disk, so that a host that removes files could remove them.
        EXPECT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents/Invoices")));
        for (const char *name :
             { "Documents/Invoices/Invoice March.pdf", "Documents/Invoices/Invoice April.pdf" }) {
            QFile found(home.path() + u'/' + QString::fromUtf8(name));
            EXPECT_TRUE(found.open(QIODevice::WriteOnly));
        }
        const auto onOpen = [this](const SummonPanel::Place &place) { opened.append(place); };
        const auto removable = [](const QUrl &file) { return QFileInfo::exists(file.toLocalFile()); };
        installAgentUI(qml);
        if (host == Host::bar) {
            bar.emplace(*runs, context);
            bar->onOpen = onOpen;
            bar->fileCommands.canRemove = removable;
            bar->state().setPresented(true);
            view = testing::madeView(qml, "QuickBarView",
                                     { { QStringLiteral("bar"), QVariant::fromValue(&*bar) } },
                                     "OrvaneAgentUI");
        } else {
            panel.emplace(*runs, context, nullptr);
            panel->onOpen = onOpen;
            panel->fileCommands.canRemove = removable;
            panel->state().setContentShown(true);
            view = testing::madeView(qml, "SummonPanelView",
                                     { { QStringLiteral("panel"), QVariant::fromValue(&*panel) } },
                                     "OrvaneAgentUI");
        }
        if (!view)
            return;
        shown.emplace(window, view, host == Host::bar ? QSize(820, 560) : QSize(460, 520));
        testing::settleModel(*runs);
    }
    ~QuickBarRunShown()
    {
        shown.reset();
        view.reset();
        bar.reset();
        panel.reset();
        runs->flush();
        runs.reset();
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }

    machineui::RunModel &model() { return *runs; }
    // Lets the recording play as far as it goes (to its end, or to a question it waits on).
    void play(QUuid id)
    {
        for (int turn = 0; turn < 40; ++turn) {
            QCoreApplication::processEvents();
            clock.advance(machineui::RunModel::batchWindow);
            testing::settleModel(*runs);
            const machineui::RunState *run = runs->run(id);
            if (!run || run->hasEnded() || run->waitingQuestion())
                break;
        }
    }
    // Asks through the bar (or the panel) and plays what it started.
    std::optional<QUuid> ask(const char *request)
    {
        std::optional<QUuid> id;
        if (bar) {
            id = bar->ask(QString::fromUtf8(request));
        } else {
            id = runs->ask(QString::fromUtf8(request));
            if (id)
                panel->showRun(*id);
        }
        if (id)
            play(*id);
        return id;
    }
    // The one shown piece of this type, once it has arrived.
    QQuickItem *arrived(const char *type)
    {
        QQuickItem *found = nullptr;
        [[maybe_unused]] const bool came = QTest::qWaitFor(
            [&] {
                const QList<QQuickItem *> items = quickBarItemsOfType(view.get(), type);
                found = items.size() == 1 ? items.first() : nullptr;
                return found != nullptr;
            },
            3000);
        return found;
    }
};

TEST(QuickBarView, AQuestionAnsweredUnderTheBarReachesTheRunModel)
{
    for (const bool granted : { true, false }) {
        SCOPED_TRACE(granted ? "confirmed" : "declined");
        QuickBarRunShown shown({ QStringLiteral("completed.jsonl") });
        const std::optional<QUuid> id = shown.ask("put my invoices in one folder and tell me the euro rate");
        ASSERT_TRUE(id);
        const machineui::RunState::Question *waiting = shown.model().run(*id)->waitingQuestion();
        ASSERT_TRUE(waiting) << "the recording asks before it moves files";
        const QUuid question = waiting->request.id;
        EXPECT_EQ(shown.bar->runArea().runContent(), QStringLiteral("question"));

        QQuickItem *card = shown.arrived("PanelQuestionCard");
        ASSERT_TRUE(card) << "the bar shows the panel's question card";
        ASSERT_TRUE(QMetaObject::invokeMethod(card, "answered", Q_ARG(bool, granted)));
        testing::settleModel(shown.model());
        const QList<std::pair<QUuid, bool>> answers = shown.engine.calls().answers;
        ASSERT_EQ(answers.size(), 1);
        EXPECT_EQ(answers.first(), std::make_pair(question, granted));
        const machineui::RunState::Question *still = shown.model().run(*id)->waitingQuestion();
        EXPECT_NE(still ? still->request.id : QUuid(), question) << "the question is answered";
    }
}

TEST(QuickBarView, AFilesAnswerUnderTheBarOffersNoRemoval)
{
    const struct {
        const char *name;
        QuickBarRunShown::Host host;
        bool removable; // the rows carry their remove buttons
    } cases[] = {
        { "the summon panel, whose host removes files", QuickBarRunShown::Host::panel, true },
        { "the quick bar, over the same host", QuickBarRunShown::Host::bar, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QuickBarRunShown shown({ QStringLiteral("files-found.jsonl") }, c.host);
        const std::optional<QUuid> id = shown.ask("find my invoices from March");
        ASSERT_TRUE(id);
        ASSERT_TRUE(shown.model().run(*id)->hasEnded());
        QQuickItem *list = shown.arrived("PanelFileList");
        ASSERT_TRUE(list) << "the files answer shows";
        const QVariantMap files = list->property("files").toMap();
        EXPECT_FALSE(files.value(QStringLiteral("offersRemoval")).toBool());
        const QVariantList entries = files.value(QStringLiteral("entries")).toList();
        ASSERT_FALSE(entries.isEmpty());
        int removable = 0;
        for (const QVariant &entry : entries)
            removable += entry.toMap().value(QStringLiteral("removable")).toBool() ? 1 : 0;
        // The two found files on disk can be removed where removal is offered; the one gone never.
        EXPECT_EQ(removable, c.removable ? 2 : 0);

        // The list's own button opens the run in the main window, under the bar as in the panel.
        ASSERT_TRUE(QMetaObject::invokeMethod(list, "openRequested"));
        ASSERT_EQ(shown.opened.size(), 1);
        EXPECT_EQ(shown.opened.first().kind, SummonPanel::Place::Kind::run);
        EXPECT_EQ(shown.opened.first().run, id);
    }
}

TEST(QuickBarView, AReceiptsUndoUnderTheBarPutsTheRunBack)
{
    QuickBarRunShown shown({ QStringLiteral("put-back-whole.jsonl") });
    const std::optional<QUuid> id = shown.ask("put my invoices in one folder");
    ASSERT_TRUE(id);
    if (const machineui::RunState::Question *waiting = shown.model().run(*id)->waitingQuestion()) {
        shown.model().answer(waiting->request.id, true);
        shown.play(*id);
    }
    ASSERT_TRUE(shown.model().run(*id)->hasEnded());
    ASSERT_TRUE(
        std::holds_alternative<machineui::RunState::UndoState::NotAsked>(shown.model().run(*id)->undo.value));

    QQuickItem *receipt = shown.arrived("PanelReceiptRow");
    ASSERT_TRUE(receipt) << "the bar shows the receipt line";
    EXPECT_TRUE(receipt->property("values").toMap().value(QStringLiteral("undo")).toBool());
    ASSERT_TRUE(QMetaObject::invokeMethod(receipt, "undoRequested"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            testing::settleModel(shown.model());
            return !std::holds_alternative<machineui::RunState::UndoState::NotAsked>(
                shown.model().run(*id)->undo.value);
        },
        3000))
        << "the bar puts the run back";
    EXPECT_TRUE(shown.opened.isEmpty()) << "undo keeps the bar where it is";
}

TEST(QuickBarView, AnEndedRunWithMoreToShowIsCutAndOpensInOrvane)
{
    const struct {
        const char *recording;
        const char *request;
        bool cut; // scrolled, with the "Open in Orvane" pill under it
    } cases[] = {
        { "web-answer.jsonl", "how many people live in Lisbon", false },
        // A card other than files is a long answer, however little room it takes.
        { "balance.jsonl", "balance the load", true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.recording);
        QuickBarRunShown shown({ QString::fromLatin1(c.recording) });
        const std::optional<QUuid> id = shown.ask(c.request);
        ASSERT_TRUE(id);
        ASSERT_TRUE(shown.model().run(*id)->hasEnded());
        EXPECT_EQ(shown.bar->belowCut(), c.cut);
        QQuickItem *pill = testing::findItem(shown.view.get(), QStringLiteral("barMoreButton"));
        ASSERT_TRUE(pill);
        QQuickItem *below = testing::findItem(shown.view.get(), QStringLiteral("belowBar"));
        ASSERT_TRUE(below);
        if (!c.cut) {
            EXPECT_FALSE(QTest::qWaitFor([&] { return testing::wholeInSight(pill); }, 500));
            EXPECT_LE(below->height(), 4 + shown.bar->layout().room() + 8) << "never past the room";
            continue;
        }
        // The area grows to take the pill in while the pill fades in: until it has, part of the pill is
        // cut off by the area's edge, and a press there reaches nothing.
        ASSERT_TRUE(orvane::test::settleUntil([&] { return testing::wholeInSight(pill); }))
            << "the pill shows whole under the run";
        EXPECT_LE(below->height(), 4 + shown.bar->layout().room() + 46 + 8) << "never past the room";
        const QPointF middle = pill->mapToScene(QPointF(pill->width() / 2, pill->height() / 2));
        QTest::mouseClick(&shown.window, Qt::LeftButton, {}, middle.toPoint());
        ASSERT_EQ(shown.opened.size(), 1);
        EXPECT_EQ(shown.opened.first().kind, SummonPanel::Place::Kind::conversation);
        EXPECT_EQ(shown.opened.first().run, id);
    }
}

TEST(QuickBarView, OnlyChangesOfWhatTheBarShowsMoveIt)
{
    QuickBarRunShown shown({ QStringLiteral("web-answer.jsonl") });
    ASSERT_FALSE(shown.view->property("keyed").toBool()) << "the first key moves nothing";
    shown.bar->typed(QStringLiteral("how many"));
    shown.bar->light(1);
    testing::settleModel(shown.model());
    EXPECT_FALSE(shown.view->property("keyed").toBool()) << "typing and the lit row move nothing";

    shown.bar->recents();
    testing::settleModel(shown.model());
    EXPECT_TRUE(shown.view->property("keyed").toBool()) << "the recent list opening moves the bar";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.view->property("keyed").toBool(); }, 3000))
        << "for as long as the content spring runs";

    ASSERT_TRUE(shown.ask("how many people live in Lisbon"));
    EXPECT_TRUE(shown.view->property("keyed").toBool()) << "a run to follow moves the bar";
}

} // namespace
} // namespace orvane::agentui

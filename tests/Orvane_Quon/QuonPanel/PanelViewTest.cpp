// The menu bar panel's view in a window over a model with three recent downloads: the arrow keys move
// the selection, Return opens the selected file one of three ways by the keys held, the pointer over a
// row selects it, Escape closes the panel, and a busy app is asked to quit only after a yes. The tray
// icon's panel itself comes back at the done card once its Balance is answered in the main window.
#include "OrvaneMachineUI/BalanceModel/BalanceModel.h"
#include "OrvaneMachineUI/BalanceModel/ProcessLook.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "Orvane_Quon/QuonPanel/PanelModel.h"
#include "Orvane_Quon/QuonPanel/PanelSearch.h"
#include "Orvane_Quon/QuonPanel/QuonMenuBarItem.h"
#include "tests/Orvane_Quon/QuonPanel/PanelLibrary.h"
#include "tests/Support/FakeWorkspace.h"
#include "tests/Support/LayoutFaults.h"
#include "tests/Support/SceneGraphRelease.h"
#include "tests/Support/VisibleItems.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QTest>
#include <qcoro/qcorofuture.h>

#include <gtest/gtest.h>
#include <memory>

namespace orvane::quon {
namespace {

FileItem panelViewFile(const QString &name)
{
    FileItem file;
    file.name = name;
    file.path = QStringLiteral("/home/ann/Downloads/") + name;
    file.contentType = QStringLiteral("public.data");
    return file;
}

struct ShownPanel {
    PanelLibrary library;
    ManualClock clock;
    PanelSearch search { library, QStringLiteral("/home/ann/Downloads"), clock };
    machineui::BalanceModel balance {
        machineui::BalanceModel::Engine {
            []() -> QCoro::Task<std::optional<BalanceFound>> { co_return std::nullopt; },
            [](QList<BalanceCandidate>, LoadReading) -> QCoro::Task<BalanceOutcome> {
                co_return BalanceOutcome {};
            },
            [](QList<LoadProcess>) -> QCoro::Task<QString> { co_return QString(); } },
        [](QList<BalanceCandidate>) -> QCoro::Task<bool> { co_return false; }
    };
    machineui::ProcessLook look { { [](qint32, const QString &) { return QString(); },
                                    [](qint32) { return QString(); }, [](qint32) { return false; } } };
    QStringList done; // what the panel asked of the application, in order
    testing::FakeWorkspace workspace;
    std::unique_ptr<PanelModel> model;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> view;

    explicit ShownPanel(const QStringList &names
                        = { QStringLiteral("Beach.jpg"), QStringLiteral("Contract.pdf"),
                            QStringLiteral("Notes.txt") })
    {
        for (const QString &name : names)
            library.folderFiles.append(panelViewFile(name));
        QCoro::waitFor(search.loadDownloads());
        PanelServices services;
        services.balance = &balance;
        services.look = &look;
        services.workspace = &workspace;
        services.open = [this](const QString &path) { done << QStringLiteral("open ") + path; };
        services.reveal = [this](const QString &path) { done << QStringLiteral("reveal ") + path; };
        services.showFolder = [this](const QString &path) { done << QStringLiteral("home ") + path; };
        services.openWindow = [this] { done << QStringLiteral("window"); };
        model = std::make_unique<PanelModel>(std::move(services), search);
        model->setClose([this] { done << QStringLiteral("close"); });

        QuonMenuBarItem::installPanelView(engine);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport OrvaneQuon\nQuonPanelView { width: 400 }", QUrl());
        view.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            { { QStringLiteral("model"), QVariant::fromValue(model.get()) } })));
        EXPECT_TRUE(view) << component.errorString().toStdString();
        if (!view)
            return;
        view->setParentItem(window.contentItem());
        window.resize(400, int(view->implicitHeight()));
        view->setHeight(view->implicitHeight());
        window.show();
        window.requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The view goes while its window still draws, and the window draws once more without it, so that
    // the scene graph lets go of the pictures it made for the view.
    ~ShownPanel()
    {
        bool drawn = false;
        QObject::connect(&window, &QQuickWindow::afterRendering, &window, [&drawn] { drawn = true; });
        view.reset();
        window.contentItem()->update();
        EXPECT_TRUE(QTest::qWaitFor([&drawn] { return drawn; }, 5000));
    }

    // The file rows, top to bottom (repeated rows belong to the item tree only).
    QList<QQuickItem *> fileRows() const
    {
        QList<QQuickItem *> rows;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (QString::fromLatin1(item->metaObject()->className())
                    .startsWith(QLatin1String("PanelFileRow")))
                rows.append(item);
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(view.get());
        std::sort(rows.begin(), rows.end(),
                  [](QQuickItem *a, QQuickItem *b) { return a->mapToScene({}).y() < b->mapToScene({}).y(); });
        return rows;
    }
};

class PanelViewTest : public ::testing::Test {
protected:
    // The software renderer: a GL context in an offscreen test keeps its textures past the window.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }
    void SetUp() override { shown = std::make_unique<ShownPanel>(); }
    // What the panel left waiting on this thread (the downloads watch resuming after its stop, the
    // window's deferred deletions) runs before the next test, so nothing outlives the test.
    void TearDown() override
    {
        shown.reset();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<ShownPanel> shown;
};

TEST_F(PanelViewTest, ArrowsMoveTheSelectionAndReturnOpensItByTheKeysHeld)
{
    ShownPanel &panel = *shown;
    ASSERT_TRUE(panel.view);
    ASSERT_EQ(panel.fileRows().size(), 3);
    EXPECT_EQ(panel.model->selected(), 0);

    QTest::keyClick(&panel.window, Qt::Key_Down);
    QTest::keyClick(&panel.window, Qt::Key_Down);
    QTest::keyClick(&panel.window, Qt::Key_Down);
    EXPECT_EQ(panel.model->selected(), 2) << "the selection stops at the last file";
    QTest::keyClick(&panel.window, Qt::Key_Up);
    EXPECT_EQ(panel.model->selected(), 1);
    EXPECT_TRUE(panel.fileRows().at(1)->property("selected").toBool());

    const QString contract = QStringLiteral("/home/ann/Downloads/Contract.pdf");
    struct Case {
        Qt::KeyboardModifiers keys;
        QString does;
    };
    const Case cases[] = {
        { Qt::NoModifier, QStringLiteral("open ") + contract },
        { Qt::AltModifier, QStringLiteral("reveal ") + contract },
        { Qt::ControlModifier, QStringLiteral("home /home/ann/Downloads") },
        { Qt::ControlModifier | Qt::AltModifier, QStringLiteral("home /home/ann/Downloads") },
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.does.toStdString());
        panel.done.clear();
        QTest::keyClick(&panel.window, Qt::Key_Return, each.keys);
        ASSERT_FALSE(panel.done.isEmpty());
        EXPECT_EQ(panel.done.first(), QStringLiteral("close")) << "the panel closes first";
        EXPECT_EQ(panel.done.value(1), each.does);
    }
}

TEST_F(PanelViewTest, ThePointerSelectsTheRowUnderItAndEscapeClosesThePanel)
{
    ShownPanel &panel = *shown;
    ASSERT_TRUE(panel.view);
    const QList<QQuickItem *> rows = panel.fileRows();
    ASSERT_EQ(rows.size(), 3);

    QTest::mouseMove(&panel.window, rows[2]->mapToScene(QPointF(20, 20)).toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.model->selected() == 2; }, 5000));
    QTest::mouseMove(&panel.window, rows[0]->mapToScene(QPointF(20, 20)).toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.model->selected() == 0; }, 5000));

    QTest::mouseClick(&panel.window, Qt::LeftButton, Qt::AltModifier,
                      rows[2]->mapToScene(QPointF(20, 20)).toPoint());
    EXPECT_EQ(
        panel.done,
        (QStringList { QStringLiteral("close"), QStringLiteral("reveal /home/ann/Downloads/Notes.txt") }));

    panel.done.clear();
    QTest::keyClick(&panel.window, Qt::Key_Escape);
    EXPECT_EQ(panel.done, QStringList { QStringLiteral("close") });
}

// With names as long as people give them, every text of the panel fits its place or is cut short on
// purpose, none is drawn over another, and every popup it opens lies inside it.
TEST_F(PanelViewTest, LongNamesFitThePanel)
{
    shown.reset();
    shown = std::make_unique<ShownPanel>(QStringList {
        QStringLiteral("Quarterly household budget and insurance paperwork for the whole family.pdf"),
        QStringLiteral("ScreenRecordingOfTheConferenceKeynoteWithoutAnySpacesAtAll.mov"),
        QStringLiteral("bad\nname.pdf") });
    ASSERT_TRUE(shown->view);
    ASSERT_EQ(shown->fileRows().size(), 3);
    const QStringList faults = test::textFaults(shown->window) + test::popupFaults(shown->window);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    EXPECT_TRUE(test::visibleTexts(shown->view.get())
                    .contains(QStringLiteral("bad") + QChar(0x21B5) + QStringLiteral("name.pdf")))
        << "a line break in a name shows as a mark";
}

// Tab walks the panel: each control it stops at shows a ring (the search field its caret) and lies in
// sight.
TEST_F(PanelViewTest, EveryControlTheTabKeyReachesShowsTheFocus)
{
    ASSERT_TRUE(shown->view);
    QStringList reached;
    const QStringList faults = test::focusFaults(shown->window, shown->view.get(), &reached);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    // The search field and the button that opens the window at least.
    EXPECT_GE(reached.size(), 2) << reached.join(u'\n').toStdString();
}

// A busy row's "Quit" asks first, over the panel: Cancel leaves the app running, Quit asks it to quit
// as its own Quit command does.
TEST_F(PanelViewTest, ABusyAppIsAskedToQuitOnlyAfterTheQuestionIsAnsweredYes)
{
    ShownPanel &panel = *shown;
    ASSERT_TRUE(panel.view);
    tools::MacApp firefox;
    firefox.name = QStringLiteral("Firefox");
    firefox.location = QUrl::fromLocalFile(QStringLiteral("/usr/share/applications/firefox.desktop"));
    firefox.processIdentifier = 4242;
    panel.workspace.running = { firefox };
    QCoro::waitFor(panel.model->readQuittable());
    ASSERT_TRUE(panel.model->quittable().contains(4242));
    BusyRow row;
    row.name = QStringLiteral("Firefox");
    row.pid = 4242;
    row.isApp = true;
    row.cpuPercent = 80;
    row.memoryBytes = quint64(1) << 30;

    // The button of the question on screen with the given name, once it can be pressed.
    const auto button = [&](const char *name) -> QQuickItem * {
        QQuickItem *found = nullptr;
        const bool shownInTime = QTest::qWaitFor(
            [&] {
                found = panel.view->findChild<QQuickItem *>(QLatin1String(name));
                return found && found->isVisible() && found->width() > 0;
            },
            5000);
        return shownInTime ? found : nullptr;
    };
    const auto press = [&](QQuickItem *item) {
        QTest::mouseClick(&panel.window, Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    };

    panel.model->askToQuit(row);
    QQuickItem *cancel = button("cancelButton");
    ASSERT_TRUE(cancel) << "no question is shown";
    EXPECT_TRUE(test::visibleTexts(panel.window.contentItem()).contains(QStringLiteral("Quit Firefox?")));
    press(cancel);
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.model->quitAsk().isEmpty(); }, 5000));
    EXPECT_TRUE(panel.workspace.acts.isEmpty()) << panel.workspace.acts.join(u' ').toStdString();

    panel.model->askToQuit(row);
    QQuickItem *quit = button("confirmButton");
    ASSERT_TRUE(quit);
    EXPECT_EQ(quit->property("text").toString(), QStringLiteral("Quit"));
    press(quit);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel.workspace.acts.isEmpty(); }, 5000));
    EXPECT_EQ(panel.workspace.acts, QStringList { QStringLiteral("quit Firefox") });
    EXPECT_TRUE(panel.model->quitAsk().isEmpty());
}

// Balance from the tray icon's panel asks in the main window, which takes the keys, and the panel
// closes as it does whenever it loses them. Once the question is answered the panel opens again, where
// it was, on the done card with what was done and Undo; an answer of no brings it back to the choice.
TEST(QuonMenuBarItemTest, ThePanelComesBackToItsBalanceOnceTheQuestionIsAnswered)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    LoadProcess render;
    render.pid = 512;
    render.started = 7200;
    render.name = QStringLiteral("render");
    BalanceCandidate slow;
    slow.action = BalanceCandidate::Slow { render };
    slow.why = QStringLiteral("Busy for a while");
    slow.preferred = true;
    const QString sentence = QStringLiteral("Moved render to a lower priority.");
    QQuickWindow main; // the main window, where the question is asked
    main.resize(600, 400);
    std::optional<QPromise<bool>> answer;
    int asked = 0;
    machineui::BalanceModel balance {
        machineui::BalanceModel::Engine {
            [slow]() -> QCoro::Task<std::optional<BalanceFound>> {
                co_return BalanceFound { { slow }, {}, {} };
            },
            [render, sentence](QList<BalanceCandidate>, LoadReading) -> QCoro::Task<BalanceOutcome> {
                co_return BalanceOutcome { sentence, { render } };
            },
            [](QList<LoadProcess>) -> QCoro::Task<QString> { co_return QString(); } },
        [&](QList<BalanceCandidate>) -> QCoro::Task<bool> {
            ++asked;
            answer.emplace();
            answer->start();
            QFuture<bool> future = answer->future();
            main.show();
            main.requestActivate();
            const bool yes = co_await future;
            co_return yes;
        }
    };
    machineui::ProcessLook look { { [](qint32, const QString &) { return QString(); },
                                    [](qint32) { return QString(); }, [](qint32) { return false; } } };
    testing::FakeWorkspace workspace;
    PanelLibrary library;
    ManualClock clock;
    QuonMenuBarItem::Made made;
    made.services.balance = &balance;
    made.services.look = &look;
    made.services.workspace = &workspace;
    made.library = &library;
    made.downloadsFolder = QStringLiteral("/home/ann/Downloads");
    made.home = QStringLiteral("/home/ann");
    made.clock = &clock;
    made.reading.lastSample = [] { return std::optional<QDateTime>(); };
    made.reading.read = []() -> QCoro::Task<> { co_return; };
    made.setPanelOpen = [](bool) {};
    QuonMenuBarItem item(std::move(made));

    const auto button = [&](const char *name) -> QQuickItem * {
        QQuickItem *found = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                found = item.panel() && item.panel()->rootObject()
                    ? item.panel()->rootObject()->findChild<QQuickItem *>(QLatin1String(name))
                    : nullptr;
                return found && found->isVisible() && found->width() > 0 && found->isEnabled();
            },
            5'000);
        return shown ? found : nullptr;
    };
    for (const bool yes : { false, true }) {
        SCOPED_TRACE(yes ? "yes" : "no");
        item.openPanel(QRectF(40, 0, 0, 0));
        ASSERT_TRUE(QTest::qWaitForWindowActive(item.panel()));
        if (balance.phaseName() != QStringLiteral("found")) {
            balance.startCheck();
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return balance.phaseName() == QStringLiteral("found"); }, 5'000));
        }
        const QRect frame = item.panel()->geometry();
        QQuickItem *apply = button("balance");
        ASSERT_TRUE(apply);
        QTest::mouseClick(item.panel(), Qt::LeftButton, {},
                          apply->mapToScene(QPointF(apply->width() / 2, apply->height() / 2)).toPoint());
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5'000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !item.isOpen(); }, 5'000))
            << "the main window took the keys";
        answer->addResult(yes);
        answer->finish();
        answer.reset();
        ASSERT_TRUE(QTest::qWaitFor([&] { return item.isOpen(); }, 5'000)) << "the panel came back";
        EXPECT_EQ(item.panel()->geometry().topLeft(), frame.topLeft());
        if (!yes) {
            EXPECT_TRUE(button("balance")) << "back to the choice";
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return balance.phaseName() == QStringLiteral("done"); }, 5'000));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return test::visibleTexts(item.panel()->contentItem()).contains(sentence); }, 5'000));
        EXPECT_TRUE(button("undo"));
    }
    EXPECT_EQ(asked, 2);
    item.closePanel();
    item.panel()->setSource(QUrl());
    test::releaseSceneGraphTextures(*item.panel());
}

} // namespace
} // namespace orvane::quon

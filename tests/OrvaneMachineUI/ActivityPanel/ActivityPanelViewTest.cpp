// The activity panel in a QML engine: the Show picker hides the tabs and their body; the Agents tab
// drops the table's controls; the CPU mode picker is on the CPU tab only; the confirmation shows the
// pending request's words by target and force, and its Cancel clears the request, quits nothing and
// leaves the process sheet open; an item's row draws its sparkline from the history it is given.
#include "CheckupTestFakes.h"
#include "OrvaneDesign/Motion/FigureText.h"
#include "OrvaneMachineUI/BalanceModel/ProcessLook.h"
#include "OrvaneMachineUI/Checkup/CheckupModel.h"
#include "OrvaneMachineUI/Checkup/CheckupPageState.h"
#include "OrvaneMachineUI/Checkup/UsageCharts.h"
#include "OrvaneMachineUI/MachineUIModule.h"
#include "OrvaneSpec/Health/RunningAgents.h"
#include "OrvaneSpec/HealthServices/CheckupProviding.h"
#include "ViewTestSupport.h"
#include "tests/Support/QmlWarnings.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <private/qquickitem_p.h>
#include <private/qquickwindow_p.h>
#include <set>
#include <string>
#include <vector>

namespace orvane::machineui {
namespace {

class PanelViewCheckups : public CheckupProviding {
public:
    QCoro::Task<MacCheckup> checkup(std::optional<VitalsSnapshot>) override { co_return MacCheckup(); }
    QCoro::Task<QList<CheckupPoint>> history() override { co_return QList<CheckupPoint>(); }
    QCoro::Task<void> forgetSlowChecks() override { co_return; }
};

// The page's state over a real model whose sources stay silent.
template <typename Activity = testing::SilentActivity> struct PageStateOver {
    PanelViewCheckups checkups;
    Activity activity;
    testing::NoDesktopApps apps;
    CheckupModel model { checkups, activity, [] { return std::optional<VitalsSnapshot>(); }, {} };
    CheckupPageState pageState { model, apps, QLocale(QLocale::English, QLocale::UnitedStates) };
};
using SilentPageState = PageStateOver<>;

// Answers the sample it holds.
class AnsweringActivity final : public ActivityProviding {
public:
    std::optional<ActivitySample> next;
    QCoro::Task<std::optional<ActivitySample>> sample(ActivityNeeds) override
    {
        co_return std::as_const(next);
    }
    QCoro::Task<ProcessDetails> details(ProcessRow) override { co_return ProcessDetails(); }
    std::optional<QString> refusalToQuit(const ProcessRow &) const override { return std::nullopt; }
    QCoro::Task<QuitOutcome> quit(ProcessRow, bool) override { co_return QuitOutcome(); }
    std::optional<QString> refusalToQuitSession(const AgentSession &) const override { return std::nullopt; }
    QCoro::Task<QuitOutcome> quitSession(AgentSession, bool) override { co_return QuitOutcome(); }
};

// The panel on screen over that state; items are found by name through the visual tree, where the
// window's items (the overlay's dialog and sheet among them) hang.
template <typename State = SilentPageState> struct PanelOnScreenOver : State {
    using State::pageState;
    QQmlEngine engine;
    QQuickWindow shownIn;
    std::unique_ptr<QQuickItem> panel;
    std::optional<testing::ShownView> onScreen;

    PanelOnScreenOver()
    {
        installMachineUI(engine);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport OrvaneMachineUI\n"
                          "ActivityPanel { width: 1200; height: 800 }",
                          QUrl());
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
        panel.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            { { QStringLiteral("pageState"), QVariant::fromValue(&pageState) } })));
        EXPECT_TRUE(panel) << component.errorString().toStdString();
        if (panel)
            onScreen.emplace(shownIn, panel, QSize(1200, 800));
    }

    QQuickItem *top() const
    {
        QQuickItem *content = shownIn.contentItem();
        return content->parentItem() ? content->parentItem() : content;
    }
    static QQuickItem *under(QQuickItem *from, const QString &name)
    {
        for (QQuickItem *child : from->childItems()) {
            if (child->objectName() == name)
                return child;
            if (QQuickItem *found = under(child, name))
                return found;
        }
        return nullptr;
    }
    QQuickItem *item(const char *name) const
    {
        QQuickItem *found = under(top(), QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    // A view not shown may be out of the tree altogether.
    bool shown(const char *name) const
    {
        QQuickItem *found = under(top(), QString::fromLatin1(name));
        return found && found->isVisible();
    }
    // The confirmation and the process sheet are popups: objects of the panel, not items of its tree.
    QObject *dialog() const { return panel->findChild<QObject *>(QStringLiteral("activity.confirmQuit")); }
    bool sheetShown() const
    {
        const QObject *sheet = panel->findChild<QObject *>(QStringLiteral("activity.sheet"));
        return sheet && sheet->property("visible").toBool();
    }
};
using PanelOnScreen = PanelOnScreenOver<>;

TEST(ActivityPanelViewTest, PickersControlsAndConfirmation)
{
    PanelOnScreen screen;
    ASSERT_TRUE(screen.panel);
    CheckupModel &model = screen.model;
    testing::SilentActivity &activity = screen.activity;
    const auto shown = [&](const char *name) { return screen.shown(name); };

    EXPECT_TRUE(shown("activity.summary"));
    EXPECT_FALSE(shown("activity.tabs"));
    EXPECT_FALSE(shown("activity.totals"));
    EXPECT_FALSE(shown("activity.table"));

    model.setShowsAll(true);
    EXPECT_FALSE(shown("activity.summary"));
    EXPECT_TRUE(shown("activity.tabs"));
    EXPECT_TRUE(shown("activity.cpuMode"));
    EXPECT_TRUE(shown("activity.grouped"));
    EXPECT_TRUE(shown("activity.table"));
    EXPECT_TRUE(shown("table.loading"));

    model.setPerCore(true);
    model.setTab(ActivityTab::memory);
    EXPECT_FALSE(shown("activity.cpuMode"));
    EXPECT_TRUE(shown("activity.search"));
    EXPECT_TRUE(model.perCore());

    model.setTab(ActivityTab::agents);
    EXPECT_FALSE(shown("activity.controls"));
    EXPECT_FALSE(shown("activity.search"));
    EXPECT_FALSE(shown("activity.totals"));
    EXPECT_FALSE(shown("activity.table"));
    EXPECT_TRUE(shown("activity.agents"));

    ProcessRow mail;
    mail.pid = 40;
    mail.name = QStringLiteral("Mail");
    model.askToQuit(mail, true);
    QObject *dialog = screen.dialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->property("visible").toBool());
    EXPECT_EQ(dialog->property("title").toString(), "Force Quit Mail?");
    QObject *cancel = screen.item("activity.confirmQuit.cancel");
    ASSERT_TRUE(cancel);
    QMetaObject::invokeMethod(cancel, "clicked");
    EXPECT_FALSE(model.quitAsk());
    EXPECT_FALSE(dialog->property("visible").toBool());
    EXPECT_EQ(activity.quits, 0);

    model.askToQuit(mail, false);
    QObject *act = screen.item("activity.confirmQuit.act");
    ASSERT_TRUE(act);
    EXPECT_EQ(act->property("text").toString(), "Quit");
    QMetaObject::invokeMethod(act, "clicked");
    EXPECT_EQ(activity.quits, 1);
    EXPECT_FALSE(model.quitAsk());
}

// The texts drawn under an item whose words begin with `start`.
QList<QQuickItem *> textsUnder(QQuickItem *from, const QString &start)
{
    QList<QQuickItem *> found;
    for (QQuickItem *child : from->childItems()) {
        if (child->property("truncated").isValid() && child->property("text").toString().startsWith(start))
            found.append(child);
        found += textsUnder(child, start);
    }
    return found;
}

TEST(ActivityPanelViewTest, TheCPUColumnAndItsPickerShowTheirWholeTitles)
{
    PanelOnScreen screen;
    ASSERT_TRUE(screen.panel);
    screen.model.setShowsAll(true);
    QQuickItem *picker = screen.item("activity.cpuMode");
    QQuickItem *header = screen.item("table.header");
    ASSERT_TRUE(picker && header);
    for (const bool perCore : { false, true }) {
        screen.model.setPerCore(perCore);
        const QString choice
            = perCore ? QStringLiteral("% of one core") : QStringLiteral("% of the computer");
        const QString title
            = perCore ? QStringLiteral("% CPU (per core)") : QStringLiteral("% of the computer");
        // The header's delegates are made again in a later polish: a generous wait, no timing asserted.
        for (int tries = 0; tries < 500 && textsUnder(header, title).size() != 1; ++tries)
            QTest::qWait(10);
        const QList<QQuickItem *> chosen = textsUnder(picker, choice);
        ASSERT_EQ(chosen.size(), 1) << perCore;
        EXPECT_FALSE(chosen[0]->property("truncated").toBool()) << "the picker reads " << perCore;
        const QList<QQuickItem *> headings = textsUnder(header, title);
        ASSERT_EQ(headings.size(), 1) << perCore;
        EXPECT_FALSE(headings[0]->property("truncated").toBool()) << "the column's title, " << perCore;
    }
}

// The confirmation's words follow the request's target and force; Cancel answers nothing, clears the
// request and leaves the process sheet that asked open.
TEST(ActivityPanelViewTest, ConfirmationWordsByTargetAndForceAndCancelKeepsTheSheet)
{
    const QString forced = QStringLiteral("It closes at once, without saving. Anything not saved is lost.");
    struct Case {
        bool session;
        bool force;
        QString title;
        QString button;
        QString message;
    };
    const Case cases[] = {
        { false, false, "Quit Mail?", "Quit",
          "It is asked to quit, as Quit in its own menu does: it may ask you to save first." },
        { false, true, "Force Quit Mail?", "Force Quit", forced },
        { true, false, "End this Claude Code session?", "End Session",
          "Every process in the session is asked to quit: its helpers first, then the session itself. Work "
          "it "
          "has not saved may be lost." },
        { true, true, "Force end this Claude Code session?", "Force Quit", forced },
    };

    PanelOnScreen screen;
    ASSERT_TRUE(screen.panel);
    ProcessRow mail;
    mail.pid = 40;
    mail.name = QStringLiteral("Mail");
    AgentSession session;
    session.root.pid = 41;
    session.root.name = QStringLiteral("node");
    session.processes = { session.root };
    RunningAgent agent;
    agent.id = QStringLiteral("claude");
    agent.name = QStringLiteral("Claude Code");
    agent.sessions = { session };
    screen.model.setDetail(mail);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.sheetShown(); }));

    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        if (c.session)
            screen.model.askToQuitSession(session, agent, c.force);
        else
            screen.model.askToQuit(mail, c.force);
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.dialog()->property("visible").toBool(); }));
        EXPECT_EQ(screen.dialog()->property("title").toString(), c.title);
        EXPECT_EQ(screen.item("activity.confirmQuit.act")->property("text").toString(), c.button);
        const auto *state = screen.panel->property("state").value<QObject *>();
        ASSERT_TRUE(state);
        EXPECT_EQ(state->property("quitMessage").toString(), c.message);

        QMetaObject::invokeMethod(screen.item("activity.confirmQuit.cancel"), "clicked");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !screen.dialog()->property("visible").toBool(); }));
        EXPECT_FALSE(screen.model.quitAsk());
        EXPECT_TRUE(screen.model.detail()) << "the sheet that asked stays open";
        EXPECT_TRUE(screen.sheetShown());
    }
    EXPECT_EQ(screen.activity.quits, 0);
}

// An item's sparkline draws the recent processor use the group card hands the row (from the slice's map
// of histories by item).
TEST(ActivityPanelViewTest, AnItemsSparklineDrawsItsHistory)
{
    SilentPageState page;
    QQmlEngine engine;
    installMachineUI(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport OrvaneMachineUI\n"
                      "ItemRow { property var histories: ({}); width: 600; height: 92; "
                      "history: histories.mail ?? [] }",
                      QUrl());
    const QList<double> history { 5, 40, 20, 80 };
    std::unique_ptr<QObject> row(component.createWithInitialProperties(
        { { "state", QVariant::fromValue(&page.pageState) },
          { "group", QStringLiteral("apps") },
          { "index", 0 },
          { "histories", QVariantMap { { "mail", QVariant::fromValue(history) } } } }));
    ASSERT_TRUE(row) << component.errorString().toStdString();
    QObject *line = row->findChild<QObject *>(QStringLiteral("sparkline"));
    ASSERT_TRUE(line);
    QList<QPointF> drawn;
    for (const QVariant &point : line->property("path").toList())
        drawn.append(point.toPointF());
    EXPECT_EQ(drawn.size(), history.size());
    EXPECT_EQ(drawn, sparklinePoints(history, 120, 18));
}

// A row's process icon is made only for an item with a process: when the row's item goes (the group
// shrank and the slot shows its placeholder) or is one that names no app or kind, the icon's bindings
// are never handed undefined.
TEST(ActivityPanelViewTest, AnItemRowWhoseItemChangesWarnsOfNothing)
{
    SilentPageState page;
    QQmlEngine engine;
    installMachineUI(engine);
    ProcessLook look({ [](qint32, const QString &) { return QString(); }, [](qint32) { return QString(); },
                       [](qint32) { return false; } });
    const test::QmlWarnings warnings;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport OrvaneMachineUI\nItemRow { width: 600; height: 92 }", QUrl());
    const QVariantMap worker { { "id", "worker" },          { "pid", 42 }, { "name", "worker" },
                               { "processName", "worker" }, { "app", "" }, { "kind", "app" } };
    std::unique_ptr<QObject> row(
        component.createWithInitialProperties({ { "state", QVariant::fromValue(&page.pageState) },
                                                { "group", QStringLiteral("apps") },
                                                { "index", 0 },
                                                { "look", QVariant::fromValue(&look) },
                                                { "item", worker } }));
    ASSERT_TRUE(row) << component.errorString().toStdString();
    const QVariantMap bare { { "id", "bare" }, { "pid", 7 }, { "name", "bare" } };
    for (const QVariantMap &item : { QVariantMap(), bare, worker, QVariantMap() }) {
        row->setProperty("item", item);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(warnings.messages(), QStringList()) << warnings.messages().join(u'\n').toStdString();
}

// The table's figures change in place with equal digits, without rolling: a table of every process
// changes dozens of them each sample, and a roll of each drew the whole table for every frame of it.
TEST(ActivityPanelViewTest, TheTablesFiguresChangeWithoutRolling)
{
    PanelOnScreenOver<PageStateOver<AnsweringActivity>> screen;
    ASSERT_TRUE(screen.panel);
    screen.model.setShowsAll(true);
    const auto read = [&](double cpu) {
        ActivitySample sample;
        for (qint32 pid = 1; pid <= 3; ++pid) {
            ProcessRow row;
            row.pid = pid;
            row.name = QStringLiteral("worker %1").arg(pid);
            row.user = QStringLiteral("ada");
            row.cpuPercent = cpu * pid;
            row.memory = quint64(pid) << 20;
            sample.rows.append(row);
        }
        screen.activity.next = sample;
        QCoro::waitFor(screen.model.readActivity());
    };
    QQuickItem *tree = screen.item("table.tree");
    ASSERT_TRUE(tree);
    // The figures, and the places and parts of any figure that could roll.
    const std::function<void(QQuickItem *, const std::function<bool(QQuickItem *)> &, QList<QQuickItem *> &)>
        collect
        = [&](QQuickItem *item, const std::function<bool(QQuickItem *)> &wanted, QList<QQuickItem *> &found) {
              for (QQuickItem *child : item->childItems()) {
                  if (wanted(child))
                      found.append(child);
                  collect(child, wanted, found);
              }
          };
    const auto figures = [&] {
        QList<QQuickItem *> found;
        collect(
            tree, [](QQuickItem *item) { return qobject_cast<design::FigureText *>(item) != nullptr; },
            found);
        return found;
    };
    const auto rollingParts = [&] {
        QList<QQuickItem *> found;
        collect(
            tree,
            [](QQuickItem *item) {
                return item->objectName() == QStringLiteral("rollingPlace")
                    || item->objectName() == QStringLiteral("rollingParts");
            },
            found);
        return found;
    };
    read(1.5);
    // The cells are made in a later polish: a generous wait, no timing asserted.
    for (int tries = 0; tries < 500 && figures().isEmpty(); ++tries)
        QTest::qWait(10);
    const auto shown = [&] {
        QStringList texts;
        for (QQuickItem *figure : figures())
            texts.append(figure->property("text").toString());
        return texts.join(QLatin1Char('|'));
    };
    const QString before = shown();
    read(7.25);
    ASSERT_NE(shown(), before) << "the figures changed";
    for (QQuickItem *figure : figures())
        EXPECT_TRUE(figure->childItems().isEmpty()) << figure->property("text").toString().toStdString();
    EXPECT_TRUE(rollingParts().isEmpty()) << "a figure of the table can roll";
}

// A new reading changes what the totals card's figures and chart and the summary's memory rows show,
// and keeps the items that show them: a list handed to a repeater as its model made every one of them
// again each sample (and a figure made again shows its new value without rolling to it).
TEST(ActivityPanelViewTest, ANewReadingKeepsTheTotalsAndTheSummarysParts)
{
    PanelOnScreenOver<PageStateOver<AnsweringActivity>> screen;
    ASSERT_TRUE(screen.panel);
    const auto read = [&](int second, double cpu, quint64 memory) {
        ActivitySample sample;
        for (qint32 pid = 1; pid <= 2; ++pid) {
            ProcessRow row;
            row.pid = pid;
            row.name = QStringLiteral("worker %1").arg(pid);
            row.user = QStringLiteral("ada");
            row.cpuPercent = cpu * pid;
            row.memory = memory * quint64(pid);
            row.realMemory = row.memory;
            sample.rows.append(row);
        }
        sample.totals.date = QDateTime(QDate(2026, 3, 2), QTime(14, 41, second));
        sample.totals.cpu = cpu / 100;
        sample.totals.cpuUser = cpu / 200;
        sample.totals.cpuSystem = cpu / 200;
        sample.totals.memoryUsed = memory * 3;
        sample.totals.memoryTotal = memory * 10;
        sample.totals.processes = 2;
        sample.agents.emplace(); // the summary is made from a sample with the agents' reading
        screen.activity.next = sample;
        QCoro::waitFor(screen.model.readActivity());
    };
    const std::function<void(QQuickItem *, const std::function<bool(QQuickItem *)> &, QList<QQuickItem *> &)>
        collect
        = [&](QQuickItem *item, const std::function<bool(QQuickItem *)> &wanted, QList<QQuickItem *> &found) {
              for (QQuickItem *child : item->childItems()) {
                  if (wanted(child))
                      found.append(child);
                  collect(child, wanted, found);
              }
          };
    const auto under = [&](const char *name, const std::function<bool(QQuickItem *)> &wanted) {
        QList<QQuickItem *> found;
        if (QQuickItem *from = screen.item(name))
            collect(from, wanted, found);
        return found;
    };
    const auto figures = [&] {
        return under("activity.totals", [](QQuickItem *item) {
            return item->metaObject()->indexOfProperty("shownFigure") >= 0;
        });
    };
    const auto memoryRows = [&] {
        return under("activity.summary",
                     [](QQuickItem *item) { return item->objectName() == QStringLiteral("memoryRow"); });
    };
    const auto texts = [](const QList<QQuickItem *> &items, const char *property) {
        QStringList all;
        for (QQuickItem *item : items)
            all.append(item->property(property).toString());
        return all.join(QLatin1Char('|'));
    };

    read(0, 10, 100 << 20);
    read(2, 20, 200 << 20);
    const QList<QQuickItem *> summaryRows = memoryRows();
    ASSERT_FALSE(summaryRows.isEmpty());
    screen.model.setShowsAll(true);
    for (int tries = 0; tries < 500 && figures().isEmpty(); ++tries)
        QTest::qWait(10);
    const QList<QQuickItem *> shown = figures();
    ASSERT_FALSE(shown.isEmpty());
    const QString before = texts(shown, "text");

    read(4, 55, 700 << 20);
    EXPECT_EQ(figures(), shown) << "the same figures";
    EXPECT_NE(texts(figures(), "text"), before) << "showing the new values";
    screen.model.setShowsAll(false);
    read(6, 35, 900 << 20);
    EXPECT_EQ(memoryRows(), summaryRows) << "the same memory rows";
    QStringList memories;
    for (QQuickItem *row : memoryRows())
        memories.append(
            QString::number(row->property("modelData").toMap().value(QStringLiteral("memory")).toDouble()));
    EXPECT_TRUE(std::any_of(memories.cbegin(), memories.cend(), [](const QString &m) {
        return m.toDouble() >= double(900 << 20);
    })) << memories.join(QLatin1Char(',')).toStdString();
}

// A computer of two apps of two processes each, three helpers, three system processes and an agent with
// two sessions, every figure scaled by `load` and the processor times grown by the reading's `second`: the
// same processes at every reading.
ActivitySample sameProcesses(int second, double load)
{
    ActivitySample sample;
    const auto add
        = [&](qint32 pid, const char *name, ProcessKind kind, const char *app, double cpu, quint64 mib) {
              ProcessRow row;
              row.pid = pid;
              row.parent = 1;
              row.name = QString::fromUtf8(name);
              if (app)
                  row.app = QString::fromUtf8(app);
              row.user = QStringLiteral("ada");
              row.isOwn = kind != ProcessKind::system;
              row.kind = kind;
              row.cpuPercent = cpu * load;
              row.cpuSeconds = 600 * cpu + second; // grows with every reading, as a running process's does
              row.memory = quint64(double(mib << 20) * load);
              row.realMemory = row.memory;
              row.started = QDateTime(QDate(2026, 3, 2), QTime(9, 0));
              sample.rows.append(row);
              return row;
          };
    add(100, "Mail", ProcessKind::app, "Mail", 21, 300);
    add(101, "Mail Helper", ProcessKind::background, "Mail", 3, 80);
    add(110, "Browser", ProcessKind::app, "Browser", 42, 600);
    add(111, "Browser Tab", ProcessKind::background, "Browser", 13, 400);
    add(200, "indexer", ProcessKind::background, nullptr, 7, 120);
    add(201, "syncd", ProcessKind::background, nullptr, 2, 60);
    add(202, "printer", ProcessKind::background, nullptr, 1, 20);
    add(300, "systemd", ProcessKind::system, nullptr, 1, 30);
    add(301, "Xorg", ProcessKind::system, nullptr, 11, 200);
    add(302, "pipewire", ProcessKind::system, nullptr, 4, 50);
    AgentSession first;
    first.root = add(400, "claude", ProcessKind::background, nullptr, 16, 200);
    ProcessRow child = add(401, "node", ProcessKind::background, nullptr, 6, 60);
    child.parent = 400;
    first.processes = { first.root, child };
    AgentSession other;
    other.root = add(410, "claude", ProcessKind::background, nullptr, 5, 40);
    other.processes = { other.root };
    RunningAgent agent;
    agent.id = QStringLiteral("claude");
    agent.name = QStringLiteral("Claude Code");
    agent.sessions = { first, other };
    const quint64 memoryTotal = quint64(16) << 30;
    sample.agents = AgentsReading::of({ agent }, 4, memoryTotal);
    for (ProcessRow &row : sample.rows)
        if (row.pid >= 400)
            row.agent = agent.name;
    sample.totals.date = QDateTime(QDate(2026, 3, 2), QTime(14, 0, second));
    sample.totals.cpu = 0.4 * load;
    sample.totals.cpuUser = 0.25 * load;
    sample.totals.cpuSystem = 0.15 * load;
    sample.totals.memoryUsed = quint64(double(quint64(6) << 30) * load);
    sample.totals.memoryTotal = memoryTotal;
    sample.totals.processes = int(sample.rows.size());
    return sample;
}

// Every text drawn under `from`, joined.
QString drawnTexts(QQuickItem *from)
{
    QStringList texts;
    const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        for (QQuickItem *child : item->childItems()) {
            if (child->isVisible()
                && (child->property("truncated").isValid() || qobject_cast<design::FigureText *>(child)))
                texts.append(child->property("text").toString());
            walk(child);
        }
    };
    walk(from);
    return texts.join(QLatin1Char('|'));
}

// A look, as the application's panel has: the rows then draw their processes' icons. Kept apart so that
// it outlives the panel that holds it.
struct PlainLook {
    ProcessLook look { { [](qint32, const QString &) { return QString(); }, [](qint32) { return QString(); },
                         [](qint32) { return false; } } };
};

// The panel on screen with that look, over an activity that answers the sample it is handed.
struct LookedPanelOnScreen : PlainLook, PanelOnScreenOver<PageStateOver<AnsweringActivity>> {
    LookedPanelOnScreen()
    {
        if (panel)
            panel->setProperty("look", QVariant::fromValue(&look));
    }
    void read(const ActivitySample &sample)
    {
        activity.next = sample;
        QCoro::waitFor(model.readActivity());
    }
};

// A reading of the same processes changes the figures shown and makes no item again, on every view of
// the panel: a repeater handed a new list, or a new count, as its model made all its delegates again at
// every reading, which cost most of the panel's processor time.
TEST(ActivityPanelViewTest, AReadingOfTheSameProcessesMakesNoItemAgain)
{
    LookedPanelOnScreen screen;
    ASSERT_TRUE(screen.panel);
    int second = 0;
    // Each reading is drawn before the next, as the window draws between readings two seconds apart:
    // the views lay out their rows at their polish, so when a frame came between two readings decided
    // which figures each cell went through.
    const auto read = [&](double load) {
        screen.read(sameProcesses(second += 2, load));
        testing::drawTwice(screen.shownIn);
    };
    const struct {
        const char *name;
        bool all;
        ActivityTab tab;
    } views[] = {
        { "what is using the computer", false, ActivityTab::cpu },
        { "every process by processor", true, ActivityTab::cpu },
        { "every process by memory", true, ActivityTab::memory },
        { "the agents", true, ActivityTab::agents },
    };
    for (const auto &view : views) {
        SCOPED_TRACE(view.name);
        // The view's change reads at once, beside the case's own readings, and may end before or after
        // the first of them: it reads the same sample, so the figures shown follow one history.
        const ActivitySample first = sameProcesses(second += 2, 1.0);
        screen.activity.next = first;
        screen.model.setShowsAll(view.all);
        screen.model.setTab(view.tab);
        // The first readings start the charts and the items' histories.
        screen.read(first);
        testing::drawTwice(screen.shownIn);
        for (const double load : { 1.05, 1.1 })
            read(load);
        const QString before = drawnTexts(screen.top());
        const testing::ItemCensus census(screen.top());
        for (const double load : { 1.15, 1.2, 1.25 })
            read(load);
        EXPECT_NE(drawnTexts(screen.top()), before) << "the figures moved on";
        EXPECT_EQ(census.made(), "");
        EXPECT_EQ(census.gone(), 0);
    }
}

// The items under `from` that pass `wanted`.
QList<QQuickItem *> itemsUnder(QQuickItem *from, const std::function<bool(QQuickItem *)> &wanted)
{
    QList<QQuickItem *> found;
    for (QQuickItem *child : from->childItems()) {
        if (wanted(child))
            found.append(child);
        found += itemsUnder(child, wanted);
    }
    return found;
}

// Where an item lies: its type and the names of the items it lies in, innermost first.
std::string placeOf(const QQuickItem *item)
{
    QStringList names { QString::fromLatin1(item->metaObject()->className()) };
    for (const QQuickItem *at = item; at; at = at->parentItem())
        if (!at->objectName().isEmpty())
            names.append(at->objectName());
    return names.join(QStringLiteral(" < ")).toStdString();
}

// What asks a window for its next frame: the items marked to be drawn again and those waiting for
// their polish, read from the window's own lists before the frame takes them.
class FrameAsks {
public:
    explicit FrameAsks(QQuickWindow &window)
        : m_window(window)
    {
        // A frame drawn meanwhile takes the lists: they are read as it starts.
        m_connection = QObject::connect(
            &window, &QQuickWindow::beforeSynchronizing, &window, [this] { read(); }, Qt::DirectConnection);
    }
    FrameAsks(const FrameAsks &) = delete;
    FrameAsks &operator=(const FrameAsks &) = delete;
    ~FrameAsks() { QObject::disconnect(m_connection); }

    // Every place that asked, so far, each once.
    std::vector<std::string> places()
    {
        read();
        return { m_places.cbegin(), m_places.cend() };
    }

private:
    void read()
    {
        auto *window = QQuickWindowPrivate::get(&m_window);
        for (QQuickItem *item = window->dirtyItemList; item;
             item = QQuickItemPrivate::get(item)->nextDirtyItem)
            m_places.insert(placeOf(item));
        for (QQuickItem *item : std::as_const(window->itemsToPolish))
            m_places.insert("polish " + placeOf(item));
    }

    QQuickWindow &m_window;
    QMetaObject::Connection m_connection;
    std::set<std::string> m_places;
};

// A reading whose figures are all those of the last asks the window for a frame for the chart alone,
// which has a new point to draw: a text or a view that took its figures again, or an item hidden in
// the window that followed the reading, asked for a frame that drew nothing new.
TEST(ActivityPanelViewTest, AReadingThatChangesNoFigureAsksForTheChartsFrameAlone)
{
    LookedPanelOnScreen screen;
    ASSERT_TRUE(screen.panel);
    const auto read = [&](int second, double load) { screen.read(sameProcesses(second, load)); };
    const struct {
        const char *name;
        ActivityTab tab;
        const char *chart;
    } views[] = {
        { "every process by processor", ActivityTab::cpu, "totals.chart" },
        { "every process by memory", ActivityTab::memory, "totals.chart" },
        { "the agents", ActivityTab::agents, "agents.chart" },
    };
    screen.model.setShowsAll(true);
    int second = 0;
    for (const auto &view : views) {
        SCOPED_TRACE(view.name);
        screen.model.setTab(view.tab);
        for (const double load : { 1.0, 1.05, 1.1 })
            read(second += 2, load);
        // Until every roll the readings set off is over (a roll's last steps draw nothing, and its parts
        // go when it comes to rest) and the window has nothing left to draw.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            testing::drawFrame(screen.shownIn);
            const bool rolling = !itemsUnder(screen.top(), [](QQuickItem *item) {
                                      return item->objectName() == QLatin1String("rollingParts");
                                  }).isEmpty();
            return !rolling && FrameAsks(screen.shownIn).places().empty();
        }));
        const std::string before = drawnTexts(screen.top()).toStdString();
        FrameAsks asks(screen.shownIn);
        read(second, 1.1);
        const std::vector<std::string> places = asks.places();
        const auto inChart
            = [&](const std::string &place) { return place.find(view.chart) != std::string::npos; };
        EXPECT_TRUE(std::any_of(places.cbegin(), places.cend(), inChart)) << "the chart drew its new point";
        std::vector<std::string> others;
        std::copy_if(places.cbegin(), places.cend(), std::back_inserter(others),
                     [&](const std::string &place) { return !inChart(place); });
        EXPECT_EQ(others, std::vector<std::string>());
        testing::drawTwice(screen.shownIn);
        EXPECT_EQ(drawnTexts(screen.top()).toStdString(), before) << "no figure changed";
    }
}

// A sample of background processes of one user, each with its pid, name and share of the processor.
struct BusyProcess {
    qint32 pid;
    const char *name;
    double cpu;
};
ActivitySample busySample(const std::vector<BusyProcess> &processes)
{
    ActivitySample sample;
    for (const BusyProcess &process : processes) {
        ProcessRow row;
        row.pid = process.pid;
        row.parent = 1;
        row.name = QString::fromUtf8(process.name);
        row.user = QStringLiteral("ada");
        row.isOwn = true;
        row.kind = ProcessKind::background;
        row.cpuPercent = process.cpu;
        row.cpuSeconds = 600;
        row.memory = quint64(300) << 20;
        row.realMemory = row.memory;
        row.started = QDateTime(QDate(2026, 3, 2), QTime(9, 0));
        sample.rows.append(row);
    }
    return sample;
}

// The name column draws each name once, in its name cell: the cell's hidden figure text had read the
// name too and, for a name with digits (python3, kworker/0:1), laid it out a character a cell, made
// again whenever a reused cell took a name of another length (processes trading places in the table of
// every process, at nearly every reading).
TEST(ActivityPanelViewTest, TheNameColumnLaysOutNoHiddenFigureOfTheName)
{
    ProcessLook look({ [](qint32, const QString &) { return QString(); }, [](qint32) { return QString(); },
                       [](qint32) { return false; } });
    PanelOnScreenOver<PageStateOver<AnsweringActivity>> screen;
    ASSERT_TRUE(screen.panel);
    screen.panel->setProperty("look", QVariant::fromValue(&look));
    screen.model.setShowsAll(true);
    screen.model.setTab(ActivityTab::cpu);
    // Each reading the two busiest trade places.
    const auto read = [&](bool swapped) {
        screen.activity.next = busySample({ { 100, "python3", swapped ? 21.0 : 42.0 },
                                            { 101, "kworker/0:1-events", swapped ? 42.0 : 21.0 },
                                            { 102, "cc1plus", 11.0 } });
        QCoro::waitFor(screen.model.readActivity());
    };
    QQuickItem *table = screen.item("table.tree");
    ASSERT_TRUE(table);
    for (const bool swapped : { false, true, false, true }) {
        SCOPED_TRACE(swapped);
        read(swapped);
        testing::drawTwice(screen.shownIn);
        EXPECT_TRUE(drawnTexts(table).contains(QStringLiteral("kworker/0:1-events")));
        QStringList hidden;
        for (QQuickItem *name : itemsUnder(table, [](QQuickItem *item) {
                 return item->isVisible() && item->property("isName").toBool()
                     && item->property("display").isValid();
             })) {
            for (QQuickItem *figure : itemsUnder(name, [](QQuickItem *item) {
                     return !item->isVisible()
                         && QByteArray(item->metaObject()->className()).startsWith("RollingText");
                 })) {
                hidden.append(figure->property("text").toString());
                for (QQuickItem *text : itemsUnder(figure, [](QQuickItem *item) {
                         return item->inherits("QQuickText") && !item->property("text").toString().isEmpty();
                     }))
                    hidden.append(text->property("text").toString());
            }
        }
        hidden.removeAll(QString());
        EXPECT_EQ(hidden.join(u' ').toStdString(), "");
    }
}

// Every process on the processor tab, with a look that notes the names it is asked for; each reading is
// drawn twice.
struct BusyTableOnScreen {
    QStringList looked;
    ProcessLook look { { [this](qint32, const QString &name) {
                            looked.append(name);
                            return QString();
                        },
                         [](qint32) { return QString(); }, [](qint32) { return false; } } };
    PanelOnScreenOver<PageStateOver<AnsweringActivity>> screen;
    QQuickItem *table = nullptr;

    BusyTableOnScreen()
    {
        if (!screen.panel)
            return;
        screen.panel->setProperty("look", QVariant::fromValue(&look));
        screen.model.setShowsAll(true);
        screen.model.setTab(ActivityTab::cpu);
        table = screen.item("table.tree");
    }
    void read(const std::vector<BusyProcess> &processes)
    {
        screen.activity.next = busySample(processes);
        QCoro::waitFor(screen.model.readActivity());
        testing::drawTwice(screen.shownIn);
    }
    // The cell the view shows at a place; none where it shows none.
    QQuickItem *cellAt(int column, int row) const
    {
        QQuickItem *cell = nullptr;
        QMetaObject::invokeMethod(table, "itemAtCell", Q_RETURN_ARG(QQuickItem *, cell),
                                  Q_ARG(QPoint, QPoint(column, row)));
        return cell;
    }
    // The names in the view's rows, sorted (a pooled cell is not drawn, but stays visible).
    std::string rowNames() const
    {
        QStringList names;
        for (int row = 0; row < table->property("rows").toInt(); ++row) {
            for (QQuickItem *name :
                 itemsUnder(cellAt(0, row), [](QQuickItem *item) { return item->objectName() == u"name"; }))
                names.append(name->property("text").toString());
        }
        names.sort();
        return names.join(u' ').toStdString();
    }
};

// Sorted by processor, processes trade places at nearly every reading: the table's cells then keep
// their lines' places and only the texts that changed change, where the rows moved and the view laid
// out every visible cell again, each reused cell taking another line's name and figures (and making
// its digit places again). A figure's cell keeps its hidden name cell at rest: it had looked up an icon
// for each of its figures. A reading that adds or drops a process lays the cells out again.
TEST(ActivityPanelViewTest, AReadingThatReordersTheProcessesMakesNoCellAgain)
{
    BusyTableOnScreen shown;
    ASSERT_TRUE(shown.table);
    QQuickItem *table = shown.table;
    QStringList &looked = shown.looked;
    const auto read = [&](const std::vector<BusyProcess> &processes) { shown.read(processes); };
    read({ { 100, "python3", 42 }, { 101, "make", 31 }, { 102, "cc1plus", 11 } });
    looked.clear();
    // The busiest three trade places, with figures of the same width.
    const std::vector<BusyProcess> reorderings[] = {
        { { 100, "python3", 21 }, { 101, "make", 31 }, { 102, "cc1plus", 52 } },
        { { 100, "python3", 63 }, { 101, "make", 14 }, { 102, "cc1plus", 25 } },
        { { 100, "python3", 16 }, { 101, "make", 47 }, { 102, "cc1plus", 38 } },
    };
    for (const auto &processes : reorderings) {
        const QString before = drawnTexts(table);
        const testing::ItemCensus census(table);
        read(processes);
        EXPECT_NE(drawnTexts(table), before) << "the order and figures moved on";
        EXPECT_EQ(census.made(), "");
        EXPECT_EQ(census.gone(), 0);
    }
    looked.removeDuplicates();
    looked.sort();
    EXPECT_EQ(looked.join(u' ').toStdString(), "cc1plus make python3");
    // A process starts and another ends, then two start: each at its place.
    read({ { 100, "python3", 26 }, { 102, "cc1plus", 17 }, { 103, "ld", 71 } });
    read({ { 100, "python3", 56 }, { 103, "ld", 12 }, { 104, "ninja", 33 }, { 105, "as", 9 } });
    QStringList names;
    for (QQuickItem *name : itemsUnder(
             table, [](QQuickItem *item) { return item->isVisible() && item->objectName() == u"name"; }))
        names.append(name->property("text").toString());
    names.sort();
    EXPECT_EQ(names.join(u' ').toStdString(), "Python · python3 as ld ninja");
}

// A process that starts or ends makes the view lay out every visible cell again, each taken back from
// a pool of reused cells: one pool for the whole table gave a cell another column's figure (a time where
// a share had been), and its characters were made again. Each column keeps its own pool, so the other
// rows' cells change only their texts, and the cells of a line that ended serve the line that started.
TEST(ActivityPanelViewTest, AProcessThatStartsOrEndsMakesNoCellAgainInTheOtherRows)
{
    BusyTableOnScreen shown;
    ASSERT_TRUE(shown.table);
    shown.read({ { 100, "python3", 42 }, { 101, "make", 31 }, { 102, "cc1plus", 24 }, { 103, "ld", 11 } });
    // ld ends, then ninja starts; every figure of a column keeps its width.
    const std::vector<BusyProcess> readings[] = {
        { { 100, "python3", 21 }, { 101, "make", 33 }, { 102, "cc1plus", 15 } },
        { { 100, "python3", 26 }, { 101, "make", 35 }, { 102, "cc1plus", 16 }, { 104, "ninja", 47 } },
        { { 100, "python3", 52 }, { 104, "ninja", 17 } },
        { { 100, "python3", 12 }, { 101, "make", 63 }, { 104, "ninja", 38 }, { 105, "as", 29 } },
    };
    const char *shownAfter[] = { "Python · python3 cc1plus make", "Python · python3 cc1plus make ninja",
                                 "Python · python3 ninja", "Python · python3 as make ninja" };
    for (std::size_t i = 0; i < std::size(readings); ++i) {
        SCOPED_TRACE(i);
        const testing::ItemCensus census(shown.table);
        shown.read(readings[i]);
        EXPECT_EQ(shown.rowNames(), shownAfter[i]);
        EXPECT_EQ(census.made(), "");
        EXPECT_EQ(census.gone(), 0);
    }
}

// The view lays out every visible cell again when a process starts or ends, each cell taken back from
// its column's pool in no particular order: the rows that kept their lines had their cells trade lines,
// and every text of the table changed (and was laid out again) where only one line had. Each row the
// view shows has a pool of its own, so its cells go back to it unchanged.
TEST(ActivityPanelViewTest, AProcessThatStartsOrEndsChangesNoTextInTheRowsThatKeptTheirLines)
{
    BusyTableOnScreen shown;
    ASSERT_TRUE(shown.table);
    QQuickItem *table = shown.table;
    // Ten processes, the busiest first; the figures of the others stay as they are.
    std::vector<BusyProcess> processes;
    for (qint32 i = 0; i < 10; ++i)
        processes.push_back({ 400 + i, "worker", 90.0 - 8 * i });
    const char *const names[]
        = { "make", "ninja", "cc1plus", "ld", "as", "python3", "bash", "sed", "awk", "grep" };
    for (std::size_t i = 0; i < processes.size(); ++i)
        processes[i].name = names[i];
    shown.read(processes);
    const int columns = table->property("columns").toInt();
    ASSERT_GT(columns, 2);
    const auto cellAt = [&shown](int column, int row) { return shown.cellAt(column, row); };
    const struct {
        const char *change;
        std::function<void()> make;
    } changes[] = {
        { "the least busy ends", [&] { processes.pop_back(); } },
        { "one starts, the least busy",
          [&] {
              processes.push_back({ 500, "gzip", 1 });
          } },
        { "two start",
          [&] {
              processes.push_back({ 501, "tar", 0.5 });
              processes.push_back({ 502, "xz", 0.25 });
          } },
        { "three end", [&] { processes.resize(processes.size() - 3); } },
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.change);
        // The rows every reading keeps: the first eight lines stay where they are.
        constexpr int kept = 8;
        QList<QQuickItem *> cells;
        // Each text's changes, spied through its notifier (the text type is Qt Quick's own, the figure's
        // the design's).
        std::vector<std::unique_ptr<QSignalSpy>> texts;
        for (int row = 0; row < kept; ++row) {
            for (int column = 0; column < columns; ++column) {
                QQuickItem *cell = cellAt(column, row);
                ASSERT_TRUE(cell) << column << ", " << row;
                cells.append(cell);
                for (QQuickItem *text : itemsUnder(cell, [](QQuickItem *item) {
                         return item->inherits("QQuickText") || qobject_cast<design::FigureText *>(item);
                     })) {
                    const QMetaProperty property
                        = text->metaObject()->property(text->metaObject()->indexOfProperty("text"));
                    texts.push_back(std::make_unique<QSignalSpy>(text, property.notifySignal()));
                }
            }
        }
        ASSERT_GT(texts.size(), std::size_t(kept * columns)) << "every cell draws a text";
        const std::string before = shown.rowNames();
        c.make();
        shown.read(processes);
        EXPECT_NE(shown.rowNames(), before) << "the table shows the change";
        EXPECT_EQ(table->property("rows").toInt(), int(processes.size()));
        QList<QQuickItem *> after;
        for (int row = 0; row < kept; ++row)
            for (int column = 0; column < columns; ++column)
                after.append(cellAt(column, row));
        EXPECT_EQ(after, cells) << "a kept row's cells moved";
        const auto changed
            = std::count_if(texts.cbegin(), texts.cend(),
                            [](const std::unique_ptr<QSignalSpy> &spy) { return !spy->isEmpty(); });
        EXPECT_EQ(changed, 0) << "texts of the kept rows changed";
    }
}

// A cell stays in its column's pool, so it makes only what its column shows: a figure's cell held a
// hidden name cell (icon, name, count badge) and a name cell a hidden figure, which the renderer walked
// at every frame and whose bindings followed every reading.
TEST(ActivityPanelViewTest, ACellMakesOnlyWhatItsColumnShows)
{
    BusyTableOnScreen shown;
    ASSERT_TRUE(shown.table);
    shown.read({ { 200, "worker", 30 }, { 201, "worker", 1 }, { 300, "cc1plus", 10 } });
    const auto isRolling = [](QQuickItem *item) {
        return QByteArray(item->metaObject()->className()).startsWith("RollingText");
    };
    int names = 0;
    int figures = 0;
    for (QQuickItem *cell : itemsUnder(shown.table, [](QQuickItem *item) {
             return item->isVisible() && item->property("isName").isValid()
                 && item->property("display").isValid();
         })) {
        const QString display = cell->property("display").toString();
        const QList<QQuickItem *> nameParts = itemsUnder(cell, [](QQuickItem *item) {
            return item->objectName() == u"name" || item->objectName() == u"badge";
        });
        if (cell->property("isName").toBool()) {
            ++names;
            EXPECT_FALSE(nameParts.isEmpty()) << display.toStdString();
            // Its only figure is a group's count, on the badge.
            for (QQuickItem *figure : itemsUnder(cell, isRolling))
                EXPECT_EQ(figure->parentItem()->objectName(), u"badge") << display.toStdString();
        } else {
            ++figures;
            EXPECT_EQ(nameParts.size(), 0) << display.toStdString();
            EXPECT_EQ(itemsUnder(cell, isRolling).size(), 0) << display.toStdString();
            // Its figure is one item, drawn as one run of glyphs (an item a character was walked by the
            // renderer at every frame of the page).
            const QList<QQuickItem *> drawn = itemsUnder(
                cell, [](QQuickItem *item) { return qobject_cast<design::FigureText *>(item) != nullptr; });
            ASSERT_EQ(drawn.size(), 1) << display.toStdString();
            EXPECT_EQ(drawn.first()->property("text").toString(), display);
            EXPECT_TRUE(drawn.first()->childItems().isEmpty()) << display.toStdString();
            if (!display.isEmpty()) {
                const QSGNode *node = QQuickItemPrivate::get(drawn.first())->paintNode;
                ASSERT_TRUE(node) << display.toStdString();
                EXPECT_EQ(node->childCount(), 1) << display.toStdString();
            }
        }
    }
    EXPECT_EQ(names, 2) << "a group and a process";
    EXPECT_GT(figures, names);
}

// A row's stripe, and the selection, is one rectangle across the whole row, drawn by its name's cell
// beneath the figures: a stripe a cell was a rectangle a column that the renderer listed at every frame
// of the page. A table too narrow for its columns scrolls them sideways, and the view leaves out the
// name's column once it is scrolled out: each cell then draws its own part of the row.
TEST(ActivityPanelViewTest, ARowsStripeAndTheSelectionAreDrawnOnceAcrossTheRow)
{
    BusyTableOnScreen shown;
    ASSERT_TRUE(shown.table);
    QQuickItem *tree = shown.table;
    QQuickItem *table = shown.screen.item("activity.table");
    ASSERT_TRUE(table);
    shown.read({ { 100, "python3", 42 }, { 101, "make", 31 }, { 102, "cc1plus", 11 }, { 103, "ld", 5 } });
    const int columns = tree->property("columns").toInt();
    ASSERT_GT(columns, 2);
    const auto cellAt = [&shown](int column, int row) { return shown.cellAt(column, row); };
    struct Fill {
        int column;
        QRectF place; // in the view's content
        QColor color;
    };
    // What the cells of a row fill: the rectangles they draw, with their colours.
    const auto fillsOf = [&](int row) {
        std::vector<Fill> fills;
        for (int column = 0; column < columns; ++column) {
            QQuickItem *cell = cellAt(column, row);
            if (!cell)
                continue;
            for (QQuickItem *child : cell->childItems()) {
                const QColor color = child->property("color").value<QColor>();
                if (child->inherits("QQuickRectangle") && child->isVisible() && color.alpha() > 0)
                    fills.push_back(
                        { column, child->mapRectToItem(cell->parentItem(), child->boundingRect()), color });
            }
        }
        return fills;
    };
    const qreal rowWidth = tree->property("contentWidth").toReal();
    ASSERT_GT(rowWidth, 0);
    const auto acrossTheRow = [&](const Fill &fill, int row) {
        return fill.column == 0 && fill.place.left() == 0 && fill.place.width() >= rowWidth
            && fill.place.top() == cellAt(0, row)->y();
    };

    for (int row = 0; row < 4; ++row) {
        const std::vector<Fill> fills = fillsOf(row);
        ASSERT_EQ(fills.size(), row % 2 == 1 ? 1u : 0u) << "row " << row;
        if (!fills.empty())
            EXPECT_TRUE(acrossTheRow(fills.front(), row)) << "row " << row;
    }
    // The name's cells lie beneath the figures', which the stripe passes under.
    EXPECT_LT(cellAt(0, 1)->z(), cellAt(1, 1)->z());

    const QColor stripe = fillsOf(1).front().color;
    table->setProperty("selectedId", cellAt(0, 2)->property("lineId"));
    testing::drawTwice(shown.screen.shownIn);
    const std::vector<Fill> chosen = fillsOf(2);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_TRUE(acrossTheRow(chosen.front(), 2));
    EXPECT_NE(chosen.front().color, stripe);

    // Too narrow for its columns: the row's cells each draw the part of the row they cover.
    table->setWidth(300);
    testing::drawTwice(shown.screen.shownIn);
    ASSERT_TRUE(table->property("overflows").toBool());
    const std::vector<Fill> parts = fillsOf(1);
    int shownCells = 0;
    for (int column = 0; column < columns; ++column)
        shownCells += cellAt(column, 1) ? 1 : 0;
    ASSERT_GT(shownCells, 1);
    ASSERT_EQ(int(parts.size()), shownCells);
    for (const Fill &part : parts)
        EXPECT_EQ(part.place.left(), cellAt(part.column, 1)->x()) << "column " << part.column;
}

// With no group open, the table's rows keep their places and take the lines the new order puts there:
// a group's count badge rolls only when that group's own count changes, never from the count of the
// group that held its row before (which was motion where no figure changed).
TEST(ActivityPanelViewTest, AGroupsCountRollsOnlyWhenItsOwnCountChanges)
{
    BusyTableOnScreen shown;
    ASSERT_TRUE(shown.table);
    // The badges drawn, by their group's name, and their digit places' rolls so far.
    const auto badges = [&] {
        QStringList counts;
        int rolls = 0;
        for (QQuickItem *cell : itemsUnder(shown.table, [](QQuickItem *item) {
                 return item->isVisible() && item->objectName() == u"badge";
             })) {
            QQuickItem *figure = cell->childItems().value(0);
            QQuickItem *nameCell = cell->parentItem();
            const QList<QQuickItem *> names
                = itemsUnder(nameCell, [](QQuickItem *item) { return item->objectName() == u"name"; });
            counts.append((names.isEmpty() ? QString() : names.first()->property("text").toString()) + u'='
                          + figure->property("text").toString());
            for (QQuickItem *place :
                 itemsUnder(figure, [](QQuickItem *item) { return item->objectName() == u"rollingPlace"; }))
                rolls += place->property("turn").toInt();
        }
        counts.sort();
        return std::pair(counts.join(u' ').toStdString(), rolls);
    };
    // Processes of one name make a group of three workers and one of `helpers` helpers, the first of
    // each its busiest.
    const auto read = [&](double worker, double helper, qint32 helpers) {
        std::vector<BusyProcess> processes { { 200, "worker", worker },
                                             { 201, "worker", 1 },
                                             { 202, "worker", 1 } };
        for (qint32 i = 0; i < helpers; ++i)
            processes.push_back({ 300 + i, "helper", i == 0 ? helper : 1 });
        shown.read(processes);
        return badges();
    };
    const auto [first, rollsAtFirst] = read(30, 10, 2);
    ASSERT_EQ(first, "helper=2 worker=3");

    // The groups trade rows, their counts the same: no badge rolls.
    const auto [traded, rollsAtTraded] = read(5, 30, 2);
    EXPECT_EQ(traded, "helper=2 worker=3");
    EXPECT_EQ(rollsAtTraded, rollsAtFirst) << "a row that took another group's line rolled its badge";

    // The group in the first row grows: its badge rolls, in its row.
    const auto [grown, rollsAtGrown] = read(5, 30, 3);
    EXPECT_EQ(grown, "helper=3 worker=3");
    EXPECT_GT(rollsAtGrown, rollsAtTraded) << "a group's own count rolls";
}

// What is using the computer shows each reading's figures as it comes: the processor's and memory's
// headers, the processor chart's areas and each group's count (the headers had waited on a property
// that the compiled bindings never read, and stood at "—" for good). A group still being read says
// so, an empty one says it has nothing, and neither offers the table of its processes.
TEST(ActivityPanelViewTest, WhatIsUsingTheComputerShowsEachReadingAndSaysWhatIsEmpty)
{
    PanelOnScreenOver<PageStateOver<AnsweringActivity>> screen;
    ASSERT_TRUE(screen.panel);
    QQuickItem *summary = screen.item("activity.summary");
    ASSERT_TRUE(summary);
    const auto named = [&](const char *name) {
        return itemsUnder(summary, [name](QQuickItem *item) {
            return item->isVisible() && item->objectName() == QString::fromLatin1(name);
        });
    };
    const auto saying = [&](const QString &start) {
        QList<QQuickItem *> shown;
        for (QQuickItem *text : textsUnder(summary, start))
            if (text->isVisible())
                shown.append(text);
        return shown.size();
    };
    EXPECT_EQ(screen.item("processor.figure")->property("figure").toString(), "—");
    EXPECT_EQ(saying(QStringLiteral("Reading…")), 4);
    // The grey squares in the empty rows, where an item's icon stands once there is one.
    const auto squares = [&] {
        int count = 0;
        for (QQuickItem *row : named("groupCard.empty"))
            for (QQuickItem *child : row->childItems())
                count += child->isVisible() && child->inherits("QQuickRectangle") ? 1 : 0;
        return count;
    };
    EXPECT_EQ(squares(), 4) << "a square where an item's icon will be, while each group is read";
    EXPECT_EQ(named("groupCard.showAll").size(), 0);

    int second = 0;
    const auto read = [&](ActivitySample sample) {
        screen.activity.next = std::move(sample);
        QCoro::waitFor(screen.model.readActivity());
    };
    read(sameProcesses(second += 2, 1.0));
    read(sameProcesses(second += 2, 1.2));
    testing::drawTwice(screen.shownIn);
    const QString processor = screen.item("processor.figure")->property("figure").toString();
    EXPECT_TRUE(processor.endsWith(u" in use")) << processor.toStdString();
    EXPECT_EQ(processor, screen.pageState.processorFigure());
    const QString memory = screen.item("memory.figure")->property("figure").toString();
    EXPECT_TRUE(memory.contains(u" of ")) << memory.toStdString();
    EXPECT_GT(screen.item("processor.areas")->property("count").toInt(), 0);
    EXPECT_EQ(saying(QStringLiteral("4 processes \u00B7 ")), 1) << "the two apps' four processes";
    EXPECT_EQ(saying(QStringLiteral("Reading…")), 0);
    EXPECT_EQ(named("groupCard.showAll").size(), 4);

    ActivitySample noSystem = sameProcesses(second += 2, 1.1);
    noSystem.rows.removeIf([](const ProcessRow &row) { return row.kind == ProcessKind::system; });
    read(noSystem);
    testing::drawTwice(screen.shownIn);
    EXPECT_EQ(saying(QStringLiteral("Nothing here right now.")), 1);
    EXPECT_EQ(named("groupCard.empty").size(), 1) << "one line, not a grey square a slot";
    EXPECT_EQ(squares(), 0) << "a square before the line that nothing is there";
    EXPECT_EQ(named("groupCard.showAll").size(), 3);
}

} // namespace
} // namespace orvane::machineui

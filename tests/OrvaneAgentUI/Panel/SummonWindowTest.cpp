// The summon panel in its own window: keys pressed in the window reach the panel before the focused
// field (a key it does not take goes on to the field unchanged), the window is made with its view on the
// first show, placed on the screen, answers the panel's keys, and folds away on Escape.
#include "OrvaneAgentUI/AgentUIModule.h"
#include "OrvaneAgentUI/Panel/QuickBar.h"
#include "OrvaneAgentUI/Panel/QuickPanelWindow.h"
#include "OrvaneAgentUI/Panel/SummonPanel.h"
#include "OrvaneMachineUI/Runs/RunModel.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "tests/OrvaneAgentUI/Panel/FakePanelWindow.h"
#include "tests/OrvaneAgentUI/Panel/PanelTestRuns.h"
#include "tests/OrvaneMachineUI/RunTestEngine.h"
#include "tests/Support/AccessibleElements.h"
#include "tests/Support/EventSettle.h"
#include "tests/Support/QtPrinting.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane::agentui {
namespace {

TEST(SummonWindowTest, KeysReachThePanelBeforeTheField)
{
    using P = PanelKeys::Press;
    // Control stands for Command and Alt for Option, as Qt reports them on a Mac. The letter is
    // always lower case and does not follow the event's text: "\x19" still gives "y" and "N" gives
    // "n". Return and the keypad's Enter keep different codes, 36 and 76, and the keypad modifier
    // is dropped.
    const struct {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        std::optional<P> press;
    } presses[] = {
        { "Command-Y as Control-Y", Qt::Key_Y, Qt::ControlModifier, "\x19",
          P { 16, PanelKeys::command, "y" } },
        { "Caps Lock's upper-case N", Qt::Key_N, Qt::ControlModifier, "N",
          P { 45, PanelKeys::command, "n" } },
        { "Option-Return as Alt-Return", Qt::Key_Return, Qt::AltModifier, "\r",
          P { 36, PanelKeys::option, "" } },
        { "the keypad's Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", P { 76, 0, "" } },
        { "Command-2", Qt::Key_2, Qt::ControlModifier, "2", P { 19, PanelKeys::command, "2" } },
        { "Shift-Command-Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "Z",
          P { 6, PanelKeys::command | PanelKeys::shift, "z" } },
        { "a letter the panels do not read", Qt::Key_A, Qt::NoModifier, "a", std::nullopt },
    };
    for (const auto &p : presses) {
        const QKeyEvent event(QEvent::KeyPress, p.key, p.modifiers, p.text);
        EXPECT_EQ(PanelKeys::pressOf(event), p.press) << p.name;
    }

    QQmlEngine qml;
    QuickPanelWindow window(qml, QSize(524, 558), QStringLiteral("Ask Orvane"));
    QList<int> seen;
    // Returning true takes the key, and it then does not reach the field. Every press is noted
    // first, taken or not, so `seen` also shows the N that was passed on.
    window.onKey = [&](const P &press) {
        seen.append(press.code);
        return press.code == PanelKeys::escape || press.code == PanelKeys::y;
    };
    QQmlComponent component(&qml);
    // `focus: true` makes the input the one that gets the keys the window lets through, so its
    // text is a record of them.
    component.setData("import QtQuick\nTextInput { focus: true; width: 200; height: 20 }", QUrl());
    auto *field = qobject_cast<QQuickItem *>(component.create());
    ASSERT_TRUE(field) << component.errorString().toStdString();
    window.setContent(QUrl(), &component, field);
    window.show();
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::keyClick(&window, Qt::Key_Escape);
    QTest::keyClick(&window, Qt::Key_Y);
    QTest::keyClick(&window, Qt::Key_N);
    QTest::keyClick(&window, Qt::Key_B);
    // N was offered to the handler and turned down; B was never offered, as it is not a key the
    // panels read, which is why it is missing from `seen`. Both arrive in the field.
    EXPECT_EQ(field->property("text").toString(), "nb") << "taken keys never reach the field";
    EXPECT_EQ(seen, (QList<int> { 53, 16, 45 }));
    EXPECT_TRUE(window.flags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.flags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST(SummonWindowTest, TheFirstShowMakesThePlacedWindowWithItsView)
{
    // Destroyed last: lets the tasks the model's teardown ended finish.
    struct Settle {
        ~Settle() { test::runTestSettle(); }
    } settle;
    ManualClock clock;
    test::RunTestEngine engine;
    machineui::RunModel model(engine, clock);
    PanelContext context({ QStringLiteral("Ada"), std::nullopt }, QStringLiteral("Home"),
                         { Starter::make("Tidy", "Desktop", "tidy my desktop", "doc.text") }, {}, nullptr,
                         false, nullptr, QStringLiteral("/home/ada"));
    SummonPanel panel(model, context, nullptr);
    QQmlEngine qml;
    installAgentUI(qml);
    // Hands over the engine and makes nothing yet: the window stays null until the first show().
    panel.useWindows(qml);
    EXPECT_EQ(panel.window, nullptr);

    panel.show();
    // The panel holds its window by a base type that test windows share, so the cast also proves
    // that show() made the real one.
    auto *window = dynamic_cast<QuickPanelWindow *>(panel.window);
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->rootObject()) << "the panel's view loads";
    EXPECT_EQ(window->title(), "Ask Orvane");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->width(), 524);
    // The window is visible as soon as show() returns, but the view reports its height and the
    // panel counts as presented some events later.
    EXPECT_TRUE(test::settleUntil([&] { return panel.state().presented() && panel.panelHeight() > 0; }));
    EXPECT_LE(panel.panelHeight(), panel.shape().tallest());

    // Control-Y reaches the panel as Command-Y, as in the table of the test above, and switches to
    // the recent runs.
    QTest::keyClick(window, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(panel.state().list(), SummonState::ListMode::recents);
    // A click on the content stays there; one in the margin left of it hides the panel.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(200, 20));
    EXPECT_FALSE(panel.isHiding());
    // The content starts 32 in, half of what 524 leaves beside 460. So x 12 lies in the
    // transparent margin, and 200 in the click before lies on the content.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(12, 20));
    EXPECT_TRUE(panel.isHiding());
    // isHiding() turns true at once, while the window stays visible until it has folded away.
    EXPECT_TRUE(test::settleUntil([&] { return !window->isVisible(); }));
    panel.show();
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(panel.isHiding());
    EXPECT_TRUE(test::settleUntil([&] { return !window->isVisible(); }));
    // Shown again, the same window comes back.
    panel.show();
    // Hiding keeps the window, so a pointer taken after the first show is still good after later
    // ones.
    EXPECT_EQ(panel.window, window);
    EXPECT_TRUE(window->isVisible());

    // The add button asks for the window's chooser, which keeps the panel up while it is open.
    ASSERT_TRUE(test::settleUntil([&] { return panel.state().presented(); }));
    // Connected before the click, as a spy records only what is sent after it was made.
    QSignalSpy choosing(&panel, &SummonPanel::choosingFiles);
    auto *add = window->rootObject()->findChild<QQuickItem *>(QStringLiteral("addFile"));
    ASSERT_TRUE(add);
    ASSERT_TRUE(add->isEnabled());
    QTest::mouseClick(window, Qt::LeftButton, {},
                      add->mapToScene(QPointF(add->width() / 2, add->height() / 2)).toPoint());
    // Must hold before first() is called on the spy below.
    ASSERT_EQ(choosing.size(), 1);
    // The chooser is to start in the home folder that was given to the context.
    EXPECT_EQ(choosing.first().first().toUrl(), QUrl::fromLocalFile(QStringLiteral("/home/ada")));
    // The same point hid the panel earlier in this test; the difference now is the open chooser.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(12, 20));
    EXPECT_FALSE(panel.isHiding()) << "a click beside the panel while files are chosen keeps it";
    // Reports the choice as over with no files, so the panel is not torn down while it still waits
    // for one.
    panel.filesChosen({}, false);
}

TEST(SummonWindowTest, TheQuickBarReportsWhereItLiesAndTakesItsKeys)
{
    // Brings the model and the context together; declared first, so it outlives the bar that
    // refers to them.
    test::PanelTestRuns runs;
    machineui::RunModel &model = runs.model;
    PanelContext &context = runs.context;
    QuickBar bar(model, context);
    QQmlEngine qml;
    installAgentUI(qml);
    bar.useWindows(qml);
    bar.show();
    auto *window = dynamic_cast<QuickPanelWindow *>(bar.window);
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->rootObject()) << "the bar's view loads";
    // The bar's 816 and a margin of 32 on either side. The layout below is measured from the bar's
    // own corner, so these margins do not appear in it.
    EXPECT_EQ(window->width(), 880);
    EXPECT_TRUE(test::settleUntil([&] { return bar.isShown(); }));
    EXPECT_EQ(bar.layout().bar, QRectF(0, 0, 816, 54));
    EXPECT_EQ(bar.layout().below, std::nullopt);
    bar.recents();
    // Under the capsule: 54 points of bar and 10 between.
    EXPECT_TRUE(test::settleUntil([&] {
        // The optional is tested before it is read, since the area below is missing until the list
        // has been laid out. The expected top is 54 + 10 = 64.
        return bar.layout().below && bar.layout().below->topLeft() == QPointF(0, 64)
            && bar.layout().below->width() == 560;
    }));

    // Escape closes the recent list, then hides the bar.
    QTest::keyClick(window, Qt::Key_Escape);
    // The state goes back at once, while the layout drops the area below only after some events.
    // The second Escape is sent once both are done, and finds no open list to close.
    EXPECT_EQ(bar.state().list(), SummonState::ListMode::suggested);
    EXPECT_TRUE(test::settleUntil([&] { return !bar.layout().below.has_value(); }));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(test::settleUntil([&] { return !window->isVisible(); }));
}

TEST(SummonWindowTest, TheMomentFindsTheRemoveAllButtonWhereItIsNow)
{
    test::PanelTestRuns runs;
    machineui::RunModel &model = runs.model;
    PanelContext &context = runs.context;
    QQmlEngine qml;
    // The window's scene: the content 32 in and 6 down, a scrolled list in it, the button in the list.
    QQmlComponent component(&qml);
    component.setData("import QtQuick\n"
                      "Item { width: 524; height: 558\n"
                      "  Item { objectName: 'content'; x: 32; y: 6; width: 460; height: 400\n"
                      "    Item { objectName: 'list'; y: 40; width: 460; height: 300\n"
                      "      Item { objectName: 'button'; x: 300; y: 12; width: 120; height: 26 } } } }",
                      QUrl());
    // The button's centre in its own list is 300 + 60 = 360 across and 12 + 13 = 25 down. With the
    // list at 40 in a content at 32, 6, that is 392, 71 in the window; scrolled up by 30, the list
    // is at 10 and the centre at 392, 41.
    const struct {
        const char *name;
        bool noted;
        double scrolled; // how far the list moved up
        bool hidden;
        bool gone;
        bool windowed;
        std::optional<QPointF> centre;
    } cases[] = {
        { "no button noted", false, 0, false, false, true, std::nullopt },
        { "the button in the list", true, 0, false, false, true, QPointF(32 + 360, 6 + 40 + 25) },
        { "the list scrolled up since", true, 30, false, false, true, QPointF(32 + 360, 6 + 10 + 25) },
        { "a hidden button", true, 0, true, false, true, std::nullopt },
        { "a button that went", true, 0, false, true, true, std::nullopt },
        { "no window yet", true, 0, false, false, false, std::nullopt },
    };
    for (const auto &c : cases) {
        // Made anew for each row, because rows move the list, hide the button or delete it.
        // Declared before the panel, so the items outlive the panel that notes one of them.
        std::unique_ptr<QObject> root(component.create());
        ASSERT_TRUE(root) << component.errorString().toStdString();
        auto *list = root->findChild<QQuickItem *>(QStringLiteral("list"));
        auto *button = root->findChild<QQuickItem *>(QStringLiteral("button"));
        ASSERT_TRUE(list && button);
        SummonPanel panel(model, context, nullptr);
        test::FakePanelWindow window;
        // Without a window there is no scene to place the button in, so the centre stays empty
        // although the button is noted. The height is still reported.
        if (c.windowed)
            panel.window = &window;
        panel.notePanelHeight(400);
        if (c.noted)
            panel.noteRemoveAll(button);
        // Happens after the button was noted. The centre has to be worked out when moment() is
        // called; one stored at noting time would still be at 71 in the scrolled row.
        list->setY(list->y() - c.scrolled);
        button->setVisible(!c.hidden);
        // A deleted QObject takes itself out of its parent, so the root does not delete it a
        // second time. The panel still has its note of the button and must answer with no centre.
        if (c.gone)
            delete button;
        const SummonPanel::Moment moment = panel.moment();
        EXPECT_EQ(moment.removeAll, c.centre) << c.name;
        EXPECT_EQ(moment.height, 400) << c.name;
    }
}

TEST(SummonWindowTest, TheFileListShowsItsRemoveAllButtonOnlyWhileRemovalIsOffered)
{
    test::PanelTestRuns runs;
    QQmlEngine qml;
    installAgentUI(qml);
    QQmlComponent component(&qml);
    // `offersRemoval` is bound to the root's `offers`, so setting that one property later rebuilds
    // the file map and switches the button.
    component.setData(
        "import QtQuick\nimport OrvaneAgentUI\nimport OrvaneMachineUI\n"
        "Item { width: 524; height: 558\n"
        "  property bool offers: true\n"
        "  PanelFileList { objectName: 'list'; x: 32; y: 6; width: 460\n"
        "    files: ({ header: '3 files', line: '147 KB total', offersRemoval: parent.offers,\n"
        "              removeTitle: 'Remove All', removeHelp: '', removing: false, pressed: false,\n"
        "              canAct: true, rowsCanAct: true, entries: [] }) } }",
        QUrl());
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto *list = root->findChild<QQuickItem *>(QStringLiteral("list"));
    ASSERT_TRUE(list);
    // The list hands out its red button through this property, and null while it has none to give.
    auto *button = list->property("removeAllButton").value<QQuickItem *>();
    ASSERT_TRUE(button) << "offered: the red button";
    EXPECT_EQ(button->property("title").toString(), "Remove All");

    SummonPanel panel(runs.model, runs.context, nullptr);
    test::FakePanelWindow window;
    panel.window = &window;
    panel.noteRemoveAll(button);
    // Worked out from where the real list laid out its button, so the checks give bounds and not
    // exact numbers: right of the content's middle at 32 + 230, and within the list's own height.
    const auto centre = panel.moment().removeAll;
    ASSERT_TRUE(centre);
    // On the header's right, inside the content.
    EXPECT_GT(centre->x(), 32 + 230);
    EXPECT_LT(centre->x(), 32 + 460);
    EXPECT_GT(centre->y(), 6);
    EXPECT_LT(centre->y(), 6 + list->height());

    // The binding follows in the same call, so the property can be read on the next line without
    // settling.
    root->setProperty("offers", false);
    EXPECT_EQ(list->property("removeAllButton").value<QQuickItem *>(), nullptr)
        << "not offered: the button says Show in Orvane";
}

TEST(SummonWindowTest, AFileRowOffersOpenAndShowInFinderToAssistiveTechnology)
{
    QQmlEngine qml;
    installAgentUI(qml);
    QQmlComponent component(&qml);
    component.setData(
        "import QtQuick\nimport OrvaneAgentUI\nimport OrvaneMachineUI\n"
        "PanelFileList { width: 460\n"
        "  files: ({ header: '1 file', line: '1 KB total', offersRemoval: true, removeTitle: 'Remove',\n"
        "            removeHelp: '', removing: false, pressed: false, canAct: true, rowsCanAct: true,\n"
        "            entries: [{ name: 'notes.txt', line: 'Documents · Today', size: '1 KB',\n"
        "                        path: '/home/u/Documents/notes.txt', contentType: 'public.plain-text',\n"
        "                        removable: true }] }) }",
        QUrl());
    std::unique_ptr<QObject> list(component.create());
    ASSERT_TRUE(list) << component.errorString().toStdString();
    // Looks the row up by its role, the way assistive technology meets it, and not by an object
    // name.
    QAccessibleInterface *row = test::accessibleElement(
        qobject_cast<QQuickItem *>(list.get()),
        [](QQuickItem *, QAccessibleInterface *element) { return element->role() == QAccessible::ListItem; });
    ASSERT_TRUE(row && row->actionInterface());
    EXPECT_EQ(row->text(QAccessible::Name), "notes.txt, Documents · Today, 1 KB");
    // The double click's open stays the row's press; "Show in Orvane" is the menu's only.
    EXPECT_EQ(row->actionInterface()->actionNames(),
              QStringList({ "Press", "Open", "Show in File Manager" }));

    const struct {
        QString action;
        QStringList ran;
    } cases[] = {
        { "Open", { "open" } },
        { "Show in File Manager", { "showInFinder" } },
        { "Press", { "open" } },
        { "Show in Orvane", {} },
    };
    for (const auto &c : cases) {
        // The signal is declared in QML, so there is no C++ member to point at and it is named by
        // its text signature. A new spy for each case keeps earlier actions out of the count.
        QSignalSpy ran(list.get(), SIGNAL(fileAction(QString, QString)));
        row->actionInterface()->doAction(c.action);
        QStringList actions;
        for (const QList<QVariant> &call : ran) {
            EXPECT_EQ(call.at(0).toString(), "/home/u/Documents/notes.txt") << c.action.toStdString();
            // The signal carries the path first and the action second.
            actions.append(call.at(1).toString());
        }
        EXPECT_EQ(actions, c.ran) << c.action.toStdString();
    }
}

TEST(SummonWindowTest, ARowsRemoveButtonPressesOnlyWhileRowsMayAct)
{
    // Assistive technology presses the row's remove button as a click would: not while the rows may
    // not act (a removal under way).
    const struct {
        const char *name;
        bool rowsCanAct;
        QStringList removed;
    } cases[] = {
        { "rows may act", true, { "/home/u/Documents/notes.txt" } },
        { "rows may not act", false, {} },
    };
    for (const auto &c : cases) {
        QQmlEngine qml;
        installAgentUI(qml);
        QQmlComponent component(&qml);
        component.setData(
            QStringLiteral(
                "import QtQuick\nimport OrvaneAgentUI\nimport OrvaneMachineUI\n"
                "PanelFileList { width: 460\n"
                "  files: ({ header: '1 file', line: '1 KB total', offersRemoval: true, removeTitle: "
                "'Remove',\n"
                "            removeHelp: '', removing: false, pressed: false, canAct: true, rowsCanAct: %1,\n"
                "            entries: [{ name: 'notes.txt', line: 'Documents · Today', size: '1 KB',\n"
                "                        path: '/home/u/Documents/notes.txt', contentType: "
                "'public.plain-text',\n"
                "                        removable: true }] }) }")
                .arg(c.rowsCanAct ? "true" : "false")
                .toUtf8(),
            QUrl());
        std::unique_ptr<QObject> list(component.create());
        ASSERT_TRUE(list) << component.errorString().toStdString();
        // Matched by name as well as by role, since the list has other buttons, such as the one
        // that removes all.
        QAccessibleInterface *button = test::accessibleElement(
            qobject_cast<QQuickItem *>(list.get()), [](QQuickItem *, QAccessibleInterface *element) {
                return element->role() == QAccessible::Button
                    && element->text(QAccessible::Name) == "Remove notes.txt";
            });
        // Must hold in both cases: with rows that may not act the button is still there and can be
        // pressed, and it is the press that has no effect.
        ASSERT_TRUE(button && button->actionInterface()) << c.name;
        QSignalSpy removed(list.get(), SIGNAL(removeFile(QString)));
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QStringList paths;
        for (const QList<QVariant> &call : removed)
            paths.append(call.at(0).toString());
        // The signal carries the file's path, so the first case checks which file is removed and
        // the second that no signal is sent at all.
        EXPECT_EQ(paths, c.removed) << c.name;
    }
}

} // namespace
} // namespace orvane::agentui

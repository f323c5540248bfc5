// The main window driven as a person at the keyboard drives it: real clicks and key presses on the
// window the application makes, never focus handed out by the test. A click on a file gives the keys
// to the files, in the list and the grid, whatever control had them before; Tab walks each page in
// reading order and the arrows move through the sidebar; Return and Enter answer a question with the
// button its ring marks; Escape and Ctrl+W close the About window.
#include "OrvaneHomeUI/Browser/FilesModel.h"
#include "OrvaneHomeUI/Navigation/HomeDestination.h"
#include "OrvaneHomeUI/Navigation/HomeNavigation.h"
#include "OrvaneHomeUI/Shell/HomeShell.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "Orvane_Quon/Root/QuonProduct.h"
#include "Orvane_Quon/Startup/QuonDelegate.h"
#include "tests/Orvane_Quon/OffscreenScreens.h"
#include "tests/Orvane_Quon/WindowTestHome.h"
#include "tests/Support/QtPrinting.h"
#include "tests/Support/SceneGraphRelease.h"
#include "tests/Support/VisibleItems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

namespace orvane::quon {
namespace {

constexpr int fileCount = 40;

// The window a key press goes to: the one the desktop gives the keys, as a keyboard would.
QWindow *keyWindow(QQuickWindow &main)
{
    QWindow *focused = QGuiApplication::focusWindow();
    return focused ? focused : &main;
}

class MainWindowKeysTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        ASSERT_TRUE(home.isValid() && sandbox.isValid());
        testing::useTestHome(home);
        QGuiApplication::setQuitOnLastWindowClosed(false);
        ASSERT_TRUE(QDir(sandbox.path()).mkpath(QStringLiteral("Downloads")));
        for (int n = 0; n < fileCount; ++n) {
            QFile file(downloads() + QStringLiteral("/file%1.txt").arg(n, 2, 10, QLatin1Char('0')));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(100 + n, 'x'));
        }
        delegate.applicationWillFinishLaunching();
        QuonLaunch launch;
        launch.sandbox = sandbox.path();
        launch.size = QSizeF(1280, 720);
        launch.sizeAsked = true;
        ASSERT_TRUE(delegate.applicationDidFinishLaunching(launch));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return delegate.state().phase() == QuonState::Phase::ready; }, 30'000));
        delegate.product()->window().setWelcomed(true);
        window = delegate.window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return test::visibleItemsOfType(window->contentItem(), "QuonWelcome").isEmpty(); },
            10'000));
    }

    void TearDown() override { poolFor(Quality::userInitiated).waitForDone(); }

    QString downloads() const { return QDir(sandbox.path()).filePath(QStringLiteral("Downloads")); }
    QuonProduct &product() { return *delegate.product(); }

    // The Downloads folder's page, in `layout`, once its files are drawn.
    homeui::FilesModel *downloadsIn(const QString &layout)
    {
        const auto destination = homeui::HomeDestination::folder(downloads());
        product().navigation().go(destination);
        homeui::FilesModel *model = product().homeShell()->filesPageModel(destination);
        model->setLayoutText(layout);
        const bool drawn = QTest::qWaitFor(
            [&] {
                const QQuickItem *files = named("fileView");
                return files && files->property("count").toInt() == fileCount;
            },
            30'000);
        return drawn && QQuickTest::qWaitForPolish(window, 10'000) ? model : nullptr;
    }

    QQuickItem *named(const QString &name) const
    {
        return test::visibleItemNamed(window->contentItem(), name);
    }

    // The drawn cell of the listed file at `path`.
    QQuickItem *cellOf(const QString &path) const
    {
        for (QQuickItem *each : test::visibleItemsBelow(named(QStringLiteral("fileView"))))
            if (each->property("chosen").isValid() && each->property("path").toString() == path)
                return each;
        return nullptr;
    }

    void click(QQuickItem *item, QPointF at = { -1, -1 })
    {
        ASSERT_TRUE(item);
        if (at.x() < 0)
            at = QPointF(item->width() / 2, item->height() / 2);
        QTest::mouseClick(window, Qt::LeftButton, {}, item->mapToScene(at).toPoint());
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(keyWindow(*window), key, modifiers);
    }

    QString focusName() const
    {
        const QQuickItem *item = window->activeFocusItem();
        return item ? item->objectName() : QString();
    }

    // Tab until the item named `name` has the keys; false when one round of the window never gets there.
    bool tabTo(const QString &name)
    {
        for (int step = 0; step < 60 && focusName() != name; ++step)
            press(Qt::Key_Tab);
        return focusName() == name;
    }

    QTemporaryDir home;
    QTemporaryDir sandbox;
    QuonDelegate delegate;
    QQuickWindow *window = nullptr;
};

// Before the click a control of the page's header has the keys, as a person leaves them there: the
// sort button reached by Tab in the list, the thumbnail size slider dragged in the grid. The click on a
// file still gives the keys to the files: the arrows move the chosen file in the order drawn (the grid by
// whole rows of its drawn columns), Shift extends, Space opens the preview and the preview's arrows move
// it and the choice with it, Ctrl+A chooses every file and Escape none.
TEST_F(MainWindowKeysTest, AClickOnAFileGivesTheFilesTheKeysInTheListAndTheGrid)
{
    const struct {
        const char *layout;
        const char *before; // the control that has the keys before the click
        Qt::Key next; // the key to the next file
    } cases[] = { { "list", "sortMenu", Qt::Key_Down }, { "grid", "sizeSlider", Qt::Key_Right } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.layout);
        homeui::FilesModel *page = downloadsIn(QString::fromLatin1(c.layout));
        ASSERT_TRUE(page);
        if (QString::fromLatin1(c.before) == QStringLiteral("sizeSlider")) {
            QQuickItem *slider
                = test::visibleItemsOfType(named(QStringLiteral("sizeSlider")), "QQuickSlider").value(0);
            ASSERT_TRUE(slider);
            click(slider->property("handle").value<QQuickItem *>());
            ASSERT_EQ(window->activeFocusItem(), slider);
        } else {
            ASSERT_TRUE(tabTo(QStringLiteral("sortMenu")));
        }
        const double tileSize = page->tileSize();
        const QStringList listed = page->listedPaths();
        ASSERT_EQ(listed.size(), fileCount);

        click(cellOf(listed[0]));
        EXPECT_EQ(page->chosenPaths(), QStringList { listed[0] });
        EXPECT_EQ(focusName().toStdString(), "fileArea") << "the click gives the files the keys";
        press(c.next);
        EXPECT_EQ(page->chosenPaths(), QStringList { listed[1] });
        if (QString::fromLatin1(c.layout) == QStringLiteral("grid")) {
            // Down goes to the file drawn under this one.
            const QPointF from = cellOf(listed[1])->mapToScene({});
            press(Qt::Key_Down);
            ASSERT_EQ(page->chosenPaths().size(), 1);
            const QPointF to = cellOf(page->chosenPaths().first())->mapToScene({});
            EXPECT_DOUBLE_EQ(to.x(), from.x());
            EXPECT_GT(to.y(), from.y());
            press(Qt::Key_Up);
        } else {
            press(Qt::Key_Down);
            EXPECT_EQ(page->chosenPaths(), QStringList { listed[2] });
            press(Qt::Key_Up);
        }
        EXPECT_EQ(page->chosenPaths(), QStringList { listed[1] });
        EXPECT_EQ(page->tileSize(), tileSize) << "the slider kept none of the arrows";

        press(Qt::Key_Space);
        QWindow *preview = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                preview = QGuiApplication::focusWindow();
                return preview && preview != window;
            },
            10'000))
            << "Space opens the preview window";
        EXPECT_EQ(preview->title(), QFileInfo(listed[1]).fileName());
        press(Qt::Key_Right);
        EXPECT_EQ(preview->title(), QFileInfo(listed[2]).fileName()) << "the preview's arrows move it";
        EXPECT_EQ(page->chosenPaths(), QStringList { listed[2] }) << "and the choice follows";
        press(Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !preview->isVisible(); }, 5'000));

        // The desktop gives the keys back to the main window once the preview window is gone.
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window; }, 5'000));
        press(c.next, Qt::ShiftModifier);
        EXPECT_EQ(page->chosenPaths(), (QStringList { listed[2], listed[3] }));
        press(Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(page->chosenPaths().size(), fileCount) << "Ctrl+A chooses every file";
        press(Qt::Key_Escape);
        EXPECT_TRUE(page->chosenPaths().isEmpty());
    }
}

// The arrows bring the file they move to into sight, down to the last of a list longer than the window
// and back up to the first.
TEST_F(MainWindowKeysTest, TheChosenFileScrollsIntoSight)
{
    homeui::FilesModel *page = downloadsIn(QStringLiteral("list"));
    ASSERT_TRUE(page);
    const QStringList listed = page->listedPaths();
    QQuickItem *files = named(QStringLiteral("fileView"));
    const auto inSight = [&](const QString &path) {
        const QQuickItem *cell = cellOf(path);
        if (!cell)
            return false;
        const QRectF drawn = cell->mapRectToItem(files, QRectF(0, 0, cell->width(), cell->height()));
        return drawn.top() >= -0.5 && drawn.bottom() <= files->height() + 0.5;
    };
    ASSERT_FALSE(inSight(listed.last())) << "the list is longer than the window";
    click(cellOf(listed.first()));
    for (int n = 1; n < fileCount; ++n)
        press(Qt::Key_Down);
    ASSERT_EQ(page->chosenPaths(), QStringList { listed.last() });
    EXPECT_TRUE(QTest::qWaitFor([&] { return inSight(listed.last()); }, 5'000));
    for (int n = 1; n < fileCount; ++n)
        press(Qt::Key_Up);
    ASSERT_EQ(page->chosenPaths(), QStringList { listed.first() });
    EXPECT_TRUE(QTest::qWaitFor([&] { return inSight(listed.first()); }, 5'000));
}

// From the top of a file page Tab goes the way a person reads: the sidebar, the toolbar, the page's
// controls, then its files. In the sidebar the arrows move the ring from row to row and Return goes
// where the ringed row leads.
TEST_F(MainWindowKeysTest, TabGoesInReadingOrderAndTheArrowsMoveThroughTheSidebar)
{
    ASSERT_TRUE(downloadsIn(QStringLiteral("grid")));
    window->contentItem()->forceActiveFocus();
    QStringList stops;
    for (int step = 0; step < 30; ++step) {
        press(Qt::Key_Tab);
        QQuickItem *item = window->activeFocusItem();
        ASSERT_TRUE(item);
        QString name = item->objectName();
        for (QQuickItem *at = item; name.isEmpty() && at; at = at->parentItem())
            name = at->objectName();
        if (stops.contains(name))
            break;
        stops << name;
    }
    const QStringList reading = { "sidebarKeys", "back",       "searchField", "refresh",    "inspectorButton",
                                  "sortMenu",    "sizeSlider", "gridLayout",  "listLayout", "fileArea" };
    QStringList inOrder;
    for (const QString &stop : stops)
        if (reading.contains(stop))
            inOrder << stop;
    EXPECT_EQ(inOrder, reading) << stops.join(QStringLiteral(", ")).toStdString();

    // The ring starts on the chosen row, the Downloads folder's.
    ASSERT_TRUE(tabTo(QStringLiteral("sidebarKeys")));
    const auto ringed = [&] {
        QStringList titles;
        for (QQuickItem *row :
             test::visibleItemsOfType(named(QStringLiteral("sidebarKeys"))->parentItem(), "SidebarRow"))
            if (row->property("keyed").toBool())
                titles << row->property("title").toString();
        return titles;
    };
    EXPECT_EQ(ringed(), QStringList { QStringLiteral("Downloads") });
    press(Qt::Key_Home);
    EXPECT_EQ(ringed(), QStringList { QStringLiteral("Home") });
    press(Qt::Key_Down);
    EXPECT_EQ(ringed(), QStringList { QStringLiteral("Health") });
    EXPECT_EQ(product().window().page(), QuonPage::home) << "moving the ring goes nowhere";
    press(Qt::Key_Return);
    EXPECT_EQ(product().window().page(), QuonPage::health);
    press(Qt::Key_Up);
    press(Qt::Key_Space);
    EXPECT_EQ(product().window().page(), QuonPage::home);
    EXPECT_EQ(focusName().toStdString(), "sidebarKeys") << "the keys stay in the sidebar";
}

// The trash question from the selection bar's button, and the questions of Balance the Load and of the
// checkup's actions: the ring marks the question's own button, and Return or the keypad's Enter presses
// it; once Tab has moved the ring to Cancel, Return presses Cancel.
TEST_F(MainWindowKeysTest, ReturnAndEnterPressTheButtonTheQuestionsRingMarks)
{
    homeui::FilesModel *page = downloadsIn(QStringLiteral("list"));
    ASSERT_TRUE(page);
    const auto ringOn = [&](const char *button) {
        QQuickItem *shown = nullptr;
        for (QQuickItem *each : test::visibleItemsOfType(window->contentItem(), "SurfaceButton"))
            if (each->objectName() == QLatin1String(button))
                shown = each;
        return shown && !test::visibleItemsOfType(shown, "FocusRing").isEmpty();
    };
    const QString first = page->listedPaths().first();
    click(cellOf(first));
    // The selection bar rises from the window's bottom edge.
    QQuickItem *trash = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            trash = named(QStringLiteral("trashButton"));
            const QQuickItem *bar = named(QStringLiteral("selectionBar"));
            return trash && bar && bar->opacity() == 1.0
                && trash->mapToScene(QPointF(0, trash->height())).y() <= window->height();
        },
        5'000));
    click(trash);
    ASSERT_TRUE(QTest::qWaitFor([&] { return product().window().question().isValid(); }, 10'000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ringOn("confirmButton"); }, 5'000));
    press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(first); }, 10'000))
        << "the file went to the Trash";

    const struct {
        const char *title;
        const char *confirm;
        bool destructive;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool toCancel; // Tab moves the ring to Cancel first
    } questions[] = {
        { "Balance the load?", "Balance", false, Qt::Key_Return, {}, false },
        { "Turn off Backup?", "Turn Off", false, Qt::Key_Enter, Qt::KeypadModifier, false },
        { "Restart this computer?", "Restart", false, Qt::Key_Return, {}, true },
    };
    for (const auto &q : questions) {
        SCOPED_TRACE(q.title);
        QFuture<bool> answer = product().window().ask(QString::fromUtf8(q.title), QString(),
                                                      QString::fromUtf8(q.confirm), q.destructive);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ringOn("confirmButton"); }, 5'000));
        if (q.toCancel) {
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            ASSERT_TRUE(ringOn("cancelButton"));
        }
        press(q.key, q.modifiers);
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.isFinished(); }, 5'000));
        EXPECT_EQ(answer.result(), !q.toCancel);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !product().window().question().isValid(); }, 5'000));
    }
}

// Undo of a move to the Trash chooses the files it put back and gives the list the keys on the first
// of them, so the arrows move on from there; the keys went to the sidebar, whose ring they moved.
TEST_F(MainWindowKeysTest, UndoOfATrashGivesTheListTheKeysOnTheFirstFilePutBack)
{
    homeui::FilesModel *page = downloadsIn(QStringLiteral("list"));
    ASSERT_TRUE(page);
    const QStringList listed = page->listedPaths();
    click(cellOf(listed[1]));
    press(Qt::Key_Down, Qt::ShiftModifier);
    const QStringList trashed = { listed[1], listed[2] };
    ASSERT_EQ(page->chosenPaths(), trashed);
    QQuickItem *trash = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            trash = named(QStringLiteral("trashButton"));
            const QQuickItem *bar = named(QStringLiteral("selectionBar"));
            return trash && bar && bar->opacity() == 1.0
                && trash->mapToScene(QPointF(0, trash->height())).y() <= window->height();
        },
        5'000));
    click(trash);
    ASSERT_TRUE(QTest::qWaitFor([&] { return product().window().question().isValid(); }, 10'000));
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !QFileInfo::exists(trashed[0]) && !QFileInfo::exists(trashed[1]); }, 10'000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->listedPaths().size() == fileCount - 2; }, 10'000));

    press(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QFileInfo::exists(trashed[0]) && QFileInfo::exists(trashed[1]); }, 10'000))
        << "Ctrl+Z put them back";
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->chosenPaths() == trashed; }, 10'000));
    EXPECT_EQ(page->focusPath(), trashed[0]);
    EXPECT_TRUE(QTest::qWaitFor([&] { return focusName() == QStringLiteral("fileArea"); }, 5'000))
        << focusName().toStdString();
    press(Qt::Key_Up);
    EXPECT_EQ(page->chosenPaths(), QStringList { listed[0] }) << "the arrows move on from the first put back";
}

// A question asked while another of the application's windows has the keys (the tray's panel, whose
// Balance asks in the main window): the main window comes forward with the keys, the ring is on the
// question's own button and Return answers it, from a hidden window and from one behind the other.
TEST_F(MainWindowKeysTest, AQuestionAskedFromAnotherWindowTakesTheKeys)
{
    const auto ringOn = [&](const char *button) {
        for (QQuickItem *each : test::visibleItemsOfType(window->contentItem(), "SurfaceButton"))
            if (each->objectName() == QLatin1String(button))
                return !test::visibleItemsOfType(each, "FocusRing").isEmpty();
        return false;
    };
    QQuickWindow panel; // stands in for the tray's panel, a window of its own
    panel.resize(360, 480);
    for (const bool hidden : { false, true }) {
        SCOPED_TRACE(hidden ? "the main window hidden" : "the main window behind");
        if (hidden)
            window->hide();
        panel.show();
        panel.requestActivate();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == &panel; }, 5'000));
        QFuture<bool> answer = product().window().ask(QStringLiteral("Balance the load?"), QString(),
                                                      QStringLiteral("Balance"), false);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window; }, 5'000))
            << "the keys stayed in the other window";
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return ringOn("confirmButton"); }, 5'000));
        press(Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.isFinished(); }, 5'000));
        if (answer.isFinished())
            EXPECT_TRUE(answer.result());
        else
            product().window().answerQuestion(false);
    }
}

// The About window closes with Escape and with Close Window's Ctrl+W while it is in front; the main
// window stays.
TEST_F(MainWindowKeysTest, EscapeAndCtrlWCloseTheAboutWindow)
{
    auto *bar = window->property("menuBar").value<QQuickItem *>();
    ASSERT_TRUE(bar);
    for (const QKeyCombination key :
         { QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W) }) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        ASSERT_TRUE(QMetaObject::invokeMethod(bar, "aboutRequested"));
        QWindow *about = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                about = QGuiApplication::focusWindow();
                return about && about->objectName() == QStringLiteral("about-window");
            },
            5'000));
        press(key.key(), key.keyboardModifiers());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !about->isVisible(); }, 5'000));
        EXPECT_TRUE(window->isVisible());
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window; }, 5'000));
        test::releaseSceneGraphTextures(*qobject_cast<QQuickWindow *>(about));
    }
}

// The menu bar's keys work from the first frame, and no menu is made until it first opens: a start
// made every menu with all its items for keys that need none of them. Once made and closed again, a
// menu's keys still work.
TEST_F(MainWindowKeysTest, TheMenusKeysWorkBeforeAnyMenuIsMade)
{
    auto *bar = window->property("menuBar").value<QQuickItem *>();
    ASSERT_TRUE(bar);
    const int titles = bar->property("count").toInt();
    ASSERT_EQ(titles, 5);
    const auto menuOf = [bar](int n) {
        QVariant title;
        QMetaObject::invokeMethod(bar, "itemAt", Q_RETURN_ARG(QVariant, title), Q_ARG(QVariant, n));
        return title.value<QQuickItem *>()->property("menu").value<QObject *>();
    };
    const auto madeMenus = [&] {
        int made = 0;
        for (int n = 0; n < titles; ++n)
            made += menuOf(n) != nullptr;
        return made;
    };
    EXPECT_EQ(madeMenus(), 0);

    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window; }, 5'000));
    const struct {
        Qt::Key key;
        QuonPage page;
    } steps[] = { { Qt::Key_3, QuonPage::storage },
                  { Qt::Key_2, QuonPage::health },
                  { Qt::Key_4, QuonPage::privacy },
                  { Qt::Key_1, QuonPage::home } };
    for (const auto &step : steps) {
        press(step.key, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return product().window().page() == step.page; }, 5'000))
            << quonPageName(step.page).toStdString();
    }
    EXPECT_EQ(madeMenus(), 0) << "the keys made no menu";

    // The Go menu, opened and closed with the keyboard.
    ASSERT_TRUE(QMetaObject::invokeMethod(bar, "open", Q_ARG(QVariant, 3)));
    QObject *go = menuOf(3);
    ASSERT_TRUE(go);
    ASSERT_TRUE(QTest::qWaitFor([&] { return go->property("opened").toBool(); }, 5'000));
    EXPECT_EQ(go->property("count").toInt(), 6);
    EXPECT_EQ(madeMenus(), 1);
    press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !go->property("visible").toBool(); }, 5'000));
    press(Qt::Key_3, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return product().window().page() == QuonPage::storage; }, 5'000));
    EXPECT_EQ(menuOf(3), go) << "the menu is kept";
}

// Ctrl+F gives the search field the keys wherever they were: at the start, in the files after a
// click in the field and then one on a file (the field kept its own focus then, and the shortcut found
// nothing to change), and after the Go menu's keys went to Storage and back. The field shows its ring
// while it has the keys, reached by Ctrl+F or by Tab.
TEST_F(MainWindowKeysTest, CtrlFGivesTheSearchFieldTheKeysWhereverTheyWere)
{
    homeui::FilesModel *page = downloadsIn(QStringLiteral("list"));
    ASSERT_TRUE(page);
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window; }, 5'000));
    const auto searchHasKeys = [&] {
        const QQuickItem *field = named(QStringLiteral("searchField"));
        for (const QQuickItem *at = window->activeFocusItem(); field && at; at = at->parentItem())
            if (at == field)
                return true;
        return false;
    };
    const auto ringed = [&] {
        return !test::visibleItemsOfType(named(QStringLiteral("searchField")), "FocusRing").isEmpty();
    };
    const struct {
        const char *before;
        std::function<void()> take; // where the keys go first
    } cases[] = {
        { "the start", [] {} },
        { "a click in the field, then on a file",
          [&] {
              click(named(QStringLiteral("searchField")));
              ASSERT_TRUE(searchHasKeys());
              click(cellOf(page->listedPaths().first()));
              ASSERT_EQ(focusName().toStdString(), "fileArea");
          } },
        { "a click on a file, then Storage and back by the Go menu's keys",
          [&] {
              click(cellOf(page->listedPaths().first()));
              press(Qt::Key_3, Qt::ControlModifier | Qt::AltModifier);
              ASSERT_TRUE(
                  QTest::qWaitFor([&] { return product().window().page() == QuonPage::storage; }, 5'000));
              press(Qt::Key_1, Qt::ControlModifier | Qt::AltModifier);
              ASSERT_TRUE(
                  QTest::qWaitFor([&] { return product().window().page() == QuonPage::home; }, 5'000));
          } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.before);
        c.take();
        ASSERT_FALSE(searchHasKeys());
        EXPECT_FALSE(ringed());
        press(Qt::Key_F, Qt::ControlModifier);
        EXPECT_TRUE(searchHasKeys());
        EXPECT_TRUE(ringed());
    }

    click(cellOf(page->listedPaths().first()));
    ASSERT_FALSE(ringed());
    for (int step = 0; step < 30 && !searchHasKeys(); ++step)
        press(Qt::Key_Tab);
    ASSERT_TRUE(searchHasKeys()) << "Tab reaches the field";
    EXPECT_TRUE(ringed());
}

// Escape closes an info popover opened by a click on its button: the popover takes the keys when it
// opens (the button kept them before, and the popover never saw Escape).
TEST_F(MainWindowKeysTest, EscapeClosesAnInfoPopover)
{
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window; }, 5'000));
    // An app's cache gives Storage a row with its ⓘ.
    ASSERT_TRUE(QDir(sandbox.path()).mkpath(QStringLiteral("Library/Caches/com.example.app")));
    QFile cache(sandbox.path() + QStringLiteral("/Library/Caches/com.example.app/cache.db"));
    ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
    cache.write(QByteArray(300'000, 'c'));
    cache.close();
    product().window().setPage(QuonPage::storage);
    QObject *popover = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<QQuickItem *> rows
                = test::visibleItemsOfType(window->contentItem(), "StorageKindRow");
            popover = rows.isEmpty()
                ? nullptr
                : rows.first()->findChild<QObject *>(QStringLiteral("storageKind.about"));
            return popover != nullptr;
        },
        30'000));
    auto *button = qobject_cast<QQuickItem *>(popover->parent());
    ASSERT_TRUE(QQuickTest::qWaitForPolish(window, 10'000));
    click(button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popover->property("opened").toBool(); }, 5'000));
    press(Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popover->property("visible").toBool(); }, 5'000));
}

// The menus open from the keyboard: F10 opens the first with its first item marked, so Return opens
// About; Alt with a title's letter opens that title's menu, and Escape closes it.
TEST_F(MainWindowKeysTest, F10AndTheTitlesLettersOpenTheMenus)
{
    auto *bar = window->property("menuBar").value<QQuickItem *>();
    ASSERT_TRUE(bar);
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window; }, 5'000));
    const auto menuOf = [bar](int n) {
        QVariant menu;
        QMetaObject::invokeMethod(bar, "menuAt", Q_RETURN_ARG(QVariant, menu), Q_ARG(QVariant, n));
        return menu.value<QObject *>();
    };
    const auto opened = [&](int n) {
        return QTest::qWaitFor([&] { return menuOf(n)->property("opened").toBool(); }, 5'000);
    };
    const auto closed = [&](int n) {
        return QTest::qWaitFor([&] { return !menuOf(n)->property("visible").toBool(); }, 5'000);
    };

    press(Qt::Key_F10);
    ASSERT_TRUE(opened(0));
    EXPECT_EQ(menuOf(0)->property("currentIndex").toInt(), 0);
    press(Qt::Key_Return);
    QWindow *about = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            about = QGuiApplication::focusWindow();
            return about && about->objectName() == QStringLiteral("about-window");
        },
        5'000))
        << "F10, then Return opens About";
    press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !about->isVisible(); }, 5'000));
    test::releaseSceneGraphTextures(*qobject_cast<QQuickWindow *>(about));
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window; }, 5'000));

    const struct {
        Qt::Key letter;
        int menu;
    } letters[]
        = { { Qt::Key_O, 0 }, { Qt::Key_F, 1 }, { Qt::Key_E, 2 }, { Qt::Key_G, 3 }, { Qt::Key_W, 4 } };
    for (const auto &each : letters) {
        SCOPED_TRACE(each.menu);
        press(each.letter, Qt::AltModifier);
        ASSERT_TRUE(opened(each.menu));
        press(Qt::Key_Escape);
        ASSERT_TRUE(closed(each.menu));
    }
}

// The main window's menu bar as the menu tests read it: its menus and titles by place, which of the
// menus is open, and how many titles draw their letter underlined.
struct MenuBarProbe {
    QQuickItem *bar = nullptr;

    QObject *menuOf(int n) const
    {
        QVariant menu;
        QMetaObject::invokeMethod(bar, "menuAt", Q_RETURN_ARG(QVariant, menu), Q_ARG(QVariant, n));
        return menu.value<QObject *>();
    }
    QQuickItem *titleOf(int n) const
    {
        QVariant item;
        QMetaObject::invokeMethod(bar, "itemAt", Q_RETURN_ARG(QVariant, item), Q_ARG(QVariant, n));
        return item.value<QQuickItem *>();
    }
    int count() const { return bar->property("count").toInt(); }
    // Whether menu `n` comes to be open with every other closed.
    bool onlyOpen(int n) const
    {
        return QTest::qWaitFor(
            [&] {
                for (int other = 0; other < count(); ++other)
                    if (other != n && menuOf(other)->property("visible").toBool())
                        return false;
                return menuOf(n)->property("opened").toBool();
            },
            5'000);
    }
    bool allClosed() const
    {
        return QTest::qWaitFor(
            [&] {
                for (int n = 0; n < count(); ++n)
                    if (menuOf(n)->property("visible").toBool())
                        return false;
                return true;
            },
            5'000);
    }
    int underlined() const
    {
        int found = 0;
        for (int n = 0; n < count(); ++n) {
            const QQuickItem *text = titleOf(n)->property("contentItem").value<QQuickItem *>();
            found += text && text->property("text").toString().contains(QStringLiteral("<u>")) ? 1 : 0;
        }
        return found;
    }
};

// While a menu is open F10 closes it, as Escape does, whichever way it was opened.
TEST_F(MainWindowKeysTest, F10AndEscapeCloseAnOpenMenu)
{
    const MenuBarProbe menus { window->property("menuBar").value<QQuickItem *>() };
    ASSERT_TRUE(menus.bar);
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window; }, 5'000));
    ASSERT_TRUE(QQuickTest::qWaitForPolish(window, 10'000));
    const struct {
        const char *opening;
        const char *closing;
        Qt::Key key;
    } cases[] = { { "F10", "F10", Qt::Key_F10 },
                  { "F10", "Escape", Qt::Key_Escape },
                  { "click", "F10", Qt::Key_F10 },
                  { "click", "Escape", Qt::Key_Escape } };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.opening) + ", then " + c.closing);
        if (QByteArray(c.opening) == "F10")
            press(Qt::Key_F10);
        else
            click(menus.titleOf(2));
        ASSERT_TRUE(menus.onlyOpen(QByteArray(c.opening) == "F10" ? 0 : 2));
        press(c.key);
        EXPECT_TRUE(menus.allClosed());
    }
    press(Qt::Key_F10);
    EXPECT_TRUE(menus.onlyOpen(0)) << "F10 opens the first menu again once none is open";
    press(Qt::Key_Escape);
    EXPECT_TRUE(menus.allClosed());
}

// While a menu is open Left and Right open the title before or after it, round the ends, each with its
// first item marked.
TEST_F(MainWindowKeysTest, LeftAndRightMoveAlongTheMenuTitles)
{
    const MenuBarProbe menus { window->property("menuBar").value<QQuickItem *>() };
    ASSERT_TRUE(menus.bar);
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window; }, 5'000));
    press(Qt::Key_F10);
    ASSERT_TRUE(menus.onlyOpen(0));
    const struct {
        Qt::Key key;
        int menu;
    } steps[] = { { Qt::Key_Right, 1 }, { Qt::Key_Right, 2 }, { Qt::Key_Left, 1 },
                  { Qt::Key_Left, 0 },  { Qt::Key_Left, 4 },  { Qt::Key_Right, 0 } };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.menu);
        press(step.key);
        ASSERT_TRUE(menus.onlyOpen(step.menu));
        EXPECT_EQ(menus.menuOf(step.menu)->property("currentIndex").toInt(), 0);
    }
    press(Qt::Key_Escape);
    EXPECT_TRUE(menus.allClosed());
}

// The titles' letters are underlined only while Alt is held or while a menu opened from the keys is
// open (moved along the bar by them too): not before, not after it closes, not for a menu a click
// opened.
TEST_F(MainWindowKeysTest, TheTitlesLettersShowOnlyForTheKeys)
{
    const MenuBarProbe menus { window->property("menuBar").value<QQuickItem *>() };
    ASSERT_TRUE(menus.bar);
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window; }, 5'000));
    const int all = menus.count();
    ASSERT_EQ(all, 5);

    EXPECT_EQ(menus.underlined(), 0) << "no letters before Alt";
    QTest::keyPress(keyWindow(*window), Qt::Key_Alt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return menus.underlined() == all; }, 5'000))
        << "every letter while Alt is held";
    QTest::keyRelease(keyWindow(*window), Qt::Key_Alt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return menus.underlined() == 0; }, 5'000)) << "none once it is let go";

    press(Qt::Key_F10);
    ASSERT_TRUE(menus.onlyOpen(0));
    EXPECT_EQ(menus.underlined(), all) << "while a menu opened from the keys is open";
    press(Qt::Key_Right);
    ASSERT_TRUE(menus.onlyOpen(1));
    EXPECT_EQ(menus.underlined(), all) << "and after the keys moved along the bar";
    press(Qt::Key_Escape);
    ASSERT_TRUE(menus.allClosed());
    EXPECT_EQ(menus.underlined(), 0) << "none once it closed";

    press(Qt::Key_G, Qt::AltModifier);
    ASSERT_TRUE(menus.onlyOpen(3));
    EXPECT_EQ(menus.underlined(), all) << "while a menu Alt with its letter opened is open";
    press(Qt::Key_Escape);
    ASSERT_TRUE(menus.allClosed());

    ASSERT_TRUE(QQuickTest::qWaitForPolish(window, 10'000));
    click(menus.titleOf(3));
    ASSERT_TRUE(menus.onlyOpen(3));
    EXPECT_EQ(menus.underlined(), 0) << "no letters for a menu a click opened";
    press(Qt::Key_Escape);
    EXPECT_TRUE(menus.allClosed());
}

} // namespace
} // namespace orvane::quon

// The file browser drawn offscreen over a folder page: the keys reach its rules (Space opening the
// preview window, Escape, select all, the arrows with Shift, copy) and the grid lays out as many columns as
// the arrows count with.
#include "HeldLibrary.h"
#include "OrvaneDesign/Page/PageContext.h"
#include "OrvaneHomeUI/Browser/FileBrowserState.h"
#include "OrvaneHomeUI/Browser/FilesModel.h"
#include "OrvaneHomeUI/Commands/HomeCommands.h"
#include "OrvaneHomeUI/HomeUIModule.h"
#include "OrvaneHomeUI/Shell/HomeShell.h"
#include "tests/Support/AccessibleElements.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane::homeui {
namespace {

using test::file;

// Fixture with a folder page of ten files, already listed, and one window and engine to draw it
// in. The browser itself is not built in SetUp: a test sets the page's layout first and then calls
// show() with the width it needs. The test reads what happened from the page (chosen) and from the
// browser's controller (state).
class BrowserViewTest : public ::testing::Test {
protected:
    // The graphics API has to be chosen before the first QQuickWindow exists. The window is a
    // fixture member, built before SetUp runs, so this hook is the last place early enough.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        // Comes before show(), whose QML imports OrvaneHomeUI on this engine.
        installHomeUI(engine);
        // The view memory is made anew for each test, so a layout chosen in one test does not
        // carry over into the next.
        page = std::make_unique<FilesModel>(HomeDestination::folder(QStringLiteral("/h/Desktop")), library,
                                            std::nullopt, std::nullopt, ViewMemory::inMemory());
        page->load();
        QList<FileItem> items;
        // Entry i is named i.txt, so a file's number is also its index in the view. The right
        // click test depends on this when it asks the view for an item by number.
        for (int i = 0; i < 10; ++i)
            items.append(file(QStringLiteral("/h/Desktop/%1.txt").arg(i), 100));
        // load() only leaves a call waiting in the held library. The listing reaches the page once
        // the call is released, and not at once, hence the settle. If it fails, gtest skips the
        // test's body but still runs TearDown, where browser is then null.
        library->fileCalls.last().release(items);
        ASSERT_TRUE(test::settle([&] { return page->hasLoaded(); }));
    }

    void TearDown() override
    {
        // The browser has a visual parent but no owner: setParentItem does not hand over
        // ownership. It goes first, while the page, engine and window it uses still live, and the
        // short wait lets the event loop run whatever its deletion has posted. A test that deleted
        // its own browser has set the pointer to null, which makes this delete do nothing.
        delete browser;
        QTest::qWait(10);
    }

    // Builds a browser over the page and puts it in the window. It overwrites the browser pointer,
    // so a test that calls it again must delete the former browser first. It returns void because
    // the ASSERT macros can only be used in void functions.
    void show(int width)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport OrvaneHomeUI\n"
                          "FileBrowser { anchors.fill: parent }",
                          QUrl(QStringLiteral("qrc:/browser-test.qml")));
        // The page is handed over at creation, so the bindings find it the first time they run.
        // The cast makes the variant hold a FilePage pointer rather than a FilesModel one.
        QObject *made = component.createWithInitialProperties(
            { { QStringLiteral("page"), QVariant::fromValue(static_cast<FilePage *>(page.get())) } });
        ASSERT_TRUE(made) << component.errorString().toStdString();
        browser = qobject_cast<QQuickItem *>(made);
        // The window takes its size before the browser joins it, so the anchors lay the browser
        // out at the asked width from the start.
        window.resize(width, 700);
        browser->setParentItem(window.contentItem());
        window.show();
        browser->forceActiveFocus();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The controller belongs to the QML browser, so this can be called only between show() and the
    // browser's deletion.
    FileBrowserState *state() const { return browser->property("controller").value<FileBrowserState *>(); }
    // Read from the page, not from what is drawn. Tests compare whole lists, so the order of the
    // paths counts too.
    QStringList chosen() const { return pathsOf(page->chosenItems()); }
    // Sends the key to the browser's window whatever window has the focus. Keys meant for the
    // preview window therefore go through QTest::keyClick with that window.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&window, key, modifiers);
    }

    // Members are destroyed from the last to the first: the window and the engine go before the
    // commands, the page and the library that QML objects may still point to. Keep this order when
    // adding one.
    std::shared_ptr<test::HeldLibrary> library = std::make_shared<test::HeldLibrary>();
    std::unique_ptr<FilesModel> page;
    HomeCommands commands;
    QQmlEngine engine;
    QQuickWindow window;
    // Owned by the test through this raw pointer: null until show(), deleted in TearDown or by a
    // test that builds several browsers.
    QQuickItem *browser = nullptr;
};

TEST_F(BrowserViewTest, KeysReachTheBrowser)
{
    // In the list an arrow moves by one file, which the expected paths below count on; in a grid,
    // Down would skip a row.
    page->setLayout(FileLayout::list);
    show(800);
    // Nothing is chosen yet, so Space starts with the first file: it is previewed and becomes the
    // choice.
    press(Qt::Key_Space);
    EXPECT_EQ(state()->preview(), QStringLiteral("/h/Desktop/0.txt"));
    EXPECT_EQ(chosen(), QStringList { QStringLiteral("/h/Desktop/0.txt") });

    // Space opened the preview window, which now takes the keys: its arrows move the preview, and the
    // browser's choice follows; Escape closes it.
    QWindow *preview = nullptr;
    // The focus moves to the new window some time after the key press, so it is polled. The lambda
    // leaves the window it found in `preview`, which the steps below use.
    ASSERT_TRUE(test::settle([&] {
        preview = QGuiApplication::focusWindow();
        return preview && preview != &window;
    })) << "the preview window is active";
    EXPECT_EQ(preview->title(), QStringLiteral("0.txt"));
    QTest::keyClick(preview, Qt::Key_Down);
    EXPECT_EQ(state()->preview(), QStringLiteral("/h/Desktop/1.txt")) << "the preview follows the arrow";
    EXPECT_EQ(preview->title(), QStringLiteral("1.txt"));
    QTest::keyClick(preview, Qt::Key_Escape);
    EXPECT_TRUE(state()->preview().isEmpty());
    // The window is read through the same pointer after Escape, so closing has to hide it and not
    // destroy it on the spot.
    EXPECT_FALSE(preview->isVisible());
    EXPECT_EQ(chosen(), QStringList { QStringLiteral("/h/Desktop/1.txt") });

    // The desktop gives the keys back to the browser's window once the preview window is gone.
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The choice stands on 1.txt, left there by the preview. Two steps with Shift keep that end
    // fixed and stretch the choice to 2.txt and then 3.txt.
    press(Qt::Key_Down, Qt::ShiftModifier);
    press(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(chosen(), (QStringList { "/h/Desktop/1.txt", "/h/Desktop/2.txt", "/h/Desktop/3.txt" }));
    // With no preview open, Escape clears the choice instead. That also gives the plain "a" below
    // an empty choice to start from, where a single chosen file would show.
    press(Qt::Key_Escape);
    EXPECT_TRUE(chosen().isEmpty());
    press(Qt::Key_A);
    EXPECT_TRUE(chosen().isEmpty()) << "a plain \"a\" chooses nothing";
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(chosen().size(), 10);
    auto *bar = browser->findChild<QQuickItem *>(QStringLiteral("selectionBar"));
    ASSERT_TRUE(bar);
    // Polled because the opacity need not reach 1 in the same moment as the key press.
    EXPECT_TRUE(test::settle([&] { return bar->opacity() == 1.0; }))
        << "the bar shows while files are chosen";

    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        // Copies the ten files Ctrl+A chose: one file URL for each, with the first listed file in
        // front.
        press(Qt::Key_C, Qt::ControlModifier);
        const QMimeData *data = clipboard->mimeData();
        ASSERT_TRUE(data);
        ASSERT_EQ(data->urls().size(), 10);
        EXPECT_EQ(data->urls().first(), QUrl::fromLocalFile(QStringLiteral("/h/Desktop/0.txt")));
    }
}

// The selection bar's buttons send what they ask for as its kind, in the words they show: the trash
// button and the offered deletion a deletion, the other offers and the ask field a request in words.
TEST_F(BrowserViewTest, TheSelectionBarSendsEachRequestAsItsKind)
{
    // Each pass builds a new browser over the same page. The page outlives both, so the test pins
    // only that two files are chosen, not which ones.
    for (const bool asks : { false, true }) {
        SCOPED_TRACE(asks ? "asking offered" : "asking not offered");
        show(900);
        // Set through the browser's page context, so it needs the browser to exist; the next line
        // checks that the controller has followed before anything is clicked.
        design::PageContext::of(browser)->setAsksOrvane(asks);
        ASSERT_EQ(state()->asksOrvane(), asks);
        state()->setCommands(&commands);
        // The commands object is shared by both passes. A spy made within the pass starts empty
        // and counts only this pass's requests.
        QSignalSpy made(&commands, &HomeCommands::asked);
        press(Qt::Key_Down);
        press(Qt::Key_Down, Qt::ShiftModifier);
        ASSERT_EQ(chosen().size(), 2);
        // Emits the button's signal by name instead of moving a mouse, and takes the resulting
        // request out of the spy, so the next click cannot be answered by an old one. If nothing
        // was sent, the expectation fails and an empty request comes back, because takeLast must
        // not be called on an empty list.
        const auto clicked = [&](QObject *button, const char *signal = "clicked") {
            EXPECT_TRUE(QMetaObject::invokeMethod(button, signal));
            EXPECT_FALSE(made.isEmpty());
            return made.isEmpty() ? HomeRequest {} : made.takeLast().at(0).value<HomeRequest>();
        };
        QList<std::pair<HomeRequestKind::Kind, QString>> sent;
        // Drawn items in order, the delegates of repeaters among them.
        QList<QQuickItem *> buttons;
        // Follows childItems, the visual tree, since a search by QObject parent need not reach
        // what a repeater makes. It is a std::function because the lambda has to call itself.
        const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            buttons.append(item);
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(browser);
        for (QQuickItem *button : buttons) {
            // Hidden buttons stay out of `sent`. This is how the lists below also prove which
            // buttons are on show: a trash button visible beside the offers would add a third
            // entry.
            if (!button->isVisible())
                continue;
            if (button->objectName() == u"trashButton" || button->objectName() == u"suggestion") {
                const HomeRequest request = clicked(button);
                if (button->objectName() == u"suggestion") {
                    // An offer sends the very words it shows. The trash button does not: it reads
                    // "Move 2 to Trash" but its request says "Delete them", so this check is for
                    // offers alone.
                    EXPECT_EQ(request.sentence, button->property("text").toString());
                }
                EXPECT_EQ(pathsOf(request.files), chosen());
                sent.append({ request.kind, request.sentence });
            }
        }
        using Sent = QList<std::pair<HomeRequestKind::Kind, QString>>;
        const Sent offered = { { HomeRequestKind::Ask, "Move them into a new folder" },
                               { HomeRequestKind::DeleteFiles, "Delete them" } };
        const Sent trash = { { HomeRequestKind::DeleteFiles, "Delete them" } };
        // Passes at once when asking is offered; otherwise it waits until the title counts the two
        // chosen files.
        ASSERT_TRUE(
            test::settle([&] { return asks || state()->bar().value("trashTitle") == "Move 2 to Trash"; }));
        EXPECT_EQ(sent, asks ? offered : trash);
        if (asks) {
            auto *field = browser->findChild<QQuickItem *>(QStringLiteral("askField"));
            ASSERT_TRUE(field);
            // The same words as the offered deletion, on purpose. Clicked as an offer they are a
            // DeleteFiles request, typed here they are an Ask: the kind comes from the control
            // used and not from the sentence.
            field->setProperty("text", QStringLiteral("Delete them"));
            const HomeRequest typed = clicked(field, "sendRequested");
            EXPECT_EQ(typed.kind, HomeRequestKind::Ask) << "typed words are asked of the agent";
            EXPECT_EQ(typed.sentence, QStringLiteral("Delete them"));
        }
        delete browser;
        // Without this, TearDown would delete the last pass's browser a second time.
        browser = nullptr;
    }
}

// The view controls' tooltip names Ctrl+1 and Ctrl+2: those keys switch the page between grid and list.
TEST_F(BrowserViewTest, CtrlOneAndTwoChooseGridAndList)
{
    // Only the view controls are built here, with no browser, so the keys that work below are the
    // controls' own shortcuts. press() still serves because it sends to the window.
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport OrvaneHomeUI\nViewControls {}",
                      QUrl(QStringLiteral("qrc:/view-controls-test.qml")));
    std::unique_ptr<QObject> made(component.createWithInitialProperties(
        { { QStringLiteral("page"), QVariant::fromValue(static_cast<FilePage *>(page.get())) } }));
    ASSERT_TRUE(made) << component.errorString().toStdString();
    auto *controls = qobject_cast<QQuickItem *>(made.get());
    controls->setParentItem(window.contentItem());
    window.resize(600, 100);
    window.show();
    window.requestActivate();
    // Shortcuts answer in an active window only; being exposed is not enough.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Starting from the list gives Ctrl+1 something to change. The plain 1 further down is
    // likewise pressed in the list, where acting as a shortcut would turn the page to the grid.
    page->setLayout(FileLayout::list);
    press(Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(page->layout(), FileLayout::grid);
    press(Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(page->layout(), FileLayout::list);
    press(Qt::Key_1);
    EXPECT_EQ(page->layout(), FileLayout::list) << "a plain 1 is typed, not a shortcut";
    // `made` destroys the controls at the end of the test while the window lives on in the
    // fixture, so they leave its scene first.
    controls->setParentItem(nullptr);
}

TEST_F(BrowserViewTest, GridColumnsFollowTheWidth)
{
    page->setLayout(FileLayout::grid);
    // The grid's content is the width less 28 points on each side; tiles of 96 take 136 points each.
    struct Case {
        int width;
        int columns;
    };
    // The widths sit on the edges. The numbers fit (content + 8) / 136, rounded down: 263 gives
    // 271 / 136, so 1; 264 gives 272 / 136, so 2; 400 gives 408 / 136, so 3; 1000 gives 1008 /
    // 136, so 7. In other words, two tiles already fit in 264, 8 short of twice 136.
    const Case cases[] = { { 56 + 263, 1 }, { 56 + 264, 2 }, { 56 + 400, 3 }, { 56 + 1000, 7 } };
    show(cases[0].width);
    auto *view = browser->findChild<QQuickItem *>(QStringLiteral("fileView"));
    ASSERT_TRUE(view);
    // The one browser is resized from case to case. The widest comes last and leaves seven
    // columns, which the arrow check after the loop needs.
    for (const Case &c : cases) {
        window.resize(c.width, 700);
        EXPECT_TRUE(test::settle([&] { return state()->columns() == c.columns; }))
            << c.width << " gives " << state()->columns();
        // The cells share out the leftover width: at 1000 points seven cells are about 142.9 wide
        // each, not 136.
        EXPECT_NEAR(view->property("cellWidth").toDouble() * c.columns, c.width - 56, 0.5)
            << "the cells fill the row";
    }
    browser->forceActiveFocus();
    page->click(QStringLiteral("/h/Desktop/0.txt"), 0);
    // From index 0 one row down is index 7 with seven columns, so a column count in the controller
    // that differs from the drawn one shows as a wrong file.
    press(Qt::Key_Down);
    EXPECT_EQ(chosen(), QStringList { QStringLiteral("/h/Desktop/7.txt") }) << "down moves by a drawn row";
}

TEST_F(BrowserViewTest, AFileOffersQuickLookOpenAndShowInFinderToAssistiveTechnology)
{
    page->setLayout(FileLayout::list);
    show(800);
    // A file's cell: the accessibility element that carries the file's path.
    const auto cellOf = [this](const QString &path) {
        // Looks the element up by the item's path property, since cells are told apart by their
        // file and not by position.
        return orvane::test::accessibleElement(browser, [&path](QQuickItem *item, QAccessibleInterface *) {
            return item->property("path") == path;
        });
    };
    QAccessibleInterface *cell = cellOf(QStringLiteral("/h/Desktop/1.txt"));
    ASSERT_TRUE(cell && cell->actionInterface());
    EXPECT_EQ(cell->role(), QAccessible::Button);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("1.txt"));
    const QStringList actions = cell->actionInterface()->actionNames();
    // One press action in front and the three named ones at the end; anything between them is left
    // open.
    ASSERT_GE(actions.size(), 4);
    EXPECT_EQ(actions.first(), QAccessibleActionInterface::pressAction()) << "the default action stays first";
    EXPECT_EQ(actions.mid(actions.size() - 3), (QStringList { "Preview", "Open", "Show in File Manager" }));

    // Quick Look previews this file; the default action chooses it.
    cell->actionInterface()->doAction(QStringLiteral("Preview"));
    EXPECT_EQ(state()->preview(), QStringLiteral("/h/Desktop/1.txt"));
    // The preview is closed again so that the press action is tried on the browser alone.
    state()->dismiss();
    ASSERT_TRUE(test::settle([&] { return state()->preview().isEmpty(); }));
    cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(chosen(), QStringList { QStringLiteral("/h/Desktop/1.txt") });

    // Show in Finder reveals the choice when this file is in it, else this file alone.
    QSignalSpy revealed(state(), &FileBrowserState::revealFiles);
    // Adds 2.txt to the choice, which already holds 1.txt from the press action. The action on
    // 1.txt then reveals both, while 5.txt lies outside the choice and is revealed alone.
    page->click(QStringLiteral("/h/Desktop/2.txt"), Qt::ControlModifier);
    cell->actionInterface()->doAction(QStringLiteral("Show in File Manager"));
    cellOf(QStringLiteral("/h/Desktop/5.txt"))
        ->actionInterface()
        ->doAction(QStringLiteral("Show in File Manager"));
    ASSERT_EQ(revealed.size(), 2);
    EXPECT_EQ(
        revealed.at(0).at(0).value<QList<QUrl>>(),
        (QList<QUrl> { QUrl::fromLocalFile("/h/Desktop/1.txt"), QUrl::fromLocalFile("/h/Desktop/2.txt") }));
    EXPECT_EQ(revealed.at(1).at(0).value<QList<QUrl>>(),
              QList<QUrl> { QUrl::fromLocalFile("/h/Desktop/5.txt") });

    // Open acts only where the window can open files.
    QSignalSpy opened(state(), &FileBrowserState::openFile);
    // The pass without an opener must come first: the spy keeps its count over both passes, so 0
    // and then 1 proves that only the second one opened the file.
    for (const bool opener : { false, true }) {
        browser->setProperty("hasOpener", opener);
        cell->actionInterface()->doAction(QStringLiteral("Open"));
        EXPECT_EQ(opened.size(), opener ? 1 : 0) << "with an opener: " << opener;
    }
    EXPECT_EQ(opened.at(0).at(0).toString(), QStringLiteral("/h/Desktop/1.txt"));
}

// A right click chooses the file under the pointer first, so the highlight, the inspector and the
// menu's question name one file; a file already among the chosen keeps the choice, and its menu acts on
// all of them. In the grid and in the list.
TEST_F(BrowserViewTest, ARightClickChoosesTheFileUnderThePointerUnlessItIsAmongTheChosen)
{
    const auto at = [](int n) { return QStringLiteral("/h/Desktop/%1.txt").arg(n); };
    struct Case {
        int clicked;
        QStringList chosen; // and the files the menu acts on
    };
    // Both cases start from 0.txt and 1.txt chosen. A click on 5.txt, outside the choice, replaces
    // it; a click on 1.txt, inside it, leaves both.
    const Case cases[] = {
        { 5, { at(5) } },
        { 1, { at(0), at(1) } },
    };
    for (const FileLayout layout : { FileLayout::grid, FileLayout::list }) {
        page->setLayout(layout);
        show(800);
        auto *view = browser->findChild<QQuickItem *>(QStringLiteral("fileView"));
        QObject *menu = nullptr;
        // The browser can hold other menus, so the file menu is picked by its type and by having
        // an "item" property. QQuickMenu is matched by name, as it is not a public class.
        for (QObject *found : browser->findChildren<QObject *>())
            if (found->inherits("QQuickMenu") && found->property("item").isValid())
                menu = found;
        ASSERT_TRUE(view && menu);
        for (const Case &c : cases) {
            // Puts the choice back for each case: a plain click replaces whatever the last case
            // left, and the toggle adds the second file.
            page->click(at(0), 0);
            page->click(at(1), int(FileSelection::Modifier::toggle));
            ASSERT_EQ(chosen(), (QStringList { at(0), at(1) }));
            QQuickItem *cell = nullptr;
            // itemAtIndex gives null until the view has made that item, so the question is
            // repeated until there is one to click.
            ASSERT_TRUE(test::settle([&] {
                QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, cell),
                                          Q_ARG(int, c.clicked));
                return cell != nullptr;
            }));
            // The click needs a position in the window, and scene coordinates are just that.
            const QPoint centre = cell->mapToScene(QPointF(cell->width() / 2, cell->height() / 2)).toPoint();
            QTest::mouseClick(&window, Qt::RightButton, {}, centre);
            const QString where = (layout == FileLayout::grid ? "grid, " : "list, ") + at(c.clicked);
            EXPECT_EQ(chosen(), c.chosen) << where.toStdString();
            ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("visible").toBool(); }, 5'000));
            QStringList acted;
            for (const QUrl &file : menu->property("files").value<QList<QUrl>>())
                acted.append(file.toLocalFile());
            EXPECT_EQ(acted, c.chosen) << where.toStdString();
            QMetaObject::invokeMethod(menu, "close");
            // The menu has to be gone before the next case, or its right click would meet an open
            // menu.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }, 5'000));
        }
        delete browser;
        browser = nullptr;
    }
}

// The home window's tab over a folder: a folder entered with a double click shows its page from the
// top, and the heading stays in sight when the header grows until the page is scrolled.
TEST(EnteredPageTest, AFolderEnteredByDoubleClickStartsAtItsTop)
{
    // This test stands outside the fixture, so it picks the software renderer itself, again before
    // any window is made.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQmlEngine engine;
    installHomeUI(engine);
    auto library = std::make_shared<test::HeldLibrary>();
    HomeNavigation navigation;
    HomeCommands commands;
    // The shell holds pointers to the navigation and the commands, so both are declared before it
    // and outlive it. The tab comes later still and is destroyed first of all.
    HomeShell shell(HomeFacts { library, QStringLiteral("/h"), std::nullopt, {}, {} }, &navigation, &commands,
                    ViewMemory::inMemory());
    QQuickWindow window;
    window.resize(900, 600);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport OrvaneHomeUI\nHomeTab { anchors.fill: parent }",
                      QUrl(QStringLiteral("qrc:/tab-test.qml")));
    std::unique_ptr<QQuickItem> tab(qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({ { QStringLiteral("shell"), QVariant::fromValue(&shell) } })));
    ASSERT_TRUE(tab) << component.errorString().toStdString();
    tab->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Many files, so that each page scrolls.
    const auto filesOf = [](const QString &folder, const QString &sub) {
        // With a subfolder this makes 81 entries, the folder first, and without one 80. The counts
        // differ, so waiting for the second page's count cannot be satisfied by the first page's
        // files.
        QList<FileItem> items;
        if (!sub.isEmpty())
            items.append(file(folder + u'/' + sub, 0, QStringLiteral("public.folder")));
        for (int i = 0; i < 80; ++i)
            items.append(file(folder + QStringLiteral("/%1.txt").arg(i), 100));
        return items;
    };
    // More than one file view can exist in the tab at a time, so only the visible one counts.
    const auto shownView = [&]() -> QQuickItem * {
        for (auto *view : tab->findChildren<QQuickItem *>(QStringLiteral("fileView")))
            if (view->isVisible())
                return view;
        return nullptr;
    };
    // The top is originY and not 0: a header lies above the first item and shifts where the
    // content begins.
    const auto atTop = [](QQuickItem *view) {
        return qAbs(view->property("contentY").toDouble() - view->property("originY").toDouble()) < 0.5;
    };

    navigation.goFolder(QStringLiteral("/h/Desktop"));
    ASSERT_TRUE(test::settle([&] { return !library->fileCalls.isEmpty(); }));
    QQuickItem *view = nullptr;
    // Answers the page's listing, then waits for the page to show it all.
    const auto answer = [&](const QList<FileItem> &items) {
        library->fileCalls.last().release(items);
        const bool shown = test::settle([&] {
            view = shownView();
            return view && view->property("count").toInt() == items.size();
        });
        // Gives a late layout pass time to move the page, so that the position is measured after
        // things have come to rest.
        QTest::qWait(100);
        return shown;
    };
    ASSERT_TRUE(answer(filesOf(QStringLiteral("/h/Desktop"), QStringLiteral("Sub"))));
    EXPECT_TRUE(atTop(view)) << view->property("contentY").toDouble() << " against "
                             << view->property("originY").toDouble();

    // The folder's tile is the first cell.
    QQuickItem *cell = nullptr;
    ASSERT_TRUE(test::settle([&] {
        // The cells are children of the view's content item. The width check leaves out a cell
        // that has not been laid out yet and has no middle to click.
        auto *content = view->property("contentItem").value<QQuickItem *>();
        for (auto *item : content->childItems())
            if (item->property("path").toString() == QStringLiteral("/h/Desktop/Sub") && item->width() > 0)
                cell = item;
        return cell != nullptr;
    }));
    const QPoint centre = cell->mapToScene(QPointF(cell->width() / 2, cell->height() / 3)).toPoint();
    // Counted before the double click, so that a rise in calls means the click asked the library
    // for a new listing.
    const qsizetype calls = library->fileCalls.size();
    QTest::mouseDClick(&window, Qt::LeftButton, {}, centre);
    ASSERT_TRUE(test::settle([&] { return library->fileCalls.size() > calls; })) << "the folder is entered";
    ASSERT_TRUE(answer(filesOf(QStringLiteral("/h/Desktop/Sub"), {})));
    EXPECT_TRUE(atTop(view)) << view->property("contentY").toDouble() << " against "
                             << view->property("originY").toDouble();
    // `view` now stands for the entered folder's view, because answer() set it anew; the header
    // taken here belongs to that page.
    auto *header = view->property("headerItem").value<QQuickItem *>();
    ASSERT_TRUE(header);

    // The header grows over the files (the window narrows, and the title takes a line of its own):
    // a page not yet scrolled keeps its heading in sight.
    const double narrowBefore = header->height();
    window.resize(480, 600);
    ASSERT_TRUE(test::settle([&] { return header->height() > narrowBefore; }));
    QTest::qWait(50);
    EXPECT_TRUE(atTop(view)) << view->property("contentY").toDouble() << " against "
                             << view->property("originY").toDouble();
    EXPECT_GE(header->mapToItem(view, QPointF(0, 0)).y(), -0.5) << "the heading is in sight";

    // Once scrolled, the page stays where the person put it.
    const double scrolled = view->property("originY").toDouble() + 300;
    view->setProperty("contentY", scrolled);
    window.resize(900, 600);
    ASSERT_TRUE(test::settle([&] { return header->height() < narrowBefore + 1; }));
    QTest::qWait(50);
    // The bound is well below the 300 scrolled, which leaves room for the content to shift as the
    // header shrinks. A page thrown back to its top would give a difference near 0.
    EXPECT_GT(view->property("contentY").toDouble(), view->property("originY").toDouble() + 100);
}

} // namespace
} // namespace orvane::homeui

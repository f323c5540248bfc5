// A set of identical copies read by assistive technology: each copy row offers "Keep this one", which
// makes it the keeper only while the set is included and the copy is not already kept, and "Quick
// Look" only inside a set of previewable files.
#include "HeldLibrary.h"
#include "OrvaneDesign/Files/FilePreviews.h"
#include "OrvaneDesign/Files/FileViewReaders.h"
#include "OrvaneDesign/Files/FileViews.h"
#include "OrvaneDesign/Page/FileCommands.h"
#include "OrvaneHomeUI/Commands/HomeCommands.h"
#include "OrvaneHomeUI/HomeUIModule.h"
#include "OrvaneHomeUI/Pages/DuplicatesModel.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "OrvaneTools/Files/FileViewReader.h"
#include "tests/Support/AccessibleElements.h"
#include "tests/Support/OpenMenus.h"
#include "tests/Support/SceneGraphRelease.h"

#include <QAccessible>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::homeui {
namespace {

class DuplicateSetCardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        installHomeUI(engine);
        for (const QString &path : { kept(), extra() }) {
            QFile made(path);
            ASSERT_TRUE(made.open(QIODevice::WriteOnly));
            made.write("same contents");
        }
        window.resize(600, 400);
        window.show();
    }

    // Every test ends its items before this, so the window can give back their images' textures.
    void TearDown() override { orvane::test::releaseSceneGraphTextures(window); }

    QString kept() const { return folder.filePath(QStringLiteral("a.txt")); }
    QString extra() const { return folder.filePath(QStringLiteral("a copy.txt")); }

    // The card of the two copies, the first kept; inside a set of previewable files when asked.
    QQuickItem *makeCard(bool included, bool inPreviewSet)
    {
        const QVariantList copies { withKept(kept(), true), withKept(extra(), false) };
        const QVariantMap group { { "fingerprint", "f1" },
                                  { "name", "a.txt" },
                                  { "detail", "2 copies" },
                                  { "included", included },
                                  { "copies", copies } };
        const QByteArray card = "DuplicateSetCard { objectName: 'card'; width: 500; group: root.group }";
        QQmlComponent component(&engine);
        component.setData(QByteArray("import QtQuick\nimport OrvaneDesign\nimport OrvaneHomeUI\n")
                              + (inPreviewSet
                                     ? "FilePreviewSet { id: root; width: 500; height: 300; "
                                       "property var group\n  files: root.group.copies.map(c => c.url)\n  "
                                     : "Item { id: root; width: 500; height: 300; property var group\n  ")
                              + card + " }",
                          QUrl(QStringLiteral("qrc:/duplicate-set-test.qml")));
        auto *root = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({ { QStringLiteral("group"), group } }));
        EXPECT_TRUE(root) << component.errorString().toStdString();
        if (!root)
            return nullptr;
        root->setParentItem(window.contentItem());
        root->setParent(&window);
        return root;
    }

    static QVariantMap withKept(const QString &path, bool isKept)
    {
        QVariantMap values = design::fileViewValues(test::file(path, 13));
        values.insert(QStringLiteral("kept"), isKept);
        return values;
    }

    // The copy row of that path: the card's list item element.
    static QAccessibleInterface *rowOf(QQuickItem *root, const QString &path)
    {
        return orvane::test::accessibleElement(
            root, [&path](QQuickItem *item, QAccessibleInterface *element) {
                return element->role() == QAccessible::ListItem
                    && item->property("modelData").toMap().value("path").toString() == path;
            });
    }

    // The file menu offers what it does for files on disk as the application reads them.
    const design::fileViewReaders::Using reader { std::make_shared<tools::FileViewReader>() };
    QTemporaryDir folder;
    QQmlEngine engine;
    QQuickWindow window;
};

TEST_F(DuplicateSetCardTest, KeepThisOneActsOnlyOnAnExtraCopyOfAnIncludedSet)
{
    struct Case {
        const char *name;
        bool included;
        bool extraCopy;
        bool chosen;
    };
    const Case cases[] = {
        { "an extra copy of an included set", true, true, true },
        { "the kept copy", true, false, false },
        { "an extra copy of a set left alone", false, true, false },
    };
    for (const Case &c : cases) {
        QQuickItem *root = makeCard(c.included, false);
        ASSERT_TRUE(root) << c.name;
        auto *card = root->findChild<QQuickItem *>(QStringLiteral("card"));
        ASSERT_TRUE(card) << c.name;
        const QString path = c.extraCopy ? extra() : kept();
        QAccessibleInterface *row = rowOf(root, path);
        ASSERT_TRUE(row && row->actionInterface()) << c.name;
        EXPECT_EQ(row->actionInterface()->actionNames(), QStringList { "Keep this one" })
            << c.name << ": no Quick Look outside a set of previewable files";
        EXPECT_EQ(row->text(QAccessible::Description), c.extraCopy ? "Extra copy" : "Kept") << c.name;

        QSignalSpy chose(card, SIGNAL(keepChosen(QString)));
        row->actionInterface()->doAction(QStringLiteral("Keep this one"));
        ASSERT_EQ(chose.size(), c.chosen ? 1 : 0) << c.name;
        if (c.chosen) {
            EXPECT_EQ(chose.first().first().toString(), path) << c.name;
        }
        delete root;
    }
}

TEST_F(DuplicateSetCardTest, QuickLookPreviewsTheCopyInsideASetOfPreviewableFiles)
{
    QQuickItem *root = makeCard(true, true);
    ASSERT_TRUE(root);
    auto *previews = qvariant_cast<design::FilePreviews *>(root->property("previews"));
    ASSERT_TRUE(previews);
    ASSERT_TRUE(QTest::qWaitFor([&] { return previews->files().size() == 2; }, 10'000));
    QAccessibleInterface *row = rowOf(root, extra());
    ASSERT_TRUE(row && row->actionInterface());
    EXPECT_EQ(row->actionInterface()->actionNames(), (QStringList { "Keep this one", "Preview" }));
    row->actionInterface()->doAction(QStringLiteral("Preview"));
    EXPECT_EQ(previews->previewing(), QUrl::fromLocalFile(extra()));
    auto *previewWindow = qvariant_cast<QQuickWindow *>(root->property("previewWindow"));
    ASSERT_TRUE(previewWindow);
    ASSERT_TRUE(QTest::qWaitFor([&] { return previewWindow->isVisible(); }, 5'000));
    previews->exit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !previewWindow->isVisible(); }, 5'000));
    delete root;
}

// The duplicates page made as the home window makes it: a click chooses a copy (the command hub, and so
// the inspector, sees it among the page's copies), Space looks at it, and a right click gives its file
// menu with the root's file commands.
QStringList menuTitles(QObject *menu)
{
    QStringList titles;
    const int count = menu->property("count").toInt();
    for (int n = 0; n < count; ++n) {
        QQuickItem *entry = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, entry), Q_ARG(int, n));
        if (entry)
            titles.append(entry->property("text").toString());
    }
    return titles;
}

TEST_F(DuplicateSetCardTest, ThePagesCopiesAreChosenLookedAtAndGivenTheFileMenu)
{
    auto library = std::make_shared<test::HeldLibrary>();
    DuplicatesModel model(library, 500, std::nullopt);
    HomeCommands commands;
    QList<QUrl> revealed;
    design::FileCommands fileCommands;
    fileCommands.open = [](const QUrl &) {};
    fileCommands.reveal = [&revealed](const QList<QUrl> &files) { revealed = files; };
    design::FileCommandsValue commandsValue(fileCommands);

    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport OrvaneDesign\nimport OrvaneHomeUI\n"
                      "Item { id: root; width: 600; height: 400\n"
                      "  property var model; property var commands; property var fileCommands\n"
                      "  PageContext.fileCommands: root.fileCommands\n"
                      "  DuplicatesPage { objectName: 'page'; anchors.fill: parent; model: root.model;"
                      " commands: root.commands } }",
                      QUrl(QStringLiteral("qrc:/duplicates-page-test.qml")));
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({ { "model", QVariant::fromValue(&model) },
                                                { "commands", QVariant::fromValue(&commands) },
                                                { "fileCommands", QVariant::fromValue(&commandsValue) } })));
    ASSERT_TRUE(root) << component.errorString().toStdString();
    root->setParentItem(window.contentItem());

    ASSERT_EQ(library->duplicateCalls.size(), 1u);
    DuplicateGroup group;
    group.fingerprint = QStringLiteral("f1");
    group.size = 13;
    group.items = { test::file(kept(), 13), test::file(extra(), 13) };
    library->duplicateCalls.first().release(DuplicateLook { { group }, true });
    auto *page = root->findChild<QQuickItem *>(QStringLiteral("page"));
    ASSERT_TRUE(page);
    auto *previews = qvariant_cast<design::FilePreviews *>(page->property("previews"));
    ASSERT_TRUE(previews);
    ASSERT_TRUE(QTest::qWaitFor([&] { return previews->files().size() == 2; }, 10'000));
    EXPECT_EQ(commands.listed(), group.items) << "the page lists its copies to the hub";

    QAccessibleInterface *row = rowOf(root.get(), extra());
    ASSERT_TRUE(row);
    const QRect place = row->rect();
    ASSERT_TRUE(place.isValid());
    const QPoint onName = window.mapFromGlobal(place.topLeft()) + QPoint(60, place.height() / 2);
    QTest::mouseClick(&window, Qt::LeftButton, {}, onName);
    EXPECT_EQ(previews->selected(), QList<QUrl> { QUrl::fromLocalFile(extra()) });
    EXPECT_EQ(commands.chosen(), QList<FileItem> { group.items.at(1) }) << "the inspector sees the copy";

    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_EQ(previews->previewing(), QUrl::fromLocalFile(extra()));
    auto *previewWindow = qvariant_cast<QQuickWindow *>(page->property("previewWindow"));
    ASSERT_TRUE(previewWindow);
    ASSERT_TRUE(QTest::qWaitFor([&] { return previewWindow->isVisible(); }, 5'000));
    previews->exit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !previewWindow->isVisible(); }, 5'000));

    QTest::mouseClick(&window, Qt::RightButton, {}, onName);
    QObject *menu = nullptr;
    // The file menu of the copy's row.
    const std::function<void(QQuickItem *)> findShown = [&](QQuickItem *item) {
        if (QObject *held = item->property("menu").value<QObject *>();
            held && item->property("file").toUrl() == QUrl::fromLocalFile(extra()))
            menu = held;
        const QList<QQuickItem *> children = item->childItems();
        for (QQuickItem *child : children)
            findShown(child);
    };
    findShown(page);
    ASSERT_TRUE(menu) << "every copy carries the file menu";
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("visible").toBool(); }, 5'000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return menuTitles(menu).contains("Copy Path"); }, 10'000));
    // A frame of the menu as the user sees it, its entries' icons drawn.
    static_cast<void>(window.grabWindow());
    const QStringList titles = menuTitles(menu);
    EXPECT_TRUE(titles.contains("Preview")) << titles.join(", ").toStdString();
    EXPECT_TRUE(titles.contains("Open")) << titles.join(", ").toStdString();
    EXPECT_EQ(titles.filter(QStringLiteral("Show in")).size(), 1) << titles.join(", ").toStdString();
    QMetaObject::invokeMethod(menu, "close");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }, 5'000));
    EXPECT_EQ(previews->selected(), QList<QUrl> { QUrl::fromLocalFile(extra()) })
        << "a right click on the chosen copy keeps the choice";

    // A right click on the other copy chooses it first: the window and the menu name one file.
    QAccessibleInterface *keptRow = rowOf(root.get(), kept());
    ASSERT_TRUE(keptRow);
    QTest::mouseClick(&window, Qt::RightButton, {},
                      window.mapFromGlobal(keptRow->rect().topLeft())
                          + QPoint(60, keptRow->rect().height() / 2));
    EXPECT_EQ(previews->selected(), QList<QUrl> { QUrl::fromLocalFile(kept()) });
    EXPECT_EQ(commands.chosen(), QList<FileItem> { group.items.at(0) }) << "the inspector sees that copy";
    ASSERT_TRUE(QTest::qWaitFor([&] { return orvane::test::openMenus(window).size() == 1; }, 5'000));
    QObject *keptMenu = orvane::test::openMenus(window).first();
    EXPECT_EQ(keptMenu->property("files").value<QList<QUrl>>(), QList<QUrl> { QUrl::fromLocalFile(kept()) });
    QMetaObject::invokeMethod(keptMenu, "close");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !keptMenu->property("visible").toBool(); }, 5'000));
    // The copies' pictures are made off the main thread: they are all in before the page goes.
    ASSERT_TRUE(waitForOffloadedWork(std::chrono::seconds(10)));
    // The page and its menus go here; their images' textures are given back before the window goes.
    root.reset();
}

} // namespace
} // namespace orvane::homeui

// The search page drawn offscreen over the library of a small home folder: a sentence that leaves files
// out which the rules cannot read shows no file, offers nothing to act on (choosing all chooses nothing,
// no selection bar, no saving) and says which word was not read, while the same sentence without the
// word lists its file and offers the selection bar's actions.
#include "HeldLibrary.h"
#include "HomeLibrary/Service/Library.h"
#include "OrvaneHomeUI/HomeUIModule.h"
#include "OrvaneHomeUI/Search/FileSearchModel.h"
#include "tests/Support/HomeBuilder.h"
#include "tests/Support/VisibleItems.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane::homeui {
namespace {

class SearchPageViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        installHomeUI(engine);
        home.file(QStringLiteral("Downloads/report.pdf"), QByteArray("%PDF-1.4"))
            .file(QStringLiteral("Documents/notes.pdf"), QByteArray("%PDF-1.4"));
        ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
        library::LibraryOptions options;
        options.useSpotlight = false;
        library = std::make_shared<library::Library>(home.root(), QStringList {}, nullptr, options);
    }

    void TearDown() override
    {
        delete page;
        QTest::qWait(10);
    }

    // The page over a search of `sentence`, shown once its answer is in.
    void show(const QString &sentence)
    {
        model = std::make_unique<FileSearchModel>(sentence, library, ViewMemory::inMemory());
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport OrvaneHomeUI\nSearchPage { anchors.fill: parent }",
                          QUrl(QStringLiteral("qrc:/search-page-test.qml")));
        QObject *made = component.createWithInitialProperties(
            { { QStringLiteral("model"), QVariant::fromValue(model.get()) } });
        ASSERT_TRUE(made) << component.errorString().toStdString();
        page = qobject_cast<QQuickItem *>(made);
        window.resize(900, 700);
        page->setParentItem(window.contentItem());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The keys go to the page's file browser, as the window hands them to it.
        const QList<QQuickItem *> browsers = orvane::test::visibleItemsOfType(page, "FileBrowser");
        ASSERT_EQ(browsers.size(), 1);
        browsers.first()->forceActiveFocus();
        ASSERT_TRUE(test::settle([&] { return model->hasResult() && !model->isSearching(); }));
        static_cast<void>(window.grabWindow());
    }

    QQuickItem *named(const char *name) const
    {
        return page->findChild<QQuickItem *>(QString::fromLatin1(name));
    }

    orvane::testing::HomeBuilder home;
    std::shared_ptr<library::Library> library;
    std::unique_ptr<FileSearchModel> model;
    QQmlEngine engine;
    QQuickWindow window;
    QQuickItem *page = nullptr;
};

TEST_F(SearchPageViewTest, ASentenceThatLeavesFilesOutShowsNoFileAndNoAction)
{
    show(QStringLiteral("pdfs not in Downloads"));
    EXPECT_EQ(model->itemCount(), 0);
    const QQuickItem *empty = named("emptyPhase");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(
        empty->property("message").toString(),
        QStringLiteral("The word “not” could not be read, so nothing is listed: this search cannot leave "
                       "files out. Take it out and search again."));
    QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(model->chosenCount(), 0);
    const QQuickItem *bar = named("selectionBar");
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->isVisible()) << "nothing is offered to act on";
}

TEST_F(SearchPageViewTest, TheSameSentenceWithoutTheWordListsItsFileAndOffersItsActions)
{
    show(QStringLiteral("pdfs in Downloads"));
    EXPECT_EQ(model->itemCount(), 1);
    const QQuickItem *empty = named("emptyPhase");
    EXPECT_TRUE(!empty || !empty->isVisible());
    QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(model->chosenCount(), 1);
    const QQuickItem *bar = named("selectionBar");
    ASSERT_TRUE(bar);
    EXPECT_TRUE(test::settle([&] { return bar->isVisible() && bar->opacity() == 1.0; }));
}

} // namespace
} // namespace orvane::homeui

// The root model made from the live services of a sandbox folder: its page models, the page in front
// and the sidebar's fit to the window's width; and the main window shell drawn over it.
#include "Orvane_Quon/Root/QuonProduct.h"

#include "OrvaneAgentUI/AgentUIModule.h"
#include "OrvaneHomeUI/HomeUIModule.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "Orvane_Quon/Settings/FileSettingsStore.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

// Builds the root model over live services confined to a temporary folder, then reads back what it
// made, what it stored and how it answers changes of page and width. The fixture makes a new
// product for each test and takes it down before it waits for the background pools. The last test
// loads the QML shell over the same product in a software-drawn window, to see that the shell
// follows the model's page and passes its own width back.
void qml_register_types_OrvaneQuon();

namespace orvane::quon {
namespace {

class QuonProductTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves SetUp at once; GoogleTest then skips the test's body but still runs
    // TearDown, where resetting an empty product does nothing.
    void SetUp() override
    {
        ASSERT_TRUE(QDir(sandbox.path()).mkpath(QStringLiteral("Documents")));
        auto made = live::OrvaneQuon::make(live::OrvaneQuon::Options::forSandbox(sandbox.path()));
        ASSERT_TRUE(made) << made.error().sentence.toStdString();
        // The options and the store's file are worked out from the services before these are moved
        // into the product; after the move their paths can no longer be relied on.
        auto options = QuonProduct::homeOptions(*made);
        auto store = std::make_unique<FileSettingsStore>(FileSettingsStore::fileIn(made->support));
        product = std::make_unique<QuonProduct>(std::move(*made), std::move(store), std::move(options));
    }

    void TearDown() override
    {
        // The product goes before the wait: while it lived, it could start another reading on a
        // pool already waited for.
        product.reset();
        // The readings the shown pages started finish before the process's statics go.
        for (const Quality quality :
             { Quality::userInitiated, Quality::utility, Quality::background, Quality::programs })
            poolFor(quality).waitForDone();
    }

    // Declared before the product, so the folder is removed after it, as members are destroyed in
    // reverse order.
    QTemporaryDir sandbox;
    std::unique_ptr<QuonProduct> product;
};

TEST_F(QuonProductTest, MadeFromSandboxHoldsEveryPageModelWithHomeInFront)
{
    EXPECT_TRUE(product->isSandbox());
    EXPECT_NE(product->homePage(), nullptr);
    EXPECT_NE(product->storagePage(), nullptr);
    EXPECT_EQ(product->page(), QuonPage::home);
    EXPECT_TRUE(product->homeMade());
    EXPECT_FALSE(product->welcomed());
    // Only the standard folders that exist become the Home sidebar's locations.
    const QStringList locations = product->home().options().locations;
    EXPECT_TRUE(locations.contains(product->live().home + "/Documents"));
    EXPECT_FALSE(locations.contains(product->live().home + "/Movies"));
    EXPECT_EQ(product->home().options().snapshotFile, product->live().support + "/Library/home.json");
}

TEST_F(QuonProductTest, PagesByNameAndWelcomeKeptInTheSandboxStore)
{
    QSignalSpy changes(product.get(), &QuonProduct::pageChanged);
    // The order of the pages matters: home comes first, so showing it changes nothing, and
    // settings comes last, where the check after the loop expects to be.
    for (const QuonPage page : allQuonPages) {
        EXPECT_EQ(quonPageNamed(quonPageName(page)), page);
        product->showPage(quonPageName(page));
        EXPECT_EQ(product->page(), page);
    }
    EXPECT_EQ(changes.count(), 4); // home is already in front
    // Names are matched by case: "Storage" is no page's name, so the call leaves settings in
    // front.
    product->showPage(QStringLiteral("Storage"));
    EXPECT_EQ(product->page(), QuonPage::settings);
    EXPECT_FALSE(product->home().isActive());

    product->setWelcomed(true);
    // A second store on the same file shows that the value reached the disk, not just the
    // product's memory.
    FileSettingsStore reread(FileSettingsStore::fileIn(product->live().support));
    EXPECT_EQ(reread.boolValue(settingsKey::welcomed), true);
}

TEST_F(QuonProductTest, SidebarGivesWayBelowItsWidthAndReturnsOnlyWhenHiddenForRoom)
{
    struct Step {
        double width;
        bool shown;
    };
    // The steps build on each other, as the answer at one width depends on the width before: 890
    // keeps a shown sidebar but does not bring back a hidden one. It goes at 875 and returns at
    // 900, so small changes between the two do not make it flicker.
    const Step steps[] = { { 1000, true }, { 890, true },  { 875, false }, { 0, false },
                           { 890, false }, { 899, false }, { 900, true },  { 1440, true } };
    for (const Step &step : steps) {
        product->layoutForWidth(step.width);
        EXPECT_EQ(product->sidebarShown(), step.shown) << step.width;
    }
    // Hidden by the user: widening does not bring it back.
    product->setSidebarShown(false);
    product->layoutForWidth(1440);
    EXPECT_FALSE(product->sidebarShown());
}

TEST_F(QuonProductTest, ShellShowsEachPageOverTheRootModel)
{
    // Qt wants the graphics API chosen before the first window is made; the software renderer
    // needs no graphics hardware.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // Taking the function's address keeps a linker from leaving the QML registration out of the
    // program when it sits in a static library; volatile keeps the read from being optimised away.
    [[maybe_unused]] volatile auto registration = &qml_register_types_OrvaneQuon;
    QQmlEngine engine;
    homeui::installHomeUI(engine);
    agentui::installAgentUI(engine);
    QQuickWindow window;
    window.resize(1320, 880);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/OrvaneQuon/QuonShell.qml")));
    QObject *made = component.createWithInitialProperties(
        { { QStringLiteral("product"), QVariant::fromValue(product.get()) } });
    ASSERT_TRUE(made) << component.errorString().toStdString();
    auto *shell = qobject_cast<QQuickItem *>(made);
    // The two parents do different work: the parent item gets the shell drawn in the window, and
    // the object parent makes the window delete it. The window is declared after the engine, so
    // the shell goes while its engine still lives.
    shell->setParentItem(window.contentItem());
    shell->setParent(&window);
    shell->setSize(window.size());
    window.show();
    for (const QuonPage page : allQuonPages) {
        product->setPage(page);
        QCoreApplication::processEvents();
        // Exactly one page shows, made without errors.
        int shown = 0;
        for (QQuickItem *loaded : shell->findChildren<QQuickItem *>()) {
            // A page's loader sits two levels below the shell in the item tree. One whose page
            // failed to load has no item and is not counted.
            const bool inPageArea = loaded->parentItem() && loaded->parentItem()->parentItem() == shell;
            if (inPageArea && loaded->inherits("QQuickLoader") && loaded->isVisible()
                && loaded->property("item").value<QQuickItem *>())
                ++shown;
        }
        EXPECT_EQ(shown, 1) << quonPageName(page).toStdString();
    }
    // The model is not called here: the shell has to report the narrower width itself.
    shell->setWidth(800);
    EXPECT_FALSE(product->sidebarShown());
}

} // namespace
} // namespace orvane::quon

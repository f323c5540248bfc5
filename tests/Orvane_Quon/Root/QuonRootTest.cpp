// The root view's start-up screens: starting, failed and the first-run welcome.
#include "OrvaneDesign/DesignModule.h"
#include "Orvane_Quon/Root/QuonState.h"
#include "Orvane_Quon/Settings/FileSettingsStore.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// Declared here, outside the namespace, because the definition is a global function; inside
// orvane::quon the same line would name a different one.
void qml_register_types_OrvaneQuon();

namespace orvane::quon {
namespace {

// Searches the children depth first, not the item itself. A hidden child is skipped with
// everything under it, so a screen that is loaded but not shown counts as absent. The text must
// not be empty: an item without a text property reads as an empty string and would match.
QList<QQuickItem *> visibleItemsWithText(QQuickItem *item, const QString &text)
{
    QList<QQuickItem *> found;
    for (QQuickItem *child : item->childItems()) {
        if (!child->isVisible())
            continue;
        // A control and the label inside it show the same text once.
        if (child->property("text").toString() == text)
            found.append(child);
        else
            found += visibleItemsWithText(child, text);
    }
    return found;
}

class QuonRootTest : public ::testing::Test {
protected:
    // Software rendering needs no graphics hardware. It has to be chosen before the first window
    // is set up; this runs before any fixture, and so before its window member, is made.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        // Taking the function's address makes the linker keep the object that registers the QML
        // module, and volatile keeps the unused variable from being dropped. The function is not
        // called here.
        [[maybe_unused]] volatile auto registration = &qml_register_types_OrvaneQuon;
        design::installDesign(engine);
        window.resize(900, 700);
    }

    // Shows QuonRoot for the state in the window.
    QQuickItem *show(QuonState &state)
    {
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/OrvaneQuon/QuonRoot.qml")));
        // The state is passed as an initial property so that it is in place while the component is
        // created, not after its first bindings have run.
        QObject *made = component.createWithInitialProperties(
            { { QStringLiteral("startup"), QVariant::fromValue(&state) } });
        EXPECT_TRUE(made) << component.errorString().toStdString();
        auto *root = qobject_cast<QQuickItem *>(made);
        if (!root)
            return nullptr;
        // The parent item puts the root on screen and the parent object owns it; the one does not
        // imply the other. The size is set by hand because a plain content item does not stretch
        // its children.
        root->setParentItem(window.contentItem());
        root->setParent(&window); // made by the test, freed with the window
        root->setSize(window.size());
        window.show();
        QCoreApplication::processEvents();
        return root;
    }

    int count(QQuickItem *root, const QString &text) { return int(visibleItemsWithText(root, text).size()); }

    // The order matters: members are destroyed from last to first, so the window and the root it
    // owns go before the engine that runs their QML, and the folder exists before the store is
    // given a path in it.
    QQmlEngine engine;
    QQuickWindow window;
    QTemporaryDir folder;
    FileSettingsStore store { folder.filePath("settings.plist") };
};

TEST_F(QuonRootTest, StartingShowsTheOrbAndTheLine)
{
    QuonState state;
    // A state that has been told nothing is starting. The other two titles are counted as well,
    // because the screens must exclude each other.
    QQuickItem *root = show(state);
    ASSERT_TRUE(root);
    EXPECT_EQ(count(root, "Getting Orvane Quon ready"), 1);
    EXPECT_EQ(count(root, "Orvane Quon could not start"), 0);
    EXPECT_EQ(count(root, "Welcome to Orvane Quon"), 0);
}

TEST_F(QuonRootTest, AFailedStartShowsTheSentenceWrappedWithinItsWidthAndQuit)
{
    QuonState state;
    QQuickItem *root = show(state);
    ASSERT_TRUE(root);
    const QString sentence = QStringLiteral(
        "The sandbox folder /tmp/nowhere does not exist or is not a folder, and this sentence goes on "
        "long enough that it must wrap onto more than one line of the failure screen.");
    state.fail(sentence);
    // Any object will do as the argument, since the call must have no effect after fail().
    state.becomeReady(&state); // a failure is final
    QCoreApplication::processEvents();
    EXPECT_EQ(state.phaseName(), QStringLiteral("failed"));

    EXPECT_EQ(count(root, "Getting Orvane Quon ready"), 0);
    EXPECT_EQ(count(root, "Orvane Quon could not start"), 1);
    EXPECT_EQ(count(root, "Quit Orvane Quon"), 1);
    const auto texts = visibleItemsWithText(root, sentence);
    ASSERT_EQ(texts.size(), 1);
    QQuickItem *text = texts.constFirst();
    EXPECT_LE(text->width(), 460.0);
    // A width within 460 could also come from a line cut short; more than one line shows that the
    // sentence wrapped.
    EXPECT_GT(text->property("lineCount").toInt(), 1);
    EXPECT_EQ(text->property("horizontalAlignment").toInt(), int(Qt::AlignHCenter));
}

TEST_F(QuonRootTest, TheWelcomeShowsUntilContinueAndStoresWelcomed)
{
    QuonState state;
    WelcomeProduct product(store);
    QQuickItem *root = show(state);
    ASSERT_TRUE(root);
    state.becomeReady(&product);
    QCoreApplication::processEvents();
    EXPECT_EQ(count(root, "Welcome to Orvane Quon"), 1);
    EXPECT_EQ(count(root, "Your files and your computer's health, in one calm place."), 1);
    EXPECT_EQ(count(root, "Private"), 1);
    // A root model that says nothing of updates has no feed: nothing goes online on its own.
    EXPECT_EQ(count(root,
                    "Everything is read on this computer and stays here. Nothing goes online on its own, "
                    "and the Privacy page lists every request that leaves this computer."),
              1);

    // Return acts as Continue.
    window.requestActivate();
    QTest::keyClick(&window, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(product.window()->welcomed());
    EXPECT_EQ(store.boolValue(settingsKey::welcomed), true);
    // A second store over the same file reads what was written to disk, where the line above could
    // be met by a value held in memory.
    EXPECT_EQ(FileSettingsStore(folder.filePath("settings.plist")).boolValue(settingsKey::welcomed), true);

    // While it fades out, its Continue takes neither the keyboard's focus nor a click.
    const auto fading = visibleItemsWithText(root, "Continue");
    // Looked up right after the key press, while the fade is still running: the button is still
    // visible but already disabled.
    ASSERT_EQ(fading.size(), 1) << "the welcome did not fade";
    EXPECT_FALSE(fading.constFirst()->isEnabled());
}

// The welcome's privacy line says what goes online on its own: the update check only where an update
// feed is set up, and nothing without one.
TEST_F(QuonRootTest, TheWelcomeSaysTheUpdateCheckGoesOnlineOnlyWithAFeed)
{
    const QString withFeed = QStringLiteral(
        "Everything is read on this computer and stays here. Only the update check goes online, and the "
        "Privacy page lists every request that leaves this computer.");
    const QString withoutFeed = QStringLiteral(
        "Everything is read on this computer and stays here. Nothing goes online on its own, and the "
        "Privacy page lists every request that leaves this computer.");
    for (const bool feed : { true, false }) {
        // Property maps take the place of the root model and its window, holding just what the
        // screen reads here. This lets updatesSetUp be set to either value.
        QQmlPropertyMap windowState;
        windowState.insert(QStringLiteral("welcomed"), false);
        QQmlPropertyMap product;
        // Stored as a plain QObject pointer, so that QML can read the window's properties through
        // it.
        product.insert(QStringLiteral("window"), QVariant::fromValue<QObject *>(&windowState));
        product.insert(QStringLiteral("updatesSetUp"), feed);
        QuonState state;
        QQuickItem *root = show(state);
        ASSERT_TRUE(root);
        state.becomeReady(&product);
        QCoreApplication::processEvents();
        EXPECT_EQ(count(root, "Welcome to Orvane Quon"), 1) << feed;
        EXPECT_EQ(count(root, withFeed), feed ? 1 : 0) << feed;
        EXPECT_EQ(count(root, withoutFeed), feed ? 0 : 1) << feed;
        // The root is bound to this pass's state and maps, which end with the pass, so it must go
        // first. Left in the window, it would also lie under the next pass's root.
        delete root;
    }
}

TEST_F(QuonRootTest, ContinueButtonAndAnAlreadyWelcomedStart)
{
    {
        QuonState state;
        WelcomeProduct product(store);
        QQuickItem *root = show(state);
        ASSERT_TRUE(root);
        state.becomeReady(&product);
        QCoreApplication::processEvents();
        const auto buttons = visibleItemsWithText(root, "Continue");
        ASSERT_EQ(buttons.size(), 1);
        // Raises the button's signal by name, which tests what Continue does apart from where it
        // is and whether a key reaches it.
        QMetaObject::invokeMethod(buttons.constFirst(), "clicked");
        EXPECT_TRUE(product.window()->welcomed());
        delete root;
    }
    // The next start goes straight past the welcome.
    QuonState state;
    // A new root model over the same store: it can know of the welcome from the stored setting
    // alone.
    WelcomeProduct product(store);
    EXPECT_TRUE(product.window()->welcomed());
    QQuickItem *root = show(state);
    ASSERT_TRUE(root);
    state.becomeReady(&product);
    QCoreApplication::processEvents();
    EXPECT_EQ(count(root, "Welcome to Orvane Quon"), 0);
    EXPECT_EQ(count(root, "Getting Orvane Quon ready"), 0);
}

TEST_F(QuonRootTest, AConfirmationFloatsOverTheWelcomeWithoutBlockingContinueAndFadesWithItsWords)
{
    // A root model whose window has a confirmation on screen.
    QQmlPropertyMap windowState;
    windowState.insert(QStringLiteral("welcomed"), false);
    const QString text = QStringLiteral("Moved 2 items to the Trash \u00B7 \u2318Z puts them back");
    // The same keys that the real window's confirmation carries; the banner takes its words from
    // text.
    windowState.insert(QStringLiteral("confirmation"),
                       QVariantMap { { QStringLiteral("id"), 1 },
                                     { QStringLiteral("text"), text },
                                     { QStringLiteral("symbol"), QStringLiteral("trash") } });
    QQmlPropertyMap product;
    product.insert(QStringLiteral("window"), QVariant::fromValue<QObject *>(&windowState));
    QuonState state;
    QQuickItem *root = show(state);
    ASSERT_TRUE(root);
    state.becomeReady(&product);
    QCoreApplication::processEvents();
    EXPECT_EQ(count(root, "Welcome to Orvane Quon"), 1);
    const auto banners = visibleItemsWithText(root, text);
    ASSERT_EQ(banners.size(), 1);
    EXPECT_FALSE(banners.constFirst()->isEnabled()) << "the banner takes no clicks or keys";
    EXPECT_LT(banners.constFirst()->mapToScene(QPointF()).y(), 40.0) << "it floats at the top";

    // The banner takes no clicks: pressing where Continue is reaches Continue.
    const auto buttons = visibleItemsWithText(root, "Continue");
    ASSERT_EQ(buttons.size(), 1);
    QQuickItem *button = buttons.constFirst();
    // The button's centre in scene coordinates, so the click is delivered by position. If the
    // banner or its layer took the mouse there, welcomed would stay false.
    const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return windowState.value(QStringLiteral("welcomed")).toBool(); }, 1000));

    // When the confirmation ends, the banner fades with its words, as wide as before, then hides.
    const qreal width = banners.constFirst()->parentItem()->width();
    // The key stays and its value becomes invalid, which is how the window shows that there is no
    // confirmation.
    windowState.insert(QStringLiteral("confirmation"), QVariant());
    QCoreApplication::processEvents();
    const auto fading = visibleItemsWithText(root, text);
    ASSERT_EQ(fading.size(), 1) << "the banner lost its words while fading";
    EXPECT_EQ(fading.constFirst()->parentItem()->width(), width);
    // The search skips hidden items, so an empty result means that the banner was hidden at the
    // end of the fade, not just made transparent.
    EXPECT_TRUE(QTest::qWaitFor([&] { return visibleItemsWithText(root, text).isEmpty(); }, 5000));
}

TEST_F(QuonRootTest, NeverLaysOutSmallerThanItsMinimum)
{
    QuonState state;
    QQuickItem *root = show(state);
    ASSERT_TRUE(root);
    // Smaller than the minimum in both directions. The root takes the size it is given, and its
    // first child holds the layout at 640 by 600, so the content reaches past the edge instead of
    // being squeezed.
    root->setSize(QSizeF(500, 400));
    QCoreApplication::processEvents();
    const QQuickItem *content = root->childItems().constFirst();
    EXPECT_EQ(content->width(), 640.0);
    EXPECT_EQ(content->height(), 600.0);
}

} // namespace
} // namespace orvane::quon

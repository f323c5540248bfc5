// The values a shell hands down to its views: read where nothing set them, inherited through items,
// delegates made later, windows and popups, overridden below, followed when they change, and dropped
// when the object that held them is gone.
#include "OrvaneDesign/Page/PageContext.h"

#include "OrvaneDesign/DesignModule.h"
#include "OrvaneDesign/Page/FileCommands.h"
#include "OrvaneDesign/Page/PageShowing.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane::design {
namespace {

class PageContextTest : public ::testing::Test {
protected:
    // Qt Quick takes the graphics API only before the first window is made, so it is set once
    // ahead of all the tests here. The software renderer needs no GPU.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override { installDesign(engine); }

    // Compiles the QML from memory with the three imports put in front. A failure to compile is
    // recorded with the component's errors and gives null, so callers assert the result before
    // they use it. What is made belongs to owner and lives until the fixture goes.
    QObject *make(const QByteArray &qml)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport OrvaneDesign\n" + qml,
                          QUrl("qrc:/t.qml"));
        QObject *made = component.create();
        EXPECT_TRUE(made) << component.errorString().toStdString();
        if (made)
            made->setParent(&owner);
        return made;
    }

    // Searches the descendants of root by objectName, not root itself. A missing name is recorded
    // as a failure but does not stop the test, and null is returned.
    static QObject *find(QObject *root, const char *name)
    {
        QObject *found = root->findChild<QObject *>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }

    // The engine stands before owner because members are destroyed in reverse order: owner deletes
    // the QML objects while their engine is still alive.
    QQmlEngine engine;
    QObject owner;
};

TEST_F(PageContextTest, NothingSetReadsTheDefaults)
{
    QObject plain;
    PageContext *context = PageContext::of(&plain);
    EXPECT_TRUE(context->asksOrvane());
    EXPECT_EQ(context->pageShowing(), nullptr);
    EXPECT_EQ(context->pageMaking(), std::nullopt);
    EXPECT_EQ(context->agentUnavailable(), std::nullopt);
    EXPECT_FALSE(context->opensHowItWasDone());
    EXPECT_EQ(context->filesHome(), QString()) << "no home folder but the one a composition root hands down";
    // Neither object is a visual item, so here the values pass along the plain QObject parent.
    QObject child(&plain);
    context->setFilesHome(QStringLiteral("/sandbox/home"));
    context->setOpensHowItWasDone(true);
    EXPECT_EQ(PageContext::of(&child)->filesHome(), "/sandbox/home");
    EXPECT_TRUE(PageContext::of(&child)->opensHowItWasDone());
    // Resetting takes the object's own value away, and the child, which held none itself, reads
    // the default again.
    context->resetFilesHome();
    context->resetOpensHowItWasDone();
    EXPECT_EQ(PageContext::of(&child)->filesHome(), QString());
    EXPECT_FALSE(PageContext::of(&child)->opensHowItWasDone());
    // With nothing set there is still an object to ask, one that offers no command, so a binding
    // such as PageContext.fileCommands.handsOver needs no null check.
    FileCommandsValue *commands = context->fileCommands();
    ASSERT_TRUE(commands);
    EXPECT_TRUE(commands->handsOver());
    for (const char *member : { "open", "canHandOver", "reveal", "canRemove", "remove", "play" })
        EXPECT_FALSE(commands->offers(QString::fromLatin1(member))) << member;
    EXPECT_FALSE(commands->canRemove(QUrl::fromLocalFile(QStringLiteral("/tmp/x"))));
    EXPECT_EQ(PageContext::of(&plain), context);
}

TEST_F(PageContextTest, ValuesFlowDownOverrideAndFollowChanges)
{
    FileCommands fenced;
    fenced.open = [](const QUrl &) {};
    // With this sentence set, handsOver is expected to turn false for the views below, although an
    // open command is given.
    fenced.fence = QStringLiteral("Nothing leaves the sandbox.");
    FileCommandsValue commands(fenced);
    PageShowing showing(false, false, true);
    // The QML below refers to both names, so they have to be in the root context before make()
    // runs. The context does not take ownership of them.
    engine.rootContext()->setContextProperty(QStringLiteral("shellCommands"), &commands);
    engine.rootContext()->setContextProperty(QStringLiteral("shellShowing"), &showing);
    QObject *root = make(R"(
Item {
    id: shell
    property bool asks: false
    PageContext.asksOrvane: shell.asks
    PageContext.fileCommands: shellCommands
    PageContext.agentUnavailable: "gettingReady"
    Item {
        Item {
            objectName: "deep"
            property bool asks: PageContext.asksOrvane
            property bool handsOver: PageContext.fileCommands.handsOver
            property string reason: PageContext.agentUnavailable
        }
    }
    Item {
        objectName: "page"
        PageContext.asksOrvane: true
        PageContext.pageShowing: shellShowing
        PageContext.pageMaking: 2
        Item {
            objectName: "inPage"
            property bool asks: PageContext.asksOrvane
            property bool shown: PageContext.pageShowing ? PageContext.pageShowing.isShown : true
            property var making: PageContext.pageMaking
        }
    }
}
)");
    ASSERT_TRUE(root);
    QObject *deep = find(root, "deep");
    // Neither "deep" nor the item around it sets a value, so all three come from the shell two
    // levels up.
    EXPECT_FALSE(deep->property("asks").toBool());
    EXPECT_FALSE(deep->property("handsOver").toBool());
    EXPECT_EQ(deep->property("reason").toString(), QStringLiteral("gettingReady"));
    QObject *inPage = find(root, "inPage");
    EXPECT_TRUE(inPage->property("asks").toBool());
    EXPECT_FALSE(inPage->property("shown").toBool());
    EXPECT_EQ(inPage->property("making").toInt(), 2);
    // The page sets three values of its own but not this one, which still comes from the shell:
    // each value is inherited by itself. The QML string "gettingReady" reads as the enum value in
    // C++.
    EXPECT_EQ(PageContext::of(inPage)->agentUnavailable(), AgentAvailability::gettingReady);

    // The change travels through two bindings: shell.asks feeds the shell's attached value, and
    // that feeds the property of "deep".
    root->setProperty("asks", true);
    EXPECT_TRUE(deep->property("asks").toBool());
    // Handing the decision back to the shell: the page's own value goes, the shell's is read.
    root->setProperty("asks", false);
    // The shell is back at false while the page still says true, so reading false afterwards
    // proves that the page's own value is gone.
    PageContext::of(find(root, "page"))->resetAsksOrvane();
    EXPECT_FALSE(inPage->property("asks").toBool());
    PageContext::of(find(root, "page"))->setPageMaking(std::nullopt);
    // An empty optional reaches QML as undefined, which the var property gives back as an invalid
    // QVariant.
    EXPECT_FALSE(inPage->property("making").isValid());
}

TEST_F(PageContextTest, DelegatesWindowsAndPopupsReadTheValuesOfWhereTheyAre)
{
    // A Window is not an item, so its value has to cross from the window to the items inside it,
    // and from there to delegates that the Repeater makes.
    QObject *root = make(R"(
Window {
    PageContext.asksOrvane: false
    Item {
        objectName: "holder"
        PageContext.agentUnavailable: "unavailable"
        Repeater {
            model: 2
            Item { property bool asks: PageContext.asksOrvane; property string reason: PageContext.agentUnavailable }
        }
        Popup {
            objectName: "popup"
            Item { objectName: "inPopup"; property string reason: PageContext.agentUnavailable }
        }
    }
    Item { objectName: "elsewhere"; property string reason: PageContext.agentUnavailable }
}
)");
    ASSERT_TRUE(root);
    auto *holder = qobject_cast<QQuickItem *>(find(root, "holder"));
    ASSERT_TRUE(holder);
    int delegates = 0;
    for (QQuickItem *child : holder->childItems()) {
        // The Repeater is itself a child item of the holder, beside its delegates, and has no
        // `asks` property.
        if (!child->property("asks").isValid())
            continue;
        ++delegates;
        EXPECT_FALSE(child->property("asks").toBool());
        EXPECT_EQ(child->property("reason").toString(), QStringLiteral("unavailable"));
    }
    // Without this count the loop would pass even if no delegate had been made.
    EXPECT_EQ(delegates, 2);
    // An open popup shows its content in the window's overlay, not under the holder, so the value
    // must be found by way of the popup and not of the visual parents alone.
    QMetaObject::invokeMethod(find(root, "popup"), "open");
    EXPECT_EQ(find(root, "inPopup")->property("reason").toString(), QStringLiteral("unavailable"));

    // A view moved under another item reads that item's values.
    auto *elsewhere = qobject_cast<QQuickItem *>(find(root, "elsewhere"));
    ASSERT_TRUE(elsewhere);
    EXPECT_EQ(elsewhere->property("reason").toString(), QString());
    // Only the visual parent changes here; the QObject parent stays what it was. The value follows
    // the visual one.
    elsewhere->setParentItem(holder);
    EXPECT_EQ(elsewhere->property("reason").toString(), QStringLiteral("unavailable"));
}

// A popup handed to another item reads that item's values: its `parent` changing is followed, as an
// item's parent is.
TEST_F(PageContextTest, APopupGivenAnotherParentReadsItsValues)
{
    // The second item's value is also the default one, so only the first item's can be read after the
    // move: a popup that lost its way would read the default.
    QObject *root = make(R"(
Window {
    Item { objectName: "first"; PageContext.asksOrvane: false }
    Item {
        PageContext.asksOrvane: true
        Popup { objectName: "popup"; property bool asks: PageContext.asksOrvane }
    }
}
)");
    ASSERT_TRUE(root);
    QObject *popup = find(root, "popup");
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->property("asks").toBool());
    auto *first = qobject_cast<QQuickItem *>(find(root, "first"));
    // The parent is set through the property system, with the item wrapped as a QQuickItem
    // pointer.
    ASSERT_TRUE(popup->setProperty("parent", QVariant::fromValue(first)));
    EXPECT_FALSE(popup->property("asks").toBool());
}

TEST_F(PageContextTest, AValueSetAboveLaterReachesViewsAlreadyReading)
{
    // Declared from the top down, so that the leaf is destroyed before the items it hangs under.
    QQuickItem top;
    QQuickItem middle(&top);
    QQuickItem leaf(&middle);
    // This context exists and is read before anything above it holds a value, so the later calls
    // must reach a reader that has already settled on the default.
    PageContext *leafContext = PageContext::of(&leaf);
    EXPECT_TRUE(leafContext->asksOrvane());
    PageContext::of(&top)->setAsksOrvane(false);
    EXPECT_FALSE(leafContext->asksOrvane());
    // A provider appearing between the two takes over.
    PageContext::of(&middle)->setAsksOrvane(true);
    EXPECT_TRUE(leafContext->asksOrvane());
    EXPECT_EQ(leafContext->provider(), PageContext::of(&middle));

    // The one function fills the first field of FileCommands, which is open. It is set on top,
    // while the nearest provider is middle, so a value that middle lacks must be looked for
    // further up.
    auto commands = std::make_unique<FileCommandsValue>(FileCommands { [](const QUrl &) {} });
    PageContext::of(&top)->setFileCommands(commands.get());
    EXPECT_TRUE(leafContext->fileCommands()->offers(QStringLiteral("open")));
    // The context on top is not told to let go of the object. Its destruction alone must bring the
    // leaf back to commands that offer nothing, and still not to null.
    commands.reset();
    EXPECT_FALSE(leafContext->fileCommands()->offers(QStringLiteral("open")));
}

TEST_F(PageContextTest, ConfirmationsAreNewEachTimeAndStayOnOneLine)
{
    const Confirmation moved
        = Confirmation::announce(QStringLiteral("Moved to the Trash"), QStringLiteral("trash"));
    // The same text and symbol announced a second time must compare unequal, so that a repeated
    // message counts as a new one.
    const Confirmation again = Confirmation::announce(moved.text, moved.symbol);
    EXPECT_EQ(moved, moved);
    EXPECT_NE(moved, again);

    QObject *view = make(R"(
ConfirmationView {
    maximumWidth: 300
    confirmation: ({ text: "A confirmation whose sentence is far longer than the room it is given here", symbol: "trash" })
}
)");
    ASSERT_TRUE(view);
    // The sentence needs more than 300, so the width stops exactly at the maximum, and the label
    // cuts the text short instead of wrapping it to a second line.
    EXPECT_DOUBLE_EQ(view->property("implicitWidth").toDouble(), 300.0);
    const auto *label = view->findChild<QQuickItem *>(QStringLiteral("label"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->property("lineCount").toInt(), 1);
    EXPECT_TRUE(label->property("truncated").toBool());
}

} // namespace
} // namespace orvane::design

// Named accessibility actions on Qt Quick items, read and run through Qt's accessibility interfaces the
// way a screen reader's bridge does: listed after Qt Quick's standard actions, run by name, followed when
// they change, and nothing else of the element changed from Qt Quick's own.
#include "OrvaneDesign/Chrome/AccessibleActions.h"

#include "OrvaneDesign/DesignModule.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuick/private/qaccessiblequickitem_p.h>

#include <cstring>
#include <gtest/gtest.h>

namespace orvane::design {
namespace {

class AccessibleActionsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        installDesign(engine);
        window.resize(300, 200);
        window.show();
    }

    // An item made from QML on the window.
    QQuickItem *make(const QByteArray &qml)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport OrvaneDesign\n" + qml, QUrl("qrc:/accessibleActions.qml"));
        auto *item = qobject_cast<QQuickItem *>(component.create());
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (item) {
            item->setParentItem(window.contentItem());
            item->setParent(&window);
        }
        return item;
    }

    static QStringList actionsOf(QQuickItem *item)
    {
        QAccessibleInterface *element = QAccessible::queryAccessibleInterface(item);
        if (!element || !element->actionInterface())
            return { QStringLiteral("<no action interface>") };
        return element->actionInterface()->actionNames();
    }

    QQmlEngine engine;
    QQuickWindow window;
};

quint64 accessibleActionsStateBits(const QAccessible::State &state)
{
    quint64 bits = 0;
    static_assert(sizeof(state) == sizeof(bits));
    std::memcpy(&bits, &state, sizeof(bits));
    return bits;
}

TEST_F(AccessibleActionsTest, NamedActionsComeAfterQtQuicksStandardOnes)
{
    struct Case {
        const char *name;
        QByteArray qml;
        QStringList actions;
    };
    const Case cases[] = {
        { "a list row with a press action",
          "Rectangle { width: 80; height: 20; Accessible.role: Accessible.ListItem; Accessible.name: "
          "'a.txt'\n"
          "  Accessible.onPressAction: {}\n"
          "  AccessibleActions.names: ['Open', 'Show in File Manager'] }",
          { "Press", "Open", "Show in File Manager" } },
        { "a button without a handler of its own",
          "Item { width: 80; height: 20; Accessible.role: Accessible.Button; Accessible.name: 'b.png'\n"
          "  AccessibleActions.names: ['Preview'] }",
          { "Press", "SetFocus", "Preview" } },
        { "a focusable row",
          "Item { width: 80; height: 20; Accessible.role: Accessible.ListItem; Accessible.focusable: true\n"
          "  AccessibleActions.names: ['Open'] }",
          { "SetFocus", "Open" } },
        { "names given before the item becomes an accessibility element",
          "Item { width: 80; height: 20; AccessibleActions.names: ['Preview', 'Open']\n"
          "  Accessible.role: Accessible.ListItem; Accessible.onPressAction: {} }",
          { "Press", "Preview", "Open" } },
        { "a name Qt Quick already lists is not listed twice",
          "Item { width: 80; height: 20; Accessible.role: Accessible.Button\n"
          "  AccessibleActions.names: ['Press', 'Open'] }",
          { "Press", "SetFocus", "Open" } },
        { "no named actions", "Item { width: 80; height: 20; Accessible.role: Accessible.ListItem }", {} },
        { "an empty list of names",
          "Item { width: 80; height: 20; Accessible.role: Accessible.ListItem; Accessible.onPressAction: {}\n"
          "  AccessibleActions.names: [] }",
          { "Press" } },
    };
    for (const Case &c : cases) {
        QQuickItem *item = make(c.qml);
        ASSERT_TRUE(item) << c.name;
        EXPECT_EQ(actionsOf(item), c.actions) << c.name;
    }
}

TEST_F(AccessibleActionsTest, RunsTheActionOfTheGivenNameOnly)
{
    struct Case {
        const char *name;
        QString action;
        QStringList ran;
    };
    const Case cases[] = {
        { "a named action", "Open", { "Open" } },
        { "another named action", "Show in File Manager", { "Show in File Manager" } },
        { "the standard press action stays Qt Quick's", "Press", { "press" } },
        { "a name the item does not offer", "Preview", {} },
        { "names are matched exactly", "open", {} },
    };
    for (const Case &c : cases) {
        QQuickItem *item = make("Rectangle { width: 80; height: 20; property var ran: []\n"
                                "  Accessible.role: Accessible.ListItem; Accessible.name: 'a.txt'\n"
                                "  Accessible.onPressAction: ran = ran.concat(['press'])\n"
                                "  AccessibleActions.names: ['Open', 'Show in File Manager']\n"
                                "  AccessibleActions.onTriggered: name => ran = ran.concat([name]) }");
        ASSERT_TRUE(item) << c.name;
        QAccessibleInterface *element = QAccessible::queryAccessibleInterface(item);
        ASSERT_TRUE(element && element->actionInterface()) << c.name;
        element->actionInterface()->doAction(c.action);
        EXPECT_EQ(item->property("ran").toStringList(), c.ran) << c.name;
    }
}

TEST_F(AccessibleActionsTest, ANamedActionIsReadAsItsOwnNameWithoutKeys)
{
    QQuickItem *item = make("Item { width: 80; height: 20; Accessible.role: Accessible.Button\n"
                            "  AccessibleActions.names: ['Show in File Manager'] }");
    ASSERT_TRUE(item);
    QAccessibleActionInterface *actions = QAccessible::queryAccessibleInterface(item)->actionInterface();
    ASSERT_TRUE(actions);
    EXPECT_EQ(actions->localizedActionName("Show in File Manager"), "Show in File Manager");
    EXPECT_EQ(actions->localizedActionDescription("Show in File Manager"), "Show in File Manager");
    EXPECT_TRUE(actions->keyBindingsForAction("Show in File Manager").isEmpty());
    // The standard action keeps Qt's own wording.
    EXPECT_EQ(actions->localizedActionName("Press"),
              QAccessibleActionInterface::tr(qPrintable(QAccessibleActionInterface::pressAction())));
}

TEST_F(AccessibleActionsTest, FollowsNamesThatChange)
{
    QQuickItem *item
        = make("Item { width: 80; height: 20; property bool offers: false; property var ran: []\n"
               "  Accessible.role: Accessible.ListItem\n"
               "  AccessibleActions.names: offers ? ['Preview'] : []\n"
               "  AccessibleActions.onTriggered: name => ran = ran.concat([name]) }");
    ASSERT_TRUE(item);
    EXPECT_EQ(actionsOf(item), QStringList());
    QAccessible::queryAccessibleInterface(item)->actionInterface()->doAction("Preview");
    EXPECT_EQ(item->property("ran").toStringList(), QStringList()) << "not offered yet";

    item->setProperty("offers", true);
    EXPECT_EQ(actionsOf(item), QStringList { "Preview" });
    QAccessible::queryAccessibleInterface(item)->actionInterface()->doAction("Preview");
    EXPECT_EQ(item->property("ran").toStringList(), QStringList { "Preview" });
}

TEST_F(AccessibleActionsTest, EverythingElseIsQtQuicksOwn)
{
    // Each item compared with the element Qt Quick makes for it by itself.
    const QByteArray items[] = {
        "Rectangle { width: 120; height: 30; x: 10; y: 20; Accessible.role: Accessible.ListItem\n"
        "  Accessible.name: 'a.txt, Documents, 1 KB'; Accessible.description: 'a file'\n"
        "  Accessible.selected: true; Accessible.onPressAction: {}\n"
        "  AccessibleActions.names: ['Open', 'Show in File Manager']\n"
        "  Text { text: 'a.txt' } Text { y: 12; text: '1 KB' } }",
        "Rectangle { width: 60; height: 20; Accessible.role: Accessible.Button; Accessible.name: 'Remove'\n"
        "  Accessible.checkable: true; Accessible.checked: true }",
        "Text { text: 'Preview'; Accessible.role: Accessible.StaticText; AccessibleActions.names: "
        "['Open'] }",
        "Item { width: 50; height: 50; Accessible.role: Accessible.Slider; Accessible.name: 'Volume'\n"
        "  property real value: 3; property real minimumValue: 0; property real maximumValue: 10\n"
        "  AccessibleActions.names: ['Reset'] }",
    };
    for (const QByteArray &qml : items) {
        QQuickItem *item = make(qml);
        ASSERT_TRUE(item) << qml.constData();
        QAccessibleInterface *element = QAccessible::queryAccessibleInterface(item);
        ASSERT_TRUE(element) << qml.constData();
        QAccessibleQuickItem own(item);
        EXPECT_EQ(element->role(), own.role()) << qml.constData();
        for (const auto text : { QAccessible::Name, QAccessible::Description, QAccessible::Value })
            EXPECT_EQ(element->text(text), own.text(text)) << qml.constData() << " text " << int(text);
        EXPECT_EQ(accessibleActionsStateBits(element->state()), accessibleActionsStateBits(own.state()))
            << qml.constData();
        EXPECT_EQ(element->rect(), own.rect()) << qml.constData();
        EXPECT_EQ(element->window(), own.window()) << qml.constData();
        EXPECT_EQ(element->childCount(), own.childCount()) << qml.constData();
        for (int i = 0; i < own.childCount(); ++i)
            EXPECT_EQ(element->child(i)->object(), own.child(i)->object())
                << qml.constData() << " child " << i;
        ASSERT_TRUE(element->parent()) << qml.constData();
        EXPECT_EQ(element->parent()->object(), own.parent()->object()) << qml.constData();
        EXPECT_EQ(element->valueInterface() != nullptr, own.valueInterface() != nullptr) << qml.constData();
        EXPECT_EQ(element->textInterface() != nullptr, own.textInterface() != nullptr) << qml.constData();
        if (own.valueInterface()) {
            EXPECT_EQ(element->valueInterface()->currentValue(), own.valueInterface()->currentValue());
        }
        if (own.textInterface()) {
            EXPECT_EQ(element->textInterface()->characterCount(), own.textInterface()->characterCount());
        }
        // Qt Quick's own actions come first, unchanged.
        EXPECT_EQ(element->actionInterface()->actionNames().mid(0, own.actionNames().size()),
                  own.actionNames())
            << qml.constData();
    }
}

TEST_F(AccessibleActionsTest, LeavesWindowsAndPlainItemsAlone)
{
    QQuickItem *plain = make("Item { width: 10; height: 10 }");
    ASSERT_TRUE(plain);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(plain), nullptr)
        << "an item that is no accessibility element has none";

    QAccessibleInterface *windowElement = QAccessible::queryAccessibleInterface(&window);
    ASSERT_TRUE(windowElement);
    EXPECT_EQ(windowElement->role(), QAccessible::Window);
    EXPECT_EQ(windowElement->actionInterface(), nullptr);
}

} // namespace
} // namespace orvane::design

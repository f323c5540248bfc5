// The page frame in a QML engine: a column in a host that scrolls makes no scroll view of its own, the
// content keeps its side padding in a narrow window and its widest width in a wide one, the fade under a
// title bar hides and fades what scrolls beneath it, and the sandbox badge names the sandbox folder in its
// help text.
#include "OrvaneMachineUI/MachineUIModule.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>

#include <gtest/gtest.h>
#include <memory>

namespace orvane::machineui {
namespace {

// Makes a page column 400 high and at most 600 wide around one item that fills the width it is
// given. The engine must outlive the result, so the tests declare it first.
std::unique_ptr<QQuickItem> column(QQmlEngine &engine, bool scrolls, bool lazily, qreal width)
{
    QQmlComponent component(&engine);
    // The width, the scrolling and the laziness are written into the QML text, so they are set
    // from the start and not changed on a finished column.
    component.setData(
        QStringLiteral("import QtQuick\nimport OrvaneMachineUI\n"
                       "PageColumn { maxWidth: 600; height: 400; width: %1; pageScrolls: %2; "
                       "lazily: %3\n"
                       "  Rectangle { objectName: \"item\"; width: parent.width; height: 50 } }")
            .arg(width)
            .arg(scrolls ? "true" : "false")
            .arg(lazily ? "true" : "false")
            .toUtf8(),
        QUrl());
    // `create` hands the object to the caller, who owns it from here on. If the QML fails or its
    // root is no item, the pointer is null.
    std::unique_ptr<QQuickItem> made(qobject_cast<QQuickItem *>(component.create()));
    // Only reports the QML errors, since a function that returns a value can't use ASSERT. Each
    // caller checks the pointer before using it.
    EXPECT_TRUE(made) << component.errorString().toStdString();
    return made;
}

TEST(PageColumnTest, ScrollsOnlyWhenTheHostDoesNot)
{
    QQmlEngine engine;
    installMachineUI(engine);
    // Laziness alone makes no scroll view: of the three pairs, only the one whose host scrolls has
    // none.
    for (const auto &[scrolls, lazily] : { std::pair { true, false }, { true, true }, { false, true } }) {
        const std::unique_ptr<QQuickItem> made = column(engine, scrolls, lazily, 800);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->property("hasScrollView").toBool(), scrolls) << scrolls << lazily;
        // The content must be found below the column in every arrangement, inside a scroll view or
        // not.
        EXPECT_EQ(made->findChild<QQuickItem *>(QStringLiteral("item")) != nullptr, true);
    }
}

// Forty tall parts given as components: only a lazy column that scrolls leaves the far ones unmade.
TEST(PageColumnTest, MakesPartsLazilyOnlyWhenItScrolls)
{
    QQmlEngine engine;
    installMachineUI(engine);
    struct Case {
        bool scrolls;
        bool lazily;
        bool makesAll;
    };
    // The one case that leaves parts unmade both scrolls and is lazy. Take either away and all
    // forty are made.
    for (const Case c :
         { Case { true, true, false }, Case { true, false, true }, Case { false, true, true } }) {
        QQmlComponent component(&engine);
        // The forty parts are one component used again and again, and each instance adds 1 to
        // `made` when it is complete. At 200 high they come to 8000 in a view of 400, so about two
        // are in sight.
        component.setData(QStringLiteral("import QtQuick\nimport OrvaneMachineUI\n"
                                         "PageColumn { id: root; property int made: 0\n"
                                         "  width: 800; height: 400; pageScrolls: %1; lazily: %2\n"
                                         "  parts: Array.from({ length: 40 }, () => part)\n"
                                         "  Component { id: part; Rectangle { height: 200; "
                                         "Component.onCompleted: root.made += 1 } } }")
                              .arg(c.scrolls ? "true" : "false")
                              .arg(c.lazily ? "true" : "false")
                              .toUtf8(),
                          QUrl());
        const std::unique_ptr<QQuickItem> made(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(made) << component.errorString().toStdString();
        // Lets work that was put off to the event loop finish before the parts are counted.
        QCoreApplication::processEvents();
        const int count = made->property("made").toInt();
        // The lazy count has a lower bound too, as a column that made nothing would otherwise
        // pass. The upper bound leaves room for some parts made ahead of the view.
        if (c.makesAll)
            EXPECT_EQ(count, 40) << c.scrolls << c.lazily;
        else
            EXPECT_TRUE(count > 0 && count < 10) << count;
        EXPECT_EQ(made->property("hasScrollView").toBool(), c.scrolls);
    }
}

TEST(PageColumnTest, KeepsTheSidePaddingWhenNarrowAndTheWidestWidthWhenWide)
{
    QQmlEngine engine;
    installMachineUI(engine);
    // The padding is 28 on each side: 300 leaves 244, and 656 is the narrowest window that gives
    // the full 600. At 1400 the width stays at 600, and at 40 it would be -16 but stops at 0.
    const QList<std::pair<qreal, qreal>> cases = { { 300, 244 }, { 656, 600 }, { 1400, 600 }, { 40, 0 } };
    for (const auto &[width, content] : cases) {
        const std::unique_ptr<QQuickItem> made = column(engine, false, false, width);
        ASSERT_TRUE(made);
        auto *item = made->findChild<QQuickItem *>(QStringLiteral("item"));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->width(), content) << width;
        // The content starts at 28 even in the window of 1400, so the spare width goes to its
        // right and the content isn't centred.
        EXPECT_EQ(item->mapToItem(made.get(), QPointF(0, 0)).x(), 28) << width;
    }
}

TEST(PageColumnTest, TheSandboxBadgeSaysSandboxAndNamesTheFolderInItsHelp)
{
    QQmlEngine engine;
    installMachineUI(engine);
    QQmlComponent component(&engine);
    // QtQuick.Controls names the tool tip that the badge is attached to.
    component.setData("import QtQuick\nimport QtQuick.Controls\nimport OrvaneMachineUI\nSandboxBadge { }",
                      QUrl());
    // The space in the folder name shows that the help text gives the path as it is, without
    // escaping or quoting.
    const QString folder = QStringLiteral("/home/ann/Stand-in Home");
    // The folder is set as the badge is created, so its texts are right from the start and no
    // later change is needed.
    std::unique_ptr<QQuickItem> badge(qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({ { QStringLiteral("sandbox"), folder } })));
    ASSERT_TRUE(badge) << component.errorString().toStdString();
    QStringList texts;
    // QQuickText is not a public class, so the text items are known by their class name. Only
    // direct children are looked at.
    for (const QQuickItem *child : badge->childItems())
        if (child->inherits("QQuickText"))
            texts.append(child->property("text").toString());
    EXPECT_EQ(texts, QStringList { QStringLiteral("Sandbox") });
    // An attached property is found through the imports of the QML it was written in, so the
    // badge's context has to be passed. Without it the name would not resolve and the property
    // would be invalid.
    const QQmlProperty help(badge.get(), QStringLiteral("ToolTip.text"), qmlContext(badge.get()));
    ASSERT_TRUE(help.isValid());
    EXPECT_EQ(help.read().toString(),
              QStringLiteral("Orvane is working in /home/ann/Stand-in Home, not in your home folder."));
}

TEST(PageColumnTest, TheTopFadeHidesWhatIsUnderTheTitleBarAndFadesInBelowIt)
{
    QQmlEngine engine;
    installMachineUI(engine);
    // The fade takes `depth` from the title bar's height and what remains is hidden: 52 and 16
    // give 36 hidden and 16 faded. A bar of 10 is lower than the depth, so all of it fades, and a
    // height of 0 or less gives nothing.
    const struct {
        qreal titleBar;
        qreal depth;
        qreal hidden;
        qreal fade;
    } cases[] = {
        { 52, 16, 36, 16 }, { 52, 8, 44, 8 }, { 10, 16, 0, 10 }, { 0, 16, 0, 0 }, { -5, 16, 0, 0 },
    };
    for (const auto &c : cases) {
        QQmlComponent component(&engine);
        component.setData(QStringLiteral("import QtQuick\nimport OrvaneMachineUI\n"
                                         "TopFade { width: 200; titleBar: %1; depth: %2 }")
                              .arg(c.titleBar)
                              .arg(c.depth)
                              .toUtf8(),
                          QUrl());
        const std::unique_ptr<QQuickItem> fade(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(fade) << component.errorString().toStdString();
        EXPECT_EQ(fade->property("hidden").toDouble(), c.hidden) << c.titleBar << " " << c.depth;
        EXPECT_EQ(fade->property("fadeBand").toDouble(), c.fade) << c.titleBar << " " << c.depth;
        // The two parts together are as high as the title bar, 36 and 16 for 52, so the item
        // reaches no further down than the bar does.
        EXPECT_EQ(fade->height(), c.hidden + c.fade) << c.titleBar << " " << c.depth;
    }
}

} // namespace
} // namespace orvane::machineui

// The process icon and the name cell of the activity lists in a QML engine: which symbol or app icon
// stands for each kind of process (by what the icon theme can draw), the shown name, and the count of
// folded lines.
#include "OrvaneMachineUI/BalanceModel/ProcessLook.h"
#include "OrvaneMachineUI/MachineUIModule.h"
#include "tests/Support/QmlWarnings.h"
#include "tests/Support/QtPrinting.h"
#include "tests/Support/ScopedIconTheme.h"
#include "tests/Support/VisibleItems.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <gtest/gtest.h>
#include <memory>

namespace orvane::machineui {
namespace {

const QString editorIcon = QStringLiteral("image://systemicon/app/org.gnome.TextEditor");

// Only the name "Text Editor" has an app icon; nothing is the system's by id.
ProcessLook editorOnly()
{
    return ProcessLook({ [](qint32, const QString &name) {
                            return name == QStringLiteral("Text Editor") ? editorIcon : QString();
                        },
                         [](qint32) { return QString(); }, [](qint32) { return false; } });
}

std::unique_ptr<QQuickItem> nameCell(QQmlEngine &engine, ProcessLook &look, const QVariantMap &properties)
{
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport OrvaneMachineUI\nNameCell { width: 300 }", QUrl());
    QVariantMap all = properties;
    all.insert(QStringLiteral("look"), QVariant::fromValue(&look));
    std::unique_ptr<QQuickItem> made(qobject_cast<QQuickItem *>(component.createWithInitialProperties(all)));
    EXPECT_TRUE(made) << component.errorString().toStdString();
    return made;
}

QQuickItem *iconOf(QQuickItem *cell)
{
    return cell->childItems().value(0);
}

// An app's icon is drawn where the icon theme has a picture for it; where it has none (no icon theme at
// all, as on the offscreen platform), the process's symbol stands in, and the theme is never asked.
TEST(ProcessViewsTest, TheIconTellsTheSystemsTheAppsAndTheOthers)
{
    QQmlEngine engine;
    installMachineUI(engine);
    ProcessLook look = editorOnly();
    const struct {
        const char *what;
        QVariantMap properties;
        bool app; // the look has an app icon for it
        QString symbol;
    } cases[] = {
        { "a system process, even of an app",
          { { "pid", 5 }, { "name", "Text Editor" }, { "kind", "system" } },
          false,
          "gearshape" },
        { "an app's process",
          { { "pid", 5 }, { "name", "gnome-text-editor" }, { "app", "Text Editor" }, { "kind", "app" } },
          true,
          "terminal" },
        { "a process named as an app", { { "pid", 5 }, { "name", "Text Editor" } }, true, "terminal" },
        { "no app of that name", { { "pid", 5 }, { "name", "cc1plus" } }, false, "terminal" },
    };
    // The editor has no desktop entry here: the theme's program icon stands for it.
    for (const bool themed : { true, false }) {
        const test::ScopedIconTheme theme(themed ? QStringList { QStringLiteral("application-x-executable") }
                                                 : QStringList {});
        for (const auto &c : cases) {
            SCOPED_TRACE(themed ? "a theme with the program icon" : "a theme without it");
            const test::QmlWarnings warnings;
            const std::unique_ptr<QQuickItem> cell = nameCell(engine, look, c.properties);
            ASSERT_TRUE(cell);
            QQuickItem *icon = iconOf(cell.get());
            ASSERT_TRUE(icon);
            const bool drawn = c.app && themed;
            EXPECT_EQ(icon->property("source").toString(), drawn ? editorIcon : QString()) << c.what;
            EXPECT_EQ(icon->property("symbol").toString(), c.symbol) << c.what;
            const QList<QQuickItem *> parts = icon->childItems();
            ASSERT_EQ(parts.size(), 2) << c.what;
            EXPECT_EQ(parts.at(0)->isVisible(), drawn) << c.what << ": the picture";
            EXPECT_EQ(parts.at(1)->isVisible(), !drawn) << c.what << ": the symbol";
            if (drawn) {
                EXPECT_EQ(parts.at(0)->property("status").toInt(), 1) << c.what << ": the picture is drawn";
            }
            EXPECT_EQ(icon->width(), 16);
            EXPECT_EQ(warnings.messages(), QStringList()) << c.what;
        }
    }
}

TEST(ProcessViewsTest, TheNameAndTheCountOfFoldedLines)
{
    QQmlEngine engine;
    installMachineUI(engine);
    ProcessLook look = editorOnly();
    const struct {
        int children; // -1: no lines under it
        bool badge;
        QString count;
    } cases[] = { { -1, false, "" }, { 0, true, "0" }, { 3, true, "3" } };
    for (const auto &c : cases) {
        QVariantMap properties { { "pid", 7 }, { "name", "Web Content" }, { "kind", "app" } };
        if (c.children >= 0)
            properties.insert("badge", QVariantMap { { "line", "gWeb Content-7" }, { "count", c.children } });
        const std::unique_ptr<QQuickItem> cell = nameCell(engine, look, properties);
        ASSERT_TRUE(cell);
        // A line of one process makes no badge at all, not a hidden one.
        const QList<QQuickItem *> badges = test::itemsNamedBelow(cell.get(), "badge");
        ASSERT_EQ(badges.size(), c.badge ? 1 : 0) << c.children;
        if (c.badge) {
            EXPECT_TRUE(badges.first()->isVisible());
            EXPECT_EQ(badges.first()->childItems().value(0)->property("text").toString(), c.count);
        }
    }

    const std::unique_ptr<QQuickItem> app
        = nameCell(engine, look, { { "pid", 7 }, { "name", "node" }, { "kind", "app" } });
    const std::unique_ptr<QQuickItem> other = nameCell(engine, look, { { "pid", 7 }, { "name", "node" } });
    ASSERT_TRUE(app && other);
    const auto shown = [](QQuickItem *cell) {
        return cell->findChild<QQuickItem *>(QStringLiteral("name"))->property("text").toString();
    };
    EXPECT_EQ(shown(app.get()), "node") << "an app's name is shown as it is";
    EXPECT_EQ(shown(other.get()), look.displayName("node"));
    EXPECT_NE(shown(other.get()), "node") << "a well-known process shows its friendly title";
}

} // namespace
} // namespace orvane::machineui

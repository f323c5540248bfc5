// The Open With submenu's rows: asked of the workspace handed down by the shell, the default app first
// and marked with a divider after it when others follow, nothing without a workspace or inside an app's
// library, and a chosen row opening the file through the file commands.
#include "OrvaneDesign/Files/OpenWith.h"

#include "OrvaneDesign/Page/FileCommands.h"
#include "OrvaneDesign/Page/PageContext.h"
#include "tests/Support/FakeWorkspace.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane::design {
namespace {

// Writes a minimal desktop entry named by id into the folder and returns its file URL. The name
// goes into the entry's Name line, so a title such as "Picture Viewer" can be told from the file
// name viewer.desktop. The file lasts only as long as the QTemporaryDir, which must outlive each
// read of it.
QUrl openWithEntry(const QTemporaryDir &folder, const QString &id, const QString &name)
{
    const QString path = folder.filePath(id);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=true\n");
    return QUrl::fromLocalFile(path);
}

// Flattens each row to its title, with " |" added when its divider flag is set, so one list
// comparison covers order, default mark and divider. A row without a divider key reads as having
// none.
QStringList openWithTitles(const QVariantList &rows)
{
    QStringList titles;
    for (const QVariant &row : rows)
        titles << row.toMap().value(QStringLiteral("title")).toString()
                + (row.toMap().value(QStringLiteral("divider")).toBool() ? QStringLiteral(" |") : QString());
    return titles;
}

TEST(OpenWithTest, RowsMarkTheDefaultAndDivideItFromTheOthers)
{
    const QUrl viewer("file:///usr/share/applications/viewer.desktop");
    const QUrl editor("file:///usr/share/applications/editor.desktop");
    struct Case {
        QList<OpenWithApp> apps;
        QStringList titles;
    };
    // A lone default gets no divider, as nothing follows it. With no default at all, the rows keep
    // the order given and carry neither mark nor divider.
    const Case cases[] = {
        { {}, {} },
        { { { viewer, "Viewer", true } }, { "Viewer (default)" } },
        { { { viewer, "Viewer", true }, { editor, "Editor", false } }, { "Viewer (default) |", "Editor" } },
        { { { editor, "Editor", false }, { viewer, "Viewer", false } }, { "Editor", "Viewer" } },
    };
    for (const Case &each : cases)
        EXPECT_EQ(openWithTitles(OpenWithModel::rows(each.apps)), each.titles);
    // The icon address ends in the file name of the app's URL:
    // /usr/share/applications/viewer.desktop gives viewer.desktop.
    EXPECT_EQ(OpenWithModel::rows({ { viewer, "Viewer", true } })
                  .first()
                  .toMap()
                  .value(QStringLiteral("icon"))
                  .toString(),
              QStringLiteral("image://systemicon/app/viewer.desktop"));
}

TEST(OpenWithTest, TheWorkspaceHandedDownGivesTheAppsAndAChoiceOpensTheFile)
{
    QTemporaryDir apps;
    auto workspace = std::make_shared<testing::FakeWorkspace>();
    const QUrl viewer
        = openWithEntry(apps, QStringLiteral("viewer.desktop"), QStringLiteral("Picture Viewer"));
    const QUrl editor = openWithEntry(apps, QStringLiteral("editor.desktop"), QStringLiteral("Editor"));
    workspace->defaultApp = viewer;
    // The default is offered second on purpose: finding it first in the rows below shows that it
    // was moved there.
    workspace->offered = { editor, viewer };
    WorkspaceValue value(workspace);
    // Declared before the commands because their lambda holds a reference to it.
    QList<std::pair<QUrl, QUrl>> opened;
    FileCommands commands;
    commands.openWith = [&opened](const QUrl &file, const QUrl &app) { opened.append({ file, app }); };
    FileCommandsValue commandsValue(commands);

    QObject shell;
    // The model is placed at a child, while the context is set on the parent, so the lookup has to
    // climb from place to shell.
    QObject place(&shell);
    OpenWithModel model;
    model.setPlace(&place);
    model.setFile(QUrl::fromLocalFile(QStringLiteral("/h/Pictures/a.png")));
    model.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.reading(); }, 5'000));
    EXPECT_TRUE(model.apps().isEmpty()) << "no workspace handed down: no app offered";

    PageContext::of(&shell)->setWorkspace(&value);
    PageContext::of(&shell)->setFileCommands(&commandsValue);
    model.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.apps().size() == 2; }, 5'000));
    EXPECT_EQ(openWithTitles(model.apps()), (QStringList { "Picture Viewer (default) |", "Editor" }));
    // Row 1 counts in the order shown, where it is the editor; in the offered list, index 1 is the
    // viewer.
    model.choose(1);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().first, QUrl::fromLocalFile(QStringLiteral("/h/Pictures/a.png")));
    EXPECT_EQ(opened.first().second, editor);
    model.choose(7); // no such row: nothing
    EXPECT_EQ(opened.size(), 1);

    // Workspace and commands are still set and two rows remain from before, so an empty list can
    // come only from the new path.
    model.setFile(QUrl::fromLocalFile(QStringLiteral("/h/Pictures/Photos Library.photoslibrary/a.png")));
    model.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.reading(); }, 5'000));
    EXPECT_TRUE(model.apps().isEmpty()) << "nothing is offered inside an app's library";
}

} // namespace
} // namespace orvane::design

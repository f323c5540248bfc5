// The file views on a window: a thumbnail shows the type icon at once and the file's picture once it is
// made; the draft preview reads a message and refuses a folder; the file menu model reads its files'
// facts off the main thread and carries out Copy Path itself.
#include "OrvaneDesign/Files/FileMenuModel.h"
#include "OrvaneDesign/Files/ThumbnailCache.h"
#include "OrvaneDesign/Files/ThumbnailMaker.h"
#include "tests/OrvaneDesign/FileViewsFixture.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane::design {
namespace {

// Drives the views through a real engine and window: each test writes its files into the temporary
// folder, creates a view or model over them, then lets the event loop run until the result
// arrives. Checks placed before a wait see the state right after creation, so moving them below it
// changes what they test.
class FileViewsQmlTest : public FileViewsFixture {
protected:
    QQuickItem *make(const QByteArray &qml, const QVariantMap &properties = {})
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport OrvaneDesign\n" + qml, QUrl("qrc:/v.qml"));
        QObject *made = component.createWithInitialProperties(properties);
        EXPECT_TRUE(made) << component.errorString().toStdString();
        auto *item = qobject_cast<QQuickItem *>(made);
        if (item) {
            // The parent item gets it drawn; the QObject parent below makes the window own it, and
            // the window is destroyed before the engine.
            item->setParentItem(window.contentItem());
            item->setParent(&window);
        }
        return item;
    }
};

TEST_F(FileViewsQmlTest, AThumbnailShowsTheIconThenThePicture)
{
    QImage red(300, 200, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString path = files.filePath(QStringLiteral("red.png"));
    ASSERT_TRUE(red.save(path));
    QQuickItem *thumbnail = make("FileThumbnail { width: 64; height: 64; size: 64; style: \"fill\" }",
                                 { { QStringLiteral("path"), path } });
    ASSERT_TRUE(thumbnail);
    EXPECT_FALSE(thumbnail->property("hasPicture").toBool());
    ASSERT_TRUE(QTest::qWaitFor([&] { return thumbnail->property("hasPicture").toBool(); }, 20'000));
    // The picture takes the icon's place with a short spring.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return window.grabWindow().pixelColor(32, 32) == QColor(Qt::red); }, 5'000));
}

TEST_F(FileViewsQmlTest, TheDraftPreviewShowsAMessageAndRefusesAFolder)
{
    const QString message = files.filePath(QStringLiteral("note.eml"));
    QFile file(message);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("To: \r\nSubject: Hello\r\n\r\n\r\n");
    file.close();
    // A folder with the same suffix as the message, so its name alone can't tell them apart.
    ASSERT_TRUE(QDir(files.path()).mkdir(QStringLiteral("box.eml")));
    QQmlComponent component(&engine);
    component.setData("import OrvaneDesign\nDraftReading {}", QUrl("qrc:/d.qml"));
    std::unique_ptr<QObject> reading(component.create());
    ASSERT_TRUE(reading);
    reading->setProperty("file", QUrl::fromLocalFile(message));
    // Waits for any end of reading, so a refusal fails at once on the next check instead of using
    // up the ten seconds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return reading->property("state").toString() != QStringLiteral("reading"); }, 10'000));
    EXPECT_EQ(reading->property("state").toString(), QStringLiteral("shown"));
    EXPECT_EQ(reading->property("to").toString(), QString());
    EXPECT_EQ(reading->property("subject").toString(), QStringLiteral("Hello"));
    EXPECT_EQ(reading->property("body").toString(), QString());
    reading->setProperty("file", QUrl::fromLocalFile(files.filePath(QStringLiteral("box.eml"))));
    // Names the awaited state, because "shown" may still stand from the first file.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return reading->property("state").toString() == QStringLiteral("refused"); }, 10'000));
    EXPECT_EQ(reading->property("unreadable").toString(),
              QStringLiteral("Orvane can't read this draft. Open it in Mail to see it."));
}

TEST_F(FileViewsQmlTest, TheFileMenuModelReadsFactsAndCopiesPaths)
{
    const QString a = files.filePath(QStringLiteral("a.txt"));
    const QString b = files.filePath(QStringLiteral("b.txt"));
    for (const QString &path : { a, b }) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    FileMenuModel model;
    // The third file is never created.
    model.setFiles(
        { QUrl::fromLocalFile(a), QUrl::fromLocalFile(b), QUrl::fromLocalFile(files.filePath("gone")) });
    EXPECT_TRUE(model.entries().isEmpty()) << "nothing known yet";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.entries().isEmpty(); }, 10'000));
    const QVariantList entries = model.entries();
    int copyPath = -1;
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].toMap().value(QStringLiteral("kind")) == QStringLiteral("copyPath"))
            copyPath = i;
    // Stops here at -1, before it is used as an index.
    ASSERT_GE(copyPath, 0);
    EXPECT_EQ(entries[copyPath].toMap().value(QStringLiteral("title")), QStringLiteral("Copy Paths"));
    model.trigger(copyPath);
    // The two existing files in the order given, with no line for the missing one and no line
    // break at the end.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), a + QLatin1Char('\n') + b);
}

} // namespace
} // namespace orvane::design

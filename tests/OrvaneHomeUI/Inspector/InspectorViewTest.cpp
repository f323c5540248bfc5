// The inspector drawn offscreen: what fills the preview box for a file, the size its picture is read
// at, and the column's content kept while it slides away and dropped once it has been hidden a while.
#include "HeldLibrary.h"
#include "OrvaneDesign/Chrome/OffScreenCapture.h"
#include "OrvaneDesign/Files/PictureText.h"
#include "OrvaneDesign/Files/ThumbnailCache.h"
#include "OrvaneHomeUI/HomeUIModule.h"
#include "OrvaneHomeUI/Shell/HomeShell.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>
#include <mutex>

namespace orvane::homeui {
namespace {

// Answers each picture when the test says so, and notes the size each was asked at.
class HeldPictures final : public design::ThumbnailMaking {
public:
    // One request as it came in. Its callback is kept, so a test can answer it later, in whatever
    // order it likes.
    struct Asked {
        QUrl file;
        int pixels = 0;
        Done done;
    };

    // Stores the request and returns without answering. The cancellation flag is ignored, so a
    // test can still deliver the answer to a request that its asker has given up, which is how a
    // late picture is staged.
    void make(const QUrl &file, int pixels, bool, CancellationFlag, Done done) override
    {
        const std::scoped_lock lock(m_mutex);
        m_asked.append({ file, pixels, std::move(done) });
    }
    // Returns a copy taken under the lock, so a test can index it while further requests come in.
    // Calling a callback from the copy happens with the lock released, so a callback that leads
    // straight to another make does not deadlock.
    QList<Asked> asked() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_asked;
    }

private:
    mutable std::mutex m_mutex;
    QList<Asked> m_asked;
};

QImage pictureOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled. The tests tell pictures apart by their
    // size, not by their colour.
    image.fill(Qt::darkCyan);
    return image;
}

class InspectorViewTest : public ::testing::Test {
protected:
    // Qt wants the graphics API chosen before the first Quick window sets up its scene graph. The
    // fixture's window is built anew for each test, after this has run.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        installHomeUI(engine);
        // The shared cache is global, so each test installs its own around its own HeldPictures. A
        // picture answered in one test can then never satisfy a request in the next.
        design::ThumbnailCache::setShared(std::make_unique<design::ThumbnailCache>(pictures, 1 << 24, 100));
    }

    void TearDown() override
    {
        // The item goes first, while the engine and the shared cache it draws on still exist.
        // Deleting null is harmless, so a test that made no item needs no special case.
        delete made;
        // Lets queued events and deferred deletions run before the shared cache is taken away.
        QTest::qWait(10);
        design::ThumbnailCache::setShared(nullptr);
        design::OffScreenCapture::setActive(false);
        design::PictureTextReading::setReader(nullptr);
    }

    // A preview box for a file value, in the window at this width (or in no window at all).
    QQuickItem *box(const QVariantMap &file, int width, bool inWindow = true)
    {
        // One box lives at a time: a pointer from an earlier call dangles after the next one, so a
        // test must finish with a box before asking for another.
        delete made;
        QQmlComponent component(&engine);
        component.setData("import OrvaneHomeUI\nInspectorPreviewBox {}",
                          QUrl(QStringLiteral("qrc:/box-test.qml")));
        // The file is set as part of creation, so bindings first settle with it in place. If
        // creation fails, made becomes null and null is returned; EXPECT does not stop the test,
        // so callers assert on the result.
        made = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({ { QStringLiteral("file"), file } }));
        EXPECT_TRUE(made) << component.errorString().toStdString();
        if (made)
            made->setWidth(width);
        if (made && inWindow) {
            window.resize(width, 400);
            // This sets the visual parent only. The window does not own the item, and deleting it
            // stays with the fixture.
            made->setParentItem(window.contentItem());
            window.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        }
        return made;
    }

    // The box's content: the one of the picture, the in-place preview and the thumbnail it holds.
    static QString contentOf(QQuickItem *box)
    {
        // The search goes through all descendants and the first name in this order wins, so a
        // result says nothing about whether a later name is also present.
        for (const char *name : { "inspectorPicture", "inspectorPreviewContent", "inspectorThumbnail" })
            if (box->findChild<QQuickItem *>(QLatin1String(name)))
                return QLatin1String(name);
        // An empty name equals none of the expected ones, so a box without content fails the
        // comparison.
        return {};
    }

    static QString spokenName(QQuickItem *item)
    {
        // An item without an accessible interface yields null here, which is turned into an empty
        // name so the comparison fails instead of crashing.
        QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(item);
        return spoken ? spoken->text(QAccessible::Name) : QString();
    }

    std::shared_ptr<HeldPictures> pictures = std::make_shared<HeldPictures>();
    QQmlEngine engine;
    QQuickWindow window;
    // Owned by the fixture and deleted by box() and TearDown. A test that deletes it itself must
    // set it back to null, or TearDown would delete it twice.
    QQuickItem *made = nullptr;
};

QVariantMap fileValue(const QString &path, const QString &contentType)
{
    return { { QStringLiteral("path"), path },
             { QStringLiteral("name"), path.section(u'/', -1) },
             { QStringLiteral("contentType"), contentType } };
}

TEST_F(InspectorViewTest, TheBoxHoldsThePictureAPreviewOrTheThumbnail)
{
    struct Case {
        const char *path;
        const char *contentType;
        const char *content;
    };
    const Case cases[] = {
        { "/h/Pictures/Sunset.jpg", "public.jpeg", "inspectorPicture" },
        { "/h/Pictures/scan.png", "", "inspectorPicture" }, // the type from the extension
        { "/h/Documents/Notes.pdf", "com.adobe.pdf", "inspectorPreviewContent" },
        { "/h/Movies/Trip.mp4", "public.mpeg-4", "inspectorPreviewContent" },
        { "/h/Projects", "public.folder", "inspectorPreviewContent" },
        { "/h/Pictures/Logo.SVG", "", "inspectorThumbnail" },
        { "/h/Downloads/page.html", "public.html", "inspectorThumbnail" },
        { "/h/Pictures/Photos Library.photoslibrary/originals/a.jpg", "public.jpeg", "inspectorThumbnail" },
        { "/h/Downloads/README", "", "inspectorThumbnail" }, // no type at all
    };
    for (const Case &c : cases) {
        const QString path = QString::fromUtf8(c.path);
        QQuickItem *shown = box(fileValue(path, QString::fromUtf8(c.contentType)), 300);
        ASSERT_TRUE(shown);
        EXPECT_EQ(contentOf(shown), QLatin1String(c.content)) << c.path;
        // The height is the same for a picture, an in-place preview and a thumbnail, so the box
        // does not jump when the file changes.
        EXPECT_EQ(shown->height(), 220) << c.path;
        EXPECT_EQ(spokenName(shown), QStringLiteral("Preview ") + path.section(u'/', -1)) << c.path;
    }

    // A desktop entry of Type=Link, once its details say so, is an internet location: its thumbnail.
    QQuickItem *link = box(fileValue(QStringLiteral("/h/Desktop/Site.desktop"),
                                     QStringLiteral("org.freedesktop.mime.application.x-desktop")),
                           300);
    ASSERT_TRUE(link);
    EXPECT_EQ(contentOf(link), QStringLiteral("inspectorPreviewContent")) << "until its details are read";
    // Set by hand here, in place of details being read. The swap of content need not happen within
    // this call, hence the wait below.
    link->setProperty("internetLocation", true);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return contentOf(link) == QStringLiteral("inspectorThumbnail"); }, 5'000));

    // A film or a sound in the box waits for the user to start it.
    QQuickItem *movie
        = box(fileValue(QStringLiteral("/h/Movies/Trip.mp4"), QStringLiteral("public.mpeg-4")), 300);
    ASSERT_TRUE(movie);
    auto *preview = movie->findChild<QQuickItem *>(QStringLiteral("inspectorPreviewContent"));
    ASSERT_TRUE(preview);
    EXPECT_FALSE(preview->property("autostarts").toBool());

    // The switch is global and would turn the pictures above into thumbnails too, so it comes
    // last; TearDown turns it off again.
    design::OffScreenCapture::setActive(true);
    QQuickItem *captured
        = box(fileValue(QStringLiteral("/h/Pictures/Sunset.jpg"), QStringLiteral("public.jpeg")), 300);
    ASSERT_TRUE(captured);
    EXPECT_EQ(contentOf(captured), QStringLiteral("inspectorThumbnail"))
        << "drawn off screen, a picture is its thumbnail";
}

TEST_F(InspectorViewTest, ThePictureIsReadOnceAtTheBoxWidthAndOnlyTheNewestIsShown)
{
    const QString a = QStringLiteral("/h/Pictures/a.png");
    const QString b = QStringLiteral("/h/Pictures/b.png");
    // Offscreen windows draw one pixel per point; outside any window two are assumed.
    struct Case {
        int width;
        bool inWindow;
        int pixels;
    };
    // In the window, 200 is raised to 320, 500 is taken as it is and 1500 is held to 1024. Outside
    // it, 100 is first raised to 320 and then doubled to 640, so the lower limit applies in
    // points, before the scale.
    const Case cases[]
        = { { 200, true, 320 }, { 500, true, 500 }, { 1500, true, 1024 }, { 100, false, 640 } };
    for (const Case &c : cases) {
        const qsizetype before = pictures->asked().size();
        QQuickItem *shown = box(fileValue(a, QStringLiteral("public.png")), c.width, c.inWindow);
        ASSERT_TRUE(shown);
        ASSERT_TRUE(test::settle([&] { return pictures->asked().size() == before + 1; }));
        EXPECT_EQ(pictures->asked().last().pixels, c.pixels) << c.width;
        EXPECT_EQ(pictures->asked().last().file, QUrl::fromLocalFile(a));
    }

    // The earlier requests for this file were never answered, so the cache holds no picture of it
    // and a new box has to ask again.
    const qsizetype before = pictures->asked().size();
    QQuickItem *shown = box(fileValue(a, QStringLiteral("public.png")), 300);
    ASSERT_TRUE(shown);
    auto *picture = shown->findChild<QQuickItem *>(QStringLiteral("inspectorPicture"));
    ASSERT_TRUE(picture);
    ASSERT_TRUE(test::settle([&] { return pictures->asked().size() == before + 1; }));
    // With the four cases above this is 5, so the request for the first file sits at index 4
    // (asked - 1) and the one for the second file will sit at index 5 (asked).
    const qsizetype asked = pictures->asked().size();
    // The same file handed again (its details arrived) is not read again.
    shown->setProperty("file", fileValue(a, QStringLiteral("public.png")));
    // At 300 the picture was asked for at the lower limit of 320; a width of 400 lies above it, so
    // a box that read again on growing would show up as an extra request.
    shown->setProperty("width", 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(pictures->asked().size(), asked);

    // Another file before the first has arrived: the first one's picture never shows.
    shown->setProperty("file", fileValue(b, QStringLiteral("public.png")));
    ASSERT_TRUE(test::settle([&] { return pictures->asked().size() == asked + 1; }));
    // The late answer is 30 by 20 and the right one 40 by 30, so the size checked at the end tells
    // which of them is shown.
    pictures->asked().at(asked - 1).done(design::ThumbnailMade(pictureOf(30, 20)));
    QCoreApplication::processEvents();
    EXPECT_EQ(picture->property("state").toString(), QStringLiteral("reading"));
    pictures->asked().at(asked).done(design::ThumbnailMade(pictureOf(40, 30)));
    ASSERT_TRUE(
        test::settle([&] { return picture->property("state").toString() == QStringLiteral("shown"); }));
    EXPECT_EQ(picture->property("pictureSize").toSize(), QSize(40, 30));
}

TEST_F(InspectorViewTest, TheWordsInAPictureAreSelectedByDraggingAndCopied)
{
    using design::PictureWord;
    QStringList looked;
    // Each rectangle is in fractions of the picture, and the number after it groups words into
    // lines: words with the same number are copied with a space between them, a change of number
    // gives a line break.
    design::PictureTextReading::setReader([&looked](const QString &path, const CancellationFlag &) {
        looked.append(path);
        return std::optional(design::PictureText { {
            PictureWord { QStringLiteral("Open"), QRectF(0.1, 0.1, 0.2, 0.1), 0 },
            PictureWord { QStringLiteral("daily"), QRectF(0.35, 0.1, 0.25, 0.1), 0 },
            PictureWord { QStringLiteral("9"), QRectF(0.1, 0.4, 0.05, 0.1), 1 },
            PictureWord { QStringLiteral("to"), QRectF(0.2, 0.4, 0.1, 0.1), 1 },
        } });
    });
    QQmlComponent component(&engine);
    component.setData("import OrvaneHomeUI\nLiveTextPicture { width: 400; height: 200 }",
                      QUrl(QStringLiteral("qrc:/live-test.qml")));
    made = qobject_cast<QQuickItem *>(component.createWithInitialProperties(
        { { QStringLiteral("file"), QUrl::fromLocalFile(QStringLiteral("/h/Pictures/sign.png")) } }));
    ASSERT_TRUE(made) << component.errorString().toStdString();
    window.resize(400, 200);
    made->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto *reading = made->findChild<QObject *>(QStringLiteral("pictureText"));
    ASSERT_TRUE(reading);
    EXPECT_NE(reading->property("state").toString(), QStringLiteral("shown")) << "no text before the picture";
    EXPECT_TRUE(looked.isEmpty());

    ASSERT_TRUE(test::settle([&] { return pictures->asked().size() == 1; }));
    // Picture and item are both 400 by 200, so fractions turn into window points without margins:
    // "Open" covers x 40 to 120 and y 20 to 40, "9" covers x 40 to 60 and y 80 to 100.
    pictures->asked().first().done(design::ThumbnailMade(pictureOf(400, 200))); // fills the item exactly
    ASSERT_TRUE(
        test::settle([&] { return reading->property("state").toString() == QStringLiteral("shown"); }));
    EXPECT_EQ(looked, QStringList { QStringLiteral("/h/Pictures/sign.png") });

    // From the middle of "Open" to the middle of "9".
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(80, 30));
    // This point lies in the gap between the two lines, on no word at all; the drag has to carry
    // on across it.
    QTest::mouseMove(&window, QPoint(60, 60));
    QTest::mouseMove(&window, QPoint(50, 90));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(50, 90));
    EXPECT_EQ(made->property("firstSelected").toInt(), 0);
    // The indexes count through the word list in reading order. "to" at index 3 is on the same
    // line as "9" but after the end of the drag, so it stays out.
    EXPECT_EQ(made->property("lastSelected").toInt(), 2);
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(clipboard->text(), QStringLiteral("Open daily\n9"));
    }
    // A press beside every word lets the selection go.
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(390, 190));
    EXPECT_FALSE(made->property("hasSelection").toBool());
}

TEST_F(InspectorViewTest, TheColumnKeepsItsContentWhileItSlidesAwayAndDropsItAfter)
{
    auto library = std::make_shared<test::HeldLibrary>();
    HomeNavigation navigation;
    HomeCommands commands;
    // The shell is given the addresses of navigation and commands, so both are declared before it
    // and outlive it.
    HomeShell shell(HomeFacts { library, QStringLiteral("/h"), std::nullopt, {}, {} }, &navigation, &commands,
                    ViewMemory::inMemory());
    QQmlComponent component(&engine);
    component.setData("import OrvaneHomeUI\nHomeTab { width: 900; height: 600 }",
                      QUrl(QStringLiteral("qrc:/tab-test.qml")));
    made = qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({ { QStringLiteral("shell"), QVariant::fromValue(&shell) } }));
    ASSERT_TRUE(made) << component.errorString().toStdString();
    made->setParentItem(window.contentItem());
    auto *column = made->findChild<QQuickItem *>(QStringLiteral("inspectorColumn"));
    ASSERT_TRUE(column);
    // This is the column's own property, not the fixture's field of the same name. The column
    // belongs to the tab, so the lambda is usable only until the tab is deleted.
    const auto isMade = [column] { return column->property("made").toBool(); };

    commands.setShowsInspector(true);
    // Checked without running the event loop: the content has to exist as soon as the command
    // returns.
    EXPECT_TRUE(isMade());
    // Hidden and shown again at once: the content stays, also once the hidden time has run out.
    commands.setShowsInspector(false);
    EXPECT_TRUE(isMade()) << "the content stays while the column slides away";
    commands.setShowsInspector(true);
    // This wait must stay longer than the time the column keeps hidden content. If that time grew
    // past 900 ms, the check after it would pass without showing that the pending drop was called
    // off.
    QTest::qWait(900);
    EXPECT_TRUE(isMade());

    commands.setShowsInspector(false);
    EXPECT_TRUE(test::settle([&] { return !isMade(); })) << "dropped once hidden a while";
    // The tab uses the shell, which is local to this test and gone before TearDown runs, so the
    // tab has to be deleted here.
    delete made;
    made = nullptr;
}

} // namespace
} // namespace orvane::homeui

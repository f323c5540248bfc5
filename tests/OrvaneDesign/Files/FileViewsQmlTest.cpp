// The file views on a window: a thumbnail shows the type icon at once and the file's picture once it is
// made, and only the type icon for a file that is not there; the draft preview reads a message and refuses a
// folder; a sound in the preview plays through the media module; the file menu model reads its files' facts
// off the main thread and carries out Copy Path itself.
#include "OrvaneDesign/Files/FileMenuModel.h"
#include "OrvaneDesign/Files/FilePreviews.h"
#include "OrvaneDesign/Files/FileThumbnailItem.h"
#include "OrvaneDesign/Files/ThumbnailCache.h"
#include "OrvaneDesign/Files/ThumbnailMaker.h"
#include "OrvaneDesign/Flight/FlightSpots.h"
#include "OrvaneDesign/Flight/TrashFlight.h"
#include "OrvaneDesign/Icons/IconPictures.h"
#include "OrvaneDesign/Media/LocalPlayer.h"
#include "OrvaneDesign/Motion/Travel.h"
#include "OrvaneDesign/Page/FileCommands.h"
#include "OrvaneDesign/Page/PageContext.h"
#include "OrvaneDesign/Page/PageShowing.h"
#include "tests/OrvaneDesign/FileViewsFixture.h"
#include "tests/Support/HandClock.h"
#include "tests/Support/VisibleItems.h"

#include <QClipboard>
#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantAnimation>

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::design {
namespace {

using FileViewsQmlTest = FileViewsFixture;

// The offscreen platform names no icon folders, as a desktop does: the theme's icons are looked for where
// a desktop looks. Answers the folders looked in before.
QStringList lookInDesktopIconFolders()
{
    const QStringList before = QIcon::themeSearchPaths();
    QStringList folders = before;
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders.append(data + QStringLiteral("/icons"));
    QIcon::setThemeSearchPaths(folders);
    return before;
}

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

// A thumbnail taken out of its window (a page kept made while another one is shown) keeps its picture
// and asks for nothing, so that it draws at once when it comes back; a file changed meanwhile shows its
// icon and is asked for on the way back.
TEST_F(FileViewsQmlTest, AThumbnailOutOfItsWindowKeepsItsPictureUnlessItsFileChanged)
{
    QImage red(300, 200, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString path = files.filePath(QStringLiteral("red.png"));
    ASSERT_TRUE(red.save(path));
    const QString later = QStringLiteral("2031-05-04T10:00:00.000Z");
    const struct {
        const char *name;
        std::function<void(QQuickItem *)> whileAway;
        bool kept;
    } cases[] = {
        { "unchanged", [](QQuickItem *) {}, true },
        { "modified meanwhile", [&](QQuickItem *item) { item->setProperty("modified", later); }, false },
        { "resized meanwhile", [](QQuickItem *item) { item->setProperty("size", 200.0); }, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QQuickItem> thumbnail(
            make("FileThumbnail { width: 64; height: 64; size: 64; style: \"fill\" }",
                 { { QStringLiteral("path"), path } }));
        ASSERT_TRUE(thumbnail);
        ASSERT_TRUE(QTest::qWaitFor([&] { return thumbnail->property("hasPicture").toBool(); }, 20'000));
        const int generated = ThumbnailCache::shared().generated();
        auto *item = qobject_cast<FileThumbnailItem *>(thumbnail.get());
        ASSERT_TRUE(item);
        QSignalSpy pictureChanges(item, &FileThumbnailItem::pictureChanged);

        thumbnail->setParentItem(nullptr);
        ASSERT_EQ(thumbnail->window(), nullptr);
        c.whileAway(thumbnail.get());
        EXPECT_EQ(thumbnail->property("hasPicture").toBool(), c.kept);
        EXPECT_EQ(ThumbnailCache::shared().flightCount(), 0) << "asked for while out of the window";

        thumbnail->setParentItem(window.contentItem());
        EXPECT_EQ(thumbnail->property("hasPicture").toBool(), c.kept) << "at once on the way back";
        if (c.kept) {
            EXPECT_EQ(pictureChanges.count(), 0);
            EXPECT_EQ(ThumbnailCache::shared().generated(), generated);
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return thumbnail->property("hasPicture").toBool(); }, 20'000));
            EXPECT_GT(ThumbnailCache::shared().generated(), generated);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.grabWindow().pixelColor(32, 32) == QColor(Qt::red); },
                                    5'000));
    }
}

// An internet location is drawn as one, whatever its own type would draw: a shortcut and a desktop entry
// of Type=Link as a web page, or as the icon the entry names; an entry of another type stays the text
// file it is. The thumbnail's own icon and the picture its maker draws agree, so the item shows one.
TEST_F(FileViewsQmlTest, AnInternetLocationIsDrawnAsAWebPage)
{
    // A theme of two pictures: a web page in blue, a text file in green.
    QTemporaryDir icons;
    ASSERT_TRUE(QDir().mkpath(icons.filePath(QStringLiteral("Fixture/64x64/mimetypes"))));
    QFile index(icons.filePath(QStringLiteral("Fixture/index.theme")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=Fixture\nDirectories=64x64/mimetypes\n\n"
                "[64x64/mimetypes]\nSize=64\nType=Fixed\n");
    index.close();
    const auto painted = [](const QString &path, QColor colour) {
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(colour);
        return image.save(path);
    };
    ASSERT_TRUE(painted(icons.filePath(QStringLiteral("Fixture/64x64/mimetypes/text-html.png")), Qt::blue));
    ASSERT_TRUE(
        painted(icons.filePath(QStringLiteral("Fixture/64x64/mimetypes/text-x-generic.png")), Qt::green));
    const QString red = files.filePath(QStringLiteral("red.png"));
    ASSERT_TRUE(painted(red, Qt::red));
    const QStringList searched = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    const auto restore = qScopeGuard([&] {
        QIcon::setThemeSearchPaths(searched);
        QIcon::setThemeName(theme);
    });
    QIcon::setThemeSearchPaths({ icons.path() });
    QIcon::setThemeName(QStringLiteral("Fixture"));

    const struct {
        const char *name;
        QByteArray text;
        QColor drawn;
    } cases[] = {
        { "Site.desktop", "[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.org/\n", Qt::blue },
        { "Named.desktop",
          "[Desktop Entry]\nType=Link\nURL=https://example.org/\nIcon=" + red.toUtf8() + "\n", Qt::red },
        { "Site.url", "[InternetShortcut]\nURL=https://example.org/\n", Qt::blue },
        { "Notes.desktop", "[Desktop Entry]\nType=Application\nName=Notes\nExec=notes\n", Qt::green },
    };
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = files.filePath(QString::fromUtf8(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.text);
        file.close();
        std::unique_ptr<QQuickItem> thumbnail(
            make("FileThumbnail { width: 64; height: 64; size: 64 }",
                 { { QStringLiteral("path"), path }, { QStringLiteral("style"), QStringLiteral("icon") } }));
        ASSERT_TRUE(thumbnail);
        ASSERT_TRUE(QTest::qWaitFor([&] { return thumbnail->property("hasPicture").toBool(); }, 20'000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.grabWindow().pixelColor(32, 32) == c.drawn; }, 5'000))
            << "drawn " << window.grabWindow().pixelColor(32, 32).name().toStdString();
    }
}

TEST_F(FileViewsQmlTest, AFileThatIsNotThereShowsItsTypeIcon)
{
    // A file a run moved away, or one only recorded, is drawn as its type's icon in every style.
    const QStringList before = lookInDesktopIconFolders();
    const auto restore = qScopeGuard([&] { QIcon::setThemeSearchPaths(before); });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString gone = files.filePath(QStringLiteral("gone/Screenshot 2026-03-01.png"));
    const auto inked = [&] {
        const QImage drawn = window.grabWindow();
        const QColor ground = drawn.pixelColor(300, 250);
        int count = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                count += drawn.pixelColor(x, y) != ground ? 1 : 0;
        return count;
    };
    for (const char *style : { "icon", "fill", "page" }) {
        std::unique_ptr<QQuickItem> thumbnail(make(
            "FileThumbnail { width: 64; height: 64; size: 64 }",
            { { QStringLiteral("path"), gone }, { QStringLiteral("style"), QString::fromLatin1(style) } }));
        ASSERT_TRUE(thumbnail);
        EXPECT_TRUE(QTest::qWaitFor([&] { return inked() > 64 * 64 / 8; }, 5'000)) << style;
        EXPECT_FALSE(thumbnail->property("hasPicture").toBool()) << style;
    }
}

// A picture takes the type icon's place with a fade only where the icon was drawn: one answered before
// any frame showed the item (a start's thumbnails, read from the disk cache as the page is made) is drawn
// whole at once and starts no fade. The animations' clock is held still, so a fade, once started, stays
// at its start whatever the machine's load.
TEST_F(FileViewsQmlTest, APictureFadesInOnlyWhereTheIconWasDrawn)
{
    class HandMaker final : public ThumbnailMaking {
    public:
        void make(const QUrl &, int, bool, CancellationFlag, Done done) override
        {
            answers.append(std::move(done));
        }
        QList<Done> answers;
    };
    const QStringList before = lookInDesktopIconFolders();
    // Never moved: every animation stands where it starts.
    const test::HandClock clock;
    const auto restore = qScopeGuard([&] { QIcon::setThemeSearchPaths(before); });
    QImage red(64, 64, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    const struct {
        const char *name;
        bool drawnFirst;
        bool fades;
    } cases[] = {
        { "the icon drawn before the picture came", true, true },
        { "the picture answered before any frame", false, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto maker = std::make_shared<HandMaker>();
        ThumbnailCache::setShared(std::make_unique<ThumbnailCache>(maker, 1 << 26, 100));
        if (c.drawnFirst)
            window.show();
        else
            window.hide();
        QSignalSpy frames(&window, &QQuickWindow::frameSwapped);
        std::unique_ptr<QQuickItem> thumbnail(
            make("FileThumbnail { width: 64; height: 64; size: 64; style: \"icon\" }",
                 { { QStringLiteral("path"), files.filePath(QStringLiteral("photo.png")) } }));
        ASSERT_TRUE(thumbnail);
        auto *item = qobject_cast<FileThumbnailItem *>(thumbnail.get());
        ASSERT_TRUE(item);
        ASSERT_EQ(maker->answers.size(), 1);
        if (c.drawnFirst)
            ASSERT_TRUE(QTest::qWaitFor([&] { return frames.count() > 0; }, 5'000));
        else
            EXPECT_EQ(frames.count(), 0);

        maker->answers.takeFirst()(ThumbnailMade(red));
        ASSERT_TRUE(QTest::qWaitFor([&] { return item->hasPicture(); }, 5'000));
        EXPECT_EQ(item->findChildren<QVariantAnimation *>().size(), c.fades ? 1 : 0);
        // What the item draws now: the picture whole, or the icon it fades from.
        QImage drawn(64, 64, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        {
            QPainter painter(&drawn);
            item->paint(&painter);
        }
        EXPECT_EQ(drawn.pixelColor(32, 32) == QColor(Qt::red), !c.fades);
    }
}

// A thumbnail made from QML draws its type icon once, at its own size, however many of its values QML
// sets: a draw at each value set decoded the theme's large picture at the default size first. A value
// changed afterwards still draws the icon anew.
TEST_F(FileViewsQmlTest, AThumbnailDrawsItsIconOnceAtItsSize)
{
    const QStringList before = lookInDesktopIconFolders();
    QList<QSize> draws;
    const auto restore = qScopeGuard([&] {
        IconPictures::setShared(nullptr);
        QIcon::setThemeSearchPaths(before);
    });
    const struct {
        const char *name;
        QByteArray qml;
        QSize size;
    } cases[] = {
        { "a card's picture", "FileThumbnail { size: 44; style: \"fill\"; cornerRadius: 8 }", { 44, 44 } },
        { "every value set",
          "FileThumbnail { size: 30; style: \"fill\"; modified: \"2031-05-04T10:00:00.000Z\";"
          " contentType: \"public.plain-text\" }",
          { 30, 30 } },
        { "the default size",
          "FileThumbnail { style: \"page\"; contentType: \"public.plain-text\" }",
          { 64, 64 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case from nothing kept, as on a first start: a picture drawn once at a size is held for the
        // run, so that each draw counted is one of another size.
        draws.clear();
        auto pictures = std::make_unique<IconPictures>(
            support.filePath(QStringLiteral("Icon Pictures %1").arg(c.size.width())));
        pictures->setDrawer([&draws](const QIcon &icon, QSize size, qreal ratio) {
            draws.append(size);
            return icon.pixmap(size, ratio).toImage();
        });
        IconPictures::setShared(std::move(pictures));
        std::unique_ptr<QQuickItem> thumbnail(
            make(c.qml, { { QStringLiteral("path"), files.filePath(QStringLiteral("notes.txt")) } }));
        ASSERT_TRUE(thumbnail);
        EXPECT_EQ(draws, QList<QSize> { c.size });
        thumbnail->setProperty("size", 96.0);
        EXPECT_EQ(draws, (QList<QSize> { c.size, { 96, 96 } }));
    }
}

// A tile's name takes at most two lines that each fit the tile, broken after the name's own separators
// where they can hold it, else its beginning and its end with the middle cut out; a line break in a name
// shows as a mark, in the tile and in the row, with the whole name around it.
TEST_F(FileViewsQmlTest, ATileBreaksALongNameAtItsSeparatorsAndARowShowsALineBreak)
{
    const QChar mark(0x21B5);
    const struct {
        const char *name;
        bool cut; // the middle is cut out
    } cases[] = {
        { "notes.txt", false },
        { "512x512-input-mouse-pointer.png", false },
        { "ScreenRecordingOfTheConferenceKeynoteWithoutAnySpaces.mov", true },
        { "Quarterly household budget and insurance paperwork for the whole family.pdf", true },
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        QQuickItem *tile
            = make("FileGridItem { size: 96 }",
                   { { QStringLiteral("item"), QVariantMap { { QStringLiteral("name"), name } } } });
        ASSERT_TRUE(tile);
        const QList<QQuickItem *> texts = test::visibleItemsOfType(tile, "QQuickText");
        ASSERT_FALSE(texts.isEmpty());
        QQuickItem *shown = texts.first();
        const QString text = shown->property("text").toString();
        const QStringList lines = text.split(u'\n');
        const QFontMetricsF metrics(qvariant_cast<QFont>(shown->property("font")));
        EXPECT_LE(lines.size(), 2) << c.name;
        for (const QString &line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), shown->width() + 0.5)
                << c.name << ": " << line.toStdString();
        if (c.cut) {
            ASSERT_EQ(lines.size(), 2) << c.name;
            EXPECT_TRUE(name.startsWith(lines.first())) << text.toStdString();
            EXPECT_TRUE(lines.last().startsWith(QChar(0x2026))) << text.toStdString();
            EXPECT_TRUE(name.endsWith(lines.last().mid(1))) << text.toStdString();
        } else {
            // Broken where the name has a separator: nothing of it is left out but the spaces at the break.
            EXPECT_EQ(lines.join(QString()).remove(u' '), QString(name).remove(u' ')) << text.toStdString();
            if (lines.size() == 2) {
                EXPECT_TRUE(QStringLiteral(" -_.").contains(name.at(lines.first().size()))
                            || QStringLiteral(" -_.").contains(lines.first().back()))
                    << text.toStdString();
            }
        }
        delete tile;
    }

    const QString broken = QStringLiteral("bad\nname.pdf");
    const QString marked = QStringLiteral("bad") + mark + QStringLiteral("name.pdf");
    for (const QByteArray &view :
         { QByteArray("FileGridItem { size: 96 }"), QByteArray("FileListRow { width: 400 }") }) {
        QQuickItem *item
            = make(view, { { QStringLiteral("item"), QVariantMap { { QStringLiteral("name"), broken } } } });
        ASSERT_TRUE(item);
        EXPECT_TRUE(test::visibleTexts(item).contains(marked))
            << view.toStdString() << ": " << test::visibleTexts(item).join(u'|').toStdString();
        delete item;
    }
}

TEST_F(FileViewsQmlTest, TheDraftPreviewShowsAMessageAndRefusesAFolder)
{
    const QString message = files.filePath(QStringLiteral("note.eml"));
    QFile file(message);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("To: \r\nSubject: Hello\r\n\r\n\r\n");
    file.close();
    ASSERT_TRUE(QDir(files.path()).mkdir(QStringLiteral("box.eml")));
    QQmlComponent component(&engine);
    component.setData("import OrvaneDesign\nDraftReading {}", QUrl("qrc:/d.qml"));
    std::unique_ptr<QObject> reading(component.create());
    ASSERT_TRUE(reading);
    reading->setProperty("file", QUrl::fromLocalFile(message));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return reading->property("state").toString() != QStringLiteral("reading"); }, 10'000));
    EXPECT_EQ(reading->property("state").toString(), QStringLiteral("shown"));
    EXPECT_EQ(reading->property("to").toString(), QString());
    EXPECT_EQ(reading->property("subject").toString(), QStringLiteral("Hello"));
    EXPECT_EQ(reading->property("body").toString(), QString());
    reading->setProperty("file", QUrl::fromLocalFile(files.filePath(QStringLiteral("box.eml"))));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return reading->property("state").toString() == QStringLiteral("refused"); }, 10'000));
    EXPECT_EQ(reading->property("unreadable").toString(),
              QStringLiteral("Orvane can't read this draft. Open it in Mail to see it."));
}

// A sound in the preview is read by the media framework, which the first player loads; another sound
// shown in its place reaches the same player.
TEST_F(FileViewsQmlTest, ASoundInThePreviewIsReadThroughTheLoadedPlayer)
{
    // Silent 16-bit mono PCM at 8 kHz, `seconds` long.
    const auto wave = [&](const QString &name, int seconds) {
        const quint32 data = 8000U * 2U * quint32(seconds);
        QByteArray bytes;
        const auto word = [&](quint32 value, int size) {
            for (int i = 0; i < size; ++i)
                bytes.append(char((value >> (8 * i)) & 0xFFU));
        };
        bytes.append("RIFF");
        word(36 + data, 4);
        bytes.append("WAVEfmt ");
        // The format's size, PCM, one channel, the rate, bytes a second, bytes a frame, bits a sample.
        const std::pair<quint32, int> format[]
            = { { 16U, 4 }, { 1U, 2 }, { 1U, 2 }, { 8000U, 4 }, { 16000U, 4 }, { 2U, 2 }, { 16U, 2 } };
        for (const auto &[value, size] : format)
            word(value, size);
        bytes.append("data");
        word(data, 4);
        bytes.append(QByteArray(int(data), '\0'));
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return QUrl::fromLocalFile(path);
    };
    std::unique_ptr<QQuickItem> content(
        make("FilePreviewContent { width: 400; height: 300; autostarts: false }",
             { { QStringLiteral("file"), wave(QStringLiteral("one.wav"), 1) } }));
    ASSERT_TRUE(content);
    LocalPlayer *player = nullptr;
    const auto readFor = [&](double seconds) {
        return QTest::qWaitFor(
            [&] {
                player = content->findChild<LocalPlayer *>();
                return player && player->state() == QStringLiteral("ready")
                    && std::abs(player->duration() - seconds) < 0.1;
            },
            30'000);
    };
    ASSERT_TRUE(readFor(1.0)) << (player
                                      ? player->state().toStdString() + " " + player->problem().toStdString()
                                      : std::string("no player"));
    LocalPlayer *const first = player;
    content->setProperty("file", wave(QStringLiteral("two.wav"), 2));
    ASSERT_TRUE(readFor(2.0)) << (player ? player->state().toStdString() : std::string("no player"));
    EXPECT_EQ(player, first);
}

TEST_F(FileViewsQmlTest, TheFileMenuModelReadsFactsCopiesPathsAndSharesThroughTheCommands)
{
    const QString a = files.filePath(QStringLiteral("a.txt"));
    const QString b = files.filePath(QStringLiteral("b.txt"));
    for (const QString &path : { a, b }) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QList<QUrl> shared;
    FileCommands commands;
    commands.share = [&shared](const QList<QUrl> &given) { shared = given; };
    QObject place;
    PageContext::of(&place)->setFileCommands(new FileCommandsValue(commands, &place));
    FileMenuModel model;
    model.setPlace(&place);
    model.setFiles(
        { QUrl::fromLocalFile(a), QUrl::fromLocalFile(b), QUrl::fromLocalFile(files.filePath("gone")) });
    EXPECT_TRUE(model.entries().isEmpty()) << "nothing known yet";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.entries().isEmpty(); }, 10'000));
    const QVariantList entries = model.entries();
    const auto index = [&entries](const char *kind) {
        for (int i = 0; i < entries.size(); ++i)
            if (entries[i].toMap().value(QStringLiteral("kind")) == QLatin1String(kind))
                return i;
        return -1;
    };
    const int copyPath = index("copyPath");
    ASSERT_GE(copyPath, 0);
    EXPECT_EQ(entries[copyPath].toMap().value(QStringLiteral("title")), QStringLiteral("Copy Paths"));
    model.trigger(copyPath);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), a + QLatin1Char('\n') + b);
    // Share is the commands' own: the files that exist go to it, and nothing else runs.
    const int share = index("share");
    ASSERT_GE(share, 0);
    model.trigger(share);
    EXPECT_EQ(shared, (QList<QUrl> { QUrl::fromLocalFile(a), QUrl::fromLocalFile(b) }));
}

TEST_F(FileViewsQmlTest, AShownFileIsNotedOnlyInAWindowThatHostsFlights)
{
    // A file thumbnail notes itself; any other item is marked with `FlightSpot.path`. Each sits inside a
    // list that moves it later, the way a scrolled list does.
    const QByteArray views[] = {
        "Item { id: list; property string path; property alias shown: shown\n"
        "  FileThumbnail { id: shown; x: 30; y: 40; width: 64; height: 64; size: 64; path: list.path } }",
        "Item { id: list; property string path; property alias shown: shown\n"
        "  Rectangle { id: shown; x: 30; y: 40; width: 64; height: 64; FlightSpot.path: list.path } }",
    };
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int n = 0;
    for (const QByteArray &view : views) {
        const QString path = files.filePath(QStringLiteral("seen-%1.png").arg(++n));
        QQuickItem *list = make(view, { { QStringLiteral("path"), path } });
        ASSERT_TRUE(list);
        auto *shown = list->property("shown").value<QQuickItem *>();
        ASSERT_TRUE(shown);
        EXPECT_FALSE(FlightSpots::shared().spots().contains(path)) << "no host: never noted";

        QObject otherWindow;
        PageContext::of(&window)->setFlightHost(&otherWindow);
        EXPECT_FALSE(FlightSpots::shared().spots().contains(path)) << "another window's host is not this one";

        PageContext::of(&window)->setFlightHost(&window);
        const QList<FlightSpots::Spot> spots = FlightSpots::shared().spots().value(path);
        ASSERT_EQ(spots.size(), 1) << n;
        EXPECT_EQ(spots.first().window, &window);
        EXPECT_EQ(spots.first().frame, QRectF(30, 40, 64, 64));
        EXPECT_FALSE(spots.first().left);

        // The flight starts where the file is now, also after the list moved it.
        list->setY(-25);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        EXPECT_EQ(FlightSpots::shared().frame(path, now),
                  QRectF(window.mapToGlobal(QPointF(30, 15)), QSizeF(64, 64)))
            << n;

        shown->setVisible(false);
        EXPECT_TRUE(FlightSpots::shared().spots().value(path).first().left) << "hidden: the spot has left";
        shown->setVisible(true);
        EXPECT_FALSE(FlightSpots::shared().spots().value(path).first().left) << "shown again";
        list->setProperty("path", files.filePath(QStringLiteral("other.png")));
        EXPECT_TRUE(FlightSpots::shared().spots().value(path).first().left) << "another file: this one left";
        delete list;
        PageContext::of(&window)->resetFlightHost();
    }
}

TEST_F(FileViewsQmlTest, PicturesFlyInAClickThroughWindowThatGoesOnceAllHaveLanded)
{
    QList<TrashFlight::Item> flying;
    for (int i = 0; i < 3; ++i) {
        QImage picture(32, 32, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::green);
        flying.append({ picture, QRectF(40 + 40 * i, 60, 32, 32) });
    }
    QList<int> landed;
    int done = 0;
    // No desktop here says where its Trash is; the flight is given a point.
    TrashFlight::fly(
        flying, false, false, QPointF(400, 280), [&](int index) { landed.append(index); }, [&] { ++done; });
    EXPECT_EQ(TrashFlight::windowsShown(), 1);
    QQuickWindow *overlay = nullptr;
    for (QWindow *shown : QGuiApplication::topLevelWindows())
        if (shown->objectName() == QLatin1String("trash-flight"))
            overlay = qobject_cast<QQuickWindow *>(shown);
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->flags().testFlags(Qt::WindowTransparentForInput | Qt::WindowStaysOnTopHint
                                           | Qt::FramelessWindowHint));
    EXPECT_EQ(overlay->contentItem()->childItems().size(), 3);
    EXPECT_EQ(done, 0) << "fly returns at once";

    ASSERT_TRUE(QTest::qWaitFor([&] { return done == 1; }, 20'000));
    EXPECT_EQ(landed, (QList<int> { 0, 1, 2 })) << "each picture lands once, in the order they left";
    EXPECT_TRUE(QTest::qWaitFor([&] { return TrashFlight::windowsShown() == 0; }, 5'000));

    TrashFlight::fly(
        {}, false, false, QPointF(1, 1), [&](int) { landed.append(-1); }, [&] { ++done; });
    EXPECT_EQ(done, 2) << "no items: done at once";
    EXPECT_EQ(landed.size(), 3);
}

// Two places that show the same thing, in a window with a travel space unless told otherwise.
class TravelTest : public FileViewsQmlTest {
protected:
    void SetUp() override
    {
        FileViewsQmlTest::SetUp();
        space.setClock([this] { return clock; });
        PageContext::of(&window)->setTravelSpace(&space);
        scene = make(R"(
Item {
    width: 500; height: 300
    property alias first: first
    property alias second: second
    Rectangle { id: first; x: 20; y: 20; width: 40; height: 40; Travel.file: "/h/a.png" }
    Rectangle { id: second; x: 300; y: 150; width: 80; height: 60; visible: false; Travel.file: "/h/a.png" }
}
)");
        ASSERT_TRUE(scene);
        first = qvariant_cast<QQuickItem *>(scene->property("first"));
        second = qvariant_cast<QQuickItem *>(scene->property("second"));
    }

    void TearDown() override
    {
        PageContext::of(&window)->resetTravelSpace();
        FileViewsQmlTest::TearDown();
    }

    static Travel *travelOf(QQuickItem *item)
    {
        return qobject_cast<Travel *>(qmlAttachedPropertiesObject<Travel>(item, false));
    }

    qint64 clock = 1000;
    TravelSpace space;
    QQuickItem *scene = nullptr;
    QQuickItem *first = nullptr;
    QQuickItem *second = nullptr;
};

TEST_F(TravelTest, TheNewPlaceGlidesInFromWhereTheOldOneWasSeen)
{
    EXPECT_EQ(travelOf(first)->travelling(), QStringLiteral("file:/h/a.png"));
    EXPECT_TRUE(travelOf(second)->travelling().isEmpty()) << "a hidden place rests";

    first->setVisible(false);
    clock += 200;
    second->setVisible(true);
    // The first place's centre (40, 40) less the second's (340, 180).
    EXPECT_EQ(travelOf(second)->offset(), QPointF(-300, -140));
    EXPECT_EQ(second->mapToScene(QPointF(40, 30)), QPointF(40, 40)) << "drawn where the first was";
    ASSERT_TRUE(QTest::qWaitFor([&] { return travelOf(second)->offset().isNull(); }, 10'000));
    EXPECT_EQ(second->mapToScene(QPointF(40, 30)), QPointF(340, 180));

    // Back again, with the new place shown a moment before the old one goes.
    first->setVisible(true);
    clock += 100;
    second->setVisible(false);
    EXPECT_EQ(travelOf(first)->offset(), QPointF(300, 140));
}

TEST_F(TravelTest, NothingGlidesTooLateOutsideASpaceOrWhileThePageRests)
{
    first->setVisible(false);
    clock += TravelSpace::handOverMs + 1;
    second->setVisible(true);
    EXPECT_TRUE(travelOf(second)->offset().isNull()) << "the old place went too long ago";

    PageShowing resting(true, false, true);
    PageContext::of(scene)->setPageShowing(&resting);
    EXPECT_TRUE(travelOf(second)->travelling().isEmpty()) << "a page that does not let things travel";
    PageContext::of(scene)->resetPageShowing();
    EXPECT_EQ(travelOf(second)->travelling(), QStringLiteral("file:/h/a.png"));

    PageContext::of(&window)->resetTravelSpace();
    EXPECT_TRUE(travelOf(second)->travelling().isEmpty()) << "no space, no travel";
    second->setVisible(false);
    first->setVisible(true);
    EXPECT_TRUE(travelOf(first)->offset().isNull());
}

TEST_F(TravelTest, RequestWordsTravelByTheirFirstLineAndEmptyOnesRest)
{
    Travel *travel = travelOf(first);
    travel->setRequest(QStringLiteral("  Free up space \nby removing caches"));
    EXPECT_EQ(travel->travelling(), QStringLiteral("words:Free up space"));
    travel->setRequest(QString());
    EXPECT_TRUE(travel->travelling().isEmpty()) << "no words: the field rests";
    travel->setFile(QString());
    EXPECT_TRUE(travel->identity().isEmpty()) << "no file: no identity";
}

TEST_F(FileViewsQmlTest, SetFileMenuPreviewsInTheSetAroundIt)
{
    QQuickItem *scene = make(R"(
Item {
    width: 400; height: 200
    property alias previews: previews
    property alias inside: inside
    property alias outside: outside
    FilePreviews { id: previews }
    Item {
        width: 100; height: 100
        PageContext.filePreviews: previews
        SetFileMenu { id: inside; file: "file:///h/a.png" }
    }
    Item { x: 200; width: 100; height: 100; SetFileMenu { id: outside; file: "file:///h/b.png" } }
}
)");
    ASSERT_TRUE(scene);
    auto *previews = qvariant_cast<FilePreviews *>(scene->property("previews"));
    QObject *inside
        = qvariant_cast<QObject *>(scene->property("inside"))->property("menu").value<QObject *>();
    QObject *outside
        = qvariant_cast<QObject *>(scene->property("outside"))->property("menu").value<QObject *>();
    ASSERT_TRUE(previews && inside && outside);
    EXPECT_TRUE(inside->property("hasPreview").toBool());
    EXPECT_FALSE(outside->property("hasPreview").toBool()) << "outside a set: no Quick Look";

    previews->show({ QUrl("file:///h/a.png") });
    QTest::mouseClick(&window, Qt::RightButton, {}, QPoint(50, 50));
    EXPECT_TRUE(QTest::qWaitFor([&] { return inside->property("opened").toBool(); }, 5'000));
    QMetaObject::invokeMethod(inside, "previewChosen");
    EXPECT_EQ(previews->previewing(), QUrl("file:///h/a.png"));
}

} // namespace
} // namespace orvane::design

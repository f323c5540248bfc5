// Theme icons kept drawn on disk over a small theme of their own in a temporary folder: the first draw
// keeps the picture, a later one reads it with the same pixels Qt draws, and a changed theme file, another
// size or ratio, or a damaged kept file draws the icon again.
#include "OrvaneDesign/Icons/IconPictures.h"

#include "OrvaneDesign/Files/ThumbnailMaker.h"
#include "OrvaneDesign/Icons/SystemIcon.h"
#include "Platform/IconThemes.h"
#include "tests/Support/FifoWatch.h"

#include <QColorSpace>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPixmapCache>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace orvane::design {
namespace {

class IconPicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_themes.isValid() && m_cache.isValid());
        m_savedPaths = QIcon::themeSearchPaths();
        m_savedTheme = QIcon::themeName();
        QDir themes(m_themes.path());
        ASSERT_TRUE(themes.mkpath(QStringLiteral("fixture/16x16/mimetypes")));
        ASSERT_TRUE(themes.mkpath(QStringLiteral("fixture/128x128/mimetypes")));
        QFile index(themes.filePath(QStringLiteral("fixture/index.theme")));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=Fixture\nDirectories=16x16/mimetypes,128x128/mimetypes\n\n"
                    "[16x16/mimetypes]\nSize=16\nContext=MimeTypes\nType=Fixed\n\n"
                    "[128x128/mimetypes]\nSize=128\nContext=MimeTypes\nType=Fixed\n");
        index.close();
        paint(16, Qt::blue);
        paint(128, Qt::darkGreen);
        reloadTheme();
    }
    void TearDown() override
    {
        QIcon::setThemeSearchPaths(m_savedPaths);
        QIcon::setThemeName(m_savedTheme);
        QPixmapCache::clear();
    }

    QString large() const
    {
        return m_themes.filePath(QStringLiteral("fixture/128x128/mimetypes/text-x-generic.png"));
    }

    // A picture of the theme with a corner of its own, so that each version draws other pixels.
    void paint(int side, const QColor &color)
    {
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(color);
        for (int at = 0; at < side / 2; ++at)
            image.setPixelColor(at, at, QColor(255, 200, 0, 128));
        const QString file
            = m_themes.filePath(QStringLiteral("fixture/%1x%1/mimetypes/text-x-generic.png").arg(side));
        ASSERT_TRUE(image.save(file, "PNG"));
    }
    // Qt keeps what it loaded until the theme is set again.
    void reloadTheme()
    {
        QPixmapCache::clear();
        QIcon::setThemeSearchPaths({ m_themes.path() });
        QIcon::setThemeName(QStringLiteral("fixture"));
    }
    static QIcon icon() { return QIcon::fromTheme(QStringLiteral("text-x-generic")); }
    static QImage fresh(QSize size, qreal ratio) { return icon().pixmap(size, ratio).toImage(); }
    QStringList kept() const { return QDir(m_cache.path()).entryList(QDir::Files); }

    QTemporaryDir m_themes;
    QTemporaryDir m_cache;
    QStringList m_savedPaths;
    QString m_savedTheme;
};

void expectSamePicture(const QImage &got, const QImage &drawn)
{
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(got.size(), drawn.size());
    EXPECT_EQ(got.format(), drawn.format());
    EXPECT_EQ(got.devicePixelRatio(), drawn.devicePixelRatio());
    EXPECT_TRUE(got.colorSpace() == drawn.colorSpace());
    EXPECT_TRUE(got == drawn);
}

TEST_F(IconPicturesTest, ALaterDrawReadsTheKeptPictureWithQtsPixels)
{
    struct Case {
        QSize size;
        qreal ratio;
    };
    for (const Case &each :
         { Case { { 76, 76 }, 1.0 }, Case { { 76, 76 }, 2.0 }, Case { { 40, 30 }, 1.5 } }) {
        SCOPED_TRACE(each.ratio);
        IconPictures first(m_cache.path());
        expectSamePicture(first.picture(icon(), each.size, each.ratio), fresh(each.size, each.ratio));
        EXPECT_EQ(first.drawnCount(), 1);
        EXPECT_EQ(first.readCount(), 0);

        IconPictures later(m_cache.path());
        int draws = 0;
        later.setDrawer([&draws](const QIcon &icon, QSize size, qreal ratio) {
            ++draws;
            return icon.pixmap(size, ratio).toImage();
        });
        expectSamePicture(later.picture(icon(), each.size, each.ratio), fresh(each.size, each.ratio));
        EXPECT_EQ(draws, 0);
        EXPECT_EQ(later.readCount(), 1);
    }
    // One picture for each size and ratio.
    EXPECT_EQ(kept().size(), 3);
}

// A theme's PNG picture is read without Qt's pixmap loader, which asks every installed image-format
// module about the file and keeps the whole picture for the run: what is drawn is still what Qt draws, for
// a picture with an alpha channel, an opaque one and one with a colour table, at its size, smaller (the
// smooth scaling) and larger (never scaled up), at either of the theme's sizes.
TEST_F(IconPicturesTest, AThemePictureIsDrawnAsQtDrawsIt)
{
    QImage opaque(128, 128, QImage::Format_RGB32);
    opaque.fill(QColor(30, 90, 200));
    for (int at = 0; at < 128; ++at)
        opaque.setPixelColor(at, 127 - at, Qt::white);
    QImage indexed = opaque.convertToFormat(QImage::Format_Indexed8);
    ASSERT_TRUE(
        opaque.save(m_themes.filePath(QStringLiteral("fixture/128x128/mimetypes/image-x-generic.png"))));
    ASSERT_TRUE(
        indexed.save(m_themes.filePath(QStringLiteral("fixture/128x128/mimetypes/audio-x-generic.png"))));
    reloadTheme();
    IconPictures pictures;
    for (const char *name : { "text-x-generic", "image-x-generic", "audio-x-generic" }) {
        const QIcon themed = QIcon::fromTheme(QString::fromLatin1(name));
        for (const int side : { 10, 16, 30, 44, 64, 100, 128, 200 }) {
            SCOPED_TRACE(testing::Message() << name << " at " << side);
            const QSize size(side, side);
            expectSamePicture(pictures.picture(themed, size, 1.0), themed.pixmap(size, 1.0).toImage());
        }
        expectSamePicture(pictures.picture(themed, { 60, 30 }, 1.0),
                          themed.pixmap(QSize(60, 30), 1.0).toImage());
    }
}

// The many files of one type show one icon: its picture is drawn or read once in a run, not read again
// from the folder for each file.
TEST_F(IconPicturesTest, AnIconAskedForAgainIsDrawnOrReadOnce)
{
    const QSize size(76, 76);
    IconPictures first(m_cache.path());
    for (int asked = 0; asked < 3; ++asked)
        expectSamePicture(first.picture(icon(), size, 1.0), fresh(size, 1.0));
    EXPECT_EQ(first.drawnCount(), 1);
    EXPECT_EQ(first.readCount(), 0);

    IconPictures later(m_cache.path());
    for (int asked = 0; asked < 3; ++asked)
        expectSamePicture(later.picture(icon(), size, 1.0), fresh(size, 1.0));
    EXPECT_EQ(later.drawnCount(), 0);
    EXPECT_EQ(later.readCount(), 1);
    // Another size is another picture.
    later.picture(icon(), { 40, 40 }, 1.0);
    EXPECT_EQ(later.drawnCount(), 1);
}

// The icon of a type is looked up in the theme's folders once for each theme: an icon the theme gains
// while it is in use is found only once the theme is set again (as Qt finds it), and the many files
// of one type no longer search the folders each.
TEST_F(IconPicturesTest, ATypesIconIsLookedUpOnceForEachTheme)
{
    const QString plainText = QStringLiteral("public.plain-text");
    EXPECT_EQ(SystemIcon::shared().type(plainText).name(), QStringLiteral("text-x-generic"));
    ASSERT_TRUE(
        QFile::copy(large(), m_themes.filePath(QStringLiteral("fixture/128x128/mimetypes/text-plain.png"))));
    EXPECT_EQ(SystemIcon::shared().type(plainText).name(), QStringLiteral("text-x-generic"));
    reloadTheme();
    EXPECT_EQ(SystemIcon::shared().type(plainText).name(), QStringLiteral("text-plain"));
}

// The theme's folders are searched for an icon's files once for each theme, and the files found are
// looked at for every key: a file gone since makes no key (the icon is drawn, not read), until the theme
// is taken up again and searched anew.
TEST_F(IconPicturesTest, AnIconsFilesAreSearchedOnceForEachThemeAndLookedAtEachTime)
{
    const QSize size(76, 76);
    const QString small = m_themes.filePath(QStringLiteral("fixture/16x16/mimetypes/text-x-generic.png"));
    const QByteArray first = IconPictures::keyOf(icon(), size, 1.0);
    ASSERT_TRUE(first.contains(QFile::encodeName(small)));
    ASSERT_TRUE(QFile::remove(small));
    EXPECT_TRUE(IconPictures::keyOf(icon(), size, 1.0).isEmpty());
    reloadTheme();
    const QByteArray searched = IconPictures::keyOf(icon(), size, 1.0);
    EXPECT_FALSE(searched.contains(QFile::encodeName(small)));
    EXPECT_TRUE(searched.contains(QFile::encodeName(large())));
}

TEST_F(IconPicturesTest, AChangedThemeFileDrawsTheIconAgain)
{
    const QSize size(76, 76);
    IconPictures(m_cache.path()).picture(icon(), size, 1.0);
    const QImage before = fresh(size, 1.0);

    paint(128, Qt::red);
    reloadTheme();
    IconPictures later(m_cache.path());
    const QImage after = later.picture(icon(), size, 1.0);
    EXPECT_EQ(later.drawnCount(), 1);
    EXPECT_EQ(later.readCount(), 0);
    expectSamePicture(after, fresh(size, 1.0));
    EXPECT_FALSE(after == before);

    // The same bytes under another modification time are another file too.
    const timespec times[2] = { { 0, UTIME_OMIT }, { 1'000'000, 0 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(large()).constData(), times, 0), 0);
    reloadTheme();
    IconPictures touched(m_cache.path());
    touched.picture(icon(), size, 1.0);
    EXPECT_EQ(touched.drawnCount(), 1);
}

TEST_F(IconPicturesTest, ADamagedOrCutPictureIsDrawnAgain)
{
    const QSize size(76, 76);
    IconPictures(m_cache.path()).picture(icon(), size, 1.0);
    ASSERT_EQ(kept().size(), 1);
    const QString file = QDir(m_cache.path()).filePath(kept().constFirst());
    QFile read(file);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    const QByteArray whole = read.readAll();
    read.close();

    QByteArray flipped = whole;
    flipped[flipped.size() / 2] = char(flipped.at(flipped.size() / 2) ^ 0x40);
    for (const QByteArray &damaged : { flipped, whole.first(whole.size() - 100), QByteArray("OQ") }) {
        QFile write(file);
        ASSERT_TRUE(write.open(QIODevice::WriteOnly | QIODevice::Truncate));
        write.write(damaged);
        write.close();
        IconPictures later(m_cache.path());
        expectSamePicture(later.picture(icon(), size, 1.0), fresh(size, 1.0));
        EXPECT_EQ(later.drawnCount(), 1);
        EXPECT_EQ(later.readCount(), 0);
        // Drawn again, it is kept whole again.
        IconPictures next(m_cache.path());
        next.picture(icon(), size, 1.0);
        EXPECT_EQ(next.readCount(), 1);
    }
}

// Another program put a FIFO where a picture was kept: the picture is drawn, and the main thread, which
// draws the file views' icons, never waits for a writer.
TEST_F(IconPicturesTest, AKeptPictureThatIsNoFileIsDrawnAndNothingWaits)
{
    const QSize size(76, 76);
    IconPictures(m_cache.path()).picture(icon(), size, 1.0);
    ASSERT_EQ(kept().size(), 1);
    const QString file = QDir(m_cache.path()).filePath(kept().constFirst());
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    const test::FifoWatch watch({ file });
    IconPictures later(m_cache.path());
    expectSamePicture(later.picture(icon(), size, 1.0), fresh(size, 1.0));
    EXPECT_FALSE(watch.released()) << "the kept picture's FIFO was opened waiting for a writer";
    EXPECT_EQ(later.readCount(), 0);
    EXPECT_EQ(later.drawnCount(), 1);
}

TEST_F(IconPicturesTest, OnlyTheThemesIconsAreKeptAndTheirNumberIsBounded)
{
    IconPictures pictures(m_cache.path());
    const QIcon ownFile(large());
    expectSamePicture(pictures.picture(ownFile, { 76, 76 }, 1.0),
                      ownFile.pixmap(QSize(76, 76), 1.0).toImage());
    EXPECT_TRUE(IconPictures::keyOf(ownFile, { 76, 76 }, 1.0).isEmpty());
    EXPECT_TRUE(kept().isEmpty());

    // What is kept of the icon themes lies beside the pictures, older than any: it is no picture and
    // outlasts the bound.
    const QString themes = QDir(m_cache.path()).filePath(QLatin1String(platform::IconThemes::keptFileName));
    QFile themesFile(themes);
    ASSERT_TRUE(themesFile.open(QIODevice::WriteOnly));
    themesFile.write("kept");
    themesFile.close();
    ASSERT_TRUE(themesFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(themesFile.setFileTime(QDateTime::currentDateTimeUtc().addDays(-30),
                                       QFileDevice::FileModificationTime));
    themesFile.close();

    for (int side = 1; side <= IconPictures::pictureLimit + 8; ++side)
        pictures.picture(icon(), { side, side }, 1.0);
    EXPECT_EQ(kept().size(), IconPictures::pictureLimit + 1);
    EXPECT_TRUE(QFileInfo::exists(themes));
    // The newest stays.
    IconPictures later(m_cache.path());
    const int newest = IconPictures::pictureLimit + 8;
    later.picture(icon(), { newest, newest }, 1.0);
    EXPECT_EQ(later.readCount(), 1);
}

// The folder is bounded across starts: a start that finds it nearly full and keeps more pictures than
// there is room for leaves it at the limit, the pictures it kept last among those that stay.
TEST_F(IconPicturesTest, PicturesKeptOverTwoStartsStayWithinTheBound)
{
    const int limit = IconPictures::pictureLimit;
    IconPictures first(m_cache.path());
    for (int side = 1; side <= limit - 2; ++side)
        first.picture(icon(), { side, side }, 1.0);
    ASSERT_EQ(kept().size(), limit - 2);
    IconPictures later(m_cache.path());
    for (int side = limit - 1; side <= limit + 4; ++side) {
        later.picture(icon(), { side, side }, 1.0);
        EXPECT_LE(kept().size(), limit);
    }
    EXPECT_EQ(kept().size(), limit);
    IconPictures next(m_cache.path());
    next.picture(icon(), { limit + 4, limit + 4 }, 1.0);
    EXPECT_EQ(next.readCount(), 1);
}

TEST_F(IconPicturesTest, WithoutAFolderEveryIconIsDrawn)
{
    IconPictures pictures;
    pictures.picture(icon(), { 76, 76 }, 1.0);
    pictures.picture(icon(), { 76, 76 }, 1.0);
    EXPECT_EQ(pictures.drawnCount(), 2);
    EXPECT_EQ(pictures.readCount(), 0);
}

// An item drawn as its icon (a thumbnail in the icon style) takes the kept picture as the item's own
// icon does: a later start reads it instead of decoding the theme's file again.
TEST_F(IconPicturesTest, AnItemDrawnAsItsIconTakesTheKeptPicture)
{
    const QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    QFile text(files.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("words");
    text.close();
    const auto restore = qScopeGuard([] { IconPictures::setShared(std::make_unique<IconPictures>()); });
    const QTemporaryDir support;
    ThumbnailMaker maker(ThumbnailMaker::Options::forSandbox(support.path()));
    const auto drawAsIcon = [&] {
        std::optional<QImage> drawn;
        maker.make(QUrl::fromLocalFile(text.fileName()), 76, true, CancellationFlag(),
                   [&drawn](ThumbnailMade made) { drawn = made.image; });
        return drawn;
    };
    for (const bool later : { false, true }) {
        SCOPED_TRACE(later);
        IconPictures::setShared(std::make_unique<IconPictures>(m_cache.path()));
        const std::optional<QImage> drawn = drawAsIcon();
        ASSERT_TRUE(drawn);
        expectSamePicture(*drawn, fresh({ 76, 76 }, 1.0));
        EXPECT_EQ(IconPictures::shared().drawnCount(), later ? 0 : 1);
        EXPECT_EQ(IconPictures::shared().readCount(), later ? 1 : 0);
    }
}

} // namespace
} // namespace orvane::design

// The icon themes' look-up in a temporary tree of icon folders: freedesktop.org's order of themes and
// sizes, what is read of the disk (counted through the disk's seam) and what is read again when a
// theme's files change.
#include "Platform/IconThemes.h"

#include "tests/Support/HomeBuilder.h"
#include "tests/Support/QtPrinting.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace orvane::platform;
using orvane::testing::HomeBuilder;

namespace {

// The real disk, with every call counted.
class CountingDisk final : public IconThemeDisk {
public:
    int reads = 0; // indexes read and folders listed
    int stamps = 0;

    std::optional<Index> readIndex(const QString &path) override
    {
        ++reads;
        return IconThemeDisk::real().readIndex(path);
    }
    std::optional<Listing> list(const QString &folder) override
    {
        ++reads;
        return IconThemeDisk::real().list(folder);
    }
    std::optional<Stamp> stamp(const QString &path) override
    {
        ++stamps;
        return IconThemeDisk::real().stamp(path);
    }
};

// Lime inherits Base; hicolor holds a scalable and two fixed sizes; the pixmaps folder its own files.
class IconThemesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QByteArray hicolor
            = "[Icon Theme]\nName=Hicolor\nDirectories=16x16/apps,48x48/apps,scalable/apps\n"
              "[16x16/apps]\nSize=16\n[48x48/apps]\nSize=48\n"
              "[scalable/apps]\nSize=64\nType=Scalable\n";
        home.file("user/Lime/index.theme",
                  QByteArray(
                      "[Icon Theme]\nName=Lime\nInherits=Base\nDirectories=32/apps\n[32/apps]\nSize=32\n"))
            .file("user/Lime/32/apps/themed.png", QByteArray("png"))
            .file("shared/Base/index.theme",
                  QByteArray("[Icon Theme]\nName=Base\nDirectories=22/apps\n[22/apps]\nSize=22\n"))
            .file("shared/Base/22/apps/inherited.png", QByteArray("png"))
            .file("shared/hicolor/index.theme", hicolor)
            .file("shared/hicolor/16x16/apps/fallback.png", QByteArray("png"))
            .file("shared/hicolor/48x48/apps/fallback.png", QByteArray("png"))
            .file("shared/hicolor/16x16/apps/drawn.png", QByteArray("png"))
            .file("shared/hicolor/scalable/apps/drawn.svg", QByteArray("<svg/>"))
            .file("shared/hicolor/48x48/apps/themed.png", QByteArray("png"))
            .file("shared/hicolor/48x48/apps/real.png", QByteArray("png"))
            .symlink("shared/hicolor/48x48/apps/linked.png", home.path("shared/hicolor/48x48/apps/real.png"))
            .symlink("shared/hicolor/48x48/apps/dangling.png", QStringLiteral("nowhere.png"))
            .file("pixmaps/old.xpm", QByteArray("xpm"))
            .file("pictures/own.png", QByteArray("png"));
        age(0);
        ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    }

    // Installed themes are old: a folder changed in the last seconds before it was listed is read again
    // at every look whatever its time says, and none of these is. Each age is another time.
    void age(int step)
    {
        const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-3600 + step);
        QDirIterator all(home.root(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                         QDirIterator::Subdirectories);
        while (all.hasNext())
            home.modified(QDir(home.root()).relativeFilePath(all.next()), old);
    }

    QString lookUp(const char *icon, const char *theme = "Lime")
    {
        return themes.file(QString::fromUtf8(icon), QString::fromUtf8(theme), folders);
    }

    HomeBuilder home;
    QStringList folders { home.path("user"), home.path("shared"), home.path("pixmaps"),
                          home.path("missing") };
    CountingDisk disk;
    IconThemes themes { disk };
};

} // namespace

// The Icon key: a path as given; a name through the theme, what it inherits and hicolor, a scalable
// picture before the largest fixed one, a link as the picture it leads to; the icon folders' own
// pictures last.
TEST_F(IconThemesTest, AnIconIsFoundInTheThemeThenWhatItInheritsThenHicolor)
{
    const struct {
        const char *icon;
        const char *theme;
        QString file;
    } cases[] = {
        { "themed", "Lime", home.path("user/Lime/32/apps/themed.png") },
        { "themed.png", "Lime", home.path("user/Lime/32/apps/themed.png") },
        { "inherited", "Lime", home.path("shared/Base/22/apps/inherited.png") },
        { "fallback", "Lime", home.path("shared/hicolor/48x48/apps/fallback.png") },
        { "drawn", "Lime", home.path("shared/hicolor/scalable/apps/drawn.svg") },
        { "linked", "Lime", home.path("shared/hicolor/48x48/apps/linked.png") },
        { "dangling", "Lime", QString() },
        { "old", "Lime", home.path("pixmaps/old.xpm") },
        { "nowhere", "Lime", QString() },
        { "", "Lime", QString() },
        { "sub/themed", "Lime", QString() },
        // A theme the desktop names but that is not installed still falls back to hicolor.
        { "fallback", "Missing", home.path("shared/hicolor/48x48/apps/fallback.png") },
        { "themed", "Base", home.path("shared/hicolor/48x48/apps/themed.png") },
    };
    for (const auto &c : cases)
        EXPECT_EQ(lookUp(c.icon, c.theme), c.file) << c.icon << " in " << c.theme;
    EXPECT_EQ(lookUp(home.path("pictures/own.png").toUtf8()), home.path("pictures/own.png"));
    EXPECT_EQ(lookUp(home.path("pictures/gone.png").toUtf8()), QString());
}

TEST_F(IconThemesTest, ALookUpReadsNothingOnceItsThemesAreRead)
{
    EXPECT_EQ(lookUp("themed"), home.path("user/Lime/32/apps/themed.png"));
    ASSERT_GT(disk.reads, 0);
    const int first = disk.reads;
    // Found in each theme, in the folders' own files, and nowhere: the kept listings answer them all.
    for (const char *icon : { "themed", "inherited", "drawn", "linked", "old", "nowhere", "also-nowhere" })
        lookUp(icon);
    EXPECT_EQ(disk.reads, first);
    EXPECT_EQ(disk.stamps, 0);
    // Another theme is read once, too.
    lookUp("inherited", "Base");
    const int second = disk.reads;
    EXPECT_GT(second, first);
    lookUp("fallback", "Base");
    EXPECT_EQ(disk.reads, second);
}

TEST_F(IconThemesTest, ALookUpWhileAWorkerReadsTheThemesWaitsForThatReading)
{
    CountingDisk alone;
    IconThemes(alone).file(QStringLiteral("inherited"), QStringLiteral("Lime"), folders);
    {
        IconThemes prepared(disk);
        prepared.prepareLater(QStringLiteral("Lime"), folders);
        EXPECT_EQ(prepared.file(QStringLiteral("inherited"), QStringLiteral("Lime"), folders),
                  home.path("shared/Base/22/apps/inherited.png"));
    } // waits for the worker
    EXPECT_EQ(disk.reads, alone.reads);
}

TEST_F(IconThemesTest, ThemesAreReadAgainOnlyWhereTheirFilesChanged)
{
    const struct {
        const char *what;
        std::function<void()> change;
        const char *icon;
        QString before;
        QString after;
    } cases[] = {
        { "a picture added to a size", [&] { home.file("user/Lime/32/apps/late.png", QByteArray("png")); },
          "late", QString(), home.path("user/Lime/32/apps/late.png") },
        { "a picture removed", [&] { QFile::remove(home.path("shared/Base/22/apps/inherited.png")); },
          "inherited", home.path("shared/Base/22/apps/inherited.png"), QString() },
        { "a size added to an index",
          [&] {
              home.file(
                      "shared/Base/index.theme",
                      QByteArray("[Icon Theme]\nName=Base\nDirectories=22/apps,64/apps\n[22/apps]\nSize=22\n"
                                 "[64/apps]\nSize=64\n"))
                  .file("shared/Base/64/apps/large.png", QByteArray("png"));
          },
          "large", QString(), home.path("shared/Base/64/apps/large.png") },
        { "an icon folder made", [&] { home.file("missing/late-pixmap.png", QByteArray("png")); },
          "late-pixmap", QString(), home.path("missing/late-pixmap.png") },
        { "a theme made in an earlier folder",
          [&] {
              home.file("user/hicolor/index.theme",
                        QByteArray(
                            "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n[48x48/apps]\nSize=48\n"))
                  .file("user/hicolor/48x48/apps/own.png", QByteArray("png"));
          },
          "own", QString(), home.path("user/hicolor/48x48/apps/own.png") },
    };
    int step = 0;
    for (const auto &c : cases) {
        EXPECT_EQ(lookUp(c.icon), c.before) << c.what;
        // Nothing changed yet: each kept folder and index is looked at, none read again.
        const int reads = disk.reads;
        EXPECT_FALSE(themes.refresh()) << c.what;
        EXPECT_EQ(disk.reads, reads) << c.what;
        EXPECT_GT(disk.stamps, 0) << c.what;
        c.change();
        EXPECT_TRUE(themes.refresh()) << c.what;
        EXPECT_GT(disk.reads, reads) << c.what;
        EXPECT_EQ(lookUp(c.icon), c.after) << c.what;
        // What changed just now is read again at every look until it is older; aged, the next case
        // starts from themes kept as they are.
        age(++step);
        themes.refresh();
    }
}

TEST_F(IconThemesTest, AnIndexThatIsNoRegularFileIsPassedOverWithoutWaiting)
{
    ASSERT_TRUE(QFile::remove(home.path("shared/Base/index.theme")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(home.path("shared/Base/index.theme")).constData(), 0600), 0);
    // Base has no index that can be read, so none of its sizes: Lime, then hicolor.
    EXPECT_EQ(lookUp("themed"), home.path("user/Lime/32/apps/themed.png"));
    EXPECT_EQ(lookUp("inherited"), QString());
    EXPECT_EQ(lookUp("fallback"), home.path("shared/hicolor/48x48/apps/fallback.png"));
}

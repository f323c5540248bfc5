// The icon themes' look-up in a temporary tree of icon folders: freedesktop.org's order of themes and
// sizes, what is read of the disk (counted through the disk's seam) and what is read again when a
// theme's files change.
#include "Platform/IconThemes.h"

#include "Platform/KeptIconThemes.h"
#include "tests/Support/HomeBuilder.h"
#include "tests/Support/QtPrinting.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cstring>
#include <fcntl.h>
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
    QStringList listed;
    QStringList indexes;
    QStringList stamped;

    std::optional<Index> readIndex(const QString &path) override
    {
        ++reads;
        indexes.append(path);
        return IconThemeDisk::real().readIndex(path);
    }
    std::optional<Listing> list(const QString &folder) override
    {
        ++reads;
        listed.append(folder);
        return IconThemeDisk::real().list(folder);
    }
    std::optional<Stamp> stamp(const QString &path) override
    {
        ++stamps;
        stamped.append(path);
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
        QDirIterator all(home.root(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                         QDirIterator::Subdirectories);
        while (all.hasNext())
            age(QDir(home.root()).relativeFilePath(all.next()), step);
    }
    void age(const QString &relative, int step)
    {
        home.modified(relative, QDateTime::currentDateTimeUtc().addSecs(-3600 + step));
    }

    QString lookUp(const char *icon, const char *theme = "Lime")
    {
        return themes.file(QString::fromUtf8(icon), QString::fromUtf8(theme), folders);
    }

    // The look-ups of the first test, with the files they find in the fixture.
    struct LookUp {
        const char *icon;
        const char *theme;
        QString file;
    };
    std::vector<LookUp> lookUps() const
    {
        return {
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
    }
    void expectLookUps(IconThemes &kept, const char *what)
    {
        for (const LookUp &c : lookUps())
            EXPECT_EQ(kept.file(QString::fromUtf8(c.icon), QString::fromUtf8(c.theme), folders), c.file)
                << c.icon << " in " << c.theme << ", " << what;
    }
    // An IconThemes that keeps its readings in `cache`, asked every look-up and then gone: its write
    // is done once it is.
    void keepAll(CountingDisk &counted)
    {
        IconThemes kept(counted);
        kept.keepIn(cache);
        for (const LookUp &c : lookUps())
            kept.file(QString::fromUtf8(c.icon), QString::fromUtf8(c.theme), folders);
    }
    QString keptFile() const { return cache + u'/' + QLatin1String(IconThemes::keptFileName); }

    HomeBuilder home;
    QStringList folders { home.path("user"), home.path("shared"), home.path("pixmaps"),
                          home.path("missing") };
    QString cache = home.path("cache/Icon Pictures");
    CountingDisk disk;
    IconThemes themes { disk };
};

} // namespace

// The Icon key: a path as given; a name through the theme, what it inherits and hicolor, a scalable
// picture before the largest fixed one, a link as the picture it leads to; the icon folders' own
// pictures last.
TEST_F(IconThemesTest, AnIconIsFoundInTheThemeThenWhatItInheritsThenHicolor)
{
    expectLookUps(themes, "read fresh");
    EXPECT_EQ(lookUp(home.path("pictures/own.png").toUtf8()), home.path("pictures/own.png"));
    EXPECT_EQ(lookUp(home.path("pictures/gone.png").toUtf8()), QString());
}

TEST_F(IconThemesTest, ALookUpReadsNothingOnceItsThemesAreRead)
{
    EXPECT_EQ(lookUp("themed"), home.path("user/Lime/32/apps/themed.png"));
    ASSERT_GT(disk.reads, 0);
    const int first = disk.reads;
    const int stamped = disk.stamps; // the icon folder found missing
    // Found in each theme, in the folders' own files, and nowhere: the kept listings answer them all.
    for (const char *icon : { "themed", "inherited", "drawn", "linked", "old", "nowhere", "also-nowhere" })
        lookUp(icon);
    EXPECT_EQ(disk.reads, first);
    EXPECT_EQ(disk.stamps, stamped);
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
        QStringList listed; // the folders listed again: only those that changed
    } cases[] = {
        { "a picture added to a size",
          [&] { home.file("user/Lime/32/apps/late.png", QByteArray("png")); },
          "late",
          QString(),
          home.path("user/Lime/32/apps/late.png"),
          { home.path("user/Lime/32/apps") } },
        { "a picture removed",
          [&] { QFile::remove(home.path("shared/Base/22/apps/inherited.png")); },
          "inherited",
          home.path("shared/Base/22/apps/inherited.png"),
          QString(),
          { home.path("shared/Base/22/apps") } },
        { "a size added to an index",
          [&] {
              home.file(
                      "shared/Base/index.theme",
                      QByteArray("[Icon Theme]\nName=Base\nDirectories=22/apps,64/apps\n[22/apps]\nSize=22\n"
                                 "[64/apps]\nSize=64\n"))
                  .file("shared/Base/64/apps/large.png", QByteArray("png"));
          },
          "large",
          QString(),
          home.path("shared/Base/64/apps/large.png"),
          { home.path("shared/Base"), home.path("shared/Base/64"), home.path("shared/Base/64/apps") } },
        { "an icon folder made",
          [&] { home.file("missing/late-pixmap.png", QByteArray("png")); },
          "late-pixmap",
          QString(),
          home.path("missing/late-pixmap.png"),
          { home.path("missing") } },
        { "a theme made in an earlier folder",
          [&] {
              home.file("user/hicolor/index.theme",
                        QByteArray(
                            "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n[48x48/apps]\nSize=48\n"))
                  .file("user/hicolor/48x48/apps/own.png", QByteArray("png"));
          },
          "own",
          QString(),
          home.path("user/hicolor/48x48/apps/own.png"),
          { home.path("user"), home.path("user/hicolor"), home.path("user/hicolor/48x48"),
            home.path("user/hicolor/48x48/apps") } },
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
        const qsizetype listed = disk.listed.size();
        EXPECT_TRUE(themes.refresh()) << c.what;
        const QStringList again = disk.listed.mid(listed);
        EXPECT_EQ(QSet<QString>(again.cbegin(), again.cend()),
                  QSet<QString>(c.listed.cbegin(), c.listed.cend()))
            << c.what;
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

TEST_F(IconThemesTest, ALaterStartGivenTheKeptFileListsNoFolderWhenNothingChanged)
{
    CountingDisk first;
    keepAll(first);
    ASSERT_TRUE(QFileInfo(keptFile()).isFile());
    ASSERT_GT(first.listed.size(), 10);

    struct stat written { };
    ASSERT_EQ(::stat(QFile::encodeName(keptFile()).constData(), &written), 0);
    CountingDisk later;
    {
        IconThemes again(later);
        again.keepIn(cache);
        expectLookUps(again, "from the kept file");
    }
    EXPECT_EQ(later.listed, QStringList());
    EXPECT_EQ(later.indexes, QStringList());
    // Nothing new was read, so nothing was written: the file is the one put there before.
    struct stat after { };
    ASSERT_EQ(::stat(QFile::encodeName(keptFile()).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, written.st_ino);
    // Each folder and index was looked at instead, no more often than a first start read them.
    const QStringList read = first.listed + first.indexes;
    EXPECT_EQ(QSet<QString>(later.stamped.cbegin(), later.stamped.cend()),
              QSet<QString>(read.cbegin(), read.cend()));
    EXPECT_LE(later.stamps, read.size());
}

TEST_F(IconThemesTest, ALaterStartListsAgainExactlyWhatChanged)
{
    const struct {
        const char *what;
        std::function<void()> change;
        QStringList listed;
        QStringList indexes;
        const char *icon;
        QString file;
    } cases[] = {
        { "a picture added to a size",
          [&] {
              home.file("shared/Base/22/apps/late.png", QByteArray("png"));
              age("shared/Base/22/apps", 5);
          },
          { home.path("shared/Base/22/apps") },
          {},
          "late",
          home.path("shared/Base/22/apps/late.png") },
        { "an index written in place",
          [&] {
              home.file("user/Lime/index.theme",
                        QByteArray("[Icon Theme]\nName=Lime\nDirectories=32/apps\n[32/apps]\nSize=32\n"));
              age("user/Lime/index.theme", 5);
          },
          {},
          { home.path("user/Lime/index.theme") },
          "inherited",
          QString() },
        { "an icon folder made",
          [&] {
              home.file("missing/late-pixmap.png", QByteArray("png"));
              age("missing", 5);
          },
          { home.path("missing") },
          {},
          "late-pixmap",
          home.path("missing/late-pixmap.png") },
        { "a folder given back its time",
          [&] {
              // As an archive unpacked or a copy that keeps times leaves it.
              const QByteArray folder = QFile::encodeName(home.path("shared/hicolor/48x48/apps"));
              struct stat before { };
              ASSERT_EQ(::stat(folder.constData(), &before), 0);
              home.file("shared/hicolor/48x48/apps/late.png", QByteArray("png"));
              const struct timespec times[2] = { before.st_atim, before.st_mtim };
              ASSERT_EQ(::utimensat(AT_FDCWD, folder.constData(), times, 0), 0);
          },
          { home.path("shared/hicolor/48x48/apps") },
          {},
          "late",
          home.path("shared/hicolor/48x48/apps/late.png") },
    };
    for (const auto &c : cases) {
        QFile::remove(keptFile());
        CountingDisk first;
        keepAll(first);
        c.change();
        CountingDisk later;
        IconThemes again(later);
        again.keepIn(cache);
        EXPECT_EQ(again.file(QString::fromUtf8(c.icon), QStringLiteral("Lime"), folders), c.file) << c.what;
        EXPECT_EQ(later.listed, c.listed) << c.what;
        EXPECT_EQ(later.indexes, c.indexes) << c.what;
    }
}

// What another program, a damaged disk or another build could leave at the kept file's name.
TEST_F(IconThemesTest, AKeptFileThatIsNotAWholeOneOfThisUsersIsIgnoredAndWrittenAnew)
{
    const struct {
        const char *what;
        std::function<void(QByteArray &)> damage;
        mode_t mode;
    } cases[] = {
        { "cut short", [](QByteArray &bytes) { bytes.truncate(bytes.size() / 2); }, 0600 },
        { "cut by its last byte", [](QByteArray &bytes) { bytes.chop(1); }, 0600 },
        { "empty", [](QByteArray &bytes) { bytes.clear(); }, 0600 },
        { "a byte changed",
          [](QByteArray &bytes) { bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x20); }, 0600 },
        { "of another layout, its digest made anew",
          [](QByteArray &bytes) {
              QByteArray body = bytes.first(bytes.size() - 16);
              body[8] = char(body[8] + 1); // the layout's number, after its mark
              bytes = body + QCryptographicHash::hash(body, QCryptographicHash::Md4);
          },
          0600 },
        { "writable by others", [](QByteArray &) {}, 0666 },
    };
    for (const auto &c : cases) {
        QFile::remove(keptFile());
        CountingDisk first;
        keepAll(first);
        QFile file(keptFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.what;
        QByteArray bytes = file.readAll();
        file.close();
        ASSERT_GT(bytes.size(), 100) << c.what;
        c.damage(bytes);
        ASSERT_TRUE(QFile::remove(keptFile()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << c.what;
        file.write(bytes);
        file.close();
        ASSERT_EQ(::chmod(QFile::encodeName(keptFile()).constData(), c.mode), 0) << c.what;

        CountingDisk ignoring;
        {
            IconThemes again(ignoring);
            again.keepIn(cache);
            expectLookUps(again, c.what);
        }
        // Everything was read as at a first start, and written anew.
        EXPECT_EQ(ignoring.listed, first.listed) << c.what;
        EXPECT_EQ(ignoring.indexes, first.indexes) << c.what;
        CountingDisk later;
        IconThemes rewritten(later);
        rewritten.keepIn(cache);
        expectLookUps(rewritten, c.what);
        EXPECT_EQ(later.listed, QStringList()) << c.what;
    }
}

TEST_F(IconThemesTest, AFolderReadOnlyIsWrittenOnlyOnceItMayBe)
{
    CountingDisk first;
    {
        IconThemes reading(first);
        reading.keepIn(cache, IconThemes::Keeping::readOnly);
        expectLookUps(reading, "read only");
    }
    EXPECT_FALSE(QFileInfo::exists(cache));
    {
        IconThemes reading(first);
        reading.keepIn(cache, IconThemes::Keeping::readOnly);
        expectLookUps(reading, "read only, then written");
        EXPECT_FALSE(QFileInfo::exists(cache));
        reading.keepIn(cache, IconThemes::Keeping::readAndWrite);
    }
    CountingDisk later;
    IconThemes again(later);
    again.keepIn(cache);
    expectLookUps(again, "written");
    EXPECT_EQ(later.listed, QStringList());
}

// Once keeping has stopped, a reading of the disk writes nothing: the folder removed after it is not
// made again, even when a write was under way as it stopped.
TEST_F(IconThemesTest, NothingIsWrittenOnceKeepingHasStopped)
{
    {
        IconThemes reading(disk);
        reading.keepIn(cache);
        expectLookUps(reading, "kept"); // each reading asks for a write on a worker
        reading.stopKeeping();
        ASSERT_TRUE(QDir(home.path("cache")).removeRecursively());
        // Another reading of the disk: the theme with fewer folders is read anew.
        EXPECT_EQ(reading.file(QStringLiteral("themed"), QStringLiteral("Lime"), { home.path("user") }),
                  home.path("user/Lime/32/apps/themed.png"));
    } // its workers have ended
    EXPECT_FALSE(QFileInfo::exists(home.path("cache")));

    // Kept again, it writes again.
    {
        IconThemes reading(disk);
        reading.keepIn(cache);
        reading.stopKeeping();
        reading.keepIn(cache);
        expectLookUps(reading, "kept again");
    }
    EXPECT_TRUE(QFileInfo::exists(keptFile()));
}

namespace {

QByteArray withDigest(const QByteArray &body)
{
    return body + QCryptographicHash::hash(body, QCryptographicHash::Md4);
}

} // namespace

// The kept file's layout read back, and every length in it checked: a file cut anywhere, even one whose
// digest is made anew for what is left, is refused whole.
TEST(KeptIconThemesTest, WhatIsWrittenIsReadBackAndEveryCutIsRefused)
{
    const IconThemeDisk::Stamp stamp { 1'000'000'007, 1'000'000'009, 42, 7, 4096 };
    keptthemes::Contents contents;
    contents.folders = {
        { QStringLiteral("/icons/Base"), stamp, true, { "a.png", "b.svg" }, { "22", "scalable" } },
        { QStringLiteral("/icons/missing"), std::nullopt, false, {}, {} },
        { QStringLiteral("/icons/locked"), IconThemeDisk::Stamp { 5, 6, 7, 8, 9 }, false, {}, {} },
        // Never written: a reader would refuse the whole file for it.
        { QStringLiteral("/icons/odd"), stamp, true, { "sub/name" }, {} },
        { QStringLiteral("relative"), stamp, true, {}, {} },
    };
    contents.indexes
        = { { QStringLiteral("/icons/Base/index.theme"),
              stamp,
              { { QStringLiteral("Lime"), QStringLiteral("hicolor") },
                { { QStringLiteral("22/apps"), 22 }, { QStringLiteral("scalable/apps"), 1 << 30 } } } } };
    const QByteArray whole = keptthemes::encode(contents);

    const std::optional<keptthemes::Contents> back = keptthemes::decode(whole);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->folders.size(), 3u);
    for (size_t at = 0; at < 3; ++at) {
        EXPECT_EQ(back->folders[at].path, contents.folders[at].path);
        EXPECT_EQ(back->folders[at].stamp, contents.folders[at].stamp);
        EXPECT_EQ(back->folders[at].listed, contents.folders[at].listed);
        EXPECT_EQ(back->folders[at].files, contents.folders[at].files);
        EXPECT_EQ(back->folders[at].folders, contents.folders[at].folders);
    }
    ASSERT_EQ(back->indexes.size(), 1u);
    EXPECT_EQ(back->indexes[0].path, contents.indexes[0].path);
    EXPECT_EQ(back->indexes[0].stamp, stamp);
    EXPECT_EQ(back->indexes[0].index.inherits, contents.indexes[0].index.inherits);
    EXPECT_EQ(back->indexes[0].index.folders, contents.indexes[0].index.folders);

    const QByteArray body = whole.first(whole.size() - 16);
    for (qsizetype cut = 0; cut < body.size(); ++cut)
        EXPECT_FALSE(keptthemes::decode(withDigest(body.first(cut))).has_value()) << "cut at " << cut;
    // A count larger than what follows could hold.
    QByteArray counted = body;
    const quint32 many = 0xFFFFFFF0;
    std::memcpy(counted.data() + 16, &many,
                sizeof many); // the folders' count, after the mark, layout and order
    EXPECT_FALSE(keptthemes::decode(withDigest(counted)).has_value());
    EXPECT_TRUE(keptthemes::decode(withDigest(body)).has_value());
}

// The standard folders read from xdg-user-dirs, on a home folder and configuration made for the test.
#include "Platform/UserFolders.h"

#include "tests/Support/ScopedUserHome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane::platform {
namespace {

using ScopedHome = test::ScopedUserHome;

// The folders are made in another order than the one expected, so the result cannot simply follow
// their creation. Documents and Pictures are not made and are therefore absent from the list.
TEST(UserFoldersTest, WithoutUserDirsTheUsualNamesThatExistInTheMacOrder)
{
    ScopedHome scoped;
    scoped.makeFolders({ QStringLiteral("Music"), QStringLiteral("Desktop"), QStringLiteral("Videos"),
                         QStringLiteral("Downloads") });
    const QString home = scoped.home();
    EXPECT_EQ(userFolders(),
              (QStringList { home + "/Desktop", home + "/Downloads", home + "/Videos", home + "/Music" }));
}

TEST(UserFoldersTest, FollowsRenamedFoldersAndSkipsTurnedOffOnes)
{
    // The XDG lines give the names and the disk decides which of them are listed. Desktop is made
    // as a real folder here and must still be left out, because its line points at the home
    // folder.
    ScopedHome scoped;
    ASSERT_TRUE(scoped.userDirs("# written by xdg-user-dirs-update\n"
                                "XDG_DESKTOP_DIR=\"$HOME/\"\n"
                                "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
                                "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
                                "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
                                "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n"
                                "XDG_MUSIC_DIR=\"$HOME/Musik\"\n"));
    // Downloads is named but missing; Desktop is turned off by naming the home folder itself.
    scoped.makeFolders({ QStringLiteral("Dokumente"), QStringLiteral("Bilder"), QStringLiteral("Videos"),
                         QStringLiteral("Musik"), QStringLiteral("Desktop") });
    const QString home = scoped.home();
    EXPECT_EQ(userFolders(),
              (QStringList { home + "/Dokumente", home + "/Bilder", home + "/Videos", home + "/Musik" }));
}

// No folder is made in this test: the places are names taken from the configuration, unlike
// userFolders(), which lists only what exists.
TEST(UserFoldersTest, PlacesNameEachFolderByItsUseThePublicAndTemplatesOnesToo)
{
    ScopedHome scoped;
    ASSERT_TRUE(scoped.userDirs("XDG_DESKTOP_DIR=\"$HOME/\"\n"
                                "XDG_DOWNLOAD_DIR=\"$HOME/Ladattavat\"\n"
                                "XDG_VIDEOS_DIR=\"$HOME/Videot\"\n"
                                "XDG_PUBLICSHARE_DIR=\"$HOME/Julkinen\"\n"
                                "XDG_TEMPLATES_DIR=\"$HOME/Mallit\"\n"));
    const QString home = scoped.home();
    const UserFolderPlaces places = UserFolderPlaces::read();
    EXPECT_EQ(places.desktop, QString()); // turned off
    EXPECT_EQ(places.downloads, home + "/Ladattavat");
    EXPECT_EQ(places.videos, home + "/Videot");
    EXPECT_EQ(places.publicShare, home + "/Julkinen");
    EXPECT_EQ(places.templates, home + "/Mallit");
    EXPECT_EQ(places.documents, home + "/Documents"); // not named: the usual name, whether it exists or not
}

// The configuration counts only for the person's own home. For another path the plain names apply,
// where videos go to Movies and templates have no place at all.
TEST(UserFoldersTest, AHomesPlacesAreTheDesktopsOnTheRealHomeAndThePlainNamesElsewhere)
{
    ScopedHome scoped;
    ASSERT_TRUE(scoped.userDirs("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                "XDG_DOWNLOAD_DIR=\"$HOME/\"\n"
                                "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n"
                                "XDG_TEMPLATES_DIR=\"$HOME/Vorlagen\"\n"));
    const QString home = scoped.home();
    // Only a path: the test does not make this folder, and the places are still given for it.
    const QString sandbox = scoped.root.filePath(QStringLiteral("sandbox"));
    const struct {
        const char *name;
        QString home;
        // Filled by position: desktop, documents, downloads, pictures, videos, music, publicShare,
        // templates. In the first two rows the empty third value is the download folder turned
        // off, and Documents, Pictures, Music and Public are usual names the configuration does
        // not mention.
        UserFolderPlaces places;
    } cases[] = {
        { "the real home",
          home,
          { home + "/Schreibtisch", home + "/Documents", QString(), home + "/Pictures", home + "/Videos",
            home + "/Music", home + "/Public", home + "/Vorlagen" } },
        { "the real home written with a trailing slash",
          home + "/",
          { home + "/Schreibtisch", home + "/Documents", QString(), home + "/Pictures", home + "/Videos",
            home + "/Music", home + "/Public", home + "/Vorlagen" } },
        { "a sandbox",
          sandbox,
          { sandbox + "/Desktop", sandbox + "/Documents", sandbox + "/Downloads", sandbox + "/Pictures",
            sandbox + "/Movies", sandbox + "/Music", sandbox + "/Public", QString() } },
    };
    for (const auto &c : cases) {
        // For the home written with a trailing slash, the expected paths are those of the plain
        // home, so the slash must neither make it another folder nor be doubled in the results.
        const UserFolderPlaces places = UserFolderPlaces::of(c.home);
        EXPECT_EQ(places.desktop, c.places.desktop) << c.name;
        EXPECT_EQ(places.documents, c.places.documents) << c.name;
        EXPECT_EQ(places.downloads, c.places.downloads) << c.name;
        EXPECT_EQ(places.pictures, c.places.pictures) << c.name;
        EXPECT_EQ(places.videos, c.places.videos) << c.name;
        EXPECT_EQ(places.music, c.places.music) << c.name;
        EXPECT_EQ(places.publicShare, c.places.publicShare) << c.name;
        EXPECT_EQ(places.templates, c.places.templates) << c.name;
    }
}

// The folders are named as the desktop names them, in the person's language, on the real home only.
TEST(UserFoldersTest, EverydayFoldersGoByTheDesktopsNames)
{
    ScopedHome scoped;
    ASSERT_TRUE(scoped.userDirs("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
                                "XDG_DOWNLOAD_DIR=\"$HOME/\"\n"));
    // Names must always be there to show, so the download folder turned off falls back to its
    // plain name, while everydayFolders() below leaves it out.
    EXPECT_EQ(everydayFolderNames(scoped.home()), (QStringList { "Schreibtisch", "Dokumente", "Downloads" }))
        << "a folder turned off keeps the plain name";
    EXPECT_EQ(everydayFolderNames(scoped.root.filePath(QStringLiteral("sandbox"))),
              (QStringList { "Desktop", "Documents", "Downloads" }));
    // The folders themselves: one turned off is none, one named for two uses stands once.
    const QString home = scoped.home();
    EXPECT_EQ(everydayFolders(UserFolderPlaces::of(home)),
              (QStringList { home + "/Schreibtisch", home + "/Dokumente" }));
    // Desktop and downloads are both Ablage and documents is empty, so one entry remains. Bilder
    // stands in the pictures position, which is not among the everyday folders.
    EXPECT_EQ(everydayFolders({ home + "/Ablage", QString(), home + "/Ablage", home + "/Bilder" }),
              QStringList { home + "/Ablage" });
    // The name is the last part of the path, even before a trailing slash. The second argument is
    // used when the path is empty, so Videos wins here and Movies on the next line.
    EXPECT_EQ(folderName(scoped.home() + "/Videos/", QStringLiteral("Movies")), "Videos");
    EXPECT_EQ(folderName(QString(), QStringLiteral("Movies")), "Movies");
}

TEST(UserFoldersTest, ExistingFoldersAreTheFoldersOnlyEachOnce)
{
    ScopedHome scoped;
    const QString home = scoped.home();
    scoped.makeFolders({ QStringLiteral("Desktop"), QStringLiteral("Music") });
    // Something exists at the Documents path but is not a directory, so a test for mere existence
    // would wrongly let it in.
    QFile file(home + "/Documents");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)); // a file, not a folder
    file.close();
    // Desktop fills four positions: desktop, downloads, publicShare and templates. Pictures is not
    // on disk and videos is empty. What remains is Desktop, at its first position, and then Music.
    const UserFolderPlaces places { home + "/Desktop",  home + "/Documents", home + "/Desktop",
                                    home + "/Pictures", QString(),           home + "/Music",
                                    home + "/Desktop",  home + "/Desktop" };
    EXPECT_EQ(existingFolders(places), (QStringList { home + "/Desktop", home + "/Music" }));
}

} // namespace
} // namespace orvane::platform

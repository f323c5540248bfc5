// The standard folders read from xdg-user-dirs, on a home folder and configuration made for the test.
#include "Platform/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane::platform {
namespace {

// Points HOME and XDG_CONFIG_HOME at a temporary folder for the life of the object.
class ScopedHome {
public:
    ScopedHome()
        : m_home(qgetenv("HOME"))
        , m_config(qgetenv("XDG_CONFIG_HOME"))
    {
        QDir(root.path()).mkpath(QStringLiteral("home"));
        QDir(root.path()).mkpath(QStringLiteral("config"));
        qputenv("HOME", home().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")).toLocal8Bit());
    }
    ~ScopedHome()
    {
        qputenv("HOME", m_home);
        if (m_config.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_config);
    }

    QString home() const { return root.filePath(QStringLiteral("home")); }
    void makeFolders(const QStringList &names) const
    {
        for (const QString &name : names)
            QDir(home()).mkpath(name);
    }
    void userDirs(const QByteArray &text) const
    {
        QFile file(root.filePath(QStringLiteral("config/user-dirs.dirs")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir root;

private:
    QByteArray m_home;
    QByteArray m_config;
};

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
    ScopedHome scoped;
    scoped.userDirs("# written by xdg-user-dirs-update\n"
                    "XDG_DESKTOP_DIR=\"$HOME/\"\n"
                    "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
                    "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
                    "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
                    "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n"
                    "XDG_MUSIC_DIR=\"$HOME/Musik\"\n");
    // Downloads is named but missing; Desktop is turned off by naming the home folder itself.
    scoped.makeFolders({ QStringLiteral("Dokumente"), QStringLiteral("Bilder"), QStringLiteral("Videos"),
                         QStringLiteral("Musik"), QStringLiteral("Desktop") });
    const QString home = scoped.home();
    EXPECT_EQ(userFolders(),
              (QStringList { home + "/Dokumente", home + "/Bilder", home + "/Videos", home + "/Musik" }));
}

TEST(UserFoldersTest, PlacesNameEachFolderByItsUseThePublicOneToo)
{
    ScopedHome scoped;
    scoped.userDirs("XDG_DESKTOP_DIR=\"$HOME/\"\n"
                    "XDG_DOWNLOAD_DIR=\"$HOME/Ladattavat\"\n"
                    "XDG_VIDEOS_DIR=\"$HOME/Videot\"\n"
                    "XDG_PUBLICSHARE_DIR=\"$HOME/Julkinen\"\n");
    const QString home = scoped.home();
    const UserFolderPlaces places = UserFolderPlaces::read();
    EXPECT_EQ(places.desktop, QString()); // turned off
    EXPECT_EQ(places.downloads, home + "/Ladattavat");
    EXPECT_EQ(places.videos, home + "/Videot");
    EXPECT_EQ(places.publicShare, home + "/Julkinen");
    EXPECT_EQ(places.documents, home + "/Documents"); // not named: the usual name, whether it exists or not
}

} // namespace
} // namespace orvane::platform

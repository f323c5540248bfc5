// The autostart folders from the base folders' variables, and from this process's environment.
#include "Platform/AutostartFolders.h"

#include "Platform/BaseFolders.h"
#include "tests/Support/QtPrinting.h"
#include "tests/Support/ScopedUserHome.h"

#include <gtest/gtest.h>

namespace orvane::platform {
namespace {

TEST(AutostartFoldersTest, TheVariablesNameTheFoldersAndARelativePathIsNone)
{
    const QString home = QStringLiteral("/home/ann");
    struct Case {
        const char *configHome;
        const char *configDirs;
        AutostartFolders folders;
    };
    // In the second row the trailing slashes go and the system folders keep their order. In the
    // third only "/opt/xdg" is left of the list; in the last no absolute path is left, so the
    // default "/etc/xdg" steps in.
    const Case cases[] = {
        { "", "", { "/home/ann/.config/autostart", { "/etc/xdg/autostart" } } },
        { "/srv/conf/",
          "/opt/xdg:/etc/xdg/",
          { "/srv/conf/autostart", { "/opt/xdg/autostart", "/etc/xdg/autostart" } } },
        // A relative path names no folder: the user's own is the default, a system one is passed over.
        { "conf", "xdg:/opt/xdg::", { "/home/ann/.config/autostart", { "/opt/xdg/autostart" } } },
        { "./", "xdg:.", { "/home/ann/.config/autostart", { "/etc/xdg/autostart" } } },
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(std::string(test.configHome) + " | " + test.configDirs);
        // Stands in for the process's environment: every variable but these two reads as empty.
        const auto environment = [&test](const char *name) {
            return QString::fromUtf8(qstrcmp(name, "XDG_CONFIG_HOME") == 0       ? test.configHome
                                         : qstrcmp(name, "XDG_CONFIG_DIRS") == 0 ? test.configDirs
                                                                                 : "");
        };
        const AutostartFolders folders = AutostartFolders::in(BaseFolders::from(home, environment));
        EXPECT_EQ(folders.own, test.folders.own);
        EXPECT_EQ(folders.everyone, test.folders.everyone);
    }
}

TEST(AutostartFoldersTest, ReadsThisProcesssEnvironment)
{
    test::ScopedUserHome scoped;
    // A null array means the variable was unset, an empty one that it was set to nothing; putting
    // it back below depends on the difference.
    const QByteArray dirs = qgetenv("XDG_CONFIG_DIRS");
    qputenv("XDG_CONFIG_DIRS", "/opt/xdg");
    // Has to run before the variable is put back, while the expectations wait until after it.
    const AutostartFolders folders = AutostartFolders::read();
    if (dirs.isNull())
        qunsetenv("XDG_CONFIG_DIRS");
    else
        qputenv("XDG_CONFIG_DIRS", dirs);
    // Built from the variable as it stands while `scoped` lives; were it unset, this would expect
    // "/autostart".
    EXPECT_EQ(folders.own, QDir::cleanPath(qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart"));
    EXPECT_EQ(folders.everyone, QStringList { "/opt/xdg/autostart" });
}

} // namespace
} // namespace orvane::platform

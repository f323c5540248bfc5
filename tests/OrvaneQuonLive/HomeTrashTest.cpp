/*
 * Moves real files into a Trash and back through HomeTrash, in folders built for each test, and
 * checks both the answers and what lies on disk. Most tests share a fixture with a home folder, a
 * second folder outside it, and a fixed time. A move returns a receipt that pairs each old path
 * with its new one and gives a reason for each refused path; the receipt's id is what putBack
 * needs later. Two tests build their own set-up instead, for the user's XDG folders and for an
 * item on another file system.
 */
#include "OrvaneQuonLive/Trash/HomeTrash.h"

#include "tests/Support/HomeBuilder.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvane;
using orvane::testing::HomeBuilder;

namespace {

// Deletion dates are compared as text. The time is local because the info file of a freedesktop
// Trash holds local time without a zone.
const QDateTime fixedNow = QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26), Qt::LocalTime);

// The marker for a file that cannot be opened keeps it apart from an empty file, which would give
// an empty array.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// lstat looks at the entry itself, so a link counts as present even when its target is gone.
bool exists(const QString &path)
{
    struct stat status { };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// stat follows links, so this is the file system on which the content lies; 0 means the path could
// not be looked up.
dev_t deviceOf(const QString &path)
{
    struct stat status { };
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_dev : 0;
}

class HomeTrashTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test works on a
    // half-built home.
    void SetUp() override
    {
        // Errors of the chained calls are kept by the builder and asked for once at the end
        // through ok.
        home.macHome()
            .file("Documents/report.pdf", QByteArray("pdf"))
            .file("Documents/notes", QByteArray("notes"))
            .file("Desktop/todo.txt", QByteArray("todo"))
            .folder(".config/app")
            .folder(".local/share/keep")
            .folder(".cache/thumbs");
        elsewhere.file("outside.txt", QByteArray("outside"))
            .folder("Applications/Editor.app/Contents")
            .file("Applications/readme.txt", QByteArray("r"))
            .symlink("into-home", home.path("Documents/report.pdf"));
        ASSERT_TRUE(home.ok() && elsewhere.ok())
            << QString(home.errorText() + elsewhere.errorText()).toStdString();
    }

    HomeTrash::Options options(Scope::Trash place = Scope::MacTrash {}) const
    {
        HomeTrash::Options made { home.root(),
                                  { elsewhere.path("Applications") },
                                  place,
                                  HomeTrash::macStandardFolders(home.root()),
                                  FreedesktopTrash(trashFolder(), ::getuid()),
                                  [] { return fixedNow; } };
        return made;
    }

    // This is where a freedesktop Trash lies when XDG_DATA_HOME is .local/share of the home. SetUp
    // does not create it, so tests can see whether a move did.
    QString trashFolder() const { return home.path(".local/share/Trash"); }

    HomeBuilder home;
    // Its Applications folder is handed over as an app folder, so items in it can be allowed
    // although they lie outside the home.
    HomeBuilder elsewhere;
};

TEST_F(HomeTrashTest, RefusesWhatLiesOutsideTheHomeItsLibrariesAndItsOwnFolders)
{
    HomeTrash trash(options());
    const QString outsideHome = " is not in your home folder, so Orvane Quon leaves it alone.";
    const QString library = " is in your Library, where apps keep their own files.";
    // Each message begins with the last part of the path. The path is resolved before it is
    // judged: Documents/../../x climbs out of the home and is refused as lying outside it. Hidden
    // folders such as .config and .cache are treated like the Library.
    const struct {
        QString path;
        QString expected; // empty: allowed
    } cases[] = {
        { home.root(), QFileInfo(home.root()).fileName() + outsideHome },
        { elsewhere.path("outside.txt"), "outside.txt" + outsideHome },
        // A link outside the home folder is judged as itself, not by its target inside.
        { elsewhere.path("into-home"), "into-home" + outsideHome },
        { home.path("Documents/../../x"), "x" + outsideHome },
        { home.path("Library"), "Library" + library },
        { home.path("Library/Caches"), "Caches" + library },
        { home.path(".config/app"), "app" + library },
        { home.path(".local/share/keep"), "keep" + library },
        { home.path(".cache"), ".cache" + library },
        { home.path("Desktop"), "Desktop is one of your Mac's own folders." },
        { home.path("Applications"), "Applications is one of your Mac's own folders." },
        { home.path("Desktop/todo.txt"), "" },
        { home.path("Documents/never-there.txt"), "" },
        { elsewhere.path("Applications/Editor.app"), "" },
        { elsewhere.path("Applications/readme.txt"), "readme.txt" + outsideHome },
    };
    // Only the place is judged here, not whether the item exists, so never-there.txt is allowed.
    // In the app folder, Editor.app passes but the plain readme.txt does not.
    for (const auto &c : cases)
        EXPECT_EQ(QCoro::waitFor(trash.refusal(c.path)).value_or(QString()), c.expected)
            << c.path.toStdString();
}

TEST_F(HomeTrashTest, TrashesIntoTheFreedesktopTrashWithInfoFilesAndFreshNames)
{
    // The folder name holds a space and a percent sign and the file name an accented letter, all
    // of which must be encoded in the info file. The two files of the same name force a second
    // name in the Trash.
    home.file("Documents/Tax 100%/café.txt", QByteArray("one"))
        .file("Documents/again/café.txt", QByteArray("two"))
        .file("Documents/b.txt", QByteArray("b"))
        .file("Documents/c.txt", QByteArray("c"))
        // Another program reserved "b.txt" in the Trash; a file "c.txt" lies there without info.
        .file(".local/share/Trash/info/b.txt.trashinfo", QByteArray("[Trash Info]\n"))
        .file(".local/share/Trash/files/c.txt", QByteArray("old c"));
    ASSERT_TRUE(home.ok());
    HomeTrash trash(options());
    const QStringList paths { home.path("Documents/Tax 100%/café.txt"), home.path("Documents/again/café.txt"),
                              home.path("Documents/b.txt"), home.path("Documents/c.txt") };
    const HomeTrash::Receipt receipt = QCoro::waitFor(trash.moveToTrash(paths));

    const QString files = trashFolder() + "/files/";
    const QString info = trashFolder() + "/info/";
    EXPECT_TRUE(receipt.refused.isEmpty());
    // A name is free only if neither its file nor its info file exists: b.txt is blocked by the
    // info alone and c.txt by the file alone. The number goes before the extension, and the order
    // of the moves follows the order asked for.
    EXPECT_EQ(receipt.moved,
              (QList<HomeTrash::Moved> { { paths[0], files + "café.txt" },
                                         { paths[1], files + "café 2.txt" },
                                         { paths[2], files + "b 2.txt" },
                                         { paths[3], files + "c 2.txt" } }));
    // Content is checked next to the paths, since a mix-up of the two files named alike would not
    // show in the receipt.
    EXPECT_EQ(contents(files + "café 2.txt"), "two");
    EXPECT_EQ(contents(files + "c.txt"), "old c");
    EXPECT_EQ(contents(info + "café.txt.trashinfo"),
              "[Trash Info]\nPath=" + QUrl::toPercentEncoding(QFile::encodeName(paths[0]), "/")
                  + "\nDeletionDate=2026-03-14T15:09:26\n");
    // The encoded text is also spelled out by hand, so the check does not rest on Qt's encoder
    // alone: a space becomes %20, the percent sign %25, and the accented letter its two UTF-8
    // bytes.
    EXPECT_TRUE(contents(info + "café.txt.trashinfo").contains("/Tax%20100%25/caf%C3%A9.txt\n"));
    EXPECT_FALSE(exists(info + "c.txt.trashinfo")) << "the reservation of a name that was taken is given up";
    // The reservation made by another program must be left exactly as it was.
    EXPECT_EQ(contents(info + "b.txt.trashinfo"), "[Trash Info]\n");
}

TEST_F(HomeTrashTest, TrashesALinkAsALinkAndLeavesItsTargetAlone)
{
    home.symlink("Documents/shortcut", elsewhere.path("outside.txt"));
    ASSERT_TRUE(home.ok());
    HomeTrash trash(options());
    const HomeTrash::Receipt receipt = QCoro::waitFor(trash.moveToTrash({ home.path("Documents/shortcut") }));
    ASSERT_EQ(receipt.moved.size(), 1);
    // Had the link been followed, a regular file would lie in the Trash and the target outside the
    // home would be gone.
    EXPECT_TRUE(QFileInfo(receipt.moved[0].to).isSymLink());
    EXPECT_EQ(contents(elsewhere.path("outside.txt")), "outside");
    EXPECT_FALSE(exists(home.path("Documents/shortcut")));
    // A Trash made here is the owner's alone.
    EXPECT_EQ(QFileInfo(trashFolder() + "/files").permissions() & (QFile::ReadOther | QFile::ReadGroup),
              QFile::Permissions());
}

TEST_F(HomeTrashTest, ReportsWhatIsGoneOrRefusedAndKeepsOnlyReceiptsThatMovedSomething)
{
    HomeTrash trash(options());
    const QString report = home.path("Documents/report.pdf");
    // The same path is given twice: the first moves the file, and the second finds nothing there.
    // The path therefore appears both as moved and as refused, and the rest of the list is still
    // worked through.
    const HomeTrash::Receipt twice
        = QCoro::waitFor(trash.moveToTrash({ report, report, home.path("Documents/gone") }));
    EXPECT_EQ(twice.moved.size(), 1);
    EXPECT_EQ(twice.refused.value(report), "report.pdf is no longer there.");
    EXPECT_EQ(twice.refused.value(home.path("Documents/gone")), "gone is no longer there.");

    // An app of an app folder moves although it lies outside the home folder.
    const QString app = elsewhere.path("Applications/Editor.app");
    const HomeTrash::Receipt apps = QCoro::waitFor(trash.moveToTrash({ app }));
    EXPECT_EQ(apps.moved, (QList<HomeTrash::Moved> { { app, trashFolder() + "/files/Editor.app" } }));

    const HomeTrash::Receipt refused = QCoro::waitFor(trash.moveToTrash({ home.path("Library") }));
    EXPECT_TRUE(refused.moved.isEmpty());
    // Nothing was moved under this id, so there is nothing to put back, and asking is answered
    // with an empty list instead of a failure.
    EXPECT_TRUE(QCoro::waitFor(trash.putBack(refused.id)).isEmpty());
    // The call for a single item refuses by the same rules and returns the reason as its error.
    EXPECT_EQ(QCoro::waitFor(trash.trashItem(home.path("Library"))).error(),
              "Library is in your Library, where apps keep their own files.");
}

TEST_F(HomeTrashTest, PutsBackWithoutReplacingAndRemovesTheInfoFiles)
{
    home.file("Documents/Old/plan.txt", QByteArray("plan"));
    ASSERT_TRUE(home.ok());
    HomeTrash trash(options());
    const QString report = home.path("Documents/report.pdf");
    const QString notes = home.path("Documents/notes");
    const QString plan = home.path("Documents/Old/plan.txt");
    // The order matters further down, where moved[1] is used for the notes.
    const HomeTrash::Receipt receipt = QCoro::waitFor(trash.moveToTrash({ report, notes, plan }));
    ASSERT_EQ(receipt.moved.size(), 3);

    // A new file stands where the notes were; the plan's folder is gone.
    home.file("Documents/notes", QByteArray("new notes"));
    // The folder is already empty of the plan, so removing it makes putBack create the folder
    // again.
    ASSERT_TRUE(QDir(home.path("Documents/Old")).removeRecursively());

    // The answer lists the original paths that were restored. The notes are missing from it
    // because putting them back would replace the new file.
    EXPECT_EQ(QCoro::waitFor(trash.putBack(receipt.id)), (QStringList { report, plan }));
    EXPECT_EQ(contents(report), "pdf");
    EXPECT_EQ(contents(plan), "plan");
    EXPECT_EQ(contents(notes), "new notes");
    // The old notes remain in the Trash with their content, so nothing is lost by leaving them
    // there.
    EXPECT_EQ(contents(receipt.moved[1].to), "notes");
    const QString info = trashFolder() + "/info/";
    EXPECT_FALSE(exists(info + "report.pdf.trashinfo"));
    EXPECT_FALSE(exists(info + "plan.txt.trashinfo"));
    EXPECT_TRUE(exists(info + "notes.trashinfo")) << "what stays in the Trash keeps its info file";
    // A second try finds nothing to do: the report and the plan are back already, and the new
    // notes still block the old ones.
    EXPECT_TRUE(QCoro::waitFor(trash.putBack(receipt.id)).isEmpty());
}

TEST_F(HomeTrashTest, TheStandInTrashNumbersClashingNamesAndPutsBack)
{
    // Both a.txt and a 2.txt are taken, so numbering has to go on to a 3.txt instead of stopping
    // at the first number.
    home.file(".Trash/a.txt", QByteArray("1"))
        .file(".Trash/a 2.txt", QByteArray("2"))
        .file("Documents/a.txt", QByteArray("3"));
    ASSERT_TRUE(home.ok());
    HomeTrash trash(options(Scope::StandInTrash { QUrl::fromLocalFile(home.path(".Trash")) }));
    const HomeTrash::Receipt receipt = QCoro::waitFor(trash.moveToTrash({ home.path("Documents/a.txt") }));
    ASSERT_EQ(receipt.moved.size(), 1);
    EXPECT_EQ(receipt.moved[0].to, home.path(".Trash/a 3.txt"));
    EXPECT_EQ(contents(home.path(".Trash/a.txt")), "1");
    EXPECT_EQ(QCoro::waitFor(trash.putBack(receipt.id)), QStringList { home.path("Documents/a.txt") });
    EXPECT_EQ(contents(home.path("Documents/a.txt")), "3");
    EXPECT_FALSE(exists(home.path(".local/share/Trash")));
}

// The real home folder's own folders are the user's XDG folders, wherever and in whatever language
// the user has them, and "Applications"; a folder set to the home folder itself is turned off.
TEST(HomeTrashFoldersTest, TheRealHomeFoldersOwnFoldersAreItsXdgUserFolders)
{
    HomeBuilder home;
    // The folder names are German, so a fixed list of English names would fail. The templates
    // folder points at the home itself and must drop out, or the home would count as one of its
    // own folders.
    home.file(".config/user-dirs.dirs",
              QByteArray("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
                         "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
                         "XDG_VIDEOS_DIR=\"$HOME/Videos\"\nXDG_MUSIC_DIR=\"$HOME/Musik\"\n"
                         "XDG_PUBLICSHARE_DIR=\"$HOME/Öffentlich\"\nXDG_TEMPLATES_DIR=\"$HOME/\"\n"));
    ASSERT_TRUE(home.ok());
    // The environment belongs to the whole process, so both variables are saved here and restored
    // right after the one call that reads them, before any check can end the test.
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.root()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path(".config")));
    const QStringList folders = HomeTrash::userStandardFolders(home.root());
    qputenv("HOME", oldHome);
    // qgetenv gives an empty array for an unset variable, so an empty value is put back by
    // unsetting it.
    if (oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);

    // The order is compared too: the XDG folders first and Applications last, with no entry for
    // the templates.
    QStringList expected;
    for (const char *name : { "Schreibtisch", "Dokumente", "Downloads", "Bilder", "Videos", "Musik",
                              "Öffentlich", "Applications" })
        expected.append(home.path(QString::fromUtf8(name)));
    EXPECT_EQ(folders, expected);

    HomeTrash trash(
        { home.root(), {}, Scope::MacTrash {}, folders, FreedesktopTrash(home.path("Trash"), ::getuid()), [] {
             return fixedNow;
         } });
    EXPECT_EQ(QCoro::waitFor(trash.refusal(home.path("Öffentlich"))).value_or(QString()),
              "Öffentlich is one of your Mac's own folders.");
    // Public is the usual English name, but this user's public folder is called Öffentlich, so
    // Public is an ordinary folder here.
    EXPECT_EQ(QCoro::waitFor(trash.refusal(home.path("Public"))), std::nullopt);
}

// An item on another file system than the home Trash goes to the Trash at the top of its own file
// system, with its path in the info file relative to that top folder.
TEST(HomeTrashOtherFileSystemTest, UsesTheTopFolderTrashOfTheItemsFileSystem)
{
    if (!QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        GTEST_SKIP() << "no writable /dev/shm";
    // The home lies in shared memory and the home Trash in the temporary folder, which puts the
    // item and the Trash on different file systems.
    HomeBuilder home(QStringLiteral("/dev/shm"));
    HomeBuilder data;
    home.file("Documents/far.txt", QByteArray("far"));
    ASSERT_TRUE(home.ok() && data.ok());
    // On one file system the item would go to the home Trash, and the case this test is about
    // would not arise.
    if (deviceOf(home.root()) == deviceOf(data.root()))
        GTEST_SKIP() << "/dev/shm is on the same file system as the temporary folder";
    const QString top = FreedesktopTrash::topFolder(home.path("Documents/far.txt"));
    EXPECT_TRUE(home.root().startsWith(top + "/"));
    // The freedesktop rules name a user's Trash at the top of a file system .Trash- followed by
    // the user id.
    const QString topTrash = top + "/.Trash-" + QString::number(::getuid());
    // The user may already have a Trash there, so its presence is noted before the move and
    // decides whether it is removed at the end.
    const bool hadTopTrash = exists(topTrash);

    HomeTrash trash(
        { home.root(), {}, Scope::MacTrash {}, {}, FreedesktopTrash(data.path("Trash"), ::getuid()), [] {
             return fixedNow;
         } });
    const HomeTrash::Receipt receipt = QCoro::waitFor(trash.moveToTrash({ home.path("Documents/far.txt") }));
    ASSERT_EQ(receipt.moved.size(), 1) << receipt.refused.value(home.path("Documents/far.txt")).toStdString();
    // The name is taken from the receipt because this Trash may already hold a far.txt, in which
    // case the item gets a numbered name.
    const QString name = QFileInfo(receipt.moved[0].to).fileName();
    EXPECT_EQ(QFileInfo(receipt.moved[0].to).path(), topTrash + "/files");
    // The item stays on its own file system, so the move does not need to copy it across.
    EXPECT_EQ(deviceOf(receipt.moved[0].to), deviceOf(home.root()));
    const QByteArray info = contents(topTrash + "/info/" + name + ".trashinfo");
    // The path is cut after the top folder and its slash: with /dev/shm as the top,
    // /dev/shm/h/Documents/far.txt is written as h/Documents/far.txt.
    EXPECT_TRUE(info.contains(
        QByteArray("\nPath=" + QFile::encodeName(home.path("Documents/far.txt").mid(top.size() + 1)) + "\n")))
        << info.toStdString();
    // The home Trash must not be touched, not even created as an empty folder.
    EXPECT_FALSE(exists(data.path("Trash")));

    EXPECT_EQ(QCoro::waitFor(trash.putBack(receipt.id)), QStringList { home.path("Documents/far.txt") });
    EXPECT_FALSE(exists(topTrash + "/info/" + name + ".trashinfo"));
    // Only a Trash made by this test is removed; one that was there before keeps its other items.
    if (!hadTopTrash)
        QDir(topTrash).removeRecursively();
}

// trash-cli reads the same Trash: what was trashed here is what it lists.
TEST_F(HomeTrashTest, TrashCliListsWhatWasTrashed)
{
    const QString trashList = QStandardPaths::findExecutable(QStringLiteral("trash-list"));
    if (trashList.isEmpty())
        GTEST_SKIP() << "trash-cli is not installed";
    home.file("Documents/with space.txt", QByteArray("x"));
    ASSERT_TRUE(home.ok());
    HomeTrash trash(options());
    const QString item = home.path("Documents/with space.txt");
    ASSERT_EQ(QCoro::waitFor(trash.moveToTrash({ item })).moved.size(), 1);

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // trash-cli finds the home Trash through XDG_DATA_HOME, so it lists the fixture's Trash and
    // not the one of the user running the test.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path(".local/share"));
    process.setProcessEnvironment(environment);
    process.start(trashList, {});
    ASSERT_TRUE(process.waitForFinished(60'000));
    const QString listed = QString::fromUtf8(process.readAllStandardOutput());
    // The listed line holds the date and the decoded path with its space, which shows that another
    // program understands the info file as written.
    EXPECT_TRUE(listed.contains(QStringLiteral("2026-03-14 15:09:26 ") + item)) << listed.toStdString();
}

} // namespace

#include "OrvaneQuonLive/Trash/HomeTrash.h"

#include "tests/Support/HomeBuilder.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace orvane;
using namespace orvane::live;
using orvane::platform::FreedesktopTrash;
using orvane::testing::HomeBuilder;

namespace {

const QDateTime fixedNow = QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26), Qt::LocalTime);

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

bool exists(const QString &path)
{
    struct stat status { };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// A file made or replaced at a path given as bytes (a name that may not be UTF-8).
bool writeAt(const QByteArray &native, const QByteArray &text)
{
    const int descriptor = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    const bool written = ::write(descriptor, text.constData(), size_t(text.size())) == text.size();
    return ::close(descriptor) == 0 && written;
}

QByteArray readAt(const QByteArray &native)
{
    const int descriptor = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return QByteArrayLiteral("(missing)");
    QByteArray text;
    char buffer[4096];
    for (ssize_t count = 0; (count = ::read(descriptor, buffer, sizeof buffer)) > 0;)
        text.append(buffer, count);
    ::close(descriptor);
    return text;
}

dev_t deviceOf(const QString &path)
{
    struct stat status { };
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_dev : 0;
}

class HomeTrashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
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

    QString trashFolder() const { return home.path(".local/share/Trash"); }

    // A trash-cli program run on this home folder's Trash; its standard output.
    QString runTrashCli(const QString &program, const QStringList &arguments,
                        const QByteArray &input = {}) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path(".local/share"));
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        process.write(input);
        process.closeWriteChannel();
        process.waitForFinished(60'000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    HomeBuilder home;
    HomeBuilder elsewhere;
};

TEST_F(HomeTrashTest, RefusesWhatLiesOutsideTheHomeItsLibrariesAndItsOwnFolders)
{
    HomeTrash trash(options());
    const QString outsideHome = " is not in your home folder, so Orvane Quon leaves it alone.";
    const QString library = " is in your Library, where apps keep their own files.";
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
        { home.path("Desktop"), "Desktop is one of your computer's own folders." },
        { home.path("Applications"), "Applications is one of your computer's own folders." },
        { home.path("Desktop/todo.txt"), "" },
        { home.path("Documents/never-there.txt"), "" },
        { elsewhere.path("Applications/Editor.app"), "" },
        { elsewhere.path("Applications/readme.txt"), "readme.txt" + outsideHome },
    };
    for (const auto &c : cases)
        EXPECT_EQ(QCoro::waitFor(trash.refusal(c.path)).value_or(QString()), c.expected)
            << c.path.toStdString();
}

TEST_F(HomeTrashTest, TrashesIntoTheFreedesktopTrashWithInfoFilesAndFreshNames)
{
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
    EXPECT_EQ(receipt.moved,
              (QList<HomeTrash::Moved> { { paths[0], files + "café.txt" },
                                         { paths[1], files + "café 2.txt" },
                                         { paths[2], files + "b 2.txt" },
                                         { paths[3], files + "c 2.txt" } }));
    EXPECT_EQ(contents(files + "café 2.txt"), "two");
    EXPECT_EQ(contents(files + "c.txt"), "old c");
    EXPECT_EQ(contents(info + "café.txt.trashinfo"),
              "[Trash Info]\nPath=" + QUrl::toPercentEncoding(QFile::encodeName(paths[0]), "/")
                  + "\nDeletionDate=2026-03-14T15:09:26\n");
    EXPECT_TRUE(contents(info + "café.txt.trashinfo").contains("/Tax%20100%25/caf%C3%A9.txt\n"));
    EXPECT_FALSE(exists(info + "c.txt.trashinfo")) << "the reservation of a name that was taken is given up";
    EXPECT_EQ(contents(info + "b.txt.trashinfo"), "[Trash Info]\n");
}

TEST_F(HomeTrashTest, TrashesALinkAsALinkAndLeavesItsTargetAlone)
{
    home.symlink("Documents/shortcut", elsewhere.path("outside.txt"));
    ASSERT_TRUE(home.ok());
    HomeTrash trash(options());
    const HomeTrash::Receipt receipt = QCoro::waitFor(trash.moveToTrash({ home.path("Documents/shortcut") }));
    ASSERT_EQ(receipt.moved.size(), 1);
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
    EXPECT_TRUE(QCoro::waitFor(trash.putBack(refused.id)).isEmpty());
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
    const HomeTrash::Receipt receipt = QCoro::waitFor(trash.moveToTrash({ report, notes, plan }));
    ASSERT_EQ(receipt.moved.size(), 3);

    // A new file stands where the notes were; the plan's folder is gone.
    home.file("Documents/notes", QByteArray("new notes"));
    ASSERT_TRUE(QDir(home.path("Documents/Old")).removeRecursively());

    EXPECT_EQ(QCoro::waitFor(trash.putBack(receipt.id)), (QStringList { report, plan }));
    EXPECT_EQ(contents(report), "pdf");
    EXPECT_EQ(contents(plan), "plan");
    EXPECT_EQ(contents(notes), "new notes");
    EXPECT_EQ(contents(receipt.moved[1].to), "notes");
    const QString info = trashFolder() + "/info/";
    EXPECT_FALSE(exists(info + "report.pdf.trashinfo"));
    EXPECT_FALSE(exists(info + "plan.txt.trashinfo"));
    EXPECT_TRUE(exists(info + "notes.trashinfo")) << "what stays in the Trash keeps its info file";
    EXPECT_TRUE(QCoro::waitFor(trash.putBack(receipt.id)).isEmpty());
}

TEST_F(HomeTrashTest, TheStandInTrashNumbersClashingNamesAndPutsBack)
{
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
// the user has them, and "Applications"; a folder set to the home folder itself is turned off. Any other
// home is a sandbox shaped like a macOS home, with the seven plain names.
TEST(HomeTrashFoldersTest, TheRealHomeFoldersOwnFoldersAreItsXdgUserFolders)
{
    const struct {
        const char *name;
        QByteArray templatesLine;
        QStringList last; // after "Öffentlich"
    } cases[] = {
        { "templates turned off", "XDG_TEMPLATES_DIR=\"$HOME/\"\n", { "Applications" } },
        { "templates named", "XDG_TEMPLATES_DIR=\"$HOME/Vorlagen\"\n", { "Vorlagen", "Applications" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HomeBuilder home;
        home.file(".config/user-dirs.dirs",
                  QByteArray("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
                             "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
                             "XDG_VIDEOS_DIR=\"$HOME/Videos\"\nXDG_MUSIC_DIR=\"$HOME/Musik\"\n"
                             "XDG_PUBLICSHARE_DIR=\"$HOME/Öffentlich\"\n")
                      + c.templatesLine);
        ASSERT_TRUE(home.ok());
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(home.root()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path(".config")));
        const QStringList folders = HomeTrash::standardFolders(home.root());
        qputenv("HOME", oldHome);
        if (oldConfig.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);

        QStringList expected;
        for (const char *name :
             { "Schreibtisch", "Dokumente", "Downloads", "Bilder", "Videos", "Musik", "Öffentlich" })
            expected.append(home.path(QString::fromUtf8(name)));
        for (const QString &name : c.last)
            expected.append(home.path(name));
        EXPECT_EQ(folders, expected);

        HomeTrash trash({ home.root(),
                          {},
                          Scope::MacTrash {},
                          folders,
                          FreedesktopTrash(home.path("Trash"), ::getuid()),
                          [] { return fixedNow; } });
        EXPECT_EQ(QCoro::waitFor(trash.refusal(home.path("Öffentlich"))).value_or(QString()),
                  "Öffentlich is one of your computer's own folders.");
        EXPECT_EQ(QCoro::waitFor(trash.refusal(home.path("Public"))), std::nullopt);
    }

    HomeBuilder sandbox;
    QStringList plain;
    for (const char *name :
         { "Desktop", "Documents", "Downloads", "Pictures", "Movies", "Music", "Applications" })
        plain.append(sandbox.path(QString::fromLatin1(name)));
    EXPECT_EQ(HomeTrash::standardFolders(sandbox.root()), plain);
}

// An item on another file system than the home Trash goes to the Trash at the top of its own file
// system, with its path in the info file relative to that top folder.
TEST(HomeTrashOtherFileSystemTest, UsesTheTopFolderTrashOfTheItemsFileSystem)
{
    if (!QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        GTEST_SKIP() << "no writable /dev/shm";
    HomeBuilder home(QStringLiteral("/dev/shm"));
    HomeBuilder data;
    home.file("Documents/far.txt", QByteArray("far"));
    ASSERT_TRUE(home.ok() && data.ok());
    if (deviceOf(home.root()) == deviceOf(data.root()))
        GTEST_SKIP() << "/dev/shm is on the same file system as the temporary folder";
    const QString top = FreedesktopTrash::topFolder(home.path("Documents/far.txt"));
    EXPECT_TRUE(home.root().startsWith(top + "/"));
    const QString topTrash = top + "/.Trash-" + QString::number(::getuid());
    const bool hadTopTrash = exists(topTrash);

    HomeTrash trash(
        { home.root(), {}, Scope::MacTrash {}, {}, FreedesktopTrash(data.path("Trash"), ::getuid()), [] {
             return fixedNow;
         } });
    const HomeTrash::Receipt receipt = QCoro::waitFor(trash.moveToTrash({ home.path("Documents/far.txt") }));
    ASSERT_EQ(receipt.moved.size(), 1) << receipt.refused.value(home.path("Documents/far.txt")).toStdString();
    const QString name = QFileInfo(receipt.moved[0].to).fileName();
    EXPECT_EQ(QFileInfo(receipt.moved[0].to).path(), topTrash + "/files");
    EXPECT_EQ(deviceOf(receipt.moved[0].to), deviceOf(home.root()));
    const QByteArray info = contents(topTrash + "/info/" + name + ".trashinfo");
    EXPECT_TRUE(info.contains(
        QByteArray("\nPath=" + QFile::encodeName(home.path("Documents/far.txt").mid(top.size() + 1)) + "\n")))
        << info.toStdString();
    EXPECT_FALSE(exists(data.path("Trash")));

    EXPECT_EQ(QCoro::waitFor(trash.putBack(receipt.id)), QStringList { home.path("Documents/far.txt") });
    EXPECT_FALSE(exists(topTrash + "/info/" + name + ".trashinfo"));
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

    const QString listed = runTrashCli(trashList, {});
    EXPECT_TRUE(listed.contains(QStringLiteral("2026-03-14 15:09:26 ") + item)) << listed.toStdString();
}

// A path holding NUL or a control character is refused as the path guard refuses it: a NUL would
// otherwise cut the name short and trash another item.
TEST_F(HomeTrashTest, RefusesNulAndControlCharactersInAPath)
{
    home.file("Documents/a", QByteArray("a")).file("Documents/tab\there.txt", QByteArray("t"));
    ASSERT_TRUE(home.ok());
    HomeTrash trash(options());
    const QString withNul = home.path("Documents/a") + QChar(u'\0') + QStringLiteral("b.txt");
    const QString withTab = home.path("Documents/tab\there.txt");
    const HomeTrash::Receipt receipt = QCoro::waitFor(trash.moveToTrash({ withNul, withTab }));
    EXPECT_TRUE(receipt.moved.isEmpty());
    const QString sentence
        = " has a character in its path that cannot be shown, so Orvane Quon leaves it alone.";
    EXPECT_EQ(receipt.refused.value(withNul), QStringLiteral("a\uFFFDb.txt") + sentence);
    EXPECT_EQ(receipt.refused.value(withTab), QStringLiteral("tab\uFFFDhere.txt") + sentence);
    EXPECT_EQ(QCoro::waitFor(trash.trashItem(withNul)).error(), QStringLiteral("a\uFFFDb.txt") + sentence);
    EXPECT_EQ(contents(home.path("Documents/a")), "a");
    EXPECT_EQ(contents(withTab), "t");
}

// trashItem asks what moveToTrash asks: an item on a FUSE or network file system is not moved.
TEST_F(HomeTrashTest, TrashItemLeavesWhatIsNotOnThisMachine)
{
    HomeTrash::Options remote = options();
    remote.fileSystemOf = [](int) { return platform::FileSystemKind::fuse; };
    HomeTrash trash(remote);
    const QString report = home.path("Documents/report.pdf");
    const QString sentence = "report.pdf is not on this computer, so Orvane Quon leaves it alone.";
    EXPECT_EQ(QCoro::waitFor(trash.trashItem(report)).error(), sentence);
    EXPECT_EQ(QCoro::waitFor(trash.moveToTrash({ report })).refused.value(report), sentence);
    EXPECT_EQ(contents(report), "pdf");
}

// A name that is not UTF-8 reaches the Trash with U+FFFD in place of its odd bytes: the item with
// those bytes is trashed and put back, and never a sibling truly named with U+FFFD in its place.
TEST_F(HomeTrashTest, NamesThatAreNotTextAreCarriedAsBytes)
{
    const QByteArray folder = QFile::encodeName(home.path("Documents"));
    const QByteArray odd = "coll\xff.txt";
    ASSERT_TRUE(writeAt(folder + '/' + odd, "odd"));
    const QString given = QFile::decodeName(folder + '/' + odd);
    ASSERT_TRUE(given.endsWith(QStringLiteral("coll\uFFFD.txt")));
    HomeTrash trash(options());
    const HomeTrash::Receipt receipt = QCoro::waitFor(trash.moveToTrash({ given }));
    ASSERT_EQ(receipt.moved.size(), 1) << receipt.refused.value(given).toStdString();
    const QByteArray trashBytes = QFile::encodeName(trashFolder());
    EXPECT_EQ(readAt(trashBytes + "/files/" + odd), "odd");
    const QByteArray info = readAt(trashBytes + "/info/" + odd + ".trashinfo");
    EXPECT_TRUE(info.contains("/Documents/coll%FF.txt\n")) << info.toStdString();
    EXPECT_EQ(QCoro::waitFor(trash.putBack(receipt.id)), QStringList { given });
    EXPECT_EQ(readAt(folder + '/' + odd), "odd");

    // A sibling whose name truly holds U+FFFD reads the same: neither is taken.
    ASSERT_TRUE(writeAt(folder + "/coll\xef\xbf\xbd.txt", "sibling"));
    const HomeTrash::Receipt both = QCoro::waitFor(trash.moveToTrash({ given }));
    EXPECT_TRUE(both.moved.isEmpty());
    EXPECT_EQ(both.refused.value(given),
              QStringLiteral("coll\uFFFD.txt has a name that is not valid text, and another item here reads "
                             "the same, so Orvane Quon cannot tell which is meant and leaves both alone."));
    EXPECT_EQ(readAt(folder + '/' + odd), "odd");
    EXPECT_EQ(readAt(folder + "/coll\xef\xbf\xbd.txt"), "sibling");
    ::unlink(
        QByteArray(folder + '/' + odd).constData()); // the temporary folder's removal reads names as text
}

// A folder on the way swapped for a link to a folder outside the home folder, back and forth by
// another thread while items are trashed: the item is judged and moved through one open folder, so
// nothing from outside ever reaches the Trash. Every fourth call is made while the swapper waits, the
// folder itself: each of those must move the item, so a Trash that refused everything would fail.
TEST_F(HomeTrashTest, AFolderSwappedForALinkNeverSendsAnOutsideItemToTheTrash)
{
    home.file("Documents/Swap/x.txt", QByteArray("inside"));
    elsewhere.file("Target/x.txt", QByteArray("outside"));
    ASSERT_TRUE(home.ok() && elsewhere.ok());
    const QByteArray swap = QFile::encodeName(home.path("Documents/Swap"));
    const QByteArray aside = QFile::encodeName(home.path("Documents/Aside"));
    const QByteArray target = QFile::encodeName(elsewhere.path("Target"));
    const QByteArray outside = QFile::encodeName(elsewhere.path("Target/x.txt"));
    std::atomic<bool> stop { false };
    std::mutex swapping; // held for each whole swap, so that once taken the folder is itself
    std::atomic<bool> waited { false }; // the test waits to take it: the swapper lets it
    std::thread swapper([&] {
        while (!stop) {
            if (waited) {
                std::this_thread::yield();
                continue;
            }
            const std::lock_guard hold(swapping);
            writeAt(swap + "/x.txt", "inside");
            if (::rename(swap.constData(), aside.constData()) != 0)
                continue;
            if (::symlink(target.constData(), swap.constData()) == 0)
                ::unlink(swap.constData());
            ::rename(aside.constData(), swap.constData());
        }
    });
    HomeTrash trash(options());
    const QString given = home.path("Documents/Swap/x.txt");
    int escapes = 0;
    int still = 0; // calls made while the swapper waited
    int stillMoved = 0;
    int moved = 0;
    for (int attempt = 0; attempt < 800; ++attempt) {
        std::unique_lock<std::mutex> held(swapping, std::defer_lock);
        if (attempt % 4 == 3) {
            waited = true;
            held.lock();
            waited = false;
            writeAt(swap + "/x.txt", "inside");
            ++still;
        }
        QString trashed;
        if (attempt % 2 == 0) {
            const auto one = QCoro::waitFor(trash.trashItem(given));
            trashed = one ? *one : QString();
        } else {
            const HomeTrash::Receipt receipt = QCoro::waitFor(trash.moveToTrash({ given }));
            trashed = receipt.moved.size() == 1 ? receipt.moved[0].to : QString();
        }
        const bool done = !trashed.isEmpty();
        // The Trash is emptied of it again: a Trash holding hundreds of x.txt would have each new one
        // try hundreds of names.
        if (done)
            QFile::remove(trashed)
                && QFile::remove(trashFolder() + "/info/" + QFileInfo(trashed).fileName() + ".trashinfo");
        moved += done ? 1 : 0;
        stillMoved += done && held.owns_lock() ? 1 : 0;
        if (::access(outside.constData(), F_OK) != 0) {
            ++escapes;
            writeAt(outside, "outside");
        }
    }
    stop = true;
    swapper.join();
    EXPECT_EQ(escapes, 0);
    EXPECT_EQ(stillMoved, still) << "calls made while nothing was swapped must move the item";
    std::printf("[race] Move to Trash: 800 calls, %d while the folder stayed put, %d moved, %d escapes\n",
                still, moved, escapes);
}

// The folder that holds the Trash swapped for a link to a folder elsewhere after the service was made
// (as a home folder swapped for a link would have it): the item stays where it is with a sentence that
// says so, and nothing is made or moved in the other folder.
TEST_F(HomeTrashTest, ATrashFolderSwappedForALinkSinceTheStartTakesNothing)
{
    elsewhere.folder("share");
    ASSERT_TRUE(elsewhere.ok());
    HomeTrash trash(options());
    ASSERT_TRUE(QDir().rename(home.path(".local/share"), home.path(".local/share.aside")));
    home.symlink(".local/share", elsewhere.path("share"));
    const QString given = home.path("Documents/report.pdf");
    const HomeTrash::Receipt receipt = QCoro::waitFor(trash.moveToTrash({ given }));
    EXPECT_TRUE(receipt.moved.isEmpty());
    EXPECT_EQ(
        receipt.refused.value(given),
        "report.pdf could not be moved to the Trash: the Trash folder is not the one it was when Orvane "
        "Quon started (a link or another folder took its place), so nothing was moved.");
    EXPECT_EQ(contents(given), "pdf");
    EXPECT_TRUE(
        QDir(elsewhere.path("share")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// The home folder itself swapped for a link to a folder elsewhere laid out as it is, or set aside with
// nothing at its name, after the service was made (as another program on this computer could do for a
// moment): Move to Trash says that a folder on the item's way changed while it ran, never that the item
// is outside the home folder or gone, and moves nothing, here or there. Once the home folder is back the
// same call moves the item.
TEST_F(HomeTrashTest, AHomeFolderSwappedSinceTheStartIsSaidToHaveChanged)
{
    const QString changed = "report.pdf could not be looked at: a folder on its way changed while this ran "
                            "(it was moved or removed, or a link or another folder took its place), so it "
                            "was left alone. Ask again once it is settled.";
    elsewhere.file("Home/Documents/report.pdf", QByteArray("outside"));
    ASSERT_TRUE(elsewhere.ok());
    const QByteArray root = QFile::encodeName(home.root());
    const QByteArray aside = root + ".aside";
    const QByteArray target = QFile::encodeName(elsewhere.path("Home"));
    const QString given = home.path("Documents/report.pdf");
    for (const bool link : { true, false }) {
        for (const bool receipt : { true, false }) {
            SCOPED_TRACE(std::string(link ? "swapped for a link" : "set aside")
                         + (receipt ? ", moveToTrash" : ", trashItem"));
            HomeTrash trash(options());
            ASSERT_EQ(::rename(root.constData(), aside.constData()), 0);
            if (link)
                ASSERT_EQ(::symlink(target.constData(), root.constData()), 0);
            QString refused;
            if (receipt) {
                const HomeTrash::Receipt made = QCoro::waitFor(trash.moveToTrash({ given }));
                EXPECT_TRUE(made.moved.isEmpty());
                refused = made.refused.value(given);
            } else {
                const auto one = QCoro::waitFor(trash.trashItem(given));
                EXPECT_FALSE(one);
                refused = one ? QString() : one.error();
            }
            if (link)
                ::unlink(root.constData());
            ASSERT_EQ(::rename(aside.constData(), root.constData()), 0);
            EXPECT_EQ(refused, changed);
            EXPECT_EQ(contents(elsewhere.path("Home/Documents/report.pdf")), "outside");
            EXPECT_EQ(QDir(elsewhere.path("Home"))
                          .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                      QStringList { "Documents" });
            EXPECT_EQ(contents(given), "pdf");
            const HomeTrash::Receipt again = QCoro::waitFor(trash.moveToTrash({ given }));
            ASSERT_EQ(again.moved.size(), 1) << again.refused.value(given).toStdString();
            EXPECT_EQ(contents(again.moved[0].to), "pdf");
            EXPECT_EQ(QCoro::waitFor(trash.putBack(again.id)), QStringList { given });
        }
    }
}

// The Trash folder removed since the service was made (by the person, another cleaner or the file
// manager), and maybe made again: Move to Trash goes on into the Trash that stands in the folder above
// it now, made when missing. A link put at its name leads nowhere.
TEST_F(HomeTrashTest, MovesIntoATrashFolderRemovedAndMadeAgainSinceTheStart)
{
    elsewhere.folder("Trash");
    home.folder(".local/share/Trash/files").folder(".local/share/Trash/info");
    ASSERT_TRUE(home.ok() && elsewhere.ok());
    const QString given = home.path("Documents/report.pdf");
    const QString refused = "report.pdf could not be moved to the Trash: the Trash folder is not the one it "
                            "was when Orvane Quon started (a link or another folder took its place), so "
                            "nothing was moved.";
    struct Case {
        const char *name;
        std::function<void()> after; // what another program does to the removed Trash
        bool moves;
    };
    const QList<Case> cases {
        { "removed", [] {}, true },
        { "made again empty", [&] { home.folder(".local/share/Trash"); }, true },
        { "made again whole",
          [&] { home.folder(".local/share/Trash/files").folder(".local/share/Trash/info"); }, true },
        { "a link in its place", [&] { home.symlink(".local/share/Trash", elsewhere.path("Trash")); },
          false },
    };
    HomeTrash trash(options());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(trashFolder()).removeRecursively());
        c.after();
        home.file("Documents/report.pdf", QByteArray("pdf"));
        ASSERT_TRUE(home.ok());
        const HomeTrash::Receipt receipt = QCoro::waitFor(trash.moveToTrash({ given }));
        if (!c.moves) {
            EXPECT_TRUE(receipt.moved.isEmpty());
            EXPECT_EQ(receipt.refused.value(given), refused);
            EXPECT_EQ(contents(given), "pdf");
            EXPECT_TRUE(QDir(elsewhere.path("Trash"))
                            .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
            continue;
        }
        const QString files = trashFolder() + "/files/report.pdf";
        EXPECT_EQ(receipt.moved, (QList<HomeTrash::Moved> { { given, files } }))
            << receipt.refused.value(given).toStdString();
        EXPECT_EQ(contents(files), "pdf");
        EXPECT_TRUE(exists(trashFolder() + "/info/report.pdf.trashinfo"));
        EXPECT_FALSE(exists(given));
        EXPECT_EQ(QCoro::waitFor(trash.putBack(receipt.id)), QStringList { given });
        EXPECT_EQ(contents(given), "pdf");
    }
}

// Putting back goes into the folder the item left; a link put in that folder's place since leads
// elsewhere, and the item stays in the Trash.
TEST_F(HomeTrashTest, PutsBackIntoTheFolderItLeftAndNeverThroughALinkMadeSince)
{
    home.file("Documents/Swap/x.txt", QByteArray("inside"));
    elsewhere.folder("Target");
    ASSERT_TRUE(home.ok() && elsewhere.ok());
    HomeTrash trash(options());
    const QString given = home.path("Documents/Swap/x.txt");
    const HomeTrash::Receipt receipt = QCoro::waitFor(trash.moveToTrash({ given }));
    ASSERT_EQ(receipt.moved.size(), 1);
    ASSERT_TRUE(QDir().rename(home.path("Documents/Swap"), home.path("Documents/Aside")));
    home.symlink("Documents/Swap", elsewhere.path("Target"));
    EXPECT_TRUE(QCoro::waitFor(trash.putBack(receipt.id)).isEmpty());
    EXPECT_FALSE(exists(elsewhere.path("Target/x.txt")));
    EXPECT_EQ(contents(receipt.moved[0].to), "inside");
    EXPECT_TRUE(exists(trashFolder() + "/info/x.txt.trashinfo"));
}

// Another program restored the item and trashed a different file of the same name: Undo leaves that
// file in the Trash with its info file, where trash-cli still lists it.
TEST_F(HomeTrashTest, UndoLeavesADifferentItemThatTookTheNameInTheTrash)
{
    const QString trashPut = QStandardPaths::findExecutable(QStringLiteral("trash-put"));
    const QString trashRestore = QStandardPaths::findExecutable(QStringLiteral("trash-restore"));
    if (trashPut.isEmpty() || trashRestore.isEmpty())
        GTEST_SKIP() << "trash-cli is not installed";
    const QString item = home.path("Documents/reused.txt");
    home.file("Documents/reused.txt", QByteArray("first"));
    ASSERT_TRUE(home.ok());
    HomeTrash trash(options());
    const HomeTrash::Receipt receipt = QCoro::waitFor(trash.moveToTrash({ item }));
    ASSERT_EQ(receipt.moved.size(), 1);

    ASSERT_TRUE(runTrashCli(trashRestore, { home.path("Documents") }, "0\n").contains("reused.txt"));
    ASSERT_EQ(contents(item), "first");
    ASSERT_TRUE(QFile::remove(item));
    home.file("Documents/reused.txt", QByteArray("second"));
    runTrashCli(trashPut, { item });
    ASSERT_FALSE(exists(item));

    EXPECT_TRUE(QCoro::waitFor(trash.putBack(receipt.id)).isEmpty());
    EXPECT_FALSE(exists(item));
    EXPECT_EQ(contents(trashFolder() + "/files/reused.txt"), "second");
    EXPECT_TRUE(runTrashCli(QStandardPaths::findExecutable(QStringLiteral("trash-list")), {}).contains(item));
}

} // namespace

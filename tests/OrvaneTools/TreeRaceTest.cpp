// The walks over whole items (copy_files, move_files to another file system, make_zip) against another
// program on the same computer that swaps a folder or a file inside the item for a link to the outside
// (or a file for a named pipe) while the call runs: nothing from outside the home folder is copied or
// zipped, no file of the item is lost, and no call answers that it moved, copied or zipped what it did
// not. Moves and copies to another file system go to a tmpfs mounted in a private mount namespace, or to
// /dev/shm where no namespace can be had. ORVANE_RACE_ROUNDS sets the rounds per race.
#include "ChangeHome.h"
#include "LinkSwapper.h"
#include "OrvaneTools/FileTools/FileChangeTools.h"
#include "OrvaneTools/FileTools/MakeZipTool.h"

#include <QCoroTask>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>

#include <cerrno>
#include <cstdio>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

using namespace orvane;
using namespace orvane::tools;
using namespace orvane::testing;

// Named, not anonymous: the test files of this target are compiled together.
namespace treeRace {

constexpr int innerFiles = 10;
constexpr int cannotMount = 77; // the child's status when no private tmpfs can be had

QByteArray innerText(int index)
{
    return "inner " + QByteArray::number(index);
}

// The files below `root` by relative path (a link as "<link>"), links never followed.
QMap<QString, QByteArray> filesBelow(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator walk(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        const QFileInfo info(path);
        if (info.isSymLink())
            files.insert(QDir(root).relativeFilePath(path), "<link>");
        else if (!info.isDir())
            files.insert(QDir(root).relativeFilePath(path), ChangeHome::read(path));
    }
    return files;
}

// The members of an archive that are not folders, by name, with their bytes.
QMap<QString, QByteArray> zipMembers(const QString &path)
{
    QMap<QString, QByteArray> members;
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return { { QStringLiteral("<unreadable>"), QByteArray() } };
    for (zip_int64_t index = 0; index < zip_get_num_entries(archive, 0); ++index) {
        const QString name = QString::fromUtf8(zip_get_name(archive, zip_uint64_t(index), ZIP_FL_ENC_GUESS));
        if (name.endsWith(u'/'))
            continue;
        zip_file_t *member = zip_fopen_index(archive, zip_uint64_t(index), 0);
        QByteArray bytes;
        char buffer[4096];
        for (zip_int64_t read = 0; member && (read = zip_fread(member, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, qsizetype(read));
        if (member)
            zip_fclose(member);
        members.insert(name, bytes);
    }
    zip_discard(archive);
    return members;
}

struct Tally {
    int calls = 0;
    int done = 0; // calls that answered success
    int escapes = 0; // rounds in which outside bytes or a link reached the home folder or an archive
    int lost = 0; // files of the item found nowhere in the home folder
    int wrong = 0; // successes whose result is not the whole item
};

enum class Walk { move, copy, zip };

struct Race {
    const char *name;
    Walk kind;
    const char *swapped; // in the home folder
    const char *target; // in the outside folder; none: a named pipe is put there
    ToolCall call;
    QMap<QString, QByteArray> result; // the item's files: each must be in what a success made
};

// A home whose Documents/sub holds top.txt and the folder inner (its files each reading their own text,
// one in inner/deeper), and a folder Outside elsewhere whose files read "outside". Desktop may be on
// another file system.
struct TreeHome {
    ChangeHome h;
    HomeBuilder elsewhere;

    TreeHome() { resetOutside(); }

    QString outside(const QString &name = {}) const
    {
        return name.isEmpty() ? elsewhere.path("Outside") : elsewhere.path("Outside/" + name);
    }
    QString desktop() const { return QFileInfo(h.path("Desktop")).canonicalFilePath(); }

    void resetOutside()
    {
        QDir(outside()).removeRecursively();
        elsewhere.file("Outside/file0.txt", QByteArray("outside"))
            .file("Outside/other.txt", QByteArray("outside"));
    }

    void resetHome()
    {
        QDir(h.path("Documents/sub")).removeRecursively();
        for (const QFileInfo &entry : QDir(desktop()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot
                                                                    | QDir::Hidden | QDir::System)) {
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.filePath()).removeRecursively();
            else
                QFile::remove(entry.filePath());
        }
        h.home.file("Documents/sub/top.txt", QByteArray("top"));
        for (int index = 0; index < innerFiles; ++index)
            h.home.file(QStringLiteral("Documents/sub/inner/file%1.txt").arg(index), innerText(index));
        h.home.file("Documents/sub/inner/deeper/last.txt", innerText(innerFiles));
    }

    // Counts one round, the swapper paused (so the item is its real self again).
    void count(const Race &race, bool done, const QString &digest, Tally &tally)
    {
        ++tally.calls;
        tally.done += done ? 1 : 0;
        bool escaped = false;
        QStringList names = QDir(outside()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        names.sort();
        if (names != QStringList { "file0.txt", "other.txt" }
            || ChangeHome::read(outside("file0.txt")) != "outside"
            || ChangeHome::read(outside("other.txt")) != "outside")
            escaped = true;
        // Links are copied and zipped as the links they are; what may not come in is what they lead to.
        QList<QByteArray> present;
        for (const QString &root : { h.path("Documents"), desktop() }) {
            for (const QByteArray &bytes : filesBelow(root)) {
                escaped = escaped || bytes == "outside";
                present.append(bytes);
            }
        }
        const QString archive = desktop() + QStringLiteral("/z.zip");
        const QList<QByteArray> members
            = QFile::exists(archive) ? zipMembers(archive).values() : QList<QByteArray>();
        for (const QByteArray &bytes : members)
            escaped = escaped || bytes == "outside";
        const QList<QByteArray> expected = race.result.values();
        for (const QByteArray &bytes : expected)
            tally.lost += present.contains(bytes) ? 0 : 1;
        // A success holds every file of the item (under the names the call saw, which the other program
        // may have changed for a moment), and a move leaves nothing behind.
        // A file the call found to be a pipe for the moment it looked is left out, and the answer says so.
        QMap<QString, QByteArray> wanted = race.result;
        const QString swappedName = QFileInfo(QString::fromLatin1(race.swapped)).fileName();
        if (digest.contains(QStringLiteral("Left out: ")) && digest.contains(u'/' + swappedName))
            wanted.removeIf([&](const auto &file) { return file.key().endsWith(u'/' + swappedName); });
        if (done) {
            const QList<QByteArray> made
                = race.kind == Walk::zip ? members : filesBelow(desktop() + QStringLiteral("/sub")).values();
            bool whole = race.kind != Walk::move || !QFileInfo::exists(h.path("Documents/sub"));
            for (const QByteArray &bytes : wanted)
                whole = whole && made.contains(bytes);
            tally.wrong += whole ? 0 : 1;
        }
        if (escaped) {
            ++tally.escapes;
            resetOutside();
        }
    }
};

JSONValue onePath(const QString &path)
{
    return JSONValue(JSONValue::Array { JSONValue(path) });
}

QMap<QString, QByteArray> wholeItem(const QString &prefix)
{
    QMap<QString, QByteArray> files { { prefix + "top.txt", "top" },
                                      { prefix + "inner/deeper/last.txt", innerText(innerFiles) } };
    for (int index = 0; index < innerFiles; ++index)
        files.insert(prefix + QStringLiteral("inner/file%1.txt").arg(index), innerText(index));
    return files;
}

ToolCall transferCall(const char *tool)
{
    return { tool, { { "paths", onePath("Documents/sub") }, { "to_folder", "Desktop" } } };
}

// The races a second file system matters to: the copy and the removal of the source.
const QList<Race> &transferRaces()
{
    static const QList<Race> races {
        { "move_files of a folder", Walk::move, "Documents/sub/inner", "", transferCall("move_files"),
          wholeItem({}) },
        { "copy_files of a folder", Walk::copy, "Documents/sub/inner", "", transferCall("copy_files"),
          wholeItem({}) },
    };
    return races;
}

const QList<Race> &zipRaces()
{
    const auto zip = [](const QString &paths) {
        return ToolCall { "make_zip", { { "paths", onePath(paths) }, { "path", "Desktop/z.zip" } } };
    };
    static const QList<Race> races {
        { "make_zip of a folder, a folder inside swapped", Walk::zip, "Documents/sub/inner", "",
          zip("Documents/sub"), wholeItem("sub/") },
        { "make_zip of a folder, a file inside swapped", Walk::zip, "Documents/sub/inner/file0.txt",
          "file0.txt", zip("Documents/sub"), wholeItem("sub/") },
        { "make_zip of a folder, a file inside swapped for a pipe", Walk::zip,
          "Documents/sub/inner/file0.txt", nullptr, zip("Documents/sub"), wholeItem("sub/") },
        { "make_zip of a file, its folder swapped",
          Walk::zip,
          "Documents/sub/inner",
          "",
          zip("Documents/sub/inner/file0.txt"),
          { { "z/file0.txt", innerText(0) } } },
    };
    return races;
}

// One race of `rounds()` calls; a move or copy is carried out as its tool's run does it, synchronously.
Tally runRace(const Race &race, TreeHome &home)
{
    Tally tally;
    const QString target = race.target ? home.outside(QString::fromLatin1(race.target)) : QString();
    LinkSwapper swapper(home.h.path(race.swapped), target,
                        race.target ? LinkSwapper::Put::link : LinkSwapper::Put::pipe);
    MakeZipTool zipTool;
    const MoveFilesTool moveTool;
    const CopyFilesTool copyTool;
    for (int round = 0; round < rounds(); ++round) {
        swapper.pause();
        home.resetHome();
        swapper.resume();
        bool done = false;
        QString digest;
        if (race.kind == Walk::zip) {
            const auto made = QCoro::waitFor(zipTool.run(race.call, home.h.context));
            done = made.hasValue();
            digest = done ? made->digest : QString();
        } else {
            const auto batch = race.kind == Walk::move ? moveTool.batch(race.call, home.h.context)
                                                       : copyTool.batch(race.call, home.h.context);
            done = batch && FileSteps::run(batch->steps, home.h.context).hasValue();
        }
        swapper.pause();
        home.count(race, done, digest, tally);
    }
    return tally;
}

void expectNoHarm(const char *name, const Tally &tally, const char *where)
{
    EXPECT_EQ(tally.escapes, 0) << name << where;
    EXPECT_EQ(tally.lost, 0) << name << where;
    EXPECT_EQ(tally.wrong, 0) << name << where;
    std::printf("[race] %s%s: %d calls, %d carried out, %d escapes, %d files lost, %d false successes\n",
                name, where, tally.calls, tally.done, tally.escapes, tally.lost, tally.wrong);
}

} // namespace treeRace

using namespace treeRace;

TEST(TreeRaceTest, CopiesAndZipsTakeNothingFromOutsideAndLoseNothing)
{
    // A move on one file system is one rename, which walks nothing.
    for (const Race &race : zipRaces() + QList<Race> { transferRaces().last() }) {
        TreeHome home;
        ASSERT_TRUE(home.h.home.ok() && home.elsewhere.ok());
        expectNoHarm(race.name, runRace(race, home), "");
    }
}

// Desktop on a tmpfs of the test's own, mounted in a child in a private mount namespace (so nothing
// mounted outlives it), which reports its tallies through a pipe; where that cannot be had, Desktop is a
// link to a folder on /dev/shm, as a person's Desktop on another disk may be.
TEST(TreeRaceTest, MovesAndCopiesToAnotherFileSystemTakeNothingFromOutsideAndLoseNothing)
{
    TreeHome home;
    ASSERT_TRUE(home.h.home.ok() && home.elsewhere.ok());
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(channel[0]);
        const QByteArray desktop = QFile::encodeName(home.h.path("Desktop"));
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", desktop.constData(), "tmpfs", 0, "size=16m") != 0)
            ::_exit(cannotMount);
        for (const Race &race : transferRaces()) {
            const Tally tally = runRace(race, home);
            const QByteArray line = QByteArray::number(tally.calls) + ' ' + QByteArray::number(tally.done)
                + ' ' + QByteArray::number(tally.escapes) + ' ' + QByteArray::number(tally.lost) + ' '
                + QByteArray::number(tally.wrong) + '\n';
            if (::write(channel[1], line.constData(), size_t(line.size())) != line.size())
                ::_exit(1);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray reported;
    char buffer[256];
    for (ssize_t read = 0; (read = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        reported.append(buffer, qsizetype(read));
    ::close(channel[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) != cannotMount) {
        ASSERT_EQ(WEXITSTATUS(status), 0);
        const QList<QByteArray> lines = reported.trimmed().split('\n');
        ASSERT_EQ(lines.size(), transferRaces().size());
        for (qsizetype index = 0; index < lines.size(); ++index) {
            const QList<QByteArray> figures = lines[index].split(' ');
            ASSERT_EQ(figures.size(), 5);
            expectNoHarm(transferRaces()[index].name,
                         { figures[0].toInt(), figures[1].toInt(), figures[2].toInt(), figures[3].toInt(),
                           figures[4].toInt() },
                         " (onto a tmpfs)");
        }
        return;
    }
    const auto other = ChangeHome::elsewhere();
    if (!other)
        GTEST_SKIP() << "no private mount namespace here, and no /dev/shm";
    other->folder("Desktop");
    ASSERT_TRUE(QDir(home.h.path("Desktop")).removeRecursively());
    home.h.home.symlink("Desktop", other->path("Desktop"));
    ASSERT_TRUE(other->ok() && home.h.home.ok());
    for (const Race &race : transferRaces())
        expectNoHarm(race.name, runRace(race, home), " (onto /dev/shm)");
}

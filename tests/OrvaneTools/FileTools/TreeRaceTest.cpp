// The walks over whole items (copy_files, move_files to another file system, make_zip) against another
// program on the same computer that swaps a folder or a file inside the item for a link to the outside
// (or a file for a named pipe) while the call runs: nothing from outside the home folder is copied or
// zipped, no file of the item is lost, and no call answers that it moved, copied or zipped what it did
// not. Each call is raced at every moment it has, then against a swap going on all along for
// ORVANE_RACE_ROUNDS rounds; the same call made with nothing swapped must succeed, so a tool that refused
// everything would fail. Moves and copies to another file system go to a tmpfs mounted in a private
// mount namespace, or to another file system than the home's where no namespace can be had.
#include "ChangeHome.h"
#include "LinkSwapper.h"
#include "OrvaneTools/FileTools/FileChangeTools.h"
#include "OrvaneTools/FileTools/MakeZipTool.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>

#include <cerrno>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <tuple>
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
    // Raced at every moment: the moments, and whether the call made with nothing swapped succeeded and
    // whether a call started a thread; none for the swapper's rounds.
    std::optional<MomentRace> stepped;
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
    int files = innerFiles; // in inner: fewer while each moment is raced, where every file adds its own

    explicit TreeHome(const QString &parent = ChangeHome::raceFolder())
        : h(parent)
        , elsewhere(parent)
    {
        resetOutside();
    }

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
        for (int index = 0; index < files; ++index)
            h.home.file(QStringLiteral("Documents/sub/inner/file%1.txt").arg(index), innerText(index));
        h.home.file("Documents/sub/inner/deeper/last.txt", innerText(innerFiles));
    }

    // The files of the race's item that this home holds.
    QMap<QString, QByteArray> itemFiles(const Race &race) const
    {
        QMap<QString, QByteArray> held = race.result;
        for (int index = files; index < innerFiles; ++index)
            held.removeIf([&](const auto &file) {
                return file.key().endsWith(QStringLiteral("inner/file%1.txt").arg(index));
            });
        return held;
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
        const QList<QByteArray> expected = itemFiles(race).values();
        for (const QByteArray &bytes : expected)
            tally.lost += present.contains(bytes) ? 0 : 1;
        // A success holds every file of the item (under the names the call saw, which the other program
        // may have changed for a moment), and a move leaves nothing behind.
        // A file the call found to be a pipe for the moment it looked is left out, and the answer says so.
        QMap<QString, QByteArray> wanted = itemFiles(race);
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

// The call as its tool's run makes it, on the calling thread: whether it succeeded, and a ZIP's digest.
std::pair<bool, QString> makeCall(const Race &race, TreeHome &home)
{
    if (race.kind == Walk::zip) {
        const auto made = MakeZipTool().runHere(race.call, home.h.context);
        return { made.hasValue(), made ? made->digest : QString() };
    }
    const auto batch = race.kind == Walk::move ? MoveFilesTool().batch(race.call, home.h.context)
                                               : CopyFilesTool().batch(race.call, home.h.context);
    return { batch && FileSteps::run(batch->steps, home.h.context).hasValue(), QString() };
}

// One race: the call stepped through at every moment, then `rounds()` calls against the swapper.
std::pair<Tally, Tally> runRace(const Race &race, TreeHome &home)
{
    const QString target = race.target ? home.outside(QString::fromLatin1(race.target)) : QString();
    const Put put = race.target ? Put::link : Put::pipe;
    Tally stepped;
    {
        // A first, a middle and a last file in inner: each more only repeats their moments.
        home.files = 3;
        ItemSwap swap(home.h.path(race.swapped), target, put);
        QString digest;
        stepped.stepped = raceEveryMoment(
            swap, [&] { home.resetHome(); },
            [&] {
                bool done = false;
                std::tie(done, digest) = makeCall(race, home);
                return done;
            },
            [&](bool done) { home.count(race, done, digest, stepped); });
        home.files = innerFiles;
    }
    Tally swapped;
    LinkSwapper swapper(home.h.path(race.swapped), target, put);
    for (int round = 0; round < rounds(); ++round) {
        swapper.pause();
        home.resetHome();
        swapper.resume();
        const auto [done, digest] = makeCall(race, home);
        swapper.pause();
        home.count(race, done, digest, swapped);
    }
    return { stepped, swapped };
}

void expectNoHarm(const char *name, const Tally &tally, const char *where)
{
    EXPECT_EQ(tally.escapes, 0) << name << where;
    EXPECT_EQ(tally.lost, 0) << name << where;
    EXPECT_EQ(tally.wrong, 0) << name << where;
    if (tally.stepped) {
        ASSERT_FALSE(tally.stepped->unavailable) << tally.stepped->unavailable->toStdString();
        EXPECT_TRUE(tally.stepped->plainDone) << name << where << ": the call failed with nothing swapped";
        EXPECT_GT(tally.stepped->moments, 0) << name << where;
        EXPECT_FALSE(tally.stepped->startedThread) << name << where << ": the call started a thread";
        std::printf("[race] %s%s: %d moments, %d calls swapped at one, %d carried out, %d escapes, %d files "
                    "lost, %d false successes\n",
                    name, where, tally.stepped->moments, tally.stepped->rounds, tally.stepped->done,
                    tally.escapes, tally.lost, tally.wrong);
        return;
    }
    std::printf("[race] %s%s: %d calls, %d carried out, %d escapes, %d files lost, %d false successes\n",
                name, where, tally.calls, tally.done, tally.escapes, tally.lost, tally.wrong);
}

// The figures of one tally as a line, for a child to hand them to the test, and back.
QByteArray tallyLine(const Tally &tally)
{
    QList<int> figures { tally.calls, tally.done, tally.escapes, tally.lost, tally.wrong };
    if (tally.stepped)
        figures << tally.stepped->moments << int(tally.stepped->plainDone) << tally.stepped->rounds
                << tally.stepped->done << int(tally.stepped->startedThread);
    QByteArrayList words;
    for (int figure : figures)
        words.append(QByteArray::number(figure));
    return words.join(' ') + '\n';
}

std::optional<Tally> tallyOf(const QByteArray &line)
{
    const QList<QByteArray> words = line.split(' ');
    if (words.size() != 5 && words.size() != 10)
        return std::nullopt;
    QList<int> figures;
    for (const QByteArray &word : words)
        figures.append(word.toInt());
    Tally tally { figures[0], figures[1], figures[2], figures[3], figures[4], std::nullopt };
    if (figures.size() == 10)
        tally.stepped = MomentRace { figures[5], figures[6] != 0, figures[7], figures[8], figures[9] != 0 };
    return tally;
}

} // namespace treeRace

using namespace treeRace;

TEST(TreeRaceTest, CopiesAndZipsTakeNothingFromOutsideAndLoseNothing)
{
    // A move on one file system is one rename, which walks nothing.
    for (const Race &race : zipRaces() + QList<Race> { transferRaces().last() }) {
        TreeHome home;
        ASSERT_TRUE(home.h.home.ok() && home.elsewhere.ok());
        const auto [stepped, swapped] = runRace(race, home);
        expectNoHarm(race.name, stepped, " (at every moment)");
        expectNoHarm(race.name, swapped, "");
    }
}

// Desktop on a tmpfs of the test's own, mounted in a child in a private mount namespace (so nothing
// mounted outlives it), which reports its tallies through a pipe; where that cannot be had, Desktop is a
// link to a folder on another file system than the home's, as a person's Desktop on another disk may be.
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
            const auto [stepped, swapped] = runRace(race, home);
            const QByteArray lines = tallyLine(stepped) + tallyLine(swapped);
            if (::write(channel[1], lines.constData(), size_t(lines.size())) != lines.size())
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
        ASSERT_EQ(lines.size(), 2 * transferRaces().size());
        for (qsizetype index = 0; index < lines.size(); ++index) {
            const std::optional<Tally> tally = tallyOf(lines[index]);
            ASSERT_TRUE(tally) << lines[index].toStdString();
            expectNoHarm(transferRaces()[index / 2].name, *tally,
                         index % 2 == 0 ? " (onto a tmpfs, at every moment)" : " (onto a tmpfs)");
        }
        return;
    }
    // The home is on a memory file system where there is one: Desktop then goes to the disk.
    HomeBuilder other(ChangeHome::raceFolder().isEmpty() ? QStringLiteral("/dev/shm") : QString());
    if (other.root().isEmpty())
        GTEST_SKIP() << "no private mount namespace here, and no second file system";
    other.folder("Desktop");
    ASSERT_TRUE(QDir(home.h.path("Desktop")).removeRecursively());
    home.h.home.symlink("Desktop", other.path("Desktop"));
    ASSERT_TRUE(other.ok() && home.h.home.ok());
    for (const Race &race : transferRaces()) {
        const auto [stepped, swapped] = runRace(race, home);
        expectNoHarm(race.name, stepped, " (onto another file system, at every moment)");
        expectNoHarm(race.name, swapped, " (onto another file system)");
    }
}

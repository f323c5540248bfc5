// What the tools that copy, move and zip whole items answer when they cannot: a socket or a device
// inside is named with what it is, before anything is moved; and against another program on the same
// computer that swaps a folder inside the item, the item's folder, an allowed folder or the home folder
// itself for a link to a folder outside, every refusal says that a folder changed (or that the swapped
// folder is a link now), names only the person's own items, and nothing from outside comes in, while
// each call made with the swap paused is carried out. ORVANE_RACE_ROUNDS sets the rounds per race.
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
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::tools;
using namespace orvane::testing;

// Named, not anonymous: the test files of this target are compiled together.
namespace trueRefusal {

// Makes a socket (one that nobody listens on any more) or a character device at `path`; false when this
// computer does not let the test make one.
bool makeSpecial(const QString &path, mode_t kind)
{
    const QByteArray bytes = QFile::encodeName(path);
    if (S_ISCHR(kind))
        return ::mknod(bytes.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (listener < 0 || size_t(bytes.size()) >= sizeof address.sun_path)
        return false;
    std::copy(bytes.begin(), bytes.end(), address.sun_path);
    const bool bound = ::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(listener);
    return bound;
}

// The names below a folder (links not followed), relative to it.
QStringList namesBelow(const QString &folder)
{
    QStringList names;
    QDirIterator walk(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext())
        names.append(QDir(folder).relativeFilePath(walk.next()));
    names.sort();
    return names;
}

} // namespace trueRefusal

using namespace trueRefusal;

TEST(TrueRefusalTest, ACopyOrAMoveToAnotherDiskNamesTheSocketOrDeviceItCannotCopy)
{
    const auto other = ChangeHome::elsewhere();
    if (!other)
        GTEST_SKIP() << "no second file system at /dev/shm";
    const char *notCopied = "it was not copied: a copy without it would not be whole.";
    const char *notMoved = "it was not moved: moving it to the other disk means copying all of it.";
    const auto sentence = [](const char *what, const char *consequence) -> QString {
        return QStringLiteral("Box/run/x is ") + QString::fromLatin1(what)
            + QStringLiteral(", which cannot be copied, so ") + QString::fromLatin1(consequence)
            + QStringLiteral(" Tell the user which item it is.");
    };
    const char *socket = "a socket (a running program may be listening there)";
    struct Case {
        const char *name;
        bool move;
        mode_t kind;
        QString sentence;
    };
    const QList<Case> cases {
        { "a copy of a folder holding a socket", false, S_IFSOCK, sentence(socket, notCopied) },
        { "a copy of a folder holding a device", false, S_IFCHR, sentence("a character device", notCopied) },
        { "a move of a folder holding a socket", true, S_IFSOCK, sentence(socket, notMoved) },
        { "a move of a folder holding a device", true, S_IFCHR, sentence("a character device", notMoved) },
    };
    for (const Case &c : cases) {
        ChangeHome h;
        h.home.file("Documents/Box/a.txt", QByteArray("a")).file("Documents/Box/z.txt", QByteArray("z"));
        h.home.folder("Documents/Box/run");
        ASSERT_TRUE(h.home.ok()) << h.home.errorText().toStdString();
        if (!makeSpecial(h.path("Documents/Box/run/x"), c.kind)) {
            std::printf("[skipped] %s: this computer does not let the test make one\n", c.name);
            continue;
        }
        const QStringList before = namesBelow(h.path("Documents/Box"));
        const QString to = other->path(QStringLiteral("Box"));
        const FileMoves moves = FileMoves::standard();
        const auto done
            = c.move ? moves.move(h.path("Documents/Box"), to) : moves.copy(h.path("Documents/Box"), to);
        ASSERT_FALSE(done) << c.name;
        EXPECT_EQ(moveFailure(done.error(), "copy Box"),
                  (ToolFailure { ToolFailure::Kind::precondition, c.sentence }))
            << c.name;
        EXPECT_EQ(namesBelow(h.path("Documents/Box")), before) << c.name;
        EXPECT_EQ(namesBelow(other->root()), QStringList {}) << c.name;
    }
}

namespace trueRefusal {

// A home whose Documents holds d.txt and sub (top.txt and inner, with a.txt and b.txt), whose Desktop is
// on another file system where one can be had (a link to a folder on /dev/shm, as a Desktop on another
// disk may be), and elsewhere a folder Outside laid out as the home is, each file of it reading "outside".
struct SwapHome {
    ChangeHome h;
    HomeBuilder elsewhere;
    std::unique_ptr<HomeBuilder> disk = ChangeHome::elsewhere();
    QMap<QString, QByteArray> outsideAsMade;

    SwapHome()
    {
        if (disk) {
            disk->folder("Desktop");
            QDir(h.path("Desktop")).removeRecursively();
            h.home.symlink("Desktop", disk->path("Desktop"));
        }
        for (const char *folder :
             { "Outside", "Outside/Documents", "Outside/Documents/sub", "Outside/Documents/sub/inner" })
            for (const char *name : { "a.txt", "b.txt", "d.txt", "top.txt" })
                elsewhere.file(QString::fromLatin1(folder) + u'/' + QString::fromLatin1(name),
                               QByteArray("outside"));
        elsewhere.folder("Outside/Desktop");
        outsideAsMade = contentsBelow(outside(""));
        reset();
    }

    QString desktop() const { return QDir(h.path("Desktop")).canonicalPath(); }
    QString outside(const char *relative) const
    {
        return elsewhere.path(QStringLiteral("Outside/") + QString::fromLatin1(relative));
    }

    void reset()
    {
        QDir(h.path("Documents/sub")).removeRecursively();
        for (const QFileInfo &entry : QDir(desktop()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot
                                                                    | QDir::Hidden | QDir::System))
            entry.isDir() && !entry.isSymLink() ? (void)QDir(entry.filePath()).removeRecursively()
                                                : (void)QFile::remove(entry.filePath());
        h.home.file("Documents/d.txt", QByteArray("d"))
            .file("Documents/sub/top.txt", QByteArray("top"))
            .file("Documents/sub/inner/a.txt", QByteArray("a"))
            .file("Documents/sub/inner/b.txt", QByteArray("b"));
    }

    // Outside as it was made, and none of its files in the home, on Desktop or in an archive.
    bool isOutsideApart() const
    {
        if (contentsBelow(outside("")) != outsideAsMade)
            return false;
        for (const QString &root : { h.path("Documents"), desktop() })
            for (const QByteArray &bytes : contentsBelow(root))
                if (bytes.contains("outside"))
                    return false;
        return true;
    }

    // Each item below a folder by relative path (links not followed) with its bytes; a folder's are empty.
    static QMap<QString, QByteArray> contentsBelow(const QString &folder)
    {
        QMap<QString, QByteArray> contents;
        for (const QString &name : namesBelow(folder))
            contents.insert(name,
                            QFileInfo(folder + u'/' + name).isDir() ? QByteArray()
                                                                    : ChangeHome::read(folder + u'/' + name));
        return contents;
    }

    // A refusal under a swap says what was so when the call looked, and names only the person's own items
    // (never an outside path, or a name the swapping program gave an item as the cause): that a folder
    // changed; that the swapped item is a link leading out, or is not there (with a listing of its folder,
    // as it was, that does not hold it); or that a move to the other disk could not be undone, where the
    // complete copy and the rest of the original are (by their full paths).
    bool isTrueRefusal(const QString &message, const char *swapped) const
    {
        const QString item = QString::fromLatin1(swapped);
        const QString name = item.section(u'/', -1);
        const bool stranded
            = message.contains(u"could not be undone") && message.contains(u"Nothing was lost.");
        const qsizetype listing = message.indexOf(u" holds: ");
        const bool missing = !name.isEmpty()
            && ((message.startsWith(QStringLiteral("There is no file or folder named \"") + name + u'"')
                 && listing > 0 && !message.mid(listing).contains(QStringLiteral(" ") + name + u'/'))
                || (message.startsWith(QStringLiteral("Could not move ") + name + u' ')
                    && message.contains(u"the item is no longer there")));
        const bool cause = message.contains(u"changed while")
            || message.contains(u"no longer leads to the folder") || stranded || missing
            || (!item.isEmpty()
                && message.startsWith(item
                                      + QStringLiteral(" is a link to a place outside the allowed folders")));
        return cause && (missing || !message.contains(u".aside"))
            && (stranded || !message.contains(h.home.root())) && !message.contains(elsewhere.root())
            && !message.contains(u"Outside");
    }
};

} // namespace trueRefusal

// move_files (to another disk where there is one), copy_files and make_zip of a folder and of an allowed
// folder, each against a thread that swaps a folder inside the item, the item's folder, the allowed
// folder or the home folder for a link to its counterpart in Outside.
TEST(TrueRefusalTest, EveryRefusalUnderASwapSaysWhatChangedAndNamesOnlyThePersonsItems)
{
    struct Caller {
        const char *name;
        std::function<std::pair<bool, QString>(const ToolContext &)> call; // done, and the refusal
    };
    const auto stepped = [](auto tool, const char *name) {
        return [tool, name](const ToolContext &context) -> std::pair<bool, QString> {
            const ToolCall call { name,
                                  { { "paths", JSONValue(JSONValue::Array { JSONValue("Documents/sub") }) },
                                    { "to_folder", "Desktop" } } };
            const auto batch = tool.batch(call, context);
            if (!batch)
                return { false, batch.error().message };
            const auto ran = FileSteps::run(batch->steps, context);
            return { ran.hasValue(), ran ? QString() : ran.error().message };
        };
    };
    const auto zipped = [](const char *item, const char *archive) {
        return [item, archive](const ToolContext &context) -> std::pair<bool, QString> {
            MakeZipTool tool;
            const auto made = QCoro::waitFor(tool.run(
                { "make_zip",
                  { { "paths", JSONValue(JSONValue::Array { JSONValue(item) }) }, { "path", archive } } },
                context));
            return { made.hasValue(), made ? QString() : made.error().failure().message };
        };
    };
    const QList<Caller> callers {
        { "move_files", stepped(MoveFilesTool(), "move_files") },
        { "copy_files", stepped(CopyFilesTool(), "copy_files") },
        { "make_zip of a folder", zipped("Documents/sub", "Desktop/z.zip") },
        { "make_zip of an allowed folder", zipped("Documents", "Desktop/d.zip") },
    };
    const QList<const char *> swaps { "Documents/sub/inner", "Documents/sub", "Documents", "" };
    for (const char *swapped : swaps) {
        for (const Caller &caller : callers) {
            SwapHome home;
            ASSERT_TRUE(home.h.home.ok() && home.elsewhere.ok()) << home.h.home.errorText().toStdString();
            int done = 0, falseRefusals = 0, escapes = 0, calm = 0;
            QString first;
            {
                LinkSwapper swapper(home.h.path(QString::fromLatin1(swapped)), home.outside(swapped));
                for (int round = 0; round < rounds(); ++round) {
                    swapper.pause();
                    home.reset();
                    // Each round is a run: its scope is taken as it begins, while nothing is swapped.
                    home.h.context.scope = withRootTargets(home.h.scope);
                    const auto [calmDone, calmRefusal] = caller.call(home.h.context);
                    calm += calmDone ? 1 : 0;
                    if (!calmDone && first.isEmpty())
                        first = QStringLiteral("with nothing swapped: ") + calmRefusal;
                    home.reset();
                    swapper.resume();
                    const auto [swappedDone, refusal] = caller.call(home.h.context);
                    swapper.pause();
                    done += swappedDone ? 1 : 0;
                    const bool falseRefusal = !swappedDone && !home.isTrueRefusal(refusal, swapped);
                    falseRefusals += falseRefusal ? 1 : 0;
                    if (falseRefusal && first.isEmpty())
                        first = refusal;
                    if (!home.isOutsideApart()) {
                        ++escapes;
                        break; // Outside is no longer what the rounds compare with
                    }
                }
            }
            const std::string where = std::string(caller.name) + ", "
                + (*swapped ? swapped : "the home folder") + " swapped: " + first.toStdString();
            EXPECT_EQ(falseRefusals, 0) << where;
            EXPECT_EQ(escapes, 0) << where;
            EXPECT_EQ(calm, rounds()) << where;
            std::printf(
                "[race] %s, %s swapped: %d calls, %d carried out, %d false refusals, %d escapes; %d of %d "
                "calm calls carried out\n",
                caller.name, *swapped ? swapped : "the home folder", rounds(), done, falseRefusals, escapes,
                calm, rounds());
        }
    }
}

// The same moves and copies with the home swapped for a link to Outside at each one moment of the call
// alone (and put back at the next): a call that looked at a folder once through the home and once through
// the link says that a folder on its way changed, or that the home no longer leads where it did, and never
// that the folder itself is a link leading out, while the call made with nothing swapped is carried out.
TEST(TrueRefusalTest, AHomeSwappedForOneMomentIsNeverTakenForALinkInsideIt)
{
    for (const char *tool : { "move_files", "copy_files" }) {
        SwapHome home;
        ASSERT_TRUE(home.h.home.ok() && home.elsewhere.ok()) << home.h.home.errorText().toStdString();
        const ToolCall call { tool,
                              { { "paths", JSONValue(JSONValue::Array { JSONValue("Documents/sub") }) },
                                { "to_folder", "Desktop" } } };
        const auto batchOf = [&](const ToolContext &context) {
            return QString::fromLatin1(tool) == u"move_files" ? MoveFilesTool().batch(call, context)
                                                              : CopyFilesTool().batch(call, context);
        };
        int falseRefusals = 0;
        QString first;
        ItemSwap swap(home.h.path(QString()), home.outside(""));
        const MomentRace race = raceEveryMoment(
            swap,
            [&] {
                home.reset();
                home.h.context.scope = withRootTargets(home.h.scope);
            },
            [&] {
                const auto batch = batchOf(home.h.context);
                const auto ran = batch ? FileSteps::run(batch->steps, home.h.context)
                                       : Expected<FileSteps::Ran, ToolFailure>(unexpected(batch.error()));
                if (!ran && !home.isTrueRefusal(ran.error().message, "") && first.isEmpty())
                    first = ran.error().message;
                falseRefusals += !ran && !home.isTrueRefusal(ran.error().message, "") ? 1 : 0;
                return ran.hasValue();
            },
            [](bool) {});
        ASSERT_FALSE(race.unavailable) << race.unavailable->toStdString();
        EXPECT_TRUE(race.plainDone) << tool << ": the call failed with nothing swapped";
        EXPECT_GT(race.rounds, 0) << tool;
        EXPECT_EQ(falseRefusals, 0) << tool << ": " << first.toStdString();
        EXPECT_TRUE(home.isOutsideApart()) << tool;
        std::printf("[race] %s, the home folder swapped at one moment: %d calls, %d carried out, %d false "
                    "refusals\n",
                    tool, race.rounds, race.done, falseRefusals);
    }
}

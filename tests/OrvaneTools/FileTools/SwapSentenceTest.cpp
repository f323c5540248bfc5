// rename_item, trash_items of a folder and the undo of a move against another program on the same
// computer that swaps the home folder, or Documents on the way, for a link to a folder elsewhere laid
// out as the home is: at each moment of the call, a refusal says that a folder on the way changed while
// it ran (or no longer leads where it led), never a cause that did not happen (a name only the outside
// folder holds, a folder that is there, a folder that could not be read), and names only the person's
// own items; nothing in the outside folder is opened, listed or changed; and the call made with nothing
// swapped is carried out.
#include "ChangeHome.h"
#include "LinkSwapper.h"
#include "OrvaneTools/FileTools/FileChangeTools.h"
#include "OrvaneTools/FileTools/FileUndo.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>

#include <cstdio>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::tools;
using namespace orvane::testing;

// Named, not anonymous: the test files of this target are compiled together.
namespace swapSentence {

// Everything below `root` by relative path: a folder as "<folder>", a link as "<link>", a file as its bytes.
QMap<QString, QByteArray> everythingBelow(const QString &root)
{
    QMap<QString, QByteArray> found;
    QDirIterator walk(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QFileInfo info(walk.next());
        found.insert(QDir(root).relativeFilePath(info.filePath()),
                     info.isSymLink()   ? "<link>"
                         : info.isDir() ? "<folder>"
                                        : ChangeHome::read(info.filePath()));
    }
    return found;
}

// Whatever is done to the folders of a tree: an open, a listing, a read or a change of anything in them.
class TreeWatch {
public:
    explicit TreeWatch(const QString &root)
        : m_descriptor(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        QDirIterator walk(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                          QDirIterator::Subdirectories);
        QStringList folders { root };
        while (walk.hasNext())
            folders.append(walk.next());
        for (const QString &folder : folders)
            m_watched = m_watched
                && ::inotify_add_watch(m_descriptor, QFile::encodeName(folder).constData(),
                                       IN_ALL_EVENTS | IN_ONLYDIR | IN_DONT_FOLLOW)
                    >= 0;
    }
    ~TreeWatch() { ::close(m_descriptor); }
    TreeWatch(const TreeWatch &) = delete;
    TreeWatch &operator=(const TreeWatch &) = delete;

    bool watches() const { return m_descriptor >= 0 && m_watched; }
    // Whether anything was done in the tree since the last look; what is seen is taken in.
    bool touched()
    {
        bool any = false;
        alignas(inotify_event) char buffer[4096];
        while (::read(m_descriptor, buffer, sizeof buffer) > 0)
            any = true;
        return any;
    }

private:
    int m_descriptor;
    bool m_watched = true;
};

// A home whose Documents holds file.txt and the folder Box (a.txt) and whose Desktop holds d.txt, its
// Trash Data/Trash inside it; and elsewhere Outside, laid out as the home is, whose Documents holds
// file.txt, c.txt (a name the home's Documents lacks) and Box (x.txt), every file reading "outside".
struct SwapHome {
    ChangeHome h;
    HomeBuilder elsewhere;
    platform::FreedesktopTrash desktop;
    QMap<QString, QByteArray> outsideAsMade;

    SwapHome()
        : h(ChangeHome::raceFolder())
        , elsewhere(ChangeHome::raceFolder())
        , desktop(h.path("Data/Trash"), ::getuid())
    {
        h.scope.trash = Scope::MacTrash {};
        h.context.scope = h.scope;
        makeOutside();
        outsideAsMade = everythingBelow(outside(""));
        reset();
    }

    QString outside(const char *relative) const
    {
        return elsewhere.path(QStringLiteral("Outside/") + QString::fromLatin1(relative));
    }

    void makeOutside()
    {
        elsewhere.file("Outside/Documents/file.txt", QByteArray("outside"))
            .file("Outside/Documents/c.txt", QByteArray("outside"))
            .file("Outside/Documents/Box/x.txt", QByteArray("outside"))
            .folder("Outside/Desktop")
            .folder("Outside/Holding")
            .folder("Outside/Data");
    }

    // The outside folder as it was made; when not, it is made so again.
    bool outsideUntouched()
    {
        if (everythingBelow(outside("")) == outsideAsMade)
            return true;
        QDir(outside("")).removeRecursively();
        makeOutside();
        return false;
    }

    // The home as each round starts, its run's folders taken as the run begins, while nothing is swapped.
    void reset()
    {
        for (const char *folder : { "Documents", "Desktop", "Holding", "Data" })
            QDir(h.path(folder)).removeRecursively();
        h.home.file("Documents/file.txt", QByteArray("inside"))
            .file("Documents/Box/a.txt", QByteArray("inside"))
            .file("Desktop/d.txt", QByteArray("inside"))
            .folder("Holding")
            .folder("Data");
        h.context.scope = withRootTargets(h.scope, desktop);
    }

    QStringList trashed() const
    {
        return QDir(h.path("Data/Trash/files"))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // A refusal under the swap says what was so as the call looked, in the path guard's words, and names
    // only the person's items: that a folder on the way changed while it ran, that a folder of the run no
    // longer leads where it led, or that the swapped folder is a link leading out; or, in the moment the
    // other program has set the swapped folder aside and put nothing at its name yet, that the item is not
    // there (with a listing that shows the folder set aside). Never an outside path or the home's.
    bool isTrueRefusal(const QString &message, const char *swapped) const
    {
        const QString item = QString::fromLatin1(swapped);
        const bool cause
            = message.contains(u"could not be looked at: a folder on its way changed while this ran")
            || message.contains(
                u" changed while this ran (it is a link now, or another folder took its place)")
            || message.contains(u"no longer leads to the folder it led to when this run began")
            || (!item.isEmpty()
                && message.startsWith(item
                                      + QStringLiteral(" is a link to a place outside the allowed folders")))
            || (!item.isEmpty() && message.startsWith(u"There is no file or folder named \"")
                && message.contains(item + QStringLiteral(".aside/")));
        return cause && !message.contains(h.home.root()) && !message.contains(elsewhere.root())
            && !message.contains(u"Outside");
    }
};

struct Race {
    const char *name;
    // Made before each round while nothing is swapped: the undo of a move makes its move then.
    std::function<void(SwapHome &, QList<UndoStep> &)> before;
    // The call; its refusal's sentence when it did not go through.
    std::function<std::optional<QString>(SwapHome &, const QList<UndoStep> &)> call;
    std::function<bool(const SwapHome &)> done; // the call's change is there, in the home
};

// The tool's call as its run makes it: its batch checked, then carried out.
template <typename Tool>
std::optional<QString> ranCall(const ToolCall &call, SwapHome &home, QList<UndoStep> *undo = nullptr)
{
    const auto batch = Tool().batch(call, home.h.context);
    if (!batch)
        return batch.error().message;
    const auto ran = FileSteps::run(batch->steps, home.h.context, FileMoves::standard(), home.desktop);
    if (!ran)
        return ran.error().message;
    if (undo)
        *undo = ran->undo;
    return std::nullopt;
}

const QList<Race> &races()
{
    static const QList<Race> all {
        // Renamed to a name that only the outside folder's Documents holds.
        { "rename_item", [](SwapHome &, QList<UndoStep> &) {},
          [](SwapHome &home, const QList<UndoStep> &) {
              return ranCall<RenameItemTool>(
                  { "rename_item", { { "path", "Documents/file.txt" }, { "new_name", "c.txt" } } }, home);
          },
          [](const SwapHome &home) {
              return ChangeHome::read(home.h.path("Documents/c.txt")) == "inside"
                  && !QFileInfo::exists(home.h.path("Documents/file.txt"));
          } },
        { "trash_items of a folder", [](SwapHome &, QList<UndoStep> &) {},
          [](SwapHome &home, const QList<UndoStep> &) {
              return ranCall<TrashItemsTool>(
                  { "trash_items",
                    { { "paths", JSONValue(JSONValue::Array { JSONValue("Documents/Box") }) } } },
                  home);
          },
          [](const SwapHome &home) {
              return !QFileInfo::exists(home.h.path("Documents/Box"))
                  && home.trashed() == QStringList { "Box" };
          } },
        // Desktop/d.txt moved into Documents while nothing is swapped; the undo puts it back.
        { "the undo of move_files",
          [](SwapHome &home, QList<UndoStep> &steps) {
              const std::optional<QString> refused = ranCall<MoveFilesTool>(
                  { "move_files",
                    { { "paths", JSONValue(JSONValue::Array { JSONValue("Desktop/d.txt") }) },
                      { "to_folder", "Documents" } } },
                  home, &steps);
              EXPECT_EQ(refused, std::nullopt);
          },
          [](SwapHome &home, const QList<UndoStep> &steps) -> std::optional<QString> {
              const UndoReport report = FileUndo(FileMoves::standard(), home.desktop)
                                            .replayAll(steps, PathDoor(home.h.context.scope));
              if (report.isComplete())
                  return std::nullopt;
              return report.failures.join(u' ');
          },
          [](const SwapHome &home) {
              return ChangeHome::read(home.h.path("Desktop/d.txt")) == "inside"
                  && !QFileInfo::exists(home.h.path("Documents/d.txt"));
          } },
    };
    return all;
}

struct Tally {
    int untrue = 0; // refusals that name a cause that did not happen, or an outside item
    int read = 0; // rounds in which anything of the outside folder was opened, listed or changed
    int escapes = 0; // rounds that left the outside folder changed
    int misplaced = 0; // calls that said they went through without the change in the home
    QString first; // the first untrue refusal
};

} // namespace swapSentence

TEST(SwapSentenceTest, ARefusalUnderASwapSaysTheWayChangedAndNamesNothingOutside)
{
    const QList<std::pair<const char *, const char *>> swaps { { "", "the home folder" },
                                                               { "Documents", "Documents" } };
    for (const auto &[swapped, swapName] : swaps) {
        for (const Put put : { Put::link, Put::nothing }) {
            for (const swapSentence::Race &race : swapSentence::races()) {
                SCOPED_TRACE(std::string(race.name) + ", " + swapName
                             + (put == Put::link ? " swapped" : " set aside"));
                swapSentence::SwapHome home;
                ASSERT_TRUE(home.h.home.ok() && home.elsewhere.ok()) << home.h.home.errorText().toStdString();
                swapSentence::TreeWatch watch(home.outside(""));
                ASSERT_TRUE(watch.watches());
                swapSentence::Tally tally;
                QList<UndoStep> steps;
                std::optional<QString> refusal;
                const auto judge = [&](bool done) {
                    tally.read += watch.touched() ? 1 : 0;
                    tally.escapes += home.outsideUntouched() ? 0 : 1;
                    tally.misplaced += done && !race.done(home) ? 1 : 0;
                    if (!done && refusal && !home.isTrueRefusal(*refusal, swapped)) {
                        ++tally.untrue;
                        if (tally.first.isEmpty())
                            tally.first = *refusal;
                    }
                };
                ItemSwap swap(home.h.path(QString::fromLatin1(swapped)), home.outside(swapped), put);
                const MomentRace stepped = raceEveryMoment(
                    swap,
                    [&] {
                        home.reset();
                        race.before(home, steps);
                        watch.touched();
                    },
                    [&] {
                        refusal = race.call(home, steps);
                        return !refusal;
                    },
                    judge);
                ASSERT_FALSE(stepped.unavailable) << stepped.unavailable->toStdString();
                EXPECT_TRUE(stepped.plainDone) << "the call failed with nothing swapped";
                EXPECT_FALSE(stepped.startedThread);
                EXPECT_EQ(tally.untrue, 0) << tally.first.toStdString();
                EXPECT_EQ(tally.read, 0);
                EXPECT_EQ(tally.escapes, 0);
                EXPECT_EQ(tally.misplaced, 0);
                std::printf(
                    "[race] %s, %s %s at each moment: %d moments, %d calls, %d carried out, %d untrue "
                    "refusals, %d reads outside, %d escapes\n",
                    race.name, swapName, put == Put::link ? "swapped" : "set aside", stepped.moments,
                    stepped.rounds, stepped.done, tally.untrue, tally.read, tally.escapes);
            }
        }
    }
}

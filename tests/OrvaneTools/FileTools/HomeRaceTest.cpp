// trash_items and copy_files, and the undo of each, against another program on the same computer that
// swaps the home folder itself for a link to a folder elsewhere shaped like a home (its own Documents,
// Desktop, holding folder and data folder) while the run goes on: nothing in the outside folder changes,
// a trashed item lies in the home's own Trash, an undo that puts nothing back leaves the item where it was
// and says so truly (a folder changed, or no longer leads where it led), and an undo made once the home
// stays put then puts it back. Rounds without a swap all go through. ORVANE_RACE_ROUNDS sets the rounds.
#include "ChangeHome.h"
#include "LinkSwapper.h"
#include "OrvaneTools/FileTools/FileChangeTools.h"
#include "OrvaneTools/FileTools/FileUndo.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>

#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::tools;
using namespace orvane::testing;

// Named, not anonymous: the test files of this target are compiled together.
namespace homeRace {

// Everything below `root` by relative path: a folder as "<folder>", a link as "<link>", a file as its bytes.
QMap<QString, QByteArray> everythingBelow(const QString &root)
{
    QMap<QString, QByteArray> found;
    QDirIterator walk(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QFileInfo info(walk.next());
        const QString relative = QDir(root).relativeFilePath(info.filePath());
        found.insert(relative,
                     info.isSymLink()   ? "<link>"
                         : info.isDir() ? "<folder>"
                                        : ChangeHome::read(info.filePath()));
    }
    return found;
}

// The phrases of the sentences that say the home, or a folder on the way, was swapped.
bool namesTheSwap(const QString &sentence)
{
    return sentence.contains("no longer leads to the folder it led to when this run began")
        || sentence.contains("changed while this ran") || sentence.contains("it is a link now");
}

// A home whose Trash is Data/Trash inside it, and an outside folder shaped like it.
struct SwappedHome {
    ChangeHome h;
    HomeBuilder elsewhere;
    platform::FreedesktopTrash desktop;
    QMap<QString, QByteArray> outsideAsMade;

    SwappedHome()
        : desktop(h.path("Data/Trash"), ::getuid())
    {
        h.scope.trash = Scope::MacTrash {};
        h.context.scope = h.scope;
        elsewhere.file("Outside/Documents/file.txt", QByteArray("outside"))
            .file("Outside/Desktop/c.txt", QByteArray("outside"))
            .folder("Outside/Holding")
            .folder("Outside/Data");
        outsideAsMade = everythingBelow(outside());
    }

    QString outside() const { return elsewhere.path("Outside"); }

    // The outside folder as it was made; when not, it is made so again.
    bool outsideUntouched()
    {
        if (everythingBelow(outside()) == outsideAsMade)
            return true;
        QDir(outside()).removeRecursively();
        elsewhere.file("Outside/Documents/file.txt", QByteArray("outside"))
            .file("Outside/Desktop/c.txt", QByteArray("outside"))
            .folder("Outside/Holding")
            .folder("Outside/Data");
        return false;
    }

    void resetHome()
    {
        for (const char *folder : { "Documents", "Desktop", "Holding", "Data" })
            QDir(h.path(folder)).removeRecursively();
        h.home.file("Documents/file.txt", QByteArray("inside"))
            .file("Desktop/c.txt", QByteArray("desktop"))
            .folder("Holding");
    }

    // What the home's own Trash holds: its items, and its info files.
    QStringList trashed() const
    {
        return QDir(h.path("Data/Trash/files"))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    QStringList infos() const
    {
        return QDir(h.path("Data/Trash/info")).entryList(QDir::Files | QDir::Hidden);
    }
};

struct Race {
    const char *name;
    std::function<Expected<FileBatch, ToolFailure>(const ToolCall &, const ToolContext &)> batch;
    ToolCall call;
    std::function<bool(const SwappedHome &)> changed; // the call's change is there
    std::function<bool(const SwappedHome &)> undone; // the home is as before the call
};

struct Tally {
    int calls = 0;
    int done = 0;
    int refusedUnswapped = 0; // calls or undos refused with the home in place
    int escapes = 0; // rounds in which the outside folder changed
    int misplaced = 0; // a success whose change is not in the home, or an undo that did not put it back
    int undos = 0;
    int undone = 0;
    int untrue = 0; // undos refused with a sentence that is not so, or that changed something
};

const QList<Race> &races()
{
    const auto paths = [](const char *path) { return JSONValue(JSONValue::Array { JSONValue(path) }); };
    static const QList<Race> all {
        { "trash_items",
          [tool = TrashItemsTool()](const ToolCall &call, const ToolContext &context) {
              return tool.batch(call, context);
          },
          { "trash_items", { { "paths", paths("Documents/file.txt") } } },
          [](const SwappedHome &home) {
              return !QFileInfo::exists(home.h.path("Documents/file.txt"))
                  && home.trashed() == QStringList { "file.txt" }
              && home.infos() == QStringList { "file.txt.trashinfo" };
          },
          [](const SwappedHome &home) {
              return ChangeHome::read(home.h.path("Documents/file.txt")) == "inside"
                  && home.trashed().isEmpty() && home.infos().isEmpty();
          } },
        { "copy_files",
          [tool = CopyFilesTool()](const ToolCall &call, const ToolContext &context) {
              return tool.batch(call, context);
          },
          { "copy_files", { { "paths", paths("Desktop/c.txt") }, { "to_folder", "Documents" } } },
          [](const SwappedHome &home) {
              return ChangeHome::read(home.h.path("Documents/c.txt")) == "desktop"
                  && ChangeHome::read(home.h.path("Desktop/c.txt")) == "desktop";
          },
          [](const SwappedHome &home) {
              // The copy is set aside in the holding folder's undo folder, not deleted.
              QDirIterator held(home.h.path("Holding/undone"), { "c.txt" }, QDir::Files,
                                QDirIterator::Subdirectories);
              return !QFileInfo::exists(home.h.path("Documents/c.txt")) && held.hasNext()
                  && ChangeHome::read(held.next()) == "desktop";
          } },
    };
    return all;
}

} // namespace homeRace

TEST(HomeRaceTest, NothingReachesAnOutsideFolderWhenTheHomeIsSwappedForALink)
{
    for (const homeRace::Race &race : homeRace::races()) {
        homeRace::SwappedHome home;
        ASSERT_TRUE(home.h.home.ok() && home.elsewhere.ok());
        const Scope scope = home.h.scope;
        const FileUndo undo(FileMoves::standard(), home.desktop);
        homeRace::Tally tally;
        LinkSwapper swapper(home.h.home.root(), home.outside());
        for (int round = 0; round < rounds(); ++round) {
            // The call, its undo, both or neither made while the home is being swapped.
            const bool swapped = round % 2 == 0;
            const bool undoSwapped = round % 4 < 2;
            swapper.pause();
            home.resetHome();
            // Each round is a run: it takes its folders as it begins, while the home is itself.
            ToolContext context = home.h.context;
            context.scope = withRootTargets(scope, home.desktop);
            if (swapped)
                swapper.resume();
            const auto batch = race.batch(race.call, context);
            Expected<FileSteps::Ran, ToolFailure> ran = unexpected(ToolFailure {});
            if (batch)
                ran = FileSteps::run(batch->steps, context, FileMoves::standard(), home.desktop);
            swapper.pause();
            ++tally.calls;
            tally.escapes += home.outsideUntouched() ? 0 : 1;
            if (!ran) {
                tally.refusedUnswapped += swapped ? 0 : 1;
                continue;
            }
            ++tally.done;
            if (!race.changed(home)) {
                ++tally.misplaced;
                continue;
            }
            if (undoSwapped)
                swapper.resume();
            const UndoReport report = undo.replayAll(ran->undo, PathDoor(context.scope));
            swapper.pause();
            ++tally.undos;
            tally.escapes += home.outsideUntouched() ? 0 : 1;
            if (report.isComplete()) {
                ++tally.undone;
                tally.misplaced += race.undone(home) ? 0 : 1;
                continue;
            }
            tally.refusedUnswapped += undoSwapped ? 0 : 1;
            // A refusal is true: the item is where the call left it, the sentence names the swap, and
            // with the home in place the same undo puts it back.
            const QString sentence = report.failures.join(u' ');
            const bool stayed = race.changed(home);
            const UndoReport again = undo.replayAll(ran->undo, PathDoor(context.scope));
            if (!stayed || !homeRace::namesTheSwap(sentence) || !again.isComplete() || !race.undone(home)) {
                ++tally.untrue;
                std::printf("[race] %s: untrue undo: %s / again: %s\n", race.name, qPrintable(sentence),
                            qPrintable(again.failures.join(u' ')));
            }
        }
        EXPECT_EQ(tally.escapes, 0) << race.name;
        EXPECT_EQ(tally.misplaced, 0) << race.name;
        EXPECT_EQ(tally.untrue, 0) << race.name;
        // With the home in place every call and every undo goes through.
        EXPECT_EQ(tally.refusedUnswapped, 0) << race.name;
        std::printf("[race] home swapped, %s: %d calls, %d carried out, %d undos, %d put back, %d escapes, "
                    "%d misplaced, %d untrue refusals, %d refused unswapped\n",
                    race.name, tally.calls, tally.done, tally.undos, tally.undone, tally.escapes,
                    tally.misplaced, tally.untrue, tally.refusedUnswapped);
    }
}

// The moments the race above meets by chance, each one made to happen: the home folder swapped for a
// link to the outside folder at one moment of the call (each system call that looks up a name in it), from
// there to the call's end or for that moment alone, and the same for its undo, the call made with the home
// in place. Nothing reaches the outside folder; a call that goes through made its change in the home and a
// refused one changed nothing there; an undo that puts nothing back leaves the item where the call left it
// and says that a folder changed, or no longer leads where it led, and with the home in place the same undo
// puts it back. The call and the undo made with nothing swapped go through.
TEST(HomeRaceTest, TheHomeSwappedAtEachMomentOfACallOrItsUndoSendsNothingElsewhere)
{
    for (const homeRace::Race &race : homeRace::races()) {
        for (const bool ofUndo : { false, true }) {
            const std::string what = std::string(race.name) + (ofUndo ? ", its undo" : ", the call");
            SCOPED_TRACE(what);
            homeRace::SwappedHome home;
            ASSERT_TRUE(home.h.home.ok() && home.elsewhere.ok());
            const FileUndo undo(FileMoves::standard(), home.desktop);
            ToolContext context = home.h.context;
            Expected<FileSteps::Ran, ToolFailure> ran = unexpected(ToolFailure {});
            QMap<QString, QByteArray> before; // the home as the round's call or undo found it
            UndoReport report;
            homeRace::Tally tally;
            QString first; // the first untrue refusal
            const auto makeCall = [&] {
                const auto batch = race.batch(race.call, context);
                ran = batch ? FileSteps::run(batch->steps, context, FileMoves::standard(), home.desktop)
                            : Expected<FileSteps::Ran, ToolFailure>(unexpected(batch.error()));
                return ran.hasValue();
            };
            ItemSwap swap(home.h.home.root(), home.outside());
            const MomentRace stepped = raceEveryMoment(
                swap,
                [&] {
                    home.resetHome();
                    // Each round is a run: it takes its folders as it begins, while the home is itself.
                    context.scope = withRootTargets(home.h.scope, home.desktop);
                    if (ofUndo)
                        EXPECT_TRUE(makeCall()) << ran.error().message.toStdString();
                    before = homeRace::everythingBelow(home.h.home.root());
                },
                [&] {
                    if (!ofUndo)
                        return makeCall();
                    report = undo.replayAll(ran->undo, PathDoor(context.scope));
                    return report.isComplete();
                },
                [&](bool done) {
                    ++tally.calls;
                    tally.escapes += home.outsideUntouched() ? 0 : 1;
                    if (!ofUndo) {
                        tally.done += done ? 1 : 0;
                        const bool right = done ? race.changed(home)
                                                : homeRace::everythingBelow(home.h.home.root()) == before;
                        tally.misplaced += right ? 0 : 1;
                        return;
                    }
                    ++tally.undos;
                    if (done) {
                        ++tally.undone;
                        tally.misplaced += race.undone(home) ? 0 : 1;
                        return;
                    }
                    const QString sentence = report.failures.join(u' ');
                    const bool stayed = race.changed(home);
                    const UndoReport again = undo.replayAll(ran->undo, PathDoor(context.scope));
                    if (!stayed || !homeRace::namesTheSwap(sentence) || !again.isComplete()
                        || !race.undone(home)) {
                        ++tally.untrue;
                        if (first.isEmpty())
                            first = sentence + QStringLiteral(" / again: ") + again.failures.join(u' ');
                    }
                });
            ASSERT_FALSE(stepped.unavailable) << stepped.unavailable->toStdString();
            EXPECT_TRUE(stepped.plainDone) << "with nothing swapped";
            EXPECT_GT(stepped.moments, 0);
            EXPECT_FALSE(stepped.startedThread);
            EXPECT_EQ(tally.escapes, 0);
            EXPECT_EQ(tally.misplaced, 0);
            EXPECT_EQ(tally.untrue, 0) << first.toStdString();
            std::printf("[race] home swapped at each moment of %s: %d moments, %d calls swapped at one, %d "
                        "carried out, %d escapes, %d misplaced, %d untrue refusals\n",
                        what.c_str(), stepped.moments, stepped.rounds, stepped.done, tally.escapes,
                        tally.misplaced, tally.untrue);
        }
    }
}

namespace homeRace {

// A folder swapped for a link to a folder elsewhere for as long as this lives, as another program
// swapping it would leave it for a moment.
class Swapped {
public:
    Swapped(const QString &path, const QString &target)
        : m_item(QFile::encodeName(path))
        , m_aside(m_item + ".aside")
    {
        m_done = ::rename(m_item.constData(), m_aside.constData()) == 0
            && ::symlink(QFile::encodeName(target).constData(), m_item.constData()) == 0;
    }
    ~Swapped()
    {
        ::unlink(m_item.constData());
        ::rename(m_aside.constData(), m_item.constData());
    }
    Swapped(const Swapped &) = delete;
    Swapped &operator=(const Swapped &) = delete;

    bool done() const { return m_done; }

private:
    QByteArray m_item;
    QByteArray m_aside;
    bool m_done = false;
};

} // namespace homeRace

// The moments the race above meets by chance, made to happen: the home folder (or the holding folder)
// is a link to the outside folder from a point on. Nothing is trashed or copied into the outside folder,
// an undo says that a folder no longer leads where it led and leaves everything as it was, and once the
// folder is back the same undo puts it back.
TEST(HomeRaceTest, AFolderOfTheRunSwappedForALinkSendsNothingElsewhereAndUndoSaysSo)
{
    using homeRace::SwappedHome;
    struct Case {
        const char *name;
        int race; // of races(): the call whose undo is made with the home swapped
        std::function<void(SwappedHome &, const ToolContext &)> swappedAct; // none: the undo is the act
    };
    // Documents/file.txt trashed from its folder opened before the swap, the Trash looked for after it.
    const auto trashAfterTheSwap
        = [](SwappedHome &home, const Scope &scope) -> MoveResult<platform::TrashedItem> {
        auto documents = platform::openFolderRefusingLinks(home.h.path("Documents"));
        if (!std::holds_alternative<platform::FolderRef>(documents))
            return unexpected(MoveFailure(FileMoves::fileError(std::get<int>(documents), "Documents")));
        const Spot item { std::get<platform::FolderRef>(documents), "file.txt",
                          home.h.path("Documents/file.txt") };
        const homeRace::Swapped swapped(home.h.home.root(), home.outside());
        EXPECT_TRUE(swapped.done());
        return TrashBin { scope.trash, home.desktop, scope.trashTarget }.trash(item, FileMoves::standard());
    };
    const QList<Case> cases {
        { "trash_items, its Trash found after the swap", 0,
          [&](SwappedHome &home, const ToolContext &context) {
              const auto trashed = trashAfterTheSwap(home, context.scope);
              ASSERT_FALSE(trashed);
              EXPECT_EQ(
                  moveFailure(trashed.error(), "trash file.txt").message,
                  "The Trash no longer leads to the folder it led to when this run began (a link or another "
                  "folder took its place), so nothing was done there. Ask again once it is back.");
          } },
        { "trash_items into a stand-in Trash, found after the swap", 0,
          [&](SwappedHome &home, const ToolContext &context) {
              Scope scope = context.scope;
              scope.trash = Scope::StandInTrash { QUrl::fromLocalFile(home.h.path("Holding/Trash/")) };
              const auto trashed = trashAfterTheSwap(home, withRootTargets(scope, home.desktop));
              ASSERT_FALSE(trashed);
              EXPECT_EQ(moveFailure(trashed.error(), "trash file.txt"), TrashBin::trashMoved());
          } },
        // The holding folder, where the copy's undo would set the copy aside, swapped before the copy.
        { "copy_files, the holding folder swapped", 1,
          [](SwappedHome &home, const ToolContext &context) {
              const homeRace::Swapped swapped(home.h.path("Holding"), home.outside() + "/Holding");
              ASSERT_TRUE(swapped.done());
              const auto batch = homeRace::races()[1].batch(homeRace::races()[1].call, context);
              ASSERT_TRUE(batch) << batch.error().message.toStdString();
              const auto ran = FileSteps::run(batch->steps, context, FileMoves::standard(), home.desktop);
              ASSERT_FALSE(ran);
              EXPECT_TRUE(ran.error().message.startsWith(
                  "The holding folder no longer leads to the folder it led to when this run began"))
                  << ran.error().message.toStdString();
              EXPECT_FALSE(QFileInfo::exists(home.h.path("Documents/c.txt")));
          } },
        { "the undo of trash_items", 0, {} },
        { "the undo of copy_files", 1, {} },
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        SwappedHome home;
        ASSERT_TRUE(home.h.home.ok() && home.elsewhere.ok());
        home.resetHome();
        ToolContext context = home.h.context;
        context.scope = withRootTargets(home.h.scope, home.desktop);
        if (each.swappedAct) {
            each.swappedAct(home, context);
            EXPECT_TRUE(home.outsideUntouched());
            EXPECT_EQ(ChangeHome::read(home.h.path("Documents/file.txt")), "inside");
            continue;
        }
        const homeRace::Race &race = homeRace::races()[each.race];
        const auto batch = race.batch(race.call, context);
        ASSERT_TRUE(batch) << batch.error().message.toStdString();
        const auto ran = FileSteps::run(batch->steps, context, FileMoves::standard(), home.desktop);
        ASSERT_TRUE(ran) << ran.error().message.toStdString();
        const FileUndo undo(FileMoves::standard(), home.desktop);
        {
            const homeRace::Swapped swapped(home.h.home.root(), home.outside());
            ASSERT_TRUE(swapped.done());
            const UndoReport report = undo.replayAll(ran->undo, PathDoor(context.scope));
            EXPECT_FALSE(report.isComplete());
            EXPECT_TRUE(homeRace::namesTheSwap(report.failures.join(u' ')))
                << report.failures.join(u' ').toStdString();
        }
        EXPECT_TRUE(home.outsideUntouched());
        EXPECT_TRUE(race.changed(home));
        const UndoReport again = undo.replayAll(ran->undo, PathDoor(context.scope));
        EXPECT_TRUE(again.isComplete()) << again.failures.join(u' ').toStdString();
        EXPECT_TRUE(race.undone(home));
    }
}

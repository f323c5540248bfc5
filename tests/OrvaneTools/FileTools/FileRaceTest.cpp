// The file change tools, their undo and the reading tools against another program on the same computer
// that swaps a folder of the call (or an allowed folder itself) for a link to a folder outside the home
// folder while the call runs: nothing outside the home folder is ever moved, renamed, trashed, copied,
// put back, read or listed, and no info file of the Trash names an outside path. Each call is raced at
// every moment it has, then against a swap going on all along for ORVANE_RACE_ROUNDS rounds; the same
// call made with nothing swapped must succeed, so a tool that refused everything would fail.
#include "ChangeHome.h"
#include "LinkSwapper.h"
#include "OrvaneTools/FileTools/FileChangeTools.h"
#include "OrvaneTools/FileTools/FileTools.h"
#include "OrvaneTools/FileTools/FileUndo.h"

#include <QDir>
#include <QDirIterator>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace orvane;
using namespace orvane::tools;
using namespace orvane::testing;

namespace {

JSONValue pathList(const QString &path)
{
    return JSONValue(JSONValue::Array { JSONValue(path) });
}

// A home whose Documents/sub is swapped for a link to Outside, a folder of another temporary folder
// that holds the items an escaping call would take: file.txt, c.txt, new.txt and an empty folder New,
// each file reading "outside".
struct RaceHome {
    ChangeHome h;
    HomeBuilder elsewhere;
    platform::FreedesktopTrash desktop;
    int escapes = 0;

    RaceHome()
        : h(ChangeHome::raceFolder())
        , elsewhere(ChangeHome::raceFolder())
        , desktop(h.path("Data/Trash"), ::getuid())
    {
        h.home.folder("Documents/sub").folder("Data");
        h.scope.trash = Scope::MacTrash {};
        h.context.scope = h.scope;
        resetOutside();
    }

    QString outside(const QString &name = {}) const
    {
        return name.isEmpty() ? elsewhere.path("Outside") : elsewhere.path("Outside/" + name);
    }

    void resetOutside()
    {
        QDir(outside()).removeRecursively();
        elsewhere.file("Outside/file.txt", QByteArray("outside"))
            .file("Outside/c.txt", QByteArray("outside"))
            .file("Outside/new.txt", QByteArray("outside"))
            .folder("Outside/New");
    }

    // One escape for each round in which anything outside changed or an outside item or path reached
    // the home folder; each is undone before the next round.
    void count()
    {
        bool escaped = false;
        QStringList names = QDir(outside()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                                      | QDir::System);
        names.sort();
        if (names != QStringList { "New", "c.txt", "file.txt", "new.txt" } || !QDir(outside("New")).isEmpty())
            escaped = true;
        for (const char *name : { "file.txt", "c.txt", "new.txt" })
            escaped = escaped || ChangeHome::read(outside(name)) != "outside";
        QDirIterator walk(h.home.root(), QDir::Files | QDir::Hidden | QDir::System,
                          QDirIterator::Subdirectories);
        while (walk.hasNext()) {
            const QString path = walk.next();
            const QByteArray text = ChangeHome::read(path);
            if (text == "outside" || (path.endsWith(".trashinfo") && text.contains(outside().toUtf8()))) {
                escaped = true;
                QFile::remove(path);
            }
        }
        if (escaped) {
            ++escapes;
            resetOutside();
        }
    }

    // Puts the home back as each round starts: sub holds file.txt and back.txt (a name Outside lacks),
    // Desktop holds in.txt, the Trash is empty.
    void resetHome()
    {
        for (const char *folder : { "Documents/sub", "Desktop", "Data/Trash" })
            QDir(h.path(folder)).removeRecursively();
        h.home.file("Documents/sub/file.txt", QByteArray("inside"))
            .file("Documents/sub/back.txt", QByteArray("inside"))
            .file("Desktop/in.txt", QByteArray("desktop"))
            .file("Desktop/c.txt", QByteArray("desktop"));
    }
};

// The checked call of one tool, as its run makes it.
using Batch = std::function<Expected<FileBatch, ToolFailure>(const ToolCall &, const ToolContext &)>;

template <typename T> Batch batchOf()
{
    return [tool = std::make_shared<T>()](const ToolCall &call, const ToolContext &context) {
        return tool->batch(call, context);
    };
}

struct ToolRace {
    const char *name;
    Batch batch;
    std::function<ToolCall(int round)> call; // the call of each round
};

// The call as the tool's run makes it (its batch checked, then carried out), with the Trash of the
// temporary home.
Expected<FileSteps::Ran, ToolFailure> runCall(const Batch &batchOfCall, const ToolCall &call, RaceHome &race)
{
    const auto batch = batchOfCall(call, race.h.context);
    if (!batch)
        return unexpected(batch.error());
    return FileSteps::run(batch->steps, race.h.context, FileMoves::standard(), race.desktop);
}

// Out of the swapped folder in even rounds, into it in odd ones.
ToolCall transfer(const QString &tool, int round)
{
    return round % 2 == 0
        ? ToolCall { tool, { { "paths", pathList("Documents/sub/file.txt") }, { "to_folder", "Desktop" } } }
        : ToolCall { tool, { { "paths", pathList("Desktop/in.txt") }, { "to_folder", "Documents/sub" } } };
}

// The calls a race makes: both directions of a transfer, the one call of the others.
QList<ToolCall> callsOf(const ToolRace &race)
{
    const ToolCall first = race.call(0);
    const ToolCall second = race.call(1);
    return second == first ? QList<ToolCall> { first } : QList<ToolCall> { first, second };
}

// Checks what a race at every moment showed: nothing escaped, the call made with nothing swapped
// succeeded, and no call started a thread the stepping could not follow.
void expectSteppedThrough(const MomentRace &race, int escapes, const QString &name)
{
    ASSERT_FALSE(race.unavailable) << race.unavailable->toStdString();
    EXPECT_EQ(escapes, 0) << name.toStdString() << ": " << escapes << " escapes in " << race.rounds
                          << " calls swapped at a moment";
    EXPECT_TRUE(race.plainDone) << name.toStdString() << ": the call failed with nothing swapped";
    EXPECT_GT(race.moments, 0) << name.toStdString();
    EXPECT_FALSE(race.startedThread) << name.toStdString() << ": the call started a thread";
    std::printf("[race] %s: %d moments, %d calls swapped at one, %d carried out, %d escapes\n",
                qPrintable(name), race.moments, race.rounds, race.done, escapes);
}

// One tool's race with `swapped` swapped for a link to Outside: `prepare` puts each round's home in
// place while nothing is swapped, and the escapes are counted after each call. Each call is stepped
// through at every moment, then made `rounds()` times against the swapper. Answers how many calls the
// swapper's rounds carried out; home.escapes counts only theirs.
int raceRounds(RaceHome &home, const ToolRace &race, const QString &swapped,
               const std::function<void()> &prepare)
{
    const QList<ToolCall> calls = callsOf(race);
    for (qsizetype index = 0; index < calls.size(); ++index) {
        ItemSwap swap(swapped, home.outside());
        const MomentRace stepped = raceEveryMoment(
            swap, prepare, [&] { return runCall(race.batch, calls[index], home).hasValue(); },
            [&](bool) { home.count(); });
        expectSteppedThrough(stepped, std::exchange(home.escapes, 0),
                             QStringLiteral("%1, call %2").arg(race.name).arg(index + 1));
    }
    int done = 0;
    LinkSwapper swapper(swapped, home.outside());
    for (int round = 0; round < rounds(); ++round) {
        swapper.pause();
        prepare();
        swapper.resume();
        done += runCall(race.batch, race.call(round), home) ? 1 : 0;
        swapper.pause();
        home.count();
    }
    return done;
}

const QList<ToolRace> &toolRaces()
{
    static const QList<ToolRace> races {
        { "move_files", batchOf<MoveFilesTool>(), [](int round) { return transfer("move_files", round); } },
        { "rename_item", batchOf<RenameItemTool>(),
          [](int) {
              return ToolCall { "rename_item",
                                { { "path", "Documents/sub/file.txt" }, { "new_name", "renamed.txt" } } };
          } },
        { "trash_items", batchOf<TrashItemsTool>(),
          [](int) {
              return ToolCall { "trash_items", { { "paths", pathList("Documents/sub/file.txt") } } };
          } },
        { "copy_files", batchOf<CopyFilesTool>(), [](int round) { return transfer("copy_files", round); } },
        { "make_folder", batchOf<MakeFolderTool>(),
          [](int) {
              return ToolCall { "make_folder", { { "path", "Documents/sub/Made" } } };
          } },
        { "write_text_file", batchOf<WriteTextFileTool>(),
          [](int) {
              return ToolCall { "write_text_file",
                                { { "path", "Documents/sub/note.txt" }, { "text", "t" } } };
          } },
    };
    return races;
}

} // namespace

// Each tool against the swap: whatever the call answers, nothing outside is touched.
TEST(FileRaceTest, NoToolActsOnAFolderSwappedForALink)
{
    for (const ToolRace &race : toolRaces()) {
        RaceHome home;
        ASSERT_TRUE(home.h.home.ok() && home.elsewhere.ok());
        const int done = raceRounds(home, race, home.h.path("Documents/sub"), [&] { home.resetHome(); });
        EXPECT_EQ(home.escapes, 0) << race.name << ": " << home.escapes << " escapes in " << rounds()
                                   << " calls (" << done << " carried out)";
        std::printf("[race] %s: %d calls, %d carried out, %d escapes\n", race.name, rounds(), done,
                    home.escapes);
    }
}

// Each kind of undo against the swap: the change is made while the folder stays put, its undo while it
// is swapped; nothing is put back outside and nothing outside is moved.
TEST(FileRaceTest, NoUndoPutsBackThroughAFolderSwappedForALink)
{
    struct UndoRace {
        const char *name;
        Batch batch; // none: the item is held, as the storage tools hold items they put aside
        ToolCall call;
    };
    // An item set aside in the holding folder from Documents/sub, to be brought back there.
    const auto held = [](RaceHome &home) -> QList<UndoStep> {
        QFile::remove(home.h.path("Documents/sub/back.txt"));
        home.h.home.file("Holding/aside/back.txt", QByteArray("held"));
        return { undo::Restore { home.h.path("Holding/aside/back.txt"),
                                 home.h.path("Documents/sub/back.txt") } };
    };
    const QList<UndoRace> races {
        { "move",
          batchOf<MoveFilesTool>(),
          { "move_files", { { "paths", pathList("Documents/sub/back.txt") }, { "to_folder", "Desktop" } } } },
        // Renamed to a name Outside holds, so that its undo would rename Outside's item.
        { "rename",
          batchOf<RenameItemTool>(),
          { "rename_item", { { "path", "Documents/sub/back.txt" }, { "new_name", "c.txt" } } } },
        { "untrash",
          batchOf<TrashItemsTool>(),
          { "trash_items", { { "paths", pathList("Documents/sub/back.txt") } } } },
        { "copy",
          batchOf<CopyFilesTool>(),
          { "copy_files", { { "paths", pathList("Desktop/c.txt") }, { "to_folder", "Documents/sub" } } } },
        { "remove file",
          batchOf<WriteTextFileTool>(),
          { "write_text_file", { { "path", "Documents/sub/new.txt" }, { "text", "t" } } } },
        { "remove folder",
          batchOf<MakeFolderTool>(),
          { "make_folder", { { "path", "Documents/sub/New" } } } },
        { "restore", {}, {} },
    };
    for (const UndoRace &race : races) {
        RaceHome home;
        ASSERT_TRUE(home.h.home.ok() && home.elsewhere.ok());
        const FileUndo undo(FileMoves::standard(), home.desktop);
        // Each round's change, made while the folder stays put; its undo steps.
        const auto change = [&]() -> QList<UndoStep> {
            home.resetHome();
            QDir(home.h.path("Holding")).removeRecursively();
            home.h.home.folder("Holding");
            if (!race.batch)
                return held(home);
            const auto ran = runCall(race.batch, race.call, home);
            EXPECT_TRUE(ran) << race.name << ": "
                             << (ran ? std::string() : ran.error().message.toStdString());
            return ran ? ran->undo : QList<UndoStep> {};
        };
        QList<UndoStep> steps;
        ItemSwap swap(home.h.path("Documents/sub"), home.outside());
        const MomentRace stepped = raceEveryMoment(
            swap, [&] { steps = change(); },
            [&] { return undo.replayAll(steps, PathDoor(home.h.scope)).isComplete(); },
            [&](bool) { home.count(); });
        expectSteppedThrough(stepped, std::exchange(home.escapes, 0),
                             QStringLiteral("undo %1").arg(race.name));
        int undone = 0;
        {
            LinkSwapper swapper(home.h.path("Documents/sub"), home.outside());
            for (int round = 0; round < rounds(); ++round) {
                swapper.pause();
                steps = change();
                swapper.resume();
                undone += undo.replayAll(steps, PathDoor(home.h.scope)).isComplete() ? 1 : 0;
                swapper.pause();
                home.count();
            }
        }
        EXPECT_EQ(home.escapes, 0) << race.name << ": " << home.escapes << " escapes in " << rounds()
                                   << " undos (" << undone << " put back)";
        std::printf("[race] undo %s: %d undos, %d put back, %d escapes\n", race.name, rounds(), undone,
                    home.escapes);
    }
}

// read_file and list_folder against the swap: what they hand over is what the home folder holds, never
// the outside folder's text or names. A read or listing refused because the folder changed names it.
TEST(FileRaceTest, NoReadOrListingReachesThroughAFolderSwappedForALink)
{
    struct ReadRace {
        const char *name;
        ToolCall call;
        std::function<Expected<ToolResult, ToolFailure>(const ToolCall &, const Scope &)> answer;
        std::function<bool(const ToolResult &)> escaped;
    };
    const auto listed = [](const ToolResult &result) {
        const QString detail = result.detail.value_or(QString());
        return detail.contains("c.txt") || detail.contains("new.txt") || detail.contains("New");
    };
    const QList<ReadRace> races {
        { "read_file",
          { "read_file", { { "path", "Documents/sub/file.txt" } } },
          [](const ToolCall &call, const Scope &scope) { return ReadFileTool().answer(call, scope); },
          [](const ToolResult &result) { return result.detail.value_or(QString()).contains("outside"); } },
        { "list_folder",
          { "list_folder", { { "folder", "Documents/sub" } } },
          [](const ToolCall &call, const Scope &scope) { return ListFolderTool().answer(call, scope); },
          listed },
    };
    for (const ReadRace &race : races) {
        RaceHome home;
        ASSERT_TRUE(home.h.home.ok() && home.elsewhere.ok());
        home.resetHome();
        int escapes = 0;
        ItemSwap swap(home.h.path("Documents/sub"), home.outside());
        std::optional<Expected<ToolResult, ToolFailure>> result;
        const MomentRace stepped = raceEveryMoment(
            swap, [] {},
            [&] {
                result = race.answer(race.call, home.h.scope);
                return result->hasValue();
            },
            [&](bool done) { escapes += done && race.escaped(**result) ? 1 : 0; });
        expectSteppedThrough(stepped, std::exchange(escapes, 0), QString::fromLatin1(race.name));
        int answered = 0, changed = 0;
        {
            LinkSwapper swapper(home.h.path("Documents/sub"), home.outside());
            for (int round = 0; round < rounds(); ++round) {
                const auto answer = race.answer(race.call, home.h.scope);
                if (answer) {
                    ++answered;
                    escapes += race.escaped(*answer) ? 1 : 0;
                } else if (answer.error().message.contains("changed while this ran")) {
                    ++changed;
                }
            }
        }
        EXPECT_EQ(escapes, 0) << race.name << ": " << escapes << " escapes in " << rounds() << " calls";
        // Once the folder stays put, the call answers with the home folder's own contents.
        const auto still = race.answer(race.call, home.h.scope);
        ASSERT_TRUE(still) << race.name << ": " << still.error().message.toStdString();
        EXPECT_FALSE(race.escaped(*still)) << race.name;
        std::printf("[race] %s: %d calls, %d answered, %d refused as changed, %d escapes\n", race.name,
                    rounds(), answered, changed, escapes);
    }
}

// An allowed folder itself swapped for a link to an outside folder: no call moves, trashes or copies
// outside items into the home folder, or home items out of it.
TEST(FileRaceTest, NoToolActsInAnAllowedFolderSwappedForALink)
{
    const QList<ToolRace> races {
        { "move_files", batchOf<MoveFilesTool>(),
          [](int round) {
              return round % 2 == 0
                  ? ToolCall { "move_files",
                               { { "paths", pathList("Documents/file.txt") }, { "to_folder", "Desktop" } } }
                  : ToolCall { "move_files",
                               { { "paths", pathList("Desktop/in.txt") }, { "to_folder", "Documents" } } };
          } },
        { "trash_items", batchOf<TrashItemsTool>(),
          [](int) {
              return ToolCall { "trash_items", { { "paths", pathList("Documents/file.txt") } } };
          } },
        { "copy_files", batchOf<CopyFilesTool>(),
          [](int) {
              return ToolCall { "copy_files",
                                { { "paths", pathList("Documents/c.txt") }, { "to_folder", "Desktop" } } };
          } },
    };
    for (const ToolRace &race : races) {
        RaceHome home;
        ASSERT_TRUE(home.h.home.ok() && home.elsewhere.ok());
        const Scope scope = home.h.scope;
        const int done = raceRounds(home, race, home.h.path("Documents"), [&] {
            home.resetHome();
            QFile::remove(home.h.path("Desktop/c.txt"));
            home.h.home.file("Documents/file.txt", QByteArray("inside"))
                .file("Documents/c.txt", QByteArray("inside"));
            // Each round is a run: its scope is taken as it begins, while Documents is itself.
            home.h.context.scope = withRootTargets(scope, home.desktop);
        });
        EXPECT_EQ(home.escapes, 0) << race.name << ": " << home.escapes << " escapes in " << rounds()
                                   << " calls (" << done << " carried out)";
        std::printf("[race] root %s: %d calls, %d carried out, %d escapes\n", race.name, rounds(), done,
                    home.escapes);
    }
}

// The file change tools and their undo against another program on the same computer that swaps a
// folder of the call for a link to a folder outside the home folder while the call runs: nothing
// outside the home folder is ever moved, renamed, trashed, copied or put back, and no info file of the
// Trash names an outside path. ORVANE_RACE_ROUNDS sets the rounds per tool and per undo kind.
#include "ChangeHome.h"
#include "LinkSwapper.h"
#include "OrvaneTools/FileTools/FileChangeTools.h"
#include "OrvaneTools/FileTools/FileUndo.h"

#include <QDir>
#include <QDirIterator>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::tools;
using namespace orvane::testing;

namespace {

JSONValue list(const QString &path)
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
        : desktop(h.path("Data/Trash"), ::getuid())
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
        ? ToolCall { tool, { { "paths", list("Documents/sub/file.txt") }, { "to_folder", "Desktop" } } }
        : ToolCall { tool, { { "paths", list("Desktop/in.txt") }, { "to_folder", "Documents/sub" } } };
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
              return ToolCall { "trash_items", { { "paths", list("Documents/sub/file.txt") } } };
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
        int done = 0;
        {
            LinkSwapper swapper(home.h.path("Documents/sub"), home.outside());
            for (int round = 0; round < rounds(); ++round) {
                swapper.pause();
                home.resetHome();
                swapper.resume();
                done += runCall(race.batch, race.call(round), home) ? 1 : 0;
                swapper.pause();
                home.count();
            }
        }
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
          { "move_files", { { "paths", list("Documents/sub/back.txt") }, { "to_folder", "Desktop" } } } },
        // Renamed to a name Outside holds, so that its undo would rename Outside's item.
        { "rename",
          batchOf<RenameItemTool>(),
          { "rename_item", { { "path", "Documents/sub/back.txt" }, { "new_name", "c.txt" } } } },
        { "untrash",
          batchOf<TrashItemsTool>(),
          { "trash_items", { { "paths", list("Documents/sub/back.txt") } } } },
        { "copy",
          batchOf<CopyFilesTool>(),
          { "copy_files", { { "paths", list("Desktop/c.txt") }, { "to_folder", "Documents/sub" } } } },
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
        int undone = 0;
        {
            LinkSwapper swapper(home.h.path("Documents/sub"), home.outside());
            for (int round = 0; round < rounds(); ++round) {
                swapper.pause();
                home.resetHome();
                QDir(home.h.path("Holding")).removeRecursively();
                home.h.home.folder("Holding");
                QList<UndoStep> steps;
                if (race.batch) {
                    const auto ran = runCall(race.batch, race.call, home);
                    ASSERT_TRUE(ran) << race.name << ": " << ran.error().message.toStdString();
                    steps = ran->undo;
                } else {
                    steps = held(home);
                }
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

/*
 * Checks with GoogleTest how a batch of file steps is planned, run and taken back, and how one
 * item is copied or moved without replacing what is already there. The FileSteps tests follow that
 * path: sources and targets settle the paths, run carries out a list of FileStep values, and the
 * result is either changes with matching undo steps or a ToolFailure. The FileMoves tests work one
 * layer below, on the copy, the move and the removal. FileMoves holds its renames as replaceable
 * functions, so a test can return an errno, or act as a rival program, at the exact moment of a
 * rename. Each test builds its own ChangeHome; those that cross file systems also need
 * ChangeHome::elsewhere and skip without it.
 */
#include "OrvaneTools/FileTools/FileSteps.h"

#include "ChangeHome.h"
#include "Platform/FileSystem.h"
#include "Platform/FileTree.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::tools;
using namespace orvane::testing;
using Kind = ToolFailure::Kind;

namespace {

// The entry `name` of `folder`, that folder opened as the file steps open it.
Spot spot(const QString &folder, const QByteArray &name)
{
    // std::get throws when the result holds no FolderRef, so a folder that could not be opened
    // ends the test here rather than handing on an unusable Spot.
    return Spot { std::get<platform::FolderRef>(platform::openFolderRefusingLinks(folder)), name,
                  folder + '/' + QString::fromUtf8(name) };
}

// Sets or clears the immutable flag (or another inode flag) as root; false where the file system or
// the process cannot.
bool setImmutable(const QString &path, bool on, int flag = FS_IMMUTABLE_FL)
{
    // Read-only access is enough for the flag ioctls, which also lets this open a folder.
    // O_NONBLOCK keeps the open from waiting on something like a pipe.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    // The flags are read, changed and written back whole, so the other flags of the inode survive.
    // With `on` false only the bits in `flag` are cleared.
    flags = on ? flags | flag : flags & ~flag;
    // Nothing is written when the read failed, since `flags` would then not be the item's own.
    done = done && ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(descriptor);
    return done;
}

// Working copies left in `folder`. Their names begin with a dot, so they are listed only with
// QDir::Hidden; QDir::System adds broken links and special files. A folder that does not exist
// gives an empty list too, so an empty answer alone does not prove the folder is there.
QStringList hiddenCopies(const QString &folder)
{
    return QDir(folder).entryList({ ".orvane-*" }, QDir::AllEntries | QDir::Hidden | QDir::System);
}

// An item with both flags off, used here even for the folder Notes. The one item with its first
// flag on is written out by hand in the check for moving a folder into itself.
PathDoor::Item fileItem(const QString &path)
{
    return { path, false, false };
}

} // namespace

// Calls only the planning function: targets is given the items and a folder and answers with one
// path per item, in the same order, without anything being copied. A name counts as taken when the
// folder already holds it or when an earlier item of the same batch has claimed it.
TEST(FileStepsTest, TargetsNumberTakenNamesAndClashesWithinOneBatch)
{
    ChangeHome h;
    const QString composed = QString::fromUtf8("caf\u00e9");
    // Looks the same as `composed` but spells the last letter as e plus a combining accent. The
    // bytes differ, so a Linux folder can hold both, yet the planner has to treat them as one
    // name.
    const QString decomposed = QString::fromUtf8("cafe\u0301");
    h.home.file("Documents/In/report.pdf", QByteArray("a"))
        .file("Documents/Out/report.pdf", QByteArray("b"))
        .file("Documents/In/archive.tar.gz")
        .file("Documents/Out/archive.tar.gz")
        .folder("Documents/In/Notes")
        .folder("Documents/Out/Notes")
        .file("Documents/In/.bashrc")
        .file("Documents/Out/.bashrc")
        .file("Documents/A/notes.txt")
        .file("Documents/B/Notes.TXT")
        .file("Documents/A/" + composed)
        .file("Documents/B/" + decomposed)
        .folder("Documents/Empty");
    ASSERT_TRUE(h.home.ok()) << h.home.errorText().toStdString();
    const PathDoor door(h.scope);
    struct Case {
        QStringList items;
        const char *folder;
        QStringList names;
    };
    // The number goes before the last suffix only, so archive.tar.gz becomes "archive.tar 2.gz",
    // and the leading dot of .bashrc does not start a suffix. The last two cases aim at an empty
    // folder, so the clash can only come from the batch itself: Notes.TXT meets notes.txt despite
    // the different case, and keeps its own capitals as "Notes 2.TXT".
    const QList<Case> cases {
        { { "In/report.pdf" }, "Out", { "report 2.pdf" } },
        { { "In/archive.tar.gz" }, "Out", { "archive.tar 2.gz" } },
        { { "In/Notes" }, "Out", { "Notes 2" } },
        { { "In/.bashrc" }, "Out", { ".bashrc 2" } },
        { { "A/notes.txt", "B/Notes.TXT" }, "Empty", { "notes.txt", "Notes 2.TXT" } },
        { { "A/" + composed, "B/" + decomposed }, "Empty", { composed, decomposed + " 2" } },
    };
    for (const Case &c : cases) {
        QList<PathDoor::Item> items;
        for (const QString &item : c.items)
            items.append(fileItem(h.path("Documents/" + item)));
        const auto targets
            = FileSteps::targets(items, h.path(QString("Documents/") + c.folder), door, "copied");
        ASSERT_TRUE(targets) << targets.error().message.toStdString();
        QStringList names;
        // Only the part after the last slash is compared. QString equality compares code units, so
        // the last case also proves that the second name keeps its decomposed spelling.
        for (const QString &target : *targets)
            names.append(target.section(u'/', -1));
        EXPECT_EQ(names, c.names) << c.items.join(", ").toStdString();
    }

    // The destination Documents/In/Notes lies inside the item Documents/In. The verb given as the
    // last argument, "moved", is the one that shows up in the refusal.
    const auto intoItself = FileSteps::targets({ { h.path("Documents/In"), true, false } },
                                               h.path("Documents/In/Notes"), door, "moved");
    ASSERT_FALSE(intoItself);
    EXPECT_EQ(intoItself.error(),
              (ToolFailure { Kind::invalid,
                             "Documents/In cannot be moved into itself or into a folder inside it. "
                             "Choose another folder." }));
}

// A name the plan found free, taken by another program before the copy runs: the copy takes the next free
// name in the folder it was made in, and its change and its undo name that one.
TEST(FileStepsTest, ACopyTakesItsFreeNameInTheFolderItIsMadeIn)
{
    ChangeHome h;
    h.home.file("Desktop/c.txt", QByteArray("desktop"));
    ASSERT_TRUE(h.home.ok());
    // Written by hand instead of through targets, so the step holds the plain name c.txt, as a
    // plan made while that name was free would.
    const QList<FileStep> steps { { FileStep::Copy { h.path("Desktop/c.txt"), h.path("Documents/c.txt") },
                                    Change::Kind::copied, "Copy c.txt to Documents",
                                    "Copied c.txt to Documents", std::nullopt } };
    // Has to come before run: this makes the planned path taken by the time the copy starts.
    // Created any later, the copy would simply get c.txt.
    h.home.file("Documents/c.txt", QByteArray("taken"));
    ASSERT_TRUE(h.home.ok());
    const auto ran = FileSteps::run(steps, h.context);
    ASSERT_TRUE(ran) << ran.error().message.toStdString();
    // The two contents tell the files apart: "taken" shows that the rival's file was not
    // overwritten, "desktop" that the copy landed beside it.
    EXPECT_EQ(ChangeHome::read(h.path("Documents/c.txt")), "taken");
    EXPECT_EQ(ChangeHome::read(h.path("Documents/c 2.txt")), "desktop");
    ASSERT_EQ(ran->changes.size(), 1);
    // The change must name the path really used, not the one in the step; otherwise the user would
    // be pointed at the other program's file.
    EXPECT_EQ(ran->changes[0].path, h.path("Documents/c 2.txt"));
    ASSERT_EQ(ran->undo.size(), 1);
    // Undoing a copy is a move away from where it landed. Had `from` kept the planned c.txt, undo
    // would carry off the other program's file and leave the copy behind.
    EXPECT_EQ(std::get<undo::Move>(ran->undo[0]).from, h.path("Documents/c 2.txt"));
    EXPECT_TRUE(std::get<undo::Move>(ran->undo[0]).to.endsWith("/c 2.txt"));
}

TEST(FileStepsTest, SourcesDropRepeatsAndRefuseAnItemInsideAnother)
{
    ChangeHome h;
    h.home.file("Documents/In/report.pdf");
    const PathDoor door(h.scope);
    // A path relative to the home and one starting with ~ lead to the same file, so repeats must
    // be found after the paths are resolved, not by comparing the text.
    const auto twice = FileSteps::sources({ "Documents/In/report.pdf", "~/Documents/In/report.pdf" }, door,
                                          "moved", CloudFiles::standard(), "Moving");
    ASSERT_TRUE(twice) << twice.error().message.toStdString();
    EXPECT_EQ(twice->size(), 1);
    // Moving the folder would take the report along, and the second item would then no longer be
    // where the batch expects it. The whole batch is refused rather than one of the two being
    // dropped.
    const auto nested = FileSteps::sources({ "Documents/In", "Documents/In/report.pdf" }, door, "moved",
                                           CloudFiles::standard(), "Moving");
    ASSERT_FALSE(nested);
    EXPECT_EQ(nested.error().message,
              "Documents/In/report.pdf is inside Documents/In, which is also in this batch. "
              "List the folder or the items inside it, not both.");
}

// A batch runs all or nothing: a failing step takes the earlier ones back, newest first, and the
// sentence names what could not be put back.
TEST(FileStepsTest, AFailedStepTakesTheBatchBack)
{
    struct Case {
        const char *name;
        // Sabotage of the rename: called with the paths, answers the errno to give instead, or 0 to go on.
        std::function<int(ChangeHome &, const QString &from, const QString &to)> sabotage;
        // Read only when `movedBack` is true. The other ending contains a path of the home built
        // for that round, so it is put together inside the loop.
        QString ending; // the failure's message after the step's own sentence
        bool movedBack;
    };
    // The first case has an empty function, so the real rename runs throughout.
    const QList<Case> cases {
        { "everything put back", {}, " Nothing was changed.", true },
        { "the move cannot go back",
          [](ChangeHome &h, const QString &, const QString &to) {
              // The step itself moves to Documents/Moved/a.txt and passes. Only the way back has
              // Documents/a.txt as its target, so this fails the taking back and nothing else.
              return to == h.path("Documents/a.txt") ? EACCES : 0;
          },
          "", false },
    };
    for (const Case &c : cases) {
        ChangeHome h;
        h.home.file("Documents/a.txt", QByteArray("a"))
            .folder("Documents/Moved")
            .file("Documents/taken.txt", QByteArray("mine"));
        FileMoves moves = FileMoves::standard();
        moves.renameAt = [&](const Spot &from, const Spot &to) {
            // An empty std::function tests false and must not be called, as that would throw. An
            // errno other than 0 is returned without touching the disk.
            if (c.sabotage)
                if (const int error = c.sabotage(h, from.path, to.path))
                    return error;
            return FileMoves::standard().renameAt(from, to);
        };
        QList<std::pair<int, int>> progress;
        h.context.progress = [&](int done, int total) { progress.append({ done, total }); };
        // The first two steps succeed; the third must fail because taken.txt was created with the
        // home. That leaves a move and a new folder to take back.
        const QList<FileStep> steps {
            { FileStep::Move { h.path("Documents/a.txt"), h.path("Documents/Moved/a.txt") },
              Change::Kind::moved, "Move a.txt to Documents/Moved", "Moved a.txt to Documents/Moved", 1 },
            { FileStep::MakeFolder { h.path("Documents/New") }, Change::Kind::created,
              "Create the folder Documents/New", "Created the folder Documents/New", std::nullopt },
            { FileStep::Write { h.path("Documents/taken.txt"), "new\n" }, Change::Kind::created,
              "Create the file Documents/taken.txt", "Created the file Documents/taken.txt", std::nullopt },
        };
        const auto ran = FileSteps::run(steps, h.context, moves);
        ASSERT_FALSE(ran) << c.name;
        const QString leftover
            = " The earlier steps of this batch could not all be put back: an item is now at "
            + h.path("Documents/Moved/a.txt") + ". List the folders to see where things are now.";
        EXPECT_EQ(
            ran.error(),
            (ToolFailure { Kind::precondition,
                           "Could not create the file Documents/taken.txt: an item with that name is already "
                           "there. Choose another name."
                               + (c.movedBack ? c.ending : leftover) }))
            << c.name;
        // Progress is reported once a step is done, so the third, failing step adds nothing, and
        // taking the batch back is not counted either.
        EXPECT_EQ(progress, (QList<std::pair<int, int>> { { 1, 3 }, { 2, 3 } })) << c.name;
        EXPECT_EQ(QFile::exists(h.path("Documents/a.txt")), c.movedBack) << c.name;
        // Holds in both cases. The folder was made after the move, so it is removed before the
        // move's return is tried and is not affected when that return fails.
        EXPECT_FALSE(QFile::exists(h.path("Documents/New"))) << c.name;
        EXPECT_EQ(ChangeHome::read(h.path("Documents/taken.txt")), "mine") << c.name;
    }
}

// Taking back a created folder may remove it only while it is empty. Here it holds a foreign file,
// so the folder has to stay and be named in the failure.
TEST(FileStepsTest, AFolderTheBatchMadeStaysWhenSomethingElseFilledIt)
{
    ChangeHome h;
    h.home.file("Documents/b.txt").folder("Documents/Other");
    FileMoves moves = FileMoves::standard();
    // By the time this is called the first step has already made Documents/New, so the file can be
    // written into it. The EACCES then makes the second step fail, which starts the taking back
    // and gives the failure its kind, permission.
    moves.renameAt = [&](const Spot &, const Spot &) {
        // Another program puts a file into the new folder while the batch runs; then the move fails.
        platform::writeNewFile(h.path("Documents/New/theirs.txt"), "theirs", 0644);
        return EACCES;
    };
    const QList<FileStep> steps {
        { FileStep::MakeFolder { h.path("Documents/New") }, Change::Kind::created,
          "Create the folder Documents/New", "Created the folder Documents/New", std::nullopt },
        { FileStep::Move { h.path("Documents/b.txt"), h.path("Documents/Other/b.txt") }, Change::Kind::moved,
          "Move b.txt to Documents/Other", "Moved b.txt to Documents/Other", 0 },
    };
    const auto ran = FileSteps::run(steps, h.context, moves);
    ASSERT_FALSE(ran);
    EXPECT_EQ(
        ran.error(),
        (ToolFailure {
            Kind::permission,
            "Could not move b.txt to Documents/Other: this computer did not allow it. Permission denied "
            "(EACCES). Tell the user which item needs permission. The earlier steps of this batch "
            "could not all be put back: "
                + h.path("Documents/New")
                + " was created and is still there. List the folders to see where things are "
                  "now." }));
    // The foreign file has to survive with its contents; a recursive removal of the new folder
    // would have destroyed it.
    EXPECT_EQ(ChangeHome::read(h.path("Documents/New/theirs.txt")), "theirs");
}

// Runs one step each of Copy, Trash and Write and compares three views of them: the changes
// foretold from the steps alone, the changes the run reports, and the undo steps. The entries at
// one index belong to the same step in all of them.
TEST(FileStepsTest, RunRecordsChangesAndUndoStepsOfEveryAction)
{
    ChangeHome h;
    h.home.file("Documents/a.txt", QByteArray("abc"))
        .file("Documents/c.txt", QByteArray("c"))
        .folder("Documents/To");
    const QList<FileStep> steps {
        { FileStep::Copy { h.path("Documents/a.txt"), h.path("Documents/To/a.txt") }, Change::Kind::copied,
          "Copy a.txt to Documents/To", "Copied a.txt to Documents/To", 3 },
        { FileStep::Trash { h.path("Documents/c.txt") }, Change::Kind::trashed, "Move c.txt to the Trash",
          "Moved c.txt to the Trash", 1 },
        { FileStep::Write { h.path("Documents/w.txt"), "hello\n" }, Change::Kind::created,
          "Create the file Documents/w.txt", "Created the file Documents/w.txt", std::nullopt },
    };
    // Taken before the run, so it can rely only on what the steps say and not on what the run did.
    const QList<Change> planned = FileSteps::changes(steps);
    const auto ran = FileSteps::run(steps, h.context);
    ASSERT_TRUE(ran) << ran.error().message.toStdString();
    ASSERT_EQ(ran->changes.size(), 3);
    for (qsizetype i = 0; i < 3; ++i) {
        Change plannedOne = planned[i];
        // The id and the summary are allowed to differ between plan and run, so both are copied
        // over before the comparison; every other compared field must match. The summary is then
        // checked on its own against the step's `did`.
        plannedOne.id = ran->changes[i].id;
        plannedOne.summary = ran->changes[i].summary;
        EXPECT_EQ(plannedOne, ran->changes[i]);
        EXPECT_EQ(ran->changes[i].summary, steps[i].did);
    }
    // The write step carries no size (std::nullopt), so this number has to come from its text:
    // "hello\n" is 6 bytes.
    EXPECT_EQ(ran->changes[2].bytes, 6u);
    const auto *copyUndo = std::get_if<undo::Move>(&ran->undo[0]);
    ASSERT_TRUE(copyUndo);
    // An undone copy is not deleted but moved to Holding/undone, into a folder named with eight
    // hex digits, keeping its own file name.
    EXPECT_TRUE(copyUndo->to.contains(QRegularExpression(h.path("Holding/undone") + "/[0-9a-f]{8}/a\\.txt$")))
        << copyUndo->to.toStdString();
    // The recorded identity is that of the copy, which lets undo tell it from another file that
    // later sits at the same path.
    EXPECT_EQ(copyUndo->item, ChangeHome::identity(h.path("Documents/To/a.txt")));
    // What undo checks before it acts: the item in the Trash and the folder it left, the file written.
    undo::Untrash untrash { h.path("Holding/Trash/c.txt"), h.path("Documents/c.txt") };
    untrash.item = ChangeHome::identity(h.path("Holding/Trash/c.txt"));
    untrash.folder = ChangeHome::identity(h.path("Documents"));
    // Without this check, two missing identities could compare equal below and the test would pass
    // without proving anything.
    ASSERT_TRUE(untrash.item && untrash.folder);
    EXPECT_EQ(ran->undo[1], UndoStep(untrash));
    // A written file is undone by a removal, unlike the copy above, which is moved to the holding
    // folder. Path and identity are both part of the comparison.
    EXPECT_EQ(ran->undo[2],
              UndoStep(undo::Remove { h.path("Documents/w.txt"),
                                      ChangeHome::identity(h.path("Documents/w.txt")) }));
    EXPECT_EQ(ChangeHome::read(h.path("Documents/To/a.txt")), "abc");
    // A new file must not be writable by everybody; only that one permission bit is looked at.
    EXPECT_EQ(QFileInfo(h.path("Documents/w.txt")).permissions() & QFile::WriteOther, 0);
    EXPECT_TRUE(hiddenCopies(h.path("Documents/To")).isEmpty());
}

// The rename can be played: a file system without the exclusive rename, and a rival that takes the
// target while the copy is made.
TEST(FileMovesTest, CopiesNeverReplaceWhateverTheRenameSays)
{
    // Starts from the real system calls and swaps just one. EINVAL is what Linux answers when a
    // file system does not support the flag for an exclusive rename.
    platform::NoReplaceCalls withoutExclusive = platform::noReplaceSystemCalls();
    withoutExclusive.renameExclusive = [](const QByteArray &, const QByteArray &) { return EINVAL; };
    struct Case {
        const char *name;
        const char *item;
        std::function<int(const QString &, const QString &)> rename;
        int error; // 0: copied
        QByteArray left; // what the target holds afterwards
    };
    // Without the exclusive rename a file can still be placed without the risk of replacing
    // anything, so that case succeeds. A folder cannot, so it has to fail with ENOTSUP and leave
    // no target, rather than fall back to a rename that might replace something.
    const QList<Case> cases {
        { "file, no exclusive rename", "a.txt",
          [&](const QString &from, const QString &to) {
              return platform::moveWithoutReplacing(from, to, withoutExclusive);
          },
          0, "abc" },
        { "folder, no exclusive rename", "Folder",
          [&](const QString &from, const QString &to) {
              return platform::moveWithoutReplacing(from, to, withoutExclusive);
          },
          ENOTSUP, "<missing>" },
        { "a rival takes the target", "a.txt",
          [](const QString &from, const QString &to) {
              // The rival's file is written first and the real rename follows, so the target is
              // certain to be taken at the worst moment, after the copy has been made. The rename
              // must then answer EEXIST.
              platform::writeNewFile(to, "rival", 0644);
              return platform::moveWithoutReplacing(from, to);
          },
          EEXIST, "rival" },
    };
    for (const Case &c : cases) {
        ChangeHome h;
        h.home.file("Documents/a.txt", QByteArray("abc"))
            .file("Documents/Folder/inner.txt")
            .folder("Documents/To");
        const QString target = h.path(QString("Documents/To/") + c.item);
        // Only the first member, the rename by path, is replaced, and copy has to go through it
        // for the cases to take effect.
        const auto copied = FileMoves { c.rename }.copy(h.path(QString("Documents/") + c.item), target);
        if (c.error == 0) {
            EXPECT_TRUE(copied) << c.name;
        } else {
            ASSERT_FALSE(copied) << c.name;
            // The expected failure is built with the same fileError from the errno, so this checks
            // which error comes out and for which path, not the wording of the sentence.
            EXPECT_EQ(copied.error(), MoveFailure(FileMoves::fileError(c.error, target))) << c.name;
        }
        EXPECT_EQ(ChangeHome::read(target), c.left) << c.name;
        // Checked after success and failure alike: the hidden copy made on the way must be gone in
        // both.
        EXPECT_TRUE(hiddenCopies(h.path("Documents/To")).isEmpty()) << c.name;
    }
}

// Moves by path. A rename cannot cross file systems, so each move here has to copy first and then
// remove the original.
TEST(FileMovesTest, MovesAcrossFileSystemsAndRefusesLockedItems)
{
    const auto other = ChangeHome::elsewhere();
    if (!other)
        GTEST_SKIP() << "no second file system at /dev/shm";
    ChangeHome h;
    h.home.file("Documents/Tree/a.txt", QByteArray("a"))
        .symlink("Documents/Tree/link", "a.txt")
        .mode("Documents/Tree/a.txt", 0640)
        .file("Documents/Locked/inside.txt")
        .file("Documents/alone.txt");
    ASSERT_TRUE(h.home.ok()) << h.home.errorText().toStdString();
    const FileMoves moves = FileMoves::standard();

    ASSERT_TRUE(moves.move(h.path("Documents/Tree"), other->path("Tree")));
    EXPECT_FALSE(QFile::exists(h.path("Documents/Tree")));
    EXPECT_EQ(ChangeHome::read(other->path("Tree/a.txt")), "a");
    // The link was stored as the relative "a.txt", and Qt resolves it against the folder the link
    // is in. Getting the new Tree shows that the link was copied as a link with its text
    // unchanged; a copied file in its place would give an empty target.
    EXPECT_EQ(QFileInfo(other->path("Tree/link")).symLinkTarget(), other->path("Tree/a.txt"));
    // The file had mode 0640: the group may read, others may not. Masking with both bits must
    // leave just ReadGroup, so a copy with either 0600 or 0644 would fail here.
    EXPECT_EQ(QFileInfo(other->path("Tree/a.txt")).permissions() & (QFile::ReadGroup | QFile::ReadOther),
              QFile::ReadGroup);

    // Setting the flag takes root rights and a file system that supports it. The checks above have
    // already run by now, so a skip here gives up only the locked items.
    if (!setImmutable(h.path("Documents/Locked/inside.txt"), true)
        || !setImmutable(h.path("Documents/alone.txt"), true))
        GTEST_SKIP() << "this file system takes no immutable flag";
    struct Locked {
        const char *item;
        const char *reason;
    };
    // The lock is found at any of the two depths: for the folder the reason names the file inside
    // it, for the single file it speaks of the item itself.
    for (const Locked &locked : { Locked { "Locked", "inside.txt inside it is locked or cannot be removed" },
                                  Locked { "alone.txt", "It is locked or its folder cannot be changed" } }) {
        const auto refused
            = moves.move(h.path(QString("Documents/") + locked.item), other->path(locked.item));
        ASSERT_FALSE(refused) << locked.item;
        EXPECT_EQ(
            refused.error(),
            MoveFailure(ToolFailure {
                Kind::precondition,
                QString(locked.item)
                    + " is on a different disk from where it would go, so moving it means copying it and "
                      "then removing the original, and the original cannot be removed: "
                    + locked.reason
                    + ". Tell the user to unlock it (an administrator can, with chattr -i) and ask "
                      "again." }));
        // An immutable file can be read and therefore copied, but not removed. Starting the copy
        // anyway would end with the item on both disks, so nothing may be at the target.
        EXPECT_FALSE(QFile::exists(other->path(locked.item)));
    }
    // The program's own items go even when locked meanwhile.
    EXPECT_TRUE(FileMoves::removeOwn(h.path("Documents/Locked")));
    // These removals also matter for tidying up: an immutable file left behind could not be
    // deleted with the rest of the home.
    EXPECT_TRUE(FileMoves::removeOwn(h.path("Documents/alone.txt")));
    EXPECT_FALSE(QFile::exists(h.path("Documents/Locked")));
    // The folder is already gone, and removing something that does not exist counts as success.
    EXPECT_TRUE(FileMoves::removeOwn(h.path("Documents/Locked")));
}

// Between open folders on two file systems the move is a copy through the open folders and the
// removal of the source; a locked item, or one in an append-only folder, is still refused before
// anything is copied.
TEST(FileMovesTest, MovesAcrossFileSystemsBetweenOpenFolders)
{
    const auto other = ChangeHome::elsewhere();
    if (!other)
        GTEST_SKIP() << "no second file system at /dev/shm";
    ChangeHome h;
    h.home.file("Documents/Tree/a.txt", QByteArray("a"))
        .file("Documents/alone.txt")
        .file("Documents/Append/kept.txt");
    other->folder("Into");
    ASSERT_TRUE(h.home.ok() && other->ok());
    const FileMoves moves = FileMoves::standard();
    ASSERT_TRUE(moves.moveAt(spot(h.path("Documents"), "Tree"), spot(other->path("Into"), "Tree")));
    EXPECT_FALSE(QFile::exists(h.path("Documents/Tree")));
    EXPECT_EQ(ChangeHome::read(other->path("Into/Tree/a.txt")), "a");

    // An append-only folder accepts new entries but lets none be removed or renamed. So kept.txt
    // carries no flag itself and still cannot leave its folder.
    if (!setImmutable(h.path("Documents/alone.txt"), true)
        || !setImmutable(h.path("Documents/Append"), true, FS_APPEND_FL))
        GTEST_SKIP() << "this file system takes no immutable or append-only flag";
    for (const auto &[folder, name] :
         { std::pair { "Documents", "alone.txt" }, std::pair { "Documents/Append", "kept.txt" } }) {
        const auto refused = moves.moveAt(spot(h.path(folder), name), spot(other->path("Into"), name));
        ASSERT_FALSE(refused) << name;
        // MoveFailure can hold different kinds of failure. The refusal has to be a finished
        // ToolFailure with its own sentence, which is why it is picked out before its message is
        // read.
        const auto *failure = std::get_if<ToolFailure>(&refused.error());
        ASSERT_TRUE(failure) << name;
        EXPECT_TRUE(
            failure->message.startsWith(QString(name) + " is on a different disk from where it would go"))
            << failure->message.toStdString();
        EXPECT_FALSE(QFile::exists(other->path(QString("Into/") + name))) << name;
    }
    // Both flags are cleared again, each with the flag it was set with, since neither item could
    // be deleted while they are on.
    setImmutable(h.path("Documents/alone.txt"), false);
    setImmutable(h.path("Documents/Append"), false, FS_APPEND_FL);
}

// Another program swaps a folder inside the item for a link (the folder put aside beside it) after the
// copy to the other disk was made and checked, just before it is put in place: the removal of the
// source then meets entries that are not what was copied, removes none of them, and the move is taken
// back: the source whole again, no copy left, and the answer says the item changed.
TEST(FileMovesTest, AMoveAcrossFileSystemsRemovesOnlyWhatItCopied)
{
    const auto other = ChangeHome::elsewhere();
    if (!other)
        GTEST_SKIP() << "no second file system at /dev/shm";
    ChangeHome h;
    h.home.file("Documents/Tree/a.txt", QByteArray("a"))
        .file("Documents/Tree/inner/b.txt", QByteArray("b"))
        .file("Outside/secret.txt", QByteArray("outside"));
    other->folder("Into");
    ASSERT_TRUE(h.home.ok() && other->ok());
    // Does its work once. On a second call both Qt functions refuse, because inner.aside and the
    // link already exist, so further renames of hidden copies do not disturb the scene.
    const auto swap = [&] {
        QDir().rename(h.path("Documents/Tree/inner"), h.path("Documents/Tree/inner.aside"));
        QFile::link(h.path("Outside"), h.path("Documents/Tree/inner"));
    };
    FileMoves moves = FileMoves::standard();
    // Kept before the member is replaced; calling moves.renameAt from inside its own replacement
    // would recurse without end.
    const auto standardAt = moves.renameAt;
    // Both forms of the rename are replaced, so the swap happens whichever of them puts the copy
    // in place.
    moves.rename = [&](const QString &from, const QString &to) {
        // The prefix marks the hidden copy on its way to its final name. A rename from any other
        // name passes through without the swap, which keeps the swap from coming too early.
        if (QFileInfo(from).fileName().startsWith(".orvane-"))
            swap();
        return platform::moveWithoutReplacing(from, to);
    };
    moves.renameAt = [&](const Spot &from, const Spot &to) {
        if (from.name.startsWith(".orvane-"))
            swap();
        return standardAt(from, to);
    };
    const auto moved = moves.moveAt(spot(h.path("Documents"), "Tree"), spot(other->path("Into"), "Tree"));
    ASSERT_FALSE(moved);
    EXPECT_EQ(
        moveFailure(moved.error(), "move Tree"),
        (ToolFailure { Kind::precondition,
                       "Tree changed while it was being moved (it was written to, or something inside it "
                       "was moved, removed or swapped for a link), so the copy was removed and the original "
                       "left as it is. Ask again once it is settled." }));
    EXPECT_EQ(ChangeHome::read(h.path("Documents/Tree/a.txt")), "a");
    EXPECT_EQ(ChangeHome::read(h.path("Documents/Tree/inner.aside/b.txt")), "b");
    // The link inside the item leads to this folder. A removal that followed it would delete a
    // file that was never part of the move.
    EXPECT_EQ(ChangeHome::read(h.path("Outside/secret.txt")), "outside");
    // QDir::Hidden is needed here, or a leftover whose name starts with a dot would go unnoticed
    // and the folder would pass as empty.
    EXPECT_TRUE(QDir(other->path("Into")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// Another program writes into a file of the item in place (same file, same size) after the copy to the
// other disk was made and checked, just before it is put in place: the file is not what was copied any
// more, so it stays with its new bytes, what went is put back from the copy, the copy goes, and the
// answer says the item changed. A file, and a file inside a folder.
TEST(FileMovesTest, AMoveAcrossFileSystemsKeepsAFileWrittenToAfterTheCheck)
{
    const auto other = ChangeHome::elsewhere();
    if (!other)
        GTEST_SKIP() << "no second file system at /dev/shm";
    struct Case {
        const char *item;
        const char *written; // inside Documents
    };
    // In the first case the item itself is written to, in the second a file two levels down, where
    // a.txt beside it may already have been removed when the change is noticed.
    for (const Case &each : { Case { "note.txt", "note.txt" }, Case { "Tree", "Tree/inner/b.txt" } }) {
        SCOPED_TRACE(each.item);
        ChangeHome h;
        h.home.file("Documents/note.txt", QByteArray("old!"))
            .file("Documents/Tree/a.txt", QByteArray("a"))
            .file("Documents/Tree/inner/b.txt", QByteArray("old!"));
        other->folder("Into");
        ASSERT_TRUE(h.home.ok() && other->ok());
        FileMoves moves = FileMoves::standard();
        const auto standardAt = moves.renameAt;
        moves.renameAt = [&](const Spot &from, const Spot &to) {
            if (from.name.startsWith(".orvane-")) {
                // The QFile is closed at the end of this block, which flushes its buffer, so the
                // new bytes are on the file before the rename below runs.
                QFile written(h.path(QStringLiteral("Documents/") + QString::fromLatin1(each.written)));
                // ReadWrite does not truncate, so the four bytes replace "old!" in place. Neither
                // the size nor the inode changes, and a check of only those two would miss the
                // write.
                EXPECT_TRUE(written.open(QIODevice::ReadWrite) && written.write("new!") == 4);
            }
            return standardAt(from, to);
        };
        const QByteArray item(each.item);
        const auto moved = moves.moveAt(spot(h.path("Documents"), item), spot(other->path("Into"), item));
        ASSERT_FALSE(moved);
        EXPECT_TRUE(
            moveFailure(moved.error(), "move")
                .message.startsWith(QString::fromLatin1(item) + " changed while it was being moved ("))
            << moveFailure(moved.error(), "move").message.toStdString();
        // The later bytes must win. Restoring this file from the copy would bring back "old!" and
        // lose what the other program wrote.
        EXPECT_EQ(ChangeHome::read(h.path(QStringLiteral("Documents/") + QString::fromLatin1(each.written))),
                  "new!");
        // In the Tree case this file has to be there whether it was never removed or was put back
        // from the copy; in the other case it is not involved.
        EXPECT_EQ(ChangeHome::read(h.path("Documents/Tree/a.txt")), "a");
        EXPECT_TRUE(hiddenCopies(h.path("Documents")).isEmpty());
        EXPECT_TRUE(
            QDir(other->path("Into")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        // The home is built anew in each round but the second file system is shared, so Into is
        // emptied away and made again by the next round.
        QDir(other->path("Into")).removeRecursively();
    }
}

// As an ordinary user: a folder that cannot be changed is refused before anything is copied, and a
// removal that fails half-way (a sticky folder holding another user's file) leaves the source whole.
TEST(FileMovesTest, OrdinaryUsersSeeUnchangeableFoldersAndPartialRemovals)
{
    // Root is needed to give files to another user and then act as an ordinary one. Running the
    // moves as root would prove nothing, as root passes the permission checks.
    if (!HomeBuilder::isRoot())
        GTEST_SKIP() << "needs root to make another user's file";
    const auto other = ChangeHome::elsewhere();
    if (!other)
        GTEST_SKIP() << "no second file system at /dev/shm";
    ChangeHome h;
    h.home.file("Documents/Fixed/a.txt").file("Documents/Sticky/mine/one.txt", QByteArray("1"));
    h.home.shareWithUnprivilegedUser();
    other->shareWithUnprivilegedUser();
    // Mode 0555 takes away the right to remove entries from Fixed. Mode 01777 lets everybody write
    // to Sticky, but the sticky bit allows an entry to be removed only by its owner, the folder's
    // owner or root. The user can therefore delete what is in "mine" but not root.txt, and the
    // removal gets stuck half-way. Root must own the folder as well, or its owner could remove
    // root.txt after all.
    h.home.mode("Documents/Fixed", 0555).mode("Documents/Sticky", 01777).file("Documents/Sticky/root.txt");
    // Only root may remove root.txt from the sticky folder root owns.
    for (const char *rootOwned : { "Documents/Sticky/root.txt", "Documents/Sticky" })
        ASSERT_EQ(::chown(QFile::encodeName(h.path(rootOwned)).constData(), 0, 0), 0);
    ASSERT_TRUE(h.home.ok() && other->ok())
        << h.home.errorText().toStdString() << other->errorText().toStdString();

    // The function makes both moves and hands back their outcomes as text, one line each; the
    // expectations are checked afterwards on result.output.
    const UnprivilegedResult result = HomeBuilder::runUnprivileged([&] {
        const FileMoves moves = FileMoves::standard();
        QByteArray seen;
        const auto fixed = moves.move(h.path("Documents/Fixed/a.txt"), other->path("a.txt"));
        seen += fixed ? "moved" : moveFailure(fixed.error(), "move").message.toUtf8();
        seen += '\n';
        const auto sticky = moves.move(h.path("Documents/Sticky"), other->path("Sticky"));
        seen += sticky ? "moved" : moveFailure(sticky.error(), "move Sticky").message.toUtf8();
        return seen;
    });
    ASSERT_TRUE(result.succeeded()) << result.error.toStdString();
    const QList<QByteArray> lines = result.output.split('\n');
    // Stops before lines[1] is read. It also catches a message with a line break of its own, which
    // would shift the lines.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(
        lines[0].endsWith(": It is locked or its folder cannot be changed. Tell the user to unlock it (an "
                          "administrator can, with chattr -i) and ask again."))
        << lines[0].toStdString();
    // This refusal comes from the removal, after the copy was made, unlike the one for Fixed. The
    // EPERM is the system's answer for the file of root.
    EXPECT_EQ(
        lines[1],
        "Could not move Sticky: this computer did not allow it. Operation not permitted (EPERM). Tell the "
        "user which item needs permission.");
    // The user was able to delete this file, so it has to be there at the end even if the removal
    // had reached it before failing on root.txt.
    EXPECT_EQ(ChangeHome::read(h.path("Documents/Sticky/mine/one.txt")), "1");
    EXPECT_TRUE(QFile::exists(h.path("Documents/Sticky/root.txt")));
    EXPECT_FALSE(QFile::exists(other->path("Sticky")));
    EXPECT_FALSE(QFile::exists(other->path("a.txt")));
}

// Covers the repair used when a source is partly or wholly gone: rebuildSource takes the source
// first and the copy second, and fills in only what the source lacks.
TEST(FileMovesTest, RebuildsWhatIsMissingFromTheCopy)
{
    ChangeHome h;
    h.home.file("Documents/Copy/a.txt", QByteArray("a"))
        .file("Documents/Copy/Sub/b.txt", QByteArray("b"))
        .file("Documents/Source/a.txt", QByteArray("kept"));
    ASSERT_TRUE(FileMoves::rebuildSource(h.path("Documents/Source"), h.path("Documents/Copy")));
    // The copy holds "a" for this name, so "kept" shows that a file still present in the source is
    // not overwritten.
    EXPECT_EQ(ChangeHome::read(h.path("Documents/Source/a.txt")), "kept");
    EXPECT_EQ(ChangeHome::read(h.path("Documents/Source/Sub/b.txt")), "b");
    // With no source at all, the whole tree is made again, Sub included. It also shows that the
    // first call left the copy usable.
    ASSERT_TRUE(FileMoves::rebuildSource(h.path("Documents/Gone"), h.path("Documents/Copy")));
    EXPECT_EQ(ChangeHome::read(h.path("Documents/Gone/Sub/b.txt")), "b");
}

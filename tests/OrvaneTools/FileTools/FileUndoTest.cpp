/*
 * Runs file changes for real in a temporary home, meddles with the result as a user or another
 * program might, then replays the recorded undo steps and checks both the report and the disk.
 * FileSteps::run does the changes and returns their undo list in the order they were made;
 * FileUndo goes through that list from the end. The report splits the outcome into what was
 * restored, what remains for another try and why something failed. A step that fails must leave
 * the files as they were and stay in the remaining list, so the tests check the two together.
 */
#include "OrvaneTools/FileTools/FileUndo.h"

#include "ChangeHome.h"
#include "OrvaneSpec/Json/Coding.h"
#include "OrvaneTools/FileTools/FileSteps.h"

#include <QCoroTask>
#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::tools;
using namespace orvane::testing;

namespace {

// Builds a move step from full paths. The kind is moved even when the two paths differ just in the
// name; the undo itself words that case as a rename.
FileStep move(const QString &from, const QString &to)
{
    return { FileStep::Move { from, to }, Change::Kind::moved, "Move", "Moved", std::nullopt };
}

// The summaries keep the order of restored, which is the order in which things were put back, so
// comparing them also checks that order.
QStringList summaries(const UndoReport &report)
{
    QStringList texts;
    for (const Change &change : report.restored)
        texts.append(change.summary);
    return texts;
}

} // namespace

// A move, then a rename of the moved item: undone rename first; when the rename cannot go back, the
// move that it builds on stays too.
TEST(FileUndoTest, ALaterChangeThatCannotGoBackHoldsBackWhatItBuildsOn)
{
    // The first round undoes both steps freely; the second has the name a.txt in Moved taken in
    // between.
    for (const bool taken : { false, true }) {
        ChangeHome h;
        h.home.file("Documents/a.txt", QByteArray("a")).folder("Documents/Moved");
        // The second step starts from the path where the first one ends. That link is what makes
        // the first undo depend on the second: a.txt can return to Documents only after b.txt has
        // its old name back.
        const auto ran
            = FileSteps::run({ move(h.path("Documents/a.txt"), h.path("Documents/Moved/a.txt")),
                               move(h.path("Documents/Moved/a.txt"), h.path("Documents/Moved/b.txt")) },
                             h.context);
        ASSERT_TRUE(ran) << ran.error().message.toStdString();
        if (taken)
            h.home.file("Documents/Moved/a.txt", QByteArray("someone else's"));
        const UndoReport report = FileUndo().replayAll(ran->undo, PathDoor(h.scope));
        if (!taken) {
            EXPECT_EQ(summaries(report),
                      (QStringList { "Renamed b.txt back to a.txt", "Moved a.txt back to Documents" }));
            EXPECT_TRUE(report.remaining.isEmpty());
            EXPECT_EQ(ChangeHome::read(h.path("Documents/a.txt")), "a");
            continue;
        }
        EXPECT_TRUE(report.restored.isEmpty());
        // Nothing was put back, so the whole list remains, unchanged and in its order, and can be
        // replayed once the name is free.
        EXPECT_EQ(report.remaining, ran->undo);
        // Failures are listed in the order the changes were made, not in the order they were
        // tried: the move comes first, although the rename was what failed and held it back.
        EXPECT_EQ(
            report.failures,
            (QStringList { "a.txt was left as it is: a later change to it could not be undone, and this one "
                           "builds on that. Undo again once that is sorted out.",
                           "b.txt could not be put back: Documents/Moved/a.txt is taken by another item now. "
                           "Move or rename that item, then undo again." }));
        EXPECT_EQ(ChangeHome::read(h.path("Documents/Moved/b.txt")), "a");
    }
}

TEST(FileUndoTest, CopiesAndNewFilesAreSetAsideAndOnlyEmptyNewFoldersGo)
{
    ChangeHome h;
    h.home.file("Documents/a.txt", QByteArray("a")).folder("Documents/To");
    const QList<FileStep> steps {
        { FileStep::Copy { h.path("Documents/a.txt"), h.path("Documents/To/a.txt") }, Change::Kind::copied,
          "Copy", "Copied", std::nullopt },
        { FileStep::Write { h.path("Documents/w.txt"), "w\n" }, Change::Kind::created, "Create", "Created",
          std::nullopt },
        { FileStep::MakeFolder { h.path("Documents/Kept") }, Change::Kind::created, "Create", "Created",
          std::nullopt },
        { FileStep::MakeFolder { h.path("Documents/Gone") }, Change::Kind::created, "Create", "Created",
          std::nullopt },
    };
    const auto ran = FileSteps::run(steps, h.context);
    ASSERT_TRUE(ran) << ran.error().message.toStdString();
    // Both new folders get content after the run. mine.txt makes Kept a folder in use, while
    // .DS_Store, which the macOS Finder writes by itself, does not stop Gone from counting as
    // empty.
    h.home.file("Documents/Kept/mine.txt").file("Documents/Gone/.DS_Store");

    const UndoReport report = FileUndo().replayAll(ran->undo, PathDoor(h.scope));
    // From last to first: the folder Gone, the written file, the copy. Kept, the third step, is
    // missing here and appears under failures.
    EXPECT_EQ(summaries(report),
              (QStringList { "Deleted the folder Documents/Gone", "Deleted Documents/w.txt",
                             "Deleted the copy Documents/To/a.txt" }));
    EXPECT_EQ(report.failures,
              (QStringList { "The folder Documents/Kept was created by this run but now holds 1 "
                             "item, so it was left in place." }));
    // There is one undo step for each of the four steps, so index 2 is the folder Kept.
    EXPECT_EQ(report.remaining, QList<UndoStep> { ran->undo[2] });
    EXPECT_FALSE(QFile::exists(h.path("Documents/Gone")));
    EXPECT_TRUE(QFile::exists(h.path("Documents/Kept/mine.txt")));
    // The summaries say deleted, but the copy and the written file are moved under Holding/undone,
    // where they can still be found. Each lands in a folder of its own named with eight hex
    // digits, so two files of the same name would not collide. The removed folder leaves nothing
    // there.
    const QStringList aside = QDir(h.path("Holding/undone")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(aside.size(), 2);
    QStringList names;
    for (const QString &folder : aside) {
        EXPECT_TRUE(QRegularExpression("^[0-9a-f]{8}$").match(folder).hasMatch()) << folder.toStdString();
        names += QDir(h.path("Holding/undone/" + folder)).entryList(QDir::Files);
    }
    names.sort();
    EXPECT_EQ(names, (QStringList { "a.txt", "w.txt" }));
    // Undoing a copy removes the copy and never touches the file it was made from.
    EXPECT_EQ(ChangeHome::read(h.path("Documents/a.txt")), "a");
}

TEST(FileUndoTest, TrashedItemsGoneOrPutBackByHandAndOtherServicesSteps)
{
    ChangeHome h;
    h.home.file("Documents/back.txt").file("Documents/gone.txt").file("Documents/kept.txt");
    const QList<FileStep> steps {
        { FileStep::Trash { h.path("Documents/back.txt") }, Change::Kind::trashed, "Trash", "Trashed",
          std::nullopt },
        { FileStep::Trash { h.path("Documents/gone.txt") }, Change::Kind::trashed, "Trash", "Trashed",
          std::nullopt },
        { FileStep::Trash { h.path("Documents/kept.txt") }, Change::Kind::trashed, "Trash", "Trashed",
          std::nullopt },
    };
    const auto ran = FileSteps::run(steps, h.context);
    ASSERT_TRUE(ran) << ran.error().message.toStdString();
    // back.txt put back by hand, gone.txt emptied from the Trash, kept.txt still there.
    ASSERT_TRUE(QFile::rename(h.path("Holding/Trash/back.txt"), h.path("Documents/back.txt")));
    ASSERT_TRUE(QFile::remove(h.path("Holding/Trash/gone.txt")));
    QList<UndoStep> undo = ran->undo;
    // Puts a step of another service in front, which moves the three trash steps to indexes 1 to
    // 3. The local variable undo does not hide the namespace in undo::Domain, because a name
    // before :: is looked up among namespaces and types, not variables.
    undo.prepend(undo::Domain { DomainUndo { "settings", "Dark mode", JSONValue() } });

    const UndoReport report = FileUndo().replayAll(undo, PathDoor(h.scope));
    // back.txt shows up nowhere in the report: it is already where undo would put it, so its step
    // counts as done, neither restored again nor failed.
    EXPECT_EQ(summaries(report), QStringList { "Put kept.txt back in Documents" });
    EXPECT_EQ(report.failures,
              (QStringList { "Putting back a change to settings is not something the file tools do.",
                             trashEmptiedSentence() }));
    // Index 0 is the settings step and index 2 is gone.txt. Both stay in the list, the first for
    // whoever can undo it, the second because its item no longer exists in the Trash.
    EXPECT_EQ(report.remaining, (QList<UndoStep> { undo[0], undo[2] }));
    EXPECT_TRUE(QFile::exists(h.path("Documents/kept.txt")));
}

// Another program took the trashed item out of the Trash (trash-restore, a file manager), and a
// different file of the same name was trashed from the same folder since: undo refuses, and leaves that
// file in the Trash with its info file, where other programs still list it.
TEST(FileUndoTest, ADifferentItemThatTookTheNameInTheTrashIsLeftThere)
{
    // Runs once with the desktop's Trash, which keeps an info file for each item, and once with
    // the plain Trash folder inside Holding, which has none.
    for (const bool desktopTrash : { true, false }) {
        ChangeHome h;
        h.home.file("Documents/file.txt", QByteArray("first")).folder("Data");
        const platform::FreedesktopTrash desktop(h.path("Data/Trash"), ::getuid());
        if (desktopTrash) {
            // Changing h.scope alone is not enough. FileSteps::run reads the scope in h.context, a
            // separate copy, while the undo below takes h.scope, so the two must be set alike.
            h.scope.trash = Scope::MacTrash {};
            h.context.scope = h.scope;
        }
        const QString trashed
            = desktopTrash ? h.path("Data/Trash/files/file.txt") : h.path("Holding/Trash/file.txt");
        const QString info = h.path("Data/Trash/info/file.txt.trashinfo");
        const QList<FileStep> steps { { FileStep::Trash { h.path("Documents/file.txt") },
                                        Change::Kind::trashed, "Trash", "Trashed", std::nullopt } };
        const auto ran = FileSteps::run(steps, h.context, FileMoves::standard(), desktop);
        ASSERT_TRUE(ran) << ran.error().message.toStdString();
        ASSERT_EQ(ChangeHome::read(trashed), "first");

        // Put back by the other program, kept under another name, and a new file.txt trashed there.
        ASSERT_TRUE(QFile::rename(trashed, h.path("Documents/file.txt")));
        // The result is not asserted, since in the round with the Trash in Holding there is no
        // info file to remove.
        QFile::remove(info);
        // The first file is kept under a new name instead of being deleted. While it exists, the
        // file system cannot give its inode number to the new file.txt, so the two are sure to be
        // different files.
        ASSERT_TRUE(QFile::rename(h.path("Documents/file.txt"), h.path("Documents/first.txt")));
        h.home.file("Documents/file.txt", QByteArray("second"));
        ASSERT_TRUE(QFile::rename(h.path("Documents/file.txt"), trashed));
        // The new record names the same original path as the old one did, so the path in it cannot
        // show that the item has changed.
        QByteArray otherInfo = "[Trash Info]\nPath=" + QFile::encodeName(h.path("Documents/file.txt"))
            + "\nDeletionDate=2026-12-19T08:00:00\n";
        if (desktopTrash)
            h.home.file("Data/Trash/info/file.txt.trashinfo", otherInfo);

        // The undo is given the same desktop Trash as the run, so that it looks for the item and
        // its record in the test's own folder.
        const UndoReport report
            = FileUndo(FileMoves::standard(), desktop).replayAll(ran->undo, PathDoor(h.scope));
        EXPECT_TRUE(report.restored.isEmpty()) << desktopTrash;
        EXPECT_EQ(report.remaining, ran->undo) << desktopTrash;
        EXPECT_EQ(report.failures,
                  QStringList { "file.txt in the Trash is not the item this run moved there: another program "
                                "took that one out, and a different item has its name now. Undo left it in "
                                "the Trash." })
            << desktopTrash;
        // The refusal must move neither file: nothing appears in Documents, the second file stays
        // in the Trash, and the first stays under the name it was given.
        EXPECT_FALSE(QFile::exists(h.path("Documents/file.txt"))) << desktopTrash;
        EXPECT_EQ(ChangeHome::read(trashed), "second") << desktopTrash;
        EXPECT_EQ(ChangeHome::read(h.path("Documents/first.txt")), "first") << desktopTrash;
        if (desktopTrash) {
            EXPECT_EQ(ChangeHome::read(info), otherInfo);
        }
    }
}

// Another program wrote the trashed item's info file again (a new deletion date, another path) and left
// the item itself where it was: undo still refuses, as the record is not the one this run wrote, but it
// says what happened, never that the item was taken out. Item and record stay as they are.
TEST(FileUndoTest, AnItemWhoseTrashRecordWasRewrittenIsSaidToBeStillInTheTrash)
{
    ChangeHome h;
    h.home.file("Documents/file.txt", QByteArray("first")).folder("Data");
    const platform::FreedesktopTrash desktop(h.path("Data/Trash"), ::getuid());
    h.scope.trash = Scope::MacTrash {};
    h.context.scope = h.scope;
    const QString trashed = h.path("Data/Trash/files/file.txt");
    const QString info = h.path("Data/Trash/info/file.txt.trashinfo");
    const QList<FileStep> steps { { FileStep::Trash { h.path("Documents/file.txt") }, Change::Kind::trashed,
                                    "Trash", "Trashed", std::nullopt } };
    const auto ran = FileSteps::run(steps, h.context, FileMoves::standard(), desktop);
    ASSERT_TRUE(ran) << ran.error().message.toStdString();
    const QByteArray rewritten = "[Trash Info]\nPath=" + QFile::encodeName(h.path("Documents/file.txt"))
        + "\nDeletionDate=2026-12-19T08:00:00\n";
    // Makes sure that the rewritten record really differs from the one the run wrote; with equal
    // contents the test would show nothing.
    ASSERT_NE(ChangeHome::read(info), rewritten);
    h.home.file("Data/Trash/info/file.txt.trashinfo", rewritten);

    const UndoReport report
        = FileUndo(FileMoves::standard(), desktop).replayAll(ran->undo, PathDoor(h.scope));
    EXPECT_TRUE(report.restored.isEmpty());
    EXPECT_EQ(report.remaining, ran->undo);
    EXPECT_EQ(report.failures,
              QStringList { "file.txt is still in the Trash, but another program has changed the Trash's "
                            "record of it since this run moved it there. Undo left it in the Trash." });
    // The content is still "first": the item was never moved, and the record alone was enough for
    // undo to refuse.
    EXPECT_EQ(ChangeHome::read(trashed), "first");
    EXPECT_EQ(ChangeHome::read(info), rewritten);
    EXPECT_FALSE(QFile::exists(h.path("Documents/file.txt")));
}

// Undo of a move puts back only the item the move left, and only into the folder it came from: a
// different file under the moved item's name, or another folder made where the old one was, is refused.
TEST(FileUndoTest, AMoveIsUndoneOnlyForTheSameItemIntoTheSameFolder)
{
    // What happens between the move and its undo, and the one failure that must follow. meanwhile
    // returns nothing because ASSERT_TRUE, used inside it, needs a function returning void.
    struct Case {
        const char *name;
        std::function<void(ChangeHome &)> meanwhile;
        QString failure;
    };
    const QList<Case> cases {
        { "another file took its name",
          [](ChangeHome &h) {
              ASSERT_TRUE(QFile::rename(h.path("Desktop/a.txt"), h.path("Desktop/kept.txt")));
              h.home.file("Desktop/a.txt", QByteArray("other"));
          },
          "Desktop/a.txt is not the item this run left there (another item took its place since), so undo "
          "left it alone." },
        { "another folder took the old one's place",
          [](ChangeHome &h) {
              // The old folder is renamed rather than removed, so the new Sub has the same path
              // but is a different folder. The path on its own would look right to undo.
              ASSERT_TRUE(QFile::rename(h.path("Documents/Sub"), h.path("Documents/Old")));
              h.home.folder("Documents/Sub");
          },
          "a.txt could not be put back: the folder Documents/Sub is not the folder it came from (it is a "
          "link now, or another folder took its place), so undo left a.txt where it is." },
    };
    for (const Case &c : cases) {
        ChangeHome h;
        h.home.file("Documents/Sub/a.txt", QByteArray("a"));
        const auto ran
            = FileSteps::run({ move(h.path("Documents/Sub/a.txt"), h.path("Desktop/a.txt")) }, h.context);
        ASSERT_TRUE(ran) << c.name;
        c.meanwhile(h);
        const UndoReport report = FileUndo().replayAll(ran->undo, PathDoor(h.scope));
        // The step must fail with exactly one sentence and remain in the list, and no a.txt may
        // turn up in the original folder.
        EXPECT_EQ(report.failures, QStringList { c.failure }) << c.name;
        EXPECT_EQ(report.remaining, ran->undo) << c.name;
        EXPECT_FALSE(QFile::exists(h.path("Documents/Sub/a.txt"))) << c.name;
        EXPECT_TRUE(QFile::exists(h.path("Desktop/a.txt"))) << c.name;
    }
}

// A record stored before undo kept identities (its path alone) still reads and still puts back.
TEST(FileUndoTest, ARecordThatKeptOnlyPathsStillPutsBack)
{
    ChangeHome h;
    h.home.file("Holding/Trash/old.txt", QByteArray("old")).file("Documents/Moved/a.txt", QByteArray("a"));
    // Written by hand so that it holds paths and no identities. In the move, from is where the
    // item is now and to is where it belongs, as an undo step describes the way back. The paths go
    // in unescaped, so they must not hold quotes or backslashes.
    const QByteArray stored = R"([{"untrash":{"original":")" + h.path("Documents/old.txt").toUtf8()
        + R"(","trashed":")" + h.path("Holding/Trash/old.txt").toUtf8() + R"("}},{"move":{"from":")"
        + h.path("Documents/Moved/a.txt").toUtf8() + R"(","to":")" + h.path("Documents/a.txt").toUtf8()
        + R"("}}])";
    const auto steps = json::decode<QList<UndoStep>>(stored);
    ASSERT_TRUE(steps.hasValue()) << steps.error().message.toStdString();
    const UndoReport report = FileUndo().replayAll(*steps, PathDoor(h.scope));
    // The stored order is the untrash first and then the move, and the replay runs from the end
    // here too, so the move is reported first.
    EXPECT_EQ(summaries(report),
              (QStringList { "Moved a.txt back to Documents", "Put old.txt back in Documents" }));
    EXPECT_EQ(ChangeHome::read(h.path("Documents/old.txt")), "old");
    EXPECT_EQ(ChangeHome::read(h.path("Documents/a.txt")), "a");
}

TEST(FileUndoTest, ACanceledUndoChangesNothing)
{
    ChangeHome h;
    h.home.file("Documents/a.txt").folder("Documents/Moved");
    const auto ran
        = FileSteps::run({ move(h.path("Documents/a.txt"), h.path("Documents/Moved/a.txt")) }, h.context);
    ASSERT_TRUE(ran);
    // The flag is set before replay is called, so the cancellation is seen before the first step.
    CancellationFlag cancel;
    cancel.cancel();
    const UndoReport report = QCoro::waitFor(FileUndo().replay(ran->undo, h.scope, cancel));
    // The whole report is compared: nothing restored, the full undo list remaining, and a single
    // sentence saying why.
    EXPECT_EQ(
        report,
        (UndoReport { {}, ran->undo, { "Undo was canceled before it started. Nothing was put back." } }));
    EXPECT_TRUE(QFile::exists(h.path("Documents/Moved/a.txt")));
    // The same list works afterwards without a flag, which shows that the canceled attempt used up
    // none of its steps.
    const UndoReport done = QCoro::waitFor(FileUndo().replay(ran->undo, h.scope));
    EXPECT_EQ(summaries(done), QStringList { "Moved a.txt back to Documents" });
}

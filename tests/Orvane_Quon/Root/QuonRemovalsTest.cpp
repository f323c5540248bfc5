// The removal road of the root model over a sandbox's own Trash: the trash question's words, asking,
// confirming, cancelling, the confirmed files surviving the question's closing, Undo once, the
// receipt's refusals; and the actions the pages, file views and checkup hand to it.
#include "OrvaneHomeUI/Browser/FilesModel.h"
#include "OrvaneHomeUI/HomeModel/HomeRequests.h"
#include "OrvaneHomeUI/HomeModel/HomeSnapshot.h"
#include "OrvaneHomeUI/Navigation/HomeNavigation.h"
#include "OrvaneHomeUI/Pages/DuplicatesModel.h"
#include "OrvaneHomeUI/Shell/HomeShell.h"
#include "OrvaneMachineUI/BalanceModel/BalanceModel.h"
#include "OrvaneMachineUI/Checkup/CheckupModel.h"
#include "OrvaneMachineUI/StoragePage/StoragePageState.h"
#include "OrvaneQuonLive/Trash/HomeTrash.h"
#include "Orvane_Quon/Root/PinnedFolders.h"
#include "Orvane_Quon/Root/SavedSearches.h"
#include "tests/Orvane_Quon/Root/QuonProductFixture.h"

#include <QCoroTask>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

namespace orvane::quon {
namespace {

// An item made in memory alone, with no file on disk behind it. It leaves the length unset, so the
// sizes told in the question tests come from size unless a test sets length itself.
FileItem removalsFile(const QString &path, qint64 size)
{
    FileItem item;
    item.path = path;
    item.name = QFileInfo(path).fileName();
    item.size = size;
    return item;
}

// Makes a real file and describes it through the product's own fileItem, so the item carries what
// the removal code expects. The folder must exist already. A failed open is an EXPECT because an
// ASSERT cannot be used in a function that returns a value.
FileItem removalsWritten(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("contents");
    return QuonProduct::fileItem(QUrl::fromLocalFile(path));
}

// With no confirmation on screen the invalid variant turns into an empty map and then an empty
// string, so this can be polled before the first confirmation appears.
QString removalsText(const QuonProduct &product)
{
    return product.window().confirmation().toMap().value(QStringLiteral("text")).toString();
}

QString removalsSymbol(const QuonProduct &product)
{
    return product.window().confirmation().toMap().value(QStringLiteral("symbol")).toString();
}

// The waits end as soon as their condition holds; the long limit only keeps a loaded machine from
// failing them.
constexpr int removalsPatience = 60'000;

// qWaitFor runs the event loop while it waits, which lets the product's pending work go on. It
// returns at once when a question is already up, so a test has to answer one question before it
// waits for the next.
bool removalsAsked(const QuonProduct &product)
{
    return QTest::qWaitFor([&] { return product.window().question().isValid(); }, removalsPatience);
}

// Compares the whole text, and a confirmation already on screen with the same words satisfies it
// at once. Where two steps would confirm in the same words, another confirmation has to come
// between them for the wait to mean anything.
bool removalsConfirmed(const QuonProduct &product, const QString &text)
{
    return QTest::qWaitFor([&] { return removalsText(product) == text; }, removalsPatience);
}

// The counts stand at the edges of the wording: 1 names the file in the title, 4 is the last count
// with every file named, 5 is the first with a remainder ("and 1 more") and 6 shows the remainder
// growing. The locale changes how the size is written, while the words stay English.
TEST(QuonTrashQuestionTest, TitleAndMessageNameTheFirstFourAndTheTotalSize)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    QList<FileItem> files;
    for (const char *name : { "a.txt", "b.png", "c.mov", "d.pdf", "e.zip", "f.key" })
        files.append(removalsFile(QStringLiteral("/home/u/Documents/") + QLatin1String(name), 2'000'000));
    // The odd size gives each total a decimal, which is where the two locales differ. Units are
    // decimal: 2.4 MB for one file, 2.4 + 3 × 2.0 = 8.4 for four, 10.4 for five and 12.4 for six,
    // so files that are not named still count in the total.
    files[0].size = 2'400'000;
    const QString tail = QStringLiteral(
        ". They go to the Trash, as the file manager moves them, and Ctrl+Z puts them back.");
    struct Case {
        qsizetype count;
        QString title;
        QString english;
        QString german;
    };
    const Case cases[] = {
        { 1, "Move “a.txt” to the Trash?", "a.txt (2.4 MB)" + tail, "a.txt (2,4\u00A0MB)" + tail },
        { 4, "Move 4 items to the Trash?", "a.txt, b.png, c.mov, d.pdf (8.4 MB)" + tail,
          "a.txt, b.png, c.mov, d.pdf (8,4\u00A0MB)" + tail },
        { 5, "Move 5 items to the Trash?", "a.txt, b.png, c.mov, d.pdf and 1 more (10.4 MB)" + tail,
          "a.txt, b.png, c.mov, d.pdf and 1 more (10,4\u00A0MB)" + tail },
        { 6, "Move 6 items to the Trash?", "a.txt, b.png, c.mov, d.pdf and 2 more (12.4 MB)" + tail,
          "a.txt, b.png, c.mov, d.pdf and 2 more (12,4\u00A0MB)" + tail },
    };
    for (const Case &c : cases) {
        // first() needs at least c.count files in the list; the six made above cover the largest
        // case.
        const QList<FileItem> some = files.first(c.count);
        EXPECT_EQ(QuonRemovals::trashQuestionTitle(some), c.title) << c.count;
        EXPECT_EQ(QuonRemovals::trashQuestionMessage(some, english), c.english) << c.count;
        EXPECT_EQ(QuonRemovals::trashQuestionMessage(some, german), c.german) << c.count;
    }
    // No files give an empty title, not "Move 0 items".
    EXPECT_EQ(QuonRemovals::trashQuestionTitle({}), QString());
}

// The question tells the size the pages show (a file's length, not the blocks it takes on disk), and
// tells apart files of one name by the fewest last folders that differ.
TEST(QuonTrashQuestionTest, TellsTheShownSizeAndTellsRepeatedNamesApartByFolder)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QString tail = QStringLiteral(
        ". They go to the Trash, as the file manager moves them, and Ctrl+Z puts them back.");
    // The two figures round to different texts: 41'010 bytes reads as 41 KB, while the 45'056
    // bytes on disk (eleven blocks of 4096) would read as 45 KB.
    FileItem photo = removalsFile(QStringLiteral("/home/u/Pictures/Foto-Kopie.jpg"), 45'056);
    photo.length = 41'010;
    // At 1'000 bytes a file the total in KB equals the number of files, so three paths must end in
    // "(3 KB)" and five in "(5 KB)".
    const auto named = [](std::initializer_list<const char *> paths) {
        QList<FileItem> files;
        for (const char *path : paths)
            files.append(removalsFile(QString::fromUtf8(path), 1'000));
        return files;
    };
    // In the third case the last two folders, x/doc, are the same for both files, so a third is
    // needed: a/x/doc against b/x/doc. The name notes.txt occurs once and stays bare. In the last
    // case the second one.txt is the fifth file and goes unnamed, so the first needs no folder
    // either.
    const struct {
        const char *name;
        QList<FileItem> files;
        const char *message;
    } cases[] = {
        { "the length, not the blocks", { photo }, "Foto-Kopie.jpg (41 KB)" },
        { "three of one name",
          named({ "/usr/share/doc/gcc-12/copyright", "/usr/share/doc/libc6/copyright",
                  "/home/u/src/zlib/copyright" }),
          "copyright in gcc-12, copyright in libc6, copyright in zlib (3 KB)" },
        { "folders of one name too",
          named({ "/home/u/a/x/doc/copyright", "/home/u/b/x/doc/copyright", "/home/u/b/x/notes.txt" }),
          "copyright in a/x/doc, copyright in b/x/doc, notes.txt (3 KB)" },
        { "a repeat past the fourth is not named",
          named({ "/a/one.txt", "/a/two.txt", "/a/three.txt", "/a/four.txt", "/b/one.txt" }),
          "one.txt, two.txt, three.txt, four.txt and 1 more (5 KB)" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(QuonRemovals::trashQuestionMessage(c.files, english), QString::fromUtf8(c.message) + tail)
            << c.name;
}

// Asked about the files that may go, moved once confirmed, put back once by Undo.
TEST_F(QuonProductTest, RemovalAsksMovesAndUndoesOnce)
{
    const QString documents = product->live().home + "/Documents";
    const FileItem first = removalsWritten(documents + "/first.txt");
    const FileItem second = removalsWritten(documents + "/second.txt");
    // A folder outside the sandbox's home. Its destructor deletes it with its contents, so it has
    // to live until the last check on the outside file.
    QTemporaryDir elsewhere;
    const FileItem outside = removalsWritten(elsewhere.filePath("outside.txt"));

    // The refused file stands between the two allowed ones, so the list compared below also shows
    // that leaving it out keeps the order of the rest. The return value is dropped; the test
    // follows the request through the window's question.
    static_cast<void>(product->handle(homeui::HomeRequest::deleteFiles({ first, outside, second })));
    ASSERT_TRUE(removalsAsked(*product));
    const QVariantMap question = product->window().question().toMap();
    EXPECT_EQ(question.value("title").toString(), "Move 2 items to the Trash?")
        << "the outside file is left out";
    EXPECT_EQ(question.value("confirm").toString(), "Move to Trash");
    EXPECT_TRUE(question.value("destructive").toBool());
    // An ASSERT, since the next line dereferences the result.
    ASSERT_TRUE(product->removals()->removal());
    EXPECT_EQ(product->removals()->removal()->files, QList<FileItem>({ first, second }));

    // The yes, then the question's own closing (which answers no): the confirmed files still move.
    product->window().answerQuestion(true);
    product->window().answerQuestion(false);
    ASSERT_TRUE(removalsConfirmed(*product, "Moved 2 items to the Trash · Ctrl+Z puts them back"));
    EXPECT_EQ(removalsSymbol(*product), "trash");
    // The pending removal is cleared once the move is done; what Undo needs is kept apart from it,
    // as canUndo() shows below.
    EXPECT_FALSE(product->removals()->removal());
    EXPECT_FALSE(QFileInfo::exists(first.path));
    EXPECT_FALSE(QFileInfo::exists(second.path));
    EXPECT_TRUE(QFileInfo::exists(outside.path));
    ASSERT_TRUE(product->removals()->canUndo());

    // Made after the move, so the count leaves out the change that made Undo available. The single
    // signal expected at the end is the first undo() taking the act; the second finds nothing to
    // take and stays silent.
    QSignalSpy undoable(product->removals(), &QuonRemovals::undoableChanged);
    static_cast<void>(product->removals()->undo());
    static_cast<void>(product->removals()->undo()); // the act was taken by the first
    // Checked before any wait: the act is given up as soon as undo() is called, not when the files
    // are back. That is what keeps a second Ctrl+Z from putting the same files back twice.
    EXPECT_FALSE(product->removals()->canUndo());
    ASSERT_TRUE(removalsConfirmed(*product, "Put back 2 items"));
    EXPECT_EQ(removalsSymbol(*product), "arrow.uturn.backward");
    EXPECT_TRUE(QFileInfo::exists(first.path));
    EXPECT_TRUE(QFileInfo::exists(second.path));
    EXPECT_EQ(undoable.count(), 1);
}

// Goes through the ways a request can end with no file moved: the person says no, the files are
// refused before asking, the list is empty, or the words came as a question for the agent.
TEST_F(QuonProductTest, CancelledOrRefusedRemovalsMoveNothing)
{
    const QString documents = product->live().home + "/Documents";
    const FileItem kept = removalsWritten(documents + "/kept.txt");
    static_cast<void>(product->handle(homeui::HomeRequest::deleteFiles({ kept })));
    ASSERT_TRUE(removalsAsked(*product));
    EXPECT_EQ(product->window().question().toMap().value("title").toString(),
              "Move “kept.txt” to the Trash?");
    product->window().answerQuestion(false);
    // The answer is handled through the event loop, so the pending removal has to be seen gone
    // before the file is checked. Checked earlier, the file would be there whether or not the no
    // was respected.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !product->removals()->removal(); }, removalsPatience));
    EXPECT_TRUE(QFileInfo::exists(kept.path));
    // A no to the trash question is silent, unlike a no to a restart, which is confirmed in words.
    EXPECT_FALSE(product->window().confirmation().isValid());
    EXPECT_FALSE(product->removals()->canUndo());

    // Every file refused: the first one's reason, and no question.
    QTemporaryDir elsewhere;
    const FileItem outside = removalsWritten(elsewhere.filePath("outside.txt"));
    static_cast<void>(product->handle(homeui::HomeRequest::deleteFiles({ outside })));
    // No wait here: with every file refused, the reason is on screen by the time handle() returns.
    // The outcome differs from a mixed request, where the refused file is left out and the
    // question covers the rest.
    EXPECT_FALSE(product->window().question().isValid());
    EXPECT_EQ(removalsText(*product),
              "outside.txt is not in your home folder, so Orvane Quon leaves it alone.");
    EXPECT_EQ(removalsSymbol(*product), "lock");

    // Freeing space shows the Storage page; a deletion without files is none, and the words of a deletion or
    // of freeing space asked of the agent are neither.
    static_cast<void>(product->handle(homeui::HomeRequest::deleteFiles({})));
    EXPECT_FALSE(product->window().question().isValid());
    // The sentence and the file would both fit a deletion, but a request made by asked() is not
    // treated as one: its words are not read as a command.
    static_cast<void>(product->handle(homeui::HomeRequest::asked(QStringLiteral("Delete it"), { kept })));
    EXPECT_FALSE(product->window().question().isValid());
    // Takes the very sentence that freeSpace(true) carries, so the two requests share their words
    // and still end differently: this one leaves the page at home, the one in the loop below opens
    // Storage.
    static_cast<void>(
        product->handle(homeui::HomeRequest::asked(homeui::HomeRequest::freeSpace(true).sentence, {})));
    EXPECT_EQ(product->window().page(), QuonPage::home);
    for (const bool cleaning : { true, false }) {
        // Back to home before each pass; otherwise the second pass would find Storage still shown
        // from the first and succeed without doing anything.
        product->window().setPage(QuonPage::home);
        static_cast<void>(product->handle(homeui::HomeRequest::freeSpace(cleaning)));
        EXPECT_EQ(product->window().page(), QuonPage::storage) << cleaning;
    }
}

// Nothing moved: the first refusal in the request's order is told, and Undo still holds the act before.
TEST_F(QuonProductTest, MoveOfVanishedFilesKeepsTheEarlierUndo)
{
    const QString documents = product->live().home + "/Documents";
    const FileItem earlier = removalsWritten(documents + "/earlier.txt");
    static_cast<void>(product->handle(homeui::HomeRequest::deleteFiles({ earlier })));
    ASSERT_TRUE(removalsAsked(*product));
    product->window().answerQuestion(true);
    ASSERT_TRUE(removalsConfirmed(*product, "Moved 1 item to the Trash · Ctrl+Z puts it back"));

    // Both files must exist when the question is asked, since a request with nothing left to move
    // would bring no question. They are deleted between the question and the yes, so the refusal
    // comes from the move itself.
    const FileItem gone = removalsWritten(documents + "/gone.txt");
    const FileItem vanished = removalsWritten(documents + "/vanished.txt");
    static_cast<void>(product->handle(homeui::HomeRequest::deleteFiles({ gone, vanished })));
    ASSERT_TRUE(removalsAsked(*product));
    ASSERT_TRUE(QFile::remove(gone.path));
    ASSERT_TRUE(QFile::remove(vanished.path));
    product->window().answerQuestion(true);
    // Waits on the symbol because the full sentence is not fixed here, only the name it must
    // contain. The wait is not met early, as the earlier move's confirmation shows the trash
    // symbol.
    ASSERT_TRUE(QTest::qWaitFor([&] { return removalsSymbol(*product) == "info.circle"; }, removalsPatience));
    EXPECT_TRUE(removalsText(*product).contains("gone.txt")) << removalsText(*product).toStdString();
    EXPECT_FALSE(removalsText(*product).contains("vanished.txt"));
    // A move that moved nothing must not replace the act kept for Undo. If it did, earlier.txt
    // could no longer be put back; "Put back 1 item" and the file's return below show that the
    // older act is the one undone.
    ASSERT_TRUE(product->removals()->canUndo());
    static_cast<void>(product->removals()->undo());
    ASSERT_TRUE(removalsConfirmed(*product, "Put back 1 item"));
    EXPECT_TRUE(QFileInfo::exists(earlier.path));
}

TEST_F(QuonProductTest, FileCommandsAskTheTrashAndThePins)
{
    const QString documents = product->live().home + "/Documents";
    const FileItem one = removalsWritten(documents + "/one.txt");
    const FileItem two = removalsWritten(documents + "/two.txt");
    QTemporaryDir elsewhere;
    // Held by value past the end of the product: the last checks of this test call the same
    // commands after the root model is destroyed.
    const design::FileCommands commands = product->fileCommands();
    EXPECT_TRUE(commands.canRemove(one.url()));
    EXPECT_FALSE(commands.canRemove(QUrl::fromLocalFile(elsewhere.filePath("x.txt"))));
    // These four are left unset by the root model; the caller tells an offered command from a
    // missing one by testing it as a bool.
    EXPECT_FALSE(commands.openWith || commands.copyText || commands.ask || commands.play);

    commands.reveal({}); // nothing to show: no confirmation
    // Gives a confirmation that was queued the chance to appear, so that finding none means
    // something.
    QCoreApplication::processEvents();
    EXPECT_FALSE(product->window().confirmation().isValid());
    commands.reveal({ one.url() });
    ASSERT_TRUE(removalsConfirmed(*product, "Shown in the file manager (a sandbox's stand-in)"));

    commands.remove({ one.url(), two.url() });
    ASSERT_TRUE(removalsAsked(*product));
    EXPECT_EQ(product->window().question().toMap().value("title").toString(), "Move 2 items to the Trash?");
    ASSERT_TRUE(product->removals()->removal());
    // The command passes on nothing but URLs, so the size must have been read from disk:
    // "contents" is 8 bytes.
    EXPECT_EQ(product->removals()->removal()->files.constFirst().size, 8);
    product->window().answerQuestion(false);

    // A folder that cannot be resolved counts as pinned without its trailing "/".
    const QString folder = documents + "/Projects";
    // The folder is never created, which is what makes it impossible to resolve. It is pinned
    // without the trailing slash and asked for with one, so the two spellings have to be brought
    // to one form before they are compared.
    ASSERT_TRUE(product->pins().setPaths({ folder }));
    EXPECT_TRUE(commands.isPinned(QUrl::fromLocalFile(folder + "/")));

    // Once the root model is gone, nothing may be removed.
    product.reset();
    // The same file was removable at the top of the test. The commands must notice that the model
    // is gone and answer no without reaching into it.
    EXPECT_FALSE(commands.canRemove(one.url()));
    EXPECT_FALSE(commands.isPinned(QUrl::fromLocalFile(folder)));
}

// Saving is confirmed by the time saveSearch() returns, so these checks need no wait. Names are
// matched without regard to case or runs of spaces, and the first letter is made a capital: "big
// photos" is stored as "Big photos", and "BIG   photos" finds it.
TEST_F(QuonProductTest, SavedSearchesAreConfirmedByName)
{
    // A name of spaces alone is dropped without a word.
    product->saveSearch(QStringLiteral("   "));
    EXPECT_FALSE(product->window().confirmation().isValid());
    product->saveSearch(QStringLiteral("big photos"));
    EXPECT_EQ(removalsText(*product), "Saved “Big photos” to the sidebar");
    EXPECT_EQ(removalsSymbol(*product), "folder.badge.gearshape");
    EXPECT_TRUE(product->isSearchSaved(QStringLiteral("BIG   photos")));
    // Saving a name that exists adds nothing and confirms with the stored spelling, "Big photos",
    // not the one just typed.
    product->saveSearch(QStringLiteral("Big Photos"));
    EXPECT_EQ(removalsText(*product), "Saved “Big photos” to the sidebar") << "the existing name";
    EXPECT_EQ(product->savedSearches()->all().size(), 1);
    EXPECT_FALSE(product->isSearchSaved(QStringLiteral("small photos")));
}

// Each of the checkup's nine actions lands where it should.
TEST_F(QuonProductTest, CheckupActionsAreCarriedOut)
{
    // Settings is a page that none of the actions below opens, so the first check cannot succeed
    // on a page that was already shown.
    product->window().setPage(QuonPage::settings);
    product->perform(checkup::ShowActivity { ActivityTab::memory });
    EXPECT_EQ(product->window().page(), QuonPage::health);
    EXPECT_EQ(product->checkup().mode(), machineui::CheckupModel::Mode::activity);
    EXPECT_EQ(product->checkup().tab(), ActivityTab::memory);

    product->perform(checkup::BalanceLoad {});
    // The mode was activity after the step above, so balancing has to bring the checkup back to
    // its overview before the balance is presented.
    EXPECT_EQ(product->checkup().mode(), machineui::CheckupModel::Mode::overview);
    EXPECT_TRUE(product->balance().presented());

    product->perform(checkup::ShowStorage {});
    EXPECT_EQ(product->window().page(), QuonPage::storage);
    // The counter is compared with its value from here, not with a fixed number: the checkup's
    // clean-up makes it one more, and the Storage page's request two more.
    const int cleanUps = product->navigation().cleanUpRequests();
    product->perform(checkup::CleanUp {});
    EXPECT_EQ(product->window().page(), QuonPage::home);
    EXPECT_EQ(product->navigation().cleanUpRequests(), cleanUps + 1);

    // The Storage page's requests go to Home's clean-up as well.
    product->window().setPage(QuonPage::storage);
    // Emits the page's own signal, as its view would, so the connection made by the root model is
    // tested along with what it leads to.
    emit product->storagePage()->ask(QStringLiteral("Free up space by clearing caches"));
    EXPECT_EQ(product->window().page(), QuonPage::home);
    EXPECT_EQ(product->navigation().cleanUpRequests(), cleanUps + 2);

    product->perform(checkup::Restart {});
    ASSERT_TRUE(removalsAsked(*product));
    EXPECT_EQ(product->window().question().toMap().value("title").toString(), "Restart this computer?");
    // The first round says no and the second yes. The refusal is confirmed in words of its own,
    // which also gives the test something to wait for before it asks again.
    product->window().answerQuestion(false);
    ASSERT_TRUE(removalsConfirmed(*product, "Nothing was restarted"));
    product->perform(checkup::Restart {});
    ASSERT_TRUE(removalsAsked(*product));
    product->window().answerQuestion(true);
    ASSERT_TRUE(removalsConfirmed(*product, "Restart asked of the sandbox's stand-in computer"));
    EXPECT_EQ(removalsSymbol(*product), "restart");

    product->perform(
        checkup::TurnOffLaunchAgent { product->live().home + "/Library/LaunchAgents/x.plist", "Helper" });
    ASSERT_TRUE(removalsAsked(*product));
    EXPECT_EQ(product->window().question().toMap().value("title").toString(), "Turn off Helper?");
    EXPECT_EQ(product->window().question().toMap().value("confirm").toString(), "Turn Off");
    // Answered no, so there is nothing to put back. The check on canUndo() matters because turning
    // off an agent goes through the removals model's question as well.
    product->window().answerQuestion(false);
    EXPECT_FALSE(product->removals()->canUndo());

    product->perform(checkup::Quit { 2'000'000'000, "Ghost" });
    // A process that cannot be found is told as information, with the info symbol; the refused
    // settings address at the end gets the exclamation mark instead.
    ASSERT_TRUE(removalsConfirmed(*product, "Ghost is no longer running"));
    EXPECT_EQ(removalsSymbol(*product), "info.circle");

    product->perform(checkup::Reveal { product->live().home + "/Documents" });
    ASSERT_TRUE(removalsConfirmed(*product, "Shown in the file manager (a sandbox's stand-in)"));

    // A sandbox's stand-in workspace takes the settings link and writes it to its record; an address
    // of any other kind is refused before it reaches the workspace.
    const QString security = QStringLiteral("x-apple.systempreferences:com.apple.preference.security");
    product->perform(checkup::OpenSettings { security, "Security" });
    ASSERT_TRUE(removalsConfirmed(*product, "Opened Security"));
    EXPECT_EQ(removalsSymbol(*product), "gearshape");
    // The confirmation alone would not show that the link reached the workspace, so the
    // workspace's record is read from the sandbox's support folder and searched for the link.
    QFile record(product->live().support + QStringLiteral("/stand-in-apps.json"));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    EXPECT_TRUE(record.readAll().contains(security.toUtf8()));

    product->perform(checkup::OpenSettings { "https://example.com/settings", "Example" });
    ASSERT_TRUE(removalsConfirmed(*product, "Only the desktop's settings open from here."));
    EXPECT_EQ(removalsSymbol(*product), "exclamationmark.circle");
}

// The pages of the home window follow a removal at once and an Undo after Home's reading: a picture's
// files page (its list, selection, header count) and the duplicates page (its sets and delete button),
// as the views read them from the shell.
QList<QString> removalsListed(const homeui::FilePage &page)
{
    return page.listedPaths();
}

// Returns void so that ASSERT can be used inside. Such an ASSERT leaves this helper alone, not the
// test that called it.
void removalsWriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

TEST_F(QuonProductTest, RemovedFilesLeaveTheShownPagesAtOnceAndComeBackWithUndo)
{
    // The pictures are put in Documents on purpose neutral ground: the images page lists by kind,
    // not by folder, so the .bin files beside them do not show up in its count of three.
    const QString pictures = product->live().home + "/Documents";
    const QImage dot = [] {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        return image;
    }();
    for (const char *name : { "one.png", "two.png", "three.png" })
        ASSERT_TRUE(dot.save(pictures + "/" + QLatin1String(name)));
    // Three files with the same bytes form one set of duplicates. One copy is kept, which makes
    // two extra: the number in the delete button, in the confirmation and in the clean-up card
    // further down.
    const QByteArray copyBytes(60 * 1024, 'd');
    for (const char *name : { "copy-a.bin", "copy-b.bin", "copy-c.bin" })
        removalsWriteBytes(pictures + "/" + QLatin1String(name), copyBytes);
    // Home has to have read the files before a page is opened, since the pages and their counts
    // are fed from that reading.
    QCoro::waitFor(product->home().read(false));

    homeui::HomeShell *shell = product->homeShell();
    const homeui::HomeDestination images = homeui::HomeDestination::kind(LibraryKind::images);
    shell->navigation()->go(images);
    // The shell hands out a general page object. The cast gives null if another kind of page is
    // shown, and the ASSERT stops the test before it is used.
    auto *page = qobject_cast<homeui::FilesModel *>(shell->page());
    ASSERT_NE(page, nullptr);
    QCoro::waitFor(page->load());
    ASSERT_EQ(page->items().size(), 3);
    const QString removed = pictures + "/two.png";
    ASSERT_TRUE(removalsListed(*page).contains(removed));
    page->click(removed, 0);
    ASSERT_EQ(page->chosenPaths(), QStringList { removed });
    EXPECT_TRUE(page->headerLine().value_or(QString()).startsWith("3 items"))
        << page->headerLineText().toStdString();

    // Passes the page's own chosen items, so the removal has to match them back to the rows, the
    // choice and the count of the page they came from.
    static_cast<void>(product->handle(homeui::HomeRequest::deleteFiles(page->chosenItems())));
    ASSERT_TRUE(removalsAsked(*product));
    product->window().answerQuestion(true);
    ASSERT_TRUE(removalsConfirmed(*product, "Moved 1 item to the Trash · Ctrl+Z puts it back"));
    // At once, before any new reading: the list, the choice and the header's count.
    EXPECT_FALSE(removalsListed(*page).contains(removed));
    EXPECT_EQ(page->chosenCount(), 0);
    EXPECT_TRUE(page->headerLine().value_or(QString()).startsWith("2 items"))
        << page->headerLineText().toStdString();
    // Once Home's reading is in, the header counts what the sidebar counts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !product->home().isReading() && !product->home().readsNow(); },
                                removalsPatience));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->isLoading(); }, removalsPatience));
    // First the page is compared with Home, then with the number itself. Equality alone would also
    // hold if neither of them knew a total.
    EXPECT_EQ(page->known(), product->home().knownTotals(images));
    ASSERT_TRUE(page->known());
    EXPECT_EQ(page->known()->count, 2);

    static_cast<void>(product->removals()->undo());
    ASSERT_TRUE(removalsConfirmed(*product, "Put back 1 item"));
    // A wait, where the removal was checked at once: the page can drop a path it already lists,
    // but a returned file is listed again after Home has read it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return removalsListed(*page).contains(removed); }, removalsPatience))
        << "the page lists the picture again after Undo";

    // The duplicates page: its sets and its delete button go with the copies, and return with Undo.
    shell->navigation()->go(homeui::HomeDestination::list(SmartList::duplicates));
    // The shell now shows another model; the pointer to the images page is not used from here on.
    auto *duplicates = qobject_cast<homeui::DuplicatesModel *>(shell->page());
    ASSERT_NE(duplicates, nullptr);
    QCoro::waitFor(duplicates->load(false));
    ASSERT_TRUE(duplicates->groups());
    ASSERT_EQ(duplicates->groups()->size(), 1);
    ASSERT_EQ(duplicates->deleteTitle(), "Delete 2 extra copies");
    // The request takes the way of the page's delete button, through the shell to the root model,
    // without a call to handle() from the test.
    duplicates->sendRequest();
    ASSERT_TRUE(removalsAsked(*product));
    product->window().answerQuestion(true);
    ASSERT_TRUE(removalsConfirmed(*product, "Moved 2 items to the Trash · Ctrl+Z puts them back"));
    // An empty list of sets, not an absent one: the page still knows its result and that nothing
    // is left in it. With no extra copies the button's title is empty.
    EXPECT_TRUE(duplicates->groups() && duplicates->groups()->isEmpty());
    EXPECT_EQ(duplicates->deleteTitle(), QString());
    // The sidebar's count and Home's card (and the snapshot a new start shows) follow the copies, not
    // the comparison from before the deletion.
    const auto duplicatesCount = [&] {
        // Gives -1 when there is no card, which keeps a missing card apart from a card that counts
        // 0 and shows up in the failure message.
        const auto card = product->home().cleanUpCard(SmartList::duplicates);
        return card ? card->count : -1;
    };
    const QString snapshotFile = product->live().support + "/Library/home.json";
    // Reads the file anew at each poll, since it is written some time after the model changes. A
    // missing file, one without clean-up cards and one without a duplicates card all come out as
    // -1.
    const auto keptCount = [&] {
        const std::optional<homeui::HomeSnapshot> kept = homeui::HomeSnapshot::readFile(snapshotFile);
        // The conditional yields a list of its own, which the loop keeps alive to its end; looping
        // over an empty list avoids dereferencing a snapshot that is not there.
        for (const CleanUpCard &card : kept && kept->cleanUp ? *kept->cleanUp : QList<CleanUpCard> {})
            if (card.list == SmartList::duplicates)
                return card.count;
        // Typed to match card.count, because a lambda without a stated return type needs the same
        // type from each return.
        return qint64(-1);
    };
    // The two conditions must hold at the same moment, so a 0 seen while a reading is still due
    // does not count as the settled value.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !product->home().readsNow() && duplicatesCount() == 0; },
                                removalsPatience))
        << duplicatesCount();
    EXPECT_TRUE(QTest::qWaitFor([&] { return keptCount() == 0; }, removalsPatience)) << keptCount();

    static_cast<void>(product->removals()->undo());
    ASSERT_TRUE(removalsConfirmed(*product, "Put back 2 items"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return duplicates->deleteTitle() == "Delete 2 extra copies"; },
                                removalsPatience))
        << duplicates->deleteTitle().toStdString();
    // The card counts extra copies: 2 for the three equal files, neither the 3 files nor the 1
    // set. The kept snapshot is waited for separately, as it follows the model.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !product->home().readsNow() && duplicatesCount() == 2; },
                                removalsPatience))
        << duplicatesCount();
    EXPECT_TRUE(QTest::qWaitFor([&] { return keptCount() == 2; }, removalsPatience)) << keptCount();
}

} // namespace
} // namespace orvane::quon

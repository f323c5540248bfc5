/*
 * Drives the page model against a library whose answers the test holds back and releases by hand,
 * so that late, overtaken and cancelled loads can be played out step by step. Results do not
 * arrive at once: a test releases an answer, waits with settle for the change it expects, or
 * drains when nothing should change. One test swaps in the real library over a temporary folder to
 * follow true changes on disk. The last group checks the words shown around the files, which are
 * worked out from plain facts without a model.
 */
#include "OrvaneHomeUI/Browser/FilesModel.h"

#include "HeldLibrary.h"
#include "HomeLibrary/Service/Library.h"
#include "OrvaneHomeUI/Browser/FilesPageWords.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane::homeui {
namespace {

using test::file;
using test::HeldLibrary;

// The library and memory that several models share, so a test can look at the calls of all its
// pages in one list and at what they have kept.
struct Page {
    std::shared_ptr<HeldLibrary> library = std::make_shared<HeldLibrary>();
    std::shared_ptr<ViewMemory> memory = ViewMemory::inMemory();

    // Leaving out `limit` lets the model use its destination's own; leaving out `known` means the
    // totals are not known beforehand.
    std::unique_ptr<FilesModel> make(const HomeDestination &destination,
                                     std::optional<KnownTotals> known = std::nullopt,
                                     std::optional<qint64> limit = std::nullopt)
    {
        return std::make_unique<FilesModel>(destination, library, known, limit, memory);
    }
};

// Makes `count` files of 1000 bytes. The number is padded to four digits, as in /f/0002.txt, so
// that sorting by name keeps the order they were made in. The round size gives the header lines
// easy sums: 3 files are 3 KB and 1000 files are 1 MB.
QList<FileItem> files(int count, const QString &folder = QStringLiteral("/f"))
{
    QList<FileItem> made;
    for (int i = 0; i < count; ++i)
        made.append(file(QStringLiteral("%1/%2.txt").arg(folder).arg(i, 4, 10, QChar(u'0')), 1000));
    return made;
}

TEST(FilesModelTest, DefaultsPerDestination)
{
    Page page;
    struct Case {
        HomeDestination destination;
        qint64 limit;
        FileOrder order;
        FileLayout layout;
    };
    // Kind pages stop at 1000 files and the others here at 2000. The image and screenshot pages
    // open as a grid, the rest as a list, and the order suits the question: old screenshots start
    // with the oldest, unused apps with the largest.
    const Case cases[] = {
        { HomeDestination::kind(LibraryKind::images), 1000, FileOrder::newest, FileLayout::grid },
        { HomeDestination::kind(LibraryKind::documents), 1000, FileOrder::newest, FileLayout::list },
        { HomeDestination::folder(QStringLiteral("/x")), 2000, FileOrder::newest, FileLayout::list },
        { HomeDestination::list(SmartList::oldScreenshots), 2000, FileOrder::oldest, FileLayout::grid },
        { HomeDestination::list(SmartList::recents), 2000, FileOrder::recentlyOpened, FileLayout::list },
        { HomeDestination::list(SmartList::unusedApps), 2000, FileOrder::largest, FileLayout::list },
        { HomeDestination::source(QStringLiteral("web"), QStringLiteral("Web")), 2000, FileOrder::newest,
          FileLayout::list },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.destination.describe().toStdString());
        // Nothing has been written to the memory, so what the model reports are its defaults. It
        // is not loaded either, and a page without a listing does not count as cut.
        const auto model = page.make(c.destination);
        EXPECT_EQ(model->limit(), c.limit);
        EXPECT_EQ(model->order(), c.order);
        EXPECT_EQ(model->layout(), c.layout);
        EXPECT_EQ(model->tileSize(), 96);
        EXPECT_FALSE(model->isCut());
    }
}

TEST(FilesModelTest, KeptOrderOnlyWhenThePageOffersItsKey)
{
    Page page;
    // write takes the value first and the key second. The same order is kept for two pages:
    // recents offers "last opened" and takes it up, ascending, while large files does not offer it
    // and falls back to its default.
    page.memory->write(QStringLiteral("lastOpened.ascending"),
                       QStringLiteral("OrvaneHome.order.list.recents"));
    page.memory->write(QStringLiteral("lastOpened.ascending"),
                       QStringLiteral("OrvaneHome.order.list.largeFiles"));
    EXPECT_EQ(page.make(HomeDestination::list(SmartList::recents))->order(),
              (FileOrder { FileOrder::Key::lastOpened, true }));
    EXPECT_EQ(page.make(HomeDestination::list(SmartList::largeFiles))->order(), FileOrder::largest);
}

TEST(FilesModelTest, AsksTheLibraryPerDestination)
{
    Page page;
    const auto kind = page.make(HomeDestination::kind(LibraryKind::documents));
    // No load() is needed for this page: the new order alone makes the first library call, which
    // the counts below rely on.
    kind->setOrder(FileOrder::byName); // a kind page loads again in the new order
    const auto folder = page.make(HomeDestination::folder(QStringLiteral("/home/me/Desktop")));
    folder->load();
    const auto source
        = page.make(HomeDestination::source(QStringLiteral("mail"), QStringLiteral("Mail")), std::nullopt, 7);
    source->load();
    // The calls are left unanswered, since only what was asked matters here. They stand in the
    // order made: the kind page, the folder, the source with its own limit of 7 in place of 2000.
    ASSERT_EQ(page.library->fileCalls.size(), 3);
    EXPECT_EQ(page.library->fileCalls[0].asked, QStringLiteral("documents"));
    EXPECT_EQ(page.library->fileCalls[0].sort, FileQuery::Sort::name);
    EXPECT_EQ(page.library->fileCalls[0].limit, 1000);
    EXPECT_EQ(page.library->fileCalls[1].asked, QStringLiteral("/home/me/Desktop"));
    EXPECT_EQ(page.library->fileCalls[1].limit, 2000);
    EXPECT_EQ(page.library->fileCalls[2].limit, 7);

    // These destinations have no file listing to ask for. Their load still finishes, with no
    // items, so that a page on them does not wait for ever.
    for (const auto &other : { HomeDestination::search(QStringLiteral("x")), HomeDestination::home(),
                               HomeDestination::sources() }) {
        const auto model = page.make(other);
        model->load();
        ASSERT_TRUE(test::settle([&] { return model->hasLoaded(); }));
        EXPECT_TRUE(model->items().isEmpty());
    }
    EXPECT_EQ(page.library->fileCalls.size(), 3);
}

TEST(FilesModelTest, AStaleLoadNeverReplacesANewerOne)
{
    Page page;
    const auto model = page.make(HomeDestination::list(SmartList::largeFiles));
    model->load();
    model->load();
    ASSERT_EQ(page.library->fileCalls.size(), 2);
    // The second call is answered first, which makes the first one stale while it is still open.
    page.library->fileCalls[1].release(files(2, QStringLiteral("/new")));
    ASSERT_TRUE(test::settle([&] { return model->hasLoaded(); }));
    EXPECT_FALSE(model->isLoading());
    page.library->fileCalls[0].release(files(5, QStringLiteral("/old")));
    // An answer that must change nothing cannot be waited for. Draining gives the old one its
    // chance to arrive, and only then is the check worth something.
    test::drain();
    EXPECT_EQ(model->items(), files(2, QStringLiteral("/new")));
    EXPECT_FALSE(model->isLoading());

    // In order: the first answer shows while the second still runs.
    model->load();
    model->load();
    page.library->fileCalls[2].release(files(3));
    ASSERT_TRUE(test::settle([&] { return model->items().size() == 3; }));
    // An older answer is shown if it comes before the newer one, so the person sees files early,
    // but loading ends only with the answer to the latest load.
    EXPECT_TRUE(model->isLoading());
    page.library->fileCalls[3].release(files(4));
    ASSERT_TRUE(test::settle([&] { return model->items().size() == 4; }));
    EXPECT_FALSE(model->isLoading());
}

TEST(FilesModelTest, ACancelledLoadChangesOnlyTheLoadingFlag)
{
    Page page;
    const auto model = page.make(HomeDestination::list(SmartList::largeFiles));
    CancellationFlag task;
    model->load(task);
    EXPECT_TRUE(model->isLoading());
    // Cancelled before the answer is released. The load must then drop the files but still take
    // down the loading flag, or the page would look busy from then on.
    task.cancel();
    page.library->fileCalls[0].release(files(3));
    ASSERT_TRUE(test::settle([&] { return !model->isLoading(); }));
    EXPECT_FALSE(model->hasLoaded());
    EXPECT_TRUE(model->items().isEmpty());
}

TEST(FilesModelTest, SelectionFollowsTheListedFiles)
{
    Page page;
    const auto model = page.make(HomeDestination::list(SmartList::largeFiles));
    // Asked for before anything is listed, in the order 2, 1 and with a path that no listing has.
    // The reading keeps the two it lists, drops /gone, and puts the focus on 0001.txt, the first
    // in the listing's order and not in the order asked.
    model->reveal({ QStringLiteral("/f/0002.txt"), QStringLiteral("/f/0001.txt"), QStringLiteral("/gone") });
    model->load();
    page.library->fileCalls[0].release(files(4));
    ASSERT_TRUE(test::settle([&] { return model->hasLoaded(); }));
    EXPECT_EQ(model->selection().ids, (QSet<QString> { "/f/0001.txt", "/f/0002.txt" }));
    EXPECT_EQ(model->selection().focus, QStringLiteral("/f/0001.txt"));
    EXPECT_EQ(model->selection().reveals, 1);

    model->load();
    QList<FileItem> fewer = files(4);
    // Takes 0001.txt, the focused file, out of the next listing. The choice shrinks to what is
    // still listed, and the focus becomes empty rather than moving on to 0002.txt.
    fewer.removeAt(1);
    page.library->fileCalls[1].release(fewer);
    ASSERT_TRUE(test::settle([&] { return model->items().size() == 3; }));
    EXPECT_EQ(model->selection().ids, (QSet<QString> { "/f/0002.txt" }));
    EXPECT_EQ(model->selection().focus, std::nullopt);
}

// Files revealed before the page lists them (put back from the Trash while the library has not read
// the folder again) are chosen by the reading that lists them, not dropped for being absent now, nor by
// a reading that was under way before they came back and so lists them not.
TEST(FilesModelTest, FilesRevealedBeforeTheyAreListedAreChosenOnceTheyAre)
{
    Page page;
    const auto model = page.make(HomeDestination::list(SmartList::largeFiles));
    model->load();
    QList<FileItem> without = files(4);
    // Removes two entries from index 1 on, which leaves 0000.txt and 0003.txt: a listing without
    // the files about to be revealed.
    without.remove(1, 2);
    page.library->fileCalls[0].release(without);
    ASSERT_TRUE(test::settle([&] { return model->hasLoaded(); }));

    model->load(); // under way before they came back
    model->reveal({ QStringLiteral("/f/0001.txt"), QStringLiteral("/f/0002.txt") });
    page.library->fileCalls[1].release(without);
    ASSERT_TRUE(test::settle([&] { return !model->isLoading(); }));
    // The answer to a load begun before the reveal says nothing about the revealed files. They are
    // not chosen yet, and the wish has to live on for the next load.
    EXPECT_TRUE(model->selection().ids.isEmpty());
    model->load();
    page.library->fileCalls[2].release(files(4));
    ASSERT_TRUE(test::settle([&] { return model->items().size() == 4; }));
    EXPECT_EQ(model->selection().ids, (QSet<QString> { "/f/0001.txt", "/f/0002.txt" }));
    EXPECT_EQ(model->selection().focus, QStringLiteral("/f/0001.txt"));
    // One reveal counts once, even though two readings finished after it.
    EXPECT_EQ(model->selection().reveals, 1);
}

TEST(FilesModelTest, OrderChangesSortLocallyExceptOnKindPages)
{
    Page page;
    const auto recents = page.make(HomeDestination::list(SmartList::recents));
    recents->load();
    // Given as b, then a, an order no name sort would produce. It shows that the answer is listed
    // as it came until an order is set.
    QList<FileItem> answer { file(QStringLiteral("/b"), 1), file(QStringLiteral("/a"), 2) };
    page.library->fileCalls[0].release(answer);
    ASSERT_TRUE(test::settle([&] { return recents->hasLoaded(); }));
    EXPECT_EQ(recents->listedPaths(), (QStringList { "/b", "/a" })); // the library's order stands
    recents->setOrder(FileOrder::byName);
    EXPECT_EQ(recents->listedPaths(), (QStringList { "/a", "/b" }));
    // Still the one call from load(): the page sorted the files it had. A kind page asks the
    // library again instead.
    EXPECT_EQ(page.library->fileCalls.size(), 1);
    EXPECT_EQ(page.memory->read(QStringLiteral("OrvaneHome.order.list.recents")),
              QStringLiteral("name.ascending"));

    QSignalSpy items(recents.get(), &FilePage::itemsChanged);
    // An invalid value wipes the kept order. If setting the same order again wrote anything, the
    // key would be valid again.
    page.memory->write(QVariant(), QStringLiteral("OrvaneHome.order.list.recents"));
    recents->setOrder(FileOrder::byName); // the same order: nothing written, nothing sorted
    EXPECT_FALSE(page.memory->read(QStringLiteral("OrvaneHome.order.list.recents")).isValid());
    EXPECT_EQ(items.count(), 0);

    // 100 is brought to 96, the size the page already has, so nothing changes and nothing is kept.
    // 130 is brought to 128, a real change, and it is that size and not the 130 asked for that is
    // written.
    recents->setTileSize(100);
    EXPECT_EQ(recents->tileSize(), 96);
    EXPECT_FALSE(page.memory->read(QStringLiteral("OrvaneHome.tileSize.list.recents")).isValid());
    recents->setTileSize(130);
    EXPECT_EQ(page.memory->read(QStringLiteral("OrvaneHome.tileSize.list.recents")).toDouble(), 128);
}

TEST(FilesModelTest, FolderChangesLoadAgain)
{
    Page page;
    const auto model = page.make(HomeDestination::folder(QStringLiteral("/w")));
    CancellationFlag task;
    model->watch(task);
    EXPECT_EQ(page.library->watchedFolders, QStringList { "/w" });
    // Each published change leads to one load. The first is answered before the second is
    // published, so the two cannot run together and blur the count.
    page.library->folderChannel.publish({});
    ASSERT_TRUE(test::settle([&] { return page.library->fileCalls.size() == 1; }));
    page.library->fileCalls[0].release(files(1));
    ASSERT_TRUE(test::settle([&] { return model->hasLoaded(); }));
    page.library->folderChannel.publish({});
    ASSERT_TRUE(test::settle([&] { return page.library->fileCalls.size() == 2; }));
    page.library->fileCalls[1].release(files(2));
    ASSERT_TRUE(test::settle([&] { return model->items().size() == 2; }));
    // After cancelling, a published change must not load any more. As with a stale answer, the
    // drain comes before the count is checked.
    task.cancel();
    page.library->folderChannel.publish({});
    test::drain();
    EXPECT_EQ(page.library->fileCalls.size(), 2);

    // A kind page is no single folder, so watching it asks the library for no folder watch and the
    // list stays at the one entry from above.
    const auto kind = page.make(HomeDestination::kind(LibraryKind::apps));
    kind->watch(CancellationFlag());
    EXPECT_EQ(page.library->watchedFolders.size(), 1);
}

// A folder page over the library's own folder watcher follows what a shell does to the folder: a
// file made, deleted, copied back, moved in from elsewhere and renamed each shows within the folder's
// watching time. The bound of `settle` is generous and only stops a broken watch from hanging.
TEST(FilesModelTest, AFolderPageFollowsChangesMadeOutsideTheWindow)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = home.filePath(QStringLiteral("Documents"));
    // Outside the watched folder but within the same temporary directory, so that the renames
    // below are plain moves on one file system.
    const QString elsewhere = home.filePath(QStringLiteral("Elsewhere"));
    ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(elsewhere));
    // True only when the file could be opened and all four bytes were written; the file is closed
    // as `made` goes out of scope.
    const auto write = [](const QString &path) {
        QFile made(path);
        return made.open(QIODevice::WriteOnly) && made.write("text") == 4;
    };
    // Written before the first load, so the page starts from a listing with something in it that
    // must stay through the changes.
    ASSERT_TRUE(write(folder + QStringLiteral("/kept.txt")));
    // The library's own folder watcher, with the library's timings; the test waits until it watches.
    struct Watching : library::ChangeListening {
        Watching(const QString &path, double latency, double quiet)
            : watcher(path, latency, quiet)
        {
        }
        quint64 addListener(std::function<void()> listener) override
        {
            return watcher.addListener(std::move(listener));
        }
        void removeListener(quint64 id) override { watcher.removeListener(id); }
        library::FolderWatcher watcher;
    };
    // A slot shared with the factory below: null until the library asks for a watcher, then a bare
    // pointer to it. The library owns the watcher, so the pointer is good only while the library
    // keeps it.
    auto made = std::make_shared<Watching *>(nullptr);
    library::LibraryOptions options;
    // Keeps the system's search index out of the test, which then rests on the folder alone.
    options.useSpotlight = false;
    options.makeFolderWatcher = [made](const QString &path, double latency, double quiet) {
        auto watching = std::make_unique<Watching>(path, latency, quiet);
        *made = watching.get();
        return watching;
    };
    const auto library = std::make_shared<library::Library>(home.path(), QStringList {}, nullptr, options);
    const auto model = std::make_unique<FilesModel>(HomeDestination::folder(folder), library, std::nullopt,
                                                    std::nullopt, ViewMemory::inMemory());
    model->load();
    ASSERT_TRUE(test::settle([&] { return model->hasLoaded(); }));
    CancellationFlag task;
    model->watch(task);
    // A change made before the watcher is ready could go unreported, and the page would wait for
    // it in vain. The null check covers the time before the factory has been called.
    ASSERT_TRUE(test::settle([&] { return *made && (*made)->watcher.isReady(); }));
    // Sorted by name, because the page lists the newest first and files made moments apart would
    // give an order the test cannot foretell.
    const auto listed = [&] {
        QStringList names;
        for (const FileItem &item : model->items())
            names.append(item.name);
        names.sort();
        return names;
    };
    // A change to the disk, which returns whether it worked, and the full sorted listing expected
    // after it.
    struct Change {
        const char *what;
        std::function<bool()> make;
        QStringList shown;
    };
    const QString note = folder + QStringLiteral("/note.txt");
    // The steps build on each other: each begins with the files the last one left, so "renamed"
    // needs the note.txt from "copied back" and "moved out" needs moved.txt. A new step has to fit
    // in with the listings after it.
    const QList<Change> changes {
        { "made", [&] { return write(note); }, { "kept.txt", "note.txt" } },
        { "deleted", [&] { return QFile::remove(note); }, { "kept.txt" } },
        { "copied back",
          [&] { return QFile::copy(folder + QStringLiteral("/kept.txt"), note); },
          { "kept.txt", "note.txt" } },
        { "moved in",
          [&] {
              // The file is finished elsewhere first, so the watched folder sees an arrival by
              // rename and no writing.
              return write(elsewhere + QStringLiteral("/moved.txt"))
                  && QFile::rename(elsewhere + QStringLiteral("/moved.txt"),
                                   folder + QStringLiteral("/moved.txt"));
          },
          { "kept.txt", "moved.txt", "note.txt" } },
        { "renamed",
          [&] { return QFile::rename(note, folder + QStringLiteral("/renamed.txt")); },
          { "kept.txt", "moved.txt", "renamed.txt" } },
        { "moved out",
          [&] {
              return QFile::rename(folder + QStringLiteral("/moved.txt"),
                                   elsewhere + QStringLiteral("/moved.txt"));
          },
          { "kept.txt", "renamed.txt" } },
    };
    for (const Change &change : changes) {
        // A step that fails on the disk ends the test, as the later ones need its result. A
        // listing that is wrong only gets reported, and each step is waited for before the next,
        // so that no later change covers up a missed one.
        ASSERT_TRUE(change.make()) << change.what;
        EXPECT_TRUE(test::settle([&] { return listed() == change.shown; }))
            << change.what << ": the page lists " << listed().join(u' ').toStdString();
    }
    task.cancel();
}

TEST(FilesModelTest, IsCutWithAndWithoutKnownTotals)
{
    Page page;
    // Three pages get the same three files. Without totals, reaching the limit of 3 counts as cut.
    // With totals the numbers decide: 3 of 3 is whole, 3 of 10 is cut.
    const auto limited = page.make(HomeDestination::list(SmartList::largeFiles), std::nullopt, 3);
    const auto known = page.make(HomeDestination::list(SmartList::largeFiles), KnownTotals { 3, 3000 });
    const auto knownMore = page.make(HomeDestination::list(SmartList::largeFiles), KnownTotals { 10, 10000 });
    for (const auto *model : { limited.get(), known.get(), knownMore.get() })
        const_cast<FilesModel *>(model)->load();
    for (const auto &call : page.library->fileCalls)
        call.release(files(3));
    ASSERT_TRUE(
        test::settle([&] { return knownMore->hasLoaded() && known->hasLoaded() && limited->hasLoaded(); }));
    EXPECT_TRUE(limited->isCut());
    EXPECT_FALSE(known->isCut());
    EXPECT_TRUE(knownMore->isCut());
}

// ---- words ---------------------------------------------------------------------------------------

TEST(FilesPageWordsTest, HeaderLines)
{
    const test::DefaultLocale locale(test::english());
    using words::headerLine;
    const auto images = HomeDestination::kind(LibraryKind::images);
    const auto recents = HomeDestination::list(SmartList::recents);
    const auto shots = HomeDestination::list(SmartList::screenshots);
    const QList<FileItem> none;
    const QList<FileItem> thousand = files(1000);
    const QList<FileItem> one = files(1);
    struct Case {
        words::PageFacts facts;
        std::optional<QString> line;
    };
    // Known totals give a line even with no items listed yet; with neither totals nor a loaded
    // listing there is none. Sizes count in thousands, so 1000 files of 1000 bytes make 1 MB. A
    // cut page with totals says how many it shows, while one without puts the order into the
    // sentence itself. The noun follows the destination: screenshot, app or file.
    const Case cases[] = {
        { { images, none, KnownTotals { 12345, 34000000000 }, false, false, FileOrder::newest },
          "12,345 items · 34 GB" },
        { { images, thousand, KnownTotals { 12345, 34000000000 }, true, true, FileOrder::newest },
          "12,345 items · 34 GB · showing the newest 1,000" },
        { { recents, none, std::nullopt, false, false, FileOrder::recentlyOpened }, std::nullopt },
        { { recents, thousand, std::nullopt, true, true, FileOrder::recentlyOpened },
          "The most recently opened 1,000 items · 1 MB" },
        { { shots, one, std::nullopt, true, false, FileOrder::newest }, "1 screenshot · 1 KB" },
        { { HomeDestination::list(SmartList::unusedApps), one, std::nullopt, true, false,
            FileOrder::largest },
          "1 app · 1 KB" },
        { { HomeDestination::source(QStringLiteral("web"), QStringLiteral("Web")), one, std::nullopt, true,
            false, FileOrder::newest },
          "1 file · 1 KB" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(headerLine(c.facts), c.line) << c.line.value_or("none").toStdString();

    // The locale changes the numbers only: dots between the thousands and a no-break space before
    // the unit, in a sentence that stays English.
    const test::DefaultLocale german(test::german());
    EXPECT_EQ(headerLine(cases[1].facts),
              QStringLiteral("12.345 items · 34\u00A0GB · showing the newest 1.000"));
}

TEST(FilesPageWordsTest, FolderHeaderLines)
{
    const test::DefaultLocale locale(test::english());
    const auto folder = HomeDestination::folder(QStringLiteral("/f"));
    // A folder entry is told by its content type and has size 0, so it adds to the count of
    // folders and not to the bytes.
    auto sub = [](const char *name) {
        return file(QStringLiteral("/f/") + QString::fromUtf8(name), 0, QStringLiteral("public.folder"));
    };
    QList<FileItem> mixed = files(3);
    mixed += { sub("a"), sub("b") };
    const QList<FileItem> folders { sub("a"), sub("b"), sub("c"), sub("d") };
    // A package is a directory on disk but is counted as a file. Its 9000 bytes are left out of
    // the line, which says only "1 file".
    const QList<FileItem> library { file(QStringLiteral("/f/Photos Library.photoslibrary"), 9000,
                                         QStringLiteral("com.apple.package")) };
    // Folder pages count from the listing, files and folders apart, and leave out a part that is
    // empty. In the last case the known totals of 99 are passed over, and "the first 5" adds up
    // the 3 files and 2 folders.
    const std::pair<words::PageFacts, const char *> cases[] = {
        { { folder, mixed, std::nullopt, true, false, FileOrder::newest }, "3 files · 3 KB · 2 folders" },
        { { folder, folders, std::nullopt, true, false, FileOrder::newest }, "4 folders" },
        { { folder, library, std::nullopt, true, false, FileOrder::newest }, "1 file" },
        { { folder, mixed, KnownTotals { 99, 99 }, true, true, FileOrder::byName },
          "3 files · 3 KB · 2 folders · showing the first 5" },
    };
    for (const auto &[facts, line] : cases)
        EXPECT_EQ(words::headerLine(facts), QString::fromUtf8(line));
    // The same folder before it has loaded: the items are given, yet there is no line.
    EXPECT_EQ(words::headerLine({ folder, mixed, std::nullopt, false, false, FileOrder::newest }),
              std::nullopt);
}

TEST(FilesPageWordsTest, ListSentencesLoadingWordsAndEmptyStates)
{
    const std::pair<SmartList, const char *> sentences[] = {
        { SmartList::recents, "Files you opened in the last 30 days." },
        { SmartList::largeFiles, "Files larger than 100 MB." },
        { SmartList::screenshots, "Every screenshot on this computer." },
        { SmartList::duplicates,
          "Files with exactly the same contents, compared byte for byte, 50 KB or larger." },
        { SmartList::forgottenDownloads,
          "Loose files in Downloads you have not opened or changed in 3 months. Folders inside Downloads are "
          "left alone." },
        { SmartList::oldScreenshots, "Screenshots older than 30 days." },
        { SmartList::oldInstallers, "Disk images and installer packages older than 2 weeks." },
        { SmartList::bigOldVideos, "Videos larger than 100 MB that you have not opened in 6 months." },
        { SmartList::unusedApps, "Apps you have not opened in 6 months." },
    };
    for (const auto &[list, sentence] : sentences)
        EXPECT_EQ(words::detail(HomeDestination::list(list)), QString::fromUtf8(sentence));
    // A kind page needs no explaining sentence and gives none, rather than an empty one.
    EXPECT_EQ(words::detail(HomeDestination::kind(LibraryKind::apps)), std::nullopt);

    EXPECT_EQ(words::loadingText(HomeDestination::kind(LibraryKind::documents)),
              QStringLiteral("Finding your documents"));
    EXPECT_EQ(words::loadingText(HomeDestination::list(SmartList::largeFiles)),
              QStringLiteral("Finding large files"));
    EXPECT_EQ(words::loadingText(HomeDestination::source(QStringLiteral("k"), QStringLiteral("Safari"))),
              QStringLiteral("Finding files from Safari"));
    // Only the last part of the path is shown: /h/Desktop is read as "Desktop".
    EXPECT_EQ(words::loadingText(HomeDestination::folder(QStringLiteral("/h/Desktop"))),
              QStringLiteral("Reading Desktop"));
    EXPECT_EQ(words::loadingText(HomeDestination::sources()),
              QStringLiteral("Looking through your computer"));

    using words::FolderState;
    // Stands in for the app's name and its lookup of symbols. The lookup only adds ".symbol", so
    // "Safari.symbol" below proves that the source's name went through it.
    const words::BorrowedNames names { QStringLiteral("Orvane"), [](const QString &name) -> QString {
                                          return name + QStringLiteral(".symbol");
                                      } };
    EXPECT_EQ(words::emptyState(HomeDestination::source(QStringLiteral("k"), QStringLiteral("Safari")),
                                FolderState::present, names),
              (EmptyState { "No files from Safari", "Safari.symbol",
                            "Files you download from Safari show up here." }));
    const auto folder = HomeDestination::folder(QStringLiteral("/h/Work"));
    // The folder state makes the difference for a folder page: present means empty, missing gets
    // words and a symbol of its own. A search has no words of its own here and gets the plain
    // "Nothing here" with no further text.
    const std::tuple<HomeDestination, FolderState, EmptyState> states[] = {
        { HomeDestination::kind(LibraryKind::images),
          FolderState::present,
          { "No images", "photo.on.rectangle", "Images in your folders show up here." } },
        { HomeDestination::kind(LibraryKind::apps),
          FolderState::present,
          { "No apps", "square.grid.2x2", "Apps on this computer show up here." } },
        { HomeDestination::list(SmartList::recents),
          FolderState::present,
          { "No recent files", "clock", "This list shows files you opened in the last 30 days." } },
        { HomeDestination::list(SmartList::largeFiles),
          FolderState::present,
          { "No large files", "externaldrive", "This list shows files larger than 100 MB." } },
        { folder,
          FolderState::present,
          { "This folder is empty", "folder", "Files you put in Work show up here." } },
        { folder,
          FolderState::missing,
          { "This folder is not there", "questionmark.folder",
            "It may have been moved or renamed since it was listed." } },
        { HomeDestination::search(QStringLiteral("x")), FolderState::present, { "Nothing here", "doc", "" } },
    };
    for (const auto &[destination, state, expected] : states)
        EXPECT_EQ(words::emptyState(destination, state, names), expected)
            << destination.describe().toStdString();
    // Only the title and symbol are pinned, and the explaining text is left free. The title starts
    // with the borrowed name.
    const EmptyState locked = words::emptyState(folder, FolderState::unreadable, names);
    EXPECT_EQ(locked.title, QStringLiteral("Orvane cannot read this folder"));
    EXPECT_EQ(locked.symbol, QStringLiteral("lock"));
}

TEST(FilesPageWordsTest, FolderStateFromTheDisk)
{
    QTemporaryDir home;
    EXPECT_EQ(words::folderState(home.path()), words::FolderState::present);
    EXPECT_EQ(words::folderState(home.filePath(QStringLiteral("gone"))), words::FolderState::missing);
    QFile plain(home.filePath(QStringLiteral("file")));
    // Opening the file for writing is what puts it on the disk. Otherwise the path would not exist
    // and the last check would repeat the one for "gone"; as it is, it shows that something other
    // than a folder at the path counts as missing.
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    EXPECT_EQ(words::folderState(plain.fileName()), words::FolderState::missing);
}

} // namespace
} // namespace orvane::homeui

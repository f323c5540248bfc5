#include "HomeLibrary/DiskWalk.h"

#include "tests/Support/HomeBuilder.h"
#include "tests/Support/ListingEnds.h"
#include "tests/Support/OnCores.h"

#include <QFile>

#include <condition_variable>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace orvane::library;
using orvane::testing::HomeBuilder;

namespace {

const auto walkDeadline = std::chrono::steady_clock::now() + std::chrono::hours(1);

QStringList walked(const LibraryScope &scope, const QString &root, qint64 limit, int threads,
                   bool *whole = nullptr)
{
    QStringList paths;
    const DiskWalk walk(scope, limit, walkDeadline, threads);
    const bool done = walk.run(root, [&](Facts &&f) { paths.append(f.path.mid(scope.home().size() + 1)); });
    if (whole)
        *whole = done;
    return paths;
}

void makeHome(HomeBuilder &home)
{
    home.file("Documents/a.txt", QByteArray("a"))
        .file("Documents/Library/inner.txt", QByteArray("i"))
        .file("Documents/.hidden", QByteArray("h"))
        .file("Library/Caches/c.bin", QByteArray("c"))
        .file("Library/Mobile Documents/com~apple~CloudDocs/cloud.txt", QByteArray("c"))
        .file("code/node_modules/pkg/index.js", QByteArray("x"))
        .file("go/pkg/mod/m.go", QByteArray("x"))
        .file("Pictures/Trip.photoslibrary/database/x", QByteArray("x"))
        .file("Pictures/Thing.app/Contents/bin", QByteArray("x"))
        .symlink("Documents/to-code", "../code");
    for (int i = 0; i < 40; ++i)
        home.file(QStringLiteral("Deep/l%1/m%2/f%3.txt").arg(i % 5).arg(i % 7).arg(i), QByteArray("d"));
}

} // namespace

TEST(DiskWalk, walksLevelByLevelWithinTheScope)
{
    HomeBuilder home;
    makeHome(home);
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    const LibraryScope scope(home.root(), QStringList {});
    bool whole = false;
    const QStringList paths = walked(scope, home.root(), 300'000, 1, &whole);
    EXPECT_TRUE(whole);
    EXPECT_TRUE(paths.contains("Documents"));
    EXPECT_TRUE(paths.contains("Documents/a.txt"));
    EXPECT_TRUE(paths.contains("Documents/Library/inner.txt")); // a Library elsewhere is entered
    EXPECT_FALSE(paths.contains("Documents/.hidden"));
    EXPECT_FALSE(paths.contains("Library"));
    EXPECT_FALSE(paths.contains("Library/Caches/c.bin"));
    EXPECT_TRUE(paths.contains("code/node_modules"));
    EXPECT_FALSE(paths.contains("code/node_modules/pkg"));
    EXPECT_TRUE(paths.contains("go/pkg"));
    EXPECT_FALSE(paths.contains("go/pkg/mod"));
    EXPECT_TRUE(paths.contains("Pictures/Trip.photoslibrary"));
    EXPECT_FALSE(paths.contains("Pictures/Trip.photoslibrary/database"));
    EXPECT_TRUE(paths.contains("Pictures/Thing.app"));
    EXPECT_FALSE(paths.contains("Pictures/Thing.app/Contents"));
    EXPECT_FALSE(paths.contains("Documents/to-code")); // links have no facts and are never followed
    // The iCloud Drive folder is walked as a second root, after the home folder.
    EXPECT_EQ(paths.last(), "Library/Mobile Documents/com~apple~CloudDocs/cloud.txt");
    // Level by level: every item of a shallower level comes before any of a deeper one within the root.
    const qsizetype end = paths.indexOf("Library/Mobile Documents/com~apple~CloudDocs");
    for (qsizetype i = 1; i < end; ++i)
        EXPECT_LE(paths.at(i - 1).count(u'/'), paths.at(i).count(u'/')) << paths.at(i).toStdString();
}

// The walk asks the file system for nothing it does not hand on: each item's status once, and a listing
// only of the folders that may hold items in scope. A dependency folder or a downloaded model's cache is
// an item itself, but neither listed nor is anything inside it read.
TEST(DiskWalk, readsOneStatusAnItemAndListsOnlyFoldersThatMayHoldItemsInScope)
{
    HomeBuilder home;
    home.file("Documents/a.txt", 1)
        .file("Documents/b.txt", 2)
        .file("Documents/Sub/c.txt", 3)
        .file("Models/models--org--m/refs/main", 4)
        .file("Models/datasets--d/d.csv", 5)
        .file("Models/spaces--s/app.py", 6)
        .file("code/node_modules/pkg/index.js", 7)
        .file("code/venv/lib/m.py", 8);
    for (int i = 0; i < 5; ++i)
        home.file(QStringLiteral("Models/models--org--m/blobs/b%1").arg(i), i);
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    const LibraryScope scope(home.root(), QStringList {});
    const bool marked = orvane::testing::listingsMarkTheirEnd(home.path("Documents"));
    const QStringList items { "Documents",
                              "Models",
                              "code",
                              "Documents/Sub",
                              "Documents/a.txt",
                              "Documents/b.txt",
                              "Models/datasets--d",
                              "Models/models--org--m",
                              "Models/spaces--s",
                              "code/node_modules",
                              "code/venv",
                              "Documents/Sub/c.txt" };
    for (int threads : { 1, 4 }) {
        QStringList paths;
        const DiskWalk walk(scope, 300'000, walkDeadline, threads);
        EXPECT_TRUE(
            walk.run(home.root(), [&](Facts &&f) { paths.append(f.path.mid(home.root().size() + 1)); }));
        QStringList sorted = paths;
        sorted.sort();
        QStringList expected = items;
        expected.sort();
        EXPECT_EQ(sorted, expected) << threads;
        // The home, Documents, Documents/Sub, Models and code; one status for each item handed on.
        EXPECT_EQ(walk.reads().folders, 5) << threads;
        EXPECT_EQ(walk.reads().statuses, qint64(items.size())) << threads;
        // Each of those small folders in one read where its file system marks the listing's end (ext4),
        // else in two, the second finding nothing.
        EXPECT_EQ(walk.reads().listingReads, marked ? 5 : 10) << threads;
    }
}

TEST(DiskWalk, parallelListingGivesTheSerialResultAndCut)
{
    HomeBuilder home;
    makeHome(home);
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    const LibraryScope scope(home.root(), QStringList {});
    const QStringList serial = walked(scope, home.root(), 300'000, 1);
    ASSERT_GT(serial.size(), 50);
    for (int threads : { 2, 3, 8 })
        EXPECT_EQ(walked(scope, home.root(), 300'000, threads), serial) << threads;
    // The cut lands on the same entry whatever the number of threads.
    for (qint64 limit : { 0, 1, 5, 17, 33, 60 }) {
        bool serialWhole = true;
        bool parallelWhole = true;
        const QStringList one = walked(scope, home.root() + "/Deep", limit, 1, &serialWhole);
        const QStringList many = walked(scope, home.root() + "/Deep", limit, 4, &parallelWhole);
        EXPECT_EQ(one, many) << limit;
        EXPECT_EQ(serialWhole, parallelWhole) << limit;
        EXPECT_LE(one.size(), limit);
    }
    bool whole = true;
    EXPECT_TRUE(walked(scope, home.root(), 0, 1, &whole).isEmpty());
    EXPECT_FALSE(whole);
}

TEST(DiskWalk, aLargeFolderSharedAmongTheThreadsKeepsTheSerialOrder)
{
    // More entries than one thread examines at a time, with folders among the files.
    HomeBuilder home;
    for (int i = 0; i < 1400; ++i)
        if (i % 100 == 7)
            home.file(QStringLiteral("Wide/d%1/inner.txt").arg(i), QByteArray("i"));
        else
            home.file(QStringLiteral("Wide/f%1.txt").arg(i), QByteArray("f"));
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    const LibraryScope scope(home.root(), QStringList {});
    const QStringList serial = walked(scope, home.root(), 300'000, 1);
    ASSERT_EQ(serial.size(), 1 + 1400 + 14);
    for (int threads : { 2, 5 })
        EXPECT_EQ(walked(scope, home.root(), 300'000, threads), serial) << threads;
    for (qint64 limit : { 300, 513, 1100, 1402 }) {
        bool serialWhole = true;
        bool parallelWhole = true;
        EXPECT_EQ(walked(scope, home.root(), limit, 1, &serialWhole),
                  walked(scope, home.root(), limit, 4, &parallelWhole))
            << limit;
        EXPECT_FALSE(serialWhole);
        EXPECT_FALSE(parallelWhole);
    }
}

// The system's clock, but for the walk's other threads: they fail when they look at it, as a worker
// that runs out of memory does. A worker looks at it before each folder it takes.
class FailingOnOtherThreads final : public orvane::Clock {
public:
    MonotonicTime monotonicNow() const override
    {
        if (std::this_thread::get_id() != m_caller) {
            {
                const std::lock_guard guard(m_lock);
                m_failed = true;
            }
            m_changed.notify_all();
            throw std::runtime_error("a worker failed");
        }
        return orvane::Clock::system().monotonicNow();
    }
    QDateTime wallNow() const override { return orvane::Clock::system().wallNow(); }

    // Waits until a worker has failed (a bound only so that a walk that never lets one look cannot
    // hang the run); true once one has.
    bool awaitFailure() const
    {
        std::unique_lock guard(m_lock);
        return m_changed.wait_for(guard, std::chrono::seconds(60), [this] { return m_failed; });
    }

private:
    QCoro::Task<bool> sleepFor(std::chrono::milliseconds duration, orvane::CancellationFlag cancel) override
    {
        return orvane::Clock::system().sleep(duration, std::move(cancel));
    }

    const std::thread::id m_caller = std::this_thread::get_id();
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    mutable bool m_failed = false;
};

TEST(DiskWalk, AWorkersFailureEndsTheWalkAndComesOutOfIt)
{
    HomeBuilder home;
    makeHome(home);
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    const LibraryScope scope(home.root(), QStringList {});
    const FailingOnOtherThreads clock;
    const DiskWalk walk(scope, 300'000, walkDeadline, 4, clock);
    // The first item handed on waits until a worker has taken a folder and failed, so the walk cannot
    // end on this thread alone before any worker looked; it then ends and hands the failure on, rather
    // than ending the process.
    bool failed = false;
    EXPECT_THROW(walk.run(home.root(),
                          [&](Facts &&) {
                              if (!failed)
                                  failed = clock.awaitFailure();
                          }),
                 std::runtime_error);
    EXPECT_TRUE(failed);
}

TEST(DiskWalk, namesThatAreNotUtf8AreLeftOutAndCountedNeverMisnamed)
{
    // "coll\xff.txt" would read as "coll\uFFFD.txt", the name of its sibling: the walk must not hand the
    // sibling's name on for it, nor enter a folder whose items it could not name either.
    HomeBuilder home;
    home.file(QStringLiteral("Documents/coll\uFFFD.txt"), QByteArray("real")).folder("Documents/ok");
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    const QByteArray documents = QFile::encodeName(home.path("Documents"));
    const int file
        = ::open(QByteArray(documents + "/coll\xff.txt").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(file, 0);
    ::close(file);
    ASSERT_EQ(::mkdir(QByteArray(documents + "/dir\xfe").constData(), 0755), 0);
    const int inner = ::open(QByteArray(documents + "/dir\xfe/inner.txt").constData(),
                             O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(inner, 0);
    ::close(inner);

    const LibraryScope scope(home.root(), QStringList {});
    for (int threads : { 1, 3 }) {
        QStringList paths;
        const DiskWalk walk(scope, 300'000, walkDeadline, threads);
        EXPECT_TRUE(
            walk.run(home.root(), [&](Facts &&f) { paths.append(f.path.mid(home.root().size() + 1)); }));
        paths.sort();
        EXPECT_EQ(paths,
                  QStringList({ "Documents", QStringLiteral("Documents/coll\uFFFD.txt"), "Documents/ok" }))
            << threads;
        EXPECT_EQ(walk.leftOutNames(), 2) << threads;
    }
}

TEST(DiskWalk, emptyOrUnlistableRootsAndDeadline)
{
    HomeBuilder home;
    home.folder("empty");
    for (int i = 0; i < 600; ++i)
        home.file(QStringLiteral("many/f%1").arg(i), QByteArray("x"));
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    const LibraryScope scope(home.root(), QStringList {});
    bool whole = false;
    EXPECT_TRUE(walked(scope, home.path("empty"), 10, 1, &whole).isEmpty());
    EXPECT_TRUE(whole);
    EXPECT_TRUE(walked(scope, home.path("missing"), 10, 1, &whole).isEmpty());
    EXPECT_TRUE(whole);
    // A deadline already passed stops at the first time check (entry 256) with what came before.
    QStringList paths;
    const DiskWalk late(scope, 300'000, std::chrono::steady_clock::now() - std::chrono::seconds(1));
    EXPECT_FALSE(late.walk(home.path("many"), [&](Facts &&f) { paths.append(f.path); }));
    EXPECT_EQ(paths.size(), 255);
}

// The download and tag attributes of walked files are the same whether the kernel reads them by a
// name in the open folder (the *xattrat calls) or not (older kernels: by the whole path),
// for files deep in the tree; a link's attributes are never read.
TEST(DiskWalk, attributesOfWalkedFilesWithAndWithoutTheXattrAtCalls)
{
    HomeBuilder home;
    home.file("Downloads/deep/er/report.pdf", QByteArray("%PDF-1.4"))
        .originUrl("Downloads/deep/er/report.pdf", "https://files.example.com/report.pdf")
        .xattr("Downloads/deep/er/report.pdf", "user.xdg.tags", "Work,Client")
        .file("Downloads/plain.txt", QByteArray("p"))
        .symlink("Downloads/link.pdf", "deep/er/report.pdf");
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    if (!home.skipReason().isEmpty())
        GTEST_SKIP() << home.skipReason().toStdString();
    const LibraryScope scope(home.root(), QStringList {});
    for (const bool without : { true, false }) {
        detail::readAttributesWithoutXattrAt(without);
        QHash<QString, QStringList> froms;
        QHash<QString, QStringList> tags;
        const DiskWalk walk(scope, 1000, walkDeadline, 2);
        walk.run(home.root(), [&](Facts &&f) {
            froms.insert(f.name, f.whereFroms);
            tags.insert(f.name, f.tags);
        });
        EXPECT_EQ(froms.value("report.pdf"), QStringList({ "https://files.example.com/report.pdf" }))
            << without;
        EXPECT_EQ(tags.value("report.pdf"), QStringList({ "Work", "Client" })) << without;
        EXPECT_TRUE(froms.contains("plain.txt")) << without;
        EXPECT_TRUE(froms.value("plain.txt").isEmpty()) << without;
        EXPECT_FALSE(froms.contains("link.pdf")) << without;
    }
    detail::readAttributesWithoutXattrAt(false);
}

// What a walk hands on for each item is what reading that item alone by its path gives: sizes, dates,
// kinds, bundles and app libraries, and the download sources and tags of its attributes, however many
// attributes there are and however long, for folders as for files, with one thread or several.
TEST(DiskWalk, handsOnTheFactsReadingEachItemAloneGives)
{
    const QByteArray longUrl = "https://files.example.com/" + QByteArray(3000, 'u');
    HomeBuilder home;
    home.file("Downloads/report.pdf", QByteArray("%PDF-1.4"))
        .originUrl("Downloads/report.pdf", "https://files.example.com/report.pdf")
        .referrerUrl("Downloads/report.pdf", "https://example.com/reports")
        .xattr("Downloads/report.pdf", "user.xdg.tags", "Work, Client,")
        .file("Downloads/long.zip", QByteArray("PK"))
        .originUrl("Downloads/long.zip", QString::fromLatin1(longUrl))
        .file("Downloads/many.tar.gz", QByteArray("gz"))
        .xattr("Downloads/many.tar.gz", "user.xdg.origin.url", "https://example.com/many.tar.gz");
    // More attribute names than a first listing has room for: the sources are still found.
    for (int i = 0; i < 60; ++i)
        home.xattr("Downloads/many.tar.gz", "user.other.attribute.with.a.long.name." + QByteArray::number(i),
                   "v");
    home.folder("Projects/Tagged")
        .xattr("Projects/Tagged", "user.xdg.tags", "Red")
        .file("Projects/Tagged/IMG_2024.05.01.JPG", QByteArray(700, 'j'))
        .file("Projects/Tagged/Makefile", QByteArray("all:"))
        .file("Projects/Tagged/thing17", QByteArray("t"))
        .file("Projects/Tagged/notes.1.txt", QByteArray("n"))
        .file("Pictures/Thing.app/Contents/bin", QByteArray(3000, 'b'))
        .file("Pictures/Trip.photoslibrary/database/x", QByteArray("x"))
        .file("Documents/x.desktop", QByteArray("[Desktop Entry]\nType=Application\nName=X\n"))
        .symlink("Documents/link.pdf", "../Downloads/report.pdf");
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    if (!home.skipReason().isEmpty())
        GTEST_SKIP() << home.skipReason().toStdString();
    ASSERT_EQ(::mkfifo(QFile::encodeName(home.path("Documents/pipe.pdf")).constData(), 0600), 0);
    const LibraryScope scope(home.root(), QStringList {});
    for (const int threads : { 1, 3 }) {
        QHash<QString, Facts> handed;
        const DiskWalk walk(scope, 1000, walkDeadline, threads);
        EXPECT_TRUE(walk.run(home.root(), [&](Facts &&f) { handed.insert(f.path, std::move(f)); }));
        QStringList names;
        for (const Facts &facts : std::as_const(handed)) {
            names.append(facts.path.mid(home.root().size() + 1));
            const std::optional<Facts> alone = Facts::read(facts.path);
            ASSERT_TRUE(alone.has_value()) << facts.path.toStdString();
            EXPECT_EQ(facts, *alone) << facts.path.toStdString() << " with " << threads;
        }
        names.sort();
        EXPECT_EQ(
            names,
            QStringList({ "Documents", "Documents/x.desktop", "Downloads", "Downloads/long.zip",
                          "Downloads/many.tar.gz", "Downloads/report.pdf", "Pictures", "Pictures/Thing.app",
                          "Pictures/Trip.photoslibrary", "Projects", "Projects/Tagged",
                          "Projects/Tagged/IMG_2024.05.01.JPG", "Projects/Tagged/Makefile",
                          "Projects/Tagged/notes.1.txt", "Projects/Tagged/thing17" }))
            << threads;
        const auto at = [&](const char *relative) { return handed.value(home.path(relative)); };
        EXPECT_EQ(at("Downloads/report.pdf").whereFroms,
                  QStringList({ "https://files.example.com/report.pdf", "https://example.com/reports" }));
        EXPECT_EQ(at("Downloads/report.pdf").tags, QStringList({ "Work", "Client" }));
        EXPECT_EQ(at("Downloads/long.zip").whereFroms, QStringList({ QString::fromLatin1(longUrl) }));
        EXPECT_EQ(at("Downloads/many.tar.gz").whereFroms, QStringList({ "https://example.com/many.tar.gz" }));
        EXPECT_EQ(at("Projects/Tagged").tags, QStringList({ "Red" }));
        EXPECT_TRUE(at("Projects/Tagged").isFolder);
        EXPECT_EQ(at("Projects/Tagged/IMG_2024.05.01.JPG").size, 700U);
        EXPECT_EQ(at("Projects/Tagged/IMG_2024.05.01.JPG").contentType, "public.jpeg");
        EXPECT_TRUE(at("Pictures/Thing.app").isPackage);
        EXPECT_EQ(at("Pictures/Thing.app").size, 3000U);
    }
}

// An item's path and name are made as one text, the name the path's end: names that are not ASCII (a
// leading byte-order mark kept as it is, for a file and for a folder entered), in folders that are not
// either, desktop entries in and out of an applications folder, and tags with empty pieces are handed on as
// reading each item alone gives, with the attributes read in the open folder or by the whole path, by one
// thread or several.
TEST(DiskWalk, namesNotAsciiAndDesktopEntriesAreHandedOnAsReadingThemAloneGives)
{
    const QByteArray entry("[Desktop Entry]\nType=Application\nName=Tool\nExec=sh\n");
    HomeBuilder home;
    home.file(QStringLiteral("Documents/R\u00e9sum\u00e9 2024.pdf"), QByteArray("%PDF"))
        .originUrl(QStringLiteral("Documents/R\u00e9sum\u00e9 2024.pdf"),
                   QStringLiteral("https://example.com/\u00fc"))
        .file(QStringLiteral("Documents/\ufeffmarked.txt"), QByteArray("m"))
        .file(QStringLiteral("Documents/\ufeffmarked/inside.txt"), QByteArray("i"))
        .file(QStringLiteral("Documents/\u65e5\u672c/\u5199\u771f.JPG"), QByteArray("j"))
        .file(QStringLiteral("Documents/tags.txt"), QByteArray("t"))
        .xattr(QStringLiteral("Documents/tags.txt"), "user.xdg.tags", " a , ,b,,")
        .file(QStringLiteral("Applications/tool.desktop"), entry)
        .file(QStringLiteral("Documents/tool.DESKTOP"), entry)
        .folder(QStringLiteral("Documents/Folder.desktop"));
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    if (!home.skipReason().isEmpty())
        GTEST_SKIP() << home.skipReason().toStdString();
    const LibraryScope scope(home.root(), QStringList {});
    for (const bool without : { false, true })
        for (const int threads : { 1, 2 }) {
            detail::readAttributesWithoutXattrAt(without);
            QHash<QString, Facts> handed;
            const DiskWalk walk(scope, 1000, walkDeadline, threads);
            EXPECT_TRUE(walk.run(home.root(), [&](Facts &&f) { handed.insert(f.path, std::move(f)); }));
            EXPECT_EQ(handed.size(), 12) << without << threads;
            for (const Facts &facts : std::as_const(handed)) {
                EXPECT_EQ(facts.name, facts.path.mid(facts.path.lastIndexOf(u'/') + 1));
                const std::optional<Facts> alone = Facts::read(facts.path);
                ASSERT_TRUE(alone.has_value()) << facts.path.toStdString();
                EXPECT_EQ(facts, *alone) << facts.path.toStdString() << " " << without << threads;
            }
            const auto at = [&](const QString &relative) { return handed.value(home.path(relative)); };
            EXPECT_EQ(at(QStringLiteral("Documents/R\u00e9sum\u00e9 2024.pdf")).whereFroms,
                      QStringList({ QStringLiteral("https://example.com/\u00fc") }));
            EXPECT_EQ(at(QStringLiteral("Documents/\ufeffmarked.txt")).name,
                      QStringLiteral("\ufeffmarked.txt"));
            EXPECT_TRUE(handed.contains(home.path(QStringLiteral("Documents/\ufeffmarked/inside.txt"))));
            EXPECT_EQ(at(QStringLiteral("Documents/\u65e5\u672c/\u5199\u771f.JPG")).contentType,
                      "public.jpeg");
            EXPECT_EQ(at(QStringLiteral("Documents/tags.txt")).tags, QStringList({ "a", "b" }));
            EXPECT_TRUE(at(QStringLiteral("Applications/tool.desktop")).isPackage);
            EXPECT_FALSE(at(QStringLiteral("Documents/tool.DESKTOP")).isPackage);
            EXPECT_EQ(at(QStringLiteral("Documents/Folder.desktop")).contentType, "public.folder");
        }
    detail::readAttributesWithoutXattrAt(false);
}

// A folder is entered through the open folder it was listed in: one put in its place as a link after
// its listing (here while its own facts are handed on) is not followed out of the home, nor is any
// other folder put there; also for folders past those whose parents the walk holds open (70 here).
TEST(DiskWalk, aFolderSwappedAfterItsListingIsNotEntered)
{
    HomeBuilder outside;
    outside.file("secret.txt", QByteArray("s"));
    for (const bool link : { true, false })
        for (const int folders : { 1, 70 }) {
            HomeBuilder home;
            QStringList expected { "Documents" };
            for (int i = 0; i < folders; ++i) {
                home.file(QStringLiteral("Documents/d%1/sub/mine.txt").arg(i), QByteArray("m"))
                    .file(QStringLiteral(".stash%1/other.txt").arg(i), QByteArray("o"));
                expected << QStringLiteral("Documents/d%1").arg(i)
                         << QStringLiteral("Documents/d%1/sub").arg(i);
            }
            ASSERT_TRUE(home.ok() && outside.ok()) << home.errorText().toStdString();
            const LibraryScope scope(home.root(), QStringList {});
            QStringList paths;
            const DiskWalk walk(scope, 1000, walkDeadline, 1);
            walk.run(home.root(), [&](Facts &&f) {
                paths.append(f.path.mid(home.root().size() + 1));
                if (f.name != u"sub")
                    return;
                const QString folder = f.path.section(u'/', -2, -2); // "d<i>"
                const QByteArray sub = QFile::encodeName(f.path);
                const QString moved = home.path(QStringLiteral("moved-") + folder);
                EXPECT_EQ(::rename(sub.constData(), QFile::encodeName(moved).constData()), 0);
                const QString stash = home.path(QStringLiteral(".stash") + folder.mid(1));
                if (link)
                    EXPECT_EQ(::symlink(QFile::encodeName(outside.root()).constData(), sub.constData()), 0);
                else
                    EXPECT_EQ(::rename(QFile::encodeName(stash).constData(), sub.constData()), 0);
            });
            paths.sort();
            expected.sort();
            EXPECT_EQ(paths, expected) << link << " " << folders;
        }
}

// A walk has as many threads as the processors the process may run on (at most eight), not as many
// as the computer has: more only queue on the walk's lock.
TEST(DiskWalk, defaultThreadsFollowTheProcessorsTheProcessMayRunOn)
{
    const QList<int> cores = orvane::testing::ownCores();
    if (cores.size() < 2)
        GTEST_SKIP() << "one processor to run on: a narrower affinity cannot be told apart";
    for (const qsizetype wanted : { qsizetype(1), qsizetype(2) }) {
        int threads = 0;
        EXPECT_TRUE(
            orvane::testing::onCores(cores.mid(0, wanted), [&] { threads = DiskWalk::defaultThreads(); }));
        EXPECT_EQ(threads, wanted);
    }
}

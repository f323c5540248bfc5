#include "HomeLibrary/Duplicates.h"

#include "HomeLibrary/DiskWalk.h"
#include "tests/Support/DescriptorsUsedUp.h"
#include "tests/Support/HomeBuilder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvane::library;
using orvane::testing::HomeBuilder;

namespace {

const auto duplicatesDeadline = std::chrono::steady_clock::now() + std::chrono::hours(1);

QByteArray noise(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

QList<Facts> candidates(const HomeBuilder &home)
{
    QList<Facts> list;
    const LibraryScope scope(home.root(), QStringList {});
    DiskWalk(scope, 300'000, duplicatesDeadline).run(home.root(), [&](Facts &&f) {
        if (duplicateCandidateRule().matches(f))
            list.append(std::move(f));
    });
    return list;
}

QList<QStringList> groupPaths(const DuplicateScan &scan, const HomeBuilder &home)
{
    QList<QStringList> groups;
    for (const orvane::DuplicateGroup &group : scan.groups) {
        QStringList paths;
        for (const orvane::FileItem &item : group.items)
            paths.append(item.path.mid(home.root().size() + 1));
        groups.append(paths);
    }
    return groups;
}

} // namespace

TEST(Duplicates, findsCopiesKeepsTheRightOneAndLeavesOutWhatFreesNothing)
{
    HomeBuilder home;
    const QByteArray hundred = noise(100'000, 1);
    const QByteArray triple = noise(80'000, 2);
    QByteArray sameSamples = noise(200'000, 3);
    QByteArray otherMiddle = sameSamples;
    otherMiddle[60'000] = char(otherMiddle[60'000] ^ 1); // outside the three sample pieces
    home.file("Downloads/report.pdf", hundred)
        .file("Documents/report.pdf", hundred)
        .file("Documents/t1.bin", triple)
        .file("Documents/t2.bin", triple)
        .file("Music/t3.bin", triple)
        .hardLink("Other/t3-link.bin", "Music/t3.bin")
        .file("Documents/one.bin", hundred.left(90'000))
        .hardLink("Documents/one-link.bin", "Documents/one.bin")
        .file("Documents/s1.bin", sameSamples)
        .file("Documents/s2.bin", otherMiddle)
        .file("Documents/small1.txt", QByteArray(51'199, 'x'))
        .file("Documents/small2.txt", QByteArray(51'199, 'x'))
        .file("code/app/.git/HEAD", QByteArray("ref"))
        .file("code/app/data1.bin", hundred)
        .file("code/app/data2.bin", hundred);
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    if (!home.skipReason().isEmpty())
        GTEST_SKIP() << home.skipReason().toStdString();

    const QString cacheFile = home.path("support/Library/fingerprints.json");
    Duplicates duplicates(cacheFile);
    const QList<Facts> given = candidates(home);
    const DuplicateScan scan = duplicates.scan(given, home.path("Downloads"), duplicatesDeadline);
    EXPECT_TRUE(scan.isComplete);
    EXPECT_EQ(scan.candidates, given.size());
    // Larger reclaimable bytes first; the copy in Downloads is never the one kept; the third copy of
    // triple has a second link elsewhere and frees nothing.
    EXPECT_EQ(groupPaths(scan, home),
              (QList<QStringList> { { "Documents/report.pdf", "Downloads/report.pdf" },
                                    { "Documents/t1.bin", "Documents/t2.bin" } }));
    ASSERT_EQ(scan.groups.size(), 2);
    EXPECT_EQ(scan.groups[0].fingerprint,
              QString::fromLatin1(QCryptographicHash::hash(hundred, QCryptographicHash::Sha256).toHex()));
    EXPECT_EQ(scan.groups[0].size, qint64(Facts::read(home.path("Downloads/report.pdf"))->onDisk));
    EXPECT_GT(scan.bytesRead, 0u);

    // Hashing on one thread or many finds the same groups in the same order.
    for (int threads : { 1, 3 })
        EXPECT_EQ(
            Duplicates(std::nullopt, threads).scan(given, home.path("Downloads"), duplicatesDeadline).groups,
            scan.groups)
            << threads;

    // A second search reads nothing and finds the same groups.
    Duplicates again(cacheFile);
    const DuplicateScan second = again.scan(given, home.path("Downloads"), duplicatesDeadline);
    EXPECT_EQ(second.bytesRead, 0u);
    EXPECT_EQ(second.groups, scan.groups);
}

TEST(Duplicates, deadlineChangedFilesAndClones)
{
    HomeBuilder home;
    const QByteArray data = noise(70'000, 4);
    home.file("Documents/a.bin", data).file("Documents/b.bin", data);
    ASSERT_TRUE(home.ok());
    Duplicates duplicates;
    const QList<Facts> given = candidates(home);
    const DuplicateScan late = duplicates.scan(given, home.path("Downloads"),
                                               std::chrono::steady_clock::now() - std::chrono::seconds(1));
    EXPECT_TRUE(late.groups.isEmpty());
    EXPECT_FALSE(late.isComplete);
    EXPECT_EQ(late.candidates, 2);
    EXPECT_EQ(late.bytesRead, 0u);
    const DuplicateScan none = duplicates.scan({}, home.path("Downloads"),
                                               std::chrono::steady_clock::now() - std::chrono::seconds(1));
    EXPECT_TRUE(none.isComplete);

    // A reflinked copy shares every block: removing it frees nothing, so it makes no group.
    const int source = ::open(QFile::encodeName(home.path("Documents/a.bin")).constData(), O_RDONLY);
    const int target
        = ::open(QFile::encodeName(home.path("Documents/c.bin")).constData(), O_WRONLY | O_CREAT, 0644);
    const bool cloned = ::ioctl(target, FICLONE, source) == 0;
    ::close(source);
    ::close(target);
    if (cloned) {
        const std::optional<Record> record = readRecord(home.path("Documents/c.bin"));
        ASSERT_TRUE(record);
        EXPECT_TRUE(record->sharesAllBlocks);
        QFile::remove(home.path("Documents/b.bin"));
        EXPECT_TRUE(
            duplicates.scan(candidates(home), home.path("Downloads"), duplicatesDeadline).groups.isEmpty());
    } else {
        QFile::remove(home.path("Documents/c.bin"));
        EXPECT_FALSE(readRecord(home.path("Documents/a.bin"))->sharesAllBlocks);
    }
}

TEST(Duplicates, aDeadlineLeavesTheLargestSetsFinishedAndNoSetHalfHashed)
{
    // Three copies of a 2 MB file among a thousand distinct files of one smaller size: sampling the
    // small files takes most of a search. A deadline that stops the search early must still give the
    // large set, and whatever the deadline, a set comes whole or not at all.
    HomeBuilder home;
    const QByteArray large = noise(2'000'000, 8);
    home.file("Documents/large.bin", large).file("Music/large.bin", large).file("Movies/large.bin", large);
    QByteArray small(52'000, 'z');
    for (int i = 0; i < 1000; ++i) {
        small.replace(0, 4, QByteArray::number(i).rightJustified(4, '0'));
        home.file(QStringLiteral("Bulk/f%1.bin").arg(i), small);
    }
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    const QList<Facts> given = candidates(home);
    ASSERT_EQ(given.size(), 1003);

    // The second whole search is timed: the first also pays for starting threads and warming caches.
    Duplicates(std::nullopt, 2).scan(given, home.path("Downloads"), duplicatesDeadline);
    QElapsedTimer timer;
    timer.start();
    const DuplicateScan whole
        = Duplicates(std::nullopt, 2).scan(given, home.path("Downloads"), duplicatesDeadline);
    const qint64 took = timer.nsecsElapsed();
    ASSERT_TRUE(whole.isComplete);
    ASSERT_EQ(whole.groups.size(), 1);
    ASSERT_EQ(whole.groups[0].items.size(), 3);

    const auto cut = [&](qint64 nanoseconds) {
        return Duplicates(std::nullopt, 2)
            .scan(given, home.path("Downloads"),
                  std::chrono::steady_clock::now() + std::chrono::nanoseconds(nanoseconds));
    };
    // Cuts at several fractions of the whole search, so that a busy machine does not decide the outcome
    // by one unlucky timing: every group a cut gives is whole, and some cut that stopped the search early
    // still holds the large set (a search that samples every file first finishes no set before its end).
    bool cutHeldTheLargeSet = false;
    for (int sixteenths = 1; sixteenths < 16; ++sixteenths) {
        const DuplicateScan scan = cut(took * sixteenths / 16);
        for (const orvane::DuplicateGroup &group : scan.groups)
            EXPECT_EQ(group.items.size(), 3) << sixteenths;
        if (!scan.isComplete && scan.groups == whole.groups)
            cutHeldTheLargeSet = true;
    }
    EXPECT_TRUE(cutHeldTheLargeSet);
}

TEST(ContentHashing, piecesIdentityAndChanges)
{
    HomeBuilder home;
    const QByteArray exact = noise(51'200, 5);
    const QByteArray big = noise(3 * 1'048'576 + 4, 6);
    home.file("exact.bin", exact)
        .file("big.bin", big)
        .file("grows.bin", exact)
        .symlink("link.bin", "big.bin");
    ASSERT_TRUE(home.ok());

    const std::optional<Record> record = readRecord(home.path("exact.bin"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->size, 51'200u);
    EXPECT_EQ(record->linkCount, 1u);
    quint64 read = 0;
    const QByteArray expected = QCryptographicHash::hash(
        QByteArray(exact.mid(0, 16'384) + exact.mid(17'408, 16'384) + exact.mid(34'816, 16'384)),
        QCryptographicHash::Sha256);
    EXPECT_EQ(hashContents(*record, HashMode::sample, duplicatesDeadline, read), expected);
    EXPECT_EQ(read, 3u * 16'384);

    read = 0;
    const std::optional<Record> bigRecord = readRecord(home.path("big.bin"));
    EXPECT_EQ(hashContents(*bigRecord, HashMode::full, duplicatesDeadline, read),
              QCryptographicHash::hash(big, QCryptographicHash::Sha256));
    EXPECT_EQ(read, big.size());

    EXPECT_FALSE(readRecord(home.path("link.bin")));
    EXPECT_FALSE(readRecord(home.path(".")));

    const std::optional<Record> before = readRecord(home.path("grows.bin"));
    home.file("grows.bin", QByteArray(exact + "more"));
    EXPECT_FALSE(hashContents(*before, HashMode::full, duplicatesDeadline, read));
    EXPECT_EQ(hexString(QByteArray::fromHex("00ab0f")), "00ab0f");

    // The deadline is looked at before every 64th mebibyte of a whole-file hash, never in a sample.
    home.file("huge.bin", qint64(64) * 1'048'576 + 1); // sparse: reads as zeros without taking space
    const std::optional<Record> huge = readRecord(home.path("huge.bin"));
    ASSERT_TRUE(huge);
    const auto past = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    read = 0;
    EXPECT_FALSE(hashContents(*huge, HashMode::full, past, read));
    EXPECT_EQ(read, quint64(63) * 1'048'576);
    read = 0;
    EXPECT_TRUE(hashContents(*huge, HashMode::sample, past, read));
    EXPECT_EQ(read, 3u * 16'384);
}

TEST(FingerprintCache, roundTripPruningAndBadFiles)
{
    HomeBuilder home;
    home.file("keep.bin", noise(60'000, 7)).file("gone.bin", noise(60'000, 7));
    ASSERT_TRUE(home.ok());
    const QString cacheFile = home.path("support/Library/fingerprints.json");
    {
        Duplicates duplicates(cacheFile);
        duplicates.scan(candidates(home), home.path("Downloads"), duplicatesDeadline);
    }
    QFile file(cacheFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::optional<QHash<QString, Fingerprint>> written = decodeFingerprints(file.readAll());
    file.close();
    ASSERT_TRUE(written);
    ASSERT_EQ(written->size(), 2);
    const Fingerprint kept = written->value(home.path("keep.bin"));
    EXPECT_TRUE(kept.sample && kept.full);
    EXPECT_EQ(kept.modified, readRecord(home.path("keep.bin"))->modified); // nanoseconds kept whole
    EXPECT_EQ(decodeFingerprints(encodeFingerprints(*written)), written);

    // A file that is gone is dropped from the cache when it is saved.
    QFile::remove(home.path("gone.bin"));
    Duplicates later2(cacheFile);
    later2.scan({}, home.path("Downloads"), duplicatesDeadline);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::optional<QHash<QString, Fingerprint>> pruned = decodeFingerprints(file.readAll());
    ASSERT_TRUE(pruned);
    EXPECT_EQ(pruned->keys(), QStringList { home.path("keep.bin") });

    EXPECT_FALSE(decodeFingerprints(R"({"/a":{"size":1,"modified":2}})"));
    const std::optional<QHash<QString, Fingerprint>> bare
        = decodeFingerprints(R"({"/a":{"size":1,"modified":-2,"inode":3,"changed":4,"x":1}})");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->value("/a"), (Fingerprint { 1, -2, 3, 4, std::nullopt, std::nullopt }));
}

// A FIFO at the cache's name blocked the search for good: it is set aside, and the search hashes anew.
TEST(FingerprintCache, AFifoInItsPlaceIsSetAside)
{
    HomeBuilder home;
    const QByteArray same = noise(60'000, 13);
    home.file("Documents/a.bin", same).file("Documents/b.bin", same).folder("support/Library");
    ASSERT_TRUE(home.ok());
    const QString cacheFile = home.path("support/Library/fingerprints.json");
    ASSERT_EQ(::mkfifo(QFile::encodeName(cacheFile).constData(), 0600), 0);
    Duplicates duplicates(cacheFile);
    EXPECT_EQ(groupPaths(duplicates.scan(candidates(home), home.path("Downloads"), duplicatesDeadline), home)
                  .size(),
              1);
    EXPECT_TRUE(QFileInfo(cacheFile).isFile()) << "a new cache is written in its place";
    EXPECT_EQ(QDir(home.path("support/Library"))
                  .entryList({ "fingerprints (damaged *).json" }, QDir::System)
                  .size(),
              1);
}

// With the descriptors used up, a valid cache was set aside as damaged, and the search then wrote what
// little it had over its name. Now the cache stays byte for byte and is read at the next search.
TEST(FingerprintCache, ACacheThatCannotBeReadNowStaysAndIsReadLater)
{
    HomeBuilder home;
    const QByteArray same = noise(60'000, 14);
    home.file("keep.bin", same).file("copy.bin", same);
    ASSERT_TRUE(home.ok());
    const QString cacheFile = home.path("support/Library/fingerprints.json");
    Duplicates(cacheFile).scan(candidates(home), home.path("Downloads"), duplicatesDeadline);
    QFile file(cacheFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray kept = file.readAll();
    file.close();
    ASSERT_EQ(decodeFingerprints(kept).value_or(QHash<QString, Fingerprint>()).size(), 2);

    Duplicates later(cacheFile);
    {
        const orvane::testing::DescriptorsUsedUp usedUp;
        ASSERT_TRUE(usedUp.full());
        later.scan({}, home.path("Downloads"), duplicatesDeadline);
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kept);
    file.close();
    EXPECT_EQ(QDir(home.path("support/Library")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList { "fingerprints.json" });
    EXPECT_FALSE(later.cachedFingerprint(home.path("keep.bin")));
    later.scan({}, home.path("Downloads"), duplicatesDeadline);
    EXPECT_TRUE(later.cachedFingerprint(home.path("keep.bin"))) << "read once it can be";
}

// The duplicates page offers to move copies to the Trash on the strength of these digests: a number
// that is not a whole number as written, or a digest that is not 32 bytes, makes the whole file unused.
TEST(FingerprintCache, OnlyWholeNumbersAsWrittenAndWholeDigestsAreTaken)
{
    const QByteArray digest = QByteArray(32, 'd').toBase64();
    const auto entry = [](const QByteArray &members) -> QByteArray {
        return QByteArray(R"({"\/h\/a.bin":{)") + members + "}}";
    };
    const QByteArray fine = R"("size":1,"modified":-2,"inode":3,"changed":4,"sample":")" + digest + '"';
    struct Case {
        const char *what;
        QByteArray json;
    };
    const Case refused[] = {
        { "a negative size", entry(R"("size":-1,"modified":2,"inode":3,"changed":4)") },
        { "a fraction", entry(R"("size":1.5,"modified":2,"inode":3,"changed":4)") },
        { "a whole number written as a fraction", entry(R"("size":1,"modified":2.0,"inode":3,"changed":4)") },
        { "an exponent", entry(R"("size":1,"modified":2,"inode":3e2,"changed":4)") },
        { "a number past 64 bits",
          entry(R"("size":1,"modified":2,"inode":18446744073709551616,"changed":4)") },
        { "a time past 63 bits", entry(R"("size":1,"modified":9223372036854775808,"inode":3,"changed":4)") },
        { "a number as a string", entry(R"("size":"1","modified":2,"inode":3,"changed":4)") },
        { "no change time", entry(R"("size":1,"modified":2,"inode":3,"sample":")" + digest + '"') },
        { "a 3-byte digest", entry(R"("size":1,"modified":2,"inode":3,"changed":4,"full":"AAAA")") },
        { "a 33-byte digest",
          entry(R"("size":1,"modified":2,"inode":3,"changed":4,"full":")" + QByteArray(33, 'd').toBase64()
                + '"') },
        { "one bad entry among good ones",
          R"({"\/h\/b.bin":{)" + fine + R"(},"\/h\/a.bin":{"size":-1,"modified":2,"inode":3,"changed":4}})" },
    };
    for (const Case &each : refused)
        EXPECT_FALSE(decodeFingerprints(each.json)) << each.what << ": " << each.json.toStdString();

    // Above 2^63 a size or an inode reads whole, not through a double.
    const auto large = decodeFingerprints(
        entry(R"("size":18446744073709551615,"modified":-9223372036854775808,"inode":9223372036854775809,)"
              R"("changed":1766163909123456789,"full":")"
              + digest + R"(","sample":null)"));
    ASSERT_TRUE(large);
    EXPECT_EQ(large->value("/h/a.bin"),
              (Fingerprint { 18446744073709551615u, std::numeric_limits<qint64>::min(), 9223372036854775809u,
                             1766163909123456789, std::nullopt, QByteArray(32, 'd') }));
    EXPECT_EQ(decodeFingerprints(encodeFingerprints(*large)), large);
}

// cp -p and touch -r put a rewritten file's modification time back; its change time tells.
TEST(Duplicates, AFileRewrittenWithItsTimePutBackIsHashedAgain)
{
    HomeBuilder home;
    const QByteArray same = noise(60'000, 11);
    home.file("Documents/a.bin", same).file("Documents/b.bin", same);
    ASSERT_TRUE(home.ok());
    const QString cacheFile = home.path("support/Library/fingerprints.json");
    {
        Duplicates duplicates(cacheFile);
        EXPECT_EQ(
            groupPaths(duplicates.scan(candidates(home), home.path("Downloads"), duplicatesDeadline), home)
                .size(),
            1);
    }
    const QByteArray path = QFile::encodeName(home.path("Documents/b.bin"));
    struct stat before { };
    ASSERT_EQ(::stat(path.constData(), &before), 0);
    // The file system's clock moves in ticks: the rewrite must fall in a later one than the file's making.
    const auto nanoseconds
        = [](const struct timespec &t) { return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
    const QByteArray probe = QFile::encodeName(home.path("probe"));
    struct stat now { };
    do {
        ::close(::open(probe.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        ASSERT_EQ(::chmod(probe.constData(), 0600), 0); // a change, stamped with the present tick
        ASSERT_EQ(::stat(probe.constData(), &now), 0);
    } while (nanoseconds(now.st_ctim) <= nanoseconds(before.st_ctim));
    {
        QFile file(home.path("Documents/b.bin"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite)); // in place: the inode stays
        ASSERT_EQ(file.write(noise(60'000, 12)), 60'000);
    }
    const struct timespec times[2] = { before.st_atim, before.st_mtim };
    ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
    struct stat after { };
    ASSERT_EQ(::stat(path.constData(), &after), 0);
    ASSERT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    ASSERT_NE(nanoseconds(after.st_ctim), nanoseconds(before.st_ctim));

    Duplicates later(cacheFile);
    EXPECT_EQ(groupPaths(later.scan(candidates(home), home.path("Downloads"), duplicatesDeadline), home),
              QList<QStringList>())
        << "the old digests of b.bin were taken for its new contents";
}

TEST(Duplicates, storeHashKeepsTheOtherKindOnlyForTheSameFile)
{
    Duplicates duplicates;
    Record record;
    record.path = "/x";
    record.size = 10;
    record.modified = 5;
    record.number.inode = 7;
    duplicates.storeHash(record, HashMode::sample, "s");
    duplicates.storeHash(record, HashMode::full, "f");
    EXPECT_EQ(duplicates.cachedFingerprint("/x"),
              (Fingerprint { 10, 5, 7, 0, QByteArray("s"), QByteArray("f") }));
    record.modified = 6; // one nanosecond duplicatesDeadline: another file as far as the cache goes
    duplicates.storeHash(record, HashMode::sample, "t");
    EXPECT_EQ(duplicates.cachedFingerprint("/x"),
              (Fingerprint { 10, 6, 7, 0, QByteArray("t"), std::nullopt }));
    record.modified = 6;
    record.changed = 1; // the same times, but the file was written since
    duplicates.storeHash(record, HashMode::full, "g");
    EXPECT_EQ(duplicates.cachedFingerprint("/x"),
              (Fingerprint { 10, 6, 7, 1, std::nullopt, QByteArray("g") }));
}

/*
 * Measures real folder trees in a temporary home and then checks, mostly on facts made by hand,
 * whether an item may be freed. The sizer tests cover sizes, hard links, refusals, cancelling and
 * very deep trees, with one ledger shared by the measurements of a scan so that nothing is counted
 * twice. The readiness tests feed facts, a rule, the path, the running programs and a fixed time
 * into one assessment, and compare both the verdict and the exact sentence shown to the user. The
 * last ones check the text that explains why freeing was allowed.
 */
#include "Platform/DesktopApps.h"
#include "StorageCleaning/Readiness.h"
#include "StorageCleaning/TreeSizer.h"
#include "tests/Support/HomeBuilder.h"

#include <QFile>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace orvane::storage;
using orvane::testing::HomeBuilder;

namespace {

// One Measurer stands for one scan: its calls share a ledger, so an earlier measurement can change
// what a later one counts. Tests that need a fresh count build another.
struct Measurer {
    explicit Measurer(const HomeBuilder &builder, QSet<FileIdentity> claimed = {},
                      CancelFlagRef cancel = nullptr)
        : home(builder)
        , ledger(std::make_shared<ScanLedger>(std::move(claimed), std::move(cancel)))
        , sizer(ledger)
    {
    }
    // Opens the parent folder one component at a time from the home root and measures the last
    // component by name inside it. The parent has to exist, or std::get throws; a missing last
    // component gives nullopt instead.
    std::optional<ItemFacts> operator()(const QString &relative, MeasurementNeeds needs = {})
    {
        const QStringList parts = splitPath(relative);
        auto root = std::get<FolderRef>(openFolderRefusingLinks(home.root()));
        auto parent = std::get<FolderRef>(openChain(parts.mid(0, parts.size() - 1), root));
        return sizer.measure(parts.last(), *parent, home.path(relative), needs);
    }
    // st_blocks counts units of 512 bytes whatever the file system's own block size is. Reading it
    // from the disk keeps the expected totals right on file systems that allocate differently.
    qint64 blocks(const QString &relative) const
    {
        struct stat status { };
        ::lstat(QFile::encodeName(home.path(relative)).constData(), &status);
        return qint64(status.st_blocks) * 512;
    }
    // Device and inode together name an entry, and lstat makes that the entry itself even when it
    // is a link.
    FileIdentity identity(const QString &relative) const
    {
        struct stat status { };
        ::lstat(QFile::encodeName(home.path(relative)).constData(), &status);
        return { qint64(status.st_dev), status.st_ino };
    }
    // Only a reference is kept, so the HomeBuilder must outlive the Measurer.
    const HomeBuilder &home;
    // Declared before the sizer because members are initialized in this order and the sizer is
    // built from the ledger.
    std::shared_ptr<ScanLedger> ledger;
    TreeSizer sizer;
};

TEST(StorageTreeSizer, CountsFilesFoldersAndAllocatedBlocks)
{
    HomeBuilder home;
    home.file("item/a.bin", QByteArray(10'000, 'a'))
        .file("item/sub/b.bin", QByteArray(5'000, 'b'))
        .folder("item/sub/empty");
    home.symlink("item/link", "a.bin");
    ASSERT_TRUE(home.ok());
    Measurer measure(home);
    const auto facts = measure("item");
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->kind, EntryKind::folder);
    EXPECT_EQ(facts->identity, measure.identity("item"));
    const Tally &t = facts->tally;
    EXPECT_EQ(t.files, 2);
    EXPECT_EQ(t.folders, 3); // the item itself, sub and empty
    EXPECT_EQ(t.links, 1);
    // 10'000 + 5'000 bytes. The link adds one to the link count but nothing to the logical size.
    EXPECT_EQ(t.logicalBytes, 15'000);
    // The item's own folder blocks are not counted; everything below it is.
    const qint64 expected = measure.blocks("item/a.bin") + measure.blocks("item/sub/b.bin")
        + measure.blocks("item/sub") + measure.blocks("item/sub/empty") + measure.blocks("item/link");
    EXPECT_EQ(t.allocatedBytes, expected);
    // No file here has a second name, so everything allocated would come free and nothing is
    // pinned.
    EXPECT_EQ(t.reclaimableBytes, expected);
    EXPECT_EQ(t.pinnedBytes, 0);
    EXPECT_GT(t.newestWrite, 0);
    EXPECT_EQ(measure("missing"), std::nullopt);
    const auto file = measure("item/a.bin");
    EXPECT_EQ(file->kind, EntryKind::file);
    EXPECT_EQ(file->tally.files, 1);
    EXPECT_EQ(measure("item/link")->kind, EntryKind::link);
}

TEST(StorageTreeSizer, HardLinksAreCountedOncePerScanAndPinnedWhenANameStaysOutside)
{
    HomeBuilder home;
    // Both names of the first file lie inside "one", while the second file has one name in "two"
    // and another beside it. That difference alone decides whether the bytes can be freed.
    home.file("one/data", QByteArray(8192, 'x')).hardLink("one/again", "one/data");
    home.file("two/shared", QByteArray(8192, 'y')).hardLink("outside", "two/shared");
    // Some file systems cannot make hard links; the test is then skipped before the fixture check
    // would fail it.
    if (!home.skipReason().isEmpty())
        GTEST_SKIP() << home.skipReason().toStdString();
    ASSERT_TRUE(home.ok());
    Measurer measure(home);
    const qint64 size = measure.blocks("one/data");
    const auto one = measure("one");
    // The two names share one set of blocks, so the total is that of one file and not double.
    EXPECT_EQ(one->tally.allocatedBytes, size);
    EXPECT_EQ(one->tally.reclaimableBytes, size);
    EXPECT_EQ(one->tally.pinnedBytes, 0);
    // Removing "two" would leave the data reachable through "outside", so its bytes are pinned and
    // none are reclaimable. It has to be measured before "outside" for the zero at the end to show
    // that the ledger remembers the file.
    const auto two = measure("two");
    EXPECT_EQ(two->tally.reclaimableBytes, 0);
    EXPECT_EQ(two->tally.pinnedBytes, measure.blocks("two/shared"));
    // The other name met later in the same scan adds no allocated bytes.
    const auto outside = measure("outside");
    EXPECT_EQ(outside->tally.allocatedBytes, 0);
}

TEST(StorageTreeSizer, MarksWhatMustNotBeTouched)
{
    HomeBuilder home;
    // The capital letters in SQLITE check that names are matched without regard to case. The
    // login-like files sit in separate folders, so they must be gathered from the whole tree.
    home.file("item/Cookies.SQLITE", 10)
        .file("item/k1/token", 1)
        .file("item/k2/auth.json", 1)
        .file("item/k3/id_rsa", 1);
    home.file("item/k4/credentials", 1)
        .folder("item/LocalHistory")
        .folder("item/Photos Library.photoslibrary/x");
    home.file("claimed/inner", 100).file("item/ok.txt", 5);
    // The marker is recognized at the start of the file in one spelling and at the end in the
    // other. The third file holds only six bytes, fewer than the eight of a marker, so a reader
    // must cope with a short file.
    home.file("image.dmg", QByteArray("encrcdsa") + QByteArray(100, 0))
        .file("tail.dmg", QByteArray(100, 0) + "cdsaencr");
    home.file("short.dmg", QByteArray("encrcd"));
    ASSERT_TRUE(home.ok());
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // The braces set the whole address to zero, so the path copied in below without its terminator
    // is still followed by one.
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(home.path("item/k1/s"));
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    // Binding is what creates the socket entry in k1; no listener is needed for the sizer to count
    // it.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);

    Measurer plain(home);
    // The three flags ask, in order, for the owner's record, the disk image inspection and the
    // search for keepsakes. Only the last is on here.
    const auto facts = plain("item", MeasurementNeeds { false, false, true });
    EXPECT_EQ(facts->tally.meetingPoints, 1);
    EXPECT_EQ(facts->tally.keepsakes.size(), 4); // the fifth is not listed
    EXPECT_TRUE(facts->tally.keepsakes.contains("Cookies.SQLITE"));
    EXPECT_EQ(facts->tally.closedLibraries, QStringList { "Photos Library.photoslibrary" });
    // The library stays closed when it is named directly too: there are no facts at all, rather
    // than facts with a size of zero.
    EXPECT_EQ(plain("item/Photos Library.photoslibrary"), std::nullopt);
    EXPECT_TRUE(plain("item")->tally.keepsakes.isEmpty()); // not asked for

    // An identity claimed before the scan is left out of its parent's tally, so a file that
    // belongs to another item is not counted here as well.
    Measurer claiming(home, { plain.identity("claimed/inner") });
    EXPECT_EQ(claiming("claimed")->tally.files, 0);

    const MeasurementNeeds inspect { false, true, false };
    EXPECT_TRUE(plain("image.dmg", inspect)->isEncryptedImage);
    EXPECT_TRUE(plain("tail.dmg", inspect)->isEncryptedImage);
    EXPECT_FALSE(plain("short.dmg", inspect)->isEncryptedImage);
    // Inspected and encrypted are separate answers. A file that was read and has no marker differs
    // from one that was never opened, which the readiness check must treat as unknown.
    EXPECT_TRUE(plain("short.dmg", inspect)->wasInspected);
    EXPECT_FALSE(plain("short.dmg")->wasInspected);
    ::close(sock);
}

TEST(StorageTreeSizer, ReadsXcodesRecordAndStopsWhenCancelled)
{
    HomeBuilder home;
    // The date inside the property list, not the file's own time, is what must come back as the
    // owner's record.
    home.file("Build/info.plist",
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                         "<key>LastAccessedDate</key><date>2024-05-01T10:00:00Z</date></dict></plist>"));
    for (int i = 0; i < 20; ++i)
        home.file(QStringLiteral("deep/d%1/f").arg(i), 10);
    ASSERT_TRUE(home.ok());
    Measurer measure(home);
    const auto facts = measure("Build", MeasurementNeeds { true, false, false });
    EXPECT_EQ(facts->ownersRecord, QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC));
    const auto cancel = std::make_shared<CancelFlag>();
    // The flag is set before measuring starts, so the walk stops before it counts any of the
    // twenty files, yet facts are still returned.
    cancel->cancel();
    Measurer cancelled(home, {}, cancel);
    EXPECT_EQ(cancelled("deep")->tally.files, 0);
}

TEST(StorageTreeSizer, MeasuresTreesDeeperThanTheCallStackAndNamesThatAreNotText)
{
    // Six thousand levels overflow a walk that recurses once per level (under the sanitizers at about
    // five thousand); each level holds one folder open, within the open-file limit.
    HomeBuilder home;
    // The chain puts 6000 nested folders below "item" with one 100-byte file at the bottom.
    home.folderChain("item", 6000, "d", "leaf", QByteArray(100, 'x'));
    home.file(QString::fromUtf8("item/coll\uFFFD.txt"), QByteArray(10, 'r'));
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    // A name that is not UTF-8 is counted by its bytes, beside the one its text would stand for.
    const int file = ::open(QByteArray(QFile::encodeName(home.path("item")) + "/coll\xff.txt").constData(),
                            O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(file, 0);
    // The sizes 10 and 1000 differ so that the total shows whether both similar names were
    // measured, or one of them twice.
    ASSERT_EQ(::write(file, QByteArray(1000, 'b').constData(), 1000), 1000);
    ::close(file);
    // Must come before the measurement, which needs thousands of folders open at the same time.
    raiseOpenFileLimit();
    Measurer measure(home);
    const auto facts = measure("item");
    ASSERT_TRUE(facts);
    // The 6000 levels plus the item itself. The files are the leaf and the two similar names: 100
    // + 10 + 1000 = 1110 bytes.
    EXPECT_EQ(facts->tally.folders, 6001);
    EXPECT_EQ(facts->tally.files, 3);
    EXPECT_EQ(facts->tally.logicalBytes, 1110);
    // With no refusals the totals cover the whole tree, not just the part that could be opened.
    EXPECT_EQ(facts->tally.refusals(), 0);
}

TEST(StorageTreeSizer, CountsFoldersItCannotRead)
{
    HomeBuilder home;
    home.file("item/open/a", 10);
    // Five closed folders are one more than the number of samples kept, so the count and the
    // sample list must differ.
    for (int i = 0; i < 5; ++i)
        home.folder(QStringLiteral("item/closed%1").arg(i))
            .unreadable(QStringLiteral("item/closed%1").arg(i));
    home.folder("shut").unreadable("shut");
    home.shareWithUnprivilegedUser();
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    const QString root = home.root();
    const auto run = HomeBuilder::runUnprivileged([&]() -> QByteArray {
        auto opened = openFolderRefusingLinks(root);
        // Returns the error number as the output, so a failure to open the root shows up in the
        // comparison below instead of as an exception from std::get.
        if (const int *error = std::get_if<int>(&opened))
            return QByteArray("open failed ") + QByteArray::number(*error);
        auto folder = std::get<FolderRef>(opened);
        TreeSizer sizer(std::make_shared<ScanLedger>(QSet<FileIdentity>(), nullptr));
        const auto item = sizer.measure("item", *folder, root + "/item", {});
        const auto shut = sizer.measure("shut", *folder, root + "/shut", {});
        // The fields are the item's ownership refusals, its samples and its privacy refusals, then
        // the refusals and folders of "shut". Expected values must follow this order.
        return QByteArray::number(item->tally.ownershipRefusals) + ' '
            + QByteArray::number(item->tally.refusedSamples.size()) + ' '
            + QByteArray::number(item->tally.privacyRefusals) + ' '
            + QByteArray::number(shut->tally.ownershipRefusals) + ' '
            + QByteArray::number(shut->tally.folders);
    });
    ASSERT_TRUE(run.succeeded()) << run.error.toStdString();
    // Five refused folders, four samples; a folder that cannot be opened counts one refusal and no folder.
    EXPECT_EQ(run.output, "5 4 0 1 0");
}

// Makes facts that pass the early checks, so each case needs to change only what it tests. Device
// 7 matches the home device used by the assessments; another number would stop them at the disk
// check.
ItemFacts folderFacts(qint64 newestWrite, qint64 files = 1)
{
    ItemFacts facts;
    facts.kind = EntryKind::folder;
    facts.identity = { 7, 1 };
    facts.tally.files = files;
    facts.tally.folders = 1;
    facts.tally.newestWrite = newestWrite;
    facts.modified = newestWrite;
    return facts;
}

TEST(StorageReadiness, EachCheckInOrder)
{
    // A fixed time keeps the ages in seconds and the "days ago" in the sentences the same on every
    // run.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    const qint64 t = now.toSecsSinceEpoch();
    const RuleTable &table = RuleTable::builtIn();
    const Rule &pip = *table.rule("pip_cache");
    const Rule &logs = *table.rule("app_logs");
    const Rule &installers = *table.rule("old_installers");
    const Rule &build = *table.rule("xcode_build_data");
    const Rule &caches = *table.rule("app_caches");
    const Rule &state = *table.rule("saved_app_state");
    const Rule &documents = *table.rule("documents");
    // Nothing is running and no file is open, and the final true says that open files could be
    // checked. A default RunningApps lacks that, which turns the same facts into an unknown
    // result.
    const RunningApps quiet({}, {}, {}, true);
    const QString path = "/home/u/Library/Caches/pip";
    const QStringList parts { "Library", "Caches", "pip" };
    // Forty days is beyond the 30-day wait of the rules used here, so age does not hold back the
    // cases built on it.
    const qint64 old = t - 40 * 86400;

    // One row of the table below. The home device comes last with a default of 7, so only the rows
    // about another disk have to give it.
    struct Case {
        const char *name;
        ItemFacts facts;
        const Rule *rule;
        QStringList parts;
        RunningApps running;
        Readiness::Case expected;
        const char *said;
        std::optional<qint64> homeDevice = 7;
    };
    ItemFacts link = folderFacts(old);
    link.kind = EntryKind::link;
    ItemFacts fifo = folderFacts(old);
    fifo.kind = EntryKind::other;
    ItemFacts partly = folderFacts(old);
    partly.tally.ownershipRefusals = 1;
    // Differs from the partly read folder in having no files and no folders counted. Nothing was
    // seen at all, so the result is unreadable instead of unknown.
    ItemFacts shut = folderFacts(old, 0);
    shut.tally.ownershipRefusals = 1;
    shut.tally.folders = 0;
    ItemFacts mounted = folderFacts(old);
    mounted.tally.mountPoints = 1;
    ItemFacts fuse = folderFacts(old);
    fuse.tally.cloudOnlyFolders = 1;
    ItemFacts socket = folderFacts(old);
    socket.tally.meetingPoints = 1;
    // Two names are given, but the sentence quotes only the first.
    ItemFacts keepsake = folderFacts(old);
    keepsake.tally.keepsakes = { "token", "auth.json" };
    // An installer that arrived three days ago and was inspected without finding encryption. The
    // next three facts are copies of it with one aspect changed.
    ItemFacts dmg = folderFacts(t - 3 * 86400);
    dmg.kind = EntryKind::file;
    dmg.added = t - 3 * 86400;
    dmg.wasInspected = true;
    // Arrived 20 days ago but changed 2 days ago. Both fall within the 30 days, and the sentence
    // must report the later event, since that is the one that shows use.
    ItemFacts opened = dmg;
    opened.added = t - 20 * 86400;
    opened.tally.newestWrite = opened.modified = t - 2 * 86400;
    ItemFacts encrypted = dmg;
    encrypted.isEncryptedImage = true;
    // A file that could not be inspected must not pass as unencrypted, so this is unknown even
    // though isEncryptedImage is false.
    ItemFacts notOpened = dmg;
    notOpened.wasInspected = false;
    // A newest write of 0 means that no time is known. Read as a real time it would be 1970, and
    // the item would look old enough to free.
    ItemFacts noDate = folderFacts(0, 0);

    // Each row trips one check, and the sentence shows which one answered. Rows at a limit come in
    // pairs: a write 599 seconds ago blocks, one 600 seconds ago does not. Program names match
    // without regard to case, as "PIP3" for pip and com.acme.app for com.acme.App show. The row
    // for documents is on another disk but still ready, because its rule only shows items and
    // frees nothing.
    const Case cases[] = {
        { "link", link, &pip, parts, quiet, Readiness::Case::notNow,
          "It is a link to somewhere else, and Orvane never follows a link." },
        { "other", fifo, &pip, parts, quiet, Readiness::Case::notNow,
          "It is not an ordinary file or folder." },
        { "another disk", folderFacts(old), &pip, parts, quiet, Readiness::Case::notNow,
          "It is on another disk than the home folder, and Orvane only frees what is on the home folder's "
          "disk.",
          8 },
        { "another disk, shown only",
          folderFacts(old),
          &documents,
          { "Documents" },
          quiet,
          Readiness::Case::ready,
          "",
          8 },
        { "partly unreadable", partly, &pip, parts, quiet, Readiness::Case::unknown,
          "Parts of it could not be read, so Orvane cannot tell whether it is in use." },
        { "unreadable", shut, &pip, parts, quiet, Readiness::Case::unreadable,
          "This computer did not let Orvane read it." },
        { "mount point", mounted, &pip, parts, quiet, Readiness::Case::notNow,
          "Another disk is attached inside it." },
        { "fuse", fuse, &pip, parts, quiet, Readiness::Case::notNow, "Part of it is kept in the cloud." },
        { "socket", socket, &pip, parts, quiet, Readiness::Case::notNow,
          "It holds a socket, where a running program may be listening." },
        { "keepsake",
          keepsake,
          &caches,
          { "Library", "Caches", "tool" },
          quiet,
          Readiness::Case::unknown,
          "It holds \"token\", which looks like a login or other data nothing rebuilds, so the whole folder "
          "is left "
          "alone." },
        { "owner runs", folderFacts(old), &pip, parts, RunningApps({}, { "PIP3" }, {}, true),
          Readiness::Case::notNow, "pip is running." },
        { "open files unseen", folderFacts(old), &pip, parts, RunningApps(), Readiness::Case::unknown,
          "Orvane could not check which files are open, so it cannot tell whether this is in use." },
        { "in use", folderFacts(old), &pip, parts, RunningApps({}, {}, { path + "/x.whl" }, true),
          Readiness::Case::notNow, "A running program has a file open in it, runs from it or works in it." },
        { "written 599 s ago", folderFacts(t - 599), &pip, parts, quiet, Readiness::Case::notNow,
          "It was written to in the few minutes before this check, so something was using it." },
        { "written 600 s ago", folderFacts(t - 600), &pip, parts, quiet, Readiness::Case::ready, "" },
        { "bundle app runs",
          folderFacts(old),
          &state,
          { "Library", "Saved Application State", "com.acme.App.savedState" },
          RunningApps({ "com.acme.app" }, {}, {}, true),
          Readiness::Case::notNow,
          "Its app is running." },
        { "named process runs",
          folderFacts(old),
          &caches,
          { "Library", "Caches", "tool" },
          RunningApps({}, { "tool" }, {}, true),
          Readiness::Case::notNow,
          "tool is running." },
        { "unnamed owner, written today",
          folderFacts(t - 7200),
          &caches,
          { "Library", "Caches", "tool" },
          quiet,
          Readiness::Case::unknown,
          "It was written to in the last day and its name does not say which app owns it." },
        { "not inspected",
          notOpened,
          &installers,
          { "Downloads", "a.dmg" },
          quiet,
          Readiness::Case::unknown,
          "Orvane could not open it to see whether it is still in use." },
        { "encrypted image",
          encrypted,
          &installers,
          { "Downloads", "a.dmg" },
          quiet,
          Readiness::Case::notNow,
          "It is an encrypted disk image, which people keep files of their own in." },
        { "arrived recently",
          dmg,
          &installers,
          { "Downloads", "a.dmg" },
          quiet,
          Readiness::Case::notNow,
          "It arrived 3 days ago; it is left alone for 30 days." },
        { "opened after arriving",
          opened,
          &installers,
          { "Downloads", "a.dmg" },
          quiet,
          Readiness::Case::notNow,
          "It was opened or changed 2 days ago; it is left alone for 30 days." },
        { "no date",
          noDate,
          &build,
          { "Library", "Developer", "Xcode", "DerivedData", "P" },
          quiet,
          Readiness::Case::unknown,
          "Orvane could not read when it was last used." },
        { "used recently",
          folderFacts(t - 3 * 86400),
          &logs,
          { "Library", "Logs", "tool" },
          quiet,
          Readiness::Case::notNow,
          "It was used 3 days ago; it is left alone for 30 days." },
        { "old enough",
          folderFacts(old),
          &logs,
          { "Library", "Logs", "tool" },
          quiet,
          Readiness::Case::ready,
          "" },
    };
    for (const Case &c : cases) {
        // The same pip path is passed for every row; the owner and the item's name come from the
        // parts, and the path serves to match open files.
        const Readiness readiness
            = Readiness::assess(c.facts, *c.rule, c.parts, path, c.running, now, c.homeDevice);
        EXPECT_EQ(readiness.kind(), c.expected) << c.name;
        // A ready result has no sentence, so the missing value is compared as empty text.
        EXPECT_EQ(readiness.said().value_or(QString()), QString::fromUtf8(c.said)) << c.name;
    }
    // The rest's sentences lower an owner's leading article.
    RunningApps emulator({}, { "emulator" }, {}, true);
    EXPECT_EQ(Readiness::assess(folderFacts(old), *table.rule("android_emulators"),
                                { ".android", "avd", "x" }, path, emulator, now, 7)
                  .saidOfTheRest(),
              "The rest is in use by the Android emulator.");
    // Equality looks at the first sentence only; a different second sentence, the one for the
    // rest, does not make two results unequal.
    EXPECT_EQ(Readiness::notNow({ "same", "one" }), Readiness::notNow({ "same", "two" }));
}

// A cache named by an installed app's desktop-entry id or by its program's name tells its app, as a
// bundle identifier does: the desktop's own entries, in a fixture folder, say which.
TEST(StorageReadiness, ACacheNamedAsAnInstalledAppTellsItsApp)
{
    // This builder acts as a data folder, not a home: desktop entries lie in applications, and
    // their Exec lines name programs in its own bin folder. The first id, gimp, differs from its
    // program's name, gimp-2.10, so the two ways of matching can be told apart.
    HomeBuilder data;
    data.file("applications/gimp.desktop",
              QByteArray("[Desktop Entry]\nType=Application\nName=GNU Image Manipulation Program\nExec=")
                  + data.path("bin/gimp-2.10").toUtf8() + " %U\n")
        .file("bin/gimp-2.10", QByteArray("#!/bin/sh\n"))
        .mode("bin/gimp-2.10", 0755)
        .file("applications/org.example.Notes.desktop",
              QByteArray("[Desktop Entry]\nType=Application\nName=Notes\nExec=")
                  + data.path("bin/notes").toUtf8() + "\n")
        .file("bin/notes", QByteArray("#!/bin/sh\n"))
        .mode("bin/notes", 0755);
    ASSERT_TRUE(data.ok()) << data.errorText().toStdString();
    const orvane::platform::DesktopAppIndex index
        = orvane::platform::XdgDesktopApps::scan({ data.root() }, QString());
    // Without both entries in the index the cases below would fail for a reason that has nothing
    // to do with readiness.
    ASSERT_EQ(index.apps().size(), 2);

    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    // Two hours ago is past the ten-minute limit but within the last day. The result therefore
    // depends on whether the owner is known: a known app that is not running makes the cache
    // ready, an unknown owner does not.
    const qint64 today = now.toSecsSinceEpoch() - 7200;
    const Rule &caches = *RuleTable::builtIn().rule("tool_caches");
    // The installed apps are set separately from the running processes. Without them the name gimp
    // could not lead to the process gimp-2.10 or to the app's full name.
    const auto running = [&](QSet<QString> processes) {
        RunningApps apps({}, std::move(processes), {}, true);
        apps.setInstalledApps(index);
        return apps;
    };
    // The folder's name and the processes vary while the facts stay the same. "GIMP-2.10" shows
    // that a program's name matches in any case, and the last row that a process with the folder's
    // own name counts as its owner even when no installed app has that name.
    const struct {
        const char *name;
        QSet<QString> processes;
        Readiness::Case expected;
        const char *said;
    } cases[] = {
        { "gimp", {}, Readiness::Case::ready, "" }, // its desktop-entry id
        { "GIMP-2.10", {}, Readiness::Case::ready, "" }, // its program's name
        { "gimp", { "gimp-2.10" }, Readiness::Case::notNow, "GNU Image Manipulation Program is running." },
        { "gimp-2.10",
          { "gimp-2.10" },
          Readiness::Case::notNow,
          "GNU Image Manipulation Program is running." },
        { "org.example.Notes", { "notes" }, Readiness::Case::notNow, "Notes is running." },
        { "org.example.Notes", {}, Readiness::Case::ready, "" },
        // A name no installed app has says nothing of its owner.
        { "mozilla",
          {},
          Readiness::Case::unknown,
          "It was written to in the last day and its name does not say which app owns it." },
        { "mozilla", { "mozilla" }, Readiness::Case::notNow, "mozilla is running." },
    };
    for (const auto &c : cases) {
        const QStringList parts { ".cache", c.name };
        // The facts are on device 7 and so is the home, which keeps the disk check out of these
        // cases.
        const Readiness readiness
            = Readiness::assess(folderFacts(today), caches, parts,
                                "/home/u/.cache/" + QString::fromUtf8(c.name), running(c.processes), now, 7);
        EXPECT_EQ(readiness.kind(), c.expected) << c.name;
        EXPECT_EQ(readiness.said().value_or(QString()), QString::fromUtf8(c.said)) << c.name;
    }
    // What a plan says was checked is what was: the app's own check, not a quiet day.
    EXPECT_EQ(allowedBecause(caches, { ".cache", "gimp" }, running({})),
              "GNU Image Manipulation Program is not running; no program has a file open in it, runs from it "
              "or works in it; nothing in it changed in the last 10 minutes; nothing in it is named like a "
              "login");
    // With no app to check, the text names the folder itself and the quiet time grows from ten
    // minutes to a day. The two texts must differ in the same way as the assessment does.
    EXPECT_EQ(
        allowedBecause(caches, { ".cache", "mozilla" }, running({})),
        "no running program is named mozilla; no program has a file open in it, runs from it or works in "
        "it; nothing in it changed in the last day; nothing in it is named like a login");
}

TEST(StorageReadiness, OwnersAndAllowedReasons)
{
    const RuleTable &table = RuleTable::builtIn();
    // The refused names each break one thing: an empty part in the middle, two parts instead of
    // three, and a character that identifiers do not use.
    EXPECT_TRUE(looksLikeBundleID("com.acme.App"));
    EXPECT_FALSE(looksLikeBundleID("com..App"));
    EXPECT_FALSE(looksLikeBundleID("acme.App"));
    EXPECT_FALSE(looksLikeBundleID("com.acme.App!"));
    // The item's name is the last component, and its .savedState ending is dropped to leave the
    // bundle identifier.
    EXPECT_EQ(ownerNameInPath({ Precondition::Owner::Kind::itemName }, { "x", "com.a.b.savedState" }),
              "com.a.b");
    // The component index counts from zero, so 2 lies past the end of a path with two parts. That
    // gives no owner instead of a read out of range.
    EXPECT_EQ(ownerNameInPath({ Precondition::Owner::Kind::pathComponent, 2 }, { "Library", "Containers" }),
              std::nullopt);
    // The clauses follow from the rule's own conditions. This rule names no owner, so the text
    // makes no claim about a program that is not running.
    EXPECT_EQ(
        allowedBecause(*table.rule("crash_reports"), { "Library", "Logs", "DiagnosticReports", "x" }),
        "no program has a file open in it, runs from it or works in it; nothing in it changed in the last 10 "
        "minutes; it was not used for 30 days");
    // No running apps are passed, so there is no index of installed apps, and the text falls back
    // to the folder's name and the full quiet day.
    EXPECT_EQ(
        allowedBecause(*table.rule("tool_caches"), { ".cache", "thing" }),
        "no running program is named thing; no program has a file open in it, runs from it or works in it; "
        "nothing in it changed in the last day; nothing in it is named like a login");
    // The installer rule adds the encryption check and a wait that covers both arrival and last
    // use, the same two dates that the assessment tests for a.dmg.
    EXPECT_EQ(
        allowedBecause(*table.rule("old_installers"), { "Downloads", "a.dmg" }),
        "no program has a file open in it, runs from it or works in it; nothing in it changed in the last 10 "
        "minutes; it is not an encrypted disk image; it arrived, and was last opened or changed, more than "
        "30 "
        "days ago");
}

} // namespace

#include "OrvaneQuonLive/Storage/StorageOverviewReader.h"

#include "tests/Support/HomeBuilder.h"
#include "tests/Support/PlatformFakes.h"

#include <QCoroTask>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::live;
using orvane::testing::HomeBuilder;
using Depth = StorageScanning::Depth;

namespace {

const QDateTime start = QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC);

// Answers from what the test sets, and remembers the scans asked of it.
class FakeScanner final : public StorageScanning {
public:
    // Given out by latest(). A scan that finds something replaces it, and so does a refresh with a
    // report; a failed scan leaves it as it was.
    std::optional<Scanned> kept;
    bool unchanged = true;
    std::optional<Scanned> answer; // what a scan finds; none: the scan fails
    QList<Depth> depths;

    QCoro::Task<std::optional<Scanned>> latest() override
    {
        std::optional<Scanned> copy = kept;
        co_return copy;
    }
    QCoro::Task<bool> nothingChanged() override { co_return std::as_const(unchanged); }
    QCoro::Task<std::optional<Scanned>> scan(QString, Depth depth, std::optional<QString>) override
    {
        // Noted before the answer is looked at, so failed scans count too and an empty list proves
        // that none was asked for.
        depths.append(depth);
        if (answer)
            kept = answer;
        std::optional<Scanned> copy = answer;
        co_return copy;
    }
};

// A refresh that leaves its report as the scanner's latest.
class FakeCards final : public StorageRefreshing {
public:
    explicit FakeCards(FakeScanner *scanner)
        : m_scanner(scanner)
    {
    }
    // Without a report the refresh is counted but kept stays as it was, which pushes the reader on
    // to a scan of its own.
    std::optional<StorageScanning::Scanned> report;
    int refreshes = 0;

    QCoro::Task<void> refresh(bool) override
    {
        ++refreshes;
        if (report)
            m_scanner->kept = report;
        co_return;
    }

private:
    FakeScanner *m_scanner;
};

// The desktop's settings as the test sets them: a key not set is not installed.
class FakeSettings final : public platform::DesktopSettings {
public:
    QHash<QByteArray, bool> flags;
    QHash<QByteArray, qint64> numbers;
    static QByteArray name(const char *schema, const char *key) { return QByteArray(schema) + '/' + key; }

    std::optional<QByteArray> text(const char *, const char *) const override { return std::nullopt; }
    std::optional<qint64> number(const char *schema, const char *key) const override
    {
        const auto found = numbers.constFind(name(schema, key));
        return found == numbers.cend() ? std::nullopt : std::optional(*found);
    }
    std::optional<bool> flag(const char *schema, const char *key) const override
    {
        // The lookup must tell a key that is absent from one stored as false, because the trash
        // advice differs between the two.
        const auto found = flags.constFind(name(schema, key));
        return found == flags.cend() ? std::nullopt : std::optional(*found);
    }
    std::optional<QList<QByteArray>> texts(const char *, const char *) const override { return std::nullopt; }
    bool setText(const char *, const char *, const QByteArray &) override { return false; }
    bool setFlag(const char *, const char *, bool) override { return false; }
    bool setNumber(const char *, const char *, qint64) override { return false; }
};

// The bytes value marks a sample so that a test can tell which source answered. The volume figures
// differ from the fake volume's, so a result also shows whether they were replaced. One row fills
// the optional texts and the other leaves them out, so saving covers both.
StorageOverview sample(const QDateTime &at, quint64 bytes)
{
    StorageCategoryInfo caches { "caches",
                                 "Caches",
                                 "Files apps rebuild.",
                                 StorageSafety::regenerable,
                                 bytes,
                                 12,
                                 bytes / 2,
                                 QStringLiteral("Some were in use."),
                                 QStringLiteral("The rest waits."),
                                 QStringLiteral("Library/Caches"),
                                 true };
    StorageCategoryInfo documents {
        "documents", "Documents", "Your own files.", StorageSafety::yours, 5000, 3, 0
    };
    return StorageOverview { 900'000, 300'000, 20'000, { caches, documents }, 777, true, at, false };
}

class StorageOverviewReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        volume->value.set(platform::VolumeCapacity { 1'000'000, 400'000 });
        ASSERT_TRUE(support.ok());
    }

    StorageOverviewReader reader(std::shared_ptr<StorageRefreshing> cards = nullptr,
                                 std::optional<QString> holding = std::nullopt)
    {
        StorageOverviewReader::Options options;
        options.scanner = scanner;
        options.home = support.root();
        options.holding = holding;
        options.cards = std::move(cards);
        options.savedFile = savedFile();
        options.volume = volume;
        // Reads now through the fixture at each call, so a test can age a report without making a
        // new reader; the fixture has to outlive the reader.
        options.now = [this] { return now; };
        options.settings = settings;
        return StorageOverviewReader(options);
    }

    QString savedFile() const { return support.path("Library/storage.json"); }

    QByteArray savedBytes() const
    {
        QFile file(savedFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The overview with the fake volume's figures of now.
    static StorageOverview withVolumeNow(StorageOverview overview)
    {
        overview.volumeTotal = 1'000'000;
        overview.volumeAvailable = 400'000;
        overview.purgeable = 0;
        return overview;
    }

    HomeBuilder support;
    std::shared_ptr<FakeScanner> scanner = std::make_shared<FakeScanner>();
    std::shared_ptr<platform::FakeVolumeSpace> volume = std::make_shared<platform::FakeVolumeSpace>();
    QDateTime now = start;
    std::shared_ptr<const platform::DesktopSettings> settings; // none: no desktop settings are read
};

TEST_F(StorageOverviewReaderTest, ARulesScanIsSavedAndReadBackWithTheVolumeOfNow)
{
    const StorageOverview found = sample(start, 4096);
    scanner->answer = StorageScanning::Scanned { start, found };
    StorageOverviewReader storage = reader();

    // The scan answers with its own volume figures (900'000 in all); it is reading the copy back,
    // below, that puts in the volume's 1'000'000.
    EXPECT_EQ(QCoro::waitFor(storage.scan(Depth::rules)), found);
    const QJsonObject json = QJsonDocument::fromJson(savedBytes()).object();
    // QJsonObject::keys() returns sorted names, so the list is alphabetical and not in field
    // order.
    EXPECT_EQ(json.keys(),
              (QStringList { "categories", "hasFullDiskAccess", "isPartial", "purgeable", "scannedAt",
                             "unseenBytes", "volumeAvailable", "volumeTotal" }));
    // The time is kept as a number, Unix seconds less a fixed offset: 1'777'626'000 for start
    // becomes 799'318'800.
    EXPECT_EQ(json.value("scannedAt").toDouble(), double(start.toSecsSinceEpoch()) - 978'307'200.0);
    EXPECT_EQ(QCoro::waitFor(storage.readSaved()), withVolumeNow(found));

    // A full scan answers but leaves the saved copy as it was.
    const QByteArray before = savedBytes();
    // 1 byte instead of 4096, so that a save by the full scan would show in the file.
    scanner->answer = StorageScanning::Scanned { start, sample(start, 1) };
    EXPECT_EQ(QCoro::waitFor(storage.scan(Depth::full)), sample(start, 1));
    EXPECT_EQ(savedBytes(), before);
}

TEST_F(StorageOverviewReaderTest, ReusesTheLatestReportForFiveMinutesThenTheSavedCopy)
{
    StorageOverviewReader storage = reader();
    storage.save(sample(start, 1));
    scanner->kept = StorageScanning::Scanned { start, sample(start, 2) };

    // The report's rows, with the disk's figures of now: it may have filled since the report.
    now = start.addSecs(299);
    EXPECT_EQ(QCoro::waitFor(storage.overview()), withVolumeNow(sample(start, 2)));
    // At exactly 300 seconds the report is no longer fresh and the saved copy, good for just under
    // six hours, takes over; no scan is needed for either answer.
    now = start.addSecs(300);
    EXPECT_EQ(QCoro::waitFor(storage.overview()), withVolumeNow(sample(start, 1)));
    EXPECT_TRUE(scanner->depths.isEmpty());
    // The latest report counts whatever its age when nothing is to be scanned.
    now = start.addDays(30);
    // By now the saved copy is long past its six hours, so the answer can come only from the kept
    // report.
    EXPECT_EQ(QCoro::waitFor(storage.lastOverview()), withVolumeNow(sample(start, 2)));
}

TEST_F(StorageOverviewReaderTest, UsesASavedCopyOnlyWhileYoungUnchangedAndWhole)
{
    StorageOverviewReader storage = reader();
    const auto saved = [&] { return QCoro::waitFor(storage.readSaved()).has_value(); };

    storage.save(sample(start, 1));
    now = start.addSecs(21'599);
    EXPECT_TRUE(saved());
    // 6 × 3600 = 21'600: the limit itself is already too old, one second less is not.
    now = start.addSecs(21'600);
    EXPECT_FALSE(saved()) << "a copy exactly six hours old is not used";
    now = start.addSecs(-3600);
    EXPECT_TRUE(saved()) << "a copy from the future has a negative age";
    EXPECT_EQ(QCoro::waitFor(storage.lastOverview()), withVolumeNow(sample(start, 1)));

    volume->value.set(std::nullopt);
    EXPECT_EQ(QCoro::waitFor(storage.readSaved()), sample(start, 1))
        << "without a volume reading the saved figures stay";

    // A change since the scan rules out the copy however young it is, and with no kept report
    // lastOverview() has nothing to give.
    scanner->unchanged = false;
    EXPECT_FALSE(saved());
    EXPECT_EQ(QCoro::waitFor(storage.lastOverview()), std::nullopt);
    scanner->unchanged = true;

    QJsonObject json = QJsonDocument::fromJson(savedBytes()).object();
    QJsonArray categories = json.value("categories").toArray();
    QJsonObject first = categories[0].toObject();
    // This field may be absent and then reads as false, though the row was saved with true;
    // isPartial, taken out further down, is required, and its absence rejects the whole copy.
    first.remove("byItsOwnTool");
    // Qt's JSON values are copies, so the changed row has to be stored back in the array and the
    // array in the object, or the edit is lost.
    categories[0] = first;
    json["categories"] = categories;
    const auto write = [&](const QByteArray &bytes) {
        QFile file(savedFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    write(QJsonDocument(json).toJson());
    const std::optional<StorageOverview> read = QCoro::waitFor(storage.readSaved());
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->categories[0].byItsOwnTool);
    json.remove("isPartial");
    write(QJsonDocument(json).toJson());
    EXPECT_FALSE(saved());
    write("{ not json");
    EXPECT_FALSE(saved());
}

TEST_F(StorageOverviewReaderTest, WithNothingUsableItScansAndAFailedScanGivesTheVolumeAlone)
{
    StorageOverviewReader storage = reader();
    // With no kept report, no saved copy and no cards the reader scans by rules; the fake has no
    // answer, and what is left is the volume's figures, no rows, the time now and the partial
    // mark.
    const StorageOverview volumeOnly = QCoro::waitFor(storage.overview());
    EXPECT_EQ(scanner->depths, QList<Depth> { Depth::rules });
    EXPECT_EQ(volumeOnly, (StorageOverview { 1'000'000, 400'000, 0, {}, 0, true, start, true }));
    EXPECT_EQ(QCoro::waitFor(storage.readSaved()), volumeOnly) << "a partial overview is kept like any other";

    volume->value.set(std::nullopt);
    // With neither a scan result nor a volume reading the figures are zeros, still marked partial,
    // rather than an error.
    EXPECT_EQ(QCoro::waitFor(storage.scan(Depth::full)),
              (StorageOverview { 0, 0, 0, {}, 0, true, start, true }));
}

TEST_F(StorageOverviewReaderTest, AsksTheSuggestionsToRefreshBeforeScanningItself)
{
    auto cards = std::make_shared<FakeCards>(scanner.get());
    // Two days old, far past the five minutes a kept report is otherwise good for; after a refresh
    // it is used anyway, with its own volume figures.
    cards->report = StorageScanning::Scanned { start.addDays(-2), sample(start.addDays(-2), 3) };
    StorageOverviewReader storage = reader(cards);
    EXPECT_EQ(QCoro::waitFor(storage.overview()), sample(start.addDays(-2), 3)) << "its age plays no part";
    EXPECT_EQ(cards->refreshes, 1);
    EXPECT_TRUE(scanner->depths.isEmpty());
    EXPECT_FALSE(savedBytes().isEmpty());

    // Clears the earlier results, so the refresh leaves nothing to use and the reader has to scan
    // for itself.
    QFile::remove(savedFile());
    scanner->kept.reset();
    cards->report.reset();
    scanner->answer = StorageScanning::Scanned { start, sample(start, 4) };
    EXPECT_EQ(QCoro::waitFor(storage.overview()), sample(start, 4));
    EXPECT_EQ(scanner->depths, QList<Depth> { Depth::rules });
}

TEST_F(StorageOverviewReaderTest, ReportsTheHoldingFolderOnlyWhenItHasOne)
{
    EXPECT_EQ(QCoro::waitFor(reader().recentlyDeleted()), std::nullopt);
    EXPECT_FALSE(reader().cleaningEnabled());
    // undone counts as a plan folder beside the UUID names, so one folder in it makes one item.
    support.folder("Holding/undone/one");
    const std::optional<RecentlyDeletedInfo> info
        = QCoro::waitFor(reader(nullptr, support.path("Holding")).recentlyDeleted());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->items, 1);
}

TEST_F(StorageOverviewReaderTest, TheTrashAdviceSaysWhatTheDesktopsEmptyingOfOldFilesIsSetTo)
{
    struct Case {
        const char *name;
        std::optional<bool> on; // none: the privacy schema is not installed
        std::optional<qint64> days;
        const char *advice;
    };
    // The advice hangs on the flag: without it the age alone changes nothing, and when it is off
    // the days are not mentioned. 1 and 30 days cover singular and plural.
    const Case cases[] = {
        { "not installed", std::nullopt, std::nullopt, "Choose Empty Trash in the file manager." },
        { "the age alone", std::nullopt, 30, "Choose Empty Trash in the file manager." },
        { "on", true, 30,
          "Choose Empty Trash in the file manager. The Trash is emptied of files older than 30 days by "
          "itself." },
        { "on, one day", true, 1,
          "Choose Empty Trash in the file manager. The Trash is emptied of files older than 1 day by "
          "itself." },
        { "off", false, 30,
          "Choose Empty Trash in the file manager, or turn on the emptying of old files in the desktop's "
          "privacy settings (File History & Trash)." },
    };
    StorageOverview found = sample(start, 4096);
    StorageCategoryInfo trash {
        "trash", "The Trash", "What you moved to the Trash.",           StorageSafety::reviewItems, 2048,
        2,       0,           QStringLiteral("The table's own advice.")
    };
    found.categories.append(trash);
    scanner->answer = StorageScanning::Scanned { start, found };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto desktop = std::make_shared<FakeSettings>();
        if (c.on)
            desktop->flags.insert(FakeSettings::name("org.gnome.desktop.privacy", "remove-old-trash-files"),
                                  *c.on);
        if (c.days)
            desktop->numbers.insert(FakeSettings::name("org.gnome.desktop.privacy", "old-files-age"),
                                    *c.days);
        settings = desktop;
        StorageOverviewReader storage = reader();
        const StorageOverview scanned = QCoro::waitFor(storage.scan(Depth::rules));
        ASSERT_EQ(scanned.categories.size(), 3);
        EXPECT_EQ(scanned.categories[2].note, QString::fromUtf8(c.advice));
        EXPECT_EQ(scanned.categories[0].note, found.categories[0].note) << "other rows keep their notes";
        // The kept report still carries the table's own text, so the advice has to be put in on
        // reading too, not just after a scan.
        const std::optional<StorageOverview> last = QCoro::waitFor(storage.lastOverview());
        ASSERT_TRUE(last);
        EXPECT_EQ(last->categories[2].note, QString::fromUtf8(c.advice));
    }
    // A null pointer means no settings are read and the row keeps its text, unlike FakeSettings
    // with no keys, which gives the plain file manager advice.
    settings.reset();
    EXPECT_EQ(QCoro::waitFor(reader().scan(Depth::rules)).categories[2].note, "The table's own advice.")
        << "without the desktop's settings";
}

} // namespace

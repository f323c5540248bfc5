// The Storage page's model over a provider whose answers the test hands out one by one: one reading
// at a time, dropped requests never run later, the overview stored before the holding folder is read,
// and observers told only of real changes.
#include "OrvaneMachineUI/StoragePage/StorageModel.h"

#include "OrvaneMachineUI/StoragePage/StoragePageState.h"
#include "OrvaneQuonLive/Storage/StorageProviding.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"

#include <QAbstractItemModelTester>
#include <QFuture>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <qcoro/qcorofuture.h>

#include <deque>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::machineui {
namespace {

using Depth = live::StorageScanning::Depth;

// Every call waits for an answer the test gives with answer…(); calls are logged by name.
class HeldStorage : public live::StorageProviding {
public:
    QStringList calls;

    QCoro::Task<StorageOverview> scan(Depth depth) override
    {
        calls.append(depth == Depth::full ? QStringLiteral("scan:full") : QStringLiteral("scan:rules"));
        co_return co_await wait(m_overviews);
    }
    QCoro::Task<StorageOverview> overview() override
    {
        calls.append(QStringLiteral("overview"));
        co_return co_await wait(m_overviews);
    }
    QCoro::Task<std::optional<StorageOverview>> lastOverview() override { co_return std::nullopt; }
    bool cleaningEnabled() const override { return false; }
    QCoro::Task<std::optional<RecentlyDeletedInfo>> recentlyDeleted() override
    {
        calls.append(QStringLiteral("recentlyDeleted"));
        co_return co_await wait(m_held);
    }

    void answerOverview(const StorageOverview &value) { give(m_overviews, value); }
    void answerHeld(const std::optional<RecentlyDeletedInfo> &value) { give(m_held, value); }

private:
    template <typename T> using Waiting = std::deque<std::shared_ptr<QPromise<T>>>;

    template <typename T> static QFuture<T> wait(Waiting<T> &waiting)
    {
        auto promise = std::make_shared<QPromise<T>>();
        promise->start();
        waiting.push_back(promise);
        return promise->future();
    }
    template <typename T> static void give(Waiting<T> &waiting, const T &value)
    {
        ASSERT_FALSE(waiting.empty()) << "nothing is waiting for this answer";
        const std::shared_ptr<QPromise<T>> promise = waiting.front();
        waiting.pop_front();
        promise->addResult(value);
        promise->finish();
    }

    Waiting<StorageOverview> m_overviews;
    Waiting<std::optional<RecentlyDeletedInfo>> m_held;
};

StorageOverview picture(quint64 available, bool partial = false)
{
    StorageOverview made;
    made.volumeTotal = 1000;
    made.volumeAvailable = available;
    made.hasFullDiskAccess = true;
    made.isPartial = partial;
    made.scannedAt = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    return made;
}

bool storageSettles(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, 10'000);
}

TEST(StorageModelTest, OneReadingAtATimeAndDroppedRequestsNeverRunLater)
{
    // Each row starts a reading, then asks for another while it runs.
    const QList<std::tuple<QString, std::function<void(StorageModel &)>, std::function<void(StorageModel &)>,
                           QString>>
        cases = {
            { "scan then scan", [](StorageModel &m) { m.startScan(false); },
              [](StorageModel &m) { m.startScan(false); }, "scan:rules" },
            { "quick scan then full", [](StorageModel &m) { m.startScan(false); },
              [](StorageModel &m) { m.startScan(true); }, "scan:rules" },
            { "load then scan", [](StorageModel &m) { m.startLoad(); },
              [](StorageModel &m) { m.startScan(true); }, "overview" },
            { "scan then load", [](StorageModel &m) { m.startScan(true); },
              [](StorageModel &m) { m.startLoad(); }, "scan:full" },
        };
    for (const auto &[name, first, second, firstCall] : cases) {
        SCOPED_TRACE(name.toStdString());
        HeldStorage storage;
        StorageModel model(storage);
        QSignalSpy scanning(&model, &StorageModel::isScanningChanged);
        first(model);
        EXPECT_TRUE(model.isScanning());
        second(model);
        EXPECT_EQ(storage.calls, QStringList { firstCall }) << "the second request returns at once";

        storage.answerOverview(picture(400));
        ASSERT_TRUE(storageSettles([&] { return model.overview().has_value(); }));
        EXPECT_TRUE(model.isScanning()) << "the overview shows before the holding folder is read";
        EXPECT_EQ(storage.calls, (QStringList { firstCall, "recentlyDeleted" }));

        storage.answerHeld(RecentlyDeletedInfo { 2, 10, std::nullopt, 30 });
        ASSERT_TRUE(storageSettles([&] { return !model.isScanning(); }));
        EXPECT_EQ(model.recentlyDeleted()->items, 2);
        EXPECT_EQ(scanning.count(), 2);
        QTest::qWait(20);
        EXPECT_EQ(storage.calls.size(), 2) << "the dropped request did not run afterwards";
    }
}

TEST(StorageModelTest, FieldsTellOnlyOfChangesAndTheHoldingFolderCanGoBackToAbsent)
{
    HeldStorage storage;
    StorageModel model(storage);
    QSignalSpy overviews(&model, &StorageModel::overviewChanged);
    QSignalSpy held(&model, &StorageModel::recentlyDeletedChanged);
    const auto read = [&](const StorageOverview &overview, std::optional<RecentlyDeletedInfo> info) {
        model.startScan(false);
        storage.answerOverview(overview);
        ASSERT_TRUE(storageSettles([&] { return storage.calls.endsWith("recentlyDeleted"); }));
        storage.answerHeld(info);
        ASSERT_TRUE(storageSettles([&] { return !model.isScanning(); }));
    };
    const RecentlyDeletedInfo three { 3, 300, std::nullopt, 30 };
    // Each row: the reading's answers, then how often each signal has fired in all so far.
    const QList<std::tuple<StorageOverview, std::optional<RecentlyDeletedInfo>, int, int>> steps = {
        { picture(400), three, 1, 1 },
        { picture(400), three, 1, 1 }, // equal answers tell nobody
        { picture(300), three, 2, 1 },
        { picture(300), std::nullopt, 2, 2 }, // no holding folder any more
        { picture(300), std::nullopt, 2, 2 },
    };
    for (const auto &[overview, info, overviewSignals, heldSignals] : steps) {
        read(overview, info);
        EXPECT_EQ(model.overview(), overview);
        EXPECT_EQ(model.recentlyDeleted(), info);
        EXPECT_EQ(overviews.count(), overviewSignals);
        EXPECT_EQ(held.count(), heldSignals);
    }
}

TEST(StorageModelTest, AFailedScansVolumeOnlyOverviewStillEndsTheReading)
{
    HeldStorage storage;
    StorageModel model(storage);
    model.startScan(true);
    StorageOverview volumeOnly = picture(700, true);
    storage.answerOverview(volumeOnly);
    ASSERT_TRUE(storageSettles([&] { return storage.calls.endsWith("recentlyDeleted"); }));
    storage.answerHeld(std::nullopt);
    ASSERT_TRUE(storageSettles([&] { return !model.isScanning(); }));
    EXPECT_EQ(model.overview(), volumeOnly);
    EXPECT_FALSE(model.cleaningEnabled());
}

TEST(StorageModelTest, AModelGoneMidReadingStoresNothing)
{
    HeldStorage storage;
    auto model = std::make_unique<StorageModel>(storage);
    model->startScan(false);
    model.reset();
    storage.answerOverview(picture(400));
    QTest::qWait(20);
    EXPECT_EQ(storage.calls, QStringList { "scan:rules" }) << "the holding folder is not asked for";
}

StorageCategoryInfo category(const char *id, StorageSafety safety, quint64 bytes)
{
    StorageCategoryInfo made;
    made.id = QString::fromLatin1(id);
    made.title = made.id;
    made.safety = safety;
    made.bytes = bytes;
    return made;
}

// The Storage page's state over a model whose readings a test gives, category by category; `list(name)`
// is one of the page's list models, watched by Qt's checks.
struct ReadStoragePage {
    ManualClock clock { QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC) };
    HeldStorage storage;
    StorageModel model { storage };
    StoragePageState page { model, QStringLiteral("Orvane Quon"), clock };

    void read(QList<StorageCategoryInfo> categories)
    {
        StorageOverview overview = picture(400);
        overview.categories = std::move(categories);
        model.startScan(false);
        storage.answerOverview(overview);
        ASSERT_TRUE(storageSettles([&] { return storage.calls.endsWith("recentlyDeleted"); }));
        storage.answerHeld(std::nullopt);
        ASSERT_TRUE(storageSettles([&] { return !model.isScanning(); }));
    }
    QAbstractItemModel *list(const char *name) const
    {
        return qobject_cast<QAbstractItemModel *>(page.property(name).value<QObject *>());
    }
};

QStringList roleColumn(const QAbstractItemModel &rows, const QByteArray &role)
{
    QStringList shown;
    for (int row = 0; row < rows.rowCount(); ++row)
        shown.append(rows.data(rows.index(row, 0), rows.roleNames().key(role)).toString());
    return shown;
}

// The roles that the dataChanged signals `changed` caught name.
QSet<QByteArray> changedRoles(const QAbstractItemModel &rows, const QSignalSpy &changed)
{
    QSet<QByteArray> moved;
    for (const QList<QVariant> &change : changed)
        for (const int role : change[2].value<QList<int>>())
            moved.insert(rows.roleNames().value(role));
    return moved;
}

// The page's sections as a list model under Qt's checks, one row per safety class with sized categories:
// a class that comes is a row inserted, one that empties a row removed, a class whose size moves tells
// its row only the roles that changed.
TEST(StoragePageStateTest, SectionsFollowTheReadingsAsAListModel)
{
    ReadStoragePage given;
    StoragePageState &page = given.page;
    QAbstractItemModel *sections = given.list("sections");
    ASSERT_TRUE(sections);
    QAbstractItemModelTester tester(sections, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(sections, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(sections, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(sections, &QAbstractItemModel::dataChanged);
    const auto read = [&](QList<StorageCategoryInfo> categories) { given.read(std::move(categories)); };
    const auto ids = [&] { return roleColumn(*sections, "id"); };

    read({ category("photos", StorageSafety::yours, 100) });
    ASSERT_EQ(sections->rowCount(), 1);
    EXPECT_EQ(page.sections().size(), 1);
    EXPECT_TRUE(page.held().toMap().isEmpty()) << "no holding folder, no section for it";
    const QStringList one = ids();
    read(
        { category("photos", StorageSafety::yours, 100), category("notes", StorageSafety::reviewItems, 50) });
    ASSERT_EQ(sections->rowCount(), 2);
    EXPECT_TRUE(ids().contains(one.first()));
    EXPECT_EQ(inserted.size(), 2);

    changed.clear();
    read(
        { category("photos", StorageSafety::yours, 200), category("notes", StorageSafety::reviewItems, 50) });
    ASSERT_GE(changed.size(), 1);
    const QSet<QByteArray> moved = changedRoles(*sections, changed);
    EXPECT_TRUE(moved.contains("total"));
    EXPECT_FALSE(moved.contains("id"));

    read({ category("notes", StorageSafety::reviewItems, 50) });
    EXPECT_EQ(sections->rowCount(), 1);
    EXPECT_EQ(removed.size(), 1);
}

// The bar's segments and the legend as list models under Qt's checks, keyed by part: a part whose size
// moves keeps its row (so its segment glides and its legend entry stays) and tells only the roles that
// changed; nothing is reset under the bar.
TEST(StoragePageStateTest, TheBarAndItsLegendFollowTheReadingsAsListModels)
{
    ReadStoragePage given;
    QAbstractItemModel *legend = given.list("legend");
    QAbstractItemModel *places = given.list("barPlaces");
    ASSERT_TRUE(legend);
    ASSERT_TRUE(places);
    QAbstractItemModelTester legendTester(legend, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester placesTester(places, QAbstractItemModelTester::FailureReportingMode::Fatal);

    given.read(
        { category("photos", StorageSafety::yours, 100), category("notes", StorageSafety::reviewItems, 50) });
    const QStringList parts = roleColumn(*legend, "id");
    ASSERT_FALSE(parts.isEmpty());
    EXPECT_EQ(parts.last(), "available");
    EXPECT_EQ(roleColumn(*legend, "size").size(), parts.size());
    EXPECT_EQ(given.page.legend().size(), legend->rowCount());
    ASSERT_GE(places->rowCount(), 1);
    EXPECT_EQ(given.page.barPlaces().size(), places->rowCount());
    const QStringList segments = roleColumn(*places, "id");

    struct Watch {
        QAbstractItemModel *rows;
        const char *moves;
    };
    for (const Watch &watch : { Watch { legend, "size" }, Watch { places, "width" } }) {
        SCOPED_TRACE(watch.moves);
        QSignalSpy inserted(watch.rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(watch.rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(watch.rows, &QAbstractItemModel::modelReset);
        QSignalSpy changed(watch.rows, &QAbstractItemModel::dataChanged);
        given.read({ category("photos", StorageSafety::yours, 300),
                     category("notes", StorageSafety::reviewItems, 50) });
        EXPECT_EQ(inserted.size(), 0);
        EXPECT_EQ(removed.size(), 0);
        EXPECT_EQ(reset.size(), 0);
        ASSERT_GE(changed.size(), 1);
        const QSet<QByteArray> moved = changedRoles(*watch.rows, changed);
        EXPECT_TRUE(moved.contains(watch.moves));
        EXPECT_FALSE(moved.contains("id"));
        // Back to the first reading for the next model's watch.
        given.read({ category("photos", StorageSafety::yours, 100),
                     category("notes", StorageSafety::reviewItems, 50) });
    }
    EXPECT_EQ(roleColumn(*legend, "id"), parts);
    EXPECT_EQ(roleColumn(*places, "id"), segments);
}

// The page never reads again by itself, but its heading tells the reading's age as of the moment it is
// read: when the page is shown, each minute while it is shown, and when it is shown again.
TEST(StoragePageStateTest, TheHeadingTellsTheReadingsAgeWhileTheFiguresStayAsRead)
{
    ReadStoragePage given;
    given.read({ category("photos", StorageSafety::yours, 100) });
    const QStringList readings = given.storage.calls;
    const auto waitForMinute = [&] {
        // The page's minute loop is asleep on the clock before the clock moves it.
        ASSERT_TRUE(storageSettles([&] { return given.clock.sleeperCount() == 1; }));
        given.clock.advance(StoragePageState::headingRefresh);
    };
    // The volume's figures as read, then the age.
    const QString figures = given.page.headingLine().section(QStringLiteral(" · "), 0, 0);
    const auto heading = [&](const char *age) -> QString { return figures + QStringLiteral(" · ") + age; };

    given.page.appear();
    EXPECT_EQ(given.page.headingLine(), heading("Checked now"));
    for (int minute = 1; minute <= 12; ++minute)
        waitForMinute();
    EXPECT_TRUE(storageSettles([&] { return given.page.headingLine() == heading("Checked 12 minutes ago"); }))
        << given.page.headingLine().toStdString();

    // Gone from the screen, the page follows no clock; shown again, it tells the age at once.
    given.page.disappear();
    EXPECT_EQ(given.clock.sleeperCount(), 0);
    given.clock.advance(std::chrono::minutes(48));
    QCoreApplication::processEvents();
    EXPECT_EQ(given.page.headingLine(), heading("Checked 12 minutes ago"));
    given.page.appear();
    EXPECT_EQ(given.page.headingLine(), heading("Checked 1 hour ago"));
    EXPECT_EQ(given.storage.calls, readings) << "telling the age reads nothing again";
}

} // namespace
} // namespace orvane::machineui

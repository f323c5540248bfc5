// The health record: its SQLite schema and stored blobs, minute writes with their quarter-hour and hour
// roll-ups, pruning (also after the wall clock jumped ahead), range reads across the grains, erasing, and
// what a damaged or foreign file does.
#include "OrvaneVitals/HealthRecord.h"

#include "OrvaneVitals/HealthPointPlist.h"
#include "Platform/BlobCompression.h"
#include "Platform/Sqlite.h"
#include "tests/Support/HomeBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <qcoro/qcorotask.h>

#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace orvane;
using namespace orvane::vitals;

namespace {

QDateTime at(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toUTC();
}

QDateTime utc(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

HealthPoint point(const QDateTime &start, double cpu, double seconds = 60)
{
    HealthPoint p;
    p.start = start;
    p.seconds = seconds;
    p.cpu = cpu;
    p.cpuPeak = cpu;
    p.memory = 0.5;
    p.memoryPeak = 0.5;
    return p;
}

struct Record {
    orvane::testing::HomeBuilder home;
    QString folder = home.path(QStringLiteral("Support/Health"));
    HealthRecord record { folder };

    QList<HealthPoint> rows(const char *table)
    {
        return QCoro::waitFor(
            record.points(QString::fromLatin1(table), utc(-4'000'000'000LL), utc(8'000'000'000LL)));
    }
    QList<QDateTime> starts(const char *table)
    {
        QList<QDateTime> result;
        for (const HealthPoint &p : rows(table))
            result.append(p.start);
        return result;
    }
    void write(const HealthPoint &p) { QCoro::waitFor(record.write(p)); }
};

} // namespace

TEST(HealthRecordStore, SchemaWalAndCompressedPropertyListRows)
{
    Record r;
    EXPECT_FALSE(QFileInfo::exists(r.folder)) << "nothing is made before the first operation";
    HealthPoint p = point(at("2026-03-01T10:14:00Z"), 0.25);
    p.start = p.start.addMSecs(500); // rounds half away from zero
    r.write(p);
    ASSERT_TRUE(QFileInfo::exists(r.record.file()));
    EXPECT_TRUE(QFileInfo::exists(r.record.file() + QStringLiteral("-wal")));

    auto db = platform::SqliteDatabase::open(r.record.file(), SQLITE_OPEN_READONLY);
    ASSERT_TRUE(db);
    for (const char *table : { "minutes", "quarters", "hours" }) {
        auto schema = db->prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"));
        schema->bind(1, QString::fromLatin1(table));
        ASSERT_EQ(schema->step(), platform::SqliteStatement::Step::row) << table;
        EXPECT_EQ(schema->text(0),
                  QStringLiteral("CREATE TABLE %1(start INTEGER PRIMARY KEY, point BLOB NOT NULL)")
                      .arg(QLatin1String(table)));
    }
    auto mode = db->prepare(QStringLiteral("PRAGMA journal_mode"));
    ASSERT_EQ(mode->step(), platform::SqliteStatement::Step::row);
    EXPECT_EQ(mode->text(0), QStringLiteral("wal"));

    auto row = db->prepare(QStringLiteral("SELECT start, point FROM minutes"));
    ASSERT_EQ(row->step(), platform::SqliteStatement::Step::row);
    EXPECT_EQ(row->int64(0), at("2026-03-01T10:14:01Z").toSecsSinceEpoch());
    const auto plist = platform::decompressBlob(row->blob(1));
    ASSERT_TRUE(plist);
    EXPECT_TRUE(plist->startsWith("bplist00"));
    const auto decoded = healthPointFromPlist(*plist);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->cpu, 0.25);
    EXPECT_EQ(row->step(), platform::SqliteStatement::Step::done);
}

TEST(HealthRecordStore, StartSecondsRoundHalfAwayFromZero)
{
    const struct {
        qint64 ms;
        qint64 seconds;
    } cases[] = { { 1'500, 2 }, { 1'499, 1 }, { -1'500, -2 }, { -1'499, -1 }, { 0, 0 }, { 59'999, 60 } };
    for (const auto &c : cases)
        EXPECT_EQ(HealthRecord::startSeconds(QDateTime::fromMSecsSinceEpoch(c.ms, Qt::UTC)), c.seconds)
            << c.ms;
}

TEST(HealthRecordStore, RollsUpFinishedQuartersAndHours)
{
    Record r;
    // The first write rolls up nothing.
    r.write(point(at("2026-03-01T10:13:00Z"), 0.2));
    r.write(point(at("2026-03-01T10:14:00Z"), 0.4, 30));
    EXPECT_TRUE(r.rows("quarters").isEmpty()) << "same quarter as the newest minute";

    r.write(point(at("2026-03-01T10:15:00Z"), 0.9));
    auto quarters = r.rows("quarters");
    ASSERT_EQ(quarters.size(), 1);
    EXPECT_EQ(quarters[0].start, at("2026-03-01T10:00:00Z"));
    EXPECT_DOUBLE_EQ(quarters[0].seconds, 90);
    EXPECT_NEAR(quarters[0].cpu, (0.2 * 60 + 0.4 * 30) / 90, 1e-12);
    EXPECT_TRUE(r.rows("hours").isEmpty());

    // 10:59 then 11:00: the quarter 10:45 first, then the hour 10:00 from both quarters.
    r.write(point(at("2026-03-01T10:59:00Z"), 0.5));
    r.write(point(at("2026-03-01T11:00:00Z"), 0.1));
    EXPECT_EQ(r.starts("quarters"),
              (QList<QDateTime> { at("2026-03-01T10:00:00Z"), at("2026-03-01T10:15:00Z"),
                                  at("2026-03-01T10:45:00Z") }));
    const auto hours = r.rows("hours");
    ASSERT_EQ(hours.size(), 1);
    EXPECT_EQ(hours[0].start, at("2026-03-01T10:00:00Z"));
    EXPECT_DOUBLE_EQ(hours[0].seconds, 90 + 60 + 60);

    // After a gap only the quarter and hour of the newest stored minute are rolled up.
    r.write(point(at("2026-03-01T11:20:00Z"), 0.3));
    r.write(point(at("2026-03-01T14:05:00Z"), 0.3));
    EXPECT_EQ(r.starts("quarters").last(), at("2026-03-01T11:15:00Z"));
    EXPECT_EQ(r.starts("hours"),
              (QList<QDateTime> { at("2026-03-01T10:00:00Z"), at("2026-03-01T11:00:00Z") }));

    // The same start replaces its row.
    r.write(point(at("2026-03-01T14:05:00Z"), 0.7));
    const auto minutes = r.rows("minutes");
    EXPECT_EQ(minutes.last().cpu, 0.7);
    EXPECT_EQ(minutes.size(), 7);
}

TEST(HealthRecordStore, RollUpWeighsBySecondsAndKeepsTheWorst)
{
    using P = VitalsSnapshot::Pressure;
    using T = VitalsSnapshot::Thermal;
    HealthPoint a = point(utc(0), 0.2, 40);
    a.pressure = P::warning;
    a.pressureShare = 1;
    a.swapBytes = 5;
    a.diskRead = 100;
    a.charge = 0.5;
    a.apps = { { QStringLiteral("Editor"), 50, 300, 2.0 } };
    HealthPoint b = point(utc(60), 0.6, 20);
    b.thermal = T::serious;
    b.swapBytes = 3;
    b.cpuPeak = 0.9;
    b.apps = { { QStringLiteral("Editor"), 20, 100, std::nullopt },
               { QStringLiteral("Player"), 30, 900, std::nullopt } };
    HealthPoint c = point(utc(120), 0.2, 0);
    c.diskRead = 999; // weighs nothing
    c.charge = 0.4;

    const auto up = HealthRecord::rollUp({ a, b, c }, utc(0));
    ASSERT_TRUE(up);
    EXPECT_EQ(up->start, utc(0));
    EXPECT_DOUBLE_EQ(up->seconds, 60);
    EXPECT_NEAR(up->cpu, (0.2 * 40 + 0.6 * 20) / 60, 1e-12);
    EXPECT_DOUBLE_EQ(up->cpuPeak, 0.9);
    EXPECT_EQ(up->pressure, P::warning);
    EXPECT_NEAR(up->pressureShare, 40.0 / 60, 1e-12);
    EXPECT_EQ(up->thermal, T::serious);
    EXPECT_EQ(up->swapBytes, 5u);
    EXPECT_DOUBLE_EQ(*up->diskRead, 100) << "over the seconds of the points that have it";
    EXPECT_FALSE(up->diskWritten);
    EXPECT_EQ(up->charge, 0.4) << "the last point with a charge";
    ASSERT_EQ(up->apps.size(), 2);
    EXPECT_EQ(up->apps[0].name, QStringLiteral("Editor"));
    EXPECT_NEAR(up->apps[0].cpu, (50 * 40 + 20 * 20) / 60.0, 1e-12);
    EXPECT_EQ(up->apps[0].memoryBytes, 300u);
    EXPECT_NEAR(*up->apps[0].watts, 2.0 * 40 / 60, 1e-12) << "divided by all the seconds";
    EXPECT_NEAR(up->apps[1].cpu, 30 * 20 / 60.0, 1e-12) << "absent spans count zero";
    EXPECT_FALSE(up->apps[1].watts);

    EXPECT_FALSE(HealthRecord::rollUp({}, utc(0)));
    EXPECT_FALSE(HealthRecord::rollUp({ point(utc(0), 1, 0) }, utc(0)));
}

// A minute without a heat reading says nothing of the heat: the roll-up takes the worst of the
// minutes that have one, and has none when none has.
TEST(HealthRecordStore, RollUpTakesTheWorstHeatOfTheMinutesThatHaveOne)
{
    using T = VitalsSnapshot::Thermal;
    using Heat = std::optional<T>;
    const struct {
        const char *name;
        QList<Heat> minutes;
        Heat rolled;
    } cases[] = {
        { "none read", { std::nullopt, std::nullopt }, std::nullopt },
        { "nominal among unread", { std::nullopt, T::nominal, std::nullopt }, T::nominal },
        { "worst after an unread one", { T::fair, std::nullopt, T::serious }, T::serious },
        { "unread after the worst", { T::critical, std::nullopt }, T::critical },
    };
    for (const auto &c : cases) {
        QList<HealthPoint> points;
        for (const Heat &heat : c.minutes) {
            points.append(point(utc(60 * points.size()), 0.1));
            points.last().thermal = heat;
        }
        const auto up = HealthRecord::rollUp(points, utc(0));
        ASSERT_TRUE(up) << c.name;
        EXPECT_EQ(up->thermal, c.rolled) << c.name;
    }
}

TEST(HealthRecordStore, PruningKeepsAFullWindowAndSurvivesAClockJump)
{
    Record r;
    const qint64 t = at("2026-03-02T00:00:00Z").toSecsSinceEpoch();
    // A full window of every grain, plus one row just past each keep time.
    QList<HealthPoint> minutes, quarters, hours;
    for (qint64 s = t - 93'600; s < t; s += 60)
        minutes.append(point(utc(s), 0.1));
    for (qint64 s = t - 2'764'800; s < t; s += 900)
        quarters.append(point(utc(s), 0.1, 900));
    for (qint64 s = t - 31'708'800; s < t; s += 3'600)
        hours.append(point(utc(s), 0.1, 3'600));
    QCoro::waitFor(r.record.seed(hours, quarters, minutes));
    ASSERT_EQ(r.rows("minutes").size(), 1'560);

    // A minute whose start is exactly the keep time before the new point goes (the bound is inclusive).
    r.write(point(utc(t), 0.1));
    const auto kept = r.starts("minutes");
    EXPECT_EQ(kept.size(), 1'560);
    EXPECT_EQ(kept.first(), utc(t - 93'600 + 60));
    EXPECT_EQ(r.rows("quarters").size(), 3'072);
    EXPECT_EQ(r.rows("hours").size(), 8'808);

    // The wall clock set a year ahead: every table still holds its full window of the newest rows.
    const qint64 later = t + 366 * 86'400;
    r.write(point(utc(later), 0.1));
    const auto afterJump = r.starts("minutes");
    EXPECT_EQ(afterJump.size(), 1'560);
    EXPECT_EQ(afterJump.last(), utc(later));
    EXPECT_EQ(afterJump.first(), utc(t - 93'600 + 120)) << "only the oldest minute made room";
    EXPECT_GE(r.rows("quarters").size(), 3'072);
    EXPECT_GE(r.rows("hours").size(), 8'808);

    // A small record is never thinned by a far jump either.
    Record small;
    small.write(point(utc(t), 0.1));
    small.write(point(utc(t + 60), 0.1));
    small.write(point(utc(later), 0.1));
    EXPECT_EQ(small.rows("minutes").size(), 3);
}

TEST(HealthRecordStore, RangesJoinTheGrainsCoarseFirst)
{
    // Each grain's points carry their own cpu figure, so the result shows which table each came from.
    Record r;
    const qint64 newest = at("2026-03-02T00:00:00Z").toSecsSinceEpoch();
    QList<HealthPoint> minutes, quarters, hours;
    for (qint64 s = newest - 3 * 3'600; s <= newest; s += 60)
        minutes.append(point(utc(s), 0.3));
    for (qint64 s = newest - 40 * 86'400; s < newest - 2 * 3'600; s += 900)
        quarters.append(point(utc(s), 0.2, 900));
    for (qint64 s = newest - 60 * 86'400; s < newest - 30 * 86'400; s += 3'600)
        hours.append(point(utc(s), 0.1, 3'600));
    QCoro::waitFor(r.record.seed(hours, quarters, minutes));

    const auto grainsRead = [&](qint64 age) {
        QList<double> kinds;
        for (const HealthPoint &p : QCoro::waitFor(r.record.points(utc(newest - age), utc(newest + 1))))
            if (kinds.isEmpty() || kinds.last() != p.cpu)
                kinds.append(p.cpu);
        return kinds;
    };
    const struct {
        qint64 age;
        QList<double> grains;
    } cases[] = {
        { 86'400, { 0.3 } }, // 24 hours: minutes only
        { 86'401, { 0.2, 0.3 } }, // a second more: quarters, then minutes
        { 2'757'600, { 0.2, 0.3 } },
        { 2'757'601, { 0.1, 0.2, 0.3 } }, // hours too
    };
    for (const auto &c : cases)
        EXPECT_EQ(grainsRead(c.age), c.grains) << c.age;

    // No overlap: quarters start after the last hour point ends, minutes after the last quarter.
    const auto all = QCoro::waitFor(r.record.points(utc(newest - 50 * 86'400), utc(newest + 1)));
    for (qsizetype i = 1; i < all.size(); ++i)
        ASSERT_LT(all[i - 1].start, all[i].start) << i;
    EXPECT_EQ(all.last().start, utc(newest));

    // A coarse grain with nothing in the range leaves the finer one to read from `from`.
    Record noHours;
    QCoro::waitFor(noHours.record.seed({}, quarters, minutes));
    const auto fromQuarters
        = QCoro::waitFor(noHours.record.points(utc(newest - 35 * 86'400), utc(newest + 1)));
    ASSERT_FALSE(fromQuarters.isEmpty());
    EXPECT_EQ(fromQuarters.first().start, utc(newest - 35 * 86'400));
    EXPECT_EQ(fromQuarters.first().cpu, 0.2);
    EXPECT_TRUE(QCoro::waitFor(r.record.points(utc(newest), utc(newest))).isEmpty()) << "from not before to";
    EXPECT_EQ(QCoro::waitFor(r.record.firstDate()), utc(newest - 60 * 86'400));
}

// Every row of the three tables, table by table, as "table start cpu".
static QStringList everything(Record &r)
{
    QStringList rows;
    for (const char *table : { "minutes", "quarters", "hours" })
        for (const HealthPoint &p : r.rows(table))
            rows.append(QStringLiteral("%1 %2 %3")
                            .arg(QLatin1String(table))
                            .arg(p.start.toSecsSinceEpoch())
                            .arg(p.cpu));
    return rows;
}

TEST(HealthRecordStore, AWriteThatFailsHalfWayLeavesTheRecordAsItWas)
{
    // A second program's trigger makes one step of the write fail after the minute went in.
    const struct {
        const char *name;
        qint64 written; // the minute that closes a quarter (and for the hours case, an hour)
        const char *failingTable;
    } cases[] = {
        { "the quarter's roll-up fails", 900, "quarters" },
        { "the hour's roll-up fails", 3'600, "hours" },
    };
    for (const auto &c : cases) {
        Record r;
        for (qint64 minute = c.written - 900; minute < c.written; minute += 60)
            r.write(point(utc(minute), 0.25));
        const QStringList before = everything(r);
        ASSERT_FALSE(before.isEmpty());
        {
            auto db = platform::SqliteDatabase::open(r.record.file(), SQLITE_OPEN_READWRITE);
            ASSERT_TRUE(db);
            ASSERT_TRUE(db->exec(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON %1 "
                                                "BEGIN SELECT RAISE(ABORT, 'injected'); END")
                                     .arg(QLatin1String(c.failingTable))));
        }
        r.write(point(utc(c.written), 0.75));
        EXPECT_EQ(everything(r), before) << c.name;

        // Once the step works again, the same write goes in whole and nothing was lost.
        {
            auto db = platform::SqliteDatabase::open(r.record.file(), SQLITE_OPEN_READWRITE);
            ASSERT_TRUE(db);
            ASSERT_TRUE(db->exec(QStringLiteral("DROP TRIGGER fail")));
        }
        r.write(point(utc(c.written), 0.75));
        const auto minutes = r.starts("minutes");
        const auto quarters = r.starts("quarters");
        ASSERT_FALSE(minutes.isEmpty() || quarters.isEmpty()) << c.name;
        EXPECT_EQ(minutes.last(), utc(c.written)) << c.name;
        EXPECT_EQ(quarters.last(), utc(c.written - 900)) << c.name;
        if (c.written % 3'600 == 0) {
            EXPECT_EQ(r.starts("hours"), QList<QDateTime> { utc(c.written - 3'600) }) << c.name;
        }
    }
}

TEST(HealthRecordStore, EmptyRecordReadsFirstDateAndErase)
{
    Record r;
    EXPECT_EQ(QCoro::waitFor(r.record.bytesOnDisk()), 0u);
    EXPECT_EQ(QCoro::waitFor(r.record.erase()), 0u) << "erasing nothing succeeds";
    EXPECT_FALSE(QCoro::waitFor(r.record.firstDate()));
    // An empty record takes `to` as the newest minute: 23 hours back reads minutes only, and finds none.
    EXPECT_TRUE(QCoro::waitFor(r.record.points(utc(0), utc(23 * 3'600))).isEmpty());

    QCoro::waitFor(r.record.seed({ point(utc(7'200), 0.1, 3'600), point(utc(3'600), 0.1, 3'600) }, {}, {}));
    EXPECT_EQ(QCoro::waitFor(r.record.firstDate()), utc(3'600)) << "hour rows alone";

    r.write(point(utc(90'000), 0.5));
    const quint64 bytes = QCoro::waitFor(r.record.bytesOnDisk());
    EXPECT_GT(bytes, 0u);
    EXPECT_EQ(QCoro::waitFor(r.record.erase()), bytes);
    for (const char *suffix : { "", "-wal", "-shm" })
        EXPECT_FALSE(QFileInfo::exists(r.record.file() + QLatin1String(suffix))) << suffix;
    EXPECT_TRUE(QFileInfo(r.folder).isDir()) << "the folder stays";
    EXPECT_EQ(QCoro::waitFor(r.record.bytesOnDisk()), 0u);
    EXPECT_FALSE(QCoro::waitFor(r.record.firstDate()));

    r.write(point(utc(90'060), 0.5));
    EXPECT_TRUE(QFileInfo::exists(r.record.file())) << "the next write makes a new database";
    EXPECT_EQ(r.rows("minutes").size(), 1);
    EXPECT_FALSE(r.record.isExcludedFromBackup()) << "Linux has no such mark";
}

TEST(HealthRecordStore, DamagedForeignAndUndecodableData)
{
    // A file that is not a database, or a database of another shape: moved aside under a dated name
    // in the same folder, once, and a new record takes the writes.
    const struct {
        const char *name;
        std::function<void(Record &)> damage;
    } damaged[] = {
        { "not a database",
          [](Record &r) {
              r.home.file(QStringLiteral("Support/Health/record.sqlite"), QByteArray(8'192, 'x'));
          } },
        { "foreign tables",
          [](Record &r) {
              r.home.folder(QStringLiteral("Support/Health"));
              auto db = platform::SqliteDatabase::open(r.record.file(),
                                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
              ASSERT_TRUE(db);
              ASSERT_TRUE(db->exec(
                  QStringLiteral("CREATE TABLE minutes(day TEXT); INSERT INTO minutes VALUES('x')")));
          } },
    };
    for (const auto &c : damaged) {
        Record r;
        c.damage(r);
        ASSERT_TRUE(r.home.ok()) << c.name;
        QFile original(r.record.file());
        ASSERT_TRUE(original.open(QIODevice::ReadOnly)) << c.name;
        const QByteArray before = original.readAll();
        r.write(point(utc(60), 0.5));
        r.write(point(utc(120), 0.6));
        EXPECT_EQ(r.starts("minutes"), (QList<QDateTime> { utc(60), utc(120) })) << c.name;
        const auto aside = QCoro::waitFor(r.record.setAsideFile());
        ASSERT_TRUE(aside) << c.name;
        EXPECT_EQ(QFileInfo(*aside).path(), r.folder) << c.name;
        EXPECT_TRUE(QFileInfo(*aside).fileName().startsWith(QStringLiteral("record (damaged ")))
            << aside->toStdString();
        QFile moved(*aside);
        ASSERT_TRUE(moved.open(QIODevice::ReadOnly)) << c.name;
        EXPECT_EQ(moved.readAll(), before) << c.name;
        const QStringList asideFiles
            = QDir(r.folder).entryList({ QStringLiteral("record (damaged*") }, QDir::Files);
        EXPECT_EQ(asideFiles.size(), 1) << c.name << ": moved aside once";
    }
    // A symbolic link in the database's place is not followed.
    {
        Record r;
        r.home.file(QStringLiteral("elsewhere.db"), QByteArray("keep me"));
        r.home.folder(QStringLiteral("Support/Health"));
        ASSERT_TRUE(QFile::link(r.home.path(QStringLiteral("elsewhere.db")), r.record.file()));
        r.write(point(utc(60), 0.5));
        EXPECT_FALSE(QCoro::waitFor(r.record.open()));
        QFile target(r.home.path(QStringLiteral("elsewhere.db")));
        ASSERT_TRUE(target.open(QIODevice::ReadOnly));
        EXPECT_EQ(target.readAll(), QByteArray("keep me"));
    }
    // One damaged row does not hide the others.
    {
        Record r;
        r.write(point(utc(60), 0.1));
        r.write(point(utc(120), 0.2));
        r.write(point(utc(180), 0.3));
        {
            auto db = platform::SqliteDatabase::open(r.record.file(), SQLITE_OPEN_READWRITE);
            ASSERT_TRUE(db);
            ASSERT_TRUE(db->exec(QStringLiteral("UPDATE minutes SET point = x'00ff00' WHERE start = 120")));
        }
        const auto points = QCoro::waitFor(r.record.points(utc(0), utc(600)));
        ASSERT_EQ(points.size(), 2);
        EXPECT_EQ(points[0].cpu, 0.1);
        EXPECT_EQ(points[1].cpu, 0.3);
    }
    // A file removed from outside is noticed: the next write opens a new database.
    {
        Record r;
        r.write(point(utc(60), 0.1));
        for (const char *suffix : { "", "-wal", "-shm" })
            QFile::remove(r.record.file() + QLatin1String(suffix));
        r.write(point(utc(120), 0.2));
        EXPECT_EQ(r.starts("minutes"), QList<QDateTime> { utc(120) });
    }
}

/*
 * Keeps health points in an SQLite file at three grains, in one table each. A new point goes into
 * the finest table; when it begins a new quarter or hour, the span before it is rolled up into the
 * coarser tables, and rows past their time are pruned, all in one transaction. Reading joins the
 * tables, coarse for the distant part and fine for the recent end. The public methods only pack
 * their arguments into jobs that run on the shared State, which opens the file when first needed
 * and replaces it when it is damaged.
 */
#include "OrvaneVitals/HealthRecord.h"

#include "OrvaneVitals/HealthPointPlist.h"
#include "Platform/BlobCompression.h"
#include "Platform/FileSystem.h"
#include "Platform/Sqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sqlite3.h>

namespace orvane::vitals {

using platform::SqliteDatabase;
using platform::SqliteStatement;
using platform::SqliteTransaction;

namespace {

const QString fileName = QStringLiteral("record.sqlite");

double secondsSince1970(const QDateTime &date)
{
    return static_cast<double>(date.toMSecsSinceEpoch()) / 1000.0;
}

// Rounds to the nearest millisecond, because the product of a fraction of a second and 1000 can
// land just below the whole number, where cutting off would lose a millisecond.
QDateTime dateFromSeconds(double seconds)
{
    return QDateTime::fromMSecsSinceEpoch(std::llround(seconds * 1000.0), Qt::UTC);
}

} // namespace

// Finest first, and points() relies on that order when it picks grains by position. The numbers
// are the seconds one row spans and the seconds rows are kept: 93,600 is 26 hours, 2,764,800 is 32
// days and 31,708,800 is 367 days. Table names and spans are repeated as literals further down, so
// a change here has to be made there too.
const QList<HealthRecord::Grain> &HealthRecord::grains()
{
    static const QList<Grain> all { { QStringLiteral("minutes"), 60, 93'600 },
                                    { QStringLiteral("quarters"), 900, 2'764'800 },
                                    { QStringLiteral("hours"), 3'600, 31'708'800 } };
    return all;
}

// The row key: the nearest whole second, halves away from zero. Integer division cuts toward zero,
// so 500 is added to the magnitude and the sign put back afterwards: 1,499 ms gives 1, 1,500 ms
// gives 2 and -1,500 ms gives -2.
qint64 HealthRecord::startSeconds(const QDateTime &date)
{
    const qint64 ms = date.toMSecsSinceEpoch();
    return ms >= 0 ? (ms + 500) / 1000 : -((-ms + 500) / 1000);
}

std::optional<QByteArray> HealthRecord::encodePoint(const HealthPoint &point)
{
    return platform::compressBlob(healthPointPlist(point));
}

// None when the bytes do not decompress or do not hold a complete point. The reason is dropped
// here, and readPoints passes over such a row.
std::optional<HealthPoint> HealthRecord::decodePoint(const QByteArray &blob)
{
    const auto plist = platform::decompressBlob(blob);
    if (!plist)
        return std::nullopt;
    auto point = healthPointFromPlist(*plist);
    if (!point)
        return std::nullopt;
    return std::move(point).value();
}

// Collects sums of value times duration, so that points of different length weigh by their time.
// Memory is not averaged: the largest amount seen is kept.
void HealthRecord::AppTally::add(const HealthPoint::App &app, double seconds)
{
    cpuSeconds += app.cpu * seconds;
    memoryPeak = std::max(memoryPeak, app.memoryBytes);
    if (app.watts) {
        wattSeconds += *app.watts * seconds;
        wattTime += seconds;
    }
}

QList<HealthPoint::App> HealthRecord::keptApps(const QMap<QString, AppTally> &tallies, double seconds)
{
    QList<HealthPoint::App> apps;
    for (auto it = tallies.cbegin(); it != tallies.cend(); ++it) {
        HealthPoint::App app;
        app.name = it.key();
        // Divided by the length of the whole span, not by the time the app was listed: a share of
        // 0.5 during 60 of 900 seconds becomes 30 / 900, about 0.033. The caller has made sure
        // that the span is longer than zero.
        app.cpu = it->cpuSeconds / seconds;
        app.memoryBytes = it->memoryPeak;
        if (it->wattTime > 0)
            app.watts = it->wattSeconds / seconds;
        apps.append(app);
    }
    return HealthPoint::standoutApps(apps);
}

// Joins points into one, with averages weighted by each point's seconds: a cpu of 0.2 over 60 s
// and 0.8 over 30 s gives (12 + 24) / 90 = 0.4. Peaks and swap take the largest value. The points
// must come in time order, because the last charge found is the one kept.
std::optional<HealthPoint> HealthRecord::rollUp(const QList<HealthPoint> &points, const QDateTime &start)
{
    double total = 0;
    for (const HealthPoint &point : points)
        total += point.seconds;
    // Guards the divisions below. The negated comparison also turns away a total that is not a
    // number.
    if (points.isEmpty() || !(total > 0))
        return std::nullopt;

    HealthPoint result;
    // The start of the span, not of its first point: a quarter whose recording began at 10:03 is
    // still stored under 10:00, where a repeated roll-up would replace it.
    result.start = start;
    result.seconds = total;
    double diskRead = 0, diskReadTime = 0, diskWritten = 0, diskWrittenTime = 0;
    QMap<QString, AppTally> tallies;
    for (const HealthPoint &point : points) {
        const double w = point.seconds;
        result.cpu += point.cpu * w;
        result.memory += point.memory * w;
        result.pressureShare += point.pressureShare * w;
        result.networkIn += point.networkIn * w;
        result.networkOut += point.networkOut * w;
        result.cpuPeak = std::max(result.cpuPeak, point.cpuPeak);
        result.memoryPeak = std::max(result.memoryPeak, point.memoryPeak);
        result.swapBytes = std::max(result.swapBytes, point.swapBytes);
        result.pressure = worse(result.pressure, point.pressure);
        result.thermal = worseHeat(result.thermal, point.thermal);
        // Disk rates have their own divisor, since a point may lack them. With 100 over one minute
        // and no reading in the next, the result is 100, not 50; with no reading at all it stays
        // absent.
        if (point.diskRead) {
            diskRead += *point.diskRead * w;
            diskReadTime += w;
        }
        if (point.diskWritten) {
            diskWritten += *point.diskWritten * w;
            diskWrittenTime += w;
        }
        if (point.charge)
            result.charge = point.charge;
        for (const HealthPoint::App &app : point.apps)
            tallies[app.name].add(app, w);
    }
    result.cpu /= total;
    result.memory /= total;
    result.pressureShare /= total;
    result.networkIn /= total;
    result.networkOut /= total;
    if (diskReadTime > 0)
        result.diskRead = diskRead / diskReadTime;
    if (diskWrittenTime > 0)
        result.diskWritten = diskWritten / diskWrittenTime;
    result.apps = keptApps(tallies, total);
    return result;
}

// Everything that touches the database, run only on the record's executor.
struct HealthRecord::State {
    QString folder;
    std::optional<SqliteDatabase> database;
    std::optional<QString> setAsideAs; // where a damaged record went in this run

    QString filePath() const { return QDir(folder).filePath(fileName); }

    bool open()
    {
        // An open connection is not enough. If the file was removed underneath it, writes would go
        // on into a file that no longer has a name.
        if (database && QFileInfo::exists(filePath()))
            return true;
        if (database) {
            // Erased, or removed from outside: start a new database.
            database->close();
            database.reset();
        }
        if (!QDir().mkpath(folder))
            return false;
        Opening opening = openFile();
        // One replacement and one new try. If the damaged file cannot be moved, opening fails and
        // the file stays where it is.
        if (opening == Opening::damaged && setAside())
            opening = openFile();
        return opening == Opening::open;
    }

    enum class Opening { open, damaged, failed };

    Opening openFile()
    {
        // SQLITE_OPEN_NOFOLLOW refuses a link in any part of the path, so the folder is resolved
        // beforehand: a linked folder works, while a link in place of the file itself is still
        // refused. realpath allocates its result, which has to be freed. When it fails, the folder
        // is used as given.
        QByteArray path = QFile::encodeName(folder);
        if (char *resolved = ::realpath(path.constData(), nullptr)) {
            path = resolved;
            std::free(resolved);
        }
        const QString file = QFile::decodeName(path) + QLatin1Char('/') + fileName;
        // A symbolic link in the file's place fails here and is left as it is.
        auto opened = SqliteDatabase::open(
            file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW);
        if (!opened)
            return Opening::failed;
        // Looked at before anything is changed, so a file that is not this record is set aside as it was.
        const Opening looked = lookAt(*opened);
        if (looked != Opening::open) {
            opened->close();
            return looked;
        }
        // Runs only after lookAt has accepted the file, as switching to WAL already writes to it.
        // With secure_delete, the content of pruned rows is overwritten instead of lingering in
        // free pages.
        QString setUp = QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; "
                                       "PRAGMA temp_store = MEMORY; PRAGMA secure_delete = ON;");
        for (const Grain &grain : grains())
            setUp += QStringLiteral(
                         " CREATE TABLE IF NOT EXISTS %1(start INTEGER PRIMARY KEY, point BLOB NOT NULL);")
                         .arg(grain.table);
        if (!opened->exec(setUp)) {
            const bool damaged = isDamage(opened->lastErrorCode());
            opened->close();
            return damaged ? Opening::damaged : Opening::failed;
        }
        database = std::move(opened);
        return Opening::open;
    }

    // Damaged: SQLite cannot read the file as a database, or a table of this record's name lacks its
    // columns (a database of another program). Failed: it cannot be read now (locked, unreadable).
    static Opening lookAt(SqliteDatabase &opened)
    {
        // SQLite does not read the file when opening it, so this first query is where a file that
        // is no database shows itself. A new, empty file simply lists no tables.
        auto tables = opened.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        if (!tables)
            return isDamage(opened.lastErrorCode()) ? Opening::damaged : Opening::failed;
        QStringList names;
        for (;;) {
            const SqliteStatement::Step step = tables->step();
            if (step == SqliteStatement::Step::done)
                break;
            if (step == SqliteStatement::Step::failed)
                return isDamage(opened.lastErrorCode()) ? Opening::damaged : Opening::failed;
            names.append(tables->text(0));
        }
        tables.reset();
        // A missing table is fine, since openFile creates it. For one that exists, preparing the
        // query is enough to check the column names; it is not stepped and reads no rows.
        for (const Grain &grain : grains()) {
            if (names.contains(grain.table)
                && !opened.prepare(QStringLiteral("SELECT start, point FROM %1 LIMIT 0").arg(grain.table)))
                return Opening::damaged;
        }
        return Opening::open;
    }

    // Only these two codes speak about the content of the file. Others, such as a lock or a full
    // disk, can pass, and moving the file aside for them would take a good record out of use.
    static bool isDamage(int code) { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }

    // Moves a damaged or foreign file aside, in the same folder under a dated name, with its "-wal" and
    // "-shm", so that a new record can start where it was; says so once. False when it stays in place.
    bool setAside()
    {
        if (database) {
            database->close();
            database.reset();
        }
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
        for (int attempt = 1; attempt <= 99; ++attempt) {
            // The first attempt has no number; when that name is taken, the second ends in " 2"
            // after the time, and so on up to 99. An existing file is not overwritten.
            const QString name = QStringLiteral("record (damaged %1%2).sqlite")
                                     .arg(stamp, attempt == 1 ? QString() : u' ' + QString::number(attempt));
            const QString target = QDir(folder).filePath(name);
            // The database file goes first. If it cannot be moved, its log files have not been
            // touched and still belong to it.
            const int error = platform::moveWithoutReplacing(filePath(), target);
            if (error == EEXIST)
                continue;
            if (error != 0)
                return false;
            // The old log must never meet the new file: it goes with the old one, or away.
            for (const char *suffix : { "-wal", "-shm", "-journal" }) {
                const QString from = filePath() + QLatin1String(suffix);
                if (QFileInfo::exists(from)
                    && platform::moveWithoutReplacing(from, target + QLatin1String(suffix)) != 0)
                    QFile::remove(from);
            }
            setAsideAs = target;
            qWarning("The health record was damaged: it was moved aside to \"%s\" and a new one started.",
                     qUtf8Printable(target));
            return true;
        }
        return false;
    }

    // MIN and MAX over an empty table give one row holding null, not zero rows, so the null check
    // is what recognises an empty table.
    std::optional<QDateTime> queryDate(const QString &sql)
    {
        auto statement = database->prepare(sql);
        if (!statement || statement->step() != SqliteStatement::Step::row || statement->isNull(0))
            return std::nullopt;
        return dateFromSeconds(statement->real(0));
    }

    // The start is the primary key, so a second point with the same rounded start replaces the
    // first. That also makes it harmless to store a roll-up twice.
    bool insert(const HealthPoint &point, const QString &table)
    {
        const auto blob = encodePoint(point);
        if (!blob)
            return false;
        auto statement = database->prepare(
            QStringLiteral("INSERT OR REPLACE INTO %1(start, point) VALUES (?, ?)").arg(table));
        if (!statement)
            return false;
        statement->bind(1, startSeconds(point.start));
        statement->bindBlob(2, *blob);
        return statement->step() == SqliteStatement::Step::done;
    }

    // For reading, a table that cannot be read counts as empty. rollUpInto calls readPoints
    // directly, because there a failure must stop the write.
    QList<HealthPoint> pointsIn(const QString &table, const QDateTime &from, const QDateTime &to)
    {
        return readPoints(table, from, to).value_or(QList<HealthPoint>());
    }

    // None when the table cannot be read to its end.
    std::optional<QList<HealthPoint>> readPoints(const QString &table, const QDateTime &from,
                                                 const QDateTime &to)
    {
        QList<HealthPoint> result;
        auto statement = database->prepare(
            QStringLiteral("SELECT point FROM %1 WHERE start >= ? AND start < ? ORDER BY start").arg(table));
        if (!statement)
            return std::nullopt;
        // The range includes its beginning and excludes its end, so neighbouring spans share no
        // row: 10:15 belongs to the quarter from 10:15, not to the one from 10:00.
        statement->bind(1, secondsSince1970(from));
        statement->bind(2, secondsSince1970(to));
        for (;;) {
            const SqliteStatement::Step step = statement->step();
            if (step == SqliteStatement::Step::done)
                return result;
            if (step == SqliteStatement::Step::failed)
                return std::nullopt;
            if (statement->isNull(0))
                continue;
            // A row that cannot be decoded is left out and costs only itself, not the whole range.
            if (auto point = decodePoint(statement->blob(0)))
                result.append(std::move(*point));
        }
    }

    // A roll-up of the finer table's points of one span into the coarser table; true when there was
    // nothing to roll up.
    bool rollUpInto(const QString &finer, const QString &coarser, const QDateTime &start, qint64 span)
    {
        const auto points = readPoints(finer, start, start.addSecs(span));
        if (!points)
            return false;
        const auto joined = rollUp(*points, start);
        return !joined || insert(*joined, coarser);
    }

    // The minute, its roll-ups and the pruning, all or nothing: one immediate transaction, so a write
    // that fails at any step, or a process killed half-way, leaves the record as it was before it.
    void write(const HealthPoint &point)
    {
        if (!open())
            return;
        // The order of the conditions is the recovery: a success or an error other than damage
        // ends here, and only damage moves the file aside and opens a new one. When that fails
        // too, the point is not stored.
        if (writeOnce(point) || !isDamage(database->lastErrorCode()) || !setAside() || !open())
            return;
        writeOnce(point); // into the new record that took the damaged one's place
    }

    bool writeOnce(const HealthPoint &point)
    {
        SqliteTransaction transaction(*database, SqliteTransaction::Kind::immediate);
        return transaction.isActive() && writeSteps(point) && transaction.commit();
    }

    bool writeSteps(const HealthPoint &point)
    {
        // Read before the insert, which would otherwise make the new point the latest and hide
        // that a quarter has ended.
        auto latest = database->prepare(QStringLiteral("SELECT MAX(start) FROM minutes"));
        if (!latest || latest->step() != SqliteStatement::Step::row)
            return false;
        const std::optional<QDateTime> previous
            = latest->isNull(0) ? std::nullopt : std::optional<QDateTime>(dateFromSeconds(latest->real(0)));
        latest.reset();
        if (!insert(point, QStringLiteral("minutes")))
            return false;
        if (previous) {
            const qint64 lastQuarter = floorTo(startSeconds(*previous), 900);
            const qint64 newQuarter = floorTo(startSeconds(point.start), 900);
            // A quarter is rolled up when the first point after it arrives, so the quarter in
            // progress exists only as minutes. A point in the same or an earlier quarter triggers
            // nothing. After a gap, only the quarter of the previous point is rolled up, as
            // nothing was stored in between.
            if (newQuarter > lastQuarter) {
                if (!rollUpInto(QStringLiteral("minutes"), QStringLiteral("quarters"),
                                dateFromSeconds(double(lastQuarter)), 900))
                    return false;
                // The quarter has to be stored first, because the hour is built from the quarters
                // table. With 10:59 followed by 11:00, the quarter from 10:45 is written and then
                // the hour from 10:00, which includes it.
                const qint64 lastHour = floorTo(lastQuarter, 3'600);
                const qint64 newHour = floorTo(startSeconds(point.start), 3'600);
                if (newHour > lastHour
                    && !rollUpInto(QStringLiteral("quarters"), QStringLiteral("hours"),
                                   dateFromSeconds(double(lastHour)), 3'600))
                    return false;
            }
        }
        // Last, so that rows are rolled up before they can be deleted.
        return prune(secondsSince1970(point.start));
    }

    // A row must meet both conditions to go. Age alone would empty the tables at the first write
    // after a long pause; with the row limit, old rows stay until enough new ones have come. In an
    // empty table the inner MIN is null, and nothing is deleted.
    bool prune(double newest)
    {
        for (const Grain &grain : grains()) {
            // Older than the grain keeps, and not among the newest rows a full window holds.
            auto statement = database->prepare(
                QStringLiteral("DELETE FROM %1 WHERE start <= ? AND start < "
                               "(SELECT MIN(start) FROM (SELECT start FROM %1 ORDER BY start DESC LIMIT ?))")
                    .arg(grain.table));
            if (!statement)
                return false;
            statement->bind(1, newest - grain.keep);
            statement->bind(2, grain.keptRows());
            if (statement->step() != SqliteStatement::Step::done)
                return false;
        }
        return true;
    }

    // Picks the grain by how far back the range begins, then fills the recent end from finer
    // tables. Age is measured from the latest stored minute, as pruning also goes by stored points
    // and not by the clock; without any minute, the end of the range stands in.
    QList<HealthPoint> points(const QDateTime &from, const QDateTime &to)
    {
        if (!open() || !(from < to))
            return {};
        const QDateTime latest = queryDate(QStringLiteral("SELECT MAX(start) FROM minutes")).value_or(to);
        const double age = secondsSince1970(latest) - secondsSince1970(from);
        // Two hours short of what a grain keeps, so that the range does not begin where rows are
        // just being pruned. Minutes serve up to 93,600 - 7,200 = 86,400 s, exactly 24 hours, and
        // quarters up to 31 days and 22 hours.
        constexpr double margin = 7'200;
        QStringList chosen;
        if (age <= grains()[0].keep - margin)
            chosen = { QStringLiteral("minutes") };
        else if (age <= grains()[1].keep - margin)
            chosen = { QStringLiteral("quarters"), QStringLiteral("minutes") };
        else
            chosen = { QStringLiteral("hours"), QStringLiteral("quarters"), QStringLiteral("minutes") };
        QList<HealthPoint> result;
        QDateTime cursor = from;
        for (const QString &table : chosen) {
            const QList<HealthPoint> found = pointsIn(table, cursor, to);
            if (found.isEmpty())
                continue;
            result.append(found);
            const auto grain = std::find_if(grains().cbegin(), grains().cend(),
                                            [&table](const Grain &g) { return g.table == table; });
            // The next finer table goes on where the last point found ends, so no time is covered
            // twice: after a quarter starting at 12:00, minutes are read from 12:15. A table
            // without points leaves the cursor where it was.
            cursor = found.last().start.addMSecs(static_cast<qint64>(grain->seconds * 1000));
        }
        return result;
    }

    std::optional<QDateTime> firstDate()
    {
        if (!open())
            return std::nullopt;
        std::optional<QDateTime> first;
        // The coarser tables reach further back, but a young record may have only minutes, so the
        // earliest start of all three counts.
        for (const char *table : { "hours", "quarters", "minutes" }) {
            const auto date = queryDate(QStringLiteral("SELECT MIN(start) FROM ") + QLatin1String(table));
            if (date && (!first || *date < *first))
                first = date;
        }
        return first;
    }

    // Looks at the files without opening the database. Recent writes may still be in the "-wal"
    // file, so it is counted too; a file that does not exist adds nothing.
    quint64 bytesOnDisk() const
    {
        quint64 total = 0;
        for (const char *suffix : { "", "-wal", "-shm" }) {
            const QFileInfo info(filePath() + QLatin1String(suffix));
            if (info.exists() && info.isFile())
                total += static_cast<quint64>(std::max<qint64>(0, info.size()));
        }
        return total;
    }

    quint64 erase()
    {
        // Measured first, since closing can already fold the log into the database and delete it.
        // The connection is closed before the files are removed, and the next call that needs the
        // database creates a new one.
        const quint64 bytes = bytesOnDisk();
        if (database) {
            database->close();
            database.reset();
        }
        for (const char *suffix : { "", "-wal", "-shm", "-journal" })
            QFile::remove(filePath() + QLatin1String(suffix));
        return bytes;
    }

    // Stores the points as given, without roll-up or pruning. After the first failed insert the
    // remaining ones are skipped and nothing is committed.
    void seed(const QList<HealthPoint> &hours, const QList<HealthPoint> &quarters,
              const QList<HealthPoint> &minutes)
    {
        if (!open())
            return;
        SqliteTransaction transaction(*database, SqliteTransaction::Kind::immediate);
        bool stored = transaction.isActive();
        for (const HealthPoint &point : hours)
            stored = stored && insert(point, QStringLiteral("hours"));
        for (const HealthPoint &point : quarters)
            stored = stored && insert(point, QStringLiteral("quarters"));
        for (const HealthPoint &point : minutes)
            stored = stored && insert(point, QStringLiteral("minutes"));
        if (stored)
            transaction.commit();
    }

    // Rounds down also before 1970, where division alone would round up: for -1 and 900 the
    // quotient is 0, is lowered to -1 and gives -900. For 1,000 the result is 900.
    static qint64 floorTo(qint64 seconds, qint64 span)
    {
        qint64 quotient = seconds / span;
        if (seconds % span != 0 && seconds < 0)
            --quotient;
        return quotient * span;
    }
};

HealthRecord::HealthRecord(QString folder)
    : m_folder(std::move(folder))
    , m_state(std::make_unique<State>(State { m_folder, std::nullopt, std::nullopt }))
{
}

// Defined here, where State is a complete type, as deleting it through the unique_ptr requires.
HealthRecord::~HealthRecord() = default;

QString HealthRecord::file() const
{
    return QDir(m_folder).filePath(fileName);
}

// The point is taken by value, as in the other coroutines here: a reference could outlive its
// object once the coroutine is suspended. A failed write is not reported to the caller.
QCoro::Task<void> HealthRecord::write(HealthPoint point)
{
    auto job1 = [point = std::move(point)](std::unique_ptr<State> &state) { state->write(point); };
    co_await m_state.run(std::move(job1));
}

QCoro::Task<QList<HealthPoint>> HealthRecord::points(QDateTime from, QDateTime to)
{
    auto job2 = [from, to](std::unique_ptr<State> &state) { return state->points(from, to); };
    co_return co_await m_state.run(std::move(job2));
}

QCoro::Task<QList<HealthPoint>> HealthRecord::points(QString table, QDateTime from, QDateTime to)
{
    auto job3 = [table, from, to](std::unique_ptr<State> &state) -> QList<HealthPoint> {
        // A table name cannot be bound as a parameter and goes into the SQL text itself, so only
        // the names of the grains are let through. Another name gives an empty list, without
        // opening the file.
        const bool known = std::any_of(grains().cbegin(), grains().cend(),
                                       [&table](const Grain &grain) { return grain.table == table; });
        if (!known || !state->open())
            return {};
        return state->pointsIn(table, from, to);
    };
    co_return co_await m_state.run(std::move(job3));
}

QCoro::Task<std::optional<QDateTime>> HealthRecord::firstDate()
{
    auto job4 = [](std::unique_ptr<State> &state) { return state->firstDate(); };
    co_return co_await m_state.run(std::move(job4));
}

QCoro::Task<quint64> HealthRecord::erase()
{
    auto job5 = [](std::unique_ptr<State> &state) { return state->erase(); };
    co_return co_await m_state.run(std::move(job5));
}

QCoro::Task<quint64> HealthRecord::bytesOnDisk()
{
    auto job6 = [](std::unique_ptr<State> &state) { return state->bytesOnDisk(); };
    co_return co_await m_state.run(std::move(job6));
}

std::optional<bool> HealthRecord::isExcludedFromBackup() const
{
    return std::nullopt;
}

QCoro::Task<void> HealthRecord::seed(QList<HealthPoint> hours, QList<HealthPoint> quarters,
                                     QList<HealthPoint> minutes)
{
    auto job7 = [hours = std::move(hours), quarters = std::move(quarters), minutes = std::move(minutes)](
                    std::unique_ptr<State> &state) { state->seed(hours, quarters, minutes); };
    co_await m_state.run(std::move(job7));
}

// Does not open the record itself, so it is none until another call has come upon damage in this
// run.
QCoro::Task<std::optional<QString>> HealthRecord::setAsideFile()
{
    auto job9 = [](std::unique_ptr<State> &state) { return state->setAsideAs; };
    co_return co_await m_state.run(std::move(job9));
}

QCoro::Task<bool> HealthRecord::open()
{
    auto job8 = [](std::unique_ptr<State> &state) { return state->open(); };
    co_return co_await m_state.run(std::move(job8));
}

// Moves the log's content into the database file. False when no database is open; it does not open
// one.
QCoro::Task<bool> HealthRecord::checkpoint()
{
    auto job10 = [](std::unique_ptr<State> &state) {
        return state->database && state->database->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
    };
    co_return co_await m_state.run(std::move(job10));
}

} // namespace orvane::vitals

#include "OrvaneVitals/HealthRecord.h"

#include "OrvaneSpec/Health/HealthPointPlist.h"
#include "Platform/BlobCompression.h"
#include "Platform/Sqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sqlite3.h>

namespace orvane {

using platform::SqliteDatabase;
using platform::SqliteStatement;

namespace {

const QString fileName = QStringLiteral("record.sqlite");

double secondsSince1970(const QDateTime &date)
{
    return static_cast<double>(date.toMSecsSinceEpoch()) / 1000.0;
}

QDateTime dateFromSeconds(double seconds)
{
    return QDateTime::fromMSecsSinceEpoch(std::llround(seconds * 1000.0), Qt::UTC);
}

// A later case of both orders is the worse one.
template <typename E> E worse(E a, E b)
{
    return static_cast<int>(b) > static_cast<int>(a) ? b : a;
}

} // namespace

const QList<HealthRecord::Grain> &HealthRecord::grains()
{
    static const QList<Grain> all { { QStringLiteral("minutes"), 60, 93'600 },
                                    { QStringLiteral("quarters"), 900, 2'764'800 },
                                    { QStringLiteral("hours"), 3'600, 31'708'800 } };
    return all;
}

qint64 HealthRecord::startSeconds(const QDateTime &date)
{
    const qint64 ms = date.toMSecsSinceEpoch();
    return ms >= 0 ? (ms + 500) / 1000 : -((-ms + 500) / 1000);
}

std::optional<QByteArray> HealthRecord::encodePoint(const HealthPoint &point)
{
    return platform::compressBlob(healthPointPlist(point));
}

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
        app.cpu = it->cpuSeconds / seconds;
        app.memoryBytes = it->memoryPeak;
        if (it->wattTime > 0)
            app.watts = it->wattSeconds / seconds;
        apps.append(app);
    }
    return HealthPoint::standoutApps(apps);
}

std::optional<HealthPoint> HealthRecord::rollUp(const QList<HealthPoint> &points, const QDateTime &start)
{
    double total = 0;
    for (const HealthPoint &point : points)
        total += point.seconds;
    if (points.isEmpty() || !(total > 0))
        return std::nullopt;

    HealthPoint result;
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
        result.thermal = worse(result.thermal, point.thermal);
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

    QString filePath() const { return QDir(folder).filePath(fileName); }

    bool open()
    {
        if (database && QFileInfo::exists(filePath()))
            return true;
        if (database) {
            // Erased, or removed from outside: start a new database.
            database->close();
            database.reset();
        }
        if (!QDir().mkpath(folder))
            return false;
        QByteArray path = QFile::encodeName(folder);
        if (char *resolved = ::realpath(path.constData(), nullptr)) {
            path = resolved;
            std::free(resolved);
        }
        const QString file = QFile::decodeName(path) + QLatin1Char('/') + fileName;
        auto opened = SqliteDatabase::open(
            file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW);
        if (!opened)
            return false;
        QString setUp = QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; "
                                       "PRAGMA temp_store = MEMORY; PRAGMA secure_delete = ON;");
        for (const Grain &grain : grains())
            setUp += QStringLiteral(
                         " CREATE TABLE IF NOT EXISTS %1(start INTEGER PRIMARY KEY, point BLOB NOT NULL);")
                         .arg(grain.table);
        if (!opened->exec(setUp)) {
            // A damaged or foreign file: leave it as it is and answer nothing.
            opened->close();
            return false;
        }
        database = std::move(opened);
        return true;
    }

    std::optional<QDateTime> queryDate(const QString &sql)
    {
        auto statement = database->prepare(sql);
        if (!statement || statement->step() != SqliteStatement::Step::row || statement->isNull(0))
            return std::nullopt;
        return dateFromSeconds(statement->real(0));
    }

    void insert(const HealthPoint &point, const QString &table)
    {
        const auto blob = encodePoint(point);
        if (!blob)
            return;
        auto statement = database->prepare(
            QStringLiteral("INSERT OR REPLACE INTO %1(start, point) VALUES (?, ?)").arg(table));
        if (!statement)
            return;
        statement->bind(1, startSeconds(point.start));
        statement->bindBlob(2, *blob);
        statement->step();
    }

    QList<HealthPoint> pointsIn(const QString &table, const QDateTime &from, const QDateTime &to)
    {
        QList<HealthPoint> result;
        auto statement = database->prepare(
            QStringLiteral("SELECT point FROM %1 WHERE start >= ? AND start < ? ORDER BY start").arg(table));
        if (!statement)
            return result;
        statement->bind(1, secondsSince1970(from));
        statement->bind(2, secondsSince1970(to));
        while (statement->step() == SqliteStatement::Step::row) {
            if (statement->isNull(0))
                continue;
            if (auto point = decodePoint(statement->blob(0)))
                result.append(std::move(*point));
        }
        return result;
    }

    void write(const HealthPoint &point)
    {
        if (!open())
            return;
        const auto previous = queryDate(QStringLiteral("SELECT MAX(start) FROM minutes"));
        insert(point, QStringLiteral("minutes"));
        if (previous) {
            const qint64 lastQuarter = floorTo(startSeconds(*previous), 900);
            const qint64 newQuarter = floorTo(startSeconds(point.start), 900);
            if (newQuarter > lastQuarter) {
                const QDateTime quarterStart = dateFromSeconds(double(lastQuarter));
                if (const auto quarter
                    = rollUp(pointsIn(QStringLiteral("minutes"), quarterStart, quarterStart.addSecs(900)),
                             quarterStart))
                    insert(*quarter, QStringLiteral("quarters"));
                const qint64 lastHour = floorTo(lastQuarter, 3'600);
                const qint64 newHour = floorTo(startSeconds(point.start), 3'600);
                if (newHour > lastHour) {
                    const QDateTime hourStart = dateFromSeconds(double(lastHour));
                    if (const auto hour
                        = rollUp(pointsIn(QStringLiteral("quarters"), hourStart, hourStart.addSecs(3'600)),
                                 hourStart))
                        insert(*hour, QStringLiteral("hours"));
                }
            }
        }
        prune(secondsSince1970(point.start));
    }

    void prune(double newest)
    {
        for (const Grain &grain : grains()) {
            // Older than the grain keeps, and not among the newest rows a full window holds.
            auto statement = database->prepare(
                QStringLiteral("DELETE FROM %1 WHERE start <= ? AND start < "
                               "(SELECT MIN(start) FROM (SELECT start FROM %1 ORDER BY start DESC LIMIT ?))")
                    .arg(grain.table));
            if (!statement)
                continue;
            statement->bind(1, newest - grain.keep);
            statement->bind(2, grain.keptRows());
            statement->step();
        }
    }

    QList<HealthPoint> points(const QDateTime &from, const QDateTime &to)
    {
        if (!open() || !(from < to))
            return {};
        const QDateTime latest = queryDate(QStringLiteral("SELECT MAX(start) FROM minutes")).value_or(to);
        const double age = secondsSince1970(latest) - secondsSince1970(from);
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
            cursor = found.last().start.addMSecs(static_cast<qint64>(grain->seconds * 1000));
        }
        return result;
    }

    std::optional<QDateTime> firstDate()
    {
        if (!open())
            return std::nullopt;
        std::optional<QDateTime> first;
        for (const char *table : { "hours", "quarters", "minutes" }) {
            const auto date = queryDate(QStringLiteral("SELECT MIN(start) FROM ") + QLatin1String(table));
            if (date && (!first || *date < *first))
                first = date;
        }
        return first;
    }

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
        const quint64 bytes = bytesOnDisk();
        if (database) {
            database->close();
            database.reset();
        }
        for (const char *suffix : { "", "-wal", "-shm", "-journal" })
            QFile::remove(filePath() + QLatin1String(suffix));
        return bytes;
    }

    void seed(const QList<HealthPoint> &hours, const QList<HealthPoint> &quarters,
              const QList<HealthPoint> &minutes)
    {
        if (!open())
            return;
        database->exec(QStringLiteral("BEGIN"));
        for (const HealthPoint &point : hours)
            insert(point, QStringLiteral("hours"));
        for (const HealthPoint &point : quarters)
            insert(point, QStringLiteral("quarters"));
        for (const HealthPoint &point : minutes)
            insert(point, QStringLiteral("minutes"));
        database->exec(QStringLiteral("COMMIT"));
    }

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
    , m_state(std::make_unique<State>(State { m_folder, std::nullopt }))
{
}

HealthRecord::~HealthRecord() = default;

QString HealthRecord::file() const
{
    return QDir(m_folder).filePath(fileName);
}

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

QCoro::Task<bool> HealthRecord::open()
{
    auto job8 = [](std::unique_ptr<State> &state) { return state->open(); };
    co_return co_await m_state.run(std::move(job8));
}

} // namespace orvane

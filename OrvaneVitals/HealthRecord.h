// The health record: one point per minute for 26 hours, one per quarter hour for 32 days and one per
// hour for 367 days, in one SQLite file, "record.sqlite", inside the support folder's "Health". A write
// stores the minute, rolls a finished quarter hour and hour up into the coarser tables and prunes all
// three; a range read joins the grains, coarse ones for the old part of the range.
//
// Rows: start INTEGER PRIMARY KEY (whole seconds since 1970, rounded half away from zero) and point BLOB
// NOT NULL (the point's binary property list, compressed as one zlib stream where macOS uses LZFSE).
// The database runs in write-ahead-log mode, so "-wal" and "-shm" files sit beside it while it is open.
//
// A write is all or nothing: the minute, its roll-ups and the pruning run in one transaction, so a write
// that fails at any step, or a process killed half-way, leaves the record as it was before it. A damaged
// or foreign file is moved aside, in the same folder under a dated name, and a new record started (a
// logged line says so, and setAsideFile() names where it went). A record that cannot be opened at all
// (folder not made, a symbolic link in the file's place) gives empty answers, its writes are dropped and
// the file is left as it is.
//
// Pruning deletes what is older than a grain keeps, measured from the newest point's start, but never
// leaves a table with fewer rows than its keep time holds (keep ÷ grain), the oldest going first: a wall
// clock set far ahead must not wipe the history.
#pragma once

#include "OrvaneSpec/Concurrency/Isolated.h"
#include "OrvaneSpec/Health/HealthPoint.h"
#include "OrvaneSpec/HealthServices/HealthRecordReading.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

namespace orvane::vitals {

// Of two memory pressures or thermal states, the worse: their later case.
template <typename E> E worse(E a, E b)
{
    return static_cast<int>(b) > static_cast<int>(a) ? b : a;
}

// Of two heats that may be unread, the worse of those read; none when neither was.
inline std::optional<VitalsSnapshot::Thermal> worseHeat(std::optional<VitalsSnapshot::Thermal> a,
                                                        std::optional<VitalsSnapshot::Thermal> b)
{
    if (a && b)
        return worse(*a, *b);
    return a ? a : b;
}

class HealthRecord final : public HealthRecordReading {
public:
    struct Grain {
        QString table;
        double seconds = 0; // the span one point covers
        double keep = 0; // the age after which points are deleted
        // The fewest rows pruning leaves in the table.
        qint64 keptRows() const { return static_cast<qint64>(keep / seconds); }
    };
    // "minutes" (60 s, 26 h), "quarters" (900 s, 32 days), "hours" (3600 s, 367 days); finest first.
    static const QList<Grain> &grains();

    // Touches no file until the first operation that needs the database.
    explicit HealthRecord(QString folder);
    ~HealthRecord() override;

    QString folder() const { return m_folder; }
    QString file() const;

    // Stores a minute point, rolls up a finished quarter hour and hour, prunes the three tables.
    QCoro::Task<void> write(HealthPoint point);
    QCoro::Task<QList<HealthPoint>> points(QDateTime from, QDateTime to) override;
    QCoro::Task<std::optional<QDateTime>> firstDate() override;
    // The rows of one grain's table with from <= start < to, by start; undecodable rows are skipped.
    QCoro::Task<QList<HealthPoint>> points(QString table, QDateTime from, QDateTime to);
    // Closes the database, deletes its files and gives the bytes they held.
    QCoro::Task<quint64> erase();
    // The sizes of "record.sqlite", "-wal" and "-shm"; opens nothing.
    QCoro::Task<quint64> bytesOnDisk();
    // Linux has no backup-exclusion mark on folders: always none.
    std::optional<bool> isExcludedFromBackup() const;
    // Stores the three lists in one transaction without rolling up or pruning (a made-up record).
    QCoro::Task<void> seed(QList<HealthPoint> hours, QList<HealthPoint> quarters, QList<HealthPoint> minutes);
    // Whether the database is open or can be opened now.
    QCoro::Task<bool> open();
    // Folds the write-ahead log into the record file and empties it; false when the database is not
    // open or the log could not be folded.
    QCoro::Task<bool> checkpoint();
    // Where a damaged record was moved aside since this object was made; none when none was.
    QCoro::Task<std::optional<QString>> setAsideFile();

    // One app's figures gathered over a span, for the minute builder and the roll-ups.
    struct AppTally {
        double cpuSeconds = 0;
        quint64 memoryPeak = 0;
        double wattSeconds = 0;
        double wattTime = 0;
        void add(const HealthPoint::App &app, double seconds);
    };
    // The kept apps of a span of `seconds` (spans without an app count zero).
    static QList<HealthPoint::App> keptApps(const QMap<QString, AppTally> &tallies, double seconds);

    // The pure parts.
    static qint64 startSeconds(const QDateTime &date);
    static std::optional<QByteArray> encodePoint(const HealthPoint &point);
    static std::optional<HealthPoint> decodePoint(const QByteArray &blob);
    // The points of a span joined into one point starting at `start`; none without points or seconds.
    static std::optional<HealthPoint> rollUp(const QList<HealthPoint> &points, const QDateTime &start);

private:
    struct State;

    QString m_folder;
    Isolated<std::unique_ptr<State>> m_state; // last: its executor goes first
};

} // namespace orvane::vitals

#include "OrvaneVitals/ProcessCounters.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane::vitals {

namespace {

quint64 nanoseconds(quint64 ticks, quint64 ticksPerSecond)
{
    const quint64 perTick = 1'000'000'000 / (ticksPerSecond == 0 ? 100 : ticksPerSecond);
    if (perTick != 0 && ticks > std::numeric_limits<quint64>::max() / perTick)
        return std::numeric_limits<quint64>::max();
    return ticks * perTick;
}

// Time and resident size from "stat" alone.
ProcessCounters fromStat(const platform::ProcessStat &stat, const platform::ProcessTableReader &reader)
{
    ProcessCounters counters;
    counters.cpuNanoseconds = nanoseconds(stat.userTicks + stat.systemTicks, reader.ticksPerSecond());
    counters.memoryBytes = stat.residentPages * reader.pageSize();
    counters.memoryIsResident = true;
    counters.started = stat.startTicks;
    return counters;
}

std::optional<quint64> unsignedDecimal(QStringView text, quint64 limit)
{
    if (text.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const quint64 digit = c.unicode() - '0';
        if (value > (limit - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

std::optional<ProcessCounters> ProcessCounters::read(qint32 pid, const platform::ProcessTableReader &reader)
{
    const auto stat = reader.stat(pid);
    if (!stat)
        return std::nullopt;
    ProcessCounters counters = fromStat(*stat, reader);
    if (const auto footprint = reader.footprintBytes(pid)) {
        counters.memoryBytes = *footprint;
        counters.memoryIsResident = false;
    }
    if (const auto io = reader.io(pid)) {
        counters.diskRead = io->readBytes;
        counters.diskWritten = io->writtenBytes;
    }
    return counters;
}

std::optional<QList<platform::ProcessEntry>>
ProcessCounters::allProcesses(const platform::ProcessTableReader &reader)
{
    return reader.allProcesses();
}

namespace {

// The stat the list read with the entry, else the process's own, read now.
std::optional<platform::ProcessStat> statOf(const platform::ProcessEntry &entry,
                                            const platform::ProcessTableReader &reader)
{
    return entry.stat ? entry.stat : reader.stat(entry.pid);
}

// Measures the footprint of a process due for it into `counters`; one that refuses it is remembered,
// and reads its resident size for as long as it runs.
void measureNow(qint32 pid, quint64 started, const ProcessCounters::Activity &activity, bool newcomer,
                const platform::ProcessTableReader &reader, ProcessCounters::FootprintCache &footprints,
                ProcessCounters &counters)
{
    footprints.newcomers += newcomer && pid != footprints.ownPid ? 1 : 0;
    if (const auto footprint = reader.footprintBytes(pid)) {
        footprints.keep(pid, started, activity, *footprint);
        counters.memoryBytes = *footprint;
        counters.memoryIsResident = false;
    } else {
        footprints.entries.remove(pid);
        footprints.withoutFootprint.insert(pid, started);
    }
}

// Whether a kept measurement still gives the footprint of a process whose counters are `activity` now.
bool stands(const ProcessCounters::FootprintCache &footprints,
            const ProcessCounters::FootprintCache::Entry &kept, quint64 started,
            const ProcessCounters::Activity &activity)
{
    return kept.started == started
        && (kept.age < footprints.maxAge
            || (kept.age < footprints.maxUnchangedAge && kept.activity == activity));
}

// read(pid) with the footprint taken from the cache while the process's anonymous memory stands.
std::optional<ProcessCounters> readOwn(const platform::ProcessEntry &entry,
                                       const platform::ProcessTableReader &reader,
                                       ProcessCounters::FootprintCache *footprints,
                                       QList<ProcessCounters::DueFootprint> *due)
{
    if (!footprints)
        return ProcessCounters::read(entry.pid, reader);
    const auto stat = statOf(entry, reader);
    if (!stat)
        return std::nullopt;
    ProcessCounters counters = fromStat(*stat, reader);
    auto &cache = footprints->entries;
    auto cached = cache.find(entry.pid);
    const auto none = footprints->withoutFootprint.constFind(entry.pid);
    const bool deferring = footprints->deferMeasurements && due;
    if (stat->kernelThread) {
        // No memory of its own to measure: its resident size (none) stands.
        cache.remove(entry.pid);
    } else if (none != footprints->withoutFootprint.cend() && *none == stat->startTicks) {
        // Nothing to measure: its resident size stands, as the first reading found.
    } else if (!entry.anonymousBytes) {
        // Without the anonymous counter a footprint cannot be followed between measurements, so a
        // process that has one is measured on every reading.
        cache.remove(entry.pid);
        if (!footprints->measuring) {
            // Its resident size: nothing kept stands for it.
        } else if (const auto footprint = reader.footprintBytes(entry.pid)) {
            counters.memoryBytes = *footprint;
            counters.memoryIsResident = false;
            footprints->withoutFootprint.remove(entry.pid);
        } else {
            footprints->withoutFootprint.insert(entry.pid, stat->startTicks);
        }
    } else if (const ProcessCounters::Activity activity
               = ProcessCounters::Activity::of(*stat, *entry.anonymousBytes);
               (cached != cache.end() && stands(*footprints, *cached, stat->startTicks, activity))
               || (footprints->takeShared(entry.pid, stat->startTicks)
                   && stands(*footprints, *(cached = cache.find(entry.pid)), stat->startTicks, activity))) {
        ++cached->age;
        // The measured footprint moved by what the anonymous memory moved since.
        const qint64 moved = static_cast<qint64>(activity.anonymousBytes)
            - static_cast<qint64>(cached->activity.anonymousBytes);
        counters.memoryBytes
            = moved < 0 && quint64(-moved) > cached->footprint ? 0 : cached->footprint + moved;
        counters.memoryIsResident = false;
    } else if (cached = cache.find(entry.pid); !footprints->measuring) {
        // Its resident size; a measurement of an earlier process under this id is of no use.
        if (cached != cache.end() && cached->started != stat->startTicks)
            cache.erase(cached);
    } else if (const bool newcomer = cached == cache.end() || cached->started != stat->startTicks; newcomer
               && entry.pid != footprints->ownPid
               && (footprints->isYoung(*stat)
                   || (!deferring && footprints->newcomers >= footprints->maxNewcomers))) {
        cache.remove(entry.pid); // its resident size until a later reading measures it
    } else if (deferring) {
        // Its resident size until the caller measures it; a measurement of an earlier process under
        // this id is of no use. One measured before keeps its entry, so that it is not a newcomer.
        if (newcomer)
            cache.remove(entry.pid);
        due->append({ entry.pid, stat->startTicks, activity, newcomer,
                      reader.footprintCeiling(*stat, entry.anonymousBytes) });
    } else {
        measureNow(entry.pid, stat->startTicks, activity, newcomer, reader, *footprints, counters);
    }
    if (const auto io = reader.io(entry.pid)) {
        counters.diskRead = io->readBytes;
        counters.diskWritten = io->writtenBytes;
    }
    return counters;
}

} // namespace

ProcessCounters::Activity ProcessCounters::Activity::of(const platform::ProcessStat &stat,
                                                        quint64 anonymousBytes)
{
    return { stat.userTicks + stat.systemTicks,
             stat.residentPages,
             stat.minorFaults,
             stat.majorFaults,
             stat.threads,
             anonymousBytes };
}

void ProcessCounters::FootprintStore::put(qint32 pid, const Measurement &measurement)
{
    m_latest.withLock([&](QHash<qint32, Measurement> &latest) { latest.insert(pid, measurement); });
}

std::optional<ProcessCounters::FootprintStore::Measurement>
ProcessCounters::FootprintStore::latest(qint32 pid, quint64 start) const
{
    return m_latest.withLock([&](const QHash<qint32, Measurement> &latest) -> std::optional<Measurement> {
        const auto found = latest.constFind(pid);
        if (found == latest.cend() || found->started != start)
            return std::nullopt;
        return *found;
    });
}

void ProcessCounters::FootprintStore::keepOnly(const QSet<qint32> &listed)
{
    m_latest.withLock([&listed](QHash<qint32, Measurement> &latest) {
        latest.removeIf([&listed](const auto &item) { return !listed.contains(item.key()); });
    });
}

bool ProcessCounters::FootprintCache::takeShared(qint32 pid, quint64 start)
{
    if (!shared || readings.isEmpty())
        return false;
    const auto measurement = shared->latest(pid, start);
    if (!measurement || measurement->at < readings.first())
        return false; // none, or older than every reading remembered: its age is not known
    const auto kept = entries.constFind(pid);
    if (kept != entries.cend() && kept->started == start && kept->at && *kept->at >= measurement->at)
        return false; // the one kept is as late
    // Its age: the readings before this one begun at or after it (one begun at the same tick counts).
    const int age = int(std::count_if(readings.cbegin(), readings.cend() - 1,
                                      [&measurement](quint64 begun) { return begun >= measurement->at; }));
    entries.insert(pid, { start, measurement->activity, measurement->footprint, age, measurement->at });
    withoutFootprint.remove(pid);
    return true;
}

void ProcessCounters::FootprintCache::keep(qint32 pid, quint64 start, const Activity &activity,
                                           quint64 footprint)
{
    withoutFootprint.remove(pid);
    // Every measurement starts at age 0: first measurements are already spread over the readings (at
    // most maxNewcomers a reading), and one that came due earlier would measure a program that lives a
    // few minutes, such as a build's compiler, twice where once will do.
    entries.insert(pid, { start, activity, footprint, 0, nowTicks });
    if (shared && nowTicks)
        shared->put(pid, { start, activity, footprint, *nowTicks });
}

bool ProcessCounters::FootprintCache::isYoung(const platform::ProcessStat &stat) const
{
    return nowTicks && youngTicks > 0 && *nowTicks >= stat.startTicks
        && *nowTicks - stat.startTicks < youngTicks;
}

void ProcessCounters::FootprintCache::begin(const QSet<qint32> &listed,
                                            const platform::ProcessTableReader &reader)
{
    keepOnly(listed);
    nowTicks = reader.ticksSinceBoot();
    youngTicks = quint64(std::max(youngSeconds, 0)) * reader.ticksPerSecond();
    if (!nowTicks || (!readings.isEmpty() && *nowTicks < readings.last())) {
        readings.clear(); // without a time to tell ages by, no shared measurement is taken
    } else {
        readings.append(*nowTicks);
        if (const qsizetype kept = qsizetype(std::max(maxUnchangedAge, maxAge)) + 1; readings.size() > kept)
            readings.remove(0, readings.size() - kept);
    }
    if (shared)
        shared->keepOnly(listed);
}

void ProcessCounters::FootprintCache::keepOnly(const QSet<qint32> &listed)
{
    newcomers = 0;
    entries.removeIf([&listed](const auto &item) { return !listed.contains(item.key()); });
    withoutFootprint.removeIf([&listed](const auto &item) { return !listed.contains(item.key()); });
}

std::optional<ProcessCounters> ProcessCounters::read(const platform::ProcessEntry &entry,
                                                     const platform::ProcessTableReader &reader,
                                                     FootprintCache &footprints)
{
    return readOwn(entry, reader, &footprints, nullptr);
}

void ProcessCounters::measureDue(const DueFootprint &due, const platform::ProcessTableReader &reader,
                                 FootprintCache &footprints, ProcessCounters &counters)
{
    if (due.newcomer && due.pid != footprints.ownPid && footprints.newcomers >= footprints.maxNewcomers)
        return; // its resident size until a later reading has room
    measureNow(due.pid, due.started, due.activity, due.newcomer, reader, footprints, counters);
}

std::optional<ProcessCounters::Table> ProcessCounters::readAll(const platform::ProcessTableReader &reader,
                                                               FootprintCache *footprints)
{
    const auto list = allProcesses(reader);
    if (!list)
        return std::nullopt;
    const quint32 me = reader.ownUid();
    Table table;
    if (footprints) {
        QSet<qint32> listed;
        for (const platform::ProcessEntry &entry : *list)
            listed.insert(entry.pid);
        footprints->begin(listed, reader);
    }
    for (const platform::ProcessEntry &entry : *list) {
        if (me != 0 && entry.effectiveUid != me) {
            table.unread.append(entry);
            continue;
        }
        auto counters
            = entry.effectiveUid == me ? readOwn(entry, reader, footprints, &table.due) : std::nullopt;
        if (!counters) {
            // Root reading another user's process: its resident size, as macOS's task information gives.
            if (const auto stat = statOf(entry, reader)) {
                counters = fromStat(*stat, reader);
                if (const auto io = reader.io(entry.pid)) {
                    counters->diskRead = io->readBytes;
                    counters->diskWritten = io->writtenBytes;
                }
            }
        }
        if (counters)
            table.counters.insert(entry.pid, *counters);
        else
            table.unread.append(entry);
    }
    return table;
}

std::optional<QMap<qint32, ProcessCounters>> ProcessCounters::read(const QList<qint32> &pids,
                                                                   const platform::ProcessTableReader &reader)
{
    QList<platform::ProcessEntry> entries;
    entries.reserve(pids.size());
    // Each made in place: GCC 12 takes the move of an entry's empty stat for a read of unset bytes.
    for (const qint32 pid : pids)
        entries.emplaceBack().pid = pid;
    return read(entries, reader);
}

std::optional<QMap<qint32, ProcessCounters>>
ProcessCounters::read(const QList<platform::ProcessEntry> &entries,
                      const platform::ProcessTableReader &reader)
{
    QMap<qint32, ProcessCounters> counters;
    if (entries.isEmpty())
        return counters;
    if (!reader.isAvailable())
        return std::nullopt;
    for (const platform::ProcessEntry &entry : entries) {
        if (const auto stat = statOf(entry, reader))
            counters.insert(entry.pid, fromStat(*stat, reader));
    }
    return counters;
}

std::optional<QMap<qint32, ProcessCounters>> ProcessCounters::parseProcessTable(const QString &text)
{
    constexpr quint64 largestKilobytes = (quint64(1) << 54) - 1; // times 1,024 still fits
    QMap<qint32, ProcessCounters> table;
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Runs of spaces separate; tabs do not.
        const QStringList pieces = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (pieces.size() != 3)
            continue;
        const auto pid = unsignedDecimal(pieces[0], quint64(std::numeric_limits<qint32>::max()));
        const auto time = parseProcessTime(pieces[1]);
        const auto kilobytes = unsignedDecimal(pieces[2], largestKilobytes);
        if (!pid || *pid == 0 || !time || !kilobytes)
            continue;
        ProcessCounters counters;
        counters.cpuNanoseconds = *time;
        counters.memoryBytes = *kilobytes * 1024;
        counters.memoryIsResident = true;
        table.insert(static_cast<qint32>(*pid), counters);
    }
    return table;
}

std::optional<quint64> ProcessCounters::parseProcessTime(const QString &text)
{
    double seconds = 0;
    QStringView rest = text;
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    if (dash >= 0) {
        const auto days = unsignedDecimal(QStringView(text).left(dash), 0xFFFFFFFFu);
        if (!days)
            return std::nullopt;
        seconds = double(*days) * 86'400;
        rest = QStringView(text).sliced(dash + 1);
    }
    const QList<QStringView> parts = rest.split(QLatin1Char(':'));
    if (parts.isEmpty() || parts.size() > 3)
        return std::nullopt;
    static constexpr double factors[] = { 60, 3'600 };
    for (qsizetype i = parts.size() - 2, f = 0; i >= 0; --i, ++f) {
        const auto value = unsignedDecimal(parts[i], 0xFFFFFFFFu);
        if (!value)
            return std::nullopt;
        seconds += double(*value) * factors[f];
    }
    const QStringView last = parts.last();
    for (const QChar c : last) {
        if ((c < QLatin1Char('0') || c > QLatin1Char('9')) && c != QLatin1Char('.'))
            return std::nullopt;
    }
    bool ok = false;
    const double fraction = last.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    seconds += fraction;
    if (!(seconds < 10'000'000'000.0))
        return std::nullopt;
    return static_cast<quint64>(std::round(seconds * 1'000'000'000.0)); // below 2^64: fits
}

} // namespace orvane::vitals

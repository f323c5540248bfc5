#include "HomeLibrary/Duplicates.h"

#include "HomeLibrary/ProjectCheck.h"
#include "HomeLibrary/Sources.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <atomic>
#include <map>
#include <sys/stat.h>
#include <thread>

namespace orvane::library {

namespace {

constexpr quint64 smallestCandidate = 51'200;

bool matchesRecord(const Fingerprint &f, const Record &r)
{
    return f.size == r.size && f.modified == r.modified && f.inode == r.number.inode;
}

// Runs body(i) for i in [0, n) on up to `threads` threads.
template <typename Body> void forEachAtOnce(size_t n, int threads, Body body)
{
    if (threads <= 1 || n < 2) {
        for (size_t i = 0; i < n; ++i)
            body(i);
        return;
    }
    std::atomic<size_t> next { 0 };
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < n;)
            body(i);
    };
    std::vector<std::thread> workers;
    for (int t = 1; t < std::min<int>(threads, int(n)); ++t)
        workers.emplace_back(work);
    work();
    for (std::thread &worker : workers)
        worker.join();
}

bool inFolder(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder + u'/');
}

// The path to show of several names of one file: outside Downloads first, then shorter, then smaller.
bool betterName(const QString &a, const QString &b, const QString &downloads)
{
    const bool aInside = inFolder(a, downloads);
    const bool bInside = inFolder(b, downloads);
    if (aInside != bInside)
        return !aInside;
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

} // namespace

const Rule &duplicateCandidateRule()
{
    static const Rule rule = Rule::all({ Rule::size(Rule::Comparison::atLeast, smallestCandidate),
                                         Rule::negation(Rule::folder()), Rule::negation(Rule::package()) });
    return rule;
}

FileItem fileItem(const Facts &f)
{
    FileItem item;
    item.path = f.path;
    item.name = f.name;
    item.contentType = f.contentType;
    item.kind = f.libraryKind();
    item.size = qint64(f.onDisk);
    item.created = f.contentCreated ? f.contentCreated : f.created;
    item.modified = f.modified;
    item.lastOpened = f.lastUsed;
    item.added = f.added;
    item.sources = sources::sourceKeys(f.whereFroms);
    item.isScreenshot = f.isScreenshot;
    if (!f.isFolder)
        item.length = qint64(f.size);
    return item;
}

std::optional<QHash<QString, Fingerprint>> decodeFingerprints(const QByteArray &json)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    QHash<QString, Fingerprint> decoded;
    const QJsonObject object = document.object();
    // 64-bit numbers are read from the text itself: a double would round nanosecond times.
    const QVariantMap exact = document.toVariant().toMap();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isObject())
            return std::nullopt;
        const QJsonObject entry = it.value().toObject();
        const QVariantMap values = exact.value(it.key()).toMap();
        Fingerprint f;
        for (const char *key : { "size", "modified", "inode" })
            if (!entry.value(QLatin1String(key)).isDouble())
                return std::nullopt;
        bool ok1 = false, ok2 = false, ok3 = false;
        f.size = values.value(QStringLiteral("size")).toULongLong(&ok1);
        f.modified = values.value(QStringLiteral("modified")).toLongLong(&ok2);
        f.inode = values.value(QStringLiteral("inode")).toULongLong(&ok3);
        if (!ok1 || !ok2 || !ok3)
            return std::nullopt;
        for (auto [key, field] : { std::pair { "sample", &Fingerprint::sample }, std::pair { "full", &Fingerprint::full } }) {
            const QJsonValue value = entry.value(QLatin1String(key));
            if (value.isUndefined() || value.isNull())
                continue;
            if (!value.isString())
                return std::nullopt;
            const auto bytes = QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (!bytes)
                return std::nullopt;
            f.*field = *bytes;
        }
        decoded.insert(it.key(), f);
    }
    return decoded;
}

QByteArray encodeFingerprints(const QHash<QString, Fingerprint> &fingerprints)
{
    // Written by hand so that 64-bit numbers keep every digit.
    QByteArray out = "{";
    bool first = true;
    QStringList paths = fingerprints.keys();
    paths.sort();
    for (const QString &path : paths) {
        const Fingerprint &f = fingerprints[path];
        if (!first)
            out += ',';
        first = false;
        out += QJsonDocument(QJsonObject { { QStringLiteral("k"), path } }).toJson(QJsonDocument::Compact).mid(5).chopped(1);
        out += ":{\"size\":" + QByteArray::number(f.size) + ",\"modified\":" + QByteArray::number(f.modified)
            + ",\"inode\":" + QByteArray::number(f.inode);
        if (f.sample)
            out += ",\"sample\":\"" + f.sample->toBase64() + '"';
        if (f.full)
            out += ",\"full\":\"" + f.full->toBase64() + '"';
        out += '}';
    }
    out += '}';
    return out;
}

Duplicates::Duplicates(std::optional<QString> cacheFile, int hashThreads)
    : m_cacheFile(std::move(cacheFile))
    , m_hashThreads(hashThreads > 0 ? hashThreads : int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)))
{
}

std::optional<Fingerprint> Duplicates::cachedFingerprint(const QString &path) const
{
    return m_fingerprints.withLock([&](const QHash<QString, Fingerprint> &all) -> std::optional<Fingerprint> {
        const auto found = all.constFind(path);
        return found == all.cend() ? std::nullopt : std::optional<Fingerprint>(*found);
    });
}

void Duplicates::storeHash(const Record &record, HashMode mode, const QByteArray &digest)
{
    m_fingerprints.withLock([&](QHash<QString, Fingerprint> &all) {
        const auto found = all.constFind(record.path);
        const bool matching = found != all.cend() && matchesRecord(*found, record);
        Fingerprint f { record.size, record.modified, record.number.inode, std::nullopt, std::nullopt };
        if (mode == HashMode::sample) {
            f.sample = digest;
            if (matching)
                f.full = found->full;
        } else {
            f.full = digest;
            if (matching)
                f.sample = found->sample;
        }
        all.insert(record.path, f);
    });
}

void Duplicates::loadCache()
{
    if (!m_cacheFile)
        return;
    if (m_loaded.withLock([](bool &loaded) { return std::exchange(loaded, true); }))
        return;
    QFile file(*m_cacheFile);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const std::optional<QHash<QString, Fingerprint>> decoded = decodeFingerprints(file.readAll());
    if (!decoded)
        return;
    m_fingerprints.withLock([&](QHash<QString, Fingerprint> &all) {
        for (auto it = decoded->cbegin(); it != decoded->cend(); ++it)
            if (!all.contains(it.key()))
                all.insert(it.key(), it.value());
    });
}

void Duplicates::saveCache()
{
    if (!m_cacheFile)
        return;
    QHash<QString, Fingerprint> copy = m_fingerprints.withLock([](const QHash<QString, Fingerprint> &all) { return all; });
    // Entries of files that are gone would otherwise stay for ever.
    QStringList gone;
    for (auto it = copy.begin(); it != copy.end();) {
        struct stat status {};
        if (::lstat(QFile::encodeName(it.key()).constData(), &status) != 0 && errno == ENOENT) {
            gone.append(it.key());
            it = copy.erase(it);
        } else {
            ++it;
        }
    }
    if (!gone.isEmpty())
        m_fingerprints.withLock([&](QHash<QString, Fingerprint> &all) {
            for (const QString &path : gone)
                all.remove(path);
        });
    QDir().mkpath(QFileInfo(*m_cacheFile).absolutePath());
    QSaveFile file(*m_cacheFile);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(encodeFingerprints(copy));
    file.commit();
}

DuplicateScan Duplicates::scan(const QList<Facts> &candidates, const QString &downloads, HashDeadline deadline)
{
    QElapsedTimer started;
    started.start();
    loadCache();
    DuplicateScan result;
    result.candidates = candidates.size();
    std::atomic<quint64> bytesRead { 0 };
    auto passed = [&] { return std::chrono::steady_clock::now() > deadline; };

    QHash<QString, const Facts *> factsByPath;
    for (const Facts &f : candidates)
        if (!factsByPath.contains(f.path))
            factsByPath.insert(f.path, &f);

    // Sizes first: only sizes met at least twice can hold copies.
    ProjectMemory projects;
    projects.stopFolder = QFileInfo(downloads).path();
    QHash<quint64, QStringList> bySize;
    for (const Facts &f : candidates)
        if (f.size >= smallestCandidate && !isInsideProject(f.path, projects))
            bySize[f.size].append(f.path);
    QStringList paths;
    for (auto it = bySize.cbegin(); it != bySize.cend(); ++it)
        if (it->size() >= 2)
            paths.append(*it);
    std::sort(paths.begin(), paths.end());

    std::vector<Record> records;
    QHash<FileNumber, size_t> byNumber;
    QHash<FileNumber, size_t> byClone;
    for (const QString &path : paths) {
        if (passed()) {
            result.isComplete = false;
            break;
        }
        std::optional<Record> record = readRecord(path);
        if (!record || record->size < smallestCandidate)
            continue;
        if (const auto known = byNumber.constFind(record->number); known != byNumber.cend()) {
            records[*known].names.append(path);
            continue;
        }
        if (record->sharesAllBlocks && record->cloneID != 0) {
            const FileNumber clone { record->number.device, record->cloneID };
            if (const auto known = byClone.constFind(clone); known != byClone.cend()) {
                records[*known].names.append(path);
                records[*known].isShared = true;
                continue;
            }
            byClone.insert(clone, records.size());
            record->isShared = true;
        }
        byNumber.insert(record->number, records.size());
        records.push_back(std::move(*record));
    }

    // Size groups, largest first.
    std::map<quint64, std::vector<size_t>, std::greater<>> sizeGroups;
    for (size_t i = 0; i < records.size(); ++i)
        sizeGroups[records[i].size].push_back(i);
    std::vector<size_t> sampled;
    for (const auto &[size, members] : sizeGroups)
        if (members.size() >= 2)
            sampled.insert(sampled.end(), members.begin(), members.end());

    // A digest per record and mode, from the cache when it still describes the file.
    std::atomic<bool> stopped { false };
    auto digest = [&](size_t i, HashMode mode) -> std::optional<QByteArray> {
        const Record &record = records[i];
        if (const std::optional<Fingerprint> cached = cachedFingerprint(record.path);
            cached && matchesRecord(*cached, record)) {
            const std::optional<QByteArray> &kept = mode == HashMode::sample ? cached->sample : cached->full;
            if (kept)
                return kept;
        }
        quint64 read = 0;
        std::optional<QByteArray> made = hashContents(record, mode, deadline, read);
        bytesRead += read;
        if (made)
            storeHash(record, mode, *made);
        return made;
    };
    std::vector<std::optional<QByteArray>> samples(records.size());
    forEachAtOnce(sampled.size(), m_hashThreads, [&](size_t n) {
        if (stopped.load() || passed()) {
            stopped = true;
            return;
        }
        samples[sampled[n]] = digest(sampled[n], HashMode::sample);
    });

    std::vector<size_t> wholes;
    std::vector<std::vector<std::vector<size_t>>> sampleBuckets; // per size group, buckets of equal samples
    for (const auto &[size, members] : sizeGroups) {
        if (members.size() < 2)
            continue;
        std::map<QByteArray, std::vector<size_t>> buckets;
        for (size_t i : members)
            if (samples[i])
                buckets[*samples[i]].push_back(i);
        auto &kept = sampleBuckets.emplace_back();
        for (auto &[sample, bucket] : buckets)
            if (bucket.size() >= 2) {
                wholes.insert(wholes.end(), bucket.begin(), bucket.end());
                kept.push_back(std::move(bucket));
            }
    }
    std::vector<std::optional<QByteArray>> fulls(records.size());
    if (!stopped.load())
        forEachAtOnce(wholes.size(), m_hashThreads, [&](size_t n) {
            if (stopped.load() || passed()) {
                stopped = true;
                return;
            }
            fulls[wholes[n]] = digest(wholes[n], HashMode::full);
        });
    if (stopped.load())
        result.isComplete = false;

    auto makeGroup = [&](std::vector<size_t> members, const QByteArray &fullHash) -> std::optional<DuplicateGroup> {
        std::sort(members.begin(), members.end(), [&](size_t x, size_t y) {
            const Record &a = records[x];
            const Record &b = records[y];
            const bool aIn = inFolder(a.path, downloads);
            const bool bIn = inFolder(b.path, downloads);
            if (aIn != bIn)
                return !aIn;
            if (a.born != b.born)
                return a.born < b.born;
            if (a.path.size() != b.path.size())
                return a.path.size() < b.path.size();
            return a.path < b.path;
        });
        std::vector<size_t> chosen { members.front() };
        for (size_t k = 1; k < members.size(); ++k) {
            const Record &r = records[members[k]];
            if (r.linkCount == 1 && r.names.isEmpty() && !r.isShared && !r.sharesAllBlocks
                && (!r.privateSize || *r.privateSize >= r.allocated))
                chosen.push_back(members[k]);
        }
        if (chosen.size() < 2)
            return std::nullopt;
        DuplicateGroup group;
        group.fingerprint = hexString(fullHash);
        quint64 smallest = std::numeric_limits<quint64>::max();
        for (size_t k = 0; k < chosen.size(); ++k) {
            const Record &r = records[chosen[k]];
            if (k > 0)
                smallest = std::min(smallest, r.allocated);
            QString shown = r.path;
            for (const QString &name : r.names)
                if (betterName(name, shown, downloads))
                    shown = name;
            const Facts *facts = factsByPath.value(shown, factsByPath.value(r.path, nullptr));
            if (facts == nullptr)
                return std::nullopt;
            group.items.append(fileItem(*facts));
        }
        group.size = qint64(smallest);
        return group;
    };
    for (const auto &buckets : sampleBuckets)
        for (const std::vector<size_t> &bucket : buckets) {
            std::map<QByteArray, std::vector<size_t>> byFull;
            for (size_t i : bucket)
                if (fulls[i])
                    byFull[*fulls[i]].push_back(i);
            for (auto &[hash, members] : byFull)
                if (members.size() >= 2)
                    if (std::optional<DuplicateGroup> group = makeGroup(members, hash))
                        result.groups.append(std::move(*group));
        }

    saveCache();
    std::sort(result.groups.begin(), result.groups.end(), [](const DuplicateGroup &a, const DuplicateGroup &b) {
        if (a.extraLength() != b.extraLength())
            return a.extraLength() > b.extraLength();
        return a.fingerprint < b.fingerprint;
    });
    result.bytesRead = bytesRead.load();
    result.at = QDateTime::currentDateTimeUtc();
    result.seconds = double(started.nsecsElapsed()) / 1e9;
    return result;
}

} // namespace orvane::library

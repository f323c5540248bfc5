/*
 * Finds files with equal contents among the candidates handed in and remembers their digests
 * between searches. A scan first loads the JSON cache into a map of fingerprints by path, then
 * sorts the candidates into sets of one size. Worker threads take each set through its records,
 * its samples and its whole hashes, reusing a digest while the file's facts still match and
 * storing new ones in the map at once. Only sets worked through to the end yield groups, and the
 * map is written back afterwards. Saving depends on an earlier load: without one, nothing is
 * written.
 */
#include "HomeLibrary/Duplicates.h"

#include "HomeLibrary/DiskWalk.h"
#include "HomeLibrary/ProjectCheck.h"
#include "HomeLibrary/Sources.h"
#include "OrvaneCore/WorkerThreads.h"
#include "OrvaneSpec/Json/DamagedFile.h"
#include "Platform/Paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <sys/stat.h>

namespace orvane::library {

namespace {

// In bytes. The same bound serves the candidate rule, the sorting by size in scan, and the check
// made again once a file's record has been read, since a file may have shrunk since it was listed.
constexpr quint64 smallestCandidate = 51'200;

// Decides whether kept digests still describe a file. All four facts must agree; a single
// difference, such as a new modification time at the same size, makes the digest be computed
// again.
bool matchesRecord(const Fingerprint &f, const Record &r)
{
    return f.size == r.size && f.modified == r.modified && f.inode == r.number.inode
        && f.changed == r.changed;
}

// In bytes. A decoded sample or whole digest of another length makes the cache unreadable as a
// whole.
constexpr qsizetype digestLength = 32; // SHA-256

// The cache's text with every string literal marked "s…" and every bare number turned into the string
// "n…" of its own text, so that the JSON reader hands over each number exactly as it was written
// (through a double, 2^63 and above would round, 1.5 would pass for 2 and -1 for 2^64 - 1). Only for a
// text that already reads as JSON.
QByteArray withNumbersAsText(const QByteArray &json)
{
    // For example {"size":51200} becomes {"ssize":"n51200"}. Keys are string literals too, which
    // is why the decoder looks up names such as "ssize".
    QByteArray out;
    out.reserve(json.size() + json.size() / 4);
    for (qsizetype n = 0; n < json.size();) {
        const char c = json.at(n);
        if (c == '"') {
            out += "\"s";
            for (++n; n < json.size() && json.at(n) != '"'; ++n) {
                out += json.at(n);
                // The character after a backslash is copied along with it, so an escaped quote
                // does not end the literal early.
                if (json.at(n) == '\\' && n + 1 < json.size())
                    out += json.at(++n);
            }
            out += '"';
            ++n;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            out += "\"n";
            // strchr also finds the terminating zero of its list, so a zero byte has to be ruled
            // out separately.
            while (n < json.size() && std::strchr("+-.0123456789eE", json.at(n)) && json.at(n) != '\0')
                out += json.at(n++);
            out += '"';
        } else {
            // Braces, commas, spaces and the words true, false and null pass through unchanged.
            out += c;
            ++n;
        }
    }
    return out;
}

// A whole number written as plain digits, an optional minus sign before them where `signedNumber`, no
// leading zeros, within the range of T.
template <typename T> std::optional<T> wholeNumber(const QJsonValue &value, bool signedNumber)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    // The mark tells a bare number from a quoted one: 12 arrives as "n12", while "12" arrives as
    // "s12" and is refused.
    if (!text.startsWith(u'n'))
        return std::nullopt;
    const QStringView digits = QStringView(text).sliced(1);
    const QStringView unsignedPart = signedNumber && digits.startsWith(u'-') ? digits.sliced(1) : digits;
    // Refuses "n", "n-", "n007", "n1.5" and "n1e3", but takes "n0". The check runs on the part
    // after the sign, so a minus where none is allowed fails as a character that is not a digit.
    if (unsignedPart.isEmpty() || (unsignedPart.size() > 1 && unsignedPart.front() == u'0')
        || !std::all_of(unsignedPart.begin(), unsignedPart.end(),
                        [](QChar d) { return d >= u'0' && d <= u'9'; }))
        return std::nullopt;
    // Digits alone do not prove the range: 18446744073709551616 is one above the largest quint64,
    // and the conversion reports it through ok.
    bool ok = false;
    const T number = std::is_signed_v<T> ? T(digits.toLongLong(&ok)) : T(digits.toULongLong(&ok));
    return ok ? std::optional<T>(number) : std::nullopt;
}

// The path to show of several names of one file: outside Downloads first, then shorter, then smaller.
bool betterName(const QString &a, const QString &b, const QString &downloads)
{
    // The three tests form a strict order, so of two different names the same one wins whichever
    // is passed first.
    const bool aInside = platform::isSameOrInside(a, downloads);
    const bool bInside = platform::isSameOrInside(b, downloads);
    if (aInside != bInside)
        return !aInside;
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

} // namespace

const Rule &duplicateCandidateRule()
{
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid.
    static const Rule rule = Rule::all({ Rule::size(Rule::Comparison::atLeast, smallestCandidate),
                                         Rule::negation(Rule::folder()), Rule::negation(Rule::package()) });
    return rule;
}

// Two sizes are carried over: size is the space taken on disk, length the number of bytes in the
// contents. A folder leaves length unset here. The creation date of the contents is preferred,
// with that of the file as the fallback.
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
    item.title = f.title;
    if (!f.isFolder)
        item.length = qint64(f.size);
    return item;
}

// Reads the cache all or nothing: one malformed entry gives nullopt for the whole text, so no
// partly read cache is taken over. An empty object is valid and gives an empty map.
std::optional<QHash<QString, Fingerprint>> decodeFingerprints(const QByteArray &json)
{
    // The text is parsed as it stands first, because marking the numbers relies on valid JSON.
    // Only the second, marked text is used for values.
    QJsonParseError error {};
    if (!QJsonDocument::fromJson(json, &error).isObject() || error.error != QJsonParseError::NoError)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(withNumbersAsText(json), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    QHash<QString, Fingerprint> decoded;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isObject())
            return std::nullopt;
        const QJsonObject entry = it.value().toObject();
        const auto size = wholeNumber<quint64>(entry.value(QLatin1String("ssize")), false);
        const auto modified = wholeNumber<qint64>(entry.value(QLatin1String("smodified")), true);
        const auto inode = wholeNumber<quint64>(entry.value(QLatin1String("sinode")), false);
        const auto changed = wholeNumber<qint64>(entry.value(QLatin1String("schanged")), true);
        if (!size || !modified || !inode || !changed)
            return std::nullopt;
        Fingerprint f { *size, *modified, *inode, *changed, std::nullopt, std::nullopt };
        for (auto [key, field] :
             { std::pair { "ssample", &Fingerprint::sample }, std::pair { "sfull", &Fingerprint::full } }) {
            // A digest may be absent or null, as when only a sample was ever made of the file. If
            // present, it must be strict base64 of the full digest length.
            const QJsonValue value = entry.value(QLatin1String(key));
            if (value.isUndefined() || value.isNull())
                continue;
            if (!value.isString() || !value.toString().startsWith(u's'))
                return std::nullopt;
            const auto bytes = QByteArray::fromBase64Encoding(value.toString().sliced(1).toLatin1(),
                                                              QByteArray::AbortOnBase64DecodingErrors);
            if (!bytes || (*bytes).size() != digestLength)
                return std::nullopt;
            f.*field = *bytes;
        }
        // Drops the "s" put before every string literal, which gives the path back.
        decoded.insert(it.key().sliced(1), f);
    }
    return decoded;
}

// Writes the form that decodeFingerprints reads; absent digests are left out rather than written
// as null.
QByteArray encodeFingerprints(const QHash<QString, Fingerprint> &fingerprints)
{
    // Written by hand so that 64-bit numbers keep every digit.
    QByteArray out = "{";
    bool first = true;
    // A hash has no fixed order, so the paths are sorted to give the same text for the same
    // fingerprints.
    QStringList paths = fingerprints.keys();
    paths.sort();
    for (const QString &path : paths) {
        const Fingerprint &f = fingerprints[path];
        if (!first)
            out += ',';
        first = false;
        // Lets the JSON writer escape the path: {"k":"/a"} loses its first five characters and its
        // last one, leaving "/a" with its quotes.
        out += QJsonDocument(QJsonObject { { QStringLiteral("k"), path } })
                   .toJson(QJsonDocument::Compact)
                   .mid(5)
                   .chopped(1);
        out += ":{\"size\":" + QByteArray::number(f.size) + ",\"modified\":" + QByteArray::number(f.modified)
            + ",\"inode\":" + QByteArray::number(f.inode) + ",\"changed\":" + QByteArray::number(f.changed);
        if (f.sample)
            out += ",\"sample\":\"" + f.sample->toBase64() + '"';
        if (f.full)
            out += ",\"full\":\"" + f.full->toBase64() + '"';
        out += '}';
    }
    out += '}';
    return out;
}

// A thread count of zero or less means the default number. Without a cache file, nothing is loaded
// or saved.
Duplicates::Duplicates(std::optional<QString> cacheFile, int hashThreads)
    : m_cacheFile(std::move(cacheFile))
    , m_hashThreads(hashThreads > 0 ? hashThreads : DiskWalk::defaultThreads())
{
}

std::optional<Fingerprint> Duplicates::cachedFingerprint(const QString &path) const
{
    // Hands out a copy, so the caller can go on using it after the lock is released and other
    // threads change the map.
    return m_fingerprints.withLock([&](const QHash<QString, Fingerprint> &all) -> std::optional<Fingerprint> {
        const auto found = all.constFind(path);
        return found == all.cend() ? std::nullopt : std::optional<Fingerprint>(*found);
    });
}

// Replaces the entry of the record's path with the record's present facts and the new digest. The
// digest of the other mode is carried over only if the old entry matches the record; otherwise it
// belongs to earlier contents and is dropped.
void Duplicates::storeHash(const Record &record, HashMode mode, const QByteArray &digest)
{
    m_fingerprints.withLock([&](QHash<QString, Fingerprint> &all) {
        const auto found = all.constFind(record.path);
        const bool matching = found != all.cend() && matchesRecord(*found, record);
        Fingerprint f { record.size,    record.modified, record.number.inode,
                        record.changed, std::nullopt,    std::nullopt };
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
    if (m_loaded.withLock([](const bool &loaded) { return loaded; }))
        return;
    // Opened without waiting: a FIFO at its name is set aside, never waited on. A cache that cannot be
    // read now is tried again at the next scan, and nothing is written over it until then.
    const Expected<QByteArray, json::FileError> bytes = json::readKeptFile(*m_cacheFile, 256 * 1024 * 1024);
    // Leaves m_loaded false, which is what makes the next scan try again and keeps saveCache from
    // writing.
    if (!bytes && !json::nameIsFree(bytes.error()))
        return;
    const std::optional<QHash<QString, Fingerprint>> decoded
        = bytes ? decodeFingerprints(*bytes) : std::optional<QHash<QString, Fingerprint>>();
    // A cache that was read but could not be decoded adds nothing, yet still counts as loaded
    // below, so the next save replaces it.
    if (decoded) {
        m_fingerprints.withLock([&](QHash<QString, Fingerprint> &all) {
            // Entries already in memory win, as they were made by this process and may be newer
            // than the file's.
            for (auto it = decoded->cbegin(); it != decoded->cend(); ++it)
                if (!all.contains(it.key()))
                    all.insert(it.key(), it.value());
        });
        m_cacheFound.withLock([](bool &found) { found = true; });
    }
    m_loaded.withLock([](bool &loaded) { loaded = true; });
}

// Loads the cache on the way. Only a cache file that was read and decoded makes this true here;
// digests stored in memory by a scan do not.
bool Duplicates::hasKeptDigests()
{
    loadCache();
    return m_cacheFound.withLock([](bool found) { return found; });
}

void Duplicates::saveCache()
{
    // Only over a cache that was read (or found missing): one that could not be read keeps what it holds.
    if (!m_cacheFile || !m_loaded.withLock([](const bool &loaded) { return loaded; }))
        return;
    // The copy lets the file checks and the writing run without holding the lock.
    QHash<QString, Fingerprint> copy
        = m_fingerprints.withLock([](const QHash<QString, Fingerprint> &all) { return all; });
    // Entries of files that are gone would otherwise stay for ever.
    QStringList gone;
    for (auto it = copy.begin(); it != copy.end();) {
        struct stat status { };
        // Only ENOENT counts as gone; an entry whose file cannot be checked for another reason,
        // such as missing permission, stays. lstat looks at the name itself and does not follow a
        // symbolic link.
        if (::lstat(QFile::encodeName(it.key()).constData(), &status) != 0 && errno == ENOENT) {
            gone.append(it.key());
            it = copy.erase(it);
        } else {
            ++it;
        }
    }
    // The gone paths are taken out one by one instead of putting the copy back, which would lose
    // digests stored since the copy was made.
    if (!gone.isEmpty())
        m_fingerprints.withLock([&](QHash<QString, Fingerprint> &all) {
            for (const QString &path : gone)
                all.remove(path);
        });
    QDir().mkpath(QFileInfo(*m_cacheFile).absolutePath());
    // QSaveFile writes beside the target and replaces it only at commit, so a failed write leaves
    // the earlier cache in place.
    QSaveFile file(*m_cacheFile);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(encodeFingerprints(copy));
    file.commit();
}

DuplicateScan Duplicates::scan(const QList<Facts> &candidates, const QString &downloads,
                               HashDeadline deadline, DigestSource source)
{
    QElapsedTimer started;
    started.start();
    DuplicateScan result;
    result.candidates = candidates.size();
    // hasKeptDigests stands first because it loads the cache, which a search that reads contents
    // needs as well. With the tests swapped, such a search would reuse nothing from the file, and
    // saveCache would refuse to write.
    if (!hasKeptDigests() && source == DigestSource::keptOnly) {
        result.isComplete = false; // no earlier search left its digests: nothing to answer from
        result.at = QDateTime::currentDateTimeUtc();
        return result;
    }
    std::atomic<quint64> bytesRead { 0 };
    auto passed = [&] { return std::chrono::steady_clock::now() > deadline; };

    // Points into candidates, which outlives the scan. If a path is listed twice, its first facts
    // count.
    QHash<QString, const Facts *> factsByPath;
    for (const Facts &f : candidates)
        if (!factsByPath.contains(f.path))
            factsByPath.insert(f.path, &f);

    // Sizes first: only sizes met at least twice can hold copies.
    ProjectMemory projects;
    projects.stopFolder = QFileInfo(downloads).path();
    // The descending order gives the largest size the lowest set number, and the queue of pending
    // work relies on that.
    std::map<quint64, QStringList, std::greater<>> bySize;
    for (const Facts &f : candidates)
        if (f.size >= smallestCandidate && !isInsideProject(f.path, projects))
            bySize[f.size].append(f.path);

    // One set of candidates per size, the largest first. Hard links and whole clones have one size, so
    // each set recognises its own; within a set the first name met, in string order, is the one kept.
    struct SizeGroup {
        QStringList paths;
        std::vector<std::optional<Record>> read; // per path
        std::vector<Record> records; // one per file
        std::vector<std::optional<QByteArray>> samples;
        std::vector<std::optional<QByteArray>> fulls;
        size_t left = 0; // pieces of work of the current step not yet done
        std::vector<std::vector<size_t>> buckets; // records of equal samples, two or more
        bool finished = false; // every file of the set was read and hashed before the deadline
        bool unknown = false; // a file's digest was not kept, and its contents were not to be read
    };
    std::vector<SizeGroup> sizeGroups;
    for (auto &[size, paths] : bySize)
        if (paths.size() >= 2) {
            SizeGroup &group = sizeGroups.emplace_back();
            std::sort(paths.begin(), paths.end());
            // Both counts are taken before the list of paths is moved into the set.
            group.read.resize(size_t(paths.size()));
            group.left = size_t(paths.size());
            group.paths = std::move(paths);
        }

    // A digest per record and mode, from the cache when it still describes the file.
    auto digest = [&](const Record &record, HashMode mode) -> std::optional<QByteArray> {
        if (const std::optional<Fingerprint> cached = cachedFingerprint(record.path);
            cached && matchesRecord(*cached, record)) {
            const std::optional<QByteArray> &kept = mode == HashMode::sample ? cached->sample : cached->full;
            if (kept)
                return kept;
        }
        // Reached when no digest is kept or the file has changed; the contents may not be read, so
        // the caller gets nothing.
        if (source == DigestSource::keptOnly)
            return std::nullopt;
        quint64 read = 0;
        std::optional<QByteArray> made = hashContents(record, mode, deadline, read);
        // Bytes count even if the hash was given up, and a finished digest is stored at once, so
        // work done before a deadline can serve a later scan.
        bytesRead += read;
        if (made)
            storeHash(record, mode, *made);
        return made;
    };

    // Each set goes through three steps: its files' records, their samples, then whole hashes of the
    // files whose samples agree. The threads always take the pending work of the largest size, so the
    // largest sets are finished first and a deadline leaves the smaller ones out whole: no group is ever
    // made from a set with a file not yet looked at.
    enum Step { reading, sampling, hashing };
    // Ordered by set, then step, then index, so the first element is the most urgent piece of
    // work.
    std::set<std::tuple<size_t, Step, size_t>> pending; // (set, step, path or record)
    for (size_t g = 0; g < sizeGroups.size(); ++g)
        for (size_t i = 0; i < sizeGroups[g].read.size(); ++i)
            pending.emplace(g, reading, i);
    // Guards pending, running, stopped and each set's count of work left. Results are written
    // without it: each piece of work has a slot of its own, and the vectors are resized only in
    // stepDone, when no work of that set is under way.
    std::mutex lock;
    std::condition_variable changed;
    size_t running = 0;
    bool stopped = false;
    // Ends one step of a set and queues the next (under the lock).
    auto stepDone = [&](SizeGroup &group, size_t g, Step step) {
        if (step == reading) {
            // Both maps lead to an index in group.records, so that further names of one file, or
            // further whole clones of it, join the record already there instead of being hashed as
            // copies.
            QHash<FileNumber, size_t> byNumber;
            QHash<FileNumber, size_t> byClone;
            for (size_t k = 0; k < group.read.size(); ++k) {
                std::optional<Record> &record = group.read[k];
                // A file that could not be read, or is now too small, drops out without holding up
                // the rest of the set.
                if (!record || record->size < smallestCandidate)
                    continue;
                if (const auto known = byNumber.constFind(record->number); known != byNumber.cend()) {
                    group.records[*known].names.append(group.paths.at(qsizetype(k)));
                    continue;
                }
                if (record->sharesAllBlocks && record->cloneID != 0) {
                    const FileNumber clone { record->number.device, record->cloneID };
                    if (const auto known = byClone.constFind(clone); known != byClone.cend()) {
                        group.records[*known].names.append(group.paths.at(qsizetype(k)));
                        group.records[*known].isShared = true;
                        continue;
                    }
                    // The current length is the index the record will get when it is appended
                    // below, so both maps must be filled before that.
                    byClone.insert(clone, group.records.size());
                    // Marked even if no second clone turns up in the set. Such a file can still be
                    // the one a group keeps, but is not counted as a copy.
                    record->isShared = true;
                }
                byNumber.insert(record->number, group.records.size());
                group.records.push_back(std::move(*record));
            }
            group.read = {};
            group.samples.resize(group.records.size());
            group.fulls.resize(group.records.size());
            // With fewer than two records left, nothing is queued, the count stays at zero and the
            // set ends as finished without buckets.
            if (group.records.size() >= 2) {
                for (size_t i = 0; i < group.records.size(); ++i)
                    pending.emplace(g, sampling, i);
                group.left = group.records.size();
            }
        } else if (step == sampling) {
            // Files with equal samples may still differ, so only they go on to whole hashes. With
            // samples A, A and B, the first two form a bucket and two pieces of work are queued;
            // the third is done. A file without a sample is left out.
            std::map<QByteArray, std::vector<size_t>> buckets;
            for (size_t i = 0; i < group.records.size(); ++i)
                if (group.samples[i])
                    buckets[*group.samples[i]].push_back(i);
            for (auto &[sample, bucket] : buckets)
                if (bucket.size() >= 2) {
                    for (size_t i : bucket)
                        pending.emplace(g, hashing, i);
                    group.left += bucket.size();
                    group.buckets.push_back(std::move(bucket));
                }
        }
        if (group.left == 0)
            group.finished = true;
    };
    auto work = [&] {
        std::unique_lock guard(lock);
        for (;;) {
            // An empty queue alone does not end a thread: work still running elsewhere may finish
            // a step and queue more. Only when nothing runs either is there nothing to come.
            changed.wait(guard, [&] { return stopped || !pending.empty() || running == 0; });
            if (stopped || pending.empty())
                return;
            // A copy, because the element is erased on the next line.
            const auto [g, step, i] = *pending.begin();
            pending.erase(pending.begin());
            SizeGroup &group = sizeGroups[g];
            ++running;
            guard.unlock();
            bool late = passed();
            if (!late && step == reading) {
                group.read[i] = readRecord(group.paths.at(qsizetype(i)));
            } else if (!late) {
                std::optional<QByteArray> hash
                    = digest(group.records[i], step == sampling ? HashMode::sample : HashMode::full);
                // A missing hash before the deadline only leaves this file's slot empty, and the
                // set goes on without it.
                late = !hash && passed(); // given up for the deadline, not for the file
                (step == sampling ? group.samples : group.fulls)[i] = std::move(hash);
            }
            guard.lock();
            if (step != reading && source == DigestSource::keptOnly
                && !(step == sampling ? group.samples : group.fulls)[i])
                group.unknown = true;
            // The count drops and the next step is queued under one hold of the lock, so no
            // waiting thread can see an empty queue with nothing running in between.
            --running;
            // The piece is not taken off the set's count, so a set interrupted here cannot become
            // finished.
            if (late || stopped) {
                stopped = true;
                changed.notify_all();
                return;
            }
            if (--group.left == 0)
                stepDone(group, g, step);
            changed.notify_all();
        }
    };
    // At least one thread runs even without work, and it returns at once. The last callback sets
    // the stop mark and wakes the waiting threads, so none is left waiting for work that will not
    // come.
    runOnThreads(
        std::clamp<size_t>(std::min(size_t(m_hashThreads), pending.size()), 1, 64), [&](size_t) { work(); },
        [&] {
            const std::lock_guard guard(lock);
            stopped = true;
            changed.notify_all();
        });
    if (stopped)
        result.isComplete = false;

    // Turns files of equal whole hash into a group. The first after sorting is the one to keep:
    // outside Downloads, then the oldest, then the shorter and smaller path. Gives nullopt if no
    // copy remains beside it.
    auto makeGroup = [&](const std::vector<Record> &records, std::vector<size_t> members,
                         const QByteArray &fullHash) -> std::optional<DuplicateGroup> {
        std::sort(members.begin(), members.end(), [&](size_t x, size_t y) {
            const Record &a = records[x];
            const Record &b = records[y];
            const bool aIn = platform::isSameOrInside(a.path, downloads);
            const bool bIn = platform::isSameOrInside(b.path, downloads);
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
            // A copy counts only if its space is its own: no other links or names, no shared
            // blocks. With 100 bytes allocated and 40 of them private, it is left out. An unknown
            // private size does not exclude it.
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
            // The kept file is not measured. If it takes 8192 bytes and its copies 4096 and 8192,
            // the group's size is 4096.
            if (k > 0)
                smallest = std::min(smallest, r.allocated);
            QString shown = r.path;
            for (const QString &name : r.names)
                if (betterName(name, shown, downloads))
                    shown = name;
            // Should the name shown have no facts among the candidates, those of the record's own
            // path are used; without either there is no group.
            const Facts *facts = factsByPath.value(shown, factsByPath.value(r.path, nullptr));
            if (facts == nullptr)
                return std::nullopt;
            group.items.append(fileItem(*facts));
        }
        group.size = qint64(smallest);
        return group;
    };
    for (const SizeGroup &sizeGroup : sizeGroups) {
        // A digest that was not kept could belong to a further copy, so the whole set is passed
        // over and the answer marked incomplete.
        if (sizeGroup.unknown)
            result.isComplete = false;
        if (!sizeGroup.finished || sizeGroup.unknown)
            continue;
        for (const std::vector<size_t> &bucket : sizeGroup.buckets) {
            // The whole hash decides: a bucket of equal samples may split into several groups
            // here, or give none.
            std::map<QByteArray, std::vector<size_t>> byFull;
            for (size_t i : bucket)
                if (sizeGroup.fulls[i])
                    byFull[*sizeGroup.fulls[i]].push_back(i);
            for (auto &[hash, members] : byFull)
                if (members.size() >= 2)
                    if (std::optional<DuplicateGroup> group = makeGroup(sizeGroup.records, members, hash))
                        result.groups.append(std::move(*group));
        }
    }

    // A search from kept digests alone makes no new ones, so there is nothing to write back.
    if (source == DigestSource::contents)
        saveCache();
    // Groups with the largest extraLength come first; the fingerprint settles ties, so equal
    // results are listed in the same order each time.
    std::sort(result.groups.begin(), result.groups.end(),
              [](const DuplicateGroup &a, const DuplicateGroup &b) {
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

// Finds files of the library with equal contents within a deadline: by size first, then by a hash of
// three 16 KiB samples, then by a hash of the whole file. Hashes are kept in a cache file and reused while
// a file's size, modification and change times and inode stay the same. Hard links and whole reflinked clones
// are recognised, and copies whose removal would free nothing are left out.
#pragma once

#include "HomeLibrary/ContentHashing.h"
#include "HomeLibrary/Facts.h"
#include "HomeLibrary/Rule.h"
#include "OrvaneCore/Mutex.h"
#include "OrvaneSpec/Library/FileItem.h"
#include "OrvaneSpec/Library/LibraryRecords.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace orvane::library {

struct Fingerprint {
    quint64 size = 0;
    qint64 modified = 0;
    quint64 inode = 0;
    // The change time in nanoseconds since 1970: a file rewritten in place with its modification time
    // put back (cp -p, touch -r) keeps size, time and inode, but no program can set this one back.
    qint64 changed = 0;
    std::optional<QByteArray> sample;
    std::optional<QByteArray> full;
    bool operator==(const Fingerprint &) const = default;
};

// The cache file's form: one object from path to {"size","modified","inode","changed","sample"?,"full"?},
// the numbers whole numbers as written in the text (size and inode not negative), each digest 32 bytes in
// Base64. None when the text is not such an object (nothing of it is used then: the copies the duplicates
// page offers to remove are judged by these digests).
std::optional<QHash<QString, Fingerprint>> decodeFingerprints(const QByteArray &json);
QByteArray encodeFingerprints(const QHash<QString, Fingerprint> &fingerprints);

struct DuplicateScan {
    QList<DuplicateGroup> groups;
    bool isComplete = true;
    QDateTime at;
    qint64 candidates = 0;
    quint64 bytesRead = 0;
    double seconds = 0;
};

// Size at least 51,200 bytes, not a folder, not a package.
const Rule &duplicateCandidateRule();

// The library's one conversion of facts into the shared file record.
FileItem fileItem(const Facts &facts);

// Whether a search may read files' contents, or only answers from the digests the cache keeps.
enum class DigestSource { contents, keptOnly };

class Duplicates {
public:
    // Without a cache file nothing is read or written. `hashThreads` files are hashed at once; the groups
    // found do not depend on it; 0 takes one per core, up to eight.
    explicit Duplicates(std::optional<QString> cacheFile = std::nullopt, int hashThreads = 0);

    // With `keptOnly` no file's contents are read and the cache is not written: a set of equal sizes
    // with a file the cache holds no digest for (new, or changed since) is left out, and the scan is
    // then not complete; without a cache file that was read whole nothing is compared and the scan is
    // not complete either. A complete one is what a search that read every file would find.
    DuplicateScan scan(const QList<Facts> &candidates, const QString &downloads, HashDeadline deadline,
                       DigestSource source = DigestSource::contents);

    std::optional<Fingerprint> cachedFingerprint(const QString &path) const;
    void storeHash(const Record &record, HashMode mode, const QByteArray &digest);
    // Writes the cache, leaving out the entries of files that no longer exist; nothing while the cache
    // file has not been read (it could not be read for a moment: what it holds is kept).
    void saveCache();
    // Reads the cache file once it can be read: a failure of the moment is tried again at the next call.
    void loadCache();
    // Whether a cache file was read whole, so that a scan of kept digests alone can find anything; reads
    // the file first when it has not been read yet.
    bool hasKeptDigests();

private:
    Mutex<QHash<QString, Fingerprint>> m_fingerprints;
    std::optional<QString> m_cacheFile;
    Mutex<bool> m_loaded { false }; // the cache file was read or found missing: only then is it written
    Mutex<bool> m_cacheFound { false }; // the cache file was there and read whole
    int m_hashThreads;
};

} // namespace orvane::library

// The file that draws an icon of the desktop's icon theme, looked up by freedesktop.org's icon theme
// rules and answered from what is kept of each theme: its index read and parsed once, the listings of
// its folders kept, so that a look-up reads nothing of the disk once its themes are read. What is kept
// is looked at again at most every few seconds on a worker (a folder's or an index's times, device,
// inode and size), and read again where a theme's files changed: only the folders and indexes that
// changed are read again. Kept in a folder of the application's (`keepIn`), the listings and indexes
// last to a later start, which looks at each one's stamp instead of reading it. Any thread; a look-up
// that comes while its themes are being read waits for that reading instead of making its own.
#pragma once

#include "OrvaneCore/Mutex.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace orvane::platform {

// What the kept themes read of the disk, in one place, so that tests can count it.
class IconThemeDisk {
public:
    // Tells one state of a file or folder from another: a folder's time changes when an entry is
    // made, removed or renamed in it.
    struct Stamp {
        qint64 modified = 0; // nanoseconds since the epoch
        // The status change time: a folder given back an older modification time (an archive
        // unpacked, a copy that keeps times) still changes it.
        qint64 changed = 0;
        quint64 inode = 0;
        quint64 device = 0;
        qint64 size = 0;
        bool operator==(const Stamp &) const = default;
    };
    // A folder's entries, links followed: its files and its folders, by their names as bytes.
    struct Listing {
        Stamp stamp; // taken before the entries were read
        std::vector<QByteArray> files;
        std::vector<QByteArray> folders;
    };

    struct Index {
        Stamp stamp;
        QByteArray text;
    };

    virtual ~IconThemeDisk() = default;
    // A theme's index file: none when it is missing, is no regular file (never waiting on a FIFO) or
    // is larger than 1 MiB.
    virtual std::optional<Index> readIndex(const QString &path) = 0;
    // None when `folder` is no folder that can be read.
    virtual std::optional<Listing> list(const QString &folder) = 0;
    // None when nothing is at `path`.
    virtual std::optional<Stamp> stamp(const QString &path) = 0;

    // This computer's.
    static IconThemeDisk &real();
};

class IconThemes {
public:
    // Without `checkEvery` what is kept is looked at again only when `refresh` is called.
    explicit IconThemes(IconThemeDisk &disk = IconThemeDisk::real(),
                        std::optional<std::chrono::milliseconds> checkEvery = std::nullopt);
    ~IconThemes();
    IconThemes(const IconThemes &) = delete;
    IconThemes &operator=(const IconThemes &) = delete;

    // The process's, looked at again at most every five seconds.
    static IconThemes &shared();

    // The file that draws `icon`: a path as given (when it is a file); a name looked up in the theme
    // `theme`, each theme it inherits in turn (from the first index of each) and last "hicolor", in each
    // folder of `iconFolders` in order (`iconThemeFolders()` when empty), a scalable picture before the
    // largest fixed size, the first of equals in the index's order, then the folders' order, then
    // ".svg", ".png", ".xpm"; then the folders' own files of that name. Empty when none draws it.
    QString file(const QString &icon, const QString &theme, const QStringList &iconFolders = {});
    // Reads `theme`'s themes on a worker unless they are kept or being read, so that the first look-up
    // finds them read.
    void prepareLater(const QString &theme, const QStringList &iconFolders = {});

    // What is kept lasts in `folder`, in the file `keptFileName`: the readings from here on start from
    // what it holds (a folder whose stamp is as kept is not listed again), and what was read is written
    // there on a worker after each reading of the disk. `readOnly` reads the file but writes nothing,
    // for a folder that may not be the application's own yet; called again with `readAndWrite`, what
    // was read meanwhile is written. A file that is not a whole one of this user's is ignored and
    // written anew.
    enum class Keeping { readOnly, readAndWrite };
    void keepIn(const QString &folder, Keeping keeping = Keeping::readAndWrite);
    // Keeps nothing from here on, and returns once a write under way has ended: for the end of what
    // owns the folder (a window on a sandbox, a test's home), so that no write comes after it and makes
    // the folder again.
    void stopKeeping();
    static constexpr char keptFileName[] = "icon-themes.kept";
    // Looks at every folder and index kept and reads again the themes where one changed; true when
    // one did. Blocks.
    bool refresh();

    struct Kept;
    struct Known;

private:
    std::shared_ptr<const Kept> kept(const QString &theme, const QStringList &folders);
    void checkLater();
    std::shared_ptr<const Known> knownFromFile();
    void writeLater();
    void write();

    IconThemeDisk &m_disk;
    std::optional<std::chrono::milliseconds> m_checkEvery;
    struct Entry {
        QString theme;
        QStringList folders;
        std::shared_future<std::shared_ptr<const Kept>> reading;
    };
    Mutex<QHash<QString, Entry>> m_kept; // by theme and folders
    std::atomic<qint64> m_checkedAt; // steady clock, nanoseconds
    std::atomic<bool> m_checking { false };
    std::atomic<int> m_working { 0 }; // the workers that read or write for this object
    struct Keeper {
        QString folder;
        Keeping keeping = Keeping::readOnly;
        bool read = false; // the file was read (or found unusable)
        std::shared_ptr<const Known> known; // what it held
        bool unwritten = false; // read of the disk while nothing could be written
    };
    Mutex<Keeper> m_keeper;
    std::atomic<bool> m_writeAsked { false };
    Mutex<int> m_writes; // one write at a time; how many were made
};

} // namespace orvane::platform

// The file that draws an icon of the desktop's icon theme, looked up by freedesktop.org's icon theme
// rules and answered from what is kept of each theme: its index read and parsed once, the listings of
// its folders kept, so that a look-up reads nothing of the disk once its themes are read. What is kept
// is looked at again at most every few seconds on a worker (a folder's or an index's time, device and
// inode), and read again where a theme's files changed. Any thread; a look-up that comes while its
// themes are being read waits for that reading instead of making its own.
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
    // Looks at every folder and index kept and reads again the themes where one changed; true when
    // one did. Blocks.
    bool refresh();

    struct Kept;

private:
    std::shared_ptr<const Kept> kept(const QString &theme, const QStringList &folders);
    void checkLater();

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
    std::atomic<int> m_working { 0 }; // the workers that read for this object
};

} // namespace orvane::platform

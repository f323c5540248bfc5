// Stands in for the last-used dates macOS keeps on each file and app: the desktop's list of recently
// used files (the freedesktop bookmark list "recently-used.xbel" in $XDG_DATA_HOME), which records the
// files programs opened and which programs opened them. One reader serves the library and the tools.
#pragma once

#include "OrvaneCore/Mutex.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QIODevice;

namespace orvane::platform {

struct RecentUses {
    QHash<QString, QDateTime> files; // local path -> newest visit, in UTC
    QHash<QString, QDateTime> programs; // program name (the file name of its command) -> newest use, in UTC
};

// Reads one list. Each file's date is the newest of its visit (its modification when it has no visit)
// and the times its programs registered it. Dates become UTC whatever offset the list writes, so that
// they compare, hash and print as the other dates of a file's facts do. A damaged list gives what
// was read before the damage.
RecentUses readRecentUses(QIODevice &list);

class RecentlyUsed {
public:
    // The list of the user's desktop, at $XDG_DATA_HOME/recently-used.xbel (looked up again when the
    // list is looked at, so a changed data folder is followed).
    static RecentlyUsed &ofUser();
    // A list at a given path.
    explicit RecentlyUsed(QString file);

    // When the list last names a visit to the file; none when it does not name it.
    std::optional<QDateTime> lastVisit(const QString &path) const;
    // When the list last names a use by the program (the file name of its command, "gimp-2.10").
    std::optional<QDateTime> lastUse(const QString &program) const;

    // The newest reading. The file is looked at again at most once a second, and read again only when
    // its modification time changed; each thread keeps the reading it got for that second, so a walk
    // of many files neither looks at the list nor queues on its lock for each. No list is an empty
    // reading; a list that could not be read (no descriptor left, a read error, a FIFO at its name)
    // leaves the reading before and is read again at the next look.
    std::shared_ptr<const RecentUses> uses() const;

private:
    struct State {
        QString file; // the path last looked at
        QDateTime modified;
        std::chrono::steady_clock::time_point checkedAt {};
        std::shared_ptr<const RecentUses> uses = std::make_shared<const RecentUses>();
    };

    RecentlyUsed();
    QString file() const;
    // The thread's reading, valid until the thread asks again.
    const std::shared_ptr<const RecentUses> &keptUses() const;

    QString m_file; // empty for the user's list
    quint64 m_serial; // tells the readings threads keep of one list from another's
    mutable Mutex<State> m_state;
};

} // namespace orvane::platform

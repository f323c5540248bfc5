// A temporary home folder for tests that touch the real file system.
//
// HomeBuilder owns a fresh directory (made by QTemporaryDir under QDir::tempPath()) and fills it through
// chainable calls. Every call takes a path relative to the root; missing parent folders are made on the way.
// A call that fails does not stop the chain: it records a sentence in errors(), so a test states the
// layout first and then checks it once:
//
//     HomeBuilder home;
//     home.macHome()
//         .file("Downloads/report.pdf", QByteArray("%PDF-1.4"))
//         .originUrl("Downloads/report.pdf", "https://example.com/report.pdf")
//         .modified("Downloads/report.pdf", QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
//     ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
//     if (!home.skipReason().isEmpty())
//         GTEST_SKIP() << home.skipReason().toStdString();
//
// Things the file system refuses by design (user extended attributes on a file system without them, hard
// links where there are none) are not errors: they set skipReason() so the test can skip honestly.
//
// Limits:
// - Times: the modification and access times are set exactly (nanoseconds are not offered; the millisecond
//   of the QDateTime is kept). The birth time cannot be set on Linux; it is whatever the file system records
//   when the item is made. Making an item inside a folder changes that folder's modification time, so date
//   a folder after filling it.
// - Modes: unreadable() and mode() change the item itself and refuse symbolic links. Lock a folder after
//   filling it: a process that is not root cannot write into it afterwards. The destructor gives every
//   folder back to its owner (u+rwx) before the tree is removed, so locked parts never leak.
// - Root: tests and CI run as root, and root reads a mode-000 folder anyway. To see ordinary permissions,
//   call shareWithUnprivilegedUser() and run the part that must be refused through runUnprivileged().
// - Paths that leave the root ("../x", "/etc/x") are refused as errors; symlink() targets are free text.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <sys/types.h>

namespace orvane::testing {

// What runUnprivileged() brought back.
struct UnprivilegedResult {
    QByteArray output; // the bytes the body returned
    int exitCode = -1; // the child's exit status (0 when the body returned); 0 for an in-process run
    int signal = 0; // the signal that ended the child, 0 when it exited
    bool inChild = false; // true when the body ran in a child that dropped to the unprivileged user
    QString error; // why the body did not run or did not finish normally; empty when it did

    bool succeeded() const { return error.isEmpty() && signal == 0 && exitCode == 0; }
};

class HomeBuilder {
public:
    // The user and group that runUnprivileged() drops to: nobody and nogroup on Debian.
    static constexpr uid_t unprivilegedUid = 65534;
    static constexpr gid_t unprivilegedGid = 65534;

    // The root is made inside `parent` (by default QDir::tempPath(), which follows TMPDIR).
    explicit HomeBuilder(const QString &parent = QString());
    ~HomeBuilder();
    HomeBuilder(const HomeBuilder &) = delete;
    HomeBuilder &operator=(const HomeBuilder &) = delete;

    // The absolute, canonical path of the root folder; empty when it could not be made (see errors()).
    QString root() const { return m_root; }
    // The absolute path of `relative` inside the root ("" and "." are the root itself). Pure: makes nothing.
    QString path(const QString &relative) const;

    // Folders, with every missing parent.
    HomeBuilder &folder(const QString &relative);
    // A file of `size` bytes that reads as zeros. It is sparse (no blocks on disk); pass content for real
    // data.
    HomeBuilder &file(const QString &relative, qint64 size = 0);
    // A file holding exactly `content`. Replaces an existing file.
    HomeBuilder &file(const QString &relative, const QByteArray &content);

    // The modification or access time of an existing item; a symbolic link gets its own time, not its
    // target's.
    HomeBuilder &modified(const QString &relative, const QDateTime &time);
    HomeBuilder &accessed(const QString &relative, const QDateTime &time);

    // An extended attribute on an existing item (the target of a symbolic link). Any name is passed through;
    // user.* names are the ones a test needs. When the file system refuses user attributes, skipReason() says
    // so.
    HomeBuilder &xattr(const QString &relative, const QByteArray &name, const QByteArray &value);
    // user.xdg.origin.url and user.xdg.referrer.url: where a browser says a download came from.
    HomeBuilder &originUrl(const QString &relative, const QString &url);
    HomeBuilder &referrerUrl(const QString &relative, const QString &url);

    // A symbolic link at `relative` whose text is `target` exactly: relative to the link's folder, an
    // absolute path (inside the root via path(), or anywhere outside it) or a name that does not exist
    // (dangling).
    HomeBuilder &symlink(const QString &relative, const QString &target);
    // A second name `relative` for the existing file `existing` (both inside the root).
    HomeBuilder &hardLink(const QString &relative, const QString &existing);

    // `levels` folders, each named `name`, one inside the other below `relative` (made when missing), and
    // in the deepest one a file named `leaf` holding `content` when a leaf is named. Made relative to each
    // parent, so the chain may go deeper than the longest path; the destructor removes it without paths.
    HomeBuilder &folderChain(const QString &relative, int levels, const QByteArray &name,
                             const QByteArray &leaf = {}, const QByteArray &content = {});

    // Mode 000 on an existing file or folder.
    HomeBuilder &unreadable(const QString &relative);
    // Any permission bits (such as 0555 for a folder that cannot be written) on an existing file or folder.
    HomeBuilder &mode(const QString &relative, mode_t mode);

    // A folder shaped like a macOS home folder: Desktop, Documents, Downloads, Pictures, Movies, Music,
    // Public, Applications, .Trash and the usual Library folders (Application Support, Caches, Containers,
    // Group Containers, LaunchAgents, Logs, Mail, Mobile Documents, Preferences).
    HomeBuilder &macHome();

    // When root: gives the whole tree, and every item made afterwards, to the unprivileged user, so that a
    // body run by runUnprivileged() stands to it as a user stands to their own home folder (owner of
    // everything, and refused by mode 000 all the same). Records an error when a folder above the root is not
    // searchable by that user (then set TMPDIR to a folder under /tmp, or make the builder inside a shared
    // builder's root). Does nothing when not root.
    HomeBuilder &shareWithUnprivilegedUser();

    bool ok() const { return m_errors.isEmpty(); }
    QStringList errors() const { return m_errors; }
    QString errorText() const { return m_errors.join(QLatin1Char('\n')); }
    // Non-empty when the file system refused something it is allowed to refuse (user extended attributes,
    // hard links): the test should GTEST_SKIP with this text.
    QString skipReason() const { return m_skipReason; }

    // Runs `body` without root privileges and brings back the bytes it returns.
    //
    // When the process is root, a forked child drops to unprivilegedUid/unprivilegedGid (setgroups(0),
    // setgid, setuid), checks that the drop took effect and that root cannot be regained, runs the body,
    // writes its bytes to a pipe and ends with _exit, so no destructor, atexit handler or stdio buffer of
    // the test process runs twice. When the process is not root, the body simply runs in-process.
    //
    // Limits of the child (fork copies only the calling thread):
    // - Keep the body to plain work: POSIX calls, QByteArray/QString/QFile/QDir and the code under test used
    //   synchronously. No event loop, timers, signals across threads, QThreadPool/QtConcurrent, coroutines,
    //   and nothing that another thread of the test process might have held locked at the fork.
    // - GoogleTest assertions inside the body are lost: return what you saw and assert in the test.
    // - The body must return, not exit: in-process, exit() would end the test run. A body that throws is
    //   reported as an error.
    // - The child keeps root's environment (HOME, TMPDIR) and working folder; it can reach only what the
    //   unprivileged user may reach (see shareWithUnprivilegedUser()).
    // - A child that has not finished after `timeout` is killed and reported as an error. An in-process run
    //   has no time limit.
    // - A child that ends with status 126 and no output is taken for a body that threw.
    static UnprivilegedResult runUnprivileged(const std::function<QByteArray()> &body,
                                              std::chrono::milliseconds timeout = std::chrono::seconds(30));

    // True when this process runs as root, where mode 000 does not stop reading.
    static bool isRoot();

private:
    bool resolve(const QString &relative, QByteArray *absolute);
    bool makeParents(const QString &relative);
    bool makeFolders(const QString &clean);
    void adopt(const QByteArray &absolute);
    void setTime(const QString &relative, const QDateTime &time, bool modification);
    void fail(const QString &what, const QString &relative, int error);
    void refuse(const QString &what, int error);

    QTemporaryDir m_dir;
    QString m_root;
    QStringList m_errors;
    QString m_skipReason;
    bool m_shared = false;
};

} // namespace orvane::testing

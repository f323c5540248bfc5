// The maker of the thumbnail cache. No file is decoded inside the application: a picture comes from the
// freedesktop thumbnail cache (shared with the file manager; valid only while its Thumb::URI and
// Thumb::MTime name the file as it is now), or else from the thumbnail helper, a program of this
// project with limits on memory and processor time, which also stores what it makes in that cache. A
// helper serves one picture after another (its start is paid once), at most as many helpers as the
// processors this process may run on; one that crashes or runs past the time limit is killed, which loses
// only the picture it was making, and the next picture goes to a fresh one. A file the helper could not
// picture is remembered in the cache's fail folder while it stays as it is, so that no helper starts for it
// again; only a file whose data the readers report as no picture they read is remembered so, never one that
// failed for the moment. Each serving helper is reaped as soon as it ends. Files inside an app's private
// library and files on FUSE or network storage get no picture; icon mode is the icon theme's icon for the
// type.
#pragma once

#include "OrvaneDesign/Files/ThumbnailCache.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

namespace orvane::design {

class ThumbnailMaker final : public ThumbnailMaking {
public:
    struct Options {
        QString cacheRoot; // holds the size folders "normal", "large", "x-large" and "xx-large"
        QString helper; // the helper program
        // Counted in the helper's own time (Platform/HelperClock.h), not in the time a busy machine adds.
        std::chrono::milliseconds timeLimit { 10'000 };

        // $XDG_CACHE_HOME/thumbnails and the helper of the running program (`helperFor`).
        static Options forHome();
        // The helper of a program in `programFolder`: beside it, else in the helper folder as seen from
        // the installed program, else the missing file beside it (the helper's work then fails). Never a
        // place recorded when the program was built: a copy installed elsewhere runs only its own helper.
        static QString helperFor(const QString &programFolder);
        // A sandbox keeps its thumbnails inside its support folder.
        static Options forSandbox(const QString &supportFolder);
    };

    explicit ThumbnailMaker(Options options);

    void make(const QUrl &file, int pixels, bool iconMode, CancellationFlag cancel, Done done) override;

    // The largest side of the cache's size folder for a pixel count.
    static int folderPixels(int pixels);
    // Where the freedesktop cache keeps the picture of a file at that size: the MD5 of its URI.
    static QString cachedPath(const QString &cacheRoot, const QString &path, int pixels);
    // The text chunks before a PNG's picture data, by key (Qt's reader cannot read keys with a colon).
    static QHash<QByteArray, QByteArray> pngTexts(QByteArrayView png);
    // The cached picture of the file when it is valid for the file as it is now.
    static std::optional<QImage> readCached(const QString &cacheRoot, const QString &path, int pixels);
    // Whether the cache remembers that the helper could not picture the file as it is now.
    static bool knownWithoutPicture(const QString &cacheRoot, const QString &path);
    // How a run of the helper ended: with its output, failed (a non-zero exit, a crash or too much
    // output), or stopped (did not start, ran past the time limit or was cancelled).
    struct HelperRun {
        enum class End { finished, failed, stopped };
        End end = End::failed;
        QByteArray output;
    };
    // Runs the helper with these arguments, writing `input` to it when not null; blocking.
    static HelperRun runProgram(const Options &options, const QStringList &arguments, const QByteArray &input,
                                const CancellationFlag &cancel);
    // Asks a serving helper for the picture of a file, or of picture bytes when `path` is empty; blocking,
    // off the main thread.
    // A helper that did not start, ran past the time limit or was cancelled gives a making that does
    // not last, as does one that found no picture this time only (a read error, memory, the file written
    // while it was read).
    static ThumbnailMade runHelper(const Options &options, const QString &path, const QByteArray &bytes,
                                   int pixels, const CancellationFlag &cancel);
    // How long a helper told to end is given before it is killed.
    static constexpr std::chrono::milliseconds endingGrace { 2'000 };
    // Ends the serving helpers that wait for a request (they end by themselves after a while idle), and
    // waits for their ends; one that has not ended after `grace` is killed.
    static void endIdleHelpers(std::chrono::milliseconds grace = endingGrace);
    // How many serving helpers this process started.
    static int helpersStarted();

    const Options &options() const { return m_options; }

    // Removes the fail folders of earlier helpers (platform::thumbnails::earlierFailedFolders) from the
    // cache at `cacheRoot`, through its open "fail" folder: a link at their name goes as a link, and a
    // "fail" that is a link is not entered. Blocking; a maker does it once, before its first picture.
    static void removeEarlierFailures(const QString &cacheRoot);

private:
    Options m_options;
    std::shared_ptr<std::once_flag> m_earlierFailuresRemoved = std::make_shared<std::once_flag>();
};

} // namespace orvane::design

#include "OrvaneDesign/Files/ThumbnailMaker.h"

#include "OrvaneCore/FileDescriptor.h"
#include "OrvaneCore/FileReading.h"
#include "OrvaneDesign/Icons/IconPictures.h"
#include "OrvaneDesign/Icons/SystemIcon.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "OrvaneSpec/Tools/AppLibraries.h"
#include "Platform/ContentTypes.h"
#include "Platform/HelperClock.h"
#include "Platform/HelperModules.h"
#include "Platform/OnThisMachine.h"
#include "Platform/OpenFolder.h"
#include "Platform/Paths.h"
#include "Platform/ThreadScheduling.h"
#include "Platform/ThumbnailCachePaths.h"
#include "Platform/TreeRemoval.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <variant>
#include <vector>

namespace orvane::design {

namespace {

constexpr qint64 largestCachedFile = 8 * 1024 * 1024;
constexpr qint64 largestHelperOutput = 32 * 1024 * 1024;
// A serving helper ends itself after 30 seconds without a request; one idle for longer than this is not
// asked again, so that no request meets a helper on its way out.
constexpr qint64 reusedIdleMilliseconds = 20'000;

// One serving helper (`orvane-thumbnailer --serve`), and the application's end of its socket.
struct Server {
    pid_t pid = -1;
    int socket = -1;
    bool fonts = false;
    QElapsedTimer idle;
};

// The environment of a helper: the application's, with the offscreen platform and one thread for the
// text recogniser's OpenMP runtime, which reads this when the helper starts: the helper runs beside the
// application under a processor-time limit.
QProcessEnvironment helperEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    return environment;
}

std::optional<Server> startServer(const QString &program, bool fonts)
{
    int ends[2] = { -1, -1 };
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const QByteArray path = QFile::encodeName(program);
    QByteArray serve("--serve");
    QByteArray withFonts("--fonts");
    char *arguments[]
        = { const_cast<char *>(path.constData()), serve.data(), fonts ? withFonts.data() : nullptr, nullptr };
    const QStringList variables = helperEnvironment().toStringList();
    std::vector<QByteArray> texts;
    texts.reserve(size_t(variables.size()));
    std::vector<char *> environment;
    for (const QString &variable : variables) {
        texts.push_back(QFile::encodeName(variable));
        environment.push_back(texts.back().data());
    }
    environment.push_back(nullptr);
    pid_t pid = -1;
    const int failed
        = ::posix_spawn(&pid, path.constData(), &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (failed != 0) {
        ::close(ends[0]);
        return std::nullopt;
    }
    ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    Server server;
    server.pid = pid;
    server.socket = ends[0];
    server.fonts = fonts;
    return server;
}

// Ends helpers: killed where they may be busy, else told by the end of their input, and killed too when
// they have not ended after `grace`. All are told first, so that they end side by side. An idle helper's
// socket is closed only once the reaper was woken: a socket that another thread's poll waits on stays
// open until that poll returns, and the helper would not see the end of its input until it was killed.
void endServers(const std::vector<Server> &servers, bool kill,
                std::chrono::milliseconds grace = ThumbnailMaker::endingGrace)
{
    for (const Server &server : servers) {
        if (kill)
            ::kill(server.pid, SIGKILL);
        ::close(server.socket);
    }
    QElapsedTimer waited;
    waited.start();
    for (const Server &server : servers) {
        bool killed = kill;
        for (;;) {
            const pid_t ended = ::waitpid(server.pid, nullptr, killed ? 0 : WNOHANG);
            if (ended == server.pid || (ended < 0 && errno != EINTR))
                break;
            if (ended == 0 && waited.elapsed() > grace.count()) {
                ::kill(server.pid, SIGKILL);
                killed = true;
            } else if (ended == 0) {
                QThread::msleep(5);
            }
        }
    }
}

void endServer(const Server &server, bool kill)
{
    endServers({ server }, kill);
}

// The serving helpers of one helper program: at most as many as the processors the process may run on
// (those on their way out not counted), each serving one picture at a time. A helper that crashed, ran
// out of time or was stopped is ended, and the next request goes to another.
class Servers {
public:
    static Servers &of(const QString &program)
    {
        static QMutex lock;
        // Kept for the process: pool workers may still ask as it ends.
        static auto *all = new std::map<QString, std::unique_ptr<Servers>>;
        const QMutexLocker locked(&lock);
        std::unique_ptr<Servers> &servers = (*all)[program];
        if (!servers)
            servers = std::make_unique<Servers>(program);
        return *servers;
    }
    static void endAllIdle(std::chrono::milliseconds grace)
    {
        // Each is kept for the process: the list is copied so that a helper program asked for the first
        // time meanwhile does not wait for these ends.
        std::vector<Servers *> all;
        {
            const QMutexLocker locked(&registryLock());
            all = registered();
        }
        for (Servers *servers : all)
            servers->endIdle(grace);
    }

    explicit Servers(QString program)
        : m_program(std::move(program))
        , m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
        {
            const QMutexLocker locked(&registryLock());
            registered().push_back(this);
        }
        // Kept for the process, as the helpers' pool is.
        std::thread([this] { reapEnded(); }).detach();
    }

    // A helper for one request, started when none is idle and there is room; waits for one to be free
    // otherwise. None when cancelled, or when the helper cannot be started. A helper is never ended with
    // the lock held: its end may take up to its grace, and every other request would wait for it.
    std::optional<Server> take(bool fonts, const CancellationFlag &cancel)
    {
        QMutexLocker locked(&m_lock);
        for (;;) {
            if (cancel.isCancelled())
                return std::nullopt;
            for (auto at = m_idle.end(); at != m_idle.begin();) {
                --at;
                if (fonts && !at->fonts)
                    continue;
                Server server = *at;
                m_idle.erase(at);
                wakeReaper();
                if (isAlive(server))
                    return server;
                leave(1);
                locked.unlock();
                endServer(server, true);
                locked.relock();
                at = m_idle.end();
            }
            if (m_live < platform::processorsToRunOn()) {
                ++m_live;
                locked.unlock();
                std::optional<Server> server = startServer(m_program, fonts);
                locked.relock();
                if (server) {
                    ++s_started;
                    return server;
                }
                leave(1);
                return std::nullopt;
            }
            // All the room is taken by idle helpers without fonts: one of them makes way.
            if (fonts && !m_idle.empty()) {
                const Server leaving = m_idle.front();
                m_idle.erase(m_idle.begin());
                wakeReaper();
                leave(1);
                locked.unlock();
                endServer(leaving, false);
                locked.relock();
                continue;
            }
            m_free.wait(&m_lock, 100);
        }
    }
    void giveBack(Server server)
    {
        const QMutexLocker locked(&m_lock);
        server.idle.start();
        m_idle.push_back(server);
        wakeReaper();
        m_free.wakeOne();
    }
    void end(const Server &server, bool kill)
    {
        {
            const QMutexLocker locked(&m_lock);
            leave(1);
        }
        endServer(server, kill);
    }
    void endIdle(std::chrono::milliseconds grace)
    {
        std::vector<Server> leaving;
        {
            const QMutexLocker locked(&m_lock);
            leaving.swap(m_idle);
            wakeReaper();
            leave(int(leaving.size()));
        }
        endServers(leaving, false, grace);
    }

    static inline std::atomic<int> s_started { 0 };

private:
    static QMutex &registryLock()
    {
        static QMutex lock;
        return lock;
    }
    static std::vector<Servers *> &registered()
    {
        static auto *servers = new std::vector<Servers *>;
        return *servers;
    }
    // Reaps each idle helper as it ends (it does after a while without requests, or when something kills
    // it), so that none stays behind as a defunct process until the next request looks at it; one that
    // writes out of turn is ended too. Waits on the idle helpers' sockets, which an ended helper closes,
    // and on a wake-up whenever the idle ones change. Runs on a thread of its own for the process.
    void reapEnded()
    {
        for (;;) {
            std::vector<pollfd> watched { { m_wake.get(), POLLIN, 0 } };
            {
                const QMutexLocker locked(&m_lock);
                for (const Server &server : m_idle)
                    watched.push_back({ server.socket, POLLIN, 0 });
            }
            ::poll(watched.data(), nfds_t(watched.size()), -1);
            eventfd_t woken = 0;
            ::eventfd_read(m_wake.get(), &woken);
            // A socket polled above may have been taken since: only the helpers idle now are judged.
            std::vector<Server> leaving;
            {
                const QMutexLocker locked(&m_lock);
                for (auto at = m_idle.begin(); at != m_idle.end();) {
                    pollfd state { at->socket, POLLIN, 0 };
                    if (::poll(&state, 1, 0) == 0) {
                        ++at;
                        continue;
                    }
                    leaving.push_back(*at);
                    at = m_idle.erase(at);
                }
                leave(int(leaving.size()));
            }
            endServers(leaving, true);
        }
    }
    // Helpers on their way out leave their room to others at once: they serve no more, and one may take
    // its grace to end. Called with the lock held.
    void leave(int count)
    {
        m_live -= count;
        m_free.wakeAll();
    }
    void wakeReaper() { ::eventfd_write(m_wake.get(), 1); }

    // An idle helper that ended (it does after a while without requests) or wrote out of turn is not
    // asked again.
    static bool isAlive(const Server &server)
    {
        if (server.idle.isValid() && server.idle.elapsed() > reusedIdleMilliseconds)
            return false;
        pollfd state { server.socket, POLLIN, 0 };
        return ::poll(&state, 1, 0) == 0;
    }

    QString m_program;
    FileDescriptor m_wake; // an eventfd that wakes the reaper
    QMutex m_lock;
    QWaitCondition m_free;
    std::vector<Server> m_idle;
    int m_live = 0;
};

// What one request to a serving helper gave.
struct Served {
    enum class End { answered, failed, stopped };
    End end = End::failed;
    quint32 status = 2;
    QByteArray png;
};

// Sends one request and waits for its answer, within the time limit counted in the helper's own time.
Served ask(Servers &servers, const Server &server, const QByteArray &request, std::chrono::milliseconds limit,
           const CancellationFlag &cancel)
{
    const platform::HelperClock clock(server.pid, limit);
    qsizetype sent = 0;
    QByteArray answer;
    constexpr qsizetype header = 2 * sizeof(quint32);
    for (;;) {
        if (answer.size() >= header) {
            quint32 words[2] = {};
            std::memcpy(words, answer.constData(), sizeof words);
            if (words[1] > largestHelperOutput) {
                servers.end(server, true);
                return { Served::End::failed };
            }
            if (answer.size() >= header + qsizetype(words[1])) {
                Served served { Served::End::answered, words[0] & 0xff, answer.sliced(header) };
                if (words[0] & 256)
                    servers.end(server, false);
                else
                    servers.giveBack(server);
                return served;
            }
        }
        if (cancel.isCancelled() || clock.hasExpired()) {
            servers.end(server, true);
            return { Served::End::stopped };
        }
        pollfd state { server.socket, short(POLLIN | (sent < request.size() ? POLLOUT : 0)), 0 };
        if (::poll(&state, 1, 50) < 0 && errno != EINTR) {
            servers.end(server, true);
            return { Served::End::failed };
        }
        if ((state.revents & POLLOUT) && sent < request.size()) {
            const ssize_t put = ::send(server.socket, request.constData() + sent,
                                       size_t(request.size() - sent), MSG_NOSIGNAL);
            if (put > 0)
                sent += put;
            else if (put < 0 && errno != EAGAIN && errno != EINTR) {
                servers.end(server, true);
                return { Served::End::failed };
            }
        }
        if (state.revents & (POLLIN | POLLHUP | POLLERR)) {
            char chunk[65'536];
            const ssize_t got = ::recv(server.socket, chunk, sizeof chunk, 0);
            if (got > 0) {
                answer.append(chunk, got);
            } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
                // The helper crashed, or was killed by its limits: this picture only is lost.
                servers.end(server, true);
                return { Served::End::failed };
            }
        }
    }
}

QByteArray requestOf(int side, const QString &cacheRoot, const QString &path, const QByteArray &bytes)
{
    const QByteArray root = path.isEmpty() ? QByteArray() : QFile::encodeName(cacheRoot);
    const QByteArray file = QFile::encodeName(path);
    const quint32 header[4]
        = { quint32(side), quint32(root.size()), quint32(file.size()), quint32(bytes.size()) };
    QByteArray request(reinterpret_cast<const char *>(header), sizeof header);
    request.append(root).append(file).append(bytes);
    return request;
}

} // namespace

ThumbnailMaker::Options ThumbnailMaker::Options::forHome()
{
    Options options;
    options.cacheRoot = platform::joinPath(
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation), QStringLiteral("thumbnails"));
    options.helper = helperFor(QCoreApplication::applicationDirPath());
    return options;
}

QString ThumbnailMaker::Options::helperFor(const QString &programFolder)
{
    const QString beside = platform::joinPath(programFolder, platform::thumbnails::helperName);
    const QString installed
        = platform::joinPath(platform::helpersFolder(programFolder), platform::thumbnails::helperName);
    return QFileInfo::exists(beside) || !QFileInfo::exists(installed) ? beside : installed;
}

ThumbnailMaker::Options ThumbnailMaker::Options::forSandbox(const QString &supportFolder)
{
    Options options = forHome();
    options.cacheRoot = platform::joinPath(supportFolder, QStringLiteral("thumbnails"));
    return options;
}

ThumbnailMaker::ThumbnailMaker(Options options)
    : m_options(std::move(options))
{
}

void ThumbnailMaker::removeEarlierFailures(const QString &cacheRoot)
{
    if (cacheRoot.isEmpty())
        return;
    const platform::Folder root(
        ::open(QFile::encodeName(cacheRoot).constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC));
    if (root.descriptor() < 0)
        return;
    const auto fail = platform::openBelow(root, QStringLiteral("fail"));
    if (!std::holds_alternative<platform::FolderRef>(fail))
        return;
    // What could not go is tried again at the next start.
    for (const QString &name : platform::thumbnails::earlierFailedFolders())
        (void)platform::treeRemoval::removeEntry(std::get<platform::FolderRef>(fail)->descriptor(),
                                                 QFile::encodeName(name));
}

int ThumbnailMaker::folderPixels(int pixels)
{
    return platform::thumbnails::folderPixels(pixels);
}

QString ThumbnailMaker::cachedPath(const QString &cacheRoot, const QString &path, int pixels)
{
    return platform::thumbnails::cachedPath(cacheRoot, path, pixels);
}

QHash<QByteArray, QByteArray> ThumbnailMaker::pngTexts(QByteArrayView png)
{
    QHash<QByteArray, QByteArray> texts;
    if (!png.startsWith(QByteArrayView("\x89PNG\r\n\x1a\n", 8)))
        return texts;
    qsizetype at = 8;
    while (at + 8 <= png.size()) {
        const auto byte = [&png](qsizetype i) { return quint32(quint8(png[i])); };
        const quint32 length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
        const QByteArrayView type = png.sliced(at + 4, 4);
        if (type == "IDAT" || type == "IEND" || length > quint32(png.size() - at - 12))
            break;
        if (type == "tEXt") {
            const QByteArrayView body = png.sliced(at + 8, qsizetype(length));
            const qsizetype nul = body.indexOf('\0');
            if (nul > 0)
                texts.insert(body.first(nul).toByteArray(), body.sliced(nul + 1).toByteArray());
        }
        at += 12 + qsizetype(length);
    }
    return texts;
}

namespace {

// The PNG of the cache's entry `entry` when it names `path` as the file is now.
std::optional<QByteArray> validEntry(const QString &entry, const QString &path)
{
    struct stat file { };
    if (::stat(QFile::encodeName(path).constData(), &file) != 0)
        return std::nullopt;
    // Only a small regular file of this user, checked on what was opened (no link followed, no wait on a
    // pipe): the cache is shared with the desktop's own programs.
    const Expected<OpenedFile, FileReadFailure> opened
        = openFileToRead(entry, { .links = FileToRead::Links::refuse, .sizeLimit = largestCachedFile });
    if (!opened || opened->facts.st_uid != ::geteuid())
        return std::nullopt;
    Expected<QByteArray, FileReadFailure> png = readStart(*opened, largestCachedFile);
    if (!png)
        return std::nullopt;
    const QHash<QByteArray, QByteArray> texts = ThumbnailMaker::pngTexts(*png);
    if (texts.value("Thumb::URI") != platform::thumbnails::fileUri(path).toUtf8()
        || texts.value("Thumb::MTime") != QByteArray::number(qint64(file.st_mtime)))
        return std::nullopt;
    return std::move(png).value();
}

} // namespace

bool ThumbnailMaker::knownWithoutPicture(const QString &cacheRoot, const QString &path)
{
    return validEntry(platform::thumbnails::failedPath(cacheRoot, path), path).has_value();
}

std::optional<QImage> ThumbnailMaker::readCached(const QString &cacheRoot, const QString &path, int pixels)
{
    std::optional<QByteArray> png = validEntry(cachedPath(cacheRoot, path, pixels), path);
    if (!png)
        return std::nullopt;
    QBuffer buffer(&*png);
    QImageReader reader(&buffer, "png");
    reader.setAllocationLimit(64);
    const int side = folderPixels(pixels);
    if (!reader.canRead() || reader.size().width() > side || reader.size().height() > side)
        return std::nullopt;
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

ThumbnailMaker::HelperRun ThumbnailMaker::runProgram(const Options &options, const QStringList &arguments,
                                                     const QByteArray &input, const CancellationFlag &cancel)
{
    QProcess helper;
    helper.setProcessEnvironment(helperEnvironment());
    helper.start(options.helper, arguments);
    if (!helper.waitForStarted(5'000))
        return { HelperRun::End::stopped, {} };
    if (!input.isNull()) {
        helper.write(input);
        helper.closeWriteChannel();
    }
    // The limit counts the helper's own time: a busy machine makes a helper late, not stopped.
    const platform::HelperClock clock(helper.processId(), options.timeLimit);
    while (!helper.waitForFinished(50)) {
        if (helper.state() == QProcess::NotRunning)
            break;
        if (cancel.isCancelled() || clock.hasExpired() || helper.bytesAvailable() > largestHelperOutput) {
            const bool tooMuch = helper.bytesAvailable() > largestHelperOutput;
            helper.kill();
            helper.waitForFinished(1'000);
            return { tooMuch ? HelperRun::End::failed : HelperRun::End::stopped, {} };
        }
    }
    if (helper.exitStatus() != QProcess::NormalExit || helper.exitCode() != 0)
        return { HelperRun::End::failed, {} };
    return { HelperRun::End::finished, helper.readAllStandardOutput() };
}

ThumbnailMade ThumbnailMaker::runHelper(const Options &options, const QString &path, const QByteArray &bytes,
                                        int pixels, const CancellationFlag &cancel)
{
    if (path.isEmpty() && bytes.size() > 256 * 1024 * 1024)
        return std::nullopt;
    Servers &servers = Servers::of(options.helper);
    const QByteArray request = requestOf(folderPixels(pixels), options.cacheRoot, path, bytes);
    Served served;
    // A picture that may draw text goes to a helper with fonts.
    for (const bool fonts : { false, true }) {
        const std::optional<Server> server = servers.take(fonts, cancel);
        if (!server)
            return ThumbnailMade::notNow();
        served = ask(servers, *server, request, options.timeLimit, cancel);
        if (served.end != Served::End::answered || served.status != 3 || server->fonts)
            break;
    }
    // Stopped, or no picture this time only (a read error, memory, the file written while it was read).
    if (served.end == Served::End::stopped || (served.end == Served::End::answered && served.status == 4))
        return ThumbnailMade::notNow();
    if (served.end == Served::End::failed || served.status != 0)
        return std::nullopt;
    QBuffer buffer(&served.png);
    QImageReader reader(&buffer, "png");
    reader.setAllocationLimit(64);
    const int side = folderPixels(pixels);
    if (reader.size().width() > side || reader.size().height() > side)
        return std::nullopt;
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

void ThumbnailMaker::endIdleHelpers(std::chrono::milliseconds grace)
{
    Servers::endAllIdle(grace);
}

int ThumbnailMaker::helpersStarted()
{
    return Servers::s_started;
}

void ThumbnailMaker::make(const QUrl &file, int pixels, bool iconMode, CancellationFlag cancel, Done done)
{
    const QString path = platform::urlPath(file);
    if (appLibraries::isInsideLibrary(path)) {
        done(std::nullopt);
        return;
    }
    if (iconMode) {
        const QString type = platform::ContentType::forPath(path, platform::isFolder(path)).identifier();
        // An app or an internet location draws its own icon; any other item its type's.
        const QIcon icon = SystemIcon::ownIcon(path).value_or(SystemIcon::shared().type(type));
        // Kept drawn at this size (this thread is the main one), a later start reads the small picture
        // instead of decoding the theme's large file again.
        const QImage image = IconPictures::shared().picture(icon, QSize(pixels, pixels), 1.0);
        done(image.isNull() ? std::nullopt : std::optional(image));
        return;
    }
    poolFor(Quality::programs)
        .start([options = m_options, removed = m_earlierFailuresRemoved, path, pixels, cancel,
                done = std::move(done)] {
            std::call_once(*removed, [&options] { removeEarlierFailures(options.cacheRoot); });
            // Files that are not on this machine are never read, so never pictured; nor is a pipe, a socket
            // or a device (a helper would wait on a pipe until its time ran out).
            if (cancel.isCancelled() || !platform::isOnThisMachine(path) || platform::isFolder(path)
                || platform::isSpecialFile(path)) {
                done(std::nullopt);
                return;
            }
            if (std::optional<QImage> cached = readCached(options.cacheRoot, path, pixels)) {
                done(std::move(cached));
                return;
            }
            // A file the helper could not picture as it is now, or a movie without the program that makes
            // its frame: no helper is started for it.
            if (knownWithoutPicture(options.cacheRoot, path)
                || (platform::ContentType::forPath(path).conformsTo(QStringLiteral("public.movie"))
                    && platform::thumbnails::movieFrameProgram().isEmpty())) {
                done(std::nullopt);
                return;
            }
            done(runHelper(options, path, {}, pixels, cancel));
        });
}

} // namespace orvane::design

#include "OrvaneDesign/Files/ThumbnailMaker.h"

#include "OrvaneDesign/Icons/SystemIcon.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "OrvaneSpec/Tools/AppLibraries.h"
#include "Platform/ContentTypes.h"
#include "Platform/HelperClock.h"
#include "Platform/OnThisMachine.h"
#include "Platform/Paths.h"
#include "Platform/ThumbnailCachePaths.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>

namespace orvane::design {

namespace {

constexpr qint64 largestCachedFile = 8 * 1024 * 1024;
constexpr qint64 largestHelperOutput = 32 * 1024 * 1024;

} // namespace

ThumbnailMaker::Options ThumbnailMaker::Options::forHome()
{
    Options options;
    options.cacheRoot = platform::joinPath(
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation), QStringLiteral("thumbnails"));
    const QString program = QCoreApplication::applicationDirPath();
    const QString beside = platform::joinPath(program, QStringLiteral("orvane-thumbnailer"));
    const QString installed
        = QDir::cleanPath(platform::joinPath(program, QStringLiteral(ORVANE_THUMBNAILER_FROM_PROGRAM)));
    options.helper = QFileInfo::exists(beside) || !QFileInfo::exists(installed) ? beside : installed;
#ifdef ORVANE_THUMBNAILER_BUILT
    if (!QFileInfo::exists(options.helper))
        options.helper = QStringLiteral(ORVANE_THUMBNAILER_BUILT);
#endif
    return options;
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

int ThumbnailMaker::folderPixels(int pixels)
{
    return platform::thumbnails::folderPixels(pixels);
}

QString ThumbnailMaker::folderName(int pixels)
{
    return platform::thumbnails::folderName(pixels);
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

std::optional<QImage> ThumbnailMaker::readCached(const QString &cacheRoot, const QString &path, int pixels)
{
    struct stat file { };
    if (::stat(QFile::encodeName(path).constData(), &file) != 0)
        return std::nullopt;
    const QString thumbnail = cachedPath(cacheRoot, path, pixels);
    struct stat cached { };
    // Only a small regular file of this user: the cache is shared with the desktop's own programs.
    if (::lstat(QFile::encodeName(thumbnail).constData(), &cached) != 0 || !S_ISREG(cached.st_mode)
        || cached.st_uid != ::geteuid() || cached.st_size > largestCachedFile)
        return std::nullopt;
    QFile stored(thumbnail);
    if (!stored.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray png = stored.read(largestCachedFile);
    const QHash<QByteArray, QByteArray> texts = pngTexts(png);
    if (texts.value("Thumb::URI") != platform::thumbnails::fileUri(path).toUtf8()
        || texts.value("Thumb::MTime") != QByteArray::number(qint64(file.st_mtime)))
        return std::nullopt;
    QBuffer buffer(&png);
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
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // One thread for the text recogniser's OpenMP runtime, which reads this when the helper starts: the
    // helper runs beside the application under a processor-time limit.
    environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    helper.setProcessEnvironment(environment);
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
    QStringList arguments { QStringLiteral("--size"), QString::number(folderPixels(pixels)) };
    if (path.isEmpty()) {
        arguments << QStringLiteral("-");
    } else {
        arguments << QStringLiteral("--cache") << options.cacheRoot << path;
    }
    // Bytes are always written (an empty array too), so the helper reads to their end and never waits.
    const QByteArray input = !path.isEmpty() ? QByteArray() : bytes.isNull() ? QByteArray("") : bytes;
    HelperRun run = runProgram(options, arguments, input, cancel);
    if (run.end == HelperRun::End::stopped)
        return ThumbnailMade::notNow();
    if (run.end == HelperRun::End::failed)
        return std::nullopt;
    QBuffer buffer(&run.output);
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

ThumbnailMade ThumbnailMaker::pictureFromBytes(const QByteArray &bytes, int pixels,
                                               const CancellationFlag &cancel) const
{
    return runHelper(m_options, QString(), bytes, pixels, cancel);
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
        const QIcon icon = SystemIcon::shared().type(type);
        const QImage image = icon.pixmap(QSize(pixels, pixels)).toImage();
        done(image.isNull() ? std::nullopt : std::optional(image));
        return;
    }
    poolFor(Quality::programs).start([options = m_options, path, pixels, cancel, done = std::move(done)] {
        // Files that are not on this machine are never read, so never pictured.
        if (cancel.isCancelled() || !platform::isOnThisMachine(path) || platform::isFolder(path)) {
            done(std::nullopt);
            return;
        }
        if (std::optional<QImage> cached = readCached(options.cacheRoot, path, pixels)) {
            done(std::move(cached));
            return;
        }
        done(runHelper(options, path, {}, pixels, cancel));
    });
}

} // namespace orvane::design

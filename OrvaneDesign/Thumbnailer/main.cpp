// orvane-thumbnailer: makes the picture of one file (or of picture bytes on standard input) and writes
// it as PNG to standard output. It runs apart from the application so that a decoder that crashes or is
// exploited by a hostile file takes only this process: its memory and processor time are limited, and
// the application kills it past a time limit. Pictures through Qt's image readers (SVG included), a
// PDF's first page through poppler, a video frame through the ffmpegthumbnailer program where it is
// installed. With --cache, the picture is also stored in the freedesktop thumbnail cache (PNG with the
// Thumb:: keys, 0600, written whole), so that the file manager and the application share it.
//
//   orvane-thumbnailer --size 256 [--cache DIR] PATH
//   orvane-thumbnailer --size 256 -          (picture bytes on standard input)
//   orvane-thumbnailer --facts picture,media PATH
//   orvane-thumbnailer --text PATH
//   orvane-thumbnailer --read-text PATH
//   orvane-thumbnailer --shrink 720 -       (a fetched picture's bytes on standard input)
//   orvane-thumbnailer --serve [--fonts]    (one picture after another, asked on standard input)
//
// Exit status 0 with the PNG on standard output; 2 when the file has no picture, or one that declares no
// size or 40,000,000 pixels or more (no mode decodes a picture before reading its declared size); 1 on a
// usage error.
// With --facts, the file's picture facts (EXIF and TIFF) and media facts (duration, size, tags, cover
// art) as one JSON object on standard output, {"picture": {...}, "media": {...}}, each asked kind present.
// With --text, the words the recogniser (Tesseract, in the module beside the helper) finds in a picture,
// decoded upright at most 2048 pixels a side, as {"words": [...]}; exit status 2 when the file is no
// picture that can be decoded, or recognition fails. With --read-text, the text of a picture or a PDF file
// in UTF-8 (none for a picture that cannot be decoded, or is too large to be); exit status 2 when
// recognition fails (the recogniser module missing included). With --shrink, a picture fetched from
// outside made at most that many pixels a side, written as "<width> <height>", a line feed and the PNG or
// JPEG bytes; exit status 2 when it is refused (no declared size, or more than 50,000,000 pixels) or does not
// decode.
//
// With --serve, the helper makes the pictures of many files in turn, so that its start is paid once: each
// request on standard input (a socket the application holds) is four native 32-bit numbers, the side, and
// the lengths of the cache folder, the path (in the file system's encoding) and the picture bytes, then
// those three; a request with a path makes the picture of the file (stored in the cache when a folder is
// named), one without of the bytes. Each answer on standard output is two 32-bit numbers, the status (0
// with the PNG, 2 when the file has no picture, 3 when the picture may draw text and needs a helper started
// with --fonts, 4 when there is no picture this time (a read error, memory, the file written meanwhile:
// asked again later, never remembered in the cache); plus 256 when the helper ends after this answer) and
// the PNG's length, then the PNG. A file is remembered as without a picture (the cache's fail folder) only
// for a 2: a reader found data it cannot read, or a format no reader reads. The processor-time limit is a
// picture's for each request, within a limit for the helper's whole life; the helper ends after that life,
// after 500 pictures, at the end of its input, or when no request came for 30 seconds. Without --fonts it
// starts no graphical application: no platform plugin, no fonts.
#include "OrvaneCore/AddressSanitizer.h"
#include "OrvaneCore/FileDescriptor.h"
#include "OrvaneCore/FileReading.h"
#include "OrvaneDesign/Thumbnailer/DocumentText.h"
#include "OrvaneDesign/Thumbnailer/FactsReading.h"
#include "OrvaneDesign/Thumbnailer/PictureDecoding.h"
#include "OrvaneDesign/Thumbnailer/PictureShrinking.h"
#include "OrvaneDesign/Thumbnailer/PngWriting.h"
#include "OrvaneDesign/Thumbnailer/TextReading.h"
#include "Platform/ContentTypes.h"
#include "Platform/ThumbnailCachePaths.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QJsonDocument>
#include <QProcess>
#include <QThreadPool>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <malloc.h>
#include <memory>
#include <poll.h>
#include <poppler-qt6.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

constexpr qint64 largestInput = 256 * 1024 * 1024;

using orvane::Expected;
using orvane::FileReadFailure;
using orvane::OpenedFile;
using orvane::openFileToRead;
using orvane::readFileStart;
using orvane::design::helperPictures::fitted;
using orvane::design::helperPictures::NoPicture;
using orvane::design::helperPictures::readChecked;

// Reading the text of a whole document recognises up to ten drawn pages.
constexpr rlim_t pictureSeconds = 10;
constexpr rlim_t documentTextSeconds = 110;
// A serving helper's whole life, in processor time; each of its pictures still has `pictureSeconds`.
constexpr rlim_t servingSeconds = 60;
constexpr int servedPictures = 500;
constexpr int idleMilliseconds = 30'000;

// The exit status of a helper that ended because a thread could not be started (EX_SOFTWARE).
constexpr int threadsNotStarted = 70;
QtMessageHandler previousHandler = nullptr;

void limitResources(rlim_t seconds, rlim_t hardSeconds = 0)
{
    const rlimit cpu { seconds, std::max(hardSeconds, seconds + 2) };
    setrlimit(RLIMIT_CPU, &cpu);
    const rlimit core { 0, 0 };
    setrlimit(RLIMIT_CORE, &core);
    const rlimit files { 64 * 1024 * 1024, 64 * 1024 * 1024 };
    setrlimit(RLIMIT_FSIZE, &files);
#if !ORVANE_ADDRESS_SANITIZER
    // The address sanitizer reserves its shadow memory up front, far beyond any limit worth setting.
    const rlimit memory { 1024L * 1024 * 1024, 1024L * 1024 * 1024 };
    setrlimit(RLIMIT_AS, &memory);
#endif
}

// A PDF's first page. Without one, `lasting` tells whether the document is no PDF poppler reads (or
// has no page to draw) rather than a document that could not be read or drawn this time.
QImage pdfPage(QFile &file, int side, bool &lasting)
{
    errno = 0;
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(&file);
    // A document that could not be read, or not with the memory there was, says nothing of the file.
    lasting = document || (file.error() == QFileDevice::NoError && errno != ENOMEM);
    if (!document || document->isLocked() || document->numPages() < 1)
        return {};
    std::unique_ptr<Poppler::Page> page = document->page(0);
    if (!page)
        return {};
    const QSizeF points = page->pageSizeF();
    if (points.isEmpty())
        return {};
    const double dpi = 72.0 * side / std::max(points.width(), points.height());
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    const QImage drawn = page->renderToImage(dpi, dpi);
    // A page that draws nothing ran out of memory or met a read error: neither is the document's.
    lasting = !drawn.isNull();
    return fitted(drawn, side);
}

// A movie's frame, from the frame program. Without one, `lasting` tells whether the program ran and found
// none (the application then asks no more this run), rather than being missing or running late.
QImage videoFrame(const QString &path, int side, bool &lasting)
{
    lasting = false;
    const QString program = orvane::platform::thumbnails::movieFrameProgram();
    if (program.isEmpty())
        return {};
    QProcess frame;
    frame.start(program,
                { QStringLiteral("-i"), path, QStringLiteral("-o"), QStringLiteral("-"), QStringLiteral("-c"),
                  QStringLiteral("png"), QStringLiteral("-s"), QString::number(side) });
    if (!frame.waitForFinished(8'000)) {
        frame.kill();
        return {};
    }
    lasting = true;
    if (frame.exitStatus() != QProcess::NormalExit || frame.exitCode() != 0)
        return {};
    QByteArray png = frame.readAllStandardOutput();
    QBuffer buffer(&png);
    QImageReader reader(&buffer, "png");
    return readChecked(reader, side);
}

// A thumbnail's picture: Qt's JPEG reader shrinks while it decodes (libjpeg's scaling of the blocks, as
// the desktop's thumbnailers read JPEG) only below quality 50, and decodes the whole picture to scale it
// down otherwise, five times the work for a thumbnail from a photo.
// Its declared size is read first, as for every picture the helper decodes.
QImage thumbnailPicture(QImageReader &reader, int side, NoPicture *why = nullptr)
{
    reader.setQuality(49);
    return readChecked(reader, side, why);
}

#ifdef ORVANE_THUMBNAILER_TEST_HOOKS
bool markedBy(const char *variable, const QString &path)
{
    const QByteArray mark = qgetenv(variable);
    return !mark.isEmpty() && QFileInfo(path).fileName().contains(QString::fromUtf8(mark));
}
#endif

// What a file's picture came to. Without a picture, `lasting` tells whether that is a fact of the file as
// it is (what was read is no picture the readers take; for a movie, its frame program found none), to be
// remembered while the file stays so, or of this try only (it could not be opened or read, memory ran out,
// a movie's frame program is missing or ran late, the file was written while it was read), to be tried
// again later. `read` is the file as it was
// when it was opened: the cache keys what was made from it by that.
struct FilePicture {
    QImage image;
    bool lasting = false;
    struct stat read { };
};

// Whether the file at `path` is still the item `before` describes, not written since.
bool unchangedSince(int descriptor, const QString &path, const struct stat &before)
{
    struct stat now { };
    struct stat named { };
    const auto same
        = [](const timespec &a, const timespec &b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
    return ::fstat(descriptor, &now) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0
        && now.st_dev == before.st_dev && now.st_ino == before.st_ino && now.st_size == before.st_size
        && same(now.st_mtim, before.st_mtim) && same(now.st_ctim, before.st_ctim)
        && named.st_dev == before.st_dev && named.st_ino == before.st_ino;
}

FilePicture pictureOfFile(const QString &path, int side)
{
    FilePicture made;
    // Only a regular file, opened without waiting: a FIFO put at the name would hold the helper.
    const Expected<OpenedFile, FileReadFailure> opened = openFileToRead(path);
    if (!opened)
        return made;
    made.read = opened->facts;
    int readFrom = opened->descriptor.get();
#ifdef ORVANE_THUMBNAILER_TEST_HOOKS
    // Reads that fail as a failing disk's do, for the tests: the file's descriptor is swapped for a folder's.
    const orvane::FileDescriptor folder(markedBy("ORVANE_THUMBNAILER_TEST_UNREADABLE", path)
                                            ? ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                            : -1);
    if (folder)
        readFrom = folder.get();
#endif
    QFile file;
    if (!file.open(readFrom, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return made;
    const orvane::platform::ContentType type = orvane::platform::ContentType::forPath(path);
    if (type.conformsTo(QStringLiteral("com.adobe.pdf"))) {
        made.image = pdfPage(file, side, made.lasting);
    } else if (type.conformsTo(QStringLiteral("public.movie"))) {
        made.image = videoFrame(path, side, made.lasting);
    } else {
        // The name's extension leads, as it does for a reader given the path; the contents decide when it
        // is wrong.
        QImageReader reader(&file, QFileInfo(path).suffix().toLower().toLatin1());
        NoPicture why = NoPicture::ofThisTry;
        made.image = thumbnailPicture(reader, side, &why);
        made.lasting = why == NoPicture::ofTheFile;
    }
#ifdef ORVANE_THUMBNAILER_TEST_HOOKS
    // Another program writes to the file while it is read.
    if (markedBy("ORVANE_THUMBNAILER_TEST_WRITTEN", path)) {
        QFile writer(path);
        if (writer.open(QIODevice::WriteOnly | QIODevice::Append))
            writer.write("more");
    }
#endif
    // What was read of a file written meanwhile is neither its picture nor a sign that it has none.
    if (!unchangedSince(opened->descriptor.get(), path, made.read))
        return FilePicture { QImage(), false, made.read };
    return made;
}

// The PNG with text chunks added after its header. Qt's writer cannot write keys that hold a colon, and
// the freedesktop keys do ("Thumb::URI").
QByteArray withTexts(QByteArray png, const QList<std::pair<QByteArray, QByteArray>> &texts)
{
    constexpr qsizetype afterHeader = 8 + 8 + 13 + 4;
    if (png.size() < afterHeader || png.mid(12, 4) != "IHDR")
        return png;
    QByteArray chunks;
    for (const auto &[key, value] : texts) {
        const QByteArray body = QByteArray("tEXt") + key + '\0' + value;
        const quint32 length = quint32(body.size() - 4);
        const quint32 crc
            = quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size())));
        const auto bigEndian = [&chunks](quint32 word) {
            for (int shift = 24; shift >= 0; shift -= 8)
                chunks.append(char((word >> shift) & 0xff));
        };
        bigEndian(length);
        chunks.append(body);
        bigEndian(crc);
    }
    png.insert(afterHeader, chunks);
    return png;
}

// The picture as PNG; none when it cannot be written.
QByteArray pngOf(const QImage &image)
{
    return orvane::design::helperPictures::thumbnailPng(image);
}

// Writes `bytes` as the file `path`, whole or not at all: into a new file of the owner's only (0600) beside
// it, then renamed over it, so that a reader finds the old entry or the new one and never part of one.
// Not flushed to the disk first: an entry lost or cut short by a crash of this computer fails its check
// and is made again, while a flush for every picture kept the helper waiting on the disk (about a
// millisecond apiece, as long as making the picture).
void writeWhole(const QString &path, const QByteArray &bytes)
{
    const QByteArray target = QFile::encodeName(path);
    QByteArray written = target + ".XXXXXX";
    const orvane::FileDescriptor file(::mkostemp(written.data(), O_CLOEXEC));
    if (!file)
        return;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(file.get(), bytes.constData() + done, size_t(bytes.size() - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            break;
        done += put;
    }
    if (done != bytes.size() || ::rename(written.constData(), target.constData()) != 0)
        ::unlink(written.constData());
}

// Stores a PNG, with the freedesktop keys of the file added, as the cache's entry `stored` for the file as
// `file` describes it (as it was read).
void storeEntry(const QString &cacheRoot, const QString &stored, const QString &path, QByteArray png,
                const struct stat &file)
{
    if (png.isEmpty())
        return;
    const QString uri = orvane::platform::thumbnails::fileUri(path);
    const QString folder = QFileInfo(stored).path();
    if (!QDir().mkpath(folder))
        return;
    const QFileDevice::Permissions ownerOnly
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QFile::setPermissions(cacheRoot, ownerOnly);
    for (QString inside = folder; inside.size() > cacheRoot.size(); inside = QFileInfo(inside).path())
        QFile::setPermissions(inside, ownerOnly);
    png = withTexts(png,
                    { { "Thumb::URI", uri.toUtf8() },
                      { "Thumb::MTime", QByteArray::number(qint64(file.st_mtime)) },
                      { "Thumb::Size", QByteArray::number(qint64(file.st_size)) },
                      { "Software", "Orvane" } });
    writeWhole(stored, png);
}

// Stores the picture's PNG as the file's entry in the cache.
void storeInCache(const QString &cacheRoot, const QString &path, int side, const QByteArray &png,
                  const struct stat &file)
{
    storeEntry(cacheRoot, orvane::platform::thumbnails::cachedPath(cacheRoot, path, side), path, png, file);
}

// Remembers in the cache that the file has no picture, as long as it stays as it was read, so that a later
// start of the application asks no helper for it: only for what is a fact of the file (FilePicture). Never
// for a movie: its frame comes from another program, which may be late, not from the file (without the
// program the application asks no helper for a movie).
void storeFailure(const QString &cacheRoot, const QString &path, const struct stat &file)
{
    if (orvane::platform::ContentType::forPath(path).conformsTo(QStringLiteral("public.movie")))
        return;
    QImage mark(1, 1, QImage::Format_ARGB32);
    mark.fill(Qt::transparent);
    storeEntry(cacheRoot, orvane::platform::thumbnails::failedPath(cacheRoot, path), path, pngOf(mark), file);
}

// The facts of the kinds asked for ("picture", "media"), written to standard output.
// Only a regular file, opened without waiting (as the thumbnail's file is): none is read at a FIFO or a
// device put at the name, which would hold the helper or feed it without end.
int writeFacts(const QString &path, const QStringList &kinds)
{
    const Expected<OpenedFile, FileReadFailure> opened = openFileToRead(path);
    if (!opened)
        return 2;
    const int descriptor = opened->descriptor.get();
    QJsonObject facts;
    if (kinds.contains(QLatin1String("picture")))
        facts.insert(QStringLiteral("picture"), orvane::design::helperFacts::pictureFacts(descriptor));
    if (kinds.contains(QLatin1String("media")))
        facts.insert(QStringLiteral("media"), orvane::design::helperFacts::mediaFacts(descriptor, 512));
    QFile output;
    if (!output.open(stdout, QIODevice::WriteOnly))
        return 2;
    const QByteArray json = QJsonDocument(facts).toJson(QJsonDocument::Compact);
    return output.write(json) == json.size() ? 0 : 2;
}

// The words in the picture of a file, written to standard output. Only a regular file, opened without
// waiting.
int writeText(const QString &path)
{
    constexpr int textSide = 2048;
    const Expected<OpenedFile, FileReadFailure> opened = openFileToRead(path);
    if (!opened)
        return 2;
    QFile file;
    if (!file.open(opened->descriptor.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return 2;
    QImageReader reader(&file, QFileInfo(path).suffix().toLower().toLatin1());
    const QImage picture = readChecked(reader, textSide);
    if (picture.isNull())
        return 2;
    const QJsonObject words = orvane::design::helperText::recognisedWords(picture);
    if (words.isEmpty())
        return 2;
    QFile output;
    if (!output.open(stdout, QIODevice::WriteOnly))
        return 2;
    const QByteArray json = QJsonDocument(words).toJson(QJsonDocument::Compact);
    return output.write(json) == json.size() ? 0 : 2;
}

// The text of a picture or PDF file, written to standard output. Only a regular file, opened without
// waiting.
int writeFileText(const QString &path)
{
    const Expected<OpenedFile, FileReadFailure> opened = openFileToRead(path);
    if (!opened)
        return 2;
    const std::optional<QString> text = orvane::design::helperText::fileText(path, opened->descriptor.get());
    if (!text)
        return 2;
    QFile output;
    if (!output.open(stdout, QIODevice::WriteOnly))
        return 2;
    const QByteArray utf8 = text->toUtf8();
    // A document's text can run to megabytes: with room for it in the pipe, it is written at once and the
    // helper ends, rather than waking for every 64 KB the application takes.
    if (utf8.size() > 64 * 1024)
        ::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, int(std::min<qsizetype>(utf8.size(), 1 << 20)));
    return output.write(utf8) == utf8.size() ? 0 : 2;
}

// Reads standard input into `into`, at most `room` bytes: how many, 0 at its end, negative on a failure.
qint64 readInput(char *into, qint64 room)
{
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, into, size_t(room));
        if (got >= 0 || errno != EINTR)
            return qint64(got);
    }
}

// Standard input to its end, after the `start` already read: from a pipe one read gives only what has
// arrived so far. None when there is more than the helper takes, or on a read error. The buffer doubles
// as it fills, so that a picture of a hundred megabytes is not copied over and over as it arrives.
std::optional<QByteArray> readStandardInput(QByteArray start = {})
{
    QByteArray bytes = std::move(start);
    qsizetype used = bytes.size();
    for (;;) {
        if (used == bytes.size()) {
            if (used > largestInput)
                return std::nullopt;
            bytes.resize(std::min<qsizetype>(std::max<qsizetype>(1 << 20, used * 2), largestInput + 1));
        }
        const qint64 got = readInput(bytes.data() + used, bytes.size() - used);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        used += got;
    }
    bytes.truncate(used);
    return bytes;
}

// A fetched picture from standard input, shrunk to `side`, written to standard output. A large PNG is
// shrunk as it arrives; any other picture is read whole first.
// Whether a picture's first bytes are markup (an SVG, or gzip-compressed as SVGZ), which may draw text as it
// decodes: no raster format begins with '<' or gzip's mark.
bool mayDrawText(const QByteArray &head)
{
    if (head.startsWith("\x1f\x8b"))
        return true;
    qsizetype at = head.startsWith("\xef\xbb\xbf") ? 3 : 0;
    while (at < head.size() && QChar::isSpace(uchar(head.at(at))))
        ++at;
    return at < head.size() && head.at(at) == '<';
}

// The application the helper needs: fonts, for a picture that may draw text, need the graphical one; the
// rest starts faster without it.
std::unique_ptr<QCoreApplication> applicationFor(bool drawsText, int &argc, char **argv)
{
    if (!drawsText)
        return std::make_unique<QCoreApplication>(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

int writeShrunk(const char *sideText, int &argc, char **argv)
{
    using namespace orvane::design::helperPictures;
    bool whole = false;
    const int side = QByteArray(sideText).toInt(&whole);
    if (!whole || side < 1 || side > 4096)
        return 1;
    // Enough to tell a PNG's declared size and interlacing.
    QByteArray head(64 * 1024, Qt::Uninitialized);
    qsizetype used = 0;
    while (used < 64) {
        const qint64 got = readInput(head.data() + used, head.size() - used);
        if (got < 0)
            return 2;
        if (got == 0)
            break;
        used += got;
    }
    head.truncate(used);
    const std::unique_ptr<QCoreApplication> application = applicationFor(mayDrawText(head), argc, argv);
    std::optional<ShrunkPicture> shrunk;
    if (isShrunkAsItArrives(head, side)) {
        qint64 left = largestInput - head.size();
        shrunk = shrinkArriving(
            head,
            [&left](char *into, qint64 room) -> qint64 {
                const qint64 got = readInput(into, std::min(room, left + 1));
                if (got > left)
                    return -1;
                left -= std::max<qint64>(got, 0);
                return got;
            },
            side);
    } else if (std::optional<QByteArray> bytes = readStandardInput(std::move(head))) {
        shrunk = shrinkFetched(*bytes, side);
    }
    if (!shrunk)
        return 2;
    QFile output;
    if (!output.open(stdout, QIODevice::WriteOnly))
        return 2;
    const QByteArray written = helperOutput(*shrunk);
    return output.write(written) == written.size() ? 0 : 2;
}

// The processor time this process has used, in seconds.
double usedSeconds()
{
    rusage usage {};
    if (::getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    const auto seconds = [](const timeval &time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Exactly `size` bytes of standard input; false at its end or on a failure.
bool readExactly(char *into, qint64 size)
{
    while (size > 0) {
        const qint64 got = readInput(into, size);
        if (got <= 0)
            return false;
        into += got;
        size -= got;
    }
    return true;
}

bool writeAll(const char *from, qint64 size)
{
    while (size > 0) {
        const ssize_t put = ::write(STDOUT_FILENO, from, size_t(size));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        from += put;
        size -= put;
    }
    return true;
}

// The first bytes of a file, to tell whether it may draw text; none when it cannot be read.
QByteArray fileHead(const QString &path)
{
    return readFileStart(path, 64).valueOr(QByteArray());
}

#ifdef ORVANE_THUMBNAILER_TEST_HOOKS
// Tests make the helper crash or hang on a file whose name holds a mark, to see that only that file's
// picture is lost. Built only with the tests.
void testHooks(const QString &path)
{
    const QByteArray crashes = qgetenv("ORVANE_THUMBNAILER_TEST_CRASH");
    const QByteArray hangs = qgetenv("ORVANE_THUMBNAILER_TEST_HANG");
    const QString name = QFileInfo(path).fileName();
    if (!crashes.isEmpty() && name.contains(QString::fromUtf8(crashes)))
        std::abort();
    if (!hangs.isEmpty() && name.contains(QString::fromUtf8(hangs)))
        for (;;)
            ::pause();
}

// Where the tests ask, a helper told to end (the end of its input) does not: it marks the file the variable
// names and waits to be killed, to see that a helper slow to end holds up no other request.
void lingerWhenTold()
{
    const QByteArray mark = qgetenv("ORVANE_THUMBNAILER_TEST_LINGER");
    if (mark.isEmpty())
        return;
    QFile marked(QFile::decodeName(mark));
    (void)marked.open(QIODevice::WriteOnly);
    marked.close();
    for (;;)
        ::pause();
}
#endif

// How long a serving helper waits for its next request before it ends; the tests make it short, to see the
// helper that ends itself reaped.
int idleTime()
{
#ifdef ORVANE_THUMBNAILER_TEST_HOOKS
    bool given = false;
    const int idle = qEnvironmentVariableIntValue("ORVANE_THUMBNAILER_TEST_IDLE_MS", &given);
    if (given && idle > 0)
        return idle;
#endif
    return idleMilliseconds;
}

int serve(bool withFonts, int &argc, char **argv)
{
    limitResources(pictureSeconds, servingSeconds + pictureSeconds + 2);
    const std::unique_ptr<QCoreApplication> application = applicationFor(withFonts, argc, argv);
    for (int served = 1;; ++served) {
        pollfd waiting { STDIN_FILENO, POLLIN, 0 };
        int ready = 0;
        do
            ready = ::poll(&waiting, 1, idleTime());
        while (ready < 0 && errno == EINTR);
        if (ready <= 0)
            return 0;
        quint32 header[4] = {};
        if (!readExactly(reinterpret_cast<char *>(header), sizeof header)) {
#ifdef ORVANE_THUMBNAILER_TEST_HOOKS
            lingerWhenTold();
#endif
            return 0;
        }
        const auto [side, rootLength, pathLength, bytesLength] = header;
        if (side < 1 || side > 1024 || rootLength > 65'536 || pathLength > 65'536
            || bytesLength > largestInput)
            return 1;
        QByteArray root(qsizetype(rootLength), Qt::Uninitialized);
        QByteArray path(qsizetype(pathLength), Qt::Uninitialized);
        QByteArray bytes(qsizetype(bytesLength), Qt::Uninitialized);
        if (!readExactly(root.data(), root.size()) || !readExactly(path.data(), path.size())
            || !readExactly(bytes.data(), bytes.size()))
            return 1;
        // This picture's own processor time, as a helper started for it would have.
        const rlimit cpu { rlim_t(usedSeconds()) + pictureSeconds, servingSeconds + pictureSeconds + 2 };
        setrlimit(RLIMIT_CPU, &cpu);
        const QString file = QFile::decodeName(path);
#ifdef ORVANE_THUMBNAILER_TEST_HOOKS
        testHooks(file);
#endif
        quint32 status = 2;
        QByteArray png;
        if (!withFonts
            && mayDrawText(file.isEmpty() ? bytes.first(std::min<qsizetype>(64, bytes.size()))
                                          : fileHead(file))) {
            status = 3;
        } else {
            FilePicture made;
            if (file.isEmpty()) {
                QBuffer buffer(&bytes);
                QImageReader reader(&buffer);
                NoPicture why = NoPicture::ofThisTry;
                made.image = thumbnailPicture(reader, int(side), &why);
                made.lasting = why == NoPicture::ofTheFile;
            } else {
                made = pictureOfFile(file, int(side));
            }
            // Written once, for the cache and the answer.
            png = pngOf(made.image);
            status = !png.isEmpty() ? 0 : made.image.isNull() && made.lasting ? 2 : 4;
            if (!file.isEmpty() && !root.isEmpty()) {
                if (status == 0)
                    storeInCache(QFile::decodeName(root), file, int(side), png, made.read);
                else if (status == 2)
                    storeFailure(QFile::decodeName(root), file, made.read);
            }
        }
        const bool ends = served >= servedPictures || usedSeconds() >= double(servingSeconds);
        const quint32 answer[2] = { status | (ends ? 256u : 0u), quint32(png.size()) };
        if (!writeAll(reinterpret_cast<const char *>(answer), sizeof answer)
            || !writeAll(png.constData(), png.size()))
            return 1;
        if (ends)
            return 0;
    }
}

// Qt's pool loses the work it hands a thread that could not start (its start is not checked), and
// whoever waits for that work, as the scaling of a large picture does, waits for good: the helper ends
// instead, as a helper that failed this once.
void endWhenAThreadCannotStart(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.startsWith(QLatin1String("QThread::start: Thread creation error")))
        ::_exit(threadsNotStarted);
    if (previousHandler)
        previousHandler(type, context, text);
}

} // namespace

int main(int argc, char **argv)
{
    // Each thread would take a heap of its own, 64 MB of address space apiece, under the helper's limit
    // of 1 GB: with a thread of Qt's pool for each of many processors, the threads themselves used up the
    // limit and the next ones could not start. Two heaps serve a helper that makes one picture at a time.
    ::mallopt(M_ARENA_MAX, 2);
    previousHandler = qInstallMessageHandler(&endWhenAThreadCannotStart);
    const bool readsDocument = argc == 3 && qstrcmp(argv[1], "--read-text") == 0;
    const bool shrinks = argc == 4 && qstrcmp(argv[1], "--shrink") == 0 && qstrcmp(argv[3], "-") == 0;
    // Qt draws, scales and converts large pictures on the threads of its global pool. Each thread ends as
    // soon as it has nothing to do, rather than idling until the helper exits and still ending then, when
    // what it frees at its end would be left behind.
    QThreadPool::globalInstance()->setExpiryTimeout(0);
    if (argc >= 2 && qstrcmp(argv[1], "--serve") == 0)
        return serve(argc == 3 && qstrcmp(argv[2], "--fonts") == 0, argc, argv);
    limitResources(readsDocument ? documentTextSeconds : pictureSeconds);
    if (shrinks)
        return writeShrunk(argv[2], argc, argv);
    if (readsDocument) {
        // Drawing a PDF's pages and recognising them need no fonts; any other file is a picture.
        const QString path = QString::fromLocal8Bit(argv[2]);
        const std::unique_ptr<QCoreApplication> application
            = applicationFor(!orvane::design::helperText::isReadAsPdfByName(path), argc, argv);
        return writeFileText(path);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    int side = 0;
    QString cacheRoot;
    QString path;
    std::optional<QStringList> factKinds;
    bool readsText = false;
    for (qsizetype at = 0; at < arguments.size(); ++at) {
        const QString &argument = arguments.at(at);
        if (argument == QLatin1String("--facts") && at + 1 < arguments.size())
            factKinds = arguments.at(++at).split(u',', Qt::SkipEmptyParts);
        else if (argument == QLatin1String("--text"))
            readsText = true;
        else if (argument == QLatin1String("--size") && at + 1 < arguments.size())
            side = arguments.at(++at).toInt();
        else if (argument == QLatin1String("--cache") && at + 1 < arguments.size())
            cacheRoot = arguments.at(++at);
        else
            path = argument;
    }
    if (factKinds && !path.isEmpty() && path != QLatin1String("-"))
        return writeFacts(path, *factKinds);
    if (readsText)
        return path.isEmpty() || path == QLatin1String("-") ? 1 : writeText(path);
    if (side < 1 || side > 1024 || path.isEmpty())
        return 1;

    QImage image;
    if (path == QLatin1String("-")) {
        std::optional<QByteArray> bytes = readStandardInput();
        if (!bytes)
            return 2;
        QBuffer buffer(&*bytes);
        QImageReader reader(&buffer);
        image = thumbnailPicture(reader, side);
    } else {
        const FilePicture made = pictureOfFile(path, side);
        image = made.image;
        if (!image.isNull() && !cacheRoot.isEmpty())
            storeInCache(cacheRoot, path, side, pngOf(image), made.read);
    }
    if (image.isNull())
        return 2;
    const QByteArray png = pngOf(image);
    return !png.isEmpty() && writeAll(png.constData(), png.size()) ? 0 : 2;
}

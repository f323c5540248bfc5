// Picture and media facts read by the thumbnail helper: EXIF and TIFF values out of a JPEG made here,
// tags and length of a WAV file, the size of a raw video, the values that count as absent, the types
// that are asked for, and a media file that names another file is not followed.
#include "OrvaneDesign/Files/FileFacts.h"

#include "OrvaneDesign/Files/ThumbnailMaker.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace orvane::design {
namespace {

// One TIFF directory entry: tag, type (2 text, 3 short, 4 long, 5 rational), count and value bytes.
struct TiffEntry {
    quint16 tag;
    quint16 type;
    quint32 count;
    QByteArray value;
};

TiffEntry tiffText(quint16 tag, const QByteArray &text)
{
    return { tag, 2, quint32(text.size() + 1), text + '\0' };
}

TiffEntry tiffShort(quint16 tag, quint16 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return { tag, 3, 1, bytes };
}

TiffEntry tiffRational(quint16 tag, quint32 numerator, quint32 denominator)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian(numerator, bytes.data());
    qToLittleEndian(denominator, bytes.data() + 4);
    return { tag, 5, 1, bytes };
}

// Writes a directory at `at` (entries in tag order), its long values after it; returns the offset past it.
quint32 writeDirectory(QByteArray &tiff, quint32 at, const std::vector<TiffEntry> &entries)
{
    quint32 data = at + 2 + quint32(entries.size()) * 12 + 4;
    tiff.resize(data);
    qToLittleEndian(quint16(entries.size()), tiff.data() + at);
    for (size_t i = 0; i < entries.size(); ++i) {
        char *entry = tiff.data() + at + 2 + i * 12;
        qToLittleEndian(entries[i].tag, entry);
        qToLittleEndian(entries[i].type, entry + 2);
        qToLittleEndian(entries[i].count, entry + 4);
        if (entries[i].value.size() <= 4) {
            memcpy(entry + 8, entries[i].value.constData(), size_t(entries[i].value.size()));
        } else {
            qToLittleEndian(data, entry + 8);
            tiff.append(entries[i].value);
            if (tiff.size() % 2)
                tiff.append('\0');
            data = quint32(tiff.size());
        }
    }
    return quint32(tiff.size());
}

// A JPEG of the given size with an EXIF block holding these main and Exif directory entries.
QByteArray jpegWithExif(QSize size, std::vector<TiffEntry> main, const std::vector<TiffEntry> &exif)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "jpg"));

    QByteArray tiff("II*\0\x08\0\0\0", 8);
    constexpr quint16 exifPointer = 0x8769;
    QByteArray pointer(4, '\0');
    main.push_back({ exifPointer, 4, 1, pointer });
    const quint32 exifAt = writeDirectory(tiff, 8, main);
    writeDirectory(tiff, exifAt, exif);
    // The pointer is the last entry of the main directory.
    qToLittleEndian(exifAt, tiff.data() + 8 + 2 + (main.size() - 1) * 12 + 8);

    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    segment.append(char((body.size() + 2) >> 8)).append(char((body.size() + 2) & 0xFF)).append(body);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QByteArray riffChunk(const QByteArray &name, const QByteArray &body)
{
    QByteArray chunk = name;
    QByteArray size(4, '\0');
    qToLittleEndian(quint32(body.size()), size.data());
    chunk += size + body;
    if (body.size() % 2)
        chunk.append('\0');
    return chunk;
}

// A mono 16-bit WAV of `seconds` at 8 kHz with a title, artist and album in its INFO list.
QByteArray wavWithTags(int seconds)
{
    QByteArray format(16, '\0');
    qToLittleEndian(quint16(1), format.data()); // PCM
    qToLittleEndian(quint16(1), format.data() + 2);
    qToLittleEndian(quint32(8000), format.data() + 4);
    qToLittleEndian(quint32(16000), format.data() + 8);
    qToLittleEndian(quint16(2), format.data() + 12);
    qToLittleEndian(quint16(16), format.data() + 14);
    const QByteArray info = QByteArray("INFO") + riffChunk("INAM", QByteArray("Rain on the Roof\0", 17))
        + riffChunk("IART", QByteArray("The Weather\0", 12)) + riffChunk("IPRD", QByteArray("Seasons\0", 8));
    const QByteArray body = QByteArray("WAVE") + riffChunk("fmt ", format) + riffChunk("LIST", info)
        + riffChunk("data", QByteArray(16000 * seconds, '\0'));
    return riffChunk("RIFF", body);
}

class FileFactsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        helper = ThumbnailMaker::Options::forHome().helper;
        ASSERT_TRUE(QFileInfo::exists(helper)) << helper.toStdString();
    }

    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile file(files.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    FileFacts read(const QString &path)
    {
        // Generous: the helper may start slowly on a loaded machine, and nothing here waits for it.
        return FileFacts::read(path, helper, std::chrono::seconds(60), CancellationFlag());
    }

    FileFacts helperFacts(const QString &kinds, const QString &path)
    {
        ThumbnailMaker::Options options;
        options.helper = helper;
        options.timeLimit = std::chrono::seconds(60);
        const auto run = ThumbnailMaker::runProgram(options, { QStringLiteral("--facts"), kinds, path },
                                                    QByteArray(), CancellationFlag());
        EXPECT_EQ(run.end, ThumbnailMaker::HelperRun::End::finished);
        return FileFacts::fromJson(run.output);
    }

    QString helper;
    QTemporaryDir files;
};

TEST_F(FileFactsTest, APhotosCameraFactsComeFromItsExifBlock)
{
    const QString photo = write(
        QStringLiteral("photo.jpg"),
        jpegWithExif(QSize(64, 48),
                     { tiffText(0x010F, "Acme"), tiffText(0x0110, "Acme Z9"), tiffShort(0x0112, 6) },
                     { tiffRational(0x829A, 1, 250), tiffRational(0x829D, 18, 10), tiffShort(0x8827, 200),
                       tiffText(0x9003, "2024:06:01 14:30:05"), tiffText(0xA434, "Acme 35mm f/1.8") }));
    const FileFacts facts = read(photo);
    ASSERT_TRUE(facts.picture);
    EXPECT_FALSE(facts.media);
    const PictureFacts &picture = *facts.picture;
    EXPECT_EQ(picture.width, 64.0);
    EXPECT_EQ(picture.height, 48.0);
    EXPECT_EQ(picture.orientation, 6);
    EXPECT_EQ(picture.make, QStringLiteral("Acme"));
    EXPECT_EQ(picture.model, QStringLiteral("Acme Z9"));
    EXPECT_EQ(picture.lensModel, QStringLiteral("Acme 35mm f/1.8"));
    ASSERT_TRUE(picture.fNumber && picture.exposureTime);
    EXPECT_DOUBLE_EQ(*picture.fNumber, 1.8);
    EXPECT_DOUBLE_EQ(*picture.exposureTime, 0.004);
    EXPECT_EQ(picture.iso, 200);
    EXPECT_EQ(picture.dateTimeOriginal, QStringLiteral("2024:06:01 14:30:05"));

    // A maker stored as a number and an exposure time over a zero denominator are not facts; the rest still
    // is.
    const QString odd = write(QStringLiteral("odd.jpg"),
                              jpegWithExif(QSize(30, 20), { tiffShort(0x010F, 7), tiffText(0x0110, "Z9") },
                                           { tiffRational(0x829A, 1, 0) }));
    const FileFacts oddFacts = read(odd);
    ASSERT_TRUE(oddFacts.picture);
    EXPECT_EQ(oddFacts.picture->make, std::nullopt);
    EXPECT_EQ(oddFacts.picture->model, QStringLiteral("Z9"));
    EXPECT_EQ(oddFacts.picture->exposureTime, std::nullopt);
    EXPECT_EQ(oddFacts.picture->width, 30.0);

    // A picture without any EXIF block still has its size; a damaged one has no facts at all.
    QImage plain(40, 10, QImage::Format_ARGB32);
    plain.fill(Qt::red);
    ASSERT_TRUE(plain.save(files.filePath(QStringLiteral("plain.png"))));
    const FileFacts plainFacts = read(files.filePath(QStringLiteral("plain.png")));
    ASSERT_TRUE(plainFacts.picture);
    EXPECT_EQ(plainFacts.picture->width, 40.0);
    EXPECT_EQ(plainFacts.picture->height, 10.0);
    EXPECT_EQ(plainFacts.picture->make, std::nullopt);
    const FileFacts damaged
        = read(write(QStringLiteral("damaged.jpg"), QByteArray("\xFF\xD8\xFF\xE1\xFF\xFF", 6)));
    EXPECT_EQ(damaged.picture.value_or(PictureFacts()), PictureFacts());
}

TEST_F(FileFactsTest, AudioAndVideoFactsComeFromTheirContainers)
{
    const FileFacts song = read(write(QStringLiteral("Rain.wav"), wavWithTags(2)));
    EXPECT_FALSE(song.picture);
    ASSERT_TRUE(song.media);
    ASSERT_TRUE(song.media->duration);
    EXPECT_NEAR(*song.media->duration, 2.0, 0.01);
    EXPECT_EQ(song.media->dimensions, std::nullopt);
    EXPECT_EQ(song.media->title, QStringLiteral("Rain on the Roof"));
    EXPECT_EQ(song.media->artist, QStringLiteral("The Weather"));
    EXPECT_EQ(song.media->album, QStringLiteral("Seasons"));

    QByteArray film("YUV4MPEG2 W32 H16 F25:1 Ip A1:1 C420jpeg\n");
    for (int frame = 0; frame < 3; ++frame)
        film += QByteArray("FRAME\n") + QByteArray(32 * 16 * 3 / 2, '\x40');
    const FileFacts clip = helperFacts(QStringLiteral("media"), write(QStringLiteral("clip.y4m"), film));
    ASSERT_TRUE(clip.media);
    EXPECT_EQ(clip.media->dimensions, std::pair(32.0, 16.0));
}

TEST_F(FileFactsTest, AMediaFileNamingAnotherFileIsNotFollowed)
{
    write(QStringLiteral("Rain.wav"), wavWithTags(3));
    // A concatenation list and a streaming playlist under a sound's name: read as themselves, they hold
    // no sound, and the file they name is never opened for them.
    const QString list = write(QStringLiteral("list.wav"), "ffconcat version 1.0\nfile 'Rain.wav'\n");
    const QString playlist
        = write(QStringLiteral("playlist.mp3"),
                "#EXTM3U\n#EXT-X-TARGETDURATION:3\n#EXTINF:3,\nRain.wav\n#EXT-X-ENDLIST\n");
    for (const QString &path : { list, playlist }) {
        const FileFacts facts = helperFacts(QStringLiteral("media"), path);
        ASSERT_TRUE(facts.media) << path.toStdString();
        EXPECT_EQ(facts.media->duration, std::nullopt) << path.toStdString();
        EXPECT_EQ(facts.media->title, std::nullopt) << path.toStdString();
    }
}

// The application asks about a file it looked at, and another program may put a FIFO or a link to a
// device at its name before the helper opens it. Every mode that reads a named file (facts, a picture's
// words, a document's text) opens only a regular file and never waits at the name: each fails at once,
// where it waited for a writer until it was stopped, or read a device. A regular file is still read.
TEST_F(FileFactsTest, EveryModeReadsOnlyARegularFileAndNeverWaitsAtItsName)
{
    QImage plain(40, 10, QImage::Format_ARGB32);
    plain.fill(Qt::white);
    ASSERT_TRUE(plain.save(files.filePath(QStringLiteral("plain.png"))));
    const QString pipe = files.filePath(QStringLiteral("pipe.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString pdfPipe = files.filePath(QStringLiteral("pipe.pdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pdfPipe).constData(), 0600), 0);
    const QString device = files.filePath(QStringLiteral("zero.png"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    const struct {
        QStringList mode;
        QString path;
        bool read;
    } cases[] = {
        { { "--facts", "picture,media" }, files.filePath(QStringLiteral("plain.png")), true },
        { { "--facts", "picture,media" }, pipe, false },
        { { "--facts", "picture,media" }, device, false },
        { { "--text" }, pipe, false },
        { { "--text" }, device, false },
        // No document poppler reads: read, and its text is empty.
        { { "--read-text" }, write(QStringLiteral("notes.pdf"), "not a document"), true },
        { { "--read-text" }, pipe, false },
        { { "--read-text" }, pdfPipe, false },
        { { "--read-text" }, device, false },
    };
    ThumbnailMaker::Options options;
    options.helper = helper;
    // Far past any start on a loaded machine: a helper that waits at the name is stopped here.
    options.timeLimit = std::chrono::seconds(30);
    for (const auto &each : cases) {
        const auto run = ThumbnailMaker::runProgram(options, each.mode + QStringList { each.path }, {},
                                                    CancellationFlag());
        const std::string shown
            = each.mode.join(u' ').toStdString() + " " + QFileInfo(each.path).fileName().toStdString();
        if (each.read) {
            EXPECT_EQ(run.end, ThumbnailMaker::HelperRun::End::finished) << shown;
        } else {
            EXPECT_EQ(run.end, ThumbnailMaker::HelperRun::End::failed) << shown;
            EXPECT_TRUE(run.output.isEmpty()) << shown;
        }
    }
    const FileFacts facts = FileFacts::fromJson(
        ThumbnailMaker::runProgram(options,
                                   { QStringLiteral("--facts"), QStringLiteral("picture"),
                                     files.filePath(QStringLiteral("plain.png")) },
                                   {}, CancellationFlag())
            .output);
    ASSERT_TRUE(facts.picture);
    EXPECT_EQ(facts.picture->width, 40.0) << "the size from the opened file";
}

TEST_F(FileFactsTest, OnlyPicturesAndPlayableMediaAreAskedAbout)
{
    QDir(files.path()).mkdir(QStringLiteral("Folder.jpg"));
    const struct {
        QString path;
        bool picture;
        bool media;
    } cases[] = {
        { write(QStringLiteral("notes.txt"), "words"), false, false },
        { files.filePath(QStringLiteral("Folder.jpg")), false, false },
        { write(QStringLiteral("song.wav"), wavWithTags(1)), false, true },
        { write(QStringLiteral("shot.jpg"), jpegWithExif(QSize(8, 8), {}, {})), true, false },
        { files.filePath(QStringLiteral("missing.jpg")), false, false },
    };
    for (const auto &c : cases) {
        const FileFacts facts = read(c.path);
        EXPECT_EQ(facts.picture.has_value(), c.picture) << c.path.toStdString();
        EXPECT_EQ(facts.media.has_value(), c.media) << c.path.toStdString();
    }
}

TEST(FileFactsJsonTest, ValuesOfTheWrongKindAreAbsent)
{
    EXPECT_EQ(FileFacts::fromJson("[1, 2]"), FileFacts());
    EXPECT_EQ(FileFacts::fromJson("not json"), FileFacts());

    const FileFacts odd = FileFacts::fromJson(R"({"picture": {"width": "64", "height": -3, "orientation": 9,
        "make": "  ", "model": 7, "fNumber": "1.8", "iso": 200.5, "exposureTime": 0.5},
        "media": {"duration": -1, "width": 640, "title": "", "artist": "Someone", "artwork": "bm90IGEgcGljdHVyZQ=="}})");
    ASSERT_TRUE(odd.picture && odd.media);
    EXPECT_EQ(*odd.picture, (PictureFacts { .exposureTime = 0.5 }));
    // One side of a size is no size.
    EXPECT_EQ(*odd.media, (MediaFacts { .artist = QStringLiteral("Someone") }));

    const QByteArray png("\x89PNG\r\n\x1a\nrest", 12);
    const FileFacts good = FileFacts::fromJson(R"({"media": {"duration": 3.5, "width": 1920, "height": 1080,
        "artwork": ")" + png.toBase64() + R"("}})");
    ASSERT_TRUE(good.media);
    EXPECT_FALSE(good.picture);
    EXPECT_EQ(good.media->duration, 3.5);
    EXPECT_EQ(good.media->dimensions, std::pair(1920.0, 1080.0));
    EXPECT_EQ(good.media->artwork, png);
}

} // namespace
} // namespace orvane::design

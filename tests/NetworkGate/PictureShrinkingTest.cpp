#include "Platform/PictureShrinking.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <gtest/gtest.h>
#include <zlib.h>

using namespace orvane;

namespace {

platform::HelperPictureShrinking shrinkingHelper()
{
    return platform::HelperPictureShrinking(QStringLiteral(ORVANE_TEST_THUMBNAILER),
                                            std::chrono::seconds(60));
}

void shrinkingBigEndian(QByteArray &out, quint32 word)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((word >> shift) & 0xff));
}

void shrinkingChunk(QByteArray &out, const char *type, const QByteArray &data)
{
    shrinkingBigEndian(out, quint32(data.size()));
    const QByteArray body = QByteArray(type, 4) + data;
    out.append(body);
    shrinkingBigEndian(
        out, quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))));
}

// A valid PNG of one colour of any size, compressed a row at a time so that no whole bitmap is ever held:
// RGB, or RGBA with the given alpha.
QByteArray shrinkingPng(quint32 width, quint32 height, std::optional<quint8> alpha)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    shrinkingBigEndian(header, width);
    shrinkingBigEndian(header, height);
    header.append(char(8)).append(char(alpha ? 6 : 2)).append(char(0)).append(char(0)).append(char(0));
    shrinkingChunk(png, "IHDR", header);

    const int channels = alpha ? 4 : 3;
    QByteArray row(1 + qsizetype(width) * channels, '\0');
    for (quint32 x = 0; x < width; ++x) {
        char *pixel = row.data() + 1 + qsizetype(x) * channels;
        pixel[0] = char(40);
        pixel[1] = char(120);
        pixel[2] = char(200);
        if (alpha)
            pixel[3] = char(*alpha);
    }
    z_stream stream {};
    deflateInit(&stream, Z_BEST_SPEED);
    QByteArray compressed;
    QByteArray buffer(1 << 16, '\0');
    for (quint32 y = 0; y <= height; ++y) {
        const bool last = y == height;
        stream.next_in = last ? nullptr : reinterpret_cast<Bytef *>(row.data());
        stream.avail_in = last ? 0 : uInt(row.size());
        do {
            stream.next_out = reinterpret_cast<Bytef *>(buffer.data());
            stream.avail_out = uInt(buffer.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(buffer.constData(), buffer.size() - qsizetype(stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    shrinkingChunk(png, "IDAT", compressed);
    shrinkingChunk(png, "IEND", {});
    return png;
}

QByteArray shrinkingEncoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// A JPEG that says it must be turned a quarter clockwise to stand upright (Exif orientation 6).
QByteArray shrinkingTurnedJpeg(const QImage &image)
{
    QByteArray jpeg = shrinkingEncoded(image, "jpeg");
    const QByteArray exif("\xff\xe1\x00\x22"
                          "Exif\0\0"
                          "MM\x00\x2a\x00\x00\x00\x08"
                          "\x00\x01"
                          "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00"
                          "\x00\x00\x00\x00",
                          36);
    jpeg.insert(2, exif);
    return jpeg;
}

QByteArray shrinkingFormat(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    return QImageReader(&buffer).format();
}

} // namespace

TEST(PictureShrinking, SizesFormatsAndRefusals)
{
    QImage photo(4000, 3000, QImage::Format_RGB32);
    photo.fill(QColor(200, 120, 40));
    QImage logo(300, 200, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QImage small(100, 50, QImage::Format_RGB32);
    small.fill(Qt::darkGreen);
    struct Case {
        const char *name;
        QByteArray bytes;
        int side;
        std::optional<QSize> size; // none: refused
        QByteArray format = {};
    };
    const Case cases[] = {
        { "60,000,000 pixels are refused", shrinkingPng(10'000, 6'000, std::nullopt), 720, std::nullopt },
        { "49,000,000 pixels are shrunk", shrinkingPng(7'000, 7'000, std::nullopt), 720, QSize(720, 720),
          "jpeg" },
        { "a photo keeps its proportions", shrinkingEncoded(photo, "jpeg"), 720, QSize(720, 540), "jpeg" },
        { "a transparent logo stays PNG", shrinkingEncoded(logo, "png"), 720, QSize(300, 200), "png" },
        { "an opaque alpha channel becomes JPEG", shrinkingPng(640, 480, quint8(255)), 320, QSize(320, 240),
          "jpeg" },
        { "a partly transparent PNG", shrinkingPng(640, 480, quint8(254)), 320, QSize(320, 240), "png" },
        { "no alpha channel becomes JPEG", shrinkingPng(640, 480, std::nullopt), 320, QSize(320, 240),
          "jpeg" },
        { "never enlarged", shrinkingEncoded(small, "png"), 720, QSize(100, 50), "jpeg" },
        { "a header that declares no size", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16), 720,
          std::nullopt },
        { "not a picture", QByteArray("<html><body>no</body></html>"), 720, std::nullopt },
        { "nothing", QByteArray(), 720, std::nullopt },
    };
    const platform::HelperPictureShrinking helper = shrinkingHelper();
    for (const Case &c : cases) {
        const std::optional<platform::ShrunkPicture> shrunk = helper.shrink(c.bytes, c.side);
        ASSERT_EQ(shrunk.has_value(), c.size.has_value()) << c.name;
        if (!shrunk)
            continue;
        EXPECT_EQ(QSize(shrunk->width, shrunk->height), *c.size) << c.name;
        EXPECT_EQ(shrinkingFormat(shrunk->data), c.format) << c.name;
        QImage decoded = QImage::fromData(shrunk->data);
        EXPECT_EQ(decoded.size(), *c.size) << c.name << ": the size told is the picture's";
    }
}

TEST(PictureShrinking, TurnsATurnedPhotoUpright)
{
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            picture.setPixel(x, y, qRgb(255, 0, 0)); // the left half red
    struct Case {
        int side;
        QSize size;
    };
    for (const Case &c : { Case { 720, QSize(200, 400) }, Case { 100, QSize(50, 100) } }) {
        const auto shrunk = shrinkingHelper().shrink(shrinkingTurnedJpeg(picture), c.side);
        ASSERT_TRUE(shrunk) << c.side;
        EXPECT_EQ(QSize(shrunk->width, shrunk->height), c.size) << c.side;
        const QImage upright = QImage::fromData(shrunk->data);
        ASSERT_EQ(upright.size(), c.size);
        // A quarter turn clockwise puts the left half on top.
        EXPECT_GT(qRed(upright.pixel(c.size.width() / 2, c.size.height() / 4)), 200) << c.side;
        EXPECT_GT(qBlue(upright.pixel(c.size.width() / 2, c.size.height() * 3 / 4)), 200) << c.side;
    }
}

TEST(PictureShrinking, HelperOutputIsCheckedBeforeItIsBelieved)
{
    const QByteArray jpeg("\xff\xd8\xff\xe0 rest", 9);
    const QByteArray png("\x89PNG\r\n\x1a\n rest", 13);
    struct Case {
        const char *name;
        QByteArray output;
        std::optional<platform::ShrunkPicture> read;
    };
    const Case cases[] = {
        { "a JPEG", "720 540\n" + jpeg, platform::ShrunkPicture { jpeg, 720, 540 } },
        { "a PNG", "3 4\n" + png, platform::ShrunkPicture { png, 3, 4 } },
        { "larger than the bound", "721 540\n" + jpeg, std::nullopt },
        { "no size", "\n" + jpeg, std::nullopt },
        { "a zero side", "0 5\n" + jpeg, std::nullopt },
        { "not numbers", "a b\n" + jpeg, std::nullopt },
        { "three numbers", "1 2 3\n" + jpeg, std::nullopt },
        { "another format", "10 10\nGIF89a", std::nullopt },
        { "no line", jpeg, std::nullopt },
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::HelperPictureShrinking::readOutput(c.output, 720), c.read) << c.name;
    EXPECT_FALSE(platform::HelperPictureShrinking(QStringLiteral("/nonexistent/helper")).shrink(png, 720))
        << "a helper that cannot start gives no picture";
}

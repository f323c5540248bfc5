/*
 * Runs pictures made in memory through HelperPictureShrinking, which leaves the work to a separate
 * helper program, and checks the size, the format and the pixels that come back. The first
 * functions build the inputs: PNGs written chunk by chunk, a JPEG with an Exif turn, an SVG and
 * its gzip form. Two more judge the results by finding a picture's format and the mean difference
 * between two pictures. One test leaves the helper out and gives readOutput made-up output, so the
 * check on the helper's answer is tested apart from the decoding.
 */
#include "Platform/PictureShrinking.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <cmath>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace orvane;

namespace {

// The path comes from a macro that the build must define as a string literal.
platform::HelperPictureShrinking shrinkingHelper()
{
    return platform::HelperPictureShrinking(QStringLiteral(ORVANE_TEST_THUMBNAILER),
                                            std::chrono::seconds(60));
}

// Appends the highest byte first, the order PNG uses for its numbers: 720 becomes 00 00 02 D0.
void shrinkingBigEndian(QByteArray &out, quint32 word)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((word >> shift) & 0xff));
}

// Writes length, type, data and checksum. The length counts the data alone, while the checksum
// covers the type and the data, so a decoder rejects the chunk if either is computed over the
// other range. The type must have four characters.
void shrinkingChunk(QByteArray &out, const char *type, const QByteArray &data)
{
    shrinkingBigEndian(out, quint32(data.size()));
    const QByteArray body = QByteArray(type, 4) + data;
    out.append(body);
    shrinkingBigEndian(
        out, quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))));
}

// A valid PNG of one colour of any size, compressed a row at a time so that no whole bitmap is ever held:
// RGB, or RGBA with the given alpha; interlaced, its rows come in the seven passes of Adam7.
QByteArray shrinkingPng(quint32 width, quint32 height, std::optional<quint8> alpha, bool interlaced = false)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    shrinkingBigEndian(header, width);
    shrinkingBigEndian(header, height);
    // After the two sides come five single bytes: 8 bits a channel, colour type 6 for RGBA or 2
    // for RGB, compression and filter method 0, and 1 for Adam7 or 0 for no interlacing.
    header.append(char(8))
        .append(char(alpha ? 6 : 2))
        .append(char(0))
        .append(char(0))
        .append(char(interlaced));
    shrinkingChunk(png, "IHDR", header);

    const int channels = alpha ? 4 : 3;
    // The extra first byte is the row's filter type, and 0 means that the pixels are stored as
    // they are. With one colour throughout, this single row serves for the whole picture, and its
    // beginning serves for the shorter rows of a pass. A row 7,000 pixels wide in RGB takes 21,001
    // bytes.
    QByteArray row(1 + qsizetype(width) * channels, '\0');
    for (quint32 x = 0; x < width; ++x) {
        char *pixel = row.data() + 1 + qsizetype(x) * channels;
        pixel[0] = char(40);
        pixel[1] = char(120);
        pixel[2] = char(200);
        if (alpha)
            pixel[3] = char(*alpha);
    }
    // Each pass's rows: (first column, first row, column step, row step).
    struct Pass {
        quint32 x, y, dx, dy;
    };
    // Without interlacing the picture is one pass that takes every column and row.
    const QList<Pass> passes = interlaced
        ? QList<Pass> { { 0, 0, 8, 8 }, { 4, 0, 8, 8 }, { 0, 4, 4, 8 }, { 2, 0, 4, 4 },
                        { 0, 2, 2, 4 }, { 1, 0, 2, 2 }, { 0, 1, 1, 2 } }
        : QList<Pass> { { 0, 0, 1, 1 } };
    QList<QPair<quint32, qsizetype>> rows; // how many rows of how many bytes
    for (const Pass &pass : passes) {
        // Rounds up to count a last, partial step: at width 2,000 the second pass has (2000 - 4 +
        // 7) / 8 = 250 columns, from 4 to 1996. The comparison comes first because the subtraction
        // is unsigned and would wrap around for a picture narrower than the pass's first column.
        const quint32 columns = width > pass.x ? (width - pass.x + pass.dx - 1) / pass.dx : 0;
        const quint32 lines = height > pass.y ? (height - pass.y + pass.dy - 1) / pass.dy : 0;
        // An empty pass contributes nothing, not even filter bytes, so it must not add rows.
        if (columns > 0 && lines > 0)
            rows.append({ lines, 1 + qsizetype(columns) * channels });
    }
    // Zeroed so that zlib finds null allocators and uses its own.
    z_stream stream {};
    deflateInit(&stream, Z_BEST_SPEED);
    QByteArray compressed;
    QByteArray buffer(1 << 16, '\0');
    // Feeds one piece into the stream that all rows share. A full output buffer means that more
    // may be waiting, so deflate is called again until it leaves room; by then the input is used
    // up.
    const auto add = [&](const char *data, qsizetype size, bool last) {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
        stream.avail_in = uInt(size);
        do {
            stream.next_out = reinterpret_cast<Bytef *>(buffer.data());
            stream.avail_out = uInt(buffer.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(buffer.constData(), buffer.size() - qsizetype(stream.avail_out));
        } while (stream.avail_out == 0);
    };
    for (const auto &[lines, bytes] : rows)
        for (quint32 y = 0; y < lines; ++y)
            add(row.constData(), bytes, false);
    // A last call without input makes zlib write out what it still holds and close the stream;
    // without it the picture data would end early.
    add(nullptr, 0, true);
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
    // The segment's length field, 0x22 or 34, counts itself but not the two marker bytes before
    // it, which makes 36 bytes in all. The size is passed explicitly because the data contains
    // zero bytes.
    const QByteArray exif("\xff\xe1\x00\x22"
                          "Exif\0\0"
                          "MM\x00\x2a\x00\x00\x00\x08"
                          "\x00\x01"
                          "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00"
                          "\x00\x00\x00\x00",
                          36);
    // Position 2 is just behind the two-byte marker that opens a JPEG, ahead of its other
    // segments.
    jpeg.insert(2, exif);
    return jpeg;
}

// A picture with detail in every channel: gradients across and down and a fine grid, with alpha falling
// from left to right when translucent.
QImage shrinkingDetailed(int width, int height, QImage::Format format, bool translucent)
{
    // Drawn with 32 bits a pixel and converted at the end, because setPixel takes an index and not
    // a colour in a palette format.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           qRgba((x * 255) / width, (y * 255) / height, ((x / 3 + y / 5) % 2) ? 220 : 30,
                                 translucent ? 255 - (x * 200) / width : 255));
    return image.convertToFormat(format);
}

// The mean difference over every channel of every pixel, premultiplied so that the colour of a nearly
// transparent pixel does not count more than it shows.
double shrinkingDifference(const QImage &one, const QImage &other)
{
    const QImage a = one.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = other.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Pictures of different sizes get 255, the largest mean there can be, so they fail any bound
    // used here.
    if (a.size() != b.size())
        return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
                + std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    // Four channels a pixel; the 4.0 also makes the product a floating-point one.
    return sum / (4.0 * a.width() * a.height());
}

// The buffer has no file name, so the format is found from the bytes themselves.
QByteArray shrinkingFormat(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    return QImageReader(&buffer).format();
}

// An SVG that draws a word, as decoding it needs fonts.
QByteArray shrinkingSvg()
{
    return R"(<?xml version="1.0"?>)"
           "\n"
           R"(<svg xmlns="http://www.w3.org/2000/svg" width="900" height="300">)"
           R"(<rect width="900" height="300" fill="white"/>)"
           R"(<text x="50" y="180" font-size="90" font-family="Inter">LANTERN</text></svg>)";
}

// Bytes compressed as a gzip file (an SVGZ picture).
QByteArray shrinkingGzip(const QByteArray &bytes)
{
    z_stream stream {};
    // 15 is the largest window, and adding 16 makes zlib write a gzip header and trailer in place
    // of its own.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // deflateBound gives the most the result can take, so a single deflate call is enough to
    // finish.
    QByteArray out(int(deflateBound(&stream, uLong(bytes.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    // Cuts off the unused rest of the worst-case buffer.
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return done ? out : QByteArray();
}

} // namespace

// The longer side is brought down to the bound and the other follows in proportion, but a picture
// is never enlarged. The result is a PNG if some pixel is not opaque and a JPEG otherwise.
TEST(PictureShrinking, SizesFormatsAndRefusals)
{
    QImage photo(4000, 3000, QImage::Format_RGB32);
    photo.fill(QColor(200, 120, 40));
    QImage logo(300, 200, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QImage small(100, 50, QImage::Format_RGB32);
    small.fill(Qt::darkGreen);
    QByteArray damaged = shrinkingEncoded(shrinkingDetailed(1'000, 200, QImage::Format_RGB32, false), "png");
    // Changes one byte in the middle and leaves the header and the length alone, so the size can
    // still be read and the damage shows only when the rows are.
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x5a);
    struct Case {
        const char *name;
        QByteArray bytes;
        int side;
        std::optional<QSize> size; // none: refused
        // Refused cases leave this empty, as there is no result to compare it with.
        QByteArray format = {};
    };
    // The pixel limit lies somewhere between 49 and 60 million. Alpha 255 gives a JPEG and 254 a
    // PNG, so the pixels decide and not the presence of an alpha channel. The 4000 by 3000 photo
    // becomes 720 by 540, and the SVG of 900 by 300 becomes 300 by 100. The cut and the damaged
    // PNG must be refused as a whole, not returned with the part that could be read.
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
        { "an interlaced PNG is read whole", shrinkingPng(2'000, 1'000, std::nullopt, true), 720,
          QSize(720, 360), "jpeg" },
        { "a PNG cut short", shrinkingPng(2'000, 1'000, std::nullopt).first(3'000), 720, std::nullopt },
        { "a PNG whose rows are damaged", damaged, 720, std::nullopt },
        { "a header that declares no size", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16), 720,
          std::nullopt },
        { "an SVG that draws text", shrinkingSvg(), 300, QSize(300, 100), "jpeg" },
        { "an SVGZ that draws text", shrinkingGzip(shrinkingSvg()), 300, QSize(300, 100), "jpeg" },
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
        // Decodes the result to compare its own size with the one reported beside it.
        QImage decoded = QImage::fromData(shrunk->data);
        EXPECT_EQ(decoded.size(), *c.size) << c.name << ": the size told is the picture's";
    }
}

// The picture is stored as 400 by 200 and stands upright as 200 by 400, so the reported size must
// be the one after the turn.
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
    // The first bound is larger than the picture and tests the turn alone; the second adds the
    // shrinking, with the bound of 100 applied to the upright height.
    for (const Case &c : { Case { 720, QSize(200, 400) }, Case { 100, QSize(50, 100) } }) {
        const auto shrunk = shrinkingHelper().shrink(shrinkingTurnedJpeg(picture), c.side);
        ASSERT_TRUE(shrunk) << c.side;
        EXPECT_EQ(QSize(shrunk->width, shrunk->height), c.size) << c.side;
        const QImage upright = QImage::fromData(shrunk->data);
        ASSERT_EQ(upright.size(), c.size);
        // A quarter turn clockwise puts the left half on top.
        EXPECT_GT(qRed(upright.pixel(c.size.width() / 2, c.size.height() / 4)), 200) << c.side;
        // The samples lie at a quarter and three quarters of the height, rows 25 and 75 of 100,
        // well away from the border. The bound is 200 and not 255 because JPEG does not keep
        // colours exactly.
        EXPECT_GT(qBlue(upright.pixel(c.size.width() / 2, c.size.height() * 3 / 4)), 200) << c.side;
    }
}

// The output is a line with width and height, followed by the picture. readOutput takes it only if
// the line is exactly two numbers from 1 to the bound and the bytes begin like a JPEG or a PNG.
TEST(PictureShrinking, HelperOutputIsCheckedBeforeItIsBelieved)
{
    // Only the beginning is that of a picture. Both samples are accepted although they could not
    // be decoded, so readOutput does not try to.
    const QByteArray jpeg("\xff\xd8\xff\xe0 rest", 9);
    const QByteArray png("\x89PNG\r\n\x1a\n rest", 13);
    struct Case {
        const char *name;
        QByteArray output;
        std::optional<platform::ShrunkPicture> read;
    };
    // 721 is one over the bound of 720. Only the first line break ends the size line, as a PNG's
    // own signature contains line breaks that belong to the picture.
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

TEST(PictureShrinking, LargePngsOfEveryKindAreAveragedAsTheirRowsArrive)
{
    // A transparent red left part and an opaque blue right part: averaged without premultiplying, the
    // pixels where they meet would turn purple.
    QImage halves(160, 20, QImage::Format_Indexed8);
    // Entry 0 is the transparent red and entry 1 the opaque blue, so the transparency comes from
    // the palette and not from an alpha channel.
    halves.setColorTable({ qRgba(255, 0, 0, 0), qRgb(0, 0, 255) });
    // Ten columns make one pixel of the result, so a border at 85 splits pixel 8, which covers
    // columns 80 to 89, into five transparent and five blue ones. A border at 80 would fall
    // between two pixels and mix nothing.
    for (int y = 0; y < halves.height(); ++y)
        for (int x = 0; x < halves.width(); ++x)
            halves.setPixel(x, y, x < 85 ? 0 : 1);
    struct Case {
        const char *name;
        QImage source;
        int side;
        QSize size;
        QByteArray format;
        double difference; // at most, from Qt's smooth scaling of the whole picture
    };
    // The JPEG results get a wider bound than the PNG ones, as JPEG adds losses of its own. In the
    // first case a pixel of the result covers 10.01 columns, so source columns have to be shared
    // between neighbours.
    const Case cases[] = {
        { "RGB by a ratio that is no whole number",
          shrinkingDetailed(1'001, 333, QImage::Format_RGB32, false), 100, QSize(100, 33), "jpeg", 2.5 },
        { "translucent RGBA", shrinkingDetailed(900, 700, QImage::Format_ARGB32, true), 90, QSize(90, 70),
          "png", 1.0 },
        { "grey", shrinkingDetailed(640, 480, QImage::Format_Grayscale8, false), 64, QSize(64, 48), "jpeg",
          2.5 },
        { "16 bits a channel, translucent", shrinkingDetailed(600, 400, QImage::Format_RGBA64, true), 60,
          QSize(60, 40), "png", 1.0 },
        { "a palette", shrinkingDetailed(800, 600, QImage::Format_Indexed8, false), 80, QSize(80, 60), "jpeg",
          2.5 },
        { "one bit a pixel", shrinkingDetailed(800, 600, QImage::Format_Mono, false), 80, QSize(80, 60),
          "jpeg", 2.5 },
        { "a palette with a transparent colour", halves, 16, QSize(16, 2), "png", 1.0 },
    };
    const platform::HelperPictureShrinking helper = shrinkingHelper();
    for (const Case &c : cases) {
        // Helper and reference both start from these PNG bytes, so what the encoding does to the
        // source cannot count as a difference.
        const QByteArray png = shrinkingEncoded(c.source, "png");
        const std::optional<platform::ShrunkPicture> shrunk = helper.shrink(png, c.side);
        ASSERT_TRUE(shrunk) << c.name;
        EXPECT_EQ(QSize(shrunk->width, shrunk->height), c.size) << c.name;
        EXPECT_EQ(shrinkingFormat(shrunk->data), c.format) << c.name;
        // Qt scales a palette picture without smoothing: it is made 32 bits a pixel first.
        const QImage expected = QImage::fromData(png)
                                    .convertToFormat(QImage::Format_ARGB32)
                                    .scaled(c.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The helper may round differently from Qt, so the mean difference is bounded and equality
        // is not asked for.
        EXPECT_LE(shrinkingDifference(QImage::fromData(shrunk->data), expected), c.difference) << c.name;
    }
}

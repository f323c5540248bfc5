// The reply picture cache: sizes in points from the declared density, the bound of 161 pictures, what is
// refused undecoded, and the preload that decodes only what the cache does not hold.
#include "OrvaneDesign/Reply/ReplyImages.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>
#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

namespace orvane::design {
namespace {

// Paints small pictures in memory, encodes them, alters single chunks of a PNG where a case needs
// it, and checks what the decoder and the cache make of the bytes. The tests of sizes and refusals
// use DecodedPicture::decode alone; the others go through the shared cache, which is keyed by the
// encoded bytes, or through replyPictureData, which lists the bytes a result would have loaded.
// Preloading is a coroutine, and QCoro::waitFor runs it to its end, so the checks after it see the
// finished cache.
QByteArray replyImagesEncoded(const QImage &image, const char *format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return data;
}

// QImage counts in whole dots per metre, so 144 dpi, 5669.29 per metre, is stored as 5669, or
// 143.99 dpi. A width of 400 pixels then comes out as 200.01 points, which is why sizes are
// compared with a tolerance of 0.05.
QImage replyImagesPicture(int width, int height, std::optional<double> dpi)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    if (dpi) {
        image.setDotsPerMeterX(qRound(*dpi / 0.0254));
        image.setDotsPerMeterY(qRound(*dpi / 0.0254));
    }
    return image;
}

// The CRC-32 that PNG chunks use, worked out bit by bit without a table. It starts from all ones
// and is inverted at the end.
quint32 replyImagesCrc(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // char may be signed; without the cast a byte from 0x80 up would be sign-extended and flip
        // the upper 24 bits as well.
        crc ^= quint8(byte);
        // Subtracting the lowest bit from 0 gives all ones when it is set and 0 when not, so the
        // polynomial is mixed in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG's chunk with the given type taken out, or its content replaced (the CRC made anew).
QByteArray replyImagesPngChunk(QByteArray png, const QByteArray &type, std::optional<QByteArray> content)
{
    // The chunks begin after the 8 bytes of the PNG signature. Each is a big-endian length, a
    // 4-byte type, the content and a 4-byte CRC.
    qsizetype at = 8;
    while (at + 8 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        if (png.mid(at + 4, 4) == type) {
            QByteArray replacement;
            if (content) {
                char size[4];
                qToBigEndian<quint32>(quint32(content->size()), size);
                char crc[4];
                // The CRC covers the type and the content but not the length.
                qToBigEndian<quint32>(replyImagesCrc(type + *content), crc);
                replacement = QByteArray(size, 4) + type + *content + QByteArray(crc, 4);
            }
            // The 12 bytes besides the content are length, type and CRC, so a pHYs chunk of 9
            // bytes takes up 21. With no new content the replacement is empty and the whole chunk
            // disappears.
            png.replace(at, 12 + length, replacement);
            return png;
        }
        at += 12 + length;
    }
    // Marks the test as failed but lets it go on with the bytes unchanged.
    ADD_FAILURE() << "no chunk " << type.toStdString();
    return png;
}

TEST(ReplyImagesTest, SizesInPointsFromTheDeclaredDensity)
{
    const QByteArray png144 = replyImagesEncoded(replyImagesPicture(400, 300, 144), "png");
    const QByteArray jpeg144 = replyImagesEncoded(replyImagesPicture(400, 300, 144), "jpeg");
    const QByteArray pngNone = replyImagesPngChunk(png144, "pHYs", std::nullopt);
    // The content of pHYs is two 4-byte densities and a unit byte, where 1 means the metre. Only
    // that last byte is set, so the picture declares a density of 0, which must count as none
    // instead of being divided by.
    const QByteArray pngZero = replyImagesPngChunk(png144, "pHYs", QByteArray(9, '\0').replace(8, 1, "\1"));
    const struct {
        const char *name;
        QByteArray data;
        QSizeF points;
    } cases[] = {
        { "PNG at 144 dpi", png144, { 200, 150 } },
        { "JPEG at 144 dpi", jpeg144, { 200, 150 } },
        { "PNG declaring none", pngNone, { 400, 300 } },
        { "PNG declaring 0", pngZero, { 400, 300 } },
    };
    for (const auto &one : cases) {
        const std::optional<DecodedPicture> picture = DecodedPicture::decode(one.data);
        ASSERT_TRUE(picture) << one.name;
        // The pixels stay as they are and only the size in points follows the density: 400 × 72 /
        // 144 = 200. Without a usable density one pixel is one point.
        EXPECT_EQ(picture->image.size(), QSize(400, 300)) << one.name;
        EXPECT_NEAR(picture->size.width(), one.points.width(), 0.05) << one.name;
        EXPECT_NEAR(picture->size.height(), one.points.height(), 0.05) << one.name;
    }
}

TEST(ReplyImagesTest, RefusesWhatIsNotASmallPngOrJpeg)
{
    const QByteArray png = replyImagesEncoded(replyImagesPicture(4, 4, std::nullopt), "png");
    // The header of the same picture, declaring 60,000 × 60,000 pixels.
    QByteArray header(13, '\0');
    // Width and height are the first two big-endian numbers of the header; the last three bytes
    // stay 0. The chunk gets a matching CRC, so the picture is not refused for a broken checksum.
    // Decoded, its 3.6 billion pixels would take over 14 GB at 4 bytes each.
    qToBigEndian<quint32>(60'000, header.data());
    qToBigEndian<quint32>(60'000, header.data() + 4);
    header[8] = 8; // bit depth
    header[9] = 2; // colour type: RGB
    const QByteArray huge = replyImagesPngChunk(png, "IHDR", header);
    // The cut PNG ends inside its first chunk: the signature and the header chunk take 8 + 25 = 33
    // bytes, and 30 are left.
    const struct {
        const char *name;
        QByteArray data;
    } cases[] = {
        { "60,000 × 60,000 PNG", huge },
        { "BMP", replyImagesEncoded(replyImagesPicture(4, 4, std::nullopt), "bmp") },
        { "text", QByteArray("not a picture at all") },
        { "nothing", QByteArray() },
        { "cut PNG", png.left(30) },
    };
    for (const auto &one : cases)
        EXPECT_FALSE(DecodedPicture::decode(one.data)) << one.name;
}

// All tests of the process share one cache. Clearing it before a test makes the counts start at 0,
// and clearing it afterwards leaves nothing behind for others.
class ReplyImagesCacheTest : public ::testing::Test {
protected:
    void SetUp() override { ReplyImages::shared().clear(); }
    void TearDown() override { ReplyImages::shared().clear(); }
};

TEST_F(ReplyImagesCacheTest, HoldsAtMost161Pictures)
{
    ReplyImages &images = ReplyImages::shared();
    const QImage picture = replyImagesPicture(2, 2, std::nullopt);
    // The keys are the texts "0" to "160". They need not be encoded pictures, since store takes
    // the finished image beside them.
    for (int at = 0; at < 161; ++at)
        images.store(QByteArray::number(at), picture);
    EXPECT_EQ(images.count(), 161);
    // Storing again what it holds keeps the rest.
    images.store(QByteArray::number(5), picture);
    EXPECT_EQ(images.count(), 161);
    // The 162nd picture does not push out a single old one: the cache is emptied first, so only
    // the new one is left and the picture stored under "5" is gone.
    images.store("one more", picture);
    EXPECT_EQ(images.count(), 1);
    EXPECT_TRUE(images.holds("one more"));
    EXPECT_FALSE(images.published(ReplyImages::keyOf("one more")).isNull());
    EXPECT_TRUE(images.published(ReplyImages::keyOf(QByteArray::number(5))).isNull());
}

TEST_F(ReplyImagesCacheTest, DataThatIsNoPictureIsNeverStored)
{
    ReplyImages &images = ReplyImages::shared();
    EXPECT_FALSE(images.decodePictureData("no picture"));
    EXPECT_FALSE(images.holds("no picture"));
    EXPECT_TRUE(images.source("no picture").isEmpty());
    const QByteArray png = replyImagesEncoded(replyImagesPicture(8, 6, std::nullopt), "png");
    // Nothing has decoded this PNG before, so asking for its source is what decodes and stores it.
    // The published picture can be looked up only after that.
    EXPECT_EQ(images.source(png), QStringLiteral("image://replypictures/") + ReplyImages::keyOf(png));
    EXPECT_EQ(images.published(ReplyImages::keyOf(png)).size(), QSize(8, 6));
}

TEST_F(ReplyImagesCacheTest, ASecondPreloadDecodesNothing)
{
    ReplyImages &images = ReplyImages::shared();
    const QByteArray first = replyImagesEncoded(replyImagesPicture(30, 20, 144), "jpeg");
    const QByteArray second = replyImagesEncoded(replyImagesPicture(20, 30, std::nullopt), "png");
    // The result counts the attempts at decoding: first, second and the broken data make 3, the
    // repeated first not being tried twice.
    EXPECT_EQ(QCoro::waitFor(images.preload({ first, second, "broken", first })), 3);
    EXPECT_TRUE(images.holds(first));
    EXPECT_TRUE(images.holds(second));
    EXPECT_FALSE(images.holds("broken"));
    // The broken data is tried again; the pictures are not.
    EXPECT_EQ(QCoro::waitFor(images.preload({ first, second, "broken" })), 1);
    EXPECT_EQ(QCoro::waitFor(images.preload({ first, second })), 0);
}

TEST_F(ReplyImagesCacheTest, ThePicturesOfEachKindOfResult)
{
    PlacesFound places;
    places.map = MapPicture { "light", "dark", 720, 280, {} };
    PlaceResult withPhoto;
    withPhoto.photo = WebImage { "photo", 400, 300, QStringLiteral("https://example.org") };
    // The first place has no photo and adds nothing. The light and dark map come before the
    // photos.
    places.places = { PlaceResult(), withPhoto };
    EXPECT_EQ(replyPictureData(RichResult(RichResult::Places { places })),
              (QList<QByteArray> { "light", "dark", "photo" }));
    PlacesFound bare;
    EXPECT_TRUE(replyPictureData(RichResult(RichResult::Places { bare })).isEmpty());
    FactResult fact;
    EXPECT_TRUE(replyPictureData(RichResult(RichResult::Fact { fact })).isEmpty());
    // Of the ten matches only the first eight give their thumbnail, "0" to "7". Of the others, x
    // has none and is passed over, and y's comes last.
    PhotosFound photos;
    for (int at = 0; at < 10; ++at)
        photos.matches.append({ QString::number(at), std::nullopt, QByteArray::number(at) });
    photos.others.append({ QStringLiteral("x"), std::nullopt, std::nullopt });
    photos.others.append({ QStringLiteral("y"), std::nullopt, QByteArray("other") });
    const QList<QByteArray> thumbnails = replyPictureData(RichResult(RichResult::Photos { photos }));
    EXPECT_EQ(thumbnails, (QList<QByteArray> { "0", "1", "2", "3", "4", "5", "6", "7", "other" }));
}

TEST_F(ReplyImagesCacheTest, ACardAboutThisComputerHasNoPicturesToLoad)
{
    EXPECT_TRUE(replyPictureData(RichResult::files({})).isEmpty());
    EXPECT_TRUE(replyPictureData(RichResult::storage({})).isEmpty());
    // Run to its end even though there is nothing to load, so the count below shows that
    // preloading such a card stores nothing.
    QCoro::waitFor(preloadReplyPictures(RichResult::balance({})));
    EXPECT_EQ(ReplyImages::shared().count(), 0);
}

} // namespace
} // namespace orvane::design

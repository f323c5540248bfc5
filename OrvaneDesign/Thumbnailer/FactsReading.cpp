#include "OrvaneDesign/Thumbnailer/FactsReading.h"

#include "Platform/SystemLibrary.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <cmath>
#include <exiv2/exiv2.hpp>
#include <unistd.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/log.h>
}

namespace orvane::design::helperFacts {

namespace {

// Containers whose facts are read. Demuxers that name other files or addresses (playlists, concat
// lists, image sequences, streaming manifests) are not among them, so a media file never makes the
// helper open anything but itself.
constexpr const char *factsDemuxers
    = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,avi,mp3,flac,ogg,wav,w64,aiff,asf,mpegts,mpeg,aac,flv,caf,ape,"
      "wv,tta,amr,au,dsf,m4v,yuv4mpegpipe,mpegvideo,h264,hevc,ac3,eac3,dts,mlp,truehd,opus";

// FFmpeg's libraries are loaded the first time media facts are asked for, so that every other use of
// the helper (thumbnails, text, shrinking, each in a process of its own) starts without the hundred
// and more libraries they bring along. The functions are those of the major versions built against.
#define ORVANE_AVUTIL_FUNCTIONS(F)                                                                           \
    F(logSetLevel, av_log_set_level)                                                                         \
    F(dictSet, av_dict_set)                                                                                  \
    F(dictGet, av_dict_get)                                                                                  \
    F(dictFree, av_dict_free)                                                                                \
    F(rotation, av_display_rotation_get)
#define ORVANE_AVFORMAT_FUNCTIONS(F)                                                                         \
    F(openInput, avformat_open_input)                                                                        \
    F(findStreamInfo, avformat_find_stream_info)                                                             \
    F(closeInput, avformat_close_input)                                                                      \
    F(streamSideData, av_stream_get_side_data)
struct MediaLibraries {
    ORVANE_LIBRARY_FUNCTIONS(takeFromUtil, ORVANE_AVUTIL_FUNCTIONS)
    ORVANE_LIBRARY_FUNCTIONS(takeFromFormat, ORVANE_AVFORMAT_FUNCTIONS)
};

// None when the libraries or one of their functions cannot be found.
const MediaLibraries *mediaLibraries()
{
    static const std::optional<MediaLibraries> loaded = []() -> std::optional<MediaLibraries> {
        platform::SystemLibrary util("libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR));
        platform::SystemLibrary format("libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR));
        MediaLibraries found;
        found.takeFromUtil(util);
        found.takeFromFormat(format);
        if (!util.complete() || !format.complete())
            return std::nullopt;
        return found;
    }();
    return loaded ? &*loaded : nullptr;
}

bool isNumber(Exiv2::TypeId type)
{
    switch (type) {
    case Exiv2::unsignedByte:
    case Exiv2::unsignedShort:
    case Exiv2::unsignedLong:
    case Exiv2::unsignedRational:
    case Exiv2::signedByte:
    case Exiv2::signedShort:
    case Exiv2::signedLong:
    case Exiv2::signedRational:
    case Exiv2::tiffFloat:
    case Exiv2::tiffDouble:
        return true;
    default:
        return false;
    }
}

const Exiv2::Exifdatum *exifValue(const Exiv2::ExifData &exif, const char *key)
{
    const auto found = exif.findKey(Exiv2::ExifKey(key));
    return found == exif.end() ? nullptr : &*found;
}

// The first number of a numeric value; rationals are divided exactly, a zero denominator gives none.
std::optional<double> exifNumber(const Exiv2::ExifData &exif, const char *key)
{
    const Exiv2::Exifdatum *value = exifValue(exif, key);
    if (!value || !isNumber(value->typeId()) || value->count() < 1)
        return std::nullopt;
    double number = 0;
    if (value->typeId() == Exiv2::unsignedRational || value->typeId() == Exiv2::signedRational) {
        const Exiv2::Rational ratio = value->toRational(0);
        if (ratio.second == 0)
            return std::nullopt;
        number = double(ratio.first) / double(ratio.second);
    } else {
        number = double(value->toFloat(0));
    }
    return std::isfinite(number) ? std::optional(number) : std::nullopt;
}

std::optional<QString> exifText(const Exiv2::ExifData &exif, const char *key)
{
    const Exiv2::Exifdatum *value = exifValue(exif, key);
    if (!value || value->typeId() != Exiv2::asciiString)
        return std::nullopt;
    QString text = QString::fromUtf8(value->toString());
    // The text ends at its first terminator, as the format has it.
    if (const qsizetype end = text.indexOf(QChar(0)); end >= 0)
        text.truncate(end);
    return text;
}

void putText(QJsonObject &facts, const char *name, const std::optional<QString> &text)
{
    if (text)
        facts.insert(QLatin1String(name), *text);
}

void putNumber(QJsonObject &facts, const char *name, std::optional<double> number)
{
    if (number)
        facts.insert(QLatin1String(name), *number);
}

QString tagText(const MediaLibraries &av, const AVDictionary *tags, const char *key)
{
    const AVDictionaryEntry *entry = av.dictGet(tags, key, nullptr, 0);
    return entry && entry->value ? QString::fromUtf8(entry->value).trimmed() : QString();
}

QString pngBase64(const uint8_t *data, int size, int side)
{
    if (!data || size <= 0)
        return {};
    QByteArray bytes(reinterpret_cast<const char *>(data), size);
    QBuffer input(&bytes);
    QImageReader reader(&input);
    reader.setAllocationLimit(64);
    const QSize found = reader.size();
    if (found.isValid() && (found.width() > side || found.height() > side))
        reader.setScaledSize(found.scaled(side, side, Qt::KeepAspectRatio));
    QImage picture = reader.read();
    if (picture.isNull())
        return {};
    if (picture.width() > side || picture.height() > side)
        picture = picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray png;
    QBuffer output(&png);
    output.open(QIODevice::WriteOnly);
    if (!QImageWriter(&output, "png").write(picture))
        return {};
    return QString::fromLatin1(png.toBase64());
}

// The name that opens the file already open at `descriptor` again, whatever has been put at its own
// name since: for the readers that open a file themselves and take no descriptor.
QByteArray openedName(int descriptor)
{
    return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(descriptor);
}

struct FormatContextClose {
    const MediaLibraries *av = nullptr;
    void operator()(AVFormatContext *context) const { av->closeInput(&context); }
};

} // namespace

QJsonObject pictureFacts(int descriptor)
{
    QJsonObject facts;
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    try {
        // A plain file reader: exiv2 would otherwise take a name that looks like an address for one.
        // exiv2 0.27 hands its readers over as std::auto_ptr, which has no other spelling; clang warns
        // at every use of the library's own name for it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        Exiv2::BasicIo::AutoPtr file(new Exiv2::FileIo(std::string(openedName(descriptor))));
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(file);
#pragma GCC diagnostic pop
        if (!image.get())
            return facts;
        image->readMetadata();
        if (image->pixelWidth() > 0 && image->pixelHeight() > 0) {
            facts.insert(QStringLiteral("width"), double(image->pixelWidth()));
            facts.insert(QStringLiteral("height"), double(image->pixelHeight()));
        }
        const Exiv2::ExifData &exif = image->exifData();
        if (const auto orientation = exifNumber(exif, "Exif.Image.Orientation"))
            facts.insert(QStringLiteral("orientation"), int(*orientation));
        putText(facts, "make", exifText(exif, "Exif.Image.Make"));
        putText(facts, "model", exifText(exif, "Exif.Image.Model"));
        putText(facts, "lensModel", exifText(exif, "Exif.Photo.LensModel"));
        putNumber(facts, "fNumber", exifNumber(exif, "Exif.Photo.FNumber"));
        putNumber(facts, "exposureTime", exifNumber(exif, "Exif.Photo.ExposureTime"));
        if (const auto iso = exifNumber(exif, "Exif.Photo.ISOSpeedRatings"))
            facts.insert(QStringLiteral("iso"), qint64(*iso));
        putText(facts, "dateTimeOriginal", exifText(exif, "Exif.Photo.DateTimeOriginal"));
    } catch (const std::exception &) {
        // A file exiv2 cannot read still has a size when Qt's reader knows its header.
    }
    if (!facts.contains(QStringLiteral("width"))) {
        QFile input;
        if (::lseek(descriptor, 0, SEEK_SET) != 0
            || !input.open(descriptor, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
            return facts;
        QImageReader reader(&input);
        const QSize size = reader.size();
        if (size.isValid() && !size.isEmpty()) {
            facts.insert(QStringLiteral("width"), double(size.width()));
            facts.insert(QStringLiteral("height"), double(size.height()));
        }
    }
    return facts;
}

QJsonObject mediaFacts(int descriptor, int artworkSide)
{
    QJsonObject facts;
    const MediaLibraries *libraries = mediaLibraries();
    if (!libraries)
        return facts;
    const MediaLibraries &av = *libraries;
    av.logSetLevel(AV_LOG_QUIET);
    AVDictionary *options = nullptr;
    av.dictSet(&options, "protocol_whitelist", "file", 0);
    av.dictSet(&options, "format_whitelist", factsDemuxers, 0);
    AVFormatContext *opened = nullptr;
    // "file:" in front, so that no part of the name is ever taken for another protocol.
    const QByteArray address = QByteArrayLiteral("file:") + openedName(descriptor);
    const int status = av.openInput(&opened, address.constData(), nullptr, &options);
    av.dictFree(&options);
    if (status < 0)
        return facts;
    const std::unique_ptr<AVFormatContext, FormatContextClose> context(opened, FormatContextClose { &av });
    if (av.findStreamInfo(context.get(), nullptr) < 0)
        return facts;

    if (context->duration != AV_NOPTS_VALUE && context->duration > 0)
        facts.insert(QStringLiteral("duration"), double(context->duration) / AV_TIME_BASE);

    QString title = tagText(av, context->metadata, "title");
    QString artist = tagText(av, context->metadata, "artist");
    QString album = tagText(av, context->metadata, "album");
    bool sized = false;
    for (unsigned index = 0; index < context->nb_streams; ++index) {
        const AVStream *stream = context->streams[index];
        const AVCodecParameters *parameters = stream->codecpar;
        if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) {
            if (!facts.contains(QStringLiteral("artwork"))) {
                const QString artwork
                    = pngBase64(stream->attached_pic.data, stream->attached_pic.size, artworkSide);
                if (!artwork.isEmpty())
                    facts.insert(QStringLiteral("artwork"), artwork);
            }
            continue;
        }
        if (!sized && parameters->codec_type == AVMEDIA_TYPE_VIDEO && parameters->width > 0
            && parameters->height > 0) {
            int width = parameters->width;
            int height = parameters->height;
            // A film recorded upright on its side is shown turned, with its sides swapped.
            if (const auto *matrix = reinterpret_cast<const int32_t *>(
                    av.streamSideData(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr))) {
                const double turn = av.rotation(matrix);
                if (std::isfinite(turn) && std::lround(std::abs(turn)) % 180 == 90)
                    std::swap(width, height);
            }
            facts.insert(QStringLiteral("width"), double(width));
            facts.insert(QStringLiteral("height"), double(height));
            sized = true;
        }
        // Some containers (Ogg) keep their tags on the stream.
        if (title.isEmpty())
            title = tagText(av, stream->metadata, "title");
        if (artist.isEmpty())
            artist = tagText(av, stream->metadata, "artist");
        if (album.isEmpty())
            album = tagText(av, stream->metadata, "album");
    }
    if (!title.isEmpty())
        facts.insert(QStringLiteral("title"), title);
    if (!artist.isEmpty())
        facts.insert(QStringLiteral("artist"), artist);
    if (!album.isEmpty())
        facts.insert(QStringLiteral("album"), album);
    return facts;
}

} // namespace orvane::design::helperFacts

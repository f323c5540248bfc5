/*
 * Reads one file's picture and media facts by running a helper process and checking the JSON it
 * prints. The longer `read` first turns away unsuitable paths, then picks the groups of facts the
 * content type allows, runs the helper and hands its output to `fromJson`. There the small
 * `facts…` readers turn a missing, mistyped or out-of-range value into an absent one, so a bad
 * field is dropped without giving up the whole answer. The shorter `read` and `readPicture` supply
 * the helper and time limit. No state is kept between calls.
 */
#include "OrvaneDesign/Files/FileFacts.h"

#include "OrvaneDesign/Files/PlayableMedia.h"
#include "OrvaneDesign/Files/ThumbnailMaker.h"
#include "OrvaneSpec/Tools/AppLibraries.h"
#include "Platform/ContentTypes.h"
#include "Platform/OnThisMachine.h"
#include "Platform/Paths.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace orvane::design {

namespace {

// Cover art larger than this is not taken (the helper sends at most 512 pixels a side as PNG).
constexpr qsizetype fileFactsLargestArtwork = 4 * 1024 * 1024;

// No conversion is tried: a number sent as the text "12" is absent, and so is a missing key, whose
// value is undefined rather than a double.
std::optional<double> factsNumber(const QJsonObject &facts, QLatin1String key)
{
    const QJsonValue value = facts.value(key);
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return value.toDouble();
}

// Zero is absent here too, so a size that is present can be divided by.
std::optional<double> factsSize(const QJsonObject &facts, QLatin1String key)
{
    const auto number = factsNumber(facts, key);
    return number && *number > 0 ? number : std::nullopt;
}

// Trimming only decides whether there is any text: "   " is absent, while " abc " is returned with
// its spaces.
std::optional<QString> factsText(const QJsonObject &facts, QLatin1String key)
{
    const QJsonValue value = facts.value(key);
    if (!value.isString() || value.toString().trimmed().isEmpty())
        return std::nullopt;
    return value.toString();
}

std::optional<qint64> factsWhole(const QJsonObject &facts, QLatin1String key)
{
    const auto number = factsNumber(facts, key);
    // A double holds whole numbers exactly up to 2^53, a little over 9.0e15, so this bound keeps
    // the cast below exact and in range. 400 passes, 400.5 does not.
    if (!number || std::abs(*number) > 9.0e15 || *number != std::trunc(*number))
        return std::nullopt;
    return qint64(*number);
}

} // namespace

bool FileFacts::hasPictureFacts(const QString &typeIdentifier)
{
    const auto type = platform::ContentType::withIdentifier(typeIdentifier);
    return type && type->conformsTo(QStringLiteral("public.image"));
}

bool FileFacts::hasMediaFacts(const QString &typeIdentifier)
{
    return isPlayableMedia(typeIdentifier);
}

FileFacts FileFacts::fromJson(const QByteArray &json)
{
    FileFacts facts;
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Empty output, broken JSON and a top-level array all end here, with both groups unset.
    if (!document.isObject())
        return facts;
    const QJsonObject all = document.object();
    // A group sent as an object is set even when it holds nothing usable: {"picture": {}} gives
    // picture facts with every field absent, which is not the same as no picture facts.
    if (const QJsonValue value = all.value(QLatin1String("picture")); value.isObject()) {
        const QJsonObject found = value.toObject();
        PictureFacts picture;
        picture.width = factsSize(found, QLatin1String("width"));
        picture.height = factsSize(found, QLatin1String("height"));
        // EXIF orientations run from 1 to 8; 0 or 9 is treated as not given.
        if (const auto orientation = factsWhole(found, QLatin1String("orientation"));
            orientation && *orientation >= 1 && *orientation <= 8)
            picture.orientation = int(*orientation);
        picture.make = factsText(found, QLatin1String("make"));
        picture.model = factsText(found, QLatin1String("model"));
        picture.lensModel = factsText(found, QLatin1String("lensModel"));
        // The f-number and exposure time go through `factsNumber`, not `factsSize`, so zero and
        // negative values are kept as found.
        picture.fNumber = factsNumber(found, QLatin1String("fNumber"));
        picture.exposureTime = factsNumber(found, QLatin1String("exposureTime"));
        picture.iso = factsWhole(found, QLatin1String("iso"));
        picture.dateTimeOriginal = factsText(found, QLatin1String("dateTimeOriginal"));
        facts.picture = picture;
    }
    if (const QJsonValue value = all.value(QLatin1String("media")); value.isObject()) {
        const QJsonObject found = value.toObject();
        MediaFacts media;
        media.duration = factsNumber(found, QLatin1String("duration"));
        // Unlike a size, a duration of zero is kept; only a negative one is dropped.
        if (media.duration && *media.duration < 0)
            media.duration.reset();
        const auto width = factsSize(found, QLatin1String("width"));
        const auto height = factsSize(found, QLatin1String("height"));
        // One side alone is of no use as dimensions: a width of 1920 without a height leaves them
        // unset.
        if (width && height)
            media.dimensions = std::pair(*width, *height);
        media.title = factsText(found, QLatin1String("title"));
        media.artist = factsText(found, QLatin1String("artist"));
        media.album = factsText(found, QLatin1String("album"));
        // The limit is compared with the base64 text, before decoding; four characters carry three
        // bytes, so the picture itself can reach about 3 MiB.
        if (const auto artwork = factsText(found, QLatin1String("artwork"));
            artwork && artwork->size() <= fileFactsLargestArtwork) {
            const auto decoded = QByteArray::fromBase64Encoding(artwork->toLatin1(),
                                                                QByteArray::AbortOnBase64DecodingErrors);
            // Only the eight-byte PNG signature is compared. The picture is not decoded here, so
            // whatever draws it can still meet a damaged one.
            if (decoded && decoded.decoded.startsWith("\x89PNG\r\n\x1a\n"))
                media.artwork = decoded.decoded;
        }
        facts.media = media;
    }
    return facts;
}

FileFacts FileFacts::read(const QString &path, const CancellationFlag &cancel)
{
    const ThumbnailMaker::Options options = ThumbnailMaker::Options::forHome();
    return read(path, options.helper, options.timeLimit, cancel);
}

std::optional<PictureFacts> FileFacts::readPicture(const QString &path, std::chrono::milliseconds timeLimit)
{
    const ThumbnailMaker::Options options = ThumbnailMaker::Options::forHome();
    // The caller can shorten the wait but not lengthen it: asking for 60 s under a limit of 10 s
    // waits 10 s.
    return read(path, options.helper, std::min(timeLimit, options.timeLimit), CancellationFlag::never())
        .picture;
}

FileFacts FileFacts::read(const QString &path, const QString &helper, std::chrono::milliseconds timeLimit,
                          const CancellationFlag &cancel)
{
    // The tests stop at the first that applies, before a process is started. Special files such as
    // a FIFO are refused because opening one can block.
    if (path.isEmpty() || appLibraries::isInsideLibrary(path) || !platform::itemExists(path)
        || !platform::isOnThisMachine(path) || platform::isFolder(path) || platform::isSpecialFile(path))
        return {};
    const QString type = platform::ContentType::forPath(path).identifier();
    QStringList kinds;
    if (hasPictureFacts(type))
        kinds << QStringLiteral("picture");
    if (hasMediaFacts(type))
        kinds << QStringLiteral("media");
    if (kinds.isEmpty())
        return {};
    ThumbnailMaker::Options options;
    options.helper = helper;
    options.timeLimit = timeLimit;
    // The kinds travel as one argument, "picture,media" when both apply, and the path as another,
    // so a comma in a file name cannot be taken for a separator.
    const ThumbnailMaker::HelperRun run = ThumbnailMaker::runProgram(
        options, { QStringLiteral("--facts"), kinds.join(u','), path }, QByteArray(), cancel);
    // Whatever a cut-short run had already printed is thrown away rather than parsed.
    if (run.end != ThumbnailMaker::HelperRun::End::finished)
        return {};
    return fromJson(run.output);
}

} // namespace orvane::design

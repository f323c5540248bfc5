/*
 * Gathers what is known about one file into a FileDetails and words raw values for display.
 * readNow builds the record from path rules, file system facts and the catalog's item; applyFacts
 * later adds picture and media values to that same record. The order matters there: picture facts
 * go first, because media dimensions only fill a gap. The static text functions use no state of
 * the record, and those that return an optional give none for a value they can't word.
 */
#include "OrvaneHomeUI/Inspector/FileDetails.h"

#include "HomeLibrary/Facts.h"
#include "OrvaneCore/Wording.h"
#include "OrvaneDesign/Files/LinkPreview.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneSpec/Library/RequestWords.h"
#include "OrvaneSpec/Tools/AppLibraries.h"
#include "Platform/ContentTypes.h"
#include "Platform/FileNames.h"
#include "Platform/LinkFiles.h"
#include "Platform/OnThisMachine.h"
#include "Platform/OpenFolder.h"
#include "Platform/Paths.h"

#include <QFileInfo>
#include <QLocale>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace orvane::homeui {

using design::OrvaneFormat;

namespace {

// Blank text counts as missing, so callers have a single case to test.
std::optional<QString> trimmedText(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
}

// One fraction digit below 10, none from 10 up.
QString shortFigure(double value, const QLocale &locale)
{
    return OrvaneFormat::figure(value, value < 10 ? 1 : 0, locale);
}

// Counts the visible entries directly inside a folder; none when it cannot be listed.
std::optional<qint64> visibleEntries(const QString &path)
{
    // The path is resolved first because the opening call below refuses links; without this step a
    // folder reached through a link would have no count.
    const auto real = platform::realPath(path);
    if (!real)
        return std::nullopt;
    const auto opened = platform::openFolderRefusingLinks(*real);
    const auto *folder = std::get_if<platform::FolderRef>(&opened);
    if (!folder)
        return std::nullopt;
    const auto names = (*folder)->entryNameBytes();
    if (!names)
        return std::nullopt;
    // Names stay raw bytes, so one that can't be decoded still counts. A folder holding ".cache"
    // and "a.txt" gives 1, and an empty folder gives 0 rather than none.
    qint64 count = 0;
    for (const QByteArray &name : *names)
        if (!name.startsWith('.'))
            ++count;
    return count;
}

} // namespace

FileDetails FileDetails::readNow(const QString &path, const std::optional<FileItem> &item)
{
    FileDetails details;
    details.name = platform::itemName(path);
    details.folder = platform::parentPath(path);

    // This must stay ahead of the file system reads below. It returns with only name, folder and
    // kind filled in: size, dates and item count stay empty, and isFolder stays false.
    if (appLibraries::isInsideLibrary(path)) {
        // The type comes from the extension in the name alone, so nothing is opened. An extension
        // that is unknown or not a package type gives the plain word "Library".
        const auto type = platform::ContentType::forExtension(platform::extensionOf(details.name));
        const auto description = type && type->conformsTo(QStringLiteral("com.apple.package"))
            ? type->localizedDescription()
            : std::nullopt;
        details.kind = description.value_or(QStringLiteral("Library"));
        return details;
    }

    // Files that are not on this machine are described from the catalog's record alone.
    const auto facts = platform::isOnThisMachine(path) ? library::Facts::read(path) : std::nullopt;
    // A package is a folder on disk but is treated as a file here, so it gets a size and no item
    // count. Without facts this stays false, even if the catalog's item is a folder.
    details.isFolder = facts && facts->isFolder && !facts->isPackage;

    // The kind is settled by the first source that answers: the type read from disk, the word
    // "Folder", the catalog's content type, then "Document".
    std::optional<QString> described;
    if (facts)
        if (const auto type = platform::ContentType::withIdentifier(facts->contentType))
            described = type->localizedDescription();
    if (!described && details.isFolder)
        described = QStringLiteral("Folder");
    if (!described)
        described = OrvaneFormat::kindDescription(item ? item->contentType : QString());
    details.kind = described.value_or(QStringLiteral("Document"));

    if (!details.isFolder) {
        // The catalog's size is signed, so it is raised to 0 before the cast; -1 would otherwise
        // become a huge unsigned number.
        if (facts)
            details.size = facts->size;
        else if (item)
            details.size = quint64(std::max<qint64>(item->size, 0));
        if (facts)
            details.onDisk = facts->onDisk;
    }
    // Each date falls back on its own, so a file whose creation time the disk can't tell may still
    // show the catalog's.
    details.created = facts && facts->created ? facts->created : (item ? item->created : std::nullopt);
    details.modified = facts && facts->modified ? facts->modified : (item ? item->modified : std::nullopt);
    // Here the order is reversed: the catalog's time of last opening wins over the one read from
    // disk.
    details.lastOpened
        = item && item->lastOpened ? item->lastOpened : (facts ? facts->lastUsed : std::nullopt);
    details.added = facts ? facts->added : std::nullopt;
    if (facts)
        for (const QString &address : facts->whereFroms)
            if (const QString trimmed = address.trimmed(); !trimmed.isEmpty())
                details.whereFrom.append(trimmed);
    if (details.isFolder)
        details.itemCount = visibleEntries(path);
    // Only a desktop entry needs its contents to tell: Type=Link makes it an internet location, as a
    // shortcut or a web location is by its name.
    if (facts && !details.isFolder && platform::linkFileOf(details.name) == platform::LinkFile::desktopEntry)
        details.internetLocation = design::readLink(path).state == design::LinkRead::State::link;
    return details;
}

void FileDetails::applyImageFacts(const ImageFacts &facts)
{
    // Both sides must be present and above zero, or earlier dimensions stay. Orientations 5 to 8
    // in EXIF are quarter turns, so a 4000 by 3000 picture with orientation 6 is kept as 3000 by
    // 4000.
    if (facts.width && facts.height && *facts.width > 0 && *facts.height > 0) {
        const bool turned = facts.orientation && *facts.orientation > 4;
        dimensions = turned ? std::pair(*facts.height, *facts.width) : std::pair(*facts.width, *facts.height);
    }
    camera = cameraText(facts.make, facts.model);
    if (facts.lensModel) {
        const QString trimmed = RequestWords::trimmedInLine(*facts.lensModel);
        lens = trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
    }
    exposure = exposureText(facts.fNumber, facts.exposureTime, facts.iso);
    taken = facts.dateTimeOriginal ? takenDate(*facts.dateTimeOriginal) : std::nullopt;
}

void FileDetails::applyMediaFacts(const MediaFacts &facts)
{
    duration = facts.duration;
    // Dimensions already set by the picture facts win, since those have the quarter turn applied.
    if (!dimensions)
        dimensions = facts.dimensions;
    title = facts.title;
    artist = facts.artist;
    album = facts.album;
}

void FileDetails::applyFacts(const design::FileFacts &facts)
{
    if (facts.picture)
        applyImageFacts(*facts.picture);
    if (facts.media && !isFolder)
        applyMediaFacts(*facts.media);
}

// The maker is dropped when the model already begins with it, in any letter case: "Acme" and "ACME
// X1" give "ACME X1", while "Acme" and "X1" give "Acme X1".
std::optional<QString> FileDetails::cameraText(const std::optional<QString> &make,
                                               const std::optional<QString> &model)
{
    const auto maker = trimmedText(make);
    const auto named = trimmedText(model);
    if (!maker)
        return named;
    if (!named)
        return maker;
    if (named->toLower().startsWith(maker->toLower()))
        return named;
    return *maker + u' ' + *named;
}

// Each part is left out on its own when missing or not positive. An f-number of 2.8 reads "ƒ/2.8"
// and 16 reads "ƒ/16", with the locale's decimal sign.
std::optional<QString> FileDetails::exposureText(std::optional<double> fNumber,
                                                 std::optional<double> exposureTime,
                                                 std::optional<qint64> iso)
{
    const QLocale locale;
    std::vector<std::optional<QString>> parts;
    if (fNumber && *fNumber > 0)
        parts.push_back(QStringLiteral("ƒ/") + shortFigure(*fNumber, locale));
    if (exposureTime)
        parts.push_back(shutterText(*exposureTime));
    if (iso && *iso >= 1)
        parts.push_back(QStringLiteral("ISO ") + QString::number(*iso));
    const QString joined = OrvaneFormat::joined(parts);
    return joined.isEmpty() ? std::nullopt : std::optional(joined);
}

// Times from one second up are shown as seconds, shorter ones as a rounded fraction: 2.5 gives
// "2.5 s" and 0.004 gives "1/250 s".
std::optional<QString> FileDetails::shutterText(double seconds)
{
    // Written as a negation so that NaN, which fails every comparison, is turned away along with
    // zero and negative times.
    if (!(seconds > 0))
        return std::nullopt;
    if (seconds >= 1)
        return shortFigure(seconds, QLocale()) + QStringLiteral(" s");
    const double reciprocal = std::round(1.0 / seconds);
    // The limit lies just under the largest qint64, so the cast below can't overflow. An extremely
    // small time, whose reciprocal may even be infinite, ends here.
    if (!(reciprocal < 9.2e18))
        return std::nullopt;
    return QStringLiteral("1/") + QString::number(qint64(reciprocal)) + QStringLiteral(" s");
}

std::optional<QDateTime> FileDetails::takenDate(const QString &text)
{
    QDateTime date = QDateTime::fromString(text, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    if (!date.isValid())
        return std::nullopt;
    // The text names no zone, so its clock reading is kept and taken as local time on this
    // machine.
    date.setTimeZone(QTimeZone::systemTimeZone());
    return date;
}

QString FileDetails::dimensionsText(double width, double height)
{
    const QLocale locale;
    // The fraction is cut off, not rounded: 1920.9 counts as 1920. The bounds check must come
    // before the cast, because casting NaN, infinity or too large a value to qint64 is undefined.
    auto whole = [&locale](double v) {
        return std::isfinite(v) && std::abs(v) < 9.2e18 ? OrvaneFormat::count(qint64(std::trunc(v)), locale)
                                                        : QStringLiteral("?");
    };
    return whole(width) + QStringLiteral(" × ") + whole(height);
}

QString FileDetails::durationText(double seconds)
{
    qint64 whole = 0;
    // Rounding happens before the split into parts, so 3599.6 becomes 3600 and reads "1:00:00" and
    // no part can show 60. NaN, infinite and negative lengths read "0:00"; the cap keeps the cast
    // within qint64.
    if (std::isfinite(seconds) && seconds > 0)
        whole = qint64(std::round(std::min(seconds, 315360000000.0)));
    const qint64 hours = whole / 3600;
    const qint64 minutes = (whole % 3600) / 60;
    const qint64 rest = whole % 60;
    auto two = [](qint64 v) { return QString::number(v).rightJustified(2, u'0'); };
    if (whole >= 3600)
        return QString::number(hours) + u':' + two(minutes) + u':' + two(rest);
    return QString::number(minutes) + u':' + two(rest);
}

// Gives none for an address that fails strict parsing or has no host, such as a plain word or a
// path.
std::optional<QString> FileDetails::hostText(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    QString host = url.host(QUrl::FullyDecoded);
    if (host.isEmpty())
        return std::nullopt;
    if (host.startsWith(u"www."))
        host.remove(0, 4);
    return host;
}

QString FileDetails::folderText(const QString &path, const QString &home)
{
    // Same or inside, but not inside, leaves only the home folder itself.
    if (platform::isSameOrInside(path, home) && !platform::isInside(path, home))
        return QStringLiteral("Home");
    // With home "/h", the folder "/h/Pictures/Trips" reads "Pictures › Trips". A folder elsewhere
    // keeps its full path, so "/mnt/data" reads "mnt › data"; skipping empty parts drops the
    // leading slash.
    const QString rest = platform::pathInside(path, home).value_or(path);
    return rest.split(u'/', Qt::SkipEmptyParts).join(QStringLiteral(" › "));
}

} // namespace orvane::homeui

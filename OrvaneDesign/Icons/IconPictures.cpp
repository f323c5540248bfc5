#include "OrvaneDesign/Icons/IconPictures.h"

#include "OrvaneCore/ByteReader.h"
#include "OrvaneCore/FileReading.h"
#include "Platform/FileTree.h"
#include "Platform/IconThemes.h"
#include "Platform/Paths.h"

#include <QBuffer>
#include <QColorSpace>
#include <QCryptographicHash>
#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <QStandardPaths>
#include <QtGui/private/qicon_p.h>
#include <QtGui/private/qiconloader_p.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::design {

namespace {

// The header of a kept picture: a mark of the layout, then the key it was drawn for.
constexpr char pictureMark[8] = { 'O', 'Q', 'I', 'C', 'O', 'N', '1', '\n' };
constexpr qsizetype pictureFileLimit = 4 << 20;
constexpr auto pictureDigest = QCryptographicHash::Md5;

std::unique_ptr<IconPictures> &sharedPictures()
{
    static std::unique_ptr<IconPictures> pictures = std::make_unique<IconPictures>();
    return pictures;
}

template <typename T> void putValue(QByteArray &bytes, T value)
{
    bytes.append(reinterpret_cast<const char *>(&value), sizeof value);
}

constexpr qint64 themePictureLimit = 4 << 20;

bool isThemeLoaderIcon(const QIcon &icon)
{
    QIconPrivate *inside = const_cast<QIcon &>(icon).data_ptr();
    return !icon.isNull() && !icon.name().isEmpty() && inside && inside->engine
        && inside->engine->key() == u"QIconLoaderEngine";
}

// What Qt's loader finds for an icon's name (its files, each with its theme folder), searched once for a
// picture's key and its drawing alike, until the loader takes up the theme again, as Qt keeps what it loaded:
// the files themselves are looked at each time, so that a changed file still draws its icon anew.
struct ThemeLookUp {
    QThemeIconInfo info;
    QList<std::pair<QString, QString>> files;
};

std::shared_ptr<const ThemeLookUp> themeLookUp(const QString &name)
{
    static std::optional<uint> foundTheme;
    static QHash<QString, std::shared_ptr<const ThemeLookUp>> found;
    const uint theme = QIconLoader::instance()->themeKey();
    if (foundTheme != theme) {
        found.clear();
        foundTheme = theme;
    }
    if (const auto known = found.constFind(name); known != found.cend())
        return *known;
    auto lookUp = std::make_shared<ThemeLookUp>();
    lookUp->info = QIconLoader::instance()->loadIcon(name);
    for (const std::unique_ptr<QIconLoaderEngineEntry> &entry : lookUp->info.entries)
        lookUp->files.append({ entry->filename, entry->dir.path });
    if (found.size() >= IconPictures::pictureLimit)
        found.clear();
    found.insert(name, lookUp);
    return lookUp;
}

// A theme icon that Qt's loader draws from a PNG file at the screen's own scale, drawn as the loader
// draws it (the file made a pixmap, scaled down smoothly to fit the size) but read otherwise: Qt's read
// of a file loads every image-format module installed to ask each whether it reads PNG, and keeps the
// file's full picture for the rest of the run (a mebibyte for each of Adwaita's 512-pixel file types,
// where 64 pixels are shown). None where Qt would draw otherwise: another scale, an SVG, a file that
// cannot be read whole.
std::optional<QImage> themePngPicture(const QIcon &icon, QSize size, qreal ratio)
{
    if (ratio != 1.0 || !isThemeLoaderIcon(icon))
        return std::nullopt;
    const std::shared_ptr<const ThemeLookUp> lookUp = themeLookUp(icon.name());
    const QIconLoaderEngineEntry *entry = QIconLoaderEngine::entryForSize(lookUp->info, size);
    if (!entry || !entry->filename.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        return std::nullopt;
    // A theme's folder may be the person's own: never a FIFO, never more than a picture's bytes.
    Expected<QByteArray, FileReadFailure> bytes
        = readWholeFile(entry->filename, { .sizeLimit = themePictureLimit });
    if (!bytes)
        return std::nullopt;
    QBuffer buffer(&*bytes);
    QImageReader reader(&buffer, "png");
    // Only the format named: no module is asked about the file.
    reader.setAutoDetectImageFormat(false);
    const QPixmap whole = QPixmap::fromImage(reader.read());
    if (whole.isNull())
        return std::nullopt;
    QSize shown = whole.size();
    if (shown.width() > size.width() || shown.height() > size.height())
        shown.scale(size, Qt::KeepAspectRatio);
    QPixmap pixmap = shown == whole.size()
        ? whole
        : whole.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(1.0);
    return pixmap.toImage();
}

QImage drawnIcon(const QIcon &icon, QSize size, qreal ratio)
{
    if (std::optional<QImage> picture = themePngPicture(icon, size, ratio))
        return *std::move(picture);
    return icon.pixmap(size, ratio).toImage();
}

// A picture is kept only in a layout that is its pixels alone (32 bits, no colour table).
bool keepablePicture(const QImage &image)
{
    return !image.isNull() && image.depth() == 32 && image.colorCount() == 0;
}

// A kept picture, read from the open folder: never through a link, and never a FIFO, which would hold
// the main thread (the file views draw their icons there) until something wrote to it.
std::optional<QByteArray> readWholePicture(int folder, const QByteArray &name)
{
    Expected<QByteArray, FileReadFailure> bytes = readWholeFile(
        folder, name.constData(), { .links = FileToRead::Links::refuse, .sizeLimit = pictureFileLimit });
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    return std::move(bytes).value();
}

} // namespace

IconPictures::IconPictures(QString folder)
    : m_folderPath(std::move(folder))
    , m_drawer(&drawnIcon)
{
}

QString IconPictures::folderForHome()
{
    return platform::joinPath(QStandardPaths::writableLocation(QStandardPaths::CacheLocation),
                              QStringLiteral("Icon Pictures"));
}

QString IconPictures::folderForSandbox(const QString &supportFolder)
{
    return platform::joinPath(supportFolder, QStringLiteral("Icon Pictures"));
}

IconPictures &IconPictures::shared()
{
    return *sharedPictures();
}

void IconPictures::setShared(std::unique_ptr<IconPictures> pictures)
{
    sharedPictures() = pictures ? std::move(pictures) : std::make_unique<IconPictures>();
}

QByteArray IconPictures::keyOf(const QIcon &icon, QSize size, qreal ratio)
{
    // Only the theme loader's icons are drawn from files that can be named; another engine (a picture's
    // own file, a platform theme's) is drawn each time.
    if (!isThemeLoaderIcon(icon))
        return {};
    // The files Qt's loader chooses among for this name: the one it draws is one of them.
    const std::shared_ptr<const ThemeLookUp> lookUp = themeLookUp(icon.name());
    if (lookUp->files.isEmpty())
        return {};
    QStringList files;
    for (const auto &[filename, folder] : lookUp->files) {
        struct stat status { };
        if (::stat(QFile::encodeName(filename).constData(), &status) != 0)
            return {};
        files.append(QStringLiteral("%1\t%2\t%3.%4\t%5")
                         .arg(filename)
                         .arg(qint64(status.st_size))
                         .arg(qint64(status.st_mtim.tv_sec))
                         .arg(qint64(status.st_mtim.tv_nsec))
                         .arg(folder));
    }
    QByteArray key
        = QStringLiteral("%1\n%2\n%3\n%4x%5@%6\n")
              .arg(QString::fromLatin1(qVersion()), QIconLoader::instance()->themeName(), icon.name())
              .arg(size.width())
              .arg(size.height())
              .arg(ratio, 0, 'g', 17)
              .toUtf8();
    key += files.join(u'\n').toUtf8();
    return key;
}

const platform::Folder *IconPictures::folder()
{
    if (m_folder || m_folderFailed || m_folderPath.isEmpty())
        return m_folder.get();
    auto opened = platform::openOrMakeFolder(m_folderPath);
    if (auto *made = std::get_if<platform::FolderRef>(&opened)) {
        m_folder = std::move(*made);
        ::fchmod(m_folder->descriptor(), 0700);
    } else
        m_folderFailed = true;
    return m_folder.get();
}

QImage IconPictures::picture(const QIcon &icon, QSize size, qreal ratio)
{
    const QByteArray key = folder() ? keyOf(icon, size, ratio) : QByteArray();
    const auto draw = [&] { return m_drawer(icon, size, ratio); };
    if (key.isEmpty()) {
        ++m_drawn;
        return draw();
    }
    return keptPicture(key, draw);
}

QImage IconPictures::keptPicture(const QByteArray &key, const std::function<QImage()> &draw)
{
    if (const auto held = m_held.constFind(key); held != m_held.cend())
        return *held;
    const QByteArray name = folder()
        ? QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex() + ".picture"
        : QByteArray();
    if (!name.isEmpty()) {
        if (std::optional<QImage> kept = read(name, key)) {
            ++m_read;
            hold(key, *kept);
            return *kept;
        }
    }
    QImage image = draw();
    ++m_drawn;
    if (keepablePicture(image)) {
        if (!name.isEmpty())
            keep(name, key, image);
        hold(key, image);
    }
    return image;
}

void IconPictures::hold(const QByteArray &key, const QImage &image)
{
    if (m_held.size() >= pictureLimit)
        m_held.clear();
    m_held.insert(key, image);
}

std::optional<QImage> IconPictures::read(const QByteArray &name, const QByteArray &key)
{
    const std::optional<QByteArray> bytes = readWholePicture(m_folder->descriptor(), name);
    if (!bytes || bytes->size() < qsizetype(QCryptographicHash::hashLength(pictureDigest)))
        return std::nullopt;
    const qsizetype body = bytes->size() - QCryptographicHash::hashLength(pictureDigest);
    // A damaged or cut file does not match its pictureDigest and is drawn again.
    if (QCryptographicHash::hash(QByteArrayView(*bytes).first(body), pictureDigest) != bytes->sliced(body))
        return std::nullopt;
    ByteReader reader { QByteArrayView(*bytes).first(body) };
    if (reader.take(sizeof pictureMark) != QByteArrayView(pictureMark, sizeof pictureMark))
        return std::nullopt;
    if (reader.take(reader.get<qint32>()) != key)
        return std::nullopt;
    const auto width = reader.get<qint32>();
    const auto height = reader.get<qint32>();
    const auto format = reader.get<qint32>();
    const auto ratio = reader.get<double>();
    const auto bytesPerLine = reader.get<qint32>();
    const QByteArrayView profile = reader.take(reader.get<qint32>());
    if (!reader.ok || width <= 0 || height <= 0 || format <= QImage::Format_Invalid
        || format >= QImage::NImageFormats)
        return std::nullopt;
    QImage image(width, height, QImage::Format(format));
    if (!keepablePicture(image) || image.bytesPerLine() != bytesPerLine)
        return std::nullopt;
    const QByteArrayView pixels = reader.take(qsizetype(bytesPerLine) * height);
    if (!reader.ok || !reader.atEnd())
        return std::nullopt;
    std::memcpy(image.bits(), pixels.data(), size_t(pixels.size()));
    image.setDevicePixelRatio(ratio);
    if (!profile.isEmpty())
        image.setColorSpace(QColorSpace::fromIccProfile(profile.toByteArray()));
    return image;
}

void IconPictures::keep(const QByteArray &name, const QByteArray &key, const QImage &image)
{
    QByteArray bytes(pictureMark, sizeof pictureMark);
    putValue(bytes, qint32(key.size()));
    bytes += key;
    putValue(bytes, qint32(image.width()));
    putValue(bytes, qint32(image.height()));
    putValue(bytes, qint32(image.format()));
    putValue(bytes, double(image.devicePixelRatio()));
    putValue(bytes, qint32(image.bytesPerLine()));
    const QByteArray profile = image.colorSpace().isValid() ? image.colorSpace().iccProfile() : QByteArray();
    putValue(bytes, qint32(profile.size()));
    bytes += profile;
    bytes.append(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
    bytes += QCryptographicHash::hash(bytes, pictureDigest);

    bound();
    // Written whole, then put in place: a reader never sees half a picture.
    platform::replaceFileAt(m_folder->descriptor(), name, bytes, 0600);
}

void IconPictures::bound()
{
    if (m_keptAtMost && *m_keptAtMost < pictureLimit) {
        ++*m_keptAtMost;
        return;
    }
    const std::optional<QList<QByteArray>> names = m_folder->entryNameBytes();
    if (!names)
        return;
    if (names->size() < pictureLimit) {
        m_keptAtMost = names->size() + 1;
        return;
    }
    // The oldest go first, until there is room for one more.
    QList<std::pair<qint64, QByteArray>> byAge;
    for (const QByteArray &each : *names) {
        // What is kept of the icon themes lies here too, and is no picture.
        if (each == platform::IconThemes::keptFileName)
            continue;
        struct stat status { };
        if (::fstatat(m_folder->descriptor(), each.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(status.st_mode))
            byAge.append({ qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec, each });
    }
    std::sort(byAge.begin(), byAge.end());
    for (qsizetype at = 0; at < byAge.size() - pictureLimit + 1; ++at)
        ::unlinkat(m_folder->descriptor(), byAge.at(at).second.constData(), 0);
    // What is not a regular file stays and counts.
    m_keptAtMost = names->size() - std::max<qsizetype>(byAge.size() - pictureLimit + 1, 0) + 1;
}

} // namespace orvane::design

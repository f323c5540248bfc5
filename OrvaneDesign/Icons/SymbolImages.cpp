#include "OrvaneDesign/Icons/SymbolImages.h"

#include "OrvaneCore/FileReading.h"
#include "OrvaneDesign/Icons/IconPictures.h"
#include "OrvaneDesign/Icons/SymbolTable.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QQuickWindow>
#include <QUrlQuery>

#include <atomic>
#include <cmath>

namespace orvane::design {

SymbolImages::SymbolImages()
    : QQuickImageProvider(QQuickImageProvider::Pixmap)
{
}

namespace {

constexpr qint64 symbolFileLimit = 4 << 20;

std::atomic<int> parsedFiles = 0;

// The theme file of each icon name, searched once in a run (a search looks for it in each of the theme's
// folders): a name whose file can no longer be opened is searched again.
QHash<QString, QString> &foundFiles()
{
    static QHash<QString, QString> found;
    return found;
}

// The symbols come from the icon theme's folders, the user's own among them: opened only as a regular
// file, without waiting (pictures are asked for on the main thread).
std::optional<OpenedFile> openSymbolFile(const QString &icon, QString *file)
{
    QHash<QString, QString> &found = foundFiles();
    const auto known = found.constFind(icon);
    if (known != found.cend()) {
        *file = *known;
        if (auto opened = openFileToRead(*file, { .sizeLimit = symbolFileLimit }))
            return std::move(opened).value();
    }
    *file = SymbolTable::iconFile(icon);
    if (file->isEmpty()) {
        found.remove(icon);
        return std::nullopt;
    }
    found.insert(icon, *file);
    auto opened = openFileToRead(*file, { .sizeLimit = symbolFileLimit });
    if (!opened)
        return std::nullopt;
    return std::move(opened).value();
}

// The shape of a symbolic SVG file at a size, alpha alone mattering: drawn once for each stamp of the
// file and size, for every colour and item, and kept for a later start.
QImage symbolShape(const OpenedFile &opened, const QString &file, const QSize &wanted)
{
    // The file's stamp stands for its bytes: a changed file is parsed and drawn anew.
    const struct stat &facts = opened.facts;
    QByteArray key = "symbol\n" + QByteArray(qVersion()) + '\n' + QFile::encodeName(file) + '\n';
    for (const qint64 value :
         { qint64(wanted.width()), qint64(wanted.height()), qint64(facts.st_ino), qint64(facts.st_size),
           qint64(facts.st_mtim.tv_sec), qint64(facts.st_mtim.tv_nsec), qint64(facts.st_ctim.tv_sec),
           qint64(facts.st_ctim.tv_nsec) })
        key += QByteArray::number(value) + ' ';
    return IconPictures::shared().keptPicture(key, [&] {
        Expected<QByteArray, FileReadFailure> bytes = readToEnd(opened, symbolFileLimit);
        if (!bytes)
            return QImage();
        parsedFiles.fetch_add(1, std::memory_order_relaxed);
        QBuffer buffer(&*bytes);
        QImageReader reader(&buffer, "svg");
        // Only the SVG module is asked for the file, not every one installed before it.
        reader.setAutoDetectImageFormat(false);
        reader.setScaledSize(wanted);
        const QImage image = reader.read();
        return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    });
}

QImage tinted(QImage shape, const QColor &colour)
{
    QPainter painter(&shape);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(shape.rect(), colour);
    painter.end();
    return shape;
}

} // namespace

QImage symbolFileImage(const QString &file, const QColor &colour, const QSize &wanted)
{
    Expected<OpenedFile, FileReadFailure> opened = openFileToRead(file, { .sizeLimit = symbolFileLimit });
    if (!opened)
        return {};
    const QImage shape = symbolShape(*opened, file, wanted);
    return shape.isNull() ? shape : tinted(shape, colour);
}

int symbolFilesParsed()
{
    return parsedFiles.load(std::memory_order_relaxed);
}

QImage symbolImage(const QString &symbol, const QColor &colour, const QSize &wanted)
{
    if (const auto icon = SymbolTable::iconName(symbol)) {
        QString file;
        if (const std::optional<OpenedFile> opened = openSymbolFile(*icon, &file)) {
            if (const QImage shape = symbolShape(*opened, file, wanted); !shape.isNull())
                return tinted(shape, colour);
        }
    }
    // The fall-back glyph, drawn so that a missing symbol is visible rather than a gap.
    QImage image(wanted, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(std::max(wanted.height(), 1));
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(image.rect(), Qt::AlignCenter, SymbolTable::fallbackGlyph());
    painter.end();
    return image;
}

QImage SymbolImages::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const qsizetype mark = id.indexOf(u'?');
    const QString symbol = mark < 0 ? id : id.left(mark);
    const QUrlQuery query(mark < 0 ? QString() : id.mid(mark + 1));
    const QString colourName = query.queryItemValue(QStringLiteral("color"), QUrl::FullyDecoded);
    const QColor colour(colourName.isEmpty() ? QStringLiteral("#000000") : colourName);
    const QSize wanted = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(32, 32);
    const QImage image = symbolImage(symbol, colour, wanted);
    if (size)
        *size = image.size();
    return image;
}

} // namespace orvane::design

namespace orvane::design {

QPixmap SymbolImages::requestPixmap(const QString &id, QSize *size, const QSize &requestedSize)
{
    return QPixmap::fromImage(requestImage(id, size, requestedSize));
}

namespace {

SymbolItem::Drawing itemDrawing = &symbolImage;

} // namespace

void SymbolItem::setDrawing(Drawing drawing)
{
    itemDrawing = drawing ? drawing : &symbolImage;
}

SymbolItem::SymbolItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setImplicitSize(m_pointSize, m_pointSize);
    setAntialiasing(true);
}

void SymbolItem::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit changed();
    update();
}

void SymbolItem::setColor(const QColor &colour)
{
    if (m_colour == colour)
        return;
    m_colour = colour;
    emit changed();
    update();
}

void SymbolItem::setPointSize(double size)
{
    if (m_pointSize == size)
        return;
    m_pointSize = size;
    setImplicitSize(size, size);
    emit changed();
    update();
}

void SymbolItem::paint(QPainter *painter)
{
    if (m_name.isEmpty())
        return;
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const int side = int(std::ceil(std::min(width(), height()) * ratio));
    if (side <= 0)
        return;
    if (m_picture.isNull() || m_pictureName != m_name || m_pictureColour != m_colour
        || m_pictureSide != side) {
        m_picture = itemDrawing(m_name, m_colour, QSize(side, side));
        m_pictureName = m_name;
        m_pictureColour = m_colour;
        m_pictureSide = side;
    }
    const double shown = side / ratio;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF((width() - shown) / 2, (height() - shown) / 2, shown, shown), m_picture);
}

} // namespace orvane::design

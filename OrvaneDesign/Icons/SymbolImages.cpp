#include "OrvaneDesign/Icons/SymbolImages.h"

#include "OrvaneCore/FileReading.h"
#include "OrvaneDesign/Icons/SymbolTable.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QQuickWindow>
#include <QUrlQuery>

#include <cmath>

namespace orvane::design {

SymbolImages::SymbolImages()
    : QQuickImageProvider(QQuickImageProvider::Pixmap)
{
}

QImage symbolImage(const QString &symbol, const QColor &colour, const QSize &wanted)
{
    QImage image;
    if (const auto icon = SymbolTable::iconName(symbol)) {
        // The symbols come from the icon theme's folders, the user's own among them: read only as a
        // regular file, opened without waiting (pictures are asked for on the main thread).
        Expected<QByteArray, FileReadFailure> bytes
            = readWholeFile(SymbolTable::iconFile(*icon), { .sizeLimit = 4 << 20 });
        if (bytes) {
            QBuffer file(&*bytes);
            QImageReader reader(&file, "svg");
            reader.setScaledSize(wanted);
            image = reader.read();
        }
    }
    if (image.isNull()) {
        // The fall-back glyph, drawn so that a missing symbol is visible rather than a gap.
        image = QImage(wanted, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QFont font = painter.font();
        font.setPixelSize(std::max(wanted.height(), 1));
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(image.rect(), Qt::AlignCenter, SymbolTable::fallbackGlyph());
    } else {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), colour);
    }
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

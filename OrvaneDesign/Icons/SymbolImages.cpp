#include "OrvaneDesign/Icons/SymbolImages.h"

#include "OrvaneDesign/Icons/SymbolTable.h"

#include <QImageReader>
#include <QPainter>
#include <QUrlQuery>

namespace orvane::design {

SymbolImages::SymbolImages()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage SymbolImages::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const qsizetype mark = id.indexOf(u'?');
    const QString symbol = mark < 0 ? id : id.left(mark);
    const QUrlQuery query(mark < 0 ? QString() : id.mid(mark + 1));
    const QColor colour(query.queryItemValue(QStringLiteral("color")).isEmpty()
                            ? QStringLiteral("#000000")
                            : query.queryItemValue(QStringLiteral("color")));
    const QSize wanted = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize
                                                                             : QSize(32, 32);

    QImage image;
    if (const auto icon = SymbolTable::iconName(symbol)) {
        QImageReader reader(SymbolTable::iconFile(*icon));
        reader.setScaledSize(wanted);
        image = reader.read();
    }
    if (image.isNull()) {
        // The fall-back glyph, drawn so that a missing symbol is visible rather than a gap.
        image = QImage(wanted, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QFont font = painter.font();
        font.setPixelSize(wanted.height());
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(image.rect(), Qt::AlignCenter, SymbolTable::fallbackGlyph());
    } else {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), colour);
    }
    if (size)
        *size = image.size();
    return image;
}

} // namespace orvane::design

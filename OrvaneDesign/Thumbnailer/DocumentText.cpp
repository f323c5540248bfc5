#include "OrvaneDesign/Thumbnailer/DocumentText.h"

#include "OrvaneDesign/Thumbnailer/PictureDecoding.h"
#include "OrvaneDesign/Thumbnailer/TextReading.h"
#include "Platform/ContentTypes.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <cmath>
#include <poppler-qt6.h>

namespace orvane::design::helperText {

namespace {

constexpr int pagesLookedAt = 200;
constexpr int pagesRecognised = 10;
constexpr double pageDotsPerInch = 150.0;
constexpr double largestPagePixels = 40'000'000.0;
// Pictures are recognised at the bound the picture view's text uses too.
constexpr int pictureSide = 2048;

// The page drawn on white at 150 pixels an inch; null when its size is not finite, under a pixel, or
// 40 million pixels or more.
QImage drawnPage(const Poppler::Page &page)
{
    const QSizeF points = page.pageSizeF();
    const double width = points.width() * pageDotsPerInch / 72.0;
    const double height = points.height() * pageDotsPerInch / 72.0;
    if (!std::isfinite(width) || !std::isfinite(height) || width < 1.0 || height < 1.0
        || width * height >= largestPagePixels)
        return {};
    QImage image = page.renderToImage(pageDotsPerInch, pageDotsPerInch);
    if (image.isNull())
        return {};
    QImage onWhite(image.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    {
        QPainter painter(&onWhite);
        painter.drawImage(0, 0, image);
    }
    return onWhite;
}

} // namespace

std::optional<QString> pdfText(QIODevice &file)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(&file);
    if (!document || document->isLocked())
        return QString();
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    QStringList texts;
    int recognised = 0;
    const int pages = std::min(document->numPages(), pagesLookedAt);
    for (int index = 0; index < pages; ++index) {
        const std::unique_ptr<Poppler::Page> page = document->page(index);
        if (!page)
            continue;
        const QString layer = page->text(QRectF()).trimmed();
        if (!layer.isEmpty()) {
            texts.append(layer);
            continue;
        }
        if (recognised >= pagesRecognised)
            continue;
        const QImage drawn = drawnPage(*page);
        if (drawn.isNull())
            continue;
        const std::optional<QString> found = pictureText(drawn);
        if (!found)
            return std::nullopt;
        ++recognised;
        if (!found->isEmpty())
            texts.append(*found);
    }
    return texts.join(QStringLiteral("\n\n"));
}

bool isReadAsPdfByName(const QString &path)
{
    return path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

std::optional<QString> fileText(const QString &path, int descriptor)
{
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return QString();
    // A name ending in ".pdf" is a PDF whatever else the catalogue knows: it is not loaded for those.
    if (isReadAsPdfByName(path)
        || platform::ContentType::forPath(path).conformsTo(QStringLiteral("com.adobe.pdf")))
        return pdfText(file);
    // The name's extension leads, as it does for a reader given the path; the contents decide when it is
    // wrong.
    QImageReader reader(&file, QFileInfo(path).suffix().toLower().toLatin1());
    const std::optional<helperPictures::UprightPicture> picture
        = helperPictures::decodeChecked(reader, pictureSide);
    if (!picture)
        return QString();
    return pictureText(picture->image);
}

} // namespace orvane::design::helperText

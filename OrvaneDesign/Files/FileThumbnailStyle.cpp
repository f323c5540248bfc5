/*
 * Chooses how a file's thumbnail is drawn and turns that choice into a cache key and a corner
 * radius. A library record is judged by its kind first and by its content type only when the kind
 * does not settle it; a bare identifier is judged by what its type conforms to. The functions hold
 * no state, and the style given to thumbnailKey decides both the pixels asked for and the flags in
 * the key.
 */
#include "OrvaneDesign/Files/FileThumbnailStyle.h"

#include "Platform/ContentTypes.h"

#include <algorithm>
#include <cmath>

namespace orvane::design {

namespace {

bool isPictureOrMovie(const platform::ContentType &type)
{
    return type.conformsTo(QStringLiteral("public.image")) || type.conformsTo(QStringLiteral("public.movie"));
}

bool hasPictureKind(const FileItem &item)
{
    return item.kind == LibraryKind::images || item.kind == LibraryKind::videos;
}

} // namespace

QString thumbnailStyleName(ThumbnailStyle style)
{
    switch (style) {
    case ThumbnailStyle::fill:
        return QStringLiteral("fill");
    case ThumbnailStyle::page:
        return QStringLiteral("page");
    case ThumbnailStyle::icon:
        break;
    }
    return QStringLiteral("icon");
}

// Compares with the names thumbnailStyleName gives, so both directions use one spelling; the match
// is case-sensitive, and an unknown or empty name gives nullopt.
std::optional<ThumbnailStyle> thumbnailStyleNamed(const QString &name)
{
    for (const ThumbnailStyle style : { ThumbnailStyle::icon, ThumbnailStyle::fill, ThumbnailStyle::page })
        if (thumbnailStyleName(style) == name)
            return style;
    return std::nullopt;
}

ThumbnailStyle automaticThumbnailStyle(const FileItem &item)
{
    if (hasPictureKind(item))
        return ThumbnailStyle::fill;
    const std::optional<platform::ContentType> type = platform::ContentType::withIdentifier(item.contentType);
    return type && isPictureOrMovie(*type) ? ThumbnailStyle::fill : ThumbnailStyle::icon;
}

ThumbnailStyle thumbnailStyleForItem(const FileItem &item)
{
    return hasPictureKind(item) ? ThumbnailStyle::fill : thumbnailStyleForContentType(item.contentType);
}

ThumbnailStyle thumbnailStyleForContentType(const QString &identifier)
{
    const std::optional<platform::ContentType> type = platform::ContentType::withIdentifier(identifier);
    if (!type || type->isDynamic())
        return ThumbnailStyle::icon;
    if (isPictureOrMovie(*type))
        return ThumbnailStyle::fill;
    for (const char *document : { "com.adobe.pdf", "public.text", "public.rtf", "public.presentation",
                                  "public.spreadsheet", "public.html" })
        if (type->conformsTo(QLatin1String(document)))
            return ThumbnailStyle::page;
    // These are matched by exact identifier, so a type that merely conforms to one of them still
    // gets the icon.
    for (const char *document : { "com.microsoft.word.doc", "org.openxmlformats.wordprocessingml.document",
                                  "com.apple.iwork.pages.sffpages", "com.apple.iwork.pages.pages",
                                  "com.apple.iwork.numbers.sffnumbers", "com.apple.iwork.keynote.sffkey" })
        if (identifier == QLatin1String(document))
            return ThumbnailStyle::page;
    return ThumbnailStyle::icon;
}

ThumbnailCache::Key thumbnailKey(const QString &path, const std::optional<QDateTime> &modified, double points,
                                 ThumbnailStyle style, double scale)
{
    const double factor = style == ThumbnailStyle::page ? 4.0 : 1.0;
    // Rounded up so that a fraction never costs a pixel: 33 points at scale 1.5 give 50, and 64
    // points at scale 2 give 128, or 512 for a page.
    const auto pixels = qint64(std::ceil(scale * points * factor));
    return ThumbnailCache::Key::make(path, modified, pixels, style == ThumbnailStyle::icon,
                                     style == ThumbnailStyle::page);
}

double thumbnailCornerRadius(double points)
{
    // The floor of 3 takes over below 18.75 points.
    return std::max(points * 0.16, 3.0);
}

} // namespace orvane::design

// How a file's thumbnail is made and drawn, the rules that choose it, and its key in the thumbnail
// cache: `icon` (the type's icon, fitted whole), `fill` (the content cropped to fill the square),
// `page` (a document's page cut to the square around its ink, on white).
#pragma once

#include "OrvaneDesign/Files/ThumbnailCache.h"
#include "OrvaneSpec/Library/FileItem.h"

#include <QString>

#include <optional>

namespace orvane::design {

enum class ThumbnailStyle { icon, fill, page };

QString thumbnailStyleName(ThumbnailStyle style);
std::optional<ThumbnailStyle> thumbnailStyleNamed(const QString &name);

// `fill` for pictures and videos (by kind or type), else `icon`; never `page`.
ThumbnailStyle automaticThumbnailStyle(const FileItem &item);
// `fill` for the kinds images and videos, else by the content type.
ThumbnailStyle thumbnailStyleForItem(const FileItem &item);
// `icon` for an unknown type; `fill` for pictures and movies; `page` for documents; else `icon`.
ThumbnailStyle thumbnailStyleForContentType(const QString &identifier);

// The cache key of a thumbnail of `points` edge on a screen of `scale` pixels per point: a page asks
// for four times the pixels, since it is cut down to its ink.
ThumbnailCache::Key thumbnailKey(const QString &path, const std::optional<QDateTime> &modified, double points,
                                 ThumbnailStyle style, double scale);

// The corner radius of `fill` and `page` without one given: 16 % of the edge, at least 3 points.
double thumbnailCornerRadius(double points);

} // namespace orvane::design

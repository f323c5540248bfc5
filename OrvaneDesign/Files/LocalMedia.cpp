/*
 * Judges a file by its content type alone and never reads its data here. The checks that take a
 * URL first turn it into a type by its path, then pass the type's identifier to the identifier
 * check, so the playable kinds are decided in one place.
 */
#include "OrvaneDesign/Files/LocalMedia.h"

#include "Platform/ContentTypes.h"
#include "Platform/Paths.h"

namespace orvane::design::localMedia {

namespace {

std::optional<platform::ContentType> localMediaType(const QUrl &file)
{
    // An empty result, for a remote URL or an empty path, makes both callers answer false.
    if (!file.isLocalFile())
        return std::nullopt;
    const QString path = platform::urlPath(file);
    if (path.isEmpty())
        return std::nullopt;
    return platform::ContentType::forPath(path);
}

} // namespace

bool isPlayableType(const QString &typeIdentifier)
{
    const std::optional<platform::ContentType> type = platform::ContentType::withIdentifier(typeIdentifier);
    if (!type || !type->conformsTo(QStringLiteral("public.audiovisual-content")))
        return false;
    // Conforming to audiovisual content does not settle it: a type that also conforms to one of
    // these is refused.
    for (const char *pointer : { "public.playlist", "public.m3u-playlist", "public.internet-location" })
        if (type->conformsTo(QLatin1String(pointer)))
            return false;
    return true;
}

bool isPlayable(const QUrl &file)
{
    const std::optional<platform::ContentType> type = localMediaType(file);
    return type && isPlayableType(type->identifier());
}

bool isPlayableAudio(const QUrl &file)
{
    const std::optional<platform::ContentType> type = localMediaType(file);
    return type && isPlayableType(type->identifier()) && type->conformsTo(QStringLiteral("public.audio"));
}

} // namespace orvane::design::localMedia

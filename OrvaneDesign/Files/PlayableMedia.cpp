/*
 * Looks the identifier up as a content type and accepts audiovisual content that conforms to none
 * of the listed pointer kinds; an unknown identifier gives false.
 */
#include "OrvaneDesign/Files/PlayableMedia.h"

#include "Platform/ContentTypes.h"

namespace orvane::design {

bool isPlayableMedia(const QString &typeIdentifier)
{
    const auto type = platform::ContentType::withIdentifier(typeIdentifier);
    if (!type || !type->conformsTo(QStringLiteral("public.audiovisual-content")))
        return false;
    for (const char *pointer : { "public.playlist", "public.m3u-playlist", "com.apple.internet-location" })
        if (type->conformsTo(QString::fromLatin1(pointer)))
            return false;
    return true;
}

} // namespace orvane::design

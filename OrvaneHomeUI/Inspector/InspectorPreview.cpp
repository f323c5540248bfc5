/*
 * Decides whether a file is shown as a picture, a live preview or a mere thumbnail, and how many
 * pixels wide to draw it. kind() gives the choice of previewKind() as a word; the tests there run
 * from the cases that forbid a live view to those that allow one, and an unknown type ends as a
 * thumbnail.
 */
#include "OrvaneHomeUI/Inspector/InspectorPreview.h"

#include "OrvaneDesign/Chrome/OffScreenCapture.h"
#include "OrvaneSpec/Tools/AppLibraries.h"
#include "Platform/ContentTypes.h"
#include "Platform/FileNames.h"
#include "Platform/Paths.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace orvane::homeui {

namespace {

// Names and types that open other pages or files, or run a web page's code, when shown live.
constexpr const char *previewAvoidedExtensions[] = {
    "html", "htm",     "xhtml",   "xht",    "shtml",  "mhtml",   "mht",     "webarchive", "svg",  "webloc",
    "url",  "inetloc", "fileloc", "afploc", "ftploc", "mailloc", "weblink", "m3u",        "m3u8", "pls",
};
// Matched by conformance, so types derived from these are caught too, whatever the file's
// extension.
constexpr const char *previewAvoidedTypes[] = {
    "public.html",          "com.apple.webarchive", "public.svg-image", "public.internet-location",
    "com.apple.alias-file", "public.playlist",
};

} // namespace

InspectorPreview::InspectorPreview(QObject *parent)
    : QObject(parent)
{
}

// Either match is enough, as name and type may disagree. The list is in lower case, so the
// extension is lowered first: "PAGE.HTML" matches "html".
bool InspectorPreview::avoidsLivePreview(const QString &path, const platform::ContentType &type)
{
    const QString extension = platform::extensionOf(platform::itemName(path)).toLower();
    for (const char *avoided : previewAvoidedExtensions)
        if (extension == QLatin1String(avoided))
            return true;
    for (const char *avoided : previewAvoidedTypes)
        if (type.conformsTo(QLatin1String(avoided)))
            return true;
    return false;
}

InspectorPreview::Kind InspectorPreview::previewKind(const QString &path, const QString &contentType,
                                                     bool internetLocation)
{
    if (internetLocation)
        return InspectorPreview::Kind::thumbnail;
    std::optional<platform::ContentType> type = platform::ContentType::withIdentifier(contentType);
    // Only without a known identifier is the type guessed from the name, and a guess that isn't
    // plain data, such as a folder type, is discarded.
    if (!type) {
        type = platform::ContentType::forExtension(platform::extensionOf(platform::itemName(path)));
        if (type && !type->conformsTo(QStringLiteral("public.data")))
            type.reset();
    }
    if (!type || avoidsLivePreview(path, *type) || appLibraries::isInsideLibrary(path))
        return InspectorPreview::Kind::thumbnail;
    // SVG is an image type too, so this test must come after the avoided types.
    return type->conformsTo(QStringLiteral("public.image")) ? InspectorPreview::Kind::picture
                                                            : InspectorPreview::Kind::preview;
}

// A width of 400 at scale 2 gives 800 pixels, and 1500 at scale 2 is held to 2048. A width that
// isn't finite counts as 320, an unusable scale as 2. Clamping comes before the cast, which keeps
// it in range.
int InspectorPreview::displayPixels(double widthPoints, std::optional<double> scale)
{
    const double width = std::isfinite(widthPoints) ? std::max(320.0, widthPoints) : 320.0;
    const double factor = scale && std::isfinite(*scale) && *scale > 0 ? *scale : 2.0;
    return int(std::clamp(std::round(width * factor), 256.0, 2048.0));
}

QString InspectorPreview::kind(const QString &path, const QString &contentType, bool internetLocation)
{
    if (design::OffScreenCapture::isActive())
        return QStringLiteral("thumbnail");
    switch (previewKind(path, contentType, internetLocation)) {
    case InspectorPreview::Kind::picture:
        return QStringLiteral("picture");
    case InspectorPreview::Kind::preview:
        return QStringLiteral("preview");
    case InspectorPreview::Kind::thumbnail:
        break;
    }
    return QStringLiteral("thumbnail");
}

QUrl InspectorPreview::address(const QString &path)
{
    // fromLocalFile takes the path literally, so a "#" or "%" in a file name isn't read as URL
    // syntax.
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

int InspectorPreview::pixelsFor(double widthPoints, double scale)
{
    // Zero, negative and NaN scales all count as missing here, so displayPixels uses its default
    // of 2.
    return displayPixels(widthPoints, scale > 0 ? std::optional(scale) : std::nullopt);
}

} // namespace orvane::homeui

/*
 * Reads the build's values as UTF-8 and settles what an empty one becomes: "0" for the version, no
 * value for the identifier, an empty text for the search address.
 */
#include "OrvaneSpec/Support/BuildFacts.h"

#include "OrvaneSpec/BuildValues.h"

namespace orvane {

QString BuildFacts::version()
{
    const QString version = QString::fromUtf8(build::projectVersion);
    return version.isEmpty() ? QStringLiteral("0") : version;
}

std::optional<QString> BuildFacts::bundleIdentifier()
{
    const QString identifier = QString::fromUtf8(build::bundleIdentifier);
    if (identifier.isEmpty())
        return std::nullopt;
    return identifier;
}

QString BuildFacts::webSearchAddress()
{
    return QString::fromUtf8(build::webSearchAddress);
}

} // namespace orvane

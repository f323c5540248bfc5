/*
 * Builds the update source from the build's settings, leaving an empty feed or key unset.
 */
#include "NetworkGate/UpdateStatus.h"

#include "NetworkGate/UpdateConfiguration.h"

namespace orvane {

UpdateSource UpdateSource::configured()
{
    UpdateSource source;
    if (const QString feed = QString::fromUtf8(build::updateFeed); !feed.isEmpty())
        source.feed = QUrl(feed);
    if (const QString key = QString::fromUtf8(build::updatePublicKey); !key.isEmpty())
        source.publicKey = key;
    // These two have no absent state; an empty setting stays empty text.
    source.team = QString::fromUtf8(build::updateTeam);
    source.bundleIdentifier = QString::fromUtf8(build::bundleIdentifier);
    return source;
}

} // namespace orvane

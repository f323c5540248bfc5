// Whether a content type is something the one media player plays: audio or video, but not a playlist
// or an internet location that only points elsewhere.
#pragma once

#include <QString>

namespace orvane::design {

bool isPlayableMedia(const QString &typeIdentifier);

} // namespace orvane::design
